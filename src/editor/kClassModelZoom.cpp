/*
 * Switches a model window between fixed zoom levels that lie 12.5 apart, with ComboIndex as the
 * chosen level. The in, out and reset commands set that index through FStepAndApply and run
 * actViewZoomComboExecute, which rescales the objects, resizes the work area and scrolls to the
 * selection, the place under the pointer or the whole model. FStepAndApply then sets the index
 * from the zoom the window really has. Pointer position, cursor placement, action refresh and
 * status text go through optional callbacks.
 */
#include "editor/kClassModelZoom.h"

#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "util/kfgMessages.h"

#include <QCursor>
#include <QLocale>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

double kClassModelZoom::cLevel(int pIndex)
{
    // Index 0 gives 12.5 and index 5 gives 75. An index outside the range is taken as the nearest
    // end.
    return 12.5 * (std::clamp(pIndex, 0, kLevelCount - 1) + 1);
}

int kClassModelZoom::cLevelIndex(double pValue)
{
    int best = 0;
    double bestDifference = std::fabs(pValue - cLevel(0));
    for (int i = 1; i < kLevelCount; ++i) {
        // 81.25 lies 6.25 from both 75 and 87.5, so index 5 stays. A value beyond either end gets
        // the level at that end.
        const double difference = std::fabs(pValue - cLevel(i));
        // Only a strictly smaller difference moves up: a tie keeps the lower level.
        if (difference < bestDifference) {
            best = i;
            bestDifference = difference;
        }
    }
    return best;
}

QString kClassModelZoom::cComboText(int pIndex)
{
    return QLocale().toString(cLevel(pIndex), 'f', 1);
}

void kClassModelZoom::FZoomComboSync(double pZoom)
{
    const int index = cLevelIndex(pZoom);
    if (index != ComboIndex)
        ComboIndex = index;
}

bool kClassModelZoom::FSelectionBounds(const TfrmModel* pWindow, QRect& pBounds)
{
    // The start values are turned inside out so that the first selected object replaces all four;
    // this holds for coordinates between -9000 and 90000. With nothing selected the rectangle has
    // no meaning and only the false result counts.
    int left = 90000, top = 90000, right = -9000, bottom = -9000;
    bool found = false;
    for (const comTObj* object : pWindow->cObjects()) {
        if (!object->cSelected())
            continue;
        left = std::min(left, int(object->Left));
        top = std::min(top, int(object->Top));
        right = std::max(right, object->cRight());
        bottom = std::max(bottom, object->cBottom());
        found = true;
    }
    // Built from two corners, the QRect returns these same values from right() and bottom(), which
    // the centring relies on; its width() would be one more than their difference.
    pBounds = QRect(QPoint(left, top), QPoint(right, bottom));
    return found;
}

bool kClassModelZoom::FObjectsBounds(const TfrmModel* pWindow, QRect& pBounds)
{
    int left = 90000, top = 90000, right = -9000, bottom = -9000;
    bool found = false;
    // No object is filtered out here, so an automatic header widens the bounds too.
    for (const comTObj* object : pWindow->cObjects()) {
        left = std::min(left, int(object->Left));
        top = std::min(top, int(object->Top));
        right = std::max(right, object->cRight());
        bottom = std::max(bottom, object->cBottom());
        found = true;
    }
    pBounds = QRect(QPoint(left, top), QPoint(right, bottom));
    return found;
}

bool kClassModelZoom::FMouseInWorkArea(const TfrmModel* pWindow, const QPoint& pMouse)
{
    // A pointer left of or above the window is not shifted by the scroll, so it stays outside
    // however far the model is scrolled: at scroll 300, x 20 becomes 320 but x -5 stays -5.
    const int x = pMouse.x() > 0 ? pMouse.x() + pWindow->HorzScrollBar->value() : pMouse.x();
    const int y = pMouse.y() > 0 ? pMouse.y() + pWindow->VertScrollBar->value() : pMouse.y();
    return x > 10 && y > 10;
}

