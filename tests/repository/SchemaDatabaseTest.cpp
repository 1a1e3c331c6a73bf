// The repository tables created on the real databases and read back through Qt's own drivers,
// independently of the layer that created them.
#include "repository/kClassVimoDatabase.h"

#include "RepositoryTestSupport.h"
#include "platform/AdoCommitCheck.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kRepositorySchema.h"
#include "repository/kfgRecords.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <memory>

namespace {

// The test parameter: the parameterised tests below run once for each value.
enum class Backend { SQLite, MariaDB };

// One column as the database itself reports it, which is then compared with the schema definition.
struct ColumnInfo
{
    QString Name;
    QString Type;   // SQLite: declared type; MariaDB: COLUMN_TYPE
    bool NotNull = false;
};

// A fresh repository database of one kind, with its own connection, query and database object,
// plus a second, plain Qt connection to read what was created.
class RepositoryDatabase
{
public:
    // Stops at the first failure with Ready still false and the reason in Problem. It creates no
    // tables: each test makes those it needs, so that creation itself can be tested.
    explicit RepositoryDatabase(Backend pBackend) : mBackend(pBackend)
    {
        // The random part keeps this reader apart from others in Qt's registry, which is shared by
        // the whole process.
        mReaderName = QStringLiteral("reader-") + QUuid::createUuid().toString(QUuid::Id128);
        if (pBackend == Backend::SQLite) {
            const QString file = vimotest::newTempDir() + QStringLiteral("/repository.db");
            Connection.cSetDriver(AdoDriver::SQLite);
            Connection.cSetServer(file);
            Connection.cSetCreateIfMissing(true);
            // Only registered here, not opened. The first call of reader() opens it, by which time
            // the other connection has made the file.
            QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), mReaderName);
            reader.setDatabaseName(file);
            Location = 10;
        } else {
            const vimotest::MariaDbAddress address = vimotest::mariaDb();
            if (!address.valid) {
                Problem = address.problem;
                return;
            }
            mDatabaseName = vimotest::createMariaDbDatabase(&Problem);
            if (mDatabaseName.isEmpty())
                return;
            Connection.cSetDriver(AdoDriver::MariaDB);
            Connection.cSetServer(address.host);
            Connection.cSetPort(address.port);
            Connection.cSetUserName(address.user);
            Connection.cSetPassword(address.password);
            Connection.cSetDatabaseName(mDatabaseName);
            QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), mReaderName);
            reader.setHostName(address.host);
            reader.setPort(address.port);
            reader.setUserName(address.user);
            reader.setPassword(address.password);
            reader.setDatabaseName(mDatabaseName);
            Location = 60;
        }
        // The connection under test is opened for both backends alike, and cOpen fills Problem
        // when it fails.
        if (!Connection.cOpen(&Problem))
            return;
        Query = std::make_unique<AdoQuery>(&Connection);
        Database.cSetConnection(&Connection, Query.get());
        if (!Database.FSetDefaultLocation(Location)) {
            Problem = QStringLiteral("location refused");
            return;
        }
        Ready = true;
    }

    ~RepositoryDatabase()
    {
        // The query is bound to the connection, so it goes first; after that the connection can be
        // closed with nothing left on it.
        Query.reset();
        Connection.cClose();
        {
            // The false avoids opening a connection only to close it, for instance when the
            // constructor stopped early. The block ends this handle before removeDatabase, which
            // warns if a copy still exists.
            QSqlDatabase reader = QSqlDatabase::database(mReaderName, false);
            reader.close();
        }
        QSqlDatabase::removeDatabase(mReaderName);
        // The name is empty on SQLite, and on MariaDB when no database could be created, so only a
        // database that this object made is dropped.
        if (!mDatabaseName.isEmpty())
            vimotest::dropMariaDbDatabase(mDatabaseName);
    }

    QSqlDatabase reader()
    {
        // Without a second argument Qt opens the connection if it isn't open yet, so the first
        // reading needs no separate step.
        QSqlDatabase db = QSqlDatabase::database(mReaderName);
        return db;
    }

    QList<ColumnInfo> columns(const QString& pTable)
    {
        // A table that doesn't exist gives an empty list on both backends, and tests use that as
        // the sign that there is no such table.
        QList<ColumnInfo> result;
        QSqlQuery query(reader());
        if (mBackend == Backend::SQLite) {
            query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(pTable));
            while (query.next())
                result.append({query.value(1).toString(), query.value(2).toString(), query.value(3).toInt() != 0});
        } else {
            // The schema condition is needed because information_schema covers all databases on
            // the server that the user can see. The ordinal position gives the order of
            // definition, which the test relies on when it compares column by column.
            query.prepare(QStringLiteral("SELECT COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE FROM information_schema.COLUMNS "
                                         "WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ? ORDER BY ORDINAL_POSITION"));
            query.addBindValue(mDatabaseName);
            query.addBindValue(pTable);
            query.exec();
            // IS_NULLABLE holds the words YES and NO, so NO becomes a true NotNull. The type is
            // put in lower case to match expectedType.
            while (query.next())
                result.append({query.value(0).toString(), query.value(1).toString().toLower(),
                               query.value(2).toString() == QStringLiteral("NO")});
        }
        return result;
    }

    // The columns of each index of a table, joined by ",", one entry per index, sorted: two
    // indexes on the same columns are two entries.
    QStringList indexColumns(const QString& pTable)
    {
        QStringList result;
        QSqlQuery query(reader());
        if (mBackend == Backend::SQLite) {
            query.exec(QStringLiteral("SELECT m.name, i.name FROM sqlite_master m, pragma_index_info(m.name) i"
                                      " WHERE m.type = 'index' AND m.tbl_name = '%1' ORDER BY m.name, i.seqno").arg(pTable));
        } else {
            query.prepare(QStringLiteral("SELECT INDEX_NAME, COLUMN_NAME FROM information_schema.STATISTICS "
                                         "WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ? ORDER BY INDEX_NAME, SEQ_IN_INDEX"));
            query.addBindValue(mDatabaseName);
            query.addBindValue(pTable);
            query.exec();
        }
        // Grouping by index name gathers the rows of one index into one list, and the query's
        // order is kept within it.
        QMap<QString, QStringList> byIndex;
        while (query.next())
            byIndex[query.value(0).toString()] << query.value(1).toString();
        for (const QStringList& columns : std::as_const(byIndex))
            result << columns.join(QLatin1Char(','));
        // The map is ordered by index name; sorting the joined texts makes the result independent
        // of what the indexes are called.
        result.sort();
        return result;
    }

    // Single-column indexes of a table: column name -> unique.
    QMap<QString, bool> indexes(const QString& pTable)
    {
        // The key is the index's columns joined by commas, so an index on several columns is in
        // here too, as "ObjectID,ObjectType" for example. Two indexes on the same columns share
        // one key and the later one replaces the earlier; to count such pairs, use indexColumns.
        QMap<QString, bool> result;
        QSqlQuery query(reader());
        if (mBackend == Backend::SQLite) {
            QSqlQuery list(reader());
            list.exec(QStringLiteral("PRAGMA index_list(%1)").arg(pTable));
            // The fields of index_list used here are 1, the index name, and 2, its unique flag.
            // Each index needs a query of its own below, since this one is still being stepped
            // through.
            while (list.next()) {
                const QString index = list.value(1).toString();
                const bool unique = list.value(2).toInt() != 0;
                QSqlQuery info(reader());
                info.exec(QStringLiteral("PRAGMA index_info(%1)").arg(index));
                QStringList indexColumns;
                // Field 2 of index_info is the column name; fields 0 and 1 are positions in the
                // index and in the table.
                while (info.next())
                    indexColumns << info.value(2).toString();
                result.insert(indexColumns.join(QLatin1Char(',')), unique);
            }
        } else {
            query.prepare(QStringLiteral("SELECT INDEX_NAME, COLUMN_NAME, NON_UNIQUE FROM information_schema.STATISTICS "
                                         "WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ? ORDER BY INDEX_NAME, SEQ_IN_INDEX"));
            query.addBindValue(mDatabaseName);
            query.addBindValue(pTable);
            query.exec();
            QMap<QString, QStringList> byIndex;
            QMap<QString, bool> uniqueness;
            while (query.next()) {
                byIndex[query.value(0).toString()] << query.value(1).toString();
                // The server stores the opposite, NON_UNIQUE, so 0 becomes true. The value is
                // repeated on each column row of an index, so writing it again changes nothing.
                uniqueness[query.value(0).toString()] = query.value(2).toInt() == 0;
            }
            for (auto it = byIndex.begin(); it != byIndex.end(); ++it)
                result.insert(it.value().join(QLatin1Char(',')), uniqueness[it.key()]);
        }
        return result;
    }

    // Runs a statement beside the database object under test, so its LastError and messages stay
    // untouched. The error text goes to pError only on failure.
    bool exec(const QString& pSql, QString* pError = nullptr)
    {
        QSqlQuery query(reader());
        const bool ok = query.exec(pSql);
        if (!ok && pError)
            *pError = query.lastError().text();
        return ok;
    }

    // Public because the tests read and use these directly. Ready has to be checked before the
    // database object is used; Problem has a meaning only while Ready is false.
    Backend mBackend;
    bool Ready = false;
    QString Problem;
    int Location = 0;
    AdoConnection Connection;
    std::unique_ptr<AdoQuery> Query;
    kClassVimoDatabase Database;

