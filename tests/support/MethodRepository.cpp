/*
 * Builds a fresh repository for a test, fills its methodology tables and loads the methodology
 * back from them. The constructor goes step by step from connection to query, location and tables,
 * and stops at the first failure with the reason in mProblem. After that, exec and insert write
 * through statements of their own, while loadAll reads through the shared mQuery.
 */
#include "support/MethodRepository.h"

#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoParam.h"

QVariant dbNull()
{
    return QVariant();
}

MethodRepository::MethodRepository(vimotest::DbBackend pBackend) : mDb(pBackend)
{
    mProblem = mDb.problem();
    if (!mProblem.isEmpty())
        return;
    // When the connection has a problem this line is not reached and mQuery stays null, so query()
    // may be called only after problem() was found empty.
    mQuery = std::make_unique<AdoQuery>(&mDb.connection());
    // A scratch file thrown away with the test: waiting for the disk after each of the tables'
    // statements would be most of the test's time.
    if (pBackend == vimotest::DbBackend::SQLite && !exec(QStringLiteral("PRAGMA synchronous = OFF"))) {
        mProblem = QStringLiteral("PRAGMA refused: ") + mLastError;
        return;
    }
    // The database object works on this same connection and query, so it gets them before the
    // location is set and the tables are made.
    mDatabase.cSetConnection(&mDb.connection(), mQuery.get());
    if (!mDatabase.FSetDefaultLocation(pBackend == vimotest::DbBackend::SQLite ? 10 : 60)) {
        mProblem = QStringLiteral("location refused");
        return;
    }
    if (!mDatabase.cCreateAllTables())
        mProblem = QStringLiteral("tables not created: ") + mDatabase.LastError;
}

bool MethodRepository::exec(const QString& pSql)
{
    try {
        // A statement of its own leaves whatever query() has open untouched.
        AdoQuery statement(&mDb.connection());
        statement.SetSQL(pSql);
        statement.ExecSQL();
        return true;
    } catch (const AdoError& error) {
        mLastError = error.message();
        return false;
    }
}

bool MethodRepository::insert(const QString& pTable, const QStringList& pColumns,
                              const std::vector<QVariantList>& pRows)
{
    // Several rows per statement keep the thousands of rule rows quick on the server too.
    constexpr size_t RowsPerStatement = 100;
    AdoConnection& connection = mDb.connection();
    try {
        connection.BeginTrans();
        AdoQuery statement(&connection);
        // 250 rows go as 0 to 99, 100 to 199 and 200 to 249. The last statement can be shorter, so
        // the text is built anew for each batch. With no rows the loop is skipped and an empty
        // transaction commits.
        for (size_t first = 0; first < pRows.size(); first += RowsPerStatement) {
            const size_t last = std::min(pRows.size(), first + RowsPerStatement);
            QString sql = QStringLiteral("INSERT INTO ") + pTable + QStringLiteral(" (") + pColumns.join(u", ")
                          + QStringLiteral(") VALUES ");
            for (size_t row = first; row < last; ++row) {
                QStringList markers;
                // Marker numbers start again in each statement: row 100, column 2 is :p0_2 in the
                // second batch.
                for (int column = 0; column < pColumns.size(); ++column)
                    markers << QStringLiteral(":p%1_%2").arg(row - first).arg(column);
                sql += (row > first ? QStringLiteral(", (") : QStringLiteral("(")) + markers.join(u", ") + u')';
            }
            statement.SetSQL(sql);
            // The markers stand in the statement in row and column order: bound by position, as a
            // look-up by name among the hundreds of markers would cost more than the insert.
            if (statement.ParamCount() != int(last - first) * int(pColumns.size()))
                throw AdoError(QStringLiteral("insert: the statement has %1 markers").arg(statement.ParamCount()));
            // A row shorter than pColumns is filled up with NULL, since value() gives a null
            // QVariant past the end of the list.
            int marker = 0;
            for (size_t row = first; row < last; ++row)
                for (int column = 0; column < pColumns.size(); ++column)
                    statement.Params(marker++)->SetValue(pRows[row].value(column));
            statement.ExecSQL();
        }
        connection.CommitTrans();
        return true;
    } catch (const AdoError& error) {
        // A failure in a later batch also undoes the batches before it: either all rows are in the
        // table or none.
        mLastError = error.message();
        if (connection.InTransaction())
            connection.RollbackTrans();
        return false;
    }
}

bool MethodRepository::seedDefaultRules()
{
    // The connector seed runs only after the object seed succeeded, so LastError belongs to the
    // one that failed.
    if (mDatabase.FSeedModelObject() && mDatabase.FSeedModelConnector())
        return true;
    mLastError = mDatabase.LastError;
    return false;
}

bool MethodRepository::loadAll(kClassMethodology& pMethodology)
{
    AdoQuery* q = mQuery.get();
    bool ok = pMethodology.cLoadDimensionTypes(q);
    // The loader stands left of "&& ok" so that it runs even after an earlier one failed; the
    // other way round, the first failure would skip the rest.
    ok = pMethodology.cLoadModelTypes(q) && ok;
    ok = pMethodology.cLoadObjectTypes(q) && ok;
    ok = pMethodology.cLoadObjectTypeAlternatives(q) && ok;
    ok = pMethodology.cLoadConnectorTypes(q) && ok;
    ok = pMethodology.cLoadModelObjectRules(q) && ok;
    ok = pMethodology.cLoadModelConnectorRules(q) && ok;
    return ok;
}
