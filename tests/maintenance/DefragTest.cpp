/*
 * Runs kClassDefrag on SQLite and MariaDB and checks which rows it brings into a project, which it
 * sends to another one, and what it counts. DefragScene lays out two projects, a test adds
 * misplaced models, objects or connectors, and the run helper performs the defragmentation while
 * counting its passes from the log. Afterwards the group, and for some models the level, of chosen
 * rows is compared with the expected place. The counters describe the last pass only, which
 * explains expected values that are smaller than the number of rows moved.
 */
#include "maintenance/kClassDefrag.h"
#include "support/ProjectWorld.h"
#include "util/kfgMessages.h"

#include <gtest/gtest.h>

#include <QProgressBar>

#include <functional>

using vimotest::DbBackend;
using vimotest::ProjectWorld;

namespace {

// Project P (repository PR, group PA with model MA) is defragmented; Q (repository QR, group QA
// with model MQ) is the other project.
struct DefragScene
{
    DefragScene(ProjectWorld& pWorld, int pRepositories) : w(pWorld)
    {
        // The project is made without a repository group so that pRepositories alone decides how
        // many it has. With two, PR names the last one; with none, it stays empty.
        P = w.project(QStringLiteral("Ventas"), false);
        for (int i = 0; i < pRepositories; ++i)
            PR = w.group(P, QStringLiteral("VIMO_Objects_Repository"));
        PA = w.group(P, QStringLiteral("Pedidos"));
        MA = w.model(PA);
        Q = w.project(QStringLiteral("Compras"));
        QR = w.repository(Q);
        QA = w.group(Q, QStringLiteral("Proveedores"));
        MQ = w.model(QA);
    }
    // Held by reference, so the world has to outlive the scene.
    ProjectWorld& w;
    QString P, PR, PA, MA, Q, QR, QA, MQ;
    // Where each checked item must end: its group and, for models, its level (0: not checked).
    struct Place
    {
        QString id;
        QString group;
        int level = 0;
    };
    QList<Place> places;
};

struct DefragCase
{
    const char* name;
    int repositories;
    std::function<void(DefragScene&)> build;
    // What cDefragment returns. For the started runs below it is true when the last pass moved as
    // many as it found, including when both are 0.
    bool result;
    bool started;
    // Counted anew in each pass. When found and moved differ, another pass follows, so a run of
    // two passes shows only what the second one did.
    int found;
    int moved;
    int passes;  // "Loop" notes + 1
};

const DefragCase kDefragCases[] = {
    {"no repository group", 0,
     [](DefragScene& s) {
         // This object would be a fragment, but without a repository group the run does not start
         // and it must stay where it is.
         const QString lent = s.w.object(s.QA);
         s.w.occurrence(lent, s.MA);
         s.places.append({lent, s.QA});
     },
     false, false, 0, 0, 0},
    {"two repository groups", 2,
     [](DefragScene& s) {
         const QString child = s.w.model(s.QA, s.MA, 2);
         s.places.append({child, s.QA, 2});
     },
     false, false, 0, 0, 0},
    {"no fragments", 1,
     [](DefragScene& s) {
         const QString own = s.w.object(s.PA);
         s.w.occurrence(own, s.MA);
         s.places.append({own, s.PA});
     },
     true, true, 0, 0, 1},
    {"2500 child models outside", 1,
     [](DefragScene& s) {
         // With the parent at level 3, moved children must end at level 4 whatever level they had.
         // The first pass finds 2500 and moves 2000, its limit, so the second finds and moves the
         // remaining 500.
         s.w.exec(QStringLiteral("UPDATE dbModel SET ModelLevel = 3 WHERE ModelID = ?"), {s.MA});
         for (int i = 0; i < 2500; ++i) {
             const QString child = s.w.model(s.QA, s.MA, 1 + i % 3);
             if (i % 500 == 0)
                 s.places.append({child, s.PA, 4});
         }
     },
     true, true, 500, 500, 2},
    {"2500 objects outside", 1,
     [](DefragScene& s) {
         // No count is left for the last pass, because objects used here are looked for twice in a
         // pass. The first look finds 2500 and moves 2000, the second finds and moves the other
         // 500. That is 3000 found against 2500 moved, so a second pass follows and finds nothing.
         for (int i = 0; i < 2500; ++i) {
             const QString lent = s.w.object(s.QA);
             s.w.occurrence(lent, s.MA);
             if (i % 500 == 0 || i == 2499)
                 s.places.append({lent, s.PR});
         }
     },
     true, true, 0, 0, 2},
    {"chain A-B-C: one run moves B only", 1,
     [](DefragScene& s) {
         // B goes to its parent's group and takes level 1 + 1 = 2. C hangs from B, which was still
         // outside when the child models were collected, so C keeps both its group and its level
         // 7.
         const QString b = s.w.model(s.QA, s.MA, 5);
         const QString c = s.w.model(s.QA, b, 7);
         s.places.append({b, s.PA, 2});
         s.places.append({c, s.QA, 7});
     },
     true, true, 1, 1, 1},
    {"object used by both projects ends here", 1,
     [](DefragScene& s) {
         // Three moves of the same object: into PR because MA shows it, out to QR because MQ shows
         // it, and back into PR by the later look for objects used here. The order of the steps
         // decides where it ends.
         const QString shared = s.w.object(s.QA);
         s.w.occurrence(shared, s.MA);
         s.w.occurrence(shared, s.MQ);
         s.places.append({shared, s.PR});
     },
     true, true, 3, 3, 1},
    {"connector used by both projects ends there", 1,
     [](DefragScene& s) {
         // Connector occurrences only: their objects' occurrences would be fragments too.
         const QString own = s.w.object(s.PA);
         // Connectors go through the same two moves, first to PR and then to QR, but no later step
         // brings them back. Hence 2 moves and an end in the other project.
         const QString lent = s.w.object(s.QA);
         const QString link = s.w.connector(s.QA, own, lent);
         s.w.connectorOcc(link, s.MA, QStringLiteral("S-OWN"), QStringLiteral("S-LENT"));
         s.w.connectorOcc(link, s.MQ, QStringLiteral("S-OWN"), QStringLiteral("S-LENT"));
         s.places.append({link, s.QR});
     },
     true, true, 2, 2, 1},
    // The first step of used objects finds nothing; a later step's move makes the second one
    // find what it must move.
    {"project's object shown by both projects ends here", 1,
     [](DefragScene& s) {
         // The object starts in a group of the project. It goes out to QR for its use in MQ and
         // returns for its use in MA, to the repository group and not to PA where it began.
         const QString own = s.w.object(s.PA);
         s.w.occurrence(own, s.MA);
         s.w.occurrence(own, s.MQ);
         s.places.append({own, s.PR});
     },
     true, true, 2, 2, 1},
    {"sub-level drawn into the project brings its definitions", 1,
     [](DefragScene& s) {
         // The object and the connector are used only on the sub-level model, so they become
         // fragments once that model has been drawn into the project. Steps placed after that move
         // pick them up within the same pass.
         const QString sub = s.w.model(s.QA, QString(), 2);
         const QString own = s.w.object(s.PA);
         s.w.exec(QStringLiteral("UPDATE dbObject SET ModelIDChild = ? WHERE ObjectID = ?"), {sub, own});
         const QString lent = s.w.object(s.QA);
         s.w.occurrence(lent, sub);
         const QString link = s.w.connector(s.QA, lent, lent);
         s.w.connectorOcc(link, sub, QStringLiteral("S-LENT"), QStringLiteral("S-LENT"));
         s.places.append({sub, s.PA});
         s.places.append({lent, s.PR});
         s.places.append({link, s.PR});
     },
     true, true, 3, 3, 1},
    {"object with three occurrences here", 1,
     [](DefragScene& s) {
         const QString lent = s.w.object(s.QA);
         // Found and moved count occurrences here, not objects: one object shown three times gives
         // 3 and 3.
         for (int i = 0; i < 3; ++i)
             s.w.occurrence(lent, s.MA);
         s.places.append({lent, s.PR});
     },
     true, true, 3, 3, 1},
    {"child model without a target group", 1,
     [](DefragScene& s) {
         // P has only its repository group, so the model has nowhere to go.
         s.w.exec(QStringLiteral("UPDATE dbModel SET GroupID = ? WHERE ModelID = ?"), {s.PR, s.MA});
         s.w.exec(QStringLiteral("DELETE FROM dbGroup WHERE GroupID = ?"), {s.PA});
         const QString own = s.w.object(s.PR);
         // The model is found through its object but has no group to go to. Found 1 and moved 0
         // differ, so a second pass is made, and it ends the same way.
         s.w.exec(QStringLiteral("UPDATE dbObject SET ModelIDChild = ? WHERE ObjectID = ?"), {s.MQ, own});
         s.places.append({s.MQ, s.QA});
     },
     false, true, 1, 0, 2},
    {"object used by a project without repository group", 1,
     [](DefragScene& s) {
         const QString bare = s.w.project(QStringLiteral("Sin repositorio"), false);
         const QString bareModel = s.w.model(s.w.group(bare, QStringLiteral("Grupo")));
         const QString own = s.w.object(s.PA);
         // The object is wanted by a project that has no repository group to receive it, so it is
         // found, stays in PA and makes the result false.
         s.w.occurrence(own, bareModel);
         s.places.append({own, s.PA});
     },
     false, true, 1, 0, 2},
};

class Defrag : public ::testing::TestWithParam<DbBackend>
{
protected:
    // The log sink is global and holds references to locals of run, so it must not survive a test
    // that ends early.
    void TearDown() override { kfgSetLogSink({}); }
    // Runs the defragmentation of the project and counts its passes through the "Loop" notes.
    bool run(ProjectWorld& pWorld, const QString& pProject, kClassDefrag& pDefrag, int& pPasses)
    {
        int notes = 0;
        kfgSetLogSink([&](eLogHook pHook, const QString& pText) {
            // The note appears between two passes, so there is one fewer of them than passes. A
            // run that never started has none and is reported as 0, not 1.
            if (pHook == eLogHook::Info && pText.startsWith(QStringLiteral("Loop ")))
                ++notes;
        });
        QProgressBar bar;
        bar.setRange(0, 100);
        pDefrag.cSetControls(&pWorld.Services.qryMain, &bar);
        const bool result = pDefrag.cDefragment(pProject);
        kfgSetLogSink({});
        pPasses = pDefrag.RunStarted ? notes + 1 : 0;
        // A completed run has to leave the bar full even if some rows could not be moved; a failed
        // one is not held to that.
        if (pDefrag.RunStarted && !pDefrag.RunFailed) {
            EXPECT_EQ(bar.value(), 100);
        }
        return result;
    }
};

}  // namespace

