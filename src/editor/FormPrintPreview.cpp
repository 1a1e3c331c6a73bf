/*
 * Shows a modal preview of a model spread over printer pages and prints the pages chosen.
 * FPreparePages is the hub: it turns scale, orientation and printer metrics into the page grid,
 * which the preview, the print job and the scale search all use. Preview renders record the model
 * into a QPicture that the page layout turns into a thumbnail, while printing paints page by page
 * on the printer. Scale, SmallScales, Origin, PageRect and the PageSetup counts are shared state,
 * so a print or a trial fit has to put them back or render again. A model has to be loaded before
 * painting, and SkipReload tells the next render that this has just been done.
 */
#include "editor/FormPrintPreview.h"

#include "diagram/kfgSymbolMath.h"
#include "diagram/kfgSymbolServices.h"
#include "editor/kfgPrintSuggest.h"
#include "platform/kCanvas.h"
#include "platform/kPrinter.h"
#include "util/kfgConvert.h"
#include "util/kfgFolders.h"
#include "util/kfgForms.h"
#include "util/kfgMessages.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Each entry carries a "%", which cboScaleChange needs before it accepts a text. Index 3, "100 %",
// is the starting choice in FBuildWindow.
const char16_t* const kPreviewScaleItems[] = {u"300 %", u"200 %", u"150 %", u"100 %", u"  75 %",
                                              u"  66 %", u"  50 %", u"  33 %", u"  25 %", u"  15 %"};

const QString kPreviewPrinterBusy = QString::fromUtf8(
    " IMPRESIÓN DEL PROCESO \r\n \r\n Sistema no puede \r\n \r\n imprimir por que \r\n \r\n la impresora está ocupada ");

// Corner codes of the page corners.
constexpr int kPreviewCornerTopLeft = 2;
constexpr int kPreviewCornerTopRight = 4;
constexpr int kPreviewCornerBottomLeft = 8;
constexpr int kPreviewCornerBottomRight = 10;

// With an action, the button takes its text, tool tip, enabled state and click from it. Without
// one, the caller has to set the text and connect clicked itself.
QToolButton* previewButton(QWidget* pParent, const char* pName, QAction* pAction = nullptr)
{
    auto* button = new QToolButton(pParent);
    button->setObjectName(QLatin1String(pName));
    if (pAction)
        button->setDefaultAction(pAction);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// The row layout belongs to the frame, and callers reach it through layout() to add their widgets.
QFrame* previewGroup(QWidget* pParent, const char* pName)
{
    auto* frame = new QFrame(pParent);
    frame->setObjectName(QLatin1String(pName));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(4, 2, 4, 2);
    return frame;
}

// The number of the scale box's text: every "%" removed, trimmed.
bool previewScaleNumber(const QString& pText, int& pNumber)
{
    // "  75 %" becomes "75" and gives 75. An empty text, "7.5" or letters fail, and pNumber is
    // then 0, so callers must look at the result first.
    QString text = pText;
    text.remove(u'%');
    bool ok = false;
    pNumber = text.trimmed().toInt(&ok);
    return ok;
}

}  // namespace

// The widgets have to exist before PageSetup gets its panel and before FormResize reads the height
// of the menu panel, so FBuildWindow comes first.
TfrmPrintPreview::TfrmPrintPreview(QWidget* pParent)
    : QDialog(pParent)
{
    setObjectName(QStringLiteral("frmPrintPreview"));
    // Stays above the other windows, a fixed border, no title-bar buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setModal(true);
    // The printer is borrowed from the shared kPrinter instance and not owned here. It may be
    // null, which the methods using it check for.
    Printer = kPrinter::cInstance().cQPrinter();
    FBuildWindow();
    // FormCreate.
    ModelID = QStringLiteral("FirstRun ModelID");
    PageImage = std::make_unique<QPicture>();
    PageSetup.cHost = this;
    PageSetup.cPagePanel = pnlPrintPreview;
    // PageSetup holds a plain pointer to the picture, so it has to be set again each time
    // PageImage is replaced, as FPreparePages does.
    PageSetup.cPageGraphic = PageImage.get();
    FormResize();
    NoColours = false;
    FApplyTexts();
    resize(1000, 700);
}

// The painter is ended while the picture it records into still exists, since PageImage is
// destroyed only after this body. PageSetup then drops its pointer to that picture.
TfrmPrintPreview::~TfrmPrintPreview()
{
    // FormDestroy.
    FFreePageCanvas();
    PageSetup.cPageGraphic = nullptr;
}

// The two image lists are passed on in the opposite order to this method's own parameters. Both
// have the same type, so the compiler would not notice them changing places.
bool TfrmPrintPreview::cPrepare(AdoQuery* pQuery, const kClassMethodology* pMethodology,
                                const QList<QImage>* pIconList, const QList<QImage>* pStatusList)
{
    return ModelExport.cClassPrepare(pQuery, pMethodology, pStatusList, pIconList);
}

