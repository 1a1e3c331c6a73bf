/*
 * Turns rendered pictures into files and checks the type and file names that go with them. A
 * bitmap goes to FSaveBitmapToFile, which picks the encoder by a type name that must already be in
 * normalized form. A metafile takes two steps: FRenderToMetafile renders a bitmap, records it as
 * EMF bytes and corrects the frame, then FSaveMetafileToFile puts those bytes on disk. Bad input
 * is answered with false, mostly with a text in LastError, while a failed BMP, JPG or PNG write
 * raises EExportError.
 */
#include "export/kClassModelExport.h"

#include "export/kEmfPicture.h"
#include "export/kfgPng.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QtEndian>

#include <utility>
#include <vector>

#include <array>

namespace {

const QString kWriterSoftware = QStringLiteral("VIMO Business Derariz");
// The reference device of the metafile: a 96-pixels-per-inch screen of 1920 x 1080 pixels.
constexpr int kWriterDeviceWidth = 1920, kWriterDeviceHeight = 1080;
// At 96 pixels per inch 1920 pixels are 20 inches or 508 mm, and 1080 pixels are 285.75 mm,
// rounded to 286.
constexpr int kWriterDeviceWidthMM = 508, kWriterDeviceHeightMM = 286;

// (a x b) / c rounded to the nearest integer, as the system's MulDiv does; -1 for c = 0.
int writerMulDiv(qint64 pA, qint64 pB, qint64 pC)
{
    if (pC == 0)
        return -1;
    const qint64 product = pA * pB;
    // Integer division cuts towards zero, so half the divisor is first added away from zero: 7 / 2
    // becomes (7 + 1) / 2 = 4 and -7 / 2 becomes (-7 - 1) / 2 = -4.
    const qint64 half = (pC < 0 ? -pC : pC) / 2;
    const qint64 result = ((product < 0) != (pC < 0)) ? (product - half) / pC : (product + half) / pC;
    // Clamped while still 64 bits wide, so a result beyond int ends at the limit and does not wrap
    // round.
    return int(std::clamp<qint64>(result, INT_MIN, INT_MAX));
}

// Writes the encoded picture; a refused write raises the error with the writer's reason.
void writerSave(const QImage& pImage, const QString& pFileName, const char* pFormat, int pQuality, bool pProgressive)
{
    QImageWriter writer(pFileName, pFormat);
    // A negative quality leaves the format's own default in force; the BMP branch relies on this.
    if (pQuality >= 0)
        writer.setQuality(pQuality);
    writer.setProgressiveScanWrite(pProgressive);
    if (!writer.write(pImage))
        throw EExportError(QStringLiteral("The picture file could not be written: ") + pFileName + QStringLiteral(" (")
                           + writer.errorString() + u')');
}

}  // namespace

// Blanks go first, since the dot is looked for only at the front: " .jpeg " becomes ".jpeg",
// "jpeg", "JPEG" and at last "JPG". One dot is removed at most, and only a to z are raised, so the
// result does not depend on the locale.
QString kClassModelExport::FNormalizeImageType(const QString& pType)
{
    QString type = pType;
    while (!type.isEmpty() && type.front().unicode() <= 32)
        type.remove(0, 1);
    while (!type.isEmpty() && type.back().unicode() <= 32)
        type.chop(1);
    if (type.startsWith(u'.'))
        type.remove(0, 1);
    for (QChar& c : type)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return type == QStringLiteral("JPEG") ? QStringLiteral("JPG") : type;
}

