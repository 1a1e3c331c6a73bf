/*
 * Computes the outline points of a symbol from its type, width and height, with the origin at the
 * upper left corner. Polygons go through FSet, which stores the corners with the first one
 * repeated to close the path, followed by extra points for inner lines. Box-like symbols go
 * through FRect, which stores two opposite corners and then the inner points. Sides tells the two
 * layouts apart, being 0 for a box, and Count gives the number of valid points. Pools and lanes
 * have a five-point layout of their own. Code that draws a frame depends on the order of the
 * points, so reordering a list changes the picture.
 */
#include "diagram/kfgObjectFrames.h"

#include "diagram/kfgSymbolMath.h"
#include "util/kfgMessages.h"

#include <QString>

#include <algorithm>
#include <initializer_list>

using kSymbolMath::Fx;

namespace {

// Depth of the notch of the arrow-like symbols: half the height for very wide ones, 15 % of the
// width for wide ones, a fifth of the width otherwise.
int FNotch(int pW, int pH)
{
    // Both comparisons are strict, so an exact ratio falls to the next rule. 500 x 100 gives half
    // the height, 50; 400 x 100 is exactly 4:1 and gives 15 % of the width, 60; 200 x 100 is
    // exactly 2:1 and gives a fifth of the width, 40.
    if (4 * pH < pW)
        return Fx(0.5, pH);
    if (2 * pH < pW)
        return Fx(0.15, pW);
    return Fx(0.2, pW);
}

void FSet(TObjFrame& pFrame, int pSides, std::initializer_list<QPoint> pPoints)
{
    // Sides is passed separately because the list also holds the closing point and any inner
    // points. Nothing checks the list against the capacity of Points, and entries past Count keep
    // their earlier contents, so readers must stop at Count.
    pFrame.Sides = pSides;
    pFrame.Count = int(pPoints.size());
    int i = 0;
    for (const QPoint& point : pPoints)
        pFrame.Points[i++] = point;
}

// Bounding box plus detail points.
void FRect(TObjFrame& pFrame, int pW, int pH, std::initializer_list<QPoint> pDetails)
{
    // Sides 0 marks the box layout. The two corners take slots 0 and 1, so the inner points begin
    // at index 2.
    pFrame.Sides = 0;
    pFrame.Count = 2 + int(pDetails.size());
    pFrame.Points[0] = QPoint(0, 0);
    pFrame.Points[1] = QPoint(pW, pH);
    int i = 2;
    for (const QPoint& point : pDetails)
        pFrame.Points[i++] = point;
}

bool FIsBox(eObjType t)
{
    // These types are a plain box without inner lines. They are tested before the switch in
    // kfgDefineObjFrame, so a case added there for one of them has no effect until the type is
    // removed here.
    switch (t) {
    case 11: case 22: case 29: case 47: case 48: case 82: case 83: case 84: case 85: case 93: case 94:
    case 100: case 109: case 121: case 142: case 144: case 202: case 203: case 234: case 235: case 236:
        return true;
    default:
        return (t >= 130 && t <= 135) || (t >= 190 && t <= 197) || kfgIsObjBpmnEvent(t);
    }
}

}  // namespace

