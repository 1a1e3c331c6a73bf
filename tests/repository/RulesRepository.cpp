/*
 * Builds a scratch repository for the rule tests and gives them a second way into it. The
 * constructor goes step by step, stops at the first failure with the reason in Problem, and sets
 * Ready only at its end, so callers check Ready before anything else. The database object writes
 * through Connection, while the helper methods go through the reader, which is looked up by name
 * in Qt's registry and sees only what the other connection has committed. The destructor closes
 * both before it drops the server database.
 */
#include "RulesRepository.h"

#include "support/TestEnv.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

RulesRepository::RulesRepository(RulesBackend pBackend) : Backend(pBackend)
{
    // Qt keeps its connections in one registry for the process, and adding a name a second time
    // replaces the first connection. The random part keeps several repositories apart.
    mReaderName = QStringLiteral("rules-reader-") + QUuid::createUuid().toString(QUuid::Id128);
    int location = 10;
    if (pBackend == RulesBackend::SQLite) {
        const QString file = vimotest::newTempDir() + QStringLiteral("/repository.db");
        Connection.cSetDriver(AdoDriver::SQLite);
        Connection.cSetServer(file);
        Connection.cSetCreateIfMissing(true);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), mReaderName);
        db.setDatabaseName(file);
    } else {
        const vimotest::MariaDbAddress address = vimotest::mariaDb();
        if (!address.valid) {
            Problem = address.problem;
            return;
        }
        mMariaDbName = vimotest::createMariaDbDatabase(&Problem);
        if (mMariaDbName.isEmpty())
            return;
        Connection.cSetDriver(AdoDriver::MariaDB);
        Connection.cSetServer(address.host);
        Connection.cSetPort(address.port);
        Connection.cSetUserName(address.user);
        Connection.cSetPassword(address.password);
        Connection.cSetDatabaseName(mMariaDbName);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), mReaderName);
        db.setHostName(address.host);
        db.setPort(address.port);
        db.setUserName(address.user);
        db.setPassword(address.password);
        db.setDatabaseName(mMariaDbName);
        location = 60;
    }
    // Reached by both backends once their settings are in place; cOpen itself writes the reason
    // into Problem.
    if (!Connection.cOpen(&Problem))
        return;
    // A scratch file thrown away with the test: no waiting for the disk after each of the schema's
    // statements and the seeds' writes.
    if (pBackend == RulesBackend::SQLite
        && !QSqlQuery(Connection.database()).exec(QStringLiteral("PRAGMA synchronous = OFF"))) {
        Problem = QStringLiteral("PRAGMA refused");
        return;
    }
    Query = std::make_unique<AdoQuery>(&Connection);
    Database.cSetConnection(&Connection, Query.get());
    if (!Database.FSetDefaultLocation(location)) {
        Problem = QStringLiteral("location refused");
        return;
    }
    if (!Database.cCreateAllTables()) {
        Problem = QStringLiteral("tables not created: ") + Database.LastError;
        return;
    }
    // Opened last, when the file and its tables exist and the first connection has proved the
    // settings.
    QSqlDatabase db = reader();
    if (!db.open()) {
        Problem = QStringLiteral("reader: ") + db.lastError().text();
        return;
    }
    Ready = true;
}

RulesRepository::~RulesRepository()
{
    Connection.cClose();
    {
        // This handle lives in a block of its own so that it is gone before removeDatabase, which
        // warns about a connection still in use if a copy exists.
        QSqlDatabase db = reader();
        db.close();
    }
    QSqlDatabase::removeDatabase(mReaderName);
    if (!mMariaDbName.isEmpty())
        vimotest::dropMariaDbDatabase(mMariaDbName);
}

QSqlDatabase RulesRepository::reader()
{
    // The false keeps Qt from opening the connection on lookup, so the constructor decides when it
    // is opened and the destructor doesn't open one just to close it.
    return QSqlDatabase::database(mReaderName, false);
}

bool RulesRepository::exec(const QString& pSql)
{
    QSqlQuery query(reader());
    if (query.exec(pSql))
        return true;
    Problem = query.lastError().text() + QStringLiteral(" in ") + pSql;
    return false;
}

bool RulesRepository::execAll(const QStringList& pSql)
{
    QSqlDatabase db = reader();
    if (!db.transaction()) {
        Problem = db.lastError().text();
        return false;
    }
    // exec uses the same named connection, so its statements belong to the transaction begun
    // above. The first failure undoes those before it, and Problem holds that statement's error.
    for (const QString& sql : pSql)
        if (!exec(sql)) {
            db.rollback();
            return false;
        }
    return db.commit();
}

int RulesRepository::scalar(const QString& pSql)
{
    QSqlQuery query(reader());
    if (!query.exec(pSql) || !query.next()) {
        Problem = query.lastError().text() + QStringLiteral(" in ") + pSql;
        return -1;
    }
    return query.value(0).toInt();
}

// A failed query gives an empty result, the same as a query without rows; only Problem tells them
// apart.
std::vector<std::vector<int>> RulesRepository::rows(const QString& pSql)
{
    std::vector<std::vector<int>> result;
    QSqlQuery query(reader());
    if (!query.exec(pSql)) {
        Problem = query.lastError().text() + QStringLiteral(" in ") + pSql;
        return result;
    }
    const int fields = query.record().count();
    while (query.next()) {
        std::vector<int> row;
        // NULL becomes -1, so a stored -1 can't be told from it.
        for (int i = 0; i < fields; ++i)
            row.push_back(query.value(i).isNull() ? -1 : query.value(i).toInt());
        result.push_back(row);
    }
    return result;
}

bool RulesRepository::refuse(const QString& pTrigger, const QString& pTable, const QString& pEvent,
                             const QString& pCondition)
{
    // SQLite takes the condition in a WHEN clause and ABORT undoes the current statement but
    // leaves an open transaction standing. MariaDB has no WHEN and tests the condition in the
    // body. The four-argument arg() replaces in one pass, so a percent sign in the condition is
    // left alone.
    if (Backend == RulesBackend::SQLite)
        return exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 BEGIN SELECT RAISE(ABORT, 'refused by test'); END")
                        .arg(pTrigger, pEvent, pTable, pCondition));
    return exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW IF %4 THEN "
                               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'; END IF")
                    .arg(pTrigger, pEvent, pTable, pCondition));
}
