// The first clean-up of a BPMN model migrated from another tool: default sizes and colours, a
// wider spread, message and impact items on top, fitted texts, stacked lanes, docks in the middle
// of their side, neighbours lined up with tasks, gateways and events, items hung on the task they
// overlap and default-named impacts painted red. It works on the controls of the open window; the
// window's save writes the result, so every control it touches is marked for that save.

#include "app/FormMDI.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "diagram/kfgDocks.h"
#include "editor/TfrmModel.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QAction>
#include <QScrollBar>

#include <cmath>
#include <exception>
#include <functional>
#include <vector>

namespace {

// Each step works on at most this many controls, in control order.
constexpr size_t bpmnAdjustListMax = 1001;
// Items found on the top edge of one task.
constexpr size_t bpmnAdjustTaskItemsMax = 20;
constexpr int bpmnAdjustLaneSize = 112;
// Inclusive limit on how far an alignment may shift an object: an offset of 39 is closed, one of
// 40 leaves the object where it stands.
constexpr int bpmnAdjustAlignReach = 39;
// The two marks are separate bits of Tag, so an object whose row is fixed can still have its
// column set by another connector. Both together give 3.
constexpr int bpmnAdjustRowMark = 1;
constexpr int bpmnAdjustColumnMark = 2;
constexpr int bpmnAdjustTextType = 80;
constexpr int bpmnAdjustHeaderType = 81;
// TColor keeps red in its lowest byte, so 255 is full red with no green or blue.
constexpr TColor bpmnAdjustRed = 255;

// Takes the first matches in control order and leaves out the ones past the limit without a log
// entry. The steps that loop over cObjects() directly are not bound by this limit.
std::vector<comTObj*> bpmnAdjustGather(TfrmModel* pWindow, const std::function<bool(const comTObj*)>& pTake)
{
    std::vector<comTObj*> list;
    for (comTObj* object : pWindow->cObjects()) {
        if (list.size() >= bpmnAdjustListMax)
            break;
        if (pTake(object))
            list.push_back(object);
    }
    return list;
}

bool bpmnAdjustIsContainer(const comTObj* pObject)
{
    return kClassMethodology::cIsPoolOrLane(pObject->cObjOccType);
}

bool bpmnAdjustIsTask(const comTObj* pObject)
{
    return kfgIsObjTask(pObject->cObjOccType, false);
}

// Runs one step; a failure inside it is logged and gives false.
bool bpmnAdjustGuard(TfrmModel* pWindow, const char* pName, const std::function<void(TfrmModel*)>& pStep)
{
    // Without a window the step counts as failed, whereas FAdjustBpmnModel treats the same case as
    // nothing to do and gives true.
    if (!pWindow)
        return false;
    try {
        pStep(pWindow);
        return true;
    } catch (const std::exception& error) {
        // Whatever the step changed before it threw stays changed; nothing is rolled back here.
        // Only exceptions derived from std::exception stop at this point.
        kfgLogError(QString::fromUtf8(error.what()) + QStringLiteral(" ") + QLatin1String(pName));
        return false;
    }
}

// Lines M up with A along the connector K when its docks face each other, unless an alignment
// fixed M's row or column before.
void bpmnAdjustAlign(const comTCxn* pConnector, const comTObj* pAnchor, comTObj* pOther)
{
    if (!pAnchor || !pOther)
        return;
    const int os = kfgDockSide(pConnector->cOriginDock);
    const int ds = kfgDockSide(pConnector->cDestinyDock);
    // Only docks on opposite sides count. A connector from a right side to a top side, or between
    // two right sides, matches neither test and moves nothing.
    const bool horizontal = (os == dsLeft && ds == dsRight) || (os == dsRight && ds == dsLeft);
    const bool vertical = (os == dsTop && ds == dsBottom) || (os == dsBottom && ds == dsTop);
    if (horizontal && (pOther->Tag & bpmnAdjustRowMark) == 0) {
        // Centres the other object on the anchor's middle line. An anchor with Top 100 and Height
        // 80 and an object of Height 40 give 100 + 40 / 2 = 120, so the object moves if its Top
        // lies between 81 and 159.
        const int top = pAnchor->Top + (pAnchor->Height - pOther->Height) / 2;
        if (std::abs(top - pOther->Top) <= bpmnAdjustAlignReach) {
            pOther->Top = top;
            // The mark is set even when the object was already in line, which keeps later
            // connectors from pulling it away. An object out of reach gets no mark and stays open
            // to a later, nearer anchor.
            pOther->Tag |= bpmnAdjustRowMark;
            pOther->cPositionChanged = true;
        }
    } else if (vertical && (pOther->Tag & bpmnAdjustColumnMark) == 0) {
        // The same centring across the other axis: the facing docks are top and bottom, so the
        // middles must share one column.
        const int left = pAnchor->Left + (pAnchor->Width - pOther->Width) / 2;
        if (std::abs(left - pOther->Left) <= bpmnAdjustAlignReach) {
            pOther->Left = left;
            pOther->Tag |= bpmnAdjustColumnMark;
            pOther->cPositionChanged = true;
        }
    }
}

// The outgoing, then the incoming pass for the anchors of a class, in connector order.
void bpmnAdjustAlignClass(TfrmModel* pWindow, const std::function<bool(eObjType)>& pClass)
{
    const std::vector<comTCxn*> connectors = pWindow->cConnectors();
    // Outgoing connectors of the whole class come first, and the first alignment within reach wins
    // through the marks. Tag is not cleared here: marks left by the earlier steps still hold, so
    // gateways cannot undo what tasks fixed, nor events what either of them fixed.
    for (const comTCxn* connector : connectors)
        if (connector->cOrigin() && pClass(connector->cOrigin()->cObjOccType))
            bpmnAdjustAlign(connector, connector->cOrigin(), connector->cDestiny());
    for (const comTCxn* connector : connectors)
        if (connector->cDestiny() && pClass(connector->cDestiny()->cObjOccType))
            bpmnAdjustAlign(connector, connector->cDestiny(), connector->cOrigin());
    pWindow->cInvalidate();
    pWindow->Changed = true;
}

// The objects stand in client coordinates: scrolling to the origin moves them with it.
void bpmnAdjustScrollHome(TfrmModel* pWindow)
{
    const int scrollX = pWindow->HorzScrollBar->value();
    const int scrollY = pWindow->VertScrollBar->value();
    pWindow->HorzScrollBar->setValue(0);
    pWindow->VertScrollBar->setValue(0);
    // The bars are read back instead of taken as zero, so the shift matches what they really did.
    // From 30 to 0, dx is -30 and an object at Left -20 goes to 10.
    const int dx = pWindow->HorzScrollBar->value() - scrollX;
    const int dy = pWindow->VertScrollBar->value() - scrollY;
    if (dx == 0 && dy == 0)
        return;
    for (comTObj* object : pWindow->cObjects()) {
        object->Left -= dx;
        object->Top -= dy;
    }
}

}  // namespace

