// What the placement leaves of every BPMN and XPDL fixture, compared with the rows it left when
// these files were first written: the window's controls in control order (places, sizes,
// z-order, colours, docks, routes) and the occurrence and connector rows. The placement must
// give the same rows however it finds its objects. The dialog reads and imports directly, so
// that the main window's steps after the dialog (lane formatting, save) stay out of the rows.
// PLACED_WRITE_GOLDEN=1 writes the files anew.
#include "ImportWorld.h"
#include "XpdlFiles.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "support/BpmnFixtures.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace placedrowstest {

// Built from __FILE__ and not from the working directory, so reading and rewriting use the same
// folder wherever the test is started.
QString goldenFolder()
{
    return vimotest::sourceFolder(__FILE__) + QStringLiteral("/placed");
}

// Keeps a name with line breaks on one line, as the rows are compared and counted by line. The
// pair \r\n goes first: replacing \n alone would leave the \r behind.
QString oneLine(QString pText)
{
    return pText.replace(QStringLiteral("\r\n"), QStringLiteral("⏎")).replace(u'\n', u'⏎');
}

// The controls, then the rows, one line each, the ends named by their place in control order.
QString placedRows(ImportWorld& pWorld, TfrmModel* pWindow, const char* pModel)
{
    QStringList lines;
    // Occurrence id to control index, for objects and connectors alike. The rows show the index in
    // place of the id, so the text does not depend on the id values.
    QHash<QString, int> indexOfOcc;
    for (int i = 0; i < pWindow->cControlCount(); ++i) {
        // Null when the control at this index is not an object. The index runs over all controls,
        // so the numbers of the "o" lines can have gaps where connectors stand.
        if (const comTObj* o = pWindow->cObject(i)) {
            indexOfOcc.insert(o->cObjectOccID, i);
            lines << QStringLiteral("o|%1|%2|%3|%4|%5|%6|%7|%8|%9")
                         .arg(i)
                         .arg(int(o->cObjOccType))
                         .arg(int(o->cObjectType()))
                         .arg(int(o->cSubtype))
                         .arg(oneLine(o->cName))
                         .arg(QStringLiteral("%1,%2,%3,%4").arg(o->Left).arg(o->Top).arg(o->Width).arg(o->Height))
                         .arg(o->cZOrder)
                         .arg(o->cMetaLane)
                         .arg(QStringLiteral("%1|%2|%3").arg(uint(o->cColor)).arg(int(o->cNamePosition())).arg(o->cFlagResizeObjText));
        }
    }
    // A second pass, so that connectors come after the objects in the text. Both passes must be
    // done before the tables are read, or some ids would stay as they are.
    for (int i = 0; i < pWindow->cControlCount(); ++i) {
        if (const comTCxn* c = pWindow->cConnector(i)) {
            indexOfOcc.insert(c->cConnectorOccID, i);
            int quant = 0;
            std::array<QPoint, 6> points{};
            c->cReadPoints(quant, points);
            QStringList route;
            // Bounded by the array's six places as well as by the count read. Points (10, 20) and
            // (30, 20) give "10,20 30,20".
            for (int p = 0; p < quant && p < 6; ++p)
                route << QStringLiteral("%1,%2").arg(points[size_t(p)].x()).arg(points[size_t(p)].y());
            lines << QStringLiteral("c|%1|%2|%3|%4|%5|%6|%7|%8|%9")
                         .arg(i)
                         .arg(int(c->cConnectorType()))
                         .arg(pWindow->cIndexOf(c->cOrigin()))
                         .arg(pWindow->cIndexOf(c->cDestiny()))
                         .arg(QStringLiteral("%1,%2").arg(c->cOriginDock).arg(c->cDestinyDock))
                         .arg(c->cHotSpotPercent())
                         .arg(int(c->cPathType))
                         .arg(oneLine(c->cName))
                         .arg(route.join(u' '));
        }
    }
    // Adds one table's rows, each led by its mark. A query that fails leaves a "<failed>" line
    // instead of stopping, so the comparison shows which table it was.
    const auto table = [&](const QString& pSql, const QString& pMark) {
        QSqlQuery query(pWorld.services().pConnection->database());
        if (!query.exec(pSql)) {
            lines << pMark + QStringLiteral("|<failed>");
            return;
        }
        QStringList rows;
        while (query.next()) {
            QStringList values;
            for (int f = 0; f < query.record().count(); ++f) {
                const QString value = query.value(f).toString();
                // Any column holding a known occurrence id is turned into its index: a connector
                // from control 0 to control 2 reads "X|5|0|2|..." when it is control 5 itself.
                values << (indexOfOcc.contains(value) ? QString::number(indexOfOcc.value(value)) : oneLine(value));
            }
            rows << pMark + u'|' + values.join(u'|');
        }
        // The queries have no ORDER BY, so the order is made here, after the ids are replaced. It
        // is text order: "O|10" comes before "O|2".
        rows.sort();
        lines << rows;
    };
    table(QStringLiteral("SELECT o.ObjectOccID, o.ObjectOccType, o.PositionX, o.PositionY, o.SizeX, o.SizeY, "
                         "o.SizeLane, o.Color, o.ColorLaneHead, o.BorderColor, o.ZOrder, o.FlagHideName, d.Name, "
                         "d.ObjectType, d.Subtype FROM dbObjectOcc o, dbObject d WHERE o.ObjectID = d.ObjectID AND "
                         "o.ModelID = '%1'")
              .arg(QLatin1String(pModel)),
          QStringLiteral("O"));
    table(QStringLiteral("SELECT x.ConnectorOccID, x.ObjectOccIDOrigin, x.ObjectOccIDDestiny, x.QuantPoints, "
                         "x.DockOrigin, x.DockDestiny, x.BreakX, x.BreakY, x.Point1X, x.Point1Y, x.Point2X, x.Point2Y, "
                         "x.Point3X, x.Point3Y, x.Point4X, x.Point4Y, x.Point5X, x.Point5Y, x.Point6X, x.Point6Y, "
                         "c.ConnectorType, c.Name FROM dbConnectorOcc x, dbConnector c WHERE x.ConnectorID = "
                         "c.ConnectorID AND x.ModelID = '%1'")
              .arg(QLatin1String(pModel)),
          QStringLiteral("X"));
    // The last line ends with a newline too, so counting newlines counts lines.
    return lines.join(u'\n') + u'\n';
}

// Imports the file with the dialog into a new empty model of a world of its own; the rows.
template <typename Dialog>
QString importedRows(const QString& pFile, bool& pRan)
{
    ImportWorld w;
    TfrmModel* window = w.openEmpty("M-PLACED", 150);
    // Set before the window is checked, so an early return reports a run that did not happen and
    // not the caller's old value.
    pRan = false;
    if (!window)
        return QString();
    Dialog dialog;
    // The order matters: the name is what FFileRead reads, and the import works on what was read.
    dialog.DialogFileName = pFile;
    dialog.FFileRead();
    dialog.actExecuteExecute();
    // A message shown on the way counts as a failure, even if the dialog says the run went well.
    pRan = dialog.LastRunOK && w.dialogs.Messages.isEmpty();
    return placedRows(w, w.mdi().FModelWindow(), "M-PLACED");
}

// Compares the rows with the stored file, or writes that file when the variable is set. The
// asserts leave only this function, so the caller's loop goes on to the next fixture.
void expectGolden(const QString& pName, const QString& pRows)
{
    // The fixture's extension stays: "a.xpdl" is kept in "placed/a.xpdl.txt".
    const QString path = goldenFolder() + u'/' + pName + QStringLiteral(".txt");
    if (!qEnvironmentVariableIsEmpty("PLACED_WRITE_GOLDEN")) {
        QDir().mkpath(goldenFolder());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pRows.toUtf8());
        // Nothing is compared in this mode, so a writing run says nothing about whether the
        // placement changed.
        return;
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(pRows.toStdString(), QString::fromUtf8(file.readAll()).toStdString()) << pName.toStdString();
}

}  // namespace placedrowstest

using namespace placedrowstest;

TEST(PlacedRows, EveryBpmnFixturePlacesAsBefore)
{
    std::vector<std::pair<QString, QByteArray>> files;
    for (const bpmnfixtures::Fixture& fixture : bpmnfixtures::all())
        files.emplace_back(QLatin1String(fixture.Name), fixture.Bytes);
    // Both lists share one folder of stored rows, keyed by name, so a name must not appear in
    // both.
    for (const bpmnfixtures::OtherToolFile& file : bpmnfixtures::otherTools())
        files.emplace_back(QLatin1String(file.Name), file.Bytes);
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name.toStdString());
        bool ran = false;
        const QString rows = importedRows<TfrmImportBPMN>(bpmnfixtures::writeFile(name, bytes), ran);
        EXPECT_TRUE(ran);
        // At least five lines. It is checked in the writing mode too, where a nearly empty result
        // would otherwise be stored without a word.
        EXPECT_GT(rows.count(u'\n'), 4);
        expectGolden(name, rows);
    }
}

TEST(PlacedRows, EveryXpdlFixturePlacesAsBefore)
{
    for (const char* name :
         {"bizagi_colocacion.xpdl", "bizagi_facturacion_ansi.xpdl", "bizagi_pedidos.xpdl", "vimo_siniestros.xpdl"}) {
        SCOPED_TRACE(name);
        bool ran = false;
        const QString rows = importedRows<TfrmImportXPDL>(xpdltest::fixturePath(QLatin1String(name)), ran);
        EXPECT_TRUE(ran);
        EXPECT_GT(rows.count(u'\n'), 4);
        expectGolden(QLatin1String(name), rows);
    }
}
