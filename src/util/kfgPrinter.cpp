/*
 * Measures and prints through the one shared kPrinter, and tells the user when no printer can be
 * used. Printing a chart page runs from choosing the printer and orientation through page
 * measures, document start, header and widget to the document end. Measuring and printing run
 * under kfgGuarded, so a failure there is logged and yields a neutral value or an unfinished page
 * instead of an exception. The printer check handles its own exceptions and reports them as no
 * printer.
 */
#include "util/kfgPrinter.h"

#include "platform/kCanvas.h"
#include "platform/kPrinter.h"
#include "util/kfgCanvas.h"
#include "util/kfgExactProduct.h"
#include "util/kfgMessages.h"
#include "util/kfgSystem.h"

#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QWidget>

namespace {

// Hands the current printer name over at each call, so a change of printer takes effect at the
// next use.
kPrinter& FPrinter()
{
    kPrinter& printer = kPrinter::cInstance();
    printer.cSetPrinterName(kfgCurrentPrinterName());
    return printer;
}

// Measures with the font the canvas holds now, so the font must be set before. Text wider than the
// page starts left of it: width 1000 and text 1200 give -100, spilling equally on both sides.
int FCentreX(kCanvas& pCanvas, int pPageWidth, const QString& pText)
{
    return (pPageWidth - pCanvas.cTextWidth(pText)) / 2;
}

}  // namespace

QPoint kfgPrinterDPI()
{
    return kfgGuarded("kfgPrinterDPI", QPoint(1, 1), [] {
        kPrinter& printer = FPrinter();
        const QPoint dpi(printer.cResolutionX(), printer.cResolutionY());
        // One unusable axis replaces both, so callers can divide by either value.
        return (dpi.x() > 0 && dpi.y() > 0) ? dpi : QPoint(1, 1);
    });
}

int kfgPrinterCentreX(const QString& pText)
{
    return kfgGuarded("kfgPrinterCentreX", 1, [&] {
        kPrinter& printer = FPrinter();
        return FCentreX(printer.cCanvas(), printer.cPageWidth(), pText);
    });
}

// Works downwards: title, subtitle, date box, page count. Each text is measured after its own font
// settings, so moving a setter below a measurement would misplace the text. The canvas is left
// with a plain black font, a white brush and a black pen.
void kfgPrintPageHeader(kCanvas& pCanvas, int pPageWidth, int pPageHeight, const QString& pTitle,
                        const QString& pSubtitle, const QDateTime& pDate, int pPage, int pPages)
{
    const int width = pPageWidth;
    const int y1 = int(kfgTruncProduct(0.015, pPageHeight));

    kfgSetCanvasFont(pCanvas, QStringLiteral("Times New Roman"), 17, clBlue, true);
    pCanvas.cFont().cSetStyle(fsBold | fsUnderline);
    pCanvas.cTextOut(FCentreX(pCanvas, width, pTitle), y1, pTitle);
    const int y2 = int(kfgTruncSum(pCanvas.cTextHeight(pTitle), 1.4, y1));

    pCanvas.cFont().cSetSize(11);
    pCanvas.cFont().cSetColor(clBlue);
    pCanvas.cFont().cSetStyle(0);
    pCanvas.cTextOut(FCentreX(pCanvas, width, pSubtitle), y2, pSubtitle);

    pCanvas.cFont().cSetColor(clWhite);
    pCanvas.cFont().cSetStyle(fsBold);
    pCanvas.cBrush().cSetColor(clRed);
    pCanvas.cPen().cSetColor(clRed);
    // The C locale keeps the digits and separators the same whatever the user's locale.
    const QString dateText = QLocale::c().toString(pDate, QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" ")
                             + QLocale::c().toString(pDate, QStringLiteral("HH:mm"));
    const int dateWidth = pCanvas.cTextWidth(dateText);
    const int dateHeight = pCanvas.cTextHeight(dateText);
    // The box is 1.2 date widths wide and the text starts a tenth inside it. With a page of 5000
    // and a date of 500 it runs from about 4300 to 4900, the text from about 4350.
    const int left = int(kfgTruncSum(width, -1.4, dateWidth));
    const int right = int(kfgTruncSum(width, -0.2, dateWidth));
    pCanvas.cRectangle(left, y2, right, y2 + dateHeight);
    pCanvas.cTextOut(int(kfgTruncSum(width, -1.3, dateWidth)), y2, dateText);

    pCanvas.cFont().cSetColor(clBlack);
    pCanvas.cFont().cSetStyle(0);
    pCanvas.cBrush().cSetColor(clWhite);
    pCanvas.cPen().cSetColor(clBlack);
    const QString pageText = QStringLiteral("Página ") + QString::number(pPage) + QStringLiteral(" / ")
                             + QString::number(pPages);
    const int pageWidth = pCanvas.cTextWidth(pageText);
    const int pageHeight = pCanvas.cTextHeight(pageText);
    // Centred under the date box, not on the page: a text of 400 under a box from 4300 to 4900
    // starts at 4400.
    pCanvas.cTextOut(left + (right - left - pageWidth) / 2, int(kfgTruncSum(y2 + dateHeight, 0.1, pageHeight)),
                     pageText);
}

