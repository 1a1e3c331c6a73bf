// The process report as a person reaches it: the ribbon's button in the main window opens the
// analysis report window, the wizard follows half a second later, and the object and
// relationship reports built there by clicks fill the window's grid with the rows the
// repository holds.

#include "analysisreport/FormAnalyseReport.h"
#include "analysisreport/FormWizardProcess.h"
#include "analysisreport/WizardWorld.h"
#include "app/FormMDI.h"
#include "support/ModalSupport.h"
#include "util/kMessageWindows.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

using vimotest::DbBackend;
using wizardtest::WizardWorld;
using wizardtest::clickCheck;
using wizardtest::clickRadio;

namespace {

QStringList sorted(QStringList pRows)
{
    std::sort(pRows.begin(), pRows.end());
    return pRows;
}

// The grid's rows, each as its cells' texts joined by "|".
QStringList gridRows(const TfrmAnalyseReport* pReport)
{
    QStringList rows;
    const QAbstractItemModel* model = pReport->dbgBI->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(r, c).data().toString();
        rows << cells.join(u'|');
    }
    return rows;
}

// Dark pixels (the cells' text) inside the grid's first row, as the window's picture shows it.
int textPixelsInFirstRow(const TfrmAnalyseReport* pReport, const QImage& pPicture)
{
    const QTableView* grid = pReport->dbgBI;
    const QRect cell = grid->visualRect(grid->model()->index(0, 0));
    const QRect row(grid->viewport()->mapTo(pReport, QPoint(0, cell.top())),
                    QSize(grid->viewport()->width(), cell.height()));
    int dark = 0;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right(); ++x)
            if (pPicture.rect().contains(x, y) && qGray(pPicture.pixel(x, y)) < 90)
                ++dark;
    return dark;
}

class ProcessReportEndToEnd : public ::testing::TestWithParam<DbBackend>
{
};

}  // namespace

