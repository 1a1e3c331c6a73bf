/*
 * Gathers each connection's bytes until a whole HTTP request is there, records it, then answers
 * with the next queued reply in the way its mode asks. Tests queue replies with reply(), often
 * with a body built by answer(), and point their client at address(). Reading and answering run
 * from socket signals, so the thread that owns the server must be running its event loop while a
 * client waits.
 */
#include "support/ChatTestServer.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace vimotest {

ChatTestServer::ChatTestServer(const QString& pHost) : mHost(pHost), mServer(new QTcpServer(this))
{
    // Port 0 lets the system pick a free port; address() reads the chosen one back from the
    // server.
    mServer->listen(QHostAddress(pHost), 0);
    connect(mServer, &QTcpServer::newConnection, this, &ChatTestServer::onConnection);
}

ChatTestServer::~ChatTestServer() = default;

QString ChatTestServer::address() const
{
    return QStringLiteral("http://%1:%2").arg(mHost).arg(mServer->serverPort());
}

void ChatTestServer::reply(int pStatus, const QByteArray& pBody, Mode pMode, const QByteArray& pHeaders)
{
    mReplies.append({pStatus, pBody, pMode, pHeaders});
}

QByteArray ChatTestServer::answer(const QString& pContent, const QString& pFinish, bool pUsage, bool pRawContent)
{
    // The text is escaped by wrapping it in a one-key object and cutting the wrapper off:
    // {"c":"hi"} loses its first five characters and the closing brace, which leaves "hi" with its
    // quotes.
    const QByteArray content =
        pRawContent ? pContent.toUtf8()
                    : QJsonDocument(QJsonObject{{QStringLiteral("c"), pContent}}).toJson(QJsonDocument::Compact).mid(5).chopped(1);
    QByteArray body = "{\"id\":\"chatcmpl-1\",\"object\":\"chat.completion\",\"choices\":[{\"index\":0,\"message\":{\"role\":"
                      "\"assistant\",\"content\":" +
                      content + "},\"finish_reason\":\"" + pFinish.toUtf8() + "\"}]";
    if (pUsage)
        body += ",\"usage\":{\"prompt_tokens\":1234,\"completion_tokens\":567,\"total_tokens\":1801}";
    return body + "}";
}

void ChatTestServer::onConnection()
{
    while (QTcpSocket* socket = mServer->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The socket pointer is the buffer's key, so the entry must go with the socket; a later
        // socket at the same address would otherwise inherit old bytes.
        connect(socket, &QObject::destroyed, this, [this, socket] { mBuffers.remove(socket); });
    }
}

void ChatTestServer::onData(QTcpSocket* pSocket)
{
    QByteArray& buffer = mBuffers[pSocket];
    buffer += pSocket->readAll();
    // A signal may bring just a slice of the request. What has arrived stays in the buffer, and
    // parsing starts again from its beginning at the next signal.
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    Request request;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // A missing length reads as 0, so such a request is complete at the blank line. With headerEnd
    // at 100 and a length of 20, the request is held back until 124 bytes are there, 4 being the
    // CR LF CR LF.
    const int length = request.headers.value("content-length").toInt();
    if (buffer.size() < headerEnd + 4 + length)
        return;
    request.body = buffer.mid(headerEnd + 4, length);
    buffer.clear();
    mRequests.append(request);

    // Before any reply was queued, mLast is a default Reply: status 200 with an empty body.
    const Reply reply = mReplies.isEmpty() ? mLast : mReplies.takeFirst();
    mLast = reply;
    if (reply.mode == Mode::Silent)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Status\r\nContent-Type: application/json\r\n" +
                      reply.headers;
    if (reply.mode != Mode::NoLength)
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (reply.mode == Mode::Trickle) {
        pSocket->write(head);
        // The timer belongs to the socket and dies with it if the client leaves early. The shared
        // counter keeps the position between ticks; a body of 50 bytes takes about five seconds.
        auto* drip = new QTimer(pSocket);
        auto sent = std::make_shared<qsizetype>(0);
        const QByteArray body = reply.body;
        connect(drip, &QTimer::timeout, pSocket, [pSocket, drip, sent, body] {
            pSocket->write(body.mid((*sent)++, 1));
            if (*sent >= body.size()) {
                drip->stop();
                pSocket->disconnectFromHost();
            }
        });
        drip->start(100);
        return;
    }
    // The head still announces the full size: of a 101-byte body, 50 bytes are sent before the
    // close.
    if (reply.mode == Mode::HalfBody) {
        pSocket->write(head + reply.body.left(reply.body.size() / 2));
        pSocket->flush();
        pSocket->disconnectFromHost();
        return;
    }
    pSocket->write(head + reply.body);
    pSocket->disconnectFromHost();
}

}  // namespace vimotest
