/*
 * Each test asks a model window to create objects, occurrences or relationships, then compares the
 * returned control with the rows read back through SQL. A creation touches a definition table and
 * an occurrence table, and the tests check that the two rows and the control agree, or that a
 * refused insert leaves none of them. The fixture supplies the window, the methodology and the
 * database, together with helpers that run a query or make a table refuse inserts. The first group
 * covers stored rows and runs on both backends; the second covers placement, naming and reuse
 * rules and runs on SQLite only.
 */
#include "FactoryWorld.h"

#include "diagram/kfgDocks.h"
#include "repository/kfgObjectTypes.h"

#include <QRegularExpression>

#include <tuple>

using vimotest::DbBackend;

namespace {

// One kind letter, then 36 uppercase hexadecimal digits or dashes in braces. That makes 1 + 1 + 36
// + 1 = 39 characters, the length the tests expect of occurrence IDs.
const QRegularExpression kFactoryIdShape(QStringLiteral("^[OSCD]\\{[0-9A-F-]{36}\\}$"));

}  // namespace

// The definition is found by cObjectID and the occurrence by cObjectOccID, so a wrong ID on the
// control shows up as an empty or foreign value in the queries below.
TEST_P(FactoryWorld, NewObjectWritesItsDefinitionAndOccurrenceTogether)
{
    comTObj* task = Window->FObjCreateNew(190, 190, QPoint(300, 200), QString(), QString(), QString(), 0, 0, 0,
                                          TfrmModel::kFactoryTypeColour, 0);
    ASSERT_NE(task, nullptr);
    EXPECT_TRUE(task->Visible);
    EXPECT_TRUE(task->cPositionChanged);
    EXPECT_TRUE(Window->Changed);
    // The window starts without controls, so the first one created gets index 0.
    EXPECT_EQ(Window->cIndexOf(task), 0);
    EXPECT_TRUE(kFactoryIdShape.match(task->cObjectID).hasMatch()) << task->cObjectID.toStdString();
    EXPECT_TRUE(task->cObjectID.startsWith(u'O'));
    EXPECT_TRUE(task->cObjectOccID.startsWith(u'S'));
    EXPECT_EQ(task->cObjectOccID.size(), 39);

    // An empty name keeps the type's default name, and that is what the definition row holds.
    EXPECT_EQ(task->cName, task->cDefaultName());
    const QString object = QStringLiteral("FROM dbObject WHERE ObjectID='%1'").arg(task->cObjectID);
    EXPECT_EQ(value(QStringLiteral("SELECT Name ") + object), task->cDefaultName());
    // The group is not an argument of the call, so it has to come from what the fixture has set
    // up.
    EXPECT_EQ(value(QStringLiteral("SELECT GroupID ") + object), QStringLiteral("GR"));
    EXPECT_EQ(value(QStringLiteral("SELECT ObjectType ") + object), QStringLiteral("190"));

    // The occurrence row: centred on the point, the type's colour, z-order left to the save.
    const QString occ = QStringLiteral("FROM dbObjectOcc WHERE ObjectOccID='%1'").arg(task->cObjectOccID);
    EXPECT_EQ(value(QStringLiteral("SELECT ObjectID ") + occ), task->cObjectID);
    EXPECT_EQ(value(QStringLiteral("SELECT ModelID ") + occ), QStringLiteral("M1"));
    // The point is the centre while the row stores the top-left corner. A control 128 wide centred
    // on 300 would be stored at 300 - 64 = 236. Integer division drops the odd pixel, so the
    // expected value must be computed in the same way.
    EXPECT_EQ(value(QStringLiteral("SELECT PositionX ") + occ).toInt(), 300 - task->Width / 2);
    EXPECT_EQ(value(QStringLiteral("SELECT PositionY ") + occ).toInt(), 200 - task->Height / 2);
    // The stored size is the control's cMetaWidth, not the Width used for the position.
    EXPECT_EQ(value(QStringLiteral("SELECT SizeX ") + occ).toInt(), task->cMetaWidth);
    EXPECT_EQ(value(QStringLiteral("SELECT Color ") + occ).toInt(),
              int(Services->Methodology.cObjDataDefaultColor(190)));
    EXPECT_EQ(value(QStringLiteral("SELECT ZOrder ") + occ).toInt(), 0);
    // The control in memory already stands one above its type's base while the row just read holds
    // 0, so the two z-orders are not comparable until the model is saved.
    EXPECT_EQ(task->cZOrder, kfgGetObjZOrderBase(190) + 1);
}

