#include "platform/AdoConnection.h"

#include "platform/AdoCollation.h"
#include "platform/AdoComeBack.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "platform/AdoRunHold.h"
#include "platform/AdoSqliteFileWait.h"
#include "platform/AdoSqliteFunctions.h"
#include "platform/AdoStatementRunner.h"
#include "platform/AdoStatementWatch.h"
#include "platform/AdoWaitState.h"
#include "platform/AdoWaitTeller.h"
#include "platform/AdoWriterWatch.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

#include <mysql.h>
#include <sqlite3.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

QString AdoConnection::FNextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("vimo-ado-%1").arg(++counter);
}

namespace {

// An ODBC attribute value in braces, so that ';' or '}' inside it cannot end it early.
QString odbcValue(const QString& pValue)
{
    QString escaped = pValue;
    escaped.replace(QStringLiteral("}"), QStringLiteral("}}"));
    return u'{' + escaped + u'}';
}

// A read-only session's statements may read tables and call functions, nothing else: no
// PRAGMA, ATTACH, write or schema change, whatever the statement check let through.
// fts3_tokenizer is refused in both forms: one argument gives a code address, two replace a
// tokenizer by a pointer given as a blob.
int readOnlyAuthorizer(void* pConnection, int pAction, const char*, const char* pName, const char*, const char*)
{
    switch (pAction) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_FUNCTION:
        if (!pName || sqlite3_stricmp(pName, "fts3_tokenizer") != 0)
            return SQLITE_OK;
        break;
    default:
        break;
    }
    static_cast<AdoConnection*>(pConnection)->FNoteDenied();
    return SQLITE_DENY;
}

int statementProgress(void* pConnection)
{
    const auto* connection = static_cast<const AdoConnection*>(pConnection);
    connection->FStatementWorks();
    return connection->FStatementOverdue() ? 1 : 0;
}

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
        return pConnection->Runner().FServerRun(call, layer, letGo);
    AdoStatementWatch watch(pConnection, QString::fromLatin1(pText));
    const bool done = pConnection->Runner().FServerRun(call, layer, letGo);
    watch.cEnd(done);
    return done;
}

const QString kAdoWaitsForAnother = QStringLiteral(
    "La conexión con el repositorio espera la respuesta del servidor a otra operación; inténtelo de nuevo cuando termine");

const QString kReadOnlySessionLost
    = QStringLiteral("La sesión de consulta ya no es de sólo lectura; la sentencia no se ejecutó");

}  // namespace

AdoConnection::AdoConnection()
    : mConnectionName(FNextConnectionName()),
      mFileWait(std::make_unique<AdoSqliteFileWait>(*this)),
      mComeBack(std::make_unique<AdoComeBack>(*this)),
      mRunner(std::make_unique<AdoStatementRunner>(*this))
{
}

AdoConnection::~AdoConnection()
{
    cClose();
    mDatabase = QSqlDatabase();
    if (QSqlDatabase::contains(mConnectionName))
        QSqlDatabase::removeDatabase(mConnectionName);
}

void AdoConnection::cCopySettings(const AdoConnection& pOther)
{
    mDriver = pOther.mDriver;
    mServer = pOther.mServer;
    mPort = pOther.mPort;
    mDatabaseName = pOther.mDatabaseName;
    mUserName = pOther.mUserName;
    mPassword = pOther.mPassword;
    mConnectTimeout = pOther.mConnectTimeout;
    mAnswerTimeout = pOther.mAnswerTimeout;
    mOdbcDriver = pOther.mOdbcDriver;
    mColumnTypes = pOther.mColumnTypes;
}

bool AdoConnection::cConnected() const
{
    return mDatabase.isValid() && mDatabase.isOpen();
}