TEST_P(Defrag, CasesGiveTheirCountsAndPlaces)
{
    for (const DefragCase& c : kDefragCases) {
        SCOPED_TRACE(c.name);
        // A fresh database for each case keeps the rows moved by one case from being counted in
        // the next.
        ProjectWorld world(GetParam());
        ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
        DefragScene scene(world, c.repositories);
        world.bulk([&] { c.build(scene); });
        // Taken after the case has added its rows, so that a difference can only come from the run
        // itself.
        const QString before = world.snapshot();
        kClassDefrag defrag;
        int passes = -1;
        EXPECT_EQ(run(world, scene.P, defrag, passes), c.result);
        EXPECT_EQ(defrag.RunStarted, c.started);
        EXPECT_FALSE(defrag.RunFailed);
        EXPECT_EQ(defrag.QuantFound, c.found);
        EXPECT_EQ(defrag.QuantMoved, c.moved);
        EXPECT_EQ(passes, c.passes);
        if (!c.started) {
            EXPECT_EQ(world.snapshot(), before) << "nothing moves without exactly one repository group";
        }
        for (const auto& place : scene.places) {
            EXPECT_EQ(world.groupOf(place.id), place.group) << place.id.toStdString();
            if (place.level != 0) {
                EXPECT_EQ(world.levelOf(place.id), place.level) << place.id.toStdString();
            }
        }
    }
}