// Only the occurrence table refuses here, so a definition insert could succeed by itself. Finding
// zero rows in both tables proves that creation treats the two inserts as one unit.
TEST_P(FactoryWorld, RefusedOccurrenceLeavesNeitherRowNorControl)
{
    refuseInserts(QStringLiteral("dbObjectOcc"));
    // Cleared first, so that the check at the end speaks only of the failed creation and not of an
    // earlier change.
    Window->Changed = false;
    EXPECT_EQ(Window->FObjCreateNew(190, 190, QPoint(300, 200), QStringLiteral("Check order"), QString(), QString(),
                                    0, 0, 0, TfrmModel::kFactoryTypeColour, 0),
              nullptr);
    // No definition without its occurrence: it would be an orphan in the repository.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObject")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc")), 0);
    EXPECT_EQ(Window->cControlCount(), 0);
    EXPECT_FALSE(Window->Changed);

    // The same call is repeated once the table accepts rows again. It shows that the failure left
    // nothing behind that blocks a retry, and the count of 1 rules out a leftover definition from
    // the first attempt.
    allowInserts(QStringLiteral("dbObjectOcc"));
    ASSERT_NE(Window->FObjCreateNew(190, 190, QPoint(300, 200), QStringLiteral("Check order"), QString(), QString(),
                                    0, 0, 0, TfrmModel::kFactoryTypeColour, 0),
              nullptr);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObject")), 1);
}

// The same rule for relationships: a refused occurrence must undo or prevent the definition row,
// and the window must not keep the connector.
TEST_P(FactoryWorld, RefusedRelationshipOccurrenceLeavesNoDefinition)
{
    comTObj* a = Window->FObjCreateNew(190, 190, QPoint(200, 200), QStringLiteral("A"), QString(), QString(), 0, 0,
                                       0, TfrmModel::kFactoryTypeColour, 0);
    comTObj* b = Window->FObjCreateNew(190, 190, QPoint(600, 200), QStringLiteral("B"), QString(), QString(), 0, 0,
                                       0, TfrmModel::kFactoryTypeColour, 0);
    ASSERT_TRUE(a && b);
    const int type = Services->Methodology.cModCxnDefaultType(150, 190, 190);
    // Zero means that the methodology has no relationship type for this pair. Going on with it
    // could make the creation fail for a reason other than the refused insert.
    ASSERT_NE(type, 0);
    // Refused only now, after both objects exist, so the relationship is the one creation
    // affected.
    refuseInserts(QStringLiteral("dbConnectorOcc"));
    EXPECT_EQ(Window->FCxnCreateNew(a, eDockRightMiddle, b, eDockLeftMiddle, eCxnType(type), QString(), -10, 1, true,
                                    true),
              nullptr);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbConnector")), 0);
    EXPECT_TRUE(Window->cConnectors().empty());
}

