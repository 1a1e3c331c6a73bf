// The main window's shortcuts (quick links, rename keys, keys handed to the model window), its
// zoom box and the width of its explorer panel, on a real SQLite repository.

#include "ExplorerWorld.h"
#include "diagram/comTObj.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QTest>

namespace {

using explorertest::World;

// Counts the key presses a widget receives and takes them.
class ShortcutsKeyCounter : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() != QEvent::KeyPress)
            return false;
        ++Count;
        pEvent->accept();
        return true;
    }
    int Count = 0;
};

// Replaces the action's handler with a counter, so no dialog opens.
int* shortcutsCountTriggers(World& pWorld, const char* pAction)
{
    QAction* action = pWorld.window.cAction(QLatin1String(pAction));
    QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
    auto* count = new int(0);
    QObject::connect(action, &QAction::triggered, action, [count] { ++*count; });
    QObject::connect(action, &QObject::destroyed, [count] { delete count; });
    action->setEnabled(true);
    return count;
}

bool shortcutsPress(World& pWorld, int pKey, Qt::KeyboardModifiers pModifiers)
{
    // The action states follow each selection; the counters stand in for the rename commands.
    for (const char* name : {"actProjectRename", "actGroupRename", "actModelOneRename"})
        pWorld.window.cAction(QLatin1String(name))->setEnabled(true);
    QKeyEvent event(QEvent::KeyPress, pKey, pModifiers);
    return pWorld.window.FormKeyDown(&pWorld.window, &event);
}

// Occurrence OCC1 of model M1, stored and shown in M1's open window: the target of a quick link.
comTObj* shortcutsLinkedOccurrence(World& pWorld)
{
    if (!kfgInsertObjOcc(&pWorld.window.Services.qryMain, QStringLiteral("OCC1"), 1, QStringLiteral("OBJ1"),
                         QStringLiteral("M1"), 40, 40, 120, 60, 0, 0, 0, 0, QStringLiteral("tester"),
                         QStringLiteral("box"), 1, 0))
        return nullptr;
    TfrmModel* window = pWorld.openModel(1, QStringLiteral("M1"));
    window->resize(400, 300);
    return window->FObjControlBuild(1, 1, 0, QPoint(40, 40), 120, 60, 0, 1, 0, QStringLiteral("Tarea"),
                                    QStringLiteral("OBJ1"), QStringLiteral("OCC1"), {}, {}, {}, {}, {}, {}, {}, 0, 0,
                                    true, nullptr);
}

}  // namespace

TEST(ShortcutsZoomBox, SelectsTheNearestLevelLowerOnATieAndKeepsTheBoxBeyondItsItems)
{
    World world;
    const struct { double zoom; int before; int after; } cases[] = {
        {81.25, 0, 5}, {200, 2, 2}, {5, 7, 0}, {100, 0, 7}, {125, 0, 9}, {131.25, 3, 9},
    };
    for (const auto& c : cases) {
        world.window.cboZoom->setCurrentIndex(c.before);
        world.window.FZoomComboSync(c.zoom);
        EXPECT_EQ(world.window.cboZoom->currentIndex(), c.after) << c.zoom;
    }
}

TEST(ShortcutsLayout, ExplorerPanelWidthFollowsTheWindowWidth)
{
    World world;
    const struct { int window; int panel; } cases[] = {{1200, 280}, {1201, 343}, {2400, 343}, {2401, 463}, {900, 280}};
    for (const auto& c : cases) {
        world.window.resize(c.window, 700);
        world.window.FLayoutExplorerPanel();
        EXPECT_EQ(world.window.ExplorerWidth, c.panel) << c.window;
        EXPECT_EQ(world.window.pnlProcessExplorer->layout()->contentsMargins().left(), 5);
    }
    // A shown window lays its panel out when it is resized.
    world.window.resize(1000, 700);
    world.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&world.window));
    world.window.resize(1300, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(world.window.ExplorerWidth, 343);
    EXPECT_EQ(world.window.pnlProcessExplorer->width(), 343);
}

