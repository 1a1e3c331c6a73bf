/*
 * Checks how the model window makes, deletes and saves its objects and connectors together with
 * their database rows. Most tests call a TfrmModel function or a save on the fixture's window,
 * then look at both sides: the control in memory, and the row through SQL. Failures are provoked
 * with SQLite triggers that abort one kind of statement, or by deleting a row directly, and the
 * tests then require that neither side has moved. The Changed flag of the window and the
 * cPositionChanged mark of a control carry over from step to step, so tests set them before a call
 * whose effect on them is checked. The last test leaves SQL aside and holds an index to a plain
 * walk over the controls.
 */
#include "UndoFixture.h"

#include "methodology/kClassMethodology.h"

#include <vector>

namespace {

// Collects the warnings logged during its lifetime. The installed sink holds this object's
// address, so it must stay where it was built; a copy's destructor would also clear the sink while
// the first one still needs it.
struct RecordsLogRecorder
{
    RecordsLogRecorder()
    {
        kfgSetLogSink([this](eLogHook pHook, const QString& pText) {
            // Texts from other hooks are dropped, so a test can compare the whole list with the
            // one warning it expects.
            if (pHook == eLogHook::Warning)
                Warnings << pText;
        });
    }
    // Takes the sink away before the list it writes to is gone; a later warning would otherwise be
    // appended to a destroyed object.
    ~RecordsLogRecorder() { kfgSetLogSink({}); }
    QStringList Warnings;
};

}  // namespace

// A recreated occurrence is placed from the snapshot's zoom and scroll to the window's, halves
// away from zero; a zoom of 0 or less keeps the snapshot's size but still follows the scroll.
TEST_F(UndoRepositoryTest, RecreatedObjectIsPlacedAtTheWindowsZoom)
{
    // Zoom, ScrollX and Left describe the snapshot, the Window members the state at the time of
    // the call. WantLeft is (Left + ScrollX) * WindowZoom / Zoom - WindowScrollX, with the scaling
    // left out when Zoom is 0 or less.
    struct Case
    {
        int Zoom, ScrollX, Left;
        double WindowZoom;
        int WindowScrollX;
        int WantLeft;
    };
    // Traced: 101 at 100 % becomes 151.5 at 150 % and rounds to 152. In the third case 100 + 50 =
    // 150 at 200 % is 75 at 100 %, less the window's scroll of 20 gives 55. With a zoom of 0, 77
    // is not scaled and only loses the scroll of 30, giving 47.
    const Case cases[] = {
        {100, 0, 100, 150.0, 0, 150},
        {100, 0, 101, 150.0, 0, 152},
        {200, 50, 100, 100.0, 20, 55},
        {0, 0, 77, 150.0, 30, 47},
        {-5, 0, 77, 100.0, 0, 77},
    };
    // The definition has to exist before the loop, under a name other than the one the snapshot
    // passes, so that the checks can tell which of the two the control took.
    ASSERT_TRUE(kfgInsertObject(Query, QStringLiteral("A"), QStringLiteral("G1"), QStringLiteral("Stored name"), 10,
                                QString(), QStringLiteral("Stored description"), QStringLiteral("tester"),
                                QStringLiteral("bench"), 3));
    int n = 0;
    for (const Case& c : cases) {
        // The trace takes n before it is raised: trace 0 belongs to occurrence O1, trace 4 to O5.
        SCOPED_TRACE(n);
        const QString occ = QStringLiteral("O%1").arg(++n);
        Window->SetZoom(c.WindowZoom);
        Window->HorzScrollBar->setValue(c.WindowScrollX);
        // Cleared for each case, so that the check further down speaks for this call and not for
        // the one before it.
        Window->Changed = false;
        // The height, 96, comes before the width, 160, in the argument list; the checks on
        // cMetaWidth and cMetaHeight would catch a swap.
        comTObj* o = TfrmModel::FUndoRecreateObject(Window.get(), QStringLiteral("A"), occ, c.Zoom, 0, c.ScrollX,
                                                    0x00FF00, 0, 96, 160, 10, c.Left, 10, 10,
                                                    QStringLiteral("Snapshot name"));
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->Left, c.WantLeft);
        EXPECT_EQ(o->cObjectOccID, occ);
        EXPECT_EQ(o->cModelID, QStringLiteral("M1"));
        // The definition is read back from the repository.
        EXPECT_EQ(o->cName, QStringLiteral("Stored name"));
        EXPECT_EQ(o->cDescription, QStringLiteral("Stored description"));
        EXPECT_EQ(o->cColor, TColor(0x00FF00));
        EXPECT_EQ(o->cMetaWidth, 160);
        EXPECT_EQ(o->cMetaHeight, 96);
        EXPECT_TRUE(o->cPositionChanged);
        EXPECT_TRUE(o->Visible);
        EXPECT_TRUE(Window->Changed);
        // The new control is the last one in the window's control order.
        EXPECT_EQ(Window->cObject(Window->cControlCount() - 1), o);
        // The row is there right after the call, without a save of the model, and holds the size
        // as passed, whatever the window's zoom.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectOccID='%1' AND ModelID='M1' "
                                       "AND ObjectID='A' AND SizeX=160 AND SizeY=96 AND Color=%2")
                            .arg(occ)
                            .arg(0x00FF00)),
                  1);
    }
    // Each new occurrence lies above the last of its layer.
    const auto objects = Window->cObjects();
    for (size_t i = 1; i < objects.size(); ++i)
        EXPECT_EQ(objects[i]->cZOrder, objects[i - 1]->cZOrder + 1);
}

