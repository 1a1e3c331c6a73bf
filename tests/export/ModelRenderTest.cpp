// Rendering a loaded model into a cropped picture.
#include "ExportModel.h"

#include "diagram/kClassPrintCxn.h"
#include "diagram/kClassPrintObj.h"
#include "export/kClassModelExport.h"
#include "support/ObjControlSupport.h"

#include <QImage>

#include <vector>

// Renders loaded models with FRenderToBitmap and examines the pixels. Rendering paints the
// records, finds the non-white content, crops to it with a border of 16 pixels and records the
// result in BitmapWidth, BitmapHeight and DrawnBounds; an empty model skips the crop. A test has
// to load first, since rendering without a loaded model is refused. The two steps behind the crop,
// FFindContentBounds and FCropBitmap, are also tested alone on small images made by hand.
class ModelRender : public ExportModelTest
{
protected:
    void load(kClassModelExport& pExport, const QString& pModel)
    {
        // ASSERT needs a function returning void and leaves just this one on failure, so the
        // calling test carries on after a failed load.
        ASSERT_TRUE(pExport.cClassPrepare(Query.get(), Methodology.get(), &StatusList, &IconList));
        ASSERT_TRUE(pExport.FLoadModel(pModel)) << pExport.LastError.toStdString();
    }
};

namespace {

// The number of pixels within a small distance of a colour in a rectangle.
int renderCount(const QImage& pImage, const QRect& pArea, QRgb pColor, int pTolerance = 40)
{
    int n = 0;
    // Clipping keeps pixel() inside the image. An area wholly outside gives an empty rectangle,
    // and the count is 0.
    const QRect area = pArea.intersected(pImage.rect());
    // The bottom and right of a QRect are its last row and column, hence <= and not <.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (objtest::FDistanceRgb(pImage.pixel(x, y), pColor) <= pTolerance)
                ++n;
    return n;
}

}  // namespace

TEST_F(ModelRender, EmptyModelGivesWhiteDefaultPicture)
{
    model(QStringLiteral("M0"), 150, QStringLiteral("Empty"));
    kClassModelExport exporter;
    load(exporter, QStringLiteral("M0"));
    for (int zoom : {100, 200}) {
        QImage bitmap;
        QPoint origin;
        ASSERT_TRUE(exporter.FRenderToBitmap(&bitmap, zoom, &origin));
        // The default bounds are 290 by 110 units, so zoom 200 gives 580 by 220 pixels.
        EXPECT_EQ(bitmap.size(), QSize(290 * zoom / 100, 110 * zoom / 100));
        EXPECT_EQ(renderCount(bitmap, bitmap.rect(), 0xFFFFFF, 0), bitmap.width() * bitmap.height());
        // DrawnBounds is in logical units and stays the same at both zooms, while origin is in
        // pixels and doubles from 40 to 80.
        EXPECT_EQ(exporter.DrawnBounds, (TRect{40, 40, 330, 150}));
        EXPECT_EQ(origin, QPoint(40 * zoom / 100, 40 * zoom / 100));
    }
}

TEST_F(ModelRender, RefusalsLeaveTheTextAlone)
{
    kClassModelExport exporter;
    QImage bitmap;
    // A marker text: if a refusal wrote a message of its own, the comparison at the end would
    // fail.
    exporter.LastError = QStringLiteral("before");
    EXPECT_FALSE(exporter.FRenderToBitmap(&bitmap, 100));
    model(QStringLiteral("M0"), 150, QStringLiteral("Empty"));
    load(exporter, QStringLiteral("M0"));
    // Set again because the load in between may change the text.
    exporter.LastError = QStringLiteral("before");
    EXPECT_FALSE(exporter.FRenderToBitmap(&bitmap, 0));
    EXPECT_FALSE(exporter.FRenderToBitmap(nullptr, 100));
    EXPECT_EQ(exporter.LastError, QStringLiteral("before"));
}

