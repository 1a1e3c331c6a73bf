// The spacing option, insert space, lane format and the smart layout commands of the main window,
// driven through their actions on a model loaded from a real repository; moved objects must reach
// the repository with the next save and undo must put them back.
#include "LayoutWorld.h"

#include <gtest/gtest.h>

#include <QMdiSubWindow>

#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>
#include <string>

using layouttest::LayoutWorld;
using layouttest::Occ;

namespace {

// A and B stand on one line, C lies lower and further right. This lets a horizontal and a vertical
// cut through the model catch different objects. The free space between neighbours is 96 pixels
// across.
const std::vector<Occ> kLayoutRow = {{"A", 11, 96, 96, 128, 80}, {"B", 11, 320, 96, 128, 80}, {"C", 11, 544, 240, 128, 80}};

// The chosen level is kept in the Tag property of the spacing button, so setting it there has the
// same effect as choosing it.
void layoutSetLevel(LayoutWorld& pWorld, int pLevel)
{
    pWorld.world.window.findChild<QToolButton*>(QStringLiteral("btnSpacing_Image"))->setProperty("Tag", pLevel);
}

}  // namespace

TEST(LayoutCommands, SpacingDistanceFollowsLevelAndZoom)
{
    LayoutWorld w;
    TfrmModel* window = w.open(20, kLayoutRow);
    ASSERT_NE(window, nullptr);
    // A level is worth 16 pixels at zoom 100 and shrinks with the zoom: level 5 at 50 gives 80 / 2
    // = 40, level 3 at 75 gives 36. Fractions are rounded, 2.5 at zoom 15.625 to 3 and 1.6 at zoom
    // 10 to 2. Zoom 5 still gives 2 and no less. Levels outside 1 to 5, here 0 and 9, count as
    // level 3.
    const struct { double zoom; int level; int expected; } cases[] = {
        {100, 0, 48}, {100, 1, 16}, {100, 2, 32}, {100, 3, 48}, {100, 4, 64}, {100, 5, 80}, {100, 9, 48},
        {12.5, 1, 2}, {10, 1, 2}, {5, 1, 2}, {15.625, 1, 3}, {50, 5, 40}, {75, 3, 36},
    };
    for (const auto& c : cases) {
        window->SetZoom(c.zoom);
        layoutSetLevel(w, c.level);
        EXPECT_EQ(w.world.window.FGetSpacingX(), c.expected) << "zoom " << c.zoom << " level " << c.level;
        EXPECT_EQ(w.world.window.FGetSpacingY(), c.expected) << "zoom " << c.zoom << " level " << c.level;
    }
    layoutSetLevel(w, 0);
    EXPECT_EQ(w.world.window.FGetSpacingLevel(), 3) << "never chosen counts as level 3";
    window->SetZoom(100);
}

TEST(LayoutCommands, SpacingPanelOffersEveryLevelButTheCurrentOne)
{
    LayoutWorld w;
    TfrmMDI& main = w.world.window;
    auto* button = main.findChild<QToolButton*>(QStringLiteral("btnSpacing_Image"));
    ASSERT_NE(button, nullptr);
    const char* const options[] = {"actSpacing_One", "actSpacing_Two", "actSpacing_Three", "actSpacing_Four",
                                   "actSpacing_Five"};
    // No level has been chosen yet. Although that counts as level 3 for the distance, all five
    // options are offered.
    w.action("actSpacing_Image")->trigger();
    ASSERT_TRUE(!main.pnlSidebar_Spacing->isHidden());
    for (const char* option : options)
        EXPECT_TRUE(w.action(option)->isEnabled()) << option;

    w.action("actSpacing_Four")->trigger();
    EXPECT_FALSE(!main.pnlSidebar_Spacing->isHidden());
    EXPECT_EQ(button->property("Tag").toInt(), 4);
    EXPECT_EQ(main.FGetSpacingLevel(), 4);
    // Equal cache keys mean that the spacing button's action shares the icon of the chosen option,
    // not merely a similar one.
    EXPECT_EQ(w.action("actSpacing_Image")->icon().cacheKey(), w.action("actSpacing_Four")->icon().cacheKey());

    // The panel opens from the submenu action as well. Index 3 is level 4, the one chosen above,
    // and it alone is disabled.
    w.action("actSpacing_Submenu")->trigger();
    ASSERT_TRUE(!main.pnlSidebar_Spacing->isHidden());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w.action(options[i])->isEnabled(), i != 3) << options[i];
}

