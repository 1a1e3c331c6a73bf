// The occurrence control's data, type-derived defaults, writers, geometry, zoom and docks.
#include "support/ObjControlSupport.h"

#include "methodology/kClassMethodology.h"

#include <gtest/gtest.h>

using objtest::Window;
using objtest::makeObject;

TEST(ObjControlTypes, FamilyPredicates)
{
    // Many codes are chosen in pairs on both sides of a limit: 238 and 239, 199 and 200, 189 and
    // 190, 203 and 204. A range that is off by one fails here.
    const struct { eObjType code; bool oval, round, container; } cases[] = {
        {169, false, false, false}, {204, false, false, false}, {203, true, false, false},
        {136, false, false, false}, {189, true, false, false},  {190, false, true, false},
        {149, false, false, false}, {199, false, false, false}, {202, false, false, false},
        {238, false, false, false}, {239, false, false, true},  {246, false, false, true},
        {145, false, false, true},  {200, false, false, true},  {48, true, false, false},
        {11, false, true, false},   {236, false, true, false},  {5, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FIsOvalType(c.code), c.oval) << c.code;
        EXPECT_EQ(FIsRoundRectType(c.code), c.round) << c.code;
        EXPECT_EQ(FIsPoolOrLaneType(c.code), c.container) << c.code;
    }
}

TEST(ObjControl, FreshControl)
{
    comTObj object;
    EXPECT_EQ(object.cName, kNullIdMarker);
    // An unset id holds this marker and is not an empty string, so code that asks whether an id is
    // set has to test for both.
    for (const QString* id : std::initializer_list<const QString*>{&object.cObjectID, &object.cGroupID, &object.cChildModelID,
                                                                    &object.cAllocModelID, &object.cModelID, &object.cObjectOccID})
        EXPECT_EQ(*id, QStringLiteral("xxVIMOxx"));
    EXPECT_EQ(object.cDefaultName(), kNullIdMarker);
    EXPECT_EQ(object.cObjectType(), 0u);
    EXPECT_EQ(object.cObjOccType, 0u);
    EXPECT_EQ(int(object.cDockStatic()), 0);
    EXPECT_EQ(object.cIndexIconStatus, -1);
    EXPECT_EQ(object.Width, 128);
    EXPECT_EQ(object.Height, 80);
    EXPECT_FALSE(object.Visible);
    // The lowest byte is red, so this is a middle green, and 0x66FFFF below is a light yellow: red
    // 255, green 255, blue 102.
    EXPECT_EQ(object.cColor, 0x008000);
    EXPECT_EQ(object.cHeadColor, 0x66FFFF);
    EXPECT_EQ(object.cFontName(), QStringLiteral("Verdana"));
    EXPECT_TRUE(object.cFontBold);
    EXPECT_TRUE(object.cBorderShadow && object.cBorderFuzzy);
    EXPECT_EQ(object.cBorderSize, 2);
    EXPECT_TRUE(object.cUseSkiaModernDraw);
    EXPECT_EQ(object.cSkiaCornerRadius, 14);
    EXPECT_EQ(object.cSkiaShadowSize, 10);
    EXPECT_EQ(object.cSkiaGradientStrength, 28);
    EXPECT_EQ(object.cPaintMode(), emPaintNormal);
    EXPECT_EQ(object.cNamePosition(), eLeft);
    EXPECT_TRUE(object.cDisplayName);
}

TEST(ObjControl, ScaleFollowsTheParentsTag)
{
    // Tag holds ten times the percentage, so 1250 means 125 %. Zero, a negative value or no parent
    // counts as 100 %. Scaling rounds to the nearest pixel, 3 x 1.25 = 3.75 to 4, but 3 x 0.1 =
    // 0.3 and even 0 give 1, so a scaled line does not vanish.
    const struct { bool parent; int tag; double scale; int scaled3; int scaled0; } cases[] = {
        {false, 0, 100, 3, 1}, {true, 0, 100, 3, 1}, {true, -40, 100, 3, 1},
        {true, 1250, 125, 4, 1}, {true, 100, 10, 1, 1}, {true, 2000, 200, 6, 1},
    };
    for (const auto& c : cases) {
        Window window;
        // Written directly, because the constructor would multiply the value by ten.
        window.Tag = c.tag;
        comTObj object;
        if (c.parent)
            object.SetParent(&window);
        EXPECT_DOUBLE_EQ(object.cScale(), c.scale) << c.tag;
        EXPECT_EQ(object.FScaled(3), c.scaled3) << c.tag;
        EXPECT_EQ(object.FScaled(0), c.scaled0) << c.tag;
    }
    Window window(150);
    comTObj object;
    object.SetParent(&window);
    // The lower limit of 1 is not applied to negative values, so offsets to the left or upwards
    // keep their sign.
    EXPECT_EQ(object.FScaled(-3), -5);  // -4.5 rounds away from zero
}

