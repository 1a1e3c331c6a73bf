/*
 * Rearranges the objects of a model window: it lines up successors along the flow, sets related
 * objects beside them, spreads objects that lie too close and swaps the two axes. cSuggestLayout
 * and cSuggestLayoutRight are recursive: they place a successor, then its attached objects, then
 * go on from that successor. Both record placed occurrences in the shared pList, which ends the
 * recursion on loops. Each level finishes with FNormalizePositions, which may shift the whole
 * drawing, so positions have to be read anew after a nested call. Spreading is a separate path
 * through FMoveToFreePlace and FIsPositionFree.
 */
#include "editor/kClassSmartModel.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "diagram/kfgDocks.h"
#include "editor/TfrmModel.h"
#include "util/kfgMessages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

namespace {

// Successors a vertical or horizontal flow continues through.
bool layoutFlowSuccessor(eObjType pType)
{
    // Of the logical types just 92 is accepted here. A chain stops at 90 and 91, which
    // layoutRightSuccessor lets through.
    return pType == 11 || pType == 13 || pType == 14 || pType == 92;
}

// Successors of the horizontal variant.
bool layoutRightSuccessor(eObjType pType)
{
    return pType == 5 || pType == 11 || pType == 13 || pType == 14 || pType == 16 || pType == 17
           || kfgTypeIn(pType, 90, 92);
}

// Placed to the left of the object in a vertical flow and above it in a horizontal one.
bool layoutOrganisational(eObjType pType)
{
    return kfgTypeIn(pType, 20, 22);
}

// Placed on the side opposite the organisational types, to the right or below, so the two groups
// do not compete for one place.
bool layoutSupporting(eObjType pType)
{
    return kfgTypeIn(pType, 30, 34) || pType == 36 || pType == 40 || kfgTypeIn(pType, 50, 52);
}

bool layoutIsLogical(eObjType pType)
{
    return kfgTypeIn(pType, 90, 92);
}

// The distance between neighbours: the spacing level (1 to 5, else 3) times 16 at the zoom.
int layoutGap(const comTObj* pObject, int pSpacing)
{
    // A level outside the range is replaced and not clamped: level 9 at scale 50 gives 3 * 16 * 50
    // / 100 = 24, the same as level 3.
    if (pSpacing < 1 || pSpacing > 5)
        pSpacing = 3;
    return int(std::trunc(pSpacing * 16 * pObject->cScale() / 100.0));
}

// An object the layout moved: kept by the next save, selected, and the window changed.
void layoutPlace(TfrmModel* pWindow, comTObj* pObject, comTCxn* pVia)
{
    pObject->cPositionChanged = true;
    if (pVia != nullptr)
        pVia->cPositionChanged = true;
    pObject->SetcSelected(true);
    pWindow->Changed = true;
}

// Counts relationships of every kind that leave the object, including those outside the flow and
// those with an open end.
int layoutOutgoingCount(TfrmModel* pWindow, const comTObj* pObject)
{
    int count = 0;
    for (const comTCxn* cxn : pWindow->cConnectors())
        if (cxn->cOrigin() == pObject)
            ++count;
    return count;
}

}  // namespace

// Compares centres, not outlines: a place is taken when another centre is nearer than pTolerance
// on both axes at once. With a tolerance of 1, as the layout passes it, just an identical centre
// counts. A failure is reported as not free.
bool kClassSmartModel::FIsPositionFree(TfrmModel* pWindow, comTObj* pObject, int pTolerance)
{
    try {
        const int x = pObject->Left + pObject->Width / 2;
        const int y = pObject->Top + pObject->Height / 2;
        for (const comTObj* other : pWindow->cObjects()) {
            if (other == pObject)
                continue;
            const int dx = std::abs(other->Left + other->Width / 2 - x);
            const int dy = std::abs(other->Top + other->Height / 2 - y);
            if (dx < pTolerance && dy < pTolerance)
                return false;
        }
        return true;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
        return false;
    }
}

