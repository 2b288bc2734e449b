// Which Linux directory stands for each shell folder number, after the XDG
// Base Directory specification and the user-dirs.dirs(5) file.
#pragma once

#include <string>

struct FolderPlace {
    std::string Path; // the directory, when Error is 0
    int Error;        // an errno value: EINVAL for a number Windows leaves
                      // undefined or a path holding a control character,
                      // ENAMETOOLONG for one of MAX_PATH characters or more,
                      // ENOTSUP for a folder with no place here, or why
                      // user-dirs.dirs couldn't be read
    bool MachineWide; // shared by every user, not one of the user's own
    std::string Home; // the home of the user the folder belongs to: a folder
                      // is made only inside it, and only while it exists
};

// The place of a shell folder number, its flags (the high byte) and all.
FolderPlace XdgFolderPlace(int folder);
