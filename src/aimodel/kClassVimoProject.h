#pragma once

#include "aimodel/kClassVimoShared.h"

// A project of the structure importer: found by name, created with its objects-repository
// group, read, and shown in the explorer.
class kClassVimoProject : public kClassVimoShared
{
public:
    kClassVimoProject();

    // True when a project's name equals pName after upper-casing (nothing else folded).
    bool cFindByName(const QString& pName, QString& pDatabaseID);
    bool cCreate(const QString& pName, const QString& pDescription);
    bool cRead(const QString& pDatabaseID);
    // A top-level explorer node; the whole tree is sorted afterwards.
    bool cTreeNodeAdd();
    bool FRepositoryGroupCreate();
    bool FRepositoryGroupRead();
    void FReset();

    QString RepositoryGroupID;
};
