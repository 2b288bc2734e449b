// Tab stops, clipping and widths of list lines on a terminal.
#include "terminal/terminal_text.h"

#include <algorithm>

namespace {

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::string ExpandTabs(const std::string& line)
{
    std::string out;
    int column = 0;
    for (const char c : line) {
        if (c != '\t') {
            out += c;
            if (!IsContinuationByte(c))
                ++column;
            continue;
        }
        const int stop = column < kFirstTabStop ? kFirstTabStop : column < kSecondTabStop ? kSecondTabStop : column + 1;
        out.append(static_cast<std::size_t>(stop - column), ' ');
        column = stop;
    }
    return out;
}

std::string ClipToWidth(const std::string& text, int width)
{
    if (width <= 0)
        return std::string();
    int shown = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsContinuationByte(text[i]))
            continue;
        if (shown == width)
            return text.substr(0, i);
        ++shown;
    }
    return text;
}

int CharacterCount(const std::string& text)
{
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuationByte(c); }));
}
