/*
 * Presses the mouse in a model window that is in placing mode and checks the result in the
 * window's controls, in the repository rows and in the edit mode left behind. The fixture gives
 * the services a type and an optional picked object, prepares the window, then turns a click into
 * the new control by comparing object counts. A press writes the new rows at once, while ZOrder is
 * read back after the later model save. The set runs once per listed database backend.
 */
#include "editor/FactoryWorld.h"

#include <QCursor>

#include <algorithm>

#include <gtest/gtest.h>

using vimotest::DbBackend;

namespace {

// A model window of a BPMN model in placing mode for the type, as the sidebar leaves it.
class PlaceWorld : public FactoryWorld
{
protected:
    // The services must hold the type and the picked ID before the window prepares. The default
    // "0" means that nothing was picked, so the press creates a new definition; a real object ID
    // makes it add an occurrence of that object. The point -9000, -9000 lies far outside the
    // window and stands for no ghost.
    void arm(int pType, const QString& pPicked = QStringLiteral("0"))
    {
        Services->NewObjectType = pType;
        Services->NewObjectOccType = pType;
        Services->PendingObjectText = pPicked;
        Window->FNewObjectPrepare(pType, -9000, -9000);
    }
    // Returns the last object of the list when the count has grown, else null. That is the new
    // object only while it is stacked on top; one that goes into a lower layer has to be searched
    // for, as the pool test does.
    comTObj* pressAt(int pX, int pY, Qt::KeyboardModifiers pShift = Qt::NoModifier)
    {
        const int before = int(Window->cObjects().size());
        // The press places where the pointer is.
        Window->CursorScreenPos = [this, pX, pY] { return Window->cClientOrigin() + QPoint(pX, pY); };
        Window->FormMouseDown(Qt::LeftButton, pShift, pX, pY);
        const auto objects = Window->cObjects();
        return int(objects.size()) > before ? objects.back() : nullptr;
    }
    int rows(const QString& pTable, const QString& pWhere)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM ") + pTable + QStringLiteral(" WHERE ") + pWhere);
    }
};

}  // namespace

TEST_P(PlaceWorld, PressPlacesANewObjectWithItsRowsCentredOnThePoint)
{
    comTObj* below = place(QStringLiteral("Before"), 600, 400);
    ASSERT_TRUE(below);
    arm(190);
    comTObj* placed = pressAt(300, 200);
    ASSERT_TRUE(placed);
    // The halves add up exactly because the sizes are multiples of 16: a width of 96 would put
    // Left at 252, and 252 + 48 is 300.
    EXPECT_EQ(placed->Left + placed->Width / 2, 300);
    EXPECT_EQ(placed->Top + placed->Height / 2, 200);
    EXPECT_EQ(placed->Width % 16, 0);
    EXPECT_EQ(placed->Height % 16, 0);
    EXPECT_EQ(Window->CurrentObject, placed);
    EXPECT_TRUE(placed->cSelected());
    EXPECT_TRUE(placed->cFirstSelected);
    EXPECT_EQ(Window->EditMode, 4) << "placed without Ctrl: the release returns to editing";

    const QString where = QStringLiteral("ObjectOccID='%1'").arg(placed->cObjectOccID);
    EXPECT_EQ(rows(QStringLiteral("dbObjectOcc"), where + QStringLiteral(" AND ModelID='M1' AND ObjectOccType=190")), 1);
    // Read before any save: the press itself has stored the position.
    EXPECT_EQ(value(QStringLiteral("SELECT PositionX FROM dbObjectOcc WHERE ") + where).toInt(), placed->Left);
    EXPECT_EQ(value(QStringLiteral("SELECT PositionY FROM dbObjectOcc WHERE ") + where).toInt(), placed->Top);
    // The placement raised the object to the top of its layer; the save stores that.
    ASSERT_TRUE(Window->cDBModelSave());
    EXPECT_EQ(value(QStringLiteral("SELECT ZOrder FROM dbObjectOcc WHERE ") + where).toInt(), placed->cZOrder);
    EXPECT_GT(placed->cZOrder, below->cZOrder) << "on top of its layer";
    EXPECT_EQ(rows(QStringLiteral("dbObject"), QStringLiteral("ObjectID='%1' AND ObjectType=190").arg(placed->cObjectID)), 1);
    EXPECT_EQ(Window->cIndexOf(placed), Window->cControlCount() - 1);
    EXPECT_GE(EditorServices->UndoStack.cGetCount(), 2) << "the snapshots before and after";
}

