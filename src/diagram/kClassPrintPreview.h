#pragma once

#include "platform/TRect.h"
#include "platform/kColor.h"

#include <QPointer>

class QImage;
class QLabel;
class QPicture;
class QPrinter;
class QWidget;

// Printer metrics and page layout of the print preview: the printer-to-screen pixel ratio,
// the scale handed to the renderers, and the page and printable rectangles in page units
// (screen pixels for the preview, printer pixels for printing).
class kClassPrintPreview
{
public:
    // Stores the printer and recomputes ratio, scales and rectangles; none keeps the old values.
    void cSetPrinter(QPrinter* pPrinter);
    // 1 screen pixels, 2 printer pixels; a change recomputes with the present printer.
    void cSetUnitMode(int pMode);
    // Sizes and centres the page panel in the host's band and shows the page picture in it
    // with the grid of printed pages and their numbers; nothing without host, panel or page.
    void cBuildPageThumbnail();
    QLabel* cPageImage() const { return FPageImage; }

    QPrinter* cPrinter = nullptr;
    int cUnitMode = 1;
    QWidget* cHost = nullptr;
    QWidget* cPagePanel = nullptr;
    const QPicture* cPageGraphic = nullptr;
    int cTopLimit = 0, cBottomLimit = 0;
    int cPageCount = 1, cPagesDown = 1, cPagesAcross = 1;
    int cZoom = 100;
    double cScale = 1.0;
    double cZoomScale = 1.0;
    TRect cPageRect{0, 0, 1, 1};
    TRect cPrintableRect{0, 0, 1, 1};

    // Diagram text and pictures are laid out at this screen resolution everywhere.
    static constexpr int cScreenPixelsPerInch = 96;

private:
    double FPrinterScreenRatio();
    TRect FPageRectangle();
    TRect FPrintableRectangle();
    double FUnitFactor();
    void FDrawPageGrid(QImage& pImage, TColor pColour) const;
    void FDrawPageNumbers(QImage& pImage, TColor pColour) const;

    double FPixelRatio = 1.0;
    double FScreenPerPrinter = 1.0;
    // Owned by the host widget once made; replaced by each thumbnail.
    QPointer<QLabel> FPageImage;
};
