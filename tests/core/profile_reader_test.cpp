// The profile reader's rules, which the section reader relies on. On Windows
// these run against the system's GetPrivateProfileSectionA, on Linux against
// ours, so the table holds both to the same answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/temp_dir.h"
#include "support/test_text.h"
#include "win32_api.h"

namespace {

using namespace std::string_literals;

struct ProfileCase {
    const char* Name;
    std::string File;
    const char* Section;
    DWORD Size;
    std::string Expected; // the bytes written, final NULs included
    DWORD Returned;
};

void PrintTo(const ProfileCase& c, std::ostream* out) { *out << c.Name; }

// Spaces and TABs by turns.
std::string Blanks(std::size_t count)
{
    std::string blanks;
    for (std::size_t i = 0; i < count; ++i)
        blanks += i % 2 == 0 ? ' ' : '\t';
    return blanks;
}

class ProfileReader : public testing::TestWithParam<ProfileCase> {};

TEST_P(ProfileReader, DeliversTheSectionAsWindowsDoes)
{
    const ProfileCase& c = GetParam();
    TempDir dir;
    // A file name of its own per case: the Windows reader caches files.
    const std::string path = dir.WriteFile(std::string(c.Name) + ".ini", c.File);

    const char kUntouched = '#';
    const DWORD kGuard = 16;
    std::string buffer(c.Size + kGuard, kUntouched);
    const DWORD returned = GetPrivateProfileSectionA(c.Section, &buffer[0], c.Size, path.c_str());

    EXPECT_EQ(returned, c.Returned);
    EXPECT_EQ(buffer.substr(0, c.Expected.size()), c.Expected);
    EXPECT_EQ(buffer.substr(c.Size), std::string(kGuard, kUntouched)) << "written past the size given";
}

const ProfileCase kCases[] = {
    {"CrLfLineEnds", "[s]\r\na=1\r\nb=2\r\n", "s", 64, "a=1\0b=2\0\0"s, 8},
    {"LfLineEnds", "[s]\na=1\nb=2\n", "s", 64, "a=1\0b=2\0\0"s, 8},
    {"NoFinalLineEnd", "[s]\na=1\nb=2", "s", 64, "a=1\0b=2\0\0"s, 8},
    {"CrLineEnds", "[s]\ra=1\rb=2\r", "s", 64, "a=1\0b=2\0\0"s, 8},
    {"BlankLinesVanish", "[s]\n\n\na=1\n  \n\r\n\nb=2\n", "s", 64, "a=1\0b=2\0\0"s, 8},
    {"BlanksTrimmedAroundLineAndEquals", "[s]\n \t a \t= \t1 \t\n", "s", 64, "a=1\0\0"s, 4},
    {"ControlBlanksTrimmed", "[s]\n\x0b\x0c" "a\x1a=\x1a" "1\x1a\n", "s", 64, "a=1\0\0"s, 4},
    {"InnerBlanksStay", "[s]\nmy key=my  value\n", "s", 64, "my key=my  value\0\0"s, 17},
    {"SemicolonLinesSkippedHashLinesKept", "[s]\n;a=1\n  ;b=2\nc=3\n#d=4\n", "s", 64, "c=3\0#d=4\0\0"s, 9},
    {"LineWithoutEqualsAsItStands", "[s]\njust text\n", "s", 64, "just text\0\0"s, 10},
    {"EmptyKeyKept", "[s]\n=5\n", "s", 64, "=5\0\0"s, 3},
    {"LaterEqualsSignsKept", "[s]\nA=B=C\n", "s", 64, "A=B=C\0\0"s, 6},
    {"QuotesKept", "[s]\na=\"1\"\n'b'='2'\n", "s", 64, "a=\"1\"\0'b'='2'\0\0"s, 14},
    {"DuplicateKeysAllCome", "[s]\na=1\na=2\n", "s", 64, "a=1\0a=2\0\0"s, 8},
    {"SectionNamesIgnoreCase", "[QuIlLaNe]\na=1\n", "quillane", 64, "a=1\0\0"s, 4},
    {"HeaderTrimmedInsideBrackets", "[  s  ]\na=1\n", "s", 64, "a=1\0\0"s, 4},
    {"RequestedNameNotTrimmed", "[s]\na=1\n", " s ", 64, "\0\0"s, 0},
    {"OnlyTheFirstSectionOfTheName", "[s]\na=1\n[t]\nb=2\n[S]\nc=3\n", "s", 64, "a=1\0\0"s, 4},
    {"LinesBeforeAnyHeaderBelongToNone", "a=1\n[s]\nb=2\n", "s", 64, "b=2\0\0"s, 4},
    {"TextAfterTheClosingBracketIgnored", "[s] trailing\na=1\n", "s", 64, "a=1\0\0"s, 4},
    {"Utf8ByteOrderMarkSkipped", "\xEF\xBB\xBF[s]\na=1\n", "s", 64, "a=1\0\0"s, 4},
    {"Utf16ByteOrderMarkReadAsText", Utf16("[s]\r\na=1\r\nb=2\r\n"), "s", 64, "a=1\0b=2\0\0"s, 8},
    {"MissingSection", "[t]\na=1\n", "s", 64, "\0\0"s, 0},
    {"EmptySection", "[s]\n[t]\na=1\n", "s", 64, "\0\0"s, 0},
    {"CutToSizeLessTwo", "[s]\nname1=val1\nname2=\nname3\nname4=val4\n", "s", 24, "name1=val1\0name2=\0name\0\0"s, 22},
    {"CutRightAfterALine", "[s]\nab=1\ncd=2\n", "s", 7, "ab=1\0\0\0"s, 5},
    {"SizeTwoHoldsOnlyTheEnd", "[s]\na=1\n", "s", 2, "\0\0"s, 0},
    // Lines far longer than the size given, in the ways a reader that holds
    // only what can count might lose what does.
    {"LongBlankRunsTrimmedAroundEquals", "[s]\na" + Blanks(300) + "=" + Blanks(300) + "b" + Blanks(300) + "\n", "s", 64,
     "a=b\0\0"s, 4},
    {"LongBlankRunInsideAValueFillsTheResult", "[s]\na=x" + Blanks(300) + "y\n", "s", 64,
     "a=x" + Blanks(59) + "\0\0"s, 62},
    {"LongBlankRunsInsideAHeader", "[" + Blanks(300) + "s" + Blanks(300) + "]\na=1\n", "s", 64, "a=1\0\0"s, 4},
    {"EqualsFarPastANulInTheName", "[s]\nFo\0"s + std::string(300, 'x') + "=20\n", "s", 64, "Fo=20\0\0"s, 6},
    {"BracketFarPastANulEndsTheSection", "[s]\na=1\n[x\0"s + std::string(300, 'y') + "]\nb=2\n", "s", 64, "a=1\0\0"s, 4},
    {"HeaderLongerThanAnyNameEndsTheSection", "[s]\na=1\n[" + std::string(300, 'x') + "]\nb=2\n", "s", 64,
     "a=1\0\0"s, 4},
};

INSTANTIATE_TEST_SUITE_P(Rules, ProfileReader, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<ProfileCase>& info) { return std::string(info.param.Name); });

