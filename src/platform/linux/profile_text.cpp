// The Windows profile reader's rules for turning file text into section
// lines, applied a line at a time as the file streams past: first the rules
// over a whole line, then what holds a line of any length, then the file's
// decoding and its split into lines.
#include "profile_text.h"

#include <algorithm>
#include <iterator>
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
const char* UpToNul(const char* begin, const char* end)
{
    return std::find(begin, end, '\0');
}

const std::uint32_t kReplacementCharacter = 0xFFFD;

bool IsHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

} // namespace

bool IsProfileSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r') || c == '\x1a';
}

SectionLines::SectionLines(std::string sectionName, std::size_t enough)
    : SectionName(std::move(sectionName))
    , Cap(enough + 1)
{
}

bool SectionLines::Take(const char* begin, const char* end, bool closedPastEnd)
{
    if (Done)
        return false;
    // White space is trimmed off both ends; a line of nothing else vanishes.
    TrimFront(begin, end);
    TrimBack(begin, end);
    if (begin == end)
        return true;

    // A header is "[" up to the line's last "]", its name trimmed inside;
    // a "[" without a "]" is an ordinary line.
    if (*begin == '[') {
        const char* const close =
            std::find(std::make_reverse_iterator(end), std::make_reverse_iterator(begin), ']').base();
        if (close != begin || closedPastEnd) {
            if (InSection) {
                Done = true; // only the first section of the name is read
            } else if (!closedPastEnd) {
                const char* nameBegin = begin + 1;
                const char* nameEnd = close - 1;
                TrimFront(nameBegin, nameEnd);
                TrimBack(nameBegin, nameEnd);
                InSection = SameSectionName(nameBegin, nameEnd, SectionName);
            }
            return !Done;
        }
    }
    // Lines outside the section count for nothing, and so does a comment.
    if (!InSection || *begin == ';')
        return true;

    // The key ends at the first "=", its end trimmed, and the value after it
    // is trimmed at its start; a line without "=" comes as it stands.
    const std::size_t lineStart = Lines.size();
    const char* const equals = std::find(begin, end, '=');
    if (equals == end) {
        Append(begin, UpToNul(begin, end));
    } else {
        const char* keyEnd = equals;
        const char* valueBegin = equals + 1;
        TrimBack(begin, keyEnd);
        TrimFront(valueBegin, end);
        Append(begin, UpToNul(begin, keyEnd));
        Append(equals, equals + 1);
        Append(valueBegin, UpToNul(valueBegin, end));
    }
    // A line that a NUL cut to nothing would end the result early.
    if (Lines.size() != lineStart) {
        const char nul = '\0';
        Append(&nul, &nul + 1);
    }
    Done = Lines.size() >= Cap;
    return !Done;
}

void SectionLines::Append(const char* begin, const char* end)
{
    const std::size_t room = Cap - Lines.size();
    Lines.append(begin, std::min(static_cast<std::size_t>(end - begin), room));
}

// What a line's length can change is bounded, and so is what is held of it.
// E, the characters a caller can take and the section name's length and two,
// is more than fits in the result and longer than the name.
// - A run of white space longer than E counts only as long: inside a key or
//   value it fills the result, inside a header's name it makes the name too
//   long, and at an end it is trimmed whole. E of it are held.
// - After a NUL the name or value it ends is over: only the line's first "="
//   (which begins the value) can still count, and a "]", which makes a line
//   that starts with "[" a header, its name no section's. One "]" of a row
//   is held.
// - The rules copy all the rest but at most three runs of white space (at a
//   key's end, a value's start and end), a NUL and a "]" standing for some:
//   once 4 E characters are held, the line fills the result, or is a header
//   whose name is too long. Past that only a "]" matters.
HeldLine::HeldLine(std::size_t enough, std::size_t sectionNameSize)
    : LongestRun(enough + sectionNameSize + 2)
    , Limit(4 * LongestRun)
{
}