// The objects form an L: b lies level with a to its right and c straight below it. This gives one
// sideways and one downward relationship, whose default hot spots differ.
TEST_P(FactoryWorld, RelationshipRowsCarryTheRealDocksAndTheHotSpot)
{
    comTObj* a = Window->FObjCreateNew(190, 190, QPoint(200, 200), QStringLiteral("A"), QString(), QString(), 0, 0,
                                       0, TfrmModel::kFactoryTypeColour, 0);
    comTObj* b = Window->FObjCreateNew(190, 190, QPoint(600, 200), QStringLiteral("B"), QString(), QString(), 0, 0,
                                       0, TfrmModel::kFactoryTypeColour, 0);
    comTObj* c = Window->FObjCreateNew(190, 190, QPoint(200, 500), QStringLiteral("C"), QString(), QString(), 0, 0,
                                       0, TfrmModel::kFactoryTypeColour, 0);
    ASSERT_TRUE(a && b && c);
    const int type = Services->Methodology.cModCxnDefaultType(150, 190, 190);
    ASSERT_NE(type, 0);
    QStringList statuses;
    // Installed after the three objects are created, so that the list holds only the messages of
    // the relationships.
    Window->OnStatusText = [&](const QString& pText) { statuses << pText; };

    // (origin, origin dock, destination, destination dock, hot spot given, hot spot stored)
    const std::tuple<comTObj*, int, comTObj*, int, int, int> cases[] = {
        {a, eDockRightMiddle, b, eDockLeftMiddle, -10, 50},
        {a, eDockBottomCenter, c, eDockTopCenter, -10, 5},
        {a, eDockRightMiddle, b, eDockLeftMiddle, 30, 30},
    };
    // A hot spot of -10 asks for the default, which depends on the docks: 50 from right to left
    // side, 5 from bottom to top. A real value such as 30 is stored as given. The third case also
    // repeats the ends and type of the first, so parallel relationships must be accepted.
    for (const auto& [origin, originDock, destiny, destinyDock, given, stored] : cases) {
        comTCxn* cxn = Window->FCxnCreateNew(origin, originDock, destiny, destinyDock, eCxnType(type), QString(), given,
                                             1, true, true);
        ASSERT_NE(cxn, nullptr);
        EXPECT_TRUE(cxn->cConnectorID.startsWith(u'C'));
        EXPECT_TRUE(cxn->cConnectorOccID.startsWith(u'D'));
        EXPECT_EQ(cxn->cConnectorOccID.size(), 39);
        const QString occ = QStringLiteral("FROM dbConnectorOcc WHERE ConnectorOccID='%1'").arg(cxn->cConnectorOccID);
        EXPECT_EQ(value(QStringLiteral("SELECT BreakX ") + occ).toInt(), stored);
        // Only the X part follows the argument; the Y part is 50 in each of the cases.
        EXPECT_EQ(value(QStringLiteral("SELECT BreakY ") + occ).toInt(), 50);
        EXPECT_EQ(value(QStringLiteral("SELECT DockOrigin ") + occ).toInt(), originDock);
        EXPECT_EQ(value(QStringLiteral("SELECT DockDestiny ") + occ).toInt(), destinyDock);
        // The occurrence row links occurrences, whereas the definition row read further down links
        // definitions. Mixing up the two kinds of ID would break one of these checks.
        EXPECT_EQ(value(QStringLiteral("SELECT ObjectOccIDOrigin ") + occ), origin->cObjectOccID);
        EXPECT_EQ(value(QStringLiteral("SELECT ObjectOccIDDestiny ") + occ), destiny->cObjectOccID);
        // The first route point is the origin's dock in model units, not a placeholder.
        int quant = 0;
        // cReadPoints fills both the count and the points. The array offers six places, of which
        // the first quant are in use, so the count has to be read along with them.
        std::array<QPoint, 6> points{};
        cxn->cReadPoints(quant, points);
        EXPECT_EQ(value(QStringLiteral("SELECT QuantPoints ") + occ).toInt(), quant);
        EXPECT_EQ(value(QStringLiteral("SELECT Point1X ") + occ).toInt(), points[0].x());
        EXPECT_EQ(value(QStringLiteral("SELECT Point1Y ") + occ).toInt(), points[0].y());
        const QString def = QStringLiteral("FROM dbConnector WHERE ConnectorID='%1'").arg(cxn->cConnectorID);
        EXPECT_EQ(value(QStringLiteral("SELECT ObjectIDOrigin ") + def), origin->cObjectID);
        EXPECT_EQ(value(QStringLiteral("SELECT GroupID ") + def), QStringLiteral("GR"));
    }
    EXPECT_EQ(Window->cConnectors().size(), 3u);
    // One message for each relationship. The size is asserted before last() is called, because
    // last() must not be used on an empty list.
    ASSERT_EQ(statuses.size(), 3);
    EXPECT_EQ(statuses.last(), QStringLiteral(" Relación creada: ") + Services->Methodology.cCxnDataName(type));
}

