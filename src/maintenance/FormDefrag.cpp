/*
 * Shows a frameless modal dialog that defragments one project as soon as it appears and reports
 * how many fragments were found and moved. FSetParameters has to come before the dialog is shown,
 * because showEvent leads to FormActivate, which reads the project's name through FQuery and
 * starts a one-shot timer. The timer runs FExecute, which lends kClassDefrag the query and the
 * progress bar and turns its result into counts or a single message line. RunStarted, RunFailed
 * and RunDone keep the state of the run after that.
 */
#include "maintenance/FormDefrag.h"

#include "core/kApplication.h"

#include "maintenance/kClassDefrag.h"
#include "repository/kfgRecords.h"
#include "util/kfgControls.h"
#include "util/kfgConvert.h"
#include "util/kfgForms.h"
#include "util/kfgTextHelpers.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLabel* defragLabel(QWidget* pParent, const char* pName, const QString& pText = QString())
{
    auto* label = new QLabel(pText, pParent);
    label->setObjectName(QLatin1String(pName));
    // Plain text keeps a project name that contains something like "<b>" from being rendered as
    // markup.
    label->setTextFormat(Qt::PlainText);
    // A label that fills its background hides what lies under it; pnlQuant_Zero relies on this to
    // cover the counters.
    label->setAutoFillBackground(true);
    return label;
}

QLabel* defragCounter(QWidget* pParent, const char* pName)
{
    QLabel* label = defragLabel(pParent, pName, QStringLiteral("0"));
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(80);
    label->setMinimumHeight(28);
    return label;
}

}  // namespace

// Each widget gets a Qt parent and each layout is added to another or set on a widget, so the
// dialog destroys them all and no destructor work is needed for them.
TfrmDefrag::TfrmDefrag(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmDefrag"));
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(3, 3, 3, 3);
    pnlForm = new QFrame(this);
    pnlForm->setObjectName(QStringLiteral("pnlForm"));
    pnlForm->setAutoFillBackground(true);
    outer->addWidget(pnlForm);
    auto* layout = new QVBoxLayout(pnlForm);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    pnlTop = defragLabel(pnlForm, "pnlTop");
    pnlTop->setAlignment(Qt::AlignCenter);
    pnlTop->setMinimumHeight(30);
    // Without a frame there is no title bar to drag, so eventFilter watches the mouse presses on
    // this label instead.
    pnlTop->installEventFilter(this);
    layout->addWidget(pnlTop);

    pnlProject = defragLabel(pnlForm, "pnlProject");
    pnlProject->setMinimumHeight(24);
    layout->addWidget(pnlProject);
    pnlName = defragLabel(pnlForm, "pnlName");
    pnlName->setMinimumHeight(28);
    auto* nameRow = new QHBoxLayout;
    nameRow->setContentsMargins(10, 0, 10, 0);
    nameRow->addWidget(pnlName);
    layout->addLayout(nameRow);

    pnlFragments = defragLabel(pnlForm, "pnlFragments");
    pnlFragments->setMinimumHeight(24);
    layout->addWidget(pnlFragments);

    // The counter row and the line that covers it share one cell; the line is drawn on top.
    auto* counters = new QGridLayout;
    counters->setContentsMargins(10, 0, 10, 0);
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    pnlQuant_Processed = defragCounter(pnlForm, "pnlQuant_Processed");
    pnlQuant_Aux = defragCounter(pnlForm, "pnlQuant_Aux");
    pnlQuant_Aux->setText(QStringLiteral("/"));
    pnlQuant_Aux->setMinimumWidth(20);
    pnlQuant_Total = defragCounter(pnlForm, "pnlQuant_Total");
    pnlQuant_Progress = new QFrame(pnlForm);
    pnlQuant_Progress->setObjectName(QStringLiteral("pnlQuant_Progress"));
    pnlQuant_Progress->setAutoFillBackground(true);
    auto* progressLayout = new QHBoxLayout(pnlQuant_Progress);
    progressLayout->setContentsMargins(6, 4, 6, 4);
    barExecution = new QProgressBar(pnlQuant_Progress);
    barExecution->setObjectName(QStringLiteral("barExecution"));
    barExecution->setRange(0, 100);
    barExecution->setTextVisible(false);
    barExecution->setMinimumWidth(260);
    progressLayout->addWidget(barExecution);
    row->addWidget(pnlQuant_Processed);
    row->addWidget(pnlQuant_Aux);
    row->addWidget(pnlQuant_Total);
    row->addWidget(pnlQuant_Progress, 1);
    counters->addLayout(row, 0, 0);
    // Created after the counters and with the same parent, so Qt stacks it above them; creating it
    // earlier would put it underneath.
    pnlQuant_Zero = defragLabel(pnlForm, "pnlQuant_Zero");
    pnlQuant_Zero->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Hidden explicitly, since otherwise it would appear together with the dialog.
    pnlQuant_Zero->hide();
    counters->addWidget(pnlQuant_Zero, 0, 0);
    layout->addLayout(counters);

    pnlBottom = new QFrame(pnlForm);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setAutoFillBackground(true);
    auto* bottom = new QHBoxLayout(pnlBottom);
    bottom->setContentsMargins(6, 6, 6, 6);
    bottom->addStretch();
    btnOK = kfgBarButton(pnlBottom, bottom, "btnOK");
    btnOK->setMinimumSize(110, 32);
    bottom->addStretch();
    layout->addWidget(pnlBottom);

    actOK = kfgWindowAction(this, "actOK", {QKeySequence(Qt::Key_F2)}, btnOK);
    connect(actOK, &QAction::triggered, this, [this] { actOKExecute(); });
    // Disabling actOK blocks its F2 shortcut, and this connection carries the same state to the
    // button, so code needs to switch only the action.
    connect(actOK, &QAction::enabledChanged, btnOK, &QWidget::setEnabled);

    tmrExecution = new QTimer(this);
    tmrExecution->setObjectName(QStringLiteral("tmrExecution"));
    // One timeout per start: each showing of the dialog leads to one run, begun from the event
    // loop after showEvent has returned.
    tmrExecution->setSingleShot(true);
    tmrExecution->setInterval(1);
    connect(tmrExecution, &QTimer::timeout, this, [this] { tmrExecutionTimer(); });

    // Has to follow the creation of the widgets and of actOK, because it writes into them.
    FSetCaptions(QStringLiteral("Desfragmentar proyecto"));
}

