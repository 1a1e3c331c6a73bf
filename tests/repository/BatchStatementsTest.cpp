// Statements over sets of rows, a batch at a time, on both databases: every value comes back as
// it was bound across batch boundaries, quotes and backslashes included, and a failing batch
// raises.
#include "RecordsFixture.h"

#include "platform/AdoError.h"
#include "platform/AdoTransaction.h"
#include "repository/kfgBatch.h"
#include "repository/kfgRecords.h"
#include "support/DbBackend.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

using RecordBatch = RecordsTest;

// A text with a quote, a backslash and characters beyond Latin-1, distinct per row.
QString batchHostileText(int pRow)
{
    return QStringLiteral("O'Brien \\ \"%1\" ü 名 ; DROP TABLE dbObject; --").arg(pRow);
}

TEST_P(RecordBatch, InsertReadAndDeleteCrossBatchBoundaries)
{
    const int rows = kfgBatchRows * 2 + 7;
    QList<QVariantList> values;
    for (int i = 0; i < rows; ++i) {
        values.append({QStringLiteral("O%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("G"), 190 + i % 3,
                       batchHostileText(i), i % 2 == 0 ? QVariant() : QVariant(QStringLiteral("d\\'%1").arg(i)), 0});
    }
    const QList<kfgBatchColumn> columns = {{QStringLiteral("ObjectID")}, {QStringLiteral("GroupID")},
                                           {QStringLiteral("ObjectType")}, {QStringLiteral("Name")},
                                           {QStringLiteral("Description"), ftMemo}, {QStringLiteral("FlagOpen")}};
    EXPECT_EQ(kfgBatchInsert(Query.get(), QStringLiteral("dbObject"), columns, values), rows);
    ASSERT_EQ(count(QStringLiteral("dbObject")), rows);

    QSqlQuery check(connection().database());
    ASSERT_TRUE(check.exec(QStringLiteral("SELECT ObjectID, ObjectType, Name, Description FROM dbObject ORDER BY ObjectID")));
    int row = 0;
    while (check.next()) {
        EXPECT_EQ(check.value(0).toString(), values.at(row).at(0).toString());
        EXPECT_EQ(check.value(1).toInt(), 190 + row % 3);
        EXPECT_EQ(check.value(2).toString(), batchHostileText(row));
        if (row % 2 == 0)
            EXPECT_TRUE(check.value(3).isNull()) << row;
        else
            EXPECT_EQ(check.value(3).toString(), QStringLiteral("d\\'%1").arg(row));
        ++row;
    }
    EXPECT_EQ(row, rows);

    // Every name read back through an IN list of bound names, a parameter beside it.
    QVariantList names;
    for (int i = 0; i < rows; ++i)
        names.append(batchHostileText(i));
    QStringList read;
    kfgBatchReadIn(Query.get(), QStringLiteral("SELECT ObjectID FROM dbObject WHERE GroupID = :GroupID AND Name IN ({IN})"),
                   names, [&](AdoQuery& pQuery) { read.append(pQuery.Fields(0)->AsString()); },
                   {{QStringLiteral("GroupID"), QStringLiteral("G")}});
    EXPECT_EQ(read.size(), rows);

    // The whole rows by id, as their set cells, across the batches: each row's are the values
    // written (the description only where one was) and those a forward pass reads.
    QVariantList allIds;
    for (const QVariantList& row : values)
        allIds.append(row.at(0));
    const QString whole = QStringLiteral("SELECT * FROM dbObject WHERE ObjectID IN ({IN})");
    QHash<QString, QString> byValues;
    kfgBatchReadInForward(Query.get(), whole, allIds, [&](AdoQuery& pQuery) {
        QString cells;
        for (int c = 0; c < pQuery.FieldCount(); ++c)
            if (!pQuery.FValueRef(c).isNull())
                cells += QStringLiteral("%1=%2;").arg(c).arg(pQuery.FValueRef(c).toString());
        byValues.insert(pQuery.Fields(0)->AsString(), cells);
    });
    ASSERT_EQ(byValues.size(), rows);
    int description = -1;
    QHash<QString, QString> byCells;
    kfgBatchReadCellsIn(Query.get(), whole, allIds, [&](AdoQuery& pQuery) {
        if (description < 0)
            description = pQuery.FieldByName(QStringLiteral("Description"))->Index();
        kfgBatchCells cells;
        pQuery.FRecordCells(cells);
        QString text;
        bool described = false;
        for (const auto& [column, value] : cells) {
            text += QStringLiteral("%1=%2;").arg(column).arg(value.toString());
            described = described || column == description;
        }
        ASSERT_FALSE(cells.empty());
        const QString id = cells.front().second.toString();
        EXPECT_EQ(described, id.mid(1).toInt() % 2 == 1) << id.toStdString();
        byCells.insert(id, text);
    });
    EXPECT_EQ(byCells, byValues);

    // All but the first and last rows deleted by id.
    QVariantList ids;
    for (int i = 1; i < rows - 1; ++i)
        ids.append(values.at(i).at(0));
    EXPECT_EQ(kfgBatchExecIn(Query.get(), QStringLiteral("DELETE FROM dbObject WHERE ObjectID IN ({IN})"), ids), rows - 2);
    EXPECT_EQ(count(QStringLiteral("dbObject")), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID = 'O00000'")).toString(), batchHostileText(0));

    // An empty set sends nothing and changes nothing.
    EXPECT_EQ(kfgBatchExecIn(Query.get(), QStringLiteral("DELETE FROM dbObject WHERE ObjectID IN ({IN})"), {}), 0);
    EXPECT_EQ(count(QStringLiteral("dbObject")), 2);
}

// Rows given by their cells that are not NULL, more than one statement takes (by rows, and on
// SQLite by markers), some sets of cells shared by many rows and some by few (the two go in
// differently): every cell comes back as it was, every other column NULL.
TEST_P(RecordBatch, CellsOfRowsGoInWithTheOtherColumnsNull)
{
    const QStringList columns = {QStringLiteral("ObjectID"),    QStringLiteral("GroupID"),      QStringLiteral("ObjectType"),
                                 QStringLiteral("Name"),        QStringLiteral("Description"),  QStringLiteral("FreeValue01"),
                                 QStringLiteral("BlobImage"),   QStringLiteral("CreationDate"), QStringLiteral("FlagOpen")};
    const int rows = kfgBatchRows * 2 + 7;
    std::vector<kfgBatchCells> cells;
    cells.resize(size_t(rows));
    for (int i = 0; i < rows; ++i) {
        kfgBatchCells& row = cells[size_t(i)];
        row.emplace_back(0, QStringLiteral("O%1").arg(i, 5, 10, QLatin1Char('0')));
        row.emplace_back(1, QStringLiteral("G"));
        row.emplace_back(2, 190 + i % 3);
        if (i % 2 == 0)
            row.emplace_back(3, batchHostileText(i));
        if (i % 3 == 0)
            row.emplace_back(4, QStringLiteral("línea 1\r\nlínea 2 %1").arg(i));
        if (i % 4 == 0)
            row.emplace_back(5, i + 0.3125);
        if (i % 5 == 0)
            row.emplace_back(6, QByteArray("\x00\x01blob", 6) + QByteArray::number(i));
        if (i % 7 == 0)
            row.emplace_back(7, QStringLiteral("2021-03-04 05:06:07"));
        row.emplace_back(8, 0);
    }
    std::vector<const kfgBatchCells*> given;
    for (const kfgBatchCells& row : cells)
        given.push_back(&row);
    EXPECT_EQ(kfgBatchInsertCells(Query.get(), QStringLiteral("dbObject"), columns, given), rows);

    QSqlQuery check(connection().database());
    ASSERT_TRUE(check.exec(QStringLiteral("SELECT %1 FROM dbObject ORDER BY ObjectID").arg(columns.join(u','))));
    int row = 0;
    while (check.next()) {
        const kfgBatchCells& expected = cells[size_t(row)];
        for (int c = 0; c < columns.size(); ++c) {
            const auto cell = std::find_if(expected.begin(), expected.end(), [c](const auto& pCell) { return pCell.first == c; });
            const QVariant stored = check.value(c);
            if (cell == expected.end()) {
                EXPECT_TRUE(stored.isNull()) << row << " " << columns[c].toStdString();
            } else if (cell->second.typeId() == QMetaType::QByteArray) {
                EXPECT_EQ(stored.toByteArray(), cell->second.toByteArray()) << row;
            } else if (cell->second.typeId() == QMetaType::Double) {
                EXPECT_DOUBLE_EQ(stored.toDouble(), cell->second.toDouble()) << row;
            } else if (stored.typeId() == QMetaType::QDateTime) {
                EXPECT_EQ(stored.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), cell->second.toString()) << row;
            } else {
                EXPECT_EQ(stored.toString(), cell->second.toString()) << row << " " << columns[c].toStdString();
            }
        }
        ++row;
    }
    EXPECT_EQ(row, rows);

    // Cells out of order or outside the columns, and names that are not plain, are refused.
    const kfgBatchCells backwards = {{1, QStringLiteral("G")}, {0, QStringLiteral("OX")}};
    const kfgBatchCells outside = {{0, QStringLiteral("OY")}, {9, 1}};
    EXPECT_THROW(kfgBatchInsertCells(Query.get(), QStringLiteral("dbObject"), columns, {&backwards}), AdoError);
    EXPECT_THROW(kfgBatchInsertCells(Query.get(), QStringLiteral("dbObject"), columns, {&outside}), AdoError);
    EXPECT_THROW(kfgBatchInsertCells(Query.get(), QStringLiteral("dbObject; DROP TABLE dbModel"), columns, {&outside}),
                 AdoError);
    EXPECT_THROW(kfgBatchInsertCells(Query.get(), QStringLiteral("dbObject"), {QStringLiteral("ObjectID) --")}, {&outside}),
                 AdoError);
    EXPECT_EQ(count(QStringLiteral("dbObject")), rows);
}

TEST_P(RecordBatch, RefusesWhatIsNotPlainOrFails)
{
    const QList<kfgBatchColumn> columns = {{QStringLiteral("ObjectID")}, {QStringLiteral("GroupID")}};
    EXPECT_THROW(kfgBatchInsert(Query.get(), QStringLiteral("dbObject; DROP TABLE dbModel"), columns, {{1, 2}}), AdoError);
    EXPECT_THROW(kfgBatchInsert(Query.get(), QStringLiteral("dbObject"), {{QStringLiteral("Name)--")}}, {{1}}), AdoError);
    EXPECT_THROW(kfgBatchInsert(Query.get(), QStringLiteral("dbObject"), columns, {{1}}), AdoError);
    EXPECT_THROW(kfgBatchExecIn(Query.get(), QStringLiteral("DELETE FROM dbObject WHERE ObjectID = 'x'"), {1}), AdoError);
    // The second batch leaves a required column empty: its statement fails and says so.
    const QList<kfgBatchColumn> full = {{QStringLiteral("ObjectID")}, {QStringLiteral("GroupID")},
                                        {QStringLiteral("ObjectType")}, {QStringLiteral("FlagOpen")}};
    QList<QVariantList> rows;
    for (int i = 0; i < kfgBatchRows + 1; ++i)
        rows.append({QStringLiteral("O%1").arg(i), QStringLiteral("G"), i == kfgBatchRows ? QVariant() : QVariant(190), 0});
    EXPECT_THROW(kfgBatchInsert(Query.get(), QStringLiteral("dbObject"), full, rows), AdoError);
    EXPECT_EQ(count(QStringLiteral("dbObject")), kfgBatchRows);
}

// A joined table reached by several columns is named with the index that leads with all of them,
// else with the one that leads with the first; without either it stands alone. The statement
// built runs on both engines.
TEST_P(RecordBatch, JoinedTablesNameTheIndexOfTheirLeadingColumns)
{
    const struct
    {
        const char* table;
        const char* columns;
        const char* index;  // empty: the table alone
    } cases[] = {
        {"dbObject", "ObjectID,ObjectType", "IX_dbObject_ObjectID_ObjectType"},
        {"dbObject", "ObjectID", "IX_dbObject_ObjectID"},
        {"dbObject", "ObjectID, GroupID", "IX_dbObject_ObjectID"},
        {"dbObject", "ObjectID, Name", "IX_dbObject_ObjectID_Name_ObjectType"},
        {"dbConnector", "ConnectorID,ConnectorType", "IX_dbConnector_ConnectorID_ConnectorType"},
        {"dbObject", "Name", ""},
        {"dbObject", "Name,ObjectID", ""},
    };
    for (const auto& c : cases) {
        const QString table = QString::fromLatin1(c.table), index = QString::fromLatin1(c.index);
        const QString tables =
            kfgTablesInOrder(Query.get(), {{QStringLiteral("dbModel"), {}, QStringLiteral("ModelID")},
                                           {table, QStringLiteral("T"), QString::fromLatin1(c.columns)}});
        const QString named = tables.section(isSqlite() ? QStringLiteral(" CROSS JOIN ") : QStringLiteral(" STRAIGHT_JOIN "), 1);
        const QString expected =
            index.isEmpty() ? table + QStringLiteral(" T")
            : isSqlite()    ? table + QStringLiteral(" T INDEXED BY ") + index
                            : table + QStringLiteral(" T FORCE INDEX (`") + index + QStringLiteral("`)");
        EXPECT_EQ(named.toStdString(), expected.toStdString()) << c.columns;
        const QVariant rows = value(QStringLiteral("SELECT COUNT(*) FROM ") + tables + QStringLiteral(" WHERE dbModel.ModelID = 'M'"));
        EXPECT_TRUE(rows.isValid() && rows.toInt() == 0) << tables.toStdString();
    }
}

RECORDS_INSTANTIATE(RecordBatch);

// Each row "a<n>" of pTable, updated by its own statement, beside its twin "b<n>", updated by the
// batch: pShown (the row's columns as one text, its table as %1) alike for every pair, and none
// of them still the fill's "old" (pOld, as pShown shows it). The pairs compared.
int compareTwins(QSqlDatabase pDatabase, const QString& pTable, const QString& pShown, const QString& pOld)
{
    QSqlQuery read(pDatabase);
    if (!read.exec(QStringLiteral("SELECT a.K, %1, %2 FROM %3 a JOIN %3 b ON SUBSTR(b.K, 2) = SUBSTR(a.K, 2) "
                                  "AND b.K LIKE 'b%' WHERE a.K LIKE 'a%' ORDER BY a.K")
                       .arg(pShown.arg(QStringLiteral("a")), pShown.arg(QStringLiteral("b")), pTable))) {
        ADD_FAILURE() << read.lastError().text().toStdString();
        return 0;
    }
    int compared = 0;
    while (read.next()) {
        EXPECT_EQ(read.value(2).toString().toStdString(), read.value(1).toString().toStdString()) << read.value(0).toString().toStdString();
        EXPECT_FALSE(read.value(1).toString().contains(pOld)) << "still old: " << read.value(0).toString().toStdString();
        ++compared;
    }
    return compared;
}

// MariaDB: a batch of updates by key writes every kind of value as the row's own
// UPDATE ... WHERE key = :p0 writes it (the key matched as the server matches it, ignoring case),
// across batches, and counts the rows it matched; a refused row leaves every row as it was.
void batchTwinUpdates(vimotest::DbBackendConnection& db, int rows, bool pThroughATable)
{
    SCOPED_TRACE(rows);
    AdoQuery query(&db.connection());
    query.SetSQL(QStringLiteral("DROP TABLE IF EXISTS dbTwin"));
    query.ExecSQL();
    query.SetSQL(QStringLiteral("CREATE TABLE dbTwin (K VARCHAR(40) NOT NULL, T VARCHAR(250), M MEDIUMTEXT, I INTEGER, "
                                "L BIGINT, D DOUBLE, C DECIMAL(19,4), B LONGBLOB, W DATETIME, KEY IX_dbTwin_K (K))"));
    query.ExecSQL();
    QList<kfgBatchColumn> columns;
    for (const char* name : {"T", "M", "I", "L", "D", "C", "B", "W"})
        columns.append({QString::fromLatin1(name)});
    QStringList fill;
    for (int i = 0; i < rows; ++i)
        fill << QStringLiteral("('a%1', 'old', 'old', 1, 1, 1, 1, 'old', '2000-01-01')").arg(i, 4, 10, QLatin1Char('0'))
             << QStringLiteral("('b%1', 'old', 'old', 1, 1, 1, 1, 'old', '2000-01-01')").arg(i, 4, 10, QLatin1Char('0'));
    query.SetSQL(QStringLiteral("INSERT INTO dbTwin (K, T, M, I, L, D, C, B, W) VALUES ") + fill.join(u','));
    query.ExecSQL();
    // A row's values as a restore binds them, then its key (every third in upper case).
    const auto rowOf = [](int pRow, const char* pWay) {
        QString key = QString::fromLatin1(pWay) + QStringLiteral("%1").arg(pRow, 4, 10, QLatin1Char('0'));
        if (pRow % 3 == 0)
            key = key.toUpper();
        // Texts ending in blanks, a text longer than any short string, doubles of every digit
        // and NULL among them (the first row of a batch too).
        return QVariantList{pRow % 5 == 0 ? QVariant() : QVariant(batchHostileText(pRow) + QStringLiteral("  ")),
                            pRow == 11 ? QVariant(QStringLiteral("long ").repeated(20000))
                                       : QVariant(QStringLiteral("line\r\n").repeated(pRow % 4) + QStringLiteral("\\' «» ")),
                            pRow % 7 == 0 ? QVariant() : QVariant(qlonglong(pRow * 3 - 700)), qlonglong(1) << 40 | pRow,
                            pRow % 500 == 0 ? QVariant() : QVariant(pRow / 7.0 + 1e-13), QStringLiteral("%1.2345").arg(pRow - 300),
                            pRow % 6 == 0 ? QVariant() : QVariant(QByteArray("\0\xff\\'", 4) + QByteArray::number(pRow)),
                            pRow % 9 == 0 ? QVariant() : QVariant(QStringLiteral("2024-02-29 13:45:%1").arg(pRow % 60, 2, 10, QLatin1Char('0'))),
                            key};
    };
    query.SetSQL(QStringLiteral("UPDATE dbTwin SET T = :p1, M = :p2, I = :p3, L = :p4, D = :p5, C = :p6, B = :p7, W = :p8 "
                                "WHERE K = :p0"));
    for (int i = 0; i < rows; ++i) {
        const QVariantList values = rowOf(i, "a");
        for (int v = 0; v < values.size(); ++v)
            query.Params(v)->SetValue(values.at(v));
        query.ExecSQL();
        ASSERT_EQ(query.RowsAffected(), 1) << i;
    }
    QList<QVariantList> batch;
    for (int i = 0; i < rows; ++i)
        batch.append(rowOf(i, "b"));
    // A key no row has matches nothing.
    batch.append(rowOf(9999, "z"));
    const auto tablesMade = [&] {
        QSqlQuery status(db.connection().database());
        return status.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Com_create_temporary_table'")) && status.next()
                   ? status.value(1).toLongLong()
                   : -1;
    };
    const qlonglong made = tablesMade();
    EXPECT_EQ(kfgBatchUpdateByKey(&query, QStringLiteral("dbTwin"), QStringLiteral("K"), columns, batch), rows);
    EXPECT_EQ(tablesMade() > made, pThroughATable);

    QSqlQuery read(db.connection().database());
    const QString shown = QStringLiteral("CONCAT_WS('|', IFNULL(HEX(%1.T), 'null'), HEX(%1.M), IFNULL(%1.I, 'null'), %1.L, "
                                         "IFNULL(HEX(%1.D), 'null'), IFNULL(%1.D = 1e-13 + SUBSTR(%1.K, 2) / 7.0, 'null'), "
                                         "%1.C, IFNULL(HEX(%1.B), 'null'), IFNULL(%1.W, 'null'))");
    EXPECT_EQ(compareTwins(db.connection().database(), QStringLiteral("dbTwin"), shown, QStringLiteral("6F6C64")), rows);

    // A text too long for its column, in the last row: the statement fails, no row changes, and
    // the next batch goes in.
    const QString before = read.exec(QStringLiteral("SELECT GROUP_CONCAT(T ORDER BY K) FROM dbTwin")) && read.next()
                               ? read.value(0).toString() : QString();
    ASSERT_FALSE(before.isEmpty());
    QList<QVariantList> refused = batch;
    for (QVariantList& row : refused)
        row[0] = QStringLiteral("new");
    refused.last()[0] = QStringLiteral("x").repeated(300);
    refused.last()[8] = QStringLiteral("b0001");
    EXPECT_THROW(kfgBatchUpdateByKey(&query, QStringLiteral("dbTwin"), QStringLiteral("K"), columns, refused), AdoError);
    ASSERT_TRUE(read.exec(QStringLiteral("SELECT GROUP_CONCAT(T ORDER BY K) FROM dbTwin")) && read.next());
    EXPECT_EQ(read.value(0).toString(), before);
    refused.removeLast();
    EXPECT_EQ(kfgBatchUpdateByKey(&query, QStringLiteral("dbTwin"), QStringLiteral("K"), columns, refused), rows);
    ASSERT_TRUE(read.exec(QStringLiteral("SELECT COUNT(*) FROM dbTwin WHERE T = 'new'")) && read.next());
    EXPECT_EQ(read.value(0).toInt(), rows);

    EXPECT_THROW(kfgBatchUpdateByKey(&query, QStringLiteral("dbTwin; DROP TABLE dbTwin"), QStringLiteral("K"), columns, batch),
                 AdoError);
    EXPECT_THROW(kfgBatchUpdateByKey(&query, QStringLiteral("dbTwin"), QStringLiteral("K"), columns, {{1, 2}}), AdoError);
}

TEST(BatchUpdateByKey, EachRowIsWrittenAsItsOwnUpdateWritesIt)
{
    vimotest::DbBackendConnection db(DbBackend::MariaDB);
    ASSERT_TRUE(db.problem().isEmpty()) << db.problem().toStdString();
    // Many rows, through a session table; a set one statement holds (the key no row has among
    // them), in one UPDATE.
    for (const int rows : {kfgBatchRows + 120, kfgBatchUpdateRowsInOne - 1})
        batchTwinUpdates(db, rows, rows > kfgBatchUpdateRowsInOne);
}

// On either engine a batch of updates by key writes each row as its own UPDATE ... WHERE key = ?
// writes it (a twin row updated that way beside each), and keys the database finds equal (in
// another case or with a trailing blank on MariaDB, only byte for byte on SQLite) are refused
// with the reason before anything is written.
class BatchUpdateByKeyOn : public ::testing::TestWithParam<DbBackend>
{
};

TEST_P(BatchUpdateByKeyOn, KeysAreComparedAsTheDatabaseComparesThem)
{
    const bool server = GetParam() == DbBackend::MariaDB;
    vimotest::DbBackendConnection db(GetParam());
    ASSERT_TRUE(db.problem().isEmpty()) << db.problem().toStdString();
    AdoQuery query(&db.connection());
    query.SetSQL(QStringLiteral("CREATE TABLE dbKeyed (K VARCHAR(40) NOT NULL, T VARCHAR(250), I INTEGER, D REAL, N NUMERIC(19,4))"));
    query.ExecSQL();
    const int rows = kfgBatchRows + 120;
    // The fill and the single updates in one transaction: a commit each costs SQLite seconds.
    AdoTransaction fill(db.connection());
    query.SetSQL(QStringLiteral("INSERT INTO dbKeyed (K, T, I, D, N) VALUES (:K, 'old', 1, 1, 1)"));
    for (const char* way : {"a", "b"}) {
        for (int i = 0; i < rows; ++i) {
            query.FindParam(QStringLiteral("K"))->SetValue(QString::fromLatin1(way) + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')));
            query.ExecSQL();
        }
    }
    for (const char* key : {"k1", "K1", "k2", "k3"}) {
        query.FindParam(QStringLiteral("K"))->SetValue(QString::fromLatin1(key));
        query.ExecSQL();
    }
    const QList<kfgBatchColumn> columns = {{QStringLiteral("T")}, {QStringLiteral("I")}, {QStringLiteral("D")},
                                           {QStringLiteral("N")}};
    // Texts with trailing blanks, numbers given as texts, NULLs, a key no row has.
    const auto rowOf = [](int pRow, const char* pWay) {
        return QVariantList{pRow % 5 == 0 ? QVariant() : QVariant(batchHostileText(pRow) + QStringLiteral("  ")),
                            pRow % 4 == 0 ? QVariant(QStringLiteral("00%1").arg(pRow)) : QVariant(pRow - 300),
                            pRow % 7 == 0 ? QVariant() : QVariant(pRow / 7.0),
                            QStringLiteral("%1.2500").arg(pRow - 300),
                            QString::fromLatin1(pWay) + QStringLiteral("%1").arg(pRow, 4, 10, QLatin1Char('0'))};
    };
    query.SetSQL(QStringLiteral("UPDATE dbKeyed SET T = :p1, I = :p2, D = :p3, N = :p4 WHERE K = :p0"));
    for (int i = 0; i < rows; ++i) {
        const QVariantList values = rowOf(i, "a");
        query.FindParam(QStringLiteral("p0"))->SetValue(values.last());
        for (int v = 0; v < 4; ++v) {
            AdoParam* param = query.FindParam(QStringLiteral("p%1").arg(v + 1));
            param->SetDataType(kfgBatchTypeOf(values.at(v)));
            param->SetValue(values.at(v));
        }
        query.ExecSQL();
        ASSERT_EQ(query.RowsAffected(), 1) << i;
    }
    fill.cCommit();
    QList<QVariantList> batch;
    for (int i = 0; i < rows; ++i)
        batch.append(rowOf(i, "b"));
    batch.append(rowOf(9999, "z"));
    EXPECT_EQ(kfgBatchUpdateByKey(&query, QStringLiteral("dbKeyed"), QStringLiteral("K"), columns, batch), rows);
    const QString shown = server ? QStringLiteral("CONCAT_WS('|', IFNULL(HEX(%1.T), 'null'), IFNULL(%1.I, 'null'), "
                                                  "IFNULL(HEX(%1.D), 'null'), %1.N)")
                                 : QStringLiteral("typeof(%1.T) || quote(%1.T) || typeof(%1.I) || quote(%1.I) || typeof(%1.D) "
                                                  "|| quote(%1.D) || typeof(%1.N) || quote(%1.N)");
    EXPECT_EQ(compareTwins(db.connection().database(), QStringLiteral("dbKeyed"), shown,
                           server ? QStringLiteral("6F6C64") : QStringLiteral("'old'")),
              rows);

    const auto texts = [&] {
        QSqlQuery all(db.connection().database());
        QStringList found;
        all.exec(QStringLiteral("SELECT K, T FROM dbKeyed WHERE K LIKE 'k%' ORDER BY K, T"));
        while (all.next())
            found << all.value(0).toString() + QLatin1Char('=') + all.value(1).toString();
        found.sort();
        return found.join(u' ');
    };
    const struct
    {
        const char* name;
        QStringList keys;
        bool refusedOnSqlite, refusedOnServer;
        int matchedOnSqlite;
        const char* afterOnSqlite;
    } cases[] = {
        {"another case", {QStringLiteral("k1"), QStringLiteral("K1")}, false, true, 2, "K1=v1 k1=v0 k2=old k3=old"},
        {"a trailing blank", {QStringLiteral("k2"), QStringLiteral("k2 ")}, false, true, 1, "K1=v1 k1=v0 k2=v0 k3=old"},
        {"the same key twice", {QStringLiteral("k3"), QStringLiteral("k3")}, true, true, 0, "K1=v1 k1=v0 k2=v0 k3=old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = texts();
        QList<QVariantList> twice;
        for (int i = 0; i < c.keys.size(); ++i)
            twice.append({QStringLiteral("v%1").arg(i), 0, 0.0, 0, c.keys.at(i)});
        const bool refused = server ? c.refusedOnServer : c.refusedOnSqlite;
        try {
            const int matched = kfgBatchUpdateByKey(&query, QStringLiteral("dbKeyed"), QStringLiteral("K"), columns, twice);
            EXPECT_FALSE(refused) << "keys the database finds equal were written";
            EXPECT_EQ(matched, c.matchedOnSqlite);
            EXPECT_EQ(texts().toStdString(), c.afterOnSqlite);
        } catch (const AdoError& error) {
            EXPECT_TRUE(refused) << error.message().toStdString();
            EXPECT_EQ(error.message(), QStringLiteral("A batch update of dbKeyed with two rows for one key: '%1' and '%2' are the "
                                                      "same K to the database")
                                           .arg(c.keys.at(0), c.keys.at(1)));
            EXPECT_EQ(texts(), before);
        }
    }
}

RECORDS_INSTANTIATE(BatchUpdateByKeyOn);

}  // namespace
