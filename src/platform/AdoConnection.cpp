#include "platform/AdoConnection.h"

#include "platform/AdoCollation.h"
#include "platform/AdoComeBack.h"
#include "platform/AdoCommitCheck.h"
#include "platform/AdoError.h"
#include "platform/AdoMySqlStatement.h"
#include "platform/AdoQuery.h"
#include "platform/AdoRunHold.h"
#include "platform/AdoSqliteFileWait.h"
#include "platform/AdoSqliteFunctions.h"
#include "platform/AdoStatementRunner.h"
#include "platform/AdoStatementWatch.h"
#include "platform/AdoWaitState.h"
#include "platform/AdoWaitTeller.h"
#include "platform/AdoWriterWatch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

#include <algorithm>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

// The driver's transaction calls, told to the statement observer as the statements they stand for.
// A rollback is the layer's own: it runs even in a command given up.
bool adoTransactionCall(AdoConnection* pConnection, QSqlDatabase& pDatabase, bool (QSqlDatabase::*pCall)(), const char* pText)
{
    const bool layer = pCall == &QSqlDatabase::rollback;
    // A begin given up in its wait is let go like a read: the rollback its caller posts behind it
    // leaves the session as it was (FBeginTrans).
    const AdoConnection::LetGo letGo =
        pCall == &QSqlDatabase::transaction ? AdoConnection::LetGo::Reading : AdoConnection::LetGo::Never;
    // Its own handle of the database: a call let go may outlive this frame and the connection's
    // own handle.
    const auto call = [database = pDatabase, pCall]() mutable { return (database.*pCall)(); };
    if (!AdoStatementWatch::cObserved())
        return pConnection->FServerRun(call, layer, letGo);
    AdoStatementWatch watch(pConnection, QString::fromLatin1(pText));
    const bool done = pConnection->FServerRun(call, layer, letGo);
    watch.cEnd(done);
    return done;
}

const QString kReadOnlySessionLost
    = QStringLiteral("La sesión de consulta ya no es de sólo lectura; la sentencia no se ejecutó");

// A lost session comes back in up to this many attempts, this far apart, each connecting within
// this many seconds.
constexpr int kAdoComeBackAttempts = 3;
constexpr int kAdoComeBackPauseMs = 1000;
constexpr int kAdoComeBackSeconds = 3;

AdoConnection::ComeBackHook& adoComeBackHook()
{
    static AdoConnection::ComeBackHook hook;
    return hook;
}

}  // namespace

AdoConnection::AdoConnection()
    : mFileWait(std::make_unique<AdoSqliteFileWait>()), mRunner(std::make_unique<AdoStatementRunner>(mSession)),
      mCommitCheck(std::make_unique<AdoCommitCheck>(*this))
{
    mSettings.AnswerTimeout = kAdoAnswerTimeoutDefault;
    mFileWait->FSetRunner(mRunner.get());
    mComeBack = std::make_unique<AdoComeBack>(mSession, *mRunner);
}

AdoConnection::~AdoConnection()
{
    cClose();
}

void AdoConnection::cCopySettings(const AdoConnection& pOther)
{
    const bool readOnly = mSettings.ReadOnly;
    const AdoStatementLimits limits = mSettings.Limits;
    const bool snapshot = mSettings.SnapshotAtOpen;
    const bool create = mSettings.CreateIfMissing;
    mSettings = pOther.mSettings;
    mSettings.ReadOnly = readOnly;
    mSettings.Limits = limits;
    mSettings.SnapshotAtOpen = snapshot;
    mSettings.CreateIfMissing = create;
    mSession.FForgetPeer();
    mColumnTypes = pOther.mColumnTypes;
}

bool AdoConnection::cConnected() const
{
    return mSession.cIsOpen();
}

int AdoConnection::Family() const
{
    switch (mSettings.Driver) {
    case AdoDriver::SQLite: return 10;
    case AdoDriver::SqlServer: return 30;
    case AdoDriver::Oracle: return 40;
    case AdoDriver::MariaDB: return 50;
    case AdoDriver::None: break;
    }
    return -1;
}

void AdoConnection::FStatementHolderAdd(AdoQuery* pQuery)
{
    if (std::find(mStatementHolders.begin(), mStatementHolders.end(), pQuery) == mStatementHolders.end())
        mStatementHolders.push_back(pQuery);
}

void AdoConnection::FStatementHolderRemove(AdoQuery* pQuery)
{
    mStatementHolders.erase(std::remove(mStatementHolders.begin(), mStatementHolders.end(), pQuery),
                            mStatementHolders.end());
}

void AdoConnection::cKeepSnapshotSession(std::unique_ptr<AdoConnection> pSession)
{
    // One is kept; another goes at once, as a snapshot's session nobody needs.
    if (!pSession)
        return;
    if (mSnapshotSession || !cConnected()) {
        pSession->cCloseUnwaited();
        return;
    }
    mSnapshotSession = std::move(pSession);
}

void AdoConnection::cRollbackUnwaited()
{
    if (!mInTransaction)
        return;
    if (mSettings.Driver == AdoDriver::MariaDB && mRunner->FHasWorker() && cConnected() && !mRunner->Aside()) {
        mInTransaction = false;
        mEnded = false;
        mRunner->FPostLayerWork([database = mSession.Database()]() mutable { database.rollback(); });
        FTransactionEnded();
        return;
    }
    try {
        RollbackTrans();
    } catch (const AdoError&) {
        // Nothing was written: a transaction the server ended is over too.
    }
}

void AdoConnection::cClose()
{
    // Never under a statement that runs on another thread; its owner closes after it.
    if (mRunner->Aside())
        return;
    // A snapshot's session kept for this connection's place and session goes with it.
    if (mSnapshotSession)
        mSnapshotSession.reset();
    mSnapshotLevel = false;
    mRunner->FLetGoWaitEnd();
    // Taken out first: a holder's drop calls back to remove itself.
    const std::vector<AdoQuery*> holders = std::move(mStatementHolders);
    mStatementHolders.clear();
    for (AdoQuery* holder : holders)
        holder->FStatementsDrop();
    if (mSession.cIsOpen() && mInTransaction)
        adoTransactionCall(this, mSession.Database(), &QSqlDatabase::rollback, "ROLLBACK");
    mSession.cClose();
    const bool ended = mInTransaction;
    mInTransaction = false;
    mEnded = false;
    mRunner->FConnectionClosed();
    mFileWait->FBusyEnded();
    mServerMariaDb = -1;
    if (ended)
        FTransactionEnded();
}

void AdoConnection::cCloseUnwaited()
{
    if (mSettings.Driver != AdoDriver::MariaDB || mRunner->Aside() || !mRunner->FHasWorker() || !cConnected()) {
        cClose();
        return;
    }
    mSnapshotSession.reset();
    mSnapshotLevel = false;
    // The statements the queries keep go to the connection's thread, behind what it runs.
    const std::vector<AdoQuery*> holders = std::move(mStatementHolders);
    mStatementHolders.clear();
    for (AdoQuery* holder : holders)
        holder->FStatementsDrop();
    FAbandonSession();
    const bool ended = mInTransaction;
    mInTransaction = false;
    mEnded = false;
    mWriterLocks.clear();
    mRunner->FConnectionClosed();
    mServerMariaDb = -1;
    if (ended)
        FTransactionEnded();
}

