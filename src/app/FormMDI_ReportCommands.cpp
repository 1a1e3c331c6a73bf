// The main window's FAD and RACI report commands.

#include "app/FormMDI.h"

#include "fadraci/FormReportFADs.h"
#include "fadraci/FormReportRACI.h"

#include <QAction>

void TfrmMDI::FConnectReportCommands()
{
    // Through FConnectCommand, which marks the action as having its work: a plain connection
    // left the commands switched off on the ribbon.
    FConnectCommand(QStringLiteral("actReportFad"), [this](QObject* pSender) { actReportFadExecute(pSender); });
    FConnectCommand(QStringLiteral("actReportRaci"), [this](QObject* pSender) { actReportRaciExecute(pSender); });
    FConnectCommand(QStringLiteral("actReportProcess"), [this](QObject* pSender) { actReportProcessExecute(pSender); });
}

TfrmReportFADs* TfrmMDI::FReportFADs()
{
    if (!frmReportFADs) {
        frmReportFADs = new TfrmReportFADs(&Services, this);
        frmReportFADs->CenterOver = this;
    }
    return frmReportFADs;
}

TfrmReportRACI* TfrmMDI::FReportRACI()
{
    if (!frmReportRACI) {
        frmReportRACI = new TfrmReportRACI(&Services, this);
        frmReportRACI->CenterOver = this;
    }
    return frmReportRACI;
}

namespace {

// Hands the explorer's scope to the report dialog; when it takes it, the open model is saved
// first and the dialog is shown.
template <typename Dialog>
void mdiRunReport(TfrmMDI* pWindow, Dialog* pDialog)
{
    const kClassProcessExplorer& explorer = pWindow->ExplorerServices.ProcessExplorer;
    if (pDialog->cSetSource(explorer.ProjectID, explorer.GroupID, explorer.LevelCode, explorer.ModelID)) {
        pWindow->actModelSaveExecute(nullptr);
        pDialog->exec();
    }
    pWindow->FUpdateActions();
}

}  // namespace

void TfrmMDI::actReportFadExecute(QObject* pSender)
{
    (void)pSender;
    mdiRunReport(this, FReportFADs());
}

void TfrmMDI::actReportRaciExecute(QObject* pSender)
{
    (void)pSender;
    mdiRunReport(this, FReportRACI());
}
