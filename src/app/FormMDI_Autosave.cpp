// The autosave timer: every tick keeps this run's presence row alive, keeps the open model's
// lock fresh and saves a changed model once the user pauses; a lost repository connection is
// rebuilt here, silently at first and then with the user's answer.
#include "app/FormMDI.h"
#include "app/kClassWritersWaitPing.h"
#include "core/FormWriterWait.h"
#include "core/kfgDeferWork.h"
#include "editor/TfrmModel.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kModelLock.h"
#include "util/kMessageWindows.h"
#include "util/kfgIdentity.h"
#include "util/kfgMessages.h"
#include "util/kfgSettings.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <functional>
#include <optional>

namespace {

// Marks input in the model window: keys and mouse buttons anywhere in it, mouse movement over
// its diagram objects (the blank canvas does not count).
class autosaveInputWatch : public QObject
{
public:
    explicit autosaveInputWatch(kClassMainServices& pServices, QObject* pParent)
        : QObject(pParent)
        , FServices(pServices)
    {
    }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        const QEvent::Type type = pEvent->type();
        if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
            && type != QEvent::MouseMove)
            return false;
        auto* window = qobject_cast<TfrmModel*>(FServices.pModelWindow);
        auto* widget = qobject_cast<QWidget*>(pWatched);
        if (!window || !widget || (widget != window && !window->isAncestorOf(widget)))
            return false;
        if (type == QEvent::MouseMove && widget == window)
            return false;
        window->RecentInput = true;
        return false;
    }

private:
    kClassMainServices& FServices;
};

// The refresh of the presence and of the open model's lock on a connection and a thread of its
// own (kClassWritersWaitPing); pDone is told on the interface thread whether the server answered.
void autosaveRefreshAside(TfrmMDI& pWindow, const std::function<void(bool pAnswered)>& pDone);

}  // namespace

void TfrmMDI::FAutosaveInstall()
{
    qApp->installEventFilter(new autosaveInputWatch(Services, this));
}

void TfrmMDI::tmrAutosaveTimer()
{
    // A tick left for after a command's wait is not run beside the close, which does its work.
    if (Services.CurrentUserID.size() < 3 || Exiting || CloseUnderWay)
        return;
    if (Services.pConnection && Services.pConnection->cWaitingForWriters()) {
        // The presence and the lock are kept fresh now, on a connection of their own; the tick
        // itself runs once the command that waits has ended.
        FWritersWaitPing();
        FAutosavePastWait();
        return;
    }
    // Under a box the user answers, on a server, the presence and the lock are kept fresh over a
    // connection of their own, on a thread of their own, as during a command's wait: the tick's
    // own statements under the box give way after a second (a server slower than that never saw
    // them), and a tick left for after the box waits for it, minutes maybe. The tick's presence
    // below still tells a connection lost, asked about once the box has closed.
    const bool boxOnServer = kfgBoxStands() && Services.pConnection && Services.pConnection->Driver() == AdoDriver::MariaDB;
    if (boxOnServer)
        autosaveRefreshAside(*this, [](bool) {});
    if (AutosaveDeferred)
        return;
    const auto again = [this] {
        AutosaveDeferred = false;
        tmrAutosaveTimer();
    };
    // A tick inside another command's transaction would make its writes part of that command
    // (and a rollback would undo a save the window already counted): it waits for the end. So it
    // does for a statement of another command that runs aside, which refuses its statements.
    if (Services.pConnection
        && (Services.pConnection->cRunsAside() ? kfgDeferWhileBusy(this, Services.pConnection, again)
                                               : Services.pConnection->cDeferWhileInTransaction(this, again))) {
        AutosaveDeferred = true;
        return;
    }
    // Nobody waits for the tick: a server that does not answer it within the answer bound counts as
    // lost, as ever. Under a box the user answers, its statements show no wait over it either: his
    // box stays his.
    const AdoConnection::WaitScope bounded(AdoConnection::WaitScope::Bounded);
    std::optional<AdoConnection::WaitScope> quiet;
    if (kfgBoxStands())
        quiet.emplace(AdoConnection::WaitScope::Quiet);
    kClassUserWorking& working = Services.UserWorking;
    const quint64 quietGivenUp = Services.pConnection ? Services.pConnection->cQuietGivenUp() : 0;
    if (!working.cUserWorking_Ping(&Services.qryLog, Services.CurrentUserID)) {
        // Let go after a second under the box, so that the box's answer acts now: the tick runs
        // again once the box has closed and the statement let go has ended.
        if (Services.pConnection && Services.pConnection->cQuietGivenUp() != quietGivenUp) {
            AutosaveDeferred = kfgDeferWhileBusy(this, Services.pConnection, again);
            return;
        }
        // The row may only have been swept by another client after a pause of this machine:
        // when the repository answers, register the row again instead of rebuilding the
        // connection at every tick.
        QString hardware;
        kfgGetInfo_Hardware(hardware);
        // A connection found lost is repaired by the sequence below, with its question.
        const AdoConnection::WaitScope repairedHere(AdoConnection::WaitScope::NoComeBack);
        if (!FCheckConnection(false)
            || !working.cUserWorking_Start(&Services.qryLog, Services.CurrentUserID, Services.MachineName, hardware)) {
            FConnectionLost();
            return;
        }
    }
    // The lock was kept fresh aside; the save waits for a tick without a box.
    if (boxOnServer)
        return;
    auto* window = qobject_cast<TfrmModel*>(Services.pModelWindow);
    if (!window) {
        AutosaveUnsavedTicks = 0;
        return;
    }
    if (!window->LockHeld || !window->Changed) {
        AutosaveUnsavedTicks = 0;
        window->cDBModelPing();
        return;
    }
    // Changed: the lock is kept fresh even while the user works, so nobody takes it over.
    ++AutosaveUnsavedTicks;
    if (window->RecentInput && AutosaveUnsavedTicks < kAutosaveForcedTicks) {
        window->RecentInput = false;
        if (!window->cDBModelPing())
            AutosaveUnsavedTicks = 0;
        return;
    }
    // A box on the screen is the user at work too: the save, which may ask or tell him something,
    // waits for a tick without one, and the lock is kept fresh meanwhile.
    if (kfgBoxStands()) {
        window->cDBModelPing();
        return;
    }
    // The user paused for a whole tick, or has worked unsaved for five minutes.
    window->RecentInput = false;
    FModelSaveClose(window, false);
}

