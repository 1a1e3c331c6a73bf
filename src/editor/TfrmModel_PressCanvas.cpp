// A press on the drawing area that no object took: dropping a relationship drawn with Ctrl,
// resizing from a handle outside the selected object, choosing the canvas pop-up of the model
// type, placing, leaving the relationship tool, pressing a relationship, the rubber band.

#include "editor/TfrmModel.h"

#include "core/kClassMainServices.h"
#include "diagram/comTCxn.h"
#include "diagram/comTDock.h"
#include "diagram/comTObj.h"
#include "editor/kClassEditorServices.h"
#include "methodology/kClassMethodology.h"
#include "util/kfgMessages.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QToolButton>

#include <initializer_list>

namespace {

// Shows or hides the entry of the menu named so; a menu or an entry not built is left alone.
bool pressCanvasShow(QMenu* pMenu, const char* pName, bool pVisible)
{
    if (pMenu)
        if (auto* action = pMenu->findChild<QAction*>(QLatin1String(pName)))
            action->setVisible(pVisible);
    // The answer is the permission passed in, not whether an entry was found, so the Prepare
    // methods can combine the results even where a menu lacks the entry.
    return pVisible;
}

// Left gives 0 and middle 2; every other button, extra side buttons included, counts as 1 like the
// right one.
int pressCanvasButtonCode(Qt::MouseButton pButton)
{
    switch (pButton) {
    case Qt::LeftButton:
        return 0;
    case Qt::MiddleButton:
        return 2;
    default:
        return 1;
    }
}

}  // namespace

bool TfrmModel::FPopVacPrepare()
{
    const kClassMethodology* m = cMethodology();
    // A missing methodology counts as not allowed: the entries are then hidden and the caller
    // offers no menu. All three entries hang on type 10, so they come and go together.
    const bool process = m && m->cModObjAllowed(ModelType, 10);
    for (const char* name : {"mnuVacLine", "mnuVacTree", "mnuVacLadder"})
        pressCanvasShow(popVAC, name, process);
    return process;
}

bool TfrmModel::FPopEpcPrepare()
{
    const kClassMethodology* m = cMethodology();
    if (!m)
        return false;
    const auto allowed = [&](int pType) { return m->cModObjAllowed(ModelType, pType); };
    // The function type can differ by model type: the hook decides where one is set, otherwise it
    // is 11. Every entry below except the position and unit ones needs this type allowed.
    const int function = OnDefaultEpcFunctionType ? OnDefaultEpcFunctionType(ModelType) : 11;
    const bool f = allowed(function);
    const bool activity = pressCanvasShow(popEPC, "mnuActivity", f);
    // A rule entry needs the general type 13, its own type and the function type. With 13, 90 and
    // the function allowed but not 92, mnuRuleAnd shows and mnuRuleXor is hidden.
    const bool ruleAnd = pressCanvasShow(popEPC, "mnuRuleAnd", allowed(13) && allowed(90) && f);
    const bool ruleXor = pressCanvasShow(popEPC, "mnuRuleXor", allowed(13) && allowed(92) && f);
    const bool decision = pressCanvasShow(popEPC, "mnuDecision", f && allowed(15));
    if (activity) {
        const bool position = pressCanvasShow(popEPC, "mnuActivityPos", allowed(21));
        pressCanvasShow(popEPC, "mnuActivityPosSys", position && allowed(30));
        pressCanvasShow(popEPC, "mnuActivityPosMod", position && allowed(31));
        // The unit entry asks about the pair 20 and 20 through cModObjAllowedWithOcc, not about
        // type 20 alone as the organisation menu does.
        const bool unit = pressCanvasShow(popEPC, "mnuActivityOrg", m->cModObjAllowedWithOcc(ModelType, 20, 20));
        pressCanvasShow(popEPC, "mnuActivityOrgSys", unit && allowed(30));
        pressCanvasShow(popEPC, "mnuActivityOrgMod", unit && allowed(31));
    }
    // One usable entry is enough to offer the menu. Position and unit entries need no mention
    // here, as they are set only when the activity entry is shown.
    return activity || ruleAnd || ruleXor || decision;
}

bool TfrmModel::FPopOrgPrepare()
{
    const kClassMethodology* m = cMethodology();
    if (!m)
        return false;
    const bool unit = m->cModObjAllowed(ModelType, 20);
    const bool position = m->cModObjAllowed(ModelType, 21);
    const bool person = m->cModObjAllowed(ModelType, 22);
    // Each result goes into a variable first. Called directly inside the || below, the first true
    // would skip the remaining calls and leave their entries with the visibility of an earlier
    // press.
    const bool a = pressCanvasShow(popORG, "mnuOrgOrg", unit);
    const bool b = pressCanvasShow(popORG, "mnuOrgPos", unit && position);
    const bool c = pressCanvasShow(popORG, "mnuPosPos", position);
    const bool d = pressCanvasShow(popORG, "mnuPesPos", position && person);
    return a || b || c || d;
}

