// The repairs of the selected objects, the two finders and the three whole-repository repairs.

#include "ToolsWorld.h"

#include "repairs/kClassRepositoryRepair.h"

#include <QLabel>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using toolstest::Backend;
using toolstest::ToolsWorld;
using toolstest::Writer;

// The three rule functions are called on the class itself, without a repository, so a wrong number
// here points to the rule and not to the statements that apply it.
TEST(RepairRules, ColourValueDockSuggestionAndCaptionSide)
{
    // Each channel keeps its lowest byte before it is packed: 300 becomes 300 - 256 = 44 in the
    // red place, green counts 256 and blue 65536.
    EXPECT_EQ(kClassRepositoryRepair::cColorValue(300, 1, 2), 44 + 256 + 2 * 65536);
    EXPECT_EQ(kClassRepositoryRepair::cColorValue(255, 255, 255), 0xFFFFFF);
    // Green 256 wraps to 0 and blue 513 to 1, so just one unit of blue is left, 65536; a channel
    // that is too large must not spill into its neighbour.
    EXPECT_EQ(kClassRepositoryRepair::cColorValue(0, 256, 513), 65536);
    // From 3 on, the docks go in threes and each takes the middle one of its three: 3 to 5 give 4,
    // 6 to 8 give 7, 9 to 11 give 10, 12 to 14 give 13. The values outside those faces, 0 to 2, 15
    // and -1, come back unchanged.
    const struct { int dock, suggested; } docks[] = {{0, 0},   {1, 1},   {2, 2},   {3, 4},   {4, 4},  {5, 4},
                                                     {6, 7},   {8, 7},   {9, 10},  {11, 10}, {12, 13}, {13, 13},
                                                     {14, 13}, {15, 15}, {-1, -1}};
    for (const auto& d : docks)
        EXPECT_EQ(kClassRepositoryRepair::cSuggestedDock(d.dock), d.suggested) << d.dock;
    // The flags tell which faces are in use and the result is the first free one, tried in the
    // order top (2), bottom (3), right (1), left (0). With top and bottom used, right wins over
    // left and gives 1; with all four used the answer falls back to 2, the same as for a free top.
    const struct { bool top, bottom, left, right; int side; } sides[] = {
        {false, false, false, false, 2}, {true, false, false, false, 3}, {true, true, false, false, 1},
        {true, true, false, true, 0},    {true, true, true, true, 2},    {false, true, true, true, 2},
        {true, false, true, true, 3},    {true, true, true, false, 1}};
    for (const auto& s : sides)
        EXPECT_EQ(kClassRepositoryRepair::cNamePositionFor(s.top, s.bottom, s.left, s.right), s.side)
            << s.top << s.bottom << s.left << s.right;
}

namespace {

// M1 (BPMN) holds one occurrence of each object; M2 (eEPC) another gateway.
void repairBase(Writer& w)
{
    // Just the two models are written here, and each test adds its own objects. Their types
    // matter: the caption repair looks at models of type 150, so M2 with type 20 lies outside it,
    // while the size and dock repairs take no notice of the model type.
    w.model("M1", "G1", nullptr, "Alta", 150, 1);
    w.model("M2", "G1", nullptr, "Cadena", 20, 1);
}

}  // namespace

