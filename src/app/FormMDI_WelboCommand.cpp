// The main window's command of the Welbo manual edition: the process manual of the explorer's
// selected subprocess.

#include "app/FormMDI.h"

#include "manuals/FormExportManualWelbo.h"
#include "util/kfgPrinter.h"

#include <QAction>

void TfrmMDI::FConnectWelboCommand()
{
    // The handler captures this window, and the sender is passed on although the execute method
    // ignores it.
    FConnectCommand(QStringLiteral("actExportCustomWord_Welbo"),
                    [this](QObject* pSender) { actExportCustomWord_WelboExecute(pSender); });
}

// Builds the dialog on the first call and hands back the same one afterwards. The main window is
// its Qt parent and so deletes it.
TfrmExportManualWelbo* TfrmMDI::FExportManualWelbo()
{
    if (!frmExportManualWelbo) {
        frmExportManualWelbo = new TfrmExportManualWelbo(&Services, this);
        frmExportManualWelbo->CenterOver = this;
        // Looked up at the moment of the call, so a caption changed after the dialog was made is
        // still picked up; without the action the result is a null string.
        frmExportManualWelbo->OnActionCaption = [this] {
            const QAction* action = cAction(QStringLiteral("actExportCustomWord_Welbo"));
            // The whole caption, both of the ribbon's lines.
            return action ? action->text() : QString();
        };
        frmExportManualWelbo->OnExportModelImage = [this](AdoQuery* pQuery, const QString& pModelID,
                                                          const QString& pFolder, const QString& pName,
                                                          const QString& pExtension, int pZoom) {
            return FExportModelImage(pQuery, pModelID, pFolder, pName, pExtension, pZoom);
        };
        frmExportManualWelbo->FSetInterfaceTexts();
    }
    return frmExportManualWelbo;
}

void TfrmMDI::actExportCustomWord_WelboExecute(QObject* pSender)
{
    (void)pSender;
    // An exception from hiding the palette is swallowed, so that it can't stop the export.
    try {
        FHidePalette();
    } catch (...) {
    }
    if (!kfgCheckPrinter(true))
        return;
    const kClassProcessExplorer& explorer = ExplorerServices.ProcessExplorer;
    TfrmExportManualWelbo* dialog = FExportManualWelbo();
    // When the source is refused, nothing is saved and no dialog opens, but the actions are still
    // refreshed below. When it is accepted, the save command runs before the dialog appears.
    if (dialog->cSetSource(explorer.ProjectID, explorer.GroupID, explorer.LevelCode, explorer.ModelID)) {
        actModelSaveExecute(nullptr);
        dialog->exec();
    }
    FUpdateActions();
}
