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

// What Ctrl+C puts on the clipboard for a list line: the text after its last
// TAB (the path or the error text). Valid UTF-8 is copied byte for byte as
// plain text, direction characters and all, whatever the row shows in their
// place. A path that isn't UTF-8 is offered twice: as a file:// URI with
// its bytes percent-escaped (text/uri-list, one line ended by CRLF), which
// a file manager pastes as the folder itself, and as plain text the way the
// row shows it. Any other text that isn't UTF-8 is only the shown text.
struct CopiedText {
    std::string Text;
    std::string UriList; // empty: plain text only
};
CopiedText CopiedTextOf(const std::string& line);

// The file:// URI of an absolute path: every byte but the unreserved
// characters of RFC 3986 and '/' as %XX.
std::string FileUriOf(const std::string& path);
