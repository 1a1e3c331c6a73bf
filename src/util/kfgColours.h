#pragma once

#include "platform/kColor.h"

// Colour tests and colour arithmetic of the drawing code. Colours are TColor (red in the low
// byte); system colours are resolved to their current value first.

// The perceived grey level 0..255: sRGB relative luminance re-encoded with the sRGB curve.
int kfgGreyLevel(int pRed, int pGreen, int pBlue);
// Dark when the grey level is below 110.
bool kfgIsDarkRGB(int pRed, int pGreen, int pBlue);
bool kfgIsDarkColor(TColor pColor);
// White for a dark colour, else black.
TColor kfgContrastTextColor(TColor pColor);
// Each channel plus delta, clamped to 0..255.
TColor kfgColorAdd(TColor pColor, int pDelta);
// Each channel plus delta, clamped to 5..250 (shades for the colour skin).
TColor kfgColorAddLimited(TColor pColor, int pDelta);
// Red and blue bytes exchanged: 0x00BBGGRR and 0x00RRGGBB turn into each other.
TColor kfgColorSwapRB(TColor pColor);
