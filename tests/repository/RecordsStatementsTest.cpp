// The statement helpers on a real repository: neutral results, bound values, refused whole-table
// changes, IN lists and transactions.
#include "RecordsFixture.h"

#include "platform/AdoError.h"
#include "platform/TDateTime.h"
#include "repository/kRecordsShared.h"
#include "repository/kfgRecords.h"
#include "support/MariaDbSessions.h"

#include <QDateTime>
#include <QStringList>
#include <QThread>

#include <ctime>

namespace {

// Adds nothing to RecordsTest. It exists for its name, which TEST_P and RECORDS_INSTANTIATE below
// use to tie these tests to the databases they run on.
class RecordStatements : public RecordsTest
{
};

// A plain TEST, since a null query needs no database. Helpers that return a row count answer -1
// here, which keeps a failure apart from the 0 of a statement that ran and matched nothing.
TEST(RecordStatementsNoQuery, EveryHelperGivesItsNeutralResult)
{
    const QString sql = QStringLiteral("SELECT 1");
    EXPECT_FALSE(kfgQueryOpen(nullptr, sql));
    EXPECT_EQ(kfgQueryExec(nullptr, sql), -1);
    EXPECT_EQ(kfgQueryExec_S(nullptr, sql, QStringLiteral("A"), QStringLiteral("a")), -1);
    EXPECT_EQ(kfgQueryExec_SS(nullptr, sql, QStringLiteral("A"), QString(), QStringLiteral("B"), QString()), -1);
    EXPECT_FALSE(kfgQueryOpen_SS(nullptr, sql, QStringLiteral("A"), QString(), QStringLiteral("B"), QString()));
    EXPECT_FALSE(kfgQueryOpen_SI(nullptr, sql, QStringLiteral("A"), QString(), QStringLiteral("B"), 1));
    EXPECT_EQ(kfgSQLInsert(nullptr, QStringLiteral("dbGroup"), QStringLiteral("GroupID"), QStringLiteral("'a'")), -1);
    EXPECT_EQ(kfgSQLUpdate(nullptr, QStringLiteral("dbGroup"), QStringLiteral("Name='a'"), QStringLiteral("1=1")), -1);
    EXPECT_EQ(kfgSQLDelete(nullptr, QStringLiteral("dbGroup"), QStringLiteral("1=1")), -1);
    EXPECT_FALSE(kfgRecordExists(nullptr, QStringLiteral("dbGroup"), QStringLiteral("1=1")));
    EXPECT_EQ(kfgCountRecords(nullptr, QStringLiteral("dbGroup"), QStringLiteral("1=1")), -1);
    // The text helper has no mark for failure: QString compares null and empty as equal, so this
    // result looks the same as that of a missing row or a NULL value.
    EXPECT_EQ(kfgSelectString(nullptr, QStringLiteral("Name"), QStringLiteral("dbGroup"), QStringLiteral("1=1")), QString());
    EXPECT_FALSE(kfgTestConnection(nullptr, nullptr, true));
}

TEST(RecordStatementsIdentifiers, PlainIdentifiersOnly)
{
    struct Case
    {
        const char* text;
        bool valid;
    };
    // Blanks around a name are accepted but not inside it, and a dot may join table and column.
    // Quotes, semicolons, dashes and parentheses are refused, because identifiers go into the
    // statement as text and cannot be bound.
    const Case cases[] = {{"dbObject", true},         {"  dbObject ", true},  {"dbObject.ObjectID", true},
                          {"db_2", true},             {"", false},            {"   ", false},
                          {"db Object", false},       {"dbObject;", false},   {"dbObject--", false},
                          {"dbObject'", false},       {"(dbObject)", false}};
    for (const Case& item : cases)
        EXPECT_EQ(kfgIsValidIdentifier(QString::fromLatin1(item.text)), item.valid) << item.text;
    // Checked apart from the table, whose texts pass through fromLatin1 one byte at a time. An
    // accented letter is still a letter to Unicode, so the check has to be limited to ASCII.
    EXPECT_FALSE(kfgIsValidIdentifier(QStringLiteral("dbObj\u00E9to")));
}

TEST(RecordStatementsInCondition, ListsOfAtMost900MarkersInParentheses)
{
    // No list and an empty list both give an empty text instead of an IN with nothing in it. A
    // caller that passes this on unchanged gets the refusal of an empty condition tested below,
    // not a match on every row.
    EXPECT_EQ(kfgSQLInCondition(QStringLiteral("ModelID"), nullptr), QString());
    const QStringList none;
    EXPECT_EQ(kfgSQLInCondition(QStringLiteral("ModelID"), &none), QString());
    const QStringList two{QStringLiteral("a"), QStringLiteral("it's")};
    // Markers are numbered from 1 and the values stay out of the text, so the quote in the second
    // id needs no escaping.
    EXPECT_EQ(kfgSQLInCondition(QStringLiteral("ModelID"), &two), QStringLiteral("(ModelID IN (:p1,:p2))"));
    EXPECT_EQ(kfgSQLInCondition(QStringLiteral("Model ID"), &two), QString());
    EXPECT_EQ(kfgSQLInCondition(QStringLiteral("ModelID;"), &two), QString());
    // The marker prefix becomes part of the statement too, so it is held to a check like that of
    // the column name.
    EXPECT_EQ(kfgSQLInCondition(QStringLiteral("ModelID"), &two, QStringLiteral("x;")), QString());

    struct Case
    {
        int values;
        int lists;
    };
    // Both sides of the 900 limit: 901 values split into 900 and 1, and 1801 into 900, 900 and 1.
    for (const Case item : {Case{900, 1}, Case{901, 2}, Case{1800, 2}, Case{1801, 3}}) {
        QStringList ids;
        for (int index = 0; index < item.values; ++index)
            ids << QString::number(index);
        const QString condition = kfgSQLInCondition(QStringLiteral("ModelID"), &ids, QStringLiteral("m"));
        EXPECT_EQ(condition.count(QStringLiteral("ModelID IN (")), item.lists) << item.values;
        EXPECT_EQ(condition.count(QStringLiteral(") OR ")), item.lists - 1) << item.values;
        // Numbering runs on across lists, so the only marker in the second list of 901 values is
        // :m901. The two closing parentheses end that list and the group around all lists.
        EXPECT_TRUE(condition.endsWith(QStringLiteral(":m") + QString::number(item.values) + QStringLiteral("))")));
        // The values are bound by name, so this call needs the same ids in the same order and the
        // same prefix as the condition.
        const kSqlParams params = kfgInConditionParams(ids, QStringLiteral("m"));
        ASSERT_EQ(params.size(), item.values);
        EXPECT_EQ(params.last().Name, QStringLiteral("m") + QString::number(item.values));
        EXPECT_EQ(params.last().Value.toString(), ids.last());
    }
}

TEST_P(RecordStatements, BuildersBindValuesAndRefuseWholeTableChanges)
{
    // Holds a quote, a backslash, which MariaDB by default reads as an escape inside a literal,
    // and a second statement. Bound as a value, it has to come back character for character.
    const QString hostile = QStringLiteral("O'Brien \\ \"x\" '; DELETE FROM dbGroup; --");
    const kSqlParams values{{QStringLiteral("Id"), QStringLiteral("G1")},
                            {QStringLiteral("Db"), QStringLiteral("D1")},
                            {QStringLiteral("Name"), hostile},
                            {QStringLiteral("Level"), 1}};
    EXPECT_EQ(kfgSQLInsert(Query.get(), QStringLiteral("dbGroup"), QStringLiteral("GroupID, DatabaseID, Name, GroupLevel"),
                           QStringLiteral(":Id, :Db, :Name, :Level"), values),
              1);
    // Leaves Name out, so G2 holds the NULL that is read further down.
    EXPECT_EQ(kfgSQLInsert(Query.get(), QStringLiteral("dbGroup"), QStringLiteral("GroupID, DatabaseID, GroupLevel"),
                           QStringLiteral("'G2', 'D1', 1")),
              1);
    // Table and column list are pasted into the statement, so each is checked before anything is
    // sent. The count of 2 further down confirms that neither refused insert left a row.
    EXPECT_EQ(kfgSQLInsert(Query.get(), QStringLiteral("dbGroup; DROP TABLE dbModel"), QStringLiteral("GroupID"),
                           QStringLiteral("'G3'")),
              -1);
    EXPECT_EQ(kfgSQLInsert(Query.get(), QStringLiteral("dbGroup"), QStringLiteral("GroupID) SELECT 1 --"),
                           QStringLiteral("'G3'")),
              -1);

    const kSqlParams byName{{QStringLiteral("Name"), hostile}};
    EXPECT_TRUE(kfgRecordExists(Query.get(), QStringLiteral("dbGroup"), QStringLiteral("Name=:Name"), byName));
    EXPECT_EQ(kfgCountRecords(Query.get(), QStringLiteral("dbGroup"), QStringLiteral("Name=:Name"), byName), 1);
    EXPECT_EQ(kfgSelectString(Query.get(), QStringLiteral("GroupID"), QStringLiteral("dbGroup"), QStringLiteral("Name=:Name"),
                              byName),
              QStringLiteral("G1"));
    EXPECT_EQ(kfgSelectString(Query.get(), QStringLiteral("Name"), QStringLiteral("dbGroup"), QStringLiteral("GroupID='G1'")),
              hostile);
    // A NULL value and no row both read as an empty text; nothing matching counts 0, not -1.
    EXPECT_EQ(kfgSelectString(Query.get(), QStringLiteral("Name"), QStringLiteral("dbGroup"), QStringLiteral("GroupID='G2'")),
              QString());
    EXPECT_EQ(kfgCountRecords(Query.get(), QStringLiteral("dbGroup"), QStringLiteral("GroupID='none'")), 0);
    EXPECT_FALSE(kfgRecordExists(Query.get(), QStringLiteral("dbGroup"), QStringLiteral("GroupID='none'")));
    // An empty condition leaves a statement ending in WHERE, which fails.
    EXPECT_FALSE(kfgRecordExists(Query.get(), QStringLiteral("dbGroup"), QString()));
    EXPECT_EQ(kfgCountRecords(Query.get(), QStringLiteral("dbGroup"), QString()), -1);

    // Update and delete refuse to act on every row.
    for (const QString& condition : {QString(), QStringLiteral("   ")}) {
        // A condition of blanks counts as empty. The answer is -1 and not 0, so a caller can tell
        // a refusal from an update that found no row.
        EXPECT_EQ(kfgSQLUpdate(Query.get(), QStringLiteral("dbGroup"), QStringLiteral("Name='x'"), condition), -1);
        EXPECT_EQ(kfgSQLDelete(Query.get(), QStringLiteral("dbGroup"), condition), -1);
    }
    EXPECT_EQ(count(QStringLiteral("dbGroup")), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT Name FROM dbGroup WHERE GroupID='G1'")).toString(), hostile);

    // Writing B over NULL changes the row, so the result is 1 whether a database counts matched or
    // changed rows.
    EXPECT_EQ(kfgSQLUpdate(Query.get(), QStringLiteral("dbGroup"), QStringLiteral("Name=:Name"),
                           QStringLiteral("GroupID=:Id"), {{QStringLiteral("Name"), QStringLiteral("B")}, {QStringLiteral("Id"), QStringLiteral("G2")}}),
              1);
    EXPECT_EQ(kfgSQLUpdate(Query.get(), QStringLiteral("dbGroup"), QStringLiteral("Name='x'"), QStringLiteral("GroupID='none'")), 0);
    EXPECT_EQ(kfgSQLDelete(Query.get(), QStringLiteral("dbGroup"), QStringLiteral("GroupID='none'")), 0);
    EXPECT_EQ(kfgSQLDelete(Query.get(), QStringLiteral("dbGroup"), QStringLiteral("GroupID=:Id"), {{QStringLiteral("Id"), QStringLiteral("G2")}}), 1);
    EXPECT_EQ(count(QStringLiteral("dbGroup")), 1);
}

TEST_P(RecordStatements, OpenAndExecReportFailures)
{
    EXPECT_FALSE(kfgQueryOpen(Query.get(), QStringLiteral("SELECT Nothing FROM dbNothing")));
    // A failed open leaves the query inactive, so a caller that ignores the result cannot go on
    // reading rows of an earlier statement.
    EXPECT_FALSE(Query->Active());
    // Reading a field of the failed result raises, as callers expect.
    EXPECT_ANY_THROW(Query->Fields(0));
    EXPECT_FALSE(kfgQueryOpen(Query.get(), QStringLiteral("   ")));
    EXPECT_EQ(kfgQueryExec(Query.get(), QStringLiteral("DELETE FROM dbNothing")), -1);
    // A parameter the statement lacks: nothing runs.
    EXPECT_EQ(kfgQueryExec_S(Query.get(), QStringLiteral("DELETE FROM dbGroup WHERE GroupID=:GroupID"), QStringLiteral("Other"),
                             QStringLiteral("x")),
              -1);
    // One matching parameter is not enough: GroupID exists in the statement, but Other does not,
    // and the open fails.
    EXPECT_FALSE(kfgQueryOpen_SS(Query.get(), QStringLiteral("SELECT Name FROM dbGroup WHERE GroupID=:GroupID"),
                                 QStringLiteral("GroupID"), QStringLiteral("x"), QStringLiteral("Other"), QStringLiteral("y")));
    // True means that the statement ran, not that it found a row, so callers still have to look at
    // the record count.
    EXPECT_TRUE(kfgQueryOpen_SI(Query.get(), QStringLiteral("SELECT Name FROM dbGroup WHERE GroupID=:GroupID AND GroupLevel=:Level"),
                                QStringLiteral("GroupID"), QString(), QStringLiteral("Level"), 1));
    EXPECT_TRUE(Query->Active());
    EXPECT_EQ(Query->RecordCount(), 0);
}

TEST_P(RecordStatements, ConnectionProbeNeedsTheProbeToRun)
{
    EXPECT_TRUE(kfgTestConnection(&connection(), Query.get(), false));
    // The probe reads this table, so dropping it makes the probe fail while the connection itself
    // stays up.
    ASSERT_TRUE(exec(QStringLiteral("DROP TABLE dbDimensionType")));
    // The connection still says it is open, but the probe fails.
    EXPECT_TRUE(connection().cConnected());
    EXPECT_FALSE(kfgTestConnection(&connection(), Query.get(), false));
    // Connecting again does not bring the table back, so the second probe fails as well and the
    // result remains false.
    EXPECT_FALSE(kfgTestConnection(&connection(), Query.get(), true));
}

TEST_P(RecordStatements, ReconnectOpensAClosedConnectionAndProbesAgain)
{
    connection().cClose();
    // With false the helper only reports the closed connection. This call has to come first,
    // because the next one opens it again.
    EXPECT_FALSE(kfgTestConnection(&connection(), Query.get(), false));
    EXPECT_TRUE(kfgTestConnection(&connection(), Query.get(), true));
    EXPECT_TRUE(connection().cConnected());
}

// A failed probe inside a transaction never opens the connection again: that would end the
// command's transaction behind its back while the command went on writing.
TEST_P(RecordStatements, AFailedProbeInsideATransactionLeavesTheConnectionAsItIs)
{
    connection().BeginTrans();
    // This row is the witness: it is visible only while the transaction lives and has to be gone
    // once that ends without a commit.
    ASSERT_EQ(kfgSQLInsert(Query.get(), QStringLiteral("dbGroup"), QStringLiteral("GroupID, DatabaseID, GroupLevel"),
                           QStringLiteral("'G1', 'D1', 1")),
              1);
    // SQLite has no session to kill, but its DROP TABLE belongs to the transaction and can be
    // rolled back. In MariaDB a DROP TABLE commits implicitly and would itself end the transaction
    // under test.
    if (isSqlite()) {
        ASSERT_TRUE(exec(QStringLiteral("DROP TABLE dbDimensionType")));
    } else {
        vimotest::killMariaDbSession(vimotest::mariaDbSessionOf(connection()));
    }
    EXPECT_FALSE(kfgTestConnection(&connection(), Query.get(), true));
    EXPECT_TRUE(connection().InTransaction()) << "the command's transaction is still its own to end";
    if (isSqlite()) {
        EXPECT_EQ(count(QStringLiteral("dbGroup")), 1) << "what it wrote is still in it";
        // Undoes the dropped table along with the row, which is why the probe after this branch
        // succeeds on SQLite.
        connection().RollbackTrans();
        EXPECT_EQ(count(QStringLiteral("dbGroup")), 0);
    } else {
        // The session went, and its transaction with it: the layer knows, refuses every statement
        // of it, and the rollback only ends it here.
        EXPECT_FALSE(connection().cTransactionStands());
        EXPECT_LT(kfgSQLInsert(Query.get(), QStringLiteral("dbGroup"), QStringLiteral("GroupID, DatabaseID, GroupLevel"),
                               QStringLiteral("'G2', 'D1', 1")),
                  1)
            << "a statement of the ended transaction ran";
        EXPECT_NO_THROW(connection().RollbackTrans());
    }
    // The same call as inside the transaction, now free to connect again. On MariaDB it needs a
    // new session, since the old one was killed.
    EXPECT_TRUE(kfgTestConnection(&connection(), Query.get(), true));
    // G1 is gone on both databases: SQLite rolled it back above, and the MariaDB server discards
    // the open transaction of a session that ends.
    EXPECT_EQ(count(QStringLiteral("dbGroup")), 0);
}

TEST_P(RecordStatements, TransactionKeepsAllOrNothing)
{
    // True only for exactly one inserted row, so the result can serve directly as the outcome of a
    // transaction step.
    const auto insert = [&](const QString& pId) {
        return kfgSQLInsert(Query.get(), QStringLiteral("dbGroup"), QStringLiteral("GroupID, DatabaseID, GroupLevel"),
                            QStringLiteral(":Id, 'D', 1"), {{QStringLiteral("Id"), pId}}) == 1;
    };
    // The insert runs before the step turns false, so there is a row to undo.
    EXPECT_FALSE(kfgRunInTransaction(Query.get(), [&]() { return insert(QStringLiteral("A")) && false; }));
    // Throws an int, which a handler for std::exception would miss. The exception must end in a
    // rollback and a false result and not reach the caller.
    EXPECT_FALSE(kfgRunInTransaction(Query.get(), [&]() -> bool {
        insert(QStringLiteral("B"));
        throw 1;
    }));
    EXPECT_EQ(count(QStringLiteral("dbGroup")), 0);
    // A transaction left open by either failure would turn the following calls into inner steps,
    // and their rows would never be committed on their own.
    EXPECT_FALSE(connection().InTransaction());

    // Inner steps join the outer transaction; the outer failure undoes them too.
    EXPECT_FALSE(kfgRunInTransaction(Query.get(), [&]() {
        // The inner call reports success although its row is undone later: true from a nested call
        // means that the step worked, not that anything is committed.
        EXPECT_TRUE(kfgRunInTransaction(Query.get(), [&]() { return insert(QStringLiteral("C")); }));
        return false;
    }));
    EXPECT_EQ(count(QStringLiteral("dbGroup")), 0);

    EXPECT_TRUE(kfgRunInTransaction(Query.get(), [&]() { return insert(QStringLiteral("D")) && insert(QStringLiteral("E")); }));
    EXPECT_EQ(count(QStringLiteral("dbGroup")), 2);
    // The step itself would succeed, so the false comes from the missing query alone.
    EXPECT_FALSE(kfgRunInTransaction(nullptr, [] { return true; }));
}

TEST_P(RecordStatements, InConditionFindsEveryIdAcrossLists)
{
    QStringList ids;
    for (int index = 0; index < 905; ++index)
        ids << QStringLiteral("M'%1").arg(index);
    // Rows at the edges of both lists: 905 ids split into 900 and 5, so index 899 ends the first
    // list, 900 starts the second and 904 ends it. The doubled quote in the literal stores the
    // single one of the id.
    for (const int index : {0, 899, 900, 904})
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO dbGroup (GroupID, DatabaseID, GroupLevel) VALUES ('M''%1', 'D', 1)").arg(index)));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO dbGroup (GroupID, DatabaseID, GroupLevel) VALUES ('other', 'D', 2)")));
    // The parentheses around the whole condition matter here: AND binds tighter than OR, so
    // without them the level would apply to the last list only.
    const QString condition = kfgSQLInCondition(QStringLiteral("GroupID"), &ids) + QStringLiteral(" AND GroupLevel=1");
    EXPECT_EQ(kfgCountRecords(Query.get(), QStringLiteral("dbGroup"), condition, kfgInConditionParams(ids)), 4);
}

RECORDS_INSTANTIATE(RecordStatements);

// What only a server does to a connection: it drops the session (an administrator's KILL, an idle
// time-out, a restart) while the connection still reports itself open.
class RecordStatementsOnServer : public RecordsTest
{
};

TEST_P(RecordStatementsOnServer, ReconnectReplacesASessionTheServerDropped)
{
    // Read before the kill, because a new session can only be recognised by comparing its id with
    // the old one.
    const QString dropped = vimotest::mariaDbSessionOf(connection());
    vimotest::killMariaDbSession(dropped);
    EXPECT_TRUE(connection().cConnected()) << "the client has not heard of it yet";
    // The open flag is what the client believes. Only a statement sent to the server shows that
    // the session is gone, and with false the helper stops at reporting it.
    EXPECT_FALSE(kfgTestConnection(&connection(), Query.get(), false));
    EXPECT_TRUE(kfgTestConnection(&connection(), Query.get(), true));
    EXPECT_NE(vimotest::mariaDbSessionOf(connection()), dropped);
    // The session of the idle time-out, ended by the server after a second without a statement.
    ASSERT_TRUE(exec(QStringLiteral("SET SESSION wait_timeout = 1")));
    // Also the last statement before the pause, so the idle second starts counting here. The
    // time-out was set for this session only and does not carry over to its replacement.
    const QString idle = vimotest::mariaDbSessionOf(connection());
    QThread::msleep(2500);
    // No probe with false comes first this time: a single call has to notice the loss, connect and
    // probe again.
    EXPECT_TRUE(kfgTestConnection(&connection(), Query.get(), true));
    EXPECT_NE(vimotest::mariaDbSessionOf(connection()), idle);
    // The new session really runs statements: 0 is a count of an empty table, while a failure
    // would give -1.
    EXPECT_EQ(kfgCountRecords(Query.get(), QStringLiteral("dbGroup"), QStringLiteral("1=1")), 0);
}

