/*
 * Relays TCP connections between a program and a server, and disturbs them on demand: stalled,
 * delayed, refused, left unanswered, held or cut at a chosen text. One thread, running FRun, owns
 * the relayed sockets; the public methods set flags, texts or counters for it and mostly wake it
 * through a pipe. Bytes read from one side are queued for the other with the time they may go. The
 * texts and the cut counters are guarded by mCutMutex, the listener by mListenMutex. Armed texts
 * for a cut or hold work once and are matched within the bytes of a single read.
 */
#include "support/TcpStallProxy.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <vector>

namespace vimotest {

namespace {

void stallProxyNonBlocking(int pSocket)
{
    ::fcntl(pSocket, F_SETFL, ::fcntl(pSocket, F_GETFL, 0) | O_NONBLOCK);
}

// A blocking connection to the server; -1 when it refuses.
int stallProxyConnect(const QString& pHost, int pPort)
{
    // Each address the name resolves to is tried in turn until one accepts. This runs on the relay
    // thread, so the other connections wait meanwhile.
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(pHost.toUtf8().constData(), QByteArray::number(pPort).constData(), &hints, &found) != 0)
        return -1;
    int result = -1;
    for (addrinfo* entry = found; entry && result < 0; entry = entry->ai_next) {
        const int candidate = ::socket(entry->ai_family, entry->ai_socktype, entry->ai_protocol);
        if (candidate < 0)
            continue;
        if (::connect(candidate, entry->ai_addr, entry->ai_addrlen) == 0)
            result = candidate;
        else
            ::close(candidate);
    }
    ::freeaddrinfo(found);
    return result;
}

// The payloads of the MariaDB protocol's packets in the bytes (each packet a length of three bytes,
// a sequence number and the payload); the last one as far as the bytes hold it.
std::vector<QByteArray> stallProxyPayloads(const QByteArray& pBytes)
{
    std::vector<QByteArray> payloads;
    qsizetype at = 0;
    while (at + 4 <= pBytes.size()) {
        const auto byte = [&](qsizetype pIndex) { return qsizetype(static_cast<unsigned char>(pBytes.at(pIndex))); };
        // The length is little-endian: bytes 01 02 00 give 1 + 2 * 256 = 513. A packet with a
        // payload of 5 bytes takes 9, so the next header is at 9. A header with nothing after it
        // gives an empty payload, which callers must allow for.
        const qsizetype length = byte(at) | (byte(at + 1) << 8) | (byte(at + 2) << 16);
        payloads.push_back(pBytes.mid(at + 4, length));
        at += 4 + length;
    }
    return payloads;
}

// Reads bytes 1 to 4 of the payload, lowest first, so the loop runs from the highest down: 2A 01
// 00 00 gives 0x12A, or 298. The payload must have at least 5 bytes; both callers check that.
quint32 stallProxyStatementId(const QByteArray& pPayload)
{
    quint32 id = 0;
    for (int i = 4; i >= 1; --i)
        id = (id << 8) | quint32(static_cast<unsigned char>(pPayload.at(i)));
    return id;
}

// The protocol's commands that the pass and cut tells apart: a text statement, a preparation, an
// execution of a prepared statement.
constexpr char kStallProxyPrepare = 0x16;
constexpr char kStallProxyExecute = 0x17;
// How long the answer is held before the cut.
constexpr int kStallProxyHoldMs = 100;

}  // namespace

// Bytes on their way to one side, and when they may go.
struct StallProxyChunk
{
    std::chrono::steady_clock::time_point Due;
    QByteArray Bytes;
};

// One relayed connection: the program's side, the server's side and what each still has to get.
struct TcpStallProxy::Pair
{
    // Index 0 is the program and 1 the server. Pending[side] holds what is still to be written to
    // Sides[side], not what came from it.
    int Sides[2] = {-1, -1};
    int Number = 0;
    std::deque<StallProxyChunk> Pending[2];
    bool Ended = false;
    // The pass and cut on this connection: the preparation's answer awaited (its statement's id
    // read from it), then the execution of that statement; then the answer, which is held from
    // the moment it began to come.
    enum class Pass { None, Prepared, Execution, Answer, Holding };
    Pass Passing = Pass::None;
    // The hold: what the program sent from the armed text's packet on, for the server later.
    QByteArray Held;
    quint32 Statement = 0;
    std::chrono::steady_clock::time_point HeldSince;
    // Which side sent last: the program's next bytes after the server's are a turn of its.
    int LastFrom = 1;

