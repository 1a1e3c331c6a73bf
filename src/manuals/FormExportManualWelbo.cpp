/*
 * Builds the Welbo manual dialog and runs the creation of its document. The constructor lays out
 * the widgets and ends in FormCreate, which borrows the queries and sets the texts; cSetSource
 * then takes the model to export, and activation sets the target file. actPublishExecute drives a
 * run through FCreateManual. Running and AbortRequested tie the handlers together, because events
 * are still processed while a run lasts.
 */
#include "manuals/FormExportManualWelbo.h"

#include "core/kClassMainServices.h"
#include "diagram/kfgSymbolServices.h"
#include "manuals/kWelboReading.h"
#include "office/kClassMSWord.h"
#include "util/kfgCursors.h"
#include "util/kfgForms.h"
#include "util/kfgMessages.h"
#include "util/kfgSettings.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Plain text keeps names that contain "<" or "&" from being read as markup. Without a style of its
// own the label gets the bold grey one.
QLabel* welboLabel(QWidget* pParent, const char* pName, const QString& pStyle = QString())
{
    auto* label = new QLabel(pParent);
    label->setObjectName(QLatin1String(pName));
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(pStyle.isEmpty() ? QStringLiteral("font-weight:bold;color:#3a3a3a;") : pStyle);
    return label;
}

// A box that only shows a value: read-only, disabled and out of the tab chain.
QLineEdit* welboShownValue(QWidget* pParent, const char* pName, const QString& pBackground)
{
    auto* edit = new QLineEdit(pParent);
    edit->setObjectName(QLatin1String(pName));
    edit->setReadOnly(true);
    edit->setEnabled(false);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setStyleSheet(QStringLiteral("background:%1;color:black;").arg(pBackground));
    return edit;
}

// The style is bound to the frame's object name. QLabel is itself a QFrame, so a rule for QFrame
// alone would also give the labels inside the block its background and border.
QFrame* welboBlock(QWidget* pParent, const char* pName)
{
    auto* frame = new QFrame(pParent);
    frame->setObjectName(QLatin1String(pName));
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setStyleSheet(QStringLiteral("QFrame#%1{background:rgb(213,225,239);border:1px solid rgb(139,177,224);}")
                             .arg(QLatin1String(pName)));
    return frame;
}

}  // namespace