// The three message texts are kept as members because FExecute picks one of them only after the
// run.
void TfrmDefrag::FSetCaptions(const QString& pTitleCaption)
{
    actOK->setText(QStringLiteral("OK"));
    btnOK->setText(actOK->text());
    pnlTop->setText(kfgSpacedTitle(pTitleCaption, false));
    pnlProject->setText(kfgUpperTitle(QStringLiteral("Proyecto")));
    pnlFragments->setText(kfgUpperTitle(QStringLiteral("Fragmentos")));
    TextNoFragments = QStringLiteral("  No se han encontrado fragmentos en el proyecto");
    TextNoRepository = QStringLiteral("  El proyecto no tiene exactamente un grupo VIMO_Objects_Repository");
    TextRunFailed = QStringLiteral("  ERROR: la desfragmentación falló y fue deshecha; el proyecto no fue cambiado");
    pnlQuant_Zero->setText(TextNoFragments);
    pnlQuant_Processed->setToolTip(QStringLiteral("Cantidad de fragmentos \r\n borrados por desfragmentación"));
    pnlQuant_Total->setToolTip(QStringLiteral("Cantidad de fragmentos \r\n encontrados en el proyecto"));
}

// Only the pointer is stored, so the query has to stay alive until the run has ended.
void TfrmDefrag::FSetParameters(AdoQuery* pQuery, const QString& pDatabaseID)
{
    FQuery = pQuery;
    FDatabaseID = pDatabaseID;
}

