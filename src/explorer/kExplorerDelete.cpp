// The explorer's delete commands: projects, groups, first-level models and sub-levels.

#include "core/kClassMainServices.h"
#include "explorer/kClassExplorerCommands.h"
#include "explorer/kClassExplorerServices.h"
#include "maintenance/FormDelete.h"
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "util/kfgControls.h"
#include "util/kfgMessages.h"

#include <QApplication>
#include <QTreeWidget>

namespace {

// The wording of each prompt stops just before the name, since deleteAsk appends the name and " ?"
// to it. The digit gives the order in which a command shows its prompts; kDeleteM0 is the
// exception, asked alone for a model without sublevels.
const QString kDeleteP1 = QStringLiteral(
    " CONFIRMACIÓN DEL SISTEMA \r\n \r\n Usted realmente desea borrar \r\n \r\n todo el Proyecto \r\n \r\n ");
const QString kDeleteP2 = QStringLiteral(
    " CONFIRMACIÓN DUPLA DEL SISTEMA \r\n \r\n A T E N C I Ó N \r\n \r\n Usted realmente desea\r\n \r\n"
    " borrar todo el Proyecto \r\n \r\n ");
const QString kDeleteP3 = QStringLiteral(
    " CONFIRMACIÓN TRIPLA DEL SISTEMA \r\n \r\nA T E N C I Ó N \r\n \r\n VIMO PODE REALMENTE \r\n \r\n"
    " BORRAR TODO EL PROYECTO \r\n \r\n");
const QString kDeleteG1 = QStringLiteral(
    " CONFIRMACIÓN DEL SISTEMA \r\n \r\n Usted realmente desea borrar \r\n \r\n el Grupo \r\n \r\n ");
const QString kDeleteG2 = QStringLiteral(
    " CONFIRMACIÓN DUPLA DEL SISTEMA \r\n \r\n A T E N C I Ó N \r\n \r\n Usted realmente desea borrar \r\n \r\n"
    " el Grupo e\r\n \r\n ");
const QString kDeleteM1 = QStringLiteral(
    " CONFIRMACIÓN DEL SISTEMA \r\n \r\n Usted realmente desea borrar \r\n \r\n el modelo y sus ramificaciones"
    " \r\n \r\n ");
const QString kDeleteM2 = QStringLiteral(
    " CONFIRMACIÓN DUPLA DEL SISTEMA \r\n \r\n A T E N C I Ó N \r\n \r\n Usted realmente desea borrar \r\n \r\n"
    " el modelo y sus ramificaciones \r\n \r\n ");
const QString kDeleteM0 = QStringLiteral(
    " CONFIRMACIÓN DEL SISTEMA \r\n \r\n Usted realmente desea borrar \r\n \r\n el modelo \r\n \r\n ");
const QString kDeleteFailed = QStringLiteral(
    "ERROR DEL SISTEMA\r\n\r\nEl borrado no pudo completarse.\r\n\r\nNada fue borrado.");
// %1 takes the reason. kDeleteFailed is the form for a run that left none.
const QString kDeleteFailedBecause = QStringLiteral(
    "ERROR DEL SISTEMA\r\n\r\nEl borrado no pudo completarse: %1.\r\n\r\nNada fue borrado.");

// pOrder counts the prompts of one deletion from 0: a project passes 0, 1 and 2.
bool deleteAsk(const QString& pText, const QString& pName, int pOrder)
{
    return kfgConfirmYesNo(pText + pName + QStringLiteral(" ?"), pOrder);
}

// Wait cursor tied to a scope, so an early return or an exception restores it as well. Qt stacks
// override cursors: when one command runs inside another, each set needs its own restore, and the
// pointer turns normal only after the outermost object is gone.
struct DeleteCursor
{
    DeleteCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~DeleteCursor() { QApplication::restoreOverrideCursor(); }
};

// The destructor of a QTreeWidgetItem takes it out of its tree and deletes its children too. After
// this call no pointer into the subtree may be used, so callers first move the explorer's current
// node elsewhere and keep names and ids as copies.
void deleteNode(QTreeWidgetItem* pNode)
{
    delete pNode;
}

// Cancelar clicked in the wait of the open model's close: the model stays open with what the close
// could not write, and the user gave the deletion up with it: he is told that it was cancelled and
// that nothing was deleted, as a deletion given up in its own run is.
bool deleteGivenUpInClose()
{
    // Meant to be asked right after ModelSaveClose and before the delete dialog runs; on true the
    // caller must leave without starting the run.
    if (!AdoConnection::cCommandCancelClicked())
        return false;
    kfgMessageError(kDeleteFailedBecause.arg(kfgAdoGivenUpReason()));
    return true;
}

}  // namespace

