// Chapter headings, the section tables, the master-data chapter and the cover block.

#include "manuals/FormExportManualMorvaine.h"

#include "office/kClassMSWord.h"

// The number is FChapterNo as it stands: with 9 and the title "Anexos" the heading reads "9.
// Anexos". Nothing is counted up here, so the caller must advance FChapterNo between chapters. An
// empty title writes nothing and leaves the progress display as it was.
void TfrmExportManualMorvaine::FWriteHeading1(const QString& pTitle, int pPercent)
{
    if (pTitle.isEmpty())
        return;
    const QString text = QString::number(FChapterNo) + QStringLiteral(". ") + pTitle;
    MSWord->cParagraph_Heading1(text, FFontName[1], FSpaceAfter[1], FSpaceBefore[1], FLeftIndent[1], FFontColor[1],
                                FFontSize[1]);
    FShowProgress(FTextWriting + u' ' + text, pPercent);
}

// Each non-empty title uses up a number: in chapter 2 with FSubChapterNo 1 the text begins "2.1 "
// and the counter then stands at 2. Call it once per heading and in document order. An empty title
// returns an empty string and takes no number, so no gap arises.
QString TfrmExportManualMorvaine::FGetHeading2Text(const QString& pTitle)
{
    if (pTitle.isEmpty())
        return QString();
    const QString text =
        QString::number(FChapterNo) + u'.' + QString::number(FSubChapterNo) + u' ' + pTitle;
    ++FSubChapterNo;
    return text;
}

void TfrmExportManualMorvaine::FWriteHeading2(const QString& pTitle)
{
    const QString text = FGetHeading2Text(pTitle);
    if (!text.isEmpty())
        MSWord->cParagraph_Heading2(text, FFontName[2], FSpaceAfter[2], FSpaceBefore[2], FLeftIndent[2],
                                    FFontColor[2], FFontSize[2]);
}

// The five lists are members shared by the table methods, so what one table left must go before
// the next is built. FCells is emptied too, hence this call has to come before the rows are
// collected. The widths add up to 100 in every table below.
void TfrmExportManualMorvaine::FDeclareColumns(const QList<std::pair<QString, QString>>& pColumns)
{
    for (QStringList* list : {&FColWidths, &FHeaderAligns, &FColTitles, &FCellAligns, &FCells})
        list->clear();
    for (const auto& [title, width] : pColumns) {
        FColWidths << width;
        FHeaderAligns << QStringLiteral("Center");
        FColTitles << title;
        FCellAligns << QStringLiteral("Left");
    }
}

// Returns true whenever the drawing call comes back; a failure reaches the FTable_ methods as an
// exception, which they turn into false.
bool TfrmExportManualMorvaine::FDrawTable(float pIndent)
{
    MSWord->cTable_Morvaine(FColWidths, FHeaderAligns, FColTitles, FCellAligns, FCells, pIndent);
    return true;
}

bool TfrmExportManualMorvaine::FTable_Indicators(const QString& pModelID)
{
    try {
        FDeclareColumns({{QStringLiteral("Indicador"), QStringLiteral("40")},
                         {QStringLiteral("Descrição"), QStringLiteral("30")},
                         {QStringLiteral("Fórmula de cálculo"), QStringLiteral("30")}});
        // The rows are collected between declaring and drawing, because declaring empties FCells
        // and drawing hands over what it then holds.
        FRows_Indicators(pQueryExclusive, pModelID);
        return FDrawTable(FLeftIndent[2]);
    } catch (...) {
        return false;
    }
}

bool TfrmExportManualMorvaine::FTable_Steps(const QString& pModelID)
{
    try {
        FDeclareColumns({{QStringLiteral("Passo"), QStringLiteral("25")},
                         {QStringLiteral("Descrição"), QStringLiteral("35")},
                         {QStringLiteral("Sistema"), QStringLiteral("20")},
                         {QStringLiteral("Tela"), QStringLiteral("20")}});
        FRows_Steps(pQueryExclusive, pQueryAux1, pModelID);
        return FDrawTable(FLeftIndent[1]);
    } catch (...) {
        return false;
    }
}

