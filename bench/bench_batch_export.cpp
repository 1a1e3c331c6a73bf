// The developer panel's batch image export: a project of 100 models, each of 60 tasks (a grid of
// 10 columns and 6 rows) and 80 relationships (each task to the next in its row, and the first
// row's tasks and the first column's downwards), listed and exported as PNG files at 75 % into a
// cleared folder, as the panel's button does after its explorer check. SQLite repository.
#include "export/kClassModelExpoAgent.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "repairs/kClassModelLists.h"
#include "repository/kRepositoryFactory.h"
#include "repository/kfgRecords.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include "BenchMain.h"

namespace {

constexpr int kModels = 100;
constexpr int kColumns = 10;
constexpr int kRows = 6;

// Members are destroyed in reverse order: the query goes before the connection it points at, and
// the temporary folder goes last, when nothing holds the database file in it any more.
struct BatchProject
{
    QTemporaryDir Folder;
    AdoConnection Connection;
    // Stays null when the repository could not be created, so Problem has to be checked before
    // this is dereferenced.
    std::unique_ptr<AdoQuery> Query;
    kClassMethodology Methodology;
    // The main window's icon and status pictures; the tasks carry neither.
    QList<QImage> Icons, States;
    // Empty means that the constructor reached its end; the benchmark reads it as the go-ahead.
    QString Problem;
    int Relations = 0;