// Called when FDeleteOK is false, after the dialog has closed.
void kClassExplorerCommands::FDeleteRunFailed(const TfrmDelete& pDialog)
{
    // Only an undone run says so: a run that was kept (a project or group row already gone)
    // has deleted what it found.
    if (!pDialog.FRolledBack)
        return;
    // One message at most: a refusal comes first, as a warning, then a failure with its reason,
    // then the general text when both strings are empty.
    if (!pDialog.FRefusal.isEmpty())
        kfgMessageWarning(pDialog.FRefusal);
    else if (!pDialog.FFailure.isEmpty())
        kfgMessageError(kDeleteFailedBecause.arg(pDialog.FFailure));
    else
        kfgMessageError(kDeleteFailed);
}

// Blocks until the dialog closes, so callers can read FDeleteOK, FGivenUp and the failure texts as
// soon as it returns.
void kClassExplorerCommands::FDeleteDialogShow(TfrmDelete* pDialog)
{
    if (SkinColors)
        pDialog->FApplyColors(SkinColors());
    // The run goes on in the window's own loop: a wait shown before it (the open model's close)
    // is the one it waits in.
    const AdoConnection::CommandGoesOn goesOn;
    // goesOn has to live through this call; it is destroyed only after the dialog's loop has
    // ended.
    pDialog->exec();
}

// Finds the group above a model. Levels in the tree are 0 for a project, 1 for a group, 2 for a
// first-level model and 3 or more for sublevels. A project or a group itself is refused with a
// logged warning and a null result.
QTreeWidgetItem* kClassExplorerCommands::FFindNodeGroup(QTreeWidgetItem* pNode) const
{
    if (!pNode)
        return nullptr;
    if (kfgTreeNodeLevel(pNode) < 2) {
        kfgLogWarning(QStringLiteral(" EXCEPCIÓN INTERNA DEL SISTEMA \r\n \r\n Llamada inválida de la función \r\n \r\n ")
                      + QStringLiteral("FFindNodeGroup"));
        return nullptr;
    }
    QTreeWidgetItem* node = pNode;
    // From a node at level 4 this climbs three parents, through 3 and 2, and stops at 1.
    while (node && kfgTreeNodeLevel(node) > 1)
        node = node->parent();
    return node;
}

// Collects ids from the top down, each parent before its children. An id of "0" is left out, but
// the nodes below it are still visited.
QStringList kClassExplorerCommands::FNodeSubtreeIds(const QTreeWidgetItem* pNode, bool pChildrenOnly)
{
    QStringList ids;
    // A std::function rather than auto, because the lambda calls itself through the captured name.
    const std::function<void(const QTreeWidgetItem*)> walk = [&](const QTreeWidgetItem* pItem) {
        for (int i = 0; i < pItem->childCount(); ++i) {
            const QTreeWidgetItem* child = pItem->child(i);
            const QString id = kfgTreeNodeID(child);
            if (id != QStringLiteral("0"))
                ids << id;
            walk(child);
        }
    };
    if (!pNode)
        return ids;
    // With pChildrenOnly the starting node is left out and only its descendants are listed.
    if (!pChildrenOnly) {
        const QString id = kfgTreeNodeID(pNode);
        if (id != QStringLiteral("0"))
            ids << id;
    }
    walk(pNode);
    return ids;
}