TEST_P(Defrag, ChildModelsAreTakenByTheirLevelUpToTheCap)
{
    ProjectWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    DefragScene scene(world, 1);
    world.bulk([&] {
        // The rows are added deepest level first, so taking them in stored order would leave the
        // wrong ones behind. There are 834 of level 3 and 833 each of levels 2 and 1; a limit of
        // 2000 takes 833 + 833 + 334 and leaves 500 of level 3.
        for (int i = 0; i < 2500; ++i)
            world.model(scene.QA, scene.MA, 3 - i % 3);
    });
    kClassDefrag defrag;
    defrag.cSetControls(&world.Services.qryMain, nullptr);
    // This step is called directly, without cDefragment, so the project has to be set by hand. It
    // runs once, which shows the limit that a full run hides by making another pass.
    defrag.DatabaseID = scene.P;
    world.bulk([&] { defrag.FMoveChildModels(); });
    EXPECT_EQ(defrag.QuantFound, 2500);
    EXPECT_EQ(defrag.QuantMoved, 2000);
    // The 500 left behind are all of the deepest level.
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE GroupID = ? AND ModelLevel = 3"), {scene.QA}),
              500);
    // The 500 left behind plus MQ, the model that belongs there.
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE GroupID = ?"), {scene.QA}), 501);
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE GroupID = ? AND ModelLevel = 2"), {scene.PA}),
              2000);
}

