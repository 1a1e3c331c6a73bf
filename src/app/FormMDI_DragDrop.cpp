// Drag and drop in the process explorer: which node may be dropped on which, preparing the copy,
// merge and move dialog for it, and bringing the tree up to date after the dialog has run.
// The dialog makes every repository change, in its own transaction; nothing here writes.

#include "app/FormMDI.h"

#include "core/FormWriterWait.h"

#include "editor/TfrmModel.h"
#include "explorer/FormMerge.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgControls.h"

#include <QDateTime>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDataStream>
#include <QDropEvent>
#include <QMap>
#include <QMimeData>
#include <QMdiArea>
#include <QScrollBar>
#include <QTreeWidget>

namespace {

// The project (level 0) or group (level 1) ancestor of a node, or the node itself at that level.
QTreeWidgetItem* dragDropAncestorAt(QTreeWidgetItem* pNode, int pLevel)
{
    // A node already above the wanted level comes back unchanged: asking for level 1 from a
    // project returns the project itself. Callers that need an exact level must check it.
    while (pNode && kfgTreeNodeLevel(pNode) > pLevel)
        pNode = pNode->parent();
    return pNode;
}

// Does that check: for a project node and level 1 the result is empty, not the project's id. A
// null node gives an empty string too.
QString dragDropIdAt(QTreeWidgetItem* pNode, int pLevel)
{
    QTreeWidgetItem* node = dragDropAncestorAt(pNode, pLevel);
    return node && kfgTreeNodeLevel(node) == pLevel ? kfgTreeNodeID(node) : QString();
}

// Starts at the parent, so a node does not count as its own descendant.
bool dragDropIsDescendant(const QTreeWidgetItem* pNode, const QTreeWidgetItem* pAncestor)
{
    for (const QTreeWidgetItem* node = pNode ? pNode->parent() : nullptr; node; node = node->parent())
        if (node == pAncestor)
            return true;
    return false;
}

// Moves the node under the new parent as its last child; false when either is missing.
bool dragDropMoveNode(QTreeWidgetItem* pNode, QTreeWidgetItem* pNewParent)
{
    // Dropping a node on itself or below itself would cut the branch off from the tree and make it
    // its own ancestor.
    if (!pNode || !pNewParent || pNode == pNewParent || dragDropIsDescendant(pNewParent, pNode))
        return false;
    // The node has to leave its old place first, as a QTreeWidgetItem can have only one parent.
    // Top-level items have no parent item and are taken from the tree widget instead. Between
    // removal and addChild nothing owns the node, so no exit may be put there.
    QTreeWidgetItem* oldParent = pNode->parent();
    if (oldParent)
        oldParent->removeChild(pNode);
    else if (QTreeWidget* tree = pNode->treeWidget())
        tree->takeTopLevelItem(tree->indexOfTopLevelItem(pNode));
    pNewParent->addChild(pNode);
    return true;
}

// The object the drag started from. Qt names it only while the window system runs the drag; a
// drag of one explorer row whose node is the explorer's current node is the explorer's own.
QObject* dragDropSourceOf(const QDropEvent* pEvent, TfrmMDI* pWindow)
{
    if (QObject* source = pEvent->source())
        return source;
    const QMimeData* data = pEvent->mimeData();
    const QString format = QStringLiteral("application/x-qabstractitemmodeldatalist");
    QTreeWidgetItem* current = pWindow->ExplorerServices.ProcessExplorer.CurrentNode;
    if (!data || !current || !data->hasFormat(format))
        return nullptr;
    // Must be a named variable: the stream reads through a pointer to this array for the whole
    // loop.
    QByteArray encoded = data->data(format);
    QDataStream stream(&encoded, QIODevice::ReadOnly);
    int rows = 0;
    QString id;
    // The format holds one record per dragged item: row, column and a map of roles. They must be
    // read in that order, or the next record starts at the wrong byte.
    while (!stream.atEnd()) {
        int row = 0;
        int column = 0;
        QMap<int, QVariant> roles;
        stream >> row >> column >> roles;
        if (stream.status() != QDataStream::Ok)
            return nullptr;
        id = roles.value(kTreeNodeIdRole).toString();
        ++rows;
    }
    // Two records, an empty id or an id other than the current node's give nullptr, and the drop
    // handler then refuses the drop.
    return rows == 1 && !id.isEmpty() && id == kfgTreeNodeID(current) ? pWindow->treProcessExplorer : nullptr;
}

// Forwards the tree viewport's drag events to the main window's handlers.
class DragDropTreeFilter : public QObject
{
public:
    DragDropTreeFilter(TfrmMDI* pWindow, QObject* pParent) : QObject(pParent), mWindow(pWindow) {}

protected:
    // Returning true keeps the event from the tree widget, whose own drag handling would otherwise
    // run as well and could move items by itself.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        // Only drag events reach the window: others pass while it is being destroyed.
        switch (pEvent->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // The cast serves both cases, since QDragEnterEvent derives from QDragMoveEvent.
            auto* event = static_cast<QDragMoveEvent*>(pEvent);
            const QPoint at = event->position().toPoint();
            // Without the right to merge projects a drag ends as soon as it enters the tree.
            if (!mWindow->Services.cUserHasRight(31)) {
                event->ignore();
                QDrag::cancel();
                return true;
            }
            // Like the platform's tree, the row under the drag becomes the drop target row; over
            // empty space the last one stays.
            if (QTreeWidgetItem* under = mWindow->treProcessExplorer->itemAt(at))
                mWindow->FSetDropHilite(under);
            const bool accept = mWindow->treProcessExplorerDragOver(
                dragDropSourceOf(event, mWindow), at.x(), at.y(),
                pEvent->type() == QEvent::DragEnter ? TfrmMDI::DragEnter : TfrmMDI::DragMove);
            if (accept)
                event->acceptProposedAction();
            else
                event->ignore();
            // Keep move events coming so refused rows can turn acceptable further on.
            if (pEvent->type() == QEvent::DragEnter && !accept)
                event->accept();
            return true;
        }
        case QEvent::DragLeave:
            // Must come before treProcessExplorerEndDrag, because the leave state still works with
            // DragTargetNode, which that call sets to null. The coordinates are not used for this
            // state.
            mWindow->treProcessExplorerDragOver(mWindow->treProcessExplorer, -1, -1, TfrmMDI::DragLeave);
            mWindow->treProcessExplorerEndDrag();
            mWindow->FSetDropHilite(nullptr);
            return true;
        case QEvent::Drop: {
            auto* event = static_cast<QDropEvent*>(pEvent);
            const QPoint at = event->position().toPoint();
            // The tree must not move the item itself: the dialog and the handler do that.
            event->setDropAction(Qt::IgnoreAction);
            event->accept();
            // The kind of drop was settled by the last drag-over call; the handler relies on that
            // DropKind and does not look at the position again.
            mWindow->treProcessExplorerDragDrop(dragDropSourceOf(event, mWindow), at.x(), at.y());
            mWindow->treProcessExplorerEndDrag();
            mWindow->FSetDropHilite(nullptr);
            return true;
        }
        default:
            return QObject::eventFilter(pWatched, pEvent);
        }
    }

