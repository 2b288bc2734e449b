// Who besides a file's owner may change it.
#include "write_access/write_access.h"

#include <grp.h>
#include <pwd.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Whether the group `gid` has the user `owner` as its one member: as the
// primary group of no one else in the password database, and with no
// member listed but the owner. A group with no member at all is no
// private group (setgid programs use such groups).
bool IsPrivateGroupOf(gid_t gid, uid_t owner)
{
    const passwd* const user = getpwuid(owner);
    if (user == nullptr || user->pw_gid != gid)
        return false;
    const std::string name = user->pw_name;
    const group* const entry = getgrgid(gid);
    if (entry == nullptr)
        return false;
    for (char* const* member = entry->gr_mem; *member != nullptr; ++member)
        if (name != *member)
            return false;
    bool onlyOwner = true;
    setpwent();
    while (const passwd* const other = getpwent())
        if (other->pw_gid == gid && other->pw_uid != owner)
            onlyOwner = false;
    endpwent();
    return onlyOwner;
}

std::string GroupName(gid_t gid)
{
    const group* const entry = getgrgid(gid);
    return entry != nullptr ? std::string(entry->gr_name) : std::to_string(gid);
}

// The access ACL as the kernel stores it in system.posix_acl_access: a
// version word, then entries of a tag, the rights and a user or group id,
// all little-endian.
const char kAccessAcl[] = "system.posix_acl_access";
const std::uint32_t kAclVersion = 2;
enum AclTag : std::uint16_t { kOwner = 0x01, kUser = 0x02, kOwningGroup = 0x04, kGroup = 0x08, kMask = 0x10 };
const std::uint16_t kWrite = 0x02;
const std::size_t kEntrySize = 8;

std::uint32_t LittleEndian(const unsigned char* bytes, std::size_t size)
{
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;)
        value = value << 8 | bytes[i];
    return value;
}

// The ACL's bytes, empty where the file has none (or its file system keeps
// none); false where it can't be read. An O_PATH descriptor can't be asked
// (EBADF): its name in /proc leads to the very file.
bool ReadAccessAcl(int fd, std::vector<unsigned char>& acl)
{
    const std::string byName = "/proc/self/fd/" + std::to_string(fd);
    for (;;) {
        ssize_t size = fgetxattr(fd, kAccessAcl, nullptr, 0);
        const bool throughProc = size < 0 && errno == EBADF;
        if (throughProc)
            size = getxattr(byName.c_str(), kAccessAcl, nullptr, 0);
        if (size < 0) {
            acl.clear();
            return errno == ENODATA || errno == ENOTSUP;
        }
        acl.resize(static_cast<std::size_t>(size));
        const ssize_t got = throughProc ? getxattr(byName.c_str(), kAccessAcl, acl.data(), acl.size())
                                        : fgetxattr(fd, kAccessAcl, acl.data(), acl.size());
        // ERANGE: the ACL grew in between; ask again.
        if (got >= 0) {
            acl.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
}

// Whether an entry of the ACL open on `fd` lets anyone but the owner write,
// each judged on the rights it really has: those of the named users and of
// every group are cut down to the mask. The owner's own entry, the owner
// named again, and the owner's private group are the owner. "Others" is the
// mode's, judged there. Empty, or why; `hasAcl` says whether there is one.
std::string WhyTheAclLetsOthersWrite(int fd, const struct stat& status, bool& hasAcl)
{
    std::vector<unsigned char> acl;
    hasAcl = true;
    if (!ReadAccessAcl(fd, acl))
        return std::string("its ACL can't be read: ") + std::strerror(errno);
    hasAcl = !acl.empty();
    if (!hasAcl)
        return std::string();
    if (acl.size() < 4 || (acl.size() - 4) % kEntrySize != 0 || LittleEndian(acl.data(), 4) != kAclVersion)
        return "its ACL is of a kind not known here";
    std::uint16_t mask = 0x07;
    for (std::size_t at = 4; at < acl.size(); at += kEntrySize)
        if (LittleEndian(&acl[at], 2) == kMask)
            mask = static_cast<std::uint16_t>(LittleEndian(&acl[at + 2], 2));
    for (std::size_t at = 4; at < acl.size(); at += kEntrySize) {
        const std::uint32_t tag = LittleEndian(&acl[at], 2);
        const std::uint32_t rights = LittleEndian(&acl[at + 2], 2) & mask;
        const std::uint32_t id = LittleEndian(&acl[at + 4], 4);
        if ((rights & kWrite) == 0)
            continue;
        const bool othersMayWrite = (tag == kUser && id != status.st_uid)
                                    || (tag == kOwningGroup && !IsPrivateGroupOf(status.st_gid, status.st_uid))
                                    || (tag == kGroup && !IsPrivateGroupOf(id, status.st_uid));
        if (othersMayWrite)
            return "writable through its ACL";
    }
    return std::string();
}

} // namespace

std::string OthersWhoMayWrite(int fd, const struct stat& status)
{
    if ((status.st_mode & S_IWOTH) != 0)
        return "writable by others";
    // A link's own mode means nothing, and it has no ACL.
    if (S_ISLNK(status.st_mode))
        return std::string();
    // With an ACL the group bits are its mask, which the ACL's own entries
    // have already been judged against.
    bool hasAcl = false;
    const std::string acl = WhyTheAclLetsOthersWrite(fd, status, hasAcl);
    if (hasAcl)
        return acl;
    if ((status.st_mode & S_IWGRP) != 0 && !IsPrivateGroupOf(status.st_gid, status.st_uid))
        return "writable by group " + GroupName(status.st_gid);
    return std::string();
}

std::string OthersWhoMayReplaceEntries(int fd, const struct stat& directory)
{
    if (S_ISDIR(directory.st_mode) && (directory.st_mode & S_ISVTX) != 0)
        return std::string();
    return OthersWhoMayWrite(fd, directory);
}
