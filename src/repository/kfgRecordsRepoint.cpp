/*
 * Points occurrences in models at another object definition and keeps the connector ends in step.
 * Each change runs as one unit in kfgRunInTransaction, and a step that fails makes the unit return
 * false. After an occurrence has moved, settleConnectors counts what the old definition still has,
 * and either carries all connector ends over and deletes it or moves just the ends drawn at that
 * occurrence. The same query object serves every step, so ids are copied out of a result before
 * the next statement runs. Two functions only read: one tests how widely an object is used, the
 * other finds a model.
 */
#include "repository/kfgRecords.h"

#include "platform/AdoQuery.h"
#include "repository/kRecordsShared.h"

using namespace krecords;

namespace {

// Moves every connector end of the old definition to the new one.
bool moveAllConnectorEnds(AdoQuery* pQuery, const QString& pNewObjectId, const QString& pOldObjectId)
{
    const QString newName = QStringLiteral("NewObjectID");
    const QString oldName = QStringLiteral("OldObjectID");
    // Zero changed rows is fine, since an object may have no connectors; only a negative count
    // stops the work. The two ends are updated separately, so a connector that leads from the old
    // definition back to itself is changed by both statements.
    return kfgQueryExec_SS(pQuery,
                           QStringLiteral("UPDATE dbConnector SET ObjectIDOrigin=:NewObjectID WHERE "
                                          "ObjectIDOrigin=:OldObjectID"),
                           newName, pNewObjectId, oldName, pOldObjectId) >= 0 &&
           kfgQueryExec_SS(pQuery,
                           QStringLiteral("UPDATE dbConnector SET ObjectIDDestiny=:NewObjectID WHERE "
                                          "ObjectIDDestiny=:OldObjectID"),
                           newName, pNewObjectId, oldName, pOldObjectId) >= 0;
}

// After one occurrence moved from the old definition to the new one: when the old definition
// has no occurrence left, all its connector ends follow and it is deleted; otherwise only the
// connectors drawn at the moved occurrence follow, so connectors of other models that still
// belong to the old definition keep it.
bool settleConnectors(AdoQuery* pQuery, const QString& pNewObjectId, const QString& pOldObjectId,
                      const QString& pObjectOccId)
{
    // The occurrence must already have been moved by the caller, or it would still be counted
    // here. An old definition with one occurrence then gives 0 and is deleted; one with three
    // gives 2 and stays.
    const int left = kfgCountObjOcc(pQuery, pOldObjectId);
    if (left < 0)
        return false;
    // The ends move before the deletion, so no connector still names the old definition when it
    // goes.
    if (left == 0)
        return moveAllConnectorEnds(pQuery, pNewObjectId, pOldObjectId) && kfgDeleteObject(pQuery, pOldObjectId) >= 0;
    const kSqlParams params{{QStringLiteral("NewObjectID"), pNewObjectId},
                            {QStringLiteral("OldObjectID"), pOldObjectId},
                            {QStringLiteral("ObjectOccID"), pObjectOccId}};
    // Each end is matched with the same end of the connector occurrence: the origin changes only
    // for connectors that start at the moved occurrence, the destination only for those that end
    // there. An end that already names some other definition is left alone.
    return kfgQueryExec(pQuery,
                        QStringLiteral("UPDATE dbConnector SET ObjectIDOrigin=:NewObjectID WHERE "
                                       "ObjectIDOrigin=:OldObjectID AND ConnectorID IN (SELECT ConnectorID FROM "
                                       "dbConnectorOcc WHERE ObjectOccIDOrigin=:ObjectOccID)"),
                        params) >= 0 &&
           kfgQueryExec(pQuery,
                        QStringLiteral("UPDATE dbConnector SET ObjectIDDestiny=:NewObjectID WHERE "
                                       "ObjectIDDestiny=:OldObjectID AND ConnectorID IN (SELECT ConnectorID FROM "
                                       "dbConnectorOcc WHERE ObjectOccIDDestiny=:ObjectOccID)"),
                        params) >= 0;
}

}  // namespace

