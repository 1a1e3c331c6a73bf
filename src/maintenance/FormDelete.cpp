// The deletion dialog: its window, texts, colours, entry points and activation. The run itself
// is in FormDelete_Run.cpp, the marking and the repairs in FormDelete_Marks.cpp.

#include "maintenance/FormDelete.h"

#include "core/kApplication.h"

#include "util/kfgControls.h"
#include "util/kfgConvert.h"
#include "util/kfgForms.h"
#include "util/kfgTitles.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Qt::PlainText stops QLabel from guessing the format, so a text that contains markup characters
// is shown as written. The label belongs to pParent, and the object name is set so that style
// sheets and findChild can reach it.
QLabel* deletePlainLabel(QWidget* pParent, const char* pName, const QString& pText)
{
    auto* label = new QLabel(pText, pParent);
    label->setObjectName(QLatin1String(pName));
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Auto-fill makes Qt paint the panel with its own palette's background. Without it a child widget
// lets its parent's background show through. pParent owns the panel.
QFrame* deletePanel(QWidget* pParent, const char* pName)
{
    auto* panel = new QFrame(pParent);
    panel->setObjectName(QLatin1String(pName));
    panel->setAutoFillBackground(true);
    return panel;
}

}  // namespace

// Builds every control before any other method can use one: FSetTexts, FApplyColors and
// FormActivate follow the control pointers without a null check. The window is frameless, so it
// has no title bar to drag or close it by; mousePressEvent and eventFilter take over the dragging.
TfrmDelete::TfrmDelete(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmDelete"));
    setModal(true);
    resize(648, 368);

    auto* outer = new QVBoxLayout(this);
    // With no margin here pnlForm covers the whole dialog, and its raised frame serves as the
    // window's border. The form layout's margin of 2 matches that frame's line width.
    outer->setContentsMargins(0, 0, 0, 0);
    pnlForm = deletePanel(this, "pnlForm");
    pnlForm->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlForm->setLineWidth(2);
    outer->addWidget(pnlForm);
    auto* form = new QVBoxLayout(pnlForm);
    form->setContentsMargins(2, 2, 2, 2);
    form->setSpacing(0);

    pnlTop = deletePlainLabel(pnlForm, "pnlTop", QStringLiteral("D E L E T I N G   P R O J E C T"));
    pnlTop->setAlignment(Qt::AlignCenter);
    pnlTop->setMinimumHeight(42);
    pnlTop->setAutoFillBackground(true);
    // A press on the caption reaches the label first; the filter lets this dialog see it in
    // eventFilter without a QLabel subclass.
    pnlTop->installEventFilter(this);
    form->addWidget(pnlTop);

    pnlContents = deletePanel(pnlForm, "pnlContents");
    auto* contents = new QHBoxLayout(pnlContents);
    contents->setContentsMargins(12, 12, 12, 12);
    contents->setSpacing(8);
    auto* rows = new QGridLayout;
    rows->setHorizontalSpacing(4);
    rows->setVerticalSpacing(4);
    // Only the progress column takes spare width; the title and counter columns stay near the
    // sizes their contents need.
    rows->setColumnStretch(2, 1);
    contents->addLayout(rows, 1);

    // One line of the grid. The widget members are references to the dialog's own pointers, so an
    // assignment through a Row fills the matching field of the dialog.
    struct Row
    {
        QLabel*& Title;
        const char* TitleName;
        const char* ResourceTitle;
        QFrame*& Value;
        const char* ValueName;
        QLabel*& Counter;
        const char* CounterName;
        QFrame*& Progress;
        const char* ProgressName;
        QProgressBar*& Bar;
        const char* BarName;
    };
    // The order of the entries is the order on screen from top to bottom. The titles given here
    // last only until FSetTexts replaces them at the end of the constructor.
    const Row table[] = {
        {pnlGroup_Title, "pnlGroup_Title", "   Groups", pnlGroup_Value, "pnlGroup_Value", valGroup, "valGroup",
         pnlGroup_Progress, "pnlGroup_Progress", barGroup, "barGroup"},
        {pnlModel_Title, "pnlModel_Title", "   Models", pnlModel_Value, "pnlModel_Value", valModel, "valModel",
         pnlModel_Progress, "pnlModel_Progress", barModel, "barModel"},
        {pnlObjDef_Title, "pnlObjDef_Title", "   Object definitions", pnlObjDef_Value, "pnlObjDef_Value", valObjDef,
         "valObjDef", pnlObjDef_Progress, "pnlObjDef_Progress", barObjDef, "barObjDef"},
        {pnlObjOcc_Title, "pnlObjOcc_Title", "   Object occurrences", pnlObjOcc_Value, "pnlObjOcc_Value", valObjOcc,
         "valObjOcc", pnlObjOcc_Progress, "pnlObjOcc_Progress", barObjOcc, "barObjOcc"},
        {pnlCxnDef_Title, "pnlCxnDef_Title", "  Relationship definitions", pnlCxnDef_Value, "pnlCxnDef_Value",
         valCxnDef, "valCxnDef", pnlCxnDef_Progress, "pnlCxnDef_Progress", barCxnDef, "barCxnDef"},
        {pnlCxnOcc_Title, "pnlCxnOcc_Title", "  Relationship occurrences", pnlCxnOcc_Value, "pnlCxnOcc_Value",
         valCxnOcc, "valCxnOcc", pnlCxnOcc_Progress, "pnlCxnOcc_Progress", barCxnOcc, "barCxnOcc"},
    };
    // Grid row of the current entry: groups take row 0, models row 1, and so on to relationship
    // occurrences in row 5.
    int line = 0;
    // The table is const, yet row.Title and the others can be assigned: const covers the reference
    // held in the Row, not the pointer it refers to.
    for (const Row& row : table) {
        row.Title = deletePlainLabel(pnlContents, row.TitleName, QLatin1String(row.ResourceTitle));
        row.Title->setAutoFillBackground(true);
        row.Title->setMinimumSize(220, 30);
        rows->addWidget(row.Title, line, 0);

        row.Value = deletePanel(pnlContents, row.ValueName);
        row.Value->setMinimumSize(90, 30);
        auto* valueLayout = new QHBoxLayout(row.Value);
        valueLayout->setContentsMargins(4, 0, 8, 0);
        row.Counter = deletePlainLabel(row.Value, row.CounterName, QStringLiteral("0"));
        row.Counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        valueLayout->addWidget(row.Counter);
        rows->addWidget(row.Value, line, 1);

        row.Progress = deletePanel(pnlContents, row.ProgressName);
        row.Progress->setMinimumSize(180, 30);
        auto* progressLayout = new QHBoxLayout(row.Progress);
        progressLayout->setContentsMargins(6, 6, 6, 6);
        row.Bar = new QProgressBar(row.Progress);
        row.Bar->setObjectName(QLatin1String(row.BarName));
        row.Bar->setTextVisible(false);
        // Equal minimum and maximum of 0 put a QProgressBar in its busy state, which shows
        // activity without a known total. The bar also starts hidden, so an idle row shows an
        // empty panel.
        row.Bar->setRange(0, 0);
        row.Bar->setVisible(false);
        progressLayout->addWidget(row.Bar);
        rows->addWidget(row.Progress, line, 2);
        ++line;
    }

    pnlExecution = deletePanel(pnlContents, "pnlExecution");
    pnlExecution->setMinimumWidth(36);
    auto* execution = new QVBoxLayout(pnlExecution);
    execution->setContentsMargins(6, 6, 6, 6);
    barExecution = new QProgressBar(pnlExecution);
    barExecution->setObjectName(QStringLiteral("barExecution"));
    barExecution->setOrientation(Qt::Vertical);
    barExecution->setTextVisible(false);
    barExecution->setRange(0, 100);
    barExecution->setValue(0);
    execution->addWidget(barExecution);
    contents->addWidget(pnlExecution);
    form->addWidget(pnlContents, 1);

    pnlBottom = deletePanel(pnlForm, "pnlBottom");
    pnlBottom->setMinimumHeight(42);
    auto* bottom = new QHBoxLayout(pnlBottom);
    bottom->setContentsMargins(8, 4, 8, 4);
    pnlMessage = deletePlainLabel(pnlBottom, "pnlMessage", QStringLiteral("   Executing..."));
    pnlMessage->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pnlMessage->setAutoFillBackground(true);
    bottom->addWidget(pnlMessage);
    form->addWidget(pnlBottom);

    tmrExecution = new QTimer(this);
    tmrExecution->setObjectName(QStringLiteral("tmrExecution"));
    // The timer is not single-shot, so it would fire again every millisecond; tmrExecutionTimer
    // has to stop it itself. It is created here but not started: FormActivate does that.
    tmrExecution->setInterval(1);
    connect(tmrExecution, &QTimer::timeout, this, [this] { tmrExecutionTimer(); });

    // The sizes come from the layouts, so a screen of another resolution needs no rescaling.
    FSetTexts();
}

