/*
 * Pins down which pixels the canvas drawing calls cover and what state the pen, brush and font
 * helpers leave behind. Drawing tests paint on a white in-memory image through a QPainter wrapped
 * in a kCanvas, both held in an inner block, so painting has ended before pixels are read. State
 * tests read the canvas back through its pen, brush and font and need no paint device, so they
 * pass a null painter. Filled shapes cover left and top but stop one short of right and bottom,
 * and most expected coordinates follow from that.
 */
#include "platform/kCanvas.h"
#include "util/kfgCanvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

// The fill is needed because a new QImage holds uninitialised pixels. White then stands for "never
// drawn on" in the checks below.
QImage FWhiteImage(int pWidth, int pHeight)
{
    QImage image(pWidth, pHeight, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

// Compares red, green and blue only: the mask drops the alpha byte, which qRgb sets to 255. The
// coordinates must lie inside the image, as QImage::pixel gives no usable value outside it.
bool FIsColor(const QImage& pImage, int pX, int pY, QRgb pRgb)
{
    return (pImage.pixel(pX, pY) & 0xFFFFFF) == (pRgb & 0xFFFFFF);
}

}  // namespace

TEST(Canvas, RectangleLeavesOutRightAndBottomEdges)
{
    QImage image = FWhiteImage(20, 20);
    {
        // Locals die in reverse order, so the canvas goes before the painter it draws through, and
        // the painter ends its work on the image when the block closes.
        QPainter painter(&image);
        kCanvas canvas(&painter);
        kfgSetPenBrush(canvas, 1, pmCopy, psSolid, clBlack, bsSolid, clRed);
        canvas.cRectangle(2, 3, 12, 10);
    }
    // Outline on columns 2 and 11, rows 3 and 9; inside red; column 12 and row 10 untouched.
    for (int y = 3; y <= 9; ++y) {
        EXPECT_TRUE(FIsColor(image, 2, y, qRgb(0, 0, 0))) << "left edge row " << y;
        EXPECT_TRUE(FIsColor(image, 11, y, qRgb(0, 0, 0))) << "right edge row " << y;
        EXPECT_TRUE(FIsColor(image, 12, y, qRgb(255, 255, 255))) << "outside right row " << y;
    }
    for (int x = 2; x <= 11; ++x) {
        EXPECT_TRUE(FIsColor(image, x, 3, qRgb(0, 0, 0))) << "top edge column " << x;
        EXPECT_TRUE(FIsColor(image, x, 9, qRgb(0, 0, 0))) << "bottom edge column " << x;
        EXPECT_TRUE(FIsColor(image, x, 10, qRgb(255, 255, 255))) << "outside bottom column " << x;
    }
    // One interior pixel proves the brush was used, and column 1 in the next check proves that the
    // one-pixel outline does not spread to the left of x = 2.
    EXPECT_TRUE(FIsColor(image, 6, 6, qRgb(255, 0, 0)));
    EXPECT_TRUE(FIsColor(image, 1, 5, qRgb(255, 255, 255)));
}

TEST(Canvas, FillRectAndClearPenRectangleCoverLeftTopUpToRightBottom)
{
    QImage image = FWhiteImage(20, 20);
    {
        QPainter painter(&image);
        kCanvas canvas(&painter);
        kfgSetBrush(canvas, bsSolid, clBlue);
        // Right and bottom are exclusive: 1, 1, 5, 4 fills columns 1 to 4 and rows 1 to 3, so (4,
        // 3) is the last blue pixel while (5, 3) and (4, 4) stay white.
        canvas.cFillRect(TRect{1, 1, 5, 4});
        // A pen of width 0 draws no outline although black and solid are passed. The corner (10,
        // 10) must therefore be red, and the fill reaches columns 10 to 13 and rows 10 to 12.
        kfgSetPenBrush(canvas, 0, pmCopy, psSolid, clBlack, bsSolid, clRed);
        canvas.cRectangle(10, 10, 14, 13);
    }
    EXPECT_TRUE(FIsColor(image, 1, 1, qRgb(0, 0, 255)));
    EXPECT_TRUE(FIsColor(image, 4, 3, qRgb(0, 0, 255)));
    EXPECT_TRUE(FIsColor(image, 5, 3, qRgb(255, 255, 255)));
    EXPECT_TRUE(FIsColor(image, 4, 4, qRgb(255, 255, 255)));
    EXPECT_TRUE(FIsColor(image, 10, 10, qRgb(255, 0, 0)));
    EXPECT_TRUE(FIsColor(image, 13, 12, qRgb(255, 0, 0)));
    EXPECT_TRUE(FIsColor(image, 14, 12, qRgb(255, 255, 255)));
    EXPECT_TRUE(FIsColor(image, 13, 13, qRgb(255, 255, 255)));
}

TEST(Canvas, EllipseStaysInsideItsBoundsWithoutRightAndBottomEdges)
{
    QImage image = FWhiteImage(30, 30);
    {
        QPainter painter(&image);
        kCanvas canvas(&painter);
        // Pen and brush share one colour, so the checks do not depend on where the outline ends
        // and the filling begins.
        kfgSetPenBrush(canvas, 1, pmCopy, psSolid, clBlack, bsSolid, clBlack);
        canvas.cEllipse(5, 5, 25, 25);
    }
    // Bounds 5 to 25 allow columns 5 to 24. Column 4, column 25 and row 25 are scanned over their
    // full length, because a curve that is one pixel too large touches them only near its middle.
    for (int i = 0; i < 30; ++i) {
        EXPECT_TRUE(FIsColor(image, 25, i, qRgb(255, 255, 255))) << "column 25 row " << i;
        EXPECT_TRUE(FIsColor(image, i, 25, qRgb(255, 255, 255))) << "row 25 column " << i;
        EXPECT_TRUE(FIsColor(image, 4, i, qRgb(255, 255, 255))) << "column 4 row " << i;
    }
    EXPECT_TRUE(FIsColor(image, 15, 15, qRgb(0, 0, 0)));
    // Asks only for "not white", so a lighter shade at the rim of the curve is accepted as well as
    // full black.
    EXPECT_NE(image.pixel(24, 15) & 0xFFFFFF, 0xFFFFFFu) << "the last column inside is drawn";
}

TEST(Canvas, LineLeavesOutItsLastPoint)
{
    QImage image = FWhiteImage(20, 20);
    {
        QPainter painter(&image);
        kCanvas canvas(&painter);
        kfgSetPen(canvas, 1, pmCopy, psSolid, clBlack);
        canvas.cMoveTo(2, 5);
        canvas.cLineTo(10, 5);
        // This line runs upwards, from row 12 to row 2. The pixel left out is the one at the end
        // of the stroke, row 2, and not the lower or right one, so swapping start and end changes
        // the result.
        canvas.cMoveTo(15, 12);
        canvas.cLineTo(15, 2);
    }
    for (int x = 2; x < 10; ++x)
        EXPECT_TRUE(FIsColor(image, x, 5, qRgb(0, 0, 0))) << x;
    EXPECT_TRUE(FIsColor(image, 10, 5, qRgb(255, 255, 255)));
    EXPECT_TRUE(FIsColor(image, 1, 5, qRgb(255, 255, 255)));
    for (int y = 3; y <= 12; ++y)
        EXPECT_TRUE(FIsColor(image, 15, y, qRgb(0, 0, 0))) << y;
    EXPECT_TRUE(FIsColor(image, 15, 2, qRgb(255, 255, 255)));
}

TEST(Canvas, SetPenFollowsWidthAndStyleRules)
{
    // Three rules are covered. A width below 1 gives a clear pen of width 1 whatever the style, a
    // dotted or dashed style forces width 1 (3 with psDot becomes 1), and solid or clear pens keep
    // a positive width.
    const struct { int width; TPenStyle style; TPenStyle expectedStyle; int expectedWidth; } cases[] = {
        {0, psSolid, psClear, 1},
        {-3, psDash, psClear, 1},
        {3, psDot, psDot, 1},
        {3, psDashDotDot, psDashDotDot, 1},
        {3, psSolid, psSolid, 3},
        {2, psClear, psClear, 2},
    };
    for (const auto& c : cases) {
        // A new canvas for each case keeps the pen of the previous row from hiding a setter that
        // did nothing.
        kCanvas canvas(nullptr);
        kfgSetPen(canvas, c.width, pmCopy, c.style, clRed);
        EXPECT_EQ(canvas.cPen().cStyle(), c.expectedStyle) << c.width << " " << c.style;
        EXPECT_EQ(canvas.cPen().cWidth(), c.expectedWidth) << c.width << " " << c.style;
        EXPECT_EQ(canvas.cPen().cColor(), clRed);
        EXPECT_EQ(canvas.cPen().cMode(), pmCopy);
    }
}

TEST(Canvas, ColourMakesAClearBrushSolid)
{
    kCanvas canvas(nullptr);
    // Passing a colour wins over the style: bsClear goes in and bsSolid comes out. kfgSetPenBrush
    // follows the same rule for its brush part.
    kfgSetBrush(canvas, bsClear, clWhite);
    EXPECT_EQ(canvas.cBrush().cStyle(), bsSolid);
    EXPECT_EQ(canvas.cBrush().cColor(), clWhite);
    kfgSetPenBrush(canvas, 1, pmCopy, psSolid, clBlack, bsClear, clRed);
    EXPECT_EQ(canvas.cBrush().cStyle(), bsSolid);
    EXPECT_EQ(canvas.cBrush().cColor(), clRed);
    // A clear brush is obtained by setting the style directly, and this has to come after the
    // helpers, since they would turn it solid again.
    canvas.cBrush().cSetStyle(bsClear);
    EXPECT_EQ(canvas.cBrush().cQBrush().style(), Qt::NoBrush);
}

TEST(Canvas, FontSetters)
{
    // The second argument is the resolution in dots per inch. It fixes the height: 10 points x 96
    // / 72 = 13.33, stored as -13.
    kCanvas canvas(nullptr, 96);
    kfgSetCanvasFont(canvas, QStringLiteral("Arial"), 10, clBlue, true);
    EXPECT_EQ(canvas.cFont().cName(), QStringLiteral("Arial"));
    EXPECT_EQ(canvas.cFont().cSize(), 10);
    EXPECT_EQ(canvas.cFont().cHeight(), -13);
    EXPECT_EQ(canvas.cFont().cColor(), clBlue);
    EXPECT_EQ(canvas.cFont().cStyle(), fsBold);
    // Passing false must take the bold flag away again, not merely leave it unset, so the same
    // canvas is reused here.
    kfgSetCanvasFont(canvas, QStringLiteral("Arial"), 10, clBlue, false);
    EXPECT_EQ(canvas.cFont().cStyle(), 0);

    const struct { bool bold; bool italic; int style; } styles[] = {
        {false, false, 0}, {true, false, fsBold}, {false, true, fsItalic}, {true, true, fsBold | fsItalic}};
    for (const auto& s : styles) {
        kFont font;
        // Underline is set first on purpose. None of the expected styles contains it, which shows
        // that kfgSetFontStyle replaces the whole style set instead of adding to it.
        font.cSetStyle(fsUnderline);
        kfgSetFontStyle(font, s.bold, s.italic);
        EXPECT_EQ(font.cStyle(), s.style) << s.bold << s.italic;
    }
}

TEST(Canvas, FontSizeForZoomRoundsHalvesTowardZero)
{
    // The height is -(points x ppi x zoom) / 7200, rounded to the nearest integer. For 11 points
    // at 96 dpi and 100 % this is -14.67, hence -15; for 3 points at 120 dpi and 50 % it is -2.5,
    // hence -2.
    const struct { int points; int ppi; int zoom; int height; } cases[] = {
        {10, 96, 100, -13}, {11, 96, 100, -15}, {9, 96, 100, -12}, {10, 96, 150, -20},
        {8, 96, 50, -5},    // e = -5.333
        {9, 96, 75, -9},    // e = -9 exactly
        {3, 96, 50, -2},    // e = -2.0
        {1, 96, 75, -1},    // e = -1.0
        {3, 120, 50, -2},   // e = -2.5: an exact half goes toward zero
        {10, 600, 100, -83},
    };
    for (const auto& c : cases) {
        kFont font(c.ppi);
        kfgSetFontSizeZoom(font, c.points, c.zoom);
        EXPECT_EQ(font.cHeight(), c.height) << c.points << "pt " << c.ppi << "dpi " << c.zoom << "%";
    }
}

TEST(Canvas, StyledPenPatternsFollowTheScale)
{
    // At scale 100 a dash is 16 long and a dot or gap 4, and the scale is a percentage of that:
    // 150 gives 24 and 6. At scale 10 the lengths 1.6 and 0.4 become 2 and 1, so the gap does not
    // vanish. psInsideFrame takes the dash pattern, and width 0 still yields a patterned pen.
    const struct { TPenStyle style; int width; int scale; QList<int> pattern; } cases[] = {
        {psDash, 2, 100, {16, 4}},
        {psDot, 3, 100, {4, 4}},
        {psDashDotDot, 2, 50, {8, 2, 2, 2, 2, 2}},
        {psDashDot, 2, 150, {24, 6, 6, 6}},
        {psDash, 2, 10, {2, 1}},
        {psDash, 2, 25, {4, 1}},
        {psDash, 2, 75, {12, 3}},
        {psDash, 2, 200, {32, 8}},
        {psInsideFrame, 2, 100, {16, 4}},
        {psDash, 0, 100, {16, 4}},
    };
    for (const auto& c : cases) {
        kCanvas canvas(nullptr);
        EXPECT_TRUE(kfgSetPenStyled(canvas, c.width, pmCopy, c.scale, clRed, c.style));
        EXPECT_TRUE(canvas.cPen().cIsGeometric());
        EXPECT_EQ(canvas.cPen().cPattern(), c.pattern) << c.style << " " << c.scale;
        const QPen pen = canvas.cPen().cQPen();
        EXPECT_EQ(pen.capStyle(), Qt::FlatCap);
        EXPECT_EQ(pen.joinStyle(), Qt::BevelJoin);
        EXPECT_EQ(pen.color(), QColor(255, 0, 0));
        // Qt counts dash lengths in pen widths.
        const qreal unit = qMax(1, c.width);
        // Stops the test on a size mismatch, because the loop below indexes both lists with the
        // same i. For width 2 the pattern {16, 4} is {8, 2} in Qt's units, and multiplying by the
        // width brings it back.
        ASSERT_EQ(pen.dashPattern().size(), c.pattern.size());
        for (qsizetype i = 0; i < c.pattern.size(); ++i)
            EXPECT_DOUBLE_EQ(pen.dashPattern().at(i) * unit, c.pattern.at(i));
    }
}

TEST(Canvas, StyledPenOfWidthOneOrClearIsAPlainPen)
{
    // Width 1, a clear style or a solid style bypasses the pattern at each scale tried. Unlike
    // with kfgSetPen, a solid pen here keeps width 3 and a clear one width 4 without becoming
    // geometric.
    const struct { TPenStyle style; int width; } cases[] = {{psDash, 1}, {psClear, 4}, {psSolid, 3}, {psDot, 1}};
    for (int scale : {10, 100, 300})
        for (const auto& c : cases) {
            kCanvas canvas(nullptr);
            EXPECT_TRUE(kfgSetPenStyled(canvas, c.width, pmCopy, scale, clBlue, c.style));
            EXPECT_FALSE(canvas.cPen().cIsGeometric());
            EXPECT_EQ(canvas.cPen().cStyle(), c.style);
            EXPECT_EQ(canvas.cPen().cWidth(), c.width);
            EXPECT_EQ(canvas.cPen().cColor(), clBlue);
        }
}

TEST(Canvas, StyledPenFailsOnANegativeScaleAndKeepsThePen)
{
    kCanvas canvas(nullptr);
    // Gives the pen a known state. If the failing call touched the pen before rejecting the scale,
    // the colour would turn blue or the pen geometric.
    kfgSetPen(canvas, 2, pmCopy, psSolid, clRed);
    EXPECT_FALSE(kfgSetPenStyled(canvas, 2, pmCopy, -100, clBlue, psDash));
    EXPECT_FALSE(canvas.cPen().cIsGeometric());
    EXPECT_EQ(canvas.cPen().cColor(), clRed);
}

TEST(Canvas, DashedGeometricPenDrawsGaps)
{
    QImage image = FWhiteImage(60, 10);
    {
        QPainter painter(&image);
        kCanvas canvas(&painter);
        // The first dash covers x 0 to 15, the gap 16 to 19 and the next dash 20 to 35, so x = 8,
        // 18 and 28 sit well inside each part. Flat caps matter here, since square ones would
        // lengthen every dash by a pixel at both ends.
        kfgSetPenStyled(canvas, 2, pmCopy, 100, clBlack, psDash);  // 16 on, 4 off
        canvas.cMoveTo(0, 4);
        canvas.cLineTo(60, 4);
    }
    // Grey limits instead of exact colours leave room for shading at the edges of the stroke.
    EXPECT_LT(qGray(image.pixel(8, 4)), 60);
    EXPECT_GT(qGray(image.pixel(18, 4)), 200) << "the gap after the first dash";
    EXPECT_LT(qGray(image.pixel(28, 4)), 60);
}

TEST(Canvas, PointEqualsAndPointOnSegment)
{
    EXPECT_TRUE(kfgPointEquals(3, 4, QPoint(3, 4)));
    // The same numbers swapped must fail, which catches a comparison that mixes up x and y.
    EXPECT_FALSE(kfgPointEquals(4, 3, QPoint(3, 4)));
    // A sloping segment is judged by the vertical distance at the point's x, tolerance included:
    // at x = 5 the diagonal is at y = 5, so y = 7 fails with 1 and passes with 2. The point must
    // also lie within the segment's extent, as x = 12 and y = 11 show, whatever the tolerance. The
    // ends may come in either order.
    const struct { int x; int y; QPoint start; QPoint end; int tolerance; bool on; } cases[] = {
        {5, 5, {0, 0}, {10, 10}, 0, true},
        {5, 7, {0, 0}, {10, 10}, 1, false},
        {5, 7, {0, 0}, {10, 10}, 2, true},
        {6, 5, {4, 0}, {4, 10}, 2, false},  // vertical: strictly less than the tolerance
        {6, 5, {4, 0}, {4, 10}, 3, true},
        {4, 11, {4, 0}, {4, 10}, 3, false},
        {4, 10, {4, 10}, {4, 0}, 1, true},
        {3, 3, {3, 3}, {3, 3}, 5, false},   // no length: never on it
        {0, 0, {3, 3}, {3, 3}, 5, false},
        {3, 1, {0, 0}, {3, 1}, 0, true},    // y = x / 3 at x = 3 is exactly 1
        {12, 5, {0, 0}, {10, 10}, 1, false},
        {2, 1, {10, 3}, {0, 0}, 0, false},  // 0.6 truncates to 0: one off with tolerance 0
        {2, 0, {10, 3}, {0, 0}, 0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfgPointOnSegment(c.x, c.y, c.start, c.end, c.tolerance), c.on)
            << "(" << c.x << "," << c.y << ") tolerance " << c.tolerance;
}

TEST(Canvas, TextOutFillsTheCellWithTheBrushUnlessClear)
{
    QImage image = FWhiteImage(200, 40);
    int width = 0;
    int height = 0;
    {
        QPainter painter(&image);
        kCanvas canvas(&painter);
        // White text on a red brush over a white image: red can only come from the cell
        // background.
        kfgSetCanvasFont(canvas, QStringLiteral("Liberation Sans"), 12, clWhite, true);
        kfgSetBrush(canvas, bsSolid, clRed);
        canvas.cTextOut(10, 5, QStringLiteral("Hello"));
        // The cell size depends on the font the system supplies, so it is measured on the same
        // canvas, with the same font, instead of being written down.
        width = canvas.cTextWidth(QStringLiteral("Hello"));
        height = canvas.cTextHeight(QStringLiteral("Hello"));
    }
    // Guards the corner checks below: with a size of 0 they would look at pixels outside the cell.
    ASSERT_GT(width, 10);
    ASSERT_GT(height, 10);
    EXPECT_TRUE(FIsColor(image, 10, 5, qRgb(255, 0, 0)));
    // The cell follows the same edge rule as the shapes: its last column is 10 + width - 1, and
    // column 10 + width is untouched.
    EXPECT_TRUE(FIsColor(image, 10 + width - 1, 5 + height - 1, qRgb(255, 0, 0)));
    EXPECT_TRUE(FIsColor(image, 10 + width, 5, qRgb(255, 255, 255)));
    EXPECT_TRUE(FIsColor(image, 9, 5, qRgb(255, 255, 255)));
}
