// The viewer dialog's procedure: the list filled once, and the ways to close it.
#include "viewer/viewer_dialog.h"

#include "resources/resource.h"
#include "viewer/folder_list.h"
#include "viewer/list_box_sink.h"

INT_PTR CALLBACK ViewerDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/)
{
    switch (message) {
    case WM_INITDIALOG: {
        const HWND list = GetDlgItem(dialog, IDC_FOLDER_LIST);
        // In dialog template units; the first stop is where paths begin.
        INT tabStops[] = {150, 300};
        SendDlgItemMessageA(dialog, IDC_FOLDER_LIST, LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(tabStops));
        ListBoxSink sink(list);
        FillFolderList(sink);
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