// Creates the actions, the menu groups and the page panel, then connects them. Captions come later
// from FApplyTexts, apart from the symbol buttons, which get theirs here.
void TfrmPrintPreview::FBuildWindow()
{
    actPrinterSetup = new QAction(this);
    actPrint = new QAction(this);
    actPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    actHelp = new QAction(this);
    actHelp->setShortcut(QKeySequence(Qt::Key_F1));
    actSave = new QAction(this);
    actSave->setShortcuts({QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_S)});
    actClose = new QAction(this);
    actClose->setShortcut(QKeySequence(Qt::Key_Escape));
    actPreview = new QAction(this);
    actPreviewVirtual = new QAction(this);
    for (QAction* action : {actPrinterSetup, actPrint, actHelp, actSave, actClose, actPreview, actPreviewVirtual}) {
        // Adding the actions to the dialog itself makes their shortcuts work whichever of its
        // widgets has the focus, and also for actions that have no button.
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    actPrinterSetup->setObjectName(QStringLiteral("actPrinterSetup"));
    actPrint->setObjectName(QStringLiteral("actPrint"));
    actHelp->setObjectName(QStringLiteral("actHelp"));
    actSave->setObjectName(QStringLiteral("actSave"));
    actClose->setObjectName(QStringLiteral("actClose"));
    actPreview->setObjectName(QStringLiteral("actPreview"));
    actPreviewVirtual->setObjectName(QStringLiteral("actPreviewVirtual"));

    pnlMenu = new QFrame(this);
    pnlMenu->setObjectName(QStringLiteral("pnlMenu"));
    auto* menuRow = new QHBoxLayout(pnlMenu);
    menuRow->setContentsMargins(4, 4, 4, 4);

    pnlOrientation = previewGroup(pnlMenu, "pnlOrientation");
    btnPrinterSetup = previewButton(pnlOrientation, "btnPrinterSetup", actPrinterSetup);
    btnSugestOrientation = previewButton(pnlOrientation, "btnSugestOrientation");
    btnSugestOrientation->setText(QStringLiteral("↻"));
    rdbPortrait = new QRadioButton(pnlOrientation);
    rdbPortrait->setObjectName(QStringLiteral("rdbPortrait"));
    rdbLandscape = new QRadioButton(pnlOrientation);
    rdbLandscape->setObjectName(QStringLiteral("rdbLandscape"));
    rdbLandscape->setChecked(true);
    for (QWidget* w : {static_cast<QWidget*>(btnPrinterSetup), static_cast<QWidget*>(btnSugestOrientation),
                       static_cast<QWidget*>(rdbPortrait), static_cast<QWidget*>(rdbLandscape)})
        pnlOrientation->layout()->addWidget(w);
    menuRow->addWidget(pnlOrientation);

    pnlScale = previewGroup(pnlMenu, "pnlScale");
    btnSugestBest = previewButton(pnlScale, "btnSugestBest");
    btnSugestBest->setText(QStringLiteral("1"));
    btnSugestScale = previewButton(pnlScale, "btnSugestScale");
    btnSugestScale->setText(QStringLiteral("⤢"));
    lblScale = new QLabel(pnlScale);
    lblScale->setObjectName(QStringLiteral("lblScale"));
    cboScale = new QComboBox(pnlScale);
    cboScale->setObjectName(QStringLiteral("cboScale"));
    cboScale->setEditable(true);
    // A typed scale such as 42 is used but never added to the list.
    cboScale->setInsertPolicy(QComboBox::NoInsert);
    for (const char16_t* item : kPreviewScaleItems)
        cboScale->addItem(QString::fromUtf16(item));
    cboScale->setCurrentIndex(3);
    for (QWidget* w : {static_cast<QWidget*>(btnSugestBest), static_cast<QWidget*>(btnSugestScale),
                       static_cast<QWidget*>(lblScale), static_cast<QWidget*>(cboScale)})
        pnlScale->layout()->addWidget(w);
    menuRow->addWidget(pnlScale);

    pnlRange = previewGroup(pnlMenu, "pnlRange");
    rdbPrintAll = new QRadioButton(pnlRange);
    rdbPrintAll->setObjectName(QStringLiteral("rdbPrintAll"));
    rdbPrintAll->setChecked(true);
    rdbPrintPages = new QRadioButton(pnlRange);
    rdbPrintPages->setObjectName(QStringLiteral("rdbPrintPages"));
    edtPage = new QLineEdit(pnlRange);
    edtPage->setObjectName(QStringLiteral("edtPage"));
    for (QWidget* w : {static_cast<QWidget*>(rdbPrintAll), static_cast<QWidget*>(rdbPrintPages),
                       static_cast<QWidget*>(edtPage)})
        pnlRange->layout()->addWidget(w);
    menuRow->addWidget(pnlRange);
    // The two radio pairs are separate choices.
    auto* orientationGroup = new QButtonGroup(this);
    orientationGroup->addButton(rdbPortrait);
    orientationGroup->addButton(rdbLandscape);
    auto* rangeGroup = new QButtonGroup(this);
    rangeGroup->addButton(rdbPrintAll);
    rangeGroup->addButton(rdbPrintPages);

    btnWhite = previewButton(pnlMenu, "btnWhite");
    btnWhite->setCheckable(true);
    btnWhite->setText(QStringLiteral("◐"));
    SpeedButton2 = previewButton(pnlMenu, "SpeedButton2", actPrint);
    menuRow->addWidget(btnWhite);
    menuRow->addWidget(SpeedButton2);
    menuRow->addStretch(1);
    btnHelp = previewButton(pnlMenu, "btnHelp", actHelp);
    btnSave = previewButton(pnlMenu, "btnSave", actSave);
    btnClose = previewButton(pnlMenu, "btnClose", actClose);
    menuRow->addWidget(btnHelp);
    menuRow->addWidget(btnSave);
    menuRow->addWidget(btnClose);

    // The page panel is placed by the page layout, not by a layout manager.
    pnlPrintPreview = new QFrame(this);
    pnlPrintPreview->setObjectName(QStringLiteral("pnlPrintPreview"));
    pnlPrintPreview->setAutoFillBackground(true);

    connect(actPreview, &QAction::triggered, this, [this] { actPreviewExecute(); });
    connect(actPreviewVirtual, &QAction::triggered, this, [this] { actPreviewVirtualExecute(); });
    connect(actPrint, &QAction::triggered, this, [this] { actPrintExecute(); });
    connect(actSave, &QAction::triggered, this, [this] { actSaveExecute(); });
    connect(actClose, &QAction::triggered, this, [this] { actCloseExecute(); });
    connect(actPrinterSetup, &QAction::triggered, this, [this] { actPrinterSetupExecute(); });
    connect(actHelp, &QAction::triggered, this, [] { kfgShowHelpTopic(180); });
    // clicked is used and not toggled, so setChecked from code starts no render. Both buttons
    // share one handler, which reads the state of rdbPortrait.
    connect(rdbPortrait, &QRadioButton::clicked, this, [this] { rdbPortraitClick(); });
    connect(rdbLandscape, &QRadioButton::clicked, this, [this] { rdbPortraitClick(); });
    connect(rdbPrintPages, &QRadioButton::clicked, this, [this] { edtPage->setFocus(); });
    connect(btnWhite, &QToolButton::clicked, this, [this] { btnWhiteClick(); });
    connect(btnSugestOrientation, &QToolButton::clicked, this, [this] { btnSugestOrientationClick(); });
    connect(btnSugestScale, &QToolButton::clicked, this, [this] { btnSugestScaleClick(); });
    connect(btnSugestBest, &QToolButton::clicked, this, [this] { btnSugestBestClick(); });
    // activated fires only when the user picks an entry, not when code changes the index. Typed
    // text arrives through the event filter installed below.
    connect(cboScale, &QComboBox::activated, this, [this] { cboScaleChange(); });
    cboScale->lineEdit()->installEventFilter(this);
    edtPage->installEventFilter(this);
}

