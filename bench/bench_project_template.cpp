// The largest group template (12 groups, every dimension, 16 objects per model with identifiers
// and sub-levels) filled on the standard methodology and written through the explorer's project
// creation, on SQLite. Each iteration writes into a fresh copy of a new repository; the copy and
// the loading of the methodology are not timed.
#include "core/kClassMainServices.h"
#include "explorer/kClassExplorerCommands.h"
#include "explorer/kClassExplorerServices.h"
#include "platform/AdoConnection.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kRepositoryFactory.h"
#include "repository/kfgRecords.h"
#include "templates/kClassProjTemplate.h"
#include "util/kMessageWindows.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "BenchMain.h"

namespace {

struct SilentMessages : kMessageWindow
{
    void FSetMessage(const QString&, int) override {}
    void FSetTitledMessage(const QString&, const QString&, bool, int) override {}
    void cShowModal() override {}
};

void BM_GroupTemplateLargest(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString original = QDir(folder.path()).filePath(QStringLiteral("template.db"));
    {
        AdoConnection connection;
        connection.cSetDriver(AdoDriver::SQLite);
        connection.cSetServer(original);
        QString problem;
        if (!kfgCreateRepository(connection, &problem, QStringLiteral("bench-admin"))) {
            vimoBenchFail(state, problem.toUtf8().constData());
            return;
        }
        connection.cClose();
    }
    SilentMessages messages;
    kfgRegisterSystemWindows(&messages, nullptr);
    int objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto services = std::make_unique<kClassMainServices>();
        kfgSetMainServices(services.get());
        services->CurrentUserID = QStringLiteral("mvimo");
        services->UserName = QStringLiteral("bench");
        services->MachineName = QStringLiteral("box");
        const QString copy = QDir(folder.path()).filePath(QStringLiteral("run.db"));
        QFile::remove(copy);
        QFile::copy(original, copy);
        services->pConnection->cSetDriver(AdoDriver::SQLite);
        services->pConnection->cSetServer(copy);
        QString problem;
        kClassMethodology& methodology = services->Methodology;
        AdoQuery* query = &services->qryMethod;
        if (!services->pConnection->cOpen(&problem) || !methodology.cLoadDimensionTypes(query)
            || !methodology.cLoadModelTypes(query) || !methodology.cLoadObjectTypes(query)
            || !methodology.cLoadObjectTypeAlternatives(query) || !methodology.cLoadConnectorTypes(query)
            || !methodology.cLoadModelObjectRules(query) || !methodology.cLoadModelConnectorRules(query)) {
            vimoBenchFail(state, "repository");
            break;
        }
        kClassExplorerServices explorer;
        kClassExplorerCommands commands;
        commands.cSetControls(services.get(), &explorer, nullptr, nullptr);
        state.ResumeTiming();

        auto filled = std::make_unique<kClassProjTemplate>();
        filled->cSetQuery(&services->qryAux1);
        if (!filled->cSetGroupOptions(true, false, false, true, true, true)
            || !filled->cBuildTemplateGroups(QStringLiteral("Bench"), 12, QStringLiteral("Grupo"), 16, true, true, 16,
                                             true, true)) {
            vimoBenchFail(state, "template");
            break;
        }
        auto handed = std::make_unique<kClassProjTemplate>(*filled);
        if (!commands.FProjectCreateFromTemplate(*handed, 4)) {
            vimoBenchFail(state, "project creation");
            break;
        }

        state.PauseTiming();
        objects = 0;
        if (kfgQueryOpen(&services->qryAux1, QStringLiteral("SELECT COUNT(*) FROM dbObject")))
            objects = services->qryAux1.Fields(0)->AsInteger();
        services->pConnection->cClose();
        kfgSetMainServices(nullptr);
        services.reset();
        state.ResumeTiming();
    }
    kfgRegisterSystemWindows(nullptr, nullptr);
    state.counters["objects"] = objects;
}

}  // namespace

BENCHMARK(BM_GroupTemplateLargest)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
