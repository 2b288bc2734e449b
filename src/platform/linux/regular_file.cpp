// Reading a regular file in pieces, refusing anything else.
#include "regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "win32_api.h"

namespace {

// Closes the file on every way out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : Fd(fd)
    {
    }
    ~FileDescriptor()
    {
        if (Fd >= 0)
            close(Fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return Fd; }

private:
    int Fd;
};

bool Fail(int error)
{
    SetLastError(static_cast<DWORD>(error));
    return false;
}

} // namespace

bool ReadRegularFile(const char* fileName, const std::function<bool(const char* data, std::size_t size)>& take)
{
    const FileDescriptor file(open(fileName, O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0)
        return Fail(errno);
    struct stat status;
    if (fstat(file.Get(), &status) != 0)
        return Fail(errno);
    if (S_ISDIR(status.st_mode))
        return Fail(EISDIR);
    if (!S_ISREG(status.st_mode))
        return Fail(EACCES);
    char chunk[65536];
    for (;;) {
        const ssize_t got = read(file.Get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Fail(errno);
        if (got == 0 || !take(chunk, static_cast<std::size_t>(got)))
            return true;
    }
}
