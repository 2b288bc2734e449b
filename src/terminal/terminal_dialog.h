// The viewer dialog's behaviour in a terminal: focus, selection, scrolling
// and the result, driven by keys, clicks and resizes. It draws nothing; the
// screen code shows what it says.
#pragma once

#include <string>
#include <vector>


#include "terminal/terminal_layout.h"
#include "terminal/terminal_text.h"

enum class ViewerKey { Tab, BackTab, Up, Down, PageUp, PageDown, Home, End, Enter, Escape, Space, Other };

enum class ViewerFocus { OkButton, List };

class TerminalDialog {
public:
    // As the list box's results: 1 for OK or Enter, 0 for Escape.
    static constexpr int kOk = 1;
    static constexpr int kCancel = 0;

    TerminalDialog(std::vector<std::string> lines, int columns, int rows);

    void Resize(int columns, int rows);
    void Press(ViewerKey key);
    // The mouse button pressed, and released, at a cell.
    void MouseDown(int column, int row);
    void MouseUp(int column, int row);
    // The mouse wheel turned by `notches` (down is positive) with the pointer
    // at a cell: over the list it scrolls three lines a notch, as a list box
    // does, and moves neither the selection nor the focus.
    void Wheel(int notches, int column, int row);

    bool HasEnded() const { return Finished; }
    int GetResult() const { return Outcome; }
    ViewerFocus GetFocus() const { return Focused; }
    int GetSelection() const { return Selected; } // -1: nothing selected yet
    int GetFirstVisible() const { return Top; }
    const ViewerLayout& GetLayout() const { return Places; }
    int GetLineCount() const { return static_cast<int>(Lines.size()); }

    // The list's text area: the list inside its border, less the column of
    // the scroll bar at its right.
    CellRect GetTextArea() const;
    // The rows the list shows now, tabs expanded, clipped to the text area.
    std::vector<std::string> GetVisibleRows() const;
    // Whether the lines are more than the list shows, so it scrolls.
    bool IsScrollable() const;

private:
    int GetVisibleCount() const;
    bool IsOnButton(int column, int row) const;
    void MoveSelection(int to);
    void End(int result);

    std::vector<std::string> Lines;
    ViewerLayout Places;
    ViewerFocus Focused = ViewerFocus::OkButton;
    int Selected = -1;
    int Top = 0;
    bool ButtonHeld = false;
    bool Finished = false;
    int Outcome = kCancel;
};
