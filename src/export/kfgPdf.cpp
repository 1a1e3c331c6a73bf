/*
 * Does the arithmetic and writes the content-stream text for a PDF page that shows a model picture
 * with invisible, searchable captions over it. A picture is first placed on the page in whole
 * points; that placement then positions the image operators, the caption runs and, for a large
 * picture, each of its tiles. For the tiled form a reduced layout zoom is chosen first, the
 * full-size picture is derived from the layout bitmap, and the grid, tiles and page rectangles
 * follow from that size. The functions keep no state between calls. Picture coordinates grow
 * downwards and page coordinates upwards, so vertical positions are turned over on the way.
 */
#include "export/kfgPdf.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <cmath>
#include <limits>

const char* const PdfTextNoPrintableArea = "The PDF page margins leave no printable area";

QByteArray PdfNumber(double pValue)
{
    // Beyond this the thousandths no longer fit 64 bits; page numbers never come near it, and a
    // value that is not a number must not reach the integer conversion.
    constexpr double kPdfNumberLimit = 9.0e15;
    if (!std::isfinite(pValue))
        pValue = 0.0;
    pValue = std::clamp(pValue, -kPdfNumberLimit, kPdfNumberLimit);
    // The cast cuts towards zero, so adding or taking half first rounds away from zero: -1.25
    // becomes -1250.5, then -1250, and is written as -1.25.
    const qint64 n = qint64(pValue >= 0 ? pValue * 1000.0 + 0.5 : pValue * 1000.0 - 0.5);
    const quint64 m = n < 0 ? quint64(-n) : quint64(n);
    QByteArray text = QByteArray::number(m / 1000);
    quint64 fraction = m % 1000;
    if (fraction > 0) {
        // Padding keeps the zeros right after the point: 3.005 leaves 5 thousandths, which must
        // read 005 and not 5.
        QByteArray digits = QByteArray::number(fraction).rightJustified(3, '0');
        while (digits.endsWith('0'))
            digits.chop(1);
        text += '.' + digits;
    }
    // The sign is tested on the rounded number, so -0.0004 gives 0 and not -0. Adding it last also
    // keeps it for -0.25, whose whole part is 0.
    if (n < 0)
        text.prepend('-');
    return text;
}

QString PdfCleanRunText(const QString& pText)
{
    QString out;
    out.reserve(pText.size());
    for (QChar unit : pText) {
        // A blank is added only after a visible character, so leading blanks never enter and at
        // most one is left at the end.
        if (unit.unicode() > 32)
            out += unit;
        else if (!out.isEmpty() && out.back().unicode() != 32)
            out += QChar(32);
    }
    while (!out.isEmpty() && out.back().unicode() <= 32)
        out.chop(1);
    while (!out.isEmpty() && out.front().unicode() <= 32)
        out.remove(0, 1);
    return out;
}

static QByteArray PdfHexUnits(const QString& pText)
{
    QByteArray hex;
    hex.reserve(pText.size() * 4);
    // Works on code units, so a character outside the basic plane gives its two surrogates, eight
    // digits in all.
    for (QChar unit : pText)
        hex += QByteArray::number(unit.unicode(), 16).toUpper().rightJustified(4, '0');
    return hex;
}

QByteArray PdfUtf16HexString(const QString& pText)
{
    return "<FEFF" + PdfHexUnits(pText) + ">";
}

QByteArray PdfDateString(const QDateTime& pWhen)
{
    const QDate d = pWhen.date();
    const QTime t = pWhen.time();
    // Built from the numbers, not from a locale's date form.
    return QString::asprintf("(D:%04d%02d%02d%02d%02d%02d)", d.year(), d.month(), d.day(), t.hour(),
                             t.minute(), t.second())
        .toLatin1();
}

QByteArray PdfDateString()
{
    return PdfDateString(QDateTime::currentDateTime());
}

QByteArray PdfXrefOffset(qint64 pOffset)
{
    return QByteArray::number(pOffset).rightJustified(10, '0');
}

namespace {
// A ratio of whole numbers; the scale of the picture is the smallest of three of them, and the
// picture size is that ratio times the pixel size, cut to whole points without rounding errors.
struct PdfRatio
{
    __int128 Num;
    __int128 Den;
    // Cross-multiplying keeps the order only while both denominators are positive; PdfPlacePicture
    // refuses sizes and zooms of zero or less before it makes a ratio.
    bool operator<(const PdfRatio& o) const { return Num * o.Den < o.Num * Den; }
};
}  // namespace

