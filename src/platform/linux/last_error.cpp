// The last error belongs to the calling thread, as on Windows. Its codes here
// are errno values, which FormatMessageA turns into the C library's text.
#include "win32_api.h"

namespace {
thread_local DWORD lastError = 0;
}

DWORD GetLastError()
{
    return lastError;
}

void SetLastError(DWORD errorCode)
{
    lastError = errorCode;
}
