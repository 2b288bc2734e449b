// The viewer's event loop on a terminal: keys, clicks and resizes turned
// into the dialog's own events until it ends.
#include "curses_dialog/terminal_viewer.h"

#include <curses.h>

#include "curses_dialog/terminal_drawing.h"
#include "curses_dialog/terminal_session.h"
#include "terminal/terminal_dialog.h"

namespace {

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

// The mouse's report: the wheel scrolls the list, button 1 presses and
// releases.
void TakeMouse(TerminalDialog& dialog)
{
    MEVENT event;
    if (getmouse(&event) != OK)
        return;
    if (event.bstate & BUTTON4_PRESSED)
        dialog.Wheel(-1, event.x, event.y);
    if (event.bstate & BUTTON5_PRESSED)
        dialog.Wheel(1, event.x, event.y);
    if (event.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED))
        dialog.MouseDown(event.x, event.y);
    if (event.bstate & (BUTTON1_RELEASED | BUTTON1_CLICKED))
        dialog.MouseUp(event.x, event.y);
}

// The dialog until it ends, a signal stops the program or the terminal goes
// away. It sleeps while nothing comes, and draws after what came.
void RunDialog(const TerminalSession& session, TerminalDialog& dialog)
{
    DrawDialog(dialog);
    while (!dialog.HasEnded() && TerminalSession::GetStopSignal() == 0) {
        const int ch = getch();
        if (ch == ERR) {
            if (TerminalSession::HasHungUp())
                return;
            session.WaitForInput();
            continue;
        }
        if (ch == KEY_RESIZE) {
            dialog.Resize(COLS, LINES);
        } else if (ch == KEY_MOUSE) {
            TakeMouse(dialog);
        } else if (ch == 27 && getch() != ERR) {
            // Alt and a key arrive as Escape and that key, together: the
            // dialog has no use for it, and it is not Escape.
        } else {
            dialog.Press(KeyOf(ch));
        }
        DrawDialog(dialog);
    }
}

} // namespace

int RunTerminalViewer(const std::vector<std::string>& lines)
{
    int result = TerminalDialog::kCancel;
    {
        TerminalSession session;
        if (!session.IsOk())
            return kNoDialogTerminal;
        TerminalDialog dialog(lines, COLS, LINES);
        RunDialog(session, dialog);
        if (dialog.HasEnded())
            result = dialog.GetResult();
    }
    // The terminal is given back; a signal that stopped the dialog now ends
    // the program, as it would have without the dialog.
    if (const int signal = TerminalSession::GetStopSignal())
        EndBySignal(signal);
    return result;
}
