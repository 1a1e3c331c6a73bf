// Cost and time simulation and analysis commands of the main window on a model loaded from a
// real SQLite repository: the sums along the process paths, the analysis against mean and
// deviation (with the colours of its marks), and that neither touches the model.

#include "ConvertWorld.h"

#include "platform/AdoTransaction.h"
#include "platform/kCanvas.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPainter>

using converttest::ConvertWorld;

namespace {

// Model M1 "Proceso" (type 20), group G1. Two tracks:
//   S1 (event 13) -> A (function 10) -> G (gateway 15) -> B (11) -> E (event 13)
//                                        G -> C (14) -> E
//   S2 (event 13) -> D (10) -> E
// Costs and times: A 100 / 2, B 50.25 / 3.5, C 10 / 1, D 7 / 0.5; the events and the gateway
// carry values that the sums must leave out (13 and 15 are no activity types).
struct SimWorld : ConvertWorld
{
    SimWorld()
    {
        // One commit for the whole fixture: a commit a row is most of a case's time.
        AdoTransaction unit(*services().pConnection);
        model(group, "M1", "Proceso", 20);
        const struct { const char* id; int type; int x; int y; const char* cost; const char* time; } objects[] = {
            {"S1", 13, 40, 40, "999", "999"}, {"A", 10, 240, 40, "100", "2"},  {"G", 15, 440, 40, "55", "55"},
            {"B", 11, 640, 40, "50.25", "3.5"}, {"C", 14, 640, 240, "10", "1"}, {"E", 13, 840, 40, "77", "77"},
            {"S2", 13, 40, 440, "0", "0"},    {"D", 10, 240, 440, "7", "0.5"},
        };
        for (const auto& o : objects) {
            object(o.id, o.type, o.id);
            exec(QStringLiteral("UPDATE dbObject SET CostTotal=%1, TimeThroughput=%2 WHERE ObjectID='%3'")
                     .arg(QLatin1String(o.cost), QLatin1String(o.time), QLatin1String(o.id)));
            occurrence((std::string("o") + o.id).c_str(), o.id, "M1", o.type, o.x, o.y);
        }
        const struct { const char* id; const char* from; const char* to; } links[] = {
            {"K1", "S1", "A"}, {"K2", "A", "G"}, {"K3", "G", "B"}, {"K4", "G", "C"},
            {"K5", "B", "E"},  {"K6", "C", "E"}, {"K7", "S2", "D"}, {"K8", "D", "E"},
        };
        for (const auto& l : links)
            connector(l.id, l.from, l.to, "M1", (std::string("o") + l.from).c_str(), (std::string("o") + l.to).c_str());
        unit.cCommit();
    }

    TfrmModel* openModel() { return Window = open("M1"); }
    comTObj* at(const char* pObject) { return occ(Window, (std::string("o") + pObject).c_str()); }
    void trigger(const char* pAction) { mdi().cAction(QLatin1String(pAction))->trigger(); }

    TfrmModel* Window = nullptr;
};

QString simNumber(double pValue)
{
    return kClassSmartModel::FNumberText(pValue);
}

QString simMessage(const QString& pTitle, int pTrack, int pTracks, bool pCosts, double pCost, bool pTimes, double pTime)
{
    QString text = pTitle;
    if (pTracks > 1)
        text += QStringLiteral(" :  T R A C K  ") + QString::number(pTrack) + QStringLiteral(" / ") + QString::number(pTracks);
    text += QStringLiteral("\r\n\r\n");
    if (pCosts)
        text += QStringLiteral(" Total Cost = ") + simNumber(pCost) + QStringLiteral("\r\n");
    if (pTimes)
        text += QStringLiteral(" Total Time = ") + simNumber(pTime) + QStringLiteral("\r\n");
    return text;
}

// The model window's paint of its top left 1600 x 1200 pixels.
QImage simPaint(TfrmModel* pWindow)
{
    QImage image(1600, 1200, QImage::Format_RGB32);
    QPainter painter(&image);
    pWindow->FormPaint(painter, image.rect());
    return image;
}

const QString simCosts = QStringLiteral("P R O C E S S   S I M U L A T I O N  - C O S T S");
const QString simTimes = QStringLiteral("P R O C E S S   S I M U L A T I O N  - T I M E S");
const QString simBoth = QStringLiteral("P R O C E S S   S I M U L A T I O N  - C O S T S  A N D  T I M E S");

}  // namespace

