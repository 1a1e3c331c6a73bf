// The main window's backup restore, XPDL export and XPDL and BPMN import commands.

#include "app/FormMDI.h"

#include "editor/TfrmModel.h"
#include "editor/kClassUndo.h"
#include "imports/FormImportBPMN.h"
#include "imports/FormImportXPDL.h"
#include "maintenance/FormImportBackup.h"
#include "util/kfgMessages.h"
#include "xpdl/FormExportXPDL.h"

#include <QAction>
#include <QLabel>

// Each dialog is built on first use, parented to the main window and kept in a member, so its
// callbacks are wired once and serve later runs. The command handlers save the open model, run
// their dialog modally and update the action states after it closes. Both file imports share
// importIntoOpenModel, which insists on an empty model, records an undo step before the dialog and
// afterwards either withdraws that step or formats the lanes and saves.
TfrmImportBackup* TfrmMDI::FImportBackupDialog()
{
    if (!frmImportBackup) {
        frmImportBackup = new TfrmImportBackup(this);
        const QLabel* group = GroupLabels.value(QStringLiteral("lblMenuFile_20"));
        const QAction* action = cAction(QStringLiteral("actBackupRestore"));
        // The group caption and the action may both be absent, which gives empty captions. Of the
        // action text only the first line is kept: "Restore\nfrom file" would give "Restore".
        frmImportBackup->FSetCaptions(group ? group->text() : QString(),
                                      action ? action->text().section(QLatin1Char('\n'), 0, 0).trimmed() : QString());
        frmImportBackup->CenterOver = this;
        // The callback receives the identifier first, while FAddProjectNode takes the name first,
        // so the arguments swap places.
        frmImportBackup->OnProjectRestored = [this](const QString& pDatabaseID, const QString& pName) {
            FAddProjectNode(pName, pDatabaseID);
        };
        // Read at call time, because the kept dialog outlives the explorer selection it was first
        // opened with.
        frmImportBackup->OnExplorerProject = [this] { return ExplorerServices.ProcessExplorer.ProjectID; };
    }
    return frmImportBackup;
}

TfrmExportXPDL* TfrmMDI::FExportXpdlDialog()
{
    if (!frmExportXPDL) {
        frmExportXPDL = new TfrmExportXPDL(this);
        frmExportXPDL->CenterOver = this;
        // Without a model window the three output arguments keep whatever the caller put in them.
        frmExportXPDL->OnGetModel = [this](QString& pID, QString& pName, int& pType) {
            if (TfrmModel* window = FModelWindow()) {
                pID = window->ModelID;
                pName = window->ModelName;
                pType = window->ModelType;
            }
        };
    }
    return frmExportXPDL;
}

void TfrmMDI::FConnectExchangeCommands()
{
    FConnectCommand(QStringLiteral("actBackupRestore"), [this](QObject* pSender) { actBackupRestoreExecute(pSender); });
    FConnectCommand(QStringLiteral("actExportXpdl"), [this](QObject* pSender) { actExportXpdlExecute(pSender); });
    FConnectCommand(QStringLiteral("actImportVisio"), [this](QObject* pSender) { actImportVisioExecute(pSender); });
}

void TfrmMDI::actBackupRestoreExecute(QObject* pSender)
{
    if (auto* action = qobject_cast<QAction*>(pSender))
        FShowStatus(action->toolTip());
    actModelSaveExecute(nullptr);
    TfrmImportBackup* dialog = FImportBackupDialog();
    // The skin is applied on each run rather than at creation, so a kept dialog follows the
    // current one.
    dialog->cApplySkin(AppSkin.cDialogSkin());
    dialog->exec();
    FUpdateActions();
}

void TfrmMDI::actExportXpdlExecute(QObject* pSender)
{
    (void)pSender;
    // An exception while hiding the palette is swallowed, so it cannot stop the export.
    try {
        FHidePalette();
    } catch (...) {
    }
    actModelSaveExecute(nullptr);
    TfrmExportXPDL* dialog = FExportXpdlDialog();
    dialog->cApplySkin(AppSkin.cDialogSkin());
    dialog->exec();
    FUpdateActions();
}

namespace {

const QString kImportNeedsEmptyModel = QStringLiteral(
    "IMPORTACIÓN DE MODELO COMPLETA \r\n \r\n Antes de activar esta funcionalidad, \r\n \r\n asegúrese de que el "
    "modelo no tiene objetos");

}  // namespace

