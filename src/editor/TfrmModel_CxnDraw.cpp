// Drawing a new relationship by mouse, moving one end of a relationship, and dragging the middle
// segment of its route: the steps that follow the press, up to the release.
#include "editor/TfrmModel.h"

#include "core/kClassMainServices.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/FormInsertConnection.h"
#include "editor/kClassEditorServices.h"
#include "editor/kClassModelServices.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoError.h"
#include "repository/kfgRecords.h"
#include "util/kfgMessages.h"

#include <QCursor>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace {

void cxnDrawStatus(TfrmModel& pWindow, const QString& pText)
{
    pWindow.StatusText = pText;
    if (pWindow.OnStatusText)
        pWindow.OnStatusText(pText);
}

void cxnDrawUpdateActions(TfrmModel& pWindow)
{
    if (pWindow.OnUpdateActions)
        pWindow.OnUpdateActions();
}

void cxnDrawNamePositionAuto(comTObj* pObject)
{
    if (kClassMainServices* services = kfgMainServices(); services && pObject)
        kClassModelServices(*services).FNamePositionAuto(pObject, false);
}

// The middle segment's percent for the pointer coordinate p along the segment's direction; the
// present percent when the route has no movable segment.
int cxnDrawHotSpotPercent(const comTCxn& pConnector, int p)
{
    const int span = pConnector.cHotSpotBreak_100 - pConnector.cHotSpotBreak_0;
    if (!pConnector.cHotSpotExists || span == 0)
        return pConnector.cHotSpotPercent();
    return (p - pConnector.cHotSpotBreak_0) * 100 / span;
}

// The connection tool lets the pending relationship go and returns to standby: an end being
// moved shows its relationship again as it was, one being drawn is dropped. False when the tool
// failed; the window then keeps its mode.
bool cxnDrawToolStandby(TfrmModel& pWindow, bool pEndMove)
{
    try {
        if (comTDock* dock = pWindow.comTDock1.get()) {
            dock->cDrawPathUndocked(pWindow.MouseClientPos, nullptr);
            if (pEndMove)
                dock->cCxnChangeEnd();
            else
                dock->cCxnCreateEnd();
        }
        return true;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
        return false;
    }
}

}  // namespace

void TfrmModel::FCxnChangeStart()
{
    try {
        if (!CxnEndArmed || !CurrentCxn || !comTDock1)
            return;
        FHideFloatingPalette(this);
        EditMode = 8;
        // The tool starts from the hot spot it chooses; the relationship takes it only with a
        // change that is made, after the snapshot before it: an end let go where it was, or
        // refused, leaves the relationship as it was.
        const int hotSpot = CurrentCxn->cHotSpotPercent();
        const bool marked = CurrentCxn->cPositionChanged;
        comTDock1->cCxnChangeStart(ModelType, MouseClientPos, CxnChangeEnd, CurrentCxn);
        CxnChangeHotSpot = CurrentCxn->cHotSpotPercent();
        CurrentCxn->SetcHotSpotPercent(hotSpot);
        CurrentCxn->cPositionChanged = marked;
        CxnEndArmed = false;
        CxnDockHover = comTDock1->cDestinyObj ? int(comTDock1->cDestinyObj->cObjOccType) : 0;
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmModel::FCxnChangeStart"));
    }
}

void TfrmModel::FCxnChangeCancel()
{
    if (!cxnDrawToolStandby(*this, true))
        return;
    GroupUnderPress = false;
    ShapeOverCxn = false;
    EditMode = 0;
}

void TfrmModel::FCxnPendingLeave()
{
    if (EditMode == 8) {
        FCxnChangeCancel();
        return;
    }
    if (EditMode != 9 || !cxnDrawToolStandby(*this, false))
        return;
    GroupUnderPress = false;
    ShapeOverCxn = false;
    CxnCreateArmed = false;
    EditMode = 0;
}

