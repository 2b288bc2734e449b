// The viewer dialog drawn with ncurses: frames, the list with its scroll bar
// and selection, and the OK button.
#include "curses_dialog/terminal_drawing.h"

#include <curses.h>

#include <string>
#include <vector>

namespace {

// Uses whatever attributes are on, which is how DrawDialog gets a bold list frame. A rectangle
// under 2 cells wide or high has no room for separate corners and is skipped.
void DrawFrame(const CellRect& r)
{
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

void DrawScrollBar(const TerminalDialog& dialog)
{
    const CellRect area = dialog.GetTextArea();
    if (!dialog.IsScrollable() || area.Height < 3)
        return;
    const int column = area.Left + area.Width;
    mvaddch(area.Top, column, ACS_UARROW);
    mvaddch(area.Top + area.Height - 1, column, ACS_DARROW);
    const int track = area.Height - 2;
    mvvline(area.Top + 1, column, ACS_CKBOARD, track);
    const int last = dialog.GetLineCount() - area.Height;
    // Scaled so that the last scroll position puts the thumb on the track's bottom cell. With 28
    // lines in 10 rows, track is 8 and last is 18: a first visible line of 9 gives 9 * 7 / 18 = 3,
    // and 18 gives 7. The test keeps a zero out of the division.
    const int thumb = last > 0 ? dialog.GetFirstVisible() * (track - 1) / last : 0;
    mvaddch(area.Top + 1 + thumb, column, ' ' | A_REVERSE);
}

} // namespace

void DrawDialog(const TerminalDialog& dialog)
{
    erase();
    const ViewerLayout& layout = dialog.GetLayout();
    DrawFrame(layout.Box);
    // At a width of 3 the count would be -1, which ncurses takes as the whole string.
    if (layout.Box.Width > 4)
        mvaddnstr(layout.Box.Top, layout.Box.Left + 2, " Quillane Viewer ", layout.Box.Width - 4);

    const bool listFocused = dialog.GetFocus() == ViewerFocus::List;
    if (listFocused)
        attron(A_BOLD);
    DrawFrame(layout.List);
    attroff(A_BOLD);
    const CellRect area = dialog.GetTextArea();
    const std::vector<std::string> rows = dialog.GetVisibleRows();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const bool selected = dialog.GetFirstVisible() + i == dialog.GetSelection();
        if (selected)
            attron(listFocused ? A_REVERSE : A_UNDERLINE);
        // Measured as UTF-8, drawn as the terminal reads its locale's set.
        mvaddstr(area.Top + i, area.Left, ToLocaleCharset(rows[static_cast<std::size_t>(i)]).c_str());
        if (selected) {
            // The highlight spans the row, as in a list box.
            const int shown = DisplayWidth(rows[static_cast<std::size_t>(i)]);
            // The cursor stands just after the text, so the blanks carry on from there in the
            // attributes still on.
            if (shown < area.Width)
                hline(' ', area.Width - shown);
        }
        attroff(A_REVERSE | A_UNDERLINE);
    }
    DrawScrollBar(dialog);

    // The default button, its label centred; reversed while it has the focus.
    const CellRect& button = layout.Button;
    if (button.Width >= 4 && button.Height > 0) {
        std::string label(static_cast<std::size_t>(button.Width), ' ');
        label.front() = '[';
        label.back() = ']';
        // A width of 10 puts OK at index 4, and a width of 4 gives [OK]; any narrower and it would
        // overwrite a bracket.
        label.replace(static_cast<std::size_t>(button.Width / 2 - 1), 2, "OK");
        attron(dialog.GetFocus() == ViewerFocus::OkButton ? A_REVERSE : A_BOLD);
        mvaddstr(button.Top, button.Left, label.c_str());
        attroff(A_REVERSE | A_BOLD);
    }
    // Until here only ncurses' own copy of the screen has changed; this sends the differences to
    // the terminal.
    refresh();
}
