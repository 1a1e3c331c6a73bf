#include "repairs/kClassObjConsolidate.h"

#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "repairs/kToolsStatements.h"
#include "repository/kfgRecords.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <algorithm>

kClassObjConsolidate::kClassObjConsolidate(AdoQuery* pListQuery, AdoQuery* pWorkQuery, const QString& pRepositoryID)
    : pListQuery(pListQuery), pWorkQuery(pWorkQuery), RepositoryID(pRepositoryID)
{
}

void kClassObjConsolidate::FOpenCandidates(int pObjectType, const QString& pExcept)
{
    // Only the group may lead SQLite to the rows (a unary plus keeps a column's index out of the
    // plan; the server ignores it): without statistics it took the type's index, which holds a
    // type's objects of every project, and with them the index of ModelIDChild, whose average
    // hides that nearly every object has none.
    QString sql = QStringLiteral("SELECT Name, ObjectID FROM dbObject WHERE GroupID=:GroupID AND +ObjectType=:ObjectType "
                                 "AND +ModelIDChild IS NULL AND +ModelIDAlloc IS NULL");
    kSqlParams params{{QStringLiteral("GroupID"), RepositoryID}, {QStringLiteral("ObjectType"), pObjectType}};
    if (pExcept.isNull()) {
        sql += QStringLiteral(" ORDER BY Name ASC, Description DESC");
    } else {
        sql += QStringLiteral(" AND ObjectID<>:Survivor");
        params.append({QStringLiteral("Survivor"), pExcept});
    }
    ktools::open(pListQuery, sql, params);
}

bool kClassObjConsolidate::cPlanSimilarNames(const QString& pName, int pObjectType)
{
    Plan.clear();
    const QString key = kfgGetTextKey(pName);
    FOpenCandidates(pObjectType, QString());
    QString survivor;
    for (pListQuery->First(); !pListQuery->Eof(); pListQuery->Next())
        if (kfgGetTextKey(ktools::text(pListQuery, 0)) == key) {
            survivor = ktools::text(pListQuery, 1);
            break;
        }
    if (survivor.isNull())
        return false;
    FOpenCandidates(pObjectType, survivor);
    for (pListQuery->First(); !pListQuery->Eof(); pListQuery->Next())
        if (kfgGetTextKey(ktools::text(pListQuery, 0)) == key)
            Plan.emplace_back(survivor, ktools::text(pListQuery, 1));
    return true;
}

void kClassObjConsolidate::cPlanObjectType(int pObjectType)
{
    Plan.clear();
    FOpenCandidates(pObjectType, QString());
    std::vector<std::pair<QString, QString>> keyed;
    keyed.reserve(pListQuery->RecordCount());
    for (pListQuery->First(); !pListQuery->Eof(); pListQuery->Next())
        keyed.emplace_back(kfgGetTextKey(ktools::text(pListQuery, 0)), ktools::text(pListQuery, 1));
    // Keys are compared exactly, so that every group stays together; within a group the ids
    // in text order without case, the first being the survivor.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& pA, const auto& pB) {
        if (pA.first != pB.first)
            return pA.first < pB.first;
        const int order = QString::compare(pA.second, pB.second, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : pA.second < pB.second;
    });
    const QString* groupKey = nullptr;
    QString survivor;
    for (const auto& [key, id] : keyed) {
        if (!groupKey || key != *groupKey) {
            groupKey = &key;
            survivor = id;
        } else {
            Plan.emplace_back(survivor, id);
        }
    }
}

QStringList kClassObjConsolidate::cMergedObjects() const
{
    QStringList merged;
    for (const auto& pair : Plan)
        merged << pair.second;
    return merged;
}

int kClassObjConsolidate::cMerge()
{
    if (Plan.empty())
        return 0;
    try {
        AdoTransaction transaction(*pWorkQuery->Connection());
        for (const auto& [survivor, merged] : Plan)
            if (!kfgMergeObject(pWorkQuery, survivor, merged)) {
                kfgLogError(QStringLiteral("kClassObjConsolidate::cMerge: ") + merged + QStringLiteral(" not merged"));
                return -1;
            }
        transaction.cCommit();
        return int(Plan.size());
    } catch (const std::exception& error) {
        kfgLogError(QStringLiteral("kClassObjConsolidate::cMerge: ") + QString::fromUtf8(error.what()));
        return -1;
    }
}