void TfrmMDI::mnuHaldMigrationVessarAdjustBpmnClick()
{
    TfrmModel* window = FModelWindow();
    // The clean-up moves nearly everything: one step back must give the model as it was.
    if (window)
        EditorServices.UndoStack.cPush(window, QStringLiteral("Undo Smart action"));
    FAdjustBpmnModel();
    // The closing entry is pushed only if the same window is still the current one; a window
    // closed or replaced during the run is not touched again.
    if (window && FModelWindow() == window)
        EditorServices.UndoStack.cPushLast(window);
    FUpdateActions();
}

bool TfrmMDI::FAdjustBpmnModel()
{
    TfrmModel* window = FModelWindow();
    // No open model is not a failure: there is nothing to adjust and the result is true.
    if (!window)
        return true;
    // The order of the steps matters. The scroll goes home before the spread, because positions
    // are multiplied from the origin. Docks are centred before the alignments, which centre
    // objects on each other, so that the connectors can run straight. Default colours come before
    // the red marking, which they would otherwise paint over. The results of the steps are not
    // checked: a failed one is logged by its guard and the next still runs, so true does not mean
    // that every step succeeded.
    try {
        ModelZoom.FZoomComboSync(window->Zoom);
        ModelZoom.actViewZoomResetExecute(window);
        bpmnAdjustScrollHome(window);
        FAdjustDefaultSizeColor();
        FAdjustSpreadPositions(1.16f);
        // Type 143 is raised second and starts above the highest order in use by then, so its
        // items end up over those of type 100.
        FAdjustTypeToFront(100);
        FAdjustTypeToFront(143);
        FAdjustFitTexts();
        FAdjustStackHorzLanes();
        if (QAction* lanes = cAction(QStringLiteral("actFormatHorzLanes")); lanes && lanes->isChecked()) {
            // The lane format runs as its own command would; whatever happens there, the clean-up
            // goes on.
            try {
                // Emitting the signal runs the connected slots without toggling the action, so its
                // tick stays as the user set it.
                emit lanes->triggered(true);
            } catch (const std::exception& error) {
                kfgLogError(QString::fromUtf8(error.what()) + QStringLiteral(" actFormatHorzLanesExecute"));
            }
        }
        window->cInvalidate();
        FAdjustDocksToMiddle();
        FAdjustAlignTaskNeighbours();
        FAdjustAlignGatewayNeighbours();
        FAdjustAlignEventNeighbours();
        FAdjustAttachToTaskTop();
        FAdjustMarkDefaultNames(100);
        window->cInvalidate();
        window->Changed = true;
        return true;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()) + QStringLiteral(" FAdjustBpmnModel"));
        return false;
    }
}

