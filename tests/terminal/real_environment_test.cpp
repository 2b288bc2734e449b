// quillane where real users run it: as root, with a reader that goes away,
// on files far larger than memory allows.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/private_system_dirs.h"
#include "support/roots_home.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

// A folder with quillane, a Quillane.ini and a home of its own.
class RealEnvironment : public testing::Test {
protected:
    void Install(const std::string& ini)
    {
        Folder.CopyIn(QUILLANE_PROGRAM, "quillane");
        Folder.WriteFile("Quillane.ini", ini);
        std::filesystem::create_directory(Home());
    }

    std::string Home() const { return Folder.PathOf("home"); }

    // A shell line that runs quillane from its folder with the test's home.
    std::string Quillane() const
    {
        return "cd " + ShellQuoted(Folder.GetPath()) + " && env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME HOME="
               + ShellQuoted(Home()) + " ./quillane";
    }

    TempDir Folder;
    // Where the test runs as root, root's home is the test's.
    RootsHome RootHome{Folder.PathOf("home")};
};

// The machine's folders belong to the packages that put files there, and
// are made by no one, root included; the user's own are made 0700 whatever
// the umask. In a private mount namespace where /usr/share and /etc/xdg start
// empty, so that a fault reaches nothing of the machine's.
struct ModeCase {
    const char* Name;
    const char* Umask;
};

void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.Name; }

class MachineWideFolders : public RealEnvironment, public testing::WithParamInterface<ModeCase> {};

TEST_P(MachineWideFolders, AreMadeByNoOneAndTheUsersOwnForTheUserAlone)
{
    // In a user namespace an ordinary user is a root that owns nothing of
    // the machine's, for whom nothing at all is made.
    if (geteuid() != 0)
        GTEST_SKIP() << "only root could make the machine-wide folders: run the tests as root to hold that it doesn't";
    Install("[Quillane]\nCommonTemplates=45\nCommonPrograms=23\nCommonStartup=24\nCommonAppData=35\nFonts=20\n");
    const std::string command = InPrivateSystemDirs(Folder,
        std::string("umask ") + GetParam().Umask + " && " + Quillane()
            + " && ls -d /usr/share/templates /usr/share/applications /etc/xdg/autostart 2>/dev/null; stat -c %a "
            + ShellQuoted(Home() + "/.local/share/fonts"),
        SystemDirsOptions{true, true, Home()});
    const ProgramRun run = RunCommand(command);
    if (run.ExitCode == kNoPrivateNamespace)
        GTEST_SKIP() << "no private mount namespace here, not even a user namespace, in which /usr/share and /etc "
                        "can be the test's";
    EXPECT_EQ(run.Output, "CommonTemplates\tPermission denied\nCommonPrograms\tPermission denied\n"
                          "CommonStartup\tPermission denied\nCommonAppData\t/usr/share\nFonts\t"
                              + Home() + "/.local/share/fonts\n700\n");
    EXPECT_EQ(run.ExitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Umasks, MachineWideFolders,
    testing::Values(ModeCase{"Usual", "022"}, ModeCase{"GroupOnly", "027"}, ModeCase{"Private", "077"},
                    ModeCase{"None", "000"}),
    [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.Name); });

// Enough lines to fill any pipe several times over: each is a key and the
// home, which exists, so nothing is created.
std::string ManyEntries()
{
    std::string ini = "[Quillane]\n";
    for (int i = 0; i < 20000; ++i)
        ini += "Profile" + std::to_string(i) + "=40\n";
    return ini;
}