    BatchProject()
    {
        Connection.cSetDriver(AdoDriver::SQLite);
        Connection.cSetServer(QDir(Folder.path()).filePath(QStringLiteral("repository.db")));
        if (!kfgCreateRepository(Connection, &Problem, QStringLiteral("bench-admin")))
            return;
        Query = std::make_unique<AdoQuery>(&Connection);
        AdoQuery* q = Query.get();
        Methodology.cLoadDimensionTypes(q);
        Methodology.cLoadModelTypes(q);
        Methodology.cLoadObjectTypes(q);
        Methodology.cLoadConnectorTypes(q);
        Methodology.cLoadModelConnectorRules(q);
        // Takes the lowest connector type from 1 to 250 with an arrow at its destination and none
        // at its origin. The search ends at the first hit and leaves 0 if none fits. It asks the
        // methodology, so it stays below the loads.
        int arrow = 0;
        for (int type = 1; type <= 250 && !arrow; ++type)
            if (Methodology.cCxnDataArrowDestiny(type) && !Methodology.cCxnDataArrowOrigin(type))
                arrow = type;
        const QString u = QStringLiteral("u"), m = QStringLiteral("m");
        // One transaction spans the whole project, because SQLite would otherwise commit each
        // statement by itself. Each model takes 1 + 60 * 2 + 80 * 2 = 281 insert calls, so 100
        // models take 28,100.
        AdoTransaction transaction(Connection);
        if (!kfgInsertDatabase(q, QStringLiteral("DB"), QStringLiteral("Batch"), QString(), u, m)
            || !kfgInsertGroup(q, QStringLiteral("GB"), QStringLiteral("Models"), QStringLiteral("DB"), QString(), u, m)) {
            Problem = QStringLiteral("project not written");
            return;
        }
        for (int n = 0; n < kModels; ++n) {
            // The number is padded to three digits, and every key below starts with it: model 7 is
            // M007, its task 12 is object M007O12 with occurrence M007S12, and its first connector
            // is M007C0 with occurrence M007C0K.
            const QString model = QStringLiteral("M%1").arg(n, 3, 10, QLatin1Char('0'));
            kfgInsertModel(q, model, QStringLiteral("GB"), QString(), QStringLiteral("Model %1").arg(n), 150, 1, QString(), u, m);
            const auto occ = [&](int pIndex) { return model + QStringLiteral("S%1").arg(pIndex); };
            // Index 23 is column 3 of row 2, so it lands at x = 32 + 3 * 224 = 704 and y = 32 + 2
            // * 144 = 320. With boxes of 160 by 80 this leaves 64 free both across and down.
            const auto place = [](int pIndex) { return QPoint(32 + (pIndex % kColumns) * 224, 32 + (pIndex / kColumns) * 144); };
            for (int i = 0; i < kColumns * kRows; ++i) {
                const QString object = model + QStringLiteral("O%1").arg(i);
                kfgInsertObject(q, object, QStringLiteral("GB"), QStringLiteral("Task %1 of %2").arg(i).arg(n), 190, QString(),
                                QString(), u, m, 0);
                const QPoint at = place(i);
                kfgInsertObjOcc(q, occ(i), 0, object, model, at.x(), at.y(), 160, 80, 0, -1, -1, -1, u, m, 0, 0);
            }
            int links = 0;
            // Writes the connector between two objects, then its occurrence between their two
            // occurrences on the model. The shared counter numbers the keys, so it must go up once
            // per call.
            const auto link = [&](int pFrom, int pTo, int pDockFrom, int pDockTo) {
                const QString connector = model + QStringLiteral("C%1").arg(links++);
                kfgInsertConnector(q, connector, QStringLiteral("GB"), QString(), arrow, model + QStringLiteral("O%1").arg(pFrom),
                                   model + QStringLiteral("O%1").arg(pTo), u, m);
                kfgInsertCxnOcc(q, connector + QStringLiteral("K"), connector, model, occ(pFrom), occ(pTo), 50, pDockFrom,
                                pDockTo);
            };
            // Stopping one column early gives 9 links a row, 54 in all, and keeps task 9 from
            // being joined to task 10, which starts the next row.
            for (int row = 0; row < kRows; ++row)
                for (int column = 0; column + 1 < kColumns; ++column)
                    link(row * kColumns + column, row * kColumns + column + 1, 13, 10);
            // 54 along the rows; 26 downwards, column after column, to 80.
            // link() counts the links made.
            int i = 0;
            // Tops the rows' 54 links up to 80, so a larger grid would get fewer downward links.
            // Here i runs from 0 to 25: all tasks of the first two rows and the first six of the
            // third are joined to the task below.
            while (links < 80) {
                // The remainder keeps the start within the first five rows, so from + kColumns is
                // at most 59, the last task.
                const int from = i++ % (kColumns * (kRows - 1));
                link(from, from + kColumns, 7, 4);
            }
            Relations = links;
        }
        transaction.cCommit();
    }
};

BatchProject& batchProject()
{
    return vimoBenchKept<BatchProject>();
}

void BM_BatchExportProjectAsPng(benchmark::State& state)
{
    BatchProject& project = batchProject();
    // This has to come before the loop, which dereferences Query.
    if (!project.Problem.isEmpty()) {
        vimoBenchFail(state, project.Problem.toStdString());
        return;
    }
    // A subfolder of its own keeps the clearing of the export folder away from repository.db,
    // which lies at the top of the temporary folder.
    const QString folder = QDir(project.Folder.path()).filePath(QStringLiteral("Project/PNG"));
    qsizetype models = 0;
    for (auto _ : state) {
        kClassModelExpoAgent agent;
        QStringList list;
        // The steps run from left to right and stop at the first that fails: the list is read, the
        // agent gets its data, the folder is cleared, and only then are the pictures written.
        if (!kClassModelLists::FReadModelList_Project(project.Query.get(), QStringLiteral("DB"), &list, QString())
            || !agent.cPrepareClass(project.Query.get(), &project.Methodology, &project.Icons, &project.States)
            || !agent.cPrepareDirectory(folder, true) || !agent.cExportModelList(&list, QStringLiteral(".PNG"), 75)) {
            vimoBenchFail(state, agent.ResultText.toStdString());
            break;
        }
        models = list.size();
    }
    state.counters["models"] = double(models);
    state.counters["files"] = double(QDir(folder).entryList(QDir::Files).size());
    state.counters["relations_per_model"] = project.Relations;
    // The rate is value * iterations / seconds, and kInvert turns it over. With 100 models, 3
    // iterations and 6 seconds: 0.1 * 3 / 6 = 0.05, inverted 20 ms a model.
    state.counters["ms_per_model"] = benchmark::Counter(double(models) / 1000.0,
                                                        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BatchExportProjectAsPng)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
