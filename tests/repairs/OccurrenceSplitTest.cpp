// One occurrence per BPMN gateway and event definition, with the gateway connector check as the
// oracle after every split: each connector occurrence keeps a definition naming the objects it
// joins.

#include "ToolsWorld.h"

#include "repairs/kClassGatewayCxnCheck.h"
#include "repairs/kClassOccSplit.h"

using toolstest::Backend;
using toolstest::ToolsWorld;
using toolstest::Writer;

namespace {

// The parameter is the database, so each TEST_P of this suite runs once on SQLite and once on
// MariaDB against the same expectations.
class OccSplit : public ::testing::TestWithParam<Backend>
{
};

// M1 and M2 (BPMN) hold the tasks OT1 (ST1 in M1) and OT2 (ST2 in M2); the test adds its gateway.
void splitBase(Writer& w)
{
    w.model("M1", "G1", nullptr, "Alta", 150, 1);
    w.model("M2", "G1", nullptr, "Baja", 150, 1);
    // Both tasks have type 190, just above the event range, so neither split command touches them
    // and they can serve as the fixed end of a connector.
    w.object("OT1", "GR", 190, "Revisar");
    w.object("OT2", "GR", 190, "Enviar");
    w.occurrence("ST1", "OT1", "M1", 190, 400, 100);
    w.occurrence("ST2", "OT2", "M2", 190, 400, 100);
}

// The gateway check's two counts, run through its menu entry.
QStringList checkCounts(ToolsWorld& pWorld)
{
    // The boxes are cleared first, so a test has to check the messages of its split before it
    // calls this.
    pWorld.boxes().clear();
    // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns a list.
    EXPECT_TRUE(pWorld.trigger("mnuHaldDatabaseEnsureCxnGateway"));
    return pWorld.boxes().texts();
}

// The origin comes first and the destination second. Both boxes appear even when there is nothing
// to report, so the check has to say 0 twice.
const QStringList kNoProblems{QStringLiteral("Quantidade de problemas na origem = 0"),
                              QStringLiteral("Quantidade de problemas no destino = 0")};

// The copies of the object: the definitions that now hold its former occurrences.
QStringList copiesOf(ToolsWorld& pWorld, const QStringList& pOccurrences)
{
    // The result keeps the order of the given occurrences: copies[0] belongs to the first id
    // passed in. The tests rely on this when they compare the ends of a connector.
    QStringList copies;
    for (const QString& occurrence : pOccurrences)
        copies << pWorld.one(QStringLiteral("SELECT ObjectID FROM dbObjectOcc WHERE ObjectOccID='%1'").arg(occurrence));
    return copies;
}

}  // namespace