TfrmImportXPDL* TfrmMDI::FImportXpdlDialog()
{
    if (!frmImportXPDL) {
        frmImportXPDL = new TfrmImportXPDL(this);
        frmImportXPDL->CenterOver = this;
    }
    return frmImportXPDL;
}

TfrmImportBPMN* TfrmMDI::FImportBpmnDialog()
{
    if (!frmImportBPMN) {
        frmImportBPMN = new TfrmImportBPMN(this);
        frmImportBPMN->CenterOver = this;
        frmImportBPMN->OnZoomReset = [this](TfrmModel* pWindow) { ModelZoom.actViewZoomResetExecute(pWindow); };
    }
    return frmImportBPMN;
}

void TfrmMDI::FConnectImportCommands()
{
    FConnectCommand(QStringLiteral("actImportXPDL"), [this](QObject* pSender) { actImportXPDLExecute(pSender); });
    FConnectCommand(QStringLiteral("actImportBPMN"), [this](QObject* pSender) { actImportBPMNExecute(pSender); });
    FConnectCommand(QStringLiteral("actImportExcel"), [this](QObject* pSender) { actImportExcelExecute(pSender); });
}

// Returns null when no model is open. The window is looked up again after the palette is hidden,
// so the caller gets the one open at that moment.
TfrmModel* TfrmMDI::FImportTargetWindow()
{
    if (!FModelWindow())
        return nullptr;
    try {
        FHidePalette();
    } catch (...) {
    }
    return FModelWindow();
}

namespace {

// The steps both file imports share around their dialog. pAfterDialog runs as soon as the
// dialog has closed.
void importIntoOpenModel(TfrmMDI& pMain, QObject* pSender, const QString& pLabel, TfrmImportModelFile* pDialog,
                         const std::function<void()>& pAfterDialog)
{
    TfrmModel* window = pMain.FImportTargetWindow();
    if (!window)
        return;
    // Tested before the save and the undo push, so a refused import leaves neither behind.
    if (!window->FIsEmpty()) {
        kfgMessageWarning(kImportNeedsEmptyModel);
        return;
    }
    if (auto* action = qobject_cast<QAction*>(pSender))
        pMain.FShowStatusNoLog(action->toolTip());
    pMain.actModelSaveExecute(nullptr);
    // The pointer taken before the save is not relied on afterwards. If no window is open by now,
    // the import ends before a step reaches the undo stack.
    window = pMain.FModelWindow();
    if (!window)
        return;
    // Kept here as well as on the undo stack: a failed import puts the window back from it.
    kClassUndo before;
    before.cCapture(window, pLabel);
    pMain.EditorServices.UndoStack.cPush(window, pLabel);
    // The dialog borrows the address of a local variable. It outlives this function, so the
    // pointer is cleared once exec returns; otherwise it would dangle until the next import.
    pDialog->WindowBefore = &before;
    pDialog->cApplySkin(pMain.AppSkin.cDialogSkin());
    pDialog->exec();
    pDialog->WindowBefore = nullptr;
    // A run given up and none kept: nothing follows the dialog, as after the other imports given
    // up (the save would wait in a second window on a slow server), and no step is left to undo.
    if (pDialog->GivenUp && !pDialog->Imported) {
        // Takes back the step pushed before the dialog. When GivenUp and Imported are both true
        // this branch is skipped, and the kept result goes on to be formatted and saved with its
        // undo step in place.
        pMain.EditorServices.UndoStack.cPushWithdraw();
        pMain.FUpdateActions();
        return;
    }
    if (pAfterDialog)
        pAfterDialog();
    // Formatting comes before the save so that the save covers it too.
    pMain.FImportLanesFormat();
    pMain.actModelSaveExecute(nullptr);
    if (TfrmModel* open = pMain.FModelWindow())
        open->cInvalidate();
    pMain.FUpdateActions();
}

}  // namespace

void TfrmMDI::actImportXPDLExecute(QObject* pSender)
{
    // The dialog is an argument, so it is created even if the import is then refused. The empty
    // braces make an empty function, which the helper skips.
    importIntoOpenModel(*this, pSender, QStringLiteral("Import from XPDL"), FImportXpdlDialog(), {});
}

void TfrmMDI::actImportBPMNExecute(QObject* pSender)
{
    // Updates the actions straight after the dialog, ahead of the lane formatting and the save;
    // the helper updates them again at the end.
    importIntoOpenModel(*this, pSender, QStringLiteral("Import from BPMN"), FImportBpmnDialog(),
                        [this] { FUpdateActions(); });
}
