#include "export/kClassModelExport.h"

#include "diagram/kClassPrintCxn.h"
#include "diagram/kClassPrintObj.h"
#include "export/kClassPdfWriter.h"
#include "export/kfgPdf.h"
#include "platform/kCanvas.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QSaveFile>

#include <cmath>
#include <future>
#include <limits>
#include <utility>

namespace {

// Diagram text is laid out at a fixed resolution, so every export of a model looks the same.
constexpr int kPdfCanvasPixelsPerInch = 96;

// The platform's file error when the target cannot be created or written.
[[noreturn]] void PdfRaiseFileError(const QString& pFileName, const QString& pReason)
{
    throw EExportError(QStringLiteral("Cannot create file \"%1\". %2").arg(pFileName, pReason));
}

// A picture of the given size; a failed allocation is an out-of-memory failure, which the
// export retries at a lower zoom.
QImage PdfNewBitmap(qint64 pWidth, qint64 pHeight)
{
    QImage bitmap(int(pWidth), int(pHeight), kExportPixelFormat);
    if (bitmap.isNull())
        throw EOutOfMemory(QStringLiteral("Out of memory"));
    return bitmap;
}

qint64 PdfFloorDiv(qint64 pValue, qint64 pDivisor)
{
    qint64 q = pValue / pDivisor;
    if ((pValue % pDivisor != 0) && ((pValue < 0) != (pDivisor < 0)))
        --q;
    return q;
}

qint64 PdfCeilDiv(qint64 pValue, qint64 pDivisor)
{
    return -PdfFloorDiv(-pValue, pDivisor);
}

// Encodes one block at a time on its own thread; the block's memory must stay untouched until
// the encoding is taken or waited for.
class PdfBlockEncoder
{
public:
    PdfBlockEncoder() = default;
    PdfBlockEncoder(const PdfBlockEncoder&) = delete;
    PdfBlockEncoder& operator=(const PdfBlockEncoder&) = delete;
    ~PdfBlockEncoder() { cWait(); }

    void cStart(qint64 pIndex, const QImage& pBlock)
    {
        FIndex = pIndex;
        FJpeg.clear();
        FDone = std::async(std::launch::async, [this, pBlock] { return PdfEncodeJpeg(pBlock, FJpeg); });
    }
    bool cPending() const { return FDone.valid(); }
    qint64 cIndex() const { return FIndex; }
    // The encoded block; a failed encoding is an out-of-memory failure.
    QByteArray cTake()
    {
        if (!FDone.get())
            throw EOutOfMemory(QStringLiteral("Out of memory"));
        return std::exchange(FJpeg, QByteArray());
    }
    void cWait()
    {
        if (FDone.valid())
            FDone.wait();
    }

private:
    qint64 FIndex = 0;
    QByteArray FJpeg;
    std::future<bool> FDone;
};

}  // namespace

bool kClassModelExport::FPdfPlacePicture(int pWidth, int pHeight, int pZoom, int pLandscapeThreshold,
                                         kPdfPlacement& pPlacement, QString& pError) const
{
    kPdfPageSettings settings;
    settings.PageWidth = PdfPageWidth;
    settings.PageHeight = PdfPageHeight;
    settings.OrientationFixed = PdfOrientationFixed;
    settings.Landscape = PdfLandscape;
    settings.MarginLeft = PdfMarginLeft;
    settings.MarginRight = PdfMarginRight;
    settings.MarginTop = PdfMarginTop;
    settings.MarginBottom = PdfMarginBottom;
    settings.VerticalAlign = PdfVerticalAlign;
    if (!PdfPlacePicture(settings, pWidth, pHeight, pZoom, pLandscapeThreshold, pPlacement)) {
        pError = QString::fromLatin1(PdfTextNoPrintableArea);
        return false;
    }
    return true;
}

void kClassModelExport::FBuildPdfSearchText(int pImageLeft, int pImageBottom, QByteArray& pText,
                                            int pImageHeight, int pImageWidth)
{
    pText.clear();
    if (!PdfSearchableText || BitmapWidth <= 0 || BitmapHeight <= 0 || pImageWidth <= 0 || pImageHeight <= 0)
        return;
    QList<kPdfTextRun> runs;
    const auto collect = [&runs](const auto& pRecord) {
        for (int i = 0; i < pRecord.cTextRunCount(); ++i) {
            kPdfTextRun run;
            pRecord.cTextRunText(i, run.Text);
            run.Position = pRecord.cTextRunPos(i);
            run.Width = pRecord.cTextRunWidth(i);
            run.Ascent = pRecord.cTextRunAscent(i);
            run.EmHeight = pRecord.cTextRunEmHeight(i);
            runs.append(run);
        }
    };
    for (const auto& object : Objects)
        collect(*object);
    for (const auto& connector : Connectors)
        if (FCxnTouchesObject(*connector))
            collect(*connector);
    pText = PdfBuildSearchText(runs, PdfSearchableText,
                               kPdfTextFrame{CropOffsetX, CropOffsetY, BitmapWidth, BitmapHeight}, pImageLeft,
                               pImageBottom, pImageHeight, pImageWidth);
}

