// A command's statement that waits for a row another client's transaction holds, on the MariaDB
// test server: inside AdoConnection::RowLockWaits it runs off the waiting thread and is told to the
// writers' wait hook each second as soon as it has waited the quiet time; given up, it ends at once
// as a lock-wait time-out does, its session kept where the server answers; through a silent
// network it waits on, and goes on once the network answers. Outside them, a statement of the
// interface thread waits in the hook too; on another thread nothing changes.
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"

#include "support/DbBackend.h"
#include "support/SqliteFileHolder.h"
#include "support/TcpStallProxy.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace {

// What the hook was told, and when by the test's clock.
struct rowWaitCall
{
    qint64 At = 0;
    AdoConnection::WriterWait Wait;
};

// Installs a hook and pump of the test's for as long as it stands; pGoOn answers each call (true:
// wait on), pPump is called between them.
class rowWaitHook
{
public:
    explicit rowWaitHook(std::function<bool(const AdoConnection::WriterWait&)> pGoOn = {},
                         std::function<bool()> pPump = {})
        : mGoOn(std::move(pGoOn)), mPump(std::move(pPump))
    {
        Clock.start();
        AdoConnection::cSetWriterWaitHook([this](const AdoConnection::WriterWait& pWait) {
            Calls.push_back({Clock.elapsed(), pWait});
            return pWait.Ended || !mGoOn || mGoOn(pWait);
        });
        AdoConnection::cSetWriterWaitPump([this] {
            ++Pumps;
            return !mPump || mPump();
        });
    }
    ~rowWaitHook()
    {
        AdoConnection::cSetWriterWaitHook({});
        AdoConnection::cSetWriterWaitPump({});
    }
    QElapsedTimer Clock;
    std::vector<rowWaitCall> Calls;
    int Pumps = 0;

private:
    std::function<bool(const AdoConnection::WriterWait&)> mGoOn;
    std::function<bool()> mPump;
};

// A scratch database with one row that another session locks in a transaction of its own.
struct rowWaitWorld
{
    rowWaitWorld()
    {
        if (!db.problem().isEmpty())
            return;
        other.cCopySettings(db.connection());
        QString problem;
        if (!other.cOpen(&problem)) {
            Problem = problem;
            return;
        }
        QSqlQuery setup(db.connection().database());
        if (!setup.exec(QStringLiteral("CREATE TABLE dbItem (ItemID INT PRIMARY KEY, Amount INT) ENGINE=InnoDB"))
            || !setup.exec(QStringLiteral("INSERT INTO dbItem VALUES (1, 0), (2, 0)")))
            Problem = setup.lastError().text();
    }
    QString problem() const { return db.problem().isEmpty() ? Problem : db.problem(); }
    // The other session's transaction holds the row until it ends.
    bool holdRow(int pItem)
    {
        other.BeginTrans();
        QSqlQuery hold(other.database());
        return hold.exec(QStringLiteral("SELECT Amount FROM dbItem WHERE ItemID = %1 FOR UPDATE").arg(pItem));
    }
    int amount(int pItem)
    {
        QSqlQuery read(other.database());
        return read.exec(QStringLiteral("SELECT Amount FROM dbItem WHERE ItemID = %1").arg(pItem)) && read.next()
                   ? read.value(0).toInt()
                   : -1;
    }
    // The program's connection, through pRelay when one is given.
    bool reach(AdoConnection& pConnection, const vimotest::TcpStallProxy* pRelay = nullptr, int pAnswerSeconds = 0)
    {
        pConnection.cCopySettings(db.connection());
        if (pRelay) {
            pConnection.cSetServer(pRelay->host());
            pConnection.cSetPort(pRelay->port());
        }
        if (pAnswerSeconds > 0)
            pConnection.cSetAnswerTimeout(pAnswerSeconds);
        return pConnection.cOpen(&Problem);
    }

    vimotest::DbBackendConnection db{vimotest::DbBackend::MariaDB};
    AdoConnection other;
    QString Problem;
};

// The world, and a program's connection that reaches the server through a relay of its own.
struct rowWaitRelayed
{
    // Empty once the connection is open (pAnswerSeconds: its answer bound, 0 as set).
    QString open(int pAnswerSeconds = 0)
    {
        if (!world.problem().isEmpty())
            return world.problem();
        if (!relay.problem().isEmpty())
            return relay.problem();
        return world.reach(connection, &relay, pAnswerSeconds) ? QString() : world.Problem;
    }

