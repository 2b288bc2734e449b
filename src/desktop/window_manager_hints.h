// What a dialog asks of the window system beyond what GTK asks for it. On
// X11: a dialog's window type, a close box but no minimise or maximise box,
// and the place in the middle of its screen. A Wayland compositor places
// windows itself and draws what it decides; nothing is asked there.
#pragma once

#include <gtk/gtk.h>

// Call before the window is first shown.
void AskForDialogPlacement(GtkWindow* window);
