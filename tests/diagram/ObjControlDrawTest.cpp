// Rendering of an occurrence: render keys and caches, modern bodies and shadows, custom cards,
// the symbol chooser, and a sheet of every type code.
#include "support/ObjControlSupport.h"
#include "diagram/kRenderStore.h"

#include "methodology/kClassMethodology.h"
#include "platform/kCanvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <vector>

using objtest::Window;
using objtest::makeObject;
using objtest::Surface;
using objtest::FDistance;
using objtest::FDistanceRgb;
using objtest::FIsWhite;
using objtest::FHex;

TEST(ObjControlRender, BorderWidthAndSeeThrough)
{
    const struct { int zoom, border, width; } widths[] = {{100, 2, 2}, {25, 2, 1}, {100, 0, 1}, {150, 3, 5}, {50, 4, 2}};
    for (const auto& c : widths) {
        Window window(c.zoom);
        comTObj object;
        object.SetParent(&window);
        object.cBorderSize = c.border;
        EXPECT_EQ(object.FScaledBorderSize(), c.width) << c.zoom << "% " << c.border;
    }
    const struct { eObjType type; bool selected; bool translucent; } cases[] = {
        {86, true, true}, {86, false, false}, {109, true, true}, {145, true, false}, {10, true, false}};
    Window window;
    for (const auto& c : cases) {
        comTObj object;
        makeObject(object, window, c.type);
        object.SetcSelected(c.selected);
        EXPECT_EQ(object.FDrawTranslucent(), c.translucent) << c.type;
    }
}

TEST(ObjControlRender, WhenTheModernStyleApplies)
{
    Window window;
    comTObj object;
    makeObject(object, window, 20);
    EXPECT_TRUE(object.FUseSkiaDraw());
    object.cUseSkiaModernDraw = false;
    EXPECT_FALSE(object.FUseSkiaDraw());
    object.cUseSkiaModernDraw = true;
    object.SetcCustomPngObjectType(3);
    EXPECT_FALSE(object.FUseSkiaDraw());
    comTObj pool;
    makeObject(pool, window, 145);
    EXPECT_EQ(pool.FFramePolyCount(), 0);
    EXPECT_TRUE(pool.FUseSkiaDraw());
    comTObj none;
    none.SetParent(&window);
    EXPECT_FALSE(none.FUseSkiaDraw());  // no outline yet
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    object.SetcCustomPngObjectType(0);
    object.SetcImageBack(&picture);
    EXPECT_FALSE(object.FUseSkiaDraw());
}