// Exit status of quillane writing into a pipe whose reader closed before it
// started, with SIGPIPE at its default, as a shell leaves it.
int ExitStatusIntoAClosedPipe(const std::string& folder, const std::string& home)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    close(fds[0]);
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGPIPE, SIG_DFL);
        dup2(fds[1], STDOUT_FILENO);
        if (chdir(folder.c_str()) != 0 || setenv("HOME", home.c_str(), 1) != 0)
            _exit(100);
        execl("./quillane", "quillane", static_cast<char*>(nullptr));
        _exit(101);
    }
    close(fds[1]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(RealEnvironment, AReaderGoneBeforeTheFirstLineStillMeansExitCodeZero)
{
    Install(ManyEntries());
    EXPECT_EQ(ExitStatusIntoAClosedPipe(Folder.GetPath(), Home()), 0) << "141 is death by SIGPIPE";
}

struct ReaderCase {
    const char* Name;
    const char* Reader; // what reads quillane's output, and stops early
};

void PrintTo(const ReaderCase& c, std::ostream* out) { *out << c.Name; }

class ReaderThatGoesAway : public RealEnvironment, public testing::WithParamInterface<ReaderCase> {};

TEST_P(ReaderThatGoesAway, LeavesTheExitCodeZero)
{
    Install(ManyEntries());
    // pipefail: the pipeline's status is quillane's, which would be 141.
    const ProgramRun run = RunCommand("env --default-signal=PIPE bash -c " + ShellQuoted("set -o pipefail; " + Quillane()
                                      + " | " + GetParam().Reader + " > /dev/null; echo $?"));
    EXPECT_EQ(run.Output, "0\n");
}

INSTANTIATE_TEST_SUITE_P(Readers, ReaderThatGoesAway,
    testing::Values(ReaderCase{"HeadTakesOneLine", "head -n 1"}, ReaderCase{"TrueReadsNothing", "true"}),
    [](const testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.Name); });

// Files far larger than the memory the program may use, made sparse so that
// they cost no disk: the file is read with memory bounded by the result.
struct HugeFileCase {
    const char* Name;
    const char* IniBefore;     // the bytes before 1.5 GB of NULs, or the whole file
    const char* IniAfter;      // and after them; null for a small file
    const char* UserDirsAfter; // a user-dirs.dirs of 1.5 GB, this at its end; or null
    const char* Expected;      // "~" stands for the home
};

void PrintTo(const HugeFileCase& c, std::ostream* out) { *out << c.Name; }

class HugeFiles : public RealEnvironment, public testing::WithParamInterface<HugeFileCase> {};

void WriteSparse(const std::string& path, const std::string& before, const std::string& after)
{
    const std::uintmax_t kSize = 1500ull << 20;
    TempDir::WriteFileAt(path, before);
    std::filesystem::resize_file(path, kSize);
    std::ofstream(path, std::ios::binary | std::ios::app) << after;
}

TEST_P(HugeFiles, AreReadWithinAGigabyteOfAddressSpace)
{
#ifdef QUILLANE_SANITIZED
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows; the plain build runs this";
#endif
    const HugeFileCase& c = GetParam();
    Install(c.IniBefore);
    if (c.IniAfter != nullptr)
        WriteSparse(Folder.PathOf("Quillane.ini"), c.IniBefore, c.IniAfter);
    if (c.UserDirsAfter != nullptr) {
        std::filesystem::create_directory(Home() + "/.config");
        WriteSparse(Home() + "/.config/user-dirs.dirs", "", c.UserDirsAfter);
    }
    const ProgramRun run = RunCommand("ulimit -v 1000000 && " + Quillane());
    std::string expected = c.Expected;
    for (std::string::size_type at; (at = expected.find('~')) != std::string::npos;)
        expected.replace(at, 1, Home());
    EXPECT_EQ(run.Output, expected);
    EXPECT_EQ(run.ExitCode, 0) << "134 is std::bad_alloc";
}

INSTANTIATE_TEST_SUITE_P(Files, HugeFiles,
    testing::Values(
        HugeFileCase{"SectionAtTheStart", "[Quillane]\nFonts=20\n", "", nullptr, "Fonts\t~/.local/share/fonts\n"},
        HugeFileCase{"SectionAtTheEnd", "", "\n[Quillane]\nFonts=20\n", nullptr, "Fonts\t~/.local/share/fonts\n"},
        HugeFileCase{"UserDirsAssignmentAtTheEnd", "[Quillane]\nDesktop=0\n", nullptr, "\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\n",
                     "Desktop\t~/Desk\n"}),
    [](const testing::TestParamInfo<HugeFileCase>& info) { return std::string(info.param.Name); });

} // namespace
