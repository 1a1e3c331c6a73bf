// Copy and paste of diagram content through the main window's commands, on a real repository:
// which rows each paste mode makes or shares, where the pasted objects land, the conversion to
// the target notation, and one undo step that puts window and rows back.
#include "PasteWorld.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace {

using pmWorld = pastetest::World;

// A task placed in pModel whose allocated model is M-F (where it has an occurrence too), selected
// and copied.
void pmCopyTaskWithFad(pmWorld& pWorld, TfrmModel* pModel, comTObj** pTask)
{
    comTObj* task = pWorld.place(pModel, 190, QStringLiteral("Tarea"), 300, 200);
    // A failed ASSERT returns from this void helper and not from the test, so the callers wrap the
    // call in ASSERT_NO_FATAL_FAILURE. The out parameter is written last: after a failure the
    // caller's pointer is still the null it was set to.
    ASSERT_NE(task, nullptr);
    // Both callers have run addFadModel() by now, which puts M-F into the world before the task is
    // tied to it.
    ASSERT_TRUE(pWorld.allocateFad(task));
    task->SetcSelected(true);
    pWorld.copy();
    *pTask = task;
}

}  // namespace

TEST(PasteModes, CopySourceRecordIsEmptyUntilTheFirstCopyAndThenDescribesTheSourceView)
{
    pmWorld w;
    // A reference to the live buffer, not a copy: the checks after w.copy() read through it what
    // that copy has just written.
    const kClassModelData& record = w.window.EditorServices.CopyBuffer.ModelData;
    EXPECT_TRUE(record.DatabaseID.isEmpty());
    EXPECT_TRUE(record.ModelID.isEmpty());
    EXPECT_EQ(record.ModelType, 0);
    EXPECT_EQ(record.Zoom, 0);
    TfrmModel* a = w.open(QStringLiteral("M-A"), 150);
    w.place(a, 190, QStringLiteral("Aprobar"), 300, 200)->SetcSelected(true);
    w.window.FUpdateActions();
    EXPECT_FALSE(w.window.cAction(QStringLiteral("actEditPasteDefinition"))->isEnabled()) << "nothing copied yet";
    // Zoom 50, horizontal 40 and vertical 30 differ from one another and from the zoom of 100 a
    // new window has, so a field filled from the wrong source, or not filled, shows up in the
    // checks below.
    a->SetZoom(50);
    a->HorzScrollBar->setValue(40);
    a->VertScrollBar->setValue(30);
    w.copy();
    EXPECT_EQ(record.DatabaseID, QStringLiteral("D-P"));
    EXPECT_EQ(record.ModelID, QStringLiteral("M-A"));
    EXPECT_EQ(record.ModelType, 150);
    EXPECT_EQ(record.ScrollX, 40);
    EXPECT_EQ(record.ScrollY, 30);
    EXPECT_EQ(record.Zoom, 50);
    EXPECT_TRUE(w.window.cAction(QStringLiteral("actEditPasteDefinition"))->isEnabled());
    EXPECT_TRUE(w.window.cAction(QStringLiteral("actEditPasteOccurrence"))->isEnabled());
    EXPECT_FALSE(w.window.cAction(QStringLiteral("actEditPasteConvert"))->isEnabled()) << "same model type";
    // Opening another model keeps the record.
    w.open(QStringLiteral("M-E"), 233);
    EXPECT_EQ(record.ModelID, QStringLiteral("M-A"));
    // The conversion depends on a pair of types: the copied one, still 150 in the record, and that
    // of the model now in front, 233. With M-A in front both were 150 and the action was off.
    w.window.FUpdateActions();
    EXPECT_TRUE(w.window.cAction(QStringLiteral("actEditPasteConvert"))->isEnabled()) << "BPMN into EPC";
}

