#include "diagram/kClassPrintPreview.h"

#include <QPageLayout>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {

// Margins of 8 mm in inches.
constexpr double kMarginInches = 0.31496062992125984;

int cut(double pValue)
{
    return static_cast<int>(std::trunc(pValue));
}

QSize pagePixels(QPrinter* pPrinter)
{
    return pPrinter->pageLayout().fullRectPixels(pPrinter->resolution()).size();
}

} // namespace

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
    cScale = cUnitMode == 2 ? ratio : 1.0;
    cZoomScale = cScale * cZoom / 100.0;
    FPageRectangle();
    FPrintableRectangle();
}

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
    cPageRect = TRect{0, 0, std::max(1, cut(page.width() * k)), std::max(1, cut(page.height() * k))};
    return cPageRect;
}

TRect kClassPrintPreview::FPrintableRectangle()
{
    if (!cPrinter)
        return TRect{0, 0, 1, 1};
    const QSize page = pagePixels(cPrinter);
    int mx = cut(kMarginInches * cPrinter->logicalDpiX());
    int my = cut(kMarginInches * cPrinter->logicalDpiY());
    mx = std::clamp(mx, 0, page.width() < 1 ? 0 : (page.width() - 1) / 2);
    my = std::clamp(my, 0, page.height() < 1 ? 0 : (page.height() - 1) / 2);
    const double k = FUnitFactor();
    cPrintableRect = TRect{cut(k * mx), cut(k * my), std::max(1, cut(k * (page.width() - mx))),
                           std::max(1, cut(k * (page.height() - my)))};
    return cPrintableRect;
}
