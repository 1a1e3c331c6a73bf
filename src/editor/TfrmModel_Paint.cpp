// Painting of the model window: the diagram in fixed layers (containers, free shapes, objects
// with their relationships, the selection, group frames, resize handles, selected
// relationships, page breaks), then the marks of the editing under way on top. The controls
// never paint themselves; the window calls their drawing in this order.
#include "editor/TfrmModel.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "diagram/kfgObjectFrames.h"
#include "editor/kClassPlaceIndex.h"
#include "methodology/kClassMethodology.h"
#include "platform/kCanvas.h"
#include "platform/kPrinter.h"
#include "repository/kfgObjectTypes.h"
#include "util/kfgCanvas.h"
#include "util/kfgMessages.h"

#include <QAction>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>
#include <array>
#include <tuple>
#include <cmath>
#include <exception>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct TfrmModel::PaintContext
{
    QRect Clip;
    bool ClipValid = false;
    std::vector<comTCxn*> Cxns;
    std::unordered_map<const comTObj*, std::vector<comTCxn*>> CxnsOf;
    std::unordered_set<const comTCxn*> Drawn;
    // A culled paint: only the controls that come near the clip, in control order. Each
    // relationship is drawn where the paint of every control would draw it: right after the
    // first of its end objects in the order the object layers visit them (unselected objects,
    // then selected ones), after that object's earlier relationships.
    bool Culled = false;
    std::vector<comTObj*> Objects;
    std::vector<comTCxn*> NearCxns;
    struct Step
    {
        int Pass = 0;
        int EndIndex = 0;
        int Kind = 0;  // 0 the object, 1 one of its relationships
        int Index = 0;
        comTObj* Object = nullptr;
        comTCxn* Connector = nullptr;
    };
    std::vector<Step> Steps;
};

namespace {

// How near to the area being painted a control must come to be painted (pixels).
constexpr int kPaintObjectReach = 256;
constexpr int kPaintCxnReach = 512;
constexpr int kPaintGroupType = 142;

// A checked option of the main window (the top-level widget holding the model window); false
// when the window stands alone.
bool paintOptionChecked(const TfrmModel* pWindow, const char* pAction)
{
    const QWidget* top = pWindow->window();
    if (!top || top == pWindow)
        return false;
    const QAction* action = top->findChild<QAction*>(QLatin1String(pAction), Qt::FindDirectChildrenOnly);
    return action && action->isChecked();
}

// Whether the rectangle (right and bottom exclusive) comes within the reach of the clip.
bool paintNear(const QRect& pClip, int pLeft, int pTop, int pRight, int pBottom, int pReach)
{
    const int clipRight = pClip.x() + pClip.width();
    const int clipBottom = pClip.y() + pClip.height();
    return pLeft - pReach < clipRight && pClip.x() < pRight + pReach && pTop - pReach < clipBottom
           && pClip.y() < pBottom + pReach;
}

bool paintFreeShape(const comTObj* pObject)
{
    return pObject->cObjectType() != kPaintGroupType && kfgIsObjShape(eObjType(pObject->cObjectType()));
}

// An ordinary object: neither a group frame nor a free shape, nor a pool or lane.
bool paintOrdinary(const comTObj* pObject)
{
    return pObject->cObjectType() != kPaintGroupType && !kfgIsObjShape(eObjType(pObject->cObjectType()))
           && !kClassMethodology::cIsPoolOrLane(pObject->cObjOccType);
}

// Draws the control on the canvas of the paint and leaves it without one.
void paintObject(comTObj* pObject, kCanvas* pCanvas)
{
    kCanvas* previous = pObject->cCanvas;
    pObject->cCanvas = pCanvas;
    try {
        pObject->cDraw();
    } catch (...) {
        pObject->cCanvas = previous;
        throw;
    }
    pObject->cCanvas = previous;
}

void paintCxn(comTCxn* pConnector, kCanvas* pCanvas)
{
    kCanvas* previous = pConnector->cCanvas;
    pConnector->cCanvas = pCanvas;
    try {
        pConnector->cDraw(0, 0);
    } catch (...) {
        pConnector->cCanvas = previous;
        throw;
    }
    pConnector->cCanvas = previous;
}

// The painter's pen and brush as the canvas holds them.
void paintApplyCanvasPen(kCanvas& pCanvas, QPainter& pPainter)
{
    const kPen& pen = pCanvas.cPen();
    if (pen.cStyle() == psClear)
        pPainter.setPen(Qt::NoPen);
    else
        pPainter.setPen(QPen(kColorToQColor(pen.cColor()), std::max(1, pen.cWidth())));
    const kBrush& brush = pCanvas.cBrush();
    if (brush.cStyle() == bsClear)
        pPainter.setBrush(Qt::NoBrush);
    else
        pPainter.setBrush(kColorToQColor(brush.cColor()));
}

// The rectangle a relationship reaches: its ends' bodies and its route (right and bottom
// exclusive); empty until something is added.
struct PaintBounds
{
    bool Any = false;
    int Left = 0, Top = 0, Right = 0, Bottom = 0;

