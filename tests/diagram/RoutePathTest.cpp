// The route record: worked routes, the hot-spot percent across type changes, the name anchor
// for each position code, and the ends and offsets.
#include "diagram/kClassPath.h"

#include "support/ObjControlSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Two objects in a common window whose Tag carries the zoom; 1000 stands for 100 %. The window is
// declared first and therefore destroyed last, after the objects that have it as parent.
struct Ends
{
    objtest::Window window;
    comTObj origin, destiny;
    Ends(TRect pOrigin, TRect pDestiny, int pZoomTag = 1000)
    {
        window.Tag = pZoomTag;
        origin.SetParent(&window);
        destiny.SetParent(&window);
        // TRect holds edges while SetBounds takes a position and a size, hence the conversion.
        origin.SetBounds(pOrigin.Left, pOrigin.Top, pOrigin.Width(), pOrigin.Height());
        destiny.SetBounds(pDestiny.Left, pDestiny.Top, pDestiny.Width(), pDestiny.Height());
    }
};

// Copies only the points in use, because slots past QuantPoints may hold leftovers of a longer
// route.
std::vector<QPoint> routeOf(const kClassPath& pPath)
{
    return std::vector<QPoint>(pPath.Points.begin(), pPath.Points.begin() + pPath.QuantPoints);
}

} // namespace

TEST(RoutePath, TopOriginToBottomOfLeftAboveObjectIsNormalAtHalf)
{
    Ends ends({300, 300, 428, 380}, {100, 100, 228, 180});
    kClassPath path;
    path.cReset();
    ASSERT_TRUE(path.cSetEnds(&ends.origin, eDockTopCenter, &ends.destiny, eDockBottomCenter, 50, 0));
    EXPECT_EQ(routeOf(path), (std::vector<QPoint>{{364, 300}, {364, 240}, {164, 240}, {164, 180}}));
    EXPECT_EQ(path.PathType, ePathTypeNormal);
    // The break lines lie one margin of 20 off the facing edges: 300 - 20 = 280 at 0 % and 180 +
    // 20 = 200 at 100 %. At 50 % the crossing segment runs at 240, and the hot spot is its middle,
    // x = (364 + 164) / 2.
    EXPECT_EQ(path.HotSpotBreak_0, 280);
    EXPECT_EQ(path.HotSpotBreak_100, 200);
    EXPECT_EQ(path.HotSpotPoint, QPoint(264, 240));
    EXPECT_TRUE(path.HotSpotVertical);
    EXPECT_TRUE(path.HotSpotExists);
}

TEST(RoutePath, BecomingSpecialResetsPercentThenEachPercentMovesTheDetour)
{
    Ends ends({300, 300, 428, 380}, {100, 100, 228, 180});
    kClassPath path;
    path.cReset();
    ASSERT_TRUE(path.cSetEnds(&ends.origin, eDockTopCenter, &ends.destiny, eDockTopCenter, 50, 0));
    EXPECT_EQ(path.PathType, ePathTypeSpecial);
    // The 50 passed in is dropped because the route has just become special. The detour therefore
    // starts at its nearest line, the upper top edge less the margin: 100 - 20 = 80.
    EXPECT_EQ(path.HotSpotPercent, 0);
    EXPECT_EQ(routeOf(path), (std::vector<QPoint>{{364, 300}, {364, 80}, {164, 80}, {164, 100}}));
    EXPECT_EQ(path.HotSpotBreak_100, -1120);
    // The type is special already, so this time the percent counts. Each percent moves the detour
    // by 0.6 margins, 12 units here: 80 - 10 * 12 = -40, and 80 - 1200 = -1120 at 100 %.
    ASSERT_TRUE(path.cSetEnds(&ends.origin, eDockTopCenter, &ends.destiny, eDockTopCenter, 10, 0));
    EXPECT_EQ(path.Points[1], QPoint(364, -40));
}

