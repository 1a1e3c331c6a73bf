/*
 * Exports pictures to PDF files through the model exporter and checks the result twice: by the
 * exact bytes expected in the file, and through separate tools that parse it. The helpers make a
 * test picture, object and connector records that already hold text runs, and cut a content stream
 * out of the file. The tests set the exporter's fields directly, with no model loaded, then cover
 * single-page export, refused input, file replacement, the early failures of the tiled export and
 * the order of the search layer.
 */
#include "PdfReaders.h"

#include "diagram/kClassPrintCxn.h"
#include "diagram/kClassPrintObj.h"
#include "diagram/kDiagramEnums.h"
#include "export/kClassModelExport.h"
#include "export/kfgPdf.h"
#include "platform/kCanvas.h"
#include "support/ObjControlSupport.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>

using pdftest::pdfInfoValue;
using pdftest::pdfText;
using pdftest::qpdfCheck;
using pdftest::readFile;

namespace {

// Integer arithmetic leaves a tenth of each side as a white margin around the box.
QImage pdfWriterPicture(int pWidth, int pHeight)
{
    QImage image(pWidth, pHeight, kExportPixelFormat);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 3));
    painter.setBrush(QColor(255, 220, 120));
    painter.drawRoundedRect(QRect(pWidth / 10, pHeight / 10, pWidth * 8 / 10, pHeight * 8 / 10), 12, 12);
    return image;
}

// An object record that says it drew these captions on a canvas of the picture.
std::unique_ptr<kClassPrintObj> pdfWriterRecordWithRuns(const QStringList& pTexts, QPoint pAt)
{
    // Nothing is painted here: the runs are only recorded, so they may lie far outside this 10 x
    // 10 surface. Each caption goes 20 pixels below the one before.
    auto record = std::make_unique<kClassPrintObj>();
    QImage surface(10, 10, kExportPixelFormat);
    QPainter painter(&surface);
    kCanvas canvas(&painter, 96);
    canvas.cFont().cSetName("Arial");
    canvas.cFont().cSetSize(10);
    record->cCanvas = &canvas;
    for (int i = 0; i < pTexts.size(); ++i)
        record->FRecordTextRun(pAt.x(), pAt.y() + 20 * i, false, pTexts[i]);
    // The canvas lives on this stack frame while the record is returned, so the pointer must be
    // cleared before the function ends.
    record->cCanvas = nullptr;
    return record;
}

// A connector record between two rectangles that has drawn its label once.
std::unique_ptr<kClassPrintCxn> pdfWriterDrawnConnector(const QString& pFrom, const QString& pTo, const QString& pLabel)
{
    // The label becomes a text run only through a real draw, so both rectangles and docks are set
    // first. The line runs from the right side of the first rectangle to the left side of the
    // second, across the gap between x = 148 and x = 400. The occurrence ids need not belong to a
    // loaded object; the search layer test relies on that.
    auto cxn = std::make_unique<kClassPrintCxn>();
    cxn->cMethodology = &objtest::standardMethodology();
    cxn->cOriginOccID = pFrom;
    cxn->cDestinyOccID = pTo;
    cxn->cOriginRect = TRect{20, 20, 148, 100};
    cxn->cDestinyRect = TRect{400, 20, 528, 100};
    cxn->cOriginDock = eDockRightMiddle;
    cxn->cDestinyDock = eDockLeftMiddle;
    cxn->cName = pLabel;
    cxn->cTarget = TRect{0, 0, 600, 200};
    QImage image(600, 200, kExportPixelFormat);
    QPainter painter(&image);
    kCanvas canvas(&painter, 96);
    cxn->cCanvas = &canvas;
    cxn->cDraw();
    // As with the object record, the local canvas must not outlive this function inside the
    // record.
    cxn->cCanvas = nullptr;
    return cxn;
}

// Returns the bytes between the stream keywords of the given object, or nothing if no object opens
// with that number and a /Length key. It searches for the end keyword and does not use the length,
// so it suits only streams written as plain text.
QByteArray pdfWriterContent(const QByteArray& pFile, int pContentObject)
{
    const QByteArray head = QByteArray::number(pContentObject) + " 0 obj\r\n<< /Length ";
    const qint64 at = pFile.indexOf(head);
    if (at < 0)
        return {};
    // The 8 is the length of "stream" with its CR LF.
    const qint64 start = pFile.indexOf("stream\r\n", at) + 8;
    const qint64 end = pFile.indexOf("endstream\r\n", start);
    return pFile.mid(start, end - start);
}

}  // namespace

