// Consolidation of similar names in the objects-repository group: from the one selected object,
// and for every object of type 20 of the project.

#include "ToolsWorld.h"

#include "repairs/kClassObjConsolidate.h"
#include "support/SeedRepository.h"
#include "support/SqlitePlan.h"
#include "support/TestEnv.h"
#include "util/kfgText.h"

using toolstest::Backend;
using toolstest::ToolsWorld;
using toolstest::Writer;

namespace {

// Holds no state of its own and only carries the Backend parameter. Each TEST_P builds its own
// ToolsWorld from GetParam() and seeds the rows it needs, so the cases do not depend on the order
// they run in.
class Consolidation : public ::testing::TestWithParam<Backend>
{
};

// M1 and M2 (BPMN) in G1. Tasks (190) of the repository group GR: OA "Revisar pedido" and OB
// "Revisar pedido." (similar), OC with one more letter, OK similar but with a sub-level model,
// and OL similar but of type 191; OX similar in G1, not the repository group. OA and OB each
// have an occurrence and a relationship to the end event OE; OB also in M2.
void similarNames(Writer& w)
{
    w.model("M1", "G1", nullptr, "Alta", 150, 1);
    w.model("M2", "G1", nullptr, "Baja", 150, 1);
    w.model("MK", "G1", "M1", "Detalle", 150, 2);
    w.object("OA", "GR", 190, "Revisar pedido");
    w.object("OB", "GR", 190, "Revisar pedido.");
    w.object("OC", "GR", 190, "Revisar pedidos");
    w.object("OK", "GR", 190, "REVISAR PEDIDO");
    // Set by a direct UPDATE after the insert. The sub-level model is the only thing that keeps OK
    // out: its name differs from OA's in case alone, so without this line the first test would
    // report 2 merged objects instead of 1.
    w.exec(QStringLiteral("UPDATE dbObject SET ModelIDChild='MK' WHERE ObjectID='OK'"));
    w.object("OL", "GR", 191, "Revisar pedido");
    w.object("OX", "G1", 190, "Revisar pedido");
    w.object("OE", "GR", 180, "Fin");
    w.occurrence("SA", "OA", "M1", 190, 100, 100);
    w.occurrence("SB", "OB", "M1", 190, 100, 300);
    // OB's only occurrence outside M1. It shows that a merge reaches models that are not open, and
    // it gives the lock test a second model that the merge would have to change.
    w.occurrence("SB2", "OB", "M2", 190, 100, 100);
    w.occurrence("SC", "OC", "M1", 190, 400, 500);
    w.occurrence("SE", "OE", "M1", 180, 700, 120, 48, 48);
    w.connector("CA", "OA", "OE");
    w.connectorOcc("XA", "CA", "M1", "SA", "SE");
    w.connector("CB", "OB", "OE");
    // Both connectors end at the same occurrence SE, so after the merge CA and CB both run from OA
    // to OE. They stay two separate rows, since only the origin of CB is rewritten.
    w.connectorOcc("XB", "CB", "M1", "SB", "SE");
}

}  // namespace

