// Painting the model window of a large model, as a person meets it:
// - 10,000 tasks with captions and their relationships, all in view at the lowest zoom: a
//   repaint of the unchanged view the program asks for, the window uncovered (told so directly,
//   and as another window covering it closes), a full redraw after a scroll, and beside it one
//   bare QPainter drawing the same shapes, names, lines, arrow heads and relationship names into
//   a picture of the same size; the full redraw beside the bare one also at 2,500 and 20,000;
// - a frame of 100 visible tasks at 5,000 and at 50,000 objects, after a scroll.
// The controls are built as the loader builds them (FObjControlBuild, FConnectorControlAdd), in
// rows, with about 1.17 relationships per object as models have them: routed along every path
// type (straight on, a moved middle segment, a corner, a detour around both ends, a loop back),
// docked on all four faces, most with a name (some placed along the line), some with the middle
// segment moved off the centre, some dotted, some with two arrow heads.
#include "BenchModelWorld.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "methodology/kClassMethodology.h"
#include "platform/kFont.h"

#include <benchmark/benchmark.h>

#include <QFont>
#include <QFontMetrics>
#include <QCoreApplication>
#include <QExposeEvent>
#include <QImage>
#include <QWindow>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QSqlQuery>

#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include "BenchMain.h"

namespace {

struct PaintLayout
{
    int Objects = 0;
    int Columns = 0;
    // Model units.
    int StepX = 0;
    int StepY = 0;
    int TaskWidth = 0;
    int TaskHeight = 0;
    double Zoom = 100;
    int ClientWidth = 0;
    int ClientHeight = 0;
};

// 10,000 tasks in 100 rows of 100, all inside 1,600 x 1,200 pixels at 12.5 %; 2,500 in 50
// rows of 50 and 20,000 in 100 rows of 200 in a window of the size that holds them all.
PaintLayout allInView(int pObjects = 10000)
{
    const int columns = pObjects <= 2500 ? 50 : pObjects <= 10000 ? 100 : 200;
    const int rows = (pObjects + columns - 1) / columns;
    return {pObjects, columns, 128, 96, 96, 48, 12.5, columns * 16 + 10, rows * 12 + 10};
}

// Rows of 250 at 100 %; the window shows 10 x 10 of them.
PaintLayout hundredInView(int pObjects)
{
    return {pObjects, 250, 128, 128, 96, 64, 100, 1280, 1280};
}

// The connector types a world draws with: the standard methodology's first with an arrow at the
// destination only, its first with one at the origin only, and two more of its types that the
// world's methodology gives, as its editor can, a dotted line and arrows at both ends.
struct CxnTypes
{
    enum Kind { Arrow, Origin, Dotted, Both };
    int Types[4] = {0, 0, 0, 0};
    bool Ready = false;

