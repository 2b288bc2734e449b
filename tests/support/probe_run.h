// Running the folder list probe from a folder of the test's own.
#pragma once

#include <string>
#include <vector>

#include "support/temp_dir.h"

struct ListRun {
    std::string Config; // "found" or "missing", a TAB and the path
    std::vector<std::string> Lines;
    int ExitCode;
    bool Started; // false: the probe couldn't be started; Config says why
};

// Copies the probe into `folder` (which may already hold a Quillane.ini),
// runs it there and returns what its list held.
ListRun RunListProbe(const std::string& folder);
inline ListRun RunListProbe(const TempDir& folder) { return RunListProbe(folder.GetPath()); }
