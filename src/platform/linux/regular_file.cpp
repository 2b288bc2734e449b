// Reading a regular file in pieces, refusing anything else.
#include "regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>

#include "write_access/file_descriptor.h"
#include "win32_api.h"

namespace {

bool Fail(int error)
{
    SetLastError(static_cast<DWORD>(error));
    return false;
}

// The most read at once, into a piece on the heap no larger than the file.
const off_t kLargestPiece = 65536;

int RefusalOf(const struct stat& status)
{
    return S_ISDIR(status.st_mode) ? EISDIR : EACCES;
}

} // namespace

bool ReadRegularFile(const char* fileName, const FilePieceReader& take)
{
    // What the path is, looked at before anything is opened.
    struct stat status;
    if (stat(fileName, &status) != 0)
        return Fail(errno);
    if (!S_ISREG(status.st_mode))
        return Fail(RefusalOf(status));
    // O_NONBLOCK and O_NOCTTY for the moment between the look and the open,
    // in which someone could put a FIFO or a terminal in the file's place.
    const int fd = open(fileName, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return Fail(errno);
    return ReadOpenFile(fd, take);
}

bool ReadOpenFile(int fd, const FilePieceReader& take)
{
    const FileDescriptor file(fd);
    struct stat status;
    if (fstat(file.Get(), &status) != 0)
        return Fail(errno);
    if (!S_ISREG(status.st_mode))
        return Fail(RefusalOf(status));
    if (status.st_size <= 0)
        return true;
    const auto pieceSize = static_cast<std::size_t>(std::min(status.st_size, kLargestPiece));
    const std::unique_ptr<char[]> piece(new (std::nothrow) char[pieceSize]);
    if (!piece)
        return Fail(ENOMEM);
    for (off_t left = status.st_size; left > 0;) {
        const ssize_t got = read(file.Get(), piece.get(), std::min(static_cast<std::size_t>(left), pieceSize));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Fail(errno);
        if (got == 0 || !take(piece.get(), static_cast<std::size_t>(got)))
            return true;
        left -= got;
    }
    return true;
}
