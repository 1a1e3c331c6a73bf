// Export of a stored model by file type, the retry at lower zooms, and the clipboard.
#include "ExportModel.h"

#include "export/kClassModelExport.h"
#include "export/kEmfPicture.h"
#include "support/ObjControlSupport.h"
#include "support/TestEnv.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>

// Drives the exporter from stored rows to a finished picture: a model id goes in, and a file or
// clipboard data comes out, with LastError, the bitmap size and DrawnBounds left on the exporter
// for checking. SetUp stores the showcase model and prepares one exporter per test. The exporter
// hands the zoom of an attempt to cAttemptProbe before it renders, so a test can note the zoom in
// Tried or throw to stand in for a failure. The probe and Tried both outlast a call, so a test
// that runs several exports has to clear Tried between them.
class ExportToFile : public ExportModelTest
{
protected:
    void SetUp() override
    {
        // The base comes first: buildShowcase and cClassPrepare below need the repository, Query
        // and Methodology it sets up.
        ExportModelTest::SetUp();
        buildShowcase();
        // A failed ASSERT leaves SetUp, and GoogleTest then skips the test body, so no test works
        // with an unprepared exporter.
        ASSERT_TRUE(Exporter.cClassPrepare(Query.get(), Methodology.get(), &StatusList, &IconList));
        Dir = vimotest::newTempDir();
    }
    // Every attempt runs out of memory; the zooms tried are noted.
    void alwaysOutOfMemory()
    {
        // The zoom is noted before the throw, so failed attempts are listed too. The probe stays
        // installed until another one is assigned.
        Exporter.cAttemptProbe = [this](int pZoom) {
            Tried << pZoom;
            throw EOutOfMemory(QStringLiteral("Out of memory"));
        };
    }
    kClassModelExport Exporter;
    QString Dir;
    // Zooms in the order they were tried.
    QList<int> Tried;
};


TEST_F(ExportToFile, ShowcaseToEveryPictureTypeReadsBack)
{
    for (const char* extension : {"png", "JPG", "jpeg", "bmp", "webp", "emf"}) {
        const QString file = Dir + QStringLiteral("/Order handling.") + QString::fromLatin1(extension);
        // Both arguments are padded with spaces. The file is read back below under the unpadded
        // name, so the export has to trim them.
        ASSERT_TRUE(Exporter.cExportToFile(QStringLiteral(" M1 "), QStringLiteral("  ") + file + QStringLiteral(" "), 100))
            << extension << Exporter.LastError.toStdString();
        EXPECT_TRUE(Exporter.LastError.isEmpty());
        QImage back;
        // The metafile is read with kEmfPicture, which also gives access to its header; the other
        // types go through QImageReader.
        if (QString::fromLatin1(extension) == QStringLiteral("emf")) {
            QFile emf(file);
            ASSERT_TRUE(emf.open(QIODevice::ReadOnly));
            const QByteArray bytes = emf.readAll();
            kEmfPicture::Header header;
            ASSERT_TRUE(kEmfPicture::cReadHeader(bytes, header));
            EXPECT_EQ(header.Bounds.size(), QSize(Exporter.BitmapWidth, Exporter.BitmapHeight));
            back = kEmfPicture::cReadBitmap(bytes);
        } else {
            QImageReader reader(file);
            back = reader.read();
        }
        ASSERT_FALSE(back.isNull()) << extension;
        // Known points: the pool's frame at the top-left (16 pixels in), the green picture of
        // the third task, a task's blue-grey body and white beyond the border.
        const TRect& drawn = Exporter.DrawnBounds;
        // Turns a logical point into a pixel of the cropped picture. At zoom 100 one unit is one
        // pixel, so subtracting the corner is enough: with drawn.Left at 16, logical x 33 is pixel
        // column 17.
        auto at = [&](int pX, int pY) { return back.pixel(pX - drawn.Left, pY - drawn.Top); };
        // x 784 is the middle of the third task (704 to 864). The tolerance of 30 leaves room for
        // lossy types such as JPEG.
        EXPECT_LE(objtest::FDistance(at(784, 340), ExportModelTest::kPictureColor), 30) << extension;
        EXPECT_TRUE(objtest::FIsWhite(back.pixel(3, 3))) << extension;
        EXPECT_FALSE(objtest::FIsWhite(at(33, 200))) << extension;          // the pool's header band
        EXPECT_FALSE(objtest::FIsWhite(at(300, 160))) << extension;         // inside "Receive order"
        // Takes the darkest red value over 13 columns around 1152, so the line may be blurred or
        // off by a few pixels and still be found.
        int edge = 255;  // the pool's right edge line, logical x 1152
        for (int x = 1146; x <= 1158; ++x)
            edge = std::min(edge, qRed(at(x, 300)));
        EXPECT_LT(edge, 120) << extension;
        if (QString::fromLatin1(extension) == QStringLiteral("png"))
            QFile::copy(file, objtest::pictureDir() + QStringLiteral("/export_showcase.png"));
    }
    // JPEG in any case is written as JPG.
    EXPECT_EQ(QImageReader::imageFormat(Dir + QStringLiteral("/Order handling.jpeg")), QByteArray("jpeg"));
}