TEST(WholeRepositoryRepairs, DefaultSizeAndColourLeavePoolsAndLanesAndTypesWithoutARow)
{
    // The fixture surrounds the excluded range 145 to 148 with its neighbours 144 and 149, so a
    // limit that is off by one shows up in the rows compared below. The counter alternates the
    // occurrences between M1 and M2, which shows that the size repair works in both types of
    // model.
    ToolsWorld world(Backend::SQLite, [](Writer& w) {
        repairBase(w);
        int n = 0;
        for (const int type : {144, 145, 146, 147, 148, 149, 190, 999}) {
            const QByteArray id = QByteArray::number(type);
            w.object(("O" + id).constData(), "GR", type, "x");
            w.occurrence(("S" + id).constData(), ("O" + id).constData(), n % 2 ? "M2" : "M1", type, 100 + 10 * n, 50, 33, 22);
            ++n;
        }
        // Type 149 gets a row of its own, copied from 144.
        w.exec(QStringLiteral("DELETE FROM dbObjectType WHERE ObjectType = 149"));
        // Copying through a temporary table carries over every column of the row for 144, whatever
        // they are, and lets the type be changed before the row goes back.
        w.exec(QStringLiteral("CREATE TEMP TABLE copied AS SELECT * FROM dbObjectType WHERE ObjectType = 144"));
        w.exec(QStringLiteral("UPDATE copied SET ObjectType = 149"));
        w.exec(QStringLiteral("INSERT INTO dbObjectType SELECT * FROM copied"));
        // Type 999 must have no defaults, since its occurrence stands for the case of a listed
        // object that finds no row and keeps its values.
        w.exec(QStringLiteral("DELETE FROM dbObjectType WHERE ObjectType = 999"));
        // Red 300 is out of range on purpose: the repair has to wrap it to 44, as the rule
        // function does.
        w.exec(QStringLiteral("UPDATE dbObjectType SET SizeX=70, SizeY=40, ColorR=300, ColorG=2, ColorB=3 WHERE ObjectType IN (144, 149)"));
        // These values mark the columns. Color 12345 remains where the repair wrote nothing, and
        // SizeLane and BorderColor must remain on the repaired rows too.
        w.exec(QStringLiteral("UPDATE dbObjectOcc SET Color=12345, SizeLane=77, BorderColor=5"));
    });
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    // The task's defaults are read from the repository instead of being written into the test, so
    // the expectation follows whatever methodology the world was created with.
    const QString task = world.one(QStringLiteral("SELECT SizeX, SizeY, ColorR, ColorG, ColorB FROM dbObjectType WHERE ObjectType=190"));
    const QStringList taskType = task.split(u'|');
    // The indexes 0 to 4 used below need all five columns, so the test stops here if the row is
    // missing.
    ASSERT_EQ(taskType.size(), 5);
    ASSERT_TRUE(world.trigger("mnuHaldDatabaseApplyDefaultSizeColor"));
    EXPECT_TRUE(world.boxes().texts().isEmpty());
    const int colour = 44 + 2 * 256 + 3 * 65536;
    const int taskColour = kClassRepositoryRepair::cColorValue(taskType[2].toInt(), taskType[3].toInt(), taskType[4].toInt());
    // Types 144, 149 and 190 take their defaults; the four pool and lane types and 999 keep 33 by
    // 22 and the marker colour. Type 999 still counts as listed, which is why the status line
    // below ends at 4 although three rows were written.
    EXPECT_EQ(world.rows(QStringLiteral("SELECT ObjectOccID, SizeX, SizeY, Color, SizeLane, BorderColor, PositionY FROM dbObjectOcc ORDER BY 1")),
              (QStringList{QStringLiteral("S144|70|40|%1|77|5|50").arg(colour), QStringLiteral("S145|33|22|12345|77|5|50"),
                           QStringLiteral("S146|33|22|12345|77|5|50"), QStringLiteral("S147|33|22|12345|77|5|50"),
                           QStringLiteral("S148|33|22|12345|77|5|50"), QStringLiteral("S149|70|40|%1|77|5|50").arg(colour),
                           QStringLiteral("S190|%1|%2|%3|77|5|50").arg(taskType[0], taskType[1]).arg(taskColour),
                           QStringLiteral("S999|33|22|12345|77|5|50")}));
    // One status line per occurrence listed, the last one standing.
    EXPECT_EQ(world.mdi().staPanels[4]->text(), QStringLiteral("  Processando objeto 4 de 4"));
}

// Docks 3 to 5 lie on the top face, 6 to 8 on the bottom, 9 to 11 on the left and 12 to 14 on the
// right; docks below 3 use no face. Case D has 5, 6 and 12, so top, bottom and right are taken and
// left remains, side 0. Case F has just 1 and 2, so top is still free and gives 2.
TEST(WholeRepositoryRepairs, EachGatewayAndEventTakesTheFirstFreeFaceForItsCaption)
{
    // One gateway or event per case in M1, joined to the task ST by connectors at the given docks
    // of its own occurrence.
    const struct { const char* id; int type; std::vector<int> docks; int side; } cases[] = {
        {"A", 150, {}, 2},           {"B", 160, {4}, 3},          {"C", 189, {3, 8}, 1},
        {"D", 151, {5, 6, 12}, 0},   {"E", 180, {4, 7, 10, 13}, 2}, {"F", 170, {1, 2}, 2},
        {"G", 157, {14}, 2},         {"H", 159, {9, 5}, 3},
    };
    ToolsWorld world(Backend::SQLite, [&](Writer& w) {
        repairBase(w);
        // The task is the other end of each connector and sits at dock 10 there. That dock belongs
        // to the task's occurrence and must not count for the gateway: in case D it would take the
        // left face as well and turn the expected 0 into 2.
        w.object("OT", "GR", 190, "Tarea");
        w.occurrence("ST", "OT", "M1", 190, 600, 600);
        int n = 0;
        for (const auto& c : cases) {
            const QByteArray id(c.id);
            w.object(("O" + id).constData(), "GR", c.type, c.id);
            w.occurrence(("S" + id).constData(), ("O" + id).constData(), "M1", c.type, 100 + 60 * n, 100, 40, 40);
            int k = 0;
            for (const int dock : c.docks) {
                const QByteArray x = "X" + id + QByteArray::number(k);
                // Each dock gets a connector of its own, its id made of the case and a counter, as
                // in XD0, XD1 and XD2. The same id serves for the definition and for its
                // occurrence, which live in different tables.
                w.connector(x.constData(), ("O" + id).constData(), "OT");
                // Every second connector ends at the occurrence, the others start there.
                if (k % 2 == 0)
                    w.connectorOcc(x.constData(), x.constData(), "M1", ("S" + id).constData(), "ST", dock, 10);
                else
                    w.connectorOcc(x.constData(), x.constData(), "M1", "ST", ("S" + id).constData(), 10, dock);
                ++k;
            }
            ++n;
        }
        // Outside the scope: a task, and a gateway shown only in a model of another type.
        w.object("OO", "GR", 150, "fuera");
        // Type 150 is within the range the repair handles, so it is the type of M2 alone that
        // keeps this definition out.
        w.occurrence("SO", "OO", "M2", 150, 100, 100, 40, 40);
        // The repair writes sides from 0 to 3, so a 9 found afterwards means that the row was not
        // written.
        w.exec(QStringLiteral("UPDATE dbObject SET NamePosition=9"));
    });
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    ASSERT_TRUE(world.trigger("mnuHaldDatabaseSuggestNamePosition"));
    EXPECT_TRUE(world.boxes().texts().isEmpty());
    for (const auto& c : cases)
        EXPECT_EQ(world.one(QStringLiteral("SELECT NamePosition FROM dbObject WHERE ObjectID='O%1'").arg(QLatin1String(c.id))),
                  QString::number(c.side))
            << c.id;
    // The task has connectors on it and is shown in M1, but its type 190 lies above the range 150
    // to 189.
    EXPECT_EQ(world.one(QStringLiteral("SELECT NamePosition FROM dbObject WHERE ObjectID='OT'")), QStringLiteral("9"));
    EXPECT_EQ(world.one(QStringLiteral("SELECT NamePosition FROM dbObject WHERE ObjectID='OO'")), QStringLiteral("9"));
}

