// The Linux directory for each shell folder number, after the XDG rules.
#include "xdg_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "regular_file.h"
#include "trusted_path.h"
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
    std::string path;
    path.reserve(base.size() + 1 + std::strlen(name));
    path += base;
    if (base != "/")
        path += '/';
    path += name;
    return path;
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
        // A relative entry is no home, as a relative $HOME isn't.
        const passwd* const entry = getpwuid(getuid());
        home = entry != nullptr && IsAbsolute(entry->pw_dir) ? DropTrailingSlashes(entry->pw_dir) : std::string();
        looked = true;
    }
    return home;
}

// $HOME, or where it is unset, empty or not an absolute path the password
// database's entry: a relative home would put the folders wherever the
// program happens to be started, and create them there.
std::string HomeDirectory(const char* home)
{
    if (IsAbsolute(home))
        return DropTrailingSlashes(home);
    return PasswordDatabaseHome();
}

// "If $XDG_CONFIG_HOME is either not set or empty, a default equal to
// $HOME/.config should be used." And: "All paths set in these environment
// variables must be absolute. If an implementation encounters a relative path
// in any of these variables it should consider the path invalid and ignore it."
std::string BaseDirectory(const char* value, const std::string& home, const char* underHome)
{
    if (IsAbsolute(value))
        return DropTrailingSlashes(value);
    return Under(home, underHome);
}

// The home and the base directories, with the user-dirs.dirs in the config
// home. Every folder number that hangs off the home needs them, and within
// a run they change only where the variables do: they are worked out again
// only then, not for every entry of the list.
struct BaseDirectories {
    std::string Home;
    std::string Config;
    std::string Data;
    std::string Cache;
    std::string UserDirsFile;
};

enum Variable : std::size_t { kHome, kConfigHome, kDataHome, kCacheHome, kVariableCount };
const char* const kVariableNames[kVariableCount] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"};

// The four variables' values, as getenv gives them (the first entry of a
// name counts), in one pass over the environment instead of four.
void ReadVariables(const char* (&values)[kVariableCount])
{
    static const std::size_t kLengths[kVariableCount] = {std::strlen(kVariableNames[kHome]),
        std::strlen(kVariableNames[kConfigHome]), std::strlen(kVariableNames[kDataHome]),
        std::strlen(kVariableNames[kCacheHome])};
    for (const char*& value : values)
        value = nullptr;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const char* const text = *entry;
        if (text[0] != 'H' && text[0] != 'X')
            continue;
        for (std::size_t i = 0; i < kVariableCount; ++i)
            if (values[i] == nullptr && text[0] == kVariableNames[i][0]
                && std::strncmp(text, kVariableNames[i], kLengths[i]) == 0
                && text[kLengths[i]] == '=')
                values[i] = text + kLengths[i] + 1;
    }
}

// What the variables were when the places below were worked out, and the
// places themselves: a list asks for the same few numbers many times over,
// and each answer holds until the variables change (the password database
// and user-dirs.dirs stay as they are within a run).
struct Snapshot {
    bool Taken = false;
    bool Set[kVariableCount] = {};
    std::string Values[kVariableCount];
    // The environment's array and the address of each entry, as last read,
    // with the variables' values in it. setenv, unsetenv and putenv each
    // put an entry in or take one out; while the array holds the same
    // addresses, only the values need a look, in case one was written over
    // where it stands.
    char** Environment = nullptr;
    std::vector<char*> Entries;
    const char* ValuesAt[kVariableCount] = {};
    bool DirectoriesKnown = false;
    BaseDirectories Directories;
    std::int16_t Known[256]; // where in Places a number's answer is, or -1
    std::vector<FolderPlace> Places;
};

// Whether the environment holds the entries it held at the last snapshot.
bool SameEntries(const Snapshot& last)
{
    if (!last.Taken || environ != last.Environment || environ == nullptr)
        return false;
    // Entry by entry up to the first end of either: the array may now be
    // shorter than it was.
    char* const* const now = environ;
    char* const* const then = last.Entries.data();
    const std::size_t count = last.Entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (now[i] != then[i])
            return false;
        if (now[i] == nullptr)
            return true;
    }
    return false;
}

