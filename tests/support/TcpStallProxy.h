#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace vimotest {

// A TCP relay from a free loopback port to a server, on a thread of its own, so that a test can
// make the network between the program and its server misbehave while the program waits on it
// (the interface thread may be blocked then, so the relay runs no Qt event loop):
// - stalled: nothing passes either way and the connections stay open, as over a route gone silent
//   or to a suspended server; what was held back passes once the stall ends;
// - refusing: every new connection is closed before it reaches the server, as when the server is
//   gone;
// - silent to new connections: every new connection is taken and held open, and nothing passes on
//   it (the connections open before pass as ever), as when new connections go unanswered (a route
//   that drops them, a server that takes no more); they are closed when the mode ends;
// - cut: every open connection is closed on both sides, as when the network drops;
// - delayed: every byte passes a set time after it came, each way, as across a network whose
//   round trip takes twice that;
// - cut at a statement: the first connection whose program side then sends the given text is
//   closed on both sides before those bytes reach the server, as when the network drops just as
//   the program sends that statement (the text must travel in the clear: no TLS);
// - pass and cut at a statement: the first connection whose program side then sends the given
//   text passes the statement through to the server, which runs it, and is closed on both sides
//   when the server's answer to it comes back, before the program gets a byte of it, as when the
//   network drops just as the answer is on its way. A statement the program prepares (its text in
//   the preparation) is cut at the answer of its execution, not of its preparation; the answer is
//   held a moment before the cut, so that whatever the program sent with the statement (a
//   statement after it in the same round trip) has run on the server too;
// - hold at a statement: the first connection whose program side then sends the given text passes
//   what came before the text's packet, holds that packet and all after it, and closes the program
//   side at once, while the server's side stays open, its session waiting, as when the network
//   breaks on the program's side and the statement is still on its way; the held bytes reach the
//   server when the test releases them (a statement that arrives late).
class TcpStallProxy
{
public:
    TcpStallProxy(const QString& pHost, int pPort);
    ~TcpStallProxy();
    TcpStallProxy(const TcpStallProxy&) = delete;
    TcpStallProxy& operator=(const TcpStallProxy&) = delete;

    // Empty when it listens; otherwise why not.
    QString problem() const { return mProblem; }
    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return mPort; }

    void stall(bool pStalled);
    // Milliseconds each way from now on (0: none).
    void delay(int pMilliseconds);
    void refuse(bool pRefusing);
    void silentToNew(bool pSilent);
    // Connections taken and held silent so far.
    int heldSilent() const { return mHeldSilent.load(); }
    // Returns once every connection open now is closed.
    void cut();
    // Arms the cut at the next connection that sends pText (one cut; an empty text disarms).
    void cutAt(const QByteArray& pText);
    // Connections closed so far by an armed cut.
    int cutsAt() const { return mCutsAt.load(); }
    // Arms the pass and cut at the next connection that sends pText (one cut; an empty text
    // disarms).
    void passThenCutAt(const QByteArray& pText);
    // Connections closed so far by an armed pass and cut, once the server had answered.
    int passedThenCut() const { return mPassedThenCut.load(); }
    // Arms the hold at the next connection that sends pText (one; an empty text disarms).
    void holdAt(const QByteArray& pText);
    // Sends the held bytes on to the server, whose session still waits for them (if it does).
    void releaseHeld();
    // Connections whose program side was closed by an armed hold so far.
    int heldAt() const { return mHeldAt.load(); }
    // Counts the program's chunks that hold pText from now on, letting them pass (an empty text
    // stops counting); how many did so far.
    void watchFor(const QByteArray& pText);
    int watched() const { return mWatched.load(); }
    // Connections taken through to the server so far.
    int relayed() const { return mRelayed.load(); }
    // The program's turns so far, over every connection: bytes from a program side after the
    // server's answer on that connection (or its first), each a round trip the program waited for.
    int turns() const { return mTurns.load(); }
    // Hears every chunk as it comes from a side (0 the program's, 1 the server's) of the relayed
    // connection pConnection (numbered from 1 in the order they were taken), before any delay, on
    // the relay's thread; an empty one stops hearing. For a counter of what passes.
    using Listener = std::function<void(int pConnection, int pSide, const QByteArray& pBytes)>;
    void listen(Listener pListener);

private:
    struct Pair;
    void FRun();
    void FWake();
    // Whether these bytes from a program side meet the armed cut (which it then uses up).
    bool FCutsAt(const QByteArray& pBytes);
    // The command byte of the packet of these bytes from a program side that holds the armed text
    // of the pass and cut (which it then uses up); -1 when none does.
    int FPassesAt(const QByteArray& pBytes);
    // Where in these bytes from a program side the packet holding the armed hold's text begins
    // (which it then uses up); -1 when none holds it.
    qsizetype FHoldsAt(const QByteArray& pBytes);

    QString mProblem;
    int mPort = 0;
    int mListener = -1;
    int mWake[2] = {-1, -1};
    QString mTargetHost;
    int mTargetPort = 0;
    std::atomic<bool> mStalled{false};
    std::atomic<bool> mRefusing{false};
    std::atomic<bool> mSilentToNew{false};
    std::atomic<int> mHeldSilent{0};
    std::atomic<bool> mStop{false};
    std::atomic<int> mRelayed{0};
    std::atomic<int> mDelay{0};
    std::atomic<int> mCutsAt{0};
    std::atomic<int> mPassedThenCut{0};
    std::atomic<int> mHeldAt{0};
    std::atomic<int> mTurns{0};
    std::atomic<int> mWatched{0};
    QByteArray mWatchText;  // under mCutMutex
    std::atomic<bool> mReleaseHeld{false};
    QByteArray mHoldText;  // under mCutMutex
    QByteArray mCutText;  // under mCutMutex
    QByteArray mPassText;  // under mCutMutex
    std::mutex mCutMutex;
    Listener mListening;  // under mListenMutex
    std::mutex mListenMutex;
    int mCutsAsked = 0;
    int mCutsDone = 0;
    std::thread mThread;
};

}  // namespace vimotest
