// ncurses started and ended around the dialog, and the signals that end it.
#include "curses_dialog/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t stopSignal = 0;

// A byte written here by the signal handler wakes the loop's poll even if
// the signal came just before it: the self-pipe.
int wakeUp[2] = {-1, -1};

void RequestStop(int signal)
{
    const int saved = errno;
    stopSignal = signal;
    if (wakeUp[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = write(wakeUp[1], &byte, 1);
    }
    errno = saved;
}

// Ctrl+C, a kill, Ctrl+\ or the terminal closing under the program: each
// ends the dialog at once, so that the terminal is restored before the
// program ends by that signal. A signal ignored when the program started
// (nohup, a shell's trap '' HUP) stays ignored.
void CatchStopSignals()
{
    if (wakeUp[0] < 0 && pipe2(wakeUp, O_CLOEXEC | O_NONBLOCK) != 0)
        wakeUp[0] = wakeUp[1] = -1;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = RequestStop;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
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
    // How long an Escape waits for the rest of a key's sequence, and Alt's
    // key after it: a terminal sends them together, a person can't.
    set_escdelay(25);
    // Reads never block: the loop sleeps in WaitForInput instead.
    nodelay(stdscr, TRUE);
    // Presses and releases as they come, not folded into clicks: a button
    // fires on a release over it after a press on it. The wheel's notches
    // come as presses of buttons 4 and 5.
    mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON4_PRESSED | BUTTON5_PRESSED, nullptr);
    mouseinterval(0);
}

TerminalSession::~TerminalSession()
{
    if (Screen == nullptr)
        return;
    endwin();
    delscreen(Screen);
}

void TerminalSession::WaitForInput() const
{
    pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeUp[0], POLLIN, 0}};
    // A signal (SIGWINCH for a resize, or one that stops the program)
    // interrupts the wait; the loop then looks at what it brought.
    if (poll(waits, wakeUp[0] >= 0 ? 2 : 1, -1) > 0 && (waits[1].revents & POLLIN) != 0) {
        char drained[16];
        while (read(wakeUp[0], drained, sizeof drained) > 0) {
        }
    }
}

int TerminalSession::GetStopSignal()
{
    return stopSignal;
}

// After a hang-up, reads fail at once, and a shell that ignores SIGHUP
// passes none on.
bool TerminalSession::HasHungUp()
{
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return poll(&input, 1, 0) > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void EndBySignal(int signal)
{
    std::fflush(stdout);
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    sigaddset(&unblocked, signal);
    sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
    raise(signal);
    // Only if the signal somehow didn't end it.
    std::_Exit(128 + signal);
}
