#include "ExplorerMouseDrag.h"

#include "app/FormMDI.h"

#include <QApplication>
#include <QDateTime>
#include <QDrag>
#include <QDropEvent>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

namespace vimotest {

namespace {

constexpr Qt::DropActions kActions = Qt::CopyAction | Qt::MoveAction;

}  // namespace

ExplorerMouseDrag::~ExplorerMouseDrag()
{
    cancel();
}

void ExplorerMouseDrag::cancel()
{
    leave();
    release();
}

void ExplorerMouseDrag::carry(std::unique_ptr<QMimeData> pData)
{
    cancel();
    mData = std::move(pData);
}

bool ExplorerMouseDrag::start(QTreeWidgetItem* pSource, const QPoint& pTo)
{
    // The last drag is over before the next press.
    cancel();
    mData.reset();
    QTreeWidget* tree = mWindow.treProcessExplorer;
    QWidget* viewport = tree->viewport();
    if (!pSource || !QTest::qWaitForWindowExposed(&mWindow))
        return false;
    tree->scrollToItem(pSource);
    const QRect sourceRow = tree->visualItemRect(pSource);
    // On the node's text, where a press selects it.
    const QPoint press(sourceRow.left() + 20, sourceRow.center().y());
    // A person pauses before pressing: never the second click of a double click.
    mWindow.LastTreeClickTime = QDateTime();
    const QList<QDrag*> before = tree->findChildren<QDrag*>();
    QTest::mousePress(viewport, Qt::LeftButton, {}, press);
    mHeld = true;
    mAt = press;
    if (mWindow.ExplorerServices.ProcessExplorer.CurrentNode != pSource)
        return false;
    // A first small step with the button held, then on to where the drag goes.
    QTest::mouseMove(viewport, press + QPoint(4, 0));
    QTest::mouseMove(viewport, pTo);
    mAt = pTo;
    QDrag* drag = nullptr;
    for (QDrag* candidate : tree->findChildren<QDrag*>())
        if (!before.contains(candidate))
            drag = candidate;
    if (!drag || !drag->mimeData())
        return false;
    mData = std::make_unique<QMimeData>();
    for (const QString& format : drag->mimeData()->formats())
        mData->setData(format, drag->mimeData()->data(format));
    return true;
}

bool ExplorerMouseDrag::onto(QTreeWidgetItem* pSource, QTreeWidgetItem* pTarget)
{
    QTreeWidget* tree = mWindow.treProcessExplorer;
    if (!pSource || !pTarget)
        return false;
    tree->scrollToItem(pSource);
    const QRect targetRow = tree->visualItemRect(pTarget);
    if (!tree->viewport()->rect().contains(targetRow.center()) || !start(pSource, targetRow.center()))
        return false;
    const bool entered = enter(mAt);
    // Entering folds the dragged row, which can move the target row or hide it.
    const QRect target = tree->visualItemRect(pTarget);
    if (target.isEmpty())
        return false;
    return target.contains(mAt) ? entered : move(target.center());
}

// The events go to the main window as the platform delivers them; the window gives them to the
// widget under the pointer that takes drops, in that widget's coordinates.
bool ExplorerMouseDrag::enter(const QPoint& pAt)
{
    if (!mData)
        return false;
    QWidget* viewport = mWindow.treProcessExplorer->viewport();
    mAt = pAt;
    mInside = true;
    mOffered = false;
    QDragEnterEvent event(viewport->mapTo(&mWindow, pAt), kActions, mData.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(mWindow.windowHandle(), &event);
    // The platform follows an enter with a move to the same point.
    return move(pAt);
}

bool ExplorerMouseDrag::move(const QPoint& pAt)
{
    if (!mData || !mInside)
        return false;
    QWidget* viewport = mWindow.treProcessExplorer->viewport();
    mAt = pAt;
    QDragMoveEvent event(viewport->mapTo(&mWindow, pAt), kActions, mData.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(mWindow.windowHandle(), &event);
    mOffered = event.isAccepted();
    return mOffered;
}

void ExplorerMouseDrag::leave()
{
    if (!mInside)
        return;
    mInside = false;
    QDragLeaveEvent event;
    QCoreApplication::sendEvent(mWindow.windowHandle(), &event);
}

bool ExplorerMouseDrag::drop()
{
    if (!mData || !mInside)
        return false;
    if (!mOffered) {
        leave();
        return false;
    }
    mInside = false;
    QWidget* viewport = mWindow.treProcessExplorer->viewport();
    QDropEvent event(QPointF(viewport->mapTo(&mWindow, mAt)), kActions, mData.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(mWindow.windowHandle(), &event);
    return event.isAccepted();
}

void ExplorerMouseDrag::release()
{
    if (!mHeld)
        return;
    mHeld = false;
    QTest::mouseRelease(mWindow.treProcessExplorer->viewport(), Qt::LeftButton, {}, mAt);
}

}  // namespace vimotest
