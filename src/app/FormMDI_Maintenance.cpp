// The main window's project backup and defragmentation commands.

#include "app/FormMDI.h"

#include "maintenance/FormDefrag.h"
#include "maintenance/FormExportBackup.h"
#include "platform/AdoConnection.h"
#include "util/kfgControls.h"

#include <QAction>
#include <QLabel>
#include <QTreeWidgetItem>

namespace {

// An action's caption on one line ("Crear\r\n" reads "Crear").
QString maintenanceCaption(const QAction* pAction)
{
    return pAction ? pAction->text().section(QLatin1Char('\n'), 0, 0).trimmed() : QString();
}

}  // namespace

TfrmExportBackup* TfrmMDI::FExportBackupDialog()
{
    if (!frmExportBackup) {
        frmExportBackup = new TfrmExportBackup(this);
        const QLabel* group = GroupLabels.value(QStringLiteral("lblMenuFile_20"));
        frmExportBackup->FSetCaptions(group ? group->text() : QString(),
                                      maintenanceCaption(cAction(QStringLiteral("actBackupCreate"))));
        frmExportBackup->CenterOver = this;
    }
    return frmExportBackup;
}

TfrmDefrag* TfrmMDI::FDefragDialog()
{
    if (!frmDefrag) {
        frmDefrag = new TfrmDefrag(this);
        frmDefrag->FSetCaptions(maintenanceCaption(cAction(QStringLiteral("actProjectDefrag"))));
        frmDefrag->CenterOver = this;
    }
    return frmDefrag;
}

void TfrmMDI::FConnectMaintenanceCommands()
{
    FConnectCommand(QStringLiteral("actBackupCreate"), [this](QObject* pSender) { actBackupCreateExecute(pSender); });
    FConnectCommand(QStringLiteral("actProjectDefrag"), [this](QObject* pSender) { actProjectDefragExecute(pSender); });
}

void TfrmMDI::actBackupCreateExecute(QObject* pSender)
{
    if (auto* action = qobject_cast<QAction*>(pSender))
        FShowStatus(action->toolTip());
    actModelSaveExecute(nullptr);
    TfrmExportBackup* dialog = FExportBackupDialog();
    const bool allProjects = Services.CertifyUser.cHasFullAccess() || Services.cUserHasRight(40);
    if (dialog->cSetSource(ExplorerServices.ProcessExplorer.ProjectID, Services.CurrentUserID, allProjects)) {
        dialog->cApplySkin(AppSkin.cDialogSkin());
        dialog->exec();
    }
    FUpdateActions();
}

void TfrmMDI::actProjectDefragExecute(QObject* pSender)
{
    (void)pSender;
    kClassProcessExplorer& explorer = ExplorerServices.ProcessExplorer;
    QTreeWidgetItem* node = explorer.CurrentNode;
    if (!node || kfgTreeNodeLevel(node) != 0)
        return;
    TfrmDefrag* dialog = FDefragDialog();
    dialog->FSetParameters(&Services.qryMain, kfgTreeNodeID(node));
    dialog->FApplyColors(AppSkin.cDialogSkin());
    {
        // The run goes on in the window's own loop, from its timer: one wait for the whole command.
        const AdoConnection::CommandGoesOn goesOn;
        dialog->exec();
    }
    // Only a run that looked at the project and was kept defragmented it.
    if (dialog->RunStarted && !dialog->RunFailed)
        FShowStatus(Services.Texts.LogProjectDefragmented + QStringLiteral(": ") + node->text(0));
    else
        FShowStatus(QString());
    explorer.cNodeSelect(node);
    explorer.cSyncSelection();
    FUpdateActions();
}