// The snapshot, taken afresh where a variable changed since the last call,
// with nothing worked out yet.
Snapshot& CurrentSnapshot()
{
    thread_local Snapshot last;
    const char* values[kVariableCount];
    if (SameEntries(last)) {
        std::copy(std::begin(last.ValuesAt), std::end(last.ValuesAt), values);
    } else {
        ReadVariables(values);
        last.Environment = environ;
        last.Entries.clear();
        for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
            last.Entries.push_back(*entry);
        last.Entries.push_back(nullptr);
        std::copy(std::begin(values), std::end(values), last.ValuesAt);
    }
    bool same = last.Taken;
    for (std::size_t i = 0; i < kVariableCount && same; ++i)
        same = (values[i] != nullptr) == last.Set[i]
               && (values[i] == nullptr || std::strcmp(last.Values[i].c_str(), values[i]) == 0);
    if (same)
        return last;
    for (std::size_t i = 0; i < kVariableCount; ++i) {
        last.Set[i] = values[i] != nullptr;
        last.Values[i] = last.Set[i] ? values[i] : "";
    }
    last.DirectoriesKnown = false;
    std::fill(std::begin(last.Known), std::end(last.Known), static_cast<std::int16_t>(-1));
    last.Places.clear();
    last.Taken = true;
    return last;
}

// The snapshot's home and base directories, worked out at the first number
// that hangs off the home: most numbers have no folder here, and need no
// look at the password database.
const BaseDirectories& DirectoriesOf(Snapshot& snapshot)
{
    if (snapshot.DirectoriesKnown)
        return snapshot.Directories;
    // A variable's value as getenv gave it: nullptr where it was unset.
    const auto value = [&](Variable name) { return snapshot.Set[name] ? snapshot.Values[name].c_str() : nullptr; };
    BaseDirectories& dirs = snapshot.Directories;
    dirs.Home = HomeDirectory(value(kHome));
    dirs.Config = BaseDirectory(value(kConfigHome), dirs.Home, ".config");
    dirs.Data = BaseDirectory(value(kDataHome), dirs.Home, ".local/share");
    dirs.Cache = BaseDirectory(value(kCacheHome), dirs.Home, ".cache");
    dirs.UserDirsFile = Under(dirs.Config, "user-dirs.dirs");
    snapshot.DirectoriesKnown = true;
    return dirs;
}

// The value of one assignment of user-dirs.dirs, XDG_<NAME>_DIR="<value>".
struct UserDirValue {
    bool Assigned = false;
    bool BelowHome = false; // the value began with $HOME, which Value no longer holds
    std::string Value;      // empty, or starting with "/"
};

// The text of a double-quoted shell string starting at `at`, read as the
// shell reads it: a backslash before ", \, $ or ` stands for that
// character, any other backslash stays; the string ends at the first " not
// so escaped. False where it doesn't end on this line, or where the shell
// would expand something in it ($VAR, `command`): what it stands for is
// the shell's to know, not ours.
bool ReadDoubleQuoted(const std::string& line, std::string::size_type at, std::string& text)
{
    for (; at < line.size(); ++at) {
        const char c = line[at];
        if (c == '"')
            return true;
        if (c == '$' || c == '`')
            return false;
        if (c == '\\' && at + 1 < line.size() && std::strchr("\"\\$`", line[at + 1]) != nullptr)
            ++at;
        text += line[at];
    }
    return false;
}

// The user directories that a folder number stands for, and their names in
// user-dirs.dirs.
enum UserDir : std::size_t { kDesktop, kDocuments, kMusic, kVideos, kPictures, kTemplates, kUserDirCount };
const char* const kUserDirNames[kUserDirCount] = {"DESKTOP", "DOCUMENTS", "MUSIC", "VIDEOS", "PICTURES", "TEMPLATES"};

