#pragma once

#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class QSqlQuery;
struct sqlite3;
struct st_mysql;

// Which database engine a connection reaches. The MS-Access kinds of the system open an SQLite
// file; the MySQL kind opens MariaDB/MySQL; SQL Server and Oracle go through ODBC.
enum class AdoDriver { None, SQLite, MariaDB, SqlServer, Oracle };

// How long one statement of a read-only session may run and how much of its result the layer
// may hold in memory (every result is read whole); 0 = no bound. The defaults are far above
// what any report over a large repository needs, and end what a typed statement cannot end by
// itself (an endless recursive query, a cross join of large tables, a sleep).
struct AdoStatementLimits
{
    int Seconds = 60;
    qint64 Rows = 1'000'000;
    qint64 Bytes = qint64(1) << 30;
};

// What a connection's sessions are opened with, field by field (AdoConnection's settings).
struct AdoSessionSettings
{
    AdoDriver Driver = AdoDriver::None;
    // SQLite: the database file; the others: the server's host name.
    QString Server;
    int Port = 0;
    QString DatabaseName;
    QString UserName;
    QString Password;
    int ConnectTimeout = 0;
    int AnswerTimeout = 60;
    QString OdbcDriver;
    bool CreateIfMissing = false;
    bool ReadOnly = false;
    bool SnapshotAtOpen = false;
    AdoStatementLimits Limits;
};

// The driver's session of one connection: the QSqlDatabase with its SQLite or MariaDB handle,
// which a lost session's return replaces. The connection keeps this one object for its life and
// opens, closes, cuts and asks it; what a command holds of the connection across its statements
// (the collation, the runner and its waits, the settings it made) lives above it, in the
// connection, and outlives each session. It knows nothing of the connection: what it must run
// as the connection runs statements (its set-up, the connect of a server) is handed to its open.
class AdoSession
{
public:
    AdoSession();
    ~AdoSession();
    AdoSession(const AdoSession&) = delete;
    AdoSession& operator=(const AdoSession&) = delete;

    // How the driver's connect of a server session ran: Opened, Failed, or LetGo: given up while
    // under way and left to end on its own (the caller gives the driver's connection away, FGiveAway).
    enum class ConnectEnd { Opened, Failed, LetGo };
    struct Opening
    {
        // Runs one set-up statement of the open session as the connection runs its statements.
        std::function<bool(QSqlQuery& pQuery, const QString& pText)> Exec;
        // MariaDB: runs pConnect, the driver's connect with the session's set-up, which holds what
        // it works on itself (off the waiting thread where the program shows waits).
        std::function<ConnectEnd(const std::function<bool()>& pConnect)> Connect;
        // SQLite: installs the wait for the file another program writes on the handle, first.
        std::function<void(sqlite3* pHandle)> InstallFileWait;
        // MariaDB: statements of the connection's own, run with the set-up on every session it
        // opens (the settings its commands made for their work).
        QStringList Setup;
    };
    // Opens a new session with pSettings (the caller closed the last one). False with the reason in
    // pError; LetGo() tells a connect left to end on its own.
    bool cOpen(const AdoSessionSettings& pSettings, const Opening& pOpening, QString* pError);
    // Closes the driver's connection; harmless when closed. The caller ended its transaction.
    void cClose();
    bool cIsOpen() const { return mDatabase.isValid() && mDatabase.isOpen(); }
    // The settings of the session opened last.
    const AdoSessionSettings& Settings() const { return mSettings; }
    AdoDriver Driver() const { return mSettings.Driver; }
    // SQLite: the last open failed because another program holds the file locked.
    bool OpenFileLocked() const { return mOpenFileLocked; }
    // The last open's connect was let go (ConnectEnd::LetGo).
    bool OpenLetGo() const { return mOpenLetGo; }

