#include "platform/AdoTransaction.h"

#include "platform/AdoConnection.h"

AdoTransaction::AdoTransaction(AdoConnection& pConnection) : mConnection(pConnection)
{
    mConnection.BeginTrans();
}

AdoTransaction::~AdoTransaction()
{
    if (mDone || !mConnection.InTransaction())
        return;
    try {
        mConnection.RollbackTrans();
    } catch (...) {
        // Nothing more can be done here; the connection drops the transaction when closed.
    }
}

void AdoTransaction::cCommit()
{
    mConnection.CommitTrans();
    mDone = true;
}