TEST(PdfSinglePage, WideBitmapOnALandscapePage)
{
    kClassModelExport exporter;
    exporter.ModelName = QString::fromUtf16(u"Order handling – ação");
    const QImage bitmap = pdfWriterPicture(1000, 500);
    exporter.BitmapWidth = 1000;
    exporter.BitmapHeight = 500;
    const QString file = vimotest::newTempDir() + "/wide.pdf";
    ASSERT_TRUE(exporter.FSaveBitmapAsPdf(&bitmap, file, 100, 20)) << exporter.LastError.toStdString();
    EXPECT_TRUE(exporter.LastError.isEmpty());

    const QByteArray bytes = readFile(file);
    EXPECT_TRUE(bytes.contains("/MediaBox [0 0 842 595]"));
    EXPECT_TRUE(bytes.contains("/Width 1000 /Height 500 /ColorSpace /DeviceRGB"));
    // At 0.45 points a pixel 1000 x 500 becomes 450 x 225. It is centred across the page, (842 -
    // 450) / 2 = 196, and its top is 10 points below the page top: 595 - 10 - 225 = 360.
    EXPECT_TRUE(pdfWriterContent(bytes, 5).startsWith("q\r\n450 0 0 225 196 360 cm\r\n/Im0 Do\r\nQ\r\n"));
    // Eleven entries are the free entry 0 and objects 1 to 10. Each entry must be exactly 20
    // bytes, CR LF included, because readers jump to them by arithmetic.
    EXPECT_TRUE(bytes.contains("xref\r\n0 11\r\n0000000000 65535 f\r\n0000000017 00000 n\r\n"));
    EXPECT_TRUE(bytes.contains("trailer\r\n<< /Size 11 /Root 1 0 R /Info 6 0 R >>\r\nstartxref\r\n"));

    const pdftest::ToolResult check = qpdfCheck(file);
    EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
    // The title holds a dash and accents, so this also proves that another reader decodes the
    // UTF-16 string.
    EXPECT_EQ(pdfInfoValue(file, "Title"), exporter.ModelName);
    EXPECT_EQ(pdfInfoValue(file, "Creator"), "VIMO Business Derariz");
    EXPECT_TRUE(pdfInfoValue(file, "Page size").startsWith("842 x 595 pts"));
    EXPECT_EQ(pdfInfoValue(file, "Pages"), "1");
}

TEST(PdfSinglePage, CaptionsOfTheRecordsAreSearchable)
{
    kClassModelExport exporter;
    exporter.ModelName = "Purchasing";
    exporter.Objects.push_back(pdfWriterRecordWithRuns({"Approve purchase order", "Supplier"}, QPoint(140, 80)));
    exporter.Objects.push_back(pdfWriterRecordWithRuns({QString::fromUtf16(u"Emitir fatura ção")}, QPoint(500, 300)));
    // The picture was cut out of a larger first bitmap: its top-left is canvas pixel (40, 30).
    exporter.CropOffsetX = 40;
    exporter.CropOffsetY = 30;
    exporter.BitmapWidth = 800;
    exporter.BitmapHeight = 400;
    const QImage bitmap = pdfWriterPicture(800, 400);
    const QString file = vimotest::newTempDir() + "/captions.pdf";
    ASSERT_TRUE(exporter.FSaveBitmapAsPdf(&bitmap, file, 100, 20)) << exporter.LastError.toStdString();

    const QByteArray content = pdfWriterContent(readFile(file), 5);
    // Two captions on the first record and one on the second give three blocks, each in text mode
    // 3, which draws nothing.
    EXPECT_EQ(content.count("BT\r\n/FSearch "), 3);
    EXPECT_EQ(content.count("3 Tr\r\n"), 3);
    // Picture 800 x 400 at 0.45 pt a pixel: 360 x 180 at (241, 652); the first run at picture
    // pixel (100, 50) starts 45 points right of the picture's left edge.
    EXPECT_TRUE(content.startsWith("q\r\n360 0 0 180 241 405 cm\r\n/Im0 Do\r\nQ\r\n")) << content.left(60).constData();
    // The run's x is the picture's left edge plus its own offset: 241 + (140 - 40) x 0.45 = 286.
    EXPECT_TRUE(content.contains(" Tz\r\n3 Tr\r\n1 0 0 1 286 ")) << content.constData();
    const pdftest::ToolResult check = qpdfCheck(file);
    EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
    // Invisible text can still be extracted, and that is what makes the captions searchable.
    const QString text = pdfText(file);
    EXPECT_TRUE(text.contains("Approve purchase order")) << text.toStdString();
    EXPECT_TRUE(text.contains("Supplier")) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf16(u"Emitir fatura ção"))) << text.toStdString();
}