bool kfgObjOccChangeObject(AdoQuery* pQuery, const QString& pNewObjectId, const QString& pObjectOccId,
                           const QString& pOldObjectId)
{
    if (pQuery == nullptr)
        return false;
    return kfgRunInTransaction(pQuery, [&]() {
        // pOldObjectId must be the definition the occurrence has now. It is not compared with the
        // row, and settleConnectors deletes it if it has no occurrences. An unknown occurrence
        // changes zero rows and ends the call here.
        if (kfgQueryExec_SS(pQuery, QStringLiteral("UPDATE dbObjectOcc SET ObjectID=:ObjectID WHERE ObjectOccID=:ObjectOccID"),
                            QStringLiteral("ObjectID"), pNewObjectId, QStringLiteral("ObjectOccID"), pObjectOccId) <= 0)
            return false;
        return settleConnectors(pQuery, pNewObjectId, pOldObjectId, pObjectOccId);
    });
}

bool kfgModelFirstObjOccChangeObject(AdoQuery* pQuery, const QString& pModelId, int pObjectType,
                                     int pObjectOccType, const QString& pObjectId)
{
    if (pQuery == nullptr)
        return false;
    // Free shapes and titles never stand for an object.
    const QString shapeTypes = QStringLiteral("109,94,93,97,95,96,98,99,86,87,88,89,82,83,84,85,80,81");
    return kfgRunInTransaction(pQuery, [&]() {
        // "First" means topmost, then leftmost: an occurrence at X 300, Y 50 comes before one at X
        // 100, Y 80. Only that row is used; if its symbol does not suit, no later row is tried.
        if (!kfgQueryOpen_SI(pQuery,
                             QStringLiteral("SELECT dbObject.ObjectID, dbObjectOcc.ObjectOccID, dbObjectOcc.ObjectOccType"
                                            " FROM dbObject, dbObjectOcc WHERE dbObjectOcc.ModelID=:ModelID AND  "
                                            "dbObjectOcc.ObjectID = dbObject.ObjectID AND  dbObject.ObjectType=:ObjectType"
                                            " AND  dbObjectOcc.ObjectOccType NOT IN (") +
                                 shapeTypes + QStringLiteral(") ORDER BY dbObjectOcc.PositionY, dbObjectOcc.PositionX"),
                             QStringLiteral("ModelID"), pModelId, QStringLiteral("ObjectType"), pObjectType) ||
            pQuery->RecordCount() <= 0)
            return false;
        // All three values are read now because the updates below run on the same pQuery.
        const QString oldObjectId = readText(pQuery, 0);
        const QString occurrenceId = readText(pQuery, 1);
        const int foundType = readInteger(pQuery, 2);
        int changed = -1;
        // With the same symbol only the definition changes. For example, when 10 is asked for and
        // 5 is found, the occurrence becomes a 10, while a found 11 is refused and nothing
        // changes.
        if (foundType == pObjectOccType) {
            changed = kfgQueryExec_SS(pQuery,
                                      QStringLiteral("UPDATE dbObjectOcc SET ObjectID=:ObjectID WHERE "
                                                     "ObjectOccID=:ObjectOccID"),
                                      QStringLiteral("ObjectID"), pObjectId, QStringLiteral("ObjectOccID"), occurrenceId);
        } else if ((pObjectOccType == 10 && foundType == 5) || (pObjectOccType == 5 && foundType == 10)) {
            // The two process symbols may stand for each other; the occurrence takes the given one.
            changed = kfgQueryExec(pQuery,
                                   QStringLiteral("UPDATE dbObjectOcc SET ObjectID=:ObjectID,ObjectOccType=:ObjectOccType "
                                                  "WHERE ObjectOccID=:ObjectOccID"),
                                   {{QStringLiteral("ObjectID"), pObjectId},
                                    {QStringLiteral("ObjectOccType"), pObjectOccType},
                                    {QStringLiteral("ObjectOccID"), occurrenceId}});
        } else {
            return false;
        }
        if (changed <= 0)
            return false;
        // The occurrence already belonged to this object, so there is no old definition to settle.
        if (oldObjectId == pObjectId)
            return true;
        return settleConnectors(pQuery, pObjectId, oldObjectId, occurrenceId);
    });
}