int AdoConnection::Family() const
{
    switch (mDriver) {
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

void AdoConnection::cClose()
{
    // Never under a statement that runs on another thread; its owner closes after it.
    if (mRunner->Aside())
        return;
    mRunner->FLetGoWaitEnd();
    // Taken out first: a holder's drop calls back to remove itself.
    const std::vector<AdoQuery*> holders = std::move(mStatementHolders);
    mStatementHolders.clear();
    for (AdoQuery* holder : holders)
        holder->FStatementsDrop();
    if (mDatabase.isValid() && mDatabase.isOpen()) {
        if (mInTransaction)
            adoTransactionCall(this, mDatabase, &QSqlDatabase::rollback, "ROLLBACK");
        mDatabase.close();
    }
    const bool ended = mInTransaction;
    mInTransaction = false;
    mEnded = false;
    mRunner->FConnectionClosed();
    mFileWait->FBusyEnded();
    mSqlite = nullptr;
    mServerMariaDb = -1;
    mCollation.reset();
    if (ended)
        FTransactionEnded();
}

void AdoConnection::cCloseUnwaited()
{
    if (mDriver != AdoDriver::MariaDB || mRunner->Aside() || !mRunner->FHasWorker() || !cConnected()) {
        cClose();
        return;
    }
    // The statements the queries keep go to the connection's thread, behind what it runs.
    const std::vector<AdoQuery*> holders = std::move(mStatementHolders);
    mStatementHolders.clear();
    for (AdoQuery* holder : holders)
        holder->FStatementsDrop();
    // The session, its thread and its driver go to a thread of their own, which waits for the
    // work under way and then closes and forgets them; this connection goes on closed, with a
    // name of its own.
    QSqlDatabase database = mDatabase;
    mDatabase = QSqlDatabase();
    const QString name = mConnectionName;
    mConnectionName = FNextConnectionName();
    mRunner->FAbandonWorker(
        [database]() mutable {
            database.close();
            database = QSqlDatabase();
        },
        [name] { QSqlDatabase::removeDatabase(name); });
    const bool ended = mInTransaction;
    mInTransaction = false;
    mEnded = false;
    mWriterLocks.clear();
    mRunner->FConnectionClosed();
    mServerMariaDb = -1;
    mCollation.reset();
    if (ended)
        FTransactionEnded();
}

AdoCollation& AdoConnection::Collation()
{
    if (!mCollation)
        mCollation = std::make_unique<AdoCollation>(*this);
    return *mCollation;
}

QSqlDatabase& AdoConnection::database()
{
    mRunner->FLetGoSettle();
    return mDatabase;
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

bool AdoConnection::cOpen(QString* pError)
{
    mOpenFileLocked = false;
    if (mRunner->Aside()) {
        if (pError)
            *pError = kAdoWaitsForAnother;
        return false;
    }
    cClose();
    // A fresh QSqlDatabase per open, so a driver change takes effect.
    mDatabase = QSqlDatabase();
    if (QSqlDatabase::contains(mConnectionName))
        QSqlDatabase::removeDatabase(mConnectionName);
    QString error;
    bool ok = false;
    switch (mDriver) {
    case AdoDriver::SQLite: ok = FOpenSqlite(&error); break;
    case AdoDriver::MariaDB: ok = FOpenMariaDb(&error); break;
    case AdoDriver::SqlServer:
    case AdoDriver::Oracle: ok = FOpenOdbc(&error); break;
    case AdoDriver::None: error = QStringLiteral("No database driver chosen"); break;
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

bool AdoConnection::FOpenSqlite(QString* pError)
{
    const QString path = mServer.trimmed();
    if (path.isEmpty()) {
        *pError = QStringLiteral("No database file given");
        return false;
    }
    const QFileInfo info(path);
    if (info.exists()) {
        if (!info.isFile()) {
            *pError = QStringLiteral("Not a database file: %1").arg(path);
            return false;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *pError = QStringLiteral("Cannot read the database file %1: %2").arg(path, file.errorString());
            return false;
        }
        const QByteArray header = file.read(16);
        // An empty file is a valid empty database only when creating is allowed.
        const bool emptyFile = header.isEmpty() && mCreateIfMissing;
        if (!emptyFile && header != QByteArray("SQLite format 3\0", 16)) {
            *pError = QStringLiteral("Not an SQLite database file: %1").arg(path);
            return false;
        }
    } else if (!mCreateIfMissing || mReadOnly) {
        *pError = QStringLiteral("Database file not found: %1").arg(path);
        return false;
    } else if (!QFileInfo(info.absolutePath()).isDir()) {
        *pError = QStringLiteral("Folder not found for the database file: %1").arg(path);
        return false;
    }

    mDatabase = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), mConnectionName);
    mDatabase.setDatabaseName(path);
    mDatabase.setConnectOptions(mReadOnly ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_OPEN_READONLY")
                                          : QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!mDatabase.open()) {
        *pError = kfgAdoErrorText(mDatabase.lastError());
        return false;
    }
    const QVariant handle = mDatabase.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0 || !*static_cast<sqlite3* const*>(handle.constData())) {
        *pError = QStringLiteral("The SQLite driver gave no database handle");
        return false;
    }
    mSqlite = *static_cast<sqlite3* const*>(handle.constData());
    mFileWait->FInstall(mSqlite);
    // The probe reads the schema, which fails on a damaged or enciphered file.
    QSqlQuery probe(mDatabase);
    if (!AdoStatementWatch::cExec(this, probe, QStringLiteral("SELECT count(*) FROM sqlite_master")) || !probe.next()) {
        mOpenFileLocked = (probe.lastError().nativeErrorCode().toInt() & 0xff) == SQLITE_BUSY;
        *pError = QStringLiteral("Not a usable SQLite database: %1 (%2)").arg(path, kfgAdoErrorText(probe.lastError()));
        return false;
    }
    probe.finish();
    if (!AdoStatementWatch::cExec(this, probe, QStringLiteral("PRAGMA foreign_keys = OFF"))) {
        *pError = kfgAdoErrorText(probe.lastError());
        return false;
    }
    // Every object an import writes is a savepoint of its own: the pages it changes are kept for
    // its rollback in a journal that SQLite spills to a file beyond 64 KiB, and rewrites per row.
    if (!AdoStatementWatch::cExec(this, probe, QStringLiteral("PRAGMA temp_store = MEMORY"))) {
        *pError = kfgAdoErrorText(probe.lastError());
        return false;
    }
    // A large import changes more pages than the default cache of 2 MB holds; spilling them to
    // the file in the middle of the transaction writes each one several times.
    if (!AdoStatementWatch::cExec(this, probe, QStringLiteral("PRAGMA cache_size = -65536"))) {
        *pError = kfgAdoErrorText(probe.lastError());
        return false;
    }
    QString functionError;
    if (!adoRegisterAccessFunctions(mSqlite, &functionError)) {
        *pError = functionError;
        return false;
    }
    if (mReadOnly) {
        if (!AdoStatementWatch::cExec(this, probe, QStringLiteral("PRAGMA query_only = 1"))) {
            *pError = kfgAdoErrorText(probe.lastError());
            return false;
        }
        probe.finish();
        sqlite3_db_config(mSqlite, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, static_cast<int*>(nullptr));
        // Last: from here on the session runs nothing but reads.
        sqlite3_set_authorizer(mSqlite, &readOnlyAuthorizer, this);
    }
    // Unarmed, it costs one test of a deadline now and then.
    sqlite3_progress_handler(mSqlite, 1000, &statementProgress, this);
    return true;
}

QSqlDatabase AdoConnection::FNewMariaDbDatabase(const QString& pName) const
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), pName);
    database.setHostName(mServer.trimmed());
    if (mPort > 0)
        database.setPort(mPort);
    database.setDatabaseName(mDatabaseName);
    database.setUserName(mUserName);
    database.setPassword(mPassword);
    // Only fixed options and a number go into the option text; the user's values never do.
    // CLIENT_FOUND_ROWS: an UPDATE that matches a row without changing it counts that row.
    QString options = QStringLiteral("CLIENT_FOUND_ROWS=1");
    // Without a time-out of its own, the wait for the server's greeting is bounded as every
    // answer is: the client library would wait for it for ever.
    const int connect = mConnectTimeout > 0 ? mConnectTimeout : mAnswerTimeout;
    if (connect > 0)
        options += QStringLiteral(";MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(connect);
    int answer = mAnswerTimeout;
    if (answer > 0 && mReadOnly && mLimits.Seconds > 0)
        answer = std::max(answer, mLimits.Seconds + kAdoStatementAnswerMargin);
    if (answer > 0)
        options += QStringLiteral(";MYSQL_OPT_READ_TIMEOUT=%1;MYSQL_OPT_WRITE_TIMEOUT=%1").arg(answer);
    database.setConnectOptions(options);
    return database;
}

