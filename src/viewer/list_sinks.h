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
// after a failed write it writes nothing more.
class LineWriter : public FolderListSink {
public:
    explicit LineWriter(std::FILE* out)
        : Out(out)
    {
    }

    void AddLine(const std::string& line) override;

private:
    std::FILE* Out;
};
