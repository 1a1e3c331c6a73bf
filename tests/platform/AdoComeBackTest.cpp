// A session that went while nothing was sent (the network dropped it, the server ended it) comes
// back before the next statement of the interface thread, which then runs; a statement that met the
// loss is sent again only where that cannot do its work twice; a server that stays away fails the
// statement in the user's words after bounded attempts, and is tried again at the user's next
// command; a wait the user did not give up outlasts the server's own lock-wait time-out. On the
// MariaDB test server, the program's connection going through the tests' relay.
#include "platform/AdoCollation.h"
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"

#include "support/DbBackend.h"
#include "support/TcpStallProxy.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include <mysql.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The program's wait hook as the window installs it, recording what it is told; pGoOn answers.
class comeBackHook
{
public:
    explicit comeBackHook(std::function<bool(const AdoConnection::WriterWait&)> pGoOn = {}) : mGoOn(std::move(pGoOn))
    {
        Clock.start();
        AdoConnection::cSetWriterWaitHook([this](const AdoConnection::WriterWait& pWait) {
            Calls.push_back(pWait);
            return pWait.Ended || !mGoOn || mGoOn(pWait);
        });
        AdoConnection::cSetWriterWaitPump([] { return true; });
    }
    ~comeBackHook()
    {
        AdoConnection::cSetWriterWaitHook({});
        AdoConnection::cSetWriterWaitPump({});
    }
    QElapsedTimer Clock;
    std::vector<AdoConnection::WriterWait> Calls;

private:
    std::function<bool(const AdoConnection::WriterWait&)> mGoOn;
};

// A scratch database with a table of two rows, the program's connection through a relay of its
// own, and another session that reaches the server directly.
struct comeBackWorld
{
    comeBackWorld()
    {
        if (!db.problem().isEmpty()) {
            Problem = db.problem();
            return;
        }
        if (!relay.problem().isEmpty()) {
            Problem = relay.problem();
            return;
        }
        other.cCopySettings(db.connection());
        if (!other.cOpen(&Problem))
            return;
        QSqlQuery setup(other.database());
        if (!setup.exec(QStringLiteral("CREATE TABLE dbItem (ItemID INT PRIMARY KEY, Amount INT) ENGINE=InnoDB"))
            || !setup.exec(QStringLiteral("INSERT INTO dbItem VALUES (1, 0), (2, 0)"))) {
            Problem = setup.lastError().text();
            return;
        }
        connection.cCopySettings(db.connection());
        connection.cSetServer(relay.host());
        connection.cSetPort(relay.port());
        connection.cSetAnswerTimeout(10);
        if (!connection.cOpen(&Problem))
            return;
        Problem.clear();
    }
    int amount(int pItem)
    {
        QSqlQuery read(other.database());
        return read.exec(QStringLiteral("SELECT Amount FROM dbItem WHERE ItemID = %1").arg(pItem)) && read.next()
                   ? read.value(0).toInt()
                   : -1;
    }
    // The session the program's connection has now, through the layer.
    qint64 sessionId()
    {
        AdoQuery query(&connection);
        query.SetSQL(QStringLiteral("SELECT CONNECTION_ID()"));
        query.Open();
        return query.Eof() ? -1 : query.Fields(0)->AsString().toLongLong();
    }
    // What a user's key press does to the layer: a new turn of his.
    static void userPressesAKey()
    {
        QWidget widget;
        QTest::keyClick(&widget, Qt::Key_Shift);
    }

    vimotest::DbBackendConnection db{vimotest::DbBackend::MariaDB};
    vimotest::TcpStallProxy relay{vimotest::mariaDb().host, vimotest::mariaDb().port};
    AdoConnection other;
    AdoConnection connection;
    QString Problem;
};

