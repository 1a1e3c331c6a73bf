/*
 * Reads, inserts and deletes dbModel rows through the caller's AdoQuery. The getters for one
 * column go through modelText or modelInteger, which bind the model id and turn a failed open, an
 * empty result or an exception into an empty text or 0. kfgGetSubModels and kfgGetSubModelsBelow
 * call each other to walk down the ModelIDParent links, with the caller's two lists as their
 * shared memory of what was visited. Since the same query object is reopened for each SELECT, a
 * result has to be copied out before the next call.
 */
#include "repository/kfgRecords.h"

#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kRecordsShared.h"

using namespace krecords;

namespace {

// Has to match the :ModelID placeholder, without the colon, in each SELECT handed to openModel.
const QString modelIdName = QStringLiteral("ModelID");

// Opens a one-model SELECT; false when it fails.
bool openModel(AdoQuery* pQuery, const QString& pSql, const QString& pModelId)
{
    return kfgQueryOpen(pQuery, pSql, {{modelIdName, pModelId}});
}

// An empty return can mean a missing model, a failed read or an empty column; the caller cannot
// tell these apart.
QString modelText(AdoQuery* pQuery, const QString& pSql, const QString& pModelId)
{
    try {
        // The open is tested first, so that RecordCount is not asked about a query that failed to
        // open.
        if (!openModel(pQuery, pSql, pModelId) || pQuery->RecordCount() <= 0)
            return QString();
        return readText(pQuery, 0);
    } catch (...) {
        return QString();
    }
}

// Numeric twin of modelText: 0 stands for a stored 0 as well as for a missing model or a failed
// read.
int modelInteger(AdoQuery* pQuery, const QString& pSql, const QString& pModelId)
{
    try {
        if (!openModel(pQuery, pSql, pModelId) || pQuery->RecordCount() <= 0)
            return 0;
        return readInteger(pQuery, 0);
    } catch (...) {
        return 0;
    }
}

}  // namespace

bool kfgInsertModel(AdoQuery* pQuery, const QString& pModelId, const QString& pGroupId, const QString& pModelIdParent,
                    const QString& pName, int pModelType, int pModelLevel, const QString& pDescription,
                    const QString& pUser, const QString& pMachine)
{
    return insertRow(pQuery, QStringLiteral("dbModel"),
                     modelRow(pModelId, pGroupId, pModelIdParent, pName, pModelType, pModelLevel, pDescription, pUser,
                              pMachine));
}

QString kfgGetModelName(AdoQuery* pQuery, const QString& pModelId)
{
    return modelText(pQuery, QStringLiteral("SELECT Name FROM dbModel WHERE ModelID=:ModelID"), pModelId);
}

int kfgGetModelType(AdoQuery* pQuery, const QString& pModelId)
{
    return modelInteger(pQuery, QStringLiteral("SELECT ModelType FROM dbModel WHERE ModelID=:ModelID"), pModelId);
}

int kfgGetModelLevel(AdoQuery* pQuery, const QString& pModelId)
{
    return modelInteger(pQuery, QStringLiteral("SELECT ModelLevel FROM dbModel WHERE ModelID=:ModelID"), pModelId);
}

// Any non-zero FlagOpen counts as open; a missing model or a failed read gives 0 and so reads as
// not open.
bool kfgGetModelFlagOpen(AdoQuery* pQuery, const QString& pModelId)
{
    return modelInteger(pQuery, QStringLiteral("SELECT FlagOpen FROM dbModel WHERE ModelID=:ModelID"), pModelId) != 0;
}

bool kfgModelExists(AdoQuery* pQuery, const QString& pModelId)
{
    // Any row counts: a duplicated id is still a model that exists.
    try {
        return openModel(pQuery, QStringLiteral("SELECT ModelType FROM dbModel WHERE ModelID=:ModelID"), pModelId) &&
               pQuery->RecordCount() > 0;
    } catch (...) {
        return false;
    }
}

QString kfgGetModelGroupID(AdoQuery* pQuery, const QString& pModelId)
{
    return modelText(pQuery, QStringLiteral("SELECT GroupID FROM dbModel WHERE ModelID=:ModelID"), pModelId);
}

// On MariaDB the FOR UPDATE keeps the model's row locked until the transaction ends, so the call
// belongs inside the transaction that does the write.
QString kfgGetModelGroupIDForWrite(AdoQuery* pQuery, const QString& pModelId)
{
    // SQLite has one writer at a time already.
    const bool server = pQuery && pQuery->Connection() && pQuery->Connection()->Driver() == AdoDriver::MariaDB;
    return modelText(pQuery,
                     server ? QStringLiteral("SELECT GroupID FROM dbModel WHERE ModelID=:ModelID FOR UPDATE")
                            : QStringLiteral("SELECT GroupID FROM dbModel WHERE ModelID=:ModelID"),
                     pModelId);
}

