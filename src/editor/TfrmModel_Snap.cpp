// Relationship snap: one end of a relationship moves next to the other, on the side its docks
// suggest, one spacing away, pushed past the objects it would cover and kept in its swimlane.

#include "editor/TfrmModel.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "diagram/kfgDocks.h"
#include "editor/kClassPlaceIndex.h"
#include "methodology/kClassMethodology.h"
#include "util/kfgMessages.h"

#include <QScrollBar>

#include <cmath>

namespace {

int snapRound(double pValue)
{
    return int(std::lround(pValue));
}

// Titles, free shapes, the group frame, pools and lanes may lie under a snapped object.
bool snapIgnoresOverlap(int pOccType)
{
    return (pOccType >= 81 && pOccType <= 89) || (pOccType >= 93 && pOccType <= 99) || pOccType == 109
           || pOccType == 142 || (pOccType >= 145 && pOccType <= 148) || pOccType == 200 || pOccType == 201
           || (pOccType >= 239 && pOccType <= 246);
}

// The lane (in control order, the last that holds it) that holds the object strictly inside,
// across the lanes' direction.
const comTObj* snapLaneOf(const std::vector<const comTObj*>& pLanes, const comTObj* pObject, bool pHorizontal)
{
    const comTObj* lane = nullptr;
    for (const comTObj* candidate : pLanes) {
        const bool inside = pHorizontal ? candidate->Top < pObject->Top
                                              && candidate->Top + candidate->Height > pObject->Top + pObject->Height
                                        : candidate->Left < pObject->Left
                                              && candidate->Left + candidate->Width > pObject->Left + pObject->Width;
        if (inside)
            lane = candidate;
    }
    return lane;
}

struct SnapChoice
{
    int code;
    // 0 left, 1 right, 2 up, 3 down; -1 by the centres horizontally, -2 vertically.
    int push;
};

}  // namespace

bool TfrmModel::FCxnLaneConstraint(const comTObj* pOrigin, const comTObj* pDestiny, int& pConstraint) const
{
    pConstraint = 3;
    if (!pOrigin || !pDestiny)
        return false;
    try {
        if (kClassMethodology::cIsPoolOrLane(pOrigin->cObjOccType) || kClassMethodology::cIsPoolOrLane(pDestiny->cObjOccType))
            return false;
        // The window counts its pools and lanes: without either, no walk finds one.
        if (FSummary.Valid && FSummary.Horizontal == 0 && FSummary.Vertical == 0)
            return true;
        std::vector<const comTObj*> horizontal, vertical;
        for (const comTObj* object : cObjects()) {
            if (kClassMethodology::cIsHorzPoolLane(object->cObjOccType))
                horizontal.push_back(object);
            else if (kClassMethodology::cIsVertPoolLane(object->cObjOccType))
                vertical.push_back(object);
        }
        if (horizontal.empty() == vertical.empty())
            return true;
        const bool byRows = !horizontal.empty();
        const auto& lanes = byRows ? horizontal : vertical;
        const comTObj* originLane = snapLaneOf(lanes, pOrigin, byRows);
        const comTObj* destinyLane = snapLaneOf(lanes, pDestiny, byRows);
        if (originLane && destinyLane && originLane != destinyLane)
            pConstraint = byRows ? 1 : 2;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
        pConstraint = 3;
    }
    return true;
}

bool TfrmModel::FCxnSnap(comTCxn* pConnector, bool pAvoidOverlap, int pConstraint)
{
    if (pConstraint == 0 || !pConnector)
        return false;
    try {
        comTObj* origin = pConnector->cOrigin();
        comTObj* destiny = pConnector->cDestiny();
        if (!origin || !destiny)
            return false;
        const auto fixed = [&](const comTObj* pObject) {
            if (pObject->cObjectType() == 142)
                return true;
            // The relationships at the object, as the window holds them.
            for (const comTCxn* other : pObject->cConnectorsAtEnds())
                if (other != pConnector && cHolds(other) && (other->cOrigin() == pObject || other->cDestiny() == pObject))
                    return true;
            return false;
        };
        const bool originFixed = fixed(origin);
        const bool destinyFixed = fixed(destiny);
        bool destinyMoves = false;
        if (originFixed && destinyFixed)
            return false;
        if (originFixed)
            destinyMoves = true;
        else if (destinyFixed)
            destinyMoves = false;
        else if (AutoConnectObject)
            destinyMoves = destiny == AutoConnectObject;
        else
            destinyMoves = origin == CurrentObject;
        comTObj* moving = destinyMoves ? destiny : origin;
        const comTObj* anchor = destinyMoves ? origin : destiny;
        const int anchorSide = kfgDockSide(destinyMoves ? pConnector->cOriginDock : pConnector->cDestinyDock);
        const int movingSide = kfgDockSide(destinyMoves ? pConnector->cDestinyDock : pConnector->cOriginDock);
        const auto column = [](int pSide) {
            switch (pSide) {
            case dsTop: return 0;
            case dsBottom: return 1;
            case dsLeft: return 2;
            case dsRight: return 3;
            default: return -1;
            }
        };
        const int row = column(anchorSide);
        const int col = column(movingSide);
        if (row < 0 || col < 0)
            return false;
        // Rows: the anchor's side; columns: the moving object's side (top, bottom, left, right).
        static const SnapChoice table[4][4] = {
            {{10, -1}, {3, -1}, {4, 2}, {2, 2}},
            {{9, -1}, {4, -1}, {10, 3}, {8, 3}},
            {{8, 0}, {2, 0}, {8, -2}, {5, -2}},
            {{10, 1}, {4, 1}, {7, -2}, {10, -2}},
        };
        const SnapChoice choice = table[row][col];
        int push = choice.push;
        if (push == -1)
            push = moving->Left + moving->Width / 2 >= anchor->Left + anchor->Width / 2 ? 1 : 0;
        else if (push == -2)
            push = moving->Top + moving->Height / 2 >= anchor->Top + anchor->Height / 2 ? 3 : 2;
        int level = OnSpacingLevel ? OnSpacingLevel() : 3;
        if (level < 1 || level > 5)
            level = 3;
        if (FObjSnapPlace(anchor, moving, choice.code, push, level, pAvoidOverlap, pConstraint))
            Changed = true;
        if (OnUpdateActions)
            OnUpdateActions();
        return true;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmModel::FCxnSnap"));
    }
    return false;
}

