// Opening a generated model into the model window: from the load call to the first painted
// frame, over an SQLite repository made as the program makes it. Two sizes: 1,000 objects with
// 1,500 connectors and 6,000 objects with 4,000 connectors.
#include "app/kClassMainServices.h"
#include "editor/TfrmModel.h"
#include "editor/kClassModelLoader.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kRepositoryFactory.h"
#include "repository/kfgRecords.h"
#include "security/kSecurityNames.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <memory>

namespace {

struct BenchModelWorld
{
    QTemporaryDir Folder;
    std::unique_ptr<kClassMainServices> Services = std::make_unique<kClassMainServices>();
    bool Ready = false;

    BenchModelWorld(int pObjects, int pConnectors)
    {
        AdoConnection& connection = *Services->Connection;
        connection.cSetDriver(AdoDriver::SQLite);
        connection.cSetServer(Folder.path() + QStringLiteral("/repository.mdb"));
        if (!kfgCreateRepository(connection, nullptr, QStringLiteral("bench-admin")))
            return;
        AdoQuery* m = &Services->qryMethod;
        kClassMethodology& methodology = Services->Methodology;
        if (!(methodology.cLoadDimensionTypes(m) && methodology.cLoadModelTypes(m) && methodology.cLoadObjectTypes(m)
              && methodology.cLoadConnectorTypes(m) && methodology.cLoadModelConnectorRules(m)))
            return;
        Services->UserName = QStringLiteral("bench");
        Services->MachineName = QStringLiteral("bench-pc");
        Services->CertifyUser.UserID = kAdministratorID;
        Services->CertifyUser.IsLogged = true;
        kfgSetMainServices(Services.get());
        int arrow = 0;
        for (int type = 1; type <= 250 && arrow == 0; ++type)
            if (methodology.cCxnDataArrowDestiny(type) && !methodology.cCxnDataArrowOrigin(type))
                arrow = type;
        AdoQuery* q = &Services->qryMain;
        const QString u = QStringLiteral("bench"), pc = QStringLiteral("pc");
        Ready = kfgRunInTransaction(q, [&] {
            if (!kfgInsertDatabase(q, QStringLiteral("D1"), QStringLiteral("Project"), QString(), u, pc)
                || !kfgInsertGroup(q, QStringLiteral("G1"), QStringLiteral("Group"), QStringLiteral("D1"), QString(), u, pc)
                || !kfgInsertModel(q, QStringLiteral("M1"), QStringLiteral("G1"), QStringLiteral("0"),
                                   QStringLiteral("Generated"), 150, 1, QString(), u, pc))
                return false;
            const int columns = 60;
            for (int i = 0; i < pObjects; ++i) {
                const QString id = QString::number(i);
                if (!kfgInsertObject(q, u'O' + id, QStringLiteral("G1"), QStringLiteral("Task %1").arg(i), 190,
                                     QString(), QString(), u, pc, 2)
                    || !kfgInsertObjOcc(q, u'S' + id, 190, u'O' + id, QStringLiteral("M1"), 32 + (i % columns) * 224,
                                        32 + (i / columns) * 144, 160, 80, 0, -1, -1, -1, u, pc, i, 0))
                    return false;
            }
            for (int c = 0; c < pConnectors; ++c) {
                // Chains along each row, then diagonals to the next row: every object has ends.
                const int from = c % pObjects;
                const int to = (from + 1 + (c / pObjects) * columns) % pObjects;
                const QString id = QString::number(c);
                if (!kfgInsertConnector(q, u'C' + id, QStringLiteral("G1"), QString(), arrow, QStringLiteral("O%1").arg(from),
                                        QStringLiteral("O%1").arg(to), u, pc)
                    || !kfgInsertCxnOcc(q, QStringLiteral("X") + id, u'C' + id, QStringLiteral("M1"),
                                        QStringLiteral("S%1").arg(from), QStringLiteral("S%1").arg(to), 50, 13, 10))
                    return false;
            }
            return true;
        });
    }

    ~BenchModelWorld()
    {
        kfgSetMainServices(nullptr);
        Services->Connection->cClose();
    }
};

void BM_ModelOpen(benchmark::State& pState)
{
    BenchModelWorld world(int(pState.range(0)), int(pState.range(1)));
    if (!world.Ready) {
        pState.SkipWithError("repository not made");
        return;
    }
    kClassModelLoader loader;
    for (auto _ : pState) {
        TfrmModel* window = loader.FModelCreate(QStringLiteral("M1"), false);
        if (!window) {
            pState.SkipWithError("model not loaded");
            return;
        }
        window->resize(1280, 800);
        // The first painted frame: the whole visible area rendered.
        QImage frame = window->grab().toImage();
        benchmark::DoNotOptimize(frame.bits());
        pState.PauseTiming();
        world.Services->pModelWindow = nullptr;
        delete window;
        pState.ResumeTiming();
    }
}

BENCHMARK(BM_ModelOpen)->Args({1000, 1500})->Args({6000, 4000})->Unit(benchmark::kMillisecond)->UseRealTime();

// The load alone, without the paint: shows which half of the opening costs what.
void BM_ModelLoadOnly(benchmark::State& pState)
{
    BenchModelWorld world(int(pState.range(0)), int(pState.range(1)));
    if (!world.Ready) {
        pState.SkipWithError("repository not made");
        return;
    }
    kClassModelLoader loader;
    for (auto _ : pState) {
        TfrmModel* window = loader.FModelCreate(QStringLiteral("M1"), false);
        if (!window) {
            pState.SkipWithError("model not loaded");
            return;
        }
        pState.PauseTiming();
        world.Services->pModelWindow = nullptr;
        delete window;
        pState.ResumeTiming();
    }
}

BENCHMARK(BM_ModelLoadOnly)->Args({1000, 1500})->Args({6000, 4000})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
