#include "platform/AdoComeBack.h"

#include "platform/AdoError.h"
#include "platform/AdoStatementRunner.h"
#include "platform/AdoWaitState.h"
#include "platform/AdoWaitTeller.h"
#include "platform/AdoWriterWatch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

// A lost session comes back in up to this many attempts, this far apart, each connecting within
// this many seconds.
constexpr int kAdoComeBackAttempts = 3;
constexpr int kAdoComeBackPauseMs = 1000;
constexpr int kAdoComeBackSeconds = 3;

// The user's input events so far (presses of a key or a mouse button anywhere in the program),
// counted once a session was lost: a lost session comes back at his next command, not within the
// one that lost it (its later statements, and what the program does after it by itself, would
// wait for a server that did not answer a moment ago).
std::atomic<quint64>& adoInputTurns()
{
    static std::atomic<quint64> turns{0};
    return turns;
}

class adoInputCounter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        const QEvent::Type type = pEvent->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress)
            ++adoInputTurns();
        return QObject::eventFilter(pWatched, pEvent);
    }
};

void adoCountInput()
{
    static bool installed = false;
    QCoreApplication* application = QCoreApplication::instance();
    if (installed || !application)
        return;
    installed = true;
    application->installEventFilter(new adoInputCounter(application));
}

AdoConnection::ComeBackHook& adoComeBackHook()
{
    static AdoConnection::ComeBackHook hook;
    return hook;
}

}  // namespace

quint64 AdoConnection::cUserInputTurns()
{
    adoCountInput();
    return adoInputTurns().load();
}

AdoComeBack::AdoComeBack(AdoConnection& pConnection) : mConnection(pConnection) {}

void AdoComeBack::cSetHook(AdoConnection::ComeBackHook pHook)
{
    adoComeBackHook() = std::move(pHook);
}

bool AdoComeBack::FOpenAside(const std::function<bool()>& pOpen, int pDelayMs)
{
    // The client library looks the server's name up and connects without a bound of its own on
    // the name: never on the interface thread while the program can show the wait.
    const QCoreApplication* application = QCoreApplication::instance();
    if (!adoWriterWaitHook() || !application || QThread::currentThread() != application->thread()
        || mConnection.Runner().Aside()) {
        if (pDelayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(pDelayMs));
        return pOpen();
    }
    AdoWaitTeller teller{QString()};
    teller.cSetSlow(true);
    const bool quiet = adoQuietWaits() > 0;
    const AdoConnection::WriterWaitPump pump = adoWriterWaitPump();
    // Held by the open itself, which a give-up leaves to end on its own.
    auto opened = std::make_shared<std::atomic<bool>>(false);
    bool givenUp = false;
    AdoStatementRunner::AsideEnd end = AdoStatementRunner::AsideEnd::Done;
    {
        const AdoStatementRunner::WaitingScope waiting(mConnection.Runner());
        end = mConnection.Runner().FRunAside(
            [opened, pOpen, pDelayMs] {
                if (pDelayMs > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(pDelayMs));
                opened->store(pOpen());
            },
            AdoWaitTeller::Shown() ? 0 : kAdoWaitQuietMs,
            [&](qint64 pMilliseconds) {
                if (quiet) {
                    if (pump)
                        pump();
                    return true;
                }
                // A program that ends waits no longer for a connection than for a statement.
                if (!givenUp && (adoEndingLeftMs() == 0 || !teller.cTell(std::max<qint64>(0, pMilliseconds - pDelayMs))))
                    givenUp = true;
                if (!givenUp)
                    return true;
                // A connection under way cannot be stopped: it is let end on its own, and the
                // command ends now.
                mConnection.Runner().FAskLetGo();
                return false;
            },
            0);
    }
    if (end == AdoStatementRunner::AsideEnd::LetGo) {
        FAbandonOpen();
        return false;
    }
    if (givenUp && opened->load()) {
        mConnection.mDatabase.close();
        return false;
    }
    return opened->load();
}