bool TfrmExportManualMorvaine::FTable_Interfaces(const QString& pModelID)
{
    try {
        FDeclareColumns({{QStringLiteral("Processo com entradas de"), QStringLiteral("50")},
                         {QStringLiteral("Processo com saídas para"), QStringLiteral("50")}});
        FRows_Interfaces(pQueryExclusive, pModelID);
        return FDrawTable(FLeftIndent[1]);
    } catch (...) {
        return false;
    }
}

bool TfrmExportManualMorvaine::FTable_SapFunctions(const QString& pModelID)
{
    try {
        FDeclareColumns({{QStringLiteral("Passo"), QStringLiteral("26")},
                         {QStringLiteral("Função SAP"), QStringLiteral("37")},
                         {QStringLiteral("Descrição da função"), QStringLiteral("37")}});
        FRows_SapFunctions(pQueryExclusive, pModelID);
        return FDrawTable(FLeftIndent[1]);
    } catch (...) {
        return false;
    }
}

// Needs no query, as the rows are blank cells. With pRows 6 and three columns, 18 empty strings go
// into FCells; with 0 only the titles are handed over.
bool TfrmExportManualMorvaine::FTable_SignOff(int pRows)
{
    try {
        FDeclareColumns({{QStringLiteral("Nome"), QStringLiteral("34")},
                         {QStringLiteral("Data"), QStringLiteral("33")},
                         {QStringLiteral("Assinatura"), QStringLiteral("33")}});
        for (int row = 0; row < pRows; ++row)
            FCells << QString() << QString() << QString();
        return FDrawTable(FLeftIndent[1]);
    } catch (...) {
        return false;
    }
}

// Reads FCells as a flat list of pairs, title then text, instead of drawing a table. In chapter 4
// the cells A, a, B, b give "4.1 A", a, a spacer, "4.2 B", b. The numbers come from the local n,
// so FSubChapterNo is neither used nor moved.
bool TfrmExportManualMorvaine::FWriteTransactions(const QString& pModelID)
{
    try {
        // No FDeclareColumns call precedes this, so cells left by an earlier table would otherwise
        // be read as titles and texts.
        FCells.clear();
        if (!FRows_Transactions(pQueryExclusive, pModelID)) {
            FWriteParagraph(FFillText, 1, true, false);
            return true;
        }
        const QStringList cells = FCells;
        int n = 1;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i % 2 == 0) {
                // n is still 1 at the first title, so the spacer stands between entries and not
                // above the first.
                if (n >= 2)
                    FWriteParagraph(QStringLiteral(" "), 1, false, false);
                MSWord->cParagraph_Heading2(QString::number(FChapterNo) + u'.' + QString::number(n) + u' ' + cells[i],
                                            FFontName[2], FSpaceAfter[2], FSpaceBefore[2], FLeftIndent[2],
                                            FFontColor[2], FFontSize[2]);
                ++n;
            } else {
                FWriteParagraph(cells[i], 1, false, false);
            }
        }
        return true;
    } catch (...) {
        return false;
    }
}

// The names come from FInfoVAC2, FInfoVAC3 and FInfoBPMN, so those records must be read before the
// cover is written.
bool TfrmExportManualMorvaine::FWriteCover(const QString& pTitle, const QString& pMacroLabel,
                                           const QString& pScenarioLabel, const QString& pProcessLabel)
{
    try {
        const QString lead = QStringLiteral("\r\n\r\n");
        FWriteFormattedParagraph(pTitle, FFontName[1], 24, 0, true, true, 0.0f, 48, 6, 1);
        FWriteFormattedParagraph(lead + pMacroLabel + QStringLiteral(":\r\n") + FInfoVAC2.ModelName, FFontName[1], 19,
                                 15, true, false, 0.0f, 6, 6, 3);
        FWriteFormattedParagraph(lead + pScenarioLabel + QStringLiteral(":\r\n") + FInfoVAC3.ModelName, FFontName[1],
                                 19, 15, true, false, 0.0f, 6, 6, 3);
        FWriteFormattedParagraph(lead + pProcessLabel + QStringLiteral(":\r\n") + FInfoBPMN.ModelName + lead,
                                 FFontName[1], 19, 0, true, false, 0.0f, 6, 6, 3);
        return true;
    } catch (...) {
        return false;
    }
}
