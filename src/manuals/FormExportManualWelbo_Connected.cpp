// The Welbo readers of objects joined by connectors in the allocated models of a subprocess:
// the role pairs of the authority table and the inputs and outputs of the activities.

#include "manuals/FormExportManualWelbo.h"

#include "core/kClassMainServices.h"
#include "manuals/kWelboReading.h"
#include "platform/AdoCollation.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kfgBatch.h"

#include <QSet>

namespace {

// Information carriers, products and services; and the twenty activity types.
const QString kCarrierTypes = QStringLiteral("50,51,52,53,54,40,41");
const QString kActivityTypes =
    QStringLiteral("11,16,17,130,131,132,133,134,135,190,191,192,193,194,195,196,197,234,235,236");

// From the allocated models through their relationship occurrences to both ends.
QString welboConnectedTables(AdoQuery* pQuery)
{
    return kfgTablesInOrder(pQuery,
                            {{QStringLiteral("dbModel"), {}, QStringLiteral("ModelID")},
                             {QStringLiteral("dbConnectorOcc"), {}, QStringLiteral("ModelID")},
                             {QStringLiteral("dbConnector"), {}, QStringLiteral("ConnectorID,ConnectorType")},
                             {QStringLiteral("dbObject"), QStringLiteral("Origin"), QStringLiteral("ObjectID,ObjectType")},
                             {QStringLiteral("dbObject"), QStringLiteral("Destiny"), QStringLiteral("ObjectID,ObjectType")}});
}

QSet<int> welboTypes(const QString& pList)
{
    QSet<int> types;
    for (const QString& one : pList.split(u','))
        types.insert(one.toInt());
    return types;
}

// The joins of every reader here over the set; pConditions adds a reader's own.
QString welboConnectedStatement(AdoQuery* pQuery, const QString& pColumns, const QStringList& pModelSet,
                                const QString& pConditions, kSqlParams& pParams)
{
    return QStringLiteral("SELECT ") + pColumns + QStringLiteral(" FROM ") + welboConnectedTables(pQuery)
           + QStringLiteral(" WHERE ") + kmanual::cModelCondition(QStringLiteral("dbModel.ModelID"), pModelSet, pParams)
           + QStringLiteral(
               " AND dbModel.ModelID = dbConnectorOcc.ModelID"
               " AND dbConnectorOcc.ConnectorID = dbConnector.ConnectorID"
               " AND dbConnector.ObjectIDOrigin = Origin.ObjectID"
               " AND dbConnector.ObjectIDDestiny = Destiny.ObjectID")
           + pConditions;
}

// The columns of a shared row, of the rows that pKeep takes, in the order they came.
template <typename Keep>
QList<QVariantList> welboSharedRows(const QList<QVariantList>& pShared, Keep&& pKeep, const QList<int>& pColumns)
{
    QList<QVariantList> rows;
    for (const QVariantList& row : pShared) {
        if (!pKeep(row))
            continue;
        QVariantList values;
        for (const int column : pColumns)
            values << row.at(column);
        rows << values;
    }
    return rows;
}

}  // namespace

std::optional<QList<QVariantList>> TfrmExportManualWelbo::FSharedConnected(const QStringList& pModelSet)
{
    if (!mSharedRows)
        return std::nullopt;
    const QString key = pModelSet.join(QChar(0));
    const auto known = mSharedRows->Connected.constFind(key);
    if (known != mSharedRows->Connected.constEnd())
        return *known;
    // The relationships with the ids of their ends, each end's definition taken from the objects
    // placed in the same models (read once for every reader, FSharedPlaced): an object is the end
    // of many relationships, and on a server each look-up of it through its index costs a descent
    // into the table's rows. Only an end placed in none of them is read here.
    kSqlParams params;
    const QString relationships =
        QStringLiteral("SELECT dbConnector.ConnectorType, dbConnector.ObjectIDOrigin, dbConnector.ObjectIDDestiny FROM ")
        + kfgTablesInOrder(Query, {{QStringLiteral("dbModel"), {}, QStringLiteral("ModelID")},
                                   {QStringLiteral("dbConnectorOcc"), {}, QStringLiteral("ModelID")},
                                   {QStringLiteral("dbConnector"), {}, QStringLiteral("ConnectorID,ConnectorType")}})
        + QStringLiteral(" WHERE ") + kmanual::cModelCondition(QStringLiteral("dbModel.ModelID"), pModelSet, params)
        + QStringLiteral(
            " AND dbModel.ModelID = dbConnectorOcc.ModelID"
            " AND dbConnectorOcc.ConnectorID = dbConnector.ConnectorID");
    kmanual::cOpen(Query, relationships, params);
    const QList<QVariantList> ends = kmanual::cReadRows(Query, 3);
    const std::optional<QList<QVariantList>> placed = FSharedPlaced(pModelSet);
    kwelbo::FDefinitions definitions(Query);
    for (const QVariantList& row : *placed)
        definitions.cAdd(row.at(7), {row.at(0), row.at(1), row.at(2)});
    QStringList missing;
    for (const QVariantList& row : ends)
        for (const int column : {1, 2})
            if (!row.at(column).isNull() && !definitions.cKnows(row.at(column)))
                missing << row.at(column).toString();
    definitions.cRead(missing);
    // ConnectorType, then ObjectType, Name and Description of the origin and of the destiny: each
    // pair of definitions of a relationship's ends once, in the order the join of both ends
    // through their index gave them first.
    QList<QVariantList> rows;
    for (const QVariantList& end : ends) {
        const QList<QVariantList>& origins = definitions.cOf(end.at(1));
        const QList<QVariantList>& destinies = definitions.cOf(end.at(2));
        for (const QVariantList& origin : origins)
            for (const QVariantList& destiny : destinies)
                rows << QVariantList{end.at(0),     origin.at(0),  origin.at(1), origin.at(2),
                                     destiny.at(0), destiny.at(1), destiny.at(2)};
    }
    mSharedRows->Connected.insert(key, rows);
    return rows;
}