// The tool tips of the action buttons are copied from the action texts, so the texts have to be
// set before that loop.
void TfrmPrintPreview::FApplyTexts()
{
    rdbPortrait->setText(QStringLiteral("Retrato"));
    rdbLandscape->setText(QStringLiteral("Paisaje"));
    rdbPrintAll->setText(QStringLiteral("Todas"));
    rdbPrintPages->setText(QString::fromUtf8("Selección"));
    lblScale->setText(QStringLiteral("Escala"));
    actPrinterSetup->setText(QStringLiteral("Configurar impresora"));
    actPrint->setText(QStringLiteral("Imprimir"));
    actHelp->setText(QStringLiteral("Ayuda"));
    actSave->setText(QStringLiteral("Grabar y salir"));
    actClose->setText(QStringLiteral("Salir sin grabar"));
    for (QAction* action : {actPrinterSetup, actPrint, actHelp, actSave, actClose})
        action->setToolTip(action->text());
    pnlOrientation->setToolTip(QString::fromUtf8("Orientación de impresión"));
    pnlScale->setToolTip(QStringLiteral("Escala del modelo"));
    pnlRange->setToolTip(QString::fromUtf8("Páginas a imprimir"));
    btnSugestBest->setToolTip(QString::fromUtf8("Ajustar para página única"));
    btnSugestOrientation->setToolTip(QString::fromUtf8("Ajustar mejor orientación"));
    btnSugestScale->setToolTip(QStringLiteral("Ajustar escala sin cambiar páginas"));
    btnWhite->setToolTip(QStringLiteral("Imprimir objetos con/sin colores"));
}

void TfrmPrintPreview::showEvent(QShowEvent* pEvent)
{
    // The window grows to what its top panel needs with the fonts in use, so no caption is cut.
    setMinimumWidth(pnlMenu->sizeHint().width());
    if (width() < minimumWidth())
        resize(minimumWidth(), height());
    QDialog::showEvent(pEvent);
    // FormActivate runs once for each opening: later show events find FActivated set, and done()
    // clears it for the next opening.
    if (!FActivated) {
        FActivated = true;
        FormActivate();
    }
}

void TfrmPrintPreview::resizeEvent(QResizeEvent* pEvent)
{
    QDialog::resizeEvent(pEvent);
    FormResize();
}

// Places the menu across the top and gives the page layout its vertical limits. With a menu 40
// high in a window of 700, the page area runs from 50 (40 * 1.25) to 660.
void TfrmPrintPreview::FormResize()
{
    pnlMenu->setGeometry(0, 0, width(), pnlMenu->sizeHint().height());
    PageSetup.cTopLimit = static_cast<int>(std::floor(pnlMenu->height() * 1.25 + pnlMenu->y()));
    PageSetup.cBottomLimit = height() - pnlMenu->height();
}

void TfrmPrintPreview::FSetOrientationButton(bool pLandscape)
{
    // Checked by code: the click handlers do not run, so no render starts.
    const QSignalBlocker portrait(rdbPortrait), landscape(rdbLandscape);
    (pLandscape ? rdbLandscape : rdbPortrait)->setChecked(true);
}

// Starts a session from InitialScale, InitialLandscape and ModelID: the controls are set first,
// then the model is loaded, then drawn. On a failed load the window stays open without a new
// preview, and the error is shown last.
void TfrmPrintPreview::FormActivate()
{
    kfgCenterForm(this, parentWidget());
    // An unset callback counts as false.
    ModelExport.cSetDrawOption(cShowFteData && cShowFteData());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Disabling the box can take the focus from it. cboScaleExit and cboScaleChange return at once
    // while it is disabled, so no render starts in the middle of the load.
    cboScale->setEnabled(false);
    FormResize();
    Scale = InitialScale;
    Landscape = InitialLandscape;
    cboScale->setEditText(QString::number(Scale) + QStringLiteral(" %"));
    FSetOrientationButton(Landscape);
    const bool loaded = ModelExport.cLoadModel(ModelID);
    if (loaded) {
        ModelExport.cSetObjectsFlag(NoColours);
        setWindowTitle(Title + QStringLiteral("   /   ") + ModelExport.ModelName);
        actPreviewExecute();
        // Set after the render: while it is false, actPreviewExecute draws the model just loaded
        // instead of loading it a second time.
        ModelLoaded = true;
    }
    // The wait cursor is taken away before the error message, so the message box has the normal
    // one.
    QApplication::restoreOverrideCursor();
    cboScale->setEnabled(true);
    if (!loaded)
        kfgMessageInfo(ModelExport.LastError);
}

// The canvas works through the painter and the painter through the picture, so they are released
// in that order. With nothing allocated, the call does nothing.
void TfrmPrintPreview::FFreePageCanvas()
{
    PageCanvas.reset();
    if (PagePainter && PagePainter->isActive())
        PagePainter->end();
    PagePainter.reset();
}

