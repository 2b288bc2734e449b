// The viewer dialog as a desktop window, made with GTK 4: the template's
// list and OK button at the template's places, converted with the window's
// own font as Windows converts them, and the dialog's keys and results.
#pragma once

#include <string>
#include <vector>

// The application's id: the desktop entry, the metadata and the icon carry
// this name too.
extern const char kDesktopApplicationId[];

// The dialog's results, as the Windows dialog returns them.
constexpr int kDesktopViewerCancel = 0;
constexpr int kDesktopViewerOk = 1;

// Shows `lines` in the viewer window until it is closed, and returns the
// dialog's result: kDesktopViewerOk for OK or Enter, kDesktopViewerCancel for
// Escape, the close box or the window manager's Close. GTK must have been
// initialised on a display.
int RunDesktopViewer(const std::vector<std::string>& lines);

// A list line as the window shows it: valid UTF-8 with every control
// character but TAB, every bidirectional formatting character and every byte
// that isn't UTF-8 one U+FFFD each.
std::string ToDesktopText(const std::string& line);

// What Ctrl+C copies of a shown line: the text after its last TAB, the path
// or the error text; all of it where it has no TAB.
std::string TextAfterLastTab(const std::string& line);
