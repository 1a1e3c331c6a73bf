#include "platform/AdoConnection.h"

#include "platform/AdoCollation.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "platform/AdoSqliteFunctions.h"
#include "platform/AdoStatementWatch.h"
#include "platform/AdoWriterWatch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <QVariant>

#include <algorithm>

#include <mysql.h>
// After mysql.h, whose types it uses.
#include <ma_pvio.h>
#include <sqlite3.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// A statement that finds the file locked by another writer asks again every millisecond, for the
// five seconds it always waited. SQLite's own handler asks at ever longer pauses (a tenth of a
// second at the last), and missed the short moments a long command that commits window after
// window leaves the file free for the others.
int adoSqliteBusy(void* pConnection, int pTries)
{
    constexpr qint64 kBusyMs = 5000;
    thread_local QElapsedTimer waited;
    if (pTries == 0)
        waited.start();
    // Past the quiet time the program's wait window shows the wait; Cancelar ends it.
    if (pConnection && !static_cast<AdoConnection*>(pConnection)->FSqliteBusyTell(waited.elapsed()))
        return 0;
    if (waited.elapsed() >= kBusyMs)
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("vimo-ado-%1").arg(++counter);
}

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
    const auto call = [&] { return (pDatabase.*pCall)(); };
    if (!AdoStatementWatch::cObserved())
        return pConnection->FServerRun(call, layer);
    AdoStatementWatch watch(pConnection, QString::fromLatin1(pText));
    const bool done = pConnection->FServerRun(call, layer);
    watch.cEnd(done);
    return done;
}

const QString kAdoWaitsForAnother = QStringLiteral(
    "La conexión con el repositorio espera la respuesta del servidor a otra operación; inténtelo de nuevo cuando termine");

const QString kReadOnlySessionLost
    = QStringLiteral("La sesión de consulta ya no es de sólo lectura; la sentencia no se ejecutó");

}  // namespace

// The thread a connection's statements run on while the interface thread waits for them: one
// for the connection's life, so that a statement sent aside costs a hand-over, not a thread.
struct AdoConnection::AsideWorker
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

AdoConnection::AdoConnection() : mConnectionName(nextConnectionName()) {}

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
    if (mAside.load())
        return;
    FLetGoWaitEnd();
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
    mRowWatch.reset();
    mSqliteWait.reset();
    mSqlite = nullptr;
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

