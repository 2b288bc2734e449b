// The viewer's event loop on a terminal: keys, clicks and resizes turned
// into the dialog's own events until it ends.
#include "terminal/terminal_viewer.h"

#include <curses.h>

#include <cstdio>

#include "terminal/terminal_dialog.h"
#include "terminal/terminal_drawing.h"
#include "terminal/terminal_session.h"
#include "terminal/terminal_text.h"
#include "viewer/list_sinks.h"

namespace {

// Codes with no case of their own become Other, so Press gets a value for whatever the loop hasn't
// already taken as ERR, KEY_RESIZE or KEY_MOUSE.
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

} // namespace

int RunTerminalViewer(const std::vector<std::string>& lines)
{
    TerminalSession session;
    if (!session.IsOk()) {
        // A terminal without cursor addressing still interprets what it is
        // sent: control characters show as placeholders.
        LineWriter out(stdout, ToTerminalText);
        for (const std::string& line : lines)
            out.AddLine(line);
        return TerminalDialog::kOk;
    }

    // Curses sets COLS and LINES when it starts, so the dialog can be laid out only after the
    // session is known to be good.
    TerminalDialog dialog(lines, COLS, LINES);
    while (!dialog.HasEnded() && !TerminalSession::IsStopRequested()) {
        DrawDialog(dialog);
        const int ch = getch();
        // ERR means no key came. Going round again rereads the loop's condition, which is where a
        // stop request is noticed.
        if (ch == ERR) {
            if (TerminalSession::HasHungUp())
                break;
            continue;
        }
        if (ch == KEY_RESIZE) {
            dialog.Resize(COLS, LINES);
            continue;
        }
        if (ch == KEY_MOUSE) {
            MEVENT event;
            if (getmouse(&event) != OK)
                continue;
            // Curses may merge a quick press and release into one BUTTON1_CLICKED event. Both
            // tests accept it, so the dialog still gets MouseDown and then MouseUp at that cell; a
            // separate press or release passes just one test.
            if (event.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED))
                dialog.MouseDown(event.x, event.y);
            if (event.bstate & (BUTTON1_RELEASED | BUTTON1_CLICKED))
                dialog.MouseUp(event.x, event.y);
            continue;
        }
        dialog.Press(KeyOf(ch));
    }
    // A stop request or a hang-up leaves the dialog without a result, which counts as cancelling.
    return dialog.HasEnded() ? dialog.GetResult() : TerminalDialog::kCancel;
}
