// Who besides a file's owner may change it, judged as OpenSSH's StrictModes
// (with Debian's rule for private groups) and sudo judge the files they
// trust: no write bit for others, and a group write bit only where the group
// is the owner's own private group, with no other member. A POSIX ACL counts
// as the mode does: with one, the mode's group bits are only the ACL's mask,
// and its named users and groups may write too.
#pragma once

#include <sys/stat.h>

#include <string>

// Why someone other than the owner of the file open on `fd`, whose status is
// `status`, may write it ("writable by group staff", "writable by others",
// "writable through its ACL"), or an empty string where no one else may.
// `fd` may be opened for reading or with O_PATH.
std::string OthersWhoMayWrite(int fd, const struct stat& status);

// The same for a directory passed through on the way to one of its entries,
// whose own owner the caller judges: in a sticky directory (as /tmp is)
// others may add entries of their own but not rename or remove another's.
std::string OthersWhoMayReplaceEntries(int fd, const struct stat& directory);
