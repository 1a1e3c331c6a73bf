#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"

#include "support/DbBackend.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

using vimotest::DbBackend;

namespace {

class AdoQueryOnBackend : public ::testing::TestWithParam<DbBackend>
{
protected:
    void SetUp() override
    {
        mDb = std::make_unique<vimotest::DbBackendConnection>(GetParam());
        ASSERT_TRUE(mDb->problem().isEmpty()) << mDb->problem().toStdString();
        mQuery.SetConnection(&mDb->connection());
        exec("CREATE TABLE dbItem (ItemID INTEGER, Name VARCHAR(250), Note TEXT, Amount NUMERIC(19,4), "
             "Changed VARCHAR(19))");
    }

    void exec(const QString& pSql)
    {
        mQuery.SetSQL(pSql);
        mQuery.ExecSQL();
    }

    void insert(int pId, const QVariant& pName)
    {
        mQuery.SetSQL(QStringLiteral("INSERT INTO dbItem (ItemID, Name) VALUES (:ItemID, :Name)"));
        mQuery.FindParam(QStringLiteral("ItemID"))->SetValue(pId);
        mQuery.FindParam(QStringLiteral("Name"))->SetValue(pName);
        mQuery.ExecSQL();
        ASSERT_EQ(mQuery.RowsAffected(), 1);
    }

    std::unique_ptr<vimotest::DbBackendConnection> mDb;
    AdoQuery mQuery;
};

}  // namespace

TEST_P(AdoQueryOnBackend, ValuesAreStoredAndReadBackUnchanged)
{
    const QString values[] = {
        QStringLiteral("O'Brien"), QStringLiteral("back\\slash \\' \\\\"), QStringLiteral("'); DROP TABLE dbItem; --"),
        QStringLiteral(":Name and :ItemID"), QStringLiteral("Ação Ñandú straße 😀"), QStringLiteral("a\"b`c[d]"),
        QStringLiteral("  blanks  "), QStringLiteral("line\r\nbreak"), QString(""),
    };
    int id = 0;
    for (const QString& value : values)
        insert(++id, value);
    mQuery.SetSQL(QStringLiteral("SELECT ItemID, Name FROM dbItem ORDER BY ItemID"));
    mQuery.Open();
    ASSERT_EQ(mQuery.RecordCount(), id);
    for (const QString& value : values) {
        ASSERT_FALSE(mQuery.Eof());
        EXPECT_EQ(mQuery.Fields(1)->AsString(), value);
        EXPECT_FALSE(mQuery.Fields(1)->IsNull());
        mQuery.Next();
    }
    EXPECT_TRUE(mQuery.Eof());
}

TEST_P(AdoQueryOnBackend, NullBindsAsSqlNull)
{
    insert(1, QVariant());
    mQuery.SetSQL(QStringLiteral("SELECT COUNT(*) FROM dbItem WHERE Name IS NULL"));
    mQuery.Open();
    EXPECT_EQ(mQuery.Fields(0)->AsInteger(), 1);
}

TEST_P(AdoQueryOnBackend, RowsAffectedAreExact)
{
    for (int id : {1, 2, 3})
        insert(id, QStringLiteral("same"));
    const struct { const char* sql; int rows; } cases[] = {
        {"UPDATE dbItem SET Name='other' WHERE ItemID<=2", 2},
        // Matches one row without changing it: counts 1 on every database.
        {"UPDATE dbItem SET Name='other' WHERE ItemID=1", 1},
        {"UPDATE dbItem SET Name='x' WHERE ItemID=99", 0},
        {"DELETE FROM dbItem WHERE ItemID=3", 1},
        {"CREATE TABLE dbOther (A INTEGER)", 0},
    };
    for (const auto& c : cases) {
        exec(QString::fromLatin1(c.sql));
        EXPECT_EQ(mQuery.RowsAffected(), c.rows) << c.sql;
    }
}

