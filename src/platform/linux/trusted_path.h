// Reaching a path without letting anyone else choose where it leads. A
// folder is made only inside the home it belongs to, judged on where the
// path really leads rather than on how it is spelled; as root, the way there
// passes only through directories that no one but root can change, since a
// directory or a link that someone else controls could send root's next
// step anywhere on the machine.
#pragma once

#include <sys/types.h>

#include <string>

// Whether this process acts as root, for whom the trusted walk is needed.
bool IsRunningAsRoot();

// The home in which this run may create folders: root's own home as the
// password database gives it when running as root (a HOME or XDG variable
// can be a user's, kept by sudo -E or su -p), else `userHome`.
std::string HomeForNewFolders(const std::string& userHome);

// Creates the directory `path` and its missing parents with `mode`, where
// the deepest part of it that exists is the directory `home` or lies below
// it, wherever links and ".." lead. As root, every directory passed must be
// root's and writable by no one else (a sticky one passes), and a symbolic
// link is followed only where root made it. Returns 0, or an errno value:
// EACCES where the folder would be made outside the home or the way leads
// through someone else's directory or link, with nothing created.
int CreateDirectoryInside(const std::string& home, const std::string& path, mode_t mode);

// Opens the file `path` for reading through root's directories only; the
// file itself must be root's and writable by no one else. Returns the
// descriptor, or -1 with errno set.
int OpenFileThroughRootOwned(const std::string& path);
