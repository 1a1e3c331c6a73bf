#pragma once

#include <QColor>

// The platform colour value: red in the low byte, green in the second, blue in the third
// (0x00BBGGRR). A value with the high bit set names a screen element ("system colour"),
// whose current colour comes from the application's palette.
using TColor = int;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;
constexpr int kSystemColorFlag = int(0x80000000);

// System colours by the index of the Windows display element they name.
constexpr TColor clWindow = kSystemColorFlag | 5;
constexpr TColor clWindowText = kSystemColorFlag | 8;
constexpr TColor clBtnFace = kSystemColorFlag | 15;
constexpr TColor clHighlight = kSystemColorFlag | 13;
constexpr TColor clHighlightText = kSystemColorFlag | 14;

// A system colour turned into its current RGB value; any other value is returned unchanged.
TColor kColorToRGB(TColor pColor);
// The colour as Qt needs it (system colours resolved; clNone gives a transparent colour).
QColor kColorToQColor(TColor pColor);

// The colour (system colours resolved) with the given opacity, 0 to 255.
QColor kColorToQColorAlpha(TColor pColor, int pAlpha);
// Qt's colour in the platform order; the alpha channel is dropped.
TColor kColorFromQColor(const QColor& pColor);
