// Drawing relationships by mouse, moving their ends, dragging their middle segment and replacing
// an occurrence, on a real repository: the window is left in the state a press leaves and the
// pointer is placed before each step, as the mouse handlers do.
#include "editor/FactoryWorld.h"

#include "editor/FormInsertConnection.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using vimotest::DbBackend;

namespace {

// Drives the window's own drawing methods with the mouse replaced by a stored point. A test places
// objects, calls pressToDraw or pressOnEnd to set the fields a press would leave, moves the point
// with pointAt, then runs the step and finish methods. Results are compared in several places that
// must agree: the control in the window, its rows in the repository, the undo count and the edit
// mode. In the tests below the modes are 9 while a relationship is drawn, 6 when the tool waits
// for an origin, 8 while an end moves, 10 while a hot spot is dragged, and 0 when such a drag has
// ended.
class CxnDrawWorld : public FactoryWorld
{
protected:
    void SetUp() override
    {
        FactoryWorld::SetUp();
        // A fatal failure in the base SetUp returns only from that function. Without this check
        // the lines below would go on to use Window and EditorServices although the world may not
        // have been built.
        if (HasFatalFailure())
            return;
        // The lambda reads Pointer when it is called, not when it is installed, so a later change
        // of Pointer needs no new hook. Pointer is in client coordinates, hence the client origin
        // added here.
        Window->CursorScreenPos = [this] { return Window->cClientOrigin() + Pointer; };
        // Keeps the texts in the order they come, so a test can count how often one was shown and
        // not just look at the last.
        Window->OnStatusText = [this](const QString& pText) { Statuses << pText; };
        // A first finished step, so that the next one keeps its own label.
        EditorServices->UndoStack.cPush(Window.get(), QStringLiteral("Setup"));
        EditorServices->UndoStack.cPushLast(Window.get());
    }

    // Client coordinates, taken from where the control stands now. Scrolling changes Left, so the
    // centre has to be asked for again after a scroll.
    static QPoint centre(const comTObj* pObject)
    {
        return QPoint(pObject->Left + pObject->Width / 2, pObject->Top + pObject->Height / 2);
    }
    void pointAt(const QPoint& pClient)
    {
        // Pointer is set before the refresh: the window learns the cursor's place through the
        // hook, and in the other order it would be told the previous place.
        Pointer = pClient;
        Window->FMouseRefresh();
    }
    // The state the press on the origin leaves in relationship mode (Ctrl held or not).
    void pressToDraw(comTObj* pOrigin, bool pControl = false)
    {
        // The mode and the Ctrl flag are set before the tool starts, because this helper stands in
        // for the press handler and no mouse event sets them.
        Window->EditMode = 9;
        Window->CxnCreateArmed = pControl;
        pointAt(centre(pOrigin));
        // Started last, with the origin's centre as the point pressed. From here on the tool has
        // its origin and origin dock, which tests read right after this helper.
        Window->comTDock1->cCxnCreateStart(Window->ModelType, centre(pOrigin), pOrigin);
    }
    // Pointer moved onto the target, then released there.
    bool drawTo(comTObj* pTarget, Qt::KeyboardModifiers pShift = Qt::NoModifier)
    {
        // Neither call below is given the target. They work from the pointer and from what the
        // step docked, so the order is pointer, step, finish.
        pointAt(centre(pTarget));
        Window->FCxnDrawStep();
        return Window->FCxnCreateFinish(pShift);
    }
    // The state of a press near an end of the relationship followed by a canvas move.
    void pressOnEnd(comTCxn* pConnector, int pEnd)
    {
        // These fields describe the press and must be in place before FCxnChangeStart, which is
        // what turns an armed end into a moving one: afterwards the mode is 8 and CxnEndArmed is
        // false again.
        Window->CurrentCxn = pConnector;
        Window->CxnChangeEnd = pEnd;
        Window->CxnEndArmed = true;
        Window->MouseIsDown = true;
        // The press lands on the object that holds the chosen end. Any pEnd other than eCxnDestiny
        // is taken as the origin.
        pointAt(pEnd == eCxnDestiny ? centre(pConnector->cDestiny()) : centre(pConnector->cOrigin()));
        Window->FCxnChangeStart();
    }

    // Two tasks joined, and a third of their type apart; the relationship null where any of it failed.
    struct PairAndThird
    {
        // Tests unpack this struct by position, as [task, other, third, link], so a change in the
        // order of the members would silently exchange the three objects, which share one type.
        comTObj* task = nullptr;
        comTObj* other = nullptr;
        comTObj* third = nullptr;
        comTCxn* link = nullptr;
    };
    PairAndThird joinedPairAndThird()
    {
        // Starts with null members, and the join is tried only when the three objects exist. A
        // test therefore needs to check nothing but the link.
        PairAndThird made;
        made.task = place(QStringLiteral("Tarea"), 200, 200);
        made.other = place(QStringLiteral("Otra"), 500, 200);
        made.third = place(QStringLiteral("Tercera"), 500, 500);
        if (made.task && made.other && made.third)
            made.link = join(made.task, made.other);
        return made;
    }

