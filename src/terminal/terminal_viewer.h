// The viewer dialog on a terminal, full-screen, through ncurses.
#pragma once

#include <string>
#include <vector>

// Shows `lines` in the viewer dialog until OK, Enter or Escape ends it, or
// a signal (Ctrl+C, the terminal going away) does, and returns the dialog's
// result. The terminal is left as it was found. Where no terminal can be
// driven, the lines are written out plainly instead.
int RunTerminalViewer(const std::vector<std::string>& lines);