// Builds the quoted, comma-separated form that fits between the parentheses of an SQL IN: ids 12
// and 15 give '12','15'.
QString kClassExplorerCommands::FNodeSubtreeInList(const QTreeWidgetItem* pNode, bool pChildrenOnly)
{
    QStringList ids = FNodeSubtreeIds(pNode, pChildrenOnly);
    // Without ids the result is still one quoted item, as an IN with nothing between its
    // parentheses would be a syntax error.
    if (ids.isEmpty())
        return QStringLiteral("''");
    for (QString& id : ids)
        id = QLatin1Char('\'') + id + QLatin1Char('\'');
    return ids.join(QLatin1Char(','));
}

// Sends the one general delete command to the handler for the current node's level: 0 project, 1
// group, 2 first-level model, deeper a sublevel. The handlers check the level again because they
// are commands in their own right.
void kClassExplorerCommands::actExplorerDeleteExecute()
{
    if (!Services || !Explorer->ProcessExplorer.CurrentNode)
        return;
    DeleteCursor cursor;
    // repaint draws at once, whereas update would wait for the event loop, which the work below
    // holds up.
    if (MainWindow)
        MainWindow->repaint();
    const int level = kfgTreeNodeLevel(Explorer->ProcessExplorer.CurrentNode);
    if (level == 0)
        actProjectDeleteExecute();
    else if (level == 1)
        actGroupDeleteExecute();
    else
        FModelDelete(level == 2);
}

// Deletes the current project after three confirmations. The order matters: the prompts come
// before the open model is closed, so a No leaves that model open, and the tree node goes only
// after the run reports success.
void kClassExplorerCommands::actProjectDeleteExecute()
{
    if (!Services)
        return;
    kClassProcessExplorer& explorer = Explorer->ProcessExplorer;
    QTreeWidgetItem* node = explorer.CurrentNode;
    if (!node || kfgTreeNodeLevel(node) != 0) {
        FStatus(QString());
        FUpdate();
        return;
    }
    try {
        // Name and id are copied now because both are needed after the node has been destroyed.
        const QString name = node->text(0);
        const QString projectId = kfgTreeNodeID(node);
        TfrmDelete* dialog = cDeleteDialog();
        dialog->FSetQueries(&Services->qryExclusive, &Services->qryPrintAux);
        dialog->FSetProject(projectId);
        // Evaluation stops at the first false: a dialog that is not ready asks nothing, and a No
        // to one prompt skips the rest.
        if (!dialog->FReady || !deleteAsk(kDeleteP1, name, 0) || !deleteAsk(kDeleteP2, name, 1) || !deleteAsk(kDeleteP3, name, 2)) {
            explorer.cNodeSelect(node);
            explorer.cSyncSelection();
            FStatus(QString());
            return;
        }
        {
            // This cursor covers only the close and the run, and is restored before the messages
            // about the outcome.
            DeleteCursor cursor;
            if (ModelSaveClose)
                ModelSaveClose(true);
            if (deleteGivenUpInClose()) {
                FStatus(QString());
                return;
            }
            explorer.cNodeSelect(node);
            FDeleteDialogShow(dialog);
        }
        if (dialog->FDeleteOK) {
            // The explorer must let go of the node before it is deleted, or it would keep a
            // pointer to a dead item.
            explorer.cNodeSelect(nullptr);
            deleteNode(node);
            if (LoadedProjects) {
                // indexOf gives -1 for a project that is not in the list, and then there is
                // nothing to remove.
                const int index = LoadedProjects->indexOf(projectId);
                if (index >= 0)
                    LoadedProjects->removeAt(index);
            }
            FStatus(Services->Texts.LogProjectDeleted + QStringLiteral(": ") + name);
        } else {
            FStatus(QString());
            FDeleteRunFailed(*dialog);
        }
        // Once the run has ended, whatever its outcome, no node stays selected.
        explorer.cNodeSelect(nullptr);
        explorer.cClearSelection();
        FUpdate();
    } catch (...) {
    }
}

