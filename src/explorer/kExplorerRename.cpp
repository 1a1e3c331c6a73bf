// Creating groups and first-level models, and renaming projects, groups and first-level models,
// through their property dialogs.

#include "core/FormWriterWait.h"
#include "core/kClassMainServices.h"
#include "explorer/FormEditDatabase.h"
#include "explorer/FormEditGroup.h"
#include "explorer/FormEditModel.h"
#include "explorer/kClassExplorerCommands.h"
#include "explorer/kClassExplorerServices.h"
#include "util/kfgControls.h"
#include "util/kfgMessages.h"

#include <QComboBox>
#include <QTreeWidget>

namespace {

// A rename whose row could not be read opens no dialog: the user is told why, or he would try it
// again and again.
void renameTellUnread(const TfrmEditProperties* pDialog, const QString& pWhat, const QTreeWidgetItem* pNode)
{
    // An empty ReadFailure means that cPrepare refused without a read error to report, so nothing
    // is shown.
    if (pDialog->ReadFailure.isEmpty())
        return;
    kfgMessageError(QStringLiteral("PROCESS EXPLORER\r\n\r\nNo se pudo leer ") + pWhat + pNode->text(0)
                    + QStringLiteral(".\r\n") + pDialog->ReadFailure);
}

}  // namespace

// Gives a property dialog its surroundings. The dialogs are kept between commands, so this runs
// again on every request and they follow the current Services and MainWindow. Services must not be
// null; the commands test it before asking for a dialog.
void kClassExplorerCommands::FPrepareEditDialog(TfrmEditProperties* pDialog)
{
    pDialog->Query = &Services->qryMain;
    pDialog->UserName = Services->UserName;
    pDialog->MachineName = Services->MachineName;
    pDialog->CenterOver = MainWindow;
    // The result tells the dialog whether the node was found. After a cancelled wait it comes from
    // the tree as it stands, with no selection made.
    pDialog->SelectNodeByID = [this](const QString& pId, bool pOpen) {
        // Written although the user clicked Cancelar in its wait: the dialog's write is done and
        // told so, but nothing more is read for it from the server he stopped waiting for; the
        // explorer stays where it was, the new node in its place.
        if (kfgWriterWaitCancelledThisTurn())
            return Explorer->ProcessExplorer.cFindNodeByID(pId) != nullptr;
        return FSelectNodeByID(pId, pOpen);
    };
}

// Creates the dialog on first use and reuses it afterwards. mProject owns it, so callers must not
// delete the pointer. ClearStatus captures only this object and therefore needs setting just once.
TfrmEditDatabase* kClassExplorerCommands::cProjectDialog()
{
    if (!mProject) {
        mProject = std::make_unique<TfrmEditDatabase>(MainWindow);
        mProject->ClearStatus = [this] { FStatus(QString()); };
    }
    FPrepareEditDialog(mProject.get());
    return mProject.get();
}

TfrmEditGroup* kClassExplorerCommands::cGroupDialog()
{
    if (!mGroup)
        mGroup = std::make_unique<TfrmEditGroup>(MainWindow);
    FPrepareEditDialog(mGroup.get());
    return mGroup.get();
}

// Adds to the common setup what only models need: the methodology and a way to open the model.
TfrmEditModel* kClassExplorerCommands::cModelDialog()
{
    if (!mModel)
        mModel = std::make_unique<TfrmEditModel>(MainWindow);
    FPrepareEditDialog(mModel.get());
    mModel->Methodology = &Services->Methodology;
    // A new model written as the user clicked Cancelar is not opened: that is work after the click.
    mModel->ModelOpen = [this](const QString& pModelID, bool pKeepIfOpen) {
        // False when the wait was cancelled or no ModelOpen handler is set. The name here is the
        // member of this class, not the dialog's field being assigned.
        return !kfgWriterWaitCancelledThisTurn() && ModelOpen && ModelOpen(pModelID, pKeepIfOpen);
    };
    return mModel.get();
}

// Adds a group below the current node, which must be a project.
void kClassExplorerCommands::actGroupCreateExecute()
{
    if (!Services)
        return;
    kClassProcessExplorer& explorer = Explorer->ProcessExplorer;
    QTreeWidgetItem* node = explorer.CurrentNode;
    if (!node || kfgTreeNodeLevel(node) != 0) {
        FWrongNode();
        return;
    }
    try {
        TfrmEditGroup* dialog = cGroupDialog();
        // The last argument tells creating from renaming: true here, false in the rename commands.
        // When cPrepare returns false the dialog is not shown.
        if (dialog->cPrepare(node, true, true)) {
            dialog->exec();
            if (dialog->Inserted)
                FStatus(Services->Texts.LogGroupCreated + QStringLiteral(": ") + dialog->TypedName);
            else
                FStatus(QString());
        }
    } catch (...) {
        // An exception leaves at once, without touching the selection.
        return;
    }
    // The project is made current again, whether or not a group was added.
    explorer.cNodeSelect(node);
    explorer.cSyncSelection();
    FUpdate();
}