QString kfgGetModelIDParent(AdoQuery* pQuery, const QString& pModelId)
{
    return modelText(pQuery, QStringLiteral("SELECT ModelIDParent  FROM dbModel  WHERE ModelID=:ModelID"), pModelId);
}

// Appends the models below pModelId, at any depth, and their groups. The lists are not cleared:
// ids already in pModelIds count as visited and are not descended into.
void kfgGetSubModels(AdoQuery* pQuery, const QString& pModelId, QStringList* pGroupIds, QStringList* pModelIds)
{
    if (pQuery == nullptr || pGroupIds == nullptr || pModelIds == nullptr)
        return;
    // The rows are copied out first because the recursion reopens pQuery and would lose a result
    // still being walked.
    QList<QPair<QString, QString>> children;
    try {
        if (!kfgQueryOpen(pQuery,
                          QStringLiteral("SELECT GroupID, ModelID  FROM dbModel  WHERE ModelIDParent=:ModelIDParent"),
                          {{QStringLiteral("ModelIDParent"), pModelId}}))
            return;
        const int count = pQuery->RecordCount();
        pQuery->First();
        for (int row = 0; row < count; ++row) {
            children.append({readText(pQuery, 0), readText(pQuery, 1)});
            pQuery->Next();
        }
    } catch (...) {
    }
    // After an exception part way through the rows, the walk goes on with the children read so
    // far.
    kfgGetSubModelsBelow(pQuery, children, pGroupIds, pModelIds);
}

// Entry point for a caller that already holds one level of (group, model) pairs; deeper levels are
// read by kfgGetSubModels.
void kfgGetSubModelsBelow(AdoQuery* pQuery, const QList<QPair<QString, QString>>& pChildren, QStringList* pGroupIds,
                          QStringList* pModelIds)
{
    if (pQuery == nullptr || pGroupIds == nullptr || pModelIds == nullptr)
        return;
    QStringList descend;
    for (const auto& [groupId, childId] : pChildren) {
        if (childId.isEmpty())
            continue;
        if (!pGroupIds->contains(groupId))
            pGroupIds->append(groupId);
        // Descending just into newly added ids ends the recursion on a loop. If A and B are each
        // other's parent and the walk starts at A, it adds B, then A, then finds B already listed
        // and stops.
        if (!pModelIds->contains(childId)) {
            pModelIds->append(childId);
            descend.append(childId);
        }
    }
    // Runs after the whole level is listed, so siblings come before their descendants: children B
    // and C, with D under B, give B, C, D.
    for (const QString& child : descend)
        kfgGetSubModels(pQuery, child, pGroupIds, pModelIds);
}

// An empty list returns false, the same answer as a failed deletion.
bool kfgDeleteModels(AdoQuery* pQuery, const QStringList& pModelIds)
{
    if (pQuery == nullptr || pModelIds.isEmpty())
        return false;
    // One parameter set serves all six statements, as each condition lists the same ids and just
    // the column differs.
    const kSqlParams params = kfgInConditionParams(pModelIds);
    const auto in = [&](const QString& pColumn) { return kfgSQLInCondition(pColumn, &pModelIds); };
    return kfgRunInTransaction(pQuery, [&]() {
        // Zero affected rows is fine; a negative count stops the chain and makes the step return
        // false. Occurrences and references go before the dbModel rows they point to. Submodels
        // that are not in the list stay, with ModelIDParent set to NULL.
        return kfgSQLDelete(pQuery, QStringLiteral("dbConnectorOcc"), in(QStringLiteral("ModelID")), params) >= 0 &&
               kfgSQLDelete(pQuery, QStringLiteral("dbObjectOcc"), in(QStringLiteral("ModelID")), params) >= 0 &&
               kfgSQLUpdate(pQuery, QStringLiteral("dbObject"), QStringLiteral("ModelIDChild=NULL"),
                            in(QStringLiteral("ModelIDChild")), params) >= 0 &&
               kfgSQLUpdate(pQuery, QStringLiteral("dbObject"), QStringLiteral("ModelIDAlloc=NULL"),
                            in(QStringLiteral("ModelIDAlloc")), params) >= 0 &&
               kfgSQLUpdate(pQuery, QStringLiteral("dbModel"), QStringLiteral("ModelIDParent=NULL"),
                            in(QStringLiteral("ModelIDParent")), params) >= 0 &&
               kfgSQLDelete(pQuery, QStringLiteral("dbModel"), in(QStringLiteral("ModelID")), params) >= 0;
    });
}
