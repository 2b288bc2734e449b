// quillane-gtk, the viewer as a desktop window. Without a display it does
// what quillane does: the dialog on a terminal, plain lines otherwise.
// Besides --help and --version it takes no arguments, and it always exits
// with 0.
#include <gtk/gtk.h>

#include <cstdlib>

#include "desktop/desktop_viewer.h"
#include "launch/command_line.h"
#include "launch/terminal_front_end.h"
#include "viewer/folder_list.h"
#include "viewer/list_sinks.h"

namespace {

bool NamesADisplay(const char* variable)
{
    const char* const value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

// Opens the display GTK would open, quietly: where it can't, the terminal's
// front end takes over and a toolkit warning would only be noise.
bool OpenDisplay()
{
    if (!NamesADisplay("DISPLAY") && !NamesADisplay("WAYLAND_DISPLAY"))
        return false;
    const GLogLevelFlags quiet = static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE);
    const guint handler = g_log_set_handler("Gtk", quiet, [](const char*, GLogLevelFlags, const char*, gpointer) {}, nullptr);
    const guint gdkHandler = g_log_set_handler("Gdk", quiet, [](const char*, GLogLevelFlags, const char*, gpointer) {}, nullptr);
    const bool opened = gtk_init_check();
    g_log_remove_handler("Gtk", handler);
    g_log_remove_handler("Gdk", gdkHandler);
    return opened;
}

} // namespace

int main(int argc, char** argv)
{
    const ProgramDescription program = {
        "quillane-gtk",
        "Show where the shell's special folders live for the current user, in a\n"
        "desktop window: one line per entry of the [Quillane] section of Quillane.ini,\n"
        "the entry's name and, at the list's tab stop, the folder's path or the\n"
        "system's error text where it has no path. Without a display it does what\n"
        "quillane does."};
    if (AnswerHelpOrVersion(argc, argv, program))
        return 0;
    g_set_prgname(kDesktopApplicationId);
    g_set_application_name("Quillane Viewer");
    if (!OpenDisplay())
        return RunTerminalFrontEnd();
    LineCollector list;
    FillFolderList(list);
    SayWhyUserDirsWasRefused();
    RunDesktopViewer(list.GetLines());
    return 0;
}
