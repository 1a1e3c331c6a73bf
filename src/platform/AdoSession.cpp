#include "platform/AdoSession.h"

#include "platform/AdoError.h"
#include "platform/AdoSqliteFunctions.h"
#include "platform/AdoStatementWatch.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include <mysql.h>
#include <sqlite3.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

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
int readOnlyAuthorizer(void* pSession, int pAction, const char*, const char* pName, const char*, const char*)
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
    static_cast<AdoSession*>(pSession)->FNoteDenied();
    return SQLITE_DENY;
}

int statementProgress(void* pSession)
{
    const auto* session = static_cast<const AdoSession*>(pSession);
    session->FStatementWorks();
    return session->FStatementOverdue() ? 1 : 0;
}

// The MariaDB protocol's packet of an error: after the packet's length (3 bytes) and number (1),
// its first byte.
constexpr unsigned char kAdoErrorPacket = 0xFF;

}  // namespace

QString AdoSession::FNextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("vimo-ado-%1").arg(++counter);
}

AdoSession::AdoSession() : mConnectionName(FNextConnectionName()) {}

AdoSession::~AdoSession()
{
    cClose();
    mDatabase = QSqlDatabase();
    if (QSqlDatabase::contains(mConnectionName))
        QSqlDatabase::removeDatabase(mConnectionName);
}

bool AdoSession::cOpen(const AdoSessionSettings& pSettings, const Opening& pOpening, QString* pError)
{
    mOpenFileLocked = false;
    mOpenLetGo = false;
    mSettings = pSettings;
    // A fresh QSqlDatabase per open, so a driver change takes effect.
    mDatabase = QSqlDatabase();
    if (QSqlDatabase::contains(mConnectionName))
        QSqlDatabase::removeDatabase(mConnectionName);
    switch (mSettings.Driver) {
    case AdoDriver::SQLite: return FOpenSqlite(pOpening, pError);
    case AdoDriver::MariaDB: return FOpenMariaDb(pOpening, pError);
    case AdoDriver::SqlServer:
    case AdoDriver::Oracle: return FOpenOdbc(pError);
    case AdoDriver::None: break;
    }
    *pError = QStringLiteral("No database driver chosen");
    return false;
}

void AdoSession::cClose()
{
    if (mDatabase.isValid() && mDatabase.isOpen())
        mDatabase.close();
    mSqlite = nullptr;
}

std::pair<QSqlDatabase, QString> AdoSession::FGiveAway()
{
    std::pair<QSqlDatabase, QString> given{mDatabase, mConnectionName};
    mDatabase = QSqlDatabase();
    mConnectionName = FNextConnectionName();
    mSqlite = nullptr;
    return given;
}

bool AdoSession::FOpenSqlite(const Opening& pOpening, QString* pError)
{
    const QString path = mSettings.Server.trimmed();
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
        const bool emptyFile = header.isEmpty() && mSettings.CreateIfMissing;
        if (!emptyFile && header != QByteArray("SQLite format 3\0", 16)) {
            *pError = QStringLiteral("Not an SQLite database file: %1").arg(path);
            return false;
        }
    } else if (!mSettings.CreateIfMissing || mSettings.ReadOnly) {
        *pError = QStringLiteral("Database file not found: %1").arg(path);
        return false;
    } else if (!QFileInfo(info.absolutePath()).isDir()) {
        *pError = QStringLiteral("Folder not found for the database file: %1").arg(path);
        return false;
    }

    mDatabase = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), mConnectionName);
    mDatabase.setDatabaseName(path);
    mDatabase.setConnectOptions(mSettings.ReadOnly ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_OPEN_READONLY")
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
    if (pOpening.InstallFileWait)
        pOpening.InstallFileWait(mSqlite);
    // The probe reads the schema, which fails on a damaged or enciphered file.
    QSqlQuery probe(mDatabase);
    if (!pOpening.Exec(probe, QStringLiteral("SELECT count(*) FROM sqlite_master")) || !probe.next()) {
        mOpenFileLocked = (probe.lastError().nativeErrorCode().toInt() & 0xff) == SQLITE_BUSY;
        *pError = QStringLiteral("Not a usable SQLite database: %1 (%2)").arg(path, kfgAdoErrorText(probe.lastError()));
        return false;
    }
    probe.finish();
    if (!pOpening.Exec(probe, QStringLiteral("PRAGMA foreign_keys = OFF"))) {
        *pError = kfgAdoErrorText(probe.lastError());
        return false;
    }
    // Every object an import writes is a savepoint of its own: the pages it changes are kept for
    // its rollback in a journal that SQLite spills to a file beyond 64 KiB, and rewrites per row.
    if (!pOpening.Exec(probe, QStringLiteral("PRAGMA temp_store = MEMORY"))) {
        *pError = kfgAdoErrorText(probe.lastError());
        return false;
    }
    // A large import changes more pages than the default cache of 2 MB holds; spilling them to
    // the file in the middle of the transaction writes each one several times.
    if (!pOpening.Exec(probe, QStringLiteral("PRAGMA cache_size = -65536"))) {
        *pError = kfgAdoErrorText(probe.lastError());
        return false;
    }
    QString functionError;
    if (!adoRegisterAccessFunctions(mSqlite, &functionError)) {
        *pError = functionError;
        return false;
    }
    if (mSettings.ReadOnly) {
        if (!pOpening.Exec(probe, QStringLiteral("PRAGMA query_only = 1"))) {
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

QSqlDatabase AdoSession::FNewMariaDbDatabase(const AdoSessionSettings& pSettings, const QString& pName)
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), pName);
    database.setHostName(pSettings.Server.trimmed());
    if (pSettings.Port > 0)
        database.setPort(pSettings.Port);
    database.setDatabaseName(pSettings.DatabaseName);
    database.setUserName(pSettings.UserName);
    database.setPassword(pSettings.Password);
    // Only fixed options and a number go into the option text; the user's values never do.
    // CLIENT_FOUND_ROWS: an UPDATE that matches a row without changing it counts that row.
    QString options = QStringLiteral("CLIENT_FOUND_ROWS=1");
    // Without a time-out of its own, the wait for the server's greeting is bounded as every
    // answer is: the client library would wait for it for ever.
    const int connect = pSettings.ConnectTimeout > 0 ? pSettings.ConnectTimeout : pSettings.AnswerTimeout;
    if (connect > 0)
        options += QStringLiteral(";MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(connect);
    int answer = pSettings.AnswerTimeout;
    if (answer > 0 && pSettings.ReadOnly && pSettings.Limits.Seconds > 0)
        answer = std::max(answer, pSettings.Limits.Seconds + kStatementAnswerMargin);
    if (answer > 0)
        options += QStringLiteral(";MYSQL_OPT_READ_TIMEOUT=%1;MYSQL_OPT_WRITE_TIMEOUT=%1").arg(answer);
    database.setConnectOptions(options);
    return database;
}

bool AdoSession::FOpenMariaDb(const Opening& pOpening, QString* pError)
{
    mDatabase = FNewMariaDbDatabase(mSettings, mConnectionName);
    // A value its column cannot hold whole is refused, never cut or replaced with a warning,
    // whatever mode the server gives its sessions.
    const QString strict = QStringLiteral("sql_mode = IF(FIND_IN_SET('STRICT_TRANS_TABLES', @@SESSION.sql_mode)"
                                          " OR FIND_IN_SET('STRICT_ALL_TABLES', @@SESSION.sql_mode), @@SESSION.sql_mode,"
                                          " CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''), 'STRICT_TRANS_TABLES'))");
    // The program sends sets of up to 500 ids in one IN list. Past 200 values the server guesses
    // how many rows they match from its index statistics instead of looking, and statistics that
    // lag behind the rows (a table just filled or emptied) turn such a statement into a scan of the
    // whole table; looking costs a few microseconds a value. Only the plans change: a server
    // without the setting keeps its own.
    const QString dives = QStringLiteral("eq_range_index_dive_limit = 0");
    // All three in one statement, each a round trip on a far server; where the server refuses it
    // (one without the planner's setting) one by one, the last let fail.
    // A snapshot's own session reads at the snapshot's level for the session, so that every later
    // snapshot on it begins in one statement (SnapshotLevel): in the same statement by the level's
    // MariaDB name, else in one of its own.
    const bool snapshot = mSettings.SnapshotAtOpen && !mSettings.ReadOnly;
    const QString together = QStringLiteral("SET NAMES utf8mb4, SESSION ") + strict + QStringLiteral(", SESSION ") + dives
                             + (snapshot ? QStringLiteral(", SESSION tx_isolation = 'REPEATABLE-READ'") : QString());
    const QString snapshotLevel = QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL REPEATABLE READ");
    const std::vector<std::pair<QString, bool>> apart{
        {QStringLiteral("SET NAMES utf8mb4"), true},
        {QStringLiteral("SET SESSION ") + strict, true},
        {QStringLiteral("SET SESSION ") + dives, false},
    };
    std::vector<std::pair<QString, bool>> setup;
    // The connection's own: a session that comes back has them as the lost one had them, or none
    // at all (its work is not done without them).
    for (const QString& text : pOpening.Setup)
        setup.emplace_back(text, true);
    if (snapshot)
        setup.emplace_back(QStringLiteral("START TRANSACTION WITH CONSISTENT SNAPSHOT, READ ONLY"), true);
    // The open holds its own copy of the database and sets its session up in the same step, off the
    // interface thread: one given up ends on its own, settings and all, after this connection has
    // gone on. What it met is told through a text of its own for the same reason.
    auto failure = std::make_shared<QString>();
    auto connect = [database = mDatabase, together, apart, snapshot, snapshotLevel, setup, failure]() mutable {
        if (!database.open())
            return false;
        QSqlQuery query(database);
        if (!AdoStatementWatch::cExec(nullptr, query, together)) {
            std::vector<std::pair<QString, bool>> each = apart;
            if (snapshot)
                each.emplace_back(snapshotLevel, true);
            for (const auto& [text, needed] : each)
                if (!AdoStatementWatch::cExec(nullptr, query, text) && needed) {
                    *failure = kfgAdoErrorText(query.lastError());
                    return false;
                }
        }
        for (const auto& [text, needed] : setup)
            if (!AdoStatementWatch::cExec(nullptr, query, text) && needed) {
                *failure = kfgAdoErrorText(query.lastError());
                return false;
            }
        return true;
    };
    const ConnectEnd end = pOpening.Connect ? pOpening.Connect(connect) : (connect() ? ConnectEnd::Opened : ConnectEnd::Failed);
    if (end == ConnectEnd::LetGo) {
        // The connect goes on beside: nothing of it is read here, and the caller gives it away.
        mOpenLetGo = true;
        return false;
    }
    if (end != ConnectEnd::Opened) {
        *pError = failure->isEmpty() ? kfgAdoErrorText(mDatabase.lastError()) : *failure;
        if (mDatabase.isOpen())
            mDatabase.close();
        return false;
    }
    // Where a lost session is asked after first, with no name to look up.
    cPeer(&mPeerHost, &mPeerPort);
    return !mSettings.ReadOnly || FStartReadOnlySession(pOpening, pError);
}

bool AdoSession::FStartReadOnlySession(const Opening& pOpening, QString* pError)
{
    QSqlQuery query(mDatabase);
    auto run = [&](const QString& pSql) {
        if (pOpening.Exec(query, pSql))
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
    const QString readOnly = pOpening.Exec(query, QStringLiteral("SELECT @@SESSION.tx_read_only")) ? QStringLiteral("tx_read_only")
                                                                                                 : QStringLiteral("transaction_read_only");
    QString check = QStringLiteral("SELECT @@SESSION.%1 = 1 AND FIND_IN_SET('ANSI_QUOTES', @@SESSION.sql_mode) = 0"
                                   " AND FIND_IN_SET('NO_BACKSLASH_ESCAPES', @@SESSION.sql_mode) = 0")
                        .arg(readOnly);
    const AdoStatementLimits& limits = mSettings.Limits;
    if (limits.Seconds > 0) {
        const QString time = mariadb ? QStringLiteral("max_statement_time = %1").arg(limits.Seconds)
                                     : QStringLiteral("max_execution_time = %1").arg(qint64(limits.Seconds) * 1000);
        if (!run(QStringLiteral("SET SESSION ") + time))
            return false;
        check += QStringLiteral(" AND @@SESSION.") + time;
    }
    if (limits.Rows > 0) {
        // One row more than the bound comes back, so that a result past it is known as such.
        const QString rows = QStringLiteral("sql_select_limit = %1").arg(limits.Rows + 1);
        if (!run(QStringLiteral("SET SESSION ") + rows))
            return false;
        check += QStringLiteral(" AND @@SESSION.") + rows;
    }
    // The connection checks the session with it before its first statement and every later one.
    mReadOnlyCheck = check;
    return true;
}

void AdoSession::cKillStatement(unsigned long pThread) const
{
    const QString name = mConnectionName + QStringLiteral("-kill");
    {
        QSqlDatabase killer = FNewMariaDbDatabase(mSettings, name);
        if (killer.open()) {
            QSqlQuery kill(killer);
            // On a session of its own, called while this one reads: never through this one's waits.
            AdoStatementWatch::cExec(nullptr, kill, QStringLiteral("KILL QUERY %1").arg(pThread));
        }
        killer.close();
    }
    QSqlDatabase::removeDatabase(name);
}

void AdoSession::FStatementStarted(int pSeconds)
{
    mStatementDenied = false;
    mStatementSeconds = pSeconds;
    mStatementDeadline = pSeconds > 0 ? QDeadlineTimer(std::chrono::seconds(pSeconds))
                                      : QDeadlineTimer(QDeadlineTimer::Forever);
}

bool AdoSession::FOpenOdbc(QString* pError)
{
    mDatabase = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), mConnectionName);
    QString driver = mSettings.OdbcDriver;
    if (driver.isEmpty())
        driver = mSettings.Driver == AdoDriver::SqlServer ? QStringLiteral("FreeTDS") : QStringLiteral("Oracle");
    // Every value braced; user and password go in here too, since the driver would otherwise
    // append them unbraced.
    QString text = QStringLiteral("DRIVER=%1;").arg(odbcValue(driver));
    if (mSettings.Driver == AdoDriver::SqlServer) {
        text += QStringLiteral("SERVER=%1;").arg(odbcValue(mSettings.Server));
        if (mSettings.Port > 0)
            text += QStringLiteral("PORT=%1;").arg(mSettings.Port);
        text += QStringLiteral("DATABASE=%1;").arg(odbcValue(mSettings.DatabaseName));
    } else {
        const QString descriptor = QStringLiteral("//%1:%2/%3")
                                       .arg(mSettings.Server)
                                       .arg(mSettings.Port > 0 ? mSettings.Port : 1521)
                                       .arg(mSettings.DatabaseName);
        text += QStringLiteral("DBQ=%1;").arg(odbcValue(descriptor));
    }
    text += QStringLiteral("UID=%1;PWD=%2;").arg(odbcValue(mSettings.UserName), odbcValue(mSettings.Password));
    mDatabase.setDatabaseName(text);
    if (mSettings.ConnectTimeout > 0)
        mDatabase.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(mSettings.ConnectTimeout));
    if (!mDatabase.open()) {
        *pError = kfgAdoErrorText(mDatabase.lastError());
        return false;
    }
    return true;
}

