// Small geometric services the mouse, keyboard, alignment and zoom code of the model window share:
// relationship marks after an object changed, client-to-model conversion, the bounds of the
// selection and of all objects, and the edge scroll of an object being placed from the palette.

#include "editor/TfrmModel.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "util/kfgMessages.h"

#include <QCursor>
#include <QScrollBar>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Halves away from zero, as every scaled coordinate of the window.
int marksRound(double pValue)
{
    return int(std::lround(pValue));
}

// Client pixels plus scroll position, scaled to model units; unscaled when the zoom is not usable.
int marksToModel(int pClient, int pScroll, double pZoom)
{
    const int sum = pClient + pScroll;
    return pZoom > 0 ? marksRound(sum * 100.0 / pZoom) : sum;
}

// The bounds (client pixels) of the objects that pass the filter; false, bounds untouched, when
// none does.
template <typename F>
bool marksBounds(const TfrmModel& pWindow, QRect& pBounds, F&& pTake)
{
    int left = 90000, top = 90000, right = -9000, bottom = -9000;
    bool found = false;
    for (const comTObj* object : pWindow.cObjects()) {
        if (!pTake(object))
            continue;
        left = std::min(left, int(object->Left));
        top = std::min(top, int(object->Top));
        right = std::max(right, object->cRight());
        bottom = std::max(bottom, object->cBottom());
        found = true;
    }
    if (found)
        pBounds = QRect(QPoint(left, top), QPoint(right, bottom));
    return found;
}

}  // namespace

void TfrmModel::FCxnRefreshOf(comTObj* pObject)
{
    kfgGuarded("TfrmModel::FCxnRefreshOf", [&] {
        if (!pObject)
            return;
        bool any = false;
        // The relationships at the object, as the window holds them.
        for (comTCxn* connector : pObject->cConnectorsAtEnds())
            if (cHolds(connector) && (connector->cOrigin() == pObject || connector->cDestiny() == pObject)) {
                connector->cPositionChanged = true;
                any = true;
            }
        // Relationships are painted by the window's canvas: one repaint covers them all.
        if (any)
            cInvalidate();
    });
}

QRect TfrmModel::FClientToLogicalRect(const QRect& pRect) const
{
    const int sx = HorzScrollBar->value();
    const int sy = VertScrollBar->value();
    return QRect(QPoint(marksToModel(pRect.left(), sx, Zoom), marksToModel(pRect.top(), sy, Zoom)),
                 QPoint(marksToModel(pRect.right(), sx, Zoom), marksToModel(pRect.bottom(), sy, Zoom)));
}

bool TfrmModel::FSelectionGhostBounds()
{
    if (cControlCount() == 0)
        return false;
    int bounds[4] = {50000, 50000, 0, 0};
    kfgGuarded("TfrmModel::FSelectionGhostBounds", [&] {
        const int sx = HorzScrollBar->value();
        const int sy = VertScrollBar->value();
        const auto merge = [&](int pLeft, int pTop, int pRight, int pBottom) {
            bounds[0] = std::min(bounds[0], pLeft);
            bounds[1] = std::min(bounds[1], pTop);
            bounds[2] = std::max(bounds[2], pRight);
            bounds[3] = std::max(bounds[3], pBottom);
        };
        for (int i = 0; i < cControlCount(); ++i) {
            if (const comTObj* object = cObjectAt(i)) {
                if (!object->cSelected())
                    continue;
                const QRect ghost(QPoint(object->cGhostDeltaX(), object->cGhostDeltaY()),
                                  QPoint(object->cGhostDeltaX() + object->Width,
                                         object->cGhostDeltaY() + object->Height));
                const QRect model = FClientToLogicalRect(ghost);
                merge(model.left(), model.top(), model.right(), model.bottom());
            } else if (const comTCxn* connector = cConnectorAt(i)) {
                const comTObj* origin = connector->cOrigin();
                const comTObj* destiny = connector->cDestiny();
                if (!(origin && origin->cSelected()) && !(destiny && destiny->cSelected()))
                    continue;
                int count = 0;
                std::array<QPoint, 6> points;
                connector->cReadPoints(count, points);
                for (int p = 0; p < std::min(count, 6); ++p) {
                    const int x = marksToModel(points[size_t(p)].x(), sx, Zoom);
                    const int y = marksToModel(points[size_t(p)].y(), sy, Zoom);
                    merge(x, y, x, y);
                }
            }
        }
    });
    std::copy(std::begin(bounds), std::end(bounds), std::begin(SelectionBounds));
    return true;
}

