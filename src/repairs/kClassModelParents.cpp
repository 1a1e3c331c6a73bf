/*
 * Keeps the links between models and the objects that stand for them, and the level numbers down a
 * model tree. Level updates walk from parent to children recursively; the other methods find,
 * create or adopt the object whose ModelIDChild names a model. All work runs on one lent query, so
 * values are copied out of a result before the next statement replaces it. Expected outcomes come
 * back as enum values, while most database failures leave as AdoError.
 */
#include "repairs/kClassModelParents.h"

#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "repairs/kToolsStatements.h"
#include "repository/kfgRecords.h"
#include "util/kfgCommandStop.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

kClassModelParents::kClassModelParents(AdoQuery* pQuery) : pQuery(pQuery) {}

int kClassModelParents::cUpdateChildModelLevels(const QString& pModelID, int pModelLevel)
{
    // The starting model counts as seen, so a chain leading back to it does not overwrite its
    // level.
    QStringList seen{pModelID};
    return FUpdateLevels(pModelID, pModelLevel, seen);
}

// Writes the level of the direct children, then calls itself for each of them. With pModelLevel 2
// the children get 3 and the grandchildren 4. pSeen is shared by the whole walk, so a model
// reached twice keeps the level of its first visit.
int kClassModelParents::FUpdateLevels(const QString& pModelID, int pModelLevel, QStringList& pSeen)
{
    // The children are read whole before the recursion reuses the query.
    ktools::open(pQuery, QStringLiteral("SELECT ModelID FROM dbModel WHERE ModelIDParent=:ModelIDParent"),
                 {{QStringLiteral("ModelIDParent"), pModelID}});
    QStringList children;
    for (const QString& child : ktools::column(pQuery))
        if (!pSeen.contains(child)) {
            pSeen << child;
            children << child;
        }
    // Sums the rows affected here and in the subtrees; a child whose update matches no row adds
    // nothing.
    int total = 0;
    for (const QString& child : children)
        total += ktools::exec(pQuery, QStringLiteral("UPDATE dbModel SET ModelLevel=:ModelLevel WHERE ModelID=:ModelID"),
                              {{QStringLiteral("ModelLevel"), pModelLevel + 1}, {QStringLiteral("ModelID"), child}});
    for (const QString& child : children)
        total += FUpdateLevels(child, pModelLevel + 1, pSeen);
    return total;
}

// Works in two steps, from the model to its object and from the object to its occurrences. The
// outputs are reset first, so NoParent and NoOccurrence both leave empty ids and a count of 0.
kClassModelParents::eFound kClassModelParents::cFindParentObject(const QString& pModelID, QString& pObjectOccID,
                                                                 QString& pOccModelID, int& pOccurrences)
{
    pObjectOccID.clear();
    pOccModelID.clear();
    pOccurrences = 0;
    ktools::open(pQuery, QStringLiteral("SELECT ObjectID FROM dbObject WHERE ModelIDChild=:ModelID"),
                 {{QStringLiteral("ModelID"), pModelID}});
    if (pQuery->RecordCount() < 1)
        return eFound::NoParent;
    // Neither statement sorts its rows, so when several match, the database's order decides which
    // is first.
    const QString objectId = ktools::text(pQuery, 0);
    ktools::open(pQuery,
                 QStringLiteral("SELECT dbObjectOcc.ObjectOccID, dbObjectOcc.ModelID, dbModel.ModelType, dbModel.ModelLevel"
                                " FROM dbObjectOcc, dbModel WHERE dbObjectOcc.ObjectID=:ObjectID"
                                " AND dbObjectOcc.ModelID = dbModel.ModelID"),
                 {{QStringLiteral("ObjectID"), objectId}});
    // The join leaves out occurrences whose model row does not exist, so they are not counted.
    pOccurrences = pQuery->RecordCount();
    if (pOccurrences < 1)
        return eFound::NoOccurrence;
    pObjectOccID = ktools::text(pQuery, 0);
    pOccModelID = ktools::text(pQuery, 1);
    return eFound::Found;
}

