/*
 * Computes and draws the marks inside BPMN gateways and at the bottom of task shapes. The geometry
 * functions turn a rectangle into points or bars, and the drawing functions send these to the
 * canvas. A task or gateway type selects the mark to draw. The marker functions put the caller's
 * pen and brush back when they end, while the three plain glyph functions leave them changed when
 * filling, so whoever calls those must restore them.
 */
#include "diagram/kfgSymbolMath.h"
#include "diagram/kfgSymbols.h"

#include "platform/kCanvas.h"

#include <algorithm>
#include <cmath>

using namespace kSymbolMath;

namespace {

// Pen width 1 and a solid brush in the pen's colour: the mark becomes a solid shape.
void FSolidInPenColor(kCanvas& pCanvas)
{
    // Overwrites the pen width, so any geometry that depends on the caller's width must be
    // computed before this call.
    pCanvas.cPen().cSetWidth(1);
    pCanvas.cBrush().cSetStyle(bsSolid);
    pCanvas.cBrush().cSetColor(pCanvas.cPen().cColor());
}

// Restores the caller's pen and brush when the mark is done.
struct TSavedPenBrush
{
    // The pen and brush are held as copies, but the canvas only by reference, so it must outlive
    // this object.
    explicit TSavedPenBrush(kCanvas& pCanvas) : canvas(pCanvas), pen(pCanvas.cPen()), brush(pCanvas.cBrush()) {}
    ~TSavedPenBrush()
    {
        // Runs on every way out of the scope, including the early return of a loop marker without
        // an arrowhead.
        canvas.cPen() = pen;
        canvas.cBrush() = brush;
    }
    kCanvas& canvas;
    kPen pen;
    kBrush brush;
};

}  // namespace

QList<QPoint> kfgPlusGlyphPoints(int L, int T, int R, int B, float pThickness)
{
    const int w = R - L, h = B - T;
    const int mx = L + w / 2, my = T + h / 2;
    // This is half the arm's thickness, applied on both sides of the centre line. The minimum of 1
    // keeps the arms of a tiny plus from collapsing into lines.
    const int t = std::max(Fs(pThickness, w), 1);
    // The far ends are twice the halved size, which keeps opposite arms equally long. With L = 0
    // and a width of 11, the centre is 5 and the right end 10, not 11.
    const int r2 = L + 2 * (w / 2), b2 = T + 2 * (h / 2);
    return {QPoint(mx + t, T), QPoint(mx - t, T), QPoint(mx - t, my - t), QPoint(L, my - t), QPoint(L, my + t),
            QPoint(mx - t, my + t), QPoint(mx - t, b2), QPoint(mx + t, b2), QPoint(mx + t, my + t),
            QPoint(r2, my + t), QPoint(r2, my - t), QPoint(mx + t, my - t)};
}

QList<QPoint> kfgCrossGlyphPoints(int L, int T, int R, int B, float pArm, float pInner)
{
    const int w = R - L, h = B - T;
    const int mx = L + w / 2, my = T + h / 2;
    // The inner share sets how far the four notches lie from the centre, and the arm share how far
    // each arm goes on from there. With 0.28 and 0.18 the cross reaches about 0.46 of the width to
    // each side.
    const int px = Fs(pInner, w), py = Fs(pInner, h), qx = Fs(pArm, w), qy = Fs(pArm, h);
    return {QPoint(mx, my - py), QPoint(mx - qx, my - py - qy), QPoint(mx - px - qx, my - qy), QPoint(mx - px, my),
            QPoint(mx - px - qx, my + qy), QPoint(mx - qx, my + py + qy), QPoint(mx, my + py),
            QPoint(mx + qx, my + py + qy), QPoint(mx + px + qx, my + qy), QPoint(mx + px, my),
            QPoint(mx + px + qx, my - qy), QPoint(mx + qx, my - py - qy)};
}

QList<QPoint> kfgPentagonGlyphPoints(int L, int T, int R, int B)
{
    const int w = R - L, h = B - T;
    const int mx = L + w / 2;
    // Dividing by 2.15 puts the centre a little above the middle: 46.5 instead of 50 for a height
    // of 100, before it becomes a whole pixel. The top and the base then lie equally far from it.
    const int cy = FTrunc(T + h / 2.15);
    const int f = Fx(0.45, h);
    const int g = FSum(cy, 0.08, -h);
    return {QPoint(mx, cy - f), QPoint(mx - Fx(0.45, w), g), QPoint(mx - Fx(0.3, w), cy + f),
            QPoint(mx + Fx(0.3, w), cy + f), QPoint(mx + Fx(0.45, w), g)};
}