    void cUnite(int pLeft, int pTop, int pRight, int pBottom)
    {
        if (!Any) {
            Left = pLeft, Top = pTop, Right = pRight, Bottom = pBottom;
            Any = true;
            return;
        }
        Left = std::min(Left, pLeft);
        Top = std::min(Top, pTop);
        Right = std::max(Right, pRight);
        Bottom = std::max(Bottom, pBottom);
    }

    void cUniteRoute(const TRect& pPath)
    {
        if (pPath.Right >= pPath.Left && pPath.Bottom >= pPath.Top)
            cUnite(pPath.Left, pPath.Top, pPath.Right, pPath.Bottom);
    }

    // Near the clip, or reaching nowhere known.
    bool cNear(const QRect& pClip) const { return !Any || paintNear(pClip, Left, Top, Right, Bottom, kPaintCxnReach); }
};

bool paintTypeIn(int pType, std::initializer_list<std::pair<int, int>> pRanges)
{
    for (const auto& [from, to] : pRanges)
        if (pType >= from && pType <= to)
            return true;
    return false;
}

}  // namespace

void TfrmModel::FormPaint(QPainter& pPainter, const QRect& pArea)
{
    pPainter.fillRect(pArea, Qt::white);
    kCanvas canvas(&pPainter, 96);
    kCanvas* previousCanvas = FPaintCanvas;
    FPaintCanvas = &canvas;
    try {
        FPaintModel(canvas, pArea);
        FPaintAnalysisMarks(canvas);
        if (comTDock1) {
            kCanvas* previous = comTDock1->cCanvas;
            comTDock1->cCanvas = &canvas;
            comTDock1->cDrawCurrent();
            comTDock1->cCanvas = previous;
        }
        FPaintDragGhosts();
        FPaintNewObjectGhost();
        FPaintSelectionRect();
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmModel::FormPaint"));
    }
    FPaintCanvas = previousCanvas;
}

void TfrmModel::FPaintModel(kCanvas& pCanvas, const QRect& pClip)
{
    PaintContext context;
    context.Clip = pClip;
    context.ClipValid = !pClip.isEmpty();
    PaintContext* previous = FPaintCurrent;
    kCanvas* previousCanvas = FPaintCanvas;
    FPaintCurrent = &context;
    FPaintCanvas = &pCanvas;
    try {
        FPlaces().cUpdate(*this);
        if (context.ClipValid && PaintCulling) {
            FPaintCull(context);
        } else {
            context.Cxns.reserve(size_t(cControlCount()));
            for (int i = 0; i < cControlCount(); ++i) {
                comTCxn* connector = cConnector(i);
                if (!connector)
                    continue;
                context.Cxns.push_back(connector);
                if (connector->cOrigin())
                    context.CxnsOf[connector->cOrigin()].push_back(connector);
                if (connector->cDestiny() && connector->cDestiny() != connector->cOrigin())
                    context.CxnsOf[connector->cDestiny()].push_back(connector);
            }
        }
        FPaintContainers();
        FPaintShapes(false);
        FPaintObjects();
        FPaintSelectedObjects();
        FPaintShapes(true);
        FPaintResizeHandles();
        FPaintSelectedCxns();
        FPaintPageBreaks();
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmModel::FPaintModel"));
    }
    FPaintCurrent = previous;
    FPaintCanvas = previousCanvas;
}

