// Folder numbers resolved to paths, created where missing, or to error texts.
#include <gtest/gtest.h>

#include <string>

#include "folders/folder_path.h"
#include "folders/system_error.h"
#include "support/temp_dir.h"
#include "support/test_home.h"
#include "win32_api.h"

namespace {

// The text the system gives for the thread's current last error.
std::string CurrentErrorText()
{
    SystemError error;
    return error.Message();
}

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
    // alone on this failure still gives a text.
    SetLastError(2);
    const std::string text = ResolveFolderPath(GetParam());
    EXPECT_EQ(text, CurrentErrorText());
    EXPECT_FALSE(text.empty());
    EXPECT_FALSE(Home.NamesFolder(text)) << text;
}

// 999 is 0x3E7, whose low byte 0xE7 names no folder; -1 stays -1 with the
// create flag ORed in, and its low byte 0xFF names none either.
INSTANTIATE_TEST_SUITE_P(UnknownNumbers, FolderPathFailure, testing::Values(999, -1, 0xE7, 0x3C));

TEST_F(FolderPath, TwoFailuresInARowEachGiveTheirOwnText)
{
    const DWORD kFileNotFound = 2;
    const DWORD kAccessDenied = 5; // ERROR_ACCESS_DENIED, and EIO on Linux
    SetLastError(kFileNotFound);
    const std::string first = ResolveFolderPath(999);
    const std::string firstExpected = CurrentErrorText();
    SetLastError(kAccessDenied);
    const std::string second = ResolveFolderPath(-1);
    const std::string secondExpected = CurrentErrorText();

    EXPECT_EQ(first, firstExpected);
    EXPECT_EQ(second, secondExpected);
#ifdef _WIN32
    // Windows leaves the last error as it was for a number it doesn't know,
    // so each text is that of the code set before it. The Linux layer sets
    // its own code; its test of two different failures is with the XDG ones.
    EXPECT_NE(first, second);
#endif
}

} // namespace
