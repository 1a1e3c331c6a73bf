/*
 * Tests the two calculations of kClassSmartModel over a model window: cProcessAnalysis, which
 * reports total, mean and deviation of one value column and colours the objects, and
 * cProcessSimulation, which walks the flow from its start objects and sums cost and time per
 * track. Most tests build an AnalysisScene, which puts each object both in the repository, where
 * its values live, and in the window, where its position, links and selection live. A test then
 * makes the call, reads the texts gathered in messages.shown, and checks the colours of a painted
 * image or the track fields left in the kClassSmartModel object.
 */
#include "editor/kClassSmartModel.h"

#include "SmartModelFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <QPainter>

#include <cmath>

using smarttest::addObject;
using smarttest::connect;

namespace {

// Red and blue bytes are equal in both constants, so they name the same colour whichever of the
// two comes first.
constexpr TColor kAnalysisPurple = 0x800080;
constexpr TColor kAnalysisGreen = 0x008000;

// Numbers in the English form for the whole test.
struct AnalysisEnglishLocale
{
    AnalysisEnglishLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Puts back the C locale, not whatever was set before. This also ends a locale that the test
    // itself set later on, such as the German one below.
    ~AnalysisEnglishLocale() { QLocale::setDefault(QLocale::c()); }
};

// A model window whose objects carry cost and time values in the repository; the window paints
// the marks with its diagram.
struct AnalysisScene
{
    smarttest::Repository repo;
    TfrmModel window;
    QImage image;
    // Objects added so far. It gives the next object both its id and its place in the grid, so it
    // must grow only after both are used.
    int count = 0;

    // Stores the row and its values, then adds a window object under the same id, which ties the
    // two together. Eight objects fill a row: the tenth (count 9) gets column 1, row 1, so 60 +
    // 260 = 320 and 80 + 200 = 280.
    comTObj* add(eObjType pType, double pCost, double pTime = 0, bool pSelected = false)
    {
        const QString id = QStringLiteral("O%1").arg(count);
        repo.object(id, int(pType), id);
        // QString::number writes a decimal point whatever the default locale is, so a test may
        // switch locales freely. It keeps six significant digits, so longer values would be stored
        // rounded.
        repo.exec(QStringLiteral("UPDATE dbObject SET CostTotal = :C, TimeThroughput = :T WHERE ObjectID = :Id"),
                  {{QStringLiteral("C"), QString::number(pCost)}, {QStringLiteral("T"), QString::number(pTime)},
                   {QStringLiteral("Id"), id}});
        comTObj* object = addObject(window, pType, 60 + 260 * (count % 8), 80 + 200 * (count / 8), 0, id);
        object->SetcSelected(pSelected);
        ++count;
        return object;
    }
    // The window's paint, as its canvas shows it.
    void paint()
    {
        image = QImage(2400, 1400, QImage::Format_ARGB32_Premultiplied);
        // The painter is local, so painting has ended before anyone reads or saves the image.
        QPainter painter(&image);
        window.FormPaint(painter, image.rect());
    }
    // The colour in the middle of the bullet drawn beside the object.
    QRgb bullet(const comTObj* pObject) { return image.pixel(pObject->Left + pObject->Width + 15, pObject->Top); }
};

}  // namespace

TEST(SmartModelAnalysis, NumbersUseTheLocaleWithTwoDecimals)
{
    AnalysisEnglishLocale english;
    EXPECT_EQ(kClassSmartModel::FNumberText(1200.5), QStringLiteral("1,200.50"));
    // 0.125 is exact in binary and so a true tie between 0.12 and 0.13; the expected text fixes
    // that the tie goes up.
    EXPECT_EQ(kClassSmartModel::FNumberText(0.125), QStringLiteral("0.13"));
    // The default locale is read at each call, so the same number changes its separators at once.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(kClassSmartModel::FNumberText(1200.5), QStringLiteral("1.200,50"));
}

