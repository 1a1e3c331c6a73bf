#pragma once

#include "platform/AdoError.h"
#include "platform/AdoSession.h"
#include "platform/AdoTypes.h"
#include "platform/AdoWaitTypes.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class AdoCollation;
class AdoComeBack;
class AdoCommitCheck;
class AdoJoinedUnits;
class AdoQuery;
class AdoRunHold;
class AdoSqliteFileWait;
class AdoStatementRunner;
struct sqlite3;
struct st_mysql;

// One connection to the repository database, over one driver's session of its own (AdoSession),
// which it opens again when the session is lost: what it hands out (its collation, its runner and
// waits, the settings its commands made) lives through that and stays the same object. Settings
// are given field by field; none of them is ever joined into an option text that a value could
// extend.
class AdoConnection
{
public:
    AdoConnection();
    ~AdoConnection();
    AdoConnection(const AdoConnection&) = delete;
    AdoConnection& operator=(const AdoConnection&) = delete;

    // Settings; they take effect at the next cOpen.
    void cSetDriver(AdoDriver pDriver) { mSettings.Driver = pDriver; }
    // SQLite: the database file; the others: the server's host name.
    void cSetServer(const QString& pServer)
    {
        mSettings.Server = pServer;
        mSession.FForgetPeer();
    }
    void cSetPort(int pPort)
    {
        mSettings.Port = pPort;
        mSession.FForgetPeer();
    }
    void cSetDatabaseName(const QString& pDatabase) { mSettings.DatabaseName = pDatabase; }
    void cSetUserName(const QString& pUser) { mSettings.UserName = pUser; }
    void cSetPassword(const QString& pPassword) { mSettings.Password = pPassword; }
    // Seconds to wait for the server when connecting (0 = the answer time-out on MariaDB, the
    // driver's default elsewhere).
    void cSetConnectTimeout(int pSeconds) { mSettings.ConnectTimeout = pSeconds; }
    int ConnectTimeout() const { return mSettings.ConnectTimeout; }
    // MariaDB: seconds to wait for the server to take a request or to answer it (0 = no bound).
    // Past it the statement fails and the session counts as lost, so a network that goes silent
    // never holds the window for longer. A read-only session's bound is the longer of this and
    // its statements' own time bound plus kAdoStatementAnswerMargin, so that the server's own
    // reason for stopping a statement comes back first.
    void cSetAnswerTimeout(int pSeconds) { mSettings.AnswerTimeout = pSeconds; }
    int AnswerTimeout() const { return mSettings.AnswerTimeout; }
    static constexpr int kAdoAnswerTimeoutDefault = 60;
    static constexpr int kAdoStatementAnswerMargin = AdoSession::kStatementAnswerMargin;
    // ODBC driver name of the SQL Server and Oracle kinds ("FreeTDS" by default for SQL Server).
    void cSetOdbcDriver(const QString& pDriver) { mSettings.OdbcDriver = pDriver; }
    // SQLite only: allow a missing file to be created as a new empty database. Off by default,
    // so that a mistyped path never yields an empty repository.
    void cSetCreateIfMissing(bool pCreate) { mSettings.CreateIfMissing = pCreate; }
    // Read-only mode, for statements that users type or load from files: SQLite opens the file
    // read-only with query_only set and an authorizer that lets statements read and nothing
    // else; MariaDB runs a session whose transactions are read-only, checked before every
    // statement. On both, queries accept one SELECT only and refuse every other command
    // (adoReadOnlyRefusal), and each statement runs within the statement limits.
    void cSetReadOnly(bool pReadOnly) { mSettings.ReadOnly = pReadOnly; }
    bool ReadOnly() const { return mSettings.ReadOnly; }
    // The bounds of a read-only session's statements. The server's own bounds of a MariaDB
    // session (its statement time and its row limit) are set by the next cOpen.
    void cSetStatementLimits(const AdoStatementLimits& pLimits) { mSettings.Limits = pLimits; }
    const AdoStatementLimits& StatementLimits() const { return mSettings.Limits; }
    // The data type of a column of a stored table (ftUnknown when the table or column is not
    // known); results take it for the columns they read straight from a table.
    using ColumnTypeResolver = std::function<TFieldType(const QString& pTable, const QString& pColumn)>;
    void cSetColumnTypeResolver(ColumnTypeResolver pResolver) { mColumnTypes = std::move(pResolver); }
    const ColumnTypeResolver& ColumnTypes() const { return mColumnTypes; }
    // Takes every setting of another connection (driver, place, login, time-outs, column types),
    // so that a second session reaches the same database; read-only mode stays as it is.
    void cCopySettings(const AdoConnection& pOther);
    // MariaDB: the next cOpen also begins a read snapshot (BeginReadSnapshot) in the same step as
    // its connect, so that a command given up there leaves the whole of it to end on its own; the
    // session it opens reads at the snapshot's level, so that a later snapshot on it begins in one
    // statement.
    void cSetSnapshotAtOpen(bool pSnapshot) { mSettings.SnapshotAtOpen = pSnapshot; }
    // A read snapshot's own session (AdoReadSnapshot) kept between the commands that take one, so
    // that each pays only its transaction's start: taken for a snapshot while it stands (null when
    // none is kept) and given back at its end, idle, its transaction ended. It is closed with this
    // connection (the program's end, another repository, a lost session of this one).
    std::unique_ptr<AdoConnection> cTakeSnapshotSession() { return std::move(mSnapshotSession); }
    void cKeepSnapshotSession(std::unique_ptr<AdoConnection> pSession);
    // Ends the running transaction, which wrote nothing (a read snapshot's), on the connection's
    // thread where it has one, nobody waiting for it; the next statement goes behind it. Elsewhere
    // as RollbackTrans. Never throws.
    void cRollbackUnwaited();

