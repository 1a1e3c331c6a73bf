// The layouts of the two document kinds and the chapter writers that number the headings and
// move the progress bar.

#include "QuorvelWorld.h"

#include "office/kClassMSWord.h"
#include "platform/office/kDocxDocument.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <utility>
#include <vector>

using namespace quorveltest;

namespace {

// Drives the export dialog's layout setters, its chapter and sub-chapter writers and its paragraph
// writer, and compares plan fields, counters, progress reports and finished Word paragraphs with
// fixed expectations. The titles, progress marks and styles come from arrays that a layout setter
// fills, so a test sets the layout first, then calls startWord, then writes; bodyLines and
// cDocumentTree read the result back. ChapterNo and SubchapterNo live in the dialog and carry over
// from call to call, so the order of the writer calls decides what is written. The recorder
// declared here is held by address in the dialog's callback and must stay in place while the
// dialog can still report.
struct Progress
{
    // Reports in call order, repeats included: a chapter that is written twice shows up as two
    // entries with the same position.
    std::vector<std::pair<QString, int>> Steps;
    void watch(TfrmExportManualQuorvel& pDialog)
    {
        pDialog.OnShowProgress = [this](const QString& pText, int pPosition) { Steps.emplace_back(pText, pPosition); };
    }
    std::vector<int> positions() const
    {
        std::vector<int> out;
        for (const auto& step : Steps)
            out.push_back(step.second);
        return out;
    }
};

// Relies on the tag that bodyLines puts before a paragraph's text: "H1:" for a chapter, "H2:" for
// a sub-chapter. Body text ("P:") drops out, while order and duplicates are kept.
QStringList headings(const QStringList& pLines)
{
    QStringList out;
    for (const QString& line : pLines)
        if (line.startsWith(QLatin1String("H1:")) || line.startsWith(QLatin1String("H2:")))
            out << line;
    return out;
}

}  // namespace

TEST(QuorvelLayout, TheTwoLayoutsHoldTheirStylesChaptersAndSectionParameters)
{
    TfrmExportManualQuorvel dialog(nullptr);
    ASSERT_TRUE(dialog.FSetLayout_PDD());
    // The row number is the style index. The writer tests below find row 0 on chapter headings (18
    // pt), row 1 on sub-chapter headings (14 pt) and row 3 on body text (10 pt).
    const struct
    {
        int Size;
        float Indent;
        int Before, After;
    } styles[] = {{18, 0.0f, 24, 6}, {14, 0.5f, 12, 6}, {12, 0.5f, 6, 6}, {10, 0.5f, 6, 6}, {10, 0.75f, 0, 6}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(dialog.StyleFontName[i], QStringLiteral("Verdana")) << i;
        EXPECT_EQ(dialog.StyleFontSize[i], styles[i].Size) << i;
        EXPECT_EQ(dialog.StyleFontColor[i], 0) << i;
        EXPECT_FLOAT_EQ(dialog.StyleIndent[i], styles[i].Indent) << i;
        EXPECT_EQ(dialog.StyleSpaceA[i], styles[i].Before) << i;
        EXPECT_EQ(dialog.StyleSpaceB[i], styles[i].After) << i;
    }
    EXPECT_EQ(dialog.DocTypeTitle, QStringLiteral("Definição de processo"));
    EXPECT_EQ(dialog.LevelLabel2, QStringLiteral("Cenário B2E e B2C"));
    EXPECT_EQ(dialog.ChapterTitle[4], QStringLiteral("Requerimentos de Dados Mestre"));
    // Sub-chapter titles lie in one flat array with five slots per chapter, at 5 * chapter +
    // sub-chapter: 2.3 is slot 13 and 9.4 is slot 49. Numbers start at 1, so slot 0 of a chapter
    // is not a title position.
    EXPECT_EQ(dialog.SubchapterTitle[5 * 2 + 3], QStringLiteral("Fluxo do Processo"));
    EXPECT_EQ(dialog.SubchapterTitle[5 * 9 + 4], QStringLiteral("Donos do Processo"));
    EXPECT_TRUE(dialog.ChapterTitle[0].isEmpty());
    // Indexed by chapter number, so the 0 in front belongs to no chapter: chapter 1 reports 30 and
    // chapter 9 reports 90.
    EXPECT_EQ((std::vector<int>(dialog.ChapterProgress.begin(), dialog.ChapterProgress.end())),
              (std::vector<int>{0, 30, 40, 50, 55, 60, 65, 70, 80, 90}));
    EXPECT_EQ(dialog.IndicatorType, 111);
    EXPECT_EQ(dialog.MasterDataType, 55);
    EXPECT_EQ(dialog.RationaleType, 70);
    EXPECT_EQ(dialog.ImpactType, 12);
    EXPECT_EQ(dialog.IndicatorFieldA, QStringLiteral("FreeText05"));
    EXPECT_EQ(dialog.IndicatorFieldB, QStringLiteral("FreeText04"));
    EXPECT_EQ(dialog.RationaleField, QStringLiteral("FreeText06"));
    EXPECT_EQ(dialog.RationaleLabel, QStringLiteral("Racional de configuração"));

    // An activation empties the plan; the GAP layout fills only its own slots.
    dialog.FResetDialog();
    ASSERT_TRUE(dialog.FSetLayout_GAP());
    EXPECT_EQ(dialog.DocTypeTitle, QStringLiteral("GAP Funcional"));
    // The last four zeros depend on the reset above. The process layout had 65, 70, 80 and 90 in
    // slots 6 to 9, and they would still be there.
    EXPECT_EQ((std::vector<int>(dialog.ChapterProgress.begin(), dialog.ChapterProgress.end())),
              (std::vector<int>{25, 45, 50, 80, 80, 90, 0, 0, 0, 0}));
    EXPECT_EQ(dialog.ChapterTitle[5], QStringLiteral("Alternativas consideradas"));
    EXPECT_TRUE(dialog.ChapterTitle[0].isEmpty());
    EXPECT_TRUE(dialog.ChapterTitle[6].isEmpty());
    for (const QString& title : dialog.SubchapterTitle)
        EXPECT_TRUE(title.isEmpty());
}

