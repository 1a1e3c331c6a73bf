#include "platform/AdoCommitCheck.h"

#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/AdoStatementRunner.h"
#include "platform/AdoStatementWatch.h"
#include "platform/AdoWaitState.h"
#include "platform/kRandomBytes.h"

#include <QSqlDriver>
#include <QVariant>

#include <mysql.h>

#include <memory>
#include <optional>

namespace {

// A lost session's failure (the statement may have reached the server, its answer did not come
// back): not one the client library could not send at all ("gone away"), nor a closed connection's.
bool commitCheckLost(const AdoError& pError)
{
    return pError.connectionLost() && pError.code() != 2006 && pError.code() != kAdoNotOpen && !pError.rowWaitGivenUp();
}

// The server's number for a table that is not there.
constexpr int kCommitCheckNoTable = 1146;
// A thread of the server that KILL does not know.
constexpr int kCommitCheckNoThread = 1094;
// ... or that is another user's.
constexpr int kCommitCheckNotOwner = 1095;
// The waits for the ended session to leave the server: this many looks, each a pause of the
// server's this long.
constexpr int kCommitCheckLooks = 200;
constexpr const char* kCommitCheckPause = "0.05";
// A server whose uptime is shorter than the age of the session, less this, restarted since.
constexpr qint64 kCommitCheckClockMs = 2000;

MYSQL* commitCheckHandle(const QSqlDatabase& pDatabase)
{
    if (!pDatabase.isValid() || !pDatabase.driver())
        return nullptr;
    const QVariant handle = pDatabase.driver()->handle();
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "MYSQL*") != 0 && qstrcmp(handle.typeName(), "st_mysql*") != 0))
        return nullptr;
    return *static_cast<MYSQL* const*>(handle.constData());
}

// The answers of the mark and the COMMIT, as the connection's thread read them.
struct CommitCheckRun
{
    int Code = 0;
    QString Text;
    int MarkCode = 0;
    bool MarkAnswered = false;

    void fail(MYSQL* pHandle)
    {
        Code = int(mysql_errno(pHandle));
        Text = QString::fromUtf8(mysql_error(pHandle));
    }
};

}  // namespace

AdoCommitCheck::AdoCommitCheck(AdoConnection& pConnection) : mConnection(pConnection) {}

const QString& AdoCommitCheck::cTable()
{
    static const QString table = QStringLiteral("dbCommitMark");
    return table;
}

bool AdoCommitCheck::cEnsureTable(AdoConnection& pConnection, bool pThere, QString* pError)
{
    if (pConnection.Driver() != AdoDriver::MariaDB || pConnection.ReadOnly())
        return true;
    AdoQuery query(&pConnection);
    if (pThere) {
        // A row another's transaction holds at this moment is left for a later start rather than
        // waited for; only the table's size hangs on it.
        try {
            query.SetSQL(QStringLiteral("SET STATEMENT innodb_lock_wait_timeout = 1 FOR DELETE FROM ") + cTable()
                         + QStringLiteral(" WHERE MarkDate < NOW() - INTERVAL %1 DAY").arg(kMarkDays));
            query.ExecSQL();
        } catch (const AdoError&) {
        }
    } else {
        try {
            // Transactional, whatever the server's default engine: a mark stands only where its
            // transaction does. The key is the owner's alone, so that each commit locks its own row.
            query.SetSQL(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + cTable()
                         + QStringLiteral(" (Owner VARCHAR(40) NOT NULL, Mark BIGINT NOT NULL, MarkDate DATETIME NOT NULL,"
                                          " PRIMARY KEY (Owner)) ENGINE=InnoDB"));
            query.ExecSQL();
        } catch (const AdoError& error) {
            if (pError)
                *pError = error.message();
            return false;
        }
    }
    pConnection.CommitCheck().mTableMissing = false;
    return true;
}

void AdoCommitCheck::FNewOwner()
{
    unsigned char bytes[16] = {};
    if (!kfgRandomBytes(bytes, sizeof(bytes))) {
        mOwner.clear();
        return;
    }
    mOwner = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), sizeof(bytes)).toHex());
    mMark = 0;
}

bool AdoCommitCheck::FApplies() const
{
    return mConnection.Driver() == AdoDriver::MariaDB && !mConnection.ReadOnly()
           && commitCheckHandle(mConnection.FLayerDatabase()) != nullptr;
}

