// Closing the main window: the per-user options, the closing question, the orderly shutdown
// that saves the open model and logs the user out, and the save-and-close service of the
// model window.
#include "app/FormMDI.h"
#include "core/FormWriterWait.h"
#include "editor/TfrmModel.h"
#include "platform/AdoConnection.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kModelLock.h"
#include "repository/kfgRecords.h"
#include "util/kfgMessages.h"
#include "util/kfgSettings.h"
#include "util/kfgSystem.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include <optional>

namespace {

// The eight options in the order of their ini keys; an empty action name is the favourites
// toolbar, which is a plain flag of the window.
struct closingOption
{
    const char* Key;
    const char* Action;
};
constexpr closingOption kClosingOptions[] = {
    {"Edit_Option_01", "actOptionsSuggestCxn"}, {"Edit_Option_02", "actOptionsSnapConnect"},
    {"Edit_Option_03", "actOptionsSnapChange"}, {"Edit_Option_04", "actOptionsUseTemplates"},
    {"View_Option_01", "actViewPageBreaks"},    {"View_Option_02", "actViewFreezedLanes"},
    {"View_Option_03", "actOptionsFTE"},        {"View_Option_04", ""},
};

// Restores the default cursor however the save ends.
struct closingHourglass
{
    closingHourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~closingHourglass() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

QString TfrmMDI::FUserOptionsSection() const
{
    return QStringLiteral("Options for user") + QStringLiteral(" ") + Services.CurrentUserID;
}

// The close asked during a command's wait, once the command has ended. A model's opening has not
// ended while its box (a model that opens read-only) takes events: its window is not in place yet,
// and the close would take it away under the opening.
static void closingAfterCommand(QPointer<TfrmMDI> pWindow)
{
    if (!pWindow)
        return;
    if (pWindow->FlagModelOpening) {
        QTimer::singleShot(50, pWindow, [pWindow] { closingAfterCommand(pWindow); });
        return;
    }
    pWindow->close();
}

static bool closingUserSet(const QString& pUserID)
{
    return !pUserID.isEmpty() && pUserID != QStringLiteral("0");
}

bool TfrmMDI::FUserOptionsWrite()
{
    if (!closingUserSet(Services.CurrentUserID))
        return false;
    const QString section = FUserOptionsSection();
    bool ok = true;
    for (const closingOption& option : kClosingOptions) {
        const QAction* action = *option.Action ? cAction(QLatin1String(option.Action)) : nullptr;
        const bool ticked = *option.Action ? (action && action->isChecked()) : ViewFavToolbar;
        ok = kfgIniWriteString(section, QLatin1String(option.Key), ticked ? QStringLiteral("1") : QStringLiteral("0"))
             && ok;
    }
    return ok;
}

bool TfrmMDI::FUserOptionsRead()
{
    if (!closingUserSet(Services.CurrentUserID))
        return false;
    const QString section = FUserOptionsSection();
    for (const closingOption& option : kClosingOptions) {
        QString value;
        if (!kfgIniReadIfSet(section, QLatin1String(option.Key), value) || value.isEmpty())
            continue;
        const bool ticked = value == QStringLiteral("1");
        if (!*option.Action) {
            ViewFavToolbar = ticked;
            continue;
        }
        // Set directly: a disabled action (no model open) ignores a click.
        if (QAction* action = cAction(QLatin1String(option.Action)))
            action->setChecked(ticked);
    }
    // What a click on the display boxes does: the FTE flag follows its box, the model repaints.
    if (const QAction* fte = cAction(QStringLiteral("actOptionsFTE")))
        Services.ShowFTE = fte->isChecked();
    FFavToolbarApplyOption();
    if (QWidget* window = Services.pModelWindow)
        window->update();
    return true;
}

bool TfrmMDI::FCheckConnection(bool pReconnect)
{
    return kfgTestConnection(Services.pConnection, &Services.qryExclusive, pReconnect);
}

bool TfrmMDI::FModelSaveClose(TfrmModel* pWindow, bool pClose)
{
    closingHourglass hourglass;
    if (!pWindow)
        return false;
    try {
        // A window without its lock has nothing it may write; closing it still goes ahead, but a
        // window that lost its lock with changes unsaved drops them only when the user says so.
        bool discard = false;
        if (pWindow->LockHeld && pWindow->Changed && !pWindow->cDBModelSave() && !pWindow->SaveDiscardChosen
            && !pWindow->LockLost)
            return false;
        if (!pWindow->SaveDiscardChosen && pWindow->LockLost && pWindow->Changed) {
            if (!pClose
                || !kfgConfirmYesNo(QStringLiteral(" MODELO SÓLO LECTURA \r\n \r\n Los cambios del modelo \r\n \r\n ")
                                        + pWindow->ModelName
                                        + QStringLiteral(" \r\n \r\n ya no pueden ser grabados \r\n \r\n "
                                                         "¿Cerrar el modelo sin grabar los cambios?"),
                                    1))
                return false;
            pWindow->Changed = false;
        } else if (pWindow->SaveDiscardChosen) {
            // Rows of the model were deleted by another user and the user chose to close it
            // unsaved: nothing more is written but the release of this window's own lock.
            discard = true;
            if (pWindow->LockHeld)
                kfgModelLockRelease(&Services.qryMain, pWindow->ModelID, pWindow->LockUser, pWindow->LockMachine);
            pWindow->Changed = false;
            pWindow->LockHeld = false;
        }
        AutosaveUnsavedTicks = 0;
        if (!pClose && !discard)
            return true;
        // No row released means the lock was lost or the model is gone: nothing of ours is left
        // to release. A repository that does not answer, or whose row still holds this window's
        // lock (the release was refused), keeps the window, so neither the lock nor anything of
        // the window is left behind.
        if (pWindow->LockHeld && !pWindow->cDBModelClose()) {
            if (!kfgQueryOpen(&Services.qryMain,
                              QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE ModelID=:ModelID AND FlagOpen=1"
                                             " AND COALESCE(LastChangeUser,'')=:LockUser"
                                             " AND COALESCE(LastChangeMachine,'')=:LockMachine"),
                              {{QStringLiteral("ModelID"), pWindow->ModelID},
                               {QStringLiteral("LockUser"), pWindow->LockUser},
                               {QStringLiteral("LockMachine"), pWindow->LockMachine}}))
                return false;
            Services.qryMain.First();
            const bool stillHeld = Services.qryMain.Fields(0)->AsInteger() > 0;
            Services.qryMain.Close();
            if (stillHeld)
                return false;
        }
        if (Services.pModelWindow == pWindow)
            Services.pModelWindow = nullptr;
        QWidget* frame = pWindow;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(pWindow->parentWidget()))
            frame = sub;
        delete frame;
        if (discard) {
            // The callers that only saved do not expect the window to go.
            ModelEditable = false;
            FUpdateActions();
        }
        return true;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
        return false;
    }
}

