// System message text: the C library's description of an errno value.
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "win32_api.h"

namespace {
// FormatMessageA refuses sizes from 32768 characters on, before it looks the
// message up; the same limit here keeps a caller honest on both platforms.
const DWORD kLargestSize = 32767;
const DWORD kSupportedFlags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
}

DWORD FormatMessageA(DWORD flags, const void* /*source*/, DWORD messageId, DWORD /*languageId*/,
                     LPSTR buffer, DWORD size, void* /*arguments*/)
{
    // The C library's texts have no inserts, so IGNORE_INSERTS changes
    // nothing; the language can't be chosen either.
    if ((flags & FORMAT_MESSAGE_FROM_SYSTEM) == 0 || (flags & ~kSupportedFlags) != 0
        || buffer == nullptr || size > kLargestSize) {
        SetLastError(EINVAL);
        return 0;
    }
    // strerrordesc_np, unlike strerror, has no text for an unknown code
    // (strerror would make one up: "Unknown error 1000").
    const char* const text = messageId <= static_cast<DWORD>(INT32_MAX)
                                 ? strerrordesc_np(static_cast<int>(messageId))
                                 : nullptr;
    if (text == nullptr) {
        SetLastError(ENOMSG);
        return 0;
    }
    const size_t length = std::strlen(text);
    if (length >= size) {
        SetLastError(ENOBUFS);
        return 0;
    }
    std::memcpy(buffer, text, length + 1);
    return static_cast<DWORD>(length);
}

LANGID GetSystemDefaultLangID()
{
    // English (United States), what Wine reports where no locale is set.
    return 0x0409;
}
