// The profile reader's rules over a whole file in memory, for fuzzing the
// streaming reader against: the same lines must come out of both.
#pragma once

#include <cstddef>
#include <string>

// The file's bytes decoded as the A functions see them.
std::string ReferenceDecode(const std::string& bytes);

// The lines of the first section named `sectionName`, each followed by a NUL;
// collecting stops once more than `enough` characters are held.
std::string ReferenceSectionLines(const std::string& text, const std::string& sectionName, std::size_t enough);
