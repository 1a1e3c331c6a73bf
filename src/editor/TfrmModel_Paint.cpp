#include "editor/TfrmModel.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "platform/kCanvas.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
// What a control draws beyond its bounds (captions beside events, shadows, connector labels).
constexpr int kPaintMargin = 240;
}

void TfrmModel::FormPaint(QPainter& pPainter, const QRect& pArea)
{
    pPainter.fillRect(pArea, Qt::white);
    kCanvas canvas(&pPainter, 96);
    // Controls wholly outside the area to paint are skipped.
    const int margin = int(std::lround(kPaintMargin * std::max(Zoom, 100.0) / 100.0));
    const QRect area = pArea.adjusted(-margin, -margin, margin, margin);
    for (auto& control : FControls) {
        if (control.object) {
            if (!control.object->Visible)
                continue;
            const comTObj& object = *control.object;
            if (!area.intersects(QRect(object.Left, object.Top, std::max(object.Width, 1), std::max(object.Height, 1))))
                continue;
            control.object->cCanvas = &canvas;
            control.object->cDraw();
            control.object->cCanvas = nullptr;
        } else if (control.connector) {
            const TRect bounds = control.connector->cGetCxnRect();
            if (bounds.Right >= bounds.Left && bounds.Bottom >= bounds.Top
                && !area.intersects(QRect(QPoint(bounds.Left, bounds.Top), QPoint(bounds.Right, bounds.Bottom))))
                continue;
            control.connector->cCanvas = &canvas;
            control.connector->cDraw(0, 0);
            control.connector->cCanvas = nullptr;
        }
    }
}
