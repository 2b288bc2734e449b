// Writing the folder list's lines plainly.
#include "viewer/list_sinks.h"

void LineWriter::AddLine(const std::string& line)
{
    // Once a write has failed (the pipe's reader has gone, the disk is
    // full), the rest would fail too: the lines after it go nowhere.
    if (std::ferror(Out))
        return;
    std::fwrite(line.data(), 1, line.size(), Out);
    std::fputc('\n', Out);
}
