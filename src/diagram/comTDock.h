#pragma once

#include "diagram/kClassPath.h"
#include "diagram/kDiagramEnums.h"
#include "diagram/kfgDocks.h"

#include <QPoint>

#include <array>

class comTCxn;
class comTObj;
class kCanvas;
class kClassMethodology;
class kDiagramParent;

// The connection tool of a model window: carries the mouse gesture that creates a connector
// or moves one of its ends, shows the pending path, and tells the window which objects may
// take the free end. It creates nothing itself; the window reads its ends when it is done.
class comTDock
{
public:
    explicit comTDock(kDiagramParent* pParent = nullptr) : FParent(pParent) { FRouteRecord.cReset(); }

    comTObj* cOriginObj = nullptr;
    comTObj* cDestinyObj = nullptr;
    kCanvas* cCanvas = nullptr;
    comTCxn* cCxn = nullptr;
    int cModelType = 0;
    int cOriginDock = 0;
    int cDestinyDock = eDockNotDefined;
    bool cDrawing = false;
    eAction cAction = eActStandby;
    eCxnSide cCxnSide = eCxnNotDefined;
    int cHotSpotPercent = 50;
    ePathType cPathType = ePathTypeNormal;

    // Starts a new connector at the object's dock nearest to the point; nothing without an origin.
    void cCxnCreateStart(int pModelType, const QPoint& pPoint, comTObj* pOrigin);
    // Ends the current creation and starts the next one from the same origin and dock.
    void cCxnCreateContinue();
    void cCxnCreateEnd();
    // Starts moving one end (eCxnOrigin or eCxnDestiny) of the connector; the other end stays.
    void cCxnChangeStart(int pModelType, const QPoint& pPoint, int pSide, comTCxn* pCxn);
    void cCxnChangeEnd();
    // May a new connector end at the target: another object, neither a pool nor a lane, and a
    // rule of the model type joins the two types in one direction or the other.
    bool cCanCreateDock(const kClassMethodology* pMethodology, const comTObj* pTarget);
    // May the moving end go to the target: only to an object of the type it left.
    bool cCanChangeDock(const comTObj* pTarget) const;
    // The free end follows the pointer, bent toward pNearObj when one is given.
    void cDrawPathUndocked(const QPoint& pPoint, comTObj* pNearObj);
    // The free end docks to the target at its dock nearest to the pointer.
    void cDrawPathDocked(const QPoint& pPoint, comTObj* pTarget);
    // Paints the pending path and the dock marks.
    void cDrawCurrent();

    int cPathQuant() const { return FPathQuant; }
    const std::array<QPoint, 6>& cPathPoints() const { return FPathPoints; }
    bool cPathPending() const { return FPathPending; }

private:
    // The dock marks off the origin and destination objects.
    void FMarksClear();
    void FCxnCreateStartAtDock(int pModelType, comTObj* pOrigin, int pDock);
    void FRouteToFreePoint(comTObj* pNearObj);
    void FRouteAroundOrigin();
    void FDrawPendingPath();
    int FScaled(int pValue) const;
    void FInvalidate();

    kDiagramParent* FParent = nullptr;
    QPoint FDestinyPoint;
    const kClassMethodology* FMethodology = nullptr;
    kClassPath FRouteRecord;
    std::array<QPoint, 6> FPathPoints{};
    int FPathQuant = 0;
    bool FPathPending = false;
    int FMovedEndType = 0;
};
