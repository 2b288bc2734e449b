// The profile reader's rules over a whole file in memory, each line given
// whole: what the streaming reader, which holds each line only as far as it
// can matter, is fuzzed against.
#pragma once

#include <cstddef>
#include <string>

// The file's bytes decoded as the A functions see them.
std::string ReferenceDecode(const std::string& bytes);

// The lines of the first section named `sectionName`, each followed by a NUL;
// collecting stops once more than `enough` characters are held.
std::string ReferenceSectionLines(const std::string& text, const std::string& sectionName, std::size_t enough);