TEST(LayoutCommands, InsertSpaceMovesOnlyObjectsBeyondThePointer)
{
    // The shift is the spacing distance plus a length that follows the zoom. Horizontally at zoom
    // 100 and level 3 it is 48 + 184 = 232, at zoom 50 and level 5 it is 40 + 92 = 132. Vertically
    // the same two cases give 48 + 112 = 160 and 40 + 56 = 96.
    const struct { const char* command; double zoom; int level; QPoint mouse; std::vector<const char*> moved; int shift; } cases[] = {
        {"actInsertSpaceHorizontal", 100, 3, {200, 10}, {"B", "C"}, 232},
        {"actInsertSpaceVertical", 100, 3, {10, 150}, {"C"}, 160},
        {"actInsertSpaceHorizontal", 50, 5, {200, 10}, {"B", "C"}, 132},
        {"actInsertSpaceVertical", 50, 5, {10, 150}, {"C"}, 96},
        // An object whose side lies on the pointer stays.
        {"actInsertSpaceHorizontal", 100, 3, {320, 10}, {"C"}, 232},
        {"actInsertSpaceVertical", 100, 0, {10, 96}, {"C"}, 160},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " zoom " + std::to_string(c.zoom) + " level " + std::to_string(c.level));
        // Each case gets a world of its own, so the history starts empty and the count of two
        // snapshots below holds for every case.
        LayoutWorld w;
        TfrmModel* window = w.open(20, kLayoutRow);
        ASSERT_NE(window, nullptr);
        window->SetZoom(c.zoom);
        layoutSetLevel(w, c.level);
        // The pointer position comes from a replaceable function, so the test needs no real mouse.
        w.world.window.ModelZoom.MousePos = [&c](const TfrmModel*) { return c.mouse; };
        const bool vertical = std::string(c.command).find("Vertical") != std::string::npos;
        // The places are read after the zoom is set, so the expected shift is in the same units as
        // the places it is added to.
        std::map<std::string, int> before;
        for (const char* id : {"A", "B", "C"})
            before[id] = vertical ? w.obj(id)->Top : w.obj(id)->Left;
        ASSERT_TRUE(w.action(c.command)->isEnabled());
        w.action(c.command)->trigger();
        for (const char* id : {"A", "B", "C"}) {
            const bool moves = std::find_if(c.moved.begin(), c.moved.end(),
                                            [id](const char* m) { return std::string(m) == id; }) != c.moved.end();
            EXPECT_EQ(vertical ? w.obj(id)->Top : w.obj(id)->Left, before[id] + (moves ? c.shift : 0)) << id;
            // Only objects that really moved may be marked, since the mark decides what the next
            // save writes.
            EXPECT_EQ(w.obj(id)->cPositionChanged, moves) << id;
        }
        EXPECT_TRUE(window->Changed);
        ASSERT_EQ(w.snapshots(), 2);
        window->SetZoom(100);
    }
}

TEST(LayoutCommands, InsertedSpaceIsSavedAndUndone)
{
    LayoutWorld w;
    TfrmModel* window = w.open(20, kLayoutRow, {{"B", "C"}});
    ASSERT_NE(window, nullptr);
    // The pointer at 200 lies between A at 96 and B at 320, so B and C move by 232 and A stays.
    w.world.window.ModelZoom.MousePos = [](const TfrmModel*) { return QPoint(200, 10); };
    w.action("actInsertSpaceHorizontal")->trigger();
    ASSERT_EQ(w.obj("C")->Left, 544 + 232);
    EXPECT_TRUE(window->cConnectors().front()->cPositionChanged) << "the relationship of a moved object is saved too";
    ASSERT_TRUE(window->cDBModelSave());
    // A keeps its stored place; B goes from 320 to 552 and C from 544 to 776, with their vertical
    // places untouched.
    EXPECT_EQ(w.storedPlace("A"), QStringLiteral("96,96"));
    EXPECT_EQ(w.storedPlace("B"), QStringLiteral("552,96"));
    EXPECT_EQ(w.storedPlace("C"), QStringLiteral("776,240"));

    // The undo also works after the save and brings the model window back to the places from
    // before the insertion.
    w.world.window.EditorServices.UndoStack.cUndo(window);
    EXPECT_EQ(w.obj("B")->Left, 320);
    EXPECT_EQ(w.obj("C")->Left, 544);
}

