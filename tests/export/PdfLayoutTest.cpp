/*
 * Checks the PDF export from placement arithmetic up to finished files, without a stored model.
 * The placement tests compare page and picture rectangles with worked values. The writer tests
 * build a file in memory by head, image blocks and tail, in that order, and compare its bytes,
 * because object numbers and cross-reference offsets depend on what was written before. Two tests
 * also save the bytes and let external PDF readers judge them independently of the strings
 * expected here.
 */
#include "PdfReaders.h"

#include "export/kClassPdfWriter.h"
#include "export/kfgPdf.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>

using pdftest::pdfInfoValue;
using pdftest::pdfText;
using pdftest::qpdfCheck;

// A 1000 x 500 picture at zoom 100 becomes 450 x 225 points. It is centred across the page, (842 -
// 450) / 2 = 196, and sits under a top margin of 10, 595 - 10 - 225 = 360; the bottom is measured
// upwards from the lower page edge. Fractions are cut, not rounded: 1199 * 0.45 = 539.55 gives
// 539.
TEST(PdfPlacement, OrientationScaleAndPosition)
{
    // The cap of 0.45 gives way when the picture would not fit. At zoom 400, 12032 pixels are 3008
    // units and would need 1353 points, so the printable width of 842 - 20 = 822 decides and the
    // height follows: 8032 * 822 / 12032 = 548.
    const struct {
        qint64 w, h;
        int zoom, threshold;
        int pageW, pageH, left, bottom, imageW, imageH;
    } cases[] = {
        {1000, 500, 100, 20, 842, 595, 196, 360, 450, 225},   // landscape, capped at 0.45 pt a unit
        {1000, 1000, 100, 20, 595, 842, 72, 382, 450, 450},   // square: portrait
        {1199, 1000, 100, 20, 595, 842, 28, 382, 539, 450},   // 19.9 % wider: still portrait
        {1200, 1000, 100, 20, 842, 595, 151, 135, 540, 450},  // 20 % wider: landscape
        {1001, 1000, 100, -5, 842, 595, 196, 135, 450, 450},  // negative threshold counts as 0
        {1000, 1000, 100, -5, 595, 842, 72, 382, 450, 450},   // ... but a square stays portrait
        {1, 1, 100, 20, 595, 842, 297, 831, 1, 1},            // 0.45 is raised to one point
        {12032, 8032, 400, 20, 842, 595, 10, 37, 822, 548},   // fills the printable width exactly
        {3000, 9000, 100, 20, 595, 842, 160, 10, 274, 822},   // fills the printable height
        {2000, 1000, 200, 20, 842, 595, 196, 360, 450, 225},  // zoom 200 doubles the resolution only
    };
    for (const auto& c : cases) {
        kPdfPlacement p;
        ASSERT_TRUE(PdfPlacePicture(kPdfPageSettings{}, c.w, c.h, c.zoom, c.threshold, p)) << c.w << "x" << c.h;
        EXPECT_EQ(p.PageWidth, c.pageW) << c.w << "x" << c.h;
        EXPECT_EQ(p.PageHeight, c.pageH) << c.w << "x" << c.h;
        EXPECT_EQ(p.ImageWidth, c.imageW) << c.w << "x" << c.h;
        EXPECT_EQ(p.ImageHeight, c.imageH) << c.w << "x" << c.h;
        EXPECT_EQ(p.ImageLeft, c.left) << c.w << "x" << c.h;
        EXPECT_EQ(p.ImageBottom, c.bottom) << c.w << "x" << c.h;
    }
}

TEST(PdfPlacement, FixedOrientationAndVerticalAlignment)
{
    kPdfPageSettings settings;
    settings.OrientationFixed = true;
    kPdfPlacement p;
    ASSERT_TRUE(PdfPlacePicture(settings, 1000, 500, 100, 20, p));
    EXPECT_EQ(p.PageWidth, 595);  // fixed portrait although the picture is wide
    settings.Landscape = true;
    ASSERT_TRUE(PdfPlacePicture(settings, 500, 1000, 100, 20, p));
    EXPECT_EQ(p.PageWidth, 842);  // fixed landscape although the picture is tall

    // The picture is 225 points high on a 595 point page, which leaves 595 - 20 - 225 = 350 points
    // free. Alignment 0 puts it at the top (10 + 350), 1 at the bottom (10) and 2 in the middle
    // (10 + 175). The value 255 is placed like 2.
    const struct { int align; int bottom; } aligns[] = {{0, 360}, {1, 10}, {2, 185}, {255, 185}};
    for (const auto& a : aligns) {
        kPdfPageSettings s;
        s.VerticalAlign = a.align;
        ASSERT_TRUE(PdfPlacePicture(s, 1000, 500, 100, 20, p));
        EXPECT_EQ(p.ImageBottom, a.bottom) << "align " << a.align;
    }
}

