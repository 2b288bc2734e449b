// GetPrivateProfileSectionA: the file, and the result's shape in the buffer.
#include <cstring>
#include <string>

#include "profile_text.h"
#include "regular_file.h"
#include "win32_api.h"

namespace {

// Puts the lines into the buffer as the Windows reader does: each line
// NUL-terminated and one more NUL at the end. A result that doesn't fit is
// cut to size - 2 characters, the last line mid-way, and ends in two NULs;
// the return is then size - 2. Nothing is written past what the result needs.
DWORD PlaceResult(const std::string& lines, LPSTR buffer, DWORD size)
{
    if (size == 0)
        return 0;
    if (lines.size() + 1 <= size) {
        std::memcpy(buffer, lines.data(), lines.size());
        buffer[lines.size()] = '\0';
        if (lines.empty() && size >= 2)
            buffer[1] = '\0';
        return static_cast<DWORD>(lines.size());
    }
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, lines.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

} // namespace

DWORD GetPrivateProfileSectionA(LPCSTR appName, LPSTR returnedString, DWORD size, LPCSTR fileName)
{
    if (returnedString == nullptr)
        return 0;
    if (appName == nullptr || fileName == nullptr)
        return PlaceResult(std::string(), returnedString, size);
    // The file streams through the rules; reading stops as soon as the
    // result is complete, and only the result is held.
    SectionCollector section(appName, size);
    if (!ReadRegularFile(fileName, [&](const char* data, std::size_t got) { return section.Feed(data, got); }))
        return PlaceResult(std::string(), returnedString, size);
    section.Finish();
    return PlaceResult(section.GetLines(), returnedString, size);
}
