// The explorer's clicks, keys, expansion, action popup, width steps and navigation commands,
// driven with real mouse and key events on a shown main window over a real repository.
#include "app/ExplorerWorld.h"

#include "diagram/comTObj.h"
#include "explorer/FormEditDatabase.h"
#include "explorer/FormEditGroup.h"
#include "explorer/FormEditModel.h"
#include "explorer/kClassProcessExplorer.h"
#include "core/FormSystemConfirmation.h"
#include "maintenance/FormDefrag.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "support/ModalSupport.h"
#include "support/RecordedMessages.h"
#include "util/kMessageWindows.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTest>
#include <QScrollBar>
#include <QSqlQuery>
#include <QToolButton>
#include <QWheelEvent>

using explorertest::World;

namespace {

// Real mouse and key events are driven into a shown main window whose tree holds one project (P1),
// one group (G1) and two first-level models, M1 with the sub-level M2 and M9 without any. A test
// turns a node into a viewport point with onText, onButton or rightOfText, hands the point to
// click, and reads the outcome from current() and the window's flags. The node pointers belong to
// the tree, so they hold only while the tree keeps those items.
struct EventsWorld : World
{
    // The window is sized, shown and exposed before the nodes are added: the points the tests
    // click come from visualItemRect, which needs a tree that is laid out, and the visibility
    // checks need a window that is really on screen.
    EventsWorld()
    {
        window.resize(2000, 900);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.Services.CurrentUserID = QStringLiteral("mvimo");
        window.Services.CertifyUser.UserID = QStringLiteral("mvimo");
        window.Services.CertifyUser.IsLogged = true;
        project = addProject(QStringLiteral("P1"), QStringLiteral("Project one"));
        group = addGroup(project, QStringLiteral("G1"), QStringLiteral("Group one"));
        model = addModel(group, QStringLiteral("M1"), QStringLiteral("Order handling"), 150);
        subModel = addModel(model, QStringLiteral("M2"), QStringLiteral("Order check"), 150);
        single = addModel(group, QStringLiteral("M9"), QStringLiteral("Single"), 150);
        window.LoadedProjects << QStringLiteral("P1");
        project->setExpanded(true);
        // With the group closed its models have no row, and visualItemRect gives an empty
        // rectangle for them. A test must expand the group before it clicks M1 or M9, and M1 as
        // well before it clicks M2.
        group->setExpanded(false);
    }
    QTreeWidget* tree() { return window.treProcessExplorer; }
    // The item's rectangle starts right of the indentation and is in viewport coordinates, so six
    // pixels in from its left edge, at mid-height, lies on the first letters of the caption.
    QPoint onText(QTreeWidgetItem* pNode) { const QRect r = tree()->visualItemRect(pNode); return {r.left() + 6, r.center().y()}; }
    // The expand button is drawn in the indentation, left of the item's rectangle. Half an
    // indentation back hits its middle: with an indentation of 20 and a rectangle starting at 40,
    // x is 30.
    QPoint onButton(QTreeWidgetItem* pNode) { const QRect r = tree()->visualItemRect(pNode); return {r.left() - tree()->indentation() / 2, r.center().y()}; }
    // The rectangle reaches to the column's right edge, not to the end of the caption, so this
    // point is on the row but beyond a short text.
    QPoint rightOfText(QTreeWidgetItem* pNode) { const QRect r = tree()->visualItemRect(pNode); return {r.right() - 3, r.center().y()}; }
    // Clicks go to the viewport, which is the widget that receives an item view's mouse events.
    // The click time is cleared first because the tree drops a click that follows another within
    // half a second; a test about that pause calls QTest::mouseClick itself and sets the time by
    // hand.
    void click(QPoint pPoint, Qt::MouseButton pButton = Qt::LeftButton)
    {
        window.LastTreeClickTime = QDateTime();  // a pause since the last click
        QTest::mouseClick(tree()->viewport(), pButton, {}, pPoint);
    }
    // This is the explorer's own idea of the selected node, which can differ from the tree's
    // currentItem(). It is null until a click or a command selects something.
    QTreeWidgetItem* current() { return window.ExplorerServices.ProcessExplorer.CurrentNode; }
    QTreeWidgetItem* project = nullptr;
    QTreeWidgetItem* group = nullptr;
    QTreeWidgetItem* model = nullptr;
    QTreeWidgetItem* subModel = nullptr;
    QTreeWidgetItem* single = nullptr;
};

}  // namespace

// The two clicks that must select nothing come first, while no node is current, so a null
// afterwards proves that neither selected. The first of them also opens the group, which gives the
// model clicked later a row.
TEST(ExplorerTreeEvents, LeftClicksSelectOnlyOnTheItemExceptForProjects)
{
    EventsWorld world;
    world.click(world.onButton(world.group));
    EXPECT_EQ(world.current(), nullptr) << "the expand button selects nothing";
    EXPECT_TRUE(world.group->isExpanded()) << "but expands the group";

    world.click(world.rightOfText(world.group));
    EXPECT_EQ(world.current(), nullptr) << "the space right of a group's text selects nothing";

    world.click(world.rightOfText(world.project));
    EXPECT_EQ(world.current(), world.project) << "a project reacts anywhere on its row";

    world.click(world.onText(world.model));
    EXPECT_EQ(world.current(), world.model);
    EXPECT_TRUE(world.window.FlagExplorerReady);
    EXPECT_FALSE(world.window.FlagTreeSelecting) << "the mouse-up ends the selection";

    // The few rows of this tree end far above the bottom of the viewport, so a point three pixels
    // above that bottom hits no item. The model selected before must stay selected.
    world.click(QPoint(5, world.tree()->viewport()->height() - 3));
    EXPECT_EQ(world.current(), world.model) << "empty tree space does nothing";
}

// A click remembers the tree's top row; when that node goes (a rebuild, a copy, a delete) the
// next expansion must not reach for it.
TEST(ExplorerTreeEvents, TheRememberedTopRowGoesWithItsNode)
{
    EventsWorld world;
    world.click(world.rightOfText(world.project));
    ASSERT_EQ(world.current(), world.project);
    ASSERT_TRUE(world.window.TreeTopItem.isValid());
    QTreeWidgetItem* second = world.addProject(QStringLiteral("P2"), QStringLiteral("Second"));
    world.addGroup(second, QStringLiteral("G2"), QStringLiteral("Group two"));
    // The explorer lets go of its current node before that node is deleted; otherwise CurrentNode
    // would point at a destroyed item when the second project expands.
    world.window.ExplorerServices.ProcessExplorer.cNodeSelect(nullptr);
    // takeTopLevelItem hands the item to the caller, and deleting it deletes its whole subtree.
    // From here on project, group, model, subModel and single all dangle, and the rest of the test
    // uses only the second project.
    delete world.tree()->takeTopLevelItem(world.tree()->indexOfTopLevelItem(world.project));
    EXPECT_FALSE(world.window.TreeTopItem.isValid());
    // The builder expands a rebuilt project; the tree then checks its remembered top row.
    second->setExpanded(true);
    EXPECT_TRUE(second->isExpanded());
    // The second project is now the first row, and expanding it must leave it at the top of the
    // viewport.
    EXPECT_EQ(world.tree()->itemAt(QPoint(1, 1)), second);
}

