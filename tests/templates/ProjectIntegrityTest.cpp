/*
 * Runs a project's integrity check against a fresh database per case and looks at which group each
 * definition ends in. A scene of two projects is built first; objects and connectors owned by one
 * are then used in a model of the other, and the check must bring them into the using project's
 * repository group. Most tests go through the fixture's check(), while a few drive single passes
 * with FMoveOutsideItems to see the counts of found and moved items. Where a check must refuse or
 * fail, a snapshot taken just before it is compared with one taken after it. The scene holds a
 * reference to the fixture's world, so a new world must come first and a new scene after it.
 */
#include "support/ProjectWorld.h"
#include "templates/kClassProject.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <functional>

using vimotest::DbBackend;
using vimotest::ProjectWorld;

namespace {

// Project P (group PA with model MA, repository PR) uses definitions; project Q (group QA with
// model MQ, repository QR) lends them.
struct Scene
{
    // pRepositories sets how many repository groups P gets, so that a case can have none, the
    // usual one or two of the same name.
    explicit Scene(ProjectWorld& pWorld, int pRepositories = 1) : w(pWorld)
    {
        P = w.project(QStringLiteral("Ventas"), false);
        // PR keeps the last group made: with 2 it names the second, and with 0 it stays empty. A
        // case that expects definitions in PR therefore needs pRepositories to be at least 1.
        for (int i = 0; i < pRepositories; ++i)
            PR = w.group(P, QStringLiteral("VIMO_Objects_Repository"));
        PA = w.group(P, QStringLiteral("Pedidos"));
        MA = w.model(PA);
        Q = w.project(QStringLiteral("Compras"));
        QR = w.repository(Q);
        QA = w.group(Q, QStringLiteral("Proveedores"));
        MQ = w.model(QA);
    }
    // A reference, not a copy: the scene must not be used after newWorld() has replaced the world
    // it was built on.
    ProjectWorld& w;
    QString P, PR, PA, MA, Q, QR, QA, MQ;
};

// The parameter is the database backend. Tests that loop over cases call newWorld() themselves, so
// that the rows and the login of one case cannot reach the next.
class ProjectIntegrity : public ::testing::TestWithParam<DbBackend>
{
protected:
    // A fatal failure in here keeps GoogleTest from running the test body, so a database that
    // cannot be opened is reported once, with its problem text.
    void SetUp() override { newWorld(); }
    void newWorld()
    {
        // The new world is constructed before the assignment destroys the old one, so for a moment
        // both exist.
        world = std::make_unique<ProjectWorld>(GetParam());
        ASSERT_TRUE(world->problem().isEmpty()) << world->problem().toStdString();
        // A scratch file thrown away with the case: no waiting for the disk after each write.
        if (GetParam() == DbBackend::SQLite) {
            ASSERT_TRUE(QSqlQuery(world->connection().database()).exec(QStringLiteral("PRAGMA synchronous = OFF")));
        }
    }
    // Makes a new kClassProject for each call, so nothing a previous check kept in its object can
    // influence this one. The project goes in as an argument; the tests that call
    // FMoveOutsideItems directly set DatabaseID instead.
    bool check(const QString& pProject)
    {
        kClassProject project;
        project.cSetQuery(&world->Services.qryPrintMain);
        return project.cCheckIntegrity(pProject);
    }
    std::unique_ptr<ProjectWorld> world;
};

// What a case expects after the check: the definitions that are now in P's repository group and
// those whose group did not change.
struct Expect
{
    // Compared with the scene's PR after the check.
    QStringList movedIn;
    // Compared with the group each had just before the check. A model's id may stand here too, as
    // MQ does in the child model case.
    QStringList stay;
};

// build runs on a finished scene and before the check; it adds the rows of the case and returns
// the ids whose groups are to be compared.
struct IntegrityCase
{
    const char* name;
    int repositories;
    std::function<Expect(Scene&)> build;
    bool result;
};

const IntegrityCase kIntegrityCases[] = {
    {"nothing outside", 1,
     [](Scene& s) {
         const QString own = s.w.object(s.PA);
         s.w.occurrence(own, s.MA);
         const QString lent = s.w.object(s.QA);
         s.w.occurrence(lent, s.MQ);  // used only by the other project
         return Expect{{}, {own, lent}};
     },
     true},
    {"object of another project, used by both", 1,
     [](Scene& s) {
         // One definition with an occurrence in each project. The use in MQ does not hold it back:
         // the definition changes its group and Q's model goes on showing an object that now
         // belongs to P.
         const QString lent = s.w.object(s.QA);
         s.w.occurrence(lent, s.MA);
         s.w.occurrence(lent, s.MQ);
         return Expect{{lent}, {}};
     },
     true},
    {"its child model stays in the other project", 1,
     [](Scene& s) {
         const QString lent = s.w.object(s.QA);
         // The object moves but the model it opens does not: MQ keeps its group in Q, and the
         // check still succeeds with the link leading from P into Q.
         s.w.exec(QStringLiteral("UPDATE dbObject SET ModelIDChild = ? WHERE ObjectID = ?"), {s.MQ, lent});
         s.w.occurrence(lent, s.MA);
         return Expect{{lent}, {s.MQ}};
     },
     true},
    {"child and allocated models naming no model", 1,
     [](Scene& s) {
         const QString lent = s.w.object(s.QA);
         // Both columns hold ids that match no model row. Such a reference must neither stop the
         // move nor turn the result to false.
         s.w.exec(QStringLiteral("UPDATE dbObject SET ModelIDChild = ?, ModelIDAlloc = ? WHERE ObjectID = ?"),
                  {QStringLiteral("M{00000000-0000-0000-0000-000000000001}"),
                   QStringLiteral("M{00000000-0000-0000-0000-000000000002}"), lent});
         s.w.occurrence(lent, s.MA);
         return Expect{{lent}, {}};
     },
     true},
    {"connector of another project takes its outside end along", 1,
     [](Scene& s) {
         const QString own = s.w.object(s.PA);
         const QString lent = s.w.object(s.QA);
         const QString from = s.w.occurrence(own, s.MA);
         const QString to = s.w.occurrence(lent, s.MA);
         // The connector belongs to Q and joins an object of P with one of Q. The connector and
         // the outside end go to PR, while the inside end stays in PA, because an object in any
         // group of P is already at home.
         const QString link = s.w.connector(s.QA, own, lent);
         s.w.connectorOcc(link, s.MA, from, to);
         return Expect{{lent, link}, {own}};
     },
     true},
    {"no repository group", 0,
     [](Scene& s) {
         // With no group to receive the definition the check returns false and leaves it where it
         // was.
         const QString lent = s.w.object(s.QA);
         s.w.occurrence(lent, s.MA);
         return Expect{{}, {lent}};
     },
     false},
    {"two repository groups", 2,
     [](Scene& s) {
         const QString lent = s.w.object(s.QA);
         const QString end = s.w.occurrence(lent, s.MA);
         // The connector joins the object to itself, so one occurrence serves as both ends. With
         // two candidate groups the target is not unique: the check returns false and moves
         // neither the object nor the connector.
         const QString link = s.w.connector(s.QA, lent, lent);
         s.w.connectorOcc(link, s.MA, end, end);
         return Expect{{}, {lent, link}};
     },
     false},
};

}  // namespace

