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

// One reader of the family: the select list, the lists it fills (in select-list order) and,
// for each, whether the text gets a closing full stop.
struct ModelSetRead
{
    QString Select;
    QList<QStringList*> Lists;
    QList<bool> FullStops;
};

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
            const QString sql = pRead.Select + QStringLiteral(" FROM ") + kwelbo::cPlacedTables(pDialog.Query)
                                + QStringLiteral(" WHERE ")
                                + kmanual::cModelCondition(QStringLiteral("dbModel.ModelID"), pModelSet, params)
                                + QStringLiteral(
                                    " AND dbModel.ModelID = dbObjectOcc.ModelID"
                                    " AND dbObjectOcc.ObjectID = dbObject.ObjectID"
                                    " AND dbObject.ObjectType = ")
                                + QString::number(pObjectType) + QStringLiteral(" ORDER BY dbObject.Name ASC");
            kmanual::cOpen(pDialog.Query, sql, params);
            kwelbo::cAppendRows(pDialog.Query, pRead.Lists, pRead.FullStops);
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
                             {QStringLiteral("SELECT DISTINCT dbObject.Name, dbObject.Description"),
                              {&pNames, &pDescriptions},
                              {false, true}},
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
                             {QStringLiteral("SELECT DISTINCT dbObject.Name, dbObject.Description, dbModel.Name"),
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
        {QStringLiteral("SELECT DISTINCT dbObject.Name, dbObject.Description, dbObject.Link1, dbObject.Link2, "
                        "dbObject.Link3"),
         {&pNames, &pDescriptions, &pLinks1, &pLinks2, &pLinks3},
         {false, true, false, false, false}},
        set);
}
