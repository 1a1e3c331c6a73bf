#include "platform/AdoWaitTeller.h"

#include "platform/AdoWaitState.h"

#include <utility>

AdoWaitTeller::AdoWaitTeller(QString pWork)
    : mHook(adoWriterWaitHook()), mPump(adoWriterWaitPump()), mWork(std::move(pWork))
{
    mClock.start();
}

bool AdoWaitTeller::Shown()
{
    return adoCommandWait().Shown;
}

bool AdoWaitTeller::cTell(qint64 pSilentMs)
{
    const int seconds = int(mClock.elapsed() / 1000);
    const QString work = mSlow ? QString() : mWork;
    // A statement of a command given up (its rollback) waits in the same window: the window is
    // told that one waits, so that it stays, and the wait goes on as the layer's.
    if (adoCommandWait().GivenUp) {
        if (mTold < 0) {
            mTold = seconds;
            mToldWork = work;
            mToldSlow = mSlow;
            mHook(AdoWriterWait{work, seconds, false, int(pSilentMs / 1000), mSlow});
        }
        return false;
    }
    if (seconds != mTold || work != mToldWork || mSlow != mToldSlow) {
        mTold = seconds;
        mToldWork = work;
        mToldSlow = mSlow;
        if (!mHook(AdoWriterWait{work, seconds, false, int(pSilentMs / 1000), mSlow}))
            return false;
    }
    return !mPump || mPump();
}

void AdoWaitTeller::cEnd()
{
    if (mTold >= 0 && !mEnded)
        mHook(AdoWriterWait{mToldWork, int(mClock.elapsed() / 1000), true, 0, mToldSlow});
    mEnded = true;
}