TEST_P(ProjectIntegrity, CasesEndWithTheirResultAndDefinitionsInPlace)
{
    for (const IntegrityCase& c : kIntegrityCases) {
        SCOPED_TRACE(c.name);
        newWorld();
        Scene scene(*world, c.repositories);
        // Must run before the groups are read below, since it creates the rows whose ids it
        // returns.
        const Expect expect = c.build(scene);
        QStringList before;
        for (const QString& id : expect.stay)
            before << world->groupOf(id);
        // A non-fatal expectation, so a wrong result still lets the group comparisons below tell
        // where the definitions went.
        EXPECT_EQ(check(scene.P), c.result);
        for (const QString& id : expect.movedIn)
            EXPECT_EQ(world->groupOf(id), scene.PR) << id.toStdString();
        for (int i = 0; i < expect.stay.size(); ++i)
            EXPECT_EQ(world->groupOf(expect.stay[i]), before[i]) << expect.stay[i].toStdString();
    }
}

// A user who may not change every project: a definition is taken from the project that lends
// it only when he may change that project too, whether an occurrence or only a relationship
// occurrence of P's model uses it; otherwise the check moves nothing.
TEST_P(ProjectIntegrity, ADefinitionIsTakenOnlyFromAProjectTheUserMayChange)
{
    struct RightsCase
    {
        const char* name;
        // When set, both ends of the connector are P's own object, so the connector is the single
        // thing Q lends.
        bool relationshipOnly;
        // Serves as input and as expected result: it decides whether Q is among the user's views,
        // and the check must return the same value.
        bool viewOfLender;
    };
    const RightsCase cases[] = {
        {"object lent, no view of the lender", false, false},
        {"object lent, a view of the lender", false, true},
        {"relationship lent, no view of the lender", true, false},
        {"relationship lent, a view of the lender", true, true},
    };
    for (const RightsCase& c : cases) {
        SCOPED_TRACE(c.name);
        newWorld();
        Scene scene(*world);
        const QString own = world->object(scene.PA);
        const QString from = world->occurrence(own, scene.MA);
        QString lent;
        if (c.relationshipOnly) {
            lent = world->connector(scene.QA, own, own);
            world->connectorOcc(lent, scene.MA, from, from);
        } else {
            lent = world->object(scene.QA);
            world->occurrence(lent, scene.MA);
        }
        world->loginUser(QStringLiteral("lucia"), {28}, c.viewOfLender ? QStringList{scene.P, scene.Q} : QStringList{scene.P});
        // Taken after the login, so the comparison covers just what the check does and not what
        // setting up the user may have written.
        const QString before = world->snapshot();
        EXPECT_EQ(check(scene.P), c.viewOfLender);
        if (c.viewOfLender) {
            EXPECT_EQ(world->groupOf(lent), scene.PR);
        } else {
            EXPECT_EQ(world->snapshot(), before);
        }
    }
}

