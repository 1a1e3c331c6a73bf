#include "editor/kClassUndoHistory.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "editor/kfgUndoSteps.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kClassBlockPool.h"
#include "util/kfgPrefetch.h"

#include <QScrollBar>

#include <algorithm>
#include <limits>

namespace {

// How far the walk looks ahead in the last walk's order before it asks for the id: a control
// added, removed or moved shifts the order by one.
constexpr size_t kLookAhead = 8;
// Order places are spread this far apart, so that controls put between two others find room.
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

// The texts a record copies, of a control whose own lines were asked for earlier: each copy
// writes the text's count.
void prefetchText(const QString& pText)
{
    // The count lies just before the characters.
    __builtin_prefetch(reinterpret_cast<const char*>(pText.constData()) - 16);
}

void prefetchTexts(const std::vector<TfrmModel::Control>& pControls, size_t pIndex)
{
    if (pIndex >= pControls.size())
        return;
    if (const comTObj* o = pControls[pIndex].object.get()) {
        prefetchText(o->cObjectID);
        prefetchText(o->cObjectOccID);
        prefetchText(o->cName);
        prefetchText(o->cFontName());
    } else if (const comTCxn* c = pControls[pIndex].connector.get()) {
        prefetchText(c->cConnectorID);
        prefetchText(c->cConnectorOccID);
        prefetchText(c->cName);
        prefetchText(c->cDescription);
        for (const comTObj* end : {c->cOrigin(), c->cDestiny()})
            if (end)
                kfgPrefetchRange(&end->cObjectOccID, sizeof(QString));
    }
}

// The ends' ids' texts, of a connector whose ends' lines were asked for earlier.
void prefetchEndTexts(const std::vector<TfrmModel::Control>& pControls, size_t pIndex)
{
    if (pIndex >= pControls.size())
        return;
    if (const comTCxn* c = pControls[pIndex].connector.get())
        for (const comTObj* end : {c->cOrigin(), c->cDestiny()})
            if (end)
                prefetchText(end->cObjectOccID);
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

// One control a restore puts back or makes again, in the snapshot's order.
struct RestoreWork
{
    qint64 Order;
    comTObj* Object;
    comTCxn* Connector;
    const UndoEntry* Target;
};

bool byOrder(const RestoreWork& a, const RestoreWork& b)
{
    return a.Order < b.Order;
}

// A connector that joins the record's ends and is drawn as the record has it.
bool cxnStandsAsRecorded(const comTCxn& pConnector, const UndoCxnRecord& pRecord)
{
    return pConnector.cOrigin() && pConnector.cDestiny()
           && undoSameText(pConnector.cOrigin()->cObjectOccID, pRecord.cOriginOccID)
           && undoSameText(pConnector.cDestiny()->cObjectOccID, pRecord.cDestinyOccID)
           && undoCxnAsRecorded(pConnector, pRecord, pConnector.cOrigin(), pConnector.cDestiny());
}

// Puts the objects of the work where and as their records have them, making again those no
// control stands for (in pMade by occurrence id); the ones it moved in pMoved.
void putObjects(TfrmModel* pWindow, const std::vector<RestoreWork>& pWork, const UndoHeader& pHeader,
                std::unordered_map<QString, comTObj*>& pMade, QSet<const comTObj*>& pMoved)
{
    const bool multiSelection = pHeader.Selected >= 2;
    const double zoom = pHeader.Zoom;
    const int scrollX = pHeader.ScrollX, scrollY = pHeader.ScrollY;
    for (const RestoreWork& w : pWork) {
        const UndoObjRecord& r = static_cast<const UndoObjEntry*>(w.Target)->Record;
        comTObj* o = w.Object;
        if (o)
            undoPlaceObject(pWindow, o, r, r.Left - scrollX, r.Top - scrollY, zoom, scrollX, scrollY, pMoved);
        else {
            o = undoRecreateObject(pWindow, r, r.Left - scrollX, r.Top - scrollY, zoom, scrollX, scrollY);
            pMade.emplace(r.cObjectOccID, o);
        }
        undoFormatObject(o, r, multiSelection);
    }
}

// Connectors standing as recorded are routed again when an end moved.
void rerouteStanding(UndoWindowState& pBefore, const std::vector<std::pair<comTCxn*, const UndoEntry*>>& pStanding,
                     const QSet<const comTObj*>& pMoved, std::vector<RestoreWork>& pWork)
{
    for (const auto& [c, t] : pStanding)
        if (pMoved.contains(c->cOrigin()) || pMoved.contains(c->cDestiny())) {
            undoKeepConnector(pBefore, c);
            pWork.push_back({t->Order, nullptr, c, t});
        }
}

// Puts the connectors of the work back in the snapshot's order between the ends pObjectOf names,
// making again those no control stands for (appended to pMade where given); one that stands as
// recorded between ends that did not move stays as it is.
template <typename ObjectOf>
void putConnectors(TfrmModel* pWindow, std::vector<RestoreWork>& pWork, const ObjectOf& pObjectOf,
                   const QSet<const comTObj*>& pMoved, std::vector<comTCxn*>* pMade)
{
    std::sort(pWork.begin(), pWork.end(), byOrder);
    for (const RestoreWork& w : pWork) {
        const UndoCxnRecord& r = static_cast<const UndoCxnEntry*>(w.Target)->Record;
        comTObj* origin = pObjectOf(r.cOriginOccID);
        comTObj* destiny = pObjectOf(r.cDestinyOccID);
        if (!origin || !destiny)
            continue;
        comTCxn* c = w.Connector;
        if (c && !pMoved.contains(origin) && !pMoved.contains(destiny) && undoCxnAsRecorded(*c, r, origin, destiny))
            continue;
        comTCxn* put = undoPutConnector(pWindow, c, r, origin, destiny);
        if (!c && pMade)
            pMade->push_back(put);
    }
}

}  // namespace

void* UndoObjEntry::operator new(std::size_t pSize)
{
    return kfgPooledNew<UndoObjEntry>(pSize);
}

void UndoObjEntry::operator delete(void* pBlock, std::size_t pSize) noexcept
{
    kfgPooledDelete<UndoObjEntry>(pBlock, pSize);
}

void* UndoCxnEntry::operator new(std::size_t pSize)
{
    return kfgPooledNew<UndoCxnEntry>(pSize);
}

void UndoCxnEntry::operator delete(void* pBlock, std::size_t pSize) noexcept
{
    kfgPooledDelete<UndoCxnEntry>(pBlock, pSize);
}

void kClassUndoHistory::cReserveEntries(std::size_t pObjects, std::size_t pConnectors)
{
    kfgPooledReserve<UndoObjEntry>(pObjects);
    kfgPooledReserve<UndoCxnEntry>(pConnectors);
}

kClassUndoHistory::kClassUndoHistory() : FSteps(300)
{
}

kClassUndoHistory::~kClassUndoHistory() = default;

void kClassUndoHistory::cClear()
{
    FWindow = nullptr;
    FSelectedTotal = 0;
    FDefinitions.clear();
    FSelectedEntries.clear();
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

void kClassUndoHistory::cForgetSteps()
{
    for (Step& step : FSteps) {
        step.Objects.clear();
        step.Connectors.clear();
    }
}

void kClassUndoHistory::cDropNewest(int pCount)
{
    if (pCount < 2)
        return;
    // The step turns the newest snapshot into the one before it: applied to the newest, it is
    // that one again, entries and totals.
    Step& step = FSteps[size_t(pCount - 2)];
    for (auto& [key, entry] : step.Objects) {
        if (entry)
            FPutObject(key, std::move(entry), nullptr);
        else
            FDropObject(key, nullptr);
    }
    for (auto& [key, entry] : step.Connectors) {
        if (entry)
            FPutConnector(key, std::move(entry), nullptr);
        else
            FDropConnector(key, nullptr);
    }
    step.Objects.clear();
    step.Connectors.clear();
    // The controls' links to entries may name entries that went.
    FWindow = nullptr;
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
    (void)pCursor;
    // Every entry of the newest snapshot the walk did not meet: the order of the last walk is
    // only a hint where captures from the change log came between.
    std::vector<UndoEntry*> unmet;
    for (const auto& [key, entry] : FObjects)
        if (entry->Stamp != FWalk)
            unmet.push_back(entry.get());
    for (const auto& [key, entry] : FConnectors)
        if (entry->Stamp != FWalk)
            unmet.push_back(entry.get());
    std::sort(unmet.begin(), unmet.end());
    return unmet;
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
    // The order places are the window's own keys of its control order.
    pWalk.Places.resize(pWalk.Controls.size());
    for (size_t i = 0; i < pWalk.Controls.size(); ++i)
        pWalk.Places[i] = pWalk.Controls[i].Object ? pWalk.Controls[i].Object->cOrderKey
                                                   : pWalk.Controls[i].Connector->cOrderKey;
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
    Step* step = FStepFor(pIndex, pCount);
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
            m.Old->Control = m.Object ? static_cast<const void*>(m.Object) : m.Connector;
            FOrder.push_back({m.Old->Control, m.Old});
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
    if (pWindow && FInSync(pWindow))
        return FCaptureChanges(pWindow, pIndex, pCount, pHeader);
    // The first capture of a history meets only new ids: they are told apart as they are stored.
    const bool first = pCount == 0 && FObjects.empty() && FConnectors.empty();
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
    FAfterWalk(pWindow, walk.Selected);
    return Capture::Taken;
}

void kClassUndoHistory::cPrepare(TfrmModel* pWindow)
{
    cClear();
    if (!pWindow)
        return;
    // A first capture's walk, commit and links in one pass: every control is new to the history,
    // so each gets its entry, its count of its definition and its link as it is met, its memory
    // asked for ahead (a large model's controls, entries and texts lie far beyond the caches, and
    // three passes met each of them three times).
    FWalkBegin();
    const std::vector<TfrmModel::Control>& controls = pWindow->cControlList();
    const UndoView view{pWindow->HorzScrollBar->value(), pWindow->VertScrollBar->value(), pWindow->Zoom};
    size_t objectCount = 0, connectorCount = 0;
    for (const TfrmModel::Control& control : controls) {
        if (control.object)
            ++objectCount;
        else if (control.connector)
            ++connectorCount;
    }
    cReserveEntries(objectCount, connectorCount);
    FObjects.reserve(objectCount);
    FConnectors.reserve(connectorCount);
    FDefinitions.reserve(objectCount);
    FOrder.reserve(controls.size());
    bool selected = false;
    // Two controls of one id (only whole snapshots record them, from the first capture on) or a
    // connector without both ends (it cannot be put back): no picture, the first capture walks
    // the window as it then stands.
    const auto refuse = [&] {
        for (const Seen& seen : FOrder) {
            if (seen.Entry->IsConnector)
                static_cast<comTCxn*>(const_cast<void*>(seen.Control))->cUndoEntry = nullptr;
            else
                static_cast<comTObj*>(const_cast<void*>(seen.Control))->cUndoEntry = nullptr;
        }
        cClear();
    };
    for (size_t i = 0; i < controls.size(); ++i) {
        prefetchControl(controls, i + 2 * kPrefetchAhead);
        prefetchTexts(controls, i + kPrefetchAhead);
        prefetchEndTexts(controls, i + kPrefetchAhead / 2);
        if (comTObj* o = controls[i].object.get()) {
            auto fresh = std::make_unique<UndoObjEntry>();
            undoFillObject(fresh->Record, *o, view, true);
            fresh->Order = o->cOrderKey;
            fresh->Control = o;
            fresh->Stamp = FWalk;
            UndoObjEntry* entry = fresh.get();
            if (!FObjects.try_emplace(o->cObjectOccID, std::move(fresh)).second) {
                refuse();
                return;
            }
            FOrder.push_back({o, entry});
            o->cUndoEntry = entry;
            ++FDefinitions[entry->Record.cObjectID];
            selected = selected || entry->Record.cSelected;
        } else if (comTCxn* c = controls[i].connector.get()) {
            if (!c->cOrigin() || !c->cDestiny()) {
                refuse();
                return;
            }
            auto fresh = std::make_unique<UndoCxnEntry>();
            fresh->IsConnector = true;
            undoFillConnector(fresh->Record, *c);
            fresh->Order = c->cOrderKey;
            fresh->Control = c;
            fresh->Stamp = FWalk;
            UndoCxnEntry* entry = fresh.get();
            if (!FConnectors.try_emplace(c->cConnectorOccID, std::move(fresh)).second) {
                refuse();
                return;
            }
            FOrder.push_back({c, entry});
            c->cUndoEntry = entry;
        }
    }
    // The selected entries in the order every later walk keeps them.
    if (selected)
        for (const auto& [key, entry] : FObjects)
            if (entry->Record.cSelected) {
                ++FSelectedTotal;
                FSelectedEntries.insert(entry.get());
            }
    FOrder.clear();
    FAbsent.clear();
    FSkipped.clear();
    FWindow = pWindow;
    pWindow->cChangesRestart(this);
}

kClassUndoHistory::Step* kClassUndoHistory::FStepFor(int pIndex, int pCount)
{
    // The step that turns the new snapshot into the one before it: a new one when the snapshot
    // is appended, the old one widened when the newest is taken again. A widened step keeps
    // what it held already: that is the older snapshot's state.
    if (pIndex == pCount && pCount > 0) {
        Step* step = &FSteps[size_t(pCount - 1)];
        step->Objects.clear();
        step->Connectors.clear();
        return step;
    }
    if (pIndex == pCount - 1 && pCount >= 2)
        return &FSteps[size_t(pCount - 2)];
    return nullptr;
}

bool kClassUndoHistory::FInSync(const TfrmModel* pWindow) const
{
    const TfrmModel::ChangeLog& log = pWindow->cChanges();
    return FWindow == pWindow && log.Reader == this && !log.Everything;
}

void kClassUndoHistory::FAfterWalk(TfrmModel* pWindow, int pSelected)
{
    (void)pSelected;
    FDefinitions.clear();
    FSelectedEntries.clear();
    FSelectedTotal = 0;
    FDefinitions.reserve(FObjects.size());
    for (const auto& [key, entry] : FObjects) {
        ++FDefinitions[entry->Record.cObjectID];
        if (entry->Record.cSelected) {
            ++FSelectedTotal;
            FSelectedEntries.insert(entry.get());
        }
    }
    // Each control knows its entry: a capture from the change log goes from the control to it.
    for (const Seen& seen : FOrder) {
        if (!seen.Entry)
            continue;
        seen.Entry->Control = seen.Control;
        if (seen.Entry->IsConnector)
            static_cast<comTCxn*>(const_cast<void*>(seen.Control))->cUndoEntry = seen.Entry;
        else
            static_cast<comTObj*>(const_cast<void*>(seen.Control))->cUndoEntry = seen.Entry;
    }
    // From now on the change log tells what changed; the walk's order, whose entries later
    // captures replace, is no hint for a later walk.
    FOrder.clear();
    FAbsent.clear();
    FSkipped.clear();
    FWindow = pWindow;
    pWindow->cChangesRestart(this);
}

void kClassUndoHistory::FPutObject(const QString& pKey, std::unique_ptr<UndoObjEntry> pEntry, Step* pStep)
{
    FPutObjectAt(*FObjects.try_emplace(pKey).first, std::move(pEntry), pStep);
}

void kClassUndoHistory::FPutObjectAt(ObjSlot& pSlot, std::unique_ptr<UndoObjEntry> pEntry, Step* pStep)
{
    const UndoObjEntry* old = pSlot.second.get();
    // A new entry of the same definition leaves its count as it was.
    const bool sameDefinition = old && old->Record.cObjectID == pEntry->Record.cObjectID;
    if (old) {
        if (!sameDefinition)
            if (const auto d = FDefinitions.find(old->Record.cObjectID); d != FDefinitions.end() && --d->second <= 0)
                FDefinitions.erase(d);
        if (old->Record.cSelected) {
            --FSelectedTotal;
            FSelectedEntries.erase(old);
        }
    }
    if (!sameDefinition)
        ++FDefinitions[pEntry->Record.cObjectID];
    if (pEntry->Record.cSelected) {
        ++FSelectedTotal;
        FSelectedEntries.insert(pEntry.get());
    }
    // Null in the step when the snapshot before lacks the id.
    if (pStep)
        pStep->Objects.try_emplace(pSlot.first, std::move(pSlot.second));
    pSlot.second = std::move(pEntry);
}

void kClassUndoHistory::FPutConnector(const QString& pKey, std::unique_ptr<UndoCxnEntry> pEntry, Step* pStep)
{
    FPutConnectorAt(*FConnectors.try_emplace(pKey).first, std::move(pEntry), pStep);
}

void kClassUndoHistory::FPutConnectorAt(CxnSlot& pSlot, std::unique_ptr<UndoCxnEntry> pEntry, Step* pStep)
{
    // Null in the step when the snapshot before lacks the id.
    if (pStep)
        pStep->Connectors.try_emplace(pSlot.first, std::move(pSlot.second));
    pSlot.second = std::move(pEntry);
}

void kClassUndoHistory::FDropObject(const QString& pKey, Step* pStep)
{
    const auto it = FObjects.find(pKey);
    if (it != FObjects.end())
        FDropObjectAt(it, pStep);
}

void kClassUndoHistory::FDropObjectAt(Entries<UndoObjEntry>::iterator pAt, Step* pStep)
{
    const UndoObjEntry* old = pAt->second.get();
    if (const auto d = FDefinitions.find(old->Record.cObjectID); d != FDefinitions.end() && --d->second <= 0)
        FDefinitions.erase(d);
    if (old->Record.cSelected) {
        --FSelectedTotal;
        FSelectedEntries.erase(old);
    }
    // The slot itself moves into the step, key and entry; a step that holds the key already
    // keeps its own (the older snapshot's), and the slot goes.
    if (pStep)
        pStep->Objects.insert(FObjects.extract(pAt));
    else
        FObjects.erase(pAt);
}

void kClassUndoHistory::FDropConnector(const QString& pKey, Step* pStep)
{
    const auto it = FConnectors.find(pKey);
    if (it != FConnectors.end())
        FDropConnectorAt(it, pStep);
}

void kClassUndoHistory::FDropConnectorAt(Entries<UndoCxnEntry>::iterator pAt, Step* pStep)
{
    if (pStep)
        pStep->Connectors.insert(FConnectors.extract(pAt));
    else
        FConnectors.erase(pAt);
}

kClassUndoHistory::Capture kClassUndoHistory::FCaptureChanges(TfrmModel* pWindow, int pIndex, int pCount,
                                                             UndoHeader& pHeader)
{
    const TfrmModel::ChangeLog& log = pWindow->cChanges();
    // A connector without both ends (one still being drawn) cannot be put back, and two controls
    // of one id only whole snapshots tell apart: in either case nothing is taken, before anything
    // of the newest snapshot changes.
    // The ids met: an id the newest snapshot holds is marked on its entry (Met), a new one goes
    // into a set. Every entry of an id named here carries the mark once the capture is done.
    if (++FCaptureMark == 0)
        ++FCaptureMark;
    const quint32 mark = FCaptureMark;
    std::unordered_set<QString> newObjectKeys, newConnectorKeys;
    // The controls the window still holds, each with the newest snapshot's slot of its id: one
    // look-up of each, for the check and for the capture after it (slots stay put as ids are
    // added, and no id is met twice).
    std::vector<std::pair<comTCxn*, CxnSlot*>> connectors;
    std::vector<std::pair<comTObj*, ObjSlot*>> objects;
    connectors.reserve(log.Connectors.size());
    objects.reserve(log.Objects.size());
    // Room for the new ids the log may name, which may be every control's: growing as they come
    // would move each id several times.
    newObjectKeys.reserve(log.Objects.size());
    newConnectorKeys.reserve(log.Connectors.size());
    for (comTCxn* c : log.Connectors) {
        if (!pWindow->cHolds(c))
            continue;
        if (!c->cOrigin() || !c->cDestiny())
            return Capture::BrokeOff;
        const QString& key = c->cConnectorOccID;
        const auto it = FConnectors.find(key);
        UndoCxnEntry* entry = it == FConnectors.end() ? nullptr : it->second.get();
        if ((entry ? entry->Met == mark : !newConnectorKeys.insert(key).second)
            || (entry && entry->Control != c && pWindow->cHolds(entry->Control)
                && undoSameText(static_cast<const comTCxn*>(entry->Control)->cConnectorOccID, key)))
            return Capture::Duplicates;
        if (entry)
            entry->Met = mark;
        connectors.emplace_back(c, entry ? &*it : nullptr);
    }
    for (comTObj* o : log.Objects) {
        if (!pWindow->cHolds(o))
            continue;
        const QString& key = o->cObjectOccID;
        const auto it = FObjects.find(key);
        UndoObjEntry* entry = it == FObjects.end() ? nullptr : it->second.get();
        if ((entry ? entry->Met == mark : !newObjectKeys.insert(key).second)
            || (entry && entry->Control != o && pWindow->cHolds(entry->Control)
                && undoSameText(static_cast<const comTObj*>(entry->Control)->cObjectOccID, key)))
            return Capture::Duplicates;
        if (entry)
            entry->Met = mark;
        objects.emplace_back(o, entry ? &*it : nullptr);
    }
    Step* step = FStepFor(pIndex, pCount);
    if (step) {
        // What the step may keep: a command that changes or frees many controls fills it at once.
        step->Objects.reserve(step->Objects.size() + log.Objects.size() + log.Freed.size());
        step->Connectors.reserve(step->Connectors.size() + log.Connectors.size() + log.Freed.size());
    }
    const UndoView view = undoViewOf(pWindow);
    // Ids whose entry may have lost its control.
    std::vector<QString> objectsLeft, connectorsLeft;
    for (const auto& [o, slot] : objects) {
        const QString& key = o->cObjectOccID;
        UndoObjEntry* old = slot ? slot->second.get() : nullptr;
        // The entry the object had, under an id it may no longer bear.
        const auto* own = static_cast<const UndoObjEntry*>(o->cUndoEntry);
        if (own && own->Control == o && !undoSameText(own->Record.cObjectOccID, key))
            objectsLeft.push_back(own->Record.cObjectOccID);
        // The window's key of the control's place in its order is the order place.
        if (old)
            old->Control = o;
        if (old && old->Order == o->cOrderKey && undoObjectRecorded(old->Record, *o, view, true)) {
            o->cUndoEntry = old;
            continue;
        }
        auto fresh = std::make_unique<UndoObjEntry>();
        undoFillObject(fresh->Record, *o, view, true);
        fresh->Order = o->cOrderKey;
        fresh->Control = o;
        fresh->Met = mark;
        o->cUndoEntry = fresh.get();
        FPutObjectAt(slot ? *slot : *FObjects.try_emplace(key).first, std::move(fresh), step);
    }
    for (const auto& [c, slot] : connectors) {
        const QString& key = c->cConnectorOccID;
        UndoCxnEntry* old = slot ? slot->second.get() : nullptr;
        const auto* own = static_cast<const UndoCxnEntry*>(c->cUndoEntry);
        if (own && own->Control == c && !undoSameText(own->Record.cConnectorOccID, key))
            connectorsLeft.push_back(own->Record.cConnectorOccID);
        if (old)
            old->Control = c;
        if (old && old->Order == c->cOrderKey && undoConnectorRecorded(old->Record, *c)) {
            c->cUndoEntry = old;
            continue;
        }
        auto fresh = std::make_unique<UndoCxnEntry>();
        fresh->IsConnector = true;
        undoFillConnector(fresh->Record, *c);
        fresh->Order = c->cOrderKey;
        fresh->Control = c;
        fresh->Met = mark;
        c->cUndoEntry = fresh.get();
        FPutConnectorAt(slot ? *slot : *FConnectors.try_emplace(key).first, std::move(fresh), step);
    }
    // The entries whose control went, or bears another id now, leave the newest snapshot unless
    // a control named above took their id.
    for (const TfrmModel::ChangeLog::Gone& gone : log.Freed)
        (gone.Connector ? connectorsLeft : objectsLeft).push_back(gone.Key);
    for (const QString& key : objectsLeft) {
        const auto it = FObjects.find(key);
        if (it == FObjects.end() || it->second->Met == mark)
            continue;
        const void* control = it->second->Control;
        if (pWindow->cHolds(control) && undoSameText(static_cast<const comTObj*>(control)->cObjectOccID, key))
            continue;
        FDropObjectAt(it, step);
    }
    for (const QString& key : connectorsLeft) {
        const auto it = FConnectors.find(key);
        if (it == FConnectors.end() || it->second->Met == mark)
            continue;
        const void* control = it->second->Control;
        if (pWindow->cHolds(control) && undoSameText(static_cast<const comTCxn*>(control)->cConnectorOccID, key))
            continue;
        FDropConnectorAt(it, step);
    }
    pHeader = UndoHeader();
    pHeader.ModelID = pWindow->ModelID;
    pHeader.Zoom = view.Zoom;
    pHeader.ScrollX = view.ScrollX;
    pHeader.ScrollY = view.ScrollY;
    pHeader.ObjCount = int(FObjects.size());
    pHeader.CxnCount = int(FConnectors.size());
    pHeader.Selected = std::min(FSelectedTotal, 2);
    pWindow->cChangesRestart(this);
    return Capture::Taken;
}

void kClassUndoHistory::FStepTargets(int pIndex, int pCount, std::unordered_map<QString, const UndoEntry*>& pObjects,
                                     std::unordered_map<QString, const UndoEntry*>& pConnectors) const
{
    for (int i = pIndex; i < pCount - 1; ++i) {
        for (const auto& [key, entry] : FSteps[size_t(i)].Objects)
            pObjects.try_emplace(key, entry.get());
        for (const auto& [key, entry] : FSteps[size_t(i)].Connectors)
            pConnectors.try_emplace(key, entry.get());
    }
}

bool kClassUndoHistory::cRestore(TfrmModel* pWindow, int pIndex, int pCount, const UndoHeader& pHeader,
                                 bool& pFailed)
{
    pFailed = false;
    if (!pWindow || pHeader.ModelID != pWindow->ModelID || pIndex < 0 || pIndex >= pCount)
        return false;
    if (FInSync(pWindow))
        return FRestoreChanges(pWindow, pIndex, pCount, pHeader, pFailed);
    // The controls' links to the entries are the last walk's no longer.
    FWindow = nullptr;
    std::unordered_map<QString, const UndoEntry*> objectTargets, connectorTargets;
    FStepTargets(pIndex, pCount, objectTargets, connectorTargets);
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
    using Work = RestoreWork;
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
            if (cxnStandsAsRecorded(*c, r))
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
        putObjects(pWindow, objectWork, pHeader, madeObjects, moved);
        rerouteStanding(before, connectorsStanding, moved, connectorWork);
        putConnectors(pWindow, connectorWork, objectOf, moved, &madeConnectors);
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

bool kClassUndoHistory::FRestoreChanges(TfrmModel* pWindow, int pIndex, int pCount, const UndoHeader& pHeader,
                                        bool& pFailed)
{
    std::unordered_map<QString, const UndoEntry*> objectTargets, connectorTargets;
    FStepTargets(pIndex, pCount, objectTargets, connectorTargets);
    // Every other control stands as the newest snapshot recorded it, and so as the snapshot put
    // back does, unless the change log names it: the controls it names that the window holds,
    // by the ids they bear now, and the ids of the controls that went.
    const TfrmModel::ChangeLog& log = pWindow->cChanges();
    std::unordered_map<QString, comTObj*> loggedObjects;
    std::unordered_map<QString, comTCxn*> loggedConnectors;
    for (comTObj* o : log.Objects)
        if (pWindow->cHolds(o) && !loggedObjects.emplace(o->cObjectOccID, o).second) {
            // Two controls of one id: only a look at every control sorts them out.
            FWindow = nullptr;
            return cRestore(pWindow, pIndex, pCount, pHeader, pFailed);
        }
    for (comTCxn* c : log.Connectors)
        if (pWindow->cHolds(c) && !loggedConnectors.emplace(c->cConnectorOccID, c).second) {
            FWindow = nullptr;
            return cRestore(pWindow, pIndex, pCount, pHeader, pFailed);
        }
    const auto liveObject = [&](const QString& pKey) -> comTObj* {
        if (const auto it = loggedObjects.find(pKey); it != loggedObjects.end())
            return it->second;
        const auto it = FObjects.find(pKey);
        if (it == FObjects.end() || !pWindow->cHolds(it->second->Control))
            return nullptr;
        comTObj* o = static_cast<comTObj*>(const_cast<void*>(it->second->Control));
        return undoSameText(o->cObjectOccID, pKey) ? o : nullptr;
    };
    const auto liveConnector = [&](const QString& pKey) -> comTCxn* {
        if (const auto it = loggedConnectors.find(pKey); it != loggedConnectors.end())
            return it->second;
        const auto it = FConnectors.find(pKey);
        if (it == FConnectors.end() || !pWindow->cHolds(it->second->Control))
            return nullptr;
        comTCxn* c = static_cast<comTCxn*>(const_cast<void*>(it->second->Control));
        return undoSameText(c->cConnectorOccID, pKey) ? c : nullptr;
    };
    const auto targetOf = [](const QString& pKey, const std::unordered_map<QString, const UndoEntry*>& pTargets,
                             const auto& pNewest) -> const UndoEntry* {
        if (const auto it = pTargets.find(pKey); it != pTargets.end())
            return it->second;
        const auto it = pNewest.find(pKey);
        return it == pNewest.end() ? nullptr : it->second.get();
    };
    std::vector<QString> objectKeys, connectorKeys;
    {
        std::unordered_set<QString> seenObjects, seenConnectors;
        const auto addObject = [&](const QString& pKey) {
            if (seenObjects.insert(pKey).second)
                objectKeys.push_back(pKey);
        };
        const auto addConnector = [&](const QString& pKey) {
            if (seenConnectors.insert(pKey).second)
                connectorKeys.push_back(pKey);
        };
        for (const auto& [key, target] : objectTargets)
            addObject(key);
        for (const auto& [key, object] : loggedObjects)
            addObject(key);
        for (const auto& [key, target] : connectorTargets)
            addConnector(key);
        for (const auto& [key, connector] : loggedConnectors)
            addConnector(key);
        for (const TfrmModel::ChangeLog::Gone& gone : log.Freed) {
            if (gone.Connector)
                addConnector(gone.Key);
            else
                addObject(gone.Key);
        }
    }

    const bool multiSelection = pHeader.Selected >= 2;
    const double zoom = pHeader.Zoom;
    const int scrollX = pHeader.ScrollX, scrollY = pHeader.ScrollY;
    using Work = RestoreWork;
    std::vector<Work> objectWork, connectorWork;
    std::vector<comTObj*> objectsLacked;
    std::vector<comTCxn*> connectorsLacked;
    std::vector<std::pair<comTCxn*, const UndoEntry*>> connectorsStanding;
    std::unordered_set<const comTObj*> objectsSeen;
    std::unordered_set<const comTCxn*> connectorsSeen;
    UndoWindowState before = undoKeepWindow(pWindow, {}, {});
    // The objects the restored model holds, by definition: the newest snapshot's, less those of
    // the controls looked at here, plus the definitions those bear now unless they go, plus those
    // the restore places or makes again.
    std::unordered_map<QString, int> definitions;
    for (const QString& key : objectKeys) {
        if (const auto it = FObjects.find(key); it != FObjects.end())
            --definitions[it->second->Record.cObjectID];
        const UndoEntry* t = targetOf(key, objectTargets, FObjects);
        comTObj* o = liveObject(key);
        if (!t && !o)
            continue;
        if (o)
            objectsSeen.insert(o);
        if (!t) {
            objectsLacked.push_back(o);
            continue;
        }
        if (o)
            ++definitions[o->cObjectID];
        const UndoObjRecord& r = static_cast<const UndoObjEntry*>(t)->Record;
        if (o && undoObjectStands(pWindow, *o, r, r.Left - scrollX, r.Top - scrollY, zoom, scrollX, scrollY)) {
            undoKeepMarks(before, o);
            undoSelectObject(o, r, multiSelection);
            continue;
        }
        if (o)
            undoKeepObject(before, o);
        objectWork.push_back({t->Order, o, nullptr, t});
    }
    // Without a selection worth keeping every object ends deselected; a selected one the steps
    // and the log do not name is one the newest snapshot recorded selected.
    if (!multiSelection)
        for (const UndoObjEntry* e : FSelectedEntries) {
            comTObj* o = pWindow->cHolds(e->Control) ? static_cast<comTObj*>(const_cast<void*>(e->Control)) : nullptr;
            if (!o || objectsSeen.count(o) || !o->cSelected())
                continue;
            undoKeepMarks(before, o);
            undoSelectObject(o, e->Record, false);
        }
    for (const QString& key : connectorKeys) {
        const UndoEntry* t = targetOf(key, connectorTargets, FConnectors);
        comTCxn* c = liveConnector(key);
        if (!t && !c)
            continue;
        if (c)
            connectorsSeen.insert(c);
        if (!t) {
            connectorsLacked.push_back(c);
            continue;
        }
        const UndoCxnRecord& r = static_cast<const UndoCxnEntry*>(t)->Record;
        if (c && cxnStandsAsRecorded(*c, r))
            connectorsStanding.emplace_back(c, t);
        else {
            if (c)
                undoKeepConnector(before, c);
            connectorWork.push_back({t->Order, nullptr, c, t});
        }
    }
    std::sort(objectWork.begin(), objectWork.end(), byOrder);
    // The lacked controls go in the window's control order, as a look at every control finds them:
    // each found by its order key, which rises along the control order, so that a few controls
    // of a large model cost what they are. Where a key does not lead to its control the order is
    // looked up otherwise.
    const auto inWindowOrder = [pWindow](auto& pControls) {
        if (pControls.size() < 2)
            return;
        std::unordered_map<const void*, size_t> at;
        const std::vector<TfrmModel::Control>& list = pWindow->cControlList();
        bool keyed = true;
        for (const auto* control : pControls) {
            const auto it = std::lower_bound(list.begin(), list.end(), control->cOrderKey,
                                             [](const TfrmModel::Control& pOne, qint64 pKey) { return pOne.Key < pKey; });
            if (it == list.end() || it->address() != control) {
                keyed = false;
                break;
            }
            at[control] = size_t(it - list.begin());
        }
        if (!keyed) {
            at.clear();
            if (pControls.size() <= 16) {
                for (const auto* control : pControls)
                    at[control] = size_t(pWindow->cIndexOf(control));
            } else {
                std::unordered_set<const void*> wanted(pControls.begin(), pControls.end());
                for (size_t i = 0; i < list.size(); ++i)
                    if (wanted.count(list[i].address()))
                        at[list[i].address()] = i;
            }
        }
        std::sort(pControls.begin(), pControls.end(), [&](const auto* a, const auto* b) { return at[a] < at[b]; });
    };
    inWindowOrder(objectsLacked);
    inWindowOrder(connectorsLacked);
    std::unordered_set<QString> workDefinitions;
    for (const Work& w : objectWork)
        workDefinitions.insert(static_cast<const UndoObjEntry*>(w.Target)->Record.cObjectID);
    QSet<QString> objectsKept;
    for (const comTObj* o : objectsLacked) {
        const QString& id = o->cObjectID;
        const auto newest = FDefinitions.find(id);
        const auto change = definitions.find(id);
        const int count = (newest == FDefinitions.end() ? 0 : newest->second)
                          + (change == definitions.end() ? 0 : change->second);
        if (count > 0 || workDefinitions.count(id))
            objectsKept.insert(id);
    }

    std::unordered_map<QString, comTObj*> madeObjects;
    std::vector<comTObj*> objectsGone;
    const auto objectOf = [&](const QString& pKey) -> comTObj* {
        if (const auto it = madeObjects.find(pKey); it != madeObjects.end())
            return it->second;
        return liveObject(pKey);
    };
    const bool done = undoRunRestore(pWindow, before, [&] {
        if (!TfrmModel::FDeleteCxnOccs(pWindow, connectorsLacked))
            throw UndoRestoreFailure();
        objectsGone = undoDeletableLacked(pWindow, objectsLacked, objectsKept);
        QSet<const comTObj*> moved;
        putObjects(pWindow, objectWork, pHeader, madeObjects, moved);
        // Those the steps and the log do not name stand as the newest snapshot recorded them.
        if (!moved.isEmpty()) {
            rerouteStanding(before, connectorsStanding, moved, connectorWork);
            for (const comTObj* o : moved)
                for (comTCxn* c : o->cConnectorsAtEnds()) {
                    if (!pWindow->cHolds(c) || !connectorsSeen.insert(c).second)
                        continue;
                    const auto it = FConnectors.find(c->cConnectorOccID);
                    if (it == FConnectors.end())
                        continue;
                    undoKeepConnector(before, c);
                    connectorWork.push_back({it->second->Order, nullptr, c, it->second.get()});
                }
        }
        putConnectors(pWindow, connectorWork, objectOf, moved, nullptr);
        if (!TfrmModel::FDeleteObjOccs(pWindow, objectsGone))
            throw UndoRestoreFailure();
    });
    // The restore's own changes are in the change log: the next capture compares them with the
    // newest snapshot.
    pFailed = !done;
    return done;
}

void kClassUndoHistory::cWriteWhole(int pCount, const std::vector<UndoHeader>& pHeaders,
                                    std::vector<kClassUndo>& pSnapshots) const
{
    FWalkSnapshots(pCount, [&](int i, const ObjEntryAt& objects, const CxnEntryAt& connectors) {
        std::vector<const UndoObjEntry*> objectList;
        for (const auto& [key, entry] : objects)
            objectList.push_back(entry);
        std::vector<const UndoCxnEntry*> connectorList;
        for (const auto& [key, entry] : connectors)
            connectorList.push_back(entry);
        FWriteSnapshot(objectList, connectorList, pHeaders[size_t(i)], pSnapshots[size_t(i)]);
        return true;
    });
}

void kClassUndoHistory::FWalkSnapshots(int pCount,
                                       const std::function<bool(int, const ObjEntryAt&, const CxnEntryAt&)>& pAt) const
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
        if (!pAt(i, objects, connectors))
            return;
    }
}

void kClassUndoHistory::cWriteNewest(const UndoHeader& pHeader, kClassUndo& pSnapshot) const
{
    std::vector<const UndoObjEntry*> objects;
    objects.reserve(FObjects.size());
    for (const auto& [key, entry] : FObjects)
        objects.push_back(entry.get());
    std::vector<const UndoCxnEntry*> connectors;
    connectors.reserve(FConnectors.size());
    for (const auto& [key, entry] : FConnectors)
        connectors.push_back(entry.get());
    FWriteSnapshot(objects, connectors, pHeader, pSnapshot);
}

void kClassUndoHistory::FWriteSnapshot(std::vector<const UndoObjEntry*>& pObjects,
                                       std::vector<const UndoCxnEntry*>& pConnectors, const UndoHeader& pHeader,
                                       kClassUndo& pSnapshot)
{
    const auto byOrder = [](const UndoEntry* a, const UndoEntry* b) { return a->Order < b->Order; };
    std::sort(pObjects.begin(), pObjects.end(), byOrder);
    std::sort(pConnectors.begin(), pConnectors.end(), byOrder);
    pSnapshot.ModelID = pHeader.ModelID;
    pSnapshot.Zoom = pHeader.Zoom;
    pSnapshot.ScrollX = pHeader.ScrollX;
    pSnapshot.ScrollY = pHeader.ScrollY;
    pSnapshot.ObjCount = int(pObjects.size());
    pSnapshot.CxnCount = int(pConnectors.size());
    pSnapshot.Objects.clear();
    for (const UndoObjEntry* e : pObjects) {
        pSnapshot.Objects.push_back(e->Record);
        // The history keeps work-area pixels; a whole snapshot keeps client pixels.
        pSnapshot.Objects.back().Left -= pHeader.ScrollX;
        pSnapshot.Objects.back().Top -= pHeader.ScrollY;
    }
    pSnapshot.Cxns.clear();
    for (const UndoCxnEntry* e : pConnectors)
        pSnapshot.Cxns.push_back(e->Record);
    pSnapshot.Complete = true;
}

QString kClassUndoHistory::cChangesFault(const TfrmModel* pWindow) const
{
    if (!pWindow || !FInSync(pWindow))
        return QString();
    const TfrmModel::ChangeLog& log = pWindow->cChanges();
    const std::unordered_set<const void*> logged = [&] {
        std::unordered_set<const void*> controls(log.Objects.begin(), log.Objects.end());
        controls.insert(log.Connectors.begin(), log.Connectors.end());
        return controls;
    }();
    std::unordered_set<QString> freedObjects, freedConnectors;
    for (const TfrmModel::ChangeLog::Gone& gone : log.Freed)
        (gone.Connector ? freedConnectors : freedObjects).insert(gone.Key);
    // Entries a logged control held under the id it bore before.
    std::unordered_set<const void*> ownEntries;
    for (const comTObj* o : log.Objects)
        if (pWindow->cHolds(o) && o->cUndoEntry)
            ownEntries.insert(o->cUndoEntry);
    for (const comTCxn* c : log.Connectors)
        if (pWindow->cHolds(c) && c->cUndoEntry)
            ownEntries.insert(c->cUndoEntry);
    const UndoView view = undoViewOf(pWindow);
    std::unordered_set<QString> objectIds, connectorIds;
    for (const TfrmModel::Control& control : pWindow->cControlList()) {
        if (const comTObj* o = control.object.get()) {
            // Two controls of one id: the capture takes whole snapshots from then on.
            if (!objectIds.insert(o->cObjectOccID).second)
                return QString();
            const auto it = FObjects.find(o->cObjectOccID);
            const bool recorded = it != FObjects.end() && it->second->Order == o->cOrderKey
                                  && undoObjectRecorded(it->second->Record, *o, view, true);
            if (!recorded && !logged.count(o))
                return QStringLiteral("object %1 differs from the newest snapshot, unnamed by the change log")
                    .arg(o->cObjectOccID);
        } else if (const comTCxn* c = control.connector.get()) {
            if (!connectorIds.insert(c->cConnectorOccID).second)
                return QString();
            const auto it = FConnectors.find(c->cConnectorOccID);
            const bool recorded = it != FConnectors.end() && it->second->Order == c->cOrderKey
                                  && undoConnectorRecorded(it->second->Record, *c);
            if (!recorded && !logged.count(c))
                return QStringLiteral("relationship %1 differs from the newest snapshot, unnamed by the change log")
                    .arg(c->cConnectorOccID);
        }
    }
    for (const auto& [key, entry] : FObjects)
        if (!objectIds.count(key) && !freedObjects.count(key) && !ownEntries.count(entry.get()))
            return QStringLiteral("object %1 of the newest snapshot went, unnamed by the change log").arg(key);
    for (const auto& [key, entry] : FConnectors)
        if (!connectorIds.count(key) && !freedConnectors.count(key) && !ownEntries.count(entry.get()))
            return QStringLiteral("relationship %1 of the newest snapshot went, unnamed by the change log").arg(key);
    return QString();
}

QString kClassUndoHistory::cStepsFault(int pCount, const std::vector<UndoHeader>& pHeaders,
                                       const std::vector<kClassUndo>& pWhole, const std::vector<char>& pKnown) const
{
    // The first difference of one snapshot, empty for none.
    const auto differs = [&](int i, const ObjEntryAt& objects, const CxnEntryAt& connectors) -> QString {
        if (size_t(i) >= pKnown.size() || !pKnown[size_t(i)])
            return QString();
        const kClassUndo& whole = pWhole[size_t(i)];
        const UndoHeader& header = pHeaders[size_t(i)];
        const QString at = QStringLiteral("snapshot %1 of %2: ").arg(i).arg(pCount);
        if (whole.ObjCount != int(objects.size()) || whole.CxnCount != int(connectors.size()))
            return at + QStringLiteral("%1 objects and %2 relationships kept, %3 and %4 seen")
                            .arg(objects.size())
                            .arg(connectors.size())
                            .arg(whole.ObjCount)
                            .arg(whole.CxnCount);
        if (header.Zoom != whole.Zoom || header.ScrollX != whole.ScrollX || header.ScrollY != whole.ScrollY)
            return at + QStringLiteral("the view kept differs from the one seen");
        qint64 order = std::numeric_limits<qint64>::min();
        for (int k = 0; k < whole.ObjCount; ++k) {
            const UndoObjRecord& seen = whole.Objects[size_t(k)];
            const auto it = objects.find(seen.cObjectOccID);
            if (it == objects.end())
                return at + QStringLiteral("object %1 is not kept").arg(seen.cObjectOccID);
            UndoObjRecord kept = it->second->Record;
            kept.Left -= header.ScrollX;
            kept.Top -= header.ScrollY;
            if (!undoSameObjectRecord(kept, seen))
                return at + QStringLiteral("object %1 is kept otherwise").arg(seen.cObjectOccID);
            if (k > 0 && it->second->Order <= order)
                return at + QStringLiteral("object %1 is kept out of order").arg(seen.cObjectOccID);
            order = it->second->Order;
        }
        for (int k = 0; k < whole.CxnCount; ++k) {
            const UndoCxnRecord& seen = whole.Cxns[size_t(k)];
            const auto it = connectors.find(seen.cConnectorOccID);
            if (it == connectors.end())
                return at + QStringLiteral("relationship %1 is not kept").arg(seen.cConnectorOccID);
            if (!undoSameConnectorRecord(it->second->Record, seen))
                return at + QStringLiteral("relationship %1 is kept otherwise").arg(seen.cConnectorOccID);
            if (k > 0 && it->second->Order <= order)
                return at + QStringLiteral("relationship %1 is kept out of order").arg(seen.cConnectorOccID);
            order = it->second->Order;
        }
        return QString();
    };
    QString fault;
    FWalkSnapshots(pCount, [&](int i, const ObjEntryAt& objects, const CxnEntryAt& connectors) {
        fault = differs(i, objects, connectors);
        return fault.isEmpty();
    });
    return fault;
}
