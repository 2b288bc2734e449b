// Bytes for test files: repeats, UTF-16, noise.
#include "support/test_text.h"

// Builds test bytes in memory, each result depending on the arguments alone.
std::string Repeated(const std::string& text, int times)
{
    std::string out;
    // A negative count cast to size_t would be huge, so it reserves nothing.
    out.reserve(text.size() * static_cast<std::size_t>(times > 0 ? times : 0));
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

std::string Utf16(const std::string& text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : text) {
        // 'A' becomes 41 00, or 00 41 in big-endian order.
        bytes += bigEndian ? '\0' : c;
        bytes += bigEndian ? c : '\0';
    }
    return bytes;
}

std::string Garbage(std::size_t size, std::uint32_t seed)
{
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 24);
        // Plain char may be signed, and 0xAA would then compare as -86, hence the cast.
        if (static_cast<unsigned char>(c) == 0xAA)
            c = 'a';
    }
    return bytes;
}
