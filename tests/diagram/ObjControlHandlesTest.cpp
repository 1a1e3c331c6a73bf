// Selection marks, resize handles, markers, the drawing sequence, hit tests and the drag ghost.
#include "support/ObjControlSupport.h"

#include "platform/kCanvas.h"
#include "util/kfgColours.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cstdlib>

using objtest::Window;
using objtest::makeObject;
using objtest::Surface;
using objtest::FDistance;
using objtest::FDistanceRgb;
using objtest::FIsWhite;
using objtest::FHex;

namespace {

// The limits on each channel are loose, so antialiased handle pixels still count as red, while
// white and the greys of the marks fail on green and blue.
bool FIsRed(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
}

}  // namespace

TEST(ObjHandles, OnlyTheSoleResizableSelection)
{
    Window window;
    comTObj title, other, activity;
    makeObject(title, window, 82);
    makeObject(other, window, 10);
    makeObject(activity, window, 131);
    // The window holds plain pointers and owns nothing. The handle rule learns of other selections
    // through this list, so without it, selecting other could not take the handles away from
    // title.
    window.controls = {&title, &other, &activity};
    title.SetcSelected(true);
    // Set after SetcSelected, because that writer clears cFirstSelected even when it is called
    // with true. In the reverse order title would be selected but have no handles.
    title.cFirstSelected = true;
    EXPECT_TRUE(title.FHasResizeHandles());
    other.SetcSelected(true);
    EXPECT_FALSE(title.FHasResizeHandles());
    other.SetcSelected(false);
    // title is the sole selection again at this point, so losing the first-selected mark must be
    // enough by itself to remove the handles.
    title.cFirstSelected = false;
    EXPECT_FALSE(title.FHasResizeHandles());
    activity.SetcSelected(true);
    activity.cFirstSelected = true;
    title.SetcSelected(false);
    EXPECT_FALSE(activity.FHasResizeHandles());  // not a resizable type
    // Built by hand, since makeObject would give it a parent. Type, selection and first-selected
    // mark are those that gave title its handles.
    comTObj orphan;
    orphan.cSetMethodology(&objtest::standardMethodology());
    orphan.SetcObjectType(82);
    orphan.SetcSelected(true);
    orphan.cFirstSelected = true;
    EXPECT_FALSE(orphan.FHasResizeHandles());  // no parent
}

TEST(ObjHandles, TriangleGeometry)
{
    Window window;
    comTObj title;
    makeObject(title, window, 82);
    window.controls = {&title};
    // At 100 % the control covers (100, 100) to (228, 180). Its side handles are therefore centred
    // on y = 100 + 80 / 2 = 140, its top and bottom handles on x = 100 + 128 / 2 = 164. The apexes
    // lie 3 pixels inside the edge: 100 + 3 = 103 on the left, 180 - 3 = 177 below.
    title.FApplyMetaSize(128, 80, 0);
    title.Left = title.Top = 100;
    title.SetcSelected(true);
    title.cFirstSelected = true;
    Surface surface;
    title.cCanvas = surface.canvas.get();
    title.cDraw();
    const QImage image = surface.take();
    image.save(objtest::pictureDir() + QStringLiteral("/title-handles.png"));
    // Left handle: apex (103, 140), base (109, 134)-(109, 146); down handle: apex (164, 177).
    EXPECT_TRUE(FIsRed(image.pixel(107, 140)));
    // One pixel before the base at x = 109 the triangle is almost at its full height, so a point 4
    // above the axis is still red.
    EXPECT_TRUE(FIsRed(image.pixel(108, 136)));
    // These two probes bracket the handle along its axis: 101 lies before the apex at 103, and 111
    // lies behind the base at 109.
    EXPECT_FALSE(FIsRed(image.pixel(101, 140)));
    EXPECT_FALSE(FIsRed(image.pixel(111, 140)));
    // The down handle is 6 pixels long, from its base at 177 - 6 = 171 to the apex at 177. So 174
    // is inside, 179 is past the apex and 169 is above the base.
    EXPECT_TRUE(FIsRed(image.pixel(164, 174)));
    EXPECT_FALSE(FIsRed(image.pixel(164, 179)));
    EXPECT_FALSE(FIsRed(image.pixel(164, 169)));
    // Selection frame two pixels outside, white corner circles.
    EXPECT_LE(FDistance(image.pixel(164, 98), 0x707070), 40);
    // The frame runs at 100 - 2 = 98 on both axes, so its corner is here. Without the circle this
    // pixel would have the grey of the frame.
    EXPECT_TRUE(FIsWhite(image.pixel(98, 98)));  // centre of the corner circle

    // Selected with another occurrence: marks in the lighter colours and no handles.
    comTObj second;
    makeObject(second, window, 10);
    window.controls.push_back(&second);
    second.SetcSelected(true);
    Surface again;
    // The control draws through a bare pointer, so it has to be turned to the new surface first.
    // Otherwise the marks would land on the picture that already has red handles.
    title.cCanvas = again.canvas.get();
    title.cFirstSelected = false;
    title.cDraw();
    const QImage marks = again.take();
    EXPECT_FALSE(FIsRed(marks.pixel(107, 140)));
    EXPECT_LE(FDistance(marks.pixel(98, 98), 0xB0B0B0), 12);
}