bool kfgDefineObjFrame(eObjType pType, int W, int H, TObjFrame& f)
{
    using P = QPoint;
    if (FIsBox(pType)) {
        FRect(f, W, H, {});
        return true;
    }
    const int halfH = Fx(0.5, H);
    const int halfW = Fx(0.5, W);
    switch (pType) {
    case 5: case 98: {
        const int x = FNotch(W, H);
        FSet(f, 5, {P(0, 0), P(W - x, 0), P(W, halfH), P(W - x, H), P(0, H), P(0, 0)});
        return true;
    }
    case 7: {
        const int x = FNotch(W, H);
        // The last two points are a line at height H - r that ends one pixel inside the slanted
        // edges, and q is how far those edges have moved sideways at that height. For 200 x 100, x
        // is 40, r is 10 and q is 2 * 40 * 10 / 100 = 8, so the line runs from (9, 90) to (167,
        // 90).
        const int r = Fx(0.1, H);
        // A height below 1 would divide by zero; such a symbol has no room for the line anyway.
        const int q = H > 0 ? (2 * x * r) / H : 0;
        FSet(f, 6, {P(0, 0), P(W - x, 0), P(W, halfH), P(W - x, H), P(0, H), P(x, halfH), P(0, 0),
                    P(q + 1, H - r), P(W - x - 1 + q, H - r)});
        return true;
    }
    case 10: case 231: case 232: case 233: {
        const int x = FNotch(W, H);
        FSet(f, 6, {P(0, 0), P(W - x, 0), P(W, halfH), P(W - x, H), P(0, H), P(x, halfH), P(0, 0)});
        return true;
    }
    case 12: {
        const int y = Fx(0.18, H);
        FSet(f, 5, {P(0, y), P(halfW, 0), P(W, y), P(W, H), P(0, H), P(0, y)});
        return true;
    }
    case 13: case 237:
        FSet(f, 6, {P(0, halfH), P(Fx(0.2, W), 0), P(Fx(0.8, W), 0), P(W, halfH), P(Fx(0.8, W), H),
                    P(Fx(0.2, W), H), P(0, halfH)});
        return true;
    case 14: case 238:
        FSet(f, 5, {P(0, 0), P(W, 0), P(W, Fx(0.8, H)), P(halfW, H), P(0, Fx(0.8, H)), P(0, 0)});
        return true;
    case 15:
        FSet(f, 4, {P(0, halfH), P(halfW, 0), P(W, halfH), P(halfW, H), P(0, halfH)});
        return true;
    case 16: case 21:
        // The inner line runs from 1 to H - 1, one pixel short of the border at either end; many
        // of the lists below do the same.
        FRect(f, W, H, {P(Fx(0.1, W), 1), P(Fx(0.1, W), H - 1)});
        return true;
    case 17: case 30: case 124:
        FRect(f, W, H, {P(Fx(0.1, W), 1), P(Fx(0.1, W), H - 1), P(Fx(0.9, W), 1), P(Fx(0.9, W), H - 1)});
        return true;
    case 20:
        FRect(f, W, H, {P(1, Fx(0.9, H)), P(W - 1, Fx(0.9, H))});
        return true;
    case 23:
        FRect(f, W, H, {P(1, 1), P(Fx(0.15, W), halfH), P(1, H - 1)});
        return true;
    case 24:
        FRect(f, W, H, {P(1, Fx(0.1, H)), P(W - 1, Fx(0.1, H))});
        return true;
    case 25: {
        // The cut is taken from the height and used in both directions, which keeps it at 45
        // degrees. At least 3 pixels remain on low symbols: a height of 10 gives 2, raised to 3.
        int c = Fx(0.22, H);
        if (c <= 2)
            c = 3;
        FSet(f, 6, {P(0, c), P(c, 0), P(W, 0), P(W, H), P(c, H), P(0, H), P(0, c)});
        return true;
    }
    case 26: {
        const int x = FNotch(W, H);
        FSet(f, 5, {P(0, halfH), P(x, 0), P(W, 0), P(W, H), P(x, H), P(0, halfH)});
        return true;
    }
    case 27:
        FSet(f, 4, {P(Fx(0.15, W), 0), P(Fx(0.85, W), 0), P(W, H), P(0, H), P(Fx(0.15, W), 0)});
        return true;
    case 28: {
        // The fold's depth is taken from the width, whatever the height.
        const int k = Fx(0.15, W);
        const int x = Fx(0.85, W);
        // The outline is closed at the sixth point. The seventh goes back along the top edge to
        // (x, 0), where the fold starts, and the last two trace the fold down and out to the right
        // edge.
        FSet(f, 6, {P(0, 0), P(x, 0), P(W, k), P(W, H), P(0, H), P(0, 0), P(x, 0), P(x, k), P(W, k)});
        return true;
    }
    case 31:
        FRect(f, W, H, {P(Fx(0.9, W), 0), P(Fx(0.9, W), Fx(0.88, H)), P(0, Fx(0.88, H))});
        return true;
    case 32:
        FRect(f, W, H, {P(1, Fx(0.88, H)), P(W - 1, Fx(0.88, H))});
        return true;
    case 33: {
        // The margin follows the shorter side and is at least 2, so the inner box stays apart from
        // the border. For 100 x 60, m is 6 and the inner box runs from (7, 7) to (95, 55).
        int m = Fx(0.1, std::min(W, H));
        if (m <= 1)
            m = 2;
        FRect(f, W, H, {P(m + 1, m + 1), P(W + 1 - m, H + 1 - m)});
        return true;
    }
    case 34: {
        // Each group of four points traces a bracket open to the outside: in from the edge, down,
        // and back out. The second group mirrors the first at the right edge.
        const int a = Fx(0.2, H);
        const int b = Fx(0.1, W);
        FRect(f, W, H, {P(1, a), P(b, a), P(b, H - a), P(1, H - a), P(W - 1, a), P(W - b, a), P(W - b, H - a),
                        P(W - 1, H - a)});
        return true;
    }
    case 35: {
        const int x = Fx(0.85, W);
        const int y = Fx(0.2, H);
        FSet(f, 8, {P(0, 0), P(x, 0), P(x, y), P(W, y), P(W, H - y), P(x, H - y), P(x, H), P(0, H), P(0, 0)});
        return true;
    }
    case 36: {
        // A single size taken from the shorter side serves both directions, so the corner lines
        // keep their slope however the symbol is stretched. Each pair of points is one corner
        // line.
        const int c = int(kfgTruncSum(-1, 0.3, std::min(W, H)));
        FRect(f, W, H, {P(1, c), P(c, 1), P(1, H - c), P(c, H - 1), P(W - 1, c), P(W - c, 1), P(W - 1, H - c),
                        P(W - c, H - 1)});
        return true;
    }
    case 40:
        FSet(f, 5, {P(0, Fx(0.2, H)), P(halfW, 0), P(W, Fx(0.2, H)), P(W, H), P(0, H), P(0, Fx(0.2, H)),
                    P(0, Fx(0.9, H)), P(W, Fx(0.9, H))});
        return true;
    case 41:
        FSet(f, 5, {P(0, Fx(0.2, H)), P(halfW, 0), P(W, 0), P(W, H), P(0, H), P(0, Fx(0.2, H)), P(0, Fx(0.9, H)),
                    P(W, Fx(0.9, H))});
        return true;
    case 46: case 99:
        FSet(f, 6, {P(halfW, 0), P(W, Fx(0.25, H)), P(W, Fx(0.75, H)), P(halfW, H), P(0, Fx(0.75, H)),
                    P(0, Fx(0.25, H)), P(halfW, 0)});
        return true;
    case 50:
        FRect(f, W, H, {P(Fx(0.06, W), 1), P(Fx(0.12, W), H - 1), P(Fx(0.88, W), 1), P(Fx(0.94, W), H - 1)});
        return true;
    case 51:
        FRect(f, W, H, {P(Fx(0.15, W), H - 1), P(Fx(0.15, W), Fx(0.9, H)), P(Fx(0.85, W), Fx(0.9, H)),
                        P(Fx(0.85, W), H - 1)});
        return true;
    case 52:
        FSet(f, 6, {P(0, 0), P(W, 0), P(W, H), P(Fx(0.8, W), Fx(0.9, H)), P(Fx(0.2, W), H), P(0, Fx(0.9, H)),
                    P(0, 0)});
        return true;
    case 53:
        FRect(f, W, H, {P(1, 1), P(Fx(0.25, W), Fx(0.2, H)), P(Fx(0.75, W), Fx(0.2, H)), P(W - 1, 1)});
        return true;
    case 54:
        // The four points after the closing one form two separate lines: a horizontal at 16 % of
        // the height and a vertical at a tenth of the width.
        FSet(f, 5, {P(Fx(0.1, W), 0), P(W, 0), P(W, H), P(0, H), P(0, Fx(0.16, H)), P(Fx(0.1, W), 0),
                    P(0, Fx(0.16, H)), P(W, Fx(0.16, H)), P(Fx(0.1, W), 0), P(Fx(0.1, W), H)});
        return true;
    case 55:
        FSet(f, 8, {P(0, 0), P(W, 0), P(W, Fx(0.2, H)), P(Fx(0.9, W), Fx(0.2, H)), P(Fx(0.9, W), Fx(0.8, H)),
                    P(W, Fx(0.8, H)), P(W, H), P(0, H), P(0, 0)});
        return true;
    case 56:
        FSet(f, 6, {P(Fx(0.15, W), 0), P(W, 0), P(W, Fx(0.85, H)), P(Fx(0.85, W), H), P(0, H), P(0, Fx(0.15, H)),
                    P(Fx(0.15, W), 0)});
        return true;
    case 57: {
        const int l = Fx(0.12, W);
        const int r = Fx(0.88, W);
        // Each side has a vertical line followed by three short ticks at the quarter heights, two
        // points per line. With the two box corners this makes 18 points, the longest list here,
        // so Points must hold at least that many.
        const int q1 = Fx(0.25, H), q2 = Fx(0.5, H), q3 = Fx(0.75, H);
        FRect(f, W, H, {P(l, 1), P(l, H - 1), P(1, q1), P(l, q1), P(1, q2), P(l, q2), P(1, q3), P(l, q3),
                        P(r, 1), P(r, H - 1), P(W - 1, q1), P(r, q1), P(W - 1, q2), P(r, q2), P(W - 1, q3), P(r, q3)});
        return true;
    }
    case 58:
        FSet(f, 6, {P(0, Fx(0.2, H)), P(Fx(0.2, W), 0), P(Fx(0.8, W), 0), P(W, Fx(0.2, H)), P(W, H), P(0, H),
                    P(0, Fx(0.2, H)), P(Fx(0.22, W), Fx(0.1, H)), P(Fx(0.78, W), Fx(0.1, H))});
        return true;
    case 59:
        FRect(f, W, H, {P(Fx(0.1, W), Fx(0.1, H)), P(Fx(0.9, W), Fx(0.1, H)), P(Fx(0.1, W), Fx(0.9, H)),
                        P(Fx(0.9, W), Fx(0.9, H))});
        return true;
    case 60:
        FSet(f, 5, {P(halfW, 0), P(W, Fx(0.25, H)), P(Fx(0.75, W), H), P(Fx(0.25, W), H), P(0, Fx(0.25, H)),
                    P(halfW, 0)});
        return true;
    case 61:
        // Subtracting the left inset from W makes both slants equally wide; a separately rounded
        // 85 % of W may differ by a pixel.
        FSet(f, 5, {P(Fx(0.15, W), 0), P(W, 0), P(W - Fx(0.15, W), H), P(0, H), P(0, Fx(0.25, H)),
                    P(Fx(0.15, W), 0)});
        return true;
    case 62:
        FSet(f, 4, {P(Fx(0.15, W), 0), P(W, 0), P(W - Fx(0.15, W), H), P(0, H), P(Fx(0.15, W), 0)});
        return true;
    case 63: {
        const int x = Fx(0.8, W);
        FSet(f, 8, {P(Fx(0.15, W), 0), P(x, 0), P(x, Fx(0.2, H)), P(W, Fx(0.2, H)), P(W, Fx(0.8, H)),
                    P(x, Fx(0.8, H)), P(x, H), P(0, H), P(Fx(0.15, W), 0)});
        return true;
    }
    case 64:
        FRect(f, W, H, {P(1, 1), P(Fx(0.15, W), halfH), P(1, H - 1), P(W - 1, 1), P(Fx(0.85, W), halfH),
                        P(W - 1, H - 1)});
        return true;
    case 65: case 73: {
        const int m = Fx(0.1, std::min(W, H));
        FRect(f, W, H, {P(m, m), P(W - m, H - m)});
        return true;
    }
    case 70: {
        // The cuts scale with width and height independently, so the corners flatten with the
        // symbol instead of staying at 45 degrees. Type 111 is built the same way with smaller
        // cuts.
        const int a = Fx(0.3, W), b = Fx(0.3, H);
        FSet(f, 8, {P(a, 0), P(W - a, 0), P(W, b), P(W, H - b), P(W - a, H), P(a, H), P(0, H - b), P(0, b), P(a, 0)});
        return true;
    }
    case 71: {
        const int a = Fx(0.3, W);
        FSet(f, 6, {P(a, 0), P(W, 0), P(W, H), P(a, H), P(0, Fx(0.7, H)), P(0, Fx(0.3, H)), P(a, 0),
                    P(Fx(0.9, W), 1), P(Fx(0.9, W), H - 1)});
        return true;
    }
    case 72: {
        const int a = Fx(0.2, W), b = Fx(0.2, H);
        FSet(f, 12, {P(a, 0), P(W - a, 0), P(W - a, b), P(W, b), P(W, H - b), P(W - a, H - b), P(W - a, H),
                     P(a, H), P(a, H - b), P(0, H - b), P(0, b), P(a, b), P(a, 0)});
        return true;
    }
    case 80: case 141:
        // The points trace a bracket along the left edge whose arms are 15 pixels long at any
        // width; only its height follows the symbol.
        FRect(f, W, H, {P(15, 0), P(0, 0), P(0, H), P(15, H)});
        return true;
    case 81:
        FRect(f, W, H, {P(0, H), P(W, H), P(W, 0)});
        return true;
    case 86:
        FSet(f, 3, {P(halfW, 0), P(W, H), P(0, H), P(halfW, 0)});
        return true;
    case 87:
        FSet(f, 3, {P(0, 0), P(W, 0), P(halfW, H), P(0, 0)});
        return true;
    case 88:
        FSet(f, 3, {P(W, 0), P(0, halfH), P(W, H), P(W, 0)});
        return true;
    case 89:
        FSet(f, 3, {P(0, 0), P(W, halfH), P(0, H), P(0, 0)});
        return true;
    case 90:
        FRect(f, W, H, {P(Fx(0.25, W), Fx(0.75, H)), P(halfW, Fx(0.2, H)), P(Fx(0.75, W), Fx(0.75, H))});
        return true;
    case 91:
        FRect(f, W, H, {P(Fx(0.25, W), Fx(0.25, H)), P(halfW, Fx(0.8, H)), P(Fx(0.75, W), Fx(0.25, H))});
        return true;
    case 92:
        FRect(f, W, H, {P(Fx(0.25, W), Fx(0.25, H)), P(Fx(0.75, W), Fx(0.75, H)), P(Fx(0.25, W), Fx(0.75, H)),
                        P(Fx(0.75, W), Fx(0.25, H))});
        return true;
    case 95:
        FSet(f, 4, {P(Fx(0.25, W), 0), P(Fx(0.75, W), 0), P(W, H), P(0, H), P(Fx(0.25, W), 0)});
        return true;
    case 96:
        FSet(f, 4, {P(0, 0), P(W, 0), P(Fx(0.75, W), H), P(Fx(0.25, W), H), P(0, 0)});
        return true;
    case 97:
        FSet(f, 4, {P(halfW, 0), P(W, halfH), P(halfW, H), P(0, halfH), P(halfW, 0)});
        return true;
    case 101:
        FSet(f, 6, {P(0, 0), P(Fx(0.75, W), 0), P(W, Fx(0.25, H)), P(W, H - Fx(0.25, H)), P(Fx(0.75, W), H),
                    P(0, H), P(0, 0)});
        return true;
    case 102: case 103: case 104:
        FSet(f, 7, {P(0, halfH), P(Fx(0.15, W), Fx(0.15, H)), P(halfW, 0), P(W, 0), P(W, H), P(halfW, H),
                    P(Fx(0.15, W), H - Fx(0.15, H)), P(0, halfH)});
        // Type 103 has an additional vertical line. FSet has just filled slots 0 to 7, so the line
        // goes into 8 and 9 and Count is raised by hand; Sides stays 7, as the outline is
        // unchanged.
        if (pType == 103) {
            f.Points[8] = P(Fx(0.92, W), 1);
            f.Points[9] = P(Fx(0.92, W), H - 1);
            f.Count = 10;
        }
        return true;
    case 110:
        FSet(f, 5, {P(0, halfH), P(Fx(0.1, W), 0), P(W, 0), P(Fx(0.9, W), H), P(Fx(0.1, W), H), P(0, halfH)});
        return true;
    case 111: {
        const int a = Fx(0.15, W), b = Fx(0.15, H);
        FSet(f, 8, {P(a, 0), P(W - a, 0), P(W, b), P(W, H - b), P(W - a, H), P(a, H), P(0, H - b), P(0, b), P(a, 0)});
        return true;
    }
    case 112:
        FRect(f, W, H, {P(Fx(0.15, W), 1), P(1, halfH), P(Fx(0.15, W), H - 1)});
        return true;
    case 120:
        FRect(f, W, H, {P(1, Fx(0.12, H)), P(W - 1, Fx(0.12, H)), P(1, Fx(0.88, H)), P(W - 1, Fx(0.88, H))});
        return true;
    case 122:
        FRect(f, W, H, {P(Fx(0.12, W), Fx(0.2, H)), P(Fx(0.12, W), H - Fx(0.2, H))});
        return true;
    case 123:
        FRect(f, W, H, {P(Fx(0.12, W), Fx(0.2, H)), P(Fx(0.12, W), H - Fx(0.2, H)), P(Fx(0.88, W), Fx(0.2, H)),
                        P(Fx(0.88, W), H - Fx(0.2, H))});
        return true;
    case 140:
        FSet(f, 5, {P(0, 0), P(Fx(0.8, W), 0), P(W, Fx(0.2, H)), P(W, H), P(0, H), P(0, 0),
                    P(Fx(0.8, W), Fx(0.2, H))});
        return true;
    case 143:
        FRect(f, W, H, {P(1, 1), P(halfW, Fx(0.3, H)), P(W - 1, 1)});
        return true;
    case 150: case 151: case 152: case 153: case 154: case 155: case 156: {
        // Halves are rounded up to put the diamond's tips on whole pixels. W = 41 gives a = 21 and
        // a right tip at 41; W = 40 gives a = 20 and a right tip at 39, so an even size ends one
        // pixel inside the box.
        const int a = W / 2 + W % 2;
        const int b = H / 2 + H % 2;
        FSet(f, 4, {P(a, 0), P(2 * a - 1, b), P(a, 2 * b - 1), P(0, b), P(a, 0)});
        return true;
    }
    case 220:
        FRect(f, W, H, {P(1, H - 1), P(Fx(0.1, W), 1)});
        return true;
    case 227:
        FSet(f, 5, {P(Fx(0.12, W), 0), P(W, 0), P(W, H), P(Fx(0.12, W), H), P(0, halfH), P(Fx(0.12, W), 0)});
        return true;
    default:
        // Pools and lanes have no case above either, since their frame also needs a header size;
        // they belong to kfgObjLaneDefineFrame.
        kfgLogWarning(QStringLiteral(" EXCEPCIÓN INTERNA DEL SISTEMA \r\n \r\n Llamada inválida de la función \r\n \r\n ")
                      + QStringLiteral("kfgDefineObjFrame"));
        return false;
    }
}

