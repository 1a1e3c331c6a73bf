// Ctrl+A in the model window, the migration commands of the internal-use menu and the visit of
// every model of the explorer.

#include "ToolsWorld.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"

#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>

using toolstest::Backend;
using toolstest::ToolsWorld;
using toolstest::Writer;

namespace {

// M1 (BPMN): the screen header SH (type 81) in the top-left corner, tasks ST1..ST4 with two
// relationships; ST0 nearest the corner is hidden by the test.
void selectBase(Writer& w)
{
    // The groups G1 and GR exist by now: ToolsWorld writes them, and project D1, before it calls
    // the content function.
    w.model("M1", "G1", nullptr, "Alta", 150, 1);
    w.object("OH", "GR", 81, "Cabecera");
    w.occurrence("SH", "OH", "M1", 81, 10, 10, 300, 40);
    // ST2 at (150, 200) is the visible task nearest the corner once ST0 is hidden. It is neither
    // the first written nor the first by id, since ST1 precedes it both ways, so a first-selected
    // mark on ST2 has to come from its position.
    const struct { const char* occ; const char* object; int x, y; } tasks[] = {
        {"ST0", "OT0", 40, 60}, {"ST1", "OT1", 300, 300}, {"ST2", "OT2", 150, 200}, {"ST3", "OT3", 600, 200}, {"ST4", "OT4", 600, 450}};
    for (const auto& t : tasks) {
        w.object(t.object, "GR", 190, t.object);
        w.occurrence(t.occ, t.object, "M1", 190, t.x, t.y);
    }
    // A connector links object definitions (OT2 to OT3), its occurrence links the object
    // occurrences in the model (ST2 to ST3), so each relationship takes both calls.
    w.connector("C1", "OT2", "OT3");
    w.connectorOcc("K1", "C1", "M1", "ST2", "ST3");
    w.connector("C2", "OT3", "OT4");
    w.connectorOcc("K2", "C2", "M1", "ST3", "ST4");
}

// Gives the ids of the selected occurrences, with a star after the one the window treats as
// selected first: "ST2*". A lost or misplaced first mark therefore fails the same comparison as a
// wrong selection.
QStringList selectedOccurrences(TfrmModel* pWindow)
{
    QStringList ids;
    for (comTObj* object : pWindow->cObjects())
        if (object->cSelected())
            ids << object->cObjectOccID + (object->cFirstSelected ? QStringLiteral("*") : QString());
    // Sorted so that the expected lists don't depend on the order in which the window keeps its
    // objects.
    ids.sort();
    return ids;
}

int selectedRelationships(TfrmModel* pWindow)
{
    int count = 0;
    for (comTCxn* connector : pWindow->cConnectors())
        count += connector->cSelected() ? 1 : 0;
    return count;
}

// The ribbon's button of the action, with its tab opened by a click on the tab's header.
QToolButton* ribbonButton(TfrmMDI& pMdi, const char* pAction)
{
    // Skips the three letters "act" and puts "btn" in their place: "actEditSelectAll" looks for
    // "btnEditSelectAll". The name passed in must have such a three-letter prefix.
    auto* button = pMdi.findChild<QToolButton*>(QStringLiteral("btn") + QLatin1String(pAction + 3));
    if (!button)
        return nullptr;
    // The tab that holds the button is not known here, so the headers are clicked in turn until
    // the button shows. The test stands before the click, so the effect of the last header's click
    // is only seen by the return below.
    for (QPushButton* header : pMdi.MenuTitlePanels) {
        if (button->isVisible())
            break;
        if (header) {
            QTest::mouseClick(header, Qt::LeftButton);
            QApplication::processEvents();
        }
    }
    return button->isVisible() ? button : nullptr;
}

}  // namespace

