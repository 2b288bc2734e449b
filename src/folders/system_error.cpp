// The last error captured at once and turned into the system's message.
#include "folders/system_error.h"

#include <cstring>

#include "win32_api.h"

namespace {
// FormatMessageA refuses any size of 32768 characters or more with
// ERROR_INVALID_PARAMETER, before it looks the message up, so the largest
// size it accepts is passed rather than the buffer's own.
const DWORD kLargestMessageSize = 32767;
static_assert(kLargestMessageSize < SystemError::MessageBufferSize, "the message must fit the buffer");
}

SystemError::SystemError()
    : ErrorCode(GetLastError())
{
}

std::string SystemError::Message()
{
    std::memset(MessageBuffer, 0, 4);
    // A system message may hold inserts such as %1; without IGNORE_INSERTS
    // they would be read from arguments that were never passed.
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ErrorCode,
                   static_cast<WORD>(GetSystemDefaultLangID()), MessageBuffer, kLargestMessageSize,
                   nullptr);
    return MessageBuffer;
}
