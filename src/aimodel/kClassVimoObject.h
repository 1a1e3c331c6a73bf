#pragma once

#include "aimodel/kClassVimoShared.h"

// Objects of the structure importer: creation with the methodology's unique-name rule, look-up
// by comparison key, reading, and a sub-level or allocated model named after the object.
class kClassVimoObject : public kClassVimoShared
{
public:
    kClassVimoObject();

    // Creates in GroupID (set it first).
    bool cCreate(const QString& pName, const QString& pDescription, const QString& pIdentifier, int pStatus, int pObjectType,
                 int pSubtype, int pNamePosition, bool pIdentifierPrefixed);
    // The new object's id and values as cCreate stores them, without a statement: the name is
    // not made unique yet.
    void FNewRecord(const QString& pName, const QString& pDescription, const QString& pIdentifier, int pStatus,
                    int pObjectType, int pSubtype, int pNamePosition, bool pIdentifierPrefixed);
    // Whether the methodology wants names of the type unique in their group.
    static bool FNameMustBeUnique(int pObjectType);
    bool cAssignModel(const QString& pObjectID, bool pChild, bool pReplace, const QString& pGroupID,
                      const QString& pModelIDParent, int pModelType, int pModelLevel, QString& pModelID);
    bool cFindByName(QString& pName, int pObjectType, const QString& pGroupID, QString& pObjectID);
    bool cRead(const QString& pObjectID, QString& pName, QString& pDescription, QString& pIdentifier, QString& pModelIDChild,
               QString& pModelIDAlloc, QString& pLink1, QString& pLink2, QString& pLink3);
    bool FMakeNameUnique(QString& pName, int pObjectType, const QString& pGroupID);
    bool FGetAssignedModel(const QString& pObjectID, bool pChild, QString& pModelID);
    bool FObjectExists(const QString& pObjectID);
    bool FGetName(const QString& pObjectID, QString& pName);
    void FReset();

    QString GroupID;
    QString Identifier;
    int Status = -1;
    int ObjectType = 0;
    int Subtype = 0;
    int NamePosition = 0;
};