bool kfgIsObjHorizontalPoolOrLane(eObjType pType)
{
    // The vertical types are listed in kfgObjLaneDefineFrame, which asks this function first, so a
    // type entered in both places is treated as horizontal.
    return pType == 145 || pType == 146 || pType == 200 || (pType >= 239 && pType <= 242);
}

bool kfgObjLaneDefineFrame(eObjType pType, int W, int H, TObjFrame& f, int h)
{
    f.Count = 5;
    f.Sides = 0;
    f.Points[0] = QPoint(0, 0);
    // With W = 300, H = 100 and h = 20 a horizontal lane gets (0,0), (20,100), (300,100), (300,0),
    // (20,0). Points 0 and 1 span the header, points 1 and 3 the body; the pool and lane drawing
    // relies on these indexes in both orientations.
    if (kfgIsObjHorizontalPoolOrLane(pType)) {
        f.Points[1] = QPoint(h, H);
        f.Points[2] = QPoint(W, H);
        f.Points[3] = QPoint(W, 0);
        f.Points[4] = QPoint(h, 0);
        return true;
    }
    if (pType == 147 || pType == 148 || pType == 201 || (pType >= 243 && pType <= 246)) {
        f.Points[1] = QPoint(W, h);
        f.Points[2] = QPoint(W, H);
        f.Points[3] = QPoint(0, H);
        f.Points[4] = QPoint(0, h);
        return true;
    }
    kfgLogWarning(QStringLiteral("To call the routine kfgObjLaneDefineFrame the object must be a pool or a lane"));
    return false;
}
