#include "editor/TfrmModel.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "platform/AdoQuery.h"
#include "repository/kfgBatch.h"
#include "repository/kfgRecords.h"
#include "util/kfgMessages.h"

#include <QImage>
#include <QScrollBar>

#include <algorithm>
#include <numeric>
#include <cmath>
#include <unordered_set>

namespace {

int selectionRound(double pValue)
{
    return int(std::lround(pValue));
}

// The selected objects in child order; the lists grow with the selection.
std::vector<comTObj*> selectionCollect(const TfrmModel& pWindow)
{
    std::vector<comTObj*> selected;
    for (comTObj* object : pWindow.cObjects())
        if (object->cSelected())
            selected.push_back(object);
    return selected;
}

// The image a setter expects: none for an empty one, so that clearing stays clearing.
const QImage* selectionImage(const QImage& pImage)
{
    return pImage.isNull() ? nullptr : &pImage;
}

// Spacing or distributing would carry objects out of the model's work area.
void selectionLimitWarning()
{
    kfgMessageWarning(QStringLiteral(" EDICIÓN DE PROCESOS \r\n \r\n Sistema no puede \r\n \r\n distribuir Objetos "
                                     "\r\n \r\n Límite del Modelo ultrapasado \r\n \r\n Por favor intentar de nuevo "));
}

}  // namespace

bool TfrmModel::FDeselectAll()
{
    // The selected controls the window keeps as selections change, not a look at every one.
    if (!FSummary.Valid)
        FSummaryRemake();
    const std::vector<comTObj*> objects(FSummary.SelectedObjects.begin(), FSummary.SelectedObjects.end());
    for (comTObj* object : objects)
        if (object->cSelected())
            object->SetcSelected(false);
    const std::vector<comTCxn*> connectors(FSummary.SelectedConnectors.begin(), FSummary.SelectedConnectors.end());
    for (comTCxn* connector : connectors)
        if (connector->cSelected())
            connector->SetcSelected(false);
    return true;
}

void TfrmModel::FSelectObject(comTObj* pObject, bool pInvalidate)
{
    FDeselectAll();
    if (pObject) {
        pObject->SetcSelected(true);
        pObject->cFirstSelected = true;
    }
    if (pInvalidate)
        cInvalidate();
}

bool TfrmModel::FSelectObjects(int pMode)
{
    for (comTObj* object : cObjects()) {
        if (!object->Visible || object->cObjectType() == 81)
            continue;
        if (pMode == 0) {
            if (!object->cSelected())
                object->SetcSelected(true);
        } else if (pMode == 1) {
            object->SetcSelected(!object->cSelected());
        } else if (object->cSelected()) {
            object->SetcSelected(false);
        }
    }
    return true;
}

bool TfrmModel::FSelectConnectors(int pMode)
{
    for (comTCxn* connector : cConnectors()) {
        if (pMode == 0) {
            if (!connector->cSelected())
                connector->SetcSelected(true);
        } else if (pMode == 1) {
            connector->SetcSelected(!connector->cSelected());
        } else if (pMode == 2 && connector->cSelected()) {
            connector->SetcSelected(false);
        }
    }
    return true;
}

void TfrmModel::FMarkObjectMoved(comTObj* pObject)
{
    if (pObject)
        FMarkObjectsMoved({pObject});
}

void TfrmModel::FMarkObjectsMoved(const std::vector<comTObj*>& pObjects)
{
    // One pass over the relationships for the whole set: a move of thousands of objects would
    // otherwise walk every relationship once per object.
    std::unordered_set<const comTObj*> moved;
    moved.reserve(pObjects.size());
    for (comTObj* object : pObjects)
        if (object) {
            object->cPositionChanged = true;
            moved.insert(object);
        }
    if (moved.empty())
        return;
    // A few objects name their relationships themselves.
    if (moved.size() <= 256) {
        for (const comTObj* object : moved)
            for (comTCxn* connector : object->cConnectorsAtEnds())
                if (cHolds(connector) && (moved.count(connector->cOrigin()) || moved.count(connector->cDestiny())))
                    connector->cPositionChanged = true;
        return;
    }
    for (comTCxn* connector : cConnectors())
        if (moved.count(connector->cOrigin()) || moved.count(connector->cDestiny()))
            connector->cPositionChanged = true;
}