// Runs the same three objects and one relationship through each paste mode and compares the
// repository before and after. The expected figures are differences, so they don't depend on what
// rows the world starts with.
static void pmModesTable(vimotest::DbBackend pBackend)
{
    // In each row the shared objects and the new definitions add up to the three copied objects:
    // mode 2 shares two and makes one, mode 3 shares one and makes two. A new row has to keep that
    // sum.
    struct Case
    {
        // The number handed to paste(). It follows the order of the actions on the options panel:
        // 0 structure, 1 definition, 2 occurrence, 3 Hald, 4 with Fad, 5 convert.
        int mode;
        QSet<QString> shared;  // source objects that get a second occurrence
        int newDefinitions;
        // Looked at just where three definitions are made. In the other rows the unique-name
        // object is shared and keeps its name, so the value has no effect there.
        bool uniqueRenamed;    // the unique-name object's copy was given a numbered name
        // True demands the default name on each copy; false demands nothing, because the copy of
        // the unnamed task carries its default name in other modes too.
        bool defaultNames;     // every copy carries its type's default name
        // Counted in steps, not in stack entries: one step stands for two snapshots, and 0 means
        // that the paste leaves the undo stack as it was.
        int undoSteps;
    };
    // Mode 2 still makes one definition, since the task without a name of its own is not shared.
    // Mode 5 has the same expectations as mode 1: source and target are both BPMN here, so there
    // is nothing to convert.
    const std::vector<Case> cases = {
        {0, {}, 3, false, true, 1},
        {1, {}, 3, true, false, 1},
        {2, {QStringLiteral("named"), QStringLiteral("unique")}, 1, false, false, 1},
        {3, {QStringLiteral("unique")}, 2, false, false, 1},
        {4, {QStringLiteral("unique")}, 2, false, false, 0},
        {5, {}, 3, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        // A world of its own for each mode. The absolute counts below, six occurrences and two
        // connector occurrences in M-A, hold for a single paste and would grow with the modes if
        // the world were kept.
        pmWorld w(pBackend);
        // The type is asked of the methodology instead of being fixed here; 0 means that it has
        // none, and the test could then not tell sharing by unique name from the rest.
        const eObjType unique = w.uniqueType();
        ASSERT_NE(unique, 0u) << "the methodology offers no unique-name type in BPMN";
        TfrmModel* a = w.open(QStringLiteral("M-A"), 150);
        comTObj* named = w.place(a, 190, QStringLiteral("Aprobar"), 300, 200);
        // The empty name leaves this task with the default name of its type. That sets it apart
        // from the named task of the same type: occurrence paste shares the named one and makes a
        // new definition for this one.
        comTObj* plain = w.place(a, 190, QString(), 600, 200);
        comTObj* single = w.place(a, unique, QStringLiteral("Ventas"), 300, 500);
        ASSERT_TRUE(named && plain && single);
        // The relationship joins the two tasks and leaves the unique-name object alone, so
        // whichever definitions a mode shares, one connector is there to be pasted.
        w.join(a, named, plain);
        // Maps the generated IDs to fixed words so that the shared set can be compared with the
        // table. An ID that is not among the sources stays as it is in the set below, which makes
        // the comparison fail and shows the ID in the message.
        const QHash<QString, QString> label = {{named->cObjectID, QStringLiteral("named")},
                                               {plain->cObjectID, QStringLiteral("plain")},
                                               {single->cObjectID, QStringLiteral("unique")}};
        w.selectAll(a);
        w.copy();
        // The relationship was selected and copied too, but this count covers objects, hence 3 and
        // not 4.
        ASSERT_EQ(w.window.EditorServices.ObjDataCount, 3);
        const int definitions = w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject"));
        const int connectors = w.count(QStringLiteral("SELECT COUNT(*) FROM dbConnector"));
        const int undo = w.window.EditorServices.UndoStack.cGetCount();
        // Kept in a variable because the set on the next line is built from begin() and end(),
        // which must come from one and the same list.
        const QStringList occurrences = w.column(QStringLiteral("SELECT ObjectOccID FROM dbObjectOcc"));
        const QSet<QString> before(occurrences.begin(), occurrences.end());

        w.paste(c.mode);

        EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject")) - definitions, c.newDefinitions);
        // Three sources and three copies in each mode: sharing a definition saves a row in
        // dbObject but not in dbObjectOcc.
        EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID='M-A'")), 6);
        // The relationship gets a new definition in each mode, also in mode 2, where one of the
        // two tasks it joins is shared.
        EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbConnector")) - connectors, 1);
        EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ModelID='M-A'")), 2);
        // Finds the shared definitions from the rows alone: a source whose definition was reused
        // now has two occurrences in M-A, while a source and its new copy have one each. For mode
        // 2 this gives "named" and "unique".
        QSet<QString> shared;
        for (const QString& id : w.column(QStringLiteral("SELECT ObjectID FROM dbObjectOcc WHERE ModelID='M-A' "
                                                         "GROUP BY ObjectID HAVING COUNT(*) > 1")))
            shared << label.value(id, id);
        EXPECT_EQ(shared, c.shared);

        // Exactly the pasted objects and their relationship are selected; they are new controls.
        const std::vector<comTObj*> selected = w.selectedObjects(a);
        ASSERT_EQ(selected.size(), 3u);
        for (comTObj* object : selected) {
            // The ID was not in the table before the paste, so a selected source object would be
            // caught here even though the number of selected objects is right.
            EXPECT_FALSE(before.contains(object->cObjectOccID));
            EXPECT_TRUE(object->cPositionChanged) << "the save must write the pasted occurrence";
        }
        int selectedConnectors = 0;
        for (comTCxn* connector : a->cConnectors())
            selectedConnectors += connector->cSelected() ? 1 : 0;
        // The source relationship was selected for the copy as well. A count of 1 therefore means
        // two things: the pasted one is selected and the old one no longer is.
        EXPECT_EQ(selectedConnectors, 1);
        EXPECT_TRUE(a->Changed);
        // The table's single step is two entries on the stack; mode 4 adds none.
        EXPECT_EQ(w.window.EditorServices.UndoStack.cGetCount() - undo, c.undoSteps == 0 ? 0 : 2)
            << "a paste is one step: the snapshots before and after";

        // Names: the copy of the unique-name object.
        for (comTObj* object : selected) {
            // value(0) gives an empty string when there is no such row, so a missing definition
            // fails the comparison below instead of reading past the end of the list.
            const QString stored = w.column(QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID='%1'")
                                                .arg(object->cObjectID)).value(0);
            EXPECT_EQ(stored, object->cName);
            const QString typeDefault = w.window.Services.Methodology.cObjDataDefaultName(object->cObjectType(), false);
            if (c.defaultNames) {
                EXPECT_EQ(object->cName, typeDefault);
            }
            // Three new definitions mean that the unique-name object got one of its own. "Ventas"
            // is taken by the source, so modes 1 and 5 number the copy, while mode 0 drops the
            // name for the default one and must not have the prefix.
            if (object->cObjectType() == unique && c.newDefinitions == 3) {
                EXPECT_EQ(object->cName.startsWith(QStringLiteral("Ventas #")), c.uniqueRenamed) << object->cName.toStdString();
            }
        }
    }
}

TEST(PasteModes, EachModeMakesOrSharesTheRowsOfItsKind)
{
    pmModesTable(vimotest::DbBackend::SQLite);
}

// Needs the MariaDB test server (scripts/test starts it); fails without it.
TEST(PasteModes, EachModeMakesOrSharesTheRowsOfItsKindOnMariaDb)
{
    pmModesTable(vimotest::DbBackend::MariaDB);
}

// Two copied occurrences of one definition of a unique-name type: each pasted copy's name is
// checked against the rows written before it, so they get distinct numbers, in their own project
// and in another one.
static void pmSameNameTwice(vimotest::DbBackend pBackend)
{
    pmWorld w(pBackend);
    const eObjType unique = w.uniqueType();
    ASSERT_NE(unique, 0u);
    TfrmModel* a = w.open(QStringLiteral("M-A"), 150);
    comTObj* first = w.place(a, unique, QStringLiteral("Ventas"), 300, 200);
    ASSERT_NE(first, nullptr);
    // Adds a second occurrence to the existing definition instead of placing another object, so
    // the buffer later holds two records with the same object ID and the same name.
    ASSERT_NE(a->FOccurrenceCreate(first->cObjectID, unique, QPoint(600, 200), 0, 0, 0, TfrmModel::kFactoryTypeColour, 0),
              nullptr);
    w.selectAll(a);
    w.copy();
    ASSERT_EQ(w.window.EditorServices.ObjDataCount, 2);
    // A paste leaves its objects selected, so the selection is used to find them. The names are
    // sorted because which of the two copies gets the lower number is not part of the rule; each
    // is also compared with its stored row.
    const auto pastedNames = [&](TfrmModel* pModel) {
        QStringList names;
        for (comTObj* object : w.selectedObjects(pModel)) {
            names << object->cName;
            EXPECT_EQ(w.column(QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID='%1'").arg(object->cObjectID)).value(0),
                      object->cName);
        }
        names.sort();
        return names;
    };
    // "Ventas" belongs to the source. The first copy takes #01, and the second finds that row
    // already written and takes #02; a check made once for the whole paste would give both the
    // same number.
    w.paste(1);
    EXPECT_EQ(pastedNames(a), QStringList({QStringLiteral("Ventas #01"), QStringLiteral("Ventas #02")}));
    // The names of the first paste are now stored as well, so numbering goes on at #03 instead of
    // starting again.
    w.paste(1);
    EXPECT_EQ(pastedNames(a), QStringList({QStringLiteral("Ventas #03"), QStringLiteral("Ventas #04")}));

    QTreeWidgetItem* other = w.addProject(QStringLiteral("D-Q"), QStringLiteral("Otro"));
    w.addModel(w.addGroup(other, QStringLiteral("G-Q"), QStringLiteral("Grupo Q")), QStringLiteral("M-Q"),
               QStringLiteral("Modelo Q"), 150);
    TfrmModel* q = w.open(QStringLiteral("M-Q"), 150);
    // Project and group are set on the window by hand, so that the paste goes into D-Q while the
    // record of the copy names D-P.
    q->DatabaseID = QStringLiteral("D-Q");
    q->GroupID = QStringLiteral("G-Q");
    // Within one project this mode shares a unique-name definition. Across projects it makes new
    // ones, and the names are checked against D-Q, where "Ventas" is still free: the copies become
    // "Ventas" and "Ventas #01".
    w.paste(3);
    EXPECT_EQ(pastedNames(q), QStringList({QStringLiteral("Ventas"), QStringLiteral("Ventas #01")}))
        << "the first copy takes the name that is free in the other project, the second one a number";
}

TEST(PasteModes, TwoCopiesOfOneUniqueNameGetDistinctNumbers)
{
    pmSameNameTwice(vimotest::DbBackend::SQLite);
}

// Needs the MariaDB test server (scripts/test starts it); fails without it.
TEST(PasteModes, TwoCopiesOfOneUniqueNameGetDistinctNumbersOnMariaDb)
{
    pmSameNameTwice(vimotest::DbBackend::MariaDB);
}

// The paste's rows go in one transaction, each object's own a savepoint inside it: an object whose
// occurrence the repository refuses is left out whole (no definition without its occurrence), its
// relationships with it, and the paste goes on with the others.
static void pmRefusedObject(vimotest::DbBackend pBackend)
{
    pmWorld w(pBackend);
    TfrmModel* a = w.open(QStringLiteral("M-A"), 150);
    comTObj* start = w.place(a, 160, QString(), 150, 200);
    comTObj* first = w.place(a, 190, QStringLiteral("Uno"), 400, 200);
    comTObj* second = w.place(a, 190, QStringLiteral("Dos"), 700, 200);
    ASSERT_TRUE(start && first && second);
    // A chain of start event, Uno and Dos. Refusing the event must take the first relationship
    // with it and leave the second, which has both its ends.
    w.join(a, start, first);
    w.join(a, first, second);
    w.selectAll(a);
    w.copy();
    const int definitions = w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject"));
    // Events are counted apart from the total, so that a definition left behind by the refused
    // object is told from those of the two tasks.
    const int events = w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectType=160"));
    const int connectors = w.count(QStringLiteral("SELECT COUNT(*) FROM dbConnector"));
    const bool mariaDb = pBackend == vimotest::DbBackend::MariaDB;
    QSqlQuery sql(w.window.Services.Connection->database());
    // Set up after the sources are placed, since it would refuse the start event itself. Both
    // variants fail the one INSERT and leave the transaction open, so a definition already written
    // for that object goes away through its savepoint and not through the database's own error
    // handling.
    ASSERT_TRUE(sql.exec(mariaDb ? QStringLiteral("CREATE TRIGGER pm_refuse BEFORE INSERT ON dbObjectOcc FOR EACH ROW "
                                                  "BEGIN IF NEW.ObjectOccType = 160 THEN SIGNAL SQLSTATE '45000' "
                                                  "SET MESSAGE_TEXT = 'refused'; END IF; END")
                                 : QStringLiteral("CREATE TRIGGER pm_refuse BEFORE INSERT ON dbObjectOcc WHEN "
                                                  "NEW.ObjectOccType = 160 BEGIN SELECT RAISE(ABORT, 'refused'); END")));

    w.paste(1);
    const std::vector<comTObj*> pasted = w.selectedObjects(a);
    ASSERT_EQ(pasted.size(), 2u);
    for (const comTObj* object : pasted)
        EXPECT_EQ(object->cObjectType(), 190u);
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject")), definitions + 2);
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectType=160")), events)
        << "the refused event left no definition behind";
    // Of the two copied relationships, the one from the refused event is missing from the table
    // too, not just from the window.
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbConnector")), connectors + 1);
    int selectedConnectors = 0;
    for (const comTCxn* connector : a->cConnectors())
        selectedConnectors += connector->cSelected() ? 1 : 0;
    EXPECT_EQ(selectedConnectors, 1) << "only the relationship between the two tasks";
    for (const comTObj* object : pasted)
        EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectOccID='%1'").arg(object->cObjectOccID)), 1);

    // With the trigger gone, the same buffer gives all three objects: the refusal took nothing out
    // of it and left the connection able to write.
    ASSERT_TRUE(sql.exec(QStringLiteral("DROP TRIGGER pm_refuse")));
    w.paste(1);
    EXPECT_EQ(w.selectedObjects(a).size(), 3u);
}

TEST(PasteModes, ObjectTheRepositoryRefusesIsLeftOutAndThePasteGoesOn)
{
    pmRefusedObject(vimotest::DbBackend::SQLite);
}

// Needs the MariaDB test server (scripts/test starts it); fails without it.
TEST(PasteModes, ObjectTheRepositoryRefusesIsLeftOutAndThePasteGoesOnOnMariaDb)
{
    pmRefusedObject(vimotest::DbBackend::MariaDB);
}

// A paste's rows go in one transaction. When the repository refuses it at the end (here another
// program reads the file and keeps the writer from committing), nothing of the paste stays: the
// window shows what it showed before and the user is told.
TEST(PasteModes, RefusedPasteLeavesWindowAndRowsAsTheyWere)
{
    pmWorld w;
    TfrmModel* a = w.open(QStringLiteral("M-A"), 150);
    comTObj* first = w.place(a, 190, QStringLiteral("Uno"), 300, 200);
    comTObj* second = w.place(a, 190, QStringLiteral("Dos"), 700, 200);
    ASSERT_TRUE(first && second);
    w.join(a, first, second);
    w.selectAll(a);
    w.copy();
    const QStringList before = w.rows(QStringLiteral("M-A"));
    const int definitions = w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject"));
    const int controls = a->cControlCount();
    {
        // A second connection to the same file plays the other program. It lives in a block of its
        // own because the database handle and the query must be gone before removeDatabase() is
        // called with its name.
        QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("pm-reader"));
        reader.setDatabaseName(w.window.Services.pConnection->Server());
        // Has to be set before open() to take effect. It is the reader's own time-out and does not
        // change how long the program's connection waits.
        reader.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=100"));
        ASSERT_TRUE(reader.open());
        QSqlQuery hold(reader);
        // A plain BEGIN takes no lock in SQLite. The SELECT that follows takes the read lock, and
        // the open transaction keeps it until the COMMIT, which spans the whole paste.
        ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN")));
        ASSERT_TRUE(hold.exec(QStringLiteral("SELECT COUNT(*) FROM dbObject")) && hold.next());
        // Emptied right before the paste, so that the check for exactly one message counts what
        // this paste says and nothing from the setup.
        w.Messages.clear();
        w.paste(1);
        // Ends the running SELECT first, then the transaction. As long as either held the read
        // lock, the paste at the end of the test could not commit.
        hold.finish();
        QSqlQuery(reader).exec(QStringLiteral("COMMIT"));
        reader.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("pm-reader"));
    EXPECT_EQ(a->cControlCount(), controls);
    // The two sources were selected for the copy. The selection ends up empty, so neither they nor
    // a half-made copy are marked.
    EXPECT_TRUE(w.selectedObjects(a).empty());
    EXPECT_EQ(w.rows(QStringLiteral("M-A")), before);
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject")), definitions);
    ASSERT_EQ(w.Messages.size(), 1);
    EXPECT_TRUE(w.Messages.front().contains(QStringLiteral("los objetos pegados"))) << w.Messages.front().toStdString();
    // The repository takes the next paste again.
    w.paste(1);
    // Three more controls: two tasks and the relationship between them. The same buffer is used
    // again, so the refused paste did not spoil it.
    EXPECT_EQ(a->cControlCount(), controls + 3);
    EXPECT_EQ(w.rows(QStringLiteral("M-A")).size(), before.size() + 3);
}

TEST(PasteModes, OffsetStepsInTheSourceModelAndInAnotherModel)
{
    pmWorld w;
    TfrmModel* a = w.open(QStringLiteral("M-A"), 150);
    comTObj* source = w.place(a, 190, QStringLiteral("Aprobar"), 300, 200);
    ASSERT_NE(source, nullptr);
    const QPoint at = pmWorld::centre(source);
    source->SetcSelected(true);
    w.copy();
    // Gives the centre of the pasted object, or (-1,-1) when not exactly one is selected. That
    // point matches none of the expected places, so a paste that makes nothing or too much fails
    // in the comparison.
    const auto pastedCentre = [&](TfrmModel* pModel) {
        const std::vector<comTObj*> selected = w.selectedObjects(pModel);
        return selected.size() == 1 ? pmWorld::centre(selected.front()) : QPoint(-1, -1);
    };

    w.paste(1);
    // Each paste into the source model moves one step of (32,16) further from the copied place,
    // which keeps the copies from covering the source and one another.
    EXPECT_EQ(pastedCentre(a), at + QPoint(32, 16));
    w.paste(1);
    EXPECT_EQ(pastedCentre(a), at + QPoint(64, 32));

    TfrmModel* b = w.open(QStringLiteral("M-B"), 150);
    w.paste(1);
    EXPECT_EQ(pastedCentre(b), at) << "the first paste into another model lands on the copied place";
    w.paste(1);
    EXPECT_EQ(pastedCentre(b), at + QPoint(32, 16));

    TfrmModel* again = w.open(QStringLiteral("M-A"), 150);
    w.paste(1);
    // This is the third paste into the source model, so three steps: 3 x 32 = 96 and 3 x 16 = 48.
    // The two pastes into M-B in between did not move its count.
    EXPECT_EQ(pastedCentre(again), at + QPoint(96, 48)) << "the source model goes on with its own steps";
}

TEST(PasteModes, PasteAtThePointerCentresTheContentUnlessItWouldCrossTheEdge)
{
    pmWorld w;
    TfrmModel* a = w.open(QStringLiteral("M-A"), 150);
    comTObj* first = w.place(a, 190, QStringLiteral("Uno"), 300, 200);
    comTObj* second = w.place(a, 190, QStringLiteral("Dos"), 700, 400);
    ASSERT_TRUE(first && second);
    const QPoint firstAt = pmWorld::centre(first);
    w.selectAll(a);
    w.copy();
    a->HorzScrollBar->setValue(0);

    // The pointer in the drawing: the pair's box centred on it, scroll and zoom kept.
    const QRect box(first->Left, first->Top, second->Left + second->Width - first->Left,
                    second->Top + second->Height - first->Top);
    w.Mouse = QPoint(900, 700);
    w.paste(1);
    const std::vector<comTObj*> selected = w.selectedObjects(a);
    ASSERT_EQ(selected.size(), 2u);
    // The middle is worked out from left and width, not with QRect::center(), which counts the
    // right edge as left + width - 1. For left 0 and width 100 this gives 50, center() gives 49,
    // and the expected place would be off by one.
    const QPoint shift = w.Mouse - QPoint((box.left() + box.left() + box.width()) / 2,
                                          (box.top() + box.top() + box.height()) / 2);
    EXPECT_EQ(pmWorld::centre(selected[0]), firstAt + shift);
    // Pasting at the pointer keeps the view as it is, unlike the offset paste, which brings back
    // the scroll positions and zoom of the copy.
    EXPECT_EQ(a->HorzScrollBar->value(), 0);
    EXPECT_EQ(a->Zoom, 100);

    // Centred on a pointer near the corner the content's left edge would fall below 35 units:
    // offset placement instead (the next step of the source model).
    w.Mouse = QPoint(20, 20);
    w.paste(1);
    const std::vector<comTObj*> offset = w.selectedObjects(a);
    ASSERT_EQ(offset.size(), 2u);
    // One step and not two: the paste at the pointer before it used up no step of the offset.
    EXPECT_EQ(pmWorld::centre(offset[0]), firstAt + QPoint(32, 16));
}

TEST(PasteModes, ConversionPasteTurnsEpcIntoBpmnAndBack)
{
    pmWorld w;
    TfrmModel* epc = w.open(QStringLiteral("M-E"), 233);
    comTObj* event = w.place(epc, 13, QString(), 200, 200);
    comTObj* activity = w.place(epc, 11, QStringLiteral("Revisar"), 500, 200);
    ASSERT_TRUE(event && activity);
    // The direction matters. The event is the origin and never the target, which is what later
    // makes it a start event and not one of the other event kinds.
    w.join(epc, event, activity);
    w.selectAll(epc);
    w.copy();

    TfrmModel* bpmn = w.open(QStringLiteral("M-A"), 150);
    w.window.FUpdateActions();
    EXPECT_TRUE(w.window.cAction(QStringLiteral("actEditPasteConvert"))->isEnabled());
    w.paste(5);
    std::vector<comTObj*> pasted = w.selectedObjects(bpmn);
    ASSERT_EQ(pasted.size(), 2u);
    const kClassMethodology& m = w.window.Services.Methodology;
    // Keyed by type, so the order of the pasted objects doesn't matter. Should both get the same
    // type, one entry replaces the other and one of the two contains() checks fails.
    QHash<int, QString> names;
    for (comTObj* object : pasted) {
        names.insert(object->cObjectType(), object->cName);
        // Definition type and occurrence type are converted together; the row is checked as well,
        // so the new type is not just in the window.
        EXPECT_EQ(object->cObjOccType, object->cObjectType());
        EXPECT_EQ(w.count(QStringLiteral("SELECT ObjectType FROM dbObject WHERE ObjectID='%1'").arg(object->cObjectID)),
                  int(object->cObjectType()));
    }
    ASSERT_TRUE(names.contains(160)) << "an event that only starts relationships becomes a start event";
    ASSERT_TRUE(names.contains(190)) << "an activity becomes a task";
    EXPECT_EQ(names.value(160), m.cObjDataDefaultName(160, false)) << "a default-named event takes the new default";
    EXPECT_EQ(names.value(190), QStringLiteral("Revisar"));
    // M-A was empty before, so the one row is the pasted relationship: it survives although both
    // its ends changed their type.
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ModelID='M-A'")), 1);
    // The buffer itself was converted: a plain definition paste now gives the BPMN types.
    EXPECT_EQ(w.window.EditorServices.ObjDataBuffer[0].ObjectType, 160u);
    w.paste(1);
    for (comTObj* object : w.selectedObjects(bpmn))
        EXPECT_TRUE(object->cObjectType() == 160 || object->cObjectType() == 190);

    // And back: a BPMN task and end event into the EPC model.
    TfrmModel* source = w.open(QStringLiteral("M-B"), 150);
    comTObj* task = w.place(source, 190, QStringLiteral("Cerrar"), 200, 200);
    comTObj* end = w.place(source, 180, QString(), 500, 200);
    ASSERT_TRUE(task && end);
    w.join(source, task, end);
    w.selectAll(source);
    // Copying again is needed here, since the earlier conversion left BPMN records of the EPC
    // objects in the buffer. This copy replaces them with the task and the end event.
    w.copy();
    TfrmModel* target = w.open(QStringLiteral("M-E"), 233);
    w.paste(5);
    QSet<int> types;
    for (comTObj* object : w.selectedObjects(target))
        types << int(object->cObjectType());
    // The end event comes back as the plain event type 13, as EPC has one type where BPMN tells
    // start and end apart. M-E already holds its own objects of both types, so the types are read
    // from the selection, which is the paste.
    EXPECT_EQ(types, QSet<int>({11, 13}));
}

static void pmUndoRedo(vimotest::DbBackend pBackend)
{
    pmWorld w(pBackend);
    TfrmModel* a = w.open(QStringLiteral("M-A"), 150);
    comTObj* first = w.place(a, 190, QStringLiteral("Uno"), 300, 200);
    comTObj* second = w.place(a, 190, QStringLiteral("Dos"), 700, 200);
    ASSERT_TRUE(first && second);
    w.join(a, first, second);
    w.selectAll(a);
    w.copy();
    const QStringList before = w.rows(QStringLiteral("M-A"));
    const int controls = a->cControlCount();

    w.paste(1);
    const QStringList after = w.rows(QStringLiteral("M-A"));
    const int pastedControls = a->cControlCount();
    // Two tasks and one relationship. This is asserted before the undo, as an undo of a paste that
    // made nothing would pass the checks below.
    ASSERT_EQ(pastedControls, controls + 3);
    ASSERT_EQ(after.size(), before.size() + 3);

    // The paste left two snapshots on the stack. Undo goes back to the one taken before it, redo
    // to the one taken after, and both act on the rows as well as on the controls.
    w.window.EditorServices.UndoStack.cUndo(a);
    EXPECT_EQ(a->cControlCount(), controls);
    EXPECT_EQ(w.rows(QStringLiteral("M-A")), before);
    w.window.EditorServices.UndoStack.cRedo(a);
    EXPECT_EQ(a->cControlCount(), pastedControls);
    EXPECT_EQ(w.rows(QStringLiteral("M-A")).size(), after.size());
}

TEST(PasteModes, UndoAndRedoOfAPastePutBackWindowAndRows)
{
    pmUndoRedo(vimotest::DbBackend::SQLite);
}

// Needs the MariaDB test server (scripts/test starts it); fails without it.
TEST(PasteModes, UndoAndRedoOfAPastePutBackWindowAndRowsOnMariaDb)
{
    pmUndoRedo(vimotest::DbBackend::MariaDB);
}

TEST(PasteModes, ModelThatMayNotCreateTheTypeRefusesNewDefinitionsButTakesOccurrences)
{
    pmWorld w;
    TfrmModel* a = w.open(QStringLiteral("M-A"), 150);
    // The task needs a name of its own. Occurrence paste makes a new definition for an object with
    // its type's default name, and a new definition is just what the target model may not have.
    comTObj* task = w.place(a, 190, QStringLiteral("Aprobar"), 300, 200);
    ASSERT_NE(task, nullptr);
    task->SetcSelected(true);
    w.copy();
    // The EPC model holds tasks only as occurrences of existing definitions.
    w.addToolbarRule(233, 190, 190, 999, false);
    const kClassMethodology& m = w.window.Services.Methodology;
    // Confirms the setting the test relies on: the rule lets M-E show an existing task but not
    // create one. If either were otherwise, the results below would prove nothing about the
    // restriction.
    ASSERT_TRUE(m.cModObjAllowedWithOcc(233, 190, 190));
    ASSERT_FALSE(m.cModObjCanCreateDef(233, 190));
    TfrmModel* epc = w.open(QStringLiteral("M-E"), 233);
    const int definitions = w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject"));
    // Modes 0 and 1 are the two that make a new definition of a named task inside one project
    // without converting it, so both must meet the restriction.
    for (int mode : {0, 1}) {
        w.Messages.clear();
        w.paste(mode);
        ASSERT_EQ(w.Messages.size(), 1) << "mode " << mode;
        // The text is compared whole, line breaks and blanks included. The type's name is taken
        // from the methodology, so just the fixed wording is written here.
        EXPECT_EQ(w.Messages.front(), QStringLiteral("RESTRIÇÃO DE METODOLOGIA\r\n\r\nNão é permitido criar novos objetos ")
                                          + m.cObjDataDefaultName(190, true)
                                          + QStringLiteral(" neste tipo de modelo. \r\n\r\nObjeto: Aprobar"));
        EXPECT_TRUE(w.selectedObjects(epc).empty());
    }
    w.Messages.clear();
    w.paste(2);
    EXPECT_TRUE(w.Messages.isEmpty());
    ASSERT_EQ(w.selectedObjects(epc).size(), 1u);
    // The pasted occurrence points to the very definition that was copied, which is why the number
    // of definitions stays the same.
    EXPECT_EQ(w.selectedObjects(epc).front()->cObjectID, task->cObjectID);
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject")), definitions);
}

TEST(PasteModes, PastedObjectsTakeTheTopOfTheirLayer)
{
    pmWorld w;
    TfrmModel* a = w.open(QStringLiteral("M-A"), 150);
    eObjType pool = 0;
    // Takes the lowest type number that counts as a pool, so the test doesn't depend on a
    // particular one. It stays 0 when there is none below 250, and the assertion after the loop
    // stops the test.
    for (eObjType type = 1; type < 250 && pool == 0; ++type)
        if (kClassMethodology::cIsPool(type))
            pool = type;
    ASSERT_NE(pool, 0u);
    const struct { eObjType type; int empty; } cases[] = {{pool, 102}, {83, 1002}, {190, 3002}};
    // The function gives the highest value in use and a new object goes one above it. In an empty
    // model it returns a base for the layer: 3001 for type 190, so the first task gets 3002.
    for (const auto& c : cases)
        EXPECT_EQ(a->FPasteLayerTopZOrder(c.type) + 1, c.empty) << "type " << c.type;
    comTObj* task = w.place(a, 190, QStringLiteral("Uno"), 300, 200);
    ASSERT_NE(task, nullptr);
    task->cZOrder = 3500;
    // Asked for type 191 while the raised object has type 190: the two share a layer, and its top
    // follows the highest object in it instead of the base.
    EXPECT_EQ(a->FPasteLayerTopZOrder(191), 3500);
}

TEST(PasteModes, CopyAtHalfZoomLandsOnTheSamePlaceAndViewInAWindowAtFullZoom)
{
    pmWorld w;
    TfrmModel* a = w.open(QStringLiteral("M-A"), 150);
    a->SetZoom(50);
    // The work area is resized for the new zoom before the scroll bars are set, because a scroll
    // bar cuts a value down to its current range.
    TfrmModel::FResizeWorkArea(a);
    a->HorzScrollBar->setValue(40);
    a->VertScrollBar->setValue(30);
    comTObj* source = w.place(a, 190, QStringLiteral("Aprobar"), 300, 200);
    ASSERT_NE(source, nullptr);
    // The position is worked out from scroll and zoom, so it can be compared between windows whose
    // pixels mean different distances.
    const QPoint sourceAt = source->cGetLogicalPosition(40, 30, 50);
    source->SetcSelected(true);
    w.copy();

    TfrmModel* b = w.open(QStringLiteral("M-B"), 150);
    // The target starts at 100. Without this, finding it at 50 later would not show that the paste
    // changed it.
    ASSERT_EQ(b->Zoom, 100);
    w.paste(1);
    const std::vector<comTObj*> pasted = w.selectedObjects(b);
    ASSERT_EQ(pasted.size(), 1u);
    // After an offset paste the window shows the copy-time zoom level and scroll positions.
    EXPECT_EQ(b->Zoom, 50);
    EXPECT_EQ(b->HorzScrollBar->value(), 40);
    EXPECT_EQ(b->VertScrollBar->value(), 30);
    // The scroll and zoom given here are those the target shows after the paste, which the checks
    // above have just confirmed; other values would give a position that cannot be compared.
    const QPoint pastedAt = pasted.front()->cGetLogicalPosition(40, 30, 50);
    // Two units of tolerance: at zoom 50 one pixel covers two logical units, so rounding to whole
    // pixels can shift the position by that much.
    EXPECT_LE(std::abs(pastedAt.x() - sourceAt.x()), 2) << pastedAt.x() << " vs " << sourceAt.x();
    EXPECT_LE(std::abs(pastedAt.y() - sourceAt.y()), 2) << pastedAt.y() << " vs " << sourceAt.y();
}

TEST(PasteModes, HaldWithAllocatedModelsCopiesThemForNewDefinitionsWithoutAnUndoStep)
{
    pmWorld w;
    ASSERT_TRUE(w.addFadModel());
    TfrmModel* a = w.open(QStringLiteral("M-A"), 150);
    comTObj* task = nullptr;
    ASSERT_NO_FATAL_FAILURE(pmCopyTaskWithFad(w, a, &task));
    w.window.FUpdateActions();
    EXPECT_TRUE(w.window.cAction(QStringLiteral("actEditPasteWithFad"))->isEnabled());
    const int undo = w.window.EditorServices.UndoStack.cGetCount();

    w.paste(4);
    const std::vector<comTObj*> pasted = w.selectedObjects(a);
    ASSERT_EQ(pasted.size(), 1u);
    comTObj* copy = pasted.front();
    EXPECT_NE(copy->cObjectID, task->cObjectID) << "a task has no unique name: a new definition";
    // The copy must not go on pointing to M-F. A shared detailed view would change for both tasks
    // whenever one of them was edited.
    const QString newModel = copy->cAllocModelID;
    ASSERT_FALSE(newModel.isEmpty());
    EXPECT_NE(newModel, QStringLiteral("M-F"));
    // The link is checked from both sides: the new definition names the new model here, and the
    // next check finds an occurrence of that definition inside it, just as the source task has one
    // in M-F.
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectID='%1' AND ModelIDAlloc='%2'")
                          .arg(copy->cObjectID, newModel)),
              1);
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID='%1' AND ObjectID='%2'")
                          .arg(newModel, copy->cObjectID)),
              1);
    // The new model hangs below M-A, the model that was pasted into.
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE ModelID='%1' AND ModelIDParent='M-A'").arg(newModel)), 1);
    EXPECT_NE(w.window.ExplorerServices.ProcessExplorer.cFindNodeByID(newModel), nullptr) << "the explorer shows the new model";
    EXPECT_EQ(w.window.EditorServices.UndoStack.cGetCount(), undo) << "this paste cannot be undone";
}

