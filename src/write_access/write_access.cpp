// Who besides a file's owner may change it.
#include "write_access/write_access.h"

#include <grp.h>
#include <pwd.h>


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

} // namespace

std::string OthersWhoMayWrite(const struct stat& status)
{
    if ((status.st_mode & S_IWOTH) != 0)
        return "writable by others";
    if ((status.st_mode & S_IWGRP) != 0 && !IsPrivateGroupOf(status.st_gid, status.st_uid))
        return "writable by group " + GroupName(status.st_gid);
    return std::string();
}

std::string OthersWhoMayReplaceEntries(const struct stat& directory)
{
    if (S_ISDIR(directory.st_mode) && (directory.st_mode & S_ISVTX) != 0)
        return std::string();
    return OthersWhoMayWrite(directory);
}
