/*
 * Runs one print job at a time through a QPrinter, a QPainter and a canvas. The printer is created
 * the first time a call needs it, and a job is running exactly while FPainter is set. Starting a
 * job swaps the measuring canvas for one on the painter, and ending or aborting it swaps back. A
 * reference taken from cCanvas therefore holds only until the next start, end, abort or change of
 * printer.
 */
#include "platform/kPrinter.h"

#include "platform/kCanvas.h"

#include <QDir>
#include <QPainter>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

namespace {

QString FPrivateOutputFile()
{
    // Being static, the folder lasts until the program exits, when QTemporaryDir deletes it with
    // the PDF inside.
    static QTemporaryDir folder;
    return folder.isValid() ? folder.filePath(QStringLiteral("print.pdf")) : QString();
}

}  // namespace

kPrinter& kPrinter::cInstance()
{
    static kPrinter printer;
    return printer;
}

kPrinter::kPrinter() = default;

kPrinter::~kPrinter()
{
    // Closes a job still open while the printer it paints on exists.
    if (FPainter)
        FPainter->end();
}

void kPrinter::FEnsurePrinter()
{
    if (FPrinter)
        return;
    // A name the system does not know also gives a null info, so it ends up at the PDF printer
    // just like the empty name.
    const QPrinterInfo info = FName.isEmpty() ? QPrinterInfo() : QPrinterInfo::printerInfo(FName);
    if (info.isNull()) {
        FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        FPrinter->setOutputFormat(QPrinter::PdfFormat);
        FPrinter->setOutputFileName(cOutputFileName());
    } else {
        FPrinter = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    FCanvas = std::make_unique<kCanvas>(nullptr, FPrinter->resolution());
}

void kPrinter::cSetPrinterName(const QString& pName)
{
    if (cPrinting() || (pName == FName && FPrinter))
        return;
    // The new QPrinter starts with its own page layout, so the orientation is carried across.
    const QPageLayout::Orientation orientation = FPrinter ? FPrinter->pageLayout().orientation() : QPageLayout::Portrait;
    FName = pName;
    FPrinter.reset();
    FEnsurePrinter();
    FPrinter->setPageOrientation(orientation);
}

void kPrinter::cSetOutputFileName(const QString& pPath)
{
    FOutputFileName = pPath;
    if (FPrinter && FPrinter->outputFormat() == QPrinter::PdfFormat && !cPrinting())
        FPrinter->setOutputFileName(cOutputFileName());
}

QString kPrinter::cOutputFileName() const
{
    return FOutputFileName.isEmpty() ? FPrivateOutputFile() : FOutputFileName;
}

QPrinter* kPrinter::cQPrinter()
{
    FEnsurePrinter();
    return FPrinter.get();
}

void kPrinter::cSetOrientation(QPageLayout::Orientation pOrientation)
{
    FEnsurePrinter();
    if (!cPrinting())
        FPrinter->setPageOrientation(pOrientation);
}

QPageLayout::Orientation kPrinter::cOrientation()
{
    FEnsurePrinter();
    return FPrinter->pageLayout().orientation();
}

int kPrinter::cResolutionX()
{
    FEnsurePrinter();
    return FPrinter->logicalDpiX();
}

int kPrinter::cResolutionY()
{
    FEnsurePrinter();
    return FPrinter->logicalDpiY();
}

int kPrinter::cPageWidth()
{
    FEnsurePrinter();
    return FPrinter->pageLayout().paintRectPixels(FPrinter->resolution()).width();
}

int kPrinter::cPageHeight()
{
    FEnsurePrinter();
    return FPrinter->pageLayout().paintRectPixels(FPrinter->resolution()).height();
}

bool kPrinter::cBeginDoc()
{
    FEnsurePrinter();
    if (cPrinting())
        return false;
    // A file name given during a job was only stored; it reaches the printer here.
    if (FPrinter->outputFormat() == QPrinter::PdfFormat)
        FPrinter->setOutputFileName(cOutputFileName());
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(FPrinter.get()))
        return false;
    // The painter becomes a member only once begin has succeeded, so a refused start leaves
    // cPrinting false and the measuring canvas in place.
    FPainter = std::move(painter);
    FCanvas = std::make_unique<kCanvas>(FPainter.get(), FPrinter->resolution());
    return true;
}

bool kPrinter::cNewPage()
{
    return cPrinting() && FPrinter->newPage();
}

bool kPrinter::cEndDoc()
{
    if (!cPrinting())
        return false;
    const bool ended = FPainter->end();
    FPainter.reset();
    // The job's canvas was built on the painter just released.
    FCanvas = std::make_unique<kCanvas>(nullptr, FPrinter->resolution());
    return ended;
}

bool kPrinter::cAbortDoc()
{
    if (!cPrinting())
        return false;
    FPrinter->abort();
    FPainter->end();
    FPainter.reset();
    FCanvas = std::make_unique<kCanvas>(nullptr, FPrinter->resolution());
    // Qt's PDF printer has written its file by now: an abandoned job leaves none.
    if (FPrinter->outputFormat() == QPrinter::PdfFormat && !FPrinter->outputFileName().isEmpty())
        QFile::remove(FPrinter->outputFileName());
    return true;
}

kCanvas& kPrinter::cCanvas()
{
    FEnsurePrinter();
    return *FCanvas;
}
