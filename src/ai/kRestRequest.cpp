#include "ai/kRestRequest.h"

#include "ai/kRestClient.h"
#include "ai/kRestResponse.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <algorithm>

void kRestRequest::cClearBody()
{
    Body.clear();
    BodyContentType.clear();
}

void kRestRequest::cAddBody(const QString& pBody, const QString& pContentType)
{
    Body = pBody.toUtf8();
    BodyContentType = pContentType;
}

void kRestRequest::cExecute()
{
    if (!Client || !Response)
        throw std::logic_error("REST request without client or response");
    *Response = kRestResponse();

    QNetworkRequest request{QUrl(Client->BaseURL)};
    request.setTransferTimeout(Client->TimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (!Client->Accept.isEmpty())
        request.setRawHeader("Accept", Client->Accept.toUtf8());
    if (!Client->AcceptCharset.isEmpty())
        request.setRawHeader("Accept-Charset", Client->AcceptCharset.toUtf8());
    const QString contentType = !BodyContentType.isEmpty() ? BodyContentType : Client->ContentType;
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    for (const Param& param : Params)
        request.setRawHeader(param.Name.toUtf8(), param.Value.toUtf8());

    QNetworkReply* reply = Client->cManager().sendCustomRequest(request, Method.toUtf8(), Body);
    // The first bound the transfer breaks (size or duration) ends it with this reason.
    QString refusal;
    const auto refuse = [&](const QString& pReason) {
        if (!refusal.isEmpty())
            return;
        refusal = pReason;
        reply->abort();
    };
    const QString tooLarge = QStringLiteral("The answer is larger than %1 MB and was not read")
                                 .arg(kRestClient::AnswerLimitBytes / (1024 * 1024));
    QByteArray answer;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        bool known = false;
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && length > kRestClient::AnswerLimitBytes)
            refuse(tooLarge);
    });
    // Read as it arrives, so that the size bound holds for an answer without a length too.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        answer += reply->readAll();
        if (answer.size() > kRestClient::AnswerLimitBytes)
            refuse(tooLarge);
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, [&] {
        refuse(QStringLiteral("The request took longer than %1 s and was stopped")
                   .arg(QString::number(Client->RequestLimitMs / 1000.0)));
    });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) {
        deadline.start(std::max(0, Client->RequestLimitMs));
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    deadline.stop();
    // Handlers refer to this frame: none may run once it is gone.
    QObject::disconnect(reply, nullptr, nullptr, nullptr);
    if (!refusal.isEmpty()) {
        reply->deleteLater();
        throw kRestError(refusal);
    }

    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // HTTP answers with an error status (4xx, 5xx) are answers; errors of the connection, the
    // proxy or the protocol (an answer cut short among them) mean no whole answer came back.
    const bool transferFailed = (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) ||
                                (error >= QNetworkReply::ProtocolUnknownError &&
                                 error < QNetworkReply::InternalServerError) ||
                                !status.isValid();
    if (transferFailed) {
        const QString message = reply->errorString();
        reply->deleteLater();
        throw kRestError(message);
    }
    const int statusCode = status.toInt();
    // The key goes to the configured address only: a redirect is reported, never followed.
    if (statusCode >= 300 && statusCode < 400) {
        const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        reply->deleteLater();
        if (target.isEmpty())
            throw kRestError(QStringLiteral("The service answered %1 without an address; redirects are not followed")
                                 .arg(statusCode));
        throw kRestError(QStringLiteral("The service answered %1 and pointed to \"%2\"; redirects are not followed")
                             .arg(statusCode)
                             .arg(request.url().resolved(target).toString()));
    }
    answer += reply->readAll();
    if (answer.size() > kRestClient::AnswerLimitBytes) {
        reply->deleteLater();
        throw kRestError(tooLarge);
    }
    Response->StatusCode = statusCode;
    Response->Content = QString::fromUtf8(answer);
    reply->deleteLater();
}