TEST(ObjHandles, LaneHeaderHandle)
{
    Window window;
    comTObj lane;
    makeObject(lane, window, 146);
    // All three sizes are multiples of 16 (40, 19 and 7 steps), so cResize keeps them as given.
    lane.cResize(640, 304, 112);
    // Width here is the header of 112 and not the body of 640, because the bounds of a pool or
    // lane cover the header only. The surface is 700 wide since the body still reaches 20 + 640 =
    // 660.
    lane.SetBounds(20, 20, lane.Width, lane.Height);
    window.controls = {&lane};
    lane.SetcSelected(true);
    lane.cFirstSelected = true;
    Surface surface(700, 360);
    lane.cCanvas = surface.canvas.get();
    lane.cDraw();
    const QImage image = surface.take();
    image.save(objtest::pictureDir() + QStringLiteral("/lane-handles.png"));
    // 20 + 152 = 172, the middle of the lane's height. The header handle and the far right handle
    // are both centred on it.
    const int ym = 20 + 304 / 2;
    // Header handle points right with its apex at Left + 109.
    EXPECT_TRUE(FIsRed(image.pixel(20 + 107, ym)));
    EXPECT_FALSE(FIsRed(image.pixel(20 + 111, ym)));
    // Top and bottom handles in the middle of the header band.
    EXPECT_TRUE(FIsRed(image.pixel(20 + 56, 20 + 5)));
    EXPECT_TRUE(FIsRed(image.pixel(20 + 56, 20 + 304 - 5)));
    // Far right handle at the end of the body.
    EXPECT_TRUE(FIsRed(image.pixel(20 + 640 - 5, ym)));
}