TEST(PdfSinglePage, WithoutTextLayerTheFontIsStillThere)
{
    kClassModelExport exporter;
    exporter.PdfSearchableText = false;
    exporter.Objects.push_back(pdfWriterRecordWithRuns({"Hidden caption"}, QPoint(10, 10)));
    exporter.BitmapWidth = 300;
    exporter.BitmapHeight = 300;
    const QImage bitmap = pdfWriterPicture(300, 300);
    const QString file = vimotest::newTempDir() + "/plain.pdf";
    ASSERT_TRUE(exporter.FSaveBitmapAsPdf(&bitmap, file, 100, 20));
    const QByteArray bytes = readFile(file);
    // The stream holds only the picture. A square picture goes on an upright page: (595 - 135) / 2
    // = 230 and 842 - 10 - 135 = 697.
    EXPECT_EQ(pdfWriterContent(bytes, 5), QByteArray("q\r\n135 0 0 135 230 697 cm\r\n/Im0 Do\r\nQ\r\n"));
    EXPECT_TRUE(bytes.contains("/Font << /FSearch 7 0 R >>"));
    EXPECT_TRUE(bytes.contains("7 0 obj\r\n<< /Type /Font /Subtype /Type0"));
    EXPECT_TRUE(bytes.contains("10 0 obj\r\n<< /Type /FontDescriptor"));
    // An empty model name gives the empty title.
    EXPECT_TRUE(bytes.contains("<< /Title <FEFF> /Author <FEFF> /Subject <FEFF> /Keywords <FEFF> /Creator "));
    EXPECT_EQ(qpdfCheck(file).exitCode, 0);
    EXPECT_FALSE(pdfText(file).contains("Hidden"));
}

TEST(PdfSinglePage, RefusedInputsWriteNothing)
{
    const QString dir = vimotest::newTempDir();
    const QImage good = pdfWriterPicture(50, 50);
    const QImage empty;
    const struct { const QImage* bitmap; int zoom; const char* error; } cases[] = {
        {nullptr, 100, "The bitmap used to create the PDF is invalid"},
        {&empty, 100, "The bitmap used to create the PDF is invalid"},
        {&good, 0, "The bitmap used to create the PDF is invalid"},
        {&good, -5, "The bitmap used to create the PDF is invalid"},
    };
    for (const auto& c : cases) {
        // A new exporter for each case, so an error text cannot be left over from the case before.
        kClassModelExport exporter;
        const QString file = dir + "/refused.pdf";
        EXPECT_FALSE(exporter.FSaveBitmapAsPdf(c.bitmap, file, c.zoom, 20));
        EXPECT_EQ(exporter.LastError, c.error);
        EXPECT_FALSE(QFile::exists(file));
    }
    kClassModelExport exporter;
    // Together the margins take 1000 points, more than either side of the page.
    exporter.PdfMarginTop = 500;
    exporter.PdfMarginBottom = 500;
    EXPECT_FALSE(exporter.FSaveBitmapAsPdf(&good, dir + "/margins.pdf", 100, 20));
    EXPECT_EQ(exporter.LastError, "The PDF page margins leave no printable area");
    EXPECT_FALSE(QFile::exists(dir + "/margins.pdf"));
}

