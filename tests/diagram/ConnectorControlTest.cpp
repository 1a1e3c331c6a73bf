// The connector control: setters, arrowheads along the last segment, hit tests, hint, value
// flags and the label's lines and place.
#include "diagram/comTCxn.h"

#include "support/ObjControlSupport.h"
#include "diagram/comTObj.h"
#include "methodology/kClassMethodology.h"
#include "platform/kCanvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <memory>
#include <vector>

namespace {

// Two objects and a connector between them in a window at the zoom.
struct Scene
{
    // Members are destroyed in reverse order, so the connector goes first, then the two objects it
    // joins, and the window that parents them last.
    objtest::Window window;
    comTObj origin, destiny;
    comTCxn cxn;
    // With the default rectangles the right middle of the origin is (100, 40) and the left middle
    // of the destination is (300, 40), so those two docks give one straight horizontal line of 200
    // pixels.
    explicit Scene(int pZoom = 100, TRect pOrigin = {0, 0, 100, 80}, TRect pDestiny = {300, 0, 400, 80},
                   eObjType pOriginType = 10, eObjType pDestinyType = 10)
        : window(pZoom)
    {
        objtest::makeObject(origin, window, pOriginType);
        objtest::makeObject(destiny, window, pDestinyType);
        // The bounds are set after makeObject, so the rectangles given by the test replace
        // whatever size makeObject left.
        origin.SetBounds(pOrigin.Left, pOrigin.Top, pOrigin.Width(), pOrigin.Height());
        destiny.SetBounds(pDestiny.Left, pDestiny.Top, pDestiny.Width(), pDestiny.Height());
        origin.cObjectID = QStringLiteral("O1");
        destiny.cObjectID = QStringLiteral("O2");
        // The connector gets its methodology and parent here but no ends. Each test calls
        // cSetConnector itself, because the docks it picks decide the path type and the route.
        cxn.cSetMethodology(&objtest::standardMethodology());
        cxn.SetParent(&window);
    }
};

} // namespace

// The upper limit of the percent depends on the route: 100 on a normal path and 350 on a special
// one, with 0 as the lower limit of both. The path type is asserted before each table, since a
// changed routing rule would otherwise show up as a wrong clamp.
TEST(ConnectorControl, HotSpotPercentIsClampedByPathType)
{
    Scene scene;
    scene.cxn.cSetConnector(&scene.origin, eDockRightMiddle, &scene.destiny, eDockLeftMiddle);
    ASSERT_EQ(scene.cxn.cPathType, ePathTypeNormal);
    const struct { int value, expected; } normal[] = {{120, 100}, {-5, 0}, {40, 40}};
    for (const auto& c : normal) {
        scene.cxn.SetcHotSpotPercent(c.value);
        EXPECT_EQ(scene.cxn.cHotSpotPercent(), c.expected) << c.value;
    }
    // Joining the same ends by two top docks turns the path into a detour, and the limit follows
    // at once: 120 was cut to 100 above and is kept as 120 here.
    scene.cxn.cSetConnector(&scene.origin, eDockTopCenter, &scene.destiny, eDockTopCenter);
    ASSERT_EQ(scene.cxn.cPathType, ePathTypeSpecial);
    const struct { int value, expected; } special[] = {{120, 120}, {400, 350}, {-5, 0}};
    for (const auto& c : special) {
        scene.cxn.SetcHotSpotPercent(c.value);
        EXPECT_EQ(scene.cxn.cHotSpotPercent(), c.expected) << c.value;
    }
}

// The kept codes are 50 and 60 to 77. The table probes both edges, 59 and 78, and a negative code,
// which all fall back to 50 rather than to the nearest kept code.
TEST(ConnectorControl, NamePositionKeepsOnlyKnownCodes)
{
    comTCxn cxn;
    const struct { int value, expected; } cases[] = {{59, 50}, {78, 50}, {60, 60}, {77, 77}, {50, 50}, {-1, 50}};
    for (const auto& c : cases) {
        cxn.SetcNamePosition(c.value);
        EXPECT_EQ(cxn.cNamePosition(), c.expected) << c.value;
        // The route record holds the position too, and it has to agree with the getter right after
        // the setter, without any routing in between.
        EXPECT_EQ(cxn.cRouteRecord().NamePosition, c.expected) << c.value;
    }
}

