// The terminal dialog's keys, clicks and resizes, as tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/terminal_dialog.h"

namespace {

// Drives a TerminalDialog without a terminal: keys, mouse cells, wheel notches and new sizes go in
// through its methods, and focus, selection, first visible line, rows and result are read back.
// Most tests run a table of cases, each on a fresh dialog, because an end, a scroll or a focus
// left by one case would change the next. The dialog starts on its OK button, so tests of the
// list's keys press Tab first. Mouse positions are worked out from the dialog's own text area and
// button, not written as fixed cells, so they follow the layout.
std::vector<std::string> NumberedLines(int count)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back("Line" + std::to_string(i) + "\t/home/" + std::to_string(i));
    return lines;
}

// 80 by 24: the list shows 18 lines (20 rows less its border).
const int kColumns = 80;
const int kRows = 24;
// The list shows six lines fewer than the terminal has rows, here 24 - 6. The sizes in the resize
// test follow the same rule: 46 rows show 40 lines, 10 show 4 and 8 show 2.
const int kShown = 18;

TEST(TerminalDialog, StartsWithTheFocusOnOkAndNothingSelected)
{
    const TerminalDialog dialog(NumberedLines(3), kColumns, kRows);
    EXPECT_EQ(dialog.GetFocus(), ViewerFocus::OkButton);
    // -1 stands for no selection; lines count from 0.
    EXPECT_EQ(dialog.GetSelection(), -1);
    EXPECT_FALSE(dialog.HasEnded());
    // The tables below compute their expected lines from kShown, so a change of layout should fail
    // here first.
    EXPECT_EQ(dialog.GetTextArea().Height, kShown);
}

// Result counts only where Ended is true; in the other cases it isn't looked at.
struct EndCase {
    const char* Name;
    std::vector<ViewerKey> Keys;
    bool Ended;
    int Result;
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.Name; }

class TerminalDialogEnd : public testing::TestWithParam<EndCase> {};

// Enter ends the dialog with 1 and Escape with 0, whichever part has the focus. Space ends it only
// on the button.
TEST_P(TerminalDialogEnd, EndsAsTheWindowsDialogDoes)
{
    TerminalDialog dialog(NumberedLines(3), kColumns, kRows);
    for (const ViewerKey key : GetParam().Keys)
        dialog.Press(key);
    EXPECT_EQ(dialog.HasEnded(), GetParam().Ended);
    // A result is asked for only once there is one.
    if (GetParam().Ended) {
        EXPECT_EQ(dialog.GetResult(), GetParam().Result);
    }
}

using K = ViewerKey;
// In FirstEndCounts, Escape ends the dialog with 0 and the Enter after it would give 1: the result
// has to stay 0, so keys still queued after the end can't change the answer.
INSTANTIATE_TEST_SUITE_P(Keys, TerminalDialogEnd,
    testing::Values(
        EndCase{"EnterOnOk", {K::Enter}, true, 1},
        EndCase{"EnterInTheList", {K::Tab, K::Down, K::Enter}, true, 1},
        EndCase{"SpaceOnOk", {K::Space}, true, 1},
        EndCase{"SpaceInTheListDoesNothing", {K::Tab, K::Space}, false, 0},
        EndCase{"Escape", {K::Escape}, true, 0},
        EndCase{"EscapeInTheList", {K::Tab, K::Escape}, true, 0},
        EndCase{"FirstEndCounts", {K::Escape, K::Enter}, true, 0},
        EndCase{"OtherKeysDoNothing", {K::Other, K::Down, K::Up}, false, 0}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.Name); });

TEST(TerminalDialog, TabAndBackTabMoveTheFocusBetweenButtonAndList)
{
    // There are two stops, so Tab and BackTab lead to the same place from either. Each is pressed
    // twice to show that it goes round and doesn't stop at an end.
    TerminalDialog dialog(NumberedLines(3), kColumns, kRows);
    dialog.Press(ViewerKey::Tab);
    EXPECT_EQ(dialog.GetFocus(), ViewerFocus::List);
    dialog.Press(ViewerKey::Tab);
    EXPECT_EQ(dialog.GetFocus(), ViewerFocus::OkButton);
    dialog.Press(ViewerKey::BackTab);
    EXPECT_EQ(dialog.GetFocus(), ViewerFocus::List);
    dialog.Press(ViewerKey::BackTab);
    EXPECT_EQ(dialog.GetFocus(), ViewerFocus::OkButton);
}

// Both numbers are indexes into the 100 lines, counted from 0.
struct MoveCase {
    const char* Name;
    std::vector<ViewerKey> Keys; // pressed with the focus in the list
    int Selection;
    int FirstVisible;
};

