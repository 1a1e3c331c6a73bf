// What the document does in Word's place: line ends that split paragraphs keeping their format,
// text that takes its paragraph mark's format, the insertion point, fonts with their fallback.
#include "support/WordTools.h"

#include "util/kfgConvert.h"

#include <gtest/gtest.h>

using wordtest::startedWord;

namespace {

// Returns one entry per body paragraph, in the order cBodyParagraphs gives them. A paragraph
// without text still adds an empty string, so comparing the list checks the number of paragraphs
// as well as their text.
QStringList bodyTexts(kClassMSWord& pWord)
{
    QStringList texts;
    for (const auto& paragraph : pWord.cDocumentTree()->cBodyParagraphs())
        texts << paragraph->cText();
    return texts;
}

}  // namespace

TEST(WordText, LineEndsSplitParagraphsThatKeepTheirFormat)
{
    // "\r\n" counts as one line end, so "a\r\nb" gives two paragraphs and not three, and a line
    // end at the close of the text leaves an empty last paragraph. The characters \x0b and tab
    // stay inside their paragraph. A hex escape takes in following hex digits: "\x0btwo" works
    // because t is not one, while a text going on with a to f would be swallowed.
    const struct { const char* text; QStringList paragraphs; } cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\r\n", {"a", ""}},
        {"\r\n\r\nz", {"", "", "z"}},
        {"one\x0btwo", {"one\x0btwo"}},
        {"tab\there", {"tab\there"}},
    };
    for (const auto& c : cases) {
        auto word = startedWord(0);
        ASSERT_TRUE(word);
        // The alignment is set before the tested text is appended and not again, so the 2 checked
        // on the later paragraphs has to be carried over to them.
        word->FText_Append(QStringLiteral("x"));
        word->FParagraph_Alignment(2);
        word->FFont_Set(QStringLiteral("Verdana"), 9, true, false);
        word->FText_Append(QString::fromLatin1(c.text));
        QStringList texts = bodyTexts(*word);
        // For "a\r\nb" the body holds the document's first paragraph, "x", "a" and "b"; dropping
        // two leaves the list to compare.
        texts.removeFirst();  // the document's own first paragraph
        texts.removeFirst();  // "x"
        EXPECT_EQ(texts, c.paragraphs) << c.text;
        // Every new paragraph keeps the format of the one before; the range covers the text.
        for (const auto& paragraph : word->cDocumentTree()->cBodyParagraphs()) {
            // The first paragraph is skipped by pointer and the "x" one by its text, so a new case
            // must not contain a paragraph reading "x".
            if (paragraph->cText() == QLatin1String("x") || paragraph == word->cDocumentTree()->cBodyParagraphs().front())
                continue;
            EXPECT_EQ(paragraph->Format.Alignment, 2) << c.text;
            EXPECT_EQ(*paragraph->Format.SpaceBefore, 0) << c.text;
            EXPECT_EQ(paragraph->Format.LineRule, 0) << c.text;
        }
        // The range has one span per paragraph, empty ones included: "\r\n\r\nz" must give three.
        EXPECT_EQ(word->oleRange.Spans.size(), size_t(c.paragraphs.size())) << c.text;
    }
}

TEST(WordText, TextTakesTheMarkFormatAndTheRangeCoversIt)
{
    auto word = startedWord(0);
    ASSERT_TRUE(word);
    word->cText_Underlined(QStringLiteral("Etiqueta"));
    const auto label = word->oleParagraph.Spans.front().Paragraph;
    EXPECT_EQ(label->Runs.front().Format.Underline, 1);
    EXPECT_EQ(label->MarkFormat.Underline, -1) << "the mark keeps its format: no line break was added";
    // The next text starts a new paragraph with the mark's format, not the label's runs'.
    word->FText_Append(QStringLiteral("Cuerpo"));
    // oleParagraph is read again because the append moved it; label still points to the earlier
    // paragraph, so comparing the pointers shows that a second one was made.
    const auto body = word->oleParagraph.Spans.front().Paragraph;
    EXPECT_NE(body, label);
    EXPECT_EQ(body->Runs.front().Format.Underline, -1);
    // Last paragraph without a new one: the range covers its text, and its spacing is reset.
    body->Format.SpaceBefore = 9;
    // The 9 written just before gives the check for 0 its meaning: without it, a spacing that was
    // already 0 would pass even if the call reset nothing.
    word->FRange_LastParagraph(false);
    EXPECT_EQ(word->oleRange.Spans.front().Paragraph, body);
    EXPECT_FALSE(word->oleRange.Spans.front().Mark);
    EXPECT_EQ(*body->Format.SpaceBefore, 0);
    // With true the range lands on a paragraph without runs. body has one, so this must be a
    // different paragraph.
    word->FRange_LastParagraph(true);
    EXPECT_TRUE(word->oleRange.Spans.front().Paragraph->Runs.empty());
}

