// The rules by which the Windows profile reader turns an INI file into the
// lines of a section; GetPrivateProfileSectionA adds the file and the buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The profile reader's white space, trimmed around lines, names and values:
// the C locale's, and the DOS end-of-file character 0x1A.
bool IsProfileSpace(char c);

// Collects the lines of the first section named `sectionName` from a file
// fed in pieces of any size, each line followed by a NUL, in file order.
//
// The file's bytes are read as the A functions see them: a UTF-8 byte-order
// mark is dropped, a UTF-16 file with a byte-order mark becomes UTF-8,
// anything else stands as it is (the code page here is UTF-8).
//
// No caller can take more than `enough` characters, so the result keeps at
// most one more than that, whatever the file's size: memory stays bounded by
// the result, and a line of any length is passed over without being held.
class SectionCollector {
public:
    SectionCollector(std::string sectionName, std::size_t enough);

    // The next bytes of the file. False once the result is complete (the
    // section has ended, or holds more than `enough`): the rest can't change it.
    bool Feed(const char* data, std::size_t size);

    // The file has ended.
    void Finish();

    const std::string& GetLines() const { return Lines; }

private:
    enum class Encoding { Undecided, Bytes, Utf16LittleEndian, Utf16BigEndian };

    void DecideEncoding(bool atEnd);
    void FeedUtf16(const char* data, std::size_t size);
    void FeedCodePoint(std::uint32_t codePoint);
    void FeedText(const char* data, std::size_t size);

    void TakeFirstCharacter(char c);
    void TakeCharacter(char c);
    void TakeHeaderCharacter(char c);
    void TakeContentCharacter(char c);
    void EndRegion();
    void EndLine();
    void Append(const char* data, std::size_t size);

    const std::string SectionName;
    const std::size_t Cap; // enough + 1: past that, nothing more counts
    std::string Lines;
    bool Done = false;

    // The file's start, until its encoding is known; a UTF-16 half unit and
    // a high surrogate waiting for their other halves.
    Encoding Decoding = Encoding::Undecided;
    std::string Head;
    int PendingByte = -1;
    std::uint32_t PendingHighSurrogate = 0;

    bool InSection = false;

    // The line being read.
    bool Leading = true;   // only white space so far
    bool Skipping = false; // nothing more in this line can count
    bool Content = false;  // a line of the section, its text going to Lines
    std::size_t LineStart = 0;

    // A line that starts with "[" is a header if a "]" follows anywhere in
    // it; its name is what lies between "[" and the last "]", trimmed.
    // NameOffset counts the characters after "[" and its white space.
    bool HeaderCandidate = false;
    bool NameStarted = false;
    std::size_t NameOffset = 0;
    bool NamePrefixMatches = true;
    bool OnlySpaceAfterName = true;
    bool ClosingBracketSeen = false;
    bool NameMatchesAtLastBracket = false;

    // The key, or after the first "=" the value: written up to its first
    // NUL; white space held back until something follows it, since trailing
    // white space is trimmed.
    bool SeenEquals = false;
    bool RegionSealed = false;
    bool ValueLeading = false;
    std::string PendingSpace;
};
