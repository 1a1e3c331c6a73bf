// The four side builders of the route record: one case table per face of the origin object.
#include "diagram/kClassPath.h"
#include "diagram/kfgSymbolMath.h"

#include "util/kfgNumeric.h"

#include <algorithm>
#include <cmath>

namespace {

} // namespace

// The margin is a double, so rectangle edge plus or minus margin can carry a fraction; cutting
// toward zero turns 79.5 into 79 and -0.5 into 0. The tables pass their clearance lines through
// here, so that tests such as k != d.y() compare whole coordinates with whole coordinates.
int kClassPath::FM(double pValue) const
{
    return kSymbolMath::FTrunc(pValue);
}

// Route with one bend: origin dock, corner, destination dock. Nothing on it can be moved, so the
// breaks, HotSpotVertical and HotSpotPoint keep whatever an earlier routing left and mean
// something only while HotSpotExists is true.
void kClassPath::FSimple(const QPoint& pCorner)
{
    // Storing zero together with the simple type makes a later FNormal see a type change and start
    // again from 50, unless KeepHotSpotPercent holds the caller's percent.
    if (!KeepHotSpotPercent)
        HotSpotPercent = 0;
    PathType = ePathTypeSimple;
    HotSpotExists = false;
    Points[1] = pCorner;
    Points[2] = DestinyPoint;
    QuantPoints = 3;
}

// Returns the coordinate of the movable segment, placed by percent between two limits: 0 gives
// pBreak0, the line near the origin, and 100 gives pBreak100, the line near the destination.
// pVertical true means the result is a y, so the segment itself is horizontal and moves up and
// down; false means it is an x.
int kClassPath::FNormal(int pBreak0, int pBreak100, bool pVertical)
{
    // The test needs the type of the previous routing, so it has to run before PathType is
    // overwritten. While the type stays normal, a percent that was already set survives rerouting.
    if (!KeepHotSpotPercent && PathType != ePathTypeNormal)
        HotSpotPercent = 50;
    PathType = ePathTypeNormal;
    HotSpotVertical = pVertical;
    HotSpotBreak_0 = pBreak0;
    HotSpotBreak_100 = pBreak100;
    // With breaks 280 and 120 and percent 25 this is 75 * 160 = 12000, and the result is 120 + 120
    // = 240. The multiplication runs in 64 bits so that large coordinates do not overflow it, and
    // the cut is applied to the finished sum.
    const qint64 product = static_cast<qint64>(100 - HotSpotPercent) * (pBreak0 - pBreak100);
    return kSymbolMath::FTrunc(pBreak100 + product / 100.0);
}

// Returns the coordinate of a segment that runs outside the objects, where only the near side has
// a limit. The percent pushes it away from pBreak0, toward larger coordinates when pPlus is true
// and smaller ones otherwise, up to 60 margins at 100 percent. A change of type starts it at 0,
// directly on pBreak0.
int kClassPath::FSpecial(int pBreak0, bool pPlus, bool pVertical)
{
    if (!KeepHotSpotPercent && PathType != ePathTypeSpecial)
        HotSpotPercent = 0;
    PathType = ePathTypeSpecial;
    HotSpotVertical = pVertical;
    HotSpotBreak_0 = pBreak0;
    // The factor 0.6 is the 60 margins of HotSpotBreak_100 divided by 100 percent, so both lines
    // must change together. With margin 20, pBreak0 200 and percent 10, r is 120: the segment lies
    // at 320 and the far break at 1400.
    const int r = kfgRound(HotSpotPercent * 0.6 * Margin);
    HotSpotBreak_100 = kSymbolMath::FTrunc(pBreak0 + (pPlus ? 60.0 : -60.0) * Margin);
    return pPlus ? pBreak0 + r : pBreak0 - r;
}

// Stores the bends and closes the route with the destination dock. Points[0] is not written here,
// so it must already hold the origin dock. pFirstH is the index of the first end of the movable
// segment, counted in Points and not in pMiddle; pExists is false where that segment has no length
// and there is nothing to drag.
void kClassPath::FSetPoints(std::initializer_list<QPoint> pMiddle, int pFirstH, bool pExists)
{
    // Four bends are the most that fit: they fill slots 1 to 4, the destination takes slot 5, and
    // QuantPoints becomes 6, which is cMaxPoints. Slots beyond QuantPoints keep older values.
    int n = 1;
    for (const QPoint& point : pMiddle)
        Points[n++] = point;
    Points[n++] = DestinyPoint;
    QuantPoints = n;
    HotSpotExists = pExists;
    // Both ends must lie inside the route just stored, so the points have to be written first. The
    // midpoint is set even when pExists is false, and the sum is formed in double so that two
    // large coordinates cannot overflow an int.
    const QPoint a = Points[pFirstH];
    const QPoint b = Points[pFirstH + 1];
    HotSpotPoint = QPoint(kSymbolMath::FTrunc((a.x() + static_cast<double>(b.x())) / 2.0), kSymbolMath::FTrunc((a.y() + static_cast<double>(b.y())) / 2.0));
}

// Shorthands of the tables: o and d the dock points, O and D the rectangles, M the margin.
#define ROUTE_NAMES                                                                      \
    const TRect& O = OriginRect;                                                         \
    const TRect& D = DestinyRect;                                                        \
    const QPoint o = OriginPoint;                                                        \
    const QPoint d = DestinyPoint;                                                       \
    const double M = Margin;                                                             \
    const int side = (DestinySide >= 3 && DestinySide <= 5) ? DestinySide : 6;           \
    const int region = (Region >= 2 && Region <= 10) ? Region : 6;                        \
    (void)O; (void)D; (void)o; (void)d; (void)M;                                          \
    if (region == 6) { FStraight(); return; }