namespace {

// The parameter is the database engine, so each test of this fixture runs once on a file and once
// on a server.
class DockRepair : public ::testing::TestWithParam<Backend>
{
};

// The five connector occurrences share one definition and differ in their docks. Everything is
// shown in M1, and M2 stays empty, which the lock test relies on.
void dockFixture(Writer& w)
{
    repairBase(w);
    w.object("OA", "GR", 190, "A");
    w.object("OB", "GR", 190, "B");
    w.occurrence("SA", "OA", "M1", 190, 100, 100);
    w.occurrence("SB", "OB", "M1", 190, 500, 100);
    // No connector is tied to SC, so a test can move it without involving the connectors whose
    // rows it compares.
    w.object("OC", "GR", 190, "C");
    w.occurrence("SC", "OC", "M1", 190, 300, 500);
    w.connector("C1", "OA", "OB");
    // X1, X2 and X5 have docks that must change. X3 has two docks outside the faces, and X4 joins
    // such a dock to one already in the middle, so both of these must come out as they went in.
    const struct { const char* id; int from, to; } occurrences[] = {
        {"X1", 3, 5}, {"X2", 12, 14}, {"X3", 0, 1}, {"X4", 2, 4}, {"X5", 6, 11}};
    for (const auto& o : occurrences)
        w.connectorOcc(o.id, "C1", "M1", "SA", "SB", o.from, o.to);
    // Values unlike the ones written with the occurrences show in the comparison that the repair
    // writes the docks and leaves the break point alone.
    w.exec(QStringLiteral("UPDATE dbConnectorOcc SET BreakX=33, BreakY=65"));
}

}  // namespace

TEST_P(DockRepair, EveryDockTakesTheMiddleOfItsFaceAndTheOpenModelIsLoadedAgain)
{
    ToolsWorld world(GetParam(), dockFixture);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    ASSERT_TRUE(world.open("M1"));
    // The move leaves the open model with an unsaved change. The command loads the model again, so
    // without saving first it would lose that change.
    ASSERT_TRUE(world.client().nudge(QStringLiteral("SC")));
    // The pointer is kept for comparing addresses and is not followed later, because the window it
    // points to may be gone after the reload.
    const QWidget* before = world.model();
    ASSERT_TRUE(world.trigger("mnuHaldDatabaseSuggestDockpoints"));
    EXPECT_TRUE(world.boxes().texts().isEmpty()) << world.boxes().texts().join(u'|').toStdString();
    // X1 goes from 3 and 5 to 4 and 4, both on the top face; X5 goes from 6 and 11 to 7 and 10, on
    // two different faces.
    EXPECT_EQ(world.rows(QStringLiteral("SELECT ConnectorOccID, DockOrigin, DockDestiny, BreakX, BreakY FROM dbConnectorOcc ORDER BY 1")),
              (QStringList{QStringLiteral("X1|4|4|33|65"), QStringLiteral("X2|13|13|33|65"), QStringLiteral("X3|0|1|33|65"),
                           QStringLiteral("X4|2|4|33|65"), QStringLiteral("X5|7|10|33|65")}));
    // The unsaved move was saved first; the window shows the repaired docks.
    EXPECT_NE(world.one(QStringLiteral("SELECT PositionX FROM dbObjectOcc WHERE ObjectOccID='SC'")), QStringLiteral("300"));
    ASSERT_NE(world.model(), nullptr);
    EXPECT_NE(static_cast<const QWidget*>(world.model()), before);
    // The stored dock of X2 was 12, so 13 on the drawn connector shows that the window was filled
    // after the repair and not before.
    EXPECT_EQ(world.client().connector(QStringLiteral("X2"))->cOriginDock, 13);
}

