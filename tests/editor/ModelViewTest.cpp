// Scrolling, the wheel and bringing an occurrence into view, driven through the scroll bars and
// synthesised wheel and key events on an offscreen window.
#include "editor/TfrmModel.h"

#include "diagram/comTObj.h"
#include "support/ObjControlSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <memory>
#include <vector>

namespace {

// A stand-in for the main window: the actions the model window reaches, and the window inside.
struct ViewHost
{
    ViewHost()
    {
        // The actions are found by object name among the host's children, so each name must be set
        // exactly, and they exist before the window is made.
        for (const char* name : {"actViewFreezedLanes", "actViewZoomIn", "actViewZoomOut"}) {
            auto* action = new QAction(&host);
            action->setObjectName(QLatin1String(name));
            host.addAction(action);
        }
        // A QAction that is not checkable ignores setChecked, and the frozen state could then not
        // be followed.
        freeze()->setCheckable(true);
        QObject::connect(action("actViewZoomIn"), &QAction::triggered, [this] { ++zoomIns; });
        QObject::connect(action("actViewZoomOut"), &QAction::triggered, [this] { ++zoomOuts; });
        // The host owns the window as its child; the raw pointers kept here stay valid as long as
        // the ViewHost does.
        window = new TfrmModel(&host);
        host.resize(816, 616);
        // This size leaves a client area of 800 by 600, which the centring test relies on.
        window->setGeometry(0, 0, 816, 616);
        // A hidden widget gets its resize only when shown: lay the drawing area out now.
        QResizeEvent resized(window->size(), QSize());
        QCoreApplication::sendEvent(window, &resized);
        TfrmModel::FResizeWorkArea(window);
        // Pins the horizontal wheel to three line steps per notch, so the expected positions do
        // not depend on the machine's settings.
        window->WheelScrollChars = 3;
        // Far outside the 800 by 600 client area, so the scroll bars get a range worth testing.
        // The view is unscrolled here, so 2000 and 1500 are also its place in the work area.
        object = window->cAddObject(viewObject(2000, 1500));
        object->cObjectOccID = QStringLiteral("S-FAR");
    }

    // The position is in client pixels of the view as it is scrolled when the control is added.
    // The caller owns the control until it is passed to cAddObject.
    std::unique_ptr<comTObj> viewObject(int pLeft, int pTop)
    {
        auto control = std::make_unique<comTObj>(window);
        control->cSetMethodology(&objtest::standardMethodology());
        control->SetcObjectType(10);
        control->Left = pLeft;
        control->Top = pTop;
        control->Width = 100;
        control->Height = 60;
        control->Visible = true;
        return control;
    }

    QAction* action(const char* pName) { return host.findChild<QAction*>(QLatin1String(pName)); }
    QAction* freeze() { return action("actViewFreezedLanes"); }

    // Sends the event straight to the window and returns once it is handled. The angle is in Qt's
    // units, 120 to a notch, with positive y away from the user; the pixel delta stays empty.
    void wheel(QPoint pAngle, Qt::KeyboardModifiers pShift = Qt::NoModifier)
    {
        const QPointF at(200, 200);
        QWheelEvent event(at, window->mapToGlobal(at), QPoint(), pAngle, Qt::NoButton, pShift, Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(window, &event);
    }

    QWidget host;
    TfrmModel* window = nullptr;
    comTObj* object = nullptr;
    int zoomIns = 0;
    int zoomOuts = 0;
};

}  // namespace

// A click in the track moves by singleStep rather than pageStep, and a dragged thumb changes
// value() only on release. Each move of the bar must show up as the opposite move of the object's
// Top.
TEST(ModelView, PageClickScrollsOneLineAndTheThumbMovesTheViewOnlyWhenReleased)
{
    ViewHost view;
    QScrollBar* bar = view.window->VertScrollBar;
    // The range has to have room for the drag to 500 below.
    ASSERT_GT(bar->maximum(), 1000);
    const int step = bar->singleStep();
    ASSERT_GT(step, 0);
    // Were the two steps equal, a page click could not be told from a line step.
    ASSERT_LT(step, bar->pageStep());

    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar->value(), step);
    EXPECT_EQ(view.object->Top, 1500 - step) << "the controls move with the view";
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(view.object->Top, 1500);

