// The running executable's path, and the existence test for a file.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <new>

#include "win32_api.h"

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size)
{
    // Only the executable itself is asked for; there are no other modules.
    if (module != nullptr) {
        SetLastError(EINVAL);
        return 0;
    }
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length < 0) {
        SetLastError(errno);
        return 0;
    }
    if (static_cast<size_t>(length) == sizeof path) {
        SetLastError(ENAMETOOLONG);
        return 0;
    }
    if (size == 0) {
        SetLastError(ENAMETOOLONG);
        return 0;
    }
    // Like Windows since Vista: a path that doesn't fit is cut to size - 1
    // characters, terminated, and the return is the size itself.
    if (static_cast<DWORD>(length) >= size) {
        std::memcpy(fileName, path, size - 1);
        fileName[size - 1] = '\0';
        SetLastError(ENAMETOOLONG);
        return size;
    }
    std::memcpy(fileName, path, static_cast<size_t>(length));
    fileName[length] = '\0';
    return static_cast<DWORD>(length);
}

namespace {
// A search that has found its one entry; there is no FindNextFileA here.
struct FindHandle {
    int unused;
};

const DWORD kFileAttributeDirectory = 0x10;
const DWORD kFileAttributeNormal = 0x80;
}

HANDLE FindFirstFileA(LPCSTR fileName, WIN32_FIND_DATAA* findData)
{
    // Like FindFirstFileA, it reports the directory entry itself, so a
    // symbolic link is found even when nothing is at its end.
    struct stat status;
    if (lstat(fileName, &status) != 0) {
        SetLastError(errno);
        return INVALID_HANDLE_VALUE;
    }
    FindHandle* const handle = new (std::nothrow) FindHandle();
    if (handle == nullptr) {
        SetLastError(ENOMEM);
        return INVALID_HANDLE_VALUE;
    }
    const char* const slash = std::strrchr(fileName, '/');
    const char* const name = slash != nullptr ? slash + 1 : fileName;
    std::memset(findData, 0, sizeof *findData);
    std::strncpy(findData->cFileName, name, MAX_PATH - 1);
    findData->dwFileAttributes = S_ISDIR(status.st_mode) ? kFileAttributeDirectory : kFileAttributeNormal;
    return handle;
}

BOOL FindClose(HANDLE findFile)
{
    if (findFile == nullptr || findFile == INVALID_HANDLE_VALUE) {
        SetLastError(EBADF);
        return FALSE;
    }
    delete static_cast<FindHandle*>(findFile);
    return TRUE;
}
