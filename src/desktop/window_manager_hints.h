// What a dialog asks of the window system beyond what GTK asks for it. On
// X11: a dialog's window type, a close box but no minimise or maximise box,
// and the place in the middle of its screen; and how much of its monitor a
// window may take. A Wayland compositor places windows itself and draws what
// it decides; nothing is asked there.
#pragma once

#include <gtk/gtk.h>

// Call before the window is first shown.
void AskForDialogPlacement(GtkWindow* window);

// The window's place asked for again, at the size it now has: for a window
// realized and laid out anew before it is first shown.
void PlaceDialogAgain(GtkWindow* window);

// The part of the window's monitor that windows may take, in GTK's pixels:
// on X11 the work area, what the panels and docks leave of the monitor
// (_NET_WORKAREA); elsewhere the whole monitor. The window must be realized.
GdkRectangle WorkAreaOf(GtkWindow* window);

// How much larger than its surface the frame that the window manager puts
// around a window makes it, in GTK's pixels: the width and height of its
// borders and caption, asked of the window manager before the window is
// shown (_NET_REQUEST_FRAME_EXTENTS). Zero where nobody frames the window or
// says how. The window must be realized and not yet mapped.
struct FrameSize {
    int Width;
    int Height;
};
FrameSize FrameSizeOf(GtkWindow* window);
