// Root makes folders only in its own home as the password database gives
// it. A test that runs as root gives root a home of the test's own: in a
// mount namespace of the test process's own, a copy of the password
// database in which root's home is the test's is mounted over /etc/passwd,
// for the test and every program it starts, until the object goes. Where
// the test doesn't run as root, nothing is done.
#pragma once

#include <string>

#include "support/temp_dir.h"

class RootsHome {
public:
    explicit RootsHome(const std::string& home);
    ~RootsHome();
    RootsHome(const RootsHome&) = delete;
    RootsHome& operator=(const RootsHome&) = delete;

private:
    TempDir Database;
    bool Mounted = false;
};

// The password database at `path` with root's home replaced by `home`.
std::string PasswordDatabaseWithRootsHome(const std::string& path, const std::string& home);

// Root's group as one with other members: in the same mount namespace, a
// copy of the group database in which group 0 lists `members` is mounted
// over /etc/group until the object goes. Where the test doesn't run as
// root, nothing is done.
class RootsGroupWithMembers {
public:
    explicit RootsGroupWithMembers(const std::string& members);
    ~RootsGroupWithMembers();
    RootsGroupWithMembers(const RootsGroupWithMembers&) = delete;
    RootsGroupWithMembers& operator=(const RootsGroupWithMembers&) = delete;

private:
    TempDir Database;
    bool Mounted = false;
};
