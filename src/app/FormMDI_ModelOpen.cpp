// Opening, activating and closing the one model window: the road from a selection in the
// process explorer to the window, the reset of the editing mode, and the close command.
#include "app/FormMDI.h"

#include "core/FormWriterWait.h"
#include "editor/TfrmModel.h"
#include "editor/kClassModelLoader.h"
#include "platform/AdoConnection.h"
#include "repository/kfgRecords.h"
#include "util/kfgControls.h"
#include "util/kfgMessages.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Pushes the hourglass for the lifetime of the guard, however the opening ends.
struct modelOpenHourglass
{
    modelOpenHourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~modelOpenHourglass() { QApplication::restoreOverrideCursor(); }
    modelOpenHourglass(const modelOpenHourglass&) = delete;
    modelOpenHourglass& operator=(const modelOpenHourglass&) = delete;
};

// Restores a flag to the value it had on entry on every way out.
struct modelOpenFlagRestore
{
    bool& Flag;
    bool Saved;
    explicit modelOpenFlagRestore(bool& pFlag) : Flag(pFlag), Saved(pFlag) {}
    ~modelOpenFlagRestore() { Flag = Saved; }
    modelOpenFlagRestore(const modelOpenFlagRestore&) = delete;
    modelOpenFlagRestore& operator=(const modelOpenFlagRestore&) = delete;
};

const QString kModelOpenHeading =
    QStringLiteral(" EXCEPCIÓN INTERNA DEL SISTEMA \r\n \r\n Llamada inválida de la función \r\n \r\n ");

// Why the model's save before its close wrote nothing, as a paragraph of its box, when it said.
QString modelOpenSaveFailure(const TfrmModel* pWindow)
{
    return pWindow->SaveFailure.isEmpty() ? QString() : QStringLiteral(" \r\n \r\n ") + pWindow->SaveFailure;
}

}  // namespace

kClassModelLoader& TfrmMDI::FModelLoader()
{
    if (!ModelLoader) {
        ModelLoader = std::make_shared<kClassModelLoader>();
        ModelLoader->ModelParent = pnlBackground;
        ModelLoader->OnStatusText = [this](const QString& pText) { FShowStatus(pText); };
        ModelLoader->ImageListIcon = &imgObjectIcon;
        ModelLoader->ImageListStatus = &imgObjectStatus;
        ModelLoader->DialogSkin = [this] { return AppSkin.cDialogSkin(); };
    }
    return *ModelLoader;
}

bool TfrmMDI::FModelWindowIsEmpty(const TfrmModel* pWindow)
{
    return !pWindow || pWindow->ModelID.isEmpty();
}

