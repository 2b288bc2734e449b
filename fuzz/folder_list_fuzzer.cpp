// The whole listing on arbitrary configuration files: the reader, the split,
// atoi and the folder lookup, with HOME in a temporary directory. The list
// must get exactly one line per entry, each starting with its key and a TAB.
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "config/section_reader.h"
#include "viewer/folder_list.h"
#include "viewer/list_sinks.h"
#include "win32_api.h"
#include "fuzz_check.h"

namespace {

std::string iniPath;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char home[] = "/tmp/quillane-fuzz-home-XXXXXX";
    if (mkdtemp(home) == nullptr)
        std::abort();
    setenv("HOME", home, 1);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        unsetenv(name);
    char self[PATH_MAX] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        std::abort();
    iniPath = self;
    iniPath = iniPath.substr(0, iniPath.rfind('/')) + "/Quillane.ini";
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