bool TfrmModel::FObjSnapPlace(const comTObj* pAnchor, comTObj* pMoving, int pCode, int pPush, int pSpacingLevel,
                              bool pAvoidOverlap, int pConstraint)
{
    if (pConstraint == 0 || !pAnchor || !pMoving)
        return false;
    const int g = snapRound(Zoom * 16.0 * pSpacingLevel / 100.0);
    const int w = pMoving->Width;
    const int h = pMoving->Height;
    int top = 0;
    int left = 0;
    switch (pCode) {
    case 2: case 3: case 4: top = pAnchor->Top - g - h; break;
    case 5: case 7: top = pAnchor->Top + (pAnchor->Height - h) / 2; break;
    case 8: case 9: case 10: top = pAnchor->Top + pAnchor->Height + g; break;
    default: return false;
    }
    switch (pCode) {
    case 2: case 5: case 8: left = pAnchor->Left - g - w; break;
    case 3: case 9: left = pAnchor->Left + (pAnchor->Width - w) / 2; break;
    default: left = pAnchor->Left + pAnchor->Width + g; break;
    }
    if (pConstraint == 2)
        left = pMoving->Left;
    else if (pConstraint == 1)
        top = pMoving->Top;

    if (pAvoidOverlap) {
        const auto insideAnchor = [](int pCentre, int pLow, int pSpan) { return pLow < pCentre && pCentre < pLow + pSpan; };
        // Each push moves the candidate one way only, past the object it met; the bound stops a
        // pass that could never settle. A pass meets the objects in control order, each where
        // the pushes before it left the candidate: the next one met is the first after the last
        // push that overlaps the candidate now, found through the index of places.
        const auto overlaps = [&](const comTObj* pOther) {
            return pOther != pMoving && !snapIgnoresOverlap(int(pOther->cObjOccType)) && pOther->Top < top + h
                   && pOther->Left < left + w && left < pOther->Left + pOther->Width
                   && top < pOther->Top + pOther->Height;
        };
        const auto nextMet = [&](const comTObj* pAfter) -> const comTObj* {
            for (const comTObj* other : kfgObjectsNearArea(*this, QRect(left, top, w, h), 0))
                if ((!pAfter || other->cOrderKey > pAfter->cOrderKey) && overlaps(other))
                    return other;
            return nullptr;
        };
        for (int pass = 0, limit = 4 * (cControlCount() + 1); pass < limit; ++pass) {
            bool overlap = false;
            for (const comTObj* other = nextMet(nullptr); other; other = nextMet(other)) {
                overlap = true;
                switch (pPush) {
                case 0:
                    left = other->Left - w - g;
                    if ((pCode == 4 || pCode == 10) && insideAnchor(left + w / 2, pAnchor->Left, pAnchor->Width))
                        left -= w + g;
                    break;
                case 1:
                    left = other->Left + other->Width + g;
                    if ((pCode == 2 || pCode == 8) && insideAnchor(left + w / 2, pAnchor->Left, pAnchor->Width))
                        left += w + g;
                    break;
                case 2:
                    top -= h + g;
                    if ((pCode == 8 || pCode == 10) && insideAnchor(top + h / 2, pAnchor->Top, pAnchor->Height))
                        top -= h + g;
                    break;
                default:
                    top += h + g;
                    if ((pCode == 2 || pCode == 4) && insideAnchor(top + h / 2, pAnchor->Top, pAnchor->Height))
                        top += h + g;
                    break;
                }
            }
            if (!overlap)
                break;
        }
    }
    const int sx = HorzScrollBar->value();
    const int sy = VertScrollBar->value();
    // The place stays inside the work area (35 to 31965 units) in model units, as a move keeps
    // it: the work area's edge in pixels, rounded, let a pixel whose place lies before it (at
    // 12.5 % the pixel 4, place 32) through, and the model opened again showed the object
    // elsewhere.
    const auto toModel = [this](int pValue) { return Zoom > 0 ? snapRound(pValue * 100.0 / Zoom) : pValue; };
    if (toModel(left + sx) < 35 || toModel(left + w + sx) > 31965 || toModel(top + sy) < 35
        || toModel(top + h + sy) > 31965)
        return false;
    pMoving->Left = left;
    pMoving->Top = top;
    FMarkObjectMoved(pMoving);
    Changed = true;
    return true;
}
