// The dialog's module is code that runs in the process, as root where root
// runs the program: it is loaded only from the program's own folder, only
// where it and every folder from it up to / are root's or the effective
// user's and no one else may change them, only where it holds all that its
// ELF headers ask the loader to map, and through the very file that was
// checked. All of it is checked before dlopen, since a library's
// constructors run inside it.
#include "module_loader/dialog_module_loader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

#include "module_loader/dialog_module.h"
#include "module_loader/module_image.h"
#include "write_access/file_descriptor.h"
#include "write_access/write_access.h"

namespace {

// The folder of the running program, as the kernel knows it; empty with
// `problem` set where it can't tell.
std::string ProgramFolder(std::string& problem)
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length < 0 || static_cast<size_t>(length) == sizeof path) {
        problem = std::string("/proc/self/exe: ") + std::strerror(length < 0 ? errno : ENAMETOOLONG);
        return std::string();
    }
    const std::string program(path, static_cast<size_t>(length));
    return program.substr(0, program.rfind('/') + 1);
}

// Whether the file or folder `status` is of root's or the effective user's:
// the one whose code it would run, or root, who could change it anyway.
bool IsOwnedByUs(const struct stat& status)
{
    return status.st_uid == 0 || status.st_uid == geteuid();
}

// Where the folder open on `fd` is now, for a message.
std::string NameOf(int fd)
{
    char path[PATH_MAX];
    const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
    return length > 0 && static_cast<size_t>(length) < sizeof path ? std::string(path, static_cast<size_t>(length))
                                                                     : std::string("a folder above it");
}

// Why someone else could put another file where the module is, judged on
// the folders as they are open, from the module's own up to /, each reached
// from the one below through "..": a path renamed or a link swapped in
// meanwhile changes nothing of what is judged. Empty where no one can.
std::string WhyOthersCouldSwapTheModule(FileDescriptor folder)
{
    struct stat status;
    if (fstat(folder.Get(), &status) != 0)
        return std::strerror(errno);
    for (;;) {
        std::string why;
        if (!IsOwnedByUs(status))
            why = "owned by another user";
        else
            why = OthersWhoMayReplaceEntries(folder.Get(), status);
        if (!why.empty())
            return "its folder " + NameOf(folder.Get()) + " is " + why;
        FileDescriptor parent(openat(folder.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat parentStatus;
        if (parent.Get() < 0 || fstat(parent.Get(), &parentStatus) != 0) {
            const int error = errno;
            return "the folder above " + NameOf(folder.Get()) + ": " + std::strerror(error);
        }
        // "..", of / is / itself.
        if (parentStatus.st_dev == status.st_dev && parentStatus.st_ino == status.st_ino)
            return std::string();
        folder = std::move(parent);
        status = parentStatus;
    }
}

// The module's file, opened from `programFolder` one name at a time and
// never through a link, with `reason` set where it can't be or isn't to be
// trusted.
FileDescriptor OpenTrustedModule(int programFolder, std::string& reason)
{
    const std::string name = kDialogModuleName;
    const std::string::size_type slash = name.rfind('/');
    FileDescriptor folder(openat(programFolder, name.substr(0, slash).c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat status;
    if (folder.Get() < 0 || fstat(folder.Get(), &status) != 0) {
        reason = std::strerror(errno);
        return FileDescriptor(-1);
    }
    if (!S_ISDIR(status.st_mode)) {
        reason = "its folder " + NameOf(folder.Get()) + " is "
                 + (S_ISLNK(status.st_mode) ? "a symbolic link" : "not a folder");
        return FileDescriptor(-1);
    }
    FileDescriptor module(openat(folder.Get(), name.substr(slash + 1).c_str(),
                             O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (module.Get() < 0 || fstat(module.Get(), &status) != 0) {
        reason = errno == ELOOP ? "a symbolic link" : std::strerror(errno);
        return FileDescriptor(-1);
    }
    if (!S_ISREG(status.st_mode))
        reason = "not a regular file";
    else if (!IsOwnedByUs(status))
        reason = "owned by another user";
    else
        reason = OthersWhoMayWrite(module.Get(), status);
    if (reason.empty())
        reason = WhyOthersCouldSwapTheModule(std::move(folder));
    if (reason.empty())
        reason = WhyNotAWholeModule(module.Get(), static_cast<std::uint64_t>(status.st_size));
    return reason.empty() ? std::move(module) : FileDescriptor(-1);
}

// The module's entry point, or nullptr with `problem` set.
ShowTerminalDialogCall LoadDialogModule(std::string& problem)
{
    const std::string folder = ProgramFolder(problem);
    if (folder.empty())
        return nullptr;
    const std::string path = folder + kDialogModuleName;
    std::string reason;
    const FileDescriptor programFolder(open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (programFolder.Get() < 0) {
        problem = folder + ": " + std::strerror(errno);
        return nullptr;
    }
    const FileDescriptor module = OpenTrustedModule(programFolder.Get(), reason);
    if (module.Get() < 0) {
        problem = path + ": " + reason;
        return nullptr;
    }
    // The descriptor's name in /proc is the file checked, whatever happens
    // to the path meanwhile. The module stays for the life of the process:
    // nothing of it is ever unloaded.
    const std::string checked = "/proc/self/fd/" + std::to_string(module.Get());
    void* const loaded = dlopen(checked.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (loaded == nullptr) {
        // The loader names the file by the name it was given.
        reason = dlerror();
        if (reason.compare(0, checked.size() + 2, checked + ": ") == 0)
            reason.erase(0, checked.size() + 2);
        problem = path + ": " + reason;
        return nullptr;
    }
    void* const entry = dlsym(loaded, kDialogEntryName);
    if (entry == nullptr) {
        problem = path + ": no " + kDialogEntryName + " in it: a module of another build";
        return nullptr;
    }
    return reinterpret_cast<ShowTerminalDialogCall>(entry);
}

} // namespace

DialogOutcome ShowTerminalDialog(const std::vector<std::string>& lines, std::string& problem)
{
    const ShowTerminalDialogCall show = LoadDialogModule(problem);
    if (show == nullptr)
        return DialogOutcome::NotLoaded;
    std::vector<const char*> texts;
    std::vector<std::size_t> sizes;
    texts.reserve(lines.size());
    sizes.reserve(lines.size());
    for (const std::string& line : lines) {
        texts.push_back(line.data());
        sizes.push_back(line.size());
    }
    return show(texts.data(), sizes.data(), lines.size()) == kNoDialogTerminal ? DialogOutcome::NoTerminal
                                                                               : DialogOutcome::Shown;
}
