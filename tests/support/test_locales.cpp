// Locales made with localedef, into a test's own folder.
#include "support/test_locales.h"

#include <cstdlib>

#include "support/run_program.h"

// Builds one shell line that makes the folder and runs localedef; de_DE with UTF-8 ends up in
// de_DE.UTF-8 below it.
bool MakeLocale(const std::string& folder, const std::string& language, const std::string& charmap)
{
    const std::string command = "mkdir -p " + ShellQuoted(folder) + " && localedef -i " + ShellQuoted(language)
                                + " -f " + ShellQuoted(charmap) + " " + ShellQuoted(folder + "/" + language + "."
                                + charmap) + " 2>/dev/null";
    // Through && a failed mkdir gives false too.
    return std::system(command.c_str()) == 0;
}
