// The process page of the Excel import on an extended EPC model opened in the main window: rows
// put on the clipboard, "  Leer processo" and "  Importar processo" clicked, and what the
// repository and the window hold afterwards.
#include "imports/ImportWorld.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/FormEditObject.h"
#include "excelimport/FormImportExcel.h"
#include "support/OfficeTools.h"
#include "support/RepositoryDump.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>

namespace {

// The main window with an extended EPC model open and the import dialog shown for it.
struct ProcessWorld
{
    explicit ProcessWorld(bool pMariaDb = false, bool pWithObject = false) : w(pMariaDb)
    {
        if (!w.Problem.isEmpty())
            return;
        w.model(w.group, "M-EPC", "Proceso", 20);
        if (pWithObject) {
            // Something already in the model, so that a put-back has more to keep than nothing.
            w.object("O-INI", 20, "Inicio");
            w.occurrence("S-INI", "O-INI", "M-EPC", 20, 800, 600);
        }
        if (!w.mdi().FModelOpen(QStringLiteral("M-EPC"), false)) {
            w.Problem = QStringLiteral("model open");
            return;
        }
        window = w.mdi().FModelWindow();
        edit = std::make_unique<TfrmEditObject>();
        dialog = std::make_unique<TfrmImportExcel>(&w.mdi());
        dialog->pEditObject = edit.get();
        dialog->pLabelQuery = &w.services().qryAux2;
        dialog->pTypeDefaults = &w.services().Methodology;
        dialog->OnLanesReformat = [this] { w.mdi().FLanesReformat(); };
    }

    // Shown for the open model, as the main window shows it, on the page a click on its tab gives.
    void show(QWidget* pPage)
    {
        dialog->FormShowFor(20, &w.services().Methodology, w.mdi().FDefaultEpcFunctionType(20));
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        QTabBar* tabs = dialog->pagImport->tabBar();
        const int index = dialog->pagImport->indexOf(pPage);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        ASSERT_EQ(dialog->pagImport->currentWidget(), pPage);
    }

    void read(const QString& pText, QToolButton* pButton)
    {
        QGuiApplication::clipboard()->setText(pText);
        QTest::mouseClick(pButton, Qt::LeftButton);
    }

    void import()
    {
        ASSERT_TRUE(dialog->SpeedButton2->isEnabled());
        QTest::mouseClick(dialog->SpeedButton2, Qt::LeftButton);
    }

    int orgType() const { return dialog->OrgTypes[0]; }
    int sysType() const { return dialog->SysTypes[0]; }

    // The model's occurrences: type, name and logical centre.
    QStringList occurrences()
    {
        QStringList result;
        for (const QString& row : w.rows(QStringLiteral(
                 "SELECT d.ObjectType, d.Name, o.PositionX, o.PositionY, o.SizeX, o.SizeY FROM dbObjectOcc o, "
                 "dbObject d WHERE o.ObjectID = d.ObjectID AND o.ModelID = 'M-EPC'"))) {
            const QStringList c = row.split(u'|');
            result << QStringLiteral("%1|%2|%3|%4")
                          .arg(c[0], c[1])
                          .arg(c[2].toInt() + c[4].toInt() / 2)
                          .arg(c[3].toInt() + c[5].toInt() / 2);
        }
        result.sort();
        return result;
    }

    // The model's relationships: type, origin, destiny and their docks.
    QStringList connectors()
    {
        QStringList result = w.rows(QStringLiteral(
            "SELECT c.ConnectorType, a.Name, b.Name, x.DockOrigin, x.DockDestiny FROM dbConnectorOcc x, dbConnector c, "
            "dbObject a, dbObject b WHERE x.ModelID = 'M-EPC' AND x.ConnectorID = c.ConnectorID AND "
            "c.ObjectIDOrigin = a.ObjectID AND c.ObjectIDDestiny = b.ObjectID"));
        result.sort();
        return result;
    }

    int rule(int pOrigin, int pDestiny)
    {
        return w.services().Methodology.cModCxnDefaultType(20, pOrigin, pDestiny);
    }
    int sideRule(int pSide)
    {
        const int forward = rule(pSide, dialog->ActivityType);
        return forward != 0 ? forward : rule(dialog->ActivityType, pSide);
    }

    QString dump() { return vimotest::dumpRepository(w.services().pConnection->database()); }

