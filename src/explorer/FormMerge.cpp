/*
 * Asks for confirmation and then runs one of five operations: copying a project, group or model
 * into another project, or moving a model to another group or under another parent model. A
 * cPrepare method stores the mode code and ids, and showing the dialog fills in the captions for
 * that mode. Confirming runs FExecute, whose outcome ends up in cResult, LastErrorText and the
 * dialog's return code. Copies go to kClassProjectCopy, while moves run here in a transaction that
 * is tried at most twice. FLockedProject and FSeenProject carry the project id between that loop
 * and the check inside the move.
 */
#include "explorer/FormMerge.h"

#include "core/kClassMainServices.h"
#include "files/kClassProjectCopy.h"
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kMessageWindows.h"
#include "util/kfgCommandStop.h"
#include "util/kfgControls.h"
#include "util/kfgCursors.h"
#include "util/kfgForms.h"
#include "util/kfgMessages.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TfrmMerge* frmMerge = nullptr;

namespace {

// Put before the captions and names of both blocks, so that their text stands off the label's left
// edge.
const QString kMergeIndent = QStringLiteral("   ");

QLabel* mergePanelLabel(QWidget* pParent, QBoxLayout* pColumn, const char* pName, int pHeight)
{
    auto* label = new QLabel(pParent);
    label->setObjectName(QLatin1String(pName));
    // Project, group and model names end up in these labels; plain text keeps markup characters in
    // a name from being rendered.
    label->setTextFormat(Qt::PlainText);
    label->setMinimumHeight(pHeight);
    label->setAutoFillBackground(true);
    pColumn->addWidget(label);
    return label;
}

QFrame* mergePanel(QWidget* pParent, const char* pName)
{
    auto* frame = new QFrame(pParent);
    frame->setObjectName(QLatin1String(pName));
    frame->setAutoFillBackground(true);
    return frame;
}

// The bar at the share of its range the run has reached.
void mergeProgress(QProgressBar* pBar, double pShare)
{
    if (pBar == nullptr)
        return;
    // With a range of 0 to 100 a share of 0.75 sets 75; the cast cuts off fractions.
    pBar->setValue(pBar->minimum() + int((pBar->maximum() - pBar->minimum()) * pShare));
    // The operation runs in the GUI thread, so the bar repaints here. Clicks and keys are held
    // back in the queue and cannot start something else in the middle of a run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The operation codes in the order of their texts.
int mergeTextIndex(int pMode)
{
    switch (pMode) {
    case 11:
        return 0;
    case 12:
        return 1;
    case 13:
        return 2;
    case 21:
        return 3;
    case 22:
        return 4;
    default:
        // Marks a mode without captions. FormActivate then disables the confirmation and
        // actYesExecute refuses to run.
        return -1;
    }
}

}  // namespace

TfrmMerge::TfrmMerge(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmMerge"));
    setWindowTitle(QStringLiteral(" M E R G I N G    D A T A"));
    setModal(true);
    setAutoFillBackground(true);
    resize(600, 377);
    // Set on the dialog itself, so the child widgets created below inherit the bold font.
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    pnlForm = mergePanel(this, "pnlForm");
    outer->addWidget(pnlForm);
    auto* column = new QVBoxLayout(pnlForm);
    column->setContentsMargins(8, 0, 8, 8);
    column->setSpacing(8);

    pnlTop = mergePanelLabel(pnlForm, column, "pnlTop", 42);
    pnlTop->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    // The window has no frame to drag it by; eventFilter turns mouse presses on this label into a
    // window drag.
    pnlTop->installEventFilter(this);

    // Builds one block of title, name, step and progress rows. The source and target blocks differ
    // in their object names and in the member pointers, which are handed in by reference and
    // filled here.
    const auto side = [this, column](const char* pMain, const char* pTitle, const char* pName, const char* pStep,
                                     const char* pProgress, const char* pBar, QFrame*& pMainOut, QLabel*& pTitleOut,
                                     QLabel*& pNameOut, QLabel*& pStepOut, QFrame*& pProgressOut,
                                     QProgressBar*& pBarOut) {
        pMainOut = mergePanel(pnlForm, pMain);
        auto* inner = new QVBoxLayout(pMainOut);
        inner->setContentsMargins(2, 2, 2, 2);
        inner->setSpacing(0);
        pTitleOut = mergePanelLabel(pMainOut, inner, pTitle, 28);
        pNameOut = mergePanelLabel(pMainOut, inner, pName, 30);
        pStepOut = mergePanelLabel(pMainOut, inner, pStep, 28);
        pProgressOut = mergePanel(pMainOut, pProgress);
        auto* row = new QHBoxLayout(pProgressOut);
        row->setContentsMargins(12, 4, 12, 4);
        pBarOut = new QProgressBar(pProgressOut);
        pBarOut->setObjectName(QLatin1String(pBar));
        pBarOut->setTextVisible(false);
        pBarOut->setRange(0, 100);
        row->addWidget(pBarOut);
        inner->addWidget(pProgressOut);
        column->addWidget(pMainOut);
    };
    side("pnlSource_Main", "pnlSource_Title", "pnlSource_Name", "pnlSource_Reading", "pnlSource_Progress",
         "barSource", pnlSource_Main, pnlSource_Title, pnlSource_Name, pnlSource_Reading, pnlSource_Progress,
         barSource);
    side("pnlTarget_Main", "pnlTarget_Title", "pnlTarget_Name", "pnlTarget_Writing", "pnlTarget_Progress",
         "barTarget", pnlTarget_Main, pnlTarget_Title, pnlTarget_Name, pnlTarget_Writing, pnlTarget_Progress,
         barTarget);
    // Takes up the spare height, so the bottom panel stays at the lower edge while the step and
    // progress rows of the blocks are hidden.
    column->addStretch(1);

    pnlBottom_Confirm = mergePanel(pnlForm, "pnlBottom_Confirm");
    auto* confirmRow = new QHBoxLayout(pnlBottom_Confirm);
    confirmRow->setContentsMargins(6, 6, 6, 6);
    pnlConfirm = new QLabel(pnlBottom_Confirm);
    pnlConfirm->setObjectName(QStringLiteral("pnlConfirm"));
    pnlConfirm->setTextFormat(Qt::PlainText);
    pnlConfirm->setAutoFillBackground(true);
    pnlConfirm->setAlignment(Qt::AlignCenter);
    pnlConfirm->setWordWrap(true);
    pnlConfirm->setMinimumHeight(36);
    confirmRow->addWidget(pnlConfirm, 1);
    btnYes = kfgBarButton(pnlBottom_Confirm, confirmRow, "btnYes");
    btnNo = kfgBarButton(pnlBottom_Confirm, confirmRow, "btnNo");
    for (QPushButton* button : {btnYes, btnNo})
        button->setMinimumSize(110, 36);
    column->addWidget(pnlBottom_Confirm);

    pnlBottom_Message = mergePanel(pnlForm, "pnlBottom_Message");
    auto* messageRow = new QHBoxLayout(pnlBottom_Message);
    messageRow->setContentsMargins(6, 6, 6, 6);
    pnlMessage = new QLabel(pnlBottom_Message);
    pnlMessage->setObjectName(QStringLiteral("pnlMessage"));
    pnlMessage->setTextFormat(Qt::PlainText);
    pnlMessage->setAutoFillBackground(true);
    pnlMessage->setAlignment(Qt::AlignCenter);
    pnlMessage->setMinimumHeight(36);
    messageRow->addWidget(pnlMessage, 1);
    column->addWidget(pnlBottom_Message);
    // The confirmation and message panels take turns in the same place: FormActivate shows the
    // first, actYesExecute swaps in the second.
    pnlBottom_Message->hide();

    actYes = kfgWindowAction(this, "actYes", {QKeySequence(Qt::Key_F2), QKeySequence(QStringLiteral("Ctrl+S"))}, btnYes);
    actNo = kfgWindowAction(this, "actNo", {QKeySequence(Qt::Key_Escape)}, btnNo);
    connect(actYes, &QAction::triggered, this, [this] { actYesExecute(); });
    connect(actNo, &QAction::triggered, this, [this] { actNoExecute(); });
    // Has to come last, as it writes to the actions, buttons and labels created above.
    FSetTexts();
}

TfrmMerge::~TfrmMerge()
{
    // Another instance may be the one the global names, so it is cleared just when it points to
    // this dialog; otherwise it would dangle.
    if (frmMerge == this)
        frmMerge = nullptr;
}

void TfrmMerge::FSetTexts()
{
    actYes->setText(QStringLiteral("Confirmar").toUpper());
    actNo->setText(QStringLiteral("Cancelar").toUpper());
    btnYes->setText(actYes->text());
    btnNo->setText(actNo->text());
    pnlConfirm->setText(QStringLiteral("Confirmación requerida antes de iniciar la operación").toUpper());
    pnlMessage->setText(QStringLiteral("Por favor, espere el final de la operación para continuar").toUpper());
    // The rows follow mergeTextIndex, that is modes 11, 12, 13, 21 and 22, and must be reordered
    // together with it. The columns are the dialog title, the source title, the target title, the
    // reading step and the writing step.
    const QString texts[5][5] = {
        {QStringLiteral("Copiar proyecto completo a otro"), QStringLiteral("Proyecto de origem"),
         QStringLiteral("Proyecto de destino"), QStringLiteral("Leer datos del proyecto"),
         QStringLiteral("Copiar datos del proyecto")},
        {QStringLiteral("Copiar grupo a otro proyecto"), QStringLiteral("Grupo de origem"),
         QStringLiteral("Proyecto de destino"), QStringLiteral("Leer datos del grupo"),
         QStringLiteral("Copiar datos del grupo")},
        {QStringLiteral("Copiar modelo a otro proyecto"), QStringLiteral("Modelo de origem"),
         QStringLiteral("Proyecto de destino"), QStringLiteral("Leer datos del modelo"),
         QStringLiteral("Copiar datos del modelo")},
        {QStringLiteral("Mover modelo a otro group"), QStringLiteral("Modelo de origem"),
         QStringLiteral("Grupo de destino"), QStringLiteral("Leer datos del modelo"),
         QStringLiteral("Mover modelo dentro del proyecto")},
        {QStringLiteral("Mover modelo a otro padre"), QStringLiteral("Modelo de origem"),
         QStringLiteral("Modelo de destino"), QStringLiteral("Leer datos del modelo"),
         QStringLiteral("Mover modelo dentro del proyecto")},
    };
    // Column 0, the title, gets its letters spaced by kfgSpacedTitle; the other four columns are
    // taken over as they are.
    for (int mode = 0; mode < 5; ++mode) {
        ModeTexts[mode][0] = kfgSpacedTitle(texts[mode][0], true);
        for (int text = 1; text < 5; ++text)
            ModeTexts[mode][text] = texts[mode][text];
    }
}

// Records the request without checking or running anything, like the other cPrepare methods. Ids
// left by an earlier request stay in the fields this mode does not use, and cMergeMode decides
// which ones FExecute reads. The displayed names and cRenameSource are not touched here, so they
// have to be set separately.
bool TfrmMerge::cPrepareCopyProject(const QString& pProjectId, const QString& pTargetProjectId)
{
    cMergeMode = 11;
    cSourceProjectID = pProjectId;
    cTargetProjectID = pTargetProjectId;
    return true;
}

bool TfrmMerge::cPrepareCopyGroup(const QString& pGroupId, const QString& pTargetProjectId)
{
    cMergeMode = 12;
    cSourceGroupID = pGroupId;
    cTargetProjectID = pTargetProjectId;
    return true;
}

bool TfrmMerge::cPrepareCopyModel(const QString& pModelId, const QString& pTargetProjectId)
{
    cMergeMode = 13;
    cModelID = pModelId;
    cTargetProjectID = pTargetProjectId;
    return true;
}

// pTargetProjectId names the project whose import lock the move takes. If it is empty or "0",
// FExecute looks the project up from the target group.
bool TfrmMerge::cPrepareMoveToGroup(const QString& pModelId, const QString& pTargetGroupId,
                                    const QString& pTargetProjectId)
{
    cMergeMode = 21;
    cModelID = pModelId;
    cTargetGroupID = pTargetGroupId;
    cTargetProjectID = pTargetProjectId;
    return true;
}

// pTargetModelId becomes the new parent of the model. pParentObjectId is the object that must have
// an occurrence in that new parent, and whose unconnected occurrences are taken out of the old
// one.
bool TfrmMerge::cPrepareMoveToParent(const QString& pModelId, const QString& pTargetGroupId, int pObjectType,
                                     const QString& pParentObjectId, const QString& pTargetModelId,
                                     const QString& pTargetProjectId)
{
    cMergeMode = 22;
    cTargetProjectID = pTargetProjectId;
    cModelID = pModelId;
    cTargetGroupID = pTargetGroupId;
    cObjectType = pObjectType;
    cParentObjectID = pParentObjectId;
    cTargetModelID = pTargetModelId;
    return true;
}

void TfrmMerge::cApplySkin(const kSkinColors& pColors)
{
    // Both calls get the colour of the same slot, so the text is set for the background it stands
    // on.
    const auto paint = [&pColors](QWidget* pWidget, int pPosition) {
        kfgPaintBackground(pWidget, kfgSkinColor(pColors, pPosition));
        kfgSkinTextOn(pWidget, kfgSkinColor(pColors, pPosition));
    };
    paint(this, 1);
    paint(pnlForm, 2);
    // The list mixes QFrame and QLabel pointers; the casts give it the single element type that
    // the range loop needs.
    for (QWidget* panel : {static_cast<QWidget*>(pnlBottom_Confirm), static_cast<QWidget*>(pnlBottom_Message),
                           static_cast<QWidget*>(pnlSource_Title), static_cast<QWidget*>(pnlSource_Reading),
                           static_cast<QWidget*>(pnlTarget_Title), static_cast<QWidget*>(pnlTarget_Writing)})
        paint(panel, 3);
    for (QWidget* panel : {static_cast<QWidget*>(pnlSource_Name), static_cast<QWidget*>(pnlSource_Progress),
                           static_cast<QWidget*>(pnlTarget_Name), static_cast<QWidget*>(pnlTarget_Progress)})
        paint(panel, 4);
    for (QWidget* panel : {static_cast<QWidget*>(pnlTop), static_cast<QWidget*>(pnlConfirm),
                           static_cast<QWidget*>(pnlMessage)})
        paint(panel, 6);
    // The rows inside leave a margin of 2 pixels, where this colour shows as a border around the
    // block.
    paint(pnlSource_Main, 8);
    paint(pnlTarget_Main, 8);
}

// Each showing resets the dialog, so one instance can serve several requests as long as the
// cPrepare call comes before it is shown.
void TfrmMerge::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    FormActivate();
}

