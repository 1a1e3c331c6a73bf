// What the report wizard makes of the source it is handed: scope radios, source texts, and
// whether the filter lists are reloaded; and the main window's process-report command.

#include "analysisreport/FormAnalyseReport.h"
#include "analysisreport/FormWizardProcess.h"
#include "analysisreport/WizardWorld.h"
#include "app/ExplorerWorld.h"
#include "support/ModalSupport.h"
#include "util/kfgConvert.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>

using vimotest::DbBackend;
using wizardtest::WizardWorld;

namespace {

// A check mark no reload would keep: set on the first model type.
void markLists(TfrmWizardProcess& pWizard)
{
    ASSERT_GT(pWizard.clbModType->count(), 0);
    pWizard.clbModType->item(0)->setCheckState(Qt::Checked);
}

bool listsKept(const TfrmWizardProcess& pWizard)
{
    return pWizard.clbModType->count() > 0 && pWizard.clbModType->item(0)->checkState() == Qt::Checked;
}

}  // namespace

TEST(WizardSource, ScopeAndListsFollowTheSourceHandedIn)
{
    WizardWorld world(DbBackend::SQLite);
    ASSERT_EQ(world.problem(), QString());
    TfrmWizardProcess w(&world.Services);
    const QString alta = world.ids.value(QStringLiteral("Alta"));

    // A project only: group and model radios off, their names not defined, whole project.
    ASSERT_TRUE(world.source(w, world.projectId));
    EXPECT_FALSE(w.rdbGroup->isEnabled());
    EXPECT_FALSE(w.rdbModelList->isEnabled());
    EXPECT_FALSE(w.rdbModelSingle->isEnabled());
    EXPECT_EQ(w.GroupName, QStringLiteral("NOT DEFINED"));
    EXPECT_EQ(w.ModelName, QStringLiteral("NOT DEFINED"));
    EXPECT_TRUE(w.rdbDatabase->isChecked());
    EXPECT_EQ(w.lblSource->toPlainText(), QStringLiteral("Ventas"));
    EXPECT_GT(w.clbModType->count(), 1);

    // Group checked and a changed source with a model: the scope becomes the single model.
    // (The same project with the whole project checked keeps that scope; the user picks the group.)
    ASSERT_TRUE(world.source(w, world.north));
    EXPECT_TRUE(w.rdbDatabase->isChecked());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    wizardtest::clickRadio(w.rdbGroup);
    EXPECT_EQ(w.lblSource->toPlainText(), QStringLiteral("Grupo Norte"));
    ASSERT_TRUE(world.source(w, world.ids.value(QStringLiteral("Cobro"))));
    EXPECT_TRUE(w.rdbModelSingle->isChecked());
    EXPECT_EQ(w.txtSelectedScope->text(), QStringLiteral("Modelo seleccionado"));
    EXPECT_EQ(w.lblSource->toPlainText(), QStringLiteral("Cobro"));
    ASSERT_TRUE(world.source(w, alta));
    EXPECT_TRUE(w.rdbModelSingle->isChecked());
    EXPECT_EQ(w.ModelSubtreeList.count(u','), 3) << w.ModelSubtreeList.toStdString();
    EXPECT_TRUE(w.ModelSubtreeList.startsWith(QStringLiteral("'") + alta + QStringLiteral("',")));

    // The same source again with the single model: re-applied, lists kept.
    markLists(w);
    ASSERT_TRUE(world.source(w, alta));
    EXPECT_TRUE(w.rdbModelSingle->isChecked());
    EXPECT_TRUE(listsKept(w));

    // An empty project id: false, and group, model and scope as they were.
    EXPECT_FALSE(w.cSetSource(QString(), world.north, alta, QString(), QStringLiteral("x"), QStringLiteral("y")));
    EXPECT_FALSE(w.rdbDatabase->isEnabled());
    EXPECT_EQ(w.DatabaseName, QStringLiteral("NOT DEFINED"));
    EXPECT_EQ(w.ModelID, alta);
    EXPECT_TRUE(w.rdbModelSingle->isChecked());
    EXPECT_TRUE(listsKept(w));
}

// Two models of one name, one after the other: the second has lists of its own (comparing the
// name alone would keep the first one's).
TEST(WizardSource, ASecondModelOfTheSameNameReloadsTheLists)
{
    WizardWorld world(DbBackend::SQLite);
    ASSERT_EQ(world.problem(), QString());
    TfrmWizardProcess w(&world.Services);
    ASSERT_TRUE(world.source(w, world.ids.value(QStringLiteral("Cobro"))));
    ASSERT_TRUE(w.rdbModelSingle->isChecked());
    EXPECT_EQ(w.clbObjType->count(), 1);
    markLists(w);
    ASSERT_TRUE(world.source(w, world.ids.value(QStringLiteral("Cobro 2"))));
    EXPECT_TRUE(w.rdbModelSingle->isChecked());
    EXPECT_FALSE(listsKept(w));
    EXPECT_EQ(w.clbObjType->count(), 2);
}