TEST(ObjControl, EdgePropertiesMoveWithoutResizing)
{
    comTObj object;
    // Moves the control by its height: Top = 300 - 80 = 220. The right edge works the same way,
    // 500 - 128 = 372.
    object.SetcBottom(300);
    EXPECT_EQ(object.Top, 220);
    EXPECT_EQ(object.cBottom(), 300);
    object.SetcRight(500);
    EXPECT_EQ(object.Left, 372);
    EXPECT_EQ(object.Width, 128);
}

TEST(ObjControl, SimpleWriters)
{
    comTObj object;
    // Only 0, 1 and 2 have a position of their own. Any other number here, also a negative one,
    // ends up as eBottom.
    const struct { int in; enuAlignType out; } positions[] = {
        {0, eLeft}, {1, eRight}, {2, eTop}, {3, eBottom}, {4, eBottom}, {7, eBottom}, {-1, eBottom}};
    for (const auto& c : positions) {
        object.SetcNamePosition(c.in);
        EXPECT_EQ(object.cNamePosition(), c.out) << c.in;
    }
    // Only 3 to 14 name a real dock and set the fixed flag. Everything else is stored as 1, also
    // 0, although a new control starts with 0.
    const struct { int in; int out; bool fixed; } docks[] = {
        {1, 1, false}, {2, 1, false}, {3, 3, true}, {14, 14, true}, {15, 1, false}, {0, 1, false}};
    for (const auto& c : docks) {
        object.SetcDockStatic(c.in);
        EXPECT_EQ(int(object.cDockStatic()), c.out) << c.in;
        EXPECT_EQ(object.cDockingStatic, c.fixed) << c.in;
    }
    // Clamped to 0 to 20 and not refused, so 57 becomes 20.
    const struct { int in, out; } codes[] = {{-3, 0}, {0, 0}, {1, 1}, {20, 20}, {21, 20}, {57, 20}};
    for (const auto& c : codes) {
        object.SetcCustomPngObjectType(c.in);
        EXPECT_EQ(object.cCustomPngObjectType(), c.out) << c.in;
    }
    object.SetcCustomPngFileName(QStringLiteral(" \tcustom-gear.png \r\n"));
    EXPECT_EQ(object.cCustomPngFileName(), QStringLiteral("custom-gear.png"));
    object.SetcSelected(true);
    object.cFirstSelected = true;
    // The control is already selected, and the call still clears cFirstSelected. Callers therefore
    // have to set that mark after each call of this writer.
    object.SetcSelected(true);
    EXPECT_TRUE(object.cSelected());
    EXPECT_FALSE(object.cFirstSelected);
}

TEST(ObjControlType, OccurrenceTypeSetBeforeStays)
{
    const kClassMethodology& method = objtest::standardMethodology();
    Window window;
    comTObj fresh;
    // Without an occurrence type of its own, the control takes over the object type.
    makeObject(fresh, window, 150);
    EXPECT_EQ(fresh.cObjOccType, 150u);

    comTObj object;
    // With 150 and 151 the two types have separate jobs: the object type gives the default name,
    // while the occurrence type gives size, colours and shadow.
    makeObject(object, window, 150, 151);
    EXPECT_EQ(object.cObjectType(), 150u);
    EXPECT_EQ(object.cObjOccType, 151u);
    EXPECT_EQ(object.cName, method.cObjDataDefaultName(150, false));
    EXPECT_EQ(object.cDefaultName(), object.cName);
    const QPoint size = method.cObjDataDefaultSize(151);
    EXPECT_EQ(object.cMetaWidth, size.x());
    EXPECT_EQ(object.cMetaHeight, size.y());
    EXPECT_EQ(object.Width, size.x());
    EXPECT_EQ(object.cColor, method.cObjDataDefaultColor(151));
    EXPECT_EQ(object.cBorderColor(), method.cObjDataBorderColor(151));
    EXPECT_EQ(object.cHeadColor, clWhite);
    EXPECT_EQ(object.cBorderShadow, method.cObjDataDrawShadow(151));
    EXPECT_EQ(object.cFontSize, 11);
    EXPECT_TRUE(object.FFramePolyCount() > 2);  // the diamond
}

