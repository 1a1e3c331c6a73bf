/*
 * Wraps the model loading, drawing and export routines of the class for its callers, reporting
 * refusals as false with a text in LastError. Mass export takes two steps: cPrepareMassExport
 * checks and stores the directory, type and zoom, then cMassExportModel reuses them for each model
 * ID.
 */
#include "export/kClassModelExport.h"

#include "diagram/kClassPrintCxn.h"
#include "diagram/kClassPrintObj.h"
#include "platform/AdoError.h"

#include <QDir>
#include <QFileInfo>

bool kClassModelExport::cLoadModel(const QString& pModelID)
{
    LastError.clear();
    return FLoadModel(pModelID);
}

// Reaches just the records held in Objects at the time of the call; null entries are skipped.
void kClassModelExport::cSetObjectsFlag(bool pFlag)
{
    for (auto& object : Objects)
        if (object)
            object->cGreyMode = pFlag;
}

void kClassModelExport::cSetDrawOption(bool pFlag)
{
    FlagShowConnectorValues = pFlag;
}

bool kClassModelExport::cPaintModel(kCanvas* pCanvas, int pZoom, const QPoint& pOrigin, const TRect& pClip,
                                    double pDeviceRatio, double pScale)
{
    LastError.clear();
    try {
        // A false result comes from FDrawModel's argument and state checks, before any record is
        // given pCanvas, so this path has nothing to clear.
        if (FDrawModel(pCanvas, pZoom, pOrigin, pClip, pDeviceRatio, pScale))
            return true;
        LastError = QStringLiteral("The loaded model could not be painted");
        return false;
    } catch (const EExportError& e) {
        // FDrawModel calls FClearCanvases itself only when it completes; after an exception the
        // records would still point to the caller's canvas.
        FClearCanvases();
        LastError = e.message();
    } catch (const AdoError& e) {
        FClearCanvases();
        LastError = e.message();
    } catch (...) {
        FClearCanvases();
        LastError = QStringLiteral("Unexpected error while painting the loaded model");
    }
    return false;
}

bool kClassModelExport::cPrepareMassExport(const QString& pDirectory, const QString& pFileType, int pZoom)
{
    LastError.clear();
    // Dropped before any check, so a failed call also disables an earlier successful preparation.
    MassExportDirectory.clear();
    MassExportFileType.clear();
    MassExportZoom = 0;
    FlagMassExportReady = false;
    if (!FlagPrepared) {
        LastError = QStringLiteral("The class was not prepared. Call cClassPrepare first");
        return false;
    }
    const QString directory = pDirectory.trimmed();
    QString type = pFileType.trimmed();
    // Removes one leading dot, so ".pdf" and "pdf" both end up as "PDF".
    if (type.startsWith(u'.'))
        type.remove(0, 1);
    // Only ASCII letters are raised, whatever the locale: 'p' is 112, and 112 - 32 = 80 is 'P'.
    for (QChar& c : type)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    if (directory.isEmpty()) {
        LastError = QStringLiteral("Mass export directory is empty");
        return false;
    }
    if (!FIsSupportedImageType(type)) {
        LastError = QStringLiteral("Mass export file type must be BMP, JPG, JPEG, PNG, WEBP, EMF or PDF");
        return false;
    }
    if (pZoom <= 0) {
        LastError = QStringLiteral("Mass export model zoom must be greater than zero");
        return false;
    }
    try {
        const QString full = QFileInfo(directory).absoluteFilePath();
        const QFileInfo info(full);
        // An existing directory passes, a missing one is created with its parents, and an existing
        // plain file is refused without trying mkpath.
        if (!(info.exists() && info.isDir()) && !(!info.exists() && QDir().mkpath(full))) {
            LastError = QStringLiteral("Mass export directory could not be created: ") + full;
            return false;
        }
        // Absolute and ending in one added slash if needed, because cMassExportModel appends the
        // ID directly.
        MassExportDirectory = full.endsWith(u'/') ? full : full + u'/';
        MassExportFileType = type;
        MassExportZoom = pZoom;
        // Set last, so a true flag means the three values above are filled.
        FlagMassExportReady = true;
        return true;
    } catch (const EExportError& e) {
        LastError = e.message();
    } catch (...) {
        LastError = QStringLiteral("Unexpected error while preparing mass export");
    }
    return false;
}

bool kClassModelExport::cMassExportModel(const QString& pModelID)
{
    LastError.clear();
    const QString id = pModelID.trimmed();
    if (!FlagPrepared) {
        LastError = QStringLiteral("The class was not prepared. Call cClassPrepare first");
        return false;
    }
    if (!FlagMassExportReady) {
        LastError = QStringLiteral("Mass export was not prepared. Call cPrepareMassExport first");
        return false;
    }
    if (!FIsValidFileName(id)) {
        LastError = QStringLiteral("ModelID cannot be used as a file name: ") + id;
        return false;
    }
    // With "/out/", "A1" and "PDF" this gives "/out/A1.pdf"; the extension follows the stored
    // type, not the normalised one.
    const QString fileName = MassExportDirectory + id + u'.' + MassExportFileType.toLower();
    return FExportByType(id, fileName, MassExportZoom, FNormalizeImageType(MassExportFileType));
}
