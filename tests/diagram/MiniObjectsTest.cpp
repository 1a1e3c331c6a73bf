/*
 * Checks how an object type code becomes a small symbol picture, at three levels: computed
 * geometry, rendered pixels, and the handover to buttons, labels and image lists. The geometry
 * tests set DrawType, call FSetMargins, derive the inner size and call FDefineGeometry, in that
 * order and without painting. The rendering tests call cPrepareGlyph for a strip of four 48 x 32
 * cells (up, disabled, clicked, down) or cPrepareImage for a single cell, then read cBitmap or
 * pass the picture on. Colours come from a stub with fixed answers, except in the sheet test,
 * which uses the standard methodology.
 */
#include "diagram/kClassMiniObjects.h"
#include "methodology/kClassMethodology.h"
#include "methodology/kObjTypeDefaults.h"
#include "util/kfgConvert.h"

#include "StandardMethodology.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QMap>
#include <QPainter>
#include <QSet>
#include <QToolButton>

namespace {

// A TColor holds red in its low byte and blue in its high one, the reverse of QRgb: 0x80FFFF is
// red 255, green 255, blue 128. Expected pixels therefore go through FColor before they are
// compared.
constexpr TColor kTypeFill = 0x80FFFF;     // light yellow
constexpr TColor kTypeBorder = 0xFF0000;   // blue

// Gives the same colours for whatever type is asked, so an expected pixel depends on the constants
// above and not on the type under test.
class Methodology : public kObjTypeDefaults
{
public:
    TColor cObjDataDefaultColor(qint32) const override { return kTypeFill; }
    // 4210752 is 0x404040, a dark grey. It differs from kTypeBorder, so a pixel test can tell
    // which of the two border colours was drawn.
    TColor cObjDataDefaultBorderColor(qint32) const override { return 4210752; }
    bool cObjDataDrawShadow(qint32) const override { return true; }
    bool cObjDataDraw3D(qint32) const override { return true; }
    TColor cObjDataColorLaneHead(qint32) const override { return 0xE0E0E0; }
    TColor cObjDataBorderColor(qint32) const override { return kTypeBorder; }
    // Type 194 gets a name with markup characters in it, which the tool tip check in
    // ButtonsListsAndImages needs to see escaped.
    QString cObjDataDefaultName(qint32 t, bool) const override
    {
        return t == 194 ? QStringLiteral("Tarea de usuario <b>") : QStringLiteral("Objeto");
    }
};

// Copies only the first OutlineCount points; entries of Outline beyond that count are not part of
// the current shape.
QList<QPoint> FOutline(const kClassMiniObjects& m)
{
    QList<QPoint> points;
    for (int i = 0; i < m.OutlineCount; ++i)
        points.append(m.Outline[i]);
    return points;
}

// Geometry of a type without drawing.
void FGeometry(kClassMiniObjects& m, int pType)
{
    // The order matters: the inner size is what the margins leave of a 48 x 32 cell, and
    // FDefineGeometry works from it. A MarginX of 6, for example, leaves an InnerWidth of 36.
    m.DrawType = pType;
    m.FSetMargins();
    m.InnerWidth = 48 - 2 * m.MarginX;
    m.InnerHeight = 32 - 2 * m.MarginY;
    // A failed ASSERT_TRUE returns from this helper only, which is why the helper must be void;
    // the calling test carries on with its next line.
    ASSERT_TRUE(m.FDefineGeometry()) << pType;
}

QColor FColor(TColor pColor)
{
    return kColorToQColor(pColor);
}

}  // namespace

