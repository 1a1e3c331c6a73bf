/*
 * Acts on the open model window held by the services object, which the methods look up at call
 * time instead of keeping it. Caption placement strikes off the sides where connectors dock, takes
 * the first side left over and writes it to the occurrence and to its definition in dbObject. The
 * flow-order methods compare the centre points of objects, in the orientation the caller passes,
 * which FFlowIsHorizontal can work out from the connectors. Default format and copying hand the
 * work to the editor services and end early when there are none.
 */
#include "editor/kClassModelServices.h"

#include "core/kClassMainServices.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "diagram/kfgDocks.h"
#include "editor/TfrmModel.h"
#include "editor/kClassEditorServices.h"
#include "editor/kClassUndoStack.h"
#include "explorer/kClassExplorerServices.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgObjectTypes.h"
#include "repository/kfgRecords.h"
#include "util/kfgMessages.h"

kClassModelServices::kClassModelServices(kClassMainServices& pServices)
    : FServices(pServices)
{
}

TfrmModel* kClassModelServices::cModelWindow() const
{
    // A null pointer and a window of another class both come out as null, so a single test by the
    // caller covers both.
    return qobject_cast<TfrmModel*>(FServices.pModelWindow);
}

bool kClassModelServices::FNamePositionAuto(comTObj* pObject, bool pKeepCurrent)
{
    TfrmModel* window = cModelWindow();
    if (window == nullptr || pObject == nullptr || !kfgIsObjEventOrGateway(pObject->cObjectType()))
        return false;
    // All four sides start free and the connectors strike them off; a side is never given back.
    bool leftFree = true, rightFree = true, topFree = true, bottomFree = true;
    const auto take = [&](int pDock) {
        switch (kfgDockSide(pDock)) {
        case dsBottom: bottomFree = false; break;
        case dsLeft: leftFree = false; break;
        case dsRight: rightFree = false; break;
        default: topFree = false; break;  // the top side and a dock of no side
        }
    };
    for (const comTCxn* connector : window->cConnectors()) {
        if (connector->cOrigin() == pObject)
            take(connector->cOriginDock);
        else if (connector->cDestiny() == pObject)
            take(connector->cDestinyDock);
        else
            topFree = false;  // any relationship elsewhere in the model counts against the top
    }
    // The order of the pushes is the order of preference. With one connector docked at the
    // object's bottom and another between two other objects, bottom and top are both out and the
    // caption goes left.
    std::vector<enuAlignType> candidates;
    if (bottomFree)
        candidates.push_back(eBottom);
    if (topFree)
        candidates.push_back(eTop);
    if (leftFree)
        candidates.push_back(eLeft);
    if (rightFree)
        candidates.push_back(eRight);
    // With no side free the caption stays where it is and nothing is written, yet the object still
    // counts as considered.
    if (candidates.empty())
        return true;
    // This returns before the occurrence or the definition is touched, so a kept caption costs no
    // statement.
    if (pKeepCurrent && std::find(candidates.begin(), candidates.end(), pObject->cNamePosition()) != candidates.end())
        return true;
    pObject->SetcNamePosition(candidates.front());
    // The definition's caption side is set beside the occurrence, which a snapshot keeps: the
    // history learns the old value, so that an undo of the command writes it back.
    AdoQuery* query = &FServices.qryExclusive;
    // A NULL column leaves this as a null QVariant, while known tells whether a row was read at
    // all. The value is copied out before FNamePositionStore uses the same query object for its
    // UPDATE.
    QVariant before;
    bool known = false;
    kClassEditorServices* editor = kfgEditorServices();
    // While UndoRestore is set, or without editor services, the old value is not read: the side is
    // still stored below, but no cell is noted in the history.
    if (editor && !window->UndoRestore
        && kfgQueryOpen(query, QStringLiteral("SELECT NamePosition FROM dbObject WHERE ObjectID = :ObjectID"),
                        {{QStringLiteral("ObjectID"), pObject->cObjectID}})
        && !query->Eof()) {
        known = true;
        if (!query->Fields(0)->IsNull())
            before = query->Fields(0)->AsInteger();
    }
    const int position = int(candidates.front());
    // A definition that holds the side already is not written again: the read stands for the
    // write, and a pass over every event and gateway costs one statement each as before.
    if (known && !before.isNull() && before.toInt() == position) {
        pObject->cPositionChanged = true;
        return true;
    }
    // The undo note follows only a write that changed exactly one row, so the history gets no cell
    // that kept its value.
    if (FNamePositionStore(query, pObject->cObjectID, position)) {
        pObject->cPositionChanged = true;
        if (known)
            editor->UndoStack.Rows.cNoteCell(UndoTable::Object, pObject->cObjectID, QStringLiteral("NamePosition"),
                                             before, position);
    }
    return true;
}

