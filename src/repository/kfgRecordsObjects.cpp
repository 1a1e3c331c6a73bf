/*
 * Inserts, deletes and looks up dbObject rows, and reads object types from dbObjectOcc and
 * dbObjectType. Searches by name fetch the candidate rows and compare them here through
 * kfgGetTextKey instead of in SQL, and on a match they hand the stored spelling back through
 * pName. For repository objects the path is kfgFindRepositoryObject, kfgLookupRepositoryObject,
 * then kfgReadRepositoryObjects. Most reads turn a failure into a neutral value such as 0 or an
 * empty text, while kfgLookupRepositoryObject throws.
 */
#include "repository/kfgRecords.h"

#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "repository/kRecordsShared.h"
#include "util/kClassNameKeys.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

using namespace krecords;

namespace {

const QString objectIdName = QStringLiteral("ObjectID");

// Walks the open result and gives the id column of the first row whose name key equals pKey,
// setting pName to the stored name; pNotFound when no row matches.
QString firstByKey(AdoQuery* pQuery, const QString& pKey, int pIdColumn, int pNameColumn, QString& pName,
                   const QString& pNotFound)
{
    const int count = pQuery->RecordCount();
    pQuery->First();
    for (int row = 0; row < count; ++row) {
        const QString name = readText(pQuery, pNameColumn);
        // Just the stored name is converted here, so pKey must already come from kfgGetTextKey.
        if (kfgGetTextKey(name) == pKey) {
            pName = name;
            return readText(pQuery, pIdColumn);
        }
        pQuery->Next();
    }
    return pNotFound;
}

}  // namespace

bool kfgInsertObject(AdoQuery* pQuery, const QString& pObjectId, const QString& pGroupId, const QString& pName,
                     int pObjectType, const QString& pIdentifier, const QString& pDescription, const QString& pUser,
                     const QString& pMachine, int pNamePosition)
{
    return insertRow(pQuery, QStringLiteral("dbObject"),
                     objectRow(pObjectId, pGroupId, pName, pObjectType, pIdentifier, pDescription, pUser, pMachine,
                               pNamePosition));
}

// Also lets the caller choose status and subtype. The argument order differs from kfgInsertObject:
// description comes before identifier here, and as both are QString the compiler will not notice a
// swap.
bool kfgInsertObjectWithStatus(AdoQuery* pQuery, const QString& pObjectId, const QString& pGroupId,
                               const QString& pName, const QString& pDescription, const QString& pIdentifier,
                               int pStatus, int pObjectType, int pSubtype, int pNamePosition, const QString& pUser,
                               const QString& pMachine)
{
    return insertRow(pQuery, QStringLiteral("dbObject"),
                     objectWithStatusRow(pObjectId, pGroupId, pName, pDescription, pIdentifier, pStatus, pObjectType,
                                         pSubtype, pNamePosition, pUser, pMachine));
}

// The statement names dbObject alone; occurrences of the object in dbObjectOcc are not addressed
// by it.
int kfgDeleteObject(AdoQuery* pQuery, const QString& pObjectId)
{
    return kfgQueryExec_S(pQuery, QStringLiteral("DELETE FROM dbObject WHERE ObjectID=:ObjectID"), objectIdName,
                          pObjectId);
}

// False means either no occurrence or a failed read.
bool kfgObjInModel(AdoQuery* pQuery, const QString& pModelId, const QString& pObjectId)
{
    try {
        return kfgQueryOpen_SS(pQuery,
                               QStringLiteral("SELECT ObjectOccType FROM dbObjectOcc WHERE ModelID=:ModelID AND  "
                                              "ObjectID=:ObjectID"),
                               QStringLiteral("ModelID"), pModelId, objectIdName, pObjectId) &&
               pQuery->RecordCount() > 0;
    } catch (...) {
        return false;
    }
}

