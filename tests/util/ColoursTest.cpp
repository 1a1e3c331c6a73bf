/*
 * Checks colour arithmetic, grey levels, rectangle and grid helpers, dash pens and the table of
 * HTML colour names against worked values. Two byte orders meet here: a TColor keeps red in the
 * lowest byte, while the HTML values keep it in the highest. Palette colours and most HTML names
 * are compared with what Qt reports at run time, the rest with fixed tables.
 */
#include "util/kfgCanvas.h"
#include "util/kfgColours.h"
#include "util/kfgGeometry.h"
#include "util/kfgHtmlColours.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QSet>

namespace {

// Builds a plain TColor, so FRgb(1, 2, 3) is 0x030201. Nothing is clamped: a part outside 0 to 255
// would spill into its neighbour.
TColor FRgb(int pRed, int pGreen, int pBlue)
{
    return pRed | (pGreen << 8) | (pBlue << 16);
}

}  // namespace

TEST(Colours, GreyLevelAndDarkTest)
{
    // Expected grey levels from an independent evaluation of the sRGB formula (Python).
    const struct { int r; int g; int b; int grey; } cases[] = {
        {255, 0, 0, 127}, {0, 0, 255, 76}, {128, 128, 128, 128}, {0, 255, 0, 220}, {0, 0, 0, 0},
        {255, 255, 255, 255}, {100, 110, 120, 109}, {90, 100, 110, 99}, {118, 0, 200, 80}, {60, 160, 60, 140},
    };
    for (const auto& c : cases) {
        // The weights differ strongly by channel: full green gives 220 but full blue only 76, so a
        // plain average of the parts would fail.
        EXPECT_EQ(kfgGreyLevel(c.r, c.g, c.b), c.grey) << c.r << "," << c.g << "," << c.b;
        // The limit is exclusive at 110: (100, 110, 120) with level 109 is dark, pure red with 127
        // is not. Blue, at 76, therefore gets white text further down.
        EXPECT_EQ(kfgIsDarkRGB(c.r, c.g, c.b), c.grey < 110) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(kfgIsDarkColor(FRgb(c.r, c.g, c.b)), c.grey < 110) << c.r << "," << c.g << "," << c.b;
    }
    EXPECT_EQ(kfgContrastTextColor(clBlack), 0xFFFFFF);
    EXPECT_EQ(kfgContrastTextColor(clWhite), 0);
    EXPECT_EQ(kfgContrastTextColor(clBlue), 0xFFFFFF);
}

TEST(Colours, ColourArithmeticClampsEachChannel)
{
    // Each channel is limited on its own: 250 + 10 stops at 255 while the other two simply grow.
    EXPECT_EQ(kfgColorAdd(FRgb(250, 10, 128), 10), FRgb(255, 20, 138));
    EXPECT_EQ(kfgColorAdd(FRgb(250, 10, 128), -20), FRgb(230, 0, 108));
    // 1 + 2147483647 does not fit an int, so the sum has to be limited without overflowing on the
    // way.
    EXPECT_EQ(kfgColorAdd(FRgb(1, 2, 3), 2147483647), FRgb(255, 255, 255));
    // The limited variant keeps channels within 5 to 250, even for a change of 0. At the low end 9
    // - 5 = 4 becomes 5.
    EXPECT_EQ(kfgColorAddLimited(FRgb(255, 255, 255), 0), FRgb(250, 250, 250));
    EXPECT_EQ(kfgColorAddLimited(FRgb(0, 0, 0), -20), FRgb(5, 5, 5));
    EXPECT_EQ(kfgColorAddLimited(FRgb(100, 9, 240), 10), FRgb(110, 19, 250));
    EXPECT_EQ(kfgColorAddLimited(FRgb(100, 9, 240), -5), FRgb(95, 5, 235));
    EXPECT_EQ(kfgColorSwapRB(0x00112233), 0x00332211);
    // Swapping twice gives the input back, so the one function converts in both directions between
    // TColor and red-first values.
    EXPECT_EQ(kfgColorSwapRB(kfgColorSwapRB(0x00ABCDEF)), 0x00ABCDEF);
}

TEST(Colours, SystemColoursResolveThroughThePalette)
{
    const TColor window = kColorToRGB(clWindow);
    EXPECT_GE(window, 0);
    // The expected colour is read from the palette, since it depends on the desktop theme.
    // clWindow corresponds to the Base role, not to the role called Window.
    EXPECT_EQ(kColorToQColor(clWindow), QGuiApplication::palette().color(QPalette::Active, QPalette::Base));
    EXPECT_EQ(kColorFromQColor(QColor(1, 2, 3)), FRgb(1, 2, 3));
    EXPECT_EQ(kColorToQColor(FRgb(1, 2, 3)), QColor(1, 2, 3));
    // Adding 0 still changes the value: the system colour comes back as its resolved plain colour.
    EXPECT_EQ(kfgColorAdd(clWindow, 0), window);
}

