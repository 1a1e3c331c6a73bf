// The main window's process-report command.

#include "app/FormMDI.h"

#include "analysisreport/FormWizardProcess.h"

#include <QAction>
#include <QApplication>

// Saves the model, then opens the report window over the main window for the explorer's current
// project, group, model and level. The report wizard is created on first use and reused.
TfrmWizardProcess* TfrmMDI::FWizardProcess()
{
    if (!frmWizardProcess)
        frmWizardProcess = new TfrmWizardProcess(&Services, this);
    return frmWizardProcess;
}

void TfrmMDI::actReportProcessExecute(QObject* pSender)
{
    (void)pSender;
    actModelSaveExecute(nullptr);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const kClassProcessExplorer& explorer = ExplorerServices.ProcessExplorer;
    // The report sits 8 pixels inside the main window on every side.
    const QRect frame = geometry();
    const QRect place(frame.left() + 8, frame.top() + 8, frame.width() - 16, frame.height() - 16);
    FShowProcessReport(Services.cUserHasRight(23), Services.cUserHasRight(24), Services.cUserHasRight(25),
                       explorer.ProjectID, explorer.GroupID, explorer.ModelID, explorer.LevelCode, place);
    // FShowProcessReport drops the wait cursor while its window runs and sets one again before it
    // returns; this takes that one off.
    QApplication::restoreOverrideCursor();
    FUpdateActions();
}
