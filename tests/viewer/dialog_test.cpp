// The viewer dialog in this process: DialogBoxParamA with ViewerDialogProc
// and this program's copy of the dialog template, driven from inside its
// own modal loop by a thread timer.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "resources/resource.h"
#include "support/dialog_closing.h"
#include "support/temp_dir.h"
#include "support/test_home.h"
#include "viewer/viewer_dialog.h"
#include "win32_api.h"

namespace {

std::function<void(HWND)> pendingAction;

BOOL CALLBACK TakeDialog(HWND window, LPARAM found)
{
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    if (std::string(className) != "#32770" || !IsWindowVisible(window))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// Runs in the dialog's modal loop; acts once the dialog is on screen.
void CALLBACK ActOnDialog(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), TakeDialog, reinterpret_cast<LPARAM>(&dialog));
    if (dialog == nullptr)
        return;
    KillTimer(nullptr, timer);
    const auto action = pendingAction;
    pendingAction = nullptr;
    action(dialog);
}

const INT_PTR kStillOpen = 42;
const INT_PTR kLeftOpen = 43;
const UINT kGuardMs = 5000;

// Ends a dialog that is still open when the guard's time is up: whatever
// the test did was meant to close it, or the test would have ended it.
void CALLBACK EndDialogLeftOpen(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), TakeDialog, reinterpret_cast<LPARAM>(&dialog));
    if (dialog != nullptr)
        EndDialog(dialog, kLeftOpen);
}

// Shows the viewer dialog, runs `action` on it from within its modal loop
// and returns the dialog's result. A dialog still open after five seconds
// is ended by a guard, and the test fails, instead of waiting for CTest.
INT_PTR RunViewerDialog(std::function<void(HWND)> action)
{
    pendingAction = std::move(action);
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, ActOnDialog);
    const UINT_PTR guard = SetTimer(nullptr, 0, kGuardMs, EndDialogLeftOpen);
    const INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_VIEWER), nullptr,
                                           ViewerDialogProc, 0);
    KillTimer(nullptr, timer);
    KillTimer(nullptr, guard);
    EXPECT_NE(result, kLeftOpen) << "the dialog was still open after " << kGuardMs << " ms; the guard ended it";
    return result;
}

// The configuration beside this program; the dialog tests take turns, as
// CTest is told, so that none reads another's.
class ViewerDialog : public testing::Test {
protected:
    void SetUp() override
    {
        char self[MAX_PATH];
        const DWORD length = GetModuleFileNameA(nullptr, self, MAX_PATH);
        std::string path(self, length);
        IniPath = path.substr(0, path.rfind('\\')) + "\\Quillane.ini";
        WriteIni("[Quillane]\r\nFonts=20\r\nDesktop=0\r\nInvalid=-1\r\nProfile=40\r\n");
    }

    void TearDown() override { DeleteFileA(IniPath.c_str()); }

    void WriteIni(const std::string& text) const
    {
        TempDir scratch;
        const std::string written = scratch.WriteFile("Quillane.ini", text);
        CopyFileA(written.c_str(), IniPath.c_str(), FALSE);
    }

    TestHome Home;
    std::string IniPath;
};

TEST_F(ViewerDialog, EnterEndsItWithOneThroughTheOkButton)
{
    HWND focused = nullptr;
    HWND okButton = nullptr;
    const INT_PTR result = RunViewerDialog([&](HWND dialog) {
        focused = GetFocus();
        okButton = GetDlgItem(dialog, IDC_OK_BUTTON);
        PressKey(focused, VK_RETURN);
    });
    EXPECT_EQ(result, 1);
    EXPECT_NE(okButton, nullptr);
    EXPECT_EQ(focused, okButton) << "the OK button has the focus after initialisation";
}