namespace {

// A selected or already drawn relationship is left to its own layer; while the ghost of a drag
// shows, so is one whose end is selected.
bool paintLeavesConnector(const TfrmModel::PaintContext& pContext, const comTCxn* pConnector, bool pGhostVisible)
{
    if (pConnector->cSelected() || pContext.Drawn.count(pConnector))
        return true;
    if (!pGhostVisible)
        return false;
    const comTObj* origin = pConnector->cOrigin();
    const comTObj* destiny = pConnector->cDestiny();
    return (origin && origin->cSelected()) || (destiny && destiny->cSelected());
}

bool paintObjectNear(const TfrmModel::PaintContext* pContext, const comTObj* pObject)
{
    if (!pContext || !pContext->ClipValid)
        return true;
    // A pool's or lane's bounds cover only its header: the body drawn beside it counts too, or a
    // container whose header is scrolled away would vanish from a view its body spans.
    const TRect bounds = pObject->cPaintBounds();
    return paintNear(pContext->Clip, bounds.Left, bounds.Top, bounds.Right, bounds.Bottom, kPaintObjectReach);
}

// The steps in paint order: pass, then the end object's place in the control order, the object
// before its relationships, those in their own order. No two steps share that key, so any sort
// gives this one order; a large paint takes it by bytes of the key, in time linear in the steps.
void paintOrderSteps(std::vector<TfrmModel::PaintContext::Step>& pSteps)
{
    using Step = TfrmModel::PaintContext::Step;
    const auto less = [](const Step& pA, const Step& pB) {
        return std::tie(pA.Pass, pA.EndIndex, pA.Kind, pA.Index) < std::tie(pB.Pass, pB.EndIndex, pB.Kind, pB.Index);
    };
    const auto fits = [](const Step& pStep) {
        return (pStep.Pass == 0 || pStep.Pass == 1) && (pStep.Kind == 0 || pStep.Kind == 1) && pStep.EndIndex >= 0
               && pStep.Index >= 0;
    };
    if (pSteps.size() < 512 || !std::all_of(pSteps.begin(), pSteps.end(), fits)) {
        std::sort(pSteps.begin(), pSteps.end(), less);
        return;
    }
    // Pass, end index, kind and index packed so that the numbers order as the keys do.
    std::vector<std::pair<quint64, quint32>> keys(pSteps.size()), spare(pSteps.size());
    for (size_t i = 0; i < pSteps.size(); ++i) {
        const Step& step = pSteps[i];
        keys[i] = {(quint64(step.Pass) << 63) | (quint64(step.EndIndex) << 32) | (quint64(step.Kind) << 31)
                       | quint64(step.Index),
                   quint32(i)};
    }
    for (int shift = 0; shift < 64; shift += 8) {
        std::array<size_t, 257> start{};
        for (const auto& key : keys)
            ++start[((key.first >> shift) & 0xFF) + 1];
        // A byte every key shares orders nothing.
        if (std::find(start.begin() + 1, start.end(), keys.size()) != start.end())
            continue;
        for (size_t b = 1; b < start.size(); ++b)
            start[b] += start[b - 1];
        for (const auto& key : keys)
            spare[start[(key.first >> shift) & 0xFF]++] = key;
        keys.swap(spare);
    }
    std::vector<Step> ordered;
    ordered.reserve(pSteps.size());
    for (const auto& key : keys)
        ordered.push_back(pSteps[key.second]);
    pSteps.swap(ordered);
}

}  // namespace