TEST_F(ExportToFile, ArgumentChecksInOrder)
{
    // The first row has a blank id, an empty file name and zoom 0 at once and must report the id,
    // which shows that this check comes first. The last row has valid arguments, since the model
    // is looked up after they pass.
    const struct { const char* id; const char* file; int zoom; const char* error; } cases[] = {
        {"  ", "", 0, "ModelID is empty"},
        {"M1", "   ", 100, "Filename is empty"},
        {"M1", "/tmp/model", 100, "Filename extension must be BMP, JPG, JPEG, PNG, WEBP, EMF or PDF"},
        {"M1", "/tmp/model.tiff", 100, "Filename extension must be BMP, JPG, JPEG, PNG, WEBP, EMF or PDF"},
        {"M1", "/tmp/model.png", 0, "Model zoom must be greater than zero"},
        {"M7", "/tmp/model.png", 100, "Model not found: M7"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Exporter.cExportToFile(QString::fromLatin1(c.id), QString::fromLatin1(c.file), c.zoom)) << c.error;
        EXPECT_EQ(Exporter.LastError, QString::fromLatin1(c.error));
    }
}

TEST_F(ExportToFile, RetryLadderWhenMemoryRunsOut)
{
    // The next zoom is three quarters of the last, rounded down: 100, 75, 56, 42 and so on.
    // Pictures stop at 10: after 12 comes 9, which is raised to 10, and after 11 comes 8, also
    // raised. PDF goes on down to 1. A start below the floor, such as 8, gets a single attempt.
    const struct { const char* type; int zoom; QList<int> tried; } cases[] = {
        {"PNG", 100, {100, 75, 56, 42, 31, 23, 17, 12, 10}},
        {"PDF", 100, {100, 75, 56, 42, 31, 23, 17, 12, 9, 6, 4, 3, 2, 1}},
        {"PNG", 8, {8}},
        {"EMF", 20, {20, 15, 11, 10}},
    };
    for (const auto& c : cases) {
        Tried.clear();
        alwaysOutOfMemory();
        const QString type = QString::fromLatin1(c.type);
        EXPECT_FALSE(Exporter.FExportByType(QStringLiteral("M1"), Dir + QStringLiteral("/x.") + type.toLower(), c.zoom, type));
        EXPECT_EQ(Tried, c.tried) << c.type;
        // The text names the first and last zoom tried, so it has to agree with Tried.
        EXPECT_EQ(Exporter.LastError,
                  QStringLiteral("Out of memory while rendering the model. The export was retried from zoom %1% down to %2%")
                      .arg(c.tried.front())
                      .arg(c.tried.back()));
        // Running out of memory does not discard the loaded model.
        EXPECT_TRUE(Exporter.FlagLoaded);
    }
    // A message naming memory is retried; another message is reported as it is, once.
    Tried.clear();
    // Throws at 100 and returns normally at 75, so the second attempt really renders. The
    // exception is not EOutOfMemory; its text, in mixed case, is what makes it count.
    Exporter.cAttemptProbe = [this](int pZoom) {
        Tried << pZoom;
        if (pZoom == 100)
            throw EExportError(QStringLiteral("Not Enough Memory for the canvas"));
    };
    EXPECT_TRUE(Exporter.FExportByType(QStringLiteral("M1"), Dir + QStringLiteral("/y.png"), 100, QStringLiteral("PNG")));
    EXPECT_EQ(Tried, (QList<int>{100, 75}));
    // A retry that succeeds leaves no trace of the failed first attempt in LastError.
    EXPECT_TRUE(Exporter.LastError.isEmpty());
    EXPECT_EQ(QImageReader(Dir + QStringLiteral("/y.png")).size(), QSize(Exporter.BitmapWidth, Exporter.BitmapHeight));
    Tried.clear();
    Exporter.cAttemptProbe = [this](int pZoom) {
        Tried << pZoom;
        throw EExportError(QStringLiteral("Disk quota exceeded"));
    };
    EXPECT_FALSE(Exporter.FExportByType(QStringLiteral("M1"), Dir + QStringLiteral("/z.png"), 100, QStringLiteral("PNG")));
    EXPECT_EQ(Tried, QList<int>{100});
    EXPECT_EQ(Exporter.LastError, QStringLiteral("Disk quota exceeded"));
    // An int is not a std::exception and carries no message, so the exporter has to catch it
    // separately and use a fixed text.
    Exporter.cAttemptProbe = [](int) { throw 42; };
    EXPECT_FALSE(Exporter.FExportByType(QStringLiteral("M1"), Dir + QStringLiteral("/z.png"), 100, QStringLiteral("PNG")));
    EXPECT_EQ(Exporter.LastError, QStringLiteral("Unexpected error while exporting the model"));
}

