#include "editor/TfrmModel.h"

#include "diagram/comTCxn.h"
#include "diagram/comTDock.h"
#include "diagram/comTObj.h"
#include "editor/kClassEditorServices.h"
#include "editor/kClassPlaceIndex.h"
#include "editor/kfgUndoSteps.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoQuery.h"
#include "platform/kCanvas.h"
#include "repository/kfgObjectTypes.h"
#include "util/kfgMessages.h"
#include "util/kfgPrefetch.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>

// The drawing area: paints the controls of its window in control order, connectors at the
// offset their own drawing expects.
class TfrmModel::Canvas : public QWidget
{
public:
    explicit Canvas(TfrmModel* pWindow) : QWidget(pWindow), FWindow(pWindow)
    {
        setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent* pEvent) override
    {
        {
            QPainter painter(this);
            FWindow->FormPaint(painter, pEvent->rect());
        }
        FWindow->FPainted();
    }

private:
    TfrmModel* FWindow;
};

const void* TfrmModel::Control::address() const
{
    if (object)
        return object.get();
    return connector.get();
}

TfrmModel::TfrmModel(QWidget* pParent) : QWidget(pParent)
{
    setObjectName(QStringLiteral("frmModel"));
    FCanvasWidget = new Canvas(this);
    FCanvasWidget->setObjectName(QStringLiteral("pnlCanvas"));
    HorzScrollBar = new QScrollBar(Qt::Horizontal, this);
    HorzScrollBar->setObjectName(QStringLiteral("HorzScrollBar"));
    VertScrollBar = new QScrollBar(Qt::Vertical, this);
    VertScrollBar->setObjectName(QStringLiteral("VertScrollBar"));
    SetZoom(100.0);
    FLayoutScrollBars();
    comTDock1 = std::make_unique<comTDock>(this);
    FViewInstall();
    FMouseInstall();
    FKeysInstall();
    FPopupInstall();
    FPatternMenusInstall();
    FormCreate();
}

TfrmModel::~TfrmModel()
{
    // The main window's palette may stand beside a control of this window.
    for (const auto& control : FControls)
        FControlForget(control.address());
    cJournalCommit();
    FChangesOverflow();
    // Connectors point at objects: free them first.
    for (auto& control : FControls)
        control.connector.reset();
    FControls.clear();
    FControlsRearranged(true);
}

namespace {

// Controls freed while one change log runs that are kept alive for it; beyond them the log gives
// up naming controls.
constexpr size_t kChangesKeptAtMost = 100000;

}  // namespace

void TfrmModel::cChangesRestart(const void* pReader)
{
    // Connectors point at objects: free them first.
    for (Control& control : FChangesKept)
        control.connector.reset();
    FChangesKept.clear();
    FChanges.Objects.clear();
    FChanges.Connectors.clear();
    FChanges.Freed.clear();
    FChanges.Everything = pReader == nullptr;
    FChanges.Reader = pReader;
    ++FChangeMark;
}

void TfrmModel::FChangesOverflow()
{
    const void* reader = FChanges.Reader;
    cChangesRestart(nullptr);
    FChanges.Reader = reader;
}

kSummaryPart TfrmModel::FSummaryPartOf(const comTObj* pObject) const
{
    kSummaryPart part;
    part.Selected = pObject->cSelected();
    part.FirstSelected = pObject->cFirstSelected;
    if (pObject->cObjectType() == 81) {
        part.Header = true;
        return part;
    }
    part.Counted = true;
    const qint32 occType = qint32(pObject->cObjOccType);
    part.Horizontal = kClassMethodology::cIsHorzPoolLane(occType);
    part.Vertical = kClassMethodology::cIsVertPoolLane(occType);
    // A container reaches as far as its own width, whatever its header shows.
    const int right = part.Horizontal || part.Vertical ? pObject->Left + int(std::lround(pObject->cMetaWidth * Zoom / 100.0))
                                                       : pObject->cRight();
    part.Right = right + (HorzScrollBar ? HorzScrollBar->value() : 0);
    return part;
}

void TfrmModel::FSummaryObject(comTObj* pObject, bool pHeld)
{
    SummaryTotals& s = FSummary;
    if (!s.Valid)
        return;
    const kSummaryPart before = pObject->cSummaryPart;
    const kSummaryPart after = pHeld ? FSummaryPartOf(pObject) : kSummaryPart();
    pObject->cSummaryPart = after;
    s.Objects += int(after.Counted) - int(before.Counted);
    s.Horizontal += int(after.Horizontal) - int(before.Horizontal);
    s.Vertical += int(after.Vertical) - int(before.Vertical);
    s.Selected += int(after.Counted && after.Selected) - int(before.Counted && before.Selected);
    if (after.Selected != before.Selected) {
        if (after.Selected)
            s.SelectedObjects.insert(pObject);
        else
            s.SelectedObjects.erase(pObject);
    }
    if (after.FirstSelected != before.FirstSelected) {
        if (after.FirstSelected)
            s.FirstSelectedObjects.insert(pObject);
        else
            s.FirstSelectedObjects.erase(pObject);
    }
    if (after.Header != before.Header || (before.Header && !pHeld))
        s.HeaderStale = true;
    // The reach of the objects: a new greatest is taken at once, the greatest drawn back or gone
    // has it found again when it is asked for. Once found by a walk, every reach is counted, so
    // that an object made beyond the others and placed back among them (as a new object is) finds
    // it again without another walk.
    if (s.RightsCounted) {
        if (before.Counted != after.Counted || before.Right != after.Right) {
            if (before.Counted) {
                const auto it = s.Rights.find(before.Right);
                if (it != s.Rights.end() && --it->second <= 0)
                    s.Rights.erase(it);
            }
            if (after.Counted)
                ++s.Rights[after.Right];
            if (!s.Rights.empty())
                s.RightmostWork = s.Rights.rbegin()->first;
        }
    } else if (!s.RightmostStale) {
        if (after.Counted && (after.Right > s.RightmostWork || s.Objects == 1))
            s.RightmostWork = std::max(after.Right, s.Objects == 1 ? after.Right : s.RightmostWork);
        if (before.Counted && before.Right == s.RightmostWork && !(after.Counted && after.Right >= before.Right))
            s.RightmostStale = true;
    }
}

