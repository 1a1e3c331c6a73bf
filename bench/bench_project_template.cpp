// The largest group template (12 groups, every dimension, 16 objects per model with identifiers
// and sub-levels), and one of 3 groups, filled on the standard methodology and written through the
// explorer's project creation, on SQLite and on MariaDB when the VIMO_TEST_MYSQL_* variables name
// a server (scripts/mariadb-test-server), with the statements the server ran. Each iteration
// writes into a new repository (a fresh copy on SQLite, a database made anew on MariaDB); making
// it and loading the methodology are not timed.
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

#include "BenchBackend.h"
#include "BenchMain.h"

namespace {

// The overrides do nothing, so a message sent to this window neither waits for an answer nor keeps
// its text; a run learns of a failure from what the calls return.
struct SilentMessages : kMessageWindow
{
    void FSetMessage(const QString&, int) override {}
    void FSetTitledMessage(const QString&, const QString&, bool, int) override {}
    void cShowModal() override {}
};

// state.range(0): 0 SQLite, 1 MariaDB; state.range(1): the groups of the template (12 the largest).
void BM_GroupTemplate(benchmark::State& state)
{
    const bool mariaDb = state.range(0) == 1;
    const int groups = int(state.range(1));
    const QString database = QStringLiteral("bench_template_run");
    QTemporaryDir folder;
    const QString original = QDir(folder.path()).filePath(QStringLiteral("template.db"));
    // On SQLite the repository is created once, before the loop; the iterations then only copy its
    // file.
    if (!mariaDb) {
        AdoConnection connection;
        connection.cSetDriver(AdoDriver::SQLite);
        connection.cSetServer(original);
        QString problem;
        if (!kfgCreateRepository(connection, &problem, QStringLiteral("bench-admin"))) {
            vimoBenchFail(state, problem.toUtf8().constData());
            return;
        }
        // Closed before the loop copies the file, so that the copy is not taken from a database
        // still open here.
        connection.cClose();
    }
    // Only the MariaDB case has a server whose statements are counted.
    std::unique_ptr<BenchStatementCounter> counter;
    // The counter stays null on SQLite, which is why each later use of it stands behind a test of
    // mariaDb.
    if (mariaDb)
        counter = std::make_unique<BenchStatementCounter>();
    if (mariaDb && !counter->ready()) {
        vimoBenchFail(state, "the MariaDB server could not be reached");
        return;
    }
    SilentMessages messages;
    // The registered window is a local of this function, so the registration has to be undone
    // before returning. That is why failures inside the loop leave by break and not by return.
    kfgRegisterSystemWindows(&messages, nullptr);
    int objects = 0;
    double statements = 0;
    for (auto _ : state) {
        // The timer runs when an iteration begins, so it is stopped before any of the preparation.
        state.PauseTiming();
        auto services = std::make_unique<kClassMainServices>();
        // The global pointer refers to an object that lives for one iteration; on the normal path
        // it is set to null before that object is destroyed.
        kfgSetMainServices(services.get());
        services->CurrentUserID = QStringLiteral("mvimo");
        services->UserName = QStringLiteral("bench");
        services->MachineName = QStringLiteral("box");
        QString problem;
        if (mariaDb) {
            if (!benchFreshMariaDbRepository(*services->pConnection, database, problem)) {
                vimoBenchFail(state, problem.toStdString());
                break;
            }
        } else {
            const QString copy = QDir(folder.path()).filePath(QStringLiteral("run.db"));
            // QFile::copy does not overwrite an existing file, so the previous iteration's run.db
            // has to go first.
            QFile::remove(copy);
            QFile::copy(original, copy);
            services->pConnection->cSetDriver(AdoDriver::SQLite);
            services->pConnection->cSetServer(copy);
        }
        kClassMethodology& methodology = services->Methodology;
        AdoQuery* query = &services->qryMethod;
        // The opening comes first, because the loads read through this connection; the first step
        // that fails skips the rest and ends the run.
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
        // Counting starts after the repository is made and the methodology loaded, so their
        // statements stay out of the figure.
        if (mariaDb)
            counter->start();
        state.ResumeTiming();

        auto filled = std::make_unique<kClassProjTemplate>();
        filled->cSetQuery(&services->qryAux1);
        // The options are set before the groups are built, and a refusal of either ends the run.
        if (!filled->cSetGroupOptions(true, false, false, true, true, true)
            || !filled->cBuildTemplateGroups(QStringLiteral("Bench"), groups, QStringLiteral("Grupo"), 16, true, true, 16,
                                             true, true)) {
            vimoBenchFail(state, "template");
            break;
        }
        // The creation works on a copy of the filled template, and making that copy is part of the
        // time measured.
        auto handed = std::make_unique<kClassProjTemplate>(*filled);
        if (!commands.FProjectCreateFromTemplate(*handed, 4)) {
            vimoBenchFail(state, "project creation");
            break;
        }

        state.PauseTiming();
        // Read before the SELECT COUNT below, which would otherwise be counted as one of the
        // creation's statements.
        if (mariaDb)
            statements = counter->count();
        // Set back to 0 so that a query that does not open reports no objects instead of the
        // previous iteration's number.
        objects = 0;
        if (kfgQueryOpen(&services->qryAux1, QStringLiteral("SELECT COUNT(*) FROM dbObject")))
            objects = services->qryAux1.Fields(0)->AsInteger();
        services->pConnection->cClose();
        kfgSetMainServices(nullptr);
        services.reset();
        state.ResumeTiming();
    }
    kfgRegisterSystemWindows(nullptr, nullptr);
    // Both counters hold the last iteration's values, not a sum or a mean of the three.
    state.counters["objects"] = objects;
    if (mariaDb)
        state.counters["statements"] = statements;
}

}  // namespace

// The pairs follow ArgNames: {1, 3} is MariaDB with 3 groups and is listed as mariadb:1/groups:3.
// The iterations are fixed at 3, so the library does not choose a number from the measured time,
// which leaves out the costly preparation.
BENCHMARK(BM_GroupTemplate)
    ->ArgNames({"mariadb", "groups"})
    ->Args({0, 12})
    ->Args({1, 12})
    ->Args({0, 3})
    ->Args({1, 3})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
