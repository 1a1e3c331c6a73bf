/*
 * Chooses and draws the symbol inside a BPMN event. The event type gives a glyph and whether it is
 * filled, the glyph gives an inset box, and the matching function draws into that box. Some glyphs
 * are measured from the whole event instead. Filling changes the canvas pen and brush, so
 * kfgDrawEventTrigger saves both before drawing and restores them at the end; code that calls a
 * glyph function directly has to do this itself.
 */
#include "diagram/kfgSymbolMath.h"
#include "diagram/kfgSymbols.h"

#include "platform/kCanvas.h"

#include <cmath>

using namespace kSymbolMath;

namespace {

void FFilled(kCanvas& pCanvas)
{
    // The brush takes the pen's current colour, so the pen colour must be set before this call.
    pCanvas.cPen().cSetWidth(1);
    pCanvas.cBrush().cSetStyle(bsSolid);
    pCanvas.cBrush().cSetColor(pCanvas.cPen().cColor());
}

void FLine(kCanvas& pCanvas, int pX1, int pY1, int pX2, int pY2)
{
    pCanvas.cMoveTo(pX1, pY1);
    pCanvas.cLineTo(pX2, pY2);
}

}  // namespace

eEventGlyph kfgEventGlyph(eObjType pType, bool& pFilled)
{
    // Cleared first, so a type without a glyph also reports unfilled.
    pFilled = false;
    // Sets the output flag and returns the glyph in one step, so no case can give one without the
    // other.
    auto is = [&](eEventGlyph pGlyph, bool pIsFilled) {
        pFilled = pIsFilled;
        return pGlyph;
    };
    switch (pType) {
    case 161: case 214: return is(egMessage, false);
    case 171: case 181: return is(egMessage, true);
    case 162: case 172: case 182: return is(egTimer, false);
    case 163: case 173: return is(egError, false);
    case 183: return is(egError, true);
    case 164: case 174: return is(egCancel, false);
    case 184: return is(egCancel, true);
    case 165: return is(egCompensation, false);
    case 175: case 185: return is(egCompensation, true);
    case 166: case 176: case 186: return is(egRule, false);
    case 167: case 216: return is(egLink, false);
    case 177: case 187: return is(egLink, true);
    case 168: case 179: return is(egMultiple, false);
    case 178: case 188: return is(egMultiple, true);
    case 205: case 215: return is(egSignal, false);
    case 208: case 211: return is(egSignal, true);
    case 206: case 209: return is(egParallel, false);
    case 212: return is(egParallel, true);
    case 207: return is(egEscalation, false);
    case 210: case 213: return is(egEscalation, true);
    case 189: return is(egTerminate, true);
    default: return egNone;
    }
}

TRect kfgEventGlyphBox(eEventGlyph pGlyph, int L, int T, int R, int B)
{
    const int w = R - L, h = B - T;
    auto inset = [&](double pLeft, double pTop, double pRight, double pBottom) {
        // Each share is measured inwards from its own edge. In an event 100 wide and high, the
        // message box is about 26 from the sides and 34 from the top and bottom.
        return TRect{L + Fx(pLeft, w), T + Fx(pTop, h), R - Fx(pRight, w), B - Fx(pBottom, h)};
    };
    switch (pGlyph) {
    case egMessage: return inset(0.26, 0.34, 0.26, 0.34);
    case egError: case egCancel: case egParallel: return inset(0.23, 0.23, 0.23, 0.23);
    case egLink: return inset(0.28, 0.23, 0.23, 0.23);
    case egMultiple: return inset(0.22, 0.22, 0.22, 0.22);
    // The bottom inset is larger than the top one, so these two glyphs sit above the middle of the
    // event.
    case egSignal: case egEscalation: return inset(0.25, 0.22, 0.25, 0.35);
    // Compensation, timer, rule and terminate compute their own positions from the full event, so
    // they get no inset.
    default: return TRect{L, T, R, B};
    }
}

