/*
 * Turns the printer's page into page and printable rectangles in the units of the present mode,
 * and paints a small picture of the page with its print grid. Setting a printer, or changing the
 * mode while one is set, refreshes the pixel ratio first, then the scales and both rectangles that
 * rest on it. The thumbnail reads none of these: it needs host, panel, picture, band limits and
 * page counts set beforehand.
 */
#include "diagram/kClassPrintPreview.h"
#include "diagram/kfgSymbolMath.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPicture>
#include <QPixmap>
#include <QPrinter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Margins of 8 mm in inches.
constexpr double kMarginInches = 0.31496062992125984;

QSize pagePixels(QPrinter* pPrinter)
{
    return pPrinter->pageLayout().fullRectPixels(pPrinter->resolution()).size();
}

} // namespace

// Without a printer, or with a resolution of 0 or less, the last ratio stays in use. At 600 dots
// per inch it becomes 600 / 96 = 6.25.
double kClassPrintPreview::FPrinterScreenRatio()
{
    if (!cPrinter)
        return FPixelRatio;
    const int x = cPrinter->logicalDpiX();
    if (x <= 0)
        return FPixelRatio;
    FPixelRatio = double(x) / cScreenPixelsPerInch;
    return FPixelRatio;
}

void kClassPrintPreview::cSetPrinter(QPrinter* pPrinter)
{
    cPrinter = pPrinter;
    if (!pPrinter)
        return;
    const double ratio = FPrinterScreenRatio();
    FScreenPerPrinter = ratio > 0 ? 1.0 / ratio : 1.0;
    // In mode 2 a ratio of 6.25 is the scale itself, and zoom 50 then gives a zoom scale of 3.125.
    // A later change of cZoom reaches cZoomScale at the next call.
    cScale = cUnitMode == 2 ? ratio : 1.0;
    cZoomScale = cScale * cZoom / 100.0;
    FPageRectangle();
    FPrintableRectangle();
}

// Without a printer the mode is just stored; scales and rectangles follow at the next cSetPrinter.
void kClassPrintPreview::cSetUnitMode(int pMode)
{
    if (pMode == cUnitMode)
        return;
    cUnitMode = pMode;
    if (cPrinter)
        cSetPrinter(cPrinter);
}

double kClassPrintPreview::FUnitFactor()
{
    // Page sizes start in printer pixels, so mode 1 alone converts: at ratio 6.25 the factor is
    // 0.16, and 5000 printer pixels become 800 on screen.
    if (cUnitMode != 1)
        return 1.0;
    const double ratio = FPrinterScreenRatio();
    FScreenPerPrinter = ratio > 0 ? 1.0 / ratio : 1.0;
    return FScreenPerPrinter;
}

TRect kClassPrintPreview::FPageRectangle()
{
    if (!cPrinter)
        return TRect{0, 0, 1, 1};
    const double k = FUnitFactor();
    const QSize page = pagePixels(cPrinter);
    cPageRect = TRect{0, 0, std::max(1, kSymbolMath::FTrunc(page.width() * k)), std::max(1, kSymbolMath::FTrunc(page.height() * k))};
    return cPageRect;
}

TRect kClassPrintPreview::FPrintableRectangle()
{
    if (!cPrinter)
        return TRect{0, 0, 1, 1};
    const QSize page = pagePixels(cPrinter);
    int mx = kSymbolMath::FTrunc(kMarginInches * cPrinter->logicalDpiX());
    int my = kSymbolMath::FTrunc(kMarginInches * cPrinter->logicalDpiY());
    // Each margin stays under half the page, so the right edge lies beyond the left: a page 100
    // wide allows at most 49, leaving 49 to 51. The test for less than 1 keeps clamp's upper bound
    // from falling below 0.
    mx = std::clamp(mx, 0, page.width() < 1 ? 0 : (page.width() - 1) / 2);
    my = std::clamp(my, 0, page.height() < 1 ? 0 : (page.height() - 1) / 2);
    const double k = FUnitFactor();
    cPrintableRect = TRect{kSymbolMath::FTrunc(k * mx), kSymbolMath::FTrunc(k * my), std::max(1, kSymbolMath::FTrunc(k * (page.width() - mx))),
                           std::max(1, kSymbolMath::FTrunc(k * (page.height() - my)))};
    return cPrintableRect;
}

