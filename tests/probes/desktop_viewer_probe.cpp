// The desktop viewer as quillane-gtk runs it, with the dialog's result on
// standard output ("result=1"), which the program itself never shows: the
// window tests read it to hold each way of closing to its result.
#include <gtk/gtk.h>

#include <cstdio>

#include "desktop/desktop_viewer.h"
#include "viewer/folder_list.h"
#include "viewer/list_sinks.h"

int main()
{
    g_set_prgname(kDesktopApplicationId);
    if (!gtk_init_check()) {
        std::printf("no display\n");
        return 1;
    }
    LineCollector list;
    FillFolderList(list);
    std::printf("result=%d\n", RunDesktopViewer(list.GetLines()));
    return 0;
}