void TfrmMDI::FAutosavePastWait()
{
    if (AutosaveDeferred)
        return;
    AutosaveDeferred = true;
    // Nothing tells the end of a wait: it is looked for now and then.
    QTimer::singleShot(kAutosavePastWaitMs, this, [this] {
        AutosaveDeferred = false;
        if (Services.pConnection && Services.pConnection->cWaitingForWriters())
            FAutosavePastWait();
        else
            tmrAutosaveTimer();
    });
}

void TfrmMDI::FWritersWaitPing()
{
    // The one tick that writes while a transaction is open. A command waiting for another user's
    // writers holds its transaction for as long as the other works (minutes for a restore or a
    // deletion), and a deferred tick would let this user's model lock go stale, to be taken over
    // by whoever opens the model, and his presence row be swept. So the wait keeps both fresh,
    // on a connection of its own: nothing of it joins the waiting command, whose rollback keeps
    // it and whose commit does not depend on it, and it only refreshes times this user holds;
    // the save waits for the command's end as every tick does.
    autosaveRefreshAside(*this, [](bool pAnswered) {
        if (TfrmWriterWait* wait = kfgWriterWaitWindow())
            wait->cServerSilent(!pAnswered);
    });
}

namespace {

void autosaveRefreshAside(TfrmMDI& pWindow, const std::function<void(bool pAnswered)>& pDone)
{
    // The connection is made off the interface thread, so that a server that does not answer
    // holds neither the window's painting nor its clicks (the wait window's "Cancelar", a box's
    // answer).
    kClassMainServices& services = pWindow.Services;
    AdoConnection* connection = services.pConnection;
    if (!connection)
        return;
    if (!pWindow.WritersWaitPing)
        pWindow.WritersWaitPing = std::make_unique<kClassWritersWaitPing>();
    pWindow.WritersWaitPing->OnThread = pWindow.OnWritersWaitPingThread;
    kClassWritersWaitPing::Ping ping{services.CurrentUserID, QString(), QString(), QString()};
    if (auto* window = qobject_cast<TfrmModel*>(services.pModelWindow); window && window->LockHeld)
        ping = {services.CurrentUserID, window->ModelID, window->LockUser, window->LockMachine};
    // A refresh still under way from an earlier tick is left to end: the ticks do not pile up.
    pWindow.WritersWaitPing->cStart(*connection, kfgWaitPingSeconds(), ping, &pWindow,
                                    [pDone](bool pAnswered, const QString& pProblem) {
                                        if (!pAnswered)
                                            kfgLogWarning(QStringLiteral("FWritersWaitPing: ") + pProblem);
                                        pDone(pAnswered);
                                    });
}

}  // namespace