bool TfrmModel::FCxnDrawStep()
{
    try {
        if (!comTDock1)
            return true;
        if (FEdgeScrollCompute(QRect(0, 0, 10, 10), QPoint(1, 1))) {
            FScrollTo(Qt::Horizontal, AutoScrollPos.x());
            FScrollTo(Qt::Vertical, AutoScrollPos.y());
            QCursor::setPos(AutoScrollCursor);
            update();
        }
        comTObj* target = nullptr;
        comTObj* hint = nullptr;
        if (EditMode == 9) {
            const comTObj* excluded = (ShapeOverCxn || GroupUnderPress) ? PressGroupObject : nullptr;
            comTObj* candidate = FObjectAtPointOrContainer(MouseClientPos, excluded);
            if (comTDock1->cCanCreateDock(cMethodology(), candidate))
                target = candidate;
            else
                hint = FNearestDockable(MouseClientPos, false);
        } else if (EditMode == 8) {
            // An end may go to a candidate that passes the check of the end being moved; a group
            // overlapping the candidate is left out of the searches that follow.
            auto passes = [this](comTObj* pCandidate) {
                if (!pCandidate)
                    return false;
                PressGroupObject = FGroupOverlapping(pCandidate);
                ShapeOverCxn = PressGroupObject != nullptr;
                return CxnChangeEnd == eCxnOrigin ? FCxnOriginMoveCheck(CurrentCxn, pCandidate)
                                                  : FCxnDestinyMoveCheck(CurrentCxn, pCandidate);
            };
            comTObj* candidate = FObjectOfTypeAtPoint(MouseClientPos, CxnDockHover);
            if (passes(candidate)) {
                target = candidate;
            } else {
                candidate = FObjectAtPointOrContainer(MouseClientPos, nullptr);
                if (passes(candidate))
                    target = candidate;
                else
                    hint = FNearestDockable(MouseClientPos, true);
            }
        } else {
            return true;
        }
        const comTObj* named = target ? target : hint;
        cxnDrawStatus(*this, QStringLiteral(" Creando relación con ")
                                 + (named ? named->cName.cText() : QStringLiteral("...")));
        if (target)
            comTDock1->cDrawPathDocked(MouseClientPos, target);
        else
            comTDock1->cDrawPathUndocked(MouseClientPos, hint);
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmModel::FCxnDrawStep"));
    }
    return true;
}

bool TfrmModel::FCxnCreateFinish(Qt::KeyboardModifiers pShift)
{
    try {
        kClassMainServices* services = kfgMainServices();
        kClassEditorServices* editor = kfgEditorServices();
        const kClassMethodology* methodology = cMethodology();
        if (!comTDock1 || !services || !editor || !methodology)
            return false;
        comTObj* origin = comTDock1->cOriginObj;
        comTObj* destiny = comTDock1->cDestinyObj;
        FBusyRefusalForget();

        auto create = [&](comTObj* pFrom, int pFromDock, comTObj* pTo, int pToDock, int pType, bool pReversed) {
            cInvalidate();
            CxnCreateArmed = pShift.testFlag(Qt::ControlModifier);
            editor->UndoStack.cPush(this, QStringLiteral("Insert connection"));
            comTCxn* created = FCxnCreateNew(pFrom, pFromDock, pTo, pToDock, eCxnType(pType), QString(),
                                             comTDock1->cHotSpotPercent, int(comTDock1->cPathType), true, true);
            if (!created) {
                // Nothing was made (the repository refused the rows): no step to undo.
                editor->UndoStack.cPushWithdraw();
                cxnDrawUpdateActions(*this);
                return;
            }
            CurrentCxn = created;
            cxnDrawNamePositionAuto(created->cOrigin());
            cxnDrawNamePositionAuto(created->cDestiny());
            // The lane layouts run again, and take the closing snapshot themselves when they do.
            bool closingDue = true;
            if (!CxnCreateArmed && services->OnLanesArrange)
                closingDue = !services->OnLanesArrange();
            created->SetcSelected(pReversed && !CxnCreateArmed);
            if (closingDue)
                editor->UndoStack.cPushLast(this);
            cxnDrawUpdateActions(*this);
        };

        if (!comTDock1->cCanCreateDock(methodology, destiny)) {
            comTDock1->cDrawPathUndocked(MouseClientPos, nullptr);
        } else {
            comTDock1->cDrawPathDocked(MouseClientPos, destiny);
            const int originDock = comTDock1->cOriginDock;
            const int destinyDock = comTDock1->cDestinyDock;
            const int type = FCxnTypeChoose(ModelType, origin, destiny);
            if (type == 1) {
                FInsertConnectionDialog()->RepeatActive = false;
            } else if (type == 0) {
                const int reverse = FCxnTypeChoose(ModelType, destiny, origin);
                if (reverse == 1) {
                    FInsertConnectionDialog()->RepeatActive = false;
                } else if (reverse == 0) {
                    FInsertConnectionDialog()->RepeatActive = false;
                    kfgMessageInfo(
                        QStringLiteral(" EDICIÓN DE PROCESOS \r\n \r\n Sistema no puede \r\n \r\n crear nueva Relación "
                                       "\r\n \r\n no es posible hacer conexión \r\n \r\n ")
                        + methodology->cObjDataDefaultName(qint32(origin->cObjectType()), true) + QStringLiteral(" / ")
                        + methodology->cObjDataDefaultName(qint32(destiny->cObjectType()), true));
                } else {
                    create(destiny, destinyDock, origin, originDock, reverse, true);
                }
            } else {
                create(origin, originDock, destiny, destinyDock, type, false);
            }
        }

        if (pShift.testFlag(Qt::ControlModifier) && CxnCreateArmed) {
            comTDock1->cCxnCreateContinue();
            EditMode = 9;
        } else {
            comTDock1->cCxnCreateEnd();
            if (CxnRestoreMode) {
                EditMode = SavedEditMode;
                setCursor(SavedCursor);
            } else {
                EditMode = 6;
                const QWidget* button = window()->findChild<const QWidget*>(QStringLiteral("btnModeConnector"));
                setCursor(button ? button->cursor() : QCursor(Qt::CrossCursor));
            }
            CxnCreateArmed = false;
        }
        cxnDrawUpdateActions(*this);
        // A relationship refused because another program held the file: the tool has ended first.
        FBusyRefusalTell();
        return true;
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmModel::FCxnCreateFinish"));
        return false;
    }
}

