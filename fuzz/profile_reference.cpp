// The profile reader's rules written the plain way, over the whole file held
// in memory: the oracle that the streaming reader is fuzzed against.
#include "profile_reference.h"

#include <algorithm>
#include <cstdint>

#include "profile_text.h"

namespace {

bool IsLineBreak(char c)
{
    return c == '\n' || c == '\r';
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Section names compare without regard to case; only ASCII letters fold.
bool SameSectionName(const char* begin, const char* end, const std::string& name)
{
    if (static_cast<std::size_t>(end - begin) != name.size())
        return false;
    return std::equal(begin, end, name.begin(), [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
}

void TrimFront(const char*& begin, const char* end)
{
    while (begin < end && IsProfileSpace(*begin))
        ++begin;
}

void TrimBack(const char* begin, const char*& end)
{
    while (end > begin && IsProfileSpace(end[-1]))
        --end;
}

// The reader keeps each name and value as a C string, so a NUL inside one
// ends it there.
void AppendUpToNul(std::string& out, const char* begin, const char* end)
{
    out.append(begin, std::find(begin, end, '\0'));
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
    std::string lines;
    bool inSection = false;
    const char* next = text.data();
    const char* const textEnd = next + text.size();
    while (next < textEnd && lines.size() <= enough) {
        // A line ends at any run of CR and LF, so blank lines vanish.
        const char* begin = next;
        const char* end = std::find_if(begin, textEnd, IsLineBreak);
        next = std::find_if_not(end, textEnd, IsLineBreak);

        TrimFront(begin, end);
        TrimBack(begin, end);
        if (begin == end)
            continue;

        // A header is "[" up to the line's last "]", its name trimmed inside;
        // a "[" without a "]" is an ordinary line.
        if (*begin == '[') {
            const char* const close = std::find(std::make_reverse_iterator(end), std::make_reverse_iterator(begin), ']').base();
            if (close != begin) {
                if (inSection)
                    break; // only the first section of the name is read
                const char* nameBegin = begin + 1;
                const char* nameEnd = close - 1;
                TrimFront(nameBegin, nameEnd);
                TrimBack(nameBegin, nameEnd);
                inSection = SameSectionName(nameBegin, nameEnd, sectionName);
                continue;
            }
        }
        if (!inSection || *begin == ';')
            continue;

        const std::size_t lineStart = lines.size();
        const char* const equals = std::find(begin, end, '=');
        if (equals == end) {
            AppendUpToNul(lines, begin, end);
        } else {
            const char* keyEnd = equals;
            const char* valueBegin = equals + 1;
            TrimBack(begin, keyEnd);
            TrimFront(valueBegin, end);
            AppendUpToNul(lines, begin, keyEnd);
            lines += '=';
            AppendUpToNul(lines, valueBegin, end);
        }
        // A line that a NUL cut to nothing would end the result early.
        if (lines.size() == lineStart)
            continue;
        lines += '\0';
    }
    return lines;
}
