// The viewer: one modal dialog with the folder list and an OK button.
#pragma once

#include "win32_api.h"

// Fills the list when the dialog starts; OK or Enter end it with 1, Escape
// or the close box with 0.
INT_PTR CALLBACK ViewerDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
