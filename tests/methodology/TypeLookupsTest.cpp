// Object-type and connector-type attributes and free-attribute captions, loaded and not loaded.
#include "support/MethodRepository.h"

#include "util/kLogRecorder.h"

#include <gtest/gtest.h>

using vimotest::DbBackend;

namespace {

// Compares the type lookups on two methodologies: mMethod, loaded from a few hand-made rows, and
// mEmpty, which is never loaded. The rows are chosen for their edges: empty texts, blanks, empty
// columns, a size just too small and a label without text. Codes such as 99 and connector 68 have
// no row, so the tests can tell a value stored as empty from a type that is not held at all. All
// tests read the same rows, so changing one in SetUp can shift results in several of them.
class TypeLookups : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mRepo.problem().isEmpty()) << mRepo.problem().toStdString();
        const QVariant N = dbNull();
        std::vector<QVariantList> rules;
        for (int type : {5, 6, 7, 8, 9, 10, 11, 12})
            rules.push_back({1, type, type});
        // The rules offer 5 to 12, but object type rows follow only for 5, 6, 7 and 10. The type's
        // code serves as its list position too.
        ASSERT_TRUE(mRepo.insert("dbModelObject", {"ModelType", "ListPosition", "ObjectType"}, rules));
        ASSERT_TRUE(mRepo.insert(
            "dbObjectType",
            {"ObjectType", "Description", "SizeX", "SizeY", "ColorR", "ColorG", "ColorB", "Color", "ColorLaneHead",
             "BorderColor", "NameUniqueness", "NameAutobreak", "DrawShadow", "Draw3D", "DimensionType",
             "VisioStencilName", "VisioStencilAlternative", "TabExecution", "TabTimes", "TabCosts", "TabLinks",
             "FreeText05Label", "FreeText21Label", "FreeText40Label", "FreeValue01Label", "FreeValue40Label"},
            {
                {5, "  Big\r\n   box  ", 9, 9, N, N, N, 0, 0x00FF00, 128, 1, 0, 0, 1, 10, "", "X", 1, 0, 1, 0,
                 "", "Owner", "Forty", "Cost", N},
                {6, "", 8, 300, 1, 2, 3, N, N, N, 0, 1, 1, 0, 11, "  ", "Ab", 0, 1, 0, 1, "Five", N, N, N, "   "},
                {7, "Plain", 200, 100, N, N, N, N, N, N, 0, 0, 1, 1, 20, "Circle", N, 0, 0, 0, 0, N, N, N, N, N},
                {10, "Process", 300, 120, N, 5, N, N, N, N, 0, 0, 1, 1, 11, N, N, 0, 0, 0, 0, N, N, N, N, N},
            }))
            << mRepo.lastError().toStdString();
        // Line styles 1, 0, 5 and -1 cover zero and non-zero values on both sides, and connector 5
        // leaves both arrow columns empty.
        ASSERT_TRUE(mRepo.insert("dbConnectorType",
                                 {"ConnectorType", "Description", "LineStyle", "ArrowOrigin", "ArrowDestiny"},
                                 {{1, "one", 1, 1, 0}, {2, "", 0, 0, 1}, {5, "five", 5, N, N}, {9, "nine", -1, 0, 0}}));
        ASSERT_TRUE(mRepo.loadAll(mMethod));
    }

    MethodRepository mRepo{DbBackend::SQLite};
    kClassMethodology mMethod;
    kClassMethodology mEmpty;
};

}  // namespace

