// quillane on Linux. On a terminal it shows the viewer dialog full-screen;
// through a pipe or into a file it writes the same list, one line per entry,
// the key, a TAB and the path or error text, for grep and scripts. Besides
// --help and --version it takes no arguments, and it always exits with 0.
#include "launch/command_line.h"
#include "launch/terminal_front_end.h"

int main(int argc, char** argv)
{
    const ProgramDescription program = {
        "quillane",
        "Show where the shell's special folders live for the current user: one line\n"
        "per entry of the [Quillane] section of Quillane.ini, the entry's name, a TAB\n"
        "and the folder's path, or the system's error text where it has no path. On a\n"
        "terminal the list shows in a dialog; through a pipe or into a file the lines\n"
        "are written plainly."};
    if (AnswerHelpOrVersion(argc, argv, program))
        return 0;
    return RunTerminalFrontEnd();
}