// A command of many objects brings the main window's actions up to date once, at its end; a single
// placement keeps its own update.
TEST_P(FactoryWorld, ManyObjectsUpdateTheMainWindowsActionsOnceAtTheEnd)
{
    // Placed before the counter is installed, so its own update is not counted.
    comTObj* task = place(QStringLiteral("Uno"), 200, 200);
    ASSERT_NE(task, nullptr);
    int updates = 0;
    Window->OnUpdateActions = [&] { ++updates; };
    // Outside a scope the update comes with the creation itself, which gives the reference value
    // of 1 for the comparison with the scopes below.
    ASSERT_NE(Window->FOccurrenceCreate(task->cObjectID, 190, QPoint(500, 200), 0, 0, 0, TfrmModel::kFactoryTypeColour, 0),
              nullptr);
    EXPECT_EQ(updates, 1) << "a single occurrence";
    updates = 0;
    {
        // While the scope lives, creations hold back their update; its destructor is what lets the
        // single one through. The braces therefore set the moment of the update, and moving them
        // changes what the checks see.
        TfrmModel::ManyScope many(Window.get());
        for (int i = 0; i < 3; ++i)
            ASSERT_NE(Window->FOccurrenceCreate(task->cObjectID, 190, QPoint(200 + 150 * i, 500), 0, 0, 0,
                                                TfrmModel::kFactoryTypeColour, 0),
                      nullptr);
        {
            // Scopes may nest. The inner one has already ended when the counter is checked, so a
            // count of 0 there proves that only the outermost end triggers the update.
            TfrmModel::ManyScope inner(Window.get());
            ASSERT_NE(Window->FOccurrenceCreate(task->cObjectID, 190, QPoint(800, 500), 0, 0, 0,
                                                TfrmModel::kFactoryTypeColour, 0),
                      nullptr);
        }
        EXPECT_EQ(updates, 0) << "nothing until the outermost scope ends";
        EXPECT_TRUE(Window->cManyOpen());
    }
    EXPECT_FALSE(Window->cManyOpen());
    EXPECT_EQ(updates, 1);
    // Six occurrences: the placed task, the single one, three from the loop and one from the inner
    // scope. Holding back updates must not hold back rows.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectID='%1'").arg(task->cObjectID)), 6);
    // The callback refers to the local counter, and the window belongs to the fixture and outlives
    // this function. It has to be removed before the counter goes out of scope.
    Window->OnUpdateActions = {};
}

// Runs the tests written for FactoryWorld once for each backend, with the backend's name as
// suffix. Tests of a derived fixture form a suite of their own and need their own instantiation.
INSTANTIATE_TEST_SUITE_P(Backends, FactoryWorld, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });

// The rest needs no second database: placement rules and lookups.
class FactoryPlacement : public FactoryWorld
{
};