TEST(ShortcutsKeys, CtrlDigitIsAlwaysTakenAndAnEmptyOrStaleLinkDoesNothing)
{
    World world;
    QTreeWidgetItem* project = world.addProject(QStringLiteral("P1"), QStringLiteral("Proyecto"));
    world.window.LoadedProjects << QStringLiteral("P1");
    world.window.FExplorerNode_Select(QStringLiteral("P1"), true);
    ASSERT_EQ(world.window.ExplorerServices.ProcessExplorer.CurrentNode, project);
    // Slot 5 empty, top row and keypad.
    EXPECT_TRUE(shortcutsPress(world, Qt::Key_5, Qt::ControlModifier));
    EXPECT_TRUE(shortcutsPress(world, Qt::Key_5, Qt::ControlModifier | Qt::KeypadModifier));
    // A link whose occurrence is gone.
    world.window.Services.LinkSlots[2] = QStringLiteral("OCC-GONE");
    EXPECT_TRUE(shortcutsPress(world, Qt::Key_3, Qt::ControlModifier));
    EXPECT_FALSE(world.window.Navigating);
    EXPECT_EQ(world.window.ExplorerServices.ProcessExplorer.CurrentNode, project);

    // A key typed into a field stays there; Ctrl+5 reaching the window is taken, not typed.
    auto* field = new QLineEdit(world.window.pnlProcessExplorer);
    world.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&world.window));
    field->show();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("ab"));
    QTest::keyClick(field, Qt::Key_5, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("ab"));
}

TEST(ShortcutsKeys, QuickLinkOpensTheOccurrencesModelNodeAndSelectsTheOccurrence)
{
    World world;
    QTreeWidgetItem* project = world.addProject(QStringLiteral("P1"), QStringLiteral("Proyecto"));
    QTreeWidgetItem* group = world.addGroup(project, QStringLiteral("G1"), QStringLiteral("Grupo"));
    QTreeWidgetItem* model = world.addModel(group, QStringLiteral("M1"), QStringLiteral("Uno"), 1);
    world.window.LoadedProjects << QStringLiteral("P1");
    comTObj* target = shortcutsLinkedOccurrence(world);
    ASSERT_NE(target, nullptr);
    world.window.Services.LinkSlots[6] = QStringLiteral("OCC1");
    EXPECT_TRUE(shortcutsPress(world, Qt::Key_7, Qt::ControlModifier | Qt::KeypadModifier));
    EXPECT_EQ(world.window.ExplorerServices.ProcessExplorer.CurrentNode, model);
    EXPECT_TRUE(target->cSelected());
    EXPECT_FALSE(world.window.Navigating);
    // Without an occurrence id nothing is navigated.
    EXPECT_FALSE(world.window.FNavigateToOccurrence(QStringLiteral("M1"), QString()));
}

TEST(ShortcutsKeys, RenameKeysGoToTheModelWindowBelowTheFirstLevelOrWhileThePointerIsInIt)
{
    World world;
    QTreeWidgetItem* project = world.addProject(QStringLiteral("P1"), QStringLiteral("Proyecto"));
    QTreeWidgetItem* group = world.addGroup(project, QStringLiteral("G1"), QStringLiteral("Grupo"));
    QTreeWidgetItem* first = world.addModel(group, QStringLiteral("M1"), QStringLiteral("Uno"), 1);
    world.addModel(first, QStringLiteral("M2"), QStringLiteral("Dos"), 1);
    // Loaded already: selecting the project does not rebuild it.
    world.window.LoadedProjects << QStringLiteral("P1");
    int* projectRenames = shortcutsCountTriggers(world, "actProjectRename");
    int* groupRenames = shortcutsCountTriggers(world, "actGroupRename");
    int* modelRenames = shortcutsCountTriggers(world, "actModelOneRename");

    // Without a model window F2 and F3 rename by the level.
    const struct { const char* node; int key; int* counter; } renames[] = {
        {"P1", Qt::Key_F2, projectRenames}, {"G1", Qt::Key_F3, groupRenames}, {"M1", Qt::Key_F2, modelRenames}};
    for (const auto& r : renames) {
        ASSERT_TRUE(world.selectOnly(QLatin1String(r.node)));
        const int before = *r.counter;
        EXPECT_TRUE(shortcutsPress(world, r.key, {})) << r.node;
        EXPECT_EQ(*r.counter, before + 1) << r.node;
    }
    ASSERT_TRUE(world.selectOnly(QStringLiteral("M2")));
    EXPECT_FALSE(shortcutsPress(world, Qt::Key_F2, {}));
    EXPECT_EQ(*modelRenames, 1);

    TfrmModel* window = world.openModel(1, QStringLiteral("M2"));
    window->resize(400, 300);
    ShortcutsKeyCounter modelKeys;
    window->installEventFilter(&modelKeys);
    // Level 3: to the model window.
    EXPECT_TRUE(shortcutsPress(world, Qt::Key_F2, {}));
    EXPECT_EQ(modelKeys.Count, 1);
    EXPECT_EQ(*modelRenames, 1);
    // Level 2: a rename only while the pointer is outside the model window.
    ASSERT_TRUE(world.selectOnly(QStringLiteral("M1")));
    QPoint mouse(-20, 50);
    world.window.ModelZoom.MousePos = [&mouse](const TfrmModel*) { return mouse; };
    EXPECT_TRUE(shortcutsPress(world, Qt::Key_F2, {}));
    EXPECT_EQ(*modelRenames, 2);
    EXPECT_EQ(modelKeys.Count, 1);
    mouse = QPoint(30, 30);
    EXPECT_TRUE(shortcutsPress(world, Qt::Key_F2, {}));
    EXPECT_EQ(*modelRenames, 2);
    EXPECT_EQ(modelKeys.Count, 2);
    window->removeEventFilter(&modelKeys);
}

