/*
 * Pins the numeric object type codes to the answers of the kfg classification functions, mostly at
 * the codes where one range ends and the next begins. Predicates are checked one by one, while
 * families, base codes, layers and fonts run through tables whose failures print the offending
 * code. The last tests cover codes outside the known ranges and the two-flag style codes. The
 * functions are called with plain values, so no database or setup is involved and the tests can
 * run in any order.
 */
#include "repository/kfgObjectTypes.h"

#include <gtest/gtest.h>

TEST(ObjectTypes, PredicatesOnEdgeCodes)
{
    // The second argument widens the answer: 11 counts as a task only with true, 190 counts even
    // with false, and 136 stays out even with true, just past 135, which still has family 2.
    EXPECT_FALSE(kfgIsObjTask(11, false));
    EXPECT_TRUE(kfgIsObjTask(11, true));
    EXPECT_TRUE(kfgIsObjTask(236, true));
    EXPECT_TRUE(kfgIsObjTask(190, false));
    EXPECT_FALSE(kfgIsObjTask(136, true));

    EXPECT_TRUE(kfgIsObjEvent(13));
    EXPECT_TRUE(kfgIsObjEvent(237));
    EXPECT_FALSE(kfgIsObjBpmnEvent(13));
    EXPECT_FALSE(kfgIsObjBpmnEvent(237));
    // The joint predicate is not the union of the single ones: 13 is an event and yet fails here.
    EXPECT_FALSE(kfgIsObjEventOrGateway(13));
    EXPECT_TRUE(kfgIsObjEventOrGateway(15));
    EXPECT_TRUE(kfgIsObjEventOrGateway(216));

    // 169 sits in a gap between 168 (family 6) and 170 (family 7), so it must fall into no event
    // range and get family 0.
    EXPECT_FALSE(kfgIsObjStartEvent(169));
    EXPECT_FALSE(kfgIsObjIntermediateEvent(169));
    EXPECT_FALSE(kfgIsObjEndEvent(169));
    EXPECT_FALSE(kfgIsObjEvent(169));
    EXPECT_TRUE(kfgIsObjBpmnEvent(170));
    EXPECT_TRUE(kfgIsObjBpmnEvent(189));
    EXPECT_EQ(kfgGetObjFamily(169), 0);
    EXPECT_EQ(kfgGetObjFamily(214), 7);
    EXPECT_EQ(kfgGetObjBaseType(214), 170u);

    EXPECT_TRUE(kfgIsTypedTask(131, 195));
    EXPECT_FALSE(kfgIsTypedTask(190, 190));
    EXPECT_TRUE(kfgIsObjProcess(232));
    // 232 passes the process predicate but not the one that also names interfaces, so neither can
    // replace the other.
    EXPECT_FALSE(kfgIsObjProcessOrInterface(232));
    EXPECT_TRUE(kfgIsObjProcessOrInterface(14));
    EXPECT_TRUE(kfgIsObjBranchPoint(91));
    EXPECT_TRUE(kfgIsModActivityFlow(235));
    EXPECT_FALSE(kfgIsModActivityFlow(237));
}

TEST(ObjectTypes, FamiliesAndBaseCodes)
{
    // Codes of one family need not be adjacent: 207 goes back to base 160 while its neighbour 208
    // goes to 170. A code without a family, such as 20 or 300, gets family 0 and is its own base.
    const struct { eObjType type; int family; eObjType base; } cases[] = {
        {5, 1, 5}, {233, 1, 233}, {11, 2, 11}, {135, 2, 130}, {197, 2, 190}, {236, 2, 236},
        {13, 3, 13}, {237, 3, 237}, {14, 4, 14}, {238, 4, 238}, {15, 5, 15}, {92, 5, 92},
        {156, 5, 150}, {168, 6, 160}, {207, 6, 160}, {179, 7, 170}, {208, 7, 170},
        {216, 7, 170}, {189, 8, 180}, {211, 8, 180}, {213, 8, 180}, {20, 0, 20}, {300, 0, 300},
        {0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kfgGetObjFamily(c.type), c.family) << c.type;
        EXPECT_EQ(kfgGetObjBaseType(c.type), c.base) << c.type;
    }
}

TEST(ObjectTypes, TaskKindIndex)
{
    // Starts at 99 so that the -1 below proves the failing call writes the index. Kinds count from
    // 191, so 197 gives 6, and the base code 190 has none.
    int index = 99;
    EXPECT_FALSE(kfgGetTaskKindIndex(190, index));
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(kfgGetTaskKindIndex(197, index));
    EXPECT_EQ(index, 6);
    EXPECT_TRUE(kfgGetTaskKindIndex(191, index));
    EXPECT_EQ(index, 0);
}

