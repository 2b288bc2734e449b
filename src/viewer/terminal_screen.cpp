/*
 * Runs the viewer dialog on a curses screen: each turn of the loop redraws everything from the
 * dialog's state, waits briefly for input and hands it to the dialog as a key, a click or a new
 * size. The dialog decides what input means and when it ends; the drawing functions only read it.
 * Signal handlers share one flag with the loop, so every way out of the loop passes the code that
 * restores the terminal. If curses can't start, the lines are printed instead.
 */
#include "viewer/terminal_screen.h"

#include <curses.h>
#include <poll.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>

#include "viewer/terminal_dialog.h"

namespace {

// The handler does nothing but set this flag, since curses calls aren't safe inside a signal
// handler; volatile makes the loop read it afresh each turn.
volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int)
{
    stopRequested = 1;
}

// Ctrl+C, a kill, or the terminal closing under the program: each ends the
// dialog at the next turn of the loop, so that the terminal is restored.
void CatchStopSignals()
{
    // Zeroed flags leave out SA_RESTART, so a signal can cut short a waiting read.
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaction(signal, &action, nullptr);
}

// Whether the terminal has gone away: after a hang-up, reads fail at once,
// and a shell that ignores SIGHUP passes none on.
bool TerminalHungUp()
{
    // A zero timeout makes this a check without waiting. poll reports hang-ups and errors even
    // though only POLLIN is asked for.
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return poll(&input, 1, 0) > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

ViewerKey KeyOf(int ch)
{
    switch (ch) {
    case '\t': return ViewerKey::Tab;
    case KEY_BTAB: return ViewerKey::BackTab;
    case KEY_UP: return ViewerKey::Up;
    case KEY_DOWN: return ViewerKey::Down;
    case KEY_PPAGE: return ViewerKey::PageUp;
    case KEY_NPAGE: return ViewerKey::PageDown;
    case KEY_HOME: return ViewerKey::Home;
    case KEY_END: return ViewerKey::End;
    case '\n':
    case '\r':
    case KEY_ENTER: return ViewerKey::Enter;
    case 27: return ViewerKey::Escape;
    case ' ': return ViewerKey::Space;
    default: return ViewerKey::Other;
    }
}

void DrawFrame(const CellRect& r)
{
    // Two cells each way just hold the corners; any less would give the lines below a negative
    // length.
    if (r.Width < 2 || r.Height < 2)
        return;
    mvaddch(r.Top, r.Left, ACS_ULCORNER);
    mvhline(r.Top, r.Left + 1, ACS_HLINE, r.Width - 2);
    mvaddch(r.Top, r.Left + r.Width - 1, ACS_URCORNER);
    mvvline(r.Top + 1, r.Left, ACS_VLINE, r.Height - 2);
    mvvline(r.Top + 1, r.Left + r.Width - 1, ACS_VLINE, r.Height - 2);
    mvaddch(r.Top + r.Height - 1, r.Left, ACS_LLCORNER);
    mvhline(r.Top + r.Height - 1, r.Left + 1, ACS_HLINE, r.Width - 2);
    mvaddch(r.Top + r.Height - 1, r.Left + r.Width - 1, ACS_LRCORNER);
}

void DrawScrollBar(const TerminalDialog& dialog, int lineCount)
{
    const CellRect area = dialog.TextArea();
    if (!dialog.Scrolls() || area.Height < 3)
        return;
    const int column = area.Left + area.Width;
    mvaddch(area.Top, column, ACS_UARROW);
    mvaddch(area.Top + area.Height - 1, column, ACS_DARROW);
    const int track = area.Height - 2;
    mvvline(area.Top + 1, column, ACS_CKBOARD, track);
    const int last = lineCount - area.Height;
    const int thumb = last > 0 ? dialog.FirstVisible() * (track - 1) / last : 0;
    mvaddch(area.Top + 1 + thumb, column, ' ' | A_REVERSE);
}

void Draw(const TerminalDialog& dialog, int lineCount)
{
    // erase blanks only curses' own copy of the screen, so refresh sends just the cells that
    // changed and the redraw on every turn doesn't flicker.
    erase();
    const ViewerLayout& layout = dialog.Layout();
    DrawFrame(layout.Box);
    if (layout.Box.Width > 4)
        mvaddnstr(layout.Box.Top, layout.Box.Left + 2, " Quillane Viewer ", layout.Box.Width - 4);

    const bool listFocused = dialog.Focus() == ViewerFocus::List;
    if (listFocused)
        attron(A_BOLD);
    DrawFrame(layout.List);
    attroff(A_BOLD);
    const CellRect area = dialog.TextArea();
    const std::vector<std::string> rows = dialog.VisibleRows();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const bool selected = dialog.FirstVisible() + i == dialog.Selection();
        if (selected)
            attron(listFocused ? A_REVERSE : A_UNDERLINE);
        mvaddstr(area.Top + i, area.Left, rows[static_cast<std::size_t>(i)].c_str());
        if (selected) {
            // The highlight spans the row, as in a list box.
            const int shown = CharacterCount(rows[static_cast<std::size_t>(i)]);
            // hline starts at the cursor, which mvaddstr left after the text, and draws with the
            // row's attribute, so it has to come before attroff.
            if (shown < area.Width)
                hline(' ', area.Width - shown);
        }
        attroff(A_REVERSE | A_UNDERLINE);
    }
    DrawScrollBar(dialog, lineCount);

    // The default button, its label centred; reversed while it has the focus.
    const CellRect& button = layout.Button;
    if (button.Width >= 4 && button.Height > 0) {
        std::string label(static_cast<std::size_t>(button.Width), ' ');
        label.front() = '[';
        label.back() = ']';
        // At width 10 the label starts at index 4, giving "[   OK   ]"; the smallest width, 4,
        // gives "[OK]".
        label.replace(static_cast<std::size_t>(button.Width / 2 - 1), 2, "OK");
        attron(dialog.Focus() == ViewerFocus::OkButton ? A_REVERSE : A_BOLD);
        mvaddstr(button.Top, button.Left, label.c_str());
        attroff(A_REVERSE | A_BOLD);
    }
    refresh();
}

