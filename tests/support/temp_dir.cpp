// Temporary folders of a test's own, and small file helpers.
#include "support/temp_dir.h"
#include "support/temp_dir_removal.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// Makes a uniquely named folder for each TempDir and removes its tree in the destructor. The
// counter is shared by the whole process and atomic, so objects made at the same clock reading,
// even on several threads, still try different names. PathOf places names below Root, and the
// writing and copying members build on it. The free functions at the end take any path.
std::atomic<unsigned> counter{0};
}

TempDir::TempDir()
{
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    std::error_code error;
    const fs::path parent = fs::temp_directory_path(error);
    // Only a name that is taken already is worth another try; any other
    // failure (an unwritable TMPDIR, say) ends the test program at once,
    // rather than let the test write somewhere it doesn't own.
    for (int attempt = 0; !error && attempt < 1000; ++attempt) {
        std::ostringstream name;
        name << "quillane-test-" << stamp << '-' << counter++;
        const fs::path candidate = parent / name.str();
        // For a directory that exists already this returns false and leaves error clear, so the
        // loop goes on with the next number; a real error ends it through !error.
        if (fs::create_directory(candidate, error)) {
            Root = candidate.string();
            return;
        }
    }
    std::fprintf(stderr, "no temporary folder could be made in %s: %s\n", parent.string().c_str(),
                 error ? error.message().c_str() : "every name tried was taken");
    std::abort();
}

TempDir::~TempDir()
{
    RemoveTempTree(Root);
}

std::string TempDir::PathOf(const std::string& name) const
{
    // An absolute name would replace Root altogether, so names have to be relative.
    return (fs::path(Root) / name).string();
}

std::string TempDir::WriteFile(const std::string& name, const std::string& bytes) const
{
    const std::string path = PathOf(name);
    WriteFileAt(path, bytes);
    return path;
}

void TempDir::WriteFileAt(const std::string& path, const std::string& bytes)
{
    // The unnamed stream is closed at the end of this statement, so the bytes are written out
    // before the caller uses the path.
    std::ofstream(fs::path(path), std::ios::binary | std::ios::trunc) << bytes;
}

std::string TempDir::CopyIn(const std::string& source, const std::string& name) const
{
    const std::string path = PathOf(name);
    std::error_code error;
    fs::copy_file(source, path, fs::copy_options::overwrite_existing, error);
    return path;
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

bool IsDirectoryPath(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

bool PathExists(const std::string& path)
{
    std::error_code error;
    // symlink_status doesn't follow links, so a link to nowhere counts as existing.
    return fs::exists(fs::symlink_status(path, error));
}
