/*
 * Exports one loaded model to a file, to PNG bytes in memory or to the clipboard, and tries again
 * at a lower zoom when memory runs out. cExportToFile and cEncodeLoadedPng check their arguments
 * and meet in FExportByType, which chooses the writer by type; cCopyToClipboard runs a loop of the
 * same shape for itself. In both loops exportGuarded turns the exceptions of one attempt into a
 * final result or a request to retry, and exportNextZoom supplies the next zoom. LastError is
 * shared by all these steps, so it is cleared before a new attempt starts.
 */
#include "export/kClassModelExport.h"

#include "diagram/kClassPrintCxn.h"
#include "diagram/kClassPrintObj.h"
#include "export/kEmfPicture.h"
#include "platform/AdoError.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cmath>
#include <new>

namespace {

// Pixels added to each side of the size estimate after zooming, so they do not scale with the
// zoom.
constexpr double kExportAllowance = 32;
constexpr double kExportSideLimit = 4096;
constexpr double kExportAreaLimit = 6000000;
constexpr int kExportLandscapeThreshold = 20;

// Done means that no further attempt follows, whether the export succeeded or failed; the flag
// result tells which.
enum class eAttemptEnd
{
    Done,
    Retry,
};

}  // namespace

// Estimates from ModelBounds alone, without rendering. Bounds of 290 x 110 at zoom 100 give 322 x
// 142 pixels, allowance included. The edges are converted to double before subtracting, so extreme
// bounds cannot overflow an int.
bool kClassModelExport::FSizeEstimateExceeds(int pZoom) const
{
    const double w = double(ModelBounds.Right) - ModelBounds.Left, h = double(ModelBounds.Bottom) - ModelBounds.Top;
    const double width = std::max(pZoom / 100.0 * w, 1.0) + kExportAllowance;
    const double height = std::max(pZoom / 100.0 * h, 1.0) + kExportAllowance;
    // Either limit is enough to exceed; a picture exactly at a limit still passes.
    return std::max(width, height) > kExportSideLimit || width * height > kExportAreaLimit;
}

bool kClassModelExport::cExportToFile(const QString& pModelID, const QString& pFileName, int pZoom)
{
    const QString id = pModelID.trimmed();
    const QString fileName = pFileName.trimmed();
    const QString type = FImageTypeOfFile(fileName);
    LastError.clear();
    if (id.isEmpty())
        LastError = QStringLiteral("ModelID is empty");
    else if (fileName.isEmpty())
        LastError = QStringLiteral("Filename is empty");
    else if (!FIsSupportedImageType(type))
        LastError = QStringLiteral("Filename extension must be BMP, JPG, JPEG, PNG, WEBP, EMF or PDF");
    else if (pZoom <= 0)
        LastError = QStringLiteral("Model zoom must be greater than zero");
    // LastError was cleared above, so any text here comes from a failed check, and the first one
    // that failed is reported.
    if (!LastError.isEmpty())
        return false;
    return FExportByType(id, fileName, pZoom, type);
}

bool kClassModelExport::cEncodeLoadedPng(int pZoom, QByteArray& pPng)
{
    pPng.clear();
    LastError.clear();
    if (!FlagLoaded) {
        LastError = QStringLiteral("The model was not loaded");
        return false;
    }
    if (pZoom <= 0) {
        LastError = QStringLiteral("Model zoom must be greater than zero");
        return false;
    }
    // Resets FPngTarget on every way out of this method; otherwise the member would keep pointing
    // at the caller's array, and a later PNG export could write there instead of to its file.
    struct Target
    {
        QByteArray*& Kept;
        ~Target() { Kept = nullptr; }
    } target{FPngTarget};
    FPngTarget = &pPng;
    // The model is loaded, so no row is read again.
    return FExportByType(ModelID, QStringLiteral("model.png"), pZoom, QStringLiteral("PNG"));
}