void TfrmModel::FSummaryConnector(comTCxn* pConnector, bool pHeld)
{
    SummaryTotals& s = FSummary;
    if (!s.Valid)
        return;
    if (pHeld && pConnector->cSelected())
        s.SelectedConnectors.insert(pConnector);
    else
        s.SelectedConnectors.erase(pConnector);
    if (!pHeld)
        s.HotSpotsShown.erase(pConnector);
}

void TfrmModel::FSummaryRemake()
{
    SummaryTotals& s = FSummary;
    s = SummaryTotals();
    for (const Control& control : FControls) {
        if (comTObj* object = control.object.get()) {
            const kSummaryPart part = FSummaryPartOf(object);
            object->cSummaryPart = part;
            if (part.Header)
                s.Header = object;
            if (part.Selected)
                s.SelectedObjects.insert(object);
            if (part.FirstSelected)
                s.FirstSelectedObjects.insert(object);
            if (!part.Counted)
                continue;
            ++s.Objects;
            if (part.Selected)
                ++s.Selected;
            s.Horizontal += part.Horizontal ? 1 : 0;
            s.Vertical += part.Vertical ? 1 : 0;
            s.RightmostWork = s.Objects == 1 ? part.Right : std::max(s.RightmostWork, part.Right);
        } else if (comTCxn* connector = control.connector.get()) {
            ++s.Connectors;
            if (connector->cSelected())
                s.SelectedConnectors.insert(connector);
            if (connector->cHotSpotVisible)
                s.HotSpotsShown.insert(connector);
        }
    }
    s.RightmostStale = false;
    s.HeaderStale = false;
    s.Valid = true;
}

TfrmModel::Summary TfrmModel::cSummary()
{
    SummaryTotals& s = FSummary;
    if (!s.Valid)
        FSummaryRemake();
    if (s.RightmostStale || s.HeaderStale) {
        s.Header = nullptr;
        bool any = false;
        const bool count = s.RightmostStale && !s.RightsCounted;
        std::vector<int> rights;
        if (count)
            rights.reserve(size_t(s.Objects));
        for (const Control& control : FControls)
            if (const comTObj* object = control.object.get()) {
                const kSummaryPart& part = object->cSummaryPart;
                if (part.Header)
                    s.Header = const_cast<comTObj*>(object);
                if (part.Counted) {
                    s.RightmostWork = any ? std::max(s.RightmostWork, part.Right) : part.Right;
                    any = true;
                    if (count)
                        rights.push_back(part.Right);
                }
            }
        if (count) {
            std::sort(rights.begin(), rights.end());
            s.Rights.clear();
            for (size_t i = 0; i < rights.size();) {
                size_t j = i;
                while (j < rights.size() && rights[j] == rights[i])
                    ++j;
                s.Rights.emplace_hint(s.Rights.end(), rights[i], int(j - i));
                i = j;
            }
            s.RightsCounted = true;
        }
        s.RightmostStale = false;
        s.HeaderStale = false;
    }
    Summary summary;
    summary.Objects = s.Objects;
    summary.Selected = s.Selected;
    if (s.Selected == 1)
        for (const comTObj* object : s.SelectedObjects)
            if (object->cSummaryPart.Counted)
                summary.SelectedType = object->cObjectType();
    summary.Header = s.Header;
    summary.Rightmost = s.Objects > 0 ? s.RightmostWork - (HorzScrollBar ? HorzScrollBar->value() : 0) : -10000;
    summary.Horizontal = s.Horizontal > 0;
    summary.Vertical = s.Vertical > 0;
    summary.Connectors = s.Connectors;
    summary.SelectedConnectors = int(s.SelectedConnectors.size());
    return summary;
}

bool TfrmModel::cShowHotSpots(bool pShow)
{
    SummaryTotals& s = FSummary;
    if (!s.Valid)
        FSummaryRemake();
    bool changed = false;
    std::unordered_set<comTCxn*> shown;
    if (pShow)
        shown = s.SelectedConnectors;
    for (comTCxn* connector : s.HotSpotsShown)
        if (!shown.count(connector) && connector->cHotSpotVisible) {
            connector->cHotSpotVisible = false;
            changed = true;
        }
    for (comTCxn* connector : shown)
        if (!connector->cHotSpotVisible) {
            connector->cHotSpotVisible = true;
            changed = true;
        }
    s.HotSpotsShown = std::move(shown);
    return changed;
}

void TfrmModel::FTextNote(comTObj* pObject)
{
    const int type = int(pObject->cObjOccType);
    if (type == 80 || type == 81)
        FTextObjects.insert(pObject);
    else
        FTextObjects.erase(pObject);
}

void TfrmModel::FChangedObject(comTObj* pObject)
{
    if (pObject && FStack.Known)
        FStackTouch(pObject);
    if (FChanges.Everything || !pObject || pObject->cChangeMark == FChangeMark || !cHolds(pObject))
        return;
    pObject->cChangeMark = FChangeMark;
    FChanges.Objects.push_back(pObject);
    // The relationships at it record its occurrence id.
    for (comTCxn* connector : pObject->cConnectorsAtEnds())
        FChangedConnector(connector);
}

void TfrmModel::FChangedConnector(comTCxn* pConnector)
{
    if (FChanges.Everything || !pConnector || pConnector->cChangeMark == FChangeMark || !cHolds(pConnector))
        return;
    pConnector->cChangeMark = FChangeMark;
    FChanges.Connectors.push_back(pConnector);
}

