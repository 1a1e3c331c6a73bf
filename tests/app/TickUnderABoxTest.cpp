// The autosave's tick while the user answers a box, on a MariaDB server that answers each
// statement 1.5 s late (the relay delays every chunk 750 ms each way): the user's presence and his
// open model's lock are renewed under the box, off the interface thread, so that a user who leaves
// a box open for minutes keeps his model (nobody takes it over as stale) and his presence. Before,
// the tick's own statement under the box gave way after a second, and every later tick waited for
// the box to close.
#include "BoxesWorld.h"

#include "util/kfgSettings.h"

#include <QDeadlineTimer>
#include <QPushButton>

namespace {

using namespace boxestest;

// Seconds since the presence and the model's lock were last renewed, by the server's clock, as the
// other user's session reads them; -1 when unread.
struct tickAges
{
    int Presence = -1, Lock = -1;
};

tickAges tickUnderABoxAges(lockWaitWorld& pWorld, const QString& pUser)
{
    tickAges ages;
    bool read = false;
    ages.Presence = pWorld.read(QStringLiteral("SELECT TIMESTAMPDIFF(SECOND, DateLast, NOW()) FROM dbUserWorking WHERE UserID = '%1'")
                                    .arg(pUser))
                        .toInt(&read);
    if (!read)
        ages.Presence = -1;
    ages.Lock = pWorld.read(QStringLiteral("SELECT TIMESTAMPDIFF(SECOND, LastChangeDate, NOW()) FROM dbModel WHERE ModelID = 'M1' "
                                           "AND FlagOpen = 1"))
                    .toInt(&read);
    if (!read)
        ages.Lock = -1;
    return ages;
}

}  // namespace

// The user has M1 open for editing and the exit question before him, his presence and his lock
// last renewed 100 s ago, when the tick comes: both are renewed while the box stands, the box
// answers his beats meanwhile, and his "No" then keeps the program and his model.
TEST(TickUnderABox, ThePresenceAndTheLockAreRenewedUnderABoxOnASlowServer)
{
    boxesWorld world;
    TfrmMDI& window = world.window();
    AdoConnection& connection = *world.World.ana().services().pConnection;
    // The statements of 1.5 s within their answer bound, the refresh's connection within its own.
    connection.cSetAnswerTimeout(10);
    QString problem;
    ASSERT_TRUE(connection.cOpen(&problem) && window.FQueriesAttach()) << problem.toStdString();
    kfgIniWriteString(QStringLiteral("Application"), QStringLiteral("WaitPingTimeout"), QStringLiteral("6"));
    ASSERT_TRUE(world.World.ana().click(QStringLiteral("M1")));
    ASSERT_TRUE(world.World.ana().model() && world.World.ana().model()->LockHeld);
    ASSERT_EQ(world.World.lockRow(), QStringLiteral("1|ana|pc-ana"));
    const QString user = window.Services.CurrentUserID;
    // Her presence, as her start registered it.
    ASSERT_TRUE(window.Services.UserWorking.cUserWorking_Start(&window.Services.qryLog, user, window.Services.MachineName,
                                                               QStringLiteral("hw")));
    QSqlQuery age(world.World.other.database());
    ASSERT_TRUE(age.exec(QStringLiteral("UPDATE dbUserWorking SET DateLast = NOW() - INTERVAL 100 SECOND WHERE UserID = '%1'").arg(user)));
    ASSERT_TRUE(age.exec(QStringLiteral("UPDATE dbModel SET LastChangeDate = NOW() - INTERVAL 100 SECOND WHERE ModelID = 'M1'")));
    ASSERT_GE(tickUnderABoxAges(world.World, user).Presence, 100);

    tickAges renewed;
    qint64 tickAt = -1, renewedAt = -1;
    bool answered = false;
    everyStep script([&] {
        if (!world.questionReady())
            return false;
        if (tickAt < 0) {
            world.World.relay->delay(750);
            world.tickSoon();
            tickAt = world.World.beat.now();
            return false;
        }
        const tickAges ages = tickUnderABoxAges(world.World, user);

        const bool fresh = ages.Presence >= 0 && ages.Presence < 30 && ages.Lock >= 0 && ages.Lock < 30;
        if (!fresh && world.World.beat.now() - tickAt < 45000)
            return false;
        renewed = ages;
        renewedAt = world.World.beat.now();
        QTest::mouseClick(world.Question.btnNo, Qt::LeftButton);
        answered = true;
        return true;
    });
    window.StartupDone = true;
    window.ConfirmOnClose = true;
    window.close();
    window.ConfirmOnClose = false;
    for (QDeadlineTimer deadline(90000); script.running() && !deadline.hasExpired();)
        QTest::qWait(50);
    world.World.relay->delay(0);
    ASSERT_TRUE(answered) << "the box never stood";
    EXPECT_TRUE(world.TickDone);
    EXPECT_TRUE(renewed.Presence >= 0 && renewed.Presence < 30) << "the presence was not renewed under the box: " << renewed.Presence;
    EXPECT_TRUE(renewed.Lock >= 0 && renewed.Lock < 30) << "the lock was not renewed under the box: " << renewed.Lock;
    EXPECT_LT(world.World.beat.longestBetween(tickAt, renewedAt), vimotest::kAnswersWithinMs) << "the box stood still";
    // His "No" keeps the program, and his model open for editing.
    EXPECT_TRUE(window.isVisible());
    ASSERT_TRUE(world.World.ana().model());
    EXPECT_TRUE(world.World.ana().model()->LockHeld);
}
