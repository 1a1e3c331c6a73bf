// The edition layouts' numbers: column widths of the list tables, the Quorvel page, footer and
// logo, the title bars, the link-list splits and the row writers' fill.
#include "support/WordTools.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>

using wordtest::startedWord;

namespace {

// Decodes each literal as UTF-8, so that accented test data such as "Huérfano" reaches the Word
// class intact.
QStringList list(std::initializer_list<const char*> pItems)
{
    QStringList items;
    for (const char* item : pItems)
        items << QString::fromUtf8(item);
    return items;
}

// Reads one row's cell widths in whole points; the cast drops any fraction. pRow counts from 0
// here, while cellText counts rows and columns from 1, so widthsOf(footer, 1) and cellText(footer,
// 2, 1) look at the same row.
QList<int> widthsOf(const kDocxTable& pTable, int pRow = 0)
{
    QList<int> widths;
    for (const kDocxCell& cell : pTable.Rows.at(pRow).Cells)
        widths << int(cell.Width);
    return widths;
}

// Searches the body backwards and skips blocks that hold no table, so it finds the table nearest
// the end of the document. Call it straight after the writer under test, before another table is
// added. It gives null when the body has no table, and it does not look into headers or footers.
std::shared_ptr<kDocxTable> lastTable(kClassMSWord& pWord)
{
    const auto& body = pWord.cDocumentTree()->Body;
    for (auto block = body.rbegin(); block != body.rend(); ++block)
        if (block->Table)
            return block->Table;
    return nullptr;
}

// Takes row and column counted from 1, as Word does. The cell's paragraphs are joined with a
// newline, so a text split over two paragraphs shows up as "Página \n1 de 1".
QString cellText(const kDocxTable& pTable, int pRow, int pColumn)
{
    QStringList texts;
    for (const auto& paragraph : pTable.Rows.at(pRow - 1).Cells.at(pColumn - 1).Paragraphs)
        texts << paragraph->cText();
    return texts.join(QLatin1Char('\n'));
}

}  // namespace

// A width is a percentage of the text width, cut to whole points, and the last column takes what
// is left, so the sum is exact. For 487 points, 10 % gives 48.7, cut to 48; the first four columns
// add up to 378 and the fifth gets 109 instead of the 107 its 22 % would give. The remainder rule
// also turns 60 and 60 on 100 points into 60 and 40, and lets a lone column carry a text that is
// no number.
TEST(WordEditionTables, ColumnWidthsFillTheTextWidth)
{
    // Text widths: Welbo 487 (A4 with 54 margins is 487), Morvaine 481, Quorvel 467.
    const struct { int textWidth; QStringList widths; QList<int> expected; } cases[] = {
        {487, list({"10", "28", "18", "22", "22"}), {48, 136, 87, 107, 109}},
        {481, list({"40", "30", "30"}), {192, 144, 145}},
        {467, list({"40", "25", "16", "19"}), {186, 116, 74, 91}},
        {467, list({"no number"}), {467}},
        {100, list({"60", "60"}), {60, 40}},
    };
    for (const auto& c : cases) {
        kClassMSWord word;
        // The two margins of 50 take the added 100 off again, which leaves exactly the case's text
        // width.
        word.pageWidth = c.textWidth + 100;
        word.leftMargin = word.rightMargin = 50;
        EXPECT_EQ(word.FTable_ColumnWidths(c.widths), c.expected) << c.widths.join(QLatin1Char(',')).toStdString();
    }
    kClassMSWord word;
    word.pageWidth = 595;
    // Unlike the last column, an earlier one must be a number: "ten" throws. A list without
    // columns throws too, so callers have to be ready for an exception and not for an empty
    // result.
    EXPECT_THROW(word.FTable_ColumnWidths(list({"ten", "90"})), std::exception);
    EXPECT_THROW(word.FTable_ColumnWidths(QStringList()), std::exception);
}

