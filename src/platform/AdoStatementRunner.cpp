#include "platform/AdoStatementRunner.h"

#include "platform/AdoError.h"
#include "platform/AdoSession.h"
#include "platform/AdoWaitState.h"
#include "platform/AdoWaitTeller.h"
#include "platform/AdoWriterWatch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

#include <mysql.h>
// After mysql.h, whose types it uses.
#include <ma_pvio.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>

namespace {

// How long a close waits for a statement let go to end before it ends the session.
constexpr int kAdoLetGoCloseMs = 2000;
// Under a box the user answers, how long the program's own statement may keep the box's answer
// waiting before it is let go.
// A statement stopped after a give-up has this long to end before its session is ended.
constexpr int kAdoWaitStopGraceMs = 30;
// A statement whose wait's own session has its answers within this long is taken to wait for rows
// another client holds; a slower answer says that the server itself is slow.
constexpr qint64 kAdoWaitPromptMs = 250;

// MariaDB: the live session's bound of the wait for an answer, in seconds (0: none). The client
// library takes the option only when it connects; its session's own setting is changed here.
void adoSetReadTimeout(MYSQL* pMysql, int pSeconds)
{
    MARIADB_PVIO* pvio = pMysql ? pMysql->net.pvio : nullptr;
    if (pvio && pvio->methods && pvio->methods->set_timeout)
        pvio->methods->set_timeout(pvio, PVIO_READ_TIMEOUT, std::max(0, pSeconds));
}

}  // namespace

// The thread a connection's statements run on while the interface thread waits for them: one
// for the connection's life, so that a statement sent aside costs a hand-over, not a thread.
struct AdoStatementRunner::AsideWorker
{
    AsideWorker() : Thread([this] { FLoop(); }) {}
    ~AsideWorker()
    {
        {
            std::lock_guard<std::mutex> lock(Lock);
            Stop = true;
        }
        Wake.notify_all();
        Thread.join();
    }
    AsideWorker(const AsideWorker&) = delete;
    AsideWorker& operator=(const AsideWorker&) = delete;

    // Work the caller waits for, after any work still queued: its failure is Failure.
    void cStart(std::function<void()> pWork)
    {
        std::lock_guard<std::mutex> lock(Lock);
        Queue.push_back({std::move(pWork), ++Tickets});
        Waited = Tickets;
        Failure = nullptr;
        Wake.notify_all();
    }
    // Work nobody waits for, after what is queued; its failure is dropped.
    void cPost(std::function<void()> pWork)
    {
        std::lock_guard<std::mutex> lock(Lock);
        Queue.push_back({std::move(pWork), 0});
        Wake.notify_all();
    }
    // The work waited for goes on unwatched: its end and failure are nobody's.
    void cLetGo()
    {
        std::lock_guard<std::mutex> lock(Lock);
        Waited = 0;
    }
    // Whether the caller is this worker's own thread.
    bool cOnThread() const { return std::this_thread::get_id() == Thread.get_id(); }
    // Whether work runs or waits to.
    bool cBusy() const
    {
        std::lock_guard<std::mutex> lock(Lock);
        return Running || !Queue.empty();
    }
    // Whether all work has ended, waiting up to pMilliseconds for it (-1: until it has).
    bool cEnded(int pMilliseconds)
    {
        std::unique_lock<std::mutex> lock(Lock);
        const auto idle = [&] { return !Running && Queue.empty(); };
        if (pMilliseconds < 0) {
            Done.wait(lock, idle);
            return true;
        }
        return Done.wait_for(lock, std::chrono::milliseconds(pMilliseconds), idle);
    }
    std::exception_ptr Failure;

private:
    struct Entry
    {
        std::function<void()> Work;
        quint64 Ticket = 0;
    };

    void FLoop()
    {
        std::unique_lock<std::mutex> lock(Lock);
        for (;;) {
            Wake.wait(lock, [&] { return Stop || !Queue.empty(); });
            if (Queue.empty())
                return;
            Entry entry = std::move(Queue.front());
            Queue.pop_front();
            Running = true;
            lock.unlock();
            std::exception_ptr failure;
            try {
                entry.Work();
            } catch (...) {
                failure = std::current_exception();
            }
            // Its captures go before the waiting thread hears of the end: a statement they hold is
            // freed on this thread, never beside the next.
            entry.Work = nullptr;
            lock.lock();
            if (entry.Ticket != 0 && entry.Ticket == Waited)
                Failure = failure;
            Running = false;
            Done.notify_all();
        }
    }

