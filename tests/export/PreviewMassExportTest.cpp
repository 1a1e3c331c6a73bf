// Painting for the print preview and the mass export of many models into one folder.
#include "ExportModel.h"

#include "diagram/kClassPrintObj.h"
#include "export/kClassModelExport.h"
#include "platform/kCanvas.h"
#include "support/ObjControlSupport.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>

// Runs one exporter over the showcase models, first painting a loaded model onto a canvas and then
// writing models as files into a folder. The fixture builds the showcase and prepares the exporter
// before every test, and gives each test a new folder. Painting needs a successful cLoadModel, and
// mass export needs a successful cPrepareMassExport. The tests therefore check the working order
// as well as the text in LastError when a step was left out or failed.
class PreviewMass : public ExportModelTest
{
protected:
    void SetUp() override
    {
        ExportModelTest::SetUp();
        buildShowcase();
        ASSERT_TRUE(Exporter.cClassPrepare(Query.get(), Methodology.get(), &StatusList, &IconList));
        Dir = vimotest::newTempDir();
    }
    kClassModelExport Exporter;
    QString Dir;
};


TEST_F(PreviewMass, PaintOnAPrinterLikeCanvasAndGreyMode)
{
    Exporter.cSetObjectsFlag(true);  // nothing loaded: nothing happens
    Exporter.cSetDrawOption(false);
    ASSERT_TRUE(Exporter.cLoadModel(QStringLiteral("M1")));
    // A device with twice the pixels of the screen, at 50 %: the same size as 100 % on screen.
    QImage page(1200, 520, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The block ends the painter before the page's pixels are read and before another painter
        // opens on the same image.
        QPainter painter(&page);
        kCanvas canvas(&painter, 96);
        ASSERT_TRUE(Exporter.cPaintModel(&canvas, 50, QPoint(16, 16), TRect{0, 0, 1200, 520}, 2.0, 0.5))
            << Exporter.LastError.toStdString();
    }
    // The offset (16, 16) moves the model left and up on the page, so the model point (784, 340)
    // is looked up at (768, 324).
    EXPECT_LE(objtest::FDistance(page.pixel(784 - 16, 340 - 16), ExportModelTest::kPictureColor), 30);
    page.save(objtest::pictureDir() + QStringLiteral("/export_preview.png"));
    // The flag reaches the objects loaded at the time of the call. The call before cLoadModel left
    // the first painting in colour, so it has to be repeated after the load.
    Exporter.cSetObjectsFlag(true);
    for (const auto& object : Exporter.Objects)
        EXPECT_TRUE(object->cGreyMode);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        kCanvas canvas(&painter, 96);
        ASSERT_TRUE(Exporter.cPaintModel(&canvas, 100, QPoint(16, 16), TRect{0, 0, 1200, 520}, 1.0, 1.0));
    }
    page.save(objtest::pictureDir() + QStringLiteral("/export_preview_grey.png"));
    // Grey mode: the task body, blue in colour, is a light neutral grey; the outline is grey.
    const QRgb body = page.pixel(300 - 16, 150 - 16);
    // The pixel is compared with a grey made from its own red value, which tests neutrality
    // whatever the shade; the next line limits how dark it may be.
    EXPECT_LE(objtest::FDistanceRgb(body, qRgb(qRed(body), qRed(body), qRed(body))), 6) << objtest::FHex(body);
    EXPECT_GT(qRed(body), 190) << objtest::FHex(body);
    // A failed load leaves nothing to paint, and the load's text is replaced.
    EXPECT_FALSE(Exporter.cLoadModel(QStringLiteral("none")));
    {
        QPainter painter(&page);
        kCanvas canvas(&painter, 96);
        EXPECT_FALSE(Exporter.cPaintModel(&canvas, 100, QPoint(), TRect{0, 0, 10, 10}, 1.0, 1.0));
    }
    EXPECT_EQ(Exporter.LastError, QStringLiteral("The loaded model could not be painted"));
}