    // Tests take this count after the press helper, so that whatever the press itself adds is left
    // out of the comparison.
    int undoCount() const { return EditorServices->UndoStack.cGetCount(); }
    QString lastStepLabel() const
    {
        const kClassUndoStack& undo = EditorServices->UndoStack;
        // Position is one past the current step: with Position 3 the label is in Snapshots[2]. The
        // check for 0 keeps the index from becoming -1, which as a size_t would be a huge number.
        return undo.Position > 0 ? undo.Snapshots[size_t(undo.Position - 1)].Description : QString();
    }
    // Reads the occurrence's row, which refers to the objects by their occurrence IDs. It shows
    // what was stored, whatever the control in the window says.
    QString occColumn(const comTCxn* pConnector, const QString& pColumn)
    {
        return value(QStringLiteral("SELECT %1 FROM dbConnectorOcc WHERE ConnectorOccID='%2'")
                         .arg(pColumn, pConnector->cConnectorOccID));
    }
    // Reads the definition's row, which refers to the objects by their object IDs. A moved end has
    // to change this row and the occurrence's row together, so many tests check both.
    QString cxnColumn(const comTCxn* pConnector, const QString& pColumn)
    {
        return value(QStringLiteral("SELECT %1 FROM dbConnector WHERE ConnectorID='%2'")
                         .arg(pColumn, pConnector->cConnectorID));
    }
    // Counts the whole table, without a filter on the model. Comparing it with 0, 1 or 2 works
    // because the tests start with no relationship stored.
    int connectorRows() { return count(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc")); }
    // Compares only the beginning, since names of objects may follow. The window's texts start
    // with a space, and the prefix must include it.
    int statusCount(const QString& pPrefix) const
    {
        int n = 0;
        for (const QString& text : Statuses)
            n += text.startsWith(pPrefix) ? 1 : 0;
        return n;
    }

    // In client coordinates. Change it through pointAt, so that the window is refreshed with it.
    QPoint Pointer;
    QStringList Statuses;
};

}  // namespace

TEST_P(CxnDrawWorld, DrawingToAnAllowedObjectCreatesTheRowsInOneUndoStep)
{
    // Placed without a type, both objects get the default one, 190, which is why the rule for 190
    // to 190 is asked for below.
    comTObj* task = place(QStringLiteral("Revisar"), 200, 200);
    comTObj* other = place(QStringLiteral("Aprobar"), 500, 200);
    ASSERT_TRUE(task && other);
    pressToDraw(task);
    const int undoBefore = undoCount();

    // The steps of drawTo are written out here, so that the docked object and the status text can
    // be checked between the step and the release.
    pointAt(centre(other));
    EXPECT_TRUE(Window->FCxnDrawStep());
    EXPECT_EQ(Window->comTDock1->cDestinyObj, other) << "the loose end docks on the allowed object";
    EXPECT_EQ(Window->StatusText, QStringLiteral(" Creando relación con Aprobar"));

    ASSERT_TRUE(Window->FCxnCreateFinish(Qt::NoModifier));
    ASSERT_EQ(Window->cConnectors().size(), size_t(1));
    comTCxn* made = Window->cConnectors().front();
    EXPECT_EQ(Window->CurrentCxn, made);
    EXPECT_EQ(made->cOrigin(), task);
    EXPECT_EQ(made->cDestiny(), other);
    EXPECT_FALSE(made->cSelected()) << "drawn in its own direction it is left unselected";
    // Both rows are checked: the definition must name the objects and the occurrence must name
    // their occurrences in the same direction.
    EXPECT_EQ(cxnColumn(made, QStringLiteral("ObjectIDOrigin")), task->cObjectID);
    EXPECT_EQ(cxnColumn(made, QStringLiteral("ObjectIDDestiny")), other->cObjectID);
    EXPECT_EQ(cxnColumn(made, QStringLiteral("ConnectorType")).toInt(),
              Services->Methodology.cModCxnDefaultType(150, 190, 190));
    EXPECT_EQ(occColumn(made, QStringLiteral("ObjectOccIDOrigin")), task->cObjectOccID);
    EXPECT_EQ(occColumn(made, QStringLiteral("ObjectOccIDDestiny")), other->cObjectOccID);
    EXPECT_EQ(occColumn(made, QStringLiteral("ModelID")), QStringLiteral("M1"));
    EXPECT_EQ(undoCount(), undoBefore + 1) << "one closing snapshot after the one taken before";
    EXPECT_EQ(lastStepLabel(), QStringLiteral("Insert connection"));
    EXPECT_TRUE(Window->Changed);
    // Without Ctrl the tool stops and the window waits for the next origin.
    EXPECT_EQ(Window->EditMode, 6);
    // The mode and the tool must stop together. A tool still creating in mode 6 would carry the
    // old origin into the next press.
    EXPECT_EQ(Window->comTDock1->cAction, eActStandby);
    EXPECT_FALSE(Window->CxnCreateArmed);
}

TEST_P(CxnDrawWorld, ADisallowedTargetDocksNotAndNothingIsCreated)
{
    // No rule joins two end events in either direction.
    ASSERT_FALSE(Services->Methodology.cModCxnAnyAllowed(150, 180, 180));
    comTObj* end = place(QStringLiteral("Fin"), 200, 200, 180);
    comTObj* otherEnd = place(QStringLiteral("Fin 2"), 500, 200, 180);
    // Gives the search an object that may take the end. Without it there would be no allowed
    // object for the status text to name.
    comTObj* task = place(QStringLiteral("Tarea"), 500, 500);
    ASSERT_TRUE(end && otherEnd && task);

    struct Case
    {
        const char* name;
        bool restore;
        int expectedMode;
    };
    // SavedEditMode is 7 in both rounds, so the flag alone decides where the release goes: back to
    // the saved 7 when it is set, otherwise to 6.
    for (const Case& c : {Case{"from mode 6", false, 6}, Case{"from mode 7", true, 7}}) {
        Window->CxnRestoreMode = c.restore;
        Window->SavedEditMode = 7;
        pressToDraw(end);
        const int undoBefore = undoCount();
        pointAt(centre(otherEnd));
        Window->FCxnDrawStep();
        EXPECT_EQ(Window->comTDock1->cDestinyObj, nullptr) << c.name;
        // The nearest object that could take the end is named instead.
        EXPECT_EQ(Window->StatusText, QStringLiteral(" Creando relación con Tarea")) << c.name;
        // The result is true although nothing is created: it does not tell whether a relationship
        // was made. That is why the rows, the window's list and the undo count are checked as
        // well.
        EXPECT_TRUE(Window->FCxnCreateFinish(Qt::NoModifier));
        EXPECT_EQ(connectorRows(), 0) << c.name;
        EXPECT_TRUE(Window->cConnectors().empty()) << c.name;
        EXPECT_EQ(undoCount(), undoBefore) << c.name << ": no undo step";
        EXPECT_EQ(Window->EditMode, c.expectedMode) << c.name;
    }
}

TEST_P(CxnDrawWorld, DrawingAgainstTheRulesDirectionCreatesTheReversedRelationship)
{
    // Only start event -> task is allowed.
    ASSERT_EQ(Services->Methodology.cModCxnDefaultType(150, 190, 160), 0);
    const int type = Services->Methodology.cModCxnDefaultType(150, 160, 190);
    ASSERT_NE(type, 0);
    for (const bool control : {false, true}) {
        // The first round's objects stay in the model, so the second pair is placed 300 lower, at
        // y 500 instead of 200, where it does not cover them.
        comTObj* task = place(QStringLiteral("Tarea"), 200, 200 + (control ? 300 : 0));
        comTObj* start = place(QStringLiteral("Inicio"), 500, 200 + (control ? 300 : 0), 160);
        ASSERT_TRUE(task && start);
        pressToDraw(task, control);
        // Read before the release, because the release either ends the drawing or goes on to the
        // next one, and the tool's own dock may then no longer be this one.
        const int originDock = Window->comTDock1->cOriginDock;
        ASSERT_TRUE(drawTo(start, control ? Qt::ControlModifier : Qt::NoModifier));
        // Taken from CurrentCxn and not from the front of the list, where in the second round the
        // relationship of the first would be found.
        comTCxn* made = Window->CurrentCxn;
        ASSERT_TRUE(made);
        // The object pressed first ends up as the destination. Its dock has to move with it, or
        // the line would leave the task from another side than the one drawn.
        EXPECT_EQ(made->cOrigin(), start);
        EXPECT_EQ(made->cDestiny(), task);
        EXPECT_EQ(made->cDestinyDock, originDock) << "the tool's origin dock becomes the destination dock";
        EXPECT_EQ(int(made->cConnectorType()), type);
        EXPECT_EQ(cxnColumn(made, QStringLiteral("ObjectIDOrigin")), start->cObjectID);
        EXPECT_EQ(occColumn(made, QStringLiteral("ObjectOccIDDestiny")), task->cObjectOccID);
        // Reversed, it is left selected unless drawing goes on.
        EXPECT_EQ(made->cSelected(), !control) << "Ctrl " << control;
    }
}

TEST_P(CxnDrawWorld, CtrlKeepsDrawingFromTheSameOrigin)
{
    comTObj* task = place(QStringLiteral("Origen"), 200, 300);
    comTObj* first = place(QStringLiteral("Uno"), 500, 150);
    comTObj* second = place(QStringLiteral("Dos"), 500, 450);
    ASSERT_TRUE(task && first && second);
    pressToDraw(task, true);

    ASSERT_TRUE(drawTo(first, Qt::ControlModifier));
    // Mode, flag, action and origin must all survive the release, since the second drawTo below
    // runs without a new press.
    EXPECT_EQ(Window->EditMode, 9);
    EXPECT_TRUE(Window->CxnCreateArmed);
    EXPECT_EQ(Window->comTDock1->cAction, eActCreate);
    EXPECT_EQ(Window->comTDock1->cOriginObj, task);

    ASSERT_TRUE(drawTo(second, Qt::NoModifier));
    EXPECT_EQ(Window->EditMode, 6) << "released without Ctrl: drawing stops";
    ASSERT_EQ(connectorRows(), 2);
    // The total alone would not show where the second relationship starts, so this counts the rows
    // that leave the first origin.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ObjectOccIDOrigin='%1'")
                        .arg(task->cObjectOccID)),
              2);
    EXPECT_EQ(Window->cConnectors().back()->cDestiny(), second);
}