    rowWaitWorld world;
    vimotest::TcpStallProxy relay{vimotest::mariaDb().host, vimotest::mariaDb().port};
    AdoConnection connection;
};

// How the waiting statement is sent: the forms the layer runs a statement in on the server.
enum class rowWaitForm { ExecBound, ExecText, LockingRead };

struct RowWaitFormCase
{
    const char* Name;
    rowWaitForm Form;
};

// Runs the statement on item 1 in its form; what it found or wrote.
int rowWaitRun(AdoQuery& pQuery, rowWaitForm pForm, int pValue)
{
    switch (pForm) {
    case rowWaitForm::ExecBound:
        pQuery.SetSQL(QStringLiteral("UPDATE dbItem SET Amount = :Amount WHERE ItemID = 1"));
        pQuery.ParamByName(QStringLiteral("Amount"))->SetValue(pValue);
        pQuery.ExecSQL();
        return pQuery.RowsAffected();
    case rowWaitForm::ExecText:
        pQuery.SetSQL(QStringLiteral("UPDATE dbItem SET Amount = %1 WHERE ItemID = 1").arg(pValue));
        pQuery.ExecSQL();
        return pQuery.RowsAffected();
    case rowWaitForm::LockingRead:
        pQuery.SetSQL(QStringLiteral("SELECT Amount FROM dbItem WHERE ItemID = :ItemID FOR UPDATE"));
        pQuery.ParamByName(QStringLiteral("ItemID"))->SetValue(1);
        pQuery.Open();
        return pQuery.RecordCount();
    }
    return -1;
}

qint64 rowWaitSessionId(AdoConnection& pConnection)
{
    // Through the layer: it sends nothing beside a stopped statement that still ends.
    AdoQuery query(&pConnection);
    query.SetSQL(QStringLiteral("SELECT CONNECTION_ID()"));
    query.Open();
    return query.Eof() ? -1 : query.Fields(0)->AsString().toLongLong();
}

}  // namespace

// The statement waits for the row: the hook hears of it once it has waited the quiet time, then at
// each whole second by the clock, the work unsaid, the pump in between; when the other commits the
// statement goes on and does its work, and the hook hears of the end.
TEST(AdoRowLockWaits, MariaDbAStatementWaitingForARowIsToldEachSecondAndGoesOnOnceTheRowIsFree)
{
    for (const RowWaitFormCase& c : {RowWaitFormCase{"a write with values", rowWaitForm::ExecBound},
                                     RowWaitFormCase{"a write as text", rowWaitForm::ExecText},
                                     RowWaitFormCase{"a locking read", rowWaitForm::LockingRead}}) {
        SCOPED_TRACE(c.Name);
        rowWaitWorld world;
        ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
        AdoConnection& connection = world.db.connection();
        ASSERT_TRUE(world.holdRow(1));
        rowWaitHook hook({}, [&] {
            if (world.other.InTransaction() && hook.Clock.elapsed() >= 2400)
                world.other.CommitTrans();
            return true;
        });
        int result = -1;
        {
            const AdoConnection::RowLockWaits waits(&connection);
            AdoQuery query(&connection);
            EXPECT_NO_THROW(result = rowWaitRun(query, c.Form, 7));
            EXPECT_FALSE(waits.cGivenUp());
        }
        const qint64 took = hook.Clock.elapsed();
        EXPECT_EQ(result, 1);
        if (c.Form != rowWaitForm::LockingRead) {
            EXPECT_EQ(world.amount(1), 7);
        }
        EXPECT_GE(took, 2400);
        EXPECT_LT(took, 3400);
        ASSERT_GE(hook.Calls.size(), 4u);
        // Told once the quiet time has passed, as a slow server until the wait's own session has
        // heard from it (a moment), then as another's work; each whole second told as it begins,
        // then the end.
        EXPECT_GE(hook.Calls.front().At, 300);
        EXPECT_LT(hook.Calls.front().At, 550);
        int second = 0;
        for (size_t i = 0; i + 1 < hook.Calls.size(); ++i) {
            const rowWaitCall& call = hook.Calls[i];
            EXPECT_FALSE(call.Wait.Ended);
            EXPECT_EQ(call.Wait.Unanswered, 0) << "the server answers";
            if (call.Wait.Slow) {
                EXPECT_LT(call.At, 600) << "told as a slow server once the server had answered";
                continue;
            }
            EXPECT_EQ(call.Wait.Work.toStdString(), "está haciendo una operación que escribe los mismos datos");
            if (call.Wait.Seconds == second)
                continue;
            ++second;
            EXPECT_EQ(call.Wait.Seconds, second);
            EXPECT_GE(call.At, qint64(second) * 1000) << "second " << second;
            EXPECT_LT(call.At, qint64(second) * 1000 + 250) << "second " << second;
        }
        EXPECT_EQ(second, 2);
        EXPECT_TRUE(hook.Calls.back().Wait.Ended);
        EXPECT_GT(hook.Pumps, 40) << "the waiting thread took no events";
        EXPECT_FALSE(connection.cWaitingForWriters());
    }
}