    explicit CxnTypes(BenchModelWorld& pWorld)
    {
        kClassMainServices& services = *pWorld.Services;
        std::vector<int> plain;
        for (const kMethodConnectorType& type : services.Methodology.cConnectorTypes()) {
            if (type.ArrowDestiny && !type.ArrowOrigin && Types[Arrow] == 0)
                Types[Arrow] = type.ConnectorType;
            else if (type.ArrowOrigin && !type.ArrowDestiny && Types[Origin] == 0)
                Types[Origin] = type.ConnectorType;
            else if (type.ArrowDestiny && type.ConnectorType != Types[Arrow] && plain.size() < 2)
                plain.push_back(type.ConnectorType);
        }
        if (Types[Arrow] == 0 || Types[Origin] == 0 || plain.size() < 2)
            return;
        Types[Dotted] = plain[0];
        Types[Both] = plain[1];
        QSqlQuery query(services.Connection->database());
        if (!query.exec(QStringLiteral("UPDATE dbConnectorType SET LineStyle=1 WHERE ConnectorType=%1").arg(plain[0]))
            || !query.exec(QStringLiteral("UPDATE dbConnectorType SET ArrowOrigin=1 WHERE ConnectorType=%1").arg(plain[1]))
            || !services.Methodology.cLoadConnectorTypes(&services.qryMethod))
            return;
        Ready = services.Methodology.cCxnDataPenStyle(Types[Dotted]) == psDot
                && services.Methodology.cCxnDataArrowOrigin(Types[Both]);
    }
    eCxnType of(int pKind) const { return eCxnType(Types[pKind]); }
};

// One relationship of a task: to the task so many rows and columns away, docked on the faces
// given (3..5 top, 6..8 bottom, 9..11 left, 12..14 right), with its name (empty: none shown), the
// name's position (50 the usual place, 61..77 along the line) and the middle segment's percent.
struct PaintJoin
{
    int Rows = 0;
    int Columns = 0;
    int OriginDock = 13;
    int DestinyDock = 10;
    const char* Name = "";
    int NamePosition = 50;
    int HotSpot = 50;
    int Kind = CxnTypes::Arrow;
};

// The relationships that leave task i: one of six kinds in turn, and every sixth task one more
// that loops back along its row. 7 in 6 tasks, about 1.17 a task.
std::vector<PaintJoin> paintJoins(int pIndex)
{
    static const PaintJoin kinds[6] = {
        // On along the row, no name.
        {0, 1, 13, 10, "", 50, 50, CxnTypes::Arrow},
        // Down a row and on: the middle segment moved to a quarter.
        {1, 1, 13, 10, "Yes", 50, 25, CxnTypes::Arrow},
        // Straight down, the name at a quarter of the line, below it.
        {1, 0, 7, 4, "No", 63, 50, CxnTypes::Arrow},
        // A corner: out of the right face, into the top of the task below and on.
        {1, 1, 13, 4, "sends order", 50, 50, CxnTypes::Arrow},
        // Bottom to bottom two tasks on: a detour below both, dotted.
        {0, 2, 7, 7, "reads", 50, 40, CxnTypes::Dotted},
        // Back down-left, arrows at both ends, the name on the second segment.
        {1, -1, 10, 13, "returns", 70, 70, CxnTypes::Both},
    };
    std::vector<PaintJoin> joins{kinds[pIndex % 6]};
    // Back along the row round both tasks, the arrow at the origin.
    if (pIndex % 6 == 3)
        joins.push_back({0, -2, 13, 10, "retry", 50, 30, CxnTypes::Origin});
    return joins;
}

struct PaintWorld
{
    BenchModelWorld Repository{0, 0};
    std::unique_ptr<TfrmModel> Window;
    QWidget* Canvas = nullptr;
    PaintLayout Layout;
    QImage Frame;
    // The first frame after the controls were built, as an opened model first shows.
    double FirstFrameMs = 0;
    int CxnCount = 0;
    bool Ready = false;

    explicit PaintWorld(const PaintLayout& pLayout) : Layout(pLayout)
    {
        if (!Repository.Ready)
            return;
        Window = std::make_unique<TfrmModel>();
        TfrmModel& window = *Window;
        window.ModelID = QStringLiteral("M1");
        window.GroupID = QStringLiteral("G1");
        window.ModelType = 150;
        // The scroll bars take 16 pixels of the window.
        window.resize(Layout.ClientWidth + 16, Layout.ClientHeight + 16);
        window.SetZoom(Layout.Zoom);
        TfrmModel::FResizeWorkArea(&window);
        const double scale = Layout.Zoom / 100.0;
        for (int i = 0; i < Layout.Objects; ++i) {
            const QString id = QString::number(i);
            const QPoint corner(int((32 + (i % Layout.Columns) * Layout.StepX) * scale),
                                int((32 + (i / Layout.Columns) * Layout.StepY) * scale));
            if (!window.FObjControlBuild(190, 190, 0, corner, Layout.TaskWidth, Layout.TaskHeight, 0, i + 1,
                                         0xF0D8B0, QStringLiteral("Task %1").arg(i), u'O' + id, u'S' + id, QString(),
                                         QString(), QString(), QString(), QString(), QString(), QString(), 0, 0, true,
                                         nullptr))
                return;
        }
        const CxnTypes types(Repository);
        if (!types.Ready)
            return;
        int links = 0;
        const auto join = [&](const PaintJoin& pJoin, int pFrom, int pTo) {
            const QString id = QString::number(links++);
            comTCxn* connector = TfrmModel::FConnectorControlAdd(
                &window, QStringLiteral("S%1").arg(pFrom), QStringLiteral("S%1").arg(pTo), pJoin.NamePosition,
                pJoin.HotSpot, pJoin.DestinyDock, pJoin.OriginDock, QString::fromLatin1(pJoin.Name), u'X' + id,
                u'C' + id, types.of(pJoin.Kind));
            return connector != nullptr;
        };
        const int columns = Layout.Columns;
        for (int i = 0; i < Layout.Objects; ++i) {
            const int column = i % columns;
            for (const PaintJoin& pattern : paintJoins(i)) {
                const int to = i + pattern.Rows * columns + pattern.Columns;
                const int toColumn = column + pattern.Columns;
                if (toColumn < 0 || toColumn >= columns || to < 0 || to >= Layout.Objects)
                    continue;
                if (!join(pattern, i, to))
                    return;
            }
        }
        CxnCount = links;
        window.show();
        Canvas = window.findChild<QWidget*>(QStringLiteral("pnlCanvas"));
        if (!Canvas || Canvas->width() != Layout.ClientWidth || Canvas->height() != Layout.ClientHeight)
            return;
        Frame = QImage(Canvas->size(), QImage::Format_ARGB32_Premultiplied);
        const auto start = std::chrono::steady_clock::now();
        paint();
        FirstFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        Ready = true;
    }

