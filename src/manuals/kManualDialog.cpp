/*
 * Holds what the dialogs that write a Word document have in common: building the controls, keeping
 * the target file name, locking the form during a run and showing the result. The actions, dialog,
 * labels and buttons must exist before FCreateCommon and FSetCommonCaptions are called, as both
 * use them without a null check. SaveFileName is the leading value, from which FSetTarget derives
 * folder, file name and labels. While Running is set, a wish to close is only noted in
 * CloseAfterRun, and FCloseIfAsked carries it out later. FReadFromOneState opens the repository
 * snapshot of a run and FStillOneState tells whether it still holds.
 */
#include "manuals/kManualDialog.h"

#include "core/FormWriterWait.h"

#include "export/kExportRun.h"
#include "office/kClassMSWord.h"
#include "platform/AdoSnapshotReading.h"
#include "repository/kSourceSelection.h"
#include "util/kfgDialogs.h"
#include "util/kfgFolders.h"
#include "util/kfgForms.h"
#include "util/kfgMessages.h"
#include "util/kfgSettings.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>

namespace {

// What a refused run did not make.
const QString kManualWhat = QStringLiteral("el documento");

}  // namespace

const QString kManualDialog::kWordHeading = QStringLiteral(" CREAR DOCUMENTACIÓN MS-WORD \r\n \r\n ");
const QString kManualDialog::kWordNotStarted = QStringLiteral(
    " CREAR DOCUMENTACIÓN MS-WORD \r\n \r\n Sistema no puede \r\n \r\n abrir el aplicación Word \r\n \r\n"
    " Chequear si el Word está instalado ");
const QString kManualDialog::kWordNoDocument =
    QStringLiteral(" CREAR DOCUMENTACIÓN MS-WORD \r\n \r\n Word no puede \r\n \r\n abrir el documento \r\n \r\n ");
// Ends in a blank line because the file name is appended to it.
const QString kManualDialog::kWordNotSaved =
    QStringLiteral(" CREAR DOCUMENTACIÓN MS-WORD \r\n \r\n Word no puede \r\n \r\n grabar el documento \r\n \r\n ");
const QString kManualDialog::kWordStandardName = QStringLiteral(
    " CREAR DOCUMENTACIÓN MS-WORD \r\n \r\n Nombre del archivo inválido \r\n \r\n el documento grabado con"
    " nombre estándar ");

kManualDialog::kManualDialog(kClassMainServices* pServices, QWidget* pParent, Qt::WindowFlags pFlags)
    : QDialog(pParent, pFlags), Services(pServices)
{
    setModal(true);
}

kManualDialog::~kManualDialog() = default;

// The dialog owns the action. Adding it to the dialog as well lets its shortcut work even when no
// button shows it.
QAction* kManualDialog::FMakeAction(const char* pName, const QString& pText)
{
    auto* action = new QAction(pText, this);
    action->setObjectName(QLatin1String(pName));
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    return action;
}

// The publish action isn't made here; the methods that need it take it as a parameter. Esc gets no
// shortcut either, since keyPressEvent handles it.
void kManualDialog::FMakeCommonActions()
{
    actDefineTarget = FMakeAction("actDefineTarget");
    actView = FMakeAction("actView");
    actHelp = FMakeAction("actHelp");
    actClose = FMakeAction("actClose");
    actAbort = FMakeAction("actAbort");
    actView->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    actHelp->setShortcut(QKeySequence(Qt::Key_F1));
    connect(actDefineTarget, &QAction::triggered, this, [this] { actDefineTargetExecute(); });
    connect(actView, &QAction::triggered, this, [this] { actViewExecute(); });
    connect(actHelp, &QAction::triggered, this, [this] { actHelpExecute(); });
    connect(actClose, &QAction::triggered, this, [this] { actCloseExecute(); });
    connect(actAbort, &QAction::triggered, this, [this] { actAbortExecute(); });
}

QToolButton* kManualDialog::FMakeButton(QWidget* pParent, const char* pName, QAction* pAction,
                                        QStyle::StandardPixmap pIcon)
{
    auto* button = new QToolButton(pParent);
    button->setObjectName(QLatin1String(pName));
    // Without an action the button stays bare. With one, the default action makes the button
    // follow its text, icon and enabled state, so later captions and the locks of a run reach the
    // button by themselves.
    if (pAction) {
        pAction->setIcon(pParent->style()->standardIcon(pIcon));
        button->setDefaultAction(pAction);
    }
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    return button;
}

QProgressBar* kManualDialog::FMakeProgressBar(QWidget* pParent)
{
    auto* bar = new QProgressBar(pParent);
    bar->setObjectName(QStringLiteral("barExecution"));
    bar->setRange(0, 100);
    bar->setTextVisible(false);
    bar->hide();
    return bar;
}

