// Where Quillane.ini is: beside the running executable.
#include "config/config_file.h"

#include <algorithm>

#include "win32_api.h"

namespace {
const char kConfigFileName[] = "Quillane.ini";
}

std::string ConfigFileBesideExecutable(const std::string& executablePath)
{
    std::string path = executablePath;
    const std::string::size_type separator = path.rfind(kDirectorySeparator);
    if (separator != std::string::npos)
        path.erase(separator);
    path += kDirectorySeparator;
    path += kConfigFileName;
    return path;
}

bool LocateConfigFile(std::string& path)
{
    char executable[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, executable, MAX_PATH);
    // A path that doesn't fit comes back cut, the return then being the
    // buffer's size (and before Windows Vista without a terminating NUL). A
    // configuration path made from the cut text would name another folder's
    // file, so that counts as a failed call, as a return of 0 does.
    path.clear();
    if (length == 0 || length >= MAX_PATH)
        return false;
    path = ConfigFileBesideExecutable(std::string(executable, std::find(executable, executable + length, '\0')));

    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return true;
}
