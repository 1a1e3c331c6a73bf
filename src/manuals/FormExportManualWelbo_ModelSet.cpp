// The Welbo readers that look into the allocated models of the objects of a subprocess.

#include "manuals/FormExportManualWelbo.h"

#include "manuals/kWelboReading.h"

#include <QList>
#include <QSet>

bool TfrmExportManualWelbo::FRead_AllocatedModels(const QString& pModelID, QStringList& pModelIDs)
{
    pModelIDs.clear();
    return kwelbo::cSilent(
        [&] {
            kwelbo::cOpen(Query,
                          QStringLiteral("SELECT ModelIDAlloc FROM dbModel, dbObjectOcc, dbObject"
                                         " WHERE dbModel.ModelID = :ModelID"
                                         " AND dbModel.ModelID = dbObjectOcc.ModelID"
                                         " AND dbObjectOcc.ObjectID = dbObject.ObjectID"
                                         " AND dbObject.ModelIDAlloc IS NOT NULL"),
                          {{QStringLiteral("ModelID"), pModelID}});
            const int rows = kwelbo::cRows(Query);
            for (int row = 0; row < rows; ++row) {
                pModelIDs.append(kwelbo::cText(Query, 0));
                kwelbo::cNext(Query);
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
    // Each distinct id is bound once: an id repeats once per occurrence, which changes no result
    // but could pass the database's limit of bound values.
    QStringList distinct;
    QSet<QString> seen;
    for (const QString& id : ids)
        if (!seen.contains(id)) {
            seen.insert(id);
            distinct.append(id);
        }
    return distinct;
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
    return kwelbo::cSilent(
        [&] {
            if (pModelSet.isEmpty())
                return true;
            const QString sql = pRead.Select +
                                QStringLiteral(" FROM dbModel, dbObjectOcc, dbObject WHERE ") +
                                kfgSQLInCondition(QStringLiteral("dbModel.ModelID"), &pModelSet) +
                                QStringLiteral(" AND dbModel.ModelID = dbObjectOcc.ModelID"
                                               " AND dbObjectOcc.ObjectID = dbObject.ObjectID"
                                               " AND dbObject.ObjectType = ") +
                                QString::number(pObjectType) + QStringLiteral(" ORDER BY dbObject.Name ASC");
            kwelbo::cOpen(pDialog.Query, sql, kfgInConditionParams(pModelSet));
            const int rows = kwelbo::cRows(pDialog.Query);
            for (int row = 0; row < rows; ++row) {
                for (int column = 0; column < pRead.Lists.size(); ++column)
                    pRead.Lists[column]->append(TfrmExportManualWelbo::FNormalizeText(
                        kwelbo::cText(pDialog.Query, column), true, pRead.FullStops[column]));
                kwelbo::cNext(pDialog.Query);
            }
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
