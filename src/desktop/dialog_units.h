// The viewer dialog's template, and dialog units turned into pixels as
// Windows turns them (MapDialogRect), from the base units of a font. Free of
// any toolkit, so that the arithmetic is tested on its own.
#pragma once

#include <string>

#include "resources/viewer_dialog_geometry.h"

// A rectangle: left, top, width and height.
struct DialogRect {
    int Left;
    int Top;
    int Width;
    int Height;
};

// The template of resources/viewer_dialog.rc, in dialog units.
constexpr DialogRect kDialogClientUnits = {0, 0, VIEWER_DIALOG_WIDTH, VIEWER_DIALOG_HEIGHT};
constexpr DialogRect kFolderListUnits = {FOLDER_LIST_LEFT, FOLDER_LIST_TOP, FOLDER_LIST_WIDTH, FOLDER_LIST_HEIGHT};
constexpr DialogRect kOkButtonUnits = {OK_BUTTON_LEFT, OK_BUTTON_TOP, OK_BUTTON_WIDTH, OK_BUTTON_HEIGHT};
// The list's tab stops.
constexpr int kFirstTabStopUnits = FOLDER_LIST_FIRST_TAB_STOP;
constexpr int kSecondTabStopUnits = FOLDER_LIST_SECOND_TAB_STOP;

// The letters whose average width is the horizontal base unit.
extern const char kBaseUnitLetters[];

// A font's dialog base units: the average width of the 52 letters A to Z and
// a to z, rounded to a whole pixel, and the height of the same line of
// letters (its ascent and descent), as Windows takes both from the one
// font the dialog is drawn in.
struct DialogBaseUnits {
    int X;
    int Y;
};

// The horizontal base unit from the width in pixels of kBaseUnitLetters, as
// Windows rounds it: (width / 26 + 1) / 2.
int HorizontalBaseUnit(int lettersWidth);

// Pango's units: 1024 to a pixel.
constexpr int kLayoutUnitsPerPixel = 1024;

// The vertical base unit from the line of kBaseUnitLetters as it is laid
// out: its ascent (the baseline) and its height, in kLayoutUnitsPerPixel.
// The ascent and the descent are each rounded to the nearest pixel, as a
// font's are whole pixels on Windows, and added. The line's own font gives
// it: never the metrics a language would pick, which in a Japanese locale
// are a Japanese font's while the letters are drawn in a Latin one.
int VerticalBaseUnit(int lettersAscent, int lettersHeight);

// x = units * base / 4 and y = units * base / 8, rounded to the nearest
// pixel as MulDiv rounds.
int DialogUnitsToPixelsX(int units, DialogBaseUnits base);
int DialogUnitsToPixelsY(int units, DialogBaseUnits base);
DialogRect DialogUnitsToPixels(DialogRect units, DialogBaseUnits base);

// The template in pixels, as the window lays it out in the room it has.
struct DialogLayout {
    DialogRect Client;
    DialogRect List;
    DialogRect Ok;
};

// The template converted with `base`, fitted into a client area of at most
// `roomWidth` by `roomHeight` pixels. Where it fits, every figure is the
// template's. Where it doesn't, the client area takes the room there is and
// the list gives up the difference (never more than its own size, nor so
// much width that OK and the list's margins wouldn't fit beside): OK keeps
// its size, its place below the list and its place in the middle, and the
// list keeps its top left corner, so that the tab stops stay where they are.
DialogLayout FitDialogLayout(DialogBaseUnits base, int roomWidth, int roomHeight);
