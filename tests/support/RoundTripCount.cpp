/*
 * Listens to the bytes a relay passes between the program and a MariaDB server and counts
 * statements, round trips and other commands from them. FHear collects the bytes of each
 * connection and direction, cuts them into packets and hands each to the program's or the server's
 * handler, which update that connection's state and counts. take and peek add the connections up,
 * keeping watching sessions apart. One mutex guards all of this state, as the bytes may arrive
 * while a test reads the figures.
 */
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

// The lowest byte comes first: 2A 01 00 00 gives 0x12A, which is 298. The caller must make sure
// that four bytes exist from pAt on.
quint32 wireLittle32(const QByteArray& pBytes, qsizetype pAt)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | quint8(pBytes.at(pAt + i));
    return value;
}

// Leaves out the command byte and collapses runs of white space, so a statement broken over
// several lines compares and prints as one line.
QString wireText(const QByteArray& pPayload)
{
    return QString::fromUtf8(pPayload.mid(1)).simplified();
}

// The watch's questions: whether the server answers, and who holds the names it is asked about
// (sent as text, the names quoted in it).
bool wireWatchQuestion(const QString& pText)
{
    // The first question must match as a whole, the second only by its start, because the names
    // asked about follow it.
    return pText == QStringLiteral("SELECT 1") || pText.startsWith(QStringLiteral("SELECT IS_USED_LOCK(SHA1(CONCAT(DATABASE(), '.', '"));
}

}  // namespace

RoundTripCount::RoundTripCount(TcpStallProxy& pRelay) : mRelay(pRelay)
{
    mRelay.listen([this](int pConnection, int pSide, const QByteArray& pBytes) { FHear(pConnection, pSide, pBytes); });
}

RoundTripCount::~RoundTripCount()
{
    // The listener holds this object's address, so it has to be taken off before the object goes;
    // the relay must therefore outlive the count.
    mRelay.listen({});
}

// Expects the caller to hold mMutex and does not lock it itself, since a std::mutex must not be
// locked twice by one thread.
RoundTripCount::Figures RoundTripCount::FFigures() const
{
    Figures figures;
    for (auto it = mConnections.begin(); it != mConnections.end(); ++it) {
        const Connection& connection = it.value();
        // A watching session's questions are counted apart, so its thread is not the command's: a
        // slow statement that set a watch going would else count in the server's log alone.
        if (connection.ServerThread >= 0 && !connection.watch())
            figures.ServerThreads << connection.ServerThread;
        const Counts& counted = connection.Counted;
        if (connection.watch()) {
            figures.WatchStatements += counted.Statements;
            figures.WatchRoundTrips += counted.RoundTrips;
            continue;
        }
        figures.Statements += counted.Statements;
        figures.RoundTrips += counted.RoundTrips;
        figures.Prepares += counted.Prepares;
        figures.Resets += counted.Resets;
        figures.Logins += counted.Logins;
        figures.Pipelined += counted.Pipelined;
        figures.PipelinedTexts += counted.PipelinedTexts;
        figures.BytesSent += counted.Sent;
        figures.BytesReceived += counted.Received;
    }
    // A line reads "2 Query ..." for connection 2, or "2w Query ..." when it is a watching one.
    // That is judged when the figures are read, not when the command was sent.
    for (const Sent& sent : mSent) {
        const auto connection = mConnections.find(sent.Connection);
        const bool watch = connection != mConnections.end() && connection->watch();
        figures.Commands << QString::number(sent.Connection) + (watch ? QStringLiteral("w ") : QStringLiteral(" ")) + sent.Text;
    }
    return figures;
}

RoundTripCount::Figures RoundTripCount::take()
{
    std::lock_guard<std::mutex> lock(mMutex);
    const Figures taken = FFigures();
    // Only the counts start again. Prepared texts, the server's thread and the waiting state stay,
    // so a statement prepared before this call is still named when it is executed after it.
    for (Connection& connection : mConnections)
        connection.Counted = Counts();
    mSent.clear();
    return taken;
}

RoundTripCount::Figures RoundTripCount::peek() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return FFigures();
}

bool RoundTripCount::busy() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (const Connection& connection : mConnections)
        if (connection.Awaiting && !connection.watch())
            return true;
    return false;
}

