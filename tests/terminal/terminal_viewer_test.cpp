// quillane itself, in a real terminal (tmux) and through a pipe, run from a
// folder of its own with a Quillane.ini and a home in a temporary directory.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/private_system_dirs.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/test_home.h"
#include "support/test_locales.h"
#include "terminal/terminal_text.h"

namespace {

std::string Output(const std::string& command)
{
    return RunCommand(command).Output;
}

// A tmux server of the test's own with one window running `command`.
class Tmux {
public:
    Tmux(int columns, int rows, const std::string& command)
    {
        prctl(PR_SET_CHILD_SUBREAPER, 1);
        // The server's socket goes in a folder of the test's own, not the
        // machine's /tmp/tmux-UID, and goes with it.
        Started = std::system((Base() + " new-session -d -s viewer -x " + std::to_string(columns) + " -y "
                               + std::to_string(rows) + " " + ShellQuoted(command))
                                  .c_str())
                  == 0;
        if (Started) {
            PaneSession = std::atoi(Output(Base() + " display-message -p -t viewer '#{pane_pid}'").c_str());
            Server = std::atoi(Output(Base() + " display-message -p '#{pid}'").c_str());
        }
    }
    // Whatever the program did (a dialog that spins, a signal it ignores),
    // nothing the test started outlives it: every process of the window's
    // session, which its shell leads, ends by SIGKILL, then the server, and
    // every process of the server's own session (tmux makes one) if any
    // outlives kill-server.
    ~Tmux()
    {
        KillOurOwn({PaneSession});
        std::system((Base() + " kill-server 2>/dev/null").c_str());
        KillOurOwn({PaneSession, Server});
    }

