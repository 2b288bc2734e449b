// Walking a path one step at a time: root's beneath its home, a user's as
// the system walks it.
#include "trusted_path.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <deque>
#include <vector>

#include "write_access/file_descriptor.h"
#include "write_access/write_access.h"

namespace {

// As path resolution does: past this many links the path is a loop.
const int kMostLinks = 40;

const int kStepFlags = O_PATH | O_NOFOLLOW | O_CLOEXEC;

// The names of `path`, without the empty ones and ".".
std::deque<std::string> Components(const std::string& path)
{
    std::deque<std::string> components;
    for (std::string::size_type at = 0; at <= path.size();) {
        std::string::size_type slash = path.find('/', at);
        if (slash == std::string::npos)
            slash = path.size();
        std::string name = path.substr(at, slash - at);
        if (!name.empty() && name != ".")
            components.push_back(std::move(name));
        at = slash + 1;
    }
    return components;
}

std::string Joined(const std::vector<std::string>& names, const std::string& last)
{
    std::string path;
    for (const std::string& name : names)
        path += name + "/";
    return path + last;
}

bool IsSameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Why someone other than root could change what the directory open on `fd`
// holds, or an empty string where no one can: someone who owns it, or may
// write in it, can replace what is in it between any two steps, and nothing
// below it could be trusted.
std::string WhyOthersCouldChangeTheFolder(int fd, const struct stat& status)
{
    if (status.st_uid != 0)
        return "owned by another user";
    return OthersWhoMayReplaceEntries(fd, status);
}

// A walk's rules: where it starts and what it may do.
struct Walk {
    int Top = -1;           // the directory the walk starts in and never leaves
    std::string TopPath;    // its path: "/", or root's home
    StepOpener Open = OpenStepByStep;
    bool Create = false;    // missing folders made with Mode, or ENOENT
    mode_t Mode = 0;
};

// What a walk found: the thing the path names, opened with O_PATH, or an
// errno value and why root may not go there.
struct Found {
    int Error = 0;
    std::string Why;
    FileDescriptor Fd;
};

Found Refusal(int error, std::string why = std::string())
{
    Found found;
    found.Error = error;
    found.Why = std::move(why);
    return found;
}

// The walk itself, over `pending` from `walk.Top`: every directory passed
// is root's alone and every link followed is root's. With `Create` the
// missing part of the path is made, once all of it is known to lie where
// the walk stands (no ".." in it).
Found WalkAsRoot(const Walk& walk, std::deque<std::string> pending)
{
    const std::deque<std::string> topNames = Components(walk.TopPath);
    std::vector<FileDescriptor> folders; // below the top, each in the one before
    std::vector<std::string> names;
    const auto here = [&] { return folders.empty() ? walk.Top : folders.back().Get(); };
    const auto pathOf = [&](const std::string& name) {
        return (walk.TopPath == "/" ? std::string() : walk.TopPath) + "/" + Joined(names, name);
    };
    int links = 0;
    while (!pending.empty()) {
        const std::string name = pending.front();
        pending.pop_front();
        if (name == "..") {
            // ".." of "/" is "/" itself; of the home, the way out.
            if (!names.empty()) {
                names.pop_back();
                folders.pop_back();
            } else if (walk.TopPath != "/") {
                return Refusal(EACCES, "it leads out of root's home");
            }
            continue;
        }
        FileDescriptor next(walk.Open(walk.Top, Joined(names, name), here(), name));
        if (next.Get() < 0 && errno == ENOENT && walk.Create) {
            // Decided before anything is made: past a folder that isn't
            // there, ".." would lead wherever the new folders' names say.
            if (std::find(pending.begin(), pending.end(), "..") != pending.end())
                return Refusal(EACCES, "\"..\" after a folder that isn't there");
            pending.push_front(name);
            for (const std::string& missing : pending) {
                if (mkdirat(here(), missing.c_str(), walk.Mode) != 0 && errno != EEXIST)
                    return Refusal(errno);
                FileDescriptor made(walk.Open(walk.Top, Joined(names, missing), here(), missing));
                struct stat status;
                if (made.Get() < 0 || fstat(made.Get(), &status) != 0)
                    return Refusal(errno);
                if (!S_ISDIR(status.st_mode))
                    return Refusal(ENOTDIR);
                names.push_back(missing);
                folders.push_back(std::move(made));
            }
            break;
        }
        struct stat status;
        if (next.Get() < 0 || fstat(next.Get(), &status) != 0)
            return Refusal(errno == EXDEV ? EACCES : errno, errno == EXDEV ? "it leads out of root's home" : "");
        if (S_ISLNK(status.st_mode)) {
            if (status.st_uid != 0)
                return Refusal(EACCES, pathOf(name) + " is a symbolic link of another user's");
            if (++links > kMostLinks)
                return Refusal(ELOOP);
            char target[PATH_MAX];
            const ssize_t length = readlinkat(next.Get(), "", target, sizeof target);
            if (length < 0)
                return Refusal(errno);
            if (static_cast<std::size_t>(length) == sizeof target)
                return Refusal(ENAMETOOLONG);
            const std::string targetPath(target, static_cast<std::size_t>(length));
            std::deque<std::string> targetNames = Components(targetPath);
            if (!targetPath.empty() && targetPath[0] == '/') {
                // Read as a path from the top anew: from the home only
                // where it is spelled below it.
                if (targetNames.size() < topNames.size()
                    || !std::equal(topNames.begin(), topNames.end(), targetNames.begin()))
                    return Refusal(EACCES, pathOf(name) + " is a link that leads out of root's home");
                targetNames.erase(targetNames.begin(), targetNames.begin() + static_cast<long>(topNames.size()));
                names.clear();
                folders.clear();
            }
            pending.insert(pending.begin(), targetNames.begin(), targetNames.end());
            continue;
        }
        if (!pending.empty() && !S_ISDIR(status.st_mode))
            return Refusal(ENOTDIR);
        if (S_ISDIR(status.st_mode)) {
            const std::string why = WhyOthersCouldChangeTheFolder(next.Get(), status);
            if (!why.empty())
                return Refusal(EACCES, "its folder " + pathOf(name) + " is " + why);
        }
        names.push_back(name);
        folders.push_back(std::move(next));
    }
    Found found;
    found.Fd = folders.empty() ? FileDescriptor(dup(walk.Top)) : std::move(folders.back());
    if (found.Fd.Get() < 0)
        found.Error = errno;
    return found;
}

// Opens `path` as the top of a walk, a directory no one but root may change.
Found OpenTop(const std::string& path)
{
    Found top;
    top.Fd.Reset(open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat status;
    if (top.Fd.Get() < 0 || fstat(top.Fd.Get(), &status) != 0)
        return Refusal(errno);
    const std::string why = WhyOthersCouldChangeTheFolder(top.Fd.Get(), status);
    if (!why.empty())
        return Refusal(EACCES, "its folder " + path + " is " + why);
    return top;
}

// A user's folder, made as the system lets that user: each step opened
// with O_PATH, which needs only the search permission that the path needs.
int CreateFolderAsUser(const std::string& path, mode_t mode)
{
    std::deque<std::string> pending = Components(path);
    FileDescriptor at(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (at.Get() < 0)
        return errno;
    while (!pending.empty()) {
        const std::string name = pending.front();
        pending.pop_front();
        const int next = openat(at.Get(), name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (next >= 0) {
            at.Reset(next);
            continue;
        }
        if (errno != ENOENT)
            return errno;
        // As the system's mkdir answers for such a path: ".." after a
        // folder that isn't there names nothing.
        if (std::find(pending.begin(), pending.end(), "..") != pending.end())
            return ENOENT;
        if (mkdirat(at.Get(), name.c_str(), mode) != 0 && errno != EEXIST)
            return errno;
        // What is there now is the folder made, or one made meanwhile; a
        // link that leads nowhere stays in its place, as mkdir -p leaves it.
        const int made = openat(at.Get(), name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (made < 0)
            return errno == ENOENT ? EEXIST : errno;
        at.Reset(made);
    }
    return 0;
}

} // namespace

bool IsRunningAsRoot()
{
    return geteuid() == 0;
}

std::string RootsOwnHome()
{
    // Looked up only when a folder is to be made, which is rare.
    const passwd* const root = getpwuid(0);
    if (root == nullptr || root->pw_dir == nullptr || root->pw_dir[0] != '/')
        return std::string();
    struct stat home;
    struct stat top;
    if (stat(root->pw_dir, &home) != 0 || stat("/", &top) != 0 || IsSameFile(home, top))
        return std::string();
    return root->pw_dir;
}

int OpenStepThroughTheKernel(int top, const std::string& fromTop, int /*parent*/, const std::string& /*name*/)
{
    open_how how = {};
    how.flags = kStepFlags;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    // glibc has no wrapper for it.
    return static_cast<int>(syscall(SYS_openat2, top, fromTop.c_str(), &how, sizeof how));
}

int OpenStepByStep(int /*top*/, const std::string& /*fromTop*/, int parent, const std::string& name)
{
    return openat(parent, name.c_str(), kStepFlags);
}

int CreateFolderBeneath(const std::string& home, const std::string& path, mode_t mode, StepOpener open)
{
    const std::deque<std::string> homeNames = Components(home);
    std::deque<std::string> pending = Components(path);
    if (home.empty() || home[0] != '/' || path.empty() || path[0] != '/' || pending.size() < homeNames.size()
        || !std::equal(homeNames.begin(), homeNames.end(), pending.begin()))
        return EACCES;
    pending.erase(pending.begin(), pending.begin() + static_cast<long>(homeNames.size()));
    const Found top = OpenTop(home);
    if (top.Error != 0)
        return top.Error;
    Walk walk;
    walk.Top = top.Fd.Get();
    walk.TopPath = home;
    walk.Open = open;
    walk.Create = true;
    walk.Mode = mode;
    return WalkAsRoot(walk, pending).Error;
}

int CreateFolder(const std::string& path, mode_t mode)
{
    if (!IsRunningAsRoot())
        return CreateFolderAsUser(path, mode);
    const std::string home = RootsOwnHome();
    if (home.empty())
        return EACCES;
    // The kernel confines the walk where it has openat2 and lets us call it.
    const FileDescriptor probe(open(home.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (probe.Get() >= 0) {
        const FileDescriptor self(OpenStepThroughTheKernel(probe.Get(), ".", probe.Get(), "."));
        if (self.Get() < 0 && (errno == ENOSYS || errno == EPERM))
            return CreateFolderBeneath(home, path, mode, OpenStepByStep);
    }
    return CreateFolderBeneath(home, path, mode, OpenStepThroughTheKernel);
}

int OpenFileThroughRootOwned(const std::string& path, std::string& why)
{
    why.clear();
    Found top = OpenTop("/");
    if (top.Error == 0) {
        Walk walk;
        walk.Top = top.Fd.Get();
        walk.TopPath = "/";
        top = WalkAsRoot(walk, Components(path));
    }
    struct stat status;
    if (top.Error == 0 && fstat(top.Fd.Get(), &status) != 0)
        top.Error = errno;
    // Only a regular file is opened: opening a device or a FIFO can do
    // something by itself. One that someone else may write is theirs to
    // fill.
    if (top.Error == 0 && !S_ISREG(status.st_mode))
        top = S_ISDIR(status.st_mode) ? Refusal(EISDIR, "a folder") : Refusal(EACCES, "not a regular file");
    if (top.Error == 0 && status.st_uid != 0)
        top = Refusal(EACCES, "owned by another user");
    if (top.Error == 0) {
        const std::string others = OthersWhoMayWrite(top.Fd.Get(), status);
        if (!others.empty())
            top = Refusal(EACCES, others);
    }
    if (top.Error != 0) {
        why = top.Why;
        errno = top.Error;
        return -1;
    }
    // Opened again from the very file judged, through its name in /proc.
    const int fd = open(("/proc/self/fd/" + std::to_string(top.Fd.Get())).c_str(),
                        O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    struct stat opened;
    if (fd >= 0 && (fstat(fd, &opened) != 0 || !IsSameFile(opened, status))) {
        close(fd);
        errno = EACCES;
        return -1;
    }
    return fd;
}