TEST_P(AdoQueryOnBackend, OpenReadsTheWholeResultAtOnce)
{
    for (int id : {1, 2, 3})
        insert(id, QStringLiteral("n%1").arg(id));
    mQuery.SetSQL(QStringLiteral("SELECT ItemID, Name AS Label FROM dbItem WHERE ItemID >= :From ORDER BY ItemID"));
    mQuery.FindParam(QStringLiteral("from"))->SetValue(2);
    mQuery.Open();
    EXPECT_TRUE(mQuery.Active());
    EXPECT_EQ(mQuery.RecordCount(), 2);
    EXPECT_EQ(mQuery.FieldCount(), 2);
    EXPECT_EQ(mQuery.FieldByName(QStringLiteral("label"))->FieldName(), QStringLiteral("Label"));
    EXPECT_EQ(mQuery.FindField(QStringLiteral("Missing")), nullptr);
    EXPECT_THROW(mQuery.FieldByName(QStringLiteral("Missing")), AdoError);
    EXPECT_THROW(mQuery.Fields(2), AdoError);
    EXPECT_THROW(mQuery.Fields(-1), AdoError);
    EXPECT_TRUE(mQuery.Bof());
    EXPECT_EQ(mQuery.Fields(0)->AsInteger(), 2);
    mQuery.Next();
    EXPECT_EQ(mQuery.FieldByName(QStringLiteral("LABEL"))->AsString(), QStringLiteral("n3"));
    EXPECT_FALSE(mQuery.Eof());
    mQuery.Next();
    EXPECT_TRUE(mQuery.Eof());
    mQuery.Prior();
    mQuery.Prior();
    EXPECT_EQ(mQuery.Fields(0)->AsInteger(), 2);
    mQuery.Last();
    EXPECT_EQ(mQuery.Fields(0)->AsInteger(), 3);
    // The cursor is released: the table can be changed and dropped while the result stays.
    AdoQuery other(&mDb->connection());
    other.SetSQL(QStringLiteral("DROP TABLE dbItem"));
    EXPECT_NO_THROW(other.ExecSQL());
    EXPECT_EQ(mQuery.Fields(1)->AsString(), QStringLiteral("n3"));
}

TEST_P(AdoQueryOnBackend, ReadingAClosedOrFailedQueryThrows)
{
    mQuery.SetSQL(QStringLiteral("SELECT ItemID FROM dbItem"));
    mQuery.Open();
    EXPECT_EQ(mQuery.RecordCount(), 0);
    EXPECT_TRUE(mQuery.Eof());
    AdoField* field = mQuery.Fields(0);
    EXPECT_THROW(field->AsString(), AdoError);  // no record
    mQuery.Close();
    EXPECT_THROW(mQuery.RecordCount(), AdoError);
    EXPECT_THROW(mQuery.Fields(0), AdoError);
    EXPECT_THROW(mQuery.Eof(), AdoError);
    EXPECT_EQ(mQuery.FindField(QStringLiteral("ItemID")), nullptr);

    mQuery.SetSQL(QStringLiteral("SELECT Nothing FROM dbMissing"));
    try {
        mQuery.Open();
        FAIL() << "a missing table opened";
    } catch (const AdoError& error) {
        EXPECT_FALSE(error.message().isEmpty());
    }
    EXPECT_FALSE(mQuery.Active());
    EXPECT_THROW(mQuery.Fields(0), AdoError);
}

TEST_P(AdoQueryOnBackend, RejectedStatementThrowsAndChangesNothing)
{
    insert(1, QStringLiteral("keep"));
    mQuery.SetSQL(QStringLiteral("UPDATE dbItem SET Nam='x' WHERE ItemID=:ItemID"));
    mQuery.FindParam(QStringLiteral("ItemID"))->SetValue(1);
    EXPECT_THROW(mQuery.ExecSQL(), AdoError);
    EXPECT_EQ(mQuery.RowsAffected(), -1);
    mQuery.SetSQL(QStringLiteral("SELECT Name FROM dbItem"));
    mQuery.Open();
    EXPECT_EQ(mQuery.Fields(0)->AsString(), QStringLiteral("keep"));
}

