// A file descriptor closed on every way out, for the Linux layer and the
// loader of the dialog's module alike.
#pragma once

#include <unistd.h>

#include <utility>

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1)
        : Fd(fd)
    {
    }
    ~FileDescriptor() { Reset(-1); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept
        : Fd(other.Release())
    {
    }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        Reset(other.Release());
        return *this;
    }

    // Closes the one held, and holds `fd` instead.
    void Reset(int fd)
    {
        if (Fd >= 0 && Fd != fd)
            close(Fd);
        Fd = fd;
    }
    int Get() const { return Fd; }
    // Gives the one held away, holding none.
    int Release()
    {
        const int fd = Fd;
        Fd = -1;
        return fd;
    }

private:
    int Fd;
};
