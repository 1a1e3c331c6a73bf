/*
 * Carries out the export commands of the main window: print preview, copying the model's picture
 * to the clipboard, saving it to an image file, and the Word, Powerpoint, Visio and website
 * dialogs. The export agents get a query and a model id, not the window, so each command saves the
 * open model before the export starts. Dialogs are built on first use and kept in window members,
 * so per-run values are set again before each showing. The four scope dialogs share one opening
 * sequence and call back into FExportModelImage through their MainHooks for model pictures.
 */
#include "app/FormMDI.h"

#include "editor/FormPrintPreview.h"
#include "editor/TfrmModel.h"
#include "export/kClassModelExpoAgent.h"
#include "export/kClassModelExport.h"
#include "officeexport/FormExportPowerpoint.h"
#include "officeexport/FormExportVisio.h"
#include "officeexport/FormExportWord.h"
#include "platform/kPrinter.h"
#include "util/kMessageWindows.h"
#include "util/kfgConvert.h"
#include "util/kfgFolders.h"
#include "util/kfgCommandStop.h"
#include "util/kfgMessages.h"
#include "util/kfgPrinter.h"
#include "util/kfgTitles.h"
#include "web/FormExportWebsite.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

const QString kExportClipboardFailed = QStringLiteral("Error al exportar la imagen del modelo a la memoria");

// The save-picture dialog's filters in Qt's form, from "caption|.ext|caption|.ext|...".
QStringList exportPictureFilters(const QString& pFilter)
{
    // "Png|.png|Bitmap|.bmp" splits into four parts and gives "Png (*.png)" and "Bitmap (*.bmp)".
    const QStringList parts = pFilter.split(u'|');
    QStringList filters;
    // Parts are taken in pairs, so a last caption without an extension is dropped, and an empty
    // filter, which splits into one empty part, gives no filters.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + QStringLiteral(" (*") + parts[i + 1] + u')';
    return filters;
}

}  // namespace

// Call it once, after the actions exist: a second call would connect the direct actions again, and
// one click would then run their commands twice.
void TfrmMDI::FConnectExportCommands()
{
    connect(cAction(QStringLiteral("actExportPrinter")), &QAction::triggered, this,
            [this] { actExportPrinterExecute(cAction(QStringLiteral("actExportPrinter"))); });
    connect(cAction(QStringLiteral("actExportClipboard")), &QAction::triggered, this,
            [this] { actExportClipboardExecute(cAction(QStringLiteral("actExportClipboard"))); });
    connect(cAction(QStringLiteral("actExportImage")), &QAction::triggered, this,
            [this] { actExportImageExecute(cAction(QStringLiteral("actExportImage"))); });
    FConnectCommand(QStringLiteral("actExportWebsite"),
                    [this](QObject* pSender) { actExportWebsiteExecute(pSender); });
    FConnectCommand(QStringLiteral("actExportWord"), [this](QObject* pSender) { actExportWordExecute(pSender); });
    FConnectCommand(QStringLiteral("actExportPowerpoint"),
                    [this](QObject* pSender) { actExportPowerpointExecute(pSender); });
    FConnectCommand(QStringLiteral("actExportVisio"), [this](QObject* pSender) { actExportVisioExecute(pSender); });
    // Running the dialog goes through a replaceable function, so FAskImageFileName can be used
    // with something other than a modal exec. It must return true when the user accepted.
    OnRunPictureDialog = [](QFileDialog* pDialog) { return pDialog->exec() == QDialog::Accepted; };
    connect(cAction(QStringLiteral("actSupportReleaseNotes")), &QAction::triggered, this,
            [this] { actSupportReleaseNotesExecute(cAction(QStringLiteral("actSupportReleaseNotes"))); });
    FBuildTabBar();
}

// Creates the preview on the first call and returns the same one afterwards, so it still holds the
// ModelID of the previous run, which the print command compares.
TfrmPrintPreview* TfrmMDI::FPrintPreview()
{
    if (!frmPrintPreview) {
        frmPrintPreview = new TfrmPrintPreview(this);
        frmPrintPreview->cPrepare(&Services.qryPrintMain, &Services.Methodology, &imgObjectIcon, &imgObjectStatus);
        // The action is looked up at each call, not now, so a change of the FTE option after the
        // preview was built still takes effect. A missing action counts as off.
        frmPrintPreview->cShowFteData = [this] {
            const QAction* fte = cAction(QStringLiteral("actOptionsFTE"));
            return fte && fte->isChecked();
        };
        // The text up to the first carriage return becomes the title: "Print\rmodel" would give
        // "Print". The split has at least one part even for an empty text, so first() is valid.
        frmPrintPreview->Title = kfgSpacedTitle(cAction(QStringLiteral("actExportPrinter"))->text().split(u'\r').first(), true);
    }
    return frmPrintPreview;
}