TEST_F(TypeLookups, NamesSizesAndColours)
{
    // With true, line breaks and runs of blanks shrink to one blank and the ends are trimmed; with
    // false, the stored text comes back unchanged.
    EXPECT_EQ(mMethod.cObjDataDefaultName(5, true), QStringLiteral("Big box"));
    EXPECT_EQ(mMethod.cObjDataDefaultName(5, false), QStringLiteral("  Big\r\n   box  "));
    // An empty stored name stays empty. The built-in name is only for a type that is not held.
    EXPECT_EQ(mMethod.cObjDataDefaultName(6, true), QString());
    EXPECT_EQ(mMethod.cObjDataDefaultName(99, true), QStringLiteral("Objeto"));

    EXPECT_EQ(mMethod.cObjDataDefaultSize(5), QPoint(9, 9));
    // One side that is too small discards both: the stored height of 300 is dropped along with the
    // width of 8. A 9 by 9 size is still taken as stored.
    EXPECT_EQ(mMethod.cObjDataDefaultSize(6), QPoint(160, 96)) << "8 wide: the built-in size";
    EXPECT_EQ(mMethod.cObjDataDefaultSize(10), QPoint(300, 120));
    // The built-in size depends on the type: 256 by 96 for 10, but 160 by 96 for 6.
    EXPECT_EQ(mEmpty.cObjDataDefaultSize(10), QPoint(256, 96));

    // A held type's colours are read as stored: an empty column reads 0 (black), whatever the
    // red, green and blue parts hold; only a type not held takes the built-in values.
    const struct { int code; TColor fill, laneHead, border, defaultBorder; } cases[] = {
        {5, 0, 0x00FF00, 128, 0},                  // colour 0 is black, as stored; dimension 10
        {6, 0, 0, 0, 0},                           // Color empty, parts 1, 2, 3: still 0; dimension 11
        {7, 0, 0, 0, 0x404040},                    // nothing stored
        {10, 0, 0, 0, 0},                          // parts incomplete
        {99, 0xFFFFFF, 0xFFFFFF, 255, 0x404040},   // not held
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mMethod.cObjDataDefaultColor(c.code), c.fill) << c.code;
        EXPECT_EQ(mMethod.cObjDataColorLaneHead(c.code), c.laneHead) << c.code;
        EXPECT_EQ(mMethod.cObjDataBorderColor(c.code), c.border) << c.code;
        // The default border goes by dimension and ignores the stored border colour: type 5 stores
        // 128 but, being in dimension 10, answers 0. Dimensions 10 and 11 give 0; dimension 20 and
        // a type not held give 0x404040.
        EXPECT_EQ(mMethod.cObjDataDefaultBorderColor(c.code), c.defaultBorder) << c.code;
    }
}

TEST_F(TypeLookups, FlagsBordersFontsAndStencils)
{
    EXPECT_TRUE(mMethod.cObjDataNameUniqueness(5));
    EXPECT_FALSE(mMethod.cObjDataNameAutobreak(5));
    EXPECT_TRUE(mMethod.cObjDataNameAutobreak(6));
    EXPECT_FALSE(mMethod.cObjDataDrawShadow(5));
    EXPECT_TRUE(mMethod.cObjDataDraw3D(5));
    bool a = false, b = false, c = false, d = false;
    mMethod.cObjDataTabFlags(5, a, b, c, d);
    // The four outputs follow the columns TabExecution, TabTimes, TabCosts and TabLinks, stored as
    // 1, 0, 1, 0.
    EXPECT_EQ(std::vector<bool>({a, b, c, d}), std::vector<bool>({true, false, true, false}));

    // Each variable starts with a value other than the expected one, so an output that the call
    // leaves untouched fails the test.
    TPenStyle line = psDot;
    int width = 0;
    TColor colour = 1;
    bool shadow = true, fuzzy = false;
    EXPECT_TRUE(mMethod.cObjDataDefaultBorder(5, line, width, colour, shadow, fuzzy));
    EXPECT_EQ(line, psSolid);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(colour, 128);
    EXPECT_FALSE(shadow);
    EXPECT_TRUE(fuzzy);

    // 82 and 145 have no object type row, so their fonts come from the code alone.
    const struct { int code; const char* name; int size; TColor colour; } fonts[] = {
        {82, "Verdana", 19, 0xFFFFFF}, {145, "Verdana", 14, 0}, {10, "Verdana", 11, 0}};
    for (const auto& f : fonts) {
        QString name;
        int size = 0;
        TColor fontColour = 1;
        bool bold = false, italic = true;
        EXPECT_TRUE(mMethod.cObjDataDefaultFont(f.code, name, size, fontColour, bold, italic));
        EXPECT_EQ(name, QString::fromLatin1(f.name));
        EXPECT_EQ(size, f.size) << f.code;
        EXPECT_EQ(fontColour, f.colour) << f.code;
        EXPECT_TRUE(bold);
        EXPECT_FALSE(italic);
    }

    kLogRecorder log;
    EXPECT_EQ(mMethod.cObjDataVisioStencil(5), QStringLiteral("Rectangle"));
    EXPECT_EQ(mMethod.cObjDataVisioAlternative(5), QStringLiteral("Rectangle")) << "one character";
    // Two blanks are accepted as a stencil name, while an empty text and the single character X
    // give way to Rectangle: the length counts, and nothing is trimmed.
    EXPECT_EQ(mMethod.cObjDataVisioStencil(6), QStringLiteral("  "));
    EXPECT_EQ(mMethod.cObjDataVisioAlternative(6), QStringLiteral("Ab"));
    EXPECT_EQ(mMethod.cObjDataVisioStencil(7), QStringLiteral("Circle"));
    // Falling back for a held type writes no text; only the code that is not held, -4, is logged
    // below.
    EXPECT_TRUE(log.cAllTexts().isEmpty());
    EXPECT_EQ(mMethod.cObjDataVisioStencil(-4), QStringLiteral("Rectangle"));
    EXPECT_EQ(log.cTexts(eLogHook::Info), QStringList{"VISIO Stencil for -4 not found"});
}

