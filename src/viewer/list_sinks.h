// The folder list's lines kept in memory, or written out one per line.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "viewer/folder_list.h"

// Keeps the lines in the order added, for a viewer that shows them later.
class LineCollector : public FolderListSink {
public:
    void AddLine(const std::string& line) override { Lines.push_back(line); }

    const std::vector<std::string>& GetLines() const { return Lines; }

private:
    std::vector<std::string> Lines;
};

// Writes each line to `out` followed by a line feed, for pipes and files;
// after a failed write it writes nothing more, and keeps the write's errno.
// Where `shown` is given, each line is written as it returns it (a
// terminal's safe text, say); where `errorText` is, each error text is
// taken as it returns it (into the reader's character set, say).
class LineWriter : public FolderListSink {
public:
    using LineFilter = std::string (*)(const std::string& line);

    explicit LineWriter(std::FILE* out, LineFilter shown = nullptr, LineFilter errorText = nullptr)
        : Out(out)
        , Shown(shown)
        , ErrorTextShown(errorText)
    {
    }

    void AddLine(const std::string& line) override;
    std::string ErrorText(const std::string& text) override
    {
        return ErrorTextShown != nullptr ? ErrorTextShown(text) : text;
    }

    // Writes out what is buffered; then the errno of the first failed
    // write, or 0.
    int Finish();

private:
    std::FILE* Out;
    LineFilter Shown;
    LineFilter ErrorTextShown;
    int Error = 0;
};