TEST_P(FactoryPlacement, WorkAreaClampKeepsCornersInside)
{
    comTObj* probe = Window->FObjCreateNew(190, 190, QPoint(300, 200), QString(), QString(), QString(), 0, 0, 0,
                                           TfrmModel::kFactoryTypeColour, 0);
    ASSERT_NE(probe, nullptr);
    // The size is fixed because the right-hand limit depends on it: 31836 + 128 = 31964, the
    // furthest right edge allowed.
    probe->SetBounds(probe->Left, probe->Top, 128, 80);
    // (zoom, scroll x, corner in, model corner out, client corner out)
    const std::tuple<double, int, QPoint, QPoint, QPoint> cases[] = {
        {100, 0, {10, 10}, {36, 36}, {36, 36}},
        {100, 0, {35, 35}, {35, 35}, {35, 35}},
        {100, 0, {31900, 100}, {31836, 100}, {31836, 100}},
        {50, 0, {20, 20}, {40, 40}, {20, 20}},
        {100, 31800, {100, 100}, {31836, 100}, {36, 100}},
    };
    // The clamp works in model units. At 50 % a client corner of 20 is 40 in the model and passes
    // unchanged. With the view scrolled to 31800, client 100 is model 31900, which is pulled back
    // to 31836 and returned as client 36. A corner at 35 still passes, although a smaller one is
    // moved to 36 and not to 35.
    for (const auto& [zoom, scroll, in, model, client] : cases) {
        Window->SetZoom(zoom);
        Window->HorzScrollBar->setValue(scroll);
        // A copy, since the call overwrites its argument: it goes in as the client corner and
        // comes out as the model corner, while the client corner is the return value.
        QPoint corner = in;
        EXPECT_EQ(Window->FPositionClamp(probe, corner), client) << zoom << " " << in.x();
        EXPECT_EQ(corner, model) << zoom << " " << in.x();
    }
    // Zoom and scroll go back to neutral, because the object created next would otherwise be
    // placed through the last case's view.
    Window->SetZoom(100);
    Window->HorzScrollBar->setValue(0);

    // A new object whose corner would fall off the top-left starts at 36 (stored so).
    comTObj* corner = Window->FObjCreateNew(190, 190, QPoint(0, 0), QString(), QString(), QString(), 0, 0, 0,
                                            TfrmModel::kFactoryTypeColour, 0);
    ASSERT_NE(corner, nullptr);
    // Centred on (0, 0), half of the object would lie at negative coordinates, so both the control
    // and its row get the clamped value.
    EXPECT_EQ(corner->Left, 36);
    EXPECT_EQ(value(QStringLiteral("SELECT PositionX FROM dbObjectOcc WHERE ObjectOccID='%1'").arg(corner->cObjectOccID)),
              QStringLiteral("36"));
}

TEST_P(FactoryPlacement, NamesAreBrokenIntoLinesAndEventCaptionsFollowTheLanes)
{
    comTObj* task = Window->FObjCreateNew(190, 190, QPoint(300, 200),
                                          QStringLiteral("Check the customer's order against the stock list"),
                                          QStringLiteral("T-1"), QStringLiteral("Done daily"), 0, 0, 0,
                                          TfrmModel::kFactoryTypeColour, 0);
    ASSERT_NE(task, nullptr);
    // The break goes into the name itself and so into the database too. Code that compares or
    // looks up names has to reckon with the line break inside.
    EXPECT_TRUE(task->cName.contains(QStringLiteral("\r\n"))) << task->cName.toStdString();
    const QString object = QStringLiteral("FROM dbObject WHERE ObjectID='%1'").arg(task->cObjectID);
    EXPECT_EQ(value(QStringLiteral("SELECT Name ") + object), task->cName);
    EXPECT_EQ(value(QStringLiteral("SELECT Identifier ") + object), QStringLiteral("T-1"));
    EXPECT_EQ(value(QStringLiteral("SELECT Description ") + object), QStringLiteral("Done daily"));
    EXPECT_EQ(value(QStringLiteral("SELECT NamePosition ") + object).toInt(), int(eLeft));

    // Events and gateways: caption below, but on the left once a vertical pool is on the window.
    comTObj* gateway = Window->FObjCreateNew(150, 150, QPoint(500, 200), QString(), QString(), QString(), 0, 0, 0,
                                             TfrmModel::kFactoryTypeColour, 0);
    ASSERT_NE(gateway, nullptr);
    EXPECT_EQ(gateway->cNamePosition(), eBottom);
    EXPECT_EQ(value(QStringLiteral("SELECT NamePosition FROM dbObject WHERE ObjectID='%1'").arg(gateway->cObjectID))
                  .toInt(),
              int(eBottom));
    // Nothing is checked on the pool itself; its presence on the window is what changes the
    // caption side for the next gateway.
    ASSERT_NE(Window->FObjCreateNew(147, 147, QPoint(600, 600), QString(), QString(), QString(), 0, 0, 0,
                                    TfrmModel::kFactoryTypeColour, 0),
              nullptr);
    // The same type as the first gateway, created in the same way, so the pool accounts for the
    // different caption side.
    comTObj* second = Window->FObjCreateNew(150, 150, QPoint(700, 200), QString(), QString(), QString(), 0, 0, 0,
                                            TfrmModel::kFactoryTypeColour, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->cNamePosition(), eLeft);
}