private:
    QString mReaderName;
    QString mDatabaseName;
};

// States the types independently of the code that creates the tables, so a changed mapping there
// shows up as a failure. A Text column of size 40 is expected as VARCHAR(40) on SQLite and
// varchar(40) on MariaDB.
QString expectedType(Backend pBackend, const kColumnDef& pColumn)
{
    if (pBackend == Backend::SQLite) {
        // SQLite reports the declared type word for word, so these are the exact words of the
        // CREATE TABLE. Several kinds share a word here: both integer kinds are INTEGER, and dates
        // and memos are both TEXT.
        switch (pColumn.Type) {
        case kColumnType::Smallint:
        case kColumnType::Integer: return QStringLiteral("INTEGER");
        case kColumnType::DateTime:
        case kColumnType::Memo: return QStringLiteral("TEXT");
        case kColumnType::Text: return QStringLiteral("VARCHAR(%1)").arg(pColumn.Size);
        case kColumnType::Currency: return QStringLiteral("NUMERIC");
        case kColumnType::Double: return QStringLiteral("REAL");
        case kColumnType::Blob: return QStringLiteral("BLOB");
        }
    } else {
        // MariaDB reports its own normal form of a type, with display widths such as int(11), so
        // these texts are what the server answers and need not be what the statement said.
        switch (pColumn.Type) {
        case kColumnType::Smallint: return QStringLiteral("smallint(6)");
        case kColumnType::Integer: return QStringLiteral("int(11)");
        case kColumnType::DateTime: return QStringLiteral("datetime");
        case kColumnType::Memo: return QStringLiteral("text");
        case kColumnType::Text: return QStringLiteral("varchar(%1)").arg(pColumn.Size);
        case kColumnType::Currency: return QStringLiteral("decimal(24,4)");
        case kColumnType::Double: return QStringLiteral("float");
        case kColumnType::Blob: return QStringLiteral("longblob");
        }
    }
    // Reached only for a column type that neither switch names.
    return QString();
}

