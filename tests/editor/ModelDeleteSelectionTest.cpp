/*
 * Runs deletion of the selected objects and relationships against SQLite and MariaDB, and checks
 * that the controls on screen and the database rows agree afterwards. The DeleteSelection tests
 * call the model window directly: they place and join controls, mark some as selected, run
 * FSelectionDelete and then count rows. The DeleteSelectionUndo tests send real clicks and keys to
 * a main window, so that delete, undo and redo pass through the user's commands, and compare
 * listings of rows taken between the steps. Throughout, an occurrence is an object or relationship
 * as drawn on one model, while its definition is the row that all its occurrences share.
 */
#include "FactoryWorld.h"

#include "app/ModelOpenWorld.h"

#include "diagram/kfgDocks.h"

using vimotest::DbBackend;

// The four helpers count whole tables, whatever the model, so a test that draws on a second model
// has to include those rows in its numbers or ask with a WHERE of its own.
class DeleteSelection : public FactoryWorld
{
protected:
    int objects() { return count(QStringLiteral("SELECT COUNT(*) FROM dbObject")); }
    int occurrences() { return count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc")); }
    int connectors() { return count(QStringLiteral("SELECT COUNT(*) FROM dbConnector")); }
    int cxnOccurrences() { return count(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc")); }
};

// Covers each way a relationship can be caught by a deletion: attached to one selected object,
// between two selected ones, selected by itself, and untouched. Four are joined and only the last
// remains.
TEST_P(DeleteSelection, SelectedObjectsGoWithTheirRelationships)
{
    comTObj* plain = place(QString(), 200, 200);         // default name, one occurrence: definition goes
    comTObj* named = place(QStringLiteral("Named"), 500, 200);  // own name: definition stays
    comTObj* left = place(QStringLiteral("Left"), 200, 500);
    comTObj* right = place(QStringLiteral("Right"), 500, 500);
    ASSERT_TRUE(plain && named && left && right);
    ASSERT_NE(join(left, plain), nullptr);   // unselected to selected: goes
    comTCxn* alone = join(left, right);      // selected, between unselected objects: goes alone
    ASSERT_NE(alone, nullptr);
    ASSERT_NE(join(named, plain), nullptr);  // both selected
    comTCxn* stays = join(right, left);
    ASSERT_NE(stays, nullptr);
    plain->SetcSelected(true);
    named->SetcSelected(true);
    alone->SetcSelected(true);
    // The current object is one of those about to be deleted, so the deletion has to clear this
    // pointer or it would refer to a removed control.
    Window->CurrentObject = named;
    // Placing and joining may already have marked the model as changed; resetting the flag lets
    // the later check see the deletion's own effect.
    Window->Changed = false;

    EXPECT_TRUE(Window->FSelectionDelete());
    EXPECT_EQ(Window->cObjects().size(), 2u);
    ASSERT_EQ(Window->cConnectors().size(), 1u);
    EXPECT_EQ(Window->cConnectors().front(), stays);
    EXPECT_EQ(Window->CurrentObject, nullptr);
    EXPECT_TRUE(Window->Changed);
    EXPECT_EQ(occurrences(), 2);
    // Of the four definitions only that of the default-named object goes: Named, Left and Right
    // remain, although Named no longer has an occurrence.
    EXPECT_EQ(objects(), 3);  // "Named" keeps its definition
    EXPECT_EQ(cxnOccurrences(), 1);
    EXPECT_EQ(connectors(), 1);
    EXPECT_TRUE(Messages.isEmpty());
}

// The default-named object would lose its definition if this were its last occurrence. The rows on
// M2 must prevent that, both for the object and for the relationship.
TEST_P(DeleteSelection, ADefinitionShownElsewhereStays)
{
    comTObj* a = place(QString(), 200, 200);
    comTObj* b = place(QStringLiteral("B"), 500, 200);
    comTCxn* cxn = join(a, b);
    ASSERT_TRUE(a && b && cxn);
    // The object and the relationship are also drawn on a second model.
    ASSERT_TRUE(kfgInsertModel(Query, QStringLiteral("M2"), QStringLiteral("G1"), QStringLiteral("0"),
                               QStringLiteral("Other"), 150, 1, QString(), QStringLiteral("tester"),
                               QStringLiteral("bench")));
    // Both object occurrences on M2 come before the relationship occurrence, which names them as
    // its two ends.
    ASSERT_TRUE(kfgInsertObjOcc(Query, QStringLiteral("S-M2-A"), 190, a->cObjectID, QStringLiteral("M2"), 40, 40, 128,
                                80, 0, 0, 0, 0, QStringLiteral("tester"), QStringLiteral("bench"), 0, 0));
    ASSERT_TRUE(kfgInsertObjOcc(Query, QStringLiteral("S-M2-B"), 190, b->cObjectID, QStringLiteral("M2"), 400, 40, 128,
                                80, 0, 0, 0, 0, QStringLiteral("tester"), QStringLiteral("bench"), 0, 0));
    ASSERT_TRUE(kfgInsertCxnOcc(Query, QStringLiteral("D-M2"), cxn->cConnectorID, QStringLiteral("M2"),
                                QStringLiteral("S-M2-A"), QStringLiteral("S-M2-B"), 50, 13, 10));
    a->SetcSelected(true);
    // The ID is copied out first because the deletion removes the control that a points to.
    const QString objectID = a->cObjectID;
    EXPECT_TRUE(Window->FSelectionDelete());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectID='%1'").arg(objectID)), 1);
    EXPECT_EQ(connectors(), 1);
    // Two relationship occurrences existed, one on M1 and one on M2. The total of 1 together with
    // the M2 count of 1 shows that it was the one on M1 that went.
    EXPECT_EQ(cxnOccurrences(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ModelID='M2'")), 1);
    EXPECT_EQ(Window->cObjects().size(), 1u);
    EXPECT_TRUE(Window->cConnectors().empty());
}

// An object kept because of its sub-level does not stop the rest of the command: the other
// selected object still goes, the call still returns true, and one message tells the user what to
// do about the kept one.
TEST_P(DeleteSelection, AnObjectWithItsSublevelBelowIsKeptWithItsRelationships)
{
    comTObj* parent = place(QStringLiteral("Has child"), 200, 200);
    comTObj* other = place(QStringLiteral("Other"), 500, 200);
    comTObj* gone = place(QString(), 200, 500);
    ASSERT_TRUE(parent && other && gone);
    ASSERT_TRUE(kfgInsertModel(Query, QStringLiteral("MC"), QStringLiteral("G1"), QStringLiteral("M1"),
                               QStringLiteral("Child"), 150, 2, QString(), QStringLiteral("tester"),
                               QStringLiteral("bench")));
    // The link to the child model is set both in the control and in the definition row, so that
    // memory and database tell the same story whichever of them the deletion consults.
    parent->cChildModelID = QStringLiteral("MC");
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObject SET ModelIDChild='MC' WHERE ObjectID='%1'").arg(parent->cObjectID)));
    ASSERT_NE(join(parent, other), nullptr);  // of the kept object only: stays
    ASSERT_NE(join(parent, gone), nullptr);   // touches a deleted object: goes
    parent->SetcSelected(true);
    gone->SetcSelected(true);

    EXPECT_TRUE(Window->FSelectionDelete());
    // The pointer is only looked up in the window's list here and not dereferenced, so the check
    // holds even if the control had been removed.
    EXPECT_EQ(Window->cIndexOf(parent) >= 0, true);
    EXPECT_EQ(Window->cObjects().size(), 2u);
    ASSERT_EQ(Window->cConnectors().size(), 1u);
    // The second argument of join is the destination, so this identifies the survivor as the
    // relationship from parent to other, not the one to the deleted object.
    EXPECT_EQ(Window->cConnectors().front()->cDestiny(), other);
    EXPECT_EQ(cxnOccurrences(), 1);
    EXPECT_EQ(occurrences(), 2);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("Por favor elimine el subnivel")));
}

// Both occurrences of an object whose sub-level hangs on the model, deleted together: each is
// judged with the other one gone, so one stays to hold the sub-level, as when they are deleted one
// after the other.
TEST_P(DeleteSelection, OfTwoOccurrencesOfAnObjectWithItsSublevelBelowOneStays)
{
    comTObj* first = place(QStringLiteral("Has child"), 200, 200);
    ASSERT_TRUE(first);
    ASSERT_TRUE(kfgInsertModel(Query, QStringLiteral("MC"), QStringLiteral("G1"), QStringLiteral("M1"),
                               QStringLiteral("Child"), 150, 2, QString(), QStringLiteral("tester"),
                               QStringLiteral("bench")));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObject SET ModelIDChild='MC' WHERE ObjectID='%1'").arg(first->cObjectID)));
    first->cChildModelID = QStringLiteral("MC");
    // Creates a second occurrence of the same definition by passing the existing object ID; place
    // would have made a new object. The child model ID is then set on this control too, so both
    // occurrences carry the sub-level.
    comTObj* second = Window->FOccurrenceCreate(first->cObjectID, 190, QPoint(500, 500), 0, 0, 0,
                                                TfrmModel::kFactoryTypeColour, 0);
    ASSERT_TRUE(second);
    second->cChildModelID = QStringLiteral("MC");
    const QString objectID = first->cObjectID;
    first->SetcSelected(true);
    second->SetcSelected(true);

    EXPECT_TRUE(Window->FSelectionDelete());
    // Which of the two stays is left open: the checks only ask for one control with this object's
    // ID, one matching row on M1 and a single message.
    ASSERT_EQ(Window->cObjects().size(), 1u);
    EXPECT_EQ(Window->cObjects().front()->cObjectID, objectID);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID='M1' AND ObjectID='%1'").arg(objectID)), 1);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("Por favor elimine el subnivel")));
}

// The deletion is all or nothing: if one statement fails, the transaction gives back the rows
// already deleted, and the controls and the Changed flag must not have been touched either.
TEST_P(DeleteSelection, AFailedDeletionKeepsEveryRowAndControl)
{
    comTObj* a = place(QString(), 200, 200);
    comTObj* b = place(QStringLiteral("B"), 500, 200);
    ASSERT_TRUE(a && b && join(a, b));
    a->SetcSelected(true);
    b->SetcSelected(true);
    Window->Changed = false;
    // Despite its name, the helper is told here to refuse DELETE on the occurrence table, which
    // makes the deletion fail partway.
    refuseInserts(QStringLiteral("dbObjectOcc"), QStringLiteral("DELETE"));

    EXPECT_FALSE(Window->FSelectionDelete());
    // The relationship rows were deleted first inside the transaction: they are back.
    EXPECT_EQ(cxnOccurrences(), 1);
    EXPECT_EQ(connectors(), 1);
    EXPECT_EQ(occurrences(), 2);
    EXPECT_EQ(objects(), 2);
    EXPECT_EQ(Window->cObjects().size(), 2u);
    EXPECT_EQ(Window->cConnectors().size(), 1u);
    EXPECT_FALSE(Window->Changed);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("nada fue eliminado")));

    // With the refusal lifted, the same call succeeds without selecting anything again, so the
    // failed attempt must also have left the selection as it was.
    allowInserts(QStringLiteral("dbObjectOcc"));
    EXPECT_TRUE(Window->FSelectionDelete());
    EXPECT_EQ(occurrences(), 0);
    EXPECT_EQ(cxnOccurrences(), 0);
    EXPECT_EQ(objects(), 1);  // "B" keeps its definition
}

// An empty selection counts as success and leaves the model unchanged, but the current object is
// still cleared, even though its control and its row remain.
TEST_P(DeleteSelection, NothingSelectedChangesNothing)
{
    comTObj* a = place(QString(), 200, 200);
    ASSERT_NE(a, nullptr);
    Window->CurrentObject = a;
    Window->Changed = false;
    EXPECT_TRUE(Window->FSelectionDelete());
    EXPECT_FALSE(Window->Changed);
    EXPECT_EQ(Window->CurrentObject, nullptr);
    EXPECT_EQ(occurrences(), 1);
}

// FObjControlRemove takes the control with its relationships and their occurrence rows, but leaves
// the object's own occurrence row. Three objects joined a-b-c become two controls and one
// relationship, while the occurrence table still holds three rows.
TEST_P(DeleteSelection, RemovingOneControlTakesItsRelationships)
{
    comTObj* a = place(QString(), 200, 200);
    comTObj* b = place(QStringLiteral("B"), 500, 200);
    comTObj* c = place(QStringLiteral("C"), 800, 200);
    ASSERT_TRUE(a && b && c && join(a, b) && join(b, c));
    EXPECT_TRUE(Window->FObjControlRemove(a));
    EXPECT_EQ(Window->cObjects().size(), 2u);
    EXPECT_EQ(Window->cConnectors().size(), 1u);
    EXPECT_EQ(cxnOccurrences(), 1);
    EXPECT_EQ(occurrences(), 3);  // the occurrence row is the caller's

    EXPECT_EQ(Window->FOccurrenceFind(b->cObjectOccID), b);
    // A failed lookup returns null and reports the ID it was given in the status text, which
    // begins with a space.
    EXPECT_EQ(Window->FOccurrenceFind(QStringLiteral("S-none")), nullptr);
    EXPECT_EQ(Window->StatusText, QStringLiteral(" Ocurrencia de objeto no encontrada S-none"));
}

// More keys than one statement takes: every row of a key goes (on MariaDB also the rows of another
// case, as one statement's comparison takes them), no other row, and the count is the rows gone.
TEST_P(DeleteSelection, DeletingByKeysTakesTheRowsOfTheKeysOnly)
{
    QStringList keys;
    int expected = 0;
    // One transaction holds all the inserts; returning false from the function makes the run fail,
    // and the assertion stops the test there.
    ASSERT_TRUE(kfgRunInTransaction(Query, [&] {
        for (int i = 0; i < 1300; ++i) {
            const QString id = QStringLiteral("SK%1").arg(i);
            // Every third row is not asked for, so rows to keep lie among those to delete: of 1300
            // IDs, 434 stay out of the list and 866 go in.
            const bool asked = i % 3 != 0;
            // Every seventh ID also gets a lower-case twin, such as sk7 beside SK7. The twins are
            // never put in the key list themselves.
            const bool twin = i % 7 == 0;
            if (!kfgInsertObjOcc(Query, id, 190, QStringLiteral("O1"), QStringLiteral("M9"), 10, 10, 40, 40, 0, 0, 0, 0,
                                 QStringLiteral("ana"), QStringLiteral("pc"), 0, 0)
                || (twin && !kfgInsertObjOcc(Query, id.toLower(), 190, QStringLiteral("O1"), QStringLiteral("M9"), 10, 10, 40,
                                             40, 0, 0, 0, 0, QStringLiteral("ana"), QStringLiteral("pc"), 0, 0)))
                return false;
            if (asked) {
                keys << id;
                // On MariaDB the comparison ignores case, so asking for SK7 also takes sk7 and
                // counts 2. This applies to 124 of the asked IDs, which makes 866 rows expected on
                // SQLite and 990 on MariaDB.
                expected += twin && mariaDb() ? 2 : 1;
            }
        }
        return true;
    }));
    // One key that matches no row and one repeated key, SK1. Neither may raise the count, which is
    // of rows deleted and not of keys given.
    keys << QStringLiteral("SK-none") << keys.first();
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc"));
    // Starts at a value that is neither a count nor the -1 of a failure, so a function that was
    // never run could not pass for a result.
    int deleted = -2;
    ASSERT_TRUE(kfgRunInTransaction(Query, [&] {
        deleted = TfrmModel::FDeleteByKeyList(Query, QStringLiteral("dbObjectOcc"), QStringLiteral("ObjectOccID"), keys);
        return deleted >= 0;
    }));
    EXPECT_EQ(deleted, expected);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc")), before - expected);
    // SK3 was not asked for because 3 is a multiple of 3, and SK1 was. Neither number is a
    // multiple of 7, so they have no twins and the counts are the same on both databases.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectOccID='SK3'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectOccID='SK1'")), 0);

    // No keys means nothing to do and gives 0. A table name that is not a plain identifier and a
    // table that does not exist both give -1, so callers have to tell a negative result from a
    // count.
    EXPECT_EQ(TfrmModel::FDeleteByKeyList(Query, QStringLiteral("dbObjectOcc"), QStringLiteral("ObjectOccID"), {}), 0);
    EXPECT_EQ(TfrmModel::FDeleteByKeyList(Query, QStringLiteral("dbObjectOcc; DROP"), QStringLiteral("ObjectOccID"), keys), -1);
    EXPECT_EQ(TfrmModel::FDeleteByKeyList(Query, QStringLiteral("dbNoSuchTable"), QStringLiteral("ObjectOccID"), keys), -1);
}

INSTANTIATE_TEST_SUITE_P(Backends, DeleteSelection, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });

// The main window's Delete key and Ctrl+Z on the model of ModelOpenWorld (STASK1 -C2-> STASK2
// -C3-> SEND in M1), with C2 also drawn in model M2: deleting Check stock keeps C2's definition
// for M2, and the undo puts C2's occurrence back on that one definition instead of refusing.
class DeleteSelectionUndo : public ::testing::TestWithParam<modelopentest::Backend>
{
protected:
    // C2 drawn in M2 as well, then M1 opened from the explorer in the active main window.
    void openM1WithC2InM2()
    {
        ASSERT_EQ(World.create(QStringLiteral("ana"), QStringLiteral("pc-ana")), QString());
        modelopentest::Client& client = World.first();
        AdoQuery* q = &client.services().qryMain;
        const QString u = QStringLiteral("ana"), pc = QStringLiteral("pc");
        // The rows for M2 are written before M1 is opened, and the two object occurrences before
        // the relationship that connects them.
        ASSERT_TRUE(kfgInsertObjOcc(q, QStringLiteral("M2-T1"), 190, QStringLiteral("OTASK1"), QStringLiteral("M2"), 400,
                                    96, 160, 80, 0, -1, -1, -1, u, pc, 0, 0));
        ASSERT_TRUE(kfgInsertObjOcc(q, QStringLiteral("M2-T2"), 190, QStringLiteral("OTASK2"), QStringLiteral("M2"), 700,
                                    96, 160, 80, 0, -1, -1, -1, u, pc, 0, 0));
        ASSERT_TRUE(kfgInsertCxnOcc(q, QStringLiteral("C2-m2"), QStringLiteral("C2"), QStringLiteral("M2"),
                                    QStringLiteral("M2-T1"), QStringLiteral("M2-T2"), 50, eDockRightMiddle,
                                    eDockLeftMiddle));
        ASSERT_TRUE(client.openByClicks(QStringLiteral("M1")));
        TfrmMDI& main = *client.Window;
        // Qt matches window shortcuts only in the active window, so the window is activated and
        // waited for before a test sends keys to its canvas.
        main.activateWindow();
        QApplication::setActiveWindow(&main);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    }

