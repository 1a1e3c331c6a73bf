/*
 * Exercises the TfrmModel functions that re-create, save and delete objects and relationships,
 * together with those that translate object types between two notations. The repository tests seed
 * rows and controls through the fixture, make one call on Window, then compare the returned
 * control, the window's lists and the rows read back with count(). Seeding comes first because the
 * outcome depends on which rows already exist. Failures are provoked by SQLite triggers that
 * refuse a statement, or by removing a row beforehand, and the checks then look for leftovers in
 * both the database and the window. The two notation tables need no fixture, as they call plain
 * type-to-type functions.
 */
#include "UndoFixture.h"

#include "diagram/kfgDocks.h"
#include "editor/kClassCopyBuffer.h"
#include "methodology/kClassMethodology.h"

namespace {

using IdentityRepairTest = UndoRepositoryTest;

// Collects the warnings logged while it is alive. The sink holds a pointer to this object, so
// declare it as a local that stays in place; a copy would not receive the messages.
struct RepairLog
{
    RepairLog()
    {
        // Messages from other hooks are dropped, so a test can compare the whole list without
        // unrelated log lines getting in.
        kfgSetLogSink([this](eLogHook pHook, const QString& pText) {
            if (pHook == eLogHook::Warning)
                Warnings << pText;
        });
    }
    // The sink must go before Warnings does, or a later log call would write into a destroyed
    // list.
    ~RepairLog() { kfgSetLogSink({}); }
    QStringList Warnings;
};

// Passed as the colour, this value means that the snapshot has none of its own: the control then
// ends up with cGetDefaultColor(), whereas 0x123456 is taken literally.
constexpr TColor kKeepColour = 0x1FFFFFFF;

// An object whose definition row still exists comes back as the row says: the snapshot's name and
// type are not used and no definition is written.
TEST_F(IdentityRepairTest, StoredDefinitionWinsOverTheSnapshot)
{
    ASSERT_TRUE(kfgInsertObject(Query, QStringLiteral("A"), QStringLiteral("G1"), QStringLiteral("Stored"), 190,
                                QStringLiteral("ID-7"), QStringLiteral("Texto"), QStringLiteral("tester"),
                                QStringLiteral("bench"), 0));
    // The numbers run snapshot zoom, two scroll offsets, colour, lane, height, width, top, left
    // and then the two types. Vertical comes before horizontal, so 80, 128, 200, 300 is stored as
    // SizeY, SizeX, PositionY, PositionX. The last type, 11, differs from the stored 190 on
    // purpose, to show which of them wins.
    comTObj* o = TfrmModel::FUndoRecreateObject(Window.get(), QStringLiteral("A"), QStringLiteral("SA"), 100, 0, 0,
                                                kKeepColour, 0, 80, 128, 200, 300, 190, 11,
                                                QStringLiteral("Snapshot"));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->cName, QStringLiteral("Stored"));
    EXPECT_EQ(int(o->cObjectType()), 190);
    EXPECT_EQ(o->cIdentifier, QStringLiteral("ID-7"));
    // Still one row: the existing definition was reused and not duplicated.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObject")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectOccID='SA' AND ObjectID='A' AND "
                                   "ModelID='M1' AND ObjectOccType=190 AND PositionX=300 AND PositionY=200 AND "
                                   "SizeX=128 AND SizeY=80 AND ZOrder=0 AND FlagHideName=0")),
              1);
    EXPECT_TRUE(Window->Changed);
}

// A lost definition is written again under its id, in the objects-repository group, with the
// snapshot's name and type and no identifier or description.
TEST_F(IdentityRepairTest, LostDefinitionComesBackUnderItsId)
{
    // The restored definition takes its GroupID from here, so it has to be set before the call.
    ExplorerServices->ProcessExplorer.RepositoryID = QStringLiteral("GREPO");
    comTObj* o = TfrmModel::FUndoRecreateObject(Window.get(), QStringLiteral("GONE"), QStringLiteral("SG"), 100, 0, 0,
                                                kKeepColour, 0, 80, 120, 200, 300, 190, 190,
                                                QStringLiteral("Lost one"));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->cName, QStringLiteral("Lost one"));
    EXPECT_EQ(o->cObjectID, QStringLiteral("GONE"));
    // IS NULL matters here: an empty string in Identifier or Description would not match, and the
    // count would be 0.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectID='GONE' AND Name='Lost one' AND "
                                   "ObjectType=190 AND GroupID='GREPO' AND Identifier IS NULL AND Description IS NULL "
                                   "AND NamePosition=0")),
              1);
}

