#pragma once

#include "aimodel/kClassVimoShared.h"

// A group of the structure importer: found by name in its project, created, read, and shown in
// the explorer under its project.
class kClassVimoGroup : public kClassVimoShared
{
public:
    kClassVimoGroup();

    bool cFindByName(const QString& pName, const QString& pDatabaseID, QString& pGroupID);
    // Needs DatabaseID set first.
    bool cCreate(const QString& pName, const QString& pDescription);
    // The new group's id and its name and description as cCreate stores them, without a
    // statement: the name is not made unique yet.
    void FNewRecord(const QString& pName, const QString& pDescription);
    bool cRead(const QString& pGroupID);
    // Appended last under ParentNode; the tree is not sorted.
    bool cTreeNodeAdd();
    void FReset();

    QString DatabaseID;
    QTreeWidgetItem* ParentNode = nullptr;
};
