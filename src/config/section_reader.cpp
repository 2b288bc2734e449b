// One section of an INI file read through the profile reader into entries.
#include "config/section_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "win32_api.h"

SectionEntry::SectionEntry(std::string line)
    : Line(std::move(line))
{
    SplitLine();
}

void SectionEntry::SplitLine()
{
    const std::string::size_type equals = Line.find('=');
    if (equals == std::string::npos)
        return;
    Key.assign(Line, 0, equals);
    Value.assign(Line, equals + 1, std::string::npos);
}

SectionReader::SectionReader(std::string fileName, std::string sectionName)
    : FileName(std::move(fileName))
    , SectionName(std::move(sectionName))
{
}

void AppendSectionLines(const char* buffer, std::size_t size, std::deque<SectionEntry>& entries)
{
    // A run of NUL-terminated lines ended by an empty one. The walk stays
    // within the `size` characters the reader was given, whatever it left
    // there, and never steps past their end.
    const char* const end = buffer + size;
    for (const char* line = buffer; line != end && *line != '\0';) {
        const char* const lineEnd = std::find(line, end, '\0');
        entries.emplace_back(std::string(line, lineEnd));
        if (lineEnd == end)
            break;
        line = lineEnd + 1;
    }
}

const SectionEntry* SectionReader::ReadSection()
{
    // A read that writes nothing must still leave an empty result.
    std::memset(Buffer, 0, 4);
    GetPrivateProfileSectionA(SectionName.c_str(), Buffer, ReadSize, FileName.c_str());

    AppendSectionLines(Buffer, ReadSize, Entries);
    return Front();
}

const SectionEntry* SectionReader::NextEntry()
{
    if (!Entries.empty())
        Entries.pop_front();
    return Front();
}

const SectionEntry* SectionReader::Front() const
{
    return Entries.empty() ? nullptr : &Entries.front();
}