void TfrmModel::FPaintCull(PaintContext& pContext)
{
    // The controls that may come near the clip, from the index of places; each is then tested
    // as the paint of every control tests it, and drawn in the order that paint draws it.
    std::vector<kClassPlaceIndex::Found> objects, connectors;
    kClassPlaceIndex& places = FPlaces();
    places.cNear(*this, pContext.Clip, kPaintObjectReach, kPaintCxnReach, objects, connectors);
    for (const kClassPlaceIndex::Found& found : objects) {
        comTObj* object = static_cast<comTObj*>(found.Control);
        if (!paintObjectNear(&pContext, object))
            continue;
        pContext.Objects.push_back(object);
        pContext.Steps.push_back({object->cSelected() ? 1 : 0, found.Order, 0, 0, object, nullptr});
    }
    for (const kClassPlaceIndex::Found& found : connectors) {
        comTCxn* connector = static_cast<comTCxn*>(found.Control);
        if (!FConnectorBoundsRect(connector))
            continue;
        pContext.NearCxns.push_back(connector);
        // Each relationship is drawn after the first of its ends the window holds, in the order
        // the object layers visit them (unselected objects, then selected ones); one without
        // such an end is drawn by no object.
        if (connector->cSelected())
            continue;
        bool held = false;
        std::pair<int, int> first{0, 0};
        for (const auto& [end, order] : {std::pair{connector->cOrigin(), found.OriginOrder},
                                         std::pair{connector->cDestiny(), found.DestinyOrder}}) {
            if (!end || order < 0)
                continue;
            const std::pair<int, int> key{end->cSelected() ? 1 : 0, order};
            if (!held || key < first)
                first = key;
            held = true;
        }
        if (held)
            pContext.Steps.push_back({first.first, first.second, 1, found.Order, nullptr, connector});
    }
    paintOrderSteps(pContext.Steps);
    pContext.Drawn.reserve(pContext.NearCxns.size());
    pContext.Culled = true;
}

void TfrmModel::FPaintControl(comTObj* pObject)
{
    if (PaintRecord)
        PaintRecord->push_back(pObject);
    paintObject(pObject, FPaintCanvas);
}

void TfrmModel::FPaintControl(comTCxn* pConnector)
{
    if (PaintRecord)
        PaintRecord->push_back(pConnector);
    paintCxn(pConnector, FPaintCanvas);
}

void TfrmModel::FPaintContainers()
{
    const bool frozen = paintOptionChecked(this, "actViewFreezedLanes");
    const PaintContext* context = FPaintCurrent;
    const bool culled = context && context->Culled;
    const int count = culled ? int(context->Objects.size()) : cControlCount();
    for (const bool pools : {true, false}) {
        for (int i = 0; i < count; ++i) {
            comTObj* object = culled ? context->Objects[size_t(i)] : cObject(i);
            if (!object)
                continue;
            const bool take = pools ? kClassMethodology::cIsPool(object->cObjOccType)
                                    : kClassMethodology::cIsLane(object->cObjOccType);
            if (!take)
                continue;
            object->cShowVirtualHeaders = frozen;
            if (!object->Visible || (GhostVisible && object->cSelected()))
                continue;
            if (paintObjectNear(FPaintCurrent, object))
                FPaintControl(object);
        }
    }
}

void TfrmModel::FPaintShapes(bool pGroups)
{
    const PaintContext* context = FPaintCurrent;
    const bool culled = context && context->Culled;
    const int count = culled ? int(context->Objects.size()) : cControlCount();
    for (int i = 0; i < count; ++i) {
        comTObj* object = culled ? context->Objects[size_t(i)] : cObject(i);
        if (!object)
            continue;
        const bool take = pGroups ? object->cObjectType() == kPaintGroupType : paintFreeShape(object);
        if (!take || !object->Visible || (GhostVisible && object->cSelected()))
            continue;
        if (paintObjectNear(FPaintCurrent, object))
            FPaintControl(object);
    }
}

void TfrmModel::FPaintObjectSteps(int pPass)
{
    PaintContext* context = FPaintCurrent;
    for (const PaintContext::Step& step : context->Steps) {
        if (step.Pass != pPass)
            continue;
        if (step.Object) {
            comTObj* object = step.Object;
            if (paintOrdinary(object) && object->Visible)
                FPaintControl(object);
            continue;
        }
        comTCxn* connector = step.Connector;
        if (paintLeavesConnector(*context, connector, GhostVisible))
            continue;
        FPaintControl(connector);
        context->Drawn.insert(connector);
    }
}

void TfrmModel::FPaintObjects()
{
    if (FPaintCurrent && FPaintCurrent->Culled) {
        FPaintObjectSteps(0);
        return;
    }
    for (int i = 0; i < cControlCount(); ++i) {
        comTObj* object = cObject(i);
        if (!object || object->cSelected())
            continue;
        if (paintOrdinary(object) && object->Visible && paintObjectNear(FPaintCurrent, object))
            FPaintControl(object);
        FPaintObjectCxns(object);
    }
}

