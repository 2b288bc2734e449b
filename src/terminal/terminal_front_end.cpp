// The terminal's front end: the viewer dialog full-screen on a terminal;
// through a pipe or into a file the same list, one line per entry, the key,
// a TAB and the path or error text, for grep and scripts.
#include <langinfo.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "terminal/dialog_module_loader.h"
#include "terminal/terminal_front_end.h"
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
// user's locale (LC_ALL, LC_CTYPE, LANG), which the tools that read it take
// it in; the keys and paths beside it are the files' own bytes. The C
// locale names no set beyond ASCII: there the text stays UTF-8. The locale
// is taken at the first error text, not on every run; nothing else of the
// plain lines depends on it.
//
// Most users' locale names say UTF-8 (en_US.UTF-8, C.utf8), and then the
// text stays as it is whether or not that locale is installed (where it
// isn't, the C library falls back on C): the name alone tells, and the
// locale isn't loaded for it, which would cost more than the rest of the
// listing.
bool NameKeepsUtf8(const char* name)
{
    if (name == nullptr || *name == '\0' || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0)
        return true;
    const char* codeset = std::strchr(name, '.');
    if (codeset == nullptr)
        return false;
    // The C library's own normalisation of a codeset: letters and digits
    // alone, lower case ("UTF-8", "utf8", "Utf_8").
    std::string normal;
    for (const char* c = codeset + 1; *c != '\0' && *c != '@'; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c)))
            normal += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    }
    return normal == "utf8";
}

// The locale's name for LC_CTYPE as the C library takes it from the
// environment: LC_ALL, else LC_CTYPE, else LANG, the first set and not empty.
const char* CharacterSetLocaleName()
{
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return nullptr;
}

std::string ErrorTextForReader(const std::string& text)
{
    static const std::string charset = [] {
        if (NameKeepsUtf8(CharacterSetLocaleName()))
            return "UTF-8";
        return std::setlocale(LC_CTYPE, "") != nullptr ? nl_langinfo(CODESET) : "ANSI_X3.4-1968";
    }();
    return charset == "ANSI_X3.4-1968" ? text : ToCharset(text, charset.c_str());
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
        // the error texts, and go out in whole blocks: given a buffer, the C
        // library needn't ask what standard output is (two system calls of
        // a run's few dozen).
        static char block[4096];
        std::setvbuf(stdout, block, _IOFBF, sizeof block);
        LineWriter list(stdout, nullptr, ErrorTextForReader);
        FillFolderList(list);
        SayWhyUserDirsWasRefused();
        ReportWriteError(list);
    }
    std::fflush(stdout);
    return 0;
}