// The program's session as a server leaves it that says something last (the packet of an error, as
// a server sends it to a session it disconnects for idleness): its socket is made one whose other
// end says that and then closes (pEnds), or closes a moment later. False when the socket could not
// be put in place.
bool serverSaysGoodbye(AdoConnection& pConnection, bool pEnds)
{
    const QVariant handle = pConnection.database().driver()->handle();
    MYSQL* mysql = handle.isValid() ? *static_cast<MYSQL* const*>(handle.constData()) : nullptr;
    const int session = mysql ? int(mysql_get_socket(mysql)) : -1;
    if (session < 0)
        return false;
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    const int near = ::socket(AF_INET, SOCK_STREAM, 0);
    const bool made = ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0
                      && ::listen(listener, 1) == 0
                      && ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0
                      && ::connect(near, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    const int far = made ? ::accept(listener, nullptr, nullptr) : -1;
    ::close(listener);
    // The session's descriptor now reaches the far end; its own connection to the server closes.
    const bool placed = far >= 0 && ::dup2(near, session) == session;
    ::close(near);
    if (!placed) {
        if (far >= 0)
            ::close(far);
        return false;
    }
    // Error 4031, the server's for a session it disconnects for idleness.
    const QByteArray text("The client was disconnected by the server because of inactivity.");
    QByteArray payload = QByteArray("\xff\xbf\x0f#HY000", 9) + text;
    QByteArray packet;
    packet.append(char(payload.size() & 0xff)).append(char((payload.size() >> 8) & 0xff)).append(char(0)).append(char(0));
    packet += payload;
    if (::send(far, packet.constData(), size_t(packet.size()), 0) != packet.size()) {
        ::close(far);
        return false;
    }
    if (pEnds)
        ::close(far);
    else
        std::thread([far] {
            // Its end comes a moment after the program has looked.
            std::this_thread::sleep_for(std::chrono::seconds(2));
            ::close(far);
        }).detach();
    return true;
}

// How the session is lost while nothing is sent on it, and what the user's command sends first.
// The server may say something before the end of its side of the socket (ServerSaysAndEnds), or
// say it and end a moment later (ServerSays).
enum class comeBackLoss { NetworkDrops, ServerEndsIt, ServerSaysAndEnds, ServerSays };
enum class comeBackFirst { Read, WriteWithValues, WriteAsText, Transaction };

struct ComeBackCase
{
    const char* Name;
    comeBackLoss Loss;
    comeBackFirst First;
};

}  // namespace

