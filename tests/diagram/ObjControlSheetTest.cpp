// Every type code drawn from the standard methodology at three zooms in both styles, a sheet
// for a person to look at, and colour checks for one code of each shape family.
#include "support/ObjControlSupport.h"

#include "platform/kCanvas.h"
#include "util/kLogRecorder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <cstring>

using objtest::Window;
using objtest::makeObject;
using objtest::FDistanceRgb;
using objtest::FHex;

namespace {

// Brings a control colour into the channel order of a picture's pixels, so that the two can be
// compared directly.
QRgb FRgb(TColor pColor)
{
    return kColorToQColor(kColorToRGB(pColor)).rgb();
}

}  // namespace

TEST(ObjSheet, EveryCodeAtEveryZoomInBothStyles)
{
    // Created before anything is drawn, so that an error logged by any code, zoom or style is
    // still there for the check at the end.
    kLogRecorder log;
    // 16 columns and 16 rows give 256 cells, enough for the codes 0 to 246. The sheet is 3840 x
    // 2880 pixels.
    const int columns = 16, cellW = 240, cellH = 180;
    for (const bool modern : {false, true}) {
        QImage sheet(columns * cellW, 16 * cellH, QImage::Format_ARGB32_Premultiplied);
        sheet.fill(Qt::white);
        QPainter sheetPainter(&sheet);
        kCanvas sheetCanvas(&sheetPainter, 96);
        for (const int zoom : {50, 100, 200}) {
            Window window(zoom);
            for (eObjType code = 0; code <= 246; ++code) {
                comTObj object;
                makeObject(object, window, code);
                object.cUseSkiaModernDraw = modern;
                // Labels each symbol with its code, so that a person can find it on the sheet.
                object.cIdentifier = QStringLiteral("%1").arg(code);
                if (zoom == 100) {
                    const int cell = int(code);
                    // Code 131, for example, is 8 x 16 + 3, so it goes to column 3 and row 8, at
                    // (3 x 240 + 30, 8 x 180 + 30) = (750, 1470).
                    object.SetBounds((cell % columns) * cellW + 30, (cell / columns) * cellH + 30, object.Width,
                                     object.Height);
                    // The clip keeps a large symbol from painting over its neighbours. The restore
                    // removes it again, along with the painter settings the draw has changed.
                    sheetPainter.save();
                    sheetPainter.setClipRect((cell % columns) * cellW, (cell / columns) * cellH, cellW, cellH);
                    object.cCanvas = &sheetCanvas;
                    object.cDraw();
                    sheetPainter.restore();
                    // Only the zooms 50 and 200 go on to the ink check. At 100 % the picture on
                    // the sheet is the result.
                    continue;
                }
                object.SetBounds(20, 20, object.Width, object.Height);
                // The margin of 80 leaves 20 on the left and top and 60 on the right and bottom
                // for shadows and marks. The caps limit the memory for very large types, whose
                // lower right part is then cut off.
                QImage image(std::min(object.Width + 80, 1800), std::min(object.Height + 80, 1200),
                             QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::white);
                QPainter painter(&image);
                kCanvas canvas(&painter, 96);
                object.cCanvas = &canvas;
                object.cDraw();
                object.cDraw();  // a second paint from the caches
                painter.end();
                // Types with fewer than two frame points have no outline to look for, so they only
                // have to draw without an error.
                if (object.FFramePointCount() >= 2) {
                    // Something of the symbol is on the picture.
                    bool ink = false;
                    // Every second pixel is enough to find ink, and the scan stops at the first
                    // hit. It starts one pixel inside the bounds and ends at the picture's edge
                    // where the size was capped.
                    for (int y = 21; y < std::min(image.height(), 20 + object.Height) && !ink; y += 2)
                        for (int x = 21; x < std::min(image.width(), 20 + object.Width) && !ink; x += 2)
                            ink = FDistanceRgb(image.pixel(x, y), qRgb(255, 255, 255)) > 8;
                    EXPECT_TRUE(ink) << "code " << code << " at " << zoom << "% " << (modern ? "modern" : "classic");
                }
            }
        }
        // Ended before the save, so that all drawing has reached the picture.
        sheetPainter.end();
        ASSERT_TRUE(sheet.save(objtest::pictureDir()
                               + (modern ? QStringLiteral("/object-sheet-modern.png")
                                         : QStringLiteral("/object-sheet-classic.png"))));
    }
    EXPECT_TRUE(log.cTexts(eLogHook::Error).isEmpty()) << log.cTexts(eLogHook::Error).join(u'|').toStdString();
}

