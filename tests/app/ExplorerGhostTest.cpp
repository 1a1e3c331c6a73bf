// An object taken from the sidebar and the pointer moved over the process explorer: before the
// object has been in the diagram its ghost follows the pointer there; once it has, coming back
// to the explorer ends the placement.
#include "ModelInputWorld.h"

#include <QTreeWidget>

namespace explorerghosttest {
namespace {

using modelinputtest::addFlatModel;
using modelinputtest::InputWorld;
using modelinputtest::inkOf;
using modelinputtest::occurrenceIds;

// The pointer moved over the explorer's rows, as the window system delivers it.
void overExplorer(InputWorld& pWorld, const QPoint& pAt)
{
    QWidget* viewport = pWorld.main().treProcessExplorer->viewport();
    QCursor::setPos(viewport->mapToGlobal(pAt));
    QTest::mouseMove(viewport, pAt);
    QApplication::processEvents();
}

// Where the explorer's point lies in the model window's client coordinates.
QPoint inModel(InputWorld& pWorld, const QPoint& pAt)
{
    return pWorld.main().treProcessExplorer->viewport()->mapToGlobal(pAt) - pWorld.model->cClientOrigin();
}

}  // namespace

TEST(ExplorerGhost, TheGhostFollowsOverTheExplorerUntilItHasBeenInTheDiagram)
{
    InputWorld w;
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    addFlatModel(w);
    ASSERT_TRUE(w.open(QStringLiteral("M3")));
    TfrmModel* model = w.model;
    kClassMainServices& services = w.services();
    QWidget* viewport = w.main().treProcessExplorer->viewport();
    ASSERT_TRUE(viewport->isVisible());
    const QPoint row(20, 10);

    // A task taken from the sidebar, the pointer straight over the explorer: the ghost follows.
    w.clickButton(w.sidebar("btnSidebarTasks"));
    ASSERT_EQ(services.EditMode, 3);
    EXPECT_FALSE(model->GhostEntered);
    overExplorer(w, row);
    EXPECT_EQ(services.EditMode, 3);
    EXPECT_EQ(model->EditMode, 3);
    EXPECT_EQ(model->GhostPoint, inModel(w, row));
    overExplorer(w, row + QPoint(15, 40));
    EXPECT_EQ(model->GhostPoint, inModel(w, row + QPoint(15, 40))) << "the ghost follows every move";

    // Into the diagram: the ghost is drawn at the pointer.
    const QPoint free(450, 380);
    w.pointTo(free);
    EXPECT_TRUE(model->GhostEntered);
    EXPECT_EQ(model->GhostPoint, free);
    // The ghost's body in the task's colour, around the pointer.
    const TColor fill = services.Methodology.cObjDataDefaultColor(190);
    const QRect ghostArea(free - QPoint(40, 30), free + QPoint(40, 30));
    EXPECT_GT(inkOf(w.grab(QStringLiteral("explorer_ghost_in_diagram.png")), ghostArea, fill, 20), 4000);

    // Back over the explorer: the placement ends, edit mode is back and the ghost is gone.
    overExplorer(w, row);
    EXPECT_EQ(services.EditMode, 0);
    EXPECT_EQ(model->EditMode, 0);
    EXPECT_TRUE(w.sidebar("btnModeEdit")->isChecked());
    EXPECT_EQ(inkOf(w.grab(QStringLiteral("explorer_ghost_ended.png")), ghostArea, fill, 20), 0);
    const QSet<QString> before = occurrenceIds(model);
    w.click(free);
    EXPECT_EQ(occurrenceIds(model), before) << "a click in the diagram places nothing any more";

    // Taking an object again starts afresh: the explorer does not end this placement.
    w.clickButton(w.sidebar("btnSidebarTasks"));
    ASSERT_EQ(services.EditMode, 3);
    EXPECT_FALSE(model->GhostEntered);
    overExplorer(w, row);
    EXPECT_EQ(services.EditMode, 3);
    EXPECT_EQ(model->GhostPoint, inModel(w, row));
}

TEST(ExplorerGhost, ThePointerOverTheExplorerIsTheHourglassOnlyWhileAModelOpens)
{
    InputWorld w;
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    ASSERT_TRUE(w.open());
    QWidget* viewport = w.main().treProcessExplorer->viewport();
    w.main().FlagModelOpening = true;
    overExplorer(w, QPoint(37, 17));
    EXPECT_EQ(viewport->cursor().shape(), Qt::WaitCursor);
    w.main().FlagModelOpening = false;
    overExplorer(w, QPoint(45, 21));
    EXPECT_EQ(viewport->cursor().shape(), Qt::ArrowCursor);
}

}  // namespace explorerghosttest