    // While the slider is down only its position changes. Releasing it commits the 500, which
    // takes Top from 1500 to 1000.
    bar->setSliderDown(true);
    bar->setSliderPosition(500);
    EXPECT_EQ(bar->value(), 0) << "dragging the thumb does not scroll yet";
    EXPECT_EQ(view.object->Top, 1500);
    bar->setSliderDown(false);
    EXPECT_EQ(bar->value(), 500);
    EXPECT_EQ(view.object->Top, 1000);

    // Top and bottom go to the ends of the range, the controls with them.
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(view.object->Top, 1500);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(view.object->Top, 1500 - bar->maximum());
}

// A scroll moves every object with the view and writes to none: each keeps its place in the work
// area as it was, the window hears of no move, and each shows, is hit and is painted where its
// place less the view's shift falls; an object added in a scrolled view stands where it was
// placed, and scrolling back brings every object back to its own pixels. Before, every step of a
// scroll wrote the place of every object.
TEST(ModelView, AScrollStepMovesEveryObjectWithoutWritingAny)
{
    ViewHost view;
    std::vector<comTObj*> objects{view.object};
    // The six stand from (120, 80) to (870, 530), 150 and 90 apart and each 100 by 60, so none
    // covers another's centre in the hit check.
    for (int i = 0; i < 6; ++i)
        objects.push_back(view.window->cAddObject(view.viewObject(120 + 150 * i, 80 + 90 * i)));
    // The rows mix both bars and both directions, and the last two bring each bar back to its
    // minimum, which the checks after the loop need.
    const struct
    {
        Qt::Orientation Bar;
        QAbstractSlider::SliderAction Action;
        int Times;
    } steps[] = {{Qt::Vertical, QAbstractSlider::SliderSingleStepAdd, 3},
                 {Qt::Horizontal, QAbstractSlider::SliderSingleStepAdd, 5},
                 {Qt::Vertical, QAbstractSlider::SliderPageStepAdd, 2},
                 {Qt::Horizontal, QAbstractSlider::SliderSingleStepSub, 1},
                 {Qt::Vertical, QAbstractSlider::SliderToMinimum, 1},
                 {Qt::Horizontal, QAbstractSlider::SliderToMinimum, 1}};
    // Two records per object: the stored numbers, which must stay identical, and the client
    // position plus the scroll, which must stay constant although both parts change. An object at
    // Top 80 reads 80 - v once the vertical bar stands at v, and the sum is 80 again.
    std::vector<QPoint> kept, work;
    const auto scroll = [&] { return QPoint(view.window->HorzScrollBar->value(), view.window->VertScrollBar->value()); };
    for (const comTObj* o : objects) {
        kept.emplace_back(o->Left.cKept(), o->Top.cKept());
        work.push_back(QPoint(o->Left, o->Top) + scroll());
    }
    comTObj* placed = nullptr;
    QPoint placedWork;
    for (const auto& step : steps) {
        SCOPED_TRACE(int(step.Action));
        QScrollBar* bar = step.Bar == Qt::Horizontal ? view.window->HorzScrollBar : view.window->VertScrollBar;
        for (int i = 0; i < step.Times; ++i)
            bar->triggerAction(step.Action);
        for (size_t i = 0; i < objects.size(); ++i) {
            const comTObj* o = objects[i];
            EXPECT_EQ(QPoint(o->Left.cKept(), o->Top.cKept()), kept[i]) << "object " << i << " was written";
            EXPECT_EQ(QPoint(o->Left, o->Top) + scroll(), work[i]) << "object " << i << " left its place";
            const QPoint centre(o->Left + o->Width / 2, o->Top + o->Height / 2);
            // A centre scrolled out of the client area cannot be pointed at, so the hit check is
            // skipped for it.
            if (QRect(0, 0, view.window->ClientWidth(), view.window->ClientHeight()).contains(centre)) {
                EXPECT_EQ(view.window->FObjectAtPoint(centre, nullptr), o) << "object " << i << " is not hit at its centre";
            }
        }
        // Runs once, after the first step that leaves the view scrolled; at zero scroll, client
        // and work positions would coincide and prove nothing.
        if (!placed && scroll() != QPoint(0, 0)) {
            // Placed at client pixels of the scrolled view, it keeps them and its place in the work area.
            placed = view.window->cAddObject(view.viewObject(300, 200));
            EXPECT_EQ(QPoint(placed->Left, placed->Top), QPoint(300, 200));
            placedWork = QPoint(300, 200) + scroll();
        }
        if (placed) {
            EXPECT_EQ(QPoint(placed->Left, placed->Top) + scroll(), placedWork);
        }
    }
    ASSERT_EQ(scroll(), QPoint(0, 0));
    // Guards the dereference below and shows that the scrolled placement really took place.
    ASSERT_TRUE(placed);
    EXPECT_EQ(QPoint(placed->Left, placed->Top), placedWork);
    for (size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(QPoint(objects[i]->Left, objects[i]->Top), work[i]);
}

TEST(ModelView, FrozenLanesAreOffDuringAScrollAndComeBackAtItsEnd)
{
    // Both starting states are needed: with the lanes frozen alone, code that simply switched them
    // on at the end would pass too.
    for (const bool frozen : {true, false}) {
        ViewHost view;
        view.host.show();
        // The mouse press needs a bar that is shown and laid out, since the point is taken from
        // its size.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view.host));
        view.freeze()->setChecked(frozen);
        QScrollBar* bar = view.window->VertScrollBar;
        // A press in the track below the thumb: a page click.
        const QPoint track(bar->width() / 2, bar->height() - 40);
        // Press and release are sent apart so that the state in the middle of the scroll can be
        // checked.
        QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, track);
        EXPECT_FALSE(view.freeze()->isChecked()) << frozen;
        EXPECT_EQ(bar->value(), bar->singleStep()) << "one line, not a page";
        QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, track);
        EXPECT_EQ(view.freeze()->isChecked(), frozen);
        EXPECT_FALSE(view.window->ScrollFreezeSaved);

        // The same through the window's scroll steps.
        view.window->FScrollMessage(Qt::Horizontal, 1);
        EXPECT_FALSE(view.freeze()->isChecked());
        view.window->FScrollMessage(Qt::Horizontal, 1);
        view.window->FScrollMessage(Qt::Horizontal, 8);
        EXPECT_EQ(view.freeze()->isChecked(), frozen);
        EXPECT_EQ(view.window->HorzScrollBar->value(), 2 * view.window->HorzScrollBar->singleStep());
    }
}

