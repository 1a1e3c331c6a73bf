// The model window while the pointer moves and when a button comes up: hover feedback over
// objects, moving the selection, resizing an object or a pool's header band, the rubber band,
// the ghost of a palette object, and scrolling when a drag reaches the window's edge. The press
// handlers leave the mode and state these handlers continue from.

#include "editor/TfrmModel.h"

#include "core/kClassMainServices.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/kClassEditorServices.h"
#include "methodology/kClassMethodology.h"
#include "util/kfgGeometry.h"
#include "util/kfgMessages.h"

#include <QAction>
#include <QCursor>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>

#include <cmath>
#include <cstdlib>

namespace {

// Halves away from zero, as every scaled coordinate of the window.
int dragRound(double pValue)
{
    return int(std::lround(pValue));
}

QWidget* dragCanvas(TfrmModel* pWindow)
{
    return pWindow->findChild<QWidget*>(QStringLiteral("pnlCanvas"), Qt::FindDirectChildrenOnly);
}

// The cursor over the drawing area stands for the whole screen's while the mouse works there;
// the default gives the window's own cursor back (the main window sets it for its modes).
void dragScreenCursorSet(TfrmModel* pWindow, Qt::CursorShape pShape)
{
    QWidget* canvas = dragCanvas(pWindow);
    if (!canvas)
        return;
    if (pShape == Qt::ArrowCursor)
        canvas->unsetCursor();
    else
        canvas->setCursor(pShape);
}

Qt::CursorShape dragScreenCursor(TfrmModel* pWindow)
{
    QWidget* canvas = dragCanvas(pWindow);
    if (!canvas || !canvas->testAttribute(Qt::WA_SetCursor))
        return Qt::ArrowCursor;
    return canvas->cursor().shape();
}

// The cursor of the main window's relationship button when it has one of its own.
Qt::CursorShape dragRelationCursor(TfrmModel* pWindow)
{
    if (QWidget* top = pWindow->window())
        if (auto* button = top->findChild<QToolButton*>(QStringLiteral("btnModeConnector")))
            if (button->testAttribute(Qt::WA_SetCursor) && button->cursor().shape() != Qt::ArrowCursor)
                return button->cursor().shape();
    return Qt::DragLinkCursor;
}

void dragUpdateActions(TfrmModel* pWindow)
{
    if (pWindow->OnUpdateActions)
        pWindow->OnUpdateActions();
}

// A status text without an action-log row.
void dragShowStatus(TfrmModel* pWindow, const QString& pText)
{
    pWindow->StatusText = pText;
    if (pWindow->OnStatusText)
        pWindow->OnStatusText(pText);
}

// The palette is hidden, then shown again beside the single selected object while the window
// is plainly editing.
bool dragFloatingPaletteRefresh(TfrmModel* pWindow)
{
    return kfgGuarded("TfrmModel::FFloatingPaletteRefresh", false, [&] {
        TfrmModel::FHideFloatingPalette(pWindow);
        if (pWindow->KeyMoveActive || (pWindow->EditMode != 0 && pWindow->EditMode != 7))
            return false;
        comTObj* single = pWindow->FGetSingleSelected();
        return single ? TfrmModel::FShowFloatingPalette(pWindow, single) : false;
    });
}

// Puts into effect what FEdgeScrollCompute or FAutoScrollStep decided.
void dragEdgeScrollApply(TfrmModel* pWindow)
{
    pWindow->FScrollTo(Qt::Horizontal, pWindow->AutoScrollPos.x());
    pWindow->FScrollTo(Qt::Vertical, pWindow->AutoScrollPos.y());
    QCursor::setPos(pWindow->AutoScrollCursor);
}

// The main window back to its edit mode; without a main window the model window alone.
void dragMainEditMode(TfrmModel* pWindow)
{
    if (pWindow->OnMainEditMode) {
        pWindow->OnMainEditMode();
        return;
    }
    if (kClassMainServices* services = kfgMainServices())
        services->EditMode = 0;
    pWindow->FSetEditMode(0);
}

}  // namespace