// The names are read from the definition rows and depend on how many branches the decision already
// has, so the creations must stay in this order.
TEST_P(FactoryPlacement, DecisionBranchesAreNamedYesThenNo)
{
    comTObj* decision = Window->FObjCreateNew(15, 15, QPoint(200, 300), QString(), QString(), QString(), 0, 0, 0,
                                              TfrmModel::kFactoryTypeColour, 0);
    ASSERT_NE(decision, nullptr);
    const int type = Services->Methodology.cModCxnDefaultType(150, 190, 190);
    ASSERT_NE(type, 0);
    // A branch already named "Sí" differs in letter case: it does not count.
    QStringList names;
    // The targets lie at y = 100, 250, 400 and 550, so each branch has its own destination.
    for (int i = 0; i < 4; ++i) {
        comTObj* target = Window->FObjCreateNew(190, 190, QPoint(500, 100 + 150 * i), QString(), QString(), QString(),
                                                0, 0, 0, TfrmModel::kFactoryTypeColour, 0);
        ASSERT_NE(target, nullptr);
        comTCxn* cxn = Window->FCxnCreateNew(decision, eDockRightMiddle, target, eDockLeftMiddle, eCxnType(type),
                                             i == 0 ? QStringLiteral("Sí") : QString(), -10, 1, true, true);
        ASSERT_NE(cxn, nullptr);
        names << value(QStringLiteral("SELECT Name FROM dbConnector WHERE ConnectorID='%1'").arg(cxn->cConnectorID));
    }
    // The first branch is stored as the lowercase yes even though a capitalised one was passed.
    // The second becomes no, and from the third on the default relationship name is used.
    EXPECT_EQ(names, (QStringList{QStringLiteral("sí"), QStringLiteral("no"), QStringLiteral("Relación"),
                                  QStringLiteral("Relación")}));
}

TEST_P(FactoryPlacement, OccurrencesOfStoredObjects)
{
    // Type 5 asked at a point is stored as a definition of type 10 with an occurrence of type 5.
    comTObj* five = Window->FObjCreateAtPoint(5, QPoint(300, 300), QStringLiteral("Five"), false);
    ASSERT_NE(five, nullptr);
    // An object created at a point is left selected.
    EXPECT_TRUE(five->cSelected());
    EXPECT_EQ(value(QStringLiteral("SELECT ObjectType FROM dbObject WHERE ObjectID='%1'").arg(five->cObjectID)),
              QStringLiteral("10"));
    EXPECT_EQ(value(QStringLiteral("SELECT ObjectOccType FROM dbObjectOcc WHERE ObjectOccID='%1'")
                        .arg(five->cObjectOccID)),
              QStringLiteral("5"));

    // With reuse, the repository object of that type and name gets a new occurrence: no new row.
    const int objects = count(QStringLiteral("SELECT COUNT(*) FROM dbObject"));
    comTObj* again = Window->FObjCreateAtPoint(5, QPoint(600, 300), QStringLiteral("Five"), true);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->cObjectID, five->cObjectID);
    // Reuse shares the definition but not the occurrence, so the same object can appear several
    // times in a model.
    EXPECT_NE(again->cObjectOccID, five->cObjectOccID);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObject")), objects);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectID='%1'").arg(five->cObjectID)), 2);

    // A width without a height gives the default size for both.
    comTObj* sized = Window->FOccurrenceCreate(five->cObjectID, 5, QPoint(300, 600), 0, 200, 0,
                                               TfrmModel::kFactoryTypeColour, 0);
    ASSERT_NE(sized, nullptr);
    const QPoint size = Services->Methodology.cObjDataDefaultSize(5);
    // The expected width is the default rounded to the nearest multiple of 16: 100 becomes 108 /
    // 16 * 16 = 96, and 104 becomes 112. The requested 200 would have come out as 208, so it
    // cannot pass for the default by rounding.
    EXPECT_EQ(sized->cMetaWidth, (size.x() + 8) / 16 * 16);
    // No name is passed to this call, so it must come from the stored definition.
    EXPECT_EQ(sized->cName, QStringLiteral("Five"));
    EXPECT_TRUE(Window->StatusText.startsWith(QStringLiteral(" Ocurrencia de objeto creada: Five")));

    // An object the repository does not hold gets no occurrence row.
    const int occurrences = count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc"));
    EXPECT_EQ(Window->FOccurrenceCreate(QStringLiteral("O{MISSING}"), 190, QPoint(300, 300), 0, 0, 0,
                                        TfrmModel::kFactoryTypeColour, 0),
              nullptr);
    // Compared with the count taken just before, since the earlier steps have already left rows in
    // the table.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc")), occurrences);
}