bool AdoConnection::FOpenMariaDb(QString* pError)
{
    mDatabase = FNewMariaDbDatabase(mConnectionName);
    std::vector<std::pair<QString, bool>> setup{
        {QStringLiteral("SET NAMES utf8mb4"), true},
        // A value its column cannot hold whole is refused, never cut or replaced with a warning,
        // whatever mode the server gives its sessions.
        {QStringLiteral("SET SESSION sql_mode = IF(FIND_IN_SET('STRICT_TRANS_TABLES', @@SESSION.sql_mode)"
                        " OR FIND_IN_SET('STRICT_ALL_TABLES', @@SESSION.sql_mode), @@SESSION.sql_mode,"
                        " CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''), 'STRICT_TRANS_TABLES'))"),
         true},
        // The program sends sets of up to 500 ids in one IN list. Past 200 values the server
        // guesses how many rows they match from its index statistics instead of looking, and
        // statistics that lag behind the rows (a table just filled or emptied) turn such a
        // statement into a scan of the whole table; looking costs a few microseconds a value. Only
        // the plans change: a server without the setting keeps its own.
        {QStringLiteral("SET SESSION eq_range_index_dive_limit = 0"), false},
    };
    const bool snapshot = mSnapshotAtOpen && !mReadOnly;
    if (snapshot) {
        // As BeginReadSnapshot: the level for the next transaction only.
        setup.emplace_back(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"), true);
        setup.emplace_back(QStringLiteral("START TRANSACTION WITH CONSISTENT SNAPSHOT, READ ONLY"), true);
    }
    // The open holds its own copy of the database and sets its session up in the same step, off the
    // interface thread: one given up ends on its own, settings and all, after this connection has
    // gone on. What it met is told through a text of its own for the same reason.
    auto failure = std::make_shared<QString>();
    if (!mComeBack->FOpenAside(
            [database = mDatabase, setup, failure]() mutable {
                if (!database.open())
                    return false;
                QSqlQuery query(database);
                for (const auto& [text, needed] : setup)
                    if (!AdoStatementWatch::cExec(nullptr, query, text) && needed) {
                        *failure = kfgAdoErrorText(query.lastError());
                        return false;
                    }
                return true;
            },
            mOpenDelayMs)) {
        *pError = failure->isEmpty() ? kfgAdoErrorText(mDatabase.lastError()) : *failure;
        if (mDatabase.isOpen())
            mDatabase.close();
        return false;
    }
    // Where a lost session is asked after first, with no name to look up.
    FSessionPeer(&mPeerHost, &mPeerPort);
    if (snapshot) {
        mInTransaction = true;
        mEnded = false;
    }
    return !mReadOnly || FStartReadOnlySession(pError);
}

bool AdoConnection::FStartReadOnlySession(QString* pError)
{
    QSqlQuery query(mDatabase);
    auto run = [&](const QString& pSql) {
        if (AdoStatementWatch::cExec(this, query, pSql))
            return true;
        *pError = kfgAdoErrorText(query.lastError());
        return false;
    };
    // The statement check reads literals with backslash escapes and double quotes, as the
    // server does unless these two modes say otherwise.
    if (!run(QStringLiteral("SET SESSION TRANSACTION READ ONLY"))
        || !run(QStringLiteral("SET SESSION sql_mode = TRIM(BOTH ',' FROM REPLACE(REPLACE(CONCAT(',', @@SESSION.sql_mode, ','),"
                               " ',ANSI_QUOTES,', ','), ',NO_BACKSLASH_ESCAPES,', ','))"))
        || !run(QStringLiteral("SELECT VERSION()")) || !query.next())
        return false;
    const bool mariadb = query.value(0).toString().contains(QStringLiteral("MariaDB"), Qt::CaseInsensitive);
    // MySQL 8 knows the read-only flag by its newer name only.
    const QString readOnly = AdoStatementWatch::cExec(this, query, QStringLiteral("SELECT @@SESSION.tx_read_only")) ? QStringLiteral("tx_read_only")
                                                                                        : QStringLiteral("transaction_read_only");
    QString check = QStringLiteral("SELECT @@SESSION.%1 = 1 AND FIND_IN_SET('ANSI_QUOTES', @@SESSION.sql_mode) = 0"
                                   " AND FIND_IN_SET('NO_BACKSLASH_ESCAPES', @@SESSION.sql_mode) = 0")
                        .arg(readOnly);
    if (mLimits.Seconds > 0) {
        const QString time = mariadb ? QStringLiteral("max_statement_time = %1").arg(mLimits.Seconds)
                                     : QStringLiteral("max_execution_time = %1").arg(qint64(mLimits.Seconds) * 1000);
        if (!run(QStringLiteral("SET SESSION ") + time))
            return false;
        check += QStringLiteral(" AND @@SESSION.") + time;
    }
    if (mLimits.Rows > 0) {
        // One row more than the bound comes back, so that a result past it is known as such.
        const QString rows = QStringLiteral("sql_select_limit = %1").arg(mLimits.Rows + 1);
        if (!run(QStringLiteral("SET SESSION ") + rows))
            return false;
        check += QStringLiteral(" AND @@SESSION.") + rows;
    }
    mSessionCheck = check;
    try {
        FRequireReadOnlySession();
    } catch (const AdoError& error) {
        *pError = error.message();
        return false;
    }
    return true;
}

void AdoConnection::FRequireReadOnlySession()
{
    if (!mReadOnly)
        return;
    FRequireOpen("Open");
    if (mSqlite) {
        if (sqlite3_db_readonly(mSqlite, "main") != 1)
            throw AdoError(kReadOnlySessionLost);
        return;
    }
    if (mDriver != AdoDriver::MariaDB)
        return;
    QSqlQuery query(mDatabase);
    // A check the server did not answer says nothing of the session's mode: its own failure (a
    // session lost, a wait given up) goes on, and the session comes back as any does.
    if (!AdoStatementWatch::cExec(this, query, mSessionCheck)) {
        const QSqlError failure = query.lastError();
        throw AdoError(QStringLiteral("Open: %1").arg(kfgAdoErrorText(failure)), failure.nativeErrorCode().toInt(), false);
    }
    if (!query.next() || query.value(0).toInt() != 1)
        throw AdoError(kReadOnlySessionLost);
}

void AdoConnection::FKillStatement(unsigned long pThread)
{
    const QString name = mConnectionName + QStringLiteral("-kill");
    {
        QSqlDatabase killer = FNewMariaDbDatabase(name);
        if (killer.open())
            {
                QSqlQuery kill(killer);
                // On a session of its own, called while this one reads: never through this one's waits.
                AdoStatementWatch::cExec(nullptr, kill, QStringLiteral("KILL QUERY %1").arg(pThread));
            }
        killer.close();
    }
    QSqlDatabase::removeDatabase(name);
}

void AdoConnection::FStatementStarted(int pSeconds)
{
    mStatementDenied = false;
    mStatementSeconds = pSeconds;
    mStatementDeadline = pSeconds > 0 ? QDeadlineTimer(std::chrono::seconds(pSeconds))
                                      : QDeadlineTimer(QDeadlineTimer::Forever);
}

QString AdoConnection::FBoundStatementText(const QString& pText, int pSeconds)
{
    if (pSeconds <= 0 || mDriver != AdoDriver::MariaDB || !cConnected())
        return pText;
    if (mServerMariaDb < 0) {
        QSqlQuery version(mDatabase);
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

bool AdoConnection::FOpenOdbc(QString* pError)
{
    mDatabase = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), mConnectionName);
    QString driver = mOdbcDriver;
    if (driver.isEmpty())
        driver = mDriver == AdoDriver::SqlServer ? QStringLiteral("FreeTDS") : QStringLiteral("Oracle");
    // Every value braced; user and password go in here too, since the driver would otherwise
    // append them unbraced.
    QString text = QStringLiteral("DRIVER=%1;").arg(odbcValue(driver));
    if (mDriver == AdoDriver::SqlServer) {
        text += QStringLiteral("SERVER=%1;").arg(odbcValue(mServer));
        if (mPort > 0)
            text += QStringLiteral("PORT=%1;").arg(mPort);
        text += QStringLiteral("DATABASE=%1;").arg(odbcValue(mDatabaseName));
    } else {
        const QString descriptor = QStringLiteral("//%1:%2/%3").arg(mServer).arg(mPort > 0 ? mPort : 1521).arg(mDatabaseName);
        text += QStringLiteral("DBQ=%1;").arg(odbcValue(descriptor));
    }
    text += QStringLiteral("UID=%1;PWD=%2;").arg(odbcValue(mUserName), odbcValue(mPassword));
    mDatabase.setDatabaseName(text);
    if (mConnectTimeout > 0)
        mDatabase.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(mConnectTimeout));
    if (!mDatabase.open()) {
        *pError = kfgAdoErrorText(mDatabase.lastError());
        return false;
    }
    return true;
}