void TfrmModel::FChangedGone(const Control& pControl)
{
    if (pControl.object)
        FZOrderFile(pControl.object.get(), false);
    if (pControl.object)
        FTextObjects.erase(pControl.object.get());
    if (FSummary.Valid) {
        if (pControl.object)
            FSummaryObject(pControl.object.get(), false);
        else if (pControl.connector) {
            --FSummary.Connectors;
            FSummaryConnector(pControl.connector.get(), false);
        }
    }
    if (pControl.object)
        FDefinitionFile(pControl.object.get(), false);
    if (pControl.object && FOccurrencesValid) {
        // The index of occurrence ids forgets it; with every id held once the others stand. One
        // filed under another id (its id changed) has the index made again.
        const auto it = FOccurrences.find(pControl.object->cObjectOccID);
        if (it != FOccurrences.end() && it.value() == pControl.object.get()) {
            FOccurrences.erase(it);
        } else {
            FOccurrences.clear();
            FOccurrencesValid = false;
            FOccurrencesTwice = false;
        }
    }
    if (FChanges.Everything)
        return;
    if (pControl.object)
        FChanges.Freed.push_back({pControl.object.get(), false, pControl.object->cObjectOccID});
    else if (pControl.connector)
        FChanges.Freed.push_back({pControl.connector.get(), true, pControl.connector->cConnectorOccID});
}

void TfrmModel::FControlRelease(Control&& pControl)
{
    if (FJournalOpen) {
        FJournalHeld.push_back(std::move(pControl));
        return;
    }
    if (FChanges.Everything) {
        pControl.connector.reset();
        pControl.object.reset();
        return;
    }
    FChangesKept.push_back(std::move(pControl));
    if (FChangesKept.size() > kChangesKeptAtMost)
        FChangesOverflow();
}

void TfrmModel::FControlsKeysFit(const std::vector<size_t>* pFrom)
{
    // The order changes otherwise than a placement's stacking knows.
    FStackForget();
    std::vector<qint64> keys(FControls.size());
    for (size_t i = 0; i < FControls.size(); ++i)
        keys[i] = FControls[i].Key;
    undoOrderPlaces(keys, pFrom);
    for (size_t i = 0; i < FControls.size(); ++i) {
        Control& control = FControls[i];
        if (control.Key == keys[i])
            continue;
        control.Key = keys[i];
        if (comTObj* object = control.object.get()) {
            object->cOrderKey = keys[i];
            FChangedObject(object);
        } else if (comTCxn* connector = control.connector.get()) {
            connector->cOrderKey = keys[i];
            FChangedConnector(connector);
        }
    }
}

qint64 TfrmModel::FControlsKeyAfterLast() const
{
    return FControls.size() > 1 ? undoPlaceAfter(FControls[FControls.size() - 2].Key) : undoPlaceAfter(0);
}

void TfrmModel::FZOrdersForget()
{
    FZOrders.Era = 0;
    FZOrders.Counts.clear();
}

void TfrmModel::FZOrderFile(comTObj* pObject, bool pHeld) const
{
    LayerZOrders& z = FZOrders;
    if (z.Era == 0)
        return;
    const int layer = pHeld ? kfgGetObjLayer(pObject->cObjOccType) : 0;
    const int order = pHeld ? int(pObject->cZOrder) : 0;
    const bool filed = pObject->cZFiledEra == z.Era;
    if (filed && pHeld && pObject->cZFiledLayer == layer && pObject->cZFiled == order)
        return;
    if (filed) {
        auto& counts = z.Counts[pObject->cZFiledLayer];
        const auto it = counts.find(pObject->cZFiled);
        if (it != counts.end() && --it->second <= 0)
            counts.erase(it);
        pObject->cZFiledEra = 0;
    }
    if (pHeld && order != 0) {
        // The filing of every control comes in ascending z-order (the controls are stacked by it):
        // an order above the layer's top goes in at the end without a search.
        auto& counts = z.Counts[layer];
        if (!counts.empty() && counts.rbegin()->first < order)
            counts.emplace_hint(counts.end(), order, 1);
        else
            ++counts[order];
        pObject->cZFiledLayer = layer;
        pObject->cZFiled = order;
        pObject->cZFiledEra = z.Era;
    }
}

bool TfrmModel::cLayerZOrder(int pLayer, bool pTop, int& pResult) const
{
    LayerZOrders& z = FZOrders;
    if (z.Era == 0) {
        z.Counts.clear();
        z.Era = ++z.LastEra;
        for (const Control& control : FControls)
            if (comTObj* object = control.object.get())
                FZOrderFile(object, true);
    }
    const auto layer = z.Counts.find(pLayer);
    if (layer == z.Counts.end() || layer->second.empty())
        return false;
    pResult = pTop ? layer->second.rbegin()->first : layer->second.begin()->first;
    return true;
}

void TfrmModel::FControlsRearranged(bool pHeldToo)
{
    if (pHeldToo)
        FZOrdersForget();
    if (pHeldToo) {
        FControlsKeysFit();
        ++FControlsMade;
        FPlaces().cReset();
        FHeld.clear();
        for (const auto& control : FControls)
            FHeld.insert(control.address());
    }
    // Without an id held twice, controls that went (each forgotten as it went) or moved leave
    // the first control of every id as it was.
    if (pHeldToo || FOccurrencesTwice) {
        FOccurrences.clear();
        FOccurrencesValid = false;
        FOccurrencesTwice = false;
    }
    if (pHeldToo) {
        // Without controls the empty index is whole, and those added next are filed as they come
        // (a load files each): a look-up then costs no walk over every control.
        FDefinitions.clear();
        FDefinitionsValid = FControls.empty();
    }
    if (pHeldToo) {
        FSummary.Valid = false;
        FTextObjects.clear();
        for (const auto& control : FControls)
            if (control.object)
                FTextNote(control.object.get());
    }
    if (FMany > 0 && pHeldToo)
        FManyTextsCollect();
    if (FBatch > 0) {
        FBatchTexts.clear();
        FBatchVertical = false;
        for (const auto& control : FControls)
            if (control.object)
                FBatchNote(control.object.get());
    }
}

void TfrmModel::FBatchNote(comTObj* pObject)
{
    const int type = int(pObject->cObjOccType);
    if (type == 80 || type == 81)
        FBatchTexts.push_back(pObject);
    if (FIsVerticalPoolLane(type))
        FBatchVertical = true;
}

void TfrmModel::cBatchBegin()
{
    if (FBatch++ == 0)
        FControlsRearranged(false);
}

void TfrmModel::cBatchEnd()
{
    if (FBatch > 0 && --FBatch == 0) {
        // The caller flushes where a failure must be told; a late one can only be logged.
        if (!cBatchFlush())
            kfgLogError(QStringLiteral("The rows of ") + cBatchRefusedID() + QStringLiteral(" were refused"));
        FBatchTexts.clear();
        FNames.reset();
    }
}

