/*
 * Drives kClassSmartModel's repository operations and kfgNameUniquenessCheck against a test
 * repository and checks the rows they leave, the window's objects, the messages and the log. A
 * typical test inserts rows through the Repository helper, sets links with plain SQL, adds objects
 * to a TfrmModel under the same ids, calls the operation with the repository's query and reads the
 * columns back. Rows and window objects are built separately and meet only through their ids.
 * Tests of failures arm failUpdate before the call and expect rows and controls to be unchanged
 * afterwards.
 */
#include "editor/kClassSmartModel.h"

#include "SmartModelFixture.h"
#include "editor/kfgNameUniqueness.h"
#include "methodology/kClassMethodology.h"
#include "util/kLogRecorder.h"

#include <gtest/gtest.h>

using smarttest::addObject;

namespace {

// The open model M0 in group G2 at level 2, with selected objects of the given ids.
struct SmartRepoWindow
{
    // Members are destroyed in reverse order, so the window goes before the repository.
    smarttest::Repository repo;
    TfrmModel window;
    // Window and M0 row start out agreeing on group and level. A test that needs a stale window
    // overwrites the window's field afterwards and leaves the row alone.
    SmartRepoWindow()
    {
        window.ModelID = QStringLiteral("M0");
        window.GroupID = QStringLiteral("G2");
        window.ModelLevel = 2;
        repo.model(QStringLiteral("M0"), 20, 2, QString(), QStringLiteral("G2"));
    }
    // Adds the object to the window only. The matching dbObject row has to be inserted by the test
    // under the same id, or there are no links for an operation to find.
    comTObj* selected(const QString& pObjectId, eObjType pType = 11)
    {
        comTObj* object = addObject(window, pType, 40, 40, 0, pObjectId);
        object->SetcSelected(true);
        return object;
    }
    // The column name is pasted into the statement because SQL cannot bind an identifier, while
    // the model id is bound. The value comes back as text, so a level of 3 is compared with "3"
    // and NULL reads as "<null>".
    QString modelField(const QString& pColumn, const QString& pModelId)
    {
        return repo.text(QStringLiteral("SELECT ") + pColumn + QStringLiteral(" FROM dbModel WHERE ModelID = :Id"),
                         {{QStringLiteral("Id"), pModelId}});
    }
};

}  // namespace

TEST(SmartModelMessages, TextsStandAsTheUserSeesThem)
{
    kClassSmartModel smart;
    // The comparisons are exact: the spaced letters, the double blanks and the CRLF pairs are all
    // part of the expected text.
    EXPECT_EQ(smart.pMsgSelectObject,
              QStringLiteral("S Y S T E M   M E S S A G E\r\n\r\nPlease select at least one object to use this function.\r\n"));
    EXPECT_EQ(smart.pMsgLimitsPrefix,
              QStringLiteral("S Y S T E M   L I M I T S\r\n\r\nSystem will consider in this analysis only "));
    EXPECT_EQ(smart.pMsgAnalysisCosts, QStringLiteral("P R O C E S S    A N A L Y S I S  -  C O S T S"));
    EXPECT_EQ(smart.pMsgSimulationBoth,
              QStringLiteral("P R O C E S S   S I M U L A T I O N  - C O S T S  A N D  T I M E S"));
    EXPECT_EQ(smart.pMsgStdDeviation, QStringLiteral(" Standard deviation = "));
    // ASSERT rather than EXPECT, since the next line dereferences pList and must not run on null.
    ASSERT_TRUE(smart.pList);
    EXPECT_TRUE(smart.pList->isEmpty());
}

