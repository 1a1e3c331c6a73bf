/*
 * Fills the dialog's fields from the project down to the model, looking up each name by the id
 * just stored.
 */
#include "repository/kSourceSelection.h"

#include "repository/kfgRecords.h"

bool kSourceSelection::cTake(AdoQuery* pQuery, const QString& pDatabaseID, const QString& pGroupID,
                             const QString& pModelID, int pLevel)
{
    if (pDatabaseID.isEmpty()) {
        DatabaseID.clear();
        DatabaseName = kSourceNotDefined;
        return false;
    }
    DatabaseID = pDatabaseID;
    DatabaseName = kfgGetDatabaseName(pQuery, DatabaseID);
    if (!pGroupID.isEmpty() && pLevel >= -1) {
        GroupID = pGroupID;
        GroupName = kfgGetGroupName(pQuery, GroupID);
    } else {
        GroupID.clear();
        GroupName = kSourceNotDefined;
    }
    // At level -1 a given group is taken above but this test fails, so a model id passed along is
    // dropped.
    if (!pModelID.isEmpty() && pLevel >= 0) {
        ModelID = pModelID;
        ModelName = kfgGetModelName(pQuery, ModelID);
    } else {
        ModelID.clear();
        ModelName = kSourceNotDefined;
    }
    return true;
}