    // Built anew for each test with the backend of that run, since the test framework creates a
    // fresh fixture object every time.
    modelopentest::World World{GetParam()};
};

TEST_P(DeleteSelectionUndo, ARelationshipShownElsewhereComesBackOnItsOneDefinition)
{
    // A failed ASSERT inside the helper only leaves the helper; this wrapper makes it end the test
    // as well.
    ASSERT_NO_FATAL_FAILURE(openM1WithC2InM2());
    modelopentest::World& world = World;
    modelopentest::Client& client = world.first();
    QWidget* canvas = client.canvas();
    const auto rows = [&](const char* pSql) { return world.table(QLatin1String(pSql)); };

    // Controls are looked up by occurrence ID each time instead of being kept in a pointer,
    // because delete removes them and undo has to bring them back.
    client.clickAt(modelopentest::Client::centreOf(client.object(QStringLiteral("STASK2"))));
    ASSERT_TRUE(client.object(QStringLiteral("STASK2"))->cSelected());
    QTest::keyClick(canvas, Qt::Key_Delete);
    QApplication::processEvents();
    ASSERT_EQ(client.object(QStringLiteral("STASK2")), nullptr);
    EXPECT_EQ(client.connector(QStringLiteral("C2-occ")), nullptr);
    // C1 does not touch STASK2 and stays. C2 lost its occurrence in M1 but still has the one in
    // M2. C3 had no other occurrence, so its definition went too.
    EXPECT_EQ(rows("SELECT ConnectorID FROM dbConnector ORDER BY ConnectorID"), QStringList({"C1", "C2"}));

    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_NE(client.object(QStringLiteral("STASK2")), nullptr);
    EXPECT_NE(client.connector(QStringLiteral("C2-occ")), nullptr);
    EXPECT_NE(client.connector(QStringLiteral("C3-occ")), nullptr);
    EXPECT_EQ(rows("SELECT ConnectorID FROM dbConnector ORDER BY ConnectorID"), QStringList({"C1", "C2", "C3"}));
    // The restored occurrences must have their former IDs and ends, and the row of M2 must be as
    // it was inserted.
    EXPECT_EQ(rows("SELECT ConnectorOccID, ModelID, ObjectOccIDOrigin, ObjectOccIDDestiny FROM dbConnectorOcc "
                   "ORDER BY ConnectorOccID"),
              QStringList({"C1-occ|M1|SSTART|STASK1", "C2-m2|M2|M2-T1|M2-T2", "C2-occ|M1|STASK1|STASK2",
                           "C3-occ|M1|STASK2|SEND"}));
    EXPECT_TRUE(world.Messages.isEmpty()) << world.Messages.join(u'\n').toStdString();
}