// MariaDB only, since KILL and wait_timeout have no counterpart in SQLite, which runs inside the
// process.
INSTANTIATE_TEST_SUITE_P(Databases, RecordStatementsOnServer, ::testing::Values(DbBackend::MariaDB),
                         [](const auto& info) { return std::string(vimotest::dbBackendName(info.param)); });

// The stamp of a new row is the local time of the zone in force, also one whose offset is not
// whole hours, and a change of zone shows from the next second on.
TEST(RecordStatementsNoQuery, NowIsTheLocalTimeOfTheZoneInForce)
{
    const QByteArray was = qgetenv("TZ");
    // qgetenv gives an empty array both for an unset variable and for an empty one, so the
    // difference has to be kept separately to restore TZ exactly.
    const bool had = qEnvironmentVariableIsSet("TZ");
    // Kathmandu is 5 hours 45 minutes ahead of UTC, which a whole-hour offset cannot express.
    // Santiago lies behind UTC, so the second round also needs the sign right and shows an offset
    // kept from the first.
    for (const char* zone : {"Asia/Kathmandu", "America/Santiago"}) {
        qputenv("TZ", zone);
        // Makes the C library read TZ again; changing the variable alone does not reliably reach
        // its local time functions.
        tzset();
        const qint64 second = QDateTime::currentMSecsSinceEpoch() / 1000;
        // Waits for the next second to begin, at most about one second, because the new zone is
        // only promised from then on.
        while (QDateTime::currentMSecsSinceEpoch() / 1000 == second)
            QThread::msleep(5);
        const TDateTime before = TDateTimeFromQDateTime(QDateTime::currentDateTime());
        // Taken between two readings of Qt's local time, so no tolerance is needed. A stamp still
        // in Kathmandu time would lie hours after the second reading in Santiago.
        const TDateTime stamp = krecords::now();
        const TDateTime after = TDateTimeFromQDateTime(QDateTime::currentDateTime());
        EXPECT_LE(before, stamp) << zone;
        EXPECT_LE(stamp, after) << zone;
    }
    // The checks above are EXPECT and not ASSERT, so a failure does not leave the test before the
    // zone is restored for the tests that follow in this process.
    if (had)
        qputenv("TZ", was);
    else
        qunsetenv("TZ");
    tzset();
}

}  // namespace