void TfrmModel::FManyTextsCollect()
{
    FManyTexts.assign(FTextObjects.begin(), FTextObjects.end());
}

void TfrmModel::cManyBegin()
{
    if (FMany++ > 0)
        return;
    FManyRepaint = false;
    FManyActions = false;
    FManyStatus = false;
    FManyTextsCollect();
}

void TfrmModel::cManyEnd()
{
    if (FMany == 0 || --FMany > 0)
        return;
    FManyTexts.clear();
    if (std::exchange(FManyRepaint, false))
        cInvalidate();
    if (std::exchange(FManyStatus, false) && OnStatusText)
        OnStatusText(StatusText);
    if (std::exchange(FManyActions, false) && OnUpdateActions)
        OnUpdateActions();
}

void TfrmModel::cStatusTell()
{
    if (FMany > 0)
        FManyStatus = true;
    else if (OnStatusText)
        OnStatusText(StatusText);
}

void TfrmModel::cUpdateActions()
{
    if (FMany > 0)
        FManyActions = true;
    else if (OnUpdateActions)
        OnUpdateActions();
}

TfrmModel::ManyScope::ManyScope(TfrmModel* pWindow) : FWindow(pWindow)
{
    if (FWindow)
        FWindow->cManyBegin();
}

TfrmModel::ManyScope::~ManyScope()
{
    if (FWindow)
        FWindow->cManyEnd();
}

bool TfrmModel::cHolds(const void* pControl) const
{
    return pControl && pControl != FControlMaking && FHeld.count(pControl) > 0;
}

void TfrmModel::SetZoom(double pPercent)
{
    // The summary's reach of containers follows the zoom: it is made again.
    FSummary.Valid = false;
    if (pPercent <= 0)
        pPercent = 100.0;
    Zoom = pPercent;
    Tag = int(std::lround(pPercent * 10.0));
}

int TfrmModel::ClientWidth() const
{
    return FCanvasWidget->width();
}

int TfrmModel::ClientHeight() const
{
    return FCanvasWidget->height();
}

int TfrmModel::cControlCount() const
{
    return int(FControls.size());
}

const comTObj* TfrmModel::cObjectAt(int pIndex) const
{
    if (pIndex < 0 || pIndex >= cControlCount())
        return nullptr;
    return FControls[size_t(pIndex)].object.get();
}

const comTCxn* TfrmModel::cConnectorAt(int pIndex) const
{
    if (pIndex < 0 || pIndex >= cControlCount())
        return nullptr;
    return FControls[size_t(pIndex)].connector.get();
}

void TfrmModel::cInvalidate()
{
    // Text boxes and titles are measured here, before the paint that follows: a paint never
    // changes an occurrence's size.
    // A refit that changes what the undo history records is counted.
    UndoObjRecord before;
    const UndoView view = undoViewOf(this);
    const auto fit = [&](comTObj* pObject) {
        undoFillObject(before, *pObject, view, false);
        pObject->cFitTextSize();
        if (!undoObjectRecorded(before, *pObject, view, false))
            ++FTextsRefitted;
    };
    if (FBatch > 0 || FMany > 0) {
        for (comTObj* object : FBatchTexts)
            fit(object);
        for (comTObj* object : FManyTexts)
            fit(object);
    } else {
        // The text boxes and titles the window keeps as its controls change.
        const std::vector<comTObj*> texts(FTextObjects.begin(), FTextObjects.end());
        for (comTObj* object : texts)
            fit(object);
    }
    // A repaint the program asks for follows a change: the analysis marks of the diagram as it
    // was are gone with it.
    AnalysisMarks.clear();
    if (FMany > 0) {
        FManyRepaint = true;
        return;
    }
    FCanvasWidget->update();
}

bool TfrmModel::cViewPlace(int& pScrollX, int& pScrollY, double& pZoom) const
{
    pScrollX = HorzScrollBar->value();
    pScrollY = VertScrollBar->value();
    pZoom = Zoom;
    return true;
}

bool TfrmModel::cModelReach(int& pRight) const
{
    // The objects the summary counts for the title's band, each at its place and size at 100 %.
    const int scrollX = HorzScrollBar->value(), scrollY = VertScrollBar->value();
    bool any = false;
    for (const Control& control : FControls) {
        const comTObj* object = control.object.get();
        if (!object || object->cObjectType() == 81)
            continue;
        const int right = object->cLogicalPositionAt(scrollX, scrollY, Zoom).x() + object->cMetaWidth;
        pRight = any ? std::max(pRight, right) : right;
        any = true;
    }
    return any;
}

bool TfrmModel::cOnlyOneConnectorSelected() const
{
    // From the summary, kept as selections change, when it is at hand.
    if (FSummary.Valid)
        return FSummary.SelectedObjects.empty() && FSummary.SelectedConnectors.size() == 1;
    OnlyConnectorCount& known = FOnlyConnector;
    if (!known.Valid || known.Stamp != SelectionStamp || known.Made != FControlsMade || known.Controls != FControls.size()) {
        known.Only = kDiagramParent::cOnlyOneConnectorSelected();
        known.Stamp = SelectionStamp;
        known.Made = FControlsMade;
        known.Controls = FControls.size();
        known.Valid = true;
    }
    return known.Only;
}

comTObj* TfrmModel::cObject(int pIndex)
{
    return const_cast<comTObj*>(cObjectAt(pIndex));
}

comTCxn* TfrmModel::cConnector(int pIndex)
{
    return const_cast<comTCxn*>(cConnectorAt(pIndex));
}

void TfrmModel::cReserveControls(int pCount)
{
    if (pCount <= 0)
        return;
    // With room for the first commands after a load: a load reserves exactly what it reads, and
    // the first control added made the window copy all of them.
    const size_t room = size_t(pCount) + size_t(pCount) / 16 + 64;
    FControls.reserve(FControls.size() + room);
    FHeld.reserve(FHeld.size() + room);
    FPlaces().cReserve(room);
}

void TfrmModel::cPrepareAfterFirstPaint()
{
    FPrepareDue = true;
}