QString kClassModelExport::FImageTypeOfFile(const QString& pFileName)
{
    const QString name = pFileName.trimmed();
    // Both separators count, and the dot is searched after the last of them, so a dot in a folder
    // name is no extension: "a.b/plan" gives an empty type. Without a separator both searches give
    // -1 and the name starts at 0.
    const QString last = name.mid(std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')) + 1);
    const qsizetype dot = last.lastIndexOf(u'.');
    return dot < 0 ? QString() : FNormalizeImageType(last.mid(dot));
}

// The answer covers all export types, not just bitmaps: EMF and PDF are accepted here but have no
// branch in FSaveBitmapToFile.
bool kClassModelExport::FIsSupportedImageType(const QString& pType)
{
    static const QStringList supported{QStringLiteral("BMP"), QStringLiteral("JPG"),  QStringLiteral("PNG"),
                                       QStringLiteral("WEBP"), QStringLiteral("EMF"), QStringLiteral("PDF")};
    return supported.contains(FNormalizeImageType(pType));
}

// Judges a bare name, not a path, because separators and the colon are refused: "plan.png" passes,
// "a/plan.png" and "plan." do not. Blanks around the name are ignored for the test, but the
// caller's string keeps them.
bool kClassModelExport::FIsValidFileName(const QString& pFileName)
{
    QString name = pFileName;
    while (!name.isEmpty() && name.front().unicode() <= 32)
        name.remove(0, 1);
    while (!name.isEmpty() && name.back().unicode() <= 32)
        name.chop(1);
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..") || name.endsWith(u'.'))
        return false;
    for (QChar c : name)
        if (c.unicode() < 32 || QStringLiteral("<>:\"/\\|?*").contains(c))
            return false;
    return true;
}

// The type is compared exactly, so "jpg" or ".PNG" ends at the unsupported message; pass it
// through FNormalizeImageType first. WEBP reports a failed write by its result, the other formats
// by an exception.
bool kClassModelExport::FSaveBitmapToFile(const QImage* pBitmap, const QString& pFileName, const QString& pType)
{
    if (!pBitmap || pBitmap->isNull()) {
        LastError = QStringLiteral("The bitmap to save is empty");
        return false;
    }
    if (pType == QStringLiteral("BMP")) {
        // RGB888 has no alpha channel, so transparency is dropped before the file is written.
        writerSave(pBitmap->convertToFormat(QImage::Format_RGB888), pFileName, "bmp", -1, false);
        return true;
    }
    if (pType == QStringLiteral("JPG")) {
        writerSave(*pBitmap, pFileName, "jpg", 90, true);
        return true;
    }
    if (pType == QStringLiteral("PNG")) {
        QByteArray png;
        // The texts are handed over as Latin-1 bytes, so characters of ModelName outside that set
        // are not kept.
        if (!kfgEncodePng(*pBitmap, {{"Title", ModelName.toLatin1()}, {"Description", QByteArray()},
                                        {"Software", kWriterSoftware.toLatin1()}},
                             png))
            throw EExportError(QStringLiteral("The picture could not be encoded as PNG"));
        // With a target set, the encoded bytes are moved there, pFileName is not used and no file
        // appears.
        if (FPngTarget) {
            *FPngTarget = std::move(png);
            return true;
        }
        // QSaveFile writes to a temporary file and replaces the real one in commit(), so after a
        // failure an earlier picture of that name is still whole.
        QSaveFile file(pFileName);
        if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit())
            throw EExportError(QStringLiteral("The picture file could not be written: ") + pFileName + QStringLiteral(" (")
                               + file.errorString() + u')');
        return true;
    }
    if (pType == QStringLiteral("WEBP"))
        return FSaveBitmapAsWebp(pFileName, pBitmap);
    LastError = QStringLiteral("Unsupported image type: ") + pType;
    return false;
}

bool kClassModelExport::FSaveBitmapAsWebp(const QString& pFileName, const QImage* pBitmap)
{
    if (!pBitmap || pBitmap->isNull())
        return false;
    QImageWriter writer(pFileName, "webp");
    writer.setQuality(90);
    return writer.write(pBitmap->convertToFormat(QImage::Format_RGB888));
}