// The lock is put on M2, which shows no object or connector at all, to prove that a lock counts
// even on a model whose rows the repair would not touch.
TEST_P(DockRepair, AnotherUsersFreshLockOnAnyModelRefusesTheWholeRepositoryRepairs)
{
    ToolsWorld world(GetParam(), dockFixture);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    ASSERT_TRUE(world.lockByOther("M2"));
    // The census is taken after the lock is written, so the lock itself does not appear as a
    // difference at the end.
    const QStringList before = world.census();
    for (const char* command : {"mnuHaldDatabaseSuggestDockpoints", "mnuHaldDatabaseApplyDefaultSizeColor"}) {
        // Clearing the boxes for each command lets the count of one below refer to that command
        // alone.
        world.boxes().clear();
        ASSERT_TRUE(world.trigger(command));
        // The next line reads the first text, so the test must stop here if no box was shown.
        ASSERT_EQ(world.boxes().texts().size(), 1) << command;
        EXPECT_TRUE(world.boxes().texts()[0].contains(QStringLiteral("El modelo Cadena"))) << command;
    }
    EXPECT_EQ(world.census(), before);
}

// Both tests of the fixture run on both engines, and the generator puts the engine's name in the
// test's name, so a failure tells which one it belongs to.
INSTANTIATE_TEST_SUITE_P(Backends, DockRepair, ::testing::Values(Backend::SQLite, Backend::MariaDB),
                         [](const ::testing::TestParamInfo<Backend>& pInfo) {
                             return std::string(modelopentest::backendName(pInfo.param));
                         });

TEST(WholeRepositoryRepairs, AFailingUpdateShowsItsTextAndTheRowsBeforeKeepTheirRepair)
{
    ToolsWorld world(Backend::SQLite, dockFixture);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    // ABORT undoes the statement that failed and leaves the earlier changes of the transaction
    // standing, so what happens to X1 and X2 is decided by the repair and not by the trigger.
    ASSERT_TRUE(world.exec(QStringLiteral("CREATE TRIGGER refuseX3 BEFORE UPDATE ON dbConnectorOcc WHEN OLD.ConnectorOccID = 'X3' "
                                          "BEGIN SELECT RAISE(ABORT, 'dock refused'); END")));
    // The command itself is still carried out: the failure reaches the user as an error box, not
    // as a refused trigger.
    ASSERT_TRUE(world.trigger("mnuHaldDatabaseSuggestDockpoints"));
    ASSERT_EQ(world.boxes().errors().size(), 1);
    EXPECT_TRUE(world.boxes().errors()[0].contains(QStringLiteral("dock refused"))) << world.boxes().errors()[0].toStdString();
    // X1 and X2 keep their new docks, and X3 was refused. X4 would read 2 and 4 whether repaired
    // or not, so it is X5, still at 6 and 11 instead of 7 and 10, that shows the repair stopped at
    // the failure.
    EXPECT_EQ(world.rows(QStringLiteral("SELECT ConnectorOccID, DockOrigin, DockDestiny FROM dbConnectorOcc ORDER BY 1")),
              (QStringList{QStringLiteral("X1|4|4"), QStringLiteral("X2|13|13"), QStringLiteral("X3|0|1"), QStringLiteral("X4|2|4"),
                           QStringLiteral("X5|6|11")}));
}

// A row refused in the middle: the occurrences listed before it keep their default size and
// colour, the refused one and those after it their own values, and the box says why.
TEST(WholeRepositoryRepairs, AFailingSizeAndColourUpdateKeepsTheRowsListedBefore)
{
    ToolsWorld world(Backend::SQLite, [](Writer& w) {
        repairBase(w);
        for (int n = 1; n <= 5; ++n) {
            const QByteArray id = QByteArray::number(n);
            w.object(("O" + id).constData(), "GR", 190, "x");
            w.occurrence(("S" + id).constData(), ("O" + id).constData(), "M1", 190, 100 * n, 50, 33, 22);
        }
        w.exec(QStringLiteral("UPDATE dbObjectType SET SizeX=70, SizeY=40, ColorR=1, ColorG=2, ColorB=3 WHERE ObjectType=190"));
    });
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    // The refused row is the third of five, so there are rows on both sides of it to tell apart.
    ASSERT_TRUE(world.exec(QStringLiteral("CREATE TRIGGER refuseS3 BEFORE UPDATE ON dbObjectOcc WHEN OLD.ObjectOccID = 'S3' "
                                          "BEGIN SELECT RAISE(ABORT, 'size refused'); END")));
    // The statement has no ORDER BY, so its order is up to the engine. What "before" the refused
    // row means depends on that order, and the test checks it first instead of assuming it.
    const QString listed = world.rows(QStringLiteral("SELECT dbObjectOcc.ObjectOccID FROM dbObjectOcc, dbObject WHERE dbObjectOcc.ObjectID"
                                                     " = dbObject.ObjectID AND dbObject.ObjectType <> 145 AND dbObject.ObjectType <> 146"
                                                     " AND dbObject.ObjectType <> 147 AND dbObject.ObjectType <> 148"))
                               .join(u',');
    ASSERT_EQ(listed, QStringLiteral("S1,S2,S3,S4,S5"));
    ASSERT_TRUE(world.trigger("mnuHaldDatabaseApplyDefaultSizeColor"));
    ASSERT_EQ(world.boxes().errors().size(), 1);
    EXPECT_TRUE(world.boxes().errors()[0].contains(QStringLiteral("size refused"))) << world.boxes().errors()[0].toStdString();
    const int colour = 1 + 2 * 256 + 3 * 65536;
    // S3 to S5 still have 33 by 22 and the colour -1 they were created with, while S1 and S2 have
    // 70 by 40 and 1 + 512 + 196608 = 197121.
    EXPECT_EQ(world.rows(QStringLiteral("SELECT ObjectOccID, SizeX, SizeY, Color FROM dbObjectOcc ORDER BY 1")),
              (QStringList{QStringLiteral("S1|70|40|%1").arg(colour), QStringLiteral("S2|70|40|%1").arg(colour), QStringLiteral("S3|33|22|-1"),
                           QStringLiteral("S4|33|22|-1"), QStringLiteral("S5|33|22|-1")}));
}

