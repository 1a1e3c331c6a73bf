/*
 * Puts the change marker in front of a password hash and takes it off again, with both reading
 * functions relying on the same test.
 */
#include "security/kfgPasswordRecord.h"

#include "platform/kPasswordHash.h"

namespace {

const QString kChangeMarker = QStringLiteral("!change!");

}  // namespace

QString kfgPasswordRecordMake(const QString& pHash, bool pRequestChange)
{
    return pRequestChange ? kChangeMarker + pHash : pHash;
}

bool kfgPasswordRecordRequestsChange(const QString& pStored)
{
    // A text that begins with the marker but has no hash after it counts as unmarked and is handed
    // back whole.
    return pStored.startsWith(kChangeMarker) && kfgIsPasswordHash(pStored.mid(kChangeMarker.size()));
}

QString kfgPasswordRecordHash(const QString& pStored)
{
    return kfgPasswordRecordRequestsChange(pStored) ? pStored.mid(kChangeMarker.size()) : pStored;
}