// Both later clicks bypass the click() helper, since it would clear the very time under test. With
// the time set to now the click on M9 is dropped and M1 stays current; with the time 600 ms back,
// past the half second, the same click selects M9.
TEST(ExplorerTreeEvents, ASecondClickWithinHalfASecondIsIgnored)
{
    EventsWorld world;
    world.group->setExpanded(true);
    world.click(world.onText(world.model));
    ASSERT_EQ(world.current(), world.model);
    // The first click's time, as it would be on a machine that handled it at once.
    world.window.LastTreeClickTime = QDateTime::currentDateTime();
    QTest::mouseClick(world.tree()->viewport(), Qt::LeftButton, {}, world.onText(world.single));
    EXPECT_EQ(world.current(), world.model);
    // Once the pause has passed the next click counts.
    world.window.LastTreeClickTime = QDateTime::currentDateTime().addMSecs(-600);
    QTest::mouseClick(world.tree()->viewport(), Qt::LeftButton, {}, world.onText(world.single));
    EXPECT_EQ(world.current(), world.single);
}

// A double click reaches the tree as two presses, and only one may toggle. Started closed, the
// double click on the text opens the group and the one on the button closes it again; a tree that
// toggled on both presses would end each time where it began. The second round starts open and
// runs the other way.
TEST(ExplorerTreeEvents, ADoubleClickTogglesAGroupOnceAndDoesNotUndoIt)
{
    for (const bool startExpanded : {false, true}) {
        EventsWorld world;
        world.group->setExpanded(startExpanded);
        QTest::mouseDClick(world.tree()->viewport(), Qt::LeftButton, {}, world.onText(world.group));
        EXPECT_EQ(world.group->isExpanded(), !startExpanded) << "started expanded: " << startExpanded;
        // A double click on the expand button: the second press must not undo the first.
        world.window.LastTreeClickTime = QDateTime();
        // The expansion and collapse times left by the double click on the text are cleared, so
        // that the one on the button is judged by itself and not as a quick repeat.
        world.window.LastExpandTime = world.window.LastCollapseTime = QDateTime();
        const bool before = world.group->isExpanded();
        QTest::mouseDClick(world.tree()->viewport(), Qt::LeftButton, {}, world.onButton(world.group));
        EXPECT_EQ(world.group->isExpanded(), !before) << "started expanded: " << startExpanded;
    }
}

// One click on a project's expand button opens or closes it, whether the project was selected
// before or not; the click also selects the project, its whole row being its own.
TEST(ExplorerTreeEvents, OneClickOnAProjectsExpandButtonTogglesIt)
{
    EventsWorld world;
    ASSERT_TRUE(world.project->isExpanded());
    ASSERT_EQ(world.current(), nullptr);
    // The project starts open and unselected. Click 1 closes it and selects it, clicks 2 to 4 act
    // on a project already selected, and click 4 leaves it open again, which the group's button
    // below needs to have a row.
    for (int click = 1; click <= 4; ++click) {
        SCOPED_TRACE(click);
        const bool before = world.project->isExpanded();
        // Clicks a person makes a second or more apart.
        world.window.LastExpandTime = world.window.LastCollapseTime = QDateTime();
        world.click(world.onButton(world.project));
        EXPECT_EQ(world.project->isExpanded(), !before);
        EXPECT_EQ(world.current(), world.project);
        EXPECT_FALSE(world.window.FlagTreeSelecting) << "the release ends the selection";
    }
    // The group's button within the open project still answers one click.
    world.group->setExpanded(false);
    world.click(world.onButton(world.group));
    EXPECT_TRUE(world.group->isExpanded());
    EXPECT_EQ(world.current(), world.project) << "the group's button selects nothing";
}

// Both selections are compared, the tree's current item and the explorer's current node, because a
// key handled by the view alone would move the first and leave the second behind.
// FlagAllowTreeChange must also be true once the keys are done.
TEST(ExplorerTreeEvents, KeysNeverMoveTheSelection)
{
    EventsWorld world;
    world.group->setExpanded(true);
    world.click(world.onText(world.model));
    ASSERT_EQ(world.current(), world.model);
    world.tree()->setFocus();
    // An ordinary tree view would act on each of these: the arrows, Home and End move the current
    // row, Left goes to the parent or closes a node, and a letter searches by caption, where S
    // would find the row "Single".
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End, Qt::Key_S, Qt::Key_Left})
        QTest::keyClick(world.tree(), key);
    EXPECT_EQ(world.tree()->currentItem(), world.model);
    EXPECT_EQ(world.current(), world.model);
    EXPECT_TRUE(world.group->isExpanded());
    EXPECT_TRUE(world.window.FlagAllowTreeChange);
}

TEST(ExplorerTreeEvents, RightClickOffersTheNodesActionsWithTheDeleteCaption)
{
    // The node is held as a pointer to a member because each case builds its own world; when the
    // table is filled no tree exists yet. It is turned into a real item by world.*(c.node).
    struct Case
    {
        const char* name;
        QTreeWidgetItem* EventsWorld::*node;
        const char* title;
        const char* deleteAction;
        QString caption;
        int image;
    };
    // The three nodes cover the choices behind the delete caption. M1 has M2 below it, so its
    // caption mentions the sub-levels and uses image 10; M9 has none and gets the short caption
    // with image 9; M2 is itself a sub-level, so another action and another popup title apply.
    const std::vector<Case> cases = {
        {"first level with sub-levels", &EventsWorld::model, "Acciones para el modelo de nivel 1", "actModelOneDelete",
         QStringLiteral("Borrar modelo con subniveles  /  Order handling"), 10},
        {"first level alone", &EventsWorld::single, "Acciones para el modelo de nivel 1", "actModelOneDelete",
         QStringLiteral("Borrar modelo  /  Single"), 9},
        {"sub-level", &EventsWorld::subModel, "Acciones para el modelo", "actModelDeleteSublevel",
         QStringLiteral("Borrar modelo  /  Order check"), 9},
    };
    for (const Case& c : cases) {
        EventsWorld world;
        world.group->setExpanded(true);
        // M2 gets a row only when M1 is open too; for the other two cases this changes nothing
        // that is checked.
        world.model->setExpanded(true);
        QTreeWidgetItem* node = world.*(c.node);
        world.click(world.onText(node), Qt::RightButton);
        EXPECT_EQ(world.current(), node) << c.name;
        ASSERT_TRUE(world.window.pnlSidebar_Explorer->isVisible()) << c.name;
        EXPECT_EQ(world.window.pnlPopup_Top->text(), QString::fromUtf8(c.title)) << c.name;
        QAction* remove = world.window.cAction(QLatin1String(c.deleteAction));
        EXPECT_EQ(remove->text(), c.caption) << c.name;
        EXPECT_EQ(remove->property("ImageIndex").toInt(), c.image) << c.name;
        // Project and group actions are not offered on a model.
        EXPECT_FALSE(world.window.findChild<QToolButton*>(QStringLiteral("btnProjectRename"))->isVisible()) << c.name;
        EXPECT_FALSE(world.window.findChild<QToolButton*>(QStringLiteral("btnGroupDelete"))->isVisible()) << c.name;
    }
}