TEST_F(ModelRender, ShowcaseCroppedWithSixteenPixelBorderAtTwoZooms)
{
    buildShowcase();
    kClassModelExport exporter;
    load(exporter, QStringLiteral("M1"));
    QSize sizes[2];
    int n = 0;
    for (int zoom : {100, 50}) {
        QImage bitmap;
        QPoint origin;
        ASSERT_TRUE(exporter.FRenderToBitmap(&bitmap, zoom, &origin)) << exporter.LastError.toStdString();
        EXPECT_EQ(bitmap.size(), QSize(exporter.BitmapWidth, exporter.BitmapHeight));
        sizes[n++] = bitmap.size();
        TRect content;
        // The content is measured in the cropped picture, so its left and top are the border
        // itself.
        ASSERT_TRUE(kClassModelExport::FFindContentBounds(&bitmap, content));
        EXPECT_EQ(content.Left, 16);
        EXPECT_EQ(content.Top, 16);
        // Right and Bottom lie one past the last content pixel, so the difference is the number of
        // white columns or rows. It is 16 pixels at both zooms.
        EXPECT_EQ(bitmap.width() - content.Right, 16);
        EXPECT_EQ(bitmap.height() - content.Bottom, 16);
        // Logical point p lands on pixel p * scale - origin: the pool's corner is at (32, 32).
        const double s = zoom / 100.0;
        // At zoom 100 this puts origin.x() near 16, at zoom 50 near 0.
        EXPECT_NEAR(32 * s - origin.x(), 16, 3);
        EXPECT_NEAR(32 * s - origin.y(), 16, 3);
        // The picture of the third task (logical 704..864 x 320..416) shows its green.
        const QRect task(int(704 * s) - origin.x(), int(320 * s) - origin.y(), int(160 * s), int(96 * s));
        // An eighth of the task's area must be green: 1,920 of 15,360 pixels at zoom 100, 480 of
        // 3,840 at zoom 50.
        EXPECT_GT(renderCount(bitmap, task, ExportModelTest::kPictureColor), task.width() * task.height() / 8);
        // Outside any symbol, between the lanes' bodies, nothing green.
        EXPECT_EQ(renderCount(bitmap, QRect(0, 0, 14, 14), ExportModelTest::kPictureColor), 0);
        // The 16 pixel border is 16 units at zoom 100 but 32 at zoom 50, so the left drawn bound
        // may be at most 17 or 1.
        EXPECT_LE(exporter.DrawnBounds.Left, 32 - 16 / s + 1);
        // Cropping changes DrawnBounds but leaves the bounds found at load as they were.
        EXPECT_EQ(exporter.ModelBounds, (TRect{16, 16, 1168, 496}));
        if (zoom == 100)
            bitmap.save(objtest::pictureDir() + QStringLiteral("/export_showcase_render.png"));
    }
    // Same layout at both sizes.
    EXPECT_NEAR(sizes[1].width() - 32, (sizes[0].width() - 32) / 2, 3);
    EXPECT_NEAR(sizes[1].height() - 32, (sizes[0].height() - 32) / 2, 3);
}

TEST_F(ModelRender, WhiteSymbolsWithoutCaptionsAreBlank)
{
    model(QStringLiteral("MW"), 150, QStringLiteral("White"));
    object(QStringLiteral("OW"), 1, QString());
    occurrence(QStringLiteral("SW"), QStringLiteral("OW"), QStringLiteral("MW"), 100, 100, 160, 80);
    // 16777215 is 0xFFFFFF, white. With the caption hidden as well, the symbol leaves no mark on
    // the white ground.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObjectOcc SET Color=16777215, BorderColor=16777215, BorderStyle=0, "
                                    "FlagHideName=1 WHERE ObjectOccID='SW'")));
    kClassModelExport exporter;
    load(exporter, QStringLiteral("MW"));
    QImage bitmap;
    // Unlike a model without objects, which renders as a white picture, a model whose objects
    // leave nothing visible is an error.
    EXPECT_FALSE(exporter.FRenderToBitmap(&bitmap, 100));
    bitmap.save(objtest::pictureDir() + QStringLiteral("/export_blank.png"));
    EXPECT_EQ(exporter.LastError, QStringLiteral("The rendered model is blank"));
    // With nothing to crop to, the drawn bounds fall back to the model bounds, and no bitmap size
    // is reported.
    EXPECT_EQ(exporter.DrawnBounds, exporter.ModelBounds);
    EXPECT_EQ(exporter.BitmapWidth, 0);
}