TEST(ObjMarkers, SublevelAndLinkMarkers)
{
    Window window;
    comTObj object;
    makeObject(object, window, 20);
    object.FApplyMetaSize(128, 80, 0);
    // With the control at the origin, picture coordinates and control coordinates are the same, so
    // the pixel probes and the hit tests below can share their numbers.
    object.Left = 0;
    object.Top = 0;
    object.cModelID = QStringLiteral("M1");
    object.cChildModelID = QStringLiteral("M2");
    // Equal to cModelID on purpose: the marker is still drawn, in a darker grey than the child
    // marker, but it does not answer the hit test.
    object.cAllocModelID = QStringLiteral("M1");
    object.cLink1 = QStringLiteral("https://example.org/a");
    object.cLink3 = QStringLiteral("https://example.org/c");
    Surface surface(200, 120);
    object.cCanvas = surface.canvas.get();
    // The draw also stores the marker rectangles, which the hit tests read later. It has to come
    // before them.
    object.cDraw();
    const QImage image = surface.take();
    // A square of 14 pixels in the bottom right corner: 128 - 14 = 114 and 80 - 14 = 66.
    EXPECT_EQ(object.FChildMarkerRect(), (TRect{114, 66, 128, 80}));
    EXPECT_EQ(object.FAllocMarkerRect().Bottom, 80);
    EXPECT_LE(FDistance(image.pixel(118, 69), 0xCDCDCD), 8);
    EXPECT_LE(FDistance(image.pixel(object.FAllocMarkerRect().Left + 7, 73), 0xA0A0A0), 8);
    // Orange link markers in slots 1 and 3, slot 2 left empty.
    EXPECT_LE(FDistance(image.pixel(119, 5), 0x0064FA), 8);
    // Slots are 9 pixels apart, so their middles are at 5, 14 and 23. The third link keeps its
    // place although slot 2 is empty. The colour is written blue, green, red: 0x0064FA is red 250,
    // green 100, blue 0.
    EXPECT_LE(FDistance(image.pixel(119, 23), 0x0064FA), 8);
    EXPECT_GT(FDistance(image.pixel(119, 14), 0x0064FA), 40);

    // Hit tests against the markers just drawn.
    EXPECT_TRUE(object.cIsOverSublevelChild(120, 70));
    EXPECT_TRUE(object.cIsOverSublevelChild(114, 66));
    EXPECT_FALSE(object.cIsOverSublevelChild(113, 70));
    EXPECT_FALSE(object.cIsOverSublevelAlloc(object.FAllocMarkerRect().Left + 3, 70));  // its own model
    // No redraw happens in this loop, so the rectangle from the draw above is still in place. The
    // id alone must turn the hit down when it is empty, the null marker or the control's own
    // model.
    for (const QString& id : {QString(), QStringLiteral("xxVIMOxx"), QStringLiteral("M1")}) {
        object.cChildModelID = id;
        EXPECT_FALSE(object.cIsOverSublevelChild(120, 70)) << id.toStdString();
    }
    // The opposite case: a usable child id, but no draw and so no rectangle to hit.
    comTObj undrawn;
    makeObject(undrawn, window, 20);
    undrawn.cChildModelID = QStringLiteral("M9");
    EXPECT_FALSE(undrawn.cIsOverSublevelChild(120, 70));
}

TEST(ObjMarkers, DockPoints)
{
    Window window;
    comTObj object;
    makeObject(object, window, 20);
    // Fixes the colour expected of the dock points, which is the body colour darkened by 50 per
    // channel: green 0x80 = 128, less 50, is 78 = 0x4E. Red and blue stay at zero.
    object.cColor = 0x008000;
    object.FApplyMetaSize(128, 80, 0);
    object.Left = 40;
    object.Top = 40;
    object.cDocking = true;
    Surface surface(240, 200);
    object.cCanvas = surface.canvas.get();
    object.cDraw();
    const QImage image = surface.take();
    // Docks are numbered 3 to 14. The boundary point already includes Left and Top, so it can be
    // used as a picture position without an offset.
    for (int dock = 3; dock <= 14; ++dock) {
        const QPoint at = object.cConnectorBoundaryPoint(dock);
        EXPECT_LE(FDistance(image.pixel(at), 0x004E00), 10) << dock;
    }
    object.cDocking = false;
    // 2 is outside 3 to 14, so the writer stores 1 and leaves cDockingStatic false. With no fixed
    // dock there is nothing for cDrawDockStatic to paint.
    object.SetcDockStatic(2);
    Surface none(240, 200);
    object.cCanvas = none.canvas.get();
    object.cDrawDockStatic();
    EXPECT_TRUE(FIsWhite(none.take().pixel(object.cConnectorBoundaryPoint(3))));
}