TEST(MiniObjects, OutlinesOfCellZero)
{
    Methodology methodology;
    kClassMiniObjects m(methodology);
    using P = QPoint;
    // Coordinates are pixels within one cell. Closed shapes repeat their first point at the end,
    // while the rows with two or four points hold pairs, upper left before lower right.
    const struct { int type; int method; QList<QPoint> outline; } cases[] = {
        {5, 1, {P(6, 5), P(31, 5), P(42, 16), P(31, 27), P(6, 27), P(6, 5)}},
        {7, 1, {P(6, 5), P(31, 5), P(42, 16), P(31, 27), P(6, 27), P(17, 16), P(6, 5)}},
        {52, 1, {P(6, 5), P(42, 5), P(42, 27), P(34, 22), P(11, 27), P(6, 22), P(6, 5)}},
        {150, 15, {P(22, 2), P(25, 2), P(38, 15), P(39, 16), P(25, 30), P(23, 30), P(9, 16), P(9, 15), P(22, 2)}},
        {144, 8, {P(10, 4), P(38, 29), P(10, 3), P(38, 13)}},
        {145, 9, {P(6, 5), P(42, 27)}},
        {160, 17, {P(8, 2), P(40, 30)}},
        {90, 16, {P(10, 2), P(38, 30)}},
        {48, 6, {P(9, 3), P(39, 29)}},
        {33, 3, {P(6, 5), P(42, 27), P(10, 9), P(38, 23)}},
    };
    // One object serves all rows, so a point count left over from an earlier type would show: type
    // 144 must report four points right after the nine of type 150.
    for (const auto& c : cases) {
        FGeometry(m, c.type);
        EXPECT_EQ(m.DrawMethod, c.method) << c.type;
        EXPECT_EQ(FOutline(m), c.outline) << c.type;
    }
    FGeometry(m, 7);
    ASSERT_EQ(m.LineCount, 1);
    EXPECT_EQ(m.LineStart[0], P(9, 23));
    EXPECT_EQ(m.LineEnd[0], P(34, 23));
    FGeometry(m, 144);
    EXPECT_EQ(m.ShapeSize, 10);
    FGeometry(m, 145);
    EXPECT_EQ(m.BandSize, 9);
    FGeometry(m, 143);
    EXPECT_EQ(FOutline(m), (QList<QPoint>{P(11, 4), P(37, 28)}));
    ASSERT_EQ(m.LineCount, 2);
    EXPECT_EQ(m.LineStart[0], P(12, 5));
    EXPECT_EQ(m.LineEnd[0], P(23, 16));
    EXPECT_EQ(m.LineEnd[1], P(35, 4));
    FGeometry(m, 82);
    EXPECT_EQ(m.ShapeSize, 10);
    EXPECT_EQ(m.LineCount, 8);
    const QList<QPoint> letter{P(16, 10), P(32, 10), P(32, 14), P(26, 14), P(26, 22), P(22, 22), P(22, 14), P(16, 14)};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(m.LineStart[i], letter[i]) << i;
    // Index 8 lies one past the LineCount of 8. The first corner is stored there again to close
    // the letter, so the array needs room for at least nine entries.
    EXPECT_EQ(m.LineStart[8], letter[0]);
    const struct { int type; int size; } shapes[] = {{29, 19}, {100, 16}, {11, 10}, {65, 10}, {131, 10}, {142, 10}};
    for (const auto& s : shapes) {
        FGeometry(m, s.type);
        EXPECT_EQ(m.ShapeSize, s.size) << s.type;
    }
}

TEST(MiniObjects, CodesWithAndWithoutSymbols)
{
    Methodology methodology;
    kClassMiniObjects m(methodology);
    // Single codes without a symbol; the loop below adds the ranges, both ends included. A code
    // that gains or loses its symbol has to be changed here too.
    QSet<int> without{6, 8, 9, 18, 19, 81, 149, 169, 198, 199, 204};
    for (const auto& [low, high] : {std::pair{0, 4}, {37, 39}, {42, 45}, {49, 49}, {66, 69}, {74, 79}, {105, 108},
                                    {113, 119}, {125, 129}, {136, 139}, {157, 159}, {217, 219}, {221, 226}, {228, 230},
                                    {247, 260}})
        for (int t = low; t <= high; ++t)
            without.insert(t);
    // Repeats the steps of FGeometry instead of calling it, because that helper treats a type
    // without a symbol as a failure.
    for (int t = 0; t <= 260; ++t) {
        m.DrawType = t;
        m.FSetMargins();
        m.InnerWidth = 48 - 2 * m.MarginX;
        m.InnerHeight = 32 - 2 * m.MarginY;
        // Resets the value left by the previous code. A code without a symbol must leave
        // DrawMethod untouched, and only a preset of -1 makes that visible.
        m.DrawMethod = -1;
        EXPECT_EQ(m.FDefineGeometry(), !without.contains(t)) << t;
        if (!without.contains(t)) {
            EXPECT_GE(m.DrawMethod, 1) << t;
            EXPECT_LE(m.DrawMethod, 19) << t;
        } else {
            EXPECT_EQ(m.DrawMethod, -1) << t;
        }
    }
}

