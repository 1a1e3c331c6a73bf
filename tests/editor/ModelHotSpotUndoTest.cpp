// The hot spot (the break point of a relationship's route, BreakX in its row) through undo and
// redo, key moves, scrolls and saves, as the person's input reaches the main window: an undo or a
// redo gives back the hot spot the window showed at that step, a step changes only the hot spots
// of the relationships whose route it changed, and a relationship brought into view by a scroll
// is hit where it is drawn.
#include "app/ModelInputWorld.h"

#include "diagram/kClassPath.h"
#include "editor/FormInsertConnection.h"
#include "editor/kClassEditorServices.h"
#include "editor/kClassUndoStack.h"

#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QWheelEvent>

#include <array>
#include <vector>

namespace modelinputtest {
namespace {

// Every relationship's hot spot, by occurrence id.
QHash<QString, int> hotSpots(const TfrmModel* pModel)
{
    QHash<QString, int> spots;
    for (const comTCxn* c : pModel->cConnectors())
        spots.insert(c->cConnectorOccID, c->cHotSpotPercent());
    return spots;
}

QHash<QString, int> storedHotSpots(InputWorld& pWorld, const QString& pModelID)
{
    QHash<QString, int> spots;
    for (const QString& row : pWorld.Env.table(
             QStringLiteral("SELECT ConnectorOccID, BreakX FROM dbConnectorOcc WHERE ModelID='%1'").arg(pModelID)))
        spots.insert(row.section(u'|', 0, 0), row.section(u'|', 1, 1).toInt());
    return spots;
}

comTCxn* connectorOf(const TfrmModel* pModel, const QString& pOccID)
{
    for (comTCxn* c : pModel->cConnectors())
        if (c->cConnectorOccID == pOccID)
            return c;
    return nullptr;
}

struct HotSpotWorld
{
    explicit HotSpotWorld(const QString& pModel = QStringLiteral("M3"), bool pSuggest = false)
    {
        EXPECT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
        addFlatModel(w);
        addTallModel();
        addZoomModel();
        EXPECT_TRUE(w.open(pModel));
        w.main().cAction(QStringLiteral("actOptionsSuggestCxn"))->setChecked(pSuggest);
        vimotest::onEveryModal<TfrmInsertConnection>(
            &w.main(), [](TfrmInsertConnection* pDialog) { QTest::mouseClick(pDialog->btnSave, Qt::LeftButton); });
        QApplication::processEvents();
    }

    // Model M4: a task in view, and below the view pairs of tasks joined around a corner (from
    // the side of one into the top of the other: a route without a movable segment), stored with
    // hot spot 50.
    void addTallModel()
    {
        w.addModel("M4", "Tall", 150,
                   {{"SMOVE", "OMOVE", 190, "Mover", 400, 480, 160, 80},
                    {"SP1", "OP1", 190, "Pair one", 200, 1100, 160, 80},
                    {"SQ1", "OQ1", 190, "Pair one end", 600, 1250, 160, 80},
                    {"SP2", "OP2", 190, "Pair two", 200, 1400, 160, 80},
                    {"SQ2", "OQ2", 190, "Pair two end", 600, 1550, 160, 80}},
                   {{"KP1", "SP1", "SQ1", "OP1", "OQ1"}, {"KP2", "SP2", "SQ2", "OP2", "OQ2"}});
        w.Env.exec(QStringLiteral("UPDATE dbConnectorOcc SET DockOrigin=%1, DockDestiny=%2, BreakX=50 WHERE ModelID='M4'")
                       .arg(eDockRightMiddle)
                       .arg(eDockTopCenter));
    }

    // Model M5: a relationship from the right side of a small task to the right side of a task
    // left of it and a little higher, stored with hot spot 30, whose route has a movable segment
    // (its ends' pixels at 87.5 % alone would give a detour); a task to move; and a relationship from a task's right side to the left side of a task right of it
    // and lower, whose route has a movable segment (stored with hot spot 50).
    void addZoomModel()
    {
        w.addModel("M5", "Zoomed", 150,
                   {{"SZD", "OZD", 190, "Left task", 400, 400, 160, 80},
                    {"SZO", "OZO", 190, "Small task", 612, 460, 64, 64},
                    {"SZM", "OZM", 190, "Other task", 400, 700, 160, 80},
                    {"SZE", "OZE", 190, "Sender", 900, 200, 160, 80},
                    {"SZF", "OZF", 190, "Receiver", 1200, 320, 160, 80}},
                   {{"KZ", "SZO", "SZD", "OZO", "OZD"}, {"KS", "SZE", "SZF", "OZE", "OZF"}});
        w.Env.exec(QStringLiteral("UPDATE dbConnectorOcc SET DockOrigin=%1, DockDestiny=%1, BreakX=30 "
                                  "WHERE ConnectorOccID='KZ-occ'")
                       .arg(eDockRightMiddle));
    }

