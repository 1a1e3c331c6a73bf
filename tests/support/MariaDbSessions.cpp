/*
 * Watches and ends sessions of the MariaDB test server from outside, so that a test can play a
 * lost connection, a lock wait or a second user. The free functions ask the server about sessions
 * or kill one, and MariaDbOwnSession keeps a connection open for its whole life. endSetCommandHold
 * joins the two: it asks its own session who holds the lock, kills that session and waits until
 * the lock is free.
 */
#include "support/MariaDbSessions.h"

#include "platform/AdoConnection.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

#include <chrono>
#include <thread>

namespace vimotest {

QString mariaDbSessionOf(AdoConnection& pConnection)
{
    AdoQuery query(&pConnection);
    query.SetSQL(QStringLiteral("SELECT CONNECTION_ID()"));
    query.Open();
    return query.Fields(0)->AsString();
}

void killMariaDbSession(const QString& pSession)
{
    const MariaDbAddress address = mariaDb();
    // Qt replaces a connection that is added under a name in use, so each call takes a fresh one.
    const QString name = QStringLiteral("session-killer-") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        db.setHostName(address.host);
        db.setPort(address.port);
        db.setUserName(address.user);
        db.setPassword(address.password);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery kill(db);
        // The id is pasted into the statement as text, so pSession must be a plain number as
        // mariaDbSessionOf returns it. A failed ASSERT leaves only this function; the caller runs
        // on.
        ASSERT_TRUE(kill.exec(QStringLiteral("KILL ") + pSession)) << kill.lastError().text().toStdString();
        // KILL only marks the session: it has ended, and closed its socket, once the server no
        // longer lists it. A test that goes on at once would race the server's own ending.
        QSqlQuery listed(db);
        // The wait ends when the count is 0 or the list cannot be read, and gives up after five
        // seconds without failing the test.
        for (QDeadlineTimer ending(5000); !ending.hasExpired();) {
            if (!listed.exec(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = ") + pSession)
                || !listed.next() || listed.value(0).toInt() == 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        listed.finish();
        db.close();
    }
    // Qt wants no QSqlDatabase or QSqlQuery left on a connection when it is removed, hence the
    // inner block that ends before this line.
    QSqlDatabase::removeDatabase(name);
}

QStringList mariaDbSessionsWaiting(const QSqlDatabase& pConnection, const QString& pDatabase)
{
    QSqlQuery query(pConnection);
    // The answer is one row whose third column holds the monitor's text. A status that cannot be
    // read gives the same empty list as no one waiting.
    if (!query.exec(QStringLiteral("SHOW ENGINE INNODB STATUS")) || !query.next())
        return {};
    const QString status = query.value(2).toString();
    const qsizetype from = status.indexOf(QStringLiteral("\nLIST OF TRANSACTIONS FOR EACH SESSION:"));
    const qsizetype to = status.indexOf(QStringLiteral("\n--------\nFILE I/O"), from);
    if (from < 0)
        return {};
    QStringList waiting;
    const QString table = QStringLiteral("of table `%1`.").arg(pDatabase);
    // Each block is one transaction. One with a LOCK WAIT line and a lock on a table of pDatabase
    // counts: from "MariaDB thread id 57, OS thread handle" the 18 characters of the label are
    // skipped and the text up to the comma gives "57".
    for (const QString& block : status.mid(from, to < 0 ? -1 : to - from).split(QStringLiteral("\n---TRANSACTION "))) {
        if (!block.contains(QStringLiteral("\nLOCK WAIT ")) || !block.contains(table))
            continue;
        const qsizetype at = block.indexOf(QStringLiteral("MariaDB thread id "));
        if (at >= 0)
            waiting << block.mid(at + 18).section(u',', 0, 0).trimmed();
    }
    return waiting;
}

struct MariaDbOwnSession::State
{
    QString Name = QStringLiteral("own-session-") + QUuid::createUuid().toString(QUuid::Id128);
    QSqlDatabase Database;
};

MariaDbOwnSession::MariaDbOwnSession(const QString& pDatabase) : mState(std::make_unique<State>())
{
    const MariaDbAddress address = mariaDb();
    mState->Database = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), mState->Name);
    mState->Database.setHostName(address.host);
    mState->Database.setPort(address.port);
    mState->Database.setUserName(address.user);
    mState->Database.setPassword(address.password);
    mState->Database.setDatabaseName(pDatabase);
    // A constructor cannot use ASSERT, so after a failed open the test is marked failed but the
    // object exists, and setCommandHolder answers "failed".
    EXPECT_TRUE(mState->Database.open()) << mState->Database.lastError().text().toStdString();
}

MariaDbOwnSession::~MariaDbOwnSession()
{
    mState->Database.close();
    // The member is itself a handle on the connection, so it is swapped for an empty one before
    // the name is removed.
    mState->Database = QSqlDatabase();
    QSqlDatabase::removeDatabase(mState->Name);
}

QSqlDatabase& MariaDbOwnSession::database()
{
    return mState->Database;
}

QString MariaDbOwnSession::setCommandHolder()
{
    QSqlQuery query(mState->Database);
    // IS_USED_LOCK gives the holder's connection id, or NULL when the lock is free. The database
    // name is part of the hashed lock name, so a holder in another database of the server does not
    // count.
    if (!query.exec(QStringLiteral("SELECT IS_USED_LOCK(SHA1(CONCAT(DATABASE(), '.', 'vimo-set-command')))")) || !query.next())
        return QStringLiteral("failed");
    return query.value(0).isNull() ? QString() : query.value(0).toString();
}

bool MariaDbOwnSession::endSetCommandHold()
{
    const QString holder = setCommandHolder();
    if (holder.isEmpty() || holder == QLatin1String("failed"))
        return false;
    killMariaDbSession(holder);
    // "failed" is not empty, so a query that fails counts as still held and ends in false, not in
    // a lock reported free.
    for (QDeadlineTimer gone(5000); !setCommandHolder().isEmpty() && !gone.hasExpired();)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return setCommandHolder().isEmpty();
}

}  // namespace vimotest