// Uses its own kClassProject because check() would set the query. The lent object gives the check
// something to move, so an unchanged snapshot is not merely the result of having no work.
TEST_P(ProjectIntegrity, WithoutQueryNothingRuns)
{
    Scene scene(*world);
    world->occurrence(world->object(scene.QA), scene.MA);
    const QString before = world->snapshot();
    kClassProject project;
    EXPECT_FALSE(project.cCheckIntegrity(scene.P));
    EXPECT_EQ(world->snapshot(), before);
}

TEST_P(ProjectIntegrity, PassesTakeAThousandObjectsAndFiveHundredConnectorsAtATime)
{
    Scene scene(*world);
    QStringList objects;
    world->bulk([&] {
        const QString own = world->object(scene.PA);
        const QString ownOcc = world->occurrence(own, scene.MA);
        // 2500 lent objects need three passes at 1000 each, and the 600 lent connectors need two
        // at 500 each. The connectors join P's own object to itself, so they bring in no further
        // objects.
        for (int i = 0; i < 2500; ++i) {
            objects << world->object(scene.QA);
            world->occurrence(objects.last(), scene.MA);
        }
        for (int i = 0; i < 600; ++i)
            world->connectorOcc(world->connector(scene.QA, own, own), scene.MA, ownOcc, ownOcc);
    });
    kClassProject project;
    project.cSetQuery(&world->Services.qryPrintMain);
    project.DatabaseID = scene.P;
    // Found and moved per pass, objects plus connectors: 1000 + 500, then 1000 + 100, then 500 +
    // 0, then nothing left. The sum is 3100, which is 2500 objects and 600 connectors.
    const int expected[][2] = {{1500, 1500}, {1100, 1100}, {500, 500}, {0, 0}};
    world->bulk([&] {
        for (const auto& pass : expected) {
            // Starting at -1 shows that the pass sets both counts itself, even the last one that
            // finds nothing.
            int found = -1, moved = -1;
            project.FMoveOutsideItems(found, moved);
            EXPECT_EQ(found, pass[0]);
            EXPECT_EQ(moved, pass[1]);
        }
    });
    // Exactly 2500 and not 2501: P's own object is used in the same model but stays in its group
    // PA.
    EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE GroupID = ?"), {scene.PR}), 2500);
    EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbConnector WHERE GroupID = ?"), {scene.PR}), 600);
}