// Overlapping rectangles join the two dock points directly.
void kClassPath::FStraight()
{
    // Region 6 leads here, and so does a region outside 2 to 10, because ROUTE_NAMES folds those
    // into 6. The result has no bend and no movable segment, only slots 0 and 1.
    if (!KeepHotSpotPercent)
        HotSpotPercent = 0;
    PathType = ePathTypeSimple;
    HotSpotExists = false;
    Points[1] = DestinyPoint;
    QuantPoints = 2;
}

// Table for a connector that leaves the origin's upper face. The key's last digit is the
// destination face: 3 top, 4 bottom, 5 left, 6 right. The region in front places the destination
// relative to the origin: 2, 3, 4 above left, above and above right; 5 and 7 left and right; 8, 9,
// 10 below left, below and below right. The other three tables use the same key.
void kClassPath::FRouteFromTop()
{
    // The macro declares the short names and also returns from the method after FStraight when the
    // region is 6, so nothing below this line runs for overlapping objects.
    ROUTE_NAMES
    const int midO = kSymbolMath::FTrunc((O.Left + static_cast<double>(O.Right)) / 2.0);
    int H = 0;
    // Region 9 with side 3 gives 93 and region 10 with side 3 gives 103, so keys cannot collide.
    // Eight regions times four sides are all listed, which leaves nothing for the default branch.
    switch (region * 10 + side) {
    case 23: H = FSpecial(FM(D.Top - M), false, true); FSetPoints({{o.x(), H}, {d.x(), H}}, 1); break;
    case 24: H = FNormal(FM(O.Top - M), FM(D.Bottom + M), true); FSetPoints({{o.x(), H}, {d.x(), H}}, 1); break;
    case 25: H = FNormal(FM(O.Top - M), FM(D.Bottom + M), true);
        FSetPoints({{o.x(), H}, {FM(D.Left - M), H}, {FM(D.Left - M), d.y()}}, 1); break;
    case 26: FSimple({o.x(), d.y()}); break;
    case 33: {
        // Going straight up from o would run into the destination when o.x lies within its width
        // plus margin. FCase may answer from a given case, so a row can be taken that the
        // rectangles alone would not choose. Outcomes are kept in the order asked: adding,
        // dropping or swapping an FCase call changes what a stored case means.
        const bool inside = FCase(D.Left - M <= o.x() && o.x() <= D.Right + M);
        if (!inside) {
            H = FSpecial(FM(D.Top - M), false, true);
            FSetPoints({{o.x(), H}, {d.x(), H}}, 1);
        } else {
            H = FNormal(FM(O.Top - M), FM(D.Bottom + M), true);
            // The route passes the destination on the side where the origin dock lies, and equal x
            // goes right. Take margin 20, o (130,300) on the origin's top, and a destination from
            // x 100 to 200 and y 50 to 100 with d (150,50). At percent 50 H is 200 and x is 80,
            // giving (130,300), (130,200), (80,200), (80,30), (150,30), (150,50).
            const int x = FCase(o.x() < d.x()) ? FM(D.Left - M) : FM(D.Right + M);
            FSetPoints({{o.x(), H}, {x, H}, {x, FM(D.Top - M)}, {d.x(), FM(D.Top - M)}}, 1);
        }
        break;
    }
    // With both docks on the same x the route is one vertical line; the four points are still
    // stored, but the horizontal piece has zero length and so offers no hot spot.
    case 34: H = FNormal(FM(O.Top - M), FM(D.Bottom + M), true); FSetPoints({{o.x(), H}, {d.x(), H}}, 1, o.x() != d.x()); break;
    case 35:
        // A single corner works only if o is at least one margin left of the destination's left
        // face. With d.x 100 and margin 20, o.x 80 gets the corner and 81 gets the detour around
        // the left side.
        if (FCase(o.x() > d.x() - M)) {
            H = FNormal(FM(O.Top - M), FM(D.Bottom + M), true);
            FSetPoints({{o.x(), H}, {FM(D.Left - M), H}, {FM(D.Left - M), d.y()}}, 1);
        } else
            FSimple({o.x(), d.y()});
        break;
    case 36:
        if (FCase(o.x() < d.x() + M)) {
            H = FNormal(FM(O.Top - M), FM(D.Bottom + M), true);
            FSetPoints({{o.x(), H}, {FM(D.Right + M), H}, {FM(D.Right + M), d.y()}}, 1);
        } else
            FSimple({o.x(), d.y()});
        break;
    case 43: H = FSpecial(FM(D.Top - M), false, true); FSetPoints({{o.x(), H}, {d.x(), H}}, 1); break;
    case 44: H = FNormal(FM(O.Top - M), FM(D.Bottom + M), true); FSetPoints({{o.x(), H}, {d.x(), H}}, 1); break;
    case 45: FSimple({o.x(), d.y()}); break;
    case 46: H = FSpecial(FM(D.Top - M), false, true);
        FSetPoints({{o.x(), H}, {FM(D.Right + M), H}, {FM(D.Right + M), d.y()}}, 1); break;
    case 53: H = FSpecial(FM(std::min(O.Top, D.Top) - M), false, true); FSetPoints({{o.x(), H}, {d.x(), H}}, 1); break;
    // The movable piece is now the vertical one in the gap between the two objects, Points[2] to
    // Points[3], hence the x breaks and index 2.
    case 54: H = FNormal(FM(O.Left - M), FM(D.Right + M), false);
        FSetPoints({{o.x(), FM(O.Top - M)}, {H, FM(O.Top - M)}, {H, FM(D.Bottom + M)}, {d.x(), FM(D.Bottom + M)}}, 2); break;
    case 55: H = FSpecial(FM(std::min(O.Top, D.Top) - M), false, true);
        FSetPoints({{o.x(), H}, {FM(D.Left - M), H}, {FM(D.Left - M), d.y()}}, 1); break;
    case 56: {
        H = FNormal(FM(O.Left - M), FM(D.Right + M), false);
        // The first leg must rise at least to the clearance line above the origin, or further if
        // the destination dock is higher. With O.Top 200 and margin 20, d.y 190 gives k 180 and a
        // movable piece from 180 to 190; d.y 150 gives k 150, the piece shrinks to nothing and the
        // hot spot is switched off.
        const int k = std::min(FM(O.Top - M), d.y());
        FSetPoints({{o.x(), k}, {H, k}, {H, d.y()}}, 2, k != d.y());
        break;
    }
    case 73: H = FSpecial(FM(std::min(O.Top, D.Top) - M), false, true); FSetPoints({{o.x(), H}, {d.x(), H}}, 1); break;
    case 74: H = FNormal(FM(O.Right + M), FM(D.Left - M), false);
        FSetPoints({{o.x(), FM(O.Top - M)}, {H, FM(O.Top - M)}, {H, FM(D.Bottom + M)}, {d.x(), FM(D.Bottom + M)}}, 2); break;
    case 75: {
        H = FNormal(FM(O.Right + M), FM(D.Left - M), false);
        const int k = std::min(FM(O.Top - M), d.y());
        FSetPoints({{o.x(), k}, {H, k}, {H, d.y()}}, 2, k != d.y());
        break;
    }
    case 76: H = FSpecial(FM(std::min(O.Top, D.Top) - M), false, true);
        FSetPoints({{o.x(), H}, {FM(D.Right + M), H}, {FM(D.Right + M), d.y()}}, 1); break;
    case 83: H = FSpecial(FM(O.Top - M), false, true); FSetPoints({{o.x(), H}, {d.x(), H}}, 1); break;
    case 84: H = FNormal(FM(O.Left - M), FM(D.Right + M), false);
        FSetPoints({{o.x(), FM(O.Top - M)}, {H, FM(O.Top - M)}, {H, FM(D.Bottom + M)}, {d.x(), FM(D.Bottom + M)}}, 2); break;
    case 85: H = FSpecial(FM(O.Top - M), false, true);
        FSetPoints({{o.x(), H}, {FM(D.Left - M), H}, {FM(D.Left - M), d.y()}}, 1); break;
    case 86: H = FNormal(FM(O.Left - M), FM(D.Right + M), false);
        FSetPoints({{o.x(), FM(O.Top - M)}, {H, FM(O.Top - M)}, {H, d.y()}}, 2); break;
    case 93: {
        // The destination's top dock lies under the origin when d.x is within the origin's width
        // plus margin, so a drop from above would cut through the origin. Outside that range the
        // route goes over the origin and straight down at d.x.
        const bool inside = FCase(O.Left - M <= d.x() && d.x() <= O.Right + M);
        if (!inside) {
            H = FSpecial(FM(O.Top - M), false, true);
            FSetPoints({{o.x(), H}, {d.x(), H}}, 1);
        } else {
            H = FNormal(FM(O.Bottom + M), FM(D.Top - M), true);
            // The route first rounds the origin on the side nearer to d.x, and a dock exactly in
            // the middle goes left. With O from 100 to 200 and margin 20, d.x 150 gives x 80 and
            // d.x 151 gives x 220. The movable piece is the last horizontal one, between the
            // objects, so its index is 3.
            const int x = FCase(d.x() <= midO) ? FM(O.Left - M) : FM(O.Right + M);
            FSetPoints({{o.x(), FM(O.Top - M)}, {x, FM(O.Top - M)}, {x, H}, {d.x(), H}}, 3);
        }
        break;
    }
    case 94:
        if (FCase(d.x() > midO))
            H = FSpecial(FM(std::max(O.Right, D.Right) + M), true, false);
        else {
            H = FSpecial(FM(std::min(O.Left, D.Left) - M), false, false);
            // With margin 20, a leftmost edge at 100 and percent 10, FSpecial returns 80 - 120 =
            // -40 and the column is put at 20. Only the drawn column changes; the percent and both
            // breaks stay as FSpecial set them.
            if (H < M)
                H = kSymbolMath::FTrunc(M);  // the detour never runs left of the margin
        }
        FSetPoints({{o.x(), FM(O.Top - M)}, {H, FM(O.Top - M)}, {H, FM(D.Bottom + M)}, {d.x(), FM(D.Bottom + M)}}, 2);
        break;
    case 95: {
        H = FSpecial(FM(O.Top - M), false, true);
        // The column has to clear both objects because it passes the origin on its way down, so
        // the outermost left edge of the two counts.
        const int x = FM(std::min(D.Left, O.Left) - M);
        FSetPoints({{o.x(), H}, {x, H}, {x, d.y()}}, 1);
        break;
    }
    case 96: {
        H = FSpecial(FM(O.Top - M), false, true);
        const int x = FM(std::max(D.Right, O.Right) + M);
        FSetPoints({{o.x(), H}, {x, H}, {x, d.y()}}, 1);
        break;
    }
    case 103: H = FSpecial(FM(O.Top - M), false, true); FSetPoints({{o.x(), H}, {d.x(), H}}, 1); break;
    case 104: H = FNormal(FM(O.Right + M), FM(D.Left - M), false);
        FSetPoints({{o.x(), FM(O.Top - M)}, {H, FM(O.Top - M)}, {H, FM(D.Bottom + M)}, {d.x(), FM(D.Bottom + M)}}, 2); break;
    case 105: H = FNormal(FM(O.Right + M), FM(D.Left - M), false);
        FSetPoints({{o.x(), FM(O.Top - M)}, {H, FM(O.Top - M)}, {H, d.y()}}, 2); break;
    case 106: H = FSpecial(FM(O.Top - M), false, true);
        FSetPoints({{o.x(), H}, {FM(D.Right + M), H}, {FM(D.Right + M), d.y()}}, 1); break;
    default: break;
    }
}

