#include "editor/kClassUndoHistory.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "editor/kfgUndoSteps.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgPrefetch.h"

#include <QScrollBar>

#include <algorithm>
#include <limits>

namespace {

// How far the walk looks ahead in the last walk's order before it asks for the id: a control
// added, removed or moved shifts the order by one.
constexpr size_t kLookAhead = 8;
// Order places are spread this far apart, so that controls put between two others find room.
constexpr qint64 kPlaceGap = qint64(1) << 24;
constexpr qint64 kNoPlace = std::numeric_limits<qint64>::min();

// A walk reads a few dozen fields of every control, spread over its first lines and, for a
// connector, its last ones: they are asked for some controls ahead, so that the reads of many
// controls overlap instead of waiting one by one.
constexpr int kPrefetchAhead = 16;

// The lines that hold the fields a walk compares: an object's from its start to the end of its
// font name, a connector's from its start to its values and its last lines (selection, type,
// ends, percent, name position). Whole runs of lines: asking for single lines here and there is
// slower, the memory's own look-ahead follows runs.
void prefetchControl(const std::vector<TfrmModel::Control>& pControls, size_t pIndex)
{
    if (pIndex >= pControls.size())
        return;
    if (const comTObj* o = pControls[pIndex].object.get()) {
        kfgPrefetchFields(o, o->cFontName());
    } else if (const comTCxn* c = pControls[pIndex].connector.get()) {
        kfgPrefetchFields(c, c->cValueProbability);
        kfgPrefetchRange(reinterpret_cast<const char*>(c) + sizeof(comTCxn) - 128, 128);
    }
}

// The ends' ids of a connector whose own lines were asked for earlier.
void prefetchEnds(const std::vector<TfrmModel::Control>& pControls, size_t pIndex)
{
    if (pIndex >= pControls.size())
        return;
    if (const comTCxn* c = pControls[pIndex].connector.get())
        for (const comTObj* end : {c->cOrigin(), c->cDestiny()})
            if (end)
                kfgPrefetchRange(&end->cObjectOccID, sizeof(QString));
}

const QString& entryKey(const UndoEntry* pEntry)
{
    return pEntry->IsConnector ? static_cast<const UndoCxnEntry*>(pEntry)->Record.cConnectorOccID
                               : static_cast<const UndoObjEntry*>(pEntry)->Record.cObjectOccID;
}

// Takes the marks of a restore off the entries again, however the restore ends.
struct TargetsGuard
{
    std::vector<UndoEntry*> Marked;
    ~TargetsGuard()
    {
        for (UndoEntry* e : Marked) {
            e->HasTarget = false;
            e->Target = nullptr;
        }
    }
};

}  // namespace

kClassUndoHistory::kClassUndoHistory() : FSteps(300)
{
}

kClassUndoHistory::~kClassUndoHistory() = default;

void kClassUndoHistory::cClear()
{
    FCaptured = Captured();
    FObjects.clear();
    FConnectors.clear();
    for (Step& step : FSteps) {
        step.Objects.clear();
        step.Connectors.clear();
    }
    FOrder.clear();
    FAbsent.clear();
    FSkipped.clear();
}

void kClassUndoHistory::FPrefetch(const TfrmModel* pWindow, size_t pIndex, size_t pCursor) const
{
    const std::vector<TfrmModel::Control>& controls = pWindow->cControlList();
    prefetchControl(controls, pIndex + 2 * kPrefetchAhead);
    prefetchEnds(controls, pIndex + kPrefetchAhead);
    // Without reading the entry, which is what the prefetch is to spare: the control met there
    // by the last walk tells its kind.
    if (pCursor + size_t(kPrefetchAhead) < FOrder.size()) {
        const Seen& seen = FOrder[pCursor + size_t(kPrefetchAhead)];
        const size_t at = pIndex + size_t(kPrefetchAhead);
        const bool object = at < controls.size() && controls[at].object.get() == seen.Control;
        const size_t largest = std::max(sizeof(UndoCxnEntry), sizeof(UndoObjEntry));
        if (seen.Entry)
            kfgPrefetchRange(seen.Entry, object ? sizeof(UndoObjEntry) : largest);
    }
}

void kClassUndoHistory::FWalkBegin()
{
    if (++FWalk == 0)
        ++FWalk;
    FSkipped.clear();
}