void TfrmModel::FormMouseMove(Qt::MouseButtons pButtons, Qt::KeyboardModifiers pShift, int pX, int pY)
{
    kfgGuarded("TfrmModel::FormMouseMove", [&] {
        FMouseRefresh();
        switch (EditMode) {
        case 0: {
            dragScreenCursorSet(this, Qt::ArrowCursor);
            int zone = -1;
            bool header = false;
            if (comTObj* handle = FFindResizeHandle(MouseClientPos, zone, header)) {
                CurrentObject = handle;
                HoverZone = zone;
                HoverFlag = header;
                dragScreenCursorSet(this, zone == 0 || zone == 2 ? Qt::SizeHorCursor : Qt::SizeVerCursor);
            }
            if (MouseIsDown && CxnEndArmed && pButtons.testFlag(Qt::LeftButton))
                FCxnChangeStart();
            break;
        }
        case 1:
            FRubberBandUpdate();
            if (FEdgeScrollCompute(QRect(0, 0, 16, 16), QPoint(1, 1)))
                dragEdgeScrollApply(this);
            FRubberBandShow();
            break;
        case 2:
            EditMode = 0;
            dragScreenCursorSet(this, Qt::ArrowCursor);
            break;
        case 3:
            FGhostFollow(pX, pY);
            break;
        case 7:
            EditMode = SavedEditMode;
            dragScreenCursorSet(this, SavedCursor);
            break;
        case 8:
        case 9:
            FCxnDrawStep();
            if (FEdgeScrollCompute(QRect(0, 0, 16, 16), QPoint(1, 1))) {
                dragEdgeScrollApply(this);
                // The step draws again where the scroll put the pointer: with the place read
                // before it, its own edge scroll would put the pointer back, and each move the
                // window system reports for that would scroll and move it again, without end.
                FMouseRefresh();
                FCxnDrawStep();
            }
            break;
        case 10:
            FHotSpotDrag(nullptr, pShift, pX, pY);
            if (FEdgeScrollCompute(QRect(0, 0, 16, 16), QPoint(1, 1))) {
                dragEdgeScrollApply(this);
                FHotSpotDrag(nullptr, pShift, pX, pY);
            }
            break;
        case 12:
        case 13:
        case 14:
        case 15:
            // A press handed on to the canvas would send the move straight back here.
            if (CurrentObject && !ObjectDragStarted)
                mObjectMouseMove(CurrentObject, pButtons, pShift, pX - CurrentObject->Left, pY - CurrentObject->Top);
            break;
        default:
            break;
        }
    });
}