bool kfgDrawEnvelopeGlyph(kCanvas& pCanvas, int L, int T, int R, int B, bool pFilled)
{
    const int w = R - L, h = B - T;
    const int p = pCanvas.cPen().cWidth();
    // Must be read before filling replaces the brush colour; the flap needs the event's own fill
    // to show up on the solid envelope.
    const TColor fill = pCanvas.cBrush().cColor();
    const QPoint tip(FSum(L, 0.5, w), FSum(T, 0.45, h));
    if (!pFilled) {
        pCanvas.cRectangle(L, T, R, B);
        // Starting half a pen width inside the corners keeps the flap's ends within the outline of
        // a thick pen.
        pCanvas.cMoveTo(L + p / 2, T + p / 2);
        pCanvas.cLineTo(tip.x(), tip.y());
        pCanvas.cLineTo(R - p / 2, T + p / 2);
        return true;
    }
    FFilled(pCanvas);
    pCanvas.cRectangle(L, T, R, B);
    // The flap in the event's fill colour on the envelope in the glyph colour.
    pCanvas.cPen().cSetColor(fill);
    pCanvas.cMoveTo(L, T);
    pCanvas.cLineTo(tip.x(), tip.y());
    pCanvas.cLineTo(R, T);
    return true;
}

bool kfgDrawSignalGlyph(kCanvas& pCanvas, int L, int T, int R, int B, bool pFilled)
{
    const int w = R - L, h = B - T;
    if (pFilled)
        FFilled(pCanvas);
    // The base ends at twice the halved width, so the tip stays exactly centred. A width of 11
    // puts the tip at 5 and the base from 0 to 10.
    pCanvas.cPolygon({QPoint(L + w / 2, T), QPoint(L, T + 2 * (h / 2)), QPoint(L + 2 * (w / 2), T + 2 * (h / 2))});
    return true;
}

bool kfgDrawEscalationGlyph(kCanvas& pCanvas, int L, int T, int R, int B, bool pFilled)
{
    const int w = R - L, h = B - T;
    const int cx = L + w / 2;
    if (pFilled)
        FFilled(pCanvas);
    // An arrowhead pointing up: the third point pulls the middle of the base up to half the
    // height.
    pCanvas.cPolygon({QPoint(cx, T), QPoint(L, T + 2 * (h / 2)), QPoint(cx, T + h / 2),
                      QPoint(L + 2 * (w / 2), T + 2 * (h / 2))});
    return true;
}

bool kfgDrawLinkGlyph(kCanvas& pCanvas, int L, int T, int R, int B, bool pFilled)
{
    const int w = R - L, h = B - T;
    const int cy = T + h / 2;
    // Half the thickness of the arrow's shaft. The shaft takes about half the height and ends at
    // 0.6 of the width, where the head opens to the full height.
    const int s = Fx(0.5, h) / 2;
    const int xa = L + Fx(0.6, w);
    if (pFilled)
        FFilled(pCanvas);
    pCanvas.cPolygon({QPoint(L, cy - s), QPoint(L, cy + s), QPoint(xa, cy + s), QPoint(xa, T + 2 * (h / 2)),
                      QPoint(L + 2 * (w / 2), cy), QPoint(xa, T), QPoint(xa, cy - s)});
    return true;
}

bool kfgDrawErrorGlyph(kCanvas& pCanvas, int L, int T, int R, int B, bool pFilled)
{
    const int w = R - L, h = B - T;
    const int cx = L + w / 2, cy = T + h / 2;
    const int a = Fx(0.45, w), b = Fx(0.2, w), c = Fx(0.45, h);
    if (pFilled)
        FFilled(pCanvas);
    // A lightning bolt of six points. The last three are the first three turned half way round the
    // centre, so a change to one half needs the same change in the other.
    pCanvas.cPolygon({QPoint(cx - a, cy + c), QPoint(cx - b, cy - c), QPoint(cx + b, cy), QPoint(cx + a, cy - c),
                      QPoint(cx + b, cy + c), QPoint(cx - b, cy)});
    return true;
}

bool kfgDrawCompensationGlyph(kCanvas& pCanvas, int L, int T, int R, int B, bool pFilled)
{
    const int w = R - L, h = B - T;
    const int cy = T + h / 2;
    // Dividing by 2.2 moves the pair left of the middle: 45 instead of 50 for a width of 100. The
    // left triangle's upright edge meets the right one's tip at this x.
    const int mx = int(std::trunc(L + w / 2.2));
    const int d = Fx(0.22, w), e = Fx(0.22, h);
    if (pFilled)
        FFilled(pCanvas);
    pCanvas.cPolygon({QPoint(mx, cy), QPoint(mx + d, cy - e), QPoint(mx + d, cy + e)});
    pCanvas.cPolygon({QPoint(mx - d, cy), QPoint(mx, cy - e), QPoint(mx, cy + e)});
    return true;
}

