// Text from one character set into another, through the C library's iconv:
// the one place the Linux programs convert, for the system's message texts
// (the system locale's set into UTF-8) and for a terminal (UTF-8 into the
// user's set). UTF-16 is not read here: iconv refuses or drops a lone
// surrogate, where Windows gives U+FFFD (the profile reader decodes it).
#pragma once

#include <cstddef>
#include <string>

class CharsetConverter {
public:
    // From `from` into `to`, as iconv_open names them ("UTF-8",
    // "ISO-8859-1").
    CharsetConverter(const char* to, const char* from);
    ~CharsetConverter();
    CharsetConverter(const CharsetConverter&) = delete;
    CharsetConverter& operator=(const CharsetConverter&) = delete;

    // `size` bytes of text at `text` in the target set; false, and `out`
    // left as it was, where there is no such conversion or the text isn't
    // whole characters of the source set that the target set holds.
    bool Convert(const char* text, std::size_t size, std::string& out) const;

private:
    void* Descriptor;
};