bool TfrmModel::FCxnChangeFinish()
{
    try {
        kClassEditorServices* editor = kfgEditorServices();
        if (!comTDock1)
            return true;
        comTObj* target = FObjectAtPointOrContainer(MouseClientPos, nullptr);
        bool made = false;
        FBusyRefusalForget();
        // The end check runs again for the object released on: the type and direction to apply
        // must be its own, not those of the last candidate a search looked at.
        const bool allowed = target && comTDock1->cCanChangeDock(target) && comTDock1->cCxn
                             && (comTDock1->cCxnSide == eCxnOrigin ? FCxnOriginMoveCheck(comTDock1->cCxn, target)
                                                                   : FCxnDestinyMoveCheck(comTDock1->cCxn, target));
        if (allowed) {
            if (editor)
                editor->UndoStack.cPush(this, QStringLiteral("Change connection"));
            const int hotSpot = comTDock1->cCxn->cHotSpotPercent();
            comTDock1->cCxn->SetcHotSpotPercent(CxnChangeHotSpot);
            comTDock1->cDrawPathDocked(MouseClientPos, target);
            // Only a change the repository took counts as made.
            made = FCxnRedock(comTDock1->cCxn, comTDock1->cCxnSide, comTDock1->cDestinyObj,
                              comTDock1->cDestinyDock, true);
            if (!made) {
                comTDock1->cCxn->SetcHotSpotPercent(hotSpot);
                // The repository refused the change: no step to undo.
                if (editor)
                    editor->UndoStack.cPushWithdraw();
            }
            if (made) {
                cxnDrawNamePositionAuto(target);
                if (editor)
                    editor->UndoStack.cPushLast(this);
                comTDock1->cDrawPathDocked(MouseClientPos, target);
            }
        } else {
            comTDock1->cDrawPathUndocked(MouseClientPos, nullptr);
        }
        comTDock1->cCxnChangeEnd();
        GroupUnderPress = false;
        ShapeOverCxn = false;
        if (made)
            Changed = true;
        EditMode = 0;
        cxnDrawUpdateActions(*this);
        FBusyRefusalTell();
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmModel::FCxnChangeFinish"));
    }
    return true;
}

