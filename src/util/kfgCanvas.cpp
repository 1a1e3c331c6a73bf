/*
 * Sets up pens, brushes and fonts on a canvas and tests points against points and line segments.
 * The plain pen setters write style, mode, width and colour one by one; kfgSetPenStyled passes
 * wide broken lines on to kfgSetGeometricPen, which builds a dash pattern from a scale. Font
 * heights and hit tests use 64-bit integer arithmetic, so no floating-point rounding enters.
 */
#include "util/kfgCanvas.h"

#include <algorithm>
#include <cstdlib>

void kfgSetPen(kCanvas& pCanvas, int pWidth, TPenMode pMode, TPenStyle pStyle, TColor pColor)
{
    kPen& pen = pCanvas.cPen();
    // A width of zero or less means no line: the style becomes psClear whatever pStyle says, while
    // mode and colour are still set.
    if (pWidth <= 0) {
        pen.cSetStyle(psClear);
        pen.cSetMode(pMode);
        pen.cSetWidth(1);
    } else {
        pen.cSetStyle(pStyle);
        pen.cSetMode(pMode);
        pen.cSetWidth(pWidth);
    }
    pen.cSetColor(pColor);
    // Broken styles end at width 1 here, so psDash with width 3 gives 1; kfgSetPenStyled is the
    // way to wider ones.
    if (pStyle == psDash || pStyle == psDot || pStyle == psDashDot || pStyle == psDashDotDot)
        pen.cSetWidth(1);
}

void kfgSetBrush(kCanvas& pCanvas, TBrushStyle pStyle, TColor pColor)
{
    pCanvas.cBrush().cSetStyle(pStyle);
    pCanvas.cBrush().cSetColor(pColor);
}

void kfgSetPenBrush(kCanvas& pCanvas, int pPenWidth, TPenMode pPenMode, TPenStyle pPenStyle, TColor pPenColor,
                    TBrushStyle pBrushStyle, TColor pBrushColor)
{
    kfgSetPen(pCanvas, pPenWidth, pPenMode, pPenStyle, pPenColor);
    kfgSetBrush(pCanvas, pBrushStyle, pBrushColor);
}

void kfgSetCanvasFont(kCanvas& pCanvas, const QString& pName, int pPoints, TColor pColor, bool pBold)
{
    kFont& font = pCanvas.cFont();
    font.cSetName(pName);
    font.cSetSize(pPoints);
    font.cSetColor(pColor);
    // Writes the whole style, so an italic set earlier is not carried over.
    font.cSetStyle(pBold ? fsBold : 0);
}

void kfgSetFontStyle(kFont& pFont, bool pBold, bool pItalic)
{
    pFont.cSetStyle((pBold ? fsBold : 0) | (pItalic ? fsItalic : 0));
}

// For 8 points at 96 pixels per inch and zoom 100 the numerator is -76800; division gives -10, the
// remainder test 9600 > 7200 holds, and the result is -11. With 10 points, -96000 gives -13 and
// 4800 fails the test, so -13 stays.
int kfgFontHeightForZoom(int pPoints, int pPixelsPerInch, int pZoom)
{
    // e = -points x ppi x zoom / 7200, taken exactly: the height is e rounded to the nearest
    // integer with an exact half toward zero.
    const qint64 numerator = -qint64(pPoints) * pPixelsPerInch * pZoom;
    const qint64 denominator = 7200;
    const qint64 truncated = numerator / denominator;  // toward zero
    // t - e > 0.5  <=>  2 x (t x 7200 - numerator) > 7200
    if (2 * (truncated * denominator - numerator) > denominator)
        return int(truncated - 1);
    return int(truncated);
}

void kfgSetFontSizeZoom(kFont& pFont, int pPoints, int pZoom)
{
    pFont.cSetHeight(kfgFontHeightForZoom(pPoints, pFont.cPixelsPerInch(), pZoom));
}

