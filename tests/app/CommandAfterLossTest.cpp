// A team user's command after the network dropped his program's session, or with the server gone
// for good (the tests' relay refusing every connection), that no statement had met before: the
// rename of a project, a group or a model in the explorer by its key. A dropped session comes back
// before the command's first statement and the command does its work untold; with the server away
// the command says in one box why it did nothing. Before, a rename whose read of the row failed
// returned without a word, as often as it was tried. The paste of a copied task into the open
// model meets the same losses. On the MariaDB test server.
#include "LockWaitWorld.h"

#include "explorer/FormEditDatabase.h"
#include "explorer/FormEditGroup.h"
#include "explorer/FormEditModel.h"
#include "support/CanvasHand.h"
#include "support/MariaDbSessions.h"
#include "support/ModalSupport.h"
#include "support/WaitWindowSupport.h"

#include <QCursor>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace {

using namespace lockwaittest;

// How the server is lost before the command.
enum class lossKind { NetworkDrops, ServerAway };

struct RenameLossCase
{
    const char* Name;
    // The node renamed and its key.
    const char* Node;
    int Key;
    // The row's table and id column.
    const char* Table;
    const char* IdColumn;
    lossKind Loss;
};

// The rename's dialog, whichever the node's: " Sur" typed after the name and saved.
template <typename Dialog>
void renameWhenShown(QObject* pOwner, bool& pShown)
{
    vimotest::onModal<Dialog>(pOwner, [&pShown](Dialog* pDialog) {
        pShown = true;
        pDialog->edtName->setFocus();
        pDialog->edtName->end(false);
        QTest::keyClicks(pDialog->edtName, QStringLiteral(" Sur"));
        QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
        if (pDialog->isVisible())
            static_cast<QDialog*>(pDialog)->reject();
    });
}

}  // namespace

TEST(CommandAfterLoss, ARenameAfterALossComesBackAndRenamesOrSaysWhyNot)
{
    const RenameLossCase cases[] = {
        {"model, the network dropped", "M1", Qt::Key_F2, "dbModel", "ModelID", lossKind::NetworkDrops},
        {"model, the server away", "M1", Qt::Key_F2, "dbModel", "ModelID", lossKind::ServerAway},
        {"group, the server away", "G1", Qt::Key_F3, "dbGroup", "GroupID", lossKind::ServerAway},
        {"project, the server away", "D1", Qt::Key_F2, "dbDatabase", "DatabaseID", lossKind::ServerAway},
    };
    for (const RenameLossCase& c : cases) {
        SCOPED_TRACE(c.Name);
        lockWaitWorld world(true);
        TfrmMDI& window = *world.ana().Window;
        ASSERT_TRUE(world.ana().click(QString::fromLatin1(c.Node)));
        const QString nameSql = QStringLiteral("SELECT Name FROM %1 WHERE %2 = '%3'")
                                    .arg(QLatin1String(c.Table), QLatin1String(c.IdColumn), QLatin1String(c.Node));
        const QString before = world.read(nameSql);
        ASSERT_NE(before, QStringLiteral("none"));
        if (c.Loss == lossKind::ServerAway)
            world.relay->refuse(true);
        world.relay->cut();
        // The socket hears of the end a moment later.
        QTest::qWait(200);
        world.Boxes.clear();
        bool shown = false;
        if (c.Key == Qt::Key_F3)
            renameWhenShown<TfrmEditGroup>(&window, shown);
        else if (QString::fromLatin1(c.Node) == QStringLiteral("D1"))
            renameWhenShown<TfrmEditDatabase>(&window, shown);
        else
            renameWhenShown<TfrmEditModel>(&window, shown);
        // The pointer rests on the node, in the explorer: the key is the explorer's, not the
        // model window's.
        QTreeWidget* tree = window.treProcessExplorer;
        QCursor::setPos(tree->viewport()->mapToGlobal(tree->visualItemRect(world.ana().node(QString::fromLatin1(c.Node))).center()));
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key(c.Key));
        QTest::qWait(300);
        if (c.Loss == lossKind::NetworkDrops) {
            EXPECT_TRUE(shown) << "the rename's dialog did not open";
            EXPECT_EQ(world.read(nameSql), before + QStringLiteral(" Sur"));
            EXPECT_TRUE(world.Boxes.isEmpty()) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
            continue;
        }
        EXPECT_FALSE(shown) << "a dialog opened with nothing read";
        EXPECT_EQ(world.read(nameSql), before);
        ASSERT_EQ(world.Boxes.size(), 1) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(world.Boxes.front().startsWith(QStringLiteral("PROCESS EXPLORER\r\n\r\nNo se pudo leer ")))
            << world.Boxes.front().toStdString();
        // And why, after the line that names the node.
        EXPECT_TRUE(world.Boxes.front().endsWith(QStringLiteral(".\r\nse perdió la conexión con el repositorio")))
            << world.Boxes.front().toStdString();
        world.relay->refuse(false);
    }
}