TEST_P(Defrag, ASecondRunMovesTheRestOfTheChain)
{
    ProjectWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    DefragScene scene(world, 1);
    const QString b = world.model(scene.QA, scene.MA, 2);
    const QString c = world.model(scene.QA, b, 3);
    // The first run brings B in at level 2, and only then is C the child of a model of the
    // project. The second brings C in at level 2 + 1 = 3. Each run uses its own kClassDefrag and
    // counts one.
    for (int runs = 0; runs < 2; ++runs) {
        kClassDefrag defrag;
        int passes = 0;
        EXPECT_TRUE(run(world, scene.P, defrag, passes));
        EXPECT_EQ(defrag.QuantFound, 1);
        EXPECT_EQ(defrag.QuantMoved, 1);
    }
    EXPECT_EQ(world.groupOf(c), scene.PA);
    EXPECT_EQ(world.levelOf(c), 3);
}

TEST_P(Defrag, AFailedStatementLeavesTheRepositoryAsItWas)
{
    ProjectWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    DefragScene scene(world, 1);
    // Child models and objects move before the first connector does, and that move fails.
    world.model(scene.QA, scene.MA, 2);
    world.occurrence(world.object(scene.QA), scene.MA);
    const QString own = world.object(scene.PA);
    const QString ownOcc = world.occurrence(own, scene.MA);
    world.connectorOcc(world.connector(scene.QA, own, own), scene.MA, ownOcc, ownOcc);
    // Set after the rows are built and before the snapshot. The models and objects already moved
    // when the connector fails must be put back too, or the snapshots would differ.
    world.refuseUpdates(QStringLiteral("dbConnector"));
    const QString before = world.snapshot();
    kClassDefrag defrag;
    int passes = 0;
    EXPECT_FALSE(run(world, scene.P, defrag, passes));
    EXPECT_TRUE(defrag.RunStarted);
    EXPECT_TRUE(defrag.RunFailed);
    EXPECT_EQ(world.snapshot(), before);
}

TEST_P(Defrag, ProjectsTheUserMayNotChangeKeepTheirRows)
{
    ProjectWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    DefragScene scene(world, 1);
    const QString lent = world.object(scene.QA);
    world.occurrence(lent, scene.MA);
    const QString child = world.model(scene.QA, scene.MA, 2);

    // The user may change P but not Q, where the rows lie. Refused rows are still counted as
    // found, and the run ends with a false result without being marked as failed.
    world.loginUser(QStringLiteral("ana"), {22}, {scene.P});
    kClassDefrag refused;
    int passes = 0;
    EXPECT_FALSE(run(world, scene.P, refused, passes));
    EXPECT_EQ(refused.QuantFound, 3);  // the model, and the object by steps 2 and 7
    EXPECT_EQ(refused.QuantMoved, 0);
    EXPECT_EQ(world.groupOf(lent), scene.QA);
    EXPECT_EQ(world.groupOf(child), scene.QA);

    world.loginUser(QStringLiteral("ana"), {22}, {scene.P, scene.Q});
    kClassDefrag allowed;
    // The same rows move once the user may change both projects, so the refusal left nothing
    // behind that blocks them.
    EXPECT_TRUE(run(world, scene.P, allowed, passes));
    EXPECT_EQ(world.groupOf(lent), scene.PR);
    EXPECT_EQ(world.groupOf(child), scene.PA);
}