TEST(ConnectorControl, SelectingStampsTheDateAndDeselectingKeepsIt)
{
    // Zero is the date of a connector that was never selected, so the lower bound below shows that
    // a real date was written.
    comTCxn cxn;
    EXPECT_EQ(cxn.cSelectionDate(), 0);
    cxn.SetcSelected(true);
    const TDateTime stamped = cxn.cSelectionDate();
    EXPECT_GT(stamped, 40000);
    cxn.SetcSelected(false);
    // The comparison is exact on purpose: deselecting may neither clear the date nor stamp a fresh
    // one.
    EXPECT_EQ(cxn.cSelectionDate(), stamped);
}

// Codes 0 and 65 are the edges that have a phrase. Codes 1 and 63 lie inside that range and still
// give the fallback phrase, the same as everything above 65. The last code is too large for a
// signed 32-bit integer, so it would turn negative if a lookup narrowed it.
TEST(ConnectorControl, TypePhrasesCoverCodesZeroToSixtyFiveOnly)
{
    const struct { eCxnType code; const char* text; } cases[] = {
        {0, "not possible"}, {1, "not supported type"}, {2, "accesses"}, {42, "is superior"},
        {27, "is IT responsible for"}, {65, "supports"}, {64, "substitutes for"}, {63, "not supported type"},
        {66, "not supported type"}, {200, "not supported type"}, {250, "not supported type"},
        {4000000000u, "not supported type"}};
    for (const auto& c : cases)
        EXPECT_EQ(comTCxn::cConnectorDescOf(c.code), QString::fromUtf8(c.text)) << c.code;
}

// At 100 % the arrow is 12 long and 6 to each side, so from the tip (300, 40) the wings lie at x
// 288 and y 46 and 34. The line stops at 289, one pixel inside the arrow's base, so that no gap
// opens between them. At 20 % plain scaling would give 2.4 by 1.2, but the size expected is 3 by
// 2, and the wings are not quite even there: 42 and 39 around 40.
TEST(ConnectorControl, ArrowheadLiesAlongTheLastSegmentAndPullsTheLineBack)
{
    // Zero is the code of no type, so the arrow checks below would mean nothing with it.
    const eCxnType type = objtest::arrowAtDestinyType();
    ASSERT_NE(type, 0u) << "the standard methodology has a type with a destination arrow";
    const struct { int zoom; QPoint size; QPoint wing1, wing2, lineEnd; } cases[] = {
        {100, {12, 6}, {288, 46}, {288, 34}, {289, 40}},
        {20, {3, 2}, {297, 42}, {297, 39}, {298, 40}},
        {200, {24, 12}, {276, 52}, {276, 28}, {278, 40}},
    };
    for (const auto& c : cases) {
        Scene scene(c.zoom);
        scene.cxn.SetcConnectorType(type);
        ASSERT_TRUE(scene.cxn.cDestinyArrow());
        ASSERT_TRUE(scene.cxn.cSetConnector(&scene.origin, eDockRightMiddle, &scene.destiny, eDockLeftMiddle));
        EXPECT_EQ(scene.cxn.cArrowSize(), c.size) << c.zoom;
        const auto& arrow = scene.cxn.cArrowDestinyPoints();
        EXPECT_EQ(arrow[0], QPoint(300, 40)) << c.zoom;
        EXPECT_EQ(arrow[1], c.wing1) << c.zoom;
        EXPECT_EQ(arrow[2], c.wing2) << c.zoom;
        // The route's points are the first cDrawQuant entries, so the last one is found by that
        // count and not by the size of the container.
        EXPECT_EQ(scene.cxn.cDrawPoints()[size_t(scene.cxn.cDrawQuant() - 1)], c.lineEnd) << c.zoom;
        // Only the drawn line is shortened. The destination point stays on the dock at 300 while
        // the last draw point moves back to 289, so code that needs the real end must not read it
        // from the draw points.
        EXPECT_EQ(QPoint(scene.cxn.cDestinyPointX, scene.cxn.cDestinyPointY), QPoint(300, 40)) << c.zoom;
        EXPECT_EQ(scene.cxn.cDrawPoints()[0], QPoint(100, 40)) << "no arrow at the origin";
    }
}

