// The main window's import of a complete project from a formatted Excel workbook.

#include "app/FormMDI.h"

#include "aimodel/FormVimoImporterExcel.h"

// Runs the Excel import in a modal dialog that is created on first use, kept for later runs and
// recoloured from the current skin each time.
TfrmVimoImporterExcel* TfrmMDI::FVimoImporterDialog()
{
    if (!frmVimoImporterExcel) {
        frmVimoImporterExcel = new TfrmVimoImporterExcel(this);
        frmVimoImporterExcel->CenterOver = this;
    }
    return frmVimoImporterExcel;
}

void TfrmMDI::FConnectProjectImportCommand()
{
    FConnectCommand(QStringLiteral("actImportProjExcel"),
                    [this](QObject* pSender) { actImportProjExcelExecute(pSender); });
}

void TfrmMDI::actImportProjExcelExecute(QObject* pSender)
{
    (void)pSender;
    // An exception from hiding the palette is swallowed, so it cannot stop the import.
    try {
        FHidePalette();
    } catch (...) {
    }
    actModelSaveExecute(nullptr);
    TfrmVimoImporterExcel* dialog = FVimoImporterDialog();
    dialog->FApplyColors(AppSkin.cDialogSkin());
    dialog->exec();
    FUpdateActions();
}
