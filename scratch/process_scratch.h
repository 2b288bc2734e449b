// A folder of the process's own under $TMPDIR (default /tmp), removed
// with everything in it when the process exits, so that any number of
// workers run side by side and none leaves anything behind.
#pragma once

#include <string>

// The folder, made on first use; the process stops if it can't be made.
const std::string& ScratchDirectory();

// Runs the program again from a copy of itself in the scratch folder, so
// that what it looks for beside its own executable is its own; returns at
// once where that has been done.
void RunFromScratchCopy(char** argv);
