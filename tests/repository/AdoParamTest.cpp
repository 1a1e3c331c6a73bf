/*
 * Checks kClassAdoParam, which builds SQL from a list of fields, binds parameters, runs the
 * statement and reads results through an AdoQuery it is given. One fixture looks at the text and
 * parameters without a connection; the other creates dbGroup for each test and runs against SQLite
 * and MariaDB. The usual order is fields, statement, parameters, cExec or cOpen, then the values.
 * The first error is kept and makes later calls fail until cReset. Text, parameters and open
 * result belong to the query, so they outlive the wrapper and are shared by wrappers on the same
 * query.
 */
#include "repository/kClassAdoParam.h"

#include "platform/AdoConnection.h"
#include "platform/AdoParam.h"
#include "platform/AdoQuery.h"

#include "support/DbBackend.h"

#include <gtest/gtest.h>

using vimotest::DbBackend;

namespace {

// Statements that never reach a database: builders, guards and the error rule.
class AdoParamBuild : public ::testing::Test
{
protected:
    // Has no connection, which suffices because the builders and setters work on the query's text
    // and parameters alone.
    AdoQuery mQuery;
};

class AdoParamOnBackend : public ::testing::TestWithParam<DbBackend>
{
protected:
    void SetUp() override
    {
        mDb = std::make_unique<vimotest::DbBackendConnection>(GetParam());
        // A fatal failure in SetUp keeps the test body from running, so an unreachable database is
        // reported once with its reason.
        ASSERT_TRUE(mDb->problem().isEmpty()) << mDb->problem().toStdString();
        mQuery.SetConnection(&mDb->connection());
        kClassAdoParam param(&mQuery);
        // Column types differ by database: %1 is the long text type and %2 the date type. SQLite
        // stores dates in a TEXT column here, and every other backend gets LONGTEXT and DATETIME.
        ASSERT_TRUE(param.cSetSQL_Generic(QStringLiteral(
            "CREATE TABLE dbGroup (GroupID VARCHAR(40), Name VARCHAR(250), Description %1, Position INTEGER, "
            "Cost NUMERIC(19,4), CreationDate %2)")
                                              .arg(GetParam() == DbBackend::SQLite ? "TEXT" : "LONGTEXT",
                                                   GetParam() == DbBackend::SQLite ? "TEXT" : "DATETIME")));
        ASSERT_TRUE(param.cExec()) << param.cGetLastError().toStdString();
    }

    // Inserts one group through the wrapper, as a record writer does.
    void insertGroup(const QString& pId, const QString& pName, int pPosition = 0)
    {
        kClassAdoParam param(&mQuery);
        // The order of the fields fixes the indexes used by the setters below: 0 is GroupID, 1 is
        // Name and 2 is Position.
        for (const char* field : {"GroupID", "Name", "Position"})
            param.cFieldAdd(QString::fromLatin1(field));
        param.cSetSQL_Insert(QStringLiteral("dbGroup"));
        param.cSetParamString(0, pId, true);
        param.cSetParamString(1, pName, false);
        param.cSetParamInteger(2, pPosition);
        // A failed ASSERT leaves only this helper; the calling test goes on and may then report
        // further failures.
        ASSERT_TRUE(param.cExec()) << param.cGetLastError().toStdString();
        ASSERT_EQ(param.cRowsAffected(), 1);
    }

    int count(const QString& pWhere)
    {
        // Runs on the shared query and so replaces its text and any open result. Call it only when
        // the previous result is no longer needed. Its own wrapper keeps it free of an error held
        // by the test's wrapper.
        kClassAdoParam param(&mQuery);
        param.cSetSQL_Generic(QStringLiteral("SELECT COUNT(*) FROM dbGroup WHERE ") + pWhere);
        EXPECT_TRUE(param.cOpen()) << param.cGetLastError().toStdString();
        return param.cGetValueInteger(0);
    }

    // Declared before mQuery, so it is destroyed after it and the query never outlives its
    // connection.
    std::unique_ptr<vimotest::DbBackendConnection> mDb;
    AdoQuery mQuery;
};

}  // namespace

