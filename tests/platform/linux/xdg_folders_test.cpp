// Which directory each folder number means on Linux, after the XDG Base
// Directory specification and user-dirs.dirs(5).
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "folders/folder_path.h"
#include "support/probe_run.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/test_home.h"
#include "win32_api.h"
#include "xdg_folders.h"

namespace {

class XdgFolders : public testing::Test {
protected:
    std::string Home() const { return std::getenv("HOME"); }
    void WriteUserDirs(const std::string& text) const
    {
        std::filesystem::create_directories(Home() + "/.config");
        Root.WriteFile(Home() + "/.config/user-dirs.dirs", text);
    }

    TestHome Scope;
    TempDir Root;
};

struct PlaceCase {
    int Folder;
    const char* UnderHome;
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << "folder " << c.Folder; }

class XdgFolderDefault : public XdgFolders, public testing::WithParamInterface<PlaceCase> {};

TEST_P(XdgFolderDefault, ResolvesBelowHomeAndCreatesTheFolder)
{
    const std::string expected = Home() + GetParam().UnderHome;
    EXPECT_EQ(ResolveFolderPath(GetParam().Folder), expected);
    EXPECT_TRUE(IsDirectoryPath(expected));
}

INSTANTIATE_TEST_SUITE_P(Defaults, XdgFolderDefault,
    testing::Values(
        PlaceCase{CSIDL_DESKTOP, "/Desktop"},
        PlaceCase{CSIDL_DESKTOPDIRECTORY, "/Desktop"},
        PlaceCase{CSIDL_PERSONAL, "/Documents"},
        PlaceCase{CSIDL_MYMUSIC, "/Music"},
        PlaceCase{CSIDL_MYVIDEO, "/Videos"},
        PlaceCase{CSIDL_MYPICTURES, "/Pictures"},
        PlaceCase{CSIDL_TEMPLATES, "/Templates"},
        PlaceCase{CSIDL_APPDATA, "/.config"},
        PlaceCase{CSIDL_LOCAL_APPDATA, "/.local/share"},
        PlaceCase{CSIDL_INTERNET_CACHE, "/.cache"},
        PlaceCase{CSIDL_PROFILE, ""},
        PlaceCase{CSIDL_FONTS, "/.local/share/fonts"},
        PlaceCase{CSIDL_PROGRAMS, "/.local/share/applications"},
        PlaceCase{CSIDL_STARTUP, "/.config/autostart"},
        PlaceCase{0x105, "/Documents"}, // the high byte holds flags: 0x105 is 5
        PlaceCase{0x4014, "/.local/share/fonts"}));

TEST_F(XdgFolders, AbsoluteBaseVariablesMoveTheirFoldersRelativeOnesAreIgnored)
{
    setenv("XDG_DATA_HOME", (Home() + "/data/").c_str(), 1);
    setenv("XDG_CONFIG_HOME", "relative/config", 1);
    setenv("XDG_CACHE_HOME", "", 1);
    EXPECT_EQ(ResolveFolderPath(CSIDL_FONTS), Home() + "/data/fonts");
    EXPECT_EQ(ResolveFolderPath(CSIDL_APPDATA), Home() + "/.config");
    EXPECT_EQ(ResolveFolderPath(CSIDL_INTERNET_CACHE), Home() + "/.cache");
}

// No run makes a folder outside the user's own home: a base directory
// elsewhere is shown once it exists, and made by no one.
// Root's folders are made only in its own home; anyone else's wherever the
// system lets them (their table is in bad_environment_test.cpp).
TEST_F(XdgFolders, AsRootAFolderOutsideTheHomeIsShownWhereItIsButNotMade)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "an ordinary user's folder is made wherever the system lets that user";
    setenv("XDG_CACHE_HOME", Root.PathOf("cache").c_str(), 1);
    EXPECT_EQ(ResolveFolderPath(CSIDL_INTERNET_CACHE), "Permission denied");
    EXPECT_FALSE(PathExists(Root.PathOf("cache")));
    std::filesystem::create_directory(Root.PathOf("cache"));
    EXPECT_EQ(ResolveFolderPath(CSIDL_INTERNET_CACHE), Root.PathOf("cache"));
}