// Sets larger than one statement's batch of rows, in every kind of step, with ids holding a quote
// and a backslash among them: each row is counted and ends where it belongs, ids byte for byte.
TEST_P(Defrag, SetsLargerThanABatchMoveEveryRowOnce)
{
    ProjectWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    DefragScene scene(world, 1);
    // The world tells a row's table by its id's first letter.
    const QString odd = QStringLiteral("'Brien \\ x");
    // Table and column names are put into the text, while the ids are bound as values, so the
    // quote and the backslash reach the database unaltered.
    const auto rename = [&](const QString& pTable, const QString& pColumn, const QString& pOld, const QString& pNew) {
        world.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(pTable, pColumn), {pNew, pOld});
    };
    QStringList children, lent, ownModels, ownUsedThere, links;
    world.bulk([&] {
        // The project's and the other project's repository groups, targets of whole batches.
        rename(QStringLiteral("dbGroup"), QStringLiteral("GroupID"), scene.PR, QStringLiteral("G") + odd + QStringLiteral(" PR"));
        // The scene has to follow the rename, since the expected places below are compared with
        // these ids.
        scene.PR = QStringLiteral("G") + odd + QStringLiteral(" PR");
        rename(QStringLiteral("dbGroup"), QStringLiteral("GroupID"), scene.QR, QStringLiteral("G") + odd + QStringLiteral(" QR"));
        scene.QR = QStringLiteral("G") + odd + QStringLiteral(" QR");
        // An object of the project shown in the project is no fragment. It serves as both ends of
        // the connectors without adding to the counts.
        const QString origin = world.object(scene.PA);
        const QString originOcc = world.occurrence(origin, scene.MA);
        for (int i = 0; i < 1100; ++i)
            children << world.model(scene.QA, scene.MA, 5);
        // An odd id in the midst of the set, so that it travels among plain ones.
        rename(QStringLiteral("dbModel"), QStringLiteral("ModelID"), children[700], QStringLiteral("M") + odd);
        children[700] = QStringLiteral("M") + odd;
        for (int i = 0; i < 1200; ++i) {
            lent << world.object(scene.QA);
            world.occurrence(lent.last(), scene.MA);
        }
        // The first, one inside and the last. The number at the end keeps the three ids apart, and
        // the occurrences are renamed with their objects because they would otherwise point to
        // nothing.
        for (int i : {0, 501, 1199}) {
            const QString id = QStringLiteral("O") + odd + QString::number(i);
            rename(QStringLiteral("dbObject"), QStringLiteral("ObjectID"), lent[i], id);
            rename(QStringLiteral("dbObjectOcc"), QStringLiteral("ObjectID"), lent[i], id);
            lent[i] = id;
        }
        // Each round adds one fragment of three kinds: a model outside that belongs to an object
        // of the project, an object of the project shown only in the other one, and a connector
        // from outside drawn here.
        for (int i = 0; i < 600; ++i) {
            ownModels << world.model(scene.QA);
            world.exec(QStringLiteral("UPDATE dbObject SET ModelIDChild = ? WHERE ObjectID = ?"),
                       {ownModels.last(), world.object(scene.PA)});
            ownUsedThere << world.object(scene.PA);
            world.occurrence(ownUsedThere.last(), scene.MQ);
            links << world.connector(scene.QA, origin, origin);
            world.connectorOcc(links.last(), scene.MA, originOcc, originOcc);
        }
        rename(QStringLiteral("dbConnector"), QStringLiteral("ConnectorID"), links[550], QStringLiteral("C") + odd);
        rename(QStringLiteral("dbConnectorOcc"), QStringLiteral("ConnectorID"), links[550], QStringLiteral("C") + odd);
        links[550] = QStringLiteral("C") + odd;
    });
    kClassDefrag defrag;
    int passes = 0;
    EXPECT_TRUE(run(world, scene.P, defrag, passes));
    EXPECT_FALSE(defrag.RunFailed);
    // Steps 1, 2, 3, 5 and 6, each row once; one pass moves them all.
    EXPECT_EQ(defrag.QuantFound, 1100 + 1200 + 600 + 600 + 600);
    // Equal counts also mean that no row was counted by two steps, as an object used in both
    // projects would be.
    EXPECT_EQ(defrag.QuantMoved, defrag.QuantFound);
    EXPECT_EQ(passes, 1);
    const auto expectIn = [&](const QStringList& pIds, const QString& pGroup) {
        for (const QString& id : pIds)
            EXPECT_EQ(world.groupOf(id), pGroup) << id.toStdString();
    };
    expectIn(children, scene.PA);
    expectIn(lent, scene.PR);
    expectIn(ownModels, scene.PA);
    expectIn(ownUsedThere, scene.QR);
    expectIn(links, scene.PR);
    EXPECT_EQ(world.levelOf(children[700]), 2);
    EXPECT_EQ(world.levelOf(ownModels[0]), 1) << "a model moved by its object keeps its level";
    // Only the child models reach level 2. The 600 models that came with their objects and MA
    // itself stay at level 1 in the same group.
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE ModelLevel = 2 AND GroupID = ?"), {scene.PA}), 1100);
    // The ids that went through the batches are the ids that were there.
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectID = ?"), {QStringLiteral("O") + odd + QStringLiteral("501")}), 1);
    // The 1200 lent objects and no others; the 600 used in the other project went to its
    // repository group.
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE GroupID = ?"), {scene.PR}), 1200);

    // A second run finds nothing left.
    kClassDefrag again;
    EXPECT_TRUE(run(world, scene.P, again, passes));
    EXPECT_EQ(again.QuantFound, 0);
}