TEST(ObjControlType, TitleTextKeepsNameSizeAndColours)
{
    Window window;
    comTObj object;
    // Not made with makeObject, because name, colours and font must be in place before the type is
    // written. The methodology still comes first, as the type writer takes its defaults from
    // there.
    object.cSetMethodology(&objtest::standardMethodology());
    object.SetParent(&window);
    object.cName = QStringLiteral("Kept");
    object.cColor = 0x123456;
    object.cFontSize = 30;
    object.cFontColor = clWhite;
    object.SetcObjectType(81);
    EXPECT_EQ(object.cName, QStringLiteral("Kept"));
    EXPECT_EQ(object.Width, 128);
    EXPECT_EQ(object.cColor, 0x123456);
    // The font is not among the things kept: size 30 goes back to 11 and the white text becomes
    // black, while name, width and body colour stay.
    EXPECT_EQ(object.cFontSize, 11);
    EXPECT_EQ(object.cFontColor, clBlack);
    EXPECT_FALSE(object.cCanHaveImageBack());
}

TEST(ObjControlType, FlagsByType)
{
    // Type 80 is not resizable, which concerns only the handles: cFitTextSize still changes its
    // size on request. Type 86 is the one case here that hides its name.
    const struct { eObjType type; bool resizable, displayName, pictures; int fontSize; TColor fontColor; } cases[] = {
        {10, false, true, true, 11, clBlack},   {82, true, true, false, 19, clWhite},
        {83, true, true, false, 14, clWhite},   {86, true, false, true, 11, clBlack},
        {142, true, true, true, 11, clBlack},   {145, true, true, false, 14, clBlack},
        {80, false, true, false, 11, clBlack},  {201, true, true, false, 14, clBlack},
    };
    Window window;
    for (const auto& c : cases) {
        comTObj object;
        makeObject(object, window, c.type);
        EXPECT_EQ(object.cIsResizable(), c.resizable) << c.type;
        EXPECT_EQ(object.cDisplayName, c.displayName) << c.type;
        EXPECT_EQ(object.cCanHaveImageBack(), c.pictures) << c.type;
        EXPECT_EQ(object.cFontSize, c.fontSize) << c.type;
        EXPECT_EQ(object.cFontColor, c.fontColor) << c.type;
    }
}

TEST(ObjControlType, EndEventsGetAWideOutline)
{
    Window window;
    for (const auto& c : {std::pair{2, 4}, std::pair{6, 6}}) {
        comTObj object;
        // Set before the type, since writing the type is what widens the outline. 2 is raised to
        // 4, while 6 is already wide enough and stays.
        object.cBorderSize = c.first;
        makeObject(object, window, 185);
        EXPECT_EQ(object.cBorderSize, c.second);
    }
    comTObj start;
    makeObject(start, window, 160);
    EXPECT_EQ(start.cBorderSize, 2);
}

TEST(ObjControlType, PoolBoundsCoverTheHeaderOnly)
{
    for (const auto& zoom : {100, 50}) {
        Window window(zoom);
        comTObj pool;
        makeObject(pool, window, 145);
        // The meta sizes are those at 100 % and do not change with the zoom. At 50 % the header is
        // 112 x 50 / 100 = 56 pixels wide and the control 100 high. The 800 of the body appear in
        // cMetaWidth but not in Width.
        pool.FApplyMetaSize(800, 200, 112);
        EXPECT_EQ(pool.cMetaLane, 112);
        EXPECT_EQ(pool.cMetaWidth, 800);
        EXPECT_EQ(pool.Width, 112 * zoom / 100);
        EXPECT_EQ(pool.Height, 200 * zoom / 100);
        EXPECT_EQ(pool.cSizeLane, 112 * zoom / 100);
        EXPECT_EQ(pool.FFramePointCount(), 5);
        EXPECT_EQ(pool.FFramePolyCount(), 0);
        EXPECT_EQ(pool.cHeadColor, objtest::standardMethodology().cObjDataColorLaneHead(145));
    }
    Window window;
    comTObj lane;
    makeObject(lane, window, 147);
    // Type 147 has its header on top, so the bounds take the full width of 600 and only the
    // header's 64 as height.
    lane.FApplyMetaSize(600, 400, 64);
    EXPECT_EQ(lane.Width, 600);
    EXPECT_EQ(lane.Height, 64);
    EXPECT_EQ(lane.cSizeLane, 64);
}

