#include "explorer/kClassProcessExplorer.h"

#include "core/kClassMainServices.h"
#include "explorer/FormProjectTree.h"
#include "platform/AdoConnection.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgControls.h"
#include "util/kfgMessages.h"

#include <QAbstractItemModel>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <exception>
#include <memory>

int kfgTreeNodeLevel(const QTreeWidgetItem* pNode)
{
    int level = 0;
    for (const QTreeWidgetItem* parent = pNode ? pNode->parent() : nullptr; parent; parent = parent->parent())
        ++level;
    return level;
}

kClassProcessExplorer::kClassProcessExplorer() = default;

kClassProcessExplorer::~kClassProcessExplorer()
{
    QObject::disconnect(FResetWatch);
    QObject::disconnect(FRemoveWatch);
}

void kClassProcessExplorer::cSetControls(QTreeWidget* pTree, QWidget* pExplorerPanel, QWidget* pObjectsPanel,
                                         QWidget* pBackgroundPanel, AdoQuery* pQuery)
{
    QObject::disconnect(FResetWatch);
    QObject::disconnect(FRemoveWatch);
    Tree = pTree;
    ExplorerPanel = pExplorerPanel;
    ObjectsPanel = pObjectsPanel;
    BackgroundPanel = pBackgroundPanel;
    Query = pQuery;
    if (!Tree)
        return;
    // A rebuild of the tree (the refresh, a deletion) must never leave CurrentNode pointing at a
    // node that is gone: it is forgotten the moment its tree lets go of it.
    QAbstractItemModel* model = Tree->model();
    FResetWatch = QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, Tree,
                                   [this] { CurrentNode = nullptr; });
    FRemoveWatch = QObject::connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, Tree,
                                    [this, model](const QModelIndex& pParent, int pFirst, int pLast) {
                                        if (!CurrentNode)
                                            return;
                                        for (int row = pFirst; row <= pLast; ++row) {
                                            const QTreeWidgetItem* removed =
                                                Tree->itemFromIndex(model->index(row, 0, pParent));
                                            for (const QTreeWidgetItem* node = CurrentNode; node; node = node->parent())
                                                if (node == removed) {
                                                    CurrentNode = nullptr;
                                                    return;
                                                }
                                        }
                                    });
}

void kClassProcessExplorer::FCollapseObjectsPanel()
{
    if (!ObjectsPanel)
        return;
    ObjectsPanel->setFixedWidth(1);
    ObjectsPanel->setVisible(false);
    ObjectsPanel->repaint();
}

void kClassProcessExplorer::cHideObjectsPanel()
{
    FCollapseObjectsPanel();
}

bool kClassProcessExplorer::cNodeSelect(QTreeWidgetItem* pNode)
{
    try {
        if (!Tree || Tree->topLevelItemCount() == 0 || !ExplorerPanel || ExplorerPanel->isHidden()) {
            NodeSelected = false;
            return false;
        }
        if (pNode && pNode == CurrentNode) {
            NodeSelected = true;
            return true;
        }
        if (!pNode) {
            NodeSelected = false;
            CurrentNode = nullptr;
            return false;
        }
        // The position as it stood, for a selection the user gave up in its wait.
        QTreeWidgetItem* const nodeBefore = CurrentNode;
        const int levelBefore = Level, levelCodeBefore = LevelCode, modelTypeBefore = ModelType;
        const QString projectBefore = ProjectID, groupBefore = GroupID, repositoryBefore = RepositoryID,
                      modelBefore = ModelID;
        CurrentNode = pNode;
        const int treeLevel = kfgTreeNodeLevel(pNode);
        Level = std::min(treeLevel, 3);
        if (!FFillPosition(pNode, treeLevel)) {
            // Given up: the explorer stays where it was, and the next click on the node selects
            // it afresh.
            if (AdoConnection::cCommandGivenUp()) {
                CurrentNode = nodeBefore;
                Level = levelBefore;
                LevelCode = levelCodeBefore;
                ModelType = modelTypeBefore;
                ProjectID = projectBefore;
                GroupID = groupBefore;
                RepositoryID = repositoryBefore;
                ModelID = modelBefore;
                cSyncSelection();
            }
            NodeSelected = false;
            return false;
        }
        // Hierarchies of process-map types are rearranged by hand; every other node drags freely.
        const bool manualDrag = treeLevel >= 2 && (ModelType == 21 || ModelType == 237 || ModelType == 238);
        Tree->setDragEnabled(!manualDrag);
        cSyncSelection();
        NodeSelected = true;
        return true;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on kClassProcessExplorer::cNodeSelect"));
    }
    NodeSelected = false;
    return false;
}

