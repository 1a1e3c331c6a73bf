// The model window driven by a person's input: a floating-palette button after an object picked
// from the list, the editing keys while a relationship is drawn or one of its ends dragged, and
// what the action-state update keeps in step (the palette beside one selected object, the
// pointer of the mode, the model's header band over the whole diagram).
#include "ModelInputWorld.h"

#include "diagram/comTDock.h"
#include "editor/FormInsertConnection.h"
#include "explorer/FormObjPopup.h"
#include "util/kfgText.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <QSet>
#include <QTreeWidget>
#include <QWindow>

namespace modelinputtest {
namespace {

bool joined(const TfrmModel* pModel, const comTObj* pOne, const comTObj* pOther)
{
    for (const comTCxn* connector : pModel->cConnectors())
        if ((connector->cOrigin() == pOne && connector->cDestiny() == pOther)
            || (connector->cOrigin() == pOther && connector->cDestiny() == pOne))
            return true;
    return false;
}

// Every relationship dialog that asks for a type takes its first offer.
void takeFirstRelationshipType(InputWorld& pWorld)
{
    vimotest::onEveryModal<TfrmInsertConnection>(
        &pWorld.main(), [](TfrmInsertConnection* pDialog) { QTest::mouseClick(pDialog->btnSave, Qt::LeftButton); });
}

// Counts the mouse moves the window system gives the application's windows while it lives; past
// 200 it swallows them.
struct MoveCounter : QObject
{
    MoveCounter() { qApp->installEventFilter(this); }
    ~MoveCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() != QEvent::MouseMove || !qobject_cast<QWindow*>(pWatched))
            return false;
        return ++Count > 200;
    }
    int Count = 0;
};

}  // namespace

TEST(ModelWindowInput, APaletteButtonAfterAPickedObjectAsksForANewObject)
{
    InputWorld w;
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    // Tasks bear unique names here, so the object list offers the stored ones.
    w.Env.exec(QStringLiteral("UPDATE dbObjectType SET NameUniqueness=1 WHERE ObjectType=190"));
    w.reloadMethodology();
    ASSERT_TRUE(w.open());
    w.main().cAction(QStringLiteral("actOptionsSuggestCxn"))->setChecked(false);
    ASSERT_GT(w.canvas->height(), 620);
    kClassMainServices& services = w.services();

    // The right button on the tasks section opens the list; the user picks "Check stock".
    ASSERT_TRUE(pickStoredTask(w, QStringLiteral("Check stock")));
    ASSERT_EQ(services.PendingObjectText, QStringLiteral("OTASK2"));

    // Its occurrence is placed below the pool; the palette opens beside it.
    QSet<QString> before = occurrenceIds(w.model);
    w.click(QPoint(300, 560));
    comTObj* picked = newOccurrence(w.model, before);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->cObjectID, QStringLiteral("OTASK2")) << "an occurrence of the picked object";
    ASSERT_TRUE(w.main().pnlObjFloating->isVisible());
    QToolButton* button = w.main().btnVert[0];
    ASSERT_TRUE(button->isVisible());
    const int type = button->property("Tag").toInt();
    const int objects = w.Env.value(QStringLiteral("SELECT COUNT(*) FROM dbObject")).toInt();

    // A palette button asks for a new object of its type, whatever was picked before.
    w.clickButton(button);
    EXPECT_EQ(services.EditMode, 3);
    EXPECT_EQ(services.PendingObjectText, QStringLiteral("0"));
    EXPECT_EQ(w.main().staPanels[4]->text(),
              QStringLiteral("  ") + kfgNormalizeText(QStringLiteral("Crear nuevo objeto: ") + button->toolTip()));
    before = occurrenceIds(w.model);
    w.click(QPoint(picked->Left + picked->Width + 300, 560));
    comTObj* made = newOccurrence(w.model, before);
    ASSERT_TRUE(made);
    EXPECT_NE(made->cObjectID, QStringLiteral("OTASK2"));
    EXPECT_EQ(int(made->cObjectType()), type);
    EXPECT_EQ(w.Env.value(QStringLiteral("SELECT COUNT(*) FROM dbObject")).toInt(), objects + 1)
        << "a new definition";
    EXPECT_TRUE(joined(w.model, picked, made)) << "joined to the object the palette stood beside";
}