UndoEntry* kClassUndoHistory::FEntryOf(const void* pControl, bool pConnector, const QString& pKey, size_t& pCursor)
{
    UndoEntry* entry = nullptr;
    if (pCursor < FOrder.size() && FOrder[pCursor].Control == pControl) {
        entry = FOrder[pCursor].Entry;
        ++pCursor;
    } else {
        for (size_t d = 1; d <= kLookAhead && pCursor + d < FOrder.size(); ++d)
            if (FOrder[pCursor + d].Control == pControl) {
                for (size_t s = pCursor; s < pCursor + d; ++s)
                    if (FOrder[s].Entry)
                        FSkipped.push_back(FOrder[s].Entry);
                entry = FOrder[pCursor + d].Entry;
                pCursor += d + 1;
                break;
            }
    }
    // The same address may hold another control by now: the id decides.
    if (entry && (entry->IsConnector != pConnector || !undoSameText(entryKey(entry), pKey)))
        entry = nullptr;
    if (!entry) {
        if (pConnector) {
            const auto it = FConnectors.find(pKey);
            entry = it == FConnectors.end() ? nullptr : it->second.get();
        } else {
            const auto it = FObjects.find(pKey);
            entry = it == FObjects.end() ? nullptr : it->second.get();
        }
    }
    return entry;
}

std::vector<UndoEntry*> kClassUndoHistory::FUnmet(size_t pCursor) const
{
    std::vector<UndoEntry*> unmet;
    const auto note = [&](UndoEntry* pEntry) {
        if (pEntry && pEntry->Stamp != FWalk)
            unmet.push_back(pEntry);
    };
    for (UndoEntry* e : FSkipped)
        note(e);
    for (size_t i = pCursor; i < FOrder.size(); ++i)
        note(FOrder[i].Entry);
    for (UndoEntry* e : FAbsent)
        note(e);
    std::sort(unmet.begin(), unmet.end());
    unmet.erase(std::unique(unmet.begin(), unmet.end()), unmet.end());
    return unmet;
}

void kClassUndoHistory::FOrderPlaces(std::vector<qint64>& pPlaces)
{
    const size_t count = pPlaces.size();
    // A place is kept while it lies between the last one kept and the next one known: one
    // control moved to the front or the back takes a new place, and only it.
    std::vector<qint64> next(count);
    qint64 following = std::numeric_limits<qint64>::max();
    for (size_t i = count; i-- > 0;) {
        next[i] = following;
        if (pPlaces[i] != kNoPlace)
            following = pPlaces[i];
    }
    std::vector<bool> kept(count);
    qint64 last = kNoPlace;
    for (size_t i = 0; i < count; ++i)
        if (pPlaces[i] != kNoPlace && pPlaces[i] > last && pPlaces[i] < next[i]) {
            kept[i] = true;
            last = pPlaces[i];
        }
    // The others are spread over the room between their kept neighbours.
    for (size_t i = 0; i < count;) {
        if (kept[i]) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < count && !kept[end])
            ++end;
        const qint64 run = qint64(end - i);
        const bool before = i > 0, after = end < count;
        const qint64 low = before ? pPlaces[i - 1] : (after ? pPlaces[end] - (run + 1) * kPlaceGap : 0);
        const qint64 high = after ? pPlaces[end] : low + (run + 1) * kPlaceGap;
        if (high - low <= run) {
            // No room left between them: every control takes a new place.
            for (size_t k = 0; k < count; ++k)
                pPlaces[k] = qint64(k + 1) * kPlaceGap;
            return;
        }
        const qint64 step = (high - low) / (run + 1);
        for (qint64 k = 0; k < run; ++k)
            pPlaces[i + size_t(k)] = low + (k + 1) * step;
        i = end;
    }
}