bool kfgSetGeometricPen(kCanvas& pCanvas, int pWidth, TPenMode pMode, int pScale, TColor pColor, TPenStyle pStyle)
{
    // Dash and gap grow with the scale: 100 gives 16 and 4, 50 gives 8 and 2. The dash never falls
    // below 2.
    int dash = pScale * 16 / 100;
    if (dash <= 2)
        dash = 2;
    // Between -24 and 24 the division would give 0, so the gap is held at 1; from -25 down it
    // turns negative and the pen is refused below.
    const int gap = (pScale >= -24 && pScale <= 24) ? 1 : pScale / 25;
    QList<int> pattern;
    switch (pStyle) {
    case psDot: pattern = {gap, gap}; break;
    case psDashDot: pattern = {dash, gap, gap, gap}; break;
    case psDashDotDot: pattern = {dash, gap, gap, gap, gap, gap}; break;
    default: pattern = {dash, gap}; break;
    }
    // Set before the check, so the mode changes even when the function returns false.
    pCanvas.cPen().cSetMode(pMode);
    // A pattern with a negative stretch cannot be made into a pen.
    if (gap <= 0 || pWidth < 0)
        return false;
    pCanvas.cPen().cSetGeometric(pWidth, pColor, pattern);
    return true;
}

bool kfgSetPenStyled(kCanvas& pCanvas, int pWidth, TPenMode pMode, int pScale, TColor pColor, TPenStyle pStyle)
{
    // Solid, clear and one-wide pens take the plain path, which always succeeds; a broken line of
    // another width can fail with the geometric pen.
    if (pStyle != psSolid && pStyle != psClear && pWidth != 1)
        return kfgSetGeometricPen(pCanvas, pWidth, pMode, pScale, pColor, pStyle);
    kPen& pen = pCanvas.cPen();
    pen.cSetMode(pMode);
    pen.cSetStyle(pStyle);
    pen.cSetWidth(pWidth);
    pen.cSetColor(pColor);
    return true;
}

bool kfgPointEquals(int pX, int pY, const QPoint& pPoint)
{
    return pX == pPoint.x() && pY == pPoint.y();
}

bool kfgPointOnSegment(int pX, int pY, const QPoint& pStart, const QPoint& pEnd, int pTolerance)
{
    const qint64 x1 = pStart.x(), y1 = pStart.y(), x2 = pEnd.x(), y2 = pEnd.y();
    const qint64 x = pX, y = pY, t = pTolerance;
    // A segment of no length is never hit, even by a point right on it.
    if (x1 == x2 && y1 == y2)
        return false;
    // Outside the bounding box widened by the tolerance nothing can hit, which also keeps the line
    // from being extended past its ends.
    if (x < std::min(x1, x2) - t || x > std::max(x1, x2) + t)
        return false;
    if (y < std::min(y1, y2) - t || y > std::max(y1, y2) + t)
        return false;
    if (x1 != x2) {
        // The line's height at x, y1 + (y2 - y1)(x - x1)/(x2 - x1), truncated toward zero; taken
        // exactly so that a point on the line is never missed by a rounding step.
        qint64 numerator = y1 * (x2 - x1) + (y2 - y1) * (x - x1);
        qint64 denominator = x2 - x1;
        if (denominator < 0) {
            numerator = -numerator;
            denominator = -denominator;
        }
        // From (0,0) to (10,5) at x 5 this is 25 / 10, so 2; with tolerance 1, y from 1 to 3 hits.
        // The distance is taken vertically, not at right angles to the line.
        const qint64 lineY = numerator / denominator;
        return std::llabs(y - lineY) <= t;
    }
    return std::llabs(x - x1) < t && y >= std::min(y1, y2) && y <= std::max(y1, y2);
}

kPen kfgCreateDashPen(int pWidth, TColor pColor, int pLength)
{
    // Eight percent of the length for both dash and gap, so 100 gives 8 and 8; the product is
    // 64-bit so a large length cannot overflow it.
    const int dash = int(qint64(pLength) * 8 / 100);
    kPen pen;
    pen.cSetGeometric(pWidth, pColor, {dash, dash});
    return pen;
}
