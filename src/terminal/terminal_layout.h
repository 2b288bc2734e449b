// Where the viewer dialog's parts go in a terminal, in character cells. Free
// of any terminal library, so that the rules are tested on their own.
#pragma once

#include <string>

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

// A character cell is 4 by 8 dialog units, so the template's 528 by 369
// units are 132 by 46 cells; a smaller terminal gets the largest box that
// fits, arranged the same way, and every box is centred.
constexpr int kDialogUnitsPerColumn = 4;
constexpr int kDialogUnitsPerRow = 8;
constexpr int kBoxColumns = 528 / kDialogUnitsPerColumn;
constexpr int kBoxRows = 369 / kDialogUnitsPerRow;

ViewerLayout LayoutViewer(int columns, int rows);