// Table for the lower face, largely the upper one turned upside down: the first leg goes down, so
// clearance lines below the origin take the place of those above it, and max takes the place of
// min.
void kClassPath::FRouteFromBottom()
{
    ROUTE_NAMES
    const int midO = kSymbolMath::FTrunc((O.Left + static_cast<double>(O.Right)) / 2.0);
    // Measured from the dock point and not from O.Bottom; the two agree as long as the dock lies
    // on the lower edge.
    const int below = FM(o.y() + M);
    int H = 0;
    switch (region * 10 + side) {
    // The dock faces away from the destination, so the route dips below the origin, climbs past
    // its right side and comes down on the destination's top. The climbing column is the movable
    // piece.
    case 23: H = FSpecial(FM(O.Right + M), true, false);
        FSetPoints({{o.x(), below}, {H, below}, {H, FM(D.Top - M)}, {d.x(), FM(D.Top - M)}}, 2); break;
    case 24: H = FSpecial(FM(O.Bottom + M), true, true); FSetPoints({{o.x(), H}, {d.x(), H}}, 1); break;
    case 25: H = FSpecial(FM(D.Left - M), false, false); FSetPoints({{o.x(), below}, {H, below}, {H, d.y()}}, 2); break;
    case 26: H = FSpecial(FM(O.Right + M), true, false); FSetPoints({{o.x(), below}, {H, below}, {H, d.y()}}, 2); break;
    case 33:
        if (FCase(d.x() < o.x()))
            H = FSpecial(FM(std::max(O.Right, D.Right) + M), true, false);
        else {
            H = FSpecial(FM(std::min(O.Left, D.Left) - M), false, false);
            // Same limit as in row 94 of the upper table: it corrects the drawn column after
            // FSpecial has set the percent and the breaks.
            if (H < M)
                H = kSymbolMath::FTrunc(M);  // the detour never runs left of the margin
        }
        FSetPoints({{o.x(), FM(O.Bottom + M)}, {H, FM(O.Bottom + M)}, {H, FM(D.Top - M)}, {d.x(), FM(D.Top - M)}}, 2);
        break;
    case 34: {
        // Climbing at d.x would cross the origin when d.x is within its width plus margin. In that
        // case the route rounds the origin first and then crosses between the objects at H, which
        // is the movable piece.
        const bool inside = FCase(O.Left - M <= d.x() && d.x() <= O.Right + M);
        if (!inside) {
            H = FSpecial(FM(O.Bottom + M), true, true);
            FSetPoints({{o.x(), H}, {d.x(), H}}, 1);
        } else {
            H = FNormal(FM(O.Top - M), FM(D.Bottom + M), true);
            const int x = FCase(d.x() > midO) ? FM(O.Right + M) : FM(O.Left - M);
            FSetPoints({{o.x(), FM(O.Bottom + M)}, {x, FM(O.Bottom + M)}, {x, H}, {d.x(), H}}, 3);
        }
        break;
    }
    case 35: H = FSpecial(FM(std::min(O.Left, D.Left) - M), false, false);
        FSetPoints({{o.x(), below}, {H, below}, {H, d.y()}}, 2); break;
    case 36: H = FSpecial(FM(std::max(O.Right, D.Right) + M), true, false);
        FSetPoints({{o.x(), below}, {H, below}, {H, d.y()}}, 2); break;
    case 43: H = FSpecial(FM(O.Left - M), false, false);
        FSetPoints({{o.x(), below}, {H, below}, {H, FM(D.Top - M)}, {d.x(), FM(D.Top - M)}}, 2); break;
    case 44: H = FSpecial(FM(O.Bottom + M), true, true); FSetPoints({{o.x(), H}, {d.x(), H}}, 1); break;
    case 45: H = FSpecial(FM(O.Left - M), false, false); FSetPoints({{o.x(), below}, {H, below}, {H, d.y()}}, 2); break;
    case 46: H = FSpecial(FM(D.Right + M), true, false); FSetPoints({{o.x(), below}, {H, below}, {H, d.y()}}, 2); break;
    case 53: H = FNormal(FM(O.Left - M), FM(D.Right + M), false);
        FSetPoints({{o.x(), FM(O.Bottom + M)}, {H, FM(O.Bottom + M)}, {H, FM(D.Top - M)}, {d.x(), FM(D.Top - M)}}, 2); break;
    case 54: H = FSpecial(FM(std::max(O.Bottom, D.Bottom) + M), true, true); FSetPoints({{o.x(), H}, {d.x(), H}}, 1); break;
    case 55: H = FSpecial(FM(std::max(O.Bottom, D.Bottom) + M), true, true);
        FSetPoints({{o.x(), H}, {FM(D.Left - M), H}, {FM(D.Left - M), d.y()}}, 1); break;
    case 56: {
        H = FNormal(FM(O.Left - M), FM(D.Right + M), false);
        // Mirror of the upper table: the leg goes down to the clearance line below the origin, or
        // on to d.y if that is lower. In the latter case k equals d.y and no movable piece
        // remains.
        const int k = std::max(FM(O.Bottom + M), d.y());
        FSetPoints({{o.x(), k}, {H, k}, {H, d.y()}}, 2, k != d.y());
        break;
    }
    case 73: H = FNormal(FM(O.Right + M), FM(D.Left - M), false);
        FSetPoints({{o.x(), FM(O.Bottom + M)}, {H, FM(O.Bottom + M)}, {H, FM(D.Top - M)}, {d.x(), FM(D.Top - M)}}, 2); break;
    case 74: H = FSpecial(FM(std::max(O.Bottom, D.Bottom) + M), true, true); FSetPoints({{o.x(), H}, {d.x(), H}}, 1); break;
    case 75: {
        H = FNormal(FM(O.Right + M), FM(D.Left - M), false);
        const int k = std::max(FM(O.Bottom + M), d.y());
        FSetPoints({{o.x(), k}, {H, k}, {H, d.y()}}, 2, k != d.y());
        break;
    }
    case 76: H = FSpecial(FM(std::max(O.Bottom, D.Bottom) + M), true, true);
        FSetPoints({{o.x(), H}, {FM(D.Right + M), H}, {FM(D.Right + M), d.y()}}, 1); break;
    case 83: H = FNormal(FM(O.Bottom + M), FM(D.Top - M), true); FSetPoints({{o.x(), H}, {d.x(), H}}, 1); break;
    case 84: {
        // A detour whose position follows the normal formula between its two breaks.
        if (!KeepHotSpotPercent && PathType != ePathTypeSpecial)
            HotSpotPercent = 0;
        // Set after the percent test above it, which still needs the type of the previous routing.
        PathType = ePathTypeSpecial;
        const int a = FM(D.Bottom + M);
        // The far break is 60 margins below the near one, the same reach that FSpecial gives.
        const int b = kSymbolMath::FTrunc(a + 60 * M);
        HotSpotVertical = true;
        HotSpotBreak_0 = a;
        HotSpotBreak_100 = b;
        // With D.Bottom 400, margin 20 and percent 10, a is 420 and b is 1620, so H is 1620 - 90 *
        // 1200 / 100 = 540. Percent 0 gives a and 100 gives b. The value is cut here, whereas
        // FSpecial rounds its shift.
        H = kSymbolMath::FTrunc(b + static_cast<qint64>(100 - HotSpotPercent) * (a - b) / 100.0);
        FSetPoints({{o.x(), H}, {d.x(), H}}, 1);
        break;
    }
    case 85: H = FNormal(FM(O.Bottom + M), FM(D.Top - M), true);
        FSetPoints({{o.x(), H}, {FM(D.Left - M), H}, {FM(D.Left - M), d.y()}}, 1); break;
    case 86: FSimple({o.x(), d.y()}); break;
    case 93: H = FNormal(FM(O.Bottom + M), FM(D.Top - M), true); FSetPoints({{o.x(), H}, {d.x(), H}}, 1, o.x() != d.x()); break;
    case 94: {
        // The downward line is blocked when o.x is within the destination's width plus margin.
        // Otherwise it can pass beside the destination and turn up into its lower face from
        // D.Bottom plus margin.
        const bool inside = FCase(D.Left - M <= o.x() && o.x() <= D.Right + M);
        if (!inside) {
            H = FSpecial(FM(D.Bottom + M), true, true);
            FSetPoints({{o.x(), H}, {d.x(), H}}, 1);
        } else {
            H = FNormal(FM(O.Bottom + M), FM(D.Top - M), true);
            // The destination is passed on the side where o lies; equal x goes right, as in row 33
            // of the upper table.
            const int x = FCase(o.x() >= d.x()) ? FM(D.Right + M) : FM(D.Left - M);
            FSetPoints({{o.x(), H}, {x, H}, {x, FM(D.Bottom + M)}, {d.x(), FM(D.Bottom + M)}}, 1);
        }
        break;
    }
    case 95:
        // The limit value belongs to the simple corner: o.x exactly one margin left of d.x still
        // leaves a full margin to the destination's left face.
        if (FCase(o.x() <= d.x() - M))
            FSimple({o.x(), d.y()});
        else {
            H = FNormal(FM(O.Bottom + M), FM(D.Top - M), true);
            FSetPoints({{o.x(), H}, {FM(D.Left - M), H}, {FM(D.Left - M), d.y()}}, 1);
        }
        break;
    case 96:
        if (FCase(o.x() < d.x() + M)) {
            H = FNormal(FM(O.Bottom + M), FM(D.Top - M), true);
            FSetPoints({{o.x(), H}, {FM(D.Right + M), H}, {FM(D.Right + M), d.y()}}, 1);
        } else
            FSimple({o.x(), d.y()});
        break;
    case 103: H = FNormal(FM(O.Bottom + M), FM(D.Top - M), true); FSetPoints({{o.x(), H}, {d.x(), H}}, 1); break;
    case 104: H = FSpecial(FM(D.Bottom + M), true, true); FSetPoints({{o.x(), H}, {d.x(), H}}, 1); break;
    case 105: FSimple({o.x(), d.y()}); break;
    case 106: H = FSpecial(FM(D.Bottom + M), true, true);
        FSetPoints({{o.x(), H}, {FM(D.Right + M), H}, {FM(D.Right + M), d.y()}}, 1); break;
    default: break;
    }
}