// Covers both ways to the command, the shortcut and the ribbon button, and expects the same
// selection from each.
TEST(SelectAll, CtrlASelectsEveryVisibleObjectButTheHeaderAndEveryRelationshipTopLeftFirst)
{
    ToolsWorld world(Backend::SQLite, selectBase);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    TfrmMDI& mdi = world.mdi();
    // The window the user types in is the active one.
    mdi.activateWindow();
    // A keyboard shortcut is only matched in the active window, and activation is asynchronous.
    // Without the wait the key could arrive too early, and the check that nothing happens would
    // pass for the wrong reason.
    ASSERT_TRUE(QTest::qWaitFor([&mdi] { return QGuiApplication::focusWindow() == mdi.windowHandle(); }));
    // Nothing happens without a model.
    mdi.treProcessExplorer->setFocus();
    const QStringList before = world.census();
    QTest::keyClick(mdi.treProcessExplorer, Qt::Key_A, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(world.model(), nullptr);
    EXPECT_EQ(world.census(), before);
    ASSERT_TRUE(world.open("M1"));
    TfrmModel* window = world.model();
    // The header must really be on the canvas, otherwise its absence from the selection would
    // prove nothing.
    ASSERT_NE(world.client().object(QStringLiteral("SH")), nullptr);
    // Hides the object on the canvas only; its row in the repository stays as it was.
    world.client().object(QStringLiteral("ST0"))->Visible = false;
    // In relationship-drawing mode, as a user may be.
    QToolButton* connectorMode = mdi.SidebarButtons.value(QStringLiteral("btnModeConnector"));
    ASSERT_NE(connectorMode, nullptr);
    QCursor::setPos(connectorMode->mapToGlobal(connectorMode->rect().center()));
    QTest::mouseClick(connectorMode, Qt::LeftButton);
    QApplication::processEvents();
    // Mode 6 is what the connector button sets, and 0 below is edit mode. Checking the start state
    // makes the later return to 0 a real change.
    ASSERT_EQ(window->EditMode, 6);
    ASSERT_FALSE(mdi.SidebarButtons.value(QStringLiteral("btnModeEdit"))->isChecked());

    QWidget* canvas = world.client().canvas();
    mdi.windowHandle()->requestActivate();
    canvas->setFocus();
    // Opening the model and clicking the sidebar came in between, so the window's focus is made
    // sure of again before the second shortcut.
    ASSERT_TRUE(QTest::qWaitFor([&mdi] { return QGuiApplication::focusWindow() == mdi.windowHandle(); }));
    QTest::keyClick(canvas, Qt::Key_A, Qt::ControlModifier);
    QApplication::processEvents();
    // SH is missing as the header and ST0 as hidden; the other four are selected, with the star on
    // ST2.
    EXPECT_EQ(selectedOccurrences(window), (QStringList{"ST1", "ST2*", "ST3", "ST4"}));
    EXPECT_EQ(selectedRelationships(window), 2);
    EXPECT_TRUE(mdi.SidebarButtons.value(QStringLiteral("btnModeEdit"))->isChecked()) << "edit mode back";
    EXPECT_EQ(window->EditMode, 0);

    // "Todo" on the ribbon: the same, with the action's hint on the status line.
    world.client().clickAt(QPoint(900, 700));
    ASSERT_EQ(selectedRelationships(window), 0);
    QToolButton* all = ribbonButton(mdi, "actEditSelectAll");
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->text().trimmed(), QStringLiteral("Todo"));
    QTest::mouseClick(all, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(selectedOccurrences(window), (QStringList{"ST1", "ST2*", "ST3", "ST4"}));
    EXPECT_EQ(selectedRelationships(window), 2);
    EXPECT_EQ(mdi.staPanels[4]->text().trimmed(), QStringLiteral("Seleccionar todos los objetos y relaciones"));
}

// Objects are counted, not distinct models: O1, O3 and O4 share the sub-level MB and each counts
// under its own status. Status 1 gives 2, from O1 and O2; O5 is left out because its sub-level ME
// has type 20, O6 because it has none.
TEST(Migrations, TheCountOfSubLevelStatesPerStatusValue)
{
    ToolsWorld world(Backend::SQLite, [](Writer& w) {
        w.model("MB", "G1", nullptr, "Actividades", 150, 2);
        w.model("MB2", "G1", nullptr, "Actividades 2", 150, 2);
        w.model("ME", "G1", nullptr, "Cadena", 20, 2);
        const struct { const char* id; const char* child; int status; } objects[] = {
            {"O1", "MB", 1}, {"O2", "MB2", 1}, {"O3", "MB", 3}, {"O4", "MB", 0}, {"O5", "ME", 1}, {"O6", nullptr, 1}};
        for (const auto& o : objects) {
            w.object(o.id, "GR", 10, o.id);
            // The writer's object call takes neither a status nor a sub-level, so both are set
            // afterwards. An empty QVariant is bound as NULL, which is how O6 gets no sub-level.
            w.exec(QStringLiteral("UPDATE dbObject SET Status=%1, ModelIDChild=:Child WHERE ObjectID=:ID").arg(o.status),
                   {{QStringLiteral("Child"), o.child ? QVariant(QString::fromLatin1(o.child)) : QVariant()},
                    {QStringLiteral("ID"), QString::fromLatin1(o.id)}});
        }
    });
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    ASSERT_TRUE(world.trigger("mnuHaldMigrationVessarCountStatus"));
    // All counts come in one box, in ascending order of status. A value no object has, such as 2,
    // gets no line, and the last line ends in a blank line too.
    EXPECT_EQ(world.boxes().texts(), QStringList{QStringLiteral("Status 0 = 1 models\r\n\r\nStatus 1 = 2 models\r\n\r\n"
                                                                "Status 3 = 1 models\r\n\r\n")});
    // No object with such a sub-level: an empty box.
    ASSERT_TRUE(world.exec(QStringLiteral("UPDATE dbModel SET ModelType = 20")));
    world.boxes().clear();
    ASSERT_TRUE(world.trigger("mnuHaldMigrationVessarCountStatus"));
    // A list with one empty text, not an empty list: the box is still shown. The recorder was
    // cleared before because it keeps adding to its list.
    EXPECT_EQ(world.boxes().texts(), QStringList{QString()});
}

namespace {

// Activity ST1 > event ST2 > activity ST3 in the eEPC M1, placed anyhow: ST2 left of and below
// ST1, ST3 between them.
void flowBase(Writer& w)
{
    w.model("M1", "G1", nullptr, "Alta", 20, 1);
    // ST2 lies 160 left of and 320 below ST1, ST3 80 left and 160 below. Both must therefore cross
    // over to end up right of ST1, and the differing heights tell the two formats apart.
    const struct { const char* occ; const char* object; int type, x, y; } tasks[] = {
        {"ST1", "OT1", 11, 200, 100}, {"ST2", "OT2", 13, 40, 420}, {"ST3", "OT3", 11, 120, 260}};
    for (const auto& t : tasks) {
        w.object(t.object, "GR", t.type, t.object);
        w.occurrence(t.occ, t.object, "M1", t.type, t.x, t.y);
    }
    w.connector("C1", "OT1", "OT2");
    w.connectorOcc("K1", "C1", "M1", "ST1", "ST2");
    w.connector("C2", "OT2", "OT3");
    w.connectorOcc("K2", "C2", "M1", "ST2", "ST3");
}

// Left and top of the three occurrences in a fixed order, as one text to compare before and after.
// The model must be open with all three on the canvas, as the pointers are used unchecked.
QString positions(ToolsWorld& pWorld)
{
    QStringList all;
    for (const char* occ : {"ST1", "ST2", "ST3"}) {
        comTObj* object = pWorld.client().object(QLatin1String(occ));
        all << QStringLiteral("%1,%2").arg(object->Left).arg(object->Top);
    }
    return all.join(u' ');
}

}  // namespace

TEST(Migrations, TheFlowFormatsLayTheFlowOutToTheRightOfTheOneSelectedObjectUndoably)
{
    const struct { const char* command; bool centred; } cases[] = {{"mnuHaldMigrationQorvFormatA", true},
                                                                   {"mnuHaldMigrationQorvFormatB", false}};
    // Each command gets a world of its own, so the second doesn't start from the first one's
    // layout, undo state or boxes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ToolsWorld world(Backend::SQLite, flowBase);
        ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
        ASSERT_TRUE(world.trigger(c.command));
        EXPECT_EQ(world.boxes().texts(), QStringList{QStringLiteral("Open a model before run this routine")});
        ASSERT_TRUE(world.open("M1"));
        world.boxes().clear();
        const QString before = positions(world);
        // Read before the command runs, since the objects are moved in place and the old heights
        // could not be read from them later.
        const int firstTop = world.client().object(QStringLiteral("ST1"))->Top;
        const int secondTop = world.client().object(QStringLiteral("ST2"))->Top;
        const int thirdTop = world.client().object(QStringLiteral("ST3"))->Top;
        QAction* undo = world.mdi().cAction(QStringLiteral("actEditUndo"));
        // None selected, then two: nothing moves, no snapshot, no message.
        ASSERT_TRUE(world.trigger(c.command));
        ASSERT_TRUE(world.select("ST1"));
        // The second argument holds Shift, so ST2 joins ST1 instead of replacing it and two
        // objects are selected.
        ASSERT_TRUE(world.select("ST2", true));
        ASSERT_TRUE(world.trigger(c.command));
        EXPECT_EQ(positions(world), before);
        // A disabled undo shows that no snapshot was taken: the command has to check the selection
        // before it saves the state.
        EXPECT_FALSE(undo->isEnabled());
        EXPECT_TRUE(world.boxes().texts().isEmpty());
        EXPECT_FALSE(world.model()->Changed);

        // Empty canvas, which clears the pair, so that the next click leaves ST1 as the one
        // selected object.
        world.client().clickAt(QPoint(700, 600));
        ASSERT_TRUE(world.select("ST1"));
        ASSERT_TRUE(world.trigger(c.command));
        comTObj* first = world.client().object(QStringLiteral("ST1"));
        comTObj* second = world.client().object(QStringLiteral("ST2"));
        comTObj* third = world.client().object(QStringLiteral("ST3"));
        // Compared with the right edge of the object before it, not just its left, so the shapes
        // may not overlap. The order follows the relationships, ST1, ST2, ST3, not the original
        // positions.
        EXPECT_GT(second->Left, first->Left + first->Width);
        EXPECT_GT(third->Left, second->Left + second->Width);
        if (c.centred) {
            // Format A puts all three on one line; equal tops are enough here because the fixture
            // gives them equal heights.
            EXPECT_EQ(second->Top, first->Top);
            EXPECT_EQ(third->Top, first->Top);
        } else {
            // Format B moves the flow sideways and keeps the vertical distances: with the
            // fixture's positions ST2 stays 320 and ST3 160 below ST1.
            EXPECT_EQ(second->Top - first->Top, secondTop - firstTop);
            EXPECT_EQ(third->Top - first->Top, thirdTop - firstTop);
        }
        EXPECT_TRUE(world.model()->Changed);
        EXPECT_TRUE(world.mdi().EditorServices.SmartModel.pList->isEmpty());
        // The snapshot before takes it back.
        ASSERT_TRUE(undo->isEnabled());
        ASSERT_TRUE(world.trigger("actEditUndo"));
        // Compares all three positions, so a single undo has to bring back the whole layout.
        EXPECT_EQ(positions(world), before);
    }
}