    AdoDriver Driver() const { return mSettings.Driver; }
    QString Server() const { return mSettings.Server; }
    int Port() const { return mSettings.Port; }
    QString DatabaseName() const { return mSettings.DatabaseName; }
    QString UserName() const { return mSettings.UserName; }

    // Opens with the settings (closing first when open), with the session settings its commands
    // keep; a named lock of the session before is gone with it. False with the reason in pError
    // when the file is missing, unreadable or no SQLite database, or the server refuses the login.
    bool cOpen(QString* pError = nullptr);
    // SQLite: the last cOpen failed because another program holds the file locked (the open
    // waited for it as long as a statement waits for the file).
    bool OpenFileLocked() const { return mSession.OpenFileLocked(); }
    // Closes; harmless when closed. An open transaction is rolled back.
    void cClose();
    // Closes a MariaDB session whose work nobody needs any more (a read snapshot's own, which wrote
    // nothing): its transaction ends with it on the server, and whatever still runs or waits on its
    // thread (a statement let go after a Cancelar, its stop, a rollback) ends there on its own, the
    // close after it, while the caller goes on at once. Elsewhere, and where nothing of it ever ran
    // off this thread, as cClose.
    void cCloseUnwaited();
    // How the database compares texts, for sets a command looks up in memory in place of a
    // statement: one object for the connection's life, which a command may hold across its
    // statements whatever they meet (a lost session brought back among them); what it learnt of
    // the database is forgotten when the connection opens on another.
    AdoCollation& Collation();
    bool cConnected() const;

    // Database family of the driver: 10 MS-Access (SQLite here), 30 SQL Server, 40 Oracle,
    // 50 MySQL, -1 none.
    int Family() const;
    // The file (SQLite) or host the connection reaches.
    QString ServerName() const { return mSettings.Server; }

    // The underlying connection, for a statement sent on it directly: once a statement a command
    // gave up has ended on the connection's thread.
    QSqlDatabase& database();
    // The same for the query class, whose statements go through the layer's runner in order.
    QSqlDatabase& FLayerDatabase() { return mSession.Database(); }
    // The SQLite handle while an SQLite connection is open, else null: asked again after any
    // statement, since the session it belongs to may have been replaced.
    sqlite3* SqliteHandle() const { return mSession.SqliteHandle(); }

    // Transactions. Each throws AdoError when the database refuses or the connection is closed;
    // one transaction at a time (a second BeginTrans throws). BeginTrans begins one that may
    // write: on SQLite it takes the file's write lock at once (BEGIN IMMEDIATE), waiting for
    // another writer of the file as a statement does, and is refused with SQLITE_BUSY when that
    // wait runs out; a transaction that read first could not become a writer beside another one
    // later, and SQLite refuses that without waiting.
    void BeginTrans();
    // A read transaction whose statements all see the one state the database had when it began,
    // for a command that writes a file of many reads (AdoReadSnapshot): MariaDB and MySQL start
    // a read-only transaction at REPEATABLE READ with a consistent snapshot taken at once; SQLite
    // begins a transaction and reads at once, so that its read lock (and with it the state) is
    // held from here. Ends with RollbackTrans or CommitTrans; throws as BeginTrans.
    void BeginReadSnapshot();
    // Also refused when the database ended the transaction itself (cTransactionStands): nothing
    // of it stays, and it ends here too.
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const { return mInTransaction; }
    // Whether the running transaction still stands. The database may end one itself: MariaDB
    // rolls a deadlock's victim back whole and a lost session ends it; SQLite rolls back after a
    // full disk, an I/O error or no memory. Its work is gone then, and every later statement
    // would run on its own and be kept at once: the layer refuses them (AdoError with
    // transactionEnded()), refuses the commit, and the owner's rollback ends it here. Learnt from
    // the failure of the statement that ended it, so asking costs no round trip. False outside a
    // transaction.
    bool cTransactionStands();
    // The failure with which the database last ended a transaction of this connection (its words
    // and number, transactionEnded()), kept after the transaction is over: for the user's words of
    // why a command stopped. FServerEnds counts those ends over the connection's life.
    AdoError cTransactionEnd() const;
    quint64 FServerEnds() const { return mServerEnds; }
    // Failures inside a transaction that the server gave to break a deadlock with another client
    // (whether it rolled the transaction back or refused one statement, as a named lock's wait),
    // counted over the connection's life: a command compares them before and after a run to know
    // that the run was a victim (AdoWholeRun).
    quint64 FDeadlockVictims() const { return mDeadlockVictims; }
    // The waits for another's writers (cSerialiseWriters) given up, counted the same way, and the
    // words of the last.
    quint64 FWritersBusyCount() const { return mWritersBusyCount; }
    const QString& FWritersBusyText() const { return mWritersBusyText; }
    // Work that must never become part of another command's transaction (a timer that writes).
    // With no transaction open it keeps nothing and returns false: the caller goes on at once.
    // While one is open it keeps pWork and returns true; when the transaction ends (commit,
    // rollback or close) the work is posted to pContext's event loop, so it runs after the
    // command that held the transaction, and is dropped when pContext is gone by then.
    bool cDeferWhileInTransaction(QObject* pContext, std::function<void()> pWork);
    // What a client does while it holds a writers' name (cSerialiseWriters), so that another who
    // waits for the name can tell his user.
    enum class WriterWork
    {
        Unsaid,
        RestoringBackup,
        Deleting,
        ImportingIntoProject,
        CopyingIntoProject,
        CreatingProject,
        ImportingWorkbook,
        AssigningViews,
        ApplyingTheme,
        RepairingModels,
    };
    // The work in the user's words, after "Otro usuario del repositorio ...".
    static QString cWriterWorkWords(WriterWork pWork);
    // The failure of a command refused at once because another client does pWork (words of
    // cWriterWorkWords), as a wait given up fails: writersBusy(), in the user's words.
    static AdoError cWritersBusyError(const QString& pWork);
    // A wait for another client's writers of the same name: what he does (cWriterWorkWords) and
    // the seconds waited so far, by the clock; Ended once the wait is over, had or given up.
    // Unanswered: the seconds the server has left the wait's questions unanswered (0 while it
    // answers), whether it is slow, silent or out of reach.
    // Slow: no other client is known to hold what the command waits for, and the server is slow
    // to answer it (Work is then empty).
    using WriterWait = AdoWriterWait;
    // Called, on the thread that waits, at each whole second of a wait for another's writers of
    // its name (Seconds 0, 1, 2, ...), and once more with Ended when the wait is over; false
    // (while not Ended) gives the wait up. With a hook the wait lasts as long as the other's work,
    // whatever the server does meanwhile: every statement of the wait runs off the waiting
    // thread; without one it is bounded as any answer is. Process-wide: the program's windows
    // install the one that shows the wait with a cancel (the layer shows nothing).
    using WriterWaitHook = AdoWriterWaitHook;
    static void cSetWriterWaitHook(WriterWaitHook pHook);
    // Called, on the thread that waits, every few tens of milliseconds between the hook's calls
    // once the hook has been told of the wait: the window takes its events there, so that it
    // paints and a cancel counts at once; false gives the wait up. None by default.
    using WriterWaitPump = AdoWriterWaitPump;
    static void cSetWriterWaitPump(WriterWaitPump pPump);
    // Called, on the query's thread, before a query of any connection sends its statement, with
    // the query (its connection, text and parameters): a test makes another user write between
    // two reads of a command with it, or looks at what a command sends. None by default.
    using StatementHook = std::function<void(const AdoQuery& pQuery)>;
    static void cSetStatementHook(StatementHook pHook);
    // Runs the hook, when there is one, for a statement of a query of this connection.
    static void FStatementAbout(const AdoQuery& pQuery);
    // True while a command of this connection waits (through the hook) for another's writers, or
    // for rows another client holds (RowLockWaits), or for a statement the server is slow to
    // answer: its transaction, when one is open, may last as long as the other's work.
    bool cWaitingForWriters() const;
    // How the program's wait stands between the statements of one command, told by the program
    // (its window knows when the command has returned to the event loop): Shown, it shows still,
    // so the command's later statements wait in it from their first moment; GivenUp, the user gave
    // it up there, so they fail at once as after a lock-wait time-out, but for the layer's own
    // rollback and releases. End ends it now (a box is about to take its place). None by default:
    // each statement's wait stands alone. Clicked: the user clicked Cancelar in it, even where the
    // give-up was a scope's whose owner went on.
    using CommandWait = AdoCommandWait;
    // Resume: the give-up was a scope's (RowLockWaits), whose owner goes on: the rest of the
    // command waits in the same window as before the give-up. End(pByABox): a box takes the wait's
    // place, and tells the user how the command ended.
    using CommandWaits = AdoCommandWaits;
    static void cSetCommandWaits(CommandWaits pWaits);
    static bool cCommandGivenUp();
    static bool cCommandCancelClicked();
    static void cEndCommandWait(bool pByABox = false);
    static void cCommandWorkDone();
    // The command's work went through while its wait showed (cCommandWorkDone).
    static bool cCommandWorkWentThrough();
    // Whether the last wait given up on this connection waited for a server slow or silent to
    // answer, as its watch heard it, rather than behind rows another client holds: what the
    // command would do next would wait for that server too.
    bool cGivenUpOnSlowServer() const;
    // While one stands, the command goes on through a window's loop of its own that asks nothing
    // of the user (a run's progress window): that loop's idle moments do not end its wait; a box
    // still does.
    class CommandGoesOn
    {
    public:
        CommandGoesOn();
        ~CommandGoesOn();
        CommandGoesOn(const CommandGoesOn&) = delete;
        CommandGoesOn& operator=(const CommandGoesOn&) = delete;
    };
    // Whether a CommandGoesOn stands.
    static bool cCommandGoesOn();
    // The seconds after which a server that leaves the wait's own questions unanswered counts as
    // silent: a wait given up then ends the session instead of stopping the statement (5 by
    // default; the program sets its WaitPingTimeout).
    static void cSetSilentSeconds(int pSeconds);
    static int SilentSeconds();
    // While set (> 0), the statements of the interface thread have this long from now, all of them
    // together: one that is still under way then has its session ended, and a later one fails at
    // once, as a program that is ending with nothing unsaved must (0: no bound, the default).
    static void cSetEndingBoundMs(int pMilliseconds);
    // While set, the program is ending: no lost session comes back (FComeBackIfLost).
    static void cSetEnding(bool pEnding);
    static bool cEnding();
    // While one stands, the interface thread's statements run as its kind says. Bounded: they are
    // the program's own work (a timer's), which nobody waits for: they wait in the window as any
    // do, but no longer than the session's answer bound. Quiet: that work runs while a box stands:
    // off the interface thread all the same, taking the box's events as any do, but showing no wait
    // and waiting no longer than the session's answer bound. NoComeBack: no lost session comes
    // back, the caller repairs the connection itself.
    class WaitScope
    {
    public:
        enum Kind { Bounded, Quiet, NoComeBack };
        explicit WaitScope(Kind pKind);
        ~WaitScope();
        WaitScope(const WaitScope&) = delete;
        WaitScope& operator=(const WaitScope&) = delete;

