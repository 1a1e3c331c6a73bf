// The run of one document: publish actions, model chain, Word steps, save, progress and abort.

#include "manuals/FormExportManualQuorvel.h"

#include "manuals/FormExportManualQuorvel_Support.h"
#include "office/kClassMSWord.h"
#include "platform/AdoSnapshotReading.h"
#include "util/kMessageWindows.h"
#include "util/kfgConvert.h"
#include "util/kfgCursors.h"
#include "util/kfgDialogs.h"
#include "util/kfgFolders.h"
#include "util/kfgMessages.h"
#include "util/kfgSettings.h"
#include "util/kfgText.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QToolButton>

// Runs one document from the button to the saved file. Both publish actions go through FPublish,
// which guards against a second run, prepares the dialog and reports the outcome, while
// FPublish_PDD or FPublish_GAP sets the layout and reads the repository under one
// AdoSnapshotReading. Word is then started, and FWriteDocument creates, fills, saves and closes
// the document. The steps share the dialog's fields: MSWord, DocKind, SaveFileName, AbortFlag and
// RunReading, which is set only while the snapshot lives.
void TfrmExportManualQuorvel::actPublishPDDExecute()
{
    FPublish(actPublishPDD, [this](const QString& pTitle) { return FPublish_PDD(pTitle); });
}

void TfrmExportManualQuorvel::actPublishGAPExecute()
{
    FPublish(actPublishGAP, [this](const QString& pTitle) { return FPublish_GAP(pTitle, GapObjectID); });
}

// Wraps a run given as pRun, which receives the project name as the document title and returns
// whether the document was saved.
void TfrmExportManualQuorvel::FPublish(QAction* pAction, const std::function<bool(const QString&)>& pRun)
{
    // FShowProgress processes events during the run, so a second click can arrive here before the
    // first run has ended.
    if (Running || !pAction->isEnabled())
        return;
    Running = true;
    CloseAfterRun = false;
    FEnterRun(pAction, pnlDestination);
    AbortFlag = false;
    {
        kWaitCursor wait;
        if (edtProjectName->text().size() <= 1)
            edtProjectName->setText(QStringLiteral("Transformação digital"));
        const bool result = pRun(edtProjectName->text());
        // SaveFileName is read after the run because FDocumentSave may have changed it to another
        // file.
        if (result) {
            DocumentFile = SaveFileName;
            kfgSetLastPath(IniSection, TargetPath);
        }
        FLeaveRun(pAction, pnlDestination, result);
        // An abort is reported as cancelled even if the run returned true, so this test comes
        // before the result.
        if (AbortFlag)
            FShowProgress(StatusCancelled, 100);
        else if (result)
            FShowProgress(StatusCreated, 100);
        else
            FShowProgress(QString(), 100);
        barExecution->hide();
    }
    // Cleared before FCloseIfAsked, so a close that was asked for during the run is handled with
    // the run over.
    Running = false;
    FCloseIfAsked();
}

bool TfrmExportManualQuorvel::FPublish_PDD(const QString& pTitle)
{
    return kmanual::cSilent(false, [&] {
        DocTitle = pTitle;
        FSetLayout_PDD();
        // The chain, the tables and the pictures from one state of the repository: a model
        // another user saves or deletes meanwhile is written as it stood when the run began.
        AdoSnapshotReading reading;
        if (!FReadFromOneState(reading, {&pQryExclusive, &pQryAux1, &pQryMain}))
            return false;
        // Declared after reading, so it is destroyed first: RunReading is null again before the
        // snapshot it points to goes away, on early exits too.
        const auto forget = qScopeGuard([this] { RunReading = nullptr; });
        RunReading = &reading;
        // Only kind 1 needs the model chain. The steps stop at the first failure, so Word is not
        // started for a document whose chain is incomplete.
        const bool written = (DocKind != 1 || FCheckModelChain()) && FWordStart() && FWriteDocument();
        // A step that failed for the lost session is told as such.
        return FStillOneState(reading) && written;
    });
}

bool TfrmExportManualQuorvel::FPublish_GAP(const QString& pTitle, const QString& pObjectID)
{
    return kmanual::cSilent(false, [&] {
        DocTitle = pTitle;
        SourceObjectID = pObjectID;
        // Makes FWriteBody choose the GAP title block and body.
        DocKind = 2;
        FSetLayout_GAP();
        AdoSnapshotReading reading;
        if (!FReadFromOneState(reading, {&pQryExclusive, &pQryAux1, &pQryMain}))
            return false;
        const auto forget = qScopeGuard([this] { RunReading = nullptr; });
        RunReading = &reading;
        const bool written = FReadGapObject() && FWordStart() && FWriteDocument();
        return FStillOneState(reading) && written;
    });
}

// Needs a started Word. The results of the front matter and the body are not used, so a part that
// fails does not keep the rest from being saved.
bool TfrmExportManualQuorvel::FWriteDocument()
{
    if (!FDocumentNew()) {
        FWordClose();
        return false;
    }
    FWriteFrontMatter();
    FWriteBody();
    // The run reports what the save did: a document that was not written is no success.
    const bool saved = FDocumentSave();
    FWordClose();
    return saved;
}

