// A test home on Windows: the prefix's own folders, as SHGetFolderPathA says.
#include "support/test_home.h"

#include "support/temp_dir.h"
#include "win32_api.h"

struct TestHome::State {};

TestHome::TestHome() = default;
TestHome::~TestHome() = default;

std::string TestHome::ExpectedPath(int folder) const
{
    char path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, folder | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path)))
        return "(SHGetFolderPathA failed)";
    return path;
}

int TestHome::MissingFolder() const
{
    // A fresh prefix doesn't have the CD burning area; if an earlier test made
    // it, take it away again. DONT_VERIFY gives its path without creating it.
    const int folder = CSIDL_CDBURN_AREA;
    char path[MAX_PATH] = {};
    if (SUCCEEDED(SHGetFolderPathA(nullptr, folder | CSIDL_FLAG_DONT_VERIFY, nullptr, SHGFP_TYPE_CURRENT, path)))
        RemoveDirectoryA(path);
    return folder;
}

bool TestHome::NamesFolder(const std::string& text) const
{
    return text.size() > 2 && text[1] == ':' && IsDirectoryPath(text);
}
