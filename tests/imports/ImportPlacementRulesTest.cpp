// The placement's rules on tables given directly: typical sizes, ratios, the position transform,
// the header band and the containers each dialect creates or leaves out.
#include "ImportWorld.h"
#include "TableSource.h"

#include "methodology/kClassMethodology.h"
#include "util/kMessageWindows.h"

using importtest::ImportWorld;
using importtest::TableSource;

namespace placementrulestest {

// Sets the kind, the size and the place; id, name and types keep the defaults of kImportElement,
// which is enough for the size rules. container() fills in the rest.
kImportElement node(int pKind, int pWidth, int pHeight, int pX = 0, int pY = 0)
{
    kImportElement e;
    e.ElementKind = pKind;
    e.Width = pWidth;
    e.Height = pHeight;
    e.X = pX;
    e.Y = pY;
    return e;
}

// The id doubles as the name, so a row such as "145|H145" read back from the repository tells
// which entry of the table it came from. The cases vary the occurrence type and the bounds.
kImportElement container(const char* pId, int pOccType, int pX, int pY, int pWidth, int pHeight)
{
    kImportElement e = node(2, pWidth, pHeight, pX, pY);
    e.Id = QLatin1String(pId);
    e.Name = QLatin1String(pId);
    e.ObjectType = 20;
    e.ObjOccType = pOccType;
    e.BoundaryVisible = true;
    return e;
}

}  // namespace placementrulestest

using namespace placementrulestest;

