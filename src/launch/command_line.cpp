// --help and --version, as the GNU coding standards describe them.
#include "launch/command_line.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "config/config_file.h"
#include "quillane_version.h"

namespace {

void PrintHelp(const ProgramDescription& program)
{
    std::string list;
    // The result is judged by the string alone: if `list` is still empty after the call, the help
    // names Quillane.ini beside the program instead of a path.
    LocateConfigFile(list);
    std::printf("Usage: %s [OPTION]\n%s\n\nThe list is read from %s.\n\n"
                "      --help     display this help and exit\n"
                "      --version  output version information and exit\n\n"
                "Any other argument is ignored. The exit status is always 0.\n",
                program.Name, program.Summary, list.empty() ? "Quillane.ini beside the program" : list.c_str());
}

void PrintVersion(const ProgramDescription& program)
{
    // QUILLANE_VERSION_TEXT is joined to its neighbours at compile time, so it must be a string
    // literal, and a percent sign in it would be read as part of the format.
    std::printf("%s (Quillane) " QUILLANE_VERSION_TEXT "\n"
                "Copyright (C) 2026 Quillane Developers\n"
                "License: copying and distribution, with or without modification, are permitted\n"
                "in any medium without royalty. It is offered as-is, without any warranty.\n",
                program.Name);
}

} // namespace

// The scan skips argv[0] and stops at "--", so `quillane -- --help` prints nothing here and
// returns false, and main goes on to list the folders.
bool AnswerHelpOrVersion(int argc, char** argv, const ProgramDescription& program)
{
    // The first of the two on the line wins, as in the GNU tools.
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        // Only the whole word matches: "--hel" or "--help=x" is passed over like any other
        // argument.
        if (std::strcmp(argv[i], "--help") == 0) {
            PrintHelp(program);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            PrintVersion(program);
            return true;
        }
    }
    return false;
}