TEST(ObjSheet, ColoursAtKnownPointsPerShapeFamily)
{
    // Probes as fractions of the bounds: inside the body, on the outline, in the shadow.
    struct Probe { double x, y; };
    // On the diamond, (0.25, 0.25) is the middle of the upper left side: with 160 x 96 at (60, 60)
    // it gives (100, 84), halfway between the left tip (60, 108) and the top tip (140, 60). Its
    // fill is probed at 0.2 and not in the centre.
    const struct { const char* family; eObjType code; Probe fill, border, shadow; } cases[] = {
        {"rectangle", 20, {0.5, 0.5}, {0.5, 0.0}, {1.0, 0.75}},
        {"polygon", 10, {0.4, 0.5}, {0.4, 0.0}, {0.6, 1.0}},
        {"ellipse", 48, {0.5, 0.5}, {0.5, 0.0}, {1.0, 0.6}},
        {"event", 160, {0.3, 0.5}, {0.5, 0.0}, {1.0, 0.6}},
        {"rounded", 131, {0.5, 0.5}, {0.5, 0.0}, {1.0, 0.75}},
        {"diamond", 150, {0.2, 0.5}, {0.25, 0.25}, {0.6, 0.9}},
        {"cylinder", 144, {0.5, 0.5}, {0.5, 0.0}, {1.0, 0.75}},
    };
    Window window;
    for (const bool modern : {false, true}) {
        for (const auto& c : cases) {
            comTObj object;
            makeObject(object, window, c.code);
            object.cUseSkiaModernDraw = modern;
            object.cName = QString();  // no caption over the probes
            // Set after makeObject, because assigning the type replaces the flag with the
            // methodology's default. Without a shadow the last probe would find plain white.
            object.cBorderShadow = true;
            object.cResize(160, 96, 0);
            object.SetBounds(60, 60, object.Width, object.Height);
            QImage image(360, 280, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            kCanvas canvas(&painter, 96);
            object.cCanvas = &canvas;
            object.cDraw();
            painter.end();
            const QString name = QStringLiteral("/family-%1-%2.png")
                                     .arg(QLatin1String(c.family), modern ? QStringLiteral("modern") : QStringLiteral("classic"));
            image.save(objtest::pictureDir() + name);
            // Turns a fraction of the bounds into a picture position and then moves it by whole
            // pixels: 1 down to land in the outline, 3 right and down to land in the shadow. The
            // rectangle's shadow (1.0, 0.75) becomes (60 + 160 + 3, 60 + 72 + 3) = (223, 135).
            const auto at = [&](Probe p, int dx, int dy) {
                return image.pixel(60 + int(p.x * object.Width) + dx, 60 + int(p.y * object.Height) + dy);
            };
            const std::string what = std::string(c.family) + (modern ? " modern" : " classic");
            const QRgb fill = at(c.fill, 0, 0);
            EXPECT_LE(FDistanceRgb(fill, FRgb(object.cColor)), 24) << what << " fill " << FHex(fill) << " want "
                                                                 << FHex(FRgb(object.cColor));
            const QRgb border = at(c.border, 0, 1);
            // Antialiasing mixes the outline with its surroundings, so no exact colour is
            // expected, only one closer to the border colour than to the fill.
            EXPECT_LT(FDistanceRgb(border, FRgb(object.cBorderColor())), FDistanceRgb(border, FRgb(object.cColor)))
                << what << " border " << FHex(border) << " want " << FHex(FRgb(object.cBorderColor()));
            const QRgb shadow = at(c.shadow, 3, 3);
            EXPECT_GT(FDistanceRgb(shadow, qRgb(255, 255, 255)), 6) << what << " shadow " << FHex(shadow);
            // Red and blue close together mean a neutral grey. A tinted pixel would be part of the
            // outline or the fill, not of the shadow.
            EXPECT_LE(std::abs(qRed(shadow) - qBlue(shadow)), 10) << what << " shadow " << FHex(shadow);
            // Far beyond the shadow the picture is untouched.
            EXPECT_EQ(image.pixel(60 + object.Width + 20, 60 + object.Height + 20), qRgb(255, 255, 255)) << what;
        }
    }
}

// The screen draws canvas-drawn bodies from pictures shared by equal looks; a print draws them
// directly. For every code, both styles and three zooms the two agree within antialiasing, the
// cached picture clips nothing, and a second paint from the caches is the same as the first.
TEST(ObjSheet, CachedBodiesMatchTheDirectDrawing)
{
    for (const bool modern : {false, true})
        for (const int zoom : {50, 100, 200}) {
            Window window(zoom);
            for (eObjType code = 0; code <= 246; ++code) {
                QImage pictures[3];
                // Pass 0 prints, so it draws directly. Passes 1 and 2 draw for the screen. Each
                // pass has a new control, so whatever is reused in pass 2 must be shared between
                // controls and not kept in one of them.
                for (int pass = 0; pass < 3; ++pass) {
                    comTObj object;
                    makeObject(object, window, code);
                    object.cUseSkiaModernDraw = modern;
                    object.cName = QStringLiteral("N");
                    object.cPrinting = pass == 0;
                    object.SetBounds(24, 24, object.Width, object.Height);
                    QImage image(std::min(object.Width + 80, 1800), std::min(object.Height + 80, 1200),
                                 QImage::Format_ARGB32_Premultiplied);
                    // A tinted ground instead of white, so that a cached picture with white or
                    // wrongly blended edges would stand out.
                    image.fill(QColor(250, 240, 200));
                    QPainter painter(&image);
                    kCanvas canvas(&painter, 96);
                    object.cCanvas = &canvas;
                    object.cDraw();
                    painter.end();
                    pictures[pass] = image;
                }
                // Rows read whole and equal rows skipped: a pixel-by-pixel walk of every picture
                // made this the slowest test of the suite.
                int worst = 0;
                // This format has 4 bytes per pixel. Only the bytes of real pixels are compared,
                // not any padding at the end of a row.
                const qsizetype rowBytes = qsizetype(pictures[0].width()) * 4;
                // All three pictures have the same size, because type and zoom are the same in
                // each pass. That is what lets one width and height serve for both rows.
                for (int y = 0; y < pictures[0].height(); ++y) {
                    const auto* a = reinterpret_cast<const QRgb*>(pictures[0].constScanLine(y));
                    const auto* b = reinterpret_cast<const QRgb*>(pictures[1].constScanLine(y));
                    if (std::memcmp(a, b, size_t(rowBytes)) == 0)
                        continue;
                    // The stored channels are multiplied by alpha, so both pixels are converted
                    // back before their distance is taken. Only the largest distance is kept, for
                    // one message per code.
                    for (int x = 0; x < pictures[0].width(); ++x)
                        if (a[x] != b[x])
                            worst = std::max(worst, FDistanceRgb(qUnpremultiply(a[x]), qUnpremultiply(b[x])));
                }
                // Direct and cached drawing may differ by rounding at soft edges, hence a distance
                // of 3. The two screen passes have no such excuse and must be equal to the bit.
                EXPECT_LE(worst, 3) << "code " << code << " at " << zoom << "% " << (modern ? "modern" : "classic");
                EXPECT_EQ(pictures[1], pictures[2]) << "code " << code << " at " << zoom << "%";
            }
        }
}
