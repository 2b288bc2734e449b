// The Windows profile reader's rules for turning file text into section
// lines, applied as the file streams past.
#include "profile_text.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

bool IsLineBreak(char c)
{
    return c == '\n' || c == '\r';
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The UTF-8 bytes of `codePoint`, into `out`; returns how many.
std::size_t EncodeUtf8(std::uint32_t codePoint, char* out)
{
    if (codePoint < 0x80) {
        out[0] = static_cast<char>(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        out[0] = static_cast<char>(0xC0 | (codePoint >> 6));
        out[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    if (codePoint < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (codePoint >> 12));
        out[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (codePoint >> 18));
    out[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 4;
}

const std::uint32_t kReplacementCharacter = 0xFFFD;

bool IsHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

} // namespace

bool IsProfileSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r') || c == '\x1a';
}

SectionCollector::SectionCollector(std::string sectionName, std::size_t enough)
    : SectionName(std::move(sectionName))
    , Cap(enough + 1)
{
}

bool SectionCollector::Feed(const char* data, std::size_t size)
{
    if (Decoding == Encoding::Undecided) {
        // At most three bytes tell: EF BB BF, FF FE or FE FF.
        while (size > 0 && Head.size() < 3 && Decoding == Encoding::Undecided) {
            Head += *data++;
            --size;
            DecideEncoding(false);
        }
        if (Decoding == Encoding::Undecided)
            return !Done;
    }
    if (Decoding == Encoding::Bytes)
        FeedText(data, size);
    else
        FeedUtf16(data, size);
    return !Done;
}

void SectionCollector::DecideEncoding(bool atEnd)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(Head[i]); };
    const std::size_t have = Head.size();
    Encoding decided = Encoding::Undecided;
    std::size_t markSize = 0;
    if (have >= 1 && byte(0) != 0xEF && byte(0) != 0xFF && byte(0) != 0xFE)
        decided = Encoding::Bytes;
    else if (have >= 2 && byte(0) == 0xFF)
        decided = byte(1) == 0xFE ? Encoding::Utf16LittleEndian : Encoding::Bytes;
    else if (have >= 2 && byte(0) == 0xFE)
        decided = byte(1) == 0xFF ? Encoding::Utf16BigEndian : Encoding::Bytes;
    else if (have >= 2 && byte(0) == 0xEF && byte(1) != 0xBB)
        decided = Encoding::Bytes;
    else if (have >= 3 || atEnd)
        decided = Encoding::Bytes;
    if (decided == Encoding::Undecided)
        return;

    Decoding = decided;
    if (decided != Encoding::Bytes)
        markSize = 2;
    else if (have == 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF)
        markSize = 3;
    const std::string rest = Head.substr(markSize);
    Head.clear();
    if (Decoding == Encoding::Bytes)
        FeedText(rest.data(), rest.size());
    else
        FeedUtf16(rest.data(), rest.size());
}

void SectionCollector::FeedUtf16(const char* data, std::size_t size)
{
    const bool bigEndian = Decoding == Encoding::Utf16BigEndian;
    for (std::size_t i = 0; i < size && !Done; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        if (PendingByte < 0) {
            PendingByte = byte;
            continue;
        }
        const std::uint32_t unit = bigEndian ? static_cast<std::uint32_t>(PendingByte << 8 | byte)
                                             : static_cast<std::uint32_t>(byte << 8 | PendingByte);
        PendingByte = -1;
        if (PendingHighSurrogate != 0) {
            const std::uint32_t high = PendingHighSurrogate;
            PendingHighSurrogate = 0;
            if (IsLowSurrogate(unit)) {
                FeedCodePoint(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
                continue;
            }
            FeedCodePoint(kReplacementCharacter);
        }
        if (IsHighSurrogate(unit))
            PendingHighSurrogate = unit;
        else
            FeedCodePoint(IsLowSurrogate(unit) ? kReplacementCharacter : unit);
    }
}

void SectionCollector::FeedCodePoint(std::uint32_t codePoint)
{
    char bytes[4];
    FeedText(bytes, EncodeUtf8(codePoint, bytes));
}

void SectionCollector::Finish()
{
    if (Decoding == Encoding::Undecided)
        DecideEncoding(true);
    // A high surrogate with nothing after it stands for nothing; an odd last
    // byte is no whole unit and is dropped.
    if (PendingHighSurrogate != 0) {
        PendingHighSurrogate = 0;
        FeedCodePoint(kReplacementCharacter);
    }
    if (!Done)
        EndLine();
    Done = true;
}

namespace {

// The end of a line that the rules would copy as it stands, if the line
// starting at `line` is one: a key, "=" and a value with nothing to trim or
// cut, or a key alone, standing whole before its line break. White space
// (trimmed), a NUL (which ends a name or value), any other control
// character and 0x1A may make the rules do more, and a line starting with
// "[" or ";" is a header or a comment. Otherwise nullptr.
const char* PlainContentLineEnd(const char* line, const char* end)
{
    if (line == end || *line == '[' || *line == ';')
        return nullptr;
    const char* at = line;
    while (at != end && static_cast<unsigned char>(*at) > ' ' && *at != '\x1a')
        ++at;
    return at != line && at != end && IsLineBreak(*at) ? at : nullptr;
}

// Where the line breaks, or `end`.
const char* LineBreakIn(const char* data, const char* end)
{
    while (data != end && !IsLineBreak(*data))
        ++data;
    return data;
}

} // namespace

void SectionCollector::FeedText(const char* data, std::size_t size)
{
    const char* const end = data + size;
    while (data < end && !Done) {
        if (Leading && InSection && !Skipping) {
            // A line of the section that stands whole in this piece and that
            // the rules would copy as it is goes over in one piece, NUL after.
            if (const char* const lineEnd = PlainContentLineEnd(data, end)) {
                Append(data, static_cast<std::size_t>(lineEnd - data));
                Append("", 1);
                if (Lines.size() >= Cap)
                    Done = true;
                data = lineEnd;
                continue;
            }
        }
        // A line ends at any run of CR and LF, so blank lines vanish.
        if (IsLineBreak(*data)) {
            EndLine();
            ++data;
            continue;
        }
        if (Skipping) {
            data = LineBreakIn(data, end);
            continue;
        }
        if (Content && !RegionSealed && !ValueLeading && !HeaderCandidate && !Leading) {
            // Ordinary text of a key or value goes over in one piece.
            const char* const run = std::find_if(data, end, [this](char c) {
                return IsLineBreak(c) || IsProfileSpace(c) || c == '\0' || (c == '=' && !SeenEquals);
            });
            if (run != data) {
                Append(PendingSpace.data(), PendingSpace.size());
                PendingSpace.clear();
                Append(data, static_cast<std::size_t>(run - data));
                data = run;
                continue;
            }
        }
        if (Content && RegionSealed && !SeenEquals && !HeaderCandidate) {
            // Past a key's NUL only the first "=" or the line's end matter.
            data = std::find_if(data, end, [](char c) { return c == '=' || IsLineBreak(c); });
            if (data == end || IsLineBreak(*data))
                continue;
        }
        TakeCharacter(*data++);
    }
}

void SectionCollector::TakeCharacter(char c)
{
    if (Leading) {
        if (!IsProfileSpace(c))
            TakeFirstCharacter(c);
        return;
    }
    if (HeaderCandidate)
        TakeHeaderCharacter(c);
    if (Content)
        TakeContentCharacter(c);
}

void SectionCollector::TakeFirstCharacter(char c)
{
    Leading = false;
    HeaderCandidate = c == '[';
    // A line whose first character is ";" is a comment.
    Content = InSection && c != ';';
    Skipping = !HeaderCandidate && !Content;
    if (HeaderCandidate) {
        NameStarted = false;
        NameOffset = 0;
        NamePrefixMatches = true;
        OnlySpaceAfterName = true;
        ClosingBracketSeen = false;
        NameMatchesAtLastBracket = false;
    }
    if (Content) {
        LineStart = Lines.size();
        SeenEquals = false;
        RegionSealed = false;
        ValueLeading = false;
        PendingSpace.clear();
        TakeContentCharacter(c);
    }
}

void SectionCollector::TakeHeaderCharacter(char c)
{
    // The white space right after "[" is trimmed off the name.
    if (!NameStarted) {
        if (IsProfileSpace(c))
            return;
        NameStarted = true;
    }
    if (c == ']') {
        // Were this the last "]", the name would be the characters before it
        // trimmed: the section's name followed by nothing but white space.
        // A requested name that itself ends in white space never matches.
        const bool nameEndsInSpace = !SectionName.empty() && IsProfileSpace(SectionName.back());
        ClosingBracketSeen = true;
        NameMatchesAtLastBracket =
            NameOffset >= SectionName.size() && NamePrefixMatches && OnlySpaceAfterName && !nameEndsInSpace;
    }
    if (NameOffset < SectionName.size())
        NamePrefixMatches = NamePrefixMatches && AsciiLower(c) == AsciiLower(SectionName[NameOffset]);
    else if (!IsProfileSpace(c))
        OnlySpaceAfterName = false;
    if (NameOffset <= SectionName.size())
        ++NameOffset;
}

void SectionCollector::TakeContentCharacter(char c)
{
    if (c == '=' && !SeenEquals) {
        // The key ends at the first "=", its trailing white space trimmed;
        // the value's leading white space is trimmed too.
        EndRegion();
        Append("=", 1);
        SeenEquals = true;
        RegionSealed = false;
        ValueLeading = true;
        return;
    }
    if (RegionSealed)
        return;
    if (ValueLeading) {
        if (IsProfileSpace(c))
            return;
        ValueLeading = false;
    }
    if (c == '\0') {
        // The reader keeps each name and value as a C string, so a NUL ends
        // it there, after the white space before it.
        Append(PendingSpace.data(), PendingSpace.size());
        PendingSpace.clear();
        RegionSealed = true;
        // Past a value's NUL nothing but the line's end can matter, unless
        // the line may still turn out to be a header.
        Skipping = SeenEquals && !HeaderCandidate;
        return;
    }
    if (IsProfileSpace(c)) {
        if (PendingSpace.size() < Cap)
            PendingSpace += c;
        return;
    }
    Append(PendingSpace.data(), PendingSpace.size());
    PendingSpace.clear();
    Append(&c, 1);
}

void SectionCollector::EndRegion()
{
    PendingSpace.clear();
}

void SectionCollector::EndLine()
{
    if (Leading) {
        Skipping = false;
        return;
    }
    if (HeaderCandidate && ClosingBracketSeen) {
        if (Content)
            Lines.resize(LineStart);
        if (InSection) {
            Done = true; // only the first section of the name is read
        } else {
            InSection = NameMatchesAtLastBracket;
        }
    } else if (Content) {
        EndRegion();
        // A line that a NUL cut to nothing would end the result early.
        if (Lines.size() != LineStart)
            Append("", 1);
    }
    if (Lines.size() >= Cap)
        Done = true;
    Leading = true;
    Skipping = false;
    HeaderCandidate = false;
    Content = false;
}

void SectionCollector::Append(const char* data, std::size_t size)
{
    if (Lines.size() >= Cap)
        return;
    // Most pieces are one character: a key's first, an "=", a line's end.
    if (size == 1)
        Lines.push_back(*data);
    else
        Lines.append(data, std::min(size, Cap - Lines.size()));
}