bool TfrmMDI::FConnectionLost()
{
    tmrAutosave->stop();
    // On a server the attempts and the pauses between them wait off the interface thread, in one
    // reconnection; a local file is opened again at once.
    const bool onServer = Services.pConnection && Services.pConnection->Driver() == AdoDriver::MariaDB;
    for (int attempt = 0; attempt < (onServer ? 1 : 3); ++attempt) {
        if (FReconnect())
            return true;
    }
    return FConnectionQuestion();
}

bool TfrmMDI::FConnectionQuestion()
{
    // The tick's own wait window, left by its attempts, gives its place to the question.
    AdoConnection::cEndCommandWait(true);
    // Asked while the user has a box or the wait window before him, the question would take the
    // place of the one he answers: it waits until that is answered and closed (and for the end of
    // a command's transaction or wait, which the reconnection would cut), the autosave still off,
    // and then the connection is tried once more first. An autosave running again by then had
    // its connection brought back meanwhile.
    const auto again = [this] {
        if (!Exiting && !CloseUnderWay && !tmrAutosave->isActive() && !FReconnect())
            FConnectionQuestion();
    };
    // Nor does it come over a dialog the user works in.
    if (kfgDeferWhileBusy(this, Services.pConnection, again) || kfgDeferWhileModalStands(this, again))
        return false;
    const QString question = QStringLiteral("Su conexión con el VIMO base de datos fue interrumpida.")
                             + QStringLiteral("\r\n\r\n\r\n")
                             + QStringLiteral("Por favor, elija la acción que se lleva a cabo:")
                             + QStringLiteral("\r\n\r\n") + QStringLiteral("SÍ para intentar restablecer la conexión.")
                             + QStringLiteral("\r\n\r\n") + QStringLiteral("NO para salir del aplicación VIMO.       ")
                             + QStringLiteral("\r\n");
    if (!kfgConfirmYesNo(question, 0)) {
        Exiting = true;
        ConfirmOnClose = false;
        Services.FSetAppClosing();
        return false;
    }
    if (FReconnect())
        return true;
    // A server still away: the user learns that his Yes did not bring it back, and the next tick
    // tries again (and asks again once it cannot), rather than the same question at once.
    kfgMessageWarning(QStringLiteral(" CONEXIÓN NO RESTABLECIDA \r\n \r\n El repositorio sigue sin responder. \r\n \r\n "
                                     "Se intentará de nuevo en un minuto. "));
    tmrAutosave->start(60000);
    return false;
}

bool TfrmMDI::FReconnect()
{
    // The connection object is opened again with the settings of the start-up rather than
    // replaced, so that everything holding it (the repository object, the dialogs' queries)
    // goes on with a live connection.
    try {
        AdoConnection* connection = Services.pConnection;
        if (!connection)
            return false;
        if (connection->Driver() == AdoDriver::MariaDB) {
            // A server that takes no connection or does not answer holds an attempt for a few
            // seconds, not for the connection's own time-outs (a minute each); the attempts and
            // their pauses wait off the interface thread. The presence and the model's lock are
            // renewed at once (FRenewAfterComeBack).
            if (connection->cComeBack(ReconnectProbeSeconds, AutosaveRetryWaitMs, 3) && FQueriesAttach()) {
                tmrAutosave->start(60000);
                return true;
            }
            return false;
        }
        if (connection->cOpen() && connection->cConnected() && FQueriesAttach()) {
            tmrAutosave->start(60000);
            return true;
        }
        connection->cClose();
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    }
    return false;
}

void TfrmMDI::FRenewAfterComeBack()
{
    if (!StartupDone || Exiting || Services.CurrentUserID.size() < 3 || !Services.pConnection)
        return;
    // Queries of its own: the command's query waits with its statement.
    AdoQuery query(Services.pConnection);
    kClassUserWorking& working = Services.UserWorking;
    if (!working.cUserWorking_Ping(&query, Services.CurrentUserID)) {
        QString hardware;
        kfgGetInfo_Hardware(hardware);
        working.cUserWorking_Start(&query, Services.CurrentUserID, Services.MachineName, hardware);
    }
    auto* window = qobject_cast<TfrmModel*>(Services.pModelWindow);
    if (!window || !window->LockHeld)
        return;
    QString holderUser, holderMachine;
    if (kfgModelLockKeep(&query, window->ModelID, window->LockUser, window->LockMachine, &holderUser, &holderMachine)
        != eModelLockKeep::Lost)
        return;
    // The window turns read-only and says why once the statement under way has ended; a save
    // that meets the lost lock itself says so first.
    const QPointer<TfrmModel> lost(window);
    QTimer::singleShot(0, this, [lost, holderUser, holderMachine] {
        if (lost && lost->LockHeld)
            lost->FLockLost(holderUser, holderMachine);
    });
}
