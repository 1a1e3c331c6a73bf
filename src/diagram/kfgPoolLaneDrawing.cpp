/*
 * Paints pools and lanes from their five frame points, and two small markers for the lower corners
 * of a symbol. The horizontal and vertical entry points share FPoolLane, which paints header and
 * body and, on request, repeats a header that has scrolled out of view; the result tells whether
 * it was repeated. The markers take their size from kfgSublevelMarkerSide and report their
 * rectangle through pMarker as well as the return value. All of them leave the canvas pen or brush
 * changed.
 */
#include "diagram/kfgSymbolMath.h"
#include "diagram/kfgSymbols.h"

#include "platform/kCanvas.h"

#include <algorithm>

using namespace kSymbolMath;

namespace {

void FHeader(kCanvas& c, int pX1, int pY1, int pX2, int pY2, int pStyle, TColor pHeadColor)
{
    c.cBrush().cSetStyle(bsClear);
    c.cBrush().cSetColor(pHeadColor);
    // The shaded variant gets its corners sorted into upper left and lower right; the plain one
    // takes them as they come.
    if (pStyle == dsShaded)
        kfgDrawShadedRect(c, std::min(pX1, pX2), std::min(pY1, pY2), std::max(pX1, pX2), std::max(pY1, pY2));
    else
        kfgCanvasRect(c, pX1, pY1, pX2, pY2);
}

bool FPoolLane(kCanvas& c, TObjFrame& f, bool pVirtual, int pStyle, TColor pBody, TColor pHead, bool pHorizontal)
{
    QPoint* p = f.Points.data();
    FHeader(c, p[0].x(), p[0].y(), p[1].x(), p[1].y(), pStyle, pHead);
    c.cBrush().cSetColor(pBody);
    kfgCanvasRect(c, p[1].x(), p[1].y(), p[3].x(), p[3].y());
    if (!pVirtual)
        return false;
    if (pHorizontal) {
        // More than half of the header has scrolled out at the left: repeat it at the edge.
        if (p[0].x() + p[1].x() > -2)
            return false;
        // This overwrites point 4 in the caller's frame, even if the next test then finds no room.
        // A header from -30 to 10 gives 10 + 30 + 1 = 41, so the copy is drawn from 0 to 41,
        // provided the body reaches beyond that.
        p[4].setX(p[1].x() - p[0].x() + 1);
        if (p[4].x() >= p[3].x())
            return false;
        FHeader(c, 0, p[0].y(), p[4].x(), p[1].y(), pStyle, pHead);
        return true;
    }
    // The same steps along the vertical axis, with the copy at the top edge.
    if (p[0].y() + p[1].y() > -2)
        return false;
    p[4].setY(p[1].y() - p[0].y() + 1);
    if (p[4].y() >= p[3].y())
        return false;
    FHeader(c, p[0].x(), 0, p[1].x(), p[4].y(), pStyle, pHead);
    return true;
}

}  // namespace

bool kfgDrawHorzPoolLane(kCanvas& c, TObjFrame& f, bool pShowVirtualHeaders, int pStyle, TColor pBodyColor,
                         TColor pHeadColor)
{
    return FPoolLane(c, f, pShowVirtualHeaders, pStyle, pBodyColor, pHeadColor, true);
}

bool kfgDrawVertPoolLane(kCanvas& c, TObjFrame& f, bool pShowVirtualHeaders, int pStyle, TColor pBodyColor,
                         TColor pHeadColor)
{
    return FPoolLane(c, f, pShowVirtualHeaders, pStyle, pBodyColor, pHeadColor, false);
}

int kfgSublevelMarkerSide(int pWidth, int pHeight)
{
    // The side is normally about 18 % of the shorter edge and at least 8, but not larger than that
    // edge and never below 1. An edge of 60 gives 2 * 5 = 10, an edge of 6 gives 6, and 0 gives 1.
    const int m = std::min(pWidth, pHeight);
    int s = Fx(0.09, m);
    if (s <= 3)
        s = 4;
    return std::min(2 * s, std::max(m, 1));
}

TRect kfgDrawSublevelChildMarker(kCanvas& c, int pLeft, int pTop, TRect& pMarker, int pOffset, TColor pFillColor,
                                 TColor pPenColor, int pPenWidth, int pBottom, int pRight)
{
    const int d = kfgSublevelMarkerSide(pRight - pLeft, pBottom - pTop);
    const int x1 = pRight - d - pOffset, y1 = pBottom - d;
    pMarker = TRect{x1, y1, pRight, pBottom};
    c.cPen().cSetColor(pPenColor);
    c.cPen().cSetWidth(pPenWidth);
    c.cPen().cSetStyle(psSolid);
    c.cBrush().cSetStyle(bsSolid);
    c.cBrush().cSetColor(pFillColor);
    c.cRectangle(x1, y1, pRight, pBottom);
    c.cPen().cSetWidth(1);
    // The bars of the plus sign are filled in the pen's colour, so this must follow the box, which
    // needs the fill colour.
    c.cBrush().cSetColor(c.cPen().cColor());
    const int cx = (x1 + pRight) / 2, cy = (y1 + pBottom) / 2;
    kfgCanvasRect(c, cx - 1, y1 + pPenWidth + 1, cx + 1, pBottom - pPenWidth - 1);
    kfgCanvasRect(c, x1 + pPenWidth + 1, cy - 1, pRight - pPenWidth - 1, cy + 1);
    return pMarker;
}

TRect kfgDrawSublevelAllocMarker(kCanvas& c, int pLeft, int pTop, TRect& pMarker, int pOffset, TColor pFillColor,
                                 TColor pPenColor, int pPenWidth, int pBottom, int pRight)
{
    const int d = kfgSublevelMarkerSide(pRight - pLeft, pBottom - pTop);
    const int x1 = pLeft + pOffset, y1 = pBottom - d;
    pMarker = TRect{x1, y1, x1 + d, pBottom};
    c.cPen().cSetColor(pPenColor);
    c.cPen().cSetWidth(pPenWidth);
    c.cPen().cSetStyle(psSolid);
    c.cBrush().cSetStyle(bsSolid);
    c.cBrush().cSetColor(pFillColor);
    c.cRectangle(x1, y1, x1 + d, pBottom);
    // The inner square is inset by a quarter of the side, rounded down: a side of 10 gives an
    // inset of 2.
    const int q = d / 4;
    c.cRectangle(x1 + q, y1 + q, x1 + d - q, pBottom - q);
    return pMarker;
}