TEST(WordEditionTables, QuorvelPageFooterLogoAndTwoColumns)
{
    // With -1 the page setup is left to the test; 0 and 1 are used elsewhere for a portrait and a
    // landscape page.
    auto word = startedWord(-1);
    ASSERT_TRUE(word);
    // The first four arguments are the left, right, top and bottom margins in centimetres. One
    // centimetre is 28.35 points, rounded to the nearest point: 2.5 gives 71, 2.0 gives 57 and 3.0
    // gives 85.
    ASSERT_TRUE(word->cPageSetup_Quorvel(2.5f, 2.0f, 3.0f, 2.0f, 0.1f, 0.3f));
    EXPECT_EQ((QList<int>{word->pageWidth, word->pageHeight, word->leftMargin, word->rightMargin, word->topMargin,
                          word->bottomMargin}),
              (QList<int>{595, 842, 71, 57, 85, 57}));
    // Footer: 595 - 71 - 57 / 2 = 496, u = 70.
    ASSERT_TRUE(word->cFooter_Quorvel(true, QStringLiteral("Generado"), QStringLiteral("Centro"), QStringLiteral("Verdana"), 8));
    kDocxDocument& document = *word->cDocumentTree();
    // The first argument of the footer call was true, so the first-page footer has to carry the
    // same table as the ordinary one.
    for (const kDocxStory* story : {&document.Footer, &document.FirstFooter}) {
        ASSERT_TRUE(story->front().Table);
        const kDocxTable& footer = *story->front().Table;
        // The columns stand in the ratio 1 to 5 to 1 with a unit of 70. The halved right margin is
        // a whole-number division, 57 / 2 = 28, which is how 496 comes out.
        EXPECT_EQ(widthsOf(footer, 1), (QList<int>{70, 350, 70}));
        EXPECT_EQ(cellText(footer, 2, 1), QStringLiteral("Generado"));
        EXPECT_EQ(cellText(footer, 2, 3), QString::fromUtf8("Página \n1 de 1")) << "the page number under the word";
        EXPECT_TRUE(footer.Rows[1].Cells[1].Borders[eDocxTop].On);
        EXPECT_EQ(footer.Rows[1].Cells[1].Borders[eDocxTop].Color, QStringLiteral("808080"));
        EXPECT_FALSE(footer.Rows[0].Cells[1].Borders[eDocxTop].On);
    }
    // The logo, 100 points wide, in the top right corner.
    const QString folder = vimotest::newTempDir();
    const QString logo = QDir(folder).filePath(QStringLiteral("logo.png"));
    // The sum is done in whole numbers: 400 / 3 is 133, plus 1 is 134 pixels, and at 0.75 points
    // each that makes 100.5 points.
    ASSERT_TRUE(wordtest::writePng(logo, 100 * 4 / 3 + 1, 40, 0));  // 100.5 points: read as 100
    ASSERT_TRUE(word->cHeader_Quorvel(false, logo, QStringLiteral("Documento"), QStringLiteral("Proyecto"),
                                      QStringLiteral("Proceso"), QStringLiteral("Arial"), 12));
    word->pageWidth = 595;
    word->pageHeight = 842;
    // The offsets from the right and top edges are centimetres cut to whole points: 1.1 gives 31
    // and 0.5 gives 14. With the logo's 100 points the left edge lies at 595 - 131 = 464. The
    // relative values are the same position in percent of the page, for the top 14 * 100 / 842.
    ASSERT_TRUE(word->FPicture_FloatTopRight(1.1, 0.5));
    EXPECT_NEAR(word->olePicture->LeftRelative, (595.0 - 131) * 100 / 595, 1e-9);
    EXPECT_NEAR(word->olePicture->TopRelative, 1400.0 / 842, 1e-9);
    EXPECT_NEAR(word->olePicture->Left, 464, 1e-9);
    EXPECT_NEAR(word->olePicture->Top, 14, 1e-9);
    EXPECT_TRUE(document.FirstHeader.empty()) << "no first-page header asked for";
    QStringList headerTexts;
    for (const kDocxBlock& block : document.Header)
        headerTexts << block.Paragraph->cText();
    // The first header paragraph has no text of its own; the three titles follow it in the order
    // of the arguments.
    EXPECT_EQ(headerTexts, (QStringList{QString(), QStringLiteral("Documento"), QStringLiteral("Proyecto"), QStringLiteral("Proceso")}));
    // Without page geometry the logo is not moved.
    word->pageWidth = 0;
    EXPECT_FALSE(word->FPicture_FloatTopRight(1.1, 0.5));
    // The width must be put back before the next table, because its columns are worked out from
    // 595 - 71 - 57 = 467.
    word->pageWidth = 595;

    // Two columns on 467 points: 140 and 327; three texts write one pair.
    ASSERT_TRUE(word->cTable_TwoColumns(list({"30", "70"}), list({"Objetivo", "Vender", "Huérfano"})));
    const auto pairs = lastTable(*word);
    EXPECT_EQ(widthsOf(*pairs), (QList<int>{140, 327}));
    EXPECT_EQ(pairs->Rows.size(), 1u);
    EXPECT_EQ(pairs->Rows[0].Cells[0].Shading, QStringLiteral("FFD966"));
    EXPECT_EQ(pairs->Rows[0].Cells[1].Shading, QStringLiteral("FFFFFF"));
    EXPECT_FALSE(word->cTable_TwoColumns(list({"x"}), list({"a", "b"})));
}

