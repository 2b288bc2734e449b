// A section line split into its key and value.
#include <gtest/gtest.h>

#include "config/section_reader.h"

namespace {

// Builds a SectionEntry from each row's line and checks that it gives back the line unchanged,
// with the key and value cut from it.
struct SplitCase {
    const char* Line;
    const char* Key;
    const char* Value;
};

void PrintTo(const SplitCase& c, std::ostream* out) { *out << testing::PrintToString(c.Line); }

class SectionEntrySplit : public testing::TestWithParam<SplitCase> {};

TEST_P(SectionEntrySplit, SplitsAtTheFirstEqualsSignAndTrimsNothing)
{
    const SplitCase& c = GetParam();
    const SectionEntry entry(c.Line);
    EXPECT_EQ(entry.GetLine(), c.Line);
    EXPECT_EQ(entry.GetKey(), c.Key);
    EXPECT_EQ(entry.GetValue(), c.Value);
}

// "A=B=C" gives "A" and "B=C", since later signs belong to the value. A line without "=" leaves
// both empty, so its text is found in GetLine alone.
INSTANTIATE_TEST_SUITE_P(Lines, SectionEntrySplit,
    testing::Values(
        SplitCase{"Fonts=20", "Fonts", "20"},
        SplitCase{"=5", "", "5"},
        SplitCase{"A=B=C", "A", "B=C"},
        SplitCase{"A = 5", "A ", " 5"},
        SplitCase{"Fonts=", "Fonts", ""},
        SplitCase{"no equals sign", "", ""},
        SplitCase{"\"quoted\"=\"20\"", "\"quoted\"", "\"20\""}));

} // namespace