// The paste of a copied task into the open model (Ctrl+V at a free point of its drawing) after the
// same losses: a dropped session comes back and the task is pasted untold; with the server away
// one box says that nothing was pasted and why, no row is written and no step is left to undo.
TEST(CommandAfterLoss, APasteAfterALossComesBackAndPastesOrSaysWhyNot)
{
    for (const lossKind loss : {lossKind::NetworkDrops, lossKind::ServerAway}) {
        SCOPED_TRACE(loss == lossKind::NetworkDrops ? "the network dropped" : "the server away");
        lockWaitWorld world(true);
        lockWaitChangeModel(world);
        modelopentest::Client& ana = world.ana();
        ana.clickAt(modelopentest::Client::centreOf(ana.object(QStringLiteral("STASK1"))));
        QTest::keyClick(ana.canvas(), Qt::Key_C, Qt::ControlModifier);
        ana.clickAt(lockWaitFreeSpot(world));
        const QString occurrences = QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc");
        const QString before = world.read(occurrences);
        const kClassUndoStack& undo = ana.Window->EditorServices.UndoStack;
        const int steps = undo.Count;
        const size_t shown = ana.model()->cObjects().size();
        if (loss == lossKind::ServerAway)
            world.relay->refuse(true);
        world.relay->cut();
        // The socket hears of the end a moment later.
        QTest::qWait(200);
        world.Boxes.clear();
        QTest::keyClick(ana.canvas(), Qt::Key_V, Qt::ControlModifier);
        QTest::qWait(300);
        if (loss == lossKind::NetworkDrops) {
            EXPECT_EQ(world.read(occurrences).toInt(), before.toInt() + 1) << "the task was not pasted";
            EXPECT_TRUE(world.Boxes.isEmpty()) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(undo.Count, steps + 1);
            continue;
        }
        world.relay->refuse(false);
        EXPECT_EQ(world.read(occurrences), before) << "a row was written with the server away";
        ASSERT_EQ(world.Boxes.size(), 1) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(world.Boxes.front().contains(QStringLiteral("Nada fue pegado"))) << world.Boxes.front().toStdString();
        EXPECT_TRUE(world.Boxes.front().contains(QStringLiteral("conexión"))) << world.Boxes.front().toStdString();
        EXPECT_EQ(undo.Count, steps) << "a step in the undo history";
        EXPECT_EQ(ana.model()->cObjects().size(), shown) << "the window shows a task the rows do not hold";
    }
}

// A save given right after a task was dragged, while the server is silent for 2.5 s from the
// save's click: the save waits in its window, nothing cuts the session, and once the server
// answers it is told done. Given at once after the drag and 1.5 s later.
TEST(CommandAfterLoss, ASaveRightAfterADragWaitsThroughASilenceAndIsToldDone)
{
    for (const int gapMs : {0, 1500}) {
        SCOPED_TRACE(gapMs);
        lockWaitWorld world(true);
        lockWaitChangeModel(world);
        modelopentest::Client& ana = world.ana();
        AdoConnection& connection = *ana.services().pConnection;
        const QString session = vimotest::mariaDbSessionOf(connection);
        const QString before = world.taskX();
        vimotest::CanvasHand hand{ana.canvas()};
        const QPoint from = modelopentest::Client::centreOf(ana.object(QStringLiteral("STASK1")));
        hand.drag(from, from + QPoint(60, 40));
        if (gapMs > 0)
            QTest::qWait(gapMs);
        world.Boxes.clear();
        world.relay->stall(true);
        QObject lifetime;
        QTimer::singleShot(2500, &lifetime, [&world] { world.relay->stall(false); });
        world.clickSave();
        vimotest::commandReturnedToTheLoop();
        world.relay->stall(false);
        EXPECT_TRUE(world.Boxes.isEmpty()) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
        ASSERT_NE(ana.model(), nullptr);
        EXPECT_FALSE(ana.model()->Changed) << "the save was not told done";
        EXPECT_NE(world.taskX(), before) << "the drag was not written";
        EXPECT_EQ(vimotest::mariaDbSessionOf(connection), session) << "the session was cut";
    }
}
