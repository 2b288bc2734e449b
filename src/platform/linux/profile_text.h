// The rules by which the Windows profile reader turns an INI file into the
// lines of a section; GetPrivateProfileSectionA adds the file and the buffer.
#pragma once

#include <cstddef>
#include <string>

// The profile reader's white space, trimmed around lines, names and values:
// the C locale's, and the DOS end-of-file character 0x1A.
bool IsProfileSpace(char c);

// The file's bytes as the A functions see them: a UTF-8 byte-order mark is
// dropped, a UTF-16 file with a byte-order mark becomes UTF-8, anything else
// stands as it is (the code page here is UTF-8).
std::string DecodeProfileText(const std::string& bytes);

// The lines of the first section named `sectionName`, each followed by a NUL,
// in file order. Collecting stops once the result holds more than `enough`
// characters, since no caller can take more.
std::string CollectSectionLines(const std::string& text, const std::string& sectionName, std::size_t enough);
