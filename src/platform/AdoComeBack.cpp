#include "platform/AdoComeBack.h"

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
#include <memory>
#include <thread>

namespace {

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

}  // namespace

quint64 AdoComeBack::cInputTurns()
{
    adoCountInput();
    return adoInputTurns().load();
}

AdoComeBack::AdoComeBack(AdoSession& pSession, AdoStatementRunner& pRunner) : mSession(pSession), mRunner(pRunner) {}

AdoSession::ConnectEnd AdoComeBack::FOpenAside(const std::function<bool()>& pConnect, int pDelayMs)
{
    using ConnectEnd = AdoSession::ConnectEnd;
    // The client library looks the server's name up and connects without a bound of its own on
    // the name: never on the interface thread while the program can show the wait.
    const QCoreApplication* application = QCoreApplication::instance();
    if (!adoWriterWaitHook() || !application || QThread::currentThread() != application->thread() || mRunner.Aside()) {
        if (pDelayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(pDelayMs));
        return pConnect() ? ConnectEnd::Opened : ConnectEnd::Failed;
    }
    AdoWaitTeller teller{QString()};
    teller.cSetSlow(true);
    const bool quiet = adoQuietWaits() > 0;
    const AdoWriterWaitPump pump = adoWriterWaitPump();
    // Held by the open itself, which a give-up leaves to end on its own.
    auto opened = std::make_shared<std::atomic<bool>>(false);
    bool givenUp = false;
    AdoStatementRunner::AsideEnd end = AdoStatementRunner::AsideEnd::Done;
    {
        const AdoStatementRunner::WaitingScope waiting(mRunner);
        end = mRunner.FRunAside(
            [opened, pConnect, pDelayMs] {
                if (pDelayMs > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(pDelayMs));
                opened->store(pConnect());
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
                mRunner.FAskLetGo();
                return false;
            },
            0);
    }
    if (end == AdoStatementRunner::AsideEnd::LetGo)
        return ConnectEnd::LetGo;
    // Opened just as it was given up: not kept (the session closes it).
    if (givenUp && opened->load())
        return ConnectEnd::Failed;
    return opened->load() ? ConnectEnd::Opened : ConnectEnd::Failed;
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

bool AdoComeBack::FDueNow() const
{
    return mLost && !(mComeBackFailed && adoInputTurns().load() == mLostAtTurn);
}

bool AdoComeBack::FAttempts(const std::function<bool(int pConnectSeconds)>& pOpen, const QString& pUser,
                            const QString& pPassword, const QString& pDatabase, int pConnectSeconds, int pPauseMs,
                            int pAttempts)
{
    mLost = false;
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
            const AdoStatementRunner::BusyScope busy(mRunner);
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
        if (!mSession.PeerHost().isEmpty() && !quiet) {
            const AdoStatementRunner::BusyScope busy(mRunner);
            AdoWriterWatch watch({mSession.PeerHost(), mSession.PeerPort(), pUser, pPassword, pDatabase, pConnectSeconds,
                                  pConnectSeconds},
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
        opened = pOpen(pConnectSeconds);
        // Given up while the connection was under way: it is not kept.
        if (opened && adoCommandWait().GivenUp) {
            givenUp = true;
            opened = false;
        }
    }
    teller.cEnd();
    if (opened)
        ++mComeBacks;
    return opened;
}
