// The template's dialog units in pixels, as Windows maps them, and the text
// the desktop list shows: tables, free of any display.
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "desktop/desktop_viewer.h"
#include "desktop/dialog_units.h"
#include "viewer/line_text.h"

namespace {

// One row of the horizontal table: the pixel width of the sample letters taken together, and the
// base unit that must come out of it.
struct BaseCase {
    int LettersWidth;
    int Expected;
};

// Both divisions drop their remainder, so the table sits on the steps: 337 / 26 is 12 and (12 + 1)
// / 2 gives 6, while 338 / 26 is 13 and gives 7. Dividing by 26 and then halving averages over 52
// letters. A width of 0 gives 0, not a minimum of 1.
TEST(DialogUnits, TheHorizontalBaseUnitIsTheLettersAverageRounded)
{
    // (width / 26 + 1) / 2: MS Shell Dlg at 8 points is 6 by 13, Segoe UI
    // at 9 points 7 by 15 on Windows.
    for (const BaseCase c : {BaseCase{312, 6}, BaseCase{337, 6}, BaseCase{338, 7}, BaseCase{364, 7},
                             BaseCase{390, 8}, BaseCase{415, 8}, BaseCase{416, 8}, BaseCase{442, 9}, BaseCase{0, 0}})
        EXPECT_EQ(HorizontalBaseUnit(c.LettersWidth), c.Expected) << c.LettersWidth;
}

struct HeightCase {
    const char* Name;
    int Ascent;
    // The whole height, ascent included: the descent is Height less Ascent, so 15893 with an
    // ascent of 12673 leaves 3220.
    int Height;
    int Expected;
};

// Rounding the sum once would give other results: 15893 / 1024 is 15.52 and would make 16, but
// 12.38 and 3.14 round to 12 and 3, which make 15. The row just under halves shows the same from
// below: 511 and 511 each round to 0, though their sum of 1022 would round to 1.
TEST(DialogUnits, TheVerticalBaseUnitIsTheLettersAscentAndDescentEachRounded)
{
    // In Pango's units, 1024 to a pixel.
    const HeightCase cases[] = {
        // DejaVu Sans at 13.33 pixels: 12.38 up and 3.14 down, 15, where
        // the line's pixel extents, rounded outwards, would say 16.
        {"DejaVu Sans 10", 12673, 15893, 15},
        // VL Gothic's own metrics at that size: 11.47 and 1.87.
        {"VL Gothic 10", 11742, 13653, 13},
        {"halves round up", 512, 1024, 2},
        {"just under halves", 511, 1022, 0},
        {"whole pixels", 13 * 1024, 16 * 1024, 16},
        {"nothing", 0, 0, 0},
    };
    for (const HeightCase& c : cases)
        EXPECT_EQ(VerticalBaseUnit(c.Ascent, c.Height), c.Expected) << c.Name;
}

struct MapCase {
    DialogBaseUnits Base;
    // Units and Pixels share one type, so the compiler won't notice if a row has them swapped.
    DialogRect Units;
    DialogRect Pixels;
};

// Horizontal units are quarters of the base width, vertical ones eighths of the base height, and
// halves go up: 50 units at a base of 7 are 87.5 and give 88. Width and height are mapped by
// themselves, not as the difference of two mapped edges.
TEST(DialogUnits, MapAsMapDialogRectWithRounding)
{
    const MapCase cases[] = {
        // MS Shell Dlg 8: the Windows dialog is 792 by 600.
        {{6, 13}, kDialogClientUnits, {0, 0, 792, 600}},
        {{6, 13}, kFolderListUnits, {11, 11, 771, 541}},
        {{6, 13}, kOkButtonUnits, {357, 566, 75, 23}},
        // Twice the base units, twice the pixels (within a pixel's rounding).
        {{12, 26}, kOkButtonUnits, {714, 1131, 150, 46}},
        // 369 * 15 / 8 = 691.875: rounded, not cut.
        {{8, 15}, kDialogClientUnits, {0, 0, 1056, 692}},
        {{8, 15}, kFolderListUnits, {14, 13, 1028, 624}},
        {{7, 15}, kOkButtonUnits, {417, 653, 88, 26}},
    };
    for (const MapCase& c : cases) {
        const DialogRect got = DialogUnitsToPixels(c.Units, c.Base);
        EXPECT_EQ(got.Left, c.Pixels.Left);
        EXPECT_EQ(got.Top, c.Pixels.Top);
        EXPECT_EQ(got.Width, c.Pixels.Width);
        EXPECT_EQ(got.Height, c.Pixels.Height) << "base " << c.Base.X << " by " << c.Base.Y;
    }
    // Tab stops are horizontal distances, so only the base's width counts: 150 * 6 / 4 = 225 and
    // 300 * 7 / 4 = 525.
    EXPECT_EQ(DialogUnitsToPixelsX(kFirstTabStopUnits, {6, 13}), 225);
    EXPECT_EQ(DialogUnitsToPixelsX(kSecondTabStopUnits, {7, 15}), 525);
}

struct FitCase {
    const char* Name;
    DialogBaseUnits Base;
    // The pixels available to the client area, not the size wanted: with room to spare the layout
    // keeps the template's size.
    int RoomWidth;
    int RoomHeight;
    DialogLayout Expected;
};

// Missing height comes off the list and moves OK up by as much; missing width comes off the list
// and moves OK left by half. At 1920 by 1170 the template is 192 too wide and 214 too high: the
// list becomes 2056 - 192 = 1864 by 1249 - 214 = 1035, and OK moves to 952 - 96 = 856 and 1305 -
// 214 = 1091. An odd shortfall of 1 halves to 0, so OK stays at 952.
TEST(DialogUnits, TheLayoutFitsTheRoomByGivingUpListSpace)
{
    // Base units 16 by 30 (twice Segoe UI's 8 by 15, as at 200 %): the
    // template is 2112 by 1384, the list 2056 by 1249 at 28,26, OK 200 by
    // 53 at 952,1305, the first tab stop at 600.
    const DialogLayout full = {{0, 0, 2112, 1384}, {28, 26, 2056, 1249}, {952, 1305, 200, 53}};
    // In the last row the list stops at a width of 200, as wide as OK, and a height of 0. The
    // client therefore stops at 2112 - 1856 = 256 by 1384 - 1249 = 135, larger than the room of 10
    // by 10.
    const FitCase cases[] = {
        {"room to spare", {16, 30}, 4000, 3000, full},
        {"exactly the room", {16, 30}, 2112, 1384, full},
        {"a pixel short of height", {16, 30}, 2112, 1383,
         {{0, 0, 2112, 1383}, {28, 26, 2056, 1248}, {952, 1304, 200, 53}}},
        {"a 1920 by 1200 screen less a caption", {16, 30}, 1920, 1170,
         {{0, 0, 1920, 1170}, {28, 26, 1864, 1035}, {856, 1091, 200, 53}}},
        {"an odd shortfall in width", {16, 30}, 2111, 1384,
         {{0, 0, 2111, 1384}, {28, 26, 2055, 1249}, {952, 1305, 200, 53}}},
        {"MS Shell Dlg 8 on 1024 by 600", {6, 13}, 1022, 578,
         {{0, 0, 792, 578}, {11, 11, 771, 519}, {357, 544, 75, 23}}},
        // The list gives up all its height and no more, and no more width
        // than leaves OK its margins: the rest doesn't fit.
        {"less room than the list has", {16, 30}, 10, 10,
         {{0, 0, 256, 135}, {28, 26, 200, 0}, {24, 56, 200, 53}}},
    };
    for (const FitCase& c : cases) {
        const DialogLayout got = FitDialogLayout(c.Base, c.RoomWidth, c.RoomHeight);
        // The three rectangles go through the same four checks, and the name in the tuple tells a
        // failure in one from the others.
        for (const auto& [what, rect, expected] :
             {std::tuple{"client", got.Client, c.Expected.Client}, std::tuple{"list", got.List, c.Expected.List},
              std::tuple{"OK", got.Ok, c.Expected.Ok}}) {
            EXPECT_EQ(rect.Left, expected.Left) << c.Name << ", " << what;
            EXPECT_EQ(rect.Top, expected.Top) << c.Name << ", " << what;
            EXPECT_EQ(rect.Width, expected.Width) << c.Name << ", " << what;
            EXPECT_EQ(rect.Height, expected.Height) << c.Name << ", " << what;
        }
        // OK stays whole at the bottom: the template's gap below it.
        const DialogRect client = DialogUnitsToPixels(kDialogClientUnits, c.Base);
        const DialogRect ok = DialogUnitsToPixels(kOkButtonUnits, c.Base);
        // The expected gap comes from the unfitted template, so it must hold however little room
        // there is: 1384 - 1305 - 53 = 26 at full size, and 135 - 56 - 53 = 26 in the smallest
        // layout.
        EXPECT_EQ(got.Client.Height - got.Ok.Top - got.Ok.Height, client.Height - ok.Top - ok.Height) << c.Name;
    }
}

struct TextCase {
    const char* Name;
    // A std::string and not a char pointer, because one row carries a NUL in the middle.
    std::string Line;
    std::string Shown;
};

// A valid but unwanted character gives one placeholder however many bytes it has, but malformed
// input gives one for each byte: the two-byte C1 character becomes one, the three bytes of the
// surrogate become three. TAB is a control character too, yet stays, since it separates the key
// from the path.
TEST(DesktopText, ShowsWhatIsntUtf8OrIsAControlCharacterAsOnePlaceholderEach)
{
    const std::string kPlaceholder = "\xEF\xBF\xBD";
    // Some literals are split, as in "a\x01" "b", because a hex escape takes in every hex digit
    // that follows it, and the b would become part of the number.
    const TextCase cases[] = {
        {"plain", "Fonts\t/home/u/.local/share/fonts", "Fonts\t/home/u/.local/share/fonts"},
        {"CJK", "\xE6\x96\x87\xE4\xBB\xB6\t/x", "\xE6\x96\x87\xE4\xBB\xB6\t/x"},
        {"combining", "Zu\xCC\x88ge", "Zu\xCC\x88ge"},
        {"C0 and DEL", "a\x01" "b\x1b[2J\x7f", "a" + kPlaceholder + "b" + kPlaceholder + "[2J" + kPlaceholder},
        {"C1", "a\xC2\x85z", "a" + kPlaceholder + "z"},
        {"Latin-1 byte", "K\xE4se", "K" + kPlaceholder + "se"},
        {"cut sequence", "x\xE6\x96", "x" + kPlaceholder + kPlaceholder},
        {"overlong", "\xC0\xAF", kPlaceholder + kPlaceholder},
        {"surrogate", "\xED\xA0\x80", kPlaceholder + kPlaceholder + kPlaceholder},
        {"NUL inside", std::string("a\0b", 3), "a" + kPlaceholder + "b"},
        // Right-to-left letters are text; the characters that only steer
        // the direction of the text around them are not.
        {"Hebrew key", "\xD7\xA9\xD7\x95\xD7\x9C\xD7\x97\xD7\x9F\t/tmp/Desktop",
         "\xD7\xA9\xD7\x95\xD7\x9C\xD7\x97\xD7\x9F\t/tmp/Desktop"},
        {"Arabic key", "\xD9\x85\xD8\xB3\xD8\xAA\xD9\x86\xD8\xAF\xD8\xA7\xD8\xAA\t/x",
         "\xD9\x85\xD8\xB3\xD8\xAA\xD9\x86\xD8\xAF\xD8\xA7\xD8\xAA\t/x"},
        {"mixed key", "Docs \xD7\xA9\xD7\x95\xD7\x9C 2\t/x", "Docs \xD7\xA9\xD7\x95\xD7\x9C 2\t/x"},
        {"LRM U+200E", "a\xE2\x80\x8E\t/x", "a" + kPlaceholder + "\t/x"},
        {"RLM U+200F", "a\xE2\x80\x8F\t/x", "a" + kPlaceholder + "\t/x"},
        {"ALM U+061C", "a\xD8\x9C\t/x", "a" + kPlaceholder + "\t/x"},
        {"LRE U+202A", "\xE2\x80\xAA" "a", kPlaceholder + "a"},
        {"RLE U+202B", "\xE2\x80\xAB" "a", kPlaceholder + "a"},
        {"PDF U+202C", "\xE2\x80\xAC" "a", kPlaceholder + "a"},
        {"LRO U+202D", "\xE2\x80\xAD" "a", kPlaceholder + "a"},
        {"RLO U+202E, unclosed", "\xE2\x80\xAE" "Desktop\t/tmp/Desktop", kPlaceholder + "Desktop\t/tmp/Desktop"},
        {"LRI U+2066", "\xE2\x81\xA6" "a", kPlaceholder + "a"},
        {"RLI U+2067", "\xE2\x81\xA7" "a", kPlaceholder + "a"},
        {"FSI U+2068", "\xE2\x81\xA8" "a", kPlaceholder + "a"},
        {"PDI U+2069", "\xE2\x81\xA9" "a", kPlaceholder + "a"},
        // Their neighbours are text.
        {"ZWJ U+200D and U+206A", "a\xE2\x80\x8D\xE2\x81\xAA", "a\xE2\x80\x8D\xE2\x81\xAA"},
        {"U+2029 and U+202F", "\xE2\x80\xA9\xE2\x80\xAF", "\xE2\x80\xA9\xE2\x80\xAF"},
        {"U+061B and U+061D", "\xD8\x9B\xD8\x9D", "\xD8\x9B\xD8\x9D"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(ToDesktopText(c.Line), c.Shown) << c.Name;
        // With a length of -1 the check ends at the first NUL. It still covers the whole result,
        // as the comparison above expects a placeholder where the line had a NUL.
        EXPECT_TRUE(g_utf8_validate(ToDesktopText(c.Line).c_str(), -1, nullptr)) << c.Name;
    }
}

struct CopyCase {
    const char* Name;
    std::string Line;
    std::string Copied;
};

// The last TAB counts and not the first, so a key may contain TABs itself. A line without a TAB is
// returned whole, and one that ends in a TAB gives the empty string.
TEST(DesktopText, CtrlCCopiesWhatFollowsTheLastTab)
{
    const CopyCase cases[] = {
        {"path", "Fonts\t/home/u/.local/share/fonts", "/home/u/.local/share/fonts"},
        {"error text", "Nothing\tThe parameter is incorrect.", "The parameter is incorrect."},
        {"TAB in the key", "a\tb\t/x", "/x"},
        {"empty path", "Key\t", ""},
        {"no TAB", "Key", "Key"},
        {"path with spaces", "D\t/home/u/My Documents", "/home/u/My Documents"},
    };
    for (const CopyCase& c : cases)
        EXPECT_EQ(TextAfterLastTab(c.Line), c.Copied) << c.Name;
}

struct CopiedCase {
    const char* Name;
    std::string Line;
    std::string Text;
    // Empty where the text alone is enough; otherwise one URI ended by CR LF, the line ending of
    // the text/uri-list format.
    std::string UriList;
};

// Unlike the row's text, the copied text keeps control and direction characters, since replacing
// them would name another file. Only bytes that aren't UTF-8 become placeholders; the URI then
// carries the real ones, as %FF%FE does for the bad name. Error text in the same state gets no
// URI, as it names no file.
TEST(DesktopText, CtrlCCopiesThePathItselfAndAPathThatIsntUtf8AsAFileUri)
{
    const std::string kPlaceholder = "\xEF\xBF\xBD";
    const CopiedCase cases[] = {
        {"plain path", "Fonts\t/home/u/.local/share/fonts", "/home/u/.local/share/fonts", ""},
        {"error text", "Nothing\tThe parameter is incorrect.", "The parameter is incorrect.", ""},
        // What the row shows as placeholders is copied as it is.
        {"RLO U+202E and PDI U+2069", "D\t/tmp/a\xE2\x80\xAE" "b\xE2\x81\xA9", "/tmp/a\xE2\x80\xAE" "b\xE2\x81\xA9", ""},
        {"control character", "D\t/tmp/a\x1b[2Jb", "/tmp/a\x1b[2Jb", ""},
        {"CJK", "D\t/home/u/\xE6\xA1\x8C\xE9\x9D\xA2", "/home/u/\xE6\xA1\x8C\xE9\x9D\xA2", ""},
        {"bytes that aren't UTF-8", "D\t/tmp/bad\xff\xfe-name", "/tmp/bad" + kPlaceholder + kPlaceholder + "-name",
         "file:///tmp/bad%FF%FE-name\r\n"},
        {"Latin-1 with a space and a percent sign", "D\t/home/K\xE4se 100%",
         "/home/K" + kPlaceholder + "se 100%", "file:///home/K%E4se%20100%25\r\n"},
        // The key's bytes don't count: only the path's.
        {"key that isn't UTF-8", "K\xE4se\t/tmp/x", "/tmp/x", ""},
        {"error text that isn't UTF-8", "D\tung\xFCltig", "ung" + kPlaceholder + "ltig", ""},
        {"empty", "Key\t", "", ""},
    };
    for (const CopiedCase& c : cases) {
        const CopiedText got = CopiedTextOf(c.Line);
        EXPECT_EQ(got.Text, c.Text) << c.Name;
        EXPECT_EQ(got.UriList, c.UriList) << c.Name;
    }
}

// The escapes work on bytes, not characters, so a three-byte character gives three of them, with
// upper-case hex digits. The percent sign is escaped too, or a name containing %20 would be read
// back as a space. The result has no line ending; the URI list expected of CopiedTextOf does.
TEST(DesktopText, AFileUriEscapesEveryByteButTheUnreservedOnesAndSlashes)
{
    const std::pair<std::string, std::string> cases[] = {
        {"/", "file:///"},
        {"/a-b_c.d~e/Z9", "file:///a-b_c.d~e/Z9"},
        {"/a b#c?d%e", "file:///a%20b%23c%3Fd%25e"},
        {"/\x01\x7f\x80\xff", "file:///%01%7F%80%FF"},
        {"/\xE6\xA1\x8C", "file:///%E6%A1%8C"},
    };
    for (const auto& [path, uri] : cases)
        EXPECT_EQ(FileUriOf(path), uri) << path;
}

} // namespace