// Deletes the current group. It follows the order of the project's deletion, but the selection
// ends on the parent project unless the run was given up.
void kClassExplorerCommands::actGroupDeleteExecute()
{
    if (!Services)
        return;
    kClassProcessExplorer& explorer = Explorer->ProcessExplorer;
    QTreeWidgetItem* node = explorer.CurrentNode;
    if (!node || kfgTreeNodeLevel(node) != 1) {
        FWrongNode();
        return;
    }
    DeleteCursor cursor;
    try {
        // A node at level 1 has a project as its parent, so this is not null.
        QTreeWidgetItem* projectNode = node->parent();
        const QString projectName = projectNode->text(0);
        const QString projectId = kfgTreeNodeID(projectNode);
        const QString groupName = node->text(0);
        const QString groupId = kfgTreeNodeID(node);
        TfrmDelete* dialog = cDeleteDialog();
        dialog->FSetQueries(&Services->qryExclusive, &Services->qryPrintAux);
        dialog->FSetGroup(groupId);
        bool confirmed = dialog->FReady && deleteAsk(kDeleteG1, groupName, 0);
        // An empty group is confirmed once; a group with children is asked about a second time.
        if (confirmed && node->childCount() > 0)
            confirmed = deleteAsk(kDeleteG2, groupName, 1);
        if (!confirmed) {
            explorer.cNodeSelect(node);
            explorer.cSyncSelection();
            FStatus(QString());
            return;
        }
        if (ModelSaveClose)
            ModelSaveClose(true);
        if (deleteGivenUpInClose()) {
            explorer.cSyncSelection();
            return;
        }
        explorer.cNodeSelect(node);
        FDeleteDialogShow(dialog);
        if (dialog->FDeleteOK) {
            // The project becomes current first, so that the explorer no longer refers to the
            // group when it is destroyed.
            explorer.cNodeSelect(projectNode);
            deleteNode(node);
            FStatus(Services->Texts.LogGroupDeleted + QStringLiteral(": <") + Services->Texts.TextProject
                    + QStringLiteral("> ") + projectName);
            FStatus(Services->Texts.LogGroupDeleted + QStringLiteral(": ") + groupName);
            FSelectNodeByID(projectId, false);
        } else {
            FDeleteRunFailed(*dialog);
        }
        // Given up, the group stays as it was and selected: selecting its project would read the
        // server the user has just stopped waiting for.
        explorer.cNodeSelect(dialog->FGivenUp ? node : projectNode);
        explorer.cSyncSelection();
        FUpdate();
    } catch (...) {
    }
}

// Accepts a node at level 2 only; deeper models belong to actModelDeleteSublevelExecute.
void kClassExplorerCommands::actModelOneDeleteExecute()
{
    FModelDelete(true);
}

void kClassExplorerCommands::actModelDeleteSublevelExecute()
{
    FModelDelete(false);
}

