#pragma once

// A drag of one explorer row as a person makes it: the row pressed, the mouse moved with the button
// held (which starts Qt's own drag of the row), then let go over the target. Offscreen the window
// system carries nothing between windows, so the platform's enter, move and drop events are sent
// to the tree's viewport with the started drag's data, as the window system would send them.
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

    // Press on the source row, move to the target row with the button held, release. False when no
    // drag started. The drag's data is kept: Qt deletes the drag itself once it is over.
    bool start(QTreeWidgetItem* pSource, QTreeWidgetItem* pTarget);
    // Enters the tree at the target row and moves over it: whether the drop is offered there.
    bool over();
    // Drops on the target row.
    void drop();

    // Where the target row is now: entering the tree folds the dragged row, which can move it.
    QPoint target() const;
    const QMimeData* data() const { return mData.get(); }

private:
    TfrmMDI& mWindow;
    QTreeWidgetItem* mTarget = nullptr;
    std::unique_ptr<QMimeData> mData;
};

}  // namespace vimotest
