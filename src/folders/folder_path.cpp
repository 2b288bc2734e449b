// A shell folder number turned into its path, or the system's error text.
#include "folders/folder_path.h"

#include <cstring>

#include "folders/system_error.h"
#include "win32_api.h"

namespace {

// The folder's path; false where there is none, the last error then being
// the failed call's.
bool FolderPath(int folderNumber, std::string& text)
{
    char path[MAX_PATH] = {};
    LPITEMIDLIST idList = nullptr;
    const HRESULT located = SHGetSpecialFolderLocation(nullptr, folderNumber | CSIDL_FLAG_CREATE, &idList);
    const BOOL converted = SUCCEEDED(located) && SHGetPathFromIDListA(idList, path);
    const DWORD error = GetLastError();
    if (converted) {
        const void* const end = std::memchr(path, '\0', MAX_PATH);
        text.assign(path, end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - path) : MAX_PATH);
    }
    if (idList != nullptr)
        ILFree(idList);
    SetLastError(error);
    return converted;
}

} // namespace

std::string ResolveFolderPath(int folderNumber, bool* isErrorText)
{
    std::string text;
    const bool found = FolderPath(folderNumber, text);
    if (isErrorText != nullptr)
        *isErrorText = !found;
    if (found)
        return text;
    SystemError error;
    return error.Message();
}
