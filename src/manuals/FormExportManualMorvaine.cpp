/*
 * Runs the dialog of the Morvaine edition around the document writer. The source is handed in
 * through cSetSource, and activating the dialog resets the paragraph formats, the target and the
 * table lists on which the writing methods rely. Publishing calls FWriteDocument between FEnterRun
 * and FLeaveRun, turns an exception into a failed run and shows the outcome. Progress calls let
 * pending events run, so other handlers can be entered in the middle of a run and have to respect
 * Running.
 */
#include "manuals/FormExportManualMorvaine.h"

#include "diagram/kfgSymbolServices.h"
#include "office/kClassMSWord.h"
#include "repository/kfgRecords.h"
#include "util/kfgCursors.h"
#include "util/kfgForms.h"
#include "util/kfgMessages.h"
#include "util/kfgSettings.h"
#include "util/kfgText.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

TfrmExportManualMorvaine::TfrmExportManualMorvaine(kClassMainServices* pServices, QWidget* pParent)
    : kManualExportFrame(pServices, QStringLiteral("frmExportManualMorvaine"), pParent),
      MSWord(std::make_unique<kClassMSWord>())
{
    FormCreate();
}

// Defined here and not in the header because the header only forward-declares kClassMSWord, while
// the unique_ptr needs the complete type to delete it.
TfrmExportManualMorvaine::~TfrmExportManualMorvaine() = default;

void TfrmExportManualMorvaine::FormCreate()
{
    FCreateCommon(QStringLiteral("Export.Welbo"));
    FSetCaptions();
}

void TfrmExportManualMorvaine::FSetCaptions()
{
    FSetTitleFromAction(QStringLiteral("Morvaine"));
    FSetCommonCaptions(QStringLiteral("  Crear especificación"), QStringLiteral("  Visualizar especificación"));
    FTextWriting = QStringLiteral("Escribiendo elemento");
    FTextDone = QStringLiteral("Especificación de proceso \r\n\r\n creada con éxito");
    FTextAborted = QStringLiteral("Creación de especificación de proceso \r\n\r\n cancelada por el usuario");
    // These two are data for the table readers and not captions: an empty table gets three rows of
    // "---". They are set during construction, so they hold before any reader can run.
    FFillRowCount = 3;
    FFillText = QStringLiteral("---");
}

bool TfrmExportManualMorvaine::cSetSource(const QString& pDatabaseID, const QString& pGroupID, const QString& pModelID, int pLevel)
{
    if (!FSetSourceCommon(pDatabaseID, pGroupID, pModelID, pLevel,
                          kWordHeading + QStringLiteral("Sistema no puede \r\n \r\n exportar sin una fuente ")))
        return false;
    // The caption of the main window's command may have changed since the dialog was made.
    FSetTitleFromAction(QStringLiteral("Morvaine"));
    return true;
}

void TfrmExportManualMorvaine::FormActivate()
{
    // A message box shown during a run (the picture exporter's error, the save warning) gives
    // the activation back: the target the user chose and the table being built must stay.
    if (Running)
        return;
    kWaitCursor wait;
    kfgCenterForm(this, CenterOver ? CenterOver : parentWidget());
    FSetStatus(QString());
    // The table counts from 0 and the paragraph levels from 1, hence level - 1 below. Level 2
    // takes the second entry: size 14, indent 0.5 and 12 before.
    const struct { int Size; float Indent; int Before; } levels[] = {{18, 0.0f, 24}, {14, 0.5f, 12}, {12, 1.0f, 6},
                                                                   {10, 1.5f, 6}};
    for (int level = 1; level <= 4; ++level) {
        FFontName[level] = QStringLiteral("Arial");
        FFontSize[level] = levels[level - 1].Size;
        FFontColor[level] = 0;
        FLeftIndent[level] = levels[level - 1].Indent;
        FSpaceBefore[level] = levels[level - 1].Before;
        FSpaceAfter[level] = 6;
    }
    FSetTarget(true);
    // The loop goes over pointers so that the members themselves are cleared and not copies of
    // them.
    for (QStringList* list : {&FColWidths, &FHeaderAligns, &FColTitles, &FCellAligns, &FCells})
        list->clear();
}

void TfrmExportManualMorvaine::FormClose()
{
    for (QStringList* list : {&FColWidths, &FHeaderAligns, &FColTitles, &FCellAligns, &FCells})
        list->clear();
}

void TfrmExportManualMorvaine::FShowProgress(const QString& pText, int pPercent)
{
    FSetStatus(QStringLiteral("  ") + kfgNormalizeText(pText));
    if (pPercent >= 0)
        barExecution->setValue(pPercent);
    if (OnShowProgress)
        OnShowProgress(pText, pPercent);
    // Handlers of this dialog, FormActivate among them, may run inside this call, so callers must
    // expect members such as FAbort to have changed when it returns.
    QApplication::processEvents();
}

void TfrmExportManualMorvaine::actPublishExecute()
{
    FEnterRun();
    bool ok = false;
    {
        kWaitCursor wait;
        // Nothing thrown by the writer gets past this point, so FLeaveRun and the hiding of the
        // bar below are reached after a failed run too.
        try {
            ok = FWriteDocument();
        } catch (const std::exception& error) {
            kfgLogError(QString::fromUtf8(error.what()));
            ok = false;
        } catch (...) {
            kfgLogError(QStringLiteral("Unexpected error on TfrmExportManualMorvaine::FWriteDocument"));
            ok = false;
        }
        if (ok) {
            // Only a saved document becomes the one to view and its folder the remembered one; a
            // failed or aborted run keeps the earlier values.
            DocumentFile = SaveFileName;
            kfgSetLastPath(IniSection, TargetPath);
        }
        FLeaveRun(ok);
        // An abort is tested before the result, so it is not shown as a plain failure. A failure
        // without an abort clears the status text.
        if (FAbort)
            FShowProgress(FTextAborted, 100);
        else if (ok)
            FShowProgress(FTextDone, 100);
        else
            FShowProgress(QString(), 100);
        barExecution->hide();
    }
}

void TfrmExportManualMorvaine::actViewExecute()
{
    MSWord = std::make_unique<kClassMSWord>();
    FViewResult(*MSWord);
}

void TfrmExportManualMorvaine::actHelpExecute()
{
    kfgShowHelpTopic(187);
}
