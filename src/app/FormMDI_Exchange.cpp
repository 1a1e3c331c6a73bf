// The main window's backup restore and XPDL export commands.

#include "app/FormMDI.h"

#include "editor/TfrmModel.h"
#include "exchange/FormExportXPDL.h"
#include "exchange/FormImportBackup.h"

#include <QAction>
#include <QLabel>

TfrmImportBackup* TfrmMDI::FImportBackupDialog()
{
    if (!frmImportBackup) {
        frmImportBackup = new TfrmImportBackup(this);
        const QLabel* group = GroupLabels.value(QStringLiteral("lblMenuFile_20"));
        const QAction* action = cAction(QStringLiteral("actBackupRestore"));
        frmImportBackup->FSetCaptions(group ? group->text() : QString(),
                                      action ? action->text().section(QLatin1Char('\n'), 0, 0).trimmed() : QString());
        frmImportBackup->CenterOver = this;
        frmImportBackup->OnProjectRestored = [this](const QString& pDatabaseID, const QString& pName) {
            FAddProjectNode(pName, pDatabaseID);
        };
    }
    return frmImportBackup;
}

TfrmExportXPDL* TfrmMDI::FExportXpdlDialog()
{
    if (!frmExportXPDL) {
        frmExportXPDL = new TfrmExportXPDL(this);
        frmExportXPDL->CenterOver = this;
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
    dialog->cApplySkin(AppSkin.cDialogSkin());
    dialog->exec();
    FUpdateActions();
}

void TfrmMDI::actExportXpdlExecute(QObject* pSender)
{
    (void)pSender;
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
