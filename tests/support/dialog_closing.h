// The ways a user closes the viewer dialog, for the tests that run it in
// their own process and those that run Quillane.exe.
#pragma once

#include <ostream>

#include "win32_api.h"

// Posts a key's press and release to `window`, as the keyboard would.
void PressKey(HWND window, WPARAM key);

struct CloseWay {
    const char* Name;
    // Closes the dialog `dialog`, whose control `focused` has the focus.
    void (*Close)(HWND dialog, HWND focused);
    INT_PTR DialogResult; // what DialogBoxParamA returns after it
};

inline void PrintTo(const CloseWay& way, std::ostream* out) { *out << way.Name; }

// Enter (through the OK button), Escape, the close box, WM_CLOSE and the
// IDCANCEL command.
extern const CloseWay kCloseWays[5];