bool TfrmModel::FPopSysPrepare()
{
    const kClassMethodology* m = cMethodology();
    if (!m)
        return false;
    const bool system = m->cModObjAllowed(ModelType, 30);
    const bool module = m->cModObjAllowed(ModelType, 31);
    const bool a = pressCanvasShow(popSYS, "mnuSysSys", system);
    const bool b = pressCanvasShow(popSYS, "mnuSysMod", system && module);
    const bool c = pressCanvasShow(popSYS, "mnuModFun", module && m->cModObjAllowed(ModelType, 32));
    return a || b || c;
}

// Returns the object whose handle lies under the client point, with the handle's code in pCode and
// pHeader true for a header handle. On a miss it returns null with pCode at -1.
comTObj* TfrmModel::FFindResizeHandle(const QPoint& pPoint, int& pCode, bool& pHeader)
{
    pCode = -1;
    pHeader = false;
    // Handles count only for a single selection; with none or several selected the press goes on
    // as an ordinary canvas press.
    if (FSelectedObjectCount() != 1)
        return nullptr;
    // Runs from the last control to the first, so of two matching objects the later one wins.
    for (int i = cControlCount() - 1; i >= 0; --i) {
        comTObj* object = cObject(i);
        if (!object || !object->Visible || !object->cSelected() || !object->cFirstSelected || !object->cIsResizable())
            continue;
        // The tests take coordinates relative to the object, which may be negative: for an object
        // at Left 100, Top 50, a press at (98, 60) becomes (-2, 10), just outside its left edge.
        const int x = pPoint.x() - object->Left;
        const int y = pPoint.y() - object->Top;
        // Tested before the side handles, so the header wins where both would match.
        if (object->cIsOverHeaderResizePoint(x, y, pCode)) {
            pHeader = true;
            return object;
        }
        if (object->cIsOverHorzResizePoint(x, y, pCode) || object->cIsOverVertResizePoint(x, y, pCode))
            return object;
    }
    // The tests above were handed pCode to fill, so it is set again to keep a miss at -1.
    pCode = -1;
    return nullptr;
}

void TfrmModel::FRubberBandShow()
{
    SelectionRectVisible = true;
    SelectionRectShown = SelectionRect;
    cInvalidate();
}

namespace {

// The main window leaves any placing or drawing mode; alone, the window leaves its own.
void pressCanvasMainEditMode(TfrmModel* pWindow)
{
    // A hook replaces both steps below, the shared mode and the window's own. Callers therefore
    // set EditMode themselves after this call.
    if (pWindow->OnEditModeReset) {
        pWindow->OnEditModeReset();
        return;
    }
    if (kClassMainServices* services = kfgMainServices())
        services->EditMode = 0;
    pWindow->FSetEditMode(0);
}

void pressCanvasUpdateActions(TfrmModel* pWindow)
{
    if (pWindow->OnUpdateActions)
        pWindow->OnUpdateActions();
}

}  // namespace

