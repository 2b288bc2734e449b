// Reaching a path as root without letting another user choose where: a
// directory that someone else owns, or a symbolic link that someone else
// made, could send root's next step anywhere on the machine.
#pragma once

#include <sys/types.h>

#include <string>

// Whether this process acts as root, for whom the walk below is needed.
bool IsRunningAsRoot();

// Creates the directory `path` and its missing parents with `mode`, walking
// from "/" a directory at a time: every directory it passes or creates in
// must be owned by root, and a symbolic link on the way is followed only
// where root made it. Returns 0, or an errno value: EACCES where the way
// leads through someone else's directory or link, with nothing created.
int CreateDirectoryThroughRootOwned(const std::string& path, mode_t mode);

// Opens the file `path` for reading by the same walk; the file itself must
// be root's too. Returns the descriptor, or -1 with errno set.
int OpenFileThroughRootOwned(const std::string& path);