void TfrmModel::FAlignSelected(int pSide)
{
    const std::vector<comTObj*> selected = selectionCollect(*this);
    int minLeft = 100000, minTop = 100000, maxRight = -100000, maxBottom = -100000;
    for (const comTObj* object : selected) {
        minLeft = std::min(minLeft, int(object->Left));
        minTop = std::min(minTop, int(object->Top));
        maxRight = std::max(maxRight, object->cRight());
        maxBottom = std::max(maxBottom, object->cBottom());
    }
    for (comTObj* object : selected) {
        switch (pSide) {
        case 1: object->SetcRight(maxRight); break;
        case 2: object->Top = minTop; break;
        case 3: object->SetcBottom(maxBottom); break;
        default: object->Left = minLeft; break;
        }
    }
    FMarkObjectsMoved(selected);
    cInvalidate();
    Changed = true;
}

void TfrmModel::FAlignSelectedCentre(bool pVertical)
{
    const std::vector<comTObj*> selected = selectionCollect(*this);
    if (selected.size() < 2)
        return;
    comTObj* reference = selected.front();
    for (comTObj* object : selected)
        if (object->cFirstSelected) {
            reference = object;
            break;
        }
    // At a zoom whose margin in pixels falls short of 35 units (12.5 %: 4 pixels, 32 units) the
    // first pixel 35 units in is the margin, as for a move: the load would move an object there.
    const int margin = selectionRound(Zoom * 35 / 100.0);
    if (pVertical) {
        const int centre = reference->Top + reference->Height / 2;
        const int scroll = VertScrollBar->value();
        const int least = std::max(margin, FWorkAreaStart(true) + scroll);
        for (comTObj* object : selected) {
            if (object->Height == reference->Height)
                object->Top = reference->Top;
            else if (centre - object->Height / 2 + scroll >= least)
                object->Top = centre - object->Height / 2;
        }
    } else {
        const int centre = reference->Left + reference->Width / 2;
        const int scroll = HorzScrollBar->value();
        const int least = std::max(margin, FWorkAreaStart(false) + scroll);
        for (comTObj* object : selected) {
            if (object->Width == reference->Width)
                object->Left = reference->Left;
            else if (centre - object->Width / 2 + scroll >= least)
                object->Left = centre - object->Width / 2;
        }
    }
    FMarkObjectsMoved(selected);
    cInvalidate();
    Changed = true;
}

