// A shell folder number turned into its path, or the system's error text.
#include "folders/folder_path.h"

#include <cstring>

#include "folders/system_error.h"
#include "win32_api.h"

namespace {

// The last error's message, taken at once. A function of its own, kept out
// of line, so that the SystemError's 64 KB buffer is on the stack only
// while a message is made: otherwise every lookup would run below it, on
// pages that the process must first fault in.
[[gnu::noinline]] std::string LastErrorMessage()
{
    SystemError error;
    return error.Message();
}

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

const std::string& FolderPathResolver::Resolve(int folderNumber, bool* isErrorText)
{
    const bool found = FolderPath(folderNumber, Path);
    if (isErrorText != nullptr)
        *isErrorText = !found;
    if (found)
        return Path;
    const std::uint32_t code = GetLastError();
    if (!HasFailed || code != LastErrorCode) {
        LastErrorText = LastErrorMessage();
        LastErrorCode = code;
        HasFailed = true;
    }
    return LastErrorText;
}

std::string ResolveFolderPath(int folderNumber, bool* isErrorText)
{
    return FolderPathResolver().Resolve(folderNumber, isErrorText);
}
