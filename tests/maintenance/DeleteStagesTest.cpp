// The staged deletion on SQLite, watched through the statements it runs, its bars, counters,
// title and status line: batches of 40 ids, the run's marks, the result per stage, and the
// dialog as it is shown.
#include "DeleteWorld.h"

#include "util/kLogRecorder.h"
#include "util/kfgTitles.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTimer>

namespace deletetest {
namespace {

DeleteWorld* newWorld()
{
    auto* world = new DeleteWorld(Backend::SQLite);
    if (!world->problem().isEmpty())
        ADD_FAILURE() << world->problem().toStdString();
    return world;
}

TEST(DeleteStages, MarkedRowsGoInStatementsOfFortyIdsAndTheBarsFollowEachBatch)
{
    const struct {
        int links;
        QList<int> batches;
    } cases[] = {{85, {40, 40, 5}}, {40, {40}}, {1, {1}}};
    for (const auto& c : cases) {
        std::unique_ptr<DeleteWorld> world(newWorld());
        world->buildProject(QStringLiteral("DX"), 1, c.links);
        TfrmDelete& dialog = world->dialog();
        BarSteps table(dialog.barCxnOcc);
        BarSteps overall(dialog.barExecution);
        StatementLog log(*world->services().pConnection);
        ASSERT_TRUE(world->runProject(QStringLiteral("DX"))) << c.links;

        QList<int> sizes;
        for (const QString& statement : log.starting(QStringLiteral("DELETE FROM dbConnectorOcc WHERE ConnectorOccID IN")))
            sizes << idsInList(statement);
        EXPECT_EQ(sizes, c.batches) << c.links;
        EXPECT_EQ(table.steps, c.batches) << c.links;
        // The relationship occurrences are the first table: the overall bar's first steps.
        EXPECT_EQ(overall.steps.mid(0, c.batches.size()), c.batches) << c.links;
        EXPECT_EQ(world->value(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc")), QStringLiteral("0"));
        EXPECT_FALSE(dialog.barCxnOcc->isVisible());
    }
}

TEST(DeleteStages, ATableWithoutMarkedRowsRunsNoDeleteAndTheProjectGoesWithItsGroups)
{
    std::unique_ptr<DeleteWorld> world(newWorld());
    // Four groups and nothing else: the counter leaves one group out, the range counts all four.
    world->buildProject(QStringLiteral("DX"), 4, 0);
    StatementLog log(*world->services().pConnection);
    ASSERT_TRUE(world->runProject(QStringLiteral("DX")));
    EXPECT_EQ(world->dialog().valGroup->text(), QStringLiteral("3"));
    EXPECT_EQ(world->dialog().barExecution->maximum(), 4);
    EXPECT_EQ(world->counters(), QStringLiteral("3 0 0 0 0 0"));
    EXPECT_TRUE(log.starting(QStringLiteral("DELETE FROM dbConnectorOcc")).isEmpty());
    EXPECT_TRUE(log.starting(QStringLiteral("DELETE FROM dbModel")).isEmpty());
    EXPECT_EQ(log.starting(QStringLiteral("DELETE FROM dbGroup WHERE GroupID IN")).size(), 1);
    EXPECT_EQ(world->value(QStringLiteral("SELECT COUNT(*) FROM dbGroup WHERE DatabaseID='DX'")), QStringLiteral("0"));
    EXPECT_EQ(world->value(QStringLiteral("SELECT COUNT(*) FROM dbDatabase WHERE DatabaseID='DX'")), QStringLiteral("0"));
}

TEST(DeleteStages, ABatchThatDeletesFewerRowsIsLoggedTheLaterBatchesRunAndTheRunIsUndone)
{
    std::unique_ptr<DeleteWorld> world(newWorld());
    world->buildTwoProjects();
    // The database skips one row of the batch without an error: 1 of 2 ids deleted.
    ASSERT_TRUE(world->exec(QStringLiteral("CREATE TRIGGER skip_one BEFORE DELETE ON dbObjectOcc"
                                           " WHEN OLD.ObjectOccID='SA5' BEGIN SELECT RAISE(IGNORE); END")));
    const QString before = world->dump();
    kLogRecorder hooks;
    StatementLog log(*world->services().pConnection);
    EXPECT_FALSE(world->runSublevels(QStringLiteral("MA2"), QStringLiteral("'MA2','MA3'")));

    const QStringList failed = hooks.cTexts(eLogHook::Warning).filter(QStringLiteral("DELETE RECORD FAILS: "));
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed.front().startsWith(QStringLiteral("DELETE RECORD FAILS: DELETE FROM dbObjectOcc WHERE ObjectOccID IN")))
        << failed.front().toStdString();
    EXPECT_TRUE(hooks.cTexts(eLogHook::Trace).contains(failed.front()));
    EXPECT_EQ(log.starting(QStringLiteral("DELETE FROM dbObject WHERE ObjectID IN")).size(), 1);
    EXPECT_EQ(log.starting(QStringLiteral("DELETE FROM dbModel WHERE ModelID IN")).size(), 1);
    // The occurrence kept its mark: the run is undone whole.
    EXPECT_TRUE(world->dialog().FRolledBack);
    EXPECT_TRUE(world->dump() == before);
}

TEST(DeleteStages, TitlesAndModelCountsFollowTheModeAndTheList)
{
    const struct {
        int mode;
        const char* id;
        const char* list;
        const char* title;
        const char* models;
    } cases[] = {
        // A model without sub-levels: the list is "''" and the model itself is marked.
        {3, "MA4", "''", "Borrando modelo", "1"},
        {3, "MA4", "", "Borrando modelo", "1"},
        // The list and the model count once each; the repository adds MS2 below MA1.
        {3, "MA1", "'MA2'", "Borrando modelo y subniveles", "4"},
        {3, "MA1", "'MA1','MA2'", "Borrando modelo y subniveles", "4"},
        {4, "MA4", "'MA4'", "Borrando modelo y subniveles", "1"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<DeleteWorld> world(newWorld());
        world->buildTwoProjects();
        const bool ok = c.mode == 3 ? world->runModel(QLatin1String(c.id), QLatin1String(c.list))
                                    : world->runSublevels(QLatin1String(c.id), QLatin1String(c.list));
        EXPECT_TRUE(ok) << c.id << c.list;
        EXPECT_EQ(world->dialog().pnlTop->text(), kfgSpacedTitle(QLatin1String(c.title), true)) << c.id << c.list;
        EXPECT_EQ(world->dialog().valModel->text(), QLatin1String(c.models)) << c.id << c.list;
        EXPECT_EQ(world->dialog().valGroup->text(), QStringLiteral("0"));
        EXPECT_EQ(world->value(QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE ModelID='%1'").arg(QLatin1String(c.id))),
                  QStringLiteral("0"))
            << c.id << c.list;
    }
}

TEST(DeleteStages, AnInvalidModeOrAnEmptyScopeRunsNothing)
{
    std::unique_ptr<DeleteWorld> world(newWorld());
    world->buildTwoProjects();
    TfrmDelete& dialog = world->dialog();
    ASSERT_TRUE(world->runModel(QStringLiteral("MA4"), QStringLiteral("''")));
    const QString title = dialog.pnlTop->text();
    const QString counters = world->counters();
    const QString before = world->dump();

    const struct {
        const char* name;
        std::function<void()> arm;
        bool invalid;
    } cases[] = {
        {"mode 0", [&] { dialog.FDeleteMode = 0; }, true},
        {"mode 5", [&] { dialog.FDeleteMode = 5; }, true},
        {"no project", [&] { dialog.FSetProject(QString()); }, false},
        {"no group", [&] { dialog.FSetGroup(QString()); }, false},
        {"no model", [&] { dialog.FSetModel(QStringLiteral("M"), QStringLiteral("''")); }, false},
    };
    for (const auto& c : cases) {
        c.arm();
        kLogRecorder hooks;
        StatementLog log(*world->services().pConnection);
        dialog.FExecute();
        EXPECT_FALSE(dialog.FDeleteOK) << c.name;
        EXPECT_FALSE(dialog.FRolledBack) << c.name;
        EXPECT_EQ(log.starting(QString()), QStringList()) << c.name;
        EXPECT_EQ(hooks.cContains(eLogHook::Warning, QStringLiteral("Invalid Delete Mode")), c.invalid) << c.name;
        EXPECT_EQ(dialog.pnlTop->text(), title) << c.name;
        EXPECT_EQ(world->counters(), counters) << c.name;
    }
    EXPECT_TRUE(world->dump() == before);
}

TEST(DeleteStages, EachRunDrawsItsOwnMarks)
{
    std::unique_ptr<DeleteWorld> world(newWorld());
    world->buildTwoProjects();
    const QRegularExpression guid(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    QStringList marks;
    for (const char* model : {"MA4", "MS1"}) {
        ASSERT_TRUE(world->runModel(QLatin1String(model), QStringLiteral("''")));
        const TfrmDelete& dialog = world->dialog();
        EXPECT_TRUE(guid.match(dialog.FMarkGUID).hasMatch()) << dialog.FMarkGUID.toStdString();
        const int points = dialog.FMarkPoints.toInt();
        EXPECT_TRUE(points >= 100 && points <= 333) << points;
        marks << dialog.FMarkGUID;
    }
    EXPECT_NE(marks[0], marks[1]);
}

// Relationship occurrences that already hold numbers of the points mark's range (as a run of an
// older program that stopped half-way leaves them) are not taken for this run's marks.
TEST(DeleteStages, ThePointsMarkIsANumberNoRowHolds)
{
    std::unique_ptr<DeleteWorld> world(newWorld());
    world->buildTwoProjects();
    ASSERT_TRUE(world->exec(
        QStringLiteral("INSERT INTO dbConnectorOcc (ConnectorOccID, ConnectorID, ModelID, ObjectOccIDOrigin,"
                       " ObjectOccIDDestiny, QuantPoints, DockOrigin, DockDestiny, BreakX, BreakY, Point1X, Point1Y,"
                       " Point2X, Point2Y, FlagOpen)"
                       " WITH RECURSIVE n(v) AS (SELECT 100 UNION ALL SELECT v + 1 FROM n WHERE v < 333)"
                       " SELECT 'Q' || v, 'CB2', 'MB1', 'SB1', 'SB3', v, 0, 0, 0, 0, 0, 0, 0, 0, 0 FROM n WHERE v <> 217")));
    ASSERT_TRUE(world->runModel(QStringLiteral("MA4"), QStringLiteral("''")));
    EXPECT_EQ(world->dialog().FMarkPoints, QStringLiteral("217"));
    EXPECT_EQ(world->value(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ConnectorOccID LIKE 'Q%'")),
              QStringLiteral("233"));
    // MA4's own relationship occurrence went.
    EXPECT_EQ(world->value(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ConnectorOccID='XA3'")),
              QStringLiteral("0"));
}

TEST(DeleteStages, RightsRowsGoFirstAndARunWithoutRepairsLogsNothing)
{
    std::unique_ptr<DeleteWorld> world(newWorld());
    world->buildProject(QStringLiteral("DX"), 1, 3);
    ASSERT_TRUE(kfgInsertProject(&world->services().qryMain, QStringLiteral("PX"), QStringLiteral("DX")));
    ASSERT_TRUE(world->exec(QStringLiteral("INSERT INTO dbUserDatabase (RightID, UserID, DatabaseID, DateSince, DateUntil)"
                                           " VALUES (9, 'U1', 'DX', '2026-01-01 00:00:00', '2030-01-01 00:00:00')")));
    kLogRecorder hooks;
    StatementLog log(*world->services().pConnection);
    ASSERT_TRUE(world->runProject(QStringLiteral("DX")));
    const QStringList deletes = log.starting(QStringLiteral("DELETE FROM"));
    ASSERT_GE(deletes.size(), 4);
    // The file's write lock, taken before the run reads, deletes nothing; the rights rows go next.
    EXPECT_EQ(deletes[0], QStringLiteral("DELETE FROM dbGroup WHERE 0"));
    EXPECT_TRUE(deletes[1].startsWith(QStringLiteral("DELETE FROM dbProject WHERE DatabaseID='DX'"))) << deletes[1].toStdString();
    EXPECT_TRUE(deletes[2].startsWith(QStringLiteral("DELETE FROM dbUserDatabase WHERE DatabaseID='DX'")));
    EXPECT_EQ(world->value(QStringLiteral("SELECT COUNT(*) FROM dbProject WHERE DatabaseID='DX'")), QStringLiteral("0"));
    EXPECT_EQ(world->value(QStringLiteral("SELECT COUNT(*) FROM dbUserDatabase WHERE DatabaseID='DX'")), QStringLiteral("0"));
    // Nothing to correct: one pass of three statements per repair, and no log text.
    EXPECT_EQ(log.starting(QStringLiteral("UPDATE dbConnectorOcc")).size(), 2 + 3);
    EXPECT_FALSE(hooks.cContains(eLogHook::Info, QStringLiteral("Quantity of corrected records")));
}

// The Part's result of a project or group stage is the closing statement's: a scope row already
// gone gives false, while what was marked is still deleted and kept.
TEST(DeleteStages, AScopeRowAlreadyGoneEndsFalseButKeepsWhatWasDeleted)
{
    std::unique_ptr<DeleteWorld> world(newWorld());
    world->buildProject(QStringLiteral("DX"), 2, 2);
    ASSERT_TRUE(world->exec(QStringLiteral("DELETE FROM dbDatabase WHERE DatabaseID='DX'")));
    EXPECT_FALSE(world->runProject(QStringLiteral("DX")));
    EXPECT_FALSE(world->dialog().FRolledBack);
    EXPECT_EQ(world->value(QStringLiteral("SELECT COUNT(*) FROM dbGroup WHERE DatabaseID='DX'")), QStringLiteral("0"));
    EXPECT_EQ(world->value(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc")), QStringLiteral("0"));

    EXPECT_FALSE(world->runGroup(QStringLiteral("NO-SUCH-GROUP")));
    EXPECT_FALSE(world->dialog().FRolledBack);
}

// Shown modally, the dialog resets its counters to "---" at activation, starts by itself,
// closes itself and keeps the last title until a run sets its own.
TEST(DeleteStages, TheShownDialogStartsByItselfAndClosesItself)
{
    std::unique_ptr<DeleteWorld> world(newWorld());
    world->buildTwoProjects();
    TfrmDelete& dialog = world->dialog();
    kSkinColors colors;
    for (int index = 0; index < 11; ++index)
        colors[static_cast<std::size_t>(index)] = QColor::fromHsv(index * 30, 120, 200);
    dialog.FApplyColors(colors);
    QImage during;
    QObject::connect(dialog.barExecution, &QProgressBar::valueChanged, &dialog, [&](int pValue) {
        if (pValue > 0 && during.isNull())
            during = dialog.grab().toImage();
    });
    dialog.FSetQueries(&world->services().qryExclusive, &world->services().qryPrintAux);
    dialog.FSetGroup(QStringLiteral("GA1"));
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &dialog, [&] { dialog.done(QDialog::Rejected); });
    guard.start(60000);
    dialog.exec();
    EXPECT_TRUE(guard.isActive()) << "the dialog did not close itself";
    EXPECT_TRUE(dialog.FDeleteOK);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(world->counters(), QStringLiteral("1 4 3 9 3 5"));
    ASSERT_FALSE(during.isNull());
    during.save(QStringLiteral("delete-dialog-running.png"));
    const QImage after = dialog.grab().toImage();
    after.save(QStringLiteral("delete-dialog-done.png"));
    // The title band takes the sixth colour, the status line the third.
    const QPoint title = dialog.pnlTop->mapTo(&dialog, QPoint(4, dialog.pnlTop->height() / 2));
    const QPoint status = dialog.pnlBottom->mapTo(&dialog, QPoint(dialog.pnlBottom->width() - 4, 4));
    EXPECT_EQ(after.pixelColor(title * after.devicePixelRatio()).rgb(), kfgSkinColor(colors, 6).rgb());
    EXPECT_EQ(after.pixelColor(status * after.devicePixelRatio()).rgb(), kfgSkinColor(colors, 3).rgb());

    // A second showing with nothing to delete: "---" again, the title of the last run kept.
    const QString title1 = dialog.pnlTop->text();
    dialog.FSetProject(QString());
    guard.start(60000);
    dialog.exec();
    EXPECT_TRUE(guard.isActive());
    EXPECT_FALSE(dialog.FDeleteOK);
    EXPECT_EQ(world->counters(), QStringLiteral("--- --- --- --- --- ---"));
    EXPECT_EQ(dialog.pnlTop->text(), title1);
    EXPECT_EQ(dialog.pnlMessage->text(), QStringLiteral("    "));
}

}  // namespace
}  // namespace deletetest
