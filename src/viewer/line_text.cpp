// Decoding a list line, and replacing what can't be shown.
#include "viewer/line_text.h"

// Each return has a Length of at least 1, so a loop that adds it to its position always moves on.
// Callers keep `at` below the text's size.
DecodedCharacter DecodeUtf8At(const std::string& text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return {lead, 1, true};
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    std::uint32_t smallest = 0;
    // C0 and C1 could only begin overlong forms, and leads from F5 up would pass U+10FFFF. These
    // and stray continuation bytes fall to the last branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, codePoint = lead & 0x1Fu, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, codePoint = lead & 0x0Fu, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, codePoint = lead & 0x07u, smallest = 0x10000;
    } else {
        return {lead, 1, false};
    }
    // A sequence cut off by the end of the text gives up only its lead byte; the bytes after it
    // are then decoded on their own.
    if (at + length > text.size())
        return {lead, 1, false};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return {lead, 1, false};
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        codePoint = codePoint << 6 | (byte(at + i) & 0x3Fu);
    }
    // Overlong forms, surrogates and numbers past Unicode are no characters.
    if (codePoint < smallest || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF)
        return {lead, 1, false};
    return {codePoint, length, true};
}

std::string ReplaceUnshowable(const std::string& line, const char* placeholder,
                              bool (*canShow)(std::uint32_t codePoint))
{
    std::string out;
    for (std::size_t at = 0; at < line.size();) {
        const DecodedCharacter c = DecodeUtf8At(line, at);
        // The order matters: `canShow` sees only validly decoded characters, and a TAB is let
        // through before it could be refused as a control character.
        if (c.Valid && (c.CodePoint == '\t' || (!IsBidiFormattingCharacter(c.CodePoint) && canShow(c.CodePoint))))
            out.append(line, at, c.Length);
        else
            out += placeholder;
        at += c.Length;
    }
    return out;
}

bool IsControlCharacterNotDrawn(std::uint32_t codePoint)
{
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
}

bool IsBidiFormattingCharacter(std::uint32_t codePoint)
{
    return codePoint == 0x200E || codePoint == 0x200F || codePoint == 0x061C
           || (codePoint >= 0x202A && codePoint <= 0x202E) || (codePoint >= 0x2066 && codePoint <= 0x2069);
}

std::string TextAfterLastTab(const std::string& line)
{
    const std::string::size_type tab = line.rfind('\t');
    // A line ending in a TAB gives an empty string.
    return tab == std::string::npos ? line : line.substr(tab + 1);
}
