/*
 * Finds the objects and connectors near an area without walking through all controls of the model
 * window. Each control owns a slot, and its rectangle is filed in the cells of one of two grids,
 * objects in one and connectors in the other; connectors that cannot be bounded go into a loose
 * list that cNear adds each time. Adding, moving and removing mostly mark slots as dirty, and the
 * next look-up files them before it searches. Rectangles are kept in work-area pixels, the client
 * coordinates plus the accumulated shift, so that scrolling needs no new filing. A change of zoom
 * makes new grids and files everything again.
 */
#include "editor/kClassPlaceIndex.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"

#include <algorithm>
#include <cmath>

namespace {

// A cell is about a task wide at the window's zoom; the grid spans the 32000 model units of the
// work area, and whatever lies outside it is filed in the border cells.
constexpr int kPlaceCellAt100 = 256;
constexpr int kPlaceWorkArea = 32000;
// A connector reaching across more cells than this is looked at by every look-up instead: a route
// made before a zoom spans the new grid until the paint routes it again, and filing and unfiling
// every relationship cell by cell would then cost the square of the model.
constexpr qint64 kPlaceMostCells = 256;

TRect placeShifted(const TRect& pRect, int pX, int pY)
{
    return TRect{pRect.Left + pX, pRect.Top + pY, pRect.Right + pX, pRect.Bottom + pY};
}

void placeUnite(TRect& pInto, bool& pAny, const TRect& pRect)
{
    // The first rectangle is taken as it is; uniting it with a default one would stretch the
    // result to a place no control occupies.
    if (!pAny) {
        pInto = pRect;
        pAny = true;
        return;
    }
    pInto.Left = std::min(pInto.Left, pRect.Left);
    pInto.Top = std::min(pInto.Top, pRect.Top);
    pInto.Right = std::max(pInto.Right, pRect.Right);
    pInto.Bottom = std::max(pInto.Bottom, pRect.Bottom);
}

// The connector's route in work-area pixels for a view shift; empty (right < left) for none.
TRect placeRoute(const comTCxn* pConnector, int pShiftX, int pShiftY)
{
    const TRect route = pConnector->cGetCxnRect();
    // One fixed empty value, unshifted, lets two missing routes compare equal at different views,
    // and lets callers test Right against Left alone even when only the height was negative.
    if (route.Right < route.Left || route.Bottom < route.Top)
        return TRect{0, 0, -1, -1};
    return placeShifted(route, pShiftX, pShiftY);
}

void placeErase(std::vector<int>& pList, int pValue)
{
    // Erases by moving the last element into the gap, so the lists have no order to rely on. A
    // value that is not in the list is ignored, which lets callers detach the same pair twice.
    const auto found = std::find(pList.begin(), pList.end(), pValue);
    if (found == pList.end())
        return;
    *found = pList.back();
    pList.pop_back();
}

}  // namespace

int kClassPlaceIndex::Grid::FCell(int pValue) const
{
    // Cell 0 takes everything left of or above the work area, and floor is what sends -1 there;
    // truncation would put it with 0 in cell 1. With cells of 256 and 128 a side, 255 falls in
    // cell 1, 256 in cell 2, and 40000 is clamped from 157 to 127.
    const int cell = int(std::floor(double(pValue) / CellSize)) + 1;
    return std::clamp(cell, 0, Side - 1);
}

qint64 kClassPlaceIndex::Grid::FCellCount(const TRect& pWork) const
{
    const int x0 = FCell(pWork.Left), y0 = FCell(pWork.Top);
    // An inverted rectangle still counts as one cell in that direction, the same rule FPlace files
    // by.
    const int x1 = std::max(x0, FCell(pWork.Right)), y1 = std::max(y0, FCell(pWork.Bottom));
    return qint64(x1 - x0 + 1) * qint64(y1 - y0 + 1);
}

// ---- told by the window ------------------------------------------------------------------------

int kClassPlaceIndex::FNewSlot()
{
    if (!FFreeSlots.empty()) {
        const int slot = FFreeSlots.back();
        FFreeSlots.pop_back();
        FEntries[size_t(slot)] = Entry();
        return slot;
    }
    FEntries.emplace_back();
    return int(FEntries.size()) - 1;
}

void kClassPlaceIndex::FFreeSlot(int pSlot)
{
    // The caller must have taken the slot out of its cells, the loose list and the ends' lists
    // before, since this wipes the fields that say where it is. The slot may remain in FDirty:
    // with its flag cleared, cUpdate passes over it.
    FEntries[size_t(pSlot)] = Entry();
    FFreeSlots.push_back(pSlot);
    --FCount;
}

void kClassPlaceIndex::FMarkDirty(int pSlot)
{
    Entry& entry = FEntries[size_t(pSlot)];
    if (entry.Dirty)
        return;
    entry.Dirty = true;
    FDirty.push_back(pSlot);
}

int kClassPlaceIndex::FSlotOf(const comTObj* pObject) const
{
    // A control can carry an outdated slot number, because cReset empties the entries without
    // touching the controls. The number counts only if the entry points back to the same control.
    const int slot = pObject ? pObject->cIndexSlot : -1;
    return slot >= 0 && size_t(slot) < FEntries.size() && FEntries[size_t(slot)].Object == pObject ? slot : -1;
}

int kClassPlaceIndex::FSlotOf(const comTCxn* pConnector) const
{
    const int slot = pConnector ? pConnector->cIndexSlot : -1;
    return slot >= 0 && size_t(slot) < FEntries.size() && FEntries[size_t(slot)].Connector == pConnector ? slot : -1;
}

void kClassPlaceIndex::cAdded(comTObj* pObject, int pOrder)
{
    // While a rebuild is due nothing is recorded, because FRebuild reads every control from the
    // window anyway.
    if (!pObject || FRebuildDue)
        return;
    const int slot = FNewSlot();
    // Taken after FNewSlot, which may enlarge the vector and would invalidate an earlier
    // reference.
    Entry& entry = FEntries[size_t(slot)];
    entry.Object = pObject;
    (void)pOrder;
    pObject->cIndexSlot = slot;
    ++FCount;
    FMarkDirty(slot);
}

void kClassPlaceIndex::cAdded(comTCxn* pConnector, int pOrder)
{
    if (!pConnector || FRebuildDue)
        return;
    const int slot = FNewSlot();
    Entry& entry = FEntries[size_t(slot)];
    entry.Connector = pConnector;
    (void)pOrder;
    // Routed at this view, before it was added.
    entry.RouteShiftX = FShiftX;
    entry.RouteShiftY = FShiftY;
    pConnector->cIndexSlot = slot;
    ++FCount;
    FMarkDirty(slot);
}

void kClassPlaceIndex::cRemoved(comTObj* pObject)
{
    const int slot = FRebuildDue ? -1 : FSlotOf(pObject);
    if (slot < 0)
        return;
    // Must come before FFreeSlot, which resets the cell range that tells where the slot is filed.
    FUnplace(FObjects, slot);
    // Its connectors are filed again without it; one that still names it as an end is looked at
    // by every look-up from then on.
    for (const int connector : FEntries[size_t(slot)].Connectors) {
        Entry& entry = FEntries[size_t(connector)];
        if (entry.Origin == slot)
            entry.Origin = -1;
        if (entry.Destiny == slot)
            entry.Destiny = -1;
        FMarkDirty(connector);
    }
    pObject->cIndexSlot = -1;
    FFreeSlot(slot);
}

void kClassPlaceIndex::cRemoved(comTCxn* pConnector)
{
    const int slot = FRebuildDue ? -1 : FSlotOf(pConnector);
    if (slot < 0)
        return;
    FUnplace(FConnectors, slot);
    FLoose(slot, false);
    Entry& entry = FEntries[size_t(slot)];
    // The ends' lists must lose this slot before it is freed; otherwise a later control given the
    // same number would be treated as their connector. When both ends are the same object the
    // second call finds nothing.
    FDetachEnd(slot, entry.Origin);
    FDetachEnd(slot, entry.Destiny);
    pConnector->cIndexSlot = -1;
    FFreeSlot(slot);
}

void kClassPlaceIndex::cMoved(const comTObj* pObject)
{
    const int slot = FSlotOf(pObject);
    if (slot >= 0)
        FMarkDirty(slot);
}

void kClassPlaceIndex::cMoved(const comTCxn* pConnector)
{
    const int slot = FSlotOf(pConnector);
    if (slot < 0)
        return;
    Entry& entry = FEntries[size_t(slot)];
    // The route's coordinates belong to the view it was made at, so that shift is noted with it. A
    // route at client x 50 made at shift 100 lies at 150 in the work area, wherever the window is
    // scrolled afterwards.
    entry.RouteShiftX = FShiftX;
    entry.RouteShiftY = FShiftY;
    // A paint routes every connector it draws: one whose ends and route stay where they were
    // filed is not filed again.
    if (!entry.Dirty && pConnector->cOrigin() == entry.OriginObject && pConnector->cDestiny() == entry.DestinyObject
        && placeRoute(pConnector, FShiftX, FShiftY) == entry.Route)
        return;
    FMarkDirty(slot);
}

void kClassPlaceIndex::cReset()
{
    // The shift is kept, since it describes the view and not the entries. The grids keep their
    // size and only their cells are emptied.
    FEntries.clear();
    FFreeSlots.clear();
    FDirty.clear();
    FLooseSlots.clear();
    for (Grid* grid : {&FObjects, &FConnectors})
        for (std::vector<int>& cell : grid->Cells)
            cell.clear();
    FCount = 0;
    FRebuildDue = true;
}

void kClassPlaceIndex::cReserve(size_t pMore)
{
    FEntries.reserve(FEntries.size() + pMore);
    FDirty.reserve(FDirty.size() + pMore);
}

void kClassPlaceIndex::cShifted(int pDeltaX, int pDeltaY)
{
    // Filed places stay right as long as the controls' client coordinates change by the opposite
    // of the delta: an object going from 100 to 60 with a delta of 40 still lies at 100 in the
    // work area.
    FShiftX += pDeltaX;
    FShiftY += pDeltaY;
}

// ---- filing --------------------------------------------------------------------------------------

void kClassPlaceIndex::FRegrid(int pTag)
{
    FTag = pTag;
    // Tag is the zoom in tenths of a percent, and 0 or less counts as 100 %. A Tag of 750 gives
    // cells of 192 pixels and 24000 / 192 + 3 = 128 cells a side; since the cell grows with the
    // zoom, the side stays the same until a clamp takes effect.
    const double zoom = pTag > 0 ? pTag / 10.0 : 100.0;
    const int cell = std::clamp(int(std::lround(kPlaceCellAt100 * zoom / 100.0)), 32, 1024);
    const int side = std::clamp(int(kPlaceWorkArea * zoom / 100.0 / cell) + 3, 4, 512);
    for (Grid* grid : {&FObjects, &FConnectors}) {
        grid->CellSize = cell;
        grid->Side = side;
        grid->Cells.assign(size_t(side) * size_t(side), std::vector<int>());
    }
    FLooseSlots.clear();
    for (size_t slot = 0; slot < FEntries.size(); ++slot) {
        Entry& entry = FEntries[slot];
        // The old cell numbers mean nothing in the new grid. The empty range keeps FUnplace from
        // searching by them and FPlace from taking an equal range as already filed.
        entry.X0 = entry.Y0 = 0;
        entry.X1 = entry.Y1 = -1;
        entry.Loose = false;
        entry.LooseAt = -1;
        if (entry.Object || entry.Connector)
            FMarkDirty(int(slot));
    }
}

void kClassPlaceIndex::FRebuild(const TfrmModel& pWindow)
{
    // Connectors filed anew count as routed at this view.
    cReset();
    // cReset has just set the flag, and cAdded does nothing while it stands, so it must be cleared
    // before the loop.
    FRebuildDue = false;
    // There are no entries yet, so this sizes the grids for the current zoom; FPlace needs valid
    // cells.
    FRegrid(pWindow.Tag);
    const int count = pWindow.cControlCount();
    FEntries.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        if (const comTObj* object = pWindow.cObjectAt(i))
            cAdded(const_cast<comTObj*>(object), i);
        else if (const comTCxn* connector = pWindow.cConnectorAt(i))
            cAdded(const_cast<comTCxn*>(connector), i);
    }
}

void kClassPlaceIndex::cUpdate(const TfrmModel& pWindow)
{
    // A control added or taken away without the window saying so: every control anew.
    if (FRebuildDue || FCount != pWindow.cControlCount())
        FRebuild(pWindow);
    else if (pWindow.Tag != FTag)
        FRegrid(pWindow.Tag);
    // Occurrences first: one that moved has its connectors filed again after it.
    for (size_t k = 0; k < FDirty.size(); ++k) {
        // Walked by index because FFileObject appends the object's connectors to FDirty during the
        // loop, which would invalidate iterators. The flag, not the list, decides what is filed,
        // so a slot listed twice is filed once.
        const int slot = FDirty[k];
        if (FEntries[size_t(slot)].Dirty && FEntries[size_t(slot)].Object)
            FFileObject(slot);
    }
    for (size_t k = 0; k < FDirty.size(); ++k) {
        const int slot = FDirty[k];
        if (FEntries[size_t(slot)].Dirty && FEntries[size_t(slot)].Connector)
            FFileConnector(pWindow, slot);
    }
    FDirty.clear();
}