// A reader that takes the file in pieces must give the same wherever a piece
// ends: each line below is placed so that every one of its bytes in turn is
// the first past 64 KiB, the piece size of a streaming reader.
struct SplitCase {
    const char* Name;
    std::string Lines;    // the lines that straddle the boundary
    std::string Expected; // what the section gives for them
};

TEST(ProfileReaderPieces, EveryLineReadsTheSameWhereverAPieceEnds)
{
    const std::size_t kPiece = 65536;
    const SplitCase kSplits[] = {
        {"Blanks", "  \t  my  key  \t  =  \t  my \t value  \t  \n", "my  key=my \t value\0"s},
        {"Name", "averyveryverylongname=1\n", "averyveryverylongname=1\0"s},
        {"Value", "k=averyveryverylongvalue\n", "k=averyveryverylongvalue\0"s},
        {"CrLf", "a=1\r\nb=2\r\n", "a=1\0b=2\0"s},
        {"BlankLineOfCrLfs", "a=1\r\n \r\n\r\nb=2\r\n", "a=1\0b=2\0"s},
    };
    TempDir dir;
    for (const SplitCase& split : kSplits) {
        for (std::size_t before = 0; before <= split.Lines.size(); ++before) {
            // Comment lines fill the file up to the boundary less `before`.
            std::string file = "[s]\n";
            const std::size_t start = kPiece - before;
            while (start - file.size() > 128)
                file += ";" + std::string(62, 'x') + "\n";
            file += ";" + std::string(start - file.size() - 2, 'y') + "\n";
            file += split.Lines + "z=9\n";
            const std::string path = dir.WriteFile(std::string(split.Name) + std::to_string(before) + ".ini", file);
            char buffer[256];
            const DWORD returned = GetPrivateProfileSectionA("s", buffer, sizeof buffer, path.c_str());
            const std::string expected = split.Expected + "z=9\0\0"s;
            EXPECT_EQ(std::string(buffer, std::min<std::size_t>(returned + 1, sizeof buffer)), expected)
                << split.Name << ", the boundary " << before << " bytes into the lines";
        }
    }
}

TEST(ProfileReaderFile, MissingFileGivesAnEmptyResultAndFileNotFound)
{
    TempDir dir;
    char buffer[8] = "#######";
    SetLastError(0);
    EXPECT_EQ(GetPrivateProfileSectionA("s", buffer, sizeof buffer, dir.PathOf("none.ini").c_str()), 0u);
    EXPECT_EQ(std::string(buffer, 2), "\0\0"s);
    // ERROR_FILE_NOT_FOUND and ENOENT are both 2.
    EXPECT_EQ(GetLastError(), 2u);
}

TEST(ProfileReaderFile, DirectoryGivesAnEmptyResult)
{
    TempDir dir;
    char buffer[8] = "#######";
    EXPECT_EQ(GetPrivateProfileSectionA("s", buffer, sizeof buffer, dir.GetPath().c_str()), 0u);
    EXPECT_EQ(std::string(buffer, 2), "\0\0"s);
}

} // namespace