    mutable std::mutex Lock;
    std::condition_variable Wake, Done;
    std::deque<Entry> Queue;
    quint64 Tickets = 0;
    quint64 Waited = 0;
    bool Running = false;
    bool Stop = false;
    std::thread Thread;
};

AdoStatementRunner::AdoStatementRunner(AdoSession& pSession) : mSession(pSession) {}

AdoStatementRunner::~AdoStatementRunner() = default;

bool AdoStatementRunner::FWorkerBusy() const
{
    return mWorker && mWorker->cBusy();
}

void AdoStatementRunner::FAbandonWorker(std::function<void()> pClose, std::function<void()> pForget)
{
    std::shared_ptr<AsideWorker> worker(std::move(mWorker));
    mLetGo = false;
    std::thread([worker, close = std::move(pClose), forget = std::move(pForget)]() mutable {
        worker->cEnded(-1);
        close();
        worker.reset();
        forget();
    }).detach();
}

void AdoStatementRunner::FConnectionClosed()
{
    mRowWatch.reset();
}

AdoStatementRunner::AsideEnd AdoStatementRunner::FRunAside(const std::function<void()>& pWork, int pQuietMs,
                                                           const std::function<bool(qint64)>& pPoll, int pGraceMs)
{
    QElapsedTimer clock;
    clock.start();
    mAside = true;
    try {
        if (!mWorker)
            mWorker = std::make_unique<AsideWorker>();
        mWorker->cStart(pWork);
    } catch (...) {
        mAside = false;
        throw;
    }
    AsideEnd end = AsideEnd::Done;
    // The poll's own failure gives up too, and goes on once the statement has ended.
    std::exception_ptr pollFailure;
    // Before its wait shows, the program's window still paints and takes the work posted to it,
    // but not the user's input, which waits for the command to end or for the wait's window.
    const QCoreApplication* application = QCoreApplication::instance();
    const bool breathes = pQuietMs > kAdoWaitBreathMs && adoWriterWaitHook() && adoQuietWaits() == 0 && application
                          && QThread::currentThread() == application->thread();
    while (!mWorker->cEnded(kAdoWaitStepMs)) {
        bool goOn = clock.elapsed() < pQuietMs;
        if (goOn && breathes && clock.elapsed() >= kAdoWaitBreathMs)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, kAdoWaitStepMs);
        if (!goOn && pPoll) {
            try {
                goOn = pPoll(clock.elapsed());
            } catch (...) {
                pollFailure = std::current_exception();
            }
        }
        if (goOn)
            continue;
        if (mLetGoAsked) {
            mLetGoAsked = false;
            mWorker->cLetGo();
            mLetGo = true;
            end = AsideEnd::LetGo;
            break;
        }
        end = pGraceMs > 0 && mWorker->cEnded(pGraceMs) ? AsideEnd::GivenUp : AsideEnd::Cut;
        if (end == AsideEnd::Cut) {
            mSession.cCut();
            mWorker->cEnded(-1);
        }
        break;
    }
    mAside = false;
    if (pollFailure)
        std::rethrow_exception(pollFailure);
    if (end == AsideEnd::Done && mWorker->Failure)
        std::rethrow_exception(mWorker->Failure);
    return end;
}

bool AdoStatementRunner::FRowWaitsEnter()
{
    if (mRowWaitDepth > 0 && mRowWaitThread != std::this_thread::get_id())
        return false;
    if (mRowWaitDepth++ == 0) {
        mRowWaitThread = std::this_thread::get_id();
        mRowWaitGivenUp = false;
    }
    return true;
}

void AdoStatementRunner::FRowWaitsLeave()
{
    if (--mRowWaitDepth == 0)
        mRowWaitGivenUp = false;
}

bool AdoStatementRunner::FRowWaitsOn() const
{
    // The statement that runs aside calls back on its own thread: it runs as it stands.
    if (mAside.load())
        return false;
    if (mRowWaitDepth > 0 && mRowWaitThread == std::this_thread::get_id())
        return true;
    // Every statement the interface thread sends to a server waits off it, in the window.
    const QCoreApplication* application = QCoreApplication::instance();
    return mSession.Driver() == AdoDriver::MariaDB && adoWriterWaitHook() && application
           && QThread::currentThread() == application->thread() && mSession.cIsOpen();
}