TEST(ObjControlRender, RenderKeyInputs)
{
    Window window;
    comTObj object;
    makeObject(object, window, 20);
    const QPoint points[2] = {{10, 10}, {138, 90}};
    const quint32 body = object.FSkiaCacheKey(points, 2, 3, false);
    const quint32 shadow = object.FSkiaCacheKey(points, 2, 2, true);
    EXPECT_EQ(body, object.FSkiaCacheKey(points, 2, 3, false));

    const QPoint moved[2] = {{11, 10}, {139, 90}};
    EXPECT_NE(body, object.FSkiaCacheKey(moved, 2, 3, false));
    EXPECT_NE(shadow, object.FSkiaCacheKey(moved, 2, 2, true));

    // Settings that change both keys.
    const std::function<void(comTObj&)> both[] = {
        [](comTObj& o) { o.cSkiaShadowSize = 12; }, [](comTObj& o) { o.cSkiaCornerRadius = 3; },
        [&](comTObj&) { window.Tag = 1500; }};
    for (const auto& change : both) {
        comTObj other;
        makeObject(other, window, 20);
        window.Tag = 1000;
        const quint32 b0 = other.FSkiaCacheKey(points, 2, 3, false), s0 = other.FSkiaCacheKey(points, 2, 2, true);
        change(other);
        EXPECT_NE(b0, other.FSkiaCacheKey(points, 2, 3, false));
        EXPECT_NE(s0, other.FSkiaCacheKey(points, 2, 2, true));
        window.Tag = 1000;
    }
    // Format changes re-render the body, never the shadow.
    const std::function<void(comTObj&)> format[] = {
        [](comTObj& o) { o.cColor = 0x123456; }, [](comTObj& o) { o.SetcBorderColor(0x654321); },
        [](comTObj& o) { o.cBorderLine = psDash; }, [](comTObj& o) { o.cBorderSize = 5; },
        [](comTObj& o) { o.cSkiaGradientStrength = 0; }, [](comTObj& o) { o.SetcSelected(true); },
        [](comTObj& o) { o.cFirstSelected = true; }};
    for (const auto& change : format) {
        comTObj other;
        makeObject(other, window, 20);
        const quint32 b0 = other.FSkiaCacheKey(points, 2, 3, false), s0 = other.FSkiaCacheKey(points, 2, 2, true);
        change(other);
        EXPECT_NE(b0, other.FSkiaCacheKey(points, 2, 3, false));
        EXPECT_EQ(s0, other.FSkiaCacheKey(points, 2, 2, true));
    }
    // Custom symbol fields enter only when one is set: the code, then every character.
    comTObj custom;
    makeObject(custom, window, 20);
    const auto plain = custom.FSkiaCacheInputs(points, 2, 3, false);
    custom.SetcCustomPngFileName(QStringLiteral("ab"));
    const auto named = custom.FSkiaCacheInputs(points, 2, 3, false);
    ASSERT_EQ(named.size(), plain.size() + 3);
    EXPECT_EQ(named[plain.size()], 0u);
    EXPECT_EQ(named[plain.size() + 1], quint32(u'a'));
    EXPECT_EQ(named[plain.size() + 2], quint32(u'b'));
    // The key is FNV-1a over the words.
    quint32 key = 2166136261u;
    for (quint32 v : plain)
        key = (key ^ v) * 16777619u;
    EXPECT_EQ(key, object.FSkiaCacheKey(points, 2, 3, false));
}

TEST(ObjControlRender, ModernBodySurfaceAndCache)
{
    Window window;
    comTObj object;
    makeObject(object, window, 20);
    object.cBorderSize = 2;
    Surface surface;
    object.cCanvas = surface.canvas.get();
    kRenderStore::cInstance().cClear();
    const QPoint points[2] = {{100, 50}, {228, 130}};
    ASSERT_TRUE(object.FDrawShapeSkia(points, 2, 3));
    EXPECT_EQ(object.FShapeCache().Bitmap.size(), QSize(144, 96));
    EXPECT_EQ(object.FShapeCache().Left, 99);
    EXPECT_EQ(object.FShapeCache().Top, 49);
    EXPECT_EQ(object.FRenderCount(), 1);
    const QImage first = object.FShapeCache().Bitmap;
    const quint32 firstKey = object.FShapeCache().Key;

    ASSERT_TRUE(object.FDrawShapeSkia(points, 2, 3));
    EXPECT_EQ(object.FRenderCount(), 1);  // drawn from the cache

    // Moved by a pixel: a new key and place, but the same look is not rendered again.
    const QPoint moved[2] = {{101, 50}, {229, 130}};
    ASSERT_TRUE(object.FDrawShapeSkia(moved, 2, 3));
    EXPECT_EQ(object.FRenderCount(), 1);
    EXPECT_EQ(object.FShapeCache().Left, 100);
    EXPECT_NE(object.FShapeCache().Key, firstKey);
    EXPECT_EQ(object.FShapeCache().Bitmap, first);

    // Modes 3 and 4 paint the same picture under two keys.
    ASSERT_TRUE(object.FDrawShapeSkia(moved, 2, 4));
    const QImage fuzzy = object.FShapeCache().Bitmap;
    EXPECT_EQ(object.FRenderCount(), 2);
    ASSERT_TRUE(object.FDrawShapeSkia(moved, 2, 3));
    EXPECT_EQ(object.FRenderCount(), 2);
    EXPECT_EQ(fuzzy, object.FShapeCache().Bitmap);

    const QImage image = surface.take();
    image.save(objtest::pictureDir() + QStringLiteral("/modern-body.png"));
    // The body of the first rendering spans canvas columns 100 .. 227 (right edge exclusive).
    EXPECT_FALSE(FIsWhite(image.pixel(160, 90)));
    EXPECT_LE(FDistance(image.pixel(164, 90), object.cColor), 12) << FHex(image.pixel(164, 90));
    EXPECT_FALSE(FIsWhite(image.pixel(228, 90)));  // the moved copy reaches one column further
    EXPECT_TRUE(FIsWhite(image.pixel(230, 90)));
}

