// A file descriptor closed on every way out.
#pragma once

#include <unistd.h>

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1)
        : Fd(fd)
    {
    }
    ~FileDescriptor() { Reset(-1); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    // Closes the one held, and holds `fd` instead.
    void Reset(int fd)
    {
        if (Fd >= 0)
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
