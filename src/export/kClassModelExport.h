#pragma once

#include "platform/TRect.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QHash>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AdoQuery;
class kCanvas;
class kClassMethodology;
class kClassPrintCxn;
class kClassPrintObj;
class kEmfPicture;

// The exceptions the export engine raises and recognises. Qt reports a failed allocation with a
// null image instead of throwing, so the engine raises EOutOfMemory itself where a picture
// could not be allocated; EExportError is the base class whose message is reported as it is.
class EExportError : public std::exception
{
public:
    explicit EExportError(const QString& pMessage) : mMessage(pMessage), mWhat(pMessage.toStdString()) {}
    const QString& message() const noexcept { return mMessage; }
    const char* what() const noexcept override { return mWhat.c_str(); }

private:
    QString mMessage;
    std::string mWhat;
};

class EOutOfMemory : public EExportError
{
public:
    using EExportError::EExportError;
};

// The pixel format of every model picture: 24-bit RGB colour (the fourth byte is unused).
inline constexpr QImage::Format kExportPixelFormat = QImage::Format_RGB32;

// A picture's place on a PDF page, in whole points (lower-left corner).
struct kPdfPlacement
{
    int PageWidth = 0;
    int PageHeight = 0;
    int ImageLeft = 0;
    int ImageBottom = 0;
    int ImageWidth = 0;
    int ImageHeight = 0;
};

// The model renderer without a window: loads one stored model straight from the repository into
// drawing records and renders it to bitmaps, picture files, metafiles, PDF files, the clipboard
// and the print-preview page. Every outcome is a flag result with the reason in LastError; it
// never shows a message itself.
class kClassModelExport
{
public:
    kClassModelExport();
    ~kClassModelExport();
    kClassModelExport(const kClassModelExport&) = delete;
    kClassModelExport& operator=(const kClassModelExport&) = delete;

    // ---- data (borrowed services first; none of them is ever freed here) -------------------
    AdoQuery* pQuery = nullptr;
    const kClassMethodology* pMethodology = nullptr;
    const QList<QImage>* pImageListIcon = nullptr;
    const QList<QImage>* pImageListStatus = nullptr;
    QString ModelID;
    QString ModelName;
    int ModelType = 0;
    TRect ModelBounds{40, 40, 330, 150};
    TRect DrawnBounds{40, 40, 330, 150};
    int QuantObjects = 0;
    int QuantConnectors = 0;
    QString LastError;
    QString MassExportDirectory;
    QString MassExportFileType;
    int MassExportZoom = 0;
    bool FlagAutoHeader = false;
    bool FlagLoaded = false;
    bool FlagPrepared = false;
    bool FlagMassExportReady = false;
    bool FlagShowConnectorValues = false;
    int PdfPageWidth = 595;
    int PdfPageHeight = 842;
    bool PdfOrientationFixed = false;
    bool PdfLandscape = false;
    int PdfMarginLeft = 10;
    int PdfMarginRight = 10;
    int PdfMarginTop = 10;
    int PdfMarginBottom = 10;
    quint8 PdfVerticalAlign = 0;
    bool PdfSearchableText = true;
    int CropOffsetX = 0;
    int CropOffsetY = 0;
    int BitmapWidth = 0;
    int BitmapHeight = 0;
    std::vector<std::unique_ptr<kClassPrintObj>> Objects;
    std::vector<std::unique_ptr<kClassPrintCxn>> Connectors;

    // ---- preparation and loading ----------------------------------------------------------
    // The image lists may be null.
    bool cClassPrepare(AdoQuery* pQuery, const kClassMethodology* pMethodology, const QList<QImage>* pImageListStatus,
                       const QList<QImage>* pImageListIcon);
    bool FLoadModel(const QString& pModelID);
    void FClearModel();
    void FFreeItems();
    bool FReadModelRecord(const QString& pModelID);
    bool FLoadObjects(const QString& pModelID);
    bool FLoadConnectors(const QString& pModelID);
    bool FComputeBounds(bool pAutoHeader);
    bool FCxnTouchesObject(const kClassPrintCxn& pConnector) const;
    kClassPrintObj* FFindObjectOcc(const QString& pObjectOccID) const;
    // True when the message names a lack of memory (see the phrases in the source).
    static bool FIsOutOfMemoryError(const std::exception& pError);
    static bool FIsOutOfMemoryText(const QString& pMessage);