bool PdfPlacePicture(const kPdfPageSettings& pSettings, qint64 pWidth, qint64 pHeight, int pZoom,
                     int pThreshold, kPdfPlacement& pPlacement)
{
    pPlacement = kPdfPlacement{};
    if (pWidth <= 0 || pHeight <= 0 || pZoom <= 0)
        return false;
    const qint64 threshold = std::max(pThreshold, 0);
    bool landscape;
    // A square or higher picture is portrait whatever the threshold. For 1200 x 1000 the excess is
    // 20 per cent: a threshold of 20 compares 20000 > 20000, which fails, so the page is
    // landscape; 21 gives portrait.
    if (pSettings.OrientationFixed)
        landscape = pSettings.Landscape;
    else if (pHeight >= pWidth)
        landscape = false;
    else  // portrait while threshold > (W - H) x 100 / H, compared exactly
        landscape = !(__int128(threshold) * pHeight > __int128(pWidth - pHeight) * 100);

    // The sides are sorted first, so the settings may give the page size either way round.
    const int shortSide = std::min(pSettings.PageWidth, pSettings.PageHeight);
    const int longSide = std::max(pSettings.PageWidth, pSettings.PageHeight);
    pPlacement.PageWidth = landscape ? longSide : shortSide;
    pPlacement.PageHeight = landscape ? shortSide : longSide;

    const qint64 printableWidth =
        qint64(pPlacement.PageWidth) - pSettings.MarginLeft - pSettings.MarginRight;
    const qint64 printableHeight =
        qint64(pPlacement.PageHeight) - pSettings.MarginTop - pSettings.MarginBottom;
    if (printableWidth <= 0 || printableHeight <= 0)
        return false;

    // The smallest ratio wins. On a default A4 portrait page, 1000 x 500 pixels at zoom 100 offer
    // 575/1000, 822/500 and 45/100; the last gives 450 x 225 points, with the left edge at 10 +
    // 125 / 2 = 72.
    PdfRatio scale{printableWidth, pWidth};
    scale = std::min(scale, PdfRatio{printableHeight, pHeight});
    // One model unit at 100 % never takes more than 0.45 point, whatever the zoom.
    scale = std::min(scale, PdfRatio{45, pZoom});

    // Multiplying before dividing keeps the result exact, and the minimum of 1 keeps a very thin
    // picture from vanishing.
    const qint64 imageWidth = std::max<qint64>(1, qint64(__int128(pWidth) * scale.Num / scale.Den));
    const qint64 imageHeight = std::max<qint64>(1, qint64(__int128(pHeight) * scale.Num / scale.Den));
    pPlacement.ImageWidth = int(imageWidth);
    pPlacement.ImageHeight = int(imageHeight);
    pPlacement.ImageLeft = int(pSettings.MarginLeft + (printableWidth - imageWidth) / 2);
    // The page's origin is at its bottom, so top alignment counts down from the page height: 842 -
    // 10 - 225 = 607 in the example above.
    if (pSettings.VerticalAlign == 0)
        pPlacement.ImageBottom = int(pPlacement.PageHeight - pSettings.MarginTop - imageHeight);
    else if (pSettings.VerticalAlign == 1)
        pPlacement.ImageBottom = pSettings.MarginBottom;
    else
        pPlacement.ImageBottom = int(pSettings.MarginBottom + (printableHeight - imageHeight) / 2);
    return true;
}

QByteArray PdfImageOperators(qint64 pWidth, qint64 pHeight, qint64 pLeft, qint64 pBottom, qint64 pIndex)
{
    // PDF draws an image into the unit square; the matrix stretches that to the size in points and
    // moves it into place. The q and Q pair keeps the matrix from piling up on the next block.
    return "q\r\n" + QByteArray::number(pWidth) + " 0 0 " + QByteArray::number(pHeight) + " " +
           QByteArray::number(pLeft) + " " + QByteArray::number(pBottom) + " cm\r\n/Im" +
           QByteArray::number(pIndex) + " Do\r\nQ\r\n";
}