kClassUndoHistory::Capture kClassUndoHistory::FWalkWindow(TfrmModel* pWindow, Walk& pWalk, bool pFirst)
{
    if (!pWindow)
        return Capture::BrokeOff;
    FWalkBegin();
    pWalk.ScrollX = pWindow->HorzScrollBar->value();
    pWalk.ScrollY = pWindow->VertScrollBar->value();
    const UndoView view{pWalk.ScrollX, pWalk.ScrollY, pWindow->Zoom};
    pWalk.Controls.clear();
    const std::vector<TfrmModel::Control>& controls = pWindow->cControlList();
    pWalk.Controls.reserve(controls.size());
    std::unordered_set<QString> newObjects, newConnectors;
    size_t cursor = 0;
    UndoHeader& header = pWalk.Header;
    header = UndoHeader();
    pWalk.Selected = 0;
    for (size_t i = 0; i < controls.size(); ++i) {
        FPrefetch(pWindow, i, cursor);
        if (const comTObj* o = controls[i].object.get()) {
            UndoEntry* e = pFirst ? nullptr : FEntryOf(o, false, o->cObjectOccID, cursor);
            if (e ? e->Stamp == FWalk : !pFirst && !newObjects.insert(o->cObjectOccID).second)
                return Capture::Duplicates;
            if (e)
                e->Stamp = FWalk;
            pWalk.Controls.push_back({o, nullptr, e, e ? e->Order : kNoPlace,
                                      e && undoObjectRecorded(static_cast<UndoObjEntry*>(e)->Record, *o, view, true)});
            ++header.ObjCount;
            if (o->cSelected())
                ++pWalk.Selected;
        } else if (const comTCxn* c = controls[i].connector.get()) {
            // A connector without both ends (one still being drawn) cannot be put back.
            if (!c->cOrigin() || !c->cDestiny())
                return Capture::BrokeOff;
            UndoEntry* e = pFirst ? nullptr : FEntryOf(c, true, c->cConnectorOccID, cursor);
            if (e ? e->Stamp == FWalk : !pFirst && !newConnectors.insert(c->cConnectorOccID).second)
                return Capture::Duplicates;
            if (e)
                e->Stamp = FWalk;
            pWalk.Controls.push_back({nullptr, c, e, e ? e->Order : kNoPlace,
                                      e && undoConnectorRecorded(static_cast<UndoCxnEntry*>(e)->Record, *c)});
            ++header.CxnCount;
        }
    }
    pWalk.Places.resize(pWalk.Controls.size());
    for (size_t i = 0; i < pWalk.Controls.size(); ++i)
        pWalk.Places[i] = pWalk.Controls[i].OldOrder;
    FOrderPlaces(pWalk.Places);
    pWalk.Gone = FUnmet(cursor);
    header.Selected = std::min(pWalk.Selected, 2);
    header.ModelID = pWindow->ModelID;
    header.Zoom = pWindow->Zoom;
    header.ScrollX = pWalk.ScrollX;
    header.ScrollY = pWalk.ScrollY;
    return Capture::Taken;
}

bool kClassUndoHistory::FCommit(const Walk& pWalk, int pIndex, int pCount,
                                const std::unordered_map<const void*, UndoObjRecord>* pRecords,
                                const std::unordered_map<const void*, UndoCxnRecord>* pCxnRecords)
{
    // The step that turns the new snapshot into the one before it: a new one when the snapshot
    // is appended, the old one widened when the newest is taken again. A widened step keeps
    // what it held already: that is the older snapshot's state. Without an older snapshot the
    // replaced entries are dropped.
    Step* step = nullptr;
    if (pIndex == pCount && pCount > 0) {
        step = &FSteps[size_t(pCount - 1)];
        step->Objects.clear();
        step->Connectors.clear();
    } else if (pIndex == pCount - 1 && pCount >= 2) {
        step = &FSteps[size_t(pCount - 2)];
    }
    const auto keepObject = [&](const QString& pKey, std::unique_ptr<UndoObjEntry> pOld) {
        if (step)
            step->Objects.try_emplace(pKey, std::move(pOld));
    };
    const auto keepConnector = [&](const QString& pKey, std::unique_ptr<UndoCxnEntry> pOld) {
        if (step)
            step->Connectors.try_emplace(pKey, std::move(pOld));
    };

    FOrder.clear();
    FOrder.reserve(pWalk.Controls.size());
    for (size_t i = 0; i < pWalk.Controls.size(); ++i) {
        const Met& m = pWalk.Controls[i];
        // A record given for the control stands for what it showed when the step began.
        const UndoObjRecord* given = nullptr;
        if (pRecords && m.Object)
            if (const auto it = pRecords->find(m.Object); it != pRecords->end())
                given = &it->second;
        const UndoCxnRecord* givenCxn = nullptr;
        if (pCxnRecords && m.Connector)
            if (const auto it = pCxnRecords->find(m.Connector); it != pCxnRecords->end())
                givenCxn = &it->second;
        const bool same = given      ? m.Old && undoSameObjectRecord(static_cast<UndoObjEntry*>(m.Old)->Record, *given)
                          : givenCxn ? m.Old && undoSameConnectorRecord(static_cast<UndoCxnEntry*>(m.Old)->Record, *givenCxn)
                                     : m.Same;
        if (m.Old && same && m.OldOrder == pWalk.Places[i]) {
            FOrder.push_back({m.Object ? static_cast<const void*>(m.Object) : m.Connector, m.Old});
            continue;
        }
        if (const comTObj* o = m.Object) {
            auto fresh = std::make_unique<UndoObjEntry>();
            if (given)
                fresh->Record = *given;
            else
                undoFillObject(fresh->Record, *o, {pWalk.ScrollX, pWalk.ScrollY, pWalk.Header.Zoom}, true);
            fresh->Order = pWalk.Places[i];
            fresh->Control = o;
            fresh->Stamp = FWalk;
            FOrder.push_back({o, fresh.get()});
            auto [it, added] = FObjects.try_emplace(o->cObjectOccID);
            if (!added && !m.Old)
                return false;
            keepObject(o->cObjectOccID, std::move(it->second));
            it->second = std::move(fresh);
        } else {
            const comTCxn* c = m.Connector;
            auto fresh = std::make_unique<UndoCxnEntry>();
            fresh->IsConnector = true;
            if (givenCxn)
                fresh->Record = *givenCxn;
            else
                undoFillConnector(fresh->Record, *c);
            fresh->Order = pWalk.Places[i];
            fresh->Control = c;
            fresh->Stamp = FWalk;
            FOrder.push_back({c, fresh.get()});
            auto [it, added] = FConnectors.try_emplace(c->cConnectorOccID);
            if (!added && !m.Old)
                return false;
            keepConnector(c->cConnectorOccID, std::move(it->second));
            it->second = std::move(fresh);
        }
    }
    // The entries no control stands for any more leave the newest snapshot.
    for (UndoEntry* e : pWalk.Gone) {
        const QString key = entryKey(e);
        if (e->IsConnector) {
            const auto it = FConnectors.find(key);
            keepConnector(key, std::move(it->second));
            FConnectors.erase(it);
        } else {
            const auto it = FObjects.find(key);
            keepObject(key, std::move(it->second));
            FObjects.erase(it);
        }
    }
    FAbsent.clear();
    return true;
}