// Walks from the BPMN model up to VAC level 1, each header supplying the ID for the next. The
// first three models must therefore each be refined by exactly one object, while the level 1 model
// may have none, because nothing is read after it.
bool TfrmExportManualQuorvel::FCheckModelChain()
{
    return kmanual::cSilent(false, [&] {
        const struct
        {
            kModelHeader* Header;
            const char* Missing;
        } chain[] = {
            {&ModelBpmn, "Data for the BPMN model not found"},
            {&ModelVac3, "Data for the VAC model Level 3 not found"},
            {&ModelVac2, "Data for the VAC model Level 2 not found"},
            {&ModelVac1, "Data for the VAC model Level 1 not found"},
        };
        QString modelID = ModelID;
        for (const auto& link : chain) {
            if (!FReadModelHeader(pQryAux1, modelID, *link.Header)) {
                // A model the lost session could not read is not missing.
                if (!RunReading || FStillOneState(*RunReading))
                    kfgShowPlainMessage(QString::fromUtf8(link.Missing));
                return false;
            }
            modelID = link.Header->ModelIDParent;
        }
        return true;
    });
}

// The bar shown here stays visible after success and is hidden later by FWordClose; both failure
// paths hide it themselves.
bool TfrmExportManualQuorvel::FWordStart()
{
    try {
        barExecution->show();
        FShowProgress(QStringLiteral(" Iniciando aplicación Word "), 0);
        MSWord = std::make_unique<kClassMSWord>();
        if (!MSWord->cWord_Start(false)) {
            barExecution->hide();
            kfgMessageError(kWordNotStarted);
            return false;
        }
        return true;
    } catch (...) {
        barExecution->hide();
        return false;
    }
}

bool TfrmExportManualQuorvel::FDocumentNew()
{
    return kmanual::cSilent(false, [&] {
        FShowProgress(QStringLiteral(" Creando nuevo documento "), 10);
        return MSWord->cDocument_New();
    });
}

bool TfrmExportManualQuorvel::FWriteFrontMatter()
{
    return kmanual::cSilent(false, [&] {
        FShowProgress(StatusPreparing, 20);
        // A page set-up that fails leaves Word's page; the front matter goes on.
        MSWord->cPageSetup_Quorvel(2.5f, 2.0f, 3.0f, 2.0f, 0.1f, 0.3f);
        FWritePageHeader();
        FWritePageFooter();
        FWriteDocProperties();
        return true;
    });
}

// Kind 2 is the GAP document and kind 1 the process document; other values write the sample body
// under the common title block.
bool TfrmExportManualQuorvel::FWriteBody()
{
    return kmanual::cSilent(false, [&] {
        if (DocKind == 2) {
            FWriteTitleBlock_GAP();
            FWriteBody_GAP();
        } else {
            FWriteTitleBlock();
            if (DocKind == 1)
                FWriteBody_PDD();
            else
                FWriteBody_Sample();
        }
        return true;
    });
}

// Tries SaveFileName, then once more after the file dialog. If that fails too, the document is
// closed unsaved and the result is false; the standard name further down is reached only after an
// exception.
bool TfrmExportManualQuorvel::FDocumentSave()
{
    // Chapters whose reads the lost session emptied are placeholders, not the process.
    if (RunReading && !FStillOneState(*RunReading)) {
        MSWord->cDocument_CloseNoSave();
        return false;
    }
    try {
        FShowProgress(QStringLiteral(" Grabando el documento "), 95);
        if (MSWord->cDocument_SaveAsClose(SaveFileName))
            return true;
        kfgMessageWarning(kWordNotSaved + SaveFileName);
        // The user may choose another file; a cancelled dialog retries under the same name.
        const QString chosen = kfgRunFileDialog(dlgSave);
        if (!chosen.isEmpty())
            SaveFileName = chosen;
        FSetTarget(false);
        if (MSWord->cDocument_SaveAsClose(SaveFileName))
            return true;
        kfgMessageWarning(kWordNotSaved + SaveFileName);
        MSWord->cDocument_CloseNoSave();
        return false;
    } catch (const std::exception& error) {
        // Logs and does not return, so control goes on to the save under the standard name.
        kfgLogError(QStringLiteral("Unexpected error on TfrmExportManualQuorvel::FDocumentSave: ")
                    + QString::fromUtf8(error.what()));
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmExportManualQuorvel::FDocumentSave"));
    }
    // The document still open is saved under the standard name of the target folder, as the
    // message says, never over an existing file.
    return kmanual::cSilent(false, [&] {
        if (!MSWord->cDocumentTree())
            return false;
        const QString standard =
            kfgFreeFileName(TargetPath, kfgTimeStampPrefix() + kfgCleanFileName(DatabaseName), DefaultExt);
        if (!MSWord->cDocument_SaveAsClose(standard)) {
            kfgMessageWarning(kWordNotSaved + standard);
            MSWord->cDocument_CloseNoSave();
            return false;
        }
        // Stored only after the save worked, since FPublish takes SaveFileName as the finished
        // document.
        SaveFileName = standard;
        FSetTarget(false);
        kfgMessageInfo(kWordStandardName);
        return true;
    });
}

bool TfrmExportManualQuorvel::FWordClose()
{
    try {
        FShowProgress(QStringLiteral(" Cerrando el aplicación Word "), 99);
        MSWord->cWord_QuitIfIdle();
        barExecution->hide();
        return true;
    } catch (...) {
        barExecution->hide();
        return false;
    }
}

// A negative position changes the text and leaves the bar where it is. OnShowProgress receives the
// text as passed in, without the normalizing done for the panel.
void TfrmExportManualQuorvel::FShowProgress(const QString& pText, int pPosition)
{
    staPanel->setText(QStringLiteral("  ") + kfgNormalizeText(pText));
    if (pPosition >= 0)
        barExecution->setValue(pPosition);
    if (OnShowProgress)
        OnShowProgress(pText, pPosition);
    // Keeps the window alive during the run and lets clicks through, so handlers can run in the
    // middle of a step that reports progress.
    QApplication::processEvents();
}
