// Removing a test's temporary folder, on Windows: through the wide calls on
// the path with the "\\?\" prefix, so that a tree deeper than MAX_PATH goes
// too. std::filesystem can't be used here: MinGW-w64's C runtime opens a
// directory for it by making the path absolute in a buffer of MAX_PATH
// characters, and where the path doesn't fit it leaves that buffer unset and
// goes on to search whatever the stack held there.
#include "support/temp_dir_removal.h"

#include <filesystem>

#include "win32_api.h"

namespace {

// Removes everything inside `folder`, a "\\?\" path.
void RemoveInside(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        const std::wstring path = folder + L"\\" + name;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0)
            SetFileAttributesW(path.c_str(), found.dwFileAttributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            DeleteFileW(path.c_str());
            continue;
        }
        // A link to a folder (a reparse point) goes itself; what it points
        // to stays.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
            RemoveInside(path);
        RemoveDirectoryW(path.c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

} // namespace

void RemoveTempTree(const std::string& root)
{
    // The prefix takes a full path with backslashes only, as the temporary
    // folder's path is.
    std::wstring folder = std::filesystem::path(root).wstring();
    for (wchar_t& c : folder) {
        if (c == L'/')
            c = L'\\';
    }
    folder = L"\\\\?\\" + folder;
    RemoveInside(folder);
    RemoveDirectoryW(folder.c_str());
}