kClassModelParents::eCreated kClassModelParents::cCreateParentObject(const QString& pModelID, const QString& pGroupID,
                                                                     const QString& pUser, const QString& pMachine,
                                                                     QString& pObjectID)
{
    pObjectID.clear();
    // A model assigned through ModelIDAlloc counts as having a parent as well, although the new
    // object would be linked through ModelIDChild.
    ktools::open(pQuery, QStringLiteral("SELECT ObjectID FROM dbObject WHERE ModelIDChild=:ModelIDChild OR ModelIDAlloc=:ModelIDAlloc"),
                 {{QStringLiteral("ModelIDChild"), pModelID}, {QStringLiteral("ModelIDAlloc"), pModelID}});
    if (pQuery->RecordCount() > 0)
        return eCreated::HasParent;
    ktools::open(pQuery, QStringLiteral("SELECT Name, ModelType FROM dbModel WHERE ModelID=:ModelID"),
                 {{QStringLiteral("ModelID"), pModelID}});
    if (pQuery->RecordCount() < 1)
        return eCreated::ModelNotFound;
    // Name and type must be taken now, since the insert below reuses the query.
    const QString name = ktools::text(pQuery, 0);
    const int modelType = pQuery->Fields(1)->AsInteger();
    if (modelType != 150 && modelType != 231)
        return eCreated::InvalidType;
    const QString objectId = QStringLiteral("O") + kfgNewGUID();
    // The object and its link to the model are written together or not at all.
    AdoTransaction transaction(*pQuery->Connection());
    // Throwing from here on leaves the transaction without cCommit, so an object already inserted
    // does not remain without its link.
    if (!kfgInsertObject(pQuery, objectId, pGroupID, name, 10, QString(), QString(), pUser, pMachine, 0))
        throw AdoError(QStringLiteral("Error on try to create the new object"));
    int linked = 0;
    try {
        linked = ktools::exec(pQuery, QStringLiteral("UPDATE dbObject SET ModelIDChild=:ModelIDChild WHERE ObjectID=:ObjectID"),
                              {{QStringLiteral("ModelIDChild"), pModelID}, {QStringLiteral("ObjectID"), objectId}});
    } catch (const AdoError& error) {
        // A wait given up or a file another program holds says so; any other refusal is the
        // command's own failure, the database's words logged.
        if (kfgCommandGivenUp(error) || error.fileBusy())
            throw;
        kfgLogError(QStringLiteral("FCreateParentObject: ") + error.message());
        throw AdoError(QStringLiteral("Error on try to create the new object"));
    }
    // Zero rows would mean the new object was not found again by its id, so the insert is given up
    // too.
    if (linked != 1)
        throw AdoError(QStringLiteral("Error on try to create the new object"));
    transaction.cCommit();
    // Set only after the commit: the caller sees an id only for an object that was really stored.
    pObjectID = objectId;
    return eCreated::Created;
}

// Tests run from the model's own link to the name clash to the search for a placeholder, and the
// first that fails decides the result. Nothing is written before the final update.
kClassModelParents::eLinked kClassModelParents::cLinkPlaceholderParent(const QString& pModelID, const QString& pModelName,
                                                                       bool pAnyType)
{
    ktools::open(pQuery, QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ModelIDChild=:ModelID"),
                 {{QStringLiteral("ModelID"), pModelID}});
    // COUNT(*) returns one row even when nothing matches, so the field can be read without
    // checking RecordCount.
    if (pQuery->Fields(0)->AsInteger() > 0)
        return eLinked::AlreadyLinked;
    ktools::open(pQuery, pAnyType ? QStringLiteral("SELECT Name FROM dbObject")
                                  : QStringLiteral("SELECT Name FROM dbObject WHERE ObjectType = 231"));
    // Names are compared by key in code, not in SQL, so that spellings differing only in case,
    // accents, blanks or punctuation clash: "Order Entry" and "order-entry" are the same name
    // here.
    const QString key = kfgGetTextKey(pModelName);
    for (const QString& name : ktools::column(pQuery))
        if (kfgGetTextKey(name) == key)
            return eLinked::NameExists;
    const QString parentId = kfgGetModelIDParent(pQuery, pModelID);
    ktools::open(pQuery,
                 QStringLiteral("SELECT dbObject.ObjectID FROM dbObject, dbObjectOcc WHERE dbObjectOcc.ModelID=:ParentID"
                                " AND dbObjectOcc.ObjectID = dbObject.ObjectID AND dbObject.Name = 'Process Alt 1'"),
                 {{QStringLiteral("ParentID"), parentId}});
    if (pQuery->RecordCount() < 1)
        return eLinked::NoPlaceholder;
    // With several placeholders the first row is taken. The update renames it, so a later call for
    // a sibling model no longer finds it and takes another one.
    const QString placeholder = ktools::text(pQuery, 0);
    // Stays -1 when the update throws, which ends as NotUpdated like an update that matched no
    // row. Link and name are set by a single statement, so one cannot be stored without the other.
    int rows = -1;
    try {
        rows = ktools::exec(pQuery, QStringLiteral("UPDATE dbObject SET ModelIDChild=:ModelIDChild, Name=:Name WHERE ObjectID=:ObjectID"),
                            {{QStringLiteral("ModelIDChild"), pModelID},
                             {QStringLiteral("Name"), pModelName},
                             {QStringLiteral("ObjectID"), placeholder}});
    } catch (const AdoError&) {
        // A refused update counts as no row changed.
    }
    return rows == 1 ? eLinked::Linked : eLinked::NotUpdated;
}
