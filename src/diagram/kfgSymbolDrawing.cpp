#include "diagram/kfgSymbolMath.h"
#include "diagram/kfgSymbols.h"

#include "platform/kCanvas.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

using namespace kSymbolMath;

namespace {

enum TBody { bNone, bPolygon, bRect, bRound, bEllipse };

bool FIn(eObjType pType, std::initializer_list<eObjType> pCodes)
{
    return std::find(pCodes.begin(), pCodes.end(), pType) != pCodes.end();
}

TBody FBodyOf(eObjType t)
{
    if (FIn(t, {5, 7, 10, 12, 13, 14, 15, 25, 26, 27, 28, 35, 40, 41, 46, 52, 54, 55, 56, 58, 60, 61, 62, 63, 70,
                71, 72, 86, 87, 88, 89, 95, 96, 97, 98, 99, 101, 102, 103, 104, 110, 111, 140, 227, 231, 232, 233,
                237, 238})
        || (t >= 150 && t <= 156))
        return bPolygon;
    if (FIn(t, {20, 21, 22, 23, 24, 30, 31, 33, 34, 36, 50, 51, 53, 57, 59, 64, 80, 81, 82, 83, 84, 85, 94, 112,
                141, 143, 202, 220}))
        return bRect;
    if (FIn(t, {11, 16, 17, 29, 32, 47, 65, 93, 100, 120, 124, 234, 235, 236}))
        return bRound;
    if (FIn(t, {48, 73, 90, 91, 92, 109, 121, 122, 123, 203}) || kfgIsObjBpmnEvent(t))
        return bEllipse;
    return bNone;
}

bool FIsFreeShape(eObjType t)
{
    return (t >= 86 && t <= 89) || (t >= 93 && t <= 99) || t == 109;
}

void FSegment(kCanvas& c, const TObjFrame& f, int a, int b)
{
    c.cMoveTo(f.Points[a].x(), f.Points[a].y());
    c.cLineTo(f.Points[b].x(), f.Points[b].y());
}

void FPolyline(kCanvas& c, const TObjFrame& f, std::initializer_list<int> pIndexes)
{
    bool first = true;
    for (int i : pIndexes) {
        if (first)
            c.cMoveTo(f.Points[i].x(), f.Points[i].y());
        else
            c.cLineTo(f.Points[i].x(), f.Points[i].y());
        first = false;
    }
}

// The body figure, plain in styles 2 and 3, shaded in style 4.
void FDrawBody(kCanvas& c, TBody pBody, const TObjFrame& f, int pStyle, int pCorner)
{
    const int L = f.Points[0].x(), T = f.Points[0].y(), R = f.Points[1].x(), B = f.Points[1].y();
    const bool shaded = pStyle == dsShaded;
    switch (pBody) {
    case bPolygon:
        if (shaded)
            kfgDrawShadedPolygon(c, f.Points.data(), f.Sides);
        else
            kfgCanvasPolygon(c, f.Points.data(), f.Sides);
        break;
    case bRect:
        if (shaded)
            kfgDrawShadedRect(c, L, T, R, B);
        else
            c.cRectangle(L, T, R, B);
        break;
    case bRound:
        if (shaded)
            kfgDrawShadedRoundRect(c, L, T, R, B, pCorner, pCorner);
        else
            kfgCanvasRoundRect(c, L, T, R, B, pCorner, pCorner);
        break;
    case bEllipse:
        if (shaded)
            kfgDrawShadedEllipse(c, L, T, R, B);
        else
            c.cEllipse(L, T, R, B);
        break;
    case bNone: break;
    }
}

bool FDrawEventOrGateway(eObjType t, kCanvas& c, const TObjFrame& f, TBody pBody, int pStyle, TColor pGlyphColor,
                         bool pTransparent)
{
    if (pStyle == dsShadow) {
        FDrawBody(c, pBody, f, pStyle, 0);
        return true;
    }
    const TColor brushColor = c.cBrush().cColor();
    const TColor penColor = c.cPen().cColor();
    if (kfgIsObjEndEvent(t))
        c.cPen().cSetWidth(2 * c.cPen().cWidth());
    FDrawBody(c, pBody, f, pStyle, 0);
    c.cPen().cSetColor(pTransparent ? penColor : pGlyphColor);
    const int L = f.Points[0].x(), T = f.Points[0].y(), R = f.Points[1].x(), B = f.Points[1].y();
    if (kfgIsObjIntermediateEvent(t)) {
        // The vertical inset of the ring comes from the width too; after a shaded body the brush is
        // clear and the shading stays visible inside the ring.
        const int d = Fx(0.14, R - L);
        c.cEllipse(L + d, T + d, R - d, B - d);
    }
    c.cBrush().cSetColor(brushColor);
    if (kfgIsObjGateway(t))
        kfgDrawGatewayMarker(c, f.Points[3].x(), f.Points[0].y(), f.Points[1].x(), f.Points[2].y(), t, false);
    else
        kfgDrawEventTrigger(c, L, T, R, B, t, false);
    return true;
}

}  // namespace