bool kfgMergeObject(AdoQuery* pQuery, const QString& pNewObjectId, const QString& pOldObjectId)
{
    // Equal ids must be refused: the last step would delete the very object that everything was
    // merged into.
    if (pQuery == nullptr || pNewObjectId == pOldObjectId)
        return false;
    return kfgRunInTransaction(pQuery, [&]() {
        // The old definition has to exist. The new one is not looked up, so the caller must pass a
        // valid id.
        if (!kfgQueryOpen(pQuery, QStringLiteral("SELECT ModelIDChild, ModelIDAlloc FROM dbObject WHERE ObjectID=:ObjectID"),
                          {{QStringLiteral("ObjectID"), pOldObjectId}}) ||
            pQuery->RecordCount() <= 0)
            return false;
        // A definition with its own sub-level or allocated model is not merged away.
        if (!readText(pQuery, 0).isEmpty() || !readText(pQuery, 1).isEmpty())
            return false;
        // The deletion comes last, once neither connectors nor occurrences refer to the old
        // definition. Counts of zero are accepted, so a definition that is drawn nowhere can be
        // merged too; a negative count stops the chain.
        return moveAllConnectorEnds(pQuery, pNewObjectId, pOldObjectId) &&
               kfgQueryExec_SS(pQuery, QStringLiteral("UPDATE dbObjectOcc SET ObjectID=:NewObjectID WHERE ObjectID=:OldObjectID"),
                               QStringLiteral("NewObjectID"), pNewObjectId, QStringLiteral("OldObjectID"),
                               pOldObjectId) >= 0 &&
               kfgDeleteObject(pQuery, pOldObjectId) >= 0;
    });
}

bool kfgObjInSeveralModels(AdoQuery* pQuery, const QString& pObjectId)
{
    try {
        if (!kfgQueryOpen(pQuery, QStringLiteral("SELECT ModelID FROM dbObjectOcc WHERE ObjectID=:ObjectID"),
                          {{QStringLiteral("ObjectID"), pObjectId}}))
            return false;
        const int count = pQuery->RecordCount();
        // The rows are occurrences, not distinct models. None or one gives false and three or more
        // give true at once; only exactly two need the closer look below.
        if (count != 2)
            return count > 2;
        // Both model ids are copied before the second query, which replaces this result.
        pQuery->First();
        const QString modelA = readText(pQuery, 0);
        pQuery->Next();
        const QString modelB = readText(pQuery, 0);
        // Two occurrences count as one when one of them lies in the object's own child or
        // allocated model.
        if (!kfgQueryOpen(pQuery,
                          QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectID=:ObjectID AND "
                                         "(ModelIDChild=:ChildModelA OR ModelIDChild=:ChildModelB OR "
                                         "ModelIDAlloc=:AllocModelA OR ModelIDAlloc=:AllocModelB)"),
                          {{QStringLiteral("ObjectID"), pObjectId},
                           {QStringLiteral("ChildModelA"), modelA},
                           {QStringLiteral("ChildModelB"), modelB},
                           {QStringLiteral("AllocModelA"), modelA},
                           {QStringLiteral("AllocModelB"), modelB}}) ||
            pQuery->RecordCount() <= 0)
            return false;
        // With occurrences in models A and B, an object whose ModelIDChild is B gives a count of 1
        // and so false; a count of 0 means neither model is its own, and the answer is true.
        return readInteger(pQuery, 0) == 0;
    } catch (...) {
        return false;
    }
}

