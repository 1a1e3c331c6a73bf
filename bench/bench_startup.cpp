// The main window's start-up to the shown explorer on a large local repository: 200 projects,
// 2,000 groups and 20,000 models (the explorer shows projects and groups; models are read when a
// project is selected). Runs offscreen.
#include "app/FormMDI.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "repository/kClassAdoNative.h"
#include "repository/kRepositoryFactory.h"
#include "repository/kfgRecords.h"
#include "util/kfgFolders.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>
#include "BenchMain.h"

namespace {

// Fills a new repository at pFile and returns false at the first step that fails. The number of
// projects must agree with the count the benchmark expects in the explorer.
bool bsSeed(const QString& pFile)
{
    AdoConnection connection;
    connection.cSetDriver(AdoDriver::SQLite);
    connection.cSetServer(pFile);
    QString error;
    if (!kfgCreateRepository(connection, &error, QStringLiteral("bench-admin"))) {
        std::fprintf(stderr, "repository: %s\n", qPrintable(error));
        return false;
    }
    AdoQuery query(&connection);
    // One transaction spans all 200 + 2,000 + 20,000 = 22,200 inserts; with a commit for each row,
    // SQLite would make the seeding far slower.
    AdoTransaction unit(connection);
    for (int p = 0; p < 200; ++p) {
        // Padded to three digits, so project 7 is D-007, its group 3 is D-007-G3 and that group's
        // model 9 is D-007-G3-M9.
        const QString project = QStringLiteral("D-%1").arg(p, 3, 10, QLatin1Char('0'));
        if (!kfgInsertDatabase(&query, project, QStringLiteral("Proyecto %1").arg(p), QString(), QStringLiteral("b"),
                               QStringLiteral("m")))
            return false;
        for (int g = 0; g < 10; ++g) {
            const QString group = project + QStringLiteral("-G%1").arg(g);
            if (!kfgInsertGroup(&query, group, QStringLiteral("Grupo %1").arg(g), project, QString(), QStringLiteral("b"),
                                QStringLiteral("m")))
                return false;
            for (int m = 0; m < 10; ++m)
                if (!kfgInsertModel(&query, group + QStringLiteral("-M%1").arg(m), group, QString(),
                                    QStringLiteral("Modelo %1").arg(m), 20, 1, QString(), QStringLiteral("b"),
                                    QStringLiteral("m")))
                    return false;
        }
    }
    unit.cCommit();
    connection.cClose();
    return true;
}

void BM_StartupToShownExplorer(benchmark::State& state)
{
    QTemporaryDir home;
    // Set before the file's path is asked for and before the first window is made.
    qputenv("VIMO_HOME", home.path().toUtf8());
    const QString file = kfgPathInExeFolder(QStringLiteral("VIMO-Database-Zurizaru.mdb"));
    if (!bsSeed(file)) {
        vimoBenchFail(state, "seeding failed");
        return;
    }
    // A connection of the benchmark's own, opened only between two starts and closed again before
    // the next.
    AdoConnection cleanup;
    cleanup.cSetDriver(AdoDriver::SQLite);
    cleanup.cSetServer(file);
    for (auto _ : state) {
        TfrmMDI window;
        // Must be set before show().
        window.StartupOnShow = true;
        window.show();
        // Two minutes at most, so that a start that neither finishes nor fails cannot hang the
        // run.
        QDeadlineTimer deadline(120000);
        while (!window.StartupDone && !window.StartupFailed && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // A failure or an expired deadline leaves StartupDone false; the 200 top-level items are
        // the seeded projects.
        if (!window.StartupDone || window.treProcessExplorer->topLevelItemCount() != 200) {
            vimoBenchFail(state, "start-up did not reach the explorer");
            break;
        }
        // Closing the window and deleting the presence row are kept out of the measured time.
        state.PauseTiming();
        window.close();
        // The next start is a new run of the same user: its presence row goes.
        cleanup.cOpen();
        AdoQuery query(&cleanup);
        kfgQueryExec(&query, QStringLiteral("DELETE FROM dbUserWorking"));
        cleanup.cClose();
        state.ResumeTiming();
    }
}
// Five starts, fixed, all on the same seeded file.
BENCHMARK(BM_StartupToShownExplorer)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
