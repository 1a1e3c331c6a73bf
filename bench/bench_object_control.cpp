// Painting a diagram: 1,000 occurrences of mixed types drawn into one 4,000 x 3,000 picture in
// the modern style, with the render caches warm (every occurrence painted once before).
#include "diagram/comTObj.h"
#include "diagram/kDiagramParent.h"
#include "platform/kCanvas.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <memory>
#include <vector>

namespace {

class Window : public kDiagramParent
{
public:
    int cControlCount() const override { return int(objects.size()); }
    const comTObj* cObjectAt(int pIndex) const override { return objects.at(size_t(pIndex)).get(); }
    std::vector<std::unique_ptr<comTObj>> objects;
};

void BM_DrawThousandOccurrences(benchmark::State& state)
{
    const eObjType types[] = {10, 5, 7, 20, 22, 24, 30, 48, 50, 53, 120, 131, 132, 144, 150, 160, 172, 185, 86, 191};
    Window window;
    window.Tag = 1000;
    QImage image(4000, 3000, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    kCanvas canvas(&painter, 96);
    for (int i = 0; i < 1000; ++i) {
        auto object = std::make_unique<comTObj>(&window);
        object->SetParent(&window);
        object->SetcObjectType(types[i % std::size(types)]);
        object->cResize(128, 80, 0);
        object->SetBounds(20 + (i % 25) * 158, 20 + (i / 25) * 74, object->Width, object->Height);
        object->cName = QStringLiteral("Occurrence %1").arg(i);
        object->cCanvas = &canvas;
        window.objects.push_back(std::move(object));
    }
    image.fill(Qt::white);
    for (auto& object : window.objects)
        object->cDraw();
    for (auto _ : state) {
        image.fill(Qt::white);
        for (auto& object : window.objects)
            object->cDraw();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DrawThousandOccurrences)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