void kfgDrawEventTrigger(kCanvas& pCanvas, int L, int T, int R, int B, eObjType pType, bool pTransparent)
{
    bool filled = false;
    const eEventGlyph glyph = kfgEventGlyph(pType, filled);
    if (glyph == egNone)
        return;
    // A transparent event gets outlines only, even for types that are normally filled.
    filled = filled && !pTransparent;
    // Copies taken before anything below touches the canvas; the glyph functions do not undo their
    // changes.
    const kPen savedPen = pCanvas.cPen();
    const kBrush savedBrush = pCanvas.cBrush();
    // The glyph is drawn solid even on a borderless event.
    if (!pTransparent)
        pCanvas.cPen().cSetStyle(psSolid);
    const int w = R - L, h = B - T;
    const int cx = L + w / 2, cy = T + h / 2;
    const TRect box = kfgEventGlyphBox(glyph, L, T, R, B);
    switch (glyph) {
    case egMessage: kfgDrawEnvelopeGlyph(pCanvas, box.Left, box.Top, box.Right, box.Bottom, filled); break;
    case egError: kfgDrawErrorGlyph(pCanvas, box.Left, box.Top, box.Right, box.Bottom, filled); break;
    case egCancel: kfgDrawCrossGlyph(pCanvas, box.Left, box.Top, box.Right, box.Bottom, filled, 0.28f, 0.18f); break;
    case egCompensation: kfgDrawCompensationGlyph(pCanvas, L, T, R, B, filled); break;
    case egLink: kfgDrawLinkGlyph(pCanvas, box.Left, box.Top, box.Right, box.Bottom, filled); break;
    case egMultiple: kfgDrawPentagonGlyph(pCanvas, box.Left, box.Top, box.Right, box.Bottom, filled); break;
    case egSignal: kfgDrawSignalGlyph(pCanvas, box.Left, box.Top, box.Right, box.Bottom, filled); break;
    case egParallel: kfgDrawPlusGlyph(pCanvas, box.Left, box.Top, box.Right, box.Bottom, filled, 0.13f); break;
    case egEscalation: kfgDrawEscalationGlyph(pCanvas, box.Left, box.Top, box.Right, box.Bottom, filled); break;
    case egTimer: {
        // The vertical inset of the face is taken from the width as well.
        const int d = Fx(0.23, w);
        pCanvas.cEllipse(L + d, T + d, R - d, B - d);
        // The hands point up and to the right from the centre. The two short lines after them are
        // hour ticks on the left and at the bottom; the other two sides have none.
        FLine(pCanvas, cx, cy, cx, FSum(cy, 0.17, -h));
        FLine(pCanvas, cx, cy, FSum(cx, 0.21, w), cy);
        FLine(pCanvas, FSum(cx, 0.21, -w), cy, FSum(cx, 0.17, -w), cy);
        FLine(pCanvas, cx, FSum(cy, 0.21, h), cx, FSum(cy, 0.17, h));
        break;
    }
    case egRule: {
        // The page is centred one pixel right of and below the middle.
        const int x = cx + 1, y = cy + 1;
        pCanvas.cRectangle(x - Fx(0.19, w), y - Fx(0.24, h), x + Fx(0.19, w), y + Fx(0.24, h));
        // The three text lines are rectangles one pixel high, at the middle and at 0.12 of the
        // height above and below it.
        for (int line : {y - Fx(0.12, h), y, y + Fx(0.12, h)})
            pCanvas.cRectangle(x - Fx(0.13, w), line, x + Fx(0.13, w), line + 1);
        break;
    }
    case egTerminate:
        // Without this fill, a transparent event shows the circle with the caller's own brush.
        if (!pTransparent)
            FFilled(pCanvas);
        pCanvas.cEllipse(cx - Fx(0.3, w), cy - Fx(0.3, h), cx + Fx(0.3, w) + 1, cy + Fx(0.3, h) + 1);
        break;
    default: break;
    }
    pCanvas.cPen() = savedPen;
    pCanvas.cBrush() = savedBrush;
}
