#pragma once

#include <QString>

#include <memory>

class QNetworkAccessManager;

// The HTTP client a window lends to a REST caller: base address of the next request, content
// type, the accepted types and character sets it sends, and the transfer time-out. TLS peer
// verification is Qt's default and stays on.
class kRestClient
{
public:
    kRestClient();
    ~kRestClient();
    kRestClient(const kRestClient&) = delete;
    kRestClient& operator=(const kRestClient&) = delete;

    QNetworkAccessManager& cManager();

    QString BaseURL;
    QString ContentType;
    QString Accept;
    QString AcceptCharset;
    // A transfer that moves no data for this long is abandoned as failed.
    int TimeoutMs = 300000;

private:
    std::unique_ptr<QNetworkAccessManager> FManager;
};
