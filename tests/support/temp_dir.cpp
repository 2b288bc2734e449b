// Temporary folders of a test's own, and small file helpers.
#include "support/temp_dir.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {
std::atomic<unsigned> counter{0};
}

TempDir::TempDir()
{
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (;;) {
        std::ostringstream name;
        name << "quillane-test-" << stamp << '-' << counter++;
        const fs::path candidate = fs::temp_directory_path() / name.str();
        std::error_code error;
        if (fs::create_directory(candidate, error)) {
            Root = candidate.string();
            return;
        }
    }
}

TempDir::~TempDir()
{
    std::error_code error;
    // Some tests take permissions away; give them back so the tree can go.
    for (auto it = fs::recursive_directory_iterator(Root, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
    fs::remove_all(Root, error);
}

std::string TempDir::PathOf(const std::string& name) const
{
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
    return fs::exists(fs::symlink_status(path, error));
}
