#pragma once

#include "platform/AdoConnection.h"

#include <QString>

#include <memory>

namespace vimotest {

// The two databases every database test runs on: a new SQLite file in a scratch folder and a
// scratch database on the MariaDB test server (dropped again at the end).
enum class DbBackend { SQLite, MariaDB };

class DbBackendConnection
{
public:
    explicit DbBackendConnection(DbBackend pBackend);
    ~DbBackendConnection();

    // Empty when the connection is open; otherwise why not.
    QString problem() const { return mProblem; }
    AdoConnection& connection() { return *mConnection; }
    DbBackend backend() const { return mBackend; }

private:
    DbBackend mBackend;
    std::unique_ptr<AdoConnection> mConnection;
    QString mScratchDatabase;
    QString mProblem;
};

const char* dbBackendName(DbBackend pBackend);

// Points pConnection (not yet open) at a new SQLite file "repository.mdb" in a scratch folder, whose path
// goes to pFile, or at a new scratch MariaDB database, whose name goes to pScratchDatabase for
// dropMariaDbDatabase. False, with the reason in pProblem, when the MariaDB server is missing or refuses.
bool aimAtBackend(AdoConnection& pConnection, DbBackend pBackend, QString* pFile, QString* pScratchDatabase,
                  QString* pProblem);

// Points pConnection (not yet open) at the database pDatabase of the MariaDB test server, as the
// test's own user. False, with the reason in pProblem, when the server is missing.
bool aimAtMariaDbDatabase(AdoConnection& pConnection, const QString& pDatabase, QString* pProblem);

}  // namespace vimotest
