// The Welbo readers that look into the allocated models of the objects of a subprocess.

#include "manuals/FormExportManualWelbo.h"

#include "manuals/kWelboReading.h"

#include <QList>

bool TfrmExportManualWelbo::FRead_AllocatedModels(const QString& pModelID, QStringList& pModelIDs)
{
    pModelIDs.clear();
    return kmanual::cSilent(
        false,
        [&] {
            kmanual::cOpen(Query,
                           QStringLiteral("SELECT ModelIDAlloc FROM ") + kwelbo::cPlacedTables(Query)
                               + QStringLiteral(" WHERE dbModel.ModelID = :ModelID"
                                                " AND dbModel.ModelID = dbObjectOcc.ModelID"
                                                " AND dbObjectOcc.ObjectID = dbObject.ObjectID"
                                                " AND dbObject.ModelIDAlloc IS NOT NULL"),
                           {{QStringLiteral("ModelID"), pModelID}});
            const int rows = kmanual::cRows(Query);
            for (int row = 0; row < rows; ++row) {
                pModelIDs.append(kmanual::cText(Query, 0));
                kmanual::cNext(Query);
            }
            return true;
        },
        [&] { pModelIDs.clear(); });
}

QStringList TfrmExportManualWelbo::FAllocatedModelSet(const QString& pModelID)
{
    // Every reader of a run asks for the set of the same subprocess.
    if (mSharedRows) {
        const auto known = mSharedRows->ModelSets.constFind(pModelID);
        if (known != mSharedRows->ModelSets.constEnd())
            return *known;
    }
    QStringList ids;
    if (!FRead_AllocatedModels(pModelID, ids))
        return {};
    // An id repeats once per occurrence: bound once each, they keep within the database's limit
    // of bound values.
    const QStringList set = kmanual::cDistinct(ids);
    if (mSharedRows)
        mSharedRows->ModelSets.insert(pModelID, set);
    return set;
}

namespace {

// One reader of the family: the columns it selects (dbObject's, and dbModel.Name for the
// model-name reader), the lists it fills in that order and, for each, whether the text gets a
// closing full stop.
struct ModelSetRead
{
    QString Columns;
    QList<QStringList*> Lists;
    QList<bool> FullStops;
    // The same columns in a row of the shared read (TfrmExportManualWelbo::FSharedPlaced).
    QList<int> SharedColumns;
};

// The shared read's select list: the type first, then what any reader of the family selects,
// then the object's id (the definitions of the relationships' ends, FSharedConnected).
const QString kPlacedSharedColumns = QStringLiteral(
    "dbObject.ObjectType, dbObject.Name, dbObject.Description, dbObject.Link1, dbObject.Link2, dbObject.Link3,"
    " dbModel.Name, dbObject.ObjectID");

// The statement of the family over the set: its joins, and the type where one is asked.
QString welboModelSetStatement(AdoQuery* pQuery, const QString& pColumns, const QStringList& pModelSet,
                               const QString& pTypeCondition, kSqlParams& pParams)
{
    return QStringLiteral("SELECT ") + pColumns + QStringLiteral(" FROM ") + kwelbo::cPlacedTables(pQuery)
           + QStringLiteral(" WHERE ") + kmanual::cModelCondition(QStringLiteral("dbModel.ModelID"), pModelSet, pParams)
           + QStringLiteral(
               " AND dbModel.ModelID = dbObjectOcc.ModelID"
               " AND dbObjectOcc.ObjectID = dbObject.ObjectID")
           + pTypeCondition;
}

// "SELECT DISTINCT <columns> FROM dbModel, dbObjectOcc, dbObject WHERE <the set> ... AND
// dbObject.ObjectType = <type> ORDER BY dbObject.Name ASC", its distinct rows and their order
// made here (kmanual::cDistinctOrdered).
bool welboReadModelSet(TfrmExportManualWelbo& pDialog, int pObjectType, const ModelSetRead& pRead,
                       const QStringList& pModelSet)
{
    auto clearAll = [&] {
        for (QStringList* list : pRead.Lists)
            list->clear();
    };
    clearAll();
    return kmanual::cSilent(
        false,
        [&] {
            if (pModelSet.isEmpty())
                return true;
            QList<QVariantList> rows;
            if (const auto shared = pDialog.FSharedPlaced(pModelSet)) {
                // The type's rows of the read of every type, in the order they came: the joins
                // are the same, and so is their order.
                for (const QVariantList& row : *shared) {
                    if (row.at(0).toInt() != pObjectType)
                        continue;
                    QVariantList values;
                    for (const int column : pRead.SharedColumns)
                        values << row.at(column);
                    rows << values;
                }
            } else {
                kSqlParams params;
                const QString sql = welboModelSetStatement(pDialog.Query, pRead.Columns, pModelSet,
                                                           QStringLiteral(" AND dbObject.ObjectType = ")
                                                               + QString::number(pObjectType),
                                                           params);
                kmanual::cOpen(pDialog.Query, sql, params);
                rows = kmanual::cReadRows(pDialog.Query, int(pRead.Lists.size()));
            }
            kmanual::cDistinctOrdered(pDialog.Query, rows, {0});
            for (const QVariantList& row : rows)
                for (int column = 0; column < pRead.Lists.size(); ++column)
                    pRead.Lists[column]->append(
                        TfrmExportManualWelbo::FNormalizeText(row.at(column).toString(), true, pRead.FullStops[column]));
            return true;
        },
        clearAll);
}

}  // namespace