int kfgObjRoundCorner(eObjType t, int w, int h)
{
    if (FIn(t, {11, 16, 17, 32, 120, 124, 234, 235, 236}))
        return Fx(0.2, h);
    if (t == 29 || t == 47)
        return Fx(0.8, h);
    if (t == 100)
        return Fx(0.75, h);
    if (t == 93 || t == 65)
        return Fx(0.2, std::min(w, h));
    return -1;
}

bool kfgDrawObjFrame(eObjType t, kCanvas& c, const TObjFrame& f, int pStyle, TColor pGlyphColor, bool pTransparent)
{
    const int L = f.Points[0].x(), T = f.Points[0].y(), R = f.Points[1].x(), B = f.Points[1].y();
    const int w = R - L, h = B - T;
    if (t == 142) {
        if (pStyle != dsShadow)
            kfgDrawGroupFrame(c, L, T, R, B);
        return true;
    }
    if (t == 144)
        return kfgDrawCylinder(c, L, T, R, B, pStyle);
    const TBody body = FBodyOf(t);
    if (body == bNone)
        return false;
    if ((t >= 150 && t <= 156) || kfgIsObjBpmnEvent(t))
        return FDrawEventOrGateway(t, c, f, body, pStyle, pGlyphColor, pTransparent);

    if (t == 80) {
        if (pStyle == dsShadow) {
            FDrawBody(c, body, f, pStyle, 0);
            return true;
        }
        const TPenStyle penStyle = c.cPen().cStyle();
        c.cPen().cSetStyle(psClear);
        FDrawBody(c, body, f, pStyle, 0);
        // A text whose pen was clear shows no bracket.
        if (penStyle != psClear) {
            c.cPen().cSetStyle(penStyle);
            FPolyline(c, f, {2, 3, 4, 5});
        }
        return true;
    }
    if (t == 81) {
        c.cPen().cSetStyle(psClear);
        FDrawBody(c, body, f, pStyle, 0);
        if (pStyle != dsShadow) {
            c.cPen().cSetStyle(psSolid);
            FPolyline(c, f, {2, 3, 4});
        }
        return true;
    }

    if (pTransparent && FIsFreeShape(t)) {
        c.cBrush().cSetStyle(bsClear);
        FDrawBody(c, body, f, dsFlat, kfgObjRoundCorner(t, w, h));
        return true;
    }
    const int corner = kfgObjRoundCorner(t, w, h);
    FDrawBody(c, body, f, pStyle, corner);

    if (t == 33) {
        // The inner screen belongs to the silhouette as well.
        c.cRectangle(f.Points[2].x(), f.Points[2].y(), f.Points[3].x(), f.Points[3].y());
        return true;
    }
    if (pStyle == dsShadow)
        return true;

    auto solidPen = [&] {
        if (c.cPen().cStyle() == psClear)
            c.cPen().cSetStyle(psSolid);
    };
    switch (t) {
    case 7: case 58: case 71: solidPen(); FSegment(c, f, 7, 8); break;
    case 28: solidPen(); FPolyline(c, f, {6, 7, 8}); break;
    case 40: case 41: solidPen(); FSegment(c, f, 6, 7); break;
    case 54: solidPen(); FSegment(c, f, 6, 7); FSegment(c, f, 8, 9); break;
    case 103: solidPen(); FSegment(c, f, 8, 9); break;
    case 104:
        solidPen();
        c.cMoveTo(f.Points[1].x(), f.Points[1].y() + 1);
        c.cLineTo(f.Points[6].x(), f.Points[6].y() - 1);
        break;
    case 140: solidPen(); FPolyline(c, f, {1, 6, 2}); break;
    case 16: case 20: case 21: case 24: case 32: case 122: case 220: solidPen(); FSegment(c, f, 2, 3); break;
    case 23: case 31: case 112: case 143: solidPen(); FPolyline(c, f, {2, 3, 4}); break;
    case 17: case 30: case 59: case 120: case 123: case 124:
        solidPen();
        FSegment(c, f, 2, 3);
        FSegment(c, f, 4, 5);
        break;
    case 34: solidPen(); FPolyline(c, f, {2, 3, 4, 5}); FPolyline(c, f, {6, 7, 8, 9}); break;
    case 36:
        solidPen();
        for (int i = 2; i <= 8; i += 2)
            FSegment(c, f, i, i + 1);
        break;
    case 57:
        solidPen();
        for (int i = 2; i <= 16; i += 2)
            FSegment(c, f, i, i + 1);
        break;
    case 50:
        solidPen();
        for (int i = 2; i <= 5; ++i) {
            c.cMoveTo(f.Points[i].x(), f.Points[2].y());
            c.cLineTo(f.Points[i].x(), f.Points[3].y());
        }
        break;
    case 51: case 53: case 141: solidPen(); FPolyline(c, f, {2, 3, 4, 5}); break;
    case 64: solidPen(); FPolyline(c, f, {2, 3, 4}); FPolyline(c, f, {5, 6, 7}); break;
    case 65:
        solidPen();
        kfgCanvasRoundRect(c, f.Points[2].x(), f.Points[2].y(), f.Points[3].x(), f.Points[3].y(), corner / 2,
                           corner / 2);
        break;
    case 73: solidPen(); c.cEllipse(f.Points[2].x(), f.Points[2].y(), f.Points[3].x(), f.Points[3].y()); break;
    case 90:
        solidPen();
        kfgDrawAndGlyph(c, L + Fx(0.15, w), T + Fx(0.15, h), R - Fx(0.15, w), B - Fx(0.35, h), true, 0.25);
        break;
    case 91:
        solidPen();
        kfgDrawOrGlyph(c, L + Fx(0.15, w), T + Fx(0.3, h), R - Fx(0.15, w), B - Fx(0.2, h), true, 0.25);
        break;
    case 92:
        solidPen();
        kfgDrawCrossGlyph(c, L + Fx(0.18, w), T + Fx(0.18, h), R - Fx(0.18, w), B - Fx(0.18, h), true, 0.28f, 0.18f);
        break;
    default: break;
    }
    return true;
}