void kfgDrawPlusGlyph(kCanvas& pCanvas, int L, int T, int R, int B, bool pFilled, float pThickness)
{
    if (pFilled)
        FSolidInPenColor(pCanvas);
    // Without filling, the polygon takes whatever brush the caller has set.
    pCanvas.cPolygon(kfgPlusGlyphPoints(L, T, R, B, pThickness));
}

void kfgDrawCrossGlyph(kCanvas& pCanvas, int L, int T, int R, int B, bool pFilled, float pArm, float pInner)
{
    if (pFilled)
        FSolidInPenColor(pCanvas);
    pCanvas.cPolygon(kfgCrossGlyphPoints(L, T, R, B, pArm, pInner));
}

void kfgDrawPentagonGlyph(kCanvas& pCanvas, int L, int T, int R, int B, bool pFilled)
{
    if (pFilled)
        FSolidInPenColor(pCanvas);
    pCanvas.cPolygon(kfgPentagonGlyphPoints(L, T, R, B));
}

TLoopMarkerGeometry kfgLoopMarkerGeometry(int pLeft, int pRight, int pBottom, int pHeight, int pPenWidth)
{
    TLoopMarkerGeometry g;
    g.cx = Fx(0.5, pLeft + pRight);
    g.r = Fx(0.09, pHeight);
    g.arrow = true;
    // A ring this small would vanish, so it gets a radius of 2 and goes without an arrowhead.
    if (g.r <= 1) {
        g.r = 2;
        g.arrow = false;
    }
    // Leaves room below the ring for the pen width and one more pixel.
    g.cy = pBottom - 1 - g.r - pPenWidth;
    const int q = Fx(0.5, g.r);
    // Below a half radius of 3 the head would be a blot; arrowHead then stays empty and callers
    // must test arrow first.
    if (!g.arrow || q < 3) {
        g.arrow = false;
        return g;
    }
    int ax = 0, ay = 0, e = 0;
    // The larger the ring, the nearer the head's corner moves to its line, from about 0.76 to 0.96
    // of the radius, and the shorter the head's sides become in proportion. A radius of 20 has a
    // half of 10 and takes the last case, with sides of about 13.
    if (q == 3) {
        ax = FSum(g.cx, 0.3, -g.r);
        ay = FSum(g.cy, 0.7, g.r);
        e = g.r;
    } else if (q <= 7) {
        ax = FSum(g.cx, 0.5, -g.r);
        ay = FSum(g.cy, 0.7, g.r);
        e = Fx(0.8, g.r);
    } else {
        ax = FSum(g.cx, 0.58, -g.r);
        ay = FSum(g.cy, 0.76, g.r);
        e = Fx(0.65, g.r);
    }
    // A right-angled triangle: from the corner at the lower left of the ring, one side runs left
    // and the other up.
    g.arrowHead = {QPoint(ax, ay), QPoint(ax - e, ay), QPoint(ax, ay - e)};
    return g;
}

