// Stored models loaded from a real repository, rendered and written as PDF pages, then read back
// by poppler and qpdf.
#include "PdfModelFixture.h"
#include "PdfReaders.h"

#include "export/kClassModelExport.h"
#include "export/kfgPdf.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

using pdftest::pdfInfoValue;
using pdftest::pdfText;
using pdftest::qpdfCheck;
using pdftest::readFile;

namespace {

// Renders the PDF's page with poppler into the build folder and returns it, for a person to
// look at and for the pixel checks.
QImage pdfModelPageImage(const QString& pPdf, const QString& pName)
{
    const QString base = QDir::currentPath() + "/" + pName;
    // An older picture of this name is removed first, so that it cannot pass for the result of
    // this run.
    QFile::remove(base + ".png");
    // At 72 dots per inch one pixel is one point, so an 842 x 595 page gives an image of that
    // size. With -singlefile pdftoppm adds no page number, which makes the name base + ".png".
    const pdftest::ToolResult run =
        pdftest::runTool("pdftoppm", {"-png", "-r", "72", "-singlefile", pPdf, base});
    if (run.exitCode != 0)
        return {};
    return QImage(base + ".png");
}

// Counts pixels with a grey value under 224, which leaves out white paper and faint edge
// smoothing. Strong but light colours still count: pure yellow is 255 * 27 / 32 = 215.
int pdfModelInkPixels(const QImage& pImage)
{
    int ink = 0;
    for (int y = 0; y < pImage.height(); ++y)
        for (int x = 0; x < pImage.width(); ++x)
            if (qGray(pImage.pixel(x, y)) < 224)
                ++ink;
    return ink;
}

// The numbers are padded to two digits so that no name is part of another; a search for "Step 1"
// would also succeed on "Step 10". This holds up to 99 steps.
QStringList pdfModelStepNames(int pCount)
{
    QStringList names;
    for (int i = 1; i <= pCount; ++i)
        names << QStringLiteral("Step %1").arg(i, 2, 10, QChar('0'));
    return names;
}

}  // namespace

class PdfModelExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The repository's constructor reports failure only through its problem text, so that is
        // checked before its query is handed on. A fatal failure here keeps gtest from running the
        // test body.
        ASSERT_TRUE(repo.problem.isEmpty()) << repo.problem.toStdString();
        ASSERT_TRUE(exporter.cClassPrepare(repo.query.get(), &repo.methodology, nullptr, nullptr))
            << exporter.LastError.toStdString();
        dir = vimotest::newTempDir();
    }

    // The order of these members matters: exporter is destroyed before repo, whose query and
    // methodology it was given by pointer.
    PdfModelRepository repo;
    kClassModelExport exporter;
    QString dir;
};

// Follows the path load, render, save. The drawing runs from x = 40 to the end event at 140 + 4 *
// 220 = 1020, which is 36 wide, so it is 1016 units wide and 70 high.
TEST_F(PdfModelExport, SmallModelOnOnePageWithSearchableNames)
{
    const QStringList tasks = {"Receive order", "Check credit", "Ship goods", "Send invoice"};
    const QString modelId = repo.addProcess("Purchase order handling", tasks, 10, 220);
    ASSERT_FALSE(modelId.isEmpty()) << repo.problem.toStdString();
    ASSERT_TRUE(exporter.FLoadModel(modelId)) << exporter.LastError.toStdString();
    QImage bitmap;
    ASSERT_TRUE(exporter.FRenderToBitmap(&bitmap, 100)) << exporter.LastError.toStdString();

    const QString file = dir + "/purchase.pdf";
    ASSERT_TRUE(exporter.FSaveBitmapAsPdf(&bitmap, file, 100, 20)) << exporter.LastError.toStdString();

    const pdftest::ToolResult check = qpdfCheck(file);
    EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
    EXPECT_EQ(pdfInfoValue(file, "Pages"), "1");
    EXPECT_EQ(pdfInfoValue(file, "Title"), "Purchase order handling");
    EXPECT_EQ(pdfInfoValue(file, "Creator"), "VIMO Business Derariz");
    // A row of six elements is far wider than high: landscape A4.
    EXPECT_TRUE(pdfInfoValue(file, "Page size").startsWith("842 x 595 pts")) << pdfInfoValue(file, "Page size").toStdString();
    const QByteArray bytes = readFile(file);
    // The image is stored with the bitmap's own pixel size; fitting it to the page is left to the
    // drawing matrix.
    EXPECT_TRUE(bytes.contains("/Width " + QByteArray::number(bitmap.width()) + " /Height " +
                               QByteArray::number(bitmap.height()) + " /ColorSpace"));
    EXPECT_TRUE(bytes.contains("/Size 11 /Root 1 0 R /Info 6 0 R"));

    const QString text = pdfText(file);
    for (const QString& name : tasks + QStringList{"Order received", "Order closed"})
        EXPECT_TRUE(text.contains(name)) << name.toStdString() << " not in:\n" << text.toStdString();

    const QImage page = pdfModelPageImage(file, "pdf_single_page");
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.size(), QSize(842, 595));
    EXPECT_GT(pdfModelInkPixels(page), 200) << "the picture did not reach the page";
    // The margins stay white: the picture is inside the printable area.
    for (int x = 0; x < page.width(); ++x)
        ASSERT_EQ(page.pixel(x, 3), qRgb(255, 255, 255)) << "column " << x;
}