// Table for the left face. The first leg is horizontal, so a one-bend route has its corner at
// (d.x, o.y), where the two previous tables have it at (o.x, d.y).
void kClassPath::FRouteFromLeft()
{
    ROUTE_NAMES
    const int left = FM(O.Left - M);
    int H = 0;
    switch (region * 10 + side) {
    case 23: H = FNormal(FM(O.Left - M), FM(D.Right + M), false);
        FSetPoints({{H, o.y()}, {H, FM(D.Top - M)}, {d.x(), FM(D.Top - M)}}, 1); break;
    case 24: FSimple({d.x(), o.y()}); break;
    case 25: H = FSpecial(FM(D.Left - M), false, false); FSetPoints({{H, o.y()}, {H, d.y()}}, 1); break;
    case 26: H = FNormal(FM(O.Left - M), FM(D.Right + M), false); FSetPoints({{H, o.y()}, {H, d.y()}}, 1); break;
    case 33: H = FSpecial(FM(std::min(O.Left, D.Left) - M), false, false);
        FSetPoints({{H, o.y()}, {H, FM(d.y() - M)}, {d.x(), FM(d.y() - M)}}, 1); break;
    case 34:
        // A dock that is not left of o cannot be reached by going left and turning once. The route
        // then steps out by one margin, crosses between the objects at H and enters from below.
        if (FCase(d.x() >= o.x())) {
            H = FNormal(FM(O.Top - M), FM(D.Bottom + M), true);
            FSetPoints({{left, o.y()}, {left, H}, {d.x(), H}}, 2);
        } else
            FSimple({d.x(), o.y()});
        break;
    case 35: H = FSpecial(FM(std::min(O.Left, D.Left) - M), false, false); FSetPoints({{H, o.y()}, {H, d.y()}}, 1); break;
    case 36: H = FNormal(FM(O.Top - M), FM(D.Bottom + M), true);
        FSetPoints({{left, o.y()}, {left, H}, {FM(D.Right + M), H}, {FM(D.Right + M), d.y()}}, 2); break;
    case 43: H = FSpecial(FM(O.Left - M), false, false);
        FSetPoints({{H, o.y()}, {H, FM(d.y() - M)}, {d.x(), FM(d.y() - M)}}, 1); break;
    case 44: H = FNormal(FM(O.Top - M), FM(D.Bottom + M), true); FSetPoints({{left, o.y()}, {left, H}, {d.x(), H}}, 2); break;
    case 45: H = FSpecial(FM(O.Left - M), false, false); FSetPoints({{H, o.y()}, {H, d.y()}}, 1); break;
    case 46: H = FNormal(FM(O.Top - M), FM(D.Bottom + M), true);
        FSetPoints({{left, o.y()}, {left, H}, {FM(D.Right + M), H}, {FM(D.Right + M), d.y()}}, 2); break;
    case 53:
        // With D.Top 100 and margin 20, o.y 80 is high enough to run left and turn down onto the
        // top dock. From 81 on the route must first climb to 80 in the gap between the objects.
        if (FCase(o.y() > D.Top - M)) {
            H = FNormal(FM(O.Left - M), FM(D.Right + M), false);
            FSetPoints({{H, o.y()}, {H, FM(D.Top - M)}, {d.x(), FM(D.Top - M)}}, 1, o.y() != FM(D.Top - M));
        } else
            FSimple({d.x(), o.y()});
        break;
    case 54:
        if (FCase(o.y() <= D.Bottom + M)) {
            H = FNormal(FM(O.Left - M), FM(D.Right + M), false);
            FSetPoints({{H, o.y()}, {H, FM(D.Bottom + M)}, {d.x(), FM(D.Bottom + M)}}, 1, o.y() != FM(D.Bottom + M));
        } else
            FSimple({d.x(), o.y()});
        break;
    case 55:
        // The destination's far face is wanted, so a level line from o would cross the object when
        // o.y is between its top and bottom, edges included and without margin. The route then
        // drops in the gap, passes underneath and returns to d from the left. Otherwise it runs
        // past and turns in one column beyond the destination.
        if (FCase(D.Top <= o.y() && o.y() <= D.Bottom)) {
            H = FNormal(FM(O.Left - M), FM(D.Right + M), false);
            FSetPoints({{H, o.y()}, {H, FM(D.Bottom + M)}, {FM(D.Left - M), FM(D.Bottom + M)}, {FM(D.Left - M), d.y()}}, 1,
                       o.y() != FM(D.Bottom + M));
        } else {
            H = FSpecial(FM(D.Left - M), false, false);
            FSetPoints({{H, o.y()}, {H, d.y()}}, 1);
        }
        break;
    case 56: H = FNormal(FM(O.Left - M), FM(D.Right + M), false); FSetPoints({{H, o.y()}, {H, d.y()}}, 1, o.y() != d.y()); break;
    case 73: H = FSpecial(FM(std::min(O.Top, D.Top) - M), false, true); FSetPoints({{left, o.y()}, {left, H}, {d.x(), H}}, 2); break;
    case 74: H = FSpecial(FM(std::max(O.Bottom, D.Bottom) + M), true, true); FSetPoints({{left, o.y()}, {left, H}, {d.x(), H}}, 2); break;
    case 75: {
        // The route leaves to the left but the destination is on the right. If d.y is within the
        // origin's height plus margin, the line back at d.y would run through the origin.
        const bool inside = FCase(O.Top - M <= d.y() && d.y() <= O.Bottom + M);
        if (!inside) {
            H = FSpecial(FM(O.Left - M), false, false);
            FSetPoints({{H, o.y()}, {H, d.y()}}, 1);
        } else {
            H = FNormal(FM(O.Right + M), FM(D.Left - M), false);
            // The way around the origin is above when the destination's top is higher, and below
            // otherwise, including equal tops. For rows chosen by the rectangles k is the
            // clearance line itself; min and max matter when a given case selects the row and d.y
            // lies beyond that line.
            const int k = FCase(D.Top < O.Top) ? std::min(FM(O.Top - M), d.y()) : std::max(FM(O.Bottom + M), d.y());
            FSetPoints({{left, o.y()}, {left, k}, {H, k}, {H, d.y()}}, 3);
        }
        break;
    }
    case 76:
        // The loop must clear both objects, so it takes the higher top or the lower bottom of the
        // two. Equal tops go below.
        if (FCase(O.Top > D.Top))
            H = FSpecial(FM(std::min(O.Top, D.Top) - M), false, true);
        else
            H = FSpecial(FM(std::max(O.Bottom, D.Bottom) + M), true, true);
        FSetPoints({{left, o.y()}, {left, H}, {FM(D.Right + M), H}, {FM(D.Right + M), d.y()}}, 2);
        break;
    case 83: FSimple({d.x(), o.y()}); break;
    case 84: H = FSpecial(FM(D.Left - M), false, false);
        FSetPoints({{H, o.y()}, {H, FM(d.y() + M)}, {d.x(), FM(d.y() + M)}}, 1); break;
    case 85: H = FSpecial(FM(D.Left - M), false, false); FSetPoints({{H, o.y()}, {H, d.y()}}, 1); break;
    case 86: H = FNormal(FM(O.Left - M), FM(D.Right + M), false); FSetPoints({{H, o.y()}, {H, d.y()}}, 1); break;
    case 93:
        if (FCase(d.x() >= o.x())) {
            H = FNormal(FM(O.Bottom + M), FM(D.Top - M), true);
            FSetPoints({{left, o.y()}, {left, H}, {d.x(), H}}, 2);
        } else
            FSimple({d.x(), o.y()});
        break;
    case 94: H = FSpecial(FM(std::min(O.Left, D.Left) - M), false, false);
        FSetPoints({{H, o.y()}, {H, FM(d.y() + M)}, {d.x(), FM(d.y() + M)}}, 1); break;
    case 95: H = FSpecial(FM(std::min(O.Left, D.Left) - M), false, false); FSetPoints({{H, o.y()}, {H, d.y()}}, 1); break;
    case 96: H = FNormal(FM(O.Bottom + M), FM(D.Top - M), true);
        FSetPoints({{left, o.y()}, {left, H}, {FM(D.Right + M), H}, {FM(D.Right + M), d.y()}}, 2); break;
    case 103: H = FNormal(FM(O.Bottom + M), FM(D.Top - M), true); FSetPoints({{left, o.y()}, {left, H}, {d.x(), H}}, 2); break;
    case 104: H = FSpecial(FM(O.Left - M), false, false);
        FSetPoints({{H, o.y()}, {H, FM(d.y() + M)}, {d.x(), FM(d.y() + M)}}, 1); break;
    case 105: H = FSpecial(FM(O.Left - M), false, false); FSetPoints({{H, o.y()}, {H, d.y()}}, 1); break;
    case 106: H = FNormal(FM(O.Bottom + M), FM(D.Top - M), true);
        FSetPoints({{left, o.y()}, {left, H}, {FM(D.Right + M), H}, {FM(D.Right + M), d.y()}}, 2); break;
    default: break;
    }
}

