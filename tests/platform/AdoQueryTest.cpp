#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"

#include "support/DbBackend.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <climits>
#include <cstring>
#include <iterator>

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

    // Rows of Name, Note and Amount, their ids 1, 2, ... in order; gives the last id.
    template <std::size_t N>
    int insertRows(const QVariant (&pRows)[N][3])
    {
        int id = 0;
        for (const auto& row : pRows) {
            mQuery.SetSQL(QStringLiteral("INSERT INTO dbItem (ItemID, Name, Note, Amount) VALUES (:ItemID, :Name, :Note, :Amount)"));
            mQuery.FindParam(QStringLiteral("ItemID"))->SetValue(++id);
            mQuery.FindParam(QStringLiteral("Name"))->SetValue(row[0]);
            mQuery.FindParam(QStringLiteral("Note"))->SetValue(row[1]);
            mQuery.FindParam(QStringLiteral("Amount"))->SetValue(row[2]);
            mQuery.ExecSQL();
        }
        return id;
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

// A forward pass gives the rows and values Open gives, in their order. On SQLite it holds only
// the row it is on, so it can count nothing and go nowhere but forward; elsewhere it is a whole
// result.
TEST_P(AdoQueryOnBackend, AForwardPassGivesTheRowsOfOpenOneAtATime)
{
    for (int id = 1; id <= 5; ++id)
        insert(id, id == 3 ? QVariant() : QVariant(QStringLiteral("n%1").arg(id)));
    const QString select = QStringLiteral("SELECT ItemID, Name FROM dbItem WHERE ItemID >= :From ORDER BY ItemID");
    const auto rows = [&] {
        QStringList read;
        for (; !mQuery.Eof(); mQuery.Next())
            read << QStringLiteral("%1 %2 '%3'")
                        .arg(mQuery.Fields(0)->AsInteger())
                        .arg(mQuery.Fields(1)->IsNull())
                        .arg(mQuery.FieldByName(QStringLiteral("Name"))->AsString());
        return read;
    };
    mQuery.SetSQL(select);
    mQuery.FindParam(QStringLiteral("From"))->SetValue(2);
    mQuery.Open();
    const QStringList whole = rows();
    ASSERT_EQ(whole.size(), 4);

    mQuery.SetSQL(select);
    mQuery.FindParam(QStringLiteral("From"))->SetValue(2);
    mQuery.OpenForward();
    EXPECT_TRUE(mQuery.Active());
    EXPECT_TRUE(mQuery.Bof());
    EXPECT_EQ(mQuery.RecNo(), 0);
    EXPECT_NO_THROW(mQuery.First()) << "still on the first row";
    EXPECT_EQ(rows(), whole);
    EXPECT_EQ(mQuery.Fields(0)->AsInteger(), 5) << "the last row stays readable at the end";
    if (GetParam() == DbBackend::SQLite) {
        EXPECT_EQ(mQuery.RecNo(), 3);
        EXPECT_THROW(mQuery.RecordCount(), AdoError);
        EXPECT_THROW(mQuery.Prior(), AdoError);
        EXPECT_THROW(mQuery.Last(), AdoError);
        EXPECT_THROW(mQuery.First(), AdoError);
        EXPECT_THROW(mQuery.FValueAtRecord(0, 0), AdoError);
    } else {
        EXPECT_EQ(mQuery.RecordCount(), 4);
    }
    // An empty result is at its end at once.
    mQuery.SetSQL(select);
    mQuery.FindParam(QStringLiteral("From"))->SetValue(9);
    mQuery.OpenForward();
    EXPECT_TRUE(mQuery.Eof());
    mQuery.Close();
    EXPECT_FALSE(mQuery.Active());
}

// Row after row, a column of a forward pass goes between NULL, a number, an empty and a full
// text: each record's values are Open's, NULL and type included, and FRecordRef holds them in
// column order.
TEST_P(AdoQueryOnBackend, AForwardPassGivesEachRecordItsOwnNullsAndValues)
{
    // Per row: Name, Note, Amount (NULL where invalid).
    const QVariant null;
    const QVariant rows[][3] = {
        {null, null, null},
        {null, QStringLiteral("n2"), 7},
        {QStringLiteral("a3"), null, null},
        {null, null, 9},
        {QString(""), QStringLiteral("n5"), null},
        {null, null, null},
    };
    const int id = insertRows(rows);
    const QString select = QStringLiteral("SELECT ItemID, Name, Note, Amount FROM dbItem ORDER BY ItemID");
    const auto read = [&] {
        QStringList records;
        for (; !mQuery.Eof(); mQuery.Next()) {
            QString record;
            const QVariant* values = mQuery.FRecordRef();
            for (int c = 0; c < mQuery.FieldCount(); ++c) {
                const QVariant& value = mQuery.FValueRef(c);
                EXPECT_EQ(&values[c], &value);
                record += value.isNull() ? QStringLiteral("NULL(%1) ").arg(value.metaType().name())
                                         : QStringLiteral("%1:'%2' ").arg(value.metaType().name(), value.toString());
            }
            records << record;
        }
        return records;
    };
    mQuery.SetSQL(select);
    mQuery.Open();
    const QStringList whole = read();
    ASSERT_EQ(whole.size(), id);
    mQuery.SetSQL(select);
    mQuery.OpenForward();
    EXPECT_EQ(read(), whole);
    // The NULLs stand where they were written, and the empty text is no NULL.
    mQuery.SetSQL(select);
    mQuery.OpenForward();
    for (int r = 0; r < id; ++r, mQuery.Next())
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(mQuery.Fields(c + 1)->IsNull(), !rows[r][c].isValid()) << "row " << r + 1 << " column " << c + 1;
            if (c == 2 && rows[r][c].isValid()) {
                EXPECT_EQ(mQuery.Fields(c + 1)->AsInteger(), rows[r][c].toInt()) << "row " << r + 1;
            } else if (rows[r][c].isValid()) {
                EXPECT_EQ(mQuery.Fields(c + 1)->AsString(), rows[r][c].toString()) << "row " << r + 1 << " column " << c + 1;
            }
        }
}

