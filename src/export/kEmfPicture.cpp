/*
 * Builds and reads enhanced metafiles as plain bytes, without any Windows call. cRecord writes six
 * records: the header, two object selections, a white rectangle, one bitmap and the end record.
 * The static methods work on byte arrays handed in, and cReadHeader is the gate that cWriteFrame
 * and cReadBitmap pass through first. Numbers are little-endian and sit at fixed offsets, so the
 * order of the writes in cRecord is the file layout itself.
 */
#include "export/kEmfPicture.h"

#include <QtEndian>

namespace {

constexpr quint32 kEmrHeader = 1;
constexpr quint32 kEmrEof = 14;
constexpr quint32 kEmrSelectObject = 37;
constexpr quint32 kEmrRectangle = 43;
constexpr quint32 kEmrStretchDIBits = 81;
// Stored little-endian, this gives the bytes 20 45 4D 46, which read " EMF" in the file.
constexpr quint32 kEmfSignature = 0x464D4520;
constexpr quint32 kEmfHeaderSize = 108;
// The high bit marks a stock object, which needs no create record and no handle of its own.
constexpr quint32 kStockWhiteBrush = 0x80000000;
constexpr quint32 kStockNullPen = 0x80000008;
constexpr quint32 kSrcCopy = 0x00CC0020;
// The reference device the picture is recorded for: a 96-pixels-per-inch screen, so that a
// model's metafile is the same on every machine.
constexpr int kEmfDeviceWidth = 1920, kEmfDeviceHeight = 1080;
// These go into the header, from which FRenderToMetafile later computes the frame.
constexpr int kEmfDeviceWidthMM = 508, kEmfDeviceHeightMM = 286;

void emfPut32(QByteArray& pBytes, quint32 pValue)
{
    char b[4];
    qToLittleEndian(pValue, b);
    pBytes.append(b, 4);
}

void emfPutRect(QByteArray& pBytes, int pLeft, int pTop, int pRight, int pBottom)
{
    emfPut32(pBytes, quint32(pLeft));
    emfPut32(pBytes, quint32(pTop));
    emfPut32(pBytes, quint32(pRight));
    emfPut32(pBytes, quint32(pBottom));
}

// Does not check the range, so the caller must make sure that four bytes follow pAt.
quint32 emfGet32(const QByteArray& pBytes, int pAt)
{
    return qFromLittleEndian<quint32>(pBytes.constData() + pAt);
}

// data() detaches the array first, so another array sharing the same buffer is not changed.
void emfSet32(QByteArray& pBytes, int pAt, quint32 pValue)
{
    qToLittleEndian(pValue, pBytes.data() + pAt);
}

}  // namespace

