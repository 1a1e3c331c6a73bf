// Deleting the sub-level or allocated model of an object from the model window, with the models
// below it, on a real SQLite repository.

#include "ConvertWorld.h"

#include "maintenance/FormDelete.h"

#include <QProgressBar>
#include <QTest>
#include <QTimer>

using converttest::ConvertWorld;

namespace {

// M1 "Proceso" (open) > M2 "Subproceso" > M3 "Detalle"; M1 > M5 "Asignación" without sub-levels.
// OP in M1 has M2 as its sub-level model; OQ in M1 has M5 as its allocated model.
struct SubWorld : ConvertWorld
{
    SubWorld()
    {
        m1 = model(group, "M1", "Proceso", 150);
        m2 = model(m1, "M2", "Subproceso", 150);
        m3 = model(m2, "M3", "Detalle", 150);
        m5 = model(m1, "M5", "Asignación", 21);
        object("OP", 190, "Gestionar");
        object("OQ", 190, "Aprobar");
        object("OD", 190, "Paso");
        exec(QStringLiteral("UPDATE dbObject SET ModelIDChild='M2' WHERE ObjectID='OP'"));
        exec(QStringLiteral("UPDATE dbObject SET ModelIDAlloc='M5' WHERE ObjectID='OQ'"));
        occurrence("SP", "OP", "M1", 190);
        occurrence("SQ", "OQ", "M1", 190, 300, 100);
        occurrence("SD2", "OD", "M2", 190);
        occurrence("SD3", "OD", "M3", 190);
        window = open("M1");
        // The open model's node is the explorer's current one.
        explorerServices().ProcessExplorer.CurrentNode = m1;
        mdi().LoadedProjects << QStringLiteral("D1");
    }
    QStringList models() { return rows(QStringLiteral("SELECT ModelID FROM dbModel ORDER BY ModelID")); }

    QTreeWidgetItem *m1 = nullptr, *m2 = nullptr, *m3 = nullptr, *m5 = nullptr;
    TfrmModel* window = nullptr;
};

const QString kSubAskModel =
    QStringLiteral(" CONFIRMACIÓN DEL SISTEMA \r\n \r\n Usted realmente desea borrar \r\n \r\n el modelo \r\n \r\n ");

}  // namespace

TEST(SubLevelDelete, ModelWithoutSubLevelsAsksOnceAndGoesWithItsNode)
{
    SubWorld world;
    world.dialogs.Answers = {true};
    EXPECT_TRUE(world.mdi().FSublevelDelete(QStringLiteral("M1"), QStringLiteral("M5")));
    EXPECT_EQ(world.dialogs.Questions, QStringList{kSubAskModel + QStringLiteral("Asignación ?")});
    EXPECT_EQ(world.dialogs.YesFirst, QList<bool>{true});
    EXPECT_EQ(world.models(), (QStringList{QStringLiteral("M1"), QStringLiteral("M2"), QStringLiteral("M3")}));
    EXPECT_FALSE(kfgTreeHasNodeID(world.mdi().treProcessExplorer, QStringLiteral("M5")));
    // The open model stays open and current.
    EXPECT_EQ(world.mdi().FModelWindow(), world.window);
    EXPECT_EQ(world.explorerServices().ProcessExplorer.CurrentNode, world.m1);
}

TEST(SubLevelDelete, ModelWithSubLevelsAsksTwiceWithNoFirstOnTheSecondAndTakesTheBranch)
{
    SubWorld world;
    world.dialogs.Answers = {true, true};
    EXPECT_TRUE(world.mdi().FSublevelDelete(QStringLiteral("M1"), QStringLiteral("M2")));
    ASSERT_EQ(world.dialogs.Questions.size(), 2);
    EXPECT_TRUE(world.dialogs.Questions[0].startsWith(QStringLiteral(" CONFIRMACIÓN DEL SISTEMA")));
    EXPECT_TRUE(world.dialogs.Questions[0].endsWith(QStringLiteral("el modelo y sus ramificaciones \r\n \r\n Subproceso ?")));
    EXPECT_TRUE(world.dialogs.Questions[1].startsWith(QStringLiteral(" CONFIRMACIÓN DUPLA DEL SISTEMA")));
    EXPECT_EQ(world.dialogs.YesFirst, (QList<bool>{true, false}));
    // The dialog was given the child model, then it and its sub-levels in explorer order.
    TfrmDelete* dialog = world.mdi().ExplorerCommands.cDeleteDialog();
    EXPECT_EQ(dialog->FDeleteMode, 4);
    EXPECT_EQ(dialog->FModelID, QStringLiteral("M2"));
    EXPECT_EQ(dialog->FModelIDList, QStringLiteral("'M2','M3'"));
    EXPECT_EQ(world.models(), (QStringList{QStringLiteral("M1"), QStringLiteral("M5")}));
    EXPECT_EQ(world.rows(QStringLiteral("SELECT ObjectOccID FROM dbObjectOcc ORDER BY ObjectOccID")),
              (QStringList{QStringLiteral("SP"), QStringLiteral("SQ")}));
    for (const char* id : {"M2", "M3"})
        EXPECT_FALSE(kfgTreeHasNodeID(world.mdi().treProcessExplorer, QLatin1String(id))) << id;
    EXPECT_EQ(world.m1->childCount(), 1);
}