// Saves the model, shows it in the preview, and takes the scale and orientation back to the window
// if the preview was saved.
void TfrmMDI::actExportPrinterExecute(QObject* pSender)
{
    (void)pSender;
    // Hiding the palette is a courtesy; an exception from it must not stop the export.
    try {
        FHidePalette();
    } catch (...) {
    }
    TfrmModel* window = FModelWindow();
    if (!window) {
        FShowStatusNoLog(QStringLiteral(" Modelo a ser impreso no encontrado "));
        return;
    }
    // Checked before the save, so a run that ends for want of a printer writes nothing.
    if (!kfgCheckPrinter(true))
        return;
    actModelSaveExecute(nullptr);
    // The save may have closed a window whose model is gone.
    window = FModelWindow();
    if (!window)
        return;
    TfrmPrintPreview* preview = FPrintPreview();
    // Compare before the next line overwrites the preview's ModelID; in the other order both ids
    // would be equal and the flag would be false on every run.
    preview->ModelLoaded = preview->ModelID != window->ModelID;
    preview->ModelID = window->ModelID;
    preview->InitialScale = window->PrintScale;
    preview->InitialLandscape = window->PrintLandscape;
    // Keeps 8 pixels free on each side: a main window of 1000 by 700 at 100,50 gives a preview of
    // 984 by 684 at 108,58.
    preview->setGeometry(x() + 8, y() + 8, width() - 16, height() - 16);
    // The preview is reused, so a true left from an earlier run would make a cancelled one look
    // saved.
    preview->Saved = false;
    preview->exec();
    // The pointer is compared before it is used again, because the model window may have been
    // closed or switched while the preview ran its own event loop.
    if (preview->Saved && FModelWindow() == window) {
        window->PrintScale = preview->Scale;
        window->PrintLandscape = preview->Landscape;
        // The new values are only set on the window here; marking it changed leaves the writing to
        // a later save.
        window->Changed = true;
        window->update();
    }
}

// True needs an open model with a name and an id longer than one character, so an empty id and a
// placeholder such as "0" both fail. On false both outputs are empty, and callers may use them
// without stale values.
bool TfrmMDI::FGetOpenModelIdName(QString& pModelID, QString& pName)
{
    const TfrmModel* window = FModelWindow();
    if (window && window->ModelID.size() > 1 && !window->ModelName.isEmpty()) {
        pModelID = window->ModelID;
        pName = window->ModelName;
        return true;
    }
    pModelID.clear();
    pName.clear();
    return false;
}

void TfrmMDI::actExportClipboardExecute(QObject* pSender)
{
    (void)pSender;
    try {
        FHidePalette();
    } catch (...) {
    }
    QString id, name;
    // The id is read after the save, since the save may close the window. In that case nothing is
    // copied and no message appears here.
    if (FModelWindow()) {
        actModelSaveExecute(nullptr);
        if (FGetOpenModelIdName(id, name))
            FCopyModelImageToClipboard(&Services.qryMain, id, 75);
    }
    FUpdateActions();
}

// Tells the user the outcome itself, success or failure, so a caller needs no message of its own.
// The agent must be prepared with the query and the icons before it can copy.
bool TfrmMDI::FCopyModelImageToClipboard(AdoQuery* pQuery, const QString& pModelID, int pZoom)
{
    kClassModelExpoAgent agent;
    if (pModelID.size() <= 1) {
        kfgMessageInfo(kExportClipboardFailed + QStringLiteral("\r\n\r\nInvalid model guid to export to clipboard"));
        return false;
    }
    if (!agent.cPrepareClass(pQuery, &Services.Methodology, &imgObjectIcon, &imgObjectStatus)) {
        kfgMessageInfo(kExportClipboardFailed + QStringLiteral("\r\n\r\n") + agent.ResultText);
        return false;
    }
    if (!agent.cCopyModelToClipboard(pModelID, pZoom)) {
        kfgMessageInfo(kExportClipboardFailed + QStringLiteral("\r\n\r\n") + agent.ResultText);
        return false;
    }
    kfgMessageInfo(QStringLiteral("Imagen del modelo copiada en la memoria.") + QStringLiteral("\r\n\r\n")
                   + QStringLiteral("Para pegar esta imagen, abra su aplicación Windows") + QStringLiteral("\r\n\r\n")
                   + QStringLiteral("y utilice el acceso directo CONTROL+V.") + QStringLiteral("\r\n\r\n"));
    return true;
}

