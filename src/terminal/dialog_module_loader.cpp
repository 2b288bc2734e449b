// The dialog's module is code: it is loaded only from the program's own
// folder, only where the program's own user or root owns it and no one
// else may write it, and through the very file that was checked.
#include "terminal/dialog_module_loader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "terminal/dialog_module.h"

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

// Whether code in the file open on `fd` may run in this process: a regular
// file of root's or of the effective user's, writable by no one else. As
// root, a module someone else could have written would run as root.
bool IsTrusted(int fd, std::string& reason)
{
    struct stat status;
    if (fstat(fd, &status) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode))
        reason = "not a regular file";
    else if (status.st_uid != 0 && status.st_uid != geteuid())
        reason = "owned by another user";
    else if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        reason = "writable by others";
    return reason.empty();
}

// The module's entry point, or nullptr with `problem` set.
ShowTerminalDialogCall LoadDialogModule(std::string& problem)
{
    const std::string folder = ProgramFolder(problem);
    if (folder.empty())
        return nullptr;
    const std::string path = folder + kDialogModuleName;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        problem = path + ": " + std::strerror(errno);
        return nullptr;
    }
    std::string reason;
    void* module = nullptr;
    if (IsTrusted(fd, reason)) {
        // The descriptor's name in /proc is the file checked, whatever
        // happens to the path meanwhile. The module stays for the life of
        // the process: nothing of it is ever unloaded.
        const std::string checked = "/proc/self/fd/" + std::to_string(fd);
        module = dlopen(checked.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            // The loader names the file by the name it was given.
            reason = dlerror();
            if (reason.compare(0, checked.size() + 2, checked + ": ") == 0)
                reason.erase(0, checked.size() + 2);
        }
    }
    close(fd);
    if (module == nullptr) {
        problem = path + ": " + reason;
        return nullptr;
    }
    void* const entry = dlsym(module, kDialogEntryName);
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
