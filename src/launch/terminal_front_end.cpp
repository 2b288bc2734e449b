// The terminal's front end: the viewer dialog full-screen on a terminal;
// through a pipe or into a file the same list, one line per entry, the key,
// a TAB and the path or error text, for grep and scripts.
#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "launch/terminal_front_end.h"
#include "module_loader/dialog_module_loader.h"
#include "terminal/terminal_text.h"
#include "viewer/folder_list.h"
#include "viewer/list_sinks.h"
#include "win32_api.h"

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

// Plain lines on a terminal: a key holding an escape sequence would
// otherwise retitle the window or clear the screen. Control characters show
// as the dialog shows them.
template <typename Fill>
void WritePlainLinesToTerminal(Fill fill)
{
    std::setlocale(LC_ALL, "");
    LineWriter list(stdout, ToTerminalBytes);
    fill(list);
    ReportWriteError(list);
}

// The dialog where both ends are a terminal. Where it can't be shown the
// list still is, as plain lines.
void ShowDialog()
{
    LineCollector list;
    FillFolderList(list);
    std::string problem;
    const DialogOutcome outcome = ShowTerminalDialog(list.GetLines(), problem);
    // After the dialog, whose screen would cover it.
    SayWhyUserDirsWasRefused();
    if (outcome == DialogOutcome::Shown)
        return;
    if (outcome == DialogOutcome::NotLoaded)
        std::fprintf(stderr, "%s: the dialog can't be shown: %s\n", program_invocation_short_name, problem.c_str());
    WritePlainLinesToTerminal([&](LineWriter& out) {
        for (const std::string& line : list.GetLines())
            out.AddLine(line);
    });
}

// An error text through a pipe or into a file, in the character set of the
// user's locale (LC_ALL, LC_CTYPE, LANG; set before the list is filled),
// which the tools that read it take it in; the keys and paths beside it are
// the files' own bytes. A locale that isn't installed is the C locale, whose
// ASCII names no set: there, as in a UTF-8 locale, the text stays UTF-8.
std::string ErrorTextForReader(const std::string& text)
{
    const char* const charset = nl_langinfo(CODESET);
    return std::strcmp(charset, "ANSI_X3.4-1968") == 0 ? text : ToCharset(text, charset);
}

} // namespace

void SayWhyUserDirsWasRefused()
{
    static bool said = false;
    const std::string refusal = TakeUserDirsRefusal();
    if (refusal.empty() || said)
        return;
    said = true;
    std::fprintf(stderr, "%s: the user folders can't be read: %s\n", program_invocation_short_name, refusal.c_str());
}

int RunTerminalFrontEnd()
{
    // A reader that goes away (quillane | head -1) is no failure of the
    // listing: without this SIGPIPE would end the program with 141. The
    // write fails instead, the rest is not written, and the exit code is 0.
    std::signal(SIGPIPE, SIG_IGN);
    const bool toTerminal = isatty(STDOUT_FILENO);
    if (toTerminal && isatty(STDIN_FILENO)) {
        ShowDialog();
    } else if (toTerminal) {
        WritePlainLinesToTerminal([](LineWriter& out) { FillFolderList(out); });
        SayWhyUserDirsWasRefused();
    } else {
        // Through a pipe or into a file the bytes stay as they are, but for
        // the error texts.
        std::setlocale(LC_CTYPE, "");
        LineWriter list(stdout, nullptr, ErrorTextForReader);
        FillFolderList(list);
        SayWhyUserDirsWasRefused();
        ReportWriteError(list);
    }
    std::fflush(stdout);
    return 0;
}