void TfrmModel::FPainted()
{
    if (!FPrepareDue)
        return;
    FPrepareDue = false;
    // After the frame: the user sees the model first. The summary and the z-orders are kept up
    // to date by every edit from then on.
    QTimer::singleShot(0, this, [this] {
        cSummary();
        int top = 0;
        cLayerZOrder(0, true, top);
    });
}

comTObj* TfrmModel::cAddObject(std::unique_ptr<comTObj> pObject)
{
    if (!pObject)
        return nullptr;
    pObject->SetParent(this);
    Control control;
    control.object = std::move(pObject);
    FControls.push_back(std::move(control));
    ++FControlsMade;
    comTObj* added = FControls.back().object.get();
    FControls.back().Key = added->cOrderKey = FControlsKeyAfterLast();
    FHeld.insert(added);
    if (FMadeWatch)
        FMadeWatch->insert(added);
    FChangedObject(added);
    added->cSummaryPart = kSummaryPart();
    FSummaryObject(added, true);
    FZOrderFile(added, true);
    FTextNote(added);
    if (FSummary.Valid && added->cObjectType() == 81)
        FSummary.HeaderStale = true;
    FPlaces().cAdded(added, cControlCount() - 1);
    FDefinitionFile(added, true);
    if (FOccurrencesValid) {
        if (FOccurrences.contains(added->cObjectOccID))
            FOccurrencesTwice = true;
        else
            FOccurrences.insert(added->cObjectOccID, added);
    }
    if (FBatch > 0)
        FBatchNote(added);
    if (FMany > 0 && (added->cObjOccType == 80 || added->cObjOccType == 81))
        FManyTexts.push_back(added);
    if (FPasteRun)
        FPasteNoteAdded(added);
    return added;
}

comTCxn* TfrmModel::cAddConnector(std::unique_ptr<comTCxn> pConnector)
{
    if (!pConnector)
        return nullptr;
    pConnector->SetParent(this);
    Control control;
    control.connector = std::move(pConnector);
    FControls.push_back(std::move(control));
    ++FControlsMade;
    comTCxn* added = FControls.back().connector.get();
    FControls.back().Key = added->cOrderKey = FControlsKeyAfterLast();
    FHeld.insert(added);
    if (FMadeWatch)
        FMadeWatch->insert(added);
    FChangedConnector(added);
    if (FSummary.Valid) {
        ++FSummary.Connectors;
        FSummaryConnector(added, true);
    }
    FPlaces().cAdded(added, cControlCount() - 1);
    if (FPasteRun)
        FPasteNoteAdded(added);
    return added;
}

bool TfrmModel::cFreeObject(comTObj* pObject)
{
    const int index = cIndexOf(pObject);
    if (index < 0 || !FControls[size_t(index)].object)
        return false;
    FControlForget(pObject);
    FPlaces().cRemoved(pObject);
    FChangedGone(FControls[size_t(index)]);
    Control freed = std::move(FControls[size_t(index)]);
    FControls.erase(FControls.begin() + index);
    FHeld.erase(pObject);
    FControlRelease(std::move(freed));
    FControlsRearranged(false);
    return true;
}

bool TfrmModel::cFreeConnector(comTCxn* pConnector)
{
    const int index = cIndexOf(pConnector);
    if (index < 0 || !FControls[size_t(index)].connector)
        return false;
    FControlForget(pConnector);
    FPlaces().cRemoved(pConnector);
    FChangedGone(FControls[size_t(index)]);
    Control freed = std::move(FControls[size_t(index)]);
    FControls.erase(FControls.begin() + index);
    FHeld.erase(pConnector);
    FControlRelease(std::move(freed));
    return true;
}

int TfrmModel::cFreeControls(const std::unordered_set<const void*>& pControls)
{
    if (pControls.empty())
        return 0;
    std::vector<size_t> places;
    for (size_t i = 0; i < FControls.size(); ++i)
        if (pControls.count(FControls[i].address()))
            places.push_back(i);
    return FFreeAt(places);
}

int TfrmModel::cFreeControls(const std::vector<comTCxn*>& pConnectors, const std::vector<comTObj*>& pObjects)
{
    // Each control's place found by its order key, which rises along the control order: a few
    // controls freed from a large model cost what they are. A control found elsewhere (or not
    // held) sends the whole set the way of a walk over the order.
    std::vector<size_t> places;
    places.reserve(pConnectors.size() + pObjects.size());
    const auto place = [&](const void* pControl, qint64 pKey) {
        const auto it = std::lower_bound(FControls.begin(), FControls.end(), pKey,
                                         [](const Control& pOne, qint64 pAt) { return pOne.Key < pAt; });
        if (!pControl || it == FControls.end() || it->address() != pControl)
            return false;
        places.push_back(size_t(it - FControls.begin()));
        return true;
    };
    bool found = true;
    for (const comTCxn* connector : pConnectors)
        found = found && connector && place(connector, connector->cOrderKey);
    for (const comTObj* object : pObjects)
        found = found && object && place(object, object->cOrderKey);
    if (!found) {
        std::unordered_set<const void*> controls;
        controls.reserve(pConnectors.size() + pObjects.size());
        controls.insert(pConnectors.begin(), pConnectors.end());
        controls.insert(pObjects.begin(), pObjects.end());
        controls.erase(nullptr);
        return cFreeControls(controls);
    }
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    return FFreeAt(places);
}

int TfrmModel::FFreeAt(const std::vector<size_t>& pPlaces)
{
    if (pPlaces.empty())
        return 0;
    // The controls that go leave the order in control order; the others close up behind them.
    std::vector<Control> freed;
    freed.reserve(pPlaces.size());
    size_t kept = pPlaces.front(), next = 0;
    for (size_t i = pPlaces.front(); i < FControls.size(); ++i) {
        if (next < pPlaces.size() && pPlaces[next] == i) {
            freed.push_back(std::move(FControls[i]));
            ++next;
        } else {
            if (kept != i)
                FControls[kept] = std::move(FControls[i]);
            ++kept;
        }
    }
    FControls.erase(FControls.begin() + std::ptrdiff_t(kept), FControls.end());
    bool objects = false;
    for (const bool connectors : {true, false})
        for (Control& control : freed) {
            if (connectors ? !control.connector : !control.object)
                continue;
            FControlForget(control.address());
            if (connectors)
                FPlaces().cRemoved(control.connector.get());
            else {
                FPlaces().cRemoved(control.object.get());
                objects = true;
            }
            FHeld.erase(control.address());
            FChangedGone(control);
        }
    if (objects)
        FControlsRearranged(false);
    // Kept aside for the journal or the change log, or freed: connectors point at objects and go
    // first.
    for (const bool connectors : {true, false})
        for (Control& control : freed) {
            if (connectors ? !control.connector : !control.object)
                continue;
            FControlRelease(std::move(control));
        }
    return int(freed.size());
}

