#pragma once

#include <QDateTime>
#include <QPageLayout>
#include <QPoint>
#include <QString>

#include <functional>

class QWidget;
class kCanvas;

// The program's printer (kPrinter) as the drawing and report code uses it. The current printer
// is the one kfgSelectUsablePrinter chose; Qt's PDF printer counts as usable, so work that only
// needs a page layout runs on machines without a printer.

// Horizontal and vertical printer resolution in dots per inch; (1, 1) when it cannot be read.
QPoint kfgPrinterDPI();
// The x at which the text stands centred on the printer page in the printer canvas's current
// font; 1 when the printer cannot be reached.
int kfgPrinterCentreX(const QString& pText);

// The frame on top of a report page: title, subtitle, a red date box with the page number under
// it. Draws on the page being printed; without a print job nothing is drawn. Errors are ignored.
void kfgPrintPageHeader(const QString& pTitle, const QString& pSubtitle, const QDateTime& pDate, int pPage,
                        int pPages);
// The same frame on any canvas of page width W and height H (printer pixels).
void kfgPrintPageHeader(kCanvas& pCanvas, int pPageWidth, int pPageHeight, const QString& pTitle,
                        const QString& pSubtitle, const QDateTime& pDate, int pPage, int pPages);
// One portrait page: the frame and the chart widget drawn into the rectangle from 12 % to 88 %
// of the width and 12 % to 52 % of the height. Errors are ignored.
void kfgPrintChartPage(QWidget* pChart, const QString& pTitle, const QString& pSubtitle, const QDateTime& pDate);

// True when a usable printer is current. With pShow a false result has been explained to the
// user ("NINGUNA IMPRESORA DISPONIBLE PARA USO", or the two messages for a machine without
// printers).
bool kfgCheckPrinter(bool pShow);
// The check over a given state: whether printers are installed and how a usable one is
// selected (may throw: treated as no printer installed).
bool kfgCheckPrinterFrom(bool pInstalled, const std::function<bool()>& pSelectUsable, bool pShow);
// Sets the orientation of the program's printer when a usable printer exists; shows nothing.
bool kfgSetPrinterOrientation(QPageLayout::Orientation pOrientation);
