/*
 * Runs the cross-reference report dialog and checks its lists, messages, SQL condition and
 * workbooks. The first test works through the modal dialog on both backends, while the edge tests
 * mostly call the dialog's methods directly. Choosing a column type loads the line types related
 * to it, so in each run the column comes first and the lines after it. Results are read back
 * through raciSheet, which returns the first sheet as JSON. The two cap tests fill a model with
 * generated roles by SQL and share raciCapRun.
 */
#include "fadraci/FormReportRACI.h"
#include "fadraci/ReportWorld.h"
#include "support/ModalSupport.h"
#include "support/OfficeTools.h"
#include "support/TestEnv.h"
#include "util/kfgSettings.h"
#include "util/kfgText.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QListWidget>
#include <QRadioButton>
#include <QSet>

using reporttest::ReportWorld;
using vimotest::DbBackend;

namespace {

// The entries keep the list's order, which the tests also rely on elsewhere: row i of a list
// stands for entry i of ColumnTypes or RowTypes.
QStringList raciEntries(const QListWidget* pList)
{
    QStringList entries;
    for (int i = 0; i < pList->count(); ++i)
        entries << pList->item(i)->text();
    return entries;
}

// The user clicks an entry of a list at its rectangle.
void raciClickEntry(QListWidget* pList, int pRow)
{
    // visualItemRect() gives viewport coordinates, so the click has to go to the viewport and not
    // to the list itself. pRow must be an existing row, since item() returns null for any other.
    const QRect rect = pList->visualItemRect(pList->item(pRow));
    QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, rect.center());
}

// The address is a QString so that callers can join a column letter with a row number found at run
// time. A missing cell reads as an empty string.
QString raciCell(const QJsonObject& pCells, const QString& pAddress)
{
    return pCells.value(pAddress).toObject().value(QStringLiteral("v")).toString();
}

// The limits bound the cells that are dumped, not the size reported: the cap tests ask for 3 by 3
// and still read 48001 from "rows".
QJsonObject raciSheet(const QString& pFile, int pRows = 60, int pColumns = 30)
{
    return reporttest::dumpWorkbooks({pFile}, pRows, pColumns).value(pFile).toArray().at(0).toObject();
}

class RaciReport : public ::testing::TestWithParam<DbBackend>
{
};

}  // namespace

// Three runs share one modal session: roles as columns with two line types, then with one, then
// activities as columns. The workbooks are checked once the dialog has closed.
TEST_P(RaciReport, TypeListsOrientationsAndCells)
{
    ReportWorld world(GetParam());
    ASSERT_EQ(world.problem(), QString());
    // A second type between the same pair, and the same type again in another model.
    world.relate(world.ids.value(QStringLiteral("Registrar pedido")), world.ids.value(QStringLiteral("Vendedor")),
                 ReportWorld::Participa, world.ids.value(QStringLiteral("SIPOC norte")));
    // Both relationships are added before the dialog gets its source, so its lists and workbooks
    // include them. "Ejecuta" now links this pair in two models, yet the cell must name it once.
    world.relate(world.ids.value(QStringLiteral("Registrar pedido")), world.ids.value(QStringLiteral("Vendedor")),
                 ReportWorld::Ejecuta, world.ids.value(QStringLiteral("FAD cobro")));
    kfgSetLastPath(QStringLiteral("Report.Raci"), vimotest::newTempDir() + u'/');
    const kClassMethodology& methodology = world.Services.Methodology;
    // The expected texts are derived from the methodology by type number, so the test does not
    // depend on the wording of the descriptions.
    const auto type = [&](int pType) { return kfgNormalizeText(methodology.cObjDataDefaultName(pType, false)); };
    TfrmReportRACI dialog(&world.Services);
    ASSERT_TRUE(world.source(dialog, world.projectId));
    const bool sqlite = GetParam() == DbBackend::SQLite;

    // The callback fills these locals and the checks follow after exec(). A failing ASSERT inside
    // the callback would return from the lambda before Esc is sent.
    QStringList columnTypes, rowsOfRole;
    QString corner, severalFile, oneFile, reverseFile;
    vimotest::onModal<TfrmReportRACI>(&dialog, [&](TfrmReportRACI* pShown) {
        vimotest::activate(pShown);
        // Read before any click, so this is the list as the dialog first offers it.
        columnTypes = raciEntries(pShown->lstColObjects);
        if (sqlite)
            pShown->grab().save(QDir::current().filePath(QStringLiteral("reports_raci_dialog_before.png")));
        // The roles as columns: a click reloads the line types and selects the first.
        const int role = pShown->ColumnTypes.indexOf(23);
        raciClickEntry(pShown->lstColObjects, role);
        // The click on the column type has just refilled this list. A click on a line entry
        // toggles it, so the loops below click just those entries whose state differs from the
        // wanted one.
        rowsOfRole = raciEntries(pShown->lstRowObjects);
        // Both line types selected: two label columns.
        for (int i = 0; i < pShown->lstRowObjects->count(); ++i)
            if (!pShown->lstRowObjects->item(i)->isSelected())
                raciClickEntry(pShown->lstRowObjects, i);
        QTest::keyClick(pShown, Qt::Key_F2);
        // Copied after each run, because the next run puts its own path into ResultFile.
        severalFile = pShown->ResultFile;
        if (sqlite)
            pShown->grab().save(QDir::current().filePath(QStringLiteral("reports_raci_dialog_after.png")));
        // One line type: the manual activities only.
        for (int i = 0; i < pShown->lstRowObjects->count(); ++i)
            if (pShown->lstRowObjects->item(i)->isSelected() != (pShown->RowTypes.value(i) == 11))
                raciClickEntry(pShown->lstRowObjects, i);
        // Type 11 alone is selected now. Both entries were selected after the first run, so the
        // loop clicked the 190 entry and left the other.
        QTest::keyClick(pShown, Qt::Key_F2);
        oneFile = pShown->ResultFile;
        // The manual activities as columns, the roles as lines: the activities are the origins.
        raciClickEntry(pShown->lstColObjects, pShown->ColumnTypes.indexOf(11));
        for (int i = 0; i < pShown->lstRowObjects->count(); ++i)
            if (pShown->lstRowObjects->item(i)->isSelected() != (pShown->RowTypes.value(i) == 23))
                raciClickEntry(pShown->lstRowObjects, i);
        QTest::keyClick(pShown, Qt::Key_F2);
        reverseFile = pShown->ResultFile;
        QTest::keyClick(pShown, Qt::Key_Escape);
    });
    dialog.exec();

    // Every related type once, by description; the line types of the roles.
    QStringList expectedColumns{type(11), type(23), type(30), type(190)};
    // The sets compare the content regardless of order. They would also hide a repeated entry,
    // which is why the size is checked separately.
    EXPECT_EQ(QSet<QString>(columnTypes.begin(), columnTypes.end()),
              QSet<QString>(expectedColumns.begin(), expectedColumns.end()));
    EXPECT_EQ(columnTypes.size(), 4);
    EXPECT_EQ(QSet<QString>(rowsOfRole.begin(), rowsOfRole.end()), (QSet<QString>{type(11), type(190)}));
    ASSERT_FALSE(severalFile.isEmpty()) << world.messages.texts.join(u'|').toStdString();
    ASSERT_FALSE(oneFile.isEmpty());
    ASSERT_FALSE(reverseFile.isEmpty());

    // Several line types: "Tipo del objeto" and "Nombre del objeto x <column type>"; the roles are
    // destinations, so the columns follow them; one cell holds both relationship types once each.
    const QJsonObject several = raciSheet(severalFile);
    // No scope button was clicked, so the project as source has chosen the whole project by
    // itself.
    EXPECT_EQ(several.value(QStringLiteral("name")).toString(), QStringLiteral("Todo el proyecto"));
    const QJsonObject cells = several.value(QStringLiteral("cells")).toObject();
    EXPECT_EQ(raciCell(cells, "A1"), QStringLiteral("Tipo del objeto"));
    EXPECT_EQ(raciCell(cells, "B1"), QStringLiteral("Nombre del objeto x ") + type(23));
    EXPECT_EQ(raciCell(cells, "C1"), QStringLiteral("Analista"));
    EXPECT_EQ(raciCell(cells, "D1"), QStringLiteral("Vendedor"));
    // Lines by type description, then name.
    QStringList lines{raciCell(cells, "B2"), raciCell(cells, "B3")};
    // The line order follows the type descriptions, which come from the methodology, so the test
    // works out which type sorts first. If type 11 does, "Registrar pedido" is on row 2 and
    // "Aprobar" on row 3; otherwise they swap.
    const bool manualFirst = type(11) < type(190);
    EXPECT_EQ(lines, manualFirst ? QStringList({"Registrar pedido", "Aprobar"}) : QStringList({"Aprobar", "Registrar pedido"}));
    const QString registrar = manualFirst ? QStringLiteral("2") : QStringLiteral("3");
    const QString aprobar = manualFirst ? QStringLiteral("3") : QStringLiteral("2");
    EXPECT_EQ(raciCell(cells, "A" + registrar), type(11));
    EXPECT_EQ(raciCell(cells, "C" + registrar), QStringLiteral("Ejecuta"));
    // The order of the types within a cell is left open, so the parts are compared as a set. The
    // size of 2 then shows that "Ejecuta" is not repeated.
    const QStringList both = raciCell(cells, "D" + registrar).split(u'\n');
    EXPECT_EQ(QSet<QString>(both.begin(), both.end()), (QSet<QString>{"Ejecuta", "Participa"}));
    EXPECT_EQ(both.size(), 2);
    EXPECT_EQ(raciCell(cells, "C" + aprobar), QString());
    EXPECT_EQ(raciCell(cells, "D" + aprobar), QStringLiteral("Participa"));
    const auto fill = [&](const QString& pCell) {
        return cells.value(pCell).toObject().value(QStringLiteral("fill")).toString();
    };
    // The label header is black, a column header takes the colour of the column type, and a line
    // label takes that of its own line type.
    EXPECT_EQ(fill("A1"), QStringLiteral("000000"));
    EXPECT_EQ(fill("C1"), reporttest::rgbText(methodology.cObjDataDefaultColor(23)));
    EXPECT_EQ(fill("A" + aprobar), reporttest::rgbText(methodology.cObjDataDefaultColor(190)));
    const QJsonArray cornerFont = cells.value(QStringLiteral("A1")).toObject().value(QStringLiteral("font")).toArray();
    EXPECT_EQ(cornerFont, (QJsonArray{"Arial", 11.0, true, false, "FFFFFF"}));
    const QJsonArray cellFont = cells.value(QStringLiteral("D") + aprobar).toObject().value(QStringLiteral("font")).toArray();
    EXPECT_EQ(cellFont.at(0).toString(), QStringLiteral("Arial"));
    EXPECT_FALSE(cellFont.at(2).toBool());

    // One line type: one label column, "<row type> x <column type>" in A1.
    const QJsonObject one = raciSheet(oneFile).value(QStringLiteral("cells")).toObject();
    // With one line type the type column is dropped, so the names move to column A and the roles
    // start in B. The empty A3 shows that "Aprobar" was left out.
    EXPECT_EQ(raciCell(one, "A1"), type(11) + QStringLiteral(" x ") + type(23));
    EXPECT_EQ((QStringList{raciCell(one, "B1"), raciCell(one, "C1"), raciCell(one, "A2"), raciCell(one, "B2"),
                           raciCell(one, "A3")}),
              (QStringList{"Analista", "Vendedor", "Registrar pedido", "Ejecuta", ""}));

    // The other orientation: the activity as the column, the roles as lines.
    const QJsonObject reverse = raciSheet(reverseFile).value(QStringLiteral("cells")).toObject();
    // B2 holds the same relationship as in the run before, with lines and columns exchanged.
    EXPECT_EQ((QStringList{raciCell(reverse, "B1"), raciCell(reverse, "A2"), raciCell(reverse, "A3"), raciCell(reverse, "B2")}),
              (QStringList{"Registrar pedido", "Analista", "Vendedor", "Ejecuta"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, RaciReport, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });

// One dialog goes through all the cases: first shown modally on a model without relationships,
// then driven by direct calls on the project.
TEST(RaciReportEdges, NoRelationshipsNoLineTypeAndViewing)
{
    ReportWorld world;
    ASSERT_EQ(world.problem(), QString());
    kfgSetLastPath(QStringLiteral("Report.Raci"), vimotest::newTempDir() + u'/');
    officetest::OpenRecorder desktop;
    TfrmReportRACI dialog(&world.Services);
    // A model without relationships: both lists empty, publishing disabled.
    ASSERT_TRUE(world.source(dialog, world.ids.value(QStringLiteral("Alta fino"))));
    // Both start values are the opposite of what is expected, so the checks fail if the callback
    // does not run.
    bool publishEnabled = true;
    int columns = -1;
    vimotest::onModal<TfrmReportRACI>(&dialog, [&](TfrmReportRACI* pShown) {
        publishEnabled = pShown->actPublish->isEnabled();
        columns = pShown->lstColObjects->count();
        // Called as a method, so it runs whatever the state of its action; no workbook has been
        // written yet, which leads to the message checked below.
        pShown->actViewExecute();
        QTest::keyClick(pShown, Qt::Key_Escape);
    });
    dialog.exec();
    EXPECT_FALSE(publishEnabled);
    EXPECT_EQ(columns, 0);
    EXPECT_EQ(world.messages.texts.value(0),
              QStringLiteral(" CREATE CROSS REFERENCE REPORT \r\n \r\n System could not \r\n \r\n open the Excel file "));

    // No line type selected: the information box and no run.
    ASSERT_TRUE(world.source(dialog, world.projectId));
    dialog.rdbDatabase->setChecked(true);
    // The dialog is not shown again, so the lists are loaded by hand after the scope is set. This
    // also fills the line types, whose first entry is used further down.
    dialog.FLoadColumnTypes();
    dialog.lstRowObjects->clearSelection();
    // The list is emptied before each call, so comparing it whole proves that the call gave
    // exactly one message.
    world.messages.texts.clear();
    EXPECT_FALSE(dialog.FCreateReport(dialog.ColumnTypes.value(0)));
    EXPECT_EQ(world.messages.texts, QStringList{QStringLiteral(
                                        "CREAR REPORTE RACI++\r\n \r\nPor favor, seleccione al menos un tipo de objeto para las líneas")});
    // A line type without relationships to the column type in either direction.
    dialog.lstRowObjects->item(0)->setSelected(true);
    // RowTypes runs parallel to the list, so the selected first entry now stands for type 999 and
    // the query finds nothing.
    dialog.RowTypes[0] = 999;
    world.messages.texts.clear();
    EXPECT_FALSE(dialog.FCreateReport(23));
    EXPECT_EQ(world.messages.texts,
              QStringList{QStringLiteral("There is no relationship between the objects within the scope")});
    EXPECT_TRUE(dialog.ResultFile.isEmpty());
    // One and several line types give "=" and "IN".
    dialog.SelectedRowTypes = {11};
    EXPECT_EQ(dialog.FSQLRowTypeCondition(QStringLiteral("DEST_OBJ.ObjectType")), QStringLiteral(" DEST_OBJ.ObjectType = 11"));
    // The field is an argument because the line objects can be the origin or the destination of a
    // relationship. The leading space is part of the expected text.
    dialog.SelectedRowTypes = {11, 190};
    EXPECT_EQ(dialog.FSQLRowTypeCondition(QStringLiteral("ORIG_OBJ.ObjectType")),
              QStringLiteral(" ORIG_OBJ.ObjectType IN (11,190)"));
}

namespace {

// The activity "Archivar" allocated pRoles generated roles in "FAD alta"; the dialog shows that
// model alone with its target file set.
void raciGenerateRoles(ReportWorld& pWorld, int pRoles)
{
    const QString model = pWorld.ids.value(QStringLiteral("FAD alta"));
    const QString activity = pWorld.ids.value(QStringLiteral("Archivar"));
    // The order follows the references: objects, their occurrences, the connectors, then the
    // connector occurrences that join all of these.
    pWorld.bulk([&] {
        // The recursive query counts from 1 to pRoles and is put before each bulk insert, so one
        // statement creates all its rows. The names are padded to five digits, 7 giving "Rol
        // 00007", so name order equals number order. WITH before INSERT and || for joining text
        // are SQLite's forms.
        const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ") + QString::number(pRoles) + QStringLiteral(") ");
        pWorld.exec(numbers + QStringLiteral("INSERT INTO dbObject (ObjectID, GroupID, ObjectType, FlagOpen, Name)"
                                            " SELECT 'GEN' || i, ?, 23, 0, 'Rol ' || substr('00000' || i, -5) FROM n"),
                   {pWorld.repo});
        const QString occurrence = QStringLiteral(
            "INSERT INTO dbObjectOcc (ObjectOccID, ObjectID, ModelID, PositionX, PositionY, SizeX, SizeY, Color, FlagOpen)");
        pWorld.exec(numbers + occurrence + QStringLiteral(" SELECT 'GOC' || i, 'GEN' || i, ?, 0, 0, 10, 10, 0, 0 FROM n"),
                   {model});
        // The activity gets one occurrence, which all the generated connectors share as origin.
        // Its ID ends in a letter and so cannot meet the numbered ones.
        pWorld.exec(occurrence + QStringLiteral(" VALUES ('GOCA', ?, ?, 0, 0, 10, 10, 0, 0)"), {activity, model});
        pWorld.exec(numbers + QStringLiteral("INSERT INTO dbConnector (ConnectorID, GroupID, ConnectorType, ObjectIDOrigin,"
                                            " ObjectIDDestiny, FlagOpen) SELECT 'GCX' || i, ?, 14, ?, 'GEN' || i, 0 FROM n"),
                   {pWorld.repo, activity});
        pWorld.exec(numbers + QStringLiteral("INSERT INTO dbConnectorOcc (ConnectorOccID, ConnectorID, ModelID, ObjectOccIDOrigin,"
                                            " ObjectOccIDDestiny, QuantPoints, DockOrigin, DockDestiny, BreakX, BreakY,"
                                            " Point1X, Point1Y, Point2X, Point2Y, FlagOpen)"
                                            " SELECT 'GCO' || i, 'GCX' || i, ?, 'GOCA', 'GOC' || i, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0"
                                            " FROM n"),
                   {model});
    });
}

// One run of the column type on the generated roles: the warning, and the sheet's size.
void raciCapRun(ReportWorld& pWorld, int pColumnType, const QString& pWarning, int pRows, int pColumns)
{
    kfgSetLastPath(QStringLiteral("Report.Raci"), vimotest::newTempDir() + u'/');
    TfrmReportRACI dialog(&pWorld.Services);
    ASSERT_TRUE(pWorld.source(dialog, pWorld.ids.value(QStringLiteral("FAD alta"))));
    dialog.rdbModelSingle->setChecked(true);
    dialog.FLoadColumnTypes();
    // The dialog is driven without being shown, so the steps of a normal session are called one by
    // one: scope, column types, target file, column choice, line types. The file has to be set
    // before FCreateReport writes to it.
    dialog.FSetTargetFile(true);
    const int index = dialog.ColumnTypes.indexOf(pColumnType);
    dialog.lstColObjects->setCurrentRow(index);
    dialog.FLoadRowTypes(index);
    // Reaching the cap is not a failure: the report is still created, with the one warning checked
    // next.
    ASSERT_TRUE(dialog.FCreateReport(pColumnType)) << pWorld.messages.texts.join(u'|').toStdString();
    EXPECT_EQ(pWorld.messages.texts,
              QStringList{QStringLiteral("Max quantity of columns exceeded - Using the limit of ") + pWarning});
    // Only the size matters here, so a 3 by 3 corner is dumped instead of tens of thousands of
    // cells.
    const QJsonObject sheet = raciSheet(dialog.ResultFile, 3, 3);
    EXPECT_EQ(sheet.value(QStringLiteral("rows")).toInt(), pRows);
    EXPECT_EQ(sheet.value(QStringLiteral("columns")).toInt(), pColumns);
}

}  // namespace

// 16,001 roles (and the seed's two) as columns: the warning, then 16,000 columns beside one
// label column; the activities are the lines.
TEST(RaciReportEdges, ColumnCapOnGeneratedData)
{
    ReportWorld world;
    ASSERT_EQ(world.problem(), QString());
    // The 16,003 roles are cut to 16,000, and the label column makes 16,001. The three rows are
    // the header, "Archivar" and "Registrar pedido".
    raciGenerateRoles(world, 16001);
    raciCapRun(world, 23, QStringLiteral("16000"), 3, 16001);
}

// 48,001 roles (and the seed's two) as lines: the warning, then 48,000 lines below the header.
TEST(RaciReportEdges, LineCapOnGeneratedData)
{
    ReportWorld world;
    ASSERT_EQ(world.problem(), QString());
    // The 48,003 roles are cut to 48,000, and the header makes 48,001 rows. The three columns are
    // the labels and the two activities.
    raciGenerateRoles(world, 48001);
    raciCapRun(world, 11, QStringLiteral("48000"), 48001, 3);
}
