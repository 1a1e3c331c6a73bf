/*
 * Gives database tests a connection to a new SQLite file or a new MariaDB scratch database.
 * aimAtBackend only sets the connection's target, creating the MariaDB database first;
 * DbBackendConnection then opens it and drops the scratch database at its end. Failures travel as
 * text in the problem string, so a test checks problem() before it uses the connection.
 */
#include "DbBackend.h"

#include "TestEnv.h"

namespace vimotest {

DbBackendConnection::DbBackendConnection(DbBackend pBackend)
    : mBackend(pBackend), mConnection(std::make_unique<AdoConnection>())
{
    if (!aimAtBackend(*mConnection, pBackend, nullptr, &mScratchDatabase, &mProblem))
        return;
    // Aiming at SQLite only names a path, so opening has to create the file.
    mConnection->cSetCreateIfMissing(true);
    QString error;
    if (!mConnection->cOpen(&error))
        mProblem = error;
}

DbBackendConnection::~DbBackendConnection()
{
    // The connection goes first, so that it no longer uses the database being dropped. The name is
    // empty for SQLite.
    mConnection.reset();
    dropMariaDbDatabase(mScratchDatabase);
}

const char* dbBackendName(DbBackend pBackend)
{
    return pBackend == DbBackend::SQLite ? "SQLite" : "MariaDB";
}

bool aimAtBackend(AdoConnection& pConnection, DbBackend pBackend, QString* pFile, QString* pScratchDatabase,
                  QString* pProblem)
{
    if (pBackend == DbBackend::SQLite) {
        const QString file = newTempDir() + QStringLiteral("/repository.mdb");
        pConnection.cSetDriver(AdoDriver::SQLite);
        pConnection.cSetServer(file);
        if (pFile)
            *pFile = file;
        return true;
    }
    // Without a server this call is made for its failure text; the empty name is not used.
    if (!mariaDb().valid)
        return aimAtMariaDbDatabase(pConnection, QString(), pProblem);
    const QString name = createMariaDbDatabase(pProblem);
    if (name.isEmpty())
        return false;
    // Handed out before aiming, so the caller can drop the database even if the next step fails.
    if (pScratchDatabase)
        *pScratchDatabase = name;
    return aimAtMariaDbDatabase(pConnection, name, pProblem);
}

bool aimAtMariaDbDatabase(AdoConnection& pConnection, const QString& pDatabase, QString* pProblem)
{
    const MariaDbAddress address = mariaDb();
    if (!address.valid) {
        if (pProblem)
            *pProblem = QStringLiteral("MariaDB test server missing: ") + address.problem;
        return false;
    }
    pConnection.cSetDriver(AdoDriver::MariaDB);
    pConnection.cSetServer(address.host);
    pConnection.cSetPort(address.port);
    pConnection.cSetUserName(address.user);
    pConnection.cSetPassword(address.password);
    pConnection.cSetDatabaseName(pDatabase);
    return true;
}

}  // namespace vimotest