// A pass of cells gives each record the columns that are set, as Open reads them (place, type
// and value; the empty text is set, NULL is not), whichever row came before it; the values of a
// record after the first are not there to be read by mistake.
TEST_P(AdoQueryOnBackend, APassOfCellsGivesEachRecordItsSetColumnsAsOpenReadsThem)
{
    // Per row: Name, Note, Amount (NULL where invalid).
    const QVariant null;
    const QVariant rows[][3] = {
        {QStringLiteral("a1"), null, 3},
        {null, null, null},
        {null, QStringLiteral("n3"), 7},
        {QString(""), null, null},
        {QStringLiteral("a5"), QStringLiteral("n5"), 0},
    };
    const int id = insertRows(rows);
    const auto text = [](int pColumn, const QVariant& pValue) {
        return QStringLiteral("%1=%2:'%3' ").arg(pColumn).arg(pValue.metaType().name(), pValue.toString());
    };
    const QString select = QStringLiteral("SELECT ItemID, Name, Note, Amount FROM dbItem ORDER BY ItemID");
    mQuery.SetSQL(select);
    mQuery.Open();
    QStringList expected;
    for (; !mQuery.Eof(); mQuery.Next()) {
        QString record;
        for (int c = 0; c < mQuery.FieldCount(); ++c)
            if (!mQuery.FValueRef(c).isNull())
                record += text(c, mQuery.FValueRef(c));
        expected << record;
    }
    ASSERT_EQ(expected.size(), id);
    EXPECT_TRUE(expected.at(1).startsWith(QStringLiteral("0=")) && expected.at(1).count(u'=') == 1)
        << "a row of NULLs has its id alone: " << expected.at(1).toStdString();

    mQuery.SetSQL(select);
    mQuery.OpenForwardCells();
    QStringList read;
    std::vector<std::pair<int, QVariant>> cells = {{9, QStringLiteral("left over")}};
    for (; !mQuery.Eof(); mQuery.Next()) {
        mQuery.FRecordCells(cells);
        QString record;
        for (const auto& [column, value] : cells)
            record += text(column, value);
        read << record;
        if (mQuery.RecNo() > 0 && GetParam() == DbBackend::SQLite) {
            EXPECT_THROW(mQuery.Fields(1)->AsString(), AdoError) << "record " << mQuery.RecNo();
            EXPECT_THROW(mQuery.FRecordRef(), AdoError);
        }
    }
    EXPECT_EQ(read, expected);
    if (GetParam() == DbBackend::SQLite) {
        EXPECT_THROW(mQuery.FRecordCells(cells), AdoError) << "the statement's pass has ended";
    }
    // Once closed and opened otherwise, the values are read again.
    mQuery.SetSQL(select);
    mQuery.OpenForward();
    mQuery.Next();
    mQuery.Next();
    EXPECT_EQ(mQuery.Fields(2)->AsString(), QStringLiteral("n3"));
}

// Names looked up row after row, as loaders and exports read: the first column of the name in
// any case, as a plain search through the columns finds it, also once the query holds another
// statement's columns and where a name goes beyond ASCII.
TEST_P(AdoQueryOnBackend, NamesLookedUpRowAfterRowFindTheFirstColumnOfTheName)
{
    for (int id : {1, 2, 3})
        insert(id, QStringLiteral("n%1").arg(id));
    const auto plainSearch = [this](const QString& pName) -> AdoField* {
        for (int i = 0; i < mQuery.FieldCount(); ++i)
            if (mQuery.Fields(i)->FieldName().compare(pName, Qt::CaseInsensitive) == 0)
                return mQuery.Fields(i);
        return nullptr;
    };
    const struct
    {
        const char* sql;
        std::vector<QString> names;
    } statements[] = {
        {"SELECT ItemID, Name AS Label, Note AS label, ItemID AS Amount, Name FROM dbItem ORDER BY ItemID",
         {"label", "LABEL", "Label", "itemid", "Amount", "NAME", "Note", "Missing", "Labe", "Labels", "", "ltem1D"}},
        // The same query with other columns: nothing of the first one's names is left.
        {"SELECT Name AS Amount, ItemID AS Note FROM dbItem ORDER BY ItemID",
         {"amount", "NOTE", "Label", "ItemID", "Name"}},
        // The Kelvin sign folds onto 'k'.
        {"SELECT ItemID AS \"\u212Aey\", Name AS \"Keys\", Name AS \"Straße\" FROM dbItem ORDER BY ItemID",
         {"key", "KEY", "\u212Aey", "keys", "STRASSE", "straße", "Straße", "Missing"}},
    };
    for (const auto& statement : statements) {
        mQuery.SetSQL(QString::fromUtf8(statement.sql));
        mQuery.Open();
        ASSERT_EQ(mQuery.RecordCount(), 3) << statement.sql;
        for (int id = 1; !mQuery.Eof(); mQuery.Next(), ++id) {
            for (const QString& name : statement.names) {
                AdoField* expected = plainSearch(name);
                EXPECT_EQ(mQuery.FindField(name), expected) << statement.sql << " / " << name.toStdString();
                if (expected)
                    EXPECT_EQ(mQuery.FieldByName(name)->Value(), mQuery.FValueAt(expected->Index()));
                else
                    EXPECT_THROW(mQuery.FieldByName(name), AdoError) << name.toStdString();
            }
        }
    }
    EXPECT_EQ(mQuery.FindField(QStringLiteral("key"))->Index(), 0);
    mQuery.Close();
    EXPECT_EQ(mQuery.FindField(QStringLiteral("key")), nullptr);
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

    // Names beyond ASCII are the same in any case too, and a name that only looks alike is not.
    mQuery.SetSQL(QStringLiteral("SELECT :Año, :\u212Aey, :Clave, :Note"));
    mQuery.FindParam(QStringLiteral("Año"))->SetValue(2024);
    mQuery.FindParam(QStringLiteral("\u212Aey"))->SetValue(QStringLiteral("kelvin"));
    mQuery.FindParam(QStringLiteral("Clave"))->SetValue(QStringLiteral("clave"));
    mQuery.SetSQL(QStringLiteral("SELECT :AÑO, :key, :Clavé, :Note"));
    EXPECT_EQ(mQuery.FindParam(QStringLiteral("año"))->Value(), QVariant(2024));
    EXPECT_EQ(mQuery.FindParam(QStringLiteral("KEY"))->Value(), QVariant(QStringLiteral("kelvin")));
    EXPECT_TRUE(mQuery.FindParam(QStringLiteral("Clavé"))->IsNull());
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

// Inside a joined scope a unit holds no savepoint: a failed unit's rows wait for the owner,
// whose rollback undoes every unit. Outside a transaction the scope does nothing, and it ends
// with the transaction it was opened in.
TEST_P(AdoQueryOnBackend, JoinedUnitsLeaveTheirFailuresToTheOwner)
{
    AdoConnection& connection = mDb->connection();
    {
        AdoTransaction transaction(connection);
        insert(1, QStringLiteral("kept"));
        {
            AdoJoinedUnits joined(&connection);
            EXPECT_TRUE(connection.cUnitsJoined());
            {
                AdoTransaction inner(connection);
                insert(2, QStringLiteral("failed unit, left to the owner"));
            }
            {
                AdoTransaction inner(connection);
                insert(3, QStringLiteral("joined and kept"));
                inner.cCommit();
            }
            EXPECT_TRUE(connection.InTransaction());
        }
        EXPECT_FALSE(connection.cUnitsJoined());
        {
            AdoTransaction inner(connection);
            insert(4, QStringLiteral("undone alone again"));
        }
        transaction.cCommit();
    }
    {
        AdoTransaction transaction(connection);
        AdoJoinedUnits joined(&connection);
        {
            AdoTransaction inner(connection);
            insert(5, QStringLiteral("undone by the owner"));
            inner.cCommit();
        }
    }
    {
        AdoJoinedUnits joined(&connection);
        EXPECT_FALSE(connection.cUnitsJoined());
        AdoTransaction own(connection);
        insert(6, QStringLiteral("its own transaction, undone"));
    }
    {
        AdoTransaction first(connection);
        AdoJoinedUnits joined(&connection);
        first.cCommit();
        EXPECT_FALSE(connection.cUnitsJoined());
        AdoTransaction second(connection);
        {
            AdoTransaction inner(connection);
            insert(7, QStringLiteral("a savepoint again, undone alone"));
        }
        insert(8, QStringLiteral("kept by the second"));
        second.cCommit();
    }
    EXPECT_FALSE(connection.InTransaction());
    mQuery.SetSQL(QStringLiteral("SELECT ItemID FROM dbItem ORDER BY ItemID"));
    mQuery.Open();
    QList<int> ids;
    for (; !mQuery.Eof(); mQuery.Next())
        ids << mQuery.Fields(0)->AsInteger();
    EXPECT_EQ(ids, QList<int>({1, 2, 3, 8}));
}

// The names of a new text in another order, one new and one gone: each parameter keeps its
// value under its own name wherever it now stands.
TEST_P(AdoQueryOnBackend, ParametersFollowTheirNamesIntoANewOrder)
{
    mQuery.SetSQL(QStringLiteral("SELECT :a, :b, :c, :d"));
    for (int i = 0; i < 4; ++i)
        mQuery.Params(i)->SetValue(i + 1);
    mQuery.SetSQL(QStringLiteral("INSERT INTO dbItem (ItemID, Name, Note, Amount, Changed) VALUES (:D, :c, :x, :A, :d)"));
    ASSERT_EQ(mQuery.ParamCount(), 4);
    // A parameter that goes on keeps the spelling it was made with.
    const char* names[] = {"d", "c", "x", "a"};
    const QVariant values[] = {QVariant(4), QVariant(3), QVariant(), QVariant(1)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(mQuery.Params(i)->Name(), QString::fromLatin1(names[i])) << i;
        EXPECT_EQ(mQuery.Params(i)->Value(), values[i]) << i;
    }
    mQuery.Params(2)->SetValue(QStringLiteral("ex"));
    mQuery.ExecSQL();
    mQuery.SetSQL(QStringLiteral("SELECT ItemID, Name, Note, Amount, Changed FROM dbItem"));
    mQuery.Open();
    EXPECT_EQ(mQuery.Fields(0)->AsInteger(), 4);
    EXPECT_EQ(mQuery.Fields(1)->AsInteger(), 3);
    EXPECT_EQ(mQuery.Fields(2)->AsString(), QStringLiteral("ex"));
    EXPECT_EQ(mQuery.Fields(3)->AsInteger(), 1);
    EXPECT_EQ(mQuery.Fields(4)->AsInteger(), 4);
    // What a text dropped is gone, and what it kept stays.
    mQuery.SetSQL(QStringLiteral("SELECT :a, :b, :c, :d"));
    for (int i = 0; i < 4; ++i)
        mQuery.Params(i)->SetValue(i + 1);
    mQuery.SetSQL(QStringLiteral("SELECT :d, :x, :a"));
    mQuery.SetSQL(QStringLiteral("SELECT :b, :A, :X, :c, :D"));
    const QVariant kept[] = {QVariant(), QVariant(1), QVariant(), QVariant(), QVariant(4)};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(mQuery.Params(i)->Value(), kept[i]) << i;
    }
}