void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.Name; }

class TerminalDialogList : public testing::TestWithParam<MoveCase> {};

TEST_P(TerminalDialogList, KeysMoveTheSelectionAndScrollToKeepItShown)
{
    TerminalDialog dialog(NumberedLines(100), kColumns, kRows);
    // Moves the focus from OK to the list, without which the keys of the case would do nothing.
    dialog.Press(ViewerKey::Tab);
    for (const ViewerKey key : GetParam().Keys)
        dialog.Press(key);
    EXPECT_EQ(dialog.GetSelection(), GetParam().Selection);
    EXPECT_EQ(dialog.GetFirstVisible(), GetParam().FirstVisible);
}

INSTANTIATE_TEST_SUITE_P(Keys, TerminalDialogList,
    testing::Values(
        MoveCase{"DownSelectsTheFirst", {K::Down}, 0, 0},
        MoveCase{"UpSelectsTheFirst", {K::Up}, 0, 0},
        MoveCase{"DownDown", {K::Down, K::Down}, 1, 0},
        MoveCase{"UpStopsAtTheTop", {K::Down, K::Up, K::Up}, 0, 0},
        MoveCase{"DownPastTheLastShownScrollsOne", std::vector<K>(kShown + 1, K::Down), kShown, 1},
        MoveCase{"PageDownMovesAPageLessOne", {K::Down, K::PageDown}, kShown - 1, 0},
        MoveCase{"PageDownTwiceScrolls", {K::Down, K::PageDown, K::PageDown}, 2 * (kShown - 1), kShown - 1},
        MoveCase{"PageUpFromTheMiddle", {K::End, K::PageUp}, 99 - (kShown - 1), 99 - (kShown - 1)},
        MoveCase{"EndShowsTheLastLines", {K::End}, 99, 100 - kShown},
        MoveCase{"EndStopsAtTheLast", {K::End, K::Down, K::PageDown}, 99, 100 - kShown},
        MoveCase{"HomeAfterEnd", {K::End, K::Home}, 0, 0}),
    [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.Name); });

TEST(TerminalDialog, ListKeysDoNothingWhileTheButtonHasTheFocus)
{
    TerminalDialog dialog(NumberedLines(100), kColumns, kRows);
    for (const ViewerKey key : {K::Down, K::PageDown, K::End})
        dialog.Press(key);
    EXPECT_EQ(dialog.GetSelection(), -1);
    EXPECT_EQ(dialog.GetFirstVisible(), 0);
}

// Places are named in the tables and become cells only inside the test, where the dialog's layout
// is known.
enum class Place { ThirdLine, BelowTheLines, OkButton, Outside };
enum class Button { Down, Up };

struct MouseEvent {
    Button Action;
    Place Where;
};

// There is no field for the result: a dialog ended by the mouse has to give 1, as OK does.
struct MouseCase {
    const char* Name;
    std::vector<MouseEvent> Events;
    bool Ended;
    ViewerFocus Focus;
    int Selection;
};

void PrintTo(const MouseCase& c, std::ostream* out) { *out << c.Name; }

class TerminalDialogMouse : public testing::TestWithParam<MouseCase> {};

TEST_P(TerminalDialogMouse, ActsAsTheListBoxAndPushButtonDo)
{
    TerminalDialog dialog(NumberedLines(5), kColumns, kRows);
    const CellRect area = dialog.GetTextArea();
    const CellRect& button = dialog.GetLayout().Button;
    for (const MouseEvent& event : GetParam().Events) {
        int column = 0;
        int row = 0;
        switch (event.Where) {
        case Place::ThirdLine: column = area.Left + 3, row = area.Top + 2; break;
        // Five lines fill rows 0 to 4 of the list, so row 10 is empty but still inside its 18
        // rows.
        case Place::BelowTheLines: column = area.Left, row = area.Top + 10; break;
        // The button's last cell, to hold that its right edge still counts. For a button at column
        // 10 and 8 wide that is 17, and 18 would be outside.
        case Place::OkButton: column = button.Left + button.Width - 1, row = button.Top; break;
        // On the button's own row, so that only the column puts it outside.
        case Place::Outside: column = button.Left + button.Width + 3, row = button.Top; break;
        }
        if (event.Action == Button::Down)
            dialog.MouseDown(column, row);
        else
            dialog.MouseUp(column, row);
    }
    EXPECT_EQ(dialog.HasEnded(), GetParam().Ended);
    if (GetParam().Ended) {
        EXPECT_EQ(dialog.GetResult(), 1);
    }
    EXPECT_EQ(dialog.GetFocus(), GetParam().Focus);
    EXPECT_EQ(dialog.GetSelection(), GetParam().Selection);
}