void AdoConnection::FRequireNotAside(const char* pOperation) const
{
    // One thread at a time: a window's event handled while a wait's statement runs elsewhere. The
    // refusal may reach a box: it is in the user's words.
    Q_UNUSED(pOperation);
    if (mRunner->Aside())
        throw AdoError(kAdoWaitsForAnother);
}

void AdoConnection::FRequireOpen(const char* pOperation) const
{
    FRequireNotAside(pOperation);
    if (!cConnected())
        throw AdoError(QStringLiteral("%1: the connection is not open").arg(QLatin1String(pOperation)), kAdoNotOpen,
                       mDriver == AdoDriver::SQLite);
}

// Server errors after which the session, and with it its transaction, is gone.
bool AdoConnection::FSessionLost(int pCode)
{
    switch (pCode) {
    case kAdoNotOpen:
    case 1053:  // the server shuts down
    case 1927:  // the session was killed
    case 2006:  // the server has gone away
    case 2013:  // lost connection during the statement
    case 2055:  // lost connection
    case 4031:  // disconnected by the server for idleness
        return true;
    default:
        return false;
    }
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
    if (!mEnded && mSqlite && sqlite3_get_autocommit(mSqlite) != 0) {
        mEnded = true;
        mEndedMessage = QStringLiteral("the database rolled the transaction back");
        mEndedCode = SQLITE_ABORT;
        ++mServerEnds;
    }
    return !mEnded;
}