bool kfgDrawGroupFrame(kCanvas& c, int L, int T, int R, int B)
{
    const kPen savedPen = c.cPen();
    const kBrush savedBrush = c.cBrush();
    c.cPen().cSetWidth(1);
    c.cPen().cSetStyle(psDash);
    c.cBrush().cSetStyle(bsClear);
    const int corner = Fx(0.2, B - T);
    kfgCanvasRoundRect(c, L, T, R, B, corner, corner);
    c.cPen() = savedPen;
    c.cBrush() = savedBrush;
    return true;
}

namespace {

bool FChevron(kCanvas& c, int L, int T, int R, int B, bool pFilled, double k, bool pUp)
{
    const int w = R - L, h = B - T;
    const int gw = Fx(k, w), gh = Fx(k, h);
    const int cx = L + w / 2;
    const int r2 = L + 2 * (w / 2), b2 = T + 2 * (h / 2);
    if (pFilled) {
        c.cPen().cSetWidth(1);
        c.cBrush().cSetStyle(bsSolid);
        c.cBrush().cSetColor(c.cPen().cColor());
    }
    if (pUp)
        c.cPolygon({QPoint(r2, b2), QPoint(cx, T), QPoint(L, b2), QPoint(L + gw, b2), QPoint(cx, FSum(T, 2.3, gh)),
                    QPoint(r2 - gw, b2)});
    else
        c.cPolygon({QPoint(r2, T), QPoint(cx, b2), QPoint(L, T), QPoint(L + gw, T), QPoint(cx, FSum(b2, 2.3, -gh)),
                    QPoint(r2 - gw, T)});
    return true;
}

}  // namespace

