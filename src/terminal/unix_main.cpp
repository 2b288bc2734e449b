// quillane on Linux. On a terminal it shows the viewer dialog full-screen;
// through a pipe or into a file it writes the same list, one line per entry,
// the key, a TAB and the path or error text, for grep and scripts. It takes
// no arguments and always exits with 0.
#include "terminal/terminal_front_end.h"

int main()
{
    return RunTerminalFrontEnd();
}