// Where the layer shows nothing: a statement that does not wait, and one on another thread (a
// refresh on a connection of its own) run as before: no hook, and a wait longer than the server's
// lock-wait time-out fails with its number. Outside RowLockWaits, a statement of the interface
// thread waits in the hook as inside them, past the server's lock-wait time-out, until the user
// gives it up.
TEST(AdoRowLockWaits, MariaDbAWaitOnTheInterfaceThreadIsShownAndNoneOnAnother)
{
    rowWaitWorld world;
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    AdoConnection& connection = world.db.connection();
    rowWaitHook hook([&](const AdoConnection::WriterWait&) { return hook.Clock.elapsed() < 2500; });
    {
        const AdoConnection::RowLockWaits waits(&connection);
        AdoQuery query(&connection);
        EXPECT_EQ(rowWaitRun(query, rowWaitForm::ExecBound, 3), 1);
    }
    EXPECT_TRUE(hook.Calls.empty()) << "a statement that did not wait";
    ASSERT_TRUE(world.holdRow(1));
    const auto waitedOut = [&](bool pInside) {
        AdoConnection own;
        if (!world.reach(own))
            return std::string("no connection: ") + world.Problem.toStdString();
        QSqlQuery(own.database()).exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
        std::optional<AdoConnection::RowLockWaits> waits;
        if (pInside)
            waits.emplace(&own);
        AdoQuery query(&own);
        try {
            rowWaitRun(query, rowWaitForm::ExecBound, 4);
        } catch (const AdoError& error) {
            // The interface thread's wait is the user's to give up; another thread's ends at the
            // server's time-out.
            return error.code() == 1205 && error.rowWaitGivenUp() == !pInside ? std::string() : error.message().toStdString();
        }
        return std::string("the statement did not wait");
    };
    hook.Clock.restart();
    EXPECT_EQ(waitedOut(false), "") << "outside RowLockWaits";
    EXPECT_FALSE(hook.Calls.empty()) << "a wait of the interface thread outside RowLockWaits";
    EXPECT_GE(hook.Clock.elapsed(), 2500) << "the server's time-out ended the interface thread's wait";
    hook.Calls.clear();
    std::string onThread = "not run";
    std::thread([&] { onThread = waitedOut(true); }).join();
    EXPECT_EQ(onThread, "") << "on another thread";
    EXPECT_TRUE(hook.Calls.empty());
    world.other.RollbackTrans();
}

namespace {

enum class rowWaitServer { Answers, Silent };

struct RowWaitGiveUpCase
{
    const char* Name;
    rowWaitServer Server;
};

}  // namespace

