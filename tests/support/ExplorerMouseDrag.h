#pragma once

// A drag of one explorer row as a person makes it: the row pressed, the mouse moved with the button
// held (which starts Qt's own drag of the row), the platform's drag events as the pointer goes over
// the tree, the drop, and the button let go. Offscreen the window system carries no drag, so the
// events it would deliver to the main window (enter, move, leave, drop, with the started drag's data)
// are handed to that window, which routes them to the widget under the pointer as it does for the
// platform's own.
#include <QMimeData>
#include <QPoint>

#include <memory>

class QTreeWidgetItem;
class TfrmMDI;

namespace vimotest {

class ExplorerMouseDrag
{
public:
    explicit ExplorerMouseDrag(TfrmMDI& pWindow) : mWindow(pWindow) {}
    // A button still held is let go: nothing of the drag outlives the test.
    ~ExplorerMouseDrag();

    // Presses the source row and moves with the button held to the point of the tree's viewport,
    // where the drag starts. False when no drag started. The drag's data is kept: Qt deletes the
    // drag itself once its run is over.
    bool start(QTreeWidgetItem* pSource, const QPoint& pTo);
    // start() towards the target row, then the pointer enters the tree there and, when entering
    // folded the dragged row and moved the target, follows the target row: whether the drop is
    // offered. False, with the drag over the tree, when the fold hid the target row.
    bool onto(QTreeWidgetItem* pSource, QTreeWidgetItem* pTarget);

    // A drag that another window or program started, carrying this data; no button of ours is held.
    void carry(std::unique_ptr<QMimeData> pData);

    // The platform's events at points of the tree's viewport; whether the drop is offered there.
    bool enter(const QPoint& pAt);
    bool move(const QPoint& pAt);
    void leave();
    // The button let go: the platform drops where the last move was accepted, else the drag ends
    // with a leave. Whether it dropped.
    bool drop();
    // Lets the button go where the pointer is.
    void release();
    // A drag let go where no drop is offered, and the button released.
    void cancel();

    QPoint at() const { return mAt; }
    const QMimeData* data() const { return mData.get(); }

private:
    TfrmMDI& mWindow;
    std::unique_ptr<QMimeData> mData;
    QPoint mAt;
    bool mHeld = false;
    bool mInside = false;
    bool mOffered = false;
};

}  // namespace vimotest