// Two statements in turn, as rows of two tables are written: each time the shared names keep
// their values and a name the other statement lacks comes back empty, of no type.
TEST_P(AdoQueryOnBackend, ParametersCarriedBetweenStatementsInTurn)
{
    const QString first = QStringLiteral("SELECT :a, :b, :c");
    const QString second = QStringLiteral("SELECT :c, :d, :A, :e");
    mQuery.SetSQL(first);
    mQuery.FindParam(QStringLiteral("a"))->SetValue(1);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        mQuery.FindParam(QStringLiteral("b"))->SetDataType(ftString);
        mQuery.FindParam(QStringLiteral("b"))->SetValue(QStringLiteral("only in the first"));
        mQuery.FindParam(QStringLiteral("c"))->SetValue(30 + round);
        mQuery.SetSQL(second);
        ASSERT_EQ(mQuery.ParamCount(), 4);
        EXPECT_EQ(mQuery.Params(0)->Value(), QVariant(30 + round));
        EXPECT_TRUE(mQuery.Params(1)->IsNull());
        EXPECT_EQ(mQuery.Params(2)->Name(), QStringLiteral("a"));
        EXPECT_EQ(mQuery.Params(2)->Value(), QVariant(1));
        EXPECT_TRUE(mQuery.Params(3)->IsNull());
        EXPECT_EQ(mQuery.Params(3)->Name(), QStringLiteral("e"));
        mQuery.Params(1)->SetValue(QStringLiteral("only in the second"));
        mQuery.Params(3)->SetValue(QStringLiteral("also"));
        mQuery.SetSQL(first);
        ASSERT_EQ(mQuery.ParamCount(), 3);
        EXPECT_EQ(mQuery.Params(0)->Value(), QVariant(1));
        EXPECT_EQ(mQuery.Params(1)->Name(), QStringLiteral("b"));
        EXPECT_TRUE(mQuery.Params(1)->IsNull());
        EXPECT_EQ(mQuery.Params(1)->DataType(), ftUnknown);
        EXPECT_EQ(mQuery.Params(2)->Value(), QVariant(30 + round));
    }
    mQuery.SetSQL(QStringLiteral("INSERT INTO dbItem (ItemID, Amount, Name) VALUES (:a, :c, :b)"));
    mQuery.ExecSQL();
    mQuery.SetSQL(QStringLiteral("SELECT ItemID, Amount, Name FROM dbItem"));
    mQuery.Open();
    ASSERT_EQ(mQuery.RecordCount(), 1);
    EXPECT_EQ(mQuery.Fields(0)->AsInteger(), 1);
    EXPECT_EQ(mQuery.Fields(1)->AsInteger(), 32);
    EXPECT_TRUE(mQuery.Fields(2)->IsNull());
}