TEST_F(ViewerDialog, EnterInTheListAlsoEndsItWithOne)
{
    const INT_PTR result = RunViewerDialog([](HWND dialog) {
        const HWND list = GetDlgItem(dialog, IDC_FOLDER_LIST);
        SetFocus(list);
        PressKey(list, VK_RETURN);
    });
    EXPECT_EQ(result, 1);
}

class ViewerDialogClose : public ViewerDialog, public testing::WithParamInterface<CloseWay> {};

TEST_P(ViewerDialogClose, EndsItWithTheResultOfThatWay)
{
    EXPECT_EQ(RunViewerDialog([](HWND dialog) { GetParam().Close(dialog, GetFocus()); }), GetParam().DialogResult);
}

INSTANTIATE_TEST_SUITE_P(Ways, ViewerDialogClose, testing::ValuesIn(kCloseWays),
    [](const testing::TestParamInfo<CloseWay>& info) { return std::string(info.param.Name); });

TEST_F(ViewerDialog, ClicksInTheListLeaveItOpen)
{
    bool openAfterClicks = false;
    LRESULT selection = LB_ERR;
    const INT_PTR result = RunViewerDialog([&](HWND dialog) {
        const HWND list = GetDlgItem(dialog, IDC_FOLDER_LIST);
        // What the list box itself sends on a click and a double click...
        for (const WORD code : {LBN_SELCHANGE, LBN_DBLCLK, LBN_SETFOCUS, LBN_KILLFOCUS})
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_FOLDER_LIST, code), reinterpret_cast<LPARAM>(list));
        // ...and a real double click on the second line.
        RECT item;
        SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
        const LPARAM at = MAKELPARAM(item.left + 5, (item.top + item.bottom) / 2);
        SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(list, WM_LBUTTONUP, 0, at);
        SendMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        SendMessageA(list, WM_LBUTTONUP, 0, at);
        selection = SendMessageA(list, LB_GETCURSEL, 0, 0);
        openAfterClicks = IsWindow(dialog) && IsWindowVisible(dialog);
        EndDialog(dialog, kStillOpen);
    });
    EXPECT_EQ(result, kStillOpen);
    EXPECT_TRUE(openAfterClicks);
    EXPECT_EQ(selection, 1) << "the click selects the line it hits";
}

TEST_F(ViewerDialog, TheIdokCommandLeavesItOpen)
{
    // The OK button's id is 1002; IDOK (1), which Enter sends where no
    // default button answers, has no case of its own.
    bool open = false;
    const INT_PTR result = RunViewerDialog([&](HWND dialog) {
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        open = IsWindow(dialog) && IsWindowVisible(dialog);
        EndDialog(dialog, kStillOpen);
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(result, kStillOpen);
}

// Where each run of ink starts along the middle band of list item 0, as the
// list box draws it, in client pixels.
std::vector<int> InkStartsOfFirstItem(HWND list)
{
    RECT client;
    GetClientRect(list, &client);
    RECT item;
    SendMessageA(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom; // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    SendMessageA(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT | PRF_ERASEBKGND);
    GdiFlush();

    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    const auto at = [&](int x, int y) { return pixels[y * client.right + x] & 0xFFFFFF; };
    const std::uint32_t background = at(client.right - 2, (item.top + item.bottom) / 2);
    std::vector<int> starts;
    bool inInk = false;
    int blank = 0;
    for (int x = item.left; x < item.right && x < client.right; ++x) {
        bool ink = false;
        for (int y = item.top + 1; y < item.bottom - 1; ++y)
            ink = ink || at(x, y) != background;
        // A gap of a few blank columns ends a run; a glyph's own gaps don't.
        if (ink && !inInk && (starts.empty() || blank >= 4))
            starts.push_back(x);
        blank = ink ? 0 : blank + 1;
        inInk = ink || (inInk && blank < 4);
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return starts;
}

TEST_F(ViewerDialog, TheListsColumnsStartAtItsTabStopsOf150And300Units)
{
    std::vector<int> starts;
    RECT stops = {150, 0, 300, 0};
    RunViewerDialog([&](HWND dialog) {
        const HWND list = GetDlgItem(dialog, IDC_FOLDER_LIST);
        SendMessageA(list, LB_RESETCONTENT, 0, 0);
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("W\tW\tW"));
        starts = InkStartsOfFirstItem(list);
        MapDialogRect(dialog, &stops);
        EndDialog(dialog, kStillOpen);
    });
    // The same letter at each start, so the distances are the stops'.
    ASSERT_EQ(starts.size(), 3u) << testing::PrintToString(starts);
    EXPECT_NEAR(starts[1] - starts[0], stops.left, 1) << "the first stop, 150 units";
    EXPECT_NEAR(starts[2] - starts[0], stops.right, 1) << "the second stop, 300 units";
}

TEST_F(ViewerDialog, ListHoldsTheLinesInFileOrder)
{
    std::vector<std::string> lines;
    RunViewerDialog([&](HWND dialog) {
        const HWND list = GetDlgItem(dialog, IDC_FOLDER_LIST);
        const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            std::string text(static_cast<size_t>(SendMessageA(list, LB_GETTEXTLEN, i, 0)), '\0');
            SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&text[0]));
            lines.push_back(text.c_str());
        }
        EndDialog(dialog, kStillOpen);
    });
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Fonts\t" + Home.ExpectedPath(CSIDL_FONTS));
    EXPECT_EQ(lines[1], "Desktop\t" + Home.ExpectedPath(CSIDL_DESKTOP));
    EXPECT_EQ(lines[2].substr(0, 8), "Invalid\t");
    EXPECT_EQ(lines[3], "Profile\t" + Home.ExpectedPath(CSIDL_PROFILE));
}