void TfrmModel::mObjectMouseMove(comTObj* pSender, Qt::MouseButtons pButtons, Qt::KeyboardModifiers pShift, int pX,
                                 int pY)
{
    kfgGuarded("TfrmModel::mObjectMouseMove", [&] {
        if (!pSender)
            return;
        if (ObjectDragStarted) {
            const comTObj* origin = CurrentObject ? CurrentObject : pSender;
            FormMouseMove(pButtons, pShift, pX + origin->Left, pY + origin->Top);
            return;
        }
        RecentInput = true;
        FMouseRefresh();

        // A selected object lying under an unselected one keeps its handles and hover feedback.
        comTObj* target = pSender;
        if (ObjectButtonDown) {
            if (!pSender->cSelected()) {
                comTObj* selected = FSelectedObjectAtPoint(MouseClientPos, CurrentObject);
                if (selected && selected != pSender && selected == CurrentObject) {
                    pX += pSender->Left - selected->Left;
                    pY += pSender->Top - selected->Top;
                    target = selected;
                }
            }
        } else {
            CurrentObject = pSender;
            if (!pSender->cSelected()) {
                comTObj* selected = FSelectedObjectAtPoint(MouseClientPos, pSender);
                if (selected && selected != pSender) {
                    pX += pSender->Left - selected->Left;
                    pY += pSender->Top - selected->Top;
                    CurrentObject = selected;
                    target = selected;
                }
            }
        }

        switch (EditMode) {
        case 3:
            if (CurrentObject)
                FGhostFollow(pX + CurrentObject->Left, pY + CurrentObject->Top);
            return;
        case 5:
            if (MoveFirstStep) {
                // The first step keeps to the work area as every later one does, measured from
                // the press with the bounds the press took: a selection the first step carried
                // past the margin would be dropped there, and the load would put it elsewhere.
                if (!FCanMoveSelection(MouseLogicalPos - DragBoundsStart)) {
                    mObjectMouseUp(target, Qt::LeftButton, pShift, pX, pY);
                    return;
                }
                FDragGhostStart();
                MoveFirstStep = false;
                MoveCxnSelectPending = true;
                setCursor(Qt::SizeAllCursor);
            } else if (!FDragGhostStep()) {
                mObjectMouseUp(target, Qt::LeftButton, pShift, pX, pY);
            } else if (MoveCxnSelectPending) {
                FCxnSelectByEitherEnd();
                MoveCxnSelectPending = false;
            }
            return;
        case 6:
            dragScreenCursorSet(this, dragRelationCursor(this));
            return;
        case 8:
        case 9:
            FCxnDrawStep();
            return;
        case 10:
            FHotSpotDrag(target, pShift, pX, pY);
            return;
        case 12:
        case 13:
        case 14:
        case 15: {
            // Scaled back to model units; an unusable zoom leaves the pixel value.
            const auto toModel = [this](int pValue) { return Zoom > 0 ? dragRound(pValue * 100.0 / Zoom) : pValue; };
            const auto toClient = [this](int pValue) { return dragRound(Zoom * pValue / 100.0); };
            // An edge stays inside the work area (35 to 31965 units), as a move does: the load
            // would put an object beyond it back inside, elsewhere than the window showed it.
            const auto inWorkArea = [](int pStart, int pSize) { return pStart >= 35 && pStart + pSize <= 31965; };
            bool inRange = false;
            if (EditMode == 12) {
                const int width = ResizeStartSize + toModel(ResizeStartCoord - pX);
                if (width >= 17 && width <= 29999) {
                    // The right edge stays where it is.
                    const int before = toClient(target->cMetaWidth);
                    const int snapped = kfgSnapToGrid(width, kDiagramGrid);
                    const int left = target->Left + before - toClient(snapped);
                    if (inWorkArea(toModel(left + HorzScrollBar->value()), snapped)) {
                        target->cResize(width, target->cMetaHeight, target->cMetaLane);
                        target->Left = left;
                        ResizeStartSize = target->cMetaWidth;
                        inRange = true;
                    }
                }
            } else if (EditMode == 14) {
                const int height = ResizeStartSize + toModel(ResizeStartCoord - pY);
                if (height >= 17 && height <= 29999) {
                    const int before = toClient(target->cMetaHeight);
                    const int snapped = kfgSnapToGrid(height, kDiagramGrid);
                    const int top = target->Top + before - toClient(snapped);
                    if (inWorkArea(toModel(top + VertScrollBar->value()), snapped)) {
                        target->cResize(target->cMetaWidth, height, target->cMetaLane);
                        target->Top = top;
                        ResizeStartSize = target->cMetaHeight;
                        inRange = true;
                    }
                }
            } else {
                const bool horizontal = EditMode == 13;
                const int size = ResizeStartSize + toModel(horizontal ? pX - ResizeStartCoord : pY - ResizeStartCoord);
                if (HoverFlag) {
                    // The header band keeps to three quarters of the pool or lane.
                    const int whole = horizontal ? target->cMetaWidth : target->cMetaHeight;
                    if (size >= 8 && size <= 0.75 * whole) {
                        target->cResize(target->cMetaWidth, target->cMetaHeight, size);
                        inRange = true;
                    }
                } else if (size >= 17 && size <= 29999) {
                    const QPoint at = target->cGetLogicalPosition(HorzScrollBar->value(), VertScrollBar->value(), Zoom);
                    if (inWorkArea(horizontal ? at.x() : at.y(), kfgSnapToGrid(size, kDiagramGrid))) {
                        if (horizontal)
                            target->cResize(size, target->cMetaHeight, target->cMetaLane);
                        else
                            target->cResize(target->cMetaWidth, size, target->cMetaLane);
                        inRange = true;
                    }
                }
            }
            if (inRange)
                cInvalidate();
            else
                mObjectMouseUp(target, Qt::LeftButton, pShift, pX, pY);
            return;
        }
        default:
            break;
        }

        // Hover.
        if (ShapeOverCxn) {
            FormMouseMove(pButtons, pShift, pX + target->Left, pY + target->Top);
            return;
        }
        if (!CurrentObject)
            return;
        dragShowStatus(this, target->cName);
        QString hint;
        const int link = target->cIsOverLink(pX, pY);
        int side = -1;
        if (link >= 1 && link <= 3) {
            dragScreenCursorSet(this, Qt::PointingHandCursor);
            const QString& address = link == 1 ? target->cLink1 : link == 2 ? target->cLink2 : target->cLink3;
            hint = CaptionOpenLink + QString::number(link) + QStringLiteral(": (") + address + u')';
        } else if (target->cIsOverSublevelChild(pX, pY)) {
            dragScreenCursorSet(this, Qt::PointingHandCursor);
            hint = actModelOpenChild ? actModelOpenChild->text() : CaptionOpenSublevel;
        } else if (target->cIsOverSublevelAlloc(pX, pY)) {
            dragScreenCursorSet(this, Qt::PointingHandCursor);
            hint = actModelOpenAlloc ? actModelOpenAlloc->text() : CaptionOpenDetail;
        } else if (EditMode == 7) {
            if (!target->cIsOverBorder(pX, pY)) {
                EditMode = SavedEditMode;
                dragScreenCursorSet(this, SavedCursor);
            }
        } else if (target->cIsResizable() && target->cFirstSelected) {
            if (target->cIsOverHeaderResizePoint(pX, pY, side)) {
                HoverZone = side;
                HoverFlag = true;
                dragScreenCursorSet(this, side == 0 || side == 2 ? Qt::SizeHorCursor : Qt::SizeVerCursor);
            } else if (target->cIsOverHorzResizePoint(pX, pY, side)) {
                HoverZone = side;
                HoverFlag = false;
                dragScreenCursorSet(this, Qt::SizeHorCursor);
            } else if (target->cIsOverVertResizePoint(pX, pY, side)) {
                HoverZone = side;
                HoverFlag = false;
                dragScreenCursorSet(this, Qt::SizeVerCursor);
            } else {
                HoverZone = -1;
                HoverFlag = false;
                dragScreenCursorSet(this, Qt::ArrowCursor);
            }
        } else if (target->cIsOverBorder(pX, pY) && cMethodology()
                   && cMethodology()->cModCxnCanDock(ModelType, qint32(target->cObjOccType))) {
            // Only a window that may write starts relationships from a border.
            if (EditMode != 7 && LockHeld) {
                SavedEditMode = EditMode;
                SavedCursor = dragScreenCursor(this);
                EditMode = 7;
                dragScreenCursorSet(this, dragRelationCursor(this));
            }
        } else {
            dragScreenCursorSet(this, Qt::ArrowCursor);
            EditMode = 0;
            hint = target->cHint();
        }
        // Reassigning an unchanged hint would restart the tooltip on every move.
        if (hint != target->Hint) {
            QToolTip::hideText();
            target->Hint = hint;
            if (QWidget* canvas = dragCanvas(this))
                canvas->setToolTip(hint.isEmpty() ? QString() : Qt::convertFromPlainText(hint, Qt::WhiteSpaceNormal));
        }
    });
}