// Covers four kinds of link at once: a model shared by two selected objects, a link to the open
// model itself, no link, and a link held by an unselected object.
TEST(SmartModelMoves, AllocatedModelsOfTheSelectionBecomeSubModels)
{
    SmartRepoWindow f;
    f.repo.model(QStringLiteral("FAD1"), 21, 1);
    f.repo.model(QStringLiteral("FAD2"), 21, 1);
    f.repo.object(QStringLiteral("O1"), 11, QStringLiteral("A"));
    f.repo.object(QStringLiteral("O2"), 11, QStringLiteral("B"));
    f.repo.object(QStringLiteral("O3"), 11, QStringLiteral("C"));
    f.repo.object(QStringLiteral("O4"), 11, QStringLiteral("D"));
    f.repo.object(QStringLiteral("O5"), 11, QStringLiteral("E"));
    f.repo.exec(QStringLiteral("UPDATE dbObject SET ModelIDAlloc = 'FAD1' WHERE ObjectID IN ('O1', 'O2')"));
    // O3 points back at the open model. If that link were followed, M0 would become its own
    // parent.
    f.repo.exec(QStringLiteral("UPDATE dbObject SET ModelIDAlloc = 'M0' WHERE ObjectID = 'O3'"));
    // FAD2 hangs only on O5, which stays unselected, so its row shows whether the selection is
    // respected.
    f.repo.exec(QStringLiteral("UPDATE dbObject SET ModelIDAlloc = 'FAD2' WHERE ObjectID = 'O5'"));
    for (const char* id : {"O1", "O2", "O3", "O4"})
        f.selected(QString::fromLatin1(id));
    addObject(f.window, 11, 300, 40, 0, QStringLiteral("O5"));  // not selected

    kClassSmartModel smart;
    // Two objects share FAD1: it is updated twice and counted twice; the open model itself and
    // an object without allocated model add nothing.
    EXPECT_EQ(smart.cMoveFadsSelected(&f.repo.query, &f.window), 2);
    EXPECT_EQ(f.modelField(QStringLiteral("ModelIDParent"), QStringLiteral("FAD1")), QStringLiteral("M0"));
    // FAD1 was inserted without a group and so started in G1, as FAD2 below still shows. G2 is the
    // open model's group.
    EXPECT_EQ(f.modelField(QStringLiteral("GroupID"), QStringLiteral("FAD1")), QStringLiteral("G2"));
    // Moving an allocated model also changes its type, here from 21 to 238. Moving a child model
    // does not, see ChildModelsKeepTheirType.
    EXPECT_EQ(f.modelField(QStringLiteral("ModelType"), QStringLiteral("FAD1")), QStringLiteral("238"));
    // The level is the open model's plus one: M0 stands at 2, so FAD1 goes from 1 to 3.
    EXPECT_EQ(f.modelField(QStringLiteral("ModelLevel"), QStringLiteral("FAD1")), QStringLiteral("3"));
    EXPECT_EQ(f.modelField(QStringLiteral("GroupID"), QStringLiteral("FAD2")), QStringLiteral("G1"));
    // Still 20 and not 238, so the link from O3 to the open model was skipped rather than moved.
    EXPECT_EQ(f.modelField(QStringLiteral("ModelType"), QStringLiteral("M0")), QStringLiteral("20"));
}

// The window's copy of its group is stale (another user moved the open model from G1 to G2 after
// the window read it): the moved models go where the open model stands.
TEST(SmartModelMoves, TheModelsGoIntoTheGroupTheOpenModelStandsIn)
{
    // Both move methods have to read the group from the repository, so the same scenario runs once
    // through ModelIDAlloc and once through ModelIDChild.
    for (const bool allocated : {true, false}) {
        SCOPED_TRACE(allocated ? "FAD" : "assignment");
        // Built anew in each pass, so that SUB1 and O1 are not inserted twice and the second pass
        // does not see moved rows.
        SmartRepoWindow f;
        // Only the window's copy becomes G1. The constructor has already written M0 with G2, which
        // makes the two disagree.
        f.window.GroupID = QStringLiteral("G1");
        f.repo.model(QStringLiteral("SUB1"), allocated ? 21 : 20, 1);
        f.repo.object(QStringLiteral("O1"), 11, QStringLiteral("A"));
        // The column cannot be a bound value, so arg() puts it into the statement before it is
        // run.
        f.repo.exec(QStringLiteral("UPDATE dbObject SET %1 = 'SUB1' WHERE ObjectID = 'O1'")
                        .arg(allocated ? QStringLiteral("ModelIDAlloc") : QStringLiteral("ModelIDChild")));
        f.selected(QStringLiteral("O1"));
        kClassSmartModel smart;
        EXPECT_EQ(allocated ? smart.cMoveFadsSelected(&f.repo.query, &f.window)
                            : smart.cMoveAssignmentsSelected(&f.repo.query, &f.window),
                  1);
        // SUB1 starts in G1 and the window says G1 as well, so G2 can only have come from the M0
        // row.
        EXPECT_EQ(f.modelField(QStringLiteral("GroupID"), QStringLiteral("SUB1")), QStringLiteral("G2"));
        EXPECT_EQ(f.modelField(QStringLiteral("ModelIDParent"), QStringLiteral("SUB1")), QStringLiteral("M0"));
    }
}