// Twenty tasks a row at a spacing of 300 put the last task at x = 5840 and the end event at 6140,
// so the drawing is 6136 units wide, in two rows.
TEST_F(PdfModelExport, LargeModelIsTiledIntoBlocks)
{
    const QStringList steps = pdfModelStepNames(40);
    const QString modelId = repo.addProcess("Large procurement process", steps, 20, 300);
    ASSERT_FALSE(modelId.isEmpty()) << repo.problem.toStdString();
    ASSERT_TRUE(exporter.FLoadModel(modelId)) << exporter.LastError.toStdString();
    const int boundsWidth = exporter.ModelBounds.Width();
    // The 32 stands for the border of 16 pixels on each side. If the model fitted into one
    // picture, the test would no longer cover the case it is meant for.
    ASSERT_GT(boundsWidth + 32, PdfSinglePageMaxSide) << "the model must be too large for one picture";

    const QString file = dir + "/large.pdf";
    // A file of this name already exists, so the export has to replace it.
    ASSERT_TRUE(pdftest::writeFile(file, "an earlier export"));
    // The zoom comes last here, while FSaveBitmapAsPdf takes it before the threshold. Both are
    // plain numbers, so a swap would still compile.
    ASSERT_TRUE(exporter.FSaveTiledPdf(file, 20, 100)) << exporter.LastError.toStdString();

    // The picture covers the whole drawing: about the model bounds, in several blocks.
    EXPECT_EQ(exporter.CropOffsetX, 0);
    EXPECT_EQ(exporter.CropOffsetY, 0);
    const kPdfTileGrid grid = PdfTileGridOf(exporter.BitmapWidth, exporter.BitmapHeight);
    ASSERT_GE(grid.Count(), 3);
    EXPECT_LE(exporter.DrawnBounds.Left, exporter.ModelBounds.Left + 16);
    EXPECT_GE(exporter.DrawnBounds.Right, exporter.ModelBounds.Right - 16);
    // These values are copied because the render at the end of the test sets DrawnBounds anew;
    // without the copies that picture would be compared with itself.
    const int tiledWidth = exporter.BitmapWidth;
    const int tiledHeight = exporter.BitmapHeight;
    const TRect tiledBounds = exporter.DrawnBounds;

    const QByteArray bytes = readFile(file);
    const qint64 p = grid.Count();
    // Block k is object 4 + k, so the last of p blocks is p + 3. With three blocks that is /Im2 as
    // object 6, with info object 8 and table size 13.
    EXPECT_TRUE(bytes.contains("/Im" + QByteArray::number(p - 1) + " " + QByteArray::number(p + 3) + " 0 R >> /Font"));
    EXPECT_TRUE(bytes.contains("<< /Size " + QByteArray::number(p + 10) + " /Root 1 0 R /Info " +
                               QByteArray::number(p + 5) + " 0 R >>"));
    EXPECT_EQ(bytes.count("/Subtype /Image"), p);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{"large.pdf"}) << "a temporary file was left";

    const pdftest::ToolResult check = qpdfCheck(file);
    EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
    EXPECT_EQ(pdfInfoValue(file, "Pages"), "1");
    EXPECT_EQ(pdfInfoValue(file, "Title"), "Large procurement process");
    EXPECT_EQ(pdfInfoValue(file, "Creator"), "VIMO Business Derariz");
    EXPECT_TRUE(pdfInfoValue(file, "Page size").startsWith("842 x 595 pts"));
    const QString text = pdfText(file);
    // These names sit at the ends of the two rows: Step 20 closes the first and Step 21 opens the
    // second. A missing outer block or a wrong offset would show there first.
    for (const QString& name : {QString("Step 01"), QString("Step 20"), QString("Step 21"), QString("Step 40"),
                                QString("Order received"), QString("Order closed")})
        EXPECT_TRUE(text.contains(name)) << name.toStdString() << " not in:\n" << text.toStdString();

    const QImage page = pdfModelPageImage(file, "pdf_tiled_page");
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(pdfModelInkPixels(page), 200);

    // The full picture derived from the small layout render matches the picture one render at the
    // full zoom gives, up to the layout's rounding (zoom / layout zoom pixels).
    QImage whole;
    QPoint wholeOrigin;
    ASSERT_TRUE(exporter.FRenderToBitmap(&whole, 100, &wholeOrigin)) << exporter.LastError.toStdString();
    EXPECT_NEAR(tiledWidth, whole.width(), 3);
    EXPECT_NEAR(tiledHeight, whole.height(), 3);
    EXPECT_NEAR(tiledBounds.Left, exporter.DrawnBounds.Left, 3);
    EXPECT_NEAR(tiledBounds.Top, exporter.DrawnBounds.Top, 3);
    EXPECT_NEAR(tiledBounds.Right, exporter.DrawnBounds.Right, 3);
    EXPECT_NEAR(tiledBounds.Bottom, exporter.DrawnBounds.Bottom, 3);
}