bool TfrmExportManualWelbo::FReadConnectedPairs(const QString& pModelID, int pConnectorType, QStringList& pFirstNames,
                                                QStringList& pFirstDescriptions, QStringList& pSecondNames,
                                                QStringList& pSecondDescriptions, bool pDestinationFirst)
{
    auto clearAll = [&] {
        pFirstNames.clear();
        pFirstDescriptions.clear();
        pSecondNames.clear();
        pSecondDescriptions.clear();
    };
    clearAll();
    return kmanual::cSilent(
        false,
        [&] {
            const QStringList set = FAllocatedModelSet(pModelID);
            if (set.isEmpty())
                return true;
            QList<QVariantList> rows;
            if (const auto shared = FSharedConnected(set)) {
                rows = welboSharedRows(
                    *shared, [&](const QVariantList& pRow) { return pRow.at(0).toInt() == pConnectorType; },
                    pDestinationFirst ? QList<int>{5, 6, 2, 3} : QList<int>{2, 3, 5, 6});
            } else {
                const QString columns =
                    pDestinationFirst ? QStringLiteral("Destiny.Name, Destiny.Description, Origin.Name, Origin.Description")
                                      : QStringLiteral("Origin.Name, Origin.Description, Destiny.Name, Destiny.Description");
                // DISTINCT and "ORDER BY <first>.Name ASC, <second>.Name ASC" made here
                // (kmanual::cDistinctOrdered).
                kSqlParams params;
                const QString sql = welboConnectedStatement(
                    Query, columns, set, QStringLiteral(" AND dbConnector.ConnectorType = ") + QString::number(pConnectorType),
                    params);
                kmanual::cOpen(Query, sql, params);
                rows = kmanual::cReadRows(Query, 4);
            }
            kmanual::cDistinctOrdered(Query, rows, {0, 2});
            for (const QVariantList& row : rows) {
                pFirstNames << FNormalizeText(row.at(0).toString(), true, false);
                pFirstDescriptions << FNormalizeText(row.at(1).toString(), true, true);
                pSecondNames << FNormalizeText(row.at(2).toString(), true, false);
                pSecondDescriptions << FNormalizeText(row.at(3).toString(), true, true);
            }
            return true;
        },
        clearAll);
}

bool TfrmExportManualWelbo::FRead_ConnectedObjects(const QString& pModelID, QStringList& pNames,
                                                   QStringList& pDescriptions, QStringList& pTypeNames, int pDirection)
{
    auto clearAll = [&] {
        pNames.clear();
        pDescriptions.clear();
        pTypeNames.clear();
    };
    clearAll();
    return kmanual::cSilent(
        false,
        [&] {
            const bool outputs = pDirection == 1;
            const QString end = outputs ? QStringLiteral("Destiny") : QStringLiteral("Origin");
            const QString& originTypes = outputs ? kActivityTypes : kCarrierTypes;
            const QString& destinyTypes = outputs ? kCarrierTypes : kActivityTypes;
            const QStringList set = FAllocatedModelSet(pModelID);
            if (set.isEmpty())
                return true;
            QList<QVariantList> rows;
            if (const auto shared = FSharedConnected(set)) {
                const QSet<int> origins = welboTypes(originTypes), destinies = welboTypes(destinyTypes);
                rows = welboSharedRows(
                    *shared,
                    [&](const QVariantList& pRow) {
                        return origins.contains(pRow.at(1).toInt()) && destinies.contains(pRow.at(4).toInt());
                    },
                    outputs ? QList<int>{4, 5, 6} : QList<int>{1, 2, 3});
            } else {
                // Connectors of every type count. DISTINCT and "ORDER BY <end>.Name ASC" made
                // here (kmanual::cDistinctOrdered). Each end is reached through the index of its
                // id and type, and its type tested there; the unary plus keeps SQLite from
                // looking the index up once for each type of the list.
                kSqlParams params;
                const QString sql = welboConnectedStatement(
                    Query,
                    end + QStringLiteral(".ObjectType, ") + end + QStringLiteral(".Name, ") + end
                        + QStringLiteral(".Description"),
                    set,
                    QStringLiteral(" AND +Origin.ObjectType IN (") + originTypes
                        + QStringLiteral(") AND +Destiny.ObjectType IN (") + destinyTypes + QLatin1Char(')'),
                    params);
                kmanual::cOpen(Query, sql, params);
                rows = kmanual::cReadRows(Query, 3);
            }
            kmanual::cDistinctOrdered(Query, rows, {1});
            for (const QVariantList& row : rows) {
                const int type = row.at(0).toInt();
                const QString name = FNormalizeText(row.at(1).toString(), true, false);
                const QString description = FNormalizeText(row.at(2).toString(), true, true);
                const QString typeName =
                    FNormalizeText(Services->Methodology.cObjDataDefaultName(type, false), true, false);
                // An object that still bears its type's default name has no name of its own.
                if (!FIsUnnamed(name, type)) {
                    pNames.append(name);
                    pDescriptions.append(description);
                    pTypeNames.append(typeName);
                }
            }
            return true;
        },
        clearAll);
}