bool TfrmMDI::FAdjustDefaultSizeColor()
{
    return bpmnAdjustGuard(FModelWindow(), "FAdjustDefaultSizeColor", [this](TfrmModel* pWindow) {
        // Pools and lanes keep their size and colour, since they must go on enclosing what stands
        // in them. Text objects do get the default size here; FAdjustFitTexts fits them later.
        const auto objects = bpmnAdjustGather(pWindow, [](const comTObj* o) {
            return !bpmnAdjustIsContainer(o) && o->cObjectType() != bpmnAdjustHeaderType;
        });
        for (comTObj* object : objects) {
            const QPoint size = Services.Methodology.cObjDataDefaultSize(object->cObjOccType);
            object->cResize(size.x(), size.y(), bpmnAdjustLaneSize);
            object->cColor = Services.Methodology.cObjDataDefaultColor(object->cObjOccType);
            object->cPositionChanged = true;
        }
        pWindow->Changed = true;
        pWindow->cInvalidate();
    });
}

bool TfrmMDI::FAdjustSpreadPositions(float pFactor)
{
    return bpmnAdjustGuard(FModelWindow(), "FAdjustSpreadPositions", [pFactor](TfrmModel* pWindow) {
        const auto objects =
            bpmnAdjustGather(pWindow, [](const comTObj* o) { return o->cObjectType() != bpmnAdjustHeaderType; });
        // The single-precision factor times the position, truncated: 100 gives 115, not 116.
        const double factor = double(pFactor);
        // Only positions are scaled, not sizes, so the gaps between objects grow.
        for (comTObj* object : objects) {
            object->Left = int(std::trunc(factor * object->Left));
            object->Top = int(std::trunc(factor * object->Top));
            object->cPositionChanged = true;
            // Contents move a further 100 to the right while pools and lanes do not, which frees
            // room at the left of a lane. An object at Left 200 goes to 231 and then 331, while a
            // lane at 0 stays at 0.
            if (!bpmnAdjustIsContainer(object))
                object->Left += 100;
        }
        pWindow->Changed = true;
        pWindow->cInvalidate();
    });
}

bool TfrmMDI::FAdjustTypeToFront(int pObjectType)
{
    return bpmnAdjustGuard(FModelWindow(), "FAdjustTypeToFront", [pObjectType](TfrmModel* pWindow) {
        const auto others =
            bpmnAdjustGather(pWindow, [](const comTObj* o) { return o->cObjectType() != bpmnAdjustHeaderType; });
        int top = 0;
        // After each object top is at least as high as its order, so base lies above all gathered
        // ones. Orders 3, 7 and 8 take top to 4, then 8, where it stays, and base is 10.
        for (const comTObj* object : others)
            if (object->cZOrder > top)
                top = object->cZOrder + 1;
        const int base = top + 2;
        const auto items =
            bpmnAdjustGather(pWindow, [pObjectType](const comTObj* o) { return o->cObjectType() == eObjType(pObjectType); });
        std::vector<const void*> toFront;
        toFront.reserve(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            // Items keep their control order among themselves, and toFront is filled in the same
            // sequence, so the stacking on screen and the stored order agree.
            items[i]->cZOrder = base + int(i);
            toFront.push_back(items[i]);
            items[i]->cPositionChanged = true;
        }
        pWindow->cBringToFrontInOrder(toFront);
        pWindow->Changed = true;
        TfrmModel::FApplyZOrder(pWindow);
        pWindow->cInvalidate();
    });
}

