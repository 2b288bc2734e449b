// A shell folder number turned into its path, or the system's error text.
#include "folders/folder_path.h"

#include <algorithm>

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
        text.assign(path, std::find(path, path + MAX_PATH, '\0'));
    } else {
        text = LastErrorMessage();
    }
    if (isErrorText != nullptr)
        *isErrorText = !converted;
    if (idList != nullptr)
        ILFree(idList);
    return text;
}
