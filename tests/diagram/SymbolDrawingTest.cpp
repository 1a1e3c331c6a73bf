/*
 * Draws diagram symbols into in-memory images and checks them by pixel colour, by return value or
 * by the pen, brush and font left on the canvas. FDrawSymbol routes a code to the pool, task or
 * general drawing routine, and FDrawableCodes finds the codes worth drawing by probing; the style
 * sweep and the contact sheet are built on both. The other tests call the routines directly with
 * one frame. Border and fill come from the canvas, so pen and brush have to be set before a symbol
 * is drawn.
 */
#include "diagram/kfgObjectFrames.h"
#include "diagram/kfgSymbols.h"

#include "platform/kCanvas.h"
#include "util/kfgCanvas.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QPainter>

namespace {

// TColor keeps blue in the high byte and red in the low one: 0xC0F0FF is red FF, green F0, blue
// C0.
constexpr TColor kFill = 0xC0F0FF;    // light yellow
constexpr TColor kBorder = 0x404040;
constexpr TColor kGlyph = 0xA00000;   // dark blue

// Both ranges are inclusive, so 135 is a task and 136 is not. These codes must go to
// kfgDrawTaskFrame, because kfgDrawObjFrame returns false for them.
bool FIsTask(eObjType t)
{
    return (t >= 130 && t <= 135) || (t >= 190 && t <= 197);
}

// A symbol as the callers draw it: outline for the size, moved to (x, y); a shadow pass first,
// then the symbol itself in flat or shaded style.
bool FDrawSymbol(kCanvas& pCanvas, eObjType pType, int pX, int pY, int pW, int pH, int pStyle, TColor pFill = kFill)
{
    TObjFrame frame;
    // Pools and lanes leave through this branch in every style. With dsShadow they get the style
    // value, but neither the grey pen and brush nor the shifted position used further down.
    if (kfgIsObjPoolOrLane(pType)) {
        if (!kfgObjLaneDefineFrame(pType, pW, pH, frame, pType == 201 ? 12 : 24))
            return false;
        frame = frame.cMoved(pX, pY);
        kfgSetPenBrush(pCanvas, 1, pmCopy, psSolid, kBorder, bsSolid, pFill);
        if (kfgIsObjHorizontalPoolOrLane(pType))
            kfgDrawHorzPoolLane(pCanvas, frame, false, pStyle, pFill, 0xE0E0E0);
        else
            kfgDrawVertPoolLane(pCanvas, frame, false, pStyle, pFill, 0xE0E0E0);
        return true;
    }
    // A code without a frame ends here, before the canvas pen and brush are touched.
    if (!kfgDefineObjFrame(pType, pW, pH, frame))
        return false;
    if (pStyle == dsShadow) {
        kfgSetPenBrush(pCanvas, 1, pmCopy, psSolid, 0xC0C0C0, bsSolid, 0xC0C0C0);
        // The shadow sits 6 right and 4 down of the symbol: drawn at (10, 10), its frame starts at
        // (16, 14). A body drawn afterwards at (10, 10) leaves only the right and bottom strips
        // visible.
        const TObjFrame shadow = frame.cMoved(pX + 6, pY + 4);
        return FIsTask(pType) ? kfgDrawTaskFrame(pType, pCanvas, shadow, dsShadow, 0, kGlyph)
                              : kfgDrawObjFrame(pType, pCanvas, shadow, dsShadow, kGlyph, false);
    }
    kfgSetPenBrush(pCanvas, 1, pmCopy, psSolid, kBorder, bsSolid, pFill);
    const TObjFrame moved = frame.cMoved(pX, pY);
    return FIsTask(pType) ? kfgDrawTaskFrame(pType, pCanvas, moved, pStyle, eObjSubtypeBpmnLoop, kGlyph)
                          : kfgDrawObjFrame(pType, pCanvas, moved, pStyle, kGlyph, false);
}

QImage FWhiteImage(int pW, int pH)
{
    // QImage does not initialise its pixels, so without the fill the comparisons with white would
    // read random values.
    QImage image(pW, pH, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// Anything other than pure white counts, however faint; a white shape on the white ground
// therefore has no ink.
bool FHasInk(const QImage& pImage)
{
    for (int y = 0; y < pImage.height(); ++y)
        for (int x = 0; x < pImage.width(); ++x)
            if (pImage.pixel(x, y) != qRgb(255, 255, 255))
                return true;
    return false;
}

// All three channels must be below 128. The border grey (64, 64, 64) passes, while the glyph blue
// fails with its blue of 160, so glyph strokes are not mistaken for a border.
bool FIsDark(QRgb pColor)
{
    return qRed(pColor) < 128 && qGreen(pColor) < 128 && qBlue(pColor) < 128;
}

// Every code that has a symbol: ordinary ones, tasks, pools and lanes.
QList<eObjType> FDrawableCodes()
{
    QList<eObjType> codes;
    // The 10 by 10 size only serves the probe and the frame is thrown away. Codes come out in
    // ascending order without duplicates, which lets the contact sheet find a cell again by the
    // code's index.
    for (eObjType t = 0; t <= 246; ++t) {
        TObjFrame frame;
        if (kfgIsObjPoolOrLane(t) || kfgDefineObjFrame(t, 10, 10, frame))
            codes.append(t);
    }
    return codes;
}

}  // namespace

TEST(SymbolDrawing, EveryCodeDrawsInEveryStyle)
{
    const QList<eObjType> codes = FDrawableCodes();
    // Without a minimum, a frame routine that refused everything would leave the loop below empty
    // and the test would pass.
    ASSERT_GT(codes.size(), 150);
    for (eObjType t : codes) {
        for (int style : {dsShadow, dsFlat, dsShaded}) {
            // A new image for each code and style, so that ink can only come from the one call
            // being checked.
            QImage image = FWhiteImage(140, 100);
            QPainter painter(&image);
            kCanvas canvas(&painter, 96);
            const bool drawn = FDrawSymbol(canvas, t, 10, 10, 110, 70, style);
            painter.end();
            EXPECT_TRUE(drawn) << "code " << t << " style " << style;
            // Code 142 succeeds in the shadow style without painting anything, so only the ink
            // check is skipped for it, not the check of the result.
            if (!(t == 142 && style == dsShadow)) {
                EXPECT_TRUE(FHasInk(image)) << "code " << t << " style " << style;
            }
        }
    }
}

TEST(SymbolDrawing, RoutinesRefuseCodesDrawnElsewhere)
{
    QImage image = FWhiteImage(60, 60);
    QPainter painter(&image);
    kCanvas canvas(&painter, 96);
    TObjFrame frame;
    // One valid frame serves all the calls, so a refusal can only come from the code and not from
    // an empty frame.
    kfgDefineObjFrame(131, 50, 40, frame);
    // The first and last code of both task ranges.
    for (eObjType t : {130u, 135u, 190u, 197u}) {
        EXPECT_FALSE(kfgDrawObjFrame(t, canvas, frame, dsFlat, kGlyph, false)) << t;
        EXPECT_TRUE(kfgDrawTaskFrame(t, canvas, frame, dsFlat, 0, kGlyph)) << t;
    }
    for (eObjType t : {0u, 10u, 145u, 169u, 201u, 247u})
        EXPECT_FALSE(kfgDrawTaskFrame(t, canvas, frame, dsFlat, 0, kGlyph)) << t;
    // The accepted task calls above have left ink. After this fill, the last check covers the
    // refused kfgDrawObjFrame calls: they must return false and also leave no pixel behind.
    image.fill(Qt::white);
    for (eObjType t : {0u, 6u, 145u, 169u, 200u, 246u, 300u})
        EXPECT_FALSE(kfgDrawObjFrame(t, canvas, frame, dsFlat, kGlyph, false)) << t;
    painter.end();
    EXPECT_FALSE(FHasInk(image));
}

// Organisational unit: its detail line lies at 90 % of the height.
TEST(SymbolDrawing, ShadowStyleDrawsTheBodyAloneAndBorderlessSymbolsKeepTheirLines)
{
    TObjFrame frame;
    ASSERT_TRUE(kfgDefineObjFrame(20, 100, 60, frame));
    const int lineY = frame.Points[2].y();  // 54
    struct Case { int style; TPenStyle pen; bool line; bool border; } cases[] = {
        {dsShadow, psSolid, false, true},
        {dsFlat, psSolid, true, true},
        {dsFlat, psClear, true, false},
        {dsShaded, psClear, true, false},
    };
    // The fill is white and the pen black, so a dark pixel can only be a stroke: row 0 shows the
    // border, row 54 the detail line. A clear pen must remove the first and keep the second.
    for (const Case& c : cases) {
        QImage image = FWhiteImage(100, 60);
        QPainter painter(&image);
        kCanvas canvas(&painter, 96);
        kfgSetPenBrush(canvas, 1, pmCopy, c.pen, clBlack, bsSolid, clWhite);
        ASSERT_TRUE(kfgDrawObjFrame(20, canvas, frame, c.style, kGlyph, false));
        painter.end();
        EXPECT_EQ(FIsDark(image.pixel(50, lineY)), c.line) << "style " << c.style << " pen " << c.pen;
        EXPECT_EQ(FIsDark(image.pixel(50, 0)), c.border) << "style " << c.style << " pen " << c.pen;
    }
}

TEST(SymbolDrawing, BorderlessTextShowsNoBracket)
{
    TObjFrame frame;
    ASSERT_TRUE(kfgDefineObjFrame(80, 100, 40, frame));
    for (TPenStyle pen : {psSolid, psClear}) {
        QImage image = FWhiteImage(100, 40);
        QPainter painter(&image);
        kCanvas canvas(&painter, 96);
        kfgSetPenBrush(canvas, 1, pmCopy, pen, clBlack, bsSolid, clWhite);
        ASSERT_TRUE(kfgDrawObjFrame(80, canvas, frame, dsFlat, kGlyph, false));
        painter.end();
        // The bracket's left side runs down column 0; the right edge has no border.
        EXPECT_EQ(FIsDark(image.pixel(0, 20)), pen == psSolid) << pen;
        EXPECT_FALSE(FIsDark(image.pixel(99, 20))) << pen;
        // The caller's pen style must still be there after the call, whatever the routine used for
        // its own lines.
        EXPECT_EQ(canvas.cPen().cStyle(), pen);
    }
}

TEST(SymbolDrawing, ScreenAndGroupInTheShadowStyle)
{
    TObjFrame screen;
    ASSERT_TRUE(kfgDefineObjFrame(33, 100, 60, screen));
    QImage image = FWhiteImage(100, 60);
    QPainter painter(&image);
    kCanvas canvas(&painter, 96);
    kfgSetPenBrush(canvas, 1, pmCopy, psSolid, clBlack, bsSolid, clWhite);
    ASSERT_TRUE(kfgDrawObjFrame(33, canvas, screen, dsShadow, kGlyph, false));
    // The inner screen (7,7)-(95,55) is part of the silhouette.
    EXPECT_TRUE(FIsDark(image.pixel(50, screen.Points[2].y())));

    image.fill(Qt::white);
    TObjFrame group;
    ASSERT_TRUE(kfgDefineObjFrame(142, 100, 60, group));
    // The call reports success although nothing appears, which sets this case apart from a refused
    // code.
    ASSERT_TRUE(kfgDrawObjFrame(142, canvas, group, dsShadow, kGlyph, false));
    painter.end();
    EXPECT_FALSE(FHasInk(image));
}

TEST(SymbolDrawing, EventsAndGatewaysLeaveTheGlyphPenBehind)
{
    QImage image = FWhiteImage(120, 80);
    QPainter painter(&image);
    kCanvas canvas(&painter, 96);
    TObjFrame frame;
    ASSERT_TRUE(kfgDefineObjFrame(182, 60, 60, frame));
    kfgSetPenBrush(canvas, 2, pmCopy, psSolid, clBlack, bsSolid, kFill);
    ASSERT_TRUE(kfgDrawObjFrame(182, canvas, frame, dsFlat, kGlyph, false));
    // The width set above is 2, so it ends as 4. The routine does not put the caller's pen back,
    // hence a caller has to set it again before the next symbol.
    EXPECT_EQ(canvas.cPen().cWidth(), 4);  // end events double the pen
    EXPECT_EQ(canvas.cPen().cColor(), kGlyph);
    EXPECT_EQ(canvas.cBrush().cColor(), kFill);
    EXPECT_EQ(canvas.cBrush().cStyle(), bsSolid);

    // After a shaded body the remembered brush colour makes the brush solid again.
    kfgSetPenBrush(canvas, 1, pmCopy, psSolid, clBlack, bsSolid, kFill);
    ASSERT_TRUE(kfgDefineObjFrame(151, 41, 41, frame));
    ASSERT_TRUE(kfgDrawObjFrame(151, canvas, frame, dsShaded, kGlyph, false));
    EXPECT_EQ(canvas.cPen().cWidth(), 1);
    EXPECT_EQ(canvas.cPen().cColor(), kGlyph);
    EXPECT_EQ(canvas.cBrush().cStyle(), bsSolid);
    painter.end();
}

TEST(SymbolDrawing, IntermediateEventRingIsInsetByTheWidthOnAllSides)
{
    QImage image = FWhiteImage(100, 60);
    QPainter painter(&image);
    kCanvas canvas(&painter, 96);
    TObjFrame frame;
    ASSERT_TRUE(kfgDefineObjFrame(170, 100, 60, frame));
    kfgSetPenBrush(canvas, 1, pmCopy, psSolid, clBlack, bsSolid, clWhite);
    ASSERT_TRUE(kfgDrawObjFrame(170, canvas, frame, dsFlat, clBlue, false));
    painter.end();
    // The ring (14,14)-(86,46) in the glyph colour: its top at y = 14, its left at x = 14.
    const QRgb top = image.pixel(50, 14);
    const QRgb left = image.pixel(14, 30);
    // White has 255 in both red and blue, so high blue alone would also match the background; low
    // red is what proves the ring is there. The frame is wider than high on purpose: an inset
    // taken as 14 % of the height would put the top near y = 8.
    EXPECT_GT(qBlue(top), 150);
    EXPECT_LT(qRed(top), 100);
    EXPECT_GT(qBlue(left), 150);
    EXPECT_LT(qRed(left), 100);
    // Six pixels further in the fill is white again, so the ring is a line and not a filled shape.
    EXPECT_EQ(image.pixel(50, 20), qRgb(255, 255, 255));
}

TEST(SymbolDrawing, RoundedBodyCorners)
{
    EXPECT_EQ(kfgObjRoundCorner(93, 200, 50), 10);
    // Swapping width and height gives the same corner.
    EXPECT_EQ(kfgObjRoundCorner(93, 50, 200), 10);
    // Integer division: a corner of 10 or 11 would both pass here.
    EXPECT_EQ(kfgObjRoundCorner(65, 200, 50) / 2, 5);
    EXPECT_EQ(kfgObjRoundCorner(11, 100, 50), 10);
    EXPECT_EQ(kfgObjRoundCorner(29, 100, 50), 40);
    EXPECT_EQ(kfgObjRoundCorner(100, 100, 50), 37);
    // Code 10 gives -1, which is no usable size; a caller must test for it first.
    EXPECT_EQ(kfgObjRoundCorner(10, 100, 50), -1);
}

TEST(SymbolDrawing, FontSizesAndImages)
{
    kFont font(96);
    // A tenth of the scale, rounded, but at least 1: 4 would give 0.4 and becomes 1, 125 gives
    // 12.5 and becomes 13.
    kfgSetFontSizeScaled(font, 4);
    EXPECT_EQ(font.cSize(), 1);
    kfgSetFontSizeScaled(font, 125);
    EXPECT_EQ(font.cSize(), 13);
    kfgSetFontSizeScaled(font, 100);
    EXPECT_EQ(font.cSize(), 10);
    // Font work needs no painter, so the canvas may be built on a null one.
    kCanvas canvas(nullptr, 96);
    // 11 at 50 % is 5.5 and rounds to 6; at 1 % it is 0.11 and is lifted to 1.
    kfgSetCanvasFontSize(canvas, 11, 50);
    EXPECT_EQ(canvas.cFont().cSize(), 6);
    kfgSetCanvasFontSize(canvas, 11, 1);
    EXPECT_EQ(canvas.cFont().cSize(), 1);

    EXPECT_FALSE(kfgObjCanHaveImage(20, 145));
    EXPECT_TRUE(kfgObjCanHaveImage(11, 11));
    EXPECT_FALSE(kfgObjCanHaveImage(0, 11));
    EXPECT_FALSE(kfgObjCanHaveImage(11, 84));
    EXPECT_FALSE(kfgObjCanHaveImage(246, 10));
}

TEST(SymbolDrawing, ContactSheetOfAllSymbols)
{
    const QList<eObjType> codes = FDrawableCodes();
    constexpr int cellW = 150, cellH = 100, perRow = 6;
    // Rounds up so that a partly filled last row gets its space: 151 codes need (151 + 5) / 6 = 26
    // rows.
    const int rows = int((codes.size() + perRow - 1) / perRow);
    QImage sheet(cellW * perRow * 3, cellH * rows, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    kCanvas canvas(&painter, 96);
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const eObjType t = codes[i];
        const int x0 = int(i % perRow) * cellW * 3;
        const int y0 = int(i / perRow) * cellH;
        // Shadow then flat, the second cell shaded, the third flat at a small size.
        FDrawSymbol(canvas, t, x0 + 12, y0 + 18, 110, 66, dsShadow);
        // Must follow the shadow at the same position, since it paints over the part of the shadow
        // under the body.
        FDrawSymbol(canvas, t, x0 + 12, y0 + 18, 110, 66, dsFlat);
        FDrawSymbol(canvas, t, x0 + cellW + 12, y0 + 18, 110, 66, dsShaded);
        FDrawSymbol(canvas, t, x0 + 2 * cellW + 12, y0 + 18, 40, 30, dsFlat);
        canvas.cBrush().cSetStyle(bsClear);
        canvas.cFont().cSetColor(clBlack);
        canvas.cFont().cSetSize(8);
        canvas.cTextOut(x0 + 2, y0 + 2, QString::number(t));
    }
    painter.end();
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("symbols-contact-sheet.png"));
    ASSERT_TRUE(sheet.save(path));
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), "png");
    EXPECT_EQ(reader.size(), sheet.size());
    std::cout << "contact sheet: " << path.toStdString() << std::endl;

    // Read back: a flat symbol is filled with its fill colour and outlined in its dark border at
    // its left edge; two different codes never draw the same picture.
    const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32);
    // Repeats the cell arithmetic of the drawing loop and must change with it: index 7 is column
    // 1, row 1, so (450, 100).
    const auto origin = [&](eObjType pType) {
        const qsizetype i = codes.indexOf(pType);
        return QPoint(int(i % perRow) * cellW * 3, int(i / perRow) * cellH);
    };
    for (eObjType t : {20u, 22u, 10u, 150u, 160u}) {
        ASSERT_TRUE(codes.contains(t)) << t;
        // The drawing offset (12, 18) plus half of 110 by 66.
        const QPoint centre = origin(t) + QPoint(12 + 55, 18 + 33);
        EXPECT_EQ(saved.pixel(centre), kColorToQColor(kFill).rgb()) << "fill of " << t;
    }
    for (eObjType t : {20u, 22u}) {
        const QPoint row = origin(t) + QPoint(0, 18 + 33);
        int x = 0;
        // Walks right at mid-height to the first pixel that is not white. The limit of 20 ends the
        // walk if the symbol is missing; the expected 12 is the offset it was drawn at.
        while (x < 20 && saved.pixel(row + QPoint(x, 0)) == qRgb(255, 255, 255))
            ++x;
        EXPECT_EQ(x, 12) << "left edge of " << t;
        EXPECT_TRUE(FIsDark(saved.pixel(row + QPoint(x, 0)))) << "border of " << t;
    }
    const auto picture = [&](eObjType pType) { return saved.copy(QRect(origin(pType), QSize(cellW * 3, cellH))); };
    // The top 14 rows are cut off because they hold the printed code number, which would make any
    // two pictures differ.
    for (const auto& [a, b] : {std::pair{10u, 20u}, {150u, 160u}, {145u, 147u}, {11u, 16u}, {170u, 180u}})
        EXPECT_NE(picture(a).copy(0, 14, cellW * 3, cellH - 14), picture(b).copy(0, 14, cellW * 3, cellH - 14))
            << a << " and " << b;
}
