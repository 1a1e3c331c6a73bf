#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "platform/AdoStatementWatch.h"
#include "repository/kfgRecords.h"

#include "support/DbBackend.h"
#include "support/OtherWriter.h"
#include "support/SqliteFileHolder.h"
#include "support/TcpStallProxy.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>

#include <functional>
#include <memory>

namespace {

QString sqliteOpenError(const QString& pPath, bool pCreate = false, bool* pLocked = nullptr)
{
    AdoConnection connection;
    connection.cSetDriver(AdoDriver::SQLite);
    connection.cSetServer(pPath);
    connection.cSetCreateIfMissing(pCreate);
    QString error;
    const bool ok = connection.cOpen(&error);
    EXPECT_EQ(ok, connection.cConnected());
    EXPECT_EQ(ok, error.isEmpty());
    if (pLocked)
        *pLocked = connection.OpenFileLocked();
    return error;
}

// A new SQLite file of the name in a scratch folder of its own, opened on the connection.
bool openNewSqlite(AdoConnection& pConnection, const char* pName)
{
    pConnection.cSetDriver(AdoDriver::SQLite);
    pConnection.cSetServer(vimotest::newTempDir() + "/" + QLatin1String(pName));
    pConnection.cSetCreateIfMissing(true);
    return pConnection.cOpen();
}

void writeFile(const QString& pPath, const QByteArray& pData)
{
    QFile file(pPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pData);
}

// A new SQLite file holding one table.
void makeDatabaseFile(const QString& pPath)
{
    AdoConnection maker;
    maker.cSetDriver(AdoDriver::SQLite);
    maker.cSetServer(pPath);
    maker.cSetCreateIfMissing(true);
    ASSERT_TRUE(maker.cOpen());
    AdoQuery query(&maker);
    query.SetSQL("CREATE TABLE t (a INTEGER)");
    query.ExecSQL();
}

}  // namespace

TEST(AdoConnection, SqliteRefusesWhatIsNoRepositoryFile)
{
    const QString dir = vimotest::newTempDir();
    writeFile(dir + "/text.db", "This is a text file, not a database at all.");
    writeFile(dir + "/empty.db", "");
    // Right header, damaged body: only the probe statement finds it.
    QByteArray damaged("SQLite format 3\0", 16);
    damaged.append(QByteArray(4080, '\xff'));
    writeFile(dir + "/damaged.db", damaged);
    const struct { QString path; const char* expected; } cases[] = {
        {dir + "/missing.db", "Database file not found"},
        {dir + "/nofolder/missing.db", "Database file not found"},
        {dir, "Not a database file"},
        {dir + "/text.db", "Not an SQLite database file"},
        {dir + "/empty.db", "Not an SQLite database file"},
        {dir + "/damaged.db", "Not a usable SQLite database"},
        {QString(), "No database file given"},
    };
    for (const auto& c : cases) {
        bool locked = true;
        const QString error = sqliteOpenError(c.path, false, &locked);
        EXPECT_TRUE(error.contains(QLatin1String(c.expected))) << c.path.toStdString() << ": " << error.toStdString();
        // The start-up tells a locked file apart: none of these is one.
        EXPECT_FALSE(locked) << c.path.toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir + "/missing.db"));
    EXPECT_EQ(QFile(dir + "/text.db").size(), 43);
}

// A repository file that another program holds locked fails to open once the wait for the file
// has run out, and says so; once the other has let go it opens.
TEST(AdoConnection, SqliteTellsAFileThatAnotherProgramHoldsLocked)
{
    const QString path = vimotest::newTempDir() + "/held.db";
    makeDatabaseFile(path);
    {
        vimotest::SqliteFileHolder holder(path);
        ASSERT_EQ(holder.Problem(), QString());
        bool locked = false;
        const QString error = sqliteOpenError(path, false, &locked);
        EXPECT_TRUE(locked) << error.toStdString();
        EXPECT_TRUE(error.contains("database is locked")) << error.toStdString();
    }
    bool locked = true;
    EXPECT_EQ(sqliteOpenError(path, false, &locked), QString());
    EXPECT_FALSE(locked);
}

TEST(AdoConnection, SqliteRefusesAnUnreadableFile)
{
    const QString path = vimotest::newTempDir() + "/locked.db";
    makeDatabaseFile(path);
    QFile::setPermissions(path, QFileDevice::Permissions());
    QFile probe(path);
    const bool readable = probe.open(QIODevice::ReadOnly);  // the superuser still reads it
    const QString error = sqliteOpenError(path);
    if (readable)
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    else
        EXPECT_TRUE(error.contains("Cannot read the database file")) << error.toStdString();
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(AdoConnection, SqliteCreatesOnlyWhenAsked)
{
    const QString dir = vimotest::newTempDir();
    EXPECT_EQ(sqliteOpenError(dir + "/new.db", true), QString());
    EXPECT_TRUE(QFile::exists(dir + "/new.db"));
    EXPECT_TRUE(sqliteOpenError(dir + "/nofolder/new.db", true).contains("Folder not found"));
    // An existing file with other content is never taken over.
    writeFile(dir + "/text.db", "not a database");
    EXPECT_TRUE(sqliteOpenError(dir + "/text.db", true).contains("Not an SQLite database file"));
}

TEST(AdoConnection, FamilyAndServerFollowTheDriver)
{
    const struct { AdoDriver driver; int family; } cases[] = {
        {AdoDriver::SQLite, 10}, {AdoDriver::SqlServer, 30}, {AdoDriver::Oracle, 40},
        {AdoDriver::MariaDB, 50}, {AdoDriver::None, -1},
    };
    for (const auto& c : cases) {
        AdoConnection connection;
        connection.cSetDriver(c.driver);
        connection.cSetServer("host-or-file");
        EXPECT_EQ(connection.Family(), c.family);
        EXPECT_EQ(connection.ServerName(), QStringLiteral("host-or-file"));
    }
    AdoConnection none;
    QString error;
    EXPECT_FALSE(none.cOpen(&error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(AdoConnection, TransactionsNeedAnOpenConnection)
{
    AdoConnection connection;
    EXPECT_THROW(connection.BeginTrans(), AdoError);
    EXPECT_THROW(connection.CommitTrans(), AdoError);
    EXPECT_THROW(connection.RollbackTrans(), AdoError);
}

TEST(AdoConnection, MariaDbRefusedLoginGivesTheServersReason)
{
    const vimotest::MariaDbAddress address = vimotest::mariaDb();
    ASSERT_TRUE(address.valid) << address.problem.toStdString();
    AdoConnection connection;
    connection.cSetDriver(AdoDriver::MariaDB);
    connection.cSetServer(address.host);
    connection.cSetPort(address.port);
    connection.cSetUserName(address.user);
    connection.cSetPassword(address.password + ";x");
    connection.cSetDatabaseName(address.database);
    QString error;
    EXPECT_FALSE(connection.cOpen(&error));
    EXPECT_FALSE(connection.cConnected());
    EXPECT_TRUE(error.contains("Access denied")) << error.toStdString();
    EXPECT_FALSE(error.contains(address.password)) << "the password must not appear in the error";
}

namespace {

// A connection to the test server's database at the host and port (the server's own or a relay's).
void aimAtTestDatabase(AdoConnection& pConnection, const QString& pHost, int pPort)
{
    const vimotest::MariaDbAddress address = vimotest::mariaDb();
    pConnection.cSetDriver(AdoDriver::MariaDB);
    pConnection.cSetServer(pHost);
    pConnection.cSetPort(pPort);
    pConnection.cSetUserName(address.user);
    pConnection.cSetPassword(address.password);
    pConnection.cSetDatabaseName(address.database);
}

}  // namespace

// A network that goes silent in the middle of a request: the statement fails once the answer
// bound has passed, whether the request could not be sent whole (a large value) or its answer
// never came, and the session is taken as lost: nothing more runs on it until it is opened again.
TEST(AdoConnection, MariaDbStatementOverASilentNetworkFailsOnceTheAnswerBoundPasses)
{
    const vimotest::MariaDbAddress address = vimotest::mariaDb();
    ASSERT_TRUE(address.valid) << address.problem.toStdString();
    vimotest::TcpStallProxy proxy(address.host, address.port);
    ASSERT_TRUE(proxy.problem().isEmpty()) << proxy.problem().toStdString();
    AdoConnection connection;
    EXPECT_EQ(connection.AnswerTimeout(), 60) << "a minute by default";
    aimAtTestDatabase(connection, proxy.host(), proxy.port());
    connection.cSetAnswerTimeout(1);
    AdoConnection copy;
    copy.cCopySettings(connection);
    EXPECT_EQ(copy.AnswerTimeout(), 1) << "a second session of the same database waits as long";

    const struct
    {
        const char* what;
        QString sql;
    } cases[] = {
        {"answer", QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES")},
        // Far more than the sockets on both sides of the relay hold.
        {"request", QStringLiteral("SELECT LENGTH('%1')").arg(QString(12 * 1024 * 1024, u'x'))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        ASSERT_TRUE(connection.cOpen(&error)) << error.toStdString();
        AdoQuery query(&connection);
        query.SetSQL(QStringLiteral("SELECT 1"));
        query.Open();
        proxy.stall(true);
        query.SetSQL(c.sql);
        EXPECT_THROW(query.Open(), AdoError);
        proxy.stall(false);
        query.SetSQL(QStringLiteral("SELECT 1"));
        EXPECT_THROW(query.Open(), AdoError) << "the session ended with the bound";
        ASSERT_TRUE(connection.cOpen(&error)) << error.toStdString();
        query.Open();
        EXPECT_EQ(query.Fields(0)->AsInteger(), 1);
    }
    // A new session over the silent network waits no longer for the server's greeting, which the
    // client library would otherwise wait for without end.
    proxy.stall(true);
    QString error;
    EXPECT_FALSE(connection.cOpen(&error));
    EXPECT_FALSE(connection.cConnected());
    proxy.stall(false);
}

// Whether the server answers within a bound, asked over a network that may be silent: a silent
// server is given up at the bound, not at the connection's answer time-out, and its session is
// ended (a statement after it would wait too); one that answers keeps its session.
TEST(AdoConnection, MariaDbAnswersWithinGivesUpASilentServerAtItsBound)
{
    const vimotest::MariaDbAddress address = vimotest::mariaDb();
    ASSERT_TRUE(address.valid) << address.problem.toStdString();
    vimotest::TcpStallProxy proxy(address.host, address.port);
    ASSERT_TRUE(proxy.problem().isEmpty()) << proxy.problem().toStdString();
    AdoConnection connection;
    aimAtTestDatabase(connection, proxy.host(), proxy.port());
    QString error;
    ASSERT_TRUE(connection.cOpen(&error)) << error.toStdString();
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "silent" : "answering");
        proxy.stall(silent);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(connection.cAnswersWithin(500), !silent);
        EXPECT_LT(clock.elapsed(), 1500) << "asked for " << clock.elapsed() << " ms";
        EXPECT_EQ(connection.cConnected(), !silent);
    }
    proxy.stall(false);
}

// A read-only session's statements have a time bound of their own: the server stops one that runs
// past it and says so, and the wait for its answer is left long enough to hear it, whatever the
// answer bound.
TEST(AdoConnection, MariaDbReadOnlySessionHearsTheServerStopAStatementAtItsOwnBound)
{
    const vimotest::MariaDbAddress address = vimotest::mariaDb();
    ASSERT_TRUE(address.valid) << address.problem.toStdString();
    AdoConnection session;
    aimAtTestDatabase(session, address.host, address.port);
    session.cSetReadOnly(true);
    session.cSetStatementLimits({2, 1000, 1 << 20});
    session.cSetAnswerTimeout(1);
    QString error;
    ASSERT_TRUE(session.cOpen(&error)) << error.toStdString();
    AdoQuery query(&session);
    query.SetSQL(QStringLiteral("SELECT SLEEP(5) AS s"));
    try {
        query.Open();
        ADD_FAILURE() << "ran to its end";
    } catch (const AdoError& failure) {
        EXPECT_EQ(failure.message(), QStringLiteral("La sentencia superó el tiempo máximo de 2 segundos y se detuvo"));
    }
    query.SetSQL(QStringLiteral("SELECT 1 AS n"));
    query.Open();
    EXPECT_EQ(query.Fields(0)->AsInteger(), 1) << "the session goes on";
}

// A set of 500 ids in one IN list reaches its rows through the index even when the table's
// statistics still describe it empty (a table just filled): the session looks the values up
// instead of guessing from the statistics, which made such a statement read the whole table.
TEST(AdoConnection, MariaDbReadsALargeSetOfIdsThroughItsIndexWhateverTheStatisticsSay)
{
    vimotest::DbBackendConnection db(vimotest::DbBackend::MariaDB);
    ASSERT_TRUE(db.problem().isEmpty()) << db.problem().toStdString();
    AdoQuery query;
    query.SetConnection(&db.connection());
    auto exec = [&](const QString& pSql) {
        query.SetSQL(pSql);
        query.ExecSQL();
    };
    exec(QStringLiteral("CREATE TABLE dbItem (ItemID VARCHAR(40) NOT NULL, Name VARCHAR(250), KEY IX_dbItem_ItemID (ItemID))"
                        " STATS_AUTO_RECALC=0"));
    QStringList rows, ids;
    for (int i = 0; i < 5000; ++i) {
        rows << QStringLiteral("('K%1', 'x')").arg(i, 5, 10, QLatin1Char('0'));
        if (i % 10 == 0)
            ids << QStringLiteral("'K%1'").arg(i, 5, 10, QLatin1Char('0'));
    }
    exec(QStringLiteral("INSERT INTO dbItem (ItemID, Name) VALUES ") + rows.join(QLatin1Char(',')));
    for (const QString& statement : {QStringLiteral("UPDATE dbItem SET Name='y'"), QStringLiteral("DELETE FROM dbItem"),
                                     QStringLiteral("SELECT Name FROM dbItem")}) {
        query.SetSQL(QStringLiteral("EXPLAIN ") + statement + QStringLiteral(" WHERE ItemID IN (") + ids.join(QLatin1Char(','))
                     + QLatin1Char(')'));
        query.Open();
        ASSERT_FALSE(query.Eof());
        EXPECT_EQ(query.FieldByName(QStringLiteral("type"))->AsString().toStdString(), "range") << statement.toStdString();
        query.Close();
    }
}

TEST(AdoConnection, MariaDbWritersOfOneNameTakeTurnsUntilTheTransactionEnds)
{
    vimotest::DbBackendConnection db(vimotest::DbBackend::MariaDB);
    ASSERT_TRUE(db.problem().isEmpty()) << db.problem().toStdString();
    AdoConnection other;
    other.cCopySettings(db.connection());
    // Its wait for the lock is bounded by the time it waits for any answer.
    other.cSetAnswerTimeout(2);
    QString problem;
    ASSERT_TRUE(other.cOpen(&problem)) << problem.toStdString();
    EXPECT_THROW(db.connection().cSerialiseWriters(QStringLiteral("numbers"), QStringLiteral("dbItem")), AdoError)
        << "only inside a transaction";

    db.connection().BeginTrans();
    db.connection().cSerialiseWriters(QStringLiteral("numbers"), QStringLiteral("dbItem"));
    other.BeginTrans();
    // Another name is another turn; the same one waits, then says why in the user's words.
    EXPECT_NO_THROW(other.cSerialiseWriters(QStringLiteral("names"), QStringLiteral("dbItem")));
    try {
        other.cSerialiseWriters(QStringLiteral("numbers"), QStringLiteral("dbItem"));
        ADD_FAILURE() << "two writers of one name at once";
    } catch (const AdoError& error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Otro usuario del repositorio"))) << error.message().toStdString();
    }
    other.RollbackTrans();
    // Held until the transaction ends, and given up with it, a rollback as a commit.
    db.connection().CommitTrans();
    other.BeginTrans();
    EXPECT_NO_THROW(other.cSerialiseWriters(QStringLiteral("numbers"), QStringLiteral("dbItem")));
    db.connection().cSetAnswerTimeout(2);
    db.connection().BeginTrans();
    EXPECT_THROW(db.connection().cSerialiseWriters(QStringLiteral("numbers"), QStringLiteral("dbItem")), AdoError);
    db.connection().RollbackTrans();
    other.RollbackTrans();
    db.connection().BeginTrans();
    EXPECT_NO_THROW(db.connection().cSerialiseWriters(QStringLiteral("numbers"), QStringLiteral("dbItem")));
    db.connection().RollbackTrans();
}

// Every name a transaction took (a name, the work it says beside it, a name held with it) goes
// when it ends, committed or rolled back, in one statement: another session then takes each.
TEST(AdoConnection, MariaDbTheWritersNamesOfATransactionGoInOneStatement)
{
    vimotest::DbBackendConnection db(vimotest::DbBackend::MariaDB);
    ASSERT_TRUE(db.problem().isEmpty()) << db.problem().toStdString();
    AdoConnection other;
    other.cCopySettings(db.connection());
    QString problem;
    ASSERT_TRUE(other.cOpen(&problem)) << problem.toStdString();
    const QStringList names = {QStringLiteral("release-a"), QStringLiteral("release-a#2"), QStringLiteral("release-b"),
                               QStringLiteral("release-held")};
    const auto freeNames = [&] {
        QStringList free;
        for (const QString& name : names) {
            QSqlQuery ask(other.database());
            if (ask.exec(QStringLiteral("SELECT IS_FREE_LOCK(SHA1(CONCAT(DATABASE(), '.', '%1')))").arg(name)) && ask.next()
                && ask.value(0).toInt() == 1)
                free << name;
        }
        return free;
    };
    for (const bool commit : {true, false}) {
        db.connection().BeginTrans();
        db.connection().cSerialiseWriters(QStringLiteral("release-a"), QStringLiteral("dbItem"), AdoConnection::WriterWork::Deleting);
        db.connection().cSerialiseWriters(QStringLiteral("release-b"), QStringLiteral("dbItem"), AdoConnection::WriterWork::Unsaid,
                                          QString(), QStringLiteral("release-held"));
        EXPECT_TRUE(freeNames().isEmpty()) << freeNames().join(u' ').toStdString();
        QStringList releases;
        adoSetStatementObserver([&](const AdoStatementEvent& pEvent) {
            if (!pEvent.Returned && pEvent.Text.contains(QLatin1String("RELEASE_LOCK")))
                releases << pEvent.Text;
        });
        if (commit)
            db.connection().CommitTrans();
        else
            db.connection().RollbackTrans();
        adoSetStatementObserver({});
        EXPECT_EQ(releases.size(), 1) << (commit ? "commit: " : "rollback: ") << releases.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(freeNames(), names) << (commit ? "commit" : "rollback");
    }
}

// A new session's own settings go in one statement (each is a round trip on a far server), and
// the session has every one of them.
TEST(AdoConnection, MariaDbASessionIsSetUpInOneStatement)
{
    vimotest::DbBackendConnection db(vimotest::DbBackend::MariaDB);
    ASSERT_TRUE(db.problem().isEmpty()) << db.problem().toStdString();
    AdoConnection other;
    other.cCopySettings(db.connection());
    QStringList sent;
    adoSetStatementObserver([&](const AdoStatementEvent& pEvent) {
        if (!pEvent.Returned)
            sent << pEvent.Text;
    });
    QString problem;
    const bool opened = other.cOpen(&problem);
    adoSetStatementObserver({});
    ASSERT_TRUE(opened) << problem.toStdString();
    ASSERT_EQ(sent.size(), 1) << sent.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(sent[0].startsWith(QStringLiteral("SET NAMES utf8mb4, SESSION sql_mode"))) << sent[0].toStdString();
    QSqlQuery ask(other.database());
    ASSERT_TRUE(ask.exec(QStringLiteral("SELECT @@character_set_client, FIND_IN_SET('STRICT_TRANS_TABLES', @@sql_mode) > 0, "
                                        "@@eq_range_index_dive_limit")) && ask.next());
    EXPECT_EQ(ask.value(0).toString(), QStringLiteral("utf8mb4"));
    EXPECT_EQ(ask.value(1).toInt(), 1);
    EXPECT_EQ(ask.value(2).toInt(), 0);
}

TEST(AdoConnection, SqliteAccessFunctions)
{
    AdoConnection connection;
    ASSERT_TRUE(openNewSqlite(connection, "f.db"));
    AdoQuery query(&connection);
    const struct { const char16_t* expression; QVariant expected; } cases[] = {
        {u"UCASE('straße ação')", QStringLiteral("STRAßE AÇÃO")},
        {u"UPPER('ﬁx')", QStringLiteral("ﬁX")},
        {u"LCASE('ÀÉÎ Ok')", QStringLiteral("àéî ok")},
        {u"LOWER('ÀB')", QStringLiteral("àb")},
        {u"UCASE(NULL)", QVariant()},
        {u"MID('abcdef', 2, 3)", QStringLiteral("bcd")},
        {u"MID('abcdef', 4)", QStringLiteral("def")},
        {u"MID('abc', 9)", QStringLiteral("")},
        {u"MID('ação', 2, 2)", QStringLiteral("çã")},
        {u"LEN('ação')", 4},
        {u"LEN(NULL)", QVariant()},
        {u"LEFT('abcdef', 2)", QStringLiteral("ab")},
        {u"RIGHT('abcdef', 2)", QStringLiteral("ef")},
        {u"LEFT('ab', 5)", QStringLiteral("ab")},
        {u"Left ('abc', 1) & Right('abc',1)", QStringLiteral("ac")},
        {u"NZ(NULL, 5)", 5},
        {u"NZ(NULL)", QStringLiteral("")},
        {u"NZ('x', 5)", QStringLiteral("x")},
        {u"IIF(1=1, 'yes', 'no')", QStringLiteral("yes")},
        {u"IIF(NULL, 'yes', 'no')", QStringLiteral("no")},
        {u"IIF(0, 'yes', 'no')", QStringLiteral("no")},
        {u"'a' & 'b' & 1", QStringLiteral("ab1")},
    };
    for (const auto& c : cases) {
        const QString expression = QString::fromUtf16(c.expression);
        query.SetSQL(QStringLiteral("SELECT ") + expression + QStringLiteral(" AS V"));
        ASSERT_NO_THROW(query.Open()) << expression.toStdString();
        const QVariant value = query.Fields(0)->Value();
        EXPECT_EQ(value.isNull(), c.expected.isNull()) << expression.toStdString();
        if (!c.expected.isNull()) {
            EXPECT_EQ(value.toString(), c.expected.toString()) << expression.toStdString();
        }
    }
    for (const char* refused : {"MID('abc', 0)", "LEFT('abc', -1)", "MID('abc', 'x')"}) {
        query.SetSQL(QStringLiteral("SELECT %1").arg(QLatin1String(refused)));
        EXPECT_THROW(query.Open(), AdoError) << refused;
    }
}

TEST(AdoConnection, SqliteTopRewriteRuns)
{
    AdoConnection connection;
    ASSERT_TRUE(openNewSqlite(connection, "top.db"));
    AdoQuery query(&connection);
    query.SetSQL("CREATE TABLE t (a INTEGER)");
    query.ExecSQL();
    query.SetSQL("INSERT INTO t (a) VALUES (3), (1), (2)");
    query.ExecSQL();
    EXPECT_EQ(query.RowsAffected(), 3);
    query.SetSQL("SELECT TOP 1 x.a FROM t x LEFT JOIN t y ON y.a = x.a + 1 WHERE y.a IS NULL");
    query.Open();
    EXPECT_EQ(query.Fields(0)->AsInteger(), 3);
    query.SetSQL("SELECT TOP 2 a FROM t WHERE a > :Min ORDER BY a DESC");
    query.FindParam("Min")->SetValue(0);
    query.Open();
    ASSERT_EQ(query.RecordCount(), 2);
    EXPECT_EQ(query.Fields(0)->AsInteger(), 3);
}

TEST(AdoConnection, DateTimeTextsReadBack)
{
    AdoConnection connection;
    ASSERT_TRUE(openNewSqlite(connection, "dates.db"));
    AdoQuery query(&connection);
    const struct { const char* text; bool ok; const char* expected; } cases[] = {
        {"2024-02-29 13:45:07", true, "2024-02-29 13:45:07.000"},
        {"2024-02-29T13:45:07", true, "2024-02-29 13:45:07.000"},
        {"2024-02-29 13:45:07.5", true, "2024-02-29 13:45:07.500"},
        {"2024-02-29T13:45:07.123456", true, "2024-02-29 13:45:07.123"},
        {"2024-02-29 13:45", true, "2024-02-29 13:45:00.000"},
        {"2024-02-29", true, "2024-02-29 00:00:00.000"},
        {" 1944-01-01 00:00:00 ", true, "1944-01-01 00:00:00.000"},
        {"2023-02-29 10:00:00", false, ""},
        {"29/02/2024", false, ""},
        {"2024-02-29 25:00:00", false, ""},
        {"2024-02-29 13:45:07.", false, ""},
        {"2024-02-29x13:45:07", false, ""},
    };
    for (const auto& c : cases) {
        query.SetSQL(QStringLiteral("SELECT :Text"));
        query.FindParam("Text")->SetValue(QString::fromLatin1(c.text));
        query.Open();
        if (!c.ok) {
            EXPECT_THROW(query.Fields(0)->AsDateTime(), AdoError) << c.text;
            continue;
        }
        const QDateTime value = TDateTimeToQDateTime(query.Fields(0)->AsDateTime());
        EXPECT_EQ(value.toString("yyyy-MM-dd hh:mm:ss.zzz").toStdString(), c.expected) << c.text;
    }
}

TEST(AdoConnection, OdbcKindsFailCleanlyWithoutServer)
{
    // No SQL Server or Oracle is reachable here: opening must fail with a reason, not crash or
    // hang, and never echo the password.
    for (AdoDriver driver : {AdoDriver::SqlServer, AdoDriver::Oracle}) {
        AdoConnection connection;
        connection.cSetDriver(driver);
        connection.cSetOdbcDriver("vimo-no-such-driver");
        connection.cSetServer("127.0.0.1");
        connection.cSetPort(1);
        connection.cSetDatabaseName("Repo");
        connection.cSetUserName("sa");
        connection.cSetPassword("pw};DRIVER={x");
        connection.cSetConnectTimeout(2);
        QString error;
        EXPECT_FALSE(connection.cOpen(&error));
        EXPECT_FALSE(connection.cConnected());
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(error.contains("pw}")) << error.toStdString();
    }
}

// Work kept while a transaction is open runs from the event loop after the transaction ends,
// however it ends, and never for a receiver that is gone.
TEST(AdoConnection, WorkDeferredWhileInTransactionRunsAfterItsEnd)
{
    AdoConnection connection;
    ASSERT_TRUE(openNewSqlite(connection, "deferred.db"));
    QObject receiver;
    QStringList ran;
    EXPECT_FALSE(connection.cDeferWhileInTransaction(&receiver, [&] { ran << "idle"; }))
        << "with no transaction open the caller goes on itself";
    const std::function<void(AdoConnection&)> ends[] = {
        [](AdoConnection& c) { c.CommitTrans(); },
        [](AdoConnection& c) { c.RollbackTrans(); },
        [](AdoConnection& c) { c.cClose(); },
    };
    for (const auto& end : ends) {
        ran.clear();
        if (!connection.cConnected()) {
            ASSERT_TRUE(connection.cOpen());
        }
        connection.BeginTrans();
        auto gone = std::make_unique<QObject>();
        EXPECT_TRUE(connection.cDeferWhileInTransaction(&receiver, [&] {
            EXPECT_FALSE(connection.InTransaction());
            ran << "kept";
        }));
        EXPECT_TRUE(connection.cDeferWhileInTransaction(gone.get(), [&] { ran << "gone"; }));
        QCoreApplication::processEvents();
        EXPECT_TRUE(ran.isEmpty()) << "nothing runs while the transaction is open";
        end(connection);
        EXPECT_TRUE(ran.isEmpty()) << "the command that ends the transaction finishes first";
        gone.reset();
        QCoreApplication::processEvents();
        EXPECT_EQ(ran, QStringList{"kept"});
    }
}

// Another program writes the file: it holds the file's write lock (an insert it has not
// committed) for a moment, or for longer than a statement waits for the file (5 s), then
// commits. A transaction of this connection that reads first and writes then begins as a
// writer: it waits for the other's commit before it reads, reads what he wrote, and its write
// goes through; past the wait its begin is refused as a busy file, with nothing written. A read
// snapshot reads beside him at once, the state before his commit.
TEST(AdoConnection, SqliteTransactionsBeginAsWritersBesideAnotherWriterOfTheFile)
{
    const struct
    {
        const char* Hold;
        int HoldMs;
        bool Through;
    } cases[] = {{"a moment", 700, true}, {"past the wait", 6500, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Hold);
        AdoConnection connection;
        ASSERT_TRUE(openNewSqlite(connection, "f.db"));
        AdoQuery query(&connection);
        ASSERT_GE(kfgQueryExec(&query, QStringLiteral("CREATE TABLE t (a INTEGER)")), 0);
        const auto count = [](AdoConnection& pConnection) {
            AdoQuery read(&pConnection);
            read.SetSQL(QStringLiteral("SELECT COUNT(*) FROM t"));
            read.Open();
            return read.Fields(0)->AsInteger();
        };
        {
            vimotest::OtherWriter other(connection, QString(), QStringLiteral("t"), QStringLiteral("t"),
                                        QStringLiteral("INSERT INTO t (a) VALUES (1)"), {}, c.HoldMs);
            other.waitUntilHolding();
            connection.BeginReadSnapshot();
            EXPECT_EQ(count(connection), 0) << "the snapshot reads at once, before his commit";
            connection.RollbackTrans();
            if (c.Through) {
                ASSERT_NO_THROW(connection.BeginTrans());
                EXPECT_EQ(count(connection), 1) << "the writer began once the other had committed";
                EXPECT_EQ(kfgQueryExec(&query, QStringLiteral("INSERT INTO t (a) VALUES (2)")), 1);
                EXPECT_NO_THROW(connection.CommitTrans());
            } else {
                try {
                    connection.BeginTrans();
                    ADD_FAILURE() << "the begin went through past the wait";
                    connection.RollbackTrans();
                } catch (const AdoError& error) {
                    EXPECT_TRUE(error.fileBusy()) << error.message().toStdString();
                    EXPECT_EQ(kfgAdoUserReason(error), QStringLiteral("otro programa tiene bloqueado el archivo del repositorio"));
                    EXPECT_FALSE(connection.InTransaction());
                }
            }
            EXPECT_EQ(other.finish(), QString());
        }
        EXPECT_EQ(count(connection), c.Through ? 2 : 1);
    }
}