private:
    TfrmMDI* mWindow;
};

}  // namespace

void TfrmMDI::FConnectDragDrop()
{
    if (!treProcessExplorer)
        return;
    treProcessExplorer->setAcceptDrops(true);
    treProcessExplorer->viewport()->setAcceptDrops(true);
    // Drag events of an item view arrive at its viewport, so the filter is installed there. The
    // tree is the filter's parent and deletes it.
    treProcessExplorer->viewport()->installEventFilter(new DragDropTreeFilter(this, treProcessExplorer));
}

// Repaints a single row. A node that is null, or that is no longer in this tree, is ignored.
void TfrmMDI::FInvalidateTreeNode(QTreeWidgetItem* pNode)
{
    if (!pNode || !treProcessExplorer || pNode->treeWidget() != treProcessExplorer)
        return;
    treProcessExplorer->viewport()->update(treProcessExplorer->visualItemRect(pNode));
}

// Moves the highlight by asking for a repaint of the old row and the new one. An unchanged node
// returns early, so the stream of move events over one row causes no repainting; nullptr removes
// the highlight.
void TfrmMDI::FSetDropHilite(QTreeWidgetItem* pNode)
{
    QTreeWidget* tree = treProcessExplorer;
    if (!tree)
        return;
    const QModelIndex index = pNode ? tree->indexFromItem(pNode) : QModelIndex();
    if (DropHiliteNode == index)
        return;
    // Done before DropHiliteNode is overwritten, since the old row's rectangle can only be found
    // through the old index.
    if (DropHiliteNode.isValid())
        tree->viewport()->update(tree->visualRect(DropHiliteNode));
    DropHiliteNode = index;
    if (index.isValid())
        tree->viewport()->update(tree->visualRect(index));
}

