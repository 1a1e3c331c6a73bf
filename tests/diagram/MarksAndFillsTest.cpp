/*
 * Checks the drawing of shaded fills, task, gateway and event marks, and pool lane headers in two
 * ways. Geometry functions are compared with worked numbers, mostly where a fraction is cut off.
 * Drawing functions paint through a kCanvas over a QPainter on a small image, and the painter is
 * ended before pixels are read. The canvas is also examined after the call, since some routines
 * put the pen and brush back and others leave them changed, which decides what a caller must set
 * again before it draws on.
 */
#include "diagram/kfgSymbols.h"

#include "platform/kCanvas.h"
#include "util/kfgCanvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

TEST(ShadedFills, RingCountsAndColours)
{
    // These counts fit the side divided by 11 and cut: 50 gives 4, 100 gives 9, 300 gives 27.
    EXPECT_EQ(kfgShadedRingCount(50), 4);
    EXPECT_EQ(kfgShadedRingCount(100), 9);
    EXPECT_EQ(kfgShadedRingCount(300), 27);
    EXPECT_EQ(kfgShadedRingCount(11), 1);
    // White darkens to 152 (0.6 x 255 is 152.99..).
    EXPECT_EQ(kfgShadedRingColor(0xFFFFFF, 0, 9), 0x989898);
    // Base red 200: dark 119, step -20.25, rings 119, 139, 159, 179.
    const int reds[] = {119, 139, 159, 179};
    // Red is the low byte of a colour, hence the mask. Ring 2 is 119 + 40.5, cut to 159, and ring
    // 3 is 119 + 60.75, cut to 179, so the last ring stays short of the base 200.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(kfgShadedRingColor(200, i, 4) & 0xFF, reds[i]) << i;
}