QStatusBar* kManualDialog::FMakeStatusLine()
{
    staMessage = new QStatusBar(this);
    staMessage->setObjectName(QStringLiteral("staMessage"));
    staMessage->setSizeGripEnabled(false);
    staPanel = new QLabel(staMessage);
    staPanel->setObjectName(QStringLiteral("staPanel"));
    // Plain text keeps a message that contains angle brackets from being read as markup.
    staPanel->setTextFormat(Qt::PlainText);
    staMessage->addWidget(staPanel, 1);
    return staMessage;
}

void kManualDialog::FMakeSaveDialog()
{
    dlgSave = new QFileDialog(this);
    dlgSave->setObjectName(QStringLiteral("dlgSave"));
    dlgSave->setAcceptMode(QFileDialog::AcceptSave);
    dlgSave->setFileMode(QFileDialog::AnyFile);
    // The option is a negative one: false means the dialog does ask before an existing file is
    // chosen.
    dlgSave->setOption(QFileDialog::DontConfirmOverwrite, false);
}

void kManualDialog::FCreateCommon(const QString& pIniSection)
{
    IniSection = pIniSection;
    DocumentFile.clear();
    actView->setEnabled(false);
    TargetPath = kfgGetLastPath(IniSection, QStringLiteral("MS Word/"));
    // File names are simply appended to the path, so it must end in a slash: "D:/Docs" becomes
    // "D:/Docs/". An empty path stays empty, because a lone slash would mean the root folder.
    if (!TargetPath.isEmpty() && !TargetPath.endsWith(u'/'))
        TargetPath += u'/';
    TargetFile.clear();
    dlgSave->setDirectory(TargetPath);
    // With TargetFile empty this is the bare folder, which is enough for FSetTarget(true) to find
    // the folder and propose a first name.
    SaveFileName = TargetPath + TargetFile;
    kfgDialogNoResize(dlgSave);
    btnAbort->hide();
}

void kManualDialog::FSetCommonCaptions(QAction* pPublish, const QString& pPublishCaption,
                                       const QString& pViewCaption)
{
    actDefineTarget->setText(QStringLiteral("Definir archivo destino"));
    pPublish->setText(pPublishCaption);
    actView->setText(pViewCaption);
    actHelp->setText(QStringLiteral("Ayuda"));
    actClose->setText(QStringLiteral("Volver"));
    actAbort->setText(QStringLiteral("Abortar"));
    pnlWhere->setText(QStringLiteral("Definir donde"));
    pnlPublish->setText(QStringLiteral("Crear y visualizar"));
    txtTarget->setText(kfgSpacedTitle(QStringLiteral("Destino"), false));
    txtTargetPath->setText(QStringLiteral("Directorio"));
    txtTargetFile->setText(QStringLiteral("Nombre del archivo"));
    txtResults->setText(kfgSpacedTitle(QStringLiteral("Resultado"), false));
    dlgSave->setWindowTitle(kfgSpacedTitle(QStringLiteral("Definir archivo destino"), true));
    dlgSave->setNameFilters(kfgDialogFilters(QStringLiteral("Documento Word|*.docx|Documento Word 97-2003|*.doc")));
    // FSetTarget also uses this extension for the names it proposes, so it has to be set before
    // the first new name is asked for.
    DefaultExt = QStringLiteral("docx");
    dlgSave->setDefaultSuffix(DefaultExt);
    staPanel->clear();
    // Comes after the captions, since it copies them into the tooltips.
    for (QAction* action : {actDefineTarget, pPublish, actView, actHelp, actClose, actAbort})
        action->setToolTip(action->text());
}

bool kManualDialog::FTakeSource(AdoQuery* pQuery, const QString& pDatabaseID, const QString& pGroupID,
                                const QString& pModelID, int pLevel, const QString& pRefusal)
{
    kSourceSelection source{DatabaseID, GroupID, ModelID, DatabaseName, GroupName, ModelName};
    if (source.cTake(pQuery, pDatabaseID, pGroupID, pModelID, pLevel))
        return true;
    kfgMessageError(pRefusal);
    return false;
}

// With pNewName the folder of SaveFileName is kept and a new name is proposed in it; otherwise
// SaveFileName stays and is only split into folder and name.
void kManualDialog::FSetTarget(bool pNewName)
{
    TargetPath = kfgFolderPart(SaveFileName);
    // Right after a run the user gave up in its wait, the name proposed stays: a new one would be
    // read from the server he stopped waiting for.
    if (pNewName && !kfgWriterWaitCancelledThisTurn()) {
        SaveFileName = kfgFreeFileName(TargetPath, FTargetBaseName(), DefaultExt);
        // Cuts the folder off by its length, slash included: "D:/Docs/" has 8 characters, so
        // "D:/Docs/A.docx" leaves "A.docx".
        TargetFile = SaveFileName.mid(TargetPath.size());
        dlgSave->setDirectory(TargetPath);
        dlgSave->selectFile(TargetFile);
    } else {
        TargetFile = QFileInfo(SaveFileName).fileName();
    }
    lblFile->setText(TargetFile);
    lblPath->setText(TargetPath);
}

