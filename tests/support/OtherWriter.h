#pragma once

#include "platform/AdoConnection.h"
#include "repository/kfgRecords.h"

#include <QString>

#include <atomic>
#include <thread>

namespace vimotest {

// Another user of the same repository, on a connection of his own in a thread: as one writer of
// pName (AdoConnection::cSerialiseWriters, through kfgRunSerialised) he runs pSql, says so,
// holds on for pHoldMs (on SQLite with the file's write lock) and commits, so that a test can
// act while he holds the lock.
class OtherWriter
{
public:
    OtherWriter(const AdoConnection& pLike, const QString& pPassword, const QString& pName, const QString& pTable,
                const QString& pSql, const kSqlParams& pParams = {}, int pHoldMs = 400);
    ~OtherWriter();
    // Waits until he holds the lock with his row written, not yet committed.
    void waitUntilHolding();
    // Waits until he has committed; empty when he did, otherwise why not.
    QString finish();

private:
    std::thread mThread;
    std::atomic<bool> mHolding{false};
    std::atomic<bool> mDone{false};
    std::atomic<bool> mCommitted{false};
    QString mProblem;
};

}  // namespace vimotest