bool TfrmMDI::FModelOpen(const QString& pModelID, bool pKeepIfOpen)
{
    if (pModelID.isEmpty())
        return false;
    TfrmModel* open = FModelWindow();
    if (!FModelWindowIsEmpty(open) && pKeepIfOpen && open->ModelID == pModelID)
        return true;
    // A failed opening refreshes the explorer, which selects the model's node again: that
    // selection must not try the same opening once more.
    if (ModelOpenRecovering)
        return false;

    const bool wasOpening = FlagModelOpening;
    FSetEditMode();
    QScrollBar* treeScroll = treProcessExplorer->verticalScrollBar();
    const int treeTop = treeScroll->value();
    modelOpenFlagRestore restoreOpening(FlagModelOpening);
    FlagModelOpening = true;
    modelOpenHourglass hourglass;

    bool result = false;
    try {
        // The old model is saved before anything of it is thrown away: a failed save keeps the
        // window, its undo history and the connection, and says so.
        if (open && !FModelSaveClose(open, true)) {
            FShowStatus(QStringLiteral(" Modelo no puede ser grabado: ") + open->ModelName);
            kfgMessageWarning(QStringLiteral(" MODELO NO GRABADO \r\n \r\n Sistema no puede grabar el modelo \r\n \r\n ")
                              + open->ModelName + modelOpenSaveFailure(open)
                              + QStringLiteral(" \r\n \r\n El modelo sigue abierto "));
            FUpdateActions();
            return false;
        }
        EditorServices.UndoStack.cClear();
        ModelEditable = false;

        // The edit permission is computed at the explorer's current node: it must be this model's.
        kClassProcessExplorer& explorer = ExplorerServices.ProcessExplorer;
        if (explorer.ModelID != pModelID) {
            QTreeWidgetItem* node = explorer.cFindNodeByID(pModelID);
            if (!node || !explorer.cNodeSelect(node) || explorer.ModelID != pModelID) {
                FShowStatus(QStringLiteral("ID de Modelo inválido") + QStringLiteral(": ") + pModelID);
                FUpdateActions();
                return false;
            }
            explorer.cSyncSelection();
        }
        // The explorer's project, group and model commands follow this model's own rights from
        // now on, not those of the project or group selected before it.
        FNodeRightsUpdate();

        kClassModelLoader& loader = FModelLoader();
        TfrmModel* window = loader.FModelCreate(pModelID, true);
        if (FModelWindowIsEmpty(window)) {
            delete window;
            Services.pModelWindow = nullptr;
            pnlBackground->setVisible(true);
            explorer.cHideObjectsPanel();
            // Given up in its wait: the explorer stays as it was, without reading the tree again
            // from the server the user stopped waiting for.
            if (AdoConnection::cCommandCancelClicked() || kfgWriterWaitCancelledThisTurn()) {
                update();
                FUpdateActions();
                return false;
            }
            {
                modelOpenFlagRestore recovering(ModelOpenRecovering);
                ModelOpenRecovering = true;
                actFileRefreshExecute(nullptr);
            }
            update();
            return false;
        }
        // The window lives in the work area, filling it.
        QMdiSubWindow* frame = pnlBackground->addSubWindow(window);
        frame->setWindowFlags(Qt::FramelessWindowHint);
        frame->showMaximized();
        Services.pModelWindow = window;
        ModelEditable = loader.ModelEditable && window->LockHeld;
        window->OnStatusText = [this](const QString& pText) { FShowStatus(pText); };
        window->OnSpacingLevel = [this] { return FGetSpacingLevel(); };
        window->OnMainEditMode = [this] { FSetEditMode(); };
        // The pattern menus take the default types of the moment; refreshes take the pictures.
        window->OnDefaultEpcFunctionType = [this](int pModelType) { return FDefaultEpcFunctionType(pModelType); };
        window->OnDefaultBpmnTaskType = [this] { return FDefaultBpmnTaskType(); };
        window->OnDefaultVacProcessType = [this](int pModelType) { return FDefaultVacProcessType(pModelType); };
        window->OnExplorerSync = [this](const QString& pModelID) {
            // While a model is being opened the opening owns the explorer's selection.
            if (!FlagModelOpening && ExplorerServices.ProcessExplorer.ModelID != pModelID)
                FSelectNodeByID(pModelID, false);
        };
        window->OnUpdateActions = [this] {
            // A window that lost its lock turns read-only: the actions follow it.
            if (TfrmModel* current = FModelWindow())
                ModelEditable = ModelEditable && current->LockHeld;
            FUpdateActions();
        };
        window->OnEditModeReset = [this] { FSetEditMode(); };
        window->OnCheckConnection = [this] { return FCheckConnection(true); };
        // Opening another model closes this window, so the pop-up's requests run once the window's
        // own handler has returned.
        window->OnOpenModel = [this](const QString& pModelID) {
            QMetaObject::invokeMethod(this, [this, pModelID] { FSelectNodeByID(pModelID, true); }, Qt::QueuedConnection);
            return true;
        };
        window->OnNavigateToOccurrence = [this](const QString& pModelID, const QString& pOccurrenceID) {
            QMetaObject::invokeMethod(
                this, [this, pModelID, pOccurrenceID] { FNavigateToOccurrence(pModelID, pOccurrenceID); },
                Qt::QueuedConnection);
            return true;
        };
        window->OnSublevelDelete = [this](const QString& pParentModelID, const QString& pChildModelID) {
            return FSublevelDelete(pParentModelID, pChildModelID);
        };
        window->OnUseTemplates = [this] {
            const QAction* option = cAction(QStringLiteral("actOptionsUseTemplates"));
            return option && option->isChecked();
        };
        ModelZoom.FZoomComboSync(window->Zoom);
        FZoomComboSync(window->Zoom);
        FModelHistoryAdd(pModelID);
        result = true;
        // The opening must not scroll the explorer.
        if (!wasOpening && treeScroll->value() != treeTop)
            treeScroll->setValue(treeTop);
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
        kfgLogError(kModelOpenHeading + QStringLiteral("FModelOpen"));
        pnlBackground->setVisible(true);
        ExplorerServices.ProcessExplorer.cHideObjectsPanel();
        result = false;
    }
    FUpdateActions();
    return result;
}

void TfrmMDI::FSidebarButtonsMouseLeave()
{
    const auto leave = [](QObject* pButton) {
        if (!pButton)
            return;
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(pButton, &event);
    };
    for (const char* name : {"btnSidebarTasks", "btnSidebarGateways", "btnSidebarEventsStart", "btnSidebarEventsInter",
                             "btnSidebarEventsEnd"})
        leave(SidebarButtons.value(QLatin1String(name)));
    const kClassProcessExplorer& explorer = ExplorerServices.ProcessExplorer;
    for (int i = 1; i <= explorer.ButtonCount; ++i)
        leave(explorer.cGetObjectButton(i));
}