QPoint kClassModelZoom::FMousePos(const TfrmModel* pWindow) const
{
    if (MousePos)
        return MousePos(pWindow);
    return pWindow->mapFromGlobal(QCursor::pos());
}

void kClassModelZoom::actViewZoomComboExecute(TfrmModel* pWindow)
{
    bool suspended = false;
    try {
        if (!pWindow || pWindow->cObjects().empty())
            return;
        // With no level chosen the window's own zoom is snapped to the nearest level, so a window
        // at 80 goes to 75.
        const double requested = ComboIndex >= 0 ? cLevel(ComboIndex) : pWindow->Zoom;
        const int index = cLevelIndex(requested);
        const double newZoom = cLevel(index);
        FZoomComboSync(newZoom);
        const double oldZoom = pWindow->Zoom;
        if (newZoom == oldZoom)
            return;
        // The objects' client coordinates belong to these scroll positions. They are kept from
        // before the change, because the resize below may move the bars.
        const int scrollX = pWindow->HorzScrollBar->value();
        const int scrollY = pWindow->VertScrollBar->value();

        const QPoint mouse = FMousePos(pWindow);
        const int mx = mouse.x() > 0 ? mouse.x() + scrollX : mouse.x();
        const int my = mouse.y() > 0 ? mouse.y() + scrollY : mouse.y();
        // A square of 64 pixels around the pointer, in drawing coordinates, is scaled along with
        // the zoom. From 50 to 75 with mx 400, the range 368 to 432 becomes 552 to 648.
        int mouseRect[4] = {mx - 32, my - 32, mx + 32, my + 32};
        if (oldZoom > 0)
            for (int& value : mouseRect)
                value = int(std::lround(value * newZoom / oldZoom));
        // Tested before the zoom changes, since the test reads the scroll bars.
        const bool inWorkArea = FMouseInWorkArea(pWindow, mouse);

        pWindow->FSetEditMode(0);
        // Painting stops until the objects and scroll bars agree again; suspended tells the
        // handler below that it must be switched back on.
        pWindow->setUpdatesEnabled(false);
        suspended = true;
        pWindow->SetZoom(newZoom);
        // At the least zooms a place at the margin rounds to a pixel before the work area's first
        // one; it stands on that first pixel, where the model opened at this zoom shows it, and
        // keeps its place.
        const int startX = pWindow->FWorkAreaStart(false), startY = pWindow->FWorkAreaStart(true);
        for (comTObj* object : pWindow->cObjects()) {
            object->cApplyZoomGeometry(scrollX, scrollY, oldZoom, newZoom);
            // The model's header stands before the margin, at the drawing's top left.
            if (TfrmModel::cIsAutoHeader(object))
                continue;
            if (object->Left < startX || object->Top < startY) {
                // The logical place is read before the clamp and set again after it, so the shift
                // to the first pixel does not replace it.
                const QPoint place = object->cLogicalPositionAt(scrollX, scrollY, newZoom);
                object->Left = std::max(int(object->Left), startX);
                object->Top = std::max(int(object->Top), startY);
                object->cSetLogicalPosition(place.x(), place.y(), scrollX + object->Left, scrollY + object->Top);
            }
        }
        // The drawing's size follows the zoom; the scroll positions may be clamped to it.
        TfrmModel::FResizeWorkArea(pWindow);

        int left = 0, top = 0, right = 0, bottom = 0;
        QRect bounds;
        // A selection goes first, then the place under the pointer if it is more than 90 pixels
        // from the left and top edges, and last the bounds of all objects.
        const bool selection = FSelectionBounds(pWindow, bounds);
        const bool underPointer = !selection && mouse.x() > 90 && mouse.y() > 90 && inWorkArea;
        if (!underPointer) {
            if (!selection)
                FObjectsBounds(pWindow, bounds);
            // The controls still stand where the scroll of step 4 put them.
            left = bounds.left() + scrollX;
            right = bounds.right() + scrollX;
            top = bounds.top() + scrollY;
            bottom = bounds.bottom() + scrollY;
        } else {
            // These values already contain the scroll, which was added when the pointer was read.
            left = mouseRect[0];
            top = mouseRect[1];
            right = mouseRect[2];
            bottom = mouseRect[3];
        }
        // Puts the middle of the target in the middle of the window: 552 to 648 in a client width
        // of 800 gives 552 + (96 - 800) / 2 = 200, and 600 then stands at 400.
        pWindow->HorzScrollBar->setValue(left + (right - left - pWindow->ClientWidth()) / 2);
        pWindow->VertScrollBar->setValue(top + (bottom - top - pWindow->ClientHeight()) / 2);
        // The objects stand in client coordinates: they move with the scroll, as scrolled children do.
        const int dx = pWindow->HorzScrollBar->value() - scrollX;
        const int dy = pWindow->VertScrollBar->value() - scrollY;
        for (comTObj* object : pWindow->cObjects()) {
            object->Left -= dx;
            object->Top -= dy;
        }

        ZoomOutEnabled = index > 0;
        ZoomInEnabled = index < kLevelCount - 1;
        // The cursor follows the target only if it was in the work area before the zoom.
        if (inWorkArea) {
            // The centre is in drawing coordinates and the callback gets it so; for the real
            // cursor the new scroll is taken off first.
            const QPoint centre((left + right) / 2, (top + bottom) / 2);
            if (SetCursorToPoint)
                SetCursorToPoint(pWindow, centre);
            else
                QCursor::setPos(pWindow->mapToGlobal(centre - QPoint(pWindow->HorzScrollBar->value(),
                                                                     pWindow->VertScrollBar->value())));
        }
        pWindow->setUpdatesEnabled(true);
        suspended = false;
        pWindow->cInvalidate();
        if (OnUpdateActions)
            OnUpdateActions();
    } catch (const std::exception& e) {
        // Without this an exception in the middle of the change would leave the window unpainted.
        if (suspended && pWindow)
            pWindow->setUpdatesEnabled(true);
        kfgLogError(QString::fromUtf8(e.what())
                    + QStringLiteral(" EXCEPCIÓN INTERNA DEL SISTEMA \r\n \r\n Llamada inválida de la función \r\n \r\n "
                                     "actViewZoomComboExecute"));
    }
}