TEST(ObjControlType, StrategyContainerHeader)
{
    Window window;
    comTObj object;
    makeObject(object, window, 201);
    EXPECT_EQ(object.cMetaLane, 56);
    // A header of 112 is not taken over for this type and 56 stays, while the 80 requested next is
    // accepted.
    object.cResize(640, 320, 112);
    EXPECT_EQ(object.cMetaLane, 56);
    object.cResize(640, 320, 80);
    EXPECT_EQ(object.cMetaLane, 80);
}

TEST(ObjControlType, MissingSideTakesBothDefaults)
{
    Window window;
    comTObj object;
    makeObject(object, window, 10);
    const QPoint size = object.cGetDefaultSize();
    // The width is missing, so the valid height of 500 is dropped as well. Replacing only one side
    // would mix a requested size with a default one.
    object.FApplyMetaSize(0, 500, 112);
    EXPECT_EQ(object.cMetaWidth, size.x());
    EXPECT_EQ(object.cMetaHeight, size.y());
    // Sizes go to steps of 16, but not to the nearest one: 20 = 16 + 4 falls back to 16, while 21
    // = 16 + 5 already takes the next step, 32.
    object.cResize(20, 21, 0);
    EXPECT_EQ(object.cMetaWidth, 16);
    EXPECT_EQ(object.cMetaHeight, 32);
    // By the same rule a width of 4 falls to 0. It then counts as missing, so both defaults are
    // used and the 80 is lost.
    object.cResize(4, 80, 0);
    EXPECT_EQ(object.cMetaWidth, size.x());
    EXPECT_EQ(object.cMetaHeight, size.y());
}

TEST(ObjControlType, ChangeType)
{
    Window window;
    comTObj object;
    makeObject(object, window, 5);
    object.cName = QStringLiteral("Renamed");
    object.cResize(400, 160, 0);
    object.cColor = 0x010203;
    // Both types are already 5, so this is no change: the answer is false and the user's name,
    // size and colour must survive.
    EXPECT_FALSE(object.cChangeObjType(5, 5));
    EXPECT_FALSE(object.cPositionChanged);
    EXPECT_EQ(object.cName, QStringLiteral("Renamed"));

    // The object type is the same, but occurrence type 0 differs from the 5 in place. That is
    // enough for a change, which resets name, size and colour to the defaults.
    EXPECT_TRUE(object.cChangeObjType(5, 0));
    EXPECT_TRUE(object.cPositionChanged);
    EXPECT_EQ(object.cName, object.cDefaultName());
    EXPECT_EQ(object.cMetaWidth, object.cGetDefaultSize().x());
    EXPECT_EQ(object.cColor, object.cGetDefaultColor());

    // Unlike the type writer, a change to the title text resets it too.
    EXPECT_TRUE(object.cChangeObjType(81, 81));
    EXPECT_EQ(object.cName, object.cDefaultName());
    EXPECT_EQ(object.cObjOccType, 81u);
}

TEST(ObjControlType, PictureWritersCheckTheirTypes)
{
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    const QImage empty;
    Window window;
    // SetcImageBack accepts types 80 and 145, although cCanHaveImageBack answers false for both.
    // The two must not be taken for the same rule.
    const struct { eObjType type; bool back, icon, status; } cases[] = {
        {130, true, false, true}, {191, true, true, true}, {80, true, false, false}, {145, true, false, false},
    };
    for (const auto& c : cases) {
        comTObj object;
        makeObject(object, window, c.type);
        object.SetcImageBack(&picture);
        object.SetcImageIcon(&picture);
        object.SetcImageStatus(&picture);
        EXPECT_EQ(object.cHasImageBack(), c.back) << c.type;
        EXPECT_EQ(object.cHasImageIcon(), c.icon) << c.type;
        EXPECT_EQ(object.cHasImageStatus(), c.status) << c.type;
        EXPECT_EQ(object.cImageIcon().isNull(), !c.icon) << c.type;
        // A null image clears the picture just as a null pointer does, so callers can pass on a
        // failed load without a check.
        object.SetcImageBack(&empty);
        object.SetcImageIcon(nullptr);
        object.SetcImageStatus(nullptr);
        EXPECT_FALSE(object.cHasImageBack() || object.cHasImageIcon() || object.cHasImageStatus()) << c.type;
        EXPECT_TRUE(object.cImageBack().isNull());
    }
}

