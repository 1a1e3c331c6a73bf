#include "export/kClassModelExport.h"

#include "diagram/kClassPrintCxn.h"
#include "diagram/kClassPrintObj.h"
#include "methodology/kClassMethodology.h"
#include "platform/kCanvas.h"
#include "util/kfgGeometry.h"

#include <QPainter>
#include <QHash>
#include <QSet>

#include <sys/mman.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr qint64 kRenderLargestSide = 2147483647;
constexpr int kRenderFirstMargin = 128;
constexpr int kRenderLastMargin = 8192;
constexpr int kRenderCropMargin = 16;

// Largest picture the renderer asks for, in bytes: larger ones are refused before any memory is
// taken, like a picture Qt cannot allocate, and the export retries at a lower zoom.
constexpr qint64 kRenderLargestBytes = 2147483647;

// From this size on a canvas gets a mapping of its own in huge pages: filling a large one page by
// page cost the pictures' threads more in page faults than drawing it.
constexpr qint64 kRenderHugeBytes = 4LL << 20;
constexpr qint64 kRenderHugePage = 2LL << 20;

// A picture of that size, uninitialised, in memory of its own for a large one (freed with it),
// laid out as QImage lays out its own.
QImage renderCanvasImage(int pWidth, int pHeight)
{
    const qint64 line = qint64(pWidth) * 4;
    const qint64 bytes = line * pHeight;
    if (pWidth <= 0 || pHeight <= 0 || bytes < kRenderHugeBytes)
        return QImage(pWidth, pHeight, kExportPixelFormat);
    // Mapped with a huge page's room to spare, the start moved to a huge-page boundary.
    const size_t mapped = size_t(bytes + kRenderHugePage);
    void* area = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED)
        return QImage();
    const auto base = reinterpret_cast<uintptr_t>(area);
    const uintptr_t aligned = (base + uintptr_t(kRenderHugePage) - 1) & ~(uintptr_t(kRenderHugePage) - 1);
    ::madvise(reinterpret_cast<void*>(aligned), size_t(bytes), MADV_HUGEPAGE);
    struct Mapping
    {
        void* Area;
        size_t Size;
    };
    auto* mapping = new Mapping{area, mapped};
    QImage image(
        reinterpret_cast<uchar*>(aligned), pWidth, pHeight, qsizetype(line), kExportPixelFormat,
        [](void* pMapping) {
            const auto* kept = static_cast<Mapping*>(pMapping);
            ::munmap(kept->Area, kept->Size);
            delete kept;
        },
        mapping);
    if (image.isNull()) {
        ::munmap(area, mapped);
        delete mapping;
    }
    return image;
}

// A picture of that size, white unless pFilled is false (for one painted white all over next); a
// picture refused or not allocated is an out-of-memory failure.
QImage renderWhiteBitmap(qint64 pWidth, qint64 pHeight, bool pFilled = true)
{
    if (pWidth * pHeight * 4 > kRenderLargestBytes)
        throw EOutOfMemory(QStringLiteral("Out of memory: the model bitmap of %1 x %2 pixels is too large")
                               .arg(pWidth)
                               .arg(pHeight));
    QImage image = renderCanvasImage(int(pWidth), int(pHeight));
    if (image.isNull())
        throw EOutOfMemory(QStringLiteral("Out of memory: the model bitmap of %1 x %2 pixels could not be allocated")
                               .arg(pWidth)
                               .arg(pHeight));
    if (pFilled)
        image.fill(Qt::white);
    return image;
}

}  // namespace

bool kClassModelExport::FDrawModel(kCanvas* pCanvas, int pZoom, const QPoint& pOrigin, const TRect& pClip,
                                   double pDeviceRatio, double pScale)
{
    if (!pCanvas || pZoom <= 0 || !(pScale > 0) || !(pDeviceRatio > 0) || !pMethodology || !FlagLoaded)
        return false;
    QPainter* painter = pCanvas->cPainter();
    if (painter) {
        painter->save();
        painter->setClipRect(QRect(pClip.Left, pClip.Top, pClip.Right - pClip.Left, pClip.Bottom - pClip.Top));
    }
    // Each connector belongs to its origin when that is loaded, else to its destination.
    QSet<QString> occurrences;
    for (const auto& object : Objects)
        occurrences.insert(object->cObjectOccID);
    QHash<QString, QList<kClassPrintCxn*>> owners;
    for (auto& connector : Connectors)
        owners[occurrences.contains(connector->cOriginOccID) ? connector->cOriginOccID : connector->cDestinyOccID]
            << connector.get();
    FPaintOwners = &owners;
    auto drawPass = [&](auto pTakes) {
        for (auto& object : Objects) {
            if (!pTakes(object->cObjOccType))
                continue;
            // The record's zoom times its scale is the drawing's percent on this device.
            object->cCanvas = pCanvas;
            object->cZoom = 100.0 * pDeviceRatio;
            object->cScale = pScale;
            object->cDeviceRatio = pDeviceRatio;
            object->cClipRect = pClip;
            object->cOrigin = pOrigin;
            object->cTarget = TRect{};
            object->cUseSkiaModernDraw = true;
            object->cDraw();
            FDrawConnectorsOf(object->cObjectOccID, pCanvas, pOrigin, pClip, pDeviceRatio, pScale, pZoom);
        }
    };
    try {
        drawPass([](int pType) { return kClassMethodology::cIsPool(pType); });
        drawPass([](int pType) { return kClassMethodology::cIsLane(pType); });
        drawPass([](int pType) { return !kClassMethodology::cIsPoolOrLane(pType); });
    } catch (...) {
        FPaintOwners = nullptr;
        if (painter)
            painter->restore();
        throw;
    }
    FPaintOwners = nullptr;
    if (painter)
        painter->restore();
    FClearCanvases();
    return true;
}

