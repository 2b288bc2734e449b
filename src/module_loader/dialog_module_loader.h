// Loading the terminal dialog from its module beside the program, when it
// is needed and only then.
#pragma once

#include <string>
#include <vector>

enum class DialogOutcome {
    Shown,        // the dialog ran and ended
    NoTerminal,   // ncurses can't drive this terminal: nothing was drawn
    NotLoaded,    // the module isn't there, isn't trusted or isn't ours
};

// Shows `lines` in the dialog. For NotLoaded, `problem` says why, with the
// module's path.
DialogOutcome ShowTerminalDialog(const std::vector<std::string>& lines, std::string& problem);