namespace {

// Another user's statements, on a connection of his own to the world's repository, each
// committed before the next.
bool pmOtherUser(pmWorld& pWorld, vimotest::DbBackend pBackend, const QStringList& pStatements)
{
    const QString name = QStringLiteral("pm-other-user");
    // Failures are reported with EXPECT and this result, because GoogleTest's ASSERT macros need a
    // function that returns void.
    bool ok = false;
    {
        const bool server = pBackend == vimotest::DbBackend::MariaDB;
        QSqlDatabase db = QSqlDatabase::addDatabase(server ? QStringLiteral("QMYSQL") : QStringLiteral("QSQLITE"), name);
        const AdoConnection& connection = *pWorld.window.Services.pConnection;
        if (server) {
            const vimotest::MariaDbAddress address = vimotest::mariaDb();
            db.setHostName(address.host);
            db.setPort(address.port);
            db.setUserName(address.user);
            db.setPassword(address.password);
            db.setDatabaseName(connection.DatabaseName());
        } else {
            // For SQLite the connection's server name is the path of the file; the server branch
            // takes the database name instead and the address from the test environment.
            db.setDatabaseName(connection.Server());
        }
        ok = db.open();
        QSqlQuery query(db);
        for (const QString& sql : pStatements) {
            // After the first failure the remaining statements are not run, as each builds on the
            // one before, but they are still reported. A failed open() shows up in the same way.
            ok = ok && query.exec(sql);
            EXPECT_TRUE(ok) << sql.toStdString() << ": " << query.lastError().text().toStdString();
        }
        db.close();
    }
    // Called after the block has destroyed the handle and the query. Qt warns about a connection
    // still in use otherwise, and the next case of the loop needs the name again.
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// A task that owns a detailed view (M-F) copied from the open model M-A; then another user moves
// M-A (with its detailed view) to another group, or deletes M-A's group with everything in it,
// before the task is pasted with its detailed view, by the command of the ribbon. The new
// detailed view goes into the group M-A stands in as the paste writes, never into the group the
// window read when it opened (gone, or left), and the window knows the group; where M-A is gone
// nothing of it is written and the user is told why.
void pmAllocatedModelAfterAnotherUsersMove(vimotest::DbBackend pBackend)
{
    // The order of the statements counts. M-A and M-F move first, so the deletion of the models in
    // G-P passes them by. In the last case the occurrences go first, since their subquery finds
    // the models through the rows that the next statement deletes.
    const struct
    {
        const char* What;
        QStringList Statements;
        const char* Group;  // where the new model lands; null where M-A is gone
    } cases[] = {
        {"M-A moved to another group",
         {QStringLiteral("UPDATE dbModel SET GroupID='G-Q' WHERE ModelID IN ('M-A','M-F')")},
         "G-Q"},
        {"M-A moved to another group, and the group it left deleted",
         {QStringLiteral("UPDATE dbModel SET GroupID='G-Q' WHERE ModelID IN ('M-A','M-F')"),
          QStringLiteral("DELETE FROM dbModel WHERE GroupID='G-P'"), QStringLiteral("DELETE FROM dbGroup WHERE GroupID='G-P'")},
         "G-Q"},
        {"M-A's group deleted with everything in it",
         {QStringLiteral("DELETE FROM dbObjectOcc WHERE ModelID IN (SELECT ModelID FROM dbModel WHERE GroupID='G-P')"),
          QStringLiteral("DELETE FROM dbModel WHERE GroupID='G-P'"), QStringLiteral("DELETE FROM dbGroup WHERE GroupID='G-P'")},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        pmWorld w(pBackend);
        ASSERT_TRUE(w.addFadModel());
        // G-Q has to exist before the other user moves the models into it. It belongs to D-P, the
        // project of the open model, so the move stays within the project.
        ASSERT_TRUE(kfgInsertGroup(&w.window.Services.qryMain, QStringLiteral("G-Q"), QStringLiteral("Otro grupo"),
                                   QStringLiteral("D-P"), QString(), QStringLiteral("tester"), QStringLiteral("box")));
        TfrmModel* a = w.open(QStringLiteral("M-A"), 150);
        // From here on the window holds G-P, and nothing tells it of the other user's change: this
        // is the outdated value that the paste must not use.
        ASSERT_EQ(a->GroupID, QStringLiteral("G-P"));
        comTObj* task = nullptr;
        ASSERT_NO_FATAL_FAILURE(pmCopyTaskWithFad(w, a, &task));

        ASSERT_TRUE(pmOtherUser(w, pBackend, c.Statements));
        // Counted after the other user's statements, so the models they deleted are not mistaken
        // for an effect of the paste.
        const int models = w.count(QStringLiteral("SELECT COUNT(*) FROM dbModel"));
        w.Messages.clear();
        w.window.FUpdateActions();
        QAction* paste = w.window.cAction(QStringLiteral("actEditPasteWithFad"));
        // trigger() does nothing on a disabled action, so the state is asserted first; the test
        // would otherwise fail later for a reason that is hard to see.
        ASSERT_TRUE(paste->isEnabled());
        paste->trigger();
        QApplication::processEvents();

        QString made;
        // Picks the copy out of the selection by its definition, which differs from the source's.
        // When nothing was pasted, "made" stays empty, which the last case accepts.
        for (comTObj* object : w.selectedObjects(a))
            if (object != task && object->cObjectID != task->cObjectID)
                made = object->cAllocModelID;
        if (c.Group) {
            ASSERT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbModel")), models + 1);
            // Leaving out M-F, the detailed view that was there before, the list must hold exactly
            // one group. A second new model or one in the old group would both make it differ.
            EXPECT_EQ(w.column(QStringLiteral("SELECT GroupID FROM dbModel WHERE ModelIDParent='M-A' AND ModelID<>'M-F'")),
                      QStringList{QLatin1String(c.Group)});
            EXPECT_EQ(w.column(QStringLiteral("SELECT ModelID FROM dbModel WHERE ModelIDParent='M-A' AND ModelID<>'M-F'")),
                      QStringList{made});
            EXPECT_EQ(a->GroupID, QLatin1String(c.Group)) << "the window knows where its model stands";
            EXPECT_TRUE(w.Messages.isEmpty()) << w.Messages.join(u'|').toStdString();
        } else {
            EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbModel")), models) << "no model in a group gone";
            // An object without a detailed view may hold an empty ID or the marker for none, so
            // both count as "no model made".
            EXPECT_TRUE(made.isEmpty() || made == kNullIdMarker) << made.toStdString();
            // One message with both parts is enough; the paste may say other things too, so
            // neither the number nor the order of messages is fixed.
            EXPECT_TRUE(std::any_of(w.Messages.begin(), w.Messages.end(), [](const QString& pText) {
                return pText.contains(QStringLiteral("otro usuario borró el modelo abierto o su grupo"))
                       && pText.contains(QStringLiteral("Nada fue grabado"));
            })) << w.Messages.join(u'|').toStdString();
        }
        // Checked in each case, also where nothing was written: a model whose group row is gone
        // would still be in the table but have no place in the tree.
        EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbModel m WHERE NOT EXISTS "
                                         "(SELECT 1 FROM dbGroup g WHERE g.GroupID = m.GroupID)")),
                  0)
            << "every model stands in a group the explorer shows";
    }
}

}  // namespace

