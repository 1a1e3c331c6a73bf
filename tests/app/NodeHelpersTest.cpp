// The main window's small explorer and placement services: the ids of a model and its
// sub-levels, the objects-repository group of a new project, a new project node, the rebuild
// of a loaded project, the placement of secondary windows and the copy mark of names.
#include "ExplorerWorld.h"

#include <QRegularExpression>

namespace {

// Two entry points are compared: FModelSubtreeIDs starts from a model id, FNodeSubtreeIDs from a
// tree node. Both must list a parent before its children and finish one branch before the next
// sibling.
TEST(NodeHelpers, SubtreeIdsAreDepthFirstWithoutPlaceholders)
{
    explorertest::World world;
    QTreeWidgetItem* project = world.addProject(QStringLiteral("P1"), QStringLiteral("Proyecto"));
    QTreeWidgetItem* group = world.addGroup(project, QStringLiteral("G1"), QStringLiteral("Grupo"));
    // The branch A, A1, A11 is three levels deep and B is its sibling, so a walk level by level
    // would put B before A1 and fail the comparison, which includes the order.
    QTreeWidgetItem* m = world.addModel(group, QStringLiteral("M"), QStringLiteral("M"), 20);
    QTreeWidgetItem* a = world.addModel(m, QStringLiteral("A"), QStringLiteral("A"), 20);
    QTreeWidgetItem* a1 = world.addModel(a, QStringLiteral("A1"), QStringLiteral("A1"), 20);
    world.addModel(a1, QStringLiteral("A11"), QStringLiteral("A11"), 20);
    world.addModel(m, QStringLiteral("B"), QStringLiteral("B"), 20);
    // A placeholder row is left out, its children are not.
    QTreeWidgetItem* placeholder = kfgTreeAddNodeID(world.window.treProcessExplorer, m, QStringLiteral("..."),
                                                    QStringLiteral("0"));
    // C hangs below the row with id 0, so it must follow B directly in the list of M, with no 0
    // between them.
    kfgTreeAddNodeID(world.window.treProcessExplorer, placeholder, QStringLiteral("C"), QStringLiteral("C"));
    // A quote in an id stays one bound value, never SQL text.
    world.addModel(group, QStringLiteral("X'1"), QStringLiteral("X"), 20);

    // With childrenOnly the starting id is dropped and nothing else changes, so the leaf B gives
    // an empty list. An id without a node in the tree still gives itself, or nothing when only
    // children are wanted.
    const struct
    {
        const char* model;
        bool childrenOnly;
        QStringList ids;
    } cases[] = {
        {"M", false, {"M", "A", "A1", "A11", "B", "C"}},
        {"M", true, {"A", "A1", "A11", "B", "C"}},
        {"A", false, {"A", "A1", "A11"}},
        {"B", false, {"B"}},
        {"B", true, {}},
        {"NOT-IN-TREE", false, {"NOT-IN-TREE"}},
        {"NOT-IN-TREE", true, {}},
        {"X'1", false, {"X'1"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(world.window.FModelSubtreeIDs(QString::fromUtf8(c.model), c.childrenOnly), c.ids)
            << c.model << " " << c.childrenOnly;
    EXPECT_EQ(TfrmMDI::FNodeSubtreeIDs(a, true), (QStringList{"A1", "A11"}));
    // A null node gives an empty list even when the start is wanted, unlike an unknown id, because
    // there is no id to return.
    EXPECT_TRUE(TfrmMDI::FNodeSubtreeIDs(nullptr, false).isEmpty());
}

TEST(NodeHelpers, RepositoryGroupIdIsTheLetterGAndABracedGuid)
{
    explorertest::World world;
    world.addProject(QStringLiteral("P1"), QStringLiteral("Proyecto"));
    ASSERT_TRUE(world.window.FRepositoryGroupCreate(QStringLiteral("P1")));
    AdoQuery* query = &world.window.Services.qryMain;
    ASSERT_TRUE(kfgQueryOpen(query,
                             QStringLiteral("SELECT GroupID, GroupLevel FROM dbGroup WHERE DatabaseID=:D AND "
                                            "Name='VIMO_Objects_Repository'"),
                             {{QStringLiteral("D"), QStringLiteral("P1")}}));
    ASSERT_EQ(query->RecordCount(), 1);
    query->First();
    const QString id = query->Fields(0)->AsString();
    // 39 characters are the letter G, two braces, 32 hexadecimal digits and four hyphens. The
    // pattern below also demands upper case digits.
    EXPECT_EQ(id.size(), 39);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^G\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"))
                    .match(id)
                    .hasMatch())
        << id.toStdString();
    EXPECT_EQ(query->Fields(1)->AsInteger(), 1);
    query->Close();
    EXPECT_FALSE(kfgTreeHasNodeID(world.window.treProcessExplorer, id)) << "the group is not shown here";
}

TEST(NodeHelpers, NewProjectNodeIsSortedInLoadedAndCurrent)
{
    explorertest::World world;
    // Zeta is in the tree first, so finding P1 at index 0 later shows that the new node was sorted
    // in and not appended.
    world.addProject(QStringLiteral("P2"), QStringLiteral("Zeta"));
    AdoQuery* query = &world.window.Services.qryMain;
    // Project and group are written to the database only. The group must be there before
    // FAddProjectNode runs, since that call reads it into the tree.
    ASSERT_TRUE(kfgInsertDatabase(query, QStringLiteral("P1"), QStringLiteral("Alfa"), QString(), QStringLiteral("t"),
                                  QStringLiteral("m")));
    ASSERT_TRUE(kfgInsertGroup(query, QStringLiteral("G1"), QStringLiteral("Grupo"), QStringLiteral("P1"), QString(),
                               QStringLiteral("t"), QStringLiteral("m")));
    ASSERT_TRUE(world.window.FAddProjectNode(QStringLiteral("Alfa"), QStringLiteral("P1")));
    QTreeWidget* tree = world.window.treProcessExplorer;
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(kfgTreeNodeID(tree->topLevelItem(0)), QStringLiteral("P1"));
    EXPECT_TRUE(world.window.LoadedProjects.contains(QStringLiteral("P1")));
    EXPECT_TRUE(kfgTreeHasNodeID(tree, QStringLiteral("G1"))) << "its groups were read";
    EXPECT_EQ(world.window.ExplorerServices.ProcessExplorer.CurrentNode, tree->topLevelItem(0));

    // A project never loaded is not rebuilt; a loaded one is, with the rows added meanwhile.
    EXPECT_FALSE(world.window.FProjectSubtreeReload(tree->topLevelItem(1)));
    EXPECT_EQ(tree->topLevelItem(1)->childCount(), 0);
    ASSERT_TRUE(kfgInsertGroup(query, QStringLiteral("G2"), QStringLiteral("Otro"), QStringLiteral("P1"), QString(),
                               QStringLiteral("t"), QStringLiteral("m")));
    EXPECT_TRUE(world.window.FProjectSubtreeReload(tree->topLevelItem(0)));
    EXPECT_TRUE(kfgTreeHasNodeID(tree, QStringLiteral("G2")));
}

TEST(NodeHelpers, DialogsArePlacedRightOfThePanelsBelowTheRibbonAndNeverPastTheEdge)
{
    explorertest::World world;
    TfrmMDI& main = world.window;
    main.setGeometry(100, 50, 1200, 800);
    // The expected positions derive from the frame as measured after setGeometry, so they hold
    // whatever border the platform adds.
    const QRect frame = main.frameGeometry();
    QWidget form;
    // The second form is too wide for the normal place and is moved left until 16 pixels remain at
    // the right, which leaves it 4 pixels from the frame's left edge. The odd sizes of the third
    // check that halves are cut: in a frame 1200 wide, (1200 - 301) / 2 gives 449.
    const struct
    {
        int width, height;
        bool centreX, centreY;
        int left, top;
    } cases[] = {
        {300, 200, false, false, frame.left() + main.pnlObjects->width() + main.pnlProcessExplorer->width() + 16,
         frame.top() + 97},
        {frame.width() - 20, 200, false, false, frame.left() + frame.width() - 16 - (frame.width() - 20), frame.top() + 97},
        {301, 201, true, true, frame.left() + (frame.width() - 301) / 2, frame.top() + (frame.height() - 201) / 2},
    };
    for (const auto& c : cases) {
        // The size must be set before the placement, which depends on it.
        form.resize(c.width, c.height);
        main.FPlaceDialog(&form, c.centreX, c.centreY);
        EXPECT_EQ(form.pos(), QPoint(c.left, c.top)) << c.width;
    }
}

TEST(NodeHelpers, CopyMarkPositionIsTheFirstBlankAndNumberSign)
{
    // Positions count from 1: the blank in "Tarea #01" is the sixth character. That leaves 0 free
    // for a name without a mark, where the function returns true. Of two marks the first counts,
    // and a number sign without a blank before it is none.
    const struct
    {
        const char* name;
        int position;
        bool none;
    } cases[] = {{"Tarea #01", 6, false}, {"Tarea", 0, true}, {"Tarea#01", 0, true}, {"A #1 #2", 2, false}, {"", 0, true}};
    for (const auto& c : cases) {
        // Starting at -1 shows that the function writes the position even when it finds no mark.
        int position = -1;
        EXPECT_EQ(TfrmMDI::FNameCopyMarkPos(QString::fromUtf8(c.name), position), c.none) << c.name;
        EXPECT_EQ(position, c.position) << c.name;
    }
}

}  // namespace
