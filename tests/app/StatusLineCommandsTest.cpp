// The status line, the explorer refresh, the model save and the model rename of the main window,
// on a real SQLite repository.

#include "ExplorerWorld.h"

#include <QAction>
#include <QLabel>

#include "util/kfgText.h"

namespace {

using explorertest::World;

// Reads the name straight from the dbModel row, so a rename check compares what was stored and not
// what the tree or a caption shows.
QString statusLineModelName(World& pWorld, const QString& pId)
{
    return kfgSelectString(&pWorld.window.Services.qryMain, QStringLiteral("Name"), QStringLiteral("dbModel"),
                           QStringLiteral("ModelID=:ModelID"), {{QStringLiteral("ModelID"), pId}});
}

// A first-level model as the explorer's builder reads it back (no parent model).
QTreeWidgetItem* statusLineAddModel(World& pWorld, QTreeWidgetItem* pGroup, const QString& pId, const QString& pName)
{
    // The row comes first, then a node with the same ID, so a refresh that rebuilds the tree from
    // the rows finds the model again under its group. A failed insert throws because this helper
    // returns a value, and the ASSERT macros of GoogleTest work only in functions returning void.
    if (!kfgInsertModel(&pWorld.window.Services.qryMain, pId, kfgTreeNodeID(pGroup), QString(), pName, 1, 1,
                        QString(), QStringLiteral("tester"), QStringLiteral("box")))
        throw std::runtime_error("model");
    return kfgTreeAddNodeID(pWorld.window.treProcessExplorer, pGroup, pName, pId);
}

}  // namespace

TEST(StatusLine, TextIsShownOnOneLineWithSingleBlanksAfterTwoLeadingBlanks)
{
    World world;
    // In the second case the outer blanks and the final line end go, the "\r\n  " and the three
    // blanks each shrink to one blank, and two blanks are put in front. Empty text still yields
    // those two blanks.
    const struct { const char* in; const char* shown; } cases[] = {
        {"Guardar", "  Guardar"},
        {"  Modelo\r\n  grabado   hoy \n", "  Modelo grabado hoy"},
        {"", "  "},
    };
    for (const auto& c : cases) {
        world.window.FShowStatus(QString::fromUtf8(c.in));
        EXPECT_EQ(world.window.staPanels[4]->text(), QString::fromUtf8(c.shown)) << c.in;
    }
    world.window.FShowStatusNoLog(QStringLiteral("a \r\n b"));
    EXPECT_EQ(world.window.staPanels[4]->text(), QStringLiteral("  a b"));
    // Clearing is not the same as showing empty text: the panel ends up without even the two
    // leading blanks.
    world.window.FClearStatus();
    EXPECT_TRUE(world.window.staPanels[4]->text().isEmpty());
}

TEST(StatusLine, RefreshWithoutSelectionSelectsNothingAndRecomputesTheActions)
{
    World world;
    world.addProject(QStringLiteral("P1"), QStringLiteral("Proyecto"));
    // A marker that the refresh has to overwrite; the check below only asks that the panel
    // changed, not what it now says.
    world.window.staPanels[3]->setText(QStringLiteral("stale"));
    world.window.actFileRefreshExecute(nullptr);
    EXPECT_EQ(world.window.ExplorerServices.ProcessExplorer.CurrentNode, nullptr);
    EXPECT_TRUE(world.window.treProcessExplorer->selectedItems().isEmpty());
    EXPECT_NE(world.window.staPanels[3]->text(), QStringLiteral("stale"));
}