bool kClassProcessExplorer::FFillPosition(QTreeWidgetItem* pNode, int pTreeLevel)
{
    QTreeWidgetItem* projectNode = pNode;
    QTreeWidgetItem* groupNode = nullptr;
    while (projectNode->parent()) {
        groupNode = projectNode;
        projectNode = projectNode->parent();
    }
    ProjectID = FGetNodeID(projectNode);
    // A model's node asks the project's objects repository and the model's type in one read: a
    // far server costs every click a round trip a read. A project without the group is left to
    // the look-up that makes it.
    int modelType = 0;
    const bool both = pTreeLevel >= 2 && FReadRepositoryAndType(ProjectID, FGetNodeID(pNode), modelType);
    if (pTreeLevel >= 2 && !both && AdoConnection::cCommandGivenUp())
        return false;
    if (!both && !kfgGetRepositoryID(Query, ProjectID, RepositoryID)) {
        // A read the user gave up in its wait says nothing of the repository: nothing is gone,
        // and the tree is not read again from a server he stopped waiting for.
        if (AdoConnection::cCommandGivenUp())
            return false;
        // A model of a project another user deleted: the model is what was clicked.
        if (pTreeLevel >= 2 && FModelGone(FGetNodeID(pNode))) {
            FTellModelGone(FGetNodeID(pNode));
            return false;
        }
        // The objects-repository group is gone and could not be made again: the tree no longer
        // matches the repository, so it is rebuilt (which selects a node again) once.
        if (OnRefresh && !RefreshingForRepository) {
            RefreshingForRepository = true;
            const std::unique_ptr<bool, void (*)(bool*)> reset(&RefreshingForRepository, [](bool* pFlag) { *pFlag = false; });
            OnRefresh();
        }
        return false;
    }
    if (pTreeLevel <= 1) {
        GroupID = pTreeLevel == 0 ? QString() : FGetNodeID(pNode);
        ModelID.clear();
        ModelType = 0;
        LevelCode = pTreeLevel == 0 ? -2 : -1;
        if (BackgroundPanel)
            BackgroundPanel->setVisible(true);
        FCollapseObjectsPanel();
        return true;
    }
    GroupID = FGetNodeID(groupNode);
    ModelID = FGetNodeID(pNode);
    ModelType = both ? modelType : kfgGetModelType(Query, ModelID);
    if (ModelType == 0 && AdoConnection::cCommandGivenUp())
        return false;
    if (ModelType == 0) {
        // On a server a row another user deleted is no lost connection: the user is told, and
        // the tree shows the repository again.
        if (FModelGone(ModelID)) {
            FTellModelGone(ModelID);
            return false;
        }
        // The model's row cannot be read: the repository connection counts as lost.
        if (kClassMainServices* services = kfgMainServices(); services && services->pConnection)
            services->pConnection->cClose();
        return false;
    }
    LevelCode = pTreeLevel - 1;
    if (BackgroundPanel)
        BackgroundPanel->setVisible(true);
    return true;
}