bool kClassModelExport::FSaveBitmapAsPdf(const QImage* pBitmap, const QString& pFileName, int pZoom,
                                         int pLandscapeThreshold)
{
    if (!pBitmap || pBitmap->isNull() || pBitmap->width() <= 0 || pBitmap->height() <= 0 || pZoom <= 0) {
        LastError = QStringLiteral("The bitmap used to create the PDF is invalid");
        return false;
    }
    kPdfPlacement place;
    QString placeError;
    if (!FPdfPlacePicture(pBitmap->width(), pBitmap->height(), pZoom, pLandscapeThreshold, place, placeError)) {
        LastError = placeError;
        return false;
    }
    QByteArray jpeg;
    if (!PdfEncodeJpeg(*pBitmap, jpeg))
        throw EOutOfMemory(QStringLiteral("Out of memory"));

    // The whole file is built in memory and saved in one step.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    kClassPdfWriter writer(buffer, 1);
    writer.cWriteHead(place.PageWidth, place.PageHeight);
    writer.cWriteImageBlock(0, pBitmap->width(), pBitmap->height(), jpeg);
    jpeg.clear();
    QByteArray content = PdfImageOperators(place.ImageWidth, place.ImageHeight, place.ImageLeft, place.ImageBottom, 0);
    QByteArray layer;
    FBuildPdfSearchText(place.ImageLeft, place.ImageBottom, layer, place.ImageHeight, place.ImageWidth);
    content += layer;
    writer.cWriteTail(content, ModelName, PdfDateString());
    if (!writer.cOk())
        throw EOutOfMemory(QStringLiteral("Out of memory"));
    buffer.close();

    // Written beside the target and put in its place at the end, so a failed save never leaves a
    // half-written file where an earlier export was.
    QSaveFile file(pFileName);
    if (!file.open(QIODevice::WriteOnly))
        PdfRaiseFileError(pFileName, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.commit())
        PdfRaiseFileError(pFileName, file.errorString());
    if (!QFile::exists(pFileName)) {
        LastError = QStringLiteral("The PDF file was not created: ") + pFileName;
        return false;
    }
    return true;
}