bool TfrmMDI::FAdjustFitTexts()
{
    return bpmnAdjustGuard(FModelWindow(), "FAdjustFitTexts", [](TfrmModel* pWindow) {
        for (comTObj* object : pWindow->cObjects())
            if (object->cObjectType() == bpmnAdjustTextType) {
                // Fitted now rather than at the next paint, so that the save sees the new size.
                object->cFlagResizeObjText = true;
                object->cFitTextSize();
                object->cPositionChanged = true;
            }
        pWindow->cInvalidate();
    });
}

bool TfrmMDI::FAdjustStackHorzLanes()
{
    return bpmnAdjustGuard(FModelWindow(), "FAdjustStackHorzLanes", [](TfrmModel* pWindow) {
        auto lanes = bpmnAdjustGather(pWindow, [](const comTObj* o) {
            return kClassMethodology::cIsHorzPoolLane(o->cObjOccType);
        });
        // Leaves only the step, not the clean-up; the guard still reports success.
        if (lanes.size() < 2)
            return;
        // The loop compares each lane with the one before it, so the lanes must run from top to
        // bottom. Lanes with an equal Top keep their control order.
        std::stable_sort(lanes.begin(), lanes.end(), [](const comTObj* a, const comTObj* b) { return a->Top < b->Top; });
        // Sizes go to cResize unscaled.
        const float unscale = float(100.0 / pWindow->Zoom);
        for (size_t i = 1; i < lanes.size(); ++i) {
            const comTObj* above = lanes[i - 1];
            comTObj* lane = lanes[i];
            // The lane above has already been through the loop, so its moved position counts here
            // and a shift carries on down the stack.
            const int bottom = above->Top + above->Height;
            const int overlap = bottom - lane->Top;
            if (overlap <= 0)
                continue;
            // Only overlaps are removed; gaps between lanes stay. The lane gives up the overlapped
            // strip, so its lower edge is meant to hold. At zoom 100, a lane at Top 150 with
            // Height 200 under one ending at 200 overlaps by 50: it goes to Top 200 and asks for
            // Height 150.
            lane->Top = bottom;
            lane->cResize(int(std::trunc(double(unscale) * lane->Width)),
                          int(std::trunc(double(unscale) * (lane->Height - overlap))), bpmnAdjustLaneSize);
            lane->cPositionChanged = true;
        }
        pWindow->Changed = true;
        pWindow->cInvalidate();
    });
}

bool TfrmMDI::FAdjustDocksToMiddle()
{
    return bpmnAdjustGuard(FModelWindow(), "FAdjustDocksToMiddle", [](TfrmModel* pWindow) {
        for (comTCxn* connector : pWindow->cConnectors()) {
            connector->cOriginDock = kfgDockSideMiddle(connector->cOriginDock);
            connector->cDestinyDock = kfgDockSideMiddle(connector->cDestinyDock);
            connector->cPositionChanged = true;
        }
        pWindow->cInvalidate();
        pWindow->Changed = true;
    });
}

