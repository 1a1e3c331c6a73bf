#include "export/kfgPng.h"

#include <QImage>
#include <QtEndian>

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace {

// What libpng does for these settings, repeated on the direct path: its output buffer, and so the
// size of each IDAT chunk but the last; its zlib parameters for a filtered picture; and the size
// of picture data up to which it narrows zlib's window (and the stream's header) to fit.
constexpr uInt pngIdatSize = 8192;
constexpr int pngWindowBits = 15, pngMemLevel = 8;
constexpr qint64 pngNarrowedWindowSize = 16384;

// libpng's errors jump back to the setjmp in here: nothing with a destructor lives in this
// frame, which a jump out of the middle of a step would skip.
bool pngWriteLibpng(png_structp pPng, png_infop pInfo, const QImage& pImage, png_text* pTexts, int pTextCount,
                    QByteArray& pOut)
{
    if (setjmp(png_jmpbuf(pPng)))
        return false;
    png_set_write_fn(
        pPng, &pOut,
        [](png_structp pPngPtr, png_bytep pData, png_size_t pLength) {
            static_cast<QByteArray*>(png_get_io_ptr(pPngPtr))->append(reinterpret_cast<const char*>(pData), qsizetype(pLength));
        },
        nullptr);
    png_set_IHDR(pPng, pInfo, png_uint_32(pImage.width()), png_uint_32(pImage.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(pPng, 1);
    png_set_filter(pPng, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_text(pPng, pInfo, pTexts, pTextCount);
    png_write_info(pPng, pInfo);
    // Qt's 32-bit pixels lie in memory as blue, green, red and an unused byte.
    png_set_bgr(pPng);
    png_set_filler(pPng, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < pImage.height(); ++y)
        png_write_row(pPng, const_cast<png_bytep>(pImage.constScanLine(y)));
    png_write_end(pPng, nullptr);
    return true;
}

void pngAppend32(QByteArray& pOut, quint32 pValue)
{
    const quint32 value = qToBigEndian(pValue);
    pOut.append(reinterpret_cast<const char*>(&value), 4);
}

void pngChunk(QByteArray& pOut, const char* pType, const uchar* pData, size_t pSize)
{
    pngAppend32(pOut, quint32(pSize));
    pOut.append(pType, 4);
    if (pSize > 0)
        pOut.append(reinterpret_cast<const char*>(pData), qsizetype(pSize));
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(pType), 4);
    if (pSize > 0)
        crc = crc32(crc, pData, uInt(pSize));
    pngAppend32(pOut, quint32(crc));
}

// One row as libpng filters it: the filter's byte, then red, green and blue of each pixel less
// those of the pixel before it.
void pngSubRow(const QRgb* pPixels, int pWidth, uchar* pRow)
{
    pRow[0] = 1;
    uchar* out = pRow + 1;
    quint32 before = 0;
    for (int x = 0; x < pWidth; ++x) {
        const quint32 pixel = pPixels[x];
        out[0] = uchar((pixel >> 16) - (before >> 16));
        out[1] = uchar((pixel >> 8) - (before >> 8));
        out[2] = uchar(pixel - before);
        out += 3;
        before = pixel;
    }
}

}  // namespace

bool kfgEncodePngLibpng(const QImage& pImage, const std::vector<std::pair<const char*, QByteArray>>& pTexts,
                        QByteArray& pPng)
{
    const QImage image = pImage.format() == QImage::Format_RGB32 ? pImage : pImage.convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return false;
    std::vector<png_text> texts(pTexts.size());
    for (size_t i = 0; i < pTexts.size(); ++i) {
        texts[i].compression = PNG_TEXT_COMPRESSION_NONE;
        texts[i].key = const_cast<char*>(pTexts[i].first);
        texts[i].text = const_cast<char*>(pTexts[i].second.constData());
        texts[i].text_length = size_t(pTexts[i].second.size());
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    const bool written = info && pngWriteLibpng(png, info, image, texts.data(), int(texts.size()), pPng);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return written;
}

bool kfgEncodePng(const QImage& pImage, const std::vector<std::pair<const char*, QByteArray>>& pTexts,
                  QByteArray& pPng)
{
    const int width = pImage.width(), height = pImage.height();
    const qint64 rowBytes = 3 * qint64(width) + 1;
    // libpng converts each row to RGB, copies it and filters it in passes of their own, a third of
    // the encoding's time; here one pass does all three. Small pictures, whose zlib stream libpng
    // shapes otherwise, a picture one pixel wide, which it leaves unfiltered, and any other pixel
    // format or text take libpng's own way.
    bool plainTexts = true;
    for (const auto& text : pTexts) {
        const qsizetype key = qsizetype(std::strlen(text.first));
        // libpng rewrites a keyword with blanks or other characters, and ends a text at a NUL.
        plainTexts = plainTexts && key >= 1 && key <= 79 && !text.second.contains('\0')
                     && std::all_of(text.first, text.first + key, [](char pChar) { return pChar > 32 && pChar < 127; });
    }
    if (pImage.format() != QImage::Format_RGB32 || width <= 1 || height <= 0 || !plainTexts
        || rowBytes * height <= pngNarrowedWindowSize || rowBytes > (qint64(1) << 30))
        return kfgEncodePngLibpng(pImage, pTexts, pPng);

    z_stream stream{};
    if (deflateInit2(&stream, 1, Z_DEFLATED, pngWindowBits, pngMemLevel, Z_FILTERED) != Z_OK)
        return false;
    struct Ended
    {
        z_stream& Stream;
        ~Ended() { deflateEnd(&Stream); }
    } ended{stream};

    pPng.clear();
    static const uchar signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    pPng.append(reinterpret_cast<const char*>(signature), 8);
    uchar header[13];
    qToBigEndian(quint32(width), header);
    qToBigEndian(quint32(height), header + 4);
    header[8] = 8;
    header[9] = PNG_COLOR_TYPE_RGB;
    header[10] = header[11] = header[12] = 0;
    pngChunk(pPng, "IHDR", header, sizeof header);
    for (const auto& text : pTexts) {
        QByteArray data(text.first);
        data.append('\0');
        data.append(text.second);
        pngChunk(pPng, "tEXt", reinterpret_cast<const uchar*>(data.constData()), size_t(data.size()));
    }

    std::vector<uchar> row(static_cast<size_t>(rowBytes));
    std::vector<uchar> idat(pngIdatSize);
    stream.next_out = idat.data();
    stream.avail_out = pngIdatSize;
    for (int y = 0; y < height; ++y) {
        pngSubRow(reinterpret_cast<const QRgb*>(pImage.constScanLine(y)), width, row.data());
        const int flush = y == height - 1 ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = row.data();
        stream.avail_in = uInt(rowBytes);
        // As libpng does it: a full buffer is an IDAT chunk; the end of the stream writes the rest.
        for (;;) {
            const int result = deflate(&stream, flush);
            if (stream.avail_out == 0) {
                pngChunk(pPng, "IDAT", idat.data(), pngIdatSize);
                stream.next_out = idat.data();
                stream.avail_out = pngIdatSize;
                if (result == Z_OK && flush != Z_NO_FLUSH)
                    continue;
            }
            if (result == Z_OK) {
                if (stream.avail_in == 0) {
                    if (flush == Z_FINISH)
                        return false;
                    break;
                }
            } else if (result == Z_STREAM_END && flush == Z_FINISH) {
                if (pngIdatSize - stream.avail_out > 0)
                    pngChunk(pPng, "IDAT", idat.data(), pngIdatSize - stream.avail_out);
                break;
            } else {
                return false;
            }
        }
    }
    pngChunk(pPng, "IEND", nullptr, 0);
    return true;
}
