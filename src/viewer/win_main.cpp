// Quillane.exe: the viewer dialog is the whole program.
#include "win32_api.h"

#include <commctrl.h>

#include "resources/resource.h"
#include "viewer/viewer_dialog.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/, int /*show*/)
{
    InitCommonControls();
    // Whatever the dialog's result, even a dialog that couldn't be made, the
    // program ends with 0.
    DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_VIEWER), nullptr, ViewerDialogProc, 0);
    return 0;
}