// Finds the object through which a model is opened. Types 21, 237 and 238 are looked up as
// allocated models, the others as sub-levels. If several objects match, the first row counts; a
// failed query or no row gives an empty string. It uses qryAux1, so a caller must have finished
// with any earlier result in it.
QString TfrmMDI::FDragOpeningObject(const QString& pModelId, int pModelType)
{
    const bool alloc = pModelType == 21 || pModelType == 237 || pModelType == 238;
    const QString sql = alloc ? QStringLiteral("SELECT ObjectID FROM dbObject WHERE ModelIDAlloc = :ParentModelID")
                              : QStringLiteral("SELECT ObjectID FROM dbObject WHERE ModelIDChild = :ParentModelID");
    AdoQuery* query = &Services.qryAux1;
    if (!kfgQueryOpen(query, sql, {{QStringLiteral("ParentModelID"), pModelId}}) || query->RecordCount() < 1)
        return QString();
    return query->Fields(0)->AsString();
}

// Returns the kind of drop, or 0 if it is refused: 11, 12 and 13 copy a project, group or model
// into another project, 21 moves a model to another group and 22 moves it under another model. It
// is more than a test: it prepares the dialog and may save the open model, so
// treProcessExplorerDragOver calls it only when the target changes.
int TfrmMDI::FDropDecide(QTreeWidgetItem* pSource, QTreeWidgetItem* pTarget)
{
    if (!pSource || !pTarget)
        return 0;
    if (!frmMerge)
        frmMerge = new TfrmMerge(this);
    // Deeper nodes are treated as level 3: a model at level 6 counts as 3. From level 2 down, the
    // rules are the same for the source.
    const int targetLevel = std::min(kfgTreeNodeLevel(pTarget), 3);
    const int sourceLevel = std::min(kfgTreeNodeLevel(pSource), 3);
    const QString sourceProject = dragDropIdAt(pSource, 0);
    const QString targetProject = dragDropIdAt(pTarget, 0);
    const QString sourceId = kfgTreeNodeID(pSource);
    const QString targetId = kfgTreeNodeID(pTarget);
    const kClassMethodology& methodology = Services.Methodology;
    // The open model is saved (not closed) so that the dialog reads what the user sees.
    const auto saveOpenModel = [this] {
        if (auto* model = qobject_cast<TfrmModel*>(Services.pModelWindow))
            FModelSaveClose(model, false);
    };

    if (targetLevel == 0) {
        // A copy needs a different project, and one whose content has already been loaded into the
        // tree.
        if (targetProject == sourceProject || !LoadedProjects.contains(targetProject))
            return 0;
        if (sourceLevel == 0)
            return frmMerge->cPrepareCopyProject(sourceId, targetProject) ? 11 : 0;
        if (sourceLevel == 1)
            return frmMerge->cPrepareCopyGroup(sourceId, targetProject) ? 12 : 0;
        saveOpenModel();
        return frmMerge->cPrepareCopyModel(sourceId, targetProject) ? 13 : 0;
    }
    // Projects and groups can only be dropped on a project, and that case has been dealt with
    // above.
    if (sourceLevel < 2)
        return 0;
    AdoQuery* query = &Services.qryAux1;
    const int sourceType = kfgGetModelType(query, sourceId);
    // A move to a group stays within the project, needs a group other than the present one, and
    // needs a model type that the methodology accepts at that level.
    if (targetLevel == 1) {
        if (targetProject != sourceProject || targetId == dragDropIdAt(pSource, 1)
            || !methodology.cModDataSinceLevelOne(sourceType))
            return 0;
        saveOpenModel();
        return frmMerge->cPrepareMoveToGroup(sourceId, targetId, targetProject) ? 21 : 0;
    }
    // A model under another model of the same project.
    if (targetProject != sourceProject)
        return 0;
    // Refuses the model itself, a target inside its own branch, and the parent it already has,
    // where nothing would change.
    if (pTarget == pSource || dragDropIsDescendant(pTarget, pSource) || pTarget == pSource->parent())
        return 0;
    if (kfgGetModelFlagOpen(query, targetId))
        return 0;
    const int targetType = kfgGetModelType(query, targetId);
    if (!methodology.cModObjIsSublevelOf(sourceType, targetType))
        return 0;
    const QString objectId = FDragOpeningObject(sourceId, sourceType);
    // If no object opens the model, type 0 is handed to the methodology, which then decides
    // whether the target may take it.
    const int objectType = objectId.isEmpty() ? 0 : kfgGetObjectType(query, objectId);
    if (!methodology.cModObjAllowed(targetType, objectType))
        return 0;
    saveOpenModel();
    // The target's group goes along too, because the new parent may belong to another group than
    // the model does now.
    return frmMerge->cPrepareMoveToParent(sourceId, dragDropIdAt(pTarget, 1), objectType, objectId, targetId,
                                          targetProject)
               ? 22
               : 0;
}

