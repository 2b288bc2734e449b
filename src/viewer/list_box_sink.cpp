// The folder list's lines added to the dialog's list box.
#include "viewer/list_box_sink.h"

void ListBoxSink::AddLine(const std::string& line)
{
    SendMessageA(ListBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
}
