/*
 * Lists the models above, below and linked to a model by reading dbModel, dbObjectOcc and dbObject
 * through a single query object. The two collecting functions follow the parent links, one upwards
 * in a loop and the other downwards by recursion, and let a failed statement raise. kfgExpandScope
 * repeats kfgModelLinksExpand, which reports failure as false instead. As each step reopens the
 * caller's query, scopeRows copies a result out completely before anything else runs.
 */
#include "core/kfgModelScope.h"

#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgMessages.h"
#include "util/kfgPaths.h"

#include <QSet>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

// Upper bound on the passes of kfgExpandScope, which ends sooner once a pass finds no new id.
constexpr int kScopeMaxPasses = 99;

// scopeRows turns null into an empty text, so a null, blank or "0" column counts as no model.
bool scopeIsModelId(const QString& pId)
{
    return !pId.isEmpty() && pId != QLatin1String("0");
}

// The rows of a statement as texts, the given number of columns each; raises when it fails.
QList<QStringList> scopeRows(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams, int pColumns)
{
    // Raising here keeps an empty list unambiguous for the callers: the statement ran and found no
    // rows.
    if (!kfgQueryOpen(pQuery, pSql, pParams))
        throw std::runtime_error("model scope query failed");
    QList<QStringList> rows;
    const int count = pQuery->RecordCount();
    pQuery->First();
    for (int row = 0; row < count; ++row) {
        QStringList values;
        for (int column = 0; column < pColumns; ++column) {
            const AdoField* field = pQuery->Fields(column);
            // Trimming lets ids be compared as plain strings in the sets and lists below, whatever
            // padding the column returns.
            values << (field->IsNull() ? QString() : field->AsString().trimmed());
        }
        rows << values;
        pQuery->Next();
    }
    return rows;
}

// The model's parent: a pair (exists, parent id).
std::pair<bool, QString> scopeParentOf(AdoQuery* pQuery, const QString& pModelId)
{
    const QList<QStringList> rows =
        scopeRows(pQuery, QStringLiteral("SELECT ModelIDParent FROM dbModel WHERE ModelID=:ModelID"),
                  {{QStringLiteral("ModelID"), pModelId}}, 1);
    if (rows.isEmpty())
        return {false, QString()};
    // A first-level model gives true with an empty or "0" parent; only a missing row gives false.
    return {true, rows.first().first()};
}

// Recursive walk with one pSeen for the whole tree. If A has children B and C in name order, and B
// has child D, the list becomes B, D, C.
void scopeCollectChildren(AdoQuery* pQuery, const QString& pModelId, QStringList& pList, QSet<QString>& pSeen)
{
    // Held in a local list because the recursive call below reopens pQuery while this level is
    // still being walked.
    QList<QStringList> children =
        scopeRows(pQuery, QStringLiteral("SELECT ModelID, Name FROM dbModel WHERE ModelIDParent=:ModelIDParent"),
                  {{QStringLiteral("ModelIDParent"), pModelId}}, 2);
    // The order the explorer shows them in: by name, as the tree sorts its nodes.
    std::stable_sort(children.begin(), children.end(), [](const QStringList& pA, const QStringList& pB) {
        return QString::localeAwareCompare(pA[1], pB[1]) < 0;
    });
    for (const QStringList& child : children) {
        const QString& childId = child[0];
        // A damaged parent chain that loops back is followed once, not for ever.
        if (!scopeIsModelId(childId) || pSeen.contains(childId))
            continue;
        // Marked before descending, so a deeper row that names this model again is skipped.
        pSeen.insert(childId);
        pList << childId;
        scopeCollectChildren(pQuery, childId, pList, pSeen);
    }
}

}  // namespace

void kfgCollectAncestorIDs(AdoQuery* pQuery, const QString& pModelId, QStringList& pList)
{
    // Holds the start model too, so a chain that loops back to it ends without listing it. With
    // parents 7 to 5, 5 to 3 and 3 to "0", starting at 7 appends 5, then 3.
    QSet<QString> seen{pModelId};
    QString current = scopeParentOf(pQuery, pModelId).second;
    while (scopeIsModelId(current) && !seen.contains(current)) {
        const auto [exists, parent] = scopeParentOf(pQuery, current);
        // A parent id that names no model is where the explorer stops placing the model, too.
        if (!exists)
            break;
        seen.insert(current);
        pList << current;
        current = parent;
    }
}

void kfgCollectDescendantIDs(AdoQuery* pQuery, const QString& pModelId, QStringList& pList)
{
    QSet<QString> seen{pModelId};
    scopeCollectChildren(pQuery, pModelId, pList, seen);
}

