#include "ai/kRestRequest.h"

#include "ai/kRestClient.h"
#include "ai/kRestResponse.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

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
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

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
    Response->StatusCode = status.toInt();
    Response->Content = QString::fromUtf8(reply->readAll());
    reply->deleteLater();
}