TEST_P(PlaceWorld, PickedObjectGetsANewOccurrenceOnly)
{
    comTObj* existing = place(QStringLiteral("Revisar pedido"), 200, 200);
    ASSERT_TRUE(existing);
    // Taken before the press, since a new definition becomes the current object and a new
    // occurrence must not.
    comTObj* current = Window->CurrentObject;
    const int definitions = rows(QStringLiteral("dbObject"), QStringLiteral("1=1"));
    arm(190, existing->cObjectID);
    comTObj* placed = pressAt(500, 300);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->cObjectID, existing->cObjectID);
    EXPECT_EQ(placed->cName, QStringLiteral("Revisar pedido"));
    EXPECT_EQ(rows(QStringLiteral("dbObject"), QStringLiteral("1=1")), definitions);
    EXPECT_EQ(rows(QStringLiteral("dbObjectOcc"), QStringLiteral("ObjectID='%1'").arg(existing->cObjectID)), 2);
    EXPECT_EQ(Window->CurrentObject, current) << "a new occurrence leaves the current object";
}

TEST_P(PlaceWorld, CtrlKeepsPlacingAndOtherButtonsLeave)
{
    arm(190);
    ASSERT_TRUE(pressAt(200, 200, Qt::ControlModifier));
    EXPECT_EQ(Window->EditMode, 3);
    EXPECT_EQ(Window->GhostPoint, QPoint(-9000, -9000)) << "no ghost until the pointer moves";
    // No arming here: this press works only because Ctrl kept the mode, and without Ctrl it ends
    // it.
    ASSERT_TRUE(pressAt(400, 200));
    EXPECT_EQ(rows(QStringLiteral("dbObjectOcc"), QStringLiteral("ModelID='M1'")), 2);

    arm(190);
    Window->FormMouseDown(Qt::RightButton, Qt::NoModifier, 600, 200);
    EXPECT_EQ(Window->EditMode, 1) << "placing ends and a rubber band starts";
    EXPECT_EQ(rows(QStringLiteral("dbObjectOcc"), QStringLiteral("ModelID='M1'")), 2);

    // A refused row leaves no control and no row behind.
    refuseInserts(QStringLiteral("dbObjectOcc"));
    arm(190);
    EXPECT_EQ(pressAt(600, 400), nullptr);
    allowInserts(QStringLiteral("dbObjectOcc"));
    // Two definitions belong to the two successful presses; a third would mean that the refused
    // placement left its definition behind.
    EXPECT_EQ(rows(QStringLiteral("dbObject"), QStringLiteral("1=1")), 2);
}

TEST_P(PlaceWorld, NewOccurrenceShowsItsNameUnlessTheLatestOtherHidesIt)
{
    comTObj* first = place(QStringLiteral("Con imagen"), 200, 200);
    ASSERT_TRUE(first);
    const QString id = first->cObjectID;
    // The last argument names the occurrence to leave out, so with a single occurrence nothing
    // remains to copy from and the name shows.
    EXPECT_TRUE(TfrmModel::FOccDisplayNameDefault(Query, id, first->cObjectOccID)) << "no other occurrence";
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObjectOcc SET FlagHideName=1, LastChangeDate='2020-01-01 00:00:00' WHERE ObjectID='%1'").arg(id)));
    // An ID that matches no row leaves the hidden occurrence in the search, and its flag decides.
    EXPECT_FALSE(TfrmModel::FOccDisplayNameDefault(Query, id, QStringLiteral("OTHER")));
    EXPECT_TRUE(TfrmModel::FOccDisplayNameDefault(Query, id, first->cObjectOccID));
}

TEST_P(PlaceWorld, PlacedObjectJoinsTheNearestPartnerWithinTheReach)
{
    Services->OnSuggestCxn = [] { return true; };
    const int type = Services->Methodology.cModCxnDefaultType(150, 160, 190);
    ASSERT_NE(type, 0) << "a start event leads to a task";
    const QPoint taskSize = Services->Methodology.cObjDataDefaultSize(190);
    ASSERT_EQ(taskSize.x() % 2, 0);
    // The reach includes its limit: 48 pixels between the borders still joins, 49 does not.
    const struct { int gap; int connectors; } cases[] = {{48, 1}, {49, 0}};
    int row = 0;
    for (const auto& c : cases) {
        // Tops of 200 and 500 keep the second pair away from the objects of the first.
        const int top = 200 + 300 * row++;
        comTObj* event = place(QStringLiteral("Inicio"), 200, top, eObjType(160));
        ASSERT_TRUE(event);
        const int before = int(Window->cConnectors().size());
        arm(190);
        const int centreX = event->Left + event->Width + c.gap + taskSize.x() / 2;
        comTObj* task = pressAt(centreX, event->Top + event->Height / 2);
        ASSERT_TRUE(task);
        EXPECT_EQ(int(Window->cConnectors().size()) - before, c.connectors) << c.gap;
        if (c.connectors == 1) {
            comTCxn* joined = Window->cConnectors().back();
            EXPECT_EQ(joined->cOrigin(), event);
            EXPECT_EQ(joined->cDestiny(), task);
            EXPECT_EQ(rows(QStringLiteral("dbConnectorOcc"),
                           QStringLiteral("ConnectorOccID='%1'").arg(joined->cConnectorOccID)), 1);
        }
        // Cleared in both cases, so no partner carries over to the next placement.
        EXPECT_EQ(Window->AutoConnectObject, nullptr);
    }
}

