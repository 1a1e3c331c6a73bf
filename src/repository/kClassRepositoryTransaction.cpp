/*
 * Runs a unit of work as a whole transaction or as a nested savepoint, decided once in the
 * constructor by whether the connection is already in a transaction. An empty mSavepoint records
 * the first case, and commit and rollback both branch on it.
 */
#include "repository/kClassRepositoryTransaction.h"

#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"

#include <atomic>

namespace {
// Shared by all scopes and atomic, so no two live savepoints get the same name, even from
// different threads.
std::atomic<int> SavepointNumber{0};
}  // namespace

kClassRepositoryTransaction::kClassRepositoryTransaction(AdoConnection& pConnection) : mConnection(pConnection)
{
    if (!mConnection.InTransaction()) {
        mConnection.BeginTrans();
        return;
    }
    // Savepoints work inside a transaction on SQLite and MariaDB alike.
    mSavepoint = QStringLiteral("vimo_unit_%1").arg(++SavepointNumber);
    FRun(QStringLiteral("SAVEPOINT ") + mSavepoint);
}

kClassRepositoryTransaction::~kClassRepositoryTransaction()
{
    if (mDone)
        return;
    try {
        if (mSavepoint.isEmpty()) {
            if (mConnection.InTransaction())
                mConnection.RollbackTrans();
        } else if (mConnection.InTransaction()) {
            FRun(QStringLiteral("ROLLBACK TO SAVEPOINT ") + mSavepoint);
            // ROLLBACK TO undoes the work but keeps the savepoint itself; RELEASE then removes it.
            FRun(QStringLiteral("RELEASE SAVEPOINT ") + mSavepoint);
        }
    } catch (...) {
        // Nothing more can be done here; the owner of the transaction still rolls it back.
    }
}

void kClassRepositoryTransaction::cCommit()
{
    if (mSavepoint.isEmpty())
        mConnection.CommitTrans();
    else
        FRun(QStringLiteral("RELEASE SAVEPOINT ") + mSavepoint);
    // Reached only when the database accepted; after a throw the destructor still rolls back.
    mDone = true;
}

void kClassRepositoryTransaction::FRun(const QString& pSql)
{
    AdoQuery query(&mConnection);
    query.SetSQL(pSql);
    query.ExecSQL();
}
