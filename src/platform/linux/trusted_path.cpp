// Walking a path one directory at a time, and making folders only inside
// a home.
#include "trusted_path.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>

#include "file_descriptor.h"
#include "write_access/write_access.h"

namespace {

// As path resolution does: past this many links the path is a loop.
const int kMostLinks = 40;
// No directory tree is deeper than a path can be long.
const int kDeepestTree = PATH_MAX / 2;

const int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

void AppendComponents(const std::string& path, std::deque<std::string>& into, bool atFront)
{
    std::deque<std::string> components;
    for (std::string::size_type at = 0; at <= path.size();) {
        std::string::size_type slash = path.find('/', at);
        if (slash == std::string::npos)
            slash = path.size();
        const std::string name = path.substr(at, slash - at);
        if (!name.empty() && name != ".")
            components.push_back(name);
        at = slash + 1;
    }
    if (atFront)
        into.insert(into.begin(), components.begin(), components.end());
    else
        into.insert(into.end(), components.begin(), components.end());
}

// Whether root alone can change what the directory open on `fd` holds:
// someone who owns it, or may write in it, can replace what is in it
// between any two steps, and nothing below it could be trusted.
bool IsRootsAlone(int fd)
{
    struct stat status;
    return fstat(fd, &status) == 0 && status.st_uid == 0 && OthersWhoMayReplaceEntries(status).empty();
}

bool IsSameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the directory open on `fd` is `home` or lies below it, by going
// up through ".." from where it really is until "/".
bool IsInside(int fd, const struct stat& home)
{
    FileDescriptor current(dup(fd));
    for (int depth = 0; current.Get() >= 0 && depth < kDeepestTree; ++depth) {
        struct stat here;
        if (fstat(current.Get(), &here) != 0)
            return false;
        if (IsSameFile(here, home))
            return true;
        FileDescriptor up(openat(current.Get(), "..", kDirectoryFlags));
        struct stat above;
        if (up.Get() < 0 || fstat(up.Get(), &above) != 0 || IsSameFile(above, here))
            return false;
        current.Reset(up.Release());
    }
    return false;
}

struct WalkRules {
    bool RootsAlone = false;             // every step through root's own
    const struct stat* Home = nullptr;   // with `Create`: where making may start
    bool Create = false;
    mode_t Mode = 0;
};

// The walk itself. With `Create`, missing directories are made with `Mode`
// once the walk stands inside `Home`; without, a missing one is ENOENT.
// Stops before the last component when `stopBeforeLast`, leaving its name in
// `last`. Returns 0 or an errno value.
int Walk(const std::string& path, const WalkRules& rules, bool stopBeforeLast, FileDescriptor& at, std::string& last)
{
    std::deque<std::string> pending;
    AppendComponents(path, pending, false);
    if (stopBeforeLast) {
        if (pending.empty())
            return EISDIR;
        last = pending.back();
        pending.pop_back();
    }
    at.Reset(open("/", kDirectoryFlags));
    if (at.Get() < 0)
        return errno;
    int links = 0;
    bool inside = false;
    while (!pending.empty()) {
        const std::string name = pending.front();
        pending.pop_front();
        if (rules.RootsAlone && !IsRootsAlone(at.Get()))
            return EACCES;
        int next = openat(at.Get(), name.c_str(), kDirectoryFlags);
        if (next < 0 && errno == ENOENT && rules.Create) {
            // What is made here is made where the walk really stands.
            if (!inside && (rules.Home == nullptr || !IsInside(at.Get(), *rules.Home)))
                return EACCES;
            inside = true;
            if (mkdirat(at.Get(), name.c_str(), rules.Mode) != 0 && errno != EEXIST)
                return errno;
            next = openat(at.Get(), name.c_str(), kDirectoryFlags);
        }
        if (next >= 0) {
            at.Reset(next);
            continue;
        }
        const int error = errno;
        if (error != ELOOP && error != ENOTDIR)
            return error;
        struct stat status;
        if (fstatat(at.Get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            return errno;
        if (!S_ISLNK(status.st_mode))
            return ENOTDIR;
        if (rules.RootsAlone && status.st_uid != 0)
            return EACCES;
        if (++links > kMostLinks)
            return ELOOP;
        char target[PATH_MAX];
        const ssize_t length = readlinkat(at.Get(), name.c_str(), target, sizeof target);
        if (length < 0)
            return errno;
        if (static_cast<std::size_t>(length) == sizeof target)
            return ENAMETOOLONG;
        const std::string targetPath(target, static_cast<std::size_t>(length));
        AppendComponents(targetPath, pending, true);
        if (!targetPath.empty() && targetPath[0] == '/') {
            at.Reset(open("/", kDirectoryFlags));
            if (at.Get() < 0)
                return errno;
        }
    }
    return 0;
}

} // namespace

bool IsRunningAsRoot()
{
    return geteuid() == 0;
}

std::string HomeForNewFolders(const std::string& userHome)
{
    if (!IsRunningAsRoot())
        return userHome;
    // Looked up only when a folder is to be made, which is rare. A home
    // that is "/" itself (some containers give root one) would be the whole
    // machine: no home for new folders at all.
    const passwd* const root = getpwuid(0);
    if (root == nullptr || root->pw_dir == nullptr || root->pw_dir[0] != '/')
        return std::string();
    struct stat home;
    struct stat top;
    if (stat(root->pw_dir, &home) != 0 || stat("/", &top) != 0 || IsSameFile(home, top))
        return std::string();
    return root->pw_dir;
}

int CreateDirectoryInside(const std::string& home, const std::string& path, mode_t mode)
{
    struct stat homeStatus;
    if (home.empty() || stat(home.c_str(), &homeStatus) != 0 || !S_ISDIR(homeStatus.st_mode))
        return EACCES;
    WalkRules rules;
    rules.RootsAlone = IsRunningAsRoot();
    rules.Home = &homeStatus;
    rules.Create = true;
    rules.Mode = mode;
    FileDescriptor at;
    std::string unused;
    return Walk(path, rules, false, at, unused);
}

int OpenFileThroughRootOwned(const std::string& path)
{
    WalkRules rules;
    rules.RootsAlone = true;
    std::string current = path;
    for (int links = 0;; ++links) {
        FileDescriptor at;
        std::string name;
        int error = Walk(current, rules, true, at, name);
        if (error == 0 && !IsRootsAlone(at.Get()))
            error = EACCES;
        struct stat status;
        if (error == 0 && fstatat(at.Get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            error = errno;
        if (error == 0 && status.st_uid != 0)
            error = EACCES;
        if (error == 0 && S_ISLNK(status.st_mode)) {
            // Root's own link: followed, as any other step of the walk.
            char target[PATH_MAX];
            const ssize_t length = readlinkat(at.Get(), name.c_str(), target, sizeof target);
            if (length < 0 || static_cast<std::size_t>(length) == sizeof target || links >= kMostLinks) {
                errno = length < 0 ? errno : ELOOP;
                return -1;
            }
            const std::string targetPath(target, static_cast<std::size_t>(length));
            current = targetPath[0] == '/' ? targetPath : current.substr(0, current.rfind('/') + 1) + targetPath;
            continue;
        }
        // Only a regular file is opened: opening a device or a FIFO can do
        // something by itself. One that someone else may write is theirs
        // to fill.
        if (error == 0 && !S_ISREG(status.st_mode))
            error = S_ISDIR(status.st_mode) ? EISDIR : EACCES;
        if (error == 0 && !OthersWhoMayWrite(status).empty())
            error = EACCES;
        if (error != 0) {
            errno = error;
            return -1;
        }
        const int fd = openat(at.Get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return -1;
        struct stat opened;
        if (fstat(fd, &opened) != 0 || !IsSameFile(opened, status)) {
            close(fd);
            errno = EACCES;
            return -1;
        }
        return fd;
    }
}
