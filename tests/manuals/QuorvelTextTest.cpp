// The edition's small text helpers: the normaliser, zero-padded numbers, placeholder rows, the
// choice lists of the GAP tables and the firm header of the build.

#include "manuals/FormExportManualQuorvel.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

TEST(QuorvelText, NormalizeTextFoldsBlanksLinesAndPeriodsAsAsked)
{
    const struct
    {
        const char16_t* Text;
        bool OneLine;
        bool EndWithPeriod;
        const char16_t* Expected;
    } cases[] = {
        // Both off: the tab stays, inner runs of two become one, the outer blanks go.
        {u"  Pedido\tde  compra  ", false, false, u"Pedido\tde compra"},
        // One line: the break and the indenting tab become single blanks.
        {u"Primeira linha\r\n\tsegunda linha", true, false, u"Primeira linha segunda linha"},
        {u"a\rb\nc\n\rd", true, false, u"a b c d"},
        // Without one line, inner breaks stay; a blank beside them stays too.
        {u"linha 1 \r\nlinha 2", false, false, u"linha 1 \r\nlinha 2"},
        // Blanks and line breaks only: empty, and no lone period.
        {u" \r\n \t ", true, true, u""},
        {u" \r\n \t ", false, true, u""},
        {u"Pronto?", false, true, u"Pronto?"},
        {u"Pronto!", false, true, u"Pronto!"},
        {u"Pronto.", false, true, u"Pronto."},
        {u"Lista:", false, true, u"Lista:."},
        {u"Lista;", false, true, u"Lista;."},
        {u"Texto", false, true, u"Texto."},
        // Ten blanks: the nine-pass leaves two, the last pass one.
        {u"a          b", false, false, u"a b"},
        // The vertical tab becomes a blank in both modes.
        {u"a\u000Bb", false, false, u"a b"},
        {u"\u0001 nome \u001F", true, false, u"nome"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TfrmExportManualQuorvel::FNormalizeText(QString::fromUtf16(c.Text), c.OneLine, c.EndWithPeriod),
                  QString::fromUtf16(c.Expected))
            << QString::fromUtf16(c.Text).toStdString() << " " << c.OneLine << c.EndWithPeriod;
}

TEST(QuorvelText, ZeroPadWidensWithTheTotal)
{
    const struct
    {
        int Number, Total;
        const char* Expected;
    } cases[] = {{7, 12, "07"}, {7, 150, "007"}, {42, 1200, "0042"}, {123, 50, "123"}, {1, 99, "01"},
                 {1, 100, "001"}, {120, 120, "120"}, {1, 1000, "0001"}, {9, 9, "09"}};
    for (const auto& c : cases)
        EXPECT_EQ(TfrmExportManualQuorvel::FZeroPad(c.Number, c.Total), QLatin1String(c.Expected))
            << c.Number << " of " << c.Total;
}

TEST(QuorvelText, FillEmptyRowsReplacesTheCellsByPlaceholderRows)
{
    TfrmExportManualQuorvel dialog(nullptr);
    const struct
    {
        QStringList Widths;
        int Rows;
        int Cells;
    } cases[] = {
        {{}, 0, 9},                                   // three rows of three
        {{"10", "60", "30"}, 3, 9},
        {{"40", "25", "16", "19"}, 3, 12},
        {{"10", "90"}, -2, 6},
        {{"10", "90"}, 5, 10},
    };
    for (const auto& c : cases) {
        dialog.ColWidths = c.Widths;
        dialog.TableCells = {QStringLiteral("read before"), QStringLiteral("x")};
        ASSERT_TRUE(dialog.FFillEmptyRows(dialog.EmptyCellText, c.Rows));
        EXPECT_EQ(dialog.TableCells.size(), c.Cells) << c.Widths.join(u',').toStdString() << " " << c.Rows;
        EXPECT_EQ(dialog.TableCells.count(QStringLiteral("-")), c.Cells);
    }
    // The first cell takes the given text, the others the empty-cell text.
    dialog.ColWidths = {QStringLiteral("50"), QStringLiteral("50")};
    dialog.FFillEmptyRows(QStringLiteral("?"), 2);
    EXPECT_EQ(dialog.TableCells, (QStringList{"?", "-", "?", "-"}));
}

TEST(QuorvelText, ChoiceListsMarkTheChosenEntry)
{
    QStringList split;
    TfrmExportManualQuorvel::FSplitChoices(QStringLiteral("Alta;Média;Baixa"), split);
    EXPECT_EQ(split, (QStringList{"Alta", "Média", "Baixa"}));
    const struct
    {
        const char* Choices;
        QStringList Expected;
    } splits[] = {
        // An empty piece ends the splitting; the rest stays one entry.
        {"A;;B;C", {"A", "B;C"}},
        {"A;B;", {"A", "B"}},
        {";A", {"A"}},
        {"Só uma", {"Só uma"}},
        {"", {}},
    };
    for (const auto& c : splits) {
        QStringList list;
        TfrmExportManualQuorvel::FSplitChoices(QString::fromUtf8(c.Choices), list);
        EXPECT_EQ(list, c.Expected) << c.Choices;
    }
    const struct
    {
        const char* Value;
        const char* Choices;
        const char* Expected;
    } cells[] = {
        {"Média", "Alta;Média;Baixa", "[  ] Alta\r\n[X] Média\r\n[  ] Baixa"},
        {"Nenhuma", "Alta;Média;Baixa", "[  ] Alta\r\n[  ] Média\r\n[  ] Baixa"},
        // The same letters in another case are not the value.
        {"média", "Alta;Média", "[  ] Alta\r\n[  ] Média"},
        {"B;C", "A;;B;C", "[  ] A\r\n[X] B;C"},
    };
    for (const auto& c : cells)
        EXPECT_EQ(TfrmExportManualQuorvel::FFormatChoices(QString::fromUtf8(c.Value), QString::fromUtf8(c.Choices)),
                  QString::fromUtf8(c.Expected))
            << c.Value << " in " << c.Choices;
}

TEST(QuorvelText, TheFirmCodeOfTheEditionTextChoosesTheFirmRow)
{
    TfrmExportManualQuorvel dialog(nullptr);
    // The build's own text names no firm.
    EXPECT_EQ(dialog.EditionText, QStringLiteral("-"));
    EXPECT_EQ(dialog.FGetFirmCode(), 0);
    const struct
    {
        const char* Text;
        int Code;
    } codes[] = {{"-", 0}, {"edição quor", 1}, {"VYRA", 2}, {"xxDOLMxx", 3}, {"DOLM e QUOR", 1}, {"vyra dolm", 2},
                 {"", 0}};
    for (const auto& c : codes) {
        dialog.EditionText = QString::fromUtf8(c.Text);
        EXPECT_EQ(dialog.FGetFirmCode(), c.Code) << c.Text;
    }
    ASSERT_TRUE(dialog.FSetFirmHeader(0));
    const QString defaultName = dialog.FirmName;
    EXPECT_FALSE(defaultName.isEmpty());
    for (int code : {4, -1, 99}) {
        ASSERT_TRUE(dialog.FSetFirmHeader(code));
        EXPECT_EQ(dialog.FirmName, defaultName) << code;
    }
    ASSERT_TRUE(dialog.FSetFirmHeader(1));
    EXPECT_NE(dialog.FirmName, defaultName);
    EXPECT_FALSE(dialog.FirmAddress.isEmpty());
    EXPECT_FALSE(dialog.FirmWeb.isEmpty());
}

}  // namespace