TEST(Colours, RectanglesMoveAndScale)
{
    TRect rect{1, 2, 15, 20};
    const TRect moved = kfgOffsetRect(rect, QPoint(10, -2));
    EXPECT_EQ(moved, (TRect{11, 0, 25, 18}));
    // The helper moves the rectangle passed in and also returns it, so callers who need the old
    // one must copy it first.
    EXPECT_EQ(rect, moved);

    // A negative factor leaves the rectangle alone, 0 collapses it, and results are cut toward
    // zero: 7.5 becomes 7 and -7.5 becomes -7. The 0.15 row is sensitive to precision, as a plain
    // double product of 0.15 and 100 rounds to exactly 15 and would not give 14.
    const struct { TRect rect; double factor; TRect scaled; } cases[] = {
        {{1, 2, 15, 20}, -1, {1, 2, 15, 20}},
        {{1, 2, 15, 20}, 0, {0, 0, 0, 0}},
        {{1, 2, 15, 20}, 0.5, {0, 1, 7, 10}},
        {{100, 100, 200, 300}, 0.15, {14, 14, 29, 44}},  // 0.15 x 100 is 14.99..., cut to 14
        {{-15, -20, 15, 20}, 0.5, {-7, -10, 7, 10}},
    };
    for (const auto& c : cases) {
        TRect rect = c.rect;
        EXPECT_EQ(kfgScaleRect(rect, c.factor), c.scaled) << c.factor;
        EXPECT_EQ(rect, c.scaled) << c.factor;
    }
}

TEST(Colours, SnapToGrid)
{
    // On a grid of 16 a value up to 4 above a grid line snaps down and anything further snaps up:
    // 20 gives 16, 21 gives 32. Below zero the distance counts from the lower line, so -12 is 4
    // above -16 and goes there, while -11 goes to 0. The largest int would go up past the int
    // range and stays on the line below. Grid 0 returns the value unchanged.
    const struct { int value; int grid; int snapped; } cases[] = {
        {20, 16, 16}, {21, 16, 32}, {0, 16, 0}, {-5, 16, 0}, {-4, 16, 0}, {-13, 16, -16}, {-12, 16, -16},
        {-11, 16, 0}, {16, 16, 16}, {36, 16, 32}, {37, 16, 48}, {2147483647, 16, 2147483632}, {7, 0, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfgSnapToGrid(c.value, c.grid), c.snapped) << c.value << " on " << c.grid;
}

TEST(Colours, DashPenLengthsScaleWithTheLength)
{
    // A dash is 8 % of the length, cut to an integer: 13 gives 1.04 and so 1, 10 gives 0.8 and so
    // 0.
    const struct { int length; int dash; } cases[] = {{100, 8}, {10, 0}, {250, 20}, {13, 1}};
    for (const auto& c : cases) {
        const kPen pen = kfgCreateDashPen(3, clRed, c.length);
        EXPECT_TRUE(pen.cIsGeometric());
        EXPECT_EQ(pen.cPattern(), (QList<int>{c.dash, c.dash})) << c.length;
        const QPen qpen = pen.cQPen();
        EXPECT_EQ(qpen.width(), 3);
        EXPECT_EQ(qpen.capStyle(), Qt::FlatCap);
        EXPECT_EQ(qpen.joinStyle(), Qt::BevelJoin);
        // Qt counts in pen widths, so 8 becomes 8 / 3 for this pen of width 3. Length 10 takes the
        // other branch.
        if (c.dash > 0)
            EXPECT_EQ(qpen.dashPattern(), (QList<qreal>{c.dash / 3.0, c.dash / 3.0})) << c.length;
        else
            EXPECT_EQ(qpen.style(), Qt::SolidLine) << "a pattern of no length draws solid";
    }
}

TEST(HtmlColours, EveryNameHasQtsValue)
{
    // Qt's named colours are the SVG keywords: the CSS list without "rebeccapurple".
    ASSERT_EQ(kfgHtmlColorCount(), 148);
    QSet<QString> names;
    for (int i = 0; i < kfgHtmlColorCount(); ++i) {
        const QString name = kfgHtmlColorName(i);
        names.insert(name);
        // Qt has no value to compare for this name; the look-up test below covers it.
        if (name == QStringLiteral("rebeccapurple"))
            continue;
        const QColor qtColour = QColor::fromString(name);
        ASSERT_TRUE(qtColour.isValid()) << name.toStdString();
        // The mask removes the alpha byte of QRgb, leaving red in the highest byte as the table
        // has it.
        EXPECT_EQ(kfgHtmlColorValue(name), int(qtColour.rgb() & 0xFFFFFF)) << name.toStdString();
    }
    EXPECT_EQ(names.size(), 148) << "names are distinct";
    // The reverse direction: each Qt name must be in the table too. "transparent" is left out
    // because it is no plain colour and the look-up answers -1 for it.
    for (const QString& qtName : QColor::colorNames())
        if (qtName != QStringLiteral("transparent")) {
            EXPECT_TRUE(names.contains(qtName)) << qtName.toStdString();
        }
}

TEST(HtmlColours, LookUpIgnoresCaseButNotBlanks)
{
    // -1 means "not found" and cannot be mistaken for black, which is 0. Names are not trimmed, so
    // a blank on either side makes them unknown.
    const struct { const char16_t* name; int value; } cases[] = {
        {u"AliceBlue", 0xF0F8FF}, {u"ALICEBLUE", 0xF0F8FF}, {u"gray", 0x808080}, {u"grey", 0x808080},
        {u"darkgray", 0xA9A9A9}, {u"darkgrey", 0xA9A9A9}, {u"tomato", 0xFF6347}, {u"snow", 0xFFFAFA},
        {u"rebeccapurple", 0x663399}, {u"black", 0}, {u" red", -1}, {u"red ", -1}, {u"#FF0000", -1},
        {u"", -1}, {u"transparent", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfgHtmlColorValue(QString::fromUtf16(c.name)), c.value) << QString::fromUtf16(c.name).toStdString();
}