bool kClassSmartModel::FNormalizePositions(TfrmModel* pWindow)
{
    try {
        int left = 99999, top = 99999;
        const std::vector<comTObj*> objects = pWindow->cObjects();
        for (const comTObj* object : objects) {
            left = std::min(left, int(object->Left));
            top = std::min(top, int(object->Top));
        }
        // An axis is shifted only if something lies below 0 on it, and then for all objects alike,
        // so their relative places stay. A leftmost object at -10 gives a shift of 62 and ends at
        // 52. An empty window keeps 99999 and is not shifted.
        const int dx = left < 0 ? int(std::trunc(-left + 52.5)) : 0;
        const int dy = top < 0 ? int(std::trunc(-top + 52.5)) : 0;
        if (dx <= 0 && dy <= 0)
            return false;
        for (comTObj* object : objects) {
            object->Left += dx;
            object->Top += dy;
            object->cPositionChanged = true;
        }
        pWindow->Changed = true;
        return true;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
        return false;
    }
}

// pObject itself stays and the objects related to it are centred on it across the chosen side. An
// object in neither type group keeps its place. The result tells whether at least one object was
// placed.
bool kClassSmartModel::FPlaceAttachedObjects(TfrmModel* pWindow, comTObj* pObject, int pSpacing, bool pVertical)
{
    try {
        const int g = layoutGap(pObject, pSpacing);
        const comTObj& o = *pObject;
        bool placed = false;
        for (comTCxn* cxn : pWindow->cConnectors()) {
            // The relationship may run either way. isOrigin tells which end pObject holds, and the
            // docks are exchanged accordingly so that the line joins the two sides facing each
            // other.
            const bool isOrigin = cxn->cOrigin() == pObject;
            if (!isOrigin && cxn->cDestiny() != pObject)
                continue;
            comTObj* attached = isOrigin ? cxn->cDestiny() : cxn->cOrigin();
            // An open end has nothing to place, and an object related to itself must not be moved
            // beside itself.
            if (attached == nullptr || attached == pObject)
                continue;
            comTObj& a = *attached;
            const eObjType type = a.cObjectType();
            int originDock = 0, destinyDock = 0;
            if (layoutOrganisational(type) && pVertical) {
                a.Top = o.Top + (o.Height - a.Height) / 2;
                a.Left = o.Left - g - a.Width;
                originDock = isOrigin ? eDockLeftMiddle : eDockRightMiddle;
                destinyDock = isOrigin ? eDockRightMiddle : eDockLeftMiddle;
            } else if (layoutOrganisational(type)) {
                a.Top = o.Top - g - a.Height;
                a.Left = o.Left + (o.Width - a.Width) / 2;
                originDock = isOrigin ? eDockTopCenter : eDockBottomCenter;
                destinyDock = isOrigin ? eDockBottomCenter : eDockTopCenter;
            } else if (layoutSupporting(type) && pVertical) {
                a.Top = o.Top + (o.Height - a.Height) / 2;
                a.Left = o.Left + o.Width + g;
                originDock = isOrigin ? eDockRightMiddle : eDockLeftMiddle;
                destinyDock = isOrigin ? eDockLeftMiddle : eDockRightMiddle;
            } else if (layoutSupporting(type)) {
                a.Top = o.Top + o.Height + g;
                a.Left = o.Left + (o.Width - a.Width) / 2;
                originDock = isOrigin ? eDockBottomCenter : eDockTopCenter;
                destinyDock = isOrigin ? eDockTopCenter : eDockBottomCenter;
            } else {
                continue;
            }
            cxn->cOriginDock = originDock;
            cxn->cDestinyDock = destinyDock;
            layoutPlace(pWindow, attached, cxn);
            cxn->SetcSelected(true);
            placed = true;
        }
        return placed;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
        return false;
    }
}