// Statements of thousands of markers (many rows in one insert) find their names by key: every
// occurrence still binds its own name's parameter, in any case, beyond ASCII too (the Kelvin
// sign folds onto 'k'), and a value set under the last text is carried into the next one.
TEST_P(AdoQueryOnBackend, ManyMarkersKeepTheirNamesAndValues)
{
    const int count = 3000;
    QString first = QStringLiteral("SELECT :\u212Aelvin, :Extra");
    QString list;
    for (int i = 0; i < count; ++i) {
        first += QStringLiteral(", :p%1").arg(i);
        list += QStringLiteral("%1:P%2").arg(i == 0 ? QString() : QStringLiteral(", ")).arg(count - 1 - i);
    }
    first += QStringLiteral(", :P0, :\u00e9t\u00e9");
    // More columns than a result may hold: the markers stand in an IN list.
    const QString second =
        QStringLiteral("SELECT :kELVIN, :\u00c9T\u00c9, :kelvin FROM dbItem WHERE 0 = 0 OR 2 IN (") + list
        + QStringLiteral(") AND :p0 = 2");
    mQuery.SetSQL(first);
    ASSERT_EQ(mQuery.ParamCount(), count + 3);
    for (int i = 0; i < mQuery.ParamCount(); ++i)
        mQuery.Params(i)->SetValue(i);
    mQuery.SetSQL(second);
    ASSERT_EQ(mQuery.ParamCount(), count + 2);
    // Kelvin (position 0 before), été (count + 2), then p<count-1>..p0 (count + 1..2).
    EXPECT_EQ(mQuery.Params(0)->Value(), QVariant(0));
    EXPECT_EQ(mQuery.Params(1)->Value(), QVariant(count + 2));
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(mQuery.Params(2 + i)->Value(), QVariant(count + 1 - i)) << i;
    mQuery.SetSQL(QStringLiteral("INSERT INTO dbItem (ItemID) VALUES (1)"));
    mQuery.ExecSQL();
    mQuery.SetSQL(second);
    for (int i = 0; i < mQuery.ParamCount(); ++i)
        mQuery.Params(i)->SetValue(count + 1 - (i - 2));
    mQuery.Params(0)->SetValue(7);
    mQuery.Params(1)->SetValue(8);
    mQuery.Open();
    ASSERT_EQ(mQuery.RecordCount(), 1);
    // The repeated Kelvin name binds its parameter at both places.
    EXPECT_EQ(mQuery.Fields(0)->AsInteger(), 7);
    EXPECT_EQ(mQuery.Fields(1)->AsInteger(), 8);
    EXPECT_EQ(mQuery.Fields(2)->AsInteger(), 7);
}

// A unit that changes again rows its transaction changed before is still undone alone, and
// what it keeps for that stays in memory: a file would be written again for every row of an
// import, each a unit of its own.
TEST_P(AdoQueryOnBackend, LargeNestedUnitIsUndoneWithoutAJournalFile)
{
    {
        AdoTransaction transaction(mDb->connection());
        for (int i = 0; i < 600; ++i)
            insert(i, QString(200, QChar(u'a' + i % 26)));
        transaction.cCommit();
    }
    const auto journalFiles = [] {
        int found = 0;
        for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System))
            if (fd.symLinkTarget().contains(QStringLiteral("etilqs_")))
                ++found;
        return found;
    };
    {
        AdoTransaction transaction(mDb->connection());
        exec(QStringLiteral("UPDATE dbItem SET Amount = 1"));
        {
            AdoTransaction inner(mDb->connection());
            exec(QStringLiteral("UPDATE dbItem SET Name = 'changed', Note = 'changed'"));
            if (GetParam() == DbBackend::SQLite) {
                EXPECT_EQ(journalFiles(), 0);
            }
        }
        insert(1000, QStringLiteral("after"));
        transaction.cCommit();
    }
    mQuery.SetSQL(QStringLiteral("SELECT COUNT(*), SUM(Name = 'changed'), SUM(Note IS NULL), MIN(Name), SUM(Amount) FROM dbItem"));
    mQuery.Open();
    EXPECT_EQ(mQuery.Fields(0)->AsInteger(), 601);
    EXPECT_EQ(mQuery.Fields(1)->AsInteger(), 0);
    EXPECT_EQ(mQuery.Fields(2)->AsInteger(), 601);
    EXPECT_EQ(mQuery.Fields(3)->AsString(), QString(200, u'a'));
    EXPECT_EQ(mQuery.Fields(4)->AsInteger(), 600);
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

// Each row the driver wrote (Way 'driver') shown as pShown (its table as %1) beside the row of
// the same ID the query wrote (Way 'own'): the two alike, pCount rows.
void expectWaysAlike(vimotest::DbBackendConnection& pDb, const QString& pShown, int pCount)
{
    QSqlQuery read(pDb.connection().database());
    ASSERT_TRUE(read.exec(QStringLiteral("SELECT a.ID, %1, %2 FROM dbValue a JOIN dbValue b ON a.ID = b.ID AND b.Way = 'own'"
                                         " WHERE a.Way = 'driver' ORDER BY a.ID")
                              .arg(pShown.arg(QStringLiteral("a")), pShown.arg(QStringLiteral("b")))));
    int compared = 0;
    while (read.next()) {
        EXPECT_EQ(read.value(2).toString().toStdString(), read.value(1).toString().toStdString()) << read.value(0).toInt();
        ++compared;
    }
    EXPECT_EQ(compared, pCount);
}

// The query's statement, its key used twice, fails with the driver's words; with ID 1000 the
// same statement writes its row.
void expectRefusedThenNextRowWritten(AdoQuery& pQuery, const QString& pDriverText)
{
    try {
        pQuery.ExecSQL();
        ADD_FAILURE() << "a key used twice was written";
    } catch (const AdoError& error) {
        EXPECT_EQ(error.message().toStdString(), pDriverText.toStdString());
    }
    pQuery.FindParam(QStringLiteral("ID"))->SetValue(1000);
    pQuery.ExecSQL();
    EXPECT_EQ(pQuery.RowsAffected(), 1);
}