// Placement: the snapshot's position at the window's zoom; the stored position is the snapshot's
// own in model units even where the shown one is kept inside the work area.
TEST_F(IdentityRepairTest, RecreatedPlacementTable)
{
    struct Case
    {
        const char* Label;
        int SnapZoom, SnapScrollX, X;
        double Zoom;
        int ScrollX;
        int WantLeft, WantPositionX;
    };
    // The model position is (X + snapshot scroll) * 100 / snapshot zoom, and the shown one
    // subtracts the window's scroll. First row: (100 + 0) * 100 / 50 = 200. Second row: 100 + 40 =
    // 140 stored, 140 - 100 = 40 shown. Third row: a zoom of 0 skips the division, so 77 + 20 = 97
    // is stored and 97 - 30 = 67 shown. All rows use a window zoom of 100.
    const Case cases[] = {
        {"snapshot at 50, window at 100", 50, 0, 100, 100, 0, 200, 200},
        {"same zoom, scrolled since", 100, 40, 100, 100, 100, 40, 140},
        {"no snapshot zoom: taken as it stands", 0, 20, 77, 100, 30, 67, 97},
        {"logical 10 is shown at 36, stored at 10", 100, 0, 10, 100, 0, 36, 10},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        // Zoom and scroll are set before the call because the control's Left is worked out from
        // the window's state at that moment.
        Window->SetZoom(c.Zoom);
        Window->HorzScrollBar->setValue(c.ScrollX);
        // The four cases share one window and one database, so each needs fresh ids to avoid
        // meeting the rows of the case before.
        const QString occ = QStringLiteral("S%1").arg(++n);
        comTObj* o = TfrmModel::FUndoRecreateObject(Window.get(), QStringLiteral("O") + occ, occ, c.SnapZoom, 0,
                                                    c.SnapScrollX, kKeepColour, 0, 80, 120, 300, c.X, 190, 190,
                                                    QStringLiteral("Task"));
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->Left, c.WantLeft);
        // count() returns the first column of the result, so here it yields the position itself
        // and not a number of rows.
        EXPECT_EQ(count(QStringLiteral("SELECT PositionX FROM dbObjectOcc WHERE ObjectOccID='%1'").arg(occ)),
                  c.WantPositionX);
    }
}

// Size 0 takes the type's default size with lane 112; clNone keeps the type's colour; the z-order
// goes on top of the occurrence type's drawing layer.
TEST_F(IdentityRepairTest, DefaultsLayerAndColour)
{
    comTObj* task = control(QStringLiteral("ST"), QStringLiteral("T"), QStringLiteral("Task"), 500, 500, 190);
    task->cObjOccType = 190;
    task->cZOrder = 3007;
    comTObj* pool = control(QStringLiteral("SP"), QStringLiteral("P"), QStringLiteral("Pool"), 50, 50, 200);
    pool->cObjOccType = 200;
    pool->cZOrder = 103;
    // Height and width are both 0, which is what asks for the default size.
    comTObj* o = TfrmModel::FUndoRecreateObject(Window.get(), QStringLiteral("N"), QStringLiteral("SN"), 100, 0, 0,
                                                kKeepColour, 0, 0, 0, 200, 300, 190, 190, QStringLiteral("New"));
    ASSERT_NE(o, nullptr);
    const QPoint size = Services->Methodology.cObjDataDefaultSize(190);
    EXPECT_EQ(o->cMetaWidth, size.x());
    EXPECT_EQ(o->cMetaHeight, size.y());
    EXPECT_EQ(o->cColor, o->cGetDefaultColor());
    // One above the existing task's 3007.
    EXPECT_EQ(o->cZOrder, 3008);
    comTObj* lane = TfrmModel::FUndoRecreateObject(Window.get(), QStringLiteral("L"), QStringLiteral("SL"), 100, 0, 0,
                                                   0x123456, 90, 300, 900, 40, 40, 201, 201, QStringLiteral("Lane"));
    ASSERT_NE(lane, nullptr);
    // Neither the task at 3007 nor the pool at 103 influences this value, because a lane is
    // stacked within a layer of its own.
    EXPECT_EQ(lane->cZOrder, 401);
    EXPECT_EQ(lane->cColor, TColor(0x123456));
    // With a real size given, the snapshot's lane of 90 is kept and the default of 112 does not
    // apply.
    EXPECT_EQ(lane->cMetaLane, 90);
}

