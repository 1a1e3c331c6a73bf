#pragma once

#include "platform/AdoWaitTypes.h"

#include <QElapsedTimer>
#include <QString>

#include <QtGlobal>

// What a statement's wait tells the hook: the work (or that the server is slow), each whole second
// by the clock with the seconds the server has left the wait's questions unanswered, the pump's
// events in between, and its end once it was told of. A command's later statements wait in the
// program's window from their first moment while it shows (Shown), and fail at once once it was
// given up there.
class AdoWaitTeller
{
public:
    explicit AdoWaitTeller(QString pWork);
    ~AdoWaitTeller() { cEnd(); }
    AdoWaitTeller(const AdoWaitTeller&) = delete;
    AdoWaitTeller& operator=(const AdoWaitTeller&) = delete;

    void cSetWork(const QString& pWork)
    {
        mWork = pWork;
        mSlow = false;
    }
    // No holder is known, and the server is slow to answer (pSlow), or another client holds what
    // the statement waits for.
    void cSetSlow(bool pSlow) { mSlow = pSlow; }
    const QString& Work() const { return mWork; }
    static bool Shown();
    // False once the wait is given up (or its command was).
    bool cTell(qint64 pSilentMs);
    // The window's events while a stop is under way, whatever the user does meanwhile.
    void cPump() const
    {
        if (mPump)
            mPump();
    }
    void cEnd();

private:
    const AdoWriterWaitHook mHook;
    const AdoWriterWaitPump mPump;
    QString mWork;
    bool mSlow = false;
    QElapsedTimer mClock;
    int mTold = -1;
    QString mToldWork;
    bool mToldSlow = false;
    bool mEnded = false;
};