// The session went while the program was idle: the first statement finds it gone before it is
// sent, the session comes back and the statement runs once, whatever it is. So it does where the
// server said something before it ended the session: before, a socket that held the server's last
// words counted as alive, and the statement went to it and failed as one whose answer was lost.
TEST(AdoComeBack, MariaDbASessionLostWhileIdleComesBackBeforeTheNextStatementWhichRunsOnce)
{
    for (const ComeBackCase& c :
         {ComeBackCase{"network, a read", comeBackLoss::NetworkDrops, comeBackFirst::Read},
          ComeBackCase{"network, a write with values", comeBackLoss::NetworkDrops, comeBackFirst::WriteWithValues},
          ComeBackCase{"network, a write as text", comeBackLoss::NetworkDrops, comeBackFirst::WriteAsText},
          ComeBackCase{"network, a transaction", comeBackLoss::NetworkDrops, comeBackFirst::Transaction},
          ComeBackCase{"server, a read", comeBackLoss::ServerEndsIt, comeBackFirst::Read},
          ComeBackCase{"server, a write with values", comeBackLoss::ServerEndsIt, comeBackFirst::WriteWithValues},
          ComeBackCase{"server, a transaction", comeBackLoss::ServerEndsIt, comeBackFirst::Transaction},
          ComeBackCase{"server's last words and its end, a write", comeBackLoss::ServerSaysAndEnds, comeBackFirst::WriteWithValues},
          ComeBackCase{"server's last words, a write", comeBackLoss::ServerSays, comeBackFirst::WriteAsText},
          ComeBackCase{"server's last words, a transaction", comeBackLoss::ServerSays, comeBackFirst::Transaction}}) {
        SCOPED_TRACE(c.Name);
        comeBackWorld world;
        ASSERT_TRUE(world.Problem.isEmpty()) << world.Problem.toStdString();
        comeBackHook hook;
        const qint64 before = world.sessionId();
        ASSERT_GT(before, 0);
        if (c.Loss == comeBackLoss::NetworkDrops) {
            world.relay.cut();
        } else if (c.Loss == comeBackLoss::ServerEndsIt) {
            QSqlQuery kill(world.other.database());
            ASSERT_TRUE(kill.exec(QStringLiteral("KILL CONNECTION %1").arg(before))) << kill.lastError().text().toStdString();
        } else {
            ASSERT_TRUE(serverSaysGoodbye(world.connection, c.Loss == comeBackLoss::ServerSaysAndEnds));
        }
        // The socket hears of the end a moment later.
        QTest::qWait(200);
        AdoQuery query(&world.connection);
        try {
            switch (c.First) {
            case comeBackFirst::Read:
                query.SetSQL(QStringLiteral("SELECT Amount FROM dbItem WHERE ItemID = :ItemID"));
                query.ParamByName(QStringLiteral("ItemID"))->SetValue(1);
                query.Open();
                EXPECT_EQ(query.RecordCount(), 1);
                break;
            case comeBackFirst::WriteWithValues:
                query.SetSQL(QStringLiteral("UPDATE dbItem SET Amount = Amount + :Step WHERE ItemID = 1"));
                query.ParamByName(QStringLiteral("Step"))->SetValue(1);
                query.ExecSQL();
                break;
            case comeBackFirst::WriteAsText:
                query.SetSQL(QStringLiteral("UPDATE dbItem SET Amount = Amount + 1 WHERE ItemID = 1"));
                query.ExecSQL();
                break;
            case comeBackFirst::Transaction:
                world.connection.BeginTrans();
                query.SetSQL(QStringLiteral("UPDATE dbItem SET Amount = Amount + 1 WHERE ItemID = 1"));
                query.ExecSQL();
                world.connection.CommitTrans();
                break;
            }
        } catch (const AdoError& error) {
            ADD_FAILURE() << "the statement failed: " << error.message().toStdString();
        }
        EXPECT_EQ(world.amount(1), c.First == comeBackFirst::Read ? 0 : 1) << "the write ran once";
        EXPECT_EQ(world.connection.FComeBacks(), 1u);
        const qint64 after = world.sessionId();
        EXPECT_GT(after, 0);
        EXPECT_NE(after, before) << "a session of its own again";
    }
}

// What a command holds of the connection across its statements stays valid when the session comes
// back among them: the collation it keys its sets with is the same object and keys as before, and
// its queries, prepared on the lost session, run again on the new one. Before, the come-back freed
// the collation, and a command that keyed with it afterwards read freed memory.
TEST(AdoComeBack, MariaDbWhatTheConnectionHandsOutLivesThroughAComeBack)
{
    comeBackWorld world;
    ASSERT_TRUE(world.Problem.isEmpty()) << world.Problem.toStdString();
    comeBackHook hook;
    AdoCollation& collation = world.connection.Collation();
    const QString key = collation.cKey(QStringLiteral("Ñandú azul"));
    ASSERT_EQ(collation.cKey(QStringLiteral("nandu AZUL")), key) << "the server's collation was not read";
    AdoQuery read(&world.connection);
    read.SetSQL(QStringLiteral("SELECT Amount FROM dbItem WHERE ItemID = :ItemID"));
    read.ParamByName(QStringLiteral("ItemID"))->SetValue(1);
    read.Open();
    ASSERT_EQ(read.RecordCount(), 1);
    AdoQuery write(&world.connection);
    write.SetSQL(QStringLiteral("UPDATE dbItem SET Amount = Amount + :Step WHERE ItemID = :ItemID"));
    write.ParamByName(QStringLiteral("Step"))->SetValue(1);
    write.ParamByName(QStringLiteral("ItemID"))->SetValue(2);
    write.ExecSQL();

    world.relay.cut();
    // The socket hears of the end a moment later.
    QTest::qWait(200);
    read.ParamByName(QStringLiteral("ItemID"))->SetValue(2);
    try {
        read.Open();
        write.ExecSQL();
    } catch (const AdoError& error) {
        ADD_FAILURE() << "a query failed after the come-back: " << error.message().toStdString();
    }
    EXPECT_EQ(world.connection.FComeBacks(), 1u);
    ASSERT_EQ(read.RecordCount(), 1);
    EXPECT_EQ(read.Fields(0)->AsInteger(), 1);
    EXPECT_EQ(world.amount(2), 2) << "the write ran twice or not at all";
    EXPECT_EQ(&world.connection.Collation(), &collation);
    EXPECT_EQ(collation.cKey(QStringLiteral("ÑANDÚ azul")), key);
}