TEST(WordText, FontsOnRangesAndTheirFallback)
{
    auto word = startedWord(0);
    ASSERT_TRUE(word);
    word->FText_Append(QStringLiteral("Texto"));
    // A copy, so the later calls all format the same text and its FirstRun can be compared with
    // that of oleRange at the end of the loop.
    const kDocxRange range = word->oleRange;
    const auto paragraph = range.Spans.front().Paragraph;
    // The hex text lists red, green and blue in that order: 148, 138, 84 is 94, 8A, 54. An empty
    // name and an overlong one both end as Arial, and the call still returns true for them.
    const struct { QString name; int colour; const char* font; const char* hex; } cases[] = {
        {QStringLiteral("Trebuchet MS"), kfgRGB(148, 138, 84), "Trebuchet MS", "948A54"},
        {QString(), kfgRGB(1, 2, 3), "Arial", "010203"},
        {QStringLiteral("A name far too long for any font of Word"), 0, "Arial", "000000"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(word->cRange_FontRGB(range, c.name, 11, c.colour, false, true, false));
        EXPECT_EQ(paragraph->Runs.front().Format.Font, QString::fromLatin1(c.font));
        EXPECT_EQ(paragraph->Runs.front().Format.Color, QString::fromLatin1(c.hex));
        EXPECT_EQ(paragraph->Runs.front().Format.Italic, 1);
    }
    EXPECT_EQ(word->oleRange.Spans.front().FirstRun, range.Spans.front().FirstRun) << "cRange_FontRGB leaves oleRange";
    // cRange_Font has no fallback; an unknown colour index is refused.
    EXPECT_FALSE(word->cRange_Font(range, QString(), 11, 0, false, false, false));
    EXPECT_FALSE(word->cRange_Font(range, QStringLiteral("Arial"), 11, 99, false, false, false));
    // cParagraph_Font: the whole paragraph, its mark included, becomes the range.
    ASSERT_TRUE(word->cParagraph_Font(QStringLiteral("Arial"), 12, 15, true, false, true));
    EXPECT_TRUE(word->oleRange.Spans.back().Mark);
    // Colour index 15, passed to cParagraph_Font above, comes out as 808080 on the mark.
    EXPECT_EQ(paragraph->MarkFormat.Color, QStringLiteral("808080"));
}

TEST(WordText, TablesAtAParagraphAndAddedRows)
{
    auto word = startedWord(0);
    ASSERT_TRUE(word);
    word->FRange_LastParagraph(true);
    kDocxDocument& document = *word->cDocumentTree();
    const auto table = document.cAddTable(word->oleRange, 1, 2);
    ASSERT_TRUE(document.Body.back().Paragraph) << "a paragraph follows the table";
    // cCellRange counts rows and columns from 1, while Rows and Cells are indexed from 0: cell (1,
    // 2) here is Rows[0].Cells[1].
    const kDocxRange cell = kDocxDocument::cCellRange(table, 1, 2);
    document.cSetCellText(cell, QStringLiteral("uno"));
    ASSERT_TRUE(word->cRange_FontRGB(cell, QStringLiteral("Verdana"), 10, 0, true, false, false));
    ASSERT_TRUE(word->FShading_Color(cell, kfgRGB(255, 217, 102)));
    ASSERT_TRUE(word->cRange_BordersRGB(cell, 1, 4, 0, true, true, false, false));
    // The result is the new row's number, counted from 1 as in cCellRange.
    EXPECT_EQ(kDocxDocument::cAddRow(*table), 2);
    // Taken after cAddRow, because growing Rows could move its cells and leave an earlier
    // reference dangling. It is the cell that cCellRange calls (2, 2), filled further down.
    const kDocxCell& added = table->Rows[1].Cells[1];
    EXPECT_EQ(added.Shading, QStringLiteral("FFD966"));
    EXPECT_TRUE(added.Borders[eDocxTop].On);
    EXPECT_TRUE(added.Borders[eDocxLeft].Set);
    EXPECT_FALSE(added.Borders[eDocxLeft].On) << "a cleared side stays removed";
    // The new row copies the format of the cell above but not its text "uno".
    EXPECT_TRUE(added.Paragraphs.front()->Runs.empty());
    document.cSetCellText(kDocxDocument::cCellRange(table, 2, 2), QStringLiteral("dos"));
    EXPECT_EQ(added.Paragraphs.front()->Runs.front().Format.Font, QStringLiteral("Verdana")) << "text takes the copied format";
    EXPECT_EQ(added.Paragraphs.front()->Runs.front().Format.Bold, 1);
    // The table has two rows by now, so row 3 is the first one outside it.
    EXPECT_THROW(kDocxDocument::cCellRange(table, 3, 1), std::exception);
}