TEST(Simulation, EachCommandSumsItsMeasureAlongEveryTrackFromTheStartObjects)
{
    // Track of S1: A + B + C (both branches of the gateway); track of S2: D.
    const struct { const char* action; QString title; bool costs; bool times; } cases[] = {
        {"actSimulateCostsAll", simCosts, true, false},
        {"actSimulateTimesAll", simTimes, false, true},
        {"actSimulateAllAll", simBoth, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        SimWorld world;
        world.openModel();
        world.trigger(c.action);
        // The tracks come in control order of their start objects.
        const auto objects = world.Window->cObjects();
        const bool s1First = std::find(objects.begin(), objects.end(), world.at("S1"))
                             < std::find(objects.begin(), objects.end(), world.at("S2"));
        const QString track1 = simMessage(c.title, s1First ? 1 : 2, 2, c.costs, 160.25, c.times, 6.5);
        const QString track2 = simMessage(c.title, s1First ? 2 : 1, 2, c.costs, 7, c.times, 0.5);
        EXPECT_EQ(world.dialogs.Messages, s1First ? (QStringList{track1, track2}) : (QStringList{track2, track1}));
    }
}

TEST(Simulation, OnlySelectedFollowsTheSelectedObjectsAndWithoutSelectedStartShowsNothing)
{
    const struct { const char* action; std::vector<const char*> selected; QStringList messages; } cases[] = {
        // S1's track without C: the branch to C is not followed; S2 is no start without selection.
        {"actSimulateCostsSelected", {"S1", "A", "G", "B", "E"}, {simMessage(simCosts, 1, 1, true, 150.25, false, 0)}},
        {"actSimulateTimesSelected", {"S2", "D"}, {simMessage(simTimes, 1, 1, false, 0, true, 0.5)}},
        {"actSimulateAllSelected", {"S1", "A", "G", "C"}, {simMessage(simBoth, 1, 1, true, 110, true, 3)}},
        // No selected start object: nothing at all is shown.
        {"actSimulateAllSelected", {"A", "G", "B", "D"}, {}},
        {"actSimulateCostsSelected", {}, {}},
    };
    for (const auto& c : cases) {
        SimWorld world;
        world.openModel();
        for (const char* id : c.selected)
            world.at(id)->SetcSelected(true);
        world.trigger(c.action);
        EXPECT_EQ(world.dialogs.Messages, c.messages) << c.action << " " << c.selected.size();
    }
}

TEST(Simulation, AnalysisReportsSumMeanAndPopulationDeviationAndColoursEachValue)
{
    // Activities 10, 11 and 14 with values 10, 60, 100, 110 and 220: mean 100, deviation
    // sqrt(4840). 10 lies more than one deviation below (blue), 60 less than one below (green),
    // 100 and 110 at or above the mean (red), 220 more than one above (purple). A value of 0 and
    // the values of an event and a gateway do not count.
    SimWorld world;
    world.exec(QStringLiteral("UPDATE dbObject SET CostTotal=10 WHERE ObjectID='A'"));
    world.exec(QStringLiteral("UPDATE dbObject SET CostTotal=60 WHERE ObjectID='B'"));
    world.exec(QStringLiteral("UPDATE dbObject SET CostTotal=100 WHERE ObjectID='C'"));
    world.exec(QStringLiteral("UPDATE dbObject SET CostTotal=110 WHERE ObjectID='D'"));
    world.object("F", 10, "F");
    world.exec(QStringLiteral("UPDATE dbObject SET CostTotal=220 WHERE ObjectID='F'"));
    world.occurrence("oF", "F", "M1", 10, 440, 640);
    world.object("Z", 11, "Z");
    world.occurrence("oZ", "Z", "M1", 11, 640, 640);
    world.openModel();

    // The window paints the marks with the diagram.
    world.trigger("actAnalyseCostsAll");
    const QImage image = simPaint(world.Window);

    const QString lines = QStringLiteral("\r\n\r\n");
    EXPECT_EQ(world.dialogs.Messages,
              QStringList{QStringLiteral("P R O C E S S    A N A L Y S I S  -  C O S T S") + lines + QStringLiteral(" Total value = ")
                          + simNumber(500) + lines + QStringLiteral(" Average value = ") + simNumber(100) + lines
                          + QStringLiteral(" Standard deviation = ") + simNumber(std::sqrt(4840.0)) + QStringLiteral("\r\n")});
    EXPECT_EQ(simNumber(std::sqrt(4840.0)), QStringLiteral("69.57"));
    // The bullet sits right of the object's top right corner; its middle shows the colour.
    const auto bullet = [&](const char* pObject) {
        const comTObj* o = world.at(pObject);
        int d = int(std::trunc(0.25 * 80 * o->cScale() / 100));
        d = d <= 5 ? 6 : d;
        return image.pixelColor(int(std::trunc(o->Left + o->Width + 0.25 * d)) + d / 2, int(std::trunc(o->Top - 0.5 * d)) + d / 2);
    };
    EXPECT_EQ(bullet("A"), QColor(0, 0, 255));
    EXPECT_EQ(bullet("B"), QColor(0, 128, 0));
    EXPECT_EQ(bullet("C"), QColor(255, 0, 0));
    EXPECT_EQ(bullet("D"), QColor(255, 0, 0));
    EXPECT_EQ(bullet("F"), QColor(128, 0, 128));
    EXPECT_EQ(bullet("Z"), QColor(Qt::white));
    EXPECT_EQ(bullet("G"), QColor(Qt::white));
}

TEST(Simulation, AnalysisOfSelectedObjectsAndOfTimesUsesOnlyThoseValues)
{
    const struct { const char* action; std::vector<const char*> selected; QString title; double total, mean, deviation; } cases[] = {
        // Times of A, B, C, D: 2, 3.5, 1, 0.5.
        {"actAnalyseTimesAll", {}, QStringLiteral("T I M E S"), 7, 1.75, std::sqrt((0.0625 + 3.0625 + 0.5625 + 1.5625) / 4)},
        {"actAnalyseCostsSelected", {"A", "D", "S1"}, QStringLiteral("C O S T S"), 107, 53.5, 46.5},
        {"actAnalyseTimesSelected", {"B"}, QStringLiteral("T I M E S"), 3.5, 3.5, 0},
    };
    for (const auto& c : cases) {
        SimWorld world;
        world.openModel();
        for (const char* id : c.selected)
            world.at(id)->SetcSelected(true);
        world.trigger(c.action);
        const QString lines = QStringLiteral("\r\n\r\n");
        EXPECT_EQ(world.dialogs.Messages,
                  QStringList{QStringLiteral("P R O C E S S    A N A L Y S I S  -  ") + c.title + lines + QStringLiteral(" Total value = ")
                              + simNumber(c.total) + lines + QStringLiteral(" Average value = ") + simNumber(c.mean) + lines
                              + QStringLiteral(" Standard deviation = ") + simNumber(c.deviation) + QStringLiteral("\r\n")})
            << c.action;
    }
}

TEST(Simulation, AnalysisWithoutRecordedValuesSaysSoAndDrawsNothing)
{
    SimWorld world;
    world.exec(QStringLiteral("UPDATE dbObject SET CostTotal=0"));
    world.openModel();
    const QImage before = simPaint(world.Window);
    world.trigger("actAnalyseCostsAll");
    world.trigger("actAnalyseCostsSelected");
    const QString noData =
        QStringLiteral("S Y S T E M   M E S S A G E\r\n\r\nNo object with data was found to execute the analysis.\r\n");
    EXPECT_EQ(world.dialogs.Messages, (QStringList{noData, noData}));
    EXPECT_TRUE(world.Window->AnalysisMarks.empty());
    EXPECT_EQ(simPaint(world.Window), before) << "no mark over the diagram";
}

TEST(Simulation, NoCommandChangesTheModelTheUndoHistoryOrTheRows)
{
    SimWorld world;
    TfrmModel* window = world.openModel();
    world.at("S1")->SetcSelected(true);
    world.at("A")->SetcSelected(true);
    world.editorServices().UndoStack.cPush(window, QStringLiteral("Undo Smart action"));
    const int undoCount = world.editorServices().UndoStack.Count;
    const int undoPosition = world.editorServices().UndoStack.Position;
    const QStringList before = world.census();
    std::vector<bool> marks;
    for (comTObj* object : window->cObjects())
        marks.push_back(object->cPositionChanged);
    const char* const actions[] = {"actSimulateCostsAll",     "actSimulateCostsSelected", "actSimulateTimesAll",
                                   "actSimulateTimesSelected", "actSimulateAllAll",        "actSimulateAllSelected",
                                   "actAnalyseCostsAll",      "actAnalyseCostsSelected",  "actAnalyseTimesAll",
                                   "actAnalyseTimesSelected"};
    for (const char* action : actions) {
        world.trigger(action);
        EXPECT_FALSE(window->Changed) << action;
        EXPECT_EQ(world.editorServices().UndoStack.Count, undoCount) << action;
        EXPECT_EQ(world.editorServices().UndoStack.Position, undoPosition) << action;
    }
    EXPECT_EQ(world.dialogs.Messages.size(), 13);
    EXPECT_EQ(world.census(), before);
    std::vector<bool> marksAfter;
    for (comTObj* object : window->cObjects())
        marksAfter.push_back(object->cPositionChanged);
    EXPECT_EQ(marksAfter, marks);
}

TEST(Simulation, WithoutModelWindowTheCommandsDoNothingAndTheyHaveTheirCaptions)
{
    SimWorld world;
    const struct { const char* action; const char* caption; const char* menu; } cases[] = {
        {"actSimulateCostsAll", "Simulate - All ", "mnuAnalyseCosts"},
        {"actSimulateCostsSelected", "Simulate - Only selected", "mnuAnalyseCosts"},
        {"actAnalyseCostsAll", "Analyse Normal distribution - All", "mnuAnalyseCosts"},
        {"actAnalyseCostsSelected", "Analyse Normal distribution - Only selected", "mnuAnalyseCosts"},
        {"actSimulateTimesAll", "Simulate - All ", "mnuAnalyseTimes"},
        {"actSimulateTimesSelected", "Simulate - Only selected", "mnuAnalyseTimes"},
        {"actAnalyseTimesAll", "Analyse Normal distribution - All", "mnuAnalyseTimes"},
        {"actAnalyseTimesSelected", "Analyse Normal distribution - Only selected", "mnuAnalyseTimes"},
        {"actSimulateAllAll", "Simulate - All ", "mnuAnalyseCostsTimes"},
        {"actSimulateAllSelected", "Simulate - Only selected", "mnuAnalyseCostsTimes"},
    };
    for (const auto& c : cases) {
        QAction* action = world.mdi().cAction(QLatin1String(c.action));
        ASSERT_NE(action, nullptr) << c.action;
        EXPECT_EQ(action->text(), QLatin1String(c.caption));
        auto* menu = world.mdi().findChild<QMenu*>(QLatin1String(c.menu));
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->actions().contains(action)) << c.action;
        EXPECT_FALSE(menu->menuAction()->isVisible());
        action->trigger();
    }
    EXPECT_TRUE(world.dialogs.Messages.isEmpty());
}
