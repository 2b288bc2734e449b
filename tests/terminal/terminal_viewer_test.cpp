// quillane itself, in a real terminal (tmux) and through a pipe, run from a
// folder of its own with a Quillane.ini and a home in a temporary directory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/test_home.h"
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
        static std::atomic<int> counter{0};
        Socket = "quillane-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        Started = std::system((Base() + " new-session -d -s viewer -x " + std::to_string(columns) + " -y "
                               + std::to_string(rows) + " " + ShellQuoted(command))
                                  .c_str())
                  == 0;
    }
    ~Tmux() { std::system((Base() + " kill-server 2>/dev/null").c_str()); }

    bool Ok() const { return Started; }
    std::string Screen() const { return Output(Base() + " capture-pane -p -t viewer"); }
    void Keys(const std::string& keys) const { std::system((Base() + " send-keys -t viewer " + keys).c_str()); }
    void Resize(int columns, int rows) const
    {
        std::system((Base() + " resize-window -t viewer -x " + std::to_string(columns) + " -y " + std::to_string(rows))
                        .c_str());
    }
    void CloseWindow() const { std::system((Base() + " kill-window -t viewer").c_str()); }

    // Waits until the screen satisfies `ready`, for up to ten seconds.
    bool WaitFor(const std::function<bool(const std::string&)>& ready) const
    {
        for (int i = 0; i < 200; ++i) {
            if (ready(Screen()))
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
    std::string Base() const { return "LC_ALL=C.UTF-8 tmux -u -f /dev/null -L " + Socket; }
    std::string Socket;
    bool Started = false;
};

std::vector<std::string> ScreenLines(const std::string& screen)
{
    std::vector<std::string> lines;
    std::string::size_type at = 0;
    for (std::string::size_type end; (end = screen.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(screen.substr(at, end - at));
    return lines;
}

// The screen column where `text` starts in `line`, or -1.
int ColumnOf(const std::string& line, const std::string& text)
{
    const std::string::size_type at = line.find(text);
    return at == std::string::npos ? -1 : DisplayWidth(line.substr(0, at));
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
    // Puts a copy of quillane beside `ini` in a folder of the test's own.
    std::string Install(const char* ini)
    {
        const std::string program = Folder.CopyIn(QUILLANE_PROGRAM, "quillane");
        if (ini != nullptr)
            Folder.WriteFile("Quillane.ini", ini);
        return program;
    }

    std::string Home() const { return std::getenv("HOME"); }

    // A shell line for the terminal: it notes the terminal's mode, runs the
    // program, then notes its exit code and the mode again.
    std::string Session(const std::string& program) const
    {
        return "cd " + ShellQuoted(Folder.GetPath()) + " && stty -g > stty.before && " + ShellQuoted(program)
               + "; echo \"EXIT=$?\"; stty -g > stty.after; sleep 600";
    }

    std::string Noted(const char* name) const { return ReadWholeFile(Folder.PathOf(name)); }

    TestHome Scope;
    TempDir Folder;
};

const char kSmallIni[] = "[Quillane]\nDesktop=0\nFonts=20\nNothing=999\n";

TEST_F(Quillane, ShowsTheDialogInATerminalAndEndsWithEnter)
{
    Tmux tmux(140, 50, Session(Install(kSmallIni)));
    ASSERT_TRUE(tmux.Ok());
    ASSERT_TRUE(tmux.WaitForText("Quillane Viewer"));
    const std::string screen = tmux.Screen();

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
    EXPECT_EQ(desktop.find(Home() + "/Desktop"), textColumn + kFirstTabStop) << desktop;
    EXPECT_EQ(fonts.find(Home() + "/.local/share/fonts"), textColumn + kFirstTabStop) << fonts;
    EXPECT_EQ(nothing.find("Invalid argument"), textColumn + kFirstTabStop) << nothing;

    tmux.Keys("Enter");
    EXPECT_TRUE(tmux.WaitForText("EXIT=0")) << tmux.Screen();
    EXPECT_FALSE(Noted("stty.after").empty());
    EXPECT_EQ(Noted("stty.after"), Noted("stty.before")) << "the terminal is back in its normal mode";
}

struct EndCase {
    const char* Name;
    const char* Keys;
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.Name; }

class QuillaneEnd : public Quillane, public testing::WithParamInterface<EndCase> {};

TEST_P(QuillaneEnd, ExitsWithZeroAndRestoresTheTerminal)
{
    Tmux tmux(100, 30, Session(Install(kSmallIni)));
    ASSERT_TRUE(tmux.WaitForText("Quillane Viewer"));
    tmux.Keys(GetParam().Keys);
    EXPECT_TRUE(tmux.WaitForText("EXIT=0")) << tmux.Screen();
    EXPECT_FALSE(Noted("stty.after").empty());
    EXPECT_EQ(Noted("stty.after"), Noted("stty.before"));
}

INSTANTIATE_TEST_SUITE_P(Keys, QuillaneEnd,
    testing::Values(EndCase{"Escape", "Escape"}, EndCase{"ControlC", "C-c"}, EndCase{"TabThenEnter", "Tab Enter"}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.Name); });

TEST_F(Quillane, ALongListScrollsWithPageDown)
{
    std::string ini = "[Quillane]\n";
    for (int i = 0; i < 100; ++i)
        ini += "Entry" + std::to_string(1000 + i) + "=40\n";
    Tmux tmux(100, 30, Session(Install(ini.c_str())));
    ASSERT_TRUE(tmux.WaitForText("Entry1000"));
    EXPECT_EQ(tmux.Screen().find("Entry1050"), std::string::npos);

    // 24 rows of list, 22 lines shown; the focus first goes to the list.
    tmux.Keys("Tab PageDown PageDown PageDown");
    EXPECT_TRUE(tmux.WaitFor([](const std::string& screen) {
        return screen.find("Entry1000") == std::string::npos && screen.find("Entry1063") != std::string::npos;
    })) << tmux.Screen();
    tmux.Keys("End");
    EXPECT_TRUE(tmux.WaitForText("Entry1099")) << tmux.Screen();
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
    })) << tmux.Screen();
    EXPECT_NE(tmux.Screen().find("Desktop"), std::string::npos);
    tmux.Keys("Enter");
    EXPECT_TRUE(tmux.WaitForText("EXIT=0"));
    EXPECT_EQ(Noted("stty.after"), Noted("stty.before"));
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
        code = Noted("exit.code");
    }
    EXPECT_EQ(code, "0\n");
}

TEST_F(Quillane, ThroughAPipeWritesTheSameLinesPlainly)
{
    const ProgramRun run = RunProgram(Install("[Quillane]\r\nFonts=20\r\nNothing=999\r\n=40\r\n"));
    EXPECT_EQ(run.Output, "Fonts\t" + Home() + "/.local/share/fonts\n"
                          "Nothing\tInvalid argument\n"
                          "\t" + Home() + "\n");
    EXPECT_EQ(run.ExitCode, 0);
}

TEST_F(Quillane, ThroughAPipeWithoutAConfigurationWritesNothing)
{
    const ProgramRun run = RunProgram(Install(nullptr));
    EXPECT_EQ(run.Output, "");
    EXPECT_EQ(run.ExitCode, 0);
}

} // namespace