TEST_F(AdoParamBuild, WithoutQueryEverythingFails)
{
    // The error of the constructor stays through all the calls below. Counts answer -1 rather than
    // 0, so they cannot be taken for an empty result.
    kClassAdoParam param(nullptr);
    EXPECT_FALSE(param.cIsOk());
    EXPECT_EQ(param.cGetLastError(), QStringLiteral("Constructor: pQuery is NULL"));
    EXPECT_EQ(param.cFieldAdd(QStringLiteral("A")), -1);
    EXPECT_FALSE(param.cSetSQL_Generic(QStringLiteral("SELECT 1")));
    EXPECT_FALSE(param.cExec());
    EXPECT_FALSE(param.cOpen());
    EXPECT_EQ(param.cRowsAffected(), -1);
    EXPECT_EQ(param.cQuantRecords(), -1);
    EXPECT_EQ(param.cGetValueString(0), QString());
    EXPECT_EQ(param.cGetLastError(), QStringLiteral("Constructor: pQuery is NULL"));
    // A reset cannot bring this wrapper into use: with no query it fails and replaces the
    // constructor's message with its own.
    EXPECT_FALSE(param.cReset());
    EXPECT_EQ(param.cGetLastError(), QStringLiteral("cReset: Query is NULL"));
}

TEST_F(AdoParamBuild, BuildersWriteTheStatements)
{
    // Blanks, tabs and line breaks around table, condition and order are cut off. A blank WHERE or
    // ORDER BY is left out of a SELECT along with its keyword. DELETE ignores the field list that
    // every case fills.
    const struct { int builder; const char* table; const char* where; const char* order; const char* sql; } cases[] = {
        {0, " dbGroup ", "", "", "INSERT INTO dbGroup (Name,Description) VALUES (:Name,:Description)"},
        {1, "dbModel", " ModelID=:ModelID ", "", "UPDATE dbModel SET Name=:Name,Description=:Description WHERE ModelID=:ModelID"},
        {2, "dbGroup", "", "Name", "SELECT Name,Description FROM dbGroup ORDER BY Name"},
        {2, "dbGroup", " \t", " ", "SELECT Name,Description FROM dbGroup"},
        {2, "dbGroup", "A=1", "Name DESC", "SELECT Name,Description FROM dbGroup WHERE A=1 ORDER BY Name DESC"},
        {3, "\tdbObjectOcc\n", "ObjectOccID=:ObjectOccID", "", "DELETE FROM dbObjectOcc WHERE ObjectOccID=:ObjectOccID"},
    };
    for (const auto& c : cases) {
        kClassAdoParam param(&mQuery);
        // The returned index counts from 0 and is what the setters later take. The name is
        // trimmed, since it becomes both the column and the parameter name.
        EXPECT_EQ(param.cFieldAdd(QStringLiteral("  Name ")), 0);
        EXPECT_EQ(param.cFieldAdd(QStringLiteral("Description")), 1);
        const QString table = QString::fromLatin1(c.table), where = QString::fromLatin1(c.where);
        bool ok = false;
        switch (c.builder) {
        case 0: ok = param.cSetSQL_Insert(table); break;
        case 1: ok = param.cSetSQL_Update(table, where); break;
        case 2: ok = param.cSetSQL_Select(table, where, QString::fromLatin1(c.order)); break;
        case 3: ok = param.cSetSQL_Delete(table, where); break;
        }
        EXPECT_TRUE(ok) << param.cGetLastError().toStdString();
        EXPECT_EQ(mQuery.SQL().toStdString(), c.sql);
    }
}

// UPDATE and DELETE refuse a blank condition because they would then touch every row, while SELECT
// allows one. The table is checked before the condition: a DELETE lacking both reports the table.
TEST_F(AdoParamBuild, BuilderRefusals)
{
    // builder: 0 insert, 1 update, 2 select, 3 delete, 4 generic
    const struct { int builder; bool fields; const char* table; const char* where; const char* error; } cases[] = {
        {0, false, "t", "", "cSetSQL_Insert: Field list is empty"},
        {1, false, "t", "a=1", "cSetSQL_Update: Field list is empty"},
        {2, false, "t", "", "cSetSQL_Select: Field list is empty"},
        {0, true, " ", "", "cSetSQL_Insert: Table is empty"},
        {1, true, "", "", "cSetSQL_Update: Table is empty"},
        {3, false, "", " ", "cSetSQL_Delete: Table is empty"},
        {1, true, "t", " ", "cSetSQL_Update: WHERE is empty"},
        {3, false, "t", "", "cSetSQL_Delete: WHERE is empty"},
        {2, true, "\n", "", "cSetSQL_Select: Table is empty"},
        {4, false, " \r\n", "", "cSetSQL_Generic: SQL is empty"},
    };
    for (const auto& c : cases) {
        // A known text is put in first, so the last check can show that a refused builder leaves
        // the query's statement as it was.
        mQuery.SetSQL(QStringLiteral("SELECT 'earlier'"));
        kClassAdoParam param(&mQuery);
        if (c.fields)
            param.cFieldAdd(QStringLiteral("A"));
        const QString table = QString::fromLatin1(c.table), where = QString::fromLatin1(c.where);
        bool ok = true;
        switch (c.builder) {
        case 0: ok = param.cSetSQL_Insert(table); break;
        case 1: ok = param.cSetSQL_Update(table, where); break;
        case 2: ok = param.cSetSQL_Select(table, where, QString()); break;
        case 3: ok = param.cSetSQL_Delete(table, where); break;
        // The generic builder has no table, so this column carries its whole SQL text.
        case 4: ok = param.cSetSQL_Generic(table); break;
        }
        EXPECT_FALSE(ok) << c.error;
        EXPECT_FALSE(param.cIsOk());
        EXPECT_EQ(param.cGetLastError().toStdString(), c.error);
        EXPECT_EQ(mQuery.SQL(), QStringLiteral("SELECT 'earlier'")) << c.error;
    }
}

