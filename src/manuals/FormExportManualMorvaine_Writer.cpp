// The process-document writer: the model chain, the page, the cover, the ten chapters and
// the save with one retry.

#include "manuals/FormExportManualMorvaine.h"

#include "office/kClassMSWord.h"
#include "platform/AdoSnapshotReading.h"
#include "util/kMessageWindows.h"
#include "util/kfgCommandStop.h"
#include "util/kfgFolders.h"
#include "util/kfgMessages.h"

#include <QDate>
#include <QProgressBar>

namespace {

const QString kTitle = QStringLiteral("Especificação de processo");
// The labels serve on the cover, as custom property names and, for scenario and process, as
// chapter headings. Changing one renames the document property as well.
const QString kMacroLabel = QStringLiteral("Macroprocesso");
const QString kScenarioLabel = QStringLiteral("Cenário E2E (Nível 1)");
const QString kProcessLabel = QStringLiteral("Processo (Nível 2)");

}  // namespace

// True means carry on. On false Word has already been told to quit, so the caller must return
// without using the document again. MSWord must exist before the first call.
bool TfrmExportManualMorvaine::FAbortPoint()
{
    // Given up in a read's wait: every later read would fail at once and the chapters be written
    // with placeholders for nothing; the run stops here as an abort does, and says why once.
    if (!FAbort && !kfgCommandGivenUp())
        return true;
    // The unsaved document is dropped with the Word object: nothing reaches the disk.
    MSWord->cWord_QuitIfIdle();
    return false;
}