TEST(QuorvelLayout, ChapterAndSubchapterNumbersAdvanceAndHoldAtTheirLast)
{
    TfrmExportManualQuorvel dialog(nullptr);
    dialog.FSetLayout_PDD();
    startWord(dialog);
    Progress progress;
    progress.watch(dialog);
    dialog.ChapterNo = 0;
    // Before the first chapter no sub-chapter has a title.
    EXPECT_FALSE(dialog.FWriteSubchapter());
    // A refused sub-chapter call advances its number all the same, so both counters go back to 0
    // before the counted run.
    dialog.ChapterNo = 0;
    dialog.SubchapterNo = 0;
    // One row per chapter, 1 to 9. Tries is one more than Subchapters, so the loop also calls the
    // writer on the first slot past the last title; chapters 4 to 8 have no sub-chapter and get
    // that one refused call.
    const struct
    {
        int Subchapters;  // calls that write
        int Tries;
    } plan[] = {{2, 3}, {3, 4}, {2, 3}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {4, 5}};
    for (int chapter = 1; chapter <= 9; ++chapter) {
        // Chapter 3 alone passes false, so both values of the argument are used; numbering,
        // progress and heading text must not depend on it. Writing a chapter also restarts the
        // sub-chapter number, otherwise the count below would not begin at 1 again.
        ASSERT_TRUE(dialog.FWriteChapter(chapter != 3));
        EXPECT_EQ(dialog.ChapterNo, chapter);
        for (int n = 1; n <= plan[chapter - 1].Tries; ++n) {
            const bool written = dialog.FWriteSubchapter();
            // The fifth call in chapter 9 keeps the number 4 and writes its heading again.
            const bool expected = n <= plan[chapter - 1].Subchapters || (chapter == 9 && n == 5);
            EXPECT_EQ(written, expected) << chapter << "." << n;
            // The number moves even when nothing is written: in chapter 1 the third call returns
            // false and leaves 3. It stops at 4, and as slot 9.4 has a title, the fifth call there
            // succeeds again.
            EXPECT_EQ(dialog.SubchapterNo, std::min(n, 4));
        }
    }
    // A call after chapter 9 keeps the number and writes its heading once more.
    ASSERT_TRUE(dialog.FWriteChapter(false));
    EXPECT_EQ(dialog.ChapterNo, 9);
    EXPECT_EQ(progress.positions(), (std::vector<int>{30, 40, 50, 55, 60, 65, 70, 80, 90, 90}));
    EXPECT_EQ(progress.Steps[1].first, QStringLiteral("Escribiendo elemento 2. Processo de negócio"));
    EXPECT_EQ(dialog.staPanel->text(), QStringLiteral("  Escribiendo elemento 9. Homologação"));
    const QStringList written = headings(bodyLines(dialog));
    EXPECT_EQ(written, (QStringList{
                           "H1:1. Cenário B2E e B2C", "H2:1.1 Descrição do cenário B2E e B2C", "H2:1.2 Mapa do Cenário",
                           "H1:2. Processo de negócio", "H2:2.1 Descrição do Processo", "H2:2.2 Indicadores do Processo",
                           "H2:2.3 Fluxo do Processo", "H1:3. Atividades do Processo", "H2:3.1 Resumo das Atividades",
                           "H2:3.2 Descrição das Atividades", "H1:4. Requerimentos de Dados Mestre",
                           "H1:5. Requerimentos de GAPs", "H1:6. Integração com outros Processos",
                           "H1:7. Racional de Configuração", "H1:8. Levantamento de Impactos", "H1:9. Homologação",
                           "H2:9.1 Key Users", "H2:9.2 Líderes de frente", "H2:9.3 Validadores",
                           "H2:9.4 Donos do Processo", "H2:9.4 Donos do Processo", "H1:9. Homologação"}))
        << written.join(u'\n').toStdString();
    // Headings take Word's built-in styles and the layout's fonts (a page break that follows
    // a heading directly sets that paragraph's spacing to 0, as Word's does).
    const kDocxDocument* document = dialog.MSWord->cDocumentTree();
    int checked = 0;
    for (const auto& paragraph : document->cBodyParagraphs()) {
        const QString text = paragraph->cText();
        // The blank after the dot keeps sub-chapters out: "2.1 Descrição" does not start with "2.
        // ".
        if (text.startsWith(QStringLiteral("1. ")) || text.startsWith(QStringLiteral("2. "))
            || text.startsWith(QStringLiteral("3. "))) {
            EXPECT_EQ(paragraph->Format.Style, QStringLiteral("Heading1"));
            EXPECT_EQ(paragraph->Runs.front().Format.Size, 18);
            EXPECT_EQ(paragraph->Runs.front().Format.Bold, 1);
            // An unset spacing reads as -1, which equals none of the expected values, so a missing
            // setting fails instead of passing as 0.
            EXPECT_EQ(paragraph->Format.SpaceBefore.value_or(-1), 24) << text.toStdString();
            EXPECT_EQ(paragraph->Format.SpaceAfter.value_or(-1), 6) << text.toStdString();
            ++checked;
        }
        if (text.startsWith(QStringLiteral("2.1 "))) {
            EXPECT_EQ(paragraph->Format.Style, QStringLiteral("Heading2"));
            EXPECT_EQ(paragraph->Runs.front().Format.Size, 14);
            // The layout gives centimetres and the document holds points: 0.5 * 72 / 2.54 is about
            // 14.17.
            EXPECT_NEAR(paragraph->Format.LeftIndent.value_or(-1), 0.5 * 72 / 2.54, 0.01);
            EXPECT_EQ(paragraph->Format.SpaceBefore.value_or(-1), 12);
        }
    }
    EXPECT_EQ(checked, 3);
}