TEST(SmartModelAnalysis, ReportsTotalMeanAndDeviationOfPositiveValues)
{
    AnalysisEnglishLocale english;
    AnalysisScene scene;
    scene.add(11, 1000);
    scene.add(10, 200);
    scene.add(14, 300);
    scene.add(11, 0);     // no value: left out
    scene.add(11, -40);   // negative: left out
    scene.add(13, 5000);  // not a value-carrying type
    kClassSmartModel smart;
    smarttest::Messages messages;
    // Type 0 takes the value-carrying types together, here 11, 10 and 14. The trailing false means
    // that selection is ignored.
    ASSERT_TRUE(smart.cProcessAnalysis(&scene.repo.query, &scene.window, QStringLiteral("CostTotal"), QStringLiteral("COST"), 0, false));
    // Three values count: 1500 / 3 = 500. The squares 250000 + 90000 + 40000 are divided by 3, not
    // by 2, which gives about 355.90.
    const double sd = std::sqrt((std::pow(500 - 1000, 2) + std::pow(500 - 200, 2) + std::pow(500 - 300, 2)) / 3);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0], QStringLiteral("P R O C E S S    A N A L Y S I S  -  C O S T S\r\n\r\n Total value = 1,500.00"
                                                "\r\n\r\n Average value = 500.00\r\n\r\n Standard deviation = ")
                                     + QLocale().toString(sd, 'f', 2) + QStringLiteral("\r\n"));

    // Another kind names itself in the title; a given type takes only that type.
    messages.shown.clear();
    // Type 13 was left out under type 0, but naming it brings in its 5000 and drops the rest.
    ASSERT_TRUE(smart.cProcessAnalysis(&scene.repo.query, &scene.window, QStringLiteral("CostTotal"), QStringLiteral("RISK"), 13, false));
    EXPECT_TRUE(messages.shown.value(0).startsWith(QStringLiteral("P R O C E S S    A N A L Y S I S  -  RISK\r\n\r\n Total value = 5,000.00")));
}

// Four bands: blue below mean - sd, green from there up to the mean, red from the mean to mean +
// sd, purple above. Both outer limits belong to the inner bands, and a value equal to the mean is
// red. For 1, 1, 1, 1, 100 the mean is 20.8 and sd 39.6, so 100 lies above 60.4 and is purple,
// while 1 is green.
TEST(SmartModelAnalysis, ColoursSayWhereEachValueLies)
{
    struct Case
    {
        std::vector<double> values;
        std::vector<TColor> colours;
    };
    const Case cases[] = {
        {{10, 30}, {kAnalysisGreen, clRed}},                      // exactly mean - sd and mean + sd
        {{1, 1, 1, 1, 100}, {kAnalysisGreen, kAnalysisGreen, kAnalysisGreen, kAnalysisGreen, kAnalysisPurple}},
        {{100, 100, 100, 100, 1}, {clRed, clRed, clRed, clRed, clBlue}},
        {{42}, {clRed}},                                          // one value: deviation 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.size());
        AnalysisScene scene;
        std::vector<comTObj*> objects;
        for (double value : c.values)
            objects.push_back(scene.add(11, 0, value));
        kClassSmartModel smart;
        smarttest::Messages messages;
        ASSERT_TRUE(smart.cProcessAnalysis(&scene.repo.query, &scene.window, QStringLiteral("TimeThroughput"), QStringLiteral("TIME"), 0, false));
        EXPECT_TRUE(messages.shown.value(0).startsWith(smart.pMsgAnalysisTimes));
        // The colours come from the analysis, so the window is painted only after it.
        scene.paint();
        scene.image.save(QDir(objtest::pictureDir()).filePath(QStringLiteral("smart-analysis-%1.png").arg(c.values.size())));
        for (size_t i = 0; i < objects.size(); ++i)
            EXPECT_LE(objtest::FDistance(scene.bullet(objects[i]), c.colours[i]), 8) << i << " " << objtest::FHex(scene.bullet(objects[i]));
    }
}

TEST(SmartModelAnalysis, NoDataAndSelection)
{
    AnalysisScene scene;
    scene.add(11, 0);
    // Neither object is selected at first, so the run limited to the selection finds nothing to
    // count.
    comTObj* valued = scene.add(11, 50);
    kClassSmartModel smart;
    smarttest::Messages messages;
    // Without a window the call returns false and shows no message, unlike the no-data case below.
    EXPECT_FALSE(smart.cProcessAnalysis(&scene.repo.query, nullptr, QStringLiteral("CostTotal"), QStringLiteral("COST"), 0, false));
    EXPECT_TRUE(messages.shown.isEmpty());
    // Only the unselected object has a value.
    EXPECT_FALSE(smart.cProcessAnalysis(&scene.repo.query, &scene.window, QStringLiteral("CostTotal"), QStringLiteral("COST"), 0, true));
    EXPECT_EQ(messages.shown, QStringList{smart.pMsgNoData});
    valued->SetcSelected(true);
    EXPECT_TRUE(smart.cProcessAnalysis(&scene.repo.query, &scene.window, QStringLiteral("CostTotal"), QStringLiteral("COST"), 0, true));
}