void kfgPrintPageHeader(const QString& pTitle, const QString& pSubtitle, const QDateTime& pDate, int pPage,
                        int pPages)
{
    kfgGuarded("kfgPrintPageHeader", [&] {
        // Takes the instance directly, without setting the printer name, because it draws into a
        // document already running; with none running it does nothing.
        kPrinter& printer = kPrinter::cInstance();
        if (!printer.cPrinting())
            return;
        kfgPrintPageHeader(printer.cCanvas(), printer.cPageWidth(), printer.cPageHeight(), pTitle, pSubtitle,
                           pDate, pPage, pPages);
    });
}

void kfgPrintChartPage(QWidget* pChart, const QString& pTitle, const QString& pSubtitle, const QDateTime& pDate)
{
    kfgGuarded("kfgPrintChartPage", [&] {
        kPrinter& printer = FPrinter();
        // Set before the page size is read, since turning the page swaps width and height.
        printer.cSetOrientation(QPageLayout::Portrait);
        const int width = printer.cPageWidth();
        const int height = printer.cPageHeight();
        // The chart gets the band from 12 to 88 percent of the width and 12 to 52 percent of the
        // height; a page of 5000 by 7000 leaves it about 3800 by 2800.
        const int left = int(kfgTruncProduct(0.12, width));
        const int right = int(kfgTruncProduct(0.88, width));
        const int top = int(kfgTruncProduct(0.12, height));
        const int bottom = int(kfgTruncProduct(0.52, height));
        if (!printer.cBeginDoc())
            return;
        kfgPrintPageHeader(printer.cCanvas(), width, height, pTitle, pSubtitle, pDate, 1, 1);
        // The size test also keeps the scale factors from dividing by zero. Without a usable chart
        // the page still comes out with its header.
        if (pChart && pChart->width() > 0 && pChart->height() > 0) {
            QPainter* painter = printer.cCanvas().cPainter();
            painter->save();
            // Moved before scaling, so the offsets count in page units; the other way round they
            // would be multiplied by the scale.
            painter->translate(left, top);
            // Each axis has its own factor, so the chart fills the band and may be stretched: 760
            // by 400 into 3800 by 2800 gives 5 and 7.
            painter->scale(qreal(right - left) / pChart->width(), qreal(bottom - top) / pChart->height());
            // DrawChildren alone leaves out the widget's window background, so the paper shows
            // through.
            pChart->render(painter, QPoint(), QRegion(), QWidget::DrawChildren);
            painter->restore();
        }
        printer.cEndDoc();
    });
}

// Three outcomes: a usable printer gives true; installed but none usable gives false with one box;
// none installed, or an exception during the selection, gives false with two boxes. With pShow
// false the same results come silently.
bool kfgCheckPrinterFrom(bool pInstalled, const std::function<bool()>& pSelectUsable, bool pShow)
{
    bool installed = pInstalled;
    try {
        if (installed) {
            if (pSelectUsable())
                return true;
            if (pShow)
                kfgMessageTitled(QStringLiteral("NINGUNA IMPRESORA DISPONIBLE PARA USO"),
                                 QStringLiteral("Para utilizar esta funcionalidad es\r\n"
                                                "necesario que exista al menos una\r\n"
                                                "impresora disponible para uso en Windows."),
                                 true, eMsgInfo);
            return false;
        }
    } catch (...) {
        installed = false;
    }
    if (pShow) {
        kfgMessageTitled(QStringLiteral("NO SE CUMPLE EL REQUISITO DE ENTORNO"),
                         QStringLiteral("Para utilizar esta funcionalidad es\r\n"
                                        "necesario que haya al menos una impressora\r\n"
                                        "instalada en su entorno Windows."),
                         false, eMsgError);
        // Shown once the user has closed the box before it.
        kfgMessageTitled(QStringLiteral("PROCEDIMIENTO DE RESOLUCIÓN DEL PROBLEMA"),
                         QStringLiteral("1) Cierre la aplicación VIMO antes de continuar.\r\n"
                                        "2) Instale una impresora en su entorno Windows. Si no puede instalar una "
                                        "impresora, instale un generador de PDF gratuito, como CutePDF Writer.\r\n"
                                        "3) Abre la aplicación VIMO y trabaja con normalidad."),
                         true, eMsgInfo);
    }
    return false;
}

bool kfgCheckPrinter(bool pShow)
{
    // Qt's PDF printer is always there, so printers always count as installed.
    return kfgCheckPrinterFrom(true, [] { return kfgSelectUsablePrinter(); }, pShow);
}

// The check shows no box, so a false result has to be explained by the caller.
bool kfgSetPrinterOrientation(QPageLayout::Orientation pOrientation)
{
    if (!kfgCheckPrinter(false))
        return false;
    FPrinter().cSetOrientation(pOrientation);
    return true;
}