TEST_F(TypeLookups, EmptyStoreFallbacks)
{
    // Set to true beforehand, so the check shows that the call clears all four flags even when the
    // type is not held.
    bool a = true, b = true, c = true, d = true;
    mEmpty.cObjDataTabFlags(5, a, b, c, d);
    EXPECT_FALSE(a || b || c || d);
    EXPECT_EQ(mEmpty.cObjDataColorLaneHead(5), 0xFFFFFF);
    EXPECT_EQ(mEmpty.cObjDataBorderColor(5), 255);
    EXPECT_EQ(mEmpty.cObjDataDefaultBorderColor(5), 0x404040);
    EXPECT_TRUE(mEmpty.cObjDataDrawShadow(5));
    EXPECT_TRUE(mEmpty.cObjDataDraw3D(5));
    EXPECT_FALSE(mEmpty.cObjDataNameUniqueness(5));
    EXPECT_FALSE(mEmpty.cObjDataNameAutobreak(5));
    TPenStyle line = psDot;
    int width = 0;
    TColor colour = 0;
    bool shadow = false, fuzzy = false;
    EXPECT_TRUE(mEmpty.cObjDataDefaultBorder(5, line, width, colour, shadow, fuzzy));
    // With no row to read, the border takes colour 255 and a shadow; for the loaded type 5 the
    // same call gave 128 and no shadow.
    EXPECT_EQ(std::make_tuple(line, width, colour, shadow, fuzzy), std::make_tuple(psSolid, 2, 255, true, true));
    EXPECT_EQ(mEmpty.cCxnDataLineColor(5, 6), 0x404040);
    EXPECT_EQ(mEmpty.cObjDataTypeAt(0), 0);
}

TEST_F(TypeLookups, TableIndexAndLineColours)
{
    EXPECT_EQ(mMethod.cObjDataTypeAt(0), 5);
    // The argument is a position in the table, not a type code. Four rows make 3 the last valid
    // index, and positions outside the table, on either side, answer 0.
    EXPECT_EQ(mMethod.cObjDataTypeAt(mMethod.Quant_dbObjectType - 1), 10);
    EXPECT_EQ(mMethod.cObjDataTypeAt(mMethod.Quant_dbObjectType), 0);
    EXPECT_EQ(mMethod.cObjDataTypeAt(-1), 0);

    // 5 is in dimension 10, 6 and 10 in 11, 7 in 20; 99 is not held.
    const struct { int origin, destiny; TColor colour; } cases[] = {
        {5, 6, 0}, {6, 10, 0}, {5, 7, 0x404040}, {7, 6, 0x404040}, {99, 6, 0}, {5, 99, 0x404040},
    };
    // A type that is not held weighs differently at each end: 99 -> 6 still gives 0, but 5 -> 99
    // gives 0x404040. Type 7, in dimension 20, leads to 0x404040 at either end.
    for (const auto& c : cases)
        EXPECT_EQ(mMethod.cCxnDataLineColor(c.origin, c.destiny), c.colour) << c.origin << " -> " << c.destiny;
}

TEST_F(TypeLookups, ConnectorAttributes)
{
    const struct { int code; const char16_t* name; bool origin, destiny; TPenStyle pen; } cases[] = {
        {1, u"one", true, false, psDot}, {2, u"", false, true, psSolid}, {5, u"five", false, false, psDot},
        {9, u"nine", false, false, psDot}, {68, u"pertenece a", false, false, psSolid},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mMethod.cCxnDataName(c.code), QString::fromUtf16(c.name)) << c.code;
        EXPECT_EQ(mMethod.cCxnDataArrowOrigin(c.code), c.origin) << c.code;
        EXPECT_EQ(mMethod.cCxnDataArrowDestiny(c.code), c.destiny) << c.code;
        // Any line style other than 0 is drawn dotted, including -1. Connector 68 is not held and
        // gets a solid line, no arrows and a built-in name.
        EXPECT_EQ(mMethod.cCxnDataPenStyle(c.code), c.pen) << c.code;
    }
    // Started after the loop, so only the three calls below are counted. Each writes one text, and
    // the two about data differ in level: one is Info, the other Warning.
    kLogRecorder log;
    mMethod.cCxnDataName(68);
    mMethod.cCxnDataArrowOrigin(68);
    mMethod.cCxnDataPenStyle(68);
    EXPECT_EQ(log.cTexts(eLogHook::Info), (QStringList{"Name of connection not found", "Data for connection not found"}));
    EXPECT_EQ(log.cTexts(eLogHook::Warning), QStringList{"Data for connection not found"});
}

