// Folder numbers resolved to paths, created where missing, or to error texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "folders/folder_path.h"
#include "support/system_texts.h"
#include "support/temp_dir.h"
#include "support/test_home.h"
#include "win32_api.h"

namespace {

class FolderPath : public testing::Test {
protected:
    TestHome Home;
};

TEST_F(FolderPath, DesktopIsTheShellsDesktopPath)
{
    const std::string path = ResolveFolderPath(CSIDL_DESKTOP);
    EXPECT_EQ(path, Home.ExpectedPath(CSIDL_DESKTOP));
    EXPECT_TRUE(Home.NamesFolder(path)) << path;
}

TEST_F(FolderPath, MissingFolderIsCreatedAndItsPathReturned)
{
    const int folder = Home.MissingFolder();
    const std::string expected = Home.ExpectedPath(folder);
    // ExpectedPath may create it on Windows, so ask for the folder anew.
    const int missing = Home.MissingFolder();
    ASSERT_EQ(missing, folder);
    ASSERT_FALSE(PathExists(expected)) << expected;

    EXPECT_EQ(ResolveFolderPath(folder), expected);
    EXPECT_TRUE(IsDirectoryPath(expected));
}

class FolderPathFailure : public FolderPath, public testing::WithParamInterface<int> {};

TEST_P(FolderPathFailure, GivesTheSystemTextForTheLastErrorInsteadOfAPath)
{
    // A code with a message, so that a platform which leaves the last error
    // alone on this failure still gives a text: Windows gives that one's,
    // the Linux layer its own for a number Windows doesn't define.
    SetLastError(kFileNotFound);
    const std::string text = ResolveFolderPath(GetParam());
    EXPECT_EQ(text, FolderFailureSetsItsOwnCode() ? InvalidNumberText() : KnownSystemText(kFileNotFound));
    EXPECT_FALSE(text.empty());
    EXPECT_FALSE(Home.NamesFolder(text)) << text;
}

// 999 is 0x3E7, whose low byte 0xE7 names no folder; -1 stays -1 with the
// create flag ORed in, and its low byte 0xFF names none either.
INSTANTIATE_TEST_SUITE_P(UnknownNumbers, FolderPathFailure, testing::Values(999, -1, 0xE7, 0x3C));

// Two failures in a row, each with a code of its own, each give the text of
// their own code. The platforms rightly differ in where the codes come from:
// Windows leaves the last error as it was for a number it doesn't know, so
// each failure has the code set before it; the Linux layer sets its own.
struct FailurePair {
    DWORD CodeBefore;
    int Folder;
    std::string Expected;
};

std::vector<FailurePair> TwoFailures()
{
    if (!FolderFailureSetsItsOwnCode())
        return {{kFileNotFound, 999, KnownSystemText(kFileNotFound)}, {kAccessDenied, -1, KnownSystemText(kAccessDenied)}};
    return {{kFileNotFound, 999, InvalidNumberText()}, {kFileNotFound, CSIDL_INTERNET, NoPlaceText()}};
}

TEST_F(FolderPath, TwoFailuresInARowEachGiveTheirOwnText)
{
    const std::vector<FailurePair> failures = TwoFailures();
    ASSERT_NE(failures[0].Expected, failures[1].Expected) << "two codes with the same text prove nothing";
    for (const FailurePair& failure : failures) {
        SetLastError(failure.CodeBefore);
        EXPECT_EQ(ResolveFolderPath(failure.Folder), failure.Expected) << "folder " << failure.Folder;
    }
}

} // namespace