// The order matters: actions come before the buttons that take them, the status line before its
// height is set, and FormCreate last, when the widgets it gives texts to exist. The window flags
// give a title bar without a close button.
TfrmExportManualWelbo::TfrmExportManualWelbo(kClassMainServices* pServices, QWidget* pParent)
    : kManualDialog(pServices, pParent,
                    Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmExportManualWelbo"));
    setStyleSheet(QStringLiteral("QDialog#frmExportManualWelbo{background:rgb(176,187,212);}"));

    // Makes the actions that dialogs of this kind share; actHelp, actView, actClose,
    // actDefineTarget and actAbort are used by the buttons below.
    FMakeCommonActions();
    actPublish = FMakeAction("actPublish");
    actPublish->setShortcuts({QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_S)});
    // Escape is the form's own key (keyPressEvent), so that it also works during a run.
    connect(actPublish, &QAction::triggered, this, [this] { actPublishExecute(); });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(6);

    pnlMenu = new QFrame(this);
    pnlMenu->setObjectName(QStringLiteral("pnlMenu"));
    pnlMenu->setMinimumHeight(48);
    auto* menu = new QHBoxLayout(pnlMenu);
    menu->setContentsMargins(4, 2, 4, 2);
    menu->addStretch();
    btnHelp = FMakeButton(pnlMenu, "btnHelp", actHelp, QStyle::SP_DialogHelpButton);
    btnView = FMakeButton(pnlMenu, "btnView", actView, QStyle::SP_FileDialogContentsView);
    btnPublish = FMakeButton(pnlMenu, "btnPublish", actPublish, QStyle::SP_DialogSaveButton);
    btnClose = FMakeButton(pnlMenu, "btnClose", actClose, QStyle::SP_DialogCloseButton);
    for (QToolButton* button : {btnHelp, btnView, btnPublish, btnClose})
        menu->addWidget(button);
    outer->addWidget(pnlMenu);

    auto* blocks = new QHBoxLayout;
    blocks->setContentsMargins(8, 0, 8, 0);
    blocks->setSpacing(8);
    outer->addLayout(blocks, 1);
    const QString header = QStringLiteral("background:rgb(234,234,234);font-weight:bold;color:#3a3a3a;padding:4px;");

    pnlDestination = welboBlock(this, "pnlDestination");
    auto* destination = new QGridLayout(pnlDestination);
    pnlWhere = welboLabel(pnlDestination, "pnlWhere", header);
    txtTarget = welboLabel(pnlDestination, "txtTarget");
    txtTargetFile = welboLabel(pnlDestination, "txtTargetFile");
    lblFile = welboShownValue(pnlDestination, "lblFile", QStringLiteral("white"));
    btnTarget = FMakeButton(pnlDestination, "btnTarget", actDefineTarget, QStyle::SP_DirOpenIcon);
    btnTarget->setToolButtonStyle(Qt::ToolButtonIconOnly);
    btnTarget->setFixedSize(40, 40);
    txtTargetPath = welboLabel(pnlDestination, "txtTargetPath");
    lblPath = welboShownValue(pnlDestination, "lblPath", QStringLiteral("rgb(213,225,239)"));
    destination->addWidget(pnlWhere, 0, 0, 1, 2);
    destination->addWidget(txtTarget, 1, 0, 1, 2);
    destination->addWidget(txtTargetFile, 2, 0, 1, 2);
    destination->addWidget(lblFile, 3, 0);
    destination->addWidget(btnTarget, 3, 1);
    destination->addWidget(txtTargetPath, 4, 0, 1, 2);
    destination->addWidget(lblPath, 5, 0, 1, 2);
    destination->setRowStretch(6, 1);
    blocks->addWidget(pnlDestination, 1);

    Panel9 = welboBlock(this, "Panel9");
    auto* result = new QGridLayout(Panel9);
    pnlPublish = welboLabel(Panel9, "pnlPublish", header);
    txtResults = welboLabel(Panel9, "txtResults");
    // These two buttons take the same actions as the ones in the menu bar, so a click on either
    // runs the same handler.
    btnPublish2 = FMakeButton(Panel9, "btnPublish2", actPublish, QStyle::SP_DialogSaveButton);
    btnView2 = FMakeButton(Panel9, "btnView2", actView, QStyle::SP_FileDialogContentsView);
    // Made after btnPublish2 and with the same parent, this button lies above it. Both stand in
    // one grid cell, so making it earlier would put it underneath.
    btnAbort = FMakeButton(Panel9, "btnAbort", actAbort, QStyle::SP_BrowserStop);
    for (QToolButton* button : {btnPublish2, btnView2}) {
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setMinimumSize(217, 40);
        button->setStyleSheet(QStringLiteral("font-weight:bold;"));
    }
    btnAbort->setToolButtonStyle(Qt::ToolButtonIconOnly);
    btnAbort->setFixedSize(40, 40);
    barExecution = FMakeProgressBar(Panel9);
    result->addWidget(pnlPublish, 0, 0);
    result->addWidget(txtResults, 1, 0);
    result->addWidget(btnPublish2, 2, 0);
    // The abort button lies over the left end of the create button while a run lasts.
    result->addWidget(btnAbort, 2, 0, Qt::AlignLeft | Qt::AlignVCenter);
    result->addWidget(btnView2, 3, 0);
    result->addWidget(barExecution, 4, 0);
    result->setRowStretch(5, 1);
    blocks->addWidget(Panel9, 1);

    outer->addWidget(FMakeStatusLine());
    staMessage->setMinimumHeight(28);

    FMakeSaveDialog();

    resize(589, 431);
    FormCreate();
}

// The three borrowed queries belong to the main window, which keeps them; the texts go with the
// object.
TfrmExportManualWelbo::~TfrmExportManualWelbo() = default;

void TfrmExportManualWelbo::FormCreate()
{
    // Without services both queries are null. They are pointers into the services object, so this
    // dialog must not delete them.
    Query = Services ? &Services->qryAux1 : nullptr;
    QueryPicture = Services ? &Services->qryMain : nullptr;
    FCreateCommon(QStringLiteral("Export.Welbo"));
    FSetInterfaceTexts();
}