// The controls and the timer are Qt children and go with the dialog. The two queries are borrowed
// and are not deleted here.
TfrmDelete::~TfrmDelete() = default;

// Needs the six title labels, so it may run only after the constructor's table loop. The leading
// blanks indent the titles inside their panels. The caption in pnlTop is not changed here; the
// four spaced titles are only kept in fields.
void TfrmDelete::FSetTexts()
{
    pnlGroup_Title->setText(QStringLiteral("   Grupos"));
    pnlModel_Title->setText(QStringLiteral("   Modelos"));
    pnlObjDef_Title->setText(QStringLiteral("   Objetos (Definiciones)"));
    pnlObjOcc_Title->setText(QStringLiteral("   Objetos (Ocurrencias)"));
    pnlCxnDef_Title->setText(QStringLiteral("   Relaciones (Definiciones)"));
    pnlCxnOcc_Title->setText(QStringLiteral("   Relaciones (Ocurrencias)"));

    FTitleProject = kfgSpacedTitle(QStringLiteral("Borrando proyecto"), true);
    FTitleGroup = kfgSpacedTitle(QStringLiteral("Borrando grupo"), true);
    FTitleModelTree = kfgSpacedTitle(QStringLiteral("Borrando modelo y subniveles"), true);
    FTitleModel = kfgSpacedTitle(QStringLiteral("Borrando modelo"), true);

    FTextPrepGroups = QStringLiteral("Preparando grupos");
    FTextPrepModels = QStringLiteral("Preparando modelos");
    FTextPrepObjDefs = QStringLiteral("Preparando definiciones de objetos");
    FTextPrepObjOccs = QStringLiteral("Preparando ocurrencias de objetos");
    FTextPrepCxnDefs = QStringLiteral("Preparando definiciones de relaciones");
    FTextPrepCxnOccs = QStringLiteral("Preparando ocurrencias de relaciones");
    FTextPrepDone = QStringLiteral("Preparación completada");

    FTextDelGroups = QStringLiteral("Borrando grupos");
    FTextDelModels = QStringLiteral("Borrando modelos");
    FTextDelObjDefs = QStringLiteral("Borrando definiciones de objetos");
    FTextDelObjOccs = QStringLiteral("Borrando ocurrencias de objetos");
    FTextDelCxnDefs = QStringLiteral("Borrando definiciones de relaciones");
    FTextDelCxnOccs = QStringLiteral("Borrando ocurrencias de relaciones");
    FTextDelDone = QStringLiteral("Supresión completada");
}