// Decides whether the row under the pointer takes the drop, and keeps the answer in DropKind for
// the drop itself. Entering fixes the source node, moving re-evaluates when the row changes, and
// leaving only repeats the last answer. pSource is not examined here; treProcessExplorerDragDrop
// checks it.
bool TfrmMDI::treProcessExplorerDragOver(QObject* pSource, int pX, int pY, int pState)
{
    Q_UNUSED(pSource);
    QTreeWidget* tree = treProcessExplorer;
    if (!tree)
        return false;
    // Copying and moving between projects is the right "Can merge projects".
    if (!Services.cUserHasRight(31))
        return false;

    if (pState != DragLeave) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // Limits scrolling to one step per 80 ms, however fast move events arrive. In a viewport
        // 600 pixels high, positions up to 99 scroll up and positions from 501 scroll down.
        if (now - DragLastScrollMs >= 80) {
            QScrollBar* bar = tree->verticalScrollBar();
            if (pY <= 99) {
                bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
                DragLastScrollMs = now;
            } else if (pY >= tree->viewport()->height() - 99) {
                bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
                DragLastScrollMs = now;
            }
        }
    }

    // Looked up after the scrolling, so that it is the row now under the pointer. Over empty space
    // the target and DropKind are reset, which makes a drop there do nothing.
    QTreeWidgetItem* node = pState == DragLeave ? DragTargetNode : tree->itemAt(pX, pY);
    if (!node) {
        FInvalidateTreeNode(DragTargetNode);
        DragTargetNode = nullptr;
        DropKind = 0;
        return false;
    }
    if (pState == DragLeave) {
        FInvalidateTreeNode(DragTargetNode);
        return DropKind != 0;
    }
    if (pState == DragMove) {
        // Still the same row: the stored answer is reused, sparing the queries and the saving in
        // FDropDecide.
        if (node == DragTargetNode)
            return DropKind != 0;
        FInvalidateTreeNode(DragTargetNode);
        DragTargetNode = node;
    } else {
        // The source is taken once, on entry, from the explorer's current node. It is collapsed,
        // so its own branch does not lie open among the possible targets.
        DragSourceNode = ExplorerServices.ProcessExplorer.CurrentNode;
        DragTargetNode = node;
        if (DragSourceNode)
            DragSourceNode->setExpanded(false);
    }

    DropKind = FDropDecide(DragSourceNode, DragTargetNode);
    // Another project that has not been loaded is refused here, before the dialog is given the
    // names of source and target.
    if (DropKind == 0 && kfgTreeNodeLevel(DragTargetNode) == 0 && DragSourceNode
        && dragDropIdAt(DragTargetNode, 0) != dragDropIdAt(DragSourceNode, 0)
        && !LoadedProjects.contains(kfgTreeNodeID(DragTargetNode))) {
        FInvalidateTreeNode(DragTargetNode);
        return false;
    }
    if (frmMerge && DragSourceNode) {
        frmMerge->cSourceName = DragSourceNode->text(0);
        frmMerge->cTargetName = DragTargetNode->text(0);
    }
    FInvalidateTreeNode(DragTargetNode);
    return DropKind != 0;
}

