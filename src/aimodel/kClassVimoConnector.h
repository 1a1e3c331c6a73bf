#pragma once

#include "aimodel/kClassVimoShared.h"

// A relationship between two occurrences of the AI path: definition and occurrence. End A is
// the parent row, end B an item; end A is the origin unless the methodology allows only the
// reverse direction.
class kClassVimoConnector : public kClassVimoShared
{
public:
    struct Rect
    {
        int Left = 0;
        int Top = 0;
        int Right = 0;
        int Bottom = 0;
    };

    bool cSetType(int pModelType, int pObjectTypeA, int pObjectTypeB);
    bool cNew(const QString& pGroupID, const QString& pModelID, const QString& pObjectIDA, const QString& pObjectOccIDA,
              const QString& pObjectIDB, const QString& pObjectOccIDB);
    bool cSetRectA(int pX, int pY, int pWidth, int pHeight);
    bool cSetRectB(int pX, int pY, int pWidth, int pHeight);
    bool cSetDocks();
    bool cInsert(const QString& pName);

    int ConnectorType = 0;
    bool Reversed = false;
    QString ConnectorName;
    int BreakX = 0;
    int OriginDock = 0;
    int DestinyDock = 0;
    QString GroupID;
    QString ModelID;
    QString OriginObjectID;
    QString OriginObjOccID;
    QString DestinyObjectID;
    QString DestinyObjOccID;
    QString ConnectorID;
    QString ConnectorOccID;
    Rect OriginRect;
    Rect DestinyRect;
};
