// The Morvaine process document of a BPMN model of 300 steps (each allocated a model of 3
// systems and 2 screens), 100 indicators, 200 neighbouring processes, 50 transactions, 10 FAD
// models with 300 profile relationships, and two diagrams of at least 300 objects: read, written
// and saved. Aim: under 3 s on SQLite in a Release build. On MariaDB too when VIMO_TEST_MYSQL_HOST
// and its companions (as printed by scripts/mariadb-test-server) name a server with an empty
// database.
// The document must hold its world's table cells, paragraphs and pictures (counted from the
// file), else the benchmark fails.
#include "BenchMain.h"
#include "BenchDocumentCounts.h"
#include "BenchManualWorld.h"

#include "core/kClassMainServices.h"
#include "BenchModelPicture.h"
#include "manuals/FormExportManualMorvaine.h"
#include "platform/AdoConnection.h"
#include "repository/kfgRecords.h"
#include "util/kMessageWindows.h"
#include "util/kfgConvert.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Fills a repository with one large process model and times how long the export dialog takes to
// turn it into a document. The constructor of MorvaineBench hands fill() to build(); a text in
// Problem means that the world cannot be used, so runMorvaine looks there before anything else.
// The dialog then works on the bench's Services and on the ModelID that fill() set. After the
// timed loop the saved file is measured and counted, so the numbers expected there are tied to the
// loop limits in fill().
struct MorvaineBench : BenchManualWorld
{
    // Nothing in this struct fills them. The picture callback in runMorvaine gets their addresses,
    // so they live in the bench, which outlives the dialog.
    QList<QImage> Icons, States;

    explicit MorvaineBench(AdoDriver pDriver)
    {
        build(pDriver, QStringLiteral("bench_manual_morvaine"), [this] { return fill(); });
    }

