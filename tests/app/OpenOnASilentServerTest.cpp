// A team user opens a model from the explorer while the server is silent to his program (the
// tests' relay stalled before his click) and gives the opening up in its wait window: the opening
// ends at once, opens nothing, says once that it was cancelled, and the next opening, once the
// server answers again, opens the model for editing. Before, the selection's first statement (the
// begin of a transaction) was waited for until the silence was heard, a second and a half after
// the click, and the explorer's read of the node was then taken for a repository gone and read the
// tree again. On the MariaDB test server.
#include "LockWaitWorld.h"

#include <QDeadlineTimer>
#include <QLabel>
#include <QMouseEvent>

namespace {

using namespace lockwaittest;

const QString kOpenCancelled =
    QStringLiteral(" OPERACIÓN CANCELADA \r\n \r\n La operación se canceló \r\n \r\n mientras esperaba al repositorio ");

// When the user clicks Cancelar: a moment after the window shows, or once it says that the server
// does not answer.
enum class openCancelAt { SoonAfterShowing, OnceSilenceIsTold };

struct OpenCancelCase
{
    const char* Name;
    openCancelAt At;
    // A double click on the model's row, its second click coming while the opening waits; else
    // one click.
    bool DoubleClick;
    // The server goes silent as the program sends the statement that begins so (the model lock's
    // update); none: before the click.
    const char* SilentFrom;
};

// The user's double click on the node's row, as the window system delivers it: the second press
// comes in the queue behind the first, while the opening the first began is under way.
void openDoubleClick(Client& pClient, const QString& pId)
{
    pClient.activate();
    TfrmMDI& window = *pClient.Window;
    QTreeWidget* tree = window.treProcessExplorer;
    QTreeWidgetItem* item = pClient.node(pId);
    ASSERT_NE(item, nullptr);
    tree->scrollToItem(item);
    const QRect row = tree->visualItemRect(item);
    const QPoint at(row.left() + 6, row.center().y());
    const QPointF global = tree->viewport()->mapToGlobal(QPointF(at));
    window.LastTreeClickTime = QDateTime();
    QWidget* viewport = tree->viewport();
    const auto post = [&](QEvent::Type pType, Qt::MouseButtons pHeld) {
        QCoreApplication::postEvent(viewport, new QMouseEvent(pType, QPointF(at), global, Qt::LeftButton, pHeld, Qt::NoModifier));
    };
    post(QEvent::MouseButtonPress, Qt::LeftButton);
    post(QEvent::MouseButtonRelease, Qt::NoButton);
    post(QEvent::MouseButtonDblClick, Qt::LeftButton);
    post(QEvent::MouseButtonRelease, Qt::NoButton);
    QCoreApplication::sendPostedEvents(viewport);
}

}  // namespace

TEST(OpenOnASilentServer, ACancelarEndsTheOpeningAtOnceAndTheNextOpensTheModelEditable)
{
    for (const OpenCancelCase& c :
         {OpenCancelCase{"Cancelar soon after the window shows", openCancelAt::SoonAfterShowing, false, nullptr},
          OpenCancelCase{"Cancelar once the silence is told", openCancelAt::OnceSilenceIsTold, false, nullptr},
          OpenCancelCase{"a double click, Cancelar soon after", openCancelAt::SoonAfterShowing, true, nullptr},
          OpenCancelCase{"silent from the lock's update, Cancelar soon after", openCancelAt::SoonAfterShowing, false,
                         "UPDATE dbModel SET FlagOpen=1"}}) {
        SCOPED_TRACE(c.Name);
        lockWaitWorld world(true);
        const QString lockBefore = world.lockRow();
        ASSERT_EQ(world.ana().model(), nullptr);
        world.Boxes.clear();
        if (c.SilentFrom)
            AdoConnection::cSetStatementHook([&](const AdoQuery& pQuery) {
                if (pQuery.SQL().startsWith(QLatin1String(c.SilentFrom)))
                    world.relay->stall(true);
            });
        else
            world.relay->stall(true);
        qint64 shownAt = -1, clickAt = -1;
        lockWaitRun(
            world,
            [&] {
                if (c.DoubleClick)
                    openDoubleClick(world.ana(), QStringLiteral("M1"));
                else
                    world.ana().click(QStringLiteral("M1"));
            },
            [&](TfrmWriterWait& pWindow, qint64 pShown) {
                if (c.At == openCancelAt::SoonAfterShowing ? pShown < 500 : !pWindow.lblServer->isVisible())
                    return false;
                clickAt = world.beat.now();
                QTest::mouseClick(pWindow.btnCancel, Qt::LeftButton);
                return true;
            },
            &shownAt);
        const qint64 endedAt = world.beat.now();
        AdoConnection::cSetStatementHook({});
        vimotest::commandReturnedToTheLoop();
        ASSERT_GE(clickAt, 0) << "the opening ended before the click";
        EXPECT_LT(endedAt - clickAt, 200) << "the opening ended " << endedAt - clickAt << " ms after the click";
        // What the program does by itself after the opening tells nothing more meanwhile.
        QTest::qWait(1500);
        EXPECT_EQ(world.ana().model(), nullptr) << "a model opened from a server that does not answer";
        EXPECT_EQ(world.Boxes, QStringList{kOpenCancelled}) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
        EXPECT_FALSE(kfgWriterWaitWindow()->isVisible());

        // The server answers again: the opening given up left no lock, and the next one opens the
        // model for editing.
        world.relay->stall(false);
        (void)QTest::qWaitFor([&] { return !world.ana().services().pConnection->cRunsAside(); }, 10000);
        QTest::qWait(300);
        EXPECT_EQ(world.lockRow(), lockBefore) << "the opening given up left its lock";
        world.Boxes.clear();
        ASSERT_TRUE(world.ana().openByClicks(QStringLiteral("M1")));
        TfrmModel* model = world.ana().model();
        ASSERT_NE(model, nullptr) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(model->LockHeld);
        EXPECT_TRUE(world.ana().Window->ModelEditable);
        EXPECT_TRUE(world.Boxes.isEmpty()) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(world.lockRow(), QStringLiteral("1|ana|pc-ana"));
    }
}
