// A transaction's COMMIT on a MariaDB server whose answer the network lost, settled from the rows:
// its mark, written in the same round trip, says whether it committed once the connection is
// back; the session that sent it is ended on the server first, so that a COMMIT still on its way
// cannot commit after the user was told that nothing was written. Without the table of marks the
// outcome is told as not known, never guessed. On the MariaDB test server, the connection going
// through the tests' relay.
#include "platform/AdoCommitCheck.h"
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "support/DbBackend.h"
#include "support/TcpStallProxy.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <optional>

namespace {

// The program's wait, as its window installs it (the layer brings a lost session back only where
// one shows): it waits on.
struct commitCheckWaits
{
    commitCheckWaits()
    {
        AdoConnection::cSetWriterWaitHook([](const AdoConnection::WriterWait&) { return true; });
        AdoConnection::cSetWriterWaitPump([] { return true; });
    }
    ~commitCheckWaits()
    {
        AdoConnection::cSetWriterWaitHook({});
        AdoConnection::cSetWriterWaitPump({});
    }
};

// A scratch database with the table of marks and a table of rows, the connection through a relay
// of its own, and a session that reaches the server directly.
struct commitCheckWorld
{
    explicit commitCheckWorld(bool pMarks)
    {
        if (!db.problem().isEmpty() || !relay.problem().isEmpty()) {
            Problem = db.problem() + relay.problem();
            return;
        }
        other.cCopySettings(db.connection());
        if (!other.cOpen(&Problem))
            return;
        QSqlQuery setup(other.database());
        if (!setup.exec(QStringLiteral("CREATE TABLE ccRows (Item INT) ENGINE=InnoDB"))) {
            Problem = setup.lastError().text();
            return;
        }
        connection.cCopySettings(db.connection());
        connection.cSetServer(relay.host());
        connection.cSetPort(relay.port());
        connection.cSetAnswerTimeout(10);
        if (!connection.cOpen(&Problem) || (pMarks && !AdoCommitCheck::cEnsureTable(connection, false, &Problem)))
            return;
        Problem.clear();
    }
    int count(const QString& pSql)
    {
        QSqlQuery read(other.database());
        return read.exec(pSql) && read.next() ? read.value(0).toInt() : -1;
    }
    int rows() { return count(QStringLiteral("SELECT COUNT(*) FROM ccRows")); }
    // A transaction of one row, and its commit: the failure it gave, none when it answered done.
    std::optional<AdoError> insertAndCommit(int pItem)
    {
        connection.BeginTrans();
        AdoQuery insert(&connection);
        insert.SetSQL(QStringLiteral("INSERT INTO ccRows VALUES (%1)").arg(pItem));
        insert.ExecSQL();
        try {
            connection.CommitTrans();
        } catch (const AdoError& error) {
            return error;
        }
        return std::nullopt;
    }

    commitCheckWaits waits;
    vimotest::DbBackendConnection db{vimotest::DbBackend::MariaDB};
    vimotest::TcpStallProxy relay{vimotest::mariaDb().host, vimotest::mariaDb().port};
    AdoConnection other;
    AdoConnection connection;
    QString Problem = QStringLiteral("not made");
};

enum class commitLoss {
    Answer,     // the COMMIT ran, its answer is lost
    Statement,  // the COMMIT is lost with the connection, before the server has it
    Late,       // the connection breaks on the program's side with the COMMIT on its way; it
                // reaches the server's waiting session after the settling
};

struct CommitLossCase
{
    const char* Name;
    bool Marks;
    commitLoss Loss;
    // What the commit answers: done, not written, or not known; and the rows then.
    enum { Done, NotWritten, Unknown } Told;
    int Rows;
};

const CommitLossCase kCommitLossCases[] = {
    {"the answer lost", true, commitLoss::Answer, CommitLossCase::Done, 1},
    {"the COMMIT lost", true, commitLoss::Statement, CommitLossCase::NotWritten, 0},
    {"the COMMIT late", true, commitLoss::Late, CommitLossCase::NotWritten, 0},
    {"no marks, the answer lost", false, commitLoss::Answer, CommitLossCase::Unknown, 1},
    {"no marks, the COMMIT lost", false, commitLoss::Statement, CommitLossCase::Unknown, 0},
};

}  // namespace

