// The terminal while the viewer has it: ncurses started and ended, the
// signals that end the dialog, and a terminal that has gone away.
#pragma once

#include <curses.h>

class TerminalSession {
public:
    // Takes the terminal on stdin and stdout; Ok() tells whether it could.
    TerminalSession();
    // Gives the terminal back as it was found.
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    bool IsOk() const { return Screen != nullptr; }

    // Whether Ctrl+C, a kill or a hang-up asked the program to stop.
    static bool IsStopRequested();

    // Whether the terminal has hung up without a signal saying so.
    static bool HasHungUp();

private:
    SCREEN* Screen;
};
