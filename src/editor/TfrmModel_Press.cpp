// The drawing area's mouse events and the press on an object. The object controls are plain
// objects painted on one widget, so the window itself decides which control a press belongs to,
// and that control keeps the mouse until the button is released, as a control of its own would.

#include "editor/TfrmModel.h"

#include "core/kClassMainServices.h"
#include "diagram/comTCxn.h"
#include "diagram/comTDock.h"
#include "diagram/comTObj.h"
#include "editor/kClassEditorServices.h"
#include "editor/kfgObjectRename.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgObjectTypes.h"
#include "repository/kfgRecords.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <iterator>

namespace {

// The right and bottom edges are excluded: Left 10 with Width 20 covers x from 10 to 29. Two
// rectangles side by side therefore never claim the same point, and a hidden object takes none.
bool pressContains(const comTObj* pObject, const QPoint& pPoint)
{
    return pObject->Visible && pObject->Left <= pPoint.x() && pPoint.x() < pObject->Left + pObject->Width
           && pObject->Top <= pPoint.y() && pPoint.y() < pObject->Top + pObject->Height;
}

// The topmost object whose rectangle holds the point.
comTObj* pressObjectUnder(TfrmModel* pWindow, const QPoint& pPoint)
{
    // Runs from the last control down because later ones lie on top. A place for which cObject
    // gives null is passed over.
    for (int i = pWindow->cControlCount() - 1; i >= 0; --i)
        if (comTObj* object = pWindow->cObject(i); object && pressContains(object, pPoint))
            return object;
    return nullptr;
}

// Routes the drawing area's mouse events to the window's canvas and object handlers.
class kPressRouter : public QObject
{
public:
    // The window is also the QObject parent, so the filter is destroyed together with it and needs
    // no other owner.
    explicit kPressRouter(TfrmModel* pWindow) : QObject(pWindow), FWindow(pWindow) {}

protected:
    // True ends the event here, so the drawing area's own handlers do not see it; event types not
    // listed go on with false.
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        switch (pEvent->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(pEvent);
            // The second press of a double click comes again as the double click itself.
            if (pEvent->type() == QEvent::MouseButtonPress
                && mouse->flags().testFlag(Qt::MouseEventCreatedDoubleClick))
                return true;
            press(mouse, pEvent->type() == QEvent::MouseButtonDblClick);
            return true;
        }
        case QEvent::MouseMove:
            move(static_cast<QMouseEvent*>(pEvent));
            return true;
        case QEvent::MouseButtonRelease:
            release(static_cast<QMouseEvent*>(pEvent));
            return true;
        case QEvent::ContextMenu:
            // The canvas menu opens at the right button's release, on every platform alike.
            return true;
        default:
            return false;
        }
    }

