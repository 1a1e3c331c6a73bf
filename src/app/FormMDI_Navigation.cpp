// Moving through the explorer and the model hierarchy: show or hide the explorer, the history
// of opened models, and the steps to the first level, the parent and the first child.

#include "app/FormMDI.h"

#include "editor/TfrmModel.h"
#include "explorer/kClassProcessExplorer.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgControls.h"

#include <QAction>
#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QTreeWidget>

namespace {

// The oldest opened models drop out of the history beyond this many.
constexpr int kNavHistoryLimit = 400;

QString navOpenModelID(QWidget* pWindow)
{
    auto* model = dynamic_cast<TfrmModel*>(pWindow);
    return model ? model->ModelID : QString();
}

}  // namespace

// Appends the id and moves the index to it; repeated ids and the entries after the old index stay.
// With 400 entries stored, the next one makes 401, the oldest is dropped and the index becomes
// 399. FlagRecordHistory is off while a history step reopens a model, so the step does not add
// itself.
void TfrmMDI::FModelHistoryAdd(const QString& pModelID)
{
    if (!FlagRecordHistory)
        return;
    ModelHistory << pModelID;
    while (ModelHistory.size() > kNavHistoryLimit)
        ModelHistory.removeFirst();
    ModelHistoryIndex = ModelHistory.size() - 1;
}

// The id "0" stands for the first top-level node. A node at level 2 or deeper also has its model
// opened, a higher one is only selected. An unknown id returns false before any flag is touched;
// an exception returns false after both flags are set back to true, since a flag left off would go
// on suppressing the history.
bool TfrmMDI::FExplorerNode_Select(const QString& pNodeID, bool pRecordHistory)
{
    try {
        QTreeWidgetItem* node = pNodeID == QStringLiteral("0") ? treProcessExplorer->topLevelItem(0)
                                                               : ExplorerServices.ProcessExplorer.cFindNodeByID(pNodeID);
        if (!node)
            return false;
        FlagExplorerReady = false;
        ExplorerServices.ProcessExplorer.cNodeSelect(node);
        if (kfgTreeNodeLevel(node) >= 2) {
            FlagRecordHistory = pRecordHistory;
            FModelOpen(pNodeID, true);
            FlagRecordHistory = true;
        }
        FlagAllowTreeChange = true;
        ExplorerServices.ProcessExplorer.cSyncSelection();
        FlagExplorerReady = true;
        FUpdateActions();
        return true;
    } catch (...) {
        FlagRecordHistory = true;
        FlagExplorerReady = true;
        return false;
    }
}

// The explorer is collapsed by giving it width 0, so making it visible is not enough: a zero width
// is replaced by ExplorerWidth, or by 300 when that is not positive.
void TfrmMDI::FShowExplorer()
{
    pnlProcessExplorer->setVisible(true);
    if (pnlProcessExplorer->width() == 0 || !pnlProcessExplorer->isVisible())
        FExplorerSetWidth(ExplorerWidth > 0 ? ExplorerWidth : 300);
}

// With no current node the explorer is simply shown. For a node above level 2, or without an open
// model, it is shown and the node selected again. Only in the remaining case does the command
// toggle the width, and then the model's work area is fitted to the new space.
void TfrmMDI::actExplorerShowHideExecute()
{
    QTreeWidgetItem* node = ExplorerServices.ProcessExplorer.CurrentNode;
    auto* model = dynamic_cast<TfrmModel*>(Services.pModelWindow);
    if (!node) {
        FShowExplorer();
    } else if (kfgTreeNodeLevel(node) < 2 || !model) {
        FShowExplorer();
        // Reselected without opening its model.
        ExplorerServices.ProcessExplorer.cNodeSelect(node);
        ExplorerServices.ProcessExplorer.cSyncSelection();
    } else {
        if (pnlProcessExplorer->width() == 0) {
            FShowExplorer();
            FShowStatus(QStringLiteral("Process Explorer es visible"));
        } else {
            FExplorerSetWidth(0);
            FShowStatus(QStringLiteral("Process Explorer fue escondido"));
        }
        FModelOpen(model->ModelID, true);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(model->parentWidget()); sub && (sub->isMinimized() || sub->isMaximized()))
            sub->showNormal();
        TfrmModel::FResizeWorkArea(model);
    }
    bool hidden = false;
    for (QFrame* flyout : SidebarFlyouts)
        if (flyout && flyout->isVisible()) {
            flyout->setVisible(false);
            hidden = true;
        }
    if (hidden)
        update();
}