// Without a stored definition the object is made again under its id; the "keep" colour and a
// size below 1 leave the type's defaults.
TEST_F(UndoRepositoryTest, RecreatedObjectBringsBackAMissingDefinition)
{
    // The colour and both sizes are given as values that must not be taken over: 0x1FFFFFFF stands
    // for "keep", and 0 is below the smallest size of 1.
    comTObj* o = TfrmModel::FUndoRecreateObject(Window.get(), QStringLiteral("GONE"), QStringLiteral("OG"), 100, 0, 0,
                                                0x1FFFFFFF, 0, 0, 0, 40, 40, 10, 10, QStringLiteral("Lost one"));
    ASSERT_NE(o, nullptr);
    // The group G1 is not an argument of the call, so the function has to supply it itself. The
    // name does come from the snapshot here, since there is no stored one to prefer.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectID='GONE' AND Name='Lost one' AND "
                                   "ObjectType=10 AND GroupID='G1'")),
              1);
    EXPECT_EQ(o->cName, QStringLiteral("Lost one"));
    EXPECT_EQ(o->cColor, o->cGetDefaultColor());
    const QPoint size = o->cGetDefaultSize();
    EXPECT_EQ(o->cMetaWidth, size.x());
    EXPECT_EQ(o->cMetaHeight, size.y());
}

