#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace vimotest {

// A loopback chat-completion service: listens on a loopback address (127.0.0.1 unless another is
// given, such as 127.0.0.2 for a second host) on a free port, records every request and answers
// each with the next canned reply; when none is queued, the last one again.
class ChatTestServer : public QObject
{
public:
    // Whole: head and body at once. HalfBody: half the announced body, then the connection
    // closes. Silent: no answer. Trickle: the head, then the body one byte every 100 ms. NoLength: no
    // Content-Length; the body ends when the connection closes.
    enum class Mode { Whole, HalfBody, Silent, Trickle, NoLength };
    struct Reply
    {
        int status = 200;
        QByteArray body;
        Mode mode = Mode::Whole;
        QByteArray headers;  // further header lines, each ending in CR LF
    };
    struct Request
    {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers;  // names lower-cased
        QByteArray body;
    };

    explicit ChatTestServer(const QString& pHost = QStringLiteral("127.0.0.1"));
    ~ChatTestServer() override;

    // "http://<host>:<port>"
    QString address() const;
    void reply(int pStatus, const QByteArray& pBody, Mode pMode = Mode::Whole, const QByteArray& pHeaders = {});
    // A chat-completion answer whose message content is pContent (a JSON string value, or the
    // JSON text of another value when pRawContent), with finish reason and optional usage.
    static QByteArray answer(const QString& pContent, const QString& pFinish = QStringLiteral("stop"),
                             bool pUsage = true, bool pRawContent = false);
    const QList<Request>& requests() const { return mRequests; }

private:
    void onConnection();
    void onData(QTcpSocket* pSocket);

    QString mHost;
    QTcpServer* mServer;
    QList<Reply> mReplies;
    Reply mLast;
    QList<Request> mRequests;
    QMap<QTcpSocket*, QByteArray> mBuffers;
};

}  // namespace vimotest