// Runs one guarded attempt. Out of memory (raised, refused by Qt, or named in a platform
// message) asks for a retry; any other failure ends with its message.
template <typename Attempt>
static eAttemptEnd exportGuarded(kClassModelExport& pExport, Attempt&& pAttempt, bool& pResult,
                                 const QString& pUnexpected)
{
    // The records outlive the attempt, so after an exception their canvas pointers are dropped
    // before anything can draw through a canvas of the abandoned attempt.
    auto clearCanvases = [&]() {
        for (auto& object : pExport.Objects)
            object->cCanvas = nullptr;
        for (auto& connector : pExport.Connectors)
            connector->cCanvas = nullptr;
    };
    // The handler for EOutOfMemory has to stand before the one for its base EExportError, which
    // would otherwise catch it first. An attempt that simply returns false counts as Done and is
    // not retried.
    try {
        pResult = pAttempt();
        return eAttemptEnd::Done;
    } catch (const EOutOfMemory&) {
        clearCanvases();
        return eAttemptEnd::Retry;
    } catch (const std::bad_alloc&) {
        clearCanvases();
        return eAttemptEnd::Retry;
    } catch (const EExportError& e) {
        clearCanvases();
        if (kClassModelExport::FIsOutOfMemoryError(e))
            return eAttemptEnd::Retry;
        pExport.LastError = e.message();
    } catch (const AdoError& e) {
        clearCanvases();
        if (kClassModelExport::FIsOutOfMemoryError(e))
            return eAttemptEnd::Retry;
        pExport.LastError = e.message();
    } catch (...) {
        clearCanvases();
        pExport.LastError = pUnexpected;
    }
    pResult = false;
    return eAttemptEnd::Done;
}

// The next zoom of the retry ladder: three quarters, always lower, never below the floor.
static int exportNextZoom(int pZoom, int pFloor)
{
    // From 100 with floor 10 the ladder runs 75, 56, 42, 31, 23, 17, 12, 10; the last step would
    // be 9 and is raised to the floor.
    int next = (3 * pZoom) / 4;
    if (next >= pZoom)
        next = pZoom - 1;
    return std::max(next, pFloor);
}

bool kClassModelExport::FExportByType(const QString& pModelID, const QString& pFileName, int pZoom,
                                      const QString& pFileType)
{
    // Loads only when another model, or none, is held. This has to precede the zoom calculation
    // below, which reads ModelBounds.
    if (pModelID != ModelID || !FlagLoaded)
        if (!FLoadModel(pModelID))
            return false;
    int zoom = pZoom;
    // WEBP alone has its zoom reduced before the first attempt, using the same estimate as
    // FSizeEstimateExceeds. Bounds of 5000 x 3000 at zoom 100 give 5032 x 3032: the side limit
    // asks for a factor of 0.814, the area limit for 0.627, and the smaller one yields zoom 62.
    if (pFileType == QStringLiteral("WEBP")) {
        if (pZoom < 2)
            zoom = 1;
        else {
            const double w = double(ModelBounds.Right) - ModelBounds.Left, h = double(ModelBounds.Bottom) - ModelBounds.Top;
            const double width = std::max(pZoom / 100.0 * w, 1.0) + kExportAllowance;
            const double height = std::max(pZoom / 100.0 * h, 1.0) + kExportAllowance;
            double f = 1;
            if (std::max(width, height) > kExportSideLimit)
                f = kExportSideLimit / std::max(width, height);
            // Area grows with the square of the zoom, hence the square root.
            if (width * height > kExportAreaLimit)
                f = std::min(f, std::sqrt(kExportAreaLimit / (width * height)));
            zoom = std::clamp(int(std::floor(pZoom * f)), 1, pZoom);
        }
    }
    // Taken after the WEBP reduction, so the out-of-memory message names the zoom really tried
    // first.
    const int startZoom = zoom;
    // PDF may shrink down to 1, other types to 10. A start below 10 is its own floor: zoom 8 gets
    // a single attempt.
    const int floor = pFileType == QStringLiteral("PDF") ? 1 : std::min(startZoom, 10);
    for (;;) {
        bool result = false;
        auto attempt = [&]() -> bool {
            // Called inside the guarded attempt, so an exception raised by the probe takes the
            // same retry path as a real one.
            if (cAttemptProbe)
                cAttemptProbe(zoom);
            if (pFileType == QStringLiteral("EMF")) {
                kEmfPicture metafile;
                if (!FRenderToMetafile(&metafile, zoom)) {
                    LastError = QStringLiteral("The model could not be rendered");
                    return false;
                }
                if (!FSaveMetafileToFile(&metafile, pFileName))
                    return false;
                LastError.clear();
                return true;
            }
            // Tested again for each zoom, so a PDF that starts tiled can change to the
            // single-bitmap writer once a retry brings the estimate within the limits.
            if (pFileType == QStringLiteral("PDF") && FSizeEstimateExceeds(zoom)) {
                if (FSaveTiledPdf(pFileName, kExportLandscapeThreshold, zoom)) {
                    LastError.clear();
                    return true;
                }
                if (LastError.isEmpty())
                    LastError = QStringLiteral("The tiled PDF model could not be saved");
                return false;
            }
            QImage bitmap;
            // A reason already set by the renderer is kept; the general text only fills an empty
            // LastError.
            if (!FRenderToBitmap(&bitmap, zoom)) {
                if (LastError.isEmpty())
                    LastError = QStringLiteral("The model could not be rendered");
                return false;
            }
            const bool saved = pFileType == QStringLiteral("PDF")
                                   ? FSaveBitmapAsPdf(&bitmap, pFileName, zoom, kExportLandscapeThreshold)
                                   : FSaveBitmapToFile(&bitmap, pFileName, pFileType);
            if (saved) {
                LastError.clear();
                return true;
            }
            if (LastError.isEmpty())
                LastError = QStringLiteral("The exported model could not be saved");
            return false;
        };
        if (exportGuarded(*this, attempt, result, QStringLiteral("Unexpected error while exporting the model"))
            == eAttemptEnd::Done)
            return result;
        // The attempt at the floor itself has failed by now, so the ladder ends here.
        if (zoom <= floor) {
            LastError = QStringLiteral("Out of memory while rendering the model. The export was retried from zoom %1% down to %2%")
                            .arg(startZoom)
                            .arg(zoom);
            return false;
        }
        zoom = exportNextZoom(zoom, floor);
        // Text left from this attempt would otherwise hide the next one's fallback messages.
        LastError.clear();
    }
}