// Computes the page grid for the current Scale. pPrinterUnits measures for the print job instead
// of the screen, pNewPageImage opens a fresh picture to draw on, and pWholePages makes PageRect
// cover full pages instead of the model alone. It changes Scale, the printer's orientation and
// PageSetup even when it returns false, so FBestScale has to restore them after its trials.
bool TfrmPrintPreview::FPreparePages(bool pLandscape, bool pPrinterUnits, bool pNewPageImage, bool pWholePages)
{
    if (!Printer)
        return false;
    try {
        // The lower limit is 15 for scales the user picks and 1 for fitted ones, so a fitted 7
        // survives only while SmallScales is set.
        Scale = std::clamp(Scale, SmallScales ? 1 : 15, 300);
        const QPageLayout::Orientation wanted = pLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
        if (Printer->pageLayout().orientation() != wanted)
            Printer->setPageOrientation(wanted);
        // Zoom, unit mode and orientation are set before cSetPrinter, and the zoom factor and
        // printable area are read only after it. The other methods that measure keep the same
        // order.
        PageSetup.cZoom = Scale;
        PageSetup.cSetUnitMode(pPrinterUnits ? 2 : 1);
        PageSetup.cSetPrinter(Printer);
        // The loaded model's bounds stay at 100 %; every layout scales a copy.
        const TRect natural = ModelExport.ModelBounds;
        const double factor = PageSetup.cZoomScale;
        // Each edge is truncated by itself, not the width. With factor 0.5, edges 11 and 1010
        // become 5 and 505, so the width is 500.
        const TRect scaled{kSymbolMath::FTrunc(natural.Left * factor), kSymbolMath::FTrunc(natural.Top * factor),
                           kSymbolMath::FTrunc(natural.Right * factor), kSymbolMath::FTrunc(natural.Bottom * factor)};
        const TRect& printable = PageSetup.cPrintableRect;
        // An empty printable area would leave the page counts without a divisor.
        if (printable.Left >= printable.Right || printable.Height() <= 0)
            return false;
        // The sums run in 64 bits so that the products below can be compared with the int limit
        // before they are narrowed.
        const long long pw = printable.Width(), ph = printable.Height();
        const long long cols = kfgPrintPagesAlong(scaled.Right - scaled.Left, pw);
        const long long rows = kfgPrintPagesAlong(scaled.Bottom - scaled.Top, ph);
        PageSetup.cPagesAcross = static_cast<int>(std::min<long long>(cols, std::numeric_limits<int>::max()));
        PageSetup.cPagesDown = static_cast<int>(std::min<long long>(rows, std::numeric_limits<int>::max()));
        constexpr long long intMax = std::numeric_limits<int>::max();
        // 50000 by 50000 pages make 2,500,000,000, more than an int holds, so the layout is
        // refused. cPagesAcross and cPagesDown are already changed by then, while cPageCount keeps
        // its old value.
        if (rows * ph > intMax || cols * pw > intMax || rows * cols > intMax)
            return false;
        PageSetup.cPageCount = static_cast<int>(rows * cols);
        // The scaled top left corner of the model becomes the point where the first page starts.
        Origin = QPoint(scaled.Left, scaled.Top);
        // Two columns by three rows of 700 x 1000 give a rectangle of 1400 x 3000. Without whole
        // pages it shrinks to the scaled model, at least 1 by 1 so that it is never empty.
        if (pWholePages)
            PageRect = TRect{0, 0, static_cast<int>(cols * pw), static_cast<int>(rows * ph)};
        else
            PageRect = TRect{0, 0, std::max(1, scaled.Right - scaled.Left), std::max(1, scaled.Bottom - scaled.Top)};
        if (pNewPageImage) {
            // The old painter has to be ended before the assignment below destroys the picture it
            // draws on.
            FFreePageCanvas();
            PageImage = std::make_unique<QPicture>();
            PageSetup.cPageGraphic = PageImage.get();
            PagePainter = std::make_unique<QPainter>(PageImage.get());
            PageCanvas = std::make_unique<kCanvas>(PagePainter.get(), kClassPrintPreview::cScreenPixelsPerInch);
            // A new picture holds no background of its own, so the paper is painted first, under
            // the model.
            PagePainter->fillRect(PageRect.cToQRect(), Qt::white);
        }
        return true;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmPrintPreview::FPreparePages"));
    }
    return false;
}

// Renders the preview: reload if needed, lay out, paint into the picture, build the thumbnail.
// PreviewValid ends true only when every step succeeded. Any exception is logged and goes no
// further.
void TfrmPrintPreview::actPreviewExecute()
{
    try {
        // SkipReload serves one render only. The suggestion buttons set it because they have just
        // loaded the model themselves.
        if (SkipReload) {
            SkipReload = false;
        } else if (ModelLoaded) {
            if (!ModelExport.cLoadModel(ModelID)) {
                PreviewValid = false;
                return;
            }
            // The draw option and the colour flag are applied again to the freshly loaded model,
            // so that a reload does not lose the user's choices.
            ModelExport.cSetDrawOption(cShowFteData && cShowFteData());
            ModelExport.cSetObjectsFlag(NoColours);
        }
        PreviewValid = FPreparePages(!rdbPortrait->isChecked(), false, true, true);
        if (!PreviewValid)
            return;
        // Stays false until the thumbnail is built, so a failed paint cannot leave a preview
        // marked as valid.
        PreviewValid = false;
        const bool painted = PageCanvas
                             && ModelExport.cPaintModel(PageCanvas.get(), Scale, Origin, PageRect, PageSetup.cScale,
                                                        Scale / 100.0);
        // Recording has to be finished before the picture can be played back for the thumbnail.
        FFreePageCanvas();
        if (painted) {
            PageSetup.cBuildPageThumbnail();
            // Shows the scale as FPreparePages clamped it. Rendering is off here, since FSetScale
            // would otherwise call this method again without end.
            FSetScale(Scale, false, SmallScales);
            PreviewValid = true;
        }
    } catch (const std::exception& error) {
        FFreePageCanvas();
        kfgLogError(QString::fromUtf8(error.what()));
        PreviewValid = false;
    } catch (...) {
        FFreePageCanvas();
        kfgLogError(QStringLiteral("Unexpected error on TfrmPrintPreview::actPreviewExecute"));
        PreviewValid = false;
    }
}

// Like actPreviewExecute, but it keeps the loaded model and cuts PageRect to the model's size
// instead of full pages. It neither reloads nor updates the scale box.
void TfrmPrintPreview::actPreviewVirtualExecute()
{
    PreviewValid = FPreparePages(!rdbPortrait->isChecked(), false, true, false);
    if (!PreviewValid)
        return;
    PreviewValid = PageCanvas && ModelExport.cPaintModel(PageCanvas.get(), Scale, Origin, PageRect, PageSetup.cScale,
                                                         Scale / 100.0);
    FFreePageCanvas();
    if (PreviewValid)
        PageSetup.cBuildPageThumbnail();
}

// The one place that writes the scale box. It stores the clamped scale with its lower limit, so 7
// stays 7 with small scales and becomes 15 without.
void TfrmPrintPreview::FSetScale(int pScale, bool pRender, bool pSmallScales)
{
    Scale = std::clamp(pScale, pSmallScales ? 1 : 15, 300);
    SmallScales = pSmallScales;
    // The signal blocker does not stop focus events, which reach cboScaleExit through the event
    // filter. This flag does.
    ScaleUpdating = true;
    {
        const QSignalBlocker block(cboScale);
        const QString text = QString::number(Scale) + QStringLiteral(" %");
        // A text that is not in the list gives index -1, which clears the selection. setEditText
        // below then shows the scale in either case.
        cboScale->setCurrentIndex(cboScale->findText(text, Qt::MatchExactly));
        cboScale->setEditText(text);
        // With the text selected, the next digit typed replaces the whole number.
        cboScale->lineEdit()->selectAll();
    }
    ScaleUpdating = false;
    if (pRender)
        actPreviewExecute();
}

void TfrmPrintPreview::cboScaleChange()
{
    if (ScaleUpdating || !ModelLoaded || !cboScale->isEnabled())
        return;
    const QString text = cboScale->currentText();
    // A text without "%" is a number still being typed. It is taken over by Enter or when the box
    // loses the focus.
    if (!text.contains(u'%'))
        return;
    int number = 0;
    if (!previewScaleNumber(text, number)) {
        kfgLogError(QStringLiteral("Invalid print scale: ") + text);
        // Text that is no number falls back to 100 % and renders, so the box and the preview agree
        // again.
        FSetScale(100, true, false);
        return;
    }
    FSetScale(number, true, false);
}

