// The viewer dialog's template, and dialog units turned into pixels as
// Windows turns them (MapDialogRect), from the base units of a font. Free of
// any toolkit, so that the arithmetic is tested on its own.
#pragma once

#include <string>

// A rectangle: left, top, width and height.
struct DialogRect {
    int Left;
    int Top;
    int Width;
    int Height;
};

// The template of resources/viewer_dialog.rc, in dialog units.
constexpr DialogRect kDialogClientUnits = {0, 0, 528, 369};
constexpr DialogRect kFolderListUnits = {7, 7, 514, 333};
constexpr DialogRect kOkButtonUnits = {238, 348, 50, 14};
// The list's tab stops.
constexpr int kFirstTabStopUnits = 150;
constexpr int kSecondTabStopUnits = 300;

// The letters whose average width is the horizontal base unit.
extern const char kBaseUnitLetters[];

// A font's dialog base units: the average width of the 52 letters A to Z and
// a to z, rounded to a whole pixel, and the font's height (ascent and
// descent).
struct DialogBaseUnits {
    int X;
    int Y;
};

// The horizontal base unit from the width in pixels of kBaseUnitLetters, as
// Windows rounds it: (width / 26 + 1) / 2.
int HorizontalBaseUnit(int lettersWidth);

// x = units * base / 4 and y = units * base / 8, rounded to the nearest
// pixel as MulDiv rounds.
int DialogUnitsToPixelsX(int units, DialogBaseUnits base);
int DialogUnitsToPixelsY(int units, DialogBaseUnits base);
DialogRect DialogUnitsToPixels(DialogRect units, DialogBaseUnits base);
