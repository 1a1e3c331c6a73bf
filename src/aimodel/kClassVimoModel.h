#pragma once

#include "aimodel/kClassVimoShared.h"

// Models of the structure importer: creation, and removal of one object's occurrences from a
// model.
class kClassVimoModel : public kClassVimoShared
{
public:
    kClassVimoModel();

    bool cCreate(const QString& pName, const QString& pDescription, int pModelType, int pModelLevel,
                 const QString& pDatabaseID, const QString& pGroupID, const QString& pModelIDParent);
    // The new model's id and values as cCreate stores them, without a statement: a level-one
    // name is not made unique yet.
    void FNewRecord(const QString& pName, const QString& pDescription, int pModelType, int pModelLevel,
                    const QString& pDatabaseID, const QString& pGroupID, const QString& pModelIDParent);
    // Deletes every occurrence of the object in the model, and the relationship occurrences of
    // the model that end at one of them; true when exactly one object occurrence went.
    bool cDeleteObjOccs(const QString& pModelID, const QString& pObjectID);
    void FReset();

    int ModelType = 0;
    int ModelLevel = -1;
    QString DatabaseID;
    QString GroupID;
    QString ModelIDParent;
};
