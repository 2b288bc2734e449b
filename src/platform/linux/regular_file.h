// Reading a file of the user's in pieces, refusing anything but a regular file.
#pragma once

#include <cstddef>
#include <functional>

// Hands the bytes of the regular file `fileName` to `take`, a piece at a
// time, until the file ends or `take` returns false. Anything else (a
// directory, a FIFO that would block, a device) is refused, with the last
// error set, as Windows can't read those as files either; so is a read that
// fails part-way. Memory use doesn't grow with the file.
bool ReadRegularFile(const char* fileName, const std::function<bool(const char* data, std::size_t size)>& take);
