// Quillane.exe as a user gets it: copied into a folder of its own with a
// Quillane.ini, started, inspected and closed from this second process; and
// its resources read back from the file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <regex>
#include <string>
#include <vector>

#include "quillane_version.h"
#include "resources/resource.h"
#include "support/dialog_closing.h"
#include "support/temp_dir.h"
#include "support/test_home.h"
#include "win32_api.h"
#include "program/dialog_template.h"

namespace {

// A new Wine process can take a while to show its first window; a dialog
// told to close closes at once, so five seconds mean it won't.
const DWORD kStartTimeoutMs = 15000;
// It also limits how long WaitFor polls, and how long the destructor of RunningViewer waits after
// TerminateProcess.
const DWORD kExitTimeoutMs = 5000;

// Travels through EnumWindows as its LPARAM: the caller fills in ProcessId, and Found stays null
// as long as no window has matched.
struct WindowSearch {
    DWORD ProcessId;
    HWND Found;
};

// Returning FALSE stops the enumeration at the first match. EnumWindows then returns FALSE as
// well, so the caller goes by Found and not by its result.
BOOL CALLBACK TakeProcessDialog(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // A longer class name is cut to 15 characters, which still can't equal the six of "#32770".
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    // "#32770" is the system's window class for dialogs. Asking for visibility skips a dialog that
    // exists but isn't shown yet, so the caller's polling goes on until it is on the screen.
    if (owner != search->ProcessId || std::string(className) != "#32770" || !IsWindowVisible(window))
        return TRUE;
    search->Found = window;
    return FALSE;
}

std::string ClassOf(HWND window)
{
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// Cross-process LB_GETTEXT is asked for with the W message: Wine has been
// seen to answer the A message with UTF-16 text.
std::vector<std::string> ListLines(HWND list)
{
    std::vector<std::string> lines;
    // LB_ERR is negative and LRESULT is signed, so a failed count gives no lines.
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // LB_GETTEXTLEN leaves out the terminating null that LB_GETTEXT writes, hence the one
        // more.
        std::wstring wide(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&wide[0]));
        std::string text(wide.size() * 2, '\0');
        const int length = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, &text[0], static_cast<int>(text.size()),
                                               nullptr, nullptr);
        // With -1 as the input length the result counts the terminating null: "OK" gives 3, and
        // the text is cut to 2. A failed conversion gives 0 and an empty line; 0 - 1 as a size
        // would be huge.
        text.resize(length > 0 ? static_cast<size_t>(length - 1) : 0);
        lines.push_back(text);
    }
    return lines;
}

// A copy of Quillane.exe running from a temporary folder.
class RunningViewer {
public:
    // A null `ini` leaves the folder without a configuration. If the program can't be started, or
    // shows no dialog in time, Dialog stays null; a constructor can't return that, so each test
    // asserts GetDialog() before it uses the window.
    explicit RunningViewer(const char* ini)
    {
        Program = Folder.PathOf("Quillane.exe");
        std::filesystem::copy_file(QUILLANE_EXE, Program);
        if (ini != nullptr)
            Folder.WriteFile("Quillane.ini", ini);

        // It starts in this process's current directory, not its own
        // folder, as from a shortcut: the file is found beside the program.
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        // The quotes keep a path with spaces in it as one argument. The line is a string of its
        // own because CreateProcess takes a writable buffer for it.
        std::string commandLine = "\"" + Program + "\"";
        if (!CreateProcessA(Program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &Process))
            return;
        // This returns when the program first waits for input, which needn't mean that its dialog
        // is visible; the loop below waits for that.
        WaitForInputIdle(Process.hProcess, kStartTimeoutMs);
        WindowSearch search{Process.dwProcessId, nullptr};
        // Only the sleeps are counted, so the limit is 300 rounds of 50 ms and the real time can
        // be a little longer.
        for (DWORD waited = 0; search.Found == nullptr && waited < kStartTimeoutMs; waited += 50) {
            EnumWindows(TakeProcessDialog, reinterpret_cast<LPARAM>(&search));
            if (search.Found == nullptr)
                Sleep(50);
        }
        Dialog = search.Found;
    }