TEST_P(CxnDrawWorld, TwoAllowedTypesAreAskedAndCancelCreatesNothing)
{
    // A function may join a system with several relationship types in the EPC model type.
    Window->ModelType = 20;
    std::vector<int> types;
    ASSERT_TRUE(Services->Methodology.cModCxnFind(20, 11, 51));
    // cModCxnFind sets the quantity and the first and next calls then walk through the matches:
    // with a quantity of 3 that is one first and two next calls. The order matters, as types[1] is
    // later compared with row 1 of the dialog's list.
    for (int i = 0; i < Services->Methodology.ModCxnQuant; ++i)
        types.push_back(i == 0 ? Services->Methodology.cModCxnFirstType() : Services->Methodology.cModCxnNextType());
    // With a single type there would be nothing to choose, and the rounds below would not test the
    // question.
    ASSERT_GE(types.size(), size_t(2));
    comTObj* function = place(QStringLiteral("Función"), 200, 200, 11);
    comTObj* system = place(QStringLiteral("Sistema"), 500, 200, 51);
    ASSERT_TRUE(function && system);

    int asked = 0;
    // Replaced before each drawing. The hook captures it by reference, so the hook is installed
    // once and runs whichever answer is current; it also refers to locals and is valid only while
    // this test runs.
    std::function<void(TfrmInsertConnection&)> answer;
    Window->OnInsertConnectionShow = [&](TfrmInsertConnection& pDialog) {
        ++asked;
        // open() returns at once, where exec() would block, so the hook itself can wait for the
        // dialog and then answer it before the release goes on.
        pDialog.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pDialog));
        answer(pDialog);
    };

    answer = [](TfrmInsertConnection& pDialog) { QTest::mouseClick(pDialog.btnClose, Qt::LeftButton); };
    pressToDraw(function);
    const int undoBefore = undoCount();
    ASSERT_TRUE(drawTo(system));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(connectorRows(), 0);
    EXPECT_EQ(undoCount(), undoBefore);
    EXPECT_FALSE(Window->FInsertConnectionDialog()->RepeatActive);
    EXPECT_EQ(Window->EditMode, 6);

    // Closed by the window manager: no type either.
    answer = [](TfrmInsertConnection& pDialog) { pDialog.close(); };
    pressToDraw(function);
    ASSERT_TRUE(drawTo(system));
    EXPECT_EQ(connectorRows(), 0);

    answer = [](TfrmInsertConnection& pDialog) {
        // Picks the second row, rows being counted from 0. A dialog that ignored the choice and
        // returned the first type would fail the comparison with types[1].
        pDialog.lboCxnType->setCurrentRow(1);
        QTest::mouseClick(pDialog.btnSave, Qt::LeftButton);
    };
    pressToDraw(function);
    ASSERT_TRUE(drawTo(system));
    // Three drawings, three questions: neither a cancel nor a closed dialog may answer for the
    // next drawing.
    EXPECT_EQ(asked, 3);
    ASSERT_EQ(connectorRows(), 1);
    EXPECT_EQ(int(Window->CurrentCxn->cConnectorType()), types[1]);
    EXPECT_EQ(cxnColumn(Window->CurrentCxn, QStringLiteral("ConnectorType")).toInt(), types[1]);
}