// Nothing here empties pList, so IDs left from an earlier run keep those objects from being
// placed. The start object is not entered either: if the flow leads back to it and it should stay
// put, its ID must already be in the list.
bool kClassSmartModel::cSuggestLayout(TfrmModel* pWindow, comTObj* pObject, int pSpacing, bool pVertical)
{
    if (pWindow == nullptr || pObject == nullptr)
        return false;
    FPlaceAttachedObjects(pWindow, pObject, pSpacing, pVertical);
    const int g = layoutGap(pObject, pSpacing);
    // Where the successors of a logical XOR are tried, nearest first.
    int offsets[10];
    // The first distance is set apart and the others grow evenly. With a gap of 48 the vertical
    // layout tries 432, 1152, 1728 and so on up to 5760, the horizontal one 288, 720, 1080 up to
    // 3600.
    offsets[0] = pVertical ? 9 * g : 6 * g;
    for (int k = 1; k < 10; ++k)
        offsets[k] = pVertical ? 12 * g * (k + 1) : int(std::trunc(7.5 * g * (k + 1)));
    // This has to be a reference and not a copy. A nested call can shift all objects through
    // FNormalizePositions, and the next successor must then be measured from the shifted position.
    const comTObj& o = *pObject;
    const bool isXor = o.cObjectType() == 92;
    for (comTCxn* cxn : pWindow->cConnectors()) {
        if (cxn->cOrigin() != pObject || cxn->cDestiny() == nullptr)
            continue;
        comTObj* successor = cxn->cDestiny();
        if (!layoutFlowSuccessor(successor->cObjectType()) || pList->contains(successor->cObjectOccID))
            continue;
        // Entered before going deeper, so that a flow leading back to this successor finds it
        // listed; on a loop the recursion would otherwise not end.
        pList->append(successor->cObjectOccID);
        comTObj& s = *successor;
        if (pVertical) {
            s.Top = o.Top + o.Height + g;
            if (!isXor) {
                s.Left = o.Left + (o.Width - s.Width) / 2;
            } else {
                // The place is written first because FIsPositionFree reads it from the object. At
                // each distance the left side comes before the right. With the centre at 500, a
                // distance of 432 and successors 100 wide, the first gets Left 68 and the second
                // 832, their centres 382 either side of the middle. If all twenty places are
                // taken, the last one tried stays.
                for (int d : offsets) {
                    s.Left = o.Left + o.Width / 2 - d;
                    if (FIsPositionFree(pWindow, successor, 1))
                        break;
                    s.Left = o.Left + o.Width / 2 + d - s.Width;
                    if (FIsPositionFree(pWindow, successor, 1))
                        break;
                }
            }
            cxn->cDestinyDock = eDockTopCenter;
            // The line leaves from the side if the successor lies wholly beyond it, and from the
            // bottom as soon as the two overlap horizontally.
            if (o.Left + o.Width < s.Left)
                cxn->cOriginDock = eDockRightMiddle;
            else if (o.Left > s.Left + s.Width)
                cxn->cOriginDock = eDockLeftMiddle;
            else
                cxn->cOriginDock = eDockBottomCenter;
        } else {
            s.Left = o.Left + o.Width + g;
            if (!isXor) {
                s.Top = o.Top + (o.Height - s.Height) / 2;
            } else {
                // The same search turned by a quarter: above comes before below at each distance.
                for (int d : offsets) {
                    s.Top = o.Top + o.Height / 2 - d;
                    if (FIsPositionFree(pWindow, successor, 1))
                        break;
                    s.Top = o.Top + o.Height / 2 + d - s.Height;
                    if (FIsPositionFree(pWindow, successor, 1))
                        break;
                }
            }
            cxn->cDestinyDock = eDockLeftMiddle;
            if (o.Top + o.Height < s.Top)
                cxn->cOriginDock = eDockBottomCenter;
            else if (o.Top > s.Top + s.Height)
                cxn->cOriginDock = eDockTopCenter;
            else
                cxn->cOriginDock = eDockRightMiddle;
        }
        // The successor needs its place before the next two calls, since its attached objects and
        // its own successors are measured from it.
        layoutPlace(pWindow, successor, cxn);
        FPlaceAttachedObjects(pWindow, successor, pSpacing, pVertical);
        cSuggestLayout(pWindow, successor, pSpacing, pVertical);
    }
    FNormalizePositions(pWindow);
    return true;
}

