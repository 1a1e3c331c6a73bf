/*
 * Checks the formatting commands of kClassSmartModel on windows filled in memory: resetting
 * selected objects to their defaults, mirroring neighbours around a pivot, and moving docks to the
 * middle of their side. Each test selects controls, calls a command and then looks at its return
 * value, the control fields, the change marks and, in some tests, the recorded messages. Selection
 * decides what a command touches, so a control must be selected before the call.
 */
#include "editor/kClassSmartModel.h"

#include "SmartModelFixture.h"
#include "methodology/kClassMethodology.h"
#include "util/kfgGeometry.h"

#include <gtest/gtest.h>

using smarttest::addObject;
using smarttest::connect;

// Type 86 has neither a default size nor a default colour. Those two commands refuse it with a
// message each and leave the window unchanged, while border and font are still reset.
TEST(SmartModelDefaults, FreeShapesKeepSizeAndColourButTakeBorderAndFont)
{
    TfrmModel window;
    comTObj* shape = addObject(window, 86, 40, 40);
    shape->cResize(400, 304, 0);
    shape->cColor = 0x010203;
    shape->cBorderSize = 7;
    shape->SetcFontName(QStringLiteral("Arial"));
    shape->SetcSelected(true);
    kClassSmartModel smart;
    smarttest::Messages messages;

    EXPECT_FALSE(smart.cDefaultSizeSelected(&window));
    EXPECT_FALSE(smart.cDefaultColorSelected(&window));
    EXPECT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(shape->cMetaWidth, 400);
    EXPECT_EQ(shape->cColor, 0x010203);
    // Checked before the border and font calls, because those set the flag and would hide a change
    // made by the refused commands.
    EXPECT_FALSE(window.Changed);

    EXPECT_TRUE(smart.cDefaultBorderSelected(&window));
    EXPECT_TRUE(smart.cDefaultFontSelected(&window));
    EXPECT_EQ(shape->cBorderSize, 2);
    EXPECT_EQ(shape->cFontName(), QStringLiteral("Verdana"));
    EXPECT_TRUE(shape->cPositionChanged);
    EXPECT_TRUE(window.Changed);

    messages.shown.clear();
    // The combined command returns true although two of its four parts refuse the shape, so its
    // result does not tell whether each part was applied. The two messages do.
    EXPECT_TRUE(smart.cDefaultAllSelected(&window));
    EXPECT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown.value(0), smart.pMsgSelectObject);

    // Nothing selected: each of the four says so.
    shape->SetcSelected(false);
    messages.shown.clear();
    EXPECT_TRUE(smart.cDefaultAllSelected(&window));
    EXPECT_EQ(messages.shown.size(), 4);
    // Without a window the result is false, unlike the empty selection above, which still gives
    // true.
    EXPECT_FALSE(smart.cDefaultAllSelected(nullptr));
}