TEST(ObjectTypes, LayersZOrderAndFonts)
{
    // 202 and the unknown 300 share one set of defaults: layer 50, z-order 3000, size 11, black.
    const struct { eObjType type; bool shapeOrTitle, shape, resizable, container; int layer, zorder, fontSize; TColor fontColor; } cases[] = {
        {81, true, false, false, false, 50, 3000, 11, clBlack},
        {82, true, false, true, false, 40, 1000, 19, clWhite},
        {83, true, false, true, false, 40, 1000, 14, clWhite},
        {85, true, false, true, false, 40, 1000, 14, clWhite},
        {86, true, true, true, false, 40, 1000, 11, clBlack},
        {90, false, false, false, false, 50, 3000, 11, clBlack},
        {109, true, true, true, false, 40, 1000, 11, clBlack},
        {142, false, false, true, false, 30, 700, 11, clBlack},
        {145, false, false, false, true, 10, 100, 14, clBlack},
        {148, false, false, false, true, 20, 400, 14, clBlack},
        {200, false, false, false, true, 10, 100, 14, clBlack},
        {201, false, false, false, true, 20, 400, 14, clBlack},
        {202, false, false, false, false, 50, 3000, 11, clBlack},
        {244, false, false, false, true, 10, 100, 14, clBlack},
        {246, false, false, false, true, 20, 400, 14, clBlack},
        {300, false, false, false, false, 50, 3000, 11, clBlack},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kfgIsObjShapeOrTitle(c.type), c.shapeOrTitle) << c.type;
        EXPECT_EQ(kfgIsObjShape(c.type), c.shape) << c.type;
        EXPECT_EQ(kfgIsObjFreeResizable(c.type), c.resizable) << c.type;
        EXPECT_EQ(kfgIsObjPoolOrLane(c.type), c.container) << c.type;
        EXPECT_EQ(kfgGetObjLayer(c.type), c.layer) << c.type;
        EXPECT_EQ(kfgGetObjZOrderBase(c.type), c.zorder) << c.type;
        EXPECT_EQ(kfgGetObjDefaultFontSize(c.type), c.fontSize) << c.type;
        EXPECT_EQ(kfgGetObjDefaultFontColor(c.type), c.fontColor) << c.type;
    }
}

TEST(ObjectTypes, OutOfRangeCodesAnswerFalse)
{
    for (eObjType type : {247u, 300u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(kfgIsObjProcess(type));
        EXPECT_FALSE(kfgIsObjTask(type, true));
        EXPECT_FALSE(kfgIsObjGateway(type));
        EXPECT_FALSE(kfgIsObjEvent(type));
        EXPECT_FALSE(kfgIsObjNameOptional(type));
        EXPECT_FALSE(kfgIsObjPoolOrLane(type));
        EXPECT_FALSE(kfgIsTypedTask(type, type));
    }
}

TEST(ObjectTypes, StyleCodesRoundTrip)
{
    for (int code = 1; code <= 4; ++code) {
        bool a = false, b = false;
        ASSERT_TRUE(kfgBorderStyleDecode(code, a, b));
        EXPECT_EQ(kfgBorderStyleCode(a, b), code);
        ASSERT_TRUE(kfgFontStyleDecode(code, a, b));
        EXPECT_EQ(kfgFontStyleCode(a, b), code);
    }
    // The two codings order their flags differently: second flag alone is 3 for borders but 4 for
    // fonts. The loop above would still pass if encoder and decoder were changed together, so
    // fixed values are pinned here.
    EXPECT_EQ(kfgBorderStyleCode(false, true), 3);
    EXPECT_EQ(kfgFontStyleCode(false, true), 4);
    EXPECT_EQ(kfgBorderStyleCode(true, true), 1);
    EXPECT_EQ(kfgFontStyleCode(true, false), 1);
    for (int code : {0, 5, -1}) {
        // Each flag starts as the opposite of what is expected, which shows that a refused code
        // still writes both outputs. They get the flags of code 1: true and true for borders, true
        // and false for fonts.
        bool shadow = false, fuzzy = false, bold = false, italic = true;
        EXPECT_FALSE(kfgBorderStyleDecode(code, shadow, fuzzy));
        EXPECT_TRUE(shadow);
        EXPECT_TRUE(fuzzy);
        EXPECT_FALSE(kfgFontStyleDecode(code, bold, italic));
        EXPECT_TRUE(bold);
        EXPECT_FALSE(italic);
    }
}
