// A fuzzer's or benchmark's own scratch folder, and its copy of itself there.
#include "process_scratch.h"

#include <ftw.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

std::string scratch;

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
{
    std::remove(path);
    return 0;
}

void RemoveScratch()
{
    // Depth first, not following links out of the folder.
    if (!scratch.empty())
        nftw(scratch.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

// "<pid>:<folder>", set for the copy of the program run from that folder.
const char kCopyMarker[] = "QUILLANE_SCRATCH_COPY";

std::string InheritedScratch()
{
    const char* const marker = std::getenv(kCopyMarker);
    if (marker == nullptr)
        return std::string();
    const std::string value = marker;
    const std::string::size_type colon = value.find(':');
    if (colon == std::string::npos || value.substr(0, colon) != std::to_string(getpid()))
        return std::string();
    return value.substr(colon + 1);
}

} // namespace

const std::string& ScratchDirectory()
{
    if (!scratch.empty())
        return scratch;
    // The copy that RunFromScratchCopy started in this same process takes
    // over the folder it runs from; a worker that this process starts in
    // turn inherits the marker, not the pid, and makes a folder of its own.
    if (const std::string inherited = InheritedScratch(); !inherited.empty()) {
        scratch = inherited;
    } else {
        const char* const tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/quillane-scratch-XXXXXX";
        if (mkdtemp(&pattern[0]) == nullptr) {
            std::perror("quillane scratch: mkdtemp");
            std::exit(1);
        }
        scratch = pattern;
    }
    std::atexit(RemoveScratch);
    return scratch;
}

void RunFromScratchCopy(char** argv)
{
    if (!InheritedScratch().empty())
        return;
    char self[PATH_MAX] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) {
        std::perror("quillane scratch: /proc/self/exe");
        std::exit(1);
    }
    const std::string copy = ScratchDirectory() + "/program";
    std::error_code error;
    if (!std::filesystem::copy_file(self, copy, error)) {
        std::fprintf(stderr, "quillane scratch: can't copy itself to %s: %s\n", copy.c_str(), error.message().c_str());
        std::exit(1);
    }
    // The same process goes on as the copy, which removes the folder, and
    // itself with it, when it exits.
    setenv(kCopyMarker, (std::to_string(getpid()) + ":" + scratch).c_str(), 1);
    execv(copy.c_str(), argv);
    std::perror("quillane scratch: execv");
    std::exit(1);
}