TEST(LayoutCommands, InsertSpaceRefusesWithoutPointerOrObjectsBeyond)
{
    LayoutWorld w;
    TfrmModel* window = w.open(20, kLayoutRow);
    ASSERT_NE(window, nullptr);
    window->Changed = false;
    // A negative coordinate means that the pointer is outside the model. One negative coordinate
    // is enough: x in the first call, y in the second. Each refusal names the shortcut of its own
    // command.
    QPoint mouse(-5, 40);
    w.world.window.ModelZoom.MousePos = [&mouse](const TfrmModel*) { return mouse; };
    w.action("actInsertSpaceVertical")->trigger();
    ASSERT_EQ(w.Messages.size(), 1);
    EXPECT_EQ(w.Messages[0],
              QStringLiteral("Para utilizar correctamente esta funcionalidad:\r\n\r\na) Coloque el cursor en la "
                             "posición deseada en el modelo\r\n\r\nb) Active la funcionalidad mediante el shortcut "
                             "Shift+V"));
    mouse = QPoint(40, -1);
    w.action("actInsertSpaceHorizontal")->trigger();
    ASSERT_EQ(w.Messages.size(), 2);
    EXPECT_TRUE(w.Messages[1].endsWith(QStringLiteral("shortcut Shift+H")));
    // This pointer is valid but lies beyond all objects. Nothing can move, so the command ends
    // silently, with no message, snapshot or change mark.
    mouse = QPoint(5000, 10);
    w.action("actInsertSpaceHorizontal")->trigger();
    EXPECT_EQ(w.Messages.size(), 2);
    EXPECT_EQ(w.world.window.EditorServices.UndoStack.cGetCount(), 0);
    EXPECT_FALSE(window->Changed);
    EXPECT_EQ(w.obj("C")->Left, 544);
}

TEST(LayoutCommands, LaneFormatRunsOnlyForOneOrientationAndCanBeUndone)
{
    {
        SCOPED_TRACE("horizontal lanes only");
        LayoutWorld w;
        // The lane starts at 400,400, away from both activities, so the reformat has to move or
        // resize it to enclose them.
        TfrmModel* window = w.open(20, {{"L1", 146, 400, 400, 480, 160, 32}, {"A", 11, 96, 96, 128, 80},
                                        {"B", 11, 320, 96, 128, 80}});
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(w.action("actFormatHorzLanes")->isEnabled());
        // Type 146 is a horizontal lane and 147, used further down, a vertical one. Only the
        // action matching the lanes in the model is offered.
        ASSERT_FALSE(w.action("actFormatVertLanes")->isEnabled());
        // A lane's extent at 100 % is its logical size; its control covers only the header.
        const auto laneRect = [&w] {
            const comTObj* l = w.obj("L1");
            return QRect(l->Left, l->Top, l->cMetaWidth, l->cMetaHeight);
        };
        const QRect lane = laneRect();
        w.world.window.FLanesReformat();
        EXPECT_EQ(w.world.window.EditorServices.UndoStack.cGetCount(), 2) << "before and after";
        const QRect fitted = laneRect();
        EXPECT_NE(fitted, lane);
        for (const char* id : {"A", "B"})
            EXPECT_TRUE(fitted.contains(QRect(w.obj(id)->Left, w.obj(id)->Top, w.obj(id)->Width, w.obj(id)->Height)))
                << id;
        EXPECT_TRUE(window->Changed);
        for (comTCxn* connector : window->cConnectors())
            EXPECT_FALSE(connector->cSelected());
        EXPECT_FALSE(w.header()->cPositionChanged) << "the header has no row the save could write";
        ASSERT_TRUE(window->cDBModelSave()) << "every marked row exists";
        // The stored position does not depend on scrolling, while Top does. The scroll bar value
        // is added to get from one to the other.
        EXPECT_EQ(w.value(QStringLiteral("SELECT PositionY FROM dbObjectOcc WHERE ObjectOccID='L1'")).toInt(),
                  w.obj("L1")->Top + window->VertScrollBar->value());
        w.world.window.EditorServices.UndoStack.cUndo(window);
        EXPECT_EQ(laneRect(), lane);
    }
    {
        SCOPED_TRACE("both orientations");
        LayoutWorld w;
        TfrmModel* window = w.open(20, {{"L1", 146, 400, 400, 480, 160, 32}, {"L2", 147, 32, 600, 160, 480, 32},
                                        {"A", 11, 96, 96, 128, 80}});
        ASSERT_NE(window, nullptr);
        window->Changed = false;
        // With lanes of both orientations the command does nothing, not even a snapshot, although
        // it is called directly here.
        w.world.window.FLanesReformat();
        EXPECT_EQ(w.world.window.EditorServices.UndoStack.cGetCount(), 0);
        EXPECT_FALSE(window->Changed);
        EXPECT_EQ(w.obj("L1")->Top, 400);
    }
}

