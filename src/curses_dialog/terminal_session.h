// The terminal while the viewer has it: ncurses started and ended, the
// signals that stop the program, and waiting for what the terminal sends.
#pragma once

#include <curses.h>

class TerminalSession {
public:
    // Takes the terminal on stdin and stdout; IsOk() tells whether it could.
    TerminalSession();
    // Gives the terminal back as it was found.
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    bool IsOk() const { return Screen != nullptr; }

    // Sleeps until the terminal has something to read, has hung up, or a
    // signal came (a resize among them): no waking up on a timer.
    void WaitForInput() const;

    // The signal (Ctrl+C's SIGINT, SIGTERM, SIGHUP, SIGQUIT) that asked the
    // program to stop, or 0.
    static int GetStopSignal();

    // Whether the terminal has hung up without a signal saying so.
    static bool HasHungUp();

private:
    SCREEN* Screen;
};

// Ends the process by `signal` as if it had never been caught, once the
// terminal is given back: the shell that started it sees the signal (a loop
// stops at Ctrl+C), as with any Unix program.
[[noreturn]] void EndBySignal(int signal);
