// The windowless occurrence renderer on its own: the device rectangle, grey prints, the names of
// free shapes and free texts grown to their text.
#include "diagram/kClassPrintObj.h"

#include "support/ObjControlSupport.h"
#include "methodology/kClassMethodology.h"
#include "platform/kCanvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using objtest::FIsWhite;

std::unique_ptr<kClassPrintObj> record(int pType, const QString& pName, int pX, int pY, int pWidth, int pHeight)
{
    auto object = std::make_unique<kClassPrintObj>();
    object->cMethodology = &objtest::standardMethodology();
    object->cObjectType = pType;
    object->cObjOccType = pType;
    object->cName = pName;
    object->cPositionX = pX;
    object->cPositionY = pY;
    object->cSizeX = pWidth;
    object->cSizeY = pHeight;
    return object;
}

// Draws the records at the zoom into a white picture of the size.
QImage print(const std::vector<kClassPrintObj*>& pObjects, int pWidth, int pHeight, double pZoom = 100)
{
    QImage image(pWidth, pHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    kCanvas canvas(&painter, 96);
    for (kClassPrintObj* object : pObjects) {
        object->cCanvas = &canvas;
        object->cZoom = pZoom;
        object->cTarget = TRect{0, 0, pWidth, pHeight};
        object->cDraw();
        object->cCanvas = nullptr;
    }
    painter.end();
    return image;
}

// Whether a pixel shows colour: its channels differ by more than antialiasing between greys can.
bool coloured(QRgb pPixel)
{
    return std::max({qRed(pPixel), qGreen(pPixel), qBlue(pPixel)})
               - std::min({qRed(pPixel), qGreen(pPixel), qBlue(pPixel)})
           > 6;
}

int colouredPixels(const QImage& pImage)
{
    int n = 0;
    for (int y = 0; y < pImage.height(); ++y)
        for (int x = 0; x < pImage.width(); ++x)
            n += coloured(pImage.pixel(x, y)) ? 1 : 0;
    return n;
}

// Dark pixels (caption ink) in a rectangle.
int inkIn(const QImage& pImage, const QRect& pArea)
{
    int n = 0;
    for (int y = pArea.top(); y <= pArea.bottom(); ++y)
        for (int x = pArea.left(); x <= pArea.right(); ++x)
            n += qGray(pImage.pixel(x, y)) < 100 ? 1 : 0;
    return n;
}

QStringList runsOf(const kClassPrintObj& pObject)
{
    QStringList words;
    for (int i = 0; i < pObject.cTextRunCount(); ++i) {
        QString word;
        pObject.cTextRunText(i, word);
        words << word;
    }
    return words;
}

}  // namespace

TEST(PrintObject, DeviceRectTakesWidthsFromTheMappedEdges)
{
    const struct { double zoom, scale; int x, y, w, h; TRect target; QPoint origin; TRect rect; } cases[] = {
        {100, 1, 10, 20, 101, 51, {5, 5, 900, 900}, {0, 0}, {15, 25, 116, 76}},
        // At 50 %: left round(1.5) = 2, right edge round(3) = 3, width 1.
        {50, 1, 3, 3, 3, 3, {0, 0, 900, 900}, {0, 0}, {2, 2, 3, 3}},
        // At 75 % a size off the grid: edges 8 and 83, not 8 + round(75.75).
        {75, 1, 10, 10, 101, 101, {0, 0, 900, 900}, {0, 0}, {8, 8, 83, 83}},
        {75, 2, 10, 10, 101, 101, {0, 0, 900, 900}, {4, 6}, {11, 9, 163, 161}},
        // Zoom and scale never set: a 1 x 1 rectangle at the offset.
        {0, 0, 40, 40, 100, 100, {7, 9, 900, 900}, {2, 2}, {5, 7, 6, 8}},
    };
    for (const auto& c : cases) {
        auto object = record(10, QString(), c.x, c.y, c.w, c.h);
        object->cZoom = c.zoom;
        object->cScale = c.scale;
        object->cTarget = c.target;
        object->cOrigin = c.origin;
        EXPECT_EQ(object->cDeviceRect(), c.rect) << c.zoom << " " << c.scale << " " << c.w;
    }
}

