// The layouts of the two document kinds, the chapter writers and the firm header.

#include "manuals/FormExportManualQuorvel.h"

#include "manuals/FormExportManualQuorvel_Support.h"
#include "office/kClassMSWord.h"

namespace {

// One row of the style table. quorvelSetStyles copies row i into element i of the dialog's Style
// arrays, so a row's position decides who uses it: FWriteChapter reads element 0, FWriteSubchapter
// element 1 and FWriteTopic element 2.
struct QuorvelStyle
{
    int Size;
    float Indent;
    // Before ends up in StyleSpaceA and After in StyleSpaceB.
    int Before;
    int After;
};
// Chapter headings, sub-chapter headings, topic titles, body paragraphs, and one no writer
// reads; all in "Verdana" and the automatic colour.
constexpr QuorvelStyle kQuorvelStyles[5] = {{18, 0.0f, 24, 6}, {14, 0.5f, 12, 6}, {12, 0.5f, 6, 6},
                                            {10, 0.5f, 6, 6},  {10, 0.75f, 0, 6}};

// The chapter writers do not read this struct but the ChapterProgress, ChapterTitle and
// SubchapterTitle arrays that the layout methods fill from it.
struct QuorvelChapter
{
    // Progress bar position shown once the chapter heading is written. Both tables keep it between
    // the 20 of FWriteFrontMatter and the 95 of FDocumentSave, and it does not fall from one row
    // to the next.
    int Progress;
    const char* Title;
    // Entries a table row leaves out are null pointers, which FSetLayout_PDD skips.
    const char* Subchapters[4];
};
// Row c becomes chapter c + 1, so the ninth row is chapter 9, the number at which FWriteChapter
// stops counting.
const QuorvelChapter kQuorvelChaptersPDD[9] = {
    {30, "Cenário B2E e B2C", {"Descrição do cenário B2E e B2C", "Mapa do Cenário"}},
    {40, "Processo de negócio", {"Descrição do Processo", "Indicadores do Processo", "Fluxo do Processo"}},
    {50, "Atividades do Processo", {"Resumo das Atividades", "Descrição das Atividades"}},
    {55, "Requerimentos de Dados Mestre", {}},
    {60, "Requerimentos de GAPs", {}},
    {65, "Integração com outros Processos", {}},
    {70, "Racional de Configuração", {}},
    {80, "Levantamento de Impactos", {}},
    {90, "Homologação", {"Key Users", "Líderes de frente", "Validadores", "Donos do Processo"}},
};
// Here the row number is the chapter number itself, without the shift by one of the PDD table.
const QuorvelChapter kQuorvelChaptersGAP[6] = {
    {25, "", {}},
    {45, "Informações do documento", {}},
    {50, "Detalhamento do GAP", {}},
    {80, "Classificação do GAP", {}},
    {80, "Impactos do GAP", {}},
    {90, "Alternativas consideradas", {}},
};

// The firm header of each firm code: company name, street address, web site. These are the
// build's data; an edition for another firm changes only this table and the edition text.
struct QuorvelFirm
{
    // Kept in capitals because FGetFirmCode looks for it in the upper-cased edition text.
    const char* Code;
    const char* Name;
    const char* Address;
    const char* Web;
};
const QuorvelFirm kQuorvelFirms[4] = {
    {"", "VIMO Modelagem de Processos", "Endereço da empresa, número, bairro, cidade, estado, CEP", "www.vimo.example"},
    {"QUOR", "Quorvel", "Endereço da Quorvel, número, bairro, cidade, estado, CEP", "www.quorvel.example"},
    {"VYRA", "Vyra", "Endereço da Vyra, número, bairro, cidade, estado, CEP", "www.vyra.example"},
    {"DOLM", "Dolm", "Endereço da Dolm, número, bairro, cidade, estado, CEP", "www.dolm.example"},
};

// Both layouts store the same five styles; a font name that cannot be stored leaves the rest of
// its style to be set.
void quorvelSetStyles(TfrmExportManualQuorvel& pDialog)
{
    for (int i = 0; i < 5; ++i) {
        kmanual::cSilent(false, [&] {
            pDialog.StyleFontName[i] = QStringLiteral("Verdana");
            return true;
        });
        pDialog.StyleFontSize[i] = kQuorvelStyles[i].Size;
        pDialog.StyleFontColor[i] = 0;
        pDialog.StyleIndent[i] = kQuorvelStyles[i].Indent;
        pDialog.StyleSpaceA[i] = kQuorvelStyles[i].Before;
        pDialog.StyleSpaceB[i] = kQuorvelStyles[i].After;
    }
}

}  // namespace