bool TfrmModel::FHotSpotDrag(comTObj* pSender, Qt::KeyboardModifiers pShift, int pX, int pY)
{
    try {
        comTCxn* connector = CurrentCxn;
        if (!connector)
            return false;
        const double f = Zoom / 100.0;
        const bool vertical = connector->cHotSpotVertical;
        const Qt::Orientation orientation = vertical ? Qt::Vertical : Qt::Horizontal;
        QScrollBar* bar = vertical ? VertScrollBar : HorzScrollBar;
        const int p = vertical ? MouseClientPos.y() : MouseClientPos.x();
        const int size = vertical ? ClientHeight() : ClientWidth();
        const int now = vertical ? MouseLogicalPos.y() : MouseLogicalPos.x();
        const int before = vertical ? MouseLogicalPrevPos.y() : MouseLogicalPrevPos.x();
        // The handlers pass object coordinates when the pointer is over an object.
        const QPoint client = pSender ? QPoint(pSender->Left + pX, pSender->Top + pY) : QPoint(pX, pY);
        auto along = [vertical](int pAmount) { return vertical ? QPoint(0, pAmount) : QPoint(pAmount, 0); };

        if (now >= before) {
            if (p >= size - 64 * f) {
                const int u = int(32 * f);
                FScrollTo(orientation, bar->value() + u);
                QCursor::setPos(MouseScreenPos - along(u));
                const QPoint moved = client - along(u);
                FormMouseMove(Qt::LeftButton, pShift, moved.x(), moved.y());
                return true;
            }
        } else if (p <= 64 * f) {
            if (bar->value() > 0) {
                const int m = std::min(int(32 * f), bar->value());
                FScrollTo(orientation, bar->value() - m);
                QCursor::setPos(MouseScreenPos + along(m));
                const QPoint moved = client + along(m);
                FormMouseMove(Qt::LeftButton, pShift, moved.x(), moved.y());
                return true;
            }
            FormMouseUp(Qt::LeftButton, pShift, client.x(), client.y());
            return true;
        }
        connector->SetcHotSpotPercent(cxnDrawHotSpotPercent(*connector, p));
        cInvalidate();
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmModel::FHotSpotDrag"));
    }
    return false;
}

bool TfrmModel::FHotSpotDragEnd()
{
    try {
        comTCxn* connector = CurrentCxn;
        if (!connector)
            return false;
        const int p = connector->cHotSpotVertical ? MouseClientPos.y() : MouseClientPos.x();
        connector->SetcHotSpotPercent(cxnDrawHotSpotPercent(*connector, p));
        if (connector->cHotSpotPercent() == HotSpotPressPercent) {
            // The drag left the hot spot where it was: no step for an undo that would change
            // nothing, and nothing to write.
            HotSpotPressPercent = -1;
            if (kClassEditorServices* editor = kfgEditorServices())
                editor->UndoStack.cPushWithdraw();
            EditMode = 0;
            cInvalidate();
            cxnDrawUpdateActions(*this);
            return true;
        }
        const int pressed = std::exchange(HotSpotPressPercent, -1);
        // An empty id is bound as an empty text, never as NULL. A transaction of its own, whose
        // begin says why when another program holds the file.
        const QString occID = connector->cConnectorOccID.isNull() ? QStringLiteral("") : connector->cConnectorOccID;
        AdoQuery* query = cQuery();
        AdoError refusal{QString()};
        const bool written = kfgRunInTransaction(query, [&] {
            return kfgSQLUpdate(query, QStringLiteral("dbConnectorOcc"), QStringLiteral("BreakX=:BreakX"),
                                QStringLiteral("ConnectorOccID=:ConnectorOccID"),
                                {{QStringLiteral("BreakX"), connector->cHotSpotPercent()},
                                 {QStringLiteral("ConnectorOccID"), occID}})
                   == 1;
        }, &refusal);
        EditMode = 0;
        if (!written) {
            // The window shows nothing the repository did not take: the hot spot goes back where
            // the press found it, and the step taken at the press goes with it.
            if (pressed >= 0)
                connector->SetcHotSpotPercent(pressed);
            if (kClassEditorServices* editor = kfgEditorServices())
                editor->UndoStack.cPushWithdraw();
            cInvalidate();
            cxnDrawUpdateActions(*this);
            FBusyRefusalForget();
            FBusyRefusalKeep(refusal);
            FBusyRefusalTell();
            return false;
        }
        connector->cPositionChanged = true;
        if (kClassEditorServices* editor = kfgEditorServices())
            editor->UndoStack.cPushLast(this);
        Changed = true;
        cInvalidate();
        cxnDrawUpdateActions(*this);
        return true;
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmModel::FHotSpotDragEnd"));
        return false;
    }
}