// The user gives the wait up. On a server that answers, the statement is stopped from the wait's own
// session: it fails at once as a lock-wait time-out (1205), the session and its transaction stand
// for the command to roll back, every later statement of RowLockWaits fails at once too, and after
// them the session runs statements as ever. On a silent network the session is ended instead: the
// statement fails at once, the connection is closed, and the hook has heard how long the server
// has not answered.
TEST(AdoRowLockWaits, MariaDbAWaitGivenUpEndsAtOnceAsALockWaitTimeOut)
{
    for (const RowWaitGiveUpCase& c : {RowWaitGiveUpCase{"server answers", rowWaitServer::Answers},
                                       RowWaitGiveUpCase{"network silent", rowWaitServer::Silent}}) {
        SCOPED_TRACE(c.Name);
        rowWaitWorld world;
        ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
        vimotest::TcpStallProxy relay(vimotest::mariaDb().host, vimotest::mariaDb().port);
        ASSERT_TRUE(relay.problem().isEmpty()) << relay.problem().toStdString();
        AdoConnection connection;
        ASSERT_TRUE(world.reach(connection, &relay)) << world.Problem.toStdString();
        const qint64 session = rowWaitSessionId(connection);
        ASSERT_TRUE(world.holdRow(1));
        // Given up once the hook has heard of the wait (and, on the silent network, of two
        // seconds without an answer: the seconds after which the program says that the server
        // does not answer, and its wait ends the session rather than stop the statement).
        AdoConnection::cSetSilentSeconds(2);
        qint64 givenUpAt = -1;
        int unanswered = 0;
        bool stalled = false;
        rowWaitHook hook([&](const AdoConnection::WriterWait& pWait) {
            unanswered = std::max(unanswered, pWait.Unanswered);
            if (c.Server == rowWaitServer::Silent && !stalled) {
                relay.stall(true);
                stalled = true;
            }
            if (pWait.Seconds < 1 || (c.Server == rowWaitServer::Silent && pWait.Unanswered < 2))
                return true;
            givenUpAt = hook.Clock.elapsed();
            return false;
        });
        connection.BeginTrans();
        QString failure;
        qint64 failedAt = -1, laterTook = -1;
        int code = 0;
        bool givenUp = false, laterRefused = false;
        {
            const AdoConnection::RowLockWaits waits(&connection);
            AdoQuery query(&connection);
            query.SetSQL(QStringLiteral("UPDATE dbItem SET Amount = 9 WHERE ItemID = 2"));
            query.ExecSQL();
            try {
                rowWaitRun(query, rowWaitForm::ExecBound, 5);
            } catch (const AdoError& error) {
                failedAt = hook.Clock.elapsed();
                failure = kfgAdoUserReason(error);
                code = error.code();
                givenUp = error.rowWaitGivenUp();
            }
            EXPECT_TRUE(waits.cGivenUp());
            QElapsedTimer later;
            later.start();
            try {
                query.SetSQL(QStringLiteral("SELECT Amount FROM dbItem WHERE ItemID = 2"));
                query.Open();
            } catch (const AdoError&) {
                laterRefused = true;
            }
            laterTook = later.elapsed();
        }
        relay.stall(false);
        ASSERT_GE(givenUpAt, 0) << "never given up";
        ASSERT_GE(failedAt, 0) << "the statement did not fail";
        EXPECT_LT(failedAt - givenUpAt, vimotest::kAnswersWithinMs) << "ended " << failedAt - givenUpAt << " ms after the give-up";
        EXPECT_EQ(code, 1205);
        EXPECT_TRUE(givenUp);
        // Told as given up, whatever the wait was for.
        EXPECT_EQ(failure.toStdString(), "la operación se canceló mientras esperaba al repositorio");
        EXPECT_TRUE(laterRefused) << "a later statement of the command ran";
        EXPECT_LT(laterTook, vimotest::kAnswersWithinMs) << "a later statement waited " << laterTook << " ms";
        EXPECT_TRUE(hook.Calls.back().Wait.Ended);
        if (c.Server == rowWaitServer::Answers) {
            EXPECT_TRUE(connection.cConnected());
            EXPECT_TRUE(connection.cTransactionStands()) << "the server rolled the transaction back itself";
            connection.RollbackTrans();
            EXPECT_EQ(world.amount(2), 0) << "the command's rollback undid its own write";
            EXPECT_EQ(rowWaitSessionId(connection), session) << "the session was not kept";
            world.other.CommitTrans();
            AdoQuery query(&connection);
            EXPECT_EQ(rowWaitRun(query, rowWaitForm::ExecBound, 6), 1) << "the stop reached a later statement";
            EXPECT_EQ(world.amount(1), 6);
        } else {
            EXPECT_GE(unanswered, 2) << "the hook never heard that the server does not answer";
            EXPECT_FALSE(connection.cConnected());
            EXPECT_FALSE(connection.InTransaction());
            world.other.RollbackTrans();
            EXPECT_EQ(world.amount(2), 0);
        }
        AdoConnection::cSetSilentSeconds(5);
    }
}