bool kClassModelExport::FSaveTiledPdf(const QString& pFileName, int pLandscapeThreshold, int pZoom)
{
    if (pZoom < 1) {
        LastError = QStringLiteral("The PDF model zoom must be greater than zero");
        return false;
    }
    const qint64 boundsWidth = qint64(ModelBounds.Right) - ModelBounds.Left;
    const qint64 boundsHeight = qint64(ModelBounds.Bottom) - ModelBounds.Top;
    const int layoutZoom = PdfTiledLayoutZoom(pZoom, boundsWidth, boundsHeight);

    // The whole model once at the layout zoom gives the extent and place of the drawing.
    kPdfTiledPicture picture;
    {
        QImage layout;
        QPoint layoutOrigin;
        if (!FRenderToBitmap(&layout, layoutZoom, &layoutOrigin)) {
            LastError = QStringLiteral("The tiled PDF layout could not be determined");
            return false;
        }
        picture = PdfTiledPictureOf(pZoom, layoutZoom, layout.width(), layout.height(), layoutOrigin);
    }
    const qint64 width = picture.Width;
    const qint64 height = picture.Height;
    if (width > std::numeric_limits<qint32>::max() || height > std::numeric_limits<qint32>::max()) {
        LastError = QStringLiteral("The tiled PDF bitmap dimensions exceed the supported range");
        return false;
    }
    const qint64 ox = picture.OriginX;
    const qint64 oy = picture.OriginY;
    // The logical rectangle the full picture covers, exactly: v = zoom / 100.
    DrawnBounds = TRect{int(PdfFloorDiv(ox * 100, pZoom)), int(PdfFloorDiv(oy * 100, pZoom)),
                        int(PdfCeilDiv((ox + width) * 100, pZoom)), int(PdfCeilDiv((oy + height) * 100, pZoom))};

    kPdfPlacement place;
    QString placeError;
    if (!FPdfPlacePicture(int(width), int(height), pZoom, pLandscapeThreshold, place, placeError)) {
        LastError = QStringLiteral("The PDF page margins leave no printable area");
        return false;
    }
    const kPdfTileGrid grid = PdfTileGridOf(width, height);
    const qint64 blockCount = grid.Count();
    if (blockCount < 1 || blockCount > PdfMaxTiles) {
        LastError = QStringLiteral("The tiled PDF requires too many image blocks");
        return false;
    }

    // A page this large is never held whole: the file grows on disk beside the target and takes
    // its place only when complete, so a failure leaves an earlier export untouched.
    QSaveFile file(pFileName);
    if (!file.open(QIODevice::WriteOnly))
        PdfRaiseFileError(pFileName, file.errorString());
    kClassPdfWriter writer(file, blockCount);
    writer.cWriteHead(place.PageWidth, place.PageHeight);

    QByteArray content;
    // A block is encoded on a second thread while the next one is drawn into the other memory;
    // the two memories serve every block in turn (fresh memory costs more to touch than to draw).
    // The blocks are written in their order, so the file is the same as one made in one thread.
    const int blockWidth = int(std::min<qint64>(PdfTileSize, width));
    const int blockHeight = int(std::min<qint64>(PdfTileSize, height));
    QImage memories[2] = {PdfNewBitmap(blockWidth, blockHeight),
                          blockCount > 1 ? PdfNewBitmap(blockWidth, blockHeight) : QImage()};
    PdfBlockEncoder encoder;
    const auto writeEncoded = [&] {
        if (!encoder.cPending())
            return;
        const kPdfTile done = PdfTileOf(grid, encoder.cIndex(), width, height);
        const QByteArray jpeg = encoder.cTake();
        writer.cWriteImageBlock(encoder.cIndex(), done.Width, done.Height, jpeg);
        if (!writer.cOk())
            PdfRaiseFileError(pFileName, file.errorString());
        const kPdfTilePlace at = PdfTilePlaceOf(done, width, height, place);
        content += PdfImageOperators(at.Width, at.Height, at.Left, at.Bottom, encoder.cIndex());
    };
    for (qint64 k = 0; k < blockCount; ++k) {
        const kPdfTile tile = PdfTileOf(grid, k, width, height);
        QImage& memory = memories[k % 2];
        QImage block(memory.bits(), tile.Width, tile.Height, memory.bytesPerLine(),
                     memory.format());
        {
            QPainter painter(&block);
            kCanvas canvas(&painter, kPdfCanvasPixelsPerInch);
            const QPoint origin(int(tile.X + ox), int(tile.Y + oy));
            const bool drawn = FRenderToCanvas(&canvas, tile.Width, origin, pZoom, tile.Height);
            painter.end();
            if (!drawn) {
                encoder.cWait();
                file.cancelWriting();
                LastError = QStringLiteral("A tiled PDF image block could not be rendered");
                return false;
            }
        }
        writeEncoded();
        encoder.cStart(k, block);
    }
    writeEncoded();

    // The captions at their places in the full picture; what this pass paints is not used.
    {
        QImage probe = PdfNewBitmap(1, 1);
        QPainter painter(&probe);
        kCanvas canvas(&painter, kPdfCanvasPixelsPerInch);
        const bool collected = FDrawModel(&canvas, pZoom, QPoint(int(ox), int(oy)),
                                          TRect{0, 0, int(width), int(height)}, 1.0, pZoom / 100.0);
        painter.end();
        if (!collected) {
            file.cancelWriting();
            LastError = QStringLiteral("The tiled PDF searchable text could not be prepared");
            return false;
        }
    }
    CropOffsetX = 0;
    CropOffsetY = 0;
    BitmapWidth = int(width);
    BitmapHeight = int(height);
    QByteArray layer;
    FBuildPdfSearchText(place.ImageLeft, place.ImageBottom, layer, place.ImageHeight, place.ImageWidth);
    content += layer;

    writer.cWriteTail(content, ModelName, PdfDateString());
    if (!writer.cOk() || !file.commit())
        PdfRaiseFileError(pFileName, file.errorString());
    if (!QFile::exists(pFileName)) {
        LastError = QStringLiteral("The tiled PDF file was not created: ") + pFileName;
        return false;
    }
    return true;
}