TEST(Migrations, TheModelConversionMakesTheOpenModelABpmnActivitiesModelOfPlainTasks)
{
    ToolsWorld world(Backend::SQLite, [](Writer& w) {
        w.model("M1", "G1", nullptr, "Cadena", 20, 1);
        w.object("OA", "GR", 11, "Actividad");
        w.object("OE", "GR", 13, "Evento");
        w.occurrence("SA", "OA", "M1", 11, 100, 100);
        w.occurrence("SE", "OE", "M1", 13, 400, 100);
        w.connector("C1", "OE", "OA");
        w.connectorOcc("K1", "C1", "M1", "SE", "SA");
        // M2 has the same type as M1 and is never opened; it shows that the conversion stays
        // within the open model.
        w.model("M2", "G1", nullptr, "Otra", 20, 1);
    });
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    // Without a model nothing happens.
    const QStringList untouched = world.census();
    // The result only says that the action was found disabled, as the menu defines it, and was
    // fired. Whether it changed something is for the census to tell.
    ASSERT_TRUE(world.triggerHidden("xxx1"));
    EXPECT_EQ(world.census(), untouched);
    EXPECT_TRUE(world.boxes().texts().isEmpty());

    ASSERT_TRUE(world.open("M1"));
    ASSERT_TRUE(world.triggerHidden("xxx1"));
    EXPECT_EQ(world.rows(QStringLiteral("SELECT ModelID, ModelType FROM dbModel ORDER BY 1")),
              (QStringList{"M1|150", "M2|20"}));
    // The type is stored twice, in the object's definition and in each occurrence, and the two
    // tables must agree after the conversion.
    EXPECT_EQ(world.rows(QStringLiteral("SELECT ObjectID, ObjectType FROM dbObject ORDER BY 1")),
              (QStringList{"OA|190", "OE|190"}));
    EXPECT_EQ(world.rows(QStringLiteral("SELECT ObjectOccID, ObjectOccType FROM dbObjectOcc ORDER BY 1")),
              (QStringList{"SA|190", "SE|190"}));
    ASSERT_NE(world.model(), nullptr);
    // The conversion leaves M1 open and still the explorer's current model, and the next check
    // reads the type from the object on the canvas, not from the repository.
    EXPECT_EQ(world.model()->ModelID, QStringLiteral("M1"));
    EXPECT_EQ(world.mdi().ExplorerServices.ProcessExplorer.ModelID, QStringLiteral("M1"));
    EXPECT_EQ(world.client().object(QStringLiteral("SA"))->cObjectType(), 190);
    EXPECT_TRUE(world.boxes().errors().isEmpty()) << world.boxes().texts().join(u'|').toStdString();
}