// With the explorer focused, the keys a person types there are the window's shortcuts: F2 and F3
// rename the selected node, Ctrl with a digit follows a quick link, F5 refreshes; none of them
// moves the tree's selection.
TEST(ShortcutsKeys, KeysTypedInTheFocusedExplorerAreTheWindowsShortcuts)
{
    World world;
    QTreeWidgetItem* project = world.addProject(QStringLiteral("P1"), QStringLiteral("Proyecto"));
    QTreeWidgetItem* group = world.addGroup(project, QStringLiteral("G1"), QStringLiteral("Grupo"));
    QTreeWidgetItem* model = world.addModel(group, QStringLiteral("M1"), QStringLiteral("Uno"), 1);
    world.window.LoadedProjects << QStringLiteral("P1");
    world.window.resize(1300, 800);
    world.window.show();
    world.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&world.window));
    int* projectRenames = shortcutsCountTriggers(world, "actProjectRename");
    int* groupRenames = shortcutsCountTriggers(world, "actGroupRename");
    int* refreshes = shortcutsCountTriggers(world, "actFileRefresh");
    QTreeWidget* tree = world.window.treProcessExplorer;
    const auto typeInTree = [&](int pKey, Qt::KeyboardModifiers pModifiers = {}) {
        for (const char* name : {"actProjectRename", "actGroupRename", "actFileRefresh"})
            world.window.cAction(QLatin1String(name))->setEnabled(true);
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key(pKey), pModifiers);
    };

    ASSERT_TRUE(world.selectOnly(QStringLiteral("P1")));
    typeInTree(Qt::Key_F2);
    EXPECT_EQ(*projectRenames, 1);
    ASSERT_TRUE(world.selectOnly(QStringLiteral("G1")));
    typeInTree(Qt::Key_F3);
    EXPECT_EQ(*groupRenames, 1);
    EXPECT_EQ(*projectRenames, 1);
    EXPECT_EQ(tree->currentItem(), group);
    typeInTree(Qt::Key_F5);
    EXPECT_EQ(*refreshes, 1);

    // Ctrl+4 follows slot 4 to its occurrence's model.
    comTObj* target = shortcutsLinkedOccurrence(world);
    ASSERT_NE(target, nullptr);
    world.window.Services.LinkSlots[3] = QStringLiteral("OCC1");
    typeInTree(Qt::Key_4, Qt::ControlModifier);
    EXPECT_EQ(world.window.ExplorerServices.ProcessExplorer.CurrentNode, model);
    EXPECT_TRUE(target->cSelected());
}

TEST(ShortcutsZoomBox, ChoosingALevelZoomsTheOpenModelAndTheCommandsStepIt)
{
    World world;
    world.addProject(QStringLiteral("P1"), QStringLiteral("Proyecto"));
    TfrmModel* window = world.openModel(1, QStringLiteral("M1"));
    window->resize(400, 300);
    window->FObjControlBuild(1, 1, 0, QPoint(40, 40), 120, 60, 0, 1, 0, QStringLiteral("Tarea"), QStringLiteral("OBJ1"),
                             QStringLiteral("OCC1"), {}, {}, {}, {}, {}, {}, {}, 0, 0, true, nullptr);
    world.window.ModelZoom.MousePos = [](const TfrmModel*) { return QPoint(-50, -50); };
    world.window.ModelZoom.SetCursorToPoint = [](const TfrmModel*, const QPoint&) {};
    window->SetZoom(75);
    world.window.FZoomComboSync(window->Zoom);
    emit world.window.cboZoom->activated(7);
    EXPECT_DOUBLE_EQ(window->Zoom, 100.0);
    EXPECT_EQ(world.window.cboZoom->currentIndex(), 7);
    const auto command = [&world](const char* pName) {
        // Enabled as the action states would with a model that may be zoomed.
        QAction* action = world.window.cAction(QLatin1String(pName));
        action->setEnabled(true);
        action->trigger();
    };
    command("actViewZoomIn");
    EXPECT_DOUBLE_EQ(window->Zoom, 112.5);
    EXPECT_EQ(world.window.cboZoom->currentIndex(), 8);
    command("actViewZoomOut");
    command("actViewZoomOut");
    EXPECT_DOUBLE_EQ(window->Zoom, 87.5);
    EXPECT_EQ(world.window.cboZoom->currentIndex(), 6);
}
