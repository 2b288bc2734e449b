// Reading one section of an INI file into a queue of entries, through the
// platform's profile reader.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

// One line of a section, split at its first "=". Nothing is trimmed: the
// profile reader has already decided what a line holds.
class SectionEntry {
public:
    explicit SectionEntry(std::string line);

    const std::string& GetKey() const { return Key; }
    const std::string& GetValue() const { return Value; }
    const std::string& GetLine() const { return Line; }

private:
    void SplitLine();

    std::string Line;
    std::string Key;
    std::string Value;
};

// Appends an entry for each line of a profile reader's result: NUL-terminated
// lines up to an empty one, or up to the end of the `size` characters.
void AppendSectionLines(const char* buffer, std::size_t size, std::deque<SectionEntry>& entries);

class SectionReader {
public:
    // The profile reader is asked for one character less than the buffer
    // holds, so a result it cuts still ends inside the buffer.
    static constexpr unsigned BufferSize = 32768;
    static constexpr unsigned ReadSize = BufferSize - 1;

    SectionReader(std::string fileName, std::string sectionName);

    // Reads the section and returns its first entry, or nullptr if it has none.
    const SectionEntry* ReadSection();

    // Drops the front entry and returns the next one, or nullptr at the end.
    // A returned pointer stays valid until the next call or the reader's end.
    const SectionEntry* NextEntry();

private:
    const SectionEntry* Front() const;

    std::string FileName;
    std::string SectionName;
    char Buffer[BufferSize];
    std::deque<SectionEntry> Entries;
};