TEST_P(OccSplit, AGatewayWithThreeOccurrencesBecomesThreeCopiesAndTheOriginalKeepsItsRow)
{
    ToolsWorld world(GetParam(), [](Writer& w) {
        splitBase(w);
        w.object("OG", "GR", 152, "¿Pedido 'completo'?");
        // Each value has a purpose: FreeText01 must not reach the copies, the empty LastChangeUser
        // must arrive as NULL, and 'orig-guid' must give way to the copy's own id.
        w.exec(QStringLiteral("UPDATE dbObject SET NamePosition=3, Identifier='G-1', Description='Decide', "
                              "LastChangeUser='', CreationGUID='orig-guid', CreationDate='2020-01-02 03:04:05', "
                              "LastChangeDate='2021-05-06 07:08:09', FreeText01='nota' WHERE ObjectID='OG'"));
        w.occurrence("SG1", "OG", "M1", 152, 200, 100, 50, 50);
        w.occurrence("SG2", "OG", "M1", 152, 600, 100, 50, 50);
        w.occurrence("SG3", "OG", "M2", 152, 200, 100, 50, 50);
    });
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    ASSERT_TRUE(world.trigger("mnuHaldDatabaseEnsureOccGateway"));
    // The count is one gateway definition, not its three occurrences or the three copies made of
    // it.
    EXPECT_EQ(world.boxes().texts(), QStringList{QStringLiteral("Duplicated gateways = 1")});

    const QStringList copies = copiesOf(world, {QStringLiteral("SG1"), QStringLiteral("SG2"), QStringLiteral("SG3")});
    // Putting the ids in a set drops repeats, so a size of 3 means that no two occurrences share a
    // definition.
    EXPECT_EQ(QSet<QString>(copies.begin(), copies.end()).size(), 3);
    for (const QString& copy : copies) {
        EXPECT_TRUE(copy.startsWith(QStringLiteral("O{")) && copy.size() == 39) << copy.toStdString();
        // Copied: the listed columns only; the insert's own GUID, NULL for the empty user.
        EXPECT_EQ(world.one(QStringLiteral("SELECT GroupID, ObjectType, Name, NamePosition, Identifier, Description, "
                                           "CreationUser, CreationDate, LastChangeUser, LastChangeMachine, "
                                           "LastChangeDate, FreeText01, FlagOpen FROM dbObject WHERE ObjectID='%1'")
                                .arg(copy)),
                  QStringLiteral("GR|152|¿Pedido 'completo'?|3|G-1|Decide|ana|2020-01-02 03:04:05|<null>|pc|"
                                 "2021-05-06 07:08:09|<null>|0"))
            << copy.toStdString();
        // A gateway copy takes its new id as CreationGUID. Event copies differ here: they keep the
        // GUID of their original.
        EXPECT_EQ(world.one(QStringLiteral("SELECT CreationGUID FROM dbObject WHERE ObjectID='%1'").arg(copy)), copy);
    }
    // The original hands over all of its occurrences, the first one included. Its row stays behind
    // without any, which is also why a later run no longer sees a duplicate.
    EXPECT_EQ(world.one(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectID='OG'")), QStringLiteral("0"));
    EXPECT_EQ(world.one(QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID='OG'")), QStringLiteral("¿Pedido 'completo'?"));
    EXPECT_EQ(checkCounts(world), kNoProblems);

    // A second run finds nothing.
    world.boxes().clear();
    // The census is compared as well as the message, so a second run that reported 0 but still
    // wrote something would fail.
    const QStringList before = world.census();
    ASSERT_TRUE(world.trigger("mnuHaldDatabaseEnsureOccGateway"));
    EXPECT_EQ(world.boxes().texts(), QStringList{QStringLiteral("Duplicated gateways = 0")});
    EXPECT_EQ(world.census(), before);
}

TEST_P(OccSplit, EachConnectorDefinitionGoesToTheCopyItsOccurrencesTouch)
{
    ToolsWorld world(GetParam(), [](Writer& w) {
        splitBase(w);
        // Connectors are given as id, origin object and destination object; their occurrences as
        // id, definition, model and the two object occurrences they join.
        w.object("OG", "GR", 150, "Gateway");
        w.occurrence("SG1", "OG", "M1", 150, 200, 100, 50, 50);
        w.occurrence("SG2", "OG", "M2", 150, 200, 100, 50, 50);
        // Two definitions, each shown once: the first at SG1, the second at SG2.
        w.connector("C1", "OG", "OT1");
        w.connectorOcc("X1", "C1", "M1", "SG1", "ST1");
        w.connector("C2", "OG", "OT2");
        w.connectorOcc("X2", "C2", "M2", "SG2", "ST2");
        // One definition into the gateway, without occurrence: it goes to the first copy.
        w.connector("C3", "OT1", "OG");
    });
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    ASSERT_TRUE(world.trigger("mnuHaldDatabaseEnsureOccGateway"));
    const QStringList copies = copiesOf(world, {QStringLiteral("SG1"), QStringLiteral("SG2")});
    // Only the end at the gateway is rewritten. C1 is drawn at SG1, so its origin becomes the copy
    // that took SG1, and the task at the other end stays OT1.
    EXPECT_EQ(world.one(QStringLiteral("SELECT ObjectIDOrigin, ObjectIDDestiny FROM dbConnector WHERE ConnectorID='C1'")),
              copies[0] + QStringLiteral("|OT1"));
    EXPECT_EQ(world.one(QStringLiteral("SELECT ObjectIDOrigin, ObjectIDDestiny FROM dbConnector WHERE ConnectorID='C2'")),
              copies[1] + QStringLiteral("|OT2"));
    // C3 has no drawing that could tell which copy it belongs to. The query finds the copy its
    // destination now names, and the test accepts either one, as long as it is not the original
    // OG.
    const QString firstCopy = world.one(QStringLiteral("SELECT ObjectID FROM dbObjectOcc WHERE ObjectOccID IN ('SG1','SG2') "
                                                       "AND ObjectID IN (SELECT ObjectIDDestiny FROM dbConnector WHERE ConnectorID='C3')"));
    EXPECT_TRUE(copies.contains(firstCopy)) << firstCopy.toStdString();
    // Each definition is needed by one copy at most, so none has to be duplicated and the three
    // stay three.
    EXPECT_EQ(world.one(QStringLiteral("SELECT COUNT(*) FROM dbConnector")), QStringLiteral("3"));
    EXPECT_EQ(world.rows(QStringLiteral("SELECT ConnectorOccID, ConnectorID FROM dbConnectorOcc ORDER BY 1")),
              (QStringList{QStringLiteral("X1|C1"), QStringLiteral("X2|C2")}));
    EXPECT_EQ(checkCounts(world), kNoProblems);
}

TEST_P(OccSplit, ADefinitionShownAtTwoCopiesBecomesTwoDefinitions)
{
    ToolsWorld world(GetParam(), [](Writer& w) {
        splitBase(w);
        w.object("OG", "GR", 156, "Complejo");
        w.occurrence("SG1", "OG", "M1", 156, 200, 100, 50, 50);
        w.occurrence("SG2", "OG", "M2", 156, 200, 100, 50, 50);
        // The task OT1 gets a second occurrence so that C1 can be drawn in M2 as well. A task is
        // not split, so both drawings keep OT1 as their destination.
        w.occurrence("ST1B", "OT1", "M2", 190, 400, 300);
        w.connector("C1", "OG", "OT1");
        // The text holds both an accent and double quotes, so a copy built with wrong quoting or
        // encoding would show. FreeText02 is copied here, whereas an object's FreeText01 is not.
        w.exec(QStringLiteral("UPDATE dbConnector SET Name='sí \"no\"', Description='Flujo', FreeText02='x' "
                              "WHERE ConnectorID='C1'"));
        w.connectorOcc("X1", "C1", "M1", "SG1", "ST1");
        w.connectorOcc("X2", "C1", "M2", "SG2", "ST1B");
    });
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    ASSERT_TRUE(world.trigger("mnuHaldDatabaseEnsureOccGateway"));
    const QStringList copies = copiesOf(world, {QStringLiteral("SG1"), QStringLiteral("SG2")});
    // The definition stays with the copy that took SG1. A new definition is made only for the
    // second copy, because one row cannot name two origins.
    EXPECT_EQ(world.one(QStringLiteral("SELECT ObjectIDOrigin FROM dbConnector WHERE ConnectorID='C1'")), copies[0]);
    const QString second = world.one(QStringLiteral("SELECT ConnectorID FROM dbConnectorOcc WHERE ConnectorOccID='X2'"));
    // A connector id has the form of an object id with C in front: 1 + 38 = 39 characters.
    EXPECT_TRUE(second.startsWith(QStringLiteral("C{")) && second.size() == 39) << second.toStdString();
    // The copy keeps the definition's data; its own id and creation GUID.
    EXPECT_EQ(world.one(QStringLiteral("SELECT ObjectIDOrigin, ObjectIDDestiny, Name, Description, FreeText02, GroupID, "
                                       "CreationGUID FROM dbConnector WHERE ConnectorID='%1'")
                            .arg(second)),
              copies[1] + QStringLiteral("|OT1|sí \"no\"|Flujo|x|GR|") + second);
    EXPECT_EQ(world.one(QStringLiteral("SELECT ConnectorID FROM dbConnectorOcc WHERE ConnectorOccID='X1'")), QStringLiteral("C1"));
    EXPECT_EQ(checkCounts(world), kNoProblems);
}

TEST_P(OccSplit, ARelationshipBetweenTwoSplitGatewaysNamesTheCopiesAtBothEnds)
{
    ToolsWorld world(GetParam(), [](Writer& w) {
        splitBase(w);
        w.object("OA", "GR", 151, "A");
        w.object("OB", "GR", 154, "B");
        for (const char* model : {"M1", "M2"}) {
            // The ids are built from the model name, for example "SA" + "M1" gives SAM1. The
            // temporary strings live until the end of the whole statement, so passing constData()
            // of a sum is valid for the call.
            const QByteArray m(model);
            w.occurrence(("SA" + m).constData(), "OA", model, 151, 100, 100, 50, 50);
            w.occurrence(("SB" + m).constData(), "OB", model, 154, 300, 100, 50, 50);
        }
        // One definition between two gateways that are both split: each end has to be rewritten,
        // and the second rewrite must also reach the definition copied for the first.
        w.connector("C1", "OA", "OB");
        w.connectorOcc("X1", "C1", "M1", "SAM1", "SBM1");
        w.connectorOcc("X2", "C1", "M2", "SAM2", "SBM2");
    });
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    ASSERT_TRUE(world.trigger("mnuHaldDatabaseEnsureOccGateway"));
    EXPECT_EQ(world.boxes().texts(), QStringList{QStringLiteral("Duplicated gateways = 2")});
    // Splitting OA makes one copy of C1 for the second model. At OB each of the two definitions is
    // then drawn at a single copy, so its destination is renamed and no third definition appears.
    EXPECT_EQ(world.one(QStringLiteral("SELECT COUNT(*) FROM dbConnector")), QStringLiteral("2"));
    // For X1 and X2 the query joins the definition with both object occurrences. The count is 1
    // only when the origin and the destination both name the objects actually drawn.
    for (const char* occurrence : {"X1", "X2"})
        EXPECT_EQ(world.one(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc x, dbConnector c, dbObjectOcc a, dbObjectOcc b "
                                           "WHERE x.ConnectorOccID='%1' AND c.ConnectorID=x.ConnectorID "
                                           "AND a.ObjectOccID=x.ObjectOccIDOrigin AND b.ObjectOccID=x.ObjectOccIDDestiny "
                                           "AND c.ObjectIDOrigin=a.ObjectID AND c.ObjectIDDestiny=b.ObjectID")
                                .arg(QLatin1String(occurrence))),
                  QStringLiteral("1"))
            << occurrence;
    EXPECT_EQ(checkCounts(world), kNoProblems);
}

TEST_P(OccSplit, AnEventWithThreeOccurrencesShowsItsFourCounts)
{
    ToolsWorld world(GetParam(), [](Writer& w) {
        splitBase(w);
        w.object("OE", "GR", 160, "Inicio");
        // The braces make the GUID easy to tell from a new id. The empty LastChangeMachine must
        // come out as NULL, as the empty user does for gateways.
        w.exec(QStringLiteral("UPDATE dbObject SET CreationGUID='{ORIGINAL}', LastChangeMachine='' WHERE ObjectID='OE'"));
        w.occurrence("SE1", "OE", "M1", 160, 100, 100, 48, 48);
        // This occurrence is stored with type 100, outside the event range, and still counts among
        // the three moved ones. The type of the object definition decides what is split, not the
        // type of the occurrence.
        w.occurrence("SE2", "OE", "M1", 100, 300, 100, 48, 48);
        w.occurrence("SE3", "OE", "M2", 160, 100, 100, 48, 48);
    });
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    ASSERT_TRUE(world.trigger("mnuHaldDatabaseEnsureOccEvent"));
    // The counts are the definitions split, the occurrences moved, and the connector ends
    // rewritten at the origin and at the destination. Without connectors the last two are 0.
    EXPECT_EQ(world.boxes().texts(),
              (QStringList{QStringLiteral("Duplicated events = 1"), QStringLiteral("Quantity of updates = 3"),
                           QStringLiteral("Quantity Origin = 0"), QStringLiteral("Quantity Destiny = 0")}));
    for (const QString& copy : copiesOf(world, {QStringLiteral("SE1"), QStringLiteral("SE2"), QStringLiteral("SE3")}))
        EXPECT_EQ(world.one(QStringLiteral("SELECT CreationGUID, LastChangeMachine FROM dbObject WHERE ObjectID='%1'").arg(copy)),
                  QStringLiteral("{ORIGINAL}|<null>"));
}

TEST_P(OccSplit, AnEventStartingTwoRelationshipsCountsTwoOrigins)
{
    ToolsWorld world(GetParam(), [](Writer& w) {
        splitBase(w);
        w.object("OE", "GR", 189, "Fin");
        w.occurrence("SE1", "OE", "M1", 189, 100, 100, 48, 48);
        w.occurrence("SE2", "OE", "M2", 189, 100, 100, 48, 48);
        w.connector("C1", "OE", "OT1");
        w.connectorOcc("X1", "C1", "M1", "SE1", "ST1");
        w.connector("C2", "OE", "OT2");
        w.connectorOcc("X2", "C2", "M2", "SE2", "ST2");
    });
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    ASSERT_TRUE(world.trigger("mnuHaldDatabaseEnsureOccEvent"));
    // One event with two occurrences gives two updates. C1 and C2 both start at it, so two origins
    // are rewritten and no destination.
    EXPECT_EQ(world.boxes().texts(),
              (QStringList{QStringLiteral("Duplicated events = 1"), QStringLiteral("Quantity of updates = 2"),
                           QStringLiteral("Quantity Origin = 2"), QStringLiteral("Quantity Destiny = 0")}));
    const QStringList copies = copiesOf(world, {QStringLiteral("SE1"), QStringLiteral("SE2")});
    EXPECT_EQ(world.one(QStringLiteral("SELECT ObjectIDOrigin FROM dbConnector WHERE ConnectorID='C2'")), copies[1]);
}

TEST_P(OccSplit, OnlyTheKindsTypeRangeIsSplit)
{
    // The values sit on both sides of each limit: gateways are 150 to 156 and events 160 to 189,
    // both ends included.
    const struct { bool events; int type; bool split; } cases[] = {
        {false, 149, false}, {false, 150, true}, {false, 156, true}, {false, 157, false},
        {true, 159, false},  {true, 160, true},  {true, 189, true},  {true, 190, false},
    };
    ToolsWorld world(GetParam(), [&](Writer& w) {
        splitBase(w);
        int n = 0;
        for (const auto& c : cases) {
            // The ids follow the position in the table: case 0 becomes object O0 with the
            // occurrences S0a and S0b. The loop that checks the result counts in the same way, so
            // both have to walk the cases in the same order.
            const QByteArray id = "O" + QByteArray::number(n);
            w.object(id.constData(), "GR", c.type, "x");
            w.occurrence(("S" + QByteArray::number(n) + "a").constData(), id.constData(), "M1", c.type, 100 + 60 * n, 300);
            // Every case gets two occurrences, which leaves the type as the only thing that can
            // keep an object from being split.
            w.occurrence(("S" + QByteArray::number(n) + "b").constData(), id.constData(), "M2", c.type, 100 + 60 * n, 300);
            ++n;
        }
        // One occurrence only: never split.
        w.object("OONE", "GR", 153, "solo");
        w.occurrence("SONE", "OONE", "M1", 153, 100, 500);
    });
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    // Both commands run before anything is checked, so a type outside both ranges has to survive
    // both of them.
    ASSERT_TRUE(world.trigger("mnuHaldDatabaseEnsureOccGateway"));
    ASSERT_TRUE(world.trigger("mnuHaldDatabaseEnsureOccEvent"));
    int n = 0;
    for (const auto& c : cases) {
        // A split object has given away both occurrences and keeps 0; one left alone still has its
        // 2.
        EXPECT_EQ(world.one(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectID='O%1'").arg(n)),
                  c.split ? QStringLiteral("0") : QStringLiteral("2"))
            << c.type;
        ++n;
    }
    EXPECT_EQ(world.one(QStringLiteral("SELECT ObjectID FROM dbObjectOcc WHERE ObjectOccID='SONE'")), QStringLiteral("OONE"));
}

TEST_P(OccSplit, AStatementFailingAtTheFifthMoveLeavesEveryRowAsItWasAndSaysWhy)
{
    ToolsWorld world(GetParam(), [](Writer& w) {
        splitBase(w);
        // Two gateways with three occurrences each make six moves. The fifth comes after one
        // gateway's worth of moves has gone through, so the rollback has to cover finished work as
        // well.
        for (const char* id : {"OA", "OB"}) {
            w.object(id, "GR", 150, id);
            for (int i = 0; i < 3; ++i)
                w.occurrence((QByteArray("S") + id + QByteArray::number(i)).constData(), id, i < 2 ? "M1" : "M2", 150,
                             100 + 100 * i, 300, 50, 50);
        }
        w.connector("C1", "OA", "OB");
        w.connectorOcc("X1", "C1", "M1", "SOA0", "SOB0");
    });
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    if (GetParam() == Backend::SQLite) {
        // On SQLite the trigger keeps its count in a table, as there are no session variables to
        // hold it. The table must have its row before the trigger exists, or the UPDATE inside
        // would change nothing and the limit would never be reached.
        ASSERT_TRUE(world.exec(QStringLiteral("CREATE TABLE moveCount (n INTEGER)")));
        ASSERT_TRUE(world.exec(QStringLiteral("INSERT INTO moveCount VALUES (0)")));
        // The trigger runs once per row, so it counts moved rows and not statements. The fifth
        // move is caught even when one statement moves several occurrences.
        ASSERT_TRUE(world.exec(QStringLiteral(
            "CREATE TRIGGER failFifthMove BEFORE UPDATE OF ObjectID ON dbObjectOcc BEGIN "
            "UPDATE moveCount SET n = n + 1; SELECT RAISE(ABORT, 'fifth move refused') WHERE (SELECT n FROM moveCount) >= 5; END")));
    } else {
        // This trigger fires on an update of any column, so it compares the old and new ObjectID
        // to count real moves alone. @moves starts as NULL, which COALESCE turns into 0 for the
        // first one.
        ASSERT_TRUE(world.exec(QStringLiteral(
            "CREATE TRIGGER failFifthMove BEFORE UPDATE ON dbObjectOcc FOR EACH ROW BEGIN "
            "IF NEW.ObjectID <> OLD.ObjectID THEN SET @moves = COALESCE(@moves, 0) + 1; "
            "IF @moves >= 5 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'fifth move refused'; END IF; END IF; END")));
    }
    const QStringList before = world.census();
    ASSERT_TRUE(world.trigger("mnuHaldDatabaseEnsureOccGateway"));
    // The count is shown before the writing starts, so it appears even though the split then
    // fails.
    EXPECT_EQ(world.boxes().plain(), QStringList{QStringLiteral("Duplicated gateways = 2")});
    EXPECT_EQ(world.boxes().errors(), QStringList{QStringLiteral("Could not update the gateway occurrence")});
    // Equal censuses mean that new object rows, moved occurrences and the rewritten connector were
    // all undone, not just the statement that failed.
    EXPECT_EQ(world.census(), before);
}

TEST_P(OccSplit, AnotherUsersFreshLockOnAnAffectedModelRefusesTheSplitByName)
{
    ToolsWorld world(GetParam(), [](Writer& w) {
        splitBase(w);
        w.object("OG", "GR", 150, "G");
        w.occurrence("SG1", "OG", "M1", 150, 200, 100, 50, 50);
        w.occurrence("SG2", "OG", "M2", 150, 200, 100, 50, 50);
    });
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    // Only M2 is locked. One locked model among those the split would change is enough to refuse
    // all of it, M1's share included.
    ASSERT_TRUE(world.lockByOther("M2"));
    // Taken after the lock is set, so the lock itself cannot appear as a difference.
    const QStringList before = world.census();
    ASSERT_TRUE(world.trigger("mnuHaldDatabaseEnsureOccGateway"));
    // The size is asserted because the next lines index the boxes directly. On failure the texts
    // shown are printed.
    ASSERT_EQ(world.boxes().Shown.size(), size_t(2)) << world.boxes().texts().join(u'|').toStdString();
    EXPECT_EQ(world.boxes().Shown[0].Text, QStringLiteral("Duplicated gateways = 1"));
    // The message names the model by its title, "Baja", not by its id M2, and the next check wants
    // the user and machine holding the lock.
    EXPECT_TRUE(world.boxes().Shown[1].Text.contains(QStringLiteral("El modelo Baja")));
    EXPECT_TRUE(world.boxes().Shown[1].Text.contains(QStringLiteral("bruno (pc-bruno)")));
    EXPECT_EQ(world.census(), before);
}

TEST_P(OccSplit, TheOpenModelIsSavedBeforeAndLoadedAgainAfter)
{
    ToolsWorld world(GetParam(), [](Writer& w) {
        splitBase(w);
        w.object("OG", "GR", 150, "G");
        w.occurrence("SG1", "OG", "M1", 150, 200, 100, 50, 50);
        w.occurrence("SG2", "OG", "M2", 150, 200, 100, 50, 50);
        w.connector("C1", "OG", "OT1");
        w.connectorOcc("X1", "C1", "M1", "SG1", "ST1");
    });
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    ASSERT_TRUE(world.open("M1"));
    // An unsaved move of the task.
    ASSERT_TRUE(world.client().nudge(QStringLiteral("ST1")));
    // The position is read after the move and before the command, so it can be compared with what
    // the window shows once it has loaded the model again.
    const int left = world.client().object(QStringLiteral("ST1"))->Left;
    ASSERT_TRUE(world.trigger("mnuHaldDatabaseEnsureOccGateway"));
    EXPECT_EQ(world.boxes().texts(), QStringList{QStringLiteral("Duplicated gateways = 1")});
    const QString copy = copiesOf(world, {QStringLiteral("SG1")}).front();
    // The move reached the repository, and the window shows the split objects.
    EXPECT_NE(world.one(QStringLiteral("SELECT PositionX FROM dbObjectOcc WHERE ObjectOccID='ST1'")), QStringLiteral("400"));
    ASSERT_NE(world.model(), nullptr);
    // Loading again must leave the model unchanged in the window; otherwise the user would be
    // asked to deal with edits never made.
    EXPECT_FALSE(world.model()->Changed);
    // The window has to hold the copy's id by now. If it still held OG, a later save could write
    // the original back over the split.
    EXPECT_EQ(world.client().object(QStringLiteral("SG1"))->cObjectID, copy);
    EXPECT_EQ(world.client().object(QStringLiteral("ST1"))->Left, left);
    // The window's next save keeps the relationship on the copy.
    ASSERT_TRUE(world.client().nudge(QStringLiteral("SG1")));
    ASSERT_TRUE(world.mdi().FModelSaveClose(world.model(), false));
    // The save came from the window's own data, so this shows that the connector in memory was
    // renewed along with the object.
    EXPECT_EQ(world.one(QStringLiteral("SELECT ObjectIDOrigin FROM dbConnector WHERE ConnectorID='C1'")), copy);
    EXPECT_EQ(checkCounts(world), kNoProblems);
}

TEST_P(OccSplit, ACopyMadeAtOneEndIsSplitAgainAtTheOther)
{
    // C1 joins OA and OB in one model, three times: at OA two copies take it, and at OB the
    // first of them again, so that one copy is made of a definition whose origin names a copy.
    ToolsWorld world(GetParam(), [](Writer& w) {
        splitBase(w);
        // Types 160 and 161 are both events, so one run of the event command splits both ends of
        // C1.
        w.object("OA", "GR", 160, "A");
        w.object("OB", "GR", 161, "B");
        w.occurrence("SA1", "OA", "M1", 160, 100, 100, 48, 48);
        w.occurrence("SA2", "OA", "M1", 160, 100, 300, 48, 48);
        w.occurrence("SB1", "OB", "M1", 161, 300, 100, 48, 48);
        w.occurrence("SB2", "OB", "M1", 161, 300, 300, 48, 48);
        w.connector("C1", "OA", "OB");
        // X1 and X2 leave from SA1 and X3 from SA2; X1 arrives at SB1, the other two at SB2. The
        // three drawings thus join three different pairs of occurrences.
        w.connectorOcc("X1", "C1", "M1", "SA1", "SB1");
        w.connectorOcc("X2", "C1", "M1", "SA1", "SB2");
        w.connectorOcc("X3", "C1", "M1", "SA2", "SB2");
    });
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    ASSERT_TRUE(world.trigger("mnuHaldDatabaseEnsureOccEvent"));
    // Four occurrences move. At OA, C1 stays with SA1 and a copy goes to SA2: two origins. At OB,
    // C1 stays with SB1, a new copy serves X2, and the copy made at OA has its destination
    // renamed: three destinations.
    EXPECT_EQ(world.boxes().texts(),
              (QStringList{QStringLiteral("Duplicated events = 2"), QStringLiteral("Quantity of updates = 4"),
                           QStringLiteral("Quantity Origin = 2"), QStringLiteral("Quantity Destiny = 3")}));
    EXPECT_EQ(world.one(QStringLiteral("SELECT COUNT(*) FROM dbConnector")), QStringLiteral("3"));
    // Each connector occurrence on its own definition, which names the copies it joins.
    EXPECT_EQ(world.rows(QStringLiteral("SELECT x.ConnectorOccID, CASE WHEN x.ConnectorID = 'C1' THEN 'C1' ELSE 'copy' END, "
                                        "CASE WHEN c.CreationGUID = c.ConnectorID THEN 'own' ELSE c.CreationGUID END "
                                        "FROM dbConnectorOcc x JOIN dbConnector c ON c.ConnectorID = x.ConnectorID "
                                        "JOIN dbObjectOcc a ON a.ObjectOccID = x.ObjectOccIDOrigin AND a.ObjectID = c.ObjectIDOrigin "
                                        "JOIN dbObjectOcc b ON b.ObjectOccID = x.ObjectOccIDDestiny AND b.ObjectID = c.ObjectIDDestiny "
                                        "ORDER BY 1")),
              (QStringList{QStringLiteral("X1|C1|own"), QStringLiteral("X2|copy|own"), QStringLiteral("X3|copy|own")}));
    // Three drawings and three different definitions: X2 and X3 both show up as 'copy' above, and
    // this proves that they do not share one.
    EXPECT_EQ(world.one(QStringLiteral("SELECT COUNT(DISTINCT ConnectorID) FROM dbConnectorOcc")), QStringLiteral("3"));
}

namespace {

// The value holds an apostrophe and one backslash. SQLite takes a backslash in a text literal as
// it stands, while MariaDB by default reads it as an escape, so text pasted into a statement would
// be damaged on one of them.
const QString kQuoted = QStringLiteral("O'Brien \\ x");

// 520 events (more than a batch) shown in M1 and M2, each starting a relationship to a task that
// is shown at both its occurrences, and every second one a relationship to the next event.
void manyEvents(Writer& w)
{
    splitBase(w);
    w.occurrence("ST1B", "OT1", "M2", 190, 400, 300);
    for (int i = 0; i < 520; ++i) {
        // The number is padded to three digits, so an event id always has four characters, such as
        // E007. The checks depend on it when they cut the event id out of an occurrence id: the
        // first four characters of "E007a".
        const QByteArray n = QByteArray::number(i).rightJustified(3, '0');
        const QByteArray e = "E" + n;
        // The remainder runs through 0 to 29, so the types 160 to 189 all occur and a copy given a
        // fixed type would be noticed.
        w.object(e.constData(), "GR", 160 + i % 30, kQuoted);
        w.occurrence((e + "a").constData(), e.constData(), "M1", 160, 100, 100 + i, 48, 48);
        w.occurrence((e + "b").constData(), e.constData(), "M2", 160, 100, 100 + i, 48, 48);
        w.connector(("C" + n).constData(), e.constData(), "OT1");
        // The occurrence id contains the id of its definition: four characters from the second on
        // turn "XC007a" into "C007". This is how the test finds out which drawing kept the
        // original definition.
        w.connectorOcc(("XC" + n + "a").constData(), ("C" + n).constData(), "M1", (e + "a").constData(), "ST1");
        w.connectorOcc(("XC" + n + "b").constData(), ("C" + n).constData(), "M2", (e + "b").constData(), "ST1B");
        // Even numbers only, so the events form separate pairs: E000 to E001, E002 to E003, up to
        // E518 to E519. That gives 260 D definitions beside the 520 C ones, and i + 1 never passes
        // the last event.
        if (i % 2 == 0) {
            const QByteArray next = "E" + QByteArray::number(i + 1).rightJustified(3, '0');
            w.connector(("D" + n).constData(), e.constData(), next.constData());
            w.connectorOcc(("XD" + n + "a").constData(), ("D" + n).constData(), "M1", (e + "a").constData(),
                           (next + "a").constData());
            w.connectorOcc(("XD" + n + "b").constData(), ("D" + n).constData(), "M2", (e + "b").constData(),
                           (next + "b").constData());
        }
    }
    // The text is bound as a parameter and so arrives unchanged on both databases. The pattern
    // 'E%' leaves out the two tasks, whose ids start with O.
    w.exec(QStringLiteral("UPDATE dbObject SET Description=:Text, Identifier=:Text, LastChangeUser='', "
                          "CreationDate='2020-01-02 03:04:05', CreationGUID=:Text WHERE ObjectID LIKE 'E%'"),
           {{QStringLiteral("Text"), kQuoted}});
    w.exec(QStringLiteral("UPDATE dbConnector SET Name=:Text, Description=:Text"), {{QStringLiteral("Text"), kQuoted}});
}

}  // namespace

TEST_P(OccSplit, MoreEventsThanABatchAreSplitAsOneByOneWithTheirTextsAsWritten)
{
    ToolsWorld world(GetParam(), manyEvents);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    // Each event is split into two copies, so 520 events give 1040 moves. Origins are 520 C and
    // 260 D definitions, each with its copy: 780 x 2 = 1560. Destinations are the D definitions
    // alone: 260 x 2 = 520.
    ASSERT_TRUE(world.trigger("mnuHaldDatabaseEnsureOccEvent"));
    // C: two origins each; D: two origins at its first event, then both copies one destiny each.
    EXPECT_EQ(world.boxes().texts(),
              (QStringList{QStringLiteral("Duplicated events = 520"), QStringLiteral("Quantity of updates = 1040"),
                           QStringLiteral("Quantity Origin = 1560"), QStringLiteral("Quantity Destiny = 520")}));
    // Every occurrence on a copy of its own, every copy with the original's data byte for byte.
    EXPECT_EQ(world.one(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT ObjectID) FROM dbObjectOcc WHERE ObjectOccID LIKE 'E%'")),
              QStringLiteral("1040|1040"));
    // Grouping by all the copied columns has to give a single row. One copy with a differing text,
    // date or GUID would open a second group and lower the count of 1040.
    EXPECT_EQ(world.rows(QStringLiteral("SELECT o.Name, o.Description, o.Identifier, o.CreationGUID, o.CreationDate, "
                                        "o.LastChangeUser, o.CreationUser, o.NamePosition, o.FlagOpen, COUNT(*) "
                                        "FROM dbObjectOcc s JOIN dbObject o ON o.ObjectID = s.ObjectID "
                                        "WHERE s.ObjectOccID LIKE 'E%' "
                                        "GROUP BY o.Name, o.Description, o.Identifier, o.CreationGUID, o.CreationDate, "
                                        "o.LastChangeUser, o.CreationUser, o.NamePosition, o.FlagOpen")),
              QStringList{kQuoted + u'|' + kQuoted + u'|' + kQuoted + u'|' + kQuoted
                          + QStringLiteral("|2020-01-02 03:04:05|<null>|ana|1|0|1040")});
    // Each copy keeps its original's type.
    EXPECT_EQ(world.one(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc s JOIN dbObject o ON o.ObjectID = s.ObjectID "
                                       "JOIN dbObject e ON e.ObjectID = SUBSTR(s.ObjectOccID, 1, 4) "
                                       "WHERE s.ObjectOccID LIKE 'E%' AND o.ObjectType = e.ObjectType AND o.ObjectID LIKE 'O{%'")),
              QStringLiteral("1040"));
    // The originals keep their rows.
    EXPECT_EQ(world.rows(QStringLiteral("SELECT Name, Description, COUNT(*) FROM dbObject WHERE ObjectID LIKE 'E%' "
                                        "GROUP BY Name, Description")),
              QStringList{kQuoted + u'|' + kQuoted + QStringLiteral("|520")});
    // 780 definitions and one copy of each: every connector occurrence on its own, naming the
    // objects it joins, with the texts of the definition it comes from.
    EXPECT_EQ(world.one(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT ConnectorID) FROM dbConnectorOcc")),
              QStringLiteral("1560|1560"));
    // The joins keep a connector occurrence only if both ends agree with its definition. All 1560
    // have to come through, so a single wrong end lowers the count.
    EXPECT_EQ(world.one(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc x JOIN dbConnector c ON c.ConnectorID = x.ConnectorID "
                                       "JOIN dbObjectOcc a ON a.ObjectOccID = x.ObjectOccIDOrigin AND a.ObjectID = c.ObjectIDOrigin "
                                       "JOIN dbObjectOcc b ON b.ObjectOccID = x.ObjectOccIDDestiny AND b.ObjectID = c.ObjectIDDestiny")),
              QStringLiteral("1560"));
    // One group again: originals and copies have the same texts, group and type, 780 + 780 = 1560
    // rows.
    EXPECT_EQ(world.rows(QStringLiteral("SELECT Name, Description, GroupID, ConnectorType, COUNT(*) FROM dbConnector "
                                        "GROUP BY Name, Description, GroupID, ConnectorType")),
              QStringList{kQuoted + u'|' + kQuoted + QStringLiteral("|GR|1|1560")});
    // The first occurrence keeps the definition, the copy takes the second.
    EXPECT_EQ(world.one(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ConnectorID = SUBSTR(ConnectorOccID, 2, 4) "
                                       "AND ConnectorOccID LIKE '%a'")),
              QStringLiteral("780"));
    // The copies are known by their "C{" ids, which the test data never uses, and each has its own
    // id as CreationGUID.
    EXPECT_EQ(world.one(QStringLiteral("SELECT COUNT(*) FROM dbConnector WHERE ConnectorID LIKE 'C{%' AND CreationGUID = ConnectorID")),
              QStringLiteral("780"));

    world.boxes().clear();
    ASSERT_TRUE(world.trigger("mnuHaldDatabaseEnsureOccEvent"));
    // The originals have no occurrence left and each copy has exactly one, so nothing qualifies as
    // a duplicate any more.
    EXPECT_EQ(world.boxes().texts(), QStringList{QStringLiteral("Duplicated events = 0")});
}

TEST_P(OccSplit, AStatementFailingInALaterBatchLeavesEveryRowAsItWas)
{
    ToolsWorld world(GetParam(), manyEvents);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    // The move of the 361st event's first occurrence fails: past the first batch of moves.
    if (GetParam() == Backend::SQLite) {
        // The condition names a single row, so all moves before it succeed. ABORT cancels the
        // failing statement alone; the batches already done go back only if one transaction spans
        // all of them.
        ASSERT_TRUE(world.exec(QStringLiteral(
            "CREATE TRIGGER failLateMove BEFORE UPDATE OF ObjectID ON dbObjectOcc WHEN OLD.ObjectOccID = 'E360a' BEGIN "
            "SELECT RAISE(ABORT, 'late move refused'); END")));
    } else {
        // The id is tested together with a change of ObjectID, so an update of another column in
        // that row would not set it off.
        ASSERT_TRUE(world.exec(QStringLiteral(
            "CREATE TRIGGER failLateMove BEFORE UPDATE ON dbObjectOcc FOR EACH ROW BEGIN "
            "IF OLD.ObjectOccID = 'E360a' AND NEW.ObjectID <> OLD.ObjectID THEN "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'late move refused'; END IF; END")));
    }
    const QStringList before = world.census();
    ASSERT_TRUE(world.trigger("mnuHaldDatabaseEnsureOccEvent"));
    EXPECT_EQ(world.boxes().plain(), QStringList{QStringLiteral("Duplicated events = 520")});
    // One error box for the whole run, whichever batch failed, and no counts of updates, origins
    // or destinations after it.
    EXPECT_EQ(world.boxes().errors(), QStringList{QStringLiteral("Could not update the event occurrence")});
    EXPECT_EQ(world.census(), before);
}

// An object row stored twice and occurrences and relationships naming their object in lower
// case: each object counts the occurrences and relationships its own reads found, as each
// database matches ids, and a row listed twice is split once.
TEST_P(OccSplit, RowsStoredTwiceOrNamedInAnotherCaseSplitAsTheirOwnReadsFindThem)
{
    // The two databases part ways here: under its usual collations MariaDB treats 'oe' and 'OE' as
    // equal, while SQLite compares them letter by letter.
    const bool server = GetParam() == Backend::MariaDB;
    ToolsWorld world(GetParam(), [](Writer& w) {
        splitBase(w);
        w.object("OE", "GR", 160, "Inicio");
        // Copying the row onto itself gives two identical rows with the same id, so a read of the
        // objects lists OE twice.
        w.exec(QStringLiteral("INSERT INTO dbObject SELECT * FROM dbObject WHERE ObjectID='OE'"));
        w.occurrence("SE1", "oe", "M1", 160, 100, 100, 48, 48);
        w.occurrence("SE2", "OE", "M2", 160, 100, 100, 48, 48);
        w.connector("C1", "oe", "OT1");
        w.connectorOcc("X1", "C1", "M1", "SE1", "ST1");
        // Stored twice, shown once: never a duplicate.
        w.object("OD", "GR", 150, "Solo");
        w.exec(QStringLiteral("INSERT INTO dbObject SELECT * FROM dbObject WHERE ObjectID='OD'"));
        w.occurrence("SD1", "OD", "M1", 150, 300, 100, 50, 50);
    });
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    ASSERT_TRUE(world.trigger("mnuHaldDatabaseEnsureOccGateway"));
    // OD has two rows and one occurrence. Counting the rows of a join between the two tables would
    // give 2 and split it; its occurrences have to be counted by themselves.
    EXPECT_EQ(world.boxes().texts(), QStringList{QStringLiteral("Duplicated gateways = 0")});
    EXPECT_EQ(world.one(QStringLiteral("SELECT ObjectID FROM dbObjectOcc WHERE ObjectOccID='SD1'")), QStringLiteral("OD"));
    world.boxes().clear();
    ASSERT_TRUE(world.trigger("mnuHaldDatabaseEnsureOccEvent"));
    if (server) {
        // Both rows of OE are listed, hence 2 events. The occurrences are moved once all the same:
        // 2 updates and 1 origin, not twice as many.
        EXPECT_EQ(world.boxes().texts(),
                  (QStringList{QStringLiteral("Duplicated events = 2"), QStringLiteral("Quantity of updates = 2"),
                               QStringLiteral("Quantity Origin = 1"), QStringLiteral("Quantity Destiny = 0")}));
        const QStringList copies = copiesOf(world, {QStringLiteral("SE1"), QStringLiteral("SE2")});
        EXPECT_EQ(QSet<QString>(copies.begin(), copies.end()).size(), 2);
        EXPECT_FALSE(copies.contains(QStringLiteral("OE")));
        EXPECT_EQ(world.one(QStringLiteral("SELECT ObjectIDOrigin FROM dbConnector WHERE ConnectorID='C1'")), copies[0]);
        // A count of 2 means one row per copy. The doubled row of the original must not be carried
        // over into the new objects.
        EXPECT_EQ(world.one(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectID IN ('%1', '%2')").arg(copies[0], copies[1])),
                  QStringLiteral("2"));
        EXPECT_EQ(checkCounts(world), kNoProblems);
    } else {
        // For SQLite SE1 belongs to 'oe' and not to 'OE', which leaves OE with one occurrence and
        // nothing to split.
        EXPECT_EQ(world.boxes().texts(), QStringList{QStringLiteral("Duplicated events = 0")});
        EXPECT_EQ(world.one(QStringLiteral("SELECT ObjectID FROM dbObjectOcc WHERE ObjectOccID='SE1'")), QStringLiteral("oe"));
    }
    // Both stored rows of the original stay on either database: a split takes occurrences away
    // from an object, but deletes no object.
    EXPECT_EQ(world.one(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectID='OE'")), QStringLiteral("2"));
}

INSTANTIATE_TEST_SUITE_P(Backends, OccSplit, ::testing::Values(Backend::SQLite, Backend::MariaDB),
                         [](const ::testing::TestParamInfo<Backend>& pInfo) {
                             // The backend's name becomes the end of the test's name. Google Test
                             // accepts only letters, digits and underscores there, and the names
                             // must differ from each other.
                             return std::string(modelopentest::backendName(pInfo.param));
                         });

TEST(OccSplitLimit, TheFourThousandAndFirstDuplicatedGatewayIsLeftForTheNextRun)
{
    ToolsWorld world(Backend::SQLite, [](Writer& w) {
        w.model("M1", "G1", nullptr, "Grande", 150, 1);
        // Written as whole statements: 4001 gateways of two occurrences each.
        w.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4001) "
                              "INSERT INTO dbObject (ObjectID, GroupID, Name, ObjectType, FlagOpen) "
                              "SELECT 'OG' || i, 'GR', 'G' || i, 150, 0 FROM n"));
        // Integer division pairs the occurrences: i = 1 and 2 give gateway 1, 3 and 4 give gateway
        // 2, and 8001 and 8002 give gateway 4001.
        w.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 8002) "
                              "INSERT INTO dbObjectOcc (ObjectOccID, ObjectID, ModelID, ObjectOccType, PositionX, PositionY, "
                              "SizeX, SizeY, Color, FlagOpen) SELECT 'S' || i, 'OG' || ((i + 1) / 2), 'M1', 150, i, 0, 50, 50, 0, 0 FROM n"));
    });
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    ASSERT_TRUE(world.trigger("mnuHaldDatabaseEnsureOccGateway"));
    // The warning comes first and the count after it. The count is the capped 4000, so it tells
    // how many are split in this run and not how many were found.
    EXPECT_EQ(world.boxes().texts(), (QStringList{QStringLiteral("Duplicated gateways limit exceeded - Limit is 4000"),
                                                  QStringLiteral("Duplicated gateways = 4000")}));
    // The two occurrences left are those of the one gateway beyond the limit. It is left out as a
    // whole, never half split.
    EXPECT_EQ(world.one(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectID LIKE 'OG%'")), QStringLiteral("2"));
    // 4000 gateways with two occurrences each make 8000 copies.
    EXPECT_EQ(world.one(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectID LIKE 'O{%'")), QStringLiteral("8000"));
    world.boxes().clear();
    ASSERT_TRUE(world.trigger("mnuHaldDatabaseEnsureOccGateway"));
    EXPECT_EQ(world.boxes().texts(), QStringList{QStringLiteral("Duplicated gateways = 1")});
    EXPECT_EQ(world.one(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectID LIKE 'OG%'")), QStringLiteral("0"));
}

TEST(GatewayCxnCheck, CountsEachEndWhoseDefinitionNamesAnotherObject)
{
    ToolsWorld world(Backend::SQLite, [](Writer& w) {
        splitBase(w);
        // OG and OH have the lowest and the highest gateway type, 150 and 156, and OX lies just
        // below with 149, so the limits of the check are tested along with its counting.
        w.object("OG", "GR", 150, "G");
        w.object("OH", "GR", 156, "H");
        w.object("OX", "GR", 149, "no gateway");
        w.occurrence("SG", "OG", "M1", 150, 100, 100, 50, 50);
        w.occurrence("SH", "OH", "M1", 156, 200, 300, 50, 50);
        w.occurrence("SX", "OX", "M1", 149, 300, 300, 50, 50);
        // Right at both ends: not counted.
        w.connector("C1", "OG", "OT1");
        w.connectorOcc("X1", "C1", "M1", "SG", "ST1");
        // Origin names another object: counted at the origin.
        w.connector("C2", "OT2", "OT1");
        w.connectorOcc("X2", "C2", "M1", "SG", "ST1");
        // Gateway to gateway, both ends wrong: counted in both passes.
        w.connector("C3", "OT1", "OT2");
        // SG belongs to OG and SH to OH, but C3 names the two tasks. Both ends are gateways, so
        // this one drawing adds 1 to each count.
        w.connectorOcc("X3", "C3", "M1", "SG", "SH");
        // No definition row: counted (at the destination, SH).
        w.connectorOcc("X4", "CMISSING", "M1", "ST1", "SH");
        // Letter case differs: counted at the destination.
        w.connector("C5", "OT1", "oh");
        // X5 starts at a task, and the check looks at gateway ends alone, so it can count only at
        // its destination. There 'oh' and 'OH' are taken as different ids.
        w.connectorOcc("X5", "C5", "M1", "ST1", "SH");
        // Wrong ends at an object of type 149: never counted.
        w.connector("C6", "OT2", "OT2");
        w.connectorOcc("X6", "C6", "M1", "SX", "SX");
    });
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    const QStringList before = world.census();
    // Origins: X2 and X3, which makes 2. Destinations: X3, X4 and X5, which makes 3.
    EXPECT_EQ(checkCounts(world), (QStringList{QStringLiteral("Quantidade de problemas na origem = 2"),
                                               QStringLiteral("Quantidade de problemas no destino = 3")}));
    // The check reports and repairs nothing, so the data has to be the same after it.
    EXPECT_EQ(world.census(), before);
}

TEST(GatewayCxnCheck, AfterThePartsOwnSplitOneOriginWouldMismatch)
{
    // What a split that moves every definition to the first copy leaves: the check sees it.
    ToolsWorld world(Backend::SQLite, [](Writer& w) {
        splitBase(w);
        w.object("OG1", "GR", 150, "G");
        w.object("OG2", "GR", 150, "G");
        w.occurrence("SG1", "OG1", "M1", 150, 200, 100, 50, 50);
        w.occurrence("SG2", "OG2", "M2", 150, 200, 100, 50, 50);
        w.connector("C1", "OG1", "OT1");
        w.connectorOcc("X1", "C1", "M1", "SG1", "ST1");
        // C2 names OG1, but its drawing starts at SG2, which belongs to OG2. This is the one wrong
        // end in the data.
        w.connector("C2", "OG1", "OT2");
        w.connectorOcc("X2", "C2", "M2", "SG2", "ST2");
    });
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    // This shows that the check used after each split can really fail: a connector left on the
    // wrong copy gives 1, not 0. The destinations are tasks and do not count.
    EXPECT_EQ(checkCounts(world), (QStringList{QStringLiteral("Quantidade de problemas na origem = 1"),
                                               QStringLiteral("Quantidade de problemas no destino = 0")}));
}

TEST(GatewayCxnCheck, AFailedReadShowsTheReasonInAnErrorBoxAfterTheBoxesAlreadyShown)
{
    ToolsWorld world(Backend::SQLite, [](Writer& w) { splitBase(w); });
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    // The destination pass needs a column the table no longer has.
    kClassGatewayCxnCheck check(&world.services().qryMain);
    // The count works while the table is whole, so the failure that follows can come only from the
    // renamed column.
    EXPECT_EQ(check.cCountProblems(true), 0);
    // The origin pass does not need this column and still gives its result. The destination pass
    // is the one that fails.
    ASSERT_TRUE(world.exec(QStringLiteral("ALTER TABLE dbConnectorOcc RENAME COLUMN ObjectOccIDDestiny TO Gone")));
    // Two boxes in all: the origin count, shown before the failure, and the error in place of the
    // destination count. A failed read must not pass for a count of 0.
    EXPECT_EQ(checkCounts(world).size(), 2);
    ASSERT_EQ(world.boxes().errors().size(), 1);
    EXPECT_EQ(world.boxes().plain(), QStringList{QStringLiteral("Quantidade de problemas na origem = 0")});
}