TEST_P(FactoryPlacement, ConnectedObjectFollowsTheAllowedDirection)
{
    // A pair of types whose relationship the methodology allows only from the new type to the origin's.
    const kClassMethodology& m = Services->Methodology;
    eObjType originType = 0, newType = 0;
    // The pair is searched for, so the test does not depend on particular type numbers. Both loops
    // stop once originType is set, which makes 0 the mark for not found. Types without a default
    // width are skipped because the position check needs a size, and pools and lanes are left out.
    for (eObjType o = 100; o < 260 && !originType; ++o)
        for (eObjType n = 100; n < 260 && !originType; ++n)
            if (o != n && m.cModCxnDefaultType(150, o, n) == 0 && m.cModCxnDefaultType(150, n, o) != 0
                && m.cObjDataDefaultSize(n).x() > 0 && !FIsPoolOrLaneType(n) && !FIsPoolOrLaneType(o)) {
                originType = o;
                newType = n;
            }
    ASSERT_NE(originType, 0u);
    comTObj* origin = Window->FObjCreateNew(originType, originType, QPoint(300, 300), QString(), QString(), QString(), 0,
                                            0, 0, TfrmModel::kFactoryTypeColour, 0);
    ASSERT_NE(origin, nullptr);
    // The docks are given in the order origin, new object, as if the relationship started at the
    // origin. The methodology allows only the opposite direction, so the call has to turn it
    // round.
    comTObj* created = Window->FObjCreateConnected(origin, newType, QString(), eDockRightMiddle, eDockLeftMiddle, -10);
    ASSERT_NE(created, nullptr);
    // Diagonally below and right of the origin, one spacing (48 at 100 %) plus its own size away.
    const QPoint size = m.cObjDataDefaultSize(newType);
    // Distance between centres: with a default width of 112 it would be 48 + 112 = 160.
    EXPECT_EQ(created->Left + created->Width / 2, origin->Left + origin->Width / 2 + 48 + size.x());
    ASSERT_EQ(Window->cConnectors().size(), 1u);
    comTCxn* cxn = Window->cConnectors().front();
    // The ends are swapped and each dock stays with its object: the new object keeps the left dock
    // although it is now the start.
    EXPECT_EQ(cxn->cOrigin(), created);
    EXPECT_EQ(cxn->cDestiny(), origin);
    EXPECT_EQ(cxn->cOriginDock, eDockLeftMiddle);
    EXPECT_EQ(cxn->cDestinyDock, eDockRightMiddle);

    // Beside: one spacing to the right of the reference, same centre line.
    comTObj* beside = Window->FObjCreateBeside(origin, 190, QString(), false);
    ASSERT_NE(beside, nullptr);
    // Centres are compared and not top edges, because the two objects may differ in height.
    EXPECT_EQ(beside->Top + beside->Height / 2, origin->Top + origin->Height / 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, FactoryPlacement, ::testing::Values(DbBackend::SQLite),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });
