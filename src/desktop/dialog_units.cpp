// Dialog units into pixels, as Windows computes them.
#include "desktop/dialog_units.h"

#include <algorithm>

const char kBaseUnitLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

namespace {

// MulDiv: the product divided, rounded half away from zero.
int MulDiv(int number, int numerator, int denominator)
{
    const long long product = static_cast<long long>(number) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

// How much of `size` to give up for it to fit in `room`: none where it fits,
// never more than `most`.
int Shortfall(int size, int room, int most)
{
    const int over = size - room;
    return over <= 0 ? 0 : over < most ? over : most;
}

} // namespace

int HorizontalBaseUnit(int lettersWidth)
{
    return (lettersWidth / 26 + 1) / 2;
}

int VerticalBaseUnit(int lettersAscent, int lettersHeight)
{
    const auto pixels = [](int units) { return (units + kLayoutUnitsPerPixel / 2) / kLayoutUnitsPerPixel; };
    return pixels(lettersAscent) + pixels(lettersHeight - lettersAscent);
}

int DialogUnitsToPixelsX(int units, DialogBaseUnits base)
{
    return MulDiv(units, base.X, 4);
}

int DialogUnitsToPixelsY(int units, DialogBaseUnits base)
{
    return MulDiv(units, base.Y, 8);
}

DialogRect DialogUnitsToPixels(DialogRect units, DialogBaseUnits base)
{
    return {DialogUnitsToPixelsX(units.Left, base), DialogUnitsToPixelsY(units.Top, base),
            DialogUnitsToPixelsX(units.Width, base), DialogUnitsToPixelsY(units.Height, base)};
}

DialogLayout FitDialogLayout(DialogBaseUnits base, int roomWidth, int roomHeight)
{
    DialogLayout layout = {DialogUnitsToPixels(kDialogClientUnits, base), DialogUnitsToPixels(kFolderListUnits, base),
                           DialogUnitsToPixels(kOkButtonUnits, base)};
    // The window is never narrower than OK with the list's margins beside it.
    const int narrowest = layout.Ok.Width + 2 * layout.List.Left;
    const int narrower = Shortfall(layout.Client.Width, roomWidth,
                                   std::min(layout.List.Width, std::max(layout.Client.Width - narrowest, 0)));
    const int shorter = Shortfall(layout.Client.Height, roomHeight, layout.List.Height);
    layout.Client.Width -= narrower;
    layout.Client.Height -= shorter;
    layout.List.Width -= narrower;
    layout.List.Height -= shorter;
    layout.Ok.Left -= narrower / 2;
    layout.Ok.Top -= shorter;
    return layout;
}