// Side 0 is the program, any other the server. Bytes come in pieces of any size, so what does not
// yet make a whole packet waits in Pending for the next call.
void RoundTripCount::FHear(int pNumber, int pSide, const QByteArray& pBytes)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Connection& connection = mConnections[pNumber];
    Side& side = pSide == 0 ? connection.Program : connection.Server;
    if (pSide == 0) {
        connection.Counted.Sent += pBytes.size();
    } else {
        connection.Counted.Received += pBytes.size();
        // Whatever the server says answers the command the program waits on.
        connection.Awaiting = false;
    }
    side.Pending.append(pBytes);
    // Each packet: three bytes of length, one of sequence, the payload.
    while (side.Pending.size() >= 4) {
        // The length has its lowest byte first and leaves out the four header bytes: 10 27 00
        // means a payload of 10000 bytes, so 10004 must be there before the packet is taken.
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
            FServerPacket(connection, sequence, payload);
    }
}

void RoundTripCount::FProgramPacket(int pNumber, Connection& pConnection, quint8 pSequence, const QByteArray& pPayload)
{
    Counts& counted = pConnection.Counted;
    QString text;
    bool answered = true;
    // A command starts a new exchange with sequence 0; a program packet with a higher number is
    // counted as part of the login.
    if (pSequence != 0) {
        // The login's answer to the server's greeting (or to its request of another method).
        ++counted.Logins;
        text = QStringLiteral("Login");
    } else if (!pPayload.isEmpty()) {
        // Execute and reset carry the statement's id in the four bytes after the command byte. An
        // id without a recorded text gives an empty one, so the command is still counted.
        const auto prepared = [&] {
            return pPayload.size() >= 5 ? pConnection.Prepared.value(wireLittle32(pPayload, 1)) : QString();
        };
        switch (quint8(pPayload.at(0))) {
        case kComQuery:
            ++counted.Statements;
            text = QStringLiteral("Query ") + wireText(pPayload);
            if (wireWatchQuestion(wireText(pPayload)))
                pConnection.Watched = true;
            else
                pConnection.Worked = true;
            break;
        case kComPrepare:
            ++counted.Prepares;
            // The id is not known until the server answers, so the text is kept here for
            // FServerPacket to file under it.
            pConnection.PreparedText = wireText(pPayload);
            pConnection.PrepareAnswerDue = true;
            pConnection.Worked = true;
            text = QStringLiteral("Prepare ") + pConnection.PreparedText;
            break;
        case kComExecute:
            ++counted.Statements;
            pConnection.Worked = true;
            text = QStringLiteral("Execute ") + prepared();
            break;
        case kComReset:
            ++counted.Resets;
            text = QStringLiteral("Reset ") + prepared();
            break;
        case kComClose:
            // The server sends no reply to this command, nor to long data or quit. Marking the
            // connection as waiting would make the next command look pipelined.
            answered = false;
            text = QStringLiteral("Close");
            break;
        case kComLongData:
            answered = false;
            text = QStringLiteral("LongData");
            break;
        case kComQuit:
            answered = false;
            text = QStringLiteral("Quit");
            break;
        case kComPing: text = QStringLiteral("Ping"); break;
        default: text = QStringLiteral("Command %1").arg(quint8(pPayload.at(0))); break;
        }
    }
    mSent.append({pNumber, text});
    // A command sent while the one before still waits went without waiting: no round trip of its own.
    if (answered && !pConnection.Awaiting) {
        // If a prepare and an execute go out before any answer, the prepare counts as one round
        // trip and the execute as pipelined. Had the server spoken in between, there would be two
        // round trips.
        ++counted.RoundTrips;
        pConnection.Awaiting = true;
    } else if (answered) {
        ++counted.Pipelined;
        counted.PipelinedTexts << text;
    }
}

void RoundTripCount::FServerPacket(Connection& pConnection, quint8 pSequence, const QByteArray& pPayload)
{
    if (!pConnection.GreetingRead && pSequence == 0 && !pPayload.isEmpty() && quint8(pPayload.at(0)) == 0x0a) {
        // The greeting: protocol 10, the server's version up to its NUL, then the thread's id.
        pConnection.GreetingRead = true;
        // With a version text of four characters the NUL stands at 5 and the id at 6 to 9, so the
        // payload needs at least end + 5 = 10 bytes.
        const qsizetype end = pPayload.indexOf('\0', 1);
        if (end > 0 && pPayload.size() >= end + 5)
            pConnection.ServerThread = qint64(wireLittle32(pPayload, end + 1));
        return;
    }
    // Cleared by the first packet after the prepare, whatever it holds, so the parameter and
    // column descriptions that may follow are not read as ids. An error does not begin with 0 and
    // files nothing.
    if (pConnection.PrepareAnswerDue) {
        // The preparation's answer: 0, then the statement's id.
        pConnection.PrepareAnswerDue = false;
        if (pPayload.size() >= 5 && quint8(pPayload.at(0)) == 0)
            pConnection.Prepared.insert(wireLittle32(pPayload, 1), pConnection.PreparedText);
    }
}

}  // namespace vimotest