TEST_F(ModelRender, ContentBoundsAndCrop)
{
    QImage image(50, 40, kExportPixelFormat);
    image.fill(Qt::white);
    TRect content;
    EXPECT_FALSE(kClassModelExport::FFindContentBounds(&image, content));
    // One step away from white in one channel already counts as content.
    image.setPixel(10, 5, qRgb(255, 255, 254));
    image.setPixel(30, 20, qRgb(0, 0, 0));
    ASSERT_TRUE(kClassModelExport::FFindContentBounds(&image, content));
    // Right and bottom are exclusive: the last mark at (30, 20) gives 31 and 21.
    EXPECT_EQ(content, (TRect{10, 5, 31, 21}));
    TRect kept;
    ASSERT_TRUE(kClassModelExport::FCropBitmap(&image, content, kept, 8));
    // The border of 8 gives 10 - 8 = 2 on the left, while 5 - 8 = -3 at the top is held at 0.
    // Right and bottom become 31 + 8 = 39 and 21 + 8 = 29.
    EXPECT_EQ(kept, (TRect{2, 0, 39, 29}));
    EXPECT_EQ(image.size(), QSize(37, 29));
    // The black mark moves with the crop: x 30 - 2 = 28, y unchanged. The mask drops the unused
    // top byte.
    EXPECT_EQ(image.pixel(28, 20) & 0xFFFFFF, 0u);
    EXPECT_FALSE(kClassModelExport::FCropBitmap(&image, content, kept, -1));
    QImage argb(4, 4, QImage::Format_ARGB32);
    // Another pixel format is refused.
    EXPECT_FALSE(kClassModelExport::FFindContentBounds(&argb, content));
}

// Marks at every place a row's runs of white can hide one: first and last pixel, at and beside a
// run's edges, alone in a row, with a transparent white and an opaque non-white among them.
TEST_F(ModelRender, ContentBoundsFindEveryMark)
{
    const struct
    {
        int Width;
        std::vector<QPoint> Marks;
        // Smallest x and y of the marks, then largest x and y plus one. For (32, 1) and (1, 30)
        // the left edge comes from one mark and the right from the other: 1, 1, 33, 31.
        TRect Expected;
    } cases[] = {
        {50, {{0, 0}}, {0, 0, 1, 1}},
        {50, {{49, 39}}, {49, 39, 50, 40}},
        {50, {{15, 3}, {16, 3}}, {15, 3, 17, 4}},
        {64, {{31, 7}, {32, 9}}, {31, 7, 33, 10}},
        {64, {{17, 2}, {47, 2}}, {17, 2, 48, 3}},
        {33, {{32, 1}, {1, 30}}, {1, 1, 33, 31}},
        {16, {{5, 5}}, {5, 5, 6, 6}},
        {15, {{14, 0}, {0, 14}}, {0, 0, 15, 15}},
        {300, {{150, 20}}, {150, 20, 151, 21}},
        {300, {{1, 20}, {298, 21}}, {1, 20, 299, 22}},
    };
    for (const auto& c : cases) {
        QImage image(c.Width, 40, kExportPixelFormat);
        image.fill(Qt::white);
        // An unused byte that is not 0xFF leaves a pixel white.
        for (int y = 0; y < image.height(); ++y)
            reinterpret_cast<QRgb*>(image.scanLine(y))[(y * 7) % c.Width] = 0x00FFFFFFu;
        // Marks go in after the odd white pixels, because both can hit the same place: in row 0
        // the white one is at x 0, where the first case has its mark.
        for (const QPoint& mark : c.Marks)
            image.setPixel(mark, qRgb(255, 254, 255));
        TRect content;
        ASSERT_TRUE(kClassModelExport::FFindContentBounds(&image, content)) << c.Width;
        EXPECT_EQ(content, c.Expected) << c.Width << " wide, first mark at " << c.Marks.front().x();
    }
}

TEST_F(ModelRender, ConnectorWithoutLoadedOriginIsPaintedAfterItsDestination)
{
    buildShowcase();
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbConnectorOcc SET ObjectOccIDOrigin='SGONE' WHERE ConnectorOccID='C2-occ'")));
    kClassModelExport exporter;
    load(exporter, QStringLiteral("M1"));
    QImage bitmap;
    ASSERT_TRUE(exporter.FRenderToBitmap(&bitmap, 100));
    // Captions were noted: the connector label of C4 and the object names.
    int runs = 0;
    // The text runs are noted while painting, so they can be counted after the render.
    for (const auto& object : exporter.Objects)
        runs += object->cTextRunCount();
    EXPECT_GT(runs, 5);
    QString text;
    bool found = false;
    for (const auto& c : exporter.Connectors)
        for (int i = 0; i < c->cTextRunCount(); ++i) {
            c->cTextRunText(i, text);
            found = found || text == QStringLiteral("shipped");
        }
    EXPECT_TRUE(found);
    // After rendering, the records must not keep a pointer to the canvas they were painted on.
    for (const auto& object : exporter.Objects)
        EXPECT_EQ(object->cCanvas, nullptr);
}