TEST(WordEditionTables, RowWritersFillAndFormat)
{
    auto word = startedWord(-1);
    ASSERT_TRUE(word);
    // A4 gives the text width of 487 from which the tables below take their columns.
    ASSERT_TRUE(word->cPageSetup_A4());
    // Morvaine: seven texts in three columns with a header: rows 2 to 4, row 4 holding one.
    ASSERT_TRUE(word->cTable_Morvaine(list({"40", "30", "30"}), list({"Center", "center", "Left"}), list({"A", "B", "C"}),
                                      list({"Left", "Center", "Left"}), list({"1", "2", "3", "4", "5", "6", "7"}), 0.5f));
    auto table = lastTable(*word);
    // One header row plus seven texts in rows of three, rounded up to three rows, makes four.
    ASSERT_EQ(table->Rows.size(), 4u);
    // tableNextRow names the first data row, not the row after the last one written: 2 below a
    // header, and 1 for the Welbo table without one.
    EXPECT_EQ(word->tableNextRow, 2);
    EXPECT_EQ(cellText(*table, 4, 1), QStringLiteral("7"));
    EXPECT_EQ(cellText(*table, 4, 2), QString());
    // The last argument, 0.5, is the table's indent in centimetres, which is 14.17 points.
    EXPECT_NEAR(*table->Rows[0].Indent, 14.173228, 1e-5);
    const kDocxParagraph& centred = *table->Rows[0].Cells[0].Paragraphs.front();
    const kDocxParagraph& lowerCase = *table->Rows[0].Cells[1].Paragraphs.front();
    EXPECT_EQ(centred.Format.Alignment, 1);
    // Alignment names are compared with their case. An unmatched name falls back to left, and such
    // a cell also gets a left indent of 0.2 cm, or 5.67 points.
    EXPECT_EQ(lowerCase.Format.Alignment, 0) << "\"center\" is not \"Center\"";
    EXPECT_NEAR(*lowerCase.Format.LeftIndent, 5.6692915, 1e-5);
    EXPECT_EQ(table->Rows[0].Cells[0].Shading, QStringLiteral("C0C0C0"));
    // Rows 3 and 4 are formatted as row 2, which Rows.Add copied.
    for (int row = 1; row <= 3; ++row) {
        const kDocxCell& cell = table->Rows[row].Cells[1];
        EXPECT_EQ(cell.Shading, QStringLiteral("FFFFFF")) << row;
        EXPECT_TRUE(cell.Borders[eDocxLeft].On) << row;
        EXPECT_EQ(cell.Paragraphs.front()->Format.Alignment, 1) << row;
        // Row index 3 is the last row, where the second cell stayed empty and has no run. Its font
        // can only be read from the paragraph mark.
        const kDocxRunFormat& font = row < 3 ? cell.Paragraphs.front()->Runs.front().Format : cell.Paragraphs.front()->MarkFormat;
        EXPECT_EQ(font.Font, QStringLiteral("Arial")) << row;
        EXPECT_EQ(font.Size, 11) << row;
        EXPECT_EQ(font.Bold, 0) << row;
    }

    // Welbo: no header, seven texts in three columns: row 1 as Word makes it, rows 2 and 3 with
    // grey top and bottom rules.
    ASSERT_TRUE(word->cTable_Welbo(list({"20", "40", "40"}), QStringList(), QStringList(), list({"Left", "Left", "Center"}),
                                   list({"1", "2", "3", "4", "5", "6", "7"}), false));
    table = lastTable(*word);
    ASSERT_EQ(table->Rows.size(), 3u);
    EXPECT_EQ(word->tableNextRow, 1);
    EXPECT_EQ(cellText(*table, 1, 3), QStringLiteral("3"));
    EXPECT_EQ(cellText(*table, 3, 1), QStringLiteral("7"));
    // Row 1 keeps borders that were never set, which differs from borders switched off: the left
    // side in row 3 is checked as not drawn, while here the top side must not even have been
    // touched.
    EXPECT_FALSE(table->Rows[0].Cells[0].Borders[eDocxTop].Set);
    EXPECT_EQ(table->Rows[2].Cells[0].Borders[eDocxTop].Color, QStringLiteral("7F7F7F"));
    EXPECT_FALSE(table->Rows[2].Cells[0].Borders[eDocxLeft].On);

    // More header titles than columns: the header stops at the last column, still true.
    ASSERT_TRUE(word->cTable_Quorvel(list({"50", "50"}), list({"Left", "Left", "Left"}), list({"A", "B", "C"}),
                                     list({"Left", "Left"}), list({"1", "2"}), 0));
    table = lastTable(*word);
    // The title "C" has no third column to go to and is dropped; the call must neither fail nor
    // stop before the data.
    EXPECT_EQ(cellText(*table, 1, 2), QStringLiteral("B"));
    EXPECT_EQ(cellText(*table, 2, 2), QStringLiteral("2")) << "the data rows are still written";
    EXPECT_EQ(table->Rows[0].Cells[0].Shading, QStringLiteral("FFD966"));
}