TEST(PasteModes, AnAllocatedModelPastedAfterAnotherUserMovedTheOpenModelLandsWhereTheModelStands)
{
    pmAllocatedModelAfterAnotherUsersMove(vimotest::DbBackend::SQLite);
}

// Needs the MariaDB test server (scripts/test starts it); fails without it.
TEST(PasteModes, AnAllocatedModelPastedAfterAnotherUserMovedTheOpenModelLandsWhereTheModelStandsOnMariaDb)
{
    pmAllocatedModelAfterAnotherUsersMove(vimotest::DbBackend::MariaDB);
}

TEST(PasteModes, PasteOptionsPanelOffersTheSixModesAndGoesAwayOnPaste)
{
    pmWorld w;
    TfrmModel* a = w.open(QStringLiteral("M-A"), 150);
    w.place(a, 190, QStringLiteral("Uno"), 300, 200)->SetcSelected(true);
    w.copy();
    // isVisible() is true for a widget when its window is shown too, so without this the panel
    // would count as hidden even when open.
    w.window.show();
    w.window.actPaste_SubmenuExecute(w.window.cAction(QStringLiteral("actPaste_Submenu")));
    ASSERT_NE(w.window.pnlSidebar_Paste, nullptr);
    EXPECT_TRUE(w.window.pnlSidebar_Paste->isVisible());
    // In the order of the buttons, whose names count from 1: index 0 belongs to btnPaste01 and
    // index 5 to btnPaste06.
    const char* actions[] = {"actEditPasteStructure", "actEditPasteDefinition", "actEditPasteOccurrence",
                             "actEditPasteHald", "actEditPasteWithFad", "actEditPasteConvert"};
    for (int i = 0; i < 6; ++i) {
        auto* button = w.window.pnlSidebar_Paste->findChild<QToolButton*>(QStringLiteral("btnPaste0%1").arg(i + 1));
        ASSERT_NE(button, nullptr) << i;
        // The button carries the action itself, so its enabled state and what a click does come
        // from the same place as the ribbon's command.
        EXPECT_EQ(button->defaultAction(), w.window.cAction(QLatin1String(actions[i])));
        EXPECT_EQ(button->size(), QSize(160, 40));
    }
    auto* definition = w.window.pnlSidebar_Paste->findChild<QToolButton*>(QStringLiteral("btnPaste02"));
    // click() on a disabled button does nothing, so this comes first.
    ASSERT_TRUE(definition->isEnabled());
    definition->click();
    EXPECT_FALSE(w.window.pnlSidebar_Paste->isVisible());
    EXPECT_EQ(w.selectedObjects(a).size(), 1u);
    EXPECT_EQ(a->cObjects().size(), 2u) << "the source and its copy";
}