TEST(ConnectorControl, ArrowOnAZeroLengthEndTakesItsDirectionFromTheDock)
{
    // Two objects on the same place: the route is one point twice.
    Scene scene(100, {0, 0, 100, 80}, {0, 0, 100, 80});
    scene.cxn.SetcConnectorType(objtest::arrowAtDestinyType());
    // Both docks are the point (100, 40), so the last segment has no direction of its own and the
    // dock's face has to supply one.
    scene.cxn.cSetConnector(&scene.origin, eDockRightMiddle, &scene.destiny, eDockRightMiddle);
    const auto& arrow = scene.cxn.cArrowDestinyPoints();
    EXPECT_EQ(arrow[0], QPoint(100, 40));
    // This is the arrow of the previous test turned by half a circle about its tip: an offset of
    // (-12, +6) becomes (+12, -6). That is why the first wing is now the upper one.
    EXPECT_EQ(arrow[1], QPoint(112, 34));  // a right-face dock points the arrow to the left
    EXPECT_EQ(arrow[2], QPoint(112, 46));
}

TEST(ConnectorControl, CentreDockGetsNoArrowhead)
{
    Scene scene;
    scene.cxn.SetcConnectorType(objtest::arrowAtDestinyType());
    scene.cxn.cSetConnector(&scene.origin, eDockRightMiddle, &scene.destiny, eDockCenter);
    // The centre of the destination is (350, 40), and the line runs all the way to it, since
    // without an arrowhead nothing pulls it back.
    EXPECT_EQ(scene.cxn.cDrawPoints()[size_t(scene.cxn.cDrawQuant() - 1)], QPoint(350, 40));
    // The arrow points keep (0, 0) when no arrowhead is made.
    EXPECT_EQ(scene.cxn.cArrowDestinyPoints()[0], QPoint(0, 0));
}

