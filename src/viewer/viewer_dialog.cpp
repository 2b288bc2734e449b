// The viewer dialog's procedure: the list filled once, and the ways to close it.
#include "viewer/viewer_dialog.h"

#include <cstring>
#include <string>

#include "resources/resource.h"
#include "resources/viewer_dialog_geometry.h"
#include "viewer/folder_list.h"
#include "viewer/line_text.h"
#include "viewer/list_box_sink.h"

namespace {

// Ctrl+C, as the keyboard gives it to a window (TranslateMessage makes it
// the character ETX whatever the layout, as an edit control takes it).
const WPARAM kCopyCharacter = 0x03;

// Puts the selected line's text after its last TAB, the path or the error
// text, on the clipboard as CF_TEXT, in the system code page as the list
// box holds it. With no line selected the clipboard stays as it was.
void CopySelectedPath(HWND list)
{
    const LRESULT selected = SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR)
        return;
    const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(selected), 0);
    if (length == LB_ERR)
        return;
    std::string line(static_cast<std::size_t>(length) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(&line[0]));
    line.resize(std::strlen(line.c_str()));
    const std::string path = TextAfterLastTab(line);

    if (!OpenClipboard(list))
        return;
    EmptyClipboard();
    // The clipboard owns the memory once SetClipboardData has taken it.
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, path.size() + 1);
    void* const text = memory != nullptr ? GlobalLock(memory) : nullptr;
    if (text != nullptr) {
        std::memcpy(text, path.c_str(), path.size() + 1);
        GlobalUnlock(memory);
        if (SetClipboardData(CF_TEXT, memory) == nullptr)
            GlobalFree(memory);
    } else if (memory != nullptr) {
        GlobalFree(memory);
    }
    CloseClipboard();
}

// The list box's own procedure with Ctrl+C taken first. The list box's
// original procedure is kept in its user data, which is the program's.
LRESULT CALLBACK FolderListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(list, GWLP_USERDATA));
    if (message == WM_CHAR && wParam == kCopyCharacter) {
        CopySelectedPath(list);
        return 0;
    }
    return CallWindowProcA(original, list, message, wParam, lParam);
}

} // namespace

INT_PTR CALLBACK ViewerDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/)
{
    switch (message) {
    case WM_INITDIALOG: {
        const HWND list = GetDlgItem(dialog, IDC_FOLDER_LIST);
        // In dialog template units; the first stop is where paths begin.
        INT tabStops[] = {FOLDER_LIST_FIRST_TAB_STOP, FOLDER_LIST_SECOND_TAB_STOP};
        SendDlgItemMessageA(dialog, IDC_FOLDER_LIST, LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(tabStops));
        ListBoxSink sink(list);
        FillFolderList(sink);
        // Subclassed, the list box copies the selected line's path on
        // Ctrl+C; every other key and message is the list box's as before.
        SetWindowLongPtrA(list, GWLP_USERDATA, GetWindowLongPtrA(list, GWLP_WNDPROC));
        SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FolderListProc));
        // TRUE: the system puts the focus on the first tab stop, the OK button.
        return TRUE;
    }
    case WM_COMMAND:
        // Only the control id counts; the notification code in the high
        // word plays no part, so the list's clicks change nothing.
        switch (LOWORD(wParam)) {
        case IDCANCEL:
            EndDialog(dialog, 0);
            break;
        case IDC_OK_BUTTON:
            EndDialog(dialog, 1);
            break;
        }
        return TRUE;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return TRUE;
    default:
        return FALSE;
    }
}
