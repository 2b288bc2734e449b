// The Linux directory for each shell folder number, after the XDG rules.
#include "xdg_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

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
    if (base.empty())
        return base;
    return base == "/" ? base + name : base + '/' + name;
}

// Within one run the answers below are remembered: the program changes
// neither the password database nor user-dirs.dirs, and asking again for
// every folder number would cost a system call or four each time. Nothing
// outlives the process. (Per thread, so that no lock is needed.)
std::string PasswordDatabaseHome()
{
    thread_local bool looked = false;
    thread_local std::string home;
    if (!looked) {
        const passwd* const entry = getpwuid(getuid());
        home = entry != nullptr && entry->pw_dir != nullptr ? DropTrailingSlashes(entry->pw_dir) : std::string();
        looked = true;
    }
    return home;
}

// $HOME, or where it is unset, empty or not an absolute path the password
// database's entry: a relative home would put the folders wherever the
// program happens to be started, and create them there.
std::string HomeDirectory()
{
    const char* const home = std::getenv("HOME");
    if (IsAbsolute(home))
        return DropTrailingSlashes(home);
    return PasswordDatabaseHome();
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

// One assignment of user-dirs.dirs, XDG_<NAME>_DIR="<value>".
struct UserDirAssignment {
    std::string Variable;
    bool BelowHome; // the value began with $HOME, which Value no longer holds
    std::string Value;
};

// The text of a double-quoted shell string starting at `at`, read as the
// shell reads it: a backslash before ", \, $ or ` stands for that
// character, any other backslash stays; the string ends at the first " not
// so escaped. False where it doesn't end on this line.
bool ReadDoubleQuoted(const std::string& line, std::string::size_type at, std::string& text)
{
    for (; at < line.size(); ++at) {
        const char c = line[at];
        if (c == '"')
            return true;
        if (c == '\\' && at + 1 < line.size() && std::strchr("\"\\$`", line[at + 1]) != nullptr)
            ++at;
        text += line[at];
    }
    return false;
}

// A line of the form XDG_<NAME>_DIR="$HOME/<path>" or XDG_<NAME>_DIR="/<path>".
// The file is "a shell script", but only such lines are meant to be read by
// anyone but a shell, so any other line is passed over.
bool ParseUserDirLine(const std::string& line, UserDirAssignment& assignment)
{
    const std::string::size_type name = line.find_first_not_of(" \t");
    const std::string::size_type equals = line.find("=\"");
    if (name == std::string::npos || line.compare(name, 4, "XDG_") != 0 || equals == std::string::npos)
        return false;
    std::string::size_type value = equals + 2;
    // $HOME itself, unquoted inside the string, is the one thing expanded.
    assignment.BelowHome = line.compare(value, 5, "$HOME") == 0 && value + 5 < line.size()
                           && (line[value + 5] == '/' || line[value + 5] == '"');
    if (assignment.BelowHome)
        value += 5;
    assignment.Variable = line.substr(name, equals - name);
    assignment.Value.clear();
    return ReadDoubleQuoted(line, value, assignment.Value);
}

// A line longer than this can't name a folder that fits the 260-character
// path buffer, even written with an escape before every character.
const std::size_t kLongestUsefulLine = 4096;

// The assignments of the user-dirs.dirs at `path`, in file order, read a line
// at a time. A path not seen before (a test's new home, say) is read afresh.
const std::vector<UserDirAssignment>& UserDirAssignments(const std::string& path)
{
    thread_local bool loaded = false;
    thread_local std::string loadedPath;
    thread_local std::vector<UserDirAssignment> assignments;
    if (loaded && path == loadedPath)
        return assignments;
    assignments.clear();
    std::string line;
    bool tooLong = false;
    const auto endLine = [&] {
        UserDirAssignment assignment;
        if (!tooLong && ParseUserDirLine(line, assignment))
            assignments.push_back(assignment);
        line.clear();
        tooLong = false;
    };
    ReadRegularFile(path.c_str(), [&](const char* data, std::size_t size) {
        for (const char* const end = data + size; data < end;) {
            const char* const newline = std::find(data, end, '\n');
            if (!tooLong) {
                const std::size_t room = kLongestUsefulLine - line.size();
                const std::size_t length = static_cast<std::size_t>(newline - data);
                line.append(data, std::min(length, room));
                tooLong = length > room;
            }
            if (newline == end)
                break;
            endLine();
            data = newline + 1;
        }
        return true;
    });
    endLine();
    loadedPath = path;
    loaded = true;
    return assignments;
}

// `home` followed by `rest`, which is empty or starts with "/".
std::string BelowHome(const std::string& home, const std::string& rest)
{
    if (home == "/")
        return rest.empty() ? home : rest;
    return home + rest;
}

// A value is "$HOME/<path>" or "/<path>"; anything else is passed over.
bool ResolveUserDirValue(const UserDirAssignment& assignment, const std::string& home, std::string& path)
{
    if (assignment.BelowHome && (assignment.Value.empty() || assignment.Value[0] == '/'))
        path = DropTrailingSlashes(BelowHome(home, assignment.Value));
    else if (!assignment.BelowHome && !assignment.Value.empty() && assignment.Value[0] == '/')
        path = DropTrailingSlashes(assignment.Value);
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
    std::string path = Under(home, defaultName);
    for (const UserDirAssignment& assignment : UserDirAssignments(Under(ConfigHome(), "user-dirs.dirs"))) {
        std::string assigned;
        if (assignment.Variable == variable && ResolveUserDirValue(assignment, home, assigned))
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
    return {path, path.empty() ? ENOENT : 0, false};
}

// The machine's own folders, shared by every user.
FolderPlace MachineWidePlace(const char* path)
{
    return {path, 0, true};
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
    case CSIDL_COMMON_APPDATA: return MachineWidePlace("/usr/share");
    case CSIDL_COMMON_TEMPLATES: return MachineWidePlace("/usr/share/templates");
    case CSIDL_COMMON_PROGRAMS: return MachineWidePlace("/usr/share/applications");
    case CSIDL_COMMON_STARTUP: return MachineWidePlace("/etc/xdg/autostart");
    default: return {std::string(), IsDefinedOnWindows(folder) ? ENOTSUP : EINVAL, false};
    }
}