bool kManualDialog::FChooseTarget()
{
    const bool chosen = kfgChooseSaveFile(dlgSave, TargetPath, TargetFile, SaveFileName);
    // Runs whether or not a file was chosen, so that path, name and labels agree with SaveFileName
    // in both cases.
    FSetTarget(false);
    return chosen;
}

void kManualDialog::actDefineTargetExecute()
{
    FChooseTarget();
}

void kManualDialog::actCloseExecute()
{
    close();
}

bool kManualDialog::FOpenDocument(std::unique_ptr<kClassMSWord>& pWord)
{
    // Tested before Word is created, so a missing document costs no Word start. FCreateCommon
    // clears DocumentFile, and a name of fewer than four characters counts as none. FShowDocument
    // repeats the test for callers that bring their own Word object.
    if (DocumentFile.size() < 4) {
        kfgMessageWarning(kWordNoDocument);
        return false;
    }
    try {
        // The caller owns the object, and it stays in pWord even when showing the document fails.
        pWord = std::make_unique<kClassMSWord>();
        return FShowDocument(*pWord);
    } catch (...) {
        return false;
    }
}

bool kManualDialog::FShowDocument(kClassMSWord& pWord)
{
    if (DocumentFile.size() < 4) {
        kfgMessageWarning(kWordNoDocument);
        return false;
    }
    if (!pWord.cWord_Start(false)) {
        kfgMessageError(kWordNotStarted);
        return false;
    }
    pWord.cWord_SetWindowPos(x(), y(), width(), height());
    pWord.cWord_Maximize();
    pWord.cDocument_Open(DocumentFile);
    pWord.cWord_BringToFront();
    return true;
}

void kManualDialog::FEnterRun(QAction* pPublish, QWidget* pTargetBlock)
{
    // Reset before the bar is shown, so the end position of the previous run doesn't appear.
    barExecution->setValue(0);
    barExecution->show();
    btnAbort->show();
    // Lifts the abort button above sibling widgets that overlap it; it is the one command meant to
    // stay usable during the run.
    btnAbort->raise();
    for (QAction* action : {pPublish, actView, actHelp, actClose})
        action->setEnabled(false);
    pTargetBlock->setEnabled(false);
}

void kManualDialog::FLeaveRun(QAction* pPublish, QWidget* pTargetBlock, bool pViewEnabled)
{
    btnAbort->hide();
    for (QAction* action : {pPublish, actHelp, actClose})
        action->setEnabled(true);
    // Viewing is set apart from the other actions because it depends on whether the run left a
    // document to open.
    actView->setEnabled(pViewEnabled);
    pTargetBlock->setEnabled(true);
}

void kManualDialog::FCloseIfAsked()
{
    if (CloseAfterRun) {
        // Cleared before closing, so the request is used once. Running must already be false here,
        // or closeEvent would refuse and note the request again.
        CloseAfterRun = false;
        close();
    }
}

bool kManualDialog::event(QEvent* pEvent)
{
    // One showing can reach FormActivate twice, from here and from showEvent, so it must bear
    // being repeated.
    if (pEvent->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(pEvent);
}

void kManualDialog::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    // Showing counts as an activation also where the platform activates no window by itself.
    FormActivate();
}

void kManualDialog::closeEvent(QCloseEvent* pEvent)
{
    // A run in progress ends first; the dialog closes after it.
    if (Running) {
        // Only the wish is stored; this doesn't ask the run to abort.
        CloseAfterRun = true;
        pEvent->ignore();
        return;
    }
    QDialog::closeEvent(pEvent);
}

void kManualDialog::keyPressEvent(QKeyEvent* pEvent)
{
    // Esc is the form's own key, so that it also works during a run.
    if (pEvent->key() == Qt::Key_Escape) {
        pEvent->accept();
        if (Running)
            CloseAfterRun = true;
        else
            close();
        // Leaves before QDialog's own handling of Esc, which would reject the dialog even during a
        // run.
        return;
    }
    QDialog::keyPressEvent(pEvent);
}

bool kManualDialog::FReadFromOneState(AdoSnapshotReading& pReading, std::initializer_list<AdoQuery**> pQueries)
{
    // Each run starts with the refusal not yet told, so a loss in this run is reported even if an
    // earlier run had one.
    OneStateRefused = false;
    QString problem;
    if (pReading.cBegin(pQueries, &problem))
        return true;
    kfgMessageError(kWordHeading + kfgExportSnapshotRefused(kManualWhat, problem));
    return false;
}

bool kManualDialog::FStillOneState(AdoSnapshotReading& pReading)
{
    const QString refusal = kfgExportSnapshotLost(pReading, kManualWhat);
    if (refusal.isEmpty())
        return true;
    // A run may check several times, for instance after a failed section and again in an exception
    // handler. The user gets the message once, while each later check that finds the loss still
    // returns false.
    if (!OneStateRefused)
        kfgMessageError(kWordHeading + refusal);
    OneStateRefused = true;
    return false;
}