bool AdoSession::FLostCode(int pCode)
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

MYSQL* AdoSession::MySqlHandle() const
{
    if (mSettings.Driver != AdoDriver::MariaDB || !mDatabase.isValid() || !mDatabase.driver())
        return nullptr;
    const QVariant handle = mDatabase.driver()->handle();
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "MYSQL*") != 0 && qstrcmp(handle.typeName(), "st_mysql*") != 0))
        return nullptr;
    return *static_cast<MYSQL* const*>(handle.constData());
}

bool AdoSession::cPeer(QString* pHost, int* pPort) const
{
    MYSQL* mysql = MySqlHandle();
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

bool AdoSession::cGone() const
{
    MYSQL* mysql = MySqlHandle();
    if (!mysql)
        return false;
    if (FLostCode(int(mysql_errno(mysql))))
        return true;
    // A prepared statement tells its own failure: the socket says whether the server is still
    // at the other end of it.
    const my_socket socket = mysql_get_socket(mysql);
    if (socket == my_socket(-1))
        return true;
    // Between statements the server says nothing unasked: whatever it sent is its last word (an
    // error, a notice that it shuts down), and the end of its side of the socket may come after
    // those bytes. Either counts as gone.
    pollfd ready{int(socket), short(POLLIN | POLLRDHUP), 0};
    if (::poll(&ready, 1, 0) <= 0)
        return false;
    if (ready.revents & (POLLERR | POLLHUP | POLLNVAL | POLLRDHUP))
        return true;
    unsigned char header[5] = {};
    const ssize_t peeked = ::recv(int(socket), header, sizeof(header), MSG_PEEK | MSG_DONTWAIT);
    if (peeked == 0 || (peeked < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
        return true;
    return peeked == ssize_t(sizeof(header)) && header[4] == kAdoErrorPacket;
}

QString AdoSession::WatchHost() const
{
    // The address the session reached, so that the wait's own session looks no name up: a lookup
    // holds the thread that makes it, for as long as the network leaves it unanswered.
    QString host;
    int port = 0;
    return cPeer(&host, &port) ? host : mSettings.Server.trimmed();
}

int AdoSession::WatchPort() const
{
    QString host;
    int port = 0;
    return cPeer(&host, &port) ? port : mSettings.Port;
}

void AdoSession::cCut()
{
    MYSQL* mysql = MySqlHandle();
    if (!mysql)
        return;
    const my_socket socket = mysql_get_socket(mysql);
    if (socket != my_socket(-1))
        ::shutdown(int(socket), SHUT_RDWR);
}