// The result is in hundredths of a millimetre, in spite of the name: 960 pixels on a device of
// 1920 pixels and 508 mm give 960 * 50800 / 1920 = 25400, or 254 mm. Without device data the
// resolution decides, and 96 pixels at 96 per inch give 2540. The lower limit of 1 keeps the frame
// from being empty.
int kClassModelExport::FMetafileSizeMM(int pPixels, int pDeviceResolution, int pDeviceSizeMM, int pLogicalPixelsPerInch)
{
    int result;
    if (pDeviceResolution > 0 && pDeviceSizeMM > 0)
        result = writerMulDiv(pPixels, qint64(pDeviceSizeMM) * 100, pDeviceResolution);
    else
        result = writerMulDiv(pPixels, 2540, pLogicalPixelsPerInch > 0 ? pLogicalPixelsPerInch : 96);
    return std::max(1, result);
}

// Needs a loaded model, a methodology and a positive zoom. pMetafile is touched only in the last
// step, so it keeps its former content on every failure.
bool kClassModelExport::FRenderToMetafile(kEmfPicture* pMetafile, int pZoom)
{
    if (!pMetafile || pZoom <= 0 || !pMethodology || !FlagLoaded)
        return false;
    QImage bitmap;
    if (!FRenderToBitmap(&bitmap, pZoom)) {
        LastError = QStringLiteral("The metafile layout could not be determined");
        return false;
    }
    const int w = bitmap.width(), h = bitmap.height();
    const int widthMM = FMetafileSizeMM(w, kWriterDeviceWidth, kWriterDeviceWidthMM, 96);
    const int heightMM = FMetafileSizeMM(h, kWriterDeviceHeight, kWriterDeviceHeightMM, 96);
    kEmfPicture recorded;
    if (!recorded.cRecord(bitmap, widthMM, heightMM))
        throw EOutOfMemory(QStringLiteral("Out of memory while recording the metafile"));
    // The recording holds its own copy of the pixels, so the bitmap's memory is released before
    // the bytes are handled further. Width and height were taken beforehand.
    bitmap = QImage();
    // The header's frame is set from the picture's own size through the header's device data.
    bool normalized = false;
    QByteArray bytes = recorded.cBytes();
    kEmfPicture::Header header;
    // The two device sizes are divisors below, so they must be at least 1 before the frame is
    // computed.
    if (w > 0 && h > 0 && recorded.cHasHandle() && bytes.size() >= 108 && kEmfPicture::cReadHeader(bytes, header)
        && header.DeviceWidth >= 1 && header.DeviceHeight >= 1 && header.MillimetersWidth >= 1
        && header.MillimetersHeight >= 1) {
        // The extent is measured from the first to the last pixel, hence w - 1: 961 pixels give
        // 960 * 50800 / 1920 = 25400. The inner limit gives a picture one pixel wide an extent as
        // well.
        const QRect frame = header.FrameMM100;
        const int right = frame.left() + std::max(1, writerMulDiv(std::max(1, w - 1), qint64(header.MillimetersWidth) * 100,
                                                                  header.DeviceWidth));
        const int bottom = frame.top() + std::max(1, writerMulDiv(std::max(1, h - 1), qint64(header.MillimetersHeight) * 100,
                                                                  header.DeviceHeight));
        normalized = kEmfPicture::cWriteFrame(bytes, QRect(QPoint(0, 0), QPoint(w - 1, h - 1)),
                                              QRect(frame.topLeft(), QPoint(right, bottom)));
    }
    if (!normalized) {
        LastError = QStringLiteral("The metafile frame could not be normalized");
        return false;
    }
    pMetafile->cSetBytes(bytes);
    return true;
}

bool kClassModelExport::FSaveMetafileToFile(const kEmfPicture* pMetafile, const QString& pFileName)
{
    if (!pMetafile) {
        LastError = QStringLiteral("Metafile was not assigned");
        return false;
    }
    // Only a file written now counts: an older file of that name is no success.
    QSaveFile file(pFileName);
    // The chain stops at the first failure, so commit() runs only after all bytes were accepted.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(pMetafile->cBytes()) == pMetafile->cBytes().size()
                         && file.commit();
    if (written && QFileInfo::exists(pFileName))
        return true;
    LastError = QStringLiteral("The EMF file was not created: ") + pFileName;
    return false;
}