// Switching the report type shows the other blocks 3 and 4 and keeps the hidden ones' marks.
TEST(WizardSource, ReportTypeSwitchKeepsTheHiddenChoices)
{
    WizardWorld world(DbBackend::SQLite);
    ASSERT_EQ(world.problem(), QString());
    TfrmWizardProcess w(&world.Services);
    ASSERT_TRUE(world.source(w, world.projectId));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    wizardtest::clickCheck(w.clbObjProperty, 133);
    wizardtest::clickRadio(w.rdbReportTypeCxn);
    EXPECT_FALSE(w.pnlBlock_4Obj->isVisible());
    EXPECT_TRUE(w.pnlBlock_4Cxn->isVisible());
    wizardtest::clickRadio(w.rdbReportTypeObj);
    EXPECT_TRUE(w.pnlBlock_4Obj->isVisible());
    EXPECT_FALSE(w.pnlBlock_3Cxn->isVisible());
    EXPECT_EQ(w.clbObjProperty->item(133)->checkState(), Qt::Checked);
    w.hide();
}

// The ribbon's process-report button saves, hands the explorer's selection over and opens the
// analysis report, which shows the wizard; the cursor is back afterwards.
TEST(ProcessReportCommand, TheRibbonButtonOpensTheReportForTheSelection)
{
    explorertest::World world;
    vimotest::RecordedMessages messages;
    kfgRegisterSystemWindows(&messages, nullptr);
    const QString project = QStringLiteral("D") + kfgNewGUID();
    const QString group = QStringLiteral("G") + kfgNewGUID();
    const QString model = QStringLiteral("M") + kfgNewGUID();
    QTreeWidgetItem* projectNode = world.addProject(project, QStringLiteral("Ventas"));
    QTreeWidgetItem* groupNode = world.addGroup(projectNode, group, QStringLiteral("Grupo Norte"));
    world.addModel(groupNode, model, QStringLiteral("Alta"), 150);
    world.window.LoadedProjects << project;
    ASSERT_TRUE(world.selectOnly(model));
    world.window.FUpdateActions();
    // When the command is enabled is the action states' concern; here it is, as for a user with
    // right 16.
    world.window.cAction(QStringLiteral("actReportProcess"))->setEnabled(true);
    world.window.resize(1400, 900);
    world.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&world.window));
    world.window.FSelectMenuTab(4);
    auto* button = world.window.findChild<QToolButton*>(QStringLiteral("btnReportProcess"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());

    // The wizard comes over the report window; once it is closed the report window is left.
    bool reportClosed = false;
    auto closeReport = [&] {
        reportClosed = false;
        vimotest::onModal<TfrmAnalyseReport>(&world.window, [&](TfrmAnalyseReport* pReport) {
            vimotest::activate(pReport);
            QTest::keyClick(pReport, Qt::Key_Escape);
            reportClosed = true;
        });
    };
    bool shown = false;
    QString source, title;
    bool single = false;
    vimotest::onModal<TfrmWizardProcess>(&world.window, [&](TfrmWizardProcess* pShown) {
        vimotest::activate(pShown);
        shown = true;
        source = pShown->lblSource->toPlainText();
        single = pShown->rdbModelSingle->isChecked();
        title = pShown->ResultTitle;
        QTest::mouseClick(pShown->btnClose, Qt::LeftButton);
        closeReport();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(reportClosed);
    EXPECT_EQ(source, QStringLiteral("Alta"));
    EXPECT_TRUE(single);
    EXPECT_EQ(title, QStringLiteral("Reporte de objetos del modelo: Alta"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();

    // F10 in the main window opens it again, on the same wizard with its choices.
    bool again = false;
    vimotest::onModal<TfrmWizardProcess>(&world.window, [&](TfrmWizardProcess* pShown) {
        vimotest::activate(pShown);
        again = pShown->rdbModelSingle->isChecked();
        QTest::keyClick(pShown, Qt::Key_Escape);
        closeReport();
    });
    world.window.cAction(QStringLiteral("actReportProcess"))->setEnabled(true);
    vimotest::activate(&world.window);
    QTest::keyClick(&world.window, Qt::Key_F10);
    EXPECT_TRUE(again);
    EXPECT_TRUE(reportClosed);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    world.window.hide();
    kfgRegisterSystemWindows(nullptr, nullptr);
}
