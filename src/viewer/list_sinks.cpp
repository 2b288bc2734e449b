// Writing the folder list's lines plainly.
#include "viewer/list_sinks.h"

void LineWriter::AddLine(const std::string& line)
{
    // Once a write has failed (the pipe's reader has gone, the disk is
    // full), the rest would fail too: the lines after it go nowhere.
    if (std::ferror(Out))
        return;
    const std::string text = Shown != nullptr ? Shown(line) : line;
    std::fwrite(text.data(), 1, text.size(), Out);
    std::fputc('\n', Out);
}