// A first mean decides which nodes count, and the mean of those left is the typical size. Outlier
// case: widths 100, 104, 96, 102 and 160 have the mean 112.4, and 160 lies more than 20 % above
// it; the other four average 100.5, expected as 101, so a truncated result would fail. In the
// height case the mean is 60: the node of 10 goes, the one of 110 stays and gives its own height.
TEST(ImportPlacementRules, TypicalSizeKeepsTheNodesNearTheMean)
{
    const struct
    {
        const char* Name;
        std::vector<std::pair<int, int>> Sizes;
        bool Found;
        int Width, Height;
    } cases[] = {
        {"one node is its own typical size", {{100, 60}}, true, 100, 60},
        {"all within 20 %", {{100, 60}, {110, 64}, {90, 56}, {105, 61}}, true, 101, 60},
        {"an outlier is left out", {{100, 60}, {104, 60}, {96, 60}, {102, 60}, {160, 60}}, true, 101, 60},
        {"all more than 20 % from the mean", {{50, 60}, {150, 60}}, false, 0, 0},
        {"a node far below the mean height is left out", {{100, 10}, {100, 110}}, true, 100, 110},
        {"no node of the kind", {}, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TableSource source;
        for (const auto& [w, h] : c.Sizes)
            source.Nodes.push_back(node(3, w, h));
        source.Nodes.push_back(node(4, 999, 999));  // another kind never counts
        kClassImportPlacement placement(kClassImportPlacement::eDialect::XPDL);
        placement.Source = &source;
        int width = 0, height = 0;
        EXPECT_EQ(placement.FTypicalSize(3, width, height), c.Found);
        // When nothing is found the two outputs are left unchecked; the return value is what
        // counts.
        if (c.Found) {
            EXPECT_EQ(width, c.Width);
            EXPECT_EQ(height, c.Height);
        }
    }
}

// Two tasks and no gateway: FRatiosCompute returns false, yet the entry for tasks is filled and
// the transforms afterwards still work, with positions scaled by 2. A false return is thus no
// reason to stop.
TEST(ImportPlacementRules, WithoutGatewaysPositionsDoubleAndOtherKindsKeepTheirSize)
{
    ImportWorld w;  // the methodology's default sizes
    TableSource source;
    source.Nodes = {node(3, 100, 60), node(3, 100, 60)};
    kClassImportPlacement placement(kClassImportPlacement::eDialect::XPDL);
    placement.Source = &source;
    EXPECT_FALSE(placement.FRatiosCompute()) << "gateways have no ratios";
    EXPECT_TRUE(placement.SizeRatios[0].Valid);
    EXPECT_FALSE(placement.SizeRatios[1].Valid);
    EXPECT_FALSE(placement.SizeRatios[2].Valid) << "events: no typical size of their own and no general entry";
    EXPECT_FALSE(placement.SizeRatios[4].Valid);

    const QPoint task = w.services().Methodology.cObjDataDefaultSize(190);
    // Worked out by hand: the lane moves by its corner, to 2 x 100 + 112 = 312 and 2 x 200 + 64 =
    // 464. The event moves by its centre and gets 64 on both axes: 280 - 20 + 64 = 324 and 460 -
    // 20 + 64 = 504.
    const struct
    {
        const char* Name;
        bool Sizes;
        int Kind, X, Y, W, H;
        int ExpectX, ExpectY, ExpectW, ExpectH;
    } cases[] = {
        {"lane, transform off", false, 2, 100, 200, 600, 150, 100, 200, 600, 150},
        {"lane, doubled plus 112 and 64", true, 2, 100, 200, 600, 150, 312, 464, 600, 150},
        // Centre (140, 230) doubled: (280, 460); the size stays 40 x 40.
        {"event keeps its size", true, 5, 120, 210, 40, 40, 280 - 20 + 64, 460 - 20 + 64, 40, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        placement.RuleSizes = c.Sizes;
        // FPositionTransform changes its four arguments in place, so it gets copies of the
        // constant table's values.
        int x = c.X, y = c.Y, width = c.W, height = c.H;
        placement.FPositionTransform(c.Kind, x, y, width, height);
        EXPECT_EQ(QRect(x, y, width, height), QRect(c.ExpectX, c.ExpectY, c.ExpectW, c.ExpectH));
    }
    // A task of the typical size takes the default size up to the truncation of the exact
    // product (192 / 100 x 100 is a hair below 192), around its doubled centre (300, 260).
    placement.RuleSizes = true;
    int x = 100, y = 100, width = 100, height = 60;
    placement.FPositionTransform(3, x, y, width, height);
    EXPECT_TRUE(width == task.x() || width == task.x() - 1) << width;
    EXPECT_TRUE(height == task.y() || height == task.y() - 1) << height;
    // The corner is derived from the size actually returned, so either accepted width passes: 192
    // gives 300 - 96 + 64 = 268, 191 gives 300 - 95 + 64 = 269.
    EXPECT_EQ(x, 300 - width / 2 + 64);
    EXPECT_EQ(y, 260 - height / 2 + 64);
}

// The flag is switched on one object, so the header size has to follow RuleSizes at the time of
// the call and cannot be fixed in the constructor.
TEST(ImportPlacementRules, HeaderBandIs112Or80InBothDialects)
{
    for (auto dialect : {kClassImportPlacement::eDialect::XPDL, kClassImportPlacement::eDialect::BPMN}) {
        kClassImportPlacement placement(dialect);
        placement.RuleSizes = true;
        EXPECT_EQ(placement.HeaderSize(), 112);
        placement.RuleSizes = false;
        EXPECT_EQ(placement.HeaderSize(), 80);
    }
}

TEST(ImportPlacementRules, ContainersEachDialectCreatesOrLeavesOut)
{
    // Occurrence types as read by XPDL; folded to 146 and 148 by BPMN, which also names a
    // container of another type in a message. A container of 2 x 3 is too small for either.
    const struct
    {
        const char* Name;
        kClassImportPlacement::eDialect Dialect;
        QStringList Created;
        QStringList Messages;
    } cases[] = {
        {"XPDL", kClassImportPlacement::eDialect::XPDL,
         {QStringLiteral("145|H145"), QStringLiteral("146|H146"), QStringLiteral("147|V147"),
          QStringLiteral("148|V148")},
         {}},
        {"BPMN", kClassImportPlacement::eDialect::BPMN,
         {QStringLiteral("146|H145"), QStringLiteral("146|H146"), QStringLiteral("148|V147"),
          QStringLiteral("148|V148")},
         {QStringLiteral("Invalid object type at FImportLanes")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new world for each dialect: both runs use the same lane names and the same model id,
        // so a shared repository would mix their rows.
        ImportWorld w;
        TfrmModel* window = w.openEmpty("M-RULES", 150);
        ASSERT_NE(window, nullptr);
        window->SetZoom(100.0);
        TableSource source;
        // Odd has the occurrence type 150, outside the four others: XPDL drops it silently, BPMN
        // drops it with a message. Tiny has an accepted type, so its size of 2 x 3 is what keeps
        // it out.
        source.Lanes = {container("H145", 145, 100, 100, 400, 120), container("H146", 146, 100, 300, 400, 120),
                        container("V147", 147, 600, 100, 150, 400), container("V148", 148, 800, 100, 150, 400),
                        container("Odd", 150, 100, 600, 400, 120), container("Tiny", 146, 100, 800, 2, 3)};
        kClassImportPlacement placement(c.Dialect);
        placement.Source = &source;
        // Off, so the bounds are taken as given and the header is 80 instead of 112; the numbers
        // checked below rest on this.
        placement.RuleSizes = false;
        placement.ModelWindow = [window] { return window; };
        QStringList messages;
        // The handler captures a local list by reference. It has to be cleared before the list
        // goes out of scope, or a later message would write into a dead object.
        kfgSetPlainMessageHandler([&messages](const QString& pText) { messages << pText; });
        // A container left out is no failure: the call returns true and FailureText stays empty
        // even where BPMN has reported one.
        EXPECT_TRUE(placement.FImportLanes());
        kfgSetPlainMessageHandler({});
        EXPECT_EQ(placement.FailureText, QString());
        QStringList created = w.rows(QStringLiteral("SELECT o.ObjectOccType, d.Name FROM dbObjectOcc o, dbObject d "
                                                    "WHERE o.ObjectID=d.ObjectID AND o.ModelID='M-RULES' ORDER BY d.Name"));
        EXPECT_EQ(created, c.Created);
        EXPECT_EQ(messages, c.Messages);
        // A vertical container is centred on its header band, at the top: (675, 140) for V147.
        const QStringList v = w.rows(QStringLiteral("SELECT o.PositionX, o.PositionY, o.SizeX, o.SizeY, o.SizeLane FROM "
                                                    "dbObjectOcc o, dbObject d WHERE o.ObjectID=d.ObjectID AND "
                                                    "d.Name='V147'"));
        ASSERT_EQ(v.size(), 1);
        const QStringList f = v.first().split(u'|');
        EXPECT_EQ(f[0].toInt() + f[2].toInt() / 2, 675) << v.first().toStdString();
        // Half of the header of 80 is added to the top: 100 + 40 = 140. Horizontally the middle is
        // 600 + 150 / 2 = 675.
        EXPECT_EQ(f[1].toInt() + 40, 140) << v.first().toStdString();
        EXPECT_EQ(f[4].toInt(), 80);
        // 440 is 27.5 steps of 16 and is stored as 28 steps, 448.
        EXPECT_EQ(f[3].toInt(), 448) << "400 widened by half the header band, 440, on the 16 grid";
    }
}