    private:
        Kind mKind;
    };
    // Whether a WaitScope::Bounded stands: the interface thread runs the program's own work now.
    static bool cProgramsOwnWork();
    // The session was lost (ended by the layer or found gone) and has not come back yet.
    bool cLost() const;
    // True while a statement of this connection runs on another thread (FRunAside): the
    // connection refuses every other statement meanwhile.
    bool cRunsAside() const;
    // While one stands, the statements of this connection are those of a command that may wait
    // for rows another client holds (a locking read, a write of rows another's transaction may
    // hold): on MariaDB, made on the interface thread while a writers' wait hook is installed,
    // each of them runs off that thread, and one that has not answered within the quiet time of a
    // writers' wait is shown as that wait is (the holder's work unsaid: a row's lock does not tell
    // it), with its seconds, the pump's events, and the server's silence as a short session of its
    // own hears it; it waits as long as the server lets a statement wait for a row (its lock-wait
    // time-out), however long the network is silent meanwhile. Given up, the statement ends: on a
    // server that answers it is stopped from that session, so its transaction stands for the
    // command to roll back as after a lock-wait time-out; on a silent one the session is ended and
    // the connection closed. It fails then as after a lock-wait time-out (AdoError 1205 with
    // rowWaitGivenUp()), and so does every later statement of the connection until the outermost
    // one ends, at once. Elsewhere (SQLite, another thread, no hook) nothing changes. They nest.
    class RowLockWaits
    {
    public:
        explicit RowLockWaits(AdoConnection* pConnection);
        ~RowLockWaits();
        RowLockWaits(const RowLockWaits&) = delete;
        RowLockWaits& operator=(const RowLockWaits&) = delete;
        // Whether the user gave a wait of the outermost one up so far.
        bool cGivenUp() const;