TEST_P(AdoQueryOnBackend, DateTimesBindAsTextAndReadBack)
{
    mQuery.SetSQL(QStringLiteral("CREATE TABLE dbWhen (ID INTEGER, At %1)")
                      .arg(GetParam() == DbBackend::SQLite ? QStringLiteral("TEXT") : QStringLiteral("DATETIME")));
    mQuery.ExecSQL();
    const TDateTime value = TDateTimeEncode(QDate(2024, 2, 29), QTime(13, 45, 7));
    mQuery.SetSQL(QStringLiteral("INSERT INTO dbWhen (ID, At) VALUES (1, :At)"));
    AdoParam* at = mQuery.FindParam(QStringLiteral("At"));
    at->SetDataType(ftDateTime);
    at->SetValue(value);
    mQuery.ExecSQL();
    mQuery.SetSQL(QStringLiteral("INSERT INTO dbWhen (ID, At) VALUES (2, :At)"));
    mQuery.FindParam(QStringLiteral("At"))->SetValue(QDateTime(QDate(1944, 1, 1), QTime(0, 0)));
    mQuery.ExecSQL();
    mQuery.SetSQL(QStringLiteral("SELECT At FROM dbWhen ORDER BY ID"));
    mQuery.Open();
    EXPECT_EQ(mQuery.Fields(0)->AsString(), QStringLiteral("2024-02-29 13:45:07"));
    EXPECT_NEAR(mQuery.Fields(0)->AsDateTime(), value, 1e-9);
    mQuery.Next();
    EXPECT_EQ(mQuery.Fields(0)->AsString(), QStringLiteral("1944-01-01 00:00:00"));
}

TEST_P(AdoQueryOnBackend, CurrencyBindsExactly)
{
    mQuery.SetSQL(QStringLiteral("INSERT INTO dbItem (ItemID, Amount) VALUES (1, :Amount)"));
    AdoParam* amount = mQuery.FindParam(QStringLiteral("Amount"));
    amount->SetDataType(ftCurrency);
    amount->SetValue(QVariant::fromValue(Currency::fromUnits(-1234567)));
    mQuery.ExecSQL();
    mQuery.SetSQL(QStringLiteral("SELECT Amount FROM dbItem"));
    mQuery.Open();
    EXPECT_EQ(mQuery.Fields(0)->AsCurrency(), Currency::fromUnits(-1234567));
    EXPECT_DOUBLE_EQ(mQuery.Fields(0)->AsFloat(), -123.4567);
}

TEST_P(AdoQueryOnBackend, ConversionsRefuseWhatDoesNotConvert)
{
    insert(1, QStringLiteral("abc"));
    insert(2, QStringLiteral(" 42"));
    insert(3, QVariant());
    mQuery.SetSQL(QStringLiteral("SELECT Name FROM dbItem ORDER BY ItemID"));
    mQuery.Open();
    EXPECT_THROW(mQuery.Fields(0)->AsInteger(), AdoError);
    EXPECT_THROW(mQuery.Fields(0)->AsFloat(), AdoError);
    EXPECT_THROW(mQuery.Fields(0)->AsDateTime(), AdoError);
    EXPECT_THROW(mQuery.Fields(0)->AsBoolean(), AdoError);
    mQuery.Next();
    EXPECT_EQ(mQuery.Fields(0)->AsInteger(), 42);
    mQuery.Next();
    EXPECT_TRUE(mQuery.Fields(0)->IsNull());
    EXPECT_EQ(mQuery.Fields(0)->AsString(), QString());
    EXPECT_EQ(mQuery.Fields(0)->AsInteger(), 0);
    EXPECT_EQ(mQuery.Fields(0)->AsDateTime(), 0.0);
    EXPECT_FALSE(mQuery.Fields(0)->AsBoolean());
}

TEST_P(AdoQueryOnBackend, ParameterValuesSurviveSettingTheText)
{
    mQuery.SetSQL(QStringLiteral("SELECT ItemID FROM dbItem WHERE ItemID=:ItemID AND Name=:Name"));
    AdoParam* id = mQuery.FindParam(QStringLiteral("ItemID"));
    id->SetDataType(ftInteger);
    id->SetValue(7);
    mQuery.FindParam(QStringLiteral("Name"))->SetValue(QStringLiteral("seven"));
    mQuery.SetSQL(QStringLiteral("INSERT INTO dbItem (ItemID, Note) VALUES (:itemid, :Note)"));
    ASSERT_EQ(mQuery.ParamCount(), 2);
    EXPECT_EQ(mQuery.FindParam(QStringLiteral("Name")), nullptr);
    EXPECT_EQ(mQuery.FindParam(QStringLiteral("ItemID")), id);
    EXPECT_EQ(id->Value(), QVariant(7));
    EXPECT_EQ(id->DataType(), ftInteger);
    EXPECT_TRUE(mQuery.FindParam(QStringLiteral("Note"))->IsNull());
    mQuery.ExecSQL();
    mQuery.SetSQL(QStringLiteral("SELECT COUNT(*) FROM dbItem WHERE ItemID=7 AND Note IS NULL"));
    mQuery.Open();
    EXPECT_EQ(mQuery.Fields(0)->AsInteger(), 1);
}