// A drawing that needs one block gives p = 1, so the general numbering yields 5 for the content, 6
// for the info and 7 for the font, as on a page saved from a bitmap.
TEST_F(PdfModelExport, TiledPageOfASmallModelHasTheSinglePageNumbering)
{
    const QString modelId = repo.addProcess("Tiny", {"Only task"}, 10, 220);
    ASSERT_FALSE(modelId.isEmpty()) << repo.problem.toStdString();
    ASSERT_TRUE(exporter.FLoadModel(modelId)) << exporter.LastError.toStdString();
    const QString file = dir + "/tiny.pdf";
    ASSERT_TRUE(exporter.FSaveTiledPdf(file, 20, 100)) << exporter.LastError.toStdString();
    const QByteArray bytes = readFile(file);
    EXPECT_TRUE(bytes.contains("/XObject << /Im0 4 0 R >> /Font << /FSearch 7 0 R >> >> /Contents 5 0 R >>"));
    EXPECT_TRUE(bytes.contains("xref\r\n0 11\r\n0000000000 65535 f\r\n0000000017 00000 n\r\n"));
    EXPECT_TRUE(bytes.contains("trailer\r\n<< /Size 11 /Root 1 0 R /Info 6 0 R >>\r\nstartxref\r\n"));
    EXPECT_EQ(qpdfCheck(file).exitCode, 0);
    EXPECT_TRUE(pdfText(file).contains("Only task"));
}

TEST_F(PdfModelExport, TiledWithoutTextLayerStillCollectsAndWritesOnlyBlocks)
{
    const QString modelId = repo.addProcess("Quiet", {"Silent task"}, 10, 220);
    ASSERT_FALSE(modelId.isEmpty()) << repo.problem.toStdString();
    ASSERT_TRUE(exporter.FLoadModel(modelId));
    exporter.PdfSearchableText = false;
    const QString file = dir + "/quiet.pdf";
    ASSERT_TRUE(exporter.FSaveTiledPdf(file, 20, 100)) << exporter.LastError.toStdString();
    const QByteArray bytes = readFile(file);
    // BT opens a text object in a content stream, so its absence means that no search text was
    // written. The font objects are still there, which keeps the object numbers independent of the
    // setting.
    EXPECT_FALSE(bytes.contains("BT\r\n"));
    EXPECT_TRUE(bytes.contains("7 0 obj\r\n<< /Type /Font /Subtype /Type0"));
    EXPECT_EQ(qpdfCheck(file).exitCode, 0);
    EXPECT_FALSE(pdfText(file).contains("Silent"));
}

