// Colour themes and synchronisation on real repositories (SQLite and MariaDB): what lands in
// dbObjectType and in the occurrences of every model, what is left alone, progress, and a run
// that the database refuses half-way.
#include "support/MethodRepository.h"
#include "support/RepositoryDump.h"
#include "support/ServerEnds.h"
#include "support/TcpStallProxy.h"

#include "platform/AdoConnection.h"
#include "platform/AdoField.h"
#include "platform/AdoParam.h"
#include "platform/AdoQuery.h"
#include "platform/AdoWholeRun.h"
#include "repository/kClassColorTheme.h"
#include "repository/kSeedProgress.h"
#include "util/kLogRecorder.h"
#include "util/kfgConvert.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <functional>
#include <map>
#include <set>
#include <tuple>

using vimotest::DbBackend;

namespace {

// Records what a run does with its progress bar.
class ThemeProgressRecorder : public kSeedProgress
{
public:
    void cSetRange(int pMinimum, int pMaximum) override { minimum = pMinimum, maximum = pMaximum; }
    void cSetPosition(int pPosition) override { position = pPosition; }
    int cPosition() const override { return position; }
    int cMaximum() const override { return maximum; }
    void cSetVisible(bool pVisible) override
    {
        visible = pVisible;
        pVisible ? ++shown : ++hidden;
    }
    void cProcessMessages() override { ++messages; }

    int minimum = -1, maximum = -1, position = -1, messages = 0, shown = 0, hidden = 0;
    bool visible = false;
};

// The values a type row or an occurrence holds after a run.
struct Look
{
    TColor fill, border;
    bool raised, shadow;
    TColor head;  // -1: the head colour is not the theme's business
};

TColor rgb(int r, int g, int b)
{
    return kfgRGB(quint8(r), quint8(g), quint8(b));
}

// Values the fixture stores before a run, so that a row left alone is recognised.
constexpr int OldTypeColor = 4, OldTypeHead = 5, OldTypeBorder = 6;
constexpr int OldOccColor = 7, OldOccHead = 8, OldOccBorder = 9, OldOccStyle = 0;
// Codes that are no theme's: their rows and occurrences keep what they have.
const int kForeignCodes[] = {6, 250};
// A theme code without a dbObjectType row, whose occurrences are still rewritten.
constexpr int MissingCode = 189;

struct TypeRow
{
    int r, g, b;
    TColor color, head, border;
    int raised, shadow;
};
struct OccRow
{
    int type;
    TColor color, head, border;
    int style;
};

class ColorTheme : public ::testing::TestWithParam<DbBackend>
{
protected:
    void SetUp() override
    {
        mRepo = std::make_unique<MethodRepository>(GetParam());
        fill(*mRepo);
    }

    // Every theme code and two foreign ones with a type row (but MissingCode) and an occurrence in
    // each of two models, all holding the Old values.
    static void fill(MethodRepository& pRepo)
    {
        ASSERT_TRUE(pRepo.problem().isEmpty()) << pRepo.problem().toStdString();
        std::vector<int> codes;
        for (int category = 1; category <= kClassColorTheme::CategoryCount; ++category)
            for (int code : kClassColorTheme::cCategoryCodes(category))
                codes.push_back(code);
        ASSERT_EQ(codes.size(), size_t(kClassColorTheme::ThemeCodeCount));
        codes.insert(codes.end(), std::begin(kForeignCodes), std::end(kForeignCodes));
        std::vector<QVariantList> types, occurrences;
        int number = 0;
        for (int code : codes) {
            if (code != MissingCode)
                types.push_back({code, QStringLiteral("Type %1").arg(code), 1, 2, 3, OldTypeColor, OldTypeHead,
                                 OldTypeBorder, 0, 0});
            // Every type has an occurrence in two models.
            for (const char* model : {"M1", "M2"})
                occurrences.push_back({QStringLiteral("OCC%1").arg(++number), QStringLiteral("OBJ%1").arg(code),
                                       QString::fromLatin1(model), code, 0, 0, 10, 10, OldOccColor, OldOccHead,
                                       OldOccBorder, OldOccStyle, 0});
        }
        ASSERT_TRUE(pRepo.insert("dbObjectType",
                                 {"ObjectType", "Description", "ColorR", "ColorG", "ColorB", "Color",
                                  "ColorLaneHead", "BorderColor", "Draw3D", "DrawShadow"},
                                 types))
            << pRepo.lastError().toStdString();
        ASSERT_TRUE(pRepo.insert("dbObjectOcc",
                                 {"ObjectOccID", "ObjectID", "ModelID", "ObjectOccType", "PositionX", "PositionY",
                                  "SizeX", "SizeY", "Color", "ColorLaneHead", "BorderColor", "BorderStyle",
                                  "FlagOpen"},
                                 occurrences))
            << pRepo.lastError().toStdString();
    }

    std::map<int, TypeRow> types()
    {
        std::map<int, TypeRow> rows;
        AdoQuery& q = mRepo->query();
        q.SetSQL(QStringLiteral("SELECT ObjectType, ColorR, ColorG, ColorB, Color, ColorLaneHead, BorderColor, "
                                "Draw3D, DrawShadow FROM dbObjectType"));
        q.Open();
        for (; !q.Eof(); q.Next())
            rows[q.Fields(0)->AsInteger()] = {q.Fields(1)->AsInteger(), q.Fields(2)->AsInteger(),
                                              q.Fields(3)->AsInteger(), q.Fields(4)->AsInteger(),
                                              q.Fields(5)->AsInteger(), q.Fields(6)->AsInteger(),
                                              q.Fields(7)->AsInteger(), q.Fields(8)->AsInteger()};
        q.Close();
        return rows;
    }

    // Occurrences by type; both models' occurrences of a type must agree.
    std::map<int, OccRow> occurrences()
    {
        std::map<int, OccRow> rows;
        AdoQuery& q = mRepo->query();
        q.SetSQL(QStringLiteral("SELECT ObjectOccType, Color, ColorLaneHead, BorderColor, BorderStyle, ModelID "
                                "FROM dbObjectOcc ORDER BY ModelID"));
        q.Open();
        for (; !q.Eof(); q.Next()) {
            const OccRow row{q.Fields(0)->AsInteger(), q.Fields(1)->AsInteger(), q.Fields(2)->AsInteger(),
                             q.Fields(3)->AsInteger(), q.Fields(4)->AsInteger()};
            const auto found = rows.find(row.type);
            if (found == rows.end()) {
                rows[row.type] = row;
            } else {
                EXPECT_EQ(found->second.color, row.color) << "models disagree on " << row.type;
                EXPECT_EQ(found->second.style, row.style) << "models disagree on " << row.type;
            }
        }
        q.Close();
        return rows;
    }

