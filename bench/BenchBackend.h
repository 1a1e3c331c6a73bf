#pragma once

// A new repository made as the program makes it, on SQLite in a folder or on the MariaDB server
// that VIMO_TEST_MYSQL_HOST and its companions name (as scripts/mariadb-test-server prints them,
// with an empty database).
#include "platform/AdoConnection.h"
#include "repository/kRepositoryFactory.h"

#include <QDir>
#include <QString>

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