// Runs each of its tests on a fresh repository without tables, once per backend. The tables are
// made in the test body, since many tests are about that step.
class SchemaDatabase : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        // Built here and not in a constructor, so that a failed assertion stops the test before
        // its body runs.
        mRepository = std::make_unique<RepositoryDatabase>(GetParam());
        ASSERT_TRUE(mRepository->Ready) << mRepository->Problem.toStdString();
    }
    void TearDown() override { mRepository.reset(); }

    RepositoryDatabase& repo() { return *mRepository; }
    kClassVimoDatabase& db() { return mRepository->Database; }

    // The table's index of the program's name taken away, and an index an older program made on
    // pOlder's columns (none for nullptr) named "Older" in its place; then two opens' index checks.
    void openWithOlderIndex(const QString& pTable, const QString& pIndex, const char* pOlder)
    {
        // MariaDB needs the table in a DROP INDEX, as index names belong to a table there; SQLite
        // does not accept that part.
        const auto drop = [&](const QString& pName) {
            return repo().exec(GetParam() == Backend::SQLite
                                   ? QStringLiteral("DROP INDEX IF EXISTS ") + pName
                                   : QStringLiteral("DROP INDEX IF EXISTS ") + pName + QStringLiteral(" ON ") + pTable);
        };
        // "Older" is dropped too, because callers loop over several cases and the one from the
        // case before would still be there. IF EXISTS lets the first case pass, when there is none
        // yet.
        ASSERT_TRUE(drop(pIndex) && drop(QStringLiteral("Older")));
        if (pOlder) {
            ASSERT_TRUE(repo().exec(QStringLiteral("CREATE INDEX Older ON %1 (%2)").arg(pTable, QLatin1String(pOlder))));
        }
        // The first pass makes what is missing; the second finds everything in place and must
        // neither fail nor add anything. The callers check the indexes afterwards, so they see the
        // result of both.
        for (int run = 0; run < 2; ++run) {
            EXPECT_TRUE(db().cIndexes_Ensure()) << run << " " << db().LastError.toStdString();
        }
    }

    std::unique_ptr<RepositoryDatabase> mRepository;
};

}  // namespace

TEST_P(SchemaDatabase, CreatesEveryTableWithItsColumnsTypesAndNullRules)
{
    // Set up before the tables are made so that a message shown during creation is caught; success
    // has to be silent.
    PlainMessageRecorder messages;
    ASSERT_TRUE(db().cCreateAllTables()) << db().LastError.toStdString();
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join(QLatin1Char('|')).toStdString();
    for (const kTableDef& table : kfgRepositoryTables()) {
        const QList<ColumnInfo> columns = repo().columns(table.cName());
        // A fatal check, because the loop below indexes the columns by position and must not run
        // past the end of a shorter list.
        ASSERT_EQ(std::size_t(columns.size()), table.Count) << table.cName().toStdString();
        for (std::size_t i = 0; i < table.Count; ++i) {
            const kColumnDef& expected = table.Columns[i];
            // The one column whose name differs between the backends: Release in the definition is
            // ReleaseData on MariaDB. The name is exchanged before it is compared and before it is
            // used in the failure text.
            QString name = QString::fromUtf16(expected.Name);
            if (GetParam() == Backend::MariaDB && name == QStringLiteral("Release"))
                name = QStringLiteral("ReleaseData");
            const std::string where = table.cName().toStdString() + "." + name.toStdString();
            EXPECT_EQ(columns[i].Name, name) << where;
            EXPECT_EQ(columns[i].Type, expectedType(GetParam(), expected)) << where;
            EXPECT_EQ(columns[i].NotNull, expected.NotNull) << where;
        }
    }
}

TEST_P(SchemaDatabase, IndexesTheIdColumnsAndKeysTheRulePresenceLogAndVersionTables)
{
    ASSERT_TRUE(db().cCreateAllTables()) << db().LastError.toStdString();
    // For each table, nonUnique lists the plain indexes and key names the one unique index, or is
    // null where there is none. An index on several columns is written as indexes() returns its
    // key, joined by commas without spaces.
    const struct { const char* table; QStringList nonUnique; const char* key; } cases[] = {
        {"dbDatabase", {"DatabaseID"}, nullptr},
        {"dbGroup", {"GroupID", "DatabaseID", "GroupIDParent", "CreationGUID"}, nullptr},
        {"dbModel", {"ModelID", "GroupID", "ModelIDParent", "CreationGUID"}, nullptr},
        {"dbProject", {"ProjectID", "DatabaseID"}, nullptr},
        {"dbObject", {"ObjectID", "GroupID", "ModelIDChild", "ModelIDAlloc", "CreationGUID", "ObjectType", "ObjectID,ObjectType", "ObjectID,Name,ObjectType"}, nullptr},
        {"dbObjectOcc", {"ObjectOccID", "ObjectID", "ModelID", "CreationGUID"}, nullptr},
        {"dbConnector", {"ConnectorID", "GroupID", "ObjectIDOrigin", "ObjectIDDestiny", "CreationGUID", "ConnectorID,ConnectorType"}, nullptr},
        {"dbConnectorOcc",
         {"ConnectorOccID", "ConnectorID", "ModelID", "ObjectOccIDOrigin", "ObjectOccIDDestiny", "QuantPoints"},
         nullptr},
        {"dbUserDatabase", {"UserID", "DatabaseID", "GroupID", "ModelID"}, nullptr},
        {"dbUserWorking", {}, "UserID"},
        {"dbActionLog", {}, "ActionID"},
        {"dbSoftware", {}, "SoftwareName"},
        {"dbModelObject", {}, "ModelType,ListPosition,ObjectType"},
        {"dbModelConnector", {}, nullptr},
        {"dbObjectType", {"ObjectType"}, nullptr},
        {"dbConnectorType", {"ConnectorType"}, nullptr},
        {"dbModelType", {"ModelType"}, nullptr},
    };
    for (const auto& c : cases) {
        const QMap<QString, bool> indexes = repo().indexes(QString::fromLatin1(c.table));
        for (const QString& column : c.nonUnique) {
            // The presence check is fatal on purpose: value() returns false for an unknown key, so
            // a missing index would otherwise pass the next line as a plain one.
            ASSERT_TRUE(indexes.contains(column)) << c.table << "." << column.toStdString();
            EXPECT_FALSE(indexes.value(column)) << c.table << "." << column.toStdString();
        }
        if (c.key) {
            ASSERT_TRUE(indexes.contains(QString::fromLatin1(c.key))) << c.table;
            EXPECT_TRUE(indexes.value(QString::fromLatin1(c.key))) << c.table;
        }
        // The total rules out indexes that the list doesn't name. dbConnectorOcc must have 6 + 0,
        // dbUserWorking 0 + 1, and dbModelConnector none at all, which is why that table can hold
        // the same rule twice.
        EXPECT_EQ(indexes.size(), c.nonUnique.size() + (c.key ? 1 : 0)) << c.table;
    }
}