    std::unique_ptr<MethodRepository> mRepo;
};

bool isTitleOrShape(int pCode)
{
    return (pCode >= 81 && pCode <= 89) || (pCode >= 93 && pCode <= 99) || pCode == 109;
}

bool isPoolOrLane(int pCode)
{
    return (pCode >= 145 && pCode <= 148) || pCode == 200 || pCode == 201 || (pCode >= 239 && pCode <= 246);
}

int borderStyle(const Look& pLook)
{
    if (pLook.shadow)
        return pLook.raised ? 1 : 2;
    return pLook.raised ? 3 : 4;
}

enum class Theme { Legacy, Neo, Bizagi, ArisExpress, TwoColors };

const kColorStyle kProcessStyle{rgb(10, 20, 30), rgb(40, 50, 60), true, false, rgb(1, 1, 1), false};
const kColorStyle kOtherStyle{rgb(70, 80, 90), rgb(100, 110, 120), false, true, rgb(2, 2, 2), false};

bool apply(kClassVimoDatabase& pDatabase, Theme pTheme, kSeedProgress* pBar, bool pShapes = true,
           bool pOccurrences = true)
{
    switch (pTheme) {
    case Theme::Legacy: return pDatabase.cColorThemeApplyLegacy(pBar, pShapes, pOccurrences);
    case Theme::Neo: return pDatabase.cColorThemeApply(pBar, pShapes, pOccurrences);
    case Theme::Bizagi: return pDatabase.cColorThemeApplyOtherBizagi(pBar, pShapes, pOccurrences);
    case Theme::ArisExpress: return pDatabase.cColorThemeApplyOtherArisExpress(pBar, pShapes, pOccurrences);
    case Theme::TwoColors:
        return pDatabase.cColorThemeApplyTwoColors(pBar, kProcessStyle, pOccurrences, pShapes, kOtherStyle);
    }
    return false;
}

const char* themeName(Theme pTheme)
{
    const char* names[] = {"VIMO Legacy", "VIMO Neo", "Bizagi", "Aris Express", "two colours"};
    return names[int(pTheme)];
}

}  // namespace

TEST_P(ColorTheme, EveryThemeWritesItsColoursIntoTypesAndOccurrences)
{
    // Representative codes of several categories, with the colours each theme gives them.
    const int codes[] = {10, 146, 200, 201, 180, 20, 70, 141, 82, 109, 189};
    const struct
    {
        Theme theme;
        Look looks[11];
    } cases[] = {
        {Theme::Legacy,
         {{rgb(102, 255, 153), rgb(64, 64, 64), true, true, -1},
          {rgb(235, 235, 235), rgb(64, 64, 64), true, false, rgb(255, 255, 102)},
          {rgb(211, 211, 211), rgb(64, 64, 64), true, false, rgb(255, 255, 102)},
          {rgb(255, 255, 255), rgb(64, 64, 64), false, false, rgb(255, 255, 102)},
          {rgb(211, 95, 250), rgb(64, 64, 64), true, true, -1},
          {rgb(255, 255, 102), rgb(64, 64, 64), true, true, -1},
          {rgb(255, 0, 255), rgb(64, 64, 64), true, true, -1},
          {rgb(210, 227, 211), rgb(64, 64, 64), true, false, -1},
          {rgb(70, 100, 150), rgb(64, 64, 64), false, false, -1},
          {rgb(112, 146, 190), rgb(64, 64, 64), false, false, -1},
          {rgb(211, 95, 250), rgb(64, 64, 64), true, true, -1}}},
        {Theme::Neo,
         {{rgb(200, 225, 255), rgb(110, 125, 140), true, true, -1},
          {rgb(245, 245, 245), rgb(64, 64, 64), true, false, rgb(210, 210, 210)},
          {rgb(220, 220, 220), rgb(60, 60, 60), true, false, rgb(230, 230, 230)},
          {rgb(245, 245, 245), rgb(120, 120, 120), true, false, rgb(210, 210, 210)},
          {rgb(255, 195, 195), rgb(180, 100, 100), true, true, -1},
          {rgb(250, 240, 110), rgb(200, 155, 10), true, true, -1},
          {rgb(200, 160, 250), rgb(150, 120, 170), true, true, -1},
          {rgb(240, 240, 240), rgb(64, 64, 64), true, false, -1},
          {rgb(150, 150, 150), rgb(110, 110, 110), false, false, -1},
          {rgb(245, 245, 245), rgb(110, 110, 110), false, false, -1},
          {rgb(255, 195, 195), rgb(180, 100, 100), true, true, -1}}},
        {Theme::Bizagi,
         {{rgb(236, 239, 255), rgb(3, 104, 154), false, false, -1},
          {rgb(245, 245, 245), rgb(64, 64, 64), true, false, rgb(210, 210, 210)},
          {rgb(211, 211, 211), rgb(64, 64, 64), true, false, rgb(255, 255, 102)},
          {rgb(255, 255, 255), rgb(64, 64, 64), false, false, rgb(255, 255, 102)},
          {rgb(238, 170, 170), rgb(153, 0, 0), false, false, -1},
          {rgb(255, 255, 102), rgb(64, 64, 64), false, false, -1},
          {rgb(255, 0, 255), rgb(64, 64, 64), false, false, -1},
          {rgb(240, 240, 240), rgb(64, 64, 64), true, false, -1},
          {rgb(150, 150, 150), rgb(110, 110, 110), false, false, -1},
          {rgb(245, 245, 245), rgb(110, 110, 110), false, false, -1},
          {rgb(238, 170, 170), rgb(153, 0, 0), false, false, -1}}},
        {Theme::ArisExpress,
         {{rgb(51, 204, 0), rgb(100, 150, 33), true, true, -1},
          {rgb(245, 245, 245), rgb(64, 64, 64), true, false, rgb(210, 210, 210)},
          {rgb(211, 211, 211), rgb(64, 64, 64), true, false, rgb(255, 255, 102)},
          {rgb(255, 255, 255), rgb(64, 64, 64), false, false, rgb(255, 255, 102)},
          {rgb(255, 0, 0), rgb(64, 64, 64), true, true, -1},
          {rgb(255, 204, 0), rgb(64, 64, 64), true, true, -1},
          {rgb(255, 0, 255), rgb(64, 64, 64), true, true, -1},
          {rgb(240, 240, 240), rgb(64, 64, 64), true, false, -1},
          {rgb(150, 150, 150), rgb(110, 110, 110), false, false, -1},
          {rgb(245, 245, 245), rgb(110, 110, 110), false, false, -1},
          {rgb(255, 0, 0), rgb(64, 64, 64), true, true, -1}}},
        {Theme::TwoColors,
         {{rgb(10, 20, 30), rgb(40, 50, 60), true, false, -1},
          {rgb(245, 245, 245), rgb(64, 64, 64), true, false, rgb(210, 210, 210)},
          {rgb(245, 245, 245), rgb(64, 64, 64), true, false, rgb(210, 210, 210)},
          {rgb(245, 245, 245), rgb(64, 64, 64), false, false, rgb(210, 210, 210)},
          {rgb(10, 20, 30), rgb(40, 50, 60), true, false, -1},
          {rgb(70, 80, 90), rgb(100, 110, 120), false, true, -1},
          {rgb(70, 80, 90), rgb(100, 110, 120), false, true, -1},
          {rgb(240, 240, 240), rgb(64, 64, 64), true, false, -1},
          {rgb(150, 150, 150), rgb(110, 110, 110), false, false, -1},
          {rgb(245, 245, 245), rgb(110, 110, 110), false, false, -1},
          {rgb(10, 20, 30), rgb(40, 50, 60), true, false, -1}}},
    };
    kClassVimoDatabase& database = mRepo->database();
    // One repository takes the themes one after the other: each must replace all of the last.
    for (const auto& c : cases) {
        SCOPED_TRACE(themeName(c.theme));
        ASSERT_TRUE(apply(database, c.theme, nullptr)) << database.ColorTheme.LastError.toStdString();
        const auto typeRows = types();
        const auto occRows = occurrences();
        ASSERT_EQ(typeRows.size(), size_t(kClassColorTheme::ThemeCodeCount - 1 + std::size(kForeignCodes)));
        ASSERT_EQ(occRows.size(), size_t(kClassColorTheme::ThemeCodeCount + std::size(kForeignCodes)));
        for (size_t i = 0; i < std::size(codes); ++i) {
            const int code = codes[i];
            const Look& look = c.looks[i];
            if (code != MissingCode) {
                const TypeRow& t = typeRows.at(code);
                EXPECT_EQ(t.color, look.fill) << code;
                EXPECT_EQ(t.border, look.border) << code;
                EXPECT_EQ(t.raised, look.raised ? 1 : 0) << code;
                EXPECT_EQ(t.shadow, look.shadow ? 1 : 0) << code;
                EXPECT_EQ(t.head, look.head >= 0 ? look.head : OldTypeHead) << code;
            }
            const OccRow& o = occRows.at(code);
            if (isTitleOrShape(code)) {
                // Titles and free shapes keep their colours in the models.
                EXPECT_EQ(o.color, OldOccColor) << code;
                EXPECT_EQ(o.border, OldOccBorder) << code;
                EXPECT_EQ(o.style, OldOccStyle) << code;
                continue;
            }
            EXPECT_EQ(o.color, look.fill) << code;
            EXPECT_EQ(o.border, look.border) << code;
            EXPECT_EQ(o.style, borderStyle(look)) << code;
            EXPECT_EQ(o.head, look.head >= 0 ? look.head : OldOccHead) << code;
        }
        for (const auto& [code, t] : typeRows) {
            const bool foreign = code == kForeignCodes[0] || code == kForeignCodes[1];
            if (foreign) {
                EXPECT_EQ(t.color, OldTypeColor) << code;
                EXPECT_EQ(t.border, OldTypeBorder) << code;
                EXPECT_EQ(occRows.at(code).color, OldOccColor) << code;
                continue;
            }
            // The parts always follow the colour; the head only where a head band is drawn.
            EXPECT_EQ(rgb(t.r, t.g, t.b), t.color) << code;
            EXPECT_NE(t.color, OldTypeColor) << code;
            if (!isPoolOrLane(code)) {
                EXPECT_EQ(t.head, OldTypeHead) << code;
                EXPECT_EQ(occRows.at(code).head, OldOccHead) << code;
            } else {
                EXPECT_NE(t.head, OldTypeHead) << code;
            }
        }
    }
}