namespace {

enum class comeBackStatement { Read, Write };

struct ComeBackAnswerLostCase
{
    const char* Name;
    comeBackStatement Statement;
};

}  // namespace

// The network drops while the server runs the statement, so that its answer is lost: a read is
// read again on the session that comes back; a write, which the server may have done, is not sent
// twice: it fails in the user's words (that it is not known whether it was written), and the next
// statement comes back.
TEST(AdoComeBack, MariaDbAStatementWhoseAnswerWasLostIsReadAgainButNeverWrittenTwice)
{
    for (const ComeBackAnswerLostCase& c : {ComeBackAnswerLostCase{"a read", comeBackStatement::Read},
                                            ComeBackAnswerLostCase{"a write", comeBackStatement::Write}}) {
        SCOPED_TRACE(c.Name);
        comeBackWorld world;
        ASSERT_TRUE(world.Problem.isEmpty()) << world.Problem.toStdString();
        comeBackHook hook;
        AdoQuery query(&world.connection);
        query.SetSQL(c.Statement == comeBackStatement::Read
                         ? QStringLiteral("SELECT Amount, SLEEP(0.6) FROM dbItem WHERE ItemID = 2")
                         : QStringLiteral("UPDATE dbItem SET Amount = Amount + 1 WHERE ItemID = 1 AND SLEEP(0.6) = 0"));
        std::thread drop([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            world.relay.cut();
        });
        bool failed = false;
        QString reason;
        try {
            if (c.Statement == comeBackStatement::Read)
                query.Open();
            else
                query.ExecSQL();
        } catch (const AdoError& error) {
            failed = true;
            reason = kfgAdoUserReason(error);
        }
        drop.join();
        if (c.Statement == comeBackStatement::Read) {
            EXPECT_FALSE(failed) << reason.toStdString();
            EXPECT_EQ(query.RecordCount(), 1);
            EXPECT_EQ(world.connection.FComeBacks(), 1u);
            continue;
        }
        EXPECT_TRUE(failed);
        // Nothing marks a write of its own: whether it was done is not known, and it says so.
        EXPECT_EQ(reason, kfgAdoUnknownReason());
        // The server finishes the statement it had.
        QTest::qWait(700);
        EXPECT_EQ(world.amount(1), 1) << "the write was done once";
        EXPECT_EQ(world.connection.FComeBacks(), 0u);
        EXPECT_GT(world.sessionId(), 0) << "the next statement did not come back";
        EXPECT_EQ(world.connection.FComeBacks(), 1u);
        EXPECT_EQ(world.amount(1), 1);
    }
}

