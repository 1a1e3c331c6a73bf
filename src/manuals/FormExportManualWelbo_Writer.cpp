// The Welbo manual's writer: Word, page, footer, header, cover and properties, the thirteen
// sections, the save with its second chance, and the end of the run.

#include "manuals/FormExportManualWelbo.h"

#include "office/kClassMSWord.h"
#include "platform/AdoSnapshotReading.h"
#include "util/kfgFolders.h"
#include "util/kfgMessages.h"

#include <QDate>
#include <QLocale>
#include <QProgressBar>

#include <exception>

namespace {

// The run's date as "dd/mm/yyyy" with the system's date separator.
QString welboFooterDate(const QDate& pDate)
{
    QString separator = QStringLiteral("/");
    for (const QChar c : QLocale().dateFormat(QLocale::ShortFormat))
        if (!c.isLetter() && !c.isSpace()) {
            separator = c;
            break;
        }
    return pDate.toString(QStringLiteral("dd'%1'MM'%1'yyyy").arg(separator));
}

}  // namespace

bool TfrmExportManualWelbo::FStepAborted(const QString& pText, int pPosition)
{
    FProgress_Show(pText, pPosition);
    return AbortRequested;
}

bool TfrmExportManualWelbo::FCreateManual()
{
    kClassMSWord word;
    FTableLists lists;
    const QString title = QStringLiteral("MANUAL DE PROCESSOS");
    const QString footerLeft = QStringLiteral("Documento sujeito a atualizações");
    const QString footerCentre = QStringLiteral("Impresso em ") + welboFooterDate(QDate::currentDate());
    // Each run starts as a fresh dialog would: no control data or input count of an earlier
    // manual may reach this one.
    ControlText.fill(QString());
    InputCount = 0;
    // Every section from one state of the repository: a model another user saves or deletes
    // meanwhile is written as it stood when the run began.
    AdoSnapshotReading reading;
    if (!FReadFromOneState(reading, {&Query, &QueryPicture}))
        return false;
    FSharedReads shared(*this);
    barExecution->setVisible(true);
    try {
        if (FStepAborted(QStringLiteral(" Iniciando aplicación Word "), 0))
            return false;
        if (!word.cWord_Start(false)) {
            kfgMessageError(kWordNotStarted);
            return false;
        }
        // An abort drops the document: nothing is written and the run fails.
        const auto dropped = [&] {
            word.cDocument_CloseNoSave();
            word.cWord_QuitIfIdle();
            return false;
        };
        if (FStepAborted(QStringLiteral(" Creando nuevo documento "), 10)) {
            word.cWord_QuitIfIdle();
            return false;
        }
        // cDocument_New has told the user; without a document nothing can be saved.
        if (!word.cDocument_New()) {
            FProgress_Show(QStringLiteral(" Cerrando el aplicación Word "), 99);
            word.cWord_QuitIfIdle();
            return false;
        }
        if (FStepAborted(QStringLiteral("Preparando documento e formato da página"), 20))
            return dropped();
        word.cPageSetup_A4();
        word.cFooter_Table(false, footerLeft, 9, QStringLiteral("Arial"), footerCentre);
        word.cHeader_Image(true, kfgProgramFolder() + QStringLiteral("Word_Header_Logo.jpg"));
        if (FStepAborted(QStringLiteral("Criando Capa e Índice"), 30))
            return dropped();

        QString processID, macroprocessID, subprocessName, processName, macroprocessName;
        FRead_ModelIDParent(ModelID, processID);
        FRead_ModelIDParent(processID, macroprocessID);
        FRead_ModelName(ModelID, subprocessName);
        FRead_ModelName(processID, processName);
        FRead_ModelName(macroprocessID, macroprocessName);
        word.cCoverPage_Welbo(title, QStringLiteral("Macroprocesso"), macroprocessName, QStringLiteral("Processo"),
                              processName, QStringLiteral("Subprocesso"), subprocessName);
        word.cDocProperties_BuiltIn(title, QString(), QString(), QString(), QStringLiteral("WELBO"), QString(), QString(),
                                    QStringLiteral("Documento gerado por VIMO"));
        word.cDocProperty_Custom(QStringLiteral("Processo"), processName);
        word.cDocProperty_Custom(QStringLiteral("Subprocesso"), subprocessName);
        word.cDocProperty_Custom(QStringLiteral("Macroprocesso"), macroprocessName);
        word.cDocProperty_Custom(QStringLiteral("Número"), DocumentNumber);

        SectionNumber = 1;
        if (!FWriteSectionsOneTwo(word, lists)) {
            // A step that failed for the lost session is told as such.
            FStillOneState(reading);
            return dropped();
        }
        FWriteContentSections(word, lists);

        // Sections whose reads the lost session emptied are placeholders, not the process.
        if (!FStillOneState(reading))
            return dropped();
        if (FStepAborted(QStringLiteral(" Grabando el documento "), 95))
            return dropped();
        const bool saved = FSaveDocument(word);
        FProgress_Show(QStringLiteral(" Cerrando el aplicación Word "), 99);
        word.cWord_QuitIfIdle();
        return saved;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
        FStillOneState(reading);
        return false;
    }
}

bool TfrmExportManualWelbo::FSaveDocument(kClassMSWord& pWord)
{
    try {
        if (pWord.cDocument_SaveAsClose(SaveFileName))
            return true;
        kfgMessageWarning(kWordNotSaved + SaveFileName);
        FChooseTarget();
        if (pWord.cDocument_SaveAsClose(SaveFileName))
            return true;
        kfgMessageWarning(kWordNotSaved + SaveFileName);
        pWord.cDocument_CloseNoSave();
        return false;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmExportManualWelbo::FSaveDocument"));
    }
    // The document goes under the standard name, the one a new run proposes; the message that
    // says so comes only once it is there, and a save that fails again is told as one.
    try {
        FSetTarget(true);
        if (pWord.cDocument_SaveAsClose(SaveFileName)) {
            kfgMessageInfo(kWordStandardName);
            return true;
        }
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmExportManualWelbo::FSaveDocument"));
    }
    kfgMessageWarning(kWordNotSaved + SaveFileName);
    pWord.cDocument_CloseNoSave();
    return false;
}
