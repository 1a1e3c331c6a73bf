#pragma once

#include "diagram/kDiagramEnums.h"
#include "platform/TRect.h"

#include <QPoint>

#include <array>

class comTObj;

// Input of kClassPath::cRouteAndPlaceLabel, for ends given as rectangles without controls.
struct RouteData
{
    qint32 Reserved = 0;
    qint32 NamePosition = 50;
    qint32 HotSpotPercent = 50;
    QPoint DestinyPoint;
    qint32 DestinySide = 2;
    TRect DestinyRect;
    QPoint OriginPoint;
};

// The case of the route tables a routing took: where the destination lies, the faces of both
// docks, and the outcomes of the conditions that chose among a cell's rows, in the order asked.
struct kRouteCase
{
    qint32 Region = 0;
    qint32 OriginSide = 0;
    qint32 DestinySide = 0;
    quint8 Outcomes = 0;
    quint8 Count = 0;
    bool operator==(const kRouteCase&) const = default;
};

// The route record of one connector: its two ends, the orthogonal route of 2 to 6 points
// between the dock points that keeps a margin around both objects, and the anchor of the
// connector's name. Plain data held by value in the connector, the connection tool and the
// connector renderer; it owns nothing.
class kClassPath
{
public:
    static constexpr int cMaxPoints = 6;

    // No ends, no route, default percent and name position.
    void cReset();
    // Sets the origin end at the dock nearest to the point and routes; false when the name
    // could not be placed.
    bool cSetOrigin(const comTObj* pOriginObj, const QPoint& pPoint);
    bool cSetDestiny(const comTObj* pDestinyObj, const QPoint& pPoint);
    // Displacement of one or both end rectangles, applied by the next cSetEnds.
    void cSetOffset(const QPoint& pOffset, int pSide);
    // Both ends with given docks (rectangles moved by their offsets), then route and name.
    bool cSetEnds(const comTObj* pOriginObj, int pOriginDock, const comTObj* pDestinyObj, int pDestinyDock,
                  int pHotSpotPercent, int pReserved);
    // Replaces the origin rectangle and reroutes without placing the name.
    bool cSetOriginRect(const TRect& pRect, int pHotSpotPercent);
    // Routes and places the name for plain rectangles (no controls), at 100 % margin; keeps
    // the given percent even when the path type changes.
    bool cRouteAndPlaceLabel(const TRect& pOriginRect, int pOriginSide, RouteData pData);
    // The route, all six slots, and the movable segment's data.
    void cGetRoute(int& pQuant, std::array<QPoint, cMaxPoints>& pPoints, bool& pHotSpotExists,
                   bool& pHotSpotVertical, int& pBreak_0, int& pBreak_100, QPoint& pHotSpotPoint) const;
    // The case the tables give ends placed at those rectangles at natural size (margin 20).
    kRouteCase cCaseFor(const TRect& pOriginRect, int pOriginDock, const TRect& pDestinyRect, int pDestinyDock) const;
    // The routings that follow take this case instead of the one their own rectangles give (for
    // the same faces; any other goes by its rectangles), until cTakeOwnCase.
    void cGiveCase(const kRouteCase& pCase)
    {
        FGivenCase = pCase;
        FCaseGiven = true;
    }
    void cTakeOwnCase() { FCaseGiven = false; }
    // The case the last routing took.
    const kRouteCase& cCaseTaken() const { return FCaseTaken; }
    int cSegmentQuant() const;
    bool cSegmentIsVertical(int pIndex) const;
    // Whether the segment holding that percent of the route's length is vertical.
    bool cPercentIsVertical(int pPercent) const;

    // ---- fields (owners read several of them directly) ----
    double Margin = 0;
    qint32 NameGap = 0;
    const comTObj* pOriginObj = nullptr;
    int OriginDock = 1;
    qint32 OriginSide = 0;
    QPoint OriginPoint;
    const comTObj* pDestinyObj = nullptr;
    int DestinyDock = 1;
    qint32 DestinySide = 0;
    QPoint DestinyPoint;
    qint32 Region = 0;
    QPoint NamePoint;
    qint32 NameRegion = 0;
    qint32 NamePosition = 50;
    qint32 HotSpotPercent = 50;
    bool HotSpotExists = false;
    bool HotSpotVertical = false;
    QPoint HotSpotPoint;
    qint32 HotSpotBreak_0 = 0;
    qint32 HotSpotBreak_100 = 0;
    ePathType PathType = ePathTypeNormal;
    TRect OriginRect;
    QPoint OriginOffset;
    TRect DestinyRect;
    QPoint DestinyOffset;
    std::array<QPoint, cMaxPoints> Points{};
    qint32 QuantPoints = 0;
    bool Routed = false;
    bool OriginOffsetOn = false;
    bool DestinyOffsetOn = false;
    bool KeepHotSpotPercent = false;

private:
    bool FRoute();
    void FBuild();
    bool FPlaceName();
    void FPlaceNameByTable();
    bool FPlaceNameExplicit();
    void FPlaceNameAtPercent(int pPercent, bool pAbove);
    void FPlaceNameOnSegment(int pSegment, int pPercent, bool pAbove);
    void FApplyNameGap();
    double FRouteLength() const;

    void FRouteFromTop();
    void FRouteFromBottom();
    void FRouteFromLeft();
    void FRouteFromRight();

    // Builder steps: the path-type update, the movable coordinate, and the points.
    void FStraight();
    void FSimple(const QPoint& pCorner);
    int FNormal(int pBreak0, int pBreak100, bool pVertical);
    int FSpecial(int pBreak0, bool pPlus, bool pVertical);
    void FSetPoints(std::initializer_list<QPoint> pMiddle, int pFirstH, bool pExists = true);
    int FM(double pValue) const;  // a coordinate with the margin, cut toward zero
    // A condition that chooses among the rows of a cell: its outcome here, or the given case's.
    bool FCase(bool pHolds);

    kRouteCase FGivenCase;
    bool FCaseGiven = false;
    kRouteCase FCaseTaken;
};
