// The rules by which the Windows profile reader turns an INI file into the
// lines of a section; GetPrivateProfileSectionA adds the file and the buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The profile reader's white space, trimmed around lines, names and values:
// the C locale's, and the DOS end-of-file character 0x1A.
bool IsProfileSpace(char c);

// The lines of the first section named `sectionName` (a C string's text,
// without a NUL), given the file's lines one by one in file order: each
// line of the section followed by a NUL.
//
// No caller can take more than `enough` characters, so the result keeps at
// most that many and one more.
class SectionLines {
public:
    SectionLines(std::string sectionName, std::size_t enough);

    // One line, without its line break. `closedPastEnd`: a "]" followed the
    // text given, in a line too long to give whole. False once the result is
    // complete (the section has ended, or holds more than `enough`).
    bool Take(const char* begin, const char* end, bool closedPastEnd = false);

    const std::string& GetLines() const { return Lines; }

private:
    void Append(const char* begin, const char* end);

    const std::string SectionName;
    const std::size_t Cap; // enough + 1: past that, nothing more counts
    std::string Lines;
    bool InSection = false;
    bool Done = false;
};

// One line of the file as the rules need to see it, held within a bound
// however long the line is: what is left out can't change what the rules
// make of the line.
class HeldLine {
public:
    // `enough`: the characters a caller can take, and the length of the
    // section name asked for.
    HeldLine(std::size_t enough, std::size_t sectionNameSize);

    void Take(char c);
    void Clear();

    // The line from its first character that isn't white space.
    const std::string& GetText() const { return Text; }
    // A "]" came after the held text: the line ends a header, but one whose
    // name is too long to be the one asked for.
    bool ClosesPastText() const { return BracketPastText; }

private:
    const std::size_t LongestRun;
    const std::size_t Limit;
    std::string Text;
    std::size_t SpaceRun = 0;
    bool SeenEquals = false;
    bool AfterNul = false;
    bool BracketPastText = false;
};

// SectionLines over a file fed in pieces of any size.
//
// The file's bytes are read as the A functions see them: a UTF-8 byte-order
// mark is dropped, a UTF-16 file with a byte-order mark becomes UTF-8,
// anything else stands as it is (the code page here is UTF-8). A line is
// held only as far as it can matter, so memory stays bounded by the result
// whatever the file's size.
class SectionCollector {
public:
    SectionCollector(std::string sectionName, std::size_t enough);

    // The next bytes of the file. False once the result is complete: the
    // rest can't change it.
    bool Feed(const char* data, std::size_t size);

    // The file has ended.
    void Finish();

    const std::string& GetLines() const { return Section.GetLines(); }

private:
    enum class Encoding { Undecided, Bytes, Utf16LittleEndian, Utf16BigEndian };

    void DecideEncoding(bool atEnd);
    void FeedUtf16(const char* data, std::size_t size);
    void FeedCodePoint(std::uint32_t codePoint);
    void FeedText(const char* data, std::size_t size);
    void TakeLine();

    HeldLine Line;
    SectionLines Section;
    bool Done = false;

    // The file's first bytes, until they show whether a byte-order mark
    // begins it; a UTF-16 half unit and a high surrogate waiting for their
    // other halves.
    Encoding Decoding = Encoding::Undecided;
    std::string Head;
    int PendingByte = -1;
    std::uint32_t PendingHighSurrogate = 0;
};
