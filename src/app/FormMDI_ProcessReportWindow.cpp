// Opening the process report: the analysis report window, bound to the report wizard, which it
// shows itself half a second after it opens.

#include "app/FormMDI.h"

#include "analysisreport/FormAnalyseReport.h"
#include "analysisreport/FormWizardProcess.h"

#include <QApplication>

TfrmAnalyseReport* TfrmMDI::FAnalyseReport()
{
    if (frmAnalyseReport)
        return frmAnalyseReport;
    frmAnalyseReport = new TfrmAnalyseReport(this);
    TfrmWizardProcess* wizard = FWizardProcess();
    kReportWizardLink& link = frmAnalyseReport->Wizard;
    link.cSetSource = [wizard](const QString& pDatabaseID, const QString& pGroupID, const QString& pModelID,
                               const QString& pDatabaseName, const QString& pGroupName, const QString& pModelName) {
        return wizard->cSetSource(pDatabaseID, pGroupID, pModelID, pDatabaseName, pGroupName, pModelName);
    };
    link.cApplySkin = [this, wizard] { wizard->cApplySkin(AppSkin.cDialogSkin()); };
    link.ShowModal = [wizard] { wizard->exec(); };
    link.Results = [wizard] {
        kReportWizardResult result;
        result.Ok = wizard->ResultOk;
        result.Title = wizard->ResultTitle;
        result.Select = wizard->ResultSelect;
        result.From = wizard->ResultFrom;
        result.Where = wizard->ResultWhere;
        result.OrderBy = wizard->ResultOrderBy;
        return result;
    };
    return frmAnalyseReport;
}

void TfrmMDI::FShowProcessReport(bool pMayPrint, bool pMayExport, bool pMayCustomiseSQL, const QString& pDatabaseID,
                                 const QString& pGroupID, const QString& pModelID, int pLevel, const QRect& pGeometry)
{
    TfrmAnalyseReport* report = FAnalyseReport();
    report->cSetRights(pMayPrint, pMayExport, pMayCustomiseSQL);
    report->cSetSource(pDatabaseID, pGroupID, pModelID, pLevel);
    report->setGeometry(pGeometry);
    // The hourglass is the caller's while the report is prepared; the window and the wizard it
    // opens are worked with the normal cursor.
    QApplication::restoreOverrideCursor();
    report->exec();
    QApplication::setOverrideCursor(Qt::WaitCursor);
}