TEST_F(ViewerDialog, WithoutAConfigurationTheListIsEmptyAndTheDialogCloses)
{
    DeleteFileA(IniPath.c_str());
    LRESULT count = -1;
    const INT_PTR result = RunViewerDialog([&](HWND dialog) {
        count = SendDlgItemMessageA(dialog, IDC_FOLDER_LIST, LB_GETCOUNT, 0, 0);
        PressKey(GetFocus(), VK_RETURN);
    });
    EXPECT_EQ(count, 0);
    EXPECT_EQ(result, 1);
}

struct Placement {
    int Id; // 0 for the dialog's client area
    int X, Y, Width, Height;
};

// Position and size in pixels, each converted on its own as the dialog
// manager converts a template's numbers (MulDiv by the base units).
RECT ToPixels(HWND dialog, const Placement& p)
{
    RECT place = {p.X, p.Y, p.Width, p.Height};
    MapDialogRect(dialog, &place);
    return place;
}

TEST_F(ViewerDialog, ControlsSitWhereTheTemplatePutsThemInDialogUnits)
{
    const Placement kPlacements[] = {
        {0, 0, 0, 528, 369},
        {IDC_OK_BUTTON, 238, 348, 50, 14},
        {IDC_FOLDER_LIST, 7, 7, 514, 333},
    };
    std::vector<std::string> mismatches;
    RunViewerDialog([&](HWND dialog) {
        for (const Placement& p : kPlacements) {
            const RECT expected = ToPixels(dialog, p);
            RECT actual;
            if (p.Id == 0) {
                GetClientRect(dialog, &actual);
            } else {
                GetWindowRect(GetDlgItem(dialog, p.Id), &actual);
                MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&actual), 2);
            }
            actual.right -= actual.left;
            actual.bottom -= actual.top;
            if (!EqualRect(&expected, &actual)) {
                const auto text = [](const RECT& r) {
                    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + ","
                           + std::to_string(r.bottom);
                };
                mismatches.push_back("control " + std::to_string(p.Id) + ": " + text(actual) + " instead of "
                                     + text(expected));
            }
        }
        EndDialog(dialog, kStillOpen);
    });
    EXPECT_TRUE(mismatches.empty()) << testing::PrintToString(mismatches);
}

} // namespace