// The network goes silent while the statement waits for its row, for longer than the connection
// waits for an answer, and the other commits meanwhile: the hook hears that the server does not
// answer, and once the network answers again the statement has done its work on the same session.
// The connection's own bound is back for what follows.
TEST(AdoRowLockWaits, MariaDbAWaitGoesOnThroughASilenceLongerThanTheAnswerBound)
{
    rowWaitRelayed relayed;
    const QString problem = relayed.open(2);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    rowWaitWorld& world = relayed.world;
    vimotest::TcpStallProxy& relay = relayed.relay;
    AdoConnection& connection = relayed.connection;
    const qint64 session = rowWaitSessionId(connection);
    ASSERT_TRUE(world.holdRow(1));
    qint64 stallAt = -1;
    int unanswered = 0;
    rowWaitHook hook(
        [&](const AdoConnection::WriterWait& pWait) {
            if (stallAt >= 0)
                unanswered = std::max(unanswered, pWait.Unanswered);
            return true;
        },
        [&] {
            const qint64 now = hook.Clock.elapsed();
            if (stallAt < 0 && now >= 600) {
                relay.stall(true);
                stallAt = now;
            }
            if (stallAt >= 0 && world.other.InTransaction() && now - stallAt >= 3000)
                world.other.CommitTrans();
            if (stallAt >= 0 && now - stallAt >= 4500)
                relay.stall(false);
            return true;
        });
    int written = -1;
    {
        const AdoConnection::RowLockWaits waits(&connection);
        AdoQuery query(&connection);
        EXPECT_NO_THROW(written = rowWaitRun(query, rowWaitForm::ExecBound, 8));
    }
    relay.stall(false);
    EXPECT_EQ(written, 1);
    EXPECT_EQ(world.amount(1), 8);
    EXPECT_GE(unanswered, 3) << "the hook never heard that the server does not answer";
    EXPECT_GE(hook.Clock.elapsed(), 4500);
    EXPECT_TRUE(connection.cConnected());
    EXPECT_EQ(rowWaitSessionId(connection), session);
    // A statement that waits for no row is bounded as before.
    QSqlQuery sleep(connection.database());
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(sleep.exec(QStringLiteral("SELECT SLEEP(4)")));
    EXPECT_LT(clock.elapsed(), 3500);
}

// The writers' named lock of a command, on a network slow to answer: its statements are prepared
// on the server as they run, off the interface thread, which goes on between them; the lock is
// taken while the transaction stands and let go with its end.
TEST(AdoRowLockWaits, MariaDbTheWritersLockIsPreparedTakenAndLetGoOffTheInterfaceThread)
{
    rowWaitRelayed relayed;
    const QString problem = relayed.open();
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    rowWaitWorld& world = relayed.world;
    vimotest::TcpStallProxy& relay = relayed.relay;
    AdoConnection& connection = relayed.connection;
    std::vector<qint64> beats;
    rowWaitHook hook({}, [&] {
        beats.push_back(hook.Clock.elapsed());
        return true;
    });
    const auto isFree = [&] {
        QSqlQuery free(world.other.database());
        return free.exec(QStringLiteral("SELECT IS_FREE_LOCK(SHA1(CONCAT(DATABASE(), '.', 'writers-test')))")) && free.next()
                   ? free.value(0).toInt()
                   : -1;
    };
    // Each way 700 ms: a statement waited for on this thread would leave it still for 1.4 s.
    relay.delay(700);
    const qint64 from = hook.Clock.elapsed();
    connection.BeginTrans();
    connection.cSerialiseWriters(QStringLiteral("writers-test"), QStringLiteral("dbItem"));
    const int heldWhileOpen = isFree();
    connection.CommitTrans();
    const qint64 to = hook.Clock.elapsed();
    relay.delay(0);
    EXPECT_EQ(heldWhileOpen, 0) << "the lock was not taken";
    EXPECT_EQ(isFree(), 1) << "the lock outlived the transaction";
    qint64 longest = 0, last = from;
    for (const qint64 beat : beats) {
        longest = std::max(longest, beat - last);
        last = beat;
    }
    longest = std::max(longest, to - last);
    EXPECT_LT(longest, 1000) << "the interface thread waited " << longest << " ms for the server at once";
}

