#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace vimotest {

// A loopback chat-completion service: listens on 127.0.0.1 on a free port, records every
// request and answers each with the next canned reply; when none is queued, the last one again.
class ChatTestServer : public QObject
{
public:
    enum class Mode { Whole, HalfBody, Silent };
    struct Reply
    {
        int status = 200;
        QByteArray body;
        Mode mode = Mode::Whole;
    };
    struct Request
    {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers;  // names lower-cased
        QByteArray body;
    };

    ChatTestServer();
    ~ChatTestServer() override;

    // "http://127.0.0.1:<port>"
    QString address() const;
    void reply(int pStatus, const QByteArray& pBody, Mode pMode = Mode::Whole);
    // A chat-completion answer whose message content is pContent (a JSON string value, or the
    // JSON text of another value when pRawContent), with finish reason and optional usage.
    static QByteArray answer(const QString& pContent, const QString& pFinish = QStringLiteral("stop"),
                             bool pUsage = true, bool pRawContent = false);
    const QList<Request>& requests() const { return mRequests; }

private:
    void onConnection();
    void onData(QTcpSocket* pSocket);

    QTcpServer* mServer;
    QList<Reply> mReplies;
    Reply mLast;
    QList<Request> mRequests;
    QMap<QTcpSocket*, QByteArray> mBuffers;
};

}  // namespace vimotest
