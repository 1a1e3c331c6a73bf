// Statements over sets of rows, a batch at a time, on both databases: every value comes back as
// it was bound across batch boundaries, quotes and backslashes included, and a failing batch
// raises.
#include "RecordsFixture.h"

#include "platform/AdoError.h"
#include "repository/kfgBatch.h"
#include "repository/kfgRecords.h"

#include <QSqlQuery>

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

RECORDS_INSTANTIATE(RecordBatch);

}  // namespace