    // Ends a viewer that a failed test left running. Members are destroyed after this body, so the
    // process is gone before Folder is; Windows doesn't let the file of a running program be
    // deleted.
    ~RunningViewer()
    {
        // Process starts zeroed, so a null handle means that CreateProcessA didn't succeed and
        // there is nothing to end or close.
        if (Process.hProcess == nullptr)
            return;
        // A timeout of 0 doesn't wait; it only asks whether the process is still running.
        if (WaitForSingleObject(Process.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(Process.hProcess, 99);
        // TerminateProcess returns before the process has ended, so its end is waited for here.
        WaitForSingleObject(Process.hProcess, kExitTimeoutMs);
        CloseHandle(Process.hThread);
        CloseHandle(Process.hProcess);
    }

    HWND GetDialog() const { return Dialog; }

    // GetFocus sees only the calling thread's windows; GetGUIThreadInfo answers for a thread of
    // another process. It is asked about the program's first thread, so this holds as long as the
    // dialog runs there. If the call fails, the result is null.
    HWND GetFocusedControl() const
    {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(Process.dwThreadId, &info);
        return info.hwndFocus;
    }

    // Waits for the program to end; its exit code, or -1 if it didn't.
    int WaitForExit() const
    {
        if (WaitForSingleObject(Process.hProcess, kExitTimeoutMs) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        GetExitCodeProcess(Process.hProcess, &code);
        return static_cast<int>(code);
    }

private:
    TempDir Folder;
    std::string Program;
    PROCESS_INFORMATION Process{};
    HWND Dialog = nullptr;
};

// The numbers are CSIDL values: 0 is CSIDL_DESKTOP, 20 CSIDL_FONTS and 40 CSIDL_PROFILE. 999 is
// there to give a line with an error text in place of a path. Tests refer to these lines by index,
// so a change of order or number reaches them too.
const char kIni[] = "[Quillane]\r\nDesktop=0\r\nFonts=20\r\nNothing=999\r\nProfile=40\r\n";

TEST(QuillaneProgram, ShowsTheViewerWithItsControls)
{
    RunningViewer viewer(kIni);
    const HWND dialog = viewer.GetDialog();
    ASSERT_NE(dialog, nullptr);

    char caption[64] = {};
    GetWindowTextA(dialog, caption, sizeof caption);
    EXPECT_STREQ(caption, "Quillane Viewer");
    const LONG style = GetWindowLongA(dialog, GWL_STYLE);
    // Compared with the whole mask because WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME; a
    // test for non-zero would also pass for a mere border.
    EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_SYSMENU), WS_POPUP | WS_CAPTION | WS_SYSMENU);
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0) << "fixed size, no minimise or maximise box";

    // Template order is the tab order: the button first, then the list.
    const HWND first = GetWindow(dialog, GW_CHILD);
    const HWND second = GetWindow(first, GW_HWNDNEXT);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetDlgCtrlID(first), IDC_OK_BUTTON);
    EXPECT_EQ(GetDlgCtrlID(second), IDC_FOLDER_LIST);
    // Nothing may follow the list: these two are the dialog's only controls.
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), nullptr);

    const HWND button = GetDlgItem(dialog, IDC_OK_BUTTON);
    EXPECT_STRCASEEQ(ClassOf(button).c_str(), "Button");
    const LONG buttonStyle = GetWindowLongA(button, GWL_STYLE);
    // Button types are numbers in the low bits, not flags of their own. BS_DEFPUSHBUTTON is 1 and
    // BS_AUTOCHECKBOX is 3, so without the mask and the comparison a check box would pass as well.
    EXPECT_EQ(buttonStyle & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_TRUE(buttonStyle & WS_TABSTOP);
    char text[16] = {};
    GetWindowTextA(button, text, sizeof text);
    EXPECT_STREQ(text, "OK");
    EXPECT_EQ(viewer.GetFocusedControl(), button);

    const HWND list = GetDlgItem(dialog, IDC_FOLDER_LIST);
    EXPECT_STRCASEEQ(ClassOf(list).c_str(), "ListBox");
    const LONG listStyle = GetWindowLongA(list, GWL_STYLE);
    EXPECT_TRUE(listStyle & LBS_USETABSTOPS);
    EXPECT_TRUE(listStyle & LBS_NOINTEGRALHEIGHT);
    EXPECT_TRUE(listStyle & LBS_NOTIFY);
    EXPECT_TRUE(listStyle & WS_TABSTOP);
    // Without LBS_SORT the lines stay in the order in which they were added, which the test of the
    // file order depends on.
    EXPECT_FALSE(listStyle & LBS_SORT);
}