// Before a statement's wait shows, the interface thread still takes the work posted to it (its
// painting): a statement slow to answer leaves it still for less than the wait's quiet time.
TEST(AdoRowLockWaits, MariaDbBeforeTheWaitShowsTheInterfaceThreadTakesItsPostedWork)
{
    rowWaitRelayed relayed;
    const QString problem = relayed.open();
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    rowWaitWorld& world = relayed.world;
    vimotest::TcpStallProxy& relay = relayed.relay;
    AdoConnection& connection = relayed.connection;
    qint64 firstTold = -1;
    rowWaitHook hook([&](const AdoConnection::WriterWait&) {
        if (firstTold < 0)
            firstTold = hook.Clock.elapsed();
        return true;
    });
    qint64 taken = -1;
    QObject context;
    QMetaObject::invokeMethod(&context, [&] { taken = hook.Clock.elapsed(); }, Qt::QueuedConnection);
    relay.delay(400);
    AdoQuery query(&connection);
    EXPECT_NO_THROW(rowWaitRun(query, rowWaitForm::ExecBound, 3));
    const qint64 ended = hook.Clock.elapsed();
    relay.delay(0);
    ASSERT_GE(firstTold, 0) << "the statement never waited the quiet time";
    ASSERT_GE(taken, 0) << "the posted work waited for the statement's end";
    EXPECT_LT(taken, firstTold) << "the posted work waited for the wait to show";
    EXPECT_LT(taken, ended);
    EXPECT_EQ(world.amount(1), 3);
}

// A wait on a server slow to answer, given up before the server answered: the writers' named lock
// (at its first try, which prepares its question itself) or a statement (as soon as its wait
// shows, before the wait's own session has heard from the server). The user is told that the
// server was slow, not that another user holds the name or the rows; the session of a server that
// answers is kept, its transaction standing for the command's rollback, which undoes the write and
// releases the name.
TEST(AdoRowLockWaits, MariaDbAWaitGivenUpOnASlowServerBeforeAnyAnswerSaysSoAndKeepsTheSession)
{
    for (const bool writersLock : {true, false}) {
        SCOPED_TRACE(writersLock ? "the writers' lock" : "a statement");
        rowWaitRelayed relayed;
        const QString problem = relayed.open();
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        rowWaitWorld& world = relayed.world;
        vimotest::TcpStallProxy& relay = relayed.relay;
        AdoConnection& connection = relayed.connection;
        const qint64 session = rowWaitSessionId(connection);
        rowWaitHook hook([](const AdoConnection::WriterWait&) { return false; });
        connection.BeginTrans();
        QString reason;
        bool givenUp = false, busy = false;
        {
            // The lock waits as it does in any command; a statement, as one that may wait for rows.
            std::optional<AdoConnection::RowLockWaits> waits;
            if (!writersLock)
                waits.emplace(&connection);
            AdoQuery query(&connection);
            relay.delay(400);
            try {
                if (writersLock)
                    connection.cSerialiseWriters(QStringLiteral("writers-slow"), QStringLiteral("dbItem"));
                else
                    rowWaitRun(query, rowWaitForm::ExecBound, 7);
            } catch (const AdoError& error) {
                reason = kfgAdoUserReason(error);
                givenUp = error.rowWaitGivenUp();
                busy = error.writersBusy();
            }
        }
        relay.delay(0);
        ASSERT_FALSE(hook.Calls.empty()) << "the wait never showed";
        EXPECT_TRUE(givenUp);
        EXPECT_FALSE(busy) << "told that another user holds the name";
        EXPECT_EQ(reason.toStdString(), "la operación se canceló mientras esperaba al repositorio");
        ASSERT_TRUE(connection.cConnected()) << "the session of a server that answers was ended";
        EXPECT_TRUE(connection.cTransactionStands());
        connection.RollbackTrans();
        EXPECT_EQ(rowWaitSessionId(connection), session);
        EXPECT_EQ(world.amount(1), 0) << "the given-up statement's write outlived the rollback";
        QSqlQuery free(world.other.database());
        ASSERT_TRUE(free.exec(QStringLiteral("SELECT IS_FREE_LOCK(SHA1(CONCAT(DATABASE(), '.', 'writers-slow')))")) && free.next());
        EXPECT_EQ(free.value(0).toInt(), 1) << "the lock outlived the transaction";
    }
}

