// What a terminal shows of a list line, and how wide it is.
#include "terminal/terminal_text.h"

#include <langinfo.h>

#include <cstdint>
#include <cstring>
#include <cwchar>

#include "charset/charset_converter.h"
#include "viewer/line_text.h"

namespace {

// Cells of a character of terminal text; -1 where the locale can't show it.
int CellsOf(const DecodedCharacter& c)
{
    if (!c.Valid)
        return -1;
    // The result follows the locale set by setlocale: -1 for an unprintable character, 0 for a
    // combining one, 2 for a wide one. The cast relies on wchar_t holding Unicode code points.
    return wcwidth(static_cast<wchar_t>(c.CodePoint));
}

bool TerminalCanShow(std::uint32_t codePoint)
{
    return wcwidth(static_cast<wchar_t>(codePoint)) >= 0;
}

const char* Placeholder()
{
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0 ? "\xEF\xBF\xBD" : "?";
}

} // namespace

std::string ToLocaleCharset(const std::string& text)
{
    return ToCharset(text, nl_langinfo(CODESET));
}

std::string ToCharset(const std::string& text, const char* charset)
{
    // UTF-8 goes back untouched, so invalid bytes pass through here; only the loop below turns
    // them into "?".
    if (std::strcmp(charset, "UTF-8") == 0)
        return text;
    const CharsetConverter converter(charset, "UTF-8");
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const DecodedCharacter c = DecodeUtf8At(text, at);
        std::string converted;
        // Converting one character at a time confines a failure to a single "?". An invalid byte
        // never reaches the converter.
        if (c.Valid && converter.Convert(text.data() + at, c.Length, converted))
            out += converted;
        else
            out += '?';
        at += c.Length;
    }
    return out;
}

std::string ToTerminalBytes(const std::string& line)
{
    // The filter comes first because it decodes UTF-8, which the text may no longer be after
    // conversion.
    return ToLocaleCharset(ToTerminalText(line));
}

std::string ToTerminalText(const std::string& line)
{
    return ReplaceUnshowable(line, Placeholder(), TerminalCanShow);
}

int DisplayWidth(const std::string& text)
{
    int width = 0;
    for (std::size_t at = 0; at < text.size();) {
        const DecodedCharacter c = DecodeUtf8At(text, at);
        const int cells = CellsOf(c);
        // A negative width counts as no cells, so unfiltered control characters or invalid bytes
        // add nothing to the sum.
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
        const DecodedCharacter c = DecodeUtf8At(text, at);
        if (c.CodePoint != '\t') {
            out.append(text, at, c.Length);
            const int cells = CellsOf(c);
            column += cells > 0 ? cells : 0;
        } else {
            // A stop must lie past the text: column 10 goes to 38 with 28 spaces, column 38 itself
            // goes on to 75, and column 80 to 81.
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
        const DecodedCharacter c = DecodeUtf8At(text, at);
        const int cells = CellsOf(c) > 0 ? CellsOf(c) : 0;
        // A combining character stays with the one before it.
        if (shown + cells > width)
            return text.substr(0, at);
        shown += cells;
        at += c.Length;
    }
    return text;
}