// A lost definition and its occurrence come back together or not at all.
TEST_F(IdentityRepairTest, RefusedOccurrenceLeavesNoDefinitionBehind)
{
    RepairLog log;
    // RAISE(ABORT) undoes just the refused statement and leaves an open transaction as it was. A
    // definition written earlier in the same call would therefore survive unless the call itself
    // takes it back.
    ASSERT_TRUE(exec(QStringLiteral("CREATE TRIGGER refuse_occ BEFORE INSERT ON dbObjectOcc BEGIN SELECT "
                                    "RAISE(ABORT, 'refused'); END")));
    EXPECT_EQ(TfrmModel::FUndoRecreateObject(Window.get(), QStringLiteral("GONE"), QStringLiteral("SG"), 100, 0, 0,
                                             kKeepColour, 0, 80, 120, 200, 300, 190, 190, QStringLiteral("Lost")),
              nullptr);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectID='GONE'")), 0);
    EXPECT_EQ(Window->cControlCount(), 0);
    // Comparing the whole list also proves that the failure is reported once, not once per table.
    EXPECT_EQ(log.Warnings, QStringList{QStringLiteral("System fails on try to recreate a ObjectID")});
}

// A re-created relationship first holds the placeholder docks 13 and 10; written back, the
// control's docks.
TEST_F(IdentityRepairTest, RecreatedRelationshipIsWrittenBackWithItsDocks)
{
    Window->DatabaseID = QStringLiteral("D1");
    comTObj* a = addObject(QStringLiteral("SA"), QStringLiteral("A"), QStringLiteral("Alpha"), 100, 100);
    comTObj* b = addObject(QStringLiteral("SB"), QStringLiteral("B"), QStringLiteral("Beta"), 100, 400);
    // The docks given here reach the control, while the new row gets the placeholders until
    // FCxnSaveToDB runs.
    comTCxn* x = TfrmModel::FUndoRecreateCxn(Window.get(), QStringLiteral("CAB"), QStringLiteral("DAB"), a,
                                             eDockBottomCenter, b, eDockTopCenter, CxnType);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ConnectorOccID='DAB' AND "
                                   "DockOrigin=13 AND DockDestiny=10")),
              1);
    x->cValueProbability = Currency::fromText(QStringLiteral("0.5"));
    ASSERT_TRUE(TfrmModel::FCxnSaveToDB(Window.get(), x));
    // 7 and 4 are the stored values of eDockBottomCenter and eDockTopCenter, the docks passed when
    // the relationship was re-created.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ConnectorOccID='DAB' AND "
                                   "DockOrigin=7 AND DockDestiny=4")),
              1);
    // One save updates the definition as well as the occurrence. The probability lands in
    // FreeValue03, and the two values left unset are written as NULL, not as 0.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbConnector WHERE ConnectorID='CAB' AND FreeValue03=0.5 "
                                   "AND FreeValue01 IS NULL AND FreeValue02 IS NULL")),
              1);

    // An occurrence row that no longer exists is a failure, not a success.
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM dbConnectorOcc WHERE ConnectorOccID='DAB'")));
    // The definition row CAB is still present, so the missing occurrence alone is enough to make
    // the save fail.
    EXPECT_FALSE(TfrmModel::FCxnSaveToDB(Window.get(), x));
}

// Deleting a relationship keeps its definition while another model still shows it.
TEST_F(IdentityRepairTest, RelationshipDefinitionGoesWithItsLastOccurrence)
{
    comTObj* a = addObject(QStringLiteral("SA"), QStringLiteral("A"), QStringLiteral("Alpha"), 100, 100);
    comTObj* b = addObject(QStringLiteral("SB"), QStringLiteral("B"), QStringLiteral("Beta"), 100, 400);
    comTCxn* x = addConnector(QStringLiteral("DAB"), QStringLiteral("CAB"), a, b);
    // A second occurrence of CAB in model M2. It has no control in this window, so the deletion
    // can learn of it from the database alone.
    ASSERT_TRUE(kfgInsertCxnOcc(Query, QStringLiteral("DELSEWHERE"), QStringLiteral("CAB"), QStringLiteral("M2"),
                                QStringLiteral("S9"), QStringLiteral("S8"), 50, 13, 10));
    ASSERT_TRUE(TfrmModel::FDeleteCxnOcc(Window.get(), x));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ConnectorOccID='DAB'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbConnector WHERE ConnectorID='CAB'")), 1);
    EXPECT_TRUE(Window->cConnectors().empty());
}