class ModelConversion : public ::testing::TestWithParam<Backend>
{
};

INSTANTIATE_TEST_SUITE_P(Backends, ModelConversion, ::testing::Values(Backend::SQLite, Backend::MariaDB),
                         [](const auto& pInfo) { return std::string(modelopentest::backendName(pInfo.param)); });

// Converting OA changes an object that M2 shows as well, so a lock on M2 has to stop the
// conversion as much as one on M1. The refusal must come before anything is kept, the model's own
// type included.
TEST_P(ModelConversion, ARefusedConversionOfTheObjectsLeavesTheModelsTypeAsWell)
{
    // The activity is also shown in a second model; another user holds that one, or the open
    // model itself.
    const auto base = [](Writer& w) {
        w.model("M1", "G1", nullptr, "Cadena", 20, 1);
        w.model("M2", "G1", nullptr, "Baja", 20, 1);
        w.object("OA", "GR", 11, "Actividad");
        w.object("OE", "GR", 13, "Evento");
        w.occurrence("SA", "OA", "M1", 11, 100, 100);
        w.occurrence("SE", "OE", "M1", 13, 400, 100);
        w.occurrence("SA2", "OA", "M2", 11, 100, 100);
    };
    // Opening a model another user holds says so first.
    const struct { const char* Case; const char* Locked; int Boxes; } cases[] = {
        {"object shown in a model held by another user", "M2", 1},
        {"the model itself held by another user", "M1", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        ToolsWorld world(GetParam(), base);
        ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
        // The lock is taken before the census, so its traces in dbModel are part of the state
        // compared against.
        ASSERT_TRUE(world.lockByOther(c.Locked));
        const QStringList before = world.census();
        ASSERT_TRUE(world.open("M1"));
        ASSERT_TRUE(world.triggerHidden("xxx1"));
        ASSERT_EQ(world.boxes().texts().size(), c.Boxes) << world.boxes().texts().join(u'|').toStdString();
        const QString refusal = world.boxes().texts().last();
        EXPECT_TRUE(refusal.contains(QStringLiteral("bruno (pc-bruno)")) && refusal.contains(QStringLiteral("No se ha cambiado nada")))
            << refusal.toStdString();
        // M1's type is checked here on its own because the comparison below drops M1's row from
        // both sides.
        EXPECT_EQ(world.rows(QStringLiteral("SELECT ModelID, ModelType FROM dbModel ORDER BY 1")),
                  (QStringList{"M1|20", "M2|20"}));
        // Opening M1 may have locked it; nothing else changed, on screen neither.
        const auto lockRow = [](const QString& pRow) { return pRow.startsWith(QStringLiteral("dbModel:M1|")); };
        QStringList expected = before, after = world.census();
        expected.erase(std::remove_if(expected.begin(), expected.end(), lockRow), expected.end());
        after.erase(std::remove_if(after.begin(), after.end(), lockRow), after.end());
        EXPECT_EQ(after, expected);
        ASSERT_NE(world.model(), nullptr);
        // The canvas must not run ahead of the repository: the objects keep types 11 and 13 there
        // too.
        EXPECT_EQ(world.client().object(QStringLiteral("SA"))->cObjectType(), 11);
        EXPECT_EQ(world.client().object(QStringLiteral("SE"))->cObjectType(), 13);
    }
}

TEST_P(ModelConversion, AFailingStatementAmongTheObjectsUndoesTheModelsNewType)
{
    ToolsWorld world(GetParam(), [](Writer& w) {
        w.model("M1", "G1", nullptr, "Cadena", 20, 1);
        w.object("OA", "GR", 11, "Actividad");
        w.object("OE", "GR", 13, "Evento");
        w.occurrence("SA", "OA", "M1", 11, 100, 100);
        w.occurrence("SE", "OE", "M1", 13, 400, 100);
    });
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    ASSERT_TRUE(world.open("M1"));
    // The occurrences' table refuses every change: the objects cannot be converted.
    const bool sqlite = GetParam() == Backend::SQLite;
    // Added only after the model is open, so that neither the fixture nor the opening meets it.
    // Each backend needs its own syntax to make a trigger fail the statement.
    ASSERT_TRUE(world.exec(sqlite ? QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON dbObjectOcc BEGIN "
                                       "SELECT RAISE(ABORT, 'refused'); END")
                      : QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON dbObjectOcc FOR EACH ROW "
                                       "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'")));
    // Taken with the model already open, so the marks of opening it are in both lists and all rows
    // can be compared without leaving any out.
    const QStringList before = world.census();
    ASSERT_TRUE(world.triggerHidden("xxx1"));
    EXPECT_EQ(world.boxes().errors().size(), 1) << world.boxes().texts().join(u'|').toStdString();
    EXPECT_EQ(world.census(), before);
    // The census covers this already; the separate check names the column at stake, the model's
    // type, which must not survive when the objects fail.
    EXPECT_EQ(world.one(QStringLiteral("SELECT ModelType FROM dbModel WHERE ModelID='M1'")), QStringLiteral("20"));
    EXPECT_EQ(world.client().object(QStringLiteral("SA"))->cObjectType(), 11);
}

