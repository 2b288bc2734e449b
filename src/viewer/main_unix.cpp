// quillane on Linux: the folder list, one line per entry, on standard output.
#include <cstdio>
#include <string>

#include "viewer/folder_list.h"

namespace {

class StandardOutputSink : public FolderListSink {
public:
    void AddLine(const std::string& line) override
    {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
};

} // namespace

int main()
{
    StandardOutputSink sink;
    FillFolderList(sink);
    std::fflush(stdout);
    return 0;
}
