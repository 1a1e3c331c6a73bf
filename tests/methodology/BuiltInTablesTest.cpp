// Built-in names, sizes, colours and verbs, and the fixed code sets: the same answers whether
// or not anything is loaded.
#include "methodology/kClassMethodology.h"

#include <gtest/gtest.h>

using M = kClassMethodology;

// The lookup is called on the class with no instance, so loaded rows cannot influence it. Codes
// 15, 0 and -10 have no name of their own and share the fallback "Diagrama no definido".
TEST(MethodologyBuiltIn, ModelTypeNames)
{
    const struct { int code; const char16_t* name; } cases[] = {
        {10, u"Macro-proceso"}, {20, u"Proceso detallado"}, {30, u"Árbol funcional"},
        {40, u"Diagrama de organización"}, {50, u"Diagrama de sistema"}, {15, u"Diagrama no definido"},
        {0, u"Diagrama no definido"}, {-10, u"Diagrama no definido"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(M::cModDataBuiltInName(c.code), QString::fromUtf16(c.name)) << c.code;
}

TEST(MethodologyBuiltIn, ObjectSizesAndColours)
{
    // Columns are code, width, height and colour. Code -5 shows the answer for a code that cannot
    // exist: 160 by 96 in 0xFFFFFF. Codes 24, 35 and 217 expect those same values, so a change to
    // the fallback may show up in their rows too.
    const struct { int code; int x, y; TColor color; } cases[] = {
        {10, 256, 96, 0x99FF66},  {11, 160, 96, 0x99FF66}, {216, 48, 48, 0xFAB4FA}, {217, 160, 96, 0xFFFFFF},
        {246, 1024, 256, 0xFFFFFF}, {200, 1024, 256, 0xFFFFFF}, {140, 48, 64, 0xFFFFAA}, {141, 128, 48, 0xD3E3D2},
        {142, 128, 128, 0xFFFFFF}, {-5, 160, 96, 0xFFFFFF}, {80, 64, 48, 0xD3E3D2}, {90, 48, 48, 0xDEDEDE},
        {133, 160, 128, 0x99FF66}, {197, 160, 128, 0x99FF66}, {156, 64, 64, 0xDEDEDE}, {12, 160, 96, 0xFF84A3},
        {14, 160, 96, 0xAAAAAA}, {23, 160, 96, 0x66FFFF}, {24, 160, 96, 0xFFFFFF}, {29, 160, 96, 0x68BFF4},
        {35, 160, 96, 0xFFFFFF}, {36, 160, 96, 0xFFBEA0}, {41, 160, 96, 0x8EC7C8}, {54, 160, 96, 0xFFFFAA},
        {63, 160, 96, 0x3535FF}, {72, 160, 96, 0xC864DC}, {143, 48, 64, 0xFFFFFF}, {205, 48, 48, 0xFAB4FA},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(M::cObjDataBuiltInSize(c.code), QPoint(c.x, c.y)) << c.code;
        EXPECT_EQ(M::cObjDataBuiltInColor(c.code), c.color) << c.code;
    }
}

TEST(MethodologyBuiltIn, ConnectorVerbs)
{
    // Code 0 has its own text, "tipo no definido", while -1, 1, 29, 67 and 69 give "tipo no
    // soportado". The comparison is exact, so the trailing spaces in "distribuye  ", "contribui
    // con " and "tiene papel consultivo en " are part of the expected answer and must not be
    // trimmed.
    const struct { int code; const char16_t* verb; } cases[] = {
        {0, u"tipo no definido"}, {1, u"tipo no soportado"}, {67, u"tipo no soportado"},
        {69, u"tipo no soportado"}, {-1, u"tipo no soportado"}, {68, u"pertenece a"},
        {8, u"soporta"}, {65, u"soporta"}, {47, u"es usado por"}, {48, u"es consumido por"},
        {49, u"es usado por"}, {18, u"distribuye  "}, {11, u"contribui con "},
        {20, u"tiene papel consultivo en "}, {66, u"soporta después del tiempo límite"},
        {45, u"es técnicamente responsable por"}, {13, u"crea"}, {14, u"crea"}, {29, u"tipo no soportado"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(M::cCxnDataBuiltInName(c.code), QString::fromUtf16(c.verb)) << c.code;
}

TEST(MethodologyCodeSets, Containers)
{
    // code, pool, lane, horizontal, vertical
    const struct { int code; bool pool, lane, horz, vert; } containers[] = {
        {145, true, false, true, false}, {146, false, true, true, false}, {147, true, false, false, true},
        {148, false, true, false, true}, {200, true, false, true, false}, {201, false, true, false, true},
        {239, true, false, true, false}, {240, true, false, true, false}, {241, false, true, true, false},
        {242, false, true, true, false}, {243, true, false, false, true}, {244, true, false, false, true},
        {245, false, true, false, true}, {246, false, true, false, true},
    };
    // In each row exactly one of pool and lane is set, and exactly one of horizontal and vertical.
    // A new container code therefore has to be placed on both axes, besides being known to
    // cIsPoolOrLane.
    for (const auto& c : containers) {
        EXPECT_TRUE(M::cIsPoolOrLane(c.code)) << c.code;
        EXPECT_EQ(M::cIsPool(c.code), c.pool) << c.code;
        EXPECT_EQ(M::cIsLane(c.code), c.lane) << c.code;
        EXPECT_EQ(M::cIsHorzPoolLane(c.code), c.horz) << c.code;
        EXPECT_EQ(M::cIsVertPoolLane(c.code), c.vert) << c.code;
    }
    // These are the direct neighbours of the code ranges above, such as 144 and 149 around 145 to
    // 148, plus 0 and a negated container code. None of the five predicates may accept them.
    for (int code : {144, 149, 199, 202, 238, 247, 0, -145}) {
        EXPECT_FALSE(M::cIsPoolOrLane(code) || M::cIsPool(code) || M::cIsLane(code) || M::cIsHorzPoolLane(code)
                     || M::cIsVertPoolLane(code))
            << code;
    }
}

TEST(MethodologyCodeSets, CaptionOutside)
{
    int count = 0;
    // The bool result adds 0 or 1, so this counts the accepted codes among the 700 from -300 to
    // 399.
    for (int code = -300; code < 400; ++code)
        count += M::cIsCaptionOutside(code);
    // The total catches a code added to or lost from the set even when the samples below do not
    // name it. The samples catch what the total cannot, such as 89 being accepted in place of 90.
    EXPECT_EQ(count, 51);
    for (int code : {169, 89, 93, 149, 157, 159, 190, 204, 217, 15, 13, 237})
        EXPECT_FALSE(M::cIsCaptionOutside(code)) << code;
    for (int code : {90, 156, 168, 170, 189, 205, 216})
        EXPECT_TRUE(M::cIsCaptionOutside(code)) << code;
}