void AdoConnection::FAbandonSession()
{
    // The session, its thread and its driver go to a thread of their own, which waits for the
    // work under way and then closes and forgets them; this connection goes on closed, with a
    // name and a thread of its own.
    std::pair<QSqlDatabase, QString> given = mSession.FGiveAway();
    mRunner->FAbandonWorker(
        [database = given.first]() mutable {
            database.close();
            database = QSqlDatabase();
        },
        [name = given.second] { QSqlDatabase::removeDatabase(name); });
}

AdoCollation& AdoConnection::Collation()
{
    if (!mCollation)
        mCollation = std::make_unique<AdoCollation>(*this);
    return *mCollation;
}

void AdoConnection::FCollationPlace()
{
    const QString place = QString::number(int(mSettings.Driver)) + u'|' + mSettings.Server + u'|'
                          + QString::number(mSettings.Port) + u'|' + mSettings.DatabaseName;
    if (place == mCollationPlace)
        return;
    mCollationPlace = place;
    // The same object learns the other database's rules: a command holding it keeps a valid one.
    if (mCollation)
        mCollation->cReset();
}

QSqlDatabase& AdoConnection::database()
{
    mRunner->FLetGoSettle();
    return mSession.Database();
}

bool AdoConnection::cRunsAside() const
{
    return mRunner->Aside() || mRunner->FLetGoPending();
}

bool AdoConnection::cWaitingForWriters() const
{
    return mRunner->WaitingForWriters();
}

quint64 AdoConnection::cQuietGivenUp() const
{
    return mRunner->QuietGivenUp();
}

AdoSession::Opening AdoConnection::FOpening()
{
    AdoSession::Opening opening;
    opening.Exec = [this](QSqlQuery& pQuery, const QString& pText) { return AdoStatementWatch::cExec(this, pQuery, pText); };
    opening.Connect = [this](const std::function<bool()>& pConnect) { return mComeBack->FOpenAside(pConnect, 0); };
    opening.InstallFileWait = [this](sqlite3* pHandle) { mFileWait->FInstall(pHandle); };
    for (const auto& [key, statement] : mSessionSettings)
        opening.Setup << statement;
    return opening;
}

bool AdoConnection::cOpen(QString* pError)
{
    if (mRunner->Aside()) {
        if (pError)
            *pError = adoWaitsForAnother();
        return false;
    }
    cClose();
    FCollationPlace();
    // Whatever named lock a session held went with it: a new session holds none.
    mSessionLocks.clear();
    QString error;
    bool ok = mSession.cOpen(mSettings, FOpening(), &error);
    if (!ok && mSession.OpenLetGo()) {
        // A connect given up while under way: it ends on its own, as a session nobody waits for.
        FAbandonSession();
    }
    mFileWait->FBusyEnded();
    if (ok) {
        if (mSettings.Driver == AdoDriver::MariaDB && mSettings.SnapshotAtOpen && !mSettings.ReadOnly) {
            mInTransaction = true;
            mEnded = false;
            mSnapshotLevel = true;
        }
        if (mSettings.Driver == AdoDriver::MariaDB && mSettings.ReadOnly) {
            try {
                FRequireReadOnlySession();
            } catch (const AdoError& failure) {
                error = failure.message();
                ok = false;
            }
        }
    }
    if (!ok) {
        cClose();
        if (error.isEmpty())
            error = QStringLiteral("Connection error");
    } else {
        mComeBack->FOpened();
    }
    if (pError)
        *pError = ok ? QString() : error;
    return ok;
}

void AdoConnection::FRequireReadOnlySession()
{
    if (!mSettings.ReadOnly)
        return;
    FRequireOpen("Open");
    if (sqlite3* handle = mSession.SqliteHandle()) {
        if (sqlite3_db_readonly(handle, "main") != 1)
            throw AdoError(kReadOnlySessionLost);
        return;
    }
    if (mSettings.Driver != AdoDriver::MariaDB)
        return;
    QSqlQuery query(mSession.Database());
    // A check the server did not answer says nothing of the session's mode: its own failure (a
    // session lost, a wait given up) goes on, and the session comes back as any does.
    if (!AdoStatementWatch::cExec(this, query, mSession.ReadOnlyCheck())) {
        const QSqlError failure = query.lastError();
        throw AdoError(QStringLiteral("Open: %1").arg(kfgAdoErrorText(failure)), failure.nativeErrorCode().toInt(), false);
    }
    if (!query.next() || query.value(0).toInt() != 1)
        throw AdoError(kReadOnlySessionLost);
}

QString AdoConnection::FBoundStatementText(const QString& pText, int pSeconds)
{
    if (pSeconds <= 0 || mSettings.Driver != AdoDriver::MariaDB || !cConnected())
        return pText;
    if (mServerMariaDb < 0) {
        QSqlQuery version(mSession.Database());
        mServerMariaDb = AdoStatementWatch::cExec(this, version, QStringLiteral("SELECT VERSION()")) && version.next()
                                 && version.value(0).toString().contains(QStringLiteral("MariaDB"), Qt::CaseInsensitive)
                             ? 1
                             : 0;
    }
    if (mServerMariaDb == 1)
        return QStringLiteral("SET STATEMENT max_statement_time=%1 FOR ").arg(pSeconds) + pText;
    // MySQL bounds only the time of a SELECT, through a hint right after its first word.
    const QString text = pText.trimmed();
    if (!text.startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive) || (text.size() > 6 && !text[6].isSpace()))
        return pText;
    return text.left(6) + QStringLiteral(" /*+ MAX_EXECUTION_TIME(%1) */").arg(qint64(pSeconds) * 1000) + text.mid(6);
}

void AdoConnection::FRequireNotAside(const char* pOperation) const
{
    // One thread at a time: a window's event handled while a wait's statement runs elsewhere. The
    // refusal may reach a box: it is in the user's words.
    Q_UNUSED(pOperation);
    if (mRunner->Aside())
        throw AdoError(adoWaitsForAnother());
}

void AdoConnection::FRequireOpen(const char* pOperation) const
{
    FRequireNotAside(pOperation);
    if (!cConnected())
        throw AdoError(QStringLiteral("%1: the connection is not open").arg(QLatin1String(pOperation)), kAdoNotOpen,
                       mSettings.Driver == AdoDriver::SQLite);
}

bool AdoConnection::FServerRun(const std::function<bool()>& pRun, bool pLayer, LetGo pLetGo)
{
    bool done = false;
    try {
        done = mRunner->FServerRun(pRun, pLayer, pLetGo, mInTransaction);
    } catch (...) {
        FSessionFate();
        mFileWait->FBusyEnded();
        throw;
    }
    FSessionFate();
    mFileWait->FBusyEnded();
    return done;
}

