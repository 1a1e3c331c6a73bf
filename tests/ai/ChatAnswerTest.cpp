/*
 * Shows an answer as text or as a grid in the viewer and checks what its copy button puts on the
 * clipboard. Both pages copy lines ended with CR LF, and copying closes the viewer. The small grid
 * helpers fill and read the table for the second test.
 */
#include "ai/FormChatAnswer.h"
#include "util/kMessageWindows.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The first row sets the number of columns, so pRows must not be empty. The grid owns the items
// and deletes the ones they replace.
void fill(QTableWidget* pGrid, const QList<QStringList>& pRows)
{
    pGrid->setRowCount(int(pRows.size()));
    pGrid->setColumnCount(int(pRows.first().size()));
    for (int row = 0; row < pRows.size(); ++row)
        for (int column = 0; column < pRows[row].size(); ++column)
            pGrid->setItem(row, column, new QTableWidgetItem(pRows[row][column]));
}

QStringList column(const QTableWidget* pGrid, int pColumn)
{
    QStringList cells;
    // A cell without an item reads as an empty text.
    for (int row = 0; row < pGrid->rowCount(); ++row)
        cells << (pGrid->item(row, pColumn) ? pGrid->item(row, pColumn)->text() : QString());
    return cells;
}

}  // namespace

TEST(ChatAnswer, TextPageCopiesItsLines)
{
    TfrmChatAnswer viewer;
    viewer.cShowText(QStringLiteral("PROMPT / CONTEXTO"), QStringLiteral("one\ntwo\r\nthree"));
    EXPECT_EQ(viewer.lblFormTitle->text(), QStringLiteral("   P R O M P T   /   C O N T E X T O"));
    // Mixed line ends become single line feeds in the memo; copying writes them as CR LF.
    EXPECT_EQ(viewer.memData->toPlainText(), QStringLiteral("one\ntwo\nthree"));
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    QTest::mouseClick(viewer.btnCopy, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("one\r\ntwo\r\nthree"));
    EXPECT_FALSE(viewer.isVisible());
}

TEST(ChatAnswer, GridCopiesAsTabbedLinesAndSortsByColumnOne)
{
    TfrmChatAnswer viewer;
    fill(viewer.grdData, {{"#", "name", "x"}, {"1", "b", "p"}, {"2", "", "q"}, {"4", "a", "s"}, {"3", "a", "r"}});
    viewer.cShowGrid(QStringLiteral("Grid"));
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    QTest::mouseClick(viewer.Button1, Qt::LeftButton);
    // Row 0 holds the headings and stays on top. The empty name sorts first, and of the two rows
    // named "a", 3 comes before 4 although 4 was entered first.
    EXPECT_EQ(column(viewer.grdData, 1), (QStringList{"name", "", "a", "a", "b"}));
    EXPECT_EQ(column(viewer.grdData, 0), (QStringList{"#", "2", "3", "4", "1"}));

    fill(viewer.grdData, {{"#", "name", "description"}, {"1", "Sell", "Sells goods"}});
    QTest::mouseClick(viewer.btnCopy, Qt::LeftButton);
    // Here the last line is ended too, unlike on the text page.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("#\tname\tdescription\r\n1\tSell\tSells goods\r\n"));
    EXPECT_FALSE(viewer.isVisible());
}