TEST(RoutePath, DetourBelowOnTheLeftNeverRunsLeftOfTheMargin)
{
    Ends ends({10, 100, 138, 180}, {0, 300, 128, 380});
    kClassPath path;
    path.cReset();
    path.PathType = ePathTypeSpecial;
    ASSERT_TRUE(path.cSetEnds(&ends.origin, eDockTopCenter, &ends.destiny, eDockBottomCenter, 0, 0));
    // The leftmost edge less the margin would put the detour at 0 - 20 = -20, but the drawn points
    // are held at 20. The break lines checked below keep the unlimited values, -20 and -20 - 1200.
    EXPECT_EQ(routeOf(path),
              (std::vector<QPoint>{{74, 100}, {74, 80}, {20, 80}, {20, 400}, {64, 400}, {64, 380}}));
    EXPECT_EQ(path.HotSpotPoint, QPoint(20, 240));
    EXPECT_EQ(path.HotSpotBreak_0, -20);
    EXPECT_EQ(path.HotSpotBreak_100, -1220);

    // The dock moves to x = 84, past the origin's 74, so the detour changes to the right side: the
    // larger right edge, 148, plus 20 gives 168.
    ends.destiny.SetBounds(20, 300, 128, 80);  // its dock now lies right of the origin's middle
    ASSERT_TRUE(path.cSetEnds(&ends.origin, eDockTopCenter, &ends.destiny, eDockBottomCenter, 0, 0));
    EXPECT_EQ(path.Points[2].x(), 168);
}

TEST(RoutePath, MarginFollowsTheOriginZoom)
{
    // The margin is 20 * Tag / 1000 without rounding, so 375 gives 7.5. A Tag of 0 counts as full
    // zoom instead of making the margin vanish.
    const struct { int tag; double margin; } cases[] = {{1000, 20.0}, {1500, 30.0}, {375, 7.5}, {0, 20.0}};
    for (const auto& c : cases) {
        Ends ends({0, 0, 100, 80}, {300, 0, 400, 80}, c.tag);
        kClassPath path;
        path.cReset();
        path.cSetEnds(&ends.origin, eDockRightMiddle, &ends.destiny, eDockLeftMiddle, 50, 0);
        EXPECT_DOUBLE_EQ(path.Margin, c.margin) << c.tag;
    }
}

TEST(RoutePath, ThreeEighthsZoomCutsMarginTermsTowardZero)
{
    // Destination on the right, origin's top face to the destination's bottom face: the route
    // climbs to O.T−M = 3 − 7.5 → −4 and comes back at D.B+M = 101 + 7.5 → 108.
    Ends ends({0, 3, 40, 203}, {100, 20, 140, 101}, 375);
    kClassPath path;
    path.cReset();
    ASSERT_TRUE(path.cSetEnds(&ends.origin, eDockTopCenter, &ends.destiny, eDockBottomCenter, 50, 0));
    EXPECT_EQ(routeOf(path), (std::vector<QPoint>{{20, 3}, {20, -4}, {69, -4}, {69, 108}, {120, 108}, {120, 101}}));
}

TEST(RoutePath, OverlappingObjectsJoinTheDocksDirectly)
{
    Ends ends({0, 0, 100, 80}, {50, 40, 150, 120});
    kClassPath path;
    path.cReset();
    // Set beforehand to show that a direct route clears the hot spot instead of leaving the old
    // state. The 70 % passed below is dropped too.
    path.HotSpotExists = true;
    ASSERT_TRUE(path.cSetEnds(&ends.origin, eDockTopCenter, &ends.destiny, eDockBottomLeft, 70, 0));
    EXPECT_EQ(routeOf(path), (std::vector<QPoint>{{50, 0}, {75, 120}}));
    EXPECT_EQ(path.PathType, ePathTypeSimple);
    EXPECT_EQ(path.HotSpotPercent, 0);
    EXPECT_FALSE(path.HotSpotExists);
}

TEST(RoutePath, EndsMissingOrTheSameObjectGiveNoRoute)
{
    Ends ends({0, 0, 100, 80}, {300, 0, 400, 80});
    kClassPath path;
    path.cReset();
    // The dock is found from the point: (100, 40) is the middle of the right edge. With one end
    // set there is nothing to route yet.
    path.cSetOrigin(&ends.origin, QPoint(100, 40));
    EXPECT_FALSE(path.Routed);
    EXPECT_EQ(path.OriginDock, eDockRightMiddle);
    // An object can't be joined to itself; the record stays unrouted until a different destination
    // arrives.
    path.cSetDestiny(&ends.origin, QPoint(0, 40));
    EXPECT_FALSE(path.Routed);
    path.cSetDestiny(&ends.destiny, QPoint(300, 40));
    EXPECT_TRUE(path.Routed);
    EXPECT_EQ(path.DestinyDock, eDockLeftMiddle);
}

