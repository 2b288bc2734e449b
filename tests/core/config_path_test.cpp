// The configuration path built from the executable's path.
#include <gtest/gtest.h>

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

} // namespace