// When the definition can be neither read nor made, the warning hook says so and nothing is
// added; an occurrence row that cannot be written adds nothing either.
TEST_F(UndoRepositoryTest, RecreatingAnObjectThatCannotBeHadAddsNothing)
{
    RecordsLogRecorder log;
    // RAISE(ABORT) makes the insert fail with an error. GONE has no row to read either, so both
    // ways to a definition are closed.
    ASSERT_TRUE(exec(QStringLiteral("CREATE TRIGGER refuse_object BEFORE INSERT ON dbObject BEGIN SELECT "
                                    "RAISE(ABORT, 'refused'); END")));
    EXPECT_EQ(TfrmModel::FUndoRecreateObject(Window.get(), QStringLiteral("GONE"), QStringLiteral("OG"), 100, 0, 0,
                                             0x00FF00, 0, 80, 128, 40, 40, 10, 10, QStringLiteral("Lost one")),
              nullptr);
    EXPECT_EQ(Window->cControlCount(), 0);
    // Comparing the whole list also requires that the warning comes once and that no other
    // accompanies it.
    EXPECT_EQ(log.Warnings, QStringList{QStringLiteral("System fails on try to recreate a ObjectID")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc")), 0);

    // From here the definition can be had and only the occurrence insert is refused, so the second
    // half fails at the later step.
    ASSERT_TRUE(exec(QStringLiteral("DROP TRIGGER refuse_object")));
    addObject(QStringLiteral("OA"), QStringLiteral("A"), QStringLiteral("Alpha"), 10, 10);
    ASSERT_TRUE(exec(QStringLiteral("CREATE TRIGGER refuse_occ BEFORE INSERT ON dbObjectOcc BEGIN SELECT "
                                    "RAISE(ABORT, 'refused'); END")));
    EXPECT_EQ(TfrmModel::FUndoRecreateObject(Window.get(), QStringLiteral("A"), QStringLiteral("OA2"), 100, 0, 0,
                                             0x00FF00, 0, 80, 128, 40, 40, 10, 10, QStringLiteral("Alpha")),
              nullptr);
    // Only OA, added before the trigger, is left; no control for OA2 stays behind.
    EXPECT_EQ(Window->cControlCount(), 1);
}

// A connector has a definition row in dbConnector and an occurrence row in dbConnectorOcc. They
// must appear together, because an occurrence without its definition, or the reverse, would be
// half a connector.
TEST_F(UndoRepositoryTest, RecreatedConnectorWritesBothRowsOrNone)
{
    comTObj* a = addObject(QStringLiteral("OA"), QStringLiteral("A"), QStringLiteral("Alpha"), 10, 10);
    comTObj* b = addObject(QStringLiteral("OB"), QStringLiteral("B"), QStringLiteral("Beta"), 300, 10);
    // Set before the call: the new connector takes the setting over into its cShowFTE.
    Services->ShowFTE = true;
    QStringList status;
    Window->OnStatusText = [&](const QString& pText) { status << pText; };
    comTCxn* x = TfrmModel::FUndoRecreateCxn(Window.get(), QStringLiteral("CAB"), QStringLiteral("XAB"), a,
                                             eDockRightMiddle, b, eDockLeftMiddle, CxnType);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->cOrigin(), a);
    EXPECT_EQ(x->cDestiny(), b);
    EXPECT_TRUE(x->cShowFTE);
    EXPECT_TRUE(x->cPositionChanged);
    EXPECT_TRUE(Window->Changed);
    // The text begins with a space, and the comparison is exact. It must be both kept in
    // StatusText and sent once through OnStatusText.
    const QString wanted = QStringLiteral(" Relación creada: ") + Services->Methodology.cCxnDataName(qint32(CxnType));
    EXPECT_EQ(Window->StatusText, wanted);
    EXPECT_EQ(status, QStringList{wanted});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbConnector WHERE ConnectorID='CAB' AND ObjectIDOrigin='A' "
                                   "AND ObjectIDDestiny='B' AND ConnectorType=%1")
                        .arg(CxnType)),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ConnectorOccID='XAB' AND ModelID='M1' "
                                   "AND ObjectOccIDOrigin='OA' AND ObjectOccIDDestiny='OB' AND DockOrigin=%1")
                        .arg(int(eDockRightMiddle))),
              1);

    // The occurrence row is refused: the definition row goes too, and no control is added.
    ASSERT_TRUE(exec(QStringLiteral("CREATE TRIGGER refuse_occ BEFORE INSERT ON dbConnectorOcc BEGIN SELECT "
                                    "RAISE(ABORT, 'refused'); END")));
    // ABORT undoes only the refused statement, not earlier ones of the same transaction, so the
    // function itself has to take back a definition row it has already written.
    EXPECT_EQ(TfrmModel::FUndoRecreateCxn(Window.get(), QStringLiteral("CBA"), QStringLiteral("XBA"), b,
                                          eDockLeftMiddle, a, eDockRightMiddle, CxnType),
              nullptr);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbConnector WHERE ConnectorID='CBA'")), 0);
    EXPECT_EQ(Window->cConnectors().size(), 1u);
}

