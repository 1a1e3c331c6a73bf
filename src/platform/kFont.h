#pragma once

#include "platform/kColor.h"

#include <QFont>
#include <QString>

// Font style flags, combinable.
enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A canvas font as the drawing code sets it: name, size in points or height in pixels, colour
// and style. Size and height are tied by the pixels per inch of the canvas the font is for:
// a negative height is the character height in pixels, as on the original platform.
class kFont
{
public:
    explicit kFont(int pPixelsPerInch = 96);

    QString cName() const { return FName; }
    void cSetName(const QString& pName) { FName = pName; }
    // Size in points: -height x 72 / pixels per inch, rounded.
    int cSize() const;
    void cSetSize(int pPoints);
    int cHeight() const { return FHeight; }
    void cSetHeight(int pHeight) { FHeight = pHeight; }
    int cPixelsPerInch() const { return FPixelsPerInch; }
    // Keeps the size in points: the height follows the new resolution.
    void cSetPixelsPerInch(int pPixelsPerInch);
    TColor cColor() const { return FColor; }
    void cSetColor(TColor pColor) { FColor = pColor; }
    int cStyle() const { return FStyle; }
    void cSetStyle(int pStyle) { FStyle = pStyle; }

    // The Qt font for drawing on a device of the font's resolution (pixel-sized).
    QFont cQFont() const;

private:
    QString FName = QStringLiteral("Tahoma");
    int FPixelsPerInch = 96;
    int FHeight = -11;  // 8 points at 96 pixels per inch
    TColor FColor = clWindowText;
    int FStyle = 0;
};

// a x b / c rounded half away from zero, as the platform's MulDiv.
int kMulDiv(int pA, int pB, int pC);