TEST_P(SchemaDatabase, ARepositoryMadeBeforeGetsTheIndexesOfTheDeletionMarksOnceAndKeepsItsRows)
{
    ASSERT_TRUE(db().cCreateAllTables()) << db().LastError.toStdString();
    // A row from before the index check, read again at the end to show that adding indexes leaves
    // the table's data alone.
    ASSERT_TRUE(repo().exec(QStringLiteral("INSERT INTO dbGroup (GroupID, DatabaseID, GroupLevel, CreationGUID) VALUES ('G1', 'D1', 1, 'x')")));
    // As an older program made it: without them, and one under a name of its own.
    for (const kTableIndex& index : kfgRepositoryMoreIndexes()) {
        const QString table = QString::fromUtf16(index.Table);
        const QString name = kfgRepositoryIndexName(index);
        QString error;
        ASSERT_TRUE(repo().exec(GetParam() == Backend::SQLite ? QStringLiteral("DROP INDEX ") + name
                                                              : QStringLiteral("DROP INDEX ") + name + QStringLiteral(" ON ") + table,
                                &error))
            << error.toStdString();
    }
    // Stands for an index that already covers the column under a different name. The check must
    // recognise it by its columns, since the usual name was dropped just above.
    ASSERT_TRUE(repo().exec(QStringLiteral("CREATE INDEX OldName ON dbModel (CreationGUID)")));
    // Two starts of the program: the first adds the indexes that were dropped, the second must
    // leave the repository as it is.
    for (int run = 0; run < 2; ++run) {
        EXPECT_TRUE(db().cIndexes_Ensure()) << run;
        for (const kTableIndex& index : kfgRepositoryMoreIndexes()) {
            const QMap<QString, bool> indexes = repo().indexes(QString::fromUtf16(index.Table));
            // A fatal check before the flag is read, as an absent index would also read as not
            // unique.
            ASSERT_TRUE(indexes.contains(QString::fromUtf16(index.Column))) << run;
            EXPECT_FALSE(indexes.value(QString::fromUtf16(index.Column))) << run;
        }
        // The index of the other name serves: no second one on the same column.
        EXPECT_EQ(repo().indexes(QStringLiteral("dbModel")).size(), 4) << run;
        EXPECT_EQ(repo().indexes(QStringLiteral("dbGroup")).size(), 4) << run;
    }
    QSqlQuery rows(repo().reader());
    ASSERT_TRUE(rows.exec(QStringLiteral("SELECT GroupID, CreationGUID FROM dbGroup")) && rows.next());
    EXPECT_EQ(rows.value(0).toString(), QStringLiteral("G1"));
    EXPECT_EQ(rows.value(1).toString(), QStringLiteral("x"));
    EXPECT_FALSE(rows.next());
}

// The relationship's id and type are indexed together even though the id has an index of its
// own; an index an older program made on both, in that order, serves under any name, and one on
// the two the other way round does not.
// A server repository's commits mark themselves in a table of the database layer's own
// (AdoCommitCheck), keyed by their connection, so that one whose answer the network lost is settled
// from the rows: a new repository has it, a start adds it to one made before, where it is missing,
// and removes the marks of programs that ended long ago. A local file has none, before or after.
TEST_P(SchemaDatabase, AServerRepositoryHasTheTableOfCommitMarksWhichAStartAddsWhereMissing)
{
    // Creation alone must already produce the marks table on a server; the later calls of
    // cIndexes_Ensure cover repositories that lack it.
    ASSERT_TRUE(db().cCreateAllTables()) << db().LastError.toStdString();
    const QString marks = AdoCommitCheck::cTable();
    // On a local file the answer is short: the table is absent after creation and still absent
    // after a start. An empty column list stands for an absent table.
    if (GetParam() == Backend::SQLite) {
        EXPECT_TRUE(repo().columns(marks).isEmpty());
        EXPECT_TRUE(db().cIndexes_Ensure());
        EXPECT_TRUE(repo().columns(marks).isEmpty());
        return;
    }
    // Joins each column into one text, such as "Owner varchar(40) not null", so that names, types,
    // null rules and order are all compared at once. It asks the server each time it is called, so
    // it can be used again after the table was dropped and remade.
    const auto shape = [&] {
        QStringList columns;
        for (const ColumnInfo& column : repo().columns(marks))
            columns << column.Name + u' ' + column.Type + (column.NotNull ? QStringLiteral(" not null") : QString());
        return columns;
    };
    const QStringList made{QStringLiteral("Owner varchar(40) not null"), QStringLiteral("Mark bigint(20) not null"),
                           QStringLiteral("MarkDate datetime not null")};
    EXPECT_EQ(shape(), made);
    // The whole map is compared, so the table must have exactly one index, unique and on Owner
    // alone.
    const QMap<QString, bool> key{{QStringLiteral("Owner"), true}};
    EXPECT_EQ(repo().indexes(marks), key);
    QSqlQuery read(repo().reader());
    ASSERT_TRUE(read.exec(QStringLiteral("SELECT ENGINE FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND "
                                         "TABLE_NAME = '%1'").arg(marks))
                && read.next());
    // InnoDB takes part in transactions. In an engine without them a mark would stay although its
    // transaction was rolled back.
    EXPECT_EQ(read.value(0).toString(), QStringLiteral("InnoDB")) << "a mark stands only where its transaction does";

    // As an older program made it: without.
    ASSERT_TRUE(repo().exec(QStringLiteral("DROP TABLE ") + marks));
    // The same call that adds missing indexes also makes the marks table. It has to have the same
    // shape and key as one made with a new repository.
    EXPECT_TRUE(db().cIndexes_Ensure()) << db().LastError.toStdString();
    EXPECT_EQ(shape(), made);
    EXPECT_EQ(repo().indexes(marks), key);
    // The marks of a program that ended a month ago go at the next start; newer ones stay.
    ASSERT_TRUE(repo().exec(QStringLiteral("INSERT INTO %1 VALUES ('ended', 7, NOW() - INTERVAL %2 DAY), ('recent', 9, NOW() "
                                           "- INTERVAL %3 DAY)")
                                .arg(marks)
                                .arg(AdoCommitCheck::kMarkDays + 1)
                                .arg(AdoCommitCheck::kMarkDays - 1)));
    EXPECT_TRUE(db().cIndexes_Ensure());
    ASSERT_TRUE(read.exec(QStringLiteral("SELECT Owner, Mark FROM ") + marks));
    QStringList kept;
    while (read.next())
        kept << read.value(0).toString() + u'|' + read.value(1).toString();
    // The comparison takes in the number as well as the owner: the mark that stays must keep its
    // value of 9.
    EXPECT_EQ(kept, QStringList{QStringLiteral("recent|9")});
}