void TfrmModel::FormMouseUp(Qt::MouseButton pButton, Qt::KeyboardModifiers pShift, int pX, int pY)
{
    kfgGuarded("TfrmModel::FormMouseUp", [&] {
        MouseIsDown = false;
        // A relationship end armed by the press moves only while that press lasts.
        CxnEndArmed = false;
        RecentInput = true;
        FMouseRefresh();
        switch (EditMode) {
        case 1:
            SelectionRectVisible = false;
            // A band without width or height is a click on the empty canvas.
            if (SelectionStart.x() == MouseLogicalPos.x() || SelectionStart.y() == MouseLogicalPos.y()) {
                FDeselectAll();
            } else {
                FSelectInRect(QRect(SelectionStart, MouseLogicalPos), true, false, false);
                FCxnSelectByEnds();
            }
            EditMode = 0;
            cInvalidate();
            dragUpdateActions(this);
            dragFloatingPaletteRefresh(this);
            break;
        case 2:
            EditMode = 0;
            dragUpdateActions(this);
            break;
        case 4:
            dragMainEditMode(this);
            cInvalidate();
            break;
        case 8:
            FCxnChangeFinish();
            break;
        case 10:
            FHotSpotDragEnd();
            break;
        case 12:
        case 13:
        case 14:
        case 15:
            if (CurrentObject)
                mObjectMouseUp(CurrentObject, pButton, pShift, pX - CurrentObject->Left, pY - CurrentObject->Top);
            break;
        default:
            break;
        }
    });
}

