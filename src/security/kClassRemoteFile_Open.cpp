#include "security/kClassRemoteFile_Open.h"

#include "util/kfgShell.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <memory>

bool kClassRemoteFile_Open::cOpenRemoteFile(const QString& pAddress, QString& pStatusText, QString& pLogText)
{
    pStatusText.clear();
    pLogText.clear();
    try {
        unsigned code = 0;
        if (!cCheckWebsite(pAddress, code, pLogText)) {
            pStatusText = QStringLiteral("Unable to reach website.");
            return false;
        }
        if (code < 200 || code >= 400) {
            pStatusText = QStringLiteral("Website not reachable.");
            return false;
        }
        if (!cCheckFile(pAddress, code, pLogText)) {
            pStatusText = QStringLiteral("File check failed.");
            return false;
        }
        if (code == 404) {
            pStatusText = QStringLiteral("File not found.");
            return false;
        }
        if (kfgShellExecute(pAddress) > 32) {
            pStatusText = QStringLiteral("File opened successfully.");
            return true;
        }
        pStatusText = QStringLiteral("Failed to open file.");
        return false;
    } catch (...) {
        pStatusText = QStringLiteral("Unexpected error.");
        return false;
    }
}

bool kClassRemoteFile_Open::cCheckWebsite(const QString& pAddress, unsigned& pStatusCode, QString& pLogText)
{
    return FQueryHttpStatus(FSiteRoot(pAddress), pStatusCode, pLogText);
}

bool kClassRemoteFile_Open::cCheckFile(const QString& pAddress, unsigned& pStatusCode, QString& pLogText)
{
    return FQueryHttpStatus(pAddress, pStatusCode, pLogText);
}

QString kClassRemoteFile_Open::FSiteRoot(const QString& pAddress)
{
    const int schemeEnd = pAddress.indexOf(QLatin1String("://"));
    if (schemeEnd < 0)
        return QString();
    const int slash = pAddress.indexOf(QLatin1Char('/'), schemeEnd + 3);
    return slash < 0 ? pAddress : pAddress.left(slash);
}

bool kClassRemoteFile_Open::FQueryHttpStatus(const QString& pAddress, unsigned& pStatusCode, QString& pLogText)
{
    pStatusCode = 0;
    const QUrl url(pAddress, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;

    QNetworkAccessManager manager;
    // The code of the answer itself is wanted, a redirect included.
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("App"));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(TimeoutMilliseconds);

    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    bool answered = false;
    QEventLoop loop;
    // The status line is all that is needed: the document itself is not downloaded.
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
            answered = true;
            loop.quit();
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    answered = answered || status.isValid();
    if (!reply->isFinished())
        reply->abort();
    if (!answered)
        return false;
    bool isNumber = false;
    const int code = status.toInt(&isNumber);
    pStatusCode = isNumber && code > 0 ? static_cast<unsigned>(code) : 0;
    pLogText += QStringLiteral("URL: ") + pAddress + QStringLiteral(" Status: ") + QString::number(pStatusCode)
                + QStringLiteral("\r\n");
    return true;
}
