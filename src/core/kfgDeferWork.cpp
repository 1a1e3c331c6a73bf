#include "core/kfgDeferWork.h"

#include "core/kClassMainServices.h"
#include "platform/AdoConnection.h"
#include "util/kMessageWindows.h"

#include <QTimer>

namespace {

// How often kept work looks again while a statement of another command runs aside: nothing tells
// the end of a statement to those who wait for it.
constexpr int kBusyLookMs = 50;

}  // namespace

bool kfgDeferWhileBusy(QObject* pContext, AdoConnection* pConnection, std::function<void()> pWork)
{
    const bool boxes = kfgBoxStands();
    const bool aside = pConnection && (pConnection->cRunsAside() || pConnection->cWaitingForWriters());
    if (!boxes && !aside && !(pConnection && pConnection->InTransaction()))
        return false;
    // The user who chose to leave (the reconnection's "NO") meets nothing more of it.
    auto kept = [work = std::move(pWork)] {
        const kClassMainServices* services = kfgMainServices();
        if (!services || !services->AppClosing)
            work();
    };
    if (boxes)
        return kfgDeferWhileBoxStands(pContext, std::move(kept));
    if (aside) {
        QTimer::singleShot(kBusyLookMs, pContext, std::move(kept));
        return true;
    }
    return pConnection->cDeferWhileInTransaction(pContext, std::move(kept));
}

bool kfgDeferWhileStatementRuns(QObject* pContext, AdoConnection* pConnection, std::function<void()> pWork)
{
    if (!pConnection || !(pConnection->cRunsAside() || pConnection->cWaitingForWriters()))
        return false;
    // The work is the command's own, which waits for it: it runs even in a program that closes.
    QTimer::singleShot(kBusyLookMs, pContext, std::move(pWork));
    return true;
}