TEST(QuorvelLayout, AnEmptyChapterSlotWritesNothingAndAnAbortStopsEveryChapter)
{
    TfrmExportManualQuorvel dialog(nullptr);
    dialog.FSetLayout_PDD();
    startWord(dialog);
    dialog.ChapterTitle[2].clear();
    dialog.ChapterNo = 0;
    ASSERT_TRUE(dialog.FWriteChapter(true));
    // The second call meets the cleared title. It still returns true and uses up number 2, which
    // is why the third call writes "3." and the document shows a jump from 1 to 3.
    ASSERT_TRUE(dialog.FWriteChapter(true));
    ASSERT_TRUE(dialog.FWriteChapter(true));
    EXPECT_EQ(headings(bodyLines(dialog)), (QStringList{"H1:1. Cenário B2E e B2C", "H1:3. Atividades do Processo"}));
    const QStringList before = bodyLines(dialog);
    dialog.AbortFlag = true;
    EXPECT_FALSE(dialog.FWriteChapter(true));
    EXPECT_FALSE(dialog.FWriteChapter(false));
    // The abort is noticed before the counter moves; otherwise two refused calls would have left
    // 5.
    EXPECT_EQ(dialog.ChapterNo, 3);
    EXPECT_EQ(bodyLines(dialog), before);
    // The document is still open: Word was not quit under it.
    EXPECT_NE(dialog.MSWord->cDocumentTree(), nullptr);
}

TEST(QuorvelLayout, BodyParagraphsTakeTheIndentOfTheirLevelAndTheBodyStyle)
{
    TfrmExportManualQuorvel dialog(nullptr);
    dialog.FSetLayout_PDD();
    // Five different indents, so the measured value tells which slot was used. The process layout
    // has 0.5 in three slots and could not show a wrong choice.
    dialog.StyleIndent = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
    startWord(dialog);
    // Levels 1 to 3 take slot level - 1; 0, 4 and -1 fall back to slot 3, the body style. The 5.0
    // of slot 4 is expected for no level.
    const struct
    {
        int Level;
        double Centimetres;
    } cases[] = {{1, 1.0}, {2, 2.0}, {3, 3.0}, {0, 4.0}, {4, 4.0}, {-1, 4.0}};
    for (const auto& c : cases)
        ASSERT_TRUE(dialog.FWriteParagraph(QStringLiteral("Nível %1").arg(c.Level), c.Level, false, false));
    const auto paragraphs = dialog.MSWord->cDocumentTree()->cBodyParagraphs();
    int i = 0;
    for (const auto& paragraph : paragraphs) {
        if (!paragraph->cText().startsWith(QStringLiteral("Nível")))
            continue;
        // Stops before cases is read past its end if more matching paragraphs turn up than were
        // written.
        ASSERT_LT(i, int(std::size(cases)));
        EXPECT_NEAR(paragraph->Format.LeftIndent.value_or(-1), cases[i].Centimetres * 72 / 2.54, 0.01)
            << "level " << cases[i].Level;
        EXPECT_EQ(paragraph->Format.Alignment, 3);
        EXPECT_EQ(paragraph->Runs.front().Format.Size, 10);
        EXPECT_EQ(paragraph->Runs.front().Format.Font, QStringLiteral("Verdana"));
        ++i;
    }
    // Without this count, a document holding none of the paragraphs would pass, as the checks sit
    // inside the loop.
    EXPECT_EQ(i, int(std::size(cases)));
}