    // ---- rendering --------------------------------------------------------------------------
    // pOrigin, when given, receives the zoomed pixel point at the bitmap's top-left corner.
    // Raises EOutOfMemory when the picture cannot be allocated.
    bool FRenderToBitmap(QImage* pBitmap, int pZoom, QPoint* pOrigin = nullptr);
    bool FRenderToCanvas(kCanvas* pCanvas, int pWidth, const QPoint& pOrigin, int pZoom, int pHeight);
    bool FDrawModel(kCanvas* pCanvas, int pZoom, const QPoint& pOrigin, const TRect& pClip, double pDeviceRatio,
                    double pScale);
    void FDrawConnectorsOf(const QString& pObjectOccID, kCanvas* pCanvas, const QPoint& pOrigin, const TRect& pClip,
                           double pDeviceRatio, double pScale, int pZoom);
    static bool FFindContentBounds(const QImage* pBitmap, TRect& pContent);
    static bool FCropBitmap(QImage* pBitmap, const TRect& pContent, TRect& pKept, int pMargin);

    // ---- picture and metafile writers -----------------------------------------------------
    static QString FNormalizeImageType(const QString& pType);
    static QString FImageTypeOfFile(const QString& pFileName);
    static bool FIsSupportedImageType(const QString& pType);
    static bool FIsValidFileName(const QString& pFileName);
    bool FSaveBitmapToFile(const QImage* pBitmap, const QString& pFileName, const QString& pType);
    bool FSaveBitmapAsWebp(const QString& pFileName, const QImage* pBitmap);
    bool FRenderToMetafile(kEmfPicture* pMetafile, int pZoom);
    bool FSaveMetafileToFile(const kEmfPicture* pMetafile, const QString& pFileName);
    // Hundredths of a millimetre for that many pixels of a device with the given resolution
    // (pixels), size (millimetres) and logical pixels per inch.
    static int FMetafileSizeMM(int pPixels, int pDeviceResolution, int pDeviceSizeMM, int pLogicalPixelsPerInch);

    // ---- export to file and clipboard -----------------------------------------------------
    bool cExportToFile(const QString& pModelID, const QString& pFileName, int pZoom);
    // The loaded model's PNG picture as cExportToFile writes it (the same zoom ladder and bytes),
    // encoded into pPng instead of a file. It reads no database row and touches no widget, so it
    // may run on a worker thread while the exporter is that thread's alone.
    bool cEncodeLoadedPng(int pZoom, QByteArray& pPng);
    bool FExportByType(const QString& pModelID, const QString& pFileName, int pZoom, const QString& pFileType);
    bool cCopyToClipboard(const QString& pModelID, int pZoom);
    // The picture-size estimate of the export for a zoom: true when it exceeds the limits.
    bool FSizeEstimateExceeds(int pZoom) const;
    // Called with the zoom at the start of every export attempt (file and clipboard); tests
    // raise from it to stand for a lack of memory.
    std::function<void(int)> cAttemptProbe;

    // ---- print preview and mass export ----------------------------------------------------
    bool cLoadModel(const QString& pModelID);
    bool cPaintModel(kCanvas* pCanvas, int pZoom, const QPoint& pOrigin, const TRect& pClip, double pDeviceRatio,
                     double pScale);
    void cSetObjectsFlag(bool pFlag);
    void cSetDrawOption(bool pFlag);
    bool cPrepareMassExport(const QString& pDirectory, const QString& pFileType, int pZoom);
    bool cMassExportModel(const QString& pModelID);

    // ---- PDF writers (kClassModelExport_Pdf.cpp) ------------------------------------------
    // One page with the whole bitmap as one JPEG picture and the searchable text layer.
    bool FSaveBitmapAsPdf(const QImage* pBitmap, const QString& pFileName, int pZoom, int pLandscapeThreshold);
    // The same page with the picture rendered in blocks of at most 2048 x 2048 pixels.
    bool FSaveTiledPdf(const QString& pFileName, int pLandscapeThreshold, int pZoom);
    // The page placement both PDF writers share; false with the margin message in pError.
    bool FPdfPlacePicture(int pWidth, int pHeight, int pZoom, int pLandscapeThreshold, kPdfPlacement& pPlacement,
                          QString& pError) const;
    // The invisible text layer over the picture placed at that rectangle (points); ASCII text.
    void FBuildPdfSearchText(int pImageLeft, int pImageBottom, QByteArray& pText, int pImageHeight, int pImageWidth);
    // ---- end of PDF writers -----------------------------------------------------------------

private:
    // While cEncodeLoadedPng runs: where the PNG writer puts the picture instead of a file.
    QByteArray* FPngTarget = nullptr;
    // While FDrawModel paints: the connectors of each owning occurrence, in list order, so a
    // paint does not compare every connector with every object.
    const QHash<QString, QList<kClassPrintCxn*>>* FPaintOwners = nullptr;
    void FClearCanvases();
    void FApplyObjectImages(kClassPrintObj& pObject, const QByteArray& pBlob, int pStatus);
    void FAppendHeaderRecord();
};
