// Prints what the viewer's list would hold, for tests that copy this program
// into a folder of their own. The first line tells whether and where the
// configuration file was found; then one line per list line. Backslash, CR
// and LF are escaped, so that every list line stays one output line.
#include <cstdio>
#include <string>

#include "config/config_file.h"
#include "viewer/folder_list.h"

namespace {

void PrintEscaped(const std::string& text)
{
    for (const char c : text) {
        switch (c) {
        case '\\': std::fputs("\\\\", stdout); break;
        case '\r': std::fputs("\\r", stdout); break;
        case '\n': std::fputs("\\n", stdout); break;
        default: std::fputc(c, stdout); break;
        }
    }
    std::fputc('\n', stdout);
}

class PrintingSink : public FolderListSink {
public:
    void AddLine(const std::string& line) override { PrintEscaped(line); }
};

} // namespace

int main()
{
    std::string path;
    const bool found = LocateConfigFile(path);
    PrintEscaped(std::string(found ? "found\t" : "missing\t") + path);
    PrintingSink sink;
    FillFolderList(sink);
    return 0;
}
