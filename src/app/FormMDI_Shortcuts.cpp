// The frame of the main window: its keyboard shortcuts with the quick links to object
// occurrences, the zoom box that mirrors and drives the open model's zoom, and the width of the
// explorer panel.

#include "app/FormMDI.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "explorer/kClassProcessExplorer.h"
#include "repository/kfgRecords.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLayout>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTreeWidget>

namespace {

// Sees the main window's own resizes and the keys that reached it unhandled.
class ShortcutsWindowFilter : public QObject
{
public:
    explicit ShortcutsWindowFilter(TfrmMDI* pWindow) : QObject(pWindow), mWindow(pWindow) {}

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pWatched == mWindow && pEvent->type() == QEvent::Resize)
            mWindow->FLayoutExplorerPanel();
        else if (pEvent->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(pEvent);
            if (mWindow->FormKeyDown(pWatched, key))
                return true;
        }
        return QObject::eventFilter(pWatched, pEvent);
    }

private:
    TfrmMDI* mWindow;
};

// The model of the occurrence; "0" unless exactly one row holds it.
QString shortcutsOccurrenceModelID(AdoQuery* pQuery, const QString& pOccurrenceID)
{
    if (kfgCountRecords(pQuery, QStringLiteral("dbObjectOcc"), QStringLiteral("ObjectOccID=:ObjectOccID"),
                        {{QStringLiteral("ObjectOccID"), pOccurrenceID}})
        != 1)
        return QStringLiteral("0");
    const QString id = kfgSelectString(pQuery, QStringLiteral("ModelID"), QStringLiteral("dbObjectOcc"),
                                       QStringLiteral("ObjectOccID=:ObjectOccID"),
                                       {{QStringLiteral("ObjectOccID"), pOccurrenceID}});
    return id.isEmpty() ? QStringLiteral("0") : id;
}

}  // namespace

void TfrmMDI::FZoomComboSync(double pPercent)
{
    const int index = kClassModelZoom::cLevelIndex(pPercent);
    ModelZoom.FZoomComboSync(pPercent);
    // The box has no item for the largest level; it then keeps what it shows.
    if (index < cboZoom->count() && index != cboZoom->currentIndex()) {
        const QSignalBlocker block(cboZoom);
        cboZoom->setCurrentIndex(index);
    }
}

void TfrmMDI::FLayoutExplorerPanel()
{
    const int windowWidth = width();
    const int panelWidth = windowWidth >= 2401 ? 463 : windowWidth >= 1201 ? 343 : 280;
    ExplorerWidth = panelWidth;
    if (auto* splitter = qobject_cast<QSplitter*>(pnlProcessExplorer->parentWidget())) {
        QList<int> sizes = splitter->sizes();
        int total = 0;
        for (int size : sizes)
            total += size;
        // Before the first layout the splitter reports no sizes: the rest of its width goes to the
        // work area, never nothing.
        total = std::max({total, splitter->width(), windowWidth});
        if (sizes.size() >= 2) {
            sizes[0] = panelWidth;
            sizes[1] = std::max(1, total - panelWidth);
            for (int i = 2; i < sizes.size(); ++i)
                sizes[i] = 0;
            splitter->setSizes(sizes);
        }
    }
    pnlProcessExplorer->resize(panelWidth, pnlProcessExplorer->height());
    // The tree stands 5 pixels in and leaves 4 on its right.
    if (QLayout* column = pnlProcessExplorer->layout())
        column->setContentsMargins(5, 0, 4, 0);
    if (TfrmModel* window = FModelWindow())
        TfrmModel::FResizeWorkArea(window);
}

bool TfrmMDI::FNavigateToOccurrence(const QString& pModelID, const QString& pOccurrenceID)
{
    if (pModelID.isEmpty() || pOccurrenceID.isEmpty())
        return false;
    Navigating = true;
    bool result = false;
    try {
        if (FExplorerNode_Select(pModelID, true)) {
            TfrmModel* window = FModelWindow();
            if (window && window->ModelID == pModelID)
                result = window->FSelectAndCenter(pOccurrenceID);
        }
    } catch (...) {
        Navigating = false;
        throw;
    }
    Navigating = false;
    return result;
}

