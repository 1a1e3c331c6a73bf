#pragma once

#include "platform/TRect.h"

class QPrinter;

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

    QPrinter* cPrinter = nullptr;
    int cUnitMode = 1;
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

    double FPixelRatio = 1.0;
    double FScreenPerPrinter = 1.0;
};