TEST(LayoutCommands, NormaliseMovesRelationshipEndsToTheSideMiddle)
{
    LayoutWorld w;
    TfrmModel* window = w.open(20, kLayoutRow, {{"A", "B"}});
    ASSERT_NE(window, nullptr);
    comTCxn* connector = window->cConnectors().front();
    // Both ends start one dock away from the middle of their side: 3 goes to 4 and 14 to 13. The
    // value 5 further down shows that the other direction ends at 4 as well.
    connector->cOriginDock = 3;
    connector->cDestinyDock = 14;
    connector->SetcSelected(true);
    // The connector was selected directly in the model, so the actions have to be brought up to
    // date before their state is checked.
    w.world.window.FUpdateActions();
    ASSERT_TRUE(w.action("actObjFormatResetDockpoints")->isEnabled());
    w.action("actObjFormatResetDockpoints")->trigger();
    EXPECT_EQ(connector->cOriginDock, 4);
    EXPECT_EQ(connector->cDestinyDock, 13);
    EXPECT_TRUE(connector->cPositionChanged);
    ASSERT_EQ(w.snapshots(), 2);
    // A second run on the same history carries the command's label.
    connector->cOriginDock = 5;
    w.action("actObjFormatResetDockpoints")->trigger();
    // The second run adds one state to the two from the first.
    EXPECT_EQ(connector->cOriginDock, 4);
    EXPECT_EQ(w.snapshots(), 3);
    EXPECT_EQ(w.lastCommandLabel(), QStringLiteral("Undo Smart action"));
}

TEST(LayoutCommands, SuggestionNeedsExactlyOneSelectedObject)
{
    LayoutWorld w;
    TfrmModel* window = w.open(20, kLayoutRow, {{"A", "B"}});
    ASSERT_NE(window, nullptr);
    w.select({"A", "B"});
    // The handler is called directly to show that it checks the selection itself. It must leave no
    // snapshot, no moved object and nothing in the smart model's list.
    w.world.window.actSuggestHorizontalExecute(nullptr);
    EXPECT_EQ(w.world.window.EditorServices.UndoStack.cGetCount(), 0);
    EXPECT_EQ(w.obj("B")->Left, 320);
    EXPECT_TRUE(w.world.window.EditorServices.SmartModel.pList->isEmpty());

    w.select({"A"});
    ASSERT_TRUE(w.action("actSuggestHorizontal")->isEnabled());
    // B stood 96 pixels right of A and is drawn in to the spacing distance of 48: 96 + 128 + 48 =
    // 272. The list must be empty again afterwards, so that nothing is carried into the next
    // command.
    w.action("actSuggestHorizontal")->trigger();
    EXPECT_EQ(w.world.window.EditorServices.UndoStack.cGetCount(), 2);
    EXPECT_EQ(w.obj("B")->Left, 96 + 128 + 48) << "the successor right of A at the level-3 distance";
    EXPECT_TRUE(w.obj("B")->cPositionChanged);
    EXPECT_TRUE(w.world.window.EditorServices.SmartModel.pList->isEmpty());
    ASSERT_TRUE(window->cDBModelSave());
    EXPECT_EQ(w.storedPlace("B"), QStringLiteral("272,96"));
}

