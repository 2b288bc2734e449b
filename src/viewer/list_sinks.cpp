// Writing the folder list's lines plainly.
#include "viewer/list_sinks.h"

void LineWriter::AddLine(const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), Out);
    std::fputc('\n', Out);
}
