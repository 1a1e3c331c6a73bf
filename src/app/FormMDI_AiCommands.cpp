// The main window's AI assistant commands: the project profile and the cockpit.

#include "app/FormMDI.h"

#include "ai/FormChatCockpit.h"
#include "ai/FormChatProject.h"
#include "util/kfgControls.h"
#include "util/kfgMessages.h"
#include "util/kMessageWindows.h"

#include <QTreeWidgetItem>

#include <exception>

namespace {

// The id of the project above the node (the node's ancestor at the top of the tree).
QString aiProjectOf(QTreeWidgetItem* pNode)
{
    QTreeWidgetItem* top = pNode;
    while (top && top->parent())
        top = top->parent();
    return top ? kfgTreeNodeID(top) : QString();
}

}  // namespace

TfrmChatProject* TfrmMDI::FChatProjectDialog()
{
    if (!frmChatProject)
        frmChatProject = new TfrmChatProject(&Services.qryMain, this);
    frmChatProject->UserName = Services.UserName;
    frmChatProject->MachineName = Services.MachineName;
    return frmChatProject;
}

TfrmChatCockpit* TfrmMDI::FChatCockpitDialog()
{
    if (!frmChatCockpit)
        frmChatCockpit = new TfrmChatCockpit(this);
    return frmChatCockpit;
}

void TfrmMDI::FConnectAiCommands()
{
    FConnectCommand(QStringLiteral("actAI_Configure"), [this](QObject* pSender) { actAI_ConfigureExecute(pSender); });
    FConnectCommand(QStringLiteral("actAI_Cockpit"), [this](QObject* pSender) { actAI_CockpitExecute(pSender); });
}

void TfrmMDI::actAI_ConfigureExecute(QObject* pSender)
{
    (void)pSender;
    try {
        kClassProcessExplorer& explorer = Services.ProcessExplorer;
        QTreeWidgetItem* node = explorer.CurrentNode;
        if (!node) {
            kfgShowPlainMessage(QStringLiteral("Por favor selecione um projeto antes de ativar esta funcionalidade"));
            return;
        }
        const QString projectID = aiProjectOf(node);
        if (projectID != QLatin1String("0")) {
            TfrmChatProject* dialog = FChatProjectDialog();
            // Only a user who may change the project may edit its profile.
            if (dialog->cPrepare(node, projectID, Services.cUserMayChangeProject(projectID))) {
                dialog->cApplySkin(AppSkin.cDialogSkin());
                dialog->exec();
            }
            explorer.cNodeSelect(node);
        } else {
            FShowStatus(QString());
        }
        explorer.cSyncSelection();
        FUpdateActions();
    } catch (...) {
    }
}

void TfrmMDI::actAI_CockpitExecute(QObject* pSender)
{
    (void)pSender;
    try {
        QTreeWidgetItem* node = Services.ProcessExplorer.CurrentNode;
        if (!node) {
            kfgMessageInfo(QStringLiteral("Por favor selecione um projeto para ativar a funcionalidade"));
            return;
        }
        const QString projectID = aiProjectOf(node);
        TfrmChatCockpit* cockpit = FChatCockpitDialog();
        if (cockpit->FReadCompanyContext(&Services.qryMethod, projectID) &&
            cockpit->FReadChatSettings(&Services.qryMethod, projectID)) {
            cockpit->cApplySkin(AppSkin.cDialogSkin());
            cockpit->exec();
        }
    } catch (const std::exception& error) {
        kfgMessageError(QString::fromUtf8(error.what()));
    } catch (...) {
        kfgMessageError(QStringLiteral("Unexpected error on TfrmMDI::actAI_CockpitExecute"));
    }
}
