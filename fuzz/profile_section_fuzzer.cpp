// GetPrivateProfileSectionA on arbitrary file bytes, section names and sizes.
//
// Input: two bytes of buffer size, the section name up to the first LF, then
// the file's bytes. Beyond not crashing, it checks what callers rely on: the
// result ends in two NULs inside the size, nothing is written past the size,
// the return value matches what was written, every line is one the section
// could hold, and a cut result is the start of the whole one. The streaming
// reader, fed the file in pieces of sizes drawn from the input, must give
// what its rules give over the whole file's lines, each given whole.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "profile_reference.h"
#include "profile_text.h"
#include "win32_api.h"
#include "fuzz_check.h"
#include "process_scratch.h"

namespace {

std::string filePath;

// The lines in `buffer`, walked as the section reader walks them; `end` is
// where the walk stopped, at the empty line.
std::vector<std::string> Lines(const std::vector<char>& buffer, std::size_t limit, std::size_t& end)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < limit && buffer[at] != '\0') {
        const std::size_t start = at;
        while (at < limit && buffer[at] != '\0')
            ++at;
        lines.emplace_back(&buffer[start], at - start);
        ++at;
    }
    end = at;
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    filePath = ScratchDirectory() + "/fuzz.ini";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const DWORD bufferSize = static_cast<DWORD>((data[0] << 8 | data[1]) % 33000);
    const char* const rest = reinterpret_cast<const char*>(data + 2);
    const std::size_t restSize = size - 2;
    const char* const newline = static_cast<const char*>(std::memchr(rest, '\n', restSize));
    const std::size_t nameSize = newline != nullptr ? static_cast<std::size_t>(newline - rest) : restSize;
    // The name reaches the reader as a C string: up to its first NUL.
    const std::string section = std::string(rest, std::min<std::size_t>(nameSize, 64)).c_str();
    const std::string file = newline != nullptr ? std::string(newline + 1, rest + restSize) : std::string();

    if (FILE* out = std::fopen(filePath.c_str(), "wb")) {
        std::fwrite(file.data(), 1, file.size(), out);
        std::fclose(out);
    }

    const std::size_t kGuard = 64;
    std::vector<char> buffer(bufferSize + kGuard, '\xAA');
    const DWORD returned = GetPrivateProfileSectionA(section.c_str(), buffer.data(), bufferSize, filePath.c_str());
    for (std::size_t i = bufferSize; i < buffer.size(); ++i)
        Check(buffer[i] == '\xAA', "written past the size");
    if (bufferSize < 2) {
        Check(returned == 0, "a size below two returns 0");
        return 0;
    }

    std::size_t end = 0;
    const std::vector<std::string> lines = Lines(buffer, bufferSize, end);
    Check(end + 1 <= bufferSize, "no empty line inside the size");
    const bool cut = returned == bufferSize - 2 && end == bufferSize - 1;
    Check(returned == end || cut || (returned == bufferSize - 2 && end == bufferSize - 2),
          "the return value matches what was written");

    const bool utf16 = file.size() >= 2 && (file.compare(0, 2, "\xFF\xFE") == 0 || file.compare(0, 2, "\xFE\xFF") == 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const bool last = i + 1 == lines.size();
        Check(line.find_first_of("\r\n") == std::string::npos, "a line holds a line break");
        Check(!IsProfileSpace(line.front()), "a line starts with white space");
        Check(line.front() != ';', "a comment was delivered");
        // Trimmed at its end, unless cut there: by the size, or by a NUL in
        // the file, which ends a name or value after the trimming.
        if (!(last && cut) && file.find('\0') == std::string::npos)
            Check(!IsProfileSpace(line.back()), "a line ends with white space");
        if (utf16)
            continue;
        // Each part of the line stands in the file as it is.
        const std::string::size_type equals = line.find('=');
        Check(file.find(line.substr(0, equals)) != std::string::npos, "a key the file doesn't hold");
        if (equals != std::string::npos)
            Check(file.find(line.substr(equals + 1)) != std::string::npos, "a value the file doesn't hold");
    }

    // Fed in pieces, the reader gives what its rules give over whole lines,
    // as far as a caller can see it: up to one character past the size.
    SectionCollector collector(section, bufferSize);
    std::uint32_t seed = static_cast<std::uint32_t>(size * 2654435761u);
    for (std::size_t at = 0; at < file.size();) {
        seed = seed * 1103515245u + 12345u;
        const std::size_t piece = 1 + (seed >> 16) % 97;
        if (!collector.Feed(file.data() + at, std::min(piece, file.size() - at)))
            break;
        at += piece;
    }
    collector.Finish();
    const std::string reference = ReferenceSectionLines(ReferenceDecode(file), section, bufferSize);
    Check(collector.GetLines() == reference.substr(0, std::size_t{bufferSize} + 1),
          "the streaming reader differs from the rules over whole lines");

    // A cut result is the beginning of the whole one.
    std::vector<char> whole(65536, '\0');
    const DWORD wholeReturned = GetPrivateProfileSectionA(section.c_str(), whole.data(), 65534, filePath.c_str());
    const std::size_t kept = returned;
    Check(wholeReturned >= returned, "a larger buffer returns less");
    Check(std::memcmp(whole.data(), buffer.data(), kept) == 0, "the cut result differs from the whole one");
    return 0;
}