// A line of the form XDG_<NAME>_DIR="$HOME/<path>" or XDG_<NAME>_DIR="/<path>"
// for one of the names above: its index, or -1. The file is "a shell
// script", but only such lines are meant to be read by anyone but a shell,
// so any other line is passed over.
int ParseUserDirLine(const std::string& line, UserDirValue& assignment)
{
    const std::string::size_type name = line.find_first_not_of(" \t");
    const std::string::size_type equals = line.find("=\"");
    if (name == std::string::npos || equals == std::string::npos || equals < name)
        return -1;
    const std::string variable = line.substr(name, equals - name);
    int index = -1;
    for (std::size_t i = 0; i < kUserDirCount; ++i)
        if (variable == std::string("XDG_") + kUserDirNames[i] + "_DIR")
            index = static_cast<int>(i);
    if (index < 0)
        return -1;
    std::string::size_type value = equals + 2;
    // $HOME itself, unquoted inside the string, is the one thing expanded.
    assignment.BelowHome = line.compare(value, 5, "$HOME") == 0 && value + 5 < line.size()
                           && (line[value + 5] == '/' || line[value + 5] == '"');
    if (assignment.BelowHome)
        value += 5;
    assignment.Value.clear();
    if (!ReadDoubleQuoted(line, value, assignment.Value))
        return -1;
    // "$HOME/<path>" or "/<path>"; anything else is passed over.
    if (assignment.BelowHome ? !assignment.Value.empty() && assignment.Value[0] != '/'
                             : assignment.Value.empty() || assignment.Value[0] != '/')
        return -1;
    assignment.Assigned = true;
    return index;
}

// A line longer than this can't name a folder that fits the 260-character
// path buffer, even written with an escape before every character.
const std::size_t kLongestUsefulLine = 4096;

// What user-dirs.dirs says: the last valid assignment of each name that a
// folder number uses, and nothing else, whatever the file's length; or why
// the file couldn't be read (0 where it is simply missing).
struct UserDirs {
    int Error = 0;
    UserDirValue Values[kUserDirCount];
};

// Why the last user-dirs.dirs that was there was not read, for the program
// to say: the layer itself says nothing but the lines' error texts.
thread_local std::string userDirsRefusal;