    bool IsStarted() const { return Started; }
    std::string CaptureScreen() const { return Output(Base() + " capture-pane -p -t viewer"); }
    void Keys(const std::string& keys) const { std::system((Base() + " send-keys -t viewer " + keys).c_str()); }
    void Resize(int columns, int rows) const
    {
        std::system((Base() + " resize-window -t viewer -x " + std::to_string(columns) + " -y " + std::to_string(rows))
                        .c_str());
    }
    // A mouse report as an xterm sends it (X10 encoding, which the
    // terminal's kmous names): button 0 pressed, or 3 for a release, at a
    // cell counted from 0.
    void Mouse(int button, int column, int row) const
    {
        char bytes[64];
        std::snprintf(bytes, sizeof bytes, "1b 5b 4d %x %x %x", 32 + button, 33 + column, 33 + row);
        std::system((Base() + " send-keys -t viewer -H " + bytes).c_str());
        // A hand takes a moment between press and release, and so does the
        // program to take each one in.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The screen with its attributes as escape sequences (reverse is 7).
    std::string CaptureScreenWithAttributes() const { return Output(Base() + " capture-pane -e -p -t viewer"); }
    // What the program in the window has set as the window's title.
    std::string Title() const { return Output(Base() + " display-message -p -t viewer '#{pane_title}'"); }
    void CloseWindow() const { std::system((Base() + " kill-window -t viewer").c_str()); }

    // Waits until the screen satisfies `ready`, for up to ten seconds.
    bool WaitFor(const std::function<bool(const std::string&)>& ready) const
    {
        for (int i = 0; i < 200; ++i) {
            if (ready(CaptureScreen()))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    bool WaitForText(const std::string& text) const
    {
        return WaitFor([&](const std::string& screen) { return screen.find(text) != std::string::npos; });
    }

private:
    // A UTF-8 locale of its own, for the server and the programs in it:
    // without one, tmux passes the line-drawing characters through as the
    // letters that stand for them ("lqqk").
    // The socket is named from inside its folder: a socket's path has room
    // for 107 bytes only, less than a long TMPDIR takes.
    // The window's command runs under /bin/sh: without SHELL, tmux takes the
    // login shell from the password database, and a system user's
    // (nobody's) is nologin, which runs nothing.
    std::string Base() const
    {
        return "cd " + ShellQuoted(SocketFolder.GetPath())
               + " && SHELL=/bin/sh LC_ALL=C.UTF-8 tmux -u -f /dev/null -S ./tmux-socket";
    }
    // Sends SIGKILL to every process of one of `sessions` that this test
    // started, and waits for those that are its children. A process is the
    // test's where its line of parents leads to the test: the test is the
    // subreaper of all it starts, so that one left without a parent (the
    // window's shell gone) becomes the test's child, not init's. A number
    // that another process has taken since is no session of the test's.
    static void KillOurOwn(std::initializer_list<pid_t> sessions)
    {
        struct Process {
            pid_t Parent;
            pid_t Session;
        };
        std::map<pid_t, Process> processes;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            // The fields after the command's ")" are the state, the
            // parent, the process group and the session.
            // Read with read(2): a process that ends meanwhile fails the
            // read with ESRCH, which an ifstream would throw for.
            char bytes[1024];
            const int fd = open((entry.path() / "stat").c_str(), O_RDONLY | O_CLOEXEC);
            const ssize_t got = fd < 0 ? -1 : read(fd, bytes, sizeof bytes - 1);
            if (fd >= 0)
                close(fd);
            const std::string line(bytes, got > 0 ? static_cast<std::size_t>(got) : 0);
            const std::string::size_type end = line.rfind(')');
            std::istringstream fields(end == std::string::npos ? std::string() : line.substr(end + 1));
            std::string state;
            long parent = 0, group = 0, session = 0;
            if (fields >> state >> parent >> group >> session)
                processes[static_cast<pid_t>(std::stol(name))] = {static_cast<pid_t>(parent), static_cast<pid_t>(session)};
        }
        const pid_t test = getpid();
        const auto isOurs = [&](pid_t pid) {
            for (int depth = 0; depth < 64; ++depth) {
                const auto found = processes.find(pid);
                if (found == processes.end() || found->second.Parent <= 1)
                    return false;
                if (found->second.Parent == test)
                    return true;
                pid = found->second.Parent;
            }
            return false;
        };
        for (const auto& [pid, process] : processes) {
            const bool inOne = std::find(sessions.begin(), sessions.end(), process.Session) != sessions.end();
            if (process.Session > 0 && inOne && isOurs(pid)) {
                kill(pid, SIGKILL);
                if (process.Parent == test)
                    waitpid(pid, nullptr, 0);
            }
        }
    }

    TempDir SocketFolder;
    bool Started = false;
    pid_t PaneSession = 0;
    pid_t Server = 0;
};

std::vector<std::string> ScreenLines(const std::string& screen)
{
    std::vector<std::string> lines;
    std::string::size_type at = 0;
    for (std::string::size_type end; (end = screen.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(screen.substr(at, end - at));
    return lines;
}

// What a screen captured with its attributes shows in reverse video: each
// run of reversed characters, the runs of one line apart from the next's.
// The attributes are read from the SGR sequences (ESC [ ... m) however the
// terminal spells them: tmux 3.3 turns reverse on alone ("\x1b[7m"), tmux
// 3.5 resets first ("\x1b[0;7m"). A colour's own numbers (38;5;7) are not
// attributes; other sequences change nothing here.
std::vector<std::string> ReverseVideoRuns(const std::string& screen)
{
    std::vector<std::string> runs;
    std::string run;
    bool reverse = false;
    const auto endRun = [&] {
        if (!run.empty())
            runs.push_back(run);
        run.clear();
    };
    for (std::string::size_type at = 0; at < screen.size();) {
        if (screen.compare(at, 2, "\x1b[") == 0) {
            const std::string::size_type end = screen.find_first_not_of("0123456789;:", at + 2);
            if (end == std::string::npos)
                break;
            if (screen[end] == 'm') {
                std::vector<std::string> fields;
                std::stringstream parameters(screen.substr(at + 2, end - at - 2));
                for (std::string field; std::getline(parameters, field, ';');)
                    fields.push_back(field);
                if (fields.empty())
                    fields.push_back("");
                for (std::size_t i = 0; i < fields.size(); ++i) {
                    if (fields[i].find(':') != std::string::npos)
                        continue; // a colour with its numbers in one field
                    const int number = fields[i].empty() ? 0 : std::stoi(fields[i]);
                    if (number == 0 || number == 27)
                        reverse = false;
                    else if (number == 7)
                        reverse = true;
                    else if ((number == 38 || number == 48 || number == 58) && i + 1 < fields.size())
                        i += fields[i + 1] == "5" ? 2 : fields[i + 1] == "2" ? 4 : 0;
                }
                if (!reverse)
                    endRun();
            }
            at = end + 1;
        } else if (screen.compare(at, 2, "\x1b]") == 0) {
            // An operating system command (a hyperlink), up to BEL or ST.
            const std::string::size_type end = screen.find_first_of("\a\x1b", at + 2);
            at = end == std::string::npos ? screen.size() : end + (screen[end] == '\a' ? 1 : 2);
        } else {
            if (screen[at] == '\n')
                endRun();
            else if (reverse)
                run += screen[at];
            ++at;
        }
    }
    endRun();
    return runs;
}

// Whether a run of reverse video on `screen` starts with `text`.
bool ShowsReversed(const std::string& screen, const std::string& text)
{
    for (const std::string& run : ReverseVideoRuns(screen))
        if (run.compare(0, text.size(), text) == 0)
            return true;
    return false;
}

struct ReverseVideoCase {
    const char* Name;
    const char* Screen;
    std::vector<std::string> Runs;
};
void PrintTo(const ReverseVideoCase& c, std::ostream* out) { *out << c.Name; }

class ScreenAttributes : public testing::TestWithParam<ReverseVideoCase> {};

TEST_P(ScreenAttributes, ReverseVideoIsReadFromTheSgrSequences)
{
    EXPECT_EQ(ReverseVideoRuns(GetParam().Screen), GetParam().Runs);
}

INSTANTIATE_TEST_SUITE_P(Spellings, ScreenAttributes,
    testing::Values(
        ReverseVideoCase{"Tmux33", "  \x1b[7m\x1b[39m\x1b[49mFonts  \x1b[0m\x1b[39m\x1b[49m x\n", {"Fonts  "}},
        ReverseVideoCase{"Tmux35", "  \x1b[0;7mFonts  \x1b[0m x\n", {"Fonts  "}},
        ReverseVideoCase{"WithBold", "\x1b[1;7mA\x1b[27mB\n", {"A"}},
        ReverseVideoCase{"EmptyResets", "\x1b[7mA\x1b[mB\n", {"A"}},
        ReverseVideoCase{"ColourSevenIsNotReverse", "\x1b[38;5;7mA\x1b[48;2;7;7;7mB\x1b[38:5:7mC\n", {}},
        ReverseVideoCase{"RunsEndWithTheLine", "\x1b[7mA\nB\x1b[0m\n", {"A", "B"}},
        ReverseVideoCase{"AHyperlinkIsNotText", "\x1b[7m\x1b]8;;file:///x\x1b\\A\x1b]8;;\aB\x1b[0m\n", {"AB"}}),
    [](const testing::TestParamInfo<ReverseVideoCase>& info) { return std::string(info.param.Name); });

// The screen column where `text` starts in `line`, or -1.
int ColumnOf(const std::string& line, const std::string& text)
{
    const std::string::size_type at = line.find(text);
    return at == std::string::npos ? -1 : DisplayWidth(line.substr(0, at));
}

// `count` lines Entry1000=40, Entry1001=40 and on: a list that scrolls.
std::string Entries(int count)
{
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += "Entry" + std::to_string(1000 + i) + "=40\n";
    return lines;
}

// The screen's line that holds `text`, or the empty string.
std::string LineWith(const std::string& screen, const std::string& text)
{
    for (const std::string& line : ScreenLines(screen)) {
        if (line.find(text) != std::string::npos)
            return line;
    }
    return std::string();
}

class Quillane : public testing::Test {
protected:
    // Puts a copy of quillane, and of the dialog's module it loads from its
    // own folder, beside `ini` in a folder of the test's own, or in a
    // subfolder `under` of it ("program/").
    std::string Install(const char* ini, const std::string& under = std::string())
    {
        if (!under.empty())
            std::filesystem::create_directory(Folder.PathOf(under));
        const std::string program = Folder.CopyIn(QUILLANE_PROGRAM, under + "quillane");
        std::filesystem::create_directory(Folder.PathOf(under + "modules"));
        Folder.CopyIn(QUILLANE_DIALOG_MODULE, under + "modules/quillane-dialog.so");
        if (ini != nullptr)
            Folder.WriteFile(under + "Quillane.ini", ini);
        return program;
    }

    std::string GetHome() const { return std::getenv("HOME"); }

    // A shell line for the terminal: it notes the terminal's mode, runs the
    // program, then notes its exit status and the mode again. The shell
    // traps SIGINT so that it lives on past a Ctrl+C to note them.
    std::string Session(const std::string& program) const
    {
        return "cd " + ShellQuoted(Folder.GetPath()) + " && trap : INT && stty -g > stty.before && "
               + ShellQuoted(program) + "; echo \"EXIT=$?\"; stty -g > stty.after; sleep 600";
    }

    std::string ReadNote(const char* name) const { return ReadWholeFile(Folder.PathOf(name)); }
    // A note the shell writes just after the exit status shows on the
    // screen: waited for, up to five seconds.
    std::string WaitForNote(const char* name) const
    {
        for (int i = 0; i < 100 && ReadNote(name).empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return ReadNote(name);
    }

    TestHome Scope;
    TempDir Folder;
};

const char kSmallIni[] = "[Quillane]\nDesktop=0\nFonts=20\nNothing=999\n";

TEST_F(Quillane, ShowsTheDialogInATerminalAndEndsWithEnter)
{
    Tmux tmux(140, 50, Session(Install(kSmallIni)));
    ASSERT_TRUE(tmux.IsStarted());
    ASSERT_TRUE(tmux.WaitForText("Quillane Viewer"));
    const std::string screen = tmux.CaptureScreen();

    // The box is centred: 132 columns from column 4, 46 rows from row 2;
    // the button is its last row but one.
    const std::vector<std::string> lines = ScreenLines(screen);
    ASSERT_GE(lines.size(), 48u);
    EXPECT_EQ(lines[1].find_first_not_of(' '), std::string::npos) << screen;
    EXPECT_EQ(ColumnOf(lines[2], "\u250c\u2500 Quillane Viewer"), 4) << screen;
    EXPECT_EQ(ColumnOf(lines[46], "[    OK    ]"), 4 + 60) << screen;
    EXPECT_EQ(ColumnOf(lines[47], "\u2514"), 4) << screen;
    EXPECT_EQ(ColumnOf(lines[3], "\u250c"), 4 + 2) << "the list's own border";

    // The lines in file order, the second column at the tab stop.
    const std::string desktop = LineWith(screen, "Desktop");
    const std::string fonts = LineWith(screen, "Fonts");
    const std::string nothing = LineWith(screen, "Nothing");
    const std::string::size_type textColumn = desktop.find("Desktop");
    ASSERT_NE(textColumn, std::string::npos) << screen;
    EXPECT_LT(screen.find("Desktop"), screen.find("Fonts"));
    EXPECT_LT(screen.find("Fonts"), screen.find("Nothing"));
    // A long temporary folder's home is clipped at the border: where the
    // path starts is what counts here.
    EXPECT_EQ(desktop.find(GetHome().substr(0, 8)), textColumn + kFirstTabStop) << desktop;
    EXPECT_EQ(fonts.find(GetHome().substr(0, 8)), textColumn + kFirstTabStop) << fonts;
    EXPECT_EQ(nothing.find("Invalid argument"), textColumn + kFirstTabStop) << nothing;

    tmux.Keys("Enter");
    EXPECT_TRUE(tmux.WaitForText("EXIT=0")) << tmux.CaptureScreen();
    EXPECT_FALSE(WaitForNote("stty.after").empty());
    EXPECT_EQ(ReadNote("stty.after"), ReadNote("stty.before")) << "the terminal is back in its normal mode";
}

// Every way the dialog ends exits with 0; a signal is no way of ending it:
// the terminal is restored, then the program ends by that signal, so that
// the shell sees it (128 and the signal's number).
struct EndCase {
    const char* Name;
    const char* Keys;   // typed, or
    const char* Signal; // sent with kill(1)
    const char* Exit;
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.Name; }

class QuillaneEnd : public Quillane, public testing::WithParamInterface<EndCase> {};

TEST_P(QuillaneEnd, RestoresTheTerminalAndExitsAsItEnded)
{
    const std::string program = Install(kSmallIni);
    Tmux tmux(100, 30, Session(program));
    ASSERT_TRUE(tmux.WaitForText("Quillane Viewer"));
    if (GetParam().Keys != nullptr)
        tmux.Keys(GetParam().Keys);
    else
        std::system(("pkill -" + std::string(GetParam().Signal) + " -xf " + ShellQuoted(program)).c_str());
    EXPECT_TRUE(tmux.WaitForText(std::string("EXIT=") + GetParam().Exit + "\n")) << tmux.CaptureScreen();
    EXPECT_FALSE(WaitForNote("stty.after").empty());
    EXPECT_EQ(ReadNote("stty.after"), ReadNote("stty.before"));
}

INSTANTIATE_TEST_SUITE_P(Ways, QuillaneEnd,
    testing::Values(EndCase{"Escape", "Escape", nullptr, "0"}, EndCase{"TabThenEnter", "Tab Enter", nullptr, "0"},
                    EndCase{"ControlC", "C-c", nullptr, "130"}, EndCase{"Sigterm", nullptr, "TERM", "143"},
                    EndCase{"Sighup", nullptr, "HUP", "129"}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.Name); });

// The shell sees the Ctrl+C, so a loop of runs stops at the first.
TEST_F(Quillane, ControlCStopsALoopOfRuns)
{
    const std::string program = Install(kSmallIni);
    Tmux tmux(100, 30, "cd " + ShellQuoted(Folder.GetPath()) + " && for i in 1 2 3; do " + ShellQuoted(program)
                           + "; echo $i >> ran.txt; done; echo LOOP-ENDED > ended.txt");
    ASSERT_TRUE(tmux.WaitForText("Quillane Viewer"));
    tmux.Keys("C-c");
    for (int i = 0; i < 40 && !ReadNote("ran.txt").empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(ReadNote("ran.txt"), "") << "the loop went on after Ctrl+C";
    EXPECT_EQ(ReadNote("ended.txt"), "");
}

// A signal that the caller ignored when it started the program (a shell's
// trap '' INT, nohup) is the caller's choice: it stays ignored, and the
// dialog goes on until it is closed.
struct IgnoredSignalCase {
    const char* Name;
    const char* Signal; // as trap names it
    const char* Keys;   // typed, or
    bool Sent;          // sent to the program with kill(1)
};

void PrintTo(const IgnoredSignalCase& c, std::ostream* out) { *out << c.Name; }

class QuillaneIgnoredSignal : public Quillane, public testing::WithParamInterface<IgnoredSignalCase> {};

TEST_P(QuillaneIgnoredSignal, StaysIgnoredAndTheDialogGoesOn)
{
    const std::string ini = "[Quillane]\n" + Entries(100);
    const std::string program = Install(ini.c_str());
    Tmux tmux(100, 30, "cd " + ShellQuoted(Folder.GetPath()) + " && trap '' " + GetParam().Signal + " && "
                           + ShellQuoted(program) + "; echo \"EXIT=$?\"; sleep 600");
    ASSERT_TRUE(tmux.WaitForText("Entry1000")) << tmux.CaptureScreen();
    if (GetParam().Sent)
        std::system(("pkill -" + std::string(GetParam().Signal) + " -xf " + ShellQuoted(program)).c_str());
    else
        tmux.Keys(GetParam().Keys);
    // Keys after the signal still move the list: the dialog went on.
    tmux.Keys("Tab End");
    EXPECT_TRUE(tmux.WaitForText("Entry1099")) << tmux.CaptureScreen();
    EXPECT_EQ(tmux.CaptureScreen().find("EXIT="), std::string::npos) << tmux.CaptureScreen();
    tmux.Keys("Escape");
    EXPECT_TRUE(tmux.WaitForText("EXIT=0\n")) << tmux.CaptureScreen();
}

INSTANTIATE_TEST_SUITE_P(Ways, QuillaneIgnoredSignal,
    testing::Values(IgnoredSignalCase{"ControlC", "INT", "C-c", false},
                    IgnoredSignalCase{"ControlBackslash", "QUIT", "C-\\\\", false},
                    IgnoredSignalCase{"Sigterm", "TERM", nullptr, true},
                    IgnoredSignalCase{"Sighup", "HUP", nullptr, true}),
    [](const testing::TestParamInfo<IgnoredSignalCase>& info) { return std::string(info.param.Name); });

// The wheel scrolls the list three lines a notch, as a list box does, and
// the terminal's own scrollback never sees it.
TEST_F(Quillane, TheWheelScrollsTheListThreeLinesANotch)
{
    const std::string ini = "[Quillane]\n" + Entries(100);
    Tmux tmux(100, 30, Session(Install(ini.c_str())));
    ASSERT_TRUE(tmux.WaitForText("Entry1000"));
    // Wheel down (button 65 in an xterm's report) twice, over the list.
    tmux.Mouse(65, 20, 8);
    tmux.Mouse(65, 20, 8);
    EXPECT_TRUE(tmux.WaitFor([](const std::string& screen) {
        return screen.find("Entry1005") == std::string::npos && screen.find("Entry1006") != std::string::npos;
    })) << tmux.CaptureScreen();
    tmux.Mouse(64, 20, 8); // and up once
    EXPECT_TRUE(tmux.WaitFor([](const std::string& screen) {
        return screen.find("Entry1002") == std::string::npos && screen.find("Entry1003") != std::string::npos;
    })) << tmux.CaptureScreen();
    tmux.Keys("Escape");
    EXPECT_TRUE(tmux.WaitForText("EXIT=0\n"));
}

// Open and untouched, the dialog sleeps: over three idle seconds it makes
// no more than a handful of system calls (strace -c, attached to it).
TEST_F(Quillane, AnIdleDialogSleeps)
{
    if (std::system("command -v strace >/dev/null") != 0)
        GTEST_SKIP() << "strace is not installed";
    const std::string program = Install(kSmallIni);
    Tmux tmux(100, 30, Session(program));
    ASSERT_TRUE(tmux.WaitForText("Quillane Viewer"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string counts = Folder.PathOf("strace.txt");
    const ProgramRun traced = RunCommand("timeout -s INT 3 strace -c -o " + ShellQuoted(counts) + " -p \"$(pgrep -xf "
                                         + ShellQuoted(program) + ")\" 2>&1");
    if (traced.Output.find("attached") == std::string::npos)
        GTEST_SKIP() << "strace can't attach here: " << traced.Output;
    // strace -c writes nothing for no calls at all; else its last line is
    // "100.00 SECONDS USECS/CALL CALLS [ERRORS] total".
    const std::string summary = ReadWholeFile(counts);
    long calls = 0;
    if (!summary.empty()) {
        const std::string total = summary.substr(summary.rfind("\n", summary.size() - 2) + 1);
        std::istringstream fields(total);
        std::string percent, seconds, perCall;
        fields >> percent >> seconds >> perCall >> calls;
    }
    EXPECT_LE(calls, 5) << summary;
    tmux.Keys("Escape");
    EXPECT_TRUE(tmux.WaitForText("EXIT=0\n")) << tmux.CaptureScreen();
}

// Alt and a key come as Escape and the key: that is not Escape.
TEST_F(Quillane, AltAndAKeyDoNothingEscapeAloneCloses)
{
    Tmux tmux(100, 30, Session(Install(kSmallIni)));
    ASSERT_TRUE(tmux.WaitForText("Quillane Viewer"));
    tmux.Keys("M-x M-Enter M-Tab");
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(tmux.CaptureScreen().find("EXIT="), std::string::npos) << tmux.CaptureScreen();
    EXPECT_NE(tmux.CaptureScreen().find("Quillane Viewer"), std::string::npos);
    tmux.Keys("Escape");
    EXPECT_TRUE(tmux.WaitForText("EXIT=0\n")) << tmux.CaptureScreen();
}

TEST_F(Quillane, ALongListScrollsWithPageDown)
{
    const std::string ini = "[Quillane]\n" + Entries(100);
    Tmux tmux(100, 30, Session(Install(ini.c_str())));
    ASSERT_TRUE(tmux.WaitForText("Entry1000"));
    EXPECT_EQ(tmux.CaptureScreen().find("Entry1050"), std::string::npos);

    // 24 rows of list, 22 lines shown; the focus first goes to the list.
    tmux.Keys("Tab PageDown PageDown PageDown");
    EXPECT_TRUE(tmux.WaitFor([](const std::string& screen) {
        return screen.find("Entry1000") == std::string::npos && screen.find("Entry1063") != std::string::npos;
    })) << tmux.CaptureScreen();
    tmux.Keys("End");
    EXPECT_TRUE(tmux.WaitForText("Entry1099")) << tmux.CaptureScreen();
    tmux.Keys("Escape");
    EXPECT_TRUE(tmux.WaitForText("EXIT=0"));
}

TEST_F(Quillane, AResizeRedrawsTheWholeBox)
{
    Tmux tmux(140, 50, Session(Install(kSmallIni)));
    ASSERT_TRUE(tmux.WaitForText("Quillane Viewer"));
    tmux.Resize(60, 16);
    EXPECT_TRUE(tmux.WaitFor([](const std::string& screen) {
        const std::vector<std::string> lines = ScreenLines(screen);
        // At 60 by 16 the box fills the window: the caption on the first
        // row, the button on the last but one, nothing of the old layout.
        return lines.size() >= 16 && lines[0].find("\u250c\u2500 Quillane Viewer") == 0
               && lines[14].find("OK") != std::string::npos && lines[15].find("\u2514") == 0;
    })) << tmux.CaptureScreen();
    EXPECT_NE(tmux.CaptureScreen().find("Desktop"), std::string::npos);
    tmux.Keys("Enter");
    EXPECT_TRUE(tmux.WaitForText("EXIT=0"));
    EXPECT_EQ(WaitForNote("stty.after"), ReadNote("stty.before"));
}

TEST_F(Quillane, ExitsWithZeroWhenTheTerminalIsClosedUnderIt)
{
    const std::string program = Install(kSmallIni);
    // The shell ignores the hang-up so that it lives on to note the code.
    const std::string session = "cd " + ShellQuoted(Folder.GetPath()) + " && trap '' HUP && " + ShellQuoted(program)
                                + "; echo $? > exit.code";
    Tmux tmux(100, 30, session);
    ASSERT_TRUE(tmux.WaitForText("Quillane Viewer"));
    tmux.CloseWindow();
    std::string code;
    for (int i = 0; i < 100 && code.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        code = ReadNote("exit.code");
    }
    EXPECT_EQ(code, "0\n");
}

// Whether a screen line ends in the list's right border, a space and the
// dialog's: column 77 to 79 at 80 columns.
bool EndsWithBothBorders(const std::string& line)
{
    const std::string borders = "\u2502 \u2502";
    return line.size() >= borders.size() && line.compare(line.size() - borders.size(), borders.size(), borders) == 0;
}

// Wide characters, a control character and a byte that isn't UTF-8, in keys
// at a width where the wide one must be clipped: every path still starts at
// the tab stop, 38 columns into the list, and every row ends at the list's
// border and the dialog's, as wide as the others.
TEST_F(Quillane, TextOfEveryWidthKeepsThePathsColumnAndTheFrameWhole)
{
    std::string wideKey;
    for (int i = 0; i < 50; ++i)
        wideKey += "\xE4\xB8\xAD"; // 100 columns
    const std::string ini = "[Quillane]\nPlain=40\n" + wideKey + "=40\nCtl\x01Key=40\nK\xE4se=40\nZu\xCC\x88ge=40\n";
    Tmux tmux(80, 24, Session(Install(ini.c_str())));
    ASSERT_TRUE(tmux.WaitForText("Quillane Viewer"));
    const std::string screen = tmux.CaptureScreen();
    const std::vector<std::string> lines = ScreenLines(screen);
    ASSERT_GE(lines.size(), 24u) << screen;

    // At 80 by 24 the list's text starts in column 3, its border is column
    // 77, the dialog's column 79; tmux shows a wide character once.
    const int textColumn = 3;
    for (int row = 1; row < 23; ++row) {
        const std::string& line = lines[static_cast<std::size_t>(row)];
        EXPECT_EQ(DisplayWidth(line), 80) << "row " << row << ": " << line;
        EXPECT_EQ(ColumnOf(line, "\u2502"), 0) << "row " << row << ": " << line;
    }
    // The home may be clipped at the border (its length is the temporary
    // folder's): where it starts is what counts.
    const std::string homeStart = GetHome().substr(0, 8);
    for (const char* key : {"Plain", "Ctl\xEF\xBF\xBDKey", "K\xEF\xBF\xBDse", "Zu\xCC\x88ge"}) {
        const std::string line = LineWith(screen, key);
        EXPECT_EQ(ColumnOf(line, key), textColumn) << line;
        EXPECT_EQ(ColumnOf(line, homeStart), textColumn + kFirstTabStop) << line;
        EXPECT_TRUE(EndsWithBothBorders(line)) << line;
    }
    const std::string wide = LineWith(screen, "\xE4\xB8\xAD");
    EXPECT_EQ(wide.find(homeStart), std::string::npos) << "the key fills the row: " << wide;
    EXPECT_TRUE(EndsWithBothBorders(wide)) << wide;

    tmux.Keys("Enter");
    EXPECT_TRUE(tmux.WaitForText("EXIT=0"));
}

// The display cell at `column` of a screen line: one character, as tmux
// shows it.
std::string CellAt(const std::string& line, int column)
{
    int at = 0;
    for (std::size_t i = 0; i < line.size();) {
        std::size_t length = 1;
        const unsigned char lead = static_cast<unsigned char>(line[i]);
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        const std::string cell = line.substr(i, length);
        if (at == column)
            return cell;
        at += DisplayWidth(cell) > 0 ? DisplayWidth(cell) : 0;
        i += length;
    }
    return std::string();
}

// A long list scrolls and holds a line wider than the list: on every row the
// text stops before the scroll bar's column, which holds the bar, and the
// list's right border stays.
TEST_F(Quillane, ALongLineStopsBeforeTheScrollBar)
{
    const std::string ini = "[Quillane]\n" + std::string(300, 'x') + "=40\n" + Entries(60);
    Tmux tmux(80, 24, Session(Install(ini.c_str())));
    ASSERT_TRUE(tmux.WaitForText("Entry1000"));
    const std::vector<std::string> lines = ScreenLines(tmux.CaptureScreen());
    ASSERT_GE(lines.size(), 24u);
    // At 80 by 24 the list's rows are screen rows 2 to 19, its text columns
    // 3 to 75, the bar column 76 and its border column 77.
    for (int row = 2; row <= 19; ++row) {
        const std::string& line = lines[static_cast<std::size_t>(row)];
        const std::string bar = CellAt(line, 76);
        EXPECT_TRUE(bar == "\u2191" || bar == "\u2193" || bar == "\u2592" || bar == " ")
            << "row " << row << " column 76 holds '" << bar << "': " << line;
        EXPECT_EQ(CellAt(line, 77), "\u2502") << "row " << row << ": " << line;
    }
    EXPECT_EQ(CellAt(lines[2], 75), "x") << "the long line is clipped at the text's last column: " << lines[2];
    EXPECT_EQ(CellAt(lines[2], 76), "\u2191") << lines[2];
    tmux.Keys("Escape");
    EXPECT_TRUE(tmux.WaitForText("EXIT=0\n"));
}

// Typed at a terminal with one end a pipe, the program writes the plain
// lines and ends at once: it never draws the dialog into a pipe.
TEST_F(Quillane, WithOneEndAPipeItWritesThePlainLinesAndEnds)
{
    const std::string program = Install(kSmallIni);
    for (const char* shape : {"%s | cat", "%s </dev/null", "echo | %s"}) {
        char command[512];
        std::snprintf(command, sizeof command, shape, ShellQuoted(program).c_str());
        Tmux tmux(100, 30, "cd " + ShellQuoted(Folder.GetPath()) + " && " + command + "; echo \"EXIT=$?\"; sleep 600");
        ASSERT_TRUE(tmux.WaitForText("EXIT=0")) << shape << "\n" << tmux.CaptureScreen();
        const std::string screen = tmux.CaptureScreen();
        EXPECT_EQ(screen.find("Quillane Viewer"), std::string::npos) << shape << "\n" << screen;
        EXPECT_NE(LineWith(screen, "Nothing").find("Invalid argument"), std::string::npos) << shape << "\n" << screen;
    }
}

// In a locale of another character set the terminal reads that set: text is
// converted to it, what it can't hold is a placeholder, and cells are
// counted as drawn, so the frame stays whole and the paths keep their
// column. The Latin-1 locale is made for the test (localedef, LOCPATH).
// tmux keeps such a pane's line drawing as the letters that stand for it
// ("x" for a vertical line), and shows a byte that isn't UTF-8 as a blank.
struct CharsetCase {
    const char* Name;
    const char* Locale;
    const char* Kase; // how "Käse" shows, where tmux can show it
};

void PrintTo(const CharsetCase& c, std::ostream* out) { *out << c.Name; }

class QuillaneCharset : public Quillane, public testing::WithParamInterface<CharsetCase> {};

TEST_P(QuillaneCharset, KeepsTheFrameWholeAndThePathsInTheirColumn)
{
    std::string environment = std::string("LC_ALL=") + GetParam().Locale;
    if (std::string(GetParam().Locale) != "C") {
        const std::string locales = Folder.PathOf("locales");
        if (!MakeLocale(locales, "en_US", "ISO-8859-1"))
            GTEST_SKIP() << "localedef can't make en_US.ISO-8859-1 here (Debian's locales package has its sources)";
        environment = "LOCPATH=" + ShellQuoted(locales) + " " + environment;
    }
    const std::string program = Install("[Quillane]\nPlain=40\nK\xC3\xA4se=40\n\xE4\xB8\xAD\xE6\x96\x87=40\n");
    Tmux tmux(80, 24, "cd " + ShellQuoted(Folder.GetPath()) + " && " + environment + " " + ShellQuoted(program)
                          + "; echo \"EXIT=$?\"; sleep 600");
    ASSERT_TRUE(tmux.WaitForText("Quillane Viewer")) << tmux.CaptureScreen();
    const std::string screen = tmux.CaptureScreen();
    const std::vector<std::string> lines = ScreenLines(screen);
    ASSERT_GE(lines.size(), 24u);
    const auto isVertical = [](const std::string& cell) { return cell == "\u2502" || cell == "x"; };
    for (int row = 1; row < 23; ++row) {
        const std::string& line = lines[static_cast<std::size_t>(row)];
        EXPECT_EQ(DisplayWidth(line), 80) << "row " << row << ": " << line;
        EXPECT_TRUE(isVertical(CellAt(line, 0)) && isVertical(CellAt(line, 79))) << "row " << row << ": " << line;
    }
    // The three lines, in rows 2 to 4: the paths at the first tab stop, the
    // list's border in its column.
    const std::string homeStart = GetHome().substr(0, 8);
    for (int row = 2; row <= 4; ++row) {
        const std::string& line = lines[static_cast<std::size_t>(row)];
        EXPECT_EQ(ColumnOf(line, homeStart), 3 + kFirstTabStop) << line;
        EXPECT_TRUE(isVertical(CellAt(line, 2)) && isVertical(CellAt(line, 77))) << line;
    }
    EXPECT_NE(lines[4].find("??" + std::string(kFirstTabStop - 2, ' ') + homeStart), std::string::npos)
        << "characters the locale can't hold are one placeholder each: " << lines[4];
    if (GetParam().Kase[0] != '\0') {
        EXPECT_NE(lines[3].find(GetParam().Kase), std::string::npos) << lines[3];
    }
    tmux.Keys("Escape");
    EXPECT_TRUE(tmux.WaitForText("EXIT=0\n"));
}

INSTANTIATE_TEST_SUITE_P(Locales, QuillaneCharset,
    testing::Values(CharsetCase{"Latin1", "en_US.ISO-8859-1", ""}, CharsetCase{"C", "C", "K?se"}),
    [](const testing::TestParamInfo<CharsetCase>& info) { return std::string(info.param.Name); });

// An error text of a system locale in ISO-8859-1 (/etc/default/locale of a
// private mount namespace, the locale made for the test) in the dialog of a
// UTF-8 user: the dialog shows it in the user's set, ü and all, where it
// was once one placeholder for a byte that wasn't UTF-8.
TEST_F(Quillane, TheDialogShowsALatin1SystemsErrorTextInTheUsersCharacterSet)
{
    const std::string locales = Folder.PathOf("locales");
    if (!MakeLocale(locales, "de_DE", "ISO-8859-1"))
        GTEST_SKIP() << "localedef can't make de_DE.ISO-8859-1 here (Debian's locales package has its sources)";
    const std::string program = Install("[Quillane]\nNothing=999\n");
    // Debian 13's /etc/default/locale is a link to ../locale.conf: both go
    // before the one is written.
    const std::string inside = "(rm -f /etc/locale.conf /etc/default/locale && printf 'LANG=de_DE.ISO-8859-1\\n' > "
                               "/etc/default/locale) "
                               "2>/dev/null || exit 77; LOCPATH=" + ShellQuoted(locales) + " LANG=C.UTF-8 "
                               + ShellQuoted(program);
    Tmux tmux(100, 30, "cd " + ShellQuoted(Folder.GetPath()) + " && "
                           + InPrivateSystemDirs(Folder, inside, SystemDirsOptions{true, false, std::string()})
                           + "; echo \"EXIT=$?\"; sleep 600");
    ASSERT_TRUE(tmux.WaitFor([](const std::string& screen) {
        return screen.find("Quillane Viewer") != std::string::npos || screen.find("EXIT=") != std::string::npos;
    })) << tmux.CaptureScreen();
    const std::string screen = tmux.CaptureScreen();
    if (screen.find("EXIT=77") != std::string::npos)
        GTEST_SKIP() << "no private mount namespace here in which /etc can be the test's, or not one where it may";
    EXPECT_NE(LineWith(screen, "Nothing").find("Das Argument ist ung\xC3\xBCltig"), std::string::npos) << screen;
    tmux.Keys("Escape");
    EXPECT_TRUE(tmux.WaitForText("EXIT=0\n")) << tmux.CaptureScreen();
}

// The mouse, as a list box and a push button take it. At 80 by 24 the OK
// button is row 22, columns 34 to 45; the list's lines start in row 2.
TEST_F(Quillane, OkFiresOnAReleaseOverItAfterAPressOnIt)
{
    Tmux tmux(80, 24, Session(Install(kSmallIni)));
    ASSERT_TRUE(tmux.WaitForText("Quillane Viewer"));
    tmux.Mouse(0, 40, 22);
    tmux.Mouse(3, 60, 22); // released away from the button: nothing
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(tmux.CaptureScreen().find("EXIT="), std::string::npos) << tmux.CaptureScreen();
    tmux.Mouse(0, 40, 22);
    tmux.Mouse(3, 41, 22);
    EXPECT_TRUE(tmux.WaitForText("EXIT=0")) << tmux.CaptureScreen();
}

TEST_F(Quillane, AClickInTheListSelectsTheLineAndGivesTheListTheFocus)
{
    Tmux tmux(80, 24, Session(Install(kSmallIni)));
    ASSERT_TRUE(tmux.WaitForText("Quillane Viewer"));
    tmux.Mouse(0, 10, 3);
    tmux.Mouse(3, 10, 3);
    // The focused list draws its selection reversed (an unfocused one would
    // underline it), and Down moves on from the clicked line.
    EXPECT_TRUE(tmux.WaitFor([&](const std::string&) {
        return ShowsReversed(tmux.CaptureScreenWithAttributes(), "Fonts");
    })) << tmux.CaptureScreenWithAttributes();
    tmux.Keys("Down");
    EXPECT_TRUE(tmux.WaitFor([&](const std::string&) {
        return ShowsReversed(tmux.CaptureScreenWithAttributes(), "Nothing");
    })) << tmux.CaptureScreenWithAttributes();
    tmux.Keys("Escape");
    EXPECT_TRUE(tmux.WaitForText("EXIT=0"));
}

// A terminal that can't put the cursor anywhere gets the lines as a pipe
// does, and the program ends at once.
TEST_F(Quillane, ATerminalWithoutCursorAddressingGetsThePlainLines)
{
    const std::string program = Install(kSmallIni);
    Tmux tmux(100, 30, "cd " + ShellQuoted(Folder.GetPath()) + " && TERM=dumb " + ShellQuoted(program)
                           + "; echo \"EXIT=$?\"; sleep 600");
    ASSERT_TRUE(tmux.WaitForText("EXIT=0")) << tmux.CaptureScreen();
    const std::string screen = tmux.CaptureScreen();
    EXPECT_EQ(screen.find("Quillane Viewer"), std::string::npos) << screen;
    EXPECT_LT(screen.find("Desktop"), screen.find("Fonts")) << screen;
    EXPECT_NE(LineWith(screen, "Nothing").find("Invalid argument"), std::string::npos) << screen;
}

// Plain lines written to a terminal still reach the terminal: a key that
// holds escape sequences would retitle the window and clear the screen.
// Control characters show as the dialog shows them, one placeholder each.
struct PlainTerminalCase {
    const char* Name;
    const char* Start; // the shell line's start and end around the program
    const char* End;
};

void PrintTo(const PlainTerminalCase& c, std::ostream* out) { *out << c.Name; }

class QuillanePlainOnATerminal : public Quillane, public testing::WithParamInterface<PlainTerminalCase> {};

TEST_P(QuillanePlainOnATerminal, ShowsControlCharactersAsPlaceholders)
{
    const std::string program = Install("[Quillane]\nA\x1b]0;PWNED\x07\x1b[2JB=999\n");
    Tmux tmux(100, 30, "cd " + ShellQuoted(Folder.GetPath()) + " && printf 'title\\033]0;KEPT\\007'; echo BEFORE; "
                           + GetParam().Start + ShellQuoted(program) + GetParam().End + "; echo \"EXIT=$?\"; sleep 600");
    ASSERT_TRUE(tmux.WaitForText("EXIT=0")) << tmux.CaptureScreen();
    const std::string screen = tmux.CaptureScreen();
    EXPECT_NE(screen.find("BEFORE"), std::string::npos) << "the screen was cleared:\n" << screen;
    EXPECT_EQ(tmux.Title(), "KEPT\n");
    const std::string placeholder = "\xEF\xBF\xBD";
    EXPECT_NE(screen.find("A" + placeholder + "]0;PWNED" + placeholder + placeholder + "[2JB"), std::string::npos)
        << screen;
}

INSTANTIATE_TEST_SUITE_P(Ways, QuillanePlainOnATerminal,
    testing::Values(
        PlainTerminalCase{"DumbTerminal", "TERM=dumb ", ""},
        PlainTerminalCase{"UnknownTerminal", "TERM=no-such-terminal ", ""},
        PlainTerminalCase{"InputNotATerminal", "", " </dev/null"}),
    [](const testing::TestParamInfo<PlainTerminalCase>& info) { return std::string(info.param.Name); });

// `text` with every character that a regular expression reads as more than
// itself escaped.
std::string RegexQuoted(const std::string& text)
{
    return std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
}

// `pattern` with "{program}" standing for the program's folder and "{above}"
// for the folder above it, each matched as it is spelled.
std::string WithFolders(std::string pattern, const std::string& program, const std::string& above)
{
    for (const auto& [name, path] : {std::pair<std::string, std::string>{"{program}", program}, {"{above}", above}}) {
        for (std::string::size_type at; (at = pattern.find(name)) != std::string::npos;)
            pattern.replace(at, name.size(), RegexQuoted(path));
    }
    return pattern;
}

// Whether the group of the user running the test is that user's own, with
// no other member: as a user's private group is on Debian.
bool OwnGroupIsPrivate()
{
    const std::string gid = std::to_string(getegid());
    return Output("getent group " + gid + " | cut -d: -f4") == "\n"
           && Output("getent passwd | awk -F: '$4 == " + gid + "' | wc -l") == "1\n";
}

// The dialog is code loaded from the program's folder: where that module is
// missing, isn't ours, is cut short, or someone else could have written it
// or put another file in its place, the list shows as plain lines under one
// line that says why, and the exit is 0. The program lives in program/ of
// the test's folder, so that a folder above it is the test's too.
// The compiler that builds for this target, which knows where the target's
// own libraries are.
const std::string kTargetCxx = ShellQuoted(QUILLANE_TARGET_CXX);

struct ModuleCase {
    const char* Name;
    std::string Change; // a shell command run in the program's folder
    const char* Why;    // what the message says after the module's path, as
                        // a regular expression with {program} and {above}
    bool AsRootOnly;
};

void PrintTo(const ModuleCase& c, std::ostream* out) { *out << c.Name; }

class QuillaneDialogModule : public Quillane, public testing::WithParamInterface<ModuleCase> {};

TEST_P(QuillaneDialogModule, ThatCantBeLoadedLeavesThePlainLines)
{
    if (GetParam().AsRootOnly && geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user or group";
    const std::string program = Install(kSmallIni, "program/");
    const std::string folder = Folder.PathOf("program");
    ASSERT_EQ(std::system(("cd " + ShellQuoted(folder) + " && " + GetParam().Change).c_str()), 0);
    TempDir notes;
    const std::string errors = notes.PathOf("errors.txt");
    Tmux tmux(200, 30, "cd " + ShellQuoted(folder) + " && " + ShellQuoted(program) + " 2>" + ShellQuoted(errors)
                           + "; echo \"EXIT=$?\"; sleep 600");
    ASSERT_TRUE(tmux.WaitForText("EXIT=0")) << tmux.CaptureScreen() << ReadWholeFile(errors);
    const std::string screen = tmux.CaptureScreen();
    EXPECT_EQ(screen.find("Quillane Viewer"), std::string::npos) << "the module was loaded:\n" << screen;
    const std::string message = ReadWholeFile(errors);
    const std::string expected = RegexQuoted("quillane: the dialog can't be shown: " + folder
                                             + "/modules/quillane-dialog.so: ")
                                 + WithFolders(GetParam().Why, folder, Folder.GetPath()) + "\n";
    EXPECT_TRUE(std::regex_match(message, std::regex(expected))) << message << "is not\n" << expected;
    EXPECT_LT(screen.find("Desktop"), screen.find("Fonts")) << screen;
    EXPECT_NE(LineWith(screen, "Nothing").find("Invalid argument"), std::string::npos) << screen;
}

INSTANTIATE_TEST_SUITE_P(Ways, QuillaneDialogModule,
    testing::Values(
        ModuleCase{"Missing", "rm modules/quillane-dialog.so", "No such file or directory", false},
        ModuleCase{"WritableByOthers", "chmod 0666 modules/quillane-dialog.so", "writable by others", false},
        ModuleCase{"WritableByAGroupOfOthers", "chgrp staff modules/quillane-dialog.so && chmod 0775 modules/quillane-dialog.so",
                   "writable by group staff", true},
        ModuleCase{"AnotherUsers", "chown 65534 modules/quillane-dialog.so", "owned by another user", true},
        ModuleCase{"AFolder", "rm modules/quillane-dialog.so && mkdir modules/quillane-dialog.so", "not a regular file", false},
        ModuleCase{"NotAModule", "echo 'not a module' > modules/quillane-dialog.so", "not an ELF file", false},
        ModuleCase{"AnotherLibrary", "cp -L \"$(" + kTargetCxx + " -print-file-name=libtinfo.so.6)\" modules/quillane-dialog.so",
                   "no quillane_show_terminal_dialog_1 in it: a module of another build", false},
        // Cut where the loader would map pages past the end of the file.
        ModuleCase{"CutAt1000Bytes", "head -c 1000 '" QUILLANE_DIALOG_MODULE "' > modules/quillane-dialog.so",
                   "cut short: 1000 bytes, where its ELF headers need [0-9]+", false},
        ModuleCase{"CutAt4096Bytes", "head -c 4096 '" QUILLANE_DIALOG_MODULE "' > modules/quillane-dialog.so",
                   "cut short: 4096 bytes, where its ELF headers need [0-9]+", false},
        // Inside the code of the program's module (the Debian package's ends
        // its segments at 32 KiB).
        ModuleCase{"CutAt16384Bytes", "head -c 16384 '" QUILLANE_DIALOG_MODULE "' > modules/quillane-dialog.so",
                   "cut short: 16384 bytes, where its ELF headers need [0-9]+", false},
        // A link is never followed, not even to a module that would do.
        ModuleCase{"ALinkToTheModule", "mv modules/quillane-dialog.so modules/real.so && ln -s real.so modules/quillane-dialog.so",
                   "a symbolic link", false},
        ModuleCase{"ALinkToASystemLibrary", "ln -sf \"$(" + kTargetCxx + " -print-file-name=libtinfo.so.6)\" modules/quillane-dialog.so",
                   "a symbolic link", false},
        ModuleCase{"ItsFolderALink", "mv modules real-modules && ln -s real-modules modules",
                   "its folder {program}/modules is a symbolic link", false},
        // Whoever may change a folder on the way may put another file there.
        ModuleCase{"ItsFolderWritableByOthers", "chmod 0777 modules", "its folder {program}/modules is writable by others", false},
        ModuleCase{"TheProgramsFolderWritableByOthers", "chmod 0777 .", "its folder {program} is writable by others", false},
        ModuleCase{"TheProgramsFolderAnotherUsers", "chown 65534 .", "its folder {program} is owned by another user", true},
        ModuleCase{"AFolderAboveWritableByOthers", "chmod 0777 ..", "its folder {above} is writable by others", false},
        ModuleCase{"AFolderAboveAnotherUsers", "chown 65534 ..", "its folder {above} is owned by another user", true},
        ModuleCase{"AFolderAboveWritableByAGroupOfOthers", "chgrp staff .. && chmod 0775 ..",
                   "its folder {above} is writable by group staff", true},
        // With an ACL the group bits are only its mask: its entries count
        // (daemon: someone other than the user running the test, even nobody).
        ModuleCase{"WritableThroughItsAcl", "setfacl -m u:daemon:rw modules/quillane-dialog.so",
                   "writable through its ACL", false},
        ModuleCase{"ItsFolderWritableThroughItsAcl", "setfacl -m u:daemon:rwx modules",
                   "its folder {program}/modules is writable through its ACL", false},
        // A module that passes every check, refused by the loader itself: its
        // words, with the file named by its path, not by its descriptor.
        ModuleCase{"OneTheLoaderRefuses",
                   "printf 'extern int quillane_nowhere(void);\\nint quillane_show_terminal_dialog_1(void) { return "
                   "quillane_nowhere(); }\\n' | " + kTargetCxx + " -shared -fPIC -x c - -o modules/quillane-dialog.so",
                   "undefined symbol: quillane_nowhere", false}),
    [](const testing::TestParamInfo<ModuleCase>& info) { return std::string(info.param.Name); });

// What no one else can change is trusted: a sticky folder on the way, as
// /tmp is, lets others add files but not replace the program's, and the
// owner's own private group with no other member is the owner (a user
// whose umask is 0002 on Debian builds the module so).
struct TrustedModuleCase {
    const char* Name;
    const char* Change; // a shell command run in the program's folder
    bool ByTheOwnersGroup; // only where that group is private
};

void PrintTo(const TrustedModuleCase& c, std::ostream* out) { *out << c.Name; }

class QuillaneTrustedModule : public Quillane, public testing::WithParamInterface<TrustedModuleCase> {};

TEST_P(QuillaneTrustedModule, ShowsTheDialog)
{
    if (GetParam().ByTheOwnersGroup && !OwnGroupIsPrivate())
        GTEST_SKIP() << "the group " << getegid() << " has other members here";
    const std::string program = Install(kSmallIni, "program/");
    const std::string folder = Folder.PathOf("program");
    ASSERT_EQ(std::system(("cd " + ShellQuoted(folder) + " && " + GetParam().Change).c_str()), 0);
    TempDir notes;
    const std::string errors = notes.PathOf("errors.txt");
    Tmux tmux(100, 30, "cd " + ShellQuoted(folder) + " && " + ShellQuoted(program) + " 2>" + ShellQuoted(errors)
                           + "; echo \"EXIT=$?\"; sleep 600");
    EXPECT_TRUE(tmux.WaitForText("Quillane Viewer")) << tmux.CaptureScreen() << ReadWholeFile(errors);
    tmux.Keys("Escape");
    EXPECT_TRUE(tmux.WaitForText("EXIT=0\n")) << tmux.CaptureScreen();
    EXPECT_EQ(ReadWholeFile(errors), "");
}

INSTANTIATE_TEST_SUITE_P(Ways, QuillaneTrustedModule,
    testing::Values(
        TrustedModuleCase{"AStickyFolderAbove", "chmod 1777 ..", false},
        TrustedModuleCase{"AStickyProgramsFolder", "chmod 1777 .", false},
        TrustedModuleCase{"AnAclMaskedToReading", "setfacl -m u:daemon:rw,m::r modules/quillane-dialog.so", false},
        TrustedModuleCase{"WritableByTheOwnersPrivateGroup",
                          "chgrp \"$(id -g)\" . modules modules/quillane-dialog.so"
                          " && chmod g+w . modules modules/quillane-dialog.so",
                          true}),
    [](const testing::TestParamInfo<TrustedModuleCase>& info) { return std::string(info.param.Name); });

// Installed as the Debian package installs it, root's, the dialog is for
// every user: an ordinary one (nobody here) runs a copy of root's in a
// folder of root's that no one else may write.
TEST_F(Quillane, AnOrdinaryUserGetsTheDialogFromRootsModule)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can run the program as another user";
    if (std::system("command -v setpriv >/dev/null") != 0)
        GTEST_SKIP() << "setpriv (util-linux) is not installed";
    const std::string program = Install(kSmallIni, "program/");
    const std::string folder = Folder.PathOf("program");
    const std::string home = Folder.PathOf("home");
    std::filesystem::create_directory(home);
    ASSERT_EQ(std::system(("cd " + ShellQuoted(Folder.GetPath()) + " && chmod 0755 . program program/modules"
                           " program/quillane program/modules/quillane-dialog.so && chmod 0644 program/Quillane.ini"
                           " && chown 65534:65534 home")
                              .c_str()),
              0);
    const std::string asNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups";
    if (std::system((asNobody + " test -r " + ShellQuoted(program)).c_str()) != 0)
        GTEST_SKIP() << "nobody can't reach " << folder << " (a folder above it is closed to others)";
    TempDir notes;
    const std::string errors = notes.PathOf("errors.txt");
    // Wide enough for the home's path, however long TMPDIR is.
    Tmux tmux(400, 30, "cd " + ShellQuoted(folder) + " && " + asNobody + " env -i PATH=/usr/bin:/bin HOME="
                           + ShellQuoted(home) + " TERM=\"$TERM\" LC_ALL=C.UTF-8 " + ShellQuoted(program) + " 2>"
                           + ShellQuoted(errors) + "; echo \"EXIT=$?\"; sleep 600");
    ASSERT_TRUE(tmux.WaitForText("Quillane Viewer")) << tmux.CaptureScreen() << ReadWholeFile(errors);
    // The user's own folders, in the home given to it.
    EXPECT_NE(LineWith(tmux.CaptureScreen(), "Desktop").find(home + "/Desktop "), std::string::npos)
        << tmux.CaptureScreen();
    const std::string status = Output("grep '^Uid:' /proc/\"$(pgrep -xf " + ShellQuoted(program) + ")\"/status");
    EXPECT_EQ(status, "Uid:\t65534\t65534\t65534\t65534\n") << "the dialog ran as someone else";
    tmux.Keys("Escape");
    EXPECT_TRUE(tmux.WaitForText("EXIT=0\n")) << tmux.CaptureScreen();
    EXPECT_EQ(ReadWholeFile(errors), "");
}

// Through a pipe the dialog isn't needed, and neither it nor ncurses is
// even loaded: that is most of what a run takes (docs/performance.md).
TEST_F(Quillane, ThroughAPipeNeitherTheDialogNorNcursesIsLoaded)
{
    const std::string program = Install(kSmallIni);
    const std::string loaded = Output("LD_DEBUG=files " + ShellQuoted(program) + " 2>&1 >/dev/null");
    ASSERT_NE(loaded.find("libc.so.6"), std::string::npos) << "LD_DEBUG says nothing here:\n" << loaded;
    EXPECT_EQ(loaded.find("quillane-dialog"), std::string::npos) << loaded;
    EXPECT_EQ(loaded.find("libncurses"), std::string::npos) << loaded;
}

TEST_F(Quillane, ThroughAPipeTheBytesStayAsTheyAre)
{
    const ProgramRun run = RunProgram(Install("[Quillane]\nA\x1b]0;X\x07\xff=999\n"));
    EXPECT_EQ(run.Output, "A\x1b]0;X\x07\xff\tInvalid argument\n");
}

TEST_F(Quillane, ThroughAPipeWritesTheSameLinesPlainly)
{
    const ProgramRun run = RunProgram(Install("[Quillane]\r\nFonts=20\r\nNothing=999\r\n=40\r\n"));
    EXPECT_EQ(run.Output, "Fonts\t" + GetHome() + "/.local/share/fonts\n"
                          "Nothing\tInvalid argument\n"
                          "\t" + GetHome() + "\n");
    EXPECT_EQ(run.ExitCode, 0);
}

TEST_F(Quillane, ThroughAPipeWithoutAConfigurationWritesNothing)
{
    const ProgramRun run = RunProgram(Install(nullptr));
    EXPECT_EQ(run.Output, "");
    EXPECT_EQ(run.ExitCode, 0);
}

} // namespace