void kClassPrintPreview::cBuildPageThumbnail()
{
    if (!cHost || !cPagePanel || !cPageGraphic)
        return;
    const QRect bounds = cPageGraphic->boundingRect();
    if (bounds.width() <= 0 || bounds.height() <= 0)
        return;
    const int available = std::max(1, kSymbolMath::FTrunc(cHost->width() * 0.85));
    const int band = cBottomLimit - cTopLimit > 0 ? cBottomLimit - cTopLimit : 1;
    // The tighter direction sets one divisor for both, which keeps the proportions: a picture of
    // 800 by 1000 in a space of 850 by 500 gives q = 2 and a panel of 400 by 500.
    const double q = std::max(double(bounds.width()) / available, double(bounds.height()) / band);
    if (!(q > 0))
        return;
    // 15 is the least that leaves a pixel inside the 7 pixel inset on both sides.
    const int panelWidth = std::max(15, kSymbolMath::FTrunc(bounds.width() / q));
    const int panelHeight = std::max(15, kSymbolMath::FTrunc(bounds.height() / q));
    const int left = std::max(0, (cHost->width() - panelWidth) / 2);
    const int top = std::max(cTopLimit, cTopLimit + (cBottomLimit - cTopLimit - panelHeight) / 2);
    cPagePanel->setGeometry(left, top, panelWidth, panelHeight);
    delete FPageImage;
    FPageImage = new QLabel(cPagePanel);
    FPageImage->setGeometry(7, 7, std::max(1, panelWidth - 14), std::max(1, panelHeight - 14));
    QImage image(FPageImage->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The block ends this painter before the grid and the numbers open their own, as an image
        // takes one painter at a time.
        QPainter painter(&image);
        painter.scale(double(image.width()) / bounds.width(), double(image.height()) / bounds.height());
        painter.translate(-bounds.topLeft());
        painter.drawPicture(0, 0, *cPageGraphic);
    }
    FDrawPageGrid(image, 0xC0C0C0);
    FDrawPageNumbers(image, 0xC0C0C0);
    FPageImage->setPixmap(QPixmap::fromImage(image));
    FPageImage->show();
}

void kClassPrintPreview::FDrawPageGrid(QImage& pImage, TColor pColour) const
{
    if (cPagesAcross < 1 || cPagesDown < 1)
        return;
    QPainter painter(&pImage);
    painter.setPen(QPen(kColorToQColor(pColour), 1));
    const int w = pImage.width(), h = pImage.height();
    for (int i = 0; i <= cPagesAcross; ++i) {
        // Computed from the index, not by adding a rounded step, so rounding errors do not pile up
        // across the page.
        const int x = kSymbolMath::FTrunc(double(i) * w / cPagesAcross);
        painter.drawLine(x, 0, x, h);
    }
    for (int j = 0; j <= cPagesDown; ++j) {
        const int y = kSymbolMath::FTrunc(double(j) * h / cPagesDown);
        painter.drawLine(0, y, w, y);
    }
}

void kClassPrintPreview::FDrawPageNumbers(QImage& pImage, TColor pColour) const
{
    if (cPagesAcross < 1 || cPagesDown < 1)
        return;
    const double cw = double(pImage.width()) / cPagesAcross, ch = double(pImage.height()) / cPagesDown;
    QPainter painter(&pImage);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::clamp(kSymbolMath::FTrunc(ch / 3), 8, 72));
    painter.setFont(font);
    painter.setPen(kColorToQColor(pColour));
    const QFontMetrics metrics(font);
    for (int r = 0; r < cPagesDown; ++r)
        for (int c = 1; c <= cPagesAcross; ++c) {
            // Pages count row by row from 1: with 3 across, column 2 of row 1 (the second row) is
            // page 5.
            const QString text = QString::number(c + cPagesAcross * r);
            const QRect cell(QPoint(kSymbolMath::FTrunc(cw * (c - 1)), kSymbolMath::FTrunc(ch * r)), QPoint(kSymbolMath::FTrunc(cw * c), kSymbolMath::FTrunc(ch * (r + 1))));
            const int x = cell.left() + (cell.width() - metrics.horizontalAdvance(text)) / 2;
            const int y = cell.top() + (cell.height() - metrics.height()) / 2;
            painter.drawText(x, y + metrics.ascent(), text);
        }
}
