#include "repository/kfgRecords.h"

#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "repository/kClassAdoParam.h"
#include "repository/kRecordsShared.h"
#include "repository/kfgBatch.h"
#include "util/kfgMessages.h"

#include <QSet>

#include <vector>

using namespace krecords;

namespace {

struct Occurrence
{
    QString Id;
    QString ObjectId;
    QString ModelId;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;

    bool sameAs(const Occurrence& pOther) const
    {
        return ObjectId == pOther.ObjectId && ModelId == pOther.ModelId && X == pOther.X && Y == pOther.Y &&
               Width == pOther.Width && Height == pOther.Height;
    }
};

// Of the occurrences pIds, those that a connector occurrence starts or ends at, read a batch at a
// time; the database compares the ids, as a count per occurrence would.
QSet<QString> usedByConnectors(AdoQuery* pQuery, const QStringList& pIds)
{
    QSet<QString> used;
    kfgBatchReadIn(pQuery,
                   QStringLiteral("SELECT o.ObjectOccID FROM dbObjectOcc o WHERE o.ObjectOccID IN ({IN}) AND (EXISTS "
                                  "(SELECT 1 FROM dbConnectorOcc c WHERE c.ObjectOccIDOrigin = o.ObjectOccID) OR EXISTS "
                                  "(SELECT 1 FROM dbConnectorOcc c WHERE c.ObjectOccIDDestiny = o.ObjectOccID))"),
                   kfgBatchValues(pIds), [&](AdoQuery& pRecord) { used.insert(readText(&pRecord, 0)); });
    return used;
}

}  // namespace

int kfgDeleteDuplicateObjOcc(AdoQuery* pListQuery, AdoQuery* pWorkQuery, const QString& pDatabaseId)
{
    if (pListQuery == nullptr || pWorkQuery == nullptr || pListQuery == pWorkQuery)
        return -1;
    std::vector<Occurrence> rows;
    QStringList alike;
    // The size is part of the order, so equal rows are always read one after another.
    const auto readRows = [&]() {
        if (!kfgQueryOpen(pListQuery,
                          QStringLiteral("SELECT ObjectOccID, ObjectID, ModelID, PositionX, PositionY, SizeX, SizeY FROM "
                                         "dbObjectOcc WHERE ModelID IN (SELECT DISTINCT ModelID FROM dbModel WHERE "
                                         "GroupID IN (SELECT DISTINCT GroupID FROM dbGroup WHERE DatabaseID=:DatabaseID))"
                                         " ORDER BY ObjectID, ModelID, PositionX, PositionY, SizeX, SizeY"),
                          {{QStringLiteral("DatabaseID"), pDatabaseId}}))
            return false;
        const int count = pListQuery->RecordCount();
        pListQuery->First();
        for (int row = 0; row < count; ++row) {
            rows.push_back({readText(pListQuery, 0), readText(pListQuery, 1), readText(pListQuery, 2),
                            readInteger(pListQuery, 3), readInteger(pListQuery, 4), readInteger(pListQuery, 5),
                            readInteger(pListQuery, 6)});
            pListQuery->Next();
        }
        // Only occurrences with an equal one beside them can go; deleting one changes no connector.
        for (std::size_t row = 0; row < rows.size(); ++row)
            if ((row > 0 && rows[row].sameAs(rows[row - 1])) || (row + 1 < rows.size() && rows[row].sameAs(rows[row + 1])))
                alike.append(rows[row].Id);
        return true;
    };
    // Inside a running transaction the unit is a savepoint, two round trips on a server around a
    // read that mostly finds nothing alike: the rows are read first, in that same transaction, and
    // the unit holds only the deletion.
    const bool readFirst = pWorkQuery->Connection() && pWorkQuery->Connection()->InTransaction();
    if (readFirst) {
        try {
            if (!readRows())
                return -1;
        } catch (...) {
            return -1;
        }
        if (alike.isEmpty())
            return 0;
    }
    int deleted = 0;
    const bool ok = kfgRunInTransaction(pWorkQuery, [&]() {
        if (!readFirst && !readRows())
            return false;
        if (alike.isEmpty())
            return true;
        const QSet<QString> used = usedByConnectors(pWorkQuery, alike);
        QStringList doomed;
        bool haveReference = false;
        Occurrence reference;
        for (const Occurrence& row : rows) {
            if (!haveReference || !row.sameAs(reference)) {
                reference = row;
                haveReference = true;
                continue;
            }
            // Of two equal occurrences the one that connectors use stays; both stay when both are used.
            if (!used.contains(row.Id)) {
                doomed.append(row.Id);
            } else if (!used.contains(reference.Id)) {
                doomed.append(reference.Id);
                reference = row;
            }
        }
        // Each goes once; one that is gone already fails the repair, as its own delete would.
        if (kfgBatchExecIn(pWorkQuery, QStringLiteral("DELETE FROM dbObjectOcc WHERE ObjectOccID IN ({IN})"),
                           kfgBatchValues(doomed))
            != doomed.size())
            return false;
        deleted = int(doomed.size());
        return true;
    });
    return ok ? deleted : -1;
}