TEST(ObjDrawing, SequenceByType)
{
    Window window;
    // Text objects and titles get no markers or dock points, even while docking.
    for (const eObjType type : {80u, 81u}) {
        comTObj object;
        makeObject(object, window, type);
        object.cName = QStringLiteral("Some text");
        // The child model, the link and the docking flag would each produce marks on a symbol such
        // as type 20. They are set here so that a missing mark can only come from the type.
        object.cChildModelID = QStringLiteral("M2");
        object.cLink1 = QStringLiteral("x");
        object.cDocking = true;
        object.SetBounds(20, 20, object.Width, object.Height);
        Surface surface(500, 300);
        object.cCanvas = surface.canvas.get();
        object.cDraw();
        EXPECT_EQ(object.FChildMarkerRect(), TRect{}) << type;
        const QImage image = surface.take();
        const QPoint dock = object.cConnectorBoundaryPoint(4);
        // Dock 4 is in the middle of the top edge, so the probe 3 pixels higher is outside the
        // body. There it must not show the dock colour, the body colour less 50.
        EXPECT_GT(FDistance(image.pixel(dock.x(), dock.y() - 3), kfgColorAdd(object.cColor, -50)), 20) << type;
    }
    // Pools show no identifier; a symbol does.
    for (const auto& c : {std::pair{145u, false}, std::pair{20u, true}}) {
        comTObj object;
        makeObject(object, window, c.first);
        object.cIdentifier = QStringLiteral("ID-7");
        object.SetBounds(40, 60, object.Width, object.Height);
        Surface surface(1000, 400);
        object.cCanvas = surface.canvas.get();
        object.cDraw();
        const QImage image = surface.take();
        bool ink = false;
        // The control's top edge is at y = 60, so the band from 45 to 57 is just above it, where
        // the identifier is written. One dark pixel is enough to count as text.
        for (int x = 40; x < 90; ++x)
            for (int y = 45; y < 58; ++y)
                ink = ink || qRed(image.pixel(x, y)) < 100;
        EXPECT_EQ(ink, c.second) << c.first;
    }
}

TEST(ObjDrawing, BackgroundPictureReplacesTheSymbol)
{
    Window window;
    comTObj object;
    makeObject(object, window, 20);
    object.FApplyMetaSize(128, 80, 0);
    object.Left = 40;
    object.Top = 40;
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(QColor(255, 0, 255));
    // The writer receives a pointer, so the picture is a local that outlives the draw. It comes
    // after makeObject because the writer decides by type whether it takes a picture.
    object.SetcImageBack(&picture);
    Surface surface(240, 200);
    object.cCanvas = surface.canvas.get();
    object.cDraw();
    const QImage image = surface.take();
    // The control covers (40, 40) to (168, 120). These two probes are near opposite corners, so a
    // picture of only 16 x 16 has to fill the whole body to pass both.
    EXPECT_LE(FDistance(image.pixel(45, 45), 0xFF00FF), 4);
    EXPECT_LE(FDistance(image.pixel(160, 115), 0xFF00FF), 4);
    // 5 pixels right of the body and 4 below it, where a symbol's shadow would fall.
    EXPECT_TRUE(FIsWhite(image.pixel(173, 124)));  // no shadow
}

TEST(ObjDrawing, TextObjectFitsOnRequestOnly)
{
    Window window;
    comTObj text;
    makeObject(text, window, 80);
    text.cName = QStringLiteral("A rather long line of free text");
    text.cDescription = QString();
    text.cResize(48, 16, 0);
    text.cFitTextSize();
    EXPECT_EQ(text.cMetaWidth, 48);  // no request, no change
    // The request works once: the fit clears it. That is why the shorter name set further down
    // leaves the width alone until the flag is raised again.
    text.cFlagResizeObjText = true;
    text.cFitTextSize();
    EXPECT_FALSE(text.cFlagResizeObjText);
    EXPECT_GT(text.cMetaWidth, 48);
    EXPECT_EQ(text.cMetaWidth % 16, 0);
    EXPECT_EQ(text.cMetaHeight % 16, 0);
    const int fitted = text.cMetaWidth;
    text.cName = QStringLiteral("x");
    text.cFitTextSize();
    EXPECT_EQ(text.cMetaWidth, fitted);
    text.cFlagResizeObjText = true;
    text.cFitTextSize();
    EXPECT_LT(text.cMetaWidth, fitted);  // shrinks with its text, in steps of 16, never below 48 x 16
    EXPECT_GE(text.cMetaWidth, 48);
    EXPECT_EQ(text.cMetaWidth % 16, 0);
    EXPECT_GE(text.cMetaHeight, 16);
    // The request is left for other types.
    comTObj symbol;
    makeObject(symbol, window, 20);
    symbol.cFlagResizeObjText = true;
    symbol.cFitTextSize();
    EXPECT_TRUE(symbol.cFlagResizeObjText);
}