void TfrmModel::mObjectMouseUp(comTObj* pSender, Qt::MouseButton pButton, Qt::KeyboardModifiers pShift, int pX,
                               int pY)
{
    kfgGuarded("TfrmModel::mObjectMouseUp", [&] {
        if (!pSender)
            return;
        if (ObjectDragStarted) {
            // Cleared first: the canvas release may come back here for a resize.
            ObjectDragStarted = false;
            FormMouseUp(pButton, pShift, pX + pSender->Left, pY + pSender->Top);
        }
        CurrentObject = pSender;
        RecentInput = true;
        ObjectButtonDown = false;
        // The release ends the press however it went: a button left down would let a later move
        // without one start moving a relationship end armed long before.
        MouseIsDown = false;
        CxnEndArmed = false;
        FMouseRefresh();
        if (ShapeOverCxn) {
            FormMouseUp(pButton, pShift, pX + pSender->Left, pY + pSender->Top);
            GroupUnderPress = false;
            ShapeOverCxn = false;
            CurrentObject = nullptr;
            return;
        }
        switch (EditMode) {
        case 0:
            dragUpdateActions(this);
            break;
        case 5: {
            if (!MoveFirstStep) {
                const int dx = DragBoundsEnd.x() - DragBoundsStart.x();
                const int dy = DragBoundsEnd.y() - DragBoundsStart.y();
                // Across a drag needs more than 4 units, up or down more than 3.
                if (std::abs(dx) > 4 || std::abs(dy) > 3) {
                    kfgGuarded("TfrmModel::FHideFloatingPalette", [&] { FHideFloatingPalette(this); });
                    // The pointer's way in model units is the step every object moves.
                    const QPoint step(dx, dy);
                    FMoveSelected(dragRound(Zoom * dx / 100.0), dragRound(Zoom * dy / 100.0), true, &step);
                    Changed = true;
                }
            }
            GhostVisible = false;
            FCxnSelectByEnds();
            EditMode = 0;
            setCursor(Qt::ArrowCursor);
            cInvalidate();
            dragUpdateActions(this);
            dragFloatingPaletteRefresh(this);
            break;
        }
        case 8:
            FCxnChangeFinish();
            break;
        case 9:
            FCxnCreateFinish(pShift);
            break;
        case 10:
            FHotSpotDragEnd();
            break;
        case 12:
        case 13:
        case 14:
        case 15:
            // A header band the drag changed settles on the grid its stored size is read back
            // with, so that the window shows what a reopened model will.
            if (HoverFlag && pSender->cMetaLane != ResizeStartSize)
                pSender->cResize(pSender->cMetaWidth, pSender->cMetaHeight,
                                 kfgSnapToGrid(pSender->cMetaLane, kDiagramGrid));
            pSender->cPositionChanged = true;
            Changed = true;
            EditMode = 0;
            HoverZone = -1;
            HoverFlag = false;
            dragScreenCursorSet(this, Qt::ArrowCursor);
            dragUpdateActions(this);
            // Closes the step the press opened.
            if (kClassEditorServices* editor = kfgEditorServices())
                editor->UndoStack.cPushLast(this);
            dragFloatingPaletteRefresh(this);
            break;
        default:
            break;
        }
        CurrentObject = nullptr;
    });
}

int TfrmModel::FMoveSelected(int pDx, int pDy, bool pUpdateActions, const QPoint* pModelStep)
{
    return kfgGuarded("TfrmModel::FMoveSelected", 0, [&] {
        std::vector<comTObj*> selected;
        for (comTObj* object : cObjects())
            if (object->cSelected())
                selected.push_back(object);
        // A snapshot for a move of nothing would only crowd real steps out of the history.
        if (selected.empty() || (pDx == 0 && pDy == 0))
            return 0;
        kClassEditorServices* editor = kfgEditorServices();
        if (editor)
            editor->UndoStack.cPushMoved(this, QStringLiteral("Move objects"), selected);
        // Away from natural size a pixel is not a model unit: turned back from the moved pixels,
        // each object would move by its own rounding, on both axes. Every object moves by one
        // step in model units on the axis that moves, and stands where its place falls at the
        // zoom, as a reopened model shows it.
        const auto toModel = [this](int pPixels) {
            const int units = Zoom > 0 ? dragRound(100.0 * pPixels / Zoom) : pPixels;
            return units == 0 ? pPixels : units;
        };
        const QPoint step = pModelStep ? *pModelStep : QPoint(toModel(pDx), toModel(pDy));
        const int scrollX = HorzScrollBar->value();
        const int scrollY = VertScrollBar->value();
        int count = 0;
        for (comTObj* object : selected) {
            const QPoint place = object->cLogicalPositionAt(scrollX, scrollY, Zoom) + step;
            if (Zoom > 0) {
                // Where a load puts that place: at the least zooms a pixel near the start of the
                // work area turns back to less than the margin, and the load sets it further in.
                QPoint corner(dragRound(Zoom * place.x() / 100.0) - scrollX, dragRound(Zoom * place.y() / 100.0) - scrollY);
                const QPoint shown = FPositionClamp(object, corner);
                object->Left = shown.x();
                object->Top = shown.y();
            } else {
                object->Left += pDx;
                object->Top += pDy;
            }
            object->cSetLogicalPosition(place.x(), place.y(), scrollX + object->Left, scrollY + object->Top);
            ++count;
        }
        FMarkObjectsMoved(selected);
        if (editor)
            editor->UndoStack.cPushLast(this);
        if (pUpdateActions)
            dragUpdateActions(this);
        return count;
    });
}