namespace {

// 15 first-level models, each with two sub-levels (45 models), two occurrences in each, their
// stamps from another machine.
void visitBase(Writer& w)
{
    for (int i = 0; i < 15; ++i) {
        const QByteArray top = "V" + QByteArray::number(i);
        w.model(top.constData(), "G1", nullptr, top.constData(), 150, 1);
        for (const char* sub : {"a", "b"}) {
            const QByteArray child = top + sub;
            w.model(child.constData(), "G1", top.constData(), child.constData(), 150, 2);
        }
    }
    // Numbers run on through the models, two for each: model V<i> starts at 6 * i, its "a" at 6 *
    // i + 2 and its "b" at 6 * i + 4. V3a thus holds SV20 and SV21, and the last of the 90 is
    // SV89.
    int n = 0;
    for (int i = 0; i < 15; ++i)
        for (const char* sub : {"", "a", "b"}) {
            const QByteArray model = "V" + QByteArray::number(i) + sub;
            for (int k = 0; k < 2; ++k, ++n) {
                const QByteArray object = "OV" + QByteArray::number(n), occ = "SV" + QByteArray::number(n);
                w.object(object.constData(), "GR", 190, object.constData());
                w.occurrence(occ.constData(), object.constData(), model.constData(), 190, 100 + 250 * k, 100);
            }
        }
    // The writer stamps its rows with the same user, "ana", that the test later runs as.
    // Overwriting the stamps means that one found afterwards can only come from a save.
    w.exec(QStringLiteral("UPDATE dbObjectOcc SET LastChangeUser='old', LastChangeMachine='old'"));
}

}  // namespace

