// The keys and messages that close the viewer dialog.
#include "support/dialog_closing.h"

// Posts everything instead of sending it, so a call returns before the dialog has acted. Keys go
// to the focused control, the other messages to the dialog itself.
void PressKey(HWND window, WPARAM key)
{
    PostMessageA(window, WM_KEYDOWN, key, 1);
    // Repeat count 1; the top two bits mark a key that was down and is now released.
    PostMessageA(window, WM_KEYUP, key, 0xC0000001);
}

const CloseWay kCloseWays[5] = {
    {"Enter", [](HWND, HWND focused) { PressKey(focused, VK_RETURN); }, 1},
    {"Escape", [](HWND, HWND focused) { PressKey(focused, VK_ESCAPE); }, 0},
    {"CloseBox", [](HWND dialog, HWND) { PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }, 0},
    {"WmClose", [](HWND dialog, HWND) { PostMessageA(dialog, WM_CLOSE, 0, 0); }, 0},
    {"CancelCommand", [](HWND dialog, HWND) { PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0); }, 0},
};
