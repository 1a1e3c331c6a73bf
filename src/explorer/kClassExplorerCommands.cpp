/*
 * Carries out explorer commands on the current tree node, here the project reorganisation,
 * together with the helpers for status, selection and action states. cSetControls has to supply
 * the services and the explorer first; until then the reorganisation returns at once. Hooks the
 * main window has not set are skipped or replaced by a simpler path. Dialogs are created on first
 * request and reused.
 */
#include "explorer/kClassExplorerCommands.h"

#include "core/kClassMainServices.h"
#include "explorer/FormEditDatabase.h"
#include "explorer/FormEditGroup.h"
#include "explorer/FormEditModel.h"
#include "explorer/FormReorganize.h"
#include "explorer/FormStatistics.h"
#include "explorer/FormTemplateDimensions.h"
#include "explorer/FormTemplateGroups.h"
#include "explorer/kClassExplorerServices.h"
#include "maintenance/FormDelete.h"
#include "platform/AdoConnection.h"
#include "util/kfgControls.h"
#include "util/kfgMessages.h"

#include <QTreeWidget>

// Defined here and not in the header because the unique_ptr members hold types the header only
// declares; destroying them needs the full classes included above.
kClassExplorerCommands::kClassExplorerCommands() = default;
kClassExplorerCommands::~kClassExplorerCommands() = default;

void kClassExplorerCommands::cSetControls(kClassMainServices* pServices, kClassExplorerServices* pExplorer,
                                          QTreeWidget* pTree, QWidget* pMainWindow)
{
    // Both or neither: a command finds its services and the explorer's position together.
    Services = pExplorer ? pServices : nullptr;
    Explorer = pServices ? pExplorer : nullptr;
    Tree = pTree;
    MainWindow = pMainWindow;
}

// The parent and the caption are read on the first call only, so MainWindow and ReorganizeCaption
// must be set before it; later changes do not reach the dialog.
TfrmReorganize* kClassExplorerCommands::cReorganizeDialog()
{
    if (!mReorganize) {
        mReorganize = std::make_unique<TfrmReorganize>(MainWindow);
        mReorganize->FSetTexts(ReorganizeCaption);
    }
    return mReorganize.get();
}

TfrmDelete* kClassExplorerCommands::cDeleteDialog()
{
    if (!mDelete)
        mDelete = std::make_unique<TfrmDelete>(MainWindow);
    return mDelete.get();
}

void kClassExplorerCommands::FStatus(const QString& pText)
{
    if (ShowStatus)
        ShowStatus(pText);
}

void kClassExplorerCommands::FUpdate()
{
    if (UpdateActions)
        UpdateActions();
}

void kClassExplorerCommands::FSync()
{
    // Testing Services is enough, as cSetControls sets Explorer whenever it sets Services.
    if (Services)
        Explorer->ProcessExplorer.cSyncSelection();
}

// The common ending for a command that does not fit the current node: the old status text goes,
// and the tree selection and the actions are brought back in step.
void kClassExplorerCommands::FWrongNode()
{
    FStatus(QString());
    FSync();
    FUpdate();
}

// False means that no node was selected, either because none carries the id or because there are
// no services to search with.
bool kClassExplorerCommands::FSelectNodeByID(const QString& pId, bool pOpen)
{
    if (SelectNodeByID)
        return SelectNodeByID(pId, pOpen);
    // Without the main window: make the node current and selected, open nothing.
    if (!Services)
        return false;
    QTreeWidgetItem* node = Explorer->ProcessExplorer.cFindNodeByID(pId);
    if (!node)
        return false;
    Explorer->ProcessExplorer.cNodeSelect(node);
    Explorer->ProcessExplorer.cSyncSelection();
    return true;
}

void kClassExplorerCommands::actProjectReorganizeExecute()
{
    if (!Services)
        return;
    kClassProcessExplorer& explorer = Explorer->ProcessExplorer;
    // Kept for the whole command, so the id, the status text and the final selection refer to the
    // same project even if the current node changes while the dialog is open.
    QTreeWidgetItem* node = explorer.CurrentNode;
    // Projects are the nodes at level 0; groups and models lie deeper and are turned away.
    if (!node || kfgTreeNodeLevel(node) != 0) {
        FWrongNode();
        return;
    }
    try {
        // Fetched before the question is asked, because the dialog holds the confirmation text.
        TfrmReorganize* dialog = cReorganizeDialog();
        if (!kfgConfirmYesNo(dialog->ConfirmText, 0)) {
            FStatus(QString());
        } else {
            // Must come before exec, which starts the run with these queries and this project id.
            // The dialog gets the addresses of the queries, so Services has to outlive the run.
            dialog->cPrepare(&Services->qryMain, &Services->qryExclusive, kfgTreeNodeID(node));
            dialog->CenterOver = MainWindow;
            if (SkinColors)
                dialog->cApplySkin(SkinColors());
            {
                // The run goes on in the window's own loop, from its timer: one wait for the whole
                // command.
                const AdoConnection::CommandGoesOn goesOn;
                // Modal, so RunFailed below is read after the dialog has closed. The inner block
                // ends goesOn right here, before the status is written.
                dialog->exec();
            }
            // A run that was undone is no reorganisation: the dialog has said so.
            FStatus(dialog->RunFailed ? QString() : Services->Texts.LogProjectReorganized + QStringLiteral(": ") + node->text(0));
        }
    } catch (...) {
        return;
    }
    // Reached after a run and after a declined question alike, so the project is the selected node
    // again in both cases.
    explorer.cNodeSelect(node);
    explorer.cSyncSelection();
    FUpdate();
}