QByteArray PdfTextRunOperators(const QString& pText, QPoint pPosition, int pAscent, int pEmHeight,
                               int pWidth, int pCropX, int pCropY, int pFrameWidth,
                               int pFrameHeight, int pImageLeft, int pImageBottom,
                               int pImageWidth, int pImageHeight)
{
    // Cleaned before the test for emptiness, so a caption of blanks alone writes nothing.
    const QString text = PdfCleanRunText(pText);
    if (text.isEmpty() || pAscent <= 0 || pEmHeight <= 0 || pWidth <= 0 || pFrameWidth <= 0 ||
        pFrameHeight <= 0 || pImageWidth <= 0 || pImageHeight <= 0)
        return {};
    // Points per picture pixel.
    const double sx = double(pImageWidth) / pFrameWidth;
    // Each axis has its own scale because the image's sides were cut to whole points separately.
    const double sy = double(pImageHeight) / pFrameHeight;
    const double dx = double(pPosition.x()) - pCropX;
    const double dy = double(pPosition.y()) - pCropY;
    const double fontSize = std::max(sy * pEmHeight, 0.001);
    // Tm sets the baseline, which lies one ascent below the top of the text. With the image at
    // bottom 100 and 200 high, a scale of 0.5, a dy of 40 and an ascent of 20, y is 300 - 20 - 10
    // = 270.
    double y = double(pImageBottom + pImageHeight) - sy * dy - sy * pAscent;
    double x = pImageLeft + sx * dx;
    // The descendant font gives every code half the font size as its advance.
    const double naturalWidth = std::max(fontSize * text.size() * 0.5, 0.5);
    // Tz takes a percentage: ten code units at size 8 are 40 points wide by nature, so a drawn
    // width of 60 points gives 150.
    const double stretch = std::clamp(sx * pWidth * 100.0 / naturalWidth, 10.0, 1000.0);
    // A run that starts outside the picture is moved to its edge, not dropped.
    x = std::clamp(x, double(pImageLeft), double(pImageLeft) + pImageWidth);
    y = std::clamp(y, double(pImageBottom), double(pImageBottom) + pImageHeight);

    return "BT\r\n/FSearch " + PdfNumber(fontSize) + " Tf\r\n" + PdfNumber(stretch) +
           " Tz\r\n3 Tr\r\n1 0 0 1 " + PdfNumber(x) + " " + PdfNumber(y) + " Tm\r\n<" +
           PdfHexUnits(text) + "> Tj\r\nET\r\n";
}

// Takes the image height before the width, while PdfTextRunOperators takes the width first; all
// are int, so the compiler would not notice a swap.
QByteArray PdfBuildSearchText(const QList<kPdfTextRun>& pRuns, bool pSearchable,
                              const kPdfTextFrame& pFrame, int pImageLeft, int pImageBottom,
                              int pImageHeight, int pImageWidth)
{
    QByteArray layer;
    if (!pSearchable || pFrame.Width <= 0 || pFrame.Height <= 0 || pImageWidth <= 0 ||
        pImageHeight <= 0)
        return layer;
    for (const kPdfTextRun& run : pRuns)
        layer += PdfTextRunOperators(run.Text, run.Position, run.Ascent, run.EmHeight, run.Width,
                                     pFrame.CropX, pFrame.CropY, pFrame.Width, pFrame.Height,
                                     pImageLeft, pImageBottom, pImageWidth, pImageHeight);
    return layer;
}