    private:
        AdoConnection* mConnection = nullptr;
    };
    // How a statement of a command may end once the user gave the command up
    // (AdoStatementRunner::FRunWaitingForRows): Never while its caller waits; Reading, a read
    // that holds what it works on itself, ends on the connection's thread after the caller has
    // gone on; Writing, a write inside a transaction, likewise, the rollback then undoing it.
    using LetGo = AdoLetGo;
    // The runner of this connection's statements in the program's wait (AdoStatementRunner): the
    // layer's own classes ask it how a statement runs here; every call that reaches the server goes
    // through FServerRun.
    AdoStatementRunner& Runner() { return *mRunner; }
    // Every call of the layer that reaches the server (pRun, the driver's call, true when it
    // succeeded): through the runner in the program's wait where it says so (pLayer: the layer's
    // own undoing, which runs even in a command given up; pLetGo: how it may end once the command
    // was given up), else on this thread. What the call did to the session is settled here: one the
    // runner ended is closed, to come back at the user's next command; one found gone comes back
    // before the next statement. Its answer; throws AdoError for a wait given up.
    bool FServerRun(const std::function<bool()>& pRun, bool pLayer = false, LetGo pLetGo = LetGo::Never);
    // A statement's preparation, which the server answers: as any statement of the layer.
    bool FPrepare(QSqlQuery& pQuery, const QString& pText, bool pLayer = false);
    // Serialises, until the running transaction ends, every client of the database that asks
    // for the same pName: a number taken as "the last plus one", or a name checked against the
    // others, is read and written by one writer at a time. MariaDB: a named lock of the server
    // (GET_LOCK, named by a hash of the database's name and pName, which a lock name's 64
    // characters always hold), released when the transaction commits or rolls back, with a
    // second one that says pWork to those who wait; a caller whose transaction read before reads
    // the rows again with a locking read, which sees rows committed since. SQLite: the file's
    // write lock, taken now by a write to pTable that changes no row, so a second writer waits
    // for the first's commit instead of failing on its read's lock; call it before the
    // transaction reads. Other drivers: nothing beyond the transaction. Throws AdoError outside a
    // transaction, and when the wait is given up or (without a wait hook) not over within the
    // answer time: then writersBusy(), and its message tells the user what the other does and
    // that the command can be tried again.
    // A wait with a hook: the name is tried on this connection only when a short session of its
    // own has just heard from the server that it is free, so a server that stops answering finds
    // this connection idle and the command goes on once it answers again, however long the
    // silence. Given up while the server does not answer, the session is ended and the
    // connection closed (the server then rolls its transaction back): the rollback would wait for
    // the answer. A session lost during the wait is told as the wait's end, also writersBusy().
    // pWaitWords, when given: what the waiting user is told the holder does, in place of the
    // name's work, where the caller knows more of him (who he is). pAlsoHold, when given: a name
    // taken in the same statement as pName once pName is had (who holds it, for the others to
    // read), so that nobody finds pName held and that one not yet; released with pName.
    void cSerialiseWriters(const QString& pName, const QString& pTable, WriterWork pWork = WriterWork::Unsaid,
                           const QString& pWaitWords = QString(), const QString& pAlsoHold = QString());
    // MariaDB: the work of the client that holds the writers' name pName now, in the user's words
    // (cWriterWorkWords), this connection's own hold included; empty while nobody holds it, and
    // on the other drivers. Throws AdoError when the server refuses the question.
    QString cWritersHolder(const QString& pName);
    // Whether the database answers a plain statement within pMilliseconds. A server that has not
    // answered by then has its session ended and the connection closed, so that nothing after it
    // waits for that answer either. SQLite and ODBC: whether the connection is open.
    bool cAnswersWithin(int pMilliseconds);
    // SQLite: leaves the file free for a moment after a commit of a command that writes window
    // after window, long enough for another program's statement that waits for it (asking again
    // every millisecond) to take it; the next window would take it back at once. A server locks
    // rows, not the file: nothing there.
    void cLeaveFileToOthers() const;
    // Whether units of work (AdoTransaction) opened inside the running transaction join it
    // without a savepoint of their own; set through AdoJoinedUnits, cleared when it ends.
    bool cUnitsJoined() const { return mInTransaction && mUnitsJoined; }
    void FSetUnitsJoined(bool pJoined) { mUnitsJoined = pJoined; }

