// The viewer dialog's rules in a terminal: focus, selection, scrolling, result.
#include "terminal/terminal_dialog.h"

#include <algorithm>
#include <utility>

TerminalDialog::TerminalDialog(std::vector<std::string> lines, int columns, int rows)
    : Lines(std::move(lines))
    , Places(LayoutViewer(columns, rows))
{
    for (std::string& line : Lines)
        line = ToTerminalText(line);
}

void TerminalDialog::Resize(int columns, int rows)
{
    Places = LayoutViewer(columns, rows);
    // Keep the selection in view and no empty rows below the last line.
    const int visible = GetVisibleCount();
    Top = std::max(0, std::min(Top, static_cast<int>(Lines.size()) - visible));
    if (Selected >= 0 && visible > 0) {
        if (Selected < Top)
            Top = Selected;
        else if (Selected >= Top + visible)
            Top = Selected - visible + 1;
    }
}

CellRect TerminalDialog::GetTextArea() const
{
    const CellRect& list = Places.List;
    return {list.Left + 1, list.Top + 1, std::max(0, list.Width - 3), std::max(0, list.Height - 2)};
}

int TerminalDialog::GetVisibleCount() const
{
    return GetTextArea().Height;
}

bool TerminalDialog::IsScrollable() const
{
    return static_cast<int>(Lines.size()) > GetVisibleCount();
}

std::vector<std::string> TerminalDialog::GetVisibleRows() const
{
    std::vector<std::string> rows;
    const CellRect area = GetTextArea();
    for (int i = Top; i < static_cast<int>(Lines.size()) && i < Top + area.Height; ++i)
        rows.push_back(ClipToWidth(ExpandTabs(Lines[static_cast<std::size_t>(i)]), area.Width));
    return rows;
}

void TerminalDialog::MoveSelection(int to)
{
    if (Lines.empty())
        return;
    Selected = std::max(0, std::min(to, static_cast<int>(Lines.size()) - 1));
    const int visible = std::max(1, GetVisibleCount());
    if (Selected < Top)
        Top = Selected;
    else if (Selected >= Top + visible)
        Top = Selected - visible + 1;
}

void TerminalDialog::End(int result)
{
    Finished = true;
    Outcome = result;
}

void TerminalDialog::Press(ViewerKey key)
{
    if (Finished)
        return;
    // A page moves by one line less than the list shows, as a list box does.
    const int page = std::max(1, GetVisibleCount() - 1);
    switch (key) {
    case ViewerKey::Tab:
    case ViewerKey::BackTab:
        // Two controls: either way round, the focus goes to the other one.
        Focused = Focused == ViewerFocus::OkButton ? ViewerFocus::List : ViewerFocus::OkButton;
        break;
    case ViewerKey::Enter:
        // OK is the default button, whichever control has the focus.
        End(kOk);
        break;
    case ViewerKey::Space:
        if (Focused == ViewerFocus::OkButton)
            End(kOk);
        break;
    case ViewerKey::Escape:
        End(kCancel);
        break;
    case ViewerKey::Up:
    case ViewerKey::Down:
    case ViewerKey::PageUp:
    case ViewerKey::PageDown:
    case ViewerKey::Home:
    case ViewerKey::End:
        if (Focused != ViewerFocus::List)
            break;
        switch (key) {
        case ViewerKey::Up: MoveSelection(Selected < 0 ? 0 : Selected - 1); break;
        case ViewerKey::Down: MoveSelection(Selected + 1); break;
        case ViewerKey::PageUp: MoveSelection(Selected < 0 ? 0 : Selected - page); break;
        case ViewerKey::PageDown: MoveSelection(Selected < 0 ? page : Selected + page); break;
        case ViewerKey::Home: MoveSelection(0); break;
        default: MoveSelection(static_cast<int>(Lines.size()) - 1); break;
        }
        break;
    case ViewerKey::Other:
        break;
    }
}

bool TerminalDialog::IsOnButton(int column, int row) const
{
    const CellRect& button = Places.Button;
    return row == button.Top && column >= button.Left && column < button.Left + button.Width;
}

void TerminalDialog::MouseDown(int column, int row)
{
    if (Finished)
        return;
    // A push button takes the focus and waits for the release; a press in
    // the list gives it the focus and selects the line under the pointer.
    if (IsOnButton(column, row)) {
        Focused = ViewerFocus::OkButton;
        ButtonHeld = true;
        return;
    }
    const CellRect area = GetTextArea();
    if (column >= area.Left && column < area.Left + area.Width && row >= area.Top && row < area.Top + area.Height) {
        Focused = ViewerFocus::List;
        const int line = Top + row - area.Top;
        if (line < static_cast<int>(Lines.size()))
            Selected = line;
    }
}

void TerminalDialog::MouseUp(int column, int row)
{
    if (Finished)
        return;
    // The button fires only when the press and the release were both on it.
    const bool fire = ButtonHeld && IsOnButton(column, row);
    ButtonHeld = false;
    if (fire)
        End(kOk);
}

void TerminalDialog::Wheel(int notches, int column, int row)
{
    const CellRect& list = Places.List;
    if (Finished || column < list.Left || column >= list.Left + list.Width || row < list.Top
        || row >= list.Top + list.Height)
        return;
    const int linesPerNotch = 3;
    const int last = std::max(0, static_cast<int>(Lines.size()) - GetVisibleCount());
    Top = std::max(0, std::min(Top + notches * linesPerNotch, last));
}
