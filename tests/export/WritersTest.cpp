// Picture and metafile writers: every file read back by an independent reader.
#include "ExportModel.h"

#include "export/kClassModelExport.h"
#include "export/kEmfPicture.h"
#include "support/ObjControlSupport.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QImageReader>
#include <QtEndian>

// Renders the showcase model, saves it through the bitmap and metafile writers, and reads the
// files back. A model must be loaded first; FRenderToBitmap or FRenderToMetafile then makes the
// picture that the matching save method writes. Bitmaps are read with QImageReader and by looking
// at raw bytes, and metafiles through kEmfPicture's static readers and a walk over the records.
// The tests without the fixture check the static helpers for type names, file names and metafile
// sizes.
class Writers : public ExportModelTest
{
protected:
    void loadShowcase(kClassModelExport& pExport)
    {
        // The model has to exist in the repository before FLoadModel can find it, and the exporter
        // has to be prepared before it loads.
        buildShowcase();
        ASSERT_TRUE(pExport.cClassPrepare(Query.get(), Methodology.get(), &StatusList, &IconList));
        ASSERT_TRUE(pExport.FLoadModel(QStringLiteral("M1"))) << pExport.LastError.toStdString();
    }
};

namespace {

QByteArray writersRead(const QString& pFile)
{
    QFile file(pFile);
    // A file that cannot be opened gives an empty array, so it shows up as a failed comparison in
    // the caller.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The tEXt chunks of a PNG file in file order, as keyword=text.
QStringList writersPngTexts(const QByteArray& pPng)
{
    QStringList texts;
    // The chunks follow the 8-byte PNG signature.
    int at = 8;
    while (at + 12 <= pPng.size()) {
        const quint32 length = qFromBigEndian<quint32>(pPng.constData() + at);
        const QByteArray type = pPng.mid(at + 4, 4);
        if (type == "tEXt") {
            const QByteArray body = pPng.mid(at + 8, int(length));
            // A zero byte separates the keyword from the text, and both are Latin-1.
            const int zero = body.indexOf('\0');
            texts << QString::fromLatin1(body.left(zero)) + u'=' + QString::fromLatin1(body.mid(zero + 1));
        }
        // The length field counts the data alone; length, type and checksum add 4 bytes each. A
        // header chunk with 13 data bytes at offset 8 thus puts the next chunk at 33.
        at += 12 + int(length);
    }
    return texts;
}

}  // namespace

TEST(WriterNames, TypesAndFileNames)
{
    // Outer white space, one leading dot and letter case do not matter, and JPEG becomes JPG.
    // "..png" loses just its first dot, so ".PNG" is left and is not supported. An unsupported
    // type such as TIFF is still normalised.
    const struct { const char* in; const char* type; bool supported; } types[] = {
        {"  .jpeg ", "JPG", true}, {"png", "PNG", true}, {".tiff", "TIFF", false}, {"\tWebP\n", "WEBP", true},
        {"emf", "EMF", true}, {".PDF", "PDF", true}, {"..png", ".PNG", false}, {"", "", false},
    };
    for (const auto& t : types) {
        EXPECT_EQ(kClassModelExport::FNormalizeImageType(QString::fromLatin1(t.in)), QString::fromLatin1(t.type)) << t.in;
        EXPECT_EQ(kClassModelExport::FIsSupportedImageType(QString::fromLatin1(t.in)), t.supported) << t.in;
    }
    EXPECT_EQ(kClassModelExport::FImageTypeOfFile(QStringLiteral("/tmp/a.b/Model.Webp ")), QStringLiteral("WEBP"));
    // The dot in the folder name a.b must not be taken for the start of a suffix.
    EXPECT_EQ(kClassModelExport::FImageTypeOfFile(QStringLiteral("/tmp/a.b/Model")), QString());
    EXPECT_EQ(kClassModelExport::FImageTypeOfFile(QStringLiteral("x.JPEG")), QStringLiteral("JPG"));
    // Path separators, a colon, wildcards, control characters, a final dot and blank names are
    // refused; spaces inside or around a name are accepted.
    const struct { const char* name; bool valid; } names[] = {
        {"..", false}, {".", false}, {"model.", false}, {"a:b.png", false}, {"a/b.png", false}, {"a\\b", false},
        {"a\tb.png", false}, {"a|b", false}, {"a?b", false}, {"a*b", false}, {"a<b", false}, {"a\"b", false},
        {"Model 12 final.png", true}, {"  spaced.png  ", true}, {"", false}, {"   ", false},
    };
    for (const auto& n : names)
        EXPECT_EQ(kClassModelExport::FIsValidFileName(QString::fromLatin1(n.name)), n.valid) << n.name;
}

TEST_F(Writers, EveryPictureTypeReadsBackWithThePicture)
{
    kClassModelExport exporter;
    loadShowcase(exporter);
    // Set after loading so that it is the title written to the PNG; its accented letters test the
    // text encoding.
    exporter.ModelName = QStringLiteral("Pedido de ação");
    QImage bitmap;
    QPoint origin;
    ASSERT_TRUE(exporter.FRenderToBitmap(&bitmap, 100, &origin));
    const QString dir = vimotest::newTempDir();
    // A point inside the green picture of the third task, and one of the white border.
    const QPoint green = QPoint(704 + 80, 320 + 20) - origin;
    for (const char* type : {"BMP", "JPG", "PNG", "WEBP"}) {
        const QString file = dir + QStringLiteral("/model.") + QString::fromLatin1(type).toLower();
        ASSERT_TRUE(exporter.FSaveBitmapToFile(&bitmap, file, QString::fromLatin1(type))) << type;
        QImageReader reader(file);
        const QImage back = reader.read();
        ASSERT_FALSE(back.isNull()) << type << reader.errorString().toStdString();
        EXPECT_EQ(back.size(), bitmap.size()) << type;
        EXPECT_LE(objtest::FDistance(back.pixel(green), ExportModelTest::kPictureColor), 24) << type;
        EXPECT_LE(objtest::FDistanceRgb(back.pixel(4, 4), qRgb(255, 255, 255)), 8) << type;
        // Qt reports this format as "jpeg", so the expected name is adapted.
        EXPECT_EQ(QString::fromLatin1(QImageReader::imageFormat(file)).toUpper(), QString::fromLatin1(type).replace("JPG", "JPEG"));
    }
    const QByteArray png = writersRead(dir + QStringLiteral("/model.png"));
    EXPECT_EQ(writersPngTexts(png), (QStringList{QStringLiteral("Title=Pedido de ação"), QStringLiteral("Description="),
                                                 QStringLiteral("Software=VIMO Business Derariz")}));
    // The length is given because the literal contains a zero byte. The 19 bytes are 5 for the
    // keyword, 1 for the zero and 13 of the title, ending with the second accented letter; each
    // accented letter takes one byte, where UTF-8 would need two.
    EXPECT_TRUE(png.contains(QByteArray("Title\0Pedido de a\xE7\xE3o", 19)));
    // Progressive JPEG: a start-of-frame 2 marker.
    EXPECT_TRUE(writersRead(dir + QStringLiteral("/model.jpg")).contains("\xFF\xC2"));
    // Offset 28 of a BMP file holds the bits per pixel in little-endian order, and 0x18 is 24.
    EXPECT_EQ(writersRead(dir + QStringLiteral("/model.bmp")).mid(28, 2), QByteArray("\x18\x00", 2));
    // Types are compared as given.
    EXPECT_FALSE(exporter.FSaveBitmapToFile(&bitmap, dir + QStringLiteral("/x.jpg"), QStringLiteral("jpg")));
    EXPECT_EQ(exporter.LastError, QStringLiteral("Unsupported image type: jpg"));
    // EMF counts as a supported type for FIsSupportedImageType, but it is written by
    // FSaveMetafileToFile and refused here.
    EXPECT_FALSE(exporter.FSaveBitmapToFile(&bitmap, dir + QStringLiteral("/x.emf"), QStringLiteral("EMF")));
    EXPECT_EQ(exporter.LastError, QStringLiteral("Unsupported image type: EMF"));
    // A file that cannot be written raises the writer's failure.
    EXPECT_THROW(exporter.FSaveBitmapToFile(&bitmap, dir + QStringLiteral("/no/such/x.png"), QStringLiteral("PNG")),
                 EExportError);
}

TEST_F(Writers, MetafileHeaderReadsBack)
{
    kClassModelExport exporter;
    loadShowcase(exporter);
    kEmfPicture metafile;
    ASSERT_TRUE(exporter.FRenderToMetafile(&metafile, 100)) << exporter.LastError.toStdString();
    const QString file = vimotest::newTempDir() + QStringLiteral("/model.emf");
    ASSERT_TRUE(exporter.FSaveMetafileToFile(&metafile, file));
    const QByteArray bytes = writersRead(file);
    kEmfPicture::Header header;
    ASSERT_TRUE(kEmfPicture::cReadHeader(bytes, header));
    EXPECT_EQ(header.Signature, 0x464D4520u);
    EXPECT_EQ(header.FileSize, quint32(bytes.size()));
    EXPECT_EQ(header.Records, 6u);
    EXPECT_EQ(header.HeaderSize, 108u);
    const int w = exporter.BitmapWidth, h = exporter.BitmapHeight;
    // Both corners are inclusive, so a width of w ends at w - 1.
    EXPECT_EQ(header.Bounds, QRect(QPoint(0, 0), QPoint(w - 1, h - 1)));
    // The frame: w - 1 by h - 1 pixels in hundredths of a millimetre of the header's device.
    EXPECT_EQ(header.FrameMM100.topLeft(), QPoint(0, 0));
    // The header stores whole hundredths, so rounding may move the value by half a unit.
    EXPECT_NEAR(header.FrameMM100.right(), (w - 1) * header.MillimetersWidth * 100.0 / header.DeviceWidth, 0.51);
    EXPECT_NEAR(header.FrameMM100.bottom(), (h - 1) * header.MillimetersHeight * 100.0 / header.DeviceHeight, 0.51);
    // The records walk to the end record, and the picture inside is the rendered model.
    int at = int(header.HeaderSize), records = 1;
    quint32 last = 0;
    while (at + 8 <= bytes.size()) {
        last = qFromLittleEndian<quint32>(bytes.constData() + at);
        // The second field of a record is its full size, including the 8 bytes of type and size.
        // Ending exactly at the file size shows that all the sizes add up.
        at += int(qFromLittleEndian<quint32>(bytes.constData() + at + 4));
        ++records;
    }
    EXPECT_EQ(at, bytes.size());
    EXPECT_EQ(records, 6);
    EXPECT_EQ(last, 14u);
    const QImage picture = kEmfPicture::cReadBitmap(bytes);
    ASSERT_EQ(picture.size(), QSize(w, h));
    QImage direct;
    ASSERT_TRUE(exporter.FRenderToBitmap(&direct, 100));
    // QImage comparison also takes the pixel format into account, so the direct rendering is
    // converted first.
    EXPECT_EQ(picture, direct.convertToFormat(QImage::Format_RGB32));

    EXPECT_FALSE(exporter.FSaveMetafileToFile(nullptr, file));
    EXPECT_EQ(exporter.LastError, QStringLiteral("Metafile was not assigned"));
    // A missing folder gives false and a text here, whereas the bitmap writer throws EExportError.
    EXPECT_FALSE(exporter.FSaveMetafileToFile(&metafile, vimotest::newTempDir() + QStringLiteral("/no/x.emf")));
    EXPECT_TRUE(exporter.LastError.startsWith(QStringLiteral("The EMF file was not created: ")));
}

TEST(WriterMetafile, SizeInHundredthsOfMillimetre)
{
    // With a device of 1920 pixels and 508 mm, 96 pixels are 96 * 508 * 100 / 1920 = 2540. Without
    // a device size the last argument serves as pixels per inch: 120 * 2540 / 120 = 2540. Zero
    // pixels give 1, not 0.
    EXPECT_EQ(kClassModelExport::FMetafileSizeMM(96, 1920, 508, 96), 2540);
    EXPECT_EQ(kClassModelExport::FMetafileSizeMM(96, 0, 508, 0), 2540);
    EXPECT_EQ(kClassModelExport::FMetafileSizeMM(120, 0, 0, 120), 2540);
    EXPECT_EQ(kClassModelExport::FMetafileSizeMM(0, 1920, 508, 96), 1);
    // A 200 x 100 picture: bounds 0..199 x 0..99 and a frame of 199 x 99 pixels in mm / 100.
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    kEmfPicture picture;
    ASSERT_TRUE(picture.cRecord(image, 5292, 2646));
    kEmfPicture::Header header;
    ASSERT_TRUE(kEmfPicture::cReadHeader(picture.cBytes(), header));
    EXPECT_EQ(header.Bounds, QRect(QPoint(0, 0), QPoint(199, 99)));
    EXPECT_EQ(kEmfPicture::cReadBitmap(picture.cBytes()).pixel(150, 50), qRgb(255, 0, 0));
}
