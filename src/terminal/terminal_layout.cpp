// The viewer dialog's template turned into cells of a terminal.
#include "terminal/terminal_layout.h"

#include <algorithm>

namespace {

// The template's margins in cells, at full size: the list starts at 7,7 units
// (column 2, row 1) and ends 7 units from the right (column 130); the button
// row is 348 units down (row 44), one row above the frame's bottom edge.
const int kListLeft = 2;
const int kListTop = 1;
const int kListRightMargin = 2;
const int kListBottomMargin = 3; // the row below the list, the button, the frame
const int kButtonColumns = 50 / kDialogUnitsPerColumn; // 12 of the button's 12.5 columns
const int kButtonFromBottom = 2;

} // namespace

ViewerLayout LayoutViewer(int columns, int rows)
{
    ViewerLayout layout{};
    const int boxColumns = std::max(0, std::min(kBoxColumns, columns));
    const int boxRows = std::max(0, std::min(kBoxRows, rows));
    layout.Box = {(columns - boxColumns) / 2, (rows - boxRows) / 2, boxColumns, boxRows};

    layout.List = {layout.Box.Left + kListLeft, layout.Box.Top + kListTop,
                   std::max(0, boxColumns - kListLeft - kListRightMargin),
                   std::max(0, boxRows - kListTop - kListBottomMargin)};

    const int buttonColumns = std::min(kButtonColumns, std::max(0, boxColumns - 2));
    layout.Button = {layout.Box.Left + (boxColumns - buttonColumns) / 2,
                     layout.Box.Top + std::max(0, boxRows - kButtonFromBottom), buttonColumns, boxRows >= 3 ? 1 : 0};
    return layout;
}