bool TfrmExportManualWelbo::FRead_ObjectsInAllocatedModels(const QString& pModelID, int pObjectType,
                                                           QStringList& pNames, QStringList& pDescriptions)
{
    pNames.clear();
    pDescriptions.clear();
    const QStringList set = FAllocatedModelSet(pModelID);
    return welboReadModelSet(*this, pObjectType,
                             {QStringLiteral("dbObject.Name, dbObject.Description"), {&pNames, &pDescriptions}, {false, true}, {1, 2}},
                             set);
}

bool TfrmExportManualWelbo::FRead_ObjectsWithModelInAllocatedModels(const QString& pModelID, int pObjectType,
                                                                    QStringList& pNames, QStringList& pDescriptions,
                                                                    QStringList& pModelNames)
{
    pNames.clear();
    pDescriptions.clear();
    pModelNames.clear();
    const QStringList set = FAllocatedModelSet(pModelID);
    return welboReadModelSet(*this, pObjectType,
                             {QStringLiteral("dbObject.Name, dbObject.Description, dbModel.Name"),
                              {&pNames, &pDescriptions, &pModelNames},
                              {false, true, false},
                              {1, 2, 6}},
                             set);
}

bool TfrmExportManualWelbo::FRead_ObjectsWithLinksInAllocatedModels(const QString& pModelID, int pObjectType,
                                                                    QStringList& pNames, QStringList& pDescriptions,
                                                                    QStringList& pLinks1, QStringList& pLinks2,
                                                                    QStringList& pLinks3)
{
    for (QStringList* list : {&pNames, &pDescriptions, &pLinks1, &pLinks2, &pLinks3})
        list->clear();
    const QStringList set = FAllocatedModelSet(pModelID);
    return welboReadModelSet(
        *this, pObjectType,
        {QStringLiteral("dbObject.Name, dbObject.Description, dbObject.Link1, dbObject.Link2, dbObject.Link3"),
         {&pNames, &pDescriptions, &pLinks1, &pLinks2, &pLinks3},
         {false, true, false, false, false},
         {1, 2, 3, 4, 5}},
        set);
}

TfrmExportManualWelbo::FSharedReads::FSharedReads(TfrmExportManualWelbo& pDialog) : mDialog(pDialog)
{
    mDialog.mSharedRows = std::make_unique<FSharedRows>();
}

TfrmExportManualWelbo::FSharedReads::~FSharedReads()
{
    mDialog.mSharedRows.reset();
}

std::optional<QList<QVariantList>> TfrmExportManualWelbo::FSharedPlaced(const QStringList& pModelSet)
{
    if (!mSharedRows)
        return std::nullopt;
    const QString key = pModelSet.join(QChar(0));
    const auto known = mSharedRows->Placed.constFind(key);
    if (known != mSharedRows->Placed.constEnd())
        return *known;
    kSqlParams params;
    kmanual::cOpen(Query, welboModelSetStatement(Query, kPlacedSharedColumns, pModelSet, QString(), params), params);
    const QList<QVariantList> rows = kmanual::cReadRows(Query, 8);
    mSharedRows->Placed.insert(key, rows);
    return rows;
}