// Adds a first-level model below the current node, which must be a group.
void kClassExplorerCommands::actModelOneCreateExecute()
{
    if (!Services)
        return;
    kClassProcessExplorer& explorer = Explorer->ProcessExplorer;
    QTreeWidgetItem* node = explorer.CurrentNode;
    if (!node || kfgTreeNodeLevel(node) != 1) {
        FWrongNode();
        return;
    }
    try {
        TfrmEditModel* dialog = cModelDialog();
        if (dialog->cPrepare(node, true, true)) {
            dialog->exec();
            // An id of "0" is not taken as a new model, so it is neither selected nor reported.
            if (dialog->Inserted && dialog->ModelID != QStringLiteral("0")) {
                // A cancelled wait skips only the selection, which might read the server; the
                // model exists and is still reported below.
                if (!kfgWriterWaitCancelledThisTurn())
                    FSelectNodeByID(dialog->ModelID, true);
                FStatus(Services->Texts.LogModelCreated + QStringLiteral(": ") + dialog->TypedName + QStringLiteral(" (")
                        + dialog->cboType->currentText() + QStringLiteral(")"));
            }
        }
    } catch (...) {
        return;
    }
    explorer.cSyncSelection();
    FUpdate();
}

// Renames the current project. When cPrepare fails no dialog opens, and renameTellUnread gives the
// reason if there is one.
void kClassExplorerCommands::actProjectRenameExecute()
{
    if (!Services)
        return;
    kClassProcessExplorer& explorer = Explorer->ProcessExplorer;
    QTreeWidgetItem* node = explorer.CurrentNode;
    if (!node || kfgTreeNodeLevel(node) != 0) {
        FWrongNode();
        return;
    }
    TfrmEditDatabase* dialog = cProjectDialog();
    if (dialog->cPrepare(node, true, false)) {
        if (SkinColors)
            dialog->cApplySkin(SkinColors());
        dialog->exec();
        // The text comes from the tree node, read after the dialog has closed.
        if (dialog->Updated)
            FStatus(Services->Texts.LogProjectRenamed + QStringLiteral(": ") + node->text(0));
        else
            FStatus(QString());
    }
    else
        renameTellUnread(dialog, QStringLiteral("el proyecto "), node);
    explorer.cNodeSelect(node);
    explorer.cSyncSelection();
    FUpdate();
}

// Renames the current group. A node of any other level only gets the status cleared and the
// explorer synchronised.
void kClassExplorerCommands::actGroupRenameExecute()
{
    if (!Services)
        return;
    kClassProcessExplorer& explorer = Explorer->ProcessExplorer;
    QTreeWidgetItem* node = explorer.CurrentNode;
    if (!node || kfgTreeNodeLevel(node) != 1) {
        FStatus(QString());
        FSync();
        return;
    }
    TfrmEditGroup* dialog = cGroupDialog();
    if (dialog->cPrepare(node, true, false)) {
        dialog->exec();
        if (dialog->Updated)
            FStatus(Services->Texts.LogGroupRenamed + QStringLiteral(": ") + dialog->TypedName);
        else
            FStatus(QString());
    }
    else
        renameTellUnread(dialog, QStringLiteral("el grupo "), node);
    explorer.cNodeSelect(node);
    explorer.cSyncSelection();
}

// Renames a first-level model, so only level 2 is accepted; sublevels are turned away by
// FWrongNode.
void kClassExplorerCommands::actModelOneRenameExecute()
{
    if (!Services)
        return;
    kClassProcessExplorer& explorer = Explorer->ProcessExplorer;
    QTreeWidgetItem* node = explorer.CurrentNode;
    if (!node || kfgTreeNodeLevel(node) != 2) {
        FWrongNode();
        return;
    }
    TfrmEditModel* dialog = cModelDialog();
    const bool prepared = dialog->cPrepare(node, true, false);
    if (prepared) {
        dialog->exec();
        // Runs after the dialog closes even if nothing was renamed. The true is the argument that
        // cModelDialog's handler calls pKeepIfOpen.
        if (ModelOpen)
            ModelOpen(explorer.ModelID, true);
        if (dialog->Updated)
            FStatus(Services->Texts.LogModelRenamed + QStringLiteral(": ") + dialog->TypedName);
        else
            FStatus(QString());
        // Selected again only if the dialog was shown; after a failed read the selection is just
        // synchronised.
        explorer.cNodeSelect(node);
    } else {
        renameTellUnread(dialog, QStringLiteral("el modelo "), node);
    }
    explorer.cSyncSelection();
    FUpdate();
}