TEST_F(AdoParamBuild, FirstErrorStaysUntilReset)
{
    kClassAdoParam param(&mQuery);
    EXPECT_EQ(param.cFieldAdd(QStringLiteral(" \t ")), -1);
    EXPECT_EQ(param.cGetLastError(), QStringLiteral("cFieldAdd: Field name is empty"));
    // This call and the next two are wrong in ways that have messages of their own, yet the
    // message of cFieldAdd must remain. It names the cause, and the others could be mere
    // consequences.
    EXPECT_FALSE(param.cSetSQL_Delete(QString(), QString()));
    EXPECT_FALSE(param.cSetParamInteger(-1, 5));
    EXPECT_FALSE(param.cSetParamDateTime(QStringLiteral("x"), 0.0));
    EXPECT_EQ(param.cGetLastError(), QStringLiteral("cFieldAdd: Field name is empty"));
    // The reset clears the error, so the same wrapper can be used again on the same query.
    EXPECT_TRUE(param.cReset());
    EXPECT_TRUE(param.cIsOk());
    EXPECT_EQ(param.cGetLastError(), QString());
    // Same name twice stands twice.
    param.cFieldAdd(QStringLiteral("A"));
    param.cFieldAdd(QStringLiteral("A"));
    EXPECT_TRUE(param.cSetSQL_Insert(QStringLiteral("t")));
    EXPECT_EQ(mQuery.SQL(), QStringLiteral("INSERT INTO t (A,A) VALUES (:A,:A)"));
}

