// The Welbo readers of objects joined by connectors in the allocated models of a subprocess:
// the role pairs of the authority table and the inputs and outputs of the activities.

#include "manuals/FormExportManualWelbo.h"

#include "core/kClassMainServices.h"
#include "manuals/kWelboReading.h"
#include "repository/kfgBatch.h"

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
                             {QStringLiteral("dbConnector"), {}, QStringLiteral("ConnectorID")},
                             {QStringLiteral("dbObject"), QStringLiteral("Origin"), QStringLiteral("ObjectID")},
                             {QStringLiteral("dbObject"), QStringLiteral("Destiny"), QStringLiteral("ObjectID")}});
}

}  // namespace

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
            const QString columns = pDestinationFirst
                                        ? QStringLiteral("Destiny.Name, Destiny.Description, Origin.Name, Origin.Description")
                                        : QStringLiteral("Origin.Name, Origin.Description, Destiny.Name, Destiny.Description");
            const QString order = pDestinationFirst ? QStringLiteral("Destiny.Name ASC, Origin.Name ASC")
                                                    : QStringLiteral("Origin.Name ASC, Destiny.Name ASC");
            kSqlParams params;
            const QString sql = QStringLiteral("SELECT DISTINCT ") + columns + QStringLiteral(" FROM ")
                                + welboConnectedTables(Query) + QStringLiteral(" WHERE ")
                                + kmanual::cModelCondition(QStringLiteral("dbModel.ModelID"), set, params)
                                + QStringLiteral(
                                    " AND dbModel.ModelID = dbConnectorOcc.ModelID"
                                    " AND dbConnectorOcc.ConnectorID = dbConnector.ConnectorID"
                                    " AND dbConnector.ConnectorType = ")
                                + QString::number(pConnectorType)
                                + QStringLiteral(
                                    " AND dbConnector.ObjectIDOrigin = Origin.ObjectID"
                                    " AND dbConnector.ObjectIDDestiny = Destiny.ObjectID ORDER BY ")
                                + order;
            kmanual::cOpen(Query, sql, params);
            kwelbo::cAppendRows(Query, {&pFirstNames, &pFirstDescriptions, &pSecondNames, &pSecondDescriptions},
                                {false, true, false, true});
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
            // Connectors of every type count.
            kSqlParams params;
            const QString sql =
                QStringLiteral("SELECT DISTINCT ") + end + QStringLiteral(".ObjectType,") + end
                + QStringLiteral(".Name, ") + end + QStringLiteral(".Description FROM ") + welboConnectedTables(Query)
                + QStringLiteral(" WHERE ") + kmanual::cModelCondition(QStringLiteral("dbModel.ModelID"), set, params)
                + QStringLiteral(
                    " AND dbModel.ModelID = dbConnectorOcc.ModelID"
                    " AND dbConnectorOcc.ConnectorID = dbConnector.ConnectorID"
                    " AND dbConnector.ObjectIDOrigin = Origin.ObjectID AND Origin.ObjectType IN (")
                + originTypes
                + QStringLiteral(") AND dbConnector.ObjectIDDestiny = Destiny.ObjectID AND Destiny.ObjectType IN (")
                + destinyTypes + QStringLiteral(") ORDER BY ") + end + QStringLiteral(".Name ASC");
            kmanual::cOpen(Query, sql, params);
            const int rows = kmanual::cRows(Query);
            for (int row = 0; row < rows; ++row) {
                const int type = kmanual::cInteger(Query, 0);
                const QString name = FNormalizeText(kmanual::cText(Query, 1), true, false);
                const QString description = FNormalizeText(kmanual::cText(Query, 2), true, true);
                const QString typeName =
                    FNormalizeText(Services->Methodology.cObjDataDefaultName(type, false), true, false);
                // An object that still bears its type's default name has no name of its own.
                if (!FIsUnnamed(name, type)) {
                    pNames.append(name);
                    pDescriptions.append(description);
                    pTypeNames.append(typeName);
                }
                kmanual::cNext(Query);
            }
            return true;
        },
        clearAll);
}