class Visit : public ::testing::TestWithParam<Backend>
{
};

INSTANTIATE_TEST_SUITE_P(Backends, Visit, ::testing::Values(Backend::SQLite, Backend::MariaDB),
                         [](const auto& pInfo) { return std::string(modelopentest::backendName(pInfo.param)); });

// The visit meets a model that is already open and changed. It must neither lose that change nor
// count the model twice.
TEST_P(Visit, EveryModelIsOpenedAndSavedOnceTheOpenModelsMoveKept)
{
    ToolsWorld world(GetParam(), visitBase);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    TfrmMDI& mdi = world.mdi();
    // V3a open with an unsaved move of one step.
    ASSERT_TRUE(world.open("V3a"));
    // SV20 belongs to V3a and was written at x = 100, which the check on PositionX below relies
    // on.
    ASSERT_TRUE(world.client().nudge(QStringLiteral("SV20")));
    ASSERT_TRUE(world.model()->Changed);
    // A known text in the first status panel, to see that the visit puts back what stood there.
    mdi.staPanels[0]->setText(QStringLiteral("Listo"));
    int processed = 0;
    mdi.OnVisitProcessMessages = [&processed] { ++processed; };

    ASSERT_TRUE(world.trigger("mnuDeliveryVisitAllModels"));
    EXPECT_EQ(world.boxes().texts(), QStringList{QStringLiteral("Total of models visited = 45")});
    // The hook runs twice for 45 models, so it is called at intervals and not for each model.
    EXPECT_EQ(processed, 2);
    // The visit ends with no model open, and V3a, which the user had open, isn't opened again.
    EXPECT_EQ(world.model(), nullptr);
    EXPECT_TRUE(mdi.pnlBackground->subWindowList().isEmpty());
    EXPECT_EQ(mdi.staPanels[0]->text(), QStringLiteral("Listo"));
    EXPECT_GT(world.one(QStringLiteral("SELECT PositionX FROM dbObjectOcc WHERE ObjectOccID='SV20'")).toInt(), 100)
        << "the move is kept";
    // Every occurrence written by this user's saves.
    EXPECT_EQ(world.one(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE LastChangeUser='ana' AND LastChangeMachine='pc-ana'")),
              QStringLiteral("90"));
    // Together with the count before: 45 models with two occurrences make 90, all of them stamped
    // by the visit, and saving has neither lost nor doubled a row.
    EXPECT_EQ(world.one(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc")), QStringLiteral("90"));
    // No model stays marked as open once the visit has closed it.
    EXPECT_EQ(world.one(QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE FlagOpen <> 0")), QStringLiteral("0"));
}

TEST(VisitCases, AnExplorerWithoutModelsVisitsNone)
{
    // Without a content function the world holds just the project and its two groups. The visit
    // still has to end with its message, with a total of 0.
    ToolsWorld world(Backend::SQLite, nullptr);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    ASSERT_TRUE(world.trigger("mnuDeliveryVisitAllModels"));
    EXPECT_EQ(world.boxes().texts(), QStringList{QStringLiteral("Total of models visited = 0")});
    EXPECT_EQ(world.model(), nullptr);
}