TEST(SmartModelMoves, ChildModelsKeepTheirType)
{
    SmartRepoWindow f;
    f.repo.model(QStringLiteral("SUB"), 20, 1);
    f.repo.object(QStringLiteral("O1"), 11, QStringLiteral("A"));
    // Both links are set on the same object. The count of 1 below shows that this method follows
    // ModelIDChild and does not count ModelIDAlloc.
    f.repo.exec(QStringLiteral("UPDATE dbObject SET ModelIDChild = 'SUB', ModelIDAlloc = 'OTHER' WHERE ObjectID = 'O1'"));
    f.selected(QStringLiteral("O1"));

    kClassSmartModel smart;
    EXPECT_EQ(smart.cMoveAssignmentsSelected(&f.repo.query, &f.window), 1);
    EXPECT_EQ(f.modelField(QStringLiteral("ModelIDParent"), QStringLiteral("SUB")), QStringLiteral("M0"));
    EXPECT_EQ(f.modelField(QStringLiteral("GroupID"), QStringLiteral("SUB")), QStringLiteral("G2"));
    EXPECT_EQ(f.modelField(QStringLiteral("ModelLevel"), QStringLiteral("SUB")), QStringLiteral("3"));
    // The type stays 20, where cMoveFadsSelected would have written 238.
    EXPECT_EQ(f.modelField(QStringLiteral("ModelType"), QStringLiteral("SUB")), QStringLiteral("20"));
}

TEST(SmartModelMoves, NothingSelectedOrNoWindowRunsNothing)
{
    SmartRepoWindow f;
    f.repo.model(QStringLiteral("FAD1"), 21, 1);
    f.repo.object(QStringLiteral("O1"), 11, QStringLiteral("A"));
    // The link is valid, so the missing selection is the one thing that keeps FAD1 from being
    // moved.
    f.repo.exec(QStringLiteral("UPDATE dbObject SET ModelIDAlloc = 'FAD1' WHERE ObjectID = 'O1'"));
    addObject(f.window, 11, 40, 40, 0, QStringLiteral("O1"));
    kClassSmartModel smart;
    EXPECT_EQ(smart.cMoveFadsSelected(&f.repo.query, &f.window), 0);
    EXPECT_EQ(smart.cMoveAssignmentsSelected(&f.repo.query, &f.window), 0);
    // A null window counts as nothing to do and gives 0. The value -1 is kept for a failed update,
    // as the next test shows.
    EXPECT_EQ(smart.cMoveFadsSelected(&f.repo.query, nullptr), 0);
    EXPECT_EQ(f.modelField(QStringLiteral("ModelIDParent"), QStringLiteral("FAD1")), QStringLiteral("<null>"));
}