// A strip or page that shows none of a picture neither renders nor draws it; the occurrence's
// own picture serves its look at any other place, even after the shared store has let it go.
TEST(ObjControlRender, PicturesOutsideTheClipAreSkippedAndMovesReuseTheOwnPicture)
{
    Window window;
    comTObj object;
    makeObject(object, window, 20);
    object.cBorderSize = 2;
    object.cBorderShadow = true;
    Surface surface(600, 300);
    object.cCanvas = surface.canvas.get();
    kRenderStore::cInstance().cClear();
    // The body picture covers canvas columns 99 .. 242 and rows 49 .. 144.
    const QPoint points[2] = {{100, 50}, {228, 130}};
    const struct { QRect clip; int renders; } cases[] = {
        {QRect(243, 0, 100, 300), 0}, {QRect(0, 145, 600, 100), 0}, {QRect(0, 0, 99, 300), 0},
        {QRect(242, 144, 1, 1), 1},
    };
    for (const auto& c : cases) {
        surface.painter.setClipRect(c.clip);
        ASSERT_TRUE(object.FDrawShapeSkia(points, 2, 3));
        EXPECT_EQ(object.FRenderCount(), c.renders) << c.clip.x() << "," << c.clip.y();
        EXPECT_EQ(object.FShapeCache().Bitmap.isNull(), c.renders == 0);
    }
    surface.painter.setClipping(false);
    kRenderStore::cInstance().cClear();
    const QPoint moved[2] = {{300, 150}, {428, 230}};
    ASSERT_TRUE(object.FDrawShapeSkia(moved, 2, 3));
    EXPECT_EQ(object.FRenderCount(), 1);
    EXPECT_EQ(object.FShapeCache().Left, 299);
    EXPECT_EQ(object.FShapeCache().Top, 149);
    // The shadow alike: skipped outside the clip, then rendered once for two places.
    const int shadowX = 580 - object.Width;  // right of the bodies
    surface.painter.setClipRect(QRect(0, 0, 200, 300));
    ASSERT_TRUE(object.FDrawShadowSkia(shadowX, 0));
    EXPECT_EQ(object.FRenderCount(), 1);
    surface.painter.setClipping(false);
    ASSERT_TRUE(object.FDrawShadowSkia(shadowX, 0));
    EXPECT_EQ(object.FRenderCount(), 2);
    const QImage shadow = object.FShadowCache().Bitmap;
    kRenderStore::cInstance().cClear();
    ASSERT_TRUE(object.FDrawShadowSkia(shadowX, 150));
    EXPECT_EQ(object.FRenderCount(), 2);
    EXPECT_EQ(object.FShadowCache().Bitmap.cacheKey(), shadow.cacheKey());

    const QImage image = surface.take();
    image.save(objtest::pictureDir() + QStringLiteral("/modern-body-clipped.png"));
    EXPECT_TRUE(FIsWhite(image.pixel(160, 90)));  // the clipped draws left no ink
    EXPECT_LE(FDistance(image.pixel(364, 190), object.cColor), 12) << FHex(image.pixel(364, 190));
}