TEST(SmartModelAnalysis, AThousandObjectsAreTheLimit)
{
    AnalysisEnglishLocale english;
    smarttest::Repository repo;
    TfrmModel window;
    // The first failed insert returns false and fails the assertion. The update must touch 1001
    // rows, which proves that each object has its value before the analysis runs.
    ASSERT_TRUE(kfgRunInTransaction(&repo.query, [&]() {
        for (int i = 0; i < 1001; ++i) {
            const QString id = QStringLiteral("O%1").arg(i);
            if (!kfgInsertObject(&repo.query, id, QStringLiteral("G1"), id, 11, QString(), QString(), QStringLiteral("u"),
                                 QStringLiteral("m"), 3))
                return false;
        }
        return repo.exec(QStringLiteral("UPDATE dbObject SET CostTotal = 2")) == 1001;
    }));
    for (int i = 0; i < 1001; ++i)
        addObject(window, 11, 0, 0, 0, QStringLiteral("O%1").arg(i));
    kClassSmartModel smart;
    smarttest::Messages messages;
    ASSERT_TRUE(smart.cProcessAnalysis(&repo.query, &window, QStringLiteral("CostTotal"), QStringLiteral("COST"), 0, false));
    // The limit notice comes first and the report still follows. With 2 per object the total is
    // 2,000.00 and not 2,002.00, so exactly one object was left out.
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[0], QStringLiteral("S Y S T E M   L I M I T S\r\n\r\nSystem will consider in this analysis only 1000 objects.\r\n"));
    EXPECT_TRUE(messages.shown[1].contains(QStringLiteral(" Total value = 2,000.00")));
}

TEST(SmartModelSimulation, ATrackSumsEveryReachableObjectOnce)
{
    AnalysisEnglishLocale english;
    AnalysisScene scene;
    comTObj* process = scene.add(10, 100, 1);
    // The decision joins the track and leads on to both branches, but its 900 and 9 stay out of
    // the sums: cost is 100 + 20 + 30 = 150, time 1 + 2 + 3 = 6.
    comTObj* decision = scene.add(15, 900, 9);
    comTObj* yes = scene.add(11, 20, 2);
    comTObj* no = scene.add(11, 30, 3);
    comTObj* unit = scene.add(20, 5000, 50);  // not a flow object
    connect(scene.window, process, eDockRightMiddle, decision, eDockLeftMiddle);
    connect(scene.window, decision, eDockTopCenter, yes, eDockLeftMiddle);
    connect(scene.window, decision, eDockBottomCenter, no, eDockLeftMiddle);
    connect(scene.window, no, eDockRightMiddle, yes, eDockBottomCenter);  // a second path to yes
    // This link enters process, yet process still counts as a start, because unit is not a flow
    // object.
    connect(scene.window, unit, eDockBottomCenter, process, eDockTopCenter);
    kClassSmartModel smart;
    smarttest::Messages messages;
    ASSERT_TRUE(smart.cProcessSimulation(&scene.repo.query, &scene.window, false, true, true, true));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0], QStringLiteral("P R O C E S S   S I M U L A T I O N  - C O S T S  A N D  T I M E S\r\n\r\n"
                                                " Total Cost = 150.00\r\n Total Time = 6.00\r\n"));
    // The single track runs again so that its marks stay: the same four objects.
    EXPECT_EQ(smart.pTrackCount, 4);
    // yes is reached from both decision and no, but is listed and summed once.
    EXPECT_EQ(smart.pTrack, (std::vector<comTObj*>{process, decision, yes, no}));
    EXPECT_DOUBLE_EQ(smart.pTrackCost, 150);

    messages.shown.clear();
    ASSERT_TRUE(smart.cProcessSimulation(&scene.repo.query, &scene.window, false, true, false, false));
    EXPECT_EQ(messages.shown.value(0), QStringLiteral("P R O C E S S   S I M U L A T I O N  - C O S T S\r\n\r\n Total Cost = 150.00\r\n"));
    messages.shown.clear();
    ASSERT_TRUE(smart.cProcessSimulation(&scene.repo.query, &scene.window, false, false, true, false));
    EXPECT_EQ(messages.shown.value(0), QStringLiteral("P R O C E S S   S I M U L A T I O N  - T I M E S\r\n\r\n Total Time = 6.00\r\n"));
}

