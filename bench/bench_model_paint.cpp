// Painting the model window of a large model, as a person meets it:
// - 10,000 tasks with captions, all in view at the lowest zoom: a repaint of the unchanged view
//   the program asks for, the window uncovered (told so directly, and as another window covering
//   it closes), a full redraw after a scroll, and beside it one bare QPainter drawing the same
//   shapes, names and lines into a picture of the same size;
// - a frame of 100 visible tasks at 5,000 and at 50,000 objects, after a scroll.
// The controls are built as the loader builds them (FObjControlBuild, FConnectorControlAdd), in
// rows, with about 1.2 relationships per object: each task joined to the next in its row, every
// fifth also to the one below it.
#include "BenchModelWorld.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"

#include <benchmark/benchmark.h>

#include <QFont>
#include <QCoreApplication>
#include <QExposeEvent>
#include <QImage>
#include <QWindow>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <array>
#include <chrono>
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

// 10,000 tasks in 100 rows of 100, all inside 1,600 x 1,200 pixels at 12.5 %.
PaintLayout allInView()
{
    return {10000, 100, 128, 96, 96, 48, 12.5, 1610, 1210};
}

// Rows of 250 at 100 %; the window shows 10 x 10 of them.
PaintLayout hundredInView(int pObjects)
{
    return {pObjects, 250, 128, 128, 96, 64, 100, 1280, 1280};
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
        const kClassMethodology& methodology = Repository.Services->Methodology;
        int arrow = 0;
        for (int type = 1; type <= 250 && arrow == 0; ++type)
            if (methodology.cCxnDataArrowDestiny(type) && !methodology.cCxnDataArrowOrigin(type))
                arrow = type;
        int links = 0;
        const auto join = [&](int pFrom, int pTo, int pFromDock, int pToDock) {
            const QString id = QString::number(links++);
            return TfrmModel::FConnectorControlAdd(&window, QStringLiteral("S%1").arg(pFrom),
                                                   QStringLiteral("S%1").arg(pTo), 50, 50, pToDock, pFromDock,
                                                   QString(), u'X' + id, u'C' + id, arrow)
                   != nullptr;
        };
        for (int i = 0; i < Layout.Objects; ++i) {
            if ((i + 1) % Layout.Columns != 0 && i + 1 < Layout.Objects && !join(i, i + 1, 13, 10))
                return;
            if (i % 5 == 0 && i + Layout.Columns < Layout.Objects && !join(i, i + Layout.Columns, 7, 4))
                return;
        }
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

// The same tasks, captions and relationship lines drawn by one QPainter and nothing else: a
// rounded body with a gradient and border, the caption wrapped into the body, each route as a
// polyline with a filled arrow head.
struct BarePainter
{
    explicit BarePainter(PaintWorld& pWorld)
        : Objects(pWorld.Window->cObjects()), Connectors(pWorld.Window->cConnectors()),
          Picture(pWorld.Layout.ClientWidth, pWorld.Layout.ClientHeight, QImage::Format_ARGB32_Premultiplied),
          Font(QStringLiteral("Verdana"))
    {
        Font.setBold(true);
        Font.setPixelSize(std::max(1, int(11 * pWorld.Layout.Zoom / 100.0)));
    }

    void paint()
    {
        QPainter painter(&Picture);
        painter.fillRect(Picture.rect(), Qt::white);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setFont(Font);
        for (const comTCxn* connector : Connectors) {
            int count = 0;
            std::array<QPoint, 6> points{};
            connector->cReadPoints(count, points);
            if (count < 2)
                continue;
            painter.setPen(QPen(QColor(64, 64, 64), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawPolyline(points.data(), count);
            const QPoint tip = points[size_t(count - 1)];
            const QPoint arrow[3] = {tip, tip + QPoint(-4, -2), tip + QPoint(-4, 2)};
            painter.setBrush(QColor(64, 64, 64));
            painter.drawPolygon(arrow, 3);
        }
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
        painter.end();
        benchmark::DoNotOptimize(Picture.bits());
    }

    const std::vector<comTObj*> Objects;
    const std::vector<comTCxn*> Connectors;
    QImage Picture;
    QFont Font;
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
    PaintWorld world(allInView());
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
}

BENCHMARK(BM_PaintFullRedrawBesideBare)->Iterations(20)->Unit(benchmark::kMillisecond)->UseManualTime();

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
