// Drawing the viewer dialog's state on the ncurses screen.
#pragma once

#include "terminal/terminal_dialog.h"

// Draws the whole dialog, frame, list and button, as `dialog` stands now.
void DrawDialog(const TerminalDialog& dialog);
