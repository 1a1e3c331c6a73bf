// The migration commands of the internal-use menu, the visit of every model, the selection of an
// explorer node given as a tree node, and the destruction work of the main window.

#include "app/FormMDI.h"

#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "repairs/kToolsStatements.h"
#include "util/kMessageWindows.h"
#include "util/kfgControls.h"
#include "util/kfgCommandStop.h"
#include "util/kfgMessages.h"

#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

void TfrmMDI::mnuHaldMigrationVessarCountStatusClick()
{
    try {
        AdoQuery* query = &Services.qryMain;
        ktools::open(query, QStringLiteral(" SELECT Status, COUNT(*)") + QStringLiteral(" FROM dbObject")
                                + QStringLiteral(" WHERE ModelIDChild IN (SELECT ModelID FROM dbModel WHERE ModelType = 150)")
                                + QStringLiteral(" Group by Status"));
        QString text;
        for (query->First(); !query->Eof(); query->Next())
            text += QStringLiteral("Status ") + QString::number(query->Fields(0)->AsInteger()) + QStringLiteral(" = ")
                    + QString::number(query->Fields(1)->AsInteger()) + QStringLiteral(" models\r\n\r\n");
        kfgShowPlainMessage(text);
    } catch (const std::exception& error) {
        kfgMessageError(kfgCommandStopBox(error));
    }
}

void TfrmMDI::mnuHaldMigrationQorvFormatAClick()
{
    FFormatFlowFromSelected(true);
}

void TfrmMDI::mnuHaldMigrationQorvFormatBClick()
{
    FFormatFlowFromSelected(false);
}

void TfrmMDI::xxx1Click()
{
    TfrmModel* window = FModelWindow();
    if (!window)
        return;
    const QString modelId = window->ModelID;
    // Everything is selected first, so that the model's type and its objects' types change in
    // one transaction: a refused conversion leaves the model as it was.
    actEditSelectAllExecute(nullptr);
    FObjectTypeConvertInModel(190, 0, 150);
    kClassProcessExplorer& explorer = ExplorerServices.ProcessExplorer;
    explorer.cNodeSelect(explorer.cFindNodeByID(modelId));
    FModelOpen(modelId, true);
    explorer.cSyncSelection();
    FUpdateActions();
}

bool TfrmMDI::FExplorerTreeNode_Select(QTreeWidgetItem* pNode, bool pOpenMode)
{
    try {
        return FExplorerNode_Select(kfgTreeNodeID(pNode), pOpenMode);
    } catch (...) {
        return false;
    }
}

void TfrmMDI::mnuDeliveryVisitAllModelsClick()
{
    QLabel* panel = staPanels[0];
    const QString remembered = panel->text();
    // The open model is saved and closed first, as every change of model does: its pending
    // changes are the user's work.
    if (TfrmModel* window = FModelWindow()) {
        if (!FModelSaveClose(window, true)) {
            kfgMessageWarning(QStringLiteral(" MODELO NO GRABADO \r\n \r\n Sistema no puede grabar el modelo \r\n \r\n ")
                              + window->ModelName + QStringLiteral(" \r\n \r\n El modelo sigue abierto "));
            return;
        }
    }
    // Every project's models are in the tree before the walk.
    for (int i = 0; i < treProcessExplorer->topLevelItemCount(); ++i)
        FProjectLoad(treProcessExplorer->topLevelItem(i));
    QStringList nodes;
    for (QTreeWidgetItemIterator it(treProcessExplorer); *it; ++it)
        nodes << kfgTreeNodeID(*it);
    const int count = int(nodes.size());
    int visited = 0;
    int sinceMessages = 0;
    kClassProcessExplorer& explorer = ExplorerServices.ProcessExplorer;
    for (int i = 0; i < count; ++i) {
        try {
            QTreeWidgetItem* node = explorer.cFindNodeByID(nodes[i]);
            if (!node || !explorer.cNodeSelect(node) || (explorer.Level != 2 && explorer.Level != 3))
                continue;
            FModelOpen(explorer.ModelID, true);
            explorer.cSyncSelection();
            TfrmModel* window = FModelWindow();
            if (!window || window->ModelID != nodes[i])
                continue;
            panel->setText(QStringLiteral("Visiting model ") + QString::number(i) + QStringLiteral(" / ") + QString::number(count));
            if (sinceMessages >= 21) {
                if (OnVisitProcessMessages)
                    OnVisitProcessMessages();
                QApplication::processEvents();
                sinceMessages = 0;
            } else {
                ++sinceMessages;
            }
            for (comTObj* object : window->cObjects())
                object->cPositionChanged = true;
            window->Changed = true;
            FModelSaveClose(window, false);
            ++visited;
        } catch (const std::exception& error) {
            kfgLogError(QStringLiteral("TfrmMDI::mnuDeliveryVisitAllModelsClick: ") + QString::fromUtf8(error.what()));
        }
    }
    try {
        if (TfrmModel* window = FModelWindow())
            FModelSaveClose(window, true);
    } catch (const std::exception& error) {
        kfgLogError(QStringLiteral("TfrmMDI::mnuDeliveryVisitAllModelsClick: ") + QString::fromUtf8(error.what()));
    }
    panel->setText(remembered);
    kfgShowPlainMessage(QStringLiteral("Total of models visited = ") + QString::number(visited));
}

void TfrmMDI::FormDestroy()
{
    if (OnFormDestroy)
        OnFormDestroy(*this);
    qApp->removeEventFilter(this);
    FDisconnectTreeEvents();
    // The model window and the windows that borrow the services go while every member is alive.
    if (TfrmModel* window = FModelWindow()) {
        Services.pModelWindow = nullptr;
        QWidget* frame = window;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
            frame = sub;
        delete frame;
    }
    delete AuxModelWindow;
    AuxModelWindow = nullptr;
    Services.OnAppClosing = nullptr;
    Services.OnPaletteButtonClick = nullptr;
}