bool TfrmModel::cObjectsSpace(int pDirection, int pLevel)
{
    const int limit = selectionRound(31965 * Zoom / 100.0);
    std::vector<comTObj*> pending = selectionCollect(*this);
    if (pending.size() < 2) {
        kfgMessageInfo(QStringLiteral(" EDICIÓN DE PROCESOS \r\n \r\n Seleccione \r\n \r\n dos o más objetos \r\n \r\n "
                                      "para espaciar "));
        return false;
    }
    if (pDirection != 0 && pDirection != 1) {
        kfgLogWarning(QStringLiteral(" EXCEPCIÓN INTERNA DEL SISTEMA \r\n \r\n Llamada inválida de la función \r\n \r\n ")
                      + QStringLiteral("cObjectsSpace"));
        return false;
    }
    const bool horizontal = pDirection == 0;
    const auto lead = [&](const comTObj* pObject) -> int { return horizontal ? pObject->Left : pObject->Top; };
    const auto tail = [&](const comTObj* pObject) { return horizontal ? pObject->cRight() : pObject->cBottom(); };
    const auto size = [&](const comTObj* pObject) -> int { return horizontal ? pObject->Width : pObject->Height; };
    const auto cross = [&](const comTObj* pObject) -> int { return horizontal ? pObject->Top : pObject->Left; };
    const auto place = [&](comTObj* pObject, int pValue) {
        if (horizontal)
            pObject->Left = pValue;
        else
            pObject->Top = pValue;
    };

    // The first is the foremost; then each time the one that starts closest after the end of
    // the last one ordered (the gap may be negative).
    // The end is the same for every candidate of one turn, so the closest after it is the one of
    // least start (then least cross place, then the first selected): the order of a stable sort,
    // taken from its front, in place of a walk over every object left at every turn (a spacing of
    // thousands of objects took seconds). A start 100,000 pixels or more past the end is no
    // candidate; then the turn walks the objects left as before.
    const size_t total = pending.size();
    std::vector<int> leads(total), crosses(total);
    for (size_t i = 0; i < total; ++i) {
        leads[i] = lead(pending[i]);
        crosses[i] = cross(pending[i]);
    }
    std::vector<size_t> byStart(total);
    std::iota(byStart.begin(), byStart.end(), size_t(0));
    std::stable_sort(byStart.begin(), byStart.end(), [&](size_t a, size_t b) {
        return leads[a] != leads[b] ? leads[a] < leads[b] : crosses[a] < crosses[b];
    });
    std::vector<bool> taken(total, false);
    std::vector<comTObj*> ordered;
    ordered.reserve(total);
    size_t front = 0;
    const auto take = [&](size_t pIndex) {
        taken[pIndex] = true;
        ordered.push_back(pending[pIndex]);
    };
    take(byStart[front]);
    while (ordered.size() < total) {
        const int end = tail(ordered.back());
        while (taken[byStart[front]])
            ++front;
        if (leads[byStart[front]] - end < 100000) {
            take(byStart[front]);
            continue;
        }
        size_t next = 0;
        while (taken[next])
            ++next;
        int best = 100000;
        for (size_t i = next; i < total; ++i) {
            if (taken[i])
                continue;
            const int gap = leads[i] - end;
            if (gap < best || (gap == best && crosses[i] < crosses[next])) {
                best = gap;
                next = i;
            }
        }
        take(next);
    }

    const int count = int(ordered.size());
    if (pLevel < 0) {
        int sum = 0;
        for (int i = 1; i + 1 < count; ++i)
            sum += size(ordered[size_t(i)]);
        const int gap = (lead(ordered.back()) - sum - tail(ordered.front())) / (count - 1);
        // Objects that overlap give a negative gap, which may carry an inner object back past
        // the margin at the start of the work area: the load would put it inside again,
        // elsewhere than the window showed it. Refused as a spacing past the end is; an object
        // that moves away from the start may, as a move may.
        const int scroll = horizontal ? HorzScrollBar->value() : VertScrollBar->value();
        const auto units = [this, scroll](int pPixels) {
            return Zoom > 0 ? selectionRound(100.0 * (pPixels + scroll) / Zoom) : pPixels + scroll;
        };
        int end = tail(ordered.front());
        for (int i = 1; i + 1 < count; ++i) {
            const comTObj* object = ordered[size_t(i)];
            const int start = end + gap;
            end = start + size(object);
            if (start < lead(object) && units(start) < 35) {
                selectionLimitWarning();
                return false;
            }
        }
        for (int i = 1; i + 1 < count; ++i)
            place(ordered[size_t(i)], tail(ordered[size_t(i - 1)]) + gap);
    } else {
        const int gap = selectionRound(Zoom * pLevel * 16 / 100.0);
        int total = tail(ordered.front());
        for (int i = 1; i < count; ++i)
            total += gap + size(ordered[size_t(i)]);
        const int scroll = horizontal ? HorzScrollBar->value() : VertScrollBar->value();
        if (total + scroll > limit) {
            selectionLimitWarning();
            return false;
        }
        for (int i = 1; i < count; ++i)
            place(ordered[size_t(i)], tail(ordered[size_t(i - 1)]) + gap);
    }
    FMarkObjectsMoved(ordered);
    cInvalidate();
    Changed = true;
    return true;
}

bool TfrmModel::FIsEmpty() const
{
    for (int i = 0; i < cControlCount(); ++i)
        if (cObjectAt(i))
            return false;
    return true;
}

bool TfrmModel::FCxnExistsBetween(const comTObj* pOrigin, const comTObj* pDestiny) const
{
    if (!pOrigin || !pDestiny)
        return false;
    if (FCxnJoined)
        return FCxnJoined->contains({pOrigin->cObjectID, pDestiny->cObjectID});
    for (const Control& control : FControls) {
        const comTCxn* connector = control.connector.get();
        if (connector && connector->cOrigin() && connector->cDestiny()
            && connector->cOrigin()->cObjectID == pOrigin->cObjectID
            && connector->cDestiny()->cObjectID == pDestiny->cObjectID)
            return true;
    }
    return false;
}

int TfrmModel::FObjectsBottom() const
{
    int bottom = 0;
    for (const comTObj* object : cObjects())
        bottom = std::max(bottom, object->cBottom());
    return bottom;
}