void kClassPlaceIndex::FFileObject(int pSlot)
{
    Entry& entry = FEntries[size_t(pSlot)];
    entry.Dirty = false;
    FPlace(FObjects, pSlot, placeShifted(entry.Object->cPaintBounds(), FShiftX, FShiftY));
    // A connector's reach includes the rectangles of its ends, so a moved object changes where its
    // connectors belong even if their routes are still the old ones.
    for (const int connector : entry.Connectors)
        FMarkDirty(connector);
}

void kClassPlaceIndex::FFileConnector(const TfrmModel& pWindow, int pSlot)
{
    Entry& entry = FEntries[size_t(pSlot)];
    entry.Dirty = false;
    const comTCxn* connector = entry.Connector;
    TRect reach;
    bool any = false;
    bool loose = false;
    int ends[2] = {-1, -1};
    const comTObj* endObjects[2] = {connector->cOrigin(), connector->cDestiny()};
    for (int k = 0; k < 2; ++k) {
        const comTObj* end = endObjects[k];
        // A missing end does not make the connector loose; it is then filed by its other end and
        // its route, if there are any.
        if (!end)
            continue;
        // Only an end the window holds is sure to be alive, and to say when it moves; one filed
        // with the connector before is still held while its slot names it (freeing it unfiles it).
        const int filed = k == 0 ? entry.Origin : entry.Destiny;
        const bool kept = filed >= 0 && FEntries[size_t(filed)].Object == end;
        const int slot = kept ? filed : pWindow.cHolds(end) ? FSlotOf(end) : -1;
        if (slot < 0) {
            loose = true;
            continue;
        }
        ends[k] = slot;
        placeUnite(reach, any, placeShifted(end->BoundsRect(), FShiftX, FShiftY));
    }
    // The lists of the ends are rewritten only when an end has changed. An object that is both
    // origin and destiny gets the connector once, hence the search before adding.
    if (ends[0] != entry.Origin || ends[1] != entry.Destiny) {
        FDetachEnd(pSlot, entry.Origin);
        FDetachEnd(pSlot, entry.Destiny);
        entry.Origin = ends[0];
        entry.Destiny = ends[1];
        for (const int end : {ends[0], ends[1]}) {
            if (end < 0)
                continue;
            std::vector<int>& list = FEntries[size_t(end)].Connectors;
            if (std::find(list.begin(), list.end(), pSlot) == list.end())
                list.push_back(pSlot);
        }
    }
    // Kept to compare addresses in cMoved, so ends the window does not hold are noted as well.
    entry.OriginObject = endObjects[0];
    entry.DestinyObject = endObjects[1];
    entry.Route = placeRoute(connector, entry.RouteShiftX, entry.RouteShiftY);
    if (entry.Route.Right >= entry.Route.Left)
        placeUnite(reach, any, entry.Route);
    // Reaching nowhere known, or across too much of the grid, a connector is near every area.
    if (loose || !any || FConnectors.FCellCount(reach) > kPlaceMostCells) {
        // A connector is either in the grid or in the loose list. Taking it out of the cells first
        // also empties its range, so FPlace files it anew once it can be bounded again.
        FUnplace(FConnectors, pSlot);
        FLoose(pSlot, true);
        return;
    }
    FLoose(pSlot, false);
    FPlace(FConnectors, pSlot, reach);
}

void kClassPlaceIndex::FPlace(Grid& pGrid, int pSlot, const TRect& pWork)
{
    Entry& entry = FEntries[size_t(pSlot)];
    const int x0 = pGrid.FCell(pWork.Left), y0 = pGrid.FCell(pWork.Top);
    const int x1 = std::max(x0, pGrid.FCell(pWork.Right)), y1 = std::max(y0, pGrid.FCell(pWork.Bottom));
    // A small move usually stays within the same cells and costs nothing: with cells of 256, a
    // rectangle going from 10..110 to 20..120 remains in cell 1. An unfiled entry has X1 = -1 and
    // cannot match.
    if (x0 == entry.X0 && y0 == entry.Y0 && x1 == entry.X1 && y1 == entry.Y1)
        return;
    FUnplace(pGrid, pSlot);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            pGrid.FAt(x, y).push_back(pSlot);
    entry.X0 = x0, entry.Y0 = y0, entry.X1 = x1, entry.Y1 = y1;
}