// Runs the dialog prepared during the drag and, if it reports success, repeats its change in the
// tree. Copies reload the whole target project, while moves only rehang the nodes, found by the
// ids the dialog holds.
void TfrmMDI::treProcessExplorerDragDrop(QObject* pSource, int pX, int pY)
{
    Q_UNUSED(pX);
    Q_UNUSED(pY);
    FSetExplorerReady(true);
    QTreeWidget* tree = treProcessExplorer;
    if (!tree)
        return;
    kClassProcessExplorer& explorer = ExplorerServices.ProcessExplorer;
    // A drag from outside the explorer ends here, even if the row under it had been accepted.
    if (DropKind == 0 || pSource != tree || !explorer.CurrentNode || !frmMerge) {
        tree->viewport()->update();
        return;
    }
    const bool backgroundVisible = pnlBackground && pnlBackground->isVisible();
    if (FMergeShow()) {
        // Without a node it expands the current one, read at the time of the call, so after a
        // selection it is the newly selected node.
        const auto expandOneLevel = [&explorer](QTreeWidgetItem* pNode) {
            QTreeWidgetItem* node = pNode ? pNode : explorer.CurrentNode;
            if (node)
                node->setExpanded(true);
        };
        if (DropKind >= 11 && DropKind <= 13) {
            const QString projectId = frmMerge->cTargetProjectID;
            if (QTreeWidgetItem* project = explorer.cFindNodeByID(projectId)) {
                // takeChildren hands the items over to the caller, so they have to be deleted
                // here. The project is then taken off LoadedProjects, so that it no longer counts
                // as loaded when FProjectLoad fills it again.
                qDeleteAll(project->takeChildren());
                LoadedProjects.removeAll(projectId);
                FProjectLoad(project);
                FSetExplorerReady(true);
                explorer.cNodeSelect(project);
            }
            explorer.cSyncSelection();
            expandOneLevel(nullptr);
        } else if (DropKind == 21) {
            QTreeWidgetItem* group = explorer.cFindNodeByID(frmMerge->cTargetGroupID);
            QTreeWidgetItem* moved = explorer.cFindNodeByID(frmMerge->cModelID);
            // If either node is not in the tree, the move returns false, and sorting and selection
            // are left out; this also keeps a null group from being used.
            if (dragDropMoveNode(moved, group)) {
                group->sortChildren(0, Qt::AscendingOrder);
                // Moved as the user clicked Cancelar: told done, and nothing more is read from
                // the server he stopped waiting for; the model keeps its project and type.
                if (!kfgWriterWaitCancelledThisTurn())
                    explorer.cNodeSelect(moved);
                else if (explorer.CurrentNode == moved)
                    explorer.GroupID = frmMerge->cTargetGroupID;
            }
            explorer.cSyncSelection();
            expandOneLevel(group);
        } else if (DropKind == 22) {
            QTreeWidgetItem* target = explorer.cFindNodeByID(frmMerge->cTargetModelID);
            QTreeWidgetItem* moved = explorer.cFindNodeByID(frmMerge->cModelID);
            // Remembers the node to select afterwards: the moved model or, if it is moved as well,
            // the allocation model.
            QTreeWidgetItem* last = dragDropMoveNode(moved, target) ? moved : nullptr;
            // The dialog has already hung the allocation model under the target in its transaction.
            if (!frmMerge->cAllocModelID.isEmpty()) {
                QTreeWidgetItem* alloc = explorer.cFindNodeByID(frmMerge->cAllocModelID);
                if (dragDropMoveNode(alloc, target))
                    last = alloc;
            }
            if (target)
                target->sortChildren(0, Qt::AscendingOrder);
            // After a cancelled wait the node is not selected, as that would read from the server;
            // only the stored group is brought up to date if the current node is one of those
            // moved.
            if (last && !kfgWriterWaitCancelledThisTurn())
                explorer.cNodeSelect(last);
            else if (last && (explorer.CurrentNode == moved || explorer.CurrentNode == last))
                explorer.GroupID = frmMerge->cTargetGroupID;
            explorer.cSyncSelection();
            expandOneLevel(target);
        }
        FUpdateActions();
    }
    if (pnlBackground) {
        // Shown and then set back to the visibility it had before the dialog, so a panel that was
        // hidden ends up hidden again.
        pnlBackground->setVisible(true);
        pnlBackground->setVisible(backgroundVisible);
    }
    FTreeScrollHome();
    tree->viewport()->update();
}

void TfrmMDI::treProcessExplorerEndDrag()
{
    // The repaint requests come first, because the rows can no longer be found once the pointers
    // are null. Clearing them also means that no node deleted later is kept from this drag.
    FInvalidateTreeNode(DragSourceNode);
    FInvalidateTreeNode(DragTargetNode);
    DragSourceNode = nullptr;
    DragTargetNode = nullptr;
}