void kClassModelZoom::FStepAndApply(TfrmModel* pWindow, int pNewIndex, bool pCondition, const QString& pCaption)
{
    if (pWindow)
        TfrmModel::FHideFloatingPalette(pWindow);
    // At the end of the range the level stays, but the palette is still hidden and the actions and
    // status text are still refreshed.
    if (pCondition) {
        ComboIndex = pNewIndex;
        actViewZoomComboExecute(pWindow);
    }
    if (OnUpdateActions)
        OnUpdateActions();
    // The action refresh puts the box back on the open model's level.
    FZoomComboSync(pWindow ? pWindow->Zoom : 75.0);
    // Built after the index was set from the window, so it names the level in force: in a model
    // without objects the step is not applied and the old level is shown.
    StatusText = QStringLiteral("  ") + pCaption + QStringLiteral(" (") + cComboText(ComboIndex) + QStringLiteral(" %)");
    if (OnStatusText)
        OnStatusText(StatusText);
}

void kClassModelZoom::actViewZoomInExecute(TfrmModel* pWindow)
{
    // On the last level ComboIndex + 1 would be out of range, but the condition is false then and
    // the index is not used.
    FStepAndApply(pWindow, ComboIndex + 1, ComboIndex < kLevelCount - 1, QStringLiteral("Agrandar zoom"));
}

void kClassModelZoom::actViewZoomOutExecute(TfrmModel* pWindow)
{
    FStepAndApply(pWindow, ComboIndex - 1, ComboIndex > 0, QStringLiteral("Reducir zoom"));
}

void kClassModelZoom::actViewZoomResetExecute(TfrmModel* pWindow)
{
    // On the standard level already, only the palette, the actions and the status text are
    // touched.
    FStepAndApply(pWindow, kStandardIndex, ComboIndex != kStandardIndex, QStringLiteral("Zoom estándar"));
}
