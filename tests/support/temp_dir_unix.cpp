// Removing a test's temporary folder, on Linux.
#include "support/temp_dir_removal.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

void RemoveTempTree(const std::string& root)
{
    // Some tests take permissions away; give them back so the tree can go.
    std::error_code walk;
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, walk);
    walk.clear();
    for (auto it = fs::recursive_directory_iterator(root, walk); !walk && it != fs::recursive_directory_iterator();
         it.increment(walk)) {
        std::error_code entry;
        if (!it->is_symlink(entry) && !entry)
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, entry);
    }
    std::error_code removal;
    fs::remove_all(root, removal);
}