// Inside a transaction the loss fails the command whole, as the transaction is gone; the next
// statement, after the rollback, comes back.
TEST(AdoComeBack, MariaDbALossInsideATransactionFailsItAndTheNextStatementComesBack)
{
    comeBackWorld world;
    ASSERT_TRUE(world.Problem.isEmpty()) << world.Problem.toStdString();
    comeBackHook hook;
    AdoQuery query(&world.connection);
    world.connection.BeginTrans();
    query.SetSQL(QStringLiteral("UPDATE dbItem SET Amount = 5 WHERE ItemID = 1"));
    query.ExecSQL();
    world.relay.cut();
    QTest::qWait(200);
    bool ended = false;
    try {
        query.SetSQL(QStringLiteral("UPDATE dbItem SET Amount = 6 WHERE ItemID = 2"));
        query.ExecSQL();
    } catch (const AdoError& error) {
        ended = error.transactionEnded();
    }
    EXPECT_TRUE(ended) << "the statement ran, or its failure did not end the transaction";
    EXPECT_NO_THROW(world.connection.RollbackTrans());
    EXPECT_EQ(world.connection.FComeBacks(), 0u);
    EXPECT_GT(world.sessionId(), 0);
    EXPECT_EQ(world.connection.FComeBacks(), 1u);
    EXPECT_EQ(world.amount(1), 0) << "nothing of the lost transaction stays";
    EXPECT_EQ(world.amount(2), 0);
}

// A server that stays away: the statement's come-back makes its bounded attempts in the wait (the
// server slow, no holder named) and the statement fails in the user's words; a later statement of
// the same command fails at once; at the user's next command, the server there again, it comes back.
TEST(AdoComeBack, MariaDbAServerThatStaysAwayFailsTheStatementAfterBoundedAttemptsAndIsTriedAtTheNextCommand)
{
    comeBackWorld world;
    ASSERT_TRUE(world.Problem.isEmpty()) << world.Problem.toStdString();
    comeBackHook hook;
    world.relay.refuse(true);
    world.relay.cut();
    QTest::qWait(200);
    const auto read = [&] {
        AdoQuery query(&world.connection);
        query.SetSQL(QStringLiteral("SELECT Amount FROM dbItem WHERE ItemID = 1"));
        try {
            query.Open();
        } catch (const AdoError& error) {
            return kfgAdoUserReason(error);
        }
        return QString();
    };
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(read().toStdString(), "se perdió la conexión con el repositorio");
    const qint64 attempts = clock.elapsed();
    EXPECT_GE(attempts, 1900) << "fewer attempts than three a second apart";
    EXPECT_LT(attempts, 15000);
    EXPECT_FALSE(hook.Calls.empty()) << "the attempts were not shown";
    for (const AdoConnection::WriterWait& call : hook.Calls)
        EXPECT_TRUE(call.Ended || call.Slow) << "a holder was named";
    clock.restart();
    EXPECT_EQ(read().toStdString(), "se perdió la conexión con el repositorio");
    EXPECT_LT(clock.elapsed(), 500) << "the same command tried again";
    world.relay.refuse(false);
    comeBackWorld::userPressesAKey();
    EXPECT_EQ(read().toStdString(), "");
    EXPECT_EQ(world.connection.FComeBacks(), 1u);
}