// Deltas add up until they make 120, each full notch moves three lines, and the rest is carried in
// HWheelAccum. For {100, 100, 100} the sum reaches 200, leaving 80 after one notch, then 180,
// leaving 60 after the second: six lines, remainder 60. The remainder keeps its sign, so -130
// gives -3 lines and -10.
TEST(ModelView, HorizontalWheelScrollsWholeNotchesOnly)
{
    struct Case
    {
        std::vector<int> rightwards;  // wheel deltas, positive to the right
        int lines;                    // line steps the view moves (right positive)
        int remainder;
    };
    const Case cases[] = {
        {{60, 60}, 3, 0},
        {{60}, 0, 60},
        {{-240}, -6, 0},
        {{60, -60}, 0, 0},
        {{100, 100, 100}, 6, 60},
        {{-130}, -3, -10},
    };
    for (const Case& c : cases) {
        ViewHost view;
        QScrollBar* bar = view.window->HorzScrollBar;
        const int step = bar->singleStep();
        // Starting away from zero leaves room for the leftward cases, which would otherwise stop
        // at the minimum. Left is read after this scroll, so it is the base for the comparison.
        view.window->FScrollTo(Qt::Horizontal, 800);
        const int left = view.object->Left;
        // Qt counts a horizontal angle as positive to the left, so the sign is turned round.
        for (int delta : c.rightwards)
            view.wheel(QPoint(-delta, 0));
        EXPECT_EQ(bar->value(), 800 + c.lines * step) << c.rightwards.size();
        EXPECT_EQ(view.object->Left, left - c.lines * step);
        EXPECT_EQ(view.window->HWheelAccum, c.remainder);
        EXPECT_FALSE(view.window->HWheelBurst);
        EXPECT_TRUE(view.window->updatesEnabled()) << "redrawing is back on after a burst";
    }
}

TEST(ModelView, WheelScrollsAndEveryFourthCtrlNotchZooms)
{
    {
        ViewHost view;
        view.wheel(QPoint(0, -120));
        EXPECT_EQ(view.window->VertScrollBar->value(), view.window->VertScrollBar->singleStep());
        EXPECT_EQ(view.object->Top, 1500 - view.window->VertScrollBar->singleStep());
        // The delta is still vertical; the Alt modifier alone sends it to the horizontal bar.
        view.wheel(QPoint(0, -120), Qt::AltModifier);
        EXPECT_EQ(view.window->HorzScrollBar->value(), view.window->HorzScrollBar->singleStep());
        view.wheel(QPoint(0, 120));
        EXPECT_EQ(view.window->VertScrollBar->value(), 0);
        EXPECT_EQ(view.zoomIns + view.zoomOuts, 0);
    }
    struct Case
    {
        std::vector<int> notches;  // +1 away from the user, -1 towards
        int zoomIns;
        int zoomOuts;
    };
    // Four notches the same way make one zoom and the count then starts again, so eight give two.
    // A notch the other way clears the count: were it merely subtracted, {1, 1, 1, -1, 1, 1, 1}
    // would reach four and zoom.
    const Case cases[] = {
        {{1, 1, 1}, 0, 0},
        {{1, 1, 1, 1}, 1, 0},
        {{1, 1, 1, -1, 1, 1, 1}, 0, 0},
        {{1, 1, 1, 1, 1, 1, 1, 1}, 2, 0},
        {{-1, -1, -1, -1, 1}, 0, 1},
    };
    for (const Case& c : cases) {
        // A new window for each case keeps leftover notches from counting towards the next one.
        ViewHost view;
        for (int notch : c.notches)
            view.wheel(QPoint(0, 120 * notch), Qt::ControlModifier);
        EXPECT_EQ(view.zoomIns, c.zoomIns) << c.notches.size();
        EXPECT_EQ(view.zoomOuts, c.zoomOuts) << c.notches.size();
        EXPECT_EQ(view.window->VertScrollBar->value(), 0) << "Ctrl+wheel does not scroll";
    }
}

// In these edit modes the wheel is dropped, not put off: no bar moves, and the Ctrl notches are
// not counted either. Four of them are sent because that is the number that would otherwise zoom.
TEST(ModelView, WheelDoesNothingWhileTheMouseIsBusy)
{
    for (const int mode : {1, 5, 9}) {
        ViewHost view;
        view.window->EditMode = mode;
        view.wheel(QPoint(0, -120));
        view.wheel(QPoint(0, -120), Qt::AltModifier);
        for (int i = 0; i < 4; ++i)
            view.wheel(QPoint(0, 120), Qt::ControlModifier);
        EXPECT_EQ(view.window->VertScrollBar->value(), 0) << mode;
        EXPECT_EQ(view.window->HorzScrollBar->value(), 0) << mode;
        EXPECT_EQ(view.window->WheelZoomInCount, 0) << mode;
        EXPECT_EQ(view.zoomIns, 0) << mode;
        EXPECT_EQ(view.object->Top, 1500) << mode;
    }
}

TEST(ModelView, SelectAndCenterScrollsTheOccurrenceToTheMiddle)
{
    struct Case
    {
        QPoint at;
        QPoint scroll;
    };
    // The object is 100 by 60, so at (2000, 1500) its centre is (2050, 1530); less half the client
    // area, (400, 300), that gives a scroll of (1650, 1230). At (50, 40) the result would be
    // (-300, -230), and the bars stay at zero.
    const Case cases[] = {{{50, 40}, {0, 0}}, {{2000, 1500}, {1650, 1230}}};
    for (const Case& c : cases) {
        ViewHost view;
        ASSERT_EQ(view.window->ClientWidth(), 800);
        ASSERT_EQ(view.window->ClientHeight(), 600);
        comTObj* other = view.window->cAddObject(view.viewObject(10, 10));
        // Selected beforehand to show that the found occurrence replaces the selection instead of
        // joining it.
        other->SetcSelected(true);
        view.object->Left = c.at.x();
        view.object->Top = c.at.y();
        ASSERT_TRUE(view.window->FSelectAndCenter(QStringLiteral("S-FAR")));
        EXPECT_EQ(QPoint(view.window->HorzScrollBar->value(), view.window->VertScrollBar->value()), c.scroll);
        EXPECT_EQ(QPoint(view.object->Left, view.object->Top), c.at - c.scroll);
        EXPECT_TRUE(view.object->cSelected());
        EXPECT_TRUE(view.object->cFirstSelected);
        EXPECT_FALSE(other->cSelected());
        // An unknown occurrence ID is reported by the return value.
        EXPECT_FALSE(view.window->FSelectAndCenter(QStringLiteral("S-NONE")));
    }
    ViewHost view;
    // Horizontally 5000 - 400 gives 4600; vertically 200 - 300 is negative, so the bar stays at 0.
    view.window->FCenterOn(QPoint(5000, 200));
    EXPECT_EQ(view.window->HorzScrollBar->value(), 4600);
    EXPECT_EQ(view.window->VertScrollBar->value(), 0);
}

TEST(ModelView, PointerHelpersAddTheScrollOnlyToPositiveCoordinates)
{
    ViewHost view;
    view.window->FScrollTo(Qt::Horizontal, 100);
    view.window->FScrollTo(Qt::Vertical, 50);
    QPoint client(10, 20);
    // Replaces the real cursor. The lambda holds client by reference, so assigning to client later
    // moves the pointer for the calls that follow.
    view.window->CursorScreenPos = [&] { return view.window->cClientOrigin() + client; };
    EXPECT_EQ(view.window->FMousePos(), QPoint(10, 20));
    EXPECT_EQ(view.window->FMouseWorkPos(), QPoint(110, 70));
    // The rectangle reaches 32 pixels to each side of the work position (110, 70): 78 to 142
    // across and 38 to 102 down.
    EXPECT_EQ(view.window->FMouseWorkRect(), QRect(QPoint(78, 38), QPoint(142, 102)));
    EXPECT_TRUE(view.window->FMouseInWorkArea());
    EXPECT_EQ(view.window->FClientToScreen(client), view.window->cClientOrigin() + client);
    // Zero does not count as positive: x stays 0 instead of becoming 100, and y stays -5, which
    // puts the pointer outside the work area.
    client = QPoint(0, -5);
    EXPECT_EQ(view.window->FMouseWorkPos(), QPoint(0, -5));
    EXPECT_FALSE(view.window->FMouseInWorkArea());
}

// The window has to refuse the close itself, so both ways in are tried: the key sent to its MDI
// frame and a direct close(), which returns false when the close event is ignored.
TEST(ModelView, CtrlF4LeavesTheModelWindowOpen)
{
    QMdiArea area;
    area.resize(900, 700);
    auto* window = new TfrmModel;
    QMdiSubWindow* frame = area.addSubWindow(window);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    frame->show();
    area.setActiveSubWindow(frame);
    QTest::keyClick(frame, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_FALSE(frame->close());
    // Lets queued events run first, so that a close still pending would show in the checks below.
    QCoreApplication::processEvents();
    EXPECT_EQ(area.subWindowList().size(), 1);
    EXPECT_TRUE(frame->isVisible());
}