TEST(StatusLine, RefreshRebuildsLoadedProjectsAndReselectsTheGroupWithoutAModelWindow)
{
    World world;
    QTreeWidgetItem* project = world.addProject(QStringLiteral("P1"), QStringLiteral("Proyecto"));
    QTreeWidgetItem* group = world.addGroup(project, QStringLiteral("G1"), QStringLiteral("Grupo"));
    QTreeWidgetItem* model = statusLineAddModel(world, group, QStringLiteral("M1"), QStringLiteral("Uno"));
    world.window.LoadedProjects << QStringLiteral("P1");
    ASSERT_TRUE(world.selectOnly(QStringLiteral("M1")));
    ASSERT_EQ(world.window.ExplorerServices.ProcessExplorer.CurrentNode, model);
    // Another client adds a model the tree does not know yet.
    ASSERT_TRUE(kfgInsertModel(&world.window.Services.qryMain, QStringLiteral("M2"), QStringLiteral("G1"),
                               QString(), QStringLiteral("Dos"), 1, 1, QString(), QStringLiteral("tester"),
                               QStringLiteral("box")));
    // Triggering the action, instead of calling the slot with a null sender, also covers its
    // connection and gives the refresh a command text to show in panel 4.
    QAction* refresh = world.window.cAction(QStringLiteral("actFileRefresh"));
    refresh->trigger();
    EXPECT_TRUE(kfgTreeHasNodeID(world.window.treProcessExplorer, QStringLiteral("M2")));
    // The current node is fetched again and compared by ID, since the rebuild may have replaced
    // the items that the pointers taken earlier refer to.
    const QTreeWidgetItem* current = world.window.ExplorerServices.ProcessExplorer.CurrentNode;
    ASSERT_NE(current, nullptr);
    // M1 was selected, but without an open model window the selection moves up to its group.
    EXPECT_EQ(kfgTreeNodeID(current), QStringLiteral("G1"));
    EXPECT_EQ(world.window.staPanels[4]->text(), QStringLiteral("  ") + kfgNormalizeText(refresh->text()));
}

TEST(StatusLine, RefreshSavesClosesAndReselectsTheOpenModel)
{
    World world;
    QTreeWidgetItem* project = world.addProject(QStringLiteral("P1"), QStringLiteral("Proyecto"));
    QTreeWidgetItem* group = world.addGroup(project, QStringLiteral("G1"), QStringLiteral("Grupo"));
    statusLineAddModel(world, group, QStringLiteral("M1"), QStringLiteral("Uno"));
    world.window.LoadedProjects << QStringLiteral("P1");
    ASSERT_TRUE(world.selectOnly(QStringLiteral("M1")));
    world.openModel(1, QStringLiteral("M1"));
    world.window.actFileRefreshExecute(nullptr);
    // The reselected model node opens its model again, in a new window read from the rebuilt rows.
    TfrmModel* reopened = world.window.FModelWindow();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->ModelID, QStringLiteral("M1"));
    // Exactly one subwindow shows that the old window was really closed and not left beside the
    // new one.
    EXPECT_EQ(world.window.pnlBackground->subWindowList().size(), 1);
    const QTreeWidgetItem* current = world.window.ExplorerServices.ProcessExplorer.CurrentNode;
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(kfgTreeNodeID(current), QStringLiteral("M1"));
}

TEST(StatusLine, RefreshAfterTheOpenModelWasDeletedFallsBackToItsGroup)
{
    World world;
    QTreeWidgetItem* project = world.addProject(QStringLiteral("P1"), QStringLiteral("Proyecto"));
    QTreeWidgetItem* group = world.addGroup(project, QStringLiteral("G1"), QStringLiteral("Grupo"));
    statusLineAddModel(world, group, QStringLiteral("M1"), QStringLiteral("Uno"));
    world.window.LoadedProjects << QStringLiteral("P1");
    ASSERT_TRUE(world.selectOnly(QStringLiteral("M1")));
    TfrmModel* window = world.openModel(1, QStringLiteral("M1"));
    // With the change flag set, the refresh meets a window with unsaved work whose row no longer
    // exists.
    window->Changed = true;
    // The result 1 is the number of rows deleted, which proves that M1 was stored and is now gone
    // before the refresh runs.
    ASSERT_EQ(kfgQueryExec(&world.window.Services.qryMain, QStringLiteral("DELETE FROM dbModel WHERE ModelID='M1'")),
              1);
    world.window.actFileRefreshExecute(nullptr);
    EXPECT_EQ(world.window.Services.pModelWindow, nullptr);
    EXPECT_FALSE(kfgTreeHasNodeID(world.window.treProcessExplorer, QStringLiteral("M1")));
    const QTreeWidgetItem* current = world.window.ExplorerServices.ProcessExplorer.CurrentNode;
    ASSERT_NE(current, nullptr);
    // The ID that was open can't be found any more, so the selection lands on the group that held
    // the model.
    EXPECT_EQ(kfgTreeNodeID(current), QStringLiteral("G1"));
}

