// The hold of a command that writes every model (a colour theme, a repair of every model) on the
// MariaDB test server lives as long as its holder's program runs, and a run without it writes
// nothing more. The idle limit is the stale time, shortened here to seconds: a run whose read or
// whose wait for rows another user holds outlasts it keeps the repository; a holder gone silent
// with a window open loses the name and the window's rows with it, and when it answers again that
// window commits nothing; a window whose hold the server ended under it is rolled back at its
// commit. Another user's program is a second main window on the same repository; what the others
// see is read on a session of the test's own.
#include "ToolsWorld.h"

#include "core/kSetCommand.h"
#include "platform/AdoError.h"
#include "platform/AdoRunHold.h"
#include "platform/AdoTransaction.h"
#include "repository/kModelLock.h"
#include "support/MariaDbSessions.h"
#include "support/RowHolder.h"
#include "support/TcpStallProxy.h"
#include "support/WaitWindowSupport.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

namespace runholdtest {
namespace {

using toolstest::Backend;
using toolstest::ToolsWorld;

constexpr int kStaleSeconds = 4;

// The stale time, and with it the hold's idle limit, shortened for the test.
struct shortStaleTime
{
    shortStaleTime() { kfgSetModelLockStaleSeconds(kStaleSeconds); }
    ~shortStaleTime() { kfgSetModelLockStaleSeconds(0); }
};

void runHoldFixture(toolstest::Writer& pWriter)
{
    pWriter.model("M1", "G1", nullptr, "Alta", 150, 1);
    pWriter.object("OA", "GR", 190, "A");
    pWriter.object("OB", "GR", 190, "B");
    pWriter.occurrence("SA", "OA", "M1", 190, 100, 100);
    pWriter.occurrence("SB", "OB", "M1", 190, 400, 100);
}

// The occurrences' sizes, off their type's default for the repair to write.
const QString kRunHoldSizes = QStringLiteral("SELECT ObjectOccID, SizeX, SizeY FROM dbObjectOcc ORDER BY ObjectOccID");

// A session of the test's own on the world's database: what another program sees.
class OwnSession : public vimotest::MariaDbOwnSession
{
public:
    using MariaDbOwnSession::MariaDbOwnSession;
    QString holder() { return setCommandHolder(); }
    // A write of the occurrence's colour that waits a second at most for its row: whether it went.
    bool writeColour(int pColour)
    {
        QSqlQuery query(database());
        return query.exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"))
               && query.exec(QStringLiteral("UPDATE dbObjectOcc SET Color = %1 WHERE ObjectOccID = 'SA'").arg(pColour));
    }
    QString colour()
    {
        QSqlQuery query(database());
        return query.exec(QStringLiteral("SELECT Color FROM dbObjectOcc WHERE ObjectOccID = 'SA'")) && query.next()
                   ? query.value(0).toString()
                   : QStringLiteral("failed");
    }
};

// Watches, from the interface thread's events, whether the name stays held while the run works:
// the longest stretch without a holder, and how long it was watched.
class HolderWatch
{
public:
    explicit HolderWatch(OwnSession& pSession)
    {
        mClock.start();
        mTimer.setInterval(200);
        QObject::connect(&mTimer, &QTimer::timeout, &mTimer, [this, &pSession] {
            const qint64 now = mClock.elapsed();
            if (pSession.holder().isEmpty()) {
                if (mFreeSince < 0)
                    mFreeSince = now;
                Free = true;
            } else {
                mFreeSince = -1;
            }
            Watched = now;
        });
        mTimer.start();
    }
    bool Free = false;
    qint64 Watched = 0;

private:
    QElapsedTimer mClock;
    QTimer mTimer;
    qint64 mFreeSince = -1;
};

class RunHold : public ::testing::Test
{
protected:
    shortStaleTime Stale;
};

}  // namespace

// The run reads for longer than the idle limit (a read over every model on a slow server), or its
// window waits that long for a row another user holds: the repository stays held all along, the
// others never find it free, and the window then commits.
TEST_F(RunHold, AReadOrAWaitForHeldRowsLongerThanTheIdleLimitKeepsTheRepository)
{
    const int longMs = (kStaleSeconds + 4) * 1000;
    const struct
    {
        const char* Name;
        bool HeldRows;
    } cases[] = {{"a long read", false}, {"a wait for held rows", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ToolsWorld world(Backend::MariaDB, runHoldFixture);
        ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
        OwnSession own(world.World.DatabaseName);
        AdoConnection& connection = *world.services().pConnection;
        kSetCommand run(world.services(), AdoConnection::WriterWork::ApplyingTheme);
        ASSERT_EQ(run.cBegin(), QString());
        ASSERT_FALSE(own.holder().isEmpty());
        std::unique_ptr<vimotest::RowHolder> other;
        if (c.HeldRows) {
            other = std::make_unique<vimotest::RowHolder>(
                world.World.DatabaseName, QStringList{QStringLiteral("UPDATE dbObjectOcc SET PositionX = 5 WHERE ObjectOccID = 'SA'")},
                longMs);
            ASSERT_TRUE(other->held()) << other->Problems.join(u'|').toStdString();
        }
        HolderWatch watch(own);
        bool committed = false;
        try {
            AdoQuery query(&connection);
            if (c.HeldRows) {
                AdoTransaction window(connection);
                query.SetSQL(QStringLiteral("UPDATE dbObjectOcc SET Color = 4242 WHERE ObjectOccID = 'SA'"));
                query.ExecSQL();
                window.cCommit();
            } else {
                query.SetSQL(QStringLiteral("SELECT SLEEP(%1)").arg(longMs / 1000));
                query.Open();
                query.Close();
                AdoTransaction window(connection);
                query.SetSQL(QStringLiteral("UPDATE dbObjectOcc SET Color = 4242 WHERE ObjectOccID = 'SA'"));
                query.ExecSQL();
                window.cCommit();
            }
            committed = true;
        } catch (const AdoError& error) {
            ADD_FAILURE() << error.message().toStdString();
        }
        if (other)
            other->join();
        EXPECT_GE(watch.Watched, longMs - 1000) << "the run did not work as long as the test meant";
        EXPECT_FALSE(watch.Free) << "the repository was free for the others while the run worked";
        EXPECT_TRUE(committed);
        EXPECT_FALSE(run.cHoldLost());
        EXPECT_EQ(own.colour(), QStringLiteral("4242"));
    }
}

// The holder's program goes silent (its network, or the program itself paused) with a window of
// the run open, its rows written and not committed: once the idle limit has passed the server has
// ended both its sessions, so the others find the repository free and the window's rows too. When
// the holder answers again, the window commits nothing, and the run knows it lost the repository.
TEST_F(RunHold, AHolderSilentInsideAWindowFreesItsRowsWithTheNameAndItsWindowCommitsNothing)
{
    ToolsWorld world(Backend::MariaDB, runHoldFixture);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    OwnSession own(world.World.DatabaseName);
    vimotest::TcpStallProxy relay(vimotest::mariaDb().host, vimotest::mariaDb().port);
    ASSERT_TRUE(relay.problem().isEmpty()) << relay.problem().toStdString();
    AdoConnection& connection = *world.services().pConnection;
    connection.cSetServer(relay.host());
    connection.cSetPort(relay.port());
    QString problem;
    ASSERT_TRUE(connection.cOpen(&problem) && world.mdi().FQueriesAttach()) << problem.toStdString();
    kSetCommand run(world.services(), AdoConnection::WriterWork::RepairingModels);
    ASSERT_EQ(run.cBegin(), QString());
    connection.BeginTrans();
    AdoQuery query(&connection);
    query.SetSQL(QStringLiteral("UPDATE dbObjectOcc SET Color = 4242 WHERE ObjectOccID = 'SA'"));
    query.ExecSQL();
    relay.stall(true);
    // The others: the name and the window's row free within the idle limit and a little more.
    QElapsedTimer clock;
    clock.start();
    bool written = false;
    while (!written && clock.elapsed() < (kStaleSeconds + 15) * 1000) {
        written = own.holder().isEmpty() && own.writeColour(77);
        if (!written)
            QTest::qWait(250);
    }
    EXPECT_TRUE(written) << "the silent holder's window kept its rows";
    relay.stall(false);
    bool refused = false;
    try {
        connection.CommitTrans();
    } catch (const AdoError&) {
        refused = true;
    }
    if (connection.InTransaction())
        connection.RollbackTrans();
    EXPECT_TRUE(refused) << "the woken window was told committed";
    EXPECT_TRUE(run.cHoldLost());
    EXPECT_NE(own.colour(), QStringLiteral("4242")) << "the woken window wrote after its hold was gone";
    if (written) {
        EXPECT_EQ(own.colour(), QStringLiteral("77"));
    }
}

// The server ends the hold's session while a window of the run is open (an administrator's KILL,
// a network that dropped that session alone): the window's commit asks the server for the hold
// first, is refused, and the window's rows are rolled back.
TEST_F(RunHold, AWindowWhoseHoldTheServerEndedIsRolledBackAtItsCommit)
{
    ToolsWorld world(Backend::MariaDB, runHoldFixture);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    OwnSession own(world.World.DatabaseName);
    AdoConnection& connection = *world.services().pConnection;
    kSetCommand run(world.services(), AdoConnection::WriterWork::ApplyingTheme);
    ASSERT_EQ(run.cBegin(), QString());
    const QString before = own.colour();
    bool refused = false;
    try {
        AdoTransaction window(connection);
        AdoQuery query(&connection);
        query.SetSQL(QStringLiteral("UPDATE dbObjectOcc SET Color = 4242 WHERE ObjectOccID = 'SA'"));
        query.ExecSQL();
        ASSERT_TRUE(own.endSetCommandHold());
        window.cCommit();
    } catch (const AdoError& error) {
        refused = error.runHoldLost();
    }
    EXPECT_TRUE(refused) << "the window committed without its hold";
    EXPECT_FALSE(connection.InTransaction());
    EXPECT_TRUE(run.cHoldLost());
    EXPECT_EQ(own.colour(), before);
}

// The server ends the repair's hold of the repository while its window is open: the window's
// commit is refused and rolled back, the repair writes no row after it (no row by row without the
// hold), and its box says why it stopped. Before, the window committed, and had the next one been
// refused the rows would have been written one autocommitted statement at a time.
TEST_F(RunHold, ARepairWhoseHoldTheServerEndedWritesNothingFromThenAndSaysWhy)
{
    ToolsWorld world(Backend::MariaDB, runHoldFixture);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    ASSERT_TRUE(world.exec(QStringLiteral("UPDATE dbObjectOcc SET SizeX = 11, SizeY = 12")));
    const QStringList sizes = world.rows(kRunHoldSizes);
    OwnSession own(world.World.DatabaseName);
    bool killed = false, tried = false;
    AdoConnection::cSetStatementHook([&](const AdoQuery& pQuery) {
        if (tried || !pQuery.SQL().startsWith(QLatin1String("UPDATE")))
            return;
        tried = true;
        killed = own.endSetCommandHold();
    });
    world.boxes().clear();
    const bool triggered = world.trigger("mnuHaldDatabaseApplyDefaultSizeColor");
    AdoConnection::cSetStatementHook({});
    ASSERT_TRUE(triggered);
    EXPECT_TRUE(killed);
    EXPECT_EQ(world.boxes().texts(), QStringList{kSetCommand::cHoldLostText()});
    EXPECT_EQ(world.rows(kRunHoldSizes), sizes) << "the repair wrote rows after its hold was gone";
}

// The repair's window waits for a row another user's transaction holds, and the user clicks
// "Cancelar" in the wait window: the repair stops there, writes nothing, and one box says in the
// user's words that it was cancelled. Before, it went on row by row (each statement refused at
// once) and showed the layer's English text.
TEST_F(RunHold, ARepairGivenUpInItsWaitForHeldRowsStopsAndSaysSoInTheUsersWords)
{
    ToolsWorld world(Backend::MariaDB, runHoldFixture);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    ASSERT_TRUE(world.exec(QStringLiteral("UPDATE dbObjectOcc SET SizeX = 11, SizeY = 12")));
    const QStringList sizes = world.rows(kRunHoldSizes);
    vimotest::RowHolder other(world.World.DatabaseName,
                              {QStringLiteral("UPDATE dbObjectOcc SET PositionX = PositionX + 1 WHERE ObjectOccID = 'SB'")}, 6000);
    ASSERT_TRUE(other.held()) << other.Problems.join(u'|').toStdString();
    bool clicked = false;
    vimotest::cancelWaitWindowAt(1, &clicked);
    world.boxes().clear();
    ASSERT_TRUE(world.trigger("mnuHaldDatabaseApplyDefaultSizeColor"));
    QTest::qWait(300);
    other.join();
    EXPECT_TRUE(clicked) << "the repair never waited";
    EXPECT_EQ(world.boxes().texts(), QStringList{kSetCommand::cGivenUpText()});
    EXPECT_EQ(world.rows(kRunHoldSizes), sizes) << "the repair wrote rows after it was given up";
}

}  // namespace runholdtest
