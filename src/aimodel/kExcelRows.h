/*
 * Plain records without behaviour, one for each kind of row; texts start empty and numbers at
 * zero.
 */
#pragma once

#include <QString>

// The rows the structure importer reads from a workbook and fills while importing.

struct kExcelProjectRow
{
    QString Name;
    QString DatabaseID;
    QString RepositoryGroupID;
};

struct kExcelGroupRow
{
    QString Name;
    QString GroupID;
    QString ProjectName;
    QString DatabaseID;
    QString RepositoryGroupID;
};

// ModelIDParent links a model to the one above it, while GroupID places it in a group.
struct kExcelModelRow
{
    QString Name;
    QString ModelID;
    int ModelType = 0;
    int ModelLevel = 0;
    QString ModelIDParent;
    QString DatabaseID;
    QString RepositoryGroupID;
    QString GroupName;
    QString GroupID;
};

struct kExcelObjectRow
{
    QString ModelName;
    QString Name;
    int Level = 0;
    int ObjectType = 0;
    int SublevelModelType = 0;
    QString Identifier;
    QString Description;
    int ObjectOccType = 0;
    QString RepositoryGroupID;
    QString GroupID;
    QString ModelID;
    int ModelType = 0;
    QString ObjectID;
    // Separate from ModelID: this one names the object's sub-level model.
    QString SublevelModelID;
};