    importtest::ImportWorld w;
    TfrmModel* window = nullptr;
    std::unique_ptr<TfrmEditObject> edit;
    std::unique_ptr<TfrmImportExcel> dialog;
};

QString centred(int pType, const char* pName, int pX, int pY)
{
    return QStringLiteral("%1|%2|%3|%4").arg(pType).arg(QString::fromUtf8(pName)).arg(pX).arg(pY);
}

QString joined(int pType, const char* pFrom, const char* pTo, int pFromDock, int pToDock)
{
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(pType)
        .arg(QString::fromUtf8(pFrom), QString::fromUtf8(pTo))
        .arg(pFromDock)
        .arg(pToDock);
}

const QString threeRows = QStringLiteral("Recibir pedido\tVentas\tSAP\n"
                                         "Revisar pedido\tnot defined\t\n"
                                         "Enviar pedido\tVentas\tCRM\n");

// Three rows at 100 % and at 50 %: the activities in a column at x 400, organisations at 200 and
// systems at 600 on their heights, in logical units whatever the zoom; "NOT DEFINED" and an empty
// cell give no side object; the repeated organisation is one object with two occurrences.
TEST(ExcelProcessImport, ThreeRowsGiveAChainWithOrganisationsAndSystemsBesideIt)
{
    for (const int zoom : {100, 50}) {
        SCOPED_TRACE(zoom);
        ProcessWorld p;
        ASSERT_EQ(p.w.Problem, QString());
        ASSERT_NE(p.window, nullptr);
        p.window->SetZoom(zoom);
        p.show(p.dialog->tabProcess);
        ASSERT_GT(p.dialog->OrgTypeCount, 0);
        ASSERT_GT(p.dialog->SysTypeCount, 0);
        // Objects 64 units high, so that the first row's top edge stays clear of the work area's
        // margin, where the window would move it down.
        p.w.exec(QStringLiteral("UPDATE dbObjectType SET SizeX = 160, SizeY = 64 WHERE ObjectType IN (%1, %2, %3)")
                     .arg(p.dialog->ActivityType)
                     .arg(p.orgType())
                     .arg(p.sysType()));
        ASSERT_TRUE(p.w.mdi().FMethodologyLoad(&p.w.services().qryMethod));
        p.read(threeRows, p.dialog->btnProcessRead);
        EXPECT_EQ(p.dialog->pnlProcessClipOK->text(), QStringLiteral("3"));
        p.import();

        const int a = p.dialog->ActivityType, g = p.orgType(), s = p.sysType();
        QStringList expected = {
            centred(a, "Recibir pedido", 400, 80), centred(a, "Revisar pedido", 400, 240),
            centred(a, "Enviar pedido", 400, 400), centred(g, "Ventas", 200, 80),
            centred(g, "Ventas", 200, 400),        centred(s, "SAP", 600, 80),
            centred(s, "CRM", 600, 400),
        };
        expected.sort();
        if (zoom == 100) {
            EXPECT_EQ(p.occurrences(), expected);
        } else {
            // Half-size screen pixels come back as logical units up to the rounding.
            const QStringList got = p.occurrences();
            ASSERT_EQ(got.size(), expected.size()) << got.join(u' ').toStdString();
            for (int i = 0; i < got.size(); ++i) {
                const QStringList g1 = got[i].split(u'|'), e1 = expected[i].split(u'|');
                EXPECT_EQ(g1.mid(0, 2), e1.mid(0, 2));
                EXPECT_NEAR(g1[2].toInt(), e1[2].toInt(), 2) << got[i].toStdString();
                EXPECT_NEAR(g1[3].toInt(), e1[3].toInt(), 2) << got[i].toStdString();
            }
        }
        EXPECT_EQ(p.w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE Name = 'Ventas'")), 1);
        EXPECT_EQ(p.w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE Name LIKE 'not%'")), 0);

        QStringList links = {
            joined(p.rule(a, a), "Recibir pedido", "Revisar pedido", 7, 4),
            joined(p.rule(a, a), "Revisar pedido", "Enviar pedido", 7, 4),
            joined(p.sideRule(g), "Ventas", "Recibir pedido", 13, 10),
            joined(p.sideRule(g), "Ventas", "Enviar pedido", 13, 10),
            joined(p.sideRule(s), "SAP", "Recibir pedido", 10, 13),
            joined(p.sideRule(s), "CRM", "Enviar pedido", 10, 13),
        };
        links.sort();
        EXPECT_EQ(p.connectors(), links);

        // The window shows the same: the activities' screen centres follow the zoom.
        ASSERT_EQ(p.window->cObjects().size(), 7u);
        EXPECT_EQ(p.window->cConnectors().size(), 6u);
        int seen = 0;
        for (const comTObj* object : p.window->cObjects()) {
            const int row = QStringList{QStringLiteral("Recibir pedido"), QStringLiteral("Revisar pedido"),
                                        QStringLiteral("Enviar pedido")}
                                .indexOf(object->cName);
            if (row < 0)
                continue;
            ++seen;
            EXPECT_NEAR(object->Left + object->Width / 2, 4 * zoom, 1) << row;
            EXPECT_NEAR(object->Top + object->Height / 2, (80 + 160 * row) * zoom / 100, 1) << row;
        }
        EXPECT_EQ(seen, 3);
        // The run closes the dialog and leaves the import to a new read.
        EXPECT_FALSE(p.dialog->isVisible());
        EXPECT_FALSE(p.dialog->actProcessImport->isEnabled());
        EXPECT_EQ(p.w.dialogs.Messages, QStringList());

        if (zoom == 100) {
            QApplication::processEvents();
            auto* canvas = p.window->findChild<QWidget*>(QStringLiteral("pnlCanvas"));
            ASSERT_NE(canvas, nullptr);
            const QImage picture = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
            picture.save(importtest::picturePath(QStringLiteral("excel_process_import.png")));
            const QRgb background = picture.pixel(5, picture.height() - 5);
            const auto inked = [&](const QRect& pArea) {
                for (int y = pArea.top(); y <= pArea.bottom(); ++y)
                    for (int x = pArea.left(); x <= pArea.right(); ++x)
                        if (picture.valid(x, y) && picture.pixel(x, y) != background)
                            return true;
                return false;
            };
            for (const comTObj* object : p.window->cObjects())
                EXPECT_TRUE(inked(QRect(object->Left, object->Top, object->Width, object->Height)))
                    << object->cName.toStdString();
            // The relationships are drawn: between the first organisation and its activity, and
            // down from the first activity to the second.
            EXPECT_TRUE(inked(QRect(288, 76, 24, 9)));
            EXPECT_TRUE(inked(QRect(395, 140, 11, 40)));
            // No organisation and no system beside the second activity.
            EXPECT_FALSE(inked(QRect(180, 230, 40, 20)));
            EXPECT_FALSE(inked(QRect(580, 230, 40, 20)));
        }
    }
}

// Two rows naming the same activity: under "Crear nueva ocurrencia de objeto existente" an
// activity type that may be shared gives one object shown twice, not joined to itself; under
// "Crear nuevo objeto" two objects joined by a relationship. The default function type is never
// shared by name, so there every row makes its own object.
TEST(ExcelProcessImport, TheCreationRuleDecidesWhetherARepeatedActivityIsOneObject)
{
    struct Case
    {
        const char* name;
        bool shareable;
        bool occurrence;
        int objects;
        int activityLinks;
    };
    const Case cases[] = {
        {"shared type, occurrence rule", true, true, 1, 0},
        {"shared type, new object rule", true, false, 2, 1},
        {"default type, occurrence rule", false, true, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessWorld p;
        ASSERT_EQ(p.w.Problem, QString());
        if (c.shareable)
            p.w.services().LastEpcFunctionType = 16;
        p.show(p.dialog->tabProcess);
        ASSERT_EQ(p.dialog->ActivityType, c.shareable ? 16 : 11);
        QRadioButton* rule = c.occurrence ? p.dialog->rdbProcessOccCreate : p.dialog->rdbProcessDefCreate;
        QTest::mouseClick(rule, Qt::LeftButton, {}, QPoint(8, rule->height() / 2));
        ASSERT_TRUE(rule->isChecked());
        p.read(QStringLiteral("Aprobar\tVentas\nAPROBAR\tVentas\n"), p.dialog->btnProcessRead);
        p.import();
        EXPECT_EQ(p.w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectType = %1")
                                .arg(p.dialog->ActivityType)),
                  c.objects);
        EXPECT_EQ(p.w.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID = 'M-EPC' AND "
                                           "ObjectOccType = %1")
                                .arg(p.dialog->ActivityType)),
                  2);
        EXPECT_EQ(p.w.count(QStringLiteral("SELECT COUNT(*) FROM dbConnector c, dbObject a, dbObject b WHERE "
                                           "c.ObjectIDOrigin = a.ObjectID AND c.ObjectIDDestiny = b.ObjectID AND "
                                           "a.ObjectType = %1 AND b.ObjectType = %1")
                                .arg(p.dialog->ActivityType)),
                  c.activityLinks);
        // Organisations are always reused by name.
        EXPECT_EQ(p.w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE Name = 'Ventas'")), 1);
        EXPECT_EQ(p.w.count(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ModelID = 'M-EPC'")),
                  2 + c.activityLinks);
    }
}

// An organisation already in the repository gets an occurrence instead of a namesake.
TEST(ExcelProcessImport, AnOrganisationAlreadyInTheRepositoryIsReused)
{
    ProcessWorld p;
    ASSERT_EQ(p.w.Problem, QString());
    p.show(p.dialog->tabProcess);
    QString repository = p.w.repositoryGroup();
    ASSERT_TRUE(kfgInsertObject(p.w.q(), QStringLiteral("O-VENTAS"), repository, QStringLiteral("Ventas"), p.orgType(),
                                QString(), QString(), QStringLiteral("ana"), QStringLiteral("pc"), 2));
    p.read(QStringLiteral("Recibir\tventas\n"), p.dialog->btnProcessRead);
    p.import();
    EXPECT_EQ(p.w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectType = %1").arg(p.orgType())), 1);
    EXPECT_EQ(p.w.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectID = 'O-VENTAS' AND "
                                       "ModelID = 'M-EPC'")),
              1);
}

// The methodology joins the organisation type only from the activity type and the system type
// not at all: the organisation's relationship takes the reverse rule's type and still runs from
// the organisation; the system's is made with type 0.
TEST(ExcelProcessImport, SideRelationshipsTakeTheReverseRuleOrTypeZero)
{
    ProcessWorld p;
    ASSERT_EQ(p.w.Problem, QString());
    p.show(p.dialog->tabProcess);
    const int a = p.dialog->ActivityType, g = p.orgType(), s = p.sysType();
    const int type = p.rule(g, a) != 0 ? p.rule(g, a) : p.rule(a, g);
    ASSERT_NE(type, 0) << "the methodology joins organisations to activities";
    const QString pair = QStringLiteral("ModelType = 20 AND ((ObjectTypeOrigin = %1 AND ObjectTypeDestiny = %2) OR "
                                        "(ObjectTypeOrigin = %2 AND ObjectTypeDestiny = %1))");
    p.w.exec(QStringLiteral("DELETE FROM dbModelConnector WHERE ") + pair.arg(a).arg(s));
    p.w.exec(QStringLiteral("DELETE FROM dbModelConnector WHERE ") + pair.arg(a).arg(g)
             + QStringLiteral(" AND ConnectorType <> %1").arg(type));
    p.w.exec(QStringLiteral("UPDATE dbModelConnector SET ObjectTypeOrigin = %1, ObjectTypeDestiny = %2 WHERE ")
                 .arg(a)
                 .arg(g)
             + pair.arg(a).arg(g));
    ASSERT_TRUE(p.w.mdi().FMethodologyLoad(&p.w.services().qryMethod));
    ASSERT_EQ(p.rule(g, a), 0);
    ASSERT_EQ(p.rule(a, g), type);
    ASSERT_EQ(p.rule(s, a) + p.rule(a, s), 0);

    p.read(QStringLiteral("Recibir\tVentas\tSAP\n"), p.dialog->btnProcessRead);
    p.import();
    EXPECT_EQ(p.connectors(), (QStringList{joined(0, "SAP", "Recibir", 10, 13), joined(type, "Ventas", "Recibir", 13, 10)}));
}

// A statement refused by the repository in the middle of the run: nothing of the run stays in
// any table, the window shows what it showed before, and the message names the row.
class ExcelProcessImportFailure : public ::testing::TestWithParam<bool>
{
};

TEST_P(ExcelProcessImportFailure, LeavesTheRepositoryAndTheWindowAsBefore)
{
    const bool mariaDb = GetParam();
    struct Case
    {
        const char* name;
        const char* table;
        const char* sqliteWhen;
        const char* mariaDbIf;
        const char* message;
    };
    const Case cases[] = {
        {"third row's system", "dbObject", "NEW.Name = 'CRM'", "NEW.Name = 'CRM'",
         "No se pudo crear el sistema \"CRM\" de la línea 3"},
        {"second row's relationship", "dbConnector",
         "NEW.ObjectIDDestiny IN (SELECT ObjectID FROM dbObject WHERE Name = 'Revisar pedido')",
         "NEW.ObjectIDDestiny IN (SELECT ObjectID FROM dbObject WHERE Name = 'Revisar pedido')",
         "No se pudo crear la relación hacia la actividad \"Revisar pedido\" de la línea 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessWorld p(mariaDb, true);
        ASSERT_EQ(p.w.Problem, QString());
        ASSERT_EQ(p.window->cObjects().size(), 1u);
        comTObj* before = p.window->cObjects().front();
        const QRect place(before->Left, before->Top, before->Width, before->Height);
        if (mariaDb)
            p.w.exec(QStringLiteral("CREATE TRIGGER excel_fail BEFORE INSERT ON %1 FOR EACH ROW BEGIN IF %2 THEN "
                                    "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'forced'; END IF; END")
                         .arg(QLatin1String(c.table), QLatin1String(c.mariaDbIf)));
        else
            p.w.exec(QStringLiteral("CREATE TRIGGER excel_fail BEFORE INSERT ON %1 WHEN %2 BEGIN "
                                    "SELECT RAISE(ABORT, 'forced'); END")
                         .arg(QLatin1String(c.table), QLatin1String(c.sqliteWhen)));
        const QString dump = p.dump();
        p.show(p.dialog->tabProcess);
        p.read(threeRows, p.dialog->btnProcessRead);
        p.import();

        EXPECT_EQ(p.dump(), dump);
        EXPECT_FALSE(p.w.services().pConnection->InTransaction());
        ASSERT_EQ(p.window->cObjects().size(), 1u);
        EXPECT_EQ(p.window->cObjects().front()->cObjectOccID, QStringLiteral("S-INI"));
        const comTObj* after = p.window->cObjects().front();
        EXPECT_EQ(QRect(after->Left, after->Top, after->Width, after->Height), place);
        EXPECT_TRUE(p.window->cConnectors().empty());
        ASSERT_EQ(p.w.dialogs.Messages.size(), 1) << p.w.dialogs.Messages.join(u'/').toStdString();
        EXPECT_TRUE(p.w.dialogs.Messages[0].contains(QString::fromUtf8(c.message)))
            << p.w.dialogs.Messages[0].toStdString();
        // The rows stay read, so the user can import again once the cause is gone.
        EXPECT_TRUE(p.dialog->isVisible());
        EXPECT_TRUE(p.dialog->actProcessImport->isEnabled());
        p.w.exec(QStringLiteral("DROP TRIGGER excel_fail"));
        p.import();
        EXPECT_EQ(p.window->cObjects().size(), 8u);
        EXPECT_EQ(p.w.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID = 'M-EPC'")), 8);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ExcelProcessImportFailure, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& pInfo) {
                             return pInfo.param ? std::string("MariaDB") : std::string("SQLite");
                         });

// A sheet with a cell of two lines, a cell holding a tab and a row with empty leading cells: as
// LibreOffice turns it into tab-separated text (as Calc copies it, lines ended by LF) and as
// python's csv writes it for Excel (CR LF), read on both pages.
const char* const sheetScript = R"(
import csv, sys, zipfile
from xml.sax.saxutils import escape
folder = sys.argv[1]
rows = [
    ["Name", "Description", "Person responsible"],
    ["Recibir pedido", "l\u00ednea 1\nl\u00ednea 2", "Ventas"],
    ["Revisar pedido", "antes\tdespu\u00e9s", "Compras"],
    ["", "", "Solo C"],
    ["Enviar pedido", "", "Log\u00edstica"],
]
def cell(v):
    if v == "":
        return "<table:table-cell/>"
    paras = "".join("<text:p>%s</text:p>" % escape(p) for p in v.split("\n"))
    return '<table:table-cell office:value-type="string">%s</table:table-cell>' % paras
body = "".join("<table:table-row>%s</table:table-row>" % "".join(cell(v) for v in r) for r in rows)
content = ('<?xml version="1.0" encoding="UTF-8"?>'
    '<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
    'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
    'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2">'
    '<office:body><office:spreadsheet><table:table table:name="Hoja1">'
    '<table:table-column table:number-columns-repeated="3"/>' + body +
    '</table:table></office:spreadsheet></office:body></office:document-content>')
manifest = ('<?xml version="1.0" encoding="UTF-8"?>'
    '<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">'
    '<manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>'
    '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>'
    '</manifest:manifest>')
with zipfile.ZipFile(folder + "/hoja.ods", "w") as z:
    z.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument.spreadsheet")
    z.writestr("META-INF/manifest.xml", manifest, compress_type=zipfile.ZIP_DEFLATED)
    z.writestr("content.xml", content, compress_type=zipfile.ZIP_DEFLATED)
with open(folder + "/excel.tsv", "w", newline="", encoding="utf-8") as f:
    csv.writer(f, dialect="excel-tab").writerows(rows)
)";

QStringList gridOf(const QTableWidget* pGrid)
{
    QStringList cells;
    for (int r = 0; r < pGrid->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < pGrid->columnCount(); ++c) {
            const QTableWidgetItem* item = pGrid->item(r, c);
            row << (item ? item->text() : QString());
        }
        cells << row.join(u'|');
    }
    return cells;
}

TEST(ExcelSpreadsheetText, LibreOfficeAndPythonCsvTextReadIntoTheSameGrids)
{
    const QString folder = vimotest::newTempDir();
    const officetest::ToolResult made =
        officetest::run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(sheetScript), folder});
    ASSERT_EQ(made.exitCode, 0) << made.errors.toStdString();
    ASSERT_EQ(officetest::soffice(QStringLiteral("txt:Text - txt - csv (StarCalc):9,34,76,1"),
                                  {folder + QStringLiteral("/hoja.ods")}, folder),
              QString());
    const QString calc = QString::fromUtf8(officetest::readFile(folder + QStringLiteral("/hoja.txt")));
    const QString excel = QString::fromUtf8(officetest::readFile(folder + QStringLiteral("/excel.tsv")));
    // Two different texts of the same cells: LF against CR LF.
    ASSERT_FALSE(calc.contains(QStringLiteral("\r\n"))) << calc.toStdString();
    ASSERT_TRUE(excel.contains(QStringLiteral("\r\n")));
    ASSERT_TRUE(calc.contains(QStringLiteral("antes\tdespu")));

