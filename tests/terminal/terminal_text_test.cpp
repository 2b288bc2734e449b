// The list's text on a terminal: what it can show, how wide it is, tab stops
// and clipping, measured in a UTF-8 locale.
#include <gtest/gtest.h>

#include <string>

#include "terminal/terminal_text.h"

namespace {

// Stands for a byte that is not valid UTF-8, and also for a whole character the terminal must not
// get. So the three bytes of an encoded surrogate give three, while the two valid bytes C2 85 give
// one.
const std::string kPlaceholder = "\xEF\xBF\xBD"; // U+FFFD
const std::string kCjk = "\xE4\xB8\xAD";          // U+4E2D, two cells
const std::string kAcute = "\xCC\x81";            // U+0301, combining

// `count` must not be negative: the cast would turn it into a huge size and the string's
// constructor would throw.
std::string Spaces(int count)
{
    return std::string(static_cast<std::size_t>(count), ' ');
}

struct ShowCase {
    // Becomes the end of the test's name, so it has to be unique in its suite and hold only
    // letters, digits and underscores.
    const char* Name;
    std::string Line;
    std::string Shown;
    // Cells of Shown, not of Line. A tab adds none at this stage, so "a\tb" is 2.
    int Width;
};

// GoogleTest picks this up by argument type and prints the case's name in place of the struct's
// raw bytes.
void PrintTo(const ShowCase& c, std::ostream* out) { *out << c.Name; }

class TerminalTextShown : public testing::TestWithParam<ShowCase> {};

TEST_P(TerminalTextShown, KeepsWhatTheTerminalShowsAndAPlaceholderCellForTheRest)
{
    const std::string shown = ToTerminalText(GetParam().Line);
    EXPECT_EQ(shown, GetParam().Shown);
    EXPECT_EQ(DisplayWidth(shown), GetParam().Width);
}

// A hex escape takes in every hex digit after it, so a literal is split where the next letter is
// one: "\x9C" "b" is two characters, "\x9Cb" a single escape out of range.
INSTANTIATE_TEST_SUITE_P(Lines, TerminalTextShown,
    testing::Values(
        ShowCase{"Ascii", "Fonts", "Fonts", 5},
        ShowCase{"TabStays", "a\tb", "a\tb", 2},
        ShowCase{"WideCharacters", kCjk + kCjk, kCjk + kCjk, 4},
        ShowCase{"CombiningCharacter", "e" + kAcute, "e" + kAcute, 1},
        ShowCase{"ControlCharacter", "a\x01z", "a" + kPlaceholder + "z", 3},
        ShowCase{"Delete", "a\x7fz", "a" + kPlaceholder + "z", 3},
        ShowCase{"C1ControlCharacter", "a\xC2\x85z", "a" + kPlaceholder + "z", 3},
        ShowCase{"Windows1252Byte", "K\xE4se", "K" + kPlaceholder + "se", 4},
        ShowCase{"OverlongSlash", "\xC0\xAF", kPlaceholder + kPlaceholder, 2},
        ShowCase{"Surrogate", "\xED\xA0\x80", kPlaceholder + kPlaceholder + kPlaceholder, 3},
        ShowCase{"CutAtTheEnd", "a\xE4\xB8", "a" + kPlaceholder + kPlaceholder, 3},
        // A terminal that lays text out by direction would let these move
        // the path: a placeholder cell each, as in the window.
        ShowCase{"HebrewKey", "\xD7\xA9\xD7\x9C\t/x", "\xD7\xA9\xD7\x9C\t/x", 4},
        ShowCase{"RightToLeftMark", "a\xE2\x80\x8F\t/x", "a" + kPlaceholder + "\t/x", 4},
        ShowCase{"ArabicLetterMark", "a\xD8\x9C" "b", "a" + kPlaceholder + "b", 3},
        ShowCase{"UnclosedOverride", "\xE2\x80\xAE" "ab", kPlaceholder + "ab", 3},
        ShowCase{"Isolates", "\xE2\x81\xA6" "a\xE2\x81\xA9", kPlaceholder + "a" + kPlaceholder, 3}),
    [](const testing::TestParamInfo<ShowCase>& info) { return std::string(info.param.Name); });

struct TabCase {
    const char* Name;
    std::string Line;
    std::string Shown;
};

void PrintTo(const TabCase& c, std::ostream* out) { *out << c.Name; }

class TabExpansion : public testing::TestWithParam<TabCase> {};

// The line goes through ToTerminalText first, so a placeholder counts as a cell before the tab:
// "a\x01" fills 2 cells and 36 spaces follow.
TEST_P(TabExpansion, MovesTextToTheNextStopPastTheTextBeforeIt)
{
    EXPECT_EQ(ExpandTabs(ToTerminalText(GetParam().Line)), GetParam().Shown);
}

// These keys lie around the stops at 38 and 75: 37 cells need one space, 38 are already at the
// stop and need 37 more to reach 75, and 80 are past both and still get one space to part the
// columns.
const std::string k37(37, 'k');
const std::string k38(38, 'k');
const std::string k80(80, 'k');

// Spaces are counted from cells, not bytes: two wide characters are 6 bytes but 4 cells, so 34
// spaces follow. In ThreeColumns "b" ends at cell 39, which leaves 36 to the stop at 75.
INSTANTIATE_TEST_SUITE_P(Lines, TabExpansion,
    testing::Values(
        TabCase{"KeyThenPath", "Fonts\t/f", "Fonts" + Spaces(38 - 5) + "/f"},
        TabCase{"EmptyKey", "\t/f", Spaces(38) + "/f"},
        TabCase{"NoTab", "Fonts", "Fonts"},
        TabCase{"TwoByteCharacter", "B\xC3\xBCro\t/x", "B\xC3\xBCro" + Spaces(38 - 4) + "/x"},
        TabCase{"WideCharacters", kCjk + kCjk + "\t/x", kCjk + kCjk + Spaces(38 - 4) + "/x"},
        TabCase{"CombiningCharacter", "e" + kAcute + "\t/x", "e" + kAcute + Spaces(38 - 1) + "/x"},
        TabCase{"ControlCharacter", "a\x01\t/x", "a" + kPlaceholder + Spaces(38 - 2) + "/x"},
        TabCase{"Windows1252Byte", "K\xE4se\t/x", "K" + kPlaceholder + "se" + Spaces(38 - 4) + "/x"},
        TabCase{"ThreeColumns", "a\tb\tc", "a" + Spaces(37) + "b" + Spaces(75 - 39) + "c"},
        TabCase{"KeyJustShortOfTheStop", k37 + "\t/p", k37 + " /p"},
        TabCase{"KeyReachingTheStopMovesToTheNext", k38 + "\t/p", k38 + Spaces(75 - 38) + "/p"},
        TabCase{"PastTheLastStopOneSpace", k80 + "\t/p", k80 + " /p"}),
    [](const testing::TestParamInfo<TabCase>& info) { return std::string(info.param.Name); });

struct ClipCase {
    const char* Name;
    std::string Text;
    // Zero and negative widths are valid input and give an empty text.
    int Width;
    std::string Clipped;
};

void PrintTo(const ClipCase& c, std::ostream* out) { *out << c.Name; }

class Clipping : public testing::TestWithParam<ClipCase> {};

TEST_P(Clipping, CutsAtTheWidthInCellsNeverInsideACharacter)
{
    const std::string clipped = ClipToWidth(GetParam().Text, GetParam().Width);
    EXPECT_EQ(clipped, GetParam().Clipped);
    // At most, not equal: a wide character that would overhang is dropped whole, so width 3 leaves
    // 2 cells, and short text is not padded. The max is for width -5, since no text measures less
    // than 0.
    EXPECT_LE(DisplayWidth(clipped), std::max(0, GetParam().Width));
}

// A combining mark takes no cell, so clipping must go on past a full width to keep it: "e", the
// accent and "x" at width 1 keep both of the first two.
INSTANTIATE_TEST_SUITE_P(Texts, Clipping,
    testing::Values(
        ClipCase{"Longer", "abcdef", 3, "abc"},
        ClipCase{"Exact", "abc", 3, "abc"},
        ClipCase{"Shorter", "abc", 10, "abc"},
        ClipCase{"NoWidth", "abc", 0, ""},
        ClipCase{"NegativeWidth", "abc", -5, ""},
        ClipCase{"TwoByteCharacters", "\xC3\xBC\xC3\xBC\xC3\xBC", 2, "\xC3\xBC\xC3\xBC"},
        ClipCase{"ThreeByteCharacter", "a\xE2\x82\xAC" "b", 2, "a\xE2\x82\xAC"},
        ClipCase{"WideCharacterThatWouldOverhang", kCjk + kCjk + kCjk, 3, kCjk},
        ClipCase{"WideCharactersThatFit", kCjk + kCjk + kCjk, 4, kCjk + kCjk},
        ClipCase{"CombiningCharacterStaysWithItsBase", "e" + kAcute + "x", 1, "e" + kAcute}),
    [](const testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.Name); });

} // namespace