void TfrmMerge::FormActivate()
{
    if (parentWidget() != nullptr)
        kfgCenterForm(this, parentWidget()->window());
    // Although set visible, the bars stay out of sight until actYesExecute shows the progress
    // panels that contain them.
    for (QProgressBar* bar : {barSource, barTarget}) {
        bar->setValue(bar->minimum());
        bar->setVisible(true);
    }
    // Starting from false makes a dialog that is closed without a run read as not done.
    cResult = false;
    LastErrorText.clear();
    const int index = mergeTextIndex(cMergeMode);
    // Without a valid request there is nothing to confirm: only Cancel remains.
    actYes->setEnabled(index >= 0);
    btnYes->setEnabled(index >= 0);
    actNo->setEnabled(true);
    if (index < 0)
        kfgShowPlainMessage(QStringLiteral("Merge option not valid"));
    // With an invalid mode the captions come from this empty set, so those of the previous request
    // do not remain on screen.
    static const std::array<QString, 5> none;
    const std::array<QString, 5>& texts = index >= 0 ? ModeTexts[size_t(index)] : none;
    pnlBottom_Confirm->show();
    pnlBottom_Message->hide();
    pnlTop->setText(texts[0]);
    pnlSource_Title->setText(kMergeIndent + texts[1]);
    pnlSource_Name->setText(kMergeIndent + cSourceName);
    pnlSource_Reading->setText(kMergeIndent + texts[3]);
    pnlSource_Reading->hide();
    pnlSource_Progress->hide();
    pnlTarget_Title->setText(kMergeIndent + texts[2]);
    pnlTarget_Name->setText(kMergeIndent + cTargetName);
    pnlTarget_Writing->setText(kMergeIndent + texts[4]);
    pnlTarget_Writing->hide();
    pnlTarget_Progress->hide();
}