TEST_P(AdoQueryOnBackend, TransactionGuardRollsBackUnlessCommitted)
{
    {
        AdoTransaction transaction(mDb->connection());
        insert(1, QStringLiteral("dropped"));
    }
    {
        AdoTransaction transaction(mDb->connection());
        insert(2, QStringLiteral("kept"));
        {
            // A nested unit runs under a savepoint: its failure undoes only its own rows.
            AdoTransaction inner(mDb->connection());
            insert(3, QStringLiteral("undone with the inner unit"));
        }
        {
            AdoTransaction inner(mDb->connection());
            insert(4, QStringLiteral("kept too"));
            inner.cCommit();
        }
        EXPECT_TRUE(mDb->connection().InTransaction());
        transaction.cCommit();
    }
    EXPECT_FALSE(mDb->connection().InTransaction());
    mQuery.SetSQL(QStringLiteral("SELECT Name FROM dbItem ORDER BY ItemID"));
    mQuery.Open();
    ASSERT_EQ(mQuery.RecordCount(), 2);
    EXPECT_EQ(mQuery.Fields(0)->AsString(), QStringLiteral("kept"));
    mQuery.Next();
    EXPECT_EQ(mQuery.Fields(0)->AsString(), QStringLiteral("kept too"));
}

TEST_P(AdoQueryOnBackend, QueryWithoutOpenConnectionThrows)
{
    AdoQuery query;
    query.SetSQL(QStringLiteral("SELECT 1"));
    EXPECT_THROW(query.Open(), AdoError);
    mDb->connection().cClose();
    EXPECT_THROW(mQuery.ExecSQL(), AdoError);
}

// A statement run again and again keeps its prepared form; it must still write each run's own
// values, in between other statements, after a failed run, after the connection was closed and
// opened again, and a query may outlive its connection.
TEST_P(AdoQueryOnBackend, RepeatedStatementsWriteEachRunsValues)
{
    exec(QStringLiteral("CREATE UNIQUE INDEX ixItem ON dbItem (ItemID)"));
    const auto rename = [&](int pId, const QString& pName) {
        mQuery.SetSQL(QStringLiteral("UPDATE dbItem SET Name = :Name WHERE ItemID = :ItemID"));
        mQuery.FindParam(QStringLiteral("Name"))->SetValue(pName);
        mQuery.FindParam(QStringLiteral("ItemID"))->SetValue(pId);
        mQuery.ExecSQL();
        return mQuery.RowsAffected();
    };
    const auto names = [&] {
        QStringList found;
        mQuery.SetSQL(QStringLiteral("SELECT ItemID, Name FROM dbItem ORDER BY ItemID"));
        mQuery.Open();
        for (; !mQuery.Eof(); mQuery.Next())
            found << mQuery.Fields(0)->AsString() + u'=' + mQuery.Fields(1)->AsString();
        return found.join(u' ');
    };
    for (int id = 1; id <= 3; ++id) {
        insert(id, QStringLiteral("n%1").arg(id));
        EXPECT_EQ(rename(id, QStringLiteral("r%1").arg(id)), 1);
    }
    EXPECT_EQ(rename(9, QStringLiteral("nobody")), 0);
    EXPECT_EQ(names(), QStringLiteral("1=r1 2=r2 3=r3"));

    mQuery.SetSQL(QStringLiteral("INSERT INTO dbItem (ItemID, Name) VALUES (:ItemID, :Name)"));
    mQuery.FindParam(QStringLiteral("ItemID"))->SetValue(2);
    mQuery.FindParam(QStringLiteral("Name"))->SetValue(QStringLiteral("twice"));
    EXPECT_THROW(mQuery.ExecSQL(), AdoError);
    insert(4, QStringLiteral("after the failure"));
    EXPECT_EQ(names(), QStringLiteral("1=r1 2=r2 3=r3 4=after the failure"));

    mDb->connection().cClose();
    EXPECT_THROW(rename(1, QStringLiteral("closed")), AdoError);
    ASSERT_TRUE(mDb->connection().cOpen());
    EXPECT_EQ(rename(1, QStringLiteral("reopened")), 1);
    insert(5, QStringLiteral("five"));
    EXPECT_EQ(names(), QStringLiteral("1=reopened 2=r2 3=r3 4=after the failure 5=five"));

    // The statements of another query on the same connection go with the connection.
    auto other = std::make_unique<AdoQuery>(&mDb->connection());
    other->SetSQL(QStringLiteral("UPDATE dbItem SET Note = :Note WHERE ItemID = :ItemID"));
    other->FindParam(QStringLiteral("Note"))->SetValue(QStringLiteral("kept"));
    other->FindParam(QStringLiteral("ItemID"))->SetValue(5);
    other->ExecSQL();
    EXPECT_EQ(other->RowsAffected(), 1);
    mQuery.SetConnection(nullptr);
    mDb.reset();
    other.reset();
}