    TfrmModel* model() { return w.main().FModelWindow(); }
    const kClassUndoStack& undo() { return w.main().EditorServices.UndoStack; }
    void typed(int pKey, Qt::KeyboardModifiers pKeys = {})
    {
        w.key(pKey, pKeys);
        QApplication::processEvents();
    }
    void undoKey() { typed(Qt::Key_Z, Qt::ControlModifier); }
    void redoKey() { typed(Qt::Key_X, Qt::ControlModifier); }
    bool command(const char* pName)
    {
        QAction* action = w.main().cAction(QLatin1String(pName));
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        QApplication::processEvents();
        return true;
    }

    InputWorld w;
};

}  // namespace

// A task placed from the sidebar with its suggested relationship: the relationship is made with
// the default hot spot of its docks and routed anew where the snap puts the task. Undo and redo,
// and an undo back to the placement after other steps, give back the hot spot the window showed
// after the placement, which the save writes.
TEST(ModelHotSpotUndo, ASuggestedRelationshipComesBackWithTheHotSpotShown)
{
    HotSpotWorld h(QStringLiteral("M3"), true);
    TfrmModel* m = h.model();
    const QSet<QString> before = occurrenceIds(m);
    const size_t links = m->cConnectors().size();
    InputWorld::clickButton(h.w.sidebar("btnSidebarTasks"));
    h.w.click(QPoint(300, 360));
    h.w.key(Qt::Key_Escape);
    QApplication::processEvents();
    comTObj* placed = newOccurrence(m, before);
    ASSERT_TRUE(placed);
    ASSERT_EQ(m->cConnectors().size(), links + 1) << "the suggestion joined the task";
    const QHash<QString, int> shown = hotSpots(m);
    const int placedAt = h.undo().Position;

    // Another step, undone: back to the state just after the placement.
    h.w.click(InputWorld::centre(h.w.occurrence(QStringLiteral("SB"))));
    h.typed(Qt::Key_Right);
    h.undoKey();
    ASSERT_EQ(h.undo().Position, placedAt);
    EXPECT_EQ(hotSpots(m), shown);
    // The placement undone and redone.
    h.undoKey();
    ASSERT_EQ(h.undo().Position, placedAt - 1);
    EXPECT_EQ(m->cConnectors().size(), links);
    h.redoKey();
    ASSERT_EQ(h.undo().Position, placedAt);
    EXPECT_EQ(hotSpots(m), shown);
    ASSERT_TRUE(h.command("actModelSave"));
    EXPECT_EQ(storedHotSpots(h.w, QStringLiteral("M3")), shown);
}

// A BPMN pattern from the canvas menu: its relationships are made with the default hot spots of
// their docks and routed anew where the build then moves their objects. Undo and redo give back
// the hot spots the window showed after the build.
TEST(ModelHotSpotUndo, APatternsRelationshipsComeBackWithTheHotSpotsShown)
{
    const struct
    {
        const char* entry;
        int count;
    } patterns[] = {{"mnuBpmnAndH", 3}, {"mnuBpmnXorOnlyH", 2}, {"mnuBpmnActivityV", 3}};
    for (const auto& pattern : patterns) {
        SCOPED_TRACE(pattern.entry);
        HotSpotWorld h;
        TfrmModel* m = h.model();
        h.w.click(QPoint(700, 420), {}, Qt::RightButton);
        QMenu* menu = m->popBPMN;
        ASSERT_TRUE(menu && m->PopupMenu == menu);
        QAction* entry = menu->findChild<QAction*>(QLatin1String(pattern.entry));
        ASSERT_TRUE(entry && entry->menu());
        const QList<QAction*> counts = entry->menu()->actions();
        ASSERT_GE(counts.size(), pattern.count);
        counts[pattern.count - 1]->trigger();
        menu->hide();
        QApplication::processEvents();
        ASSERT_GT(m->cConnectors().size(), 1u) << "the pattern made its relationships";
        const QHash<QString, int> shown = hotSpots(m);
        const int builtAt = h.undo().Position;
        h.undoKey();
        h.redoKey();
        ASSERT_EQ(h.undo().Position, builtAt);
        EXPECT_EQ(hotSpots(m), shown);
        ASSERT_TRUE(h.command("actModelSave"));
        EXPECT_EQ(storedHotSpots(h.w, QStringLiteral("M3")), shown);
    }
}

// A relationship drawn with the tool, undone, a cut of another object (copy and Delete), then
// undone back to the state just after the relationship was drawn: it has the hot spot it showed.
// The relationship is drawn between pairs of tasks that stand otherwise to each other, so that
// its route takes several shapes.
TEST(ModelHotSpotUndo, ARelationshipOfTheToolComesBackWithItsHotSpotAfterACut)
{
    const struct
    {
        const char* from;
        const char* to;
        const char* cut;
    } pairs[] = {{"SB", "SC", "SA"}, {"SC", "SB", "SA"}, {"SA", "SC", "SB"}, {"SC", "SA", "SB"}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(std::string(pair.from) + " to " + pair.to);
        HotSpotWorld h;
        TfrmModel* m = h.model();
        InputWorld::clickButton(h.w.sidebar("btnModeConnector"));
        h.w.drag(InputWorld::centre(h.w.occurrence(QLatin1String(pair.from))),
                 InputWorld::centre(h.w.occurrence(QLatin1String(pair.to))));
        h.w.key(Qt::Key_Escape);
        QApplication::processEvents();
        ASSERT_EQ(m->cConnectors().size(), 2u);
        const QHash<QString, int> shown = hotSpots(m);
        const int drawnAt = h.undo().Position;
        h.undoKey();
        h.undoKey();
        h.w.click(InputWorld::centre(h.w.occurrence(QLatin1String(pair.cut))));
        ASSERT_TRUE(h.command("actEditCopy"));
        h.typed(Qt::Key_Delete);
        ASSERT_EQ(h.w.occurrence(QLatin1String(pair.cut)), nullptr);
        // Back through the cut to the state after the relationship was drawn.
        for (int guard = 0; guard < 6 && h.undo().Position != drawnAt; ++guard)
            h.undoKey();
        ASSERT_EQ(h.undo().Position, drawnAt);
        ASSERT_EQ(m->cConnectors().size(), 2u);
        EXPECT_EQ(hotSpots(m), shown);
    }
}

// Shift+Down on a selection, after pastes and three undos, takes the view down over
// relationships that the moves do not touch: their hot spots stay, and the save writes them as
// stored.
TEST(ModelHotSpotUndo, AKeyMoveLeavesTheHotSpotsOfRelationshipsItDoesNotTouch)
{
    HotSpotWorld h(QStringLiteral("M4"));
    TfrmModel* m = h.model();
    const QHash<QString, int> stored = storedHotSpots(h.w, QStringLiteral("M4"));
    ASSERT_EQ(stored.value(QStringLiteral("KP1-occ")), 50);
    comTObj* mover = h.w.occurrence(QStringLiteral("SMOVE"));
    h.w.click(InputWorld::centre(mover));
    ASSERT_TRUE(h.command("actEditCopy"));
    for (const QPoint at : {QPoint(800, 200), QPoint(900, 300), QPoint(1000, 400)}) {
        h.w.pointTo(at);
        ASSERT_TRUE(h.command("actEditPasteOccurrence"));
    }
    h.undoKey();
    h.undoKey();
    h.undoKey();
    const QHash<QString, int> before = hotSpots(m);
    h.w.click(InputWorld::centre(mover));
    ASSERT_TRUE(mover->cSelected());
    const int scroll = m->VertScrollBar->value();
    const QRect view(QPoint(0, 0), h.w.canvas->size());
    for (int i = 0; i < 20 && !view.contains(InputWorld::centre(h.w.occurrence(QStringLiteral("SQ2")))); ++i)
        h.typed(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_GT(m->VertScrollBar->value(), scroll) << "the moved selection took the view down";
    ASSERT_TRUE(view.contains(InputWorld::centre(h.w.occurrence(QStringLiteral("SQ2"))))) << "the pairs came into view";
    h.w.grab(QStringLiteral("hot_spot_key_move.png"));
    for (const QString& id : {QStringLiteral("KP1-occ"), QStringLiteral("KP2-occ")}) {
        EXPECT_EQ(hotSpots(m).value(id), before.value(id)) << id.toStdString();
        EXPECT_EQ(hotSpots(m).value(id), 50) << id.toStdString();
    }
    ASSERT_TRUE(h.command("actModelSave"));
    const QHash<QString, int> saved = storedHotSpots(h.w, QStringLiteral("M4"));
    EXPECT_EQ(saved.value(QStringLiteral("KP1-occ")), 50);
    EXPECT_EQ(saved.value(QStringLiteral("KP2-occ")), 50);
}

// A zoom out to 87.5 %, whose pixels alone would give a relationship's route another kind (a
// detour instead of a movable segment): the zoom is a view, so the relationship keeps its kind and
// the hot spot its row holds; a save after a move of another task writes that hot spot, the model
// opened again at that zoom shows it, and back at natural size the route runs where it did.
// (The first save after the open writes every occurrence; the one after the zoom only what changed.)
TEST(ModelHotSpotUndo, AZoomWhosePixelsGiveARouteAnotherKindKeepsTheHotSpotTheRowHolds)
{
    HotSpotWorld h(QStringLiteral("M5"));
    TfrmModel* m = h.model();
    const auto link = [&]() -> comTCxn* { return connectorOf(m, QStringLiteral("KZ-occ")); };
    const auto moveAndSave = [&] {
        h.w.click(InputWorld::centre(h.w.occurrence(QStringLiteral("SZM"))));
        h.typed(Qt::Key_Right);
        ASSERT_TRUE(m->Changed);
        ASSERT_TRUE(h.command("actModelSave"));
    };
    ASSERT_TRUE(link());
    ASSERT_EQ(m->Zoom, 100.0);
    h.w.grab(QStringLiteral("hot_spot_zoom_100.png"));
    EXPECT_EQ(link()->cHotSpotPercent(), 30);
    ASSERT_EQ(link()->cPathType, ePathTypeNormal);
    int count = 0;
    std::array<QPoint, 6> points{};
    link()->cReadPoints(count, points);
    const std::vector<QPoint> natural(points.begin(), points.begin() + count);
    moveAndSave();
    ASSERT_EQ(storedHotSpots(h.w, QStringLiteral("M5")).value(QStringLiteral("KZ-occ")), 30);
    ASSERT_TRUE(h.command("actViewZoomOut"));
    ASSERT_EQ(m->Zoom, 87.5);
    h.w.grab(QStringLiteral("hot_spot_zoom_87.png"));
    {
        kClassPath pixels;
        pixels.cReset();
        pixels.PathType = ePathTypeNormal;
        pixels.cSetEnds(link()->cOrigin(), link()->cOriginDock, link()->cDestiny(), link()->cDestinyDock, 30, 0);
        ASSERT_EQ(pixels.PathType, ePathTypeSpecial) << "the fixture's pixels give a detour at 87.5 %";
    }
    EXPECT_EQ(link()->cPathType, ePathTypeNormal);
    EXPECT_EQ(link()->cHotSpotPercent(), 30);
    EXPECT_FALSE(link()->cPositionChanged);
    moveAndSave();
    EXPECT_EQ(storedHotSpots(h.w, QStringLiteral("M5")).value(QStringLiteral("KZ-occ")), 30);
    ASSERT_TRUE(h.command("actFileRefresh"));
    m = h.model();
    ASSERT_TRUE(m && link());
    EXPECT_EQ(m->Zoom, 87.5);
    EXPECT_EQ(link()->cHotSpotPercent(), 30);
    ASSERT_TRUE(h.command("actViewZoomIn"));
    ASSERT_EQ(m->Zoom, 100.0);
    EXPECT_EQ(link()->cHotSpotPercent(), 30);
    // Both tasks at its ends stand where they stood: the route is the one of the opening, moved
    // with the view.
    link()->cReadPoints(count, points);
    ASSERT_EQ(count, int(natural.size()));
    const QPoint shift = points[0] - natural[0];
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(points[size_t(i)] - shift, natural[size_t(i)]) << "point " << i;
}

// The hot spot of a selected relationship dragged by the mouse. A press and release where it is,
// or a drag away and back, leaves it where it was: the press's "Change HotSpot" step is taken
// back, nothing is written, and the next Ctrl+Z undoes the step before (a task moved by the
// arrow key). A drag that moves it is one step, which Ctrl+Z undoes.
TEST(ModelHotSpotUndo, AHotSpotDragThatLeavesItWhereItWasIsNoStep)
{
    const struct
    {
        const char* Drag;
        std::vector<int> Path;  // pixels along the movable segment, from the hot spot
        bool Moves;
    } cases[] = {
        {"pressed and released", {}, false},
        {"dragged 30 pixels and back", {10, 20, 30, 20, 10, 0}, false},
        {"dragged 30 pixels", {10, 20, 30}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Drag);
        HotSpotWorld h(QStringLiteral("M5"));
        TfrmModel* m = h.model();
        comTCxn* link = connectorOf(m, QStringLiteral("KS-occ"));
        ASSERT_TRUE(link);
        comTObj* other = h.w.occurrence(QStringLiteral("SZM"));
        h.w.click(InputWorld::centre(other));
        // Its place in the work area: an undo may scroll the view.
        const auto otherAt = [&] { return other->Left + m->HorzScrollBar->value(); };
        h.typed(Qt::Key_Right);
        const int otherMoved = otherAt();
        const int count = h.undo().Count, position = h.undo().Position;
        ASSERT_GT(position, 0) << "the key move is a step";
        const QString label = h.undo().Snapshots[size_t(position)].Description;
        // The row told apart from the window: a write of the release shows in it.
        h.w.Env.exec(QStringLiteral("UPDATE dbConnectorOcc SET BreakX=77 WHERE ConnectorOccID='KS-occ'"));

        const auto& points = link->cDrawPoints();
        h.w.click(points[0] + (points[1] - points[0]) / 2);
        ASSERT_TRUE(link->cSelected());
        ASSERT_TRUE(link->cHotSpotExists && link->cHotSpotVisible);
        const int spot = link->cHotSpotPercent();
        const QPoint from(link->cHotSpotPointX, link->cHotSpotPointY);
        const QPoint along = link->cHotSpotVertical ? QPoint(0, 1) : QPoint(1, 0);
        h.w.press(from);
        ASSERT_EQ(m->EditMode, 10) << "the hot spot is being dragged";
        QPoint at = from;
        for (const int pixels : c.Path) {
            at = from + along * pixels;
            h.w.pointTo(at, Qt::LeftButton);
        }
        h.w.release(at);
        EXPECT_EQ(m->EditMode, 0);
        const int stored = storedHotSpots(h.w, QStringLiteral("M5")).value(QStringLiteral("KS-occ"));
        if (c.Moves) {
            EXPECT_NE(link->cHotSpotPercent(), spot);
            EXPECT_EQ(h.undo().Position, position + 1);
            EXPECT_EQ(h.undo().Snapshots[size_t(position)].Description, QStringLiteral("Change HotSpot"));
            EXPECT_EQ(stored, link->cHotSpotPercent());
        } else {
            EXPECT_EQ(link->cHotSpotPercent(), spot);
            EXPECT_EQ(h.undo().Count, count);
            EXPECT_EQ(h.undo().Position, position);
            EXPECT_EQ(h.undo().Snapshots[size_t(position)].Description, label);
            EXPECT_EQ(stored, 77) << "nothing written";
        }
        h.undoKey();
        if (c.Moves) {
            EXPECT_EQ(h.undo().Position, position);
            EXPECT_EQ(link->cHotSpotPercent(), spot) << "the undo takes the drag back";
            EXPECT_EQ(otherAt(), otherMoved);
        } else {
            EXPECT_EQ(h.undo().Position, position - 1);
            EXPECT_LT(otherAt(), otherMoved) << "the undo takes the key move back";
            EXPECT_EQ(link->cHotSpotPercent(), spot);
        }
    }
}

// A relationship out of view when the view scrolls is hit where it is drawn once the scroll has
// brought it in, also by a press that comes before the window painted.
TEST(ModelHotSpotUndo, ARelationshipScrolledIntoViewIsHitWhereItIsDrawn)
{
    HotSpotWorld h(QStringLiteral("M4"));
    TfrmModel* m = h.model();
    comTCxn* link = nullptr;
    for (comTCxn* c : m->cConnectors())
        if (c->cConnectorOccID == QLatin1String("KP1-occ"))
            link = c;
    ASSERT_TRUE(link);
    // The wheel scrolls down until the pair is in view; no paint comes in between.
    const QPoint at(500, 300);
    h.w.pointTo(at);
    for (int notch = 0; notch < 400 && m->VertScrollBar->value() < 850; ++notch) {
        // A turn the drawing area leaves to the window, as Qt passes an unused wheel event on.
        QWheelEvent wheel(QPointF(at), QPointF(h.w.canvas->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m, &wheel);
    }
    ASSERT_GE(m->VertScrollBar->value(), 850);
    const comTObj* origin = link->cOrigin();
    ASSERT_TRUE(QRect(QPoint(0, 0), h.w.canvas->size()).contains(InputWorld::centre(origin)));
    // The route leaves the origin's right side and turns down into the destination's top: the
    // person presses on its first segment, just right of the origin.
    const QPoint on(origin->cRight() + 30, InputWorld::centre(origin).y());
    EXPECT_EQ(m->FCxnAtPoint(on), link) << "the hit test finds it where the window shows it";
    // The pointer goes there and presses; the events come one after the other, with no paint.
    h.w.press(on);
    QTest::mouseRelease(h.w.canvas, Qt::LeftButton, {}, on);
    EXPECT_TRUE(link->cSelected());
    EXPECT_EQ(m->CurrentCxn, link);
}

}  // namespace modelinputtest