void TfrmModel::FCopyDefinitionProps(const comTObj* pSource, comTObj* pTarget)
{
    if (!pSource || !pTarget)
        return;
    if (pTarget->cObjectType() != pSource->cObjectType())
        pTarget->cChangeObjType(pSource->cObjectType(), pSource->cObjOccType);
    pTarget->cSubtype = pSource->cSubtype;
    pTarget->cChildModelID = pSource->cChildModelID;
    pTarget->cAllocModelID = pSource->cAllocModelID;
    pTarget->cMetaLane = pSource->cMetaLane;
    pTarget->SetcImageBack(selectionImage(pSource->cImageBack()));
    pTarget->SetcImageIcon(selectionImage(pSource->cImageIcon()));
    pTarget->SetcImageStatus(selectionImage(pSource->cImageStatus()));
    pTarget->cIndexIconStatus = pSource->cIndexIconStatus;
    pTarget->cName = pSource->cName;
    pTarget->cIdentifier = pSource->cIdentifier;
    pTarget->cDescription = pSource->cDescription;
    pTarget->SetcHint(pSource->cHint());
    pTarget->cLink1 = pSource->cLink1;
    pTarget->cLink2 = pSource->cLink2;
    pTarget->cLink3 = pSource->cLink3;
}

void TfrmModel::FOccurrenceCopyDefinition(comTObj* pTarget, const comTObj* pSource)
{
    pTarget->cGroupID = pSource->cGroupID;
    pTarget->cModelID = pSource->cModelID;
    pTarget->cObjOccType = pSource->cObjOccType;
    pTarget->cName = pSource->cName;
    pTarget->cObjectID = pSource->cObjectID;
    pTarget->cChildModelID = pSource->cChildModelID;
    pTarget->cAllocModelID = pSource->cAllocModelID;
    pTarget->cIdentifier = pSource->cIdentifier;
    pTarget->cDescription = pSource->cDescription;
    pTarget->SetcHint(pSource->cHint());
    pTarget->cLink1 = pSource->cLink1;
    pTarget->cLink2 = pSource->cLink2;
    pTarget->cLink3 = pSource->cLink3;
    pTarget->cMetaLane = pSource->cMetaLane;
    pTarget->SetcNamePosition(int(pSource->cNamePosition()));
    pTarget->SetcImageBack(selectionImage(pSource->cImageBack()));
    pTarget->cIndexIconStatus = pSource->cIndexIconStatus;
}

bool TfrmModel::FOccurrencesApplyDefinition(comTObj* pOccurrence, const comTObj* pSource)
{
    if (!pOccurrence || !pSource)
        return false;
    const auto apply = [&](comTObj* pTarget) { FOccurrenceCopyDefinition(pTarget, pSource); };
    // The occurrence last: its object id changes with it.
    const QString objectID = pOccurrence->cObjectID;
    bool updated = false;
    for (comTObj* object : cObjects()) {
        if (object != pOccurrence && object->cObjectID == objectID
            && object->cObjectOccID != pOccurrence->cObjectOccID) {
            apply(object);
            updated = true;
        }
    }
    if (cIndexOf(pOccurrence) >= 0) {
        apply(pOccurrence);
        updated = true;
    }
    if (updated)
        cInvalidate();
    return updated;
}

int TfrmModel::FDeleteByKeyList(AdoQuery* pQuery, const QString& pTable, const QString& pKeyField,
                                const QStringList& pKeys)
{
    if (!pQuery || pKeys.isEmpty())
        return 0;
    if (!kfgIsValidIdentifier(pTable) || !kfgIsValidIdentifier(pKeyField))
        return -1;
    // A batch of keys a statement: SQLite looks each named marker up among those before it, so
    // one statement of all the keys costs the square of their number. The caller's transaction
    // keeps the batches together.
    QVariantList keys;
    keys.reserve(pKeys.size());
    for (const QString& key : pKeys)
        keys << (key.isNull() ? QStringLiteral("") : key);  // as a single key binds it
    try {
        return kfgBatchExecIn(pQuery, QStringLiteral("DELETE FROM ") + pTable + QStringLiteral(" WHERE ") + pKeyField
                                          + QStringLiteral(" IN ({IN})"),
                              keys);
    } catch (...) {
        return -1;
    }
}