// Number 0 means a bar without a number; other numbers are put before the title with a point. The
// upper-casing has to cover accented letters, as "ação" shows.
TEST(WordEditionTables, TitleBarsLinkListsAndMarkers)
{
    auto word = startedWord(-1);
    ASSERT_TRUE(word);
    ASSERT_TRUE(word->cPageSetup_A4());
    const struct { int number; const char* title; bool grey; const char* text; const char* colour; } bars[] = {
        {0, "scope", false, "SCOPE", "17365D"},
        {12, "scope", true, "12. SCOPE", "787878"},
        {3, "ação", false, "3. AÇÃO", "17365D"},
    };
    for (const auto& c : bars) {
        ASSERT_TRUE(word->cTitleBar_Welbo(c.number, QString::fromUtf8(c.title), c.grey));
        const auto bar = lastTable(*word);
        EXPECT_EQ(cellText(*bar, 1, 1), QString::fromUtf8(c.text));
        EXPECT_EQ(bar->Rows[0].Cells[0].Shading, QString::fromLatin1(c.colour));
        // The bar is a single cell over the whole text width, 595 less two margins of 54.
        EXPECT_EQ(int(bar->Rows[0].Cells[0].Width), 487);
        EXPECT_EQ(bar->Rows[0].Cells[0].Paragraphs.front()->Format.Style, QStringLiteral("Heading1"));
    }
    // Link lists: at most ten lines, no empty line for a trailing separator.
    const QChar sep(11);
    const struct { QString text; int count; QString last; } splits[] = {
        {QStringLiteral("a") + sep + QStringLiteral("b") + sep, 2, QStringLiteral("b")},
        {QStringLiteral("a") + sep + sep + QStringLiteral("c"), 3, QStringLiteral("c")},
        {QStringList(QList<QString>(12, QStringLiteral("x"))).join(sep), 10, QStringLiteral("x")},
    };
    for (const auto& c : splits) {
        // One object serves all three splits, so a call must start its count afresh: 2 and then 3,
        // not 5. An empty line between two separators is kept and counted, and of twelve lines the
        // last two are dropped.
        ASSERT_TRUE(word->FLinkList_Split(c.text));
        EXPECT_EQ(word->linkLineCount, c.count);
        EXPECT_EQ(word->linkLines[c.count - 1], c.last);
    }
    // A link list in a Welbo table's third column; unsafe addresses stay plain text.
    ASSERT_TRUE(word->cTable_Welbo(list({"30", "30", "40"}), list({"Left", "Left", "Left"}), list({"A", "B", "Links"}),
                                   list({"Left", "Left", "Left"}),
                                   {QStringLiteral("1"), QStringLiteral("2"),
                                    QStringLiteral("https://example.org/a") + sep + QStringLiteral("\\\\server\\share\\x") + sep
                                        + QStringLiteral("docs/manual.docx")},
                                   true));
    const auto links = lastTable(*word);
    const auto& paragraphs = links->Rows[1].Cells[2].Paragraphs;
    // Each address gets its own paragraph, whether or not it becomes a link; a refused one keeps
    // its text and has an empty Link.
    ASSERT_EQ(paragraphs.size(), 3u);
    EXPECT_EQ(paragraphs[0]->Runs.front().Link, QStringLiteral("https://example.org/a"));
    EXPECT_EQ(paragraphs[1]->cText(), QStringLiteral("\\\\server\\share\\x"));
    EXPECT_TRUE(paragraphs[1]->Runs.front().Link.isEmpty());
    EXPECT_EQ(paragraphs[2]->cText(), QStringLiteral("docs/manual.docx"));
    EXPECT_TRUE(paragraphs[2]->Runs.front().Link.isEmpty());
    const struct { const char* address; bool safe; } addresses[] = {
        {"http://a.b", true}, {"HTTPS://A.B/c", true}, {"mailto:x@y.z", true}, {" https://a.b ", true},
        {"file:///etc/passwd", false}, {"javascript:alert(1)", false}, {"//host/share", false}, {"C:\\x.doc", false},
        {"sub/page.htm", false}, {"www.example.org", false}, {"ftp://a.b", false}, {"", false}};
    for (const auto& c : addresses)
        EXPECT_EQ(kClassMSWord::FLinkAddressSafe(QString::fromLatin1(c.address)), c.safe) << c.address;
    EXPECT_FALSE(word->cRange_HyperlinkList(word->oleRange, QStringLiteral("ab")));

    // Tagged paragraphs are deleted by their identifier, the first one only.
    word->cText_Body(QStringLiteral("borrar"));
    // The tag goes to the paragraph written just before, so this call must come before the next
    // text is added.
    ASSERT_TRUE(word->cParagraph_TagPrevious(QStringLiteral("Parag-21")));
    word->cText_Body(QStringLiteral("queda"));
    // Counted after both texts are in, so that the single deletion shows as exactly one paragraph
    // less.
    const auto before = word->cDocumentTree()->cBodyParagraphs().size();
    ASSERT_TRUE(word->cParagraph_DeleteById(QStringLiteral("Parag-21")));
    // An identifier that no paragraph carries is no error: the call returns true and deletes
    // nothing.
    ASSERT_TRUE(word->cParagraph_DeleteById(QStringLiteral("Parag-99")));
    QStringList texts;
    for (const auto& paragraph : word->cDocumentTree()->cBodyParagraphs())
        texts << paragraph->cText();
    EXPECT_EQ(word->cDocumentTree()->cBodyParagraphs().size(), before - 1);
    EXPECT_FALSE(texts.contains(QStringLiteral("borrar")));
    EXPECT_TRUE(texts.contains(QStringLiteral("queda")));
}