// The rights of a user who may change this project only, over more rows than one read of them.
TEST_P(Defrag, RightsOverSetsLargerThanABatch)
{
    ProjectWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    DefragScene scene(world, 1);
    QStringList lent;
    world.bulk([&] {
        for (int i = 0; i < 700; ++i) {
            lent << world.object(scene.QA);
            world.occurrence(lent.last(), scene.MA);
        }
    });
    world.loginUser(QStringLiteral("ana"), {22}, {scene.P});
    kClassDefrag refused;
    int passes = 0;
    // Each of the 700 objects is found by both looks for used objects, because the first was not
    // allowed to move it: 2 * 700 = 1400. There are two passes, yet the count is not 2800, since
    // it starts anew with each.
    EXPECT_FALSE(run(world, scene.P, refused, passes));
    EXPECT_EQ(refused.QuantFound, 1400);  // steps 2 and 7
    EXPECT_EQ(refused.QuantMoved, 0);
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE GroupID = ?"), {scene.QA}), 700);

    world.loginUser(QStringLiteral("ana"), {22}, {scene.P, scene.Q});
    kClassDefrag allowed;
    EXPECT_TRUE(run(world, scene.P, allowed, passes));
    // Now the first look moves all 700, so the second finds none and each object counts once.
    EXPECT_EQ(allowed.QuantFound, 700);
    EXPECT_EQ(allowed.QuantMoved, 700);
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE GroupID = ?"), {scene.PR}), 700);
}

