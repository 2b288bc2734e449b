// Walking a path one directory at a time, through root's directories only.
#include "root_owned_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>

#include "file_descriptor.h"

namespace {

// As path resolution does: past this many links the path is a loop.
const int kMostLinks = 40;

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

bool IsRootOwned(int fd)
{
    struct stat status;
    return fstat(fd, &status) == 0 && status.st_uid == 0;
}

// The walk itself. With `create`, missing directories are made with `mode`;
// without, a missing one is ENOENT. Stops before the last component when
// `stopBeforeLast`, leaving its name in `last`. Returns 0 or an errno value.
int Walk(const std::string& path, bool create, mode_t mode, bool stopBeforeLast, FileDescriptor& at, std::string& last)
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
    while (!pending.empty()) {
        const std::string name = pending.front();
        pending.pop_front();
        // Someone who owns the directory can replace what is in it between
        // any two steps: nothing below it can be trusted.
        if (!IsRootOwned(at.Get()))
            return EACCES;
        int next = openat(at.Get(), name.c_str(), kDirectoryFlags);
        if (next < 0 && errno == ENOENT && create) {
            if (mkdirat(at.Get(), name.c_str(), mode) != 0 && errno != EEXIST)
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
        if (status.st_uid != 0)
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

int CreateDirectoryThroughRootOwned(const std::string& path, mode_t mode)
{
    FileDescriptor at;
    std::string unused;
    return Walk(path, true, mode, false, at, unused);
}

int OpenFileThroughRootOwned(const std::string& path)
{
    std::string current = path;
    for (int links = 0;; ++links) {
        FileDescriptor at;
        std::string name;
        int error = Walk(current, false, 0, true, at, name);
        if (error == 0 && !IsRootOwned(at.Get()))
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
        // something by itself.
        if (error == 0 && !S_ISREG(status.st_mode))
            error = S_ISDIR(status.st_mode) ? EISDIR : EACCES;
        if (error != 0) {
            errno = error;
            return -1;
        }
        const int fd = openat(at.Get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return -1;
        struct stat opened;
        if (fstat(fd, &opened) != 0 || opened.st_ino != status.st_ino || opened.st_dev != status.st_dev) {
            close(fd);
            errno = EACCES;
            return -1;
        }
        return fd;
    }
}
