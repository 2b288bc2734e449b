// The whole listing on arbitrary configuration files: the reader, the split,
// atoi and the folder lookup, with HOME in a temporary directory. The list
// must get exactly one line per entry, each starting with its key and a TAB.
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/section_reader.h"
#include "viewer/folder_list.h"
#include "viewer/list_sinks.h"
#include "win32_api.h"
#include "fuzz_check.h"
#include "process_scratch.h"

namespace {

std::string iniPath;

// The file system on top at `point` among this process's mounts, as
// "TYPE SOURCE": the last line of /proc/self/mountinfo for it.
std::string TopMount(const std::string& point)
{
    std::ifstream mounts("/proc/self/mountinfo");
    std::string top;
    for (std::string line; std::getline(mounts, line);) {
        std::istringstream fields(line);
        std::string id, parent, device, root, mountPoint, field;
        fields >> id >> parent >> device >> root >> mountPoint;
        while (fields >> field && field != "-") {
        }
        std::string type, source;
        fields >> type >> source;
        if (mountPoint == point)
            top = type + " " + source;
    }
    return top;
}

// Whether /usr/share and /etc are the throw-away layers that
// scripts/private-system-dirs.sh mounts, as the mounts themselves say.
bool IsInPrivateSystemDirs()
{
    for (const char* point : {"/usr/share", "/etc"}) {
        const std::string top = TopMount(point);
        if (top != "overlay quillane-overlay" && top != "tmpfs quillane-empty")
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv)
{
    // Random folder numbers reach the machine-wide folders, and a fault
    // could make them: as root, only in a private mount namespace.
    if (geteuid() == 0 && !IsInPrivateSystemDirs()) {
        std::fprintf(stderr, "folder_list_fuzzer: as root, run it through scripts/private-system-dirs.sh, so that "
                             "nothing of the machine's /usr/share and /etc can be changed\n");
        std::exit(1);
    }
    // Quillane.ini is looked for beside the executable: each process runs
    // from a copy of its own, so that workers side by side don't share one.
    RunFromScratchCopy(*argv);
    const std::string home = ScratchDirectory() + "/home";
    setenv("HOME", home.c_str(), 1);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        unsetenv(name);
    iniPath = ScratchDirectory() + "/Quillane.ini";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (FILE* out = std::fopen(iniPath.c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    LineCollector list;
    FillFolderList(list);

    // The entries, read on their own.
    std::vector<std::string> keys;
    SectionReader reader(iniPath, "Quillane");
    for (const SectionEntry* entry = reader.ReadSection(); entry != nullptr; entry = reader.NextEntry())
        keys.push_back(entry->GetKey());

    Check(list.GetLines().size() == keys.size(), "not one line per entry");
    for (std::size_t i = 0; i < keys.size(); ++i)
        Check(list.GetLines()[i].compare(0, keys[i].size() + 1, keys[i] + '\t') == 0, "a line without its key and TAB");
    return 0;
}