bool AdoCommitCheck::FCommit(AdoError& pFailure)
{
    MYSQL* handle = commitCheckHandle(mConnection.FLayerDatabase());
    // The session this commit goes on, and since when this connection has known it: a server whose
    // uptime is shorter restarted since, and that session is gone with it.
    const unsigned long thread = handle ? mysql_thread_id(handle) : 0;
    if (thread != mThread || !mThreadKnown.isValid()) {
        mThread = thread;
        mThreadKnown.start();
    }
    if (mOwner.isEmpty())
        FNewOwner();
    const bool marked = !mTableMissing && !mOwner.isEmpty();
    QByteArray mark;
    if (marked) {
        ++mMark;
        mark = QStringLiteral("INSERT INTO %1 (Owner, Mark, MarkDate) VALUES ('%2', %3, NOW()) ON DUPLICATE KEY UPDATE"
                              " Mark = %3, MarkDate = NOW()")
                   .arg(cTable(), mOwner)
                   .arg(mMark)
                   .toUtf8();
    }
    mSent.Owner = mOwner;
    mSent.Mark = marked ? mMark : 0;
    mSent.Thread = thread;
    mSent.ThreadAgeMs = mThreadKnown.elapsed();
    mSent.At.start();
    mSent.Answer = marked ? MarkAnswer::Unanswered : MarkAnswer::None;
    mSent.GivenUpBefore = adoCommandWait().GivenUp || mConnection.Runner().RowWaitGivenUp();
    auto run = std::make_shared<CommitCheckRun>();
    // The two go one after the other before either answer is read: one round trip. The call holds
    // its own copy of the database, as every call of the connection's thread does.
    const auto call = [database = mConnection.FLayerDatabase(), mark, run]() {
        MYSQL* mysql = commitCheckHandle(database);
        if (!mysql) {
            run->Code = kAdoNotOpen;
            run->Text = QStringLiteral("the connection is not open");
            return false;
        }
        if (!mark.isEmpty() && mysql_send_query(mysql, mark.constData(), static_cast<unsigned long>(mark.size())) != 0) {
            run->fail(mysql);
            return false;
        }
        if (mysql_send_query(mysql, "COMMIT", 6) != 0) {
            run->fail(mysql);
            return false;
        }
        if (!mark.isEmpty()) {
            if (mysql_read_query_result(mysql) != 0) {
                // A refusal of the server's (a table it lacks) leaves the COMMIT's answer to read; a
                // lost connection leaves nothing.
                if (mysql_errno(mysql) >= 2000) {
                    run->fail(mysql);
                    return false;
                }
                run->MarkCode = int(mysql_errno(mysql));
            }
            run->MarkAnswered = true;
        }
        if (mysql_read_query_result(mysql) != 0) {
            run->fail(mysql);
            return false;
        }
        return true;
    };
    bool done = false;
    {
        // Told as the driver's commit call always was, the COMMIT it stands for: the mark is the
        // commit's own bookkeeping.
        std::optional<AdoStatementWatch> watch;
        if (AdoStatementWatch::cObserved())
            watch.emplace(&mConnection, QStringLiteral("COMMIT"));
        try {
            done = mConnection.FServerRun(call, false, AdoConnection::LetGo::Never);
        } catch (AdoError& error) {
            // Given up in its wait while it was under way, the commit may have been done: the user
            // chose not to wait for the answer that would tell, and is told that it is not known.
            // One the give-up refused unsent was not.
            if (error.rowWaitGivenUp() && !mSent.GivenUpBefore)
                error.FSetCommitUnknown();
            throw;
        }
        if (watch)
            watch->cEnd(done);
    }
    if (run->MarkAnswered)
        mSent.Answer = run->MarkCode == 0 ? MarkAnswer::Done : MarkAnswer::Refused;
    if (run->MarkCode == kCommitCheckNoTable)
        mTableMissing = true;
    if (done)
        return true;
    pFailure = AdoError(QStringLiteral("CommitTrans: %1").arg(run->Text.trimmed()), run->Code, false);
    return false;
}