TEST_P(CxnDrawWorld, MovingADestinationEndToAnotherObjectOfItsTypeRewritesTheRows)
{
    comTObj* task = place(QStringLiteral("Tarea"), 200, 200);
    comTObj* end = place(QStringLiteral("Fin"), 500, 200, 180);
    comTObj* otherEnd = place(QStringLiteral("Otro fin"), 500, 500, 180);
    ASSERT_TRUE(task && end && otherEnd);
    comTCxn* link = join(task, end);
    ASSERT_TRUE(link);
    // Read before the move, to compare with afterwards: an end that goes to another object of the
    // same type keeps the relationship's type.
    const QString type = cxnColumn(link, QStringLiteral("ConnectorType"));
    // Placing and joining may have set it already. Cleared here, a true value at the end can come
    // only from the moved end.
    Window->Changed = false;
    // Left over from an earlier candidate: an end kept on its type must not swap the ends.
    Window->CxnChangeReverse = true;

    pressOnEnd(link, eCxnDestiny);
    EXPECT_EQ(Window->EditMode, 8);
    EXPECT_FALSE(Window->CxnEndArmed);
    // The value is the type given to the object the end is taken from, when it was placed.
    EXPECT_EQ(Window->CxnDockHover, 180);
    const int undoBefore = undoCount();
    pointAt(centre(otherEnd));
    Window->FCxnDrawStep();
    EXPECT_EQ(Window->comTDock1->cDestinyObj, otherEnd);
    EXPECT_TRUE(Window->FCxnChangeFinish());

    EXPECT_EQ(link->cDestiny(), otherEnd);
    EXPECT_EQ(link->cOrigin(), task);
    // Only the destination columns may change. The origin is checked too because a swap of the
    // ends, which the leftover flag above would suggest, would show there.
    EXPECT_EQ(occColumn(link, QStringLiteral("ObjectOccIDDestiny")), otherEnd->cObjectOccID);
    EXPECT_EQ(occColumn(link, QStringLiteral("ObjectOccIDOrigin")), task->cObjectOccID);
    EXPECT_EQ(cxnColumn(link, QStringLiteral("ObjectIDDestiny")), otherEnd->cObjectID);
    EXPECT_EQ(cxnColumn(link, QStringLiteral("ConnectorType")), type);
    EXPECT_EQ(undoCount(), undoBefore + 1);
    EXPECT_EQ(lastStepLabel(), QStringLiteral("Change connection"));
    EXPECT_TRUE(Window->Changed);
    EXPECT_EQ(Window->EditMode, 0);
    EXPECT_TRUE(link->cVisible);
    EXPECT_EQ(statusCount(QStringLiteral(" Relación alterada: ")), 1);
    // The docks follow with the save.
    EXPECT_TRUE(link->cPositionChanged);
    ASSERT_TRUE(Window->cDBModelSave());
    EXPECT_EQ(occColumn(link, QStringLiteral("DockDestiny")).toInt(), link->cDestinyDock);
}

TEST_P(CxnDrawWorld, AMovedEndReleasedWhereItMayNotGoChangesNothing)
{
    comTObj* task = place(QStringLiteral("Tarea"), 200, 200);
    comTObj* end = place(QStringLiteral("Fin"), 500, 200, 180);
    comTObj* otherTask = place(QStringLiteral("Otra tarea"), 500, 500);
    comTObj* joinedEnd = place(QStringLiteral("Fin unido"), 800, 200, 180);
    ASSERT_TRUE(task && end && otherTask && joinedEnd);
    // The second relationship is needed only to exist, so its pointer is checked and not kept. It
    // makes the last case below a duplicate between the same two objects.
    comTCxn* link = join(task, end);
    ASSERT_TRUE(link && join(task, joinedEnd));

    struct Case
    {
        const char* name;
        QPoint where;
    };
    for (const Case& c : {Case{"another type", centre(otherTask)}, Case{"empty canvas", QPoint(800, 700)},
                          Case{"the fixed end's own object", centre(task)},
                          // Of the moved end's type, but a second relationship between the two.
                          Case{"an object already joined to the fixed end", centre(joinedEnd)}}) {
        Window->Changed = false;
        // Pressed again for each case, as the finish before it has ended the move and set the mode
        // back to 0.
        pressOnEnd(link, eCxnDestiny);
        const int undoBefore = undoCount();
        // No draw step runs between this and the release, so the finish has to judge the pointer's
        // place by itself and cannot lean on an object docked earlier.
        pointAt(c.where);
        EXPECT_TRUE(Window->FCxnChangeFinish()) << c.name;
        EXPECT_EQ(link->cDestiny(), end) << c.name;
        EXPECT_EQ(occColumn(link, QStringLiteral("ObjectOccIDDestiny")), end->cObjectOccID) << c.name;
        EXPECT_FALSE(Window->Changed) << c.name;
        EXPECT_EQ(undoCount(), undoBefore) << c.name;
        EXPECT_EQ(Window->EditMode, 0) << c.name;
        // The line must be visible again after a refused release, or the relationship would seem
        // deleted while its rows are still there.
        EXPECT_TRUE(link->cVisible) << c.name;
    }
}

