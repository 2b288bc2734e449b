// How a list line is laid out in the list's columns: what a terminal can
// show of it, its width in cells, tab stops and clipping. Free of any
// terminal library.
#pragma once

#include <string>

#include "terminal/terminal_layout.h"

// The list's tab stops, 150 and 300 dialog units, as list columns: the list
// box turns them into characters at 4 units to a character, rounding.
constexpr int kFirstTabStop = ColumnAt(FOLDER_LIST_FIRST_TAB_STOP);   // 38
constexpr int kSecondTabStop = ColumnAt(FOLDER_LIST_SECOND_TAB_STOP); // 75

// The line as the terminal can show it, in cells it can count: every byte
// that isn't part of valid UTF-8, and every character the locale calls
// unprintable (control characters among them, which a terminal library
// would draw as two-cell ^A), becomes one placeholder cell: U+FFFD in a
// UTF-8 locale, "?" in any other. TABs stay, for ExpandTabs.
std::string ToTerminalText(const std::string& line);

// Terminal text in the locale's own character set, as the terminal reads
// it: UTF-8 stays as it is; in any other (ISO-8859-1, the C locale's ASCII)
// each character it can't hold becomes "?". Widths are measured on the
// UTF-8 text, where a character the locale can show takes its cells.
std::string ToLocaleCharset(const std::string& text);

// UTF-8 text in the character set `charset` (as nl_langinfo names it), as
// ToLocaleCharset takes it to the locale's.
std::string ToCharset(const std::string& text, const char* charset);

// A line as it is written to a terminal: ToTerminalText, in the locale's
// character set.
std::string ToTerminalBytes(const std::string& line);

// How many cells terminal text takes: wide characters two, combining ones
// none, the rest one.
int DisplayWidth(const std::string& text);

// The terminal text with each TAB replaced by spaces up to the next tab stop
// past the text before it. Past the last stop a TAB is one space.
std::string ExpandTabs(const std::string& text);

// As much of the terminal text as fits in `width` cells, never a character
// cut in two: a wide character that would overhang the edge is left out.
std::string ClipToWidth(const std::string& text, int width);
