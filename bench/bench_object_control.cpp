// Painting a diagram: 1,000 occurrences of mixed types drawn into one 4,000 x 3,000 picture in
// the modern style, with the render caches warm (every occurrence painted once before); and the
// model window painting its visible part of a large diagram while it scrolls.
#include "BenchMain.h"
#include "diagram/comTObj.h"
#include "diagram/kDiagramParent.h"
#include "editor/TfrmModel.h"
#include "platform/kCanvas.h"

#include <benchmark/benchmark.h>

#include <QApplication>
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

// The model window holding 5,000 occurrences of mixed types (a diagram of about 7,900 x 9,400
// pixels) paints its 1,600 x 1,000 drawing area after each step of a scroll: only the controls
// near the area are drawn, each from its caches.
void BM_PaintScrolledWindow(benchmark::State& state)
{
    const eObjType types[] = {10, 5, 7, 20, 22, 24, 30, 48, 50, 53, 120, 131, 132, 144, 150, 160, 172, 185, 86, 191};
    QWidget host;
    host.resize(1620, 1020);
    auto* window = new TfrmModel(&host);
    window->resize(1616, 1016);
    window->SetZoom(100);
    TfrmModel::FResizeWorkArea(window);
    for (int i = 0; i < 5000; ++i) {
        auto object = std::make_unique<comTObj>(window);
        object->SetParent(window);
        object->cObjOccType = types[i % std::size(types)];
        object->SetcObjectType(types[i % std::size(types)]);
        object->cResize(128, 80, 0);
        object->Left = 20 + (i % 50) * 158;
        object->Top = 20 + (i / 50) * 94;
        object->cName = QStringLiteral("Occurrence %1").arg(i);
        object->Visible = true;
        window->cAddObject(std::move(object));
    }
    QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    const QRect area(0, 0, image.width(), image.height());
    const auto paint = [&] {
        QPainter painter(&image);
        window->FormPaint(painter, area);
    };
    // Down the diagram and back, 47 pixels a step, as a scroll bar or wheel moves it.
    int position = 0, step = 47;
    const auto scroll = [&] {
        if (position + step < 0 || position + step > 7000)
            step = -step;
        position += step;
        window->FScrollTo(Qt::Vertical, position);
    };
    for (int i = 0; i < 20; ++i) {
        scroll();
        paint();
    }
    for (auto _ : state) {
        scroll();
        paint();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PaintScrolledWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return vimoBenchRun(argc, argv);
}
