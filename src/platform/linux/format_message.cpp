// System message text: the C library's description of an errno value, in
// the system's default language where the C library has it, and in UTF-8,
// the code page of the texts here, whatever character set the system's
// locale has: each front end takes it to the set where it is shown.
#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "charset/charset_converter.h"
#include "system_locale.h"
#include "win32_api.h"

namespace {
// FormatMessageA refuses sizes from 32768 characters on, before it looks the
// message up; the same limit here keeps a caller honest on both platforms.
const DWORD kLargestSize = 32767;
const DWORD kSupportedFlags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;

// The C library's text for `code` in the language `languageId` names: the
// system's own language (or LANG_NEUTRAL, 0, which Windows resolves to it)
// in the system locale, where that locale is installed; any other language,
// none installed, or a text its character set doesn't hold, English.
std::string TextIn(DWORD languageId, int code, const char* english)
{
    const SystemLocale& system = GetSystemLocale();
    if ((languageId != 0 && languageId != system.LangId) || system.Name == "C")
        return english;
    static const locale_t messages = newlocale(LC_CTYPE_MASK | LC_MESSAGES_MASK, system.Name.c_str(), nullptr);
    if (messages == nullptr)
        return english;
    // The C library writes the text in the character set of the locale.
    const char* const text = strerror_l(code, messages);
    const char* const charset = nl_langinfo_l(CODESET, messages);
    if (std::strcmp(charset, "UTF-8") == 0)
        return text;
    std::string utf8;
    return CharsetConverter("UTF-8", charset).Convert(text, std::strlen(text), utf8) ? utf8 : english;
}
}

DWORD FormatMessageA(DWORD flags, const void* /*source*/, DWORD messageId, DWORD languageId,
                     LPSTR buffer, DWORD size, void* /*arguments*/)
{
    // The C library's texts have no inserts, so IGNORE_INSERTS changes
    // nothing.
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
    const std::string message = TextIn(languageId, static_cast<int>(messageId), text);
    const std::size_t length = message.size();
    if (length >= size) {
        SetLastError(ENOBUFS);
        return 0;
    }
    std::memcpy(buffer, message.c_str(), length + 1);
    return static_cast<DWORD>(length);
}

LANGID GetSystemDefaultLangID()
{
    // The system's, not the user's: the machine's own locale files, never
    // LANG or LC_* of the environment. English (United States) where none
    // is set, as Wine reports.
    return GetSystemLocale().LangId;
}