// True means the key is consumed and the line edit never sees it. Digits and Backspace go through,
// Enter applies the number, and the rest, "%" and the arrows included, is dropped.
bool TfrmPrintPreview::cboScaleKeyPress(int pKey)
{
    if (pKey == Qt::Key_Return || pKey == Qt::Key_Enter) {
        int number = 0;
        if (!previewScaleNumber(cboScale->currentText(), number)) {
            kfgLogError(QStringLiteral("Invalid print scale: ") + cboScale->currentText());
            number = 100;
        }
        FSetScale(number, true, false);
        return true;
    }
    return !((pKey >= Qt::Key_0 && pKey <= Qt::Key_9) || pKey == Qt::Key_Backspace);
}

void TfrmPrintPreview::cboScaleExit()
{
    if (ScaleUpdating || !ModelLoaded || !cboScale->isEnabled())
        return;
    const QString text = cboScale->currentText();
    int number = 0;
    if (!previewScaleNumber(text, number)) {
        kfgLogError(QStringLiteral("Invalid print scale: ") + text);
        FSetScale(100, true, false);
        return;
    }
    // Renders only on a change or to put the "%" back. This also protects fitted scales: leaving
    // the box at "7 %" does nothing, whereas FSetScale without small scales would raise it to 15.
    if (number != Scale || !text.contains(u'%'))
        FSetScale(number, true, false);
}

void TfrmPrintPreview::rdbPortraitClick()
{
    Landscape = !rdbPortrait->isChecked();
    actPreviewExecute();
}

void TfrmPrintPreview::actPrinterSetupExecute()
{
    if (!Printer)
        return;
    QPageSetupDialog dialog(Printer, this);
    // The preview stays on top; the set-up dialog must come in front of it.
    lower();
    raise();
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The set-up dialog writes straight to the printer, so the radio buttons have to follow it.
    // Otherwise the next layout would force the old orientation back.
    const bool landscape = Printer->pageLayout().orientation() == QPageLayout::Landscape;
    if (landscape && !rdbLandscape->isChecked()) {
        // setChecked does not emit clicked, so the handler is called by hand.
        rdbLandscape->setChecked(true);
        rdbPortraitClick();
    } else if (!landscape && !rdbPortrait->isChecked()) {
        rdbPortrait->setChecked(true);
        rdbPortraitClick();
    } else {
        // The paper or the margins may have changed although the orientation did not, so the pages
        // are laid out again anyway.
        actPreviewExecute();
    }
}

// Flips NoColours itself and does not read the button. The two stay in step because FormClose
// resets both.
void TfrmPrintPreview::btnWhiteClick()
{
    NoColours = !NoColours;
    ModelExport.cSetObjectsFlag(NoColours);
    actPreviewExecute();
}

void TfrmPrintPreview::actSaveExecute()
{
    Saved = true;
    done(QDialog::Accepted);
}

void TfrmPrintPreview::actCloseExecute()
{
    Saved = false;
    done(QDialog::Rejected);
}

// Escape and the window's close end here too, so they leave Saved false just like the close
// button.
void TfrmPrintPreview::reject()
{
    actCloseExecute();
}

// Accepting and rejecting both pass through here, so the colour reset and the renewed activation
// happen however the dialog ends.
void TfrmPrintPreview::done(int pResult)
{
    FormClose();
    FActivated = false;
    QDialog::done(pResult);
}

void TfrmPrintPreview::FormClose()
{
    // Unchecking from code does not run btnWhiteClick, so the flag and the model are reset
    // separately below.
    btnWhite->setChecked(false);
    NoColours = false;
    ModelExport.cSetObjectsFlag(false);
}