// Keeps the bare pointers without taking ownership, so both queries must outlive the run.
void TfrmDelete::FSetQueries(AdoQuery* pFirstQuery, AdoQuery* pSecondQuery)
{
    FirstQuery = pFirstQuery;
    SecondQuery = pSecondQuery;
}

// The id is stored as given. Each entry point sets only the ids of its own scope and leaves the
// others' as they were, so FDeleteMode alone tells which fields count, and the last entry point
// called decides the scope.
bool TfrmDelete::FSetProject(const QString& pDatabaseID)
{
    FDatabaseID = pDatabaseID;
    FDeleteMode = 1;
    FReady = true;
    return true;
}

bool TfrmDelete::FSetGroup(const QString& pGroupID)
{
    FGroupID = pGroupID;
    FDeleteMode = 2;
    FReady = true;
    return true;
}

bool TfrmDelete::FSetModel(const QString& pModelID, const QString& pModelIDList)
{
    FModelID = pModelID;
    FModelIDList = pModelIDList;
    FDeleteMode = 3;
    FReady = true;
    return true;
}

// Fills the same two fields as FSetModel; the mode, 4 instead of 3, is what tells the two scopes
// apart.
bool TfrmDelete::FSetModelSublevels(const QString& pModelID, const QString& pModelIDList)
{
    FModelID = pModelID;
    FModelIDList = pModelIDList;
    FDeleteMode = 4;
    FReady = true;
    return true;
}