void TfrmModel::cClearControls()
{
    for (const auto& control : FControls)
        FControlForget(control.address());
    cJournalCommit();
    FChangesOverflow();
    for (auto& control : FControls)
        control.connector.reset();
    FControls.clear();
    FControlsRearranged(true);
}

void TfrmModel::FControlForget(const void* pControl)
{
    // Whatever points at the control lets go of it now: a freed control's address may hold
    // another control by the next step.
    if (!pControl)
        return;
    const auto forget = [pControl](auto*& pPointer) {
        if (static_cast<const void*>(pPointer) == pControl)
            pPointer = nullptr;
    };
    forget(CurrentObject);
    forget(LastClickedControl);
    forget(AutoConnectObject);
    forget(PressGroupObject);
    forget(MouseCapture);
    if (static_cast<const void*>(CurrentCxn) == pControl) {
        CurrentCxn = nullptr;
        CxnEndArmed = false;
        CxnChangeEnd = 0;
    }
    if (FlowCacheObject == pControl)
        FlowCacheClear();
    std::erase_if(AnalysisMarks, [pControl](const AnalysisMark& pMark) { return pMark.Object == pControl; });
    std::erase(FManyTexts, pControl);
    if (comTDock* dock = comTDock1.get()) {
        if (dock->cOriginObj == pControl || dock->cDestinyObj == pControl || dock->cCxn == pControl) {
            // The relationship being drawn or re-attached lost an end: nothing is left to finish.
            // The tool lets go as it does when the action is left (the control still lives here),
            // so that no object keeps its dock marks either.
            if (dock->cCxn)
                dock->cCxnChangeEnd();
            else
                dock->cCxnCreateEnd();
            if (EditMode == 8 || EditMode == 9) {
                EditMode = 0;
                CxnCreateArmed = false;
            }
        }
    }
    if (kClassEditorServices* editor = kfgEditorServices())
        forget(editor->ObjFloating.Anchor);
}

int TfrmModel::cIndexOf(const void* pControl) const
{
    if (!pControl)
        return -1;
    for (size_t i = 0; i < FControls.size(); ++i)
        if (FControls[i].address() == pControl)
            return int(i);
    return -1;
}

void TfrmModel::cSetControlIndex(const void* pControl, int pIndex)
{
    const int from = cIndexOf(pControl);
    if (from < 0)
        return;
    const int to = std::clamp(pIndex, 0, cControlCount() - 1);
    if (from == to)
        return;
    Control moving = std::move(FControls[size_t(from)]);
    FControls.erase(FControls.begin() + from);
    FControls.insert(FControls.begin() + to, std::move(moving));
    // Where each control stood before: the one moved stands apart from its neighbours.
    std::vector<size_t> before(FControls.size());
    for (size_t i = 0; i < before.size(); ++i) {
        const size_t at = i < size_t(std::min(from, to)) || i > size_t(std::max(from, to)) ? i
                          : i == size_t(to)                                                   ? size_t(from)
                          : from < to                                                         ? i + 1
                                                                                              : i - 1;
        before[i] = at;
    }
    FControlsKeysFit(&before);
    // The first control of an occurrence id, and the order of the text boxes, may have changed.
    FControlsRearranged(false);
}

void TfrmModel::FControlsReorder(const std::vector<size_t>& pPositions)
{
    bool same = true;
    for (size_t i = 0; i < pPositions.size() && same; ++i)
        same = pPositions[i] == i;
    if (same)
        return;
    std::vector<Control> reordered;
    reordered.reserve(FControls.size());
    for (const size_t position : pPositions)
        reordered.push_back(std::move(FControls[position]));
    FControls = std::move(reordered);
    FControlsKeysFit(&pPositions);
    FControlsRearranged(false);
}

void TfrmModel::cBringToFrontInOrder(const std::vector<const void*>& pControls)
{
    std::unordered_map<const void*, size_t> lastCall;
    lastCall.reserve(pControls.size());
    for (size_t i = 0; i < pControls.size(); ++i)
        if (cHolds(pControls[i]))
            lastCall[pControls[i]] = i;
    if (lastCall.empty())
        return;
    std::vector<size_t> positions;
    positions.reserve(FControls.size());
    std::vector<std::pair<size_t, size_t>> front;
    front.reserve(lastCall.size());
    for (size_t i = 0; i < FControls.size(); ++i) {
        const auto call = lastCall.find(FControls[i].address());
        if (call == lastCall.end())
            positions.push_back(i);
        else
            front.emplace_back(call->second, i);
    }
    std::sort(front.begin(), front.end());
    for (const auto& [call, position] : front)
        positions.push_back(position);
    FControlsReorder(positions);
}

std::vector<size_t> TfrmModel::FStackPositions(bool pConnectorsToo, std::vector<comTObj*>* pStacked) const
{
    std::vector<size_t> positions, connectors;
    // Each object's z-order read once, beside its position: the sort compares them without
    // going back to the controls.
    std::vector<std::pair<int, size_t>> stacked;
    positions.reserve(FControls.size());
    for (size_t i = 0; i < FControls.size(); ++i) {
        comTObj* object = FControls[i].object.get();
        if (object && object->cZOrder > -99999 && object->cZOrder < 99999) {
            stacked.emplace_back(object->cZOrder, i);
            if (pStacked)
                pStacked->push_back(object);
        } else if (!object && FControls[i].connector && pConnectorsToo)
            connectors.push_back(i);
        else
            positions.push_back(i);
    }
    // Stable: equal z-orders keep their control order, as bringing them up one by one did.
    const auto byZOrder = [](const std::pair<int, size_t>& a, const std::pair<int, size_t>& b) {
        return a.first < b.first;
    };
    if (!std::is_sorted(stacked.begin(), stacked.end(), byZOrder))
        std::stable_sort(stacked.begin(), stacked.end(), byZOrder);
    for (const auto& entry : stacked)
        positions.push_back(entry.second);
    positions.insert(positions.end(), connectors.begin(), connectors.end());
    return positions;
}

