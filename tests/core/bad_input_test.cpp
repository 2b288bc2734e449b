// Configuration files that no one would write on purpose, through the real
// listing code in a program of its own: none may crash it, stop the list
// early or make it lose a line. Each row says what the list must show.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/probe_run.h"
#include "support/temp_dir.h"
#include "support/test_text.h"
#include "support/test_home.h"
#include "win32_api.h"

namespace {

using namespace std::string_literals;

std::vector<std::string> Times(int count, const std::string& line)
{
    return std::vector<std::string>(static_cast<std::size_t>(count), line);
}

struct BadInput {
    const char* Name;
    std::string File;
    std::function<std::vector<std::string>(const TestHome&)> Lines;
};

void PrintTo(const BadInput& c, std::ostream* out) { *out << c.Name; }

std::string Fonts(const TestHome& home) { return home.ExpectedPath(CSIDL_FONTS); }
std::string Desktop(const TestHome& home) { return home.ExpectedPath(CSIDL_DESKTOP); }
std::string Profile(const TestHome& home) { return home.ExpectedPath(CSIDL_PROFILE); }

const BadInput kBadInputs[] = {
    // No [Quillane] header among 64 KB of noise: nothing to list.
    {"BinaryGarbage", Garbage(65536, 12345), [](const TestHome&) { return std::vector<std::string>(); }},
    // A NUL ends the name it stands in; the rest of that name is gone.
    {"NulInsideALine", "[Quillane]\nFo\0nts=20\nDesktop=0\n"s,
     [](const TestHome& h) { return std::vector<std::string>{"Fo\t" + Fonts(h), "Desktop\t" + Desktop(h)}; }},
    // The value is cut at the size limit; atoi still reads its 20.
    {"OneMegabyteLine", "[Quillane]\nFonts=20" + std::string(1 << 20, 'x') + "\nDesktop=0\n",
     [](const TestHome& h) { return std::vector<std::string>{"Fonts\t" + Fonts(h)}; }},
    // 32765 characters arrive: 3640 whole lines of nine, then "Fonts", cut
    // before its "=", which lists as folder 0 under an empty name.
    {"SectionFarBeyondTheLimit", "[Quillane]\n" + Repeated("Fonts=20\n", 10000),
     [](const TestHome& h) {
         std::vector<std::string> lines = Times(3640, "Fonts\t" + Fonts(h));
         lines.push_back("\t" + Desktop(h));
         return lines;
     }},
    // Five characters a line: 6553 lines fill the 32765 exactly.
    {"HundredThousandLines", "[Quillane]\r\n" + Repeated("a=40\r\n", 100000),
     [](const TestHome& h) { return Times(6553, "a\t" + Profile(h)); }},
    {"NoFinalLineEnd", "[Quillane]\nFonts=20",
     [](const TestHome& h) { return std::vector<std::string>{"Fonts\t" + Fonts(h)}; }},
    {"CrOnlyAndMixedLineEnds", "[Quillane]\rFonts=20\rDesktop=0\r\n\nProfile=40\n\r",
     [](const TestHome& h) {
         return std::vector<std::string>{"Fonts\t" + Fonts(h), "Desktop\t" + Desktop(h), "Profile\t" + Profile(h)};
     }},
    {"Utf8ByteOrderMark", "\xEF\xBB\xBF[Quillane]\r\nFonts=20\r\n",
     [](const TestHome& h) { return std::vector<std::string>{"Fonts\t" + Fonts(h)}; }},
    {"Utf16ByteOrderMark", Utf16("[Quillane]\r\nFonts=20\r\n"),
     [](const TestHome& h) { return std::vector<std::string>{"Fonts\t" + Fonts(h)}; }},
    {"EmptyFile", "", [](const TestHome&) { return std::vector<std::string>(); }},
};

class BadConfiguration : public testing::TestWithParam<BadInput> {
protected:
    TestHome Home;
    TempDir Folder;
};

TEST_P(BadConfiguration, ListsWhatTheRowSays)
{
    Folder.WriteFile("Quillane.ini", GetParam().File);
    const ListRun run = RunListProbe(Folder);
    EXPECT_EQ(run.ExitCode, 0);
    const std::vector<std::string> expected = GetParam().Lines(Home);
    ASSERT_EQ(run.Lines.size(), expected.size());
    EXPECT_EQ(run.Lines, expected);
}

INSTANTIATE_TEST_SUITE_P(Files, BadConfiguration, testing::ValuesIn(kBadInputs),
    [](const testing::TestParamInfo<BadInput>& info) { return std::string(info.param.Name); });

TEST(BadConfigurationFile, ADirectoryNamedQuillaneIniGivesAnEmptyList)
{
    TempDir folder;
    std::filesystem::create_directory(folder.PathOf("Quillane.ini"));
    const ListRun run = RunListProbe(folder);
    EXPECT_EQ(run.Config.substr(0, 6), "found\t") << "the name is there, as a folder";
    EXPECT_TRUE(run.Lines.empty());
    EXPECT_EQ(run.ExitCode, 0);
}

} // namespace