bool kfgModelAncestors(AdoQuery* pQuery, const QString& pModelId, QStringList& pAncestors)
{
    pAncestors.clear();
    return kfgGuarded("TfrmMDI::FModelAncestors", false, [&] {
        // The tests run left to right: the query is checked for null before scopeParentOf uses it.
        if (!pQuery || !scopeIsModelId(pModelId) || !scopeParentOf(pQuery, pModelId).first)
            return false;
        kfgCollectAncestorIDs(pQuery, pModelId, pAncestors);
        return true;
    });
}

bool kfgModelScope(AdoQuery* pQuery, const QString& pModelId, QStringList& pAncestors, QStringList& pScope)
{
    pAncestors.clear();
    pScope.clear();
    return kfgGuarded("TfrmMDI::FModelScope", false, [&] {
        if (!pQuery || !scopeIsModelId(pModelId) || !scopeParentOf(pQuery, pModelId).first)
            return false;
        kfgCollectAncestorIDs(pQuery, pModelId, pAncestors);
        // Must come before kfgExpandScope, which takes the sub-models already in pScope as its
        // first frontier.
        kfgCollectDescendantIDs(pQuery, pModelId, pScope);
        kfgExpandScope(pQuery, pScope, pModelId, false, false);
        return true;
    });
}

bool kfgModelLinksExpand(AdoQuery* pQuery, const QStringList& pFrontier, bool pProcessObjectsOnly,
                         bool pProcessModelsOnly, QStringList& pNewIds, QStringList& pScope)
{
    // Cleared before the null test, so a refused call leaves no ids from an earlier pass and the
    // loop in kfgExpandScope ends.
    pNewIds.clear();
    if (!pQuery)
        return false;
    QString sql = QStringLiteral("SELECT dbObject.ModelIDChild, dbObject.ModelIDAlloc")
                  + QStringLiteral(" FROM dbObjectOcc, dbObject") + QStringLiteral(" WHERE dbObjectOcc.ModelID=:ModelID")
                  + QStringLiteral(" AND dbObjectOcc.ObjectID = dbObject.ObjectID");
    if (pProcessObjectsOnly)
        sql += QStringLiteral(" AND dbObject.ObjectType IN (") + QStringLiteral("5") + u',' + QStringLiteral("10") + u','
               + QStringLiteral("7") + u')';
    // True only for an id new to the scope. Objects placed several times return the same link
    // repeatedly, and the repeats are dropped here.
    const auto addNew = [&](const QString& pId) {
        if (!scopeIsModelId(pId) || pScope.contains(pId))
            return false;
        pScope << pId;
        pNewIds << pId;
        return true;
    };
    try {
        for (const QString& modelId : pFrontier) {
            if (pProcessModelsOnly) {
                // A model of another type stays in the scope; only the links of its objects are
                // not followed.
                const int modelType = kfgGetModelType(pQuery, modelId);
                if (modelType != 10 && modelType != 231)
                    continue;
            }
            const QList<QStringList> links = scopeRows(pQuery, sql, {{QStringLiteral("ModelID"), modelId}}, 2);
            for (const QStringList& link : links) {
                // Only a new sub-level model brings its sub-models; an allocated one is added
                // alone. For the link (12, 30), where 12 has sub-model 13, an empty scope gains
                // 12, 13 and 30, but a scope already holding 12 gains only 30.
                if (addNew(link[0])) {
                    QStringList subModels;
                    kfgCollectDescendantIDs(pQuery, link[0], subModels);
                    for (const QString& subModel : subModels)
                        addNew(subModel);
                }
                addNew(link[1]);
            }
        }
    } catch (...) {
        return false;
    }
    return true;
}

bool kfgExpandScope(AdoQuery* pQuery, QStringList& pScope, const QString& pModelId, bool pProcessObjectsOnly,
                    bool pProcessModelsOnly)
{
    // A copy, since pScope grows while the frontier is being read. The start model joins the
    // frontier so that its own objects are searched, without being put in the scope here.
    QStringList frontier = pScope;
    kfgListAddUnique(frontier, pModelId);
    QStringList newIds;
    for (int pass = 0; pass < kScopeMaxPasses; ++pass) {
        // A failed query ends that pass's search; what it found so far still leads on.
        kfgModelLinksExpand(pQuery, frontier, pProcessObjectsOnly, pProcessModelsOnly, newIds, pScope);
        if (newIds.isEmpty())
            break;
        // Copied, because the next pass clears newIds before it reads the frontier.
        frontier = newIds;
    }
    return true;
}