// Ids written in another case where a row names another (a sub-level model, an occurrence's
// object, a group, a project), and a row stored twice: each row moves, counts and is refused as
// its own update and look-ups moved, counted and refused it, as each database matches ids.
TEST_P(Defrag, RowsNamedInAnotherCaseMoveAsTheDatabaseMatchesThem)
{
    // SQLite compares text with regard to case by default, while the usual MariaDB collations
    // ignore it. The same rows can therefore be linked on one database and unrelated on the other.
    const bool server = GetParam() == DbBackend::MariaDB;
    struct Case
    {
        const char* name;
        // Builds the case; the row to look at, and the group it must end in on SQLite and on MariaDB.
        std::function<void(DefragScene&, QString& pRow, QString& pOnSqlite, QString& pOnServer)> build;
        bool userOfThisProject;
        // The last pass's counts, and the passes.
        int found;
        int moved;
        int passes;
    };
    const auto lower = [](const QString& pId) { return pId.toLower(); };
    const Case cases[] = {
        {"a sub-level model named in lower case",
         [&](DefragScene& s, QString& pRow, QString& pOnSqlite, QString& pOnServer) {
             // The object names its model in lower case. On SQLite that matches no model, so
             // nothing is found; on MariaDB the model belongs to the object and comes into PA.
             pRow = s.w.model(s.QA);
             const QString own = s.w.object(s.PA);
             s.w.exec(QStringLiteral("UPDATE dbObject SET ModelIDChild = ? WHERE ObjectID = ?"), {lower(pRow), own});
             pOnSqlite = s.QA;
             pOnServer = s.PA;
         },
         false, server ? 1 : 0, server ? 1 : 0, 1},
        {"an occurrence in the other project naming its object in lower case",
         [&](DefragScene& s, QString& pRow, QString& pOnSqlite, QString& pOnServer) {
             // Only the occurrence has the other spelling. MariaDB sees an object used in the
             // other project and sends it to QR; SQLite sees an occurrence of no known object.
             pRow = s.w.object(s.PA);
             s.w.occurrence(lower(pRow), s.MQ);
             pOnSqlite = s.PA;
             pOnServer = s.QR;
         },
         false, server ? 1 : 0, server ? 1 : 0, 1},
        {"the other project's repository group naming its project in lower case",
         [&](DefragScene& s, QString& pRow, QString& pOnSqlite, QString& pOnServer) {
             // Both databases find the object as used elsewhere. SQLite cannot match the
             // repository group to its project, so there is no target: found 1, moved 0 and a
             // second pass. On MariaDB the group matches and receives the object.
             const QString other = s.w.project(QStringLiteral("Otra"), false);
             const QString repository = s.w.group(other, QStringLiteral("VIMO_Objects_Repository"));
             s.w.exec(QStringLiteral("UPDATE dbGroup SET DatabaseID = ? WHERE GroupID = ?"), {lower(other), repository});
             pRow = s.w.object(s.PA);
             s.w.occurrence(pRow, s.w.model(s.w.group(other, QStringLiteral("Grupo"))));
             pOnSqlite = s.PA;
             pOnServer = repository;
         },
         false, 1, server ? 1 : 0, server ? 1 : 2},
        {"a sub-model in the model's own group, that group named in lower case",
         [&](DefragScene& s, QString& pRow, QString& pOnSqlite, QString& pOnServer) {
             // On SQLite the two spellings are different groups, and the model ends in the one its
             // sub-model names. On MariaDB they are one group and the model comes into PA. The
             // object shown on it is then a fragment too, which accounts for the second move.
             pRow = s.w.model(s.QA);
             const QString own = s.w.object(s.PA);
             s.w.exec(QStringLiteral("UPDATE dbObject SET ModelIDChild = ? WHERE ObjectID = ?"), {pRow, own});
             const QString shown = s.w.object(s.QA);
             s.w.occurrence(shown, pRow);
             const QString subModel = s.w.model(s.QA);
             s.w.exec(QStringLiteral("UPDATE dbModel SET GroupID = ? WHERE ModelID = ?"), {lower(s.QA), subModel});
             s.w.exec(QStringLiteral("UPDATE dbObject SET ModelIDChild = ? WHERE ObjectID = ?"), {subModel, shown});
             pOnSqlite = lower(s.QA);
             pOnServer = s.PA;
         },
         false, server ? 2 : 1, server ? 2 : 1, 1},
        {"another project's object whose group is named in lower case, for a user of this project",
         [&](DefragScene& s, QString& pRow, QString& pOnSqlite, QString& pOnServer) {
             // The user may not change the project that owns the group. MariaDB matches the group
             // and refuses the object at both looks, so 2 are found and 0 moved. SQLite finds no
             // such group, hence no refusal, and moves the object.
             pRow = s.w.object(s.QA);
             s.w.exec(QStringLiteral("UPDATE dbObject SET GroupID = ? WHERE ObjectID = ?"), {lower(s.QA), pRow});
             s.w.occurrence(pRow, s.MA);
             pOnSqlite = s.PR;
             pOnServer = lower(s.QA);
         },
         true, server ? 2 : 1, server ? 0 : 1, server ? 2 : 1},
        {"an object row stored twice",
         [&](DefragScene& s, QString& pRow, QString& pOnSqlite, QString& pOnServer) {
             // Both rows carry the same id, so both must end in PR; the column is read below as
             // the two groups joined by a space. The second pass finds nothing, hence the counts
             // of 0.
             pRow = s.w.object(s.QA);
             s.w.exec(QStringLiteral("INSERT INTO dbObject SELECT * FROM dbObject WHERE ObjectID = ?"), {pRow});
             s.w.occurrence(pRow, s.MA);
             pOnSqlite = s.PR + QLatin1Char(' ') + s.PR;
             pOnServer = pOnSqlite;
         },
         false, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectWorld world(GetParam());
        ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
        DefragScene scene(world, 1);
        QString row, onSqlite, onServer;
        world.bulk([&] { c.build(scene, row, onSqlite, onServer); });
        // Logged in once the rows are built, so the restricted rights apply to the run alone.
        if (c.userOfThisProject)
            world.loginUser(QStringLiteral("ana"), {22}, {scene.P});
        kClassDefrag defrag;
        int passes = 0;
        run(world, scene.P, defrag, passes);
        EXPECT_FALSE(defrag.RunFailed);
        // The first letter of an id tells its table, M for a model; the other rows looked at here
        // are objects.
        const QString table = row.startsWith(u'M') ? QStringLiteral("dbModel") : QStringLiteral("dbObject");
        const QString column = row.startsWith(u'M') ? QStringLiteral("ModelID") : QStringLiteral("ObjectID");
        // Every row of the id, as the database reads them.
        EXPECT_EQ(world.column(QStringLiteral("SELECT GroupID FROM %1 WHERE %2 = ?").arg(table, column), {row}).join(u' '),
                  server ? onServer : onSqlite);
        EXPECT_EQ(defrag.QuantFound, c.found);
        EXPECT_EQ(defrag.QuantMoved, c.moved);
        EXPECT_EQ(passes, c.passes);
    }
}

// A row without a group, on a repository whose tables allow it, changes nothing of what the run
// finds and moves for the other rows: the lent object and relationship come into the repository
// group and the child model into the parent's group. A row without a group lies outside the
// project's groups: an object or relationship used here comes into the repository group, a
// child model into its parent's group, each one more found and moved.
TEST_P(Defrag, ARowWithoutAGroupChangesNothingOfWhatTheRunDoesForTheOthers)
{
    struct Variant
    {
        const char* name;
        // Adds the row without a group; gives it and the group it must end in, if any.
        std::function<DefragScene::Place(DefragScene&)> add;
    };
    const Variant variants[] = {
        {"no such row", [](DefragScene&) { return DefragScene::Place{}; }},
        {"a group of the project without an id",
         [](DefragScene& s) {
             // In SQL a NULL in the list of a NOT IN keeps the test from ever being true, so a
             // group like this could hide every fragment of the run.
             s.w.exec(QStringLiteral("UPDATE dbGroup SET GroupID = NULL WHERE GroupID = ?"),
                      {s.w.group(s.P, QStringLiteral("Sin id"))});
             return DefragScene::Place{};
         }},
        {"an object without a group used here",
         [](DefragScene& s) {
             // The object starts in the project and then loses its group. A comparison with NULL
             // is neither true nor false in SQL, so such a row is found only if the search
             // provides for it.
             const QString bare = s.w.object(s.PA);
             s.w.occurrence(bare, s.MA);
             s.w.exec(QStringLiteral("UPDATE dbObject SET GroupID = NULL WHERE ObjectID = ?"), {bare});
             return DefragScene::Place{bare, s.PR};
         }},
        {"a relationship without a group used here",
         [](DefragScene& s) {
             const QString own = s.w.object(s.PA);
             const QString bare = s.w.connector(s.PA, own, own);
             s.w.connectorOcc(bare, s.MA, QStringLiteral("S-OWN"), QStringLiteral("S-OWN"));
             s.w.exec(QStringLiteral("UPDATE dbConnector SET GroupID = NULL WHERE ConnectorID = ?"), {bare});
             return DefragScene::Place{bare, s.PR};
         }},
        {"a sub-level model without a group",
         [](DefragScene& s) {
             const QString bare = s.w.model(s.PA, QString(), 2);
             // The model is reached through an object of the project, not through a parent. No
             // level is given to check, since models moved this way keep theirs.
             s.w.exec(QStringLiteral("UPDATE dbObject SET ModelIDChild = ? WHERE ObjectID = ?"), {bare, s.w.object(s.PA)});
             s.w.exec(QStringLiteral("UPDATE dbModel SET GroupID = NULL WHERE ModelID = ?"), {bare});
             return DefragScene::Place{bare, s.PA};
         }},
        {"a child model without a group",
         [](DefragScene& s) {
             // This one is reached through its parent, so besides the group it takes the level 1 +
             // 1 = 2 in place of 5.
             const QString bare = s.w.model(s.PA, s.MA, 5);
             s.w.exec(QStringLiteral("UPDATE dbModel SET GroupID = NULL WHERE ModelID = ?"), {bare});
             return DefragScene::Place{bare, s.PA, 2};
         }},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        ProjectWorld world(GetParam());
        ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
        // Has to come before the variants, which set GroupID to NULL.
        world.allowNullGroups();
        DefragScene scene(world, 1);
        DefragScene::Place bare;
        world.bulk([&] {
            const QString lent = world.object(scene.QA);
            world.occurrence(lent, scene.MA);
            const QString link = world.connector(scene.QA, lent, lent);
            world.connectorOcc(link, scene.MA, QStringLiteral("S-LENT"), QStringLiteral("S-LENT"));
            const QString child = world.model(scene.QA, scene.MA, 4);
            // Three ordinary fragments, one each of object, connector and child model, are present
            // in all variants. They show whether the added row disturbs the others, and they are
            // the 3 in the counts below.
            scene.places = {{lent, scene.PR}, {link, scene.PR}, {child, scene.PA, 2}};
            bare = v.add(scene);
        });
        kClassDefrag defrag;
        int passes = -1;
        const int more = bare.id.isEmpty() ? 0 : 1;
        EXPECT_TRUE(run(world, scene.P, defrag, passes));
        EXPECT_EQ(defrag.QuantFound, 3 + more);
        EXPECT_EQ(defrag.QuantMoved, 3 + more);
        EXPECT_EQ(passes, 1);
        if (!bare.id.isEmpty())
            scene.places.append(bare);
        for (const auto& place : scene.places) {
            EXPECT_EQ(world.groupOf(place.id), place.group) << place.id.toStdString();
            if (place.level != 0) {
                EXPECT_EQ(world.levelOf(place.id), place.level) << place.id.toStdString();
            }
        }
    }
}

// Runs each test above once per database. The names from dbBackendName become part of the test
// names, where GoogleTest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Databases, Defrag, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& info) { return std::string(vimotest::dbBackendName(info.param)); });
