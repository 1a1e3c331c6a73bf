#include "platform/AdoReadSnapshot.h"

#include "platform/AdoConnection.h"
#include "platform/AdoError.h"

AdoReadSnapshot::AdoReadSnapshot(AdoConnection* pMain) : mMain(pMain) {}

AdoReadSnapshot::~AdoReadSnapshot()
{
    cEnd();
}

bool AdoReadSnapshot::FStart(QString* pError)
{
    AdoConnection* connection = mOwn ? mOwn.get() : mMain;
    try {
        if (!mOwn && connection->InTransaction()) {
            mOwnsTransaction = false;
        } else {
            connection->BeginReadSnapshot();
            mOwnsTransaction = true;
        }
        mActive = true;
        return true;
    } catch (const AdoError& error) {
        if (pError)
            *pError = error.message();
        return false;
    }
}

bool AdoReadSnapshot::cBegin(QString* pError)
{
    cEnd();
    mRenewals = 0;
    if (!mMain || !mMain->cConnected()) {
        if (pError)
            *pError = QStringLiteral("la conexión con el repositorio no está abierta");
        return false;
    }
    if (mMain->Driver() == AdoDriver::MariaDB && !mMain->InTransaction()) {
        // The session the last snapshot left, idle: it pays its transaction's start only. It is
        // checked before use as any idle session (a lost one is found by its socket and comes
        // back); one that fails to begin gives way to a new one, unless the user gave the wait up.
        if (std::unique_ptr<AdoConnection> kept = mMain->cTakeSnapshotSession()) {
            try {
                kept->BeginReadSnapshot();
                mOwn = std::move(kept);
                mOwnsTransaction = true;
                mActive = true;
                return true;
            } catch (const AdoError& error) {
                kept->cCloseUnwaited();
                kept.reset();
                if (error.rowWaitGivenUp() || AdoConnection::cCommandGivenUp()) {
                    if (pError)
                        *pError = error.message();
                    return false;
                }
            }
        }
    }
    if (mMain->Driver() != AdoDriver::SQLite && !mMain->InTransaction()) {
        auto own = std::make_unique<AdoConnection>();
        own->cCopySettings(*mMain);
        // Begun with the connect, in the one step a Cancelar leaves to end on its own; a session
        // opened again later (a come-back) begins none by itself (cRenew).
        own->cSetSnapshotAtOpen(true);
        QString error;
        const bool opened = own->cOpen(&error);
        own->cSetSnapshotAtOpen(false);
        if (!opened) {
            if (pError)
                *pError = error;
            return false;
        }
        mOwn = std::move(own);
        if (mOwn->InTransaction()) {
            mOwnsTransaction = true;
            mActive = true;
            return true;
        }
    }
    if (FStart(pError))
        return true;
    mOwn.reset();
    return false;
}

bool AdoReadSnapshot::cRenew(QString* pError)
{
    if (!mActive)
        return cBegin(pError);
    AdoConnection* connection = Connection();
    if (connection->InTransaction() && connection->cTransactionStands())
        return true;
    if (connection->InTransaction()) {
        try {
            connection->RollbackTrans();
        } catch (const AdoError&) {
        }
    }
    mActive = false;
    if (!connection->cConnected()) {
        if (pError)
            *pError = QStringLiteral("la conexión con el repositorio no está abierta");
        return false;
    }
    ++mRenewals;
    return FStart(pError);
}

void AdoReadSnapshot::cEnd()
{
    if (mOwn) {
        mActive = false;
        mOwnsTransaction = false;
        // Kept for the next snapshot where it is idle: its transaction, which wrote nothing, ends
        // behind on its own thread, nobody waiting for it.
        if (mMain && mMain->cConnected() && mOwn->cConnected() && !mOwn->cRunsAside() && !mOwn->cLost()
            && !AdoConnection::cCommandGivenUp()) {
            mOwn->cRollbackUnwaited();
            mMain->cKeepSnapshotSession(std::move(mOwn));
            return;
        }
        // Else it ends with its session, and what it still has under way (a read let go after a
        // Cancelar, its stop) ends on its own thread, never waited for by the command.
        mOwn->cCloseUnwaited();
        mOwn.reset();
        return;
    }
    AdoConnection* connection = mMain;
    if (mActive && mOwnsTransaction && connection && connection->cConnected() && connection->InTransaction()) {
        try {
            // Nothing was written: the end only lets the state go.
            connection->RollbackTrans();
        } catch (const AdoError&) {
        }
    }
    mActive = false;
    mOwnsTransaction = false;
}

bool AdoReadSnapshot::cStands()
{
    if (!mActive)
        return false;
    AdoConnection* connection = Connection();
    return connection->cConnected() && connection->InTransaction() && connection->cTransactionStands();
}

AdoConnection* AdoReadSnapshot::Connection() const
{
    return mOwn ? mOwn.get() : mMain;
}