kClassUndoHistory::Capture kClassUndoHistory::cCapture(TfrmModel* pWindow, int pIndex, int pCount,
                                                      UndoHeader& pHeader)
{
    // The first capture of a history meets only new ids: they are told apart as they are stored.
    const bool first = pCount == 0 && FObjects.empty() && FConnectors.empty();
    FCaptured.Valid = false;
    Walk walk;
    const Capture taken = FWalkWindow(pWindow, walk, first);
    if (taken != Capture::Taken)
        return taken;
    if (first) {
        FObjects.reserve(size_t(walk.Header.ObjCount));
        FConnectors.reserve(size_t(walk.Header.CxnCount));
    }
    if (!FCommit(walk, pIndex, pCount, nullptr)) {
        cClear();
        return Capture::Duplicates;
    }
    pHeader = walk.Header;
    FNoteCaptured(pWindow, pIndex, walk);
    return Capture::Taken;
}

void kClassUndoHistory::FNoteCaptured(const TfrmModel* pWindow, int pIndex, const Walk& pWalk)
{
    FCaptured.Valid = true;
    FCaptured.Window = pWindow;
    FCaptured.Index = pIndex;
    FCaptured.ControlsMade = pWindow->cControlsMade();
    FCaptured.TextsRefitted = pWindow->cTextsRefitted();
    FCaptured.Zoom = pWalk.Header.Zoom;
    FCaptured.ScrollX = pWalk.ScrollX;
    FCaptured.ScrollY = pWalk.ScrollY;
    FCaptured.ModelID = pWalk.Header.ModelID;
    FCaptured.Selected = pWalk.Selected;
}