TEST(ObjDrawing, TitleTextIsAtLeastTheRightMargin)
{
    Window window(50);
    comTObj title;
    makeObject(title, window, 81);
    title.cName = QStringLiteral("T");
    title.cModObjMaxRight = 200;
    // No request is raised here. Unlike type 80, the title text is fitted on each of these calls.
    title.cFitTextSize();
    // cModObjMaxRight is in screen pixels while the meta size is the size at 100 %, so the margin
    // is converted: 200 x 100 / 50 = 400.
    EXPECT_EQ(title.cMetaWidth, 400);  // 200 pixels at 50 %
    title.cName = QStringLiteral("A title much wider than two hundred pixels at half size, surely");
    title.cFitTextSize();
    EXPECT_GT(title.cMetaWidth, 400);
}

// The paint never changes the model: text boxes and titles are measured before it, so a draw
// leaves their size, and a pending request, as they were.
TEST(ObjDrawing, DrawingChangesNoGeometry)
{
    Window window;
    Surface surface(600, 200);
    for (const eObjType type : {eObjType(80), eObjType(81)}) {
        comTObj object;
        makeObject(object, window, type);
        object.cName = QStringLiteral("A rather long line of text that does not fit the box");
        object.cModObjMaxRight = 300;
        object.cResize(48, 16, 0);
        // Raised so that a fit hidden in the draw would show twice: the box would grow beyond 48 x
        // 16 and the flag would be cleared.
        object.cFlagResizeObjText = true;
        object.cCanvas = surface.canvas.get();
        object.cDraw();
        EXPECT_EQ(object.cMetaWidth, 48) << type;
        EXPECT_EQ(object.cMetaHeight, 16) << type;
        EXPECT_EQ(object.Width, 48) << type;
        EXPECT_TRUE(object.cFlagResizeObjText) << type;
    }
}

TEST(ObjDrawing, OutsideCaptionOnlyAfterARename)
{
    Window window;
    comTObj gateway;
    makeObject(gateway, window, 150);
    // 60 and 40 are not multiples of 16. FApplyMetaSize takes them as they are, so the bottom edge
    // is at 140 and the scan for the caption can start at 142.
    gateway.FApplyMetaSize(60, 40, 0);
    gateway.Left = gateway.Top = 100;
    gateway.SetcNamePosition(eBottom);
    // Each call draws on a surface of its own, so ink from one name cannot be found under the
    // next. The scan reaches 40 pixels beyond the control on both sides, since a caption may be
    // wider than the symbol. Red and green must both be dark, which leaves out coloured pixels.
    const auto inkBelow = [&] {
        Surface surface(300, 260);
        gateway.cCanvas = surface.canvas.get();
        gateway.cDraw();
        const QImage image = surface.take();
        for (int y = 142; y < 170; ++y)
            for (int x = 60; x < 200; ++x)
                if (qRed(image.pixel(x, y)) < 90 && qGreen(image.pixel(x, y)) < 90)
                    return true;
        return false;
    };
    // Differs from the default name only in case and outer blanks. That still counts as not
    // renamed, so no caption appears.
    gateway.cName = QStringLiteral("  ") + gateway.cDefaultName().toUpper() + QStringLiteral(" ");
    EXPECT_FALSE(inkBelow());
    gateway.cName = QStringLiteral("Approved?");
    EXPECT_TRUE(inkBelow());
}

