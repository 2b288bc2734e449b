// ncurses started and ended around the dialog, and the signals that end it.
#include "terminal/terminal_session.h"

#include <poll.h>
#include <term.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int)
{
    stopRequested = 1;
}

// Ctrl+C, a kill, or the terminal closing under the program: each ends the
// dialog at the next turn of the loop, so that the terminal is restored.
void CatchStopSignals()
{
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaction(signal, &action, nullptr);
}

// A dialog needs a terminal that can put the cursor anywhere: TERM=dumb (an
// editor's shell, some IDE consoles) has a terminfo entry that ncurses
// accepts, yet drawing on it would only scroll spaces and frame characters.
bool CanAddressTheCursor()
{
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK)
        return false;
    const char* const cursorAddress = tigetstr("cup");
    const bool addressable = cursorAddress != nullptr && cursorAddress != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
    return addressable;
}

} // namespace

TerminalSession::TerminalSession()
{
    std::setlocale(LC_ALL, "");
    Screen = CanAddressTheCursor() ? newterm(nullptr, stdout, stdin) : nullptr;
    if (Screen == nullptr)
        return;
    CatchStopSignals();
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    curs_set(0);
    set_escdelay(25);
    // Wakes up now and then to see whether a signal asked it to stop.
    timeout(100);
    // Presses and releases as they come, not folded into clicks: a button
    // fires on a release over it after a press on it.
    mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED, nullptr);
    mouseinterval(0);
}

TerminalSession::~TerminalSession()
{
    if (Screen == nullptr)
        return;
    endwin();
    delscreen(Screen);
}

bool TerminalSession::IsStopRequested()
{
    return stopRequested != 0;
}

// After a hang-up, reads fail at once, and a shell that ignores SIGHUP
// passes none on.
bool TerminalSession::HasHungUp()
{
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return poll(&input, 1, 0) > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}
