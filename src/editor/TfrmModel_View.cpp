// Scrolling, the mouse wheel and bringing things into view in the model window.
//
// The controls of the window stand in client coordinates (as scrolled child controls did), so
// every change of a scroll position moves them by the opposite amount: they are kept in the work
// area and read less the view's shift, which a scroll changes alone. A page click scrolls one
// line, dragging the thumb moves the view only when it is released, and pools and lanes drop
// their frozen headers while a scroll is under way.

#include "editor/TfrmModel.h"

#include "diagram/comTObj.h"
#include "editor/kClassPlaceIndex.h"
#include "util/kfgMessages.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <cstdlib>

namespace {

// An action of the main window (the top-level widget that holds the model window); null when the
// window stands alone.
QAction* viewMainAction(const TfrmModel* pWindow, const char* pName)
{
    const QWidget* top = pWindow->window();
    if (!top || top == pWindow)
        return nullptr;
    return top->findChild<QAction*>(QLatin1String(pName), Qt::FindDirectChildrenOnly);
}

// Sees the wheel over the window, the release of a scroll bar (the end of a scroll) and a close
// request of the window's frame.
class ViewEventFilter : public QObject
{
public:
    explicit ViewEventFilter(TfrmModel* pWindow) : QObject(pWindow), mWindow(pWindow) {}

    void watchFrame()
    {
        QWidget* parent = mWindow->parentWidget();
        if (parent == mFrame)
            return;
        if (mFrame)
            mFrame->removeEventFilter(this);
        mFrame = qobject_cast<QMdiSubWindow*>(parent);
        if (mFrame)
            mFrame->installEventFilter(this);
    }

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        switch (pEvent->type()) {
        case QEvent::Wheel:
            if (pWatched == mWindow)
                return wheel(static_cast<QWheelEvent*>(pEvent));
            break;
        case QEvent::ParentChange:
            if (pWatched == mWindow)
                watchFrame();
            break;
        case QEvent::MouseButtonRelease:
            if (pWatched == mWindow->HorzScrollBar)
                mWindow->FScrollMessage(Qt::Horizontal, 8);
            else if (pWatched == mWindow->VertScrollBar)
                mWindow->FScrollMessage(Qt::Vertical, 8);
            break;
        case QEvent::Close:
            // The model window is closed only by the main window, which saves it and releases
            // its lock first; Ctrl+F4 and the frame's close button would lose both.
            if (pWatched == mFrame) {
                kfgLogInfo(QStringLiteral("Avoid model close with CONTROL+F4"));
                pEvent->ignore();
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(pWatched, pEvent);
    }

private:
    bool wheel(QWheelEvent* pEvent)
    {
        const QPoint angle = pEvent->angleDelta();
        const Qt::KeyboardModifiers shift = pEvent->modifiers();
        // Some platforms turn Alt+wheel into a sideways turn; it still means the vertical wheel
        // with Alt held.
        const int vertical = angle.y() != 0 ? angle.y() : ((shift & Qt::AltModifier) ? angle.x() : 0);
        if (vertical != 0) {
            bool handled = false;
            mWindow->FormMouseWheel(shift, vertical, pEvent->position().toPoint(), handled);
        } else if (angle.x() != 0) {
            // Qt counts a turn to the left as positive; the window counts to the right.
            mWindow->FHorzWheel(-angle.x());
        }
        pEvent->accept();
        return true;
    }

    TfrmModel* mWindow;
    QMdiSubWindow* mFrame = nullptr;
};

}  // namespace

void TfrmModel::FViewInstall()
{
    HWheelAccum = 0;
    HWheelBurst = false;
    ScrollFreezeSaved = false;
    ScrollFreezeWasOn = false;
    WheelScrollChars = QApplication::wheelScrollLines();
    if (WheelScrollChars <= 0)
        WheelScrollChars = 3;
    // The texts the other operations assemble, before anything can ask for them.
    FSetSpanishCaptions();
    auto* filter = new ViewEventFilter(this);
    installEventFilter(filter);
    filter->watchFrame();
    for (QScrollBar* bar : {HorzScrollBar, VertScrollBar}) {
        const Qt::Orientation orientation = bar->orientation();
        // The view follows the thumb only when it is released.
        bar->setTracking(false);
        // One line step of the arrows, the wheel and the page clicks.
        bar->setSingleStep(8);
        bar->installEventFilter(filter);
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, orientation](int pAction) {
            // The scroll bar has already moved its thumb for the action; the window decides
            // where it really goes and moves the controls with it.
            int code = -1;
            switch (pAction) {
            case QAbstractSlider::SliderSingleStepSub: code = 0; break;
            case QAbstractSlider::SliderSingleStepAdd: code = 1; break;
            case QAbstractSlider::SliderPageStepSub: code = 2; break;
            case QAbstractSlider::SliderPageStepAdd: code = 3; break;
            case QAbstractSlider::SliderMove: code = 4; break;
            case QAbstractSlider::SliderToMinimum: code = 6; break;
            case QAbstractSlider::SliderToMaximum: code = 7; break;
            default: break;
            }
            if (code < 0)
                return;
            const int position = bar->sliderPosition();
            // Back to the present value, so that only the window's own step counts.
            bar->setSliderPosition(bar->value());
            FScrollMessage(orientation, code, position);
            // Keys and wheel turns over the bar have no release to end the scroll.
            if (QApplication::mouseButtons() == Qt::NoButton && !bar->isSliderDown())
                FScrollMessage(orientation, 8);
        });
    }
}