TEST(MiniObjects, IconIndexes)
{
    Methodology methodology;
    kClassMiniObjects m(methodology);
    // An index of -1 stands for a type without an icon. Different types may share an icon, as 191
    // and 131 do, and the highest index here, 39, is the last of the 40 built-in icons.
    const struct { int type; int index; } cases[] = {
        {130, -1}, {150, -1}, {160, -1}, {170, -1}, {180, -1}, {190, -1}, {92, 14}, {191, 0}, {131, 0},
        {135, 10}, {153, 14}, {156, 16}, {163, 36}, {216, 32}, {189, 39}, {213, 29},
    };
    for (const auto& c : cases) {
        FGeometry(m, c.type);
        // 99 is a marker: when FGetIconIndex returns false it must not have written to IconIndex.
        m.IconIndex = 99;
        EXPECT_EQ(m.FGetIconIndex(), c.index >= 0) << c.type;
        EXPECT_EQ(m.IconIndex, c.index >= 0 ? c.index : 99) << c.type;
    }
    EXPECT_EQ(kfgInternalMarkerIcons().size(), 40);
}

TEST(MiniObjects, GradientStops)
{
    // The three stops are the colour's channels plus 38, plus 8 and minus 26, each held within 0
    // to 255. For 0x1A00D9 the red of 217 gives 255, 225 and 191, the green of 0 gives 38, 8 and
    // 0, and the blue of 26 gives 64, 34 and 0.
    const struct { TColor color; QColor first, middle, last; } cases[] = {
        {0x808080, QColor(166, 166, 166), QColor(136, 136, 136), QColor(102, 102, 102)},
        {clWhite, QColor(255, 255, 255), QColor(255, 255, 255), QColor(229, 229, 229)},
        {clBlack, QColor(38, 38, 38), QColor(8, 8, 8), QColor(0, 0, 0)},
        {0x1A00D9, QColor(255, 38, 64), QColor(225, 8, 34), QColor(191, 0, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfgThumbnailGradientColors(c.color), (QList<QColor>{c.first, c.middle, c.last})) << c.color;
}

TEST(MiniObjects, PressedFrameOfAStrip)
{
    Methodology methodology;
    kClassMiniObjects m(methodology);
    m.CellCount = 4;
    m.FPrepareCells();
    const QImage& b = m.cBitmap();
    ASSERT_EQ(b.size(), QSize(192, 32));
    const QRgb background = qRgb(252, 251, 250);
    // The fourth cell starts at 3 * 48 = 144. Its frame has rounded corners, so (144, 0) and (189,
    // 31) keep the background while their diagonal neighbours (145, 1) and (188, 30) are black.
    // The frame ends before the last two columns, 190 and 191.
    EXPECT_EQ(b.pixel(0, 0), background);
    EXPECT_EQ(b.pixel(144, 0), background);
    EXPECT_EQ(b.pixel(189, 31), background);
    EXPECT_EQ(b.pixel(145, 1), qRgb(0, 0, 0));
    EXPECT_EQ(b.pixel(188, 30), qRgb(0, 0, 0));
    EXPECT_EQ(b.pixel(150, 0), qRgb(0, 0, 0));
    EXPECT_EQ(b.pixel(160, 16), qRgb(176, 187, 212));
    for (int y = 0; y < 32; ++y) {
        EXPECT_EQ(b.pixel(190, y), background) << y;
        EXPECT_EQ(b.pixel(191, y), background) << y;
    }
    // Going back to one cell must shrink the bitmap and leave out the pressed frame.
    m.CellCount = 1;
    m.FPrepareCells();
    EXPECT_EQ(m.cBitmap().size(), QSize(48, 32));
    EXPECT_EQ(m.cBitmap().pixel(47, 31), background);
}

TEST(MiniObjects, RenderedStripCells)
{
    Methodology methodology;
    kClassMiniObjects m(methodology);
    // The first number is the type the picture stands for, the second the type whose symbol is
    // drawn; both are kept, in ObjectType and DrawType.
    ASSERT_TRUE(m.cPrepareGlyph(131, 194));
    EXPECT_EQ(m.ObjectType, 131);
    EXPECT_EQ(m.DrawType, 194);
    EXPECT_TRUE(m.IsSkiaImage);
    const QImage& b = m.cBitmap();
    ASSERT_EQ(b.size(), QSize(192, 32));
    // A rendered strip has a transparent ground, whereas FPrepareCells alone leaves the opaque
    // background colour.
    EXPECT_EQ(qAlpha(b.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(b.pixel(191, 31)), 0);
    // Near the top-left inside the box: the fill colour's gradient in cells 0 and 3, grey in 1 and 2.
    const QRgb up = b.pixel(12, 16);
    const QRgb disabled = b.pixel(48 + 12, 16);
    // The symbol in the down cell is offset by 143, not 144, so it sits one pixel further left in
    // its cell than in the other three.
    const QRgb down = b.pixel(143 + 12, 16);
    EXPECT_EQ(up, down);
    EXPECT_EQ(qRed(disabled), qGreen(disabled));
    EXPECT_EQ(qGreen(disabled), qBlue(disabled));
    // The yellow fill has more red than blue, which proves that the up cell is coloured and not
    // grey like the disabled one.
    EXPECT_GT(qRed(up), qBlue(up));
    // The outline is in the border colour in every cell (left edge of the box at x = 6).
    for (int dx : {0, 48, 96, 143})
        EXPECT_EQ(b.pixel(dx + 6, 16), FColor(kTypeBorder).rgb()) << dx;
}

TEST(MiniObjects, MarkerIconsTakeTheBorderColourAndTransparency)
{
    Methodology methodology;
    kClassMiniObjects m(methodology);
    ASSERT_TRUE(m.cPrepareImage(151));
    // The plus of the AND gateway crosses the cell's centre.
    EXPECT_EQ(m.cBitmap().pixel(24, 16), FColor(kTypeBorder).rgb());
    // Icons with a custom list: one 16 x 16 icon, black dot in the middle on a key colour.
    QImage icon(16, 16, QImage::Format_ARGB32);
    // The 16 x 16 icon is centred in the cell, its corner at (16, 8), so the dot at (8, 8) lands
    // on (24, 16). Cell pixel (20, 16) is icon pixel (4, 8), which has the key colour.
    icon.fill(qRgb(0, 255, 0));
    icon.setPixel(8, 8, qRgb(0, 0, 0));
    // The same icon at all 40 positions makes the result independent of the index that type 181
    // maps to.
    QList<QImage> icons(40, icon);
    kClassMiniObjects custom(methodology, icons);
    ASSERT_TRUE(custom.cPrepareGlyph(181, 0));
    // The dot's column in each cell: 24 plus the cell offsets 0, 48, 96 and 143. The black dot
    // must appear in the border colour in all of them, the disabled cell included.
    for (int x : {16 + 8, 64 + 8, 112 + 8, 159 + 8})
        EXPECT_EQ(custom.cBitmap().pixel(x, 16), FColor(kTypeBorder).rgb()) << x;
    // Key-coloured icon pixels leave the event's fill visible.
    EXPECT_NE(qGreen(custom.cBitmap().pixel(20, 16)), 255);
}

// The icons as the main window holds them, on a transparent ground, give the same thumbnails as
// the built-in ones.
TEST(MiniObjects, WindowIconsDrawLikeTheBuiltInOnes)
{
    Methodology methodology;
    const QList<QImage> windowIcons = kfgObjectIconPictures();
    ASSERT_EQ(windowIcons.size(), kfgInternalMarkerIcons().size());
    for (int type : {151, 154, 181, 191, 194}) {
        kClassMiniObjects builtIn(methodology), window(methodology, windowIcons);
        ASSERT_TRUE(builtIn.cPrepareImage(type)) << type;
        ASSERT_TRUE(window.cPrepareImage(type)) << type;
        EXPECT_EQ(window.cBitmap(), builtIn.cBitmap()) << type;
    }
}

TEST(MiniObjects, TypeWithoutSymbolKeepsTheBackground)
{
    Methodology methodology;
    kClassMiniObjects m(methodology);
    for (int type : {6, 169, 247}) {
        // Preparing succeeds even for a type without a symbol; IsSkiaImage, not the return value,
        // tells that nothing was drawn.
        ASSERT_TRUE(m.cPrepareImage(type)) << type;
        EXPECT_FALSE(m.IsSkiaImage);
        const QImage& b = m.cBitmap();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 48; ++x)
                ASSERT_EQ(b.pixel(x, y), qRgb(252, 251, 250)) << type;
        QList<QPixmap> list;
        EXPECT_TRUE(m.cAddToImageList(list, QSize(16, 16)));
        ASSERT_EQ(list.size(), 1);
        // The background counts as transparent in the list.
        EXPECT_EQ(qAlpha(list[0].toImage().pixel(3, 3)), 0);
    }
}

TEST(MiniObjects, ButtonsListsAndImages)
{
    Methodology methodology;
    kClassMiniObjects m(methodology);
    ASSERT_TRUE(m.cPrepareGlyph(131, 194));
    QToolButton button;
    // Hidden beforehand so that the isHidden check below proves that assigning the picture also
    // shows the button.
    button.hide();
    ASSERT_TRUE(m.cAssignToButton(&button));
    EXPECT_EQ(button.property("Tag").toInt(), 131);
    EXPECT_EQ(button.property("DrawType").toInt(), 194);
    EXPECT_EQ(button.property("GroupIndex").toInt(), 333);
    EXPECT_TRUE(button.isCheckable());
    EXPECT_TRUE(button.autoExclusive());
    EXPECT_FALSE(button.isHidden());
    // The name is shown as it stands, never as markup.
    EXPECT_TRUE(button.toolTip().contains(QStringLiteral("Tarea de usuario &lt;b&gt;")));
    EXPECT_EQ(button.iconSize(), QSize(48, 32));
    EXPECT_FALSE(button.icon().pixmap(QSize(48, 32), QIcon::Disabled).isNull());
    EXPECT_FALSE(m.cAssignToButton(nullptr));

    ASSERT_TRUE(m.cPrepareImage(10));
    QList<QPixmap> list;
    ASSERT_TRUE(m.cAddToImageList(list, QSize(48, 32)));
    ASSERT_TRUE(m.cAddToImageList(list, QSize(16, 16)));
    ASSERT_EQ(list.size(), 2);
    // Converted first because a pixmap may hand back another pixel format, and images of different
    // formats do not compare as equal.
    EXPECT_EQ(list[0].toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), m.cBitmap());
    EXPECT_EQ(list[1].size(), QSize(16, 16));
    // Index 5 is outside the list of two: the call must fail and not append.
    EXPECT_FALSE(m.cReplaceInImageList(list, QSize(16, 16), 5));
    EXPECT_EQ(list.size(), 2);
    // A picture that cannot be scaled leaves the list as it was.
    const QImage first = list[0].toImage();
    EXPECT_FALSE(m.cAddToImageList(list, QSize(0, 16)));
    EXPECT_FALSE(m.cReplaceInImageList(list, QSize(16, 0), 0));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].toImage(), first);

    // The custom colours apply to this one call. UseCustomColors is off again afterwards, and the
    // next cPrepareImage takes its fill from the methodology.
    ASSERT_TRUE(m.cReplaceWithColors(list, QSize(48, 32), 0, 10, 0x00FF00, clWhite, clBlack));
    EXPECT_FALSE(m.UseCustomColors);
    const QRgb custom = list[0].toImage().pixel(20, 16);
    // The limits leave room for the gradient: the stops of pure green have a green of at least 229
    // and a red of at most 38.
    EXPECT_GT(qGreen(custom), 200);
    EXPECT_LT(qRed(custom), 60);
    ASSERT_TRUE(m.cPrepareImage(10));
    EXPECT_EQ(m.FillColor, kTypeFill);

    QLabel label;
    ASSERT_TRUE(m.cAssignToImage(&label));
    EXPECT_EQ(label.size(), QSize(48, 32));
    EXPECT_EQ(label.pixmap().size(), QSize(48, 32));
}

