/*
 * Creates objects, looks them up by name or id, and links them to a child or allocated model.
 * cCreate needs GroupID set beforehand and fills the remaining members through FNewRecord; the
 * lookups take ids as arguments and return values through references. All statements share the one
 * Query, so each method copies what it needs before the next statement runs. Errors caught here
 * set StatementFailed, and cAssignModel adds a note.
 */
#include "aimodel/kClassVimoObject.h"

#include "methodology/kClassMethodology.h"
#include "platform/AdoQuery.h"
#include "util/kfgConvert.h"
#include "util/kfgText.h"

kClassVimoObject::kClassVimoObject()
{
    FReset();
}

void kClassVimoObject::FReset()
{
    kClassVimoShared::FReset();
    // "0" marks the group as not chosen, and cCreate refuses to run in that state.
    GroupID = QStringLiteral("0");
    Identifier = QStringLiteral("0");
    Status = -1;
    ObjectType = 0;
    Subtype = 0;
    NamePosition = 0;
}

bool kClassVimoObject::cCreate(const QString& pName, const QString& pDescription, const QString& pIdentifier, int pStatus,
                               int pObjectType, int pSubtype, int pNamePosition, bool pIdentifierPrefixed)
{
    // The group is not an argument: the caller sets GroupID first. Since a failed create resets it
    // to "0", it must be set again before the next attempt, or that one stops here.
    if (GroupID == QLatin1String("0"))
        return false;
    try {
        FNewRecord(pName, pDescription, pIdentifier, pStatus, pObjectType, pSubtype, pNamePosition, pIdentifierPrefixed);
        // Follows FNewRecord because it works on the cleaned and shortened Name, and on the type
        // set there.
        FMakeNameUnique(Name, ObjectType, GroupID);
        if (kfgInsertObjectWithStatus(Query, RecordID, GroupID, Name, Description, Identifier, Status, ObjectType, Subtype,
                                      NamePosition, UserName, MachineName))
            return true;
    } catch (...) {
    }
    StatementFailed = true;
    FReset();
    return false;
}

void kClassVimoObject::FNewRecord(const QString& pName, const QString& pDescription, const QString& pIdentifier,
                                  int pStatus, int pObjectType, int pSubtype, int pNamePosition, bool pIdentifierPrefixed)
{
    const QString name = FCleanTextLimit(pName, 250);
    const QString description = FCleanTextLimit(pDescription, 7900);
    const QString identifier = FCleanTextLimit(pIdentifier, 30);
    // When the name starts with the identifier, its length is handed to the line split: "A-12"
    // gives 4, otherwise 0. It is measured on the cleaned identifier, which is at most what gets
    // stored.
    const int column = pIdentifierPrefixed ? int(identifier.size()) : 0;
    RecordID = QStringLiteral("O") + kfgNewGUID();
    Name = FSplitTwoLines(name, column);
    Description = description;
    Identifier = identifier;
    Status = pStatus;
    ObjectType = pObjectType;
    Subtype = pSubtype;
    NamePosition = pNamePosition;
}

// Without a methodology no type requires unique names: FMakeNameUnique then leaves names alone and
// cFindByName finds nothing.
bool kClassVimoObject::FNameMustBeUnique(int pObjectType)
{
    const kClassMethodology* methodology = FMethodology();
    return methodology && methodology->cObjDataNameUniqueness(pObjectType);
}

// True also when the type needs no uniqueness and the name was left as it is. Names are compared
// within one group and one object type, so the same name may appear in another group.
bool kClassVimoObject::FMakeNameUnique(QString& pName, int pObjectType, const QString& pGroupID)
{
    if (!FNameMustBeUnique(pObjectType))
        return true;
    bool failed = false;
    pName = FUniqueName(QStringLiteral("SELECT Name  FROM dbObject WHERE GroupID = :GroupID AND ObjectType = :ObjectType"),
                        {{QStringLiteral("GroupID"), pGroupID}, {QStringLiteral("ObjectType"), pObjectType}}, pName, &failed);
    return !failed;
}

// pName works both ways: on a match it is replaced by the spelling in the database. Types that
// allow repeated names return false at once, because there a name does not single out one object.
bool kClassVimoObject::cFindByName(QString& pName, int pObjectType, const QString& pGroupID, QString& pObjectID)
{
    if (!FNameMustBeUnique(pObjectType))
        return false;
    try {
        if (!FOpenSQL(QStringLiteral("SELECT Name, ObjectID  FROM dbObject WHERE GroupID = :GroupID AND ObjectType = :ObjectType"),
                      {{QStringLiteral("GroupID"), pGroupID}, {QStringLiteral("ObjectType"), pObjectType}}))
            return false;
        // Both sides are compared by text key in code rather than in the SQL condition, so all
        // names of the group and type are fetched and walked through. The first match wins.
        const QString key = kfgGetTextKey(pName);
        const int count = Query->RecordCount();
        for (int row = 0; row < count; ++row) {
            if (kfgGetTextKey(FField(0)) == key) {
                pName = FField(0);
                pObjectID = FField(1);
                return true;
            }
            Query->Next();
        }
    } catch (...) {
        StatementFailed = true;
    }
    return false;
}