TEST_P(SchemaDatabase, TheRelationshipIdAndTypeIndexIsMadeUnlessOneLeadsWithBothInOrder)
{
    ASSERT_TRUE(db().cCreateAllTables()) << db().LastError.toStdString();
    // The name the program gives its own index. The helper drops it before each case, so an index
    // on the pair found afterwards is either the older one or newly made.
    const QString pair = QStringLiteral("IX_dbConnector_ConnectorID_ConnectorType");
    const QString table = QStringLiteral("dbConnector");
    // In the third case the older index has the columns the other way round. It doesn't serve a
    // search by id, so the program's own is made beside it and the older one stays, which is why
    // Others lists it there. In the second case the older index serves, and only the one on
    // ConnectorID is left over.
    const struct
    {
        const char* Older;   // columns of an index an older program made, or none
        const char* Others;  // the table's other indexes on the id or the type afterwards
    } cases[] = {
        {nullptr, "ConnectorID"},
        {"ConnectorID, ConnectorType", "ConnectorID"},
        {"ConnectorType, ConnectorID", "ConnectorID;ConnectorType,ConnectorID"},
    };
    for (const auto& c : cases) {
        // Adds the older index's columns to each failure message of this round, since all the
        // cases share the same lines.
        SCOPED_TRACE(c.Older ? c.Older : "none");
        openWithOlderIndex(table, pair, c.Older);
        // A fatal assertion inside a helper returns only from the helper. Without this check the
        // test would go on with a table that was not prepared.
        if (HasFatalFailure())
            return;
        // Exactly one on the id and then the type: made when none was there, not made twice.
        const QStringList columns = repo().indexColumns(table);
        // Exactly 1 covers both mistakes: 0 would mean that the index was not made, and 2 that one
        // was made although the older one serves.
        EXPECT_EQ(columns.count(QStringLiteral("ConnectorID,ConnectorType")), 1) << columns.join(u' ').toStdString();
        QStringList others;
        // The prefix leaves out the indexes on columns such as GroupID or CreationGUID, which this
        // test is not about. indexColumns returns a sorted list, so the joined text has a fixed
        // order.
        for (const QString& index : columns)
            if (index != QStringLiteral("ConnectorID,ConnectorType") && index.startsWith(QStringLiteral("Connector")))
                others << index;
        EXPECT_EQ(others.join(u';'), QLatin1String(c.Others));
    }
}

// The definitions' index of id, name and type is made unless one leads with all three in that
// order: one of the id and the type, or of the id and the name alone, does not serve.
TEST_P(SchemaDatabase, TheObjectIdNameAndTypeIndexIsMadeUnlessOneLeadsWithAllThreeInOrder)
{
    ASSERT_TRUE(db().cCreateAllTables()) << db().LastError.toStdString();
    const QString triple = QStringLiteral("IX_dbObject_ObjectID_Name_ObjectType");
    const QString table = QStringLiteral("dbObject");
    // Made is 1 in each case but for different reasons. In the second case the older index is the
    // one counted. In the third and fourth it is the program's own, made because the older one
    // lacks the type or has the columns in another order.
    const struct
    {
        const char* Older;  // columns of an index an older program made, or none
        int Made;           // indexes on the three columns afterwards, under any name
    } cases[] = {
        {nullptr, 1},
        {"ObjectID, Name, ObjectType", 1},
        {"ObjectID, Name", 1},
        {"ObjectID, ObjectType, Name", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Older ? c.Older : "none");
        openWithOlderIndex(table, triple, c.Older);
        // Needed because the fatal assertions in the helper don't end this test by themselves.
        if (HasFatalFailure())
            return;
        const QStringList columns = repo().indexColumns(table);
        EXPECT_EQ(columns.count(QStringLiteral("ObjectID,Name,ObjectType")), c.Made) << columns.join(u' ').toStdString();
        // The index of the id and the type stays beside it.
        EXPECT_EQ(columns.count(QStringLiteral("ObjectID,ObjectType")), 1) << columns.join(u' ').toStdString();
        // An older index that doesn't serve is not removed either. The case text is written with
        // blanks for the SQL, so they are taken out to match the joined form: "ObjectID, Name" is
        // looked up as "ObjectID,Name".
        if (c.Older) {
            EXPECT_TRUE(columns.contains(QString::fromLatin1(c.Older).remove(u' '))) << columns.join(u' ').toStdString();
        }
    }
}

TEST_P(SchemaDatabase, NewRepositoryRefusesASecondRuleWithTheSameKeyAndHasNoOlderPresenceTable)
{
    ASSERT_TRUE(db().cCreateAllTables()) << db().LastError.toStdString();
    EXPECT_FALSE(kfgTableExists(repo().Query.get(), QStringLiteral("dbClientLog")));
    // The cases run in order on the same table, so the second is refused only because the first
    // went in. The remaining three each change one part of the key, which shows that all three
    // columns belong to it.
    const struct { const char* values; bool stored; } cases[] = {
        {"10, 10, 5", true},
        {"10, 10, 5", false},   // the same key
        {"10, 10, 6", true},    // another object type at the same place
        {"10, 11, 5", true},    // the same object type at another place
        {"20, 10, 5", true},    // another model type
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_EQ(repo().exec(QStringLiteral("INSERT INTO dbModelObject (ModelType, ListPosition, ObjectType) VALUES (") +
                                  QString::fromLatin1(c.values) + QLatin1Char(')'),
                              &error),
                  c.stored)
            << c.values << " " << error.toStdString();
    }
    // Four of the five rows are stored. The refused one must leave nothing behind.
    EXPECT_EQ(db().FRecordCount(QStringLiteral("dbModelObject")), 4);
}

