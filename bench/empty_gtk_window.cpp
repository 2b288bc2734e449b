// The toolkit's floor: a GTK 4 program that shows one empty window, and
// nothing else, for the start-up benchmark to hold quillane-gtk against.
#include <gtk/gtk.h>

int main()
{
    gtk_init();
    GMainLoop* const loop = g_main_loop_new(nullptr, FALSE);
    GtkWidget* const window = gtk_window_new();
    gtk_window_set_title(GTK_WINDOW(window), "Empty");
    g_signal_connect_swapped(window, "destroy", G_CALLBACK(g_main_loop_quit), loop);
    gtk_window_present(GTK_WINDOW(window));
    g_main_loop_run(loop);
    return 0;
}