    // MariaDB: a setting of the session that a command makes for its work (pStatement, a SET
    // SESSION statement it has run), kept under pKey while the work goes on: a lost session that
    // comes back meanwhile is opened with it, as the lost one had it, or not at all (its work is
    // not done without it). An empty pStatement forgets the key (the command sets the session back
    // itself). Elsewhere nothing.
    void cKeepSessionSetting(const QString& pKey, const QString& pStatement);
    // MariaDB: the session has just taken the server's named lock pName (a GET_LOCK of the caller's,
    // outside any transaction), which lives with the session until the caller releases it and says
    // so (cSessionLockReleased): a session lost meanwhile took the lock with it, so none comes back
    // until then, and the statements of the work that needed it fail as on a closed connection
    // rather than go on without it. Elsewhere nothing.
    void cSessionLockTaken(const QString& pName);
    void cSessionLockReleased(const QString& pName);

    // Read-only sessions, before each statement: throws AdoError (with the user's reason) when
    // the session no longer is as it was opened: writable, or without its bounds.
    void FRequireReadOnlySession();
    // The running statement's time bound on SQLite, polled by the progress handler: armed by a
    // query before it runs a statement with the seconds it may take (0 = none), cleared after.
    void FStatementStarted(int pSeconds) { mSession.FStatementStarted(pSeconds); }
    void FStatementEnded() { mSession.FStatementEnded(); }
    bool FStatementOverdue() const { return mSession.FStatementOverdue(); }
    // The seconds of the bound armed last.
    int FStatementSeconds() const { return mSession.FStatementSeconds(); }
    // SQLite: called by the progress handler while a statement runs (every thousand steps of the
    // engine), for a query that reports its progress as it works towards its first row; it must
    // not use this connection. Empty: nothing is called.
    void FSetStatementWorking(std::function<void()> pWorking) { mSession.FSetStatementWorking(std::move(pWorking)); }
    // MariaDB and MySQL: the statement text with the server's own time bound of pSeconds for it
    // (MariaDB's SET STATEMENT, MySQL's hint in a SELECT); unchanged on the other drivers, which
    // bound it otherwise or not at all.
    QString FBoundStatementText(const QString& pText, int pSeconds);
    // MariaDB: stops the statement that the session of the server thread pThread runs, from a
    // short connection of its own (the session itself is busy receiving the rows).
    void FKillStatement(unsigned long pThread) { mSession.cKillStatement(pThread); }
    // Read-only SQLite sessions: the authorizer refused something of the running statement
    // (SQLite reports that as a plain error).
    bool FStatementDenied() const { return mSession.FStatementDenied(); }