// A server repository made before, whose connection's user may not make tables: the start leaves
// the table of commit marks out without a word and the repository works, its commits unmarked (a
// lost answer is then told as not known, AdoCommitCheckTest).
TEST(SchemaMariaDb, ARepositoryThatCannotGetTheTableOfCommitMarksStillOpensAndCommits)
{
    // Users and their rights exist only on the server, so this test stands outside the
    // parameterised suite and names its backend itself.
    RepositoryDatabase world(Backend::MariaDB);
    ASSERT_TRUE(world.Ready) << world.Problem.toStdString();
    ASSERT_TRUE(world.Database.cCreateAllTables()) << world.Database.LastError.toStdString();
    // Dropped through the first account, so that the repository looks like one made before the
    // table existed.
    ASSERT_TRUE(world.exec(QStringLiteral("DROP TABLE ") + AdoCommitCheck::cTable()));
    const vimotest::MariaDbAddress address = vimotest::mariaDb();
    // An account belongs to the whole server and not to one database, so its name needs a random
    // part to keep runs from meeting. It has 7 + 12 = 19 characters.
    const QString account = QStringLiteral("marcas_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    const QString database = world.Connection.DatabaseName();
    ASSERT_TRUE(world.exec(QStringLiteral("CREATE USER '%1'@'%2' IDENTIFIED BY 'marcas-clave-1'").arg(account, address.host)));
    // Rights on rows only: without CREATE, this account can work in the repository but can't add
    // the marks table.
    ASSERT_TRUE(world.exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON `%1`.* TO '%2'@'%3'")
                               .arg(database, account, address.host)));
    {
        // The second connection, its query and its database object live in this block, so all of
        // them are gone before the account is dropped below.
        AdoConnection connection;
        // Everything is copied first and then user and password are replaced; the other way round
        // the copy would overwrite them.
        connection.cCopySettings(world.Connection);
        connection.cSetUserName(account);
        connection.cSetPassword(QStringLiteral("marcas-clave-1"));
        QString error;
        ASSERT_TRUE(connection.cOpen(&error)) << error.toStdString();
        AdoQuery query(&connection);
        kClassVimoDatabase user;
        user.cSetConnection(&connection, &query);
        ASSERT_TRUE(user.FSetDefaultLocation(world.Location));
        // The result is not checked, because the point here is what follows: the table stays
        // absent and the commit still works.
        user.cIndexes_Ensure();
        EXPECT_TRUE(world.columns(AdoCommitCheck::cTable()).isEmpty());
        connection.BeginTrans();
        query.SetSQL(QStringLiteral("INSERT INTO dbGroup (GroupID, DatabaseID, GroupLevel) VALUES ('G1', 'D1', 1)"));
        query.ExecSQL();
        // Without the marks table the commit has to go through unmarked, not throw because its
        // mark can't be written.
        EXPECT_NO_THROW(connection.CommitTrans());
    }
    // Read through the first account's own connection, so the row is seen only if the commit took
    // effect.
    QSqlQuery read(world.reader());
    EXPECT_TRUE(read.exec(QStringLiteral("SELECT COUNT(*) FROM dbGroup WHERE GroupID = 'G1'")) && read.next() && read.value(0).toInt() == 1);
    // Dropping the test database doesn't remove the account, so it has to be dropped explicitly.
    EXPECT_TRUE(world.exec(QStringLiteral("DROP USER '%1'@'%2'").arg(account, address.host)));
}

TEST(SchemaSqlite, DialectZeroKeepsTextsAsText)
{
    RepositoryDatabase repository(Backend::SQLite);
    ASSERT_TRUE(repository.Ready) << repository.Problem.toStdString();
    ASSERT_TRUE(repository.Database.FCreateTableByName(QStringLiteral("dbActionLog")));
    // The values look like numbers on purpose. A column with numeric affinity would turn '007'
    // into 7 and '1e3' into 1000, and the original text would be lost.
    ASSERT_TRUE(repository.exec(QStringLiteral("INSERT INTO dbActionLog (ActionID, ActionDate, ActionUser, ActionTitle, "
                                           "Description) VALUES ('007', '2024-01-02 03:04:05', '0012', '1e3', '00123')")));
    QSqlQuery query(repository.reader());
    // typeof gives the storage class of the value itself, not the declared type of the column, so
    // it shows what SQLite actually kept.
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT typeof(ActionID), ActionID, typeof(ActionDate), typeof(ActionTitle), "
                                          "ActionTitle, Description FROM dbActionLog")));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("text"));
    EXPECT_EQ(query.value(1).toString(), QStringLiteral("007"));
    EXPECT_EQ(query.value(2).toString(), QStringLiteral("text"));
    EXPECT_EQ(query.value(3).toString(), QStringLiteral("text"));
    EXPECT_EQ(query.value(4).toString(), QStringLiteral("1e3"));
    EXPECT_EQ(query.value(5).toString(), QStringLiteral("00123"));
}

TEST_P(SchemaDatabase, ObjectTypeRowWithEveryLabelFilledIsStored)
{
    ASSERT_TRUE(db().FCreateTableByName(QStringLiteral("dbObjectType"))) << db().LastError.toStdString();
    const kTableDef* table = kfgFindRepositoryTable(QStringLiteral("dbObjectType"));
    ASSERT_NE(table, nullptr);
    QStringList names;
    QStringList values;
    // Each text column is filled to its declared size, a column of size 40 with 40 letters, and
    // the others get a 1. The row is then as wide as the definition allows, so a width that the
    // database can't store would show up here.
    for (const kColumnDef& column : *table) {
        names << QString::fromUtf16(column.Name);
        values << (column.Type == kColumnType::Text ? QStringLiteral("'%1'").arg(QString(column.Size, QLatin1Char('w')))
                                                    : QStringLiteral("1"));
    }
    QString error;
    EXPECT_TRUE(repo().exec(QStringLiteral("INSERT INTO dbObjectType (%1) VALUES (%2)")
                                .arg(names.join(QLatin1Char(',')), values.join(QLatin1Char(','))),
                            &error))
        << error.toStdString();
    // Counted through the database object, while the row went in through the reader, so both
    // connections must be looking at the same table.
    EXPECT_EQ(db().FRecordCount(QStringLiteral("dbObjectType")), 1);
}

TEST_P(SchemaDatabase, SetConnectionBindsTheQueryAndTheColourTheme)
{
    // New objects, not the fixture's own, because those already had their location chosen and this
    // test is about the state before that step.
    AdoQuery query;
    kClassVimoDatabase database;
    EXPECT_TRUE(database.cSetConnection(&repo().Connection, &query));
    EXPECT_EQ(database.pConnection, &repo().Connection);
    EXPECT_EQ(database.pQuery, &query);
    EXPECT_EQ(query.Connection(), &repo().Connection);
    EXPECT_EQ(database.ColorTheme.pQuery, &query);
    // Bound but not opened: the dialect words stay empty until a location is chosen.
    EXPECT_TRUE(database.SqlInteger.isEmpty());
    // A statement that needs no dialect words already runs, so binding alone is enough for plain
    // SQL.
    EXPECT_TRUE(database.FSQLOpen(database.pQuery, QStringLiteral("SELECT 1"), false));
}

TEST(VimoDatabaseUnbound, StatementsWithoutAQueryFail)
{
    // The first call below asks for messages to be shown, and the recorder takes them in.
    PlainMessageRecorder messages;
    kClassVimoDatabase database;
    EXPECT_FALSE(database.FSQLExec(database.pQuery, QStringLiteral("SELECT 1"), true));
    // -1 stands for "could not be counted" and differs from 0, the count of an empty table.
    // Callers have to test for it before they use the number.
    EXPECT_EQ(database.FRecordCount(QStringLiteral("dbUser")), -1);
    EXPECT_FALSE(database.LastError.isEmpty());
}

TEST_P(SchemaDatabase, RecordCount)
{
    PlainMessageRecorder messages;
    // Cleared first, so that a text found afterwards must come from this failed count. The failure
    // is reported through the result and LastError only, without a message.
    db().LastError.clear();
    EXPECT_EQ(db().FRecordCount(QStringLiteral("dbUser")), -1);
    EXPECT_FALSE(db().LastError.isEmpty());
    EXPECT_TRUE(messages.Messages.isEmpty());

    ASSERT_TRUE(db().FCreateTableByName(QStringLiteral("dbUser")));
    EXPECT_EQ(db().FRecordCount(QStringLiteral("dbUser")), 0);
    // Written by the reader and counted by the other connection, so the count has to come from the
    // database and not from a remembered value.
    ASSERT_TRUE(repo().exec(QStringLiteral("INSERT INTO dbUser (UserID, UserPassword, FullName) VALUES ('a', 'x', 'A')")));
    ASSERT_TRUE(repo().exec(QStringLiteral("INSERT INTO dbUser (UserID, UserPassword, FullName) VALUES ('b', 'x', 'B')")));
    EXPECT_EQ(db().FRecordCount(QStringLiteral("dbUser")), 2);
}

TEST_P(SchemaDatabase, UnknownTableNamesAreRefusedWithoutAStatement)
{
    // Near misses of real names: another case, a letter too many, an unlisted table, nothing at
    // all, and a name with a second statement behind it. The comparison is exact, so "dbmodel" is
    // refused although dbModel is a known table.
    for (const char* name : {"DBMODEL", "dbmodel", "dbModels", "dbVimoTemp0", "", "dbModel; DROP TABLE dbUser"}) {
        PlainMessageRecorder messages;
        // A marker value: a statement that failed would have overwritten it, so finding it again
        // shows that the name was refused before any SQL was run.
        db().LastError = QStringLiteral("untouched");
        EXPECT_FALSE(db().FCreateTableByName(QString::fromLatin1(name))) << name;
        EXPECT_EQ(messages.Messages,
                  QStringList{QStringLiteral("Invalid name on try to create table ") + QString::fromLatin1(name)})
            << name;
        EXPECT_EQ(db().LastError, QStringLiteral("untouched")) << name;
    }
    // Both spellings are checked because SQLite ignores case in table names, while a server may
    // not; neither may exist after the refusals.
    EXPECT_FALSE(kfgTableExists(repo().Query.get(), QStringLiteral("dbModel")));
    EXPECT_FALSE(kfgTableExists(repo().Query.get(), QStringLiteral("DBMODEL")));
}

TEST_P(SchemaDatabase, CreatingATableTwiceFailsAndKeepsTheFirst)
{
    ASSERT_TRUE(db().FCreateTableByName(QStringLiteral("dbDatabase")));
    ASSERT_TRUE(repo().exec(
        QStringLiteral("INSERT INTO dbDatabase (DatabaseID, Name, Option01, Option02, Option03, Option04, Option05) "
                       "VALUES ('{A}', 'Project', 0, 0, 0, 0, 0)")));
    // Created after the first, successful call, so the one message it holds can only come from the
    // second.
    PlainMessageRecorder messages;
    EXPECT_FALSE(db().FCreateTableByName(QStringLiteral("dbDatabase")));
    EXPECT_EQ(messages.Messages, QStringList{QStringLiteral("Error on create table: Table dbDatabase")});
    EXPECT_FALSE(db().LastError.isEmpty());
    // The row put in before the second attempt must still be there: the failed creation neither
    // replaced nor emptied the table.
    EXPECT_EQ(db().FRecordCount(QStringLiteral("dbDatabase")), 1);
}

