// One line of the folder list as a list box draws it: the text with its TABs
// expanded to the list's tab stops, on one line, clipped where the list
// ends; never wrapped, never ellipsized, never widening the list. The line
// runs left to right whatever its text, and each of its columns (the text
// between TABs) is isolated, in the direction of its own first strong
// character: a right-to-left key reads right to left in its column, and the
// path still starts at the tab stop.
#pragma once

#include <gtk/gtk.h>

G_BEGIN_DECLS

#define QUILLANE_TYPE_LIST_LINE (quillane_list_line_get_type())
G_DECLARE_FINAL_TYPE(QuillaneListLine, quillane_list_line, QUILLANE, LIST_LINE, GtkWidget)

// A line that shows nothing yet; `tabs` (copied) places its TABs.
GtkWidget* quillane_list_line_new(const PangoTabArray* tabs);

// The text to show, which must be valid UTF-8.
void quillane_list_line_set_text(QuillaneListLine* line, const char* text);

G_END_DECLS
