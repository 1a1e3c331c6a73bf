// Export of a generated model of 1,000 objects (tasks in a grid of 40 columns, each joined to
// the next in its row) to a PNG file at 100 %, from an SQLite repository.
#include "BenchMain.h"
#include "export/kClassModelExport.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "repository/kRepositoryFactory.h"
#include "repository/kfgRecords.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// Holds the repository and methodology that the benchmarks below draw from. Members are destroyed
// in reverse order, so Query goes before the Connection it points to, and the temporary folder
// with the database file goes last.
struct ExportBenchModel
{
    QTemporaryDir Folder;
    AdoConnection Connection;
    std::unique_ptr<AdoQuery> Query;
    kClassMethodology Methodology;
    QString Problem;

    ExportBenchModel()
    {
        Connection.cSetDriver(AdoDriver::SQLite);
        Connection.cSetServer(QDir(Folder.path()).filePath(QStringLiteral("repository.db")));
        // A failure here leaves Query null and the methodology unloaded, with &Problem passed in
        // to receive the reason. Test Problem before using Query.
        if (!kfgCreateRepository(Connection, &Problem, QStringLiteral("bench-admin")))
            return;
        Query = std::make_unique<AdoQuery>(&Connection);
        Methodology.cLoadDimensionTypes(Query.get());
        Methodology.cLoadModelTypes(Query.get());
        Methodology.cLoadObjectTypes(Query.get());
        Methodology.cLoadConnectorTypes(Query.get());
        Methodology.cLoadModelConnectorRules(Query.get());
        int arrow = 0;
        // Takes the lowest type number that has an arrow at its destination end and none at its
        // origin; the !arrow condition stops the search at the first hit. With no such type, arrow
        // stays 0 and goes into the connectors as it is.
        for (int type = 1; type <= 250 && !arrow; ++type)
            if (Methodology.cCxnDataArrowDestiny(type) && !Methodology.cCxnDataArrowOrigin(type))
                arrow = type;
        // One transaction spans all the inserts, since SQLite would otherwise commit each
        // statement on its own, which is far slower for several thousand rows.
        AdoTransaction transaction(Connection);
        kfgInsertModel(Query.get(), QStringLiteral("BIG"), QStringLiteral("G1"), QString(), QStringLiteral("Big model"), 150, 1,
                       QString(), QStringLiteral("u"), QStringLiteral("m"));
        const int columns = 40;
        for (int i = 0; i < 1000; ++i) {
            const QString id = QString::number(i);
            // Cells step by 224 across and 144 down, so boxes of 160 by 80 leave gaps of 64 both
            // ways. Object 41 is in column 1 of row 1, at (256, 176); the last, 999, is at (8768,
            // 3488).
            const int x = 32 + (i % columns) * 224, y = 32 + (i / columns) * 144;
            kfgInsertObject(Query.get(), QStringLiteral("O") + id, QStringLiteral("G1"), QStringLiteral("Task number %1").arg(i),
                            190, QString(), QString(), QStringLiteral("u"), QStringLiteral("m"), 0);
            kfgInsertObjOcc(Query.get(), QStringLiteral("S") + id, 0, QStringLiteral("O") + id, QStringLiteral("BIG"), x, y, 160,
                            80, 0, -1, -1, -1, QStringLiteral("u"), QStringLiteral("m"), 0, 0);
            // The first object of a row has no left neighbour, so 25 rows of 40 give 975
            // connectors, and ids such as C0 and C40 don't exist.
            if (i % columns == 0)
                continue;
            const QString prev = QString::number(i - 1);
            kfgInsertConnector(Query.get(), QStringLiteral("C") + id, QStringLiteral("G1"), QStringLiteral("next"), arrow,
                               QStringLiteral("O") + prev, QStringLiteral("O") + id, QStringLiteral("u"), QStringLiteral("m"));
            // The line runs from the right edge of the previous box (x - 224 + 160 = x - 64) to
            // the left edge of this one, at half height. For object 41 that is (192, 216) to (256,
            // 216). A change of grid step or box size must be carried over here.
            kfgInsertCxnOccPoints(Query.get(), QStringLiteral("K") + id, QStringLiteral("C") + id, QStringLiteral("BIG"),
                                  QStringLiteral("S") + prev, QStringLiteral("S") + id, 2, 13, 10, QPoint(50, 0),
                                  QPoint(x - 64, y + 40), QPoint(x, y + 40), QPoint(), QPoint(), QPoint(), QPoint());
        }
        transaction.cCommit();
    }
};

