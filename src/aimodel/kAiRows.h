#pragma once

#include <QString>

// The open model an AI answer is built into.
struct kAiModelTarget
{
    QString RepositoryGroupID;
    QString ModelID;
    int ModelType = 0;
    int ModelLevel = 0;
};

// One item of an AI answer (row 0 may be the parent object of a sub-level model).
struct kAiAnswerRow
{
    QString Name;
    QString Description;
    QString Identifier;
    int ObjectType = 0;
    int ObjectOccType = 0;
    int Subtype = 0;
    QString ObjectID;
    QString ObjectOccID;
    int PositionX = 0;
    int PositionY = 0;
    int SizeX = 0;
    int SizeY = 0;
};