// Redo of a deletion of everything takes the occurrences and relationships away again at once:
// the rows are those the deletion left (C2's definition stays for M2's occurrence, C1's and C3's
// go), and an undo after it brings the model back once more.
TEST_P(DeleteSelectionUndo, RedoOfADeletionLeavesTheRowsTheDeletionLeft)
{
    ASSERT_NO_FATAL_FAILURE(openM1WithC2InM2());
    modelopentest::World& world = World;
    modelopentest::Client& client = world.first();
    QWidget* canvas = client.canvas();
    // Joins three listings into one list, so a single comparison covers definitions and
    // occurrences. Rows with several columns come out joined by a bar, as in C2-m2|M2, while a
    // definition is the bare ID.
    const auto rows = [&] {
        return world.table(QStringLiteral("SELECT ConnectorID FROM dbConnector ORDER BY ConnectorID"))
               + world.table(QStringLiteral("SELECT ConnectorOccID, ModelID FROM dbConnectorOcc ORDER BY ConnectorOccID"))
               + world.table(QStringLiteral("SELECT ObjectOccID, ModelID FROM dbObjectOcc ORDER BY ObjectOccID"));
    };
    const QStringList before = rows();
    const size_t controls = client.model()->cObjects().size() + client.model()->cConnectors().size();

    QTest::keyClick(canvas, Qt::Key_A, Qt::ControlModifier);
    QApplication::processEvents();
    QTest::keyClick(canvas, Qt::Key_Delete);
    QApplication::processEvents();
    ASSERT_TRUE(client.model()->cObjects().empty());
    const QStringList deleted = rows();
    // The list compares whole entries, so C2 is matched only by its definition row and not by the
    // occurrence row C2-m2|M2.
    EXPECT_TRUE(deleted.contains(QStringLiteral("C2")));
    EXPECT_FALSE(deleted.contains(QStringLiteral("C1")));
    EXPECT_FALSE(deleted.contains(QStringLiteral("C3")));

    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    // Objects and relationships are added together, because undo has to restore both kinds of
    // control; the rows are compared separately.
    EXPECT_EQ(client.model()->cObjects().size() + client.model()->cConnectors().size(), controls);
    EXPECT_EQ(rows(), before);

    // Redo's own key.
    QTest::keyClick(canvas, Qt::Key_X, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(client.model()->cObjects().empty());
    EXPECT_TRUE(client.model()->cConnectors().empty());
    EXPECT_EQ(rows(), deleted);

    // A second undo shows that the redo left a step that can itself be undone, with the same
    // result as the first undo.
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(client.model()->cObjects().size() + client.model()->cConnectors().size(), controls);
    EXPECT_NE(client.connector(QStringLiteral("C2-occ")), nullptr);
    EXPECT_EQ(rows(), before);
    EXPECT_TRUE(world.Messages.isEmpty()) << world.Messages.join(u'\n').toStdString();
}

// The end event's object bears its type's default name and is drawn twice in M1 (SEND and SEND2),
// its relationship C3 from Check stock as well (C3-occ and C3-occ2): deleting both occurrences in
// one command takes the object's and the relationship's definitions, as deleting them one after
// the other does; its undo gives every row back, its redo leaves the rows the delete left.
QStringList deleteSelectionRows(modelopentest::World& pWorld)
{
    // Returns one string for each table, with its IDs in sorted order and separated by spaces. The
    // order is fixed: objects, object occurrences, relationships, relationship occurrences. A
    // caller below reads the relationships by index 2.
    QStringList rows;
    for (const char* sql : {"SELECT ObjectID FROM dbObject ORDER BY ObjectID", "SELECT ObjectOccID FROM dbObjectOcc ORDER BY ObjectOccID",
                            "SELECT ConnectorID FROM dbConnector ORDER BY ConnectorID",
                            "SELECT ConnectorOccID FROM dbConnectorOcc ORDER BY ConnectorOccID"})
        rows << pWorld.table(QLatin1String(sql)).join(u' ');
    return rows;
}

// The four listings of one run, taken at the start, after deleting, after undoing and after
// redoing. A correct run has Undone equal to Before and Redone equal to Deleted.
struct DeleteSelectionTwice
{
    QStringList Before, Deleted, Undone, Redone;
};

// Hands its result back through pOut because the ASSERT macros return without a value and so need
// a void function.
void deleteSelectionTwice(modelopentest::Backend pBackend, bool pTogether, DeleteSelectionTwice& pOut)
{
    // Each call builds its own world, so the two ways of deleting start from the same rows and can
    // be compared.
    modelopentest::World world(pBackend);
    ASSERT_EQ(world.create(QStringLiteral("ana"), QStringLiteral("pc-ana")), QString());
    modelopentest::Client& client = world.first();
    AdoQuery* q = &client.services().qryMain;
    // The end event is given the default name of its type, since an object with a name of its own
    // would keep its definition after its last occurrence is deleted.
    const QString name = client.services().Methodology.cObjDataDefaultName(180, false);
    ASSERT_FALSE(name.isEmpty());
    ASSERT_EQ(kfgQueryExec(q, QStringLiteral("UPDATE dbObject SET Name=:Name WHERE ObjectID='OEND'"),
                           {{QStringLiteral("Name"), name}}),
              1);
    // Below and right of Check stock, the second relationship leaving it downwards: neither
    // passes over the other end event.
    ASSERT_TRUE(kfgInsertObjOcc(q, QStringLiteral("SEND2"), 180, QStringLiteral("OEND"), QStringLiteral("M1"), 880, 400,
                                48, 48, 0, -1, -1, -1, QStringLiteral("ana"), QStringLiteral("pc"), 2, 0));
    ASSERT_TRUE(kfgInsertCxnOcc(q, QStringLiteral("C3-occ2"), QStringLiteral("C3"), QStringLiteral("M1"),
                                QStringLiteral("STASK2"), QStringLiteral("SEND2"), 50, eDockBottomCenter, eDockLeftMiddle));
    ASSERT_TRUE(client.openByClicks(QStringLiteral("M1")));
    TfrmMDI& main = *client.Window;
    main.activateWindow();
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QWidget* canvas = client.canvas();
    const auto key = [&](Qt::Key pKey, Qt::KeyboardModifiers pModifiers = {}) {
        QTest::keyClick(canvas, pKey, pModifiers);
        QApplication::processEvents();
    };
    // Returns the centre of an occurrence's control. If there is none, the check records a failure
    // and a null point is returned, as a function with a return value cannot use ASSERT.
    const auto at = [&](const char* pOcc) {
        comTObj* object = client.object(QLatin1String(pOcc));
        EXPECT_NE(object, nullptr) << pOcc;
        return object ? modelopentest::Client::centreOf(object) : QPoint();
    };
    pOut.Before = deleteSelectionRows(world);
    client.clickAt(at("SEND"));
    if (pTogether) {
        const QPoint second = at("SEND2");
        client.pointTo(second);
        // The Control key adds the second occurrence to the selection made by the plain click
        // before it.
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::ControlModifier, second);
        QApplication::processEvents();
        QStringList selected;
        for (const comTObj* object : client.model()->cObjects())
            if (object->cSelected())
                selected << object->cObjectOccID;
        // Makes sure that both are selected before Delete is sent; otherwise the run would not be
        // testing one command on two occurrences.
        ASSERT_EQ(selected, QStringList({QStringLiteral("SEND"), QStringLiteral("SEND2")}));
        key(Qt::Key_Delete);
    } else {
        // Two separate commands: SEND is deleted and confirmed gone before SEND2 is clicked and
        // deleted.
        key(Qt::Key_Delete);
        ASSERT_EQ(client.object(QStringLiteral("SEND")), nullptr);
        client.clickAt(at("SEND2"));
        key(Qt::Key_Delete);
    }
    ASSERT_EQ(client.object(QStringLiteral("SEND2")), nullptr);
    pOut.Deleted = deleteSelectionRows(world);
    key(Qt::Key_Z, Qt::ControlModifier);
    // Deleting in turn made two commands, so it takes two undos to get back to the start and,
    // further down, two redos to delete both again.
    if (!pTogether)
        key(Qt::Key_Z, Qt::ControlModifier);
    pOut.Undone = deleteSelectionRows(world);
    key(Qt::Key_X, Qt::ControlModifier);
    if (!pTogether)
        key(Qt::Key_X, Qt::ControlModifier);
    pOut.Redone = deleteSelectionRows(world);
    EXPECT_TRUE(world.Messages.isEmpty()) << world.Messages.join(u'\n').toStdString();
}

