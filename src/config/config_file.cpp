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
    // A path that didn't fit comes back cut, and before Windows Vista without a
    // terminating NUL, so only the characters the call reports are taken.
    char* const end = executable + std::min<DWORD>(length, MAX_PATH);
    path = ConfigFileBesideExecutable(std::string(executable, std::find(executable, end, '\0')));
    if (length == 0)
        return false;

    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return true;
}
