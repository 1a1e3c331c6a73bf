// The procedures-manual writer: all reading first, then the fourteen steps, the table of
// contents last, and the save with one retry.

#include "manuals/FormExportManualEzzar.h"

#include "office/kClassMSWord.h"
#include "platform/AdoSnapshotReading.h"
#include "util/kfgFolders.h"
#include "util/kfgMessages.h"

#include <QProgressBar>

#include <memory>

namespace {

// The lines of a numbered list as one text, each entry closed by a period: the list's automatic
// number only, so the entries go without a written one.
QStringList ezzarLines(const QStringList& pEntries)
{
    QStringList lines;
    for (const QString& entry : pEntries)
        lines << entry + u'.';
    return lines;
}

}  // namespace

// Returns true only when the document has been saved. A failed opening of the common reading, a
// Word that will not start, an abort, a lost session and a second failed save each end in false.
// All repository reading is over before Word is started, so from there on the text comes from the
// members that the readers filled.
bool TfrmExportManualEzzar::FCreateManual()
{
    // The readers and the flow from one state of the repository: a model another user saves or
    // deletes meanwhile is written as it stood when the run began.
    AdoSnapshotReading reading;
    // This has to come before the first reader, because the four queries named here are put under
    // the common reading. When it fails, nothing has been started yet that would need closing.
    if (!FReadFromOneState(reading, {&pQueryExclusive, &pQueryAux1, &pQueryAux2, &pQueryMain}))
        return false;
    // The readers leave their results in members and report nothing here. Whether the reading held
    // together is asked once, by FStillOneState, just before the save.
    FRead_Process(ModelID);
    FRead_ParentModel();
    FRead_Macroprocess();
    FList_Departments(ModelID);
    FList_Systems(ModelID);
    FRows_ProcessDescription();
    FList_References(ModelID);
    const QString subtitle = FProcessName;
    const QString coverDate = FCoverDate;
    const QString footerLeft = QStringLiteral("Version ") + FVersion;
    const QString footerCentre = QStringLiteral("Nº ") + FNumber;
    barExecution->show();

    // The Word object belongs to this run alone and is released on each way out, the early returns
    // included.
    auto word = std::make_unique<kClassMSWord>();
    FShowProgress(QStringLiteral(" Iniciando aplicación Word "), 0);
    if (!word->cWord_Start(false)) {
        kfgMessageError(kWordNotStarted);
        return false;
    }
    FShowProgress(QStringLiteral(" Creando nuevo documento "), 10);
    // From here on ok carries the result of the run. If no document can be created, the whole
    // writing block is skipped and control goes straight to the closing steps with false.
    bool ok = word->cDocument_New();
    if (ok) {
        // The document stays unsaved at an abort: it goes with the Word object.
        const auto aborted = [&] {
            // Asked after each progress step up to the table of contents and before that step
            // writes, so an abort takes effect between topics and never inside one. The caller
            // must return false at once when this gives true, because Word has already been told
            // to quit.
            if (!FAbort)
                return false;
            word->cWord_QuitIfIdle();
            return true;
        };
        const QString program = kfgProgramFolder();
        FShowProgress(QStringLiteral("Preparing document and page format"), 20);
        if (aborted())
            return false;
        word->cPageSetup_Ezzar();
        word->cFooter_Table(false, footerLeft, 11, QStringLiteral("Arial"), footerCentre);
        word->cHeader_Image(true, program + QStringLiteral("Word_Header_Logo.jpg"));

        FShowProgress(QStringLiteral("Creating Frontpage and Index"), 30);
        if (aborted())
            return false;
        word->cCoverPage_Ezzar(QStringLiteral("MANUAL OF PROCEDURES"), subtitle,
                               program + QStringLiteral("Word_Frontpage_Logo.jpg"), coverDate);
        // The contents page takes its place behind the cover now, but its entries can only be
        // built by cTableOfContents once all the headings exist.
        word->cTocPage_Ezzar(QStringLiteral("SUMMARY"));

        // Writes a numbered list or, without entries, one plain sentence in its place, so no
        // subheading stands without text below it. The entries go to Word as one text with a line
        // break between them and none at the end: "A." and "B." become "A.\r\nB.".
        const auto list = [&](const QStringList& pLines, int pLevel, const QString& pFallback) {
            if (!pLines.isEmpty()) {
                word->cParagraph_NumberedItem(pLines.join(QStringLiteral("\r\n")), pLevel);
                return;
            }
            word->cParagraph_BodyLevel2(pFallback + QStringLiteral("\r\n"));
            word->cParagraph_HangingIndent(0.45f);
        };

        FShowProgress(QStringLiteral("Creating Topic 1"), 40);
        if (aborted())
            return false;
        word->cHeading1_Ezzar(QStringLiteral("1. OBJECTIVE"));
        word->cParagraph_BodyLevel1(QStringLiteral("(Manual) This document describes the process ") + FMacroprocessName
                                    + QStringLiteral(".\r\n"));
        word->cHeading1_Ezzar(QStringLiteral("2. MACROPROCESS ") + FMacroprocessName);
        word->cParagraph_BodyLevel1(FParentDescription + QStringLiteral("\r\n"));

        FShowProgress(QStringLiteral("Creating Topic 2"), 50);
        if (aborted())
            return false;
        word->cHeading1_Ezzar(QStringLiteral("3. PROCESS ") + FProcessName);
        word->cHeading2_Ezzar(QStringLiteral("3.1. Objetive"));
        word->cParagraph_BodyLevel2(FProcessDescription + QStringLiteral("\r\n"));
        word->cHeading2_Ezzar(QStringLiteral("3.2. Departaments"));
        list(ezzarLines(FDepartmentName), 2, QStringLiteral("No department for this process."));
        word->cHeading2_Ezzar(QStringLiteral("3.3. Sistems"));
        list(ezzarLines(FSystemName), 2, QStringLiteral("No system for this process."));
        word->cHeading2_Ezzar(QStringLiteral("3.4. Process description"));
        QStringList steps;
        for (qsizetype i = 0; i < FStepName.size(); ++i) {
            // The description is fetched with value(), which gives an empty text past the end of
            // the list, so a description list shorter than the name list does no harm. The loop
            // bound protects the direct access to FStepName.
            const QString description = FStepDescription.value(i);
            // A step "Receive order" described as "Check the stock." becomes "Receive order: Check
            // the stock."; without a description it becomes "Receive order.". The period is added
            // only in the second case, as a description brings its own ending.
            steps << (description.isEmpty() ? FStepName[i] + u'.' : FStepName[i] + QStringLiteral(": ") + description);
        }
        list(steps, 2, QStringLiteral("No flow object for this process."));

        FShowProgress(QStringLiteral("Creating Topic 2"), 60);
        if (aborted())
            return false;
        word->cHeading1_Ezzar(QStringLiteral("4. GLOSSARY"));
        // Tabs part the cells and line breaks the rows, so this text is a header and two rows of
        // dashes to be filled in by hand.
        word->cTable_EzzarTwoColumns(QStringLiteral("Term\tDefinition\r\n-----\t-----\r\n-----\t-----\r\n"));

        FShowProgress(QStringLiteral("Creating Topic 3"), 70);
        if (aborted())
            return false;
        word->cHeading1_Ezzar(QStringLiteral("5. REFERENCE DOCUMENTS"));
        // The list helper is not used here because this chapter has no subheading: items and
        // fallback both stand at level 1, and the fallback gets no hanging indent.
        if (!FDocumentName.isEmpty())
            word->cParagraph_NumberedItem(ezzarLines(FDocumentName).join(QStringLiteral("\r\n")), 1);
        else
            word->cParagraph_BodyLevel1(QStringLiteral("No reference document for this process.\r\n"));

        FShowProgress(QStringLiteral("Creating Topic 4"), 80);
        if (aborted())
            return false;
        word->cHeading1_Ezzar(QStringLiteral("6. COMPLIANCE ATTESTATION"));
        word->cParagraph_BodyLevel1(QStringLiteral(
            "The definitions in this document is in accordance with the Standard Procedures (Overseas) and circulars of"
            " Corporate Headquarters(Ezzar), Policies, Standards and local internal procedures and guidelines of the"
            " board, as well as with external regulatory requirements."));
        word->cParagraph_BodyLevel3(QString());

        FShowProgress(QStringLiteral("Creating Topic 5"), 90);
        if (aborted())
            return false;
        word->cHeading1_Ezzar(QStringLiteral("7. CONTROL INFORMATION"));
        word->cParagraph_BodyLevel1(QStringLiteral("Validity: From ") + FValidFrom + QStringLiteral(" to ") + FValidTo
                                    + u'.');
        // The period belongs to the department's name, so without a department the label stands
        // alone and no stray period follows it.
        word->cParagraph_BodyLevel1(QStringLiteral("Departament responsible for the document: ")
                                    + (FResponsibleDept.isEmpty() ? QString() : FResponsibleDept + u'.'));
        word->cParagraph_BodyLevel1(QStringLiteral("Responsibles for this document:"));
        word->cTable_EzzarNarrowFirst(QStringLiteral("Responsible\tName\tArea\r\nElaboration\t\t\r\nRevision\t\t\r\n"
                                                     "Approval\t\t\r\n"));

        FShowProgress(QStringLiteral("Creating Topic 6"), 95);
        if (aborted())
            return false;
        word->cHeading1_Ezzar(QStringLiteral("8. APPENDIX"));
        word->cParagraph_BodyLevel1(QStringLiteral("No appendix for this process."));

        FShowProgress(QStringLiteral("Updating index with page numbers"), 97);
        if (aborted())
            return false;
        // Must stay behind the last heading: a heading written after this call would be missing
        // from the contents.
        word->cTableOfContents(3);

        // Topics whose reads the lost session emptied are placeholders, not the process.
        if (!FStillOneState(reading)) {
            // The check stands before the save, so a document with unreliable topics never reaches
            // the target file. The open document is discarded first and Word is asked to quit
            // afterwards.
            word->cDocument_CloseNoSave();
            word->cWord_QuitIfIdle();
            return false;
        }
        FShowProgress(QStringLiteral(" Grabando el documento "), 99);
        // From here on FAbort is no longer looked at; the result depends on the save alone.
        ok = word->cDocument_SaveAsClose(SaveFileName);
        if (!ok) {
            kfgMessageWarning(kWordNotSaved + SaveFileName);
            // A cancelled dialog keeps the name, which is then tried again.
            FChooseTarget();
            // This is the last attempt. SaveFileName is read again because the dialog may have
            // changed it, and after another failure the document is dropped unsaved.
            ok = word->cDocument_SaveAsClose(SaveFileName);
            if (!ok) {
                kfgMessageWarning(kWordNotSaved + SaveFileName);
                word->cDocument_CloseNoSave();
            }
        }
    }
    // Reached after a good save, after two failed ones and when no document could be created, so
    // all three ask Word to quit in the same place.
    FShowProgress(QStringLiteral(" Cerrando el aplicación Word "), 99);
    word->cWord_QuitIfIdle();
    return ok;
}