// The popup's side depends on where the clicked row is in the viewport. Forty more projects give
// the tree rows far down, and scrolling P1 to the top puts its row in the upper half.
TEST(ExplorerTreeEvents, PopupSitsBelowARowInTheUpperHalfAndAboveItInTheLower)
{
    EventsWorld world;
    for (int i = 0; i < 40; ++i) {
        const QString id = QStringLiteral("PX%1").arg(i, 2, 10, QLatin1Char('0'));
        world.addProject(id, QStringLiteral("Zeta %1").arg(i, 2, 10, QLatin1Char('0')));
        world.window.LoadedProjects << id;
    }
    world.tree()->scrollToItem(world.project, QAbstractItemView::PositionAtTop);
    QFrame* popup = world.window.pnlSidebar_Explorer;

    world.click(world.onText(world.project), Qt::RightButton);
    ASSERT_TRUE(popup->isVisible());
    // The row's rectangle is in viewport coordinates while the popup's y is compared in window
    // coordinates, so the corner is mapped to the window first.
    const QRect upperRow(world.tree()->viewport()->mapTo(&world.window, world.tree()->visualItemRect(world.project).topLeft()),
                         world.tree()->visualItemRect(world.project).size());
    EXPECT_GT(popup->y(), upperRow.bottom()) << "upper half: below the row";
    EXPECT_TRUE(world.window.findChild<QToolButton*>(QStringLiteral("btnProjectRename"))->isVisible());

    // Escape closes it.
    QTest::keyClick(world.tree(), Qt::Key_Escape);
    EXPECT_FALSE(popup->isVisible());

    QTreeWidgetItem* low = nullptr;
    // The loop keeps the last project that is wholly visible and starts in the lowest third, clear
    // of the middle where the side changes. In a viewport 800 high, 800 * 2 / 3 is 533, so the
    // row's top must be above 533 in value and its bottom under 800.
    for (int i = 0; i < world.tree()->topLevelItemCount(); ++i) {
        QTreeWidgetItem* child = world.tree()->topLevelItem(i);
        const QRect r = world.tree()->visualItemRect(child);
        if (r.isValid() && r.top() > world.tree()->viewport()->height() * 2 / 3 && r.bottom() < world.tree()->viewport()->height())
            low = child;
    }
    ASSERT_NE(low, nullptr);
    world.click(world.onText(low), Qt::RightButton);
    ASSERT_TRUE(popup->isVisible());

    const int rowTop = world.tree()->viewport()->mapTo(&world.window, world.tree()->visualItemRect(low).topLeft()).y();
    // The popup ends one pixel short of the row. With a row top of 600 and a popup 200 high, y is
    // 399, the popup covers 399 to 598, and pixel row 599 stays free.
    EXPECT_EQ(popup->y() + popup->height(), rowTop - 1) << "lower half: above the row";
}

// Each mouse button gets its own world because the second click closes the popup. The title is
// tried first, while the popup is still open; the click on the objects panel must then both hide
// the frame and clear PopupControl.
TEST(ExplorerTreeEvents, PopupClosesOnAClickElsewhereButNotOnItsTitle)
{
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        EventsWorld world;
        world.click(world.onText(world.project), Qt::RightButton);
        QFrame* popup = world.window.pnlSidebar_Explorer;
        ASSERT_TRUE(popup->isVisible());
        QTest::mouseClick(world.window.pnlPopup_Top, button, {}, QPoint(5, 5));
        EXPECT_TRUE(popup->isVisible()) << "title click, button " << button;
        QTest::mouseClick(world.window.pnlObjects, button, {}, QPoint(5, 5));
        EXPECT_FALSE(popup->isVisible()) << "button " << button;
        EXPECT_EQ(world.window.PopupControl, nullptr);
    }
}

// The width is the text plus the glyph plus a fixed 8, with 4 more between text and glyph when
// both are present. For a text 40 wide and a glyph of 16 that gives 48 for text only, 24 for glyph
// only and 68 for both; a null button gives 0. The function is static, so no main window is
// needed.
TEST(ExplorerTreeEvents, SpeedButtonWidthFromTextGlyphAndSpacing)
{
    QToolButton textOnly;
    textOnly.setText(QStringLiteral("&Borrar"));
    const int text = textOnly.fontMetrics().horizontalAdvance(QStringLiteral("Borrar"));
    EXPECT_EQ(TfrmMDI::FSpeedButtonWidth(&textOnly), text + 8) << "the ampersand is not measured";
    QToolButton glyphOnly;
    QPixmap glyph(16, 16);
    glyph.fill(Qt::red);
    glyphOnly.setIcon(QIcon(glyph));
    glyphOnly.setIconSize(QSize(16, 16));
    EXPECT_EQ(TfrmMDI::FSpeedButtonWidth(&glyphOnly), 16 + 8);
    glyphOnly.setText(QStringLiteral("Borrar"));
    EXPECT_EQ(TfrmMDI::FSpeedButtonWidth(&glyphOnly), text + 16 + 4 + 8) << "spacing only with both";
    EXPECT_EQ(TfrmMDI::FSpeedButtonWidth(nullptr), 0);
}

// One step is 60 pixels and must reach both the panel and the stored ExplorerWidth. Thirty steps
// would be 1800 pixels, far more than the 610 between the limits, so both loops are sure to run
// into them.
TEST(ExplorerTreeEvents, WidthStepsStayBetweenTheirLimits)
{
    EventsWorld world;
    QAction* grow = world.window.cAction(QStringLiteral("actExplorerWidthIncrease"));
    QAction* shrink = world.window.cAction(QStringLiteral("actExplorerWidthDecrease"));
    const int start = world.window.pnlProcessExplorer->width();
    grow->trigger();
    EXPECT_EQ(world.window.pnlProcessExplorer->width(), start + 60);
    EXPECT_EQ(world.window.ExplorerWidth, start + 60);
    for (int i = 0; i < 30; ++i)
        grow->trigger();
    EXPECT_LE(world.window.pnlProcessExplorer->width(), 890);
    // A step is taken as long as it ends within 890. From 830 one more step would still fit
    // exactly, so growth must stop above 830.
    EXPECT_GT(world.window.pnlProcessExplorer->width(), 830);
    for (int i = 0; i < 30; ++i)
        shrink->trigger();
    EXPECT_GE(world.window.pnlProcessExplorer->width(), 280);
    // The same holds downwards: from 340 a step still reaches 280, so shrinking must stop at 339
    // or less.
    EXPECT_LE(world.window.pnlProcessExplorer->width(), 339);
}

