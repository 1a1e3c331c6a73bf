#pragma once

#include <QString>

#include <functional>
#include <memory>

class AdoConnection;
class QObject;

// The refresh of this run's presence row and of the open model's lock while a command waits for
// another user's writers: on a connection of its own, opened and used on a thread of its own
// with short time-outs, so that a server that does not answer holds neither the interface nor
// the wait window's "Cancelar". One refresh at a time. Nobody waits for a refresh to end: one
// left running when its owner goes ends on its own thread within its time-outs and tells nobody.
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

    kClassWritersWaitPing();
    // Leaves a refresh still running to end by itself, untold.
    ~kClassWritersWaitPing();
    kClassWritersWaitPing(const kClassWritersWaitPing&) = delete;
    kClassWritersWaitPing& operator=(const kClassWritersWaitPing&) = delete;

    // Starts a refresh over a connection with pLike's settings, whose connect and answer time-outs
    // are pSeconds; pDone is posted to pContext when it is over, unless this object is gone by
    // then (pContext must outlive it). False, nothing started, while the last one still runs.
    bool cStart(const AdoConnection& pLike, int pSeconds, const Ping& pPing, QObject* pContext, Done pDone);
    bool cRunning() const;
    // Returns once no refresh runs (tests).
    void cWait();
    // Refreshes left running by their owners and not ended yet, in the whole process: the
    // program's end does not take down the libraries under them (kfgProgramEntry's caller).
    static int cLeftRunning();

    // Called on the refresh's thread before it connects (tests).
    std::function<void()> OnThread;

private:
    struct State;
    std::shared_ptr<State> mState;
};
