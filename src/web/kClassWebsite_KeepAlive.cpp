// The repository connection kept usable during a publication: a throttled probe, the
// reconnection with a short time-out and spaced attempts, the queries attached to the current
// connection, and a work query opened with one reconnection when it fails. Nothing is shown
// but the status line; a failure's reason stays in KeepAliveError.
#include "web/kClassWebsite.h"

#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "platform/AdoReadSnapshot.h"
#include "util/kfgCommandStop.h"
#include "web/kfgWebsiteFiles.h"

#include <QCoreApplication>

namespace {

const QString keepAliveProbe = QStringLiteral("SELECT COUNT(*) FROM dbDatabase");

// The exception's message, or the fixed text when it carries none.
QString keepAliveReason(std::exception_ptr pError, const char* pFixed)
{
    const QString text = kfgWebExceptionText(pError);
    return text.isEmpty() ? QString::fromUtf8(pFixed) : text;
}

void keepAliveClose(AdoQuery* pQuery)
{
    try {
        pQuery->Close();
    } catch (...) {
    }
}

void keepAliveProbeRun(AdoQuery* pQuery)
{
    pQuery->Close();
    pQuery->SetSQL(keepAliveProbe);
    pQuery->Open();
    pQuery->Close();
}

}  // namespace

bool kClassWebsite::FDatabase_KeepAlive(bool pForce, uint64_t pIntervalMs)
{
    if (FGivenUp())
        return false;
    const uint64_t now = WebClock.Tick();
    if (!pForce && LastKeepAliveTick != 0 && now - LastKeepAliveTick < pIntervalMs)
        return true;
    if (!FConnection() || !pQueryKeepAlive)
        return false;
    QCoreApplication::processEvents();
    try {
        FDatasets_Rebind();
        keepAliveProbeRun(pQueryKeepAlive);
        KeepAliveError.clear();
        LastKeepAliveTick = now;
        return true;
    } catch (...) {
        KeepAliveError = keepAliveReason(std::current_exception(), "Unexpected database keep-alive error.");
    }
    keepAliveClose(pQueryKeepAlive);
    return FDatabase_Reconnect();
}

bool kClassWebsite::FGivenUp()
{
    PublishGivenUp = PublishGivenUp || kfgCommandGivenUp();
    return PublishGivenUp;
}

bool kClassWebsite::FDatabase_Reconnect()
{
    AdoConnection* connection = FConnection();
    // A probe given up is no lost connection: a new session would publish on after the click.
    if (!connection || !pQueryKeepAlive || FGivenUp())
        return false;
    FProgress_Show(TextReconnecting, -1);
    KeepAliveError.clear();
    const int earlierTimeout = connection->ConnectTimeout();
    // During the clean-up the interface thread waits on the worker: one short attempt only.
    const int attempts = FlagCleanupRunning ? 1 : 3;
    const int timeout = FlagCleanupRunning ? 3 : 8;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        try {
            pQueryKeepAlive->Close();
            if (connection->cConnected())
                connection->cClose();
            connection->cSetConnectTimeout(timeout);
            if (attempt > 0)
                WebClock.Sleep(250 << (attempt - 1));
            QString error;
            if (!connection->cOpen(&error))
                throw AdoError(error);
            // The snapshot went with the session: the pages from here on read a later state,
            // and the object pages' check tells a site whose links no longer hold.
            if (PublishSnapshot && !PublishSnapshot->cRenew(&error))
                throw AdoError(error);
            FDatasets_Rebind();
            pQueryKeepAlive->SetSQL(keepAliveProbe);
            pQueryKeepAlive->Open();
            pQueryKeepAlive->Close();
            connection->cSetConnectTimeout(earlierTimeout);
            KeepAliveError.clear();
            LastKeepAliveTick = WebClock.Tick();
            if (FlagCleanupRunning)
                FProgress_Show(TextCleanupProgress, -1);
            return true;
        } catch (...) {
            KeepAliveError =
                keepAliveReason(std::current_exception(), "Unexpected error while reconnecting to the database.");
            keepAliveClose(pQueryKeepAlive);
        }
    }
    connection->cSetConnectTimeout(earlierTimeout);
    LastKeepAliveTick = WebClock.Tick();
    return false;
}

void kClassWebsite::FDatasets_Rebind()
{
    AdoConnection* connection = FConnection();
    if (!connection)
        return;
    for (AdoQuery* query : {pQueryModel, pQueryPage, pQueryAux, pQueryKeepAlive}) {
        if (query && query->Connection() != connection) {
            query->Close();
            query->SetConnection(connection);
        }
    }
}

bool kClassWebsite::FQuery_Reopen(AdoQuery* pQuery, kClassAdoParam* pParam)
{
    if (!pQuery || !pParam)
        return false;
    if (!FDatabase_KeepAlive(false, 15000))
        return false;
    const auto open = [&] {
        try {
            pQuery->Close();
            pQuery->Open();
            if (!pQuery->Eof())
                pQuery->First();
            KeepAliveError.clear();
            return true;
        } catch (...) {
            KeepAliveError =
                keepAliveReason(std::current_exception(), "Unexpected error while opening a website export query.");
            keepAliveClose(pQuery);
            return false;
        }
    };
    if (open())
        return true;
    if (!FDatabase_Reconnect())
        return false;
    return open();
}