TEST_F(TypeLookups, FreeAttributeCaptions)
{
    const struct { int type, number; const char* text; const char* value; } numbers[] = {
        {5, 5, "FreeText#5", "FreeValue#5"},    // empty label
        {6, 5, "Five", "FreeValue#5"},
        {5, 21, "Owner", "FreeValue#21"},
        {5, 40, "Forty", "FreeValue#40"},
        {5, 1, "FreeText#1", "Cost"},
        {6, 40, "FreeText#40", "   "},           // blanks are a label
        // Numbers without a label field of their own read the 40th label; the caption made when
        // that is empty carries the number asked for.
        {5, 15, "Forty", "FreeValue#15"},
        {5, 0, "Forty", "FreeValue#0"},
        {5, -3, "Forty", "FreeValue#-3"},
        {5, 41, "Forty", "FreeValue#41"},
        {6, 15, "FreeText#15", "   "},
        {7, 11, "FreeText#11", "FreeValue#11"},
        {99, 3, "FreeText#3", "FreeValue#3"},
    };
    // For type 6 and number 15 the two lookups part ways: the 40th text label is empty, so a
    // caption with 15 is made, while the 40th value label holds blanks and is returned.
    for (const auto& n : numbers) {
        EXPECT_EQ(mMethod.cObjDataFreeTextLabel(n.type, n.number), QString::fromLatin1(n.text)) << n.type << "/" << n.number;
        EXPECT_EQ(mMethod.cObjDataFreeValueLabel(n.type, n.number), QString::fromLatin1(n.value)) << n.type << "/" << n.number;
    }
    EXPECT_EQ(mEmpty.cObjDataFreeValueLabel(1, 25), QStringLiteral("FreeValue#25"));

    const struct { int type; const char* name; const char* label; } names[] = {
        {5, "FreeText05", ""}, {6, "FreeText05", "Five"}, {5, "FreeText21", "Owner"}, {5, "FreeValue01", "Cost"},
        {6, "FreeValue40", "   "}, {5, "FreeText15", "FreeText15"}, {5, "FreeText5", "FreeText5"},
        {5, "freetext21", "freetext21"}, {5, "FreeText21 ", "FreeText21 "}, {5, "Description", "Description"},
        {99, "FreeText21", "FreeText21"}, {5, "", "FreeField"}, {99, "", "FreeField"},
    };
    // The name must match a label field exactly, with two digits, the same case and no trailing
    // blank; otherwise it comes back unchanged. A match returns the stored label even when empty,
    // so FreeText05 of type 5 gives an empty text where number 5 gives FreeText#5.
    for (const auto& n : names)
        EXPECT_EQ(mMethod.cObjDataFreeFieldLabel(n.type, QString::fromLatin1(n.name)), QString::fromLatin1(n.label))
            << n.type << "/" << n.name;
}

// A code held by two rows: the number lookups read the later row, the column-name lookup the
// earlier one.
TEST(TypeLookupsTwoRows, LaterRowForNumbersEarlierForNames)
{
    MethodRepository repo(DbBackend::SQLite);
    ASSERT_TRUE(repo.problem().isEmpty()) << repo.problem().toStdString();
    ASSERT_TRUE(repo.insert("dbModelObject", {"ModelType", "ListPosition", "ObjectType"}, {{1, 1, 8}}));
    ASSERT_TRUE(repo.insert("dbObjectType", {"ObjectType", "Description", "FreeText03Label", "FreeValue40Label"},
                            {{8, "A", "alpha", "one"}, {8, "B", "beta", "two"}}));
    kClassMethodology method;
    ASSERT_TRUE(repo.loadAll(method));
    // Rows that share a code are both kept, not merged.
    ASSERT_EQ(method.Quant_dbObjectType, 2);
    const auto& rows = method.cObjectTypes();
    // Index 2 holds the third label. Both texts are taken from the loaded table, so the test
    // depends on the place of the rows and not on whether alpha or beta was loaded first.
    const QString earlier = rows[0].FreeTextLabel[2], later = rows[1].FreeTextLabel[2];
    ASSERT_NE(earlier, later);
    EXPECT_EQ(method.cObjDataFreeTextLabel(8, 3), later);
    // Number 12 has no label field of its own and reads the 40th, which stands at index 29.
    EXPECT_EQ(method.cObjDataFreeValueLabel(8, 12), rows[1].FreeValueLabel[29]);
    EXPECT_EQ(method.cObjDataFreeFieldLabel(8, QStringLiteral("FreeText03")), earlier);
}
