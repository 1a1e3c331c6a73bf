#include "repository/kfgRecords.h"

#include "platform/AdoQuery.h"
#include "repository/kRecordsShared.h"
#include "util/kfgConvert.h"
#include "util/kfgText.h"

using namespace krecords;

QString kfgFindDatabaseObject(AdoQuery* pQuery, const QString& pDatabaseId, int pObjectType, const QString& pName)
{
    const QString none = QStringLiteral("0");
    try {
        if (!kfgQueryOpen_SI(pQuery,
                             QStringLiteral("SELECT Name, ObjectID FROM dbObject WHERE ObjectType=:ObjectType AND  GroupID IN "
                                            "(SELECT DISTINCT GroupID FROM dbGroup WHERE DatabaseID=:DatabaseID)"),
                             QStringLiteral("DatabaseID"), pDatabaseId, QStringLiteral("ObjectType"), pObjectType))
            return none;
        const QString key = kfgGetTextKey(pName);
        const int count = pQuery->RecordCount();
        pQuery->First();
        for (int row = 0; row < count; ++row) {
            if (kfgGetTextKey(readText(pQuery, 0)) == key)
                return readText(pQuery, 1);
            pQuery->Next();
        }
    } catch (...) {
    }
    return none;
}

bool kfgCanDeleteObjOcc(AdoQuery* pQuery, const QString& pCurrentModelId, const QString& pObjectId,
                        const QString& pChildModelId, const QString& pAllocModelId, int pTakenBefore)
{
    if (kfgIsNullID(pChildModelId) && kfgIsNullID(pAllocModelId))
        return true;
    // A statement that fails answers "not deletable": deleting on a guess could strand a sub-level.
    try {
        if (!kfgQueryOpen_SS(pQuery, QStringLiteral("SELECT PositionX FROM dbObjectOcc WHERE ModelID=:CurrentModel AND ObjectID=:ObjectID"),
                             QStringLiteral("CurrentModel"), pCurrentModelId, QStringLiteral("ObjectID"), pObjectId))
            return false;
        if (pQuery->RecordCount() - pTakenBefore > 1)
            return true;
        for (const QString& modelId : {pChildModelId, pAllocModelId}) {
            if (kfgIsNullID(modelId))
                continue;
            if (!kfgQueryOpen(pQuery, QStringLiteral("SELECT ModelIDParent FROM dbModel WHERE ModelID=:ModelID"),
                              {{QStringLiteral("ModelID"), modelId}}))
                return false;
            if (pQuery->RecordCount() > 0 && readText(pQuery, 0) == pCurrentModelId)
                return false;
        }
        return true;
    } catch (...) {
        return false;
    }
}

QString kfgGetObjOccModelID(AdoQuery* pQuery, const QString& pObjectOccId)
{
    if (pObjectOccId.isEmpty())
        return QStringLiteral("0");
    try {
        if (!kfgQueryOpen(pQuery, QStringLiteral("SELECT ModelID FROM dbObjectOcc WHERE ObjectOccID=:ObjectOccID"),
                          {{QStringLiteral("ObjectOccID"), pObjectOccId}}) ||
            pQuery->RecordCount() != 1)
            return QStringLiteral("0");
        return readText(pQuery, 0);
    } catch (...) {
        return QStringLiteral("0");
    }
}
