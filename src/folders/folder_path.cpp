// A shell folder number turned into its path, or the system's error text.
#include "folders/folder_path.h"

#include <algorithm>

#include "folders/system_error.h"
#include "win32_api.h"

std::string ResolveFolderPath(int folderNumber)
{
    char path[MAX_PATH] = {};
    LPITEMIDLIST idList = nullptr;
    const HRESULT located = SHGetSpecialFolderLocation(nullptr, folderNumber | CSIDL_FLAG_CREATE, &idList);
    const BOOL converted = SUCCEEDED(located) && SHGetPathFromIDListA(idList, path);

    std::string text;
    if (converted) {
        text.assign(path, std::find(path, path + MAX_PATH, '\0'));
    } else {
        SystemError error;
        text = error.Message();
    }
    if (idList != nullptr)
        ILFree(idList);
    return text;
}
