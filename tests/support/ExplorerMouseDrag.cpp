#include "ExplorerMouseDrag.h"

#include "app/FormMDI.h"

#include <QApplication>
#include <QDateTime>
#include <QDrag>
#include <QDropEvent>
#include <QTest>
#include <QTreeWidget>

namespace vimotest {

bool ExplorerMouseDrag::start(QTreeWidgetItem* pSource, QTreeWidgetItem* pTarget)
{
    mData.reset();
    QTreeWidget* tree = mWindow.treProcessExplorer;
    QWidget* viewport = tree->viewport();
    if (!pSource || !pTarget || !QTest::qWaitForWindowExposed(&mWindow))
        return false;
    tree->scrollToItem(pSource);
    const QRect sourceRow = tree->visualItemRect(pSource);
    const QPoint press(sourceRow.left() + 20, sourceRow.center().y());
    // Never read as the second click of a double click.
    mWindow.LastTreeClickTime = QDateTime();
    QTest::mousePress(viewport, Qt::LeftButton, {}, press);
    if (mWindow.Services.ProcessExplorer.CurrentNode != pSource)
        return false;
    tree->scrollToItem(pTarget);
    mTarget = pTarget;
    QTest::mouseMove(viewport, press + QPoint(4, 0));
    QTest::mouseMove(viewport, target());
    QDrag* drag = nullptr;
    for (QDrag* candidate : tree->findChildren<QDrag*>())
        drag = candidate;  // the newest
    if (drag && drag->mimeData()) {
        mData = std::make_unique<QMimeData>();
        for (const QString& format : drag->mimeData()->formats())
            mData->setData(format, drag->mimeData()->data(format));
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, target());
    // Kept clear of the auto-scroll band.
    mWindow.DragLastScrollMs = QDateTime::currentMSecsSinceEpoch() + 3600 * 1000;
    return mData != nullptr;
}

QPoint ExplorerMouseDrag::target() const
{
    return mTarget ? mWindow.treProcessExplorer->visualItemRect(mTarget).center() : QPoint();
}

bool ExplorerMouseDrag::over()
{
    if (!mData)
        return false;
    QWidget* viewport = mWindow.treProcessExplorer->viewport();
    const auto actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(target(), actions, mData.get(), Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    // Entering folds the dragged row: a row under it is gone and cannot be pointed at any more.
    if (mWindow.treProcessExplorer->visualItemRect(mTarget).isEmpty())
        return false;
    QDragMoveEvent move(target(), actions, mData.get(), Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &move);
    return move.isAccepted();
}

void ExplorerMouseDrag::drop()
{
    if (!mData)
        return;
    QDropEvent dropped(QPointF(target()), Qt::CopyAction | Qt::MoveAction, mData.get(), Qt::LeftButton, {});
    QApplication::sendEvent(mWindow.treProcessExplorer->viewport(), &dropped);
}

}  // namespace vimotest
