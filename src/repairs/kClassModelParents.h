#pragma once

#include <QString>
#include <QStringList>

class AdoQuery;

// A model's parent object (the definition whose child or assigned model it is) and the levels of
// the models below a model, on a query the caller lends.
class kClassModelParents
{
public:
    explicit kClassModelParents(AdoQuery* pQuery);

    // Gives every model below the model the level of its parent model + 1, down the whole tree;
    // the model rows written, each descendant once, also where a damaged chain leads back to a
    // model already passed. Raises AdoError when a statement fails.
    int cUpdateChildModelLevels(const QString& pModelID, int pModelLevel);

    enum class eFound { NoParent, NoOccurrence, Found };
    // The object whose child model the model is and the first of its occurrences (its model
    // and the number of occurrences). Raises AdoError when a statement fails.
    eFound cFindParentObject(const QString& pModelID, QString& pObjectOccID, QString& pOccModelID, int& pOccurrences);

    enum class eCreated { HasParent, ModelNotFound, InvalidType, Created };
    // A new process object (type 10, "O" + GUID, named as the model, in the group; NULL for an
    // empty group) with the model, a BPMN (150) or VAC level-2 (231) model without any parent
    // object, as its child model, written together. Raises AdoError when a statement fails; the
    // new id in pObjectID.
    eCreated cCreateParentObject(const QString& pModelID, const QString& pGroupID, const QString& pUser,
                                 const QString& pMachine, QString& pObjectID);

    enum class eLinked { AlreadyLinked, NameExists, NoPlaceholder, NotUpdated, Linked };
    // Makes a placeholder object ("Process Alt 1" with an occurrence in the model's parent model)
    // the model's parent object, named after the model. pAnyType: the name clash is tested
    // against every object of the repository, else against the objects of type 231 only.
    // Raises AdoError when a statement fails.
    eLinked cLinkPlaceholderParent(const QString& pModelID, const QString& pModelName, bool pAnyType);

private:
    int FUpdateLevels(const QString& pModelID, int pModelLevel, QStringList& pSeen);

    AdoQuery* pQuery;
};