void AdoStatementRunner::FRowWaitScopeGivenUp()
{
    if (mRowWaitDepth == 0)
        return;
    // Given up inside a scope, the scope's statements fail and its owner goes on as after a
    // lock-wait time-out (a model opens read-only): the rest of the command is not given up, and
    // waits in the same window if it must.
    mRowWaitGivenUp = true;
    if (adoCommandWaits().Resume)
        adoCommandWaits().Resume();
}

bool AdoStatementRunner::FLetGoPending() const
{
    if (mLetGo && !(mWorker && mWorker->cBusy()))
        mLetGo = false;
    return mLetGo;
}

void AdoStatementRunner::FStopAside(std::unique_ptr<AdoWriterWatch> pWatch, std::shared_ptr<const std::atomic<bool>> pRan)
{
    MYSQL* mysql = mSession.MySqlHandle();
    const my_socket socket = mysql ? mysql_get_socket(mysql) : my_socket(-1);
    const qint64 silentMs = qint64(adoSilentSeconds().load()) * 1000;
    std::shared_ptr<AdoWriterWatch> stop(std::move(pWatch));
    auto stopped = std::make_shared<std::promise<void>>();
    std::shared_future<void> stopEnd = stopped->get_future().share();
    // One flag for every stop still running: a close that will not wait drops them all.
    if (!mLetGoAbandon || mLetGoAbandon->load())
        mLetGoAbandon = std::make_shared<std::atomic<bool>>(false);
    // The stop's own session may still be connecting: it goes on beside the statement, which it
    // stops once sent; a statement that ended first needs no stop. A server gone silent has the
    // session ended from there.
    std::thread([stop, stopped, ran = std::move(pRan), socket, silentMs, abandon = mLetGoAbandon]() mutable {
        for (;;) {
            if (abandon->load() || (!stop->OnceSent() && ran->load()))
                break;
            stop->cStep();
            if (stop->OnceAnswered())
                break;
            if (stop->Refused() || stop->cSilentMs() >= silentMs) {
                if (socket != my_socket(-1))
                    ::shutdown(int(socket), SHUT_RDWR);
                break;
            }
            stop->cWaitReady(kAdoWaitStepMs);
        }
        // Its session ends before anyone hears of the end: a close waits for that, never for less.
        stop.reset();
        stopped->set_value();
    }).detach();
    // Nothing else goes to the server before the stop is answered: it would stop that.
    FPostLayerWork([stopEnd] { stopEnd.wait(); });
}

bool AdoStatementRunner::FPostsLayerWork() const
{
    // Once the user gave the command up, what is left of it is the layer's undoing: the command
    // ends now, and the connection sends it before anything else.
    return mSession.Driver() == AdoDriver::MariaDB && mWorker && mSession.cIsOpen()
           && (FLetGoPending() || ((mRowWaitGivenUp || adoCommandWait().GivenUp) && FRowWaitsOn()));
}

void AdoStatementRunner::FPostLayerWork(std::function<void()> pWork)
{
    mWorker->cPost(std::move(pWork));
    mLetGo = true;
}

void AdoStatementRunner::FDropStatement(std::shared_ptr<void> pStatement)
{
    if (!pStatement)
        return;
    // Its end speaks to the server (a prepared statement's close): never beside a statement the
    // connection's thread runs.
    if (mWorker && mWorker->cBusy())
        mWorker->cPost([statement = std::move(pStatement)]() mutable { statement.reset(); });
}

void AdoStatementRunner::FLetGoWaitEnd()
{
    if (!FLetGoPending())
        return;
    // Bounded: a close does not wait long for a server that stopped answering the stopped
    // statement.
    if (!mWorker->cEnded(kAdoLetGoCloseMs)) {
        if (mLetGoAbandon)
            mLetGoAbandon->store(true);
        mSession.cCut();
        mWorker->cEnded(-1);
    }
    mLetGo = false;
}

void AdoStatementRunner::FLetGoSettle()
{
    // A statement sent from here would go beside the one the connection's thread still runs;
    // one that runs aside is on that thread, after it.
    if (!mAside.load() && mWorker && !mWorker->cOnThread() && FLetGoPending()) {
        mWorker->cEnded(-1);
        mLetGo = false;
    }
}

bool AdoStatementRunner::FServerRun(const std::function<bool()>& pRun, bool pLayer, AdoLetGo pLetGo, bool pInTransaction)
{
    if (FRowWaitsOn())
        return FRunWaitingForRows(pRun, pLayer || mLayerStatements > 0, pLetGo, pInTransaction);
    FLetGoSettle();
    return pRun();
}

AdoStatementRunner::Fate AdoStatementRunner::FTakeFate()
{
    const Fate fate = mFate;
    mFate = Fate::Kept;
    return fate;
}

AdoError AdoStatementRunner::FRowWaitGivenUp(bool pCut) const
{
    // The server's number for a statement that waited for a row longer than it lets one wait: the
    // command fails as it does then.
    AdoError error(pCut ? QStringLiteral("The wait for rows another client holds was given up, and the session that "
                                         "did not answer was ended")
                        : QStringLiteral("The wait for rows another client holds was given up"),
                   1205, false);
    error.FSetRowWaitGivenUp();
    if (pCut || mGivenUpSlow)
        error.FSetServerSlow();
    return error;
}

AdoError AdoStatementRunner::FSlowWaitGivenUp(bool pCut)
{
    mGivenUpSlow = true;
    return FRowWaitGivenUp(pCut);
}

bool AdoStatementRunner::FLockWaitStands(bool pInTransaction)
{
    // Outside a transaction nothing was undone. Inside one the server undid the statement alone,
    // unless it is set to roll back the whole transaction at a lock-wait time-out: it says which.
    if (!pInTransaction)
        return true;
    QSqlQuery probe(mSession.Database());
    return probe.exec(QStringLiteral("SELECT @@in_transaction")) && probe.next() && probe.value(0).toInt() == 1;
}

bool AdoStatementRunner::FRunWaitingForRows(const std::function<bool()>& pRun, bool pLayer, AdoLetGo pLetGo,
                                            bool pInTransaction)
{
    using LetGo = AdoLetGo;
    // A command given up fails at every later statement, at once: only the layer's own rollback
    // and releases still go to the server.
    if (!pLayer && (mRowWaitGivenUp || adoCommandWait().GivenUp))
        throw FRowWaitGivenUp(false);
    MYSQL* mysql = mSession.MySqlHandle();
    if (!mysql || !adoWriterWaitHook())
        return pRun();
    // One thread at a time: a window's event handled while a wait's statement runs elsewhere.
    if (Aside())
        throw AdoError(adoWaitsForAnother());
    // A program that ends sends nothing past its deadline but the layer's own undoing.
    if (!pLayer && adoEndingLeftMs() == 0)
        throw FSlowWaitGivenUp(false);
    if (adoQuietWaits() > 0) {
        // Work of the program's own while a box stands: off this thread all the same, the box's
        // events taken meanwhile, but no wait shown over the box and none longer than the
        // session's answer bound. The box's answer acts only once this work has returned: a
        // statement that the server leaves unanswered for a second, or that is still under way
        // when the user has answered the box, is let go to end on the
        // connection's thread (nobody waits for the program's own work; what comes next waits
        // behind it in the wait window), and the work is given up, to run again later.
        auto done = std::make_shared<std::atomic<bool>>(false);
        const AdoWriterWaitPump pump = adoWriterWaitPump();
        const bool mayLetGo = pLetGo != LetGo::Never && !pLayer;
        AsideEnd end = AsideEnd::Done;
        {
            const WaitingScope waiting(*this);
            end = FRunAside([done, run = pRun] { done->store(run()); }, 0,
                            [&](qint64 pMilliseconds) {
                                // The pump says whether the box still stands: once answered, its
                                // answer is to act now, not at the second.
                                const bool boxStands = !pump || pump();
                                if (!mayLetGo || (boxStands && pMilliseconds < kAdoQuietGiveUpMs))
                                    return true;
                                mLetGoAsked = true;
                                return false;
                            },
                            0);
        }
        if (end == AsideEnd::LetGo) {
            FQuietGivenUp();
            throw FSlowWaitGivenUp(false);
        }
        if (!done->load() && mSession.cGone())
            mFate = Fate::Went;
        return done->load();
    }
    const unsigned long session = mysql_thread_id(mysql);
    // Read before the statement goes aside, which then has the session to itself.
    const QString watchHost = mSession.WatchHost();
    const int watchPort = mSession.WatchPort();
    // The statement waits for its answer as long as the server takes, however long the network is
    // silent meanwhile: the window says so, and the user may give it up. The program's own work
    // (a timer's) keeps the session's answer bound.
    if (adoBoundedWaits() == 0)
        adoSetReadTimeout(mysql, 0);
    AdoWaitTeller teller(adoUnsaidWorkWords());
    // The watch of an earlier wait of this session, when it was made for the same server.
    std::unique_ptr<AdoWriterWatch>& watch = mRowWatch;
    if (watch && mRowWatchHost != watchHost + u':' + QString::number(watchPort))
        watch.reset();
    // Within a command whose wait shows, the watch goes on from the command's last statement: what
    // its last answer took still says how the server answers (a server slow at every statement
    // would otherwise be told as another user's work at the start of each).
    if (watch && !AdoWaitTeller::Shown())
        watch->cResume();
    // What the watch says of the server is known from its first answer within this wait.
    const quint64 answersBefore = watch && !AdoWaitTeller::Shown() ? watch->Answers() : 0;
    mRowWatchHost = watchHost + u':' + QString::number(watchPort);
    bool cancelled = false;
    AsideEnd end = AsideEnd::Done;
    std::exception_ptr failure;
    const auto silent = [&] {
        return watch && (watch->Refused() || watch->cSilentMs() >= qint64(adoSilentSeconds().load()) * 1000);
    };
    // What the statement tells, kept where it outlives this frame when the statement may be let
    // go; then it holds its own copy of the run too.
    // Stop: the wait was given up, and the statement is not sent again.
    struct runState
    {
        std::atomic<bool> Ran{false}, Succeeded{false}, Stop{false};
    };
    const auto state = std::make_shared<runState>();
    // A wait the user did not give up is not ended by the server's own lock-wait time-out: the
    // statement is sent again, in the same wait, where the time-out undid only the statement. The
    // program's own work keeps its bound.
    const bool again = !pLayer && adoBoundedWaits() == 0;
    const auto runWhole = [this, mysql, again, pInTransaction](const std::function<bool()>& pStatement, runState& pState) {
        for (;;) {
            const bool done = pStatement();
            if (done || !again || pState.Stop.load() || mysql_errno(mysql) != 1205 || !FLockWaitStands(pInTransaction))
                return done;
        }
    };
    std::function<void()> work;
    if (pLetGo == LetGo::Never)
        work = [&pRun, &state = *state, &runWhole] {
            state.Succeeded = runWhole(pRun, state);
            state.Ran = true;
        };
    else
        work = [state, run = pRun, runWhole] {
            state->Succeeded = runWhole(run, *state);
            state->Ran = true;
        };
    mWaitingForWriters = true;
    try {
        end = FRunAside(
            work,
            // A command whose wait shows already waits in it from the statement's first moment;
            // a program that ends looks at its deadline in time.
            AdoWaitTeller::Shown() ? 0 : int(adoEndingLeftMs() < 0 ? kAdoWaitQuietMs : std::min<qint64>(kAdoWaitQuietMs, adoEndingLeftMs())),
            [&](qint64 pMilliseconds) {
                // A program that ends waits this long at the most: the session is ended then.
                if (adoEndingLeftMs() == 0) {
                    cancelled = true;
                    return false;
                }
                // Its own failure gives the wait up too, once the statement has ended or been cut.
                try {
                    if (!watch)
                        watch = std::make_unique<AdoWriterWatch>(
                            AdoWriterWatch::Settings{watchHost, watchPort, mSession.Settings().UserName,
                                                     mSession.Settings().Password, mSession.Settings().DatabaseName,
                                                     kAdoWaitConnectSeconds, mSession.Settings().AnswerTimeout},
                            QStringList(), kAdoWaitAskMs);
                    watch->cStep();
                    // A server that answers its watch at once is not slow: another client holds the
                    // rows. Until the watch has heard from it within this wait nothing is known, and
                    // the wait says that the server is slow: another user's work is never named on
                    // a guess.
                    const bool known = watch->Answers() > answersBefore;
                    const bool slow = !known || watch->cSilentMs() >= kAdoWaitPromptMs;
                    teller.cSetSlow(slow);
                    const bool goOn = teller.cTell(watch->cSilentMs());
                    if (!goOn)
                        teller.cPump();
                    if (!goOn && !cancelled && !pLayer) {
                        cancelled = true;
                        state->Stop = true;
                        // The command's later statements fail for the same reason. A server
                        // that has not once answered the watch is not known to hold rows for
                        // anybody: the user gave up a server slow to answer.
                        mGivenUpSlow = slow || watch->Answers() == 0;
                        // A server that does not answer would not stop the statement either.
                        if (silent())
                            return false;
                        watch->cSendOnce(QByteArrayLiteral("KILL QUERY ") + QByteArray::number(qulonglong(session)));
                        watch->cStep();
                        // A read, or a write its transaction's rollback undoes, ends on the
                        // connection's thread, its stop sent from a thread of its own: the user
                        // is told now, not a round trip or two later.
                        if (pLetGo == LetGo::Reading || (pLetGo == LetGo::Writing && pInTransaction)) {
                            mLetGoAsked = true;
                            return false;
                        }
                    }
                    // Stopping, or the layer's own statement of a command given up: it is waited for
                    // while the server answers.
                    return goOn || !silent();
                } catch (...) {
                    failure = std::current_exception();
                    cancelled = true;
                    return false;
                }
            },
            kAdoWaitStopGraceMs);
    } catch (...) {
        // No thread to run it on, or the statement's own exception.
        mWaitingForWriters = false;
        adoSetReadTimeout(mysql, mSession.Settings().AnswerTimeout);
        throw;
    }
    if (end == AsideEnd::LetGo) {
        mWaitingForWriters = false;
        // The stopped statement waits for the server no longer than any answer; after it, the
        // stop's answer, before the connection sends anything else (it would stop that). A
        // server gone silent meanwhile has the session ended from there.
        adoSetReadTimeout(mysql, mSession.Settings().AnswerTimeout);
        FStopAside(std::move(watch), std::shared_ptr<const std::atomic<bool>>(state, &state->Ran));
        teller.cEnd();
        FRowWaitScopeGivenUp();
        throw FRowWaitGivenUp(false);
    }
    const bool ran = state->Ran, succeeded = state->Succeeded;
    bool cut = end == AsideEnd::Cut;
    // A stop not sent yet (its session still connecting) is dropped with that session: the
    // statement has ended.
    if (!cut && cancelled && watch && !watch->OnceSent())
        watch.reset();
    // The stop must be answered before this session sends another statement: one that came after
    // the statement had ended by itself would stop the next. The command has ended: its answer
    // is waited for beside it, before whatever the connection sends next.
    if (!cut && cancelled && watch && !watch->OnceAnswered() && !pLayer) {
        FStopAside(std::move(watch), std::shared_ptr<const std::atomic<bool>>(state, &state->Ran));
    }
    while (!cut && cancelled && watch && !watch->OnceAnswered()) {
        watch->cStep();
        if (watch->OnceAnswered())
            break;
        if (silent()) {
            mSession.cCut();
            cut = true;
            break;
        }
        teller.cPump();
        watch->cWaitReady(kAdoWaitStepMs);
    }
    mWaitingForWriters = false;
    if (cut) {
        watch.reset();
        // The rollback would wait for the silent server: the session is ended, and the server
        // rolls its transaction back when it learns of it.
        teller.cEnd();
        FRowWaitScopeGivenUp();
        // The connection closes the session (FTakeFate), to come back at the user's next command.
        mFate = Fate::Ended;
        if (failure)
            std::rethrow_exception(failure);
        throw FRowWaitGivenUp(true);
    }
    teller.cEnd();
    adoSetReadTimeout(mysql, mSession.Settings().AnswerTimeout);
    if (cancelled)
        FRowWaitScopeGivenUp();
    // A statement that failed because the session is gone (the network dropped it, the server
    // ended it): the user's next command opens it again.
    if (ran && !succeeded && mSession.cGone())
        mFate = Fate::Went;
    if (failure && !(ran && succeeded))
        std::rethrow_exception(failure);
    // Had just as it was given up: the statement did its work; the command's later ones fail.
    if (cancelled && !(ran && succeeded))
        throw FRowWaitGivenUp(false);
    return succeeded;
}