// Has to run before the first chapter is written, as FPublish_PDD does, since the chapter writers
// take their headings and bar positions from the arrays filled here.
bool TfrmExportManualQuorvel::FSetLayout_PDD()
{
    return kmanual::cSilent(false, [&] {
        quorvelSetStyles(*this);
        DocTypeTitle = QStringLiteral("Definição de processo");
        FSetFirmHeader(FGetFirmCode());
        LevelLabel1 = QStringLiteral("Macroprocesso");
        LevelLabel2 = QStringLiteral("Cenário B2E e B2C");
        LevelLabel3 = QStringLiteral("Processo");
        for (int c = 0; c < 9; ++c) {
            const QuorvelChapter& chapter = kQuorvelChaptersPDD[c];
            ChapterProgress[c + 1] = chapter.Progress;
            ChapterTitle[c + 1] = QString::fromUtf8(chapter.Title);
            // Subchapter titles share one flat array with five slots per chapter; the first of the
            // five is not filled, because subchapters count from 1. The third title (s = 2) of
            // chapter 2 (c = 1) goes to 5 * 2 + 2 + 1 = 13, the slot FWriteSubchapter computes for
            // heading 2.3.
            for (int s = 0; s < 4; ++s)
                if (chapter.Subchapters[s])
                    SubchapterTitle[5 * (c + 1) + s + 1] = QString::fromUtf8(chapter.Subchapters[s]);
        }
        IndicatorType = 111;
        MasterDataType = 55;
        RationaleType = 70;
        ImpactType = 12;
        MasterDataField = QStringLiteral("FreeText01");
        IndicatorFieldA = QStringLiteral("FreeText05");
        IndicatorFieldB = QStringLiteral("FreeText04");
        RationaleField = QStringLiteral("FreeText06");
        ImpactField = QStringLiteral("FreeText01");
        RationaleLabel = QStringLiteral("Racional de configuração");
        return true;
    });
}

bool TfrmExportManualQuorvel::FSetLayout_GAP()
{
    return kmanual::cSilent(false, [&] {
        quorvelSetStyles(*this);
        DocTypeTitle = QStringLiteral("GAP Funcional");
        FSetFirmHeader(FGetFirmCode());
        for (int c = 0; c < 6; ++c) {
            ChapterProgress[c] = kQuorvelChaptersGAP[c].Progress;
            // Slot 0 is the title block's: it has a progress position but never a heading.
            if (c > 0)
                ChapterTitle[c] = QString::fromUtf8(kQuorvelChaptersGAP[c].Title);
        }
        RationaleType = 70;
        return true;
    });
}

// Moves on to the next chapter and writes its numbered heading. The number comes from the dialog's
// counter, not from the caller, so calls must follow the order of the layout table.
bool TfrmExportManualQuorvel::FWriteChapter(bool pPageBreak)
{
    return kmanual::cSilent(false, [&] {
        if (AbortFlag) {
            MSWord->cWord_QuitIfIdle();
            return false;
        }
        ChapterNo = ChapterNo >= 9 ? 9 : ChapterNo + 1;
        // Restarts the count so that the next FWriteSubchapter call writes number 1 of this
        // chapter.
        SubchapterNo = 0;
        const QString title = ChapterTitle[ChapterNo];
        // Tested before the page break, so a chapter without a title uses up its number but leaves
        // no blank page.
        if (title.isEmpty())
            return true;
        const int position = ChapterProgress[ChapterNo];
        if (pPageBreak)
            MSWord->cPageBreak();
        const QString heading = QString::number(ChapterNo) + QStringLiteral(". ") + title;
        MSWord->cParagraph_Heading1(heading, StyleFontName[0], StyleSpaceB[0], StyleSpaceA[0], StyleIndent[0],
                                    StyleFontColor[0], StyleFontSize[0]);
        FShowProgress(StatusWriting + u' ' + heading, position);
        return true;
    });
}

// Counts like FWriteChapter, up to 4, but returns false when the slot has no title, so the caller
// can tell that no heading was written.
bool TfrmExportManualQuorvel::FWriteSubchapter()
{
    return kmanual::cSilent(false, [&] {
        SubchapterNo = SubchapterNo > 3 ? 4 : SubchapterNo + 1;
        const int slot = 5 * ChapterNo + SubchapterNo;
        const QString title = slot >= 0 && slot < int(SubchapterTitle.size()) ? SubchapterTitle[slot] : QString();
        if (title.isEmpty())
            return false;
        const QString heading =
            QString::number(ChapterNo) + u'.' + QString::number(SubchapterNo) + u' ' + title;
        MSWord->cParagraph_Heading2(heading, StyleFontName[1], StyleSpaceB[1], StyleSpaceA[1], StyleIndent[1],
                                    StyleFontColor[1], StyleFontSize[1]);
        return true;
    });
}

bool TfrmExportManualQuorvel::FWriteTopic(const QString& pTitle, const QString& pText)
{
    return kmanual::cSilent(false, [&] {
        // The spacing 6 and 6 is given here as numbers; changing Before or After in the third
        // style row does not move topic titles.
        FWriteParagraphFormatted(pTitle, StyleFontName[2], StyleFontSize[2], StyleFontColor[2], true, false,
                                 StyleIndent[2], 6, 6, 0);
        FWriteParagraph(pText, 2, false, false);
        return true;
    });
}

int TfrmExportManualQuorvel::FGetFirmCode()
{
    return kmanual::cSilent(0, [&] {
        const QString text = EditionText.toUpper();
        // The first match in table order wins: a text holding the codes of rows 2 and 3 gives 2.
        // Row 0 is left out because it is the fallback returned below.
        for (int code = 1; code <= 3; ++code)
            if (text.contains(QLatin1String(kQuorvelFirms[code].Code)))
                return code;
        return 0;
    });
}

bool TfrmExportManualQuorvel::FSetFirmHeader(int pFirmCode)
{
    return kmanual::cSilent(false, [&] {
        // A code outside 1 to 3 takes row 0. A further row in the table needs this bound and the
        // loop in FGetFirmCode raised together.
        const QuorvelFirm& firm = kQuorvelFirms[pFirmCode >= 1 && pFirmCode <= 3 ? pFirmCode : 0];
        FirmName = QString::fromUtf8(firm.Name);
        FirmAddress = QString::fromUtf8(firm.Address);
        FirmWeb = QString::fromUtf8(firm.Web);
        return true;
    });
}
