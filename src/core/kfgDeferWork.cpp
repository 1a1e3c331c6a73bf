#include "core/kfgDeferWork.h"

#include "core/kApplication.h"
#include "core/kClassMainServices.h"
#include "platform/AdoConnection.h"
#include "util/kMessageWindows.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {

// How often kept work looks again while a statement of another command runs aside: nothing tells
// the end of a statement to those who wait for it.
constexpr int kBusyLookMs = 50;
// How often kept work looks again whether a modal window still shows: a person closes a dialog,
// nothing tells its end to those who wait for it.
constexpr int kModalLookMs = 200;

bool deferModalShows()
{
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->isVisible();
}

void deferUntilNoModal(QObject* pContext, std::function<void()> pWork)
{
    QTimer::singleShot(kModalLookMs, pContext, [pContext, work = std::move(pWork)]() mutable {
        const kClassMainServices* services = kfgMainServices();
        if (services && services->AppClosing)
            return;
        if (deferModalShows())
            deferUntilNoModal(pContext, std::move(work));
        else
            work();
    });
}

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
    // The work is the command's own, which waits for it: it runs even in a program that closes, and
    // as a step of that command.
    auto* timer = new QTimer(pContext);
    timer->setSingleShot(true);
    timer->setInterval(kBusyLookMs);
    QObject::connect(timer, &QTimer::timeout, pContext, [timer, work = std::move(pWork)] {
        timer->deleteLater();
        work();
    });
    kApplication::cStartInThisWork(timer);
    return true;
}

bool kfgDeferWhileModalStands(QObject* pContext, std::function<void()> pWork)
{
    if (!deferModalShows())
        return false;
    deferUntilNoModal(pContext, std::move(pWork));
    return true;
}