TEST_F(AdoParamBuild, ParameterLookupAndIndexErrors)
{
    const struct { int step; const char* error; } cases[] = {
        {0, "FFindParameter: Parameter name is empty"},
        {1, "FFindParameter: Parameter not found: Missing"},
        {2, "FFindFieldName: Invalid field index -1"},
        {3, "FFindFieldName: Invalid field index 1"},
        {4, "cSetParamDateTime: Invalid date/time for parameter  ModelID "},
        {5, "cSetParamTimestamp: Invalid date/time for parameter ModelID"},
    };
    // One field gives one valid index, 0, so -1 and 1 test both sides of the range. The name is
    // trimmed for the lookup, and "not found" quotes it trimmed, whereas the date errors quote it
    // as it was passed, blanks included.
    for (const auto& c : cases) {
        kClassAdoParam param(&mQuery);
        param.cFieldAdd(QStringLiteral("ModelID"));
        // The parameters come from the statement's text, so it has to be set before any of them
        // can be found.
        param.cSetSQL_Update(QStringLiteral("dbModel"), QStringLiteral("ModelID=:ModelID"));
        bool ok = true;
        switch (c.step) {
        case 0: ok = param.cSetParamString(QStringLiteral("  "), QStringLiteral("v"), false); break;
        case 1: ok = param.cSetParamInteger(QStringLiteral(" Missing "), 1); break;
        case 2: ok = param.cSetParamInteger(-1, 1); break;
        case 3: ok = param.cSetParamNull(1, ftString); break;
        case 4: ok = param.cSetParamDateTime(QStringLiteral(" ModelID "), 0.0); break;
        // NaN compares false with both limits, so a check that only asks whether a value lies
        // outside the range would let it through.
        case 5: ok = param.cSetParamTimestamp(QStringLiteral("ModelID"), std::nan("")); break;
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(param.cGetLastError().toStdString(), c.error);
    }
}

TEST_F(AdoParamBuild, DateRangeIsChecked)
{
    // Both end days belong to the range: midnight on 1 January 1944 passes and one second earlier
    // fails; 23:59 on 31 December 2200 passes and the following midnight fails.
    const struct { QDateTime value; bool ok; } cases[] = {
        {QDateTime(QDate(1944, 1, 1), QTime(0, 0)), true},
        {QDateTime(QDate(2200, 12, 31), QTime(23, 59)), true},
        {QDateTime(QDate(1943, 12, 31), QTime(23, 59, 59)), false},
        {QDateTime(QDate(2201, 1, 1), QTime(0, 0)), false},
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), false},
    };
    for (const auto& c : cases) {
        for (bool timestamp : {false, true}) {
            kClassAdoParam param(&mQuery);
            param.cSetSQL_Generic(QStringLiteral("UPDATE t SET d=:When"));
            const TDateTime value = TDateTimeFromQDateTime(c.value);
            // The leading blank is dropped for the lookup, so the parameter When is found. The
            // error text repeats the name as given, hence the two blanks in the expected message.
            const bool ok = timestamp ? param.cSetParamTimestamp(QStringLiteral(" When"), value)
                                      : param.cSetParamDateTime(QStringLiteral(" When"), value);
            EXPECT_EQ(ok, c.ok) << c.value.toString().toStdString();
            // Both setters accept the same range and differ in the type they give the parameter.
            if (ok)
                EXPECT_EQ(mQuery.FindParam(QStringLiteral("When"))->DataType(), timestamp ? ftTimeStamp : ftDateTime);
            else
                EXPECT_EQ(param.cGetLastError(), (timestamp ? QStringLiteral("cSetParamTimestamp") : QStringLiteral("cSetParamDateTime"))
                                                     + QStringLiteral(": Invalid date/time for parameter  When"));
        }
    }
}

TEST_F(AdoParamBuild, SettersSetTypeDirectionAndValue)
{
    kClassAdoParam param(&mQuery);
    param.cFieldAdd(QStringLiteral("A"));
    param.cFieldAdd(QStringLiteral("B"));
    param.cFieldAdd(QStringLiteral("C"));
    param.cFieldAdd(QStringLiteral("D"));
    ASSERT_TRUE(param.cSetSQL_Insert(QStringLiteral("t")));
    // Set to output on purpose, so the later check shows that a setter turns the direction back to
    // input.
    mQuery.FindParam(QStringLiteral("C"))->SetDirection(pdOutput);
    // With the flag true a blank text becomes NULL, and with false the three blanks are stored.
    // The flag does not trim: " x " below keeps its blanks even though it is true.
    EXPECT_TRUE(param.cSetParamString(0, QStringLiteral("   "), true));
    EXPECT_TRUE(param.cSetParamString(1, QStringLiteral("   "), false));
    EXPECT_TRUE(param.cSetParamNull(2, ftCurrency));
    EXPECT_TRUE(param.cSetParamString(3, QStringLiteral(" x "), true));
    EXPECT_TRUE(param.cIsOk()) << param.cGetLastError().toStdString();
    const AdoParam* a = mQuery.FindParam(QStringLiteral("A"));
    EXPECT_TRUE(a->IsNull());
    EXPECT_EQ(a->DataType(), ftString);
    EXPECT_EQ(mQuery.FindParam(QStringLiteral("B"))->Value().toString(), QStringLiteral("   "));
    const AdoParam* c = mQuery.FindParam(QStringLiteral("C"));
    EXPECT_EQ(c->DataType(), ftCurrency);
    EXPECT_EQ(c->Direction(), pdInput);
    EXPECT_TRUE(c->IsNull());
    EXPECT_EQ(mQuery.FindParam(QStringLiteral("D"))->Value().toString(), QStringLiteral(" x "));
    // An empty text with the flag clear stays an empty text, never NULL.
    EXPECT_TRUE(param.cSetParamString(0, QString(), false));
    EXPECT_FALSE(a->IsNull());
    // Qt binds a null QString as NULL, so an empty text has to reach the query as an empty string
    // that is not null.
    EXPECT_TRUE(a->BoundValue().isValid() && !a->BoundValue().toString().isNull());
}