bool TfrmModel::cStackByZOrder(bool pConnectorsToo, bool pMark)
{
    std::vector<comTObj*> stacked;
    FControlsReorder(FStackPositions(pConnectorsToo, &stacked));
    // The header has no row to write.
    if (pMark)
        for (comTObj* object : stacked)
            object->cPositionChanged = !cIsAutoHeader(object);
    // The order is now the one a placement's stacking starts from.
    FStackForget();
    FStack.Known = pConnectorsToo;
    if (stacked.empty())
        return false;
    Changed = true;
    cInvalidate();
    return true;
}

void TfrmModel::FStackForget()
{
    FStack.Known = false;
    FStack.Touched.clear();
    ++FStack.Mark;
}

void TfrmModel::FStackTouch(comTObj* pObject)
{
    if (!FStack.Known || pObject->cStackMark == FStack.Mark)
        return;
    // Past a few objects a stacking of every control costs no more than finding their places.
    if (FStack.Touched.size() >= 16) {
        FStackForget();
        return;
    }
    pObject->cStackMark = FStack.Mark;
    FStack.Touched.push_back(pObject);
}

void TfrmModel::FStackMove(const std::vector<size_t>& pFrom, const std::vector<size_t>& pTo)
{
    const size_t count = FControls.size();
    // Out from the last place to the first, then each put at its place in the order they take.
    std::vector<size_t> places = pFrom;
    std::sort(places.begin(), places.end(), std::greater<size_t>());
    std::vector<std::pair<size_t, Control>> taken;
    taken.reserve(places.size());
    for (const size_t place : places) {
        taken.emplace_back(place, std::move(FControls[place]));
        FControls.erase(FControls.begin() + std::ptrdiff_t(place));
    }
    for (size_t k = 0; k < pTo.size(); ++k) {
        const auto it = std::find_if(taken.begin(), taken.end(), [&](const auto& pOne) { return pOne.first == pFrom[k]; });
        FControls.insert(FControls.begin() + std::ptrdiff_t(pTo[k]), std::move(it->second));
    }
    bool fitted = FControls.size() == count;
    for (size_t k = 0; k < pTo.size() && fitted; ++k) {
        const size_t at = pTo[k];
        Control& control = FControls[at];
        const qint64 low = at > 0 ? FControls[at - 1].Key : std::numeric_limits<qint64>::min() / 2;
        const qint64 high = at + 1 < count ? FControls[at + 1].Key : undoPlaceAfter(low);
        if (control.Key > low && control.Key < high)
            continue;
        if (high - low < 2) {
            fitted = false;
            break;
        }
        control.Key = low + (high - low) / 2;
        if (comTObj* object = control.object.get()) {
            object->cOrderKey = control.Key;
            FChangedObject(object);
        }
    }
    if (!fitted)
        FControlsKeysFit();
    FControlsRearranged(false);
}