// Deleting a connector removes its definition row as well as its occurrence row, while deleting an
// object removes the occurrence only. The control goes only when the rows did; a null control
// gives false.
TEST_F(UndoRepositoryTest, DeletingOccurrencesNeedsTheirRows)
{
    comTObj* a = addObject(QStringLiteral("OA"), QStringLiteral("A"), QStringLiteral("Alpha"), 10, 10);
    comTObj* b = addObject(QStringLiteral("OB"), QStringLiteral("B"), QStringLiteral("Beta"), 300, 10);
    comTCxn* x = addConnector(QStringLiteral("XAB"), QStringLiteral("CAB"), a, b);
    EXPECT_FALSE(TfrmModel::FDeleteObjOcc(Window.get(), nullptr));
    EXPECT_FALSE(TfrmModel::FDeleteCxnOcc(Window.get(), nullptr));

    // A refused connector row keeps the control and the occurrence row.
    ASSERT_TRUE(exec(QStringLiteral("CREATE TRIGGER refuse_delete BEFORE DELETE ON dbConnector BEGIN SELECT "
                                    "RAISE(ABORT, 'refused'); END")));
    // Building the controls may have set the flag, so it is cleared to show that the refused
    // delete leaves it alone.
    Window->Changed = false;
    EXPECT_FALSE(TfrmModel::FDeleteCxnOcc(Window.get(), x));
    EXPECT_EQ(Window->cConnectors().size(), 1u);
    // The trigger guards dbConnector only, so this row survives because the two deletes succeed or
    // fail as one.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ConnectorOccID='XAB'")), 1);
    EXPECT_FALSE(Window->Changed);
    ASSERT_TRUE(exec(QStringLiteral("DROP TRIGGER refuse_delete")));
    EXPECT_TRUE(TfrmModel::FDeleteCxnOcc(Window.get(), x));
    EXPECT_TRUE(Window->cConnectors().empty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbConnector")), 0);
    EXPECT_TRUE(Window->Changed);

    // An occurrence whose row is already gone stays on screen: nothing was deleted.
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM dbObjectOcc WHERE ObjectOccID='OB'")));
    EXPECT_FALSE(TfrmModel::FDeleteObjOcc(Window.get(), b));
    EXPECT_EQ(TfrmModel::FFindOccurrence(Window.get(), QStringLiteral("OB")), b);

    // Made current on purpose: the window must let go of the pointer when the object is deleted,
    // or it would go on naming a control it no longer has.
    Window->CurrentObject = a;
    EXPECT_TRUE(TfrmModel::FDeleteObjOcc(Window.get(), a));
    EXPECT_EQ(Window->CurrentObject, nullptr);
    EXPECT_EQ(TfrmModel::FFindOccurrence(Window.get(), QStringLiteral("OA")), nullptr);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectOccID='OA'")), 0);
    // The definition outlives its occurrence.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectID='A'")), 1);
}

// Connector values are stored as NULL when zero or below; without both ends nothing is written.
TEST_F(UndoRepositoryTest, ConnectorSaveWritesEndsValuesAndLabelPlace)
{
    comTObj* a = addObject(QStringLiteral("OA"), QStringLiteral("A"), QStringLiteral("Alpha"), 10, 10);
    comTObj* b = addObject(QStringLiteral("OB"), QStringLiteral("B"), QStringLiteral("Beta"), 300, 10);
    comTObj* c = addObject(QStringLiteral("OC"), QStringLiteral("C"), QStringLiteral("Gamma"), 10, 300);
    comTCxn* x = addConnector(QStringLiteral("XAB"), QStringLiteral("CAB"), a, b);
    // Moves the destination from OB to OC, so the save has to update the ends in both rows:
    // definition ids A and C in one, occurrence id OC in the other.
    x->cSetConnector(a, eDockBottomCenter, c, eDockTopCenter);
    x->SetcHotSpotPercent(70);
    x->cName = QStringLiteral("Nombre");
    x->cDescription = QStringLiteral("Texto");
    // Currency counts ten-thousandths: 12500 units are 1.25, and -10000 units are -1, which is
    // stored as NULL just like the zero below.
    x->cValueQuantity = Currency::fromUnits(12500);
    x->cValueFTE = Currency::fromUnits(-10000);
    x->cValueProbability = Currency();
    ASSERT_TRUE(TfrmModel::FCxnSaveToDB(Window.get(), x));
    QSqlQuery q(Services->Connection->database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT ObjectIDOrigin, ObjectIDDestiny, Name, Description, FreeValue01, "
                                      "FreeValue02, FreeValue03 FROM dbConnector WHERE ConnectorID='CAB'")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("A"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("C"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("Nombre"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("Texto"));
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 1.25);
    EXPECT_TRUE(q.value(5).isNull());
    EXPECT_TRUE(q.value(6).isNull());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ConnectorOccID='XAB' AND "
                                   "ObjectOccIDDestiny='OC' AND DockOrigin=%1 AND DockDestiny=%2 AND BreakX=70")
                        .arg(int(eDockBottomCenter))
                        .arg(int(eDockTopCenter))),
              1);

    comTCxn* loose = connectorControl(QStringLiteral("XL"), QStringLiteral("CL"), nullptr, nullptr);
    EXPECT_FALSE(TfrmModel::FCxnSaveToDB(Window.get(), loose));
    EXPECT_FALSE(TfrmModel::FCxnSaveToDB(Window.get(), nullptr));
    // No definition row for the id: the occurrence is not written either.
    x->cConnectorID = QStringLiteral("NONE");
    // Differs from the saved 70, so that an occurrence row written in spite of the failure would
    // show.
    x->SetcHotSpotPercent(20);
    EXPECT_FALSE(TfrmModel::FCxnSaveToDB(Window.get(), x));
    // The query selects the column itself, so count returns the stored BreakX here and not a
    // number of rows.
    EXPECT_EQ(count(QStringLiteral("SELECT BreakX FROM dbConnectorOcc WHERE ConnectorOccID='XAB'")), 70);
}

