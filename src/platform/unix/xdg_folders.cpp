#include "xdg_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "regular_file.h"
#include "win32_api.h"

namespace {

bool IsAbsolute(const char* path)
{
    return path != nullptr && path[0] == '/';
}

std::string DropTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// `base`/`name`, or nothing where the base is unknown.
std::string Under(const std::string& base, const char* name)
{
    return base.empty() ? std::string() : base + '/' + name;
}

// $HOME, or where it is unset, empty or not an absolute path the password
// database's entry: a relative home would put the folders wherever the
// program happens to be started, and create them there.
std::string HomeDirectory()
{
    const char* const home = std::getenv("HOME");
    if (IsAbsolute(home))
        return DropTrailingSlashes(home);
    const passwd* const entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? DropTrailingSlashes(entry->pw_dir) : std::string();
}

// "If $XDG_CONFIG_HOME is either not set or empty, a default equal to
// $HOME/.config should be used." And: "All paths set in these environment
// variables must be absolute. If an implementation encounters a relative path
// in any of these variables it should consider the path invalid and ignore it."
std::string BaseDirectory(const char* variable, const char* underHome)
{
    const char* const value = std::getenv(variable);
    if (IsAbsolute(value))
        return DropTrailingSlashes(value);
    return Under(HomeDirectory(), underHome);
}

std::string ConfigHome() { return BaseDirectory("XDG_CONFIG_HOME", ".config"); }
std::string DataHome() { return BaseDirectory("XDG_DATA_HOME", ".local/share"); }
std::string CacheHome() { return BaseDirectory("XDG_CACHE_HOME", ".cache"); }

// One line of user-dirs.dirs: XDG_<NAME>_DIR="$HOME/<path>" or "/<path>".
// The file is "a shell script", but only these two forms are meant to be
// read by anyone but a shell, so any other line is passed over.
bool ParseUserDirLine(const std::string& line, const std::string& variable, const std::string& home,
                      std::string& path)
{
    std::string::size_type at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line.compare(at, variable.size(), variable) != 0)
        return false;
    at += variable.size();
    if (line.compare(at, 2, "=\"") != 0)
        return false;
    at += 2;
    const std::string::size_type close = line.find('"', at);
    if (close == std::string::npos)
        return false;
    const std::string value = line.substr(at, close - at);
    if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/'))
        path = DropTrailingSlashes(home + value.substr(5));
    else if (value[0] == '/')
        path = DropTrailingSlashes(value);
    else
        return false;
    return true;
}

std::string UserDirectory(const char* name, const char* defaultName)
{
    const std::string home = HomeDirectory();
    if (home.empty())
        return home;
    const std::string variable = std::string("XDG_") + name + "_DIR";
    std::string path = home + '/' + defaultName;
    std::string file;
    ReadRegularFile((ConfigHome() + "/user-dirs.dirs").c_str(), file);
    std::istringstream lines(file);
    std::string line;
    while (std::getline(lines, line)) {
        std::string assigned;
        if (ParseUserDirLine(line, variable, home, assigned))
            path = assigned; // the last assignment wins, as in the shell
    }
    return path;
}

bool IsDefinedOnWindows(int folder)
{
    // The numbers that the Windows headers leave out.
    return folder != 0x0c && folder != 0x0f && !(folder >= 0x32 && folder <= 0x34) && folder != 0x3c
           && folder <= 0x3d;
}

// Every place but the machine-wide ones hangs off the home directory; without
// one there is no place at all.
FolderPlace Place(const std::string& path)
{
    return {path, path.empty() ? ENOENT : 0};
}

} // namespace

FolderPlace XdgFolderPlace(int folder)
{
    switch (folder) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY: return Place(UserDirectory("DESKTOP", "Desktop"));
    case CSIDL_PERSONAL: return Place(UserDirectory("DOCUMENTS", "Documents"));
    case CSIDL_MYMUSIC: return Place(UserDirectory("MUSIC", "Music"));
    case CSIDL_MYVIDEO: return Place(UserDirectory("VIDEOS", "Videos"));
    case CSIDL_MYPICTURES: return Place(UserDirectory("PICTURES", "Pictures"));
    case CSIDL_TEMPLATES: return Place(UserDirectory("TEMPLATES", "Templates"));
    case CSIDL_APPDATA: return Place(ConfigHome());
    case CSIDL_LOCAL_APPDATA: return Place(DataHome());
    case CSIDL_INTERNET_CACHE: return Place(CacheHome());
    case CSIDL_PROFILE: return Place(HomeDirectory());
    case CSIDL_FONTS: return Place(Under(DataHome(), "fonts"));
    case CSIDL_PROGRAMS: return Place(Under(DataHome(), "applications"));
    case CSIDL_STARTUP: return Place(Under(ConfigHome(), "autostart"));
    case CSIDL_COMMON_APPDATA: return {"/usr/share", 0};
    case CSIDL_COMMON_TEMPLATES: return {"/usr/share/templates", 0};
    case CSIDL_COMMON_PROGRAMS: return {"/usr/share/applications", 0};
    case CSIDL_COMMON_STARTUP: return {"/etc/xdg/autostart", 0};
    default: return {std::string(), IsDefinedOnWindows(folder) ? ENOTSUP : EINVAL};
    }
}