TEST_F(PreviewMass, PreparationChecksAndTypes)
{
    kClassModelExport unprepared;
    EXPECT_FALSE(unprepared.cPrepareMassExport(Dir, QStringLiteral("png"), 100));
    EXPECT_EQ(unprepared.LastError, QStringLiteral("The class was not prepared. Call cClassPrepare first"));
    // Rows one and two break two rules each but expect one text, which fixes the order of the
    // checks: directory, then type, then zoom.
    const struct { const char* dir; const char* type; int zoom; const char* error; } cases[] = {
        {"  ", "tiff", 100, "Mass export directory is empty"},
        {"x", "tiff", 0, "Mass export file type must be BMP, JPG, JPEG, PNG, WEBP, EMF or PDF"},
        {"x", ".png", 0, "Mass export model zoom must be greater than zero"},
    };
    for (const auto& c : cases) {
        const QString dir = QString::fromLatin1(c.dir).trimmed().isEmpty() ? QString::fromLatin1(c.dir)
                                                                            : Dir + u'/' + QString::fromLatin1(c.dir);
        EXPECT_FALSE(Exporter.cPrepareMassExport(dir, QString::fromLatin1(c.type), c.zoom));
        EXPECT_EQ(Exporter.LastError, QString::fromLatin1(c.error));
        EXPECT_FALSE(Exporter.FlagMassExportReady);
    }
    // Outer spaces and the dot of the type are dropped, both missing folder levels are created,
    // and the stored directory ends in a slash.
    ASSERT_TRUE(Exporter.cPrepareMassExport(Dir + QStringLiteral("/new/deeper "), QStringLiteral(" .png "), 100));
    EXPECT_EQ(Exporter.MassExportFileType, QStringLiteral("PNG"));
    EXPECT_EQ(Exporter.MassExportDirectory, Dir + QStringLiteral("/new/deeper/"));
    EXPECT_TRUE(QDir(Dir + QStringLiteral("/new/deeper")).exists());
    // A file in the way of the folder.
    QFile blocker(Dir + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(Exporter.cPrepareMassExport(Dir + QStringLiteral("/file"), QStringLiteral("png"), 100));
    EXPECT_EQ(Exporter.LastError, QStringLiteral("Mass export directory could not be created: ") + Dir + QStringLiteral("/file"));
    // After a failed preparation the earlier settings are gone.
    EXPECT_FALSE(Exporter.cMassExportModel(QStringLiteral("M1")));
    EXPECT_EQ(Exporter.LastError, QStringLiteral("Mass export was not prepared. Call cPrepareMassExport first"));
}

TEST_F(PreviewMass, ExportsModelsIntoFilesNamedByTheirId)
{
    model(QStringLiteral("M2"), 150, QStringLiteral("Empty"));
    ASSERT_TRUE(Exporter.cPrepareMassExport(Dir, QStringLiteral(" jpeg "), 50));
    // JPEG is kept as given here, while FNormalizeImageType shortens it to JPG; the files below
    // therefore end in .jpeg.
    EXPECT_EQ(Exporter.MassExportFileType, QStringLiteral("JPEG"));
    for (const char* id : {"M1", " M2 "})
        ASSERT_TRUE(Exporter.cMassExportModel(QString::fromLatin1(id))) << Exporter.LastError.toStdString();
    EXPECT_EQ(QImageReader::imageFormat(Dir + QStringLiteral("/M1.jpeg")), QByteArray("jpeg"));
    EXPECT_EQ(QImageReader::imageFormat(Dir + QStringLiteral("/M2.jpeg")), QByteArray("jpeg"));
    for (const char* id : {"a/b", "", "M1.", "..", "x:y"}) {
        EXPECT_FALSE(Exporter.cMassExportModel(QString::fromLatin1(id)));
        EXPECT_EQ(Exporter.LastError, QStringLiteral("ModelID cannot be used as a file name: ") + QString::fromLatin1(id));
    }
    // The two accepted ids gave one file each, " M2 " without its spaces, and the refused ids left
    // nothing behind.
    EXPECT_EQ(QDir(Dir).entryList(QDir::Files).size(), 2);
}