// A type stored as a fraction is read as the nearest whole type, as the list reads it.
TEST(WholeRepositoryRepairs, AnObjectTypeStoredAsAFractionTakesTheDefaultOfItsWholeType)
{
    // OA keeps the whole type 190 and OB gets 189.8, so both must end with the same defaults.
    // Cutting off the fraction would look for type 189, and comparing the raw value would find no
    // row.
    ToolsWorld world(Backend::SQLite, [](Writer& w) {
        repairBase(w);
        w.object("OA", "GR", 190, "a");
        w.object("OB", "GR", 190, "b");
        w.occurrence("SA", "OA", "M1", 190, 100, 50, 33, 22);
        w.occurrence("SB", "OB", "M1", 190, 300, 50, 33, 22);
        w.exec(QStringLiteral("UPDATE dbObject SET ObjectType = 189.8 WHERE ObjectID = 'OB'"));
        w.exec(QStringLiteral("UPDATE dbObjectType SET SizeX=70, SizeY=40, ColorR=1, ColorG=2, ColorB=3 WHERE ObjectType=190"));
    });
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    // SQLite turns a number into an integer when nothing is lost by it. This check makes sure the
    // fraction really was stored, since otherwise the test would pass without trying its case.
    ASSERT_EQ(world.one(QStringLiteral("SELECT typeof(ObjectType) FROM dbObject WHERE ObjectID = 'OB'")), QStringLiteral("real"));
    ASSERT_TRUE(world.trigger("mnuHaldDatabaseApplyDefaultSizeColor"));
    EXPECT_TRUE(world.boxes().texts().isEmpty()) << world.boxes().texts().join(u'|').toStdString();
    const int colour = 1 + 2 * 256 + 3 * 65536;
    EXPECT_EQ(world.rows(QStringLiteral("SELECT ObjectOccID, SizeX, SizeY, Color FROM dbObjectOcc ORDER BY 1")),
              (QStringList{QStringLiteral("SA|70|40|%1").arg(colour), QStringLiteral("SB|70|40|%1").arg(colour)}));
}