// Gives the type the object is drawn with in this model, taken from the most recently changed
// occurrence, or else the type of the object itself.
int kfgGetObjOccTypeInModel(AdoQuery* pQuery, const QString& pModelId, const QString& pObjectId)
{
    try {
        // Occurrences with a NULL type are filtered out, so that a newer one without a type does
        // not hide an older one that has it.
        if (kfgQueryOpen_SS(pQuery,
                            QStringLiteral("SELECT ObjectOccType FROM dbObjectOcc WHERE ModelID=:ModelID AND  "
                                           "ObjectOccType IS NOT NULL  AND  ObjectID=:ObjectID ORDER BY "
                                           "LastChangeDate DESC"),
                            QStringLiteral("ModelID"), pModelId, objectIdName, pObjectId) &&
            pQuery->RecordCount() > 0)
            return readInteger(pQuery, 0);
        // Reached when no typed occurrence exists and also when the open fails without throwing.
        return kfgGetObjectType(pQuery, pObjectId);
    } catch (...) {
        return 0;
    }
}

// Returns 0 for an unknown object and for a failed read alike.
int kfgGetObjectType(AdoQuery* pQuery, const QString& pObjectId)
{
    try {
        if (!kfgQueryOpen(pQuery, QStringLiteral("SELECT ObjectType FROM dbObject WHERE ObjectID=:ObjectID"),
                          {{objectIdName, pObjectId}}) ||
            pQuery->RecordCount() <= 0)
            return 0;
        return readInteger(pQuery, 0);
    } catch (...) {
        return 0;
    }
}

QString kfgGetObjectModelIDAlloc(AdoQuery* pQuery, const QString& pObjectId)
{
    try {
        if (!kfgQueryOpen(pQuery, QStringLiteral("SELECT ModelIDAlloc FROM dbObject WHERE ObjectID=:ObjectID"),
                          {{objectIdName, pObjectId}}) ||
            pQuery->RecordCount() <= 0)
            return QString();
        return readText(pQuery, 0);
    } catch (...) {
        // Exceptions are logged; a failed open or an unknown object gives the same empty text
        // without a log entry.
        kfgLogError(QStringLiteral("Error on try to find FAD ID for a object"));
        return QString();
    }
}

// Joins occurrence to object to type, so the description belongs to the object's ObjectType and
// not to the ObjectOccType stored with the occurrence.
QString kfgGetObjOccTypeDescription(AdoQuery* pQuery, const QString& pObjectOccId)
{
    try {
        if (!kfgQueryOpen(pQuery,
                          QStringLiteral("SELECT dbObjectType.Description FROM dbObjectOcc, dbObject, dbObjectType "
                                         "WHERE dbObjectOcc.ObjectOccID=:ObjectOccID AND dbObjectOcc.ObjectID = "
                                         "dbObject.ObjectID AND dbObject.ObjectType = dbObjectType.ObjectType"),
                          {{QStringLiteral("ObjectOccID"), pObjectOccId}}) ||
            pQuery->RecordCount() <= 0)
            return QString();
        return readText(pQuery, 0);
    } catch (...) {
        return QString();
    }
}

// Needs exactly one row: a type number that is missing or stored twice gives an empty text.
QString kfgGetObjectTypeDescription(AdoQuery* pQuery, int pObjectType)
{
    try {
        if (!kfgQueryOpen(pQuery, QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType=:ObjectType"),
                          {{QStringLiteral("ObjectType"), pObjectType}}) ||
            pQuery->RecordCount() != 1)
            return QString();
        return readText(pQuery, 0);
    } catch (...) {
        return QString();
    }
}

bool kfgObjectTypeNeverShared(int pObjectType)
{
    // Activities, events, decisions and the logical operators are never shared by name.
    for (const int type : {11, 13, 15, 90, 91, 92}) {
        if (pObjectType == type)
            return true;
    }
    return false;
}

