#include "manuals/FormExportManualEzzar.h"

#include "diagram/kfgSymbolServices.h"
#include "office/kClassMSWord.h"
#include "repository/kfgRecords.h"
#include "util/kfgConvert.h"
#include "util/kfgCursors.h"
#include "util/kfgFolders.h"
#include "util/kfgForms.h"
#include "util/kfgCommandStop.h"
#include "util/kfgMessages.h"
#include "util/kfgSettings.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QProgressBar>
#include <QToolButton>

TfrmExportManualEzzar::TfrmExportManualEzzar(kClassMainServices* pServices, QWidget* pParent)
    : kManualExportFrame(pServices, QStringLiteral("frmExportManualEzzar"), pParent)
{
    // Esc pressed during a run ends the showing once the run is over.
    EscClosesAfterRun = true;
    FormCreate();
}

TfrmExportManualEzzar::~TfrmExportManualEzzar() = default;

void TfrmExportManualEzzar::FormCreate()
{
    FCreateCommon(QStringLiteral("Export.Ezzar"));
    FSetCaptions();
}

void TfrmExportManualEzzar::FSetCaptions()
{
    FSetTitleFromAction(QStringLiteral("Ezzar"));
    FSetCommonCaptions(QStringLiteral("   Crear manual"), QStringLiteral("   Visualizar resultado"));
    FTextNameNotFound = QStringLiteral("Nombre no encontrado");
    FTextDescNotFound = QStringLiteral("Descripción no encontrada");
    FTextDescEmpty = QStringLiteral("Descripción vacía");
    FTextStart = QStringLiteral("INICIO");
    FTextEnd = QStringLiteral("FIN");
    FTextActivity = QStringLiteral("Actividad");
    FTextEvent = QStringLiteral("Evento");
    FTextSplit = QStringLiteral("de División");
    FTextJoin = QStringLiteral("de Combinación");
}

QString TfrmExportManualEzzar::FTargetBaseName()
{
    return kfgTimeStampPrefix() + kfgCleanFileName(DatabaseName);
}

bool TfrmExportManualEzzar::cSetSource(const QString& pDatabaseID, const QString& pGroupID, const QString& pModelID, int pLevel)
{
    if (!FSetSourceCommon(pDatabaseID, pGroupID, pModelID, pLevel,
                          QStringLiteral(" CREAR PRESENTACIÓN MS-POWERPOINT \r\n \r\n Sistema no puede \r\n \r\n exportar sin una fuente ")))
        return false;
    // The caption of the main window's command may have changed since the dialog was made.
    FSetTitleFromAction(QStringLiteral("Ezzar"));
    return true;
}

void TfrmExportManualEzzar::FormActivate()
{
    // A save warning during a run gives the activation back: the target must stay the one the
    // run saves to.
    if (Running)
        return;
    kWaitCursor wait;
    kfgCenterForm(this, CenterOver ? CenterOver : parentWidget());
    FSetStatus(QString());
    FSetTarget(true);
}

void TfrmExportManualEzzar::FShowProgress(const QString& pText, int pPercent)
{
    FSetStatus(QStringLiteral("  ") + pText);
    if (pPercent >= 0)
        barExecution->setValue(pPercent);
    if (OnShowProgress)
        OnShowProgress(pText, pPercent);
    QApplication::processEvents();
}

void TfrmExportManualEzzar::actPublishExecute()
{
    FEnterRun();
    bool ok = false;
    {
        kWaitCursor wait;
        try {
            ok = FCreateManual();
        } catch (const std::exception& error) {
            // An error the writer lets through is shown, and the dialog goes back to idle.
            ok = false;
            FAbort = false;
            kfgMessageError(kWordHeading + kfgCommandStopBox(error));
        }
        if (ok)
            DocumentFile = SaveFileName;
    }
    // The writer is done: the activation that the closing box gives back proposes a new name,
    // so the document just written is not the target of the next run.
    Running = false;
    const QString done = QStringLiteral("Manual de procedimentos criado");
    if (FAbort) {
        kfgMessageInfo(QStringLiteral(" Criación de documentación Word abortada "));
    } else if (ok) {
        FShowProgress(done, 100);
        kfgMessageInfo(done);
    }
    kfgSetLastPath(IniSection, TargetPath);
    FLeaveRun(true);
    barExecution->hide();
    FSetStatus(QStringLiteral("  "));
}

void TfrmExportManualEzzar::actViewExecute()
{
    kClassMSWord word;
    FViewResult(word);
}

void TfrmExportManualEzzar::actHelpExecute()
{
    kfgShowHelpTopic(185);
}
