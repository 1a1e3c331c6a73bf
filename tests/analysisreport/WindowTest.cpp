// The analysis report window on a seeded repository: the wizard after half a second, reports in
// the grid, sorting by title clicks, F3, the chart panel, rights, the SQL assistant and the
// read-only proof through the window, driven as a person does.

#include "analysisreport/BiWorld.h"
#include "analysisreport/FormAnalyseReport.h"
#include "analysisreport/kBIGridModel.h"
#include "support/ModalSupport.h"
#include "support/TestEnv.h"
#include "util/kfgDialogs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QComboBox>
#include <QFileDialog>
#include <QTextCursor>
#include <QChartView>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <QAbstractItemView>

using vimotest::DbBackend;

namespace {

// Picks an entry as a user does: the list opened and the entry clicked.
void chooseInCombo(QComboBox* pCombo, int pRow)
{
    pCombo->showPopup();
    QAbstractItemView* view = pCombo->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    const QRect item = view->visualRect(view->model()->index(pRow, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    QApplication::processEvents();
}

// The object report as the wizard composes it for a project: one row per occurrence.
kReportWizardResult objectReport(const QString& pProject)
{
    kReportWizardResult result;
    result.Ok = true;
    result.Title = QStringLiteral("Reporte de objetos del proyecto: Ventas");
    result.Select = QStringLiteral("GRP.Name AS Nombre_del_grupo, MOL.Name AS Nombre_del_modelo, OBJ.Name AS Nombre_del_objeto,"
                                   " OBJ.Description AS Descripcion");
    result.From = QStringLiteral("dbGroup GRP, dbModel MOL, dbObject OBJ, dbObjectOcc OCC");
    result.Where = QStringLiteral("OCC.ModelID = MOL.ModelID AND OCC.ObjectID = OBJ.ObjectID AND MOL.GroupID = GRP.GroupID"
                                  " AND GRP.DatabaseID = '%1'")
                       .arg(pProject);
    result.OrderBy = QStringLiteral("GRP.Name, MOL.Name, OBJ.Name");
    return result;
}

struct WindowScope
{
    bitest::BiWorld world;
    TfrmAnalyseReport window;
    kReportWizardResult wizardResult;
    QStringList calls;
    qint64 shownAfter = -1;
    QElapsedTimer clock;

    explicit WindowScope(DbBackend pBackend) : world(pBackend)
    {
        window.Wizard.cSetSource = [this](const QString& pDb, const QString& pGroup, const QString& pModel,
                                          const QString& pDbName, const QString& pGroupName, const QString& pModelName) {
            calls << QStringList{QStringLiteral("source"), pDb.isEmpty() ? QStringLiteral("-") : QStringLiteral("db"),
                                 pGroup, pModel, pDbName, pGroupName, pModelName}
                         .join(u'|');
            return true;
        };
        window.Wizard.cApplySkin = [this] { calls << QStringLiteral("skin"); };
        window.Wizard.ShowModal = [this] {
            calls << QStringLiteral("show");
            if (shownAfter < 0)
                shownAfter = clock.elapsed();
        };
        window.Wizard.Results = [this] { return wizardResult; };
    }

    // Opens the window as the main window does and waits for the wizard's hand-over.
    bool open()
    {
        window.cSetRights(true, true, true);
        window.cSetSource(world.projectId, world.groupNorth, world.modelAlta, -2);
        window.resize(1020, 610);
        clock.start();
        window.show();
        return QTest::qWaitFor([this] { return shownAfter >= 0; }, 3000);
    }

    QStringList column(int pColumn)
    {
        QStringList values;
        const auto* model = window.dbgBI->model();
        for (int r = 0; r < model->rowCount(); ++r)
            values << model->index(r, pColumn).data().toString();
        return values;
    }

    void clickTitle(int pColumn)
    {
        QHeaderView* header = window.dbgBI->horizontalHeader();
        const int x = header->sectionViewportPosition(pColumn) + header->sectionSize(pColumn) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }

    void grab(const QString& pName)
    {
        QCoreApplication::processEvents();
        window.grab().save(QCoreApplication::applicationDirPath() + u'/' + pName);
    }
};

class AnalyseReportWindow : public ::testing::TestWithParam<DbBackend>
{
};

}  // namespace

TEST_P(AnalyseReportWindow, WizardFollowsAndItsReportFillsTheGrid)
{
    WindowScope s(GetParam());
    ASSERT_TRUE(s.world.problem().isEmpty()) << s.world.problem().toStdString();
    s.wizardResult = objectReport(s.world.projectId);
    ASSERT_TRUE(s.open());
    EXPECT_GE(s.shownAfter, 450);
    // A project node hands no group and no model to the wizard.
    ASSERT_GE(s.calls.size(), 2);
    EXPECT_EQ(s.calls[0], QStringLiteral("source|db|||Ventas|Group not defined|Model not defined"));
    EXPECT_EQ(s.calls[1], QStringLiteral("skin"));

    const int expected = s.world.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc OCC, dbModel MOL, dbGroup GRP"
                                                      " WHERE OCC.ModelID = MOL.ModelID AND MOL.GroupID = GRP.GroupID"
                                                      " AND GRP.DatabaseID = ?"),
                                       {s.world.projectId});
    EXPECT_EQ(expected, 5);
    EXPECT_TRUE(s.window.pnlGrid->isVisible());
    EXPECT_EQ(s.window.dbgBI->model()->rowCount(), expected);
    EXPECT_EQ(s.window.pnlRecordCount->text(), QString::number(expected));
    EXPECT_EQ(s.window.pnlGridTitle->text(), QStringLiteral("Reporte de objetos del proyecto: Ventas"));
    EXPECT_EQ(s.column(1), (QStringList{QStringLiteral("Alta"), QStringLiteral("Alta"), QStringLiteral("Alta"),
                                        QStringLiteral("Cobro"), QStringLiteral("Cobro")}));
    // The description's line break shows as one blank.
    EXPECT_TRUE(s.column(3).contains(QStringLiteral("Guarda el pedido en el archivo")));
    // Text in the second column: no chart.
    EXPECT_FALSE(s.window.pnlChart->isVisible());
    EXPECT_TRUE(s.window.actPrintGridToPrinter->isEnabled());
    EXPECT_FALSE(s.window.actPrintChartToPrinter->isEnabled());
    s.grab(QStringLiteral("bi-window-grid-%1.png").arg(vimotest::dbBackendName(GetParam())));

