// The dialog's hints on X11, through Xlib on the window's own X window.
#include "desktop/window_manager_hints.h"

#include <gdk/x11/gdkx.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace {

// The Motif window manager hints, which every EWMH window manager reads:
// which functions and decorations the window wants.
struct MotifWmHints {
    unsigned long Flags;
    unsigned long Functions;
    unsigned long Decorations;
    long InputMode;
    unsigned long InputStatus;
};
const unsigned long kMwmHintsFunctions = 1UL << 0;
const unsigned long kMwmHintsDecorations = 1UL << 1;
const unsigned long kMwmFuncMove = 1UL << 2;
const unsigned long kMwmFuncClose = 1UL << 5;
const unsigned long kMwmDecorBorder = 1UL << 1;
const unsigned long kMwmDecorTitle = 1UL << 3;
const unsigned long kMwmDecorMenu = 1UL << 4;

// An X11 surface's display and window. GTK 4.18 deprecates its X11
// accessors with nothing in their place; they are still the only way to
// reach the X window, so from that version on their warnings are let pass
// here, and only here.
#if GTK_CHECK_VERSION(4, 18, 0)
#define QUILLANE_X11_ACCESSORS_BEGIN G_GNUC_BEGIN_IGNORE_DEPRECATIONS
#define QUILLANE_X11_ACCESSORS_END G_GNUC_END_IGNORE_DEPRECATIONS
#else
#define QUILLANE_X11_ACCESSORS_BEGIN
#define QUILLANE_X11_ACCESSORS_END
#endif

void XIdsOf(GdkSurface* surface, Display*& display, Window& xid)
{
    QUILLANE_X11_ACCESSORS_BEGIN
    display = gdk_x11_display_get_xdisplay(gdk_surface_get_display(surface));
    xid = gdk_x11_surface_get_xid(surface);
    QUILLANE_X11_ACCESSORS_END
}

// The window's X window, once GTK has made it.
bool XWindowOf(GtkWindow* window, Display*& display, Window& xid)
{
    GdkSurface* const surface = gtk_native_get_surface(GTK_NATIVE(window));
    if (surface == nullptr || !GDK_IS_X11_SURFACE(surface))
        return false;
    XIdsOf(surface, display, xid);
    return true;
}

void SetDialogHints(GtkWindow* window)
{
    Display* display = nullptr;
    Window xid = 0;
    if (!XWindowOf(window, display, xid))
        return;
    // A caption with its menu and close box, a border that doesn't resize:
    // WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, without the minimise and
    // maximise boxes.
    const MotifWmHints hints = {kMwmHintsFunctions | kMwmHintsDecorations, kMwmFuncMove | kMwmFuncClose,
                                kMwmDecorBorder | kMwmDecorTitle | kMwmDecorMenu, 0, 0};
    const Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, xid, motif, motif, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&hints),
                    sizeof hints / sizeof(long));
    const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    const Atom dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(display, xid, type, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&dialog),
                    1);
}

// The frame the window manager has put around the window, as it says in
// _NET_FRAME_EXTENTS: left, right, top and bottom, in X pixels.
struct FrameExtents {
    long Left = 0;
    long Right = 0;
    long Top = 0;
    long Bottom = 0;
};

bool ReadFrameExtents(Display* display, Window xid, FrameExtents& extents)
{
    bool found = false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    if (XGetWindowProperty(display, xid, property, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after, &data)
            == Success
        && type == XA_CARDINAL && format == 32 && count == 4) {
        const long* const values = reinterpret_cast<const long*>(data);
        extents = {values[0], values[1], values[2], values[3]};
        found = true;
    }
    if (data != nullptr)
        XFree(data);
    return found;
}

FrameExtents FrameExtentsOf(Display* display, Window xid)
{
    FrameExtents extents;
    ReadFrameExtents(display, xid, extents);
    return extents;
}

// Whether the window manager names `feature` in _NET_SUPPORTED.
bool WindowManagerSupports(Display* display, const char* feature)
{
    const Atom wanted = XInternAtom(display, feature, False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool supported = false;
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_SUPPORTED", False), 0,
                           4096, False, XA_ATOM, &type, &format, &count, &after, &data)
            == Success
        && type == XA_ATOM && format == 32) {
        const Atom* const atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !supported; ++i)
            supported = atoms[i] == wanted;
    }
    if (data != nullptr)
        XFree(data);
    return supported;
}

// The frame a window would get, before it is mapped: the window manager
// answers _NET_REQUEST_FRAME_EXTENTS by setting _NET_FRAME_EXTENTS on the
// window. It is given a quarter of a second to answer.
FrameExtents AskFrameExtents(Display* display, Window xid)
{
    FrameExtents extents;
    if (!WindowManagerSupports(display, "_NET_REQUEST_FRAME_EXTENTS"))
        return extents;
    XEvent request = {};
    request.xclient.type = ClientMessage;
    request.xclient.window = xid;
    request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &request);
    XFlush(display);
    for (int tries = 0; tries < 50 && !ReadFrameExtents(display, xid, extents); ++tries)
        g_usleep(5000);
    return extents;
}

// Device pixels as GTK's, rounded up.
int ToGtkPixels(long devicePixels, int scale)
{
    return static_cast<int>((devicePixels + scale - 1) / scale);
}

// The monitor's work area: on X11 what the panels leave of it.
GdkRectangle WorkAreaOfMonitor(GdkMonitor* monitor)
{
    GdkRectangle area = {0, 0, 0, 0};
    if (GDK_IS_X11_MONITOR(monitor)) {
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        gdk_x11_monitor_get_workarea(monitor, &area);
        G_GNUC_END_IGNORE_DEPRECATIONS
    } else {
        gdk_monitor_get_geometry(monitor, &area);
    }
    return area;
}

// DS_CENTER: the window, frame and caption with it, in the middle of its
// monitor's work area, and its top left corner inside it. GTK 4 has no way
// to place a window, but its X window may be moved as any X client's may.
// It is put there before it is mapped, at the
// size GTK is about to give it (the window doesn't resize: its natural
// size), so that it is drawn once, in its place. The surface itself still
// says 1x1 when it is mapped: centred by that, the window would land with
// its corner in the middle, mostly off the screen, and be drawn again.
// A window manager's frame is known only once it has framed the window
// (_NET_FRAME_EXTENTS); with one, the window is moved again by half the
// frame. With the default gravity the position asked for is the frame's.
struct Placement {
    int Width = 0;
    int Height = 0;
    long X = 0;
    long Y = 0;
};

bool Centre(GdkSurface* surface, Placement& place)
{
    Display* display = nullptr;
    Window xid = 0;
    XIdsOf(surface, display, xid);
    GdkMonitor* const monitor = gdk_display_get_monitor_at_surface(gdk_surface_get_display(surface), surface);
    if (monitor == nullptr)
        return false;
    const GdkRectangle area = WorkAreaOfMonitor(monitor);
    const int scale = gdk_surface_get_scale_factor(surface);
    const FrameExtents frame = FrameExtentsOf(display, xid);
    const long width = static_cast<long>(place.Width) * scale + frame.Left + frame.Right;
    const long height = static_cast<long>(place.Height) * scale + frame.Top + frame.Bottom;
    const long x = area.x * scale + std::max((area.width * scale - width) / 2, 0L);
    const long y = area.y * scale + std::max((area.height * scale - height) / 2, 0L);
    if (x == place.X && y == place.Y)
        return true;
    place.X = x;
    place.Y = y;
    XMoveWindow(display, xid, static_cast<int>(x), static_cast<int>(y));
    XFlush(display);
    return true;
}

const char kPlacementKey[] = "quillane-placement";

void OnMapped(GdkSurface* surface, GParamSpec*, gpointer)
{
    if (!gdk_surface_get_mapped(surface))
        return;
    g_signal_handlers_disconnect_by_func(surface, reinterpret_cast<gpointer>(OnMapped), nullptr);
    if (auto* const place = static_cast<Placement*>(g_object_get_data(G_OBJECT(surface), kPlacementKey)))
        Centre(surface, *place);
}

void MeasureNaturalSize(GtkWidget* widget, Placement& place)
{
    gtk_widget_measure(widget, GTK_ORIENTATION_HORIZONTAL, -1, nullptr, &place.Width, nullptr, nullptr);
    gtk_widget_measure(widget, GTK_ORIENTATION_VERTICAL, place.Width, nullptr, &place.Height, nullptr, nullptr);
}

void OnRealize(GtkWidget* widget, gpointer)
{
    SetDialogHints(GTK_WINDOW(widget));
    GdkSurface* const surface = gtk_native_get_surface(GTK_NATIVE(widget));
    auto* const place = new Placement;
    MeasureNaturalSize(widget, *place);
    place->X = place->Y = -1;
    g_object_set_data_full(G_OBJECT(surface), kPlacementKey, place,
                           [](gpointer data) { delete static_cast<Placement*>(data); });
    Centre(surface, *place);
    g_signal_connect(surface, "notify::mapped", G_CALLBACK(OnMapped), nullptr);
}

} // namespace

GdkRectangle WorkAreaOf(GtkWindow* window)
{
    GdkRectangle area = {0, 0, 0, 0};
    GdkDisplay* const display = gtk_widget_get_display(GTK_WIDGET(window));
    GdkSurface* const surface = gtk_native_get_surface(GTK_NATIVE(window));
    GdkMonitor* monitor = surface != nullptr ? gdk_display_get_monitor_at_surface(display, surface) : nullptr;
    // A surface not yet shown may be on no monitor: the first one, then.
    GListModel* const monitors = gdk_display_get_monitors(display);
    if (monitor == nullptr && g_list_model_get_n_items(monitors) > 0) {
        monitor = GDK_MONITOR(g_list_model_get_item(monitors, 0));
        g_object_unref(monitor); // the display holds it
    }
    return monitor != nullptr ? WorkAreaOfMonitor(monitor) : area;
}

FrameSize FrameSizeOf(GtkWindow* window)
{
    Display* display = nullptr;
    Window xid = 0;
    if (!XWindowOf(window, display, xid))
        return {0, 0};
    const FrameExtents frame = AskFrameExtents(display, xid);
    const int scale = gdk_surface_get_scale_factor(gtk_native_get_surface(GTK_NATIVE(window)));
    return {ToGtkPixels(frame.Left + frame.Right, scale), ToGtkPixels(frame.Top + frame.Bottom, scale)};
}

void PlaceDialogAgain(GtkWindow* window)
{
    GdkSurface* const surface = gtk_native_get_surface(GTK_NATIVE(window));
    auto* const place = surface != nullptr ? static_cast<Placement*>(g_object_get_data(G_OBJECT(surface), kPlacementKey))
                                           : nullptr;
    if (place == nullptr)
        return;
    MeasureNaturalSize(GTK_WIDGET(window), *place);
    Centre(surface, *place);
}

void AskForDialogPlacement(GtkWindow* window)
{
    if (!GDK_IS_X11_DISPLAY(gtk_widget_get_display(GTK_WIDGET(window))))
        return;
    g_signal_connect(window, "realize", G_CALLBACK(OnRealize), nullptr);
}
