// The configuration file is looked for beside the running executable, so
// these tests copy a small program that prints the list into a folder of
// their own, with or without a Quillane.ini, and run it there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/probe_run.h"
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
                            "Profile=40\n"); // still listed after a failure
    const std::string desktop = Home.ExpectedPath(CSIDL_DESKTOP);
    const std::string fonts = Home.ExpectedPath(CSIDL_FONTS);
    ASSERT_EQ(run.Lines.size(), 8u);
    EXPECT_EQ(run.Lines[0], "\t" + fonts);
    EXPECT_EQ(run.Lines[1], "\t" + desktop);
    EXPECT_EQ(run.Lines[2], "Fonts\t" + fonts);
    EXPECT_EQ(run.Lines[3], "Fonts\t" + fonts);
    EXPECT_EQ(run.Lines[4], "Mixed\t" + fonts);
    EXPECT_EQ(run.Lines[5], "Word\t" + desktop);
    EXPECT_EQ(run.Lines[6].substr(0, 8), "Invalid\t");
    EXPECT_FALSE(Home.NamesFolder(run.Lines[6].substr(8))) << run.Lines[6];
    EXPECT_EQ(run.Lines[7], "Profile\t" + Home.ExpectedPath(CSIDL_PROFILE));
}

} // namespace