bool kClassModelServices::FNamePositionAutoAll()
{
    TfrmModel* window = cModelWindow();
    if (window == nullptr)
        return false;
    const int type = window->ModelType;
    if (type != 20 && type != 150 && (type < 233 || type > 236))
        return false;
    bool any = false;
    // The call stands to the left of the || on purpose: with any in front, the evaluation would
    // stop after the first event or gateway. False for pKeepCurrent means that a caption already
    // on a free side may move too.
    for (comTObj* object : window->cObjects())
        any = FNamePositionAuto(object, false) || any;
    if (any)
        window->Changed = true;
    window->cInvalidate();
    return true;
}

bool kClassModelServices::FNamePositionStore(AdoQuery* pQuery, const QString& pObjectID, int pPosition)
{
    return kfgQueryExec(pQuery, QStringLiteral("UPDATE dbObject SET NamePosition = :NamePosition WHERE ObjectID = :ObjectID"),
                        {{QStringLiteral("NamePosition"), pPosition}, {QStringLiteral("ObjectID"), pObjectID}})
           == 1;
}

bool kClassModelServices::FApplyDefaultFormat(bool pSize, bool pColor, bool pFont, bool pBorder)
{
    TfrmModel* window = cModelWindow();
    if ((!pSize && !pColor && !pFont && !pBorder) || window == nullptr)
        return false;
    // Hiding the palette is a side matter; if it fails, the formatting still goes on.
    try {
        TfrmModel::FHideFloatingPalette(window);
    } catch (...) {
    }
    kClassEditorServices* editor = kfgEditorServices();
    if (editor == nullptr)
        return false;
    // An empty history first gets the state before the change; otherwise the snapshot taken after
    // the formatting would be the only one and there would be nothing to go back to.
    if (editor->UndoStack.cGetCount() == 0)
        editor->UndoStack.cPushLast(window);
    kClassSmartModel& smart = editor->SmartModel;
    if (pSize)
        smart.cDefaultSizeSelected(window);
    if (pColor)
        smart.cDefaultColorSelected(window);
    if (pBorder)
        smart.cDefaultBorderSelected(window);
    if (pFont)
        smart.cDefaultFontSelected(window);
    editor->UndoStack.cPushLast(window);
    // The default calls above work on the selection, so it is cleared only after they have run.
    for (comTObj* object : window->cObjects())
        object->SetcSelected(false);
    for (comTCxn* connector : window->cConnectors())
        connector->SetcSelected(false);
    window->Changed = true;
    window->cInvalidate();
    return true;
}

bool kClassModelServices::FIsFlowObject(const comTObj* pObject)
{
    // A connector end without an object is therefore no flow object, and FFlowIsHorizontal skips
    // that connector.
    if (pObject == nullptr)
        return false;
    const int type = int(pObject->cObjOccType);
    switch (type) {
    case 80: case 81: case 141: case 142: case 145: case 146: case 147: case 148: case 200:
        return false;
    default:
        // The types 239 to 246 are left out as well, both ends included: 238 and 247 are flow
        // objects.
        return type < 239 || type > 246;
    }
}

bool kClassModelServices::FFlowIsHorizontal() const
{
    TfrmModel* window = cModelWindow();
    if (window == nullptr)
        return false;
    int horizontal = 0, vertical = 0;
    for (const comTCxn* connector : window->cConnectors()) {
        if (!FIsFlowObject(connector->cOrigin()) || !FIsFlowObject(connector->cDestiny()))
            continue;
        // Only the side where the connector enters its target counts. Docks outside 3 to 14 count
        // for neither direction.
        const int dock = connector->cDestinyDock;
        if (dock >= 9 && dock <= 14)
            ++horizontal;
        else if (dock >= 3 && dock <= 8)
            ++vertical;
    }
    // Targets entered at docks 10, 12 and 5 give 2 against 1, so horizontal. A tie, also the 0
    // against 0 of a model without connectors, gives false.
    return horizontal > vertical;
}

namespace {

struct flowCentre
{
    int x, y;
};

flowCentre flowCentreOf(const comTObj* pObject)
{
    // Centres let objects of different size share a line: Top 100 with Height 40 and Top 110 with
    // Height 20 both give 120. The halves are cut to whole pixels.
    return {pObject->Left + pObject->Width / 2, pObject->Top + pObject->Height / 2};
}

}  // namespace