TEST(RoutePath, FreshRecordHasNoSegments)
{
    kClassPath path;
    path.cReset();
    // An empty route counts 0 segments, not -1, and asking for the direction of a segment or
    // percent that does not exist answers false.
    EXPECT_EQ(path.cSegmentQuant(), 0);
    EXPECT_FALSE(path.cSegmentIsVertical(0));
    EXPECT_FALSE(path.cPercentIsVertical(50));
}

TEST(RoutePath, DestinyOffsetMovesOnlyTheDestinationRectangle)
{
    Ends ends({0, 0, 100, 80}, {300, 0, 400, 80});
    kClassPath path;
    path.cReset();
    // The offset is given before the ends, since routing is what applies it to the rectangle.
    path.cSetOffset(QPoint(10, 20), eCxnDestiny);
    path.cSetEnds(&ends.origin, eDockRightMiddle, &ends.destiny, eDockLeftMiddle, 50, 0);
    EXPECT_EQ(path.OriginRect, (TRect{0, 0, 100, 80}));
    EXPECT_EQ(path.DestinyRect, (TRect{310, 20, 410, 100}));
    // 99 names neither end. The destination is back at its plain bounds, so neither this offset
    // nor the earlier (10, 20) has an effect on the new route.
    path.cSetOffset(QPoint(5, 5), 99);
    path.cSetEnds(&ends.origin, eDockRightMiddle, &ends.destiny, eDockLeftMiddle, 50, 0);
    EXPECT_EQ(path.DestinyRect, (TRect{300, 0, 400, 80}));
}

TEST(RoutePath, RectangleRoutingKeepsThePercentWhenTheTypeChanges)
{
    kClassPath path;
    path.cReset();
    // Starting from Normal forces a type change. Through cSetEnds that would reset the percent to
    // 0; this entry keeps it.
    path.PathType = ePathTypeNormal;
    RouteData data;
    data.HotSpotPercent = 50;
    data.DestinyRect = TRect{100, 100, 228, 180};
    data.DestinySide = 3;
    data.DestinyPoint = QPoint(164, 100);
    data.OriginPoint = QPoint(364, 300);
    ASSERT_TRUE(path.cRouteAndPlaceLabel(TRect{300, 300, 428, 380}, 3, data));
    EXPECT_EQ(path.PathType, ePathTypeSpecial);
    EXPECT_EQ(path.HotSpotPercent, 50);
    EXPECT_EQ(path.Points[1], QPoint(364, 80 - 600));  // 50 × 0.6 × 20 beyond the break line
    // Keeping the percent holds for this one call only; a flag left set would carry over into
    // later routing.
    EXPECT_FALSE(path.KeepHotSpotPercent);
}

TEST(RouteName, GapIsATwelfthOfTheOriginHeight)
{
    // The quotient is rounded to the nearest unit: 80 / 12 = 6.67 gives 7 and 90 / 12 = 7.5 gives
    // 8.
    const struct { int height; int gap; } cases[] = {{80, 7}, {90, 8}, {12, 1}};
    for (const auto& c : cases) {
        Ends ends({0, 0, 100, c.height}, {300, 0, 400, 80});
        kClassPath path;
        path.cReset();
        path.cSetEnds(&ends.origin, eDockRightMiddle, &ends.destiny, eDockLeftMiddle, 50, 0);
        EXPECT_EQ(path.NameGap, c.gap) << c.height;
    }
}

TEST(RouteName, NearDestinationOnAStraightRoute)
{
    // Overlapping objects: a straight route of 200 pixels to the right.
    Ends ends({0, 0, 100, 80}, {50, 0, 300, 80});
    kClassPath path;
    path.cReset();
    // The code must be set before cSetEnds, which places the name while routing. Code 61 anchors
    // it at 90 % of the length: 100 + 180 = 280, one gap above the line.
    path.NamePosition = 61;
    path.cSetEnds(&ends.origin, eDockRightMiddle, &ends.destiny, eDockRightMiddle, 50, 0);
    ASSERT_EQ(path.QuantPoints, 2);
    EXPECT_EQ(path.NameRegion, 3);
    EXPECT_EQ(path.NamePoint, QPoint(280, 40 - 7));
}