// Returns true only if the file was saved. The models are read first, so a missing one ends the
// run before Word is started. The chapters then follow in document order, since their numbers come
// from running counters.
bool TfrmExportManualMorvaine::FWriteDocument()
{
    const QString footerCentre =
        QStringLiteral("Gerado em ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));

    // From points at the ID a step starts with. For the later steps this is a ModelIDParent field
    // that the step before fills, so the order of the table is the order of the reads.
    struct ChainStep
    {
        TModelInfo* Info;
        const QString* From;
        const char* Missing;
    };
    // Climbs from the process upwards: ModelID leads to FInfoBPMN, its parent to FInfoVAC3, and so
    // on to FInfoVAC1.
    const ChainStep chain[] = {
        {&FInfoBPMN, &ModelID, "Data for the BPMN model not found"},
        {&FInfoVAC3, &FInfoBPMN.ModelIDParent, "Data for the VAC model Level 3 not found"},
        {&FInfoVAC2, &FInfoVAC3.ModelIDParent, "Data for the VAC model Level 2 not found"},
        {&FInfoVAC1, &FInfoVAC2.ModelIDParent, "Data for the VAC model Level 1 not found"},
    };
    // The chain, the sections and the pictures from one state of the repository: a model another
    // user saves or deletes meanwhile is written as it stood when the run began.
    AdoSnapshotReading reading;
    if (!FReadFromOneState(reading, {&pQueryExclusive, &pQueryAux1, &pQueryAux2, &pQueryMain}))
        return false;
    for (const ChainStep& step : chain) {
        // The pointer is followed only now, after the previous step has filled its record; an ID
        // copied while the table was built would date from before the reads.
        const QString from = *step.From;
        if (!FReadModelInfo(pQueryAux1, from, *step.Info)) {
            // A model the lost session could not read is not missing.
            if (FStillOneState(reading))
                kfgShowPlainMessage(QString::fromLatin1(step.Missing));
            return false;
        }
    }

    MSWord = std::make_unique<kClassMSWord>();
    barExecution->show();
    FShowProgress(QStringLiteral(" Iniciando aplicación Word "), 0);
    if (!MSWord->cWord_Start(false)) {
        kfgMessageError(kWordNotStarted);
        return false;
    }
    FShowProgress(QStringLiteral(" Creando nuevo documento "), 10);
    // If no document can be created, the whole block is skipped, Word is told to quit at the end
    // and false is returned.
    bool ok = MSWord->cDocument_New();
    if (ok) {
        if (!FAbortPoint())
            return false;
        FShowProgress(QStringLiteral("Preparando documento e formato da página"), 20);
        MSWord->cPageSetup_A4();
        MSWord->cFooter_Table(false, QStringLiteral("Documento sujeito a atualizações"), 9, QStringLiteral("Arial"),
                              footerCentre);
        MSWord->cHeader_Image(true, kfgProgramFolder() + QStringLiteral("Word_Header_Logo.jpg"));
        const QString zero = QStringLiteral("0");
        MSWord->cDocProperties_BuiltIn(kTitle, zero, zero, zero, zero, zero, zero,
                                       QStringLiteral("Documento gerado por VIMO"));
        MSWord->cDocProperty_Custom(kMacroLabel, FInfoVAC2.ModelName);
        MSWord->cDocProperty_Custom(kScenarioLabel, FInfoVAC3.ModelName);
        MSWord->cDocProperty_Custom(kProcessLabel, FInfoBPMN.ModelName);

        FShowProgress(QStringLiteral("Criando Capa e Índice"), 25);
        FWriteCover(kTitle.toUpper(), kMacroLabel, kScenarioLabel, kProcessLabel);
        MSWord->cPageBreak();
        // Both counters are members, and a finished run leaves FChapterNo at 10; without this
        // reset a second run would number its first chapter 10.
        FChapterNo = 1;
        FSubChapterNo = 1;
        if (!FAbortPoint())
            return false;

        auto modelLine = [&](const TModelInfo& pInfo) {
            FWriteFormattedParagraph(pInfo.ModelName, FFontName[3], FFontSize[3], FFontColor[3], true, false,
                                     FLeftIndent[3], 6, 6, 0);
        };
        // Counts up before the abort check; on false the caller must return at once. FSubChapterNo
        // restarts only ahead of chapters 2 and 10, whose second-level headings draw on it;
        // chapters 3 to 9 take no number from it.
        auto nextChapter = [&](bool pResetSub) {
            ++FChapterNo;
            if (pResetSub)
                FSubChapterNo = 1;
            return FAbortPoint();
        };

        // 1. the scenario
        FWriteHeading1(kScenarioLabel, 35);
        FWriteHeading2(QStringLiteral("Descrição do cenário"));
        modelLine(FInfoVAC3);
        FWriteParagraph(FInfoVAC3.ObjectDescription, 2, false, false);
        FWriteHeading2(QStringLiteral("Benefícios do cenário"));
        FWriteParagraph(FReadObjectField(pQueryExclusive, FInfoVAC3.ObjectID, QStringLiteral("FreeText04"), true), 2,
                        false, false);
        // This heading's text goes to the picture method and not through FWriteHeading2, yet it
        // takes number 1.3, so the indicators below become 1.4.
        FWriteModelPicture(FInfoVAC3.ModelID, FGetHeading2Text(QStringLiteral("Mapa do cenário")), false);
        FWriteHeading2(QStringLiteral("Indicadores de performance"));
        // Indicators and, further down, transactions are looked up by ModelIDAlloc, while steps,
        // interfaces and SAP functions go by ModelID.
        FTable_Indicators(FInfoVAC3.ModelIDAlloc);
        MSWord->cPageBreak();
        if (!nextChapter(true))
            return false;
        // 2. the process
        FWriteHeading1(kProcessLabel, 45);
        FWriteHeading2(QStringLiteral("Descrição do processo"));
        modelLine(FInfoBPMN);
        FWriteParagraph(FInfoBPMN.ObjectDescription, 2, false, false);
        FWriteModelPicture(FInfoBPMN.ModelID, FGetHeading2Text(QStringLiteral("Fluxo do processo")), true);
        if (!nextChapter(false))
            return false;
        FWriteHeading1(QStringLiteral("Passos do processo (Nível 3)"), 50);
        FTable_Steps(FInfoBPMN.ModelID);
        if (!nextChapter(false))
            return false;
        FWriteHeading1(QStringLiteral("Requerimentos de dados mestres"), 55);
        FWriteTransactions(FInfoBPMN.ModelIDAlloc);
        if (!nextChapter(false))
            return false;
        FWriteHeading1(QStringLiteral("Pontos de integração"), 65);
        FTable_Interfaces(FInfoBPMN.ModelID);
        if (!nextChapter(false))
            return false;
        FWriteHeading1(QStringLiteral("Considerações de configuração"), 70);
        FWriteParagraph(FReadObjectField(pQueryExclusive, FInfoBPMN.ObjectID, QStringLiteral("FreeText05"), true), 2,
                        false, false);
        if (!nextChapter(false))
            return false;
        FWriteHeading1(QStringLiteral("Perfis de acesso e autorização"), 75);
        FTable_SapFunctions(FInfoBPMN.ModelID);
        if (!nextChapter(false))
            return false;
        FWriteHeading1(QStringLiteral("Levantamento de impactos"), 80);
        FWriteParagraph(FReadObjectField(pQueryExclusive, FInfoBPMN.ObjectID, QStringLiteral("FreeText06"), true), 1,
                        false, false);
        if (!nextChapter(false))
            return false;
        FWriteHeading1(QStringLiteral("Anexos"), 85);
        FWriteObjectLinks(pQueryExclusive, FInfoBPMN.ObjectID, 1);
        MSWord->cPageBreak();
        if (!nextChapter(true))
            return false;
        FWriteHeading1(QStringLiteral("Homologação"), 90);
        // One blank table per role, under headings 10.1 to 10.4. One of the names has an accent,
        // so they must be converted with fromUtf8 below.
        const struct { const char* Role; int Rows; } roles[] = {
            {"Key User", 6}, {"Líder de Frente", 3}, {"Validador", 6}, {"Dono do Processo", 6}};
        for (const auto& role : roles) {
            FWriteHeading2(QString::fromUtf8(role.Role));
            FTable_SignOff(role.Rows);
        }

        // Chapters whose reads the lost session emptied are placeholders, not the process.
        if (!FStillOneState(reading)) {
            // The check comes after the last chapter and before the save, so no file is produced
            // from an incomplete set of reads.
            MSWord->cDocument_CloseNoSave();
            MSWord->cWord_QuitIfIdle();
            return false;
        }
        FShowProgress(QStringLiteral(" Grabando el documento "), 95);
        // ok carries the outcome of the latest attempt. After a failure the user is warned, may
        // pick another target, and the save runs once more; a second failure drops the document.
        ok = MSWord->cDocument_SaveAsClose(SaveFileName);
        if (!ok) {
            kfgMessageWarning(kWordNotSaved + SaveFileName);
            // A cancelled dialog keeps the old name, which is then tried again.
            FChooseTarget();
            ok = MSWord->cDocument_SaveAsClose(SaveFileName);
            if (!ok) {
                kfgMessageWarning(kWordNotSaved + SaveFileName);
                MSWord->cDocument_CloseNoSave();
            }
        }
    }
    FShowProgress(QStringLiteral(" Cerrando el aplicación Word "), 99);
    // Reached after a save, after two failed saves and when no document was created, so Word is
    // told to quit on each of these paths.
    MSWord->cWord_QuitIfIdle();
    return ok;
}