kClassUndoHistory::Capture kClassUndoHistory::cCaptureFreed(TfrmModel* pWindow, int pIndex, int pCount,
                                                           UndoHeader& pHeader)
{
    const Captured& last = FCaptured;
    if (!pWindow || !last.Valid || last.Window != pWindow || pIndex != pCount || pCount < 1
        || last.Index != pCount - 1 || last.ControlsMade != pWindow->cControlsMade()
        || last.TextsRefitted != pWindow->cTextsRefitted() || last.Zoom != pWindow->Zoom
        || last.ScrollX != pWindow->HorzScrollBar->value() || last.ScrollY != pWindow->VertScrollBar->value()
        || last.ModelID != pWindow->ModelID)
        return cCapture(pWindow, pIndex, pCount, pHeader);
    // The window's controls must be the last walk's, less some, in the same order: no control
    // came in since (the count above), so an address met is the control the walk met there.
    std::vector<Seen> kept;
    const std::vector<TfrmModel::Control>& controls = pWindow->cControlList();
    kept.reserve(controls.size());
    std::vector<UndoEntry*> gone;
    UndoHeader header;
    size_t cursor = 0;
    for (const TfrmModel::Control& place : controls) {
        const comTObj* o = place.object.get();
        const void* control = o ? static_cast<const void*>(o) : place.connector.get();
        while (cursor < FOrder.size() && FOrder[cursor].Control != control)
            gone.push_back(FOrder[cursor++].Entry);
        if (cursor == FOrder.size() || !FOrder[cursor].Entry)
            return cCapture(pWindow, pIndex, pCount, pHeader);
        kept.push_back(FOrder[cursor++]);
        ++(o ? header.ObjCount : header.CxnCount);
    }
    while (cursor < FOrder.size())
        gone.push_back(FOrder[cursor++].Entry);
    for (const UndoEntry* e : gone)
        if (!e)
            return cCapture(pWindow, pIndex, pCount, pHeader);
    FWalkBegin();
    // What a walk would commit: every control that stayed as it was recorded, in its place; the
    // entries of the freed ones go to the step that turns this snapshot into the one before.
    int selected = last.Selected;
    Step& step = FSteps[size_t(pCount - 1)];
    step.Objects.clear();
    step.Connectors.clear();
    for (UndoEntry* e : gone) {
        const QString key = entryKey(e);
        if (e->IsConnector) {
            const auto it = FConnectors.find(key);
            step.Connectors.try_emplace(key, std::move(it->second));
            FConnectors.erase(it);
        } else {
            if (static_cast<const UndoObjEntry*>(e)->Record.cSelected)
                --selected;
            const auto it = FObjects.find(key);
            step.Objects.try_emplace(key, std::move(it->second));
            FObjects.erase(it);
        }
    }
    FOrder = std::move(kept);
    FAbsent.clear();
    header.Selected = std::min(selected, 2);
    header.ModelID = pWindow->ModelID;
    header.Zoom = last.Zoom;
    header.ScrollX = last.ScrollX;
    header.ScrollY = last.ScrollY;
    FCaptured.Index = pIndex;
    FCaptured.Selected = selected;
    pHeader = header;
    return Capture::Taken;
}

kClassUndoHistory::Capture kClassUndoHistory::cCaptureMoved(
    TfrmModel* pWindow, int pBefore, int pCount, const std::unordered_map<const void*, UndoObjRecord>& pMoved,
    const std::unordered_map<const void*, UndoCxnRecord>& pMovedConnectors, UndoHeader& pBeforeHeader,
    UndoHeader* pAfterHeader)
{
    const bool first = pCount == 0 && FObjects.empty() && FConnectors.empty();
    FCaptured.Valid = false;
    Walk walk;
    const Capture taken = FWalkWindow(pWindow, walk, first);
    if (taken != Capture::Taken)
        return taken;
    if (first) {
        FObjects.reserve(size_t(walk.Header.ObjCount));
        FConnectors.reserve(size_t(walk.Header.CxnCount));
    }
    // The state before the move: the same controls in the same order, the moved objects as they
    // were. Their selection is what the move found, so the count of selected records holds.
    int selectedBefore = walk.Selected;
    for (const auto& [control, record] : pMoved) {
        selectedBefore += (record.cSelected ? 1 : 0) - (static_cast<const comTObj*>(control)->cSelected() ? 1 : 0);
    }
    if (!FCommit(walk, pBefore, pCount, &pMoved, &pMovedConnectors)) {
        cClear();
        return Capture::Duplicates;
    }
    pBeforeHeader = walk.Header;
    pBeforeHeader.Selected = std::min(selectedBefore, 2);
    if (!pAfterHeader)
        return Capture::Taken;
    // Then the state after it, one snapshot on: only the moved objects differ from the one just
    // taken.
    const int count = pBefore == pCount ? pCount + 1 : pCount;
    walk.Gone.clear();
    for (size_t i = 0; i < walk.Controls.size(); ++i) {
        Met& m = walk.Controls[i];
        m.Old = FOrder[i].Entry;
        m.OldOrder = walk.Places[i];
        if (m.Connector)
            m.Same = !pMovedConnectors.count(m.Connector)
                     || undoConnectorRecorded(static_cast<UndoCxnEntry*>(m.Old)->Record, *m.Connector);
        else
            m.Same = !pMoved.count(m.Object)
                     || undoObjectRecorded(static_cast<UndoObjEntry*>(m.Old)->Record, *m.Object,
                                           {walk.ScrollX, walk.ScrollY, walk.Header.Zoom}, true);
    }
    FCommit(walk, count, count, nullptr);
    *pAfterHeader = walk.Header;
    // The move changed no selection: the walk's count holds after it.
    FNoteCaptured(pWindow, count, walk);
    return Capture::Taken;
}