QList<TRect> kfgMultiMarkerBars(int pLeft, int pRight, int pBottom, int pHeight, int pw, bool pUpright)
{
    const double v = 0.18 * pHeight;
    QList<TRect> bars;
    if (pUpright) {
        // The pen width is halved as a real number here, with an integer division in the lying bars.
        const int t = FTrunc(v - 0.5 * pw - 1);
        // For a height of 100 and a pen of 2, t is 16, so each bar is 4 wide and reaches 8 up and
        // 8 down. Between edges 0 and 100 the bars cover 54 to 58, 48 to 52 and 42 to 46, which
        // centres the group on 50.
        const int b = std::max(t / 4, 1);
        const int d = std::max(t / 2, 2);
        const int x1 = FTrunc(0.5 * (pLeft + pRight) + 2 * b);
        const int y0 = FTrunc(pBottom - d - 1.5 * pw);
        const int x2 = FTrunc(x1 - 1.5 * b);
        const int x3 = FTrunc(x2 - 1.5 * b);
        for (int x : {x1, x2, x3})
            bars.append(TRect{x - b, y0 - d, x, y0 + d});
        return bars;
    }
    const int t = FTrunc(v - (pw / 2) - 1);
    const int b = std::max(t / 4, 1);
    const int d = std::max(t / 2, 2);
    const int cx = Fx(0.5, pLeft + pRight);
    // The lowest bar ends here and the others stack upwards, each 1.5 bar heights higher. With a
    // bottom of 100, a height of 100 and a pen of 2, the bars cover 93 to 97, 87 to 91 and 81 to
    // 85.
    const int y1 = pBottom - pw - 1;
    const int y2 = FTrunc(y1 - 1.5 * b);
    const int y3 = FTrunc(y2 - 1.5 * b);
    for (int y : {y1, y2, y3})
        bars.append(TRect{cx - d, y - b, cx + d, y});
    return bars;
}

void kfgDrawLoopMarker(kCanvas& pCanvas, int pLeft, int pTop, int pRight, int pBottom)
{
    TSavedPenBrush saved(pCanvas);
    const int pw = pCanvas.cPen().cWidth();
    const TLoopMarkerGeometry g = kfgLoopMarkerGeometry(pLeft, pRight, pBottom, pBottom - pTop, pw);
    // The first four coordinates are the box around the ring; the last four are that box's lower
    // right and lower left corners.
    kfgCanvasArc(pCanvas, g.cx - g.r, g.cy - g.r, g.cx + g.r, g.cy + g.r, g.cx + g.r, g.cy + g.r, g.cx - g.r,
                 g.cy + g.r);
    if (!g.arrow)
        return;
    // The head gets a thinner outline than the ring. A width of 1 is left alone, as halving it
    // would give 0.
    if (pw >= 2)
        pCanvas.cPen().cSetWidth(pw / 2);
    pCanvas.cBrush().cSetStyle(bsSolid);
    pCanvas.cBrush().cSetColor(pCanvas.cPen().cColor());
    pCanvas.cPolygon(g.arrowHead);
}

void kfgDrawMultiVertMarker(kCanvas& pCanvas, int pLeft, int pTop, int pRight, int pBottom)
{
    TSavedPenBrush saved(pCanvas);
    // The bars depend on the caller's pen width, so they must be computed before the pen is set to
    // 1.
    const QList<TRect> bars = kfgMultiMarkerBars(pLeft, pRight, pBottom, pBottom - pTop, pCanvas.cPen().cWidth(), true);
    FSolidInPenColor(pCanvas);
    for (const TRect& bar : bars)
        pCanvas.cRectangle(bar);
}

void kfgDrawMultiHorzMarker(kCanvas& pCanvas, int pLeft, int pTop, int pRight, int pBottom)
{
    TSavedPenBrush saved(pCanvas);
    // As with the upright bars, the pen width has to be read before the solid fill changes it.
    const QList<TRect> bars = kfgMultiMarkerBars(pLeft, pRight, pBottom, pBottom - pTop, pCanvas.cPen().cWidth(), false);
    FSolidInPenColor(pCanvas);
    for (const TRect& bar : bars)
        pCanvas.cRectangle(bar);
}

void kfgDrawCompensationMarker(kCanvas& pCanvas, int pLeft, int pTop, int pRight, int pBottom)
{
    TSavedPenBrush saved(pCanvas);
    const int pw = pCanvas.cPen().cWidth();
    const int cx = Fx(0.5, pLeft + pRight);
    int s = Fx(0.09, pBottom - pTop);
    if (s <= 1)
        s = 2;
    const int cy = FTrunc(pBottom - 1 - s - 1.5 * pw);
    FSolidInPenColor(pCanvas);
    // Both triangles point left. The second is the first moved left by s, so its upright edge
    // touches the first one's tip.
    pCanvas.cPolygon({QPoint(cx, cy), QPoint(cx + s, cy - s), QPoint(cx + s, cy + s)});
    pCanvas.cPolygon({QPoint(cx - s, cy), QPoint(cx, cy - s), QPoint(cx, cy + s)});
}

