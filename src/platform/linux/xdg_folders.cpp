// The Linux directory for each shell folder number, after the XDG rules.
// Every answer is worked out afresh from the environment, the password
// database and user-dirs.dirs, as the call asks for it: a list asks for a
// few dozen numbers, and nothing is remembered from one call to the next.
#include "xdg_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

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

// `directory`/`name`, or nothing where the directory is unknown.
std::string PathInDirectory(const std::string& directory, const char* name)
{
    if (directory.empty())
        return directory;
    return directory == "/" ? directory + name : directory + '/' + name;
}

// $HOME, or where it is unset, empty or not an absolute path the password
// database's entry: a relative home would put the folders wherever the
// program happens to be started, and create them there. A relative entry is
// no home either.
std::string HomeDirectory()
{
    const char* const home = std::getenv("HOME");
    if (IsAbsolute(home))
        return DropTrailingSlashes(home);
    const passwd* const entry = getpwuid(getuid());
    return entry != nullptr && IsAbsolute(entry->pw_dir) ? DropTrailingSlashes(entry->pw_dir) : std::string();
}

// An XDG base directory: its variable, and where it is below the home when
// the variable doesn't say.
struct BaseDirectoryName {
    const char* Variable;
    const char* Default;
};
const BaseDirectoryName kConfigHome = {"XDG_CONFIG_HOME", ".config"};
const BaseDirectoryName kDataHome = {"XDG_DATA_HOME", ".local/share"};
const BaseDirectoryName kCacheHome = {"XDG_CACHE_HOME", ".cache"};

// "If $XDG_CONFIG_HOME is either not set or empty, a default equal to
// $HOME/.config should be used." And: "All paths set in these environment
// variables must be absolute. If an implementation encounters a relative path
// in any of these variables it should consider the path invalid and ignore it."
std::string BaseDirectory(const BaseDirectoryName& base, const std::string& home)
{
    const char* const value = std::getenv(base.Variable);
    if (IsAbsolute(value))
        return DropTrailingSlashes(value);
    return PathInDirectory(home, base.Default);
}

// The value of one assignment of user-dirs.dirs, XDG_<NAME>_DIR="<value>".
struct UserDirValue {
    bool Assigned = false;
    bool StartsWithHome = false; // the value began with $HOME, which Value no longer holds
    std::string Value;           // empty, or starting with "/"
};

// The text of a double-quoted shell string whose opening quote is just before
// `at`, read as the shell reads it: a backslash before ", \, $ or ` stands
// for that character, any other backslash stays; the string ends at the
// first " not so escaped. Returns where the text after the closing quote
// starts, or npos where the string doesn't end on this line, or where the
// shell would expand something in it ($VAR, `command`): what it stands for
// is the shell's to know, not ours.
std::string::size_type ReadDoubleQuoted(const std::string& line, std::string::size_type at, std::string& text)
{
    for (; at < line.size(); ++at) {
        const char c = line[at];
        if (c == '"')
            return at + 1;
        if (c == '$' || c == '`')
            return std::string::npos;
        if (c == '\\' && at + 1 < line.size() && std::strchr("\"\\$`", line[at + 1]) != nullptr)
            ++at;
        text += line[at];
    }
    return std::string::npos;
}

// The rest of a shell word from `at` on, appended to `text` as the shell
// joins what stands side by side in one word: "a"b'c'\d is abcd. The word
// ends at a blank or the line's end; the rest of the line may hold only
// blanks and a comment. False where the shell would read the line otherwise
// than as this one assignment: an expansion ($, `, an unquoted ~), an
// operator or a second word (which would be a command run with the value,
// not an assignment kept), a string or escape that goes on past the line.
bool ReadRestOfWord(const std::string& line, std::string::size_type at, std::string& text)
{
    while (at < line.size() && line[at] != ' ' && line[at] != '\t') {
        const char c = line[at];
        if (c == '"') {
            at = ReadDoubleQuoted(line, at + 1, text);
            if (at == std::string::npos)
                return false;
        } else if (c == '\'') {
            const std::string::size_type end = line.find('\'', at + 1);
            if (end == std::string::npos)
                return false;
            text.append(line, at + 1, end - at - 1);
            at = end + 1;
        } else if (c == '\\') {
            if (at + 1 >= line.size())
                return false;
            text += line[at + 1];
            at += 2;
        } else if (std::strchr("$`~;&|<>()", c) != nullptr) {
            return false;
        } else {
            text += c;
            ++at;
        }
    }
    const std::string::size_type next = line.find_first_not_of(" \t", at);
    return next == std::string::npos || line[next] == '#';
}

// The user directories that a folder number stands for, and their names in
// user-dirs.dirs.
enum UserDir : std::size_t { kDesktop, kDocuments, kMusic, kVideos, kPictures, kTemplates, kUserDirCount };
const char* const kUserDirNames[kUserDirCount] = {"DESKTOP", "DOCUMENTS", "MUSIC", "VIDEOS", "PICTURES", "TEMPLATES"};