// Occurrences of the same look share one rendering wherever they stand; the shared picture is
// the one a fresh rendering gives, and any change of look renders anew.
TEST(ObjControlRender, EqualLooksShareOneRendering)
{
    Window window;
    Surface surface(600, 300);
    kRenderStore::cInstance().cClear();
    std::vector<std::unique_ptr<comTObj>> objects;
    for (int i = 0; i < 3; ++i) {
        objects.push_back(std::make_unique<comTObj>());
        makeObject(*objects.back(), window, 20);
        objects.back()->FApplyMetaSize(128, 80, 112);
        objects.back()->SetBounds(20 + 180 * i, 40 + 7 * i, objects.back()->Width, objects.back()->Height);
        objects.back()->cCanvas = surface.canvas.get();
    }
    objects[2]->cColor = 0x3366CC;
    for (auto& object : objects)
        object->cDraw();
    EXPECT_EQ(objects[0]->FRenderCount(), 2);  // body and shadow
    EXPECT_EQ(objects[1]->FRenderCount(), 0);
    EXPECT_EQ(objects[2]->FRenderCount(), 1);  // its own body, the shared shadow
    EXPECT_EQ(objects[1]->FShapeCache().Bitmap, objects[0]->FShapeCache().Bitmap);
    EXPECT_EQ(objects[1]->FShapeCache().Left - objects[0]->FShapeCache().Left, 180);
    const QImage shared = objects[1]->FShapeCache().Bitmap;
    // Rendered afresh by a new occurrence one pixel further, the body is the very same picture.
    kRenderStore::cInstance().cClear();
    comTObj fresh;
    makeObject(fresh, window, 20);
    fresh.FApplyMetaSize(128, 80, 112);
    fresh.SetBounds(objects[1]->Left + 1, objects[1]->Top, fresh.Width, fresh.Height);
    fresh.cCanvas = surface.canvas.get();
    fresh.cDraw();
    EXPECT_EQ(fresh.FRenderCount(), 2);
    EXPECT_EQ(fresh.FShapeCache().Bitmap, shared);
    // Moved, the occurrence draws its own picture again, whatever the store still holds.
    kRenderStore::cInstance().cClear();
    objects[1]->Left += 1;
    objects[1]->cDraw();
    EXPECT_EQ(objects[1]->FRenderCount(), 0);
    EXPECT_EQ(objects[1]->FShapeCache().Bitmap.cacheKey(), shared.cacheKey());
}

TEST(ObjControlRender, ModernBodyRefusals)
{
    Window window;
    const QPoint points[2] = {{10, 10}, {60, 40}};
    Surface surface;
    const struct { eObjType type; int count; int mode; bool fuzzy; bool selected; bool drawn; } cases[] = {
        {20, 1, 3, true, false, false},  {20, 2, 2, true, false, false}, {141, 2, 3, true, false, false},
        {142, 2, 3, true, false, false}, {20, 2, 3, false, false, false}, {86, 2, 3, false, true, true},
        {20, 2, 4, true, false, true},
    };
    for (const auto& c : cases) {
        kRenderStore::cInstance().cClear();
        comTObj object;
        makeObject(object, window, c.type);
        object.cCanvas = surface.canvas.get();
        object.cBorderFuzzy = c.fuzzy;
        object.SetcSelected(c.selected);
        EXPECT_EQ(object.FDrawShapeSkia(points, c.count, c.mode), c.drawn) << c.type << " mode " << c.mode;
        EXPECT_EQ(object.FRenderCount(), c.drawn ? 1 : 0);
    }
    comTObj plain;
    makeObject(plain, window, 20);
    plain.cUseSkiaModernDraw = false;
    EXPECT_FALSE(plain.FDrawShapeSkia(points, 2, 3));
}