// On the horizontal segment a distance of 4 still hits at 100 %, 5 at 125 % and 8 at 200 %. Below
// 100 % the tolerance does not shrink: at 50 % a distance of 4 hits, though scaling would leave
// only 2. On the vertical segment the limit itself is excluded, so 3 hits and 4 misses on either
// side. The point (50, 320) is in line with the segment but 20 pixels past its end.
TEST(ConnectorControl, IsOverToleranceFollowsZoomAndVerticalTestIsStrict)
{
    // An L: up from (50, 300) to (50, 100), then right to (250, 100).
    Scene scene(100, {0, 300, 100, 380}, {250, 60, 350, 140});
    scene.cxn.cSetConnector(&scene.origin, eDockTopCenter, &scene.destiny, eDockLeftMiddle);
    ASSERT_EQ(scene.cxn.cDrawQuant(), 3);
    const struct { QPoint point; double zoom; bool over; } cases[] = {
        {{150, 104}, 100, true},  {{150, 105}, 100, false}, {{150, 105}, 125, true}, {{150, 96}, 50, true},
        {{150, 108}, 200, true},  {{150, 109}, 200, false}, {{53, 200}, 100, true},  {{54, 200}, 100, false},
        {{46, 200}, 100, false},  {{50, 320}, 100, false},  {{400, 400}, 100, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scene.cxn.cIsOver(c.point, c.zoom), c.over) << c.point.x() << "," << c.point.y() << " @" << c.zoom;
    // A connector without a route has no segment to be near, so even the point (0, 0), where unset
    // coordinates would lie, must miss.
    comTCxn unrouted;
    EXPECT_FALSE(unrouted.cIsOver(QPoint(0, 0), 100));
}

TEST(ConnectorControl, NearSideAndHotSpotHits)
{
    // The top middle of the origin is (364, 300) and the bottom middle of the destination is (164,
    // 180). Halfway between them is (264, 240), which serves below both as the tie and as the
    // place of the hot spot.
    Scene scene(100, {300, 300, 428, 380}, {100, 100, 228, 180});
    scene.cxn.cSetConnector(&scene.origin, eDockTopCenter, &scene.destiny, eDockBottomCenter);
    EXPECT_EQ(scene.cxn.cIsNearSide(QPoint(360, 290)), eCxnOrigin);
    EXPECT_EQ(scene.cxn.cIsNearSide(QPoint(170, 190)), eCxnDestiny);
    EXPECT_EQ(scene.cxn.cIsNearSide(QPoint(264, 240)), eCxnDestiny);  // equally far: destination
    ASSERT_TRUE(scene.cxn.cHotSpotExists);
    EXPECT_EQ(QPoint(scene.cxn.cHotSpotPointX, scene.cxn.cHotSpotPointY), QPoint(264, 240));
    // The image is not filled, because the test draws only for its side effect on the handles and
    // reads no pixel.
    QImage image(500, 500, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    kCanvas canvas(&painter);
    scene.cxn.cCanvas = &canvas;
    // Selection has to come before the draw, and the draw before the hit tests, since they rely on
    // the handle size that drawing sets.
    scene.cxn.SetcSelected(true);
    scene.cxn.cDraw(0, 0);  // the handles set their size: 6 at 100 %
    EXPECT_EQ(scene.cxn.cHotSpotSize, 6);
    // With a size of 6 the hot spot reaches 7 pixels from its centre: x 271 hits and 272 misses.
    // The last case is only 1 off vertically but 8 off horizontally, so being near on one axis is
    // not enough.
    const struct { QPoint point; bool near; } cases[] = {
        {{264 + 7, 240}, true}, {{264 + 8, 240}, false}, {{264, 240 - 7}, true}, {{264 - 8, 240 + 1}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(scene.cxn.cPointIsNearHotSpot(c.point), c.near) << c.point.x() << "," << c.point.y();
}

// A name that only says "relationship" in one of the listed languages adds nothing to the type's
// phrase and is dropped whatever its case. An empty name is dropped as well and leaves no blank
// first line.
TEST(ConnectorControl, HintLeavesOutGenericNames)
{
    comTCxn cxn;
    cxn.SetcConnectorType(42);
    const struct { const char* name; const char* hint; } cases[] = {
        {"Relación", "is superior"}, {"RELATIONSHIP", "is superior"}, {"relacionamento", "is superior"},
        {"", "is superior"}, {"Reports to", "Reports to\r\nis superior"}};
    for (const auto& c : cases) {
        cxn.cName = QString::fromUtf8(c.name);
        // The hint is rebuilt after each change of the name, as the assertion reads the stored
        // Hint.
        cxn.cHintBuild();
        EXPECT_EQ(cxn.Hint, QString::fromUtf8(c.hint)) << c.name;
    }
    // Hint holds the text as typed, in the order name, type phrase, description. The tool tip text
    // must be escaped, because Qt shows a tool tip that looks like markup as rich text and the
    // name would lose its brackets.
    cxn.cName = QStringLiteral("<b>x</b>");
    cxn.cDescription = QStringLiteral("line two");
    cxn.cHintBuild();
    EXPECT_EQ(cxn.Hint, QStringLiteral("<b>x</b>\r\nis superior\r\nline two"));
    EXPECT_TRUE(cxn.cToolTipText().contains(QStringLiteral("&lt;b&gt;x&lt;/b&gt;")));
    EXPECT_FALSE(cxn.cToolTipText().contains(QStringLiteral("<b>")));
}

TEST(ConnectorControl, UnconnectedConnectorHasNoRectangleNoFlagsAndDrawsNothing)
{
    comTCxn cxn;
    // Left and Top lie far beyond Right and Bottom, so this inverted rectangle cannot be confused
    // with the place of a routed connector.
    EXPECT_EQ(cxn.cGetCxnRect(), (TRect{50000, 50000, 0, 0}));
    // Type 19 does switch the FTE flag on between suitable ends, as the next test shows, so here
    // it is the missing ends that keep the flags off.
    cxn.SetcConnectorType(19);
    EXPECT_FALSE(cxn.cFlagFTE || cxn.cFlagQuantity || cxn.cFlagProbability || cxn.cFlagIT);
    QImage image(50, 50, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The painter has to end before the image is read, hence the inner block.
        QPainter painter(&image);
        kCanvas canvas(&painter);
        cxn.cCanvas = &canvas;
        cxn.cDraw(0, 0);
    }
    EXPECT_EQ(image.pixel(25, 25), qRgb(255, 255, 255));
}

TEST(ConnectorControl, ValueFlagsFollowTheEndTypes)
{
    // A role (20) to a function (5) carries FTE.
    Scene scene(100, {0, 0, 100, 80}, {300, 0, 400, 80}, 20, 5);
    // A flag set by hand beforehand shows that the flags are worked out anew and not merely added
    // to.
    scene.cxn.cFlagIT = true;
    scene.cxn.cSetConnector(&scene.origin, eDockRightMiddle, &scene.destiny, eDockLeftMiddle);
    EXPECT_FALSE(scene.cxn.cFlagFTE) << "no type yet";
    // The flags need both the ends and the type. They follow the type at once, without joining
    // again, and type 0 clears them.
    scene.cxn.SetcConnectorType(19);
    EXPECT_TRUE(scene.cxn.cFlagFTE);
    EXPECT_FALSE(scene.cxn.cFlagIT);
    scene.cxn.SetcConnectorType(0);
    EXPECT_FALSE(scene.cxn.cFlagFTE);
}

TEST(ConnectorLabel, LinesFromNameAndOneValue)
{
    // One row is one label: the name's lines come first, then at most one value line.
    struct Case {
        const char* name;
        bool fte, quantity, probability, it, showFte;
        double fteValue, quantityValue, probabilityValue;
        eProjAdherence adherence;
        QStringList lines;
    };
    // FTE wins over quantity, so 2 is shown and not 5. With showFte off the quantity disappears,
    // while the IT letter stays. A value of zero gives no line. Generic names are dropped as in
    // the hint, and name lines are trimmed and left out when blank, so " a " and " b " around an
    // empty line become "a" and "b".
    const Case cases[] = {
        {"Runs", false, true, false, false, true, 0, 3, 0, eProjAdherNotDefined, {"Runs", "3"}},
        {"Runs", false, true, false, false, false, 0, 3, 0, eProjAdherNotDefined, {"Runs"}},
        {"Runs", true, true, false, false, true, 2, 5, 0, eProjAdherNotDefined, {"Runs", "2"}},
        {"", false, false, true, false, true, 0, 0, 12.5, eProjAdherNotDefined, {"12.5%"}},
        {"Runs", false, false, false, true, false, 0, 0, 0, eProjAdherAverage, {"Runs", "P"}},
        {"Runs", false, true, false, false, true, 0, 0, 0, eProjAdherNotDefined, {"Runs"}},
        {"Relationship", false, true, false, false, true, 0, 4, 0, eProjAdherNotDefined, {"4"}},
        {" \r\n  \r\n", false, true, false, false, true, 0, 4, 0, eProjAdherNotDefined, {"4"}},
        {"xxVIMOxx", false, false, false, false, true, 0, 0, 0, eProjAdherNotDefined, {}},
        {" a \r\n\r\n b ", false, false, false, false, true, 0, 0, 0, eProjAdherNotDefined, {"a", "b"}},
    };
    for (const Case& c : cases) {
        // Each row starts from a new connector, so no flag or value carries over from the row
        // before.
        comTCxn cxn;
        cxn.cName = QString::fromUtf8(c.name);
        cxn.cFlagFTE = c.fte;
        cxn.cFlagQuantity = c.quantity;
        cxn.cFlagProbability = c.probability;
        cxn.cFlagIT = c.it;
        cxn.cShowFTE = c.showFte;
        cxn.cValueFTE = Currency::fromDouble(c.fteValue);
        cxn.cValueQuantity = Currency::fromDouble(c.quantityValue);
        cxn.cValueProbability = Currency::fromDouble(c.probabilityValue);
        cxn.cValueIT = c.adherence;
        // The caption is built directly, which needs neither ends nor a canvas.
        cxn.FCaptionBuild();
        EXPECT_EQ(cxn.cCaptionLines(), c.lines) << c.name;
    }
}

TEST(ConnectorLabel, TwelveLineNameKeepsTenLinesAndLosesTheValue)
{
    comTCxn cxn;
    QStringList name;
    // Every line is a different number, and none is 7, so a shifted cut or a value in a name's
    // place would be noticed.
    for (int i = 1; i <= 12; ++i)
        name << QString::number(i * 100);
    cxn.cName = name.join(QStringLiteral("\r\n"));
    cxn.FCaptionBuild();
    EXPECT_EQ(cxn.cCaptionLines(), name.mid(0, 10));
    cxn.cFlagQuantity = true;
    cxn.cValueQuantity = Currency::fromDouble(7);
    cxn.FCaptionBuild();
    EXPECT_EQ(cxn.cCaptionLines(), name.mid(0, 10));
    // Nine name lines leave room for the value as the tenth.
    cxn.cName = name.mid(0, 9).join(QStringLiteral("\r\n"));
    cxn.FCaptionBuild();
    EXPECT_EQ(cxn.cCaptionLines(), name.mid(0, 9) << QStringLiteral("7"));
}

TEST(ConnectorLabel, BoxSitsOnTheAnchorByRegionForEveryPositionCode)
{
    // These are exactly the codes that SetcNamePosition keeps, so no code falls back to 50 and
    // gets tested twice.
    std::vector<int> codes{50, 60, 61};
    for (int code = 62; code <= 77; ++code)
        codes.push_back(code);
    for (int code : codes) {
        Scene scene(100, {0, 300, 100, 380}, {250, 60, 350, 140});
        scene.cxn.cName = QStringLiteral("Sends");
        scene.cxn.SetcNamePosition(code);
        QImage image(500, 500, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        kCanvas canvas(&painter);
        scene.cxn.cCanvas = &canvas;
        scene.cxn.cSetConnector(&scene.origin, eDockTopCenter, &scene.destiny, eDockLeftMiddle);
        // The frame and the caption flag are read after the draw, because the size of the box
        // depends on the text as drawn on this canvas.
        scene.cxn.cDraw(0, 0);
        ASSERT_TRUE(scene.cxn.cFlagCaption()) << code;
        const TRect frame = scene.cxn.cReadFrame();
        const QPoint anchor = scene.cxn.cRouteRecord().NamePoint;
        const int region = scene.cxn.cRouteRecord().NameRegion;
        // A box narrower than this would let its left, middle and right pass for one another
        // within the tolerance of one pixel.
        ASSERT_GT(frame.Width(), 10) << code;
        // Which corner or side middle of the box lies on the anchor.
        const int column = (region - 2) % 3, line = (region - 2) / 3;
        const int x = column == 0 ? frame.Right : column == 2 ? frame.Left : frame.Left + frame.Width() / 2;
        const int y = line == 0 ? frame.Bottom : line == 2 ? frame.Top : frame.Top + frame.Height() / 2;
        if (code == 61) {
            // Near the destination: the box stays off the destination object.
            const TRect d = scene.destiny.BoundsRect();
            // One separating side is enough for two boxes not to overlap, and touching edges count
            // as apart.
            EXPECT_TRUE(frame.Right <= d.Left || frame.Left >= d.Right || frame.Bottom <= d.Top || frame.Top >= d.Bottom);
        } else {
            // Half of an odd width or height is rounded, hence the tolerance of one pixel.
            EXPECT_NEAR(x, anchor.x(), 1) << code;
            EXPECT_NEAR(y, anchor.y(), 1) << code;
        }
    }
}

namespace {

// A window that tells its view, as the model window does: its controls know their places in
// model units.
class ZoomViewWindow : public objtest::Window
{
public:
    bool cViewPlace(int& pScrollX, int& pScrollY, double& pZoom) const override
    {
        pScrollX = ScrollX;
        pScrollY = ScrollY;
        // Tag is a whole number and holds the zoom in tenths of a percent, so 375 stands for 37.5
        // %.
        pZoom = Tag / 10.0;
        return true;
    }
    int ScrollX = 0, ScrollY = 0;
};

} // namespace

// Two tasks two units apart, side by side, joined from the right side of the first to the left
// side of the second with hot spot 30, zoomed as the model window zooms them. At 37.5 % and at
// 12.5 % their pixels touch, and a route made from the pixels would run straight as between
// overlapping ends (and start its percent anew); a zoom is a view, so the route keeps the kind
// its ends give in model units, its hot spot, and no mark for the save, at every zoom and back.
TEST(ConnectorControl, AZoomKeepsTheRouteKindAndTheHotSpotOfTheModelUnits)
{
    ZoomViewWindow window;
    window.Tag = 1000;
    comTObj origin, destiny;
    comTCxn cxn;
    objtest::makeObject(origin, window, 190);
    objtest::makeObject(destiny, window, 190);
    origin.cResize(64, 48, 0);
    destiny.cResize(64, 48, 0);
    // The first task covers x 100 to 164 and the second begins at 166. Their docks lie at y 124
    // and 164, so the route needs a step between them, and the hot spot percent says where that
    // step is.
    origin.Left = 100;
    origin.Top = 100;
    destiny.Left = 166;
    destiny.Top = 140;
    cxn.cSetMethodology(&objtest::standardMethodology());
    cxn.SetParent(&window);
    cxn.cSetConnector(&origin, eDockRightMiddle, &destiny, eDockLeftMiddle);
    cxn.SetcHotSpotPercent(30);
    cxn.cRouteSettle();
    ASSERT_EQ(cxn.cPathType, ePathTypeNormal);
    ASSERT_EQ(cxn.cHotSpotPercent(), 30);
    // The mark is cleared after the setup, so if it is set later, the zooming or scrolling did it.
    cxn.cPositionChanged = false;
    // This is a copy and not a reference, as each later cRouteSettle may rewrite the draw points.
    const std::vector<QPoint> natural(cxn.cDrawPoints().begin(), cxn.cDrawPoints().begin() + cxn.cDrawQuant());

    double zoom = 100;
    int pixelsOtherwise = 0;
    // The zooms go up and down in no order and end at 100, so that the last route can be compared
    // point by point with the first.
    for (const double next : {125.0, 87.5, 37.5, 12.5, 62.5, 100.0}) {
        SCOPED_TRACE(next);
        // The window's zoom first, then each occurrence placed at it.
        window.Tag = int(next * 10);
        // cApplyZoomGeometry takes the old zoom as well as the new one, so zoom may only be
        // updated after both ends are placed.
        for (comTObj* end : {&origin, &destiny})
            end->cApplyZoomGeometry(window.ScrollX, window.ScrollY, zoom, next);
        zoom = next;
        cxn.cRouteSettle();
        EXPECT_EQ(cxn.cPathType, ePathTypeNormal);
        EXPECT_EQ(cxn.cHotSpotPercent(), 30);
        EXPECT_FALSE(cxn.cPositionChanged);
        // What the pixels alone would give.
        kClassPath pixels;
        pixels.cReset();
        // This path sees only the controls' current pixel bounds, with the same docks and percent
        // but without the window's view.
        pixels.cSetEnds(&origin, eDockRightMiddle, &destiny, eDockLeftMiddle, 30, 0);
        pixelsOtherwise += pixels.PathType != ePathTypeNormal ? 1 : 0;
    }
    // Without this count the checks in the loop could pass simply because the pixels never led to
    // another kind of route.
    EXPECT_EQ(pixelsOtherwise, 2) << "at 37.5 % and 12.5 % the pixels alone give another kind";
    const std::vector<QPoint> back(cxn.cDrawPoints().begin(), cxn.cDrawPoints().begin() + cxn.cDrawQuant());
    EXPECT_EQ(back, natural) << "back at natural size the route runs where it did";

    // A scroll moves the pixels and no model unit: the route keeps its kind and percent too.
    window.ScrollX = 40;
    // The scroll offset grows by 40 and both pixel positions drop by 40, so the origin stays at 60
    // + 40 = 100 in model units.
    origin.Left = origin.Left - 40;
    destiny.Left = destiny.Left - 40;
    cxn.cRouteSettle();
    EXPECT_EQ(cxn.cHotSpotPercent(), 30);
    EXPECT_FALSE(cxn.cPositionChanged);

    // A move is a command: ends placed so that the route becomes a detour start its percent anew
    // and mark it, at any zoom.
    window.Tag = 375;
    for (comTObj* end : {&origin, &destiny})
        end->cApplyZoomGeometry(window.ScrollX, window.ScrollY, zoom, 37.5);
    zoom = 37.5;
    cxn.cRouteSettle();
    // The route is settled at the new zoom before the move, so the reset further down can only
    // come from the move.
    ASSERT_EQ(cxn.cHotSpotPercent(), 30);
    // The destination now ends 30 pixels to the left of the origin. The joined docks face away
    // from each other, and the route has to go around.
    destiny.Left = origin.Left - destiny.Width - 30;
    destiny.Top = origin.Top;
    cxn.cRouteSettle();
    EXPECT_EQ(cxn.cPathType, ePathTypeSpecial);
    // The old 30 would be valid on a special path too, so 0 shows a fresh start and not a clamp.
    EXPECT_EQ(cxn.cHotSpotPercent(), 0);
    EXPECT_TRUE(cxn.cPositionChanged);
}
