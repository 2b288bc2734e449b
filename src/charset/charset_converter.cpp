// Converting text between character sets with iconv.
#include "charset/charset_converter.h"

#include <iconv.h>

#include <cerrno>
#include <utility>

namespace {
const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);
}

CharsetConverter::CharsetConverter(const char* to, const char* from)
    : Descriptor(iconv_open(to, from))
{
}

CharsetConverter::~CharsetConverter()
{
    if (Descriptor != kNoDescriptor)
        iconv_close(static_cast<iconv_t>(Descriptor));
}

bool CharsetConverter::Convert(const char* text, std::size_t size, std::string& out) const
{
    if (Descriptor == kNoDescriptor)
        return false;
    const iconv_t descriptor = static_cast<iconv_t>(Descriptor);
    // Each conversion starts in the initial shift state, whatever the last
    // one left.
    iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
    std::string converted;
    char* from = const_cast<char*>(text);
    std::size_t left = size;
    char piece[256];
    // A null input at the end writes what a stateful set needs to return
    // to its initial state.
    for (bool ending = false;; ending = left == 0) {
        char* to = piece;
        std::size_t room = sizeof piece;
        const std::size_t result
            = ending ? iconv(descriptor, nullptr, nullptr, &to, &room) : iconv(descriptor, &from, &left, &to, &room);
        converted.append(piece, static_cast<std::size_t>(to - piece));
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG)
            return false;
        if (ending && result != static_cast<std::size_t>(-1))
            break;
    }
    out = std::move(converted);
    return true;
}