void TfrmModel::FPaintSelectedObjects()
{
    // While the selection is dragged it is painted as drag previews only.
    if (GhostVisible)
        return;
    if (FPaintCurrent && FPaintCurrent->Culled) {
        FPaintObjectSteps(1);
        return;
    }
    for (int i = 0; i < cControlCount(); ++i) {
        comTObj* object = cObject(i);
        if (!object || !object->cSelected())
            continue;
        if (paintOrdinary(object) && object->Visible && paintObjectNear(FPaintCurrent, object))
            FPaintControl(object);
        FPaintObjectCxns(object);
    }
}

void TfrmModel::FPaintResizeHandles()
{
    if (GhostVisible)
        return;
    const PaintContext* context = FPaintCurrent;
    const bool culled = context && context->Culled;
    const int count = culled ? int(context->Objects.size()) : cControlCount();
    for (int i = 0; i < count; ++i) {
        comTObj* object = culled ? context->Objects[size_t(i)] : cObject(i);
        if (!object || !object->cSelected() || !object->Visible || !paintObjectNear(FPaintCurrent, object))
            continue;
        kCanvas* previous = object->cCanvas;
        object->cCanvas = FPaintCanvas;
        object->FDrawResizeTriangles();
        object->cCanvas = previous;
    }
}

void TfrmModel::FPaintSelectedCxns()
{
    if (GhostVisible || !FPaintCurrent)
        return;
    const std::vector<comTCxn*>& connectors = FPaintCurrent->Culled ? FPaintCurrent->NearCxns : FPaintCurrent->Cxns;
    for (comTCxn* connector : connectors) {
        if (!connector->cSelected() || !FConnectorBoundsRect(connector))
            continue;
        FPaintCurrent->Drawn.insert(connector);
        FPaintControl(connector);
    }
}

void TfrmModel::FPaintObjectCxns(comTObj* pObject)
{
    PaintContext* context = FPaintCurrent;
    if (!context || !pObject)
        return;
    const auto found = context->CxnsOf.find(pObject);
    if (found == context->CxnsOf.end())
        return;
    for (comTCxn* connector : found->second) {
        if (paintLeavesConnector(*context, connector, GhostVisible))
            continue;
        if (FConnectorBoundsRect(connector))
            FPaintControl(connector);
        context->Drawn.insert(connector);
    }
}

bool TfrmModel::FConnectorBoundsRect(const comTCxn* pConnector) const
{
    if (!pConnector || !pConnector->cVisible)
        return false;
    const PaintContext* context = FPaintCurrent;
    if (!context || !context->ClipValid)
        return true;
    PaintBounds bounds;
    for (const comTObj* end : {pConnector->cOrigin(), pConnector->cDestiny()})
        if (end)
            bounds.cUnite(end->Left, end->Top, end->Left + end->Width, end->Top + end->Height);
    // The route as it lies now: one drawn before a scroll has moved with the view since.
    bounds.cUniteRoute(FPlaceIndex ? FPlaceIndex->cRouteRect(pConnector) : pConnector->cGetCxnRect());
    return bounds.cNear(context->Clip);
}

kClassPlaceIndex& TfrmModel::FPlaces()
{
    if (!FPlaceIndex)
        FPlaceIndex = std::make_shared<kClassPlaceIndex>();
    return *FPlaceIndex;
}

void TfrmModel::cControlMoved(const comTObj* pObject)
{
    FShapesDue = true;
    // Beyond a few thousand the settle looks at every relationship.
    if (!FShapesAll && pObject->cSettleMark != FShapesMark) {
        if (FShapesObjects.size() >= 4096)
            FShapesAll = true;
        else {
            const_cast<comTObj*>(pObject)->cSettleMark = FShapesMark;
            FShapesObjects.push_back(const_cast<comTObj*>(pObject));
        }
    }
    if (FPlaceIndex)
        FPlaceIndex->cMoved(pObject);
    FChangedObject(const_cast<comTObj*>(pObject));
    if (FSummary.Valid && cHolds(pObject))
        FSummaryObject(const_cast<comTObj*>(pObject), true);
}

void TfrmModel::cControlMoved(const comTCxn* pConnector)
{
    if (FPlaceIndex)
        FPlaceIndex->cMoved(pConnector);
    FChangedConnector(const_cast<comTCxn*>(pConnector));
}