AdoError AdoConnection::cTransactionEnd() const
{
    AdoError error(mEndedMessage, mEndedCode, mSqlite != nullptr || mDriver == AdoDriver::SQLite);
    error.FSetEnded(mServerEnds > 0);
    return error;
}

void AdoConnection::FRequireStanding(const char* pOperation)
{
    FRequireNotAside(pOperation);
    if (!mInTransaction || cTransactionStands())
        return;
    AdoError error(QStringLiteral("%1: the database had ended the transaction (%2)").arg(QLatin1String(pOperation), mEndedMessage),
                   mEndedCode, mSqlite != nullptr || mDriver == AdoDriver::SQLite);
    error.FSetEnded(true);
    throw error;
}

AdoError AdoConnection::FStatementFailed(const AdoError& pError)
{
    AdoError error = pError;
    // The session is gone: the next statement outside a transaction opens it again.
    if (mDriver == AdoDriver::MariaDB && FSessionLost(error.code()) && error.code() != kAdoNotOpen)
        mComeBack->FMarkLost();
    if (!mInTransaction || error.transactionEnded())
        return error;
    // A command the user gave up: the program stopped it, the server ended nothing, and its
    // rollback is what comes; asking would cost a round trip on a slow server.
    if (error.rowWaitGivenUp() && mDriver == AdoDriver::MariaDB && cConnected())
        return error;
    if (mEnded) {
        error.FSetEnded(true);
        return error;
    }
    if (error.deadlockVictim())
        ++mDeadlockVictims;
    bool ended = false;
    if (mSqlite) {
        ended = sqlite3_get_autocommit(mSqlite) != 0;
    } else if (!cConnected() || FSessionLost(error.code())) {
        ended = true;
    } else if (mDriver == AdoDriver::MariaDB) {
        // The server knows: a deadlock's victim is rolled back whole, a lock wait's time-out
        // only the statement (unless the server is set otherwise), a named lock's deadlock
        // nothing.
        QSqlQuery probe(mDatabase);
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
        adoTransactionCall(this, mDatabase, &QSqlDatabase::rollback, "ROLLBACK");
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
    mComeBack->FComeBackIfLost();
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
    if (pWriter && mSqlite) {
        // Straight to the library, as a savepoint goes: its code tells a busy file.
        const QString begin = QStringLiteral("BEGIN IMMEDIATE");
        AdoStatementWatch watch(this, begin);
        const int begun = sqlite3_exec(mSqlite, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        mFileWait->FBusyEnded();
        if (begun != SQLITE_OK)
            throw AdoError(QStringLiteral("BeginTrans: ") + QString::fromUtf8(sqlite3_errmsg(mSqlite)).trimmed(),
                           sqlite3_extended_errcode(mSqlite), true);
        watch.cEnd(true);
    } else {
        bool begun = false;
        try {
            begun = adoTransactionCall(this, mDatabase, &QSqlDatabase::transaction, "BEGIN");
        } catch (const AdoError&) {
            // Given up in its wait, the begin still runs on the connection's thread: the rollback
            // behind it, which nobody waits for, ends what it began before anything else is sent.
            if (mRunner->FPostsLayerWork())
                mRunner->FPostLayerWork([database = mDatabase]() mutable { database.rollback(); });
            throw;
        }
        if (!begun) {
            const QSqlError failure = mDatabase.lastError();
            throw AdoError(QStringLiteral("BeginTrans: %1").arg(kfgAdoErrorText(failure)),
                           failure.nativeErrorCode().toInt(), mSqlite != nullptr);
        }
    }
    mInTransaction = true;
    mEnded = false;
}

void AdoConnection::BeginReadSnapshot()
{
    mComeBack->FComeBackIfLost();
    FRequireOpen("BeginReadSnapshot");
    if (mInTransaction)
        throw AdoError(QStringLiteral("BeginReadSnapshot: a transaction is already open"));
    if (mDriver != AdoDriver::MariaDB && !mSqlite) {
        BeginTrans();
        return;
    }
    QSqlQuery query(mDatabase);
    const auto refused = [&](const char* pStep) {
        const QSqlError failure = query.lastError();
        return AdoError(QStringLiteral("BeginReadSnapshot (%1): %2").arg(QLatin1String(pStep), kfgAdoErrorText(failure)),
                        failure.nativeErrorCode().toInt(), mSqlite != nullptr);
    };
    if (mDriver == AdoDriver::MariaDB) {
        // The level is set for the next transaction only: the session keeps its own.
        if (!AdoStatementWatch::cExec(this, query, QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ")))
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
    if (!adoTransactionCall(this, mDatabase, &QSqlDatabase::commit, "COMMIT")) {
        const QSqlError failure = mDatabase.lastError();
        const AdoError error = FStatementFailed(AdoError(QStringLiteral("CommitTrans: %1").arg(kfgAdoErrorText(failure)),
                                                         failure.nativeErrorCode().toInt(), mSqlite != nullptr));
        if (error.transactionEnded())
            FEndEnded();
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
        mRunner->FPostLayerWork([database = mDatabase]() mutable { database.rollback(); });
        FTransactionEnded();
        return;
    }
    const bool ended = !cTransactionStands();
    mInTransaction = false;
    mEnded = false;
    // A transaction the database ended has nothing left to undo, and SQLite says no transaction
    // is open.
    const bool rolledBack = adoTransactionCall(this, mDatabase, &QSqlDatabase::rollback, "ROLLBACK") || ended;
    FTransactionEnded();
    if (!rolledBack)
        throw AdoError(QStringLiteral("RollbackTrans: %1").arg(kfgAdoErrorText(mDatabase.lastError())));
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
    return QStringLiteral("está haciendo una operación que escribe los mismos datos");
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

}  // namespace

QString AdoConnection::FWriterHolderWork(const QString& pName)
{
    QSqlQuery query(mDatabase);
    QStringList columns;
    for (int work = 1; work <= kAdoWriterWorks; ++work)
        columns << QStringLiteral("IS_USED_LOCK(SHA1(CONCAT(DATABASE(), '.', ?)))");
    mRunner->FPrepare(query, QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")));
    for (int work = 1; work <= kAdoWriterWorks; ++work)
        query.addBindValue(adoWriterWorkLock(pName, work));
    if (AdoStatementWatch::cExecPrepared(this, query) && query.next())
        for (int work = 1; work <= kAdoWriterWorks; ++work)
            if (!query.value(work - 1).isNull())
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
    if (mDriver != AdoDriver::MariaDB)
        return QString();
    QSqlQuery query(mDatabase);
    QStringList columns;
    for (int work = 0; work <= kAdoWriterWorks; ++work)
        columns << QStringLiteral("IS_USED_LOCK(SHA1(CONCAT(DATABASE(), '.', ?)))");
    mRunner->FPrepare(query, QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")));
    query.addBindValue(pName);
    for (int work = 1; work <= kAdoWriterWorks; ++work)
        query.addBindValue(adoWriterWorkLock(pName, work));
    if (!AdoStatementWatch::cExecPrepared(this, query) || !query.next()) {
        const QSqlError failure = query.lastError();
        throw AdoError(QStringLiteral("cWritersHolder: %1").arg(kfgAdoErrorText(failure)), failure.nativeErrorCode().toInt(), false);
    }
    if (query.value(0).isNull())
        return QString();
    for (int work = 1; work <= kAdoWriterWorks; ++work)
        if (!query.value(work).isNull())
            return cWriterWorkWords(WriterWork(work));
    return cWriterWorkWords(WriterWork::Unsaid);
}

MYSQL* AdoConnection::FMySqlHandle() const
{
    if (mDriver != AdoDriver::MariaDB || !mDatabase.isValid() || !mDatabase.driver())
        return nullptr;
    const QVariant handle = mDatabase.driver()->handle();
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "MYSQL*") != 0 && qstrcmp(handle.typeName(), "st_mysql*") != 0))
        return nullptr;
    return *static_cast<MYSQL* const*>(handle.constData());
}

bool AdoConnection::FSessionPeer(QString* pHost, int* pPort) const
{
    MYSQL* mysql = FMySqlHandle();
    const my_socket socket = mysql ? mysql_get_socket(mysql) : my_socket(-1);
    if (socket == my_socket(-1))
        return false;
    sockaddr_storage peer{};
    socklen_t length = sizeof(peer);
    if (::getpeername(int(socket), reinterpret_cast<sockaddr*>(&peer), &length) != 0)
        return false;
    char text[INET6_ADDRSTRLEN] = {};
    if (peer.ss_family == AF_INET) {
        const auto* address = reinterpret_cast<const sockaddr_in*>(&peer);
        if (!::inet_ntop(AF_INET, &address->sin_addr, text, sizeof(text)))
            return false;
        *pPort = ntohs(address->sin_port);
    } else if (peer.ss_family == AF_INET6) {
        const auto* address = reinterpret_cast<const sockaddr_in6*>(&peer);
        if (!::inet_ntop(AF_INET6, &address->sin6_addr, text, sizeof(text)))
            return false;
        *pPort = ntohs(address->sin6_port);
    } else {
        return false;
    }
    *pHost = QString::fromLatin1(text);
    return true;
}

bool AdoConnection::FSessionGone() const
{
    MYSQL* mysql = FMySqlHandle();
    if (!mysql)
        return false;
    if (FSessionLost(int(mysql_errno(mysql))))
        return true;
    // A prepared statement tells its own failure: the socket says whether the server is still
    // at the other end of it.
    const my_socket socket = mysql_get_socket(mysql);
    if (socket == my_socket(-1))
        return true;
    pollfd ready{int(socket), POLLIN, 0};
    if (::poll(&ready, 1, 0) <= 0)
        return false;
    if (ready.revents & (POLLERR | POLLHUP | POLLNVAL))
        return true;
    char byte = 0;
    const ssize_t peeked = ::recv(int(socket), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return peeked == 0 || (peeked < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

QString AdoConnection::FWatchHost() const
{
    // The address the session reached, so that the wait's own session looks no name up: a lookup
    // holds the thread that makes it, for as long as the network leaves it unanswered.
    QString host;
    int port = 0;
    return FSessionPeer(&host, &port) ? host : mServer.trimmed();
}

int AdoConnection::FWatchPort() const
{
    QString host;
    int port = 0;
    return FSessionPeer(&host, &port) ? port : mPort;
}

void AdoConnection::FCutSession()
{
    MYSQL* mysql = FMySqlHandle();
    if (!mysql)
        return;
    const my_socket socket = mysql_get_socket(mysql);
    if (socket != my_socket(-1))
        ::shutdown(int(socket), SHUT_RDWR);
}

bool AdoConnection::cComeBack(int pConnectSeconds, int pPauseMs, int pAttempts)
{
    return mComeBack->cComeBack(pConnectSeconds, pPauseMs, pAttempts);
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
    AdoComeBack::cSetHook(std::move(pHook));
}

bool AdoConnection::cAnswersWithin(int pMilliseconds)
{
    if (!cConnected() || mRunner->Aside())
        return false;
    if (mDriver != AdoDriver::MariaDB)
        return true;
    bool answered = false;
    const AdoStatementRunner::AsideEnd end = mRunner->FRunAside(
        [&] {
            QSqlQuery probe(mDatabase);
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
    if (mDriver == AdoDriver::SQLite)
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
    auto statement = std::make_shared<QSqlQuery>(mDatabase);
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
                                         failure.nativeErrorCode().toInt(), mSqlite != nullptr));
    };
    if (mDriver == AdoDriver::SQLite) {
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
    if (mDriver != AdoDriver::MariaDB)
        return;
    if (std::find(mWriterLocks.begin(), mWriterLocks.end(), pName) != mWriterLocks.end())
        return;
    const WriterWaitHook hook = adoWriterWaitHook();
    // Without a hook to show the wait and let the user give it up, well inside the time the
    // client waits for any answer; with one, for as long as the other works.
    const int bound = mAnswerTimeout > 0 ? std::clamp(mAnswerTimeout / 2, 1, 30) : 30;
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
    auto prepared = std::make_shared<std::atomic<bool>>(false);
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
        return [this, statement, pState, failed, name = pName, said, workLock, pSeconds, pHolder, lockText, prepared,
                alsoHold = pAlsoHold] {
            if (!prepared->load() && statement->prepare(lockText))
                prepared->store(true);
            if (prepared->load()) {
                int bound = 0;
                statement->bindValue(bound++, name);
                statement->bindValue(bound++, pSeconds);
                if (said)
                    statement->bindValue(bound++, workLock);
                if (!alsoHold.isEmpty())
                    statement->bindValue(bound++, alsoHold);
            }
            const bool ran = prepared->load() && AdoStatementWatch::cExecPrepared(this, *statement) && statement->next();
            if (!ran || statement->value(0).isNull()) {
                // Let go, its failure is nobody's: the command was given up.
                const std::lock_guard<std::mutex> gate(pState->Gate);
                if (pState->LetGo)
                    return;
                pState->Telling = true;
            }
            if (!ran)
                throw failed(*statement);
            if (statement->value(0).isNull())
                throw AdoError(QStringLiteral("cSerialiseWriters: the server gave no lock for ") + name);
            pState->Had = statement->value(0).toInt() >= 1;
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
            AdoWriterWatch watch({FWatchHost(), FWatchPort(), mUserName, mPassword, mDatabaseName, kAdoWaitConnectSeconds,
                                  mAnswerTimeout},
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
        FCutSession();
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
    if (!locks.empty() && cConnected() && mRunner->FPostsLayerWork()) {
        mRunner->FPostLayerWork([database = mDatabase, locks] {
            QSqlQuery release(database);
            if (!release.prepare(QStringLiteral("SELECT RELEASE_LOCK(SHA1(CONCAT(DATABASE(), '.', ?)))")))
                return;
            for (const QString& name : locks) {
                release.bindValue(0, name);
                release.exec();
            }
        });
    } else if (!locks.empty() && cConnected()) {
        QSqlQuery release(mDatabase);
        const AdoStatementRunner::LayerScope layer(*mRunner);
        try {
            mRunner->FPrepare(release, QStringLiteral("SELECT RELEASE_LOCK(SHA1(CONCAT(DATABASE(), '.', ?)))"), true);
            for (const QString& name : locks) {
                release.bindValue(0, name);
                AdoStatementWatch::cExecPrepared(this, release);
            }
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