bool AdoConnection::cOpen(QString* pError)
{
    mOpenFileLocked = false;
    if (mAside.load()) {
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
        mComeBack = false;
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
    sqlite3_busy_handler(mSqlite, adoSqliteBusy, this);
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
    if (!FOpenAside([this] { return mDatabase.open(); }, mOpenDelayMs)) {
        *pError = kfgAdoErrorText(mDatabase.lastError());
        return false;
    }
    QSqlQuery query(mDatabase);
    if (!AdoStatementWatch::cExec(this, query, QStringLiteral("SET NAMES utf8mb4"))) {
        *pError = kfgAdoErrorText(query.lastError());
        return false;
    }
    // A value its column cannot hold whole is refused, never cut or replaced with a warning,
    // whatever mode the server gives its sessions.
    if (!AdoStatementWatch::cExec(this, query, QStringLiteral("SET SESSION sql_mode = IF(FIND_IN_SET('STRICT_TRANS_TABLES', @@SESSION.sql_mode)"
                                   " OR FIND_IN_SET('STRICT_ALL_TABLES', @@SESSION.sql_mode), @@SESSION.sql_mode,"
                                   " CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''), 'STRICT_TRANS_TABLES'))"))) {
        *pError = kfgAdoErrorText(query.lastError());
        return false;
    }
    // The program sends sets of up to 500 ids in one IN list. Past 200 values the server guesses
    // how many rows they match from its index statistics instead of looking, and statistics
    // that lag behind the rows (a table just filled or emptied) turn such a statement into a
    // scan of the whole table; looking costs a few microseconds a value. Only the plans change:
    // a server without the setting keeps its own.
    AdoStatementWatch::cExec(this, query, QStringLiteral("SET SESSION eq_range_index_dive_limit = 0"));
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
    if (!AdoStatementWatch::cExec(this, query, mSessionCheck) || !query.next() || query.value(0).toInt() != 1)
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
    if (mAside.load())
        throw AdoError(kAdoWaitsForAnother);
}

void AdoConnection::FRequireOpen(const char* pOperation) const
{
    FRequireNotAside(pOperation);
    if (!cConnected())
        throw AdoError(QStringLiteral("%1: the connection is not open").arg(QLatin1String(pOperation)), kAdoNotOpen,
                       mDriver == AdoDriver::SQLite);
}

namespace {

// Server errors after which the session, and with it its transaction, is gone.
bool adoSessionLost(int pCode)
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

AdoConnection::WriterWaitHook& adoWriterWaitHook()
{
    static AdoConnection::WriterWaitHook hook;
    return hook;
}

AdoConnection::WriterWaitPump& adoWriterWaitPump()
{
    static AdoConnection::WriterWaitPump pump;
    return pump;
}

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
    if (mDriver == AdoDriver::MariaDB && adoSessionLost(error.code()) && error.code() != kAdoNotOpen)
        FMarkLost();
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
    } else if (!cConnected() || adoSessionLost(error.code())) {
        ended = true;
    } else if (mDriver == AdoDriver::MariaDB) {
        // The server knows: a deadlock's victim is rolled back whole, a lock wait's time-out
        // only the statement (unless the server is set otherwise), a named lock's deadlock
        // nothing.
        QSqlQuery probe(mDatabase);
        ++mLayerStatements;
        bool asked = false;
        try {
            asked = AdoStatementWatch::cExec(this, probe, QStringLiteral("SELECT @@in_transaction")) && probe.next();
        } catch (...) {
            --mLayerStatements;
            throw;
        }
        --mLayerStatements;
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
    FComeBackIfLost();
    FRequireOpen("BeginTrans");
    if (mInTransaction)
        throw AdoError(QStringLiteral("BeginTrans: a transaction is already open"));
    if (pWriter && mSqlite) {
        // Straight to the library, as a savepoint goes: its code tells a busy file.
        const QString begin = QStringLiteral("BEGIN IMMEDIATE");
        AdoStatementWatch watch(this, begin);
        const int begun = sqlite3_exec(mSqlite, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        FSqliteBusyEnded();
        if (begun != SQLITE_OK)
            throw AdoError(QStringLiteral("BeginTrans: ") + QString::fromUtf8(sqlite3_errmsg(mSqlite)).trimmed(),
                           sqlite3_extended_errcode(mSqlite), true);
        watch.cEnd(true);
    } else if (!adoTransactionCall(this, mDatabase, &QSqlDatabase::transaction, "BEGIN")) {
        const QSqlError failure = mDatabase.lastError();
        throw AdoError(QStringLiteral("BeginTrans: %1").arg(kfgAdoErrorText(failure)), failure.nativeErrorCode().toInt(),
                       mSqlite != nullptr);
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
    if (FPostsLayerWork()) {
        // On the connection's thread, behind a statement let go: nobody waits for it, and the
        // connection sends nothing before it.
        mInTransaction = false;
        mEnded = false;
        FPostLayerWork([database = mDatabase]() mutable { database.rollback(); });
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

void AdoConnection::cSetWriterWaitHook(WriterWaitHook pHook)
{
    adoWriterWaitHook() = std::move(pHook);
}

void AdoConnection::cSetWriterWaitPump(WriterWaitPump pPump)
{
    adoWriterWaitPump() = std::move(pPump);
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
// A wait's first try that takes longer than this shows the wait.
constexpr int kAdoWaitQuietMs = 300;
// Until then the window stands still no longer than this at a time.
constexpr int kAdoWaitBreathMs = 120;
// How often the wait's own session asks the server about the name, and how long the waiting
// thread sleeps at most between its steps.
constexpr int kAdoWaitAskMs = 100;
constexpr int kAdoWaitStepMs = 20;
// How long a close waits for a statement let go to end before it ends the session.
constexpr int kAdoLetGoCloseMs = 2000;
// The wait's session tries to connect for this long before it begins again.
constexpr int kAdoWaitConnectSeconds = 2;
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

// A lost session comes back in up to this many attempts, this far apart, each connecting within
// this many seconds.
constexpr int kAdoComeBackAttempts = 3;
constexpr int kAdoComeBackPauseMs = 1000;
constexpr int kAdoComeBackSeconds = 3;
// A statement stopped after a give-up has this long to end before its session is ended.
constexpr int kAdoWaitStopGraceMs = 30;
// A statement whose wait's own session has its answers within this long is taken to wait for rows
// another client holds; a slower answer says that the server itself is slow.
constexpr qint64 kAdoWaitPromptMs = 250;

// How the program's wait stands between the statements of one command (cSetCommandWaits).
AdoConnection::CommandWaits& adoCommandWaits()
{
    static AdoConnection::CommandWaits waits;
    return waits;
}

AdoConnection::CommandWait adoCommandWait()
{
    const AdoConnection::CommandWaits& waits = adoCommandWaits();
    return waits.State ? waits.State() : AdoConnection::CommandWait{};
}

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

// The connection's mark that a command waits, for the scope of one wait.
struct adoWaitingFlag
{
    explicit adoWaitingFlag(bool& pFlag) : Flag(pFlag) { Flag = true; }
    ~adoWaitingFlag() { Flag = false; }
    adoWaitingFlag(const adoWaitingFlag&) = delete;
    adoWaitingFlag& operator=(const adoWaitingFlag&) = delete;
    bool& Flag;
};

int& adoBoundedWaits()
{
    static int scopes = 0;
    return scopes;
}

int& adoQuietWaits()
{
    static int scopes = 0;
    return scopes;
}

// The CommandGoesOn scopes standing.
int& adoCommandsGoingOn()
{
    static int scopes = 0;
    return scopes;
}

int& adoNoComeBack()
{
    static int scopes = 0;
    return scopes;
}

std::atomic<int>& adoEndingBoundMs()
{
    static std::atomic<int> milliseconds{0};
    return milliseconds;
}

std::atomic<bool>& adoEnding()
{
    static std::atomic<bool> ending{false};
    return ending;
}

std::atomic<int>& adoSilentSeconds()
{
    static std::atomic<int> seconds{5};
    return seconds;
}

}  // namespace

// Outside the unnamed namespace: AdoConnection::SqliteWait, a member type, holds one.
// What a statement's wait tells the hook: the work (or that the server is slow), each whole second
// by the clock with the seconds the server has left the wait's questions unanswered, the pump's
// events in between, and its end once it was told of. A command's later statements wait in the
// program's window from their first moment while it shows (Shown), and fail at once once it was
// given up there.
class adoWaitTeller
{
public:
    explicit adoWaitTeller(QString pWork)
        : mHook(adoWriterWaitHook()), mPump(adoWriterWaitPump()), mWork(std::move(pWork))
    {
        mClock.start();
    }
    ~adoWaitTeller() { cEnd(); }
    adoWaitTeller(const adoWaitTeller&) = delete;
    adoWaitTeller& operator=(const adoWaitTeller&) = delete;

    void cSetWork(const QString& pWork)
    {
        mWork = pWork;
        mSlow = false;
    }
    // No holder is known, and the server is slow to answer (pSlow), or another client holds what
    // the statement waits for.
    void cSetSlow(bool pSlow) { mSlow = pSlow; }
    const QString& Work() const { return mWork; }
    static bool Shown() { return adoCommandWait().Shown; }
    // False once the wait is given up (or its command was).
    bool cTell(qint64 pSilentMs)
    {
        const int seconds = int(mClock.elapsed() / 1000);
        const QString work = mSlow ? QString() : mWork;
        // A statement of a command given up (its rollback) waits in the same window: the window is
        // told that one waits, so that it stays, and the wait goes on as the layer's.
        if (adoCommandWait().GivenUp) {
            if (mTold < 0) {
                mTold = seconds;
                mToldWork = work;
                mToldSlow = mSlow;
                mHook(AdoConnection::WriterWait{work, seconds, false, int(pSilentMs / 1000), mSlow});
            }
            return false;
        }
        if (seconds != mTold || work != mToldWork || mSlow != mToldSlow) {
            mTold = seconds;
            mToldWork = work;
            mToldSlow = mSlow;
            if (!mHook(AdoConnection::WriterWait{work, seconds, false, int(pSilentMs / 1000), mSlow}))
                return false;
        }
        return !mPump || mPump();
    }
    // The window's events while a stop is under way, whatever the user does meanwhile.
    void cPump() const
    {
        if (mPump)
            mPump();
    }
    void cEnd()
    {
        if (mTold >= 0 && !mEnded)
            mHook(AdoConnection::WriterWait{mToldWork, int(mClock.elapsed() / 1000), true, 0, mToldSlow});
        mEnded = true;
    }

private:
    const AdoConnection::WriterWaitHook mHook;
    const AdoConnection::WriterWaitPump mPump;
    QString mWork;
    bool mSlow = false;
    QElapsedTimer mClock;
    int mTold = -1;
    QString mToldWork;
    bool mToldSlow = false;
    bool mEnded = false;
};

namespace {

// MariaDB: the live session's bound of the wait for an answer, in seconds (0: none). The client
// library takes the option only when it connects; its session's own setting is changed here.
void adoSetReadTimeout(MYSQL* pMysql, int pSeconds)
{
    MARIADB_PVIO* pvio = pMysql ? pMysql->net.pvio : nullptr;
    if (pvio && pvio->methods && pvio->methods->set_timeout)
        pvio->methods->set_timeout(pvio, PVIO_READ_TIMEOUT, std::max(0, pSeconds));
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
    FPrepare(query, QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")));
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
    FPrepare(query, QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")));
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
    if (adoSessionLost(int(mysql_errno(mysql))))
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

AdoConnection::AsideEnd AdoConnection::FRunAside(const std::function<void()>& pWork, int pQuietMs,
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
            FCutSession();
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

bool AdoConnection::FOpenAside(const std::function<bool()>& pOpen, int pDelayMs)
{
    // The client library looks the server's name up and connects without a bound of its own on
    // the name: never on the interface thread while the program can show the wait.
    const QCoreApplication* application = QCoreApplication::instance();
    if (!adoWriterWaitHook() || !application || QThread::currentThread() != application->thread() || mAside.load()) {
        if (pDelayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(pDelayMs));
        return pOpen();
    }
    adoWaitTeller teller{QString()};
    teller.cSetSlow(true);
    const bool quiet = adoQuietWaits() > 0;
    const WriterWaitPump pump = adoWriterWaitPump();
    bool opened = false;
    bool givenUp = false;
    {
        const adoWaitingFlag waiting(mWaitingForWriters);
        // A connection under way cannot be stopped: given up, the command ends once it has.
        FRunAside(
            [&] {
                if (pDelayMs > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(pDelayMs));
                opened = pOpen();
            },
            adoWaitTeller::Shown() ? 0 : kAdoWaitQuietMs,
            [&](qint64 pMilliseconds) {
                if (quiet) {
                    if (pump)
                        pump();
                    return true;
                }
                if (!givenUp && !teller.cTell(std::max<qint64>(0, pMilliseconds - pDelayMs)))
                    givenUp = true;
                if (givenUp)
                    teller.cPump();
                return true;
            },
            0);
    }
    if (givenUp && opened) {
        mDatabase.close();
        opened = false;
    }
    return opened;
}

void AdoConnection::FMarkLost()
{
    if (mComeBack)
        return;
    adoCountInput();
    mComeBack = true;
    mLostAtTurn = adoInputTurns().load();
}

void AdoConnection::FComeBackIfLost()
{
    if (!mComeBack || adoInputTurns().load() == mLostAtTurn || mInTransaction || mAside.load()
        || mDriver != AdoDriver::MariaDB || adoCommandWait().GivenUp || mRowWaitGivenUp
        || adoEnding().load() || adoNoComeBack() > 0 || !adoWriterWaitHook())
        return;
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return;
    mComeBack = false;
    // Each attempt within a few seconds, whatever the connection's own time-outs.
    const int connect = mConnectTimeout;
    mConnectTimeout = kAdoComeBackSeconds;
    bool opened = false;
    for (int attempt = 0; attempt < kAdoComeBackAttempts && !opened && !adoCommandWait().GivenUp; ++attempt) {
        // The pause before a later attempt is waited off the interface thread, with the connect.
        mOpenDelayMs = attempt > 0 ? kAdoComeBackPauseMs : 0;
        opened = cOpen();
    }
    mOpenDelayMs = 0;
    mConnectTimeout = connect;
    // Still out of reach: the statement fails as on a closed connection, and the next tries again.
    if (!opened) {
        cClose();
        FMarkLost();
    }
}

bool AdoConnection::cAnswersWithin(int pMilliseconds)
{
    if (!cConnected() || mAside.load())
        return false;
    if (mDriver != AdoDriver::MariaDB)
        return true;
    bool answered = false;
    const AsideEnd end = FRunAside(
        [&] {
            QSqlQuery probe(mDatabase);
            answered = AdoStatementWatch::cExec(this, probe, QStringLiteral("SELECT 1")) && probe.next();
        },
        pMilliseconds, nullptr, 0);
    if (end != AsideEnd::Cut)
        return answered;
    cClose();
    FMarkLost();
    return false;
}

void AdoConnection::cLeaveFileToOthers() const
{
    if (mDriver == AdoDriver::SQLite)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

AdoConnection::RowLockWaits::RowLockWaits(AdoConnection* pConnection)
{
    // The wait is shown by the interface thread's windows; a statement of another thread (a
    // refresh of its own) runs as it always did.
    const QCoreApplication* application = QCoreApplication::instance();
    if (!pConnection || pConnection->Driver() != AdoDriver::MariaDB || !application
        || QThread::currentThread() != application->thread())
        return;
    if (pConnection->mRowWaitDepth > 0 && pConnection->mRowWaitThread != std::this_thread::get_id())
        return;
    mConnection = pConnection;
    if (mConnection->mRowWaitDepth++ == 0) {
        mConnection->mRowWaitThread = std::this_thread::get_id();
        mConnection->mRowWaitGivenUp = false;
    }
}

AdoConnection::RowLockWaits::~RowLockWaits()
{
    if (mConnection && --mConnection->mRowWaitDepth == 0)
        mConnection->mRowWaitGivenUp = false;
}

bool AdoConnection::RowLockWaits::cGivenUp() const
{
    return mConnection && mConnection->mRowWaitGivenUp;
}

bool AdoConnection::FRowWaitsOn() const
{
    // The statement that runs aside calls back on its own thread: it runs as it stands.
    if (mAside.load())
        return false;
    if (mRowWaitDepth > 0 && mRowWaitThread == std::this_thread::get_id())
        return true;
    // Every statement the interface thread sends to a server waits off it, in the window.
    const QCoreApplication* application = QCoreApplication::instance();
    return mDriver == AdoDriver::MariaDB && adoWriterWaitHook() && application
           && QThread::currentThread() == application->thread() && cConnected();
}

void AdoConnection::FRowWaitScopeGivenUp()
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

bool AdoConnection::FLetGoPending() const
{
    if (mLetGo && !(mWorker && mWorker->cBusy()))
        mLetGo = false;
    return mLetGo;
}

void AdoConnection::FStopAside(std::unique_ptr<AdoWriterWatch> pWatch, std::shared_ptr<const std::atomic<bool>> pRan)
{
    MYSQL* mysql = FMySqlHandle();
    const my_socket socket = mysql ? mysql_get_socket(mysql) : my_socket(-1);
    const qint64 silentMs = qint64(SilentSeconds()) * 1000;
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

bool AdoConnection::FPostsLayerWork() const
{
    // Once the user gave the command up, what is left of it is the layer's undoing: the command
    // ends now, and the connection sends it before anything else.
    return mDriver == AdoDriver::MariaDB && mWorker && cConnected()
           && (FLetGoPending() || ((mRowWaitGivenUp || adoCommandWait().GivenUp) && FRowWaitsOn()));
}

void AdoConnection::FPostLayerWork(std::function<void()> pWork)
{
    mWorker->cPost(std::move(pWork));
    mLetGo = true;
}

void AdoConnection::FDropStatement(std::shared_ptr<QSqlQuery> pStatement)
{
    if (!pStatement)
        return;
    // Its end speaks to the server (a prepared statement's close): never beside a statement the
    // connection's thread runs.
    if (mWorker && mWorker->cBusy())
        mWorker->cPost([statement = std::move(pStatement)]() mutable { statement.reset(); });
}

void AdoConnection::FLetGoWaitEnd()
{
    if (!FLetGoPending())
        return;
    // Bounded: a close does not wait long for a server that stopped answering the stopped
    // statement.
    if (!mWorker->cEnded(kAdoLetGoCloseMs)) {
        if (mLetGoAbandon)
            mLetGoAbandon->store(true);
        FCutSession();
        mWorker->cEnded(-1);
    }
    mLetGo = false;
}

void AdoConnection::FLetGoSettle()
{
    // A statement sent from here would go beside the one the connection's thread still runs;
    // one that runs aside is on that thread, after it.
    if (!mAside.load() && mWorker && !mWorker->cOnThread() && FLetGoPending()) {
        mWorker->cEnded(-1);
        mLetGo = false;
    }
}

bool AdoConnection::FServerRun(const std::function<bool()>& pRun, bool pLayer)
{
    if (FRowWaitsOn())
        return FRunWaitingForRows(pRun, pLayer || mLayerStatements > 0);
    FLetGoSettle();
    const bool done = pRun();
    FSqliteBusyEnded();
    return done;
}

bool AdoConnection::FPrepare(QSqlQuery& pQuery, const QString& pText, bool pLayer)
{
    return FServerRun([&] { return pQuery.prepare(pText); }, pLayer);
}

// SQLite: the wait of a statement for the file another program writes, as the wait window shows
// it, for as long as the statement waits.
struct AdoConnection::SqliteWait
{
    explicit SqliteWait(const QString& pWork) : Teller(pWork) { LastTell.start(); }
    adoWaitTeller Teller;
    QElapsedTimer LastTell;
};

namespace {

// The statements of SQLite run in the library, which calls the busy handler while one waits and
// says nothing when it has its lock: a wait the handler has not been asked about for a moment is
// over. Looked at from the event loop, which runs between the handler's calls only in the wait's
// own window.
constexpr int kAdoSqliteWaitOverMs = 60;
constexpr int kAdoSqliteQuietMs = 1000;

void adoSqliteWaitLookAgain(std::weak_ptr<AdoConnection::SqliteWait> pWait);

}  // namespace

bool AdoConnection::FSqliteBusyTell(qint64 pMilliseconds)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!adoWriterWaitHook() || !application || QThread::currentThread() != application->thread())
        return true;
    // Another program's write of a local file is short: only a wait that is not shows.
    if (!mSqliteWait && pMilliseconds < kAdoSqliteQuietMs && !adoWaitTeller::Shown())
        return true;
    // A wait left from an earlier statement is over: this one began anew.
    if (mSqliteWait && pMilliseconds < kAdoSqliteWaitOverMs && mSqliteWait->LastTell.elapsed() >= kAdoSqliteWaitOverMs)
        mSqliteWait.reset();
    if (!mSqliteWait) {
        mSqliteWait = std::make_shared<SqliteWait>(cWriterWorkWords(WriterWork::Unsaid));
        adoSqliteWaitLookAgain(mSqliteWait);
    }
    mSqliteWait->LastTell.restart();
    // The window's events run while the statement waits inside SQLite: none of them may use this
    // connection meanwhile.
    mAside = true;
    bool goOn = false;
    try {
        goOn = mSqliteWait->Teller.cTell(0);
    } catch (...) {
        mAside = false;
        throw;
    }
    mAside = false;
    return goOn;
}

void AdoConnection::FSqliteWaitEnd()
{
    mSqliteWait.reset();
}

namespace {

void adoSqliteWaitLookAgain(std::weak_ptr<AdoConnection::SqliteWait> pWait)
{
    QTimer::singleShot(kAdoSqliteWaitOverMs, QCoreApplication::instance(), [pWait] {
        const std::shared_ptr<AdoConnection::SqliteWait> wait = pWait.lock();
        if (!wait)
            return;
        if (wait->LastTell.elapsed() >= kAdoSqliteWaitOverMs)
            wait->Teller.cEnd();
        else
            adoSqliteWaitLookAgain(pWait);
    });
}

}  // namespace

void AdoConnection::cSetCommandWaits(CommandWaits pWaits)
{
    adoCommandWaits() = std::move(pWaits);
}

bool AdoConnection::cCommandGivenUp()
{
    return adoCommandWait().GivenUp;
}

bool AdoConnection::cCommandCancelClicked()
{
    return adoCommandWait().Clicked;
}

void AdoConnection::cEndCommandWait(bool pByABox)
{
    if (!pByABox && adoCommandsGoingOn() > 0)
        return;
    if (adoCommandWaits().End)
        adoCommandWaits().End(pByABox);
}

AdoConnection::CommandGoesOn::CommandGoesOn()
{
    ++adoCommandsGoingOn();
}

AdoConnection::CommandGoesOn::~CommandGoesOn()
{
    --adoCommandsGoingOn();
}

void AdoConnection::cSetSilentSeconds(int pSeconds)
{
    adoSilentSeconds() = std::max(1, pSeconds);
}

int AdoConnection::SilentSeconds()
{
    return adoSilentSeconds().load();
}

namespace {

int& adoWaitScopes(AdoConnection::WaitScope::Kind pKind)
{
    switch (pKind) {
    case AdoConnection::WaitScope::Bounded: return adoBoundedWaits();
    case AdoConnection::WaitScope::Quiet: return adoQuietWaits();
    case AdoConnection::WaitScope::NoComeBack: break;
    }
    return adoNoComeBack();
}

}  // namespace

AdoConnection::WaitScope::WaitScope(Kind pKind) : mKind(pKind)
{
    ++adoWaitScopes(mKind);
}

AdoConnection::WaitScope::~WaitScope()
{
    --adoWaitScopes(mKind);
}

void AdoConnection::cSetEnding(bool pEnding)
{
    adoEnding() = pEnding;
}

bool AdoConnection::cEnding()
{
    return adoEnding().load();
}

void AdoConnection::cSetEndingBoundMs(int pMilliseconds)
{
    adoEndingBoundMs() = std::max(0, pMilliseconds);
}

AdoError AdoConnection::FRowWaitGivenUp(bool pCut) const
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

bool AdoConnection::FRunWaitingForRows(const std::function<bool()>& pRun, bool pLayer, LetGo pLetGo)
{
    // A command given up fails at every later statement, at once: only the layer's own rollback
    // and releases still go to the server.
    if (!pLayer && (mRowWaitGivenUp || adoCommandWait().GivenUp))
        throw FRowWaitGivenUp(false);
    MYSQL* mysql = FMySqlHandle();
    if (!mysql || !adoWriterWaitHook())
        return pRun();
    FRequireNotAside("Statement");
    if (adoQuietWaits() > 0) {
        // Work of the program's own while a box stands: off this thread all the same, the box's
        // events taken meanwhile, but no wait shown over the box and none longer than the
        // session's answer bound.
        bool done = false;
        const WriterWaitPump pump = adoWriterWaitPump();
        {
            const adoWaitingFlag waiting(mWaitingForWriters);
            FRunAside([&] { done = pRun(); }, 0,
                      [&](qint64) {
                          if (pump)
                              pump();
                          return true;
                      },
                      0);
        }
        if (!done && FSessionGone())
            FMarkLost();
        return done;
    }
    const unsigned long session = mysql_thread_id(mysql);
    // Read before the statement goes aside, which then has the session to itself.
    const QString watchHost = FWatchHost();
    const int watchPort = FWatchPort();
    // The statement waits for its answer as long as the server takes, however long the network is
    // silent meanwhile: the window says so, and the user may give it up. The program's own work
    // (a timer's) keeps the session's answer bound.
    if (adoBoundedWaits() == 0)
        adoSetReadTimeout(mysql, 0);
    adoWaitTeller teller(cWriterWorkWords(WriterWork::Unsaid));
    // The watch of an earlier wait of this session, when it was made for the same server.
    std::unique_ptr<AdoWriterWatch>& watch = mRowWatch;
    if (watch && mRowWatchHost != watchHost + u':' + QString::number(watchPort))
        watch.reset();
    if (watch)
        watch->cResume();
    mRowWatchHost = watchHost + u':' + QString::number(watchPort);
    bool cancelled = false;
    AsideEnd end = AsideEnd::Done;
    std::exception_ptr failure;
    const auto silent = [&] {
        return watch && (watch->Refused() || watch->cSilentMs() >= qint64(SilentSeconds()) * 1000);
    };
    // What the statement tells, kept where it outlives this frame when the statement may be let
    // go; then it holds its own copy of the run too.
    struct runState
    {
        std::atomic<bool> Ran{false}, Succeeded{false};
    };
    const auto state = std::make_shared<runState>();
    std::function<void()> work;
    if (pLetGo == LetGo::Never)
        work = [&pRun, &state = *state] {
            state.Succeeded = pRun();
            state.Ran = true;
        };
    else
        work = [state, run = pRun] {
            state->Succeeded = run();
            state->Ran = true;
        };
    mWaitingForWriters = true;
    try {
        end = FRunAside(
            work,
            // A command whose wait shows already waits in it from the statement's first moment.
            adoWaitTeller::Shown() ? 0 : kAdoWaitQuietMs,
            [&](qint64 pMilliseconds) {
                // A program that ends waits this long at the most: the session is ended then.
                if (const int bound = adoEndingBoundMs().load(); bound > 0 && pMilliseconds >= bound) {
                    cancelled = true;
                    return false;
                }
                // Its own failure gives the wait up too, once the statement has ended or been cut.
                try {
                    if (!watch)
                        watch = std::make_unique<AdoWriterWatch>(
                            AdoWriterWatch::Settings{watchHost, watchPort, mUserName, mPassword, mDatabaseName,
                                                     kAdoWaitConnectSeconds, mAnswerTimeout},
                            QStringList(), kAdoWaitAskMs);
                    watch->cStep();
                    // A server that answers its watch at once is not slow: another client holds the
                    // rows. Until the watch has heard from it, nothing is known.
                    const bool slow = watch->Answers() > 0 ? watch->cSilentMs() >= kAdoWaitPromptMs
                                                           : watch->cSilentMs() >= kAdoWaitPromptMs + kAdoWaitQuietMs;
                    teller.cSetSlow(slow);
                    const bool goOn = teller.cTell(watch->cSilentMs());
                    if (!goOn)
                        teller.cPump();
                    if (!goOn && !cancelled && !pLayer) {
                        cancelled = true;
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
                        if (pLetGo == LetGo::Reading || (pLetGo == LetGo::Writing && mInTransaction)) {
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
        adoSetReadTimeout(mysql, mAnswerTimeout);
        throw;
    }
    if (end == AsideEnd::LetGo) {
        mWaitingForWriters = false;
        // The stopped statement waits for the server no longer than any answer; after it, the
        // stop's answer, before the connection sends anything else (it would stop that). A
        // server gone silent meanwhile has the session ended from there.
        adoSetReadTimeout(mysql, mAnswerTimeout);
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
            FCutSession();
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
        cClose();
        FMarkLost();
        if (failure)
            std::rethrow_exception(failure);
        throw FRowWaitGivenUp(true);
    }
    teller.cEnd();
    adoSetReadTimeout(mysql, mAnswerTimeout);
    if (cancelled)
        FRowWaitScopeGivenUp();
    // A statement that failed because the session is gone (the network dropped it, the server
    // ended it): the user's next command opens it again.
    if (ran && !succeeded && FSessionGone())
        FMarkLost();
    if (failure && !(ran && succeeded))
        std::rethrow_exception(failure);
    // Had just as it was given up: the statement did its work; the command's later ones fail.
    if (cancelled && !(ran && succeeded))
        throw FRowWaitGivenUp(false);
    return succeeded;
}

void AdoConnection::cSerialiseWriters(const QString& pName, const QString& pTable, WriterWork pWork)
{
    FRequireOpen("cSerialiseWriters");
    if (!mInTransaction)
        throw AdoError(QStringLiteral("cSerialiseWriters: no transaction is open"));
    FRequireStanding("cSerialiseWriters");
    // Shared with the connection's thread, where a first try given up may still run.
    auto statement = std::make_shared<QSqlQuery>(mDatabase);
    QSqlQuery& query = *statement;
    struct statementDrop
    {
        AdoConnection* Connection;
        std::shared_ptr<QSqlQuery>& Statement;
        ~statementDrop() { Connection->FDropStatement(std::move(Statement)); }
    } const drop{this, statement};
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
    FPrepare(query, said ? QStringLiteral("SELECT IF(GET_LOCK(SHA1(CONCAT(DATABASE(), '.', ?)), ?) = 1, "
                                          "1 + COALESCE(GET_LOCK(SHA1(CONCAT(DATABASE(), '.', ?)), 0), 0), 0)")
                         : QStringLiteral("SELECT GET_LOCK(SHA1(CONCAT(DATABASE(), '.', ?)), ?)"));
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
        return [this, statement, pState, failed, name = pName, said, workLock, pSeconds, pHolder] {
            statement->bindValue(0, name);
            statement->bindValue(1, pSeconds);
            if (said)
                statement->bindValue(2, workLock);
            const bool ran = AdoStatementWatch::cExecPrepared(this, *statement) && statement->next();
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
    };
    if (!hook) {
        if (!tryFor(bound)) {
            AdoError busy(adoWritersBusyText(FWriterHolderWork(pName), bound));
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
    adoWaitTeller teller(cWriterWorkWords(WriterWork::Unsaid));
    qint64 silentMs = 0;
    const auto tell = [&] { return teller.cTell(silentMs); };
    const auto end = [&] {
        mWaitingForWriters = false;
        teller.cEnd();
    };
    bool had = false;
    bool givenUp = false;
    bool cut = false;
    bool silent = false;
    // Given up before the first try had its answer: nobody is known to hold the name.
    bool firstUnanswered = false;
    mWaitingForWriters = true;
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
                mLetGoAsked = true;
            return letGo;
        };
        // The first try, and who holds the name when it is held, in one step aside: a server that
        // answers at once shows no wait before it is known to be one. A command whose wait shows
        // already waits in it from the try's first moment, so that a click there counts at once.
        const auto firstState = std::make_shared<tryState>();
        qint64 givenUpAt = -1;
        const AsideEnd first = FRunAside(
            tryJob(firstState, 0, true),
            adoWaitTeller::Shown() ? 0 : kAdoWaitQuietMs,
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
            teller.cSetWork(firstState->HeldWork);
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
                        teller.cSetWork(adoHeldWork(watch.Held()));
                }
                // A server that refuses the watching session still answers this one.
                if (watch.Refused() && sinceTry.elapsed() >= 1000)
                    tryNow = true;
                if (tryNow) {
                    sinceTry.restart();
                    const auto retry = std::make_shared<tryState>();
                    const AsideEnd run = FRunAside(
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
        FMarkLost();
    } else if (silent) {
        cAnswersWithin(kAdoWaitProbeMs);
    }
    if (firstUnanswered) {
        // The user stopped waiting for a slow server, not for another user.
        mGivenUpSlow = true;
        throw FRowWaitGivenUp(cut);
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
    if (!locks.empty() && cConnected() && FPostsLayerWork()) {
        FPostLayerWork([database = mDatabase, locks] {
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
        ++mLayerStatements;
        try {
            FPrepare(release, QStringLiteral("SELECT RELEASE_LOCK(SHA1(CONCAT(DATABASE(), '.', ?)))"), true);
            for (const QString& name : locks) {
                release.bindValue(0, name);
                AdoStatementWatch::cExecPrepared(this, release);
            }
        } catch (...) {
            // A session that went meanwhile took its locks with it.
        }
        --mLayerStatements;
    }
    // Posted, not run here: the command that ends its transaction is still on the stack.
    auto deferred = std::move(mDeferred);
    mDeferred.clear();
    for (auto& [context, work] : deferred)
        if (context)
            QMetaObject::invokeMethod(context.data(), std::move(work), Qt::QueuedConnection);
}
