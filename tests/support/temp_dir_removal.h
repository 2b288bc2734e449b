// Removing a test's temporary folder with everything in it: the platform's
// part of TempDir, in temp_dir_unix.cpp and temp_dir_windows.cpp.
#pragma once

#include <string>

// Removes `root` and all below it, whatever permissions the test left
// inside. Links are removed, never followed: what they point to is not the
// test's.
void RemoveTempTree(const std::string& root);