void TfrmModel::FRubberBandUpdate()
{
    kfgGuarded("TfrmModel::FRubberBandUpdate", [&] {
        int sx = dragRound(SelectionStart.x() * Zoom / 100.0) - HorzScrollBar->value();
        int sy = dragRound(SelectionStart.y() * Zoom / 100.0) - VertScrollBar->value();
        // A start scrolled out of view is drawn just beyond the edge.
        if (sx < 0)
            sx = -13;
        else if (sx > ClientWidth())
            sx = ClientWidth() + 13;
        if (sy < 0)
            sy = -13;
        else if (sy > ClientHeight())
            sy = ClientHeight() + 13;
        SelectionRect = QRect(QPoint(std::min(sx, MouseClientPos.x()), std::min(sy, MouseClientPos.y())),
                              QPoint(std::max(sx, MouseClientPos.x()), std::max(sy, MouseClientPos.y())));
    });
}

bool TfrmModel::FEdgeScrollCompute(const QRect& pDragged, const QPoint& pGrab)
{
    return kfgGuarded("TfrmModel::FEdgeScrollCompute", false, [&] {
        const QPoint screen = CursorScreenPos ? CursorScreenPos() : QCursor::pos();
        AutoScrollPos = QPoint(HorzScrollBar->value(), VertScrollBar->value());
        AutoScrollCursor = screen;

        // The dragged rectangle stays inside the client area, held at the grab point.
        const auto axis = [](int pPointer, int pGrab, int pLimit, int& pDirection) {
            if (pPointer < pGrab) {
                pDirection = -1;
                return pGrab + 1;
            }
            if (pPointer > pLimit) {
                pDirection = 1;
                return pLimit - 1;
            }
            pDirection = 0;
            return pPointer;
        };
        int directionX = 0, directionY = 0;
        const int x = axis(MouseClientPos.x(), pGrab.x(), ClientWidth() - (pDragged.width() - pGrab.x()), directionX);
        const int y =
            axis(MouseClientPos.y(), pGrab.y(), ClientHeight() - (pDragged.height() - pGrab.y()), directionY);
        const QPoint held = FClientToScreen(QPoint(x, y));
        if (held != screen)
            AutoScrollCursor = held;

        const auto step = [](int pDirection, QScrollBar* pBar) {
            const int amount = int(0.4 * pDirection * pBar->singleStep());
            if (amount < 0)
                return pBar->value() != 0 ? amount : 0;
            if (amount > 0)
                return pBar->value() < pBar->maximum() ? amount : 0;
            return 0;
        };
        const QPoint steps(step(directionX, HorzScrollBar), step(directionY, VertScrollBar));
        AutoScrollPos += steps;
        AutoScrollCursor -= steps;
        return AutoScrollCursor != screen;
    });
}

void TfrmModel::FGhostFollow(int pX, int pY)
{
    kfgGuarded("TfrmModel::FGhostFollow", [&] {
        if (FAutoScrollStep()) {
            dragEdgeScrollApply(this);
            pX += AutoScrollShift.x();
            pY += AutoScrollShift.y();
        }
        GhostPoint = QPoint(pX, pY);
        GhostPointValid = pX >= -999 && pY >= -999;
        cInvalidate();
    });
}