// A line of the form XDG_<NAME>_DIR="$HOME/<path>" or XDG_<NAME>_DIR="/<path>"
// for one of the names above: its index, or -1. The file is "a shell
// script", but only such lines are meant to be read by anyone but a shell,
// so any other line is passed over. The value is read as the shell reads the
// word, with what follows the quotes joined to it. A CR that ends the line is
// its line end (a file saved with CR LF), as GLib's reader and ours always
// took it, not a character of the folder's name.
int ParseUserDirLine(const std::string& fileLine, UserDirValue& assignment)
{
    const bool endsInCr = !fileLine.empty() && fileLine.back() == '\r';
    const std::string line = endsInCr ? fileLine.substr(0, fileLine.size() - 1) : fileLine;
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
    assignment.StartsWithHome = line.compare(value, 5, "$HOME") == 0 && value + 5 < line.size()
                                && (line[value + 5] == '/' || line[value + 5] == '"');
    if (assignment.StartsWithHome)
        value += 5;
    assignment.Value.clear();
    const std::string::size_type afterQuotes = ReadDoubleQuoted(line, value, assignment.Value);
    if (afterQuotes == std::string::npos || !ReadRestOfWord(line, afterQuotes, assignment.Value))
        return -1;
    // "$HOME/<path>" or "/<path>"; anything else is passed over.
    if (assignment.StartsWithHome ? !assignment.Value.empty() && assignment.Value[0] != '/'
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

// The user-dirs.dirs at `path`, read a line at a time.
UserDirs ReadUserDirs(const std::string& path)
{
    UserDirs dirs;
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
    return dirs;
}

// The home followed by a value of user-dirs.dirs that began with $HOME:
// `rest` is empty or starts with "/".
std::string HomeFollowedBy(const std::string& home, const std::string& rest)
{
    if (home == "/")
        return rest.empty() ? home : rest;
    return home + rest;
}

// Every place but the machine-wide ones belongs to the user whose home it
// is; without a home there is no place at all.
FolderPlace UsersOwnPlace(std::string path, const std::string& home)
{
    if (path.empty())
        return {std::move(path), ENOENT, false, std::string()};
    return {std::move(path), 0, false, home};
}

// A folder of user-dirs.dirs, `defaultName` below the home where the file
// doesn't move it.
FolderPlace UserDirectory(UserDir index, const char* defaultName)
{
    const std::string home = HomeDirectory();
    if (home.empty())
        return UsersOwnPlace(home, home);
    const UserDirs dirs = ReadUserDirs(PathInDirectory(BaseDirectory(kConfigHome, home), "user-dirs.dirs"));
    if (dirs.Error != 0)
        return {std::string(), dirs.Error, false, std::string()};
    const UserDirValue& assigned = dirs.Values[index];
    if (!assigned.Assigned)
        return UsersOwnPlace(PathInDirectory(home, defaultName), home);
    return UsersOwnPlace(
        DropTrailingSlashes(assigned.StartsWithHome ? HomeFollowedBy(home, assigned.Value) : assigned.Value), home);
}

// A base directory itself, or `name` in it.
FolderPlace InBaseDirectory(const BaseDirectoryName& base, const char* name = nullptr)
{
    const std::string home = HomeDirectory();
    const std::string directory = BaseDirectory(base, home);
    return UsersOwnPlace(name == nullptr ? directory : PathInDirectory(directory, name), home);
}

FolderPlace ProfilePlace()
{
    const std::string home = HomeDirectory();
    return UsersOwnPlace(home, home);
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

// The place of a folder number's low byte. The home, the password database
// and user-dirs.dirs are looked at only for the numbers that need them.
FolderPlace PlaceOf(int folder)
{
    switch (folder) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY: return UserDirectory(kDesktop, "Desktop");
    case CSIDL_PERSONAL: return UserDirectory(kDocuments, "Documents");
    case CSIDL_MYMUSIC: return UserDirectory(kMusic, "Music");
    case CSIDL_MYVIDEO: return UserDirectory(kVideos, "Videos");
    case CSIDL_MYPICTURES: return UserDirectory(kPictures, "Pictures");
    case CSIDL_TEMPLATES: return UserDirectory(kTemplates, "Templates");
    case CSIDL_APPDATA: return InBaseDirectory(kConfigHome);
    case CSIDL_LOCAL_APPDATA: return InBaseDirectory(kDataHome);
    case CSIDL_INTERNET_CACHE: return InBaseDirectory(kCacheHome);
    case CSIDL_PROFILE: return ProfilePlace();
    case CSIDL_FONTS: return InBaseDirectory(kDataHome, "fonts");
    case CSIDL_PROGRAMS: return InBaseDirectory(kDataHome, "applications");
    case CSIDL_STARTUP: return InBaseDirectory(kConfigHome, "autostart");
    case CSIDL_COMMON_APPDATA: return MachineWidePlace("/usr/share");
    case CSIDL_COMMON_TEMPLATES: return MachineWidePlace("/usr/share/templates");
    case CSIDL_COMMON_PROGRAMS: return MachineWidePlace("/usr/share/applications");
    case CSIDL_COMMON_STARTUP: return MachineWidePlace("/etc/xdg/autostart");
    default: return {std::string(), IsDefinedOnWindows(folder) ? ENOTSUP : EINVAL, false, std::string()};
    }
}

// Windows refuses a file name holding a character below 0x20 as invalid;
// here a line feed in a path would also split its line of the list in two.
// (What a front end can't draw is its own, wider rule: line_text.h.)
bool HoldsCharacterRefusedInFileNames(const std::string& path)
{
    for (const char c : path)
        if (static_cast<unsigned char>(c) < 0x20)
            return true;
    return false;
}

} // namespace

FolderPlace XdgFolderPlace(int folder)
{
    // As on Windows, the low byte picks the folder and the high byte holds
    // flags: 999 is 0xE7 and -1 is 0xFF.
    FolderPlace place = PlaceOf(folder & 0xFF);
    // The error of a path that no caller could take.
    if (place.Error == 0 && HoldsCharacterRefusedInFileNames(place.Path))
        place.Error = EINVAL;
    else if (place.Error == 0 && place.Path.size() >= MAX_PATH)
        place.Error = ENAMETOOLONG;
    return place;
}

std::string TakeUserDirsRefusal()
{
    std::string refusal;
    refusal.swap(userDirsRefusal);
    return refusal;
}