// More occurrences than one statement writes: the status line is drawn while they are written,
// not only at the end, and every one of them takes its type's default.
TEST(RepairProgress, TheSizeAndColourLineIsDrawnWhileTheRowsAreWritten)
{
    // Of the 120000 occurrences, 12000 show the pool of type 145, so 108000 are listed. That is
    // the total the status line must name, not the number of rows in the table.
    ToolsWorld world(Backend::SQLite, [](Writer& w) {
        repairBase(w);
        w.object("OA", "GR", 190, "A");
        w.object("OP", "GR", 145, "P");
        w.exec(QStringLiteral("UPDATE dbObjectType SET SizeX=70, SizeY=40, ColorR=1, ColorG=2, ColorB=3 WHERE ObjectType=190"));
        QSqlQuery insert(w.q->Connection()->database());
        // Every tenth occurrence shows the pool, which is not listed.
        ASSERT_TRUE(insert.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 120000)"
            " INSERT INTO dbObjectOcc (ObjectOccID, ObjectID, ModelID, ObjectOccType, PositionX, PositionY, SizeX, SizeY, Color, FlagOpen)"
            " SELECT 'S' || i, CASE WHEN i % 10 = 0 THEN 'OP' ELSE 'OA' END, 'M1', 190, i, 0, 33, 22, -1, 0 FROM n")))
            << insert.lastError().text().toStdString();
    });
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    // A window that is not on screen gets no paint events, so it has to be exposed before the
    // lines drawn during the command can be collected.
    world.mdi().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&world.mdi()));
    const QStringList painted = world.statusPaintedWhile("mnuHaldDatabaseApplyDefaultSizeColor");
    EXPECT_TRUE(world.boxes().texts().isEmpty()) << world.boxes().texts().join(u'|').toStdString();
    // At least one line with a number below 108000 must have been painted before the command
    // ended; a single line at the end would not be enough.
    EXPECT_GE(toolstest::ToolsWorld::linesBeforeTheEnd(painted, QStringLiteral("objeto"), 108000), 1)
        << painted.join(u'|').toStdString();
    QLabel* status = world.mdi().staPanels[4];
    EXPECT_EQ(status->text(), QStringLiteral("  Processando objeto 108000 de 108000"));
    const int colour = 1 + 2 * 256 + 3 * 65536;
    // The two counts add up to 120000, so each row is either fully repaired or, if it shows the
    // pool, fully untouched.
    EXPECT_EQ(world.one(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE SizeX = 70 AND SizeY = 40 AND Color = %1").arg(colour)),
              QStringLiteral("108000"));
    EXPECT_EQ(world.one(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE SizeX = 33 AND SizeY = 22 AND Color = -1")),
              QStringLiteral("12000"));
}

TEST(Finders, AnsweredNoTheySayNotConfirmedAndAnsweredYesTheyGoToTheFirstOccurrence)
{
    // These two ids must be the ones the finders look for, because the commands take no input;
    // with others the second half of the test would find nothing.
    const QString object = QStringLiteral("O{198E1F5E-B5F2-41AA-8D1F-4300DF073889}");
    const QString connector = QStringLiteral("C{32966C8E-CCE3-4EDB-A0D3-8B28AA9C2400}");
    ToolsWorld world(Backend::SQLite, repairBase);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    // The answers are used up in order, one for each question: the first two commands are refused
    // and the last two confirmed.
    world.boxes().Answers = {false, false, true, true};
    for (const char* command : {"mnuHaldDatabaseFindObjOcc", "mnuHaldDatabaseFindCxnOcc", "mnuHaldDatabaseFindObjOcc",
                                "mnuHaldDatabaseFindCxnOcc"})
        ASSERT_TRUE(world.triggerHidden(command));
    EXPECT_EQ(world.boxes().Questions,
              (QStringList{QStringLiteral("IMPORTANT: Edit the code and change to the desired Object GUID"),
                           QStringLiteral("IMPORTANT: Edit the code and change to the desired Connector GUID"),
                           QStringLiteral("IMPORTANT: Edit the code and change to the desired Object GUID"),
                           QStringLiteral("IMPORTANT: Edit the code and change to the desired Connector GUID")}));
    // The confirmed searches come up empty because the repository holds just the two models at
    // this point. Each finder has its own text for that.
    EXPECT_EQ(world.boxes().texts(), (QStringList{QStringLiteral("Action not confirmed"), QStringLiteral("Action not confirmed"),
                                                  QStringLiteral("Object has no occurrence"),
                                                  QStringLiteral("Connector has no occurrence")}));

    // The built-in ids in the repository: the object in M2, the connector starting at the task in M1.
    Writer w(&world.services().qryAux2);
    // The definition sought is shown in M2 and the connector in M1, so the two searches have to
    // open different models and neither can pass by staying where it is.
    w.object("OT", "GR", 190, "Tarea");
    w.occurrence("ST", "OT", "M1", 190, 100, 100);
    ASSERT_TRUE(kfgInsertObject(w.q, object, QStringLiteral("GR"), QStringLiteral("Buscado"), 20, QString(), QString(), w.u, w.pc, 0));
    ASSERT_TRUE(kfgInsertObjOcc(w.q, QStringLiteral("SFOUND"), 20, object, QStringLiteral("M2"), 300, 200, 160, 80, 0, -1, -1,
                                -1, w.u, w.pc, 1, 0));
    ASSERT_TRUE(kfgInsertConnector(w.q, connector, QStringLiteral("GR"), QString(), 1, QStringLiteral("OT"), object, w.u, w.pc));
    // The connector starts at ST and ends at SFOUND, so finding ST selected later shows that the
    // finder goes to the origin of the connector.
    ASSERT_TRUE(kfgInsertCxnOcc(w.q, QStringLiteral("XFOUND"), connector, QStringLiteral("M1"), QStringLiteral("ST"),
                                QStringLiteral("SFOUND"), 50, 13, 10));
    // The project's models are in the explorer once its node was clicked.
    ASSERT_TRUE(world.client().click(QStringLiteral("D1")));
    // The texts of the first half are removed, so that an empty list below means the search itself
    // showed nothing.
    world.boxes().clear();
    world.boxes().Answers = {true};
    ASSERT_TRUE(world.triggerHidden("mnuHaldDatabaseFindObjOcc"));
    EXPECT_TRUE(world.boxes().texts().isEmpty());
    ASSERT_NE(world.model(), nullptr);
    EXPECT_EQ(world.model()->ModelID, QStringLiteral("M2"));
    EXPECT_TRUE(world.client().object(QStringLiteral("SFOUND"))->cSelected());
    // The earlier answer has been used, so the next question needs one of its own.
    world.boxes().Answers = {true};
    ASSERT_TRUE(world.triggerHidden("mnuHaldDatabaseFindCxnOcc"));
    ASSERT_NE(world.model(), nullptr);
    // M2 was open from the search before, so M1 here means that the finder changed the model.
    EXPECT_EQ(world.model()->ModelID, QStringLiteral("M1"));
    EXPECT_TRUE(world.client().object(QStringLiteral("ST"))->cSelected());
    // A failure inside is only "no occurrence".
    ASSERT_TRUE(world.exec(QStringLiteral("ALTER TABLE dbObjectOcc RENAME TO dbObjectOccGone")));
    world.boxes().clear();
    world.boxes().Answers = {true};
    ASSERT_TRUE(world.triggerHidden("mnuHaldDatabaseFindObjOcc"));
    EXPECT_EQ(world.boxes().texts(), QStringList{QStringLiteral("Object has no occurrence")});
    // The table gets its name back before the world is closed at the end of the test.
    ASSERT_TRUE(world.exec(QStringLiteral("ALTER TABLE dbObjectOccGone RENAME TO dbObjectOcc")));
}

// ---- the selected objects ----

namespace {

// M1 (BPMN, level 1) shows the task OT (identifier "T-7"), the task OK whose sub-level MX hangs
// elsewhere (another group, level 5, with its own sub-model MY), and the task OF with the
// detailed view MF (type 21) that also shows OT.
void selectedFixture(Writer& w)
{
    // The models below lie in G2 while the open one lies in G1, so a move has to change the group
    // as well as the parent and the level, and each can be checked.
    w.group("G2", "D1", "Otro");
    w.model("M1", "G1", nullptr, "Alta", 150, 1);
    w.model("MX", "G2", nullptr, "Suelto", 150, 5);
    // MY hangs below MX, one level deeper, to show what happens to a subtree when its top is
    // moved.
    w.model("MY", "G2", "MX", "Debajo", 150, 6);
    w.model("MF", "G2", nullptr, "Vista", 21, 1);
    w.model("MF2", "G2", nullptr, "Vista 2", 21, 1);
    w.object("OT", "GR", 190, "Tarea");
    // The blanks around the identifier are part of the case: the move has to trim them before it
    // joins the identifier to the name.
    w.exec(QStringLiteral("UPDATE dbObject SET Identifier='  T-7 ' WHERE ObjectID='OT'"));
    w.object("OK", "GR", 190, "Con sub");
    w.exec(QStringLiteral("UPDATE dbObject SET ModelIDChild='MX' WHERE ObjectID='OK'"));
    w.object("OF", "GR", 190, "Con vista");
    w.exec(QStringLiteral("UPDATE dbObject SET ModelIDAlloc='MF' WHERE ObjectID='OF'"));
    w.occurrence("ST", "OT", "M1", 190, 100, 100);
    w.occurrence("SK", "OK", "M1", 190, 400, 100);
    w.occurrence("SF", "OF", "M1", 190, 100, 400);
    // Both views show OT at 10 by 10, so a size taken over from ST is easy to tell from the one
    // they had.
    w.occurrence("STF", "OT", "MF", 190, 50, 50, 10, 10);
    w.occurrence("STF2", "OT", "MF2", 190, 50, 50, 10, 10);
}

}  // namespace

TEST(SelectedObjectRepairs, WithoutAModelOrWithoutSelectionTheySayWhatThePartSays)
{
    ToolsWorld world(Backend::SQLite, selectedFixture);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    // The last command is hidden from the menu and has to be triggered in another way. The loops
    // below find it by comparing with a std::string, because two plain character pointers would be
    // compared by address and not by content.
    const char* const commands[] = {"mnuHaldObjMoveIdentifer", "mnuHaldObjMoveAssignments", "mnuHaldObjMoveFads",
                                    "mnuHaldObjNormalizeFADs"};
    for (const char* command : commands)
        ASSERT_TRUE(command == std::string("mnuHaldObjNormalizeFADs") ? world.triggerHidden(command) : world.trigger(command));
    // Without an open model all four commands give the same text, so four equal lines are
    // expected.
    EXPECT_EQ(world.boxes().texts(), QStringList(4, QStringLiteral("Open a model before run this routine")));
    ASSERT_TRUE(world.open("M1"));
    const QStringList before = world.census();
    world.boxes().clear();
    for (const char* command : commands)
        ASSERT_TRUE(command == std::string("mnuHaldObjNormalizeFADs") ? world.triggerHidden(command) : world.trigger(command));
    // With a model open and nothing selected, the two moves report a count of zero, and the other
    // two commands say nothing, hence two texts for four commands.
    EXPECT_EQ(world.boxes().texts(),
              (QStringList{QStringLiteral("Quantity of assignments moved: 0"), QStringLiteral("Quantity of FADs moved: 0")}));
    // The moves refresh the explorer, which saves and opens the model again (its lock stamp).
    const auto unlocked = [](QStringList pRows) {
        // The row of M1 is taken out of both censuses before they are compared, because its lock
        // stamp may differ although no repair wrote anything.
        pRows.erase(std::remove_if(pRows.begin(), pRows.end(),
                                   [](const QString& pRow) { return pRow.startsWith(QStringLiteral("dbModel:M1|")); }),
                    pRows.end());
        return pRows;
    };
    EXPECT_EQ(unlocked(world.census()), unlocked(before));
}

TEST(SelectedObjectRepairs, TheIdentifierMovesIntoTheNameOnScreenAndInTheRepository)
{
    ToolsWorld world(Backend::SQLite, selectedFixture);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    ASSERT_TRUE(world.open("M1"));
    ASSERT_TRUE(world.select("ST"));
    // The second argument adds SK to the selection instead of replacing ST, so one command handles
    // an object with an identifier and one without.
    ASSERT_TRUE(world.select("SK", true));
    ASSERT_TRUE(world.trigger("mnuHaldObjMoveIdentifer"));
    EXPECT_TRUE(world.boxes().texts().isEmpty());
    // The trimmed "T-7", one blank and the old name make the new name, and the identifier becomes
    // NULL rather than an empty text.
    EXPECT_EQ(world.one(QStringLiteral("SELECT Name, Identifier FROM dbObject WHERE ObjectID='OT'")), QStringLiteral("T-7 Tarea|<null>"));
    // An object without an identifier keeps its name as it is, with no blank put in front.
    EXPECT_EQ(world.one(QStringLiteral("SELECT Name, Identifier FROM dbObject WHERE ObjectID='OK'")), QStringLiteral("Con sub|<null>"));
    EXPECT_EQ(world.client().object(QStringLiteral("ST"))->cName, QStringLiteral("T-7 Tarea"));
    // The open model stays marked as changed, although the definitions are already written.
    EXPECT_TRUE(world.model()->Changed);
}

TEST(SelectedObjectRepairs, TheAssignmentMoveHangsTheSubLevelBelowTheOpenModelWithItsWholeTree)
{
    ToolsWorld world(Backend::SQLite, selectedFixture);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    ASSERT_TRUE(world.open("M1"));
    ASSERT_TRUE(world.select("SK"));
    ASSERT_TRUE(world.trigger("mnuHaldObjMoveAssignments"));
    EXPECT_EQ(world.boxes().texts(), QStringList{QStringLiteral("Quantity of assignments moved: 1")});
    // M1 is at level 1, so MX goes from 5 to 2, and MY follows from 6 to 3 to stay one below it.
    // MX takes the parent and the group of M1, whereas MY keeps both its parent MX and its group
    // G2.
    EXPECT_EQ(world.rows(QStringLiteral("SELECT ModelID, ModelIDParent, GroupID, ModelLevel, ModelType FROM dbModel "
                                        "WHERE ModelID IN ('MX','MY') ORDER BY 1")),
              (QStringList{QStringLiteral("MX|M1|G1|2|150"), QStringLiteral("MY|MX|G2|3|150")}));
    // The explorer was refreshed: the moved model hangs below the open one.
    ASSERT_NE(world.client().node(QStringLiteral("MX")), nullptr);
    EXPECT_EQ(kfgTreeNodeID(world.client().node(QStringLiteral("MX"))->parent()), QStringLiteral("M1"));
}

TEST(SelectedObjectRepairs, TheFadMoveRetypesTheDetailedViewAndLeavesLevelsBelow)
{
    ToolsWorld world(Backend::SQLite, selectedFixture);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    ASSERT_TRUE(world.open("M1"));
    ASSERT_TRUE(world.select("SF"));
    ASSERT_TRUE(world.trigger("mnuHaldObjMoveFads"));
    EXPECT_EQ(world.boxes().texts(), QStringList{QStringLiteral("Quantity of FADs moved: 1")});
    // MF had no parent, lay in G2 at level 1 and was of type 21. It now hangs below M1 in G1 at
    // level 2, and its type has become 238, which the assignment move above does not do to its
    // model.
    EXPECT_EQ(world.one(QStringLiteral("SELECT ModelIDParent, GroupID, ModelLevel, ModelType FROM dbModel WHERE ModelID='MF'")),
              QStringLiteral("M1|G1|2|238"));
}

TEST(SelectedObjectRepairs, TheFadSpreadingWritesSizeAndColourIntoTheDetailedViews)
{
    ToolsWorld world(Backend::SQLite, selectedFixture);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    ASSERT_TRUE(world.open("M1"));
    ASSERT_TRUE(world.select("ST"));
    // The expected values come from the object on screen, so the test holds for any size and
    // colour the methodology gives a task.
    comTObj* task = world.client().object(QStringLiteral("ST"));
    ASSERT_TRUE(world.triggerHidden("mnuHaldObjNormalizeFADs"));
    // OT has one occurrence in each of the two models of type 21, MF and MF2, which makes two
    // altered and none left. OT itself names no detailed view, so the views are found through its
    // occurrences.
    EXPECT_EQ(world.boxes().texts(), QStringList{QStringLiteral("FADs alterados = 2 e restando 0 modelos")});
    EXPECT_EQ(world.rows(QStringLiteral("SELECT ObjectOccID, SizeX, SizeY, Color FROM dbObjectOcc WHERE ObjectOccID IN ('STF','STF2') ORDER BY 1")),
              (QStringList{QStringLiteral("STF|%1|%2|%3").arg(task->cMetaWidth).arg(task->cMetaHeight).arg(int(task->cColor)),
                           QStringLiteral("STF2|%1|%2|%3").arg(task->cMetaWidth).arg(task->cMetaHeight).arg(int(task->cColor))}));
}