// Opens user-dirs.dirs. As root, a file another user can write names
// directories that root would then create, anywhere: it is read only where
// root alone can have put it. A file that isn't there at all has nothing to
// say, wherever it would have been: the defaults hold, as they do for any
// user, without a walk of the whole way to find that out.
bool ReadUserDirsFile(const std::string& path, const FilePieceReader& take)
{
    struct stat status;
    if (lstat(path.c_str(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
        SetLastError(static_cast<DWORD>(errno));
        return false;
    }
    std::string why;
    bool read = false;
    if (!IsRunningAsRoot()) {
        read = ReadRegularFile(path.c_str(), take);
    } else {
        const int fd = OpenFileThroughRootOwned(path, why);
        if (fd < 0)
            SetLastError(static_cast<DWORD>(errno));
        else
            read = ReadOpenFile(fd, take);
    }
    const int error = static_cast<int>(GetLastError());
    // Gone in between, it is missing as above.
    if (!read && error != ENOENT && error != ENOTDIR) {
        userDirsRefusal = path + ": " + (why.empty() ? std::strerror(error) : why);
        SetLastError(static_cast<DWORD>(error));
    }
    return read;
}

// The user-dirs.dirs at `path`, read a line at a time. A path not seen
// before (a test's new home, say) is read afresh.
const UserDirs& ReadUserDirs(const std::string& path)
{
    thread_local bool loaded = false;
    thread_local std::string loadedPath;
    thread_local UserDirs dirs;
    if (loaded && path == loadedPath)
        return dirs;
    dirs = UserDirs();
    std::string line;
    bool tooLong = false;
    const auto endLine = [&] {
        UserDirValue assignment;
        const int index = tooLong ? -1 : ParseUserDirLine(line, assignment);
        if (index >= 0)
            dirs.Values[index] = assignment; // the last assignment wins, as in the shell
        line.clear();
        tooLong = false;
    };
    const bool read = ReadUserDirsFile(path, [&](const char* data, std::size_t size) {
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
    if (!read) {
        // Missing, the defaults hold. A file that is there but can't be read
        // may name other folders: none is guessed, and none created.
        const int error = static_cast<int>(GetLastError());
        dirs = UserDirs();
        dirs.Error = error == ENOENT || error == ENOTDIR ? 0 : error;
    }
    loadedPath = path;
    loaded = true;
    return dirs;
}

// `home` followed by `rest`, which is empty or starts with "/".
std::string BelowHome(const std::string& home, const std::string& rest)
{
    if (home == "/")
        return rest.empty() ? home : rest;
    return home + rest;
}

// Every place but the machine-wide ones belongs to the user whose home it
// is; without a home there is no place at all.
FolderPlace Place(std::string path, const std::string& home)
{
    if (path.empty())
        return {std::move(path), ENOENT, false, std::string()};
    return {std::move(path), 0, false, home};
}

FolderPlace UserDirectory(UserDir index, const BaseDirectories& base, const char* defaultName)
{
    const std::string& home = base.Home;
    if (home.empty())
        return Place(home, home);
    const UserDirs& dirs = ReadUserDirs(base.UserDirsFile);
    if (dirs.Error != 0)
        return {std::string(), dirs.Error, false, std::string()};
    const UserDirValue& assigned = dirs.Values[index];
    if (!assigned.Assigned)
        return Place(Under(home, defaultName), home);
    return Place(DropTrailingSlashes(assigned.BelowHome ? BelowHome(home, assigned.Value) : assigned.Value), home);
}

bool IsDefinedOnWindows(int folder)
{
    // The numbers that the Windows headers leave out.
    return folder != 0x0c && folder != 0x0f && !(folder >= 0x32 && folder <= 0x34) && folder != 0x3c
           && folder <= 0x3d;
}

// The machine's own folders, shared by every user.
FolderPlace MachineWidePlace(const char* path)
{
    return {path, 0, true, std::string()};
}

// Every other number: a machine-wide folder, or none on Linux.
FolderPlace MachineWideOrNoPlace(int folder)
{
    switch (folder) {
    case CSIDL_COMMON_APPDATA: return MachineWidePlace("/usr/share");
    case CSIDL_COMMON_TEMPLATES: return MachineWidePlace("/usr/share/templates");
    case CSIDL_COMMON_PROGRAMS: return MachineWidePlace("/usr/share/applications");
    case CSIDL_COMMON_STARTUP: return MachineWidePlace("/etc/xdg/autostart");
    default: return {std::string(), IsDefinedOnWindows(folder) ? ENOTSUP : EINVAL, false, std::string()};
    }
}

} // namespace

namespace {

FolderPlace PlaceOf(int folder, Snapshot& snapshot)
{
    const auto base = [&]() -> const BaseDirectories& { return DirectoriesOf(snapshot); };
    switch (folder) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY: return UserDirectory(kDesktop, base(), "Desktop");
    case CSIDL_PERSONAL: return UserDirectory(kDocuments, base(), "Documents");
    case CSIDL_MYMUSIC: return UserDirectory(kMusic, base(), "Music");
    case CSIDL_MYVIDEO: return UserDirectory(kVideos, base(), "Videos");
    case CSIDL_MYPICTURES: return UserDirectory(kPictures, base(), "Pictures");
    case CSIDL_TEMPLATES: return UserDirectory(kTemplates, base(), "Templates");
    case CSIDL_APPDATA: return Place(base().Config, base().Home);
    case CSIDL_LOCAL_APPDATA: return Place(base().Data, base().Home);
    case CSIDL_INTERNET_CACHE: return Place(base().Cache, base().Home);
    case CSIDL_PROFILE: return Place(base().Home, base().Home);
    case CSIDL_FONTS: return Place(Under(base().Data, "fonts"), base().Home);
    case CSIDL_PROGRAMS: return Place(Under(base().Data, "applications"), base().Home);
    case CSIDL_STARTUP: return Place(Under(base().Config, "autostart"), base().Home);
    default: return MachineWideOrNoPlace(folder);
    }
}

} // namespace

namespace {

// Windows refuses a name holding a control character as invalid; here a
// line feed in a path would also split its line of the list in two.
bool HoldsControlCharacter(const std::string& path)
{
    for (const char c : path)
        if (static_cast<unsigned char>(c) < 0x20)
            return true;
    return false;
}

// The place, or the error of a path that no caller could take.
FolderPlace UsablePlace(FolderPlace place)
{
    if (place.Error == 0 && HoldsControlCharacter(place.Path))
        place.Error = EINVAL;
    else if (place.Error == 0 && place.Path.size() >= MAX_PATH)
        place.Error = ENAMETOOLONG;
    return place;
}

} // namespace

const FolderPlace& XdgFolderPlace(int folder)
{
    Snapshot& snapshot = CurrentSnapshot();
    const int number = folder & 0xFF;
    if (snapshot.Known[number] < 0) {
        snapshot.Places.push_back(UsablePlace(PlaceOf(number, snapshot)));
        snapshot.Known[number] = static_cast<std::int16_t>(snapshot.Places.size() - 1);
    }
    return snapshot.Places[static_cast<std::size_t>(snapshot.Known[number])];
}

std::string TakeUserDirsRefusal()
{
    std::string refusal;
    refusal.swap(userDirsRefusal);
    return refusal;
}
