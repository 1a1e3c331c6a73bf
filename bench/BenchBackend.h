#pragma once

// A new repository made as the program makes it, on SQLite in a folder or on the MariaDB server
// that VIMO_TEST_MYSQL_HOST and its companions name (as scripts/mariadb-test-server prints them,
// with an empty database).
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "repository/kRepositoryFactory.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QUuid>

// Points the connection at a database of the MariaDB server that VIMO_TEST_MYSQL_HOST names.
inline void benchOnMariaDb(AdoConnection& pConnection, const QString& pDatabase)
{
    pConnection.cSetDriver(AdoDriver::MariaDB);
    pConnection.cSetServer(qEnvironmentVariable("VIMO_TEST_MYSQL_HOST"));
    pConnection.cSetPort(qEnvironmentVariableIntValue("VIMO_TEST_MYSQL_PORT"));
    pConnection.cSetUserName(qEnvironmentVariable("VIMO_TEST_MYSQL_USER"));
    pConnection.cSetPassword(qEnvironmentVariable("VIMO_TEST_MYSQL_PASSWORD"));
    pConnection.cSetDatabaseName(pDatabase);
}

// Runs a statement on the server's own database, outside any benchmark repository (making and
// dropping databases). False, with the reason in pProblem, when it fails.
inline bool benchAdminRun(const QString& pSql, QString& pProblem)
{
    AdoConnection admin;
    benchOnMariaDb(admin, qEnvironmentVariable("VIMO_TEST_MYSQL_DATABASE"));
    if (!admin.cOpen(&pProblem))
        return false;
    QSqlQuery query(admin.database());
    if (query.exec(pSql))
        return true;
    pProblem = pSql + QStringLiteral(": ") + kfgAdoErrorText(query.lastError());
    return false;
}

// Drops the named database when it is there and makes it again, empty, so that a benchmark never
// finds the rows another one left behind. False, with the reason in pProblem, when no server is
// named or it refuses. The name is a fixed identifier of the caller.
inline bool benchFreshMariaDb(const QString& pName, QString& pProblem)
{
    if (qEnvironmentVariable("VIMO_TEST_MYSQL_HOST").isEmpty()) {
        pProblem = QStringLiteral("no MariaDB server given (VIMO_TEST_MYSQL_HOST)");
        return false;
    }
    return benchAdminRun(QStringLiteral("DROP DATABASE IF EXISTS ") + pName, pProblem)
           && benchAdminRun(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4").arg(pName), pProblem);
}

// A new repository as the program makes it, in a fresh database of that name; the connection is
// left pointing at it. False with the reason.
inline bool benchFreshMariaDbRepository(AdoConnection& pConnection, const QString& pName, QString& pProblem)
{
    if (!benchFreshMariaDb(pName, pProblem))
        return false;
    pConnection.cClose();
    benchOnMariaDb(pConnection, pName);
    return kfgCreateRepository(pConnection, &pProblem, QStringLiteral("bench-admin"));
}

// False, with the reason in pProblem, when no server is named or the repository cannot be made.
inline bool benchCreateRepository(AdoConnection& pConnection, AdoDriver pDriver, const QString& pFolder,
                                  QString& pProblem)
{
    pConnection.cSetDriver(pDriver);
    if (pDriver == AdoDriver::SQLite) {
        pConnection.cSetServer(QDir(pFolder).filePath(QStringLiteral("repository.db")));
    } else {
        const QString host = qEnvironmentVariable("VIMO_TEST_MYSQL_HOST");
        if (host.isEmpty()) {
            pProblem = QStringLiteral("no MariaDB server given (VIMO_TEST_MYSQL_HOST)");
            return false;
        }
        benchOnMariaDb(pConnection, qEnvironmentVariable("VIMO_TEST_MYSQL_DATABASE"));
    }
    return kfgCreateRepository(pConnection, &pProblem, QStringLiteral("bench-admin"));
}

// Counts the statements the MariaDB server of VIMO_TEST_MYSQL_HOST runs, from its global
// `Questions` status read on a connection of its own, so that a benchmark can show how many
// round trips a command costs. The server is the benchmark's own: every statement it counts
// between start() and count() is the command's (the counter's own reads are taken out).
class BenchStatementCounter
{
public:
    BenchStatementCounter()
        : mName(QStringLiteral("vimo_bench_counter_") + QUuid::createUuid().toString(QUuid::Id128))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), mName);
        db.setHostName(qEnvironmentVariable("VIMO_TEST_MYSQL_HOST"));
        db.setPort(qEnvironmentVariableIntValue("VIMO_TEST_MYSQL_PORT"));
        db.setUserName(qEnvironmentVariable("VIMO_TEST_MYSQL_USER"));
        db.setPassword(qEnvironmentVariable("VIMO_TEST_MYSQL_PASSWORD"));
        mReady = db.open();
    }
    ~BenchStatementCounter()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(mName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(mName);
    }
    BenchStatementCounter(const BenchStatementCounter&) = delete;
    BenchStatementCounter& operator=(const BenchStatementCounter&) = delete;

    // False when the server could not be reached; count() is then -1.
    bool ready() const { return mReady; }
    void start() { mStart = questions(); }
    // The statements run since start(), without the counter's own.
    double count()
    {
        const qint64 now = questions();
        if (mStart < 0 || now < 0)
            return -1;
        // The reading at start() counts itself after its value was taken.
        return double(now - mStart - 1);
    }

private:
    qint64 questions() const
    {
        if (!mReady)
            return -1;
        QSqlQuery query(QSqlDatabase::database(mName, false));
        if (!query.exec(QStringLiteral("SHOW GLOBAL STATUS LIKE 'Questions'")) || !query.next())
            return -1;
        return query.value(1).toLongLong();
    }

    QString mName;
    bool mReady = false;
    qint64 mStart = -1;
};
