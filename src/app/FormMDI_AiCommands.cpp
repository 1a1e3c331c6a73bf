// The main window's AI assistant commands: the project profile, the cockpit, and the content of
// the open model created from an AI answer.

#include "app/FormMDI.h"

#include "ai/FormChatCalling.h"
#include "ai/FormChatCockpit.h"
#include "ai/FormChatProject.h"
#include "aimodel/kClassVimoImporter.h"
#include "editor/TfrmModel.h"
#include "util/kfgControls.h"
#include "util/kfgCommandStop.h"
#include "util/kfgMessages.h"
#include "util/kMessageWindows.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTreeWidgetItem>

#include <exception>

namespace {

// The id of the project above the node (the node's ancestor at the top of the tree).
QString aiProjectOf(QTreeWidgetItem* pNode)
{
    // The loop climbs parent links until a node has none, so a top-level node yields its own id. A
    // null node skips the loop and gives an empty string.
    QTreeWidgetItem* top = pNode;
    while (top && top->parent())
        top = top->parent();
    return top ? kfgTreeNodeID(top) : QString();
}

}  // namespace

// The dialog is created on the first call and reused afterwards. The user and machine names are
// set on each call, so a dialog made earlier still works with the current ones.
TfrmChatProject* TfrmMDI::FChatProjectDialog()
{
    if (!frmChatProject)
        frmChatProject = new TfrmChatProject(&Services.qryMain, this);
    frmChatProject->UserName = Services.UserName;
    frmChatProject->MachineName = Services.MachineName;
    return frmChatProject;
}

// One cockpit serves both the cockpit command and the model creation, so what either of them reads
// into it stays there for the next use. Both therefore read the context and settings again for
// their project before relying on it.
TfrmChatCockpit* TfrmMDI::FChatCockpitDialog()
{
    if (!frmChatCockpit)
        frmChatCockpit = new TfrmChatCockpit(this);
    return frmChatCockpit;
}

TfrmChatCalling* TfrmMDI::FChatCallingDialog()
{
    if (!frmChatCalling)
        frmChatCalling = new TfrmChatCalling(this);
    return frmChatCalling;
}

void TfrmMDI::FConnectAiCommands()
{
    FConnectCommand(QStringLiteral("actAI_CreateModel"), [this](QObject* pSender) { actAI_CreateModelExecute(pSender); });
    FConnectCommand(QStringLiteral("actAI_Configure"), [this](QObject* pSender) { actAI_ConfigureExecute(pSender); });
    FConnectCommand(QStringLiteral("actAI_Cockpit"), [this](QObject* pSender) { actAI_CockpitExecute(pSender); });
}