TEST(AdoCommitCheck, MariaDbACommitWhoseAnswerWasLostIsSettledFromTheRowsOrToldAsNotKnown)
{
    for (const CommitLossCase& c : kCommitLossCases) {
        SCOPED_TRACE(c.Name);
        commitCheckWorld world(c.Marks);
        ASSERT_TRUE(world.Problem.isEmpty()) << world.Problem.toStdString();
        // A commit before: the normal one, marked where the table is.
        ASSERT_FALSE(world.insertAndCommit(1).has_value());
        ASSERT_EQ(world.rows(), 1);
        if (c.Marks) {
            EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbCommitMark")), 1);
        }
        switch (c.Loss) {
        case commitLoss::Answer: world.relay.passThenCutAt(QByteArrayLiteral("COMMIT")); break;
        case commitLoss::Statement: world.relay.cutAt(QByteArrayLiteral("COMMIT")); break;
        case commitLoss::Late: world.relay.holdAt(QByteArrayLiteral("COMMIT")); break;
        }
        const std::optional<AdoError> failure = world.insertAndCommit(2);
        EXPECT_EQ(world.relay.passedThenCut() + world.relay.cutsAt() + world.relay.heldAt(), 1) << "the loss was not met";
        if (c.Told == CommitLossCase::Done) {
            EXPECT_FALSE(failure.has_value()) << failure->message().toStdString();
        } else {
            ASSERT_TRUE(failure.has_value());
            EXPECT_TRUE(failure->connectionLost()) << failure->message().toStdString();
            EXPECT_EQ(failure->commitUnknown(), c.Told == CommitLossCase::Unknown);
            EXPECT_FALSE(world.connection.InTransaction());
        }
        if (c.Loss == commitLoss::Late) {
            // The session that waited for it was ended at the settling: nothing commits it now.
            world.relay.releaseHeld();
            QTest::qWait(300);
        }
        EXPECT_EQ(world.rows(), 1 + c.Rows);
        // The connection goes on: the next commit is done and written once.
        EXPECT_FALSE(world.insertAndCommit(3).has_value());
        EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM ccRows WHERE Item = 3")), 1);
    }
}

// A commit that did not lose its answer writes its mark in the same round trip as its COMMIT: the
// program waits for the server once for the two, as for a COMMIT alone on a repository without the
// table of marks, which commits as before.
TEST(AdoCommitCheck, MariaDbTheMarkGoesInTheCommitsRoundTripAndARepositoryWithoutTheTableCommitsAsBefore)
{
    for (const bool marks : {true, false}) {
        SCOPED_TRACE(marks ? "the table" : "no table");
        commitCheckWorld world(marks);
        ASSERT_TRUE(world.Problem.isEmpty()) << world.Problem.toStdString();
        // Every chunk held a moment, as on a far network: the relay has read the COMMIT sent behind
        // the mark before the mark's answer can come back, on a loaded machine too.
        world.relay.delay(60);
        for (int item = 1; item <= 3; ++item) {
            world.connection.BeginTrans();
            AdoQuery insert(&world.connection);
            insert.SetSQL(QStringLiteral("INSERT INTO ccRows VALUES (%1)").arg(item));
            insert.ExecSQL();
            const int before = world.relay.turns();
            world.connection.CommitTrans();
            EXPECT_EQ(world.relay.turns() - before, 1) << item;
        }
        EXPECT_EQ(world.rows(), 3);
        EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()"
                                             " AND TABLE_NAME = 'dbCommitMark'")),
                  marks ? 1 : 0);
        // One row for the connection, its last mark the third.
        if (marks) {
            EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbCommitMark")), 1);
            EXPECT_EQ(world.count(QStringLiteral("SELECT MAX(Mark) FROM dbCommitMark")), 3);
        }
    }
}
