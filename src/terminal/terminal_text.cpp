// What a terminal shows of a list line, and how wide it is.
#include "terminal/terminal_text.h"

#include <langinfo.h>

#include <cstdint>
#include <cstring>
#include <cwchar>

namespace {

// One character of UTF-8 text: its code point and how many bytes it took;
// a byte that starts no valid sequence is an invalid character of one byte.
struct Decoded {
    std::uint32_t CodePoint;
    std::size_t Length;
    bool Valid;
};

Decoded DecodeAt(const std::string& text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return {lead, 1, true};
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    std::uint32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, codePoint = lead & 0x1Fu, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, codePoint = lead & 0x0Fu, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, codePoint = lead & 0x07u, smallest = 0x10000;
    } else {
        return {lead, 1, false};
    }
    if (at + length > text.size())
        return {lead, 1, false};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return {lead, 1, false};
        codePoint = codePoint << 6 | (byte(at + i) & 0x3Fu);
    }
    // Overlong forms, surrogates and numbers past Unicode are no characters.
    if (codePoint < smallest || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF)
        return {lead, 1, false};
    return {codePoint, length, true};
}

// Cells of a character of terminal text; -1 where the locale can't show it.
int CellsOf(const Decoded& c)
{
    if (!c.Valid)
        return -1;
    return wcwidth(static_cast<wchar_t>(c.CodePoint));
}

const char* Placeholder()
{
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0 ? "\xEF\xBF\xBD" : "?";
}

} // namespace

std::string ToTerminalText(const std::string& line)
{
    std::string out;
    const char* const placeholder = Placeholder();
    for (std::size_t at = 0; at < line.size();) {
        const Decoded c = DecodeAt(line, at);
        if (c.CodePoint == '\t' || CellsOf(c) >= 0)
            out.append(line, at, c.Length);
        else
            out += placeholder;
        at += c.Length;
    }
    return out;
}

int DisplayWidth(const std::string& text)
{
    int width = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Decoded c = DecodeAt(text, at);
        const int cells = CellsOf(c);
        width += cells > 0 ? cells : 0;
        at += c.Length;
    }
    return width;
}

std::string ExpandTabs(const std::string& text)
{
    std::string out;
    int column = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Decoded c = DecodeAt(text, at);
        if (c.CodePoint != '\t') {
            out.append(text, at, c.Length);
            const int cells = CellsOf(c);
            column += cells > 0 ? cells : 0;
        } else {
            const int stop = column < kFirstTabStop ? kFirstTabStop : column < kSecondTabStop ? kSecondTabStop : column + 1;
            out.append(static_cast<std::size_t>(stop - column), ' ');
            column = stop;
        }
        at += c.Length;
    }
    return out;
}

std::string ClipToWidth(const std::string& text, int width)
{
    if (width <= 0)
        return std::string();
    int shown = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Decoded c = DecodeAt(text, at);
        const int cells = CellsOf(c) > 0 ? CellsOf(c) : 0;
        // A combining character stays with the one before it.
        if (shown + cells > width)
            return text.substr(0, at);
        shown += cells;
        at += c.Length;
    }
    return text;
}