TEST_P(DeleteSelectionUndo, DeletingEveryOccurrenceAtOnceLeavesWhatDeletingThemInTurnLeaves)
{
    DeleteSelectionTwice together, inTurn;
    ASSERT_NO_FATAL_FAILURE(deleteSelectionTwice(GetParam(), true, together));
    ASSERT_NO_FATAL_FAILURE(deleteSelectionTwice(GetParam(), false, inTurn));
    // First shows that deleting in turn really removes both definitions. Without this, the
    // comparison that follows would also pass if both ways had wrongly kept them.
    EXPECT_FALSE(inTurn.Deleted.join(u' ').contains(QStringLiteral("OEND")));
    // Index 2 is the string of relationship IDs; splitting it makes C3 match as a whole ID.
    EXPECT_FALSE(inTurn.Deleted[2].split(u' ').contains(QStringLiteral("C3")));
    EXPECT_EQ(together.Deleted, inTurn.Deleted);
    for (const DeleteSelectionTwice* run : {&together, &inTurn}) {
        EXPECT_EQ(run->Undone, run->Before);
        EXPECT_EQ(run->Redone, run->Deleted);
    }
}

// This fixture takes the backend type of the main window's test world, not the DbBackend of the
// first suite, so it needs its own values and its own naming function.
INSTANTIATE_TEST_SUITE_P(Backends, DeleteSelectionUndo,
                         ::testing::Values(modelopentest::Backend::SQLite, modelopentest::Backend::MariaDB),
                         [](const auto& pInfo) { return std::string(modelopentest::backendName(pInfo.param)); });