void kfgDrawAdHocMarker(kCanvas& pCanvas, int pLeft, int pTop, int pRight, int pBottom)
{
    TSavedPenBrush saved(pCanvas);
    const int cx = Fx(0.5, pLeft + pRight);
    const int u = std::max(Fx(0.05, pBottom - pTop), 1);
    // The wave reaches one unit above and below y. With a unit of 5 and a bottom of 100, y is 89
    // and the wave covers 84 to 94.
    const int y = pBottom - 2 * u - 1;
    FSolidInPenColor(pCanvas);
    pCanvas.cPolygon({QPoint(cx - 2 * u, y), QPoint(cx - u, y - u), QPoint(cx + u, y), QPoint(cx + 2 * u, y - u),
                      QPoint(cx + 2 * u, y), QPoint(cx + u, y + u), QPoint(cx - u, y), QPoint(cx - 2 * u, y + u),
                      QPoint(cx - 2 * u, y)});
}

void kfgDrawTaskMarker(kCanvas& pCanvas, int pLeft, int pTop, int pSubtype, eObjType pType, int pRight, int pBottom)
{
    int mark = eObjSubtypeNone;
    // These types take their mark from the subtype; 132 to 135 each have a fixed mark and ignore
    // it. Other types keep the none value and draw nothing.
    if (pType == 130 || pType == 131 || (pType >= 190 && pType <= 197))
        mark = pSubtype;
    else if (pType == 132)
        mark = eObjSubtypeBpmnLoop;
    else if (pType == 133)
        mark = eObjSubtypeBpmnMultiVert;
    else if (pType == 134)
        mark = eObjBpmnSubtypeCompensation;
    else if (pType == 135)
        mark = eObjBpmnSubtypeAdHoc;
    switch (mark) {
    case eObjSubtypeBpmnLoop: kfgDrawLoopMarker(pCanvas, pLeft, pTop, pRight, pBottom); break;
    case eObjSubtypeBpmnMultiVert: kfgDrawMultiVertMarker(pCanvas, pLeft, pTop, pRight, pBottom); break;
    case eObjSubtypeBpmnMultiHorz: kfgDrawMultiHorzMarker(pCanvas, pLeft, pTop, pRight, pBottom); break;
    case eObjBpmnSubtypeCompensation: kfgDrawCompensationMarker(pCanvas, pLeft, pTop, pRight, pBottom); break;
    case eObjBpmnSubtypeAdHoc: kfgDrawAdHocMarker(pCanvas, pLeft, pTop, pRight, pBottom); break;
    default: break;
    }
}

void kfgDrawGatewayMarker(kCanvas& pCanvas, int L, int T, int R, int B, eObjType pType, bool pTransparent)
{
    TSavedPenBrush saved(pCanvas);
    // A transparent gateway keeps the caller's pen style and gets its marks unfilled.
    if (!pTransparent)
        pCanvas.cPen().cSetStyle(psSolid);
    const int w = R - L, h = B - T;
    const int a = Fx(0.23, w), c = Fx(0.23, h);
    const bool filled = !pTransparent;
    auto ring = [&] {
        // The brush stays clear after the ring, so the pentagon drawn inside it for 155 is an
        // outline too.
        pCanvas.cBrush().cSetStyle(bsClear);
        pCanvas.cEllipse(L + a, T + c, R + 1 - a, B + 1 - c);
    };
    switch (pType) {
    case 151: kfgDrawPlusGlyph(pCanvas, L + a, T + c, R - a, B - c, filled, 0.13f); break;
    case 152: ring(); break;
    case 154: kfgDrawCrossGlyph(pCanvas, L + a, T + c, R - a, B - c, filled, 0.28f, 0.18f); break;
    case 155:
        ring();
        kfgDrawPentagonGlyph(pCanvas, L + Fx(0.3, w), T + Fx(0.3, h), R - Fx(0.3, w), B - Fx(0.3, h), false);
        break;
    case 156:
        // Plus and cross share one box and together form a star of eight arms; both use smaller
        // thickness values than when they stand alone.
        kfgDrawPlusGlyph(pCanvas, L + a, T + c, R - a, B - c, filled, 0.09f);
        kfgDrawCrossGlyph(pCanvas, L + a, T + c, R - a, B - c, filled, 0.3f, 0.13f);
        break;
    default: break;
    }
}
