// Opening the process report. Until the analysis report window exists, the command hands the
// scope straight to the report wizard, which composes the report the window will run; the window
// replaces this file.

#include "app/FormMDI.h"

#include "bireport/FormWizardProcess.h"
#include "repository/kfgRecords.h"

#include <QApplication>

void TfrmMDI::FShowProcessReport(bool pMayPrint, bool pMayExport, bool pMayCustomiseSQL, const QString& pDatabaseID,
                                 const QString& pGroupID, const QString& pModelID, int pLevel, const QRect& pGeometry)
{
    (void)pMayPrint;
    (void)pMayExport;
    (void)pMayCustomiseSQL;
    (void)pGeometry;
    const bool databaseDefined = !pDatabaseID.isEmpty();
    const bool groupDefined = pLevel >= -1 && !pGroupID.isEmpty();
    const bool modelDefined = pLevel >= 0 && !pModelID.isEmpty();
    AdoQuery* names = &Services.qryAux1;
    const QString databaseID = databaseDefined ? pDatabaseID : QString();
    const QString groupID = groupDefined ? pGroupID : QString();
    const QString modelID = modelDefined ? pModelID : QString();
    const QString databaseName =
        databaseDefined ? kfgGetDatabaseName(names, databaseID) : QStringLiteral("Database not defined");
    const QString groupName = groupDefined ? kfgGetGroupName(names, groupID) : QStringLiteral("Group not defined");
    const QString modelName = modelDefined ? kfgGetModelName(names, modelID) : QStringLiteral("Model not defined");
    TfrmWizardProcess* wizard = FWizardProcess();
    wizard->cSetSource(databaseID, groupID, modelID, databaseName, groupName, modelName);
    wizard->cApplySkin(AppSkin.cDialogSkin());
    QApplication::restoreOverrideCursor();
    wizard->exec();
    QApplication::setOverrideCursor(Qt::WaitCursor);
}
