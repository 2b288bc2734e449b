// Root's home in the test's own folder, in a mount namespace of its own.
#include "support/roots_home.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <vector>

namespace {

const char kPasswordDatabase[] = "/etc/passwd";
const char kGroupDatabase[] = "/etc/group";

// Once per process: a mount namespace of its own, whose mounts no one else
// sees; empty, or why there is none.
const std::string& PrivateMounts()
{
    // The initialiser of a static local runs once, so later calls get the first outcome, a failure
    // included, without trying again.
    static const std::string problem = []() -> std::string {
        // Programs started after this inherit the namespace, and so see the mounts.
        if (unshare(CLONE_NEWNS) != 0)
            return std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
        // A new namespace keeps the propagation of the old one. Where / is shared, a mount over
        // /etc/passwd would show up outside the test without this step.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("making / private: ") + std::strerror(errno) + " (in a chroot, / must be a mount point)";
        return std::string();
    }();
    return problem;
}

// Mounts a file of `text` from `folder` over `path`, in the process's own
// mount namespace.
bool MountCopyOver(const TempDir& folder, const char* path, const std::string& text)
{
    const std::string& problem = PrivateMounts();
    if (!problem.empty()) {
        ADD_FAILURE() << "as root, a test lends itself system files in a mount namespace of its own: " << problem;
        return false;
    }
    const std::string copy = folder.WriteFile("copy", text);
    if (mount(copy.c_str(), path, nullptr, MS_BIND, nullptr) != 0) {
        ADD_FAILURE() << "mounting " << copy << " over " << path << ": " << std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace

std::string PasswordDatabaseWithRootsHome(const std::string& path, const std::string& home)
{
    std::istringstream lines(ReadWholeFile(path));
    std::string text;
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, 5, "root:") == 0) {
            std::vector<std::string> fields;
            std::istringstream parts(line);
            for (std::string field; std::getline(parts, field, ':');)
                fields.push_back(field);
            // In "root:x:0:0:root:/root:/bin/sh" the home is the sixth field, index 5. A line with
            // fewer fields has no home to replace and keeps the ones it has.
            if (fields.size() >= 6)
                fields[5] = home;
            line.clear();
            // The colon goes before each field but the first, so none is added at the end.
            for (std::size_t i = 0; i < fields.size(); ++i)
                line += (i == 0 ? "" : ":") + fields[i];
        }
        text += line + "\n";
    }
    return text;
}

RootsHome::RootsHome(const std::string& home)
{
    // Mounted stays false on each early return, so the destructor unmounts only what this object
    // mounted.
    if (geteuid() != 0)
        return;
    const std::string& problem = PrivateMounts();
    if (!problem.empty()) {
        ADD_FAILURE() << "as root, a test gives root a home of its own in a mount namespace of its own: " << problem;
        return;
    }
    const std::string copy = Database.WriteFile("passwd", PasswordDatabaseWithRootsHome(kPasswordDatabase, home));
    if (mount(copy.c_str(), kPasswordDatabase, nullptr, MS_BIND, nullptr) != 0)
        ADD_FAILURE() << "mounting " << copy << " over " << kPasswordDatabase << ": " << std::strerror(errno);
    else
        Mounted = true;
}

RootsHome::~RootsHome()
{
    // Runs before Database is destroyed, so the copy is unmounted before its folder object goes.
    // MNT_DETACH takes the mount away even if some process still has the file open.
    if (Mounted)
        umount2(kPasswordDatabase, MNT_DETACH);
}

RootsGroupWithMembers::RootsGroupWithMembers(const std::string& members)
{
    if (geteuid() != 0)
        return;
    // Reads the file as this process sees it now: if another such object is alive, its copy is the
    // starting point.
    std::istringstream lines(ReadWholeFile(kGroupDatabase));
    std::string text;
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, 5, "root:") == 0)
            line = "root:x:0:" + members;
        text += line + "\n";
    }
    Mounted = MountCopyOver(Database, kGroupDatabase, text);
}

RootsGroupWithMembers::~RootsGroupWithMembers()
{
    if (Mounted)
        umount2(kGroupDatabase, MNT_DETACH);
}
