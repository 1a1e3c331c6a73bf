/*
 * Draws forty 16 x 16 marker icons in black on a key-coloured ground and hands them out in two
 * forms. FBuildIcons fills the slots by passing a small drawing routine to FIcon, and
 * kfgInternalMarkerIcons keeps the finished list for the life of the program.
 * kfgObjectIconPictures works from that list and returns copies in which the key colour has become
 * transparent. The two halves agree on one convention: the bottom-left pixel holds the key colour.
 */
#include "diagram/kClassMiniObjects.h"

#include "diagram/kfgSymbols.h"
#include "platform/kCanvas.h"
#include "util/kfgCanvas.h"

#include <QPainter>

#include <array>
#include <functional>

namespace {

constexpr TColor kKey = 0xFF00FF;  // magenta: the icons' transparent colour
constexpr int kSize = 16;

// Black glyphs without antialiasing, so that every ink pixel is pure black and takes the symbol's
// outline colour when the icon is drawn.
QImage FIcon(const std::function<void(kCanvas&)>& pDraw)
{
    QImage icon(kSize, kSize, QImage::Format_ARGB32);
    icon.fill(kColorToQColor(kKey));
    {
        // The inner block ends the painter before setPixel touches the image and before it is
        // returned.
        QPainter painter(&icon);
        kCanvas canvas(&painter, 96);
        painter.setRenderHint(QPainter::Antialiasing, false);
        // Closed shapes are filled with the key colour, so they look hollow once the key turns
        // transparent.
        kfgSetPenBrush(canvas, 1, pmCopy, psSolid, clBlack, bsSolid, kKey);
        pDraw(canvas);
    }
    // Restores the key in this corner even if a glyph has drawn over it; kfgObjectIconPictures
    // would otherwise take the ink colour as the key.
    icon.setPixel(0, kSize - 1, kColorToQColor(kKey).rgb());
    return icon;
}

// Affects only shapes drawn after the call, as icon 5 shows: its outer box stays hollow and its
// top band is filled.
void FSolid(kCanvas& c)
{
    c.cBrush().cSetColor(clBlack);
}

QList<QImage> FBuildIcons()
{
    // Slots 11 and 19 get no glyph below and stay blank, but keep the later indexes in place.
    QList<QImage> icons(40, FIcon([](kCanvas&) {}));
    auto event = [](eObjType pType) { return FIcon([pType](kCanvas& c) { kfgDrawEventTrigger(c, -4, -4, 20, 20, pType, false); }); };
    auto gateway = [](eObjType pType) { return FIcon([pType](kCanvas& c) { kfgDrawGatewayMarker(c, -4, -4, 20, 20, pType, false); }); };
    // Task kinds: service (gear), send, receive, user, manual, business rule, script.
    icons[0] = FIcon([](kCanvas& c) {
        c.cPen().cSetWidth(2);
        c.cEllipse(4, 4, 12, 12);
        for (const auto& [x1, y1, x2, y2] : {std::array{8, 1, 8, 4}, std::array{8, 12, 8, 15}, std::array{1, 8, 4, 8},
                                            std::array{12, 8, 15, 8}}) {
            c.cMoveTo(x1, y1);
            c.cLineTo(x2, y2);
        }
    });
    icons[1] = FIcon([](kCanvas& c) { kfgDrawEnvelopeGlyph(c, 1, 3, 15, 13, true); });
    icons[2] = FIcon([](kCanvas& c) { kfgDrawEnvelopeGlyph(c, 1, 3, 15, 13, false); });
    icons[3] = FIcon([](kCanvas& c) {
        FSolid(c);
        c.cEllipse(5, 1, 11, 7);
        kfgCanvasRoundRect(c, 2, 8, 14, 15, 6, 6);
    });
    icons[4] = FIcon([](kCanvas& c) {
        c.cPolygon({QPoint(2, 14), QPoint(2, 7), QPoint(5, 4), QPoint(13, 4), QPoint(13, 6), QPoint(8, 6),
                    QPoint(14, 7), QPoint(14, 9), QPoint(8, 9), QPoint(13, 10), QPoint(13, 12), QPoint(8, 12),
                    QPoint(11, 13), QPoint(11, 14)});
    });
    icons[5] = FIcon([](kCanvas& c) {
        c.cRectangle(1, 2, 15, 14);
        FSolid(c);
        c.cRectangle(1, 2, 15, 5);
        for (int y : {8, 11}) {
            c.cMoveTo(2, y);
            c.cLineTo(14, y);
        }
        c.cMoveTo(5, 5);
        c.cLineTo(5, 14);
    });
    icons[6] = FIcon([](kCanvas& c) {
        c.cPolygon({QPoint(4, 1), QPoint(14, 1), QPoint(12, 15), QPoint(2, 15)});
        for (int y : {4, 7, 10}) {
            c.cMoveTo(5, y);
            c.cLineTo(11, y);
        }
    });
    // Task marks drawn by the task drawing itself, placed so that they fill the icon.
    icons[7] = FIcon([](kCanvas& c) { kfgDrawLoopMarker(c, 0, -56, 16, 16); });
    icons[8] = FIcon([](kCanvas& c) { kfgDrawMultiVertMarker(c, 0, -48, 16, 16); });
    icons[9] = FIcon([](kCanvas& c) { kfgDrawCompensationMarker(c, 0, -44, 16, 16); });
    icons[10] = FIcon([](kCanvas& c) { kfgDrawAdHocMarker(c, 0, -49, 16, 15); });
    // Type 153 is skipped: slots 12 and 13 take types 151 and 152, slots 14 to 16 take 154 to 156.
    for (int i = 12; i <= 16; ++i)
        icons[i] = gateway(eObjType(151 + (i - 12)) + (i >= 14 ? 1 : 0));
    icons[17] = FIcon([](kCanvas& c) { kfgDrawAndGlyph(c, 1, 2, 15, 14, true, 0.25); });
    icons[18] = FIcon([](kCanvas& c) { kfgDrawOrGlyph(c, 1, 2, 15, 14, true, 0.25); });
    const std::pair<int, eObjType> events[] = {
        {20, 181}, {21, 161}, {22, 162}, {23, 166}, {24, 211}, {25, 205}, {26, 188}, {27, 168}, {28, 206}, {29, 213},
        {30, 207}, {31, 187}, {32, 167}, {33, 184}, {34, 174}, {35, 183}, {36, 163}, {37, 185}, {38, 165}, {39, 189},
    };
    for (const auto& [index, type] : events)
        icons[index] = event(type);
    return icons;
}

}  // namespace

const QList<QImage>& kfgInternalMarkerIcons()
{
    static const QList<QImage> icons = FBuildIcons();
    return icons;
}

QList<QImage> kfgObjectIconPictures()
{
    QList<QImage> pictures;
    for (const QImage& icon : kfgInternalMarkerIcons()) {
        // The image data is shared until the first setPixel detaches it, so the cached icon keeps
        // its key colour.
        QImage picture = icon.convertToFormat(QImage::Format_ARGB32);
        // Masking off the alpha byte turns 0xFFFF00FF into 0x00FF00FF, so the same value serves
        // for the comparison and, with alpha 0, as the transparent pixel to write.
        const QRgb key = picture.pixel(0, picture.height() - 1) & 0xFFFFFF;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if ((picture.pixel(x, y) & 0xFFFFFF) == key)
                    picture.setPixel(x, y, key);
        pictures << picture;
    }
    return pictures;
}