// The moves of one call stand or fall together: when one model cannot be updated, those already
// updated must return to their old state.
TEST(SmartModelMoves, AFailedUpdateLeavesEveryModelAsItWas)
{
    SmartRepoWindow f;
    f.repo.model(QStringLiteral("FADA"), 21, 1);
    f.repo.model(QStringLiteral("FADB"), 21, 1);
    f.repo.object(QStringLiteral("O1"), 11, QStringLiteral("A"));
    f.repo.object(QStringLiteral("O2"), 11, QStringLiteral("B"));
    f.repo.exec(QStringLiteral("UPDATE dbObject SET ModelIDAlloc = 'FADA' WHERE ObjectID = 'O1'"));
    f.repo.exec(QStringLiteral("UPDATE dbObject SET ModelIDAlloc = 'FADB' WHERE ObjectID = 'O2'"));
    f.selected(QStringLiteral("O1"));
    f.selected(QStringLiteral("O2"));
    // Makes the update of the dbModel row with ModelID FADB fail. FADA is left able to succeed,
    // which is what makes a partial result possible.
    f.repo.failUpdate(QStringLiteral("dbModel"), QStringLiteral("ModelID"), QStringLiteral("FADB"));

    kClassSmartModel smart;
    // Has to exist before the call, so that the error logged during the move is recorded.
    kLogRecorder log;
    // A caller can tell failure (-1) from an empty selection (0), so the result must not be read
    // as a plain count.
    EXPECT_EQ(smart.cMoveFadsSelected(&f.repo.query, &f.window), -1);
    EXPECT_TRUE(log.cContains(eLogHook::Error, QStringLiteral("forced failure")));
    // The first model's update went back with the failed second one.
    EXPECT_EQ(f.modelField(QStringLiteral("ModelIDParent"), QStringLiteral("FADA")), QStringLiteral("<null>"));
    EXPECT_EQ(f.modelField(QStringLiteral("ModelType"), QStringLiteral("FADA")), QStringLiteral("21"));
}

TEST(SmartModelParent, ReHangsOneModelBelowAnother)
{
    smarttest::Repository repo;
    // Parent and moved model differ in group (G2 against G1) and level (4 against 1), so each
    // inherited column visibly changes.
    repo.model(QStringLiteral("PARENT"), 20, 4, QString(), QStringLiteral("G2"));
    repo.model(QStringLiteral("MOVED"), 20, 1);
    repo.model(QStringLiteral("BELOW"), 20, 2, QStringLiteral("MOVED"));
    // The same id is inserted twice on purpose. As a parent it is ambiguous, because the two rows
    // could differ in group or level.
    repo.model(QStringLiteral("TWIN"), 20, 1);
    repo.model(QStringLiteral("TWIN"), 20, 1);
    kClassSmartModel smart;

    struct Case
    {
        const char* moved;
        const char* parent;
        bool result;
    };
    // Each row is a refused call, and MOVED must still have no parent after it. The cases share
    // one repository, so a wrong update in one would also show up in those that follow.
    const Case cases[] = {
        {"MO", "PARENT", false},      // id too short
        {"MOVED", "PA", false},       // parent id too short
        {"MOVED", "NOWHERE", false},  // no such parent
        {"MOVED", "TWIN", false},     // more than one parent row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parent);
        EXPECT_EQ(smart.cModelParentChange(&repo.query, QString::fromLatin1(c.moved), QString::fromLatin1(c.parent)),
                  c.result);
        EXPECT_EQ(repo.text(QStringLiteral("SELECT ModelIDParent FROM dbModel WHERE ModelID = 'MOVED'")), QStringLiteral("<null>"));
    }

    EXPECT_TRUE(smart.cModelParentChange(&repo.query, QStringLiteral("MOVED"), QStringLiteral("PARENT")));
    EXPECT_EQ(repo.text(QStringLiteral("SELECT ModelIDParent FROM dbModel WHERE ModelID = 'MOVED'")), QStringLiteral("PARENT"));
    EXPECT_EQ(repo.text(QStringLiteral("SELECT GroupID FROM dbModel WHERE ModelID = 'MOVED'")), QStringLiteral("G2"));
    // Parent level 4 plus one gives 5.
    EXPECT_EQ(repo.integer(QStringLiteral("SELECT ModelLevel FROM dbModel WHERE ModelID = 'MOVED'")), 5);
    // The moved model's own sub-model keeps its level and group.
    EXPECT_EQ(repo.integer(QStringLiteral("SELECT ModelLevel FROM dbModel WHERE ModelID = 'BELOW'")), 2);
    EXPECT_EQ(repo.text(QStringLiteral("SELECT GroupID FROM dbModel WHERE ModelID = 'BELOW'")), QStringLiteral("G1"));
    // A model that is missing changes no row.
    EXPECT_FALSE(smart.cModelParentChange(&repo.query, QStringLiteral("MISSING"), QStringLiteral("PARENT")));
}