bool TfrmMDI::FormCloseQuery()
{
    FUserOptionsWrite();
    // Before the start-up finished, after a failed start or a lost connection the program ends
    // without asking.
    if (!ConfirmOnClose || Exiting || !StartupDone)
        return true;
    return kfgConfirmYesNo(Services.Texts.TextConfirmExit, 0);
}

namespace {

// The ending bound of the statements of a close with nothing at stake, for the scope of one close.
struct closingBound
{
    explicit closingBound(int pMilliseconds) { AdoConnection::cSetEndingBoundMs(pMilliseconds); }
    ~closingBound() { AdoConnection::cSetEndingBoundMs(0); }
    closingBound(const closingBound&) = delete;
    closingBound& operator=(const closingBound&) = delete;
};

// The offer to close without saving, for the scope of one close of a changed model.
struct closingLeaveOffer
{
    explicit closingLeaveOffer(const QString& pModelName)
    {
        kfgWriterWaitOfferLeave(QStringLiteral("Si cierra ahora sin grabar, los cambios del modelo %1 se perderán.")
                                    .arg(pModelName));
    }
    ~closingLeaveOffer() { kfgWriterWaitOfferLeave(QString()); }
    closingLeaveOffer(const closingLeaveOffer&) = delete;
    closingLeaveOffer& operator=(const closingLeaveOffer&) = delete;
};

// A close under way: no lost session comes back for its statements; a close that stays the
// program takes that back (cKeep).
class closingEnding
{
public:
    closingEnding() : mWas(AdoConnection::cEnding()) { AdoConnection::cSetEnding(true); }
    ~closingEnding()
    {
        if (mKept)
            AdoConnection::cSetEnding(mWas);
    }
    closingEnding(const closingEnding&) = delete;
    closingEnding& operator=(const closingEnding&) = delete;
    void cKeep() const { mKept = true; }

private:
    bool mWas = false;
    mutable bool mKept = false;
};

}  // namespace