TEST(QuillaneProgram, ControlsKeepTheTemplatesProportionsInDialogUnits)
{
    RunningViewer viewer(kIni);
    const HWND dialog = viewer.GetDialog();
    ASSERT_NE(dialog, nullptr);

    // MapDialogRect answers only inside the dialog's own process; from here
    // the pixels per unit come from the distance between the two controls'
    // corners, and every other edge must agree with them.
    const auto rectOf = [&](int id) {
        RECT r;
        GetWindowRect(GetDlgItem(dialog, id), &r);
        // GetWindowRect gives screen coordinates; from null, the screen, they are mapped to the
        // dialog's client area. The RECT is taken as two points, hence the 2.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    const RECT list = rectOf(IDC_FOLDER_LIST);
    const RECT button = rectOf(IDC_OK_BUTTON);
    RECT client;
    GetClientRect(dialog, &client);
    // In the template the list's corner is at 7, 7 and the button's at 238, 348, so 231 units lie
    // between them across and 341 down. With 1.5 pixels to a unit the distance across is about 346
    // pixels, and 346 / 231 gives back 1.5. The numbers must agree with those in
    // DialogTemplateIsGermanWithEveryPropertyAndControl.
    const double perUnitX = (button.left - list.left) / double(238 - 7);
    const double perUnitY = (button.top - list.top) / double(348 - 7);
    // Each expected value below is multiplied by these two, so a scale near zero has to end the
    // test first.
    ASSERT_GT(perUnitX, 0.5);
    ASSERT_GT(perUnitY, 0.5);

    // Edges are whole pixels, and the scale itself comes from such rounded edges, so two pixels
    // either way are allowed. At 1.5 pixels to a unit a width of 514 units is 771, and 769 to 773
    // pass.
    const auto closeTo = [](double pixels, double expected) { return pixels >= expected - 2 && pixels <= expected + 2; };
    EXPECT_TRUE(closeTo(list.left, 7 * perUnitX)) << list.left;
    EXPECT_TRUE(closeTo(list.top, 7 * perUnitY)) << list.top;
    EXPECT_TRUE(closeTo(list.right - list.left, 514 * perUnitX)) << list.right - list.left;
    EXPECT_TRUE(closeTo(list.bottom - list.top, 333 * perUnitY)) << list.bottom - list.top;
    EXPECT_TRUE(closeTo(button.right - button.left, 50 * perUnitX)) << button.right - button.left;
    EXPECT_TRUE(closeTo(button.bottom - button.top, 14 * perUnitY)) << button.bottom - button.top;
    // A client rectangle starts at 0, 0, so its right and bottom are the width and the height.
    EXPECT_TRUE(closeTo(client.right, 528 * perUnitX)) << client.right;
    EXPECT_TRUE(closeTo(client.bottom, 369 * perUnitY)) << client.bottom;
}

TEST(QuillaneProgram, ListsALinePerEntryInFileOrder)
{
    // Made before the viewer and, as locals go in reverse order, destroyed after it. The viewer is
    // started with this process's environment as it is at that moment.
    TestHome home;
    RunningViewer viewer(kIni);
    ASSERT_NE(viewer.GetDialog(), nullptr);
    const std::vector<std::string> lines = ListLines(GetDlgItem(viewer.GetDialog(), IDC_FOLDER_LIST));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Desktop\t" + home.ExpectedPath(CSIDL_DESKTOP));
    EXPECT_EQ(lines[1], "Fonts\t" + home.ExpectedPath(CSIDL_FONTS));
    // "Nothing" and the tab are 8 characters, so the text proper starts at index 8. It is a system
    // error text whose language varies, so the test checks only that it doesn't name a folder.
    EXPECT_EQ(lines[2].substr(0, 8), "Nothing\t");
    EXPECT_FALSE(home.NamesFolder(lines[2].substr(8))) << lines[2];
    EXPECT_EQ(lines[3], "Profile\t" + home.ExpectedPath(CSIDL_PROFILE));
}

class QuillaneProgramClose : public testing::TestWithParam<CloseWay> {};

TEST_P(QuillaneProgramClose, EndsTheProgramWithExitCodeZero)
{
    RunningViewer viewer(kIni);
    ASSERT_NE(viewer.GetDialog(), nullptr);
    // DialogResult isn't looked at here: from outside the process only the exit code can be seen,
    // and it must be 0 for each way of closing, confirming or cancelling.
    GetParam().Close(viewer.GetDialog(), viewer.GetFocusedControl());
    EXPECT_EQ(viewer.WaitForExit(), 0);
}

// The name becomes the last part of the test's name, so each Name in kCloseWays must be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Ways, QuillaneProgramClose, testing::ValuesIn(kCloseWays),
    [](const testing::TestParamInfo<CloseWay>& info) { return std::string(info.param.Name); });