void TfrmModel::FScrollTo(Qt::Orientation pBar, int pPosition)
{
    QScrollBar* bar = pBar == Qt::Horizontal ? HorzScrollBar : VertScrollBar;
    const int before = bar->value();
    bar->setValue(pPosition);
    const int delta = bar->value() - before;
    if (delta == 0)
        return;
    // Every occurrence moves with the view, none is written: each is kept where it lies in the
    // work area and read less the view's shift. The paint's index of places only learns how far
    // the view moved.
    if (pBar == Qt::Horizontal)
        ViewX += delta;
    else
        ViewY += delta;
    FPlaces().cShifted(pBar == Qt::Horizontal ? delta : 0, pBar == Qt::Vertical ? delta : 0);
    cInvalidate();
}

void TfrmModel::FScrollMessage(Qt::Orientation pBar, int pCode, int pPosition)
{
    const bool burst = HWheelBurst;
    bool suspended = false;
    try {
        if (!burst) {
            FSetRedraw(true);
            suspended = true;
        }
        FHideFloatingPalette(this);
        QScrollBar* bar = pBar == Qt::Horizontal ? HorzScrollBar : VertScrollBar;
        QAction* freeze = viewMainAction(this, "actViewFreezedLanes");
        switch (pCode) {
        case 5:
            // The thumb is being dragged: the view waits for its release.
            break;
        case 8:
            if (ScrollFreezeSaved) {
                ScrollFreezeSaved = false;
                if (freeze)
                    freeze->setChecked(ScrollFreezeWasOn);
            }
            cInvalidate();
            break;
        default: {
            if (pCode < 0 || pCode > 7)
                break;
            if (!ScrollFreezeSaved) {
                ScrollFreezeWasOn = freeze && freeze->isChecked();
                ScrollFreezeSaved = true;
                // Frozen pool and lane headers would be drawn at every step of the scroll.
                if (ScrollFreezeWasOn) {
                    freeze->setChecked(false);
                    cInvalidate();
                }
            }
            const int step = std::max(1, bar->singleStep());
            switch (pCode) {
            case 0:
            case 2:
                // A page click scrolls one line, never a page.
                FScrollTo(pBar, bar->value() - step);
                break;
            case 1:
            case 3:
                FScrollTo(pBar, bar->value() + step);
                break;
            case 4:
                FScrollTo(pBar, pPosition);
                break;
            case 6:
                FScrollTo(pBar, bar->minimum());
                break;
            case 7:
                FScrollTo(pBar, bar->maximum());
                break;
            default:
                break;
            }
            break;
        }
        }
        if (suspended) {
            suspended = false;
            FSetRedraw(false);
        }
        cInvalidate();
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
        if (suspended)
            FSetRedraw(false);
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmModel::FModelWndProc"));
        if (suspended)
            FSetRedraw(false);
    }
}