    // The driver's connection, valid from the first open on.
    QSqlDatabase& Database() { return mDatabase; }
    // The SQLite handle while an SQLite session is open, else null.
    sqlite3* SqliteHandle() const { return mSqlite; }
    // MariaDB: the client library's handle of the open session, else null.
    st_mysql* MySqlHandle() const;
    // The driver's connection given away, with its name, for a thread of its own to close and
    // forget once whatever still runs on it has ended; this session goes on closed, with a name of
    // its own.
    std::pair<QSqlDatabase, QString> FGiveAway();

    // MariaDB: shuts the session's socket both ways, so that a statement waiting for the server
    // fails at once; the session must then be closed.
    void cCut();
    // MariaDB: the session is gone: the library says so, or the server closed its socket, whatever
    // it sent before (an error, a shutdown notice).
    bool cGone() const;
    // MariaDB: the numeric address and port the open session reached over TCP; false otherwise (a
    // local socket, no session).
    bool cPeer(QString* pHost, int* pPort) const;
    // The address the last session reached (empty over a local socket, or before any), kept after
    // it closed: where a lost session is asked after first, with no name to look up.
    const QString& PeerHost() const { return mPeerHost; }
    int PeerPort() const { return mPeerPort; }
    // The settings changed the place: the address learnt is no longer the server's.
    void FForgetPeer() { mPeerHost.clear(); }
    // Where a short session of a wait connects: the open session's address, else the settings'.
    QString WatchHost() const;
    int WatchPort() const;
    // MariaDB: what a read-only session's answer bound adds to its statements' own time bound, so
    // that the server's own reason for stopping a statement comes back first.
    static constexpr int kStatementAnswerMargin = 10;
    // MariaDB: a connection with pSettings, under pName, not yet open.
    static QSqlDatabase FNewMariaDbDatabase(const AdoSessionSettings& pSettings, const QString& pName);
    // MariaDB: stops the statement that the session of the server thread pThread runs, from a
    // short connection of its own (the session itself is busy receiving the rows).
    void cKillStatement(unsigned long pThread) const;
    // Server errors after which the session, and with it its transaction, is gone.
    static bool FLostCode(int pCode);
    // MariaDB read-only sessions: the statement that reads 1 while the session is as opened.
    const QString& ReadOnlyCheck() const { return mReadOnlyCheck; }

    // The running statement's time bound on SQLite, polled by the progress handler: armed by a
    // query before it runs a statement with the seconds it may take (0 = none), cleared after.
    void FStatementStarted(int pSeconds);
    void FStatementEnded() { mStatementDeadline = QDeadlineTimer(QDeadlineTimer::Forever); }
    bool FStatementOverdue() const { return !mStatementDeadline.isForever() && mStatementDeadline.hasExpired(); }
    int FStatementSeconds() const { return mStatementSeconds; }
    void FSetStatementWorking(std::function<void()> pWorking) { mStatementWorking = std::move(pWorking); }
    void FStatementWorks() const
    {
        if (mStatementWorking)
            mStatementWorking();
    }
    void FNoteDenied() { mStatementDenied = true; }
    bool FStatementDenied() const { return mStatementDenied; }

private:
    // A name of its own for the driver's connection, new at each call.
    static QString FNextConnectionName();
    bool FOpenSqlite(const Opening& pOpening, QString* pError);
    bool FOpenMariaDb(const Opening& pOpening, QString* pError);
    bool FStartReadOnlySession(const Opening& pOpening, QString* pError);
    bool FOpenOdbc(QString* pError);

    QString mConnectionName;
    QSqlDatabase mDatabase;
    AdoSessionSettings mSettings;
    sqlite3* mSqlite = nullptr;
    bool mOpenFileLocked = false;
    bool mOpenLetGo = false;
    QString mPeerHost;
    int mPeerPort = 0;
    QString mReadOnlyCheck;
    QDeadlineTimer mStatementDeadline{QDeadlineTimer::Forever};
    int mStatementSeconds = 0;
    bool mStatementDenied = false;
    std::function<void()> mStatementWorking;
};