namespace {

enum class rowWaitCause { RowHeld, ServerSlow };

struct RowWaitWordsCase
{
    const char* Name;
    rowWaitCause Cause;
};

}  // namespace

// What the wait says of why it waits: another user's work only when the server answers at once
// while the statement waits (another client holds the rows), once the wait's own session has heard
// from it (a slow server until then); a server that
// answers every statement late, statement after statement, is told as slow throughout, never as
// another user's work.
TEST(AdoRowLockWaits, MariaDbAWaitNamesAnotherUsersWorkOnlyWhileTheServerAnswersAtOnce)
{
    for (const RowWaitWordsCase& c : {RowWaitWordsCase{"a row held, the server prompt", rowWaitCause::RowHeld},
                                      RowWaitWordsCase{"nothing held, the server slow", rowWaitCause::ServerSlow}}) {
        SCOPED_TRACE(c.Name);
        rowWaitRelayed relayed;
        ASSERT_EQ(relayed.open(), QString());
        AdoConnection& connection = relayed.connection;
        if (c.Cause == rowWaitCause::RowHeld) {
            ASSERT_TRUE(relayed.world.holdRow(1));
        } else {
            // Every chunk a quarter of a second late each way.
            relayed.relay.delay(250);
        }
        rowWaitHook hook({}, [&] {
            if (relayed.world.other.InTransaction() && hook.Clock.elapsed() >= 1500)
                relayed.world.other.CommitTrans();
            return true;
        });
        // Three statements of one command, each one that waits.
        for (int statement = 0; statement < 3; ++statement) {
            AdoQuery query(&connection);
            if (c.Cause == rowWaitCause::RowHeld && statement == 0) {
                EXPECT_EQ(rowWaitRun(query, rowWaitForm::ExecBound, 5), 1);
            } else {
                query.SetSQL(QStringLiteral("SELECT SLEEP(0.7)"));
                EXPECT_NO_THROW(query.Open());
            }
        }
        relayed.relay.delay(0);
        ASSERT_FALSE(hook.Calls.empty()) << "no wait was shown";
        for (const rowWaitCall& call : hook.Calls) {
            if (call.Wait.Ended)
                continue;
            if (c.Cause == rowWaitCause::ServerSlow) {
                EXPECT_TRUE(call.Wait.Slow) << "told as another user's work at " << call.At << " ms";
            }
        }
        if (c.Cause == rowWaitCause::RowHeld) {
            // Once the wait's own session has heard from the server, until the row is free.
            for (const rowWaitCall& call : hook.Calls) {
                if (!call.Wait.Ended && call.At >= 700 && call.At < 1500) {
                    EXPECT_FALSE(call.Wait.Slow) << "the held row told as a slow server at " << call.At << " ms";
                }
            }
        }
    }
}

