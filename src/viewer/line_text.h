// A list line as a screen can show it: the lines are system code page text,
// which off Windows is UTF-8, but nothing makes a configuration file or a
// path valid UTF-8 or free of control characters. Every front end that
// draws text shows what it can't as a placeholder, the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// One character of UTF-8 text: its code point and how many bytes it took;
// a byte that starts no valid sequence is an invalid character of one byte.
struct DecodedCharacter {
    std::uint32_t CodePoint;
    std::size_t Length;
    bool Valid;
};

DecodedCharacter DecodeUtf8At(const std::string& text, std::size_t at);

// The line with every byte that isn't part of valid UTF-8, every
// bidirectional formatting character and every character `canShow` refuses,
// replaced by one `placeholder` each. TABs stay, for the list's tab stops.
std::string ReplaceUnshowable(const std::string& line, const char* placeholder,
                              bool (*canShow)(std::uint32_t codePoint));

// Unicode's control characters (C0, DEL and C1), which no font draws: what a
// shown line replaces. A path is refused on Windows' narrower rule for file
// names, below 0x20 only (the Linux layer's xdg_folders.cpp), since DEL and
// C1 are valid in a name, and a line only shows them as placeholders.
bool IsControlCharacterNotDrawn(std::uint32_t codePoint);

// The characters that only steer the direction of the text around them, and
// draw nothing: the marks U+200E, U+200F and U+061C, the embeddings and
// overrides U+202A to U+202E and the isolates U+2066 to U+2069. Shown as
// they are, a key's marks could move or reverse the path beside it; no front
// end shows them.
bool IsBidiFormattingCharacter(std::uint32_t codePoint);

// What Ctrl+C copies of a list line, on every platform: the text after its
// last TAB, which is the folder's path or the system's error text; all of
// the line where it has no TAB.
std::string TextAfterLastTab(const std::string& line);