TEST(ModelWindowInput, UndoWhileDrawingWithCtrlHeldEndsTheDrawingBeforeItsOriginGoes)
{
    InputWorld w;
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    addFlatModel(w);
    ASSERT_TRUE(w.open(QStringLiteral("M3")));
    w.main().cAction(QStringLiteral("actOptionsSuggestCxn"))->setChecked(false);
    w.main().cAction(QStringLiteral("actOptionsSnapConnect"))->setChecked(false);
    takeFirstRelationshipType(w);
    TfrmModel* model = w.model;
    comTDock* dock = model->comTDock1.get();

    // A new task from the tasks section, then a relationship drawn from it with Ctrl held: the
    // tool stays on, drawing from the same origin.
    w.clickButton(w.sidebar("btnSidebarTasks"));
    ASSERT_EQ(w.services().EditMode, 3);
    const QSet<QString> before = occurrenceIds(model);
    w.click(QPoint(560, 490));
    comTObj* made = newOccurrence(model, before);
    ASSERT_TRUE(made);
    const QString madeOcc = made->cObjectOccID;
    w.clickButton(w.sidebar("btnModeConnector"));
    ASSERT_EQ(model->EditMode, 6);
    const size_t links = model->cConnectors().size();
    w.drag(InputWorld::centre(made), InputWorld::centre(w.occurrence(QStringLiteral("SC"))), Qt::ControlModifier);
    ASSERT_EQ(model->cConnectors().size(), links + 1);
    ASSERT_EQ(model->EditMode, 9);
    ASSERT_EQ(dock->cOriginObj, made);

    // Ctrl+Z takes the relationship back and ends the drawing; the second takes the task back.
    ASSERT_TRUE(w.main().cAction(QStringLiteral("actEditUndo"))->isEnabled());
    w.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(model->cConnectors().size(), links);
    EXPECT_EQ(model->EditMode, 0);
    EXPECT_EQ(dock->cOriginObj, nullptr);
    EXPECT_FALSE(dock->cDrawing);
    EXPECT_EQ(dock->cAction, eActStandby);
    EXPECT_TRUE(w.main().cAction(QStringLiteral("actEditRedo"))->isEnabled()) << "the step can be redone";
    w.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.occurrence(madeOcc), nullptr);
    EXPECT_EQ(w.Env.value(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectOccID='%1'").arg(madeOcc)).toInt(), 0);
    // The window paints what is left (a freed origin would be read here).
    const QImage picture = w.grab(QStringLiteral("model_input_undo_while_drawing.png"));
    const QPoint gamma = InputWorld::centre(w.occurrence(QStringLiteral("SC")));
    EXPECT_LT(objtest::FDistance(picture.pixel(gamma + QPoint(0, 30)),
                                 w.services().Methodology.cObjDataDefaultColor(190)), 40);
    // A click on the canvas draws nothing any more.
    w.click(QPoint(900, 500));
    EXPECT_FALSE(dock->cDrawing);
    EXPECT_EQ(model->cConnectors().size(), links);
}

// While Ctrl keeps the tool drawing from the same origin, a pointer moved to within 15 pixels of
// the right or the bottom edge scrolls the view one step (3 pixels at 100 %) for the move; within
// 9 pixels the tool's own edge scroll adds a step. Either way the pointer is pulled back into the
// band, where it rests. The pointer the scroll moved makes the window system report a move of
// its own, which must not scroll and move the pointer again.
TEST(ModelWindowInput, DrawingARelationshipAtTheEdgeScrollsForEachMoveAndThePointerRests)
{
    struct Case
    {
        const char* name;
        bool right;
        int fromEdge;
        int scrolled;
    };
    const Case cases[] = {
        {"right band", true, 12, 3},
        {"right edge", true, 5, 6},
        {"bottom band", false, 12, 3},
        {"bottom edge", false, 5, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputWorld w;
        ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
        // Objects far to the right and far below give the view room to scroll both ways.
        w.addModel("M4", "Wide", 150,
                   {{"SA", "OA", 190, "Alpha", 200, 200, 160, 80},
                    {"SB", "OB", 190, "Beta", 600, 200, 160, 80},
                    {"SC", "OC", 190, "Gamma", 3000, 200, 160, 80},
                    {"SD", "OD", 190, "Delta", 200, 3000, 160, 80}});
        ASSERT_TRUE(w.open(QStringLiteral("M4")));
        w.main().cAction(QStringLiteral("actOptionsSuggestCxn"))->setChecked(false);
        takeFirstRelationshipType(w);
        TfrmModel* model = w.model;
        QScrollBar* bar = c.right ? model->HorzScrollBar : model->VertScrollBar;
        ASSERT_EQ(bar->value(), 0);
        ASSERT_GT(bar->maximum(), 100);
        const int width = model->ClientWidth(), height = model->ClientHeight();

        w.clickButton(w.sidebar("btnModeConnector"));
        ASSERT_EQ(model->EditMode, 6);
        const size_t links = model->cConnectors().size();
        const QPoint beta = InputWorld::centre(w.occurrence(QStringLiteral("SB")));
        w.drag(InputWorld::centre(w.occurrence(QStringLiteral("SA"))), beta, Qt::ControlModifier);
        ASSERT_EQ(model->cConnectors().size(), links + 1);
        ASSERT_EQ(model->EditMode, 9);
        const QPoint to = c.right ? QPoint(width - c.fromEdge, 300) : QPoint(400, height - c.fromEdge);
        for (int step = 1; step <= 3; ++step) {
            w.pointTo(beta + (to - beta) * step / 4, Qt::NoButton, Qt::ControlModifier);
            QApplication::processEvents();
        }
        // What the window system reports after the last move (its own and the scrolls'). A
        // pointer moved back and forth would be reported without end, so the moves are counted
        // and, past a bound, swallowed.
        MoveCounter moves;
        w.pointTo(to, Qt::NoButton, Qt::ControlModifier);
        const auto settle = [&] {
            for (int round = 0; round < 5; ++round)
                QApplication::processEvents();
            return std::make_pair(QCursor::pos() - model->cClientOrigin(), bar->value());
        };
        const auto first = settle();
        EXPECT_LE(moves.Count, 3) << "the moves of the pointer the scroll put back come to an end";
        moves.Count = 0;
        const auto second = settle();
        EXPECT_EQ(second, first) << "the pointer and the view rest";
        EXPECT_EQ(moves.Count, 0);
        const QPoint held = c.right ? QPoint(width - 19, 300) : QPoint(400, height - 19);
        EXPECT_EQ(first.first, held) << "held 16 pixels in, one step back";
        EXPECT_EQ(first.second, c.scrolled);
        EXPECT_EQ(model->EditMode, 9) << "still drawing";
        // The loose end of the relationship being drawn is where the pointer rests.
        const QImage picture = w.grab(QStringLiteral("model_input_edge_drawing_%1.png").arg(QString::fromLatin1(c.name).replace(u' ', u'_')));
        int ink = 0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                ink += qGray(picture.pixel(held + QPoint(dx, dy))) < 200 ? 1 : 0;
        EXPECT_GT(ink, 0) << "the line reaches the pointer";

        w.key(Qt::Key_Escape);
        EXPECT_EQ(model->EditMode, 0);
    }
}

TEST(ModelWindowInput, EditingKeysWhileARelationshipEndIsDraggedLetTheEndGoFirst)
{
    const struct
    {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers keys;
        bool deletes;
        bool selectsAll;
        bool finds;
    } cases[] = {
        {"Del deletes the selected relationship", Qt::Key_Delete, {}, true, false, false},
        {"Ctrl+R selects every relationship", Qt::Key_R, Qt::ControlModifier, false, true, false},
        {"Ctrl+F opens the find dialog", Qt::Key_F, Qt::ControlModifier, false, false, true},
        {"Ctrl+Z undoes", Qt::Key_Z, Qt::ControlModifier, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InputWorld w;
        ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
        addFlatModel(w);
        ASSERT_TRUE(w.open(QStringLiteral("M3")));
        bool findShown = false;
        w.main().OnFindDialogShow = [&findShown](QWidget*) { findShown = true; };
        TfrmModel* model = w.model;
        comTDock* dock = model->comTDock1.get();
        ASSERT_EQ(model->cConnectors().size(), 1u);
        comTCxn* link = model->cConnectors().front();
        comTObj* alpha = w.occurrence(QStringLiteral("SA"));
        comTObj* beta = w.occurrence(QStringLiteral("SB"));

        // Pressed on the relationship and dragged down with the button held: its end moves.
        const QPoint on((alpha->cRight() + beta->Left) / 2, InputWorld::centre(alpha).y());
        w.press(on);
        ASSERT_EQ(model->CurrentCxn, link);
        for (int step = 1; step <= 3; ++step)
            w.pointTo(on + QPoint(0, 40 * step), Qt::LeftButton);
        ASSERT_EQ(model->EditMode, 8);
        ASSERT_EQ(dock->cCxn, link);

        w.key(c.key, c.keys);
        EXPECT_EQ(model->EditMode, 0);
        EXPECT_EQ(dock->cCxn, nullptr);
        EXPECT_EQ(dock->cAction, eActStandby);
        EXPECT_FALSE(dock->cDrawing);
        EXPECT_EQ(findShown, c.finds);
        w.release(on + QPoint(0, 120));
        EXPECT_EQ(model->EditMode, 0) << "the release changes nothing";

        const QImage picture = w.grab(QStringLiteral("model_input_keys_during_end_move.png"));
        const int rows = w.Env.value(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ModelID='M3'")).toInt();
        if (c.deletes) {
            EXPECT_TRUE(model->cConnectors().empty());
            EXPECT_EQ(rows, 0);
            continue;
        }
        ASSERT_EQ(model->cConnectors().size(), 1u);
        EXPECT_TRUE(link->cVisible) << "shown again where it was";
        EXPECT_EQ(link->cOrigin(), alpha);
        EXPECT_EQ(link->cDestiny(), beta);
        EXPECT_EQ(link->cSelected(), c.selectsAll || !c.finds);
        EXPECT_EQ(rows, 1);
        EXPECT_EQ(w.Env.value(QStringLiteral("SELECT ObjectOccIDDestiny FROM dbConnectorOcc WHERE ConnectorOccID='K1-occ'")),
                  QStringLiteral("SB"));
        // The line still runs between the two tasks.
        int ink = 0;
        for (int dy = -2; dy <= 2; ++dy)
            ink += objtest::FIsWhite(picture.pixel(on.x(), on.y() + dy)) ? 0 : 1;
        EXPECT_GT(ink, 0);
    }
}

// A relationship's end dragged by the pointer over the empty canvas is drawn going to the
// nearest object that may take it (named in the status bar): an end event the task is already
// joined to is passed over, however near. Released over the canvas, nothing changes.
TEST(ModelWindowInput, AnEndDraggedOverTheCanvasPassesOverAnObjectTheOtherEndIsJoinedTo)
{
    InputWorld w;
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    w.addModel("M5", "Ends", 150,
               {{"ST", "OT", 190, "Tarea", 100, 100, 160, 80},
                {"SF", "OF", 180, "Fin", 700, 120, 40, 40},
                {"SU", "OU", 180, "Unido", 300, 400, 40, 40},
                {"SL", "OL", 180, "Lejano", 600, 400, 40, 40}},
               {{"KF", "ST", "SF", "OT", "OF"}, {"KU", "ST", "SU", "OT", "OU"}});
    ASSERT_TRUE(w.open(QStringLiteral("M5")));
    TfrmModel* model = w.model;
    comTCxn* link = nullptr;
    for (comTCxn* connector : model->cConnectors())
        if (connector->cConnectorOccID == QStringLiteral("KF-occ"))
            link = connector;
    ASSERT_NE(link, nullptr);
    comTObj* end = w.occurrence(QStringLiteral("SF"));
    comTObj* joined = w.occurrence(QStringLiteral("SU"));

    // Pressed on the relationship next to its destination and dragged below the joined end.
    const QPoint on(end->Left - 20, InputWorld::centre(end).y());
    w.press(on);
    ASSERT_EQ(model->CurrentCxn, link);
    const QPoint over = InputWorld::centre(joined) + QPoint(0, 90);
    for (int step = 1; step <= 4; ++step)
        w.pointTo(on + (over - on) * step / 4, Qt::LeftButton);
    ASSERT_EQ(model->EditMode, 8);
    EXPECT_EQ(model->StatusText, QStringLiteral(" Creando relación con Lejano"));
    // The loose end follows the pointer.
    const QImage picture = w.grab(QStringLiteral("model_input_end_over_canvas.png"));
    int ink = 0;
    for (int dy = -20; dy <= 0; ++dy)
        ink += objtest::FIsWhite(picture.pixel(over.x(), over.y() + dy)) ? 0 : 1;
    EXPECT_GT(ink, 0);

    w.release(over);
    EXPECT_EQ(model->EditMode, 0);
    EXPECT_EQ(link->cDestiny(), end);
    EXPECT_EQ(w.Env.value(QStringLiteral("SELECT ObjectOccIDDestiny FROM dbConnectorOcc WHERE ConnectorOccID='KF-occ'")),
              QStringLiteral("SF"));
}

TEST(ModelWindowInput, ThePaletteStaysBesideOneSelectedObjectOnly)
{
    InputWorld w;
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    ASSERT_TRUE(w.open());
    QFrame* palette = w.main().pnlObjFloating;
    comTObj* first = w.occurrence(QStringLiteral("STASK1"));
    comTObj* second = w.occurrence(QStringLiteral("STASK2"));

    w.click(InputWorld::centre(first));
    ASSERT_TRUE(first->cSelected());
    EXPECT_TRUE(palette->isVisible()) << "beside the one selected task";
    w.click(InputWorld::centre(second), Qt::ControlModifier);
    ASSERT_TRUE(first->cSelected() && second->cSelected());
    EXPECT_EQ(w.main().staPanels[3]->text(), QStringLiteral("2 seleccionados"));
    EXPECT_FALSE(palette->isVisible()) << "two selected";
    // Nothing selected, then one again: the palette returns beside it.
    w.click(QPoint(900, 600));
    ASSERT_FALSE(first->cSelected() || second->cSelected());
    EXPECT_FALSE(palette->isVisible());
    w.click(InputWorld::centre(second));
    EXPECT_TRUE(palette->isVisible());
}

TEST(ModelWindowInput, ThePointerShowsTheToolOfTheMode)
{
    InputWorld w;
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    ASSERT_TRUE(w.open());
    const auto cursorOf = [&](const char* pButton) { return w.sidebar(pButton)->cursor().shape(); };
    ASSERT_NE(cursorOf("btnModeObject"), cursorOf("btnModeEdit"));

    w.clickButton(w.sidebar("btnSidebarTasks"));
    ASSERT_EQ(w.model->EditMode, 3);
    EXPECT_EQ(w.model->cursor().shape(), cursorOf("btnModeObject"));
    w.key(Qt::Key_Escape);
    ASSERT_EQ(w.model->EditMode, 0);
    EXPECT_EQ(w.model->cursor().shape(), cursorOf("btnModeEdit"));
    w.clickButton(w.sidebar("btnModeConnector"));
    ASSERT_EQ(w.model->EditMode, 6);
    EXPECT_EQ(w.model->cursor().shape(), cursorOf("btnModeConnector"));
}

TEST(ModelWindowInput, TheHeaderBandRunsToTheRightmostObject)
{
    InputWorld w;
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    // Process models of this methodology carry the model's header.
    w.Env.exec(QStringLiteral("UPDATE dbModelType SET AutoHeader=1 WHERE ModelType=150"));
    w.reloadMethodology();
    w.main().resize(1900, 1000);
    ASSERT_TRUE(w.open());
    ASSERT_GT(w.canvas->width(), 1400);
    comTObj* header = nullptr;
    for (comTObj* object : w.model->cObjects())
        if (int(object->cObjOccType) == 81)
            header = object;
    ASSERT_TRUE(header);
    // The pool (1120 wide) is the rightmost object; the band goes 35 further.
    const comTObj* pool = w.occurrence(QStringLiteral("SPOOL"));
    EXPECT_EQ(header->cModObjMaxRight, pool->Left + 1120 + 35);

    // The end event dragged right of the pool: the band follows it.
    comTObj* end = w.occurrence(QStringLiteral("SEND"));
    w.drag(InputWorld::centre(end), InputWorld::centre(end) + QPoint(600, 0));
    ASSERT_GT(end->cRight(), pool->Left + 1120);
    EXPECT_EQ(header->cModObjMaxRight, end->cRight() + 35);
    const QImage picture = w.grab(QStringLiteral("model_input_header_band.png"));
    // Its right border stands there, dark on the white beyond the pool.
    const int border = header->Left + header->Width - 1;
    EXPECT_GE(border, end->cRight());
    EXPECT_LT(objtest::FDistance(picture.pixel(border, header->Top + header->Height / 2), 0x404040), 80)
        << objtest::FHex(picture.pixel(border, header->Top + header->Height / 2));
}

}  // namespace modelinputtest