TEST(ObjControlGeometry, HandleAndPenSizesByZoom)
{
    // The pen is the border size of 2 scaled and rounded, at least 1: 2 x 0.74 = 1.48 gives 1, 2 x
    // 0.75 = 1.5 gives 2, 2 x 1.25 = 2.5 gives 3. Handles stay between 4 and 8 and have even
    // sizes.
    const struct { int zoom; int handle; int pen; } cases[] = {
        {12, 4, 1}, {25, 4, 1}, {50, 4, 1}, {74, 4, 1}, {75, 4, 2}, {100, 6, 2}, {125, 8, 3}, {200, 8, 4},
    };
    for (const auto& c : cases) {
        Window window;
        // 12 stands for 12.5 %, which an int cannot hold, so its Tag of 125 is written out.
        window.Tag = c.zoom == 12 ? 125 : c.zoom * 10;
        comTObj object;
        object.SetParent(&window);
        EXPECT_EQ(object.FHandleSize(), c.handle) << c.zoom;
        EXPECT_EQ(object.cGetPenWidth(), c.pen) << c.zoom;
    }
}

TEST(ObjControlGeometry, LogicalPositionSurvivesZoomRoundTrips)
{
    const struct { int x, y; } places[] = {{101, 37}, {333, 7}, {1, 1}, {0, 0}, {999, 517}};
    for (const auto& place : places) {
        Window window(100);
        comTObj object;
        makeObject(object, window, 10);
        object.Left = place.x;
        object.Top = place.y;
        // The first pair is the logical position at 100 %, the second the canvas position that
        // belongs to it. As long as the control is still found at the second, the first is used as
        // it is and no rounding adds up.
        object.cSetLogicalPosition(place.x, place.y, place.x, place.y);
        // The window gets its new zoom before the control is told to follow, here and in the loop
        // below.
        window.Tag = 1500;
        object.cApplyZoomGeometry(0, 0, 100, 150);
        window.Tag = 1000;
        object.cApplyZoomGeometry(0, 0, 150, 100);
        EXPECT_EQ(QPoint(object.Left, object.Top), QPoint(place.x, place.y)) << place.x << "," << place.y;
        // Many changes through awkward zooms, with scrolling in between, keep it too.
        const double zooms[] = {100, 33, 150, 75, 137.5, 100};
        int scroll = 0;
        for (size_t i = 1; i < std::size(zooms); ++i) {
            // At 33 % a position of 101 lands on pixel 33, and 33 / 0.33 is only 100. Working back
            // from pixels would lose a step here, so the stored logical position has to carry the
            // value through.
            window.Tag = int(zooms[i] * 10);
            object.cApplyZoomGeometry(scroll, scroll, zooms[i - 1], zooms[i]);
            // Left plus scroll stays the same, since one loses the 40 that the other gains. The
            // control must therefore not be taken for one that was moved.
            object.Left -= 40;  // the window scrolls by 40: controls shift, canvas positions do not
            object.Top -= 40;
            scroll += 40;
        }
        EXPECT_EQ(object.cGetLogicalPosition(scroll, scroll, 100), QPoint(place.x, place.y));
    }
}

TEST(ObjControlGeometry, MovedControlTakesItsNewPosition)
{
    Window window(150);
    comTObj object;
    makeObject(object, window, 10);
    object.cSetLogicalPosition(100, 100, 150, 150);
    // No longer at the remembered 150, so the stored logical position is out of date and a new one
    // is worked out from the pixels.
    object.Left = 151;  // dragged one pixel
    object.Top = 150;
    EXPECT_EQ(object.cGetLogicalPosition(0, 0, 150), QPoint(101, 100));  // 100 x 151 / 150 = 100.67
    object.Left = 301;
    // Top has not moved, yet it is recalculated too: 150 x 100 / 1 = 15000 and not the stored 100.
    // A move along one axis gives up the stored value for both.
    EXPECT_EQ(object.cGetLogicalPosition(0, 0, 0.5), QPoint(30100, 15000));  // below 1 counts as 1
}

