#pragma once

#include "export/kClassModelExport.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QString>

class QImage;

// The pieces of the model PDF files that do not depend on a loaded model: number and text
// forms, the placement of the picture on the page, the invisible text layer and the grid of
// image blocks of a tiled page. The files are PDF 1.4 written byte by byte (kClassPdfWriter).

// A double as PDF number text: rounded half away from zero to thousandths, no trailing zeros,
// no exponent, "." whatever the locale (12.5, 3.142, -1.25, 0).
QByteArray PdfNumber(double pValue);

// Runs of blanks and control characters become one blank; none at either end.
QString PdfCleanRunText(const QString& pText);

// "<FEFF" + four upper-case hex digits per UTF-16 code unit + ">"; the empty text gives <FEFF>.
QByteArray PdfUtf16HexString(const QString& pText);

// "(D:yyyymmddhhnnss)" of the local time now, or of the time given; no time-zone part.
QByteArray PdfDateString();
QByteArray PdfDateString(const QDateTime& pWhen);

// A cross-reference offset: its decimal digits, padded with leading zeros to ten characters.
QByteArray PdfXrefOffset(qint64 pOffset);

// The page settings of a model PDF (points); the defaults are an A4 page with 10-point margins.
struct kPdfPageSettings
{
    int PageWidth = 595;
    int PageHeight = 842;
    bool OrientationFixed = false;
    bool Landscape = false;
    int MarginLeft = 10;
    int MarginRight = 10;
    int MarginTop = 10;
    int MarginBottom = 10;
    int VerticalAlign = 0;  // 0 top, 1 bottom, other centred
};

extern const char* const PdfTextNoPrintableArea;  // "The PDF page margins leave no printable area"

// Places a W x H pixel picture rendered at zoom percent z: orientation by its shape (wider than
// high by at least the threshold percent: landscape) unless fixed, scaled into the printable
// area but never above 0.45 point per model unit. False when the margins leave no printable
// area. The scale products are taken exactly (a picture that fills the width fills it to the
// last point).
bool PdfPlacePicture(const kPdfPageSettings& pSettings, qint64 pWidth, qint64 pHeight, int pZoom,
                     int pThreshold, kPdfPlacement& pPlacement);

// The drawing group of one image block: "q", "w 0 0 h x y cm", "/Im<i> Do", "Q", each + CR LF.
QByteArray PdfImageOperators(qint64 pWidth, qint64 pHeight, qint64 pLeft, qint64 pBottom, qint64 pIndex);

// One caption text as an invisible text object (render mode 3) over the picture, stretched to
// its drawn width; empty when there is nothing to write. Positions are pixels of the canvas the
// text was drawn on; the crop offset is the canvas pixel at the picture's top-left corner.
QByteArray PdfTextRunOperators(const QString& pText, QPoint pPosition, int pAscent, int pEmHeight,
                               int pWidth, int pCropX, int pCropY, int pFrameWidth,
                               int pFrameHeight, int pImageLeft, int pImageBottom,
                               int pImageWidth, int pImageHeight);

// One caption text recorded by a drawing record during its last draw.
struct kPdfTextRun
{
    QString Text;
    QPoint Position;
    int Width = 0;
    int Ascent = 0;
    int EmHeight = 0;
};

// The text frame: the canvas pixel at the picture's top-left corner and the picture's size.
struct kPdfTextFrame
{
    int CropX = 0;
    int CropY = 0;
    int Width = 0;
    int Height = 0;
};

// The whole text layer for the runs in order; empty when switched off, when the frame or the
// image rectangle is empty, or when no run yields text.
QByteArray PdfBuildSearchText(const QList<kPdfTextRun>& pRuns, bool pSearchable,
                              const kPdfTextFrame& pFrame, int pImageLeft, int pImageBottom,
                              int pImageHeight, int pImageWidth);

// Encodes a picture as a baseline JFIF JPEG of three 8-bit components at quality 100.
bool PdfEncodeJpeg(const QImage& pImage, QByteArray& pJpeg);

// Tiled page: the size of an image block, the largest single picture and block count.
constexpr int PdfTileSize = 2048;
constexpr qint64 PdfMaxTiles = 100000;
constexpr int PdfSinglePageMaxSide = 4096;
constexpr qint64 PdfSinglePageMaxPixels = 6000000;

// The zoom at which the whole model is rendered once to find its extent: the requested zoom
// lowered until the bounds plus 32 pixels keep within 4096 pixels a side and 6,000,000 pixels.
int PdfTiledLayoutZoom(int pZoom, qint64 pBoundsWidth, qint64 pBoundsHeight);

// The full-zoom picture derived from the layout bitmap (its size and the zoomed point at its
// top-left corner): the 16-pixel border taken off, the drawing scaled by zoom / layout zoom and
// a 16-pixel border put back.
struct kPdfTiledPicture
{
    qint64 Width = 0;
    qint64 Height = 0;
    qint64 OriginX = 0;
    qint64 OriginY = 0;
};
kPdfTiledPicture PdfTiledPictureOf(int pZoom, int pLayoutZoom, int pLayoutWidth, int pLayoutHeight,
                                   QPoint pLayoutOrigin);

// Blocks of at most 2048 x 2048 pixels, row by row from the top-left.
struct kPdfTileGrid
{
    qint64 Columns = 0;
    qint64 Rows = 0;
    qint64 Count() const { return Columns * Rows; }
};
kPdfTileGrid PdfTileGridOf(qint64 pWidth, qint64 pHeight);

// Block k of the grid: its first picture pixel and its size.
struct kPdfTile
{
    qint64 X = 0;
    qint64 Y = 0;
    int Width = 0;
    int Height = 0;
};
kPdfTile PdfTileOf(const kPdfTileGrid& pGrid, qint64 pIndex, qint64 pWidth, qint64 pHeight);

// The block's rectangle on the page (left, bottom, width, height in points) inside the image
// rectangle N x O at (X, Y); neighbouring blocks share their edges exactly.
struct kPdfTilePlace
{
    qint64 Left = 0;
    qint64 Bottom = 0;
    qint64 Width = 0;
    qint64 Height = 0;
};
kPdfTilePlace PdfTilePlaceOf(const kPdfTile& pTile, qint64 pPictureWidth, qint64 pPictureHeight,
                             const kPdfPlacement& pPlacement);
