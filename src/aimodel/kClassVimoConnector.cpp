/*
 * Works out which relationship type may join a parent row's object to an item's object, then
 * prepares and writes that relationship as a definition row and an occurrence row. cSetType comes
 * first, since it settles ConnectorType and Reversed, and cNew, the rectangle setters and
 * cSetDocks read Reversed to decide which end is the origin. cInsert comes last and stores what
 * the others left in the fields.
 */
#include "aimodel/kClassVimoConnector.h"

#include "diagram/kfgDocks.h"
#include "methodology/kClassMethodology.h"
#include "util/kfgConvert.h"

bool kClassVimoConnector::cSetType(int pModelType, int pObjectTypeA, int pObjectTypeB)
{
    // Without a methodology both lookups yield 0, so the result is the same as for a pair of
    // objects that has no default type.
    const kClassMethodology* methodology = FMethodology();
    int type = methodology ? methodology->cModCxnDefaultType(pModelType, pObjectTypeA, pObjectTypeB) : 0;
    if (type != 0) {
        ConnectorType = type;
        Reversed = false;
        return true;
    }
    // Only when A to B has no type is B to A tried. If that gives 0 too, ConnectorType stays 0 and
    // cNew refuses to go on.
    type = methodology ? methodology->cModCxnDefaultType(pModelType, pObjectTypeB, pObjectTypeA) : 0;
    ConnectorType = type;
    Reversed = type != 0;
    return type != 0;
}

bool kClassVimoConnector::cNew(const QString& pGroupID, const QString& pModelID, const QString& pObjectIDA,
                               const QString& pObjectOccIDA, const QString& pObjectIDB, const QString& pObjectOccIDB)
{
    if (ConnectorType == 0)
        return false;
    GroupID = pGroupID;
    ModelID = pModelID;
    // Object and occurrence ids must swap together: when Reversed, the item (B) becomes the origin
    // and the parent row (A) the destination.
    OriginObjectID = Reversed ? pObjectIDB : pObjectIDA;
    OriginObjOccID = Reversed ? pObjectOccIDB : pObjectOccIDA;
    DestinyObjectID = Reversed ? pObjectIDA : pObjectIDB;
    DestinyObjOccID = Reversed ? pObjectOccIDA : pObjectOccIDB;
    ConnectorID = QStringLiteral("C") + kfgNewGUID();
    ConnectorOccID = QStringLiteral("D") + kfgNewGUID();
    return true;
}

// Position and size become corner coordinates: x 100 with width 40 gives Left 100 and Right 140.
bool kClassVimoConnector::cSetRectA(int pX, int pY, int pWidth, int pHeight)
{
    (Reversed ? DestinyRect : OriginRect) = {pX, pY, pX + pWidth, pY + pHeight};
    return true;
}

bool kClassVimoConnector::cSetRectB(int pX, int pY, int pWidth, int pHeight)
{
    (Reversed ? OriginRect : DestinyRect) = {pX, pY, pX + pWidth, pY + pHeight};
    return true;
}

bool kClassVimoConnector::cSetDocks()
{
    // The parent row leaves at its bottom centre, the item is entered at its left middle,
    // whichever of them is the origin.
    OriginDock = Reversed ? eDockLeftMiddle : eDockBottomCenter;
    DestinyDock = Reversed ? eDockBottomCenter : eDockLeftMiddle;
    return true;
}

bool kClassVimoConnector::cInsert(const QString& pName)
{
    ConnectorName = pName;
    BreakX = 50;
    if (!kfgInsertConnector(Query, ConnectorID, GroupID, ConnectorName, ConnectorType, OriginObjectID, DestinyObjectID,
                            UserName, MachineName)) {
        StatementFailed = true;
        return false;
    }
    // The definition goes in first because the occurrence row refers to it by ConnectorID. A
    // refusal of either sets StatementFailed, which the importer's FAnyStatementFailed looks at.
    if (!kfgInsertCxnOcc(Query, ConnectorOccID, ConnectorID, ModelID, OriginObjOccID, DestinyObjOccID, BreakX, OriginDock,
                         DestinyDock)) {
        StatementFailed = true;
        return false;
    }
    return true;
}