void TfrmMDI::FSetEditMode(bool pUpdateActions)
{
    try {
        TfrmModel* window = FModelWindow();
        if (window) {
            // A relationship being drawn or re-attached ends without creating anything, before
            // the command that asked for edit mode can free the controls the tool points at.
            window->FCxnPendingLeave();
            window->cInvalidate();
        }
        for (QFrame* flyout : SidebarFlyouts)
            if (flyout && flyout->isVisible())
                flyout->setVisible(false);
        FSidebarButtonsMouseLeave();
        if (QToolButton* edit = SidebarButtons.value(QStringLiteral("btnModeEdit"))) {
            edit->setChecked(true);
            if (QWidget* canvas = window)
                canvas->setCursor(edit->cursor());
        }
        Services.EditMode = 0;
        if (window)
            window->FSetEditMode(0);
        Services.NewObjectType = 0;
        Services.NewObjectOccType = 0;
        Services.PendingObjectText = QStringLiteral("0");
        Services.PaletteInsert = false;
        FShowStatus(QStringLiteral(" Editar modelo"));
        if (pUpdateActions)
            FUpdateActions();
    } catch (...) {
        // Leaving the editing mode never stops the command that asked for it.
    }
}

bool TfrmMDI::FSelectNodeByID(const QString& pId, bool pOpenModel)
{
    try {
        kClassProcessExplorer& explorer = ExplorerServices.ProcessExplorer;
        QTreeWidgetItem* node = explorer.cFindNodeByID(pId);
        if (!node)
            return false;
        TfrmModel* window = FModelWindow();
        // The open model's own node: the tree only shows the current node again.
        if (!FModelWindowIsEmpty(window) && kfgTreeNodeID(node) == window->ModelID) {
            explorer.cSyncSelection();
            return true;
        }
        if (pOpenModel) {
            FTreeNodeSelect(node);
            explorer.cSyncSelection();
            return true;
        }
        // Another node without opening: the open model is saved and closed first; a failed save
        // keeps it, and the explorer stays on it.
        if (window && !FModelSaveClose(window, true)) {
            FShowStatus(QStringLiteral(" Modelo no puede ser grabado: ") + window->ModelName);
            return true;
        }
        if (kfgTreeNodeLevel(node) < 2) {
            FTreeNodeSelect(node);
        } else {
            SelectingNode = true;
            explorer.cNodeSelect(node);
            SelectingNode = false;
            FUpdateActions();
        }
        explorer.cSyncSelection();
        return true;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
        SelectingNode = false;
        return false;
    }
}

void TfrmMDI::actModelCloseExecute(QObject* pSender)
{
    TfrmModel* window = FModelWindow();
    if (!window)
        return;
    FSetEditMode();
    if (!FModelSaveClose(window, true)) {
        FShowStatus(QStringLiteral(" Modelo no puede ser grabado: ") + window->ModelName);
        kfgMessageWarning(QStringLiteral(" MODELO NO GRABADO \r\n \r\n Sistema no puede grabar el modelo \r\n \r\n ")
                          + window->ModelName + modelOpenSaveFailure(window)
                          + QStringLiteral(" \r\n \r\n El modelo sigue abierto "));
    } else {
        ModelEditable = false;
    }
    FUpdateActions();
    if (auto* action = qobject_cast<QAction*>(pSender))
        FShowStatus(action->text().section(QLatin1Char('\n'), 0, 0).trimmed());
}

void TfrmMDI::FConnectModelOpen()
{
    FModelLoader();
    kClassExplorerCommands& commands = ExplorerCommands;
    commands.ModelOpen = [this](const QString& pModelID, bool pKeepIfOpen) { return FModelOpen(pModelID, pKeepIfOpen); };
    commands.ModelSaveClose = [this](bool pClose) {
        TfrmModel* window = FModelWindow();
        return !window || FModelSaveClose(window, pClose);
    };
    commands.ModelSave = [this] {
        if (TfrmModel* window = FModelWindow())
            FModelSaveClose(window, false);
    };
    commands.SelectNodeByID = [this](const QString& pId, bool pOpenModel) { return FSelectNodeByID(pId, pOpenModel); };
    if (QAction* close = cAction(QStringLiteral("actModelClose")))
        connect(close, &QAction::triggered, this, [this, close] { actModelCloseExecute(close); });
}

bool TfrmMDI::FModelUnlock(const QString& pModelID)
{
    // Clearing someone else's lock is the administrator's business: the right is checked here
    // too, not only by the enabled state of the command.
    if (pModelID.isEmpty() || !Services.cUserHasRight(13))
        return false;
    try {
        // This window's own lock goes the ordinary way, with its changes saved first.
        TfrmModel* window = FModelWindow();
        if (window && window->ModelID == pModelID && !FModelSaveClose(window, true))
            return false;
        const int rows = kfgQueryExec(&Services.qryMain,
                                      QStringLiteral("UPDATE dbModel SET FlagOpen=:FlagOpen WHERE ModelID=:ModelID"),
                                      {{QStringLiteral("FlagOpen"), 0}, {QStringLiteral("ModelID"), pModelID}});
        return rows == 1;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
        return false;
    }
}