// On SQLite a statement with parameters is bound and run by the query itself: every kind of
// value must land as the Qt driver's own binding lands it (storage class and bytes), and a
// refused row must fail with the driver's words, after which the statement still works.
TEST(AdoQuerySqlite, OwnBindingStoresWhatTheDriverStores)
{
    vimotest::DbBackendConnection db(DbBackend::SQLite);
    ASSERT_TRUE(db.problem().isEmpty()) << db.problem().toStdString();
    AdoQuery query(&db.connection());
    query.SetSQL(QStringLiteral("CREATE TABLE dbValue (Way TEXT, ID INTEGER, V, Plain TEXT, PRIMARY KEY (Way, ID))"));
    query.ExecSQL();
    QString unpaired = QStringLiteral("a");
    unpaired.append(QChar(0xD800)).append(u'b');
    const QVariant values[] = {
        QVariant(), QVariant(QString()), QVariant(QStringLiteral("")), QVariant(QStringLiteral("Ação 😀 straße")), QVariant(unpaired),
        QVariant(QString::fromUtf16(u"a\u0000b", 3)), QVariant(QStringLiteral("y") + QChar(0xDC00)),
        QVariant(QString(QChar(0xDBFF))),
        QVariant(QStringLiteral("12")), QVariant(0), QVariant(-7), QVariant(INT_MAX), QVariant(qlonglong(1) << 40),
        QVariant(qlonglong(-1) << 62), QVariant(1.5), QVariant(-0.0), QVariant(1e300), QVariant(3.0),
        QVariant(QByteArray()), QVariant(QByteArray("")), QVariant(QByteArray("\0\x01\xff", 3)), QVariant(true),
        QVariant(uint(4000000000u)), QVariant(float(0.1f)), QVariant(QDate(2024, 2, 29)),
        QVariant(QDateTime(QDate(2024, 2, 29), QTime(13, 45, 7))),
    };
    QSqlQuery driver(db.connection().database());
    ASSERT_TRUE(driver.prepare(QStringLiteral("INSERT INTO dbValue (Way, ID, V, Plain) VALUES ('driver', ?, ?, ?)")));
    query.SetSQL(QStringLiteral("INSERT INTO dbValue (Way, ID, V, Plain) VALUES ('own', :ID, :V, :Plain)"));
    for (int i = 0; i < int(std::size(values)); ++i) {
        // Through the query's parameter, as the query itself would hand it to the driver.
        AdoParam shaped(QStringLiteral("V"));
        shaped.SetValue(values[i]);
        driver.bindValue(0, i);
        driver.bindValue(1, shaped.BoundValue());
        driver.bindValue(2, QStringLiteral("p%1").arg(i));
        ASSERT_TRUE(driver.exec()) << i << driver.lastError().text().toStdString();
        query.FindParam(QStringLiteral("ID"))->SetValue(i);
        query.FindParam(QStringLiteral("V"))->SetValue(values[i]);
        query.FindParam(QStringLiteral("Plain"))->SetValue(QStringLiteral("p%1").arg(i));
        query.ExecSQL();
        EXPECT_EQ(query.RowsAffected(), 1) << i;
    }
    expectWaysAlike(db, QStringLiteral("typeof(%1.V) || ' ' || quote(%1.V) || ' ' || hex(%1.V) || ' ' || %1.Plain"),
                    int(std::size(values)));

    // A key used twice: the driver's message, and the next row goes in.
    driver.bindValue(0, 0);
    driver.bindValue(1, 1);
    driver.bindValue(2, QStringLiteral("again"));
    ASSERT_FALSE(driver.exec());
    const QString driverText = kfgAdoErrorText(driver.lastError());
    query.FindParam(QStringLiteral("ID"))->SetValue(0);
    expectRefusedThenNextRowWritten(query, driverText);
}

// A savepoint statement SQLite refuses fails as a query running it would: SQLite's own words.
TEST(AdoQuerySqlite, RefusedSavepointReadsAsSQLiteSaysIt)
{
    vimotest::DbBackendConnection db(DbBackend::SQLite);
    ASSERT_TRUE(db.problem().isEmpty()) << db.problem().toStdString();
    AdoTransaction outer(db.connection());
    {
        AdoTransaction inner(db.connection());
        inner.cCommit();
        // Released once already, so the second release finds no savepoint.
        try {
            inner.cCommit();
            ADD_FAILURE() << "a savepoint that is gone was released";
        } catch (const AdoError& error) {
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("no such savepoint: vimo_unit_")))
                << error.message().toStdString();
            EXPECT_FALSE(error.transactionEnded());
        }
    }
    AdoTransaction inner(db.connection());
    // Ended behind the units' backs: the release is refused before SQLite is asked, since the
    // transaction is gone.
    QSqlQuery(db.connection().database()).exec(QStringLiteral("ROLLBACK"));
    try {
        inner.cCommit();
        ADD_FAILURE() << "a savepoint of an ended transaction was released";
    } catch (const AdoError& error) {
        EXPECT_TRUE(error.transactionEnded()) << error.message().toStdString();
    }
}

// On SQLite the rows after the first are read by the query itself: every kind of stored value,
// the bytes where SQLite's UTF-8 conversion and Qt's part ways among them, must read as the Qt
// driver reads it (kind, null or not, value, bit for bit).
TEST(AdoQuerySqlite, OwnReadingGivesWhatTheDriverGives)
{
    vimotest::DbBackendConnection db(DbBackend::SQLite);
    ASSERT_TRUE(db.problem().isEmpty()) << db.problem().toStdString();
    const char* const stored[] = {
        "NULL", "0", "-7", "9223372036854775807", "-9223372036854775807 - 1", "1.5", "-0.0", "1e300", "3.0",
        "''", "'plain'", "'Ação 😀 straße «»'", "'eight by eight and then ção'", "'a' || char(0) || 'b'",
        "CAST(x'' AS TEXT)", "CAST(x'efbbbf41' AS TEXT)", "CAST(x'41efbbbf' AS TEXT)", "CAST(x'efbfbe' AS TEXT)",
        "CAST(x'efbfbf' AS TEXT)", "CAST(x'ff' AS TEXT)", "CAST(x'80' AS TEXT)", "CAST(x'c080' AS TEXT)",
        "CAST(x'c1bf' AS TEXT)", "CAST(x'e08080' AS TEXT)", "CAST(x'e09fbf' AS TEXT)", "CAST(x'eda080' AS TEXT)",
        "CAST(x'edbfbf' AS TEXT)", "CAST(x'f08f8080' AS TEXT)", "CAST(x'f4908080' AS TEXT)", "CAST(x'f48fbfbf' AS TEXT)",
        "CAST(x'f09fbfbe' AS TEXT)", "CAST(x'efb790' AS TEXT)", "CAST(x'e282' AS TEXT)", "CAST(x'f09f98' AS TEXT)",
        "CAST(x'4142434445464748e282' AS TEXT)", "CAST(x'41424344454647c3a9' AS TEXT)", "CAST(x'c3' AS TEXT)",
        "x''", "x'00ff'", "zeroblob(3)", "CAST('é' AS BLOB)",
    };
    QSqlQuery setUp(db.connection().database());
    ASSERT_TRUE(setUp.exec(QStringLiteral("CREATE TABLE dbValue (ID INTEGER PRIMARY KEY, V)")));
    // The first row goes through the driver whatever it holds: every kind comes after it too.
    ASSERT_TRUE(setUp.exec(QStringLiteral("INSERT INTO dbValue VALUES (0, 'first')")));
    for (int i = 0; i < int(std::size(stored)); ++i)
        ASSERT_TRUE(setUp.exec(QStringLiteral("INSERT INTO dbValue VALUES (%1, %2)").arg(i + 1).arg(QString::fromUtf8(stored[i]))))
            << stored[i] << ' ' << setUp.lastError().text().toStdString();
    const QString select = QStringLiteral("SELECT ID, V FROM dbValue ORDER BY ID");
    QSqlQuery driver(db.connection().database());
    driver.setForwardOnly(true);
    ASSERT_TRUE(driver.exec(select));
    QVariantList expected;
    while (driver.next())
        expected << driver.value(1);
    ASSERT_EQ(expected.size(), qsizetype(std::size(stored)) + 1);

    AdoQuery query(&db.connection());
    query.SetSQL(select);
    query.Open();
    ASSERT_EQ(query.RecordCount(), expected.size());
    for (int row = 0; row < expected.size(); ++row, query.Next()) {
        const char* const what = row == 0 ? "'first'" : stored[row - 1];
        const QVariant& want = expected[row];
        const QVariant got = query.Fields(1)->Value();
        ASSERT_EQ(got.typeId(), want.typeId()) << what;
        EXPECT_EQ(got.isNull(), want.isNull()) << what;
        if (want.typeId() == QMetaType::QString) {
            EXPECT_EQ(got.toString().isNull(), want.toString().isNull()) << what;
            EXPECT_EQ(got.toString().toStdU16String(), want.toString().toStdU16String()) << what;
        } else if (want.typeId() == QMetaType::QByteArray) {
            EXPECT_EQ(got.toByteArray().isNull(), want.toByteArray().isNull()) << what;
            EXPECT_EQ(got.toByteArray(), want.toByteArray()) << what;
        } else if (want.typeId() == QMetaType::Double) {
            const double a = got.toDouble(), b = want.toDouble();
            EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << what;
        } else {
            EXPECT_EQ(got, want) << what;
        }
    }

    // A row that fails half-way through the result fails the query with the driver's words, and
    // the query goes on.
    const QString failing = QStringLiteral("SELECT CASE WHEN ID < 3 THEN ID ELSE abs(-9223372036854775807 - 1) END AS n "
                                           "FROM dbValue");
    ASSERT_TRUE(driver.exec(failing));
    int driverRows = 0;
    while (driver.next())
        ++driverRows;
    ASSERT_EQ(driverRows, 3);
    ASSERT_TRUE(driver.lastError().isValid());
    query.SetSQL(failing);
    try {
        query.Open();
        ADD_FAILURE() << "a failed row was read";
    } catch (const AdoError& error) {
        EXPECT_EQ(error.message().toStdString(), kfgAdoErrorText(driver.lastError()).toStdString());
    }
    EXPECT_FALSE(query.Active());
    query.SetSQL(QStringLiteral("SELECT COUNT(*) FROM dbValue"));
    query.Open();
    EXPECT_EQ(query.Fields(0)->AsInteger(), expected.size());
}