// Here the check itself must repeat its passes: at 1000 objects a pass, one pass would leave 1500
// of the 2500 in Q.
TEST_P(ProjectIntegrity, AllPassesOfOneCheckMoveEverything)
{
    Scene scene(*world);
    world->bulk([&] {
        for (int i = 0; i < 2500; ++i)
            world->occurrence(world->object(scene.QA), scene.MA);
    });
    EXPECT_TRUE(check(scene.P));
    EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE GroupID = ?"), {scene.PR}), 2500);
    EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE GroupID = ?"), {scene.QA}), 0);
}

TEST_P(ProjectIntegrity, AnObjectStillPointingIntoAnotherProjectCountsOnceAsNotMoved)
{
    Scene scene(*world);
    const QString lent = world->object(scene.QA);
    // The allocated model is a real model of Q, unlike the ids without a model in the table above,
    // so after the move the object still refers to the other project.
    world->exec(QStringLiteral("UPDATE dbObject SET ModelIDAlloc = ? WHERE ObjectID = ?"), {scene.MQ, lent});
    world->occurrence(lent, scene.MA);
    kClassProject project;
    project.cSetQuery(&world->Services.qryPrintMain);
    project.DatabaseID = scene.P;
    int found = -1, moved = -1;
    // The object does change its group, as the groupOf below shows, yet it counts as found 1 and
    // moved 0 and the pass returns false.
    EXPECT_FALSE(project.FMoveOutsideItems(found, moved));
    EXPECT_EQ(found, 1);
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(world->groupOf(lent), scene.PR);
    // The second pass looks for definitions outside P's groups, and the object now lies inside. It
    // is not found again although its allocated model is still Q's, so a repeated check can end.
    EXPECT_TRUE(project.FMoveOutsideItems(found, moved));
    EXPECT_EQ(found, 0);
}

TEST_P(ProjectIntegrity, AFailedStatementUndoesEveryMoveOfTheCheck)
{
    Scene scene(*world);
    // The object moves first in a pass; the connector's move then fails.
    const QString own = world->object(scene.PA);
    const QString lent = world->object(scene.QA);
    const QString from = world->occurrence(own, scene.MA);
    const QString to = world->occurrence(lent, scene.MA);
    world->connectorOcc(world->connector(scene.QA, own, lent), scene.MA, from, to);
    // Updates of dbObject still work, so the object's move succeeds before the connector's fails.
    // An unchanged snapshot then proves that the finished move was taken back as well.
    world->refuseUpdates(QStringLiteral("dbConnector"));
    const QString before = world->snapshot();
    EXPECT_FALSE(check(scene.P));
    EXPECT_EQ(world->snapshot(), before);
}