// Takes the title from OnActionCaption when one is set, otherwise "Welbo". As this runs inside the
// constructor, a callback assigned afterwards takes effect in cSetSource.
void TfrmExportManualWelbo::FSetInterfaceTexts()
{
    setWindowTitle(kfgSpacedTitle(OnActionCaption ? OnActionCaption() : QStringLiteral("Welbo"), true));
    FSetCommonCaptions(actPublish, QStringLiteral("   Crear manual"), QStringLiteral("   Visualizar resultado"));
    TextNameNotFound = QStringLiteral("Nombre no encontrado");
}

bool TfrmExportManualWelbo::cSetSource(const QString& pDatabaseID, const QString& pGroupID, int pLevel,
                                       const QString& pModelID)
{
    // A source that is not accepted ends here with false, and the title stays as it was. The text
    // passed along is for the message about a missing source.
    if (!FTakeSource(Query, pDatabaseID, pGroupID, pModelID, pLevel,
                     QStringLiteral(" CREAR PRESENTACIÓN MS-POWERPOINT \r\n \r\n Sistema no puede \r\n \r\n"
                                    " exportar sin una fuente ")))
        return false;
    // The caption may have been given after the form was made.
    setWindowTitle(kfgSpacedTitle(OnActionCaption ? OnActionCaption() : QStringLiteral("Welbo"), true));
    return true;
}

void TfrmExportManualWelbo::FormActivate()
{
    // A message box inside a run gives the activation back: the target chosen for the run stays.
    if (Running)
        return;
    // Outside a run, every activation centres the form again, empties the status text and sets the
    // target anew.
    kWaitCursor wait;
    kfgCenterForm(this, CenterOver ? CenterOver : parentWidget());
    staPanel->clear();
    FSetTarget(true);
}

// Shows a step in the status line and the bar and passes it on to OnShowProgress, if set. A
// negative position changes the text but leaves the bar where it is.
void TfrmExportManualWelbo::FProgress_Show(const QString& pText, int pPosition)
{
    staPanel->setText(QStringLiteral("  ") + pText);
    if (pPosition >= 0)
        barExecution->setValue(pPosition);
    if (OnShowProgress)
        OnShowProgress(pText, pPosition);
    // Lets the window repaint and lets a click on abort arrive during a run. Other handlers can
    // start here too, which is why actPublishExecute and FormActivate look at Running first.
    QApplication::processEvents();
}

// Runs one creation from start to end: lock the form, create, report, unlock. The steps after the
// run are the same whether it succeeded, failed or was aborted.
void TfrmExportManualWelbo::actPublishExecute()
{
    // Events processed during a run could trigger the action again; a second run would share the
    // queries and the target with the first.
    if (Running)
        return;
    FEnterRun(actPublish, pnlDestination);
    // An abort left over from an earlier run would otherwise make this one report itself as
    // aborted.
    AbortRequested = false;
    Running = true;
    bool done = false;
    {
        // The block ends the wait cursor before the message boxes below are shown.
        kWaitCursor wait;
        done = FCreateManual();
        // DocumentFile changes only after success, so a failed run leaves the document of the
        // earlier one in place.
        if (done)
            DocumentFile = SaveFileName;
    }
    Running = false;
    // An abort takes precedence, even when FCreateManual still returned true. A run that fails
    // without an abort shows no message here.
    if (AbortRequested) {
        kfgMessageInfo(QStringLiteral(" Criación de documentación Word abortada "));
    } else if (done) {
        FProgress_Show(QStringLiteral("Manual de processos criado"), 100);
        kfgMessageInfo(QStringLiteral("Manual de processos criado"));
    }
    kfgSetLastPath(IniSection, TargetPath);
    // The counterpart of FEnterRun, with the same action and block. It comes after the messages,
    // so the form stays locked while they are open.
    FLeaveRun(actPublish, pnlDestination, true);
    barExecution->hide();
    staPanel->setText(QStringLiteral("  "));
    // Has to be last, after Running is false and the form is unlocked, as the dialog may close
    // here.
    FCloseIfAsked();
}

void TfrmExportManualWelbo::actViewExecute()
{
    // Word is started for the one look and let go with the command.
    std::unique_ptr<kClassMSWord> word;
    FOpenDocument(word);
}

void TfrmExportManualWelbo::actHelpExecute()
{
    kfgShowHelpTopic(186);
}

// Sets a flag and nothing more: the run goes on until the code doing the work looks at it, and
// actPublishExecute reads it again to choose the message.
void TfrmExportManualWelbo::actAbortExecute()
{
    AbortRequested = true;
}
