// Where the viewer dialog's parts go in a terminal, in character cells. Free
// of any terminal library, so that the rules are tested on their own.
#pragma once

#include <string>

#include "resources/viewer_dialog_geometry.h"

// A rectangle of character cells: the column and row of its top left corner
// and its size.
struct CellRect {
    int Left;
    int Top;
    int Width;
    int Height;
};

struct ViewerLayout {
    CellRect Box;    // the dialog's frame, its caption in the top edge
    CellRect List;   // the list with its own border
    CellRect Button; // the OK button, one row high
};

// A character cell is 4 by 8 dialog units, as a dialog's average character
// is, so the template's 528 by 369 units are 132 by 46 cells; a smaller
// terminal gets the largest box that fits, arranged the same way, and every
// box is centred. A place in units is the nearest cell's edge, a half
// rounding up, as the list box rounds its tab stops into characters.
constexpr int kDialogUnitsPerColumn = 4;
constexpr int kDialogUnitsPerRow = 8;
constexpr int ColumnAt(int units) { return (units + kDialogUnitsPerColumn / 2) / kDialogUnitsPerColumn; }
constexpr int RowAt(int units) { return (units + kDialogUnitsPerRow / 2) / kDialogUnitsPerRow; }
constexpr int kBoxColumns = ColumnAt(VIEWER_DIALOG_WIDTH);
constexpr int kBoxRows = RowAt(VIEWER_DIALOG_HEIGHT);

ViewerLayout LayoutViewer(int columns, int rows);
