#pragma once

// A database of its own on the MariaDB server of VIMO_TEST_MYSQL_HOST, dropped and made anew,
// so that a benchmark never finds the rows another one left behind.
#include "BenchBackend.h"

#include <QSqlError>
#include <QSqlQuery>

// Drops the named database when it is there and makes it again, empty. False, with the reason in
// pProblem, when no server is named or it refuses. The name is a fixed identifier of the caller.
inline bool benchFreshMariaDb(const QString& pName, QString& pProblem)
{
    if (qEnvironmentVariable("VIMO_TEST_MYSQL_HOST").isEmpty()) {
        pProblem = QStringLiteral("no MariaDB server given (VIMO_TEST_MYSQL_HOST)");
        return false;
    }
    AdoConnection admin;
    benchOnMariaDb(admin, qEnvironmentVariable("VIMO_TEST_MYSQL_DATABASE"));
    if (!admin.cOpen(&pProblem))
        return false;
    QSqlQuery query(admin.database());
    for (const QString& sql : {QStringLiteral("DROP DATABASE IF EXISTS ") + pName,
                               QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4").arg(pName)}) {
        if (!query.exec(sql)) {
            pProblem = sql + QStringLiteral(": ") + query.lastError().text();
            return false;
        }
    }
    return true;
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