TEST_P(ColorTheme, CategoriesShareOneStyle)
{
    ASSERT_TRUE(mRepo->database().cColorThemeApplyLegacy(nullptr, true, true));
    const auto typeRows = types();
    // Codes of one category, and their neighbours in another, as the theme groups them.
    const struct { int a, b; bool same; } pairs[] = {
        {5, 233, true},    // processes
        {190, 235, true},  // tasks
        {150, 156, true},  // gateways
        {160, 165, true},  // start events
        {170, 175, true},  // intermediate events
        {11, 17, true},    // EPC activities
        {20, 25, true},    // organisation
        {30, 36, true},    // systems
        {59, 55, true},    // documents
        {120, 124, true},  // infrastructure
        {12, 236, true},   // objectives
        {60, 65, true},    // risk
        {72, 70, true},    // improvement
        {5, 13, false},    // process and event
        {160, 170, false}, // start and intermediate event
        {20, 30, false},   // organisation and systems
    };
    for (const auto& p : pairs) {
        const TypeRow& a = typeRows.at(p.a);
        const TypeRow& b = typeRows.at(p.b);
        EXPECT_EQ(a.color == b.color && a.border == b.border, p.same) << p.a << " / " << p.b;
    }
}

TEST_P(ColorTheme, TwoColoursWithoutFlagsChangesOnlyTheTypes)
{
    ASSERT_TRUE(mRepo->database().cColorThemeApplyTwoColors(nullptr, kProcessStyle, false, false, kOtherStyle));
    const auto typeRows = types();
    EXPECT_EQ(typeRows.at(10).color, rgb(10, 20, 30));
    EXPECT_EQ(typeRows.at(20).color, rgb(70, 80, 90));
    for (const auto& [code, o] : occurrences()) {
        EXPECT_EQ(o.color, OldOccColor) << code;
        EXPECT_EQ(o.style, OldOccStyle) << code;
    }
}

TEST_P(ColorTheme, ProgressRunsOverTheTypesThenTheOccurrencesAndIsHiddenAfterwards)
{
    ThemeProgressRecorder bar;
    ASSERT_TRUE(mRepo->database().cColorThemeApply(&bar, true, true));
    EXPECT_EQ(bar.minimum, 0);
    EXPECT_EQ(bar.maximum, kClassColorTheme::ThemeCodeCount + kClassColorTheme::OccurrenceSteps);
    EXPECT_EQ(bar.position, bar.maximum);
    // Once a type and once a window of occurrences at least.
    EXPECT_GT(bar.messages, kClassColorTheme::ThemeCodeCount);
    EXPECT_EQ(bar.shown, 1);
    EXPECT_FALSE(bar.visible);
}

