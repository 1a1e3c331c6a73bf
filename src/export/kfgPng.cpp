#include "export/kfgPng.h"

#include <QImage>
#include <QtEndian>

#include <png.h>
#include <zlib.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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
// The header zlib writes for that window and the fastest level.
constexpr uchar pngZlibHeader[2] = {0x78, 0x01};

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

// Pixels pFirst .. pWidth - 1 of the row, each less the one before it; what the row's first
// pFirst pixels take is written already.
void pngSubPixels(const QRgb* pPixels, int pFirst, int pWidth, uchar* pRow)
{
    constexpr quint32 high = 0x80808080u;
    uchar* out = pRow + 1 + 3 * qsizetype(pFirst);
    quint32 before = pFirst > 0 ? pPixels[pFirst - 1] : 0;
    for (int x = pFirst; x < pWidth; ++x) {
        const quint32 pixel = pPixels[x];
        // Each byte less the same byte of the pixel before, without borrowing from the next.
        const quint32 difference = ((pixel | high) - (before & ~high)) ^ ((pixel ^ ~before) & high);
        // Memory holds blue, green, red: the file wants red, green, blue.
        const quint32 rgb = qFromBigEndian(difference) >> 8;
        std::memcpy(out, &rgb, 4);
        out += 3;
        before = pixel;
    }
}

#if defined(__x86_64__)
// The row's pixels four at a time, those left over one by one.
__attribute__((target("ssse3"))) void pngSubRowSsse3(const QRgb* pPixels, int pWidth, uchar* pRow)
{
    uchar* out = pRow + 1;
    int x = 0;
    const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    if (pWidth >= 5) {
        // The first pixel less nothing, then each group less the group one pixel before it.
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pPixels));
        const __m128i firstBefore = _mm_slli_si128(first, 4);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(_mm_sub_epi8(first, firstBefore), order));
        out += 12;
        for (x = 4; x + 4 <= pWidth; x += 4) {
            const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pPixels + x));
            const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pPixels + x - 1));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(_mm_sub_epi8(pixels, before), order));
            out += 12;
        }
    }
    pngSubPixels(pPixels, x, pWidth, pRow);
}

// zlib's checksum of the picture data, 32 bytes a step (the sums kept below the modulus as
// zlib keeps them: at most 5552 bytes between reductions).
__attribute__((target("ssse3"))) uLong pngAdler32Ssse3(uLong pAdler, const uchar* pData, size_t pSize)
{
    constexpr quint32 base = 65521;
    constexpr size_t block = 32, most = 5552 / block;
    quint32 s1 = quint32(pAdler & 0xFFFF), s2 = quint32(pAdler >> 16);
    size_t blocks = pSize / block;
    pSize -= blocks * block;
    const __m128i tap1 = _mm_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17);
    const __m128i tap2 = _mm_setr_epi8(16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    const __m128i zero = _mm_setzero_si128();
    const __m128i ones = _mm_set1_epi16(1);
    while (blocks > 0) {
        size_t n = std::min(blocks, most);
        blocks -= n;
        __m128i previous = _mm_set_epi32(0, 0, 0, int(s1 * quint32(n)));
        __m128i sum2 = _mm_set_epi32(0, 0, 0, int(s2));
        __m128i sum1 = _mm_setzero_si128();
        do {
            const __m128i bytes1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pData));
            const __m128i bytes2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pData + 16));
            previous = _mm_add_epi32(previous, sum1);
            sum1 = _mm_add_epi32(sum1, _mm_sad_epu8(bytes1, zero));
            sum2 = _mm_add_epi32(sum2, _mm_madd_epi16(_mm_maddubs_epi16(bytes1, tap1), ones));
            sum1 = _mm_add_epi32(sum1, _mm_sad_epu8(bytes2, zero));
            sum2 = _mm_add_epi32(sum2, _mm_madd_epi16(_mm_maddubs_epi16(bytes2, tap2), ones));
            pData += block;
        } while (--n > 0);
        sum2 = _mm_add_epi32(sum2, _mm_slli_epi32(previous, 5));
        sum1 = _mm_add_epi32(sum1, _mm_shuffle_epi32(sum1, _MM_SHUFFLE(2, 3, 0, 1)));
        sum1 = _mm_add_epi32(sum1, _mm_shuffle_epi32(sum1, _MM_SHUFFLE(1, 0, 3, 2)));
        s1 += quint32(_mm_cvtsi128_si32(sum1));
        sum2 = _mm_add_epi32(sum2, _mm_shuffle_epi32(sum2, _MM_SHUFFLE(2, 3, 0, 1)));
        sum2 = _mm_add_epi32(sum2, _mm_shuffle_epi32(sum2, _MM_SHUFFLE(1, 0, 3, 2)));
        s2 = quint32(_mm_cvtsi128_si32(sum2));
        s1 %= base;
        s2 %= base;
    }
    return adler32(uLong(s2) << 16 | s1, pData, uInt(pSize));
}

bool pngHasSsse3()
{
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif

// One row as libpng filters it: the filter's byte, then red, green and blue of each pixel less
// those of the pixel before it. The row has 16 bytes to spare at its end: the pixels' bytes are
// stored in whole words, each overwritten in part by the next.
void pngSubRow(const QRgb* pPixels, int pWidth, uchar* pRow)
{
    pRow[0] = 1;
#if defined(__x86_64__)
    if (pngHasSsse3())
        return pngSubRowSsse3(pPixels, pWidth, pRow);
#endif
    pngSubPixels(pPixels, 0, pWidth, pRow);
}

uLong pngAdler32(uLong pAdler, const uchar* pData, size_t pSize)
{
#if defined(__x86_64__)
    if (pngHasSsse3())
        return pngAdler32Ssse3(pAdler, pData, pSize);
#endif
    return adler32_z(pAdler, pData, pSize);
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

    // The zlib stream is written around a raw deflate stream, with the header zlib gives these
    // parameters and its checksum computed here, faster than zlib does.
    z_stream stream{};
    if (deflateInit2(&stream, 1, Z_DEFLATED, -pngWindowBits, pngMemLevel, Z_FILTERED) != Z_OK)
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

    // The row with room for the filter's whole-word stores past its end.
    std::vector<uchar> row(static_cast<size_t>(rowBytes) + 16);
    std::vector<uchar> idat(pngIdatSize);
    // The IDAT chunks are the zlib stream cut at each full buffer, as libpng cuts them.
    const auto put = [&](uchar pByte) {
        *stream.next_out++ = pByte;
        if (--stream.avail_out == 0) {
            pngChunk(pPng, "IDAT", idat.data(), pngIdatSize);
            stream.next_out = idat.data();
            stream.avail_out = pngIdatSize;
        }
    };
    stream.next_out = idat.data();
    stream.avail_out = pngIdatSize;
    put(pngZlibHeader[0]);
    put(pngZlibHeader[1]);
    uLong adler = adler32(0L, nullptr, 0);
    for (int y = 0; y < height; ++y) {
        pngSubRow(reinterpret_cast<const QRgb*>(pImage.constScanLine(y)), width, row.data());
        adler = pngAdler32(adler, row.data(), size_t(rowBytes));
        const int flush = y == height - 1 ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = row.data();
        stream.avail_in = uInt(rowBytes);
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
                for (const int shift : {24, 16, 8, 0})
                    put(uchar(adler >> shift));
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