// The program's own work under a box the user answers (a timer's statement, WaitScope::Quiet),
// held by another connection's transaction on the server or by another program holding the local
// file: the box paints and takes its clicks from the first moment (the pump runs), no wait shows
// over it (the hook hears nothing), and the statement gives up as soon as the pump says the box
// was answered, or after a second when it stands on, counted for the work to run again later.
TEST(AdoRowLockWaits, AStatementUnderABoxGivesWayOnceTheBoxIsAnswered)
{
    struct underBoxCase
    {
        const char* Name;
        bool LocalFile;
        // The pump's call that finds the box answered; 0: it stands on.
        int AnsweredAt;
    };
    for (const underBoxCase& c : {underBoxCase{"server, answered", false, 3}, underBoxCase{"server, standing", false, 0},
                                  underBoxCase{"local file, answered", true, 3},
                                  underBoxCase{"local file, standing", true, 0}}) {
        SCOPED_TRACE(c.Name);
        std::optional<rowWaitWorld> world;
        std::optional<vimotest::SqliteFileHolder> holder;
        AdoConnection local;
        AdoConnection* connection = &local;
        const QString file = vimotest::newTempDir() + QStringLiteral("/held.db");
        if (c.LocalFile) {
            local.cSetDriver(AdoDriver::SQLite);
            local.cSetServer(file);
            local.cSetCreateIfMissing(true);
            ASSERT_TRUE(local.cOpen());
            AdoQuery make(&local);
            make.SetSQL(QStringLiteral("CREATE TABLE dbItem (ItemID INTEGER PRIMARY KEY, Amount INTEGER)"));
            make.ExecSQL();
            make.SetSQL(QStringLiteral("INSERT INTO dbItem VALUES (1, 0)"));
            make.ExecSQL();
            holder.emplace(file);
            ASSERT_EQ(holder->Problem(), QString());
        } else {
            world.emplace();
            ASSERT_TRUE(world->problem().isEmpty()) << world->problem().toStdString();
            connection = &world->db.connection();
            ASSERT_TRUE(world->holdRow(1));
        }
        int pumps = 0;
        rowWaitHook hook({}, [&] { return ++pumps != c.AnsweredAt; });
        const quint64 givenUpBefore = connection->cQuietGivenUp();
        bool failed = false;
        {
            const AdoConnection::WaitScope bounded(AdoConnection::WaitScope::Bounded);
            const AdoConnection::WaitScope quiet(AdoConnection::WaitScope::Quiet);
            AdoQuery query(connection);
            try {
                query.SetSQL(QStringLiteral("UPDATE dbItem SET Amount = 5 WHERE ItemID = 1"));
                query.ExecSQL();
            } catch (const AdoError&) {
                failed = true;
            }
        }
        EXPECT_TRUE(failed) << "the statement went through beside the holder";
        EXPECT_TRUE(hook.Calls.empty()) << "a wait showed over the box";
        EXPECT_EQ(connection->cQuietGivenUp(), givenUpBefore + 1);
        if (c.AnsweredAt > 0)
            EXPECT_EQ(pumps, c.AnsweredAt) << "the statement went on after the box was answered";
        else
            EXPECT_GT(pumps, 10) << "the box did not paint meanwhile";
        if (c.LocalFile) {
            holder.reset();
            AdoQuery read(&local);
            read.SetSQL(QStringLiteral("SELECT Amount FROM dbItem WHERE ItemID = 1"));
            read.Open();
            EXPECT_EQ(read.Fields(0)->AsString(), QStringLiteral("0"));
        } else {
            world->other.RollbackTrans();
        }
    }
}

// A transaction's begin given up in its wait on a server that answers every chunk 400 ms late: the
// command ends at once, the begin left to end on the connection's thread with a rollback behind it
// that nobody waits for. Once the server answers at once again, the session is outside any
// transaction, the same session, and a write then stands on its own for the others to read.
// Before, the begin was waited for until the server answered it.
TEST(AdoRowLockWaits, MariaDbABeginGivenUpOnASlowServerEndsAtOnceAndLeavesNoTransaction)
{
    rowWaitRelayed relayed;
    const QString problem = relayed.open();
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    AdoConnection& connection = relayed.connection;
    const qint64 session = rowWaitSessionId(connection);
    bool givenUp = false, stillUnderWay = false;
    {
        rowWaitHook hook([](const AdoConnection::WriterWait&) { return false; });
        relayed.relay.delay(400);
        try {
            connection.BeginTrans();
        } catch (const AdoError& error) {
            givenUp = error.rowWaitGivenUp();
        }
        // The begin's answer is still on its way when the call has returned.
        stillUnderWay = connection.cRunsAside();
        relayed.relay.delay(0);
        ASSERT_FALSE(hook.Calls.empty()) << "the wait never showed";
    }
    EXPECT_TRUE(givenUp);
    EXPECT_TRUE(stillUnderWay) << "the begin given up was waited for";
    EXPECT_FALSE(connection.InTransaction());
    AdoQuery query(&connection);
    query.SetSQL(QStringLiteral("SELECT @@in_transaction"));
    query.Open();
    EXPECT_EQ(query.Fields(0)->AsString(), QStringLiteral("0")) << "the begin let go left the session in a transaction";
    query.Close();
    EXPECT_EQ(rowWaitSessionId(connection), session);
    rowWaitRun(query, rowWaitForm::ExecBound, 9);
    EXPECT_EQ(relayed.world.amount(1), 9) << "the write stood inside a transaction nobody ends";
}
