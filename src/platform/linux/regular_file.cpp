// Reading a regular file whole, refusing anything else.
#include "regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "win32_api.h"

bool ReadRegularFile(const char* fileName, std::string& bytes)
{
    const int fd = open(fileName, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        SetLastError(errno);
        return false;
    }
    struct stat status;
    const int error = fstat(fd, &status) != 0 ? errno
                      : S_ISDIR(status.st_mode)   ? EISDIR
                      : !S_ISREG(status.st_mode)  ? EACCES
                                                  : 0;
    if (error != 0) {
        SetLastError(static_cast<DWORD>(error));
        close(fd);
        return false;
    }
    char chunk[65536];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            SetLastError(errno);
            close(fd);
            return false;
        }
        if (got == 0)
            break;
        bytes.append(chunk, static_cast<size_t>(got));
    }
    close(fd);
    return true;
}
