// The main window's commands of the Morvaine and Ezzar manual editions: each hands the
// explorer's selection to its dialog and shows it.

#include "app/FormMDI.h"

#include "manuals/FormExportManualEzzar.h"
#include "manuals/FormExportManualMorvaine.h"
#include "util/kfgPrinter.h"

#include <QAction>

void TfrmMDI::FConnectManualTwinCommands()
{
    FConnectCommand(QStringLiteral("actExportCustomWord_Morvaine"),
                    [this](QObject* pSender) { actExportCustomWord_MorvaineExecute(pSender); });
    FConnectCommand(QStringLiteral("actExportCustomWord_Ezzar"),
                    [this](QObject* pSender) { actExportCustomWord_EzzarExecute(pSender); });
}

namespace {

// What an edition dialog needs of the main window, given when it is made.
template <typename Dialog>
void bindManualDialog(TfrmMDI* pWindow, Dialog* pDialog, const QString& pAction)
{
    pDialog->CenterOver = pWindow;
    pDialog->OnActionCaption = [pWindow, pAction] {
        const QAction* action = pWindow->cAction(pAction);
        return action ? action->text() : QString();
    };
    pDialog->OnExportModelImage = [pWindow](AdoQuery* pQuery, const QString& pModelID, const QString& pFolder,
                                            const QString& pName, const QString& pExtension, int pZoom) {
        return pWindow->FExportModelImage(pQuery, pModelID, pFolder, pName, pExtension, pZoom);
    };
}

// The common course of the two commands: the palette hidden, a printer required, the
// selection handed over, the open model saved and the dialog shown when it takes the source.
template <typename Dialog>
void runManualCommand(TfrmMDI* pWindow, Dialog* pDialog)
{
    try {
        pWindow->FHidePalette();
    } catch (...) {
    }
    if (!kfgCheckPrinter(true))
        return;
    const kClassProcessExplorer& explorer = pWindow->ExplorerServices.ProcessExplorer;
    if (pDialog->cSetSource(explorer.ProjectID, explorer.GroupID, explorer.ModelID, explorer.LevelCode)) {
        pWindow->actModelSaveExecute(nullptr);
        pDialog->exec();
    }
    pWindow->FUpdateActions();
}

}  // namespace

TfrmExportManualMorvaine* TfrmMDI::FExportManualMorvaine()
{
    if (!frmExportManualMorvaine) {
        frmExportManualMorvaine = new TfrmExportManualMorvaine(&Services, this);
        bindManualDialog(this, frmExportManualMorvaine, QStringLiteral("actExportCustomWord_Morvaine"));
        frmExportManualMorvaine->FSetCaptions();
    }
    return frmExportManualMorvaine;
}

void TfrmMDI::actExportCustomWord_MorvaineExecute(QObject* pSender)
{
    (void)pSender;
    runManualCommand(this, FExportManualMorvaine());
}

TfrmExportManualEzzar* TfrmMDI::FExportManualEzzar()
{
    if (!frmExportManualEzzar) {
        frmExportManualEzzar = new TfrmExportManualEzzar(&Services, this);
        bindManualDialog(this, frmExportManualEzzar, QStringLiteral("actExportCustomWord_Ezzar"));
        frmExportManualEzzar->FSetCaptions();
    }
    return frmExportManualEzzar;
}

void TfrmMDI::actExportCustomWord_EzzarExecute(QObject* pSender)
{
    (void)pSender;
    runManualCommand(this, FExportManualEzzar());
}
