/*
 * Scans the rows of a caller's statement for a name, comparing in code rather than in SQL. pID is
 * written only on a match; after false, StatementFailed tells a failure from a missing name.
 */
#include "aimodel/kfgVimoLookup.h"

#include "platform/AdoQuery.h"

bool kfgVimoFindName(kClassVimoShared& pAccess, const QString& pSql, const kSqlParams& pParams, const QString& pName,
                     QString& pID)
{
    try {
        if (!pAccess.FOpenSQL(pSql, pParams))
            return false;
        const int count = pAccess.Query->RecordCount();
        for (int row = 0; row < count; ++row) {
            if (kClassVimoShared::FSameText(pAccess.FField(0), pName)) {
                pID = pAccess.FField(1);
                return true;
            }
            pAccess.Query->Next();
        }
    } catch (...) {
        pAccess.StatementFailed = true;
    }
    return false;
}