void AdoComeBack::FAbandonOpen()
{
    // The connection under way, its thread and its driver go to a thread of their own, which waits
    // for the connect to end and then closes and forgets them; this connection goes on with a
    // name and a thread of its own, closed.
    QSqlDatabase database = mConnection.mDatabase;
    mConnection.mDatabase = QSqlDatabase();
    const QString name = mConnection.mConnectionName;
    mConnection.mConnectionName = AdoConnection::FNextConnectionName();
    mConnection.mSqlite = nullptr;
    mConnection.Runner().FAbandonWorker(
        [database]() mutable {
            database.close();
            database = QSqlDatabase();
        },
        [name] { QSqlDatabase::removeDatabase(name); });
}

void AdoComeBack::FMarkLost(bool pAtNextTurn)
{
    adoCountInput();
    if (mLost) {
        if (pAtNextTurn) {
            mComeBackFailed = true;
            mLostAtTurn = adoInputTurns().load();
        }
        return;
    }
    mLost = true;
    mComeBackFailed = pAtNextTurn;
    mLostAtTurn = adoInputTurns().load();
}

bool AdoComeBack::FComeBackAllowed() const
{
    if (mConnection.InTransaction() || mConnection.Runner().Aside() || mConnection.Driver() != AdoDriver::MariaDB
        || adoCommandWait().GivenUp || mConnection.Runner().RowWaitGivenUp() || adoEnding().load() || adoNoComeBack() > 0 || adoBoundedWaits() > 0 || !adoWriterWaitHook())
        return false;
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

void AdoComeBack::FComeBackIfLost()
{
    if (mConnection.Driver() != AdoDriver::MariaDB || mConnection.InTransaction() || mConnection.Runner().Aside())
        return;
    // A session that went since the connection's last statement (the network dropped it, the
    // server ended it or restarted) is found before a statement is sent to it: the socket says so
    // at no cost. Never beside a statement that still runs on the connection's thread.
    if (!mLost && mConnection.cConnected() && !mConnection.Runner().FWorkerBusy() && mConnection.FSessionGone()) {
        mConnection.cClose();
        FMarkLost();
    }
    if (!mLost || !FComeBackAllowed())
        return;
    // Attempts that failed a moment ago are made again at the user's next command, not at each of
    // the statements this one goes on with.
    if (mComeBackFailed && adoInputTurns().load() == mLostAtTurn)
        return;
    FComeBack(kAdoComeBackSeconds, kAdoComeBackPauseMs, kAdoComeBackAttempts);
}

bool AdoComeBack::FComeBack(int pConnectSeconds, int pPauseMs, int pAttempts)
{
    mLost = false;
    const int connect = mConnection.mConnectTimeout;
    mConnection.mConnectTimeout = pConnectSeconds;
    // One wait for all the attempts: the server's silence counts from the first, and Cancelar
    // gives them all up. Under a box the user answers, nothing is shown over it: only its events
    // are taken.
    AdoWaitTeller teller{QString()};
    teller.cSetSlow(true);
    const bool quiet = adoQuietWaits() > 0;
    QElapsedTimer clock;
    clock.start();
    bool givenUp = false;
    // Until the server answers: how long it has not. As any wait, it shows past the quiet time
    // (at once in a command whose wait shows already), and the window paints before.
    const auto goOn = [&](qint64 pSilentMs) {
        if (quiet) {
            teller.cPump();
            return true;
        }
        if (givenUp)
            return false;
        if (adoEndingLeftMs() == 0) {
            givenUp = true;
            return false;
        }
        if (!AdoWaitTeller::Shown() && clock.elapsed() < kAdoWaitQuietMs) {
            if (clock.elapsed() >= kAdoWaitBreathMs)
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, kAdoWaitStepMs);
            return true;
        }
        givenUp = !teller.cTell(pSilentMs);
        return !givenUp;
    };
    bool opened = false;
    for (int attempt = 0; (pAttempts <= 0 || attempt < pAttempts) && !opened && !givenUp; ++attempt) {
        // While the connection waits here, the events the window takes find it busy, as with a
        // statement under way: work queued meanwhile (a timer's, the explorer's) runs after it.
        if (attempt > 0) {
            const AdoStatementRunner::BusyScope busy(mConnection.Runner());
            QElapsedTimer pause;
            pause.start();
            while (pause.elapsed() < pPauseMs && goOn(clock.elapsed()))
                std::this_thread::sleep_for(std::chrono::milliseconds(kAdoWaitStepMs));
            if (givenUp)
                break;
        }
        // A short session of its own asks the server first, stepped here without blocking: a
        // server that does not answer holds nothing, and the window paints and takes Cancelar
        // meanwhile. Only at the address the session had: a name is looked up by blocking.
        if (!mConnection.mPeerHost.isEmpty() && !quiet) {
            const AdoStatementRunner::BusyScope busy(mConnection.Runner());
            AdoWriterWatch watch({mConnection.mPeerHost, mConnection.mPeerPort, mConnection.UserName(), mConnection.mPassword,
                                  mConnection.DatabaseName(), pConnectSeconds, pConnectSeconds},
                                 QStringList(), kAdoWaitAskMs);
            QElapsedTimer asked;
            asked.start();
            bool answers = false;
            while (asked.elapsed() < qint64(pConnectSeconds) * 1000 + kAdoWaitAskMs) {
                watch.cStep();
                // A server that refuses the short session's login still answers; a connection
                // the network refuses ends the attempt at once.
                if (watch.Answers() > 0 || watch.Refused()) {
                    answers = true;
                    break;
                }
                if (watch.Failures() > 0)
                    break;
                if (!goOn(clock.elapsed()))
                    break;
                watch.cWaitReady(kAdoWaitStepMs);
            }
            if (givenUp)
                break;
            if (!answers)
                continue;
        }
        opened = mConnection.cOpen();
        // Given up while the connection was under way: it is not kept.
        if (opened && adoCommandWait().GivenUp) {
            givenUp = true;
            opened = false;
        }
    }
    teller.cEnd();
    mConnection.mConnectTimeout = connect;
    // Still out of reach: the statement fails as on a closed connection, and the user's next
    // command tries again.
    if (!opened) {
        mConnection.cClose();
        FMarkLost(true);
        return false;
    }
    ++mComeBacks;
    // What the program keeps alive on the session (the user's presence, his model's lock) is
    // renewed now, before the command's own statement.
    if (adoComeBackHook() && !mInComeBackHook) {
        const AdoConnection::ComeBackHook hook = adoComeBackHook();
        mInComeBackHook = true;
        try {
            hook(mConnection);
        } catch (...) {
            // The program's renewal is its own: the statement goes on whatever it met.
        }
        mInComeBackHook = false;
    }
    return mConnection.cConnected();
}