TEST_P(AdoParamOnBackend, InsertUpdateSelectDeleteRoundTrip)
{
    insertGroup(QStringLiteral("{G1}"), QStringLiteral("First"), 1);
    insertGroup(QStringLiteral("{G2}"), QStringLiteral("Second"), 2);

    kClassAdoParam param(&mQuery);
    param.cFieldAdd(QStringLiteral("Name"));
    param.cFieldAdd(QStringLiteral("Description"));
    param.cFieldAdd(QStringLiteral("Cost"));
    param.cFieldAdd(QStringLiteral("CreationDate"));
    // The statement has five parameters. The four fields are set by index; GroupID occurs only in
    // the condition, so it has no field index and is set by name.
    param.cSetSQL_Update(QStringLiteral("dbGroup"), QStringLiteral("GroupID=:GroupID"));
    param.cSetParamString(0, QStringLiteral("Renamed"), true);
    // Blank with the flag true, so NULL is written; the SELECT further down checks for it.
    param.cSetParamString(1, QStringLiteral("   "), true);
    param.cSetParamCurrency(2, Currency::fromUnits(123456789));
    param.cSetParamTimestamp(3, TDateTimeEncode(QDate(2025, 3, 4), QTime(5, 6, 7)));
    param.cSetParamString(QStringLiteral("GroupID"), QStringLiteral("{G1}"), false);
    ASSERT_TRUE(param.cExec()) << param.cGetLastError().toStdString();
    EXPECT_EQ(param.cRowsAffected(), 1);
    // The same values again change nothing, yet the row still counts as written.
    ASSERT_TRUE(param.cExec());
    // MariaDB by default counts only rows whose values really change, which would give 0 here.
    // Callers can read 0 as "no such row" only because matched rows are counted.
    EXPECT_EQ(param.cRowsAffected(), 1);

    // Also empties the field list, so the SELECT does not begin with the four fields of the
    // UPDATE.
    ASSERT_TRUE(param.cReset());
    for (const char* field : {"GroupID", "Name", "Description", "Cost", "CreationDate", "Position"})
        param.cFieldAdd(QString::fromLatin1(field));
    param.cSetSQL_Select(QStringLiteral("dbGroup"), QStringLiteral("Position >= :Min"), QStringLiteral("Position"));
    param.cSetParamInteger(QStringLiteral("Min"), 1);
    ASSERT_TRUE(param.cOpen()) << param.cGetLastError().toStdString();
    EXPECT_EQ(param.cQuantRecords(), 2);
    EXPECT_EQ(param.cGetValueString(QStringLiteral("Name")), QStringLiteral("Renamed"));
    // A NULL reads as an empty string and is no error, so the wrapper's value cannot tell the two
    // apart. The next line asks the query's field instead.
    EXPECT_EQ(param.cGetValueString(2), QString());
    EXPECT_EQ(mQuery.FieldByName(QStringLiteral("Description"))->IsNull(), true);
    EXPECT_EQ(mQuery.Fields(3)->AsCurrency(), Currency::fromUnits(123456789));
    // The same text is expected from both databases, although one keeps the date as TEXT and the
    // other as DATETIME.
    EXPECT_EQ(param.cGetValueString(4), QStringLiteral("2025-03-04 05:06:07"));
    EXPECT_DOUBLE_EQ(param.cGetValueDateTime(4), TDateTimeEncode(QDate(2025, 3, 4), QTime(5, 6, 7)));
    // The field was added as "Position"; result fields are found whatever their case.
    EXPECT_EQ(param.cGetValueInteger(QStringLiteral("position")), 1);
    EXPECT_TRUE(param.cIsOk()) << param.cGetLastError().toStdString();

    ASSERT_TRUE(param.cReset());
    param.cSetSQL_Delete(QStringLiteral("dbGroup"), QStringLiteral("GroupID=:GroupID"));
    param.cSetParamString(QStringLiteral("GroupID"), QStringLiteral("{G2}"), false);
    ASSERT_TRUE(param.cExec());
    EXPECT_EQ(param.cRowsAffected(), 1);
    EXPECT_EQ(count(QStringLiteral("1=1")), 1);
}

