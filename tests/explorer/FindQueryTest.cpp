#include "explorer/FormFind.h"

#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kRepositoryFactory.h"
#include "repository/kfgRecords.h"
#include "support/SeedRepository.h"
#include "support/TestEnv.h"
#include "util/kMessageWindows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <tuple>

TEST(FindQuery, StatementsFollowScopeSortAndFilters)
{
    kClassEditFind find;
    QString sql;
    kSqlParams params;
    // No scope: no statement.
    EXPECT_FALSE(find.cSetScope(3, QString()) && find.ScopeType != 0);
    EXPECT_FALSE(find.cGetSQL(1, true, sql, params));
    EXPECT_TRUE(sql.isEmpty());
    EXPECT_FALSE(find.cGetSQL_ObjectTypes(sql, params));

    // (sort column, ascending, expected order clause)
    const std::tuple<int, bool, const char*> orders[] = {
        {1, true, " ORDER BY OBJ.Name ASC, TYP.Description ASC, MDL.Name ASC"},
        {0, false, " ORDER BY OBJ.Name DESC, TYP.Description ASC, MDL.Name ASC"},
        {2, false, " ORDER BY TYP.Description DESC, OBJ.Name ASC, MDL.Name ASC"},
        {3, true, " ORDER BY MDL.Name ASC, OBJ.Name ASC, TYP.Description ASC"},
    };
    ASSERT_TRUE(find.cSetScope(3, QStringLiteral("M'1")));
    for (const auto& [column, ascending, clause] : orders) {
        ASSERT_TRUE(find.cGetSQL(column, ascending, sql, params));
        EXPECT_TRUE(sql.endsWith(QLatin1String(clause))) << sql.toStdString();
    }
    // Ids are bound, never written into the text.
    EXPECT_FALSE(sql.contains(QStringLiteral("M'1")));
    ASSERT_EQ(params.size(), 1);
    EXPECT_EQ(params[0].Value.toString(), QStringLiteral("M'1"));

    // Status first, then type; 0 or less adds nothing; description mode adds the sixth column.
    find.cSetFilter(QStringLiteral("x"), 3, 190, 4);
    ASSERT_TRUE(find.cGetSQL(1, true, sql, params));
    EXPECT_TRUE(sql.contains(QStringLiteral(", OBJ.Description ")));
    EXPECT_LT(sql.indexOf(QStringLiteral("OBJ.Status = :FindStatus")),
              sql.indexOf(QStringLiteral("OBJ.ObjectType = :FindObjectType")));
    find.cSetFilter(QStringLiteral("x"), 1, 0, -1);
    ASSERT_TRUE(find.cGetSQL(1, true, sql, params));
    EXPECT_FALSE(sql.contains(QStringLiteral("Status")));
    EXPECT_FALSE(sql.contains(QStringLiteral(":FindObjectType")));
    EXPECT_FALSE(sql.contains(QStringLiteral("OBJ.Description")));

    // A model with its sub-levels: one bound value per model.
    ASSERT_TRUE(find.cSetScope(4, QStringLiteral("MA,MB,MC")));
    ASSERT_TRUE(find.cGetSQL(1, true, sql, params));
    EXPECT_EQ(params.size(), 3);
}

TEST(FindQuery, TextTest)
{
    // (text position, search text, row text, passes)
    const std::tuple<int, const char*, const char*, bool> cases[] = {
        {0, "rev", "Revisar pedido", true},
        {0, "pedido", "Revisar pedido", false},
        {1, "PEDIDO", "Revisar pedido", true},
        {2, "pedido", "Revisar pedido", true},
        {2, "revisar pedido largo", "pedido", false},  // row key shorter than the needle
        {1, "...", "Anything", true},                  // only dropped characters: no text filter
        {3, "x", "", false},                           // empty description with a text
    };
    for (const auto& [position, text, row, passes] : cases) {
        kClassEditFind find;
        find.cSetFilter(QString::fromUtf8(text), position, 0, 0);
        find.RowText = QString::fromUtf8(row);
        EXPECT_EQ(find.cMatches(), passes) << position << " " << text << " / " << row;
    }
}