// On SQLite a forward pass keeps its statement until its end or Close (the table it reads cannot
// be dropped half-way, and can once the pass is closed); a row that fails half-way fails Next
// with the driver's words and closes the query; under a time bound the pass is a whole result.
TEST(AdoQuerySqlite, AForwardPassHoldsItsStatementUntilItEnds)
{
    vimotest::DbBackendConnection db(DbBackend::SQLite);
    ASSERT_TRUE(db.problem().isEmpty()) << db.problem().toStdString();
    QSqlQuery setUp(db.connection().database());
    ASSERT_TRUE(setUp.exec(QStringLiteral("CREATE TABLE dbValue (ID INTEGER PRIMARY KEY, V TEXT)")));
    for (int id = 1; id <= 6; ++id)
        ASSERT_TRUE(setUp.exec(QStringLiteral("INSERT INTO dbValue VALUES (%1, 'v%1')").arg(id)));
    AdoQuery other(&db.connection());
    const auto drops = [&](const QString& pTable) {
        other.SetSQL(QStringLiteral("DROP TABLE ") + pTable);
        try {
            other.ExecSQL();
            return true;
        } catch (const AdoError&) {
            return false;
        }
    };
    ASSERT_TRUE(setUp.exec(QStringLiteral("CREATE TABLE dbCopy AS SELECT * FROM dbValue")));
    AdoQuery query(&db.connection());
    query.SetSQL(QStringLiteral("SELECT ID, V FROM dbCopy ORDER BY ID"));
    query.OpenForward();
    query.Next();
    EXPECT_EQ(query.Fields(1)->AsString(), QStringLiteral("v2"));
    EXPECT_FALSE(drops(QStringLiteral("dbCopy"))) << "the pass still reads it";
    query.Close();
    EXPECT_TRUE(drops(QStringLiteral("dbCopy"))) << "closed, the pass holds nothing";

    // A failing row: the driver's words, as a plain driver query reads the same rows.
    const QString failing = QStringLiteral("SELECT CASE WHEN ID < 3 THEN ID ELSE abs(-9223372036854775807 - 1) END AS n "
                                           "FROM dbValue");
    QSqlQuery driver(db.connection().database());
    driver.setForwardOnly(true);
    ASSERT_TRUE(driver.exec(failing));
    while (driver.next()) {
    }
    ASSERT_TRUE(driver.lastError().isValid());
    query.SetSQL(failing);
    query.OpenForward();
    int passed = 0;
    try {
        for (; !query.Eof(); query.Next())
            ++passed;
        ADD_FAILURE() << "a failed row was read";
    } catch (const AdoError& error) {
        EXPECT_EQ(error.message().toStdString(), kfgAdoErrorText(driver.lastError()).toStdString());
    }
    EXPECT_EQ(passed, 2);
    EXPECT_FALSE(query.Active());
    EXPECT_TRUE(drops(QStringLiteral("dbValue"))) << "the failed pass holds nothing";

    // Under a time bound the clock only runs while the query opens: the whole result is read then.
    ASSERT_TRUE(setUp.exec(QStringLiteral("CREATE TABLE dbValue (ID INTEGER PRIMARY KEY, V TEXT)")));
    ASSERT_TRUE(setUp.exec(QStringLiteral("INSERT INTO dbValue VALUES (1, 'a'), (2, 'b')")));
    query.SetCommandTimeout(5);
    query.SetSQL(QStringLiteral("SELECT ID FROM dbValue ORDER BY ID"));
    query.OpenForward();
    EXPECT_EQ(query.RecordCount(), 2);
    EXPECT_TRUE(drops(QStringLiteral("dbValue")));
}