// Sends the keys of the page field and the scale box to their handlers, whose result decides
// whether the key is consumed. Focus events are acted on and then passed on as usual.
bool TfrmPrintPreview::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(pEvent);
        if (pWatched == edtPage)
            return edtPageKeyPress(key->key(), key->text());
        if (pWatched == cboScale->lineEdit())
            return cboScaleKeyPress(key->key());
    } else if (pEvent->type() == QEvent::FocusIn && pWatched == edtPage) {
        // edtPageEnter: typing pages means printing a selection.
        if (!rdbPrintPages->isChecked())
            rdbPrintPages->setChecked(true);
    } else if (pEvent->type() == QEvent::FocusOut && pWatched == cboScale->lineEdit()) {
        // Focus is also lost when another window becomes active, which is why cboScaleExit renders
        // only if something changed.
        cboScaleExit();
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

// ---- printing ------------------------------------------------------------------------------

void TfrmPrintPreview::actPrintExecute()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (Printer && Printer->printerState() == QPrinter::Active) {
        QApplication::restoreOverrideCursor();
        kfgMessageInfo(kPreviewPrinterBusy);
        return;
    }
    // Declared outside the try block so that the handler below can still abort and end a job that
    // has begun.
    QPainter painter;
    // Page and printable rectangles are measured on the whole sheet, so the job draws on it too.
    const bool fullPage = Printer ? Printer->fullPage() : false;
    try {
        // Measures in printer units and leaves the preview picture alone. This has to come before
        // the page list is parsed, which checks its numbers against cPageCount.
        if (!FPreparePages(!rdbPortrait->isChecked(), true, false, true))
            throw EExportError(QStringLiteral("Could not prepare printer pages"));
        QList<int> pages;
        if (rdbPrintAll->isChecked()) {
            for (int p = 1; p <= PageSetup.cPageCount; ++p)
                pages << p;
        } else {
            FParsePageList(edtPage->text());
            for (int i = 0; i < PageListCount; ++i)
                pages << PageList[static_cast<size_t>(i)];
        }
        // A selection without one valid page starts no job. The method goes straight on to
        // clearing the field and refreshing the preview.
        if (!pages.isEmpty()) {
            Printer->setDocName(kfgTimeStampPrefix() + kfgCleanFileNameNoDots(ModelExport.ModelName));
            // Set before begin() so that the first page already uses the whole sheet.
            Printer->setFullPage(true);
            if (!painter.begin(Printer))
                throw EExportError(QStringLiteral("The print job could not be started"));
            kCanvas canvas(&painter, Printer->resolution());
            const TRect printable = PageSetup.cPrintableRect;
            const int cols = std::max(1, PageSetup.cPagesAcross);
            for (int i = 0; i < pages.size(); ++i) {
                const int p = pages[i];
                // Pages run left to right, then down, counted from 1. With 3 columns, page 5 gives
                // row 4 / 3 + 1 = 2 and column 4 % 3 + 1 = 2. With a printable area of 700 x 1000,
                // its part of the model starts at Origin + (700, 1000).
                PrintRow = (p - 1) / cols + 1;
                PrintCol = (p - 1) % cols + 1;
                PrintOffset = Origin + QPoint((PrintCol - 1) * printable.Width(), (PrintRow - 1) * printable.Height());
                PrintPage = p;
                // begin() has already opened the first sheet, so a new page is asked for only from
                // the second one on.
                if (i > 0 && !Printer->newPage())
                    throw EExportError(QStringLiteral("The printer refused a new page"));
                if (p == 1 && !ModelExport.FlagAutoHeader)
                    FDrawTitle(1, canvas);
                // The renderer draws from the origin; the page's part begins at P's corner.
                const QPoint origin = PrintOffset - QPoint(printable.Left, printable.Top);
                if (!ModelExport.cPaintModel(&canvas, Scale, origin, printable, PageSetup.cScale, Scale / 100.0))
                    throw EExportError(ModelExport.LastError);
                // Drawn after the model so that frame and labels lie on top of it. PrintRow and
                // PrintCol must already be those of this page.
                FDrawPageMarks(p, canvas, PageSetup.cScale);
            }
            if (!painter.end())
                throw EExportError(QStringLiteral("The print job could not be finished"));
        }
    } catch (const std::exception& error) {
        // An active painter means a job was begun. It is aborted before the painter ends, so that
        // the unfinished job is not completed as if it were whole.
        if (painter.isActive()) {
            Printer->abort();
            painter.end();
        }
        kfgLogError(QString::fromUtf8(error.what()));
        // The wait cursor is lifted for the message and set again afterwards, which keeps it
        // balanced with the restore at the end.
        QApplication::restoreOverrideCursor();
        kfgMessageInfo(kPreviewPrinterBusy);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    if (Printer && Printer->printerState() != QPrinter::Active)
        Printer->setFullPage(fullPage);
    edtPage->clear();
    // The layout still holds printer units and the counts of the job. Rendering again brings the
    // screen measures back, also after a failure.
    actPreviewExecute();
    QApplication::restoreOverrideCursor();
}

// Reads page numbers separated by anything that is not a digit. With 20 pages, "3;12 3 45" gives 3
// and 12: the second 3 is a duplicate and 45 is beyond the last page. There are no ranges, so
// "2:5" means pages 2 and 5.
void TfrmPrintPreview::FParsePageList(const QString& pText)
{
    PageListCount = 0;
    // The added blank closes the last number, which is stored only when a separator follows.
    const QString text = pText.trimmed() + u' ';
    int number = 0;
    int digits = 0;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            // The number stops growing after three digits, so a long string of digits cannot
            // overflow it, while the digit count goes on and marks it as too long.
            number = digits < 3 ? number * 10 + (c.unicode() - u'0') : number;
            ++digits;
            continue;
        }
        // Numbers of three or more digits are dropped, so "07" is page 7 but "007" is nothing, and
        // a selection reaches page 99 at most. A full list ignores the rest.
        if (digits > 0 && digits <= 2 && number > 0 && number <= PageSetup.cPageCount && PageListCount < kPageListMax) {
            const auto used = PageList.begin() + PageListCount;
            // Only the filled part of the array is searched. The first mention keeps its place, so
            // pages print in the order typed.
            if (std::find(PageList.begin(), used, number) == used)
                PageList[static_cast<size_t>(PageListCount++)] = number;
        }
        number = 0;
        digits = 0;
    }
}

// Letters in spreadsheet style: 1 is A, 26 is Z, 27 is AA, 53 is BA (n = 26) and 104 is CZ (n =
// 77). Other values give A.
QString TfrmPrintPreview::FColumnLetters(int pCount)
{
    if (pCount >= 1 && pCount <= 26)
        return QString(QChar(u'A' + pCount - 1));
    if (pCount >= 27 && pCount <= 104) {
        const int n = pCount - 27;
        return QString(QChar(u'A' + n / 26)) + QChar(u'A' + n % 26);
    }
    return QStringLiteral("A");
}

// Writes the model's name into the top margin of page 1, between the sheet's edge and the
// printable area.
void TfrmPrintPreview::FDrawTitle(int pPage, kCanvas& pCanvas)
{
    QPainter* painter = pCanvas.cPainter();
    if (pPage != 1 || !painter)
        return;
    const TRect g = PageSetup.cPageRect, p = PageSetup.cPrintableRect;
    const QString text = QStringLiteral("  ") + ModelExport.ModelName + QStringLiteral("  ");
    QFont font(QStringLiteral("Verdana"));
    font.setBold(true);
    // The letters take 65 % of the margin's height: a margin of 60 gives 39 pixels. The minimum of
    // 1 keeps the size valid when there is no margin.
    font.setPixelSize(std::max(1, static_cast<int>(std::floor(0.65 * (p.Top - g.Top)))));
    painter->save();
    painter->setFont(font);
    painter->setPen(Qt::black);
    const QFontMetrics metrics(font, painter->device());
    const int width = metrics.horizontalAdvance(text);
    // Centres the line in the margin: with the sheet at 0, a margin of 60 and a line height of 48,
    // y is 6. drawText wants the baseline, hence the ascent added below.
    const int y = g.Top + (p.Top - (metrics.height() + g.Top)) / 2;
    // Keeps the title out of the model's area. The restore at the end removes this clip, which
    // would otherwise cut off the model painted next.
    painter->setClipRect(QRect(QPoint(p.Left, g.Top), QPoint(p.Left + width, p.Top)));
    painter->drawText(p.Left, y + metrics.ascent(), text);
    painter->restore();
}

// Works out which sides of the page lie on the outside of the whole grid, then draws labels and
// frame, which both read these flags. A single page is outside on all four sides, so it gets a
// full frame and no labels.
void TfrmPrintPreview::FDrawPageMarks(int pPage, kCanvas& pCanvas, double pRatio)
{
    const int rows = PageSetup.cPagesDown, cols = PageSetup.cPagesAcross;
    if (PageSetup.cPageCount <= 1) {
        FirstRow = LastRow = FirstCol = LastCol = true;
    } else {
        if (rows <= 1) {
            FirstRow = LastRow = true;
        } else {
            FirstRow = PrintRow == 1;
            LastRow = PrintRow == rows;
        }
        if (cols <= 1) {
            FirstCol = LastCol = true;
        } else {
            FirstCol = PrintCol == 1;
            LastCol = PrintCol == cols;
        }
    }
    FDrawCornerLabels(pCanvas);
    FDrawPageFrame(pPage, pCanvas, Qt::black, pRatio);
}

