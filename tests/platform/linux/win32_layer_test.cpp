// The Linux layer's own promises, beyond what the shared tests hold it to.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <thread>

#include "support/temp_dir.h"
#include "system_locale.h"
#include "win32_api.h"

namespace {

// Holds the Linux versions of a few Win32 calls to exact results: message text, language ids, the
// last error, the program's own path and file lookup. Error codes here are errno values, so EACCES
// goes in where a Windows code would, and EINVAL, ENAMETOOLONG or ENOENT comes back from
// GetLastError. The last error is state the calls share within a thread, so a test reads it
// straight after the call it asks about.
TEST(FormatMessage, GivesTheCLibrarysTextForAKnownCode)
{
    char buffer[256] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, EACCES,
                                        GetSystemDefaultLangID(), buffer, sizeof buffer, nullptr);
    EXPECT_STREQ(buffer, "Permission denied");
    EXPECT_EQ(length, std::strlen("Permission denied"));
}

TEST(FormatMessage, WritesNothingForACodeWithoutAText)
{
    for (const DWORD code : {DWORD{4000}, DWORD{0x20000001}, DWORD{0xFFFFFFFF}}) {
        // Filled beforehand, so that a call which returns 0 but still writes or clears the buffer
        // fails the test.
        char buffer[16] = "untouched";
        EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code, 0, buffer, sizeof buffer, nullptr), 0u);
        EXPECT_STREQ(buffer, "untouched") << code;
    }
}

TEST(FormatMessage, RefusesWhatWindowsRefuses)
{
    // Windows fails any size from 32768 characters on, and a buffer too small.
    static char big[65536];
    EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, EACCES, 0, big, 32768, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(EINVAL));
    // One less than the refused size, which pins the limit from both sides.
    EXPECT_GT(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, EACCES, 0, big, 32767, nullptr), 0u);
    // The text needs 18 bytes with its NUL; with 4, nothing may be written, not even a cut text.
    char small[4] = "abc";
    EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, EACCES, 0, small, sizeof small, nullptr), 0u);
    EXPECT_STREQ(small, "abc");
}

TEST(SystemLocale, NamesMapToWindowsLanguageIds)
{
    struct Case {
        const char* Locale;
        unsigned short LangId;
    };
    // The low ten bits are the language, the rest the regional variant: 0x0407 and 0x0C07 share
    // 0x07, with variants 1 and 3. An unknown or empty name gives 0.
    for (const Case c : {Case{"de_DE.UTF-8", 0x0407}, Case{"de_AT.UTF-8", 0x0C07}, Case{"de_DE.ISO-8859-1", 0x0407},
                         Case{"de_DE@euro", 0x0407}, Case{"de", 0x0407}, Case{"en_US.UTF-8", 0x0409},
                         Case{"en_GB.UTF-8", 0x0809}, Case{"fr_CA", 0x0C0C}, Case{"ja_JP.UTF-8", 0x0411},
                         Case{"zh_TW.UTF-8", 0x0404}, Case{"C", 0x0409}, Case{"C.UTF-8", 0x0409},
                         Case{"POSIX", 0x0409}, Case{"xx_YY.UTF-8", 0}, Case{"", 0}})
        EXPECT_EQ(LangIdOfLocale(c.Locale), c.LangId) << c.Locale;
}

TEST(LastError, BelongsToTheCallingThread)
{
    SetLastError(EACCES);
    // Starts at 1, so the 0 expected below can only come from the new thread's own GetLastError.
    DWORD seenByOther = 1;
    std::thread other([&] {
        seenByOther = GetLastError();
        SetLastError(ENOENT);
    });
    other.join();
    EXPECT_EQ(seenByOther, 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(EACCES));
}

TEST(ModuleFileName, IsTheRunningExecutable)
{
    char expected[PATH_MAX] = {};
    // readlink adds no NUL; the zeroed buffer and the byte held back supply it.
    ASSERT_GT(readlink("/proc/self/exe", expected, sizeof expected - 1), 0);
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    EXPECT_STREQ(path, expected);
    EXPECT_EQ(length, std::strlen(expected));
}

// As Windows does since Vista, not as Wine does: terminated, in a buffer of
// any size too small, exactly the path's length included.
TEST(ModuleFileName, ATooSmallBufferGetsTheCutPathTerminated)
{
    char whole[PATH_MAX] = {};
    const ssize_t length = readlink("/proc/self/exe", whole, sizeof whole - 1);
    ASSERT_GT(length, 5);
    for (const DWORD size : {DWORD{5}, static_cast<DWORD>(length)}) {
        // The extra '#' lies just past the size passed on, and shows a write beyond it. With size
        // 5 the result is four characters, NUL, '#'.
        std::string path(size + 1, '#');
        SetLastError(0);
        EXPECT_EQ(GetModuleFileNameA(nullptr, &path[0], size), size);
        EXPECT_EQ(path, std::string(whole, size - 1) + '\0' + '#') << "a buffer of " << size;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ENAMETOOLONG));
    }
}

TEST(FindFirstFile, FindsEntriesEvenADanglingLinkAndNothingElse)
{
    TempDir dir;
    const std::string file = dir.WriteFile("Quillane.ini", "");
    const std::string link = dir.PathOf("dangling.ini");
    // The target is never made, so a lookup that followed the link would fail.
    ASSERT_EQ(symlink(dir.PathOf("gone").c_str(), link.c_str()), 0);

    for (const std::string& path : {file, link, dir.GetPath()}) {
        WIN32_FIND_DATAA found;
        const HANDLE handle = FindFirstFileA(path.c_str(), &found);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE) << path;
        EXPECT_TRUE(FindClose(handle));
    }
    WIN32_FIND_DATAA found;
    EXPECT_EQ(FindFirstFileA(dir.PathOf("none.ini").c_str(), &found), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ENOENT));
}

} // namespace
