// Running a command where the machine-wide folders can't be changed for
// real (scripts/private-system-dirs.sh), for tests that may run as root.
#pragma once

#include <string>

#include "support/temp_dir.h"

// The exit status of the wrapped command when no private mount namespace
// could be made; the test then skips, saying so.
constexpr int kNoPrivateNamespace = 77;

struct SystemDirsOptions {
    bool Always = false; // a namespace even where not root (a user namespace)
    bool Empty = false;  // /usr/share and /etc/xdg start empty
    std::string RootHome; // root's home in the namespace, where not empty
};

// `command` as a shell command line that runs it so; `folder` lends an
// empty subfolder for the namespace's scratch space.
std::string InPrivateSystemDirs(const TempDir& folder, const std::string& command, SystemDirsOptions options = {});
