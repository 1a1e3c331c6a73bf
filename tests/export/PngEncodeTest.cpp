// The pictures' PNG encoder: the bytes libpng writes for the same settings, for every kind of
// picture the exports make, and a file an independent reader decodes to the same pixels.
#include "export/kfgPng.h"

#include "support/TestEnv.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using PngTexts = std::vector<std::pair<const char*, QByteArray>>;

// PNG text chunks are Latin-1, so the accented letters are given as single bytes, E7 and E3. The
// empty description still gets a chunk of its own; the reader script counts three.
const PngTexts pngModelTexts{{"Title", QByteArray("Pedido de a\xE7\xE3o")},
                             {"Description", QByteArray()},
                             {"Software", QByteArray("VIMO Business Derariz")}};

// A diagram as the renderer leaves it: white, boxes with borders and names, lines, an
// anti-aliased curve.
QImage pngDiagram(int pWidth, int pHeight)
{
    QImage image(pWidth, pHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Boxes stand 170 pixels apart and are 120 wide, so each 50-pixel line ends where the next box
    // begins. A picture too small for a box, such as 40 x 30, gets only the ellipse.
    for (int y = 20; y + 60 < pHeight; y += 110)
        for (int x = 20; x + 120 < pWidth; x += 170) {
            painter.setPen(QPen(QColor(40, 60, 120), 2));
            // The remainders keep the channels in range: red from 200 to 249, blue from 216 to
            // 255.
            painter.setBrush(QColor(200 + (x % 50), 220, 255 - (y % 40)));
            painter.drawRoundedRect(x, y, 120, 60, 8, 8);
            painter.drawText(QRect(x, y, 120, 60), Qt::AlignCenter, QStringLiteral("Tarea %1").arg(x + y));
            painter.drawLine(x + 120, y + 30, x + 170, y + 30);
        }
    painter.setPen(QPen(Qt::red, 3));
    painter.drawEllipse(QRectF(pWidth * 0.1, pHeight * 0.1, pWidth * 0.8, pHeight * 0.8));
    return image;
}

QImage pngNoise(int pWidth, int pHeight, quint32 pSeed)
{
    QImage image(pWidth, pHeight, QImage::Format_RGB32);
    // A fixed seed gives the same pixels on each run. Random pixels hardly compress, which makes
    // the data stream long enough to test how it is split into chunks.
    QRandomGenerator random(pSeed);
    for (int y = 0; y < pHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < pWidth; ++x)
            row[x] = 0xFF000000u | (random.generate() & 0xFFFFFFu);
    }
    return image;
}

QImage pngFilled(int pWidth, int pHeight, QRgb pColor)
{
    QImage image(pWidth, pHeight, QImage::Format_RGB32);
    image.fill(pColor);
    return image;
}

}  // namespace

// Encodes each picture with both encoders and requires identical files, so a difference in
// filtering, compression, chunk splitting or text handling shows up as a failure.
TEST(PngEncode, BytesAreLibpngsForEveryKindOfPicture)
{
    // An unused byte that is not 0xFF must not reach the file, as libpng strips it.
    QImage stray = pngDiagram(300, 200);
    // One pixel in each row, along a diagonal, gets 12 in place of FF in its top byte; the mask
    // leaves the colour bits alone.
    for (int y = 0; y < stray.height(); ++y)
        reinterpret_cast<QRgb*>(stray.scanLine(y))[y % stray.width()] &= 0x12FFFFFFu;
    // The narrow pictures make rows of only a few bytes: a row is 3 x width + 1, so widths 1 to 7
    // give 4 to 22. The two 60-pixel cases lie on either side of 16,384 bytes of filtered data: 91
    // rows of 181 bytes are 16,471 and 90 rows are 16,290.
    const struct
    {
        const char* Name;
        QImage Image;
        PngTexts Texts;
    } cases[] = {
        {"diagram", pngDiagram(1600, 1100), pngModelTexts},
        {"noise, many chunks", pngNoise(900, 700, 7), pngModelTexts},
        {"one column, many rows", pngNoise(1, 9000, 3), pngModelTexts},
        {"two columns, many rows", pngNoise(2, 9000, 3), pngModelTexts},
        {"four columns", pngNoise(4, 5000, 13), pngModelTexts},
        {"five columns", pngNoise(5, 4000, 17), pngModelTexts},
        {"seven columns", pngNoise(7, 3000, 19), pngModelTexts},
        {"odd width", pngNoise(333, 222, 23), pngModelTexts},
        {"one row", pngNoise(8000, 1, 5), pngModelTexts},
        {"white, tiny stream", pngFilled(2000, 1500, 0xFFFFFFFFu), pngModelTexts},
        {"just past libpng's narrowed window", pngNoise(60, 91, 11), pngModelTexts},
        {"within libpng's narrowed window", pngNoise(60, 90, 11), pngModelTexts},
        {"small", pngDiagram(40, 30), pngModelTexts},
        {"no texts", pngDiagram(500, 400), PngTexts{}},
        {"a text with a NUL", pngDiagram(500, 400), PngTexts{{"Title", QByteArray("a\0b", 3)}}},
        {"a keyword with blanks", pngDiagram(500, 400), PngTexts{{" Title  x ", QByteArray("t")}}},
        {"unused byte not 0xFF", stray, pngModelTexts},
        {"another pixel format", pngDiagram(700, 500).convertToFormat(QImage::Format_ARGB32), pngModelTexts},
    };
    for (const auto& c : cases) {
        QByteArray direct, reference;
        ASSERT_TRUE(kfgEncodePng(c.Image, c.Texts, direct)) << c.Name;
        ASSERT_TRUE(kfgEncodePngLibpng(c.Image, c.Texts, reference)) << c.Name;
        // Two empty results would compare equal. The signature, IHDR, IEND and the frame of one
        // IDAT chunk already take 8 + 25 + 12 + 12 = 57 bytes.
        EXPECT_GT(direct.size(), 60) << c.Name;
        // Compared as a plain truth value, so a failure prints the two sizes and not the whole
        // files.
        EXPECT_TRUE(direct == reference) << c.Name << ": " << direct.size() << " bytes against libpng's "
                                         << reference.size();
    }
}

