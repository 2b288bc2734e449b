// quillane on Linux. On a terminal it shows the viewer dialog full-screen;
// through a pipe or into a file it writes the same list, one line per entry,
// the key, a TAB and the path or error text, for grep and scripts. It takes
// no arguments and always exits with 0.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "viewer/folder_list.h"
#include "viewer/terminal_screen.h"

namespace {

class StandardOutputSink : public FolderListSink {
public:
    void AddLine(const std::string& line) override
    {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
};

class CollectingSink : public FolderListSink {
public:
    void AddLine(const std::string& line) override { Lines.push_back(line); }
    std::vector<std::string> Lines;
};

} // namespace

int main()
{
    if (isatty(STDOUT_FILENO) && isatty(STDIN_FILENO)) {
        CollectingSink list;
        FillFolderList(list);
        RunTerminalViewer(list.Lines);
    } else {
        StandardOutputSink list;
        FillFolderList(list);
    }
    std::fflush(stdout);
    return 0;
}