TEST_P(ProjectIntegrity, ALenderTheUserMayNotChangeKeepsEveryDefinition)
{
    Scene scene(*world);
    // A second lender beside Q, so that the user's views can cover one lender and miss the other.
    const QString third = world->project(QStringLiteral("Finanzas"));
    const QString thirdGroup = world->group(third, QStringLiteral("Caja"));
    world->occurrence(world->object(scene.QA), scene.MA);
    const QString fromThird = world->object(thirdGroup);
    world->occurrence(fromThird, scene.MA);
    const QString before = world->snapshot();

    // A view of the project and of one lender is not enough: the other lender would lose a
    // definition too.
    world->loginUser(QStringLiteral("ana"), {28}, {scene.P, scene.Q});
    EXPECT_FALSE(check(scene.P));
    EXPECT_EQ(world->snapshot(), before);

    // The same world serves again because the refused check left it unchanged; the added view of
    // the third project is what turns the result.
    world->loginUser(QStringLiteral("ana"), {28}, {scene.P, scene.Q, third});
    EXPECT_TRUE(check(scene.P));
    EXPECT_EQ(world->groupOf(fromThird), scene.PR);
}

TEST_P(ProjectIntegrity, TheRightToChangeEveryProjectNeedsNoViews)
{
    Scene scene(*world);
    const QString lent = world->object(scene.QA);
    world->occurrence(lent, scene.MA);
    // The view list is empty and 42 is added to the 28 that the other logins have alone. The lent
    // object is taken in although the user has no view even of P.
    world->loginUser(QStringLiteral("ana"), {28, 42}, {});
    EXPECT_TRUE(check(scene.P));
    EXPECT_EQ(world->groupOf(lent), scene.PR);
}