// Colours are read from a picture of the window, four pixels inside the row's right end, where the
// short captions do not reach and the background shows. The unselected group's row is sampled too,
// so that a tree painted red all over would fail.
TEST(ExplorerTreeEvents, TheSelectedRowIsPaintedRed)
{
    EventsWorld world;
    world.click(world.onText(world.project));
    ASSERT_EQ(world.tree()->currentItem(), world.project);
    QApplication::processEvents();
    const QImage picture = world.window.grab().toImage();
    picture.save(QStringLiteral("explorer-tree-selected.png"));
    const QRect row = world.tree()->visualItemRect(world.project);
    const QPoint inRow = world.tree()->viewport()->mapTo(&world.window, QPoint(row.right() - 4, row.center().y()));
    const QColor selected = picture.pixelColor(inRow);
    EXPECT_TRUE(selected.red() >= 230 && selected.green() <= 40 && selected.blue() <= 40) << selected.name().toStdString();
    const QRect other = world.tree()->visualItemRect(world.group);
    const QPoint inOther = world.tree()->viewport()->mapTo(&world.window, QPoint(other.right() - 4, other.center().y()));
    EXPECT_FALSE(picture.pixelColor(inOther).red() >= 230 && picture.pixelColor(inOther).green() <= 40);
}

// ---- navigation ----

TEST(ExplorerNavigation, SelectByIdFindsTheFirstProjectOrTheNode)
{
    {
        // The plain World has no project, so the id "0" finds nothing and the call returns false;
        // the explorer must still be marked ready afterwards.
        World empty;
        EXPECT_FALSE(empty.window.FExplorerNode_Select(QStringLiteral("0"), true));
        EXPECT_TRUE(empty.window.FlagExplorerReady);
    }
    EventsWorld world;
    // The id "0" stands for the first project in the tree, here P1; other values are looked up as
    // node ids.
    EXPECT_TRUE(world.window.FExplorerNode_Select(QStringLiteral("0"), true));
    EXPECT_EQ(world.current(), world.project);
    // An unknown id returns false. The calls that follow show that a failed look-up does not keep
    // later ones from working.
    EXPECT_FALSE(world.window.FExplorerNode_Select(QStringLiteral("NOPE"), true));
    EXPECT_TRUE(world.window.FExplorerNode_Select(QStringLiteral("G1"), true));
    EXPECT_EQ(world.current(), world.group);
    // M2 is two levels below a group this test does not expand, so the search goes through the
    // nodes and not through the visible rows. None of the selections may leave an entry in the
    // history, and recording must be on again at the end.
    EXPECT_TRUE(world.window.FExplorerNode_Select(QStringLiteral("M2"), false));
    EXPECT_EQ(world.current(), world.subModel);
    EXPECT_TRUE(world.window.ModelHistory.isEmpty());
    EXPECT_TRUE(world.window.FlagRecordHistory);
}

// The history is set by hand to M1, M9, M2 with the index on M2, after M2 was opened for real so
// that a model window exists. Previous takes the index from 2 to 1 (M9) and from 1 to 0 (M1). Each
// step must move three things together: the index, the explorer's node and the model in the
// window.
TEST(ExplorerNavigation, PreviousAndNextWalkTheHistory)
{
    EventsWorld world;
    TfrmMDI& w = world.window;
    ASSERT_TRUE(w.FModelOpen(QStringLiteral("M2"), true));
    w.ModelHistory = {QStringLiteral("M1"), QStringLiteral("M9"), QStringLiteral("M2")};
    w.ModelHistoryIndex = 2;
    w.actExplorerLevelPreviousExecute();
    EXPECT_EQ(w.ModelHistoryIndex, 1);
    EXPECT_EQ(world.current(), world.single);
    ASSERT_NE(w.FModelWindow(), nullptr);
    EXPECT_EQ(w.FModelWindow()->ModelID, QStringLiteral("M9"));
    w.actExplorerLevelPreviousExecute();
    EXPECT_EQ(w.ModelHistoryIndex, 0);
    EXPECT_EQ(world.current(), world.model);
    EXPECT_EQ(w.FModelWindow()->ModelID, QStringLiteral("M1"));
    // The index is already 0 and M1 is current, so a Previous that selected M1 again would go
    // unnoticed. Selecting the group first makes it visible.
    world.window.ExplorerServices.ProcessExplorer.cNodeSelect(world.group);
    w.actExplorerLevelPreviousExecute();
    EXPECT_EQ(w.ModelHistoryIndex, 0);
    EXPECT_EQ(world.current(), world.group) << "a third Previous does nothing";
    EXPECT_EQ(w.ModelHistory.size(), 3) << "stepping never changes the list";
    // Next walks forward again, opening without recording.
    w.actExplorerLevelNextExecute();
    EXPECT_EQ(w.ModelHistoryIndex, 1);
    EXPECT_EQ(w.FModelWindow()->ModelID, QStringLiteral("M9"));
    EXPECT_EQ(w.ModelHistory.size(), 3);
}

// GONE has no node in the tree. With the index on the last entry Next has nowhere to go and
// selects nothing, and Previous steps back to M1. In the second list Next starts at 0, passes over
// index 1 and stops at 2 on M9.
TEST(ExplorerNavigation, HistoryEntriesOfDeletedModelsAreSkipped)
{
    EventsWorld world;
    TfrmMDI& w = world.window;
    w.ModelHistory = {QStringLiteral("M1"), QStringLiteral("GONE")};
    w.ModelHistoryIndex = 1;
    w.actExplorerLevelNextExecute();
    EXPECT_EQ(w.ModelHistoryIndex, 1);
    EXPECT_EQ(world.current(), nullptr);
    w.actExplorerLevelPreviousExecute();
    EXPECT_EQ(w.ModelHistoryIndex, 0);
    EXPECT_EQ(world.current(), world.model);

    w.ModelHistory = {QStringLiteral("M1"), QStringLiteral("GONE"), QStringLiteral("M9")};
    w.ModelHistoryIndex = 0;
    w.actExplorerLevelNextExecute();
    EXPECT_EQ(w.ModelHistoryIndex, 2) << "Next walks over the deleted entry";
    EXPECT_EQ(world.current(), world.single);
}