TEST(SmartModelDefaults, EachTypeTakesItsMethodologyDefaults)
{
    const kClassMethodology& methodology = objtest::standardMethodology();
    // keepsSize marks the types without a default size. The font values are written out here,
    // whereas colours, sizes and shadow are read from the methodology during the comparison.
    struct Case
    {
        eObjType type;
        bool keepsSize;
        int fontSize;
        TColor fontColor;
    };
    const Case cases[] = {
        {11, false, 11, clBlack},   // activity
        {145, true, 14, clBlack},   // horizontal pool
        {82, true, 19, clWhite},    // title
        {83, true, 14, clWhite},    // subtitle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        TfrmModel window;
        comTObj* object = addObject(window, c.type, 40, 40);
        // From here on the fields get values that differ from the expected defaults, so a field
        // the command skips shows up as a failure. The width is read back after the resize because
        // cResize may not keep 500 exactly.
        object->cResize(500, 400, 30);
        const int width = object->cMetaWidth;
        object->cColor = 0x010203;
        object->cHeadColor = 0x040506;
        object->cBorderLine = psDot;
        object->cBorderSize = 5;
        object->SetcBorderColor(0x070809);
        // Set to the opposite of the default, since a fixed true or false would already be right
        // for some types and prove nothing.
        object->cBorderShadow = !methodology.cObjDataDrawShadow(qint32(c.type));
        object->cFontSize = 40;
        object->cFontColor = 0x0A0B0C;
        object->cFontBold = false;
        object->cFontItalic = true;
        object->SetcSelected(true);
        kClassSmartModel smart;
        smarttest::Messages messages;
        ASSERT_TRUE(smart.cDefaultAllSelected(&window));
        // Only the size of a type without default size is left out, and says so.
        EXPECT_EQ(messages.shown.size(), c.keepsSize ? 1 : 0);

        if (c.keepsSize) {
            EXPECT_EQ(object->cMetaWidth, width);
        } else {
            const QPoint size = methodology.cObjDataDefaultSize(qint32(c.type));
            // The default size is applied after snapping to a grid of 16, so the raw methodology
            // size is not always the resulting one.
            EXPECT_EQ(object->cMetaWidth, kfgSnapToGrid(size.x(), 16));
            EXPECT_EQ(object->cMetaHeight, kfgSnapToGrid(size.y(), 16));
        }
        EXPECT_EQ(object->cColor, methodology.cObjDataDefaultColor(qint32(c.type)));
        // Only the pool has its head colour reset. The other types must keep the value set above,
        // even though their fill colour changes.
        if (c.type == 145)
            EXPECT_EQ(object->cHeadColor, methodology.cObjDataColorLaneHead(145));
        else
            EXPECT_EQ(object->cHeadColor, 0x040506);
        EXPECT_EQ(object->cBorderLine, psSolid);
        EXPECT_EQ(object->cBorderSize, 2);
        EXPECT_EQ(object->cBorderColor(), methodology.cObjDataBorderColor(qint32(c.type)));
        EXPECT_EQ(object->cBorderShadow, methodology.cObjDataDrawShadow(qint32(c.type)));
        EXPECT_EQ(object->cFontSize, c.fontSize);
        EXPECT_EQ(object->cFontColor, c.fontColor);
        EXPECT_TRUE(object->cFontBold);
        EXPECT_FALSE(object->cFontItalic);
    }
}

namespace {

// A selected activity pivot at (400, 400) and a selected organisational unit beside it.
struct SmartFlipScene
{
    TfrmModel window;
    comTObj* pivot = nullptr;
    comTObj* neighbour = nullptr;
    comTCxn* cxn = nullptr;
    SmartFlipScene(int pNeighbourLeft, int pNeighbourTop)
    {
        pivot = addObject(window, 11, 400, 400);
        neighbour = addObject(window, 20, pNeighbourLeft, pNeighbourTop);
        cxn = connect(window, pivot, eDockLeftTop, neighbour, eDockRightMiddle);
        pivot->SetcSelected(true);
        neighbour->SetcSelected(true);
    }
};

}  // namespace

TEST(SmartModelFlip, MirrorsTheNeighbourAndItsDocks)
{
    // A horizontal flip swaps left and right docks, and a vertical one swaps top and bottom. A
    // middle dock has no vertical counterpart, so the neighbour's right middle dock stays as it is
    // in the second case.
    struct Case
    {
        bool horizontal, vertical;
        int origin, destiny;  // the docks afterwards
    };
    const Case cases[] = {
        {true, false, eDockRightTop, eDockLeftMiddle},
        {false, true, eDockLeftBottom, eDockRightMiddle},
        {true, true, eDockRightBottom, eDockLeftMiddle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.origin);
        SmartFlipScene scene(100, 150);
        const comTObj& p = *scene.pivot;
        const comTObj& n = *scene.neighbour;
        // Mirroring keeps the gap to the pivot. With both objects 128 wide, the pivot at 400 and
        // the neighbour at 100, the new Left is 800 + 128 - 100 - 128 = 700, and the gap is 172
        // before and after. The value must be computed before the flip, because n refers to the
        // live control.
        const int expectLeft = c.horizontal ? 2 * p.Left + p.Width - n.Left - n.Width : n.Left;
        const int expectTop = c.vertical ? 2 * p.Top + p.Height - n.Top - n.Height : n.Top;
        kClassSmartModel smart;
        ASSERT_TRUE(smart.cFlipAroundSelected(&scene.window, 11, c.horizontal, c.vertical));
        EXPECT_EQ(n.Left, expectLeft);
        EXPECT_EQ(n.Top, expectTop);
        EXPECT_TRUE(n.cPositionChanged);
        // The pivot is selected too, but it is the axis and must not be marked as moved.
        EXPECT_FALSE(p.cPositionChanged);
        EXPECT_EQ(scene.cxn->cOriginDock, c.origin);
        EXPECT_EQ(scene.cxn->cDestinyDock, c.destiny);
        EXPECT_TRUE(scene.cxn->cPositionChanged);
        EXPECT_TRUE(scene.window.Changed);
        // A second mirroring brings the neighbour back.
        ASSERT_TRUE(smart.cFlipAroundSelected(&scene.window, 11, c.horizontal, c.vertical));
        EXPECT_EQ(n.Left, 100);
        EXPECT_EQ(n.Top, 150);
        EXPECT_EQ(scene.cxn->cOriginDock, eDockLeftTop);
    }
}

