// The model window's life: its first values, showing and activating it, the key release, the
// close, and the work area and caption that follow the zoom and the model.
#include "editor/TfrmModel.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "methodology/kClassMethodology.h"
#include "platform/kScreenCursors.h"
#include "util/kfgMessages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QShowEvent>

#include <algorithm>
#include <cmath>

namespace {

// Drawing area of a model at 100 %, in each direction (model units).
constexpr int kLifeWorkArea = 32000;
// The editing cursor the main window loads into the screen's cursor table.
constexpr int kLifeEditCursor = 5;

// The window's key code of a released key: the navigation keys by their virtual-key codes, the
// printable keys by their character.
int lifeKeyCode(int pQtKey)
{
    switch (pQtKey) {
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    default: return pQtKey < 256 ? pQtKey : 0;
    }
}

// Hands the key releases of the window and of its drawing area to FormKeyUp.
class LifeKeyUpFilter : public QObject
{
public:
    explicit LifeKeyUpFilter(TfrmModel* pWindow) : QObject(pWindow), mWindow(pWindow) {}

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(pEvent);
            if (!key->isAutoRepeat())
                mWindow->FormKeyUp(lifeKeyCode(key->key()));
        }
        return QObject::eventFilter(pWatched, pEvent);
    }

private:
    TfrmModel* mWindow;
};

// The hourglass while the window prepares itself to be shown.
struct LifeHourglass
{
    LifeHourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~LifeHourglass() { QApplication::restoreOverrideCursor(); }
    LifeHourglass(const LifeHourglass&) = delete;
    LifeHourglass& operator=(const LifeHourglass&) = delete;
};

}  // namespace

void TfrmModel::FormCreate()
{
    try {
        LockHeld = false;
        Changed = false;
        SetZoom(75.0);
        PrintScale = 100;
        setCursor(kScreenCursors::cGet(kLifeEditCursor));
        CurrentObject = nullptr;
        CurrentCxn = nullptr;
        RecentInput = false;
        ObjectButtonDown = false;
        MouseIsDown = false;
        SelectionRectVisible = false;
        GhostVisible = false;
        GhostPointValid = false;
        KeyMoveActive = false;
        AutoConnectObject = nullptr;
        GhostPoint = QPoint(-9000, -9000);
        ScrollFreezeSaved = false;
        ScrollFreezeWasOn = false;
        if (!findChild<QObject*>(QStringLiteral("lifeKeyUp"), Qt::FindDirectChildrenOnly)) {
            auto* keyUp = new LifeKeyUpFilter(this);
            keyUp->setObjectName(QStringLiteral("lifeKeyUp"));
            installEventFilter(keyUp);
            if (QWidget* canvas = findChild<QWidget*>(QStringLiteral("pnlCanvas"), Qt::FindDirectChildrenOnly))
                canvas->installEventFilter(keyUp);
        }
        FResizeWorkArea(this);
        HWheelAccum = 0;
        HWheelBurst = false;
        const int lines = QApplication::wheelScrollLines();
        WheelScrollChars = lines > 0 ? lines : 3;
        FSetSpanishCaptions();
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    }
}

void TfrmModel::FormShow()
{
    try {
        const LifeHourglass hourglass;
        MouseIsDown = false;
        ObjectButtonDown = false;
        MoveCxnSelectPending = false;
        KeyMoveActive = false;
        CxnEndArmed = false;
        GhostVisible = false;
        GhostPointValid = false;
        GroupUnderPress = false;
        ShapeOverCxn = false;
        ObjectDragStarted = false;
        SelectionRectVisible = false;
        HoverFlag = false;
        MoveFirstStep = true;
        LastMouseButton = 1;
        LastDefaultDocks[0] = 0;
        LastDefaultDocks[1] = 0;
        FlowCacheClear();
        HoverZone = -1;
        LastClickedControl = nullptr;
        WheelZoomInCount = 0;
        WheelZoomOutCount = 0;
        FCaptionUpdate();
        FormActivate();
        EditMode = 0;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    }
}

void TfrmModel::FormActivate()
{
    try {
        // The start-up window shows no model: the explorer stays where it is.
        if (!ModelID.isEmpty() && OnExplorerSync)
            OnExplorerSync(ModelID);
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    }
}

void TfrmModel::FormKeyUp(int pKey)
{
    try {
        if (pKey < 33 || pKey > 40)
            return;
        KeyMoveActive = false;
        FFloatingPaletteRefresh();
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    }
}

void TfrmModel::FormClose()
{
    try {
        // The results are the main window's concern: it decided before closing.
        cDBModelSave();
        cDBModelClose();
        // Relationships point at objects: they go first.
        for (comTCxn* connector : cConnectors())
            cFreeConnector(connector);
        for (comTObj* object : cObjects())
            cFreeObject(object);
        cJournalCommit();
        CurrentCxn = nullptr;
        LastClickedControl = nullptr;
        PressGroupObject = nullptr;
        AutoConnectObject = nullptr;
        if (comTDock1) {
            comTDock1->cOriginObj = nullptr;
            comTDock1->cDestinyObj = nullptr;
            comTDock1->cCxn = nullptr;
        }
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    }
}

void TfrmModel::FFloatingPaletteRefresh()
{
    FHideFloatingPalette(this);
    if (EditMode != 0 && EditMode != 7)
        return;
    if (comTObj* single = FGetSingleSelected())
        FShowFloatingPalette(this, single);
}

void TfrmModel::FResizeWorkArea(TfrmModel* pWindow)
{
    if (!pWindow)
        return;
    try {
        FHideFloatingPalette(pWindow);
    } catch (...) {
        // The work area is sized whatever the palette does.
    }
    // A scroll bar's range and page make the whole extent: 32000 model units at every zoom.
    const int extent = int(std::lround(pWindow->Zoom * kLifeWorkArea / 100.0));
    const int pageX = std::max(1, pWindow->ClientWidth());
    const int pageY = std::max(1, pWindow->ClientHeight());
    pWindow->HorzScrollBar->setPageStep(pageX);
    pWindow->VertScrollBar->setPageStep(pageY);
    pWindow->HorzScrollBar->setRange(0, std::max(0, extent - pageX));
    pWindow->VertScrollBar->setRange(0, std::max(0, extent - pageY));
}

void TfrmModel::FCaptionUpdate()
{
    setWindowTitle(FModelTitle(ModelName, ModelType, ModelLevel) + QStringLiteral("   |"));
}

void TfrmModel::showEvent(QShowEvent* pEvent)
{
    QWidget::showEvent(pEvent);
    if (!pEvent->spontaneous())
        FormShow();
}

void TfrmModel::changeEvent(QEvent* pEvent)
{
    QWidget::changeEvent(pEvent);
    if (pEvent->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        FormActivate();
}

void TfrmModel::closeEvent(QCloseEvent* pEvent)
{
    FormClose();
    pEvent->accept();
}