// Both sizes are in hundredths of a millimetre. FBytes is replaced only at the end, so a failed
// call keeps the earlier recording.
bool kEmfPicture::cRecord(const QImage& pImage, int pWidthMM100, int pHeightMM100)
{
    if (pImage.isNull() || pImage.width() <= 0 || pImage.height() <= 0)
        return false;
    const int w = pImage.width(), h = pImage.height();
    const QImage rgb = pImage.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull())
        return false;
    // Bitmap rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and are stored as
    // 16.
    const qint64 stride = (qint64(w) * 3 + 3) / 4 * 4;
    const qint64 bitsSize = stride * h;
    if (bitsSize > 0x7FFFFF00LL)
        return false;
    QByteArray bytes;
    bytes.reserve(int(bitsSize) + 512);
    // Header; the sizes and counts are written once the records are known.
    emfPut32(bytes, kEmrHeader);
    emfPut32(bytes, kEmfHeaderSize);
    emfPutRect(bytes, 0, 0, w - 1, h - 1);
    // Bounds and frame name the last position inside, hence the - 1: a width of 25400 is stored as
    // 25399.
    emfPutRect(bytes, 0, 0, std::max(1, pWidthMM100) - 1, std::max(1, pHeightMM100) - 1);
    emfPut32(bytes, kEmfSignature);
    emfPut32(bytes, 0x10000);
    emfPut32(bytes, 0);  // nBytes
    emfPut32(bytes, 0);  // nRecords
    bytes.append(char(1)).append(char(0)).append(char(0)).append(char(0));  // nHandles 1, reserved
    emfPut32(bytes, 0);  // nDescription
    emfPut32(bytes, 0);  // offDescription
    emfPut32(bytes, 0);  // nPalEntries
    emfPut32(bytes, kEmfDeviceWidth);
    emfPut32(bytes, kEmfDeviceHeight);
    emfPut32(bytes, kEmfDeviceWidthMM);
    emfPut32(bytes, kEmfDeviceHeightMM);
    emfPut32(bytes, 0);  // cbPixelFormat
    emfPut32(bytes, 0);  // offPixelFormat
    emfPut32(bytes, 0);  // bOpenGL
    // The same device size once more in micrometres, 508 mm being 508000; these two values
    // complete the 108 header bytes.
    emfPut32(bytes, kEmfDeviceWidthMM * 1000);
    emfPut32(bytes, kEmfDeviceHeightMM * 1000);
    quint32 records = 1;
    // White background: stock white brush, no pen, one rectangle over the whole picture.
    for (quint32 stock : {kStockWhiteBrush, kStockNullPen}) {
        emfPut32(bytes, kEmrSelectObject);
        emfPut32(bytes, 12);
        emfPut32(bytes, stock);
        ++records;
    }
    emfPut32(bytes, kEmrRectangle);
    emfPut32(bytes, 24);
    // Without a pen the rectangle is filled one pixel short at the right and at the bottom, so the
    // + 1 covers the last column and row.
    emfPutRect(bytes, 0, 0, w + 1, h + 1);
    ++records;
    // The picture as one device-independent bitmap stretched onto (0, 0, w, h).
    const quint32 fixed = 80, infoSize = 40;
    emfPut32(bytes, kEmrStretchDIBits);
    // The record size covers fixed part, bitmap header and pixels: a picture of 5 x 2 has 2 * 16 =
    // 32 pixel bytes and a record of 80 + 40 + 32 = 152.
    emfPut32(bytes, quint32(fixed + infoSize + bitsSize));
    emfPutRect(bytes, 0, 0, w - 1, h - 1);
    for (int v : {0, 0, 0, 0, w, h})
        emfPut32(bytes, quint32(v));
    // Offsets count from the start of this record, so the bitmap header lies at 80 and the pixels
    // at 120. cReadBitmap finds these two values at 48 and 56.
    emfPut32(bytes, fixed);
    emfPut32(bytes, infoSize);
    emfPut32(bytes, fixed + infoSize);
    emfPut32(bytes, quint32(bitsSize));
    emfPut32(bytes, 0);  // DIB_RGB_COLORS
    emfPut32(bytes, kSrcCopy);
    emfPut32(bytes, quint32(w));
    emfPut32(bytes, quint32(h));
    emfPut32(bytes, infoSize);
    emfPut32(bytes, quint32(w));
    emfPut32(bytes, quint32(h));  // positive height: rows bottom-up
    bytes.append(char(1)).append(char(0)).append(char(24)).append(char(0));
    for (int i = 0; i < 6; ++i)
        emfPut32(bytes, 0);  // BI_RGB, image size, resolutions, colours
    // Filled with zeros once; the loop writes just the first 3 * w bytes, so the padding stays
    // zero in all rows.
    QByteArray row(int(stride), '\0');
    // The last row goes first, as the positive height demands, and red and blue change places
    // because the bitmap stores blue first.
    for (int y = h - 1; y >= 0; --y) {
        const uchar* source = rgb.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            row[3 * x] = char(source[3 * x + 2]);
            row[3 * x + 1] = char(source[3 * x + 1]);
            row[3 * x + 2] = char(source[3 * x]);
        }
        bytes.append(row);
    }
    ++records;
    // The end record has no palette entries and repeats its own length of 20 as its last field.
    emfPut32(bytes, kEmrEof);
    emfPut32(bytes, 20);
    emfPut32(bytes, 0);
    emfPut32(bytes, 16);
    emfPut32(bytes, 20);
    ++records;
    // Fills the two header fields left at 0 above: the total size at 48 and the record count, 6,
    // at 52.
    emfSet32(bytes, 48, quint32(bytes.size()));
    emfSet32(bytes, 52, records);
    FBytes = bytes;
    return true;
}

