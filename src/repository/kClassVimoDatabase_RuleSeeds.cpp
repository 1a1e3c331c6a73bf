// The seeds of the default composition rules (dbModelObject, dbModelConnector).
#include "repository/kClassVimoDatabase.h"

#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTypes.h"
#include "repository/kClassRepositoryTransaction.h"
#include "repository/kCompositionRules.h"
#include "repository/kRulesSql.h"
#include "repository/kSeedProgress.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

// What one seed writes: the table, its key columns (how a rule is found) and the other columns
// (what a found rule takes from the seed), and the values of every row in that column order.
struct SeedTable
{
    QString Table;
    QStringList KeyColumns;
    QStringList ValueColumns;
    std::vector<std::vector<QVariant>> Rows;  // keys first, then values
};

SeedTable modelObjectSeed()
{
    SeedTable seed;
    seed.Table = QStringLiteral("dbModelObject");
    seed.KeyColumns = {QStringLiteral("ModelType"), QStringLiteral("ListPosition"), QStringLiteral("ObjectType")};
    seed.ValueColumns = {QStringLiteral("ObjOccType"),       QStringLiteral("AvailableOnToolbar"),
                         QStringLiteral("CanCreateObjectDef"), QStringLiteral("SubLevelType1"),
                         QStringLiteral("SublevelWithOcc1"), QStringLiteral("SubLevelType2"),
                         QStringLiteral("SublevelWithOcc2"), QStringLiteral("SubLevelType3"),
                         QStringLiteral("SublevelWithOcc3"), QStringLiteral("SubLevelType4"),
                         QStringLiteral("SublevelWithOcc4"), QStringLiteral("SubLevelType5"),
                         QStringLiteral("SublevelWithOcc5")};
    const auto rows = kfgDefaultModelObjectRules();
    seed.Rows.reserve(rows.size());
    for (const kModelObjectRuleRow& r : rows) {
        // An occurrence type or sub-level slot 0 means "none" and is stored as NULL; flags stay 0.
        seed.Rows.push_back({int(r.ModelType), int(r.ListPosition), int(r.ObjectType),
                             kfgRulesNullableCode(r.ObjOccType), int(r.AvailableOnToolbar),
                             int(r.CanCreateObjectDef), kfgRulesNullableCode(r.SubLevelType1),
                             int(r.SublevelWithOcc1), kfgRulesNullableCode(r.SubLevelType2),
                             int(r.SublevelWithOcc2), kfgRulesNullableCode(r.SubLevelType3),
                             int(r.SublevelWithOcc3), kfgRulesNullableCode(r.SubLevelType4),
                             int(r.SublevelWithOcc4), kfgRulesNullableCode(r.SubLevelType5),
                             int(r.SublevelWithOcc5)});
    }
    return seed;
}

SeedTable modelConnectorSeed()
{
    SeedTable seed;
    seed.Table = QStringLiteral("dbModelConnector");
    seed.KeyColumns = {QStringLiteral("ModelType"), QStringLiteral("ObjectTypeOrigin"),
                       QStringLiteral("ObjectTypeDestiny"), QStringLiteral("ConnectorType")};
    seed.ValueColumns = {QStringLiteral("ComboPosition")};
    const auto rows = kfgDefaultModelConnectorRules();
    seed.Rows.reserve(rows.size());
    for (const kModelConnectorRuleRow& r : rows)
        seed.Rows.push_back({int(r.ModelType), int(r.ObjectTypeOrigin), int(r.ObjectTypeDestiny),
                             int(r.ConnectorType), int(r.ComboPosition)});
    return seed;
}

QString markers(const QStringList& pColumns, const QString& pJoin, bool pAssign)
{
    QStringList parts;
    for (const QString& c : pColumns)
        parts << (pAssign ? c + QStringLiteral(" = :") + c : QStringLiteral(":") + c);
    return parts.join(pJoin);
}

// Binds one row's values to the statement's parameters, which were looked up once.
void bindRow(const std::vector<AdoParam*>& pParams, const std::vector<int>& pValueIndex,
             const std::vector<QVariant>& pRow)
{
    for (size_t i = 0; i < pParams.size(); ++i)
        pParams[i]->SetValue(pRow[pValueIndex[i]]);
}