// On MariaDB too a statement with parameters is bound and run by the query itself: every kind
// of value lands as the driver's own binding lands it (bytes and nulls in a text and a binary
// column), the rows affected are the server's, and a refused row fails with the driver's words,
// after which the statement still works.
TEST(AdoQueryMariaDb, OwnBindingStoresWhatTheDriverStores)
{
    vimotest::DbBackendConnection db(DbBackend::MariaDB);
    ASSERT_TRUE(db.problem().isEmpty()) << db.problem().toStdString();
    AdoQuery query(&db.connection());
    query.SetSQL(QStringLiteral("CREATE TABLE dbValue (Way VARCHAR(40) NOT NULL, ID INTEGER NOT NULL, V TEXT, VB LONGBLOB, "
                                "Plain VARCHAR(20), PRIMARY KEY (Way, ID))"));
    query.ExecSQL();
    QString unpaired = QStringLiteral("a");
    unpaired.append(QChar(0xD800)).append(u'b');
    const QVariant values[] = {
        QVariant(), QVariant(QString()), QVariant(QStringLiteral("")), QVariant(QStringLiteral("Ação 😀 straße «»")),
        QVariant(QStringLiteral("O'Brien \\' \\\\ back\\slash")), QVariant(unpaired),
        QVariant(QString::fromUtf16(u"a\u0000b", 3)), QVariant(QString(QChar(0xDBFF))),
        QVariant(QStringLiteral("12")), QVariant(0), QVariant(-7), QVariant(INT_MAX), QVariant(INT_MIN),
        QVariant(qlonglong(1) << 40), QVariant(qlonglong(-1) << 62), QVariant(1.5), QVariant(-0.0), QVariant(1e300),
        QVariant(0.1), QVariant(3.0), QVariant(QByteArray()), QVariant(QByteArray("")),
        QVariant(QByteArray("\0\x01\xc3\xa9'\\", 6)), QVariant(true), QVariant(uint(4000000000u)), QVariant(float(0.1f)),
        QVariant(QDate(2024, 2, 29)), QVariant(QDateTime(QDate(2024, 2, 29), QTime(13, 45, 7))),
    };
    QSqlQuery driver(db.connection().database());
    ASSERT_TRUE(driver.prepare(QStringLiteral("INSERT INTO dbValue (Way, ID, V, VB, Plain) VALUES (?, ?, ?, ?, ?)")));
    query.SetSQL(QStringLiteral("INSERT INTO dbValue (Way, ID, V, VB, Plain) VALUES (:Way, :ID, :V, :VB, :Plain)"));
    for (int i = 0; i < int(std::size(values)); ++i) {
        // Through the query's parameter, as the query itself would hand it to the driver.
        AdoParam shaped(QStringLiteral("V"));
        shaped.SetValue(values[i]);
        driver.bindValue(0, QStringLiteral("driver"));
        driver.bindValue(1, i);
        driver.bindValue(2, shaped.BoundValue());
        driver.bindValue(3, shaped.BoundValue());
        driver.bindValue(4, QStringLiteral("p%1").arg(i));
        ASSERT_TRUE(driver.exec()) << i << driver.lastError().text().toStdString();
        query.FindParam(QStringLiteral("Way"))->SetValue(QStringLiteral("own"));
        query.FindParam(QStringLiteral("ID"))->SetValue(i);
        query.FindParam(QStringLiteral("V"))->SetValue(values[i]);
        query.FindParam(QStringLiteral("VB"))->SetValue(values[i]);
        query.FindParam(QStringLiteral("Plain"))->SetValue(QStringLiteral("p%1").arg(i));
        query.ExecSQL();
        EXPECT_EQ(query.RowsAffected(), 1) << i;
    }
    expectWaysAlike(db, QStringLiteral("CONCAT_WS(' ', %1.V IS NULL, HEX(%1.V), %1.VB IS NULL, HEX(%1.VB), %1.Plain)"),
                    int(std::size(values)));

    // Rows matched, as the server counts them for this connection (a row left as it was too).
    query.SetSQL(QStringLiteral("UPDATE dbValue SET Plain = :Plain WHERE Way = :Way AND ID < :ID"));
    const struct { const char* plain; int below; int rows; } updates[] = {{"x", 5, 5}, {"x", 5, 5}, {"y", 3, 3}, {"y", 0, 0}};
    for (const auto& u : updates) {
        query.FindParam(QStringLiteral("Plain"))->SetValue(QString::fromLatin1(u.plain));
        query.FindParam(QStringLiteral("Way"))->SetValue(QStringLiteral("own"));
        query.FindParam(QStringLiteral("ID"))->SetValue(u.below);
        query.ExecSQL();
        EXPECT_EQ(query.RowsAffected(), u.rows) << u.plain << ' ' << u.below;
    }

    // A key used twice, the key's text not plain ASCII: the driver's message, and the next row
    // goes in.
    const QString way = QStringLiteral("çã «»'\\");
    driver.bindValue(0, way);
    driver.bindValue(1, 0);
    driver.bindValue(2, QStringLiteral("v"));
    driver.bindValue(3, QStringLiteral("v"));
    driver.bindValue(4, QStringLiteral("first"));
    ASSERT_TRUE(driver.exec()) << driver.lastError().text().toStdString();
    ASSERT_FALSE(driver.exec());
    const QString driverText = kfgAdoErrorText(driver.lastError());
    query.SetSQL(QStringLiteral("INSERT INTO dbValue (Way, ID, V, VB, Plain) VALUES (:Way, :ID, :V, :VB, :Plain)"));
    query.FindParam(QStringLiteral("Way"))->SetValue(way);
    query.FindParam(QStringLiteral("ID"))->SetValue(0);
    query.FindParam(QStringLiteral("V"))->SetValue(QStringLiteral("v"));
    query.FindParam(QStringLiteral("VB"))->SetValue(QStringLiteral("v"));
    query.FindParam(QStringLiteral("Plain"))->SetValue(QStringLiteral("again"));
    expectRefusedThenNextRowWritten(query, driverText);
    query.SetSQL(QStringLiteral("SELECT Plain FROM dbValue WHERE Way = :Way ORDER BY ID"));
    query.FindParam(QStringLiteral("Way"))->SetValue(way);
    query.Open();
    QStringList plains;
    for (; !query.Eof(); query.Next())
        plains << query.Fields(0)->AsString();
    EXPECT_EQ(plains, (QStringList{QStringLiteral("first"), QStringLiteral("again")}));
}

namespace {

class AdoQueryCutTexts : public ::testing::TestWithParam<DbBackend>
{
protected:
    void SetUp() override
    {
        mDb = std::make_unique<vimotest::DbBackendConnection>(GetParam());
        ASSERT_TRUE(mDb->problem().isEmpty()) << mDb->problem().toStdString();
        mQuery.SetConnection(&mDb->connection());
        // The repository's memo and short text columns as each engine declares them.
        mQuery.SetSQL(GetParam() == DbBackend::MariaDB
                          ? QStringLiteral("CREATE TABLE dbCut (ID INTEGER, M TEXT(3900), S VARCHAR(5), N NUMERIC(19,4), D DATETIME)")
                          : QStringLiteral("CREATE TABLE dbCut (ID INTEGER, M TEXT, S VARCHAR(5), N NUMERIC, D TEXT)"));
        mQuery.ExecSQL();
    }