    // The drawing area painted as the window system has it painted: the whole area, into a
    // picture of its size.
    void paint()
    {
        Canvas->render(&Frame);
        benchmark::DoNotOptimize(Frame.bits());
    }

    ~PaintWorld()
    {
        Window.reset();
    }
};

// A world not ready is a failure of the benchmark, never a skip.
bool ready(benchmark::State& pState, const PaintWorld& pWorld)
{
    if (pWorld.Ready)
        return true;
    vimoBenchFail(pState, "paint world not ready");
    return false;
}

void BM_PaintUnchangedView(benchmark::State& pState)
{
    PaintWorld world(allInView());
    if (!ready(pState, world))
        return;
    world.Window->PaintCulling = pState.range(0) != 0;
    for (auto _ : pState)
        world.paint();
    pState.counters["objects"] = world.Layout.Objects;
}

BENCHMARK(BM_PaintUnchangedView)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The window uncovered: the window system tells the shown window that its area is visible again,
// as it does when another window moves off it; the window keeps the picture it last painted.
// The window shown with its first frame painted; its window-system handle, or null (the
// benchmark failed) when it is not shown.
QWindow* shownWindow(benchmark::State& pState, PaintWorld& pWorld)
{
    QCoreApplication::processEvents();
    QWindow* handle = pWorld.Window->windowHandle();
    if (!handle || !handle->isExposed()) {
        vimoBenchFail(pState, "window not shown");
        return nullptr;
    }
    pWorld.Window->repaint();
    QCoreApplication::processEvents();
    return handle;
}

void BM_PaintUncovered(benchmark::State& pState)
{
    PaintWorld world(allInView());
    if (!ready(pState, world))
        return;
    QWindow* handle = shownWindow(pState, world);
    if (!handle)
        return;
    const QRegion area(QRect(QPoint(0, 0), world.Window->size()));
    for (auto _ : pState) {
        QExposeEvent expose(area);
        QCoreApplication::sendEvent(handle, &expose);
        QCoreApplication::processEvents();
    }
    pState.counters["objects"] = world.Layout.Objects;
}

BENCHMARK(BM_PaintUncovered)->Unit(benchmark::kMillisecond)->UseRealTime();

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint)
            ++Paints;
        return QObject::eventFilter(pObject, pEvent);
    }
};