// The entries "0" to "400" are 401 in number, one over the limit. The oldest, "0", drops out,
// which leaves "1" to "400", and the index points at the newest entry, 399.
TEST(ExplorerNavigation, TheHistoryKeepsTheLatest400)
{
    EventsWorld world;
    for (int i = 0; i < 401; ++i)
        world.window.FModelHistoryAdd(QString::number(i));
    ASSERT_EQ(world.window.ModelHistory.size(), 400);
    EXPECT_EQ(world.window.ModelHistory.first(), QStringLiteral("1"));
    EXPECT_EQ(world.window.ModelHistory.last(), QStringLiteral("400"));
    EXPECT_EQ(world.window.ModelHistoryIndex, 399);
}

TEST(ExplorerNavigation, LevelCommandsClimbAndDescend)
{
    EventsWorld world;
    TfrmMDI& w = world.window;
    // A step names an action, the node selected before it and the node expected after it; where
    // the two nodes are the same the command must leave the selection alone.
    struct Step
    {
        const char* action;
        QTreeWidgetItem* EventsWorld::*from;
        QTreeWidgetItem* EventsWorld::*to;
    };
    // Up goes to the parent node and stops at the project. Macro goes to the first-level model,
    // which for M1 is itself. Down goes to the first child, so M9, having none, stays.
    const std::vector<Step> steps = {
        {"actExplorerLevelUp", &EventsWorld::model, &EventsWorld::group},
        {"actExplorerLevelUp", &EventsWorld::group, &EventsWorld::project},
        {"actExplorerLevelUp", &EventsWorld::project, &EventsWorld::project},
        // No object opens this sub-level: there is no occurrence to go up to.
        {"actExplorerLevelUp", &EventsWorld::subModel, &EventsWorld::subModel},
        {"actExplorerLevelMacro", &EventsWorld::model, &EventsWorld::model},
        {"actExplorerLevelMacro", &EventsWorld::subModel, &EventsWorld::model},
        {"actExplorerLevelDown", &EventsWorld::group, &EventsWorld::model},
        {"actExplorerLevelDown", &EventsWorld::single, &EventsWorld::single},
    };
    for (const Step& s : steps) {
        w.ExplorerServices.ProcessExplorer.cNodeSelect(world.*(s.from));
        // Triggering a disabled QAction does nothing. Without enabling it first, the steps that
        // expect no movement would pass without running the command.
        w.cAction(QLatin1String(s.action))->setEnabled(true);
        w.cAction(QLatin1String(s.action))->trigger();
        EXPECT_EQ(world.current(), world.*(s.to)) << s.action << " from " << (world.*(s.from))->text(0).toStdString();
    }
    // The group starts closed and this test does not expand it itself, so its being open is the
    // work of the commands.
    EXPECT_TRUE(world.group->isExpanded()) << "Level down opens the node";
}

// Level up from a sub-level model opens its parent model at the occurrence of the object whose
// sub-level it is, clicked on the favourites bar.
TEST(ExplorerNavigation, LevelUpFromASubLevelOpensTheParentAtItsOwningObject)
{
    EventsWorld world;
    AdoQuery* q = &world.window.Services.qryMain;
    ASSERT_TRUE(kfgInsertObject(q, QStringLiteral("O-OWNER"), QStringLiteral("G1"), QStringLiteral("Check order"), 190,
                                QString(), QString(), QStringLiteral("tester"), QStringLiteral("box"), 2));
    // Object O-OWNER becomes the owner of sub-level M2 through this column; the result 1 confirms
    // that exactly one row was changed.
    ASSERT_EQ(kfgQueryExec(q, QStringLiteral("UPDATE dbObject SET ModelIDChild='M2' WHERE ObjectID='O-OWNER'")), 1);
    // The same object also occurs in M9, and that occurrence is inserted first. Level up must
    // choose the one in M1, the parent of M2, and not just the first it finds.
    ASSERT_TRUE(kfgInsertObjOcc(q, QStringLiteral("S-OTHER"), 190, QStringLiteral("O-OWNER"), QStringLiteral("M9"), 64,
                                64, 160, 80, 0, -1, -1, -1, QStringLiteral("tester"), QStringLiteral("box"), 1, 0));
    ASSERT_TRUE(kfgInsertObjOcc(q, QStringLiteral("S-OWNER"), 190, QStringLiteral("O-OWNER"), QStringLiteral("M1"), 320,
                                160, 160, 80, 0, -1, -1, -1, QStringLiteral("tester"), QStringLiteral("box"), 1, 0));
    world.group->setExpanded(true);
    world.model->setExpanded(true);
    world.click(world.onText(world.subModel));
    ASSERT_EQ(world.current(), world.subModel);
    auto* up = world.window.findChild<QToolButton*>(QStringLiteral("btnFav_ExplorerLevelUp"));
    ASSERT_NE(up, nullptr);
    // A click sent to a hidden or disabled button would have no effect, so this is settled before
    // the click.
    ASSERT_TRUE(up->isVisible() && up->isEnabled());
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(world.current(), world.model);
    TfrmModel* open = world.window.FModelWindow();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->ModelID, QStringLiteral("M1"));
    comTObj* owner = nullptr;
    for (comTObj* object : open->cObjects())
        if (object->cObjectOccID == QStringLiteral("S-OWNER"))
            owner = object;
    ASSERT_NE(owner, nullptr);
    EXPECT_TRUE(owner->cSelected());
}

// With M1 selected three triggers hide, show and hide again. The panel is therefore hidden when
// the group is selected, so the next trigger has something to show; the one after it would hide
// the panel if the command still alternated.
TEST(ExplorerNavigation, ShowHideAlternatesWithAModelOpenAndAlwaysShowsForAGroup)
{
    EventsWorld world;
    TfrmMDI& w = world.window;
    world.openModel(150, QStringLiteral("M1"));
    w.ExplorerServices.ProcessExplorer.cNodeSelect(world.model);
    QAction* showHide = w.cAction(QStringLiteral("actExplorerShowHide"));
    showHide->setEnabled(true);
    showHide->trigger();
    EXPECT_EQ(w.staPanels[4]->text(), QStringLiteral("  Process Explorer fue escondido"));
    EXPECT_EQ(w.pnlProcessExplorer->width(), 0);
    showHide->trigger();
    EXPECT_EQ(w.staPanels[4]->text(), QStringLiteral("  Process Explorer es visible"));
    EXPECT_GT(w.pnlProcessExplorer->width(), 0);
    showHide->trigger();
    ASSERT_EQ(w.pnlProcessExplorer->width(), 0);
    w.ExplorerServices.ProcessExplorer.cNodeSelect(world.group);
    showHide->trigger();
    EXPECT_GT(w.pnlProcessExplorer->width(), 0);
    showHide->trigger();
    EXPECT_GT(w.pnlProcessExplorer->width(), 0) << "with a group selected it only shows";
    EXPECT_EQ(world.current(), world.group);
}

