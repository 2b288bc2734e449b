// The viewer's list: one line per configuration entry, the entry's name, a TAB
// and the folder's path or the error text.
#pragma once

#include <string>

// Whatever shows the lines: the dialog's list box, a terminal, a test's
// vector. It keeps them in the order they are added.
class FolderListSink {
public:
    virtual void AddLine(const std::string& line) = 0;

    // The system's error text as this sink's lines carry it. It comes in
    // the system code page (UTF-8 off Windows), where the list box, the
    // window and the terminal take it from; a sink whose lines go out in
    // another character set takes it there.
    virtual std::string ErrorText(const std::string& text) { return text; }

protected:
    FolderListSink() = default;
    ~FolderListSink() = default;
};

// Adds a line for every entry of the "Quillane" section of the configuration
// file beside the executable, in file order. Without that file it adds none.
void FillFolderList(FolderListSink& list);