bool AdoComeBack::cComeBack(int pConnectSeconds, int pPauseMs, int pAttempts)
{
    if (mConnection.InTransaction() || mConnection.Runner().Aside())
        return mConnection.cConnected();
    if (mConnection.Driver() != AdoDriver::MariaDB)
        return mConnection.cConnected() || mConnection.cOpen();
    if (mConnection.cConnected() && !mLost && !mConnection.Runner().FWorkerBusy() && !mConnection.FSessionGone())
        return true;
    mConnection.cClose();
    FMarkLost();
    const QCoreApplication* application = QCoreApplication::instance();
    if (!adoWriterWaitHook() || !application || QThread::currentThread() != application->thread()) {
        mLost = false;
        if (mConnection.cOpen())
            return true;
        FMarkLost();
        return false;
    }
    return FComeBack(pConnectSeconds > 0 ? pConnectSeconds : kAdoComeBackSeconds,
                     pPauseMs >= 0 ? pPauseMs : kAdoComeBackPauseMs, pAttempts);
}

bool AdoComeBack::FComeBackAfterFailure(const AdoError& pError, bool pMayRunAgain)
{
    if (mConnection.Driver() != AdoDriver::MariaDB || !AdoConnection::FSessionLost(pError.code())
        || pError.code() == kAdoNotOpen || pError.rowWaitGivenUp() || mConnection.InTransaction())
        return false;
    FMarkLost();
    // A statement whose answer was lost may have done its work: a write is never sent twice. The
    // client library says "gone away" only where it could not send the statement at all.
    if (!pMayRunAgain && pError.code() != 2006)
        return false;
    if (!FComeBackAllowed())
        return false;
    mConnection.cClose();
    return FComeBack(kAdoComeBackSeconds, kAdoComeBackPauseMs, kAdoComeBackAttempts);
}