void TfrmMerge::actNoExecute()
{
    if (mRunning)
        return;
    cResult = false;
    // done() closes the dialog without passing through reject(), which is why the running check
    // and the reset of cResult stand in both methods.
    done(QDialog::Rejected);
}

// Qt also comes here when the window is asked to close, so the running check covers that path as
// well as the keyboard.
void TfrmMerge::reject()
{
    // Closing while the operation runs would leave the user without its outcome.
    if (mRunning)
        return;
    cResult = false;
    QDialog::reject();
}

// Runs the confirmed operation and closes the dialog with its outcome. A second trigger during the
// run and a mode without captions are both ignored.
void TfrmMerge::actYesExecute()
{
    if (mRunning || mergeTextIndex(cMergeMode) < 0)
        return;
    // Set before the first processEvents call, so that actNoExecute and reject() refuse to close
    // the dialog from here on.
    mRunning = true;
    actYes->setEnabled(false);
    actNo->setEnabled(false);
    {
        // Lives in its own block, so the wait cursor's lifetime ends before the dialog is closed.
        kWaitCursor cursor;
        pnlBottom_Confirm->hide();
        pnlBottom_Message->show();
        pnlSource_Reading->show();
        pnlSource_Progress->show();
        pnlTarget_Writing->show();
        pnlTarget_Progress->show();
        // Lets the swapped panels paint before FExecute takes over the thread.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        cResult = FExecute();
    }
    mRunning = false;
    // actYes stays disabled at this point; the next FormActivate sets it again according to the
    // mode.
    actNo->setEnabled(true);
    done(cResult ? QDialog::Accepted : QDialog::Rejected);
}