// Table for the right face, the left one mirrored: columns start at O.Right plus margin, and the
// gap between the objects is direct for regions 4, 7 and 10 where it was for 2, 5 and 8.
void kClassPath::FRouteFromRight()
{
    ROUTE_NAMES
    const int right = FM(O.Right + M);
    int H = 0;
    switch (region * 10 + side) {
    case 23: H = FSpecial(FM(O.Right + M), true, false);
        FSetPoints({{H, o.y()}, {H, FM(D.Top - M)}, {d.x(), FM(D.Top - M)}}, 1); break;
    case 24: H = FSpecial(FM(O.Bottom + M), true, true); FSetPoints({{right, o.y()}, {right, H}, {d.x(), H}}, 2); break;
    case 25: H = FNormal(FM(O.Top - M), FM(D.Bottom + M), true);
        FSetPoints({{right, o.y()}, {right, H}, {FM(D.Left - M), H}, {FM(D.Left - M), d.y()}}, 2); break;
    case 26: H = FSpecial(FM(O.Right + M), true, false); FSetPoints({{H, o.y()}, {H, d.y()}}, 1); break;
    case 33: H = FSpecial(FM(std::max(O.Right, D.Right) + M), true, false);
        FSetPoints({{H, o.y()}, {H, FM(D.Top - M)}, {d.x(), FM(D.Top - M)}}, 1); break;
    case 34:
        // The corner (d.x, o.y) lies in front of the right face only if d.x is strictly greater
        // than o.x; with equal x the route steps out and crosses between the objects.
        if (FCase(d.x() > o.x()))
            FSimple({d.x(), o.y()});
        else {
            H = FNormal(FM(O.Top - M), FM(D.Bottom + M), true);
            FSetPoints({{right, o.y()}, {right, H}, {d.x(), H}}, 2);
        }
        break;
    case 35: H = FNormal(FM(O.Top - M), FM(D.Bottom + M), true);
        FSetPoints({{right, o.y()}, {right, H}, {FM(D.Left - M), H}, {FM(D.Left - M), d.y()}}, 2); break;
    case 36: H = FSpecial(FM(std::max(O.Right, D.Right) + M), true, false); FSetPoints({{H, o.y()}, {H, d.y()}}, 1); break;
    case 43: H = FNormal(FM(O.Right + M), FM(D.Left - M), false);
        FSetPoints({{H, o.y()}, {H, FM(D.Top - M)}, {d.x(), FM(D.Top - M)}}, 1); break;
    case 44: FSimple({d.x(), o.y()}); break;
    case 45: H = FNormal(FM(O.Right + M), FM(D.Left - M), false); FSetPoints({{H, o.y()}, {H, d.y()}}, 1); break;
    case 46: H = FSpecial(FM(D.Right + M), true, false); FSetPoints({{H, o.y()}, {H, d.y()}}, 1); break;
    case 53: H = FSpecial(FM(std::min(O.Top, D.Top) - M), false, true); FSetPoints({{right, o.y()}, {right, H}, {d.x(), H}}, 2); break;
    case 54: H = FSpecial(FM(std::max(O.Bottom, D.Bottom) + M), true, true); FSetPoints({{right, o.y()}, {right, H}, {d.x(), H}}, 2); break;
    case 55:
        // The test is the reverse of row 76 in the left table but the choice is the same: equal
        // tops send the loop below both objects.
        if (FCase(O.Top <= D.Top))
            H = FSpecial(FM(std::max(O.Bottom, D.Bottom) + M), true, true);
        else
            H = FSpecial(FM(std::min(O.Top, D.Top) - M), false, true);
        FSetPoints({{right, o.y()}, {right, H}, {FM(D.Left - M), H}, {FM(D.Left - M), d.y()}}, 2);
        break;
    case 56: {
        // Going back left at d.y would cross the origin within this range. The route then rounds
        // it above or below and drops or climbs in the gap, so the movable column is Points[3] to
        // Points[4].
        const bool inside = FCase(O.Top - M <= d.y() && d.y() <= O.Bottom + M);
        if (!inside) {
            H = FSpecial(FM(O.Right + M), true, false);
            FSetPoints({{H, o.y()}, {H, d.y()}}, 1);
        } else {
            H = FNormal(FM(O.Left - M), FM(D.Right + M), false);
            const int k = FCase(D.Top >= O.Top) ? std::max(FM(O.Bottom + M), d.y()) : std::min(FM(O.Top - M), d.y());
            FSetPoints({{right, o.y()}, {right, k}, {H, k}, {H, d.y()}}, 3, k != d.y());
        }
        break;
    }
    case 73:
        if (FCase(o.y() > D.Top - M)) {
            H = FNormal(FM(O.Right + M), FM(D.Left - M), false);
            // With D.Top 100, margin 20 and o.y 95, k is 80 and the route climbs to it. If a given
            // case selects this row while o.y is 60, k stays 60 and the line does not dip down
            // before it reaches d.x.
            const int k = std::min(o.y(), FM(D.Top - M));
            FSetPoints({{H, o.y()}, {H, k}, {d.x(), k}}, 1);
        } else
            FSimple({d.x(), o.y()});
        break;
    case 74:
        if (FCase(o.y() <= D.Bottom + M)) {
            H = FNormal(FM(O.Right + M), FM(D.Left - M), false);
            // Mirror for the lower face: k is the clearance line under the destination, or o.y if
            // that is already lower.
            const int k = std::max(o.y(), FM(D.Bottom + M));
            FSetPoints({{H, o.y()}, {H, k}, {d.x(), k}}, 1);
        } else
            FSimple({d.x(), o.y()});
        break;
    case 75: H = FNormal(FM(O.Right + M), FM(D.Left - M), false); FSetPoints({{H, o.y()}, {H, d.y()}}, 1, o.y() != d.y()); break;
    case 76:
        // The far face again: a level line is blocked while o.y is between the destination's top
        // and bottom, and the route goes underneath it. Otherwise it passes the object and turns
        // back to d in a column right of it.
        if (FCase(D.Top <= o.y() && o.y() <= D.Bottom)) {
            H = FNormal(FM(O.Right + M), FM(D.Left - M), false);
            FSetPoints({{H, o.y()}, {H, FM(D.Bottom + M)}, {FM(D.Right + M), FM(D.Bottom + M)}, {FM(D.Right + M), d.y()}}, 1);
        } else {
            H = FSpecial(FM(D.Right + M), true, false);
            FSetPoints({{H, o.y()}, {H, d.y()}}, 1);
        }
        break;
    case 83: H = FSpecial(FM(O.Top - M), false, true); FSetPoints({{right, o.y()}, {right, H}, {d.x(), H}}, 2); break;
    case 84: H = FSpecial(FM(O.Right + M), true, false);
        FSetPoints({{H, o.y()}, {H, FM(D.Bottom + M)}, {d.x(), FM(D.Bottom + M)}}, 1); break;
    case 85: H = FNormal(FM(O.Bottom + M), FM(D.Top - M), true);
        FSetPoints({{right, o.y()}, {right, H}, {FM(D.Left - M), H}, {FM(D.Left - M), d.y()}}, 2); break;
    case 86: H = FSpecial(FM(O.Right + M), true, false); FSetPoints({{H, o.y()}, {H, d.y()}}, 1); break;
    case 93:
        // Same strict test as for a destination above: equal x takes the route through the gap
        // between the objects.
        if (FCase(d.x() > o.x()))
            FSimple({d.x(), o.y()});
        else {
            H = FNormal(FM(O.Bottom + M), FM(D.Top - M), true);
            FSetPoints({{right, o.y()}, {right, H}, {d.x(), H}}, 2);
        }
        break;
    case 94: H = FSpecial(FM(std::max(O.Right, D.Right) + M), true, false);
        FSetPoints({{H, o.y()}, {H, FM(D.Bottom + M)}, {d.x(), FM(D.Bottom + M)}}, 1); break;
    case 95: H = FNormal(FM(O.Bottom + M), FM(D.Top - M), true);
        FSetPoints({{right, o.y()}, {right, H}, {FM(D.Left - M), H}, {FM(D.Left - M), d.y()}}, 2); break;
    case 96: H = FSpecial(FM(std::max(O.Right, D.Right) + M), true, false); FSetPoints({{H, o.y()}, {H, d.y()}}, 1); break;
    case 103: FSimple({d.x(), o.y()}); break;
    case 104: H = FSpecial(FM(D.Right + M), true, false);
        FSetPoints({{H, o.y()}, {H, FM(d.y() + M)}, {d.x(), FM(d.y() + M)}}, 1); break;
    case 105: H = FNormal(FM(O.Right + M), FM(D.Left - M), false); FSetPoints({{H, o.y()}, {H, d.y()}}, 1); break;
    case 106: H = FSpecial(FM(D.Right + M), true, false); FSetPoints({{H, o.y()}, {H, d.y()}}, 1); break;
    default: break;
    }
}