bool kfgDrawAndGlyph(kCanvas& c, int L, int T, int R, int B, bool pFilled, double pThickness)
{
    return FChevron(c, L, T, R, B, pFilled, pThickness, true);
}

bool kfgDrawOrGlyph(kCanvas& c, int L, int T, int R, int B, bool pFilled, double pThickness)
{
    return FChevron(c, L, T, R, B, pFilled, pThickness, false);
}

bool kfgDrawCylinder(kCanvas& c, int L, int T, int R, int B, int pStyle)
{
    const int w = R - L, h = B - T;
    const int corner = Fx(0.2, h), e = Fx(0.1, h);
    if (pStyle == dsShaded)
        kfgDrawShadedRoundRect(c, L, T, R, B, w, corner);
    else
        kfgCanvasRoundRect(c, L, T, R, B, w, corner);
    if (pStyle == dsShadow)
        return true;
    if (c.cPen().cStyle() == psClear)
        c.cPen().cSetStyle(psSolid);
    // The lower half of the top rim shows the lid.
    kfgCanvasArc(c, L, T, R, T + 2 * e, L, T + e, R, T + e);
    return true;
}

bool kfgDrawTaskFrame(eObjType t, kCanvas& c, const TObjFrame& f, int pStyle, int pSubtype, TColor pMarkerColor)
{
    if (!((t >= 130 && t <= 135) || (t >= 190 && t <= 197)))
        return false;
    const int L = f.Points[0].x(), T = f.Points[0].y(), R = f.Points[1].x(), B = f.Points[1].y();
    const int corner = Fx(0.2, B - T);
    if (pStyle == dsShaded)
        kfgDrawShadedRoundRect(c, L, T, R, B, corner, corner);
    else
        kfgCanvasRoundRect(c, L, T, R, B, corner, corner);
    if (pStyle == dsShadow)
        return true;
    if (t >= 132 && t <= 135) {
        c.cPen().cSetColor(pMarkerColor);
        kfgDrawTaskMarker(c, L, T, eObjSubtypeNone, t, R, B);
    } else {
        c.cPen().cSetWidth(2);
        c.cPen().cSetStyle(psSolid);
        kfgDrawTaskMarker(c, L, T, pSubtype, t, R, B);
    }
    return true;
}

void kfgSetFontSizeScaled(kFont& pFont, double pZoom)
{
    pFont.cSetSize(std::max(1, int(std::floor(pZoom * 10 / 100 + 0.5))));
}

void kfgSetCanvasFontSize(kCanvas& pCanvas, int pSize, double pZoom)
{
    pCanvas.cFont().cSetSize(std::max(1, int(std::floor(pSize * pZoom / 100 + 0.5))));
}

bool kfgObjCanHaveImage(eObjType pType, eObjType pOccType)
{
    auto excluded = [](eObjType t) { return t == 0 || (t >= 80 && t <= 85) || kfgIsObjPoolOrLane(t); };
    return !excluded(pType) && !excluded(pOccType);
}

bool kfgSymbolBodyIsEllipse(eObjType pType)
{
    return FBodyOf(pType) == bEllipse;
}
