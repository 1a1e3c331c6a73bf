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
    int Sides[2] = {-1, -1};
    int Number = 0;
    std::deque<StallProxyChunk> Pending[2];
    bool Ended = false;

    bool due(int pSide, std::chrono::steady_clock::time_point pNow) const
    {
        return !Pending[pSide].empty() && Pending[pSide].front().Due <= pNow;
    }

    ~Pair()
    {
        for (const int side : Sides)
            if (side >= 0)
                ::close(side);
    }
};

TcpStallProxy::TcpStallProxy(const QString& pHost, int pPort) : mTargetHost(pHost), mTargetPort(pPort)
{
    if (::pipe(mWake) != 0) {
        mProblem = QStringLiteral("no pipe: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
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

void TcpStallProxy::delay(int pMilliseconds)
{
    mDelay = pMilliseconds;
    FWake();
}

void TcpStallProxy::refuse(bool pRefusing)
{
    mRefusing = pRefusing;
    FWake();
}

void TcpStallProxy::silentToNew(bool pSilent)
{
    mSilentToNew = pSilent;
    FWake();
}

void TcpStallProxy::cutAt(const QByteArray& pText)
{
    std::lock_guard<std::mutex> lock(mCutMutex);
    mCutText = pText;
}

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

void TcpStallProxy::FRun()
{
    std::vector<std::unique_ptr<Pair>> pairs;
    std::vector<int> silent;
    std::vector<pollfd> polls;
    char buffer[65536];
    while (!mStop) {
        {
            std::lock_guard<std::mutex> lock(mCutMutex);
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
        const bool stalled = mStalled;
        polls.clear();
        polls.push_back({mWake[0], POLLIN, 0});
        polls.push_back({mListener, POLLIN, 0});
        // While stalled the relay neither reads nor writes: the bytes wait in the sockets' buffers.
        // Delayed bytes are written once they are due; the wait ends when the first is.
        auto now = std::chrono::steady_clock::now();
        int wait = 200;
        if (!stalled)
            for (const auto& pair : pairs)
                for (int side = 0; side < 2; ++side) {
                    polls.push_back({pair->Sides[side], short(POLLIN | (pair->due(side, now) ? POLLOUT : 0)), 0});
                    if (!pair->Pending[side].empty() && !pair->due(side, now)) {
                        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
                            pair->Pending[side].front().Due - now);
                        wait = std::min(wait, int((left.count() + 999) / 1000));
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
        if (stalled || mStalled)
            continue;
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
                        if (!pending.isEmpty())
                            break;
                        pair->Pending[side].pop_front();
                    }
                }
                if (events & (POLLIN | POLLHUP | POLLERR)) {
                    const ssize_t got = ::recv(pair->Sides[side], buffer, sizeof(buffer), 0);
                    if (got > 0) {
                        std::lock_guard<std::mutex> lock(mListenMutex);
                        if (mListening)
                            mListening(pair->Number, side, QByteArray::fromRawData(buffer, qsizetype(got)));
                    }
                    if (got > 0 && side == 0 && FCutsAt(QByteArray::fromRawData(buffer, qsizetype(got)))) {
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
        // A side that closed closes the other once what it sent has passed.
        for (auto it = pairs.begin(); it != pairs.end();) {
            Pair& pair = **it;
            if (pair.Ended) {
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
    for (const int held : silent)
        ::close(held);
    std::lock_guard<std::mutex> lock(mCutMutex);
    mCutsDone = mCutsAsked;
}

}  // namespace vimotest