bool kClassUndoHistory::cRestore(TfrmModel* pWindow, int pIndex, int pCount, const UndoHeader& pHeader,
                                 bool& pFailed)
{
    pFailed = false;
    if (!pWindow || pHeader.ModelID != pWindow->ModelID || pIndex < 0 || pIndex >= pCount)
        return false;
    FCaptured.Valid = false;
    // The snapshot's entries where it differs from the newest one: the earliest step that holds
    // a key has the snapshot's own entry for it (null: the snapshot lacks the key).
    std::unordered_map<QString, const UndoEntry*> objectTargets, connectorTargets;
    for (int i = pIndex; i < pCount - 1; ++i) {
        for (const auto& [key, entry] : FSteps[size_t(i)].Objects)
            objectTargets.try_emplace(key, entry.get());
        for (const auto& [key, entry] : FSteps[size_t(i)].Connectors)
            connectorTargets.try_emplace(key, entry.get());
    }
    TargetsGuard guard;
    for (const auto& [key, target] : objectTargets)
        if (const auto it = FObjects.find(key); it != FObjects.end()) {
            it->second->HasTarget = true;
            it->second->Target = target;
            guard.Marked.push_back(it->second.get());
        }
    for (const auto& [key, target] : connectorTargets)
        if (const auto it = FConnectors.find(key); it != FConnectors.end()) {
            it->second->HasTarget = true;
            it->second->Target = target;
            guard.Marked.push_back(it->second.get());
        }

    // One walk through the window sorts its controls: the ones the snapshot lacks, the ones it
    // holds as they stand (only their marks change), and the ones to put back.
    FWalkBegin();
    const bool multiSelection = pHeader.Selected >= 2;
    const double zoom = pHeader.Zoom;
    const int scrollX = pHeader.ScrollX, scrollY = pHeader.ScrollY;
    struct Work
    {
        qint64 Order;
        comTObj* Object;
        comTCxn* Connector;
        const UndoEntry* Target;
    };
    std::vector<Work> objectWork, connectorWork;
    std::vector<comTObj*> objectsLacked;
    std::vector<comTCxn*> connectorsLacked;
    std::vector<std::pair<comTCxn*, const UndoEntry*>> connectorsStanding;
    // Controls met under ids the newest snapshot lacks, which the one put back holds.
    std::unordered_map<QString, comTObj*> otherObjects;
    std::unordered_set<QString> otherConnectors;
    std::vector<Seen> walked;
    walked.reserve(size_t(pWindow->cControlCount()));
    UndoWindowState before = undoKeepWindow(pWindow, {}, {});
    const auto targetOf = [](const UndoEntry* pEntry, const QString& pKey,
                             const std::unordered_map<QString, const UndoEntry*>& pTargets) -> const UndoEntry* {
        if (pEntry)
            return pEntry->HasTarget ? pEntry->Target : pEntry;
        const auto it = pTargets.find(pKey);
        return it == pTargets.end() ? nullptr : it->second;
    };
    size_t cursor = 0;
    // The newest snapshot's entry for the control, marked as met by this walk.
    const auto meet = [&](const void* pControl, bool pConnector, const QString& pKey) {
        UndoEntry* e = FEntryOf(pControl, pConnector, pKey, cursor);
        if (e) {
            e->Stamp = FWalk;
            e->Control = pControl;
        }
        walked.push_back({pControl, e});
        return e;
    };
    const std::vector<TfrmModel::Control>& controls = pWindow->cControlList();
    for (size_t i = 0; i < controls.size(); ++i) {
        FPrefetch(pWindow, i, cursor);
        if (comTObj* o = controls[i].object.get()) {
            UndoEntry* e = meet(o, false, o->cObjectOccID);
            const UndoEntry* t = targetOf(e, o->cObjectOccID, objectTargets);
            if (!t) {
                objectsLacked.push_back(o);
                continue;
            }
            if (!e)
                otherObjects.emplace(o->cObjectOccID, o);
            const UndoObjRecord& r = static_cast<const UndoObjEntry*>(t)->Record;
            if (undoObjectStands(pWindow, *o, r, r.Left - scrollX, r.Top - scrollY, zoom, scrollX, scrollY)) {
                undoKeepMarks(before, o);
                undoSelectObject(o, r, multiSelection);
            } else {
                undoKeepObject(before, o);
                objectWork.push_back({t->Order, o, nullptr, t});
            }
        } else if (comTCxn* c = controls[i].connector.get()) {
            UndoEntry* e = meet(c, true, c->cConnectorOccID);
            const UndoEntry* t = targetOf(e, c->cConnectorOccID, connectorTargets);
            if (!t) {
                connectorsLacked.push_back(c);
                continue;
            }
            if (!e)
                otherConnectors.insert(c->cConnectorOccID);
            const UndoCxnRecord& r = static_cast<const UndoCxnEntry*>(t)->Record;
            if (c->cOrigin() && c->cDestiny() && undoSameText(c->cOrigin()->cObjectOccID, r.cOriginOccID)
                && undoSameText(c->cDestiny()->cObjectOccID, r.cDestinyOccID)
                && undoCxnAsRecorded(*c, r, c->cOrigin(), c->cDestiny()))
                connectorsStanding.emplace_back(c, t);
            else {
                undoKeepConnector(before, c);
                connectorWork.push_back({t->Order, nullptr, c, t});
            }
        }
    }
    // What the snapshot holds and the window lacks is made again.
    const std::vector<UndoEntry*> unmet = FUnmet(cursor);
    for (UndoEntry* e : unmet)
        if (!e->HasTarget)
            (e->IsConnector ? connectorWork : objectWork).push_back({e->Order, nullptr, nullptr, e});
    for (const auto& [key, target] : objectTargets) {
        if (!target)
            continue;
        const auto it = FObjects.find(key);
        if (it != FObjects.end() ? it->second->Stamp != FWalk : !otherObjects.count(key))
            objectWork.push_back({target->Order, nullptr, nullptr, target});
    }
    for (const auto& [key, target] : connectorTargets) {
        if (!target)
            continue;
        const auto it = FConnectors.find(key);
        if (it != FConnectors.end() ? it->second->Stamp != FWalk : !otherConnectors.count(key))
            connectorWork.push_back({target->Order, nullptr, nullptr, target});
    }
    const auto byOrder = [](const Work& a, const Work& b) { return a.Order < b.Order; };
    std::sort(objectWork.begin(), objectWork.end(), byOrder);

    std::unordered_map<QString, comTObj*> madeObjects;
    std::vector<comTCxn*> madeConnectors;
    std::vector<comTObj*> objectsGone;
    // The object control that stands for the id once the objects are put back.
    const auto objectOf = [&](const QString& pKey) -> comTObj* {
        if (const auto it = madeObjects.find(pKey); it != madeObjects.end())
            return it->second;
        if (const auto it = FObjects.find(pKey); it != FObjects.end())
            return it->second->Stamp == FWalk ? static_cast<comTObj*>(const_cast<void*>(it->second->Control)) : nullptr;
        const auto it = otherObjects.find(pKey);
        return it == otherObjects.end() ? nullptr : it->second;
    };

    // The objects the restored model holds an occurrence of: those the snapshot has and the window
    // keeps, and those the restore places or makes again.
    QSet<QString> objectsKept;
    {
        const std::unordered_set<const comTObj*> lacked(objectsLacked.begin(), objectsLacked.end());
        for (const comTObj* o : pWindow->cObjects())
            if (!lacked.count(o))
                objectsKept.insert(o->cObjectID);
        for (const Work& w : objectWork)
            objectsKept.insert(static_cast<const UndoObjEntry*>(w.Target)->Record.cObjectID);
    }
    const bool done = undoRunRestore(pWindow, before, [&] {
        // Connectors the snapshot lacks go first, rows and controls.
        if (!TfrmModel::FDeleteCxnOccs(pWindow, connectorsLacked))
            throw UndoRestoreFailure();
        // Objects the snapshot lacks go last, unless a sub-level model hangs on them here.
        objectsGone = undoDeletableLacked(pWindow, objectsLacked, objectsKept);
        QSet<const comTObj*> moved;
        for (const Work& w : objectWork) {
            const UndoObjRecord& r = static_cast<const UndoObjEntry*>(w.Target)->Record;
            comTObj* o = w.Object;
            if (o)
                undoPlaceObject(pWindow, o, r, r.Left - scrollX, r.Top - scrollY, zoom, scrollX, scrollY, moved);
            else {
                o = undoRecreateObject(pWindow, r, r.Left - scrollX, r.Top - scrollY, zoom, scrollX, scrollY);
                madeObjects.emplace(r.cObjectOccID, o);
            }
            undoFormatObject(o, r, multiSelection);
        }
        // Connectors standing as recorded are routed again when an end moved.
        if (!moved.isEmpty())
            for (const auto& [c, t] : connectorsStanding)
                if (moved.contains(c->cOrigin()) || moved.contains(c->cDestiny())) {
                    undoKeepConnector(before, c);
                    connectorWork.push_back({t->Order, nullptr, c, t});
                }
        std::sort(connectorWork.begin(), connectorWork.end(), byOrder);
        for (const Work& w : connectorWork) {
            const UndoCxnRecord& r = static_cast<const UndoCxnEntry*>(w.Target)->Record;
            comTObj* origin = objectOf(r.cOriginOccID);
            comTObj* destiny = objectOf(r.cDestinyOccID);
            if (!origin || !destiny)
                continue;
            comTCxn* c = w.Connector;
            if (c && !moved.contains(origin) && !moved.contains(destiny) && undoCxnAsRecorded(*c, r, origin, destiny))
                continue;
            comTCxn* put = undoPutConnector(pWindow, c, r, origin, destiny);
            if (!c)
                madeConnectors.push_back(put);
        }
        if (!TfrmModel::FDeleteObjOccs(pWindow, objectsGone))
            throw UndoRestoreFailure();
    });
    if (!done) {
        pFailed = true;
        // The walk's order still stands.
        FOrder = std::move(walked);
        return false;
    }

    // The order the next walk meets: the walk's, less what went, with what was made behind.
    std::unordered_set<const void*> freed;
    for (comTCxn* c : connectorsLacked)
        freed.insert(c);
    for (comTObj* o : objectsGone)
        freed.insert(o);
    std::vector<UndoEntry*> absent;
    FOrder.clear();
    FOrder.reserve(walked.size() + madeObjects.size() + madeConnectors.size());
    for (const Seen& s : walked) {
        if (!freed.count(s.Control))
            FOrder.push_back(s);
        else if (s.Entry) {
            s.Entry->Stamp = 0;
            absent.push_back(s.Entry);
        }
    }
    const auto made = [&](const void* pControl, UndoEntry* pEntry) {
        if (pEntry) {
            pEntry->Stamp = FWalk;
            pEntry->Control = pControl;
        }
        FOrder.push_back({pControl, pEntry});
    };
    for (const Work& w : objectWork)
        if (!w.Object) {
            const QString& key = static_cast<const UndoObjEntry*>(w.Target)->Record.cObjectOccID;
            const auto it = FObjects.find(key);
            made(madeObjects.at(key), it == FObjects.end() ? nullptr : it->second.get());
        }
    for (comTCxn* c : madeConnectors) {
        const auto it = FConnectors.find(c->cConnectorOccID);
        made(c, it == FConnectors.end() ? nullptr : it->second.get());
    }
    // The entries of the newest snapshot that no control stands for now.
    for (UndoEntry* e : unmet)
        if (e->Stamp != FWalk)
            absent.push_back(e);
    std::sort(absent.begin(), absent.end());
    absent.erase(std::unique(absent.begin(), absent.end()), absent.end());
    FAbsent = std::move(absent);
    return true;
}