bool AdoCommitCheck::FSettled(AdoError& pError)
{
    if (!commitCheckLost(pError))
        return false;
    const auto unknown = [&] {
        pError.FSetCommitUnknown();
        return false;
    };
    const Sent sent = mSent;
    // What commits from now on marks a row of its own: the lost commit's row stays as its session
    // left it, and a session of it that still stood could hold nothing the next commit needs.
    FNewOwner();
    // Without a mark the rows cannot say; with one the server refused, they would say no.
    if (sent.Answer == MarkAnswer::None || sent.Answer == MarkAnswer::Refused)
        return unknown();
    // The connection comes back in the command's wait, as after any loss (the program renews
    // what it keeps alive on it there: its commits mark the new owner's row), and asks.
    if (mSettling)
        return unknown();
    struct Settling
    {
        explicit Settling(bool& pFlag) : Flag(pFlag) { Flag = true; }
        ~Settling() { Flag = false; }
        bool& Flag;
    } settling(mSettling);
    int mine = -1;
    try {
        if (mConnection.cComeBack() && mConnection.cConnected() && FSessionEnded(mConnection, sent))
            mine = FMarkIsTheCommits(mConnection, sent);
    } catch (const AdoError&) {
        mine = -1;
    }
    if (mine < 0)
        return unknown();
    return mine == 1;
}

void AdoCommitCheck::FAloneAnswerLost(const AdoConnection& pConnection, AdoError& pError)
{
    if (pConnection.Driver() == AdoDriver::MariaDB && commitCheckLost(pError))
        pError.FSetCommitUnknown();
}

bool AdoCommitCheck::FSessionEnded(AdoConnection& pAsker, const Sent& pSent)
{
    const QString thread = QString::number(pSent.Thread);
    AdoQuery query(&pAsker);
    // The server's uptime, and whether the session that sent the commit is still there (the
    // user's own, in the repository's database: a number the server gave after a restart may be
    // another's).
    query.SetSQL(QStringLiteral("SELECT (SELECT CAST(VARIABLE_VALUE AS UNSIGNED) FROM information_schema.GLOBAL_STATUS"
                                " WHERE VARIABLE_NAME = 'UPTIME'), (SELECT COUNT(*) FROM information_schema.PROCESSLIST"
                                " WHERE ID = %1 AND USER = SUBSTRING_INDEX(USER(), '@', 1) AND DB = DATABASE())")
                     .arg(thread));
    query.Open();
    if (query.RecordCount() != 1)
        return false;
    const qint64 uptimeMs = qint64(query.Fields(0)->AsFloat()) * 1000;
    const bool standing = query.Fields(1)->AsInteger() > 0;
    query.Close();
    // A server that started after the session was known ended it with its restart.
    if (!standing || uptimeMs + kCommitCheckClockMs < pSent.ThreadAgeMs + pSent.At.elapsed())
        return true;
    // Ended here, so that nothing it still holds (a COMMIT on its way) can commit later; then its
    // end is awaited, the server pausing between the looks.
    try {
        query.SetSQL(QStringLiteral("KILL CONNECTION %1").arg(thread));
        query.ExecSQL();
    } catch (const AdoError& error) {
        if (error.code() == kCommitCheckNoThread || error.code() == kCommitCheckNotOwner)
            return true;
        throw;
    }
    query.SetSQL(QStringLiteral("SELECT IF(EXISTS(SELECT 1 FROM information_schema.PROCESSLIST WHERE ID = %1), SLEEP(%2) + 1, 0)")
                     .arg(thread, QLatin1String(kCommitCheckPause)));
    for (int look = 0; look < kCommitCheckLooks; ++look) {
        query.Open();
        const bool gone = query.RecordCount() == 1 && query.Fields(0)->AsInteger() == 0;
        query.Close();
        if (gone)
            return true;
    }
    return false;
}

int AdoCommitCheck::FMarkIsTheCommits(AdoConnection& pAsker, const Sent& pSent)
{
    AdoQuery query(&pAsker);
    query.SetSQL(QStringLiteral("SELECT Mark FROM %1 WHERE Owner = :Owner").arg(cTable()));
    query.ParamByName(QStringLiteral("Owner"))->SetValue(pSent.Owner);
    try {
        query.Open();
    } catch (const AdoError& error) {
        if (error.code() == kCommitCheckNoTable)
            return -1;
        throw;
    }
    const bool mine = query.RecordCount() == 1 && query.Fields(0)->Value().toLongLong() == pSent.Mark;
    query.Close();
    return mine ? 1 : 0;
}
