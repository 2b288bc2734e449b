// Where the dialog's parts go on terminals of every size.
#include <gtest/gtest.h>

#include <string>

#include "terminal/terminal_layout.h"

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

} // namespace