TEST(SmartModelFlip, ARefusedAxisStaysOffForTheRestOfTheCall)
{
    // The neighbour far right of a pivot near the left edge would land left of 36.
    SmartFlipScene scene(900, 150);
    // With widths of 128 the neighbour would go to 80 + 128 - 900 - 128 = -820, so the horizontal
    // axis is refused.
    scene.pivot->Left = 40;
    // Taken alone, this object could be flipped: with equal widths it would land at 80 - 20 = 60,
    // which is not left of 36. It stays only because the earlier neighbour has already switched
    // the axis off.
    comTObj* second = addObject(scene.window, 20, 20, 600);
    second->SetcSelected(true);
    comTCxn* later = connect(scene.window, second, eDockRightTop, scene.pivot, eDockBottomLeft);
    const int secondLeft = second->Left;
    kClassSmartModel smart;
    ASSERT_TRUE(smart.cFlipAroundSelected(&scene.window, 11, true, true));
    EXPECT_EQ(scene.neighbour->Left, 900);
    // The vertical axis is still applied. With heights of 80 the new Top is 800 + 80 - 150 - 80 =
    // 650.
    EXPECT_EQ(scene.neighbour->Top, 2 * 400 + scene.pivot->Height - 150 - scene.neighbour->Height);
    // Docks mirrored on the vertical axis only, for this and the later relationship.
    EXPECT_EQ(scene.cxn->cOriginDock, eDockLeftBottom);
    EXPECT_EQ(later->cOriginDock, eDockRightBottom);
    EXPECT_EQ(later->cDestinyDock, eDockTopLeft);
    EXPECT_EQ(second->Left, secondLeft);
}

TEST(SmartModelFlip, WithoutPivotsOrNeighbours)
{
    SmartFlipScene scene(100, 150);
    kClassSmartModel smart;
    smarttest::Messages messages;
    scene.pivot->SetcSelected(false);
    // No selected object of the pivot type gives false and a message. Below, a pivot without a
    // selected neighbour also gives false, but silently and without marking the window.
    EXPECT_FALSE(smart.cFlipAroundSelected(&scene.window, 11, true, false));
    EXPECT_EQ(messages.shown, QStringList{smart.pMsgSelectObject});

    messages.shown.clear();
    scene.pivot->SetcSelected(true);
    scene.neighbour->SetcSelected(false);
    EXPECT_FALSE(smart.cFlipAroundSelected(&scene.window, 11, true, false));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(scene.neighbour->Left, 100);
    EXPECT_FALSE(scene.window.Changed);
}

TEST(SmartModelDocks, SelectedRelationshipsMoveToTheMiddleOfTheirSide)
{
    TfrmModel window;
    comTObj* a = addObject(window, 11, 40, 40);
    comTObj* b = addObject(window, 11, 400, 40);
    // The four docks cover different cases: top left goes to top centre, right bottom to right
    // middle, and bottom right to bottom centre, so the side is kept and only the place on it
    // changes.
    comTCxn* first = connect(window, a, eDockTopLeft, b, eDockRightBottom);
    comTCxn* centre = connect(window, a, eDockCenter, b, eDockBottomRight);
    comTCxn* untouched = connect(window, a, eDockLeftTop, b, eDockLeftTop);
    kClassSmartModel smart;
    EXPECT_FALSE(smart.cResetDockpointsSelected(&window));

    first->SetcSelected(true);
    centre->SetcSelected(true);
    ASSERT_TRUE(smart.cResetDockpointsSelected(&window));
    EXPECT_EQ(first->cOriginDock, eDockTopCenter);
    EXPECT_EQ(first->cDestinyDock, eDockRightMiddle);
    // The centre dock lies on no side and stays, while the other end of the same relationship is
    // still moved.
    EXPECT_EQ(centre->cOriginDock, eDockCenter);
    EXPECT_EQ(centre->cDestinyDock, eDockBottomCenter);
    EXPECT_EQ(untouched->cOriginDock, eDockLeftTop);
    EXPECT_FALSE(untouched->cPositionChanged);
    EXPECT_TRUE(first->cPositionChanged);
    EXPECT_TRUE(window.Changed);
}