TEST(PdfPlacement, MarginsWithoutPrintableAreaFail)
{
    kPdfPageSettings settings;
    settings.MarginLeft = 300;
    settings.MarginRight = 295;  // 595 - 595 = 0 on a portrait page
    kPdfPlacement p;
    EXPECT_FALSE(PdfPlacePicture(settings, 100, 100, 100, 20, p));
    // The reset restores the side margins, so only the height can cause the second refusal. A 100
    // x 200 picture gets a portrait page, whose 842 points the top margin uses up.
    settings = kPdfPageSettings{};
    settings.MarginTop = 842;
    EXPECT_FALSE(PdfPlacePicture(settings, 100, 200, 100, 20, p));
    EXPECT_STREQ(PdfTextNoPrintableArea, "The PDF page margins leave no printable area");
}

// An image is drawn into the unit square, so the matrix carries its width, height, left and
// bottom. Without the q and Q pair the matrices would add up and a second block would be placed
// relative to the first. The last argument is the zero-based block number in the resource name.
TEST(PdfPlacement, ImageOperators)
{
    EXPECT_EQ(PdfImageOperators(450, 225, 196, 360, 0), QByteArray("q\r\n450 0 0 225 196 360 cm\r\n/Im0 Do\r\nQ\r\n"));
    EXPECT_EQ(PdfImageOperators(139, 139, 10, 446, 23), QByteArray("q\r\n139 0 0 139 10 446 cm\r\n/Im23 Do\r\nQ\r\n"));
}

namespace {

QImage pdfLayoutPicture(int pWidth, int pHeight)
{
    QImage image(pWidth, pHeight, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(QRect(pWidth / 4, pHeight / 4, pWidth / 2, pHeight / 2), QColor(200, 30, 30));
    return image;
}

// A whole file of P blocks written onto a memory buffer, with a content stream and text layer.
QByteArray pdfLayoutFile(qint64 pBlocks, const QString& pTitle, const QByteArray& pTextLayer)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    kClassPdfWriter writer(buffer, pBlocks);
    // EXPECT is needed in this helper: gtest's ASSERT macros return without a value, which does
    // not compile in a function that returns bytes.
    EXPECT_TRUE(writer.cWriteHead(842, 595));
    QByteArray content;
    // The drawing operators are collected while the blocks are written, because the content stream
    // follows the images in the file.
    for (qint64 k = 0; k < pBlocks; ++k) {
        QByteArray jpeg;
        EXPECT_TRUE(PdfEncodeJpeg(pdfLayoutPicture(40, 20), jpeg));
        EXPECT_TRUE(writer.cWriteImageBlock(k, 40, 20, jpeg));
        content += PdfImageOperators(40, 20, 10 + 40 * k, 500, k);
    }
    content += pTextLayer;
    EXPECT_TRUE(writer.cWriteTail(content, pTitle, "(D:20260101120000)"));
    return bytes;
}

}  // namespace