TEST(StatusLine, SaveWithoutAModelWindowDoesNothingAndWithOneShowsTheCommand)
{
    World world;
    world.window.FShowStatus(QStringLiteral("antes"));
    QAction* save = world.window.cAction(QStringLiteral("actModelSave"));
    world.window.actModelSaveExecute(save);
    // The earlier text is still there, so without a model window the command leaves before it
    // touches the status line.
    EXPECT_EQ(world.window.staPanels[4]->text(), QStringLiteral("  antes"));

    QTreeWidgetItem* project = world.addProject(QStringLiteral("P1"), QStringLiteral("Proyecto"));
    QTreeWidgetItem* group = world.addGroup(project, QStringLiteral("G1"), QStringLiteral("Grupo"));
    statusLineAddModel(world, group, QStringLiteral("M1"), QStringLiteral("Uno"));
    TfrmModel* window = world.openModel(1, QStringLiteral("M1"));
    // Both fields start away from their resting values, so the checks for 0 and false can pass
    // only if the save resets them.
    window->EditMode = 3;
    window->Changed = true;
    world.window.actModelSaveExecute(save);
    // Unlike the refresh, a save keeps the same window open.
    EXPECT_EQ(world.window.Services.pModelWindow, window);
    EXPECT_EQ(window->EditMode, 0);
    EXPECT_FALSE(window->Changed);
    EXPECT_EQ(world.window.staPanels[4]->text(), QStringLiteral("  ") + kfgNormalizeText(save->text()));
}

TEST(StatusLine, ModelRenameChangesRowTreeAndCaptionOnlyForAnExistingModel)
{
    World world;
    QTreeWidgetItem* project = world.addProject(QStringLiteral("P1"), QStringLiteral("Proyecto"));
    QTreeWidgetItem* group = world.addGroup(project, QStringLiteral("G1"), QStringLiteral("Grupo"));
    QTreeWidgetItem* node = statusLineAddModel(world, group, QStringLiteral("M1"), QStringLiteral("Uno"));
    TfrmModel* window = world.openModel(1, QStringLiteral("M1"));
    window->ModelName = QStringLiteral("Uno");
    window->FCaptionUpdate();
    // Taken after the caption was rebuilt from "Uno", so the failed rename below is compared with
    // a caption that matches the model.
    const QString caption = window->windowTitle();

    // No row has this ID, so the rename returns false and must leave the node and the open window
    // as they were.
    EXPECT_FALSE(world.window.FModelRename(QStringLiteral("M-NONE"), QStringLiteral("Otro")));
    EXPECT_EQ(node->text(0), QStringLiteral("Uno"));
    EXPECT_EQ(window->windowTitle(), caption);

    // The name is normalized before it is stored: "  Nuevo \r\n nombre " becomes "Nuevo nombre",
    // and row, node and caption must all carry that same form.
    EXPECT_TRUE(world.window.FModelRename(QStringLiteral("M1"), QStringLiteral("  Nuevo \r\n nombre ")));
    EXPECT_EQ(statusLineModelName(world, QStringLiteral("M1")), QStringLiteral("Nuevo nombre"));
    EXPECT_EQ(node->text(0), QStringLiteral("Nuevo nombre"));
    // Only the start of the caption is fixed here: two blanks, the name, three blanks and the bar.
    // What follows the bar is left open.
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("  Nuevo nombre   |"))) << window->windowTitle().toStdString();
}