    bool fill()
    {
        if (!kfgInsertDatabase(q(), QStringLiteral("D1"), QStringLiteral("Projeto"), QString(), User, Machine)
            || !kfgInsertGroup(q(), QStringLiteral("G1"), QStringLiteral("Grupo"), QStringLiteral("D1"), QString(), User,
                               Machine))
            return false;
        const QString vac1 = QStringLiteral("MV1"), vac2 = QStringLiteral("MV2"), vac3 = QStringLiteral("MV3");
        ModelID = QStringLiteral("MBPMN");
        const QString fadVac = QStringLiteral("MFV"), fadProcess = QStringLiteral("MFP");
        if (!addModel(vac1, QString(), 20, 1) || !addModel(vac2, vac1, 231, 2) || !addModel(vac3, vac2, 231, 3)
            || !addModel(ModelID, vac3, 150, 4) || !addModel(fadVac, vac2, 21, 4) || !addModel(fadProcess, vac3, 21, 5))
            return false;
        // The strings repeat the ids given to vac1, vac2, vac3 and ModelID above, so both places
        // must change together. Each row puts an object in one model and lets it open the next:
        // OV2 lies in MV1 and opens MV2, and so on down to OP, which opens the BPMN model.
        const struct { const char* Object; const char* In; const char* Opens; } chain[] = {
            {"OV2", "MV1", "MV2"}, {"OV3", "MV2", "MV3"}, {"OP", "MV3", "MBPMN"}};
        for (const auto& link : chain) {
            const QString object = QLatin1String(link.Object);
            if (!addObject(object, 10, object) || !place(id('S'), object, 10, QLatin1String(link.In), 0)
                || !set(object, QStringLiteral("ModelIDChild"), QLatin1String(link.Opens)))
                return false;
        }
        // An allocated model hangs under the model its object lies in: OV3 is placed in MV2, the
        // parent of fadVac, and OP in MV3, the parent of fadProcess.
        if (!set(QStringLiteral("OV3"), QStringLiteral("ModelIDAlloc"), fadVac)
            || !set(QStringLiteral("OP"), QStringLiteral("ModelIDAlloc"), fadProcess)
            || !set(QStringLiteral("OP"), QStringLiteral("Link1"), QStringLiteral("https://example.com/a")))
            return false;
        // The scenario's diagram: 300 processes.
        for (int i = 1; i < 300; ++i) {
            // The count starts at 1 because OP already took position 0 in MV3; 299 more processes
            // make 300.
            const QString object = id('O');
            if (!addObject(object, 10, QStringLiteral("Processo %1").arg(i)) || !place(id('S'), object, 10, vac3, i))
                return false;
        }
        for (int i = 0; i < 100; ++i) {
            const QString object = id('O');
            if (!addObject(object, 111, QStringLiteral("Indicador %1").arg(i)) || !place(id('S'), object, 111, fadVac, i)
                || !set(object, QStringLiteral("FreeText01"), QStringLiteral("a / b")))
                return false;
        }
        for (int i = 0; i < 50; ++i) {
            const QString object = id('O');
            if (!addObject(object, 32, QStringLiteral("Transação %1").arg(i)) || !place(id('S'), object, 32, fadProcess, i))
                return false;
        }
        // 300 steps, each with its allocated model of 3 systems and 2 screens.
        QStringList steps, stepOccs;
        for (int i = 0; i < 300; ++i) {
            const QString step = id('O'), occ = id('S'), alloc = id('M');
            if (!addObject(step, 190, QStringLiteral("Passo %1").arg(i)) || !place(occ, step, 190, ModelID, i)
                || !addModel(alloc, ModelID, 21, 5) || !set(step, QStringLiteral("ModelIDAlloc"), alloc))
                return false;
            for (int k = 0; k < 5; ++k) {
                const QString item = id('O');
                // k from 0 to 2 gives type 30, 3 and 4 give type 33, so the 300 steps bring 1,500
                // objects of their own.
                const int type = k < 3 ? 30 : 33;
                if (!addObject(item, type, QStringLiteral("Item %1.%2").arg(i).arg(k)) || !place(id('S'), item, type, alloc, k))
                    return false;
            }
            steps << step;
            stepOccs << occ;
        }
        for (int i = 0; i < 200; ++i) {
            const QString process = id('O'), occ = id('S');
            // Positions go on at 300, after those of the steps. Even neighbours lead into their
            // step and odd ones follow it, so the model holds connectors of both directions:
            // neighbour 4 leads into step 4, step 5 leads into neighbour 5.
            const int step = i % 300;
            if (!addObject(process, 10, QStringLiteral("Vizinho %1").arg(i)) || !place(occ, process, 10, ModelID, 300 + i)
                || (i % 2 == 0 ? !relate(process, steps[step], 1, ModelID, occ, stepOccs[step])
                               : !relate(steps[step], process, 1, ModelID, stepOccs[step], occ)))
                return false;
        }
        for (int f = 0; f < 10; ++f) {
            const QString fad = id('M');
            if (!addModel(fad, ModelID, 21, 5))
                return false;
            for (int r = 0; r < 30; ++r) {
                // Runs once from 0 to 299 over the ten models, so each step meets exactly one
                // profile. With f = 2 and r = 5 it is step 65, at position 5 in that model, with
                // its profile at 35.
                const int step = (f * 30 + r) % 300;
                // The step needs a second occurrence here: the connector is drawn between
                // occurrences in fad, and the one kept in stepOccs belongs to ModelID.
                const QString profile = id('O'), stepOcc = id('S'), profileOcc = id('S');
                if (!addObject(profile, 19, QStringLiteral("Perfil %1").arg(f * 30 + r))
                    || !place(stepOcc, steps[step], 190, fad, r) || !place(profileOcc, profile, 19, fad, 30 + r)
                    || !relate(steps[step], profile, 41, fad, stepOcc, profileOcc))
                    return false;
            }
        }
        return true;
    }
};

void runMorvaine(benchmark::State& pState, AdoDriver pDriver)
{
    MorvaineBench bench(pDriver);
    if (!bench.Problem.isEmpty()) {
        vimoBenchFail(pState, bench.Problem.toStdString());
        return;
    }
    // Plain messages raised by the dialog are dropped during the run; the last statement gives
    // this handler up again.
    kfgSetPlainMessageHandler([](const QString&) {});
    TfrmExportManualMorvaine dialog(&bench.Services);
    dialog.OnExportModelImage = benchModelPicture(&bench.Services.Methodology, &bench.Icons, &bench.States);
    dialog.cSetSource(QStringLiteral("D1"), QStringLiteral("G1"), bench.ModelID, 3);
    const QString file = QDir(bench.Folder.path()).filePath(QStringLiteral("spec.docx"));
    for (auto _ : pState) {
        QFile::remove(file);
        dialog.SaveFileName = file;
        dialog.FormActivate();
        // Set again so that the write goes to this path whatever FormActivate left in the field.
        dialog.SaveFileName = file;
        if (!dialog.FWriteDocument())
            vimoBenchFail(pState, "the document was not written");
    }
    pState.counters["bytes"] = double(QFileInfo(file).size());
    // What the document of this world holds.
    benchExpectCounts(pState, file, {2687, 2890, 0, -1, -1, 2});
    kfgSetPlainMessageHandler({});
}

void BM_MorvaineSQLite(benchmark::State& pState)
{
    runMorvaine(pState, AdoDriver::SQLite);
}
BENCHMARK(BM_MorvaineSQLite)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MorvaineMariaDB(benchmark::State& pState)
{
    runMorvaine(pState, AdoDriver::MariaDB);
}
BENCHMARK(BM_MorvaineMariaDB)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