// Checks the user's right, then branches by mode: 11 to 13 hand the copy to kClassProjectCopy, 21
// and 22 run the move in a transaction. A refused right, a failed copy and a failed move each show
// a message. Absent main services give a plain false without one.
bool TfrmMerge::FExecute()
{
    // Cleared ahead of the early returns, so a refused run does not show the error, file or
    // allocation model of the run before.
    LastErrorText.clear();
    LastTemporaryFile.clear();
    cAllocModelID.clear();
    kClassMainServices* services = kfgMainServices();
    if (services == nullptr)
        return false;
    // The explorer offers these operations only to users who may merge; the dialog checks again,
    // as it is what writes.
    if (!services->cUserHasRight(31)) {
        LastErrorText = QStringLiteral("el usuario no tiene derecho a combinar proyectos");
        kfgMessageError(QStringLiteral(" PERMISO DENEGADO \r\n \r\n Usted no tiene permiso \r\n \r\n para copiar o mover "
                                       "datos entre proyectos "));
        return false;
    }
    // Borrowed from the main services and shared by every step below; a result set opened on it
    // has to be read out before the next step uses it.
    AdoQuery* query = &services->qryAux1;
    bool ok = false;
    if (cMergeMode == 11 || cMergeMode == 12 || cMergeMode == 13) {
        kClassProjectCopy copy(&services->qryMain, query, &services->Methodology);
        // The copy drives both bars itself, whereas a move gets the target bar passed down.
        copy.barSource = barSource;
        copy.barTarget = barTarget;
        if (cMergeMode == 11)
            ok = copy.cCopyProject(cSourceProjectID, cTargetProjectID, cRenameSource);
        else if (cMergeMode == 12)
            ok = copy.cCopyGroup(cSourceGroupID, cTargetProjectID, cRenameSource);
        else
            ok = copy.cCopyModel(cModelID, cTargetProjectID, cRenameSource);
        // Taken over on success and on failure alike, because the copy object ends with this
        // branch.
        LastTemporaryFile = copy.LastTemporaryFile;
        if (!ok) {
            LastErrorText = copy.LastErrorText;
            // Also where the restore of the temporary backup stopped: the user made no backup.
            kfgMessageError(QStringLiteral(" COPIA NO REALIZADA \r\n \r\n Sistema no puede \r\n \r\n copiar los "
                                           "datos; nada fue cambiado \r\n \r\n ")
                            + LastErrorText);
        }
    } else if (cMergeMode == 21 || cMergeMode == 22) {
        // A move has no separate reading phase to report, so the source bar is filled at once.
        mergeProgress(barSource, 1.0);
        // A group never changes its project: the explorer's names the import lock, and the
        // check under it reads the group's own; a group of another project than the explorer said
        // runs the move again under that one's lock. Only without the explorer's is it read
        // before the transaction, whose first read must come after the lock.
        QString project = !cTargetProjectID.isEmpty() && cTargetProjectID != QStringLiteral("0")
                              ? cTargetProjectID
                              : kfgSelectString(query, QStringLiteral("DatabaseID"), QStringLiteral("dbGroup"),
                                                QStringLiteral("GroupID = :GroupID"),
                                                {{QStringLiteral("GroupID"), cTargetGroupID}});
        // Starts with an empty message. One that is still empty after the run means that no
        // refusal was reported, which the retry condition below relies on.
        AdoError refusal{QString()};
        // Suppose the explorer named project 7 but the group stands in 9. The first attempt locks
        // 7, notes 9 in FSeenProject and fails; the second locks 9 and does the move. A further
        // mismatch is not followed, which keeps the loop finite.
        for (int attempt = 0; attempt < 2; ++attempt) {
            // FCheckSameProject compares the group's project with this value. FSeenProject and the
            // error text are emptied with it, so what is read after the attempt stems from that
            // attempt.
            FLockedProject = project;
            FSeenProject.clear();
            LastErrorText.clear();
            ok = kfgRunInTransaction(query, [&] {
                // A deletion of the target group or of its project holds the project's import lock
                // until it has committed: the move waits for it and then finds its target gone, or
                // the deletion waits for the move and takes the moved models with the group.
                if (!project.isEmpty() && query->Connection()->Driver() != AdoDriver::SQLite)
                    query->Connection()->cSerialiseWriters(kfgProjectImportWriters(project), QStringLiteral("dbObject"));
                if (cMergeMode == 21)
                    return FMoveToGroup(query, barTarget, cTargetGroupID, cModelID) && !kfgCommandGivenUp();
                QString parent = kfgGetModelIDParent(query, cModelID);
                // A parent id of at most two characters, such as an empty one or "0", counts as no
                // parent; the object's occurrence is then looked up in the moved model itself.
                if (parent.size() <= 2)
                    parent = cModelID;
                // Read before the move, which changes the model's parent and may delete the
                // object's occurrences in the old one.
                const int occType = kfgGetObjOccTypeInModel(query, parent, cParentObjectID);
                // A statement given up in its wait fails the rest of the command: nothing of it is
                // committed.
                return FMoveToParent(query, barTarget, occType, cParentObjectID, cTargetGroupID, cTargetModelID, cModelID)
                       && !kfgCommandGivenUp();
            }, &refusal);
            // A second attempt makes sense in one case: the first failed without a refusal, and
            // the check found the group in a project other than the locked one. An empty
            // FSeenProject means the check did not get that far.
            if (ok || FSeenProject.isEmpty() || FSeenProject == project || !refusal.message().isEmpty())
                break;
            project = FSeenProject;
        }
        FLockedProject.clear();
        if (!ok) {
            // What stopped the move in the user's words: a refusal, or the command given up, tells
            // its reason whatever the failed steps made of it.
            const QString reason = kfgCommandStopReason(refusal);
            if (!reason.isEmpty())
                LastErrorText = reason;
            // A step can fail without a text of its own, as FMoveToGroup does when the group's
            // project is not the locked one; the message still needs a reason to show.
            if (LastErrorText.isEmpty())
                LastErrorText = QStringLiteral("el repositorio no aceptó el cambio");
            // FMoveToParent may have set this before a later step failed, and the id would then
            // suggest an allocation model that was moved.
            cAllocModelID.clear();
            kfgLogError(LastErrorText);
            kfgMessageError(QStringLiteral(" MOVER MODELO \r\n \r\n Sistema no puede \r\n \r\n mover el modelo; nada "
                                           "fue cambiado \r\n \r\n ")
                            + LastErrorText);
        }
    }
    if (ok) {
        // Written: a Cancelar that came while the commit's answer was on its way came too late,
        // and the command is told done.
        kfgCommandToldDone();
        mergeProgress(barSource, 1.0);
        mergeProgress(barTarget, 1.0);
    }
    return ok;
}

