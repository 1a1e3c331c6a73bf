#include "platform/kFont.h"

#include <cstdlib>

int kMulDiv(int pA, int pB, int pC)
{
    if (pC == 0)
        return -1;
    const qint64 product = qint64(pA) * pB;
    const qint64 half = std::llabs(pC) / 2;
    const bool negative = (product < 0) != (pC < 0);
    const qint64 magnitude = (std::llabs(product) + half) / std::llabs(pC);
    return int(negative ? -magnitude : magnitude);
}

kFont::kFont(int pPixelsPerInch) : FPixelsPerInch(pPixelsPerInch > 0 ? pPixelsPerInch : 96)
{
    cSetSize(8);
}

int kFont::cSize() const
{
    return -kMulDiv(FHeight, 72, FPixelsPerInch);
}

void kFont::cSetSize(int pPoints)
{
    FHeight = -kMulDiv(pPoints, FPixelsPerInch, 72);
}

void kFont::cSetPixelsPerInch(int pPixelsPerInch)
{
    if (pPixelsPerInch <= 0 || pPixelsPerInch == FPixelsPerInch)
        return;
    const int points = cSize();
    FPixelsPerInch = pPixelsPerInch;
    cSetSize(points);
}

QFont kFont::cQFont() const
{
    QFont font(FName);
    // Qt's pixel size is the em height, the nearest to the character height a negative
    // height stands for; a positive height (cell height) is taken the same way.
    font.setPixelSize(qMax(1, std::abs(FHeight)));
    font.setBold(FStyle & fsBold);
    font.setItalic(FStyle & fsItalic);
    font.setUnderline(FStyle & fsUnderline);
    font.setStrikeOut(FStyle & fsStrikeOut);
    return font;
}
