// The section reader's queue: order, walking, empty sections, a cut section.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "config/section_reader.h"
#include "support/temp_dir.h"

namespace {

struct Line {
    std::string Key;
    std::string Value;
    bool operator==(const Line& other) const { return Key == other.Key && Value == other.Value; }
};

std::ostream& operator<<(std::ostream& out, const Line& line)
{
    return out << '{' << testing::PrintToString(line.Key) << ", " << testing::PrintToString(line.Value) << '}';
}

// Reads the "Quillane" section of `path` and takes every entry in turn.
std::vector<std::string> ReadAllLines(const std::string& path)
{
    auto reader = std::make_unique<SectionReader>(path, "Quillane");
    std::vector<std::string> lines;
    for (const SectionEntry* entry = reader->ReadSection(); entry != nullptr; entry = reader->NextEntry())
        lines.push_back(entry->GetLine());
    return lines;
}

TEST(SectionReader, DeliversTheEntriesInFileOrder)
{
    TempDir dir;
    const std::string path = dir.WriteFile("order.ini", "[Quillane]\r\nFonts=20\r\nDesktop=0\r\n");
    SectionReader reader(path, "Quillane");

    std::vector<Line> entries;
    for (const SectionEntry* entry = reader.ReadSection(); entry != nullptr; entry = reader.NextEntry())
        entries.push_back({entry->GetKey(), entry->GetValue()});

    EXPECT_EQ(entries, (std::vector<Line>{{"Fonts", "20"}, {"Desktop", "0"}}));
}

TEST(SectionReader, NextEntryWalksTheQueueFrontFirstAndStaysEmptyAtTheEnd)
{
    TempDir dir;
    const std::string path = dir.WriteFile("three.ini", "[Quillane]\nfirst=1\nsecond=2\nthird=3\n");
    SectionReader reader(path, "Quillane");

    const SectionEntry* entry = reader.ReadSection();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetKey(), "first");
    entry = reader.NextEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetKey(), "second");
    entry = reader.NextEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetKey(), "third");
    EXPECT_EQ(reader.NextEntry(), nullptr);
    EXPECT_EQ(reader.NextEntry(), nullptr);
}

struct EmptyCase {
    const char* Name;
    const char* Contents; // nullptr: no file at all
};

void PrintTo(const EmptyCase& c, std::ostream* out) { *out << c.Name; }

class SectionReaderWithoutEntries : public testing::TestWithParam<EmptyCase> {};

TEST_P(SectionReaderWithoutEntries, ReturnsNoneFromReadSectionAndNextEntry)
{
    TempDir dir;
    const EmptyCase& c = GetParam();
    const std::string path = c.Contents != nullptr ? dir.WriteFile("empty.ini", c.Contents) : dir.PathOf("none.ini");
    SectionReader reader(path, "Quillane");
    EXPECT_EQ(reader.ReadSection(), nullptr);
    EXPECT_EQ(reader.NextEntry(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Files, SectionReaderWithoutEntries,
    testing::Values(
        EmptyCase{"MissingFile", nullptr},
        EmptyCase{"EmptyFile", ""},
        EmptyCase{"OtherSectionOnly", "[Other]\nFonts=20\n"},
        EmptyCase{"EmptySection", "[Quillane]\n\n[Other]\nFonts=20\n"},
        EmptyCase{"OnlyComments", "[Quillane]\n;Fonts=20\n"}),
    [](const testing::TestParamInfo<EmptyCase>& info) { return std::string(info.param.Name); });

TEST(SectionReader, TakesASectionCutAtTheSizeLimitAsItArrives)
{
    // 6000 lines of nine characters with their NULs: far more than fits.
    std::string file = "[Quillane]\r\n";
    std::string delivered;
    for (int i = 0; i < 6000; ++i) {
        char line[16];
        std::snprintf(line, sizeof line, "k%05d=1", i);
        file += line;
        file += "\r\n";
        delivered += line;
        delivered += '\0';
    }
    TempDir dir;
    const std::string path = dir.WriteFile("long.ini", file);

    // The profile reader is given 32767 characters and keeps two of them for
    // the final NULs: what arrives is the first 32765, the last line cut.
    const std::string kept = delivered.substr(0, SectionReader::ReadSize - 2);
    std::vector<std::string> expected;
    for (std::string::size_type at = 0; at < kept.size();) {
        const std::string::size_type nul = kept.find('\0', at);
        const std::string::size_type end = nul == std::string::npos ? kept.size() : nul;
        expected.push_back(kept.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_EQ(expected.back(), "k0364");

    EXPECT_EQ(ReadAllLines(path), expected);
}

// The walk of a reader's result stays inside the characters it was given:
// a result without its final empty line, or without any NUL at all, ends
// the walk at the end. The buffers are exactly their size, so that a read
// past the end shows under AddressSanitizer.
struct WalkCase {
    const char* Name;
    std::string Buffer;
    std::vector<std::string> Lines;
};

void PrintTo(const WalkCase& c, std::ostream* out) { *out << c.Name; }

class SectionLinesWalk : public testing::TestWithParam<WalkCase> {};

TEST_P(SectionLinesWalk, TakesEachLineAndNothingPastTheEnd)
{
    const std::vector<char> buffer(GetParam().Buffer.begin(), GetParam().Buffer.end());
    std::deque<SectionEntry> entries;
    AppendSectionLines(buffer.data(), buffer.size(), entries);
    std::vector<std::string> lines;
    for (const SectionEntry& entry : entries)
        lines.push_back(entry.GetLine());
    EXPECT_EQ(lines, GetParam().Lines);
}

INSTANTIATE_TEST_SUITE_P(Buffers, SectionLinesWalk,
    testing::Values(
        WalkCase{"EndedByAnEmptyLine", std::string("a=1\0b=2\0\0zz", 12), {"a=1", "b=2"}},
        WalkCase{"EmptyAtOnce", std::string("\0\0", 2), {}},
        WalkCase{"LastLineWithoutItsEmptyLine", std::string("a=1\0b=2\0", 8), {"a=1", "b=2"}},
        WalkCase{"LastLineWithoutItsNul", std::string("a=1\0b=2", 7), {"a=1", "b=2"}},
        WalkCase{"NoNulAtAll", std::string(64, 'x'), {std::string(64, 'x')}}),
    [](const testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.Name); });

} // namespace
