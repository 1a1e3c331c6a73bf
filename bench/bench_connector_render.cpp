// Routing and drawing 2,000 stored connectors between 1,000 objects into one image, as the
// model image export does for a large model.
#include "BenchMain.h"
#include "diagram/kClassPrintCxn.h"
#include "diagram/kfgDocks.h"
#include "methodology/kClassMethodology.h"
#include "platform/kCanvas.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <memory>
#include <random>
#include <vector>

namespace {

void BM_RouteAndDraw2000Connectors(benchmark::State& pState)
{
    const int columns = 40, rows = 25;  // 1,000 objects of 128 x 80 on a 200 x 160 grid
    std::vector<TRect> objects;
    // The last cell, row 24 and column 39, has left 7820, top 3860, right 7948 and bottom 3940,
    // which leaves a margin inside the 8040 x 4020 area scaled into the image.
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            objects.push_back(TRect{20 + column * 200, 20 + row * 160, 148 + column * 200, 100 + row * 160});
    kClassMethodology methodology;
    // The fixed seed gives the same ends and docks on each run, so timings compare like with like.
    std::mt19937 random(7);
    std::vector<std::unique_ptr<kClassPrintCxn>> connectors;
    for (int i = 0; i < 2000; ++i) {
        auto cxn = std::make_unique<kClassPrintCxn>();
        const size_t from = random() % objects.size();
        // The step is 1 to 80, less than the 1,000 objects, so a connector never ends where it
        // starts; from 990 a step of 30 wraps to 20.
        size_t to = (from + 1 + random() % 80) % objects.size();
        cxn->cOriginRect = objects[from];
        cxn->cDestinyRect = objects[to];
        cxn->cOriginDock = 3 + int(random() % 12);
        cxn->cDestinyDock = 3 + int(random() % 12);
        cxn->cHotSpotPercent = 50;
        cxn->cName = QStringLiteral("flows to");
        cxn->cLineStyle = i % 5 == 0 ? psDot : psSolid;
        cxn->cMethodology = &methodology;
        connectors.push_back(std::move(cxn));
    }
    const double zoom = 0.5;
    QImage image(int(8040 * zoom), int(4020 * zoom), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : pState) {
        image.fill(Qt::white);
        QPainter painter(&image);
        kCanvas canvas(&painter, 96);
        for (auto& cxn : connectors) {
            // Set again in each iteration, because the canvas and its painter live for one
            // iteration only.
            cxn->cCanvas = &canvas;
            // The same zoom is given as a percentage, 50, and as a factor, 0.5; keep both in step.
            cxn->cZoom = zoom * 100;
            cxn->cZoomFactor = zoom;
            cxn->cTarget = TRect{0, 0, image.width(), image.height()};
            cxn->cDraw();
        }
        painter.end();
        benchmark::DoNotOptimize(image.bits());
    }
    pState.SetItemsProcessed(pState.iterations() * int64_t(connectors.size()));
}
BENCHMARK(BM_RouteAndDraw2000Connectors)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must come before QGuiApplication, which picks its platform plugin when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return vimoBenchRun(argc, argv);
}
