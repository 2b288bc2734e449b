// Dialog units into pixels, as Windows computes them.
#include "desktop/dialog_units.h"

const char kBaseUnitLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

namespace {

// MulDiv: the product divided, rounded half away from zero.
int MulDiv(int number, int numerator, int denominator)
{
    const long long product = static_cast<long long>(number) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

} // namespace

int HorizontalBaseUnit(int lettersWidth)
{
    return (lettersWidth / 26 + 1) / 2;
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