private:
    // The captured object, while the window still holds it.
    comTObj* captured() const
    {
        // The captured object may leave the window while a button is down. Looking it up again
        // gives null then, and the event goes to the canvas handlers.
        comTObj* capture = FWindow->MouseCapture;
        return capture && FWindow->cIndexOf(capture) >= 0 ? capture : nullptr;
    }

    // The first button pressed picks the receiver and holds it as MouseCapture; further buttons
    // follow it until a release finds no button down. Objects get coordinates relative to their
    // own corner: a press at x 130 on an object with Left 100 arrives as 30. The canvas gets them
    // unchanged.
    void press(QMouseEvent* pMouse, bool pDouble)
    {
        const QPoint at = pMouse->position().toPoint();
        const Qt::MouseButton button = pMouse->button();
        const Qt::KeyboardModifiers shift = pMouse->modifiers();
        // Another button while one is held goes where the first one went.
        const bool held = (pMouse->buttons() & ~Qt::MouseButtons(button)).toInt() != 0;
        comTObj* target = nullptr;
        if (held && FCaptureSet) {
            target = captured();
        } else {
            // The handles of the single selected object belong to it, also where they stick out;
            // the hover marks which one was pressed.
            int code = -1;
            bool header = false;
            target = FWindow->FFindResizeHandle(at, code, header);
            // mObjectMouseDown reads these two to choose between resizing and an ordinary press; a
            // code outside 0 to 3 starts no resizing.
            FWindow->HoverZone = code;
            FWindow->HoverFlag = header;
            if (!target)
                target = pressObjectUnder(FWindow, at);
            FWindow->MouseCapture = target;
            // Set for a press on the empty canvas too. With MouseCapture null it means the canvas
            // holds the mouse, which keeps a drag begun there from jumping to an object it passes
            // over.
            FCaptureSet = true;
            FPressedCanvas = target == nullptr;
        }
        if (target)
            FWindow->mObjectMouseDown(target, button, shift, at.x() - target->Left, at.y() - target->Top, pDouble);
        else
            FWindow->FormMouseDown(button, shift, at.x(), at.y(), pDouble);
    }

    void move(QMouseEvent* pMouse)
    {
        const QPoint at = pMouse->position().toPoint();
        comTObj* target = nullptr;
        if (pMouse->buttons().toInt() != 0 && FCaptureSet)
            target = captured();
        else
            target = pressObjectUnder(FWindow, at);
        if (target)
            FWindow->mObjectMouseMove(target, pMouse->buttons(), pMouse->modifiers(), at.x() - target->Left,
                                      at.y() - target->Top);
        else
            FWindow->FormMouseMove(pMouse->buttons(), pMouse->modifiers(), at.x(), at.y());
    }

    void release(QMouseEvent* pMouse)
    {
        const QPoint at = pMouse->position().toPoint();
        comTObj* target = FCaptureSet ? captured() : pressObjectUnder(FWindow, at);
        // The receiver was worked out above, before the capture is dropped. While another button
        // is still down the capture stays.
        if (pMouse->buttons().toInt() == 0) {
            FWindow->MouseCapture = nullptr;
            FCaptureSet = false;
        }
        if (target) {
            FWindow->mObjectMouseUp(target, pMouse->button(), pMouse->modifiers(), at.x() - target->Left,
                                    at.y() - target->Top);
            return;
        }
        FWindow->FormMouseUp(pMouse->button(), pMouse->modifiers(), at.x(), at.y());
        // The window's context pop-up: an object opens its own menu at the press; the canvas
        // menu is the one the canvas press chose, if any.
        if (pMouse->button() == Qt::RightButton && FPressedCanvas) {
            FWindow->FormContextPopup();
            if (FWindow->PopupMenu)
                FWindow->PopupMenu->popup(pMouse->globalPosition().toPoint());
        }
    }

    TfrmModel* FWindow;
    bool FCaptureSet = false;
    bool FPressedCanvas = false;
};

void pressSetVisible(QAction* pAction, bool pVisible)
{
    if (pAction)
        pAction->setVisible(pVisible);
}

}  // namespace

// Needs the child widget named pnlCanvas to exist already; without it no mouse event is routed.
void TfrmModel::FMouseInstall()
{
    if (auto* canvas = findChild<QWidget*>(QStringLiteral("pnlCanvas"), Qt::FindDirectChildrenOnly)) {
        // Moves without a button reach the objects' hover too.
        canvas->setMouseTracking(true);
        canvas->installEventFilter(new kPressRouter(this));
    }
}

