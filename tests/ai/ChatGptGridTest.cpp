/*
 * Checks how an answer is shown: as rows in a table, as a metadata text, and as an export that
 * ends with a message. The grid and metadata tests set FContent by hand and need no server, while
 * the export test uses the rig and writes the raw answer into its response object. Row 0 of a
 * filled grid holds the headings as ordinary cells, so data starts at row 1. The column methods
 * work on FGrid, which is either set by the test or left there by cResponseToMemo.
 */
#include "ChatRig.h"

#include "util/kLogRecorder.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A cell without an item reads as an empty string, so the comparisons cannot tell it from a cell
// holding empty text.
QStringList gridRow(const QTableWidget& pGrid, int pRow)
{
    QStringList cells;
    for (int column = 0; column < pGrid.columnCount(); ++column)
        cells << (pGrid.item(pRow, column) ? pGrid.item(pRow, column)->text() : QString());
    return cells;
}

}  // namespace

// The first item's keys make the headings, and later items are matched to them by name. So "level"
// before "name" still lands in the right columns, a missing description shows as "-" and "extra"
// is left out. The number 7 is no object but keeps its row: row 3 stays blank and the next item is
// numbered 4.
TEST(ChatGptGrid, WritesItemsByNameIntoANumberedGrid)
{
    QTableWidget grid;
    grid.resize(1000, 600);
    // Rows of an earlier, longer answer must not survive.
    grid.setRowCount(8);
    grid.setColumnCount(4);
    // Lies in row 4, which the new answer uses again for its last item, so this text has to give
    // way to "Pay".
    grid.setItem(4, 1, new QTableWidgetItem(QStringLiteral("Old answer")));
    kClassChatGpt gpt;
    gpt.FContent = QStringLiteral("{\"hald_data_array\":[{\"name\":\"Sell goods\",\"description\":\"Sells\",\"level\":\"1\"},"
                                  "{\"level\":2,\"name\":\"Buy goods\"},7,{\"description\":\"x\",\"name\":\"Pay\",\"level\":\"3\",\"extra\":\"no\"}]}");
    ASSERT_TRUE(gpt.cResponseToMemo(&grid));
    // Four array items and the heading row make 5 rows; three fields and the "#" column make 4
    // columns.
    ASSERT_EQ(grid.rowCount(), 5);
    ASSERT_EQ(grid.columnCount(), 4);
    EXPECT_EQ(gridRow(grid, 0), (QStringList{"#", "name", "description", "level"}));
    EXPECT_EQ(gridRow(grid, 1), (QStringList{"1", "Sell goods", "Sells", "1"}));
    EXPECT_EQ(gridRow(grid, 2), (QStringList{"2", "Buy goods", "-", "2"}));
    EXPECT_EQ(gridRow(grid, 3), (QStringList{"", "", "", ""}));
    EXPECT_EQ(gridRow(grid, 4), (QStringList{"4", "Pay", "x", "3"}));
    QStringList names;
    // The last argument is the first row to read, here 1 to skip the heading. Rows 1 to 4 give
    // four entries, with an empty string for the blank row, so list positions still match grid
    // rows.
    EXPECT_EQ(gpt.cGridColumnToList(1, names, 1), 4);
    EXPECT_EQ(names, (QStringList{"Sell goods", "Buy goods", "", "Pay"}));
    kLogRecorder log;
    // Valid columns are 0 to 3, so 4 is the first one outside. The list is emptied and does not
    // keep the names of the call before.
    EXPECT_EQ(gpt.cGridColumnToList(4, names, 1), 0);
    EXPECT_TRUE(names.isEmpty());
    EXPECT_EQ(log.cTexts(eLogHook::Info), QStringList{QStringLiteral("Invalid Column Index: 4")});
}

TEST(ChatGptGrid, FailsOnEmptyArraysAndKeepsOneColumnWithoutFields)
{
    kLogRecorder log;
    QTableWidget grid;
    kClassChatGpt gpt;
    gpt.FContent = QStringLiteral("{\"a\":[]}");
    EXPECT_FALSE(gpt.cResponseToMemo(&grid));
    // The number at the end tells the callers apart: 3 comes from cResponseToMemo, 2 from
    // cMetadataText.
    EXPECT_EQ(log.cTexts(eLogHook::Info), QStringList{QStringLiteral("Error on try to read Metadata from the response 3")});
    EXPECT_EQ(gpt.cMetadataText(), QString());
    EXPECT_TRUE(log.cContains(eLogHook::Info, QStringLiteral("Error on try to read Metadata from the response 2")));

    grid.setRowCount(3);
    gpt.FContent = QStringLiteral("{\"a\":[1,2]}");
    // Numbers have no field names, so the call succeeds but only the "#" column is left.
    EXPECT_TRUE(gpt.cResponseToMemo(&grid));
    EXPECT_EQ(grid.columnCount(), 1);
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.item(0, 0)->text(), QStringLiteral("#"));
    EXPECT_EQ(gpt.cMetadataText(), QString());
    // Metadata that was read but has no fields gives an empty text too, with a log line of its
    // own.
    EXPECT_TRUE(log.cContains(eLogHook::Info, QStringLiteral("MetaData has no data.")));
}

// Measuring turns text lengths into widths: 3 becomes 10 and 12 becomes 20, 45 stays as it is, and
// 150 is capped at 100.
TEST(ChatGptGrid, MeasuresAndSharesOutColumnWidths)
{
    QTableWidget grid;
    grid.setColumnCount(4);
    grid.setRowCount(1);
    const int lengths[] = {3, 12, 45, 150};
    for (int column = 0; column < 4; ++column)
        grid.setItem(0, column, new QTableWidgetItem(QString(lengths[column], QLatin1Char('x'))));
    kClassChatGpt gpt;
    gpt.FGrid = &grid;
    ASSERT_TRUE(gpt.FGridMeasureColumns());
    EXPECT_EQ((std::vector<int>{gpt.FColumnWidths[0], gpt.FColumnWidths[1], gpt.FColumnWidths[2], gpt.FColumnWidths[3]}),
              (std::vector<int>{10, 20, 45, 100}));

    QTableWidget three;
    three.resize(1000, 400);
    three.setColumnCount(3);
    three.setRowCount(2);
    three.horizontalHeader()->hide();
    three.show();
    // The widths are shared out over the space the table really has, which is settled only once
    // the window is shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&three));
    gpt.FGrid = &three;
    // The widths act as shares. 10, 20 and 70 add up to 100, so column 1 gets twice the pixels of
    // column 0, 198 against 99. The other 17 entries are zero and lie beyond the count of 3.
    std::array<int, 20> widths{10, 20, 70};
    ASSERT_TRUE(gpt.FGridSetColumnWidths(widths, 3));
    EXPECT_EQ(three.columnWidth(0), 99);
    EXPECT_EQ(three.columnWidth(1), 198);
    EXPECT_EQ(three.columnWidth(2), 695);
    kLogRecorder log;
    // The count has to equal the number of columns; two widths for three columns are refused.
    EXPECT_FALSE(gpt.FGridSetColumnWidths(widths, 2));
    EXPECT_TRUE(log.cContains(eLogHook::Info, QStringLiteral("Erro: O número de larguras fornecido deve corresponder ao número de colunas.")));
}

TEST(ChatGptGrid, MetadataTextNumbersTheFields)
{
    kClassChatGpt gpt;
    gpt.FContent = QStringLiteral("{\"items\":[{\"name\":\"a\",\"description\":\"b\"}]}");
    EXPECT_EQ(gpt.cMetadataText(), QStringLiteral("METADATA DETAILS:\r\na) Array name  = items\r\nb) Field quant = 2\r\n"
                                                  "c) Field names\r\n    01 = name\r\n    02 = description\r\n"));
    // Ten is the most fields the metadata keeps, and the first number that needs no leading zero.
    QString ten;
    for (int i = 1; i <= 10; ++i)
        ten += QStringLiteral("%1\"f%2\":1").arg(i > 1 ? QStringLiteral(",") : QString()).arg(i);
    gpt.FContent = QStringLiteral("{\"items\":[{") + ten + QStringLiteral("}]}");
    EXPECT_TRUE(gpt.cMetadataText().endsWith(QStringLiteral("    09 = f9\r\n    10 = f10\r\n")));
}

// An answer in the usual envelope must hold an array named "type", which goes to the grid. Other
// answers are read as a single content and shown in a box. The message tells which of the two ways
// the call ended on.
TEST(ChatGptGrid, TestExportPutsTheTypeArrayIntoTheGridOrShowsASingleContent)
{
    // Builds the same envelope the server would send, but as text, because these answers go into
    // the response object without a request.
    const auto wrap = [](const char* pContent) {
        return QString::fromUtf8(vimotest::ChatTestServer::answer(QString::fromUtf8(pContent)));
    };
    const struct
    {
        const char* name;
        QString raw;
        bool ok;
        QString message;
        // Row 0 is the heading, and there is no "#" column here. Cells hold values as JSON text,
        // so strings keep their quotes: Pulo appears as "Pulo" with them. A field missing from an
        // item gives an empty cell, not the "-" of cResponseToMemo.
        QList<QStringList> rows;  // the grid when it is shown
    } cases[] = {
        {"type array", wrap("{\"type\":[{\"name\":\"Pulo\",\"n\":1},{\"n\":2.5,\"name\":\"Gato\",\"x\":true},{\"other\":null}]}"),
         true, QStringLiteral("Array of data exported to Grid"),
         {{"name", "n"}, {"\"Pulo\"", "1"}, {"\"Gato\"", "2.5"}, {"", ""}}},
        {"no type member", wrap("{\"items\":[{\"name\":\"a\"}]}"), false, QStringLiteral("Error on export array to grid"), {}},
        {"type of numbers", wrap("{\"type\":[1,2]}"), false, QStringLiteral("Error on export array to grid"), {}},
        {"content not json", wrap("just words"), false, QStringLiteral("Error on export array to grid"), {}},
        {"service error", QStringLiteral("{\"error\":{\"message\":\"bad key\"}}"), false,
         QStringLiteral("Error on read single response"), {}},
        {"single content", QStringLiteral("{\"choices\":{\"content\":\"Hola\"}}"), true,
         QStringLiteral("Response: \r\n\r\nHola"), {}},
        {"not json", QStringLiteral("<html>"), false, QStringLiteral("Error on read single response"), {}},
    };
    for (const auto& c : cases) {
        vimotest::ChatRig rig;
        ASSERT_TRUE(rig.bound);
        QTableWidget grid;
        // Shown before when it must end hidden, hidden when it must end shown.
        grid.setVisible(c.rows.isEmpty());
        rig.response.Content = c.raw;
        EXPECT_EQ(rig.gpt.cResponseExport(&grid), c.ok) << c.name;
        EXPECT_EQ(rig.messages, QStringList{c.message}) << c.name;
        // The export shows or hides the grid itself: a table that was visible before must be gone
        // after a failure or a single content.
        EXPECT_EQ(!grid.isHidden(), !c.rows.isEmpty()) << c.name;
        if (c.rows.isEmpty())
            continue;
        ASSERT_EQ(grid.rowCount(), c.rows.size()) << c.name;
        for (int row = 0; row < c.rows.size(); ++row)
            EXPECT_EQ(gridRow(grid, row), c.rows[row]) << c.name << " row " << row;
    }
}
