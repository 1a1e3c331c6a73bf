// The main window's command that pastes spreadsheet rows into the open model.

#include "app/FormMDI.h"

#include "editor/FormEditObject.h"
#include "editor/TfrmModel.h"
#include "excelimport/FormImportExcel.h"
#include "util/kfgTitles.h"

#include <QAction>

TfrmImportExcel* TfrmMDI::FImportExcelDialog()
{
    TfrmImportExcel* dialog = frmImportExcel(this);
    if (!dialog->OnZoomReset) {
        const QAction* action = cAction(QStringLiteral("actImportExcel"));
        dialog->setWindowTitle(
            kfgSpacedTitle(action ? action->text().section(QLatin1Char('\n'), 0, 0).trimmed() : QString(), true));
        dialog->OnZoomReset = [this](TfrmModel* pWindow) { ModelZoom.actViewZoomResetExecute(pWindow); };
        dialog->OnLanesReformat = [this] { FLanesReformat(); };
    }
    // The columns are headed by the property dialog's texts and the type labels.
    dialog->pEditObject = frmEditObject(this);
    dialog->pLabelQuery = &Services.qryAux2;
    dialog->pTypeDefaults = &Services.Methodology;
    return dialog;
}

void TfrmMDI::actImportExcelExecute(QObject* pSender)
{
    TfrmModel* window = FImportTargetWindow();
    if (!window)
        return;
    TfrmImportExcel* dialog = FImportExcelDialog();
    // The rows are placed beside the one selected object, joined to it on request.
    dialog->pLastObject = window->FGetSingleSelected();
    window->FDeselectAll();
    window->cInvalidate();
    if (auto* action = qobject_cast<QAction*>(pSender))
        FShowStatusNoLog(action->toolTip());
    EditorServices.UndoStack.cPush(window, QStringLiteral("Import from Excel"));
    dialog->pModelWindow = window;
    dialog->FormShowFor(window->ModelType, &Services.Methodology, FDefaultEpcFunctionType(window->ModelType));
    dialog->exec();
    dialog->pModelWindow = nullptr;
    dialog->pLastObject = nullptr;
    // No run kept (refused, or none made): the window is as it was, and no step is left to undo.
    const bool imported = dialog->Imported;
    if (!imported)
        EditorServices.UndoStack.cPushWithdraw();
    // A run given up and none kept: nothing follows the dialog. The lanes' format and the
    // reopening would save what the user left unsaved after he gave the command up and, on a slow
    // server, wait in a second window.
    if (!imported && dialog->GivenUp) {
        FUpdateActions();
        return;
    }
    FImportLanesFormat();
    if (TfrmModel* after = FModelWindow(); after && imported)
        EditorServices.UndoStack.cPushLast(after);
    FModelOpen(ExplorerServices.ProcessExplorer.ModelID, false);
    FUpdateActions();
}