    // Looks at the front chunk alone, which keeps the bytes in order: after the delay is lowered,
    // a later chunk may be due sooner but still waits behind the earlier one.
    bool due(int pSide, std::chrono::steady_clock::time_point pNow) const
    {
        return !Pending[pSide].empty() && Pending[pSide].front().Due <= pNow;
    }

    // Closing the sockets here means that erasing a pair from the list is enough to drop the
    // connection. A side closed before must be set to -1.
    ~Pair()
    {
        for (const int side : Sides)
            if (side >= 0)
                ::close(side);
    }
};

// Binds to port 0 on the loopback address, so the system picks a free port, which getsockname then
// reads back. The thread starts last, with all it uses in place; after a failure it does not start
// and mProblem says why.
TcpStallProxy::TcpStallProxy(const QString& pHost, int pPort) : mTargetHost(pHost), mTargetPort(pPort)
{
    if (::pipe(mWake) != 0) {
        mProblem = QStringLiteral("no pipe: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    // The relay empties the pipe by reading until nothing is left; a blocking read would hang
    // there.
    stallProxyNonBlocking(mWake[0]);
    mListener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (mListener < 0 || ::bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
        || ::listen(mListener, 16) != 0
        || ::getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        mProblem = QStringLiteral("cannot listen: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    stallProxyNonBlocking(mListener);
    mPort = ntohs(address.sin_port);
    mThread = std::thread([this] { FRun(); });
}

// The flag is set before the wake so that the thread sees it at once. The handles are closed after
// the join, because the thread polls them until it ends.
TcpStallProxy::~TcpStallProxy()
{
    mStop = true;
    FWake();
    if (mThread.joinable())
        mThread.join();
    for (const int handle : {mListener, mWake[0], mWake[1]})
        if (handle >= 0)
            ::close(handle);
}

// A byte in the pipe ends the thread's poll, so that a changed setting is seen at once and not
// after a wait of up to 200 ms.
void TcpStallProxy::FWake()
{
    if (mWake[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(mWake[1], &byte, 1);
    }
}

void TcpStallProxy::stall(bool pStalled)
{
    mStalled = pStalled;
    FWake();
}

// Applies to bytes read from now on; chunks already queued keep their time.
void TcpStallProxy::delay(int pMilliseconds)
{
    mDelay = pMilliseconds;
    FWake();
}

// New connections are accepted and closed at once, while those already relayed go on.
void TcpStallProxy::refuse(bool pRefusing)
{
    mRefusing = pRefusing;
    FWake();
}

// New connections are accepted and kept open without a server behind them. Switching this off
// closes them; they are not relayed later.
void TcpStallProxy::silentToNew(bool pSilent)
{
    mSilentToNew = pSilent;
    FWake();
}

// Needs no wake, since the text is compared when bytes arrive. An empty text disarms the cut.
void TcpStallProxy::cutAt(const QByteArray& pText)
{
    std::lock_guard<std::mutex> lock(mCutMutex);
    mCutText = pText;
}

// Returns after the relay thread has closed the connections that were open. Each call takes a
// number, say 3, and waits until mCutsDone has reached it, so calls from several threads do not
// miss their own cut. Not to be called from the listener, which runs on the relay thread and would
// wait for itself. Without a running thread it returns at once.
void TcpStallProxy::cut()
{
    int asked = 0;
    {
        std::lock_guard<std::mutex> lock(mCutMutex);
        asked = ++mCutsAsked;
    }
    FWake();
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mCutMutex);
            if (mCutsDone >= asked || !mThread.joinable())
                return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void TcpStallProxy::passThenCutAt(const QByteArray& pText)
{
    std::lock_guard<std::mutex> lock(mCutMutex);
    mPassText = pText;
}

// Gives -1 when nothing is armed or the text is absent; otherwise disarms it and gives the command
// byte of the packet that holds it, such as 0x16 for a preparation. It is 0 when no single payload
// holds the text.
int TcpStallProxy::FPassesAt(const QByteArray& pBytes)
{
    std::lock_guard<std::mutex> lock(mCutMutex);
    if (mPassText.isEmpty() || !pBytes.contains(mPassText))
        return -1;
    int command = 0;
    for (const QByteArray& payload : stallProxyPayloads(pBytes))
        if (payload.contains(mPassText)) {
            command = payload.isEmpty() ? 0 : int(static_cast<unsigned char>(payload.at(0)));
            break;
        }
    mPassText.clear();
    return command;
}

void TcpStallProxy::holdAt(const QByteArray& pText)
{
    std::lock_guard<std::mutex> lock(mCutMutex);
    mHoldText = pText;
}

// Starts the count anew. The relay counts reads that hold the text, so two occurrences in one read
// count once.
void TcpStallProxy::watchFor(const QByteArray& pText)
{
    std::lock_guard<std::mutex> lock(mCutMutex);
    mWatchText = pText;
    mWatched = 0;
}

void TcpStallProxy::releaseHeld()
{
    mReleaseHeld = true;
    FWake();
}

// Gives the offset at which the packet with the armed text starts, or -1. If a packet of 9 bytes
// precedes it, the result is 9: those 9 bytes still go to the server, and the hold starts with the
// next packet's header.
qsizetype TcpStallProxy::FHoldsAt(const QByteArray& pBytes)
{
    std::lock_guard<std::mutex> lock(mCutMutex);
    if (mHoldText.isEmpty() || !pBytes.contains(mHoldText))
        return -1;
    qsizetype at = 0;
    for (const QByteArray& payload : stallProxyPayloads(pBytes)) {
        if (payload.contains(mHoldText))
            break;
        at += 4 + payload.size();
    }
    mHoldText.clear();
    return std::min(at, pBytes.size());
}

// The relay calls the listener under the same mutex, so once this returns the previous one is no
// longer running. A listener must not call this itself.
void TcpStallProxy::listen(Listener pListener)
{
    std::lock_guard<std::mutex> lock(mListenMutex);
    mListening = std::move(pListener);
}

bool TcpStallProxy::FCutsAt(const QByteArray& pBytes)
{
    std::lock_guard<std::mutex> lock(mCutMutex);
    if (mCutText.isEmpty() || !pBytes.contains(mCutText))
        return false;
    mCutText.clear();
    ++mCutsAt;
    return true;
}

// Each round carries out asked cuts, waits in poll, accepts at most one connection, moves bytes,
// and then releases, cuts and removes pairs. Pairs are marked as ended during the round and erased
// at its end, since the poll entries are matched to them by position.
void TcpStallProxy::FRun()
{
    std::vector<std::unique_ptr<Pair>> pairs;
    std::vector<int> silent;
    std::vector<pollfd> polls;
    char buffer[65536];
    while (!mStop) {
        {
            std::lock_guard<std::mutex> lock(mCutMutex);
            // The count is raised after the sockets are closed, so cut() cannot return before
            // that. Bytes still queued are lost with the pairs.
            if (mCutsDone < mCutsAsked) {
                pairs.clear();
                mCutsDone = mCutsAsked;
            }
        }
        if (!mSilentToNew) {
            for (const int held : silent)
                ::close(held);
            silent.clear();
        }
        // Read once for the whole round: it decides whether the pairs get poll entries at all. New
        // connections are accepted even while stalled.
        const bool stalled = mStalled;
        polls.clear();
        polls.push_back({mWake[0], POLLIN, 0});
        polls.push_back({mListener, POLLIN, 0});
        // While stalled the relay neither reads nor writes: the bytes wait in the sockets' buffers.
        // Delayed bytes are written once they are due; the wait ends when the first is.
        auto now = std::chrono::steady_clock::now();
        int wait = 200;
        if (!stalled)
            for (const auto& pair : pairs) {
                if (pair->Passing == Pair::Pass::Holding) {
                    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        pair->HeldSince + std::chrono::milliseconds(kStallProxyHoldMs) - now);
                    // The cast drops the fraction, so 1 is added: 41.6 ms left gives a wait of 42.
                    // An overdue hold gives 0.
                    wait = std::max(0, std::min(wait, int(left.count()) + 1));
                }
                for (int side = 0; side < 2; ++side) {
                    // Writability is asked for when something is due; otherwise an idle socket,
                    // nearly always writable, would end each wait at once. poll ignores an entry
                    // whose handle is -1, as after a hold.
                    polls.push_back({pair->Sides[side], short(POLLIN | (pair->due(side, now) ? POLLOUT : 0)), 0});
                    if (!pair->Pending[side].empty() && !pair->due(side, now)) {
                        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
                            pair->Pending[side].front().Due - now);
                        // Rounded up: 1500 microseconds give 2 ms. Rounded down, the last fraction
                        // would become a wait of 0 and the loop would spin.
                        wait = std::min(wait, int((left.count() + 999) / 1000));
                    }
                }
            }
        if (::poll(polls.data(), polls.size(), wait) < 0 && errno != EINTR)
            break;
        now = std::chrono::steady_clock::now();
        if (polls[0].revents & POLLIN)
            while (::read(mWake[0], buffer, sizeof(buffer)) > 0) {
            }
        if (polls[1].revents & POLLIN) {
            const int accepted = ::accept(mListener, nullptr, nullptr);
            if (accepted >= 0 && mSilentToNew) {
                silent.push_back(accepted);
                ++mHeldSilent;
            } else if (accepted >= 0) {
                const int server = mRefusing ? -1 : stallProxyConnect(mTargetHost, mTargetPort);
                if (server < 0) {
                    ::close(accepted);
                } else {
                    auto pair = std::make_unique<Pair>();
                    pair->Sides[0] = accepted;
                    pair->Sides[1] = server;
                    // Numbers start at 1; mRelayed is raised after the pair is in the list.
                    pair->Number = mRelayed.load() + 1;
                    for (const int side : pair->Sides) {
                        stallProxyNonBlocking(side);
                        const int on = 1;
                        ::setsockopt(side, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
                    }
                    pairs.push_back(std::move(pair));
                    ++mRelayed;
                }
            }
        }
        // A stall that began during the wait counts too. If it ended during the wait, there are no
        // entries for the pairs yet, and the next round makes them.
        if (stalled || mStalled)
            continue;
        // Entries 0 and 1 are the pipe and the listener; the first pair has 2 and 3, the second 4
        // and 5. A pair accepted in this round has none, so the bound on index skips it.
        size_t index = 2;
        for (const auto& pair : pairs) {
            for (int side = 0; side < 2 && index < polls.size(); ++side, ++index) {
                const short events = polls[index].revents;
                const int other = 1 - side;
                if (events & POLLOUT) {
                    while (pair->due(side, now)) {
                        QByteArray& pending = pair->Pending[side].front().Bytes;
                        const ssize_t sent =
                            ::send(pair->Sides[side], pending.constData(), size_t(pending.size()), MSG_NOSIGNAL);
                        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
                            pair->Ended = true;
                        if (sent <= 0)
                            break;
                        pending.remove(0, qsizetype(sent));
                        // A partial write means the socket's buffer is full; the rest stays at the
                        // front for a later round.
                        if (!pending.isEmpty())
                            break;
                        pair->Pending[side].pop_front();
                    }
                }
                if (events & (POLLIN | POLLHUP | POLLERR)) {
                    const ssize_t got = ::recv(pair->Sides[side], buffer, sizeof(buffer), 0);
                    // A view of buffer without a copy, valid until the next recv. The listener
                    // gets it as well, on arrival and before any delay, cut or hold.
                    const QByteArray bytes = got > 0 ? QByteArray::fromRawData(buffer, qsizetype(got)) : QByteArray();
                    if (got > 0) {
                        std::lock_guard<std::mutex> lock(mListenMutex);
                        if (mListening)
                            mListening(pair->Number, side, bytes);
                    }
                    // A text statement goes from None to Answer and Holding; a prepared one goes
                    // by Prepared and Execution first, as its text is in the preparation and the
                    // execution names it by id.
                    if (got > 0 && side == 0 && pair->Passing == Pair::Pass::None) {
                        const int command = FPassesAt(bytes);
                        if (command == kStallProxyPrepare)
                            pair->Passing = Pair::Pass::Prepared;
                        else if (command >= 0)
                            pair->Passing = Pair::Pass::Answer;
                    } else if (got > 0 && side == 0 && pair->Passing == Pair::Pass::Execution) {
                        // The id is compared because another prepared statement may be executed on
                        // this connection first.
                        for (const QByteArray& payload : stallProxyPayloads(bytes))
                            if (payload.size() >= 5 && payload.at(0) == kStallProxyExecute
                                && stallProxyStatementId(payload) == pair->Statement)
                                pair->Passing = Pair::Pass::Answer;
                    } else if (got > 0 && side == 1 && pair->Passing == Pair::Pass::Prepared) {
                        // The preparation's answer: its first byte 0 and the statement's id, or
                        // a refusal, after which nothing is cut.
                        const std::vector<QByteArray> payloads = stallProxyPayloads(bytes);
                        const bool prepared = !payloads.empty() && payloads.front().size() >= 5 && payloads.front().at(0) == 0;
                        pair->Passing = prepared ? Pair::Pass::Execution : Pair::Pass::None;
                        if (prepared)
                            pair->Statement = stallProxyStatementId(payloads.front());
                    } else if (got > 0 && side == 1 && pair->Passing == Pair::Pass::Answer) {
                        pair->Passing = Pair::Pass::Holding;
                        pair->HeldSince = now;
                    }
                    // Reads in the order program, program, server, program make 2 turns: LastFrom
                    // starts as the server, so the first bytes of the program count.
                    if (got > 0 && side != pair->LastFrom) {
                        pair->LastFrom = side;
                        if (side == 0)
                            ++mTurns;
                    }
                    if (got > 0 && side == 0) {
                        std::lock_guard<std::mutex> lock(mCutMutex);
                        if (!mWatchText.isEmpty() && bytes.contains(mWatchText))
                            ++mWatched;
                    }
                    // The hold is tried first, so a read that triggers it does not use up a text
                    // armed for the cut.
                    const qsizetype held = got > 0 && side == 0 ? FHoldsAt(bytes) : -1;
                    if (held >= 0) {
                        // The program's side goes now; the server's stays, the rest held back.
                        if (held > 0)
                            pair->Pending[1].push_back({now, bytes.left(held)});
                        pair->Held = bytes.mid(held);
                        ::close(pair->Sides[0]);
                        // Keeps the destructor from closing the handle again and marks the pair,
                        // so that later answers of the server are dropped.
                        pair->Sides[0] = -1;
                        pair->Pending[0].clear();
                        ++mHeldAt;
                    } else if (got > 0 && side == 1 && (pair->Passing == Pair::Pass::Holding || pair->Sides[0] < 0)) {
                        // The answer never reaches the program.
                    } else if (got > 0 && side == 0 && FCutsAt(bytes)) {
                        // Dropped with the statement: nothing more passes either way.
                        pair->Pending[0].clear();
                        pair->Pending[1].clear();
                        pair->Ended = true;
                    } else if (got > 0)
                        pair->Pending[other].push_back(
                            {now + std::chrono::milliseconds(mDelay.load()), QByteArray(buffer, qsizetype(got))});
                    else if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
                        pair->Ended = true;
                }
            }
        }
        // The request is used up even when nothing is held, so a release asked for before the hold
        // has no later effect.
        if (mReleaseHeld.exchange(false))
            for (const auto& pair : pairs)
                if (!pair->Held.isEmpty())
                    pair->Pending[1].push_back({now, std::exchange(pair->Held, QByteArray())});
        // An answer held long enough: the connection drops with it.
        for (const auto& pair : pairs)
            if (pair->Passing == Pair::Pass::Holding && !pair->Ended
                && now >= pair->HeldSince + std::chrono::milliseconds(kStallProxyHoldMs)) {
                // Emptied because the removal below still sends what is queued. An answer that
                // began at 0 ms is thus cut from 100 ms on, without the program getting the rest.
                pair->Pending[0].clear();
                pair->Pending[1].clear();
                pair->Ended = true;
                ++mPassedThenCut;
            }
        // A side that closed closes the other once what it sent has passed.
        for (auto it = pairs.begin(); it != pairs.end();) {
            Pair& pair = **it;
            if (pair.Ended) {
                // One last attempt for each chunk, whatever its due time; what a full or closed
                // socket does not take is lost.
                for (int side = 0; side < 2; ++side)
                    for (const StallProxyChunk& chunk : pair.Pending[side])
                        [[maybe_unused]] const ssize_t sent =
                            ::send(pair.Sides[side], chunk.Bytes.constData(), size_t(chunk.Bytes.size()), MSG_NOSIGNAL);
                it = pairs.erase(it);
            } else {
                ++it;
            }
        }
    }
    // The relayed pairs need no such step, as their destructor closes them.
    for (const int held : silent)
        ::close(held);
    std::lock_guard<std::mutex> lock(mCutMutex);
    // Lets a cut() that is still waiting return after the loop has ended.
    mCutsDone = mCutsAsked;
}

}  // namespace vimotest