// Gate for both moves: confirms that group and model exist in one project and collects the
// sub-models. A missing row or a foreign project gives false with LastErrorText set. A group
// outside the locked project gives false with no text but with FSeenProject filled, which is
// FExecute's cue to try again.
bool TfrmMerge::FCheckSameProject(AdoQuery* pQuery, const QString& pGroupId, const QString& pModelId, QStringList* pGroups,
                                  QStringList* pModels)
{
    // Only a read that answered says that a row is gone: one that fails raises its refusal, which
    // the move's transaction tells. The group's project, the model's and the model's children in
    // one read, each part's first row as its own read took it: a far server costs a round trip a
    // read.
    kfgQueryOpenFound(pQuery,
                      QStringLiteral("SELECT 0, DatabaseID, NULL FROM dbGroup WHERE GroupID = :GroupID"
                                     " UNION ALL SELECT 1, dbGroup.DatabaseID, NULL FROM dbGroup, dbModel"
                                     " WHERE dbModel.ModelID = :ModelID AND dbModel.GroupID = dbGroup.GroupID"
                                     " UNION ALL SELECT 2, GroupID, ModelID FROM dbModel WHERE ModelIDParent = :ModelIDParent"),
                      {{QStringLiteral("GroupID"), pGroupId},
                       {QStringLiteral("ModelID"), pModelId},
                       {QStringLiteral("ModelIDParent"), pModelId}});
    // The leading 0, 1 or 2 of a row tells its part. After it, parts 0 and 1 carry the project id,
    // and part 2 carries the group and model id of a direct child. The NULLs pad the first two
    // SELECTs to the three columns the union needs.
    const QList<QList<QStringList>> parts = kfgReadParts(pQuery, 3);
    const QString groupProject = parts[0].isEmpty() ? QString() : parts[0].front().value(0);
    const QString modelProject = parts[1].isEmpty() ? QString() : parts[1].front().value(0);
    QList<QPair<QString, QString>> children;
    for (const QStringList& child : parts[2])
        children.append({child.value(0), child.value(1)});
    // The model's project is read through its group, so an empty one covers both a missing model
    // and a model whose group is gone.
    if (groupProject.isEmpty() || modelProject.isEmpty()) {
        LastErrorText = QStringLiteral("El modelo o el grupo de destino ya no existe: otro usuario lo borró");
        return false;
    }
    // The group stands in another project than the one whose lock the move holds: the move runs
    // again under that one's.
    FSeenProject = groupProject;
    // An empty FLockedProject means that no project was known to lock, and the comparison is
    // skipped.
    if (!FLockedProject.isEmpty() && groupProject != FLockedProject)
        return false;
    // A model moved into another project would leave its objects behind in the old one.
    if (groupProject != modelProject) {
        LastErrorText = QStringLiteral("el grupo de destino pertenece a otro proyecto");
        return false;
    }
    // Continues from the direct children already read and adds what lies below the model to the
    // caller's lists.
    kfgGetSubModelsBelow(pQuery, children, pGroups, pModels);
    return true;
}

