/*
 * Decides whether an object's name must differ from those of its siblings and, if so, has
 * kfgGetUniqueName find a free one among the names the query returns.
 */
#include "app/kfgNameUniqueness.h"

#include "diagram/comTObj.h"
#include "methodology/kClassMethodology.h"
#include "repository/kfgRecords.h"

bool kfgNameUniquenessCheck(AdoQuery* pQuery, QString& pName, const comTObj* pObject)
{
    // The trimmed text goes back to the caller even when the result is false.
    pName = pName.trimmed();
    if (pQuery == nullptr || pObject == nullptr || pObject->cMethodology() == nullptr)
        return false;
    // The tests that need no query come first; a default name may occur many times.
    if (pName == pObject->cDefaultName())
        return false;
    if (!pObject->cMethodology()->cObjDataNameUniqueness(qint32(pObject->cObjectType())))
        return false;
    // The other objects of the type in every group of the object's project.
    const QString names = QStringLiteral(
        "SELECT O.Name FROM dbObject AS O INNER JOIN dbGroup AS G ON O.GroupID = G.GroupID "
        "WHERE G.DatabaseID IN (SELECT DatabaseID FROM dbGroup WHERE GroupID = :GroupID) "
        "AND O.ObjectType = :ObjectType AND O.ObjectID <> :ObjectID");
    // The object's own row is excluded by its ObjectID, so saving it under its present name adds
    // no suffix.
    const QString unique = kfgGetUniqueName(pQuery, names, pName,
                                            {{QStringLiteral("GroupID"), pObject->cGroupID},
                                             {QStringLiteral("ObjectType"), int(pObject->cObjectType())},
                                             {QStringLiteral("ObjectID"), pObject->cObjectID}});
    const bool changed = unique != pName;
    pName = unique;
    return changed;
}