void TfrmModel::cControlChanged(const comTObj* pObject)
{
    FChangedObject(const_cast<comTObj*>(pObject));
    if (cHolds(pObject)) {
        // Its id may have changed: the index of definitions files it under the new one.
        if (FDefinitionsValid && pObject->cDefinitionFiled != pObject->cObjectID)
            FDefinitionFile(const_cast<comTObj*>(pObject), true);
        // Its occurrence type may have made it a text box or ended that.
        FTextNote(const_cast<comTObj*>(pObject));
        FZOrderFile(const_cast<comTObj*>(pObject), true);
        if (FSummary.Valid)
            FSummaryObject(const_cast<comTObj*>(pObject), true);
    }
}

void TfrmModel::cControlChanged(const comTCxn* pConnector)
{
    FChangedConnector(const_cast<comTCxn*>(pConnector));
    if (FSummary.Valid && cHolds(pConnector))
        FSummaryConnector(const_cast<comTCxn*>(pConnector), true);
}

bool TfrmModel::cRoutesSettle(bool pShapeOnly)
{
    // Only a place or size of an object changes a route's shape (a relationship given other ends
    // or docks is routed at once): while none changed, there is nothing to settle for a reader of
    // hot spots and docks.
    if (pShapeOnly && !FShapesDue)
        return false;
    bool changed = false;
    if (pShapeOnly && !FShapesAll) {
        // Only a relationship at an object that moved may have a route of another shape.
        for (comTObj* object : FShapesObjects) {
            if (!cHolds(object))
                continue;
            for (comTCxn* connector : object->cConnectorsAtEnds())
                if (connector->cSettleMark != FShapesMark && cHolds(connector)) {
                    connector->cSettleMark = FShapesMark;
                    changed = connector->cRouteSettle(true) || changed;
                }
        }
    } else {
        for (const Control& control : FControls)
            if (comTCxn* connector = control.connector.get())
                changed = connector->cRouteSettle(pShapeOnly) || changed;
    }
    FShapesDue = false;
    FShapesAll = false;
    FShapesObjects.clear();
    ++FShapesMark;
    return changed;
}