// Deleting an occurrence takes its relationships (rows and controls) with it; a refused row keeps
// every row and every control.
TEST_F(IdentityRepairTest, DeletedOccurrenceTakesItsRelationshipsOrNothing)
{
    comTObj* a = addObject(QStringLiteral("SA"), QStringLiteral("A"), QStringLiteral("Alpha"), 100, 100);
    comTObj* b = addObject(QStringLiteral("SB"), QStringLiteral("B"), QStringLiteral("Beta"), 100, 400);
    addConnector(QStringLiteral("DAB"), QStringLiteral("CAB"), a, b);
    // Taken before the trigger exists and compared after the refused call, so any row changed and
    // not restored shows up in the difference.
    const QStringList before = rows();
    ASSERT_TRUE(exec(QStringLiteral("CREATE TRIGGER refuse_cxn BEFORE DELETE ON dbConnectorOcc BEGIN SELECT "
                                    "RAISE(ABORT, 'refused'); END")));
    EXPECT_FALSE(TfrmModel::FDeleteObjOcc(Window.get(), a));
    EXPECT_EQ(rowDiff(rows(), before), "");
    EXPECT_EQ(Window->cObjects().size(), 2u);
    EXPECT_EQ(Window->cConnectors().size(), 1u);
    // The relationship must still be attached to its origin; a control kept in the list but
    // already detached would be half deleted.
    EXPECT_EQ(Window->cConnectors().front()->cOrigin(), a);

    // The same controls are used for the second attempt, which also shows that the refused one
    // left them usable.
    ASSERT_TRUE(exec(QStringLiteral("DROP TRIGGER refuse_cxn")));
    // The object to be deleted is made the current one, so the call has to clear that pointer as
    // well.
    Window->CurrentObject = a;
    EXPECT_TRUE(TfrmModel::FDeleteObjOcc(Window.get(), a));
    EXPECT_EQ(Window->CurrentObject, nullptr);
    EXPECT_EQ(Window->cObjects().size(), 1u);
    EXPECT_TRUE(Window->cConnectors().empty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectOccID='SA'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc")), 0);
    // DAB was the sole occurrence of CAB, so this time the relationship's definition goes too.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbConnector")), 0);
    // The definition stays.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectID='A'")), 1);
}

// The maps that re-type pasted objects into the other notation.
TEST(NotationMapTest, ProcessChainTable)
{
    // A want of -1 stands for "returned unchanged", so 85 gives 85. A want of 0 means the type has
    // no counterpart, which includes values between the mapped ones such as 136 or 169.
    const std::vector<std::pair<std::vector<int>, int>> table = {
        {{81, 85, 89, 93, 99, 109}, -1},
        {{130, 131, 135, 190, 192, 193, 196}, 11},
        {{191}, 17},
        {{197}, 16},
        {{140, 142, 144}, 80},
        {{151}, 90},
        {{152}, 91},
        {{150, 153, 154, 156}, 92},
        {{160, 168, 170, 189, 205, 216}, 13},
        {{80, 90, 92, 100, 110, 129, 136, 139, 145, 149, 157, 159, 169, 198, 200, 204, 217}, 0},
    };
    for (const auto& [types, want] : table)
        for (int type : types)
            EXPECT_EQ(int(TfrmModel::FConvertToEpcType(eObjType(type))), want < 0 ? type : want) << type;
}

TEST(NotationMapTest, BpmnTable)
{
    // The two maps are not inverses. 14 becomes 170, which the other map turns into 13, and 15
    // becomes 154, which comes back as 92; 11 and 190 do survive the round trip.
    const std::vector<std::pair<int, int>> table = {
        {11, 190}, {13, 170}, {14, 170}, {15, 154}, {92, 154}, {16, 197}, {17, 191}, {90, 151}, {91, 152},
        {81, 81},  {89, 89},  {93, 93},  {109, 109}, {110, 0},  {10, 0},   {12, 0},   {200, 0},
    };
    for (const auto& [type, want] : table)
        EXPECT_EQ(int(TfrmModel::FConvertToBpmnType(eObjType(type))), want) << type;
}

TEST_F(IdentityRepairTest, PastedEventKindFollowsTheCopiedRelationships)
{
    kClassCopyBuffer& buffer = EditorServices->CopyBuffer;
    buffer.CxnDataBuffer.resize(3);
    buffer.CxnDataBuffer[0].OriginOccID = QStringLiteral("START");
    buffer.CxnDataBuffer[0].DestinyOccID = QStringLiteral("MID");
    buffer.CxnDataBuffer[1].OriginOccID = QStringLiteral("MID");
    buffer.CxnDataBuffer[1].DestinyOccID = QStringLiteral("END");
    // Beyond the count: not looked at.
    buffer.CxnDataBuffer[2].OriginOccID = QStringLiteral("END");
    // The buffer may hold more entries than the count covers. If entry 2 were read, END would be
    // an origin as well as a destination and give 170 instead of 180.
    buffer.CopyCxnCount = 2;
    EXPECT_EQ(int(TfrmModel::FBpmnEventKind(QStringLiteral("START"))), 160);
    EXPECT_EQ(int(TfrmModel::FBpmnEventKind(QStringLiteral("MID"))), 170);
    EXPECT_EQ(int(TfrmModel::FBpmnEventKind(QStringLiteral("END"))), 180);
    // An occurrence in no copied relationship gets the same kind as one with both an incoming and
    // an outgoing one.
    EXPECT_EQ(int(TfrmModel::FBpmnEventKind(QStringLiteral("LONE"))), 170);
}

}  // namespace