TEST_P(AdoParamOnBackend, ResultStaysOpenAfterTheWrapper)
{
    insertGroup(QStringLiteral("{G1}"), QStringLiteral("A"), 1);
    insertGroup(QStringLiteral("{G2}"), QStringLiteral("B"), 2);
    {
        // The inner block destroys the wrapper before the query is read, as when a caller opens a
        // result through a helper and then walks it.
        kClassAdoParam param(&mQuery);
        param.cSetSQL_Generic(QStringLiteral("SELECT Name FROM dbGroup ORDER BY Position"));
        ASSERT_TRUE(param.cOpen());
    }
    ASSERT_TRUE(mQuery.Active());
    ASSERT_EQ(mQuery.RecordCount(), 2);
    // An opened result stands on its first row, so one step leads to "B".
    mQuery.Next();
    EXPECT_EQ(mQuery.Fields(0)->AsString(), QStringLiteral("B"));
    // A refused builder leaves the open result alone.
    kClassAdoParam blank(&mQuery);
    // The text is checked before the query is touched; otherwise a refused call would close the
    // result that the caller is still reading.
    EXPECT_FALSE(blank.cSetSQL_Generic(QStringLiteral("  ")));
    EXPECT_TRUE(mQuery.Active());
    EXPECT_EQ(mQuery.Fields(0)->AsString(), QStringLiteral("B"));
}

TEST_P(AdoParamOnBackend, ResetKeepsTextAndParameterValues)
{
    insertGroup(QStringLiteral("{G1}"), QStringLiteral("A"), 1);
    kClassAdoParam param(&mQuery);
    param.cSetSQL_Generic(QStringLiteral("SELECT Name FROM dbGroup WHERE GroupID=:GroupID"));
    param.cSetParamString(QStringLiteral("GroupID"), QStringLiteral("{G1}"), false);
    // Puts an error in the wrapper, so that the reset has something to clear while the query's
    // statement and parameter are already set.
    param.cGetValueString(5);  // fails: nothing is open
    EXPECT_FALSE(param.cIsOk());
    ASSERT_TRUE(param.cReset());
    // A reset concerns the wrapper's own error and fields, not the statement held by the query.
    EXPECT_EQ(mQuery.SQL(), QStringLiteral("SELECT Name FROM dbGroup WHERE GroupID=:GroupID"));
    // The same text again keeps the value set before.
    param.cSetSQL_Generic(QStringLiteral("SELECT Name FROM dbGroup WHERE GroupID=:GroupID"));
    // No parameter is set after the reset, so the row for "{G1}" can be found only if the earlier
    // value was kept.
    ASSERT_TRUE(param.cOpen()) << param.cGetLastError().toStdString();
    EXPECT_EQ(param.cQuantRecords(), 1);
    EXPECT_EQ(param.cGetValueString(QStringLiteral("Name")), QStringLiteral("A"));
}

TEST_P(AdoParamOnBackend, ValuesWithQuotesAndSqlAreStoredUnchanged)
{
    // Quotes and SQL fragments would break a statement put together from text, and ":Name" and "?"
    // look like parameters. The backslashes matter because MariaDB by default treats them as
    // escapes inside a literal, whereas SQLite does not.
    const QString values[] = {
        QStringLiteral("O'Neil \"quoted\""), QStringLiteral("C:\\path\\to\\'x'\\"), QStringLiteral("x'); DELETE FROM dbGroup; --"),
        QStringLiteral("Ação :Name ?"), QStringLiteral("\\' OR '1'='1"),
    };
    int position = 0;
    for (const QString& value : values) {
        ++position;
        insertGroup(QStringLiteral("{%1}").arg(position), value, position);
    }
    kClassAdoParam param(&mQuery);
    param.cFieldAdd(QStringLiteral("Name"));
    param.cSetSQL_Select(QStringLiteral("dbGroup"), QString(), QStringLiteral("Position"));
    ASSERT_TRUE(param.cOpen());
    // The count also shows that the DELETE inside one of the values was stored and not run.
    ASSERT_EQ(param.cQuantRecords(), position);
    for (const QString& value : values) {
        EXPECT_EQ(param.cGetValueString(0), value);
        mQuery.Next();
    }
    // And each finds its own row as a bound condition.
    for (const QString& value : values) {
        // Each round adds GroupID and builds the statement anew, so the field list must be emptied
        // first.
        ASSERT_TRUE(param.cReset());
        param.cFieldAdd(QStringLiteral("GroupID"));
        param.cSetSQL_Select(QStringLiteral("dbGroup"), QStringLiteral("Name=:Name"), QString());
        param.cSetParamString(QStringLiteral("Name"), value, false);
        ASSERT_TRUE(param.cOpen());
        EXPECT_EQ(param.cQuantRecords(), 1) << value.toStdString();
    }
}