bool kEmfPicture::cReadHeader(const QByteArray& pBytes, Header& pHeader)
{
    if (pBytes.size() < int(kEmfHeaderSize) || emfGet32(pBytes, 0) != kEmrHeader)
        return false;
    Header h;
    h.HeaderSize = emfGet32(pBytes, 4);
    auto rect = [&](int pAt) {
        // Built from two corner points, the QRect returns right and bottom exactly as stored, so
        // cWriteFrame can write them back unchanged.
        return QRect(QPoint(int(emfGet32(pBytes, pAt)), int(emfGet32(pBytes, pAt + 4))),
                     QPoint(int(emfGet32(pBytes, pAt + 8)), int(emfGet32(pBytes, pAt + 12))));
    };
    h.Bounds = rect(8);
    h.FrameMM100 = rect(24);
    h.Signature = emfGet32(pBytes, 40);
    h.FileSize = emfGet32(pBytes, 48);
    h.Records = emfGet32(pBytes, 52);
    h.DeviceWidth = int(emfGet32(pBytes, 72));
    h.DeviceHeight = int(emfGet32(pBytes, 76));
    h.MillimetersWidth = int(emfGet32(pBytes, 80));
    h.MillimetersHeight = int(emfGet32(pBytes, 84));
    // The header size must lie within the data because cReadBitmap starts its walk there. pHeader
    // is set only after this test.
    if (h.Signature != kEmfSignature || h.HeaderSize < kEmfHeaderSize || h.HeaderSize > quint32(pBytes.size()))
        return false;
    pHeader = h;
    return true;
}

// Overwrites bytes 8 to 39, four numbers for the bounds and four for the frame. The length does
// not change, so the size stored in the header stays right.
bool kEmfPicture::cWriteFrame(QByteArray& pBytes, const QRect& pBounds, const QRect& pFrameMM100)
{
    Header header;
    if (!cReadHeader(pBytes, header))
        return false;
    const int values[] = {pBounds.left(),      pBounds.top(),      pBounds.right(),      pBounds.bottom(),
                          pFrameMM100.left(), pFrameMM100.top(), pFrameMM100.right(), pFrameMM100.bottom()};
    for (int i = 0; i < 8; ++i)
        emfSet32(pBytes, 8 + 4 * i, quint32(values[i]));
    return true;
}

// Walks the records and returns the first stretched bitmap, provided it has 24 bits per pixel and
// rows stored bottom-up, as cRecord writes it.
QImage kEmfPicture::cReadBitmap(const QByteArray& pBytes)
{
    Header header;
    if (!cReadHeader(pBytes, header))
        return QImage();
    qint64 at = header.HeaderSize;
    while (at + 8 <= pBytes.size()) {
        const quint32 type = emfGet32(pBytes, int(at));
        const quint32 size = emfGet32(pBytes, int(at + 4));
        // A record is at least its type and size, 8 bytes; a size of 0 would keep the loop at the
        // same place for ever.
        if (size < 8 || at + size > pBytes.size())
            return QImage();
        if (type == kEmrStretchDIBits && size >= 80 + 40) {
            const int offInfo = int(emfGet32(pBytes, int(at + 48)));
            const int offBits = int(emfGet32(pBytes, int(at + 56)));
            const int w = int(emfGet32(pBytes, int(at + offInfo + 4)));
            const int h = int(emfGet32(pBytes, int(at + offInfo + 8)));
            const int bpp = qFromLittleEndian<quint16>(pBytes.constData() + at + offInfo + 14);
            const qint64 stride = (qint64(w) * 3 + 3) / 4 * 4;
            if (w <= 0 || h <= 0 || bpp != 24 || offBits + stride * h > qint64(size))
                return QImage();
            QImage image(w, h, QImage::Format_RGB32);
            for (int y = 0; y < h; ++y) {
                // Turns the row order round again: with three rows, y = 0 reads stored row 2.
                const auto* row = reinterpret_cast<const uchar*>(pBytes.constData() + at + offBits + stride * (h - 1 - y));
                auto* target = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < w; ++x)
                    target[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
            }
            return image;
        }
        if (type == kEmrEof)
            break;
        at += size;
    }
    return QImage();
}
