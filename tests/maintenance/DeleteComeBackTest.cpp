// A deletion on a team's server whose network drops right after it set its session to read
// committed rows, before its transaction: the session that comes back reads as the run's does, and
// the session's own level is back once the run has ended, on that session and on the next that
// comes back. Before, the run went on at the server's repeatable read, locking the gaps beside
// every row it deleted (another user's new rows there waited for the whole run). On the MariaDB
// test server, the program's connection going through the tests' relay.
#include "DeleteWorld.h"

#include "platform/AdoStatementWatch.h"
#include "support/TcpStallProxy.h"

#include <QSqlQuery>
#include <QTest>

#include <chrono>
#include <thread>

namespace deletetest {

namespace {

// The program's waits as its window installs them: a lost session comes back in the command.
struct comeBackWaits
{
    comeBackWaits()
    {
        AdoConnection::cSetWriterWaitHook([](const AdoConnection::WriterWait&) { return true; });
        AdoConnection::cSetWriterWaitPump([] { return true; });
    }
    ~comeBackWaits()
    {
        adoSetStatementObserver({});
        AdoConnection::cSetWriterWaitHook({});
        AdoConnection::cSetWriterWaitPump({});
    }
};

QString sessionIsolation(AdoConnection& pConnection)
{
    QSqlQuery query(pConnection.database());
    return query.exec(QStringLiteral("SELECT @@SESSION.tx_isolation")) && query.next() ? query.value(0).toString()
                                                                                       : QStringLiteral("none");
}

}  // namespace

TEST(DeleteComeBack, ASessionThatComesBackBeforeTheRunsTransactionReadsCommittedRowsAsTheRunDoes)
{
    DeleteWorld world(Backend::MariaDB);
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    world.buildTwoProjects();
    AdoConnection& connection = *world.services().pConnection;
    vimotest::TcpStallProxy relay(connection.Server(), connection.Port());
    ASSERT_TRUE(relay.problem().isEmpty()) << relay.problem().toStdString();
    connection.cSetServer(relay.host());
    connection.cSetPort(relay.port());
    QString problem;
    ASSERT_TRUE(connection.cOpen(&problem)) << problem.toStdString();
    const QString own = sessionIsolation(connection);
    ASSERT_EQ(own, QStringLiteral("REPEATABLE-READ"));

    comeBackWaits waits;
    bool dropped = false;
    QString atBegin;
    adoSetStatementObserver([&](const AdoStatementEvent& pEvent) {
        if (pEvent.Connection != &connection)
            return;
        if (!dropped && pEvent.Returned && pEvent.Text.contains(QLatin1String("ISOLATION LEVEL READ COMMITTED"))) {
            dropped = true;
            relay.cut();
            // The program's socket hears of the end before its next statement.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        } else if (dropped && atBegin.isEmpty() && !pEvent.Returned && pEvent.Text == QLatin1String("BEGIN")) {
            atBegin = sessionIsolation(connection);
        }
    });
    const quint64 comeBacks = connection.FComeBacks();
    EXPECT_TRUE(world.runModel(QStringLiteral("MA4"), QStringLiteral("''")));
    adoSetStatementObserver({});
    ASSERT_TRUE(dropped) << "the run set no level";
    EXPECT_EQ(connection.FComeBacks(), comeBacks + 1) << "the session did not come back in the run";
    EXPECT_EQ(atBegin, QStringLiteral("READ-COMMITTED")) << "the run's transaction began at the session's own level";
    EXPECT_EQ(world.value(QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE ModelID = 'MA4'")), QStringLiteral("0"));
    EXPECT_EQ(sessionIsolation(connection), own);

    // The run's level went with the run: a session that comes back now has the session's own.
    relay.cut();
    QTest::qWait(100);
    connection.FComeBackIfLost();
    EXPECT_EQ(connection.FComeBacks(), comeBacks + 2);
    EXPECT_EQ(sessionIsolation(connection), own);
}

}  // namespace deletetest