void HeldLine::Take(char c)
{
    // White space before the text is trimmed off it anyway.
    if (Text.empty() && IsProfileSpace(c))
        return;
    if (Text.size() >= Limit) {
        BracketPastText = BracketPastText || c == ']';
        return;
    }
    if (AfterNul) {
        if (c == '=' && !SeenEquals) {
            AfterNul = false;
        } else {
            if (c == ']' && Text.back() != ']')
                Text += c;
            return;
        }
    }
    SpaceRun = IsProfileSpace(c) ? SpaceRun + 1 : 0;
    if (SpaceRun > LongestRun)
        return;
    SeenEquals = SeenEquals || c == '=';
    AfterNul = c == '\0';
    Text += c;
}

void HeldLine::Clear()
{
    Text.clear();
    SpaceRun = 0;
    SeenEquals = false;
    AfterNul = false;
    BracketPastText = false;
}

SectionCollector::SectionCollector(std::string sectionName, std::size_t enough)
    : Line(enough, sectionName.size())
    , Section(std::move(sectionName), enough)
{
}

bool SectionCollector::Feed(const char* data, std::size_t size)
{
    // The file's first three bytes at most tell its encoding.
    while (size > 0 && Decoding == Encoding::Undecided) {
        Head += *data++;
        --size;
        DecideEncoding(false);
    }
    if (Decoding == Encoding::Bytes)
        FeedText(data, size);
    else if (Decoding != Encoding::Undecided)
        FeedUtf16(data, size);
    return !Done;
}

void SectionCollector::DecideEncoding(bool atEnd)
{
    struct Mark {
        std::string Bytes;
        Encoding Means;
    };
    static const Mark kMarks[] = {
        {"\xEF\xBB\xBF", Encoding::Bytes},
        {"\xFF\xFE", Encoding::Utf16LittleEndian},
        {"\xFE\xFF", Encoding::Utf16BigEndian},
    };
    Encoding decided = Encoding::Bytes;
    for (const Mark& mark : kMarks) {
        if (!atEnd && Head.size() < mark.Bytes.size() && mark.Bytes.compare(0, Head.size(), Head) == 0)
            return; // it may still become this mark
        if (Head.compare(0, mark.Bytes.size(), mark.Bytes) == 0) {
            decided = mark.Means;
            Head.erase(0, mark.Bytes.size());
            break;
        }
    }
    Decoding = decided;
    const std::string rest = std::move(Head);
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

// The code point's UTF-8 bytes.
void SectionCollector::FeedCodePoint(std::uint32_t codePoint)
{
    char bytes[4];
    std::size_t size = 0;
    if (codePoint < 0x80) {
        bytes[size++] = static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        bytes[size++] = static_cast<char>(0xC0 | (codePoint >> 6));
        bytes[size++] = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        bytes[size++] = static_cast<char>(0xE0 | (codePoint >> 12));
        bytes[size++] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        bytes[size++] = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        bytes[size++] = static_cast<char>(0xF0 | (codePoint >> 18));
        bytes[size++] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        bytes[size++] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        bytes[size++] = static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    FeedText(bytes, size);
}

void SectionCollector::Finish()
{
    if (Decoding == Encoding::Undecided)
        DecideEncoding(true);
    // A high surrogate with nothing after it is as lone as any other; an odd
    // last byte is no whole unit and is dropped.
    if (PendingHighSurrogate != 0) {
        PendingHighSurrogate = 0;
        FeedCodePoint(kReplacementCharacter);
    }
    if (!Done)
        TakeLine();
    Done = true;
}

void SectionCollector::FeedText(const char* data, std::size_t size)
{
    for (const char* const end = data + size; data < end && !Done; ++data) {
        // A line ends at any run of CR and LF, so blank lines vanish.
        if (IsLineBreak(*data))
            TakeLine();
        else
            Line.Take(*data);
    }
}

void SectionCollector::TakeLine()
{
    const std::string& text = Line.GetText();
    Done = !Section.Take(text.data(), text.data() + text.size(), Line.ClosesPastText());
    Line.Clear();
}