TEST(PrintObject, GreyBitmapIsTheMeanOfTheChannelsAndKeepsTransparency)
{
    QImage source(3, 1, QImage::Format_ARGB32);
    source.setPixel(0, 0, qRgba(30, 60, 90, 255));
    source.setPixel(1, 0, qRgba(255, 0, 0, 255));
    source.setPixel(2, 0, qRgba(0, 0, 0, 0));
    QImage grey;
    EXPECT_TRUE(kClassPrintObj::FGreyBitmap(source, grey));
    ASSERT_EQ(grey.size(), source.size());
    EXPECT_EQ(grey.pixel(0, 0), qRgba(60, 60, 60, 255));
    EXPECT_EQ(grey.pixel(1, 0), qRgba(85, 85, 85, 255));
    EXPECT_EQ(qAlpha(grey.pixel(2, 0)), 0);
}

// A grey print shows no colour: not the modern shaded bodies, shadows, pictures, task icons,
// status pictures, link markers or sub-level markers that the same print shows in colour.
TEST(PrintObject, GreyPrintHasNoColouredPixel)
{
    QImage icon(16, 16, QImage::Format_RGB32), status(16, 16, QImage::Format_RGB32), picture(32, 32, QImage::Format_RGB32);
    icon.fill(QColor(0, 0, 220));
    status.fill(QColor(220, 0, 220));
    picture.fill(QColor(0, 200, 0));
    std::vector<std::unique_ptr<kClassPrintObj>> objects;
    objects.push_back(record(145, QStringLiteral("Pool"), 8, 8, 760, 360));
    objects.back()->cSizeLane = 32;
    objects.back()->FSetColor(0x80FFFF);
    objects.back()->cHeadColor = 0x4080FF;
    objects.push_back(record(191, QStringLiteral("Typed task"), 80, 40, 160, 80));
    objects.back()->cSetImageIcon(icon);
    objects.back()->cSetImageStatus(status);
    objects.back()->cLink1 = QStringLiteral("https://example.org");
    objects.back()->cLink3 = QStringLiteral("https://example.org/3");
    objects.back()->cChildModelID = QStringLiteral("{CHILD}");
    objects.back()->cAllocModelID = QStringLiteral("{ALLOC}");
    objects.push_back(record(190, QStringLiteral("Formatted"), 300, 40, 160, 80));
    objects.back()->FSetColor(0x40C0FF);
    objects.back()->cBorderColor = 0xC00000;
    objects.back()->cBorderFuzzy = objects.back()->cBorderShadow = true;
    objects.back()->cFontColor = 0x0000FF;
    objects.push_back(record(190, QStringLiteral("Picture"), 520, 40, 160, 80));
    objects.back()->cSetImageBack(picture);
    objects.push_back(record(160, QStringLiteral("Start"), 100, 200, 48, 48));
    objects.push_back(record(150, QStringLiteral("Gateway?"), 220, 192, 64, 64));
    objects.push_back(record(98, QStringLiteral("Chevron"), 340, 200, 128, 64));
    objects.push_back(record(80, QStringLiteral("Free text"), 520, 200, 128, 48));
    objects.push_back(record(20, QStringLiteral("Unit"), 80, 280, 128, 64));
    objects.back()->cIdentifier = QStringLiteral("U-1");
    std::vector<kClassPrintObj*> all;
    for (auto& object : objects)
        all.push_back(object.get());

    const QImage colour = print(all, 800, 400);
    ASSERT_TRUE(colour.save(objtest::pictureDir() + QStringLiteral("/print-colour.png")));
    ASSERT_GT(colouredPixels(colour), 1000);  // the same records in colour do show colour
    for (auto& object : objects)
        object->cGreyMode = true;
    const QImage grey = print(all, 800, 400);
    ASSERT_TRUE(grey.save(objtest::pictureDir() + QStringLiteral("/print-grey.png")));
    EXPECT_EQ(colouredPixels(grey), 0);
    // The pictures are still there, as grey copies: the picture's green (0, 200, 0) turns 66.
    EXPECT_LE(objtest::FDistanceRgb(grey.pixel(600, 80), qRgb(66, 66, 66)), 2);
    // The fill is white and the outline grey.
    EXPECT_TRUE(FIsWhite(grey.pixel(312, 60)));
    // No shadow beyond the formatted task's bottom-right corner.
    EXPECT_TRUE(FIsWhite(grey.pixel(464, 124)));
}