// A marker named more than once, in any case, binds its one parameter at every place; setting
// the same text again keeps the values, so a loop sets only what changes.
TEST_P(AdoQueryOnBackend, RepeatedMarkersBindTheirParameterEverywhere)
{
    const QString sql = QStringLiteral("INSERT INTO dbItem (ItemID, Name, Note, Changed) VALUES (:Second, :First, :first, :SECOND)");
    mQuery.SetSQL(sql);
    ASSERT_EQ(mQuery.ParamCount(), 2);
    EXPECT_EQ(mQuery.Params(0)->Name(), QStringLiteral("Second"));
    mQuery.FindParam(QStringLiteral("second"))->SetValue(5);
    mQuery.FindParam(QStringLiteral("First"))->SetValue(QStringLiteral("one"));
    mQuery.ExecSQL();
    mQuery.SetSQL(sql);
    mQuery.Params(0)->SetValue(6);
    mQuery.ExecSQL();
    mQuery.SetSQL(QStringLiteral("SELECT ItemID, Name, Note, Changed FROM dbItem ORDER BY ItemID"));
    mQuery.Open();
    QStringList rows;
    for (; !mQuery.Eof(); mQuery.Next())
        rows << QStringList{mQuery.Fields(0)->AsString(), mQuery.Fields(1)->AsString(), mQuery.Fields(2)->AsString(),
                            mQuery.Fields(3)->AsString()}
                    .join(u'|');
    EXPECT_EQ(rows, (QStringList{QStringLiteral("5|one|one|5"), QStringLiteral("6|one|one|6")}));
}

// Look-ups keep their prepared form; one run again after the table changed sees it as it is now.
TEST_P(AdoQueryOnBackend, RepeatedLookUpSeesTheTableAsItIsNow)
{
    const auto columns = [&] {
        mQuery.SetSQL(QStringLiteral("SELECT * FROM dbItem WHERE 1 = 0"));
        mQuery.Open();
        return mQuery.FieldCount();
    };
    const auto named = [&](const QString& pName) {
        mQuery.SetSQL(QStringLiteral("SELECT COUNT(*) FROM dbItem WHERE Name = :Name"));
        mQuery.FindParam(QStringLiteral("Name"))->SetValue(pName);
        mQuery.Open();
        return mQuery.Fields(0)->AsInteger();
    };
    EXPECT_EQ(columns(), 5);
    EXPECT_EQ(named(QStringLiteral("a")), 0);
    insert(1, QStringLiteral("a"));
    EXPECT_EQ(named(QStringLiteral("a")), 1);
    exec(QStringLiteral("ALTER TABLE dbItem ADD Extra INTEGER"));
    EXPECT_EQ(columns(), 6);
    mQuery.SetSQL(QStringLiteral("SELECT * FROM dbItem WHERE ItemID = :Id"));
    mQuery.FindParam(QStringLiteral("Id"))->SetValue(1);
    mQuery.Open();
    EXPECT_EQ(mQuery.FieldCount(), 6);
    EXPECT_EQ(mQuery.RecordCount(), 1);
    exec(QStringLiteral("DROP TABLE dbItem"));
    EXPECT_THROW(columns(), AdoError);
    EXPECT_THROW(named(QStringLiteral("a")), AdoError);
}