TfrmMDI::closeReach TfrmMDI::FCloseReach(const QString& pModelName)
{
    AdoConnection* connection = Services.pConnection;
    for (;;) {
        // The check brings a lost session back, as before any statement; a server that answers
        // slowly, or not, is waited for in the wait window, which offers to close without saving
        // once it does not answer.
        if (FCheckConnection(false))
            return closeReach::Reached;
        if (kfgWriterWaitLeaveChosen())
            return closeReach::Leave;
        if (AdoConnection::cCommandGivenUp())
            return closeReach::Stay;
        if (connection->Driver() != AdoDriver::MariaDB) {
            // No server to wait for (the local file is gone or locked): the user says whether the
            // changes go.
            return kfgConfirmYesNo(QStringLiteral(" MODELO NO GRABADO \r\n \r\n No se puede acceder al repositorio: "
                                                  "los cambios del modelo \r\n \r\n ")
                                       + pModelName
                                       + QStringLiteral(" \r\n \r\n no pueden ser grabados \r\n \r\n "
                                                        "¿Cerrar el programa sin grabar los cambios?"),
                                   1)
                       ? closeReach::Leave
                       : closeReach::Stay;
        }
        // Out of reach: the window says that the server does not answer and offers to close
        // without saving; the session is tried again for as long as the user waits.
        if (!kfgWriterWaitServerAway(kCloseRetryMs))
            return kfgWriterWaitLeaveChosen() ? closeReach::Leave : closeReach::Stay;
        if (!connection->cComeBack(0, -1, 1) && kfgWriterWaitLeaveChosen())
            return closeReach::Leave;
    }
}