int kfgAdjustPostRestoreBackup(AdoQuery* pQuery, const QString& pDatabaseId)
{
    if (pQuery == nullptr)
        return 0;
    const QString heads[] = {
        QStringLiteral("UPDATE dbDatabase  SET CreationGUID=DatabaseID,"),
        QStringLiteral("UPDATE dbGroup     SET CreationGUID=GroupID,"),
        QStringLiteral("UPDATE dbModel     SET CreationGUID=ModelID,"),
        QStringLiteral("UPDATE dbObject    SET CreationGUID=ObjectID,"),
        QStringLiteral("UPDATE dbConnector SET CreationGUID=ConnectorID,"),
        QStringLiteral("UPDATE dbObjectOcc SET CreationGUID=ObjectOccID,"),
    };
    const QString assignments = QStringLiteral(
        "CreationUser=:CreationUser,CreationMachine=:CreationMachine,CreationDate=:CreationDate,"
        "LastChangeUser=:LastChangeUser,LastChangeMachine=:LastChangeMachine,LastChangeDate=:LastChangeDate ");
    const QString groupsOf = QStringLiteral("SELECT DISTINCT GroupID FROM dbGroup WHERE DatabaseID=:DatabaseID");
    const QString filters[] = {
        QStringLiteral("DatabaseID=:DatabaseID0"),
        QStringLiteral("DatabaseID=:DatabaseID1"),
        QStringLiteral("GroupID IN (") + groupsOf + QStringLiteral("2)"),
        QStringLiteral("GroupID IN (") + groupsOf + QStringLiteral("3)"),
        QStringLiteral("GroupID IN (") + groupsOf + QStringLiteral("4)"),
        QStringLiteral("ObjectID IN (SELECT DISTINCT ObjectID FROM dbObject WHERE GroupID IN (") + groupsOf
            + QStringLiteral("5))"),
    };
    QString statements[6];
    for (int operation = 0; operation < 6; ++operation)
        statements[operation] =
            heads[operation] + assignments + QStringLiteral("WHERE CreationDate IS NULL AND ") + filters[operation];
    const AdoDriver driver = pQuery->Connection() != nullptr ? pQuery->Connection()->Driver() : AdoDriver::None;
    if (driver == AdoDriver::SQLite) {
        // The rows of the project's groups (the occurrences of their objects), reached from the
        // groups through the indexes in that order whatever SQLite's statistics say: CROSS JOIN
        // keeps its order, and the rows are named by rowid. With statistics of a repository of few
        // projects SQLite read whole tables for the IN (SELECT ...), and every object in id order
        // for its DISTINCT. Ids compare as the IN compares them.
        const QString tables[] = {QStringLiteral("dbModel"), QStringLiteral("dbObject"), QStringLiteral("dbConnector")};
        for (int operation = 2; operation < 5; ++operation)
            statements[operation] = heads[operation] + assignments
                                    + QStringLiteral("WHERE CreationDate IS NULL AND rowid IN (SELECT kRow.rowid FROM dbGroup AS "
                                                     "kGroup CROSS JOIN ")
                                    + tables[operation - 2]
                                    + QStringLiteral(" AS kRow ON kRow.GroupID=kGroup.GroupID WHERE kGroup.DatabaseID=:DatabaseID")
                                    + QString::number(operation) + QLatin1Char(')');
        statements[5] = heads[5] + assignments
                        + QStringLiteral("WHERE CreationDate IS NULL AND rowid IN (SELECT kRow.rowid FROM dbGroup AS kGroup CROSS "
                                         "JOIN dbObject AS kObject ON kObject.GroupID=kGroup.GroupID CROSS JOIN dbObjectOcc AS "
                                         "kRow ON kRow.ObjectID=kObject.ObjectID WHERE kGroup.DatabaseID=:DatabaseID5)");
    }
    if (driver == AdoDriver::MariaDB) {
        // A single-table UPDATE gets no semi-join on the server: its IN (SELECT ...) would be asked
        // again for every row of the whole table. Joined to the project's groups (or objects) as a
        // derived table, the few rows of the project are read first and the table's own through
        // their index; the derived rows are distinct and compare as the subquery's do.
        const QString tables[] = {QStringLiteral("dbModel"), QStringLiteral("dbObject"), QStringLiteral("dbConnector"),
                                  QStringLiteral("dbObjectOcc")};
        for (int operation = 2; operation < 6; ++operation) {
            const QString& table = tables[operation - 2];
            const QString number = QString::number(operation);
            const QString key = operation == 5 ? QStringLiteral("ObjectID") : QStringLiteral("GroupID");
            const QString project = operation == 5 ? QStringLiteral("SELECT DISTINCT ObjectID FROM dbObject WHERE GroupID IN (")
                                                         + groupsOf + number + QStringLiteral(")")
                                                   : groupsOf + number;
            const QString& head = heads[operation];
            statements[operation] = QStringLiteral("UPDATE ") + table + QStringLiteral(" INNER JOIN (") + project
                                    + QStringLiteral(") AS kProject ON ") + table + QLatin1Char('.') + key
                                    + QStringLiteral("=kProject.") + key + QLatin1Char(' ')
                                    + head.mid(head.indexOf(QStringLiteral("SET "))) + assignments
                                    + QStringLiteral("WHERE CreationDate IS NULL");
        }
    }
    const TDateTime repairTime = now();
    const QString system = QStringLiteral("System");
    int total = 0;
    // All six run in one transaction: a repair that fails half-way is undone and reported as -1.
    const bool ok = kfgRunInTransaction(pQuery, [&]() {
        kClassAdoParam param(pQuery);
        for (int operation = 0; operation < 6; ++operation) {
            const QString number = QString::number(operation);
            try {
                param.cReset();
                param.cSetSQL_Generic(statements[operation]);
                param.cSetParamString(QStringLiteral("CreationUser"), system, true);
                param.cSetParamString(QStringLiteral("CreationMachine"), system, true);
                param.cSetParamTimestamp(QStringLiteral("CreationDate"), repairTime);
                param.cSetParamString(QStringLiteral("LastChangeUser"), system, true);
                param.cSetParamString(QStringLiteral("LastChangeMachine"), system, true);
                param.cSetParamTimestamp(QStringLiteral("LastChangeDate"), repairTime);
                param.cSetParamString(QStringLiteral("DatabaseID") + number, pDatabaseId, true);
                if (!param.cExec()) {
                    kfgLogWarning(QStringLiteral("Error on kfgAdjustPostRestoreBackup, operation ") + number +
                                  QStringLiteral(": ") + param.cGetLastError());
                    return false;
                }
                const int rows = param.cRowsAffected();
                if (rows < 0) {
                    kfgLogWarning(QStringLiteral("Invalid RowsAffected on kfgAdjustPostRestoreBackup, operation ") + number);
                    return false;
                }
                total += rows;
            } catch (const AdoError& error) {
                kfgLogError(QStringLiteral("Error on kfgAdjustPostRestoreBackup, operation ") + number +
                            QStringLiteral(": ") + error.message());
                return false;
            } catch (...) {
                kfgLogError(QStringLiteral("Unexpected error on kfgAdjustPostRestoreBackup, operation ") + number);
                return false;
            }
        }
        return true;
    });
    return ok ? total : -1;
}