TEST(QuillaneProgram, WithoutAConfigurationShowsAnEmptyListAndClosesNormally)
{
    RunningViewer viewer(nullptr);
    ASSERT_NE(viewer.GetDialog(), nullptr);
    EXPECT_EQ(SendMessageW(GetDlgItem(viewer.GetDialog(), IDC_FOLDER_LIST), LB_GETCOUNT, 0, 0), 0);
    PressKey(viewer.GetFocusedControl(), VK_RETURN);
    EXPECT_EQ(viewer.WaitForExit(), 0);
}

// ---- Ctrl+C in the list ---------------------------------------------------

// The clipboard's CF_TEXT, or "(none)".
std::string ClipboardText()
{
    std::string text = "(none)";
    // Only one window at a time can have the clipboard open, and other programs use it too. The
    // text returned here makes a comparison fail with the reason in its message.
    if (!OpenClipboard(nullptr))
        return "(clipboard busy)";
    if (const HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const auto* chars = static_cast<const char*>(GlobalLock(data))) {
            // The memory belongs to the clipboard, so the text is copied while it is locked and
            // the clipboard still open.
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// A failed ASSERT_TRUE leaves only this function. The test that called it goes on, with the
// failure recorded.
void SetClipboardText(const std::string& text)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    // Removes the text in other formats too, so that none from before is left beside the new
    // CF_TEXT.
    EmptyClipboard();
    // SetClipboardData wants movable memory, and CF_TEXT ends at a null, which the one extra byte
    // holds.
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    // Once this succeeds the memory belongs to the system, so it isn't freed here.
    EXPECT_NE(SetClipboardData(CF_TEXT, memory), nullptr);
    CloseClipboard();
}

// Keys as the keyboard gives them, to whatever window has the focus: the
// press of each in turn, then the releases the other way round.
void TypeChord(std::initializer_list<WORD> keys)
{
    // For Ctrl and C this becomes four events: Ctrl down, C down, C up, Ctrl up. Ctrl is thus held
    // for the whole of C's press.
    std::vector<INPUT> inputs;
    for (const WORD key : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
    }
    for (auto key = keys.end(); key != keys.begin();) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *--key;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    // Sent in one call, so that no other input gets between the events of a chord.
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Polls because the viewer handles its input in its own time, in another process. It asks up to
// 250 times, 20 ms apart.
bool WaitFor(const std::function<bool()>& done)
{
    for (DWORD waited = 0; waited < kExitTimeoutMs; waited += 20) {
        if (done())
            return true;
        Sleep(20);
    }
    // One last look, for a state reached during the final sleep.
    return done();
}

// Selected counts from 0 in the order of kIni.
struct CopyCase {
    const char* Name;
    int Selected; // the list line selected, or -1 for none
};

// GoogleTest finds this by its name and prints the case's name; otherwise it would show the bytes
// of the struct.
void PrintTo(const CopyCase& c, std::ostream* out) { *out << c.Name; }

class QuillaneProgramCopy : public testing::TestWithParam<CopyCase> {};

// The keys typed as a user types them, into the dialog in the foreground:
// Tab into the list, Ctrl+C, then Down, whose move of the selection shows
// that the keys before it were taken.
TEST_P(QuillaneProgramCopy, CtrlCPutsTheSelectedLinesTextAfterItsTabOnTheClipboard)
{
    TestHome home;
    RunningViewer viewer(kIni);
    const HWND dialog = viewer.GetDialog();
    ASSERT_NE(dialog, nullptr);
    const HWND list = GetDlgItem(dialog, IDC_FOLDER_LIST);
    const std::vector<std::string> lines = ListLines(list);
    ASSERT_EQ(lines.size(), 4u);
    // A text of the test's own, so that a path left by an earlier case can't pass for one copied
    // now.
    const std::string before = "the clipboard as it was";
    SetClipboardText(before);

    // For LB_SETCURSEL, -1 means to clear the selection, so the case with none selected needs no
    // branch.
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(GetParam().Selected), 0);
    // SendInput is aimed at no window; the keys go to whatever is in the foreground, which
    // therefore has to be the dialog.
    SetForegroundWindow(dialog);
    TypeChord({VK_TAB});
    ASSERT_TRUE(WaitFor([&] { return viewer.GetFocusedControl() == list; })) << "Tab puts the focus on the list";
    TypeChord({VK_CONTROL, 'C'});
    TypeChord({VK_DOWN});
    // Keys are handled in the order typed, so once Down has worked Ctrl+C is done and the
    // clipboard can be read without polling. With nothing selected LB_GETCURSEL gives LB_ERR,
    // which is -1 like Selected, so the comparison holds for that case too.
    ASSERT_TRUE(WaitFor([&] { return SendMessageW(list, LB_GETCURSEL, 0, 0) != GetParam().Selected; }))
        << "Down moves the selection";

    if (GetParam().Selected < 0) {
        EXPECT_EQ(ClipboardText(), before) << "with no line selected the clipboard stays as it was";
    } else {
        const std::string& line = lines[static_cast<std::size_t>(GetParam().Selected)];
        // For "Fonts", a tab and a path this is the path alone.
        const std::string expected = line.substr(line.rfind('\t') + 1);
        EXPECT_EQ(ClipboardText(), expected) << line;
    }
    EXPECT_TRUE(IsWindowVisible(dialog)) << "Ctrl+C leaves the dialog open";
    // The keys that end the dialog still do, from the list.
    TypeChord({VK_RETURN});
    EXPECT_EQ(viewer.WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Lines, QuillaneProgramCopy,
    testing::Values(CopyCase{"NoneSelected", -1}, CopyCase{"APath", 1}, CopyCase{"AnErrorText", 2}),
    [](const testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.Name); });

// ---- The resources, read back from the file ------------------------------

class QuillaneResources : public testing::Test {
protected:
    void SetUp() override
    {
        // As a data file the program is only mapped: none of its code runs, and that is enough for
        // the resource functions.
        Module = LoadLibraryExA(QUILLANE_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(Module, nullptr);
    }
    void TearDown() override { FreeLibrary(Module); }

    // Copies the raw bytes, so the result doesn't depend on Module staying loaded. An empty string
    // means that no such resource was found.
    std::string Resource(LPCSTR type, LPCSTR name, WORD language) const
    {
        const HRSRC found = FindResourceExA(Module, type, name, language);
        if (found == nullptr)
            return std::string();
        const HGLOBAL loaded = LoadResource(Module, found);
        // The size is given because a binary resource contains nulls, at which a plain C string
        // would end.
        return std::string(static_cast<const char*>(LockResource(loaded)), SizeofResource(Module, found));
    }

    HMODULE Module = nullptr;
};

// This is 0x0407, the language that the version resource's Translation entry and string table key
// carry too.
const WORD kGerman = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);
const WORD kEnglishUs = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

TEST_F(QuillaneResources, DialogTemplateIsGermanWithEveryPropertyAndControl)
{
    const std::string bytes = Resource(RT_DIALOG, MAKEINTRESOURCEA(IDD_VIEWER), kGerman);
    DialogTemplate dialog{};
    ASSERT_TRUE(ParseDialogTemplate(bytes.data(), bytes.size(), dialog));

    // Whole values are compared, so a style bit too many fails as well. That works only for the
    // template: a running window's style changes, for example by WS_VISIBLE when it is shown.
    // DS_SETFONT with DS_FIXEDSYS makes up DS_SHELLFONT, which goes with the typeface "MS Shell
    // Dlg".
    EXPECT_EQ(dialog.Style, DWORD(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT | DS_FIXEDSYS));
    EXPECT_EQ(dialog.ExStyle, 0u);
    EXPECT_EQ(dialog.X, 0);
    EXPECT_EQ(dialog.Y, 0);
    EXPECT_EQ(dialog.Width, 528);
    EXPECT_EQ(dialog.Height, 369);
    EXPECT_FALSE(dialog.HasMenu);
    EXPECT_FALSE(dialog.HasClass);
    EXPECT_EQ(dialog.Caption, "Quillane Viewer");
    EXPECT_EQ(dialog.PointSize, 8);
    EXPECT_EQ(dialog.Weight, 400);
    EXPECT_EQ(dialog.Italic, 0);
    EXPECT_EQ(dialog.CharSet, DEFAULT_CHARSET);
    EXPECT_EQ(dialog.Typeface, "MS Shell Dlg");

    ASSERT_EQ(dialog.Items.size(), 2u);
    const DialogItem& button = dialog.Items[0];
    EXPECT_EQ(button.Id, DWORD(IDC_OK_BUTTON));
    EXPECT_EQ(button.ClassOrdinal, 0x0080);
    EXPECT_EQ(button.Text, "OK");
    EXPECT_EQ(button.Style, DWORD(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON));
    EXPECT_EQ(button.ExStyle, 0u);
    // As vectors the four numbers are compared and printed together. The extra parentheses keep
    // the macro from taking the commas in the braces as its own.
    EXPECT_EQ((std::vector<short>{button.X, button.Y, button.Width, button.Height}), (std::vector<short>{238, 348, 50, 14}));

    const DialogItem& list = dialog.Items[1];
    EXPECT_EQ(list.Id, DWORD(IDC_FOLDER_LIST));
    EXPECT_EQ(list.ClassOrdinal, 0x0083);
    EXPECT_EQ(list.Text, "");
    EXPECT_EQ(list.Style, DWORD(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY
                                | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT));
    EXPECT_EQ(list.ExStyle, 0u);
    EXPECT_EQ((std::vector<short>{list.X, list.Y, list.Width, list.Height}), (std::vector<short>{7, 7, 514, 333}));
}

// The key's 040704b0 is the language 0x0407, German, and the code page 0x04b0, which is 1200 for
// Unicode; it must match the Translation entry. `value` points into `info`, so there is nothing to
// free.
std::string VersionString(const std::vector<char>& info, const std::string& name)
{
    char* value = nullptr;
    UINT length = 0;
    const std::string key = "\\StringFileInfo\\040704b0\\" + name;
    if (!VerQueryValueA(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &length) || value == nullptr)
        return "(missing)";
    return value;
}

TEST_F(QuillaneResources, VersionInformationIsTheProjectsInGerman)
{
    EXPECT_FALSE(Resource(RT_VERSION, MAKEINTRESOURCEA(1), kGerman).empty()) << "version resource 1, German";

    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(QUILLANE_EXE, &handle);
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoA(QUILLANE_EXE, 0, size, info.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // 1.0.5.0: the project's version, and a fourth number of 0.
    const DWORD versionMS = (QUILLANE_VERSION_MAJOR << 16) | QUILLANE_VERSION_MINOR;
    const DWORD versionLS = QUILLANE_VERSION_PATCH << 16;
    EXPECT_EQ(fixed->dwFileVersionMS, versionMS);
    EXPECT_EQ(fixed->dwFileVersionLS, versionLS);
    EXPECT_EQ(fixed->dwProductVersionMS, versionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, versionLS);
    EXPECT_EQ(fixed->dwFileType, DWORD(VFT_APP));
    EXPECT_EQ(fixed->dwFileOS, DWORD(VOS__WINDOWS32));

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
    // Four bytes are one pair of language and code page; a second translation would make them
    // eight.
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(translation[0], 0x0407);
    EXPECT_EQ(translation[1], 0x04b0);

    EXPECT_EQ(VersionString(info, "ProductName"), "Quillane Viewer");
    EXPECT_EQ(VersionString(info, "InternalName"), "Quillane");
    EXPECT_EQ(VersionString(info, "OriginalFilename"), "Quillane.exe");
    EXPECT_EQ(VersionString(info, "FileVersion"), QUILLANE_VERSION_TEXT);
    EXPECT_EQ(VersionString(info, "ProductVersion"), QUILLANE_VERSION_TEXT);
    // The wording of these three is left open; they only have to be there and not be empty.
    for (const char* name : {"FileDescription", "CompanyName", "LegalCopyright"}) {
        const std::string text = VersionString(info, name);
        EXPECT_TRUE(text != "(missing)" && !text.empty()) << name;
    }
    EXPECT_EQ(VersionString(info, "FileDescription").back(), '.') << "one sentence";
}

// The value of `attribute` in the `index`th element named `element`.
std::string Attribute(const std::string& xml, const std::string& element, int index, const std::string& attribute)
{
    // `element` goes into the pattern as it is, which is why the callers write the question mark
    // of "?xml" escaped. The \b keeps "assembly" from matching "assemblyIdentity" too.
    const std::regex elementPattern("<" + element + "\\b([^>]*)>");
    auto it = std::sregex_iterator(xml.begin(), xml.end(), elementPattern);
    for (int i = 0; i < index && it != std::sregex_iterator(); ++i)
        ++it;
    if (it == std::sregex_iterator())
        return "(no element)";
    // A copy with a name, because `value` holds iterators into the searched string, which must
    // outlive it.
    const std::string attributes = (*it)[1];
    std::smatch value;
    if (!std::regex_search(attributes, value, std::regex("\\b" + attribute + "=\"([^\"]*)\"")))
        return "(no attribute)";
    return value[1];
}

TEST_F(QuillaneResources, ManifestBindsTheCommonControlsVersionSix)
{
    const std::string manifest = Resource(RT_MANIFEST, MAKEINTRESOURCEA(1), kEnglishUs);
    ASSERT_FALSE(manifest.empty()) << "manifest 1, English (United States)";

    EXPECT_EQ(Attribute(manifest, "\\?xml", 0, "encoding"), "UTF-8");
    EXPECT_EQ(Attribute(manifest, "\\?xml", 0, "standalone"), "no");
    EXPECT_EQ(Attribute(manifest, "assembly", 0, "xmlns"), "urn:schemas-microsoft-com:asm.v1");
    EXPECT_EQ(Attribute(manifest, "assembly", 0, "manifestVersion"), "1.0");

    // Identity is the position among the manifest's assemblyIdentity elements: 0 is the program's
    // own, 1 that of the common controls it depends on.
    struct Field {
        int Identity;
        const char* Name;
        const char* Value;
    };
    const Field kIdentities[] = {
        {0, "version", "1.0.0.0"},
        {0, "processorArchitecture", "X86"},
        {0, "name", "Quillane"},
        {0, "type", "win32"},
        {1, "type", "win32"},
        {1, "name", "Microsoft.Windows.Common-Controls"},
        {1, "version", "6.0.0.0"},
        {1, "processorArchitecture", "X86"},
        {1, "publicKeyToken", "6595b64144ccf1df"},
        {1, "language", "*"},
    };
    for (const Field& f : kIdentities)
        EXPECT_EQ(Attribute(manifest, "assemblyIdentity", f.Identity, f.Name), f.Value) << f.Name;
    EXPECT_NE(manifest.find("<description>Quillane</description>"), std::string::npos);
    EXPECT_NE(manifest.find("<dependentAssembly>"), std::string::npos);
}

} // namespace
