/*
 * Checks the arithmetic that fits the viewer into a character terminal: where box, list and button
 * go for a given terminal size, how tabs become spaces, and where text is cut. Each table of cases
 * feeds one parameterised test, which compares a function's result with values written out by
 * hand. Text is measured in columns rather than bytes, so multi-byte characters appear among the
 * tab and clipping cases.
 */
#include <gtest/gtest.h>

#include <string>

#include "viewer/terminal_layout.h"

// Beside CellRect itself, in the global namespace, where GoogleTest finds them.
bool operator==(const CellRect& a, const CellRect& b)
{
    return a.Left == b.Left && a.Top == b.Top && a.Width == b.Width && a.Height == b.Height;
}

void PrintTo(const CellRect& r, std::ostream* out)
{
    *out << "{" << r.Left << ", " << r.Top << ", " << r.Width << ", " << r.Height << "}";
}

namespace {

// Box, List and Button all count from the terminal's corner, so centring shifts all three: at 140
// columns the box starts at (140 - 132) / 2 = 4 and the list at 4 + 2 = 6. An odd remainder rounds
// down, so 141 columns give 4 too. In a smaller terminal the box shrinks to fit, and sizes stop at
// 0.
struct LayoutCase {
    int Columns, Rows;
    CellRect Box, List, Button;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.Columns << "x" << c.Rows; }

class TerminalLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(TerminalLayout, PlacesTheTemplateAtFourByEightUnitsACellCentred)
{
    const LayoutCase& c = GetParam();
    const ViewerLayout layout = LayoutViewer(c.Columns, c.Rows);
    EXPECT_EQ(layout.Box, c.Box);
    EXPECT_EQ(layout.List, c.List);
    EXPECT_EQ(layout.Button, c.Button);
}

// At full size: the list at 7,7 units is column 2, row 1 of the box, and
// 514 by 333 units are 128 by 42 cells; the button at 238,348 is column 60,
// row 44, 12 columns wide.
INSTANTIATE_TEST_SUITE_P(Terminals, TerminalLayout,
    testing::Values(
        LayoutCase{132, 46, {0, 0, 132, 46}, {2, 1, 128, 42}, {60, 44, 12, 1}},
        LayoutCase{140, 50, {4, 2, 132, 46}, {6, 3, 128, 42}, {64, 46, 12, 1}},
        LayoutCase{141, 51, {4, 2, 132, 46}, {6, 3, 128, 42}, {64, 46, 12, 1}},
        LayoutCase{80, 24, {0, 0, 80, 24}, {2, 1, 76, 20}, {34, 22, 12, 1}},
        LayoutCase{200, 30, {34, 0, 132, 30}, {36, 1, 128, 26}, {94, 28, 12, 1}},
        LayoutCase{10, 4, {0, 0, 10, 4}, {2, 1, 6, 0}, {1, 2, 8, 1}},
        LayoutCase{0, 0, {0, 0, 0, 0}, {2, 1, 0, 0}, {0, 0, 0, 0}}));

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

// A negative count would turn into a huge size in the cast, so callers must subtract the smaller
// column from the larger.
std::string Spaces(int count)
{
    return std::string(static_cast<std::size_t>(count), ' ');
}

// The first stop is column 38 and the second 75: these keys end one column short of the first,
// exactly on it, and beyond both.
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

// Zero and negative widths both give empty text. The last literal is split before the b because a
// hex escape would otherwise take it as another digit.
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