// A read-only query reads and writes nothing, on a connection that may write; the connection's
// other queries still write.
TEST_P(AdoQueryOnBackend, AReadOnlyQueryRunsOneSelectAndNoCommand)
{
    insert(1, QStringLiteral("a"));
    AdoQuery reader(&mDb->connection());
    reader.SetReadOnly(true);
    const char* refused[] = {"UPDATE dbItem SET Name = 'b'", "DELETE FROM dbItem",
                             "SELECT Name FROM dbItem; DELETE FROM dbItem", "DROP TABLE dbItem"};
    for (const char* sql : refused) {
        reader.SetSQL(QString::fromLatin1(sql));
        EXPECT_THROW(reader.Open(), AdoError) << sql;
        EXPECT_THROW(reader.ExecSQL(), AdoError) << sql;
    }
    reader.SetSQL(QStringLiteral("SELECT Name FROM dbItem WHERE ItemID = :Id"));
    reader.FindParam(QStringLiteral("Id"))->SetValue(1);
    reader.Open();
    EXPECT_EQ(reader.Fields(0)->AsString(), QStringLiteral("a"));
    mQuery.SetSQL(QStringLiteral("SELECT COUNT(*) FROM dbItem WHERE Name = 'a'"));
    mQuery.Open();
    EXPECT_EQ(mQuery.Fields(0)->AsInteger(), 1) << "nothing was changed";
    insert(2, QStringLiteral("b"));
}

// A statement that runs past the query's time-out is stopped with the user's reason; the query
// and the connection go on, and a query without a time-out runs as long as it takes.
TEST_P(AdoQueryOnBackend, AStatementPastTheCommandTimeoutStops)
{
    const bool mariadb = GetParam() == DbBackend::MariaDB;
    insert(1, QStringLiteral("a"));
    // Without end on SQLite; MariaDB ends recursions itself, so there the server sleeps.
    const QString slow = mariadb ? QStringLiteral("SELECT SLEEP(20) AS s FROM dbItem WHERE ItemID = :Id")
                                 : QStringLiteral("WITH RECURSIVE c(x) AS (SELECT :Id UNION ALL SELECT x + 1 FROM c)"
                                                  " SELECT COUNT(*) AS n FROM c");
    AdoQuery bounded(&mDb->connection());
    bounded.SetCommandTimeout(1);
    for (int run = 0; run < 2; ++run) {
        bounded.SetSQL(slow);
        bounded.FindParam(QStringLiteral("Id"))->SetValue(1);
        QElapsedTimer clock;
        clock.start();
        try {
            bounded.Open();
            ADD_FAILURE() << "ran to its end";
        } catch (const AdoError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("La sentencia superó el tiempo máximo de 1 segundos y se detuvo"));
        }
        EXPECT_LT(clock.elapsed(), 10000) << run;
        EXPECT_FALSE(bounded.Active());
        bounded.SetSQL(QStringLiteral("SELECT Name FROM dbItem WHERE ItemID = :Id"));
        bounded.FindParam(QStringLiteral("Id"))->SetValue(1);
        bounded.Open();
        EXPECT_EQ(bounded.Fields(0)->AsString(), QStringLiteral("a")) << run;
    }
    // The same text on a query without a bound: a quick statement of that kind runs whole.
    mQuery.SetSQL(mariadb ? QStringLiteral("SELECT SLEEP(2) AS s FROM dbItem WHERE ItemID = :Id")
                          : QStringLiteral("WITH RECURSIVE c(x) AS (SELECT :Id UNION ALL SELECT x + 1 FROM c WHERE x < 3000000)"
                                           " SELECT COUNT(*) AS n FROM c"));
    mQuery.FindParam(QStringLiteral("Id"))->SetValue(1);
    EXPECT_NO_THROW(mQuery.Open());
    // A command under its bound writes as usual.
    bounded.SetSQL(QStringLiteral("UPDATE dbItem SET Name = :Name WHERE ItemID = 1"));
    bounded.FindParam(QStringLiteral("Name"))->SetValue(QStringLiteral("b"));
    bounded.ExecSQL();
    EXPECT_EQ(bounded.RowsAffected(), 1);
}

INSTANTIATE_TEST_SUITE_P(Databases, AdoQueryOnBackend, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& info) { return std::string(vimotest::dbBackendName(info.param)); });
