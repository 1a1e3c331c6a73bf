#include "platform/AdoTransaction.h"

#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "platform/AdoStatementWatch.h"

#include <sqlite3.h>

#include <atomic>

namespace {
std::atomic<int> SavepointNumber{0};
}  // namespace

AdoTransaction::AdoTransaction(AdoConnection& pConnection) : mConnection(pConnection)
{
    if (!mConnection.InTransaction()) {
        mConnection.BeginTrans();
        return;
    }
    if (mConnection.cUnitsJoined()) {
        mJoined = true;
        return;
    }
    // Savepoints work inside a transaction on SQLite and MariaDB alike.
    mSavepoint = QStringLiteral("vimo_unit_%1").arg(++SavepointNumber);
    FRun(QStringLiteral("SAVEPOINT ") + mSavepoint);
}

AdoTransaction::~AdoTransaction()
{
    // A joined unit that failed leaves its work to the owner's rollback.
    if (mDone || mJoined)
        return;
    try {
        if (mSavepoint.isEmpty()) {
            if (mConnection.InTransaction())
                mConnection.RollbackTrans();
        } else if (mConnection.cTransactionStands()) {
            // A transaction the database ended has nothing of this unit left; its owner ends it.
            FRun(QStringLiteral("ROLLBACK TO SAVEPOINT ") + mSavepoint);
            FRun(QStringLiteral("RELEASE SAVEPOINT ") + mSavepoint);
        }
    } catch (...) {
        // Nothing more can be done here; the owner of the transaction still rolls it back.
    }
}

void AdoTransaction::cCommit()
{
    // A joined unit runs no statement of its own: it still must not count as kept in a
    // transaction the database ended.
    if (mJoined)
        mConnection.FRequireStanding("Commit");
    if (!mJoined) {
        if (mSavepoint.isEmpty())
            mConnection.CommitTrans();
        else
            FRun(QStringLiteral("RELEASE SAVEPOINT ") + mSavepoint);
    }
    mDone = true;
}

void AdoTransaction::FRun(const QString& pSql)
{
    // On SQLite the statement goes straight to the library: through a query a savepoint cost as
    // much as the row written inside it. A failure reads as the query's would, SQLite's message.
    sqlite3* handle = mConnection.SqliteHandle();
    if (handle && mConnection.cConnected() && !mConnection.ReadOnly()) {
        // A savepoint after the database ended the transaction would begin one of its own.
        mConnection.FRequireStanding("Savepoint");
        AdoStatementWatch watch(&mConnection, pSql);
        if (sqlite3_exec(handle, pSql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw mConnection.FStatementFailed(
                AdoError(QString::fromUtf8(sqlite3_errmsg(handle)).trimmed(), sqlite3_extended_errcode(handle), true));
        watch.cEnd(true);
        return;
    }
    AdoQuery query(&mConnection);
    query.SetSQL(pSql);
    query.ExecSQL();
}

AdoJoinedUnits::AdoJoinedUnits(AdoConnection* pConnection)
{
    if (pConnection && pConnection->InTransaction() && !pConnection->cUnitsJoined()) {
        pConnection->FSetUnitsJoined(true);
        mConnection = pConnection;
    }
}

AdoJoinedUnits::~AdoJoinedUnits()
{
    if (mConnection)
        mConnection->FSetUnitsJoined(false);
}
