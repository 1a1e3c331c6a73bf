/*
 * Checks how cNodeSelect turns a tree node into the explorer's position (ids, model type, level
 * codes and CurrentNode) and what is left of that position when a selection is refused or fails.
 * TreeWorld builds a shown window with a fresh tree, and explorer() reaches the one explorer
 * inside that window. The position therefore carries over from call to call, and the order of
 * selections within a test matters. The last tests cover the lookups by id, the path check over
 * parent models and the way back from the position to the tree.
 */
#include "explorer/kClassProcessExplorer.h"

#include "app/ExplorerWorld.h"
#include "util/kfgMessages.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QTreeWidget>

using explorertest::World;

namespace {

// Project P1 with group G1, the BPMN model M1 (level 1), its sub-level M2 and, below that, a
// chain reaching tree level 5; a process map M21 of type 21.
struct TreeWorld : World
{
    TreeWorld()
    {
        window.show();
        project = addProject(QStringLiteral("P1"), QStringLiteral("Project one"));
        group = addGroup(project, QStringLiteral("G1"), QStringLiteral("Group one"));
        model = addModel(group, QStringLiteral("M1"), QStringLiteral("Order handling"), 150);
        subModel = addModel(model, QStringLiteral("M2"), QStringLiteral("Order check"), 150);
        // Counted from the project at 0, M3 is at tree level 4 and M4 at 5. M3 needs no member, as
        // it is only the step down to M4.
        QTreeWidgetItem* level4 = addModel(subModel, QStringLiteral("M3"), QStringLiteral("Detail"), 150);
        deepModel = addModel(level4, QStringLiteral("M4"), QStringLiteral("Deeper"), 20);
        processMap = addModel(group, QStringLiteral("M21"), QStringLiteral("Map"), 21);
    }
    kClassProcessExplorer& explorer() { return window.ExplorerServices.ProcessExplorer; }
    // The tree owns these items. Once a test clears the tree they point to deleted items and may
    // not be read.
    QTreeWidgetItem* project = nullptr;
    QTreeWidgetItem* group = nullptr;
    QTreeWidgetItem* model = nullptr;
    QTreeWidgetItem* subModel = nullptr;
    QTreeWidgetItem* deepModel = nullptr;
    QTreeWidgetItem* processMap = nullptr;
};

}  // namespace

TEST(ProcessExplorerTree, StartsWithNoPosition)
{
    kClassProcessExplorer explorer;
    EXPECT_EQ(explorer.CurrentNode, nullptr);
    EXPECT_EQ(explorer.LevelCode, -10);
    EXPECT_FALSE(explorer.NodeSelected);
    EXPECT_TRUE(explorer.ProjectID.isEmpty() && explorer.GroupID.isEmpty() && explorer.RepositoryID.isEmpty()
                && explorer.ModelID.isEmpty());
    EXPECT_EQ(explorer.ModelType, 0);
    EXPECT_EQ(explorer.ButtonCount, 0);
}

TEST(ProcessExplorerTree, SelectionSetsThePositionOfEachKindOfNode)
{
    TreeWorld world;
    QString repository;
    ASSERT_TRUE(kfgGetRepositoryID(&world.window.Services.qryAux2, QStringLiteral("P1"), repository));
    ASSERT_NE(repository, QStringLiteral("0"));

    // Level stops at 3 for the deeper models, while LevelCode goes on with the depth: M2 at tree
    // level 3 has 2 and M4 at tree level 5 has 4. The rows share one explorer, so each selection
    // starts from the position the row before left.
    const struct {
        QTreeWidgetItem* node;
        int level;
        const char* group;
        const char* model;
        int modelType;
        int levelCode;
    } cases[] = {
        {world.project, 0, "", "", 0, -2},
        {world.group, 1, "G1", "", 0, -1},
        {world.model, 2, "G1", "M1", 150, 1},
        {world.subModel, 3, "G1", "M2", 150, 2},
        {world.deepModel, 3, "G1", "M4", 20, 4},
    };
    for (const auto& c : cases) {
        const std::string which = c.node->text(0).toStdString();
        ASSERT_TRUE(world.explorer().cNodeSelect(c.node)) << which;
        kClassProcessExplorer& e = world.explorer();
        EXPECT_TRUE(e.NodeSelected) << which;
        EXPECT_EQ(e.CurrentNode, c.node) << which;
        EXPECT_EQ(e.Level, c.level) << which;
        EXPECT_EQ(e.ProjectID, QStringLiteral("P1")) << which;
        EXPECT_EQ(e.RepositoryID, repository) << which;
        EXPECT_EQ(e.GroupID, QLatin1String(c.group)) << which;
        EXPECT_EQ(e.ModelID, QLatin1String(c.model)) << which;
        EXPECT_EQ(e.ModelType, c.modelType) << which;
        EXPECT_EQ(e.LevelCode, c.levelCode) << which;
        EXPECT_EQ(world.window.treProcessExplorer->currentItem(), c.node) << which << ": the tree shows the position";
        EXPECT_FALSE(world.window.pnlBackground->isHidden()) << which;
    }
}

