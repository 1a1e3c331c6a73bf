#include "repository/kfgRecords.h"

#include "platform/AdoCollation.h"
#include "platform/AdoConnection.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgBatch.h"
#include "util/kfgConvert.h"

#include <QSet>

namespace {

// The ids once each, in their order; a null text binds as the empty text, as the look-up of one
// id binds it.
QStringList setsDistinct(const QStringList& pIds)
{
    QStringList distinct;
    QSet<QString> seen;
    seen.reserve(pIds.size());
    for (const QString& id : pIds) {
        const QString text = id.isNull() ? QStringLiteral("") : id;
        if (!seen.contains(text)) {
            seen.insert(text);
            distinct << text;
        }
    }
    return distinct;
}

QString setsKey(AdoCollation* pCollation, const QString& pText)
{
    return pCollation ? pCollation->cKey(pText) : pText;
}

AdoCollation* setsCollation(AdoQuery* pQuery)
{
    return pQuery && pQuery->Connection() ? &pQuery->Connection()->Collation() : nullptr;
}

// pSql gives each matched id with its count ("SELECT id, COUNT(*) ... IN ({IN}) GROUP BY id"); the
// count of every id given, under the group the database put it in.
bool setsCountBy(AdoQuery* pQuery, const QString& pSql, const QStringList& pIds, const kSqlParams& pParams,
                 QHash<QString, int>& pCounts)
{
    pCounts.clear();
    if (pQuery == nullptr)
        return false;
    const QStringList ids = setsDistinct(pIds);
    if (ids.isEmpty())
        return true;
    try {
        AdoCollation* collation = setsCollation(pQuery);
        QHash<QString, int> byKey;
        // A group met again in a later batch (an id of another case there) has the same count.
        kfgBatchReadIn(
            pQuery, pSql, kfgBatchValues(ids),
            [&](AdoQuery& pRow) { byKey.insert(setsKey(collation, pRow.Fields(0)->AsString()), pRow.Fields(1)->AsInteger()); },
            pParams);
        pCounts.reserve(ids.size());
        for (const QString& id : ids)
            pCounts.insert(id, byKey.value(setsKey(collation, id), 0));
        return true;
    } catch (...) {
        pCounts.clear();
        return false;
    }
}

}  // namespace

namespace {

// On MariaDB the count of a locking read: it sees the occurrences other users committed since the
// transaction began, and holds them (and the room for new ones) until it ends.
QString setsLocking(AdoQuery* pQuery, bool pLocking)
{
    return pLocking && pQuery && pQuery->Connection() && pQuery->Connection()->Driver() == AdoDriver::MariaDB
               ? QStringLiteral(" LOCK IN SHARE MODE")
               : QString();
}

}  // namespace

bool kfgCountObjOccOf(AdoQuery* pQuery, const QStringList& pObjectIds, QHash<QString, int>& pCounts, bool pLocking)
{
    return setsCountBy(pQuery,
                       QStringLiteral("SELECT ObjectID, COUNT(*) FROM dbObjectOcc WHERE ObjectID IN ({IN}) GROUP BY ObjectID")
                           + setsLocking(pQuery, pLocking),
                       pObjectIds, {}, pCounts);
}

bool kfgCountCxnOccOf(AdoQuery* pQuery, const QStringList& pConnectorIds, QHash<QString, int>& pCounts, bool pLocking)
{
    return setsCountBy(pQuery,
                       QStringLiteral("SELECT ConnectorID, COUNT(*) FROM dbConnectorOcc WHERE ConnectorID IN ({IN}) GROUP BY ConnectorID")
                           + setsLocking(pQuery, pLocking),
                       pConnectorIds, {}, pCounts);
}

kObjOccDeleteFacts kfgReadObjOccDeleteFacts(AdoQuery* pQuery, const QString& pModelId,
                                            const QList<kObjOccDeleteCandidate>& pCandidates)
{
    kObjOccDeleteFacts facts;
    facts.ModelId = pModelId;
    QStringList objects, models;
    for (const kObjOccDeleteCandidate& candidate : pCandidates) {
        if (kfgIsNullID(candidate.ChildModelId) && kfgIsNullID(candidate.AllocModelId))
            continue;
        objects << candidate.ObjectId;
        for (const QString& modelId : {candidate.ChildModelId, candidate.AllocModelId})
            if (!kfgIsNullID(modelId))
                models << modelId;
    }
    if (objects.isEmpty()) {
        facts.Read = facts.ParentsRead = true;
        return facts;
    }
    if (!setsCountBy(pQuery,
                     QStringLiteral("SELECT ObjectID, COUNT(*) FROM dbObjectOcc WHERE ModelID=:CurrentModel AND ObjectID IN "
                                    "({IN}) GROUP BY ObjectID"),
                     objects, {{QStringLiteral("CurrentModel"), pModelId.isNull() ? QStringLiteral("") : pModelId}},
                     facts.InModel))
        return facts;
    facts.Read = true;
    try {
        AdoCollation* collation = setsCollation(pQuery);
        // The first row of each model id, as the look-up of one id reads it.
        QHash<QString, QString> parentByKey;
        kfgBatchReadIn(pQuery, QStringLiteral("SELECT ModelID, ModelIDParent FROM dbModel WHERE ModelID IN ({IN})"),
                       kfgBatchValues(setsDistinct(models)), [&](AdoQuery& pRow) {
                           const QString key = setsKey(collation, pRow.Fields(0)->AsString());
                           if (!parentByKey.contains(key))
                               parentByKey.insert(key, pRow.Fields(1)->AsString());
                       });
        for (const QString& modelId : models) {
            const auto parent = parentByKey.constFind(setsKey(collation, modelId));
            if (parent != parentByKey.constEnd())
                facts.ParentOf.insert(modelId, *parent);
        }
    } catch (...) {
        facts.ParentOf.clear();
        return facts;
    }
    facts.ParentsRead = true;
    return facts;
}

bool kfgCanDeleteObjOcc(const kObjOccDeleteFacts& pFacts, const QString& pObjectId, const QString& pChildModelId,
                        const QString& pAllocModelId, int pTakenBefore)
{
    if (kfgIsNullID(pChildModelId) && kfgIsNullID(pAllocModelId))
        return true;
    // Facts that could not be read answer "not deletable", as a failed statement does.
    const auto inModel = pFacts.InModel.constFind(pObjectId.isNull() ? QStringLiteral("") : pObjectId);
    if (!pFacts.Read || inModel == pFacts.InModel.constEnd())
        return false;
    if (*inModel - pTakenBefore > 1)
        return true;
    if (!pFacts.ParentsRead)
        return false;
    for (const QString& modelId : {pChildModelId, pAllocModelId}) {
        if (kfgIsNullID(modelId))
            continue;
        const auto parent = pFacts.ParentOf.constFind(modelId);
        if (parent != pFacts.ParentOf.constEnd() && *parent == pFacts.ModelId)
            return false;
    }
    return true;
}
