// Reading a file of the user's in pieces, refusing anything but a regular file.
#pragma once

#include <cstddef>
#include <functional>

using FilePieceReader = std::function<bool(const char* data, std::size_t size)>;

// Hands the bytes of the regular file `fileName` to `take`, a piece at a
// time, until the file ends or `take` returns false. Anything else (a
// directory, a FIFO, a device) is refused before it is opened, with the last
// error set, as Windows can't read those as files either, and opening one
// can do something by itself (rewind a tape, take a terminal); so is a read
// that fails part-way. Memory use doesn't grow with the file.
bool ReadRegularFile(const char* fileName, const FilePieceReader& take);

// The same for a file already open as `fd`, which it closes. No more than the
// size the file had at this call is read: a file that someone keeps growing
// still ends.
bool ReadOpenFile(int fd, const FilePieceReader& take);