TEST(ObjControlGeometry, ZoomZeroIsRefused)
{
    Window window(100);
    comTObj object;
    makeObject(object, window, 10);
    object.Left = 40;
    object.Top = 30;
    // A zoom of 0 on either side would mean a division by zero or a collapsed position, so the
    // call leaves the control where it is.
    object.cApplyZoomGeometry(0, 0, 0, 150);
    object.cApplyZoomGeometry(0, 0, 100, 0);
    EXPECT_EQ(QPoint(object.Left, object.Top), QPoint(40, 30));
    // Nothing valid yet: the control's own zoom answers, nothing is stored.
    EXPECT_EQ(object.cGetLogicalPosition(0, 0, 0), QPoint(40, 30));
    object.cSetLogicalPosition(40, 30, 40, 30);
    object.Left = 80;
    // With a stored position and no valid zoom, the stored one is returned although the control
    // has moved to 80. With a valid zoom the move counts again.
    EXPECT_EQ(object.cGetLogicalPosition(0, 0, 0), QPoint(40, 30));
    EXPECT_EQ(object.cGetLogicalPosition(0, 0, 100), QPoint(80, 30));
}

TEST(ObjControlGeometry, BoundaryPoints)
{
    // The bounds are 100 x 60. Dock 3 sits at a quarter of the width: y = 0 on the rectangle, 15
    // on the diamond's side, and on the ellipse 30 - 30 x sqrt(1 - 0.5 x 0.5) = 4.02, so 4. Dock
    // 11 on type 172 is at y = 45, where x = 50 - 50 x 0.866 = 6.7 gives 7. Dock 2 is the centre,
    // while 1 and 15 give (0, 0).
    const struct { eObjType type; int dock; QPoint point; } cases[] = {
        {150, 3, {25, 15}},  {150, 13, {100, 30}}, {150, 2, {50, 30}},  {150, 7, {50, 60}},
        {150, 9, {25, 15}},   {150, 14, {75, 45}},  {150, 1, {0, 0}},    {150, 15, {0, 0}},
        {160, 3, {25, 4}},   {185, 8, {75, 56}},   {160, 10, {0, 30}},  {172, 11, {7, 45}},
        {10, 3, {25, 0}},    {10, 13, {100, 30}},  {10, 6, {25, 60}},
    };
    Window window;
    for (const auto& c : cases) {
        comTObj object;
        makeObject(object, window, c.type);
        object.SetBounds(0, 0, 100, 60);
        EXPECT_EQ(object.cConnectorBoundaryPoint(c.dock), c.point) << c.type << " dock " << c.dock;
    }
    comTObj tiny;
    makeObject(tiny, window, 160);
    // Radii of half a pixel and one pixel test the root in the ellipse formula. The point must
    // stay within one pixel of the top edge at 10.
    tiny.SetBounds(10, 10, 1, 2);
    const QPoint point = tiny.cConnectorBoundaryPoint(3);
    EXPECT_TRUE(point.y() >= 9 && point.y() <= 11);
}

TEST(ObjControlGeometry, NearestDock)
{
    Window window;
    comTObj square;
    makeObject(square, window, 10);
    square.SetBounds(0, 0, 80, 80);
    // The docks of this square are at 20, 40 and 60 along each side. From the centre the middles
    // of all four sides are 40 away, and dock 4 has the lowest number. From (0, 0), dock 3 at (20,
    // 0) and dock 9 at (0, 20) tie in the same way, and 3 wins.
    const struct { QPoint at; int dock; } cases[] = {
        {{40, 40}, 4}, {{40, -10}, 4}, {{90, 40}, 13}, {{-5, 62}, 11}, {{58, 100}, 8}, {{0, 0}, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(square.cNearestConnectorDock(c.at), c.dock) << c.at.x() << "," << c.at.y();
    comTObj gateway;
    makeObject(gateway, window, 150);
    gateway.SetBounds(0, 0, 100, 60);
    // Docks 3 and 9 both land on (25, 15) of the diamond: the lower number wins.
    EXPECT_EQ(gateway.cNearestConnectorDock(QPoint(20, 20)), 3);
    EXPECT_EQ(gateway.cConnectorBoundaryPoint(9), gateway.cConnectorBoundaryPoint(3));
}