TEST_P(ColorTheme, SynchronisationPushesEveryTypesColoursToItsOccurrences)
{
    // Parts that disagree with the colour, and a system colour, on a type that no theme knows.
    const TColor buttonFace = TColor(0xFF00000F);
    ASSERT_TRUE(mRepo->exec(QStringLiteral("UPDATE dbObjectType SET ColorR = 9, ColorG = 9, ColorB = 9, Color = %1, "
                                           "BorderColor = 77, Draw3D = 1, DrawShadow = 0 WHERE ObjectType = 6")
                                .arg(buttonFace)));
    ASSERT_TRUE(mRepo->exec(QStringLiteral("UPDATE dbObjectType SET Color = %1, ColorLaneHead = 99, DrawShadow = 1, "
                                           "Draw3D = 1 WHERE ObjectType = 145")
                                .arg(rgb(1, 2, 3))));
    ThemeProgressRecorder bar;
    ASSERT_TRUE(mRepo->database().cColorThemeSyncAllModels(&bar));
    EXPECT_EQ(bar.maximum,
              kClassColorTheme::ThemeCodeCount - 1 + int(std::size(kForeignCodes)) + kClassColorTheme::OccurrenceSteps);
    EXPECT_FALSE(bar.visible);

    const auto typeRows = types();
    const auto occRows = occurrences();
    int red = 0, green = 0, blue = 0;
    kfgColorToRGB(buttonFace, red, green, blue);
    const TypeRow& six = typeRows.at(6);
    EXPECT_EQ(six.color, buttonFace);
    EXPECT_EQ((std::tuple{six.r, six.g, six.b}), (std::tuple{red, green, blue}));
    EXPECT_EQ(occRows.at(6).color, buttonFace);
    EXPECT_EQ(occRows.at(6).border, 77);
    EXPECT_EQ(occRows.at(6).style, 3);
    EXPECT_EQ(occRows.at(6).head, OldOccHead);
    EXPECT_EQ(typeRows.at(145).r, 1);
    EXPECT_EQ(typeRows.at(145).b, 3);
    EXPECT_EQ(occRows.at(145).color, rgb(1, 2, 3));
    EXPECT_EQ(occRows.at(145).head, 99);
    EXPECT_EQ(occRows.at(145).style, 1);
    // Every other type: parts rewritten from the colour, occurrences (titles and shapes aside) follow.
    EXPECT_EQ(typeRows.at(10).r, OldTypeColor);
    EXPECT_EQ(typeRows.at(10).g, 0);
    EXPECT_EQ(occRows.at(10).color, OldTypeColor);
    EXPECT_EQ(occRows.at(10).style, 4);
    EXPECT_EQ(occRows.at(82).color, OldOccColor);
    EXPECT_EQ(occRows.at(MissingCode).color, OldOccColor);  // no type row, nothing to push
}

TEST_P(ColorTheme, SynchronisingAnEmptyMethodologyWritesNothing)
{
    ASSERT_TRUE(mRepo->exec(QStringLiteral("DELETE FROM dbObjectType")));
    ThemeProgressRecorder bar;
    EXPECT_TRUE(mRepo->database().cColorThemeSyncAllModels(&bar));
    EXPECT_EQ(bar.shown, 1);
    EXPECT_EQ(bar.hidden, 1);
    EXPECT_EQ(bar.maximum, 0);
    EXPECT_EQ(occurrences().at(10).color, OldOccColor);
}

// Every occurrence ends as the statement of its type's record, run record after record as a
// separate UPDATE ... WHERE ObjectOccType, left it: a twin repository takes those statements,
// and both hold the same occurrences, column for column, after each run of a sequence of themes
// and synchronisations. Occurrences without a type, head, border or style, a type row twice (the later wins)
// and many occurrences of one type are among them.
TEST_P(ColorTheme, EveryOccurrenceEndsAsTheStatementOfItsTypeLeftIt)
{
    MethodRepository twin(GetParam());
    fill(twin);
    if (HasFatalFailure())
        return;
    std::vector<QVariantList> more;
    for (int i = 0; i < 40; ++i)
        more.push_back({QStringLiteral("MORE%1").arg(i), QStringLiteral("OBJ190"), QStringLiteral("M%1").arg(3 + i % 7),
                        i % 4 == 0 ? 146 : 190, i, i, 10, 10, i, i % 3 == 0 ? dbNull() : QVariant(i + 2),
                        i % 5 == 0 ? dbNull() : QVariant(i + 1), i % 2 == 0 ? dbNull() : QVariant(2), 0});
    more.push_back({QStringLiteral("NOTYPE"), QStringLiteral("OBJX"), QStringLiteral("M1"), dbNull(), 0, 0, 10, 10,
                    OldOccColor, OldOccHead, OldOccBorder, OldOccStyle, 0});
    more.push_back({QStringLiteral("ZEROTYPE"), QStringLiteral("OBJZ"), QStringLiteral("M1"), 0, 0, 0, 10, 10,
                    OldOccColor, OldOccHead, OldOccBorder, OldOccStyle, 0});
    const QStringList columns{"ObjectOccID", "ObjectID", "ModelID", "ObjectOccType", "PositionX", "PositionY",
                              "SizeX", "SizeY", "Color", "ColorLaneHead", "BorderColor", "BorderStyle", "FlagOpen"};
    // A second row of a type that no theme knows, with colours of its own, read after the first.
    const std::vector<QVariantList> doubled{{6, QStringLiteral("Type 6 again"), 0, 0, 0, rgb(9, 8, 7), 11, rgb(1, 2, 3), 1, 1}};
    const QStringList typeColumns{"ObjectType", "Description", "ColorR", "ColorG", "ColorB", "Color", "ColorLaneHead",
                                  "BorderColor", "Draw3D", "DrawShadow"};
    for (MethodRepository* repo : {mRepo.get(), &twin}) {
        ASSERT_TRUE(repo->insert("dbObjectOcc", columns, more)) << repo->lastError().toStdString();
        ASSERT_TRUE(repo->insert("dbObjectType", typeColumns, doubled)) << repo->lastError().toStdString();
    }
    kClassVimoDatabase& database = mRepo->database();
    const struct
    {
        const char* name;
        std::function<bool()> run;
    } runs[] = {
        {"VIMO Legacy", [&] { return database.cColorThemeApplyLegacy(nullptr, true, true); }},
        {"VIMO Neo", [&] { return database.cColorThemeApply(nullptr, true, true); }},
        {"two colours, shapes left", [&] { return database.cColorThemeApplyTwoColors(nullptr, kProcessStyle, true, false, kOtherStyle); }},
        {"Bizagi", [&] { return database.cColorThemeApplyOtherBizagi(nullptr, true, true); }},
        {"synchronisation", [&] { return database.cColorThemeSyncAllModels(nullptr); }},
        {"Aris Express", [&] { return database.cColorThemeApplyOtherArisExpress(nullptr, true, true); }},
        {"two colours", [&] { return database.cColorThemeApplyTwoColors(nullptr, kProcessStyle, true, true, kOtherStyle); }},
    };
    const auto dump = [](MethodRepository& pRepo) {
        return vimotest::dumpRepository(pRepo.query().Connection()->database(), {QStringLiteral("dbObjectOcc")});
    };
    ASSERT_EQ(dump(*mRepo), dump(twin));
    for (const auto& r : runs) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(r.run()) << database.ColorTheme.LastError.toStdString();
        int statements = 0;
        for (const kColorThemeRecord& record : database.ColorTheme.Records) {
            if (!record.UpdateOccurrences || isTitleOrShape(record.ObjectType))
                continue;
            const Look look{record.Color, record.BorderColor, record.Draw3D, record.DrawShadow, 0};
            const QString head = isPoolOrLane(record.ObjectType)
                                     ? QStringLiteral("ColorLaneHead=%1, ").arg(record.ColorLaneHead)
                                     : QString();
            ASSERT_TRUE(twin.exec(QStringLiteral("UPDATE dbObjectOcc SET Color=%1, %2BorderColor=%3, BorderStyle=%4 WHERE "
                                                 "ObjectOccType=%5")
                                      .arg(record.Color)
                                      .arg(head)
                                      .arg(record.BorderColor)
                                      .arg(borderStyle(look))
                                      .arg(record.ObjectType)))
                << twin.lastError().toStdString();
            ++statements;
        }
        EXPECT_GT(statements, 100);
        EXPECT_EQ(dump(*mRepo), dump(twin));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ColorTheme, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });

// The rows the server's handlers read in this session so far (scans and index reads).
qint64 themeRowsRead(AdoQuery& pQuery)
{
    qint64 rows = 0;
    pQuery.SetSQL(QStringLiteral("SHOW SESSION STATUS WHERE Variable_name IN ('Handler_read_rnd_next', 'Handler_read_next')"));
    pQuery.Open();
    for (; !pQuery.Eof(); pQuery.Next())
        rows += pQuery.Fields(1)->AsString().toLongLong();
    pQuery.Close();
    return rows;
}

// A theme reads the occurrence table once on a server, however many types it writes (each row
// once by its window, and those it writes once more by their ids): a statement per type would
// read the whole table for each of them. A synchronisation of a methodology of few types reads it
// once too: the server's plan of its statement begins with the occurrences (with a few styles it
// would take them first, and read the table again for each).
TEST(ColorThemeMariaDb, ARunReadsTheOccurrencesOnce)
{
    MethodRepository repo(DbBackend::MariaDB);
    ASSERT_TRUE(repo.problem().isEmpty()) << repo.problem().toStdString();
    ASSERT_TRUE(repo.insert("dbObjectType", {"ObjectType", "Description", "Color"},
                            {{10, "Ten", 1}, {180, "End", 2}, {190, "Task", 3}, {20, "Role", 4}}));
    std::vector<QVariantList> occurrences;
    constexpr int Count = 2000;
    for (int i = 0; i < Count; ++i)
        occurrences.push_back({QStringLiteral("O%1").arg(i), QStringLiteral("B%1").arg(i % 50), QStringLiteral("M%1").arg(i % 20),
                               i % 3 == 0 ? 180 : (i % 3 == 1 ? 10 : 250), 0, 0, 9, 9, 3, 0});
    ASSERT_TRUE(repo.insert("dbObjectOcc",
                            {"ObjectOccID", "ObjectID", "ModelID", "ObjectOccType", "PositionX", "PositionY", "SizeX",
                             "SizeY", "Color", "FlagOpen"},
                            occurrences));
    kClassVimoDatabase& database = repo.database();
    AdoQuery& q = repo.query();
    const auto kept = [&] {
        q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE Color = 3"));
        q.Open();
        const int count = q.Fields(0)->AsInteger();
        q.Close();
        return count;
    };
    const qint64 before = themeRowsRead(q);
    ASSERT_TRUE(database.cColorThemeApply(nullptr, true, true)) << database.ColorTheme.LastError.toStdString();
    const qint64 read = themeRowsRead(q) - before;
    EXPECT_LT(read, 3 * Count) << read << " rows read for " << Count << " occurrences";
    EXPECT_EQ(kept(), Count / 3);  // only the foreign type keeps its colour

    // The processes' occurrences lose their colour, so that the synchronisation has rows to write.
    ASSERT_TRUE(repo.exec(QStringLiteral("UPDATE dbObjectOcc SET Color = 3 WHERE ObjectOccType = 10")));
    ASSERT_TRUE(database.cColorThemeSyncAllModels(nullptr)) << database.ColorTheme.LastError.toStdString();
    EXPECT_EQ(kept(), Count / 3);
    // The statement's plan over four styles, as the run had them.
    const QString update = database.ColorTheme.SqlStatement;
    ASSERT_TRUE(update.startsWith(QStringLiteral("UPDATE dbObjectOcc"))) << update.toStdString();
    ASSERT_TRUE(repo.exec(QStringLiteral("CREATE TEMPORARY TABLE kThemeOccStyles (ObjectOccType INT NOT NULL PRIMARY KEY, "
                                         "Color INTEGER, ColorLaneHead INTEGER, BorderColor INTEGER, BorderStyle INTEGER, "
                                         "Lane INTEGER)")));
    ASSERT_TRUE(repo.exec(QStringLiteral("INSERT INTO kThemeOccStyles VALUES (10, 1, 0, 0, 4, 0), (20, 4, 0, 0, 4, 0), "
                                         "(180, 2, 0, 0, 4, 0), (190, 3, 0, 0, 4, 0)")));
    // A window's models, as its statement is sent.
    q.SetSQL(QStringLiteral("EXPLAIN ") + QString(update).replace(QStringLiteral("{IN}"), QStringLiteral("'M1', 'M2'")));
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName(QStringLiteral("table"))->AsString().toStdString(), "dbObjectOcc");
    q.Close();
}

