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
    QStringList ids;
    if (!FRead_AllocatedModels(pModelID, ids))
        return {};
    // An id repeats once per occurrence: bound once each, they keep within the database's limit
    // of bound values.
    return kmanual::cDistinct(ids);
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
};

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
            kSqlParams params;
            const QString sql = QStringLiteral("SELECT ") + pRead.Columns + QStringLiteral(" FROM ")
                                + kwelbo::cPlacedTables(pDialog.Query) + QStringLiteral(" WHERE ")
                                + kmanual::cModelCondition(QStringLiteral("dbModel.ModelID"), pModelSet, params)
                                + QStringLiteral(
                                    " AND dbModel.ModelID = dbObjectOcc.ModelID"
                                    " AND dbObjectOcc.ObjectID = dbObject.ObjectID"
                                    " AND dbObject.ObjectType = ")
                                + QString::number(pObjectType);
            kmanual::cOpen(pDialog.Query, sql, params);
            QList<QVariantList> rows = kmanual::cReadRows(pDialog.Query, int(pRead.Lists.size()));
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
                             {QStringLiteral("dbObject.Name, dbObject.Description"), {&pNames, &pDescriptions}, {false, true}},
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
                              {false, true, false}},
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
         {false, true, false, false, false}},
        set);
}
