// A team user's refresh of the explorer while he edits a model, on the MariaDB test server: the
// refresh saves and closes the model, opens it again and builds its project, whose sweep releases
// the locks left by this user's earlier sessions on this machine. The model his window holds open
// is no leftover: its lock stays taken in his name, and another user cannot open it for editing,
// even when the user presses Escape on the window that says to wait for the build. Before, Escape
// closed that window before its build, the refresh opened the model again, and the build then ran
// from the window's timer after the command: its sweep cleared the lock the window had just taken,
// until the window's next renewal took it back, and meanwhile the model was free for anyone to edit.
#include "LockWaitWorld.h"

#include "explorer/FormProjectTree.h"
#include "repository/kModelLock.h"

#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>

namespace {

using lockwaittest::lockWaitWorld;

// Escape pressed on the explorer's build window once it shows, before its build: the key comes
// ahead of the window's first tick, which comes after it.
class escapeAtBuild : public QObject
{
public:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        auto* timer = qobject_cast<QTimer*>(pWatched);
        auto* window = timer ? qobject_cast<TfrmProjectTree*>(timer->parent()) : nullptr;
        if (pEvent->type() != QEvent::Timer || !window || !window->isVisible() || Pressed > 0)
            return false;
        ++Pressed;
        QTest::keyClick(window, Qt::Key_Escape);
        // The tick a moment later, as a loaded machine gives it.
        timer->start(300);
        return true;
    }
    int Pressed = 0;
};

}  // namespace

TEST(OwnLockSweep, TheBuildOfTheProjectLeavesTheLockOfTheModelTheWindowHoldsOpen)
{
    const auto refresh = [](lockWaitWorld& w) {
        QToolButton* button = vimotest::ribbonButton(*w.ana().Window, "actFileRefresh");
        ASSERT_TRUE(button && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    };
    const struct
    {
        const char* Name;
        // Another user moved the model to the group G2 while it was open (the window still names
        // the group it read).
        bool MovedByAnother;
        bool Escape;
        std::function<void(lockWaitWorld&)> Act;
    } cases[] = {
        {"refresh, the model where it was", false, false, refresh},
        {"refresh, the model moved by another user", true, false, refresh},
        {"refresh, Escape on the build window", false, true, refresh},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        lockWaitWorld world(false, [](modelopentest::World& pWorld) { lockwaittest::lockWaitAddSecondGroup(pWorld); });
        lockwaittest::lockWaitChangeModel(world);
        // The program logged in as the user whose name its locks bear, as a team user's is: the
        // sweep takes the locks in that name on this machine for this user's own.
        kClassMainServices& services = world.ana().services();
        services.CurrentUserID = services.UserName;
        const QString held = world.lockRow();
        ASSERT_TRUE(held.startsWith(QStringLiteral("1|"))) << held.toStdString();
        if (c.MovedByAnother) {
            QSqlQuery move(world.other.database());
            ASSERT_TRUE(move.exec(QStringLiteral("UPDATE dbModel SET GroupID = 'G2' WHERE ModelID = 'M1'")));
        }

        escapeAtBuild escape;
        if (c.Escape)
            qApp->installEventFilter(&escape);
        c.Act(world);
        vimotest::commandReturnedToTheLoop();
        // Whatever the build window's timer still had to do.
        QTest::qWait(500);
        qApp->removeEventFilter(&escape);
        if (c.Escape) {
            EXPECT_GT(escape.Pressed, 0) << "the build window never showed";
        }
        // The explorer shows the project's models, built within the command.
        EXPECT_NE(world.ana().node(QStringLiteral("M2")), nullptr);

        ASSERT_NE(world.ana().model(), nullptr) << "the model did not stay open";
        EXPECT_EQ(world.ana().model()->ModelID, QStringLiteral("M1"));
        EXPECT_TRUE(world.ana().model()->LockHeld);
        EXPECT_EQ(world.lockRow(), held);
        EXPECT_TRUE(world.Boxes.isEmpty()) << world.Boxes.join(QStringLiteral(" | ")).toStdString();

        // Another user who opens the model for editing now finds it held by this one.
        AdoQuery other(&world.other);
        QString holder;
        EXPECT_EQ(kfgModelLockAcquire(&other, QStringLiteral("M1"), QStringLiteral("bea"), QStringLiteral("pc-bea"), &holder),
                  eModelLock::HeldByOther);
        EXPECT_EQ(world.lockRow(), held);
    }
}
