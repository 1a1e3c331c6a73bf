// The making of a team's repository whose network drops right after it took the lock that lets
// one connection at a time make it: the lock went with the session, so the creation fails, told,
// and makes nothing, rather than bring the session back and make the tables beside another
// person's creation; once it has failed the connection works as ever. Before, the session came back
// and the repository was made without the lock. On the MariaDB test server, the connection going
// through the tests' relay.
#include "platform/AdoConnection.h"
#include "platform/AdoStatementWatch.h"
#include "repository/kRepositoryFactory.h"
#include "support/DbBackend.h"
#include "support/TcpStallProxy.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <chrono>
#include <thread>

namespace {

const QString kNewRepositoryPassword = QStringLiteral("test-admin");

QString newRepositoryRead(AdoConnection& pOther, const QString& pSql)
{
    QSqlQuery query(pOther.database());
    return query.exec(pSql) && query.next() ? query.value(0).toString() : QStringLiteral("none");
}

}  // namespace

TEST(NewRepositoryMariaDb, ACreationWhoseSessionIsLostAfterItsLockMakesNothing)
{
    AdoConnection other;
    QString name, problem;
    ASSERT_TRUE(vimotest::aimAtBackend(other, vimotest::DbBackend::MariaDB, nullptr, &name, &problem)) << problem.toStdString();
    ASSERT_TRUE(other.cOpen(&problem)) << problem.toStdString();
    vimotest::TcpStallProxy relay(other.Server(), other.Port());
    ASSERT_TRUE(relay.problem().isEmpty()) << relay.problem().toStdString();
    AdoConnection connection;
    connection.cCopySettings(other);
    connection.cSetServer(relay.host());
    connection.cSetPort(relay.port());

    // The program's waits as its window installs them: a lost session may come back.
    AdoConnection::cSetWriterWaitHook([](const AdoConnection::WriterWait&) { return true; });
    AdoConnection::cSetWriterWaitPump([] { return true; });
    bool dropped = false;
    adoSetStatementObserver([&](const AdoStatementEvent& pEvent) {
        if (dropped || pEvent.Connection != &connection || !pEvent.Returned || !pEvent.Text.contains(QLatin1String("GET_LOCK")))
            return;
        dropped = true;
        relay.cut();
        // The program's socket hears of the end before its next statement.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    });
    QString error;
    const bool made = kfgCreateRepository(connection, &error, kNewRepositoryPassword);
    adoSetStatementObserver({});
    EXPECT_TRUE(dropped) << "the creation took no lock";
    EXPECT_FALSE(made) << "the repository was made without its lock";
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(newRepositoryRead(other, QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()")),
              QStringLiteral("0"));
    EXPECT_EQ(newRepositoryRead(other, QStringLiteral("SELECT COALESCE(IS_USED_LOCK(SHA1(CONCAT(DATABASE(), '.new repository'))), 0)")),
              QStringLiteral("0"));

    // The connection goes on as any: the next creation, its network whole, makes the repository.
    error.clear();
    EXPECT_TRUE(kfgCreateRepository(connection, &error, kNewRepositoryPassword)) << error.toStdString();
    EXPECT_EQ(newRepositoryRead(other, QStringLiteral("SELECT COUNT(*) FROM dbUser WHERE UserID = 'mvimo'")), QStringLiteral("1"));
    AdoConnection::cSetWriterWaitHook({});
    AdoConnection::cSetWriterWaitPump({});
    connection.cClose();
    other.cClose();
    vimotest::dropMariaDbDatabase(name);
}
