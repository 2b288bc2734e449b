// The terminal's front end: the viewer dialog full-screen on a terminal;
// through a pipe or into a file the same list, one line per entry, the key,
// a TAB and the path or error text, for grep and scripts.
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "terminal/terminal_front_end.h"
#include "terminal/terminal_text.h"
#include "terminal/terminal_viewer.h"
#include "viewer/folder_list.h"
#include "viewer/list_sinks.h"

namespace {

// A write that failed says so on standard error, once: the list went
// nowhere, and the exit status can't tell (it is 0 whatever happens). A
// reader that went away (quillane | head -1) is no failure: nothing.
void ReportWriteError(LineWriter& list)
{
    const int error = list.Finish();
    if (error != 0 && error != EPIPE)
        std::fprintf(stderr, "%s: standard output: %s\n", program_invocation_short_name, std::strerror(error));
}

} // namespace

int RunTerminalFrontEnd()
{
    // A reader that goes away (quillane | head -1) is no failure of the
    // listing: without this SIGPIPE would end the program with 141. The
    // write fails instead, the rest is not written, and the exit code is 0.
    std::signal(SIGPIPE, SIG_IGN);
    if (isatty(STDOUT_FILENO) && isatty(STDIN_FILENO)) {
        LineCollector list;
        FillFolderList(list);
        RunTerminalViewer(list.GetLines());
    } else if (isatty(STDOUT_FILENO)) {
        // Plain lines, but on a terminal: a key holding an escape sequence
        // would otherwise retitle the window or clear the screen. Control
        // characters show as the dialog shows them.
        std::setlocale(LC_ALL, "");
        LineWriter list(stdout, ToTerminalBytes);
        FillFolderList(list);
        ReportWriteError(list);
    } else {
        // Through a pipe or into a file the bytes stay as they are.
        LineWriter list(stdout);
        FillFolderList(list);
        ReportWriteError(list);
    }
    std::fflush(stdout);
    return 0;
}