TEST(LayoutCommands, TransposeTwiceGivesBackEveryPlaceAndSize)
{
    LayoutWorld w;
    TfrmModel* window = w.open(20, kLayoutRow);
    ASSERT_NE(window, nullptr);
    // Places are kept by occurrence id, for all objects of the window and not only the three of
    // the model.
    std::map<QString, QRect> before;
    for (comTObj* object : window->cObjects())
        before[object->cObjectOccID] = QRect(object->Left, object->Top, object->Width, object->Height);
    // Transposing swaps left with top and width with height: C goes from 544,240 with 128 by 80 to
    // 240,544 with 80 by 128. No snapshot is taken; running the command again is the way back.
    w.world.window.HaldTransposeFlowClick(nullptr);
    EXPECT_EQ(w.obj("C")->Left, 240);
    EXPECT_EQ(w.obj("C")->Top, 544);
    EXPECT_EQ(w.obj("C")->Width, 80);
    EXPECT_EQ(w.world.window.EditorServices.UndoStack.cGetCount(), 0);
    EXPECT_FALSE(w.header()->cPositionChanged);
    ASSERT_TRUE(window->cDBModelSave());
    EXPECT_EQ(w.storedPlace("C"), QStringLiteral("240,544"));
    w.world.window.HaldTransposeFlowClick(nullptr);
    for (comTObj* object : window->cObjects())
        EXPECT_EQ(QRect(object->Left, object->Top, object->Width, object->Height), before[object->cObjectOccID])
            << object->cObjectOccID.toStdString();
}

TEST(LayoutCommands, SmartCommandsWithoutModelOrPivotSayWhy)
{
    LayoutWorld w;
    // No model is open yet. Each of the four handlers must report this once and return before it
    // touches a model window.
    w.world.window.actAdjustFlipAllExecute(nullptr);
    w.world.window.HaldTransposeFlowClick(nullptr);
    w.world.window.actSuggestVerticalExecute(nullptr);
    w.world.window.actAdjustObjectOverlapExecute(nullptr);
    ASSERT_EQ(w.Messages.size(), 4);
    for (const QString& message : w.Messages)
        EXPECT_EQ(message, QStringLiteral("Open a model before run this routine"));

    TfrmModel* window = w.open(20, {{"A", 11, 400, 96, 128, 80}, {"E", 13, 600, 96, 48, 48}}, {{"A", "E"}});
    ASSERT_NE(window, nullptr);
    // The event alone gives the flip no object to mirror around, so the command is refused. Its
    // first snapshot was already taken by then and stays in the history.
    w.select({"E"});
    w.world.window.actAdjustFlipHorizontalExecute(nullptr);
    ASSERT_EQ(w.Messages.size(), 5);
    EXPECT_TRUE(w.Messages[4].contains(QStringLiteral("Please select at least one object to use this function.")));
    EXPECT_EQ(w.world.window.EditorServices.UndoStack.cGetCount(), 1) << "the refused flip keeps only its before-snapshot";

    w.select({"A", "E"});
    w.world.window.actAdjustFlipHorizontalExecute(nullptr);
    EXPECT_LT(w.obj("E")->Left, w.obj("A")->Left) << "the event is mirrored to the activity's other side";
    EXPECT_TRUE(w.obj("E")->cPositionChanged);
    // The gap between the activity's right side at 528 and the event at 600 is 72. On the other
    // side the event's right side comes to 400 - 72 = 328, and with a width of 48 its left is 280.
    EXPECT_EQ(w.obj("E")->Left, 280);
    EXPECT_EQ(w.snapshots(), 2);
}

namespace {

// The objects overlap vertically in part, and C is larger than the others. Alignment by right or
// bottom side therefore gives C a different place from A and B.
const std::vector<Occ> kAlignModel = {{"A", 11, 96, 96, 128, 80}, {"B", 11, 400, 160, 128, 80}, {"C", 11, 544, 240, 160, 96}};

}  // namespace