    // The stored lengths of M and S by ID, "ID:M/S" joined by blanks.
    QString stored()
    {
        QSqlQuery read(mDb->connection().database());
        QStringList rows;
        read.exec(GetParam() == DbBackend::MariaDB
                      ? QStringLiteral("SELECT ID, LENGTH(M), LENGTH(S) FROM dbCut ORDER BY ID")
                      : QStringLiteral("SELECT ID, LENGTH(CAST(M AS BLOB)), LENGTH(CAST(S AS BLOB)) FROM dbCut ORDER BY ID"));
        while (read.next())
            rows << QStringLiteral("%1:%2/%3").arg(read.value(0).toString(), read.value(1).toString(), read.value(2).toString());
        return rows.join(u' ');
    }

    // Writes a row; the error's text, empty when it was written.
    QString write(int pId, const QString& pMemo, const QString& pShort, bool pWithDate = false)
    {
        try {
            mQuery.SetSQL(pWithDate ? QStringLiteral("INSERT INTO dbCut (ID, M, S, N, D) VALUES (:ID, :M, :S, :N, :D)")
                                    : QStringLiteral("INSERT INTO dbCut (ID, M, S, N) VALUES (:ID, :M, :S, :N)"));
            mQuery.FindParam(QStringLiteral("ID"))->SetValue(pId);
            mQuery.FindParam(QStringLiteral("M"))->SetValue(pMemo);
            mQuery.FindParam(QStringLiteral("S"))->SetValue(pShort);
            mQuery.FindParam(QStringLiteral("N"))->SetValue(1.23456);
            if (pWithDate)
                mQuery.FindParam(QStringLiteral("D"))->SetValue(QDateTime(QDate(2024, 2, 29), QTime(13, 45, 7)));
            mQuery.ExecSQL();
            return QString();
        } catch (const AdoError& error) {
            return error.message();
        }
    }

    std::unique_ptr<vimotest::DbBackendConnection> mDb;
    AdoQuery mQuery;
};

}  // namespace

// A text its column cannot hold whole fails with the server's reason, as a longer one does,
// also where only blanks would have been cut (which MariaDB cuts with a note even in strict
// mode), through the query's own binding and the driver's, in and out of a transaction; what
// fits is stored whole, and a number rounded to its column's decimals is no cut. SQLite holds
// every text whole.
TEST_P(AdoQueryCutTexts, ATextTheColumnCannotHoldWholeIsRefused)
{
    const bool server = GetParam() == DbBackend::MariaDB;
    const QString full(65535, u'a');
    const struct
    {
        const char* name;
        QString memo, shortText;
        bool withDate;
        const char* refusedOnServer;  // the column named, or null when written
    } cases[] = {
        {"a memo of 65,535 bytes", full, QStringLiteral("abc"), false, nullptr},
        {"a memo of 65,536 bytes ending in a blank", full + u' ', QStringLiteral("abc"), false, "M"},
        {"the same through the driver", full + u' ', QStringLiteral("abc"), true, "M"},
        {"a memo ending in a tab", full + u'\t', QStringLiteral("abc"), false, "M"},
        {"a memo of 65,536 bytes", full + u'a', QStringLiteral("abc"), false, "M"},
        {"a short text one blank too long", QStringLiteral("x "), QStringLiteral("abcde "), false, "S"},
        {"two-byte characters and a blank that fit", QString(32767, u'é') + u' ', QStringLiteral("ab  "), false, nullptr},
        {"two-byte characters and a blank one byte too long", QString(32767, u'é') + QStringLiteral("  "), QStringLiteral("ab"),
         false, "M"},
    };
    int id = 0;
    QStringList expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++id;
        const QString error = write(id, c.memo, c.shortText, c.withDate);
        const bool refused = server && c.refusedOnServer;
        if (refused) {
            EXPECT_EQ(error, QStringLiteral("Data too long for column '%1' at row 1").arg(QLatin1String(c.refusedOnServer)));
        } else {
            EXPECT_EQ(error, QString());
            expected << QStringLiteral("%1:%2/%3").arg(id).arg(c.memo.toUtf8().size()).arg(c.shortText.toUtf8().size());
        }
        EXPECT_EQ(stored(), expected.join(u' '));
        EXPECT_FALSE(mDb->connection().InTransaction());
    }

    // Inside a transaction: the refused row leaves nothing, the rows before it stay, and the
    // transaction goes on.
    {
        AdoTransaction transaction(mDb->connection());
        EXPECT_EQ(write(100, QStringLiteral("before "), QStringLiteral("ok")), QString());
        EXPECT_EQ(write(101, full + u' ', QStringLiteral("ok")).isEmpty(), !server);
        EXPECT_EQ(write(102, QStringLiteral("after"), QStringLiteral("ok")), QString());
        transaction.cCommit();
    }
    expected << QStringLiteral("100:7/2");
    if (!server)
        expected << QStringLiteral("101:65536/2");
    expected << QStringLiteral("102:5/2");
    EXPECT_EQ(stored(), expected.join(u' '));
    QSqlQuery read(mDb->connection().database());
    ASSERT_TRUE(read.exec(QStringLiteral("SELECT N FROM dbCut WHERE ID = 100")) && read.next());
    EXPECT_NEAR(read.value(0).toDouble(), server ? 1.2346 : 1.23456, 1e-9);
}

// A batch of rows where one row's text would be cut names that row, and none of the batch stays.
TEST_P(AdoQueryCutTexts, ARowOfABatchThatWouldBeCutRefusesTheBatch)
{
    const bool server = GetParam() == DbBackend::MariaDB;
    QStringList values;
    for (int i = 1; i <= 5; ++i)
        values << QStringLiteral("(:I%1, :S%1)").arg(i);
    mQuery.SetSQL(QStringLiteral("INSERT INTO dbCut (ID, S) VALUES ") + values.join(u','));
    for (int i = 1; i <= 5; ++i) {
        mQuery.FindParam(QStringLiteral("I%1").arg(i))->SetValue(i);
        mQuery.FindParam(QStringLiteral("S%1").arg(i))->SetValue(i == 3 ? QStringLiteral("abcde  ") : QStringLiteral("ab  "));
    }
    try {
        mQuery.ExecSQL();
        EXPECT_EQ(mQuery.RowsAffected(), 5);
        EXPECT_FALSE(server) << "a text was cut";
    } catch (const AdoError& error) {
        EXPECT_TRUE(server);
        EXPECT_EQ(error.message(), QStringLiteral("Data too long for column 'S' at row 3"));
    }
    EXPECT_EQ(stored(), server ? QString() : QStringLiteral("1:/4 2:/4 3:/7 4:/4 5:/4"));
}

INSTANTIATE_TEST_SUITE_P(Databases, AdoQueryCutTexts, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& info) { return std::string(vimotest::dbBackendName(info.param)); });