TEST(PasteModes, ConversionTablesBetweenEpcAndBpmn)
{
    // A 0 on the right means that the type has no counterpart. Events give 170 in this table
    // whatever their role; the start and end kinds come from the relationships, which
    // FPasteConvertType looks at.
    const struct { eObjType epc; eObjType bpmn; } toBpmn[] = {
        {11, 190}, {13, 170}, {14, 170}, {15, 154}, {92, 154}, {16, 197}, {17, 191}, {90, 151}, {91, 152},
        {83, 83}, {109, 109}, {20, 0}, {10, 0},
    };
    for (const auto& c : toBpmn)
        EXPECT_EQ(TfrmModel::FConvertToBpmnType(c.epc), c.bpmn) << "EPC " << c.epc;
    // Not the reverse of the other table: 160, 170 and 180 all become 13, and 154 becomes 92
    // although 15 leads to it as well. Converting there and back can therefore change a type.
    const struct { eObjType bpmn; eObjType epc; } toEpc[] = {
        {190, 11}, {192, 11}, {191, 17}, {197, 16}, {151, 90}, {152, 91}, {154, 92}, {160, 13}, {170, 13},
        {180, 13}, {83, 83}, {150, 92}, {131, 11}, {142, 80}, {169, 0}, {20, 0}, {217, 0}, {80, 0},
    };
    for (const auto& c : toEpc)
        EXPECT_EQ(TfrmModel::FConvertToEpcType(c.bpmn), c.epc) << "BPMN " << c.bpmn;
}