bool TfrmMDI::FormClose()
{
    TfrmModel* window = FModelWindow();
    // A model with changes the close would save: the close waits for the server as long as it
    // takes, in the wait window, and drops them only when the user says so there.
    const bool unsaved = window && window->LockHeld && window->Changed;
    AdoConnection* connection = Services.pConnection;
    // A close asked during a command's wait comes here once that command has ended: its session,
    // if lost, comes back for the close as for any command.
    AdoConnection::cSetEnding(false);
    // No tick runs beside the close, not even while it waits for the server.
    const bool autosaveWasOn = tmrAutosave->isActive();
    const bool pingWasOn = tmrServerPing->isActive();
    tmrLogin->stop();
    tmrAutosave->stop();
    tmrServerPing->stop();
    std::optional<closingLeaveOffer> offer;
    std::optional<closingBound> bound;
    bool connected = false;
    bool leave = false;
    if (unsaved && connection) {
        offer.emplace(window->ModelName);
        const closeReach reach = FCloseReach(window->ModelName);
        // Cancelar: the program stays open, the changes in the window, its timers on again.
        if (reach == closeReach::Stay) {
            if (autosaveWasOn)
                tmrAutosave->start();
            if (pingWasOn)
                tmrServerPing->start();
            return false;
        }
        connected = reach == closeReach::Reached;
        leave = reach == closeReach::Leave;
    } else {
        // Nothing is at stake: the whole close has a few seconds from here, whatever the server
        // does; past them it counts as unreachable, and whatever of this run's rows it keeps (the
        // presence, the model's lock) goes stale. A session lost meanwhile comes back within them.
        bound.emplace(kCloseDeadlineMs);
        QElapsedTimer probe;
        probe.start();
        const bool answered = StartupDone && connection && connection->cConnected() && !connection->cLost()
                              && connection->cAnswersWithin(kCloseAnswerMs);
        // A server silent for the probe's time is not waited for again.
        const bool silent = !answered && probe.elapsed() >= kCloseAnswerMs - 100;
        connected = StartupDone && connection && !silent && FCheckConnection(false);
    }
    // From here no lost session comes back: the close runs on what it has.
    const closingEnding ending;
    if (connected && closingUserSet(Services.CurrentUserID))
        FShowStatus(Services.Texts.LogLogout + QStringLiteral(" ") + Services.CurrentUserID);
    if (window) {
        bool closed = false;
        if (connected) {
            closed = FModelSaveClose(window, true);
            if (!closed && kfgWriterWaitLeaveChosen()) {
                leave = true;
            } else if (!closed && window->Changed) {
                // The work would be lost: the window stays, and so does its autosave; the user
                // learns why, and the status line says what holds.
                if (autosaveWasOn)
                    tmrAutosave->start();
                if (pingWasOn)
                    tmrServerPing->start();
                ending.cKeep();
                if (window->Changed && window->LockHeld) {
                    FShowStatus(QStringLiteral(" Modelo no puede ser grabado: ") + window->ModelName);
                    if (!window->SaveFailure.isEmpty())
                        kfgMessageWarning(QStringLiteral(" PROGRAMA NO CERRADO \r\n \r\n Sistema no puede grabar el modelo \r\n \r\n ")
                                          + window->ModelName + QStringLiteral(" \r\n \r\n ") + window->SaveFailure
                                          + QStringLiteral(" \r\n \r\n El programa sigue abierto con los cambios del modelo "));
                } else {
                    FShowStatus(QString());
                }
                return false;
            }
        }
        if (!closed) {
            // Closed without saving, only where the user chose it or nothing was changed: the
            // window writes nothing more (its lock goes stale).
            window->Changed = false;
            window->LockHeld = false;
            Services.pModelWindow = nullptr;
            window->close();
            connected = connected && !leave;
        }
    }
    Exiting = true;
    Services.AppClosing = true;
    kfgKeepAwake(false, false);
    if (connected) {
        // After a save the user waited for, the presence row is released as patiently; with
        // nothing at stake within the close's few seconds.
        offer.reset();
        if (!bound)
            bound.emplace(kClosePresenceMs);
        FPresenceUnregister();
    }
    return true;
}

void TfrmMDI::closeEvent(QCloseEvent* pEvent)
{
    if (!CloseConfirmed && !FormCloseQuery()) {
        pEvent->ignore();
        return;
    }
    // Asked from inside a command's wait for another user's work: the wait is given up, and the
    // window closes once the command has ended, without asking again.
    if (AdoConnection* connection = Services.pConnection; connection && connection->cWaitingForWriters()) {
        CloseConfirmed = true;
        // The rest of the command runs on what it has: nothing lost comes back for it.
        AdoConnection::cSetEnding(true);
        kfgWriterWaitGiveUp();
        const QPointer<TfrmMDI> window(this);
        if (!connection->cDeferWhileInTransaction(this, [window] { closingAfterCommand(window); }))
            QTimer::singleShot(0, this, [window] { closingAfterCommand(window); });
        pEvent->ignore();
        return;
    }
    CloseConfirmed = false;
    CloseUnderWay = true;
    const bool closed = FormClose();
    CloseUnderWay = false;
    if (!closed) {
        pEvent->ignore();
        return;
    }
    QMainWindow::closeEvent(pEvent);
}
