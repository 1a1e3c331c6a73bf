// The main window's Visio import command.

#include "app/FormMDI.h"

#include "editor/TfrmModel.h"
#include "imports/FormImportVisio.h"
#include "util/kfgMessages.h"

#include <QAction>
#include <QApplication>

TfrmImportVisio* TfrmMDI::FImportVisioDialog()
{
    if (!frmImportVisio) {
        frmImportVisio = new TfrmImportVisio(this);
        const QAction* action = cAction(QStringLiteral("actImportVisio"));
        frmImportVisio->FSetTitle(action ? action->text().section(QLatin1Char('\n'), 0, 0).trimmed() : QString());
        frmImportVisio->CenterOver = this;
        frmImportVisio->OnZoomReset = [this](TfrmModel* pWindow) { ModelZoom.actViewZoomResetExecute(pWindow); };
    }
    return frmImportVisio;
}

void TfrmMDI::actImportVisioExecute(QObject* pSender)
{
    TfrmModel* window = FImportTargetWindow();
    if (!window)
        return;
    if (!window->FIsEmpty()) {
        kfgMessageWarning(QStringLiteral("IMPORTACIÓN DE MODELO COMPLETA \r\n \r\n Antes de activar esta funcionalidad, "
                                         "\r\n \r\n asegúrese de que el modelo no tiene objetos"));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    window->FDeselectAll();
    if (auto* action = qobject_cast<QAction*>(pSender))
        FShowStatusNoLog(action->toolTip());
    EditorServices.UndoStack.cPush(window, QStringLiteral("Import from Visio"));
    QApplication::restoreOverrideCursor();
    TfrmImportVisio* dialog = FImportVisioDialog();
    dialog->exec();
    // A run given up and none kept: nothing follows the dialog, as after spreadsheet rows given up
    // (the reopening would wait in a second window on a slow server), and no step is left to undo.
    if (dialog->GivenUp && !dialog->Imported) {
        EditorServices.UndoStack.cPushWithdraw();
        FUpdateActions();
        return;
    }
    FImportLanesFormat();
    if (TfrmModel* after = FModelWindow())
        EditorServices.UndoStack.cPushLast(after);
    FModelOpen(ExplorerServices.ProcessExplorer.ModelID, false);
    FUpdateActions();
}