// Type 21 is the special case of cModelTypeChange: besides the model row, each object that had the
// model as its child now has it as its allocated model.
TEST(SmartModelType, ToFadTurnsChildLinksIntoAllocations)
{
    smarttest::Repository repo;
    repo.model(QStringLiteral("M1"), 20, 1);
    repo.object(QStringLiteral("O1"), 11, QStringLiteral("A"));
    // O2 lies in another group than O1, so the links must be converted beyond a single group.
    repo.object(QStringLiteral("O2"), 11, QStringLiteral("B"), QStringLiteral("G2"));
    repo.object(QStringLiteral("O3"), 11, QStringLiteral("C"));
    repo.exec(QStringLiteral("UPDATE dbObject SET ModelIDChild = 'M1' WHERE ObjectID IN ('O1', 'O2')"));
    repo.exec(QStringLiteral("UPDATE dbObject SET ModelIDChild = 'OTHER' WHERE ObjectID = 'O3'"));
    kClassSmartModel smart;

    // Any other type changes only the model row.
    EXPECT_TRUE(smart.cModelTypeChange(&repo.query, QStringLiteral("M1"), 30));
    EXPECT_EQ(repo.integer(QStringLiteral("SELECT ModelType FROM dbModel WHERE ModelID = 'M1'")), 30);
    // With type 30 both child links survive, which gives the change to 21 below something to
    // convert.
    EXPECT_EQ(repo.integer(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ModelIDChild = 'M1'")), 2);

    EXPECT_TRUE(smart.cModelTypeChange(&repo.query, QStringLiteral("M1"), 21));
    EXPECT_EQ(repo.integer(QStringLiteral("SELECT ModelType FROM dbModel WHERE ModelID = 'M1'")), 21);
    EXPECT_EQ(repo.integer(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ModelIDChild = 'M1'")), 0);
    // The link is moved, not copied: ModelIDAlloc is filled and ModelIDChild becomes NULL in the
    // same two rows.
    EXPECT_EQ(repo.integer(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ModelIDAlloc = 'M1' AND ModelIDChild IS NULL")), 2);
    // O3 refers to a different model and must come through untouched.
    EXPECT_EQ(repo.text(QStringLiteral("SELECT ModelIDChild FROM dbObject WHERE ObjectID = 'O3'")), QStringLiteral("OTHER"));

    // A missing model changes no model row: false, even though no object pointed at it.
    EXPECT_FALSE(smart.cModelTypeChange(&repo.query, QStringLiteral("MISSING"), 21));
}

TEST(SmartModelType, AFailedLinkUpdateKeepsTheModelType)
{
    smarttest::Repository repo;
    repo.model(QStringLiteral("M1"), 20, 1);
    repo.object(QStringLiteral("O1"), 11, QStringLiteral("A"));
    repo.exec(QStringLiteral("UPDATE dbObject SET ModelIDChild = 'M1' WHERE ObjectID = 'O1'"));
    // The failure hits the object's row, not the model's, so the type can only stay 20 if both
    // updates belong to one unit of work.
    repo.failUpdate(QStringLiteral("dbObject"), QStringLiteral("ObjectID"), QStringLiteral("O1"));
    kClassSmartModel smart;
    EXPECT_FALSE(smart.cModelTypeChange(&repo.query, QStringLiteral("M1"), 21));
    EXPECT_EQ(repo.integer(QStringLiteral("SELECT ModelType FROM dbModel WHERE ModelID = 'M1'")), 20);
    // The link is still in ModelIDChild. A half-done change would leave a type 21 model that
    // objects still refer to as a child.
    EXPECT_EQ(repo.text(QStringLiteral("SELECT ModelIDChild FROM dbObject WHERE ObjectID = 'O1'")), QStringLiteral("M1"));
}

// Object type and occurrence type are separate arguments, here 10 and 5. The first goes to the
// dbObject row, the second to its dbObjectOcc rows, and the selected control takes both.
TEST(SmartModelObjectType, RetypesEveryOccurrenceOfTheSelectedObjects)
{
    SmartRepoWindow f;
    f.repo.model(QStringLiteral("M1"), 20, 1);
    f.repo.object(QStringLiteral("O1"), 11, QStringLiteral("Check order"));
    f.repo.occurrence(QStringLiteral("O1-occ"), QStringLiteral("O1"), QStringLiteral("M0"), 11);
    // This occurrence lies in M1, which is not open in the window, so it can only be reached
    // through its ObjectID.
    f.repo.occurrence(QStringLiteral("O1-far"), QStringLiteral("O1"), QStringLiteral("M1"), 11);
    comTObj* object = f.selected(QStringLiteral("O1"));
    object->cName = QStringLiteral("Check order");
    // Cleared after the setup, so that a true value later can only come from the retyping.
    f.window.Changed = false;

    kClassSmartModel smart;
    smarttest::Messages messages;
    ASSERT_TRUE(smart.cObjectTypeChangeSelected(&f.repo.query, &f.window, 10, 5));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(object->cObjectType(), 10u);
    EXPECT_EQ(object->cObjOccType, 5u);
    // No other object has this name, so it is kept as it is. The next test covers a name that is
    // taken.
    EXPECT_EQ(object->cName, QStringLiteral("Check order"));
    EXPECT_TRUE(object->cPositionChanged);
    EXPECT_TRUE(f.window.Changed);
    // The default size is looked up by the occurrence type 5, not by the object type 10. It is
    // expected in the control and in both occurrence rows.
    const QPoint size = objtest::standardMethodology().cObjDataDefaultSize(5);
    EXPECT_EQ(object->cMetaWidth, size.x());
    EXPECT_EQ(f.repo.integer(QStringLiteral("SELECT ObjectType FROM dbObject WHERE ObjectID = 'O1'")), 10);
    EXPECT_EQ(f.repo.text(QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID = 'O1'")), QStringLiteral("Check order"));
    // Both occurrences, also the one in another model.
    EXPECT_EQ(f.repo.integer(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectID = 'O1' AND ObjectOccType = 5 "
                                            "AND SizeX = :W AND SizeY = :H"),
                             {{QStringLiteral("W"), size.x()}, {QStringLiteral("H"), size.y()}}),
              2);

    // The single-type form takes the object type as occurrence type.
    ASSERT_TRUE(smart.cObjectTypeChangeSelected(&f.repo.query, &f.window, 14));
    EXPECT_EQ(object->cObjOccType, 14u);
    // Both rows follow again, this time from 5 to 14, because the single type 14 serves for object
    // and occurrence alike.
    EXPECT_EQ(f.repo.integer(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectOccType = 14")), 2);
}

TEST(SmartModelObjectType, ATakenUniqueNameGetsASuffix)
{
    SmartRepoWindow f;
    f.repo.object(QStringLiteral("O1"), 10, QStringLiteral("Billing"));
    // The rival has the same name but sits in G2, so names are compared beyond the object's own
    // group.
    f.repo.object(QStringLiteral("OTHER"), 10, QStringLiteral("Billing"), QStringLiteral("G2"));
    f.repo.occurrence(QStringLiteral("O1-occ"), QStringLiteral("O1"), QStringLiteral("M0"), 10);
    comTObj* object = f.selected(QStringLiteral("O1"), 10);
    // The blanks are trimmed before the comparison: " Billing " becomes "Billing", which is taken
    // by OTHER, and the first free suffix gives "Billing #01".
    object->cName = QStringLiteral(" Billing ");
    // The uniqueness check needs the object's group to know in which project to look for equal
    // names.
    object->cGroupID = QStringLiteral("G1");

    kClassSmartModel smart;
    ASSERT_TRUE(smart.cObjectTypeChangeSelected(&f.repo.query, &f.window, 11, 11));
    EXPECT_EQ(object->cName, QStringLiteral("Billing #01"));
    // The new name has to reach the row as well as the control, or the two would drift apart.
    EXPECT_EQ(f.repo.text(QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID = 'O1'")), QStringLiteral("Billing #01"));
}

TEST(SmartModelObjectType, NoSelectionShowsTheMessage)
{
    SmartRepoWindow f;
    // The object is there but not selected, so an occupied window alone is not enough.
    addObject(f.window, 11, 40, 40, 0, QStringLiteral("O1"));
    kClassSmartModel smart;
    smarttest::Messages messages;
    EXPECT_FALSE(smart.cObjectTypeChangeSelected(&f.repo.query, &f.window, 10, 5));
    // Comparing the whole list also proves that the message appears exactly once.
    EXPECT_EQ(messages.shown, QStringList{smart.pMsgSelectObject});
    EXPECT_FALSE(f.window.Changed);
    EXPECT_FALSE(smart.cObjectTypeChangeSelected(&f.repo.query, nullptr, 10, 5));
}

TEST(SmartModelObjectType, AFailureLeavesRepositoryAndControlsAsTheyWere)
{
    SmartRepoWindow f;
    f.repo.object(QStringLiteral("O1"), 11, QStringLiteral("First"));
    f.repo.object(QStringLiteral("O2"), 11, QStringLiteral("Second"));
    f.repo.occurrence(QStringLiteral("O1-occ"), QStringLiteral("O1"), QStringLiteral("M0"), 11);
    f.repo.occurrence(QStringLiteral("O2-occ"), QStringLiteral("O2"), QStringLiteral("M0"), 11);
    comTObj* first = f.selected(QStringLiteral("O1"));
    first->cName = QStringLiteral("First");
    // Size and colour are noted before the call, because a successful retyping may change them
    // along with the type.
    const int width = first->Width, metaWidth = first->cMetaWidth;
    const TColor color = first->cColor;
    f.selected(QStringLiteral("O2"));
    // The failure comes at an occurrence of the second object, so O1 can be complete in the
    // repository by then and has to be undone.
    f.repo.failUpdate(QStringLiteral("dbObjectOcc"), QStringLiteral("ObjectID"), QStringLiteral("O2"));

    kClassSmartModel smart;
    kLogRecorder log;
    EXPECT_FALSE(smart.cObjectTypeChangeSelected(&f.repo.query, &f.window, 10, 5));
    EXPECT_TRUE(log.cContains(eLogHook::Error, QStringLiteral("forced failure")));
    EXPECT_EQ(f.repo.integer(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectType = 11")), 2);
    EXPECT_EQ(f.repo.integer(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectOccType = 11")), 2);
    // The controls must not run ahead of the repository: even the object whose own updates
    // succeeded keeps its type, name, size and colour.
    EXPECT_EQ(first->cObjectType(), 11u);
    EXPECT_EQ(first->cObjOccType, 11u);
    EXPECT_EQ(first->cName, QStringLiteral("First"));
    EXPECT_EQ(first->Width, width);
    EXPECT_EQ(first->cMetaWidth, metaWidth);
    EXPECT_EQ(first->cColor, color);
    EXPECT_FALSE(first->cPositionChanged);
    // A failed call must not mark the model as changed, since there is nothing new to save.
    EXPECT_FALSE(f.window.Changed);
}

// One object occurs in four models. The format is taken from its control in the open model M0 and
// written to the occurrences in models of the requested type.
TEST(SmartModelNormalize, CopiesTheFormatToEveryFadOccurrence)
{
    smarttest::Repository repo;
    repo.model(QStringLiteral("M0"), 20, 1);
    repo.model(QStringLiteral("F1"), 21, 2);
    repo.model(QStringLiteral("F2"), 21, 2);
    repo.model(QStringLiteral("X"), 30, 2);
    repo.object(QStringLiteral("O1"), 11, QStringLiteral("A"));
    // All occurrences start at 96 x 64, so a row with 192 x 112 must have been written by the
    // call.
    for (const char* model : {"M0", "F1", "F2", "X"})
        repo.occurrence(QStringLiteral("O1-") + QString::fromLatin1(model), QStringLiteral("O1"), QString::fromLatin1(model), 11, 96, 64);

    TfrmModel window;
    window.ModelID = QStringLiteral("M0");
    comTObj* object = addObject(window, 11, 40, 40, 0, QStringLiteral("O1"));
    // Only the control gets the new size and colour. The repository learns of them through
    // cNormalizeFads.
    object->cResize(192, 112, 0);
    object->cColor = 0x123456;

    kClassSmartModel smart;
    smarttest::Messages messages;
    EXPECT_EQ(smart.cNormalizeFads(&repo.query, object, 21), 2);
    // Of the four models M0 is left out as the open one, F1 and F2 are changed, and X with type 30
    // is the one that remains: 4 - 1 - 2 = 1.
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("FADs alterados = 2 e restando 1 modelos")});
    EXPECT_EQ(repo.integer(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE SizeX = 192 AND SizeY = 112 AND Color = :C"),
                           {{QStringLiteral("C"), 0x123456}}),
              2);
    EXPECT_EQ(repo.integer(QStringLiteral("SELECT SizeX FROM dbObjectOcc WHERE ModelID = 'X'")), 96);

    // Only the open model and FADs left: nothing remains.
    repo.exec(QStringLiteral("DELETE FROM dbObjectOcc WHERE ModelID = 'X'"));
    // The recorder keeps adding to its list, so it is emptied to look at the second message alone.
    messages.shown.clear();
    // The result is 2 again although F1 and F2 already have this format: occurrences are counted
    // when written, not only when they differ.
    EXPECT_EQ(smart.cNormalizeFads(&repo.query, object, 21), 2);
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("FADs alterados = 2 e restando 0 modelos")});
}

// The check works on the name passed by reference: a taken name is rewritten in place, and any
// other name keeps its text.
TEST(SmartModelNames, UniquenessCheckWithoutAsking)
{
    smarttest::Repository repo;
    // A second project with its own group G9 is needed to show that equal names collide only
    // within one project.
    repo.exec(QStringLiteral("INSERT INTO dbDatabase (DatabaseID, Name) VALUES ('D2', 'Other project')"));
    repo.exec(QStringLiteral("INSERT INTO dbGroup (DatabaseID, GroupID, GroupLevel, Name) VALUES ('D2', 'G9', 1, 'Far')"));
    repo.object(QStringLiteral("P1"), 10, QStringLiteral("Billing"));
    repo.object(QStringLiteral("P2"), 10, QStringLiteral("Billing #01"), QStringLiteral("G2"));
    repo.object(QStringLiteral("P3"), 10, QStringLiteral("Shipping"), QStringLiteral("G9"));
    repo.object(QStringLiteral("A1"), 11, QStringLiteral("Review"));
    TfrmModel window;
    struct Case
    {
        eObjType type;
        const char* name;
        const char* expected;
    };
    const QString defaultName = objtest::standardMethodology().cObjDataDefaultName(10, false);
    // In the first case the blanks are trimmed, P1 holds "Billing" and P2 holds "Billing #01", so
    // the next free name is "Billing #02".
    const Case cases[] = {
        {10, " Billing ", "Billing #02"},  // taken twice in the project
        {10, "Shipping", "Shipping"},      // taken only in another project
        {11, "Review", "Review"},          // the type allows equal names
        {10, "Invoicing", "Invoicing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The id NEW has no dbObject row, so no row can be skipped as the object's own.
        comTObj* object = addObject(window, c.type, 0, 0, 0, QStringLiteral("NEW"));
        object->cGroupID = QStringLiteral("G1");
        QString name = QString::fromUtf8(c.name);
        kfgNameUniquenessCheck(&repo.query, name, object);
        EXPECT_EQ(name, QString::fromUtf8(c.expected));
    }
    // The default name is never given a suffix.
    repo.object(QStringLiteral("P4"), 10, defaultName);
    // P4 already holds the default name for type 10, so the name is taken here and would get a
    // suffix if it were an ordinary one.
    comTObj* object = addObject(window, 10, 0, 0, 0, QStringLiteral("NEW2"));
    object->cGroupID = QStringLiteral("G1");
    QString name = defaultName;
    EXPECT_FALSE(kfgNameUniquenessCheck(&repo.query, name, object));
    EXPECT_EQ(name, defaultName);
    // The object's own row does not count.
    name = QStringLiteral("Billing");
    // With the id P1 the object is itself the owner of the row named "Billing". Comparing it with
    // its own row would rename it on every check.
    object->cObjectID = QStringLiteral("P1");
    EXPECT_FALSE(kfgNameUniquenessCheck(&repo.query, name, object));
    EXPECT_EQ(name, QStringLiteral("Billing"));
}