// One wheel notch is an angle delta of 120, and it must move the bar by one single step instead of
// Qt's usual several lines. From 2, with a single step of 1, one notch down gives 3 and two
// notches up give 1. The start at 2 and a maximum above 3 keep the ends of the bar out of the
// result.
TEST(ExplorerTreeEvents, TheWheelScrollsTheTreeOneLinePerStep)
{
    EventsWorld world;
    for (int i = 0; i < 60; ++i) {
        const QString id = QStringLiteral("PW%1").arg(i, 2, 10, QLatin1Char('0'));
        world.addProject(id, QStringLiteral("Wheel %1").arg(i, 2, 10, QLatin1Char('0')));
    }
    // The scroll bar's range follows the new rows only after the pending layout has run, so it is
    // read after the events are processed.
    QApplication::processEvents();
    QScrollBar* bar = world.tree()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 3);
    const auto wheel = [&](int pDelta) {
        const QPoint at(20, 20);
        QWheelEvent event(at, world.tree()->viewport()->mapToGlobal(at), QPoint(), QPoint(0, pDelta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent delivers the event before it returns, so the bar can be read right after each
        // call.
        QApplication::sendEvent(world.tree()->viewport(), &event);
    };
    bar->setValue(2);
    wheel(-120);
    EXPECT_EQ(bar->value(), 2 + bar->singleStep());
    wheel(120);
    wheel(120);
    EXPECT_EQ(bar->value(), 2 - bar->singleStep());
    const int before = bar->value();
    wheel(0);
    EXPECT_EQ(bar->value(), before);
}

// A project whose objects-repository group cannot be made again (the repository refuses the
// row): the click rebuilds the tree once and leaves the project unselected, instead of
// refreshing for ever.
TEST(ExplorerTreeEvents, AnObjectsRepositoryThatCannotBeMadeRefreshesOnce)
{
    EventsWorld world;
    QSqlQuery(world.window.Services.pConnection->database())
        .exec(QStringLiteral("DELETE FROM dbGroup WHERE Name='VIMO_Objects_Repository'"));
    // The trigger makes the database abort every insert into dbGroup. With the group also deleted
    // above, the click finds no objects repository and each attempt to make one fails.
    ASSERT_TRUE(QSqlQuery(world.window.Services.pConnection->database())
                    .exec(QStringLiteral("CREATE TRIGGER no_groups BEFORE INSERT ON dbGroup BEGIN SELECT RAISE(ABORT, 'no'); END")));
    int refreshes = 0;
    QObject::connect(world.window.cAction(QStringLiteral("actFileRefresh")), &QAction::triggered, &world.window,
                     [&] { ++refreshes; });
    world.click(world.onText(world.project));
    // The counter listens to the refresh action itself, so a rebuilt tree that tried again would
    // raise it to 2. After the rebuild the node pointers of the world can no longer be relied on,
    // and the test reads only the explorer's state.
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(world.window.ExplorerServices.ProcessExplorer.NodeSelected);
}

// A model's click reads its project's objects repository and its type together; a project that
// lost the group gets it again from the look-up that makes it, and the model's type still comes.
TEST(ExplorerTreeEvents, AModelsClickMakesItsProjectsMissingObjectsRepositoryAndReadsItsType)
{
    EventsWorld world;
    QSqlDatabase database = world.window.Services.pConnection->database();
    // The ids are read straight from the table, past the explorer's own state, and all of them are
    // returned so that a group made twice would show as two entries.
    const auto repositories = [&database] {
        QSqlQuery query(database);
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT GroupID FROM dbGroup WHERE DatabaseID='P1' AND Name='VIMO_Objects_Repository'")));
        QStringList ids;
        while (query.next())
            ids << query.value(0).toString();
        return ids;
    };
    kClassProcessExplorer& explorer = world.window.ExplorerServices.ProcessExplorer;
    world.group->setExpanded(true);
    // Both rounds use the same world: first with the group in place, then with it deleted.
    for (const bool lost : {false, true}) {
        SCOPED_TRACE(lost ? "group lost" : "group there");
        if (lost) {
            ASSERT_TRUE(QSqlQuery(database).exec(QStringLiteral("DELETE FROM dbGroup WHERE Name='VIMO_Objects_Repository'")));
            // The first round left M9 current. Clicking the project takes the selection away from
            // it, so that the click on M9 below is a change of node again.
            world.click(world.onText(world.project));
        }
        world.click(world.onText(world.single));
        ASSERT_EQ(world.current(), world.single);
        const QStringList made = repositories();
        ASSERT_EQ(made.size(), 1);
        EXPECT_EQ(explorer.RepositoryID, made.front());
        EXPECT_EQ(explorer.ModelID, QStringLiteral("M9"));
        EXPECT_EQ(explorer.ModelType, 150);
        EXPECT_EQ(explorer.LevelCode, 1);
    }
}

// ---- the popup's commands, one level after another ----

namespace {

// Answers every question Yes and keeps its text.
struct YesToAll : kConfirmationWindow
{
    // One entry is added for each time the window is shown, so the size of the list is the number
    // of questions asked.
    QStringList asked;
    QString text;
    void FSetMessage(const QString& pText) override { text = pText; }
    void FSetButtonsYesNo(bool) override {}
    void FSetButtonsYesNoCancel(bool) override {}
    // It returns at once without a modal loop. The text must have been set by FSetMessage before
    // this call, because it is copied here.
    void cShowModal() override { asked << text; }
    bool cAnswerYes() const override { return true; }
    bool cAnswerCancel() const override { return false; }
};

// Adds to the events world what the popup commands need: recorders in place of the program's
// message and question windows, a sub-level model that can be deleted, and helpers that go through
// the popup as a user does and read the result back from the repository.
struct PopupWorld : EventsWorld
{
    // The base has already built the tree and both recorders are constructed when this body runs,
    // so model is valid and the addresses registered are those of live members.
    PopupWorld()
    {
        kfgRegisterSystemWindows(&messages, &confirmation);
        // The deletion takes ids of fewer than three characters for none.
        review = addModel(model, QStringLiteral("M1-REVIEW"), QStringLiteral("Order review"), 150);
    }
    // The registration holds addresses of this object's members. The destructor's body runs before
    // the members are destroyed, so withdrawing it here leaves no pointer to them behind.
    ~PopupWorld() { kfgRegisterSystemWindows(nullptr, nullptr); }

    // The user right-clicks the node's text and, in the popup that opens, clicks the button.
    // Empty when it went so; else what the user met instead.
    std::string fromPopup(QTreeWidgetItem* pNode, const char* pTitle, const char* pButton)
    {
        // A row outside the viewport could not be clicked, so it is brought into view before its
        // point is calculated.
        tree()->scrollToItem(pNode);
        click(onText(pNode), Qt::RightButton);
        if (current() != pNode)
            return "the right click did not select the node";
        if (!window.pnlSidebar_Explorer->isVisible())
            return "no popup";
        if (window.pnlPopup_Top->text() != QString::fromUtf8(pTitle))
            return "popup titled " + window.pnlPopup_Top->text().toStdString();
        auto* button = window.pnlSidebar_Explorer->findChild<QToolButton*>(QLatin1String(pButton));
        if (!button || !button->isVisible() || !button->isEnabled())
            return std::string(pButton) + " not offered";
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        return {};
    }
    QString field(const QString& pSql)
    {
        AdoQuery* query = &window.Services.qryAux2;
        if (!kfgQueryOpen(query, pSql))
            return QStringLiteral("<failed>");
        return query->Eof() ? QStringLiteral("<none>") : query->Fields(0)->AsString();
    }
    // Looks at direct children only and compares the whole caption; the first match wins and null
    // means there is none.
    static QTreeWidgetItem* child(QTreeWidgetItem* pParent, const QString& pText)
    {
        for (int i = 0; i < pParent->childCount(); ++i)
            if (pParent->child(i)->text(0) == pText)
                return pParent->child(i);
        return nullptr;
    }
    // The old text is cleared first, otherwise a rename would add to the existing name; the new
    // one is typed key by key, so the dialog reacts as it does to a user.
    static void type(QLineEdit* pField, const QString& pText)
    {
        pField->clear();
        QTest::keyClicks(pField, pText);
    }

    QTreeWidgetItem* review = nullptr;
    vimotest::RecordedMessages messages;
    YesToAll confirmation;
};

}  // namespace

// A hidden command never came back once another level had hidden it: within one run the user
// goes from a project to a group, a first-level model, a sub-level model and the project again,
// and at each the popup offers its commands, and F2 still renames.
TEST(ExplorerPopup, EachLevelsCommandsWorkOneAfterAnotherInOneRun)
{
    PopupWorld world;
    world.group->setExpanded(true);
    world.model->setExpanded(true);

    // Project: a new group.
    bool shown = false;
    vimotest::onModal<TfrmEditGroup>(&world.window, [&](TfrmEditGroup* pDialog) {
        shown = true;
        PopupWorld::type(pDialog->edtName, QStringLiteral("Compras"));
        QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
    });
    ASSERT_EQ(world.fromPopup(world.project, "Acciones para el proyecto", "btnGroupCreate"), "");
    ASSERT_TRUE(shown) << "group creation";
    // The new group's node was created by the command, so it is looked up by its caption; it is
    // used again for F2 and for the new model.
    QTreeWidgetItem* purchases = PopupWorld::child(world.project, QStringLiteral("Compras"));
    ASSERT_NE(purchases, nullptr);
    EXPECT_EQ(world.field(QStringLiteral("SELECT DatabaseID FROM dbGroup WHERE Name='Compras'")), QStringLiteral("P1"));

    // F2 on the group, with the explorer focused, opens its rename dialog.
    shown = false;
    // The dialog is left with Escape: only its opening matters here, and the group must keep its
    // name for the next step.
    vimotest::onModal<TfrmEditGroup>(&world.window, [&](TfrmEditGroup* pDialog) {
        shown = true;
        QTest::keyClick(pDialog->edtName, Qt::Key_Escape);
    });
    world.click(world.onText(purchases));
    ASSERT_EQ(world.current(), purchases);
    world.tree()->setFocus();
    QTest::keyClick(world.tree(), Qt::Key_F2);
    EXPECT_TRUE(shown) << "F2 on a group after the project's popup";

    // Group: a first-level model in it, opened once made.
    shown = false;
    vimotest::onModal<TfrmEditModel>(&world.window, [&](TfrmEditModel* pDialog) {
        shown = true;
        PopupWorld::type(pDialog->edtName, QStringLiteral("Alta de compra"));
        // The position of a code in this list is also its index in the combo box. If 150 stood
        // third, the difference of the iterators would be 2 and the third entry would be chosen.
        const auto codes = pDialog->ModelTypeCodes;
        const auto bpmn = std::find(codes.begin(), codes.end(), 150);
        ASSERT_NE(bpmn, codes.end());
        pDialog->cboType->setCurrentIndex(int(bpmn - codes.begin()));
        QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
    });
    ASSERT_EQ(world.fromPopup(purchases, "Acciones para el grupo", "btnModelOneCreate"), "");
    ASSERT_TRUE(shown) << "model creation";
    const QString created = world.field(QStringLiteral("SELECT ModelID FROM dbModel WHERE Name='Alta de compra'"));
    ASSERT_EQ(created.size(), 39) << created.toStdString();
    ASSERT_NE(world.window.FModelWindow(), nullptr);
    EXPECT_EQ(world.window.FModelWindow()->ModelID, created);

    // First-level model: renamed.
    shown = false;
    vimotest::onModal<TfrmEditModel>(&world.window, [&](TfrmEditModel* pDialog) {
        shown = true;
        PopupWorld::type(pDialog->edtName, QStringLiteral("Pedidos atendidos"));
        QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
    });
    ASSERT_EQ(world.fromPopup(world.model, "Acciones para el modelo de nivel 1", "btnModelOneRename"), "");
    ASSERT_TRUE(shown) << "model rename";
    EXPECT_EQ(world.field(QStringLiteral("SELECT Name FROM dbModel WHERE ModelID='M1'")), QStringLiteral("Pedidos atendidos"));

    // Sub-level model: deleted after the question.
    ASSERT_EQ(world.fromPopup(world.review, "Acciones para el modelo", "btnModelDeleteSublevel"), "");
    // This is the first question of the run, so a count of 1 also shows that none of the earlier
    // commands asked anything.
    ASSERT_EQ(world.confirmation.asked.size(), 1);
    EXPECT_TRUE(world.confirmation.asked[0].endsWith(QStringLiteral("Order review ?")))
        << world.confirmation.asked[0].toStdString();
    EXPECT_EQ(world.field(QStringLiteral("SELECT Name FROM dbModel WHERE ModelID='M1-REVIEW'")), QStringLiteral("<none>"));
    EXPECT_EQ(PopupWorld::child(world.model, QStringLiteral("Order review")), nullptr);

    // The project again: renamed.
    shown = false;
    vimotest::onModal<TfrmEditDatabase>(&world.window, [&](TfrmEditDatabase* pDialog) {
        shown = true;
        PopupWorld::type(pDialog->edtName, QStringLiteral("Proyecto dos"));
        QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
    });
    ASSERT_EQ(world.fromPopup(world.project, "Acciones para el proyecto", "btnProjectRename"), "");
    ASSERT_TRUE(shown) << "project rename";
    EXPECT_EQ(world.field(QStringLiteral("SELECT Name FROM dbDatabase WHERE DatabaseID='P1'")), QStringLiteral("Proyecto dos"));
    // No message may have been shown in the whole run; if one was, the texts are printed joined by
    // a bar.
    EXPECT_TRUE(world.messages.texts.isEmpty()) << world.messages.texts.join(u'|').toStdString();
}

// The defragmentation is reached from the project's popup, on the button right below the
// reorganisation, stacked and sized with the others.
TEST(ExplorerPopup, TheProjectsDefragmentationButtonOpensItsDialog)
{
    PopupWorld world;
    bool opened = false;
    QString shownName;
    // The handler waits until the dialog reports RunDone, so OK is clicked on a finished run. If
    // the dialog does not come up, opened stays false and the test fails.
    vimotest::onModalReady<TfrmDefrag>(
        &world.window, [](TfrmDefrag* pDialog) { return pDialog->RunDone; },
        [&](TfrmDefrag* pDialog) {
            opened = true;
            shownName = pDialog->pnlName->text();
            QTest::mouseClick(pDialog->btnOK, Qt::LeftButton);
        });
    world.tree()->scrollToItem(world.project);
    world.click(world.onText(world.project), Qt::RightButton);
    auto* reorganize = world.window.findChild<QToolButton*>(QStringLiteral("btnProjectReorganize"));
    auto* defrag = world.window.findChild<QToolButton*>(QStringLiteral("btnProjectDefrag"));
    auto* statistics = world.window.findChild<QToolButton*>(QStringLiteral("btnProjectStatistics"));
    ASSERT_TRUE(defrag && reorganize && statistics);
    ASSERT_TRUE(defrag->isVisible() && defrag->isEnabled());
    EXPECT_EQ(defrag->text(), QStringLiteral("Desfragmentar proyecto"));
    // The buttons touch without a gap: each one's y is the y plus the height of the one above, in
    // the order reorganise, defragment, statistics.
    EXPECT_EQ(defrag->y(), reorganize->y() + reorganize->height());
    EXPECT_EQ(statistics->y(), defrag->y() + defrag->height());
    EXPECT_EQ(defrag->x(), reorganize->x());
    EXPECT_EQ(defrag->width(), reorganize->width());
    EXPECT_GE(defrag->width(), TfrmMDI::FSpeedButtonWidth(defrag));
    QApplication::processEvents();
    world.window.pnlSidebar_Explorer->grab().save(QStringLiteral("explorer-popup-project.png"));
    QTest::mouseClick(defrag, Qt::LeftButton, {}, defrag->rect().center());
    EXPECT_TRUE(opened);
    EXPECT_EQ(shownName, QStringLiteral("  Project one"));
    EXPECT_EQ(world.window.staPanels[4]->text(), QStringLiteral("  Proyecto desfragmentado: Project one"));

    // Not offered on a group.
    world.group->setExpanded(true);
    world.click(world.onText(world.group), Qt::RightButton);
    // The same popup frame now serves the group, so the button still exists and has merely been
    // hidden.
    EXPECT_FALSE(defrag->isVisible());
}

// A name with an ampersand keeps it on the popup's delete button, which is wide enough for it.
TEST(ExplorerPopup, ANameWithAnAmpersandShowsItOnTheButton)
{
    EventsWorld world;
    // In a button's text a single ampersand marks the shortcut letter and is not drawn, so the
    // name has to be escaped on its way to the caption.
    QTreeWidgetItem* node = world.addModel(world.group, QStringLiteral("M-AMP"), QStringLiteral("Compras & Pagos año"), 150);
    world.group->setExpanded(true);
    world.tree()->scrollToItem(node);
    world.click(world.onText(node), Qt::RightButton);
    ASSERT_EQ(world.current(), node);
    auto* remove = world.window.findChild<QToolButton*>(QStringLiteral("btnModelOneDelete"));
    ASSERT_TRUE(remove && remove->isVisible());
    // What the button shows, as assistive technology reads it off the button.
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(remove);
    ASSERT_NE(read, nullptr);
    const QString shown = QStringLiteral("Borrar modelo  /  Compras & Pagos año");
    EXPECT_EQ(read->text(QAccessible::Name), shown);
    EXPECT_GE(remove->width(), remove->fontMetrics().horizontalAdvance(shown) + 8) << "the caption is not cut";
    // The escaped ampersand must count as the one character that is shown, and the 8 is the same
    // fixed part as for a button with text only.
    EXPECT_EQ(TfrmMDI::FSpeedButtonWidth(remove), remove->fontMetrics().horizontalAdvance(shown) + 8);
    QApplication::processEvents();
    world.window.pnlSidebar_Explorer->grab().save(QStringLiteral("explorer-popup-ampersand.png"));
}

// The dialog or question a popup button opens shows without the popup behind it; the popup stays
// closed when the dialog is left.
TEST(ExplorerPopup, ClosesWhenTheDialogOrQuestionOfItsButtonShows)
{
    PopupWorld world;
    // The program's own question window, answered by a click as the user answers it.
    TfrmSystemConfirmation question;
    // The real question window takes the place of the recorder that answers Yes, while messages
    // are still recorded.
    kfgRegisterSystemWindows(&world.messages, &question);
    world.group->setExpanded(true);
    const struct
    {
        const char* what;
        QTreeWidgetItem* PopupWorld::*node;
        const char* title;
        const char* button;
    } cases[] = {
        {"project rename", &PopupWorld::project, "Acciones para el proyecto", "btnProjectRename"},
        {"group creation", &PopupWorld::project, "Acciones para el proyecto", "btnGroupCreate"},
        {"group rename", &PopupWorld::group, "Acciones para el grupo", "btnGroupRename"},
        {"model deletion question", &PopupWorld::single, "Acciones para el modelo de nivel 1", "btnModelOneDelete"},
    };
    for (const auto& c : cases) {
        bool shown = false;
        // Starts with the failing value, so the check passes only if the handler ran and found the
        // popup hidden.
        bool popupBehind = true;
        // Asking for any QDialog lets one handler serve all four cases. The question window is
        // told apart by its address and answered with No; the other dialogs are rejected, so
        // nothing is renamed, created or deleted.
        vimotest::onModal<QDialog>(&world.window, [&](QDialog* pDialog) {
            shown = true;
            popupBehind = world.window.pnlSidebar_Explorer->isVisible();
            if (pDialog == &question)
                QTest::mouseClick(question.btnNo, Qt::LeftButton);
            else
                pDialog->reject();
        });
        ASSERT_EQ(world.fromPopup(world.*(c.node), c.title, c.button), "") << c.what;
        ASSERT_TRUE(shown) << c.what;
        EXPECT_FALSE(popupBehind) << c.what;
        EXPECT_FALSE(world.window.pnlSidebar_Explorer->isVisible()) << c.what;
        EXPECT_EQ(world.window.PopupControl, nullptr) << c.what;
    }
    EXPECT_EQ(world.field(QStringLiteral("SELECT Name FROM dbModel WHERE ModelID='M9'")), QStringLiteral("Single"))
        << "the question was answered No";
    // The question window is declared after world and is destroyed before it, so the registration
    // goes back to the recorder that lives as long as world does.
    kfgRegisterSystemWindows(&world.messages, &world.confirmation);
}