// Selects SB, an occurrence of OB, yet expects OA to survive: the selection supplies the name to
// look for, not the object to keep. Checks the rows first, then the reloaded window, then what a
// save from that window writes.
TEST_P(Consolidation, TheSelectedObjectIsMergedIntoTheFirstSimilarNameAndTheWindowShowsTheSurvivor)
{
    ToolsWorld world(GetParam(), similarNames);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    // Taken before M1 is opened, so the lock that opening writes into M1's row is a difference the
    // comparison further down has to leave out.
    const QStringList before = world.census();
    ASSERT_TRUE(world.open("M1"));
    ASSERT_TRUE(world.select("SB"));
    ASSERT_TRUE(world.trigger("mnuHaldObjConsolidateNames"));
    EXPECT_EQ(world.boxes().texts(), QStringList{QStringLiteral("Automatic Consolidation completed: 1 objects")});
    // OB's occurrences and relationship ends moved to OA, OB's row is gone; nothing else changed.
    EXPECT_EQ(world.rows(QStringLiteral("SELECT ObjectOccID, ObjectID FROM dbObjectOcc WHERE ObjectOccID IN ('SB','SB2') ORDER BY 1")),
              (QStringList{QStringLiteral("SB|OA"), QStringLiteral("SB2|OA")}));
    EXPECT_EQ(world.one(QStringLiteral("SELECT ObjectIDOrigin FROM dbConnector WHERE ConnectorID='CB'")), QStringLiteral("OA"));
    EXPECT_EQ(world.one(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectID='OB'")), QStringLiteral("0"));
    QStringList expected = before;
    QStringList after = world.census();
    // Rows the merge or the opening may change, dropped from both lists before they are compared.
    // The prefix "dbObjectOcc:SB" has no closing bar on purpose, so it covers SB and SB2; the
    // others end in a bar and match exactly one id.
    const auto unrelated = [](const QString& pRow) {
        return pRow.startsWith(QStringLiteral("dbObject:OB|")) || pRow.startsWith(QStringLiteral("dbObjectOcc:SB"))
               || pRow.startsWith(QStringLiteral("dbConnector:CB|")) || pRow.startsWith(QStringLiteral("dbModel:M1|"));
    };
    expected.erase(std::remove_if(expected.begin(), expected.end(), unrelated), expected.end());
    after.erase(std::remove_if(after.begin(), after.end(), unrelated), after.end());
    EXPECT_EQ(after, expected);
    // The window was loaded again: its occurrence now shows the survivor.
    ASSERT_NE(world.model(), nullptr);
    EXPECT_EQ(world.client().object(QStringLiteral("SB"))->cObjectID, QStringLiteral("OA"));
    // Its next save keeps the relationship on the survivor.
    ASSERT_TRUE(world.client().nudge(QStringLiteral("SB")));
    // The save writes from what the window holds in memory. A window still carrying OB would put
    // the old id back, so the connector and the occurrence are read from the database once more.
    ASSERT_TRUE(world.mdi().FModelSaveClose(world.model(), false));
    EXPECT_EQ(world.one(QStringLiteral("SELECT ObjectIDOrigin FROM dbConnector WHERE ConnectorID='CB'")), QStringLiteral("OA"));
    EXPECT_EQ(world.one(QStringLiteral("SELECT ObjectID FROM dbObjectOcc WHERE ObjectOccID='SB'")), QStringLiteral("OA"));
}

// The selected object here is OA, the one that would survive, and it has no occurrence in the
// locked model. The refusal comes from M2, where OB occurs, so the check has to cover the models
// of the objects to be merged and not just the selected one.
TEST_P(Consolidation, AnotherUsersFreshLockOnAModelOfTheMergedObjectRefusesByName)
{
    ToolsWorld world(GetParam(), similarNames);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    // Locked before the census is taken, so the other user's lock is part of the expected rows and
    // must still be there after the refusal.
    ASSERT_TRUE(world.lockByOther("M2"));
    const QStringList before = world.census();
    ASSERT_TRUE(world.open("M1"));
    ASSERT_TRUE(world.select("SA"));
    ASSERT_TRUE(world.trigger("mnuHaldObjConsolidateNames"));
    ASSERT_EQ(world.boxes().texts().size(), 1) << world.boxes().texts().join(u'|').toStdString();
    // The box shows the model by its name, Baja, not by its id M2, together with the user and
    // machine that hold the lock.
    EXPECT_TRUE(world.boxes().texts()[0].contains(QStringLiteral("El modelo Baja")));
    EXPECT_TRUE(world.boxes().texts()[0].contains(QStringLiteral("bruno (pc-bruno)")));
    QStringList after = world.census();
    // Opening M1 locked it; nothing else changed.
    const auto lockRow = [](const QString& pRow) { return pRow.startsWith(QStringLiteral("dbModel:M1|")); };
    QStringList expected = before;
    expected.erase(std::remove_if(expected.begin(), expected.end(), lockRow), expected.end());
    after.erase(std::remove_if(after.begin(), after.end(), lockRow), after.end());
    EXPECT_EQ(after, expected);
}

// Runs the command three times on the same rows: declined, confirmed, and confirmed again with
// nothing left to merge. The ids mix upper and lower case, and the names mix case, punctuation,
// spacing and SQL characters, to test both the grouping and the choice of the survivor.
TEST_P(Consolidation, TheBulkCommandMergesEachGroupIntoItsSmallestIdOnceConfirmed)
{
    ToolsWorld world(GetParam(), [](Writer& w) {
        w.model("M1", "G1", nullptr, "Organigrama", 40, 1);
        const struct { const char* id; const char* name; } units[] = {
            {"OU2", "ATENCIÓN AL CLIENTE."}, {"OU3", " Atención - al cliente "}, {"ou1", "Atención al cliente"},
            {"OU4", "Atencion al clientes"},  {"OU5", "Compras d'Ñ \"x\""},      {"OU6", "..."},
            {"OU7", ""},                      {"OU8", "DROP TABLE dbObject; --"}};
        int y = 100;
        for (const auto& unit : units) {
            w.object(unit.id, "GR", 20, unit.name);
            w.occurrence((QByteArray("S") + unit.id).constData(), unit.id, "M1", 20, 100, y);
            y += 100;
        }
        // Another type and another group are not swept.
        w.object("OT", "GR", 21, "Atención al cliente");
        // OT and OG carry exactly ou1's name, so only their type and their group keep them out.
        // Both have to turn up again in the object list at the end.
        w.object("OG", "G1", 20, "Atención al cliente");
    });
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    ASSERT_TRUE(world.open("M1"));
    // The type's name is taken from the methodology and normalized in the test too, so the
    // expected question follows the configured name instead of repeating it as a literal.
    const QString question = QStringLiteral("IMPORTANT: Edit the code to change ObjType if necessary!!\r\n\r\n\r\n"
                                            "Please confirm the consolidation for ALL ObjectTypes\r\n\r\n")
                             + kfgNormalizeText(world.services().Methodology.cObjDataDefaultName(20, false))
                             + QStringLiteral(" in this project");
    const QStringList before = world.census();
    // Answers is the scripted reply to the confirmation, set before the command is triggered.
    // After a no, the command has to end with its own message.
    world.boxes().Answers = {false};
    ASSERT_TRUE(world.triggerHidden("mnuHaldDatabaseConsolidateObjType"));
    EXPECT_EQ(world.boxes().Questions, QStringList{question});
    EXPECT_EQ(world.boxes().texts(), QStringList{QStringLiteral("Action not confirmed")});

    world.boxes().clear();
    world.boxes().Answers = {true};
    ASSERT_TRUE(world.triggerHidden("mnuHaldDatabaseConsolidateObjType"));
    // Three objects go: OU2 and OU3 into ou1, and OU7 into OU6. OU4 differs by a letter, and OU5
    // and OU8 have no partner. By plain character order OU2 would come before ou1, so the survivor
    // shows that case is ignored.
    EXPECT_EQ(world.boxes().texts(), QStringList{QStringLiteral("Automatic Consolidation completed: 3 objects")});
    // The survivor is the smallest id without regard to case.
    const auto sorted = [](QStringList pRows) {
        // Sorted here by character code rather than with ORDER BY, because the two databases may
        // collate upper and lower case differently. Lower case comes last, which is why the ou1
        // rows close both expected lists.
        std::sort(pRows.begin(), pRows.end());
        return pRows;
    };
    EXPECT_EQ(sorted(world.rows(QStringLiteral("SELECT ObjectOccID, ObjectID FROM dbObjectOcc"))),
              (QStringList{QStringLiteral("SOU2|ou1"), QStringLiteral("SOU3|ou1"), QStringLiteral("SOU4|OU4"),
                           QStringLiteral("SOU5|OU5"), QStringLiteral("SOU6|OU6"), QStringLiteral("SOU7|OU6"),
                           QStringLiteral("SOU8|OU8"), QStringLiteral("Sou1|ou1")}));
    EXPECT_EQ(sorted(world.rows(QStringLiteral("SELECT ObjectID FROM dbObject WHERE ObjectType IN (20, 21)"))),
              (QStringList{QStringLiteral("OG"), QStringLiteral("OT"), QStringLiteral("OU4"), QStringLiteral("OU5"),
                           QStringLiteral("OU6"), QStringLiteral("OU8"), QStringLiteral("ou1")}));

    // Nothing similar is left.
    world.boxes().clear();
    world.boxes().Answers = {true};
    ASSERT_TRUE(world.triggerHidden("mnuHaldDatabaseConsolidateObjType"));
    // A bulk run that finds nothing still reports completion, with a count of 0, unlike the
    // command for one object, which has a message of its own for that case.
    EXPECT_EQ(world.boxes().texts(), QStringList{QStringLiteral("Automatic Consolidation completed: 0 objects")});
}

// Three objects share one name, so OU2 and OU3 should both go into OU1. The delete of OU3 is made
// to fail, and the whole run has to be undone, including any work already done for OU2.
TEST_P(Consolidation, AFailingMergeLeavesEveryRowAsItWasAndSaysSo)
{
    ToolsWorld world(GetParam(), [](Writer& w) {
        w.model("M1", "G1", nullptr, "Organigrama", 40, 1);
        for (const char* id : {"OU1", "OU2", "OU3"}) {
            w.object(id, "GR", 20, "Ventas");
            w.occurrence((QByteArray("S") + id).constData(), id, "M1", 20, 100, 100);
        }
    });
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    // The same refusal in each database's own trigger syntax. It fires for OU3 alone, so the merge
    // can get under way before it hits the error.
    if (GetParam() == Backend::SQLite)
        ASSERT_TRUE(world.exec(QStringLiteral("CREATE TRIGGER refuseOU3 BEFORE DELETE ON dbObject WHEN OLD.ObjectID = 'OU3' "
                                              "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    else
        ASSERT_TRUE(world.exec(QStringLiteral("CREATE TRIGGER refuseOU3 BEFORE DELETE ON dbObject FOR EACH ROW BEGIN "
                                              "IF OLD.ObjectID = 'OU3' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; "
                                              "END IF; END")));
    ASSERT_TRUE(world.open("M1"));
    // Taken after M1 is opened, so its lock is already in the rows and the two censuses can be
    // compared whole, with no filter.
    const QStringList before = world.census();
    world.boxes().Answers = {true};
    ASSERT_TRUE(world.triggerHidden("mnuHaldDatabaseConsolidateObjType"));
    EXPECT_EQ(world.boxes().errors().size(), 1) << world.boxes().texts().join(u'|').toStdString();
    // No plain message may appear next to the error, so a failed run cannot also claim that the
    // consolidation was completed.
    EXPECT_TRUE(world.boxes().plain().isEmpty()) << world.boxes().plain().join(u'|').toStdString();
    EXPECT_EQ(world.census(), before);
}

INSTANTIATE_TEST_SUITE_P(Backends, Consolidation, ::testing::Values(Backend::SQLite, Backend::MariaDB),
                         [](const ::testing::TestParamInfo<Backend>& pInfo) {
                             // GoogleTest appends this to each test's name, so it has to be unique
                             // per backend and made of letters, digits or underscores.
                             return std::string(modelopentest::backendName(pInfo.param));
                         });

// Goes through the refusals in one world on SQLite. None of them may change a row, so a single
// census taken after opening M1 serves for all of them.
TEST(ConsolidationCases, WhatTheSelectedObjectCommandSaysAndLeaves)
{
    ToolsWorld world(Backend::SQLite, similarNames);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    // Without a model window.
    ASSERT_TRUE(world.trigger("mnuHaldObjConsolidateNames"));
    ASSERT_TRUE(world.triggerHidden("mnuHaldDatabaseConsolidateObjType"));
    EXPECT_EQ(world.boxes().texts(), (QStringList{QStringLiteral("Open a model before run this routine"),
                                                  QStringLiteral("Open a model before run this routine")}));
    ASSERT_TRUE(world.open("M1"));
    const QStringList before = world.census();
    const struct { std::vector<const char*> select; const char* text; } cases[] = {
        // Nothing, two objects, only a relationship.
        {{}, "Select only one object to activate this function"},
        {{"SA", "SC"}, "Select only one object to activate this function"},
        // One more letter: its own key, no other candidate.
        {{"SC"}, "No objects with similar names found to consolidate"},
    };
    for (const auto& c : cases) {
        world.model()->FDeselectAll();
        bool first = true;
        for (const char* occurrence : c.select) {
            // The second argument is false for the first occurrence and true for later ones, which
            // extends the selection instead of replacing it: SA and SC end up selected together.
            ASSERT_TRUE(world.select(occurrence, !first)) << occurrence;
            first = false;
        }
        world.boxes().clear();
        ASSERT_TRUE(world.trigger("mnuHaldObjConsolidateNames"));
        EXPECT_EQ(world.boxes().texts(), QStringList{QLatin1String(c.text)}) << c.text;
    }
    world.model()->FDeselectAll();
    world.model()->cConnectors().front()->SetcSelected(true);
    world.boxes().clear();
    ASSERT_TRUE(world.trigger("mnuHaldObjConsolidateNames"));
    EXPECT_EQ(world.boxes().texts(), QStringList{QStringLiteral("Select only one object to activate this function")});
    // An object with a sub-level model is no candidate: the end event's key has no candidate but
    // itself, and a name whose key no candidate has is "not found".
    world.exec(QStringLiteral("UPDATE dbObject SET ModelIDAlloc='MK' WHERE ObjectID='OE'"));
    world.model()->FDeselectAll();
    ASSERT_TRUE(world.select("SE"));
    world.boxes().clear();
    ASSERT_TRUE(world.trigger("mnuHaldObjConsolidateNames"));
    // ModelIDAlloc excludes an object just as ModelIDChild does for OK. SC still found itself as a
    // candidate and got the other message; here not even the object itself is left.
    EXPECT_EQ(world.boxes().texts(), QStringList{QStringLiteral("Name not found")});
    // Puts the row back so that the census below can be compared with the one taken before all
    // these runs.
    world.exec(QStringLiteral("UPDATE dbObject SET ModelIDAlloc=NULL WHERE ObjectID='OE'"));
    EXPECT_EQ(world.census(), before);

    // Without a current explorer node there is no repository group.
    comTObj* object = world.client().object(QStringLiteral("SB"));
    // The node is cleared and both functions are called directly. Each has to return 0 merged
    // objects and show its own box, not fail on the null node.
    world.mdi().ExplorerServices.ProcessExplorer.CurrentNode = nullptr;
    world.boxes().clear();
    EXPECT_EQ(world.mdi().FConsolidateSimilarNames(object), 0);
    EXPECT_EQ(world.mdi().FConsolidateObjectType(20), 0);
    EXPECT_EQ(world.boxes().texts(), (QStringList{QStringLiteral("Repository ID not found"), QStringLiteral("Repository ID not found")}));
}

namespace {

// The repository group's candidates of a type are read through the group, in a repository of
// many projects whose objects share the type, without statistics and with them (SQLite).
struct CandidateRepository
{
    // Declared before the queries, which hold a pointer to it. Members are destroyed in reverse
    // order, so the queries go first.
    AdoConnection Connection;
    std::unique_ptr<AdoQuery> List, Work;
    // Empty means the repository was built. On failure the constructor returns early and leaves
    // List and Work null, so a test has to check this before using them.
    QString Problem;

    CandidateRepository()
    {
        Connection.cSetDriver(AdoDriver::SQLite);
        Connection.cSetServer(vimotest::newTempDir() + QStringLiteral("/repository.mdb"));
        if (!vimotest::createRepository(Connection, &Problem, QStringLiteral("test-admin")))
            return;
        List = std::make_unique<AdoQuery>(&Connection);
        Work = std::make_unique<AdoQuery>(&Connection);
        QSqlDatabase database = Connection.database();
        // One transaction around some 3600 object inserts; otherwise SQLite would commit each
        // statement separately, which is far slower.
        database.transaction();
        // Sixty projects of a repository group of 30 roles (type 20), a tenth of them with a
        // sub-level model of their own, and a group of 30 tasks, a third of them detailed in one.
        for (int p = 0; p < 60; ++p) {
            const QString project = QStringLiteral("D%1").arg(p);
            kfgInsertDatabase(List.get(), project, project, QString(), QStringLiteral("u"), QStringLiteral("m"));
            kfgInsertGroup(List.get(), QStringLiteral("GR%1").arg(p), QStringLiteral("VIMO_Objects_Repository"), project,
                           QString(), QStringLiteral("u"), QStringLiteral("m"));
            kfgInsertGroup(List.get(), QStringLiteral("G%1").arg(p), QStringLiteral("Grupo"), project, QString(),
                           QStringLiteral("u"), QStringLiteral("m"));
            for (int i = 0; i < 30; ++i) {
                const QString role = QStringLiteral("R%1-%2").arg(p).arg(i);
                // Roles 0 to 2 of each project share a name, so in GR7 the survivor is R7-0 and
                // the merged ones are R7-1 and R7-2. There are 1800 objects of type 20 in all but
                // only 30 in each repository group, which is what makes the group the better way
                // in.
                kfgInsertObject(List.get(), role, QStringLiteral("GR%1").arg(p),
                                i < 3 ? QStringLiteral("Analista") : QStringLiteral("Rol %1").arg(i), 20, QString(),
                                QString(), QStringLiteral("u"), QStringLiteral("m"), 1);
                // Hits roles 9, 19 and 29, none of them an Analista, so the expected merge list
                // does not depend on this exclusion.
                if (i % 10 == 9)
                    kfgQueryExec(List.get(), QStringLiteral("UPDATE dbObject SET ModelIDChild=:Child WHERE ObjectID=:Id"),
                                 {{QStringLiteral("Child"), QStringLiteral("MK") + role}, {QStringLiteral("Id"), role}});
                const QString task = QStringLiteral("T%1-%2").arg(p).arg(i);
                kfgInsertObject(List.get(), task, QStringLiteral("G%1").arg(p), QStringLiteral("Tarea %1").arg(i), 190,
                                QString(), QString(), QStringLiteral("u"), QStringLiteral("m"), 1);
                if (i % 3 == 0)
                    kfgQueryExec(List.get(), QStringLiteral("UPDATE dbObject SET ModelIDChild=:Child WHERE ObjectID=:Id"),
                                 {{QStringLiteral("Child"), QStringLiteral("MK") + task}, {QStringLiteral("Id"), task}});
            }
        }
        database.commit();
    }
};

}  // namespace

TEST(ConsolidationCandidates, AreReadThroughTheRepositoryGroupWithOrWithoutStatistics)
{
    CandidateRepository repo;
    ASSERT_TRUE(repo.Problem.isEmpty()) << repo.Problem.toStdString();
    // The pass without statistics has to come first, because ANALYZE stores its results in the
    // database and they stay there.
    for (const bool analysed : {false, true}) {
        SCOPED_TRACE(analysed ? "analysed" : "no statistics");
        if (analysed) {
            ASSERT_GE(kfgQueryExec(repo.List.get(), QStringLiteral("ANALYZE")), 0);
        }
        kClassObjConsolidate consolidate(repo.List.get(), repo.Work.get(), QStringLiteral("GR7"));
        // Both forms of the read: the whole type in name order, and the candidates but the survivor.
        consolidate.cPlanObjectType(20);
        // Copied at once, since the next plan runs through the same List query and replaces its
        // SQL. Planning writes nothing: the second pass finds the same two objects again.
        const QString ordered = repo.List->SQL();
        EXPECT_EQ(consolidate.cMergedObjects(), (QStringList{QStringLiteral("R7-1"), QStringLiteral("R7-2")}));
        ASSERT_TRUE(consolidate.cPlanSimilarNames(QStringLiteral("ANALISTA"), 20));
        const QString others = repo.List->SQL();
        EXPECT_EQ(consolidate.cMergedObjects(), (QStringList{QStringLiteral("R7-1"), QStringLiteral("R7-2")}));
        for (const QString& sql : {ordered, others}) {
            const QStringList steps = vimotest::sqlitePlan(repo.Connection.database(), sql,
                                                           {{QStringLiteral("GroupID"), QStringLiteral("'GR7'")},
                                                            {QStringLiteral("ObjectType"), QStringLiteral("20")},
                                                            {QStringLiteral("Survivor"), QStringLiteral("'R7-0'")}});
            ASSERT_FALSE(steps.isEmpty()) << sql.toStdString();
            // Only the first step of the plan is fixed: rows are found by group, and the type is
            // then checked on those. Later steps, such as a sort for the name order, are left
            // open.
            EXPECT_TRUE(steps.first().startsWith(QStringLiteral("SEARCH dbObject USING INDEX IX_dbObject_GroupID (GroupID=?)")))
                << steps.join(QStringLiteral(" | ")).toStdString();
        }
    }
}