// The sender is ignored, which lets actAI_CreateModelExecute call this with a null pointer when a
// profile is missing.
void TfrmMDI::actAI_ConfigureExecute(QObject* pSender)
{
    (void)pSender;
    try {
        kClassProcessExplorer& explorer = ExplorerServices.ProcessExplorer;
        QTreeWidgetItem* node = explorer.CurrentNode;
        if (!node) {
            kfgShowPlainMessage(QStringLiteral("Por favor selecione um projeto antes de ativar esta funcionalidade"));
            return;
        }
        const QString projectID = aiProjectOf(node);
        // The id "0" is not treated as a project: no dialog opens and only the status text is
        // cleared.
        if (projectID != QLatin1String("0")) {
            TfrmChatProject* dialog = FChatProjectDialog();
            // Only a user who may change the project may edit its profile.
            if (dialog->cPrepare(node, projectID, Services.cUserMayChangeProject(projectID))) {
                dialog->cApplySkin(AppSkin.cDialogSkin());
                dialog->exec();
            }
            // The node is selected again whether the dialog was shown or cPrepare refused it.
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
        QTreeWidgetItem* node = ExplorerServices.ProcessExplorer.CurrentNode;
        if (!node) {
            kfgMessageInfo(QStringLiteral("Por favor selecione um projeto para ativar a funcionalidade"));
            return;
        }
        const QString projectID = aiProjectOf(node);
        TfrmChatCockpit* cockpit = FChatCockpitDialog();
        // Both reads must succeed for this project before the cockpit opens. The settings are not
        // read when the company context fails.
        if (cockpit->FReadCompanyContext(&Services.qryMethod, projectID) &&
            cockpit->FReadChatSettings(&Services.qryMethod, projectID)) {
            cockpit->cApplySkin(AppSkin.cDialogSkin());
            cockpit->exec();
        }
    } catch (const std::exception& error) {
        kfgMessageError(kfgErrorText(error));
    } catch (...) {
        kfgMessageError(QStringLiteral("Unexpected error on TfrmMDI::actAI_CockpitExecute"));
    }
}

// Runs the whole creation in order: check the model type, prepare the importer, read the profile,
// then go through five progress steps (service, question, answer, reading the answer, building).
// Each failing step marks its own number in the progress window and ends the command, so nothing
// is built unless the four steps before it succeeded.
void TfrmMDI::actAI_CreateModelExecute(QObject* pSender)
{
    (void)pSender;
    try {
        kClassVimoImporter importer;
        TfrmModel* window = FModelWindow();
        if (!window) {
            kfgMessageWarning(Services.Texts.TextAiSelectModel);
            return;
        }
        // Both ids are copied now, because the model is opened again by id after the build and the
        // window pointer is not used that late.
        const QString projectID = window->DatabaseID;
        const QString modelID = window->ModelID;
        TfrmChatCockpit* cockpit = FChatCockpitDialog();
        if (!cockpit->FIsModelTypeSupported(window->ModelType)) {
            kfgMessageInfo(Services.Texts.TextAiModelTypeUnsupported);
            return;
        }
        importer.SpacingLevel = FGetSpacingLevel();
        // The importer is prepared before the AI is asked, so a problem with the target window
        // ends the command before a question is sent.
        if (!importer.cAiSetEnvironment(&Services.qryAux2, Services.MachineName, Services.UserName) ||
            !importer.cAiSetModelWindow(window)) {
            kfgMessageError(Services.Texts.TextAiImportPrepareError);
            return;
        }
        if (!cockpit->FReadCompanyContext(&Services.qryMethod, projectID) ||
            !cockpit->FReadChatSettings(&Services.qryMethod, projectID)) {
            kfgMessageWarning(Services.Texts.TextAiProfileRequired);
            // The user gets the profile dialog straight away, but the creation does not resume
            // after it; the command has to be started again.
            actAI_ConfigureExecute(nullptr);
            return;
        }
        TfrmChatCalling* progress = FChatCallingDialog();
        progress->cApplySkin(AppSkin.cDialogSkin());
        progress->cStart();
        if (!cockpit->FCheckService()) {
            progress->cFail(1);
            return;
        }
        progress->cStep(2);
        if (!cockpit->FPrepareQuestion(&Services.qryMethod, modelID)) {
            progress->cFail(2);
            return;
        }
        progress->cStep(3);
        // The texts come from the cockpit's two edit fields, although this command never shows the
        // cockpit.
        if (!cockpit->FAskQuestion(cockpit->memRoleSystem->toPlainText(), cockpit->memRoleUser->toPlainText(), false)) {
            progress->cFail(3);
            return;
        }
        progress->cStep(4);
        bool handed = false;
        {
            QStringList names;
            QStringList descriptions;
            const kModelSelection& selection = cockpit->Selection;
            // The importer reads the lists only when the cockpit could extract them; otherwise
            // handed stays false and step 4 fails.
            handed = cockpit->FGetAnswerLists(names, descriptions) &&
                     importer.cAiReadAnswer(selection.ItemObjectType, selection.ItemObjectType2, names, descriptions,
                                            selection.ParentName, selection.ParentObjectType, selection.ParentObjectOccType);
        }
        if (!handed) {
            progress->cFail(4);
            return;
        }
        progress->cStep(5);
        if (!importer.cAiBuildModel()) {
            progress->cFail(5);
            return;
        }
        // The model that was built, whatever the explorer shows meanwhile.
        FModelOpen(modelID, false);
        // The window is looked up again after the reopening rather than reusing the earlier
        // pointer. Setting Changed makes the built content count as unsaved work, which the
        // autosave tick looks for.
        if (TfrmModel* reopened = FModelWindow())
            reopened->Changed = true;
        progress->cFinish();
        FUpdateActions();
    } catch (...) {
        // Override cursors form a stack and an exception may arrive with several on it, so they
        // are popped until none is left before the message appears.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        kfgShowPlainMessage(QStringLiteral("Algum erro ocorreu na rotina de preparação"));
    }
}