// The save writes what is marked, at 100 % and with the scroll, in one transaction; a failure
// writes nothing and keeps the marks for the next try.
TEST_F(UndoRepositoryTest, ModelSaveWritesTheMarkedRowsWhole)
{
    comTObj* a = addObject(QStringLiteral("OA"), QStringLiteral("A"), QStringLiteral("Alpha"), 10, 10);
    comTObj* b = addObject(QStringLiteral("OB"), QStringLiteral("B"), QStringLiteral("Beta"), 300, 10);
    // Only a changed window writes.
    Window->Changed = true;
    ASSERT_TRUE(Window->cDBModelSave());
    EXPECT_FALSE(a->cPositionChanged);
    EXPECT_FALSE(Window->Changed);

    // Zoom and scroll are set before the places, so that 300 and 120 are pixels of the zoomed and
    // scrolled window.
    Window->SetZoom(200);
    Window->HorzScrollBar->setValue(100);
    a->Left = 300;
    a->Top = 120;
    a->cFontBold = false;
    a->cFontItalic = true;
    a->cDisplayName = false;
    a->cPositionChanged = true;
    b->Left = 999;  // not marked: not written
    Window->Changed = true;
    ASSERT_TRUE(Window->cDBModelSave());
    // PositionX is (300 + 100) / 2 = 200 and PositionY is 120 / 2 = 60. FlagHideName is the
    // reverse of cDisplayName.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectOccID='OA' AND PositionX=200 AND "
                                   "PositionY=60 AND FontStyle=4 AND FlagHideName=1")),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT PositionX FROM dbObjectOcc WHERE ObjectOccID='OB'")), 300);

    // Saved, this would give (500 + 100) / 2 = 300, so finding 200 afterwards proves that OA's row
    // was not changed.
    a->Left = 500;
    a->cPositionChanged = true;
    b->cPositionChanged = true;
    Window->Changed = true;
    // With its row gone, the marked OB has nothing to update, and the save must count that as a
    // failure and not pass over it.
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM dbObjectOcc WHERE ObjectOccID='OB'")));
    EXPECT_FALSE(Window->cDBModelSave());
    EXPECT_EQ(count(QStringLiteral("SELECT PositionX FROM dbObjectOcc WHERE ObjectOccID='OA'")), 200);
    EXPECT_TRUE(a->cPositionChanged);
    EXPECT_TRUE(Window->Changed);
}

