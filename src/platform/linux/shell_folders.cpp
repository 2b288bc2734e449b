// SHGetSpecialFolderLocation and SHGetPathFromIDListA over the XDG places.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include "trusted_path.h"
#include "win32_api.h"
#include "xdg_folders.h"

// The path itself, NUL-terminated: a folder's place is checked to fit
// MAX_PATH before a list is made, and the list is one allocation.
struct ITEMIDLIST {
    char Path[MAX_PATH];
};

namespace {

// A user's own folders: "If, when attempting to write a file, the destination
// directory is non-existent an attempt should be made to create it with
// permission 0700."
const mode_t kUserFolderMode = 0700;

bool IsDirectory(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// A user's folder is made wherever the system lets the user make it, as
// Windows' shell makes it; root's only in root's own home, since as root a
// variable could name any place of the machine. The machine-wide ones belong
// to the packages that put files there (/usr is read-only to a running
// program), and are made by no one.
int MakeFolder(const FolderPlace& place)
{
    if (place.MachineWide)
        return EACCES;
    return CreateFolder(place.Path, kUserFolderMode);
}

HRESULT Fail(int error)
{
    SetLastError(static_cast<DWORD>(error));
    return E_FAIL;
}

} // namespace

HRESULT SHGetSpecialFolderLocation(HWND /*owner*/, int folder, LPITEMIDLIST* idList)
{
    if (idList == nullptr)
        return E_INVALIDARG;
    *idList = nullptr;

    const FolderPlace place = XdgFolderPlace(folder);
    if (place.Error != 0)
        return Fail(place.Error);
    if (!IsDirectory(place.Path)) {
        // A home that isn't there is no place to make a home's folders in:
        // the user would find a home they never had.
        if ((folder & CSIDL_FLAG_CREATE) == 0 || (!place.Home.empty() && !IsDirectory(place.Home)))
            return Fail(ENOENT);
        const int error = MakeFolder(place);
        if (error != 0)
            return Fail(error);
    }
    ITEMIDLIST* const list = new (std::nothrow) ITEMIDLIST;
    if (list == nullptr)
        return Fail(ENOMEM);
    std::memcpy(list->Path, place.Path.c_str(), place.Path.size() + 1);
    *idList = list;
    return S_OK;
}

BOOL SHGetPathFromIDListA(LPCITEMIDLIST idList, LPSTR path)
{
    if (path == nullptr)
        return FALSE;
    path[0] = '\0';
    // As on Windows, a missing list fails and leaves the last error alone.
    if (idList == nullptr)
        return FALSE;
    std::memcpy(path, idList->Path, std::strlen(idList->Path) + 1);
    return TRUE;
}

void ILFree(LPITEMIDLIST idList)
{
    delete idList;
}