TEST(ObjHitTest, BorderBands)
{
    comTObj object;
    // The bands grow with the control: at 60 x 40 the left one ends after x = 7, at 400 x 300
    // after x = 23. The outermost pixel, x = 0, does not count, and neither does a corner such as
    // (5, 5), where two bands would meet.
    const struct { int w, h, x, y; bool over; } cases[] = {
        {210, 110, 5, 50, true},   {210, 110, 195, 50, true}, {210, 110, 5, 5, false}, {210, 110, 100, 50, false},
        {210, 110, 0, 50, false},  {210, 110, 100, 10, true}, {210, 110, 100, 95, true}, {210, 110, 100, 94, false},
        {60, 40, 7, 20, true},     {60, 40, 8, 20, false},    {400, 300, 23, 150, true}, {400, 300, 24, 150, false},
    };
    for (const auto& c : cases) {
        object.SetBounds(0, 0, c.w, c.h);
        EXPECT_EQ(object.cIsOverBorder(c.x, c.y), c.over) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
    }
}

TEST(ObjHitTest, ResizePoints)
{
    Window window;
    comTObj activity;
    makeObject(activity, window, 131);
    activity.SetBounds(0, 0, 210, 110);
    // Sides are 0 left, 1 top, 2 right, 3 bottom and -1 for a miss. The zones reach outside the
    // control, as x = -5 and y = 118 show. The left one starts 21 above the middle, 55 - 21 = 34,
    // the top one 23 left of it, 105 - 23 = 82. Nothing is selected, and type 131 has no handles,
    // so these answers are geometry alone.
    const struct { int x, y, side; bool horizontal; } cases[] = {
        {-5, 55, 0, true},  {215, 55, 2, true},  {100, 55, -1, true}, {0, 33, -1, true}, {0, 34, 0, true},
        {105, -3, 1, false}, {105, 118, 3, false}, {105, 55, -1, false}, {81, 0, -1, false}, {82, 0, 1, false},
    };
    for (const auto& c : cases) {
        // 99 is no valid side, so a method that leaves the value unwritten on a miss fails the
        // comparison with -1.
        int side = 99;
        const bool over = c.horizontal ? activity.cIsOverHorzResizePoint(c.x, c.y, side)
                                       : activity.cIsOverVertResizePoint(c.x, c.y, side);
        EXPECT_EQ(side, c.side) << c.x << "," << c.y;
        EXPECT_EQ(over, c.side >= 0);
    }
    comTObj narrow;
    makeObject(narrow, window, 131);
    // Only 10 pixels wide, so the left and right zones overlap at x = 5. The left side has to win.
    narrow.SetBounds(0, 0, 10, 40);
    int side = 99;
    EXPECT_TRUE(narrow.cIsOverHorzResizePoint(5, 20, side));
    EXPECT_EQ(side, 0);
}