TEST(ProcessExplorerTree, ProjectAndGroupNodesCollapseTheSidebarAndModelNodesLeaveIt)
{
    TreeWorld world;
    // A fixed width sets minimum and maximum to 50, so the maximum of 1 read later comes from the
    // selection. The model goes first because the group node would already have changed the width.
    world.window.pnlObjects->setFixedWidth(50);
    ASSERT_TRUE(world.explorer().cNodeSelect(world.model));
    EXPECT_EQ(world.window.pnlObjects->width(), 50) << "a model node leaves the sidebar to the model window";
    ASSERT_TRUE(world.explorer().cNodeSelect(world.group));
    EXPECT_EQ(world.window.pnlObjects->maximumWidth(), 1);
    EXPECT_TRUE(world.window.pnlObjects->isHidden());
}

TEST(ProcessExplorerTree, EmptyTreeOrHiddenExplorerChangesNothing)
{
    TreeWorld world;
    ASSERT_TRUE(world.explorer().cNodeSelect(world.model));

    world.window.pnlProcessExplorer->setVisible(false);
    EXPECT_FALSE(world.explorer().cNodeSelect(world.group));
    // The refusal clears NodeSelected but leaves the position alone: M1 with level code 1 stays,
    // although G1 was asked for.
    EXPECT_FALSE(world.explorer().NodeSelected);
    EXPECT_EQ(world.explorer().CurrentNode, world.model);
    EXPECT_EQ(world.explorer().ModelID, QStringLiteral("M1"));
    EXPECT_EQ(world.explorer().LevelCode, 1);
    // Shown again, so that the next refusal comes from the empty tree and not from the hidden
    // panel.
    world.window.pnlProcessExplorer->setVisible(true);

    // A tree of its own, emptied: its current node goes, the other fields stay.
    QTreeWidget* tree = world.window.treProcessExplorer;
    tree->clear();
    EXPECT_EQ(world.explorer().CurrentNode, nullptr) << "a node that leaves the tree is forgotten";
    EXPECT_FALSE(world.explorer().cNodeSelect(nullptr));
    EXPECT_EQ(world.explorer().ModelID, QStringLiteral("M1"));
    EXPECT_EQ(world.explorer().ModelType, 150);
}

TEST(ProcessExplorerTree, SelectingTheCurrentNodeAgainNeedsNoRepository)
{
    TreeWorld world;
    ASSERT_TRUE(world.explorer().cNodeSelect(world.model));
    // Puts the tree at odds with CurrentNode, which is still M1. A full selection of M1 would move
    // the current item back from G1 and switch dragging on, so the last checks can tell that
    // neither step ran.
    world.window.treProcessExplorer->setCurrentItem(world.group);
    world.window.treProcessExplorer->setDragEnabled(false);
    // Without a connection any lookup would fail.
    world.window.Services.pConnection->cClose();
    EXPECT_TRUE(world.explorer().cNodeSelect(world.model));
    EXPECT_TRUE(world.explorer().NodeSelected);
    EXPECT_EQ(world.window.treProcessExplorer->currentItem(), world.group) << "the tree's selection is not touched";
    EXPECT_FALSE(world.window.treProcessExplorer->dragEnabled()) << "nor its drag mode";
}

TEST(ProcessExplorerTree, ProcessMapsAreDraggedByHand)
{
    TreeWorld world;
    QTreeWidget* tree = world.window.treProcessExplorer;
    ASSERT_TRUE(world.explorer().cNodeSelect(world.processMap));
    EXPECT_FALSE(tree->dragEnabled());
    ASSERT_TRUE(world.explorer().cNodeSelect(world.model));
    EXPECT_TRUE(tree->dragEnabled());
    // Switches dragging off again, so the last check sees the group node turn it on instead of a
    // value left by the model.
    ASSERT_TRUE(world.explorer().cNodeSelect(world.processMap));
    ASSERT_TRUE(world.explorer().cNodeSelect(world.group));
    EXPECT_TRUE(tree->dragEnabled());
}

