// The folder list's lines going into a list box.
#pragma once

#include <string>

#include "viewer/folder_list.h"
#include "win32_api.h"

class ListBoxSink : public FolderListSink {
public:
    explicit ListBoxSink(HWND listBox)
        : ListBox(listBox)
    {
    }

    // The list box isn't sorted, so LB_ADDSTRING puts each line at the end.
    void AddLine(const std::string& line) override;

private:
    HWND ListBox;
};