using B = Button;
using P = Place;
INSTANTIATE_TEST_SUITE_P(Events, TerminalDialogMouse,
    testing::Values(
        MouseCase{"ClickInTheListSelectsAndFocusesIt", {{B::Down, P::ThirdLine}, {B::Up, P::ThirdLine}}, false,
                  ViewerFocus::List, 2},
        MouseCase{"PressInTheListIsEnough", {{B::Down, P::ThirdLine}}, false, ViewerFocus::List, 2},
        MouseCase{"DoubleClickInTheListOnlySelects",
                  {{B::Down, P::ThirdLine}, {B::Up, P::ThirdLine}, {B::Down, P::ThirdLine}, {B::Up, P::ThirdLine}},
                  false, ViewerFocus::List, 2},
        MouseCase{"ClickBelowTheLinesKeepsTheSelection",
                  {{B::Down, P::ThirdLine}, {B::Up, P::ThirdLine}, {B::Down, P::BelowTheLines},
                   {B::Up, P::BelowTheLines}},
                  false, ViewerFocus::List, 2},
        MouseCase{"ClickOnOkEndsIt", {{B::Down, P::OkButton}, {B::Up, P::OkButton}}, true, ViewerFocus::OkButton, -1},
        MouseCase{"PressOnOkAloneWaitsForTheRelease", {{B::Down, P::OkButton}}, false, ViewerFocus::OkButton, -1},
        MouseCase{"PressOnOkReleaseOutsideDoesNothing", {{B::Down, P::OkButton}, {B::Up, P::Outside}}, false,
                  ViewerFocus::OkButton, -1},
        MouseCase{"PressOutsideReleaseOnOkDoesNothing", {{B::Down, P::Outside}, {B::Up, P::OkButton}}, false,
                  ViewerFocus::OkButton, -1},
        MouseCase{"PressInTheListReleaseOnOkDoesNothing", {{B::Down, P::ThirdLine}, {B::Up, P::OkButton}}, false,
                  ViewerFocus::List, 2}),
    [](const testing::TestParamInfo<MouseCase>& info) { return std::string(info.param.Name); });

// A press on OK takes the focus, wherever it was, even when the release
// then misses the button.
TEST(TerminalDialog, APressOnOkTakesTheFocusFromTheList)
{
    TerminalDialog dialog(NumberedLines(5), kColumns, kRows);
    dialog.Press(ViewerKey::Tab);
    // Without the focus in the list first, the check after the click would pass even if the press
    // did nothing.
    ASSERT_EQ(dialog.GetFocus(), ViewerFocus::List);
    const CellRect& button = dialog.GetLayout().Button;
    dialog.MouseDown(button.Left + 1, button.Top);
    // The release misses the button, so the focus can only have come from the press, and the
    // dialog must stay open.
    dialog.MouseUp(button.Left + button.Width + 3, button.Top);
    EXPECT_EQ(dialog.GetFocus(), ViewerFocus::OkButton);
    EXPECT_FALSE(dialog.HasEnded());
}

// In a scrolled list a click selects the line under the pointer, not the
// line of that row's place from the top.
TEST(TerminalDialog, AClickInAScrolledListSelectsTheLineUnderThePointer)
{
    struct ScrollCase {
        const char* Name;
        std::vector<ViewerKey> Keys;
        int Notches;
    };
    const ScrollCase cases[] = {
        {"ByTheWheel", {}, 3},
        {"ByTheKeys", {ViewerKey::Tab, ViewerKey::End, ViewerKey::Tab}, 0},
        {"NotScrolled", {}, 0},
    };
    for (const ScrollCase& c : cases) {
        TerminalDialog dialog(NumberedLines(100), kColumns, kRows);
        const CellRect area = dialog.GetTextArea();
        for (const ViewerKey key : c.Keys)
            dialog.Press(key);
        // Cases that don't use the wheel pass 0 notches, which must leave the view where the keys
        // put it.
        dialog.Wheel(c.Notches, area.Left, area.Top);
        // Read before the click, so that a scroll caused by the click itself is noticed below.
        const int top = dialog.GetFirstVisible();
        dialog.MouseDown(area.Left + 1, area.Top + 4);
        dialog.MouseUp(area.Left + 1, area.Top + 4);
        EXPECT_EQ(dialog.GetSelection(), top + 4) << c.Name << ", first shown " << top;
        EXPECT_EQ(dialog.GetFirstVisible(), top) << c.Name << ": the click scrolled";
        // The row under the pointer shows the line that is selected.
        const std::string shown = "Line" + std::to_string(top + 4) + " ";
        EXPECT_EQ(dialog.GetVisibleRows()[4].substr(0, shown.size()), shown) << c.Name;
    }
}