TEST(ProcessExplorerTree, AModelGoneFromTheRepositoryClosesTheConnection)
{
    TreeWorld world;
    // Sets the former level code to -1, the group's. A completed selection of the new model, a
    // child of the group like M1, would give 1.
    ASSERT_TRUE(world.explorer().cNodeSelect(world.group));
    QTreeWidgetItem* ghost = world.addModel(world.group, QStringLiteral("GONE"), QStringLiteral("Gone"), 150);
    AdoQuery* query = &world.window.Services.qryMain;
    // One deleted row proves that addModel had stored the model. Its node stays in the tree, so
    // the selection fails only when it looks the model up.
    ASSERT_EQ(kfgQueryExec_S(query, QStringLiteral("DELETE FROM dbModel WHERE ModelID = :ModelID"),
                             QStringLiteral("ModelID"), QStringLiteral("GONE")),
              1);

    EXPECT_FALSE(world.explorer().cNodeSelect(ghost));
    EXPECT_FALSE(world.explorer().NodeSelected);
    EXPECT_FALSE(world.window.Services.pConnection->cConnected());
    // The partial position: the new node's ids, no type, the former level code.
    EXPECT_EQ(world.explorer().CurrentNode, ghost);
    EXPECT_EQ(world.explorer().ModelID, QStringLiteral("GONE"));
    EXPECT_EQ(world.explorer().ModelType, 0);
    EXPECT_EQ(world.explorer().LevelCode, -1);
}

TEST(ProcessExplorerTree, AnUnreachableRepositoryGroupRefreshesTheExplorer)
{
    TreeWorld world;
    int refreshes = 0;
    // Runs inside cNodeSelect and deletes the very node being selected, so cNodeSelect may not use
    // its argument or keep it in CurrentNode afterwards.
    world.explorer().OnRefresh = [&] {
        ++refreshes;
        // The refresh rebuilds the tree, and the old nodes go with it.
        world.window.treProcessExplorer->clear();
    };
    // No node is current yet, so the selection needs the repository lookup, which the closed
    // connection makes fail.
    world.window.Services.pConnection->cClose();
    EXPECT_FALSE(world.explorer().cNodeSelect(world.project));
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(world.explorer().NodeSelected);
    EXPECT_EQ(world.explorer().CurrentNode, nullptr) << "no pointer into the old tree is kept";
}

TEST(ProcessExplorerTree, NodesAreFoundByIdDepthFirst)
{
    TreeWorld world;
    kClassProcessExplorer& e = world.explorer();
    EXPECT_EQ(e.cFindNodeByID(QStringLiteral("M2")), world.subModel);
    EXPECT_EQ(e.cFindNodeByID(QStringLiteral("m2")), nullptr) << "ids compare exactly";
    EXPECT_EQ(e.cFindNodeByID(QStringLiteral("NONE")), nullptr);
    // A second node with M2, later in depth-first order than the first.
    QTreeWidgetItem* twin = kfgTreeAddNodeID(world.window.treProcessExplorer, world.processMap, QStringLiteral("Twin"),
                                             QStringLiteral("M2"));
    // The search goes down through M1 to its child M2 before it turns to M21, where the twin
    // hangs.
    EXPECT_EQ(e.cFindNodeByID(QStringLiteral("M2")), world.subModel);
    EXPECT_NE(twin, world.subModel);
    // An empty id finds the first node that holds none.
    EXPECT_EQ(e.cFindNodeByID(QString()), nullptr);
    // Built with the plain Qt constructor, so no id is stored in it; the nodes of TreeWorld all
    // hold one, which is why the same search found nothing before. The parent item takes
    // ownership.
    auto* bare = new QTreeWidgetItem(world.group, QStringList{QStringLiteral("bare")});
    EXPECT_EQ(e.cFindNodeByID(QString()), bare);
    EXPECT_EQ(e.FGetNodeID(bare), QString());
    EXPECT_EQ(e.FGetNodeID(nullptr), QString());
}

TEST(ProcessExplorerTree, ModelPathCoversParentModelsOnly)
{
    TreeWorld world;
    const kClassProcessExplorer& e = world.explorer();
    // The node itself is compared whatever its kind, then the walk goes up through parent models
    // and stops before the group. From M4 it passes M3 and M2 and finds M1; from M1 it does not
    // reach G1, yet G1 finds its own id. A null node gives false even for an empty id.
    const struct { QTreeWidgetItem* node; const char* id; bool found; } cases[] = {
        {world.subModel, "M2", true},
        {world.subModel, "M1", true},
        {world.subModel, "G1", false},
        {world.subModel, "P1", false},
        {world.deepModel, "M1", true},
        {world.model, "G1", false},
        {world.group, "G1", true},
        {world.group, "P1", false},
        {world.project, "P1", true},
        {nullptr, "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(e.cModelPathHasID(c.node, QLatin1String(c.id)), c.found)
            << (c.node ? c.node->text(0).toStdString() : std::string("null")) << " / " << c.id;
}

TEST(ProcessExplorerTree, SyncAndClearSelection)
{
    TreeWorld world;
    QTreeWidget* tree = world.window.treProcessExplorer;
    ASSERT_TRUE(world.explorer().cNodeSelect(world.subModel));
    // Moves only the tree's current item; CurrentNode stays at M2, and cSyncSelection brings the
    // tree back to it.
    tree->setCurrentItem(world.project);
    world.explorer().cSyncSelection();
    EXPECT_EQ(tree->currentItem(), world.subModel);
    world.explorer().cClearSelection();
    EXPECT_TRUE(tree->selectedItems().isEmpty());
}