void kClassModelExport::FDrawConnectorsOf(const QString& pObjectOccID, kCanvas* pCanvas, const QPoint& pOrigin,
                                          const TRect& pClip, double pDeviceRatio, double pScale, int pZoom)
{
    (void)pZoom;
    QList<kClassPrintCxn*> owned;
    if (FPaintOwners)
        owned = FPaintOwners->value(pObjectOccID);
    else
        for (auto& connector : Connectors) {
            const bool originLoaded = FFindObjectOcc(connector->cOriginOccID) != nullptr && pMethodology;
            if ((originLoaded ? connector->cOriginOccID : connector->cDestinyOccID) == pObjectOccID)
                owned << connector.get();
        }
    for (kClassPrintCxn* connector : owned) {
        for (int i = 0; i < connector->cQuantPoints && i < 6; ++i) {
            connector->cPoints[size_t(i)] = connector->cStoredPoints[size_t(i)];
            connector->FDrawPoints[size_t(i)] = connector->cStoredPoints[size_t(i)];
        }
        connector->cCanvas = pCanvas;
        connector->cZoom = 100.0 * pScale * pDeviceRatio;
        connector->cZoomFactor = pScale * pDeviceRatio;
        connector->cDeviceRatio = pDeviceRatio;
        connector->cClipRect = pClip;
        connector->cOrigin = pOrigin;
        connector->cTarget = TRect{};
        connector->cDraw();
    }
}

bool kClassModelExport::FRenderToCanvas(kCanvas* pCanvas, int pWidth, const QPoint& pOrigin, int pZoom, int pHeight)
{
    if (!pCanvas || pWidth <= 0 || pHeight <= 0 || pZoom <= 0 || !pMethodology || !FlagLoaded)
        return false;
    const TRect area{0, 0, pWidth, pHeight};
    if (QPainter* painter = pCanvas->cPainter())
        painter->fillRect(QRect(0, 0, pWidth, pHeight), Qt::white);
    return FDrawModel(pCanvas, pZoom, pOrigin, area, 1.0, pZoom / 100.0);
}

bool kClassModelExport::FFindContentBounds(const QImage* pBitmap, TRect& pContent)
{
    if (!pBitmap || pBitmap->format() != kExportPixelFormat || pBitmap->width() <= 0 || pBitmap->height() <= 0)
        return false;
    const int width = pBitmap->width(), height = pBitmap->height();
    int left = width, top = -1, right = -1, bottom = -1;
    // Most of a canvas is white: runs of pixels are passed over together (their colours ANDed are
    // white only when each is), and only the run that is not is looked at pixel by pixel.
    constexpr int run = 16;
    const auto whiteRun = [](const QRgb* pPixels) {
        QRgb all = 0xFFFFFFFFu;
        for (int i = 0; i < run; ++i)
            all &= pPixels[i];
        return (all & 0xFFFFFF) == 0xFFFFFF;
    };
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pBitmap->constScanLine(y));
        int first = -1;
        int x = 0;
        while (x + run <= width && whiteRun(row + x))
            x += run;
        for (; x < width; ++x)
            if ((row[x] & 0xFFFFFF) != 0xFFFFFF) {
                first = x;
                break;
            }
        if (first < 0)
            continue;
        int last = first;
        x = width;
        while (x - run > first && whiteRun(row + x - run))
            x -= run;
        for (--x; x > first; --x)
            if ((row[x] & 0xFFFFFF) != 0xFFFFFF) {
                last = x;
                break;
            }
        if (top < 0)
            top = y;
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    if (top < 0)
        return false;
    pContent = TRect{left, top, right + 1, bottom + 1};
    return true;
}

