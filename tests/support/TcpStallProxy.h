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
//   the program sends that statement (the text must travel in the clear: no TLS).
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
    // Connections taken through to the server so far.
    int relayed() const { return mRelayed.load(); }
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
    QByteArray mCutText;  // under mCutMutex
    std::mutex mCutMutex;
    Listener mListening;  // under mListenMutex
    std::mutex mListenMutex;
    int mCutsAsked = 0;
    int mCutsDone = 0;
    std::thread mThread;
};

}  // namespace vimotest
