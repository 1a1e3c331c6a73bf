#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class AdoConnection;
class QObject;

// The refresh of this run's presence row and of the open model's lock while a command waits for
// another user's writers: on a connection of its own, opened and used on a thread of its own
// with short time-outs, so that a server that does not answer holds neither the interface nor
// the wait window's "Cancelar". One refresh at a time.
class kClassWritersWaitPing
{
public:
    struct Ping
    {
        QString UserID;
        // The model whose lock the user holds; empty: none.
        QString ModelID;
        QString LockUser;
        QString LockMachine;
    };
    // Told on pContext's thread when a refresh is over: whether the server answered, and if not why.
    using Done = std::function<void(bool pAnswered, const QString& pProblem)>;

    kClassWritersWaitPing() = default;
    // Waits for a refresh still running (its time-outs bound it).
    ~kClassWritersWaitPing();
    kClassWritersWaitPing(const kClassWritersWaitPing&) = delete;
    kClassWritersWaitPing& operator=(const kClassWritersWaitPing&) = delete;

    // Starts a refresh over a connection with pLike's settings, whose connect and answer time-outs
    // are pSeconds; pDone is posted to pContext when it is over (dropped when pContext is gone).
    // False, nothing started, while the last one still runs.
    bool cStart(const AdoConnection& pLike, int pSeconds, const Ping& pPing, QObject* pContext, Done pDone);
    bool cRunning() const { return mRunning.load(); }
    // Returns once no refresh runs.
    void cWait();

    // Called on the refresh's thread before it connects (tests).
    std::function<void()> OnThread;

private:
    std::thread mThread;
    std::atomic<bool> mRunning{false};
};