// Over the empty canvas the moved end is shown going to the nearest object that may take it:
// one the fixed end is already joined to is passed over, however near. The joined pairs the
// search reads once must not outlive it: a relationship drawn after it counts at once.
TEST_P(CxnDrawWorld, AMovedEndOverTheCanvasPassesOverObjectsTheFixedEndIsJoinedTo)
{
    comTObj* task = place(QStringLiteral("Tarea"), 200, 200);
    // The end's present object stands far from the points used below, so that it is not the
    // nearest candidate itself.
    comTObj* end = place(QStringLiteral("Fin"), 1500, 1200, 180);
    comTObj* joinedEnd = place(QStringLiteral("Unido"), 500, 500, 180);
    comTObj* farEnd = place(QStringLiteral("Lejano"), 800, 500, 180);
    comTObj* later = place(QStringLiteral("Posterior"), 1200, 200, 180);
    ASSERT_TRUE(task && end && joinedEnd && farEnd && later);
    comTCxn* link = join(task, end);
    ASSERT_TRUE(link && join(task, joinedEnd));

    pressOnEnd(link, eCxnDestiny);
    // Cleared so that the last text can come only from the step below and not from the press.
    Statuses.clear();
    // Below the joined end, nearer to it than to any other object.
    pointAt(centre(joinedEnd) + QPoint(0, 100));
    Window->FCxnDrawStep();
    ASSERT_FALSE(Statuses.isEmpty());
    EXPECT_EQ(Statuses.last(), QStringLiteral(" Creando relación con Lejano"));
    // The point is 100 below the centre of Unido; for objects of equal size, Lejano is 300 across
    // and 100 up, about 316 away. The farther one wins because Unido is already joined. The second
    // argument is true for a moved end and false for a new relationship.
    EXPECT_EQ(Window->FNearestDockable(Pointer, true), farEnd);

    // The same question before and after the join must change its answer. If the pairs read by the
    // search above were kept, the second would still be false.
    EXPECT_FALSE(Window->FCxnExistsBetween(task, later));
    ASSERT_TRUE(join(task, later));
    EXPECT_TRUE(Window->FCxnExistsBetween(task, later));
    // The point lies just below Posterior, which the new relationship now rules out, so the search
    // has to go on to Lejano.
    EXPECT_EQ(Window->FNearestDockable(centre(later) + QPoint(0, 120), true), farEnd);
}

TEST_P(CxnDrawWorld, MovingAnEndWhereOnlyTheReverseIsAllowedSwapsTheEnds)
{
    comTObj* task = place(QStringLiteral("Tarea"), 200, 200);
    comTObj* other = place(QStringLiteral("Otra"), 500, 200);
    comTObj* start = place(QStringLiteral("Inicio"), 500, 500, 160);
    ASSERT_TRUE(task && other && start);
    comTCxn* link = join(task, other);
    ASSERT_TRUE(link);
    const int reversedType = Services->Methodology.cModCxnDefaultType(150, 160, 190);

    pressOnEnd(link, eCxnDestiny);
    pointAt(centre(start));
    Window->FCxnDrawStep();
    // The type and the direction are already settled while the pointer is over the object. The
    // release then applies these two fields.
    EXPECT_EQ(Window->CxnChangeType, reversedType);
    EXPECT_TRUE(Window->CxnChangeReverse);
    Window->FCxnChangeFinish();

    // The moved end was the destination, yet its new object becomes the origin, and the fixed
    // end's task changes from origin to destination.
    EXPECT_EQ(link->cOrigin(), start);
    EXPECT_EQ(link->cDestiny(), task);
    EXPECT_EQ(int(link->cConnectorType()), reversedType);
    EXPECT_EQ(cxnColumn(link, QStringLiteral("ObjectIDOrigin")), start->cObjectID);
    EXPECT_EQ(cxnColumn(link, QStringLiteral("ObjectIDDestiny")), task->cObjectID);
    EXPECT_EQ(cxnColumn(link, QStringLiteral("ConnectorType")).toInt(), reversedType);
}

// An end moved where another type is chosen draws the relationship with that type's line, as the
// model opened again draws it; a refused move gives the line back with the type.
TEST_P(CxnDrawWorld, AnEndMovedToAnotherTypeDrawsThatTypesLine)
{
    const auto [task, other, third, link] = joinedPairAndThird();
    ASSERT_TRUE(link) << "three objects placed, the first two joined";
    const kClassMethodology& methodology = Services->Methodology;
    const TPenStyle before = methodology.cCxnDataPenStyle(qint32(link->cConnectorType()));
    ASSERT_EQ(link->cLineStyle, before);
    int otherType = 0;
    // Takes the first type from 1 upwards that has a destination arrow and another pen style. The
    // condition on otherType stops the loop at that type; if it stays 0, no type fits and the
    // assertion below reports it.
    for (int type = 1; type <= 250 && otherType == 0; ++type)
        if (methodology.cCxnDataArrowDestiny(type) && methodology.cCxnDataPenStyle(type) != before)
            otherType = type;
    ASSERT_NE(otherType, 0) << "a type drawn with another line";

    // The second argument names the statement to refuse, so despite the method's name it is
    // updates that fail here. Inserts were needed before this point, for the join.
    refuseInserts(QStringLiteral("dbConnectorOcc"), QStringLiteral("UPDATE"));
    // Set by hand because no draw step runs here. With the last argument true, FCxnRedock gives
    // the relationship this type.
    Window->CxnChangeType = otherType;
    EXPECT_FALSE(Window->FCxnRedock(link, eCxnDestiny, third, eDockTopCenter, true));
    EXPECT_EQ(int(link->cConnectorType()), int(methodology.cModCxnDefaultType(150, 190, 190)));
    EXPECT_EQ(link->cLineStyle, before) << "refused: the line comes back with the type";
    allowInserts(QStringLiteral("dbConnectorOcc"));

    // Set again for the second attempt, so that it does not depend on what the refused one left in
    // the field.
    Window->CxnChangeType = otherType;
    ASSERT_TRUE(Window->FCxnRedock(link, eCxnDestiny, third, eDockTopCenter, true));
    EXPECT_EQ(int(link->cConnectorType()), otherType);
    EXPECT_EQ(link->cLineStyle, methodology.cCxnDataPenStyle(otherType));
}

