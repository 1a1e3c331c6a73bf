#include "platform/AdoWholeRun.h"

#include "platform/AdoConnection.h"

#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <exception>

AdoWholeRun::AdoWholeRun(AdoConnection* pConnection, int pAttempts)
    : mConnection(pConnection), mAttempts(std::max(1, pAttempts))
{
}

bool AdoWholeRun::cRun(const std::function<bool()>& pRun)
{
    mRuns = 0;
    mVictim = false;
    mWritersBusy.clear();
    // Inside another's transaction a victim's work is gone with the owner's: only the owner can
    // run again.
    const bool owner = mConnection && !mConnection->InTransaction();
    for (;;) {
        const quint64 victims = mConnection ? mConnection->FDeadlockVictims() : 0;
        const quint64 busy = mConnection ? mConnection->FWritersBusyCount() : 0;
        ++mRuns;
        bool done = false;
        std::exception_ptr failure;
        try {
            done = pRun();
        } catch (...) {
            failure = std::current_exception();
        }
        if (done) {
            mVictim = false;
            return true;
        }
        mVictim = mConnection && mConnection->FDeadlockVictims() != victims;
        if (mConnection && mConnection->FWritersBusyCount() != busy)
            mWritersBusy = mConnection->FWritersBusyText();
        const bool again = owner && mVictim && mWritersBusy.isEmpty() && mRuns < mAttempts && !mConnection->InTransaction();
        if (!again) {
            if (failure)
                std::rethrow_exception(failure);
            return false;
        }
        // The other's transaction ends meanwhile; two victims of one another do not meet again
        // at the same moment.
        QThread::msleep(40u * (1u << std::min(mRuns, 4)) + QRandomGenerator::global()->bounded(40u));
    }
}
