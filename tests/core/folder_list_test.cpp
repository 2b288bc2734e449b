// The configuration file is looked for beside the running executable, so
// these tests copy a small program that prints the list into a folder of
// their own, with or without a Quillane.ini, and run it there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/probe_run.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/test_home.h"
#include "win32_api.h"

namespace {

class FolderList : public testing::Test {
protected:
    // Runs the probe from the test's folder, beside `ini` unless it is null.
    ListRun Run(const char* ini)
    {
        if (ini != nullptr)
            Dir.WriteFile("Quillane.ini", ini);
        return RunListProbe(Dir);
    }

    std::string ConfigPath() const { return Dir.PathOf("Quillane.ini"); }

    TestHome Home;
    TempDir Dir;
};

TEST_F(FolderList, FindsTheConfigurationBesideTheProgram)
{
    const ListRun run = Run("[Quillane]\r\nFonts=20\r\n");
    EXPECT_EQ(run.Config, "found\t" + ConfigPath());
    EXPECT_EQ(run.ExitCode, 0);
}

TEST_F(FolderList, WithoutAConfigurationTheListIsEmpty)
{
    const ListRun run = Run(nullptr);
    EXPECT_EQ(run.Config, "missing\t" + ConfigPath());
    EXPECT_TRUE(run.Lines.empty());
    EXPECT_EQ(run.ExitCode, 0);
}

TEST_F(FolderList, AnExecutablePathThatDoesntFitThePathBufferFindsNoConfiguration)
{
    // The probe's path passes 260 characters inside the name of its own
    // folder: cut there, the path would name the parent folder's file.
    const std::string parent = Dir.PathOf(std::string(std::max<std::size_t>(230 - Dir.GetPath().size(), 1), 'p'));
    const std::string own = (std::filesystem::path(parent) / std::string(60, 'd')).string();
    std::filesystem::create_directories(own);
    ASSERT_LT(parent.size(), std::size_t{MAX_PATH - 1});
    ASSERT_GT(own.size(), std::size_t{MAX_PATH});
    TempDir::WriteFileAt((std::filesystem::path(parent) / "Quillane.ini").string(), "[Quillane]\r\nWrong=40\r\n");
    TempDir::WriteFileAt((std::filesystem::path(own) / "Quillane.ini").string(), "[Quillane]\r\nRight=40\r\n");

    const ListRun run = RunListProbe(own);
    if (!run.Started && IsRunningUnderWine())
        GTEST_SKIP() << "Wine's CreateProcess can't start a program beyond MAX_PATH (" << run.Config
                     << "); WindowsProbe.AnExecutablePathThatDoesntFitThePathBufferFindsNoConfiguration in "
                        "linux_layer_tests starts it with wine from its Unix path instead";
    EXPECT_EQ(run.ExitCode, 0) << run.Config;
    EXPECT_EQ(run.Config, "missing\t") << "an executable path that didn't fit counts as a failed call";
    EXPECT_TRUE(run.Lines.empty()) << testing::PrintToString(run.Lines);
}

TEST_F(FolderList, OneLinePerEntryInFileOrderWithKeyTabPath)
{
    const ListRun run = Run("[Quillane]\r\nDesktop=0\r\nFonts=20\r\n");
    const std::vector<std::string> expected = {
        "Desktop\t" + Home.ExpectedPath(CSIDL_DESKTOP),
        "Fonts\t" + Home.ExpectedPath(CSIDL_FONTS),
    };
    EXPECT_EQ(run.Lines, expected);
}

TEST_F(FolderList, EveryEntryGetsALineWhateverItHolds)
{
    const ListRun run = Run("[Quillane]\n"
                            "=20\n"          // an empty key: the line starts with the TAB
                            "no equals\n"    // no key, no value: folder 0
                            "Fonts=20\n"
                            "Fonts=20\n"     // the same entry twice: two lines
                            "Mixed=20abc\n"  // atoi stops at the first non-digit
                            "Word=Desktop\n" // not a number: folder 0
                            "Invalid=-1\n"   // no folder: the error text
                            "Profile=40\n"   // still listed after a failure
                            "Past=4294967296\n"); // past int's range: INT_MAX, no folder
    const std::string desktop = Home.ExpectedPath(CSIDL_DESKTOP);
    const std::string fonts = Home.ExpectedPath(CSIDL_FONTS);
    ASSERT_EQ(run.Lines.size(), 9u);
    EXPECT_EQ(run.Lines[0], "\t" + fonts);
    EXPECT_EQ(run.Lines[1], "\t" + desktop);
    EXPECT_EQ(run.Lines[2], "Fonts\t" + fonts);
    EXPECT_EQ(run.Lines[3], "Fonts\t" + fonts);
    EXPECT_EQ(run.Lines[4], "Mixed\t" + fonts);
    EXPECT_EQ(run.Lines[5], "Word\t" + desktop);
    EXPECT_EQ(run.Lines[6].substr(0, 8), "Invalid\t");
    EXPECT_FALSE(Home.NamesFolder(run.Lines[6].substr(8))) << run.Lines[6];
    EXPECT_EQ(run.Lines[7], "Profile\t" + Home.ExpectedPath(CSIDL_PROFILE));
    EXPECT_EQ(run.Lines[8].substr(0, 5), "Past\t");
    EXPECT_FALSE(Home.NamesFolder(run.Lines[8].substr(5))) << run.Lines[8];
}

} // namespace
