#pragma once

#include <QString>

// The model on which an AI model-creation request works, with the object it details and the
// two object types that the answer's items get.
struct kModelSelection
{
    QString ModelID;
    int ModelType = 0;
    int Level = 0;
    int ItemObjectType = 0;
    int ItemObjectType2 = 0;
    QString ParentModelID;
    int ParentModelType = 0;
    QString ParentObjectID;
    QString ParentName;
    QString ParentDefinition;
    int ParentObjectType = 0;
    int ParentObjectOccType = 0;
};
