// An entry's value read as a folder number.
#include "viewer/folder_number.h"

#include <climits>

namespace {

// The C locale's white space, which atoi skips.
bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

int ReadFolderNumber(const std::string& value)
{
    std::string::size_type at = 0;
    while (at < value.size() && IsBlank(value[at]))
        ++at;
    const bool negative = at < value.size() && value[at] == '-';
    if (at < value.size() && (value[at] == '-' || value[at] == '+'))
        ++at;
    // Accumulated as a magnitude that stops growing just past int's range.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    long long magnitude = 0;
    for (; at < value.size() && value[at] >= '0' && value[at] <= '9'; ++at) {
        magnitude = magnitude * 10 + (value[at] - '0');
        if (magnitude > limit)
            magnitude = limit;
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}