// Sorts a press on an object into one action by testing the cases in a fixed order, and the first
// that applies returns: shape interior, connector, resizing, menu, placing, sub-level and link
// markers, double click, new connector, deselection, and last the start of a drag. Moving a case
// changes which one wins. pX and pY are relative to the object and must be converted whenever the
// press passes to another one.
void TfrmModel::mObjectMouseDown(comTObj* pSender, Qt::MouseButton pButton, Qt::KeyboardModifiers pShift, int pX,
                                 int pY, bool pDouble)
{
    if (!pSender)
        return;
    kfgGuarded("TfrmModel::mObjectMouseDown", [&] {
        kClassMainServices* services = kfgMainServices();
        const bool ctrl = pShift.testFlag(Qt::ControlModifier);
        const bool shiftOrCtrl = ctrl || pShift.testFlag(Qt::ShiftModifier);
        // Adds the object's corner again to get canvas coordinates: pX 30 with Left 100 gives 130.
        // It takes pX and pY as they are at the call, so it needs the object they refer to at that
        // moment.
        const auto handOn = [&](comTObj* pObject) {
            FormMouseDown(pButton, pShift, pX + pObject->Left, pY + pObject->Top, pDouble);
        };
        const auto undoPush = [&](const QString& pLabel) {
            if (kClassEditorServices* editor = kfgEditorServices())
                editor->UndoStack.cPush(this, pLabel);
        };
        const auto undoPushLast = [&] {
            if (kClassEditorServices* editor = kfgEditorServices())
                editor->UndoStack.cPushLast(this);
        };

        RecentInput = true;
        FMouseRefresh();
        CurrentObject = LastClickedControl = pSender;
        comTObj* obj = pSender;

        // The inside of a large free shape is canvas: a band can start over it.
        if (FIsShapeInterior(obj, pX, pY)) {
            ObjectDragStarted = true;
            handOn(obj);
            return;
        }

        // Just an unselected object can lose the press here, first to a selected object under the
        // pointer, then to a connector.
        if (!obj->cSelected()) {
            comTObj* selected = FSelectedObjectAtPoint(MouseClientPos, obj);
            if (selected && selected != obj) {
                // A selected object under the pointer takes the press over.
                pX += obj->Left - selected->Left;
                pY += obj->Top - selected->Top;
                CurrentObject = obj = selected;
            } else if (comTCxn* connector = FCxnAtPoint(MouseClientPos)) {
                CurrentCxn = connector;
                FCxnMouseDown(pSender, pButton, pShift, pX, pY, pDouble);
                return;
            }
        }

        ObjectButtonDown = true;

        if (EditMode != 0) {
            PopupMenu = nullptr;
        } else if (obj->cIsResizable() && obj->cFirstSelected && HoverZone >= 0 && HoverZone <= 3) {
            FHideFloatingPalette(this);
            struct Start
            {
                const char* label;
                int mode;
            };
            // The start values serve zone 0. Zones 0 and 2 measure along x, zones 1 and 3 along y.
            // When HoverFlag is set in zone 2 or 3, the header size cMetaLane is resized in place
            // of the width or height.
            Start start{"Shape resizing left", 12};
            int size = obj->cMetaWidth;
            int coord = pX;
            switch (HoverZone) {
            case 1:
                start = {"Shape resizing left", 14};
                size = obj->cMetaHeight;
                coord = pY;
                break;
            case 2:
                start = {HoverFlag ? "Header resizing" : "Shape resizing right", 13};
                size = HoverFlag ? obj->cMetaLane : obj->cMetaWidth;
                break;
            case 3:
                start = {HoverFlag ? "Header resizing" : "Shape resizing left", 15};
                size = HoverFlag ? obj->cMetaLane : obj->cMetaHeight;
                coord = pY;
                break;
            default:
                break;
            }
            undoPush(QString::fromLatin1(start.label));
            PopupMenu = nullptr;
            EditMode = start.mode;
            ResizeStartSize = size;
            ResizeStartCoord = coord;
            FSelectObject(obj, true);
            return;
        }

        if (obj->cObjectType() == 142 || kfgIsObjShapeOrTitle(obj->cObjOccType)) {
            if (EditMode == 3) {
                // The new object goes over the shape.
                handOn(obj);
                return;
            }
            if (EditMode == 0) {
                FHideFloatingPalette(this);
                if (FCxnAtPoint(MouseClientPos)) {
                    // The relationship passing over the shape takes the press.
                    ShapeOverCxn = true;
                    PressGroupObject = obj;
                    handOn(obj);
                    return;
                }
            }
        } else {
            PressGroupObject = FGroupOverlapping(obj);
            GroupUnderPress = PressGroupObject != nullptr;
        }
        const int mode = EditMode;

        if (pButton == Qt::RightButton) {
            // Mode 9 is set further down when a new connector is begun; a right press then opens
            // no menu.
            if (mode == 9)
                return;
            if (!FObjectIsStored(obj)) {
                // No stored occurrence: most likely the repository went away.
                if (OnCheckConnection)
                    OnCheckConnection();
                return;
            }
            // Visibility is worked out anew at each right press, since it depends on the lock and
            // on the object. Properties can be opened without the lock; renaming, deleting and
            // restacking need it.
            pressSetVisible(actObjEditProperties, true);
            pressSetVisible(actObjEditName, LockHeld);
            bool deletable = false;
            if (LockHeld && services)
                deletable = kfgCanDeleteObjOcc(&services->qryAux2, ModelID, obj->cObjectID, obj->cChildModelID,
                                               obj->cAllocModelID);
            pressSetVisible(actObjDeleteOcc, deletable);
            const bool restack = LockHeld && cObjects().size() > 1;
            pressSetVisible(actObjBringToFront, restack);
            pressSetVisible(actObjSendToBack, restack);
            FSublevelMenuPrepare(obj);
            FLinkMenuBuild(obj);
            // The delete entries follow the main window's own action: when that is missing or
            // disabled, or this window is itself top level, they stay hidden.
            const QWidget* mainWindow = window();
            const QAction* deleteSublevel =
                mainWindow != this ? mainWindow->findChild<const QAction*>(QStringLiteral("actModelDeleteSublevel")) : nullptr;
            const bool sublevelDeletable = deleteSublevel && deleteSublevel->isEnabled();
            pressSetVisible(actObjDeleteChild, sublevelDeletable && FChildModelMatches(obj));
            pressSetVisible(actObjDeleteAlloc, sublevelDeletable && FAllocModelMatches(obj));
            FOccurrenceMenuBuild(obj->cObjectID, obj->cObjectOccID);
            EditMode = 0;
            // The object is selected before the menu opens, since deletion from the menu works on
            // the selection.
            FSelectObject(obj, true);
            FHideFloatingPalette(this);
            if (popObject)
                popObject->popup(MouseScreenPos);
            return;
        }

        if (mode == 3) {
            // A pending occurrence dropped on an object replaces it when the target has no child
            // model, is of the same object type and has no relationship with the dropped object.
            // In the other cases, a new object included, the press becomes a normal placement on
            // top.
            const QString dropped = services ? services->PendingObjectText : QString();
            if (services && !kfgIsBlankID(dropped)
                && kfgIsBlankID(obj->cChildModelID)
                && kfgGetObjectType(&services->qryAux1, dropped) == int(obj->cObjectType())
                && !FCxnExistsByID(obj->cObjectID, dropped)) {
                undoPush(QStringLiteral("Agressive Drop"));
                comTObj* placed = FOccurrenceCreate(dropped, eObjType(services->NewObjectOccType), MouseClientPos, 0, 0,
                                                    0, kFactoryTypeColour, 0);
                if (!placed)
                    return;
                if (!FAggressiveDrop(placed, obj, 2)) {
                    // The replacement was refused (the target's row is gone or a relationship
                    // could not move): the new occurrence goes again, so the model does not keep
                    // two of them where the user wanted one.
                    FDeleteObjOcc(this, placed);
                    if (CurrentObject == placed)
                        CurrentObject = nullptr;
                    undoPushLast();
                    kfgMessageWarning(kfgObjSaveFailedText());
                    if (OnEditModeReset)
                        OnEditModeReset();
                    else {
                        // Without a handler both copies of the mode have to be reset, the shared
                        // one and the window's.
                        services->EditMode = 0;
                        FSetEditMode(0);
                    }
                    cInvalidate();
                    return;
                }
                // The replaced occurrence may be gone: nothing may point at it any more.
                if (cIndexOf(obj) < 0 && LastClickedControl == obj)
                    LastClickedControl = placed;
                CurrentObject = placed;
                placed->SetcSelected(false);
                undoPushLast();
                if (ctrl) {
                    cInvalidate();
                    FNewObjectPrepare(int(placed->cObjOccType), -9000, -9000);
                    cInvalidate();
                } else if (OnEditModeReset) {
                    OnEditModeReset();
                } else {
                    services->EditMode = 0;
                    FSetEditMode(0);
                }
                return;
            }
            // A normal placement over the object.
            handOn(obj);
            return;
        }

        // Tested ahead of the double click, so a press on the marker opens the model rather than
        // the properties. EditMode is reset before the call because nothing here runs after it.
        if (obj->cIsOverSublevelChild(pX, pY)) {
            EditMode = 0;
            actModelOpenChildExecute();
            return;
        }
        if (obj->cIsOverSublevelAlloc(pX, pY)) {
            EditMode = 0;
            actModelOpenAllocExecute();
            return;
        }
        // A number outside 1 to 3 means no link marker was hit. A hit ends the press even when
        // FLinkRead returns false and nothing is opened.
        if (const int link = obj->cIsOverLink(pX, pY); link >= 1 && link <= 3) {
            if (FLinkRead(obj, link))
                actObjOpenLinkExecute(link);
            return;
        }

        if (pDouble) {
            EditMode = 0;
            actObjEditPropertiesExecute();
            // The release handler is called directly, so that the press begun with
            // ObjectButtonDown is also ended here.
            mObjectMouseUp(pSender, pButton, pShift, pX, pY);
            return;
        }

        const kClassMethodology* methodology = cMethodology();
        // Starting a connector in mode 6 or 7 needs the lock and an object type that the
        // methodology lets dock; otherwise the press goes on to the cases below. CxnRestoreMode
        // remembers that the start was in mode 7, as EditMode becomes 9.
        if (LockHeld && (mode == 6 || mode == 7) && methodology
            && methodology->cModCxnCanDock(ModelType, qint32(obj->cObjOccType))) {
            FHideFloatingPalette(this);
            CxnRestoreMode = mode == 7;
            CxnCreateArmed = ctrl;
            EditMode = 9;
            FSelectConnector(nullptr, true);
            if (comTDock1)
                comTDock1->cCxnCreateStart(ModelType, MouseClientPos, obj);
            return;
        }

        if (shiftOrCtrl && obj->cSelected()) {
            EditMode = 0;
            // Read before the object is deselected, because another one has to take over as first
            // selected when this was it.
            const bool wasFirst = obj->cFirstSelected;
            obj->SetcSelected(false);
            if (wasFirst)
                FFirstSelectedEnsure();
            cInvalidate();
            FSelectionBounds();
            mObjectMouseUp(pSender, pButton, pShift, pX, pY);
            return;
        }

        // From here on the press begins a drag, which needs the lock and mode 0.
        if (!LockHeld || EditMode != 0)
            return;

        EditMode = 5;
        // Counted before this object joins the selection: 0 means it becomes the first selected.
        const int selectedCount = FSelectedObjectCount();
        if (shiftOrCtrl) {
            obj->SetcSelected(true);
            if (selectedCount == 0)
                obj->cFirstSelected = true;
            cInvalidate();
        } else if (!(selectedCount == 2 && obj->cSelected())) {
            // Two selected objects stay selected when one of them is pressed without Shift or
            // Ctrl; any other plain press selects through FSelectObject.
            FHideFloatingPalette(this);
            FSelectObject(obj, true);
            FShowFloatingPalette(this, obj);
        }
        // Worked out after the selection has settled; the copy in DragPressBounds keeps the bounds
        // as they were at the press.
        FSelectionBounds();
        std::copy(std::begin(SelectionBounds), std::end(SelectionBounds), std::begin(DragPressBounds));
        MoveFirstStep = true;
        // Relative to obj, which may be the selected object that took the press over and not
        // pSender.
        ObjectPressPos = QPoint(pX, pY);
        DragBoundsStart = DragBoundsEnd = MouseLogicalPos;
    });
}