QRect TfrmModel::FPrintPageRect() const
{
    kPrinter& printer = kPrinter::cInstance();
    const int resolutionX = printer.cResolutionX();
    const int resolutionY = printer.cResolutionY();
    const int pageWidth = printer.cPageWidth();
    const int pageHeight = printer.cPageHeight();
    if (pageWidth <= 0 || pageHeight <= 0)
        return QRect();
    // 0.8 cm on each side, at the printer's resolution.
    const int marginX = int(resolutionX * 0.31496);
    const int marginY = int(resolutionY * 0.31496);
    // Printer pixels to screen pixels at 96 per inch; coordinates are truncated.
    double factor = resolutionX > 0 ? double((resolutionX * 100) / 96) / 100.0 : 1.0;
    if (factor <= 0)
        factor = 1.0;
    const int left = int(marginX / factor);
    const int top = int(marginY / factor);
    const int right = int((pageWidth - marginX) / factor);
    const int bottom = int((pageHeight - marginY) / factor);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void TfrmModel::FPaintPageBreaks()
{
    if (!FPaintCanvas || !paintOptionChecked(this, "actViewPageBreaks"))
        return;
    const QRect page = FPrintPageRect();
    int w = page.width();
    int h = page.height();
    if (PrintScale > 0) {
        w = int(std::lround(Zoom * w / PrintScale));
        h = int(std::lround(Zoom * h / PrintScale));
    }
    // A printer without a printable area gives no page to break.
    if (w <= 0 || h <= 0)
        return;
    const int vertical = 32000 / w;
    const int horizontal = 32000 / h;
    kCanvas& canvas = *FPaintCanvas;
    kfgSetPen(canvas, 1, pmCopy, psSolid, kColorFromQColor(QColor(192, 192, 192)));
    const int scrollX = HorzScrollBar->value();
    const int scrollY = VertScrollBar->value();
    for (int i = 0; i < vertical; ++i) {
        const int x = i * w - scrollX;
        canvas.cMoveTo(x, 0);
        canvas.cLineTo(x, ClientHeight());
    }
    for (int j = 0; j < horizontal; ++j) {
        const int y = j * h - scrollY;
        canvas.cMoveTo(0, y);
        canvas.cLineTo(ClientWidth(), y);
    }
}

void TfrmModel::FPaintDragGhosts()
{
    if (!GhostVisible || !FPaintCanvas)
        return;
    const bool frozen = paintOptionChecked(this, "actViewFreezedLanes");
    for (int i = 0; i < cControlCount(); ++i) {
        if (comTObj* object = cObject(i)) {
            if (!object->cSelected())
                continue;
            // A pool or lane shows the frozen-lanes option wherever it is drawn.
            if (kClassMethodology::cIsPoolOrLane(object->cObjOccType))
                object->cShowVirtualHeaders = frozen;
            kCanvas* previous = object->cCanvas;
            object->cCanvas = FPaintCanvas;
            object->cGhostPaint();
            object->cCanvas = previous;
        } else if (comTCxn* connector = cConnector(i)) {
            if (!connector->cSelected())
                continue;
            kCanvas* previous = connector->cCanvas;
            connector->cCanvas = FPaintCanvas;
            connector->cGhostPaint();
            connector->cCanvas = previous;
        }
    }
}

void TfrmModel::FPaintNewObjectGhost()
{
    if (!GhostPointValid || EditMode != 3 || !FPaintCanvas)
        return;
    const double scale = Zoom / 100.0;
    const int w = int(scale * NewObjectSize[0]);
    const int h = int(scale * NewObjectSize[1]);
    const int hw = int(scale * NewObjectHeader[0]);
    const int hh = int(scale * NewObjectHeader[1]);
    const eObjType type = eObjType(NewObjectOccType);
    TObjFrame frame;
    int dx = 0, dy = 0;
    if (hw >= 1) {
        kfgObjLaneDefineFrame(type, w, h, frame, hw);
        dx = int((frame.Points[2].x() - hw - frame.Points[0].x()) * 0.5);
    } else if (hh >= 1) {
        kfgObjLaneDefineFrame(type, w, h, frame, hh);
        dy = int((frame.Points[2].y() - hh - frame.Points[0].y()) * 0.5);
    } else {
        kfgDefineObjFrame(type, w, h, frame);
    }
    const int count = std::min(frame.Sides > 0 ? frame.Sides : frame.Count, TObjFrame::MaxPoints);
    if (count < 1)
        return;
    const QPoint shift(GhostPoint.x() - w / 2 + dx, GhostPoint.y() - h / 2 + dy);
    std::vector<QPoint> points(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        points[size_t(i)] = frame.Points[size_t(i)] + shift;
    const int lw = std::max(1, int(std::ceil(Zoom * 2.0 / 100.0)));
    const kClassMethodology* methodology = cMethodology();
    const TColor border = methodology ? methodology->cObjDataBorderColor(NewObjectOccType) : clBlack;
    kCanvas& canvas = *FPaintCanvas;
    QPainter* painter = canvas.cPainter();

    if (NewObjectOccType == kPaintGroupType) {
        QRect bounds;
        for (const QPoint& point : points)
            bounds = bounds.isNull() ? QRect(point, QSize(1, 1)) : bounds.united(QRect(point, QSize(1, 1)));
        const int frameWidth = bounds.width() - 1;
        const int frameHeight = bounds.height() - 1;
        const int margin = std::max(3, lw + 2);
        const int dash = 4 * lw < 5 ? 6 : 4 * lw;
        const int gap = 3 * lw <= 4 ? 4 : 3 * lw;
        int radius = int(std::ceil(Zoom * 14.0 / 100.0));
        if (radius <= 5)
            radius = 6;
        QImage image;
        if (painter && frameWidth > 0 && frameHeight > 0)
            image = QImage(frameWidth + 2 * margin + 1, frameHeight + 2 * margin + 1,
                           QImage::Format_ARGB32_Premultiplied);
        if (!image.isNull()) {
            image.fill(Qt::transparent);
            QPainter off(&image);
            off.setRenderHint(QPainter::Antialiasing, true);
            QPen pen(kColorToQColor(border), lw);
            // Qt counts the dash pattern in pen widths.
            pen.setDashPattern({double(dash) / lw, double(gap) / lw});
            off.setPen(pen);
            off.setBrush(Qt::NoBrush);
            const double inset = lw / 2.0;
            off.drawRoundedRect(QRectF(margin + inset, margin + inset, frameWidth - lw, frameHeight - lw), radius,
                                radius);
            off.end();
            painter->drawImage(bounds.left() - margin, bounds.top() - margin, image);
        } else if (painter) {
            painter->save();
            QPen pen(kColorToQColor(border), lw, Qt::DashLine);
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(bounds);
            painter->restore();
        }
        return;
    }
    kfgSetPen(canvas, lw, pmCopy, psSolid, border);
    kfgSetBrush(canvas, bsSolid, NewObjectColor);
    FDrawObjectOutline(NewObjectOccType, points.data(), count - 1);
}

void TfrmModel::FDrawObjectOutline(int pType, const QPoint* pPoints, int pLast)
{
    if (!FPaintCanvas || !pPoints || pLast < 0)
        return;
    kCanvas& canvas = *FPaintCanvas;
    QPainter* painter = canvas.cPainter();
    if (!painter)
        return;
    QRect bounds(pPoints[0], pPoints[0]);
    for (int i = 1; i <= pLast; ++i)
        bounds = bounds.united(QRect(pPoints[i], pPoints[i]));
    const QRect box(bounds.topLeft(), bounds.bottomRight() - QPoint(1, 1));
    painter->save();
    paintApplyCanvasPen(canvas, *painter);
    const int height = bounds.height() - 1;
    if (paintTypeIn(pType, {{11, 11}, {16, 17}, {32, 32}, {65, 65}, {82, 85}, {93, 93}, {100, 100}, {120, 120},
                            {124, 124}, {130, 135}, {142, 142}, {190, 197}, {234, 236}})) {
        const double corner = height * 0.2;
        painter->drawRoundedRect(box, corner, corner);
    } else if (pType == 29 || pType == 47) {
        const double corner = height * 0.8;
        painter->drawRoundedRect(box, corner, corner);
    } else if (paintTypeIn(pType, {{20, 24}, {30, 31}, {33, 34}, {36, 36}, {50, 51}, {53, 53}, {57, 57}, {59, 59},
                                   {64, 64}, {80, 80}, {94, 94}, {112, 112}, {141, 141}, {143, 144}, {202, 202},
                                   {220, 220}})) {
        painter->drawRect(box);
    } else if (paintTypeIn(pType, {{48, 48}, {73, 73}, {90, 92}, {109, 109}, {121, 123}, {160, 168}, {170, 189},
                                   {203, 203}, {205, 216}})) {
        painter->drawEllipse(box);
    } else if (kClassMethodology::cIsPoolOrLane(pType) && pLast >= 4) {
        // The body and the line between header and body.
        painter->drawRect(box);
        painter->drawLine(pPoints[4], pPoints[1]);
    } else {
        QPolygon polygon;
        for (int i = 0; i <= pLast; ++i)
            polygon << pPoints[i];
        painter->drawPolygon(polygon);
    }
    painter->restore();
}

void TfrmModel::FPaintSelectionRect()
{
    if (!SelectionRectVisible || !FPaintCanvas)
        return;
    const QRect band = SelectionRectShown.normalized();
    if (SelectionRectShown.width() == 0 || SelectionRectShown.height() == 0)
        return;
    const QRect visible = band.intersected(QRect(0, 0, ClientWidth(), ClientHeight()));
    if (visible.isEmpty())
        return;
    kCanvas& canvas = *FPaintCanvas;
    if (QPainter* painter = canvas.cPainter()) {
        // A 1 x 1 picture stretched over the band and blended at 36 of 255.
        QImage dot(1, 1, QImage::Format_RGB888);
        dot.setPixelColor(0, 0, QColor(176, 184, 194));
        painter->save();
        painter->setOpacity(36.0 / 255.0);
        painter->drawImage(visible, dot);
        painter->restore();
    }
    kfgSetPen(canvas, 1, pmCopy, psSolid, kColorFromQColor(QColor(112, 112, 112)));
    canvas.cBrush().cSetStyle(bsClear);
    canvas.cMoveTo(band.left(), band.top());
    canvas.cLineTo(band.right(), band.top());
    canvas.cLineTo(band.right(), band.bottom());
    canvas.cLineTo(band.left(), band.bottom());
    canvas.cLineTo(band.left(), band.top());
}