void kClassPlaceIndex::FUnplace(Grid& pGrid, int pSlot)
{
    Entry& entry = FEntries[size_t(pSlot)];
    // The range of an unfiled entry ends before it begins, so the loops do not run and calling
    // this twice does no harm.
    for (int y = entry.Y0; y <= entry.Y1; ++y)
        for (int x = entry.X0; x <= entry.X1; ++x)
            placeErase(pGrid.FAt(x, y), pSlot);
    entry.X0 = entry.Y0 = 0;
    entry.X1 = entry.Y1 = -1;
}

void kClassPlaceIndex::FDetachEnd(int pConnectorSlot, int pEndSlot)
{
    if (pEndSlot < 0 || size_t(pEndSlot) >= FEntries.size())
        return;
    placeErase(FEntries[size_t(pEndSlot)].Connectors, pConnectorSlot);
}

void kClassPlaceIndex::FLoose(int pSlot, bool pLoose)
{
    Entry& entry = FEntries[size_t(pSlot)];
    if (entry.Loose == pLoose)
        return;
    entry.Loose = pLoose;
    if (pLoose) {
        entry.LooseAt = int(FLooseSlots.size());
        FLooseSlots.push_back(pSlot);
        return;
    }
    // The last loose one takes its place.
    const int last = FLooseSlots.back();
    // If the slot is itself the last one, it is written over itself and then popped; that is why
    // its own LooseAt is set to -1 at the very end.
    FLooseSlots[size_t(entry.LooseAt)] = last;
    FEntries[size_t(last)].LooseAt = entry.LooseAt;
    FLooseSlots.pop_back();
    entry.LooseAt = -1;
}

// ---- look-ups ------------------------------------------------------------------------------------

void kClassPlaceIndex::FGather(Grid& pGrid, const TRect& pWork, std::vector<int>& pSlots)
{
    // The result is coarse: everything filed in a touched cell is returned, even if its rectangle
    // misses the area, so callers needing exact hits must test them.
    const int x0 = pGrid.FCell(pWork.Left), y0 = pGrid.FCell(pWork.Top);
    const int x1 = pGrid.FCell(pWork.Right), y1 = pGrid.FCell(pWork.Bottom);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            for (const int slot : pGrid.FAt(x, y)) {
                Entry& entry = FEntries[size_t(slot)];
                // A control filed in several cells is taken at its first one. The stamp changes
                // with each look-up, which saves clearing the marks of all entries.
                if (entry.Seen == FStamp)
                    continue;
                entry.Seen = FStamp;
                pSlots.push_back(slot);
            }
}