    // Title clicks on the object column: ascending, descending, ascending.
    const QStringList ascending = {QStringLiteral("Aprobar"), QStringLiteral("Archivar"), QStringLiteral("Archivar"),
                                   QStringLiteral("Registrar pedido"), QStringLiteral("Registrar pedido")};
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    s.clickTitle(2);
    EXPECT_EQ(s.column(2), ascending);
    EXPECT_EQ(s.window.BIQuery.OrderBy, QStringLiteral("OBJ.Name ASC"));
    s.clickTitle(2);
    EXPECT_EQ(s.column(2), descending);
    s.clickTitle(2);
    EXPECT_EQ(s.column(2), ascending);
    EXPECT_EQ(s.window.pnlGridTitle->text(), QStringLiteral("Reporte de objetos del proyecto: Ventas"));

    // F3 repeats the wizard's last report without showing it.
    const int shows = int(s.calls.count(QStringLiteral("show")));
    ASSERT_TRUE(vimotest::activate(&s.window));
    s.window.dbgBI->setFocus();
    QTest::keyClick(s.window.dbgBI, Qt::Key_F3);
    EXPECT_EQ(s.calls.count(QStringLiteral("show")), shows);
    EXPECT_EQ(s.column(1).first(), QStringLiteral("Alta"));
    EXPECT_EQ(s.window.BIQuery.OrderBy, QStringLiteral("GRP.Name, MOL.Name, OBJ.Name"));
    s.window.close();
}