void TfrmModel::FormMouseDown(Qt::MouseButton pButton, Qt::KeyboardModifiers pShift, int pX, int pY, bool pDouble)
{
    // The steps run in order of precedence, and a return inside the lambda ends the whole press,
    // because nothing follows the guarded block.
    kfgGuarded("TfrmModel::FormMouseDown", [&] {
        LastMouseButton = pressCanvasButtonCode(pButton);
        MouseIsDown = true;
        RecentInput = true;
        const bool ctrl = pShift.testFlag(Qt::ControlModifier);

        // A relationship drawn with Ctrl held ends at a press anywhere on the canvas.
        if (LockHeld && CxnCreateArmed && EditMode == 9) {
            if (comTDock1)
                comTDock1->cCxnCreateEnd();
            // Either the mode and cursor from before the drawing come back, or the window stays in
            // the relationship tool, mode 6, with the cursor of its tool button. A window that is
            // its own top level has no such button to ask and keeps its cursor.
            if (CxnRestoreMode) {
                EditMode = SavedEditMode;
                setCursor(SavedCursor);
            } else {
                EditMode = 6;
                const QWidget* mainWindow = window();
                if (const auto* tool = mainWindow != this ? mainWindow->findChild<const QToolButton*>(QStringLiteral("btnModeConnector"))
                                                    : nullptr)
                    setCursor(tool->cursor());
            }
            CxnCreateArmed = false;
            pressCanvasUpdateActions(this);
            // The press is used up by ending the relationship; going on would also select, place
            // or start a rubber band.
            return;
        }

        // Every position below is the pointer's, not the event's: callers without a real press
        // (an object handing its press on, a sidebar button released here) rely on it.
        FMouseRefresh();

        if (pButton == Qt::LeftButton && EditMode == 0) {
            int code = -1;
            bool header = false;
            if (comTObj* handle = FFindResizeHandle(MouseClientPos, code, header)) {
                // Set before the object's press handler runs, so that the handle hit is already
                // known there. The handler gets the point in the object's own coordinates.
                HoverZone = code;
                HoverFlag = header;
                mObjectMouseDown(handle, Qt::LeftButton, pShift, MouseClientPos.x() - handle->Left,
                                 MouseClientPos.y() - handle->Top);
                return;
            }
        }

        // Cleared first, so a press that offers no menu does not leave the one chosen by an
        // earlier press.
        PopupMenu = nullptr;
        if (LockHeld && EditMode == 0) {
            switch (ModelType) {
            case 10:
            case 231:
            case 232:
                if (FPopVacPrepare())
                    PopupMenu = popVAC;
                break;
            case 20:
            case 233:
            case 234:
                if (FPopEpcPrepare())
                    PopupMenu = popEPC;
                break;
            case 40:
            case 239:
                if (FPopOrgPrepare())
                    PopupMenu = popORG;
                break;
            case 50:
                if (FPopSysPrepare())
                    PopupMenu = popSYS;
                break;
            case 150:
            case 235:
            case 236: {
                const kClassMethodology* m = cMethodology();
                if (pressCanvasShow(popBPMN, "mnuBpmnActivity", m && m->cModObjAllowed(ModelType, 131)))
                    PopupMenu = popBPMN;
                break;
            }
            default:
                break;
            }
        }

        // A case that breaks goes on to the rubber band below; one that returns ends the press
        // here.
        switch (EditMode) {
        case 6:
        case 7:
            FDeselectAllRepaint(false);
            pressCanvasMainEditMode(this);
            EditMode = 0;
            break;
        case 3:
            if (pButton == Qt::LeftButton) {
                FPlaceAtPoint(MouseClientPos, ctrl);
                return;
            }
            FDeselectAllRepaint(false);
            pressCanvasMainEditMode(this);
            EditMode = 0;
            break;
        case 0:
            if (comTCxn* connector = FCxnAtPoint(MouseClientPos)) {
                // FCxnMouseDown ignores its object argument and works on CurrentCxn, so this must
                // be set before the call.
                CurrentCxn = connector;
                FCxnMouseDown(nullptr, pButton, pShift, pX, pY, pDouble);
                return;
            }
            // On empty canvas only the left button with the lock held starts a rubber band. Any
            // other press ends here, with the pop-up already chosen above.
            if (pButton != Qt::LeftButton || !LockHeld)
                return;
            break;
        default:
            return;
        }

        // The rubber band; with Ctrl it adds to the selection.
        FHideFloatingPalette(this);
        pressCanvasMainEditMode(this);
        // Must follow the reset, which puts the window's mode back to 0.
        EditMode = 1;
        if (!ctrl)
            FDeselectAll();
        // The start is kept in logical coordinates, the rectangle in client ones. A press at (40,
        // 25) starts with both corners on that point, which Qt counts as one pixel by one.
        SelectionStart = MouseLogicalPos;
        SelectionRect = QRect(MouseClientPos, MouseClientPos);
        FRubberBandShow();
    });
}

bool TfrmModel::FCxnMouseDown(comTObj*, Qt::MouseButton pButton, Qt::KeyboardModifiers pShift, int pX, int pY,
                              bool pDouble)
{
    kfgGuarded("TfrmModel::FCxnMouseDown", [&] {
        comTCxn* connector = CurrentCxn;
        if (!connector)
            return;
        // Comes before the lock check, so the properties open without the lock too. The press is
        // then closed at once: mode 2 is set first, and FormMouseUp is called directly.
        if (pButton == Qt::RightButton || pDouble) {
            actCxnEditPropertiesExecute();
            EditMode = 2;
            FormMouseUp(pButton, pShift, pX, pY);
            return;
        }
        if (!LockHeld)
            return;
        if (pShift.testFlag(Qt::ControlModifier)) {
            connector->SetcSelected(!connector->cSelected());
            pressCanvasUpdateActions(this);
            cInvalidate();
            EditMode = 2;
            FormMouseUp(pButton, pShift, pX, pY);
            return;
        }
        // The hot spot can be dragged only on a relationship already selected, so a first press
        // selects it and a later one moves it.
        if (connector->cSelected() && connector->cHotSpotVisible && connector->cPointIsNearHotSpot(MouseClientPos)) {
            FHideFloatingPalette(this);
            // The undo step is pushed before the drag begins, while the hot spot is still at its
            // old place.
            if (kClassEditorServices* editor = kfgEditorServices())
                editor->UndoStack.cPush(this, QStringLiteral("Change HotSpot"));
            HotSpotPressPercent = connector->cHotSpotPercent();
            EditMode = 10;
            setCursor(connector->cHotSpotVertical ? Qt::SizeVerCursor : Qt::SizeHorCursor);
            return;
        }
        FSelectConnector(connector, true);
        CxnChangeEnd = connector->cIsNearSide(MouseClientPos);
        // Only the codes 2 and 3 from cIsNearSide arm an end for moving; any other code leaves the
        // press a plain selection.
        CxnEndArmed = CxnChangeEnd == 2 || CxnChangeEnd == 3;
        EditMode = 0;
        pressCanvasMainEditMode(this);
        pressCanvasUpdateActions(this);
    });
    // True in every case, even when there was no current relationship or the lock was missing.
    return true;
}