TEST(SubLevelDelete, UnknownIdsOrANoAnswerDeleteNothing)
{
    SubWorld world;
    const QStringList before = world.census();
    EXPECT_FALSE(world.mdi().FSublevelDelete(QStringLiteral("M1"), QStringLiteral("M9")));
    EXPECT_FALSE(world.mdi().FSublevelDelete(QStringLiteral("M9"), QStringLiteral("M5")));
    EXPECT_TRUE(world.dialogs.Questions.isEmpty());
    world.dialogs.Answers = {true, false};
    EXPECT_FALSE(world.mdi().FSublevelDelete(QStringLiteral("M1"), QStringLiteral("M2")));
    world.dialogs.Answers = {false};
    EXPECT_FALSE(world.mdi().FSublevelDelete(QStringLiteral("M1"), QStringLiteral("M5")));
    EXPECT_EQ(world.dialogs.Questions.size(), 3);
    EXPECT_EQ(world.census(), before);
    EXPECT_TRUE(world.dialogs.Messages.isEmpty());
    EXPECT_TRUE(kfgTreeHasNodeID(world.mdi().treProcessExplorer, QStringLiteral("M5")));
}

TEST(SubLevelDelete, ADeletionThatFailsReportsFalseSoTheObjectKeepsItsLink)
{
    SubWorld world;
    world.exec(QStringLiteral("CREATE TRIGGER sub_fail BEFORE DELETE ON dbModel BEGIN SELECT RAISE(ABORT, 'no'); END"));
    const QStringList before = world.census();
    world.dialogs.Answers = {true};
    EXPECT_FALSE(world.mdi().FSublevelDelete(QStringLiteral("M1"), QStringLiteral("M5")));
    EXPECT_EQ(world.census(), before);
    EXPECT_EQ(world.rows(QStringLiteral("SELECT ModelIDAlloc FROM dbObject WHERE ObjectID='OQ'")), QStringList{QStringLiteral("M5")});
    EXPECT_EQ(world.dialogs.Messages.size(), 1);
    EXPECT_TRUE(kfgTreeHasNodeID(world.mdi().treProcessExplorer, QStringLiteral("M5")));
}

// The user moved an object and paused; while the deletion holds its transaction the autosave
// tick comes due. The deletion then fails and is rolled back: the tick must not have saved
// inside it, or the window would count as saved while the move is gone.
TEST(SubLevelDelete, AnAutosaveTickDueDuringTheDeletionRunsAfterItsRollback)
{
    SubWorld world;
    kClassMainServices& s = world.services();
    s.CurrentUserID = kAdministratorID;
    ASSERT_TRUE(s.UserWorking.cUserWorking_Start(&s.qryLog, s.CurrentUserID, s.MachineName, QStringLiteral("hw")));
    world.exec(QStringLiteral("CREATE TRIGGER sub_fail BEFORE DELETE ON dbModel BEGIN SELECT RAISE(ABORT, 'no'); END"));
    comTObj* moved = SubWorld::occ(world.window, "SQ");
    ASSERT_NE(moved, nullptr);
    moved->Left += 64;
    moved->cPositionChanged = true;
    world.window->Changed = true;
    world.window->RecentInput = false;
    const QString before = world.rows(QStringLiteral("SELECT PositionX FROM dbObjectOcc WHERE ObjectOccID='SQ'")).value(0);

    // The tick comes due as the deletion's first stage starts, inside its transaction; the
    // stage lets the interface work before the next one.
    QTimer* tick = world.mdi().tmrAutosave;
    tick->setSingleShot(true);
    TfrmDelete* dialog = world.mdi().ExplorerCommands.cDeleteDialog();
    bool tickStarted = false;
    QObject::connect(dialog->barCxnOcc, &QProgressBar::valueChanged, tick, [&] {
        if (!tickStarted) {
            tickStarted = true;
            EXPECT_TRUE(world.services().pConnection->InTransaction());
            tick->start(0);
        }
    });
    bool tickInside = false;
    QObject::connect(tick, &QTimer::timeout, tick,
                     [&] { tickInside = tickInside || world.services().pConnection->InTransaction(); });
    world.dialogs.Answers = {true};
    EXPECT_FALSE(world.mdi().FSublevelDelete(QStringLiteral("M1"), QStringLiteral("M5")));
    ASSERT_TRUE(tickStarted);
    ASSERT_TRUE(tickInside) << "the tick came due while the transaction was open";

    // Right after the command the waiting tick saves the move.
    QTest::qWait(50);
    EXPECT_FALSE(world.window->Changed);
    EXPECT_NE(world.rows(QStringLiteral("SELECT PositionX FROM dbObjectOcc WHERE ObjectOccID='SQ'")).value(0), before);
    EXPECT_FALSE(world.mdi().AutosaveDeferred);
}
