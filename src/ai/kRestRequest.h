#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <stdexcept>

class kRestClient;
struct kRestResponse;

// A transfer that did not bring back a usable HTTP answer: no connection, a refused certificate,
// a time-out, an answer cut short, too large or too slow, or a redirect. The message is Qt's
// error text or says which bound was broken.
class kRestError : public std::runtime_error
{
public:
    explicit kRestError(const QString& pMessage) : std::runtime_error(pMessage.toStdString()) {}
};

// One HTTP request over a borrowed client and response: header parameters, a body, and a
// synchronous execution that waits in a local event loop which takes no user input.
class kRestRequest
{
public:
    struct Param
    {
        QString Name;
        QString Value;
    };

    // Sends the request to the client's base address and waits for the answer; the response
    // gets status and body. Raises kRestError when no HTTP answer came back whole within the
    // client's bounds or the answer is a redirect (3xx, never followed), and std::logic_error
    // when the client or the response is missing.
    void cExecute();
    void cClearParams() { Params.clear(); }
    void cAddHeader(const QString& pName, const QString& pValue) { Params.append({pName, pValue}); }
    void cClearBody();
    void cAddBody(const QString& pBody, const QString& pContentType);

    kRestClient* Client = nullptr;
    kRestResponse* Response = nullptr;
    QString Method = QStringLiteral("POST");
    QList<Param> Params;
    QByteArray Body;
    QString BodyContentType;
};
