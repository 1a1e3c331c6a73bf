// Small operations the mouse handlers share: the context pop-up's preparation, selecting one
// relationship, the first-selected mark, the new object's ghost point, the drag ghosts of the
// selection and the drop of an existing object onto an occurrence of its type.

#include "editor/TfrmModel.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/kClassEditorServices.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"

#include <QCursor>
#include <QScrollBar>

namespace {

// The drag so far in client pixels: where the pointer is against where it held the object.
QPoint dragDropDisplacement(const TfrmModel* pWindow)
{
    const comTObj* current = pWindow->CurrentObject;
    if (!current)
        return QPoint();
    return pWindow->MouseClientPos - pWindow->ObjectPressPos - QPoint(current->Left, current->Top);
}

// The floating palette would stand over the dragged objects; a failure to hide it changes
// nothing for the drag.
void dragDropPaletteHide()
{
    try {
        if (kClassEditorServices* editor = kfgEditorServices())
            editor->ObjFloating.cHide();
    } catch (...) {
    }
}

// Every selected object and relationship at the displacement, marked for the save.
void dragDropGhostDraw(TfrmModel* pWindow)
{
    kfgGuarded("TfrmModel::FGhostDraw", [&] {
        const QPoint d = dragDropDisplacement(pWindow);
        for (int i = 0; i < pWindow->cControlCount(); ++i) {
            if (comTObj* object = pWindow->cObject(i)) {
                if (object->cSelected()) {
                    object->cGhostDraw(QPoint(object->Left + d.x(), object->Top + d.y()));
                    object->cPositionChanged = true;
                }
            } else if (comTCxn* connector = pWindow->cConnector(i)) {
                if (connector->cSelected()) {
                    connector->cGhostDraw(-d);
                    connector->cPositionChanged = true;
                }
            }
        }
        pWindow->cInvalidate();
    });
}

// After an edge scroll: the selected objects' ghosts for the scrolled view.
void dragDropGhostScrollDraw(TfrmModel* pWindow)
{
    dragDropPaletteHide();
    const QPoint d = dragDropDisplacement(pWindow);
    for (comTObj* object : pWindow->cObjects())
        if (object->cSelected())
            object->cGhostScrollDraw(QPoint(object->Left + d.x(), object->Top + d.y()));
}

}  // namespace

void TfrmModel::FormContextPopup()
{
    kfgGuarded("TfrmModel::FormContextPopup", [&] {
        FDeselectAll();
        const QPoint screen = CursorScreenPos ? CursorScreenPos() : QCursor::pos();
        PopupPoint = screen - cClientOrigin();
    });
}

void TfrmModel::FSelectConnector(comTCxn* pConnector, bool pInvalidate)
{
    FDeselectAll();
    if (pConnector)
        pConnector->SetcSelected(true);
    if (pInvalidate)
        cInvalidate();
}

void TfrmModel::FFirstSelectedEnsure()
{
    // A mark already set stays where it is; else the selected object nearest the top left corner
    // (the first in the control order of those as near) takes it. The window keeps both sets.
    if (!FSummary.Valid)
        FSummaryRemake();
    if (!FSummary.FirstSelectedObjects.empty())
        return;
    comTObj* candidate = nullptr;
    for (comTObj* object : FSummary.SelectedObjects) {
        const int near = object->Left + object->Top;
        if (!candidate || near < candidate->Left + candidate->Top
            || (near == candidate->Left + candidate->Top && object->cOrderKey < candidate->cOrderKey))
            candidate = object;
    }
    if (!candidate)
        return;
    candidate->cFirstSelected = true;
    cInvalidate();
}

void TfrmModel::FSetGhostPoint(int pX, int pY)
{
    GhostPoint = QPoint(pX, pY);
    GhostPointValid = pX >= -999 && pY >= -999;
    cInvalidate();
}

void TfrmModel::FCxnSelectByEitherEnd()
{
    for (comTCxn* connector : cConnectors()) {
        const comTObj* origin = connector->cOrigin();
        const comTObj* destiny = connector->cDestiny();
        connector->SetcSelected((origin && origin->cSelected()) || (destiny && destiny->cSelected()));
    }
}

void TfrmModel::FDragGhostStart()
{
    dragDropPaletteHide();
    kfgGuarded("TfrmModel::FDragGhostStart", [&] {
        GhostVisible = true;
        FCxnSelectByEitherEnd();
        const QPoint d = dragDropDisplacement(this);
        for (int i = 0; i < cControlCount(); ++i) {
            if (comTObj* object = cObject(i)) {
                if (object->cSelected()) {
                    object->cPositionChanged = true;
                    object->cGhostStart(QPoint(object->Left + d.x(), object->Top + d.y()));
                }
            }
        }
        // A relationship routes against the displacement of its ends.
        for (comTCxn* connector : cConnectors()) {
            if (connector->cSelected()) {
                connector->cPositionChanged = true;
                connector->cGhostStart(-d);
            }
        }
    });
}

bool TfrmModel::FDragGhostStep()
{
    return kfgGuarded("TfrmModel::FDragGhostStep", false, [&] {
        FSelectionGhostBounds();
        const QPoint step = MouseLogicalPos - MouseLogicalPrevPos;
        if (!FCanMoveSelection(step) || !FCanDropSelection(step))
            return false;
        if (const comTObj* current = CurrentObject) {
            const QRect bounds(current->Left, current->Top, current->Width, current->Height);
            // Only while the grabbed object is wholly in view: a partly hidden one would run away.
            if (FEdgeScrollCompute(bounds, ObjectPressPos) && current->Left > 0
                && current->Left + current->Width < ClientWidth() && current->Top > 0
                && current->Top + current->Height < ClientHeight()) {
                FScrollTo(Qt::Horizontal, AutoScrollPos.x());
                FScrollTo(Qt::Vertical, AutoScrollPos.y());
                QCursor::setPos(AutoScrollCursor);
                cInvalidate();
                dragDropGhostScrollDraw(this);
            }
        }
        dragDropGhostDraw(this);
        DragBoundsEnd = MouseLogicalPos;
        return true;
    });
}

bool TfrmModel::FCxnExistsByID(const QString& pObjectIDA, const QString& pObjectIDB) const
{
    for (const comTCxn* connector : cConnectors()) {
        const comTObj* origin = connector->cOrigin();
        const comTObj* destiny = connector->cDestiny();
        if (!origin || !destiny)
            continue;
        if ((origin->cObjectID == pObjectIDA && destiny->cObjectID == pObjectIDB)
            || (origin->cObjectID == pObjectIDB && destiny->cObjectID == pObjectIDA))
            return true;
    }
    return false;
}

bool TfrmModel::FAggressiveDrop(comTObj* pDropped, comTObj* pTarget, int pMode)
{
    return kfgGuarded("TfrmModel::FAggressiveDrop", false, [&] {
        if (!pDropped || !pTarget || pMode != 2 || pDropped->cObjectType() != pTarget->cObjectType())
            return false;
        // The target's sub-level model would lose the occurrence that leads to it.
        if (!pTarget->cChildModelID.isEmpty() && pTarget->cChildModelID != kNullIdMarker)
            return false;
        // A replacement the repository refused is no drop: the caller must not take it for one.
        if (!FObjOccReplace(pTarget, pDropped))
            return false;
        cInvalidate();
        Changed = true;
        return true;
    });
}