// Each label passes the same colour to both calls, so its text is matched to the background it
// stands on; change the two together.
void TfrmDefrag::FApplyColors(const kSkinColors& pColors)
{
    kfgPaintBackground(this, pColors[0]);
    kfgPaintBackground(pnlForm, pColors[1]);
    kfgPaintBackground(pnlBottom, pColors[2]);
    for (QLabel* light : {pnlName, pnlQuant_Processed, pnlQuant_Aux, pnlQuant_Total, pnlQuant_Zero}) {
        kfgPaintBackground(light, pColors[2]);
        kfgSkinTextOn(light, pColors[2]);
    }
    kfgPaintBackground(pnlQuant_Progress, pColors[3]);
    kfgPaintBackground(pnlTop, pColors[5]);
    kfgSkinTextOn(pnlTop, pColors[5]);
    for (QLabel* title : {pnlProject, pnlFragments}) {
        kfgPaintBackground(title, pColors[7]);
        kfgSkinTextOn(title, pColors[7]);
    }
}

// Showing the dialog again resets it and starts another defragmentation.
void TfrmDefrag::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    FormActivate();
}

// QDialog would reject the dialog on Escape, so the key is dropped before the base class gets it.
void TfrmDefrag::keyPressEvent(QKeyEvent* pEvent)
{
    // Only OK closes the dialog, and only once the run has ended.
    if (pEvent->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(pEvent);
}

bool TfrmDefrag::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The type is tested before the cast, which is valid only for mouse events. The press is not
    // consumed here but goes on to the base class.
    if (pWatched == pnlTop && pEvent->type() == QEvent::MouseButtonPress)
        kfgDragWindow(this, static_cast<QMouseEvent*>(pEvent)->button());
    return QDialog::eventFilter(pWatched, pEvent);
}

void TfrmDefrag::FormActivate()
{
    if (CenterOver)
        kfgCenterForm(this, CenterOver);
    pnlName->setText(QStringLiteral("  ") + kfgGetDatabaseName(FQuery, FDatabaseID));
    // Clears what an earlier run left, so that old counts or an old message are not taken for the
    // new result.
    pnlQuant_Zero->hide();
    pnlQuant_Processed->setText(QStringLiteral("0"));
    pnlQuant_Total->setText(QStringLiteral("0"));
    barExecution->setValue(0);
    RunDone = false;
    // The run is the step of the user's command that showed the window.
    kApplication::cStartInThisWork(tmrExecution);
}

void TfrmDefrag::tmrExecutionTimer()
{
    tmrExecution->stop();
    // The dialog must not be accepted while FExecute is working. FExecute catches whatever the run
    // throws, so the lines after it are reached on failure too and OK becomes available again.
    actOK->setEnabled(false);
    FExecute();
    actOK->setEnabled(true);
    RunDone = true;
}

bool TfrmDefrag::FExecute()
{
    // Override cursors form a stack, so this needs exactly one restoreOverrideCursor; that call
    // stands after the catch and is reached on both paths.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RunStarted = false;
    RunFailed = false;
    try {
        kClassDefrag defrag;
        defrag.cSetControls(FQuery, barExecution);
        defrag.cDefragment(FDatabaseID);
        // Copied into the dialog because defrag is destroyed at the end of the try block.
        RunStarted = defrag.RunStarted;
        RunFailed = defrag.RunFailed;
        // A run that never looked at the project, or was undone, has no counts to show.
        if (RunFailed) {
            // Failure is tested first, so it wins over RunStarted and over any counts the run had
            // gathered.
            pnlQuant_Zero->setText(TextRunFailed);
            pnlQuant_Zero->show();
        } else if (!RunStarted) {
            pnlQuant_Zero->setText(TextNoRepository);
            pnlQuant_Zero->show();
        } else if (defrag.QuantFound != 0) {
            pnlQuant_Zero->hide();
            // With QuantFound 12 and QuantMoved 10 the row reads 10 / 12: moved on the left, found
            // on the right.
            pnlQuant_Total->setText(kfgFormatThousands(defrag.QuantFound));
            pnlQuant_Processed->setText(kfgFormatThousands(defrag.QuantMoved));
        } else {
            pnlQuant_Zero->setText(TextNoFragments);
            pnlQuant_Zero->show();
        }
    } catch (...) {
        RunFailed = true;
    }
    QApplication::restoreOverrideCursor();
    return true;
}

void TfrmDefrag::actOKExecute()
{
    // The result is Accepted however the run ended; RunStarted and RunFailed tell the outcome.
    accept();
}