ExportBenchModel& exportBenchModel()
{
    return vimoBenchKept<ExportBenchModel>();
}

// The model loaded once; each iteration renders and writes the PNG.
void BM_ExportThousandObjectsToPng(benchmark::State& state)
{
    ExportBenchModel& big = exportBenchModel();
    kClassModelExport exporter;
    // The order matters: Problem is tested first because Query may be null, and the exporter is
    // prepared before it loads. All of this stays outside the timed loop.
    if (!big.Problem.isEmpty() || !exporter.cClassPrepare(big.Query.get(), &big.Methodology, nullptr, nullptr)
        || !exporter.cLoadModel(QStringLiteral("BIG"))) {
        vimoBenchFail(state, "no model");
        return;
    }
    const QString file = QDir(big.Folder.path()).filePath(QStringLiteral("big.png"));
    for (auto _ : state)
        if (!exporter.cExportToFile(QStringLiteral("BIG"), file, 100)) {
            vimoBenchFail(state, exporter.LastError.toStdString());
            break;
        }
    // The cast comes first so that the product is computed in double and can't overflow an int.
    state.counters["pixels"] = double(exporter.BitmapWidth) * exporter.BitmapHeight;
}
BENCHMARK(BM_ExportThousandObjectsToPng)->Unit(benchmark::kMillisecond);

// The same model as a PDF file (tiled, since the picture is larger than one page's picture).
void BM_ExportThousandObjectsToPdf(benchmark::State& state)
{
    ExportBenchModel& big = exportBenchModel();
    kClassModelExport exporter;
    if (!big.Problem.isEmpty() || !exporter.cClassPrepare(big.Query.get(), &big.Methodology, nullptr, nullptr)
        || !exporter.cLoadModel(QStringLiteral("BIG"))) {
        vimoBenchFail(state, "no model");
        return;
    }
    const QString file = QDir(big.Folder.path()).filePath(QStringLiteral("big.pdf"));
    // Only the file name differs from the PNG call, so its ending selects the format.
    for (auto _ : state)
        if (!exporter.cExportToFile(QStringLiteral("BIG"), file, 100)) {
            vimoBenchFail(state, exporter.LastError.toStdString());
            break;
        }
}
BENCHMARK(BM_ExportThousandObjectsToPdf)->Unit(benchmark::kMillisecond);

// Rendering alone (the cropped bitmap), to tell drawing time from encoding time.
void BM_RenderThousandObjects(benchmark::State& state)
{
    ExportBenchModel& big = exportBenchModel();
    kClassModelExport exporter;
    if (!big.Problem.isEmpty() || !exporter.cClassPrepare(big.Query.get(), &big.Methodology, nullptr, nullptr)
        || !exporter.cLoadModel(QStringLiteral("BIG"))) {
        vimoBenchFail(state, "no model");
        return;
    }
    for (auto _ : state) {
        QImage bitmap;
        if (!exporter.FRenderToBitmap(&bitmap, 100)) {
            vimoBenchFail(state, exporter.LastError.toStdString());
            break;
        }
        // constBits reads the pixels without detaching the image, so no copy is added to the
        // measured time.
        benchmark::DoNotOptimize(bitmap.constBits());
    }
}
BENCHMARK(BM_RenderThousandObjects)->Unit(benchmark::kMillisecond);

// The same with the model read from the repository every time.
void BM_LoadAndExportThousandObjectsToPng(benchmark::State& state)
{
    ExportBenchModel& big = exportBenchModel();
    const QString file = QDir(big.Folder.path()).filePath(QStringLiteral("big2.png"));
    for (auto _ : state) {
        // A new exporter each time holds no loaded model, so cExportToFile has to fetch it;
        // preparing the exporter is timed too.
        kClassModelExport exporter;
        exporter.cClassPrepare(big.Query.get(), &big.Methodology, nullptr, nullptr);
        if (!exporter.cExportToFile(QStringLiteral("BIG"), file, 100)) {
            vimoBenchFail(state, exporter.LastError.toStdString());
            break;
        }
    }
}
BENCHMARK(BM_LoadAndExportThousandObjectsToPng)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Qt reads this variable when the application object is constructed, so it must be set before
    // that. The offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return vimoBenchRun(argc, argv);
}