// A row without a group, on a repository whose tables allow it, changes nothing of what the check
// finds and does for the other rows: the lent object and relationship are found and taken in, the
// project's own object stays, and a user who may not change the lender is refused as before. A
// definition without a group lies outside the project's groups, so the check takes it in too.
TEST_P(ProjectIntegrity, ARowWithoutAGroupChangesNothingOfWhatTheCheckDoesForTheOthers)
{
    // The first variant must stay the one that adds nothing, since variants[0] supplies the
    // baseline for the others.
    struct Variant
    {
        const char* name;
        // Adds the row without a group; gives the definition the check must take in, if any.
        std::function<QString(Scene&, const QString& pOwnOcc)> add;
    };
    const Variant variants[] = {
        {"no such row", [](Scene&, const QString&) { return QString(); }},
        {"a group of the project without an id",
         [](Scene& s, const QString&) {
             // The group is created normally and loses its id afterwards. No definition lies in
             // it, so the variant returns an empty id and expects no extra find.
             s.w.exec(QStringLiteral("UPDATE dbGroup SET GroupID = NULL WHERE GroupID = ?"),
                      {s.w.group(s.P, QStringLiteral("Sin id"))});
             return QString();
         }},
        {"an object without a group used here",
         [](Scene& s, const QString&) {
             const QString bare = s.w.object(s.PA);
             s.w.occurrence(bare, s.MA);
             // The group is removed last, after the object and its occurrence exist. Once it is
             // null, nothing ties the object to P's group PA, so it counts as outside.
             s.w.exec(QStringLiteral("UPDATE dbObject SET GroupID = NULL WHERE ObjectID = ?"), {bare});
             return bare;
         }},
        {"a relationship without a group used here",
         [](Scene& s, const QString& pOwnOcc) {
             // The variant is handed the occurrence alone, so the object behind it is looked up to
             // serve as both ends of the connector.
             const QString own = s.w.text(QStringLiteral("SELECT ObjectID FROM dbObjectOcc WHERE ObjectOccID = ?"), {pOwnOcc});
             const QString bare = s.w.connector(s.PA, own, own);
             s.w.connectorOcc(bare, s.MA, pOwnOcc, pOwnOcc);
             s.w.exec(QStringLiteral("UPDATE dbConnector SET GroupID = NULL WHERE ConnectorID = ?"), {bare});
             return bare;
         }},
    };
    // What the check did, by the names of the groups the rows end in.
    struct Findings
    {
        // Each default is the opposite of what the baseline expects, or an impossible count, so a
        // field left unset makes a comparison fail.
        int found = -1;
        bool result = false;
        QStringList places;
        bool userResult = true;
        bool userMovedNothing = false;
    };
    // Builds the same rows in two worlds, first for the unrestricted check and then for a user
    // without a view of Q. The two output strings are written in the first run and just when the
    // variant names a definition; otherwise they keep what the caller passed.
    const auto findings = [&](const Variant& pVariant, QString* pTakenIn, QString* pTakenInGroup) {
        Findings f;
        for (const bool user : {false, true}) {
            newWorld();
            // Must come before the variant's add, whose updates set GroupID to null.
            world->allowNullGroups();
            Scene s(*world);
            const QString own = world->object(s.PA);
            const QString ownOcc = world->occurrence(own, s.MA);
            const QString lent = world->object(s.QA);
            const QString lentOcc = world->occurrence(lent, s.MA);
            const QString link = world->connector(s.QA, own, lent);
            world->connectorOcc(link, s.MA, ownOcc, lentOcc);
            const QString bare = pVariant.add(s, ownOcc);
            // Names a group by its role instead of its id, so that places found in separate worlds
            // can be compared as text.
            const auto name = [&](const QString& pId) {
                const QString group = world->groupOf(pId);
                return group == s.PR ? QStringLiteral("P's repository") : group == s.PA ? QStringLiteral("P's group")
                       : group == s.QA ? QStringLiteral("Q's group") : QStringLiteral("other: ") + group;
            };
            if (user) {
                world->loginUser(QStringLiteral("lucia"), {28}, {s.P});
                const QString before = world->snapshot();
                f.userResult = check(s.P);
                f.userMovedNothing = world->snapshot() == before;
                continue;
            }
            kClassProject project;
            project.cSetQuery(&world->Services.qryPrintMain);
            project.DatabaseID = s.P;
            int moved = -1;
            // A single pass gives the count of found items; its result is not used. The check
            // after it then handles whatever is left and supplies the result.
            project.FMoveOutsideItems(f.found, moved);
            f.result = check(s.P);
            f.places = QStringList{QStringLiteral("own ") + name(own), QStringLiteral("lent ") + name(lent),
                                   QStringLiteral("link ") + name(link)};
            if (!bare.isEmpty()) {
                *pTakenIn = bare;
                *pTakenInGroup = name(bare);
            }
        }
        return f;
    };
    QString none, noneGroup;
    const Findings base = findings(variants[0], &none, &noneGroup);
    EXPECT_EQ(base.found, 2);  // the lent object's occurrence and the relationship's
    EXPECT_TRUE(base.result);
    EXPECT_EQ(base.places, (QStringList{QStringLiteral("own P's group"), QStringLiteral("lent P's repository"),
                                        QStringLiteral("link P's repository")}));
    EXPECT_FALSE(base.userResult);
    EXPECT_TRUE(base.userMovedNothing);
    // Includes the baseline variant again, which shows that two runs on equal rows give equal
    // findings.
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        QString bare, bareGroup;
        const Findings f = findings(v, &bare, &bareGroup);
        // A variant that returns a definition adds one find: 2 + 1 = 3 for the object or the
        // relationship without a group, and 2 for the others.
        EXPECT_EQ(f.found, base.found + (bare.isEmpty() ? 0 : 1));
        EXPECT_EQ(f.result, base.result);
        EXPECT_EQ(f.places, base.places);
        EXPECT_EQ(f.userResult, base.userResult);
        EXPECT_EQ(f.userMovedNothing, base.userMovedNothing);
        if (!bare.isEmpty()) {
            EXPECT_EQ(bareGroup, QStringLiteral("P's repository")) << "a definition without a group is taken in";
        }
    }
}

// Each test above runs once per backend, and the backend's name becomes the end of the test's
// name, so one database can be chosen with a filter.
INSTANTIATE_TEST_SUITE_P(Databases, ProjectIntegrity, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& info) { return std::string(vimotest::dbBackendName(info.param)); });