// A statement prepared once and run for row after row with new values.
struct RowStatement
{
    std::vector<AdoParam*> Params;
    std::vector<int> ValueIndex;  // per parameter: the position of its value in a seed row

    void cPrepare(AdoQuery& pQuery, const QString& pSql, const SeedTable& pSeed)
    {
        pQuery.Close();
        pQuery.SetSQL(pSql);
        const QStringList all = pSeed.KeyColumns + pSeed.ValueColumns;
        Params.clear();
        ValueIndex.clear();
        for (int i = 0; i < pQuery.ParamCount(); ++i) {
            AdoParam* param = pQuery.Params(i);
            param->SetDataType(ftInteger);
            Params.push_back(param);
            ValueIndex.push_back(static_cast<int>(all.indexOf(param->Name())));
            if (ValueIndex.back() < 0)
                throw AdoError(QStringLiteral("Unknown seed column ") + param->Name());
        }
    }
};

struct SeedAborted
{
};

// Rows per INSERT statement: 16 columns x 50 rows stays below the smallest limit of bound
// parameters per statement that SQLite builds have had (999).
constexpr int InsertBatchRows = 50;

// An INSERT of several rows at once, with one parameter per value (":v<row>_<column>").
struct BatchInsert
{
    int Rows = 0;
    std::vector<AdoParam*> Params;  // row by row, column by column

    void cPrepare(AdoQuery& pQuery, const SeedTable& pSeed, int pRows)
    {
        const QStringList all = pSeed.KeyColumns + pSeed.ValueColumns;
        QStringList tuples;
        for (int r = 0; r < pRows; ++r) {
            QStringList markers;
            for (int c = 0; c < all.size(); ++c)
                markers << QStringLiteral(":v%1_%2").arg(r).arg(c);
            tuples << QStringLiteral("(") + markers.join(QStringLiteral(", ")) + QStringLiteral(")");
        }
        pQuery.Close();
        pQuery.SetSQL(QStringLiteral("INSERT INTO ") + pSeed.Table + QStringLiteral(" (") + all.join(QStringLiteral(", ")) +
                      QStringLiteral(") VALUES ") + tuples.join(QStringLiteral(", ")));
        Params.clear();
        for (int r = 0; r < pRows; ++r)
            for (int c = 0; c < all.size(); ++c) {
                AdoParam* param = pQuery.ParamByName(QStringLiteral("v%1_%2").arg(r).arg(c));
                param->SetDataType(ftInteger);
                Params.push_back(param);
            }
        Rows = pRows;
    }

    void cBind(const SeedTable& pSeed, int pFirstRow)
    {
        size_t next = 0;
        for (int r = 0; r < Rows; ++r)
            for (const QVariant& value : pSeed.Rows[pFirstRow + r])
                Params[next++]->SetValue(value);
    }
};

// Writes a seed table in one transaction. After a successful clear every row is inserted by
// bound INSERTs; when the database refuses the clear, each rule is updated by its key where
// present (every copy of it) and inserted where missing. Any refused statement ends
// the seed and rolls everything back, so the old rules stay as they were.
bool runSeed(kClassVimoDatabase& pDb, const SeedTable& pSeed)
{
    pDb.SeedRowCount = 0;
    pDb.SeedInsertDone = 0;
    pDb.SeedInsertFailed = 0;
    pDb.SeedUpdateDone = 0;
    pDb.SeedUpdateFailed = 0;
    pDb.SeedRowCount += static_cast<int>(pSeed.Rows.size());

    try {
        if (!pDb.pConnection || !pDb.pQuery)
            throw AdoError(QStringLiteral("The repository database object has no connection"));
        AdoQuery& query = *pDb.pQuery;
        const QStringList all = pSeed.KeyColumns + pSeed.ValueColumns;
        const QString insertSql = QStringLiteral("INSERT INTO ") + pSeed.Table + QStringLiteral(" (") +
                                  all.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                  markers(all, QStringLiteral(", "), false) + QStringLiteral(")");
        const QString keyCondition = markers(pSeed.KeyColumns, QStringLiteral(" AND "), true);

        kClassRepositoryTransaction transaction(*pDb.pConnection);
        const bool cleared = kfgRulesExec(pDb, QStringLiteral("DELETE FROM ") + pSeed.Table);

        if (cleared) {
            // Rows go in by bound multi-row INSERTs: a few hundred statements instead of
            // thousands, each written whole or refused whole.
            BatchInsert batch;
            const int rowCount = std::min(pDb.SeedRowCount, static_cast<int>(pSeed.Rows.size()));
            for (int first = 0; first < rowCount; first += InsertBatchRows) {
                const int count = std::min(InsertBatchRows, rowCount - first);
                if (batch.Rows != count)
                    batch.cPrepare(query, pSeed, count);
                batch.cBind(pSeed, first);
                try {
                    query.ExecSQL();
                } catch (const AdoError& e) {
                    pDb.LastError = e.message();
                    pDb.SeedInsertFailed += count;
                    throw SeedAborted();
                }
                pDb.SeedInsertDone += count;
                if (kSeedProgress* bar = pDb.SeedProgressBar) {
                    for (int i = 0; i < count; ++i)
                        bar->cStep();
                    // About as often as the interface asks for it: once per batch of rows.
                    bar->cProcessMessages();
                }
            }
        } else {
            // The table kept its rows: a rule present (once or more) takes the seed's values in
            // every copy, a missing one is added. The UPDATE's matched-row count tells which.
            const QString updateSql = QStringLiteral("UPDATE ") + pSeed.Table + QStringLiteral(" SET ") +
                                      markers(pSeed.ValueColumns, QStringLiteral(", "), true) +
                                      QStringLiteral(" WHERE ") + keyCondition;
            AdoQuery updateQuery(pDb.pConnection);
            AdoQuery insertQuery(pDb.pConnection);
            RowStatement update, insert;
            update.cPrepare(updateQuery, updateSql, pSeed);
            insert.cPrepare(insertQuery, insertSql, pSeed);
            for (int i = 0; i < pDb.SeedRowCount && i < static_cast<int>(pSeed.Rows.size()); ++i) {
                const std::vector<QVariant>& row = pSeed.Rows[i];
                bindRow(update.Params, update.ValueIndex, row);
                try {
                    updateQuery.ExecSQL();
                } catch (const AdoError& e) {
                    pDb.LastError = e.message();
                    ++pDb.SeedUpdateFailed;
                    throw SeedAborted();
                }
                if (updateQuery.RowsAffected() > 0) {
                    ++pDb.SeedUpdateDone;
                } else {
                    bindRow(insert.Params, insert.ValueIndex, row);
                    try {
                        insertQuery.ExecSQL();
                    } catch (const AdoError& e) {
                        pDb.LastError = e.message();
                        ++pDb.SeedInsertFailed;
                        throw SeedAborted();
                    }
                    ++pDb.SeedInsertDone;
                }
                if (kSeedProgress* bar = pDb.SeedProgressBar) {
                    bar->cStep();
                    if ((i + 1) % InsertBatchRows == 0)
                        bar->cProcessMessages();
                }
            }
        }
        transaction.cCommit();
        return true;
    } catch (...) {
        // Nothing of the seed stays: every row counts as failed, in the counter of the statement
        // that wrote it or would have written it, so the caller's failure sums see it.
        if (pDb.pQuery)
            pDb.pQuery->Close();
        const int processed = pDb.SeedInsertDone + pDb.SeedInsertFailed + pDb.SeedUpdateDone + pDb.SeedUpdateFailed;
        pDb.SeedInsertFailed += pDb.SeedInsertDone + std::max(0, pDb.SeedRowCount - processed);
        pDb.SeedUpdateFailed += pDb.SeedUpdateDone;
        pDb.SeedInsertDone = 0;
        pDb.SeedUpdateDone = 0;
        return false;
    }
}

}  // namespace

bool kClassVimoDatabase::FSeedModelObject()
{
    return runSeed(*this, modelObjectSeed());
}

bool kClassVimoDatabase::FSeedModelConnector()
{
    return runSeed(*this, modelConnectorSeed());
}