// A free shape (rectangle, chevron, triangle) whose occurrence shows its name prints it, into
// the picture and into the text runs of the PDF layer; a hidden name prints nothing.
TEST(PrintObject, FreeShapesPrintTheirNames)
{
    for (const int type : {94, 98, 86}) {
        for (const bool shown : {true, false}) {
            auto shape = record(type, QStringLiteral("Scope"), 20, 20, 192, 112);
            shape->cShowName = shown;
            const QImage image = print({shape.get()}, 240, 160);
            if (shown)
                image.save(objtest::pictureDir() + QStringLiteral("/print-shape-%1.png").arg(type));
            const int ink = inkIn(image, QRect(88, 66, 56, 20));
            if (shown) {
                EXPECT_GT(ink, 20) << type;
                EXPECT_EQ(runsOf(*shape), QStringList{QStringLiteral("Scope")}) << type;
            } else {
                EXPECT_EQ(ink, 0) << type;
                EXPECT_TRUE(runsOf(*shape).isEmpty()) << type;
            }
        }
    }
}

// A free text grows to its text for the print (never shrinks) and keeps its stored size.
TEST(PrintObject, FreeTextGrowsToItsText)
{
    // Right border of the box on its middle row: the last non-white pixel of the row.
    const auto rightEdge = [](const QImage& pImage, int pY) {
        for (int x = pImage.width() - 1; x >= 0; --x)
            if (!FIsWhite(pImage.pixel(x, pY)))
                return x;
        return -1;
    };
    // The last dark pixel of the rows left of a column.
    const auto lastInk = [](const QImage& pImage, int pTop, int pBottom, int pBefore) {
        int last = -1;
        for (int y = pTop; y <= pBottom; ++y)
            for (int x = 0; x < pBefore; ++x)
                if (qGray(pImage.pixel(x, y)) < 100)
                    last = std::max(last, x);
        return last;
    };
    for (const double zoom : {100.0, 150.0}) {
        auto text = record(80, QStringLiteral("A line of free text that is much wider than its box"), 16, 16, 48, 16);
        // The modern body fills the whole box, so its extent shows.
        text->FSetColor(0xA0E0A0);
        text->cBorderColor = 0x000000;
        text->cBorderFuzzy = true;
        const QImage image = print({text.get()}, 900, 200, zoom);
        image.save(objtest::pictureDir() + QStringLiteral("/print-free-text-%1.png").arg(int(zoom)));
        EXPECT_EQ(text->cSizeX, 48);
        EXPECT_EQ(text->cSizeY, 16);
        const int left = int(16 * zoom / 100);
        const int right = rightEdge(image, left + 2);
        // Wider than the stored 48, a multiple of 16 logical units (the border's outer half may
        // add a pixel), and the whole text inside, clear of the border.
        const double logical = (right + 1 - left) * 100 / zoom;
        EXPECT_GT(logical, 56) << zoom;
        const double off = std::fmod(logical + 8, 16.0) - 8;
        EXPECT_LE(std::abs(off), 1.5 * 100 / zoom) << zoom << " " << logical;
        const int textBottom = left + int(12 * zoom / 100) + image.height() / 8;
        EXPECT_EQ(lastInk(image, left + 3, textBottom, image.width()), lastInk(image, left + 3, textBottom, right + 1))
            << "ink right of the border at zoom " << zoom;
        EXPECT_LT(lastInk(image, left + 3, textBottom, right - 4), right - 8) << zoom;
        const int bottom = [&] {
            for (int y = image.height() - 1; y >= 0; --y)
                if (!FIsWhite(image.pixel(left + 4, y)))
                    return y;
            return -1;
        }();
        EXPECT_GE(bottom + 1 - left, int(16 * zoom / 100)) << zoom;
    }
    // An empty text keeps at least 48 x 16; a larger box keeps its size.
    auto empty = record(80, QString(), 16, 16, 160, 96);
    empty->cDescription = QString();
    empty->FSetColor(0xA0E0A0);
    empty->cBorderFuzzy = true;
    const QImage image = print({empty.get()}, 300, 200);
    EXPECT_NEAR(rightEdge(image, 60), 16 + 160 - 1, 1);
}