TEST_F(ExportToFile, RefusedBitmapCountsAsOutOfMemory)
{
    // M1 must be loaded before its bounds are replaced; the later export of the same id then keeps
    // the loaded model and these bounds.
    ASSERT_TRUE(Exporter.cLoadModel(QStringLiteral("M1")));
    // Bounds of 60,000 units square need 14 GB at 100 %: refused before anything is allocated.
    Exporter.ModelBounds = TRect{0, 0, 60000, 60000};
    QImage bitmap;
    EXPECT_THROW(Exporter.FRenderToBitmap(&bitmap, 100), EOutOfMemory);
    // Every zoom of the ladder asks for a picture that is refused: the export gives up at the
    // floor with the out-of-memory text, without ever taking the memory.
    Exporter.cAttemptProbe = [this](int pZoom) { Tried << pZoom; };
    // The width of 4,000,000,000 is more than a signed 32-bit integer holds. Even at 10% the
    // picture would be 400,000,000 by 10 pixels, about 16 GB at four bytes each.
    Exporter.ModelBounds = TRect{-2000000000, 0, 2000000000, 100};
    EXPECT_FALSE(Exporter.FExportByType(QStringLiteral("M1"), Dir + QStringLiteral("/wide.bmp"), 100, QStringLiteral("BMP")));
    EXPECT_EQ(Tried, (QList<int>{100, 75, 56, 42, 31, 23, 17, 12, 10}));
    EXPECT_EQ(Exporter.LastError,
              QStringLiteral("Out of memory while rendering the model. The export was retried from zoom 100% down to 10%"));
    // Giving up must not leave an empty or partial file behind.
    EXPECT_FALSE(QFile::exists(Dir + QStringLiteral("/wide.bmp")));
}

TEST_F(ExportToFile, WebpZoomIsCappedToTheLimits)
{
    // At 40% the second case is 4000 pixels wide, the width the third is allowed at full zoom. The
    // first is narrower than that and is still reduced, so width is not the sole limit.
    const struct { TRect bounds; int zoom; } cases[] = {
        {{0, 0, 3000, 3000}, 80}, {{0, 0, 10000, 2000}, 40}, {{0, 0, 4000, 100}, 100},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Exporter.cLoadModel(QStringLiteral("M1")));
        Exporter.ModelBounds = c.bounds;
        Tried.clear();
        // Failing at once avoids rendering these large bounds; the first zoom noted is the capped
        // one.
        alwaysOutOfMemory();
        EXPECT_FALSE(Exporter.FExportByType(QStringLiteral("M1"), Dir + QStringLiteral("/x.webp"), 100, QStringLiteral("WEBP")));
        // Guards front(), which must not be called on an empty list.
        ASSERT_FALSE(Tried.isEmpty());
        EXPECT_EQ(Tried.front(), c.zoom);
        // The message starts from the capped zoom, not from the 100 asked for.
        EXPECT_TRUE(Exporter.LastError.contains(QStringLiteral("from zoom %1% ").arg(c.zoom)));
    }
}