TEST(SmartModelSimulation, LoopsCyclesAndSelection)
{
    AnalysisScene scene;
    comTObj* start = scene.add(10, 1, 0, true);
    comTObj* b = scene.add(11, 10, 0, true);
    comTObj* c = scene.add(11, 100, 0, false);
    connect(scene.window, start, eDockRightMiddle, b, eDockLeftMiddle);
    connect(scene.window, b, eDockRightMiddle, c, eDockLeftMiddle);
    connect(scene.window, c, eDockBottomCenter, b, eDockBottomCenter);  // loop back
    kClassSmartModel smart;
    smarttest::Messages messages;
    ASSERT_TRUE(smart.cProcessSimulation(&scene.repo.query, &scene.window, false, true, false, true));
    // 1 + 10 + 100: the link back to b neither adds b again nor keeps the walk going.
    EXPECT_DOUBLE_EQ(smart.pTrackCost, 111);
    // The unselected c cuts the walk.
    ASSERT_TRUE(smart.cProcessSimulation(&scene.repo.query, &scene.window, true, true, false, true));
    // The same smart object gives 11 and not 122, so each run begins its track sum anew.
    EXPECT_DOUBLE_EQ(smart.pTrackCost, 11);

    // A flow that is only a cycle has no start.
    AnalysisScene cycle;
    comTObj* x = cycle.add(11, 1);
    comTObj* y = cycle.add(11, 1);
    connect(cycle.window, x, eDockRightMiddle, y, eDockLeftMiddle);
    connect(cycle.window, y, eDockBottomCenter, x, eDockBottomCenter);
    messages.shown.clear();
    // x and y each have an incoming link, so neither is a start; the call returns false without a
    // message.
    EXPECT_FALSE(smart.cProcessSimulation(&cycle.repo.query, &cycle.window, false, true, true, true));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_FALSE(smart.cProcessSimulation(&cycle.repo.query, nullptr, false, true, true, true));
}

// The walk follows only selected objects here, but the search for starts looks at incoming links
// from unselected ones too. Were the two treated alike, middle would begin a track.
TEST(SmartModelSimulation, AStartCountsUnselectedNeighbours)
{
    AnalysisScene scene;
    comTObj* before = scene.add(11, 1, 0, false);
    comTObj* middle = scene.add(11, 1, 0, true);
    comTObj* after = scene.add(11, 1, 0, true);
    connect(scene.window, before, eDockRightMiddle, middle, eDockLeftMiddle);
    connect(scene.window, middle, eDockRightMiddle, after, eDockLeftMiddle);
    kClassSmartModel smart;
    smarttest::Messages messages;
    // middle has an incoming flow relationship from an unselected object: no start.
    EXPECT_FALSE(smart.cProcessSimulation(&scene.repo.query, &scene.window, true, true, false, false));
}

TEST(SmartModelSimulation, TwoHundredStartsAreTheLimitAndEachTrackIsReported)
{
    TfrmModel window;
    smarttest::Repository repo;
    // Each pair is a flow of its own, which makes 201 starts, one over the limit. No costs are
    // stored for them, so the test checks headings and counts, not totals.
    for (int i = 0; i < 201; ++i) {
        comTObj* start = addObject(window, 10, 0, 0);
        comTObj* next = addObject(window, 11, 0, 0);
        connect(window, start, eDockRightMiddle, next, eDockLeftMiddle);
    }
    kClassSmartModel smart;
    smarttest::Messages messages;
    ASSERT_TRUE(smart.cProcessSimulation(&repo.query, &window, false, true, false, false));
    // One limit notice plus 200 track reports, not one message per start.
    ASSERT_EQ(messages.shown.size(), 201);
    EXPECT_EQ(messages.shown[0], QStringLiteral("S Y S T E M   L I M I T S\r\n\r\nSystem will consider in this analysis only 200 objects.\r\n"));
    // Index 0 is the notice and index 1 the first track, so index 2 holds track 2. With several
    // tracks the title carries the track number and the count after the limit.
    EXPECT_TRUE(messages.shown[2].startsWith(QStringLiteral("P R O C E S S   S I M U L A T I O N  - C O S T S :  T R A C K  2 / 200\r\n\r\n")));
    // The track fields hold one track at a time: the last start and its follower, not the 400
    // objects walked in all.
    EXPECT_EQ(smart.pTrackCount, 2);
}
