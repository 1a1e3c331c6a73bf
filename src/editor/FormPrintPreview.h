#pragma once

#include "diagram/kClassPrintPreview.h"
#include "export/kClassModelExport.h"
#include "platform/TRect.h"

#include <QDialog>
#include <QLabel>
#include <QImage>
#include <QList>
#include <QPicture>
#include <QPoint>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class AdoQuery;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPainter;
class QPrinter;
class QRadioButton;
class QToolButton;
class kCanvas;
class kClassMethodology;

// The print preview: the model open in the model window, loaded again from the repository and
// drawn at a chosen scale, split into a grid of printer pages shown as one page picture; the
// user chooses orientation, scale, colour mode and the pages to print, and prints them. Created
// once and kept for the whole run: its settings survive between openings.
class TfrmPrintPreview : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmPrintPreview(QWidget* pParent = nullptr);
    ~TfrmPrintPreview() override;

    // The renderer's services: the main window's print query, the methodology and the object
    // icon and status image lists. False when the renderer cannot be prepared.
    bool cPrepare(AdoQuery* pQuery, const kClassMethodology* pMethodology, const QList<QImage>* pIconList,
                  const QList<QImage>* pStatusList);
    // The checked state of the main window's FTE display option; false when unset.
    std::function<bool()> cShowFteData;

    // ---- controls -------------------------------------------------------------------------
    QFrame* pnlMenu = nullptr;
    QFrame* pnlOrientation = nullptr;
    QFrame* pnlScale = nullptr;
    QFrame* pnlRange = nullptr;
    QWidget* pnlPrintPreview = nullptr;
    QToolButton* btnPrinterSetup = nullptr;
    QToolButton* btnSugestOrientation = nullptr;
    QToolButton* btnSugestBest = nullptr;
    QToolButton* btnSugestScale = nullptr;
    QToolButton* btnWhite = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* btnHelp = nullptr;
    QToolButton* btnSave = nullptr;
    QToolButton* btnClose = nullptr;
    QRadioButton* rdbPortrait = nullptr;
    QRadioButton* rdbLandscape = nullptr;
    QRadioButton* rdbPrintAll = nullptr;
    QRadioButton* rdbPrintPages = nullptr;
    QLabel* lblScale = nullptr;
    QComboBox* cboScale = nullptr;
    QLineEdit* edtPage = nullptr;
    QAction* actPrinterSetup = nullptr;
    QAction* actPrint = nullptr;
    QAction* actHelp = nullptr;
    QAction* actSave = nullptr;
    QAction* actClose = nullptr;
    QAction* actPreview = nullptr;
    QAction* actPreviewVirtual = nullptr;

    // ---- state ----------------------------------------------------------------------------
    // Open only while a render draws on the page picture.
    std::unique_ptr<QPainter> PagePainter;
    std::unique_ptr<kCanvas> PageCanvas;
    // The whole page grid at the current scale on a white background.
    std::unique_ptr<QPicture> PageImage;
    bool PreviewValid = false;
    kClassModelExport ModelExport;
    int PrintPage = 1, PrintRow = 1, PrintCol = 1;
    QPoint PrintOffset{0, 0};
    bool FirstCol = false, LastCol = false, FirstRow = false, LastRow = false;
    static constexpr int kPageListMax = 100;
    std::array<int, kPageListMax> PageList{};
    int PageListCount = 0;
    TRect PageRect{0, 0, 1, 1};
    int Scale = 100;
    bool Landscape = true;
    bool NoColours = false;
    bool ScaleUpdating = false;
    bool SmallScales = false;
    bool SkipReload = false;
    QString Title;
    QPoint Origin{0, 0};
    QString ModelID;
    bool ModelLoaded = false;
    bool Saved = false;
    kClassPrintPreview PageSetup;
    int InitialScale = 100;
    bool InitialLandscape = true;
    // The printer the pages are laid out for and printed on; the program's printer unless a
    // caller gives another (none: nothing can be laid out).
    QPrinter* Printer = nullptr;

    // ---- page layout and preview ----------------------------------------------------------
    void FApplyTexts();
    // Runs once per opening, when the window is first shown.
    void FormActivate();
    void FormResize();
    void actPreviewExecute();
    void actPreviewVirtualExecute();
    bool FPreparePages(bool pLandscape, bool pPrinterUnits, bool pNewPageImage, bool pWholePages);
    void FSetScale(int pScale, bool pRender, bool pSmallScales);
    void cboScaleChange();
    // The scale box's key filter: true when the key is discarded.
    bool cboScaleKeyPress(int pKey);
    void cboScaleExit();
    void rdbPortraitClick();
    void actPrinterSetupExecute();
    void btnWhiteClick();
    void actSaveExecute();
    void actCloseExecute();
    void FormClose();

    // ---- printing -------------------------------------------------------------------------
    void actPrintExecute();
    void FParsePageList(const QString& pText);
    static QString FColumnLetters(int pCount);
    void FDrawTitle(int pPage, kCanvas& pCanvas);
    // The edge flags of page pPage, then its corner labels and frame on the canvas; pRatio is
    // the printer-to-screen ratio on the printer's canvas and 1 on any other.
    void FDrawPageMarks(int pPage, kCanvas& pCanvas, double pRatio);
    void FDrawCornerLabels(kCanvas& pCanvas);
    QString FCornerLabel(int pCorner) const;
    void FDrawPageFrame(int pPage, kCanvas& pCanvas, QColor pColour, double pRatio);
    // The page field's key filter: true when the key is swallowed.
    bool edtPageKeyPress(int pKey, const QString& pText);

    // ---- suggestions ----------------------------------------------------------------------
    int FBestScale(bool pLandscape, int pMaxCols, int pMaxRows, bool pSmallScales);
    bool FSuggestOrientationByPages();
    void FApplySuggestedOrientation(bool pBest);
    void FFitScale(int pMaxCols, int pMaxRows, bool pSmallScales);
    void btnSugestOrientationClick();
    void btnSugestScaleClick();
    void btnSugestBestClick();

protected:
    void showEvent(QShowEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

public:
    void done(int pResult) override;
    void reject() override;

private:
    void FBuildWindow();
    void FFreePageCanvas();
    void FSetOrientationButton(bool pLandscape);
    // Reloads the model for a suggestion button; false when it cannot be reloaded.
    bool FReloadForSuggestion();
    bool FActivated = false;
};
