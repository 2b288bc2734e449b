// The viewer dialog's template turned into cells of a terminal.
#include "terminal/terminal_layout.h"

#include <algorithm>

namespace {

// The template's margins in cells, each edge at its nearest cell: at full
// size the list runs from column 2, row 1 to column 130, row 43 (three rows
// above the frame's bottom edge: the row below the list, the button's, the
// frame's), and the button from column 60 to 72 in row 44.
const int kListLeft = ColumnAt(FOLDER_LIST_LEFT);
const int kListTop = RowAt(FOLDER_LIST_TOP);
const int kListRightMargin = kBoxColumns - ColumnAt(FOLDER_LIST_LEFT + FOLDER_LIST_WIDTH);
const int kListBottomMargin = kBoxRows - RowAt(FOLDER_LIST_TOP + FOLDER_LIST_HEIGHT);
const int kButtonColumns = ColumnAt(OK_BUTTON_LEFT + OK_BUTTON_WIDTH) - ColumnAt(OK_BUTTON_LEFT);
const int kButtonFromBottom = kBoxRows - RowAt(OK_BUTTON_TOP);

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
