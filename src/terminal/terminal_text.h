// How a list line is laid out in the list's columns: tab stops, clipping and
// the width of text on a terminal. Free of any terminal library.
#pragma once

#include <string>

#include "terminal/terminal_layout.h"

// The list's tab stops, 150 and 300 dialog units, as list columns: the list
// box turns them into characters at 4 units to a character, rounding.
constexpr int kFirstTabStop = (150 + kDialogUnitsPerColumn / 2) / kDialogUnitsPerColumn;  // 38
constexpr int kSecondTabStop = (300 + kDialogUnitsPerColumn / 2) / kDialogUnitsPerColumn; // 75

// The line with each TAB replaced by spaces up to the next tab stop past the
// text before it. Past the last stop a TAB is one space.
std::string ExpandTabs(const std::string& line);

// The first `width` characters of UTF-8 `text`, never a character cut in two.
std::string ClipToWidth(const std::string& text, int width);

// How many characters UTF-8 `text` shows.
int CharacterCount(const std::string& text);
