#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <thread>

namespace vimotest {

// Another user's transaction on a connection of its own, on a thread: it runs Hold, then waits
// HoldMs, or (with Then) until a session of the database waits for one of its rows and then
// runs Then, and commits.
class RowHolder
{
public:
    // Returns once Hold has run (or failed), at most five seconds later.
    RowHolder(const QString& pDatabase, QStringList pHold, int pHoldMs, QStringList pThen = {});
    ~RowHolder() { join(); }
    void join()
    {
        if (mThread.joinable())
            mThread.join();
    }
    bool held() const { return mHeld; }
    // Why a statement of his failed, or whether the session he waited for never came.
    QStringList Problems;

private:
    void FRun();

    QString mDatabase;
    QStringList mHold, mThen;
    int mHoldMs;
    std::atomic<bool> mHeld = false, mDone = false;
    std::thread mThread;
};

}  // namespace vimotest