void TfrmMDI::actExportImageExecute(QObject* pSender)
{
    (void)pSender;
    try {
        FHidePalette();
    } catch (...) {
    }
    // Saving first means the id check below sees the state after the save; a window closed by it
    // ends in the error message.
    if (FModelWindow())
        actModelSaveExecute(nullptr);
    QString id, name;
    if (!FGetOpenModelIdName(id, name)) {
        kfgMessageError(QStringLiteral("Abra antes o modelo para exportar sua imagem"));
        return;
    }
    // Filters and start folder are set at creation only, so a later export does not send the user
    // back to the Image folder.
    if (!dlgExportPicture) {
        dlgExportPicture = new QFileDialog(this);
        dlgExportPicture->setObjectName(QStringLiteral("dlgExportPicture"));
        dlgExportPicture->setAcceptMode(QFileDialog::AcceptSave);
        dlgExportPicture->setFileMode(QFileDialog::AnyFile);
        dlgExportPicture->setNameFilters(exportPictureFilters(ExportPictureFilter));
        dlgExportPicture->setDirectory(kfgEnsureFolder(kfgProgramFolder() + QStringLiteral("/Image"), kfgProgramFolder()));
    }
    QString folder, file, extension;
    if (FAskImageFileName(dlgExportPicture, folder, file, extension))
        FExportModelImage(&Services.qryMain, id, folder, file, extension, 75);
    FUpdateActions();
}

// The dot is required, case and outer blanks are not significant: " .PNG" passes, "png" does not.
bool TfrmMDI::FIsImageFileExt(const QString& pExtension)
{
    static const QStringList kinds{QStringLiteral(".jpeg"), QStringLiteral(".jpg"), QStringLiteral(".png"),
                                   QStringLiteral(".webp"), QStringLiteral(".emf"), QStringLiteral(".bmp")};
    return kinds.contains(pExtension.trimmed().toLower());
}

// Splits the chosen path into folder, name and a lower-case image extension. The outputs are
// cleared first and filled only at the end, so a path that cannot be split leaves all three empty.
bool TfrmMDI::FImageFileChoice(const QString& pPath, int pFilterIndex, QString& pFolder, QString& pName,
                               QString& pExtension)
{
    pFolder.clear();
    pName.clear();
    pExtension.clear();
    QString folder, name, extension;
    if (!FSplitFileName(pPath, folder, extension, name))
        return false;
    if (!FIsImageFileExt(extension)) {
        // The filter position, counted from 1, replaces an extension that is no image type: ".txt"
        // with filter 2 becomes ".jpg", and with 0 or 6 ".png". Keep this list in the order of the
        // dialog's filters, as nothing but the position links them.
        static const char* const kByFilter[] = {".png", ".jpg", ".webp", ".emf", ".bmp"};
        extension = QLatin1String(pFilterIndex >= 1 && pFilterIndex <= 5 ? kByFilter[pFilterIndex - 1] : ".png");
    }
    pFolder = folder;
    pName = name;
    pExtension = extension.toLower();
    return true;
}

bool TfrmMDI::FAskImageFileName(QFileDialog* pDialog, QString& pFolder, QString& pName, QString& pExtension)
{
    pFolder.clear();
    pName.clear();
    pExtension.clear();
    if (!pDialog)
        return false;
    pDialog->setDefaultSuffix(QStringLiteral("png"));
    pDialog->setWindowTitle(
        kfgSpacedTitle(cAction(QStringLiteral("actExportImage"))->text().split(u'\r').first(), true));
    QString modelID, modelName;
    FGetOpenModelIdName(modelID, modelName);
    pDialog->selectFile(kfgTimeStampPrefix() + kfgCleanFileName(modelName));
    // A missing run function is treated like a cancelled dialog.
    if (!OnRunPictureDialog || !OnRunPictureDialog(pDialog))
        return false;
    const QStringList files = pDialog->selectedFiles();
    if (files.isEmpty())
        return false;
    // indexOf gives -1 for an unknown filter, so the index becomes 0 and FImageFileChoice falls
    // back to ".png".
    const int filterIndex = pDialog->nameFilters().indexOf(pDialog->selectedNameFilter()) + 1;
    return FImageFileChoice(files.first(), filterIndex, pFolder, pName, pExtension);
}