    // Before a statement of the interface thread outside a transaction: a MariaDB session found
    // gone (the network dropped it, the server restarted or ended it; the socket says so before the
    // statement is sent) is opened again first, whatever the user's turn; one the layer ended (a
    // wait given up on a silent server) or could not open again, at the user's next command (a key
    // or a mouse button pressed since). Up to three attempts a second apart, each bounded, run off
    // the interface thread in the command's wait, where the program shows waits (a wait hook is
    // installed; an engine without one repairs its connection itself), a short session of its own
    // asking the server first. Not in a command given up, a program that ends, the program's own
    // work (a timer's, which repairs the connection itself), nor while a session lock stands. A
    // connection that stays out of reach fails its statement as a closed one does (kAdoNotOpen).
    void FComeBackIfLost();
    // A statement outside a transaction that failed because the session went: the session is
    // opened again as above, and true when the statement may then be sent once more (pMayRunAgain:
    // it only reads, so running it twice changes nothing; a write only where the client library
    // could not send it). False leaves the failure as it is, the session to come back at the next
    // statement.
    bool FComeBackAfterFailure(const AdoError& pError, bool pMayRunAgain);
    // The settling of a commit whose answer was lost (AdoCommitCheck), which CommitTrans asks.
    AdoCommitCheck& CommitCheck() { return *mCommitCheck; }
    // MariaDB: opens the session again now when it is lost or gone, whatever the user's turn and
    // the program's state (its ending, a timer's own repair), as a lost session comes back before a
    // statement: pAttempts attempts (0: until it is back or the user gives the wait up in the
    // window, or chooses to close without saving), pPauseMs apart (-1: a second), each within
    // pConnectSeconds (0: three). True when the connection is open, at once when it already was.
    // Other drivers: opens a closed connection once. Outside a transaction only.
    bool cComeBack(int pConnectSeconds = 0, int pPauseMs = -1, int pAttempts = 3);
    // Statements of the program's own work under a box (WaitScope::Quiet) let go because the
    // server left them unanswered past a second, over the connection's life: that work is to run
    // again later.
    quint64 cQuietGivenUp() const;
    // Sessions opened again after a loss, over the connection's life.
    quint64 FComeBacks() const;
    // Called on the interface thread once a lost session has come back, before the statement that
    // met its loss is sent: the program renews there what it keeps alive on the session (the
    // user's presence, his model's lock). Process-wide; none by default.
    using ComeBackHook = std::function<void(AdoConnection& pConnection)>;
    static void cSetComeBackHook(ComeBackHook pHook);
    // The user's presses of a key or a mouse button anywhere in the program, counted from the
    // first call on (the interface thread's): his input turns, which tell one command from the
    // next.
    static quint64 cUserInputTurns();
    // Statements inside a transaction: FRequireStanding, before one runs, refuses it (AdoError with
    // transactionEnded()) when the database ended the transaction; FStatementFailed takes the
    // failure of one that ran and gives it back marked with what the failure did to the
    // transaction, which it learns from the database (MariaDB: one read of @@in_transaction).
    void FRequireStanding(const char* pOperation);
    AdoError FStatementFailed(const AdoError& pError);