bool TfrmModel::FSelectedBounds(QRect& pBounds) const
{
    try {
        return marksBounds(*this, pBounds, [](const comTObj* pObject) { return pObject->cSelected(); });
    } catch (...) {
        return false;
    }
}

bool TfrmModel::FObjectsBounds(QRect& pBounds) const
{
    try {
        return marksBounds(*this, pBounds, [](const comTObj*) { return true; });
    } catch (...) {
        return false;
    }
}

bool TfrmModel::FAutoScrollStep()
{
    return kfgGuarded("TfrmModel::FAutoScrollStep", false, [&] {
        const QPoint screen = CursorScreenPos ? CursorScreenPos() : QCursor::pos();
        AutoScrollPos = QPoint(HorzScrollBar->value(), VertScrollBar->value());
        AutoScrollCursor = screen;
        AutoScrollShift = QPoint(0, 0);

        const double z = Zoom / 100.0;
        const int w = int(z * NewObjectSize[0]);
        const int h = int(z * NewObjectSize[1]);
        const int hw = int(z * NewObjectHeader[0]);
        const int hh = int(z * NewObjectHeader[1]);
        const int m = std::max(2, int(z * 32));

        const int clientWidth = ClientWidth();
        const int clientHeight = ClientHeight();
        // Objects this large would scroll the window away under the pointer.
        if (h > clientHeight / 1.7 || w > clientWidth / 1.7)
            return false;

        int zoneLeft, zoneRight, zoneTop, zoneBottom;
        if (hw > 0) {
            // A horizontal pool or lane is held at the middle of its header.
            zoneLeft = m + hw / 2;
            zoneRight = clientWidth - w - m + hw / 2;
            zoneTop = h / 2 + m;
            zoneBottom = clientHeight - h / 2 - m;
        } else if (hh > 0) {
            zoneLeft = w / 2 + m;
            zoneRight = clientWidth - w / 2 - m;
            zoneTop = m + hh / 2;
            zoneBottom = clientHeight - h - m + hh / 2;
        } else {
            zoneLeft = w / 2 + m;
            zoneRight = clientWidth - w / 2 - m;
            zoneTop = h / 2 + m;
            zoneBottom = clientHeight - h / 2 - m;
        }

        const int x = MouseClientPos.x();
        const int y = MouseClientPos.y();
        // Coming in from the palette at the left, the window scrolls left only once the pointer
        // has been inside the zone.
        const bool outLeft = x < zoneLeft && DragEnteredArea;
        const bool outRight = x > zoneRight;
        int newX = x, directionX = 0;
        if (outLeft && !outRight) {
            newX = zoneLeft + 1;
            directionX = -1;
        } else if (outRight && !outLeft) {
            newX = zoneRight - 1;
            directionX = 1;
        } else if (!DragEnteredArea) {
            DragEnteredArea = x > zoneLeft;
        }
        const bool outTop = y < zoneTop;
        const bool outBottom = y > zoneBottom;
        int newY = y, directionY = 0;
        if (outTop && !outBottom) {
            newY = zoneTop + 1;
            directionY = -1;
        } else if (outBottom && !outTop) {
            newY = zoneBottom - 1;
            directionY = 1;
        }

        const QPoint held = FClientToScreen(QPoint(newX, newY));
        if (held != screen)
            AutoScrollCursor = held;

        const auto amount = [](int pStep, QScrollBar* pBar) {
            if (pStep < 0)
                return pBar->value() != 0 ? pStep : 0;
            if (pStep > 0)
                return pBar->value() < pBar->maximum() ? pStep : 0;
            return 0;
        };
        const int dx = amount(int(0.5 * directionX * m), HorzScrollBar);
        const int dy = amount(int(0.5 * directionY * m), VertScrollBar);
        AutoScrollShift = QPoint(dx, dy);
        AutoScrollPos += QPoint(dx, dy);
        AutoScrollCursor -= QPoint(dx, dy);
        return AutoScrollCursor != screen;
    });
}