bool TfrmModel::cStackPlaced()
{
    if (!FStack.Known || StackPlacedEveryControl)
        return cStackByZOrder(true);
    std::vector<const void*> expected;
    if (VerifyStacking)
        for (const size_t position : FStackPositions(true, nullptr))
            expected.push_back(FControls[position].address());
    // Each changed object still held, at its place (found by its key, which rises along the
    // order).
    struct Moving
    {
        size_t From = 0;
        comTObj* Object = nullptr;
        int Segment = 0;
        size_t Before = 0;
    };
    std::vector<Moving> moving;
    for (comTObj* object : FStack.Touched) {
        if (!cHolds(object))
            continue;
        const auto it = std::lower_bound(FControls.begin(), FControls.end(), object->cOrderKey,
                                         [](const Control& pOne, qint64 pAt) { return pOne.Key < pAt; });
        if (it == FControls.end() || it->address() != object)
            return cStackByZOrder(true);
        moving.push_back({size_t(it - FControls.begin()), object, 0, 0});
    }
    std::sort(moving.begin(), moving.end(), [](const Moving& a, const Moving& b) { return a.From < b.From; });
    // A control freed and another made at its address is named twice.
    moving.erase(std::unique(moving.begin(), moving.end(), [](const Moving& a, const Moving& b) { return a.From == b.From; }),
                 moving.end());
    // The other controls stand as the last stacking left them: objects out of the z-order range
    // first, then the others by z-order, then the connectors. Their segment, and within the
    // middle one their z-order and place, rise along the order: a search finds where each
    // changed object belongs, stepping over the changed ones.
    const auto inRange = [](const comTObj* pObject) { return pObject->cZOrder > -99999 && pObject->cZOrder < 99999; };
    const auto segment = [&](const Control& pControl) {
        return !pControl.object ? (pControl.connector ? 2 : 0) : inRange(pControl.object.get()) ? 1 : 0;
    };
    const auto changed = [&](size_t pAt) {
        const auto it = std::lower_bound(moving.begin(), moving.end(), pAt,
                                         [](const Moving& pOne, size_t pPlace) { return pOne.From < pPlace; });
        return it != moving.end() && it->From == pAt;
    };
    const size_t count = FControls.size();
    // The first place at or after pAt of a control that did not change (count when none).
    const auto steady = [&](size_t pAt) {
        while (pAt < count && changed(pAt))
            ++pAt;
        return pAt;
    };
    // The first steady control from which pAfter holds (it holds for every later one).
    const auto firstHolding = [&](size_t pLow, size_t pHigh, const auto& pAfter) {
        while (pLow < pHigh) {
            const size_t middle = pLow + (pHigh - pLow) / 2;
            const size_t at = steady(middle);
            if (at >= pHigh || pAfter(at))
                pHigh = middle;
            else
                pLow = middle + 1;
        }
        return steady(pLow);
    };
    const size_t middleStart = firstHolding(0, count, [&](size_t pAt) { return segment(FControls[pAt]) >= 1; });
    const size_t connectorsStart = firstHolding(0, count, [&](size_t pAt) { return segment(FControls[pAt]) >= 2; });
    for (Moving& item : moving) {
        if (!inRange(item.Object)) {
            item.Segment = 0;
            item.Before = firstHolding(0, middleStart, [&](size_t pAt) { return pAt > item.From; });
            if (item.Before > middleStart)
                item.Before = middleStart;
        } else {
            item.Segment = 1;
            const int z = item.Object->cZOrder;
            item.Before = firstHolding(middleStart, connectorsStart, [&](size_t pAt) {
                const comTObj* other = FControls[pAt].object.get();
                return !other || other->cZOrder > z || (other->cZOrder == z && pAt > item.From);
            });
            if (item.Before > connectorsStart)
                item.Before = connectorsStart;
        }
    }
    // The changed objects in the order they take: by the steady control each goes before, then
    // as the stacking orders them among themselves.
    std::vector<size_t> order(moving.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const Moving& x = moving[a];
        const Moving& y = moving[b];
        if (x.Before != y.Before)
            return x.Before < y.Before;
        if (x.Segment != y.Segment)
            return x.Segment < y.Segment;
        if (x.Segment == 1 && x.Object->cZOrder != y.Object->cZOrder)
            return x.Object->cZOrder < y.Object->cZOrder;
        return x.From < y.From;
    });
    // Their places in the order that results: the steady controls before each, and the changed
    // ones before it there.
    std::vector<size_t> from, to;
    bool moves = false;
    for (size_t k = 0; k < order.size(); ++k) {
        const Moving& item = moving[order[k]];
        const size_t changedBefore =
            size_t(std::lower_bound(moving.begin(), moving.end(), item.Before,
                                    [](const Moving& a, size_t pAt) { return a.From < pAt; })
                   - moving.begin());
        const size_t place = item.Before - changedBefore + k;
        from.push_back(item.From);
        to.push_back(place);
        moves = moves || place != item.From;
    }
    bool marked = false;
    if (moves) {
        FStackMove(from, to);
        for (size_t k = 0; k < from.size(); ++k)
            if (to[k] != from[k]) {
                moving[order[k]].Object->cPositionChanged = true;
                marked = true;
            }
    }
    FStack.Touched.clear();
    ++FStack.Mark;
    FStack.Known = true;
    if (VerifyStacking) {
        bool same = expected.size() == FControls.size();
        for (size_t i = 0; i < FControls.size() && same; ++i)
            same = expected[i] == FControls[i].address();
        if (!same)
            StackingFaults << QStringLiteral("the stacking after a placement left another order than a stacking of every control");
    }
    if (!marked)
        return false;
    Changed = true;
    cInvalidate();
    return true;
}

std::vector<comTObj*> TfrmModel::cObjectsOfDefinition(const QString& pObjectID) const
{
    if (!FDefinitionsValid) {
        FDefinitions.clear();
        FDefinitions.reserve(qsizetype(FControls.size()));
        for (const Control& control : FControls)
            if (comTObj* object = control.object.get()) {
                object->cDefinitionFiled = object->cObjectID;
                FDefinitions[object->cDefinitionFiled].push_back(object);
            }
        FDefinitionsValid = true;
    }
    std::vector<comTObj*> objects;
    const auto filed = FDefinitions.constFind(pObjectID);
    if (filed == FDefinitions.constEnd())
        return objects;
    objects = *filed;
    // In control order, as a walk over the controls meets them.
    if (objects.size() > 1)
        std::sort(objects.begin(), objects.end(),
                  [](const comTObj* a, const comTObj* b) { return a->cOrderKey < b->cOrderKey; });
    return objects;
}

void TfrmModel::FDefinitionFile(comTObj* pObject, bool pHeld) const
{
    if (!FDefinitionsValid || !pObject)
        return;
    if (pHeld && pObject->cDefinitionFiled == pObject->cObjectID) {
        std::vector<comTObj*>& filed = FDefinitions[pObject->cDefinitionFiled];
        if (std::find(filed.begin(), filed.end(), pObject) != filed.end())
            return;
    }
    const auto filed = FDefinitions.find(pObject->cDefinitionFiled);
    if (filed != FDefinitions.end()) {
        std::vector<comTObj*>& objects = filed.value();
        objects.erase(std::remove(objects.begin(), objects.end(), pObject), objects.end());
        if (objects.empty())
            FDefinitions.erase(filed);
    }
    if (pHeld) {
        pObject->cDefinitionFiled = pObject->cObjectID;
        FDefinitions[pObject->cDefinitionFiled].push_back(pObject);
    }
}

std::vector<comTObj*> TfrmModel::cObjects() const
{
    std::vector<comTObj*> result;
    for (const auto& control : FControls)
        if (control.object)
            result.push_back(control.object.get());
    return result;
}

std::vector<comTCxn*> TfrmModel::cConnectors() const
{
    std::vector<comTCxn*> result;
    for (const auto& control : FControls)
        if (control.connector)
            result.push_back(control.connector.get());
    return result;
}

bool TfrmModel::FObjectHasConnectors(const TfrmModel* pWindow, const comTObj* pObject)
{
    if (!pWindow || !pObject)
        return false;
    for (const auto& control : pWindow->FControls)
        if (control.connector && (control.connector->cOrigin() == pObject || control.connector->cDestiny() == pObject))
            return true;
    return false;
}

void TfrmModel::paintEvent(QPaintEvent*)
{
}

void TfrmModel::resizeEvent(QResizeEvent*)
{
    FLayoutScrollBars();
}

void TfrmModel::FLayoutScrollBars()
{
    const int bar = 16;
    FCanvasWidget->setGeometry(0, 0, std::max(0, width() - bar), std::max(0, height() - bar));
    HorzScrollBar->setGeometry(0, std::max(0, height() - bar), std::max(0, width() - bar), bar);
    VertScrollBar->setGeometry(std::max(0, width() - bar), 0, bar, std::max(0, height() - bar));
}