TEST(LayoutCommands, AlignAndSpaceGiveThePlacesOfTheTable)
{
    // Right: the outermost side is 704, so A and B go to 576 and C stays at 544. Spacing sets the
    // level-3 distance behind each object: 96 + 128 + 48 = 272. Distributing keeps the outer two
    // and evens out the gaps. Vertically the heights sum to 256 in a span of 240, so each gap is
    // -8 and B lands at 96 + 80 - 8 = 168.
    const struct { const char* command; QPoint a, b, c; const char16_t* hint; } cases[] = {
        {"actToolsAlignLeft", {96, 96}, {96, 160}, {96, 240}, u"Alinear a la izquierda"},
        {"actToolsAlignRight", {576, 96}, {576, 160}, {544, 240}, u"Alinear a la derecha"},
        {"actToolsAlignTop", {96, 96}, {400, 96}, {544, 96}, u"Alinear arriba"},
        {"actToolsAlignBottom", {96, 256}, {400, 256}, {544, 240}, u"Alinear abajo"},
        {"actToolsSpaceHorizontally", {96, 96}, {272, 160}, {448, 240}, u"Espaciar horizontalmente"},
        {"actToolsSpaceVertically", {96, 96}, {400, 224}, {544, 352}, u"Espaciar verticalmente"},
        {"actToolsDistributeHorizontally", {96, 96}, {320, 160}, {544, 240}, u"Distribuir horizontalmente"},
        {"actToolsDistributeVertically", {96, 96}, {400, 168}, {544, 240}, u"Distribuir verticalmente"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        LayoutWorld w;
        TfrmModel* window = w.open(20, kAlignModel);
        ASSERT_NE(window, nullptr);
        w.select({"A", "B", "C"});
        ASSERT_TRUE(w.action(c.command)->isEnabled());
        w.action(c.command)->trigger();
        EXPECT_EQ(QPoint(w.obj("A")->Left, w.obj("A")->Top), c.a);
        EXPECT_EQ(QPoint(w.obj("B")->Left, w.obj("B")->Top), c.b);
        EXPECT_EQ(QPoint(w.obj("C")->Left, w.obj("C")->Top), c.c);
        EXPECT_EQ(w.snapshots(), 2);
        // The status text is the command's hint behind two blanks.
        EXPECT_EQ(w.status(), QStringLiteral("  ") + QString::fromUtf16(c.hint));
        EXPECT_TRUE(window->Changed);

        // The new places reach the repository, and undo gives the old ones back.
        ASSERT_TRUE(window->cDBModelSave());
        EXPECT_EQ(w.storedPlace("B"), QStringLiteral("%1,%2").arg(c.b.x()).arg(c.b.y()));
        w.world.window.EditorServices.UndoStack.cUndo(window);
        EXPECT_EQ(QPoint(w.obj("B")->Left, w.obj("B")->Top), QPoint(400, 160));
    }
}

TEST(LayoutCommands, CentreAlignmentFollowsTheFirstSelectedObject)
{
    for (const bool middle : {false, true}) {
        SCOPED_TRACE(middle ? "middle" : "centre");
        LayoutWorld w;
        TfrmModel* window = w.open(20, kAlignModel);
        ASSERT_NE(window, nullptr);
        w.select({"A", "B", "C"});
        // The reference is marked by hand after the selection. C is taken, not A, so that the test
        // fails if the command simply uses the first object in the list.
        w.obj("C")->cFirstSelected = true;
        const QPoint reference(w.obj("C")->Left + w.obj("C")->Width / 2, w.obj("C")->Top + w.obj("C")->Height / 2);
        w.action(middle ? "actToolsAlignMiddle" : "actToolsAlignCenter")->trigger();
        for (const char* id : {"A", "B", "C"}) {
            const comTObj* o = w.obj(id);
            const int centre = middle ? o->Top + o->Height / 2 : o->Left + o->Width / 2;
            // One pixel of tolerance allows for the rounding when sizes are halved. C's centre is
            // at 624,288.
            EXPECT_NEAR(centre, middle ? reference.y() : reference.x(), 1) << id;
            EXPECT_TRUE(o->cPositionChanged) << id;
        }
        EXPECT_EQ(w.lastCommandLabel(), QStringLiteral("Original model"));
        EXPECT_EQ(w.snapshots(), 2);
    }
}

TEST(LayoutCommands, RefusedSpacingKeepsOnlyTheBeforeSnapshot)
{
    LayoutWorld w;
    TfrmModel* window = w.open(20, kAlignModel);
    ASSERT_NE(window, nullptr);
    w.select({"A"});
    EXPECT_FALSE(w.action("actToolsSpaceHorizontally")->isEnabled());
    // The action is disabled for one object, so the handler is called directly. It shows its hint
    // and takes the first snapshot before it refuses, and both remain.
    w.world.window.actToolsSpaceHorizontallyExecute(w.action("actToolsSpaceHorizontally"));
    ASSERT_EQ(w.Messages.size(), 1);
    EXPECT_TRUE(w.Messages[0].contains(QStringLiteral("dos o más objetos")));
    EXPECT_EQ(w.snapshots(), 1);
    EXPECT_EQ(w.obj("A")->Left, 96);
    EXPECT_EQ(w.status(), QStringLiteral("  Espaciar horizontalmente"));

    // Without a model window nothing happens at all.
    w.world.window.Services.pModelWindow = nullptr;
    w.world.window.actToolsAlignLeftExecute(w.action("actToolsAlignLeft"));
    EXPECT_EQ(w.snapshots(), 1);
    // The model window is put back before the world is torn down.
    w.world.window.Services.pModelWindow = window;
}

TEST(LayoutCommands, AlignmentIsOfferedOnlyForTwoAndDistributionForThreeObjects)
{
    LayoutWorld w;
    TfrmModel* window = w.open(20, kAlignModel);
    ASSERT_NE(window, nullptr);
    // Aligning and spacing need two objects. Distributing needs three, because the outer two stay
    // and only those between them can move.
    const struct { std::initializer_list<const char*> selected; bool align; bool distribute; } cases[] = {
        {{"A"}, false, false}, {{"A", "B"}, true, false}, {{"A", "B", "C"}, true, true}};
    for (const auto& c : cases) {
        w.select(c.selected);
        SCOPED_TRACE(c.selected.size());
        for (const char* name : {"actToolsAlignLeft", "actToolsAlignMiddle", "actToolsSpaceVertically"})
            EXPECT_EQ(w.action(name)->isEnabled(), c.align) << name;
        for (const char* name : {"actToolsDistributeHorizontally", "actToolsDistributeVertically"})
            EXPECT_EQ(w.action(name)->isEnabled(), c.distribute) << name;
        // Inserting space works from the pointer and not from the selection, so it is offered in
        // every case.
        EXPECT_TRUE(w.action("actInsertSpaceHorizontal")->isEnabled());
    }
}

TEST(LayoutCommands, InsertedSpaceShowsInThePicture)
{
    LayoutWorld w;
    TfrmModel* window = w.open(20, kLayoutRow);
    ASSERT_NE(window, nullptr);
    window->resize(1200, 800);
    // The pointer at 460 lies just right of B, whose right side is at 448, so only C moves, from
    // 544 to 776.
    w.world.window.ModelZoom.MousePos = [](const TfrmModel*) { return QPoint(460, 10); };
    w.action("actInsertSpaceHorizontal")->trigger();
    ASSERT_EQ(w.obj("C")->Left, 776);
    // The picture of a large model window, whatever room the main window's panels leave.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        // A maximised or minimised frame is put into its normal state first, so that the new size
        // takes effect. The picture must reach beyond x = 880 for the last area counted below.
        frame->showNormal();
        frame->resize(1400, 900);
    }
    const QImage picture = window->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    picture.save(QStringLiteral("LayoutCommands_InsertedSpace.png"));
    // Where C stood is empty paper now; where it went, it is drawn.
    const auto inked = [&picture](int pX, int pY) {
        // Counts the pixels that are not pure white in an area of 81 by 41 around the point, which
        // fits inside an object of 128 by 80.
        int count = 0;
        for (int y = pY - 20; y <= pY + 20; ++y)
            for (int x = pX - 40; x <= pX + 40; ++x)
                count += picture.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
        return count;
    };
    // The points are the centres of the objects: 544 + 64 = 608 for C's old place, 776 + 64 = 840
    // for its new one and 320 + 64 = 384 for B. The old place must not hold a single coloured
    // pixel, so leftovers of the former drawing would show.
    EXPECT_EQ(inked(608, 280), 0);
    EXPECT_GT(inked(840, 280), 200);
    EXPECT_GT(inked(384, 136), 200) << "B, left of the pointer, is still drawn where it was";
}