TEST_P(AdoParamOnBackend, RejectedStatementKeepsItsReasonAndChangesNothing)
{
    insertGroup(QStringLiteral("{G1}"), QStringLiteral("Keep"), 1);
    kClassAdoParam param(&mQuery);
    // The table has no such column. The builder does not know the columns, so the refusal comes
    // from the database when the statement runs.
    param.cFieldAdd(QStringLiteral("Nombre"));
    param.cSetSQL_Update(QStringLiteral("dbGroup"), QStringLiteral("GroupID=:GroupID"));
    param.cSetParamString(0, QStringLiteral("Lost"), false);
    param.cSetParamString(QStringLiteral("GroupID"), QStringLiteral("{G1}"), false);
    EXPECT_FALSE(param.cExec());
    EXPECT_TRUE(param.cGetLastError().startsWith(QStringLiteral("cExec: "))) << param.cGetLastError().toStdString();
    // "cExec: " is 7 characters long, so anything longer means that the database's reason follows
    // the prefix.
    EXPECT_GT(param.cGetLastError().size(), 7);
    EXPECT_EQ(param.cRowsAffected(), -1);
    EXPECT_EQ(param.cQuantRecords(), -1);
    EXPECT_EQ(count(QStringLiteral("Name='Keep'")), 1);

    // A new wrapper is needed because the first still holds its error and would refuse before
    // reaching the database.
    kClassAdoParam open(&mQuery);
    open.cSetSQL_Generic(QStringLiteral("SELECT Nothing FROM dbGroup"));
    EXPECT_FALSE(open.cOpen());
    EXPECT_TRUE(open.cGetLastError().startsWith(QStringLiteral("cOpen: ")));
}

TEST_P(AdoParamOnBackend, OutOfRangeDateWritesNothing)
{
    kClassAdoParam param(&mQuery);
    param.cFieldAdd(QStringLiteral("GroupID"));
    param.cFieldAdd(QStringLiteral("CreationDate"));
    param.cSetSQL_Insert(QStringLiteral("dbGroup"));
    param.cSetParamString(0, QStringLiteral("{G9}"), false);
    EXPECT_FALSE(param.cSetParamDateTime(1, TDateTimeEncode(QDate(1900, 1, 1))));
    // The setter's error stops the statement before it is sent. Without that, a caller ignoring
    // the setter's result would insert a row lacking its date.
    EXPECT_FALSE(param.cExec());
    EXPECT_EQ(param.cGetLastError(), QStringLiteral("cSetParamDateTime: Invalid date/time for parameter CreationDate"));
    EXPECT_EQ(count(QStringLiteral("1=1")), 0);
}

TEST_P(AdoParamOnBackend, EmptyResultAndFieldErrors)
{
    kClassAdoParam param(&mQuery);
    param.cFieldAdd(QStringLiteral("Name"));
    param.cSetSQL_Select(QStringLiteral("dbGroup"), QString(), QString());
    ASSERT_TRUE(param.cOpen());
    // No rows is a successful open with a count of 0, in contrast to the -1 given when nothing is
    // open or the statement failed.
    EXPECT_EQ(param.cQuantRecords(), 0);

    // Uses the same query and so replaces the SELECT above; each case therefore builds and opens
    // it again.
    insertGroup(QStringLiteral("{G1}"), QStringLiteral("abc"), 1);
    const struct { int step; const char* error; } cases[] = {
        {0, "FFindResultField: Field not found: Missing"},
        {1, "FFindResultField: Field name is empty"},
        {2, "FFindResultField: Invalid field index -1"},
        {3, "FFindResultField: Invalid field index 1"},
        {4, "cGetValueInteger: 'abc' is not a valid integer value"},
        {5, "cGetValueDateTime: 'abc' is not a valid date and time"},
    };
    for (const auto& c : cases) {
        // Clears the error of the case before and the field list. If the list stayed, Name would
        // be selected twice from the second case on, and index 1 would be valid in step 3.
        ASSERT_TRUE(param.cReset());
        param.cFieldAdd(QStringLiteral("Name"));
        param.cSetSQL_Select(QStringLiteral("dbGroup"), QString(), QString());
        ASSERT_TRUE(param.cOpen());
        // A failed read gives an empty string, 0 or 0.0, which are also possible data, so only the
        // error tells the two apart.
        switch (c.step) {
        case 0: EXPECT_EQ(param.cGetValueString(QStringLiteral(" Missing ")), QString()); break;
        case 1: EXPECT_EQ(param.cGetValueInteger(QStringLiteral(" ")), 0); break;
        case 2: EXPECT_EQ(param.cGetValueDateTime(-1), 0.0); break;
        case 3: EXPECT_EQ(param.cGetValueString(1), QString()); break;
        case 4: EXPECT_EQ(param.cGetValueInteger(0), 0); break;
        case 5: EXPECT_EQ(param.cGetValueDateTime(0), 0.0); break;
        }
        EXPECT_EQ(param.cGetLastError().toStdString(), c.error);
        // A failed lookup fails everything after it.
        EXPECT_FALSE(param.cExec());
        EXPECT_EQ(param.cGetLastError().toStdString(), c.error);
    }
}