bool AdoConnection::FPrepare(QSqlQuery& pQuery, const QString& pText, bool pLayer)
{
    return FServerRun([&] { return pQuery.prepare(pText); }, pLayer);
}

void AdoConnection::FSessionFate()
{
    switch (mRunner->FTakeFate()) {
    case AdoStatementRunner::Fate::Kept:
        break;
    case AdoStatementRunner::Fate::Went:
        // The statement failed because the session is gone (the network dropped it, the server
        // ended it): it comes back before the next statement.
        mComeBack->FMarkLost();
        break;
    case AdoStatementRunner::Fate::Ended:
        // The rollback would wait for the silent server: the session was ended, and the server
        // rolls its transaction back when it learns of it; the command's later statements would
        // wait for it again, so it comes back at the user's next command.
        cClose();
        mComeBack->FMarkLost(true);
        break;
    }
}

void AdoConnection::cKeepSessionSetting(const QString& pKey, const QString& pStatement)
{
    if (mSettings.Driver != AdoDriver::MariaDB)
        return;
    if (pStatement.isEmpty())
        mSessionSettings.erase(pKey);
    else
        mSessionSettings[pKey] = pStatement;
}

void AdoConnection::cSessionLockTaken(const QString& pName)
{
    if (mSettings.Driver == AdoDriver::MariaDB && std::find(mSessionLocks.begin(), mSessionLocks.end(), pName) == mSessionLocks.end())
        mSessionLocks.push_back(pName);
}

void AdoConnection::cSessionLockReleased(const QString& pName)
{
    mSessionLocks.erase(std::remove(mSessionLocks.begin(), mSessionLocks.end(), pName), mSessionLocks.end());
}

