// The viewer dialog on a terminal, full-screen, through ncurses.
#pragma once

#include <string>
#include <vector>

#include "module_loader/dialog_module.h"

// Shows `lines` in the viewer dialog until OK, Enter or Escape ends it, or
// a signal (Ctrl+C, the terminal going away) does, and returns the dialog's
// result. The terminal is left as it was found. Where ncurses can't drive
// the terminal (no cursor addressing, an unknown TERM), nothing is drawn and
// the result is kNoDialogTerminal.
int RunTerminalViewer(const std::vector<std::string>& lines);