bool kfgFindModelByTypeInGroup(AdoQuery* pQuery, const QString& pDatabaseId, const QString& pGroupName, int pModelType,
                               QString& pModelId)
{
    // The caller gets "0" rather than an empty text or its old value whenever no model is found.
    pModelId = QStringLiteral("0");
    try {
        if (!kfgQueryOpen(pQuery,
                          QStringLiteral("SELECT dbModel.ModelID  FROM dbModel, dbGroup  WHERE dbModel.ModelType=:ModelType"
                                         " AND  dbModel.GroupID = dbGroup.GroupID  AND  dbGroup.DatabaseID=:DatabaseID"
                                         " AND  dbGroup.Name=:GroupName ORDER BY dbModel.LastChangeDate DESC"),
                          {{QStringLiteral("ModelType"), pModelType},
                           {QStringLiteral("DatabaseID"), pDatabaseId},
                           {QStringLiteral("GroupName"), pGroupName}}) ||
            pQuery->RecordCount() <= 0)
            return false;
        // Rows come newest change first, so among several models of this type in the group the
        // last changed one is returned.
        pModelId = readText(pQuery, 0);
        return true;
    } catch (...) {
        pModelId = QStringLiteral("0");
        return false;
    }
}

bool kfgModelObjOccChangeObject(AdoQuery* pQuery, const QString& pModelId, int pObjectType, const QString& pObjectId)
{
    if (pQuery == nullptr)
        return false;
    // The text ends in AND, so each query built from it must add one more condition.
    const QString head = QStringLiteral("SELECT dbObject.ObjectID, dbObjectOcc.ObjectOccID  FROM dbObject, dbObjectOcc"
                                        " WHERE dbObjectOcc.ModelID=:ModelID AND  dbObjectOcc.ObjectID = dbObject.ObjectID"
                                        " AND ");
    // Activities and processes stand in for the object when the template has no placeholder of its type.
    const QString fallbackTypes =
        QStringLiteral("11,16,17,130,131,132,133,134,135,190,191,192,193,194,195,196,197,234,235,5,7,10,231,232,233");
    return kfgRunInTransaction(pQuery, [&]() {
        if (!kfgQueryOpen_SI(pQuery, head + QStringLiteral(" dbObject.ObjectType=:ObjectType"), QStringLiteral("ModelID"),
                             pModelId, QStringLiteral("ObjectType"), pObjectType))
            return false;
        // The wider search runs only when the exact type was searched without error and gave no
        // rows; the two results are never mixed.
        if (pQuery->RecordCount() == 0 &&
            !kfgQueryOpen(pQuery, head + QStringLiteral(" dbObject.ObjectType IN (") + fallbackTypes + QStringLiteral(")"),
                          {{QStringLiteral("ModelID"), pModelId}}))
            return false;
        const int count = pQuery->RecordCount();
        if (count == 0)
            return false;
        // The whole list is copied first, because the updates in the second loop reuse pQuery and
        // would replace the result being read.
        QStringList oldObjects;
        QStringList occurrences;
        pQuery->First();
        for (int row = 0; row < count; ++row) {
            oldObjects << readText(pQuery, 0);
            occurrences << readText(pQuery, 1);
            pQuery->Next();
        }
        for (int row = 0; row < count; ++row) {
            // The occurrence also takes pObjectType as its symbol type, so one found through the
            // fallback list changes its symbol along with its definition.
            if (kfgQueryExec(pQuery,
                             QStringLiteral("UPDATE dbObjectOcc SET ObjectID=:ObjectID,ObjectOccType=:ObjectOccType WHERE "
                                            "ObjectOccID=:ObjectOccID"),
                             {{QStringLiteral("ObjectID"), pObjectId},
                              {QStringLiteral("ObjectOccType"), pObjectType},
                              {QStringLiteral("ObjectOccID"), occurrences[row]}}) < 0)
                return false;
            // Settling row by row matters when an old definition occurs more than once. If its
            // only two occurrences are both in this model, the first pass still counts one and
            // moves only the ends drawn at the first; the second pass counts none, moves the
            // remaining ends and deletes the definition. Occurrences that already had this object
            // are skipped.
            if (oldObjects[row] != pObjectId && !settleConnectors(pQuery, pObjectId, oldObjects[row], occurrences[row]))
                return false;
        }
        return true;
    });
}