void WritePlainly(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        std::printf("%s\n", line.c_str());
}

} // namespace

int RunTerminalViewer(const std::vector<std::string>& lines)
{
    // Curses takes the character encoding from the locale, so this comes before newterm.
    std::setlocale(LC_ALL, "");
    // newterm returns null on failure, where initscr would end the program and leave no chance to
    // print the lines.
    SCREEN* const screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr) {
        WritePlainly(lines);
        return TerminalDialog::kOk;
    }
    CatchStopSignals();
    cbreak();
    noecho();
    // Without newline translation Enter arrives as '\r', which KeyOf accepts beside '\n'.
    nonl();
    keypad(stdscr, TRUE);
    curs_set(0);
    // Function keys begin with the Escape byte too, so curses waits this many milliseconds before
    // it reports Escape alone.
    set_escdelay(25);
    // Wakes up now and then to see whether a signal asked it to stop.
    timeout(100);
    mousemask(BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON1_PRESSED, nullptr);
    mouseinterval(200);

    TerminalDialog dialog(lines, COLS, LINES);
    while (!dialog.Ended() && !stopRequested) {
        Draw(dialog, static_cast<int>(lines.size()));
        const int ch = getch();
        // No input within the timeout, or an interrupted or failed read. Without the hang-up
        // check, a vanished terminal would keep the loop spinning on reads that fail at once.
        if (ch == ERR) {
            if (TerminalHungUp())
                break;
            continue;
        }
        if (ch == KEY_RESIZE) {
            dialog.Resize(COLS, LINES);
            continue;
        }
        if (ch == KEY_MOUSE) {
            MEVENT event;
            if (getmouse(&event) == OK)
                dialog.Click(event.x, event.y);
            continue;
        }
        dialog.Press(KeyOf(ch));
    }
    // endwin restores the terminal while the screen still exists, so it comes before delscreen
    // frees it.
    endwin();
    delscreen(screen);
    return dialog.Ended() ? dialog.Result() : TerminalDialog::kCancel;
}