TEST(ObjControlRender, SoftShadowGeometry)
{
    Window window;
    Surface surface;
    const struct { eObjType type; } cases[] = {{20}, {11}, {160}, {144}};
    kRenderStore::cInstance().cClear();
    for (const auto& c : cases) {
        comTObj object;
        makeObject(object, window, c.type);
        object.cCanvas = surface.canvas.get();
        object.FApplyMetaSize(101, 61, 112);  // outline corners (10, 20) and (110, 80) at (9, 19)
        ASSERT_TRUE(object.FDrawShadowSkia(9, 19)) << c.type;
        EXPECT_EQ(object.FShadowCache().Bitmap.size(), QSize(122, 82)) << c.type;
        EXPECT_EQ(object.FShadowCache().Left, 0);
        EXPECT_EQ(object.FShadowCache().Top, 10);
        ASSERT_TRUE(object.FDrawShadowSkia(9, 19));
        EXPECT_EQ(object.FRenderCount(), 1) << c.type;
        // Moved: drawn at the new place from the picture already made.
        ASSERT_TRUE(object.FDrawShadowSkia(10, 19));
        EXPECT_EQ(object.FRenderCount(), 1) << c.type;
        EXPECT_EQ(object.FShadowCache().Left, 1) << c.type;
        // Layers lie below and right of the outline: the corner beyond the outline is grey, the
        // point above-left of it is untouched.
        const QImage& shadow = object.FShadowCache().Bitmap;
        EXPECT_GT(qAlpha(shadow.pixel(67, 74)), 0) << c.type;
        EXPECT_EQ(qAlpha(shadow.pixel(3, 3)), 0) << c.type;
    }
    // Small shadow sizes still get a margin of 2.
    comTObj small;
    makeObject(small, window, 20);
    small.cCanvas = surface.canvas.get();
    small.cSkiaShadowSize = 1;
    small.FApplyMetaSize(101, 61, 112);
    ASSERT_TRUE(small.FDrawShadowSkia(9, 19));
    EXPECT_EQ(small.FShadowCache().Bitmap.size(), QSize(106, 66));
    const struct { bool modern, shadow, custom, backImage; } refusals[] = {
        {false, true, false, false}, {true, false, false, false}, {true, true, true, false}, {true, true, false, true}};
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    for (const auto& r : refusals) {
        comTObj object;
        makeObject(object, window, 20);
        object.cCanvas = surface.canvas.get();
        object.cUseSkiaModernDraw = r.modern;
        object.cBorderShadow = r.shadow;
        object.SetcCustomPngObjectType(r.custom ? 2 : 0);
        object.SetcImageBack(r.backImage ? &picture : nullptr);
        EXPECT_FALSE(object.FDrawShadowSkia(9, 19));
    }
}

TEST(ObjControlRender, ClassicShadowIsShiftedWithTheZoom)
{
    for (const int zoom : {100, 200}) {
        Window window(zoom);
        comTObj object;
        makeObject(object, window, 20);
        object.cUseSkiaModernDraw = false;
        object.cBorderFuzzy = false;
        object.FApplyMetaSize(80, 48, 112);
        object.SetBounds(20, 20, object.Width, object.Height);
        Surface surface(400, 300);
        object.cCanvas = surface.canvas.get();
        object.cDraw();
        const QImage image = surface.take();
        const int right = 20 + object.FScaled(80), bottom = 20 + object.FScaled(48);
        const int dx = object.FScaled(86) - object.FScaled(80), dy = object.FScaled(52) - object.FScaled(48);
        EXPECT_EQ(dx, 6 * zoom / 100);
        // Silver just outside the body, inside the shifted copy.
        const QRgb beside = image.pixel(right + dx / 2, bottom - 2);
        EXPECT_LE(FDistance(beside, 0xC0C0C0), 8) << zoom << " " << FHex(beside);
        const QRgb below = image.pixel(right - 10, bottom + dy / 2);
        EXPECT_LE(FDistance(below, 0xC0C0C0), 8) << zoom << " " << FHex(below);
        EXPECT_TRUE(FIsWhite(image.pixel(right + dx + 2, bottom)));
        EXPECT_LE(FDistance(image.pixel(20 + object.FScaled(40), 20 + object.FScaled(24)), object.cColor), 4);
    }
}

