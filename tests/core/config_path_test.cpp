// The configuration path built from the executable's path.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "config/config_file.h"
#include "win32_api.h"

namespace {

// Written with "|" for the platform's separator: "\" on Windows, "/" on Linux.
std::string WithSeparator(std::string text)
{
    for (char& c : text) {
        if (c == '|')
            c = kDirectorySeparator;
    }
    return text;
}

// Both columns are written with "|" and pass through WithSeparator, so that one table serves both
// platforms.
struct PathCase {
    const char* Executable;
    const char* Config;
};

// Prints the path in quotes, so that the empty one still shows in a failure.
void PrintTo(const PathCase& c, std::ostream* out) { *out << testing::PrintToString(c.Executable); }

class ConfigPath : public testing::TestWithParam<PathCase> {};

TEST_P(ConfigPath, IsTheExecutablesDirectoryWithQuillaneIni)
{
    EXPECT_EQ(ConfigFileBesideExecutable(WithSeparator(GetParam().Executable)), WithSeparator(GetParam().Config));
}

// The text after the last separator gives way to the file name, whatever dots a directory holds.
// Without a separator the whole text counts as the directory: "Quillane.exe" gives
// "Quillane.exe|Quillane.ini", and an empty path gives "|Quillane.ini".
INSTANTIATE_TEST_SUITE_P(Executables, ConfigPath,
    testing::Values(
        PathCase{"C:|Tools|Quillane.exe", "C:|Tools|Quillane.ini"},
        PathCase{"|opt|quillane|bin|quillane", "|opt|quillane|bin|Quillane.ini"},
        PathCase{"|quillane", "|Quillane.ini"},
        PathCase{"dir.v2|tool", "dir.v2|Quillane.ini"},
        PathCase{"Quillane.exe", "Quillane.exe|Quillane.ini"},
        PathCase{"", "|Quillane.ini"}));

// GetModuleFileNameA, where the configuration's path starts, given buffers
// around the length of the executable's own path: one that holds the path
// and its NUL, one of exactly the path's length, one shorter. A path that
// doesn't fit fills the buffer and the return is the size itself; the last
// byte is a NUL on Windows since Vista (and in the Linux layer), the path's
// next character on Windows XP and under Wine, which LocateConfigFile
// therefore never relies on. Nothing past the size is written.
struct BufferCase {
    const char* Name;
    int Room; // the buffer's size less the path's length
};

void PrintTo(const BufferCase& c, std::ostream* out) { *out << c.Name; }

class ModuleFileName : public testing::TestWithParam<BufferCase> {};

TEST_P(ModuleFileName, FillsABufferAroundThePathsLengthAsWindowsDoes)
{
    char whole[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameA(nullptr, whole, MAX_PATH);
    ASSERT_GT(length, 1u);
    ASSERT_LT(length, static_cast<DWORD>(MAX_PATH));
    ASSERT_EQ(std::strlen(whole), length);

    const DWORD size = length + static_cast<DWORD>(GetParam().Room);
    const char kUntouched = '#';
    const DWORD kGuard = 16;
    std::string buffer(size + kGuard, kUntouched);
    SetLastError(0);
    const DWORD returned = GetModuleFileNameA(nullptr, &buffer[0], size);
    const bool fits = size > length;
    if (fits) {
        EXPECT_EQ(returned, length);
        EXPECT_EQ(buffer.substr(0, length + 1), std::string(whole, length + 1));
    } else {
        EXPECT_EQ(returned, size);
        EXPECT_EQ(buffer.substr(0, size - 1), std::string(whole, size - 1));
        EXPECT_TRUE(buffer[size - 1] == '\0' || buffer[size - 1] == whole[size - 1])
            << "the last byte is " << static_cast<int>(buffer[size - 1]);
        EXPECT_NE(GetLastError(), 0u) << "a cut path sets the last error";
    }
    EXPECT_EQ(buffer.substr(size), std::string(kGuard, kUntouched)) << "written past the size given";
}

INSTANTIATE_TEST_SUITE_P(Sizes, ModuleFileName,
    testing::Values(BufferCase{"RoomForTheNul", 1}, BufferCase{"ExactlyThePathsLength", 0},
                    BufferCase{"OneShort", -1}),
    [](const testing::TestParamInfo<BufferCase>& info) { return std::string(info.param.Name); });

} // namespace