TEST_P(SchemaDatabase, TableWithKeyIsCreatedOnceAndRefusesDuplicates)
{
    PlainMessageRecorder messages;
    // An empty table name or an empty key is refused, and without a message, as the check at the
    // end of the test shows.
    EXPECT_FALSE(db().FCreateTableWithKey(QString(), QStringLiteral("UserID")));
    EXPECT_FALSE(db().FCreateTableWithKey(QStringLiteral("dbUserWorking"), QString()));
    EXPECT_FALSE(kfgTableExists(repo().Query.get(), QStringLiteral("dbUserWorking")));

    ASSERT_TRUE(db().FCreateTableWithKey(QStringLiteral("dbUserWorking"), QStringLiteral("UserID")))
        << db().LastError.toStdString();
    EXPECT_TRUE(repo().indexes(QStringLiteral("dbUserWorking")).value(QStringLiteral("UserID")));
    const QString row = QStringLiteral("INSERT INTO dbUserWorking (UserID, DateStart, DateLast, ClientComputer, ClientHID) "
                                       "VALUES ('%1', '2024-01-02 03:04:05', '2024-01-02 03:04:05', 'pc', 'hid')");
    // The same row twice and then another user: only the repeated UserID is refused, so the key is
    // UserID alone and the equal dates and computer don't matter.
    ASSERT_TRUE(repo().exec(row.arg(QStringLiteral("ana"))));
    EXPECT_FALSE(repo().exec(row.arg(QStringLiteral("ana"))));
    EXPECT_TRUE(repo().exec(row.arg(QStringLiteral("bea"))));

    // Again on the existing table: nothing is executed, the rows stay.
    EXPECT_TRUE(db().FCreateTableWithKey(QStringLiteral("dbUserWorking"), QStringLiteral("UserID")));
    EXPECT_EQ(db().FRecordCount(QStringLiteral("dbUserWorking")), 2);
    EXPECT_TRUE(messages.Messages.isEmpty());
}

TEST_P(SchemaDatabase, TableWithKeyLeavesAnExistingKeylessTableAlone)
{
    // Made by name, the table has no key. The call below finds it present and returns true without
    // adding one, so its true means "the table is there", not "the table has this key".
    ASSERT_TRUE(db().FCreateTableByName(QStringLiteral("dbSoftware")));
    EXPECT_TRUE(db().FCreateTableWithKey(QStringLiteral("dbSoftware"), QStringLiteral("SoftwareName")));
    EXPECT_TRUE(repo().indexes(QStringLiteral("dbSoftware")).isEmpty());
    const QString row = QStringLiteral("INSERT INTO dbSoftware (SoftwareName) VALUES ('VIMO')");
    // Storing the same name twice confirms by behaviour what the empty index list says.
    EXPECT_TRUE(repo().exec(row));
    EXPECT_TRUE(repo().exec(row));
}

TEST_P(SchemaDatabase, StatementErrorsBecomeFalseAndLastError)
{
    PlainMessageRecorder messages;
    // The last argument decides whether a failure is shown to the user. With false, the caller
    // learns of it from the result and LastError only; with true, as further down, exactly one
    // message appears as well.
    EXPECT_FALSE(db().FSQLExec(db().pQuery, QStringLiteral("DROP TABLE dbNothing"), false));
    EXPECT_FALSE(db().LastError.isEmpty());
    // After a failure the query is not active, so no rows of an earlier statement can be read from
    // it by mistake.
    EXPECT_FALSE(db().pQuery->Active());
    EXPECT_TRUE(messages.Messages.isEmpty());

    const QString statement = QStringLiteral("SELECT Nothing FROM dbNothing");
    EXPECT_FALSE(db().FSQLOpen(db().pQuery, statement, true));
    ASSERT_EQ(messages.Messages.size(), 1);
    // The message joins a heading, the statement and the database's text with blank lines between
    // them. LastError is read after the call, so the message and the field must carry the same
    // text.
    EXPECT_EQ(messages.Messages[0], QStringLiteral("Error on query execution\r\n\r\n") + statement +
                                        QStringLiteral("\r\n\r\n") + db().LastError);

    // The same query object works again after the failures above, and a success adds no state to
    // clear.
    EXPECT_TRUE(db().FSQLOpen(db().pQuery, QStringLiteral("SELECT 1"), true));
    EXPECT_TRUE(db().pQuery->Active());
}

TEST_P(SchemaDatabase, TableExistsRefusesNamesWithOtherCharacters)
{
    ASSERT_TRUE(db().FCreateTableByName(QStringLiteral("dbUser")));
    AdoQuery* query = repo().Query.get();
    // The good name comes first, to show that the refusals below are due to the names and not to a
    // missing table or a dead query.
    EXPECT_TRUE(kfgTableExists(query, QStringLiteral("dbUser")));
    EXPECT_FALSE(kfgTableExists(query, QStringLiteral("dbClientLog")));
    // A null query is answered with false and not followed.
    EXPECT_FALSE(kfgTableExists(nullptr, QStringLiteral("dbUser")));
    // Each of these would open on the database if it reached it.
    for (const char* name : {"dbUser ", " dbUser", "dbUser WHERE 1 = 1", "dbUser--", "dbUser;", "(dbUser)",
                             "`dbUser`", "\"dbUser\"", "dbUser\n", ""})
        EXPECT_FALSE(kfgTableExists(query, QString::fromLatin1(name))) << name;
    // A letter outside ASCII is refused as well; the escape is a capital U with an acute accent.
    EXPECT_FALSE(kfgTableExists(query, QStringLiteral("db\u00DAser")));
}

// The suffix names the backend in each test's name, so one backend can be picked with a filter.
// GoogleTest needs the names to be unique and free of other characters than letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Backends, SchemaDatabase, ::testing::Values(Backend::SQLite, Backend::MariaDB),
                         [](const ::testing::TestParamInfo<Backend>& pInfo) {
                             return pInfo.param == Backend::SQLite ? std::string("SQLite") : std::string("MariaDB");
                         });