TEST(ShadedFills, RingsAreDrawnInsetAndTheBrushIsLeftClear)
{
    QImage image(100, 50, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    kCanvas canvas(&painter, 96);
    // The pen is clear so that the edge pixels read below belong to the rings and not to an
    // outline. The shorter side, 50, gives four rings.
    kfgSetPenBrush(canvas, 1, pmCopy, psClear, clBlack, bsSolid, 200);
    ASSERT_TRUE(kfgDrawShadedRect(canvas, 0, 0, 100, 50));
    painter.end();
    // The colour survives but the style does not: a caller that wants to fill afterwards must set
    // a solid brush again, while an outline drawn next leaves the rings visible.
    EXPECT_EQ(canvas.cBrush().cStyle(), bsClear);
    EXPECT_EQ(canvas.cBrush().cColor(), 200);
    EXPECT_EQ(canvas.cPen().cStyle(), psClear);
    const int reds[] = {119, 139, 159, 179};
    // The rings step in by one pixel, so the first four pixels of the middle row show one ring
    // apiece; the last one fills the rest, as the centre pixel shows.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(qRed(image.pixel(i, 25)), reds[i]) << i;
    EXPECT_EQ(qRed(image.pixel(50, 25)), 179);

    // Too small for rings: one fill in the dark colour.
    QImage small(11, 11, QImage::Format_ARGB32_Premultiplied);
    small.fill(Qt::white);
    QPainter smallPainter(&small);
    kCanvas smallCanvas(&smallPainter, 96);
    kfgSetPenBrush(smallCanvas, 1, pmCopy, psClear, clBlack, bsSolid, clWhite);
    kfgDrawShadedRect(smallCanvas, 0, 0, 11, 11);
    smallPainter.end();
    EXPECT_EQ(small.pixel(5, 5), qRgb(152, 152, 152));
}

TEST(BpmnMarks, LoopMarkerSizes)
{
    // A radius of 3 is too small for an arrow head and 7 is enough. The head's width e grows more
    // slowly than the radius: 7 at radius 7, 11 at radius 17. Where there is no head, e is not
    // compared.
    const struct { int height; int r; bool arrow; int e; } cases[] = {
        {80, 7, true, 7}, {20, 2, false, 0}, {150, 13, true, 10}, {200, 17, true, 11}, {40, 3, false, 0},
    };
    for (const auto& c : cases) {
        const TLoopMarkerGeometry g = kfgLoopMarkerGeometry(0, 100, c.height, c.height, 1);
        EXPECT_EQ(g.r, c.r) << c.height;
        EXPECT_EQ(g.arrow, c.arrow) << c.height;
        if (c.arrow) {
            ASSERT_EQ(g.arrowHead.size(), 3);
            EXPECT_EQ(g.arrowHead[0].x() - g.arrowHead[1].x(), c.e) << c.height;
        }
    }
    const TLoopMarkerGeometry g = kfgLoopMarkerGeometry(10, 110, 80, 80, 1);
    EXPECT_EQ(g.cx, 60);
    // That is 71, the base for the arrow corner worked out below.
    EXPECT_EQ(g.cy, 80 - 1 - 7 - 1);
    // q = 3: ax = cx - 0.3 r (57.9 -> 57), ay = cy + 0.7 r (75.9 -> 75).
    EXPECT_EQ(g.arrowHead[0], QPoint(57, 75));
}

TEST(BpmnMarks, MultipleInstanceBars)
{
    // Height 80: 0.18 x 80 is 14.399..; upright bars take t = 12 with pen 1 and 2, lying bars 13 with pen 1.
    QList<TRect> bars = kfgMultiMarkerBars(0, 100, 80, 80, 2, true);
    ASSERT_EQ(bars.size(), 3);
    EXPECT_EQ(bars[0].Width(), 3);       // b = 12 div 4
    EXPECT_EQ(bars[0].Height(), 12);     // 2d, d = 6
    EXPECT_EQ(bars[0].Right, 56);        // x1 = 50 + 2b
    // 51.5 is cut to 51, so the gaps between bars need not be equal.
    EXPECT_EQ(bars[1].Right, 51);        // 56 - 4.5
    bars = kfgMultiMarkerBars(0, 100, 80, 80, 1, true);
    EXPECT_EQ(bars[0].Width(), 3);
    bars = kfgMultiMarkerBars(0, 100, 80, 80, 1, false);
    EXPECT_EQ(bars[0].Height(), 3);      // b = 13 div 4
    EXPECT_EQ(bars[0].Width(), 12);      // 2d, d = 6
    EXPECT_EQ(bars[0].Bottom, 78);       // y1 = 80 - 1 - 1
}

TEST(BpmnMarks, GlyphPolygons)
{
    // The arm is 0.13 x 20 = 2.6, cut to 2, on either side of the centre 10. Point 0 is the top
    // right of the upper arm and point 6, half way round, the bottom left of the lower one.
    const QList<QPoint> plus = kfgPlusGlyphPoints(0, 0, 20, 20, 0.13f);
    ASSERT_EQ(plus.size(), 12);
    EXPECT_EQ(plus[0], QPoint(12, 0));  // t = 2
    EXPECT_EQ(plus[6], QPoint(8, 20));
    // A very thin box still has arms one pixel thick.
    EXPECT_EQ(kfgPlusGlyphPoints(0, 0, 5, 5, 0.13f)[0], QPoint(3, 0));
    // From the centre 20, 0.18 x 40 is cut to 7 and 0.28 x 40 to 11.
    const QList<QPoint> cross = kfgCrossGlyphPoints(0, 0, 40, 40, 0.28f, 0.18f);
    ASSERT_EQ(cross.size(), 12);
    EXPECT_EQ(cross[0], QPoint(20, 13));            // py = 7
    EXPECT_EQ(cross[2], QPoint(20 - 7 - 11, 9));    // qx = qy = 11
    EXPECT_EQ(kfgPentagonGlyphPoints(0, 0, 43, 43).size(), 5);
}

TEST(BpmnMarks, TaskMarksRestorePenAndBrushAndFilledGlyphsDoNot)
{
    QImage image(100, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    kCanvas canvas(&painter, 96);
    for (int subtype = 0; subtype <= 5; ++subtype) {
        // Set anew for each subtype, so a mark that failed to restore the pen or brush cannot
        // upset the check of the next.
        kfgSetPenBrush(canvas, 2, pmCopy, psSolid, clBlue, bsClear, clWhite);
        canvas.cBrush().cSetStyle(bsClear);
        kfgDrawTaskMarker(canvas, 0, 0, subtype, 131, 100, 80);
        EXPECT_EQ(canvas.cPen().cWidth(), 2) << subtype;
        EXPECT_EQ(canvas.cBrush().cStyle(), bsClear) << subtype;
    }
    // The filled glyph turns the brush solid in the pen's colour, blue, and leaves the pen one
    // wide. A caller must set both again before drawing anything else.
    kfgDrawCrossGlyph(canvas, 0, 0, 40, 40, true, 0.28f, 0.18f);
    EXPECT_EQ(canvas.cPen().cWidth(), 1);
    EXPECT_EQ(canvas.cBrush().cStyle(), bsSolid);
    EXPECT_EQ(canvas.cBrush().cColor(), clBlue);
    painter.end();
}

TEST(BpmnMarks, TaskMarkByTypeAndSubtype)
{
    // Draws the mark into a fresh image and tells whether anything was drawn below the middle.
    auto marked = [](eObjType pType, int pSubtype) {
        QImage image(100, 80, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        kCanvas canvas(&painter, 96);
        kfgSetPenBrush(canvas, 1, pmCopy, psSolid, clBlack, bsSolid, clWhite);
        kfgDrawTaskMarker(canvas, 0, 0, pSubtype, pType, 100, 80);
        painter.end();
        for (int y = 40; y < 80; ++y)
            for (int x = 0; x < 100; ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
        return false;
    };
    // Type 131 needs a subtype other than 0 to get a mark, 132 has one even with subtype 0, and
    // 136 has none even with subtype 1.
    EXPECT_TRUE(marked(131, 1));
    EXPECT_TRUE(marked(132, 0));
    EXPECT_FALSE(marked(131, 0));
    EXPECT_TRUE(marked(133, 3));
    EXPECT_TRUE(marked(197, 5));
    EXPECT_FALSE(marked(136, 1));
}

TEST(BpmnMarks, GatewayMarks)
{
    auto inked = [](eObjType pType) {
        // An odd side gives the box a true centre pixel, (20, 20), which is the one tested; a mark
        // that missed it would go unseen.
        QImage image(41, 41, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        kCanvas canvas(&painter, 96);
        // A gateway without a border arrives with a clear pen. The mark must show all the same,
        // and the pen must be clear again afterwards.
        kfgSetPenBrush(canvas, 1, pmCopy, psClear, clBlack, bsSolid, clWhite);
        kfgDrawGatewayMarker(canvas, 0, 0, 41, 41, pType, false);
        EXPECT_EQ(canvas.cPen().cStyle(), psClear) << pType;
        painter.end();
        return image.pixel(20, 20) != qRgb(255, 255, 255);
    };
    EXPECT_FALSE(inked(150));
    EXPECT_FALSE(inked(153));
    EXPECT_TRUE(inked(151));
    EXPECT_TRUE(inked(154));
    EXPECT_TRUE(inked(156));
}

TEST(EventGlyphs, GlyphsAndBoxes)
{
    // An output, looked at only after calls that return a glyph. Message is solid for 181 and
    // outlined for 161, so the kind of glyph alone does not settle it.
    bool filled = true;
    EXPECT_EQ(kfgEventGlyph(160, filled), egNone);
    EXPECT_EQ(kfgEventGlyph(170, filled), egNone);
    EXPECT_EQ(kfgEventGlyph(180, filled), egNone);
    EXPECT_EQ(kfgEventGlyph(169, filled), egNone);
    EXPECT_EQ(kfgEventGlyph(190, filled), egNone);
    EXPECT_EQ(kfgEventGlyph(181, filled), egMessage);
    EXPECT_TRUE(filled);
    EXPECT_EQ(kfgEventGlyph(161, filled), egMessage);
    EXPECT_FALSE(filled);
    EXPECT_EQ(kfgEventGlyph(182, filled), egTimer);
    EXPECT_FALSE(filled);
    EXPECT_EQ(kfgEventGlyph(189, filled), egTerminate);
    EXPECT_TRUE(filled);
    EXPECT_EQ(kfgEventGlyph(210, filled), egEscalation);
    EXPECT_TRUE(filled);

    // The extra parentheses keep the macro from splitting the braced rectangle at its commas.
    EXPECT_EQ(kfgEventGlyphBox(egMessage, 0, 0, 40, 40), (TRect{10, 13, 30, 27}));
    EXPECT_EQ(kfgEventGlyphBox(egLink, 0, 0, 100, 100), (TRect{28, 23, 77, 77}));
    // 0.35 x 100 is 34.99..
    EXPECT_EQ(kfgEventGlyphBox(egSignal, 0, 0, 100, 100), (TRect{25, 22, 75, 66}));
}

TEST(EventGlyphs, TriggerRestoresThePenOfABorderlessEvent)
{
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    kCanvas canvas(&painter, 96);
    // The style is clear, but the pen's colour still matters: the dot is filled with its blue,
    // after which the clear pen and the white brush must both be back.
    kfgSetPenBrush(canvas, 3, pmCopy, psClear, clBlue, bsSolid, clWhite);
    kfgDrawEventTrigger(canvas, 0, 0, 40, 40, 189, false);
    EXPECT_EQ(canvas.cPen().cStyle(), psClear);
    EXPECT_EQ(canvas.cPen().cWidth(), 3);
    EXPECT_EQ(canvas.cBrush().cColor(), clWhite);
    painter.end();
    // The terminate dot (9,9)-(32,32) is solid in the pen's colour.
    EXPECT_EQ(image.pixel(20, 20), qRgb(0, 0, 255));
    // Left of the dot, which starts at 9, the event's inside stays untouched.
    EXPECT_EQ(image.pixel(5, 20), qRgb(255, 255, 255));
}

TEST(PoolLanes, RepeatedHeader)
{
    // The header is 112 wide. At -200 it ends at -88, out of view, so it is repeated at the left
    // edge and point 4 moves to 113. At -50 it ends at 62, still in view, and nothing changes. At
    // -500 the lane itself ends at 100, too short for a repeated header, yet point 4 still moves
    // to 113.
    struct Case { int x; int width; bool repeated; int point4x; } cases[] = {
        {-200, 600, true, 113},
        {-50, 600, false, -50 + 112},
        {100 - 600, 600, false, 113},
    };
    for (const Case& c : cases) {
        QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        kCanvas canvas(&painter, 96);
        TObjFrame frame;
        frame.Count = 5;
        frame.Points = {QPoint(0, 0), QPoint(112, 80), QPoint(c.width, 80), QPoint(c.width, 0), QPoint(112, 0)};
        frame = frame.cMoved(c.x, 10);
        kfgSetPenBrush(canvas, 1, pmCopy, psSolid, clBlack, bsSolid, clWhite);
        EXPECT_EQ(kfgDrawHorzPoolLane(canvas, frame, true, dsFlat, clWhite, 0x00FF00), c.repeated) << c.x;
        // The frame is changed by the call, so whoever uses it afterwards sees the moved divider.
        EXPECT_EQ(frame.Points[4].x(), c.point4x) << c.x;
        painter.end();
        // x = 100 lies inside a repeated header, but right of the header that ends at 62.
        EXPECT_EQ(image.pixel(100, 50) == qRgb(0, 255, 0), c.repeated) << c.x;
    }
    // Vertical, scrolled up: repeated along the top.
    QImage image(100, 200, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    kCanvas canvas(&painter, 96);
    TObjFrame frame;
    frame.Count = 5;
    // The header ends at y = -88, above the view, the same situation as the first case turned on
    // its side.
    frame.Points = {QPoint(0, -200), QPoint(80, -88), QPoint(80, 400), QPoint(0, 400), QPoint(0, -88)};
    EXPECT_TRUE(kfgDrawVertPoolLane(canvas, frame, true, dsShaded, clWhite, 0x00FF00));
    EXPECT_EQ(frame.Points[4].y(), 113);
    EXPECT_FALSE(kfgDrawVertPoolLane(canvas, frame, false, dsFlat, clWhite, 0x00FF00));
    painter.end();
}

TEST(PoolLanes, SublevelMarkers)
{
    // The side does not go below 8 for a 40 x 30 box, unless the box itself is smaller: 6 x 5
    // gives 5.
    EXPECT_EQ(kfgSublevelMarkerSide(128, 80), 14);
    EXPECT_EQ(kfgSublevelMarkerSide(40, 30), 8);
    EXPECT_EQ(kfgSublevelMarkerSide(6, 5), 5);
    QImage image(128, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    kCanvas canvas(&painter, 96);
    TRect marker;
    // The child marker sits in the bottom right corner, 128 - 14 = 114 and 80 - 14 = 66. The same
    // rectangle is returned and stored in marker.
    EXPECT_EQ(kfgDrawSublevelChildMarker(canvas, 0, 0, marker, 0, clWhite, clBlack, 1, 80, 128),
              (TRect{114, 66, 128, 80}));
    EXPECT_EQ(marker, (TRect{114, 66, 128, 80}));
    EXPECT_EQ(canvas.cPen().cWidth(), 1);
    EXPECT_EQ(kfgDrawSublevelAllocMarker(canvas, 0, 0, marker, 1, clWhite, clBlack, 2, 80, 128),
              (TRect{1, 66, 15, 80}));
    // The pen keeps the width passed to the marker, so it must be set again before other drawing.
    EXPECT_EQ(canvas.cPen().cWidth(), 2);
    painter.end();
    // The plus of the child marker crosses its centre.
    EXPECT_NE(image.pixel(121, 73), qRgb(255, 255, 255));
}