// A statement that waits for a row another session holds longer than the server's lock-wait
// time-out: the wait goes on in the same window, the statement sent again, until the row is free.
TEST(AdoComeBack, MariaDbAWaitOutlastsTheServersLockWaitTimeOut)
{
    comeBackWorld world;
    ASSERT_TRUE(world.Problem.isEmpty()) << world.Problem.toStdString();
    ASSERT_TRUE(QSqlQuery(world.connection.database()).exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1")));
    world.other.BeginTrans();
    ASSERT_TRUE(QSqlQuery(world.other.database()).exec(QStringLiteral("SELECT Amount FROM dbItem WHERE ItemID = 1 FOR UPDATE")));
    comeBackHook hook([&](const AdoConnection::WriterWait&) {
        if (world.other.InTransaction() && hook.Clock.elapsed() >= 2600)
            world.other.CommitTrans();
        return true;
    });
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "inside a transaction" : "outside one");
        if (inTransaction) {
            world.other.BeginTrans();
            ASSERT_TRUE(QSqlQuery(world.other.database()).exec(QStringLiteral("SELECT Amount FROM dbItem WHERE ItemID = 1 FOR UPDATE")));
            world.connection.BeginTrans();
            hook.Clock.restart();
            hook.Calls.clear();
        }
        AdoQuery query(&world.connection);
        query.SetSQL(QStringLiteral("UPDATE dbItem SET Amount = Amount + 1 WHERE ItemID = 1"));
        EXPECT_NO_THROW(query.ExecSQL());
        EXPECT_EQ(query.RowsAffected(), 1);
        if (inTransaction) {
            EXPECT_NO_THROW(world.connection.CommitTrans());
        }
        EXPECT_GE(hook.Clock.elapsed(), 2600);
        ASSERT_FALSE(hook.Calls.empty());
        // One wait: its seconds count on, and it ends once.
        int ends = 0;
        int seconds = -1;
        for (const AdoConnection::WriterWait& call : hook.Calls) {
            ends += call.Ended ? 1 : 0;
            if (!call.Ended) {
                EXPECT_GE(call.Seconds, seconds);
                seconds = call.Seconds;
            }
        }
        EXPECT_EQ(ends, 1);
        EXPECT_GE(seconds, 2);
    }
    EXPECT_EQ(world.amount(1), 2);
}

// A read-only session (the reports' typed statements) whose network dropped: its next query comes
// back as read-only as it was, and runs; it is not told that the session stopped being read-only.
TEST(AdoComeBack, MariaDbAReadOnlySessionLostComesBackReadOnly)
{
    comeBackWorld world;
    ASSERT_TRUE(world.Problem.isEmpty()) << world.Problem.toStdString();
    AdoConnection reports;
    reports.cCopySettings(world.connection);
    reports.cSetReadOnly(true);
    QString problem;
    ASSERT_TRUE(reports.cOpen(&problem)) << problem.toStdString();
    comeBackHook hook;
    world.relay.cut();
    QTest::qWait(200);
    AdoQuery query(&reports);
    query.SetSQL(QStringLiteral("SELECT Amount FROM dbItem ORDER BY ItemID"));
    try {
        query.Open();
    } catch (const AdoError& error) {
        ADD_FAILURE() << error.message().toStdString();
    }
    EXPECT_EQ(query.RecordCount(), 2);
    EXPECT_EQ(reports.FComeBacks(), 1u);
    query.SetSQL(QStringLiteral("UPDATE dbItem SET Amount = 9"));
    EXPECT_THROW(query.ExecSQL(), AdoError) << "the session came back writable";
    EXPECT_EQ(world.amount(1), 0);
}

// A connection under way to a server that takes no new connection (a second session of a command,
// a come-back) given up in the wait: the open ends at once, the connect left to end on its own,
// and the connection opens later as any does.
TEST(AdoComeBack, MariaDbAnOpenGivenUpWhileTheServerTakesNoConnectionEndsAtOnce)
{
    comeBackWorld world;
    ASSERT_TRUE(world.Problem.isEmpty()) << world.Problem.toStdString();
    qint64 givenUpAt = -1;
    comeBackHook hook([&](const AdoConnection::WriterWait&) {
        if (givenUpAt < 0)
            givenUpAt = hook.Clock.elapsed();
        return false;
    });
    world.relay.silentToNew(true);
    AdoConnection second;
    second.cCopySettings(world.connection);
    second.cSetConnectTimeout(20);
    EXPECT_FALSE(second.cOpen());
    const qint64 endedAt = hook.Clock.elapsed();
    ASSERT_GE(givenUpAt, 0) << "the open never showed its wait";
    EXPECT_LT(endedAt - givenUpAt, vimotest::kAnswersWithinMs) << "the open ended " << endedAt - givenUpAt << " ms after the give-up";
    world.relay.silentToNew(false);
    AdoConnection::cSetWriterWaitHook({});
    QString problem;
    EXPECT_TRUE(second.cOpen(&problem)) << problem.toStdString();
}