// Extends the flow to the right and leaves the docks of the flow relationships as they are.
// Without pCentre a successor changes just its Left and keeps its row. pList is used as in
// cSuggestLayout and is not emptied here either.
bool kClassSmartModel::cSuggestLayoutRight(TfrmModel* pWindow, comTObj* pObject, int pSpacing, bool pCentre)
{
    if (pWindow == nullptr || pObject == nullptr)
        return false;
    try {
        FPlaceAttachedObjects(pWindow, pObject, pSpacing, false);
        const int g = layoutGap(pObject, pSpacing);
        const comTObj& o = *pObject;
        for (comTCxn* cxn : pWindow->cConnectors()) {
            if (cxn->cOrigin() != pObject || cxn->cDestiny() == nullptr)
                continue;
            comTObj* successor = cxn->cDestiny();
            if (!layoutRightSuccessor(successor->cObjectType()) || pList->contains(successor->cObjectOccID))
                continue;
            pList->append(successor->cObjectOccID);
            comTObj& s = *successor;
            s.Left = o.Left + o.Width + g;
            if (pCentre) {
                // Next to a logical object a successor normally keeps its row, so that parallel
                // branches are not drawn onto one line. After a logical object it is centred only
                // if two or more relationships leave it.
                const int centred = o.Top + (o.Height - s.Height) / 2;
                if (!layoutIsLogical(o.cObjectType()) && !layoutIsLogical(s.cObjectType()))
                    s.Top = centred;
                else if (layoutIsLogical(o.cObjectType()) && layoutOutgoingCount(pWindow, successor) >= 2)
                    s.Top = centred;
            }
            layoutPlace(pWindow, successor, cxn);
            FPlaceAttachedObjects(pWindow, successor, pSpacing, false);
            cSuggestLayoutRight(pWindow, successor, pSpacing, pCentre);
        }
        FNormalizePositions(pWindow);
        return true;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
        return false;
    }
}

// Tries the present place, then ten steps to the right, ten down and ten along the diagonal, and
// stops at the first free one. If all 31 are taken, the object stays at the last diagonal place
// and the result is false.
bool kClassSmartModel::FMoveToFreePlace(TfrmModel* pWindow, comTObj* pObject)
{
    comTObj& o = *pObject;
    const int left = o.Left, top = o.Top;
    // The tolerance comes from the width and serves both axes. An object 100 wide and 60 high has
    // a tolerance of 90 and steps of 120 and 90, so one step clears its old neighbour. At a width
    // of 200 the tolerance is 180, and it takes two steps down.
    const int tolerance = int(std::trunc(o.Width * 0.9));
    const int hs = int(std::trunc(o.Width * 1.2));
    const int vs = int(std::trunc(o.Height * 1.5));
    // Moves the object for real at each attempt, which is why the original position was saved
    // beforehand and is compared at the end.
    const auto freeAt = [&](int pLeft, int pTop) {
        o.Left = pLeft;
        o.Top = pTop;
        return FIsPositionFree(pWindow, pObject, tolerance);
    };
    bool found = freeAt(left, top);
    for (int k = 1; k <= 10 && !found; ++k)
        found = freeAt(left + k * hs, top);
    for (int k = 1; k <= 10 && !found; ++k)
        found = freeAt(left, top + k * vs);
    for (int k = 1; k <= 10 && !found; ++k)
        found = freeAt(left + k * hs, top + k * vs);
    // A move is an edit like any other: the next save keeps it.
    if (o.Left != left || o.Top != top) {
        o.cPositionChanged = true;
        pWindow->Changed = true;
    }
    return found;
}

void kClassSmartModel::cAdjustObjectOverlap(TfrmModel* pWindow, int pMaxRelationships)
{
    if (pWindow == nullptr)
        return;
    // A negative limit counts as 0, so the pass for unconnected objects still runs.
    const int passes = std::max(0, pMaxRelationships);
    // Objects with few relationships give way first. With a limit of 2, unconnected objects are
    // handled first, then those with one relationship, then those with two; an object with three
    // is not moved but still counts as an obstacle.
    for (int pass = 0; pass <= passes; ++pass) {
        for (comTObj* object : pWindow->cObjects()) {
            int count = 0;
            for (const comTCxn* cxn : pWindow->cConnectors())
                if (cxn->cOrigin() == object || cxn->cDestiny() == object)
                    ++count;
            if (count == pass)
                FMoveToFreePlace(pWindow, object);
        }
    }
    pWindow->cInvalidate();
}

// Mirrors the drawing along its diagonal, so a row from left to right becomes a column from top to
// bottom: an object at Left 300, Top 50 goes to Left 50, Top 300. This covers all objects,
// selected or not, and leaves the docks alone.
bool kClassSmartModel::cTransposeFlow(TfrmModel* pWindow)
{
    if (pWindow == nullptr)
        return false;
    for (comTObj* object : pWindow->cObjects()) {
        const int left = object->Left;
        object->Left = object->Top;
        object->Top = left;
        // Width and height change places as well; otherwise the gaps between neighbours would not
        // carry over to the other axis.
        object->cResize(object->cMetaHeight, object->cMetaWidth, 0);
        object->cPositionChanged = true;
        pWindow->Changed = true;
    }
    return true;
}
