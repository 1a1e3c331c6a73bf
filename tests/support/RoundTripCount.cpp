#include "support/RoundTripCount.h"

#include "support/TcpStallProxy.h"

namespace vimotest {

namespace {

// The protocol's command bytes this count tells apart.
enum : quint8 {
    kComQuit = 0x01,
    kComQuery = 0x03,
    kComPing = 0x0e,
    kComPrepare = 0x16,
    kComExecute = 0x17,
    kComLongData = 0x18,
    kComClose = 0x19,
    kComReset = 0x1a,
};

quint32 wireLittle32(const QByteArray& pBytes, qsizetype pAt)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | quint8(pBytes.at(pAt + i));
    return value;
}

QString wireText(const QByteArray& pPayload)
{
    return QString::fromUtf8(pPayload.mid(1)).simplified();
}

}  // namespace

RoundTripCount::RoundTripCount(TcpStallProxy& pRelay) : mRelay(pRelay)
{
    mRelay.listen([this](int pConnection, int pSide, const QByteArray& pBytes) { FHear(pConnection, pSide, pBytes); });
}

RoundTripCount::~RoundTripCount()
{
    mRelay.listen({});
}

RoundTripCount::Figures RoundTripCount::FFigures() const
{
    Figures figures = mFigures;
    for (const Connection& connection : mConnections)
        if (connection.ServerThread >= 0)
            figures.ServerThreads << connection.ServerThread;
    return figures;
}

RoundTripCount::Figures RoundTripCount::take()
{
    std::lock_guard<std::mutex> lock(mMutex);
    const Figures taken = FFigures();
    mFigures = Figures();
    return taken;
}

RoundTripCount::Figures RoundTripCount::peek() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return FFigures();
}

void RoundTripCount::FHear(int pNumber, int pSide, const QByteArray& pBytes)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Connection& connection = mConnections[pNumber];
    Side& side = pSide == 0 ? connection.Program : connection.Server;
    if (pSide == 0) {
        mFigures.BytesSent += pBytes.size();
    } else {
        mFigures.BytesReceived += pBytes.size();
        // Whatever the server says answers the command the program waits on.
        connection.Awaiting = false;
    }
    side.Pending.append(pBytes);
    // Each packet: three bytes of length, one of sequence, the payload.
    while (side.Pending.size() >= 4) {
        const qsizetype length = qsizetype(quint8(side.Pending.at(0))) | (qsizetype(quint8(side.Pending.at(1))) << 8)
                                 | (qsizetype(quint8(side.Pending.at(2))) << 16);
        if (side.Pending.size() < 4 + length)
            break;
        const quint8 sequence = quint8(side.Pending.at(3));
        const QByteArray payload = side.Pending.mid(4, length);
        side.Pending.remove(0, 4 + length);
        if (pSide == 0)
            FProgramPacket(pNumber, connection, sequence, payload);
        else
            FServerPacket(pNumber, connection, sequence, payload);
    }
}

void RoundTripCount::FProgramPacket(int pNumber, Connection& pConnection, quint8 pSequence, const QByteArray& pPayload)
{
    const QString prefix = QString::number(pNumber) + u' ';
    bool answered = true;
    if (pSequence != 0) {
        // The login's answer to the server's greeting (or to its request of another method).
        ++mFigures.Logins;
        mFigures.Commands << prefix + QStringLiteral("Login");
    } else if (!pPayload.isEmpty()) {
        switch (quint8(pPayload.at(0))) {
        case kComQuery:
            ++mFigures.Statements;
            mFigures.Commands << prefix + QStringLiteral("Query ") + wireText(pPayload);
            break;
        case kComPrepare:
            ++mFigures.Prepares;
            pConnection.PreparedText = wireText(pPayload);
            pConnection.PrepareAnswerDue = true;
            mFigures.Commands << prefix + QStringLiteral("Prepare ") + pConnection.PreparedText;
            break;
        case kComExecute:
            ++mFigures.Statements;
            mFigures.Commands << prefix + QStringLiteral("Execute ")
                                     + (pPayload.size() >= 5 ? pConnection.Prepared.value(wireLittle32(pPayload, 1)) : QString());
            break;
        case kComReset:
            ++mFigures.Resets;
            mFigures.Commands << prefix + QStringLiteral("Reset ")
                                     + (pPayload.size() >= 5 ? pConnection.Prepared.value(wireLittle32(pPayload, 1)) : QString());
            break;
        case kComClose:
            answered = false;
            mFigures.Commands << prefix + QStringLiteral("Close");
            break;
        case kComLongData:
            answered = false;
            mFigures.Commands << prefix + QStringLiteral("LongData");
            break;
        case kComQuit:
            answered = false;
            mFigures.Commands << prefix + QStringLiteral("Quit");
            break;
        case kComPing: mFigures.Commands << prefix + QStringLiteral("Ping"); break;
        default: mFigures.Commands << prefix + QStringLiteral("Command %1").arg(quint8(pPayload.at(0))); break;
        }
    }
    // A command sent while the one before still waits went without waiting: no round trip of its own.
    if (answered && !pConnection.Awaiting) {
        ++mFigures.RoundTrips;
        pConnection.Awaiting = true;
    }
}

void RoundTripCount::FServerPacket(int, Connection& pConnection, quint8 pSequence, const QByteArray& pPayload)
{
    if (!pConnection.GreetingRead && pSequence == 0 && !pPayload.isEmpty() && quint8(pPayload.at(0)) == 0x0a) {
        // The greeting: protocol 10, the server's version up to its NUL, then the thread's id.
        pConnection.GreetingRead = true;
        const qsizetype end = pPayload.indexOf('\0', 1);
        if (end > 0 && pPayload.size() >= end + 5)
            pConnection.ServerThread = qint64(wireLittle32(pPayload, end + 1));
        return;
    }
    if (pConnection.PrepareAnswerDue) {
        // The preparation's answer: 0, then the statement's id.
        pConnection.PrepareAnswerDue = false;
        if (pPayload.size() >= 5 && quint8(pPayload.at(0)) == 0)
            pConnection.Prepared.insert(wireLittle32(pPayload, 1), pConnection.PreparedText);
    }
}

}  // namespace vimotest
