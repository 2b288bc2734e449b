// The list's text on a terminal: tab stops and clipping.
#include <gtest/gtest.h>

#include <string>

#include "terminal/terminal_text.h"

namespace {

struct TabCase {
    const char* Line;
    std::string Shown;
};

void PrintTo(const TabCase& c, std::ostream* out) { *out << testing::PrintToString(c.Line); }

class TabExpansion : public testing::TestWithParam<TabCase> {};

TEST_P(TabExpansion, MovesTextToTheNextStopPastTheTextBeforeIt)
{
    EXPECT_EQ(ExpandTabs(GetParam().Line), GetParam().Shown);
}

std::string Spaces(int count)
{
    return std::string(static_cast<std::size_t>(count), ' ');
}

const std::string k37(37, 'k');
const std::string k38(38, 'k');
const std::string k80(80, 'k');

INSTANTIATE_TEST_SUITE_P(Lines, TabExpansion,
    testing::Values(
        TabCase{"Fonts\t/f", "Fonts" + Spaces(38 - 5) + "/f"},
        TabCase{"\t/f", Spaces(38) + "/f"},
        TabCase{"Fonts", "Fonts"},
        TabCase{"B\xC3\xBCro\t/x", "B\xC3\xBCro" + Spaces(38 - 4) + "/x"}, // one column for the u umlaut
        TabCase{"a\tb\tc", "a" + Spaces(37) + "b" + Spaces(75 - 39) + "c"}));

TEST(TabExpansion, AKeyReachingAStopMovesItsTextToTheNextOne)
{
    EXPECT_EQ(ExpandTabs(k37 + "\t/p"), k37 + " /p");
    EXPECT_EQ(ExpandTabs(k38 + "\t/p"), k38 + std::string(75 - 38, ' ') + "/p");
    EXPECT_EQ(ExpandTabs(k80 + "\t/p"), k80 + " /p"); // past the last stop: one space
}

struct ClipCase {
    const char* Text;
    int Width;
    const char* Clipped;
};

void PrintTo(const ClipCase& c, std::ostream* out) { *out << testing::PrintToString(c.Text) << " to " << c.Width; }

class Clipping : public testing::TestWithParam<ClipCase> {};

TEST_P(Clipping, CutsAtTheWidthNeverInsideACharacter)
{
    EXPECT_EQ(ClipToWidth(GetParam().Text, GetParam().Width), GetParam().Clipped);
}

INSTANTIATE_TEST_SUITE_P(Texts, Clipping,
    testing::Values(
        ClipCase{"abcdef", 3, "abc"},
        ClipCase{"abc", 3, "abc"},
        ClipCase{"abc", 10, "abc"},
        ClipCase{"abc", 0, ""},
        ClipCase{"abc", -5, ""},
        ClipCase{"\xC3\xBC\xC3\xBC\xC3\xBC", 2, "\xC3\xBC\xC3\xBC"},
        ClipCase{"a\xE2\x82\xAC" "b", 2, "a\xE2\x82\xAC"}));

} // namespace