TEST(PdfSinglePage, ReplacesAnOldFileAndRaisesOnAMissingFolder)
{
    const QString dir = vimotest::newTempDir();
    const QString file = dir + "/model.pdf";
    // The filler is larger than the 12,288 bytes of raw RGB in a 64 x 64 picture, so writing over
    // it in place could leave old bytes at the end.
    ASSERT_TRUE(pdftest::writeFile(file, QByteArray(100000, 'x')));
    kClassModelExport exporter;
    exporter.BitmapWidth = 64;
    exporter.BitmapHeight = 64;
    const QImage bitmap = pdfWriterPicture(64, 64);
    ASSERT_TRUE(exporter.FSaveBitmapAsPdf(&bitmap, file, 100, 20));
    EXPECT_TRUE(readFile(file).startsWith("%PDF-1.4\r\n"));
    EXPECT_EQ(qpdfCheck(file).exitCode, 0);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{"model.pdf"});  // no temporary left

    const QString missing = dir + "/no such folder/model.pdf";
    // A folder that does not exist raises an exception, whereas refused input returns false and
    // sets LastError.
    EXPECT_THROW(exporter.FSaveBitmapAsPdf(&bitmap, missing, 100, 20), EExportError);
    EXPECT_FALSE(QFile::exists(missing));
}

TEST(PdfTiledPage, ZoomBelowOneIsRefused)
{
    kClassModelExport exporter;
    const QString file = vimotest::newTempDir() + "/zero.pdf";
    for (int zoom : {0, -3}) {
        // Cleared so that the second pass must set the message itself. Note the argument order:
        // the zoom comes last here, but before the 20 in FSaveBitmapAsPdf.
        exporter.LastError.clear();
        EXPECT_FALSE(exporter.FSaveTiledPdf(file, 20, zoom));
        EXPECT_EQ(exporter.LastError, "The PDF model zoom must be greater than zero");
    }
    EXPECT_FALSE(QFile::exists(file));
}

TEST(PdfTiledPage, LayoutFailureLeavesTheEarlierFile)
{
    const QString file = vimotest::newTempDir() + "/earlier.pdf";
    ASSERT_TRUE(pdftest::writeFile(file, "earlier export"));
    kClassModelExport exporter;  // nothing loaded: the layout render refuses
    EXPECT_FALSE(exporter.FSaveTiledPdf(file, 20, 400));
    EXPECT_EQ(exporter.LastError, "The tiled PDF layout could not be determined");
    // The target must stay untouched when the layout fails, so the earlier export survives byte
    // for byte.
    EXPECT_EQ(readFile(file), QByteArray("earlier export"));
}

TEST(PdfSearchLayer, ObjectsFirstThenConnectorsThatTouchALoadedObject)
{
    kClassModelExport exporter;
    // One loaded end is enough, whichever it is: only O1 gets loaded, so the first and third
    // labels are kept and the second is dropped. The connectors are added before the object to
    // show that the layer's order does not depend on it.
    exporter.Connectors.push_back(pdfWriterDrawnConnector("O1", "GONE", "kept"));
    exporter.Connectors.push_back(pdfWriterDrawnConnector("GONE", "ALSO GONE", "stray"));
    exporter.Connectors.push_back(pdfWriterDrawnConnector("ELSEWHERE", "O1", "inbound"));
    // Proves that the stray connector does hold a label, so its absence below comes from the
    // filter.
    ASSERT_EQ(exporter.Connectors[1]->cTextRunCount(), 1);
    auto object = pdfWriterRecordWithRuns({"Task"}, QPoint(30, 30));
    object->cObjectOccID = "O1";
    exporter.Objects.push_back(std::move(object));
    exporter.BitmapWidth = 600;
    exporter.BitmapHeight = 200;

    QByteArray layer;
    exporter.FBuildPdfSearchText(10, 300, layer, 100, 300);
    const qint64 task = layer.indexOf("<005400610073006B>");
    const qint64 kept = layer.indexOf("<006B006500700074>");
    const qint64 inbound = layer.indexOf("<0069006E0062006F0075006E0064>");
    // A text that is not found gives -1, so this check must stand beside the next two; together
    // they prove that all three are present and in order.
    EXPECT_GE(task, 0);
    EXPECT_GT(kept, task);
    EXPECT_GT(inbound, kept);
    EXPECT_FALSE(layer.contains("<00730074007200610079>")) << "a connector of no loaded object was written";
    EXPECT_EQ(layer.count("BT\r\n"), 3);

    // The layer still holds the earlier text, so an empty result shows that the call clears it.
    exporter.PdfSearchableText = false;
    exporter.FBuildPdfSearchText(10, 300, layer, 100, 300);
    EXPECT_TRUE(layer.isEmpty());
    exporter.PdfSearchableText = true;
    exporter.BitmapHeight = 0;
    exporter.FBuildPdfSearchText(10, 300, layer, 100, 300);
    EXPECT_TRUE(layer.isEmpty());
}