// A value changed where it stands in the environment (a putenv buffer
// written over) counts as a change, as one that setenv makes does.
TEST_F(XdgFolders, AVariableWrittenOverInPlaceIsReadAgain)
{
    const std::string first = "XDG_CACHE_HOME=" + Home() + "/one";
    std::vector<char> entry(first.begin(), first.end());
    entry.push_back('\0');
    ASSERT_EQ(putenv(entry.data()), 0);
    EXPECT_EQ(ResolveFolderPath(CSIDL_INTERNET_CACHE), Home() + "/one");
    std::memcpy(entry.data() + first.size() - 3, "two", 3);
    EXPECT_EQ(ResolveFolderPath(CSIDL_INTERNET_CACHE), Home() + "/two");
    unsetenv("XDG_CACHE_HOME");
}

// A run of numbers that fail in different ways, as a list holds them: each
// gets the text of its own failure, whatever failed before it. A cache in
// a folder no one may write is denied (to root as outside its home, to
// anyone else by the folder's mode), -1 is no folder at all.
TEST_F(XdgFolders, EachFailureInARunGetsItsOwnText)
{
    std::filesystem::create_directory(Root.PathOf("closed"));
    std::filesystem::permissions(Root.PathOf("closed"), std::filesystem::perms(0555));
    setenv("XDG_CACHE_HOME", Root.PathOf("closed/cache").c_str(), 1);
    const int run[] = {-1, CSIDL_INTERNET_CACHE, -1, -1, CSIDL_FONTS, CSIDL_INTERNET_CACHE, CSIDL_INTERNET_CACHE, -1};
    std::vector<std::string> alone;
    for (const int folder : run)
        alone.push_back(ResolveFolderPath(folder));
    ASSERT_EQ(alone[1], "Permission denied");
    ASSERT_NE(alone[0], alone[1]);

    for (std::size_t i = 0; i < std::size(run); ++i) {
        bool isErrorText = false;
        EXPECT_EQ(ResolveFolderPath(run[i], &isErrorText), alone[i]) << "entry " << i << ", folder " << run[i];
        EXPECT_EQ(isErrorText, run[i] != CSIDL_FONTS) << "entry " << i;
    }

    // And the list of those entries, in the probe's own run.
    TempDir program;
    std::string ini = "[Quillane]\n";
    for (std::size_t i = 0; i < std::size(run); ++i)
        ini += "E" + std::to_string(i) + "=" + std::to_string(run[i]) + "\n";
    program.WriteFile("Quillane.ini", ini);
    const ListRun list = RunListProbe(program);
    ASSERT_EQ(list.Lines.size(), std::size(run)) << list.Config;
    for (std::size_t i = 0; i < std::size(run); ++i)
        EXPECT_EQ(list.Lines[i], "E" + std::to_string(i) + "\t" + alone[i]);
}

struct UserDirsCase {
    const char* Name;
    const char* File;
    const char* Desktop; // "~" stands for $HOME, "@" for the test's root
};

void PrintTo(const UserDirsCase& c, std::ostream* out) { *out << c.Name; }

class XdgUserDirs : public XdgFolders, public testing::WithParamInterface<UserDirsCase> {};

TEST_P(XdgUserDirs, MoveTheDesktop)
{
    std::string file = GetParam().File;
    for (std::string::size_type at; (at = file.find_first_of("~@")) != std::string::npos;)
        file.replace(at, 1, file[at] == '~' ? Home() : Root.GetPath());
    WriteUserDirs(file);
    std::string expected = GetParam().Desktop;
    if (expected[0] == '~')
        expected.replace(0, 1, Home());
    else if (expected[0] == '@')
        expected.replace(0, 1, Root.GetPath());

    EXPECT_EQ(ResolveFolderPath(CSIDL_DESKTOP), expected);
    EXPECT_TRUE(IsDirectoryPath(expected));
}