bool kClassVimoObject::cRead(const QString& pObjectID, QString& pName, QString& pDescription, QString& pIdentifier,
                             QString& pModelIDChild, QString& pModelIDAlloc, QString& pLink1, QString& pLink2, QString& pLink3)
{
    try {
        if (!FOpenSQL(QStringLiteral("SELECT Name, Description, Identifier, ModelIDChild, ModelIDAlloc, Link1, Link2, Link3  "
                                     "FROM dbObject WHERE ObjectID = :ObjectID"),
                      {{QStringLiteral("ObjectID"), pObjectID}}) ||
            Query->RecordCount() != 1)
            return false;
        // This order must match the column list of the SELECT, as values are assigned by position.
        QString* outs[] = {&pName, &pDescription, &pIdentifier, &pModelIDChild, &pModelIDAlloc, &pLink1, &pLink2, &pLink3};
        QString values[8];
        // All eight fields are read before any output is written, so an exception while reading
        // leaves the caller's variables unchanged.
        for (int i = 0; i < 8; ++i)
            values[i] = FField(i);
        for (int i = 0; i < 8; ++i)
            *outs[i] = values[i];
        return true;
    } catch (...) {
        StatementFailed = true;
        return false;
    }
}

bool kClassVimoObject::FGetAssignedModel(const QString& pObjectID, bool pChild, QString& pModelID)
{
    // The column name comes from this fixed pair only.
    const QString column = pChild ? QStringLiteral("ModelIDChild") : QStringLiteral("ModelIDAlloc");
    try {
        if (!FOpenSQL(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM dbObject WHERE ObjectID = :ObjectID"),
                      {{QStringLiteral("ObjectID"), pObjectID}}) ||
            Query->RecordCount() != 1)
            return false;
        pModelID = FField(0);
        // An empty column means no model is assigned. pModelID has then already been overwritten
        // with the empty text, so check the result before using it.
        return !pModelID.isEmpty();
    } catch (...) {
        StatementFailed = true;
        return false;
    }
}

// Has no handler of its own; an exception passes to the caller, which in cAssignModel is inside a
// try block.
bool kClassVimoObject::FObjectExists(const QString& pObjectID)
{
    return FOpenSQL(QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID = :ObjectID"), {{QStringLiteral("ObjectID"), pObjectID}}) &&
           Query->RecordCount() == 1;
}

// Does not check how many rows came back, so establish first that the object exists, as
// cAssignModel does.
bool kClassVimoObject::FGetName(const QString& pObjectID, QString& pName)
{
    try {
        if (!FOpenSQL(QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID = :ObjectID"), {{QStringLiteral("ObjectID"), pObjectID}}))
            return false;
        pName = FField(0);
        return true;
    } catch (...) {
        StatementFailed = true;
        return false;
    }
}

// False has two meanings: an existing assignment was kept, with its id in pModelID, or nothing
// could be assigned. Callers that want the model in both cases must look at pModelID as well.
bool kClassVimoObject::cAssignModel(const QString& pObjectID, bool pChild, bool pReplace, const QString& pGroupID,
                                    const QString& pModelIDParent, int pModelType, int pModelLevel, QString& pModelID)
{
    const QString column = pChild ? QStringLiteral("ModelIDChild") : QStringLiteral("ModelIDAlloc");
    // An id shorter than two characters, such as "0" or an empty one, stands for the object this
    // instance holds in RecordID.
    const QString objectID = pObjectID.size() < 2 ? RecordID : pObjectID;
    try {
        if (!FObjectExists(objectID)) {
            FNote(QStringLiteral("Object doesnt exists"));
            return false;
        }
        QString assigned;
        if (FGetAssignedModel(objectID, pChild, assigned)) {
            if (!pReplace) {
                FNote(QStringLiteral("Object already has assignment - Using existing"));
                pModelID = assigned;
                return false;
            }
            // Replacing changes only the reference in the object; this method does not delete the
            // model assigned before.
            FNote(QStringLiteral("Object already has assignment - Updating with a new model"));
        }
        const QString modelID = QStringLiteral("M") + kfgNewGUID();
        QString name;
        // The steps stop at the first failure. The model is inserted before the object is updated,
        // so the object never refers to a model whose insert failed, and the update must hit
        // exactly one row.
        if (FGetName(objectID, name) &&
            kfgInsertModel(Query, modelID, pGroupID, pModelIDParent, FCleanText(name), pModelType, pModelLevel, QString(),
                           UserName, MachineName) &&
            FExecSQL(QStringLiteral("UPDATE dbObject SET ") + column + QStringLiteral(" = :ModelID WHERE ObjectID = :ObjectID"),
                     {{QStringLiteral("ModelID"), modelID}, {QStringLiteral("ObjectID"), objectID}}) == 1) {
            // Handed out only now, so a failed assignment does not give the caller the id of the
            // new model.
            pModelID = modelID;
            return true;
        }
    } catch (...) {
    }
    // Failed steps and exceptions both end here; the two early returns above do not.
    StatementFailed = true;
    FNote(QStringLiteral("Error on try to update assignment of the object"));
    return false;
}