bool kClassModelExport::FCropBitmap(QImage* pBitmap, const TRect& pContent, TRect& pKept, int pMargin)
{
    if (!pBitmap || pMargin < 0)
        return false;
    const TRect kept{std::max(0, pContent.Left - pMargin), std::max(0, pContent.Top - pMargin),
                     std::min(pBitmap->width(), pContent.Right + pMargin),
                     std::min(pBitmap->height(), pContent.Bottom + pMargin)};
    if (kept.Right <= kept.Left || kept.Bottom <= kept.Top)
        return false;
    const int width = kept.Right - kept.Left, height = kept.Bottom - kept.Top;
    if (pBitmap->format() != kExportPixelFormat || pBitmap->isNull()) {
        QImage cropped = pBitmap->copy(kept.Left, kept.Top, width, height);
        if (cropped.isNull())
            throw EOutOfMemory(QStringLiteral("Out of memory while cropping the model bitmap"));
        *pBitmap = std::move(cropped);
        pKept = kept;
        return true;
    }
    // The cropped picture is a view of the kept part of the canvas, which it keeps and frees with
    // itself: no second large picture is allocated, which halves the peak memory of a big model,
    // and nothing is copied.
    auto* holder = new QImage(std::move(*pBitmap));
    const qsizetype line = holder->bytesPerLine();
    const uchar* start = holder->constBits() + kept.Top * line + qsizetype(kept.Left) * 4;
    *pBitmap = QImage(const_cast<uchar*>(start), width, height, line, kExportPixelFormat,
                      [](void* pHolder) { delete static_cast<QImage*>(pHolder); }, holder);
    pKept = kept;
    return true;
}

bool kClassModelExport::FRenderToBitmap(QImage* pBitmap, int pZoom, QPoint* pOrigin)
{
    if (!pBitmap || pZoom < 1 || !pMethodology || !FlagLoaded)
        return false;
    const double scale = pZoom / 100.0;
    TRect scaled = ModelBounds;
    kfgScaleRect(scaled, scale);
    DrawnBounds = ModelBounds;
    CropOffsetX = CropOffsetY = BitmapWidth = BitmapHeight = 0;
    if (pOrigin)
        *pOrigin = QPoint(0, 0);
    QPoint corner;
    for (int margin = kRenderFirstMargin;; margin = std::min(2 * margin, kRenderLastMargin)) {
        const qint64 width = std::max<qint64>(1, qint64(scaled.Right) - scaled.Left) + 2 * qint64(margin);
        const qint64 height = std::max<qint64>(1, qint64(scaled.Bottom) - scaled.Top) + 2 * qint64(margin);
        if (width > kRenderLargestSide || height > kRenderLargestSide)
            throw EOutOfMemory(QStringLiteral("The model bitmap dimensions exceed the supported range"));
        // The earlier, too small picture is given up before the larger one is made.
        *pBitmap = QImage();
        // The canvas is painted white all over before the model is drawn: filling it here too
        // cost the pictures a pass over all their memory.
        *pBitmap = renderWhiteBitmap(width, height, false);
        const QPoint origin(scaled.Left - margin, scaled.Top - margin);
        bool painted = false;
        {
            QPainter painter(pBitmap);
            kCanvas canvas(&painter, 96);
            painted = FRenderToCanvas(&canvas, int(width), origin, pZoom, int(height));
        }
        if (!painted) {
            pBitmap->fill(Qt::white);
            return false;
        }
        TRect content;
        if (FFindContentBounds(pBitmap, content)) {
            if (content.Left >= 2 && content.Top >= 2 && content.Right < width - 1 && content.Bottom < height - 1) {
                TRect kept;
                if (!FCropBitmap(pBitmap, content, kept, kRenderCropMargin))
                    return false;
                CropOffsetX = kept.Left;
                CropOffsetY = kept.Top;
                BitmapWidth = pBitmap->width();
                BitmapHeight = pBitmap->height();
                corner = QPoint(kept.Left + origin.x(), kept.Top + origin.y());
                break;
            }
            if (margin < kRenderLastMargin)
                continue;
            LastError = QStringLiteral("The rendered model exceeds the maximum bitmap safety area");
            return false;
        }
        if (QuantObjects > 0 || QuantConnectors > 0) {
            LastError = QStringLiteral("The rendered model is blank");
            return false;
        }
        // An empty model: a white picture of the default extent.
        *pBitmap = renderWhiteBitmap(std::max(1, scaled.Right - scaled.Left), std::max(1, scaled.Bottom - scaled.Top));
        BitmapWidth = pBitmap->width();
        BitmapHeight = pBitmap->height();
        corner = QPoint(scaled.Left, scaled.Top);
        break;
    }
    if (pOrigin)
        *pOrigin = corner;
    const int w = pBitmap->width(), h = pBitmap->height();
    if (scale > 0 && w >= 1 && h >= 1)
        DrawnBounds = TRect{int(std::floor(corner.x() / scale)), int(std::floor(corner.y() / scale)),
                            int(std::ceil((corner.x() + w) / scale)), int(std::ceil((corner.y() + h) / scale))};
    else
        DrawnBounds = ModelBounds;
    return true;
}