TEST(PdfWriter, SinglePageHasTheFixedBytes)
{
    const QByteArray bytes = pdfLayoutFile(1, "Order", QByteArray());
    ASSERT_GT(bytes.size(), 17);
    EXPECT_EQ(bytes.left(17), QByteArray("%PDF-1.4\r\n%\xE2\xE3\xCF\xD3\r\n", 17));
    EXPECT_EQ(bytes.indexOf("1 0 obj\r\n<< /Type /Catalog /Pages 2 0 R >>\r\nendobj\r\n"), 17);
    EXPECT_TRUE(bytes.contains("2 0 obj\r\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\r\nendobj\r\n"));
    EXPECT_TRUE(bytes.contains("3 0 obj\r\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 842 595] /Resources "
                               "<< /XObject << /Im0 4 0 R >> /Font << /FSearch 7 0 R >> >> /Contents 5 0 R "
                               ">>\r\nendobj\r\n"));
    EXPECT_TRUE(bytes.contains("4 0 obj\r\n<< /Type /XObject /Subtype /Image /Width 40 /Height 20 /ColorSpace "
                               "/DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length "));
    // The length is 36 and includes the CRLF after Q, since endstream follows without a line break
    // of its own.
    const QByteArray content = "q\r\n40 0 0 20 10 500 cm\r\n/Im0 Do\r\nQ\r\n";
    EXPECT_TRUE(bytes.contains("5 0 obj\r\n<< /Length " + QByteArray::number(content.size()) + " >>\r\nstream\r\n" +
                               content + "endstream\r\nendobj\r\n"));
    // Text values are hexadecimal UTF-16 after the byte order mark FEFF: the O of "Order" is 004F.
    // An empty value keeps the mark alone.
    EXPECT_TRUE(bytes.contains("6 0 obj\r\n<< /Title <FEFF004F0072006400650072> /Author <FEFF> /Subject <FEFF> "
                               "/Keywords <FEFF> /Creator " +
                               PdfUtf16HexString("VIMO Business Derariz") +
                               " /CreationDate (D:20260101120000) >>\r\nendobj\r\n"));
    EXPECT_TRUE(bytes.contains("7 0 obj\r\n<< /Type /Font /Subtype /Type0 /BaseFont /ArialMT /Encoding "
                               "/Identity-H /DescendantFonts [8 0 R] /ToUnicode 9 0 R >>\r\nendobj\r\n"));
    EXPECT_TRUE(bytes.contains("8 0 obj\r\n<< /Type /Font /Subtype /CIDFontType2 /BaseFont /ArialMT "
                               "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
                               "/FontDescriptor 10 0 R /CIDToGIDMap /Identity /DW 500 >>\r\nendobj\r\n"));
    EXPECT_TRUE(bytes.contains("9 0 obj\r\n<< /Length 356 >>\r\nstream\r\n/CIDInit /ProcSet findresource "
                               "begin\r\n"));
    EXPECT_TRUE(bytes.contains("end\r\nend\r\nendstream\r\nendobj\r\n10 0 obj\r\n<< /Type /FontDescriptor "
                               "/FontName /ArialMT /Flags 32 /FontBBox [-665 -325 2000 1040] /ItalicAngle 0 "
                               "/Ascent 905 /Descent -212 /CapHeight 716 /StemV 80 >>\r\nendobj\r\n"));
    EXPECT_FALSE(bytes.contains("/Producer"));
    EXPECT_FALSE(bytes.contains("/ModDate"));

    // The count 11 is the free entry 0 plus ten objects. Searching for the first entries as well
    // keeps the match away from "startxref".
    const qint64 xref = bytes.indexOf("xref\r\n0 11\r\n0000000000 65535 f\r\n0000000017 00000 n\r\n");
    ASSERT_GT(xref, 0);
    EXPECT_TRUE(bytes.endsWith("trailer\r\n<< /Size 11 /Root 1 0 R /Info 6 0 R >>\r\nstartxref\r\n" +
                               QByteArray::number(xref) + "\r\n%%EOF\r\n"));
    // Every cross-reference entry points at its object's first byte.
    for (int object = 1; object <= 10; ++object) {
        // The two lines before the entries take 6 bytes each and an entry takes 20, so object 3 is
        // read at xref + 12 + 60. The 12 holds only while the count has two digits.
        const qint64 entry = xref + 12 + 20 * object;
        const qint64 offset = bytes.mid(entry, 10).toLongLong();
        EXPECT_EQ(bytes.mid(entry + 10, 10), QByteArray(" 00000 n\r\n")) << object;
        EXPECT_TRUE(bytes.mid(offset).startsWith(QByteArray::number(object) + " 0 obj\r\n")) << object;
    }
    // Only the comment line and the JPEG data leave ASCII.
    const qint64 jpegStart = bytes.indexOf("stream\r\n", bytes.indexOf("4 0 obj")) + 8;
    const qint64 jpegEnd = bytes.indexOf("\r\nendstream\r\nendobj\r\n5 0 obj");
    for (qint64 i = 17; i < bytes.size(); ++i) {
        if (i < jpegStart || i >= jpegEnd) {
            // Where char is signed, a byte such as 0xE2 would be negative and pass the comparison
            // without the cast.
            ASSERT_LT(uchar(bytes[i]), 128) << "byte " << i;
        }
    }
}

// The size must agree with the /Length 356 expected for object 9 above. The range maps each code
// from 0000 to FFFF to itself, so codes in the text layer are the UTF-16 units that readers
// extract.
TEST(PdfWriter, CMapIsTheSixteenLinesOf356Bytes)
{
    const QByteArray cmap = kClassPdfWriter::cCMapText();
    EXPECT_EQ(cmap.size(), 356);
    EXPECT_EQ(cmap.count("\r\n"), 16);
    EXPECT_TRUE(cmap.contains("/CMapName /VIMOUnicode def\r\n"));
    EXPECT_TRUE(cmap.contains("1 beginbfrange\r\n<0000> <FFFF> <0000>\r\nendbfrange\r\n"));
}

// With P blocks the images are objects 4 to P + 3, followed by content P + 4, info P + 5 and the
// font objects P + 6 to P + 9. For 24 blocks that gives 28, 29 and 30 to 33, and a table size of
// 34.
TEST(PdfWriter, ManyBlocksNumberTheObjectsAfterTheBlocks)
{
    const QByteArray bytes = pdfLayoutFile(24, QString(), QByteArray());
    EXPECT_TRUE(bytes.contains("/Resources << /XObject << /Im0 4 0 R /Im1 5 0 R "));
    EXPECT_TRUE(bytes.contains("/Im23 27 0 R >> /Font << /FSearch 30 0 R >> >> /Contents 28 0 R >>"));
    EXPECT_TRUE(bytes.contains("27 0 obj\r\n<< /Type /XObject"));
    EXPECT_TRUE(bytes.contains("29 0 obj\r\n<< /Title <FEFF> /Author"));
    EXPECT_TRUE(bytes.contains("/DescendantFonts [31 0 R] /ToUnicode 32 0 R"));
    EXPECT_TRUE(bytes.contains("/FontDescriptor 33 0 R"));
    EXPECT_TRUE(bytes.contains("xref\r\n0 34\r\n"));
    EXPECT_TRUE(bytes.contains("<< /Size 34 /Root 1 0 R /Info 29 0 R >>"));

    const QString file = vimotest::newTempDir() + "/blocks.pdf";
    ASSERT_TRUE(pdftest::writeFile(file, bytes));
    const pdftest::ToolResult check = qpdfCheck(file);
    // qpdf ends its check with 0 only if it found neither errors nor warnings.
    EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
    EXPECT_EQ(pdfInfoValue(file, "Pages"), "1");
}

TEST(PdfWriter, ReadersAcceptTheFileAndFindTheText)
{
    // The second run and the title hold letters outside ASCII, such as U+00E7, which come back
    // intact only if the codes and their mapping to Unicode agree.
    QList<kPdfTextRun> runs;
    runs.append({QString::fromUtf16(u"Approve order"), QPoint(40, 30), 160, 13, 13});
    runs.append({QString::fromUtf16(u"Ação final"), QPoint(40, 120), 120, 13, 13});
    const QByteArray layer = PdfBuildSearchText(runs, true, kPdfTextFrame{0, 0, 400, 200}, 10, 300, 100, 200);
    const QByteArray bytes = pdfLayoutFile(1, QString::fromUtf16(u"Pedido de compra ção"), layer);
    const QString file = vimotest::newTempDir() + "/layer.pdf";
    ASSERT_TRUE(pdftest::writeFile(file, bytes));

    const pdftest::ToolResult check = qpdfCheck(file);
    EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
    EXPECT_TRUE(check.output.contains("No syntax or stream encoding errors")) << check.output.toStdString();
    EXPECT_EQ(pdfInfoValue(file, "Title"), QString::fromUtf16(u"Pedido de compra ção"));
    EXPECT_EQ(pdfInfoValue(file, "Creator"), "VIMO Business Derariz");
    EXPECT_EQ(pdfInfoValue(file, "Pages"), "1");
    EXPECT_EQ(pdfInfoValue(file, "PDF version"), "1.4");
    EXPECT_TRUE(pdfInfoValue(file, "Page size").startsWith("842 x 595 pts"));
    EXPECT_TRUE(pdfInfoValue(file, "CreationDate").contains("2026")) << pdfInfoValue(file, "CreationDate").toStdString();
    const QString text = pdfText(file);
    EXPECT_TRUE(text.contains("Approve order")) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf16(u"Ação final"))) << text.toStdString();
}

TEST(PdfWriter, JpegIsBaselineWithThreeComponents)
{
    QByteArray jpeg;
    // A grey picture must still give three components, because the image objects declare
    // /DeviceRGB.
    QImage grey(30, 10, QImage::Format_Grayscale8);
    grey.fill(128);
    ASSERT_TRUE(PdfEncodeJpeg(grey, jpeg));
    ASSERT_GT(jpeg.size(), 100);
    EXPECT_TRUE(jpeg.startsWith("\xFF\xD8"));
    // SOF0 (baseline) with 8-bit samples, 10 x 30 and three components; no progressive SOF2.
    const qint64 sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    // Marker and segment length take two bytes each. Then come the sample precision at 4, the
    // height at 5 and 6, the width at 7 and 8, high byte first, and the component count at 9.
    EXPECT_EQ(uchar(jpeg[sof + 4]), 8);
    EXPECT_EQ((uchar(jpeg[sof + 5]) << 8) | uchar(jpeg[sof + 6]), 10);
    EXPECT_EQ((uchar(jpeg[sof + 7]) << 8) | uchar(jpeg[sof + 8]), 30);
    EXPECT_EQ(uchar(jpeg[sof + 9]), 3);
    EXPECT_EQ(jpeg.indexOf(QByteArray("\xFF\xC2", 2)), -1);
    EXPECT_FALSE(PdfEncodeJpeg(QImage(), jpeg));
}

TEST(PdfWriter, FailedDeviceIsReported)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);  // never opened: every write fails
    // The writer does not open the device, so the caller must do so first, as pdfLayoutFile does.
    // The failure shows in the return value and afterwards in cOk.
    kClassPdfWriter writer(buffer, 1);
    EXPECT_FALSE(writer.cWriteHead(595, 842));
    EXPECT_FALSE(writer.cOk());
}
