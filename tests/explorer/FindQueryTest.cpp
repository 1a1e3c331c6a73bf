#include "explorer/FormFind.h"

#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kRepositoryFactory.h"
#include "repository/kfgRecords.h"
#include "support/SeedRepository.h"
#include "support/TestEnv.h"
#include "util/kMessageWindows.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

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

TEST(FindDialog, SearchesTheScopeAndListsTheOccurrences)
{
    AdoConnection connection;
    connection.cSetDriver(AdoDriver::SQLite);
    connection.cSetServer(vimotest::newTempDir() + QStringLiteral("/repository.mdb"));
    QString error;
    ASSERT_TRUE(vimotest::createRepository(connection, &error, QStringLiteral("test-admin"))) << error.toStdString();
    AdoQuery query(&connection);
    ASSERT_TRUE(kfgInsertDatabase(&query, QStringLiteral("D1"), QStringLiteral("Alfa"), QString(), QStringLiteral("u"),
                                  QStringLiteral("m")));
    ASSERT_TRUE(kfgInsertGroup(&query, QStringLiteral("G1"), QStringLiteral("Compras"), QStringLiteral("D1"), QString(),
                               QStringLiteral("u"), QStringLiteral("m")));
    ASSERT_TRUE(kfgInsertModel(&query, QStringLiteral("M1"), QStringLiteral("G1"), QStringLiteral("0"),
                               QStringLiteral("Pedido"), 150, 1, QString(), QStringLiteral("u"), QStringLiteral("m")));
    for (int i = 0; i < 25; ++i) {
        const QString id = QStringLiteral("O%1").arg(i, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(kfgInsertObject(&query, id, QStringLiteral("G1"), QStringLiteral("Tarea %1").arg(i, 2, 10, QLatin1Char('0')),
                                    190, QString(), QString(), QStringLiteral("u"), QStringLiteral("m"), 0));
        ASSERT_TRUE(kfgInsertObjOcc(&query, QStringLiteral("S") + id, 190, id, QStringLiteral("M1"), 40, 40, 128, 80, 0, 0,
                                    0, 0, QStringLiteral("u"), QStringLiteral("m"), 0, 0));
    }
    QStringList warnings;
    kfgSetPlainMessageHandler([&](const QString& pText) { warnings << pText; });

    TfrmEditFind dialog(nullptr, &query);
    QStringList navigated;
    dialog.OnNavigate = [&](const QString& pModel, const QString& pOcc) {
        navigated << pModel << pOcc;
        return true;
    };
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
    kfgSetPlainMessageHandler({});
    connection.cClose();
}
