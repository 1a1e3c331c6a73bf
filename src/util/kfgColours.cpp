/*
 * Judges how light a TColor looks and derives shades from it. The dark test and the text colour
 * both rest on kfgGreyLevel, while the functions that change a colour split it into channels and
 * rejoin them with FPack.
 */
#include "util/kfgColours.h"

#include <algorithm>
#include <cmath>

namespace {

double FLinear(int pChannel)
{
    const double value = pChannel / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

TColor FPack(int pRed, int pGreen, int pBlue)
{
    return pRed | (pGreen << 8) | (pBlue << 16);
}

// The sum is taken in 64 bits, so an extreme delta cannot overflow before the clamp. With limits 5
// and 250 even a delta of 0 changes a colour: channel 0 becomes 5.
TColor FShift(TColor pColor, int pDelta, int pLow, int pHigh)
{
    const TColor rgb = kColorToRGB(pColor);
    auto shift = [&](int channel) { return int(std::clamp<qint64>(qint64(channel) + pDelta, pLow, pHigh)); };
    return FPack(shift(rgb & 0xFF), shift((rgb >> 8) & 0xFF), shift((rgb >> 16) & 0xFF));
}

}  // namespace

int kfgGreyLevel(int pRed, int pGreen, int pBlue)
{
    const double luminance = 0.212655 * FLinear(pRed) + 0.715158 * FLinear(pGreen) + 0.072187 * FLinear(pBlue);
    const double encoded = luminance <= 0.0031308 ? luminance * 12.92 : 1.055 * std::pow(luminance, 1 / 2.4) - 0.055;
    return int(encoded * 255 + 0.5);
}

bool kfgIsDarkRGB(int pRed, int pGreen, int pBlue)
{
    // Pure blue reaches only 76 and counts as dark; pure red reaches 127 and does not.
    return kfgGreyLevel(pRed, pGreen, pBlue) < 110;
}

bool kfgIsDarkColor(TColor pColor)
{
    const TColor rgb = kColorToRGB(pColor);
    return kfgIsDarkRGB(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

TColor kfgContrastTextColor(TColor pColor)
{
    return kfgIsDarkColor(pColor) ? 0xFFFFFF : 0;
}

TColor kfgColorAdd(TColor pColor, int pDelta)
{
    return FShift(pColor, pDelta, 0, 255);
}

TColor kfgColorAddLimited(TColor pColor, int pDelta)
{
    return FShift(pColor, pDelta, 5, 250);
}

TColor kfgColorSwapRB(TColor pColor)
{
    const TColor rgb = kColorToRGB(pColor);
    // FPack fills only the low three bytes, so the top byte is put back separately.
    return FPack((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF) | (rgb & ~0xFFFFFF);
}