comTObj* kClassModelServices::FFlowEnd(bool pHorizontal, bool pLast) const
{
    TfrmModel* window = cModelWindow();
    if (window == nullptr)
        return nullptr;
    comTObj* best = nullptr;
    flowCentre bestCentre{0, 0};
    for (comTObj* object : window->cObjects()) {
        if (!FIsFlowObject(object))
            continue;
        const flowCentre c = flowCentreOf(object);
        // Primary and secondary coordinates, turned so that "smaller" is always better.
        const int sign = pLast ? -1 : 1;
        // With centres (100,50), (100,200) and (300,50) and a horizontal flow, the first object is
        // (100,50), where the smaller y breaks the tie. For the last one the signs turn, and -300
        // beats -100, so it is (300,50).
        const int p = sign * (pHorizontal ? c.x : c.y), s = sign * (pHorizontal ? c.y : c.x);
        const int bp = sign * (pHorizontal ? bestCentre.x : bestCentre.y), bs = sign * (pHorizontal ? bestCentre.y : bestCentre.x);
        // The null test comes first because bestCentre means nothing until an object has been
        // taken. Of two objects with the same centre the earlier in control order stays.
        if (best == nullptr || p < bp || (p == bp && s < bs)) {
            best = object;
            bestCentre = c;
        }
    }
    return best;
}

comTObj* kClassModelServices::FFlowFirst(bool pHorizontal) const
{
    return FFlowEnd(pHorizontal, false);
}

comTObj* kClassModelServices::FFlowLast(bool pHorizontal) const
{
    return FFlowEnd(pHorizontal, true);
}

comTObj* kClassModelServices::FFlowNext(comTObj* pObject, bool pHorizontal) const
{
    return FFlowStep(pObject, pHorizontal, 1);
}

comTObj* kClassModelServices::FFlowBefore(comTObj* pObject, bool pHorizontal) const
{
    return FFlowStep(pObject, pHorizontal, -1);
}

comTObj* kClassModelServices::FFlowStep(comTObj* pObject, bool pHorizontal, int pDirection) const
{
    TfrmModel* window = cModelWindow();
    // Without an open window the caller gets its own object back, which is null if it passed null.
    if (window == nullptr || pObject == nullptr)
        return pObject;
    const flowCentre o = flowCentreOf(pObject);
    // Along the line (the column when horizontal, the row when vertical) and across it, both
    // turned round when stepping back, so one search serves both directions.
    comTObj* sameLine = nullptr;
    int sameBest = 0;
    comTObj* nextLine = nullptr;
    int nextAcross = 0, nextAlong = 0;
    for (comTObj* object : window->cObjects()) {
        if (object == pObject || !FIsFlowObject(object))
            continue;
        const flowCentre c = flowCentreOf(object);
        // From (100,100), horizontal and forward, (100,200) has across 0 and along 100 and wins as
        // the same column. Without it, (250,80) and (250,300) tie at across 150, and the smaller
        // along, -20 against 200, picks the upper one. Stepping back from (250,80) the signs turn,
        // so the lowest object of the previous column is reached first.
        const int across = pDirection * (pHorizontal ? c.x - o.x : c.y - o.y);
        const int along = pDirection * (pHorizontal ? c.y - o.y : c.x - o.x);
        // On equal distances the later object in control order wins.
        if (across == 0 && along >= 0 && (sameLine == nullptr || along <= sameBest)) {
            sameLine = object;
            sameBest = along;
        }
        if (across > 0
            && (nextLine == nullptr || across < nextAcross || (across == nextAcross && along <= nextAlong))) {
            nextLine = object;
            nextAcross = across;
            nextAlong = along;
        }
    }
    // The rest of the current line is used up before the search moves to the next line.
    if (sameLine)
        return sameLine;
    if (nextLine)
        return nextLine;
    // Past the end the order starts again at the first object, and before the start at the last.
    // In a model without flow objects the step stays on pObject.
    comTObj* wrap = pDirection > 0 ? FFlowFirst(pHorizontal) : FFlowLast(pHorizontal);
    return wrap ? wrap : pObject;
}

void kClassModelServices::FCopyToBuffer(TfrmModel* pWindow)
{
    kClassEditorServices* editor = kfgEditorServices();
    const kClassExplorerServices* explorer = kfgExplorerServices();
    // Without either of the two services the buffer keeps its former content.
    if (editor == nullptr || explorer == nullptr)
        return;
    editor->CopyBuffer.cFill(pWindow, explorer->ProcessExplorer.ProjectID, editor->ObjDataBuffer, editor->ObjDataCount);
}