bool TfrmMDI::FAdjustAlignTaskNeighbours()
{
    return bpmnAdjustGuard(FModelWindow(), "FAdjustAlignTaskNeighbours", [](TfrmModel* pWindow) {
        // The one place where the marks are cleared. The gateway and event steps build on the
        // marks set from here on, so this step has to run before them.
        for (comTObj* object : pWindow->cObjects())
            object->Tag = 0;
        auto tasks = bpmnAdjustGather(pWindow, bpmnAdjustIsTask);
        // Left to right, then top to bottom; the order is fixed before anything moves.
        std::stable_sort(tasks.begin(), tasks.end(), [](const comTObj* a, const comTObj* b) {
            return a->Left != b->Left ? a->Left < b->Left : a->Top < b->Top;
        });
        const std::vector<comTCxn*> connectors = pWindow->cConnectors();
        // All outgoing connectors of all tasks are handled before any incoming one. Within a pass
        // the order of the tasks decides first and the connector order second, so the leftmost
        // task has first claim on a shared neighbour.
        for (const comTObj* task : tasks)
            for (const comTCxn* connector : connectors)
                if (connector->cOrigin() == task)
                    bpmnAdjustAlign(connector, task, connector->cDestiny());
        for (const comTObj* task : tasks)
            for (const comTCxn* connector : connectors)
                if (connector->cDestiny() == task)
                    bpmnAdjustAlign(connector, task, connector->cOrigin());
        pWindow->cInvalidate();
        pWindow->Changed = true;
    });
}

bool TfrmMDI::FAdjustAlignGatewayNeighbours()
{
    return bpmnAdjustGuard(FModelWindow(), "FAdjustAlignGatewayNeighbours",
                           [](TfrmModel* pWindow) { bpmnAdjustAlignClass(pWindow, kfgIsObjGateway); });
}

bool TfrmMDI::FAdjustAlignEventNeighbours()
{
    return bpmnAdjustGuard(FModelWindow(), "FAdjustAlignEventNeighbours",
                           [](TfrmModel* pWindow) { bpmnAdjustAlignClass(pWindow, kfgIsObjEvent); });
}

bool TfrmMDI::FAdjustAttachToTaskTop()
{
    return bpmnAdjustGuard(FModelWindow(), "FAdjustAttachToTaskTop", [](TfrmModel* pWindow) {
        const auto tasks = bpmnAdjustGather(pWindow, bpmnAdjustIsTask);
        const auto items = bpmnAdjustGather(pWindow, [](const comTObj* o) {
            return o->cObjectType() == 143 || o->cObjectType() == 100;
        });
        for (const comTObj* task : tasks) {
            const int left = task->Left;
            const int right = task->Left + task->Width;
            const int edge = task->Top;
            std::vector<comTObj*> found;
            for (comTObj* item : items) {
                if (found.size() >= bpmnAdjustTaskItemsMax)
                    break;
                // The item's left edge must lie strictly inside the task's width, and the task's
                // top edge strictly between the item's top and bottom. With the task's edge at
                // 200, an item at Top 170 and Height 40 spans 170 to 210, qualifies, and is moved
                // to 180 so that the edge cuts it in half.
                if (left < item->Left && item->Left < right && item->Top < edge && edge < item->Top + item->Height) {
                    item->Top = int(std::trunc(edge - item->Height * 0.5));
                    item->cPositionChanged = true;
                    found.push_back(item);
                }
            }
            // The item reaching furthest right is set flush with the task's right side; the others
            // keep their Left. With the task ending at 420, items ending at 350 and 410 leave the
            // first in place and move the second by 10. On a tie the first found is taken. Its
            // position is already marked as changed by the loop above.
            comTObj* flush = nullptr;
            for (comTObj* item : found)
                if (!flush || item->Left + item->Width > flush->Left + flush->Width)
                    flush = item;
            if (flush)
                flush->Left = right - flush->Width;
        }
        pWindow->cInvalidate();
        pWindow->Changed = true;
    });
}

bool TfrmMDI::FAdjustMarkDefaultNames(int pOccType)
{
    return bpmnAdjustGuard(FModelWindow(), "FAdjustMarkDefaultNames", [this, pOccType](TfrmModel* pWindow) {
        // Both names go through kfgGetTextKey, so keys are compared and not the raw texts. The
        // default name's key is worked out once, before the loop.
        const QString key = kfgGetTextKey(Services.Methodology.cObjDataDefaultName(pOccType, false));
        for (comTObj* object : pWindow->cObjects())
            if (object->cObjOccType == eObjType(pOccType) && kfgGetTextKey(object->cName) == key) {
                object->cColor = bpmnAdjustRed;
                object->cPositionChanged = true;
            }
        pWindow->cInvalidate();
        pWindow->Changed = true;
    });
}