bool kClassModelExport::cCopyToClipboard(const QString& pModelID, int pZoom)
{
    LastError.clear();
    const QString id = pModelID.trimmed();
    if (id.isEmpty()) {
        LastError = QStringLiteral("ModelID is empty");
        return false;
    }
    if (pZoom <= 0) {
        LastError = QStringLiteral("Model zoom must be greater than zero");
        return false;
    }
    if (id != ModelID || !FlagLoaded)
        if (!FLoadModel(id))
            return false;
    const int floor = std::min(pZoom, 10);
    int zoom = pZoom;
    for (;;) {
        bool result = false;
        auto attempt = [&]() -> bool {
            if (cAttemptProbe)
                cAttemptProbe(zoom);
            kEmfPicture metafile;
            if (!FRenderToMetafile(&metafile, zoom)) {
                LastError = QStringLiteral("The model could not be rendered for the clipboard");
                return false;
            }
            // Programs that read metafiles take the EMF; all others take the picture.
            const QImage picture = kEmfPicture::cReadBitmap(metafile.cBytes());
            // Raised rather than returned as false, because only an exception makes exportGuarded
            // ask for a lower zoom.
            if (picture.isNull())
                throw EOutOfMemory(QStringLiteral("Out of memory while preparing the clipboard picture"));
            auto* data = new QMimeData;
            data->setImageData(picture);
            data->setData(QStringLiteral("image/x-emf"), metafile.cBytes());
            // The clipboard takes ownership of the data object, so it must not be deleted here.
            // QClipboard belongs to the GUI thread, which ties this method to it as well.
            QGuiApplication::clipboard()->setMimeData(data);
            LastError.clear();
            return true;
        };
        if (exportGuarded(*this, attempt, result, QStringLiteral("Unexpected error while copying the model to the clipboard"))
            == eAttemptEnd::Done)
            return result;
        if (zoom <= floor) {
            LastError = QStringLiteral("Out of memory while copying the model to the clipboard. The operation was retried "
                                       "from zoom %1% down to %2%")
                            .arg(pZoom)
                            .arg(zoom);
            return false;
        }
        // The ladder is the one used for files, but the floor is never below 10 unless the
        // requested zoom already was.
        zoom = exportNextZoom(zoom, floor);
        LastError.clear();
    }
}