// The window as a person uncovers it: another window is shown over it and closed again, and the
// window system and Qt's backing store give the view back. Timed from the moment the covering
// window goes until every event it caused has run; "paints" counts the paint events the drawing
// area received for each uncovering (0: the view was shown again without painting anything).
void BM_PaintCoveredAndUncovered(benchmark::State& pState)
{
    PaintWorld world(allInView());
    if (!ready(pState, world) || !shownWindow(pState, world))
        return;
    PaintCounter counter;
    world.Canvas->installEventFilter(&counter);
    QWidget cover;
    cover.setGeometry(world.Window->geometry());
    using Clock = std::chrono::steady_clock;
    for (auto _ : pState) {
        cover.show();
        cover.raise();
        QCoreApplication::processEvents();
        const Clock::time_point start = Clock::now();
        cover.hide();
        QCoreApplication::processEvents();
        pState.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    world.Canvas->removeEventFilter(&counter);
    pState.counters["paints"] = double(counter.Paints) / double(std::max<int64_t>(1, pState.iterations()));
    pState.counters["objects"] = world.Layout.Objects;
}

BENCHMARK(BM_PaintCoveredAndUncovered)->Unit(benchmark::kMillisecond)->UseManualTime();

// A scroll by one pixel and back before each frame: every frame shows the view moved. The scroll
// itself (it moves every control) is not timed, so the count of frames is fixed.
void scrollAndRepaint(benchmark::State& pState, PaintWorld& pWorld)
{
    int step = 0;
    for (auto _ : pState) {
        pState.PauseTiming();
        pWorld.Window->FScrollTo(Qt::Vertical, (step++ % 2) * 1);
        pState.ResumeTiming();
        pWorld.paint();
    }
}

void BM_PaintFullRedraw(benchmark::State& pState)
{
    PaintWorld world(allInView());
    if (!ready(pState, world))
        return;
    world.Window->PaintCulling = pState.range(0) != 0;
    scrollAndRepaint(pState, world);
    pState.counters["objects"] = world.Layout.Objects;
}

BENCHMARK(BM_PaintFullRedraw)->Arg(1)->Arg(0)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same tasks, captions and relationships drawn by one QPainter and nothing else: a rounded
// body with a gradient and border, the caption wrapped into the body; each route as the
// polyline the window draws (dotted where the window dots it), its filled arrow heads and the
// lines of its name where the window put them. The routes and names are read from the controls
// after the window's first frame.
struct BarePainter
{
    explicit BarePainter(PaintWorld& pWorld)
        : Objects(pWorld.Window->cObjects()), Picture(pWorld.Canvas->size(), QImage::Format_ARGB32_Premultiplied),
          Font(QStringLiteral("Verdana"))
    {
        Font.setBold(true);
        Font.setPixelSize(std::max(1, int(11 * pWorld.Layout.Zoom / 100.0)));
        // The relationships' names in the font the window gives them.
        kFont nameFont(96);
        nameFont.cSetName(QStringLiteral("Verdana"));
        nameFont.cSetStyle(fsBold);
        nameFont.cSetSize(std::max(1, int(std::floor(11 * pWorld.Layout.Zoom / 100 + 0.5))));
        NameFont = nameFont.cQFont();
        const QFontMetrics metrics(NameFont, &Picture);
        NameAscent = metrics.ascent();
        NameHeight = metrics.height();
        const double zoom = pWorld.Layout.Zoom;
        Width = std::max(1, int(std::ceil(2 * zoom / 100.0)));
        Dash = std::max(0, int(qint64(std::lround(zoom)) * 8 / 100));
        for (const comTCxn* connector : pWorld.Window->cConnectors()) {
            Route route;
            route.Count = connector->cDrawQuant();
            for (int i = 0; i < route.Count; ++i)
                route.Points[size_t(i)] = connector->cDrawPoints()[size_t(i)] + QPointF(0.5, 0.5);
            route.Dotted = connector->cLineStyle == psDot;
            route.Origin = connector->cOriginArrow();
            route.Destiny = connector->cDestinyArrow();
            route.OriginHead = connector->cArrowOriginPoints();
            route.DestinyHead = connector->cArrowDestinyPoints();
            route.Lines = connector->cFlagCaption() ? connector->cCaptionLines() : QStringList();
            route.NameAt = QPoint(connector->cReadFrame().Left, connector->cReadFrame().Top);
            Routes.push_back(route);
        }
    }

    void paint()
    {
        QPainter painter(&Picture);
        painter.fillRect(Picture.rect(), Qt::white);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setFont(Font);
        for (const comTObj* object : Objects) {
            const QRectF body(object->Left, object->Top, object->Width, object->Height);
            QLinearGradient fill(body.topLeft(), body.bottomLeft());
            fill.setColorAt(0, QColor(240, 246, 255));
            fill.setColorAt(1, QColor(150, 180, 220));
            painter.setBrush(fill);
            painter.setPen(QPen(QColor(40, 40, 40), 1));
            painter.drawRoundedRect(body, body.height() * 0.2, body.height() * 0.2);
            painter.setPen(Qt::black);
            painter.drawText(body, Qt::AlignCenter | Qt::TextWordWrap, object->cName);
        }
        const QColor line(64, 64, 64);
        QPen solid(line, Width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        QPen dotted(line, Width, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
        dotted.setDashPattern({double(Dash) / Width, double(Dash) / Width});
        painter.setFont(NameFont);
        for (const Route& route : Routes) {
            if (route.Count < 2)
                continue;
            painter.setPen(route.Dotted ? dotted : solid);
            painter.setBrush(Qt::NoBrush);
            painter.drawPolyline(route.Points.data(), route.Count);
            painter.setPen(Qt::NoPen);
            painter.setBrush(line);
            if (route.Origin)
                painter.drawPolygon(route.OriginHead.data(), 3);
            if (route.Destiny)
                painter.drawPolygon(route.DestinyHead.data(), 3);
            painter.setPen(Qt::black);
            int top = route.NameAt.y();
            for (const QString& text : route.Lines) {
                painter.drawText(QPointF(route.NameAt.x(), top + NameAscent), text);
                top += NameHeight;
            }
        }
        painter.end();
        benchmark::DoNotOptimize(Picture.bits());
    }

    struct Route
    {
        int Count = 0;
        std::array<QPointF, 6> Points{};
        bool Dotted = false, Origin = false, Destiny = false;
        std::array<QPoint, 3> OriginHead{}, DestinyHead{};
        QStringList Lines;
        QPoint NameAt;
    };
    const std::vector<comTObj*> Objects;
    std::vector<Route> Routes;
    QImage Picture;
    QFont Font;
    QFont NameFont;
    int NameAscent = 0, NameHeight = 0;
    int Width = 1, Dash = 1;
};

void BM_PaintBareQPainter(benchmark::State& pState)
{
    PaintWorld world(allInView());
    if (!ready(pState, world))
        return;
    BarePainter bare(world);
    for (auto _ : pState)
        bare.paint();
    pState.counters["objects"] = world.Layout.Objects;
}

BENCHMARK(BM_PaintBareQPainter)->Unit(benchmark::kMillisecond)->UseRealTime();

// The full redraw after a scroll and the bare QPainter's drawing of the same, one after the other
// in every iteration, so that both meet the same load of a shared machine: the time is the
// window's, "bare_ms" the QPainter's and "ratio" the window's time over it.
void BM_PaintFullRedrawBesideBare(benchmark::State& pState)
{
    PaintWorld world(allInView(int(pState.range(0))));
    if (!ready(pState, world))
        return;
    BarePainter bare(world);
    double windowSeconds = 0, bareSeconds = 0;
    int step = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : pState) {
        world.Window->FScrollTo(Qt::Vertical, (step++ % 2) * 1);
        const Clock::time_point start = Clock::now();
        world.paint();
        const Clock::time_point middle = Clock::now();
        bare.paint();
        const Clock::time_point end = Clock::now();
        const double window = std::chrono::duration<double>(middle - start).count();
        windowSeconds += window;
        bareSeconds += std::chrono::duration<double>(end - middle).count();
        pState.SetIterationTime(window);
    }
    pState.counters["bare_ms"] = 1000.0 * bareSeconds / double(std::max<int64_t>(1, pState.iterations()));
    pState.counters["ratio"] = bareSeconds > 0 ? windowSeconds / bareSeconds : 0;
    pState.counters["objects"] = world.Layout.Objects;
    pState.counters["connectors"] = world.CxnCount;
}

BENCHMARK(BM_PaintFullRedrawBesideBare)->Arg(10000)->Arg(2500)->Arg(20000)->Iterations(20)->Unit(benchmark::kMillisecond)->UseManualTime();

// A frame of the 100 tasks at the top left, among 5,000 or 50,000. The second argument 0 paints
// visiting every control, as the window did before it culled: the figure to compare with.
// "first_ms" is the first frame after the controls were made, which files every control.
void BM_PaintHundredVisible(benchmark::State& pState)
{
    PaintWorld world(hundredInView(int(pState.range(0))));
    if (!ready(pState, world))
        return;
    world.Window->PaintCulling = pState.range(1) != 0;
    scrollAndRepaint(pState, world);
    pState.counters["objects"] = world.Layout.Objects;
    pState.counters["first_ms"] = world.FirstFrameMs;
}

BENCHMARK(BM_PaintHundredVisible)
    ->Args({5000, 1})
    ->Args({50000, 1})
    ->Args({5000, 0})
    ->Args({50000, 0})
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same frame with the scroll before it timed too, as a person scrolling meets it: the scroll
// moves every occurrence of the model.
void BM_PaintScrollAndFrame(benchmark::State& pState)
{
    PaintWorld world(hundredInView(int(pState.range(0))));
    if (!ready(pState, world))
        return;
    int step = 0;
    for (auto _ : pState) {
        world.Window->FScrollTo(Qt::Vertical, (step++ % 2) * 1);
        world.paint();
    }
    pState.counters["objects"] = world.Layout.Objects;
}

BENCHMARK(BM_PaintScrollAndFrame)->Arg(5000)->Arg(50000)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