bool PdfEncodeJpeg(const QImage& pImage, QByteArray& pJpeg)
{
    pJpeg.clear();
    if (pImage.isNull())
        return false;
    // Three components whatever the source: the image dictionary says /DeviceRGB.
    const QImage rgb = pImage.format() == QImage::Format_RGB888 || pImage.format() == QImage::Format_RGB32
                           ? pImage
                           : pImage.convertToFormat(QImage::Format_RGB888);
    QBuffer buffer(&pJpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(100);
    writer.setProgressiveScanWrite(false);
    writer.setOptimizedWrite(false);
    if (!writer.write(rgb)) {
        // Bytes written before the failure are dropped, so a false result comes with an empty
        // array.
        pJpeg.clear();
        return false;
    }
    return true;
}

int PdfTiledLayoutZoom(int pZoom, qint64 pBoundsWidth, qint64 pBoundsHeight)
{
    if (pZoom <= 1)
        return 1;
    const double s = pZoom / 100.0;
    // The 32 pixels are a 16-pixel border on each side, which does not grow with the zoom.
    const double layoutWidth = std::max(1.0, s * double(pBoundsWidth)) + 32;
    const double layoutHeight = std::max(1.0, s * double(pBoundsHeight)) + 32;
    double f = 1.0;
    const double larger = std::max(layoutWidth, layoutHeight);
    if (larger > PdfSinglePageMaxSide)
        f = PdfSinglePageMaxSide / larger;
    // The area changes with the square of the zoom, hence the root. Bounds of 8000 x 1000 at zoom
    // 100 give 8032 x 1032: the side asks for 0.51, the area for 0.85, and the smaller one leads
    // to zoom 50.
    if (layoutWidth * layoutHeight > double(PdfSinglePageMaxPixels))
        f = std::min(f, std::sqrt(double(PdfSinglePageMaxPixels) / (layoutWidth * layoutHeight)));
    const double b = std::floor(pZoom * f);
    // The lower end of 1 wins over the size limits when the bounds are huge.
    return int(std::clamp(b, 1.0, double(pZoom)));
}

kPdfTiledPicture PdfTiledPictureOf(int pZoom, int pLayoutZoom, int pLayoutWidth, int pLayoutHeight,
                                   QPoint pLayoutOrigin)
{
    kPdfTiledPicture picture;
    const double r = double(pZoom) / std::max(pLayoutZoom, 1);
    const qint64 layoutWidth = pLayoutWidth - 32 > 0 ? pLayoutWidth - 32 : 1;
    const qint64 layoutHeight = pLayoutHeight - 32 > 0 ? pLayoutHeight - 32 : 1;
    // Saturating: a result beyond 64 bits is refused by the caller as too large anyway.
    const auto toWhole = [](double v) {
        // Stays far enough below the 64-bit maximum that the border can still be added without
        // overflow.
        constexpr double limit = 9.0e18;
        return qint64(std::clamp(std::floor(v), -limit, limit));
    };
    // Only the drawing is scaled, not the border: from layout zoom 50 to 100, a width of 4032
    // becomes 2 x 4000 + 32 = 8032.
    picture.Width = toWhole(r * layoutWidth + 0.5) + 32;
    picture.Height = toWhole(r * layoutHeight + 0.5) + 32;
    // The origin is moved in by the border, scaled and moved out again: 84 becomes 2 x 100 - 16 =
    // 184. Rounding by floor treats negative origins like positive ones.
    picture.OriginX = toWhole(r * (pLayoutOrigin.x() + 16.0) + 0.5) - 16;
    picture.OriginY = toWhole(r * (pLayoutOrigin.y() + 16.0) + 0.5) - 16;
    return picture;
}

kPdfTileGrid PdfTileGridOf(qint64 pWidth, qint64 pHeight)
{
    kPdfTileGrid grid;
    if (pWidth > 0 && pHeight > 0) {
        // Rounded up, so a partly filled last column counts: 5000 pixels make 3 columns. An empty
        // picture keeps the grid at zero.
        grid.Columns = (pWidth + PdfTileSize - 1) / PdfTileSize;
        grid.Rows = (pHeight + PdfTileSize - 1) / PdfTileSize;
    }
    return grid;
}

kPdfTile PdfTileOf(const kPdfTileGrid& pGrid, qint64 pIndex, qint64 pWidth, qint64 pHeight)
{
    kPdfTile tile;
    if (pGrid.Columns <= 0)
        return tile;
    // The index must be below the grid's Count(); a row beyond it would get a negative height.
    // With 3 columns, index 4 is the second block of the second row, at 2048, 2048.
    tile.X = (pIndex % pGrid.Columns) * PdfTileSize;
    tile.Y = (pIndex / pGrid.Columns) * PdfTileSize;
    // The last column and row take what is left: 5000 - 4096 = 904 pixels.
    tile.Width = int(std::min<qint64>(PdfTileSize, pWidth - tile.X));
    tile.Height = int(std::min<qint64>(PdfTileSize, pHeight - tile.Y));
    return tile;
}

kPdfTilePlace PdfTilePlaceOf(const kPdfTile& pTile, qint64 pPictureWidth, qint64 pPictureHeight,
                             const kPdfPlacement& pPlacement)
{
    kPdfTilePlace place;
    if (pPictureWidth <= 0 || pPictureHeight <= 0)
        return place;
    const __int128 n = pPlacement.ImageWidth;
    const __int128 o = pPlacement.ImageHeight;
    const qint64 left = pPlacement.ImageLeft + qint64(n * pTile.X / pPictureWidth);
    // Both edges are cut from the picture's own origin, not added up from tile widths, so one
    // tile's right edge is the next one's left. For 5000 pixels on 450 points the edges fall at 0,
    // 184, 368 and 450.
    const qint64 right = pPlacement.ImageLeft + qint64(n * (pTile.X + pTile.Width) / pPictureWidth);
    const qint64 top = qint64(pPlacement.ImageBottom) + pPlacement.ImageHeight;
    const qint64 bottom = top - qint64(o * (pTile.Y + pTile.Height) / pPictureHeight);
    const qint64 upper = top - qint64(o * pTile.Y / pPictureHeight);
    place.Left = left;
    place.Bottom = bottom;
    // A tile thinner than a point still gets one, and may then overlap its neighbour.
    place.Width = std::max<qint64>(1, right - left);
    place.Height = std::max<qint64>(1, upper - bottom);
    return place;
}