TEST(PasteModes, ConvertedEventKindFollowsTheCopiedRelationships)
{
    pmWorld w;
    TfrmModel* bpmn = w.open(QStringLiteral("M-A"), 150);
    kClassCopyBuffer& buffer = w.window.EditorServices.CopyBuffer;
    // The relationships are written straight into the buffer, with no objects behind them. E-START
    // is just an origin, E-END just a target, E-BOTH is one of each, and E-ALONE appears in
    // neither.
    buffer.CxnDataBuffer.assign(2, kClassCxnData());
    buffer.CxnDataBuffer[0].OriginOccID = QStringLiteral("E-START");
    buffer.CxnDataBuffer[0].DestinyOccID = QStringLiteral("E-BOTH");
    buffer.CxnDataBuffer[1].OriginOccID = QStringLiteral("E-BOTH");
    buffer.CxnDataBuffer[1].DestinyOccID = QStringLiteral("E-END");
    // The count is kept apart from the vector and has to be set with it to match the two records.
    buffer.CopyCxnCount = 2;
    const kClassMethodology& m = w.window.Services.Methodology;
    const struct { const char* occurrence; eObjType type; const char* name; eObjType want; bool defaultName; } cases[] = {
        {"E-START", 13, nullptr, 160, true},
        {"E-END", 13, nullptr, 180, true},
        {"E-BOTH", 13, "Pedido recibido", 170, false},
        {"E-ALONE", 14, "Interfaz", 170, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.occurrence);
        kClassObjData record;
        record.ObjectOccID = QLatin1String(c.occurrence);
        record.ObjectType = record.ObjOccType = c.type;
        // A null name in the table stands for the default name of the old type, which the
        // conversion must replace; a name of the user's own must come through unchanged.
        record.Name = c.name ? QString::fromUtf8(c.name) : m.cObjDataDefaultName(c.type, false);
        record.Color = m.cObjDataDefaultColor(c.type);
        // The box has its centre at 100 + 192 / 2 = 196 and 100 + 112 / 2 = 156. The conversion
        // gives it the default size of the new type and moves left and top so that this point
        // stays.
        record.Left = 100;
        record.Top = 100;
        record.Width = 192;
        record.Height = 112;
        ASSERT_TRUE(bpmn->FPasteConvertType(record, 150));
        EXPECT_EQ(record.ObjectType, c.want);
        EXPECT_EQ(record.ObjOccType, c.want);
        EXPECT_EQ(record.Name, c.defaultName ? m.cObjDataDefaultName(c.want, false) : QString::fromUtf8(c.name));
        EXPECT_EQ(record.Color, m.cObjDataDefaultColor(c.want));
        const QPoint size = m.cObjDataDefaultSize(c.want);
        EXPECT_EQ(QSize(record.Width, record.Height), QSize(size.x(), size.y()));
        EXPECT_EQ(QPoint(record.Left + record.Width / 2, record.Top + record.Height / 2), QPoint(196, 156))
            << "the centre stays";
    }
    kClassObjData organisation;
    organisation.ObjectType = organisation.ObjOccType = 20;
    // Type 20 stands for 0 in the conversion table, so the record is refused instead of being
    // pasted with a type the model doesn't know.
    EXPECT_FALSE(bpmn->FPasteConvertType(organisation, 150)) << "no counterpart";
    EXPECT_FALSE(bpmn->FPasteConvertType(organisation, 70)) << "not a process notation";
}