// Names the grid crossing at a corner, so sheets that meet there carry the same label. The page in
// row 2, column 2 has A1, B1, A2 and B2, and its right neighbour starts with B1 at its top left.
QString TfrmPrintPreview::FCornerLabel(int pCorner) const
{
    switch (pCorner) {
    case kPreviewCornerTopLeft:
        return FColumnLetters(PrintCol - 1) + QString::number(PrintRow - 1);
    case kPreviewCornerTopRight:
        return FColumnLetters(PrintCol) + QString::number(PrintRow - 1);
    case kPreviewCornerBottomLeft:
        return FColumnLetters(PrintCol - 1) + QString::number(PrintRow);
    case kPreviewCornerBottomRight:
        return FColumnLetters(PrintCol) + QString::number(PrintRow);
    default:
        return QString();
    }
}

void TfrmPrintPreview::FDrawCornerLabels(kCanvas& pCanvas)
{
    QPainter* painter = pCanvas.cPainter();
    if (!painter)
        return;
    const TRect g = PageSetup.cPageRect;
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(7);
    painter->save();
    painter->setFont(font);
    const QFontMetrics metrics(font, painter->device());
    // Draws white text on a black box in the sheet's corner. The box is 1.5 times the text and the
    // text is inset by a quarter, which centres it: 20 x 12 gives a box of 30 x 18 with insets of
    // 5 and 3.
    const auto corner = [&](int pCode, bool pTop, bool pLeft) {
        const QString text = FCornerLabel(pCode);
        const int w = metrics.horizontalAdvance(text), h = metrics.height();
        const int boxW = kSymbolMath::FTrunc(1.5 * w), boxH = kSymbolMath::FTrunc(1.5 * h);
        const int left = pLeft ? g.Left : g.Right - boxW;
        const int top = pTop ? g.Top : g.Bottom - boxH;
        painter->setPen(QPen(Qt::black, 1, Qt::SolidLine));
        painter->setBrush(Qt::black);
        painter->drawRect(left, top, boxW, boxH);
        painter->setPen(Qt::white);
        painter->drawText(left + kSymbolMath::FTrunc(0.25 * w), top + kSymbolMath::FTrunc(0.25 * h) + metrics.ascent(),
                          text);
    };
    // A corner is labelled only when pages adjoin on both of its sides, so a grid of one row or
    // one column has no labels.
    if (!FirstRow && !FirstCol)
        corner(kPreviewCornerTopLeft, true, true);
    if (!FirstRow && !LastCol)
        corner(kPreviewCornerTopRight, true, false);
    if (!LastRow && !FirstCol)
        corner(kPreviewCornerBottomLeft, false, true);
    if (!LastRow && !LastCol)
        corner(kPreviewCornerBottomRight, false, false);
    painter->restore();
}

// Draws thick lines along the outside of the whole grid and thin grey ones where pages join, as
// guides for putting the sheets together.
void TfrmPrintPreview::FDrawPageFrame(int pPage, kCanvas& pCanvas, QColor pColour, double pRatio)
{
    (void)pPage;
    QPainter* painter = pCanvas.cPainter();
    if (!painter)
        return;
    const TRect g = PageSetup.cPageRect, p = PageSetup.cPrintableRect;
    // A ratio of 2 gives 8 and 0.5 gives 2; the outer frame never falls below 1.
    const int thickWidth = std::max(1, static_cast<int>(std::floor(4 * pRatio)));
    const int thinWidth = static_cast<int>(std::floor(pRatio));
    const QPen thick(pColour, thickWidth, Qt::SolidLine, Qt::FlatCap);
    const QPen thin(QColor(0xC0, 0xC0, 0xC0), thinWidth, Qt::SolidLine, Qt::FlatCap);
    painter->save();
    painter->setBrush(Qt::NoBrush);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    const auto line = [&](bool pThick, int x1, int y1, int x2, int y2) {
        // A ratio under 1 makes the thin width 0, which Qt would still draw as a line one pixel
        // wide, so such lines are left out.
        if (!pThick && thinWidth <= 0)
            return;
        painter->setPen(pThick ? thick : thin);
        painter->drawLine(x1, y1, x2, y2);
    };
    // Lines stop at the printable area on an outer side and run on to the sheet's edge at a join,
    // so that they continue on the next sheet.
    const int yFrom = FirstRow ? p.Top : g.Top, yTo = LastRow ? p.Bottom : g.Bottom;
    const int xFrom = FirstCol ? p.Left : g.Left, xTo = LastCol ? p.Right : g.Right;
    line(FirstCol, p.Left, yFrom, p.Left, yTo);
    if (LastCol) {
        line(true, p.Right, yFrom, p.Right, yTo);
    } else {
        // At a join on the right, only the two margin pieces are drawn, above and below the
        // printable area, so no line crosses the model there.
        line(false, p.Right, p.Top, p.Right, g.Top);
        line(false, p.Right, p.Bottom, p.Right, g.Bottom);
    }
    line(FirstRow, xFrom, p.Top, xTo, p.Top);
    if (LastRow) {
        line(true, xFrom, p.Bottom, xTo, p.Bottom);
    } else {
        // The same at the bottom: only the pieces in the left and right margins are drawn.
        line(false, p.Left, p.Bottom, g.Left, p.Bottom);
        line(false, p.Right, p.Bottom, g.Right, p.Bottom);
    }
    painter->restore();
}

// True consumes the key. Enter prints, while Backspace, Escape, a form feed and a point empty the
// whole field. Digits, blank, ":" and ";" reach the field, and the rest is dropped, including keys
// without text such as the arrows.
bool TfrmPrintPreview::edtPageKeyPress(int pKey, const QString& pText)
{
    if (pKey == Qt::Key_Return || pKey == Qt::Key_Enter) {
        actPrintExecute();
        return true;
    }
    if (pKey == Qt::Key_Backspace || pKey == Qt::Key_Escape || pText == QStringLiteral("\f")
        || pText == QStringLiteral(".")) {
        edtPage->clear();
        return true;
    }
    if (pText.size() == 1) {
        const QChar c = pText.at(0);
        if (c == u' ' || (c >= u'0' && c <= u'9') || c == u':' || c == u';')
            return false;
    }
    return true;
}

// ---- suggestions ---------------------------------------------------------------------------