namespace {

// The models "M01", "M02", ... of pPerModel tasks each with their model rows, and the tasks' and
// the lanes' type rows, written model after model (so in the order of their ids), the
// occurrences in colours of no theme and a user's last change of their own.
void themeModels(MethodRepository& pRepo, int pModels, int pPerModel)
{
    ASSERT_TRUE(pRepo.insert("dbObjectType", {"ObjectType", "Description", "Color"}, {{190, "Tarea", 1}, {146, "Carril", 2}}));
    std::vector<QVariantList> models, occurrences;
    for (int m = 1; m <= pModels; ++m) {
        const QString model = QStringLiteral("M%1").arg(m, 2, 10, QLatin1Char('0'));
        models.push_back({model, QStringLiteral("G1"), QStringLiteral("Modelo %1").arg(m), 150, 1, 2000, 2000, 0});
        for (int k = 0; k < pPerModel; ++k)
            occurrences.push_back({QStringLiteral("S%1-%2").arg(model).arg(k), QStringLiteral("O%1-%2").arg(model).arg(k), model,
                                   k == 0 ? 146 : 190, 0, 0, 10, 10, 3, 4, 5, 2, 0, QStringLiteral("ana"),
                                   QStringLiteral("pc-ana"), QStringLiteral("2020-01-02 03:04:05")});
    }
    ASSERT_TRUE(pRepo.insert("dbModel", {"ModelID", "GroupID", "Name", "ModelType", "ModelLevel", "Width", "Height", "FlagOpen"},
                             models))
        << pRepo.lastError().toStdString();
    ASSERT_TRUE(pRepo.insert("dbObjectOcc",
                             {"ObjectOccID", "ObjectID", "ModelID", "ObjectOccType", "PositionX", "PositionY", "SizeX", "SizeY",
                              "Color", "ColorLaneHead", "BorderColor", "BorderStyle", "FlagOpen", "LastChangeUser",
                              "LastChangeMachine", "LastChangeDate"},
                             occurrences))
        << pRepo.lastError().toStdString();
}

// "VIMO Neo"'s tasks and lanes as their occurrences take them: fill, border, border style, head.
const TColor kNeoTask[] = {rgb(200, 225, 255), rgb(110, 125, 140), 1, -1};
const TColor kNeoLane[] = {rgb(245, 245, 245), rgb(64, 64, 64), 3, rgb(210, 210, 210)};

// Each occurrence's id and whole row as it is stored, in the order of the ids.
std::map<QString, QString> themeOccurrenceRows(MethodRepository& pRepo)
{
    std::map<QString, QString> rows;
    const QStringList dump =
        vimotest::dumpRepository(pRepo.query().Connection()->database(), {QStringLiteral("dbObjectOcc")}).split(u'\n');
    for (const QString& line : dump)
        if (const qsizetype at = line.indexOf(QStringLiteral("ObjectOccID=")); at >= 0)
            rows[line.mid(at + 12).section(u'|', 0, 0)] = line;
    return rows;
}

// Whether the occurrence holds "VIMO Neo"'s style.
bool themeHoldsNeo(MethodRepository& pRepo, const QString& pOccurrence)
{
    AdoQuery& q = pRepo.query();
    q.SetSQL(QStringLiteral("SELECT ObjectOccType, Color, BorderColor, BorderStyle, ColorLaneHead FROM dbObjectOcc "
                            "WHERE ObjectOccID = '%1'")
                 .arg(pOccurrence));
    q.Open();
    const TColor* neo = q.Fields(0)->AsInteger() == 146 ? kNeoLane : kNeoTask;
    const bool holds = q.Fields(1)->AsInteger() == neo[0] && q.Fields(2)->AsInteger() == neo[1]
                       && !q.Fields(3)->IsNull() && q.Fields(3)->AsInteger() == neo[2]
                       && (neo[3] < 0 || q.Fields(4)->AsInteger() == neo[3]);
    q.Close();
    return holds;
}

// A trigger that refuses to update the rows of pTable where pCondition holds for the old row.
QString themeRefusal(DbBackend pBackend, const char* pTable, const char* pCondition)
{
    if (pBackend == DbBackend::SQLite)
        return QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON %1 WHEN %2 BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")
            .arg(QLatin1String(pTable), QLatin1String(pCondition));
    return QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON %1 FOR EACH ROW BEGIN IF %2 THEN SIGNAL SQLSTATE '45000' "
                          "SET MESSAGE_TEXT = 'refused by the test'; END IF; END")
        .arg(QLatin1String(pTable), QLatin1String(pCondition));
}

class ColorThemeWindows : public ::testing::TestWithParam<DbBackend>
{
};

}  // namespace