void TfrmModel::FHorzWheel(int pDelta)
{
    if (pDelta == 0)
        return;
    try {
        HWheelAccum += pDelta;
        if (HWheelAccum >= -119 && HWheelAccum <= 119)
            return;
        const int notches = HWheelAccum / 120;
        const bool right = HWheelAccum >= 120;
        HWheelAccum -= notches * 120;
        const int steps = std::abs(notches) * WheelScrollChars;
        FSetRedraw(true);
        HWheelBurst = true;
        for (int i = 0; i < steps; ++i)
            FScrollMessage(Qt::Horizontal, right ? 1 : 0);
        HWheelBurst = false;
        // The burst is one scroll: the frozen lanes come back at its end.
        FScrollMessage(Qt::Horizontal, 8);
        FSetRedraw(false);
        cInvalidate();
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
        HWheelBurst = false;
        FSetRedraw(false);
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmModel::FModelWndProc"));
        HWheelBurst = false;
        FSetRedraw(false);
    }
}

void TfrmModel::FormMouseWheel(Qt::KeyboardModifiers pShift, int pWheelDelta, const QPoint&, bool& pHandled)
{
    pHandled = true;
    kfgGuarded("TfrmModel::FormMouseWheel", [&] {
        FHideFloatingPalette(this);
        if (EditMode != 0 && EditMode != 3)
            return;
        const int direction = pWheelDelta > 0 ? 1 : pWheelDelta < 0 ? -1 : 0;
        if (direction == 0)
            return;
        if (!(pShift & Qt::ControlModifier)) {
            const Qt::Orientation orientation = (pShift & Qt::AltModifier) ? Qt::Horizontal : Qt::Vertical;
            QScrollBar* bar = orientation == Qt::Horizontal ? HorzScrollBar : VertScrollBar;
            FScrollTo(orientation, bar->value() - direction * bar->singleStep());
            return;
        }
        // A wheel turns in small notches: four in one direction change the zoom by one level.
        const char* zoom = nullptr;
        if (direction > 0) {
            WheelZoomOutCount = 0;
            if (WheelZoomInCount > 2) {
                WheelZoomInCount = 0;
                zoom = "actViewZoomIn";
            } else
                ++WheelZoomInCount;
        } else {
            WheelZoomInCount = 0;
            if (WheelZoomOutCount > 2) {
                WheelZoomOutCount = 0;
                zoom = "actViewZoomOut";
            } else
                ++WheelZoomOutCount;
        }
        if (zoom)
            if (QAction* action = viewMainAction(this, zoom))
                action->trigger();
    });
}

void TfrmModel::FSetRedraw(bool pSuspend)
{
    setUpdatesEnabled(!pSuspend);
    if (!pSuspend)
        update();
}

bool TfrmModel::FSelectAndCenter(const QString& pObjectOccID)
{
    return kfgGuarded("TfrmModel::FSelectAndCenter", false, [&] {
        comTObj* target = FFindOccurrence(this, pObjectOccID);
        if (!target)
            return false;
        FDeselectAll();
        target->SetcSelected(true);
        target->cFirstSelected = true;
        const int x = target->Left + target->Width / 2 + HorzScrollBar->value() - ClientWidth() / 2;
        const int y = target->Top + target->Height / 2 + VertScrollBar->value() - ClientHeight() / 2;
        FScrollTo(Qt::Horizontal, std::max(0, x));
        FScrollTo(Qt::Vertical, std::max(0, y));
        cInvalidate();
        return true;
    });
}

void TfrmModel::FCenterOn(const QPoint& pPoint)
{
    FScrollTo(Qt::Horizontal, std::max(0, pPoint.x() - ClientWidth() / 2));
    FScrollTo(Qt::Vertical, std::max(0, pPoint.y() - ClientHeight() / 2));
}

QPoint TfrmModel::FMousePos() const
{
    const QPoint screen = CursorScreenPos ? CursorScreenPos() : QCursor::pos();
    return screen - cClientOrigin();
}

QPoint TfrmModel::FMouseWorkPos() const
{
    const QPoint client = FMousePos();
    return {client.x() > 0 ? client.x() + HorzScrollBar->value() : client.x(),
            client.y() > 0 ? client.y() + VertScrollBar->value() : client.y()};
}

QRect TfrmModel::FMouseWorkRect() const
{
    const QPoint work = FMouseWorkPos();
    return QRect(QPoint(work.x() - 32, work.y() - 32), QPoint(work.x() + 32, work.y() + 32));
}

bool TfrmModel::FMouseInWorkArea() const
{
    const QPoint work = FMouseWorkPos();
    return work.x() > 10 && work.y() > 10;
}

QPoint TfrmModel::FClientToScreen(const QPoint& pPoint) const
{
    return cClientOrigin() + pPoint;
}
