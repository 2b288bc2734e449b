// Bytes for test files that are tedious to write out.
#pragma once

#include <cstdint>
#include <string>

// `text` `times` times over.
std::string Repeated(const std::string& text, int times);

// ASCII `text` as UTF-16 with its byte-order mark.
std::string Utf16(const std::string& text, bool bigEndian = false);

// `size` bytes of noise, the same for the same seed; never 0xAA, the fill
// byte of buffers that tests check for untouched ends.
std::string Garbage(std::size_t size, std::uint32_t seed);