bool AdoConnection::FComeBackAllowed() const
{
    if (mInTransaction || mRunner->Aside() || mSettings.Driver != AdoDriver::MariaDB || adoCommandWait().GivenUp
        || mRunner->RowWaitGivenUp() || adoEnding().load() || adoNoComeBack() > 0 || adoBoundedWaits() > 0
        || !adoWriterWaitHook())
        return false;
    // A named lock of the lost session is gone with it: the work that took it does not go on as
    // though it held it.
    if (!mSessionLocks.empty())
        return false;
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

void AdoConnection::FComeBackIfLost()
{
    if (mSettings.Driver != AdoDriver::MariaDB || mInTransaction || mRunner->Aside())
        return;
    // A session that went since the connection's last statement (the network dropped it, the
    // server ended it or restarted) is found before a statement is sent to it: the socket says so
    // at no cost. Never beside a statement that still runs on the connection's thread.
    if (!mComeBack->Lost() && cConnected() && !mRunner->FWorkerBusy() && mSession.cGone()) {
        cClose();
        mComeBack->FMarkLost();
    }
    if (!mComeBack->Lost() || !FComeBackAllowed())
        return;
    // Attempts that failed a moment ago are made again at the user's next command, not at each of
    // the statements this one goes on with.
    if (!mComeBack->FDueNow())
        return;
    FComeBack(kAdoComeBackSeconds, kAdoComeBackPauseMs, kAdoComeBackAttempts);
}

bool AdoConnection::FComeBack(int pConnectSeconds, int pPauseMs, int pAttempts)
{
    const bool opened = mComeBack->FAttempts(
        [this](int pSeconds) {
            const int connect = mSettings.ConnectTimeout;
            mSettings.ConnectTimeout = pSeconds;
            const bool done = cOpen();
            mSettings.ConnectTimeout = connect;
            return done;
        },
        mSettings.UserName, mSettings.Password, mSettings.DatabaseName, pConnectSeconds, pPauseMs, pAttempts);
    // Still out of reach: the statement fails as on a closed connection, and the user's next
    // command tries again.
    if (!opened) {
        cClose();
        mComeBack->FMarkLost(true);
        return false;
    }
    // What the program keeps alive on the session (the user's presence, his model's lock) is
    // renewed now, before the command's own statement.
    if (adoComeBackHook() && !mInComeBackHook) {
        const ComeBackHook hook = adoComeBackHook();
        mInComeBackHook = true;
        try {
            hook(*this);
        } catch (...) {
            // The program's renewal is its own: the statement goes on whatever it met.
        }
        mInComeBackHook = false;
    }
    return cConnected();
}

bool AdoConnection::cComeBack(int pConnectSeconds, int pPauseMs, int pAttempts)
{
    if (mInTransaction || mRunner->Aside())
        return cConnected();
    if (mSettings.Driver != AdoDriver::MariaDB)
        return cConnected() || cOpen();
    if (cConnected() && !mComeBack->Lost() && !mRunner->FWorkerBusy() && !mSession.cGone())
        return true;
    cClose();
    mComeBack->FMarkLost();
    // A session lock went with the lost session: no session comes back under the work that took it.
    if (!mSessionLocks.empty())
        return false;
    const QCoreApplication* application = QCoreApplication::instance();
    if (!adoWriterWaitHook() || !application || QThread::currentThread() != application->thread()) {
        if (cOpen())
            return true;
        mComeBack->FMarkLost();
        return false;
    }
    return FComeBack(pConnectSeconds > 0 ? pConnectSeconds : kAdoComeBackSeconds,
                     pPauseMs >= 0 ? pPauseMs : kAdoComeBackPauseMs, pAttempts);
}

bool AdoConnection::FComeBackAfterFailure(const AdoError& pError, bool pMayRunAgain)
{
    if (mSettings.Driver != AdoDriver::MariaDB || !FSessionLost(pError.code()) || pError.code() == kAdoNotOpen
        || pError.rowWaitGivenUp() || mInTransaction)
        return false;
    mComeBack->FMarkLost();
    // A statement whose answer was lost may have done its work: a write is never sent twice. The
    // client library says "gone away" only where it could not send the statement at all.
    if (!pMayRunAgain && pError.code() != 2006)
        return false;
    if (!FComeBackAllowed())
        return false;
    cClose();
    return FComeBack(kAdoComeBackSeconds, kAdoComeBackPauseMs, kAdoComeBackAttempts);
}

AdoConnection::RowLockWaits::RowLockWaits(AdoConnection* pConnection)
{
    // The wait is shown by the interface thread's windows; a statement of another thread (a
    // refresh of its own) runs as it always did.
    const QCoreApplication* application = QCoreApplication::instance();
    if (!pConnection || pConnection->Driver() != AdoDriver::MariaDB || !application
        || QThread::currentThread() != application->thread())
        return;
    if (pConnection->Runner().FRowWaitsEnter())
        mConnection = pConnection;
}

AdoConnection::RowLockWaits::~RowLockWaits()
{
    if (mConnection)
        mConnection->Runner().FRowWaitsLeave();
}

bool AdoConnection::RowLockWaits::cGivenUp() const
{
    return mConnection && mConnection->Runner().RowWaitGivenUp();
}

bool AdoConnection::cLost() const
{
    return mComeBack->Lost();
}

quint64 AdoConnection::FComeBacks() const
{
    return mComeBack->ComeBacks();
}

void AdoConnection::cSetComeBackHook(ComeBackHook pHook)
{
    adoComeBackHook() = std::move(pHook);
}

quint64 AdoConnection::cUserInputTurns()
{
    return AdoComeBack::cInputTurns();
}

namespace {

AdoConnection::StatementHook& adoStatementHook()
{
    static AdoConnection::StatementHook hook;
    return hook;
}

}  // namespace

bool AdoConnection::cTransactionStands()
{
    if (!mInTransaction)
        return false;
    // A statement that failed past the layer (or one whose failure it did not see) may have
    // ended it: SQLite says so at no cost.
    if (!mEnded && mSession.SqliteHandle() && sqlite3_get_autocommit(mSession.SqliteHandle()) != 0) {
        mEnded = true;
        mEndedMessage = QStringLiteral("the database rolled the transaction back");
        mEndedCode = SQLITE_ABORT;
        ++mServerEnds;
    }
    return !mEnded;
}

AdoError AdoConnection::cTransactionEnd() const
{
    AdoError error(mEndedMessage, mEndedCode, mSession.SqliteHandle() != nullptr || mSettings.Driver == AdoDriver::SQLite);
    error.FSetEnded(mServerEnds > 0);
    return error;
}

void AdoConnection::FRequireStanding(const char* pOperation)
{
    FRequireNotAside(pOperation);
    if (!mInTransaction || cTransactionStands())
        return;
    AdoError error(QStringLiteral("%1: the database had ended the transaction (%2)").arg(QLatin1String(pOperation), mEndedMessage),
                   mEndedCode, mSession.SqliteHandle() != nullptr || mSettings.Driver == AdoDriver::SQLite);
    error.FSetEnded(true);
    throw error;
}

AdoError AdoConnection::FStatementFailed(const AdoError& pError)
{
    AdoError error = pError;
    // The session is gone: the next statement outside a transaction opens it again.
    if (mSettings.Driver == AdoDriver::MariaDB && FSessionLost(error.code()) && error.code() != kAdoNotOpen)
        mComeBack->FMarkLost();
    if (!mInTransaction || error.transactionEnded())
        return error;
    // A command the user gave up: the program stopped it, the server ended nothing, and its
    // rollback is what comes; asking would cost a round trip on a slow server.
    if (error.rowWaitGivenUp() && mSettings.Driver == AdoDriver::MariaDB && cConnected())
        return error;
    if (mEnded) {
        error.FSetEnded(true);
        return error;
    }
    if (error.deadlockVictim())
        ++mDeadlockVictims;
    bool ended = false;
    if (sqlite3* handle = mSession.SqliteHandle()) {
        ended = sqlite3_get_autocommit(handle) != 0;
    } else if (!cConnected() || FSessionLost(error.code())) {
        ended = true;
    } else if (mSettings.Driver == AdoDriver::MariaDB) {
        // The server knows: a deadlock's victim is rolled back whole, a lock wait's time-out
        // only the statement (unless the server is set otherwise), a named lock's deadlock
        // nothing.
        QSqlQuery probe(mSession.Database());
        bool asked = false;
        {
            const AdoStatementRunner::LayerScope layer(*mRunner);
            asked = AdoStatementWatch::cExec(this, probe, QStringLiteral("SELECT @@in_transaction")) && probe.next();
        }
        if (asked)
            ended = probe.value(0).toInt() == 0;
        else if (probe.lastError().nativeErrorCode().toInt() == 1193)
            ended = error.deadlockVictim();  // MySQL has no such variable; a deadlock rolls back there
        else
            ended = true;  // the probe itself found no session
    }
    if (ended) {
        mEnded = true;
        mEndedMessage = error.message();
        mEndedCode = error.code();
        ++mServerEnds;
    }
    error.FSetEnded(ended);
    return error;
}

void AdoConnection::FEndEnded()
{
    // Nothing is left to undo; the rollback only tells the driver, which may answer that no
    // transaction is open.
    if (cConnected())
        adoTransactionCall(this, mSession.Database(), &QSqlDatabase::rollback, "ROLLBACK");
    mInTransaction = false;
    mEnded = false;
    FTransactionEnded();
}

void AdoConnection::BeginTrans()
{
    FBeginTrans(true);
}

void AdoConnection::FBeginTrans(bool pWriter)
{
    FComeBackIfLost();
    FRequireOpen("BeginTrans");
    if (mInTransaction)
        throw AdoError(QStringLiteral("BeginTrans: a transaction is already open"));
    // A run that lost the repository to the others writes nothing more.
    if (mRunHold && pWriter && !mRunHold->cAlive()) {
        AdoError lost(QStringLiteral("BeginTrans: the run's hold of the repository was lost"));
        lost.FSetEnded(true);
        lost.FSetRunHoldLost();
        throw lost;
    }
    if (sqlite3* handle = pWriter ? mSession.SqliteHandle() : nullptr) {
        // Straight to the library, as a savepoint goes: its code tells a busy file.
        const QString begin = QStringLiteral("BEGIN IMMEDIATE");
        AdoStatementWatch watch(this, begin);
        const int begun = sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        mFileWait->FBusyEnded();
        if (begun != SQLITE_OK)
            throw AdoError(QStringLiteral("BeginTrans: ") + QString::fromUtf8(sqlite3_errmsg(handle)).trimmed(),
                           sqlite3_extended_errcode(handle), true);
        watch.cEnd(true);
    } else {
        bool begun = false;
        try {
            begun = adoTransactionCall(this, mSession.Database(), &QSqlDatabase::transaction, "BEGIN");
        } catch (const AdoError&) {
            // Given up in its wait, the begin still runs on the connection's thread: the rollback
            // behind it, which nobody waits for, ends what it began before anything else is sent.
            if (mRunner->FPostsLayerWork())
                mRunner->FPostLayerWork([database = mSession.Database()]() mutable { database.rollback(); });
            throw;
        }
        if (!begun) {
            const QSqlError failure = mSession.Database().lastError();
            throw AdoError(QStringLiteral("BeginTrans: %1").arg(kfgAdoErrorText(failure)),
                           failure.nativeErrorCode().toInt(), mSession.SqliteHandle() != nullptr);
        }
    }
    mInTransaction = true;
    mEnded = false;
}

void AdoConnection::BeginReadSnapshot()
{
    FComeBackIfLost();
    FRequireOpen("BeginReadSnapshot");
    if (mInTransaction)
        throw AdoError(QStringLiteral("BeginReadSnapshot: a transaction is already open"));
    if (mSettings.Driver != AdoDriver::MariaDB && !mSession.SqliteHandle()) {
        BeginTrans();
        return;
    }
    QSqlQuery query(mSession.Database());
    const auto refused = [&](const char* pStep) {
        const QSqlError failure = query.lastError();
        return AdoError(QStringLiteral("BeginReadSnapshot (%1): %2").arg(QLatin1String(pStep), kfgAdoErrorText(failure)),
                        failure.nativeErrorCode().toInt(), mSession.SqliteHandle() != nullptr);
    };
    if (mSettings.Driver == AdoDriver::MariaDB) {
        // The level is set for the next transaction only: the session keeps its own. A snapshot's
        // own session reads at it already.
        if (!mSnapshotLevel && !AdoStatementWatch::cExec(this, query, QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ")))
            throw refused("isolation");
        if (!AdoStatementWatch::cExec(this, query, QStringLiteral("START TRANSACTION WITH CONSISTENT SNAPSHOT, READ ONLY")))
            throw refused("start");
        mInTransaction = true;
        mEnded = false;
        return;
    }
    FBeginTrans(false);
    // A deferred transaction takes its read lock at its first read: the state is this one.
    if (!AdoStatementWatch::cExec(this, query, QStringLiteral("SELECT count(*) FROM sqlite_master")) || !query.next()) {
        const AdoError error = refused("first read");
        query.finish();
        RollbackTrans();
        throw error;
    }
    query.finish();
}

void AdoConnection::CommitTrans()
{
    FRequireOpen("CommitTrans");
    if (!mInTransaction)
        throw AdoError(QStringLiteral("CommitTrans: no transaction is open"));
    try {
        FRequireStanding("CommitTrans");
    } catch (const AdoError&) {
        // Never a success over work that is gone.
        FEndEnded();
        throw;
    }
    // A run that lost its hold of the repository keeps nothing of its window.
    if (mRunHold)
        mRunHold->FCommitAsked();
    // On a server the commit goes with its mark, so that a lost answer is settled from the rows.
    const bool marked = mCommitCheck->FApplies();
    AdoError failure{QString()};
    if (marked ? !mCommitCheck->FCommit(failure)
               : !adoTransactionCall(this, mSession.Database(), &QSqlDatabase::commit, "COMMIT")) {
        if (!marked) {
            const QSqlError refusal = mSession.Database().lastError();
            failure = AdoError(QStringLiteral("CommitTrans: %1").arg(kfgAdoErrorText(refusal)),
                               refusal.nativeErrorCode().toInt(), mSession.SqliteHandle() != nullptr);
        }
        AdoError error = FStatementFailed(failure);
        if (error.transactionEnded())
            FEndEnded();
        // Its answer lost: done where the rows say it committed, else refused as not written (or
        // as not known).
        if (marked && mCommitCheck->FSettled(error))
            return;
        throw error;
    }
    mInTransaction = false;
    FTransactionEnded();
}

void AdoConnection::RollbackTrans()
{
    FRequireOpen("RollbackTrans");
    if (!mInTransaction)
        throw AdoError(QStringLiteral("RollbackTrans: no transaction is open"));
    if (mRunner->FPostsLayerWork()) {
        // On the connection's thread, behind a statement let go: nobody waits for it, and the
        // connection sends nothing before it.
        mInTransaction = false;
        mEnded = false;
        mRunner->FPostLayerWork([database = mSession.Database()]() mutable { database.rollback(); });
        FTransactionEnded();
        return;
    }
    const bool ended = !cTransactionStands();
    mInTransaction = false;
    mEnded = false;
    // A transaction the database ended has nothing left to undo, and SQLite says no transaction
    // is open.
    const bool rolledBack = adoTransactionCall(this, mSession.Database(), &QSqlDatabase::rollback, "ROLLBACK") || ended;
    FTransactionEnded();
    if (!rolledBack)
        throw AdoError(QStringLiteral("RollbackTrans: %1").arg(kfgAdoErrorText(mSession.Database().lastError())));
}

bool AdoConnection::cDeferWhileInTransaction(QObject* pContext, std::function<void()> pWork)
{
    if (!mInTransaction)
        return false;
    mDeferred.emplace_back(pContext, std::move(pWork));
    return true;
}

QString AdoConnection::cWriterWorkWords(WriterWork pWork)
{
    switch (pWork) {
    case WriterWork::RestoringBackup: return QStringLiteral("está restaurando un backup");
    case WriterWork::Deleting: return QStringLiteral("está borrando un proyecto, un grupo o modelos");
    case WriterWork::ImportingIntoProject: return QStringLiteral("está importando modelos en este proyecto");
    case WriterWork::CopyingIntoProject: return QStringLiteral("está copiando modelos en este proyecto");
    case WriterWork::CreatingProject: return QStringLiteral("está creando un proyecto");
    case WriterWork::ImportingWorkbook: return QStringLiteral("está importando un proyecto desde un libro de Excel");
    case WriterWork::AssigningViews: return QStringLiteral("está asignando vistas de usuario");
    case WriterWork::ApplyingTheme: return QStringLiteral("está aplicando un tema de colores a todos los modelos");
    case WriterWork::RepairingModels: return QStringLiteral("está reparando todos los modelos del repositorio");
    case WriterWork::Unsaid: break;
    }
    return adoUnsaidWorkWords();
}

void AdoConnection::cSetStatementHook(StatementHook pHook)
{
    adoStatementHook() = std::move(pHook);
}

void AdoConnection::FStatementAbout(const AdoQuery& pQuery)
{
    if (!adoStatementHook())
        return;
    // A copy: the hook may set another one, or none.
    const StatementHook hook = adoStatementHook();
    hook(pQuery);
}

namespace {

constexpr int kAdoWriterWorks = int(AdoConnection::WriterWork::RepairingModels);
// A wait given up while the server has not answered for this long ends the session instead of
// rolling back over it.
constexpr qint64 kAdoWaitSilentMs = 200;
// What a statement run aside may still take after it was given up, before its session is cut.
constexpr int kAdoAsideGraceMs = 100;
// A wait given up while its own session heard nothing: how long this connection may take to
// answer before it counts as silent too (a server may take no new connection and still answer
// the ones it has).
constexpr int kAdoWaitProbeMs = 80;

QString adoWriterWorkLock(const QString& pName, int pWork)
{
    return pName + QStringLiteral("#") + QString::number(pWork);
}

QString adoWritersBusyText(const QString& pWork, int pSeconds)
{
    QString text = QStringLiteral("Otro usuario del repositorio %1.\r\n\r\n").arg(pWork);
    if (pSeconds > 0)
        text += QStringLiteral("Esta operación esperó %1 segundos a que terminara y no se realizó; ").arg(pSeconds);
    else
        text += QStringLiteral("Esta operación no se realizó; ");
    return text + QStringLiteral("puede intentarla de nuevo cuando él termine.");
}

QString adoWritersLostText(const QString& pWork)
{
    return QStringLiteral("Otro usuario del repositorio %1.\r\n\r\nSe perdió la conexión con el repositorio mientras "
                          "esta operación esperaba a que terminara; no se realizó y puede intentarla de nuevo.")
        .arg(pWork);
}

// The work of the holder, from the watch's answer about the name and its works' names.
QString adoHeldWork(const std::vector<bool>& pHeld)
{
    for (size_t work = 1; work < pHeld.size(); ++work)
        if (pHeld[work])
            return AdoConnection::cWriterWorkWords(AdoConnection::WriterWork(int(work)));
    return AdoConnection::cWriterWorkWords(AdoConnection::WriterWork::Unsaid);
}

// Runs pText with pValues at its markers once on pConnection's MariaDB session, through the client
// library in one round trip; what it gave in pOutcome. Its answer, as FServerRun's.
bool adoRunOnceOwn(AdoConnection& pConnection, const QString& pText, const std::vector<QVariant>& pValues,
                   AdoMySqlStatement::Outcome& pOutcome)
{
    QVariantList told;
    if (AdoStatementWatch::cObserved())
        for (const QVariant& value : pValues)
            told << value;
    AdoStatementWatch watch(&pConnection, pText, told);
    const QSqlDatabase& database = pConnection.database();
    const bool done = pConnection.FServerRun([&] {
        // The session's handle as it is when the statement runs.
        void* handle = AdoMySqlStatement::cClientHandle(database);
        if (!handle)
            return false;
        AdoMySqlStatement::cRunOnce(handle, pText, pValues, pOutcome);
        return pOutcome.Run == AdoMySqlRun::Done;
    });
    watch.cEnd(done);
    return done;
}

}  // namespace

QString AdoConnection::FWriterHolderWork(const QString& pName)
{
    QStringList columns;
    std::vector<QVariant> names;
    for (int work = 1; work <= kAdoWriterWorks; ++work) {
        columns << QStringLiteral("IS_USED_LOCK(SHA1(CONCAT(DATABASE(), '.', ?)))");
        names.emplace_back(adoWriterWorkLock(pName, work));
    }
    AdoMySqlStatement::Outcome outcome;
    if (adoRunOnceOwn(*this, QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")), names, outcome) && outcome.Rows.cRows() > 0)
        for (int work = 1; work <= kAdoWriterWorks && work <= outcome.Rows.cColumns(); ++work)
            if (!outcome.Rows.cRow(0)[work - 1].isNull())
                return cWriterWorkWords(WriterWork(work));
    return cWriterWorkWords(WriterWork::Unsaid);
}

AdoError AdoConnection::cWritersBusyError(const QString& pWork)
{
    AdoError busy(adoWritersBusyText(pWork, 0));
    busy.FSetWritersBusy();
    return busy;
}

QString AdoConnection::cWritersHolder(const QString& pName)
{
    FRequireOpen("cWritersHolder");
    FRequireNotAside("cWritersHolder");
    if (mSettings.Driver != AdoDriver::MariaDB)
        return QString();
    QStringList columns;
    std::vector<QVariant> names{QVariant(pName)};
    for (int work = 0; work <= kAdoWriterWorks; ++work)
        columns << QStringLiteral("IS_USED_LOCK(SHA1(CONCAT(DATABASE(), '.', ?)))");
    for (int work = 1; work <= kAdoWriterWorks; ++work)
        names.emplace_back(adoWriterWorkLock(pName, work));
    // One round trip: the driver's preparation, reset and execution were three.
    AdoMySqlStatement::Outcome outcome;
    if (!adoRunOnceOwn(*this, QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")), names, outcome)
        || outcome.Rows.cRows() < 1 || outcome.Rows.cColumns() < kAdoWriterWorks + 1) {
        const QString text = outcome.Failure.Text.trimmed().isEmpty() ? QStringLiteral("QMYSQL: Unable to execute statement")
                                                                    : outcome.Failure.Text.trimmed();
        throw AdoError(QStringLiteral("cWritersHolder: %1").arg(text), outcome.Failure.Number, false);
    }
    const QVariant* row = outcome.Rows.cRow(0);
    if (row[0].isNull())
        return QString();
    for (int work = 1; work <= kAdoWriterWorks; ++work)
        if (!row[work].isNull())
            return cWriterWorkWords(WriterWork(work));
    return cWriterWorkWords(WriterWork::Unsaid);
}

bool AdoConnection::cGivenUpOnSlowServer() const
{
    return mRunner->GivenUpSlow();
}

bool AdoConnection::cAnswersWithin(int pMilliseconds)
{
    if (!cConnected() || mRunner->Aside())
        return false;
    if (mSettings.Driver != AdoDriver::MariaDB)
        return true;
    bool answered = false;
    const AdoStatementRunner::AsideEnd end = mRunner->FRunAside(
        [&] {
            QSqlQuery probe(mSession.Database());
            answered = AdoStatementWatch::cExec(this, probe, QStringLiteral("SELECT 1")) && probe.next();
        },
        pMilliseconds, nullptr, 0);
    if (end != AdoStatementRunner::AsideEnd::Cut)
        return answered;
    cClose();
    mComeBack->FMarkLost(true);
    return false;
}

void AdoConnection::cLeaveFileToOthers() const
{
    if (mSettings.Driver == AdoDriver::SQLite)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void AdoConnection::cSerialiseWriters(const QString& pName, const QString& pTable, WriterWork pWork,
                                      const QString& pWaitWords, const QString& pAlsoHold)
{
    FRequireOpen("cSerialiseWriters");
    if (!mInTransaction)
        throw AdoError(QStringLiteral("cSerialiseWriters: no transaction is open"));
    FRequireStanding("cSerialiseWriters");
    using AsideEnd = AdoStatementRunner::AsideEnd;
    // Shared with the connection's thread, where a first try given up may still run.
    auto statement = std::make_shared<QSqlQuery>(mSession.Database());
    QSqlQuery& query = *statement;
    struct statementDrop
    {
        AdoStatementRunner& Runner;
        std::shared_ptr<QSqlQuery>& Statement;
        ~statementDrop() { Runner.FDropStatement(std::move(Statement)); }
    } const drop{*mRunner, statement};
    const auto failed = [&](QSqlQuery& pQuery) {
        const QSqlError failure = pQuery.lastError();
        return FStatementFailed(AdoError(QStringLiteral("cSerialiseWriters: %1").arg(kfgAdoErrorText(failure)),
                                         failure.nativeErrorCode().toInt(), mSession.SqliteHandle() != nullptr));
    };
    if (mSettings.Driver == AdoDriver::SQLite) {
        bool plain = !pTable.isEmpty();
        for (const QChar c : pTable)
            plain = plain && (c.isLetterOrNumber() || c == u'_') && c.unicode() < 128;
        if (!plain)
            throw AdoError(QStringLiteral("cSerialiseWriters: not a table name: ") + pTable);
        // A write statement takes the write lock even when it matches no row.
        if (!AdoStatementWatch::cExec(this, query, QStringLiteral("DELETE FROM %1 WHERE 0").arg(pTable)))
            throw failed(query);
        return;
    }
    if (mSettings.Driver != AdoDriver::MariaDB)
        return;
    if (std::find(mWriterLocks.begin(), mWriterLocks.end(), pName) != mWriterLocks.end())
        return;
    const WriterWaitHook hook = adoWriterWaitHook();
    // Without a hook to show the wait and let the user give it up, well inside the time the
    // client waits for any answer; with one, for as long as the other works.
    const int bound = mSettings.AnswerTimeout > 0 ? std::clamp(mSettings.AnswerTimeout / 2, 1, 30) : 30;
    const bool said = pWork != WriterWork::Unsaid;
    // The work's own name is taken with the name, so that who waits can tell what the holder does.
    // Prepared by the first try itself, off this thread: a Cancelar during the preparation lets it
    // go with the try.
    const bool also = !pAlsoHold.isEmpty();
    const QString alsoText = also ? QStringLiteral(" + 0 * COALESCE(GET_LOCK(SHA1(CONCAT(DATABASE(), '.', ?)), 0), 0)") : QString();
    const QString lockText =
        said ? QStringLiteral("SELECT IF(GET_LOCK(SHA1(CONCAT(DATABASE(), '.', ?)), ?) = 1, "
                              "1 + COALESCE(GET_LOCK(SHA1(CONCAT(DATABASE(), '.', ?)), 0), 0)%1, 0)")
                   .arg(alsoText)
        : also ? QStringLiteral("SELECT IF(GET_LOCK(SHA1(CONCAT(DATABASE(), '.', ?)), ?) = 1, 1%1, 0)").arg(alsoText)
               : QStringLiteral("SELECT GET_LOCK(SHA1(CONCAT(DATABASE(), '.', ?)), ?)");
    // Through the client library's own statement, prepared in the round trip of the first try and
    // executed alone by the later ones: the driver's prepared the text apart and reset it before
    // every try. The lock's answer is read as a number, whatever type its column takes.
    auto own = std::make_shared<AdoMySqlStatement>(AdoMySqlStatement::cClientHandle(mSession.Database()), lockText);
    const struct ownDrop
    {
        AdoStatementRunner& Runner;
        std::shared_ptr<AdoMySqlStatement>& Statement;
        ~ownDrop() { Runner.FDropStatement(std::move(Statement)); }
    } dropOwn{*mRunner, own};
    // A try holds what it works on itself: given up, it ends on the connection's thread, and
    // the name it may take then is released with the transaction.
    struct tryState
    {
        // LetGo: the caller went on; Telling: the try tells its failure, waited for.
        std::mutex Gate;
        bool LetGo = false;
        bool Telling = false;
        std::atomic<bool> Had{false};
        QString HeldWork;
    };
    const QString workLock = said ? adoWriterWorkLock(pName, int(pWork)) : QString();
    // Waits up to pSeconds for the name; pHolder: the holder's work is read too when it is held.
    const auto tryJob = [&](const std::shared_ptr<tryState>& pState, int pSeconds, bool pHolder) -> std::function<void()> {
        return [this, own, pState, name = pName, said, workLock, pSeconds, pHolder, lockText, alsoHold = pAlsoHold] {
            std::vector<QVariant> values{name, pSeconds};
            if (said)
                values.emplace_back(workLock);
            if (!alsoHold.isEmpty())
                values.emplace_back(alsoHold);
            std::vector<const QVariant*> bound;
            QVariantList told;
            for (const QVariant& value : values) {
                bound.push_back(&value);
                told << value;
            }
            AdoMySqlStatement::Outcome outcome;
            {
                AdoStatementWatch watch(this, lockText, AdoStatementWatch::cObserved() ? told : QVariantList());
                own->cRun(bound, false, QSql::LowPrecisionDouble, outcome);
                watch.cEnd(outcome.Run == AdoMySqlRun::Done);
            }
            const bool ran = outcome.Run == AdoMySqlRun::Done && outcome.Rows.cRows() > 0 && outcome.Rows.cColumns() > 0;
            const QVariant answer = ran ? outcome.Rows.cRow(0)[0] : QVariant();
            if (!ran || answer.isNull()) {
                // Let go, its failure is nobody's: the command was given up.
                const std::lock_guard<std::mutex> gate(pState->Gate);
                if (pState->LetGo)
                    return;
                pState->Telling = true;
            }
            if (!ran) {
                const QString text = outcome.Failure.Text.trimmed().isEmpty() ? QStringLiteral("QMYSQL: Unable to execute statement")
                                                                            : outcome.Failure.Text.trimmed();
                throw FStatementFailed(AdoError(QStringLiteral("cSerialiseWriters: %1").arg(text), outcome.Failure.Number, false));
            }
            if (answer.isNull())
                throw AdoError(QStringLiteral("cSerialiseWriters: the server gave no lock for ") + name);
            pState->Had = answer.toInt() >= 1;
            bool gone = false;
            {
                const std::lock_guard<std::mutex> gate(pState->Gate);
                gone = pState->LetGo;
            }
            if (pHolder && !pState->Had && !gone)
                pState->HeldWork = FWriterHolderWork(name);
        };
    };
    const auto tryFor = [&](int pSeconds) {
        const auto state = std::make_shared<tryState>();
        tryJob(state, pSeconds, false)();
        return state->Had.load();
    };
    const auto hold = [&] {
        mWriterLocks.push_back(pName);
        if (said)
            mWriterLocks.push_back(workLock);
        if (also)
            mWriterLocks.push_back(pAlsoHold);
    };
    if (!hook) {
        if (!tryFor(bound)) {
            AdoError busy(adoWritersBusyText(pWaitWords.isEmpty() ? FWriterHolderWork(pName) : pWaitWords, bound));
            busy.FSetWritersBusy();
            ++mWritersBusyCount;
            mWritersBusyText = busy.message();
            throw busy;
        }
        hold();
        return;
    }

    // Every statement of the wait runs off this thread, which meanwhile tells the hook each
    // second and takes the window's events, whatever the server does.
    AdoWaitTeller teller(cWriterWorkWords(WriterWork::Unsaid));
    qint64 silentMs = 0;
    const auto tell = [&] { return teller.cTell(silentMs); };
    const auto end = [&] {
        mRunner->FSetWaitingForWriters(false);
        teller.cEnd();
    };
    bool had = false;
    bool givenUp = false;
    bool cut = false;
    bool silent = false;
    // Given up before the first try had its answer: nobody is known to hold the name.
    bool firstUnanswered = false;
    mRunner->FSetWaitingForWriters(true);
    try {
        // Given up: the try is let go, unless it is already telling its failure; the connection's
        // next statement waits behind it.
        const auto letTryGo = [&](tryState& pState) {
            bool letGo = false;
            {
                const std::lock_guard<std::mutex> gate(pState.Gate);
                pState.LetGo = letGo = !pState.Telling;
            }
            if (letGo)
                mRunner->FAskLetGo();
            return letGo;
        };
        // The first try, and who holds the name when it is held, in one step aside: a server that
        // answers at once shows no wait before it is known to be one. A command whose wait shows
        // already waits in it from the try's first moment, so that a click there counts at once.
        const auto firstState = std::make_shared<tryState>();
        qint64 givenUpAt = -1;
        const AsideEnd first = mRunner->FRunAside(
            tryJob(firstState, 0, true),
            AdoWaitTeller::Shown() ? 0 : kAdoWaitQuietMs,
            [&](qint64 pMilliseconds) {
                silentMs = pMilliseconds;
                // The try waits for nobody on the server: one not answered yet is a server slow
                // to answer.
                teller.cSetSlow(true);
                if (givenUpAt < 0) {
                    if (tell())
                        return true;
                    givenUpAt = pMilliseconds;
                    if (letTryGo(*firstState))
                        return false;
                }
                // A server that answers is let end the try; only one silent this long is cut.
                teller.cPump();
                return pMilliseconds - givenUpAt < qint64(SilentSeconds()) * 1000;
            },
            kAdoAsideGraceMs);
        silentMs = 0;
        firstUnanswered = givenUpAt >= 0;
        givenUp = first != AsideEnd::Done || firstUnanswered;
        cut = first == AsideEnd::Cut;
        if (first == AsideEnd::LetGo) {
            // Whatever the try takes is released with the transaction, behind it.
            hold();
        } else {
            had = firstState->Had;
        }
        if (!givenUp && !had) {
            teller.cSetWork(pWaitWords.isEmpty() ? firstState->HeldWork : pWaitWords);
            QStringList names{pName};
            for (int held = 1; held <= kAdoWriterWorks; ++held)
                names << adoWriterWorkLock(pName, held);
            AdoWriterWatch watch({mSession.WatchHost(), mSession.WatchPort(), mSettings.UserName, mSettings.Password,
                                  mSettings.DatabaseName, kAdoWaitConnectSeconds,
                                  mSettings.AnswerTimeout},
                                 names, kAdoWaitAskMs);
            quint64 heard = 0;
            QElapsedTimer sinceTry;
            sinceTry.start();
            for (;;) {
                watch.cStep();
                silentMs = watch.cSilentMs();
                if (!tell()) {
                    givenUp = true;
                    break;
                }
                bool tryNow = false;
                if (watch.Answers() != heard) {
                    heard = watch.Answers();
                    tryNow = !watch.Held().front();
                    if (!tryNow)
                        teller.cSetWork(pWaitWords.isEmpty() ? adoHeldWork(watch.Held()) : pWaitWords);
                }
                // A server that refuses the watching session still answers this one.
                if (watch.Refused() && sinceTry.elapsed() >= 1000)
                    tryNow = true;
                if (tryNow) {
                    sinceTry.restart();
                    const auto retry = std::make_shared<tryState>();
                    const AsideEnd run = mRunner->FRunAside(
                        tryJob(retry, 0, false), 0,
                        [&](qint64 pMilliseconds) {
                            silentMs = pMilliseconds;
                            if (tell())
                                return true;
                            letTryGo(*retry);
                            return false;
                        },
                        kAdoAsideGraceMs);
                    silentMs = 0;
                    if (run == AsideEnd::LetGo)
                        hold();
                    else
                        had = retry->Had;
                    if (run != AsideEnd::Done) {
                        givenUp = true;
                        cut = run == AsideEnd::Cut;
                        break;
                    }
                    if (had)
                        break;
                }
                watch.cWaitReady(kAdoWaitStepMs);
            }
            silent = givenUp && watch.cSilentMs() >= kAdoWaitSilentMs;
        }
    } catch (const AdoError& error) {
        end();
        if (!error.transactionEnded())
            throw;
        // The session went (a network that dropped it, a server that ended it): the command does
        // not fail for a reason of its own.
        AdoError lost(adoWritersLostText(teller.Work()), error.code(), false);
        lost.FSetEnded(true);
        lost.FSetWritersBusy();
        ++mWritersBusyCount;
        mWritersBusyText = lost.message();
        throw lost;
    } catch (...) {
        end();
        throw;
    }
    end();
    // Had just as it was given up: released with the transaction.
    if (had)
        hold();
    // A rollback over a session whose server does not answer would wait for it: the session is
    // ended instead, and the server rolls the transaction back when it learns of it.
    if (cut) {
        mSession.cCut();
        cClose();
        mComeBack->FMarkLost(true);
    } else if (silent) {
        cAnswersWithin(kAdoWaitProbeMs);
    }
    if (firstUnanswered) {
        // The user stopped waiting for a slow server, not for another user.
        throw mRunner->FSlowWaitGivenUp(cut);
    }
    if (givenUp || !had) {
        AdoError busy(adoWritersBusyText(teller.Work(), 0));
        busy.FSetWritersBusy();
        ++mWritersBusyCount;
        mWritersBusyText = busy.message();
        throw busy;
    }
}

void AdoConnection::FTransactionEnded()
{
    mUnitsJoined = false;
    // The named locks end with the transaction; on a connection being closed they end with
    // the session.
    const std::vector<QString> locks = std::move(mWriterLocks);
    mWriterLocks.clear();
    // All in one statement, prepared in the round trip of its execution.
    QStringList releases;
    std::vector<QVariant> names;
    for (const QString& name : locks) {
        releases << QStringLiteral("RELEASE_LOCK(SHA1(CONCAT(DATABASE(), '.', ?)))");
        names.emplace_back(name);
    }
    const QString release = QStringLiteral("SELECT ") + releases.join(QStringLiteral(", "));
    const auto releaseAll = [release, names](const QSqlDatabase& pDatabase) {
        // The session's handle as it is when the release runs: a session closed meanwhile took its
        // locks with it.
        void* handle = AdoMySqlStatement::cClientHandle(pDatabase);
        if (!handle)
            return false;
        AdoMySqlStatement::Outcome outcome;
        AdoMySqlStatement::cRunOnce(handle, release, names, outcome);
        return outcome.Run == AdoMySqlRun::Done;
    };
    if (!locks.empty() && cConnected() && mRunner->FPostsLayerWork()) {
        mRunner->FPostLayerWork([database = mSession.Database(), releaseAll] { releaseAll(database); });
    } else if (!locks.empty() && cConnected()) {
        const AdoStatementRunner::LayerScope layer(*mRunner);
        try {
            QVariantList told;
            if (AdoStatementWatch::cObserved())
                for (const QVariant& name : names)
                    told << name;
            AdoStatementWatch watch(this, release, told);
            watch.cEnd(FServerRun([&] { return releaseAll(mSession.Database()); }, true));
        } catch (...) {
            // A session that went meanwhile took its locks with it.
        }
    }
    // Posted, not run here: the command that ends its transaction is still on the stack.
    auto deferred = std::move(mDeferred);
    mDeferred.clear();
    for (auto& [context, work] : deferred)
        if (context)
            QMetaObject::invokeMethod(context.data(), std::move(work), Qt::QueuedConnection);
}