INSTANTIATE_TEST_SUITE_P(Files, XdgUserDirs,
    testing::Values(
        UserDirsCase{"BelowHome", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", "~/Schreibtisch"},
        UserDirsCase{"Absolute", "XDG_DESKTOP_DIR=\"~/elsewhere/desk\"\n", "~/elsewhere/desk"},
        UserDirsCase{"TrailingSlashDropped", "XDG_DESKTOP_DIR=\"$HOME/Desk/\"\n", "~/Desk"},
        UserDirsCase{"HomeItself", "XDG_DESKTOP_DIR=\"$HOME/\"\n", "~"},
        UserDirsCase{"LastAssignmentWins", "XDG_DESKTOP_DIR=\"$HOME/one\"\nXDG_DESKTOP_DIR=\"$HOME/two\"\n", "~/two"},
        UserDirsCase{"CommentIgnored", "# XDG_DESKTOP_DIR=\"$HOME/no\"\n", "~/Desktop"},
        UserDirsCase{"OtherFoldersLeaveItAlone", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", "~/Desktop"},
        UserDirsCase{"UnquotedIgnored", "XDG_DESKTOP_DIR=$HOME/bare\n", "~/Desktop"},
        UserDirsCase{"RelativeIgnored", "XDG_DESKTOP_DIR=\"relative\"\n", "~/Desktop"},
        // What the shell would expand is the shell's to know.
        UserDirsCase{"VariableInside", "XDG_DESKTOP_DIR=\"@/x/$HOME/y\"\n", "~/Desktop"},
        UserDirsCase{"SecondVariable", "XDG_DESKTOP_DIR=\"$HOME/$USER\"\n", "~/Desktop"},
        UserDirsCase{"BracedHome", "XDG_DESKTOP_DIR=\"${HOME}/braced\"\n", "~/Desktop"},
        UserDirsCase{"CommandSubstitution", "XDG_DESKTOP_DIR=\"$HOME/`id -u`\"\n", "~/Desktop"},
        UserDirsCase{"ExpandingLineLeavesTheOneBefore",
                     "XDG_DESKTOP_DIR=\"$HOME/kept\"\nXDG_DESKTOP_DIR=\"$HOME/$(id)\"\n", "~/kept"},
        UserDirsCase{"CrLfLineEnds", "XDG_DOCUMENTS_DIR=\"$HOME/d\"\r\nXDG_DESKTOP_DIR=\"$HOME/crlf\"\r\n", "~/crlf"},
        UserDirsCase{"Garbage", "\x01\xff\xfe=\"\"\"\n\n=\nXDG_DESKTOP_DIR=\"\n", "~/Desktop"},
        // Text joined to the quotes is part of the value, as the shell reads
        // it; a line the shell would read otherwise than as this one
        // assignment is passed over.
        UserDirsCase{"JoinedToTheQuotes", "XDG_DESKTOP_DIR=\"$HOME/a\"b\"c\"\n", "~/abc"},
        UserDirsCase{"SecondWordIsACommand", "XDG_DESKTOP_DIR=\"$HOME/a\" b\n", "~/Desktop"},
        UserDirsCase{"VariableJoined", "XDG_DESKTOP_DIR=\"$HOME/a\"$USER\n", "~/Desktop"},
        UserDirsCase{"CommandJoined", "XDG_DESKTOP_DIR=\"$HOME/a\"`id -u`\n", "~/Desktop"},
        UserDirsCase{"OperatorJoined", "XDG_DESKTOP_DIR=\"$HOME/a\";b=1\n", "~/Desktop"},
        UserDirsCase{"JoinedQuotesNotEnded", "XDG_DESKTOP_DIR=\"$HOME/a\"'b\n", "~/Desktop"},
        UserDirsCase{"GoesOnOnTheNextLine", "XDG_DESKTOP_DIR=\"$HOME/a\"\\\nb\n", "~/Desktop"},
        UserDirsCase{"PassedOverLineLeavesTheOneBefore",
                     "XDG_DESKTOP_DIR=\"$HOME/kept\"\nXDG_DESKTOP_DIR=\"$HOME/a\" b\n", "~/kept"}),
    [](const testing::TestParamInfo<UserDirsCase>& info) { return std::string(info.param.Name); });

// The table above reads "~" as the home; here it is the file's own: the
// shell would expand it after the ":", to a home of its choosing.
TEST_F(XdgFolders, ATildeJoinedToTheQuotesPassesTheLineOver)
{
    WriteUserDirs("XDG_DESKTOP_DIR=\"$HOME/a\":~/b\n");
    EXPECT_EQ(ResolveFolderPath(CSIDL_DESKTOP), Home() + "/Desktop");
}

// Values as xdg-user-dirs-update writes them: shell-escaped inside the
// double quotes, the file being meant for a shell to source. The rows are
// ones where xdg-user-dir, which sources the file and echoes the value,
// prints the path unchanged (its echo would turn "\\b" into a backspace,
// and its word splitting would fold two spaces into one).
struct QuotedCase {
    const char* Name;
    const char* Value;    // between XDG_DOCUMENTS_DIR= and the line's end
    const char* Expected; // "~" stands for $HOME
};

void PrintTo(const QuotedCase& c, std::ostream* out) { *out << c.Name; }

class XdgUserDirsQuoting : public XdgFolders, public testing::WithParamInterface<QuotedCase> {};

TEST_P(XdgUserDirsQuoting, ReadsTheValueAsTheShellDoes)
{
    WriteUserDirs(std::string("XDG_DOCUMENTS_DIR=") + GetParam().Value + "\n");
    std::string expected = GetParam().Expected;
    if (expected[0] == '~')
        expected.replace(0, 1, Home());

    EXPECT_EQ(ResolveFolderPath(CSIDL_PERSONAL), expected);
    if (std::system("command -v xdg-user-dir >/dev/null") == 0) {
        const ProgramRun reference = RunCommand("xdg-user-dir DOCUMENTS");
        EXPECT_EQ(reference.Output, expected + "\n") << "xdg-user-dir reads the file otherwise";
    } else {
        std::printf("xdg-user-dir is not installed: the row is held to its table value only\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Values, XdgUserDirsQuoting,
    testing::Values(
        QuotedCase{"Plain", "\"$HOME/Docs\"", "~/Docs"},
        QuotedCase{"Space", "\"$HOME/My Docs\"", "~/My Docs"},
        QuotedCase{"EscapedQuotes", "\"$HOME/My \\\"Docs\\\"\"", "~/My \"Docs\""},
        QuotedCase{"EscapedBackslash", "\"$HOME/a\\\\z\"", "~/a\\z"},
        QuotedCase{"EscapedDollar", "\"$HOME/c\\$d\"", "~/c$d"},
        QuotedCase{"EscapedBackquote", "\"$HOME/e\\`f\"", "~/e`f"},
        QuotedCase{"OtherBackslashStays", "\"$HOME/back\\slash\"", "~/back\\slash"},
        QuotedCase{"EscapedQuoteAtTheEnd", "\"$HOME/end\\\"\"", "~/end\""},
        QuotedCase{"NonAscii", "\"$HOME/Dokumente f\xC3\xBCr dich\"", "~/Dokumente f\xC3\xBCr dich"},
        // What stands beside the quotes, in one word, joins the value.
        QuotedCase{"UnquotedJoined", "\"$HOME/a\"b\"c\"", "~/abc"},
        QuotedCase{"HomeQuotedAlone", "\"$HOME\"/Docs", "~/Docs"},
        QuotedCase{"SingleQuotedJoined", "\"$HOME/a\"'b c'", "~/ab c"},
        QuotedCase{"SingleQuotesKeepEverything", "\"$HOME/a\"'$x\\'", "~/a$x\\"},
        QuotedCase{"EscapeJoined", "\"$HOME/a\"\\'b", "~/a'b"},
        QuotedCase{"HashInsideTheWord", "\"$HOME/a\"#b", "~/a#b"},
        QuotedCase{"CommentAfterTheWord", "\"$HOME/Docs\" # moved", "~/Docs"}),
    [](const testing::TestParamInfo<QuotedCase>& info) { return std::string(info.param.Name); });

// A home at the root gives "/Desktop", not "//Desktop"; nothing is created
// there, the places being only looked up.
struct RootHomeCase {
    const char* Name;
    int Folder;
    const char* UserDirs; // a user-dirs.dirs line, or ""
    const char* Path;
};

void PrintTo(const RootHomeCase& c, std::ostream* out) { *out << c.Name; }

class XdgRootHome : public XdgFolders, public testing::WithParamInterface<RootHomeCase> {};

TEST_P(XdgRootHome, JoinsPathsWithOneSlash)
{
    // user-dirs.dirs is read from the config home, kept in the test's root.
    setenv("XDG_CONFIG_HOME", Root.GetPath().c_str(), 1);
    Root.WriteFile("user-dirs.dirs", GetParam().UserDirs);
    setenv("HOME", "/", 1);
    const FolderPlace place = ::XdgFolderPlace(GetParam().Folder);
    EXPECT_EQ(place.Error, 0);
    EXPECT_EQ(place.Path, GetParam().Path);
}

INSTANTIATE_TEST_SUITE_P(Folders, XdgRootHome,
    testing::Values(
        RootHomeCase{"Desktop", CSIDL_DESKTOP, "", "/Desktop"},
        RootHomeCase{"Documents", CSIDL_PERSONAL, "", "/Documents"},
        RootHomeCase{"Profile", CSIDL_PROFILE, "", "/"},
        RootHomeCase{"UserDirBelowHome", CSIDL_PERSONAL, "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", "/Docs"},
        RootHomeCase{"UserDirHomeWithSlash", CSIDL_PERSONAL, "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", "/"},
        RootHomeCase{"UserDirHome", CSIDL_PERSONAL, "XDG_DOCUMENTS_DIR=\"$HOME\"\n", "/"}),
    [](const testing::TestParamInfo<RootHomeCase>& info) { return std::string(info.param.Name); });

// The peak memory, in KiB, of a child that runs `work` and exits with its
// verdict (false: 1).
template <typename Work>
long PeakMemoryOfChild(Work work, bool& passed)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(work() ? 0 : 1);
    int status = 0;
    rusage usage{};
    passed = child > 0 && wait4(child, &status, 0, &usage) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return usage.ru_maxrss;
}

TEST_F(XdgFolders, AHugeUserDirsFileTakesNoMoreMemoryThanItsLastValues)
{
#ifdef QUILLANE_SANITIZED
    GTEST_SKIP() << "AddressSanitizer holds freed memory back and shadows the rest; the plain build measures this";
#endif
    // 64 MiB of assignments to one name that is used, and then the last.
    std::string file;
    const std::string line = "XDG_MUSIC_DIR=\"$HOME/Tunes\"\n";
    while (file.size() < (64u << 20))
        file += line;
    WriteUserDirs(file + "XDG_MUSIC_DIR=\"$HOME/Last\"\n");
    const std::string expected = Home() + "/Last";
    file.clear();
    file.shrink_to_fit();
    bool idle = false, looked = false;
    const long before = PeakMemoryOfChild([] { return true; }, idle);
    const long after = PeakMemoryOfChild([&] { return XdgFolderPlace(CSIDL_MYMUSIC).Path == expected; }, looked);
    ASSERT_TRUE(idle);
    EXPECT_TRUE(looked) << "the last assignment wasn't the one taken";
    EXPECT_LT(after - before, 8 * 1024) << "KiB more than a child that reads nothing";
}

TEST_F(XdgFolders, UserDirsAreReadFromTheConfigHome)
{
    setenv("XDG_CONFIG_HOME", Root.PathOf("conf").c_str(), 1);
    std::filesystem::create_directories(Root.PathOf("conf"));
    Root.WriteFile("conf/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Tunes\"\n");
    EXPECT_EQ(ResolveFolderPath(CSIDL_MYMUSIC), Home() + "/Tunes");
}

struct FailureCase {
    int Folder;
    const char* Text;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << "folder " << c.Folder; }

class XdgFolderFailure : public XdgFolders, public testing::WithParamInterface<FailureCase> {};

TEST_P(XdgFolderFailure, GivesTheCLibrarysText)
{
    EXPECT_EQ(ResolveFolderPath(GetParam().Folder), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(Numbers, XdgFolderFailure,
    testing::Values(
        FailureCase{CSIDL_INTERNET, "Operation not supported"},   // virtual folders
        FailureCase{CSIDL_PRINTERS, "Operation not supported"},
        FailureCase{CSIDL_BITBUCKET, "Operation not supported"},
        FailureCase{CSIDL_CONNECTIONS, "Operation not supported"},
        FailureCase{0x24, "Operation not supported"},              // the Windows folder
        FailureCase{0x0c, "Invalid argument"},                     // numbers Windows leaves out
        FailureCase{0x32, "Invalid argument"},
        FailureCase{0x3c, "Invalid argument"},
        FailureCase{0x80, "Invalid argument"},
        FailureCase{999, "Invalid argument"},
        FailureCase{-1, "Invalid argument"}));

TEST_F(XdgFolders, AFolderThatCantBeCreatedGivesTheReason)
{
    Root.WriteFile(Home() + "/.local", "a file where a folder should be");
    EXPECT_EQ(ResolveFolderPath(CSIDL_FONTS), "Not a directory");
}

TEST_F(XdgFolders, TwoFailuresInARowEachGiveTheirOwnText)
{
    Root.WriteFile(Home() + "/.local", "a file where a folder should be");
    EXPECT_EQ(ResolveFolderPath(999), "Invalid argument");
    EXPECT_EQ(ResolveFolderPath(CSIDL_FONTS), "Not a directory");
    EXPECT_EQ(ResolveFolderPath(CSIDL_INTERNET), "Operation not supported");
}

TEST_F(XdgFolders, APathLongerThanMaxPathFailsAndCreatesNothing)
{
    const std::string longHome = Root.PathOf(std::string(MAX_PATH - Root.GetPath().size() - 9, 'h'));
    setenv("HOME", longHome.c_str(), 1);
    // HOME itself still fits with its NUL; HOME/Desktop doesn't.
    ASSERT_LT(longHome.size(), MAX_PATH);
    ASSERT_GE(longHome.size() + 8, MAX_PATH);
    EXPECT_EQ(ResolveFolderPath(CSIDL_DESKTOP), "File name too long");
    EXPECT_FALSE(PathExists(longHome));
}

TEST_F(XdgFolders, WithoutAnAbsoluteHomeThePasswordDatabaseSaysWhereHomeIs)
{
    const passwd* const entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    // Only the home itself is asked for, and never made: root's is the
    // test's own here, another user's may not exist (/nonexistent).
    const std::string home = entry->pw_dir;
    const std::string expected = IsDirectoryPath(home) ? home : "No such file or directory";
    unsetenv("HOME");
    EXPECT_EQ(ResolveFolderPath(CSIDL_PROFILE), expected);
    setenv("HOME", "", 1);
    EXPECT_EQ(ResolveFolderPath(CSIDL_PROFILE), expected);
    // A relative home would depend on where the program starts.
    setenv("HOME", "relative/home", 1);
    EXPECT_EQ(ResolveFolderPath(CSIDL_PROFILE), expected);
    EXPECT_FALSE(PathExists("relative"));
}

TEST_F(XdgFolders, MachineWideDataIsUsrShare)
{
    EXPECT_EQ(ResolveFolderPath(CSIDL_COMMON_APPDATA), "/usr/share");
}

} // namespace
