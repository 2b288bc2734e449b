// A list line: a widget that draws one Pango layout, clipped.
#include "desktop/list_line.h"

#include <string>

struct _QuillaneListLine {
    GtkWidget parent_instance;
    PangoTabArray* tabs;
    PangoLayout* layout; // made again when the text or the font changes
    guint contextSerial; // the widget's Pango context when it was made
    char* text;
};

G_DEFINE_FINAL_TYPE(QuillaneListLine, quillane_list_line, GTK_TYPE_WIDGET)

namespace {

// A list box draws its text this far in from the item's left edge.
const int kTextInset = 2;

// FIRST STRONG ISOLATE and POP DIRECTIONAL ISOLATE, in UTF-8.
const char kFirstStrongIsolate[] = "\xE2\x81\xA8";
const char kPopDirectionalIsolate[] = "\xE2\x81\xA9";

// The text with each column between FSI and PDI, the TABs between them.
// The shown text has no formatting characters of its own (line_text.h) to
// leave an isolate open or close one.
std::string Isolated(const char* text)
{
    std::string out = kFirstStrongIsolate;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '\t')
            out.append(kPopDirectionalIsolate).append(1, '\t').append(kFirstStrongIsolate);
        else
            out += *c;
    }
    return out + kPopDirectionalIsolate;
}

PangoLayout* Layout(QuillaneListLine* line)
{
    if (line->layout == nullptr) {
        line->layout = gtk_widget_create_pango_layout(GTK_WIDGET(line), nullptr);
        pango_context_set_base_dir(pango_layout_get_context(line->layout), PANGO_DIRECTION_LTR);
        pango_layout_set_auto_dir(line->layout, FALSE);
        pango_layout_set_text(line->layout, Isolated(line->text != nullptr ? line->text : "").c_str(), -1);
        pango_layout_set_tabs(line->layout, line->tabs);
        pango_layout_set_single_paragraph_mode(line->layout, TRUE);
        line->contextSerial = pango_context_get_serial(pango_layout_get_context(line->layout));
    }
    return line->layout;
}

void Forget(QuillaneListLine* line)
{
    g_clear_object(&line->layout);
}

void Measure(GtkWidget* widget, GtkOrientation orientation, int /*forSize*/, int* minimum, int* natural,
             int* /*minimumBaseline*/, int* /*naturalBaseline*/)
{
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(Layout(QUILLANE_LIST_LINE(widget)), &width, &height);
    if (orientation == GTK_ORIENTATION_HORIZONTAL) {
        // Any width will do: what doesn't fit is clipped, as a list box clips.
        *minimum = 0;
        *natural = width + kTextInset;
    } else {
        *minimum = *natural = height;
    }
}

void Snapshot(GtkWidget* widget, GtkSnapshot* snapshot)
{
    GdkRGBA color;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_style_context_get_color(gtk_widget_get_style_context(widget), &color);
    G_GNUC_END_IGNORE_DEPRECATIONS
    const graphene_rect_t bounds = GRAPHENE_RECT_INIT(0, 0, static_cast<float>(gtk_widget_get_width(widget)),
                                                      static_cast<float>(gtk_widget_get_height(widget)));
    gtk_snapshot_push_clip(snapshot, &bounds);
    const graphene_point_t origin = GRAPHENE_POINT_INIT(kTextInset, 0);
    gtk_snapshot_translate(snapshot, &origin);
    gtk_snapshot_append_layout(snapshot, Layout(QUILLANE_LIST_LINE(widget)), &color);
    gtk_snapshot_pop(snapshot);
}

// A change of style that changes the font (the widget's Pango context)
// lays the text out anew. Any other keeps the layout: every row is styled
// once after it was first measured, and would otherwise be shaped twice
// before the window's first frame.
void CssChanged(GtkWidget* widget, GtkCssStyleChange* change)
{
    GTK_WIDGET_CLASS(quillane_list_line_parent_class)->css_changed(widget, change);
    QuillaneListLine* const line = QUILLANE_LIST_LINE(widget);
    if (line->layout == nullptr
        || pango_context_get_serial(pango_layout_get_context(line->layout)) == line->contextSerial)
        return;
    Forget(line);
    gtk_widget_queue_resize(widget);
}

void Finalize(GObject* object)
{
    QuillaneListLine* const line = QUILLANE_LIST_LINE(object);
    Forget(line);
    pango_tab_array_free(line->tabs);
    g_free(line->text);
    G_OBJECT_CLASS(quillane_list_line_parent_class)->finalize(object);
}

} // namespace

static void quillane_list_line_class_init(QuillaneListLineClass* klass)
{
    G_OBJECT_CLASS(klass)->finalize = Finalize;
    GtkWidgetClass* const widget = GTK_WIDGET_CLASS(klass);
    widget->measure = Measure;
    widget->snapshot = Snapshot;
    widget->css_changed = CssChanged;
    gtk_widget_class_set_css_name(widget, "label");
    gtk_widget_class_set_accessible_role(widget, GTK_ACCESSIBLE_ROLE_LABEL);
}

static void quillane_list_line_init(QuillaneListLine* /*line*/)
{
}

GtkWidget* quillane_list_line_new(const PangoTabArray* tabs)
{
    QuillaneListLine* const line = QUILLANE_LIST_LINE(g_object_new(QUILLANE_TYPE_LIST_LINE, nullptr));
    line->tabs = pango_tab_array_copy(const_cast<PangoTabArray*>(tabs));
    return GTK_WIDGET(line);
}

void quillane_list_line_set_text(QuillaneListLine* line, const char* text)
{
    g_free(line->text);
    line->text = g_strdup(text);
    Forget(line);
    gtk_widget_queue_resize(GTK_WIDGET(line));
}
