#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <mutex>

namespace vimotest {

class TcpStallProxy;

// Counts what the program says to a MariaDB server through the relay, read from the client/server
// protocol as it passes: the statements (a text query or the execution of a prepared one), the
// round trips (a command that waits for an answer, sent once the server has answered the one
// before: a command sent without an answer to wait for, such as the close of a prepared
// statement, rides with the next one) and the bytes each way, over every connection of the relay.
// A session that only asks whether the server answers, or who holds a name (the watch the layer
// keeps beside a statement that waits, AdoWriterWatch), runs beside the command and costs it no
// time: its figures are kept apart. The text of each command is kept, so that a count can say
// where its round trips go. The relay must pass the protocol in the clear (no TLS, no
// compression).
class RoundTripCount
{
public:
    explicit RoundTripCount(TcpStallProxy& pRelay);
    ~RoundTripCount();
    RoundTripCount(const RoundTripCount&) = delete;
    RoundTripCount& operator=(const RoundTripCount&) = delete;

    struct Figures
    {
        int Statements = 0;
        int RoundTrips = 0;
        // Of the round trips: the preparations and resets of prepared statements, and logins.
        int Prepares = 0;
        int Resets = 0;
        int Logins = 0;
        // Commands that wait for an answer but went behind the one before, in its round trip
        // (the commit's mark and its COMMIT), and their texts.
        int Pipelined = 0;
        QStringList PipelinedTexts;
        qint64 BytesSent = 0;
        qint64 BytesReceived = 0;
        // Those of the watching sessions.
        int WatchStatements = 0;
        int WatchRoundTrips = 0;
        // Each command in the order sent: "Query <text>", "Prepare <text>", "Execute <text>",
        // "Reset", "Close", "Login", "Ping" and so on, each with the connection's number in front
        // (and a "w" after it for a watching session).
        QStringList Commands;
        // The server's ids of every connection the relay took so far but the watching ones (its
        // thread ids, as its general log names them).
        QList<qint64> ServerThreads;
    };

    // What passed since the count began or was last taken; the count starts anew.
    Figures take();
    Figures peek() const;
    // Whether a command of the program (not a watch's) waits for the server's answer now.
    bool busy() const;

private:
    struct Side
    {
        QByteArray Pending;
    };
    // What one connection sent since the count was last taken.
    struct Counts
    {
        int Statements = 0, RoundTrips = 0, Prepares = 0, Resets = 0, Logins = 0, Pipelined = 0;
        QStringList PipelinedTexts;
        qint64 Sent = 0, Received = 0;
    };
    struct Connection
    {
        Side Program, Server;
        Counts Counted;
        // A command that waits for an answer was sent and nothing of the server's came since.
        bool Awaiting = false;
        // The last command sent was a preparation: the server's first packet after it names its id.
        QString PreparedText;
        bool PrepareAnswerDue = false;
        bool GreetingRead = false;
        qint64 ServerThread = -1;
        // Whether it ever sent a watch's question, or any other statement.
        bool Watched = false, Worked = false;
        bool watch() const { return Watched && !Worked; }
        QHash<quint32, QString> Prepared;
    };
    struct Sent
    {
        int Connection;
        QString Text;
    };

    void FHear(int pConnection, int pSide, const QByteArray& pBytes);
    void FProgramPacket(int pNumber, Connection& pConnection, quint8 pSequence, const QByteArray& pPayload);
    void FServerPacket(Connection& pConnection, quint8 pSequence, const QByteArray& pPayload);
    Figures FFigures() const;

    TcpStallProxy& mRelay;
    mutable std::mutex mMutex;
    QHash<int, Connection> mConnections;
    QList<Sent> mSent;
};

}  // namespace vimotest
