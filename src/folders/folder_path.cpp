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

} // namespace

std::string ResolveFolderPath(int folderNumber, bool* isErrorText)
{
    char path[MAX_PATH] = {};
    LPITEMIDLIST idList = nullptr;
    const HRESULT located = SHGetSpecialFolderLocation(nullptr, folderNumber | CSIDL_FLAG_CREATE, &idList);
    const BOOL converted = SUCCEEDED(located) && SHGetPathFromIDListA(idList, path);

    std::string text;
    if (converted) {
        const void* const end = std::memchr(path, '\0', MAX_PATH);
        text.assign(path, end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - path) : MAX_PATH);
    } else {
        text = LastErrorMessage();
    }
    if (isErrorText != nullptr)
        *isErrorText = !converted;
    if (idList != nullptr)
        ILFree(idList);
    return text;
}
