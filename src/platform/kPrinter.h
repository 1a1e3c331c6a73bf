#pragma once

#include <QPageLayout>
#include <QString>

#include <memory>

class QPainter;
class QPrinter;
class kCanvas;

// The program's printer: one QPrinter for the chosen printer (a system printer by name, or
// Qt's PDF printer for the empty name) and the canvas of the page being printed. Outside a
// print job its canvas only measures text at the printer's resolution.
class kPrinter
{
public:
    static kPrinter& cInstance();
    ~kPrinter();

    // Selects the printer; ignored while a job runs.
    void cSetPrinterName(const QString& pName);
    QString cPrinterName() const { return FName; }
    // Where the PDF printer writes; a file in a private temporary folder until a caller sets one.
    void cSetOutputFileName(const QString& pPath);
    QString cOutputFileName() const;

    QPrinter* cQPrinter();
    void cSetOrientation(QPageLayout::Orientation pOrientation);
    QPageLayout::Orientation cOrientation();
    // Printer resolution in dots per inch.
    int cResolutionX();
    int cResolutionY();
    // Printable page in printer pixels.
    int cPageWidth();
    int cPageHeight();

    // Starts a job on the first page; false when the printer refuses it.
    bool cBeginDoc();
    bool cNewPage();
    // Ends the job; false when there was none or it failed.
    bool cEndDoc();
    // Abandons the job: what was drawn is not printed. False when there was none.
    bool cAbortDoc();
    bool cPrinting() const { return FPainter != nullptr; }
    kCanvas& cCanvas();

private:
    kPrinter();
    void FEnsurePrinter();
    QString FName;
    QString FOutputFileName;
    std::unique_ptr<QPrinter> FPrinter;
    std::unique_ptr<QPainter> FPainter;
    std::unique_ptr<kCanvas> FCanvas;
};