// Moves the model and its sub-models with one UPDATE of GroupID; their parent links and levels
// stay as they are.
bool TfrmMerge::FMoveToGroup(AdoQuery* pQuery, QProgressBar* pBar, const QString& pTargetGroupId,
                             const QString& pModelId)
{
    if (pBar != nullptr)
        pBar->setValue(pBar->minimum());
    // Starts with the model itself; the check adds the sub-models, so the condition and its
    // parameters must be built after it.
    QStringList models{pModelId};
    QStringList groups;
    if (!FCheckSameProject(pQuery, pTargetGroupId, pModelId, &groups, &models))
        return false;
    mergeProgress(pBar, 0.35);
    // The list and the prefix "m" must be the same here and in the condition below, or the bound
    // names would not match the placeholders.
    kSqlParams params = kfgInConditionParams(models, QStringLiteral("m"));
    params.append({QStringLiteral("GroupID"), pTargetGroupId});
    mergeProgress(pBar, 0.75);
    const int rows = kfgSQLUpdate(pQuery, QStringLiteral("dbModel"), QStringLiteral("GroupID = :GroupID"),
                                  kfgSQLInCondition(QStringLiteral("ModelID"), &models, QStringLiteral("m")), params);
    // For a model with three sub-models the UPDATE must report 4 rows. A count of 3 means one is
    // gone, and a negative count is caught by the same comparison; either way the move fails as a
    // whole.
    if (rows != models.size()) {
        LastErrorText = QStringLiteral("los modelos no pudieron moverse al grupo");
        return false;
    }
    mergeProgress(pBar, 1.0);
    return true;
}