void kClassUndoHistory::cWriteWhole(int pCount, const std::vector<UndoHeader>& pHeaders,
                                    std::vector<kClassUndo>& pSnapshots) const
{
    std::unordered_map<QString, const UndoObjEntry*> objects;
    std::unordered_map<QString, const UndoCxnEntry*> connectors;
    for (const auto& [key, entry] : FObjects)
        objects.emplace(key, entry.get());
    for (const auto& [key, entry] : FConnectors)
        connectors.emplace(key, entry.get());
    for (int i = pCount - 1; i >= 0; --i) {
        if (i < pCount - 1) {
            for (const auto& [key, entry] : FSteps[size_t(i)].Objects)
                if (entry)
                    objects[key] = entry.get();
                else
                    objects.erase(key);
            for (const auto& [key, entry] : FSteps[size_t(i)].Connectors)
                if (entry)
                    connectors[key] = entry.get();
                else
                    connectors.erase(key);
        }
        const UndoHeader& header = pHeaders[size_t(i)];
        kClassUndo& snapshot = pSnapshots[size_t(i)];
        std::vector<const UndoObjEntry*> objectList;
        for (const auto& [key, entry] : objects)
            objectList.push_back(entry);
        std::vector<const UndoCxnEntry*> connectorList;
        for (const auto& [key, entry] : connectors)
            connectorList.push_back(entry);
        const auto byOrder = [](const UndoEntry* a, const UndoEntry* b) { return a->Order < b->Order; };
        std::sort(objectList.begin(), objectList.end(), byOrder);
        std::sort(connectorList.begin(), connectorList.end(), byOrder);
        snapshot.ModelID = header.ModelID;
        snapshot.Zoom = header.Zoom;
        snapshot.ScrollX = header.ScrollX;
        snapshot.ScrollY = header.ScrollY;
        snapshot.ObjCount = int(objectList.size());
        snapshot.CxnCount = int(connectorList.size());
        snapshot.Objects.clear();
        for (const UndoObjEntry* e : objectList) {
            snapshot.Objects.push_back(e->Record);
            snapshot.Objects.back().Left -= header.ScrollX;
            snapshot.Objects.back().Top -= header.ScrollY;
        }
        snapshot.Cxns.clear();
        for (const UndoCxnEntry* e : connectorList)
            snapshot.Cxns.push_back(e->Record);
        snapshot.Complete = true;
    }
}