bool TfrmMDI::FormKeyDown(QObject* pSender, QKeyEvent* pEvent)
{
    const int key = pEvent->key();
    const Qt::KeyboardModifiers shift = pEvent->modifiers();
    if (key == Qt::Key_F4 && (shift & Qt::AltModifier)) {
        close();
        return true;
    }
    // Ctrl with a digit of the top row or of the keypad: the quick links, always taken.
    if ((shift & Qt::ControlModifier) && key >= Qt::Key_1 && key <= Qt::Key_9) {
        // The slots the model window's shortcut entries store; empty or "0" means none.
        const QString link = Services.LinkSlots[static_cast<size_t>(key - Qt::Key_1)];
        if (!link.isEmpty() && link != QStringLiteral("0")) {
            const QString modelID = shortcutsOccurrenceModelID(&Services.qryExclusive, link);
            if (modelID != QStringLiteral("0"))
                FNavigateToOccurrence(modelID, link);
        }
        return true;
    }
    TfrmModel* window = FModelWindow();
    // Keys typed inside the model window have already been seen there.
    const auto insideModel = [window](QObject* pObject) {
        return pObject && pObject->isWidgetType()
               && (pObject == window || window->isAncestorOf(static_cast<QWidget*>(pObject)));
    };
    const bool fromModel = window && (insideModel(pSender) || insideModel(QApplication::focusWidget()));
    const auto passToModel = [&]() -> bool {
        // A key the model window leaves unhandled comes back up here: never hand it over twice.
        if (!window || fromModel || PassingKeyToModel)
            return false;
        PassingKeyToModel = true;
        QKeyEvent copy(QEvent::KeyPress, key, shift, pEvent->text(), pEvent->isAutoRepeat(), pEvent->count());
        copy.setAccepted(false);
        QCoreApplication::sendEvent(window, &copy);
        PassingKeyToModel = false;
        return copy.isAccepted();
    };
    const QTreeWidgetItem* node = ExplorerServices.ProcessExplorer.CurrentNode;
    const int level = node ? kfgTreeNodeLevel(node) : -1;
    if (window && level >= 2) {
        bool toModel = level >= 3;
        if (!toModel) {
            const QPoint mouse = ModelZoom.MousePos ? ModelZoom.MousePos(window) : window->mapFromGlobal(QCursor::pos());
            toModel = mouse.x() > 0 && window->rect().contains(mouse);
        }
        if (toModel)
            return passToModel();
    }
    if (key == Qt::Key_F2 || key == Qt::Key_F3) {
        const char* rename = level == 0   ? "actProjectRename"
                             : level == 1 ? "actGroupRename"
                             : level == 2 ? "actModelOneRename"
                                          : nullptr;
        if (!rename)
            return false;
        if (QAction* action = cAction(QLatin1String(rename)))
            action->trigger();
        FUpdateActions();
        return true;
    }
    return passToModel();
}

void TfrmMDI::FConnectShortcuts()
{
    installEventFilter(new ShortcutsWindowFilter(this));
    ModelZoom.OnStatusText = [this](const QString& pText) { FShowStatus(pText); };
    ModelZoom.OnUpdateActions = [this] { FUpdateActions(); };
    connect(cboZoom, qOverload<int>(&QComboBox::activated), this, [this](int pIndex) {
        TfrmModel* window = FModelWindow();
        ModelZoom.ComboIndex = pIndex;
        ModelZoom.actViewZoomComboExecute(window);
        FZoomComboSync(window ? window->Zoom : 75.0);
    });
    const auto zoomCommand = [this](const char* pName, void (kClassModelZoom::*pCommand)(TfrmModel*)) {
        connect(cAction(QLatin1String(pName)), &QAction::triggered, this, [this, pCommand] {
            TfrmModel* window = FModelWindow();
            if (!window)
                return;
            // Each step starts from the level the open model shows.
            ModelZoom.FZoomComboSync(window->Zoom);
            (ModelZoom.*pCommand)(window);
            FZoomComboSync(window->Zoom);
        });
    };
    zoomCommand("actViewZoomIn", &kClassModelZoom::actViewZoomInExecute);
    zoomCommand("actViewZoomOut", &kClassModelZoom::actViewZoomOutExecute);
    zoomCommand("actViewZoomReset", &kClassModelZoom::actViewZoomResetExecute);
}