// A run writes in windows that each stay committed: a window the database refuses is left out
// and the run goes on, so what came before and after it is written; the run then says it did
// not complete, with the database's reason. A refused type row leaves its occurrences to be
// written all the same. Once the cause is gone the next run writes the rest.
TEST_P(ColorThemeWindows, RowsWrittenBeforeARefusalStayAndTheRunGoesOn)
{
    const struct
    {
        const char* Name;
        const char* Table;
        const char* Condition;
        const char* RefusedModel;  // whose occurrences keep their colours, or none
        bool TaskTypeWritten;
    } cases[] = {
        {"a model's occurrences", "dbObjectOcc", "OLD.ModelID = 'M02'", "M02", true},
        {"the tasks' type row", "dbObjectType", "OLD.ObjectType = 190", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        MethodRepository repo(GetParam());
        ASSERT_TRUE(repo.problem().isEmpty()) << repo.problem().toStdString();
        themeModels(repo, 3, 3);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(repo.exec(themeRefusal(GetParam(), c.Table, c.Condition))) << repo.lastError().toStdString();
        kClassColorTheme& theme = repo.database().ColorTheme;
        // A window a model (on a file a window a row).
        theme.MaxWindowRows = 1;
        kLogRecorder log;
        ThemeProgressRecorder bar;
        EXPECT_FALSE(repo.database().cColorThemeApply(&bar, true, true));
        EXPECT_TRUE(theme.LastError.contains(QStringLiteral("refused by the test"))) << theme.LastError.toStdString();
        EXPECT_GT(theme.WrittenRows, 0);
        EXPECT_FALSE(bar.visible);
        EXPECT_EQ(bar.position, bar.maximum);
        for (const char* model : {"M01", "M02", "M03"})
            for (int k = 0; k < 3; ++k) {
                const QString occurrence = QStringLiteral("S%1-%2").arg(QLatin1String(model)).arg(k);
                const bool refused = c.RefusedModel != nullptr && qstrcmp(model, c.RefusedModel) == 0;
                EXPECT_EQ(themeHoldsNeo(repo, occurrence), !refused) << occurrence.toStdString();
            }
        AdoQuery& q = repo.query();
        q.SetSQL(QStringLiteral("SELECT Color FROM dbObjectType WHERE ObjectType = 190"));
        q.Open();
        EXPECT_EQ(q.Fields(0)->AsInteger() == int(kNeoTask[0]), c.TaskTypeWritten);
        q.SetSQL(QStringLiteral("SELECT Color FROM dbObjectType WHERE ObjectType = 146"));
        q.Open();
        EXPECT_EQ(q.Fields(0)->AsInteger(), int(kNeoLane[0]));
        q.Close();
        // Nothing is left open: the next run goes through once the cause is gone.
        ASSERT_TRUE(repo.exec(QStringLiteral("DROP TRIGGER refuse")));
        EXPECT_TRUE(repo.database().cColorThemeApply(nullptr, true, true)) << theme.LastError.toStdString();
        EXPECT_TRUE(themeHoldsNeo(repo, QStringLiteral("S%1-1").arg(QLatin1String(c.RefusedModel ? c.RefusedModel : "M01"))));
    }
}

// A row that holds its type's style already is not written: a trigger stamps every row an
// UPDATE reaches, and only the rows the theme changes carry the stamp; every other row stays
// byte for byte, the user's last change included. A lane's head counts, a task's does not.
TEST_P(ColorThemeWindows, OnlyRowsWhoseStyleChangesAreWritten)
{
    MethodRepository repo(GetParam());
    ASSERT_TRUE(repo.problem().isEmpty()) << repo.problem().toStdString();
    themeModels(repo, 3, 4);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(repo.database().cColorThemeApply(nullptr, true, true));
    ASSERT_TRUE(repo.exec(QStringLiteral("UPDATE dbObjectOcc SET LastChangeUser = 'ana', LastChangeDate = '2020-01-02 03:04:05'")));
    const struct
    {
        const char* Occurrence;
        const char* Change;
        bool Written;
    } cases[] = {
        {"SM01-1", "Color = 7", true},
        {"SM01-2", "BorderColor = 7", true},
        {"SM02-1", "BorderStyle = NULL", true},
        {"SM02-2", "BorderStyle = 4", true},
        {"SM02-0", "ColorLaneHead = 7", true},   // a lane's head band
        {"SM03-1", "ColorLaneHead = 7", false},  // a task has none
        {"SM03-2", "Color = Color", false},
    };
    for (const auto& c : cases)
        ASSERT_TRUE(repo.exec(QStringLiteral("UPDATE dbObjectOcc SET %1 WHERE ObjectOccID = '%2'")
                                  .arg(QLatin1String(c.Change), QLatin1String(c.Occurrence))));
    const std::map<QString, QString> before = themeOccurrenceRows(repo);
    ASSERT_TRUE(repo.exec(GetParam() == DbBackend::SQLite
                              ? QStringLiteral("CREATE TRIGGER stamp AFTER UPDATE ON dbObjectOcc BEGIN UPDATE dbObjectOcc SET "
                                               "LastChangeUser = 'written' WHERE rowid = NEW.rowid; END")
                              : QStringLiteral("CREATE TRIGGER stamp BEFORE UPDATE ON dbObjectOcc FOR EACH ROW SET "
                                               "NEW.LastChangeUser = 'written'")))
        << repo.lastError().toStdString();
    ASSERT_TRUE(repo.database().cColorThemeApply(nullptr, true, true)) << repo.database().ColorTheme.LastError.toStdString();
    const std::map<QString, QString> after = themeOccurrenceRows(repo);
    ASSERT_EQ(after.size(), before.size());
    std::set<QString> written;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Change);
        EXPECT_TRUE(themeHoldsNeo(repo, QLatin1String(c.Occurrence))) << c.Occurrence;
        if (c.Written)
            written.insert(QLatin1String(c.Occurrence));
    }
    for (const auto& [id, row] : after) {
        if (written.count(id) != 0) {
            EXPECT_TRUE(row.contains(QStringLiteral("LastChangeUser=written"))) << row.toStdString();
            continue;
        }
        EXPECT_EQ(row.toStdString(), before.at(id).toStdString());
    }
}

// The bar runs over the types and then over the occurrences, window by window, and stands where
// the writing stands: at any moment it shows the share of the occurrences written, give or take
// a window (here a model of ten), and it is full only once they all are.
TEST_P(ColorThemeWindows, ProgressFollowsTheOccurrencesToTheEnd)
{
    MethodRepository repo(GetParam());
    ASSERT_TRUE(repo.problem().isEmpty()) << repo.problem().toStdString();
    constexpr int Models = 10, PerModel = 6, Count = Models * PerModel;
    themeModels(repo, Models, PerModel);
    if (HasFatalFailure())
        return;
    // What the bar shows and how many occurrences hold the theme's style, at each of its moves.
    class Watch : public ThemeProgressRecorder
    {
    public:
        explicit Watch(MethodRepository& pRepo) : mRepo(pRepo) {}
        void cSetPosition(int pPosition) override
        {
            ThemeProgressRecorder::cSetPosition(pPosition);
            AdoQuery& q = mRepo.query();
            q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE BorderStyle IS NOT NULL AND BorderStyle <> 2"));
            q.Open();
            Seen.emplace_back(pPosition, q.Fields(0)->AsInteger());
            q.Close();
        }
        std::vector<std::pair<int, int>> Seen;

    private:
        MethodRepository& mRepo;
    } bar(repo);
    kClassColorTheme& theme = repo.database().ColorTheme;
    theme.MaxWindowRows = PerModel;
    ASSERT_TRUE(repo.database().cColorThemeApply(&bar, true, true)) << theme.LastError.toStdString();
    const int types = theme.RecordCount;
    ASSERT_GT(bar.maximum, types) << "the occurrences have no part of the bar";
    ASSERT_EQ(bar.maximum, types + kClassColorTheme::OccurrenceSteps);
    std::set<int> moves;
    for (const auto& [position, written] : bar.Seen) {
        SCOPED_TRACE(position);
        const double shown = double(std::max(0, position - types)) / kClassColorTheme::OccurrenceSteps;
        EXPECT_NEAR(shown, double(written) / Count, 1.0 / Models + 1e-9) << written;
        if (double(position) >= 0.99 * bar.maximum) {
            EXPECT_EQ(written, Count);
        }
        if (position > types)
            moves.insert(position);
    }
    EXPECT_GE(moves.size(), size_t(Models - 1));
    EXPECT_EQ(bar.position, bar.maximum);
}