TEST_P(ProcessReportEndToEnd, RibbonButtonOpensTheWindowAndTheWizardsReportsFillTheGrid)
{
    WizardWorld world(GetParam());
    ASSERT_EQ(world.problem(), QString());
    TfrmMDI window;
    kClassMainServices& services = window.Services;
    services.pConnection->cCopySettings(*world.Services.pConnection);
    QString problem;
    ASSERT_TRUE(services.pConnection->cOpen(&problem)) << problem.toStdString();
    AdoQuery* query = &services.qryMethod;
    kClassMethodology& methodology = services.Methodology;
    ASSERT_TRUE(methodology.cLoadDimensionTypes(query) && methodology.cLoadModelTypes(query)
                && methodology.cLoadObjectTypes(query) && methodology.cLoadConnectorTypes(query));
    kfgRegisterSystemWindows(&world.messages, nullptr);
    // The explorer's selection: model "Alta" of "Grupo Norte".
    const QString alta = world.ids.value(QStringLiteral("Alta"));
    kClassProcessExplorer& explorer = window.ExplorerServices.ProcessExplorer;
    explorer.ProjectID = world.projectId;
    explorer.GroupID = world.north;
    explorer.ModelID = alta;
    explorer.LevelCode = 0;
    window.FUpdateActions();
    // When the command is enabled is the action states' concern; here it is, as for right 16.
    window.cAction(QStringLiteral("actReportProcess"))->setEnabled(true);
    window.resize(1400, 900);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.FSelectMenuTab(4);
    auto* button = window.findChild<QToolButton*>(QStringLiteral("btnReportProcess"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());

    const QString backend = QLatin1String(vimotest::dbBackendName(GetParam()));
    QElapsedTimer clock;
    qint64 wizardAfter = -1;
    bool reportShownFirst = false, reportVisitedTwice = false;
    QString sourceText;
    QStringList objectRows, cxnRows;
    QString objectTitle, cxnTitle, objectCount;
    int objectTextPixels = 0, cxnTextPixels = 0;

    // The relationship report, built by clicks when the window's wizard button is clicked.
    auto buildRelationships = [&](TfrmWizardProcess* pShown) {
        vimotest::activate(pShown);
        clickRadio(pShown->rdbReportTypeCxn);
        clickRadio(pShown->rdbDatabase);
        clickCheck(pShown->clbCxnType, pShown->CxnTypeCode.indexOf(WizardWorld::Soporta));
        clickCheck(pShown->clbCxnProperty, 5);
        clickCheck(pShown->clbCxnProperty, 10);
        QTest::mouseClick(pShown->ckbCxnDistinct, Qt::LeftButton);
        QTest::mouseClick(pShown->btnOpen, Qt::LeftButton);
    };
    // Back in the window after the object report: read the grid, open the wizard again with the
    // header's button, read the grid again and close.
    auto inReport = [&](TfrmAnalyseReport* pReport) {
        vimotest::activate(pReport);
        objectRows = gridRows(pReport);
        objectTitle = pReport->pnlGridTitle->text();
        objectCount = pReport->pnlRecordCount->text();
        const QImage objects = pReport->grab().toImage();
        objects.save(QCoreApplication::applicationDirPath() + QStringLiteral("/bi-e2e-objects-%1.png").arg(backend));
        if (!objectRows.isEmpty())
            objectTextPixels = textPixelsInFirstRow(pReport, objects);

        vimotest::onModal<TfrmWizardProcess>(&window, buildRelationships);
        QTest::mouseClick(pReport->btnExecute, Qt::LeftButton);
        vimotest::activate(pReport);
        cxnRows = gridRows(pReport);
        cxnTitle = pReport->pnlGridTitle->text();
        const QImage relationships = pReport->grab().toImage();
        relationships.save(QCoreApplication::applicationDirPath()
                           + QStringLiteral("/bi-e2e-relationships-%1.png").arg(backend));
        if (!cxnRows.isEmpty())
            cxnTextPixels = textPixelsInFirstRow(pReport, relationships);
        reportVisitedTwice = true;
        QTest::mouseClick(pReport->btnClose, Qt::LeftButton);
    };
    // The object report of the single model, types "11" only, model and object names.
    vimotest::onModal<TfrmWizardProcess>(&window, [&](TfrmWizardProcess* pShown) {
        wizardAfter = clock.elapsed();
        reportShownFirst = window.frmAnalyseReport && window.frmAnalyseReport->isVisible();
        vimotest::activate(pShown);
        sourceText = pShown->lblSource->toPlainText();
        clickRadio(pShown->rdbModelSingle);
        clickRadio(pShown->rdbReportTypeObj);
        clickCheck(pShown->clbObjType, pShown->ObjTypeCode.indexOf(11));
        QTest::mouseClick(pShown->btnSelectNoneObjFields, Qt::LeftButton);
        clickCheck(pShown->clbObjProperty, 4);
        clickCheck(pShown->clbObjProperty, 1);
        QTest::mouseClick(pShown->btnOpen, Qt::LeftButton);
        // The window is the modal one again while its run still reads and repaints its progress.
        vimotest::onModalReady<TfrmAnalyseReport>(
            &window, [](TfrmAnalyseReport* pReport) { return !pReport->barExecution->isVisible(); }, inReport);
    });
    clock.start();
    QTest::mouseClick(button, Qt::LeftButton);

    ASSERT_TRUE(reportShownFirst) << world.messages.texts.join(u'|').toStdString();
    // Half a second after the window (a coarse timer may fire a little early).
    EXPECT_GE(wizardAfter, 450);
    EXPECT_EQ(sourceText, QStringLiteral("Alta"));
    ASSERT_TRUE(reportVisitedTwice);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(world.messages.texts.isEmpty()) << world.messages.texts.join(u'|').toStdString();

    const QStringList objectsExpected = world.rows(
        QStringLiteral("SELECT m.Name, o.Name FROM dbObjectOcc s JOIN dbModel m ON m.ModelID = s.ModelID "
                       "JOIN dbObject o ON o.ObjectID = s.ObjectID WHERE o.ObjectType = 11 AND m.ModelID = ?"),
        {alta});
    EXPECT_EQ(objectsExpected.size(), 2);
    EXPECT_EQ(sorted(objectRows), sorted(objectsExpected));
    EXPECT_EQ(objectCount, QString::number(objectsExpected.size()));
    EXPECT_EQ(objectTitle, QStringLiteral("Reporte de objetos del modelo: Alta"));
    EXPECT_GT(objectTextPixels, 20);

    const QStringList cxnExpected = world.rows(
        QStringLiteral("SELECT DISTINCT g.Name, m.Name, a.Name, ta.Description, t.Description, b.Name, tb.Description "
                       "FROM dbConnectorOcc s JOIN dbModel m ON m.ModelID = s.ModelID "
                       "JOIN dbGroup g ON g.GroupID = m.GroupID JOIN dbConnector c ON c.ConnectorID = s.ConnectorID "
                       "JOIN dbConnectorType t ON t.ConnectorType = c.ConnectorType "
                       "JOIN dbObjectOcc sa ON sa.ObjectOccID = s.ObjectOccIDOrigin JOIN dbObject a ON a.ObjectID = sa.ObjectID "
                       "JOIN dbObjectType ta ON ta.ObjectType = a.ObjectType "
                       "JOIN dbObjectOcc sb ON sb.ObjectOccID = s.ObjectOccIDDestiny JOIN dbObject b ON b.ObjectID = sb.ObjectID "
                       "JOIN dbObjectType tb ON tb.ObjectType = b.ObjectType "
                       "WHERE g.DatabaseID = ? AND c.ConnectorType = ?"),
        {world.projectId, WizardWorld::Soporta});
    ASSERT_EQ(cxnExpected.size(), 1);
    // The grid shows a text's line breaks as blanks ("Atividade manual" is stored on two lines).
    QStringList cxnShown;
    for (QString row : cxnExpected)
        cxnShown << row.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
    EXPECT_EQ(cxnRows, cxnShown);
    EXPECT_EQ(cxnTitle, QStringLiteral("Reporte relaciones del proyecto: Ventas"));
    EXPECT_GT(cxnTextPixels, 20);
    window.hide();
    kfgRegisterSystemWindows(nullptr, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Backends, ProcessReportEndToEnd, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });
