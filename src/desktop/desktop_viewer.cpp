// The viewer window: a fixed layout at the template's places, a list view
// over the lines, and the dialog's keys.
#include "desktop/desktop_viewer.h"

#include <gtk/gtk.h>

#include "desktop/dialog_units.h"
#include "desktop/list_line.h"
#include "desktop/window_manager_hints.h"
#include "viewer/line_text.h"

const char kDesktopApplicationId[] = "org.example.Quillane";

namespace {

const char kCaption[] = "Quillane Viewer";

// The button keeps the template's height: the theme's padding and minimum
// height would make it taller than 14 units of a small font. Its focus ring
// is there at once, as a push button's is: the theme's transition would
// redraw the window a frame at a time for a quarter of a second at start.
const char kStyle[] = "button.quillane-ok { min-height: 0; min-width: 0; padding-top: 0; padding-bottom: 0; "
                      "transition: none; }";

struct Viewer {
    GtkWidget* Window = nullptr;
    GtkWidget* Fixed = nullptr;
    GtkWidget* Ok = nullptr;
    GtkWidget* Scrolled = nullptr;
    GtkWidget* List = nullptr;
    GMainLoop* Loop = nullptr;
    // The lines as the folder list gave them, for Ctrl+C: the rows show
    // them with placeholders.
    std::vector<std::string> Lines;
    int Result = kDesktopViewerCancel;
    bool Ended = false;
    bool Copied = false;
};

void End(Viewer* viewer, int result)
{
    if (viewer->Ended)
        return;
    viewer->Ended = true;
    viewer->Result = result;
    gtk_window_destroy(GTK_WINDOW(viewer->Window));
}

bool CanShow(std::uint32_t codePoint)
{
    return !IsControlCharacterNotDrawn(codePoint);
}

// The window's own font, as the dialog's base units: both from one line of
// the 52 letters, laid out as the window lays out text.
DialogBaseUnits BaseUnitsOf(GtkWidget* window)
{
    PangoLayout* const letters = gtk_widget_create_pango_layout(window, kBaseUnitLetters);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(letters, &width, nullptr);
    pango_layout_get_size(letters, nullptr, &height);
    const int ascent = pango_layout_get_baseline(letters);
    g_object_unref(letters);
    return {HorizontalBaseUnit(width), VerticalBaseUnit(ascent, height)};
}

void Place(GtkFixed* fixed, GtkWidget* child, DialogRect rect)
{
    gtk_widget_set_size_request(child, rect.Width, rect.Height);
    if (gtk_widget_get_parent(child) == GTK_WIDGET(fixed))
        gtk_fixed_move(fixed, child, rect.Left, rect.Top);
    else
        gtk_fixed_put(fixed, child, rect.Left, rect.Top);
}

void PlaceAll(Viewer* viewer, const DialogLayout& layout)
{
    gtk_widget_set_size_request(viewer->Fixed, layout.Client.Width, layout.Client.Height);
    Place(GTK_FIXED(viewer->Fixed), viewer->Ok, layout.Ok);
    Place(GTK_FIXED(viewer->Fixed), viewer->Scrolled, layout.List);
}

// A window manager's frame is smaller than this on every side, in GTK's
// pixels: a window with this much room to spare fits without asking how
// large its frame is.
const int kRoomForAnyFrame = 100;

int NaturalSize(GtkWidget* widget, GtkOrientation orientation)
{
    int minimum = 0;
    int natural = 0;
    gtk_widget_measure(widget, orientation, -1, &minimum, &natural, nullptr, nullptr);
    return natural;
}

// As a centred dialog on Windows, the window stays inside the work area of
// its monitor, frame and caption with it: where the template doesn't fit,
// the layout takes the room there is (FitDialogLayout). The room is the work
// area, less what GTK draws around the client area itself (a caption where
// the window system draws none) and the window manager's frame.
void FitIntoWorkArea(Viewer* viewer, DialogBaseUnits base)
{
    const DialogLayout full = FitDialogLayout(base, G_MAXINT, G_MAXINT);
    PlaceAll(viewer, full);
    GtkWindow* const window = GTK_WINDOW(viewer->Window);
    gtk_widget_realize(viewer->Window);
    const GdkRectangle area = WorkAreaOf(window);
    if (area.width <= 0 || area.height <= 0)
        return;
    const int decorationWidth = NaturalSize(viewer->Window, GTK_ORIENTATION_HORIZONTAL) - full.Client.Width;
    const int decorationHeight = NaturalSize(viewer->Window, GTK_ORIENTATION_VERTICAL) - full.Client.Height;
    int roomWidth = area.width - decorationWidth;
    int roomHeight = area.height - decorationHeight;
    if (full.Client.Width + 2 * kRoomForAnyFrame <= roomWidth
        && full.Client.Height + 2 * kRoomForAnyFrame <= roomHeight)
        return;
    const FrameSize frame = FrameSizeOf(window);
    roomWidth -= frame.Width;
    roomHeight -= frame.Height;
    PlaceAll(viewer, FitDialogLayout(base, roomWidth, roomHeight));
    // Realized at the template's size, it is placed again at this one.
    PlaceDialogAgain(window);
}

// Every row tells a screen reader whether it is selected, as a list box's
// items do: so each is one that can be selected, not only those that have
// been.
void ShowSelected(GtkListItem* item)
{
    GtkWidget* const line = gtk_list_item_get_child(item);
    if (GtkWidget* const row = line != nullptr ? gtk_widget_get_parent(line) : nullptr)
        gtk_accessible_update_state(GTK_ACCESSIBLE(row), GTK_ACCESSIBLE_STATE_SELECTED,
                                    gtk_list_item_get_selected(item), -1);
}

void OnSelectedChanged(GtkListItem* item, GParamSpec*, gpointer)
{
    ShowSelected(item);
}

// The list view's rows: a list line each, named for a screen reader by its
// text, as a list box's items are.
void SetUpRow(GtkSignalListItemFactory*, GtkListItem* item, gpointer tabs)
{
    gtk_list_item_set_child(item, quillane_list_line_new(static_cast<PangoTabArray*>(tabs)));
    g_signal_connect(item, "notify::selected", G_CALLBACK(OnSelectedChanged), nullptr);
}

void BindRow(GtkSignalListItemFactory*, GtkListItem* item, gpointer)
{
    GtkWidget* const line = gtk_list_item_get_child(item);
    const char* const text = gtk_string_object_get_string(GTK_STRING_OBJECT(gtk_list_item_get_item(item)));
    quillane_list_line_set_text(QUILLANE_LIST_LINE(line), text);
    gtk_accessible_update_property(GTK_ACCESSIBLE(line), GTK_ACCESSIBLE_PROPERTY_LABEL, text, -1);
    // The row itself is the list item a screen reader lands on.
    if (GtkWidget* const row = gtk_widget_get_parent(line))
        gtk_accessible_update_property(GTK_ACCESSIBLE(row), GTK_ACCESSIBLE_PROPERTY_LABEL, text, -1);
    ShowSelected(item);
}

GtkWidget* MakeList(const std::vector<std::string>& lines, DialogBaseUnits base, GtkWidget*& list)
{
    GtkStringList* const model = gtk_string_list_new(nullptr);
    for (const std::string& line : lines)
        gtk_string_list_append(model, ToDesktopText(line).c_str());
    // One line selected at most, none at first, as in a list box.
    GtkSingleSelection* const selection = gtk_single_selection_new(G_LIST_MODEL(model));
    gtk_single_selection_set_autoselect(selection, FALSE);
    gtk_single_selection_set_can_unselect(selection, TRUE);
    gtk_single_selection_set_selected(selection, GTK_INVALID_LIST_POSITION);

    PangoTabArray* const tabs = pango_tab_array_new_with_positions(
        2, TRUE, PANGO_TAB_LEFT, DialogUnitsToPixelsX(kFirstTabStopUnits, base), PANGO_TAB_LEFT,
        DialogUnitsToPixelsX(kSecondTabStopUnits, base));
    GtkListItemFactory* const factory = gtk_signal_list_item_factory_new();
    g_signal_connect(factory, "setup", G_CALLBACK(SetUpRow), tabs);
    g_signal_connect(factory, "bind", G_CALLBACK(BindRow), nullptr);
    g_object_set_data_full(G_OBJECT(factory), "quillane-tabs", tabs,
                           reinterpret_cast<GDestroyNotify>(pango_tab_array_free));
    list = gtk_list_view_new(GTK_SELECTION_MODEL(selection), factory);
    // The template gives the list no name of its own: the dialog's caption
    // is what a screen reader says of it, not the toolkit's class name.
    gtk_accessible_update_property(GTK_ACCESSIBLE(list), GTK_ACCESSIBLE_PROPERTY_LABEL, kCaption, -1);

    // WS_BORDER | WS_VSCROLL: a frame, and a vertical scroll bar that is
    // always a bar, shown where the lines need it; nothing scrolls sideways.
    GtkWidget* const scrolled = gtk_scrolled_window_new();
    gtk_scrolled_window_set_has_frame(GTK_SCROLLED_WINDOW(scrolled), TRUE);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(scrolled), FALSE);
    gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(scrolled), list);
    return scrolled;
}

// A list box is one tab stop, whichever line has the caret: Tab and
// Shift+Tab go between it and OK, in template order, and never from line to
// line, as a list view's rows would take them.
void MoveFocus(Viewer* viewer)
{
    GtkWidget* const focus = gtk_root_get_focus(GTK_ROOT(viewer->Window));
    const bool inList = focus != nullptr && (focus == viewer->List || gtk_widget_is_ancestor(focus, viewer->List));
    gtk_widget_grab_focus(inList ? viewer->Ok : viewer->List);
}

// Ctrl+C: what the selected line names after its last TAB, its path or the
// error text, to the clipboard (CopiedTextOf). With no line selected,
// nothing.
void CopySelectedPath(Viewer* viewer)
{
    GtkSingleSelection* const selection = GTK_SINGLE_SELECTION(gtk_list_view_get_model(GTK_LIST_VIEW(viewer->List)));
    const guint selected = gtk_single_selection_get_selected(selection);
    if (selected == GTK_INVALID_LIST_POSITION || selected >= viewer->Lines.size())
        return;
    const CopiedText copied = CopiedTextOf(viewer->Lines[selected]);
    GdkClipboard* const clipboard = gtk_widget_get_clipboard(viewer->Window);
    if (copied.UriList.empty()) {
        gdk_clipboard_set_text(clipboard, copied.Text.c_str());
    } else {
        GBytes* const uris = g_bytes_new(copied.UriList.data(), copied.UriList.size());
        GValue text = G_VALUE_INIT;
        g_value_init(&text, G_TYPE_STRING);
        g_value_set_string(&text, copied.Text.c_str());
        GdkContentProvider* parts[] = {gdk_content_provider_new_for_bytes("text/uri-list", uris),
                                       gdk_content_provider_new_for_value(&text)};
        GdkContentProvider* const both = gdk_content_provider_new_union(parts, G_N_ELEMENTS(parts));
        gdk_clipboard_set_content(clipboard, both);
        g_object_unref(both);
        g_value_unset(&text);
        g_bytes_unref(uris);
    }
    viewer->Copied = true;
}

// Ctrl+C as GTK's own shortcuts take it: the key that is C in any of the
// keyboard's layouts, so that under a Cyrillic or Greek layout the key
// marked C copies too (a partial match ignores the active layout).
bool IsCopyKey(GtkEventControllerKey* keys)
{
    GdkEvent* const event = gtk_event_controller_get_current_event(GTK_EVENT_CONTROLLER(keys));
    if (event == nullptr)
        return false;
    const GdkKeyMatch match = gdk_key_event_matches(event, GDK_KEY_c, GDK_CONTROL_MASK);
    return match == GDK_KEY_MATCH_EXACT || match == GDK_KEY_MATCH_PARTIAL;
}

// Enter wherever the focus is, as the default push button takes it, and
// Escape, as IDCANCEL: caught before the focused widget sees them. And
// Ctrl+C, in the list and on OK alike.
gboolean OnKey(GtkEventControllerKey* keys, guint key, guint, GdkModifierType, gpointer data)
{
    Viewer* const viewer = static_cast<Viewer*>(data);
    if (IsCopyKey(keys)) {
        CopySelectedPath(viewer);
        return TRUE;
    }
    switch (key) {
    case GDK_KEY_Tab:
    case GDK_KEY_KP_Tab:
    case GDK_KEY_ISO_Left_Tab: MoveFocus(viewer); return TRUE;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter: End(viewer, kDesktopViewerOk); return TRUE;
    case GDK_KEY_Escape: End(viewer, kDesktopViewerCancel); return TRUE;
    default: return FALSE;
    }
}

void OnOk(GtkButton*, gpointer data)
{
    End(static_cast<Viewer*>(data), kDesktopViewerOk);
}

// The close box, Alt+F4 and the window manager's Close.
gboolean OnCloseRequest(GtkWindow*, gpointer data)
{
    End(static_cast<Viewer*>(data), kDesktopViewerCancel);
    return TRUE;
}

void OnDestroy(GtkWidget*, gpointer data)
{
    g_main_loop_quit(static_cast<Viewer*>(data)->Loop);
}

// How long the program waits, at most, for a clipboard manager to take
// what Ctrl+C copied: one that holds the selection but never answers
// mustn't keep the program from ending.
const guint kClipboardStoreWaitMs = 2000;

struct Store {
    GMainLoop* Loop;
    int References; // the wait's and the store's callback's
};

void Release(Store* store)
{
    if (--store->References == 0) {
        g_main_loop_unref(store->Loop);
        delete store;
    }
}

void OnStored(GObject* clipboard, GAsyncResult* result, gpointer data)
{
    Store* const store = static_cast<Store*>(data);
    // Without a clipboard manager (or under Wayland, which has none) the
    // store fails, and the text goes with the program, as it always has.
    gdk_clipboard_store_finish(GDK_CLIPBOARD(clipboard), result, nullptr);
    g_main_loop_quit(store->Loop);
    Release(store);
}

// The window owned the selection: the copied text would end with the
// program. A clipboard manager (the freedesktop CLIPBOARD_MANAGER protocol)
// is handed it to keep, as on Windows the system keeps it.
void HandToClipboardManager(GdkClipboard* clipboard)
{
    if (!gdk_clipboard_is_local(clipboard))
        return;
    Store* const store = new Store{g_main_loop_new(nullptr, FALSE), 2};
    gdk_clipboard_store_async(clipboard, G_PRIORITY_DEFAULT, nullptr, OnStored, store);
    const guint timeout = g_timeout_add(kClipboardStoreWaitMs, [](gpointer loop) {
        g_main_loop_quit(static_cast<GMainLoop*>(loop));
        return G_SOURCE_REMOVE;
    }, store->Loop);
    g_main_loop_run(store->Loop);
    // Quit by the store, the timeout is still there; by the timeout, the
    // store's callback may still come, and finds its share of Store.
    GSource* const source = g_main_context_find_source_by_id(nullptr, timeout);
    if (source != nullptr)
        g_source_destroy(source);
    Release(store);
}

} // namespace

std::string ToDesktopText(const std::string& line)
{
    return ReplaceUnshowable(line, "\xEF\xBF\xBD", CanShow);
}

std::string FileUriOf(const std::string& path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char c : path) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // RFC 3986's unreserved characters and the path's slashes stay.
        if (g_ascii_isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/')
            uri += c;
        else
            uri.append(1, '%').append(1, kHex[byte >> 4]).append(1, kHex[byte & 0xF]);
    }
    return uri;
}

CopiedText CopiedTextOf(const std::string& line)
{
    const std::string copied = TextAfterLastTab(line);
    if (g_utf8_validate(copied.data(), static_cast<gssize>(copied.size()), nullptr))
        return {copied, ""};
    // Not text: a file manager's paste names the folder as a URI, and a
    // text field's gets the line as it is shown.
    return {ToDesktopText(copied), copied.empty() || copied[0] != '/' ? "" : FileUriOf(copied) + "\r\n"};
}

int RunDesktopViewer(const std::vector<std::string>& lines)
{
    Viewer viewer;
    // The template is laid out left to right and the dialog has no mirrored
    // layout: in a right-to-left locale too, the scroll bar stays at the
    // list's right edge.
    gtk_widget_set_default_direction(GTK_TEXT_DIR_LTR);
    GtkCssProvider* const css = gtk_css_provider_new();
#if GTK_CHECK_VERSION(4, 12, 0)
    gtk_css_provider_load_from_string(css, kStyle);
#else
    gtk_css_provider_load_from_data(css, kStyle, -1);
#endif
    gtk_style_context_add_provider_for_display(gdk_display_get_default(), GTK_STYLE_PROVIDER(css),
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);

    viewer.Window = gtk_window_new();
    GtkWindow* const window = GTK_WINDOW(viewer.Window);
    gtk_window_set_title(window, kCaption);
    gtk_window_set_icon_name(window, kDesktopApplicationId);
    gtk_window_set_resizable(window, FALSE);

    const DialogBaseUnits base = BaseUnitsOf(viewer.Window);
    viewer.Fixed = gtk_fixed_new();
    AskForDialogPlacement(window);

    // In template order, which is the tab order: OK, then the list.
    viewer.Ok = gtk_button_new_with_label("OK");
    gtk_widget_add_css_class(viewer.Ok, "quillane-ok");
    g_signal_connect(viewer.Ok, "clicked", G_CALLBACK(OnOk), &viewer);
    viewer.Lines = lines;
    viewer.Scrolled = MakeList(lines, base, viewer.List);
    gtk_window_set_child(window, viewer.Fixed);
    FitIntoWorkArea(&viewer, base);
    gtk_window_set_default_widget(window, viewer.Ok);
    gtk_window_set_focus(window, viewer.Ok);

    GtkEventController* const keys = gtk_event_controller_key_new();
    gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
    g_signal_connect(keys, "key-pressed", G_CALLBACK(OnKey), &viewer);
    gtk_widget_add_controller(viewer.Window, keys);
    g_signal_connect(window, "close-request", G_CALLBACK(OnCloseRequest), &viewer);

    viewer.Loop = g_main_loop_new(nullptr, FALSE);
    g_signal_connect(window, "destroy", G_CALLBACK(OnDestroy), &viewer);
    gtk_window_present(window);
    g_main_loop_run(viewer.Loop);
    g_main_loop_unref(viewer.Loop);
    if (viewer.Copied)
        HandToClipboardManager(gdk_display_get_clipboard(gdk_display_get_default()));
    return viewer.Result;
}
