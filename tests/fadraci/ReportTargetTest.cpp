// The shared mechanism of the two report dialogs: source, scopes, target names, the remembered
// folder, the run's failures and "Visualizar resultado".

#include "fadraci/FormReportFADs.h"
#include "fadraci/ReportWorld.h"
#include "support/ModalSupport.h"
#include "support/OfficeTools.h"
#include "support/TestEnv.h"
#include "util/kfgConvert.h"
#include "util/kfgDialogs.h"
#include "util/kfgSettings.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using reporttest::ReportWorld;

namespace {

// Shows the dialog, runs the steps on it and closes it with Esc.
void targetShow(TfrmReportScope& pDialog, const std::function<void(TfrmReportScope*)>& pSteps)
{
    vimotest::onModal<TfrmReportScope>(&pDialog, [pSteps](TfrmReportScope* pShown) {
        vimotest::activate(pShown);
        pSteps(pShown);
        QTest::keyClick(pShown, Qt::Key_Escape);
    });
    pDialog.exec();
}

QByteArray targetRead(const QString& pFile)
{
    QFile file(pFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(ReportScope, TheSelectionDecidesTheScopesAndTheDefault)
{
    ReportWorld world;
    ASSERT_EQ(world.problem(), QString());
    TfrmReportFADs dialog(&world.Services);
    const struct { QString id; bool group, model; QRadioButton* TfrmReportScope::*checked; const char* source; } cases[] = {
        {world.ids.value(QStringLiteral("Alta")), true, true, &TfrmReportScope::rdbModelList, "Alta"},
        {world.groupSouth, true, false, &TfrmReportScope::rdbGroup, "Grupo Sur"},
        {world.projectId, false, false, &TfrmReportScope::rdbDatabase, "Ventas"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(world.source(dialog, c.id));
        QStringList seen;
        targetShow(dialog, [&](TfrmReportScope* pShown) {
            seen << QString::number(pShown->rdbDatabase->isEnabled()) << QString::number(pShown->rdbGroup->isEnabled())
                 << QString::number(pShown->rdbModelList->isEnabled())
                 << QString::number(pShown->rdbModelSingle->isEnabled())
                 << QString::number((pShown->*c.checked)->isChecked()) << pShown->lblSource->text()
                 << pShown->txtSourceScope->text();
        });
        EXPECT_EQ(seen, (QStringList{"1", c.group ? "1" : "0", c.model ? "1" : "0", c.model ? "1" : "0", "1",
                                     QString::fromUtf8(c.source), (dialog.*c.checked)->text()}))
            << c.source;
        if (!c.group) {
            EXPECT_EQ(dialog.GroupName, QStringLiteral("NOT DEFINED"));
        }
        EXPECT_EQ(dialog.ModelName, c.model ? QStringLiteral("Alta") : QStringLiteral("NOT DEFINED"));
    }
    // No project: the error box, and the dialog is not shown.
    EXPECT_FALSE(dialog.cSetSource(QString(), world.groupNorth, -1, QString()));
    EXPECT_EQ(world.messages.texts.value(world.messages.texts.size() - 1),
              QStringLiteral(" CREAR PRESENTACIÓN MS-POWERPOINT \r\n \r\n Sistema no puede \r\n \r\n exportar sin una fuente "));
    // The model-and-below list of a model without models below it holds the model alone; a
    // model's list holds its subtree.
    ASSERT_TRUE(world.source(dialog, world.ids.value(QStringLiteral("Alta fino"))));
    dialog.rdbModelList->setChecked(true);
    EXPECT_EQ(dialog.cModelList().ModelIDs, QStringList{world.ids.value(QStringLiteral("Alta fino"))});
    ASSERT_TRUE(world.source(dialog, world.ids.value(QStringLiteral("Alta"))));
    dialog.rdbModelList->setChecked(true);
    EXPECT_EQ(dialog.cModelList().ModelIDs.size(), 4);
}

TEST(ReportScope, AutomaticNamesAndTheRememberedFolder)
{
    ReportWorld world;
    ASSERT_EQ(world.problem(), QString());
    const QString folder = vimotest::newTempDir() + u'/';
    kfgSetLastPath(QStringLiteral("Report.Fad"), folder);
    const QString day = kfgTimeStampPrefix();
    TfrmReportFADs dialog(&world.Services);
    ASSERT_TRUE(world.source(dialog, world.projectId));
    QString shown;
    targetShow(dialog, [&](TfrmReportScope* pShown) { shown = pShown->lblFile->text() + u'|' + pShown->lblPath->text(); });
    EXPECT_EQ(shown, day + QStringLiteral("Ventas.xlsx|") + folder);
    // Files with n = 0 and n = 1 exist: the next name ends in " (2)".
    for (const QString& name : {day + QStringLiteral("Ventas.xlsx"), day + QStringLiteral("Ventas (1).xlsx")}) {
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    dialog.FSetTargetFile(true);
    EXPECT_EQ(dialog.TargetFile, day + QStringLiteral("Ventas (2).xlsx"));
    // The project's name is cleaned for the file name.
    const struct { const char* name; const char* part; } names[] = {{"A/B:C", "A-B-C"}, {"", "filename"}};
    for (const auto& n : names) {
        world.exec(QStringLiteral("UPDATE dbDatabase SET Name = ? WHERE DatabaseID = ?"),
                   {QString::fromUtf8(n.name), world.projectId});
        ASSERT_TRUE(world.source(dialog, world.projectId));
        dialog.FSetTargetFile(true);
        EXPECT_EQ(dialog.TargetFile, day + QString::fromUtf8(n.part) + QStringLiteral(".xlsx")) << n.name;
    }
    // A target chosen in another folder; a run remembers it for the next dialog.
    const QString other = vimotest::newTempDir() + u'/';
    kfgSetFileDialogRunner([&](QFileDialog*) { return other + QStringLiteral("Informe.xls"); });
    dialog.actDefineTargetExecute();
    kfgSetFileDialogRunner({});
    EXPECT_EQ(dialog.TargetFile, QStringLiteral("Informe.xls"));
    EXPECT_EQ(dialog.TargetPath, other);
    dialog.rdbDatabase->setChecked(true);
    dialog.actPublishExecute();
    // Only .xlsx is written: the ".xls" name is saved as ".xlsx".
    EXPECT_EQ(dialog.ResultFile, other + QStringLiteral("Informe.xlsx"));
    EXPECT_TRUE(QFileInfo::exists(other + QStringLiteral("Informe.xlsx")));
    EXPECT_FALSE(QFileInfo::exists(other + QStringLiteral("Informe.xls")));
    TfrmReportFADs next(&world.Services);
    EXPECT_EQ(next.TargetPath, other);
}

TEST(ReportScope, FailedRunsWriteNothingAndViewFollowsTheLastSuccess)
{
    ReportWorld world;
    ASSERT_EQ(world.problem(), QString());
    const QString folder = vimotest::newTempDir() + u'/';
    kfgSetLastPath(QStringLiteral("Report.Fad"), folder);
    officetest::OpenRecorder desktop;
    TfrmReportFADs dialog(&world.Services);
    ASSERT_TRUE(world.source(dialog, world.projectId));
    const QString viewMissing =
        QStringLiteral(" CREATE CONSOLIDATED FAD REPORT \r\n \r\n System could not \r\n \r\n open the Excel file ");
    const QString failed = QStringLiteral("Error on export report to Excel");

    // Before any run: the warning; Ctrl+V is the user's way.
    targetShow(dialog, [&](TfrmReportScope* pShown) {
        EXPECT_FALSE(pShown->actView->isEnabled());
        pShown->actViewExecute();
    });
    EXPECT_EQ(world.messages.texts.value(0), viewMissing);

    // A run that succeeds, then "Visualizar resultado" opens its workbook with the desktop.
    QString first;
    targetShow(dialog, [&](TfrmReportScope* pShown) {
        QTest::keyClick(pShown, Qt::Key_F2);
        first = pShown->ResultFile;
        QTest::keyClick(pShown, Qt::Key_V, Qt::ControlModifier);
    });
    ASSERT_FALSE(first.isEmpty());
    ASSERT_EQ(desktop.Opened.size(), 1);
    EXPECT_EQ(QFileInfo(desktop.Opened.at(0).toLocalFile()).canonicalFilePath(), QFileInfo(first).canonicalFilePath());

    // Runs that fail: a width list without a whole number, a failing statement, a target that
    // cannot be written. Each shows the error box, leaves the target as it was and view disabled.
    const QString target = folder + QStringLiteral("Ocupado.xlsx");
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("older workbook");
    }
    const struct { const char* what; std::function<void()> arrange; std::function<void()> restore; } cases[] = {
        {"width list", [&] { dialog.cboMinColSize->setEditText(QStringLiteral("veinte")); },
         [&] { dialog.cboMinColSize->setEditText(QStringLiteral("20")); }},
        {"statement", [&] { world.exec(QStringLiteral("ALTER TABLE dbConnectorType RENAME TO dbConnectorTypeGone")); },
         [&] { world.exec(QStringLiteral("ALTER TABLE dbConnectorTypeGone RENAME TO dbConnectorType")); }},
        {"target", [&] { dialog.SaveFileName = folder + QStringLiteral("missing/Informe.xlsx"); }, [] {}},
    };
    for (const auto& c : cases) {
        world.messages.texts.clear();
        dialog.SaveFileName = target;
        dialog.actView->setEnabled(true);
        c.arrange();
        dialog.actPublishExecute();
        c.restore();
        EXPECT_EQ(world.messages.texts, QStringList{failed}) << c.what;
        EXPECT_FALSE(dialog.actView->isEnabled()) << c.what;
        EXPECT_EQ(targetRead(target), QByteArray("older workbook")) << c.what;
        EXPECT_EQ(dialog.ResultFile, first) << c.what;
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("missing"))) << c.what;
    }
    // After the failed runs "Visualizar resultado" stays disabled; the last workbook is kept.
    desktop.Opened.clear();
    targetShow(dialog, [&](TfrmReportScope* pShown) { QTest::keyClick(pShown, Qt::Key_V, Qt::ControlModifier); });
    EXPECT_TRUE(desktop.Opened.isEmpty());

    // A scope without activities: the information box and no file.
    world.messages.texts.clear();
    ASSERT_TRUE(world.source(dialog, world.ids.value(QStringLiteral("FAD alta"))));
    dialog.rdbModelSingle->setChecked(true);
    const QStringList before = QDir(folder).entryList(QDir::Files);
    dialog.actPublishExecute();
    EXPECT_EQ(world.messages.texts, QStringList{QStringLiteral("There is no data to generate a report within the scope")});
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), before);
}
