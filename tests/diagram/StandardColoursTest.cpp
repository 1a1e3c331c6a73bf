// Thumbnails and occurrence formats in the colours of the methodology of a real new repository.
#include "StandardMethodology.h"

#include "diagram/kClassMiniObjects.h"
#include "diagram/kObjFormat.h"
#include "methodology/kClassMethodology.h"
#include "util/kfgConvert.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TColor rgb(int r, int g, int b)
{
    return kfgRGB(quint8(r), quint8(g), quint8(b));
}

// Every channel of the pixel within pTolerance of the colour (a gradient lies around it).
bool near(QRgb pPixel, TColor pColor, int pTolerance)
{
    const QColor c = kColorToQColor(pColor);
    return std::abs(qRed(pPixel) - c.red()) <= pTolerance && std::abs(qGreen(pPixel) - c.green()) <= pTolerance
           && std::abs(qBlue(pPixel) - c.blue()) <= pTolerance;
}

std::string text(QRgb pPixel)
{
    return QStringLiteral("(%1, %2, %3, alpha %4)")
        .arg(qRed(pPixel))
        .arg(qGreen(pPixel))
        .arg(qBlue(pPixel))
        .arg(qAlpha(pPixel))
        .toStdString();
}

class StandardColours : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString problem;
        mMethod = &standardMethodology(&problem);
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    }
    const kClassMethodology* mMethod = nullptr;
};

}  // namespace

TEST_F(StandardColours, ThumbnailsTakeTheThemeColoursOfTheRepository)
{
    kClassMiniObjects m(*mMethod);
    const struct { int type; TColor fill, border, head; } cases[] = {
        {10, rgb(200, 225, 255), rgb(110, 125, 140), -1},                   // process
        {20, rgb(250, 240, 110), rgb(200, 155, 10), -1},                    // organisational unit
        {180, rgb(255, 195, 195), rgb(180, 100, 100), -1},                  // end event
        {146, rgb(245, 245, 245), rgb(64, 64, 64), rgb(210, 210, 210)},     // lane
        {200, rgb(220, 220, 220), rgb(60, 60, 60), rgb(230, 230, 230)},     // perspective
        {82, rgb(150, 150, 150), rgb(110, 110, 110), -1},                   // title
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(m.cPrepareImage(c.type)) << c.type;
        EXPECT_EQ(m.FillColor, c.fill) << c.type;
        EXPECT_EQ(m.BorderColor, c.border) << c.type;
        if (c.head >= 0) {
            EXPECT_EQ(m.LaneHeadColor, c.head) << c.type;
        }
    }

    // The organisational unit's box runs from (6, 5) to (42, 27): its left edge in the border
    // colour, its inside in the fill colour's gradient.
    ASSERT_TRUE(m.cPrepareImage(20));
    EXPECT_EQ(m.cBitmap().pixel(6, 16), kColorToQColor(rgb(200, 155, 10)).rgb()) << text(m.cBitmap().pixel(6, 16));
    EXPECT_TRUE(near(m.cBitmap().pixel(24, 16), rgb(250, 240, 110), 12)) << text(m.cBitmap().pixel(24, 16));
    // The lane's head band (9 pixels from the left edge) in the head colour, its body in the fill.
    ASSERT_TRUE(m.cPrepareImage(146));
    EXPECT_TRUE(near(m.cBitmap().pixel(10, 16), rgb(210, 210, 210), 12)) << text(m.cBitmap().pixel(10, 16));
    EXPECT_TRUE(near(m.cBitmap().pixel(30, 16), rgb(245, 245, 245), 12)) << text(m.cBitmap().pixel(30, 16));
}

TEST_F(StandardColours, DifferentTypesDrawDifferentPictures)
{
    kClassMiniObjects m(*mMethod);
    const std::pair<int, int> pairs[] = {{10, 20}, {145, 147}, {160, 170}, {170, 180}, {131, 132}, {150, 151}};
    for (const auto& [a, b] : pairs) {
        ASSERT_TRUE(m.cPrepareImage(a));
        const QImage first = m.cBitmap();
        ASSERT_TRUE(m.cPrepareImage(b));
        EXPECT_NE(first, m.cBitmap()) << a << " and " << b;
    }
}

TEST_F(StandardColours, OccurrenceFormatsCompleteFromTheMethodology)
{
    const struct { int type; TColor fill; bool shadow, raised; } cases[] = {
        {10, rgb(200, 225, 255), true, true},     // 3D and shadow
        {146, rgb(245, 245, 245), false, true},   // lane: 3D only
        {82, rgb(150, 150, 150), false, false},   // title: flat
    };
    for (const auto& c : cases) {
        kObjFormat format;  // nothing stored
        ASSERT_TRUE(kfgObjFormatDefaults(format, *mMethod, eObjType(c.type), eObjType(c.type)));
        EXPECT_EQ(format.Color, c.fill) << c.type;
        EXPECT_EQ(format.BorderShadow, c.shadow) << c.type;
        EXPECT_EQ(format.BorderFuzzy, c.raised) << c.type;
        // A missing head colour takes the organisational unit's colour.
        EXPECT_EQ(format.ColorLaneHead, rgb(250, 240, 110)) << c.type;
    }
}
