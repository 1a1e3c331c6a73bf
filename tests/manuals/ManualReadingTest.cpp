// The manual readers' rows made distinct and ordered in the program, against the database's own
// SELECT DISTINCT ... ORDER BY over the same rows.

#include "manuals/kManualReading.h"

#include "platform/AdoCollation.h"
#include "platform/AdoConnection.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"

#include "support/DbBackend.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <memory>

using vimotest::DbBackend;

namespace {

class ManualDistinctRows : public ::testing::TestWithParam<DbBackend>
{
protected:
    void SetUp() override
    {
        mDb = std::make_unique<vimotest::DbBackendConnection>(GetParam());
        ASSERT_TRUE(mDb->problem().isEmpty()) << mDb->problem().toStdString();
    }

    // Names and descriptions that differ only in case, accents or blanks at the end (the last
    // blank matters on a collation without padding, a tab sorts before a blank), NULLs and a
    // number column; the same rows come several times and in no order.
    void fill()
    {
        AdoQuery query(&mDb->connection());
        query.SetSQL(QStringLiteral("CREATE TABLE dbRows (ID INTEGER, Name VARCHAR(50), Description TEXT, N INTEGER)"));
        query.ExecSQL();
        const QStringList names = {QStringLiteral("Beta"),   QStringLiteral("beta"), QStringLiteral("Beta "),
                                   QStringLiteral("Álfa"),   QStringLiteral("alfa"), QString(),
                                   QStringLiteral("Gama\t"), QStringLiteral("Gama"), QStringLiteral("gamá"),
                                   QStringLiteral("Zeta"),   QStringLiteral("")};
        const QStringList descriptions = {QStringLiteral("Uma"), QStringLiteral("uma"), QStringLiteral("Uma "), QString(),
                                          QStringLiteral("Outra\r\nlinha")};
        AdoTransaction inserts(mDb->connection());
        query.SetSQL(QStringLiteral("INSERT INTO dbRows (ID, Name, Description, N) VALUES (:ID, :Name, :Description, :N)"));
        for (int i = 0; i < 160; ++i) {
            query.FindParam(QStringLiteral("ID"))->SetValue(i);
            const QString name = names.at((i * 7) % names.size());
            const QString description = descriptions.at((i * 3) % descriptions.size());
            query.FindParam(QStringLiteral("Name"))->SetValue(name.isNull() ? QVariant() : QVariant(name));
            query.FindParam(QStringLiteral("Description"))
                ->SetValue(description.isNull() ? QVariant() : QVariant(description));
            query.FindParam(QStringLiteral("N"))->SetValue((i * 5) % 3);
            query.ExecSQL();
        }
        inserts.cCommit();
    }

    // Each row as the collation compares it: NULL, a number or a text's key per column.
    QStringList keys(const QList<QVariantList>& pRows, const QList<int>& pColumns)
    {
        AdoCollation& collation = mDb->connection().Collation();
        QStringList out;
        for (const QVariantList& row : pRows) {
            QStringList one;
            for (const int column : pColumns) {
                const QVariant& value = row.at(column);
                one << (value.isNull() ? QStringLiteral("<null>") : collation.cKey(value.toString()));
            }
            out << one.join(u'|');
        }
        return out;
    }

    std::unique_ptr<vimotest::DbBackendConnection> mDb;
};

}  // namespace

TEST_P(ManualDistinctRows, SameRowsInTheOrderTheDatabaseGives)
{
    fill();
    const QStringList columns = {QStringLiteral("Name"), QStringLiteral("Description"), QStringLiteral("N")};
    const QList<QList<int>> orders = {{0}, {0, 2}, {2, 0}, {1}};
    for (const QList<int>& order : orders) {
        QStringList orderBy;
        for (const int column : order)
            orderBy << columns.at(column) + QStringLiteral(" ASC");
        AdoQuery query(&mDb->connection());
        query.SetSQL(QStringLiteral("SELECT DISTINCT Name, Description, N FROM dbRows ORDER BY ") + orderBy.join(u','));
        query.Open();
        const QList<QVariantList> database = kmanual::cReadRows(&query, 3);
        query.Close();
        query.SetSQL(QStringLiteral("SELECT Name, Description, N FROM dbRows ORDER BY ID"));
        query.Open();
        QList<QVariantList> ours = kmanual::cReadRows(&query, 3);
        query.Close();
        ASSERT_EQ(ours.size(), 160);
        kmanual::cDistinctOrdered(&query, ours, order);

        const std::string label = orderBy.join(u',').toStdString();
        ASSERT_EQ(ours.size(), database.size()) << label;
        // Rows equal in the ordered columns may come in any order from the database: the order
        // is compared by those columns, the rows as a whole as sets.
        EXPECT_EQ(keys(ours, order), keys(database, order)) << label;
        QStringList oursWhole = keys(ours, {0, 1, 2}), databaseWhole = keys(database, {0, 1, 2});
        std::sort(oursWhole.begin(), oursWhole.end());
        std::sort(databaseWhole.begin(), databaseWhole.end());
        EXPECT_EQ(oursWhole, databaseWhole) << label;
        // Each row kept is the first of its kind in the order read, with its own bytes: the
        // first row read is ("Beta", "Uma", 0).
        const bool firstKept = std::any_of(ours.begin(), ours.end(), [](const QVariantList& pRow) {
            return pRow.at(0).toString() == QStringLiteral("Beta") && pRow.at(1).toString() == QStringLiteral("Uma")
                   && pRow.at(2).toInt() == 0;
        });
        EXPECT_TRUE(firstKept) << label;
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, ManualDistinctRows, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& info) { return std::string(vimotest::dbBackendName(info.param)); });