TEST(MiniObjects, ThumbnailSheet)
{
    // The sheet shows the thumbnails as a new repository colours them.
    QString problem;
    const kClassMethodology& methodology = standardMethodology(&problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    kClassMiniObjects m(methodology);
    QList<int> types;
    for (int t = 0; t <= 246; ++t) {
        m.DrawType = t;
        m.FSetMargins();
        m.InnerWidth = 48 - 2 * m.MarginX;
        m.InnerHeight = 32 - 2 * m.MarginY;
        if (m.FDefineGeometry())
            types.append(t);
    }
    constexpr int perColumn = 40;
    // Rounds up, so 41 types need two columns. A column of 230 pixels holds the number and the
    // strip, which ends at 34 + 192 = 226.
    const int columns = int((types.size() + perColumn - 1) / perColumn);
    QImage sheet(columns * 230, perColumn * 36, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    QMap<int, QPoint> origins;  // where each type's strip lies on the sheet
    for (qsizetype i = 0; i < types.size(); ++i) {
        // Passing 0 as the second number draws the object type's own symbol; 0 itself has none,
        // yet ink is expected below.
        ASSERT_TRUE(m.cPrepareGlyph(types[i], 0));
        const int x = int(i / perColumn) * 230, y = int(i % perColumn) * 36;
        painter.drawText(x + 2, y + 20, QString::number(types[i]));
        painter.drawImage(x + 34, y + 2, m.cBitmap());
        origins[types[i]] = QPoint(x + 34, y + 2);
        // Every symbol leaves ink in its up cell.
        bool ink = false;
        for (int py = 0; py < 32 && !ink; ++py)
            for (int px = 0; px < 48 && !ink; ++px)
                ink = qAlpha(m.cBitmap().pixel(px, py)) != 0;
        EXPECT_TRUE(ink) << types[i];
    }
    // Painting has to be finished before the image is saved.
    painter.end();
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("thumbnails-sheet.png"));
    ASSERT_TRUE(sheet.save(path));
    EXPECT_EQ(QImageReader(path).size(), sheet.size());
    std::cout << "thumbnail sheet: " << path.toStdString() << std::endl;

    // Read back: the boxes' left edges (x 6) in the border colour, their insides near the fill,
    // in the up cell and in the down cell (47 pixels further than the clicked one).
    const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32);
    const struct { int type; TColor fill, border; } boxes[] = {
        {20, kfgRGB(250, 240, 110), kfgRGB(200, 155, 10)},
        {22, kfgRGB(250, 240, 110), kfgRGB(200, 155, 10)},
        {30, kfgRGB(80, 200, 255), kfgRGB(70, 115, 150)},
    };
    for (const auto& b : boxes) {
        // Checked first because operator[] on the map would insert a point at (0, 0) for an absent
        // type and the test would read the wrong strip.
        ASSERT_TRUE(origins.contains(b.type)) << b.type;
        for (int cell : {0, 143}) {
            const QPoint o = origins[b.type] + QPoint(cell, 0);
            EXPECT_EQ(saved.pixel(o + QPoint(6, 16)), FColor(b.border).rgb()) << b.type << " cell at " << cell;
            const QRgb inside = saved.pixel(o + QPoint(24, 16));
            const QColor fill = FColor(b.fill);
            // Sums the differences of the three channels. The middle gradient stop of (250, 240,
            // 110) is (255, 248, 118), a sum of 21, while the first stop would give 58 and fail.
            EXPECT_LE(std::abs(qRed(inside) - fill.red()) + std::abs(qGreen(inside) - fill.green())
                          + std::abs(qBlue(inside) - fill.blue()),
                      36)
                << b.type;
        }
        // The disabled cell is grey.
        const QRgb disabled = saved.pixel(origins[b.type] + QPoint(48 + 24, 12));
        EXPECT_EQ(qRed(disabled), qGreen(disabled)) << b.type;
        EXPECT_EQ(qGreen(disabled), qBlue(disabled)) << b.type;
    }
    // Two types of different shape or colour never share a picture.
    const auto strip = [&](int pType) { return saved.copy(QRect(origins[pType], QSize(192, 32))); };
    // The compared pieces start right of the printed type number, which would otherwise make any
    // two of them differ.
    for (const auto& [a, b] : {std::pair{10, 20}, {11, 16}, {150, 160}, {145, 146}, {52, 58}})
        EXPECT_NE(strip(a), strip(b)) << a << " and " << b;
}