TEST(ObjControlCustom, PathsOnlyFromTheShippedCards)
{
    comTObj object;
    EXPECT_TRUE(object.FCustomPngPath().isEmpty());
    object.SetcCustomPngObjectType(7);
    EXPECT_EQ(object.FCustomPngPath(), QStringLiteral(":/CustomObjects/custom-document.png"));
    object.SetcCustomPngFileName(QStringLiteral("custom-gear.png"));
    EXPECT_EQ(object.FCustomPngPath(), QStringLiteral(":/CustomObjects/custom-gear.png"));
    for (const char* name : {"../../etc/passwd", "/tmp/custom-gear.png", "custom-gear.svg", "CustomObjects/custom-gear.png",
                             "other.png"}) {
        object.SetcCustomPngFileName(QString::fromLatin1(name));
        EXPECT_TRUE(object.FCustomPngPath().isEmpty()) << name;
    }
    // Every code has a decodable card.
    for (int code = 1; code <= 20; ++code) {
        comTObj card;
        card.SetcCustomPngObjectType(code);
        QImageReader reader(card.FCustomPngPath());
        const QImage picture = reader.read();
        EXPECT_FALSE(picture.isNull()) << code << " " << reader.errorString().toStdString();
        EXPECT_EQ(picture.size(), QSize(96, 96)) << code;
    }
}

// Decoding a card must not lower the image size limit of the whole program: Qt keeps that limit
// for every reader, and a model picture or exported page over 16 MB would then no longer open.
TEST(ObjControlCustom, DrawingACardLeavesLargePicturesReadable)
{
    Window window;
    comTObj object;
    makeObject(object, window, 20);
    object.SetcCustomPngObjectType(1);
    object.FApplyMetaSize(128, 80, 0);
    Surface surface;
    object.cCanvas = surface.canvas.get();
    object.cDraw();

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("large.png"));
    QImage large(2400, 2000, QImage::Format_ARGB32);  // 18.3 MB decoded
    large.fill(qRgb(10, 200, 30));
    ASSERT_TRUE(large.save(path));
    QImageReader reader(path);
    const QImage back = reader.read();
    ASSERT_FALSE(back.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(back.size(), large.size());
    EXPECT_EQ(back.pixel(1200, 1000), qRgb(10, 200, 30));
}

TEST(ObjControlCustom, CardsInBothStyles)
{
    Window window;
    for (const bool modern : {true, false}) {
        comTObj object;
        makeObject(object, window, 20);
        object.cUseSkiaModernDraw = modern;
        object.cColor = 0x00A000;
        object.SetcBorderColor(0x800000);
        object.SetcCustomPngObjectType(1);
        object.FApplyMetaSize(128, 80, 0);
        object.Left = 40;
        object.Top = 40;
        Surface surface;
        object.cCanvas = surface.canvas.get();
        EXPECT_FALSE(object.FDrawCustomPng(40, 40, 5));
        object.cDraw();
        if (modern) {
            const int renders = object.FRenderCount();
            EXPECT_EQ(renders, 2);  // shadow and card
            object.cDraw();
            EXPECT_EQ(object.FRenderCount(), renders);
        }
        const QImage image = surface.take();
        image.save(objtest::pictureDir() + (modern ? QStringLiteral("/custom-card-modern.png")
                                                   : QStringLiteral("/custom-card-classic.png")));
        // Lower half of the card (outside the drawn glyph): the card's darker green.
        const QRgb lower = image.pixel(46, 110);
        EXPECT_GT(qGreen(lower), 100) << FHex(lower);
        EXPECT_LT(qRed(lower), 60) << FHex(lower);
        // Shadow beyond the bottom-right corner.
        const QRgb shadow = image.pixel(40 + 128 + 3, 40 + 80 + 3);
        EXPECT_FALSE(FIsWhite(shadow)) << FHex(shadow);
    }
    // A name that is not one of the cards: the ordinary symbol is drawn instead.
    comTObj object;
    makeObject(object, window, 20);
    object.SetcCustomPngFileName(QStringLiteral("../secret.png"));
    object.FApplyMetaSize(128, 80, 0);
    object.Left = 40;
    object.Top = 40;
    Surface surface;
    object.cCanvas = surface.canvas.get();
    object.cDraw();
    EXPECT_LE(FDistance(surface.take().pixel(104, 80), object.cColor), 20);
}

