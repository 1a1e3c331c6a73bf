// The first save after an open: the open marks every occurrence (its z-orders are renumbered by
// layer), so one moved task makes the save write the whole model. A generated model of 2,000 or
// 10,000 tasks with 1.14 relationships each is opened through the main window, one task moved and
// the model saved, on SQLite, on the MariaDB test server over loopback, and on that server
// through a relay that holds every byte 1 ms each way (a network of 2 ms round trips), with the
// statements the server ran for the save. The MariaDB cases need the VIMO_TEST_MYSQL_* variables
// of scripts/mariadb-test-server.
#include "BenchBackend.h"
#include "BenchWindowWorld.h"
#include "diagram/comTObj.h"
#include "support/TcpStallProxy.h"

#include <benchmark/benchmark.h>

#include <memory>
#include "BenchMain.h"

namespace {

// state.range(0): 0 SQLite, 1 MariaDB, 2 MariaDB 1 ms away; state.range(1): the tasks.
void BM_ModelFirstSaveAfterAMove(benchmark::State& pState)
{
    const int where = int(pState.range(0));
    const int objects = int(pState.range(1));
    std::unique_ptr<vimotest::TcpStallProxy> relay;
    const QByteArray host = qgetenv("VIMO_TEST_MYSQL_HOST"), port = qgetenv("VIMO_TEST_MYSQL_PORT");
    if (where >= 1 && host.isEmpty()) {
        vimoBenchFail(pState, "no MariaDB server given (VIMO_TEST_MYSQL_HOST)");
        return;
    }
    if (where == 2) {
        relay = std::make_unique<vimotest::TcpStallProxy>(QString::fromUtf8(host), port.toInt());
        if (!relay->problem().isEmpty()) {
            vimoBenchFail(pState, relay->problem().toStdString());
            return;
        }
        // Every connection the world makes goes through the relay.
        qputenv("VIMO_TEST_MYSQL_HOST", relay->host().toUtf8());
        qputenv("VIMO_TEST_MYSQL_PORT", QByteArray::number(relay->port()));
    }
    {
        std::unique_ptr<BenchStatementCounter> counter;
        if (where >= 1) {
            counter = std::make_unique<BenchStatementCounter>();
            if (!counter->ready()) {
                vimoBenchFail(pState, "the MariaDB server could not be reached");
                return;
            }
        }
        BenchWindowWorld world(objects, objects * 114 / 100, where >= 1 ? QStringLiteral("bench_model_save") : QString());
        if (!world.Ready) {
            vimoBenchFail(pState, "repository not made or window not shown");
        } else {
            TfrmMDI& window = *world.Window;
            double statements = 0;
            for (auto _ : pState) {
                pState.PauseTiming();
                if (!window.FModelOpen(QStringLiteral("M1"), true)) {
                    vimoBenchFail(pState, "model not opened");
                    break;
                }
                TfrmModel* model = window.FModelWindow();
                comTObj* task = TfrmModel::FFindOccurrence(model, QStringLiteral("S10"));
                if (!task) {
                    vimoBenchFail(pState, "no task S10 in the model");
                    break;
                }
                task->Left += 16;
                task->cPositionChanged = true;
                model->Changed = true;
                if (relay)
                    relay->delay(1);
                if (counter)
                    counter->start();
                pState.ResumeTiming();
                const bool saved = model->cDBModelSave();
                pState.PauseTiming();
                if (counter)
                    statements = counter->count();
                if (relay)
                    relay->delay(0);
                if (!saved) {
                    vimoBenchFail(pState, "the save failed");
                    break;
                }
                window.FModelSaveClose(model, true);
                pState.ResumeTiming();
            }
            if (counter)
                pState.counters["statements"] = statements;
        }
    }
    if (where == 2) {
        qputenv("VIMO_TEST_MYSQL_HOST", host);
        qputenv("VIMO_TEST_MYSQL_PORT", port);
    }
}
BENCHMARK(BM_ModelFirstSaveAfterAMove)
    ->ArgNames({"where", "objects"})
    ->ArgsProduct({{0, 1, 2}, {2000, 10000}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