TEST_P(CxnDrawWorld, RedockReportsWhatTheRepositoryDid)
{
    const auto [task, other, third, link] = joinedPairAndThird();
    ASSERT_TRUE(link) << "three objects placed, the first two joined";
    Window->Changed = false;
    Statuses.clear();

    // The dock it already has: nothing to do.
    EXPECT_FALSE(Window->FCxnRedock(link, eCxnDestiny, other, link->cDestinyDock, false));
    EXPECT_FALSE(Window->FCxnRedock(link, eCxnOrigin, task, link->cOriginDock, false));
    // With 7 as the end the call is turned down, although the object passed is a new one for this
    // relationship.
    EXPECT_FALSE(Window->FCxnRedock(link, 7, third, eDockTopCenter, false));
    EXPECT_TRUE(Statuses.isEmpty());
    EXPECT_FALSE(Window->Changed);

    // A refused update: false, no success text, and the control keeps its ends.
    refuseInserts(QStringLiteral("dbConnectorOcc"), QStringLiteral("UPDATE"));
    // Only the occurrence's row refuses the update; the definition is in another table and could
    // still be written. The check of ObjectIDDestiny below makes sure that the two do not drift
    // apart.
    EXPECT_FALSE(Window->FCxnRedock(link, eCxnDestiny, third, eDockTopCenter, false));
    EXPECT_EQ(link->cDestiny(), other);
    EXPECT_EQ(statusCount(QStringLiteral(" Relación alterada")), 0);
    EXPECT_FALSE(Window->Changed);
    EXPECT_EQ(cxnColumn(link, QStringLiteral("ObjectIDDestiny")), other->cObjectID)
        << "the definition is not left pointing elsewhere than its occurrence";
    allowInserts(QStringLiteral("dbConnectorOcc"));

    EXPECT_TRUE(Window->FCxnRedock(link, eCxnOrigin, third, eDockTopCenter, false));
    EXPECT_EQ(link->cOrigin(), third);
    EXPECT_EQ(link->cOriginDock, eDockTopCenter);
    EXPECT_EQ(occColumn(link, QStringLiteral("ObjectOccIDOrigin")), third->cObjectOccID);
    EXPECT_EQ(statusCount(QStringLiteral(" Relación alterada: ")), 1);
    EXPECT_TRUE(Window->Changed);
}

TEST_P(CxnDrawWorld, HotSpotDragMovesTheMiddleSegmentAndItsReleaseWritesBreakX)
{
    // The two objects differ in height as well as in x, so the route between them needs a middle
    // segment that can be moved.
    comTObj* left = place(QStringLiteral("Izquierda"), 100, 200);
    comTObj* right = place(QStringLiteral("Derecha"), 400, 400);
    ASSERT_TRUE(left && right);
    comTCxn* link = join(left, right);
    ASSERT_TRUE(link);
    ASSERT_TRUE(link->cHotSpotExists);
    ASSERT_FALSE(link->cHotSpotVertical) << "the middle segment of this route moves sideways";
    // The places of the segment at 0 % and at 100 %, as x values in the client area.
    const int b0 = link->cHotSpotBreak_0;
    const int b100 = link->cHotSpotBreak_100;
    ASSERT_LT(b0, b100);
    Window->EditMode = 10;
    Window->CurrentCxn = link;
    Window->Changed = false;

    const int y = 300;
    // A first place inside the range, so that the next one is a move of the pointer and not its
    // first appearance.
    pointAt(QPoint(b0 + 10, y));
    pointAt(QPoint(b0 + (b100 - b0) / 4, y));
    EXPECT_FALSE(Window->FHotSpotDrag(nullptr, Qt::NoModifier, Pointer.x(), Pointer.y()));
    // The expected value repeats the integer arithmetic of the pointer's place. For a span of 150
    // the pointer is 150 / 4 = 37 past the start, and 37 * 100 / 150 gives 24, not 25.
    EXPECT_EQ(link->cHotSpotPercent(), (b100 - b0) / 4 * 100 / (b100 - b0));
    // Beyond its end the segment stops at 100 %.
    const int beyond = std::min(b100 + 30, Window->ClientWidth() - 70);
    // The limit of 70 from the right edge keeps the point out of the strip where the drag scrolls
    // and returns true. This makes sure that the limited point is still past the segment's end.
    ASSERT_GT(beyond, b100);
    pointAt(QPoint(beyond, y));
    EXPECT_FALSE(Window->FHotSpotDrag(nullptr, Qt::NoModifier, Pointer.x(), Pointer.y()));
    EXPECT_EQ(link->cHotSpotPercent(), 100);

    const int undoBefore = undoCount();
    // The drag changed only the control. The release is what stores the percentage, marks the
    // model and closes the undo step.
    EXPECT_TRUE(Window->FHotSpotDragEnd());
    EXPECT_EQ(occColumn(link, QStringLiteral("BreakX")).toInt(), 100);
    EXPECT_EQ(Window->EditMode, 0);
    EXPECT_TRUE(Window->Changed);
    EXPECT_EQ(undoCount(), undoBefore + 1);
}

