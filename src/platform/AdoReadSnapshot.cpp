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
        // The own session wrote nothing: its transaction ends with it, and what it still has under
        // way (a read let go after a Cancelar, its stop) ends on its own thread, never waited for
        // by the command.
        mActive = false;
        mOwnsTransaction = false;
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
