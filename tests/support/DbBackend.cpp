#include "DbBackend.h"

#include "TestEnv.h"

namespace vimotest {

DbBackendConnection::DbBackendConnection(DbBackend pBackend)
    : mBackend(pBackend), mConnection(std::make_unique<AdoConnection>())
{
    if (pBackend == DbBackend::SQLite) {
        mConnection->cSetDriver(AdoDriver::SQLite);
        mConnection->cSetServer(newTempDir() + QStringLiteral("/repository.db"));
        mConnection->cSetCreateIfMissing(true);
    } else {
        const MariaDbAddress address = mariaDb();
        if (!address.valid) {
            mProblem = address.problem;
            return;
        }
        mScratchDatabase = createMariaDbDatabase(&mProblem);
        if (mScratchDatabase.isEmpty())
            return;
        mConnection->cSetDriver(AdoDriver::MariaDB);
        mConnection->cSetServer(address.host);
        mConnection->cSetPort(address.port);
        mConnection->cSetUserName(address.user);
        mConnection->cSetPassword(address.password);
        mConnection->cSetDatabaseName(mScratchDatabase);
    }
    QString error;
    if (!mConnection->cOpen(&error))
        mProblem = error;
}

DbBackendConnection::~DbBackendConnection()
{
    mConnection.reset();
    dropMariaDbDatabase(mScratchDatabase);
}

const char* dbBackendName(DbBackend pBackend)
{
    return pBackend == DbBackend::SQLite ? "SQLite" : "MariaDB";
}

}  // namespace vimotest