// Steps back until an entry opens. Entries whose node has left the tree are passed over: with A,
// B, C and the index on C, a missing B leads on to A. If the entry reached is the model already
// open, the step ends there. Entries are opened with recording off, so the list does not grow
// while it is walked.
void TfrmMDI::actExplorerLevelPreviousExecute()
{
    for (;;) {
        if (ModelHistory.isEmpty() || ModelHistoryIndex < 0)
            return;
        if (ModelHistoryIndex >= ModelHistory.size())
            ModelHistoryIndex = ModelHistory.size() - 1;
        if (ModelHistoryIndex >= 1)
            --ModelHistoryIndex;
        // At the oldest entry the index cannot fall further, so this flag ends the loop; without
        // it an entry that fails to open would be tried forever.
        const bool first = ModelHistoryIndex == 0;
        const QString entry = ModelHistory.at(ModelHistoryIndex);
        if (Services.pModelWindow && navOpenModelID(Services.pModelWindow) == entry)
            return;
        if (!entry.isEmpty() && kfgTreeHasNodeID(treProcessExplorer, entry) && FExplorerNode_Select(entry, false))
            return;
        if (first)
            return;
    }
}

void TfrmMDI::actExplorerLevelNextExecute()
{
    for (;;) {
        if (ModelHistory.isEmpty() || ModelHistoryIndex < 0)
            return;
        if (ModelHistoryIndex < ModelHistory.size() - 1)
            ++ModelHistoryIndex;
        else
            ModelHistoryIndex = ModelHistory.size() - 1;
        const bool last = ModelHistoryIndex == ModelHistory.size() - 1;
        const QString entry = ModelHistory.at(ModelHistoryIndex);
        if (Services.pModelWindow && navOpenModelID(Services.pModelWindow) == entry)
            return;
        if (!entry.isEmpty() && kfgTreeHasNodeID(treProcessExplorer, entry) && FExplorerNode_Select(entry, false))
            return;
        if (last)
            return;
    }
}

void TfrmMDI::actExplorerLevelMacroExecute()
{
    QTreeWidgetItem* node = ExplorerServices.ProcessExplorer.CurrentNode;
    if (!node || kfgTreeNodeLevel(node) < 3)
        return;
    // Climbs to the ancestor at level 2; from a node at level 5 that takes three steps.
    while (node && kfgTreeNodeLevel(node) > 2)
        node = node->parent();
    FShowExplorer();
    FTreeNodeSelect(node);
    FShowStatus(cAction(QStringLiteral("actExplorerLevelMacro"))->toolTip());
}

void TfrmMDI::actExplorerLevelUpExecute()
{
    QTreeWidgetItem* node = ExplorerServices.ProcessExplorer.CurrentNode;
    if (!node || !node->parent())
        return;
    QTreeWidgetItem* parent = node->parent();
    // A parent at level 2 or deeper has a model, so the step goes to the child's object inside
    // that model. A parent above that level is only a tree node and is selected as such.
    if (kfgTreeNodeLevel(parent) >= 2) {
        if (kfgTreeNodeLevel(parent) == 2)
            FShowExplorer();
        FNavigateToParentObject(&Services.qryExclusive, kfgTreeNodeID(node), kfgTreeNodeID(parent));
    } else {
        FShowExplorer();
        FTreeNodeSelect(parent);
    }
    FShowStatus(cAction(QStringLiteral("actExplorerLevelUp"))->toolTip());
}

void TfrmMDI::actExplorerLevelDownExecute()
{
    QTreeWidgetItem* node = ExplorerServices.ProcessExplorer.CurrentNode;
    if (!node)
        return;
    if (!node->isExpanded())
        node->setExpanded(true);
    // The children are counted after the expansion, so nodes added while it is handled are
    // included.
    if (node->childCount() > 0)
        FTreeNodeSelect(node->child(0));
    FShowStatus(cAction(QStringLiteral("actExplorerLevelDown"))->toolTip());
}

// Works in two lookups on one query: first the object that refers to the child model, then that
// object's occurrence in the parent model. Only the first row of each is used. The object id is
// read out before the query is opened again, because the second result replaces the first. Returns
// false without navigating when either lookup fails or is empty.
bool TfrmMDI::FNavigateToParentObject(AdoQuery* pQuery, const QString& pChildModelID, const QString& pParentModelID)
{
    if (!kfgQueryOpen(pQuery,
                      QStringLiteral("SELECT ObjectID FROM dbObject WHERE ModelIDChild=:ModelIDChild"
                                     " OR ModelIDAlloc=:ModelIDAlloc"),
                      {{QStringLiteral("ModelIDChild"), pChildModelID}, {QStringLiteral("ModelIDAlloc"), pChildModelID}})
        || pQuery->RecordCount() < 1)
        return false;
    const QString objectID = pQuery->Fields(0)->AsString();
    if (!kfgQueryOpen(pQuery,
                      QStringLiteral("SELECT ObjectOccID FROM dbObjectOcc WHERE ObjectID=:ObjectID AND ModelID=:ModelID"),
                      {{QStringLiteral("ObjectID"), objectID}, {QStringLiteral("ModelID"), pParentModelID}})
        || pQuery->RecordCount() < 1)
        return false;
    const QString occurrenceID = pQuery->Fields(0)->AsString();
    FNavigateToOccurrence(pParentModelID, occurrenceID);
    return true;
}