TEST(ObjControlChooser, WhichRendererDrawsWhat)
{
    Window window;
    // Events and logical connectors stay on the canvas in the modern style: only their shadow is
    // rendered. Gateways too, unless they are drawn see-through.
    const struct { eObjType type; int renders; } cases[] = {{160, 1}, {185, 1}, {90, 1}, {150, 1}, {20, 2}, {131, 2}};
    for (const auto& c : cases) {
        kRenderStore::cInstance().cClear();
        comTObj object;
        makeObject(object, window, c.type);
        object.cBorderFuzzy = true;
        object.cBorderShadow = true;
        object.SetBounds(30, 30, object.Width, object.Height);
        Surface surface(600, 400);
        object.cCanvas = surface.canvas.get();
        object.cDraw();
        EXPECT_EQ(object.FRenderCount(), c.renders) << c.type;
    }
    // Processes are drawn on the canvas first and then get the modern body over it.
    for (const eObjType type : {5u, 7u, 10u}) {
        kRenderStore::cInstance().cClear();
        comTObj object;
        makeObject(object, window, type);
        object.cBorderFuzzy = true;
        object.cBorderShadow = false;
        Surface surface(600, 400);
        object.cCanvas = surface.canvas.get();
        object.cDraw();
        EXPECT_EQ(object.FRenderCount(), 1) << type;
        EXPECT_FALSE(object.FShapeCache().Bitmap.isNull()) << type;
    }
}

TEST(ObjControlChooser, PoolHeaderInItsOwnColour)
{
    Window window;
    comTObj pool;
    makeObject(pool, window, 145);
    pool.FApplyMetaSize(400, 160, 112);
    pool.SetBounds(20, 20, pool.Width, pool.Height);
    pool.cColor = 0xFFFFFF;
    pool.cHeadColor = 0x0000C0;  // dark red
    pool.cBorderFuzzy = true;
    pool.cBorderShadow = false;
    for (const bool modern : {true, false}) {
        pool.cUseSkiaModernDraw = modern;
        Surface surface(500, 260);
        pool.cCanvas = surface.canvas.get();
        pool.cDraw();
        const QImage image = surface.take();
        image.save(objtest::pictureDir() + (modern ? QStringLiteral("/pool-modern.png") : QStringLiteral("/pool-classic.png")));
        const QRgb header = image.pixel(20 + 30, 20 + 40);
        EXPECT_GT(qRed(header), 120) << modern << " " << FHex(header);
        EXPECT_LT(qGreen(header), 80) << modern << " " << FHex(header);
        const QRgb body = image.pixel(20 + 300, 20 + 80);
        EXPECT_GT(qGreen(body), 180) << modern << " " << FHex(body);
        EXPECT_FALSE(pool.FHeaderRepeated());
    }
    // The body and the header keep renderings of their own: a second paint renders nothing.
    pool.cUseSkiaModernDraw = true;
    Surface surface(500, 260);
    pool.cCanvas = surface.canvas.get();
    pool.cDraw();
    const int renders = pool.FRenderCount();
    pool.cDraw();
    EXPECT_EQ(pool.FRenderCount(), renders);
}

TEST(ObjControlChooser, GroupFrameIsDashed)
{
    Window window;
    for (const bool modern : {true, false}) {
        comTObj group;
        makeObject(group, window, 142);
        group.cUseSkiaModernDraw = modern;
        group.SetcBorderColor(0x000000);
        group.cName = QString();
        group.FApplyMetaSize(320, 160, 0);
        group.SetBounds(20, 20, group.Width, group.Height);
        Surface surface(400, 240);
        group.cCanvas = surface.canvas.get();
        group.cDraw();
        const QImage image = surface.take();
        // Along the top edge, away from the corners: dark dashes with white gaps between them.
        int dark = 0, light = 0;
        for (int x = 60; x < 300; ++x) {
            const QRgb p = image.pixel(x, 21);
            if (qRed(p) < 80)
                ++dark;
            else if (qRed(p) > 230)
                ++light;
        }
        EXPECT_GT(dark, 60) << modern;
        EXPECT_GT(light, 40) << modern;
        EXPECT_EQ(group.FRenderCount(), 0);  // no shadow, no cached body for a group
    }
}