    // The hold of a run that writes window after window (AdoRunHold) while it stands: each
    // transaction asks it before it begins and before it commits, and is refused once it is lost
    // (AdoError with runHoldLost(); a commit refused so is rolled back).
    void FSetRunHold(AdoRunHold* pHold) { mRunHold = pHold; }
    AdoRunHold* FRunHold() const { return mRunHold; }

    // Queries keeping prepared statements on this connection; each drops them before the
    // connection closes, so no statement outlives the database it was prepared on.
    void FStatementHolderAdd(AdoQuery* pQuery);
    void FStatementHolderRemove(AdoQuery* pQuery);

private:
    // Server errors after which the session, and with it its transaction, is gone.
    static bool FSessionLost(int pCode) { return AdoSession::FLostCode(pCode); }
    // How this connection opens its session: its statements told and run as any of its own, a
    // server's connect in the program's wait, the file's wait, the settings its commands made.
    AdoSession::Opening FOpening();
    // What the runner's last call did to the session, settled (FServerRun).
    void FSessionFate();
    // Whether a lost session may be opened again here and now (the interface thread, outside a
    // transaction, a command not given up, the program not ending, no session lock...).
    bool FComeBackAllowed() const;
    // Opens the lost session again in pAttempts attempts (0: until it has, or the wait is given
    // up), pPauseMs apart, each connecting within pConnectSeconds, off the interface thread in the
    // command's wait; false when it stays out of reach. Then the program renews what it keeps
    // alive on the session (the come-back hook).
    bool FComeBack(int pConnectSeconds, int pPauseMs, int pAttempts);
    // The driver's session given away to end on its own, nobody waiting for what runs on it.
    void FAbandonSession();
    // The collation's place: another database than the last opened makes it learn anew.
    void FCollationPlace();
    void FRequireOpen(const char* pOperation) const;
    // BeginTrans; pWriter false begins SQLite's deferred transaction, for a read.
    void FBeginTrans(bool pWriter);
    void FTransactionEnded();
    // The work of the client that holds the writers' name pName, in the user's words.
    QString FWriterHolderWork(const QString& pName);
    // Ends here a transaction the database ended itself.
    void FEndEnded();
    // Refuses a statement while another runs aside.
    void FRequireNotAside(const char* pOperation) const;

    AdoSessionSettings mSettings;
    // The driver's session, opened again behind this same object when it is lost.
    AdoSession mSession;
    // MariaDB driver: whether the server is MariaDB (1) or MySQL (0); -1 until asked.
    int mServerMariaDb = -1;
    ColumnTypeResolver mColumnTypes;
    bool mInTransaction = false;
    bool mUnitsJoined = false;
    // The database ended the running transaction: why, in its words and number.
    bool mEnded = false;
    QString mEndedMessage;
    int mEndedCode = 0;
    quint64 mDeadlockVictims = 0;
    quint64 mServerEnds = 0;
    quint64 mWritersBusyCount = 0;
    QString mWritersBusyText;
    // The settings the commands made for their work, by key (cKeepSessionSetting), and the named
    // locks of the session (cSessionLockTaken).
    std::map<QString, QString> mSessionSettings;
    std::vector<QString> mSessionLocks;
    // What the collation learnt belongs to this place (driver, server, port and database).
    QString mCollationPlace;
    // The open session reads at REPEATABLE READ for the session (opened with SnapshotAtOpen).
    bool mSnapshotLevel = false;
    std::unique_ptr<AdoConnection> mSnapshotSession;
    bool mInComeBackHook = false;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> mDeferred;
    // MariaDB: the named locks cSerialiseWriters holds until the transaction ends.
    std::vector<QString> mWriterLocks;
    std::vector<AdoQuery*> mStatementHolders;
    AdoRunHold* mRunHold = nullptr;
    std::unique_ptr<AdoCollation> mCollation;
    std::unique_ptr<AdoSqliteFileWait> mFileWait;
    std::unique_ptr<AdoComeBack> mComeBack;
    std::unique_ptr<AdoStatementRunner> mRunner;
    std::unique_ptr<AdoCommitCheck> mCommitCheck;
};