// On a server the windows go by the models' ids: an older repository's occurrences of no model
// or of no id, and a model whose id another model's occurrences hold in another case (the
// server finds them equal), are restyled all the same, whatever the windows' sizes.
TEST(ColorThemeMariaDb, OccurrencesOfNoModelNoIdOrAModelIdInAnotherCaseAreRestyled)
{
    for (const int windowRows : {1, 4, 20000}) {
        SCOPED_TRACE(windowRows);
        MethodRepository repo(DbBackend::MariaDB);
        ASSERT_TRUE(repo.problem().isEmpty()) << repo.problem().toStdString();
        themeModels(repo, 3, 3);
        if (HasFatalFailure())
            return;
        // As an older program left the table.
        ASSERT_TRUE(repo.exec(QStringLiteral("ALTER TABLE dbObjectOcc MODIFY ObjectOccID VARCHAR(40) NULL, MODIFY ModelID VARCHAR(40) NULL")))
            << repo.lastError().toStdString();
        ASSERT_TRUE(repo.insert("dbObjectOcc",
                                {"ObjectOccID", "ObjectID", "ModelID", "ObjectOccType", "PositionX", "PositionY", "SizeX", "SizeY",
                                 "Color", "FlagOpen"},
                                {{QStringLiteral("SNOMODEL"), QStringLiteral("O1"), dbNull(), 190, 0, 0, 10, 10, 3, 0},
                                 {dbNull(), QStringLiteral("O2"), QStringLiteral("M02"), 190, 0, 0, 10, 10, 3, 0},
                                 {QStringLiteral("SCASE"), QStringLiteral("O3"), QStringLiteral("m02"), 190, 0, 0, 10, 10, 3, 0}}))
            << repo.lastError().toStdString();
        repo.database().ColorTheme.MaxWindowRows = windowRows;
        ASSERT_TRUE(repo.database().cColorThemeApply(nullptr, true, true)) << repo.database().ColorTheme.LastError.toStdString();
        AdoQuery& q = repo.query();
        q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectOccType = 190 AND NOT (Color = %1 AND BorderColor = %2 "
                                "AND BorderStyle = %3)")
                     .arg(kNeoTask[0])
                     .arg(kNeoTask[1])
                     .arg(kNeoTask[2]));
        q.Open();
        EXPECT_EQ(q.Fields(0)->AsInteger(), 0);
        q.Close();
    }
}

// A window the server makes a deadlock's victim (another client's transaction holds a row it
// needs and waits for one of its own) kept nothing: it is written again after a pause, as a save
// is, as many times as a save tries, so that the other's transaction can end meanwhile. Here it
// is the victim at every try: the run goes on past it and says that it did not complete. Before,
// the window was tried again at once, and three times only.
TEST(ColorThemeMariaDb, AWindowMadeADeadlocksVictimIsTriedAgainAfterAPauseAsASaveIs)
{
    MethodRepository repo(DbBackend::MariaDB);
    ASSERT_TRUE(repo.problem().isEmpty()) << repo.problem().toStdString();
    themeModels(repo, 3, 3);
    if (HasFatalFailure())
        return;
    const QString database = repo.query().Connection()->DatabaseName();
    vimotest::MariaDbDeadlock deadlock(database);
    ASSERT_TRUE(deadlock.problem().isEmpty()) << deadlock.problem().toStdString();
    ASSERT_TRUE(repo.exec(QStringLiteral("CREATE TRIGGER victim BEFORE UPDATE ON dbObjectOcc FOR EACH ROW BEGIN IF OLD.ModelID = 'M02' "
                                         "THEN %1; END IF; END")
                              .arg(vimotest::MariaDbDeadlock::victimSteps())))
        << repo.lastError().toStdString();
    // When each try of the window of M02 began: its first statement holds the model's row.
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> tries;
    AdoConnection::cSetStatementHook([&](const AdoQuery& pQuery) {
        if (pQuery.SQL().contains(QLatin1String("LOCK IN SHARE MODE")) && pQuery.ParamCount() == 1
            && pQuery.Params(0)->Value().toString() == QLatin1String("M02"))
            tries.push_back(clock.elapsed());
    });
    kClassColorTheme& theme = repo.database().ColorTheme;
    theme.MaxWindowRows = 1;
    deadlock.arm(30, AdoWholeRun::kAttempts);
    const bool applied = repo.database().cColorThemeApply(nullptr, true, true);
    AdoConnection::cSetStatementHook({});
    EXPECT_TRUE(deadlock.sprung()) << deadlock.problem().toStdString();
    EXPECT_FALSE(applied);
    EXPECT_TRUE(theme.LastError.contains(QLatin1String("Deadlock"), Qt::CaseInsensitive)) << theme.LastError.toStdString();
    ASSERT_EQ(int(tries.size()), AdoWholeRun::kAttempts);
    for (size_t t = 1; t < tries.size(); ++t)
        EXPECT_GE(tries[t] - tries[t - 1], 80) << "try " << t + 1 << " came at once after a victim";
    // The windows before and after it are written.
    EXPECT_TRUE(themeHoldsNeo(repo, QStringLiteral("SM01-1")));
    EXPECT_TRUE(themeHoldsNeo(repo, QStringLiteral("SM03-1")));
    EXPECT_FALSE(themeHoldsNeo(repo, QStringLiteral("SM02-1")));
}

// On a server far away (every chunk 20 ms late each way once the occurrences are read) the windows
// keep their rows: their round trips are no work of the server's, and a window sized by its time
// shrank to one model, so that the run's round trips grew with the models (about an hour for a
// thousand models at a round trip of 200 ms). Here windows of at most 100 rows take 60 models of
// 10 occurrences in a handful of windows, as on the server next door.
TEST(ColorThemeMariaDb, AFarServersRoundTripsDoNotShrinkTheWindowsToAModel)
{
    MethodRepository repo(DbBackend::MariaDB);
    ASSERT_TRUE(repo.problem().isEmpty()) << repo.problem().toStdString();
    themeModels(repo, 60, 10);
    if (HasFatalFailure())
        return;
    AdoConnection& connection = *repo.query().Connection();
    vimotest::TcpStallProxy relay(connection.Server(), connection.Port());
    ASSERT_TRUE(relay.problem().isEmpty()) << relay.problem().toStdString();
    connection.cSetServer(relay.host());
    connection.cSetPort(relay.port());
    QString problem;
    ASSERT_TRUE(connection.cOpen(&problem)) << problem.toStdString();
    bool far = false;
    AdoConnection::cSetStatementHook([&](const AdoQuery& pQuery) {
        if (!far && pQuery.SQL().startsWith(QLatin1String("SELECT ModelID, ObjectOccType"))) {
            far = true;
            relay.delay(20);
        }
    });
    kClassColorTheme& theme = repo.database().ColorTheme;
    theme.MaxWindowRows = 100;
    const bool applied = repo.database().cColorThemeApply(nullptr, true, true);
    AdoConnection::cSetStatementHook({});
    relay.delay(0);
    EXPECT_TRUE(far);
    EXPECT_TRUE(applied) << theme.LastError.toStdString();
    EXPECT_LE(theme.WrittenWindows, 10) << "the windows shrank with the round trips";
    EXPECT_GE(theme.WrittenWindows, 6) << "a window took more rows than its most";
    for (const QString& occurrence : {QStringLiteral("SM01-1"), QStringLiteral("SM30-0"), QStringLiteral("SM60-9")})
        EXPECT_TRUE(themeHoldsNeo(repo, occurrence)) << occurrence.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, ColorThemeWindows, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });
