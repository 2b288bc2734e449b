// quillane's and quillane-gtk's command line, as a user meets it: --help and
// --version answer and exit 0, any other argument is ignored; and what a
// failed write of the plain lines says.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/test_home.h"

namespace {

std::vector<std::string> Programs()
{
    std::vector<std::string> programs = {QUILLANE_PROGRAM};
#ifdef QUILLANE_GTK_PROGRAM
    programs.push_back(QUILLANE_GTK_PROGRAM);
#endif
    return programs;
}

std::string NameOf(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

class CommandLine : public testing::Test {
protected:
    // The program copied beside a small list, run with `arguments` and
    // without a display; standard error goes to a file of the test's.
    ProgramRun Run(const std::string& program, const std::string& arguments, const std::string& redirect = "")
    {
        const std::string copy = Folder.CopyIn(program, NameOf(program));
        Folder.WriteFile("Quillane.ini", "[Quillane]\nNothing=999\n");
        return RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY " + ShellQuoted(copy) + " " + arguments + " 2>"
                          + ShellQuoted(Folder.PathOf("stderr")) + " " + redirect);
    }
    std::string Errors() const { return ReadWholeFile(Folder.PathOf("stderr")); }

    TestHome Scope;
    TempDir Folder;
};

TEST_F(CommandLine, HelpSaysWhatTheProgramDoesAndWhereTheListIsRead)
{
    for (const std::string& program : Programs()) {
        for (const char* arguments : {"--help", "--help --version", "ignored --help"}) {
            const ProgramRun run = Run(program, arguments);
            EXPECT_EQ(run.ExitCode, 0) << program;
            EXPECT_EQ(run.Output.rfind("Usage: " + NameOf(program) + " [OPTION]\n", 0), 0u) << run.Output;
            EXPECT_NE(run.Output.find("The list is read from " + Folder.PathOf("Quillane.ini") + ".\n"),
                      std::string::npos) << run.Output;
            EXPECT_NE(run.Output.find("--version  output version information and exit"), std::string::npos);
            EXPECT_EQ(run.Output.find("Nothing"), std::string::npos) << "the list was shown as well";
            EXPECT_EQ(Errors(), "");
        }
    }
}

TEST_F(CommandLine, VersionGivesNameVersionAndLicence)
{
    for (const std::string& program : Programs()) {
        const ProgramRun run = Run(program, "--version");
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(run.Output.rfind(NameOf(program) + " (Quillane) " QUILLANE_VERSION_TEXT "\n", 0), 0u) << run.Output;
        EXPECT_NE(run.Output.find("License: "), std::string::npos) << run.Output;
    }
}

// Debian's record of the version, the changelog's newest entry, is the
// program's with a Debian revision after it: "quillane (1.05-1) unstable".
TEST(Version, DebiansChangelogGivesTheProgramsVersion)
{
    std::ifstream changelog(QUILLANE_DEBIAN_CHANGELOG);
    std::string entry;
    ASSERT_TRUE(std::getline(changelog, entry)) << QUILLANE_DEBIAN_CHANGELOG;
    const std::string start = "quillane (";
    const std::size_t end = entry.find(')');
    ASSERT_TRUE(entry.rfind(start, 0) == 0 && end != std::string::npos) << entry;
    const std::string debianVersion = entry.substr(start.size(), end - start.size());
    const std::size_t revision = debianVersion.rfind('-');
    ASSERT_NE(revision, std::string::npos) << entry;
    EXPECT_EQ(debianVersion.substr(0, revision), QUILLANE_VERSION_TEXT) << entry;
}

TEST_F(CommandLine, AnyOtherArgumentIsIgnored)
{
    for (const std::string& program : Programs()) {
        for (const char* arguments : {"-h", "--helpful", "list -- --help", "-v --verbose"}) {
            const ProgramRun run = Run(program, arguments);
            EXPECT_EQ(run.Output, "Nothing\tInvalid argument\n") << NameOf(program) << " " << arguments;
            EXPECT_EQ(run.ExitCode, 0);
        }
    }
}

// The exit status is 0 whatever happens, so a write that failed says so on
// standard error; a reader that went away is no failure.
TEST_F(CommandLine, AFailedWriteSaysSoOnceAndStillExitsWithZero)
{
    for (const std::string& program : Programs()) {
        const ProgramRun full = Run(program, "", ">/dev/full");
        EXPECT_EQ(full.ExitCode, 0);
        EXPECT_EQ(Errors(), NameOf(program) + ": standard output: No space left on device\n");

        const ProgramRun gone = Run(program, "", "| true");
        EXPECT_EQ(gone.ExitCode, 0);
        EXPECT_EQ(Errors(), "") << "a reader that went away is reported";
    }
}

} // namespace