// Works in a fixed order: checks, group and level of the subtree, the new parent link, the
// allocation model, the object's occurrence in the new parent, and last the clean-up in the old
// parent. Any failing step returns false with LastErrorText set, which fails the surrounding
// transaction.
bool TfrmMerge::FMoveToParent(AdoQuery* pQuery, QProgressBar* pBar, int pOccType, const QString& pParentObjectId,
                              const QString& pTargetGroupId, const QString& pTargetModelId, const QString& pModelId)
{
    if (pBar != nullptr)
        pBar->setValue(pBar->minimum());
    QStringList models{pModelId};
    QStringList groups;
    // The target model is looked up after the project check has passed, and by then the list of
    // sub-models is complete.
    if (!FCheckSameProject(pQuery, pTargetGroupId, pModelId, &groups, &models)
        || !kfgRecordFound(pQuery, QStringLiteral("dbModel"), QStringLiteral("ModelID = :ModelID"),
                           {{QStringLiteral("ModelID"), pTargetModelId}})) {
        if (LastErrorText.isEmpty())
            LastErrorText = QStringLiteral("El modelo de destino ya no existe: otro usuario lo borró");
        return false;
    }
    mergeProgress(pBar, 0.35);
    // Hanging a model under itself or one of its sub-models would cut the subtree off the tree.
    if (models.contains(pTargetModelId)) {
        LastErrorText = QStringLiteral("un modelo no puede moverse bajo sí mismo ni bajo uno de sus submodelos");
        return false;
    }
    mergeProgress(pBar, 0.75);
    // Both levels are read before the UPDATE below, which changes the model's own.
    const int oldLevel = kfgGetModelLevel(pQuery, pModelId);
    const int targetLevel = kfgGetModelLevel(pQuery, pTargetModelId);
    kSqlParams params = kfgInConditionParams(models, QStringLiteral("m"));
    params.append({QStringLiteral("GroupID"), pTargetGroupId});
    // A model on level 2 going under a parent on level 4 shifts by 3: it lands on 5, and its child
    // moves from 3 to 6. A move upwards gives a negative shift, so the depths within the subtree
    // are kept in both directions.
    params.append({QStringLiteral("Shift"), targetLevel - oldLevel + 1});
    if (kfgSQLUpdate(pQuery, QStringLiteral("dbModel"), QStringLiteral("GroupID = :GroupID, ModelLevel = ModelLevel + :Shift"),
                     kfgSQLInCondition(QStringLiteral("ModelID"), &models, QStringLiteral("m")), params)
        != models.size()) {
        LastErrorText = QStringLiteral("no se pudieron grabar los niveles de los modelos movidos");
        return false;
    }
    // Must be read before the next UPDATE overwrites it; the clean-up at the end needs the old
    // parent.
    const QString oldParent = kfgSelectString(pQuery, QStringLiteral("ModelIDParent"), QStringLiteral("dbModel"),
                                              QStringLiteral("ModelID = :ModelID"),
                                              {{QStringLiteral("ModelID"), pModelId}});
    mergeProgress(pBar, 0.95);
    // Just the moved model changes its parent; the sub-models keep theirs and so follow it.
    // Exactly one row has to be hit.
    if (kfgSQLUpdate(pQuery, QStringLiteral("dbModel"), QStringLiteral("ModelIDParent = :Parent"),
                     QStringLiteral("ModelID = :ModelID"),
                     {{QStringLiteral("Parent"), pTargetModelId}, {QStringLiteral("ModelID"), pModelId}})
        != 1) {
        LastErrorText = QStringLiteral("no se pudo grabar el nuevo modelo padre");
        return false;
    }
    // Empty means the object has no allocation model to take along. Its level is set outright to
    // one below the target, not shifted, and an UPDATE that hits no row is accepted here, as a
    // negative count alone is a failure.
    cAllocModelID = kfgGetObjectModelIDAlloc(pQuery, pParentObjectId);
    if (!cAllocModelID.isEmpty()) {
        // The allocation model follows its object's model under the new parent, in the same group.
        if (kfgSQLUpdate(pQuery, QStringLiteral("dbModel"),
                         QStringLiteral("ModelIDParent = :Parent, GroupID = :GroupID, ModelLevel = :Level"),
                         QStringLiteral("ModelID = :ModelID"),
                         {{QStringLiteral("Parent"), pTargetModelId},
                          {QStringLiteral("GroupID"), pTargetGroupId},
                          {QStringLiteral("Level"), targetLevel + 1},
                          {QStringLiteral("ModelID"), cAllocModelID}})
            < 0) {
            LastErrorText = QStringLiteral("no se pudo mover el modelo de asignación");
            return false;
        }
    }
    // An occurrence already present in the new parent is kept, so the object is not placed there
    // twice.
    if (!kfgObjInModel(pQuery, pTargetModelId, pParentObjectId)) {
        kClassMainServices* services = kfgMainServices();
        const kClassMethodology* methodology = services ? &services->Methodology : nullptr;
        // The point holds width in x and height in y and is turned into a QSize for the call;
        // without a methodology the size falls back to 120 by 60.
        const QPoint size = methodology ? methodology->cObjDataDefaultSize(pOccType) : QPoint(120, 60);
        const int color = methodology ? int(methodology->cObjDataDefaultColor(pOccType)) : 0xFFFFFF;
        const int border = methodology ? int(methodology->cObjDataBorderColor(pOccType)) : 255;
        if (!kfgCreateObjOcc(pQuery, pParentObjectId, pOccType, pOccType, QSize(size.x(), size.y()), color, border,
                             pTargetModelId, services ? services->UserName : QString(),
                             services ? services->MachineName : QString(), true, 0)) {
            LastErrorText = QStringLiteral("no se pudo colocar el objeto padre en el nuevo modelo padre");
            return false;
        }
    }
    // Skipped for a model that had no parent. Zero deleted occurrences is a normal outcome, for
    // instance when those in the old parent are still connected; a negative result fails the move.
    if (!oldParent.isEmpty() && kfgDeleteUnconnectedObjOcc(pQuery, pParentObjectId, oldParent) < 0) {
        LastErrorText = QStringLiteral("no se pudieron quitar las ocurrencias del objeto padre en el antiguo modelo padre");
        return false;
    }
    mergeProgress(pBar, 1.0);
    return true;
}

bool TfrmMerge::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The event type is tested before the cast to QMouseEvent, which is valid for this type.
    // Returning true consumes the press, so the label does not handle it as well.
    if (pWatched == pnlTop && pEvent->type() == QEvent::MouseButtonPress) {
        kfgDragWindow(this, static_cast<QMouseEvent*>(pEvent)->button());
        return true;
    }
    return QDialog::eventFilter(pWatched, pEvent);
}