bool kClassProcessExplorer::FReadRepositoryAndType(const QString& pProjectID, const QString& pModelID, int& pModelType)
{
    pModelType = 0;
    try {
        // Each part's first row, as its own look-up took it; a missing model's type is 0. The
        // values are bound in the conditions only, where the server takes the statement as it runs.
        if (!kfgQueryOpen(Query,
                          QStringLiteral("SELECT 0, GroupID FROM dbGroup WHERE DatabaseID=:DatabaseID AND Name=:RepositoryName"
                                         " UNION ALL SELECT 1, ModelType FROM dbModel WHERE ModelID=:ModelID"),
                          {{QStringLiteral("DatabaseID"), pProjectID},
                           {QStringLiteral("RepositoryName"), QStringLiteral("VIMO_Objects_Repository")},
                           {QStringLiteral("ModelID"), pModelID}}))
            return false;
        const QList<QList<QStringList>> parts = kfgReadParts(Query, 2);
        const QString repository = parts[0].isEmpty() ? QString() : parts[0].front().value(0);
        pModelType = parts[1].isEmpty() ? 0 : parts[1].front().value(0).toInt();
        if (repository.isEmpty()) {
            pModelType = 0;
            return false;
        }
        RepositoryID = repository;
        return true;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    }
    pModelType = 0;
    return false;
}

bool kClassProcessExplorer::FModelGone(const QString& pModelID)
{
    const AdoConnection* connection = Query ? Query->Connection() : nullptr;
    if (!connection || connection->Driver() == AdoDriver::SQLite || pModelID.isEmpty())
        return false;
    if (!kfgQueryOpen(Query, QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE ModelID=:ModelID"),
                      {{QStringLiteral("ModelID"), pModelID}}))
        return false;
    Query->First();
    const bool gone = Query->Fields(0)->AsInteger() == 0;
    Query->Close();
    return gone;
}

void kClassProcessExplorer::FTellModelGone(QString pModelID)
{
    // A copy: the refresh clears the fields the caller may have passed.
    if (!OnModelGone || RefreshingForRepository)
        return;
    RefreshingForRepository = true;
    const std::unique_ptr<bool, void (*)(bool*)> reset(&RefreshingForRepository, [](bool* pFlag) { *pFlag = false; });
    OnModelGone(pModelID);
}

QString kClassProcessExplorer::FGetNodeID(const QTreeWidgetItem* pNode) const
{
    try {
        return kfgTreeNodeID(pNode);
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on kClassProcessExplorer::FGetNodeID"));
    }
    return QString();
}

void kClassProcessExplorer::cSyncSelection()
{
    try {
        if (!CurrentNode || !Tree)
            return;
        if (Tree->currentItem() != CurrentNode || !CurrentNode->isSelected())
            Tree->setCurrentItem(CurrentNode);
    } catch (...) {
    }
}

void kClassProcessExplorer::cClearSelection()
{
    if (Tree)
        Tree->clearSelection();
}

QTreeWidgetItem* kClassProcessExplorer::cFindNodeByID(const QString& pId) const
{
    if (!Tree)
        return nullptr;
    for (QTreeWidgetItemIterator it(Tree); *it; ++it)
        if (kfgTreeNodeID(*it) == pId)
            return *it;
    return nullptr;
}

bool kClassProcessExplorer::cModelPathHasID(const QTreeWidgetItem* pNode, const QString& pId) const
{
    for (const QTreeWidgetItem* node = pNode; node;) {
        if (kfgTreeNodeID(node) == pId)
            return true;
        node = node->parent();
        if (node && kfgTreeNodeLevel(node) <= 1)
            return false;
    }
    return false;
}

QTreeWidgetItem* kClassProcessExplorer::FTreeNodeAdd(QTreeWidget* pTree, QTreeWidgetItem* pParent,
                                                     const QString& pCaption, const QString& pID, int pModelType)
{
    return pTree ? kfgExplorerNodeAdd(pTree, pParent, pModelType, pID, pCaption) : nullptr;
}