TEST(RouteName, PositionCodesOnAThreePointRoute)
{
    // Origin top face to a destination right-above entered on its left face: an L of two
    // segments, up 200 from (50, 300) to (50, 100), then right 200 to (250, 100).
    Ends ends({0, 300, 100, 380}, {250, 60, 350, 140});
    kClassPath path;
    path.cReset();
    path.cSetEnds(&ends.origin, eDockTopCenter, &ends.destiny, eDockLeftMiddle, 50, 0);
    ASSERT_EQ(routeOf(path), (std::vector<QPoint>{{50, 300}, {50, 100}, {250, 100}}));
    const int g = 7;
    // The route is 400 long, so 25 % is 100 up the first segment and 75 % is 100 along the second.
    // From 68 on the codes go in pairs per segment, one for either side: 71 is the second side of
    // segment 2, and 76 is the first side of segment 5.
    const struct { int code; QPoint point; int region; } cases[] = {
        {60, {50 - g, 300 - g}, 2},        // near the origin
        {55, {50 - g, 300 - g}, 2},        // not a code: near the origin
        {62, {50 - g, 200}, 5},            // 25 % on the vertical segment, left of it
        {63, {50 + g, 200}, 7},
        {64, {50 - g, 100}, 5},            // half the length is the first segment's end
        {66, {150, 100 - g}, 3},           // 75 %: middle of the second segment, above
        {67, {150, 100 + g}, 9},
        {61, {210, 100 - g}, 3},           // 90 %
        {68, {50 - g, 200}, 5},            // segment 1
        {71, {150, 100 + g}, 9},           // segment 2, below
        {76, {150, 100 - g}, 3},           // segment 5 means the last one
    };
    // One record serves all codes, so each pass also shows that a new code replaces the previous
    // anchor once the ends are set again.
    for (const auto& c : cases) {
        path.NamePosition = c.code;
        path.cSetEnds(&ends.origin, eDockTopCenter, &ends.destiny, eDockLeftMiddle, 50, 0);
        EXPECT_EQ(path.NamePoint, c.point) << c.code;
        EXPECT_EQ(path.NameRegion, c.region) << c.code;
    }
}

TEST(RouteName, AutomaticPlacementByOriginSide)
{
    // The name position stays as cReset leaves it. In the first case the break lines are 280 and
    // 160, so the first break point lies at y = 220. In the third they are 120 and 280, which
    // gives x = 200. The 7 is the name gap of an 80 high origin.
    const struct { TRect origin, destiny; int originDock, destinyDock; QPoint point; int region; } cases[] = {
        // top face, destination above: beside the first break point
        {{300, 300, 428, 380}, {300, 60, 428, 140}, eDockTopCenter, eDockBottomLeft, {364 + 7, 220}, 7},
        // top face, destination left-above: middle of the movable segment, below it
        {{300, 300, 428, 380}, {100, 100, 228, 180}, eDockTopCenter, eDockBottomCenter, {264, 240 + 7}, 9},
        // right face, destination right: beside the first break point
        {{0, 0, 100, 80}, {300, 0, 400, 80}, eDockRightMiddle, eDockLeftMiddle, {200, 40 - 7}, 3},
    };
    for (const auto& c : cases) {
        Ends ends(c.origin, c.destiny);
        kClassPath path;
        path.cReset();
        path.cSetEnds(&ends.origin, c.originDock, &ends.destiny, c.destinyDock, 50, 0);
        EXPECT_EQ(path.NamePoint, c.point) << c.originDock << "→" << c.destinyDock;
        EXPECT_EQ(path.NameRegion, c.region) << c.originDock << "→" << c.destinyDock;
    }
}

TEST(RouteName, TwoPointRouteNearOriginIgnoresAStaleThirdPoint)
{
    Ends ends({0, 0, 100, 80}, {50, 40, 300, 120});
    kClassPath path;
    path.cReset();
    // Planted after cReset so that it is still there when the route is built with two points only.
    // Reading it as the next point would turn the name towards the upper left.
    path.Points[2] = QPoint(-500, -900);  // left over from an earlier, longer route
    path.NamePosition = 60;
    path.cSetEnds(&ends.origin, eDockRightMiddle, &ends.destiny, eDockRightBottom, 50, 0);
    ASSERT_EQ(path.QuantPoints, 2);
    // P1 (300, 100) is compared with the destination point itself, not with the stale slot.
    EXPECT_EQ(path.NameRegion, 4);
}