namespace {

// A project "Alfa" with a group "Compras" and a model "Pedido" (M1) holding tasks named
// "Tarea NN", one occurrence each (object ONN, occurrence SONN), on a real SQLite repository.
class FindDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        connection.cSetDriver(AdoDriver::SQLite);
        connection.cSetServer(vimotest::newTempDir() + QStringLiteral("/repository.mdb"));
        QString error;
        ASSERT_TRUE(vimotest::createRepository(connection, &error, QStringLiteral("test-admin"))) << error.toStdString();
        ASSERT_TRUE(kfgInsertDatabase(&query, QStringLiteral("D1"), QStringLiteral("Alfa"), QString(), QStringLiteral("u"),
                                      QStringLiteral("m")));
        ASSERT_TRUE(kfgInsertGroup(&query, QStringLiteral("G1"), QStringLiteral("Compras"), QStringLiteral("D1"),
                                   QString(), QStringLiteral("u"), QStringLiteral("m")));
        ASSERT_TRUE(kfgInsertModel(&query, QStringLiteral("M1"), QStringLiteral("G1"), QStringLiteral("0"),
                                   QStringLiteral("Pedido"), 150, 1, QString(), QStringLiteral("u"), QStringLiteral("m")));
        kfgSetPlainMessageHandler([this](const QString& pText) { warnings << pText; });
        dialog.OnNavigate = [this](const QString& pModel, const QString& pOcc) {
            navigated << pModel << pOcc;
            return true;
        };
    }
    void TearDown() override
    {
        kfgSetPlainMessageHandler({});
        connection.cClose();
    }

    // Tasks numbered from pFirst, in one transaction.
    void addTasks(int pFirst, int pCount)
    {
        connection.BeginTrans();
        for (int i = pFirst; i < pFirst + pCount; ++i) {
            const QString id = QStringLiteral("O%1").arg(i, 2, 10, QLatin1Char('0'));
            ASSERT_TRUE(kfgInsertObject(&query, id, QStringLiteral("G1"),
                                        QStringLiteral("Tarea %1").arg(i, 2, 10, QLatin1Char('0')), 190, QString(),
                                        QString(), QStringLiteral("u"), QStringLiteral("m"), 0));
            ASSERT_TRUE(kfgInsertObjOcc(&query, QStringLiteral("S") + id, 190, id, QStringLiteral("M1"), 40, 40, 128, 80,
                                        0, 0, 0, 0, QStringLiteral("u"), QStringLiteral("m"), 0, 0));
        }
        connection.CommitTrans();
    }
    // The dialog on screen for the group node, as the find command shows it.
    void showOnGroup()
    {
        ASSERT_TRUE(dialog.cSetContext(QStringLiteral("D1"), QStringLiteral("G1"), -1, QString()));
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QApplication::setActiveWindow(&dialog);
    }
    QRect inDialog(QWidget* pWidget) const { return QRect(pWidget->mapTo(&dialog, QPoint(0, 0)), pWidget->size()); }

    AdoConnection connection;
    AdoQuery query{&connection};
    TfrmEditFind dialog{nullptr, &query};
    QStringList warnings;
    QStringList navigated;
};

}  // namespace

TEST_F(FindDialog, SearchesTheScopeAndListsTheOccurrences)
{
    addTasks(0, 25);
    // A group node: the model scopes are off.
    ASSERT_TRUE(dialog.cSetContext(QStringLiteral("D1"), QStringLiteral("G1"), -1, QString()));
    EXPECT_TRUE(dialog.rdbDatabase->isChecked());
    EXPECT_TRUE(dialog.rdbGroup->isEnabled());
    EXPECT_FALSE(dialog.rdbModelSingle->isEnabled());
    EXPECT_EQ(dialog.cboObjType->count(), 2);  // all types, then the one type of the project

    dialog.edtFilterText->setText(QStringLiteral("tarea 0"));
    dialog.cboTextPosition->setCurrentIndex(0);
    dialog.actFindExecute();
    EXPECT_EQ(dialog.QuantResults, 10);
    EXPECT_EQ(dialog.grdResults->rowCount(), 21);  // fewer than 20: the grid keeps its 20 rows
    EXPECT_EQ(dialog.grdResults->item(11, 1)->text(), QString());

    // Everything, then sorted by name descending through the header.
    dialog.edtFilterText->clear();
    dialog.actFindExecute();
    EXPECT_EQ(dialog.QuantResults, 25);
    EXPECT_EQ(dialog.grdResults->rowCount(), 26);
    dialog.FSortBy(1);
    EXPECT_FALSE(dialog.SortAscending);
    EXPECT_EQ(dialog.grdResults->item(1, 1)->text(), QStringLiteral("  Tarea 24"));
    dialog.grdResults->setCurrentCell(1, 1);
    dialog.actNavigateExecute();
    EXPECT_EQ(navigated, (QStringList{QStringLiteral("M1"), QStringLiteral("SO24")}));

    // Another project: results and text go, the whole project is chosen again.
    ASSERT_TRUE(dialog.cSetContext(QStringLiteral("D2"), QString(), -2, QString()));
    EXPECT_EQ(dialog.QuantResults, 0);
    EXPECT_TRUE(dialog.edtFilterText->text().isEmpty());
    EXPECT_FALSE(dialog.actNavigate->isEnabled());
}

// The menu bar carries the title and, right of it, the find, navigate and close buttons; block 3
// has the second find and navigate buttons. Each button does its action when clicked.
TEST_F(FindDialog, MenuBarAndBlockThreeButtonsAreWhereTheyBelongAndWork)
{
    addTasks(0, 25);
    showOnGroup();
    const QRect menu = inDialog(dialog.pnlMenu);
    const QRect title = inDialog(dialog.lblFormTitle);
    const QRect find = inDialog(dialog.btnFind);
    const QRect navigate = inDialog(dialog.btnNavigate);
    const QRect close = inDialog(dialog.btnClose);
    for (const QRect& button : {find, navigate, close}) {
        EXPECT_TRUE(menu.contains(button)) << "in the menu bar";
        EXPECT_GT(button.left(), title.right()) << "right of the title";
    }
    EXPECT_LT(find.right(), navigate.left());
    EXPECT_LT(navigate.right(), close.left());
    EXPECT_LE(menu.bottom(), inDialog(dialog.pnlBlock[0]).top()) << "the menu bar runs across the top";
    const QRect block3 = inDialog(dialog.pnlContents[2]);
    EXPECT_TRUE(block3.contains(inDialog(dialog.btnFind2)));
    EXPECT_TRUE(block3.contains(inDialog(dialog.btnNavigate2)));
    EXPECT_TRUE(dialog.btnFind2->isVisible());
    EXPECT_FALSE(dialog.btnAbort->isVisible());
    EXPECT_EQ(dialog.btnFind2->text(), QStringLiteral("Buscar objetos"));
    EXPECT_EQ(dialog.btnNavigate2->text(), QStringLiteral("Navegar para ocurrencia"));
    EXPECT_FALSE(dialog.btnNavigate2->isEnabled()) << "nothing to navigate to before a search";
    dialog.grab().save(QDir::current().filePath(QStringLiteral("find_dialog_buttons.png")));
    for (QComboBox* list : {dialog.cboTextPosition, dialog.cboObjType, dialog.cboObjStatus})
        EXPECT_EQ(list->maxVisibleItems(), 22);
    EXPECT_EQ(dialog.grdResults->rowHeight(1), 17);
    EXPECT_EQ(dialog.grdResults->horizontalHeader()->height(), 25);

    QTest::keyClicks(dialog.edtFilterText, QStringLiteral("tarea 0"));
    QTest::mouseClick(dialog.btnFind2, Qt::LeftButton);
    ASSERT_EQ(dialog.QuantResults, 10);
    EXPECT_TRUE(dialog.btnNavigate2->isEnabled());
    EXPECT_TRUE(dialog.btnNavigate->isEnabled());
    // The third result (ascending by name: "Tarea 02"), clicked in the grid, then navigated to.
    QTableWidget* grid = dialog.grdResults;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(3, 1)).center());
    ASSERT_EQ(grid->currentRow(), 3);
    QTest::mouseClick(dialog.btnNavigate2, Qt::LeftButton);
    EXPECT_EQ(navigated, (QStringList{QStringLiteral("M1"), QStringLiteral("SO02")}));
    EXPECT_FALSE(dialog.isVisible()) << "a successful navigation closes the dialog";

    // Reopened: the results are kept; the menu bar's buttons search and close.
    showOnGroup();
    EXPECT_EQ(dialog.QuantResults, 10);
    dialog.edtFilterText->clear();
    QTest::mouseClick(dialog.btnFind, Qt::LeftButton);
    EXPECT_EQ(dialog.QuantResults, 25);
    QTest::mouseClick(dialog.btnClose, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
}