TEST_P(CxnDrawWorld, HotSpotReleaseFailsWhenTheRowIsGone)
{
    comTObj* left = place(QStringLiteral("Izquierda"), 200, 200);
    comTObj* right = place(QStringLiteral("Derecha"), 700, 400);
    ASSERT_TRUE(left && right);
    comTCxn* link = join(left, right);
    ASSERT_TRUE(link);
    // Deleted behind the window's back. An update of a row that is gone is no SQL error, it just
    // changes no rows, so the release has to notice that by itself.
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM dbConnectorOcc WHERE ConnectorOccID='%1'").arg(link->cConnectorOccID)));
    // As the press on the hot spot leaves it.
    Window->EditMode = 10;
    Window->CurrentCxn = link;
    Window->Changed = false;
    const int spot = link->cHotSpotPercent();
    // The percentage to go back to when the release cannot be stored. The last check of the test
    // expects exactly this value.
    Window->HotSpotPressPercent = spot;
    // Three quarters along: with ends at 200 and 600 the pointer stands at 200 + 400 * 3 / 4 =
    // 500. The place has to differ from the starting one, or a segment that was not put back would
    // go unnoticed.
    pointAt(QPoint(link->cHotSpotBreak_0 + (link->cHotSpotBreak_100 - link->cHotSpotBreak_0) * 3 / 4, 300));

    // The release ends the drag, and the window shows nothing the repository did not take.
    EXPECT_FALSE(Window->FHotSpotDragEnd());
    EXPECT_EQ(Window->EditMode, 0);
    EXPECT_FALSE(Window->Changed);
    EXPECT_EQ(link->cHotSpotPercent(), spot);
}

TEST_P(CxnDrawWorld, HotSpotDragAtTheEdgesScrollsTheView)
{
    comTObj* left = place(QStringLiteral("Izquierda"), 200, 200);
    comTObj* right = place(QStringLiteral("Derecha"), 700, 400);
    ASSERT_TRUE(left && right);
    comTCxn* link = join(left, right);
    ASSERT_TRUE(link);
    // The segment moves sideways, so the horizontal scroll bar is the one to watch.
    ASSERT_FALSE(link->cHotSpotVertical);
    Window->EditMode = 10;
    Window->CurrentCxn = link;

    struct Case
    {
        const char* name;
        int scroll;
        QPoint from, to;
        int expectedScroll;
    };
    const int width = Window->ClientWidth();
    // A full step is 32: from 100 it goes back to 68 or forward to 132. From 20 it would reach -12
    // and stops at 0.
    const Case cases[] = {
        // 10 pixels from the left edge with 20 left to scroll: 20, not 32.
        {"back near the left edge", 20, QPoint(40, 300), QPoint(10, 300), 0},
        {"back with room", 100, QPoint(40, 300), QPoint(10, 300), 68},
        {"forward near the right edge", 100, QPoint(width - 100, 300), QPoint(width - 20, 300), 132},
    };
    for (const Case& c : cases) {
        Window->FScrollTo(Qt::Horizontal, c.scroll);
        // Read after the view is set to the case's starting value, since that call moves the
        // controls too.
        const int leftBefore = left->Left;
        pointAt(c.from);
        pointAt(c.to);
        // (The move handler that the scrolling step runs again then places the segment.)
        EXPECT_TRUE(Window->FHotSpotDrag(nullptr, Qt::NoModifier, c.to.x(), c.to.y())) << c.name;
        EXPECT_EQ(Window->HorzScrollBar->value(), c.expectedScroll) << c.name;
        // Controls move against the scroll value. Going from 100 to 68 is a change of -32, so Left
        // grows by 32.
        EXPECT_EQ(left->Left, leftBefore - (c.expectedScroll - c.scroll)) << c.name << ": the controls follow";
    }
    // Nothing left to scroll on the left: the drag ends (true) and the view stays.
    Window->FScrollTo(Qt::Horizontal, 0);
    pointAt(QPoint(40, 300));
    pointAt(QPoint(10, 300));
    // True although the view did not move, so the result cannot be read as "scrolled"; the scroll
    // bar's value is checked for that.
    EXPECT_TRUE(Window->FHotSpotDrag(nullptr, Qt::NoModifier, 10, 300));
    EXPECT_EQ(Window->HorzScrollBar->value(), 0);
}

TEST_P(CxnDrawWorld, ReplacingAnOccurrenceMovesItsRelationshipsAndKeepsItsSelfRelationship)
{
    comTObj* old = place(QStringLiteral("Vieja"), 300, 300);
    comTObj* after = place(QStringLiteral("Después"), 600, 300);
    comTObj* before = place(QStringLiteral("Antes"), 100, 500);
    comTObj* dropped = place(QStringLiteral("Nueva"), 700, 600);
    ASSERT_TRUE(old && after && before && dropped);
    // One relationship leaves the old occurrence and one arrives at it, so the replacement has to
    // move an origin end and a destination end.
    comTCxn* outgoing = join(old, after);
    comTCxn* incoming = join(before, old);
    comTCxn* self = Window->FCxnCreateNew(old, eDockTopCenter, old, eDockRightMiddle, eCxnType(200), QString(), -10,
                                          1, false, false);
    ASSERT_TRUE(outgoing && incoming && self);
    // The docks are noted before the replacement: the relationships must leave the new occurrence
    // from the same sides as they left the old one.
    const int outgoingDock = outgoing->cOriginDock;
    const int incomingDock = incoming->cDestinyDock;
    // Copied while the object still exists. After the replacement the pointer is used only to look
    // it up in the window, and its fields are not read.
    const QString oldOccID = old->cObjectOccID;
    const QPoint oldPlace(old->Left, old->Top);
    Statuses.clear();

    ASSERT_TRUE(Window->FObjOccReplace(old, dropped));
    EXPECT_EQ(Window->cIndexOf(old), -1);
    EXPECT_EQ(Window->CurrentObject, dropped);
    EXPECT_EQ(QPoint(dropped->Left, dropped->Top), oldPlace);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectOccID='%1'").arg(oldOccID)), 0);
    ASSERT_EQ(Window->cConnectors().size(), size_t(3));
    EXPECT_EQ(outgoing->cOrigin(), dropped);
    EXPECT_EQ(outgoing->cOriginDock, outgoingDock);
    EXPECT_EQ(incoming->cDestiny(), dropped);
    EXPECT_EQ(incoming->cDestinyDock, incomingDock);
    // Both ends have to move. With just one of them done, the self relationship would join the new
    // occurrence to the one being removed.
    EXPECT_EQ(self->cOrigin(), dropped);
    EXPECT_EQ(self->cDestiny(), dropped);
    EXPECT_EQ(occColumn(outgoing, QStringLiteral("ObjectOccIDOrigin")), dropped->cObjectOccID);
    EXPECT_EQ(occColumn(incoming, QStringLiteral("ObjectOccIDDestiny")), dropped->cObjectOccID);
    EXPECT_EQ(occColumn(self, QStringLiteral("ObjectOccIDOrigin")), dropped->cObjectOccID);
    EXPECT_EQ(occColumn(self, QStringLiteral("ObjectOccIDDestiny")), dropped->cObjectOccID);
    EXPECT_EQ(cxnColumn(self, QStringLiteral("ObjectIDDestiny")), dropped->cObjectID);
    // Looks for the old ID at either end, so a row left behind would be found even if it belonged
    // to no control in the window.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ObjectOccIDOrigin='%1' OR "
                                   "ObjectOccIDDestiny='%1'")
                        .arg(oldOccID)),
              0);
    // Four ends are moved: one each for the outgoing and the incoming relationship and two for the
    // self relationship. The lower bound of 3 leaves open whether the latter is reported once or
    // twice.
    EXPECT_GE(statusCount(QStringLiteral(" Relación alterada: ")), 3);
    EXPECT_TRUE(Window->Changed);
}

