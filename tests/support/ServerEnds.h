#pragma once

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

// Faults that make the database end a transaction of the program itself, as a team's server
// and a full disk do: the program sees its statement fail and its transaction gone.
namespace vimotest {

// A real deadlock on the MariaDB test server, for one transaction of the program. A session of
// its own, in a thread, writes many rows (so that the server takes the program's, smaller
// transaction as the victim) and holds row 1 of the table vimo_deadlock of pDatabase; once a
// session of pDatabase waits for that row, the thread asks for row 2, which that session took
// before (victimSteps): the server ends the waiting session's transaction with error 1213. The
// thread then commits, and later runs of the steps take both rows without waiting.
class MariaDbDeadlock
{
public:
    // Makes the table (rows 1 and 2) in pDatabase; problem() says why not.
    explicit MariaDbDeadlock(const QString& pDatabase);
    ~MariaDbDeadlock();
    MariaDbDeadlock(const MariaDbDeadlock&) = delete;
    MariaDbDeadlock& operator=(const MariaDbDeadlock&) = delete;

    QString problem() const { return mProblem; }
    // The statements the victim runs inside its transaction (in a trigger or a stored
    // procedure), joined by "; ": row 2 first, then a wait for row 1.
    static QString victimSteps();
    // Starts the thread and returns once it holds row 1; it waits up to pSeconds for the victim.
    // With pTimes above 1 it holds row 1 again at once after each deadlock, for a victim that
    // runs its transaction again, pTimes deadlocks in all.
    void arm(int pSeconds = 30, int pTimes = 1);
    // Waits for the thread's end: true when a session waited for row 1 and the thread then got
    // row 2, so that the server had to end one of the two (the thread's is the heavier), as many
    // times as armed.
    bool sprung();
    // The deadlocks sprung so far.
    int springs() const { return mSprings; }

private:
    void runRound(int pRound, int pSeconds, int pTimes);
    void fail(const QString& pProblem);

    QString mDatabase;
    QString mProblem;
    std::unique_ptr<std::thread> mThread;
    std::atomic<int> mState{0};  // 1 holding, 2 sprung, -1 failed
    std::atomic<int> mSprings{0};
    std::atomic<bool> mFailed{false};
    std::mutex mProblemLock;
    QString mThreadProblem;
};

}  // namespace vimotest