TEST(PasteModes, HaldIntoAnotherProjectAlwaysMakesNewDefinitions)
{
    pmWorld w;
    const eObjType unique = w.uniqueType();
    ASSERT_NE(unique, 0u);
    QTreeWidgetItem* other = w.addProject(QStringLiteral("D-Q"), QStringLiteral("Otro"));
    QTreeWidgetItem* otherGroup = w.addGroup(other, QStringLiteral("G-Q"), QStringLiteral("Grupo Q"));
    w.addModel(otherGroup, QStringLiteral("M-Q"), QStringLiteral("Modelo Q"), 150);
    TfrmModel* a = w.open(QStringLiteral("M-A"), 150);
    comTObj* single = w.place(a, unique, QStringLiteral("Ventas"), 300, 200);
    ASSERT_NE(single, nullptr);
    single->SetcSelected(true);
    w.copy();
    TfrmModel* q = w.open(QStringLiteral("M-Q"), 150);
    q->DatabaseID = QStringLiteral("D-Q");
    q->GroupID = QStringLiteral("G-Q");
    w.window.FUpdateActions();
    EXPECT_FALSE(w.window.cAction(QStringLiteral("actEditPasteOccurrence"))->isEnabled()) << "another project";
    // The table test shows this mode sharing a unique-name definition inside one project. A
    // definition belongs to its project, so here the same object gets a new one.
    w.paste(3);
    const std::vector<comTObj*> pasted = w.selectedObjects(q);
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_NE(pasted.front()->cObjectID, single->cObjectID);
    EXPECT_EQ(pasted.front()->cName, QStringLiteral("Ventas")) << "the name is free in the other project";
}