// The file python3's zlib inflates to the filtered rows of the picture's own pixels, chunk by
// chunk as a reader finds them (each CRC checked).
TEST(PngEncode, IndependentReaderGetsThePixels)
{
    const QImage image = pngDiagram(1200, 800);
    QByteArray png;
    ASSERT_TRUE(kfgEncodePng(image, pngModelTexts, png));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pngFile = dir.filePath(QStringLiteral("model.png"));
    const QString rawFile = dir.filePath(QStringLiteral("model.raw"));
    QFile file(pngFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(png) == png.size());
    // Closing flushes the data before the other process opens the file.
    file.close();
    // Each chunk takes 12 bytes beside its body: length, kind and CRC. The script expects 8-bit
    // RGB and filter type 1 on every row, which stores each byte as the difference from the one 3
    // bytes earlier; adding them back modulo 256 restores the pixels. A failed assert ends Python
    // with a non-zero exit code.
    const char* script = R"(
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n'
at, idat, width, height, kinds = 8, b'', 0, 0, []
while at < len(data):
    length, kind = struct.unpack('>I4s', data[at:at + 8])
    body = data[at + 8:at + 8 + length]
    assert struct.unpack('>I', data[at + 8 + length:at + 12 + length])[0] == zlib.crc32(kind + body)
    kinds.append(kind)
    if kind == b'IHDR':
        width, height, depth, colour, _, _, _ = struct.unpack('>IIBBBBB', body)
        assert (depth, colour) == (8, 2)
    if kind == b'IDAT':
        idat += body
    at += 12 + length
assert kinds[0] == b'IHDR' and kinds[-1] == b'IEND' and kinds.count(b'tEXt') == 3
rows = zlib.decompress(idat)
stride = 3 * width + 1
out = bytearray()
for y in range(height):
    row = rows[y * stride:(y + 1) * stride]
    assert row[0] == 1
    pixels = bytearray(row[1:])
    for i in range(3, len(pixels)):
        pixels[i] = (pixels[i] + pixels[i - 3]) & 255
    out += pixels
open(sys.argv[2], 'wb').write(out)
)";
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(script), pngFile, rawFile});
    // This is also false when python3 cannot be started.
    ASSERT_TRUE(python.waitForFinished(120000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    QFile raw(rawFile);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray pixels = raw.readAll();
    // Must hold before the loop, which indexes the buffer by the picture's own size: 3 x 1200 x
    // 800 = 2,880,000 bytes.
    ASSERT_EQ(pixels.size(), qsizetype(3) * image.width() * image.height());
    // Mismatches are counted, so a bad file gives one failure and not up to 960,000.
    int wrong = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const auto* rgb = reinterpret_cast<const uchar*>(pixels.constData()) + (qsizetype(y) * image.width() + x) * 3;
            // The top byte of an RGB32 pixel carries no colour, so it is set to FF to match what
            // qRgb returns.
            wrong += qRgb(rgb[0], rgb[1], rgb[2]) != (row[x] | 0xFF000000u);
        }
    }
    EXPECT_EQ(wrong, 0);
}
