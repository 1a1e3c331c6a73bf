// The status line of the main window and the commands that sit on it: refresh of the explorer,
// saving the open model and renaming a model from outside the explorer.

#include "app/FormMDI.h"
#include "core/FormWriterWait.h"
#include "editor/TfrmModel.h"
#include "repository/kfgRecords.h"
#include "util/kfgCommandStop.h"
#include "util/kfgControls.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTreeWidget>

#include <memory>

namespace {

QString statusLineSenderCaption(QObject* pSender)
{
    if (auto* action = qobject_cast<QAction*>(pSender))
        return action->text();
    if (pSender != nullptr)
        return pSender->property("text").toString();
    return QString();
}

}  // namespace

void TfrmMDI::FShowStatus(const QString& pText)
{
    staPanels[4]->setText(QStringLiteral("  ") + kfgNormalizeText(pText));
}

void TfrmMDI::FShowStatusNoLog(const QString& pText)
{
    FShowStatus(pText);
}

void TfrmMDI::FClearStatus()
{
    staPanels[4]->clear();
}

TfrmModel* TfrmMDI::FModelWindow() const
{
    return qobject_cast<TfrmModel*>(Services.pModelWindow);
}

void TfrmMDI::FExplorerRefreshLoaded()
{
    // Only the projects whose models were loaded; the others still wait for their first selection.
    const QStringList loaded = LoadedProjects;
    for (const QString& id : loaded) {
        for (int i = 0; i < treProcessExplorer->topLevelItemCount(); ++i) {
            QTreeWidgetItem* project = treProcessExplorer->topLevelItem(i);
            if (kfgTreeNodeID(project) == id) {
                FProjectBuild(project);
                break;
            }
        }
    }
}

void TfrmMDI::actFileRefreshExecute(QObject* pSender)
{
    const kClassProcessExplorer& explorer = ExplorerServices.ProcessExplorer;
    const QString projectID = explorer.ProjectID;
    const QString groupID = explorer.GroupID;
    QString modelID = QStringLiteral("0");
    bool givenUp = false;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const std::unique_ptr<void, void (*)(void*)> restore(
            this, [](void*) { QApplication::restoreOverrideCursor(); });
        if (TfrmModel* window = FModelWindow()) {
            // Deleted only when the read answered so: one that failed (the user gave it up in its
            // wait, the repository refused it) leaves the save to say why it wrote nothing.
            if (kfgCountRecords(&Services.qryMain, QStringLiteral("dbModel"), QStringLiteral("ModelID=:ModelID"),
                                {{QStringLiteral("ModelID"), window->ModelID}})
                != 0) {
                modelID = window->ModelID;
                // A save that wrote nothing keeps the window; the user learns why, the save given up
                // in its wait included.
                const bool saved = FModelSaveClose(window, true);
                // Given up in the save's wait, the refresh is given up whole: the explorer is not
                // read again from the server the user stopped waiting for. Known before the box,
                // which ends the wait.
                givenUp = !saved && (kfgCommandGivenUp() || kfgWriterWaitCancelledThisTurn());
                if (!saved && !window->SaveFailure.isEmpty())
                    kfgMessageWarning(QStringLiteral(" MODELO NO GRABADO \r\n \r\n Sistema no puede grabar el modelo \r\n \r\n ")
                                      + window->ModelName + QStringLiteral(" \r\n \r\n ") + window->SaveFailure
                                      + QStringLiteral(" \r\n \r\n El modelo sigue abierto "));
            } else {
                // A model deleted meanwhile has nothing left to save into; its window must not
                // stay open writing to rows that are gone.
                window->Changed = false;
                FModelSaveClose(window, true);
            }
        }
        if (givenUp) {
            FUpdateActions();
            return;
        }
        // The rebuild frees the nodes the explorer points at.
        ExplorerServices.ProcessExplorer.cNodeSelect(nullptr);
        FExplorerRefreshLoaded();
        bool selected = false;
        for (const QString& id : {modelID, groupID, projectID}) {
            if (id.isEmpty() || id == QStringLiteral("0") || !kfgTreeHasNodeID(treProcessExplorer, id))
                continue;
            selected = FExplorerNode_Select(id, false);
            if (selected)
                break;
        }
        if (!selected && !FExplorerTreeNode_Select(nullptr, false)) {
            ExplorerServices.ProcessExplorer.cNodeSelect(nullptr);
            ExplorerServices.ProcessExplorer.cClearSelection();
        }
    }
    FUpdateActions();
    if (pSender)
        FShowStatus(statusLineSenderCaption(pSender));
}

void TfrmMDI::actModelSaveExecute(QObject* pSender)
{
    TfrmModel* window = FModelWindow();
    if (!window)
        return;
    window->FSetEditMode(0);
    const bool saved = FModelSaveClose(window, false);
    // Saved: a Cancelar that came after the last statement came too late, and the status line
    // tells that it was done.
    if (saved)
        kfgCommandToldDone();
    if (!saved) {
        FShowStatus(QStringLiteral(" Modelo no puede ser grabado: ") + window->ModelName);
        // The status line alone goes unseen: the user who asked for the save learns why it wrote
        // nothing, unless the save asked or told him itself.
        if (!window->SaveFailure.isEmpty())
            kfgMessageWarning(QStringLiteral(" MODELO NO GRABADO \r\n \r\n Sistema no puede grabar el modelo \r\n \r\n ")
                              + window->ModelName + QStringLiteral(" \r\n \r\n ") + window->SaveFailure
                              + QStringLiteral(" \r\n \r\n El modelo sigue abierto "));
    }
    FUpdateActions();
    // The command's caption would hide the failure at once: after a click on Save the user would
    // not learn that nothing was saved.
    if (pSender && saved)
        FShowStatus(statusLineSenderCaption(pSender));
}

bool TfrmMDI::FModelRename(const QString& pModelID, const QString& pName)
{
    const QString name = kfgNormalizeText(pName);
    int rows = -1;
    try {
        rows = kfgQueryExec(&Services.qryMain, QStringLiteral("UPDATE dbModel SET Name=:Name WHERE ModelID=:ModelID"),
                            {{QStringLiteral("Name"), name}, {QStringLiteral("ModelID"), pModelID}});
    } catch (const std::exception&) {
        rows = -1;
    }
    if (rows != 1)
        return false;
    FTreeNodeRename(pModelID, name);
    if (TfrmModel* window = FModelWindow()) {
        if (window->ModelID == pModelID)
            window->ModelName = name;
        window->FCaptionUpdate();
    }
    return true;
}

void TfrmMDI::FTreeNodeRename(const QString& pModelID, const QString& pName)
{
    if (QTreeWidgetItem* node = ExplorerServices.ProcessExplorer.cFindNodeByID(pModelID))
        node->setText(0, pName);
    else
        kfgMessageError(QStringLiteral(" EDICIÓN DE PROCESOS \r\n \r\n Sistema no puede \r\n \r\n encontrar el nodo "
                                       "para renombrar "));
}

void TfrmMDI::FHidePalette()
{
    if (TfrmModel* window = FModelWindow())
        TfrmModel::FHideFloatingPalette(window);
}

void TfrmMDI::FConnectStatusLineCommands()
{
    connect(cAction(QStringLiteral("actFileRefresh")), &QAction::triggered, this,
            [this] { actFileRefreshExecute(cAction(QStringLiteral("actFileRefresh"))); });
    connect(cAction(QStringLiteral("actModelSave")), &QAction::triggered, this,
            [this] { actModelSaveExecute(cAction(QStringLiteral("actModelSave"))); });
}