TEST(PasteModes, CopyingNothingEmptiesTheBufferAndDisablesPaste)
{
    pmWorld w;
    TfrmModel* a = w.open(QStringLiteral("M-A"), 150);
    comTObj* task = w.place(a, 190, QStringLiteral("Uno"), 300, 200);
    ASSERT_NE(task, nullptr);
    task->SetcSelected(true);
    w.copy();
    EXPECT_TRUE(w.window.cAction(QStringLiteral("actEditPasteStructure"))->isEnabled());
    task->SetcSelected(false);
    // A copy with nothing selected still runs and replaces the earlier content; it does not leave
    // the task from the first copy ready to be pasted.
    w.copy();
    EXPECT_EQ(w.window.EditorServices.ObjDataCount, 0);
    for (const char* name : {"actEditPasteStructure", "actEditPasteDefinition", "actEditPasteOccurrence",
                             "actEditPasteHald", "actEditPasteWithFad", "actEditPasteConvert", "actPaste_Image"})
        EXPECT_FALSE(w.window.cAction(QLatin1String(name))->isEnabled()) << name;
    const int controls = a->cControlCount();
    // Called directly, past the disabled actions: the paste itself has to refuse an empty buffer
    // by returning false and adding no control.
    EXPECT_FALSE(w.window.FPasteBuffer(1));
    EXPECT_EQ(a->cControlCount(), controls);
}

TEST(PasteModes, PastedTextObjectFitsItsBoxToItsCaptionInEveryMode)
{
    pmWorld w;
    TfrmModel* a = w.open(QStringLiteral("M-A"), 150);
    // Type 80 must be allowed in this model, or the paste would have nothing to measure.
    ASSERT_TRUE(w.window.Services.Methodology.cModObjAllowedWithOcc(150, 80, 80));
    comTObj* text = w.place(a, 80, QStringLiteral("Nota"), 300, 200);
    ASSERT_NE(text, nullptr);
    // A stored size its caption does not give: a copy that kept it would not be fitted.
    text->cMetaWidth = 400;
    text->cMetaHeight = 160;
    text->SetcSelected(true);
    w.copy();
    for (int mode : {0, 1, 2, 3, 5}) {
        w.paste(mode);
        const std::vector<comTObj*> pasted = w.selectedObjects(a);
        ASSERT_EQ(pasted.size(), 1u) << "mode " << mode;
        comTObj* copy = pasted.front();
        // The paste asks for a fit and the window measures before its next paint: the request is
        // used up and the box already has the size its caption gives.
        EXPECT_FALSE(copy->cFlagResizeObjText) << "mode " << mode;
        const QSize fitted(copy->cMetaWidth, copy->cMetaHeight);
        // Asks for the fit once more and runs it by hand. A box that already fits its caption
        // keeps its size, so equal sizes prove that the paste had done the fitting.
        copy->cFlagResizeObjText = true;
        copy->cFitTextSize();
        EXPECT_EQ(QSize(copy->cMetaWidth, copy->cMetaHeight), fitted) << "mode " << mode;
        EXPECT_NE(fitted, QSize(400, 160)) << "mode " << mode;
    }
}

TEST(PasteModes, RelationshipWithAnEndLeftOutIsNotPasted)
{
    pmWorld w;
    TfrmModel* a = w.open(QStringLiteral("M-A"), 150);
    comTObj* first = w.place(a, 190, QStringLiteral("Uno"), 300, 200);
    comTObj* second = w.place(a, 190, QStringLiteral("Dos"), 700, 200);
    ASSERT_TRUE(first && second);
    kClassCopyBuffer& buffer = w.window.EditorServices.CopyBuffer;
    // "A" was pasted as the first object, "B" was left out: its pair holds "0" beyond the count.
    buffer.PasteOccMapOld[0] = QStringLiteral("A");
    buffer.PasteOccMapNew[0] = first->cObjectOccID;
    buffer.PasteOccMapOld[1] = QStringLiteral("B");
    buffer.PasteOccMapNew[1] = QStringLiteral("0");
    buffer.PasteOccMapCount = 1;
    kClassCxnData record;
    record.OriginOccID = QStringLiteral("A");
    record.DestinyOccID = QStringLiteral("B");
    record.ConnectorType = int(w.window.Services.Methodology.cModCxnDefaultType(150, 190, 190));
    const int connectors = w.count(QStringLiteral("SELECT COUNT(*) FROM dbConnector"));
    // The origin is found and the target is not, so the call returns false and neither a control
    // nor a row is made.
    EXPECT_FALSE(a->FCxnPaste(record));
    EXPECT_TRUE(a->cConnectors().empty());
    // Both ends pasted: the relationship is made between the copies, selected.
    buffer.PasteOccMapNew[1] = second->cObjectOccID;
    buffer.PasteOccMapCount = 2;
    EXPECT_TRUE(a->FCxnPaste(record));
    ASSERT_EQ(a->cConnectors().size(), 1u);
    EXPECT_TRUE(a->cConnectors().front()->cSelected());
    // One more row over both calls together, which also shows that the refused call wrote none.
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbConnector")), connectors + 1);
    // No pasted object at all: nothing to join.
    buffer.PasteOccMapCount = 0;
    // The pairs from before are still in the arrays; the count of 0 alone makes them invalid.
    EXPECT_FALSE(a->FCxnPaste(record));
}
