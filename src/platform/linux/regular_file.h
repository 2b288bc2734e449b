// Reading a small file of the user's whole.
#pragma once

#include <string>

// Appends the bytes of the regular file `fileName` to `bytes`. Anything else
// (a directory, a FIFO that would block, a device) is refused, with the last
// error set, as Windows can't read those as files either.
bool ReadRegularFile(const char* fileName, std::string& bytes);