TEST_P(PlaceWorld, AnchorIsNotJoinedToItsOwnDefinitionNorToPools)
{
    comTObj* anchor = place(QStringLiteral("Tarea"), 200, 200);
    ASSERT_TRUE(anchor);
    arm(190, anchor->cObjectID);
    comTObj* again = pressAt(500, 200);
    ASSERT_TRUE(again);
    EXPECT_FALSE(Window->FCxnCreateToAnchor(anchor, again)) << "one object definition on both ends";
    EXPECT_FALSE(Window->FCxnCreateToAnchor(anchor, anchor));
    EXPECT_TRUE(Window->cConnectors().empty());

    comTObj* event = place(QStringLiteral("Inicio"), 200, 500, eObjType(160));
    ASSERT_TRUE(event);
    // The same task accepts a connector from the event, so the refusal above came from the pair
    // and not from the task.
    EXPECT_TRUE(Window->FCxnCreateToAnchor(event, again));
    EXPECT_EQ(Window->cConnectors().size(), 1u);
}

// A placement stacks the new object where its z-order puts it among the others (a pool below
// the tasks, the relationships above every object) and marks only what it moved: the save that
// follows writes the new row and leaves the rows of the others as they stood.
TEST_P(PlaceWorld, PlacementStacksTheNewObjectAndTheSaveWritesOnlyWhatMoved)
{
    comTObj* first = place(QStringLiteral("Primera"), 200, 200);
    comTObj* second = place(QStringLiteral("Segunda"), 500, 200);
    ASSERT_TRUE(first && second);
    comTCxn* joined = join(first, second);
    ASSERT_TRUE(joined);
    // Settling the order and saving first means that a change mark seen later comes from the
    // placement.
    TfrmModel::FApplyZOrder(Window.get());
    ASSERT_TRUE(Window->cDBModelSave());
    // A marker for untouched rows: a save that rewrites one of them would replace the user.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObjectOcc SET LastChangeUser='kept' WHERE ModelID='M1'")));

    // A copy, so it still holds the old set after the press changes the window's list.
    const std::vector<comTObj*> before = Window->cObjects();
    const int pool = 145;
    arm(pool);
    // The return value is no use here, because the pool goes below the tasks and is not the last
    // object.
    pressAt(300, 500);
    comTObj* placed = nullptr;
    for (comTObj* object : Window->cObjects())
        if (std::find(before.begin(), before.end(), object) == before.end())
            placed = object;
    ASSERT_TRUE(placed);
    ASSERT_LT(placed->cZOrder, first->cZOrder) << "a pool's layer lies below the tasks'";
    EXPECT_EQ(Window->cIndexOf(placed), 0) << "stacked below the tasks";
    EXPECT_LT(Window->cIndexOf(first), Window->cIndexOf(second));
    EXPECT_EQ(Window->cIndexOf(joined), Window->cControlCount() - 1) << "the relationship above every object";
    EXPECT_TRUE(placed->cPositionChanged);
    EXPECT_FALSE(first->cPositionChanged) << "the tasks kept their places among the others";
    EXPECT_FALSE(second->cPositionChanged);

    ASSERT_TRUE(Window->cDBModelSave());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE LastChangeUser='kept' AND ObjectOccID IN ('%1','%2')")
                        .arg(first->cObjectOccID, second->cObjectOccID)),
              2);
    EXPECT_EQ(value(QStringLiteral("SELECT ZOrder FROM dbObjectOcc WHERE ObjectOccID='%1'").arg(placed->cObjectOccID)).toInt(),
              placed->cZOrder);
}

// The backend name becomes the suffix of each test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Backends, PlaceWorld, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });
