#pragma once

#include "platform/AdoWaitTypes.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class AdoError;
class AdoSession;
class AdoWriterWatch;
class QSqlQuery;

// The runner of one connection's statements while the program can show a wait: a statement goes
// off the waiting thread to the connection's own, is waited for in the program's window with its
// Cancelar, and given up there: stopped from a short session of its own, let go to end on the
// connection's thread behind which the rest waits, or its session cut. It keeps what the waits of
// the connection share: the RowLockWaits standing and whether one was given up, the wait's own
// session, the work let go. It works on the driver's session below the connection, and tells the
// connection what a statement did to that session (FTakeFate) rather than act on it itself.
class AdoStatementRunner
{
public:
    explicit AdoStatementRunner(AdoSession& pSession);
    ~AdoStatementRunner();
    AdoStatementRunner(const AdoStatementRunner&) = delete;
    AdoStatementRunner& operator=(const AdoStatementRunner&) = delete;

    // How a statement run aside (FRunAside) ended.
    // LetGo: the poll asked (FAskLetGo) that pWork end on its own; the caller goes on.
    enum class AsideEnd { Done, GivenUp, Cut, LetGo };
    // Runs pWork, statements on this connection, on a thread of its own while this thread waits
    // for it; past pQuietMs it calls pPoll (with the milliseconds pWork has run) every 20 ms or
    // so, and false (or no pPoll) gives up: pWork then has pGraceMs to end, after which the
    // session's socket is shut, which ends any wait for the server at once (the caller then
    // closes the connection). Meanwhile the connection refuses every other statement. Done:
    // pWork ended by itself before a give-up (its exception goes on); GivenUp: within the grace.
    AsideEnd FRunAside(const std::function<void()>& pWork, int pQuietMs, const std::function<bool(qint64)>& pPoll,
                       int pGraceMs);
    // From FRunAside's poll: the work given up is let go, not waited for.
    void FAskLetGo() { mLetGoAsked = true; }
    // A statement of the connection runs on another thread, or the connection is busy for a step
    // (BusyScope): it refuses every other statement meanwhile.
    bool Aside() const { return mAside.load(); }
    // Work runs or waits to on the connection's thread.
    bool FWorkerBusy() const;
    // The connection has a thread of its own: something of it ran off the waiting thread.
    bool FHasWorker() const { return mWorker != nullptr; }
    // A connect given up while under way: its thread is left to end it on a thread of its own,
    // where pClose runs once it has ended and pForget once that thread is gone too; the next work
    // gets a thread of its own.
    void FAbandonWorker(std::function<void()> pClose, std::function<void()> pForget);

    // For its scope the connection is busy (a come-back's pause, the window's events of a wait
    // inside SQLite), as while a statement runs aside.
    class BusyScope
    {
    public:
        explicit BusyScope(AdoStatementRunner& pRunner) : mRunner(pRunner) { mRunner.mAside = true; }
        ~BusyScope() { mRunner.mAside = false; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        AdoStatementRunner& mRunner;
    };
    // A command of the connection waits (AdoConnection::cWaitingForWriters); WaitingScope marks it
    // for its scope.
    bool WaitingForWriters() const { return mWaitingForWriters; }
    void FSetWaitingForWriters(bool pWaiting) { mWaitingForWriters = pWaiting; }
    class WaitingScope
    {
    public:
        explicit WaitingScope(AdoStatementRunner& pRunner) : mRunner(pRunner) { mRunner.mWaitingForWriters = true; }
        ~WaitingScope() { mRunner.mWaitingForWriters = false; }
        WaitingScope(const WaitingScope&) = delete;
        WaitingScope& operator=(const WaitingScope&) = delete;

    private:
        AdoStatementRunner& mRunner;
    };
    // For its scope the statements are the layer's own (a rollback, a release of named locks, the
    // question whether a transaction stands): they run even in a command given up.
    class LayerScope
    {
    public:
        explicit LayerScope(AdoStatementRunner& pRunner) : mRunner(pRunner) { ++mRunner.mLayerStatements; }
        ~LayerScope() { --mRunner.mLayerStatements; }
        LayerScope(const LayerScope&) = delete;
        LayerScope& operator=(const LayerScope&) = delete;

    private:
        AdoStatementRunner& mRunner;
    };

    // Whether a statement of this connection, on this thread, goes through FRunWaitingForRows:
    // inside RowLockWaits, and on MariaDB every statement of the interface thread while a wait
    // hook is installed.
    bool FRowWaitsOn() const;
    // What the statements run since the last call did to the session: Kept; Went, one failed
    // because the session is gone (the network dropped it, the server ended it), which is to come
    // back before the next statement; Ended, the runner ended a session whose server did not
    // answer, which the owner closes, to come back at the user's next command.
    enum class Fate { Kept, Went, Ended };
    Fate FTakeFate();
    // Runs pRun, the driver's run of one statement of this connection that answers true when the
    // statement succeeded, as RowLockWaits says: aside while a wait may be shown, refused at once
    // after a wait was given up (pLayer: the layer's own bookkeeping, a rollback or a release,
    // runs all the same). Its answer; throws AdoError for a wait given up.
    //
    // pLetGo: pRun holds what it works on itself (nothing of its caller's frame), so that once
    // the user has given the command up it may end on the connection's thread after the caller
    // has gone on: a read (Reading), or a write inside a transaction, which the rollback then
    // undoes (Writing). The stop's answer, the rollback and everything else the connection sends
    // wait there behind it, in order. pInTransaction: the statement runs in the connection's
    // transaction.
    bool FRunWaitingForRows(const std::function<bool()>& pRun, bool pLayer, AdoLetGo pLetGo, bool pInTransaction);
    // Every call that reaches the server from the layer (AdoConnection::FServerRun): through
    // FRunWaitingForRows where FRowWaitsOn, else on this thread.
    bool FServerRun(const std::function<bool()>& pRun, bool pLayer, AdoLetGo pLetGo, bool pInTransaction);
    // Frees a statement (the driver's query or the client library's own) where no statement of the
    // connection's thread runs beside it: here when that thread is idle, else on it, after its work.
    void FDropStatement(std::shared_ptr<void> pStatement);

    // Work of a statement let go (FRunWaitingForRows) still runs or waits on the connection's
    // thread.
    bool FLetGoPending() const;
    // Waits, a while at the most, for a statement let go to end; then ends the session.
    void FLetGoWaitEnd();
    // Waits for a statement let go to end, before one sent from this thread itself.
    void FLetGoSettle();
    // Whether the layer's own undoing (a rollback, a release) goes to the connection's thread
    // unwaited: behind a statement let go, or in a command the user gave up.
    bool FPostsLayerWork() const;
    void FPostLayerWork(std::function<void()> pWork);

    // RowLockWaits: FRowWaitsEnter begins one on this thread (false where one of another thread
    // stands); FRowWaitsLeave ends it. RowWaitGivenUp: a wait of the outermost one was given up.
    bool FRowWaitsEnter();
    void FRowWaitsLeave();
    bool RowWaitGivenUp() const { return mRowWaitGivenUp; }
    // Whether the last wait given up was for a server slow or silent to answer, not behind rows
    // another client holds on a server that answers (AdoConnection::cGivenUpOnSlowServer).
    bool GivenUpSlow() const { return mGivenUpSlow; }
    // The failure of a statement whose wait for rows was given up (pCut: the session was ended).
    AdoError FRowWaitGivenUp(bool pCut) const;
    // The same, for a wait given up while the server was slow to answer (AdoError::serverSlow),
    // which the later statements of the command tell too.
    AdoError FSlowWaitGivenUp(bool pCut);
    // Statements of the program's own work under a box let go (AdoConnection::cQuietGivenUp).
    quint64 QuietGivenUp() const { return mQuietGivenUp; }
    // One more such statement let go (or, on a local file, given up).
    void FQuietGivenUp() { ++mQuietGivenUp; }
    // The connection closed: the wait's own session of its last session goes.
    void FConnectionClosed();

private:
    struct AsideWorker;
    // A wait given up inside RowLockWaits: the scope's, not the command's.
    void FRowWaitScopeGivenUp();
    // On the connection's thread, after the server's lock-wait time-out ended a statement's wait:
    // whether the transaction the statement ran in (if any) still stands, so that it may be sent
    // again.
    bool FLockWaitStands(bool pInTransaction);
    // Sends the stop of pWatch (a KILL QUERY, sent or on its way) and waits for its answer on a
    // thread of its own, the connection's later work behind it; none once pRan tells that the
    // statement ended before the stop went.
    void FStopAside(std::unique_ptr<AdoWriterWatch> pWatch, std::shared_ptr<const std::atomic<bool>> pRan);

    AdoSession& mSession;
    Fate mFate = Fate::Kept;
    // Whether the last wait given up was for a server slow to answer (AdoError::serverSlow).
    bool mGivenUpSlow = false;
    bool mWaitingForWriters = false;
    // A statement of this connection runs on another thread (FRunAside).
    std::atomic<bool> mAside{false};
    // The short session that watches the server while a statement of this one waits, and stops it
    // when the user gives the wait up: made at the first wait and kept while the session lives, so
    // that a stop costs one round trip to the server.
    std::unique_ptr<AdoWriterWatch> mRowWatch;
    QString mRowWatchHost;
    // The thread that runs them, made at the first and kept while the connection lives.
    std::unique_ptr<AsideWorker> mWorker;
    // The poll of FRunAside asks that the work be let go; a work was let go and may still run.
    bool mLetGoAsked = false;
    mutable bool mLetGo = false;
    // Set at a close that will not wait: the stop of the statement let go is dropped.
    std::shared_ptr<std::atomic<bool>> mLetGoAbandon;
    // RowLockWaits standing on this connection, the thread they were made on, and whether a wait
    // of theirs was given up.
    int mRowWaitDepth = 0;
    std::thread::id mRowWaitThread;
    bool mRowWaitGivenUp = false;
    quint64 mQuietGivenUp = 0;
    // The layer's own statements under way (LayerScope).
    int mLayerStatements = 0;
};