TEST(TerminalDialog, ResizeKeepsTheSelectionShownAndNoRowsEmptyBelowTheEnd)
{
    TerminalDialog dialog(NumberedLines(100), kColumns, kRows);
    dialog.Press(ViewerKey::Tab);
    dialog.Press(ViewerKey::End);
    dialog.Resize(132, 46); // 42 rows, 40 shown
    EXPECT_EQ(dialog.GetSelection(), 99);
    EXPECT_EQ(dialog.GetFirstVisible(), 60);
    dialog.Press(ViewerKey::Home);
    dialog.Resize(80, 10); // 4 shown
    EXPECT_EQ(dialog.GetFirstVisible(), 0);
    // With 4 lines shown a page is 3, so the selection goes from 0 to 3 and then to 6, and the
    // view starts at 3.
    dialog.Press(ViewerKey::PageDown);
    dialog.Press(ViewerKey::PageDown);
    dialog.Resize(80, 8); // 2 shown
    EXPECT_EQ(dialog.GetVisibleRows().size(), 2u);
    EXPECT_EQ(dialog.GetVisibleRows()[1].substr(0, 5), "Line" + std::to_string(dialog.GetSelection()));
}

// The wheel scrolls the view as a list box's does: three lines a notch,
// no further than the ends, neither the selection nor the focus moving; a
// wheel away from the list does nothing.
TEST(TerminalDialog, TheWheelScrollsThreeLinesANotchOverTheList)
{
    // Top is the first visible line after all the notches; a positive notch scrolls down.
    struct WheelCase {
        const char* Name;
        std::vector<int> Notches;
        int Top;
    };
    const int shown = TerminalDialog(NumberedLines(100), kColumns, kRows).GetTextArea().Height;
    const WheelCase cases[] = {
        {"OneNotchDown", {1}, 3},
        {"TwoDownOneUp", {1, 1, -1}, 3},
        {"UpAtTheTop", {-1}, 0},
        {"NoFurtherThanTheEnd", std::vector<int>(60, 1), 100 - shown},
        {"BackToTheTop", {10, -20}, 0},
    };
    for (const WheelCase& c : cases) {
        TerminalDialog dialog(NumberedLines(100), kColumns, kRows);
        const CellRect area = dialog.GetTextArea();
        for (const int notches : c.Notches)
            dialog.Wheel(notches, area.Left + 2, area.Top + 1);
        EXPECT_EQ(dialog.GetFirstVisible(), c.Top) << c.Name;
        // Unlike the keys, the wheel moves the view alone, so the selection may be out of sight
        // afterwards.
        EXPECT_EQ(dialog.GetSelection(), -1) << c.Name;
        EXPECT_EQ(dialog.GetFocus(), ViewerFocus::OkButton) << c.Name;
    }
    TerminalDialog dialog(NumberedLines(100), kColumns, kRows);
    const CellRect& button = dialog.GetLayout().Button;
    dialog.Wheel(1, button.Left, button.Top);
    EXPECT_EQ(dialog.GetFirstVisible(), 0) << "a wheel over the button scrolled the list";
    // Three lines fit into 18 rows, so the last possible top is 0 and not a negative number.
    TerminalDialog few(NumberedLines(3), kColumns, kRows);
    few.Wheel(1, few.GetTextArea().Left, few.GetTextArea().Top);
    EXPECT_EQ(few.GetFirstVisible(), 0) << "a list that fits scrolled";
}

TEST(TerminalDialog, VisibleRowsAreExpandedAndClippedToTheList)
{
    std::vector<std::string> lines = {"Fonts\t/usr/share/fonts", std::string(200, 'x')};
    const TerminalDialog dialog(lines, kColumns, kRows);
    const std::vector<std::string> rows = dialog.GetVisibleRows();
    // Rows are returned only for lines that exist: two here, not the 18 that the list has room
    // for.
    ASSERT_EQ(rows.size(), 2u);
    // The tab becomes as many spaces as reach the first tab stop: "Fonts" takes 5 columns, so the
    // path starts at column kFirstTabStop.
    EXPECT_EQ(rows[0], "Fonts" + std::string(kFirstTabStop - 5, ' ') + "/usr/share/fonts");
    // The 200 characters are cut at the list's width and not wrapped, which would have made a
    // third row.
    EXPECT_EQ(rows[1], std::string(static_cast<std::size_t>(dialog.GetTextArea().Width), 'x'));
    EXPECT_FALSE(dialog.IsScrollable());
}

} // namespace