TEST(ObjHitTest, HeaderEdge)
{
    Window window;
    comTObj lane;
    makeObject(lane, window, 146);
    // FApplyMetaSize keeps 300 without rounding it to 16, which puts the middle of the header edge
    // at (112, 150).
    lane.FApplyMetaSize(640, 300, 112);
    window.controls = {&lane};
    int side = 99;
    // Unlike the two resize point tests, this one asks for a selection, and a refusal still writes
    // -1 to side.
    EXPECT_FALSE(lane.cIsOverHeaderResizePoint(112, 150, side));  // not selected
    EXPECT_EQ(side, -1);
    lane.SetcSelected(true);
    lane.cFirstSelected = true;
    // The zone reaches 12 pixels each way from (112, 150): x from 100 to 124 and y from 138 to
    // 162. Both limits are included, so 163 and 99 miss.
    const struct { int x, y, side; } cases[] = {{112, 162, 2}, {112, 163, -1}, {100, 150, 2}, {99, 150, -1}, {124, 138, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(lane.cIsOverHeaderResizePoint(c.x, c.y, side), c.side >= 0) << c.x << "," << c.y;
        EXPECT_EQ(side, c.side);
    }
    comTObj vertical;
    makeObject(vertical, window, 147);
    vertical.FApplyMetaSize(400, 600, 80);
    // The list is replaced, not extended. The first lane is still selected, and with two
    // selections in the window vertical would not be the sole one.
    window.controls = {&vertical};
    vertical.SetcSelected(true);
    vertical.cFirstSelected = true;
    // A vertical lane has its header on top, 80 high, so the edge to drag is horizontal. Its
    // middle is (400 / 2, 80) and the side is 3, the bottom.
    EXPECT_TRUE(vertical.cIsOverHeaderResizePoint(200, 80, side));
    EXPECT_EQ(side, 3);
}

TEST(ObjHitTest, LinkColumn)
{
    Window window;
    comTObj object;
    makeObject(object, window, 20);
    object.SetBounds(0, 0, 128, 80);
    object.cLink3 = QStringLiteral("x");
    // The answer is the number of the link hit, 0 in the column where no link is set, and -1
    // outside it. The column covers x from 111 to 127. With 9 pixels to a slot, slot 3 covers y
    // from 18 to 26, so 27 is already past it. No draw is needed first.
    const struct { int x, y, answer; } cases[] = {
        {120, 19, 3}, {120, 26, 3}, {120, 27, 0}, {120, 5, 0}, {110, 5, -1}, {110, 20, -1}, {111, 20, 3}, {127, 20, 3},
        {128, 20, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(object.cIsOverLink(c.x, c.y), c.answer) << c.x << "," << c.y;
    object.cLink1 = QStringLiteral("y");
    EXPECT_EQ(object.cIsOverLink(120, 1), 1);
    EXPECT_EQ(object.cIsOverLink(120, 8), 1);
    EXPECT_EQ(object.cIsOverLink(120, 9), 0);
}

TEST(ObjGhost, DrawsShiftedUnselectedAndKeepsTheSelection)
{
    Window window;
    comTObj object;
    makeObject(object, window, 82);
    window.controls = {&object};
    object.FApplyMetaSize(128, 80, 0);
    object.Left = 20;
    object.Top = 20;
    object.SetcSelected(true);
    object.cFirstSelected = true;
    // The point is the ghost's top left corner, not a distance added to Left and Top. The ghost
    // covers (200, 120) to (328, 200), so (210, 160) is in its body, while a shift from (20, 20)
    // would start only at x = 220.
    object.cGhostStart(QPoint(200, 120));
    EXPECT_EQ(object.cGhostDeltaX(), 200);
    EXPECT_EQ(object.cGhostDeltaY(), 120);
    EXPECT_EQ(window.invalidations, 1);
    Surface surface(400, 300);
    object.cCanvas = surface.canvas.get();
    // The ghost is painted as if unselected, but the two flags must be back, or unchanged, when
    // the call returns. Otherwise a drag would end the selection.
    object.cGhostPaint();
    EXPECT_TRUE(object.cSelected());
    EXPECT_TRUE(object.cFirstSelected);
    const QImage image = surface.take();
    EXPECT_LE(FDistance(image.pixel(210, 160), object.cColor), 12);  // body at the ghost place
    EXPECT_TRUE(FIsWhite(image.pixel(84, 60)));                    // nothing at the control
    EXPECT_TRUE(FIsWhite(image.pixel(198, 118)));                  // no selection frame
    EXPECT_FALSE(FIsRed(image.pixel(207, 160)));                   // no handles
}

TEST(ObjGhost, PoolGhostIsSeeThrough)
{
    Window window;
    comTObj pool;
    makeObject(pool, window, 145);
    pool.cResize(320, 160, 112);
    pool.SetBounds(0, 0, pool.Width, pool.Height);
    // Pure red, since the lowest byte of a colour holds red. The red channel alone then tells how
    // much of the pool covers the black ground.
    pool.cColor = 0x0000FF;
    pool.cGhostStart(QPoint(20, 20));
    Surface surface(400, 240);
    // Painted before the ghost. An opaque body would read red 255 and a missing one 0, so a value
    // between 20 and 200 shows that the two are blended.
    surface.painter.fillRect(QRect(0, 0, 400, 240), QColor(0, 0, 0));
    pool.cCanvas = surface.canvas.get();
    pool.cGhostPaint();
    const QImage image = surface.take();
    // 250 pixels from the left is past the header of 112 and within the body of 320.
    const QRgb body = image.pixel(20 + 250, 20 + 90);
    EXPECT_GT(qRed(body), 20);
    EXPECT_LT(qRed(body), 200);  // the black below shows through
}