int TfrmPrintPreview::FBestScale(bool pLandscape, int pMaxCols, int pMaxRows, bool pSmallScales)
{
    // Without a printer nothing can be measured, so the current scale is the answer.
    if (!Printer)
        return Scale;
    const int savedScale = Scale;
    const bool savedSmall = SmallScales;
    const QPageLayout::Orientation savedOrientation = Printer->pageLayout().orientation();
    const int savedCols = PageSetup.cPagesAcross, savedRows = PageSetup.cPagesDown, savedPages = PageSetup.cPageCount;
    const TRect savedPageRect = PageRect;
    const QPoint savedOrigin = Origin;
    // FPreparePages clamps by this flag. Without it, a trial at 7 % would be measured at 15 %.
    SmallScales = pSmallScales;
    const int maxCols = std::max(pMaxCols, 1), maxRows = std::max(pMaxRows, 1);
    // Each trial lays the pages out at one scale and passes when the grid stays within the wanted
    // columns and rows. No new picture is asked for, so the preview's own is untouched.
    const int best = kfgPrintBestScale(pSmallScales ? 1 : 15, 300, [&](int pScale) {
        Scale = pScale;
        return FPreparePages(pLandscape, false, false, true) && PageSetup.cPagesAcross <= maxCols
               && PageSetup.cPagesDown <= maxRows;
    });
    Scale = savedScale;
    SmallScales = savedSmall;
    if (Printer->pageLayout().orientation() != savedOrientation)
        Printer->setPageOrientation(savedOrientation);
    // The trials left their own zoom and orientation in PageSetup, so it is measured again with
    // the restored ones. The page counts come from the saved values, because only FPreparePages
    // computes them.
    PageSetup.cZoom = Scale;
    PageSetup.cSetUnitMode(1);
    PageSetup.cSetPrinter(Printer);
    PageSetup.cPagesAcross = savedCols;
    PageSetup.cPagesDown = savedRows;
    PageSetup.cPageCount = savedPages;
    PageRect = savedPageRect;
    Origin = savedOrigin;
    return best;
}

// Compares the two orientations at the current scale without changing the printer. If there is no
// printer or an exception occurs, the present orientation is kept.
bool TfrmPrintPreview::FSuggestOrientationByPages()
{
    const bool current = Printer && Printer->pageLayout().orientation() == QPageLayout::Landscape;
    try {
        if (!Printer)
            return current;
        PageSetup.cZoom = Scale;
        PageSetup.cSetUnitMode(1);
        PageSetup.cSetPrinter(Printer);
        const TRect p = PageSetup.cPrintableRect;
        // a and b are the sheet's width and height when turned to landscape, whichever way it lies
        // now: a portrait area of 700 x 1000 and a landscape one of 1000 x 700 both give 1000 and
        // 700.
        const int a = current ? p.Width() : p.Height();
        const int b = current ? p.Height() : p.Width();
        const TRect n = ModelExport.ModelBounds;
        const double f = PageSetup.cZoomScale;
        const int w = kSymbolMath::FTrunc(n.Right * f) - kSymbolMath::FTrunc(n.Left * f);
        const int h = kSymbolMath::FTrunc(n.Bottom * f) - kSymbolMath::FTrunc(n.Top * f);
        return kfgPrintLandscapeByPages(a, b, w, h);
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmPrintPreview::FSuggestOrientationByPages"));
    }
    return current;
}

void TfrmPrintPreview::FApplySuggestedOrientation(bool pBest)
{
    bool landscape = false;
    // Takes the orientation in which the model fits on one page at the larger scale: 60 % against
    // 45 % picks the first. Landscape wins a tie.
    if (pBest)
        landscape = FBestScale(true, 1, 1, true) >= FBestScale(false, 1, 1, true);
    else
        landscape = FSuggestOrientationByPages();
    QRadioButton* chosen = landscape ? rdbLandscape : rdbPortrait;
    if (chosen->isChecked())
        return;
    Landscape = landscape;
    // This starts no render, so the callers have to render afterwards.
    FSetOrientationButton(landscape);
    chosen->setFocus();
}

void TfrmPrintPreview::FFitScale(int pMaxCols, int pMaxRows, bool pSmallScales)
{
    if (!Printer)
        return;
    const bool landscape = !rdbPortrait->isChecked();
    const QPageLayout::Orientation wanted = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    // FBestScale puts back the orientation it finds, so the printer has to be turned to the chosen
    // one before the search.
    if (Printer->pageLayout().orientation() != wanted)
        Printer->setPageOrientation(wanted);
    PageSetup.cSetUnitMode(1);
    PageSetup.cSetPrinter(Printer);
    // The search finishes and restores its state first. FSetScale then stores the result with its
    // lower limit and renders once.
    FSetScale(FBestScale(landscape, pMaxCols, pMaxRows, pSmallScales), true, pSmallScales);
}

void TfrmPrintPreview::btnSugestOrientationClick()
{
    FApplySuggestedOrientation(false);
    actPreviewExecute();
}

// Loads the model afresh with the draw option and colour flag applied, as actPreviewExecute does.
// With nothing loaded yet there is nothing to repeat and it returns true. On false the callers
// stop and leave the scale alone.
bool TfrmPrintPreview::FReloadForSuggestion()
{
    if (!ModelLoaded)
        return true;
    if (!ModelExport.cLoadModel(ModelID))
        return false;
    ModelExport.cSetDrawOption(cShowFteData && cShowFteData());
    ModelExport.cSetObjectsFlag(NoColours);
    return true;
}

void TfrmPrintPreview::btnSugestScaleClick()
{
    // The grid to keep is noted first, because the fit and its render overwrite these counts.
    const int cols = std::max(1, PageSetup.cPagesAcross), rows = std::max(1, PageSetup.cPagesDown);
    if (!FReloadForSuggestion())
        return;
    SkipReload = true;
    FFitScale(cols, rows, true);
    // The largest scale that fits may give a different grid, for instance fewer pages. The fit is
    // then repeated once and no more, and SkipReload is set again because the first render used it
    // up.
    if (PageSetup.cPagesAcross != cols || PageSetup.cPagesDown != rows) {
        SkipReload = true;
        FFitScale(cols, rows, true);
    }
}

void TfrmPrintPreview::btnSugestBestClick()
{
    if (!FReloadForSuggestion())
        return;
    // The orientation comes first, since the scale that fits on one page depends on it.
    FApplySuggestedOrientation(true);
    SkipReload = true;
    FFitScale(1, 1, true);
    if (PageSetup.cPagesAcross != 1 || PageSetup.cPagesDown != 1) {
        SkipReload = true;
        FFitScale(1, 1, true);
    }
}