TEST_P(AdoParamOnBackend, RetryFoldsNamesButNeverValues)
{
    kClassAdoParam param(&mQuery);
    // Table and column are created without accents, so the accented names below cannot match on
    // the first try.
    param.cSetSQL_Generic(QStringLiteral("CREATE TABLE dbAcao (Descricao VARCHAR(100))"));
    ASSERT_TRUE(param.cExec()) << param.cGetLastError().toStdString();
    // The names carry accents the table lacks: refused once, accepted folded, value unchanged.
    const QString statement = QStringLiteral("INSERT INTO dbAção (Descrição) VALUES ('Ação ÇÃO \"é\"')");
    param.cSetSQL_Generic(statement);
    ASSERT_TRUE(param.cExec()) << param.cGetLastError().toStdString();
    // The first refusal leaves no trace once the folded statement succeeds, so callers see a plain
    // success.
    EXPECT_TRUE(param.cIsOk());
    EXPECT_EQ(param.cGetLastError(), QString());
    EXPECT_EQ(param.cRowsAffected(), 1);
    // The query now holds the folded statement: names have lost their accents, while the quoted
    // value keeps them together with its inner double quotes.
    EXPECT_EQ(mQuery.SQL(), QStringLiteral("INSERT INTO dbAcao (Descricao) VALUES ('Ação ÇÃO \"é\"')"));
    param.cSetSQL_Generic(QStringLiteral("SELECT Descricao FROM dbAcao"));
    ASSERT_TRUE(param.cOpen());
    EXPECT_EQ(param.cGetValueString(0), QStringLiteral("Ação ÇÃO \"é\""));
}

TEST_P(AdoParamOnBackend, RetryRulesOnFailure)
{
    insertGroup(QStringLiteral("{G1}"), QStringLiteral("x"), 1);
    // messagePart tells the runs apart. In the second row "dbGrupo" can come only from the folded
    // statement, as the first run names "dbGrupó". The third row stops at "dbGrup", so it does not
    // depend on how the database prints the accent.
    const struct { const char16_t* sql; bool withParam; const char* messagePart; } cases[] = {
        // Accents only in a value: folding would change the data, so no retry.
        {u"UPDATE dbGroupX SET Name='Ação'", false, "dbGroupX"},
        // Folded and still refused: the second reason is kept.
        {u"UPDATE dbGrupó SET Name='x'", false, "dbGrupo"},
        // With a parameter: no retry at all.
        {u"UPDATE dbGrupó SET Name=:Name", true, "dbGrup"},
    };
    for (const auto& c : cases) {
        kClassAdoParam param(&mQuery);
        const QString sql = QString::fromUtf16(c.sql);
        param.cSetSQL_Generic(sql);
        if (c.withParam)
            param.cSetParamString(QStringLiteral("Name"), QStringLiteral("v"), false);
        EXPECT_FALSE(param.cExec()) << sql.toStdString();
        EXPECT_TRUE(param.cGetLastError().startsWith(QStringLiteral("cExec: ")));
        EXPECT_TRUE(param.cGetLastError().contains(QLatin1String(c.messagePart))) << param.cGetLastError().toStdString();
        EXPECT_EQ(param.cRowsAffected(), -1);
        // A folded run would leave its changed text in the query, as the successful retry in the
        // test above does, so an unchanged text shows there was none.
        if (c.withParam) {
            EXPECT_EQ(mQuery.SQL(), sql) << "no folded second run";
        }
    }
    // The row inserted at the start must still be there with its value after three failed updates.
    EXPECT_EQ(count(QStringLiteral("Name='x'")), 1);
}

// Runs every TEST_P above once for each listed database. The name becomes part of the test name,
// so it has to be unique and made of letters, digits or underscores. A further backend also needs
// its column types in SetUp.
INSTANTIATE_TEST_SUITE_P(Databases, AdoParamOnBackend, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& info) { return std::string(vimotest::dbBackendName(info.param)); });