// The occurrences of a definition the window finds (the property dialog's save and the refresh
// give them the definition) are those a walk over the controls finds, in control order, after
// each change of the controls: the first look-up, occurrences added, an id changed to another
// definition and back, an occurrence freed, the order changed, every control cleared.
TEST_F(UndoRepositoryTest, OccurrencesOfADefinitionFollowTheControls)
{
    comTObj* a1 = control(QStringLiteral("SA1"), QStringLiteral("A"), QStringLiteral("Alpha"), 100, 100);
    control(QStringLiteral("SB1"), QStringLiteral("B"), QStringLiteral("Beta"), 300, 100);
    comTObj* a2 = control(QStringLiteral("SA2"), QStringLiteral("A"), QStringLiteral("Alpha"), 500, 100);
    // C starts without an occurrence, so the empty answer is compared too. Both lists must agree
    // in order as well as in content.
    const auto same = [&](const char* pStep) {
        SCOPED_TRACE(pStep);
        for (const QString& id : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
            EXPECT_EQ(Window->cObjectsOfDefinition(id), Window->cObjectsOfDefinitionWalked(id)) << id.toStdString();
    };
    same("first look-up");
    // Added after the first look-up, when an answer for A has already been given: the window must
    // not repeat the old one.
    comTObj* a3 = control(QStringLiteral("SA3"), QStringLiteral("A"), QStringLiteral("Alpha"), 700, 100);
    ASSERT_EQ(Window->cObjectsOfDefinition(QStringLiteral("A")).size(), 3u);
    // The walk the index is held to is the controls' own order.
    ASSERT_EQ(Window->cObjectsOfDefinitionWalked(QStringLiteral("A")), (std::vector<comTObj*>{a1, a2, a3}));
    same("an occurrence added");
    // The id changes on the control alone, with no call to the window from here, and the next
    // look-up must still move a2 from A to C.
    a2->cObjectID = QStringLiteral("C");
    ASSERT_EQ(Window->cObjectsOfDefinition(QStringLiteral("C")), std::vector<comTObj*>{a2});
    same("an id changed");
    a2->cObjectID = QStringLiteral("A");
    same("the id changed back");
    // The set of occurrences stays the same and only its order changes: a3, last until now, has to
    // come first.
    Window->cSendToBack(a3);
    ASSERT_EQ(Window->cObjectsOfDefinition(QStringLiteral("A")).front(), a3);
    same("the order changed");
    // The look-up must drop a1 at once, since its pointer is no longer valid; the test does not
    // use it again either.
    ASSERT_TRUE(Window->cFreeObject(a1));
    same("an occurrence freed");
    Window->cClearControls();
    EXPECT_TRUE(Window->cObjectsOfDefinition(QStringLiteral("A")).empty());
    control(QStringLiteral("SA4"), QStringLiteral("A"), QStringLiteral("Alpha"), 100, 300);
    same("every control cleared, one added");
}