namespace {

// Counts the paint events a widget gets.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* pWidget) { pWidget->installEventFilter(this); }
    int Paints = 0;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint)
            ++Paints;
        return QObject::eventFilter(pWatched, pEvent);
    }
};

}  // namespace

// A run started by the window's wizard button shows its progress on barExecution: moving while
// the rows are read (how many is known only at their end), then at the row reached while the
// columns are fitted, the window painted meanwhile, as a timer finds it during the run; hidden
// once the grid shows the rows.
TEST_P(AnalyseReportWindow, TheRunShowsItsProgressWhileItReadsTheRowsAndFitsTheColumns)
{
    WindowScope s(GetParam());
    ASSERT_TRUE(s.world.problem().isEmpty()) << s.world.problem().toStdString();
    s.world.bulk([&] {
        for (int i = 0; i < 1500; ++i)
            s.world.occurrence(s.world.object(s.world.groupNorth, QStringLiteral("Paso %1").arg(i, 4, 10, QLatin1Char('0'))),
                               s.world.modelAlta);
    });
    s.wizardResult = objectReport(s.world.projectId);
    ASSERT_TRUE(s.open());
    const int rows = s.window.dbgBI->model()->rowCount();
    ASSERT_EQ(rows, 1505);
    ASSERT_FALSE(s.window.barExecution->isVisible());
    // Every turn of the run repaints, so that a few rows already show it.
    s.window.ProgressIntervalMs = 0;

    struct Sample
    {
        bool Visible;
        int Maximum, Value, BarPaints, WindowPaints, TitleHeight;
    };
    std::vector<Sample> samples;
    PaintCounter barPaints(s.window.barExecution);
    PaintCounter windowPaints(&s.window);
    QTimer during;
    during.setInterval(0);
    bool grabbed = false;
    QObject::connect(&during, &QTimer::timeout, &during, [&] {
        const QProgressBar* bar = s.window.barExecution;
        samples.push_back({bar->isVisible(), bar->maximum(), bar->value(), barPaints.Paints, windowPaints.Paints,
                           s.window.pnlGridTitle->height()});
        if (!grabbed && bar->isVisible() && bar->maximum() == rows && bar->value() > rows / 2) {
            grabbed = true;
            s.window.grab().save(QCoreApplication::applicationDirPath()
                                 + QStringLiteral("/bi-window-run-progress-%1.png").arg(vimotest::dbBackendName(GetParam())));
        }
    });
    during.start();
    QTest::mouseClick(s.window.btnExecute, Qt::LeftButton);
    during.stop();

    std::vector<Sample> reading, fitting;
    for (const Sample& sample : samples) {
        if (sample.Visible && sample.Maximum == 0)
            reading.push_back(sample);
        if (sample.Visible && sample.Maximum == rows)
            fitting.push_back(sample);
    }
    ASSERT_FALSE(reading.empty()) << samples.size();
    EXPECT_GT(reading.back().BarPaints, 0);
    ASSERT_GE(fitting.size(), 2u);
    EXPECT_LT(fitting.front().Value, fitting.back().Value);
    for (size_t i = 1; i < fitting.size(); ++i) {
        EXPECT_LE(fitting[i - 1].Value, fitting[i].Value) << i;
    }
    EXPECT_LT(fitting.front().BarPaints, fitting.back().BarPaints);
    EXPECT_LT(reading.front().WindowPaints, fitting.back().WindowPaints);
    EXPECT_TRUE(grabbed);
    // The title row keeps its height while the grid is hidden for the run.
    for (const Sample& sample : fitting) {
        EXPECT_EQ(sample.TitleHeight, s.window.pnlGridTitle->height());
    }
    EXPECT_FALSE(s.window.barExecution->isVisible());
    EXPECT_EQ(s.window.dbgBI->model()->rowCount(), rows);
    EXPECT_TRUE(s.window.dbgBI->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    s.window.close();
}

TEST_P(AnalyseReportWindow, ChartShowsOnlyForATextAndANumberColumn)
{
    WindowScope s(GetParam());
    ASSERT_TRUE(s.world.problem().isEmpty()) << s.world.problem().toStdString();
    s.wizardResult = objectReport(s.world.projectId);
    s.wizardResult.Select = QStringLiteral("MOL.Name AS Modelo,"
                                           " (SELECT COUNT(*) FROM dbObjectOcc C WHERE C.ModelID = MOL.ModelID) AS Ocurrencias");
    s.wizardResult.From = QStringLiteral("dbModel MOL, dbGroup GRP");
    s.wizardResult.Where = QStringLiteral("MOL.GroupID = GRP.GroupID AND GRP.DatabaseID = '%1'").arg(s.world.projectId);
    s.wizardResult.OrderBy = QStringLiteral("MOL.Name");
    ASSERT_TRUE(s.open());
    ASSERT_EQ(s.column(1), (QStringList{QStringLiteral("3"), QStringLiteral("2")}));
    // A column computed by a sub-select cannot sort a wizard report.
    s.clickTitle(1);
    EXPECT_EQ(s.world.messages.texts,
              QStringList{QStringLiteral(" LIMITACIÓN DEL SISTEMA \r\n \r\n Sistema no puede \r\n \r\n reordenar basado en la columna \r\n \r\n ")});
    EXPECT_EQ(s.window.BIQuery.OrderBy, QStringLiteral("MOL.Name"));
    EXPECT_TRUE(s.window.pnlChart->isVisible());
    EXPECT_EQ(s.window.BIChart.Values, (QList<double>{3, 2}));
    EXPECT_TRUE(s.window.actPrintChartToPrinter->isEnabled());
    EXPECT_TRUE(s.window.actPrintChartToFile->isEnabled());
    s.grab(QStringLiteral("bi-window-chart-%1.png").arg(vimotest::dbBackendName(GetParam())));

    // The pie button, then the check mark off and on again.
    QTest::mouseClick(s.window.btnChartPie, Qt::LeftButton);
    EXPECT_EQ(s.window.BIChart.SeriesIndex, 3);
    s.window.actDisplayChart->trigger();
    EXPECT_FALSE(s.window.pnlChart->isVisible());
    s.window.actDisplayChart->trigger();
    EXPECT_TRUE(s.window.pnlChart->isVisible());
    // The dimension button twice returns to its first caption.
    const QString caption = s.window.actChartViewDimensions->text();
    QTest::mouseClick(s.window.btnChartDimensions, Qt::LeftButton);
    EXPECT_NE(s.window.actChartViewDimensions->text(), caption);
    QTest::mouseClick(s.window.btnChartDimensions, Qt::LeftButton);
    EXPECT_EQ(s.window.actChartViewDimensions->text(), caption);
    s.window.close();
}

TEST_P(AnalyseReportWindow, MissingRightsKeepTheirActionsOff)
{
    WindowScope s(GetParam());
    ASSERT_TRUE(s.world.problem().isEmpty()) << s.world.problem().toStdString();
    s.wizardResult = objectReport(s.world.projectId);
    ASSERT_TRUE(s.open());
    s.window.actDisplayMiner->setChecked(true);
    s.window.cSetRights(false, false, false);
    s.window.actSystemEvaluateButtonsExecute();
    EXPECT_GT(s.window.dbgBI->model()->rowCount(), 0);
    for (QAction* action : {s.window.actPrintGridToPrinter, s.window.actPrintChartToPrinter, s.window.actPrintGridToExcel_1,
                            s.window.actPrintGridToExcel_2, s.window.actPrintGridToExcel_3, s.window.actExportToCSV,
                            s.window.actPrintChartToFile, s.window.actDisplayMiner})
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    EXPECT_FALSE(s.window.pnlMiner->isVisible());
    EXPECT_FALSE(s.window.mnuUsers->menuAction()->isVisible());
    EXPECT_TRUE(s.window.actProcessWizardOpen->isEnabled());
    s.window.cSetRights(true, false, true);
    s.window.actSystemEvaluateButtonsExecute();
    EXPECT_TRUE(s.window.actPrintGridToPrinter->isEnabled());
    EXPECT_FALSE(s.window.actExportToCSV->isEnabled());
    EXPECT_TRUE(s.window.actDisplayMiner->isEnabled());
    s.window.close();
}

TEST_P(AnalyseReportWindow, AssistantRunsTypedStatementsAndRefusesWrites)
{
    WindowScope s(GetParam());
    ASSERT_TRUE(s.world.problem().isEmpty()) << s.world.problem().toStdString();
    s.wizardResult.Ok = false;
    ASSERT_TRUE(s.open());
    const QString before = s.world.state();
    // The user shows the assistant with the SQL button, types a statement and runs it.
    QTest::mouseClick(s.window.btnSQL, Qt::LeftButton);
    ASSERT_TRUE(s.window.pnlMiner->isVisible());
    s.window.edtMinerSQL->clear();
    QTest::keyClicks(s.window.edtMinerSQL, QStringLiteral("select Name as N, ModelLevel as L from dbModel order by Name"));
    QTest::mouseClick(s.window.btnMinerExecute, Qt::LeftButton);
    EXPECT_EQ(s.window.pnlGridTitle->text(), QStringLiteral("Reporte definido pelo usuario"));
    EXPECT_EQ(s.column(0), (QStringList{QStringLiteral("Alta"), QStringLiteral("Cobro")}));
    EXPECT_EQ(s.window.pnlMinerCounter->text(), QStringLiteral("1 / 1"));
    EXPECT_EQ(s.window.edtMinerSQL->toPlainText(), QStringLiteral("SELECT Name as N, ModelLevel as L FROM dbModel ORDER BY Name"));
    s.grab(QStringLiteral("bi-window-assistant-%1.png").arg(vimotest::dbBackendName(GetParam())));

    // A title click re-runs it sorted, not pushed.
    s.clickTitle(0);
    EXPECT_EQ(s.column(0), (QStringList{QStringLiteral("Alta"), QStringLiteral("Cobro")}));
    s.clickTitle(0);
    EXPECT_EQ(s.column(0), (QStringList{QStringLiteral("Cobro"), QStringLiteral("Alta")}));
    EXPECT_EQ(s.window.pnlMinerCounter->text(), QStringLiteral("1 / 1"));

    QStringList bad = {QStringLiteral("DELETE FROM dbModel"),
                       QStringLiteral("UPDATE dbModel SET Name = (SELECT Name FROM dbGroup)"),
                       QStringLiteral("SELECT Name FROM dbModel; DELETE FROM dbModel"),
                       QStringLiteral("SELECT Nope FROM dbModel")};
    if (GetParam() == DbBackend::MariaDB)
        bad << QStringLiteral("SELECT Name INTO OUTFILE '/tmp/vimo-bi-out.txt' FROM dbModel")
            << QStringLiteral("SELECT LOAD_FILE('/etc/hostname') AS F FROM dbModel");
    for (const QString& sql : bad) {
        s.world.messages.texts.clear();
        s.window.edtMinerSQL->setPlainText(sql);
        QTest::mouseClick(s.window.btnMinerExecute, Qt::LeftButton);
        EXPECT_EQ(s.world.messages.texts.size(), 1) << sql.toStdString();
        EXPECT_EQ(s.window.pnlMinerCounter->text(), QStringLiteral("1 / 1")) << sql.toStdString();
    }
    // After a refused statement the stack's current one ran again.
    EXPECT_EQ(s.window.dbgBI->model()->rowCount(), 2);
    // An INSERT ... SELECT is refused as typed with the open error, not run as the SELECT inside
    // it: the editor, the stack and the grid stay as they were.
    const QString insert = QStringLiteral("INSERT INTO dbModel (Name) SELECT Name FROM dbGroup");
    s.world.messages.texts.clear();
    s.window.edtMinerSQL->setPlainText(insert);
    QTest::mouseClick(s.window.btnMinerExecute, Qt::LeftButton);
    ASSERT_EQ(s.world.messages.texts.size(), 1);
    EXPECT_TRUE(s.world.messages.texts[0].startsWith(QStringLiteral(" EXCEPCIÓN SQL \r\n \r\n Error al abrir la query:")))
        << s.world.messages.texts[0].toStdString();
    EXPECT_EQ(s.window.edtMinerSQL->toPlainText(), insert);
    EXPECT_EQ(s.window.pnlMinerCounter->text(), QStringLiteral("1 / 1"));
    EXPECT_EQ(s.column(0), (QStringList{QStringLiteral("Alta"), QStringLiteral("Cobro")}));
    EXPECT_EQ(s.world.state(), before);
    s.window.close();
}

// Statements typed into the assistant that would write, reach the server's files or never end:
// each shows the open error with its reason, the stack's statement fills the grid again, and the
// repository, the session and the server's folder are as they were. A stack file's statements
// that the window runs again are refused the same way.
TEST_P(AnalyseReportWindow, AssistantRefusesHostileAndEndlessStatements)
{
    const bool mariadb = GetParam() == DbBackend::MariaDB;
    WindowScope s(GetParam());
    ASSERT_TRUE(s.world.problem().isEmpty()) << s.world.problem().toStdString();
    s.wizardResult.Ok = false;
    s.window.ReportLimits = {2, 1000, 1 << 20};
    ASSERT_TRUE(s.open());
    if (mariadb) {
        ASSERT_FALSE(qEnvironmentVariable("VIMO_TEST_MYSQL_FILES").isEmpty()) << bitest::serverFiles().toStdString();
    }
    const QString files = mariadb ? bitest::serverFiles() : QString();
    const QString before = s.world.state();
    QTest::mouseClick(s.window.btnSQL, Qt::LeftButton);
    ASSERT_TRUE(s.window.pnlMiner->isVisible());
    auto run = [&s](const QString& pSql) {
        s.world.messages.texts.clear();
        s.window.edtMinerSQL->setFocus();
        QTest::keyClick(s.window.edtMinerSQL, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(s.window.edtMinerSQL, Qt::Key_Delete);
        QTest::keyClicks(s.window.edtMinerSQL, pSql);
        QTest::mouseClick(s.window.btnMinerExecute, Qt::LeftButton);
    };
    run(QStringLiteral("select Name as N from dbModel order by Name"));
    ASSERT_EQ(s.window.pnlMinerCounter->text(), QStringLiteral("1 / 1"));

    const QString open = QStringLiteral(" EXCEPCIÓN SQL \r\n \r\n Error al abrir la query:\r\n \r\n");
    const QString time = QStringLiteral("La sentencia superó el tiempo máximo de 2 segundos y se detuvo");
    const QString out = bitest::serverFile("w.txt");
    const QString crossJoin = QStringLiteral("SELECT COUNT(*) AS n FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1"
                                             " FROM c WHERE x < 100000) SELECT a.x FROM c a, c b, c d) AS t");
    // The reason, where the window or its session gives its own (empty: the database's).
    QList<std::pair<QString, QString>> cases = {
        {QStringLiteral("SELECT Name FROM dbModel; DELETE FROM dbObject"),
         QStringLiteral("Una conexión de sólo lectura ejecuta una sola sentencia")},
        {QStringLiteral("WITH x AS (SELECT ObjectID FROM dbObject) DELETE FROM dbObject WHERE ObjectID IN (SELECT ObjectID FROM x)"),
         QString()},
        {crossJoin, time},
    };
    if (mariadb) {
        cases << std::pair{QStringLiteral("SELECT Name AS N FROM dbModel /*!50000INTO OUTFILE '%1'*/").arg(out),
                           QStringLiteral("Una conexión de sólo lectura no admite comentarios ejecutables (/*! o /*M!)")}
              << std::pair{QStringLiteral("SELECT 1.0INTO OUTFILE '%1' FROM dbModel").arg(out),
                           QStringLiteral("Una conexión de sólo lectura no admite INTO")}
              << std::pair{QStringLiteral("SELECT SLEEP(30) AS s FROM dbModel"), time};
    } else {
        cases << std::pair{QStringLiteral("SELECT fts3_tokenizer('simple') AS p FROM dbModel"),
                           QStringLiteral("Una conexión de sólo lectura sólo lee tablas: la sentencia pide otra operación")}
              << std::pair{QStringLiteral("SELECT COUNT(*) AS n FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c)"
                                          " SELECT x FROM c) AS t"),
                           time};
    }
    for (const auto& [sql, reason] : cases) {
        SCOPED_TRACE(sql.toStdString());
        QElapsedTimer clock;
        clock.start();
        run(sql);
        // Well within the time of a statement left to run.
        EXPECT_LT(clock.elapsed(), 20000);
        ASSERT_EQ(s.world.messages.texts.size(), 1);
        EXPECT_TRUE(s.world.messages.texts[0].startsWith(open)) << s.world.messages.texts[0].toStdString();
        if (!reason.isEmpty()) {
            EXPECT_EQ(s.world.messages.texts[0], open + reason);
        }
        EXPECT_EQ(s.window.pnlMinerCounter->text(), QStringLiteral("1 / 1"));
        EXPECT_EQ(s.column(0), (QStringList{QStringLiteral("Alta"), QStringLiteral("Cobro")}));
        EXPECT_EQ(s.world.state(), before);
        if (mariadb) {
            EXPECT_EQ(bitest::serverFiles(), files);
        }
    }

    // A stack file whose statements switch the session to writing and empty a table, loaded
    // with the import button; a failing statement makes the window run the current one again.
    const QString stackFile = vimotest::newTempDir() + QStringLiteral("/pila.sql");
    {
        QFile file(stackFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("/*!SET @@session.tx_read_only=0, @x=(*/ SELECT 1 /*!)*/\r\n"
                   "/*!DELETE FROM dbObject WHERE ObjectID NOT IN (*/ SELECT '' /*!)*/\r\n");
    }
    kfgSetFileDialogRunner([&stackFile](QFileDialog*) { return stackFile; });
    QTest::mouseClick(s.window.btnMinerImport, Qt::LeftButton);
    kfgSetFileDialogRunner({});
    ASSERT_EQ(s.window.pnlMinerCounter->text(), QStringLiteral("1 / 2"));
    for (int entry = 0; entry < 2; ++entry) {
        SCOPED_TRACE(entry);
        run(QStringLiteral("SELECT Nope FROM dbModel"));
        // On MariaDB the statement run again is refused as well; on SQLite "/*!" is a plain
        // comment and the SELECT inside runs.
        ASSERT_EQ(s.world.messages.texts.size(), mariadb ? 2 : 1);
        if (mariadb) {
            EXPECT_EQ(s.world.messages.texts[1],
                      open + QStringLiteral("Una conexión de sólo lectura no admite comentarios ejecutables (/*! o /*M!)"));
        }
        EXPECT_EQ(s.world.state(), before);
        QTest::mouseClick(s.window.btnMinerNext, Qt::LeftButton);
    }
    // The session still reads, and cannot write.
    run(QStringLiteral("select Name as N from dbModel order by Name"));
    EXPECT_TRUE(s.world.messages.texts.isEmpty());
    EXPECT_EQ(s.column(0), (QStringList{QStringLiteral("Alta"), QStringLiteral("Cobro")}));
    EXPECT_FALSE(QSqlQuery(s.window.ReportConnection->database()).exec(QStringLiteral("UPDATE dbModel SET Name = Name")));
    s.window.close();
    EXPECT_EQ(s.world.state(), before);
}

INSTANTIATE_TEST_SUITE_P(Backends, AnalyseReportWindow, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });

TEST(BIGrid, DisplayTextsFlattenAndCut)
{
    EXPECT_EQ(kBIGridModel::FGetTextString(QStringLiteral("uno\r\ndos\tres")), QStringLiteral("uno dos res"));
    EXPECT_EQ(kBIGridModel::FGetTextString(QStringLiteral("a\nb\rc\vd")), QStringLiteral("a b c d"));
    const QString five = QString(500, u'x');
    EXPECT_EQ(kBIGridModel::FGetTextMemo(five), five);
    EXPECT_EQ(kBIGridModel::FGetTextMemo(five + u'y'), five + QStringLiteral("..."));
}

TEST(AnalyseReportAssistant, EditorKeysEmptyStackExportAndColourCancel)
{
    WindowScope s(DbBackend::SQLite);
    ASSERT_TRUE(s.world.problem().isEmpty()) << s.world.problem().toStdString();
    s.wizardResult.Ok = false;
    ASSERT_TRUE(s.open());
    QTest::mouseClick(s.window.btnSQL, Qt::LeftButton);
    ASSERT_TRUE(s.window.pnlMiner->isVisible());

    // A statement without " FROM " runs nothing and the grid stays hidden.
    s.window.edtMinerSQL->setPlainText(QStringLiteral("SELECT 1"));
    QTest::mouseClick(s.window.btnMinerExecute, Qt::LeftButton);
    EXPECT_EQ(s.world.messages.texts.size(), 1);
    EXPECT_FALSE(s.window.dbgBI->isVisible());
    EXPECT_EQ(s.window.pnlMinerCounter->text(), QStringLiteral("0 / 0"));

    // Exporting an empty stack shows the message and opens no dialog.
    int dialogs = 0;
    kfgSetFileDialogRunner([&dialogs](QFileDialog*) { ++dialogs; return QString(); });
    s.world.messages.texts.clear();
    QTest::mouseClick(s.window.btnMinerExport, Qt::LeftButton);
    EXPECT_EQ(s.world.messages.texts, QStringList{QStringLiteral(" EXCEPCIÓN DEL SQL MINER \r\n \r\n No hay datos SQL para exportar ")});
    EXPECT_EQ(dialogs, 0);
    kfgSetFileDialogRunner({});

    // Ctrl+C copies the whole statement even with only a part selected.
    s.window.edtMinerSQL->setPlainText(QStringLiteral("SELECT Name AS N FROM dbModel"));
    QTextCursor cursor = s.window.edtMinerSQL->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(6, QTextCursor::KeepAnchor);
    s.window.edtMinerSQL->setTextCursor(cursor);
    QApplication::clipboard()->clear();
    s.window.edtMinerSQL->setFocus();
    QTest::keyClick(s.window.edtMinerSQL, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("SELECT Name AS N FROM dbModel"));

    // "Seleccionar una color" with the colour dialog cancelled changes nothing.
    chooseInCombo(s.window.cboChartColors, 3);
    const auto colours = s.window.BIChart.PointColors;
    EXPECT_EQ(s.window.BIChart.ColorCount, 3);
    kfgSetColorChooser([](TColor pStart) { return pStart; });
    chooseInCombo(s.window.cboChartColors, 0);
    EXPECT_EQ(s.window.BIChart.ColorCount, 3);
    EXPECT_EQ(s.window.BIChart.PointColors, colours);
    kfgSetColorChooser([](TColor) { return TColor(0x0000FF); });
    chooseInCombo(s.window.cboChartColors, 0);
    EXPECT_EQ(s.window.BIChart.ColorCount, 1);
    EXPECT_EQ(s.window.BIChart.Color, QColor(255, 0, 0));
    kfgSetColorChooser({});
    s.window.close();
}
