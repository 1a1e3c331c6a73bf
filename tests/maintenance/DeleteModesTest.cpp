// The four deletion modes on the two-project fixture, on SQLite and on MariaDB: the rows each
// deletes, the references it clears, what the other project keeps, and a whole run undone by a
// refused statement, a model another user edits or a project without its objects-repository
// group.
#include "DeleteWorld.h"

#include "platform/AdoTransaction.h"
#include "repository/kModelLock.h"
#include "util/kLogRecorder.h"
#include "util/kfgTitles.h"

#include <QLabel>

namespace deletetest {
namespace {

class DeletionModes : public ::testing::TestWithParam<Backend>
{
};

struct ModeCase
{
    const char* Name;
    int Mode;
    const char* Id;
    const char* List;
    const char* Title;
    const char* Census;
    const char* Counters;
    // "table.column:id=value" checks of rows that stay.
    std::vector<const char*> Fields;
};

bool runCase(DeleteWorld& pWorld, const ModeCase& pCase)
{
    return pWorld.runMode(pCase.Mode, pCase.Id, pCase.List);
}

const ModeCase kModeCases[] = {
    {"project", 1, "DA", "", "Borrando proyecto",
     "dbDatabase:DB | dbGroup:GB1 GBR | dbModel:MB1 | dbObject:OA3 OB1 | dbObjectOcc:SB1 SB3 | dbConnector:CA4 CB2"
     " | dbConnectorOcc:XB2 XB4 | dbUserDatabase:4 | dbProject:P2",
     "2 6 5 11 4 6",
     // Alfa's definitions that Beta's model shows move into Beta's objects repository.
     {"dbObject.GroupID:OA3=GBR", "dbConnector.GroupID:CA4=GBR", "dbObject.ModelIDChild:OB1=<null>",
      "dbObject.ModelIDAlloc:OB1=<null>", "dbConnector.GroupID:CB2=GB1"}},
    {"group", 2, "GA1", "", "Borrando grupo",
     "dbDatabase:DA DB | dbGroup:GA2 GAR GB1 GBR | dbModel:MB1 MS1 MS2 | dbObject:OA2 OA3 OB1 OS1"
     " | dbObjectOcc:SB1 SB3 SS1 SS2 | dbConnector:CA4 CB2 CS1 | dbConnectorOcc:XB2 XB4 XS1 | dbUserDatabase:1 4 5"
     " | dbProject:P1 P2",
     "1 4 3 9 3 5",
     // A definition that a model of its own project still shows goes to that project's repository.
     {"dbObject.GroupID:OA2=GAR", "dbObject.GroupID:OA3=GBR", "dbConnector.GroupID:CA4=GBR",
      "dbGroup.GroupIDParent:GA2=<null>", "dbModel.ModelIDParent:MS2=<null>", "dbObject.ModelIDChild:OB1=<null>",
      "dbObject.ModelIDAlloc:OB1=<null>", "dbObject.GroupID:OS1=GA2"}},
    {"model", 3, "MA1", "'MA2','MA3'", "Borrando modelo y subniveles",
     "dbDatabase:DA DB | dbGroup:GA1 GA2 GAR GB1 GBR | dbModel:MA4 MB1 MS1 | dbObject:OA1 OA2 OA3 OA5 OB1 OS1"
     " | dbObjectOcc:SA3 SA7 SB1 SB3 SS1 SS2 | dbConnector:CA2 CA4 CB2 CB3 CS1 | dbConnectorOcc:XA3 XB2 XB4 XS1"
     " | dbUserDatabase:1 2 4 5 | dbProject:P1 P2",
     "0 4 1 7 2 4",
     {"dbObject.GroupID:OA1=GA1", "dbObject.ModelIDChild:OB1=<null>", "dbObject.ModelIDAlloc:OB1=<null>",
      "dbGroup.GroupIDParent:GA2=GA1"}},
    {"sublevel", 4, "MA2", "'MA2','MA3'", "Borrando modelo y subniveles",
     "dbDatabase:DA DB | dbGroup:GA1 GA2 GAR GB1 GBR | dbModel:MA1 MA4 MB1 MS1 MS2"
     " | dbObject:OA1 OA2 OA3 OA5 OB1 OS1 | dbObjectOcc:SA1 SA2 SA3 SA7 SA9 SB1 SB2 SB3 SS1 SS2"
     " | dbConnector:CA1 CA2 CA4 CB2 CB3 CS1 | dbConnectorOcc:XA1 XA2 XA3 XA5 XB2 XB4 XS1"
     " | dbUserDatabase:1 2 4 5 | dbProject:P1 P2",
     "0 2 1 3 1 1",
     {"dbObject.ModelIDChild:OB1=<null>", "dbObject.ModelIDAlloc:OB1=<null>", "dbModel.ModelIDParent:MS2=MA1"}},
};

TEST_P(DeletionModes, EachModeDeletesItsScopeAndTheOtherContentStays)
{
    for (const ModeCase& c : kModeCases) {
        DeleteWorld world(GetParam());
        ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
        world.buildTwoProjects();
        EXPECT_TRUE(runCase(world, c)) << c.Name;
        const TfrmDelete& dialog = world.dialog();
        EXPECT_FALSE(dialog.FRolledBack) << c.Name;
        EXPECT_EQ(world.census(), QString::fromLatin1(c.Census)) << c.Name;
        EXPECT_EQ(world.counters(), QString::fromLatin1(c.Counters)) << c.Name;
        EXPECT_EQ(dialog.pnlTop->text(), kfgSpacedTitle(QLatin1String(c.Title), true)) << c.Name;
        EXPECT_EQ(dialog.pnlMessage->text(), QStringLiteral("    Supresión completada")) << c.Name;
        for (const char* field : c.Fields) {
            const QString check = QLatin1String(field);
            const QString table = check.section(QLatin1Char('.'), 0, 0);
            const QString column = check.section(QLatin1Char('.'), 1).section(QLatin1Char(':'), 0, 0);
            const QString id = check.section(QLatin1Char(':'), 1).section(QLatin1Char('='), 0, 0);
            const QString expected = check.section(QLatin1Char('='), 1);
            const QString idColumn = table == QStringLiteral("dbObject")      ? QStringLiteral("ObjectID")
                                     : table == QStringLiteral("dbConnector") ? QStringLiteral("ConnectorID")
                                     : table == QStringLiteral("dbGroup")     ? QStringLiteral("GroupID")
                                                                              : QStringLiteral("ModelID");
            EXPECT_EQ(world.value(QStringLiteral("SELECT %1 FROM %2 WHERE %3='%4'").arg(column, table, idColumn, id)),
                      expected)
                << c.Name << " " << field;
        }
        // An independent client finds no reference into a deleted row and no mark of the run.
        EXPECT_EQ(world.integrityProblems(), QStringList()) << c.Name;
    }
}

// A damaged repository where one id names two definition rows: the object OA4 and the
// relationship CA3, each a second time with the same id, both rows going with the scope in every
// mode. The counters say the rows deleted, as many on a server as on SQLite: one more object
// definition and one more relationship definition than the plain fixture's.
TEST_P(DeletionModes, TheCountersCountEachRowThatSharesAMarkedDefinitionsId)
{
    for (const ModeCase& c : kModeCases) {
        SCOPED_TRACE(c.Name);
        DeleteWorld world(GetParam());
        ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
        world.buildTwoProjects();
        ASSERT_TRUE(world.exec(QStringLiteral("INSERT INTO dbObject SELECT * FROM dbObject WHERE ObjectID='OA4'")));
        ASSERT_TRUE(world.exec(QStringLiteral("INSERT INTO dbConnector SELECT * FROM dbConnector WHERE ConnectorID='CA3'")));
        EXPECT_TRUE(runCase(world, c));
        EXPECT_FALSE(world.dialog().FRolledBack);
        QStringList counters = QString::fromLatin1(c.Counters).split(QLatin1Char(' '));
        for (const int kind : {2, 4})
            counters[kind] = QString::number(counters[kind].toInt() + 1);
        EXPECT_EQ(world.counters(), counters.join(QLatin1Char(' ')));
        EXPECT_EQ(world.value(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectID='OA4'")), QStringLiteral("0"));
        EXPECT_EQ(world.value(QStringLiteral("SELECT COUNT(*) FROM dbConnector WHERE ConnectorID='CA3'")), QStringLiteral("0"));
        EXPECT_EQ(world.census(), QString::fromLatin1(c.Census));
    }
}

// A statement that the database refuses, at each stage of a run, leaves every column of every
// table as it was. A server's run writes no row while it marks and repairs (its marks are held
// apart, each marked row locked): there another user holding the row the stage must lock makes
// the stage's statement give up.
TEST_P(DeletionModes, ARefusedStatementAnywhereUndoesTheWholeRun)
{
    const struct {
        const char* Stage;
        const char* Timing;
        const char* Table;
        const char* Condition;
        const char* Held;  // on a server, the row another user holds instead of the trigger
    } cases[] = {
        {"marking", "BEFORE UPDATE", "dbModel",
         "NEW.ModelID='MA3' AND (OLD.CreationGUID IS NULL OR NEW.CreationGUID<>OLD.CreationGUID)",
         "SELECT ModelID FROM dbModel WHERE ModelID='MA3' FOR UPDATE"},
        // CB3 is Beta's and is marked only by the repair, since its end OA5 goes.
        {"repair", "BEFORE UPDATE", "dbConnector", "NEW.ConnectorID='CB3' AND NEW.CreationGUID IS NOT NULL",
         "SELECT ConnectorID FROM dbConnector WHERE ConnectorID='CB3' FOR UPDATE"},
        {"batch", "BEFORE DELETE", "dbObjectOcc", "OLD.ObjectOccID='SA5'", nullptr},
        {"closing", "BEFORE DELETE", "dbDatabase", "OLD.DatabaseID='DA'", nullptr},
    };
    // Each undone run leaves the repository as it was, so the cases share one.
    DeleteWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    world.buildTwoProjects();
    const bool server = GetParam() == Backend::MariaDB;
    // The run gives up on a held row after a second (the server's default is fifty).
    if (server) {
        ASSERT_TRUE(world.exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout=1")));
    }
    const QString before = world.dump();
    for (const auto& c : cases) {
        std::unique_ptr<AdoTransaction> holding;
        if (server && c.Held) {
            AdoConnection* other = world.secondClient();
            ASSERT_NE(other, nullptr);
            holding = std::make_unique<AdoTransaction>(*other);
            AdoQuery query(other);
            query.SetSQL(QLatin1String(c.Held));
            ASSERT_NO_THROW(query.Open()) << c.Stage;
            ASSERT_FALSE(query.Eof()) << c.Stage;
            query.Close();
        } else {
            ASSERT_TRUE(world.failTrigger(QStringLiteral("forced_failure"), QLatin1String(c.Timing), QLatin1String(c.Table),
                                          QLatin1String(c.Condition)));
        }
        kLogRecorder log;
        EXPECT_FALSE(world.runProject(QStringLiteral("DA"))) << c.Stage;
        EXPECT_TRUE(world.dialog().FRolledBack) << c.Stage;
        EXPECT_TRUE(world.dialog().FRefusal.isEmpty()) << c.Stage;
        EXPECT_TRUE(log.cContains(eLogHook::Error, QStringLiteral("Deletion undone"))) << c.Stage;
        if (holding) {
            holding.reset();
        } else {
            ASSERT_TRUE(world.exec(QStringLiteral("DROP TRIGGER forced_failure")));
        }
        EXPECT_TRUE(world.dump() == before) << c.Stage << ": the repository changed";
    }
}

// Another user's or machine's fresh lock on a model whose rows the run would delete refuses the
// run, naming the model and its holder; a stale lock, this user's own lock and a lock on a model
// the run leaves alone do not.
TEST_P(DeletionModes, AnotherUsersFreshLockRefusesTheRunAndAStaleOneDoesNot)
{
    DeleteWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    world.buildTwoProjects();
    ASSERT_TRUE(world.lockAs(QStringLiteral("MA3"), QStringLiteral("bob"), QStringLiteral("pc-bob")));
    const QString before = world.dump();

    EXPECT_FALSE(world.runModel(QStringLiteral("MA1"), QStringLiteral("'MA2'")));
    const TfrmDelete& dialog = world.dialog();
    EXPECT_TRUE(dialog.FRolledBack);
    EXPECT_TRUE(dialog.FRefusal.contains(QStringLiteral("Modelo MA3"))) << dialog.FRefusal.toStdString();
    EXPECT_TRUE(dialog.FRefusal.contains(QStringLiteral("bob (pc-bob)"))) << dialog.FRefusal.toStdString();
    EXPECT_TRUE(world.dump() == before) << "the refused run changed the repository";

    // The same user on another machine holds a lock of his own that the run must respect too.
    ASSERT_TRUE(world.ageLock(QStringLiteral("MA3"), kModelLockStaleSeconds + 60));
    ASSERT_TRUE(world.exec(QStringLiteral("UPDATE dbModel SET FlagOpen=0 WHERE ModelID='MA3'")));
    ASSERT_TRUE(world.lockAs(QStringLiteral("MA2"), QStringLiteral("ana"), QStringLiteral("pc-other")));
    EXPECT_FALSE(world.runModel(QStringLiteral("MA1"), QStringLiteral("'MA2'")));
    EXPECT_TRUE(world.dialog().FRefusal.contains(QStringLiteral("ana (pc-other)")));

    ASSERT_TRUE(world.ageLock(QStringLiteral("MA2"), kModelLockStaleSeconds + 60));
    ASSERT_TRUE(world.lockAs(QStringLiteral("MA1"), QStringLiteral("ana"), QStringLiteral("pc-ana")));
    ASSERT_TRUE(world.lockAs(QStringLiteral("MB1"), QStringLiteral("bob"), QStringLiteral("pc-bob")));
    EXPECT_TRUE(world.runModel(QStringLiteral("MA1"), QStringLiteral("'MA2'")));
    EXPECT_TRUE(world.dialog().FRefusal.isEmpty());
    EXPECT_EQ(world.column(QStringLiteral("SELECT ModelID FROM dbModel ORDER BY ModelID")),
              (QStringList{QStringLiteral("MA4"), QStringLiteral("MB1"), QStringLiteral("MS1")}));
}

// Each way a model is touched by a deletion of MA1 and MA2 makes another user's lock on it refuse
// the run: deleted itself, a sub-level whose parent goes (in the same group and in another one),
// a model that loses a relationship occurrence drawn to an occurrence of a deleted model. A model
// that only shares definitions with them, or lies in the other project, does not; nor does a
// lock of this user on this machine.
TEST_P(DeletionModes, ALockRefusesTheRunOnEveryModelItTouchesAndOnNoOther)
{
    const struct {
        const char* Locked;
        const char* User;
        bool Refused;
    } cases[] = {
        {"MA1", "bob", true},  {"MA2", "bob", true},  {"MA3", "bob", true},   {"MS2", "bob", true},
        {"MA4", "bob", false}, {"MB1", "bob", false}, {"MS1", "bob", false},  {"MA1", "own", false},
        // MA4 holds a relationship occurrence from an occurrence of MA1 (the fixture's XM4).
        {"MA4", "bob-link", true},
    };
    for (const auto& c : cases) {
        DeleteWorld world(GetParam());
        ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
        world.buildTwoProjects();
        const QString user = QLatin1String(c.User);
        if (user == QStringLiteral("bob-link")) {
            ASSERT_TRUE(world.exec(QStringLiteral("INSERT INTO dbConnectorOcc (ConnectorOccID, ConnectorID, ModelID, ObjectOccIDOrigin,"
                                                  " ObjectOccIDDestiny, QuantPoints, DockOrigin, DockDestiny, BreakX, BreakY, Point1X,"
                                                  " Point1Y, Point2X, Point2Y, FlagOpen) VALUES ('XM4', 'CA2', 'MA4', 'SA1', 'SA3', 2, 0,"
                                                  " 0, 0, 0, 1, 2, 3, 4, 0)")));
        }
        const bool own = user == QStringLiteral("own");
        ASSERT_TRUE(world.lockAs(QLatin1String(c.Locked), own ? world.services().UserName : QStringLiteral("bob"),
                                 own ? world.services().MachineName : QStringLiteral("pc-bob")));
        const QString before = world.dump();
        const QString label = QLatin1String(c.Locked) + QLatin1Char(' ') + user;
        EXPECT_EQ(world.runModel(QStringLiteral("MA1"), QStringLiteral("'MA2'")), !c.Refused) << label.toStdString();
        const QString refusal = world.dialog().FRefusal;
        if (c.Refused) {
            EXPECT_TRUE(refusal.contains(QStringLiteral("El modelo Modelo ") + QLatin1String(c.Locked))) << label.toStdString() << refusal.toStdString();
            EXPECT_TRUE(refusal.contains(QStringLiteral("bob (pc-bob)"))) << label.toStdString();
            EXPECT_TRUE(world.dump() == before) << label.toStdString() << ": the refused run changed the repository";
        } else {
            EXPECT_TRUE(refusal.isEmpty()) << label.toStdString() << refusal.toStdString();
        }
    }
}

// A definition must move into the objects-repository group of the project that keeps using it;
// without exactly one such group there, nothing is deleted and the message names the project.
TEST_P(DeletionModes, AProjectWithoutOneObjectsRepositoryRefusesTheRun)
{
    DeleteWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    world.buildTwoProjects();
    const struct {
        const char* Name;
        const char* Change;
        const char* Undo;
    } cases[] = {
        {"none", "UPDATE dbGroup SET Name='Repositorio' WHERE GroupID='GBR'",
         "UPDATE dbGroup SET Name='VIMO_Objects_Repository' WHERE GroupID='GBR'"},
        {"two", "INSERT INTO dbGroup (GroupID, DatabaseID, GroupLevel, Name) VALUES ('GBS', 'DB', 1, 'VIMO_Objects_Repository')",
         "DELETE FROM dbGroup WHERE GroupID='GBS'"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(world.exec(QLatin1String(c.Change)));
        const QString before = world.dump();
        EXPECT_FALSE(world.runProject(QStringLiteral("DA"))) << c.Name;
        EXPECT_TRUE(world.dialog().FRolledBack) << c.Name;
        EXPECT_TRUE(world.dialog().FRefusal.contains(QStringLiteral("El proyecto Beta"))) << c.Name;
        EXPECT_TRUE(world.dump() == before) << c.Name;
        ASSERT_TRUE(world.exec(QLatin1String(c.Undo)));
    }
    // With exactly one again, the run goes through.
    EXPECT_TRUE(world.runProject(QStringLiteral("DA")));
}

// Alfa's OA3, which Beta's model shows, moves into Beta's objects repository when its group goes:
// beside a Beta object of its name-unique type and name it takes the suffix the silent name check
// gives, never Beta's object's place; of another name or type, or with its type's default name
// (which the check never makes unique), it keeps its name.
TEST_P(DeletionModes, AMovedNameUniqueDefinitionBesideOneOfItsNameTakesTheNextSuffix)
{
    const struct
    {
        const char* Name;
        int Type;
        const char* Stored;
        std::vector<const char*> BetaNames;
        const char* Moved;
    } cases[] = {
        {"a clash", 21, "Vendedor", {"VENDEDOR"}, "VENDEDOR #01"},
        {"a clash with the first suffix taken", 21, "Vendedor", {"Vendedor", "Vendedor #01"}, "Vendedor #02"},
        {"a clash of a suffixed name", 21, "Vendedor #07", {"Vendedor", "Vendedor #07"}, "Vendedor #01"},
        {"a suffixed name without a clash", 21, "Vendedor #07", {"Vendedor"}, "Vendedor #07"},
        {"no clash", 21, "Vendedor", {"Comprador"}, "Vendedor"},
        {"a type without uniqueness", 190, "Vendedor", {"Vendedor"}, "Vendedor"},
        // "<default>" stands for the type's default name, "<DEFAULT>" for it in capitals.
        {"the default name beside another of it", 21, "<default>", {"<default>"}, "<default>"},
        {"the default name in capitals beside the default name", 21, "<DEFAULT>", {"<default>"}, "<default> #01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        DeleteWorld world(GetParam());
        ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
        world.buildTwoProjects();
        ASSERT_TRUE(world.services().Methodology.cLoadObjectTypes(&world.services().qryMethod));
        ASSERT_EQ(world.services().Methodology.cObjDataNameUniqueness(c.Type), c.Type == 21);
        const QString defaultName = world.services().Methodology.cObjDataDefaultName(c.Type, false);
        const auto named = [&](const char* pName) {
            return QString::fromUtf8(pName)
                .replace(QStringLiteral("<default>"), defaultName)
                .replace(QStringLiteral("<DEFAULT>"), defaultName.toUpper());
        };
        const QString moved = named(c.Stored);
        ASSERT_TRUE(world.exec(QStringLiteral("UPDATE dbObject SET ObjectType=%1, Name='%2' WHERE ObjectID='OA3'")
                                   .arg(c.Type)
                                   .arg(moved)));
        QStringList beta;
        for (size_t i = 0; i < c.BetaNames.size(); ++i) {
            const QString id = QStringLiteral("OBN%1").arg(i);
            beta << id;
            ASSERT_TRUE(kfgInsertObject(&world.services().qryMain, id, QStringLiteral("GBR"), named(c.BetaNames[i]),
                                        c.Type, QString(), QString(), QStringLiteral("ana"), QStringLiteral("pc-ana"), 0));
        }
        EXPECT_TRUE(world.runGroup(QStringLiteral("GA1")));
        EXPECT_FALSE(world.dialog().FRolledBack);
        EXPECT_EQ(world.value(QStringLiteral("SELECT GroupID FROM dbObject WHERE ObjectID='OA3'")), QStringLiteral("GBR"));
        EXPECT_EQ(world.value(QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID='OA3'")), named(c.Moved));
        for (size_t i = 0; i < c.BetaNames.size(); ++i)
            EXPECT_EQ(world.value(QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID='%1'").arg(beta[int(i)])),
                      named(c.BetaNames[i]));
        EXPECT_EQ(world.integrityProblems(), QStringList());
    }
}

// A relationship whose occurrences go one by one: CZ1 is drawn in MA4, which goes, and in MA1,
// which stays, from MA4's occurrence SA3. The repair marks the MA1 occurrence (its end goes) after
// the relationship was found to keep one; the next pass finds none kept and takes the
// relationship too. CZ2, drawn the same way but also between two occurrences of MA1, stays.
TEST_P(DeletionModes, ARelationshipWhoseLastStayingOccurrenceARepairMarksGoesWithIt)
{
    DeleteWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    world.buildTwoProjects();
    AdoQuery* q = &world.services().qryMain;
    for (const char* connector : {"CZ1", "CZ2"})
        ASSERT_TRUE(kfgInsertConnector(q, QLatin1String(connector), QStringLiteral("GA1"), QStringLiteral("flujo"), 1,
                                       QStringLiteral("OA1"), QStringLiteral("OA2"), QStringLiteral("ana"), QStringLiteral("pc-ana")));
    const struct { const char* id; const char* connector; const char* model; const char* from; const char* to; } links[] = {
        {"XZ1", "CZ1", "MA4", "SA3", "SA7"}, {"XZ2", "CZ1", "MA1", "SA3", "SA2"},
        {"XZ3", "CZ2", "MA4", "SA3", "SA7"}, {"XZ4", "CZ2", "MA1", "SA3", "SA2"}, {"XZ5", "CZ2", "MA1", "SA1", "SA2"},
    };
    for (const auto& l : links)
        ASSERT_TRUE(kfgInsertCxnOcc(q, QLatin1String(l.id), QLatin1String(l.connector), QLatin1String(l.model),
                                    QLatin1String(l.from), QLatin1String(l.to), 0, 0, 0));
    EXPECT_TRUE(world.runModel(QStringLiteral("MA4"), QStringLiteral("''")));
    EXPECT_FALSE(world.dialog().FRolledBack);
    EXPECT_EQ(world.column(QStringLiteral("SELECT ConnectorOccID FROM dbConnectorOcc WHERE ConnectorOccID LIKE 'XZ%' ORDER BY 1")),
              (QStringList{QStringLiteral("XZ5")}));
    EXPECT_EQ(world.column(QStringLiteral("SELECT ConnectorID FROM dbConnector WHERE ConnectorID LIKE 'CZ%' ORDER BY 1")),
              (QStringList{QStringLiteral("CZ2")}));
    // CA2 keeps its occurrence of MA1.
    EXPECT_EQ(world.value(QStringLiteral("SELECT ConnectorID FROM dbConnector WHERE ConnectorID='CA2'")), QStringLiteral("CA2"));
    EXPECT_EQ(world.integrityProblems(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Backends, DeletionModes, ::testing::Values(Backend::SQLite, Backend::MariaDB),
                         backendParamName);

// On a server the run's tables of marked rows live in the session: those a run that died left
// there, holding another project's rows and another shape, are made anew, never read or added
// to. The model mode deletes what it deletes on a fresh session, and Beta keeps everything.
TEST(DeletionLeftovers, TheTablesALastRunLeftInTheSessionAreMadeAnew)
{
    DeleteWorld world(Backend::MariaDB);
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    world.buildTwoProjects();
    for (const char* table : {"dbGroup", "dbModel", "dbObject", "dbObjectOcc", "dbConnector", "dbConnectorOcc", "Gone"}) {
        const QString name = QStringLiteral("kDeleteHeld_") + QLatin1String(table);
        ASSERT_TRUE(world.exec(QStringLiteral("CREATE TEMPORARY TABLE %1 (Id VARCHAR(64), Exact VARBINARY(64), Stale INT)").arg(name)));
        ASSERT_TRUE(world.exec(QStringLiteral("INSERT INTO %1 VALUES ('MB1', 'MB1', 1), ('GB1', 'GB1', 1), ('OB1', 'OB1', 1), "
                                              "('SB1', 'SB1', 1), ('CB2', 'CB2', 1), ('XB2', 'XB2', 1)")
                                   .arg(name)));
    }
    const ModeCase& model = kModeCases[2];
    ASSERT_STREQ(model.Name, "model");
    EXPECT_TRUE(runCase(world, model));
    EXPECT_FALSE(world.dialog().FRolledBack);
    EXPECT_EQ(world.census(), QString::fromLatin1(model.Census));
    EXPECT_EQ(world.counters(), QString::fromLatin1(model.Counters));
    EXPECT_EQ(world.integrityProblems(), QStringList());
}

}  // namespace
}  // namespace deletetest
