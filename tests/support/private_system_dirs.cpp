// Commands wrapped in scripts/private-system-dirs.sh.
#include "support/private_system_dirs.h"

#include <filesystem>

#include "support/run_program.h"

// Builds a command line for the wrapper script but doesn't run it. The command is quoted as a
// whole, so that the outer shell hands it unchanged to the inner sh.
std::string InPrivateSystemDirs(const TempDir& folder, const std::string& command, SystemDirsOptions options)
{
    const std::string scratch = folder.PathOf("system-dirs-scratch");
    std::error_code error;
    // An existing folder is no error here, so one TempDir serves several calls.
    std::filesystem::create_directory(scratch, error);
    return ShellQuoted(QUILLANE_SOURCE_DIR "/scripts/private-system-dirs.sh") + (options.Always ? " --always" : "")
           + (options.Empty ? " --empty" : "")
           + (options.RootHome.empty() ? std::string() : " --root-home " + ShellQuoted(options.RootHome)) + " "
           + ShellQuoted(scratch) + " sh -c " + ShellQuoted(command);
}
