#pragma once

#include <QString>

#include <memory>

class QNetworkAccessManager;

// The HTTP client a window lends to a REST caller: base address of the next request, content
// type, the accepted types and character sets it sends, and the bounds of a transfer. TLS peer
// verification is Qt's default and stays on; redirects are never followed.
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
    // A whole request, answer included, that lasts longer is abandoned as failed: a service
    // that sends a byte now and then never trips the idle bound above.
    int RequestLimitMs = 300000;
    // An answer body larger than this is abandoned unread as failed.
    static constexpr qint64 AnswerLimitBytes = 16 * 1024 * 1024;

private:
    std::unique_ptr<QNetworkAccessManager> FManager;
};
