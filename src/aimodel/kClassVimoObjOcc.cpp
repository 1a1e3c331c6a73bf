/*
 * Creates object occurrences, the placing of an object in a model with position, size and colours.
 * cCreate lets FNewRecord fill the members and inserts from them; a failure sets StatementFailed
 * and resets them. Callers that need only the id and values can use FNewRecord directly.
 */
#include "aimodel/kClassVimoObjOcc.h"

#include "util/kfgConvert.h"

kClassVimoObjOcc::kClassVimoObjOcc()
{
    FReset();
}

void kClassVimoObjOcc::FReset()
{
    // Only its own members: the base record members are not used by occurrences.
    ModelID = QStringLiteral("0");
    ObjectOccID = QStringLiteral("0");
    ObjectOccType = 0;
    // -1 is the unset value for every layout member, the same as the initialisers in the class; 0
    // would be a real coordinate.
    for (int* value : {&PositionX, &PositionY, &SizeX, &SizeY, &SizeLane, &Color, &ColorLaneHead, &BorderColor, &ZOrder,
                       &FlagHideName})
        *value = -1;
}

bool kClassVimoObjOcc::cCreate(const QString& pModelID, const QString& pObjectID, int pObjectOccType, int pPositionX,
                               int pPositionY, int pSizeX, int pSizeY, int pSizeLane, int pColor, int pColorLaneHead,
                               int pBorderColor, int pZOrder, int pFlagHideName)
{
    try {
        FNewRecord(pModelID, pObjectID, pObjectOccType, pPositionX, pPositionY, pSizeX, pSizeY, pSizeLane, pColor,
                   pColorLaneHead, pBorderColor, pZOrder, pFlagHideName);
        // ZOrder and FlagHideName come after the user and machine names, unlike their place in
        // cCreate. Neighbouring arguments are plain integers, so a swapped pair would compile
        // without complaint.
        if (kfgInsertObjOcc(Query, ObjectOccID, ObjectOccType, ObjectID, ModelID, PositionX, PositionY, SizeX, SizeY, SizeLane,
                            Color, ColorLaneHead, BorderColor, UserName, MachineName, ZOrder, FlagHideName))
            return true;
    } catch (...) {
    }
    StatementFailed = true;
    FReset();
    return false;
}

void kClassVimoObjOcc::FNewRecord(const QString& pModelID, const QString& pObjectID, int pObjectOccType, int pPositionX,
                                  int pPositionY, int pSizeX, int pSizeY, int pSizeLane, int pColor, int pColorLaneHead,
                                  int pBorderColor, int pZOrder, int pFlagHideName)
{
    // Each call draws a new id, prefixed with "S", so calling it twice describes two occurrences.
    // The other values are taken over unchanged, without range checks.
    ObjectOccID = QStringLiteral("S") + kfgNewGUID();
    ModelID = pModelID;
    ObjectID = pObjectID;
    ObjectOccType = pObjectOccType;
    PositionX = pPositionX;
    PositionY = pPositionY;
    SizeX = pSizeX;
    SizeY = pSizeY;
    SizeLane = pSizeLane;
    Color = pColor;
    ColorLaneHead = pColorLaneHead;
    BorderColor = pBorderColor;
    ZOrder = pZOrder;
    FlagHideName = pFlagHideName;
}
