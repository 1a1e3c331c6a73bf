/*
 * Declares the occurrence record: ids, type and layout values that cCreate fills and stores. The
 * members hold one occurrence at a time, so a further cCreate overwrites the id of the previous
 * one.
 */
#pragma once

#include "aimodel/kClassVimoShared.h"

// Object occurrences of the structure importer.
class kClassVimoObjOcc : public kClassVimoShared
{
public:
    kClassVimoObjOcc();

    bool cCreate(const QString& pModelID, const QString& pObjectID, int pObjectOccType, int pPositionX, int pPositionY,
                 int pSizeX, int pSizeY, int pSizeLane, int pColor, int pColorLaneHead, int pBorderColor, int pZOrder,
                 int pFlagHideName);
    // The new occurrence's id and values as cCreate stores them, without a statement.
    void FNewRecord(const QString& pModelID, const QString& pObjectID, int pObjectOccType, int pPositionX, int pPositionY,
                    int pSizeX, int pSizeY, int pSizeLane, int pColor, int pColorLaneHead, int pBorderColor, int pZOrder,
                    int pFlagHideName);
    void FReset();

    QString ModelID;
    QString ObjectID;
    QString ObjectOccID;
    int ObjectOccType = 0;
    // The -1 defaults from here down match what FReset restores; a new layout member needs adding
    // to its list too.
    int PositionX = -1;
    int PositionY = -1;
    int SizeX = -1;
    int SizeY = -1;
    int SizeLane = -1;
    int Color = -1;
    int ColorLaneHead = -1;
    int BorderColor = -1;
    int ZOrder = -1;
    int FlagHideName = -1;
};