// Deletes a model with all its sublevels. True means that the dialog was run, not that the model
// was deleted: a failed run returns true as well. False means that the command was refused,
// declined, given up in the close or ended by an exception.
bool kClassExplorerCommands::FModelDelete(bool pFirstLevel)
{
    if (!Services)
        return false;
    kClassProcessExplorer& explorer = Explorer->ProcessExplorer;
    QTreeWidgetItem* node = explorer.CurrentNode;
    // Common way out before anything is deleted: it puts the selection back, clears the status and
    // returns false, so callers can write return notDone().
    const auto notDone = [&]() {
        if (TreeNodeSelect)
            TreeNodeSelect(node, true);
        else if (node)
            explorer.cNodeSelect(node);
        explorer.cSyncSelection();
        FStatus(QString());
        return false;
    };
    // -1 stands for no node. A level 2 node fails when pFirstLevel is false, and a level 3 node
    // fails when it is true.
    const int depth = node ? kfgTreeNodeLevel(node) : -1;
    if (!node || (pFirstLevel && depth != 2) || (!pFirstLevel && depth < 3))
        return notDone();
    QTreeWidgetItem* groupNode = FFindNodeGroup(node);
    if (!groupNode)
        return notDone();
    DeleteCursor cursor;
    try {
        QTreeWidgetItem* parentNode = node->parent();
        const QString parentId = kfgTreeNodeID(parentNode);
        const QString modelId = kfgTreeNodeID(node);
        const QString modelName = node->text(0);
        TfrmDelete* dialog = cDeleteDialog();
        dialog->FSetQueries(&Services->qryExclusive, &Services->qryPrintAux);
        // The model's own id travels separately, so the list holds its descendants only.
        dialog->FSetModel(modelId, FNodeSubtreeInList(node, true));
        // A model with children needs two confirmations, a leaf just one.
        const bool confirmed =
            dialog->FReady && (node->childCount() > 0
                                   ? deleteAsk(kDeleteM1, modelName, 0) && deleteAsk(kDeleteM2, modelName, 1)
                                   : deleteAsk(kDeleteM0, modelName, 0));
        if (!confirmed)
            return notDone();
        if (ModelSaveClose)
            ModelSaveClose(true);
        if (deleteGivenUpInClose()) {
            explorer.cSyncSelection();
            FStatus(QString());
            return false;
        }
        FDeleteDialogShow(dialog);
        const kMainTexts& texts = Services->Texts;
        if (dialog->FDeleteOK) {
            const QString head = texts.LogModelDeleted + QStringLiteral(": ");
            // The deletion is already done here, so an exception while writing these status lines
            // must not keep the node from being removed below.
            try {
                FStatus(head + QStringLiteral("<") + texts.TextProject + QStringLiteral("> ") + groupNode->parent()->text(0));
                FStatus(head + QStringLiteral("<") + texts.TextGroup + QStringLiteral("> ") + groupNode->text(0));
                // For a sublevel the models above it are reported as well, outermost first.
                if (depth >= 3) {
                    QList<QTreeWidgetItem*> ancestors;
                    QTreeWidgetItem* step = node;
                    // For a node at level 5 the loop prepends its parents at 4, 3 and 2, then
                    // stops because 2 is below 3. The list reads 2, 3, 4 and is shown as levels 1,
                    // 2 and 3. The size test ends the climb at 49 entries.
                    while (step && kfgTreeNodeLevel(step) >= 3 && ancestors.size() < 49) {
                        step = step->parent();
                        ancestors.prepend(step);
                    }
                    for (QTreeWidgetItem* ancestor : ancestors)
                        FStatus(head + QStringLiteral("<") + texts.TextModel + QStringLiteral("> ") + ancestor->text(0)
                                + QStringLiteral(" (level ") + QString::number(kfgTreeNodeLevel(ancestor) - 1)
                                + QStringLiteral(")"));
                }
            } catch (...) {
            }
            // Levels are shown counting from the first model, so tree level 2 appears as level 1.
            FStatus(head + modelName + QStringLiteral(" (level ") + QString::number(depth - 1) + QStringLiteral(")"));
            if (explorer.CurrentNode == node || (explorer.CurrentNode && node->isSelected()))
                explorer.cNodeSelect(parentNode);
            // The explorer forgets a current node that lies inside the removed subtree.
            for (QTreeWidgetItem* walk = explorer.CurrentNode; walk; walk = walk->parent())
                if (walk == node) {
                    explorer.cNodeSelect(parentNode);
                    break;
                }
            // From here on node is dangling; the code below uses it only for a run that was given
            // up.
            deleteNode(node);
        } else {
            FStatus(QString());
            FDeleteRunFailed(*dialog);
        }
        // Given up, the model stays as it was and selected, as a group's deletion leaves it:
        // selecting its parent would read the server the user has just stopped waiting for.
        if (dialog->FGivenUp) {
            explorer.cNodeSelect(node);
        } else {
            FSelectNodeByID(parentId, true);
            explorer.cNodeSelect(parentNode);
        }
        explorer.cSyncSelection();
        FUpdate();
        return true;
    } catch (...) {
        return false;
    }
}