// Used by the image command and, through MainHooks, by the export dialogs. The arguments are
// checked before the agent is prepared, and the failures are reported here, except for a command
// given up during the wait. True means the agent reported the picture as exported.
bool TfrmMDI::FExportModelImage(AdoQuery* pQuery, const QString& pModelID, const QString& pFolder,
                                const QString& pName, const QString& pExtension, int pZoom)
{
    kClassModelExpoAgent agent;
    if (pModelID.size() <= 1) {
        kfgMessageError(QStringLiteral("Invalid model guid to export"));
        return false;
    }
    if (!kClassModelExport::FIsValidFileName(pName)) {
        kfgMessageError(QStringLiteral("Invalid File Name to export"));
        return false;
    }
    if (!FIsImageFileExt(pExtension)) {
        kfgMessageError(QStringLiteral("Invalid File Type to export"));
        return false;
    }
    if (!agent.cPrepareClass(pQuery, &Services.Methodology, &imgObjectIcon, &imgObjectStatus)) {
        kfgShowPlainMessage(agent.ResultText);
        return false;
    }
    // The folder must exist already: this export never creates one.
    if (!agent.FCheckDirectory(pFolder.trimmed()) || !agent.cPrepareDirectory(pFolder, false)) {
        kfgShowPlainMessage(agent.ResultText);
        return false;
    }
    // The picture is drawn beside the window, which meanwhile repaints and runs its posted work;
    // the user's input waits for the export's next progress line, which gives it to its dialog.
    if (!agent.cExportModelToFileAside(pModelID, pName.trimmed() + pExtension.trimmed().toLower(), pZoom,
                                       [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); })) {
        // Given up in its wait: the command that asked for the picture tells it, once; a box here
        // would show the loader's text and end the wait, and the command would go on without it.
        if (kfgCommandGivenUp())
            return false;
        kfgMessageError(agent.ResultText);
        return false;
    }
    return true;
}

namespace {

// The main window's services an export dialog calls: the model picture export and the
// explorer's sub-levels of a model.
template <typename Dialog>
Dialog* mdiExportDialog(TfrmMDI* pWindow, Dialog*& pDialog)
{
    // pDialog is a reference to the window's own member, so the new dialog is stored there and the
    // next call skips the setup.
    if (!pDialog) {
        pDialog = new Dialog(&pWindow->Services, pWindow);
        pDialog->CenterOver = pWindow;
        pDialog->MainHooks.ExportModelImage = [pWindow](AdoQuery* pQuery, const QString& pModelID, const QString& pFolder,
                                                        const QString& pName, const QString& pExtension, int pZoom) {
            return pWindow->FExportModelImage(pQuery, pModelID, pFolder, pName, pExtension, pZoom);
        };
        pDialog->MainHooks.ModelSubtreeIDs = [pWindow](const QString& pModelID, bool pChildrenOnly) {
            return pWindow->FModelSubtreeIDs(pModelID, pChildrenOnly);
        };
        // The timers are handed over as functions, read when the dialog asks, so one created or
        // replaced after the dialog is still found.
        pDialog->MainHooks.AutosaveTimer = [pWindow] { return pWindow->tmrAutosave; };
        pDialog->MainHooks.ServerPingTimer = [pWindow] { return pWindow->tmrServerPing; };
    }
    return pDialog;
}

// The opening sequence of the scope exports.
void mdiRunExport(TfrmMDI* pWindow, TfrmExportDialog* pDialog, bool pNeedsPrinter)
{
    try {
        pWindow->FHidePalette();
    } catch (...) {
    }
    // Leaves before the source is set, so without a printer neither a save nor a dialog follows.
    if (pNeedsPrinter && !kfgCheckPrinter(true))
        return;
    const kClassProcessExplorer& explorer = pWindow->ExplorerServices.ProcessExplorer;
    // The explorer's current project, group, model and level define the scope. If the dialog
    // refuses it, the save is skipped too, but the actions are still refreshed.
    if (pDialog->cSetSource(explorer.ProjectID, explorer.GroupID, explorer.ModelID, explorer.LevelCode)) {
        pWindow->actModelSaveExecute(nullptr);
        // Applied at each run because the dialog outlives a change of skin.
        pDialog->cApplySkin(pWindow->AppSkin.cDialogSkin());
        pDialog->exec();
    }
    pWindow->FUpdateActions();
}

}  // namespace

// The dialog type is deduced from the member passed, so this and the three functions below differ
// in nothing but that member.
TfrmExportWord* TfrmMDI::FExportWordDialog()
{
    return mdiExportDialog(this, frmExportWord);
}

TfrmExportPowerpoint* TfrmMDI::FExportPowerpointDialog()
{
    return mdiExportDialog(this, frmExportPowerpoint);
}

TfrmExportVisio* TfrmMDI::FExportVisioDialog()
{
    return mdiExportDialog(this, frmExportVisio);
}

TfrmExportWebsite* TfrmMDI::FExportWebsiteDialog()
{
    return mdiExportDialog(this, frmExportWebsite);
}

void TfrmMDI::actExportWebsiteExecute(QObject* pSender)
{
    (void)pSender;
    mdiRunExport(this, FExportWebsiteDialog(), true);
}

void TfrmMDI::actExportWordExecute(QObject* pSender)
{
    (void)pSender;
    mdiRunExport(this, FExportWordDialog(), true);
}

void TfrmMDI::actExportPowerpointExecute(QObject* pSender)
{
    (void)pSender;
    mdiRunExport(this, FExportPowerpointDialog(), true);
}

// The one scope export that passes false, so it opens without a printer check.
void TfrmMDI::actExportVisioExecute(QObject* pSender)
{
    (void)pSender;
    mdiRunExport(this, FExportVisioDialog(), false);
}