TEST(ObjControlCaptionDrawing, OutsideCaptionPlaces)
{
    Window window;
    const auto inkRows = [&](int pPosition, int& pFirst, int& pLast) {
        comTObj event;
        makeObject(event, window, 160);
        event.FApplyMetaSize(40, 40, 0);
        event.Left = 150;
        event.Top = 100;
        event.cBorderShadow = false;
        event.cName = QStringLiteral("Start");
        event.cFontColor = clBlack;
        event.SetcNamePosition(pPosition);
        Surface surface(400, 260);
        event.cCanvas = surface.canvas.get();
        event.cDraw();
        const QImage image = surface.take();
        pFirst = -1;
        pLast = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const bool inBody = x >= 148 && x < 193 && y >= 98 && y < 143;
                if (!inBody && qRed(image.pixel(x, y)) < 100 && qGreen(image.pixel(x, y)) < 100) {
                    if (pFirst < 0)
                        pFirst = y;
                    pLast = y;
                }
            }
    };
    int first = 0, last = 0;
    inkRows(eBottom, first, last);
    EXPECT_GE(first, 142);
    EXPECT_LE(first, 150);
    inkRows(eTop, first, last);
    EXPECT_LE(last, 98);
    EXPECT_GE(last, 90);
    inkRows(7, first, last);  // any value above eBottom draws below
    EXPECT_GE(first, 142);
}

TEST(ObjControlCaptionDrawing, Bullet)
{
    for (const auto& c : {std::pair{100, 20}, std::pair{25, 6}}) {
        Window window(c.first);
        comTObj object;
        makeObject(object, window, 20);
        object.SetBounds(100, 100, 128, 80);
        Surface surface(400, 300);
        object.cCanvas = surface.canvas.get();
        object.cDrawBullet(0x00FF00);
        const QImage image = surface.take();
        const int d = c.second;
        const int x1 = int(100 + 128 + 0.25 * d), y1 = int(100 - 0.5 * d);
        EXPECT_LE(FDistance(image.pixel(x1 + d / 2, y1 + d / 2), 0x00FF00), 30) << c.first;
        EXPECT_TRUE(FIsWhite(image.pixel(x1 - 2, y1 + d / 2))) << c.first;
        EXPECT_TRUE(FIsWhite(image.pixel(x1 + d + 1, y1 + d / 2))) << c.first;
    }
}

TEST(ObjControlCaptionDrawing, InsideCaptionPlaces)
{
    Window window;
    // First row of dark ink inside the columns, below pFromY.
    const auto firstInk = [](const QImage& pImage, int pX1, int pX2, int pFromY) {
        for (int y = pFromY; y < pImage.height(); ++y)
            for (int x = pX1; x < pX2; ++x)
                if (qRed(pImage.pixel(x, y)) < 90 && qGreen(pImage.pixel(x, y)) < 90)
                    return y;
        return -1;
    };
    const struct { eObjType type; int height; int lines; int from, to; } cases[] = {
        // A group's caption starts a twentieth of the height below its top, however long.
        {142, 160, 1, 8, 14}, {142, 160, 6, 8, 14},
        // A caption taller than its object starts at the top edge.
        {20, 32, 6, 0, 6},
    };
    for (const auto& c : cases) {
        comTObj object;
        makeObject(object, window, c.type);
        object.cUseSkiaModernDraw = false;
        object.cBorderShadow = false;
        object.SetcBorderColor(0xE0E0E0);
        object.cColor = clWhite;
        object.cFontColor = clBlack;
        QStringList lines;
        for (int i = 0; i < c.lines; ++i)
            lines << QStringLiteral("Line");
        object.cName = lines.join(QStringLiteral("\r\n"));
        object.FApplyMetaSize(320, c.height, 0);
        object.Left = 40;
        object.Top = 40;
        Surface surface(420, 320);
        object.cCanvas = surface.canvas.get();
        object.cDraw();
        const QImage image = surface.take();
        const int ink = firstInk(image, 44, 200, 36) - 40;
        EXPECT_GE(ink, c.from) << c.type << " " << c.lines;
        EXPECT_LE(ink, c.to) << c.type << " " << c.lines;
    }
}
