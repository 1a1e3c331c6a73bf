#include "ai/kRestClient.h"

#include <QNetworkAccessManager>

kRestClient::kRestClient() : FManager(std::make_unique<QNetworkAccessManager>()) {}

kRestClient::~kRestClient() = default;

QNetworkAccessManager& kRestClient::cManager()
{
    return *FManager;
}