    ProcessWorld p;
    ASSERT_EQ(p.w.Problem, QString());
    p.show(p.dialog->tabObject);
    p.read(calc, p.dialog->btnObjectRead);
    const QStringList objectsFromCalc = gridOf(p.dialog->grdObject);
    p.read(excel, p.dialog->btnObjectRead);
    EXPECT_EQ(gridOf(p.dialog->grdObject), objectsFromCalc);
    EXPECT_EQ(p.dialog->pnlObjectClipOK->text(), QStringLiteral("4"));
    const QStringList objects = {
        QStringLiteral(" Name| Description| Person responsible"),
        QStringLiteral("Recibir pedido|l\u00ednea 1\r\nl\u00ednea 2|Ventas"),
        QStringLiteral("Revisar pedido|antes\tdespu\u00e9s|Compras"),
        QStringLiteral("||Solo C"),
        QStringLiteral("Enviar pedido||Log\u00edstica"),
    };
    EXPECT_EQ(objectsFromCalc, objects);

    QTabBar* tabs = p.dialog->pagImport->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(p.dialog->pagImport->indexOf(p.dialog->tabProcess)).center());
    p.read(calc, p.dialog->btnProcessRead);
    const QStringList processFromCalc = gridOf(p.dialog->grdProcess).mid(1);
    EXPECT_EQ(p.dialog->pnlProcessClipError->text(), QStringLiteral("1"));
    p.read(excel, p.dialog->btnProcessRead);
    EXPECT_EQ(gridOf(p.dialog->grdProcess).mid(1), processFromCalc);
    const QStringList process = {
        QStringLiteral("Name|Description|Person responsible"),
        QStringLiteral("Recibir pedido|l\u00ednea 1\r\nl\u00ednea 2|Ventas"),
        QStringLiteral("Revisar pedido|antes\tdespu\u00e9s|Compras"),
        QStringLiteral("Enviar pedido||Log\u00edstica"),
    };
    EXPECT_EQ(processFromCalc, process);
}

}  // namespace