void TfrmDelete::FApplyColors(const kSkinColors& pColors)
{
    kfgPaintBackground(this, kfgSkinColor(pColors, 1));
    kfgPaintBackground(pnlForm, kfgSkinColor(pColors, 2));
    const QColor& third = kfgSkinColor(pColors, 3);
    // The casts give the braced list a single element type: a QFrame pointer and a QLabel pointer
    // side by side would not let the compiler deduce one.
    for (QWidget* panel : {static_cast<QWidget*>(pnlBottom), static_cast<QWidget*>(pnlMessage),
                           static_cast<QWidget*>(pnlExecution)})
        kfgPaintBackground(panel, third);
    // The text is set against the colour the label was just painted with; when one of the two
    // calls gets another colour, the other must get it too.
    kfgSkinTextOn(pnlMessage, third);
    for (QLabel* title :
         {pnlGroup_Title, pnlModel_Title, pnlObjDef_Title, pnlObjOcc_Title, pnlCxnDef_Title, pnlCxnOcc_Title}) {
        kfgPaintBackground(title, third);
        kfgSkinTextOn(title, third);
    }
    const QColor& fourth = kfgSkinColor(pColors, 4);
    for (QFrame* panel : {pnlGroup_Value, pnlModel_Value, pnlObjDef_Value, pnlObjOcc_Value, pnlCxnDef_Value,
                          pnlCxnOcc_Value, pnlGroup_Progress, pnlModel_Progress, pnlObjDef_Progress,
                          pnlObjOcc_Progress, pnlCxnDef_Progress, pnlCxnOcc_Progress})
        kfgPaintBackground(panel, fourth);
    // The counters have no background fill of their own and lie on the value panels, so their text
    // is matched to the panels' colour.
    for (QLabel* counter : {valGroup, valModel, valObjDef, valObjOcc, valCxnDef, valCxnOcc})
        kfgSkinTextOn(counter, fourth);
    kfgPaintBackground(pnlTop, kfgSkinColor(pColors, 6));
    kfgSkinTextOn(pnlTop, kfgSkinColor(pColors, 6));
    kfgPaintBackground(pnlContents, kfgSkinColor(pColors, 8));
}

// setText only schedules a paint for the next turn of the event loop, which a busy run would
// delay; repaint draws the line immediately. An empty text leaves just the four blanks.
void TfrmDelete::FShowMessage(const QString& pText)
{
    pnlMessage->setText(QStringLiteral("    ") + pText);
    pnlMessage->repaint();
}

// A null counter is ignored, so a caller with no counter to show needs no check of its own. The
// repaint has the same reason as in FShowMessage.
void TfrmDelete::FShowCounter(QLabel* pCounter, qint32 pCount)
{
    if (!pCounter)
        return;
    pCounter->setText(kfgFormatThousands(pCount));
    pCounter->repaint();
}

// Puts the display back to its starting state, so that a second showing keeps nothing of the run
// before. Starting the timer comes last: the run then begins from a timer event, after the reset
// and the show event are over.
void TfrmDelete::FormActivate()
{
    // window() gives the top-level window that holds the parent, so the dialog is centred over
    // that window even when the parent is a small control inside it. Without a parent the position
    // is left alone.
    if (parentWidget())
        kfgCenterForm(this, parentWidget()->window());
    barExecution->setValue(0);
    for (QProgressBar* bar : {barGroup, barModel, barObjDef, barObjOcc, barCxnDef, barCxnOcc})
        bar->setVisible(false);
    // Dashes mean not counted yet, which a 0 would not tell from a count that found nothing.
    for (QLabel* counter : {valGroup, valModel, valObjDef, valObjOcc, valCxnDef, valCxnOcc})
        counter->setText(QStringLiteral("---"));
    FShowMessage(QString());
    // The run is the step of the user's command that showed the window.
    kApplication::cStartInThisWork(tmrExecution);
}

void TfrmDelete::tmrExecutionTimer()
{
    // Stops the timer before the run, not after: the run lets events through, and a timer still
    // active would enter FExecute a second time. An active timer would also make closeEvent refuse
    // the close.
    tmrExecution->stop();
    FExecute();
}

void TfrmDelete::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    // Once per showing: a later activation (the user comes back from another window while
    // the run lets the interface work) must not start a second run.
    FormActivate();
}

// QDialog answers Escape with reject(), so the key has to be caught before the base class sees it.
void TfrmDelete::keyPressEvent(QKeyEvent* pEvent)
{
    // The run closes the window itself; Escape must not leave it half-way.
    if (pEvent->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(pEvent);
}

void TfrmDelete::closeEvent(QCloseEvent* pEvent)
{
    // The timer check covers the short time between the showing and the start of the run, when
    // FRunning is not yet set. A close() gets through only once the timer is stopped and FRunning
    // is false, which holds for the run's own code as well.
    if (FRunning || tmrExecution->isActive()) {
        pEvent->ignore();
        return;
    }
    QDialog::closeEvent(pEvent);
}

// Lets the window be dragged by its surface, in place of the missing title bar. The pressed button
// is passed on for kfgDragWindow to judge.
void TfrmDelete::mousePressEvent(QMouseEvent* pEvent)
{
    kfgDragWindow(this, pEvent->button());
    QDialog::mousePressEvent(pEvent);
}

bool TfrmDelete::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The type is tested before the cast, since only a mouse event may be treated as a
    // QMouseEvent. The press is not swallowed: the base class decides the result, as it does for
    // every other event.
    if (pWatched == pnlTop && pEvent->type() == QEvent::MouseButtonPress)
        kfgDragWindow(this, static_cast<QMouseEvent*>(pEvent)->button());
    return QDialog::eventFilter(pWatched, pEvent);
}