void kClassPlaceIndex::cNear(const TfrmModel& pWindow, const QRect& pArea, int pObjectReach, int pCxnReach,
                             std::vector<Found>& pObjects, std::vector<Found>& pConnectors)
{
    pObjects.clear();
    pConnectors.clear();
    // Must come before the search: it files what is dirty and may replace the grids and the slots
    // altogether.
    cUpdate(pWindow);
    if (++FStamp == 0)
        ++FStamp;
    // The area comes in client coordinates and is shifted into the work area. With x 100, width
    // 50, a reach of 10 and a shift of 300, the search runs from 390 to 460.
    const auto grown = [&](int pReach) {
        return TRect{pArea.x() - pReach + FShiftX, pArea.y() - pReach + FShiftY,
                     pArea.x() + pArea.width() + pReach + FShiftX, pArea.y() + pArea.height() + pReach + FShiftY};
    };
    std::vector<int> objects, connectors;
    FGather(FObjects, grown(pObjectReach), objects);
    FGather(FConnectors, grown(pCxnReach), connectors);
    for (const int slot : FLooseSlots)
        if (FEntries[size_t(slot)].Seen != FStamp) {
            FEntries[size_t(slot)].Seen = FStamp;
            connectors.push_back(slot);
        }
    // Their places in the control order, told as the ranks of the keys the window keeps of the
    // places among those found and their ends: the order stands without numbering every control
    // again when some went or moved.
    std::vector<qint64> keys;
    keys.reserve(objects.size() + 3 * connectors.size());
    const auto objectKey = [&](int pSlot) { return FEntries[size_t(pSlot)].Object->cOrderKey; };
    for (const int slot : objects)
        keys.push_back(objectKey(slot));
    for (const int slot : connectors) {
        const Entry& entry = FEntries[size_t(slot)];
        keys.push_back(entry.Connector->cOrderKey);
        if (entry.Origin >= 0)
            keys.push_back(objectKey(entry.Origin));
        if (entry.Destiny >= 0)
            keys.push_back(objectKey(entry.Destiny));
    }
    std::sort(keys.begin(), keys.end());
    // Equal keys must collapse, since an end is often among the found objects too. Keys 10, 40, 40
    // and 70 become 10, 40 and 70, and the control with key 40 gets rank 1. Such ranks can be
    // compared within one result, not between two.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    const auto rank = [&](qint64 pKey) { return int(std::lower_bound(keys.begin(), keys.end(), pKey) - keys.begin()); };
    pObjects.reserve(objects.size());
    for (const int slot : objects)
        pObjects.push_back({rank(objectKey(slot)), FEntries[size_t(slot)].Object});
    pConnectors.reserve(connectors.size());
    for (const int slot : connectors) {
        const Entry& entry = FEntries[size_t(slot)];
        // An end that is not known to the index is given as -1. A known end has a rank even when
        // the object itself lies outside the area and is missing from pObjects.
        pConnectors.push_back({rank(entry.Connector->cOrderKey), entry.Connector,
                               entry.Origin < 0 ? -1 : rank(objectKey(entry.Origin)),
                               entry.Destiny < 0 ? -1 : rank(objectKey(entry.Destiny))});
    }
    if (FoundRecord) {
        for (const Found& found : pObjects)
            FoundRecord->push_back(found.Control);
        for (const Found& found : pConnectors)
            FoundRecord->push_back(found.Control);
    }
    const auto byOrder = [](const Found& pA, const Found& pB) { return pA.Order < pB.Order; };
    std::sort(pObjects.begin(), pObjects.end(), byOrder);
    std::sort(pConnectors.begin(), pConnectors.end(), byOrder);
}

void kClassPlaceIndex::cObjectsNear(const TfrmModel& pWindow, const QRect& pArea, int pReach,
                                    std::vector<comTObj*>& pObjects)
{
    pObjects.clear();
    cUpdate(pWindow);
    if (++FStamp == 0)
        ++FStamp;
    std::vector<int> filed;
    // The objects come in the order of the cells, not in that of the controls; a caller that needs
    // the control order has to sort them, as kfgObjectsNearArea does.
    FGather(FObjects,
            TRect{pArea.x() - pReach + FShiftX, pArea.y() - pReach + FShiftY, pArea.x() + pArea.width() + pReach + FShiftX,
                  pArea.y() + pArea.height() + pReach + FShiftY},
            filed);
    pObjects.reserve(filed.size());
    for (const int slot : filed)
        pObjects.push_back(FEntries[size_t(slot)].Object);
    if (FoundRecord)
        FoundRecord->insert(FoundRecord->end(), pObjects.begin(), pObjects.end());
}

TRect kClassPlaceIndex::cRouteRect(const comTCxn* pConnector) const
{
    TRect route = pConnector->cGetCxnRect();
    const int slot = FSlotOf(pConnector);
    if (slot < 0)
        return route;
    const Entry& entry = FEntries[size_t(slot)];
    if (route.Right < route.Left || route.Bottom < route.Top)
        return route;
    // Brings a route made at an earlier view to the present one. A left edge of 50 routed at shift
    // 100 becomes 50 + 100 - 300 = -150 once the shift is 300. An unfiled connector has no noted
    // shift, so its route is returned unchanged.
    return placeShifted(route, entry.RouteShiftX - FShiftX, entry.RouteShiftY - FShiftY);
}

std::vector<comTObj*> kfgObjectsNearArea(const TfrmModel& pWindow, const QRect& pArea, int pReach)
{
    std::vector<comTObj*> objects;
    // The index files what the window holds; looking up changes no control.
    const_cast<TfrmModel&>(pWindow).FPlaces().cObjectsNear(pWindow, pArea, pReach, objects);
    // Sorted by the window's order keys, so the result follows the control order and does not
    // depend on how the grid happened to be filled.
    std::sort(objects.begin(), objects.end(),
              [](const comTObj* pA, const comTObj* pB) { return pA->cOrderKey < pB->cOrderKey; });
    return objects;
}
