#pragma once

#include "platform/TRect.h"

#include <QRect>

#include <vector>

class TfrmModel;
class comTCxn;
class comTObj;

// Where the controls of a model window lie, filed in a uniform grid, so that a paint finds the
// controls near the area it paints without looking at the others. Places are kept in work-area
// pixels (client pixels plus the view's shift), so a scroll, which moves every occurrence by the
// same amount, files nothing anew. A control that tells its window it moved is filed again at
// the next look-up; an occurrence by the bounds it paints (cPaintBounds), a connector by its
// reach: its ends' bounds and its route. A connector whose end the window does not hold, that
// reaches nowhere, or that reaches across more of the grid than a look-up costs (a route made
// before a zoom, until the paint routes it again), is looked at by every look-up.
class kClassPlaceIndex
{
public:
    // ---- told by the window ------------------------------------------------------------------
    // The control was appended to the control order (position pOrder).
    void cAdded(comTObj* pObject, int pOrder);
    void cAdded(comTCxn* pConnector, int pOrder);
    // The control leaves the window (still alive here).
    void cRemoved(comTObj* pObject);
    void cRemoved(comTCxn* pConnector);
    // The control's place changed; ignored for a control not filed here.
    void cMoved(const comTObj* pObject);
    void cMoved(const comTCxn* pConnector);
    // Forgets every control: the next look-up files the window's controls anew.
    void cReset();
    // Room for pMore controls beyond those filed: a load adds every control of the model one by one.
    void cReserve(size_t pMore);
    // The view moved by the amount: every occurrence has moved by the opposite amount (without
    // telling of it).
    void cShifted(int pDeltaX, int pDeltaY);

    // ---- look-ups --------------------------------------------------------------------------
    // Files again every control that moved since the last look-up (and every control when the
    // window's zoom changed or the controls were not all told of).
    void cUpdate(const TfrmModel& pWindow);
    struct Found
    {
        // The control's place in the control order among the controls found and their ends
        // (ranks: they order as the positions do).
        int Order = 0;
        void* Control = nullptr;
        // A connector: the places of its ends among the same, -1 for an end the window does not
        // hold.
        int OriginOrder = -1;
        int DestinyOrder = -1;
    };
    // The occurrences whose paint bounds may come within pObjectReach of the area (client
    // pixels), and the connectors whose reach may come within pCxnReach of it, each in control
    // order with its place in the control order. A superset: the caller tests each one.
    // Updates first.
    void cNear(const TfrmModel& pWindow, const QRect& pArea, int pObjectReach, int pCxnReach,
               std::vector<Found>& pObjects, std::vector<Found>& pConnectors);
    // The occurrences whose paint bounds (which hold their bounds) may come within pReach of the
    // area (client pixels), in no order. A superset: the caller tests each one. Updates first.
    void cObjectsNear(const TfrmModel& pWindow, const QRect& pArea, int pReach, std::vector<comTObj*>& pObjects);
    // The connector's route rectangle (cGetCxnRect) in client pixels as it lies now: a route
    // made before a scroll has moved with the view since.
    TRect cRouteRect(const comTCxn* pConnector) const;

    // When set, every control a look-up gives is added to it (for the tests).
    std::vector<const void*>* FoundRecord = nullptr;

private:
    struct Entry
    {
        comTObj* Object = nullptr;
        comTCxn* Connector = nullptr;
        bool Dirty = false;
        bool Loose = false;
        // Its place in FLooseSlots while loose.
        int LooseAt = -1;
        // The cells it is filed in; X1 < X0: in none.
        int X0 = 0, Y0 = 0, X1 = -1, Y1 = -1;
        // A connector: the view's shift when its route was made, the ends and the route it is
        // filed with (route in work-area pixels), and the slots of those ends (-1: none).
        int RouteShiftX = 0, RouteShiftY = 0;
        const comTObj* OriginObject = nullptr;
        const comTObj* DestinyObject = nullptr;
        TRect Route{0, 0, -1, -1};
        int Origin = -1, Destiny = -1;
        // An occurrence: the connectors filed with it as an end.
        std::vector<int> Connectors;
        unsigned Seen = 0;
    };
    struct Grid
    {
        int CellSize = 256;
        int Side = 0;
        std::vector<std::vector<int>> Cells;
        int FCell(int pValue) const;
        // How many cells the rectangle (work-area pixels) is filed in.
        qint64 FCellCount(const TRect& pWork) const;
        std::vector<int>& FAt(int pX, int pY) { return Cells[size_t(pY) * size_t(Side) + size_t(pX)]; }
    };

    // The control's slot here; -1 when it is not filed here.
    int FSlotOf(const comTObj* pObject) const;
    int FSlotOf(const comTCxn* pConnector) const;
    int FNewSlot();
    void FFreeSlot(int pSlot);
    void FMarkDirty(int pSlot);
    void FRebuild(const TfrmModel& pWindow);
    void FRegrid(int pTag);
    void FFileObject(int pSlot);
    void FFileConnector(const TfrmModel& pWindow, int pSlot);
    void FPlace(Grid& pGrid, int pSlot, const TRect& pWork);
    void FUnplace(Grid& pGrid, int pSlot);
    void FDetachEnd(int pConnectorSlot, int pEndSlot);
    void FLoose(int pSlot, bool pLoose);
    void FGather(Grid& pGrid, const TRect& pWork, std::vector<int>& pSlots);

    std::vector<Entry> FEntries;
    std::vector<int> FFreeSlots;
    std::vector<int> FDirty;
    std::vector<int> FLooseSlots;
    Grid FObjects;
    Grid FConnectors;
    int FCount = 0;
    // The window's zoom (Tag) the grids were made for; a new zoom files everything anew.
    int FTag = -1;
    bool FRebuildDue = false;
    int FShiftX = 0, FShiftY = 0;
    unsigned FStamp = 0;
};

// The occurrences of the window whose bounds may meet the area (client pixels) grown by pReach,
// from the window's index of places, in control order: a superset of those that do, which the
// caller tests as a walk of every occurrence would.
std::vector<comTObj*> kfgObjectsNearArea(const TfrmModel& pWindow, const QRect& pArea, int pReach);
