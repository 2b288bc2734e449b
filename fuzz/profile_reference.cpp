// The file decoded whole and split into whole lines, for the reader's own
// rules: the oracle for what the streaming reader adds to them, decoding in
// pieces and holding each line only as far as it can matter.
#include "profile_reference.h"

#include <algorithm>
#include <cstdint>

#include "profile_text.h"

namespace {

bool IsLineBreak(char c)
{
    return c == '\n' || c == '\r';
}

void AppendUtf8(std::string& out, std::uint32_t codePoint)
{
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

std::string Utf16ToUtf8(const std::string& bytes, bool bigEndian)
{
    const auto unitAt = [&](std::size_t i) {
        const auto high = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
        const auto low = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
        return static_cast<std::uint32_t>(high << 8 | low);
    };
    const std::uint32_t kReplacement = 0xFFFD;
    std::string out;
    out.reserve(bytes.size());
    // Skip the byte-order mark; an odd last byte is no whole unit and is dropped.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const std::uint32_t unit = unitAt(i);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
            const std::uint32_t next = unitAt(i + 2);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                i += 2;
                continue;
            }
        }
        AppendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
    }
    return out;
}

bool StartsWith(const std::string& bytes, const char* prefix, std::size_t length)
{
    return bytes.size() >= length && bytes.compare(0, length, prefix, length) == 0;
}

} // namespace

std::string ReferenceDecode(const std::string& bytes)
{
    if (StartsWith(bytes, "\xEF\xBB\xBF", 3))
        return bytes.substr(3);
    if (StartsWith(bytes, "\xFF\xFE", 2))
        return Utf16ToUtf8(bytes, false);
    if (StartsWith(bytes, "\xFE\xFF", 2))
        return Utf16ToUtf8(bytes, true);
    return bytes;
}

std::string ReferenceSectionLines(const std::string& text, const std::string& sectionName, std::size_t enough)
{
    SectionLines section(sectionName, enough);
    const char* next = text.data();
    const char* const textEnd = next + text.size();
    while (next < textEnd) {
        // A line ends at any run of CR and LF.
        const char* const end = std::find_if(next, textEnd, IsLineBreak);
        if (!section.Take(next, end))
            break;
        next = std::find_if_not(end, textEnd, IsLineBreak);
    }
    return section.GetLines();
}