bool kfgTestReadAccess(AdoQuery* pQuery)
{
    try {
        return kfgQueryOpen(pQuery,
                            QStringLiteral("SELECT DimensionType FROM dbDimensionType WHERE DimensionType=:DimensionType"),
                            {{QStringLiteral("DimensionType"), 10}}) &&
               pQuery->RecordCount() > 0;
    } catch (...) {
        return false;
    }
}

bool kfgTestUpdateAccess(AdoQuery* pQuery)
{
    try {
        if (!kfgQueryOpen(pQuery, QStringLiteral("SELECT Description FROM dbDimensionType WHERE DimensionType=:DimensionType"),
                          {{QStringLiteral("DimensionType"), 10}}) ||
            pQuery->RecordCount() <= 0)
            return false;
        // The value is written back as it was read; a NULL description stays NULL.
        const QVariant description = pQuery->Fields(0)->IsNull() ? QVariant() : QVariant(readText(pQuery, 0));
        return kfgQueryExec(pQuery,
                            QStringLiteral("UPDATE dbDimensionType SET Description=:Description WHERE "
                                           "DimensionType=:DimensionType"),
                            {{QStringLiteral("Description"), description}, {QStringLiteral("DimensionType"), 10}}) == 1;
    } catch (...) {
        return false;
    }
}
