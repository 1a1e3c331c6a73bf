// Placing the object the sidebar prepared: the press on the drawing area in placing mode, the
// ghost point and the selection helpers the placement shares with the other mouse operations.

#include "editor/TfrmModel.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"

#include <QCursor>
#include <QEvent>
#include <QMouseEvent>

namespace {

// Hands the drawing area's presses to the window, in client coordinates.
class kPlaceCanvasInput : public QObject
{
public:
    explicit kPlaceCanvasInput(TfrmModel* pWindow) : QObject(pWindow), FWindow(pWindow) {}

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() != QEvent::MouseButtonPress)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(pEvent);
        const QPoint at = mouse->position().toPoint();
        FWindow->FormMouseDown(mouse->button(), mouse->modifiers(), at.x(), at.y());
        return false;
    }

private:
    TfrmModel* FWindow;
};

}  // namespace

void TfrmModel::FPlaceInstall()
{
    if (auto* canvas = findChild<QWidget*>(QStringLiteral("pnlCanvas"), Qt::FindDirectChildrenOnly))
        canvas->installEventFilter(new kPlaceCanvasInput(this));
}

void TfrmModel::FSetGhostPoint(int pX, int pY)
{
    GhostPoint = QPoint(pX, pY);
    cInvalidate();
}

QPoint TfrmModel::FMousePos() const
{
    return QCursor::pos() - cClientOrigin();
}

void TfrmModel::FormMouseDown(Qt::MouseButton pButton, Qt::KeyboardModifiers pShift, int pX, int pY)
{
    RecentInput = true;
    Q_UNUSED(pShift);
    Q_UNUSED(pX);
    Q_UNUSED(pY);
    if (EditMode == 3 && pButton != Qt::LeftButton)
        FSetEditMode(0);
}