TEST_F(ExportToFile, PdfSizeGuardChoosesTheWriter)
{
    // Pairs on either side of two limits: a width between 4064 and 4065, and for squares an area
    // between 2416 x 2416 (5,837,056) and 2418 x 2418 (5,846,724), where the sides are far below
    // the first limit.
    const struct { TRect bounds; bool exceeds; } cases[] = {
        {{0, 0, 4064, 100}, false}, {{0, 0, 4065, 100}, true}, {{0, 0, 2416, 2416}, false}, {{0, 0, 2418, 2418}, true},
    };
    for (const auto& c : cases) {
        Exporter.ModelBounds = c.bounds;
        EXPECT_EQ(Exporter.FSizeEstimateExceeds(100), c.exceeds) << c.bounds.Right;
    }
}

TEST_F(ExportToFile, SameModelIsLoadedOnce)
{
    ASSERT_TRUE(Exporter.cExportToFile(QStringLiteral("M1"), Dir + QStringLiteral("/a.png"), 50));
    // The rows are gone, but the loaded model serves the next export of the same id.
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM dbObjectOcc WHERE ModelID='M1'")));
    ASSERT_TRUE(Exporter.cExportToFile(QStringLiteral("M1"), Dir + QStringLiteral("/b.png"), 50));
    // One pool, two lanes, two events, three tasks and a gateway. Reading the rows again would
    // give 0.
    EXPECT_EQ(Exporter.QuantObjects, 9);
    // M2 has no occurrences, so a count of 0 below shows that another id replaces the old records.
    model(QStringLiteral("M2"), 150, QStringLiteral("Second"));
    ASSERT_TRUE(Exporter.cExportToFile(QStringLiteral("M2"), Dir + QStringLiteral("/c.png"), 50));
    EXPECT_EQ(Exporter.ModelID, QStringLiteral("M2"));
    EXPECT_EQ(Exporter.QuantObjects, 0);
}

TEST_F(ExportToFile, ClipboardHoldsPictureAndMetafile)
{
    // Cleared first so that what is found below must come from this copy.
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(Exporter.cCopyToClipboard(QStringLiteral(" M1 "), 100)) << Exporter.LastError.toStdString();
    // The clipboard owns this object, so it must not be deleted here.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    ASSERT_TRUE(data->hasImage());
    const QImage picture = qvariant_cast<QImage>(data->imageData());
    EXPECT_EQ(picture.size(), QSize(Exporter.BitmapWidth, Exporter.BitmapHeight));
    kEmfPicture::Header header;
    ASSERT_TRUE(kEmfPicture::cReadHeader(data->data(QStringLiteral("image/x-emf")), header));
    EXPECT_EQ(header.Bounds.size(), picture.size());

    EXPECT_FALSE(Exporter.cCopyToClipboard(QStringLiteral(" "), 100));
    EXPECT_EQ(Exporter.LastError, QStringLiteral("ModelID is empty"));
    EXPECT_FALSE(Exporter.cCopyToClipboard(QStringLiteral("M1"), 0));
    EXPECT_EQ(Exporter.LastError, QStringLiteral("Model zoom must be greater than zero"));
    alwaysOutOfMemory();
    EXPECT_FALSE(Exporter.cCopyToClipboard(QStringLiteral("M1"), 200));
    // The same three-quarter steps as for files, here from 200. The 14 leads to 10.5, rounded down
    // to 10, the floor.
    EXPECT_EQ(Tried, (QList<int>{200, 150, 112, 84, 63, 47, 35, 26, 19, 14, 10}));
    EXPECT_EQ(Exporter.LastError, QStringLiteral("Out of memory while copying the model to the clipboard. The operation was "
                                                 "retried from zoom 200% down to 10%"));
    Exporter.cAttemptProbe = [](int) { throw 1; };
    EXPECT_FALSE(Exporter.cCopyToClipboard(QStringLiteral("M1"), 100));
    EXPECT_EQ(Exporter.LastError, QStringLiteral("Unexpected error while copying the model to the clipboard"));
}
