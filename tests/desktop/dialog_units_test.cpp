// The template's dialog units in pixels, as Windows maps them, and the text
// the desktop list shows: tables, free of any display.
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <string>

#include "desktop/desktop_viewer.h"
#include "desktop/dialog_units.h"

namespace {

struct BaseCase {
    int LettersWidth;
    int Expected;
};

TEST(DialogUnits, TheHorizontalBaseUnitIsTheLettersAverageRounded)
{
    // (width / 26 + 1) / 2: MS Shell Dlg at 8 points is 6 by 13, Segoe UI
    // at 9 points 7 by 15 on Windows.
    for (const BaseCase c : {BaseCase{312, 6}, BaseCase{337, 6}, BaseCase{338, 7}, BaseCase{364, 7},
                             BaseCase{390, 8}, BaseCase{415, 8}, BaseCase{416, 8}, BaseCase{442, 9}, BaseCase{0, 0}})
        EXPECT_EQ(HorizontalBaseUnit(c.LettersWidth), c.Expected) << c.LettersWidth;
}

struct MapCase {
    DialogBaseUnits Base;
    DialogRect Units;
    DialogRect Pixels;
};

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
    EXPECT_EQ(DialogUnitsToPixelsX(kFirstTabStopUnits, {6, 13}), 225);
    EXPECT_EQ(DialogUnitsToPixelsX(kSecondTabStopUnits, {7, 15}), 525);
}

struct TextCase {
    const char* Name;
    std::string Line;
    std::string Shown;
};

TEST(DesktopText, ShowsWhatIsntUtf8OrIsAControlCharacterAsOnePlaceholderEach)
{
    const std::string kPlaceholder = "\xEF\xBF\xBD";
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
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(ToDesktopText(c.Line), c.Shown) << c.Name;
        EXPECT_TRUE(g_utf8_validate(ToDesktopText(c.Line).c_str(), -1, nullptr)) << c.Name;
    }
}

} // namespace