TEST_P(CxnDrawWorld, AFailedReplacementPutsTheRelationshipsBack)
{
    comTObj* old = place(QStringLiteral("Vieja"), 300, 300);
    comTObj* after = place(QStringLiteral("Después"), 600, 300);
    comTObj* dropped = place(QStringLiteral("Nueva"), 700, 600);
    ASSERT_TRUE(old && after && dropped);
    comTCxn* outgoing = join(old, after);
    comTCxn* self = Window->FCxnCreateNew(old, eDockTopCenter, old, eDockRightMiddle, eCxnType(200), QString(), -10,
                                          1, false, false);
    ASSERT_TRUE(outgoing && self);
    const int dock = outgoing->cOriginDock;
    // Refuses only the removal of the occurrence's row. Updates of the relationships still go
    // through, so ends already moved have to be moved back, in the window and in both tables.
    refuseInserts(QStringLiteral("dbObjectOcc"), QStringLiteral("DELETE"));

    EXPECT_FALSE(Window->FObjOccReplace(old, dropped));
    EXPECT_NE(Window->cIndexOf(old), -1);
    EXPECT_EQ(outgoing->cOrigin(), old);
    EXPECT_EQ(outgoing->cOriginDock, dock);
    EXPECT_EQ(self->cOrigin(), old);
    EXPECT_EQ(self->cDestiny(), old);
    EXPECT_EQ(occColumn(outgoing, QStringLiteral("ObjectOccIDOrigin")), old->cObjectOccID);
    EXPECT_EQ(occColumn(self, QStringLiteral("ObjectOccIDDestiny")), old->cObjectOccID);
    EXPECT_EQ(cxnColumn(outgoing, QStringLiteral("ObjectIDOrigin")), old->cObjectID);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectOccID='%1'").arg(old->cObjectOccID)),
              1);
}

TEST_P(CxnDrawWorld, TargetSearchesPreferSelectedThenHigherZOrderAndSkipTitles)
{
    comTObj* a = place(QStringLiteral("A"), 300, 300);
    comTObj* b = place(QStringLiteral("B"), 300, 300);
    ASSERT_TRUE(a && b);
    const QPoint inside = centre(a);
    const QPoint corner(a->Left + a->Width, a->Top + a->Height);
    struct Case
    {
        const char* name;
        bool aSelected, bSelected;
        int aZ, bZ;
        comTObj* expected;
    };
    // Both objects cover the point, and a was placed first. The later b takes over when it is
    // selected or has the higher z-order; with 5 against 6 it wins even over a selected a. On a
    // tie the earlier one stays.
    const Case cases[] = {
        {"tie: the earlier", false, false, 5, 5, a},
        {"selected later wins", false, true, 5, 5, b},
        {"higher z-order later wins", false, false, 5, 6, b},
        {"selected earlier loses to a higher z-order", true, false, 5, 6, b},
        {"selected earlier keeps a tie", true, false, 5, 5, a},
    };
    for (const Case& c : cases) {
        a->SetcSelected(c.aSelected);
        b->SetcSelected(c.bSelected);
        a->cZOrder = c.aZ;
        b->cZOrder = c.bZ;
        EXPECT_EQ(Window->FObjectOfTypeAtPoint(inside, 190), c.expected) << c.name;
    }
    // The loop leaves a selected. With the selection cleared and the z-orders level, a is expected
    // at the corner only because it comes first.
    a->SetcSelected(false);
    b->SetcSelected(false);
    b->cZOrder = a->cZOrder;
    EXPECT_EQ(Window->FObjectOfTypeAtPoint(corner, 190), a) << "the right bottom edge counts as inside";
    EXPECT_EQ(Window->FObjectOfTypeAtPoint(corner + QPoint(1, 0), 190), nullptr);
    // The same point finds nothing when another type is asked for: objects of type 190 do not
    // count for 180.
    EXPECT_EQ(Window->FObjectOfTypeAtPoint(inside, 180), nullptr);

    // The nearest target while drawing: titles and free shapes never, however close.
    comTObj* origin = place(QStringLiteral("Origen"), 100, 700);
    comTObj* title = place(QStringLiteral("Título"), 600, 700, 82);
    comTObj* far = place(QStringLiteral("Lejos"), 900, 700);
    ASSERT_TRUE(origin && title && far);
    a->Visible = b->Visible = false;
    pressToDraw(origin);
    // The point is the title's own centre, at no distance from it, and still the task 300 to the
    // right is returned.
    EXPECT_EQ(Window->FNearestDockable(centre(title), false), far);
}

// Runs the tests once for each backend listed, here SQLite. The lambda puts the backend's name
// into the test's name, so a failure shows where it happened.
INSTANTIATE_TEST_SUITE_P(Backends, CxnDrawWorld, ::testing::Values(DbBackend::SQLite),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });
