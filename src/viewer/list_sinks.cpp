// Writing the folder list's lines plainly.
#include "viewer/list_sinks.h"

#include <cerrno>

void LineWriter::AddLine(const std::string& line)
{
    // Once a write has failed (the pipe's reader has gone, the disk is
    // full), the rest would fail too: the lines after it go nowhere.
    if (Error != 0 || std::ferror(Out))
        return;
    std::string shown;
    if (Shown != nullptr)
        shown = Shown(line);
    const std::string& text = Shown != nullptr ? shown : line;
    if (std::fwrite(text.data(), 1, text.size(), Out) != text.size() || std::fputc('\n', Out) == EOF)
        Error = errno != 0 ? errno : EIO;
}

int LineWriter::Finish()
{
    if (Error == 0 && std::fflush(Out) != 0)
        Error = errno != 0 ? errno : EIO;
    return Error;
}