TEST_F(PdfModelExport, SinglePageAndTiledPageShowTheSameLayout)
{
    const QString modelId = repo.addProcess("Same layout", {"Alpha", "Beta", "Gamma"}, 10, 220);
    ASSERT_FALSE(modelId.isEmpty()) << repo.problem.toStdString();
    ASSERT_TRUE(exporter.FLoadModel(modelId));
    QImage bitmap;
    ASSERT_TRUE(exporter.FRenderToBitmap(&bitmap, 100));
    const QString single = dir + "/single.pdf";
    const QString tiled = dir + "/tiled.pdf";
    ASSERT_TRUE(exporter.FSaveBitmapAsPdf(&bitmap, single, 100, 20));
    ASSERT_TRUE(exporter.FSaveTiledPdf(tiled, 20, 100)) << exporter.LastError.toStdString();
    // Both pictures are the drawing plus 16 pixels a side, so both pages place it alike.
    const QByteArray a = readFile(single);
    const QByteArray b = readFile(tiled);
    // Returns the six matrix numbers of the first picture, such as "450 0 0 225 196 360". Only the
    // content stream starts with q, and the 11 skipped bytes are "stream", CRLF, "q" and CRLF. The
    // result is empty if no such stream is found.
    const auto placement = [](const QByteArray& pFile) {
        const qint64 at = pFile.indexOf("stream\r\nq\r\n");
        return at < 0 ? QByteArray() : pFile.mid(at + 11, pFile.indexOf(" cm\r\n", at) - at - 11);
    };
    // Two empty results would compare equal, so the first must hold something.
    EXPECT_FALSE(placement(a).isEmpty());
    EXPECT_EQ(placement(a), placement(b));
    // Runs of white space are collapsed, so only the words and their order are compared.
    EXPECT_EQ(pdfText(single).simplified(), pdfText(tiled).simplified());
}

TEST_F(PdfModelExport, OversizedTiledPicturesAreRefusedBeforeAnyBlock)
{
    const QString modelId = repo.addProcess("Wide", {"West", "East"}, 10, 6000);
    ASSERT_FALSE(modelId.isEmpty()) << repo.problem.toStdString();
    ASSERT_TRUE(exporter.FLoadModel(modelId));
    const struct { int zoom; const char* error; } cases[] = {
        {100000, "The tiled PDF requires too many image blocks"},
        {40000000, "The tiled PDF bitmap dimensions exceed the supported range"},
    };
    for (const auto& c : cases) {
        const QString file = dir + "/wide.pdf";
        ASSERT_TRUE(pdftest::writeFile(file, "earlier export"));
        // Cleared so that the text of the previous row cannot satisfy the comparison.
        exporter.LastError.clear();
        EXPECT_FALSE(exporter.FSaveTiledPdf(file, 20, c.zoom)) << c.zoom;
        EXPECT_EQ(exporter.LastError, c.error) << c.zoom;
        // A refused export must leave the existing file as it was and no second file beside it.
        EXPECT_EQ(readFile(file), QByteArray("earlier export")) << c.zoom;
        EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{"wide.pdf"}) << c.zoom;
    }
}

TEST_F(PdfModelExport, ExportToFileChoosesTheWriterBySize)
{
    const QString small = repo.addProcess("Small export", {"Pack parcel"}, 10, 220);
    const QString large = repo.addProcess("Large export", pdfModelStepNames(30), 30, 300);
    ASSERT_FALSE(small.isEmpty() || large.isEmpty()) << repo.problem.toStdString();

    // The large model has 30 steps in one row and is 9136 units wide. Its upper-case extension
    // shows that .PDF is accepted like .pdf.
    const struct { QString modelId; QString file; bool tiled; const char* name; } cases[] = {
        {small, dir + "/small.pdf", false, "Pack parcel"},
        {large, dir + "/large.PDF", true, "Step 30"},
    };
    for (const auto& c : cases) {
        // The model is passed by its id and needs no FLoadModel call first, so one exporter can
        // serve both rows.
        ASSERT_TRUE(exporter.cExportToFile(c.modelId, c.file, 100)) << exporter.LastError.toStdString();
        const QByteArray bytes = readFile(c.file);
        EXPECT_EQ(bytes.count("/Subtype /Image") > 1, c.tiled) << c.file.toStdString();
        const pdftest::ToolResult check = qpdfCheck(c.file);
        EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
        EXPECT_EQ(pdfInfoValue(c.file, "Pages"), "1");
        EXPECT_EQ(pdfInfoValue(c.file, "Creator"), "VIMO Business Derariz");
        EXPECT_TRUE(pdfText(c.file).contains(c.name)) << c.name;
    }

    // A folder that does not exist: the file error is reported, nothing is written.
    const QString missing = dir + "/missing/model.pdf";
    EXPECT_FALSE(exporter.cExportToFile(small, missing, 100));
    EXPECT_TRUE(exporter.LastError.contains(missing)) << exporter.LastError.toStdString();
    EXPECT_FALSE(QFile::exists(missing));
}