// Keys in the search text: Enter and F2 search, F3 navigates, Esc closes.
TEST_F(FindDialog, KeysInTheSearchText)
{
    addTasks(0, 12);
    showOnGroup();
    ASSERT_TRUE(dialog.edtFilterText->hasFocus());
    QTest::keyClicks(dialog.edtFilterText, QStringLiteral("tarea 1"));
    QTest::keyClick(dialog.edtFilterText, Qt::Key_Return);
    EXPECT_EQ(dialog.QuantResults, 2);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(dialog.edtFilterText, Qt::Key_Backspace);
    QTest::keyClick(dialog.edtFilterText, Qt::Key_F2);
    EXPECT_EQ(dialog.QuantResults, 12);
    QTest::keyClick(dialog.edtFilterText, Qt::Key_F3);
    EXPECT_EQ(navigated, (QStringList{QStringLiteral("M1"), QStringLiteral("SO00")}));
    EXPECT_FALSE(dialog.isVisible());

    showOnGroup();
    dialog.OnNavigate = [](const QString&, const QString&) { return false; };
    QTest::keyClick(dialog.edtFilterText, Qt::Key_F3);
    EXPECT_TRUE(dialog.isVisible()) << "a failed navigation keeps the dialog open";
    QTest::keyClick(dialog.edtFilterText, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

// Over 1000 rows the abort button stands in the find button's place while the search runs, and
// a click on it stops the search; at 1000 rows it is not shown.
TEST_F(FindDialog, AbortButtonTakesTheFindButtonsPlaceAbove1000Rows)
{
    addTasks(0, 1000);
    showOnGroup();
    const QRect find = dialog.btnFind->geometry();
    const QRect navigate = dialog.btnNavigate->geometry();
    bool abortShown = true;
    QTimer::singleShot(0, &dialog, [&] { abortShown = dialog.btnAbort->isVisible(); });
    QTest::mouseClick(dialog.btnFind2, Qt::LeftButton);
    EXPECT_FALSE(abortShown);
    EXPECT_EQ(dialog.QuantResults, 1000);

    addTasks(1000, 1);
    bool findShown = true;
    QRect abortPlace;
    QRect navigatePlace;
    QTimer::singleShot(0, &dialog, [&] {
        abortShown = dialog.btnAbort->isVisible();
        findShown = dialog.btnFind->isVisible();
        abortPlace = dialog.btnAbort->geometry();
        navigatePlace = dialog.btnNavigate->geometry();
        QTest::mouseClick(dialog.btnAbort, Qt::LeftButton);
    });
    QTest::mouseClick(dialog.btnFind2, Qt::LeftButton);
    EXPECT_TRUE(abortShown);
    EXPECT_FALSE(findShown);
    EXPECT_EQ(abortPlace, find);
    EXPECT_EQ(navigatePlace, navigate) << "the other buttons stay where they were";
    EXPECT_GT(dialog.QuantResults, 0);
    EXPECT_LT(dialog.QuantResults, 1001) << "the click stopped the search";
    EXPECT_TRUE(dialog.btnFind->isVisible());
    EXPECT_FALSE(dialog.btnAbort->isVisible());
}

// The results grid in the skin: the fixed number column in the fixed colour with the number
// centred, the other cells in the grid's colour; entering the search text by a click selects it.
TEST_F(FindDialog, ResultsGridColoursAndTheSearchTextSelectedOnEntering)
{
    addTasks(0, 5);
    kSkinColors colours;
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = QColor(QColor::fromHsv(int(i) * 30, 120, 230).rgb());
    dialog.cApplySkin(colours);
    showOnGroup();
    QTest::mouseClick(dialog.btnFind2, Qt::LeftButton);
    ASSERT_EQ(dialog.QuantResults, 5);
    QTableWidget* grid = dialog.grdResults;
    const QImage shot = grid->viewport()->grab().toImage();
    shot.save(QDir::current().filePath(QStringLiteral("find_dialog_grid.png")));
    const QRect number = grid->visualItemRect(grid->item(2, 0));
    const QRect name = grid->visualItemRect(grid->item(2, 1));
    EXPECT_EQ(shot.pixelColor(number.left() + 2, number.top() + 2), colours[4]) << "the fixed column";
    EXPECT_EQ(shot.pixelColor(name.right() - 3, name.top() + 2), colours[10]) << "the other cells";
    // The number's ink lies around the middle of its cell.
    int inkLeft = number.right();
    int inkRight = number.left();
    for (int x = number.left() + 1; x < number.right(); ++x)
        for (int y = number.top() + 1; y < number.bottom(); ++y)
            if (shot.pixelColor(x, y).lightness() < 100) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
    ASSERT_LT(inkLeft, inkRight) << "the number is drawn";
    EXPECT_NEAR((inkLeft + inkRight) / 2, number.center().x(), 4) << "centred";

    dialog.edtFilterText->setText(QStringLiteral("tarea"));
    dialog.cboObjStatus->setFocus();
    QTest::mouseClick(dialog.edtFilterText, Qt::LeftButton, {}, QPoint(5, dialog.edtFilterText->height() / 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.edtFilterText->selectedText(), QStringLiteral("tarea"));
}