// For a type that is not shared it answers "0", the value for not found, without a query and with
// pName unchanged. Otherwise it can throw, as kfgLookupRepositoryObject does.
QString kfgFindRepositoryObject(AdoQuery* pQuery, const QString& pRepositoryId, int pObjectType, QString& pName)
{
    if (kfgObjectTypeNeverShared(pObjectType))
        return QStringLiteral("0");
    return kfgLookupRepositoryObject(pQuery, pRepositoryId, pObjectType, pName);
}

// Adds to pRows without clearing it. An exception part way returns false with the rows read so far
// still inside, so pRows is complete only after true.
bool kfgReadRepositoryObjects(AdoQuery* pQuery, const QString& pRepositoryId, int pObjectType, kClassNameKeys& pRows)
{
    if (!pQuery)
        return false;
    try {
        if (!kfgQueryOpen(pQuery,
                          QStringLiteral("SELECT Name, ObjectID FROM dbObject WHERE ObjectType=:ObjectType AND  "
                                         "GroupID=:RepositoryID"),
                          {{QStringLiteral("ObjectType"), pObjectType}, {QStringLiteral("RepositoryID"), pRepositoryId}}))
            return false;
        const int count = pQuery->RecordCount();
        pQuery->First();
        for (int row = 0; row < count; ++row) {
            // The SELECT gives Name first and ObjectID second, the reverse of
            // kfgFindNamedDatabaseObject; the indexes here depend on that order.
            pRows.cAdd(readText(pQuery, 0), readText(pQuery, 1));
            pQuery->Next();
        }
        return true;
    } catch (...) {
        return false;
    }
}

// Has three outcomes: the object's id with pName set to the stored spelling, "0" when there is no
// query or no match, and an AdoError when the rows could not be read.
QString kfgLookupRepositoryObject(AdoQuery* pQuery, const QString& pRepositoryId, int pObjectType, QString& pName)
{
    if (!pQuery)
        return QStringLiteral("0");
    kClassNameKeys rows;
    if (kfgReadRepositoryObjects(pQuery, pRepositoryId, pObjectType, rows)) {
        // cFirst is given the text key, not the raw name, so spellings that share a key find the
        // same object.
        const kClassNameKeys::Row* found = rows.cFirst(kfgGetTextKey(pName));
        if (!found)
            return QStringLiteral("0");
        pName = found->Name;
        return found->ID;
    }
    // Not "not found": the importer would make a second object of the name.
    throw AdoError(QStringLiteral("no se pudo buscar el objeto ") + kfgTextOneLine(pName)
                   + QStringLiteral(" en el grupo de objetos del proyecto"));
}

// Searches all groups of the database, not just one, and skips objects that still carry
// pDefaultName. pName changes only on a match.
QString kfgFindNamedDatabaseObject(AdoQuery* pQuery, const QString& pDatabaseId, int pObjectType,
                                   const QString& pDefaultName, QString& pName)
{
    // Stands for both no match and a failed read; a caller that tests for it needs this exact
    // spelling.
    const QString none = QStringLiteral("VIMO EMPTY STRRING");
    const QString key = kfgGetTextKey(pName);
    try {
        // Name<>:DefaultName also leaves out rows whose Name is NULL, since SQL does not treat
        // that comparison as true.
        if (!kfgQueryOpen(pQuery,
                          QStringLiteral("SELECT ObjectID, Name  FROM dbObject  WHERE ObjectType=:ObjectType AND  "
                                         "GroupID IN (SELECT DISTINCT GroupID FROM dbGroup WHERE "
                                         "DatabaseID=:DatabaseID) AND  Name<>:DefaultName"),
                          {{QStringLiteral("ObjectType"), pObjectType},
                           {QStringLiteral("DatabaseID"), pDatabaseId},
                           {QStringLiteral("DefaultName"), pDefaultName}}))
            return none;
        // Column 0 is the id and column 1 the name. The SELECT has no ORDER BY, so among several
        // names with the same key the database's row order decides.
        return firstByKey(pQuery, key, 0, 1, pName, none);
    } catch (...) {
        return none;
    }
}
