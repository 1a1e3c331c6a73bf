// The web site of a 200-model project as the export dialog's "Publish website" runs it, into a
// new folder: 200 models of 50 to 400 task occurrences each (45,000 in all) chained by
// connectors, every fourth with two swimlanes, over objects of which one in ten is shown in many
// models; the navigation site, the model pages with their pictures and the object pages with
// their links judged. On SQLite and on the MariaDB server that VIMO_TEST_MYSQL_HOST names. The
// goal: under 15 s on 4 cores or more (run under `taskset -c 0-3`), no slower than before on 2
// (VIMO_BENCH_PICTURE_THREADS=1 gives the interface thread alone, as before the workers).
// VIMO_BENCH_SITE_WORLD names an SQLite file that keeps the project between runs (made by the
// first, copied by the next), so that two builds publish the same rows and their sites, kept with
// VIMO_BENCH_SITE_FOLDER, can be compared byte for byte.
#include "BenchMain.h"
#include "BenchWebProject.h"
#include "util/kMessageWindows.h"
#include "util/kfgControls.h"
#include "web/kClassWebTheme.h"
#include "web/kClassWebsite.h"
#include "web/kfgWebsiteFiles.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QTreeWidget>

#include <array>

namespace {

constexpr int site200Models = 200;
constexpr int site200Shared = 600;

// Occurrences of model m: 50 to 400, spread evenly over the project.
int site200Occurrences(int pModel)
{
    return 50 + (pModel * 137) % 351;
}

struct Site200Boxes : kMessageWindow
{
    void FSetMessage(const QString& pText, int) override { Last = pText; }
    void FSetTitledMessage(const QString&, const QString& pText, bool, int) override { Last = pText; }
    void cShowModal() override { ++Shown; }
    int Shown = 0;
    QString Last;
};

// The project: models in a tree of eight children under the first, like the other site benches.
bool site200Fill(kClassMainServices& pServices, BenchWebProject& pProject, int& pOccurrences)
{
    AdoQuery* q = &pServices.qryMain;
    const QString u = QStringLiteral("bench"), pc = QStringLiteral("pc");
    const auto id = [](char pKind) { return QString(QLatin1Char(pKind)) + kfgNewGUID(); };
    const int flow = benchWebFlowType(pServices);
    pOccurrences = 0;
    const QString& group = pProject.GroupID;
    return kfgRunInTransaction(q, [&] {
        if (!benchWebProjectRows(q, pProject, u, pc))
            return false;
        QStringList shared;
        for (int i = 0; i < site200Shared; ++i) {
            shared << id('O');
            if (!kfgInsertObject(q, shared.last(), group, QStringLiteral("Compartida %1").arg(i), 190, QString(),
                                 QStringLiteral("Tarea compartida %1").arg(i), u, pc, 2))
                return false;
        }
        int task = 0;
        for (int m = 0; m < site200Models; ++m) {
            pProject.Models << id('M');
            const QString model = pProject.Models.last();
            const QString parent = m == 0 ? QString() : pProject.Models[benchWebParent(m)];
            if (!kfgInsertModel(q, model, group, parent, QStringLiteral("Modelo %1").arg(m), 20, m == 0 ? 1 : 2,
                                QString(), u, pc))
                return false;
            const int count = site200Occurrences(m);
            const int rows = (count + 9) / 10;
            if (m % 4 == 0) {
                for (int lane = 0; lane < 2; ++lane) {
                    const QString laneObject = id('O');
                    const int height = (rows + 1) / 2 * 150 + 40;
                    if (!kfgInsertObject(q, laneObject, group, QStringLiteral("Carril %1").arg(lane), 146, QString(),
                                         QString(), u, pc, 2)
                        || !kfgInsertObjOcc(q, id('S'), 146, laneObject, model, 0, lane * height, 2400, height, 40,
                                            -1, -1, -1, u, pc, 0, 0))
                        return false;
                }
            }
            QStringList occurrences, objects;
            for (int k = 0; k < count; ++k) {
                if (k % 10 == 3) {
                    objects << shared[(m * 7 + k) % site200Shared];
                } else {
                    objects << id('O');
                    if (!kfgInsertObject(q, objects.last(), group, QStringLiteral("Tarea %1").arg(task++), 190,
                                         QString(), QStringLiteral("Descripción de la tarea\r\ncon dos líneas"), u,
                                         pc, 2))
                        return false;
                }
                occurrences << id('S');
                if (!kfgInsertObjOcc(q, occurrences.last(), 190, objects.last(), model, 80 + (k % 10) * 230,
                                     60 + (k / 10) * 150, 160, 80, 0, -1, -1, -1, u, pc, k + 1, 0))
                    return false;
            }
            pOccurrences += count;
            for (int c = 0; c + 1 < count; ++c) {
                const QString connector = id('C');
                if (!kfgInsertConnector(q, connector, group, QString(), flow, objects[c], objects[c + 1], u, pc)
                    || !kfgInsertCxnOcc(q, id('X'), connector, model, occurrences[c], occurrences[c + 1], 50, 13, 10))
                    return false;
            }
        }
        return true;
    });
}

// The ids of the kept project, one a line: project, group, then the models in order.
QString site200IdsFile(const QString& pKept)
{
    return pKept + QStringLiteral(".ids");
}

bool site200KeepIds(const QString& pKept, const BenchWebProject& pProject)
{
    QFile file(site200IdsFile(pKept));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QStringList lines = QStringList{pProject.DatabaseID, pProject.GroupID} + pProject.Models;
    return file.write((lines.join(u'\n') + u'\n').toUtf8()) > 0 && file.flush();
}

bool site200ReadIds(const QString& pKept, BenchWebProject& pProject)
{
    QFile file(site200IdsFile(pKept));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    if (lines.size() != 2 + site200Models)
        return false;
    pProject.DatabaseID = lines.takeFirst();
    pProject.GroupID = lines.takeFirst();
    pProject.Models = lines;
    return true;
}

// The kept project copied into the folder and opened as the program opens a repository.
bool site200OpenKept(kClassMainServices& pServices, const QString& pFolder, const QString& pKept,
                     BenchWebProject& pProject, int& pOccurrences)
{
    const QString copy = pFolder + QStringLiteral("/repository.mdb");
    if (!site200ReadIds(pKept, pProject) || !QFile::copy(pKept, copy))
        return false;
    AdoConnection& connection = *pServices.pConnection;
    connection.cSetDriver(AdoDriver::SQLite);
    connection.cSetServer(copy);
    if (!connection.cOpen() || !benchLoadServices(pServices))
        return false;
    pOccurrences = 0;
    for (int m = 0; m < site200Models; ++m)
        pOccurrences += site200Occurrences(m);
    return true;
}

struct Site200 : BenchWebSite
{
    Site200Boxes Boxes;
    int Occurrences = 0;
    int Runs = 0;

    explicit Site200(const QString& pMariaDb)
    {
        qputenv("VIMO_HOME", QFile::encodeName(Folder.path()));
        kfgRegisterSystemWindows(&Boxes, nullptr);
        if (!pMariaDb.isEmpty() && qEnvironmentVariable("VIMO_TEST_MYSQL_HOST").isEmpty()) {
            Problem = QStringLiteral("no MariaDB server given (VIMO_TEST_MYSQL_HOST)");
            return;
        }
        const QString kept = pMariaDb.isEmpty() ? qEnvironmentVariable("VIMO_BENCH_SITE_WORLD") : QString();
        if (!kept.isEmpty() && QFile::exists(kept)) {
            if (!site200OpenKept(Services, Folder.path(), kept, Project, Occurrences)) {
                Problem = QStringLiteral("kept project not opened: ") + kept;
                return;
            }
        } else if (!benchOpenRepository(Services, Folder.path(), pMariaDb)
                   || !site200Fill(Services, Project, Occurrences)) {
            Problem = QStringLiteral("repository not filled");
            return;
        } else if (!kept.isEmpty()
                   && (!QFile::copy(Folder.path() + QStringLiteral("/repository.mdb"), kept) || !site200KeepIds(kept, Project))) {
            Problem = QStringLiteral("project not kept in ") + kept;
            return;
        }
        if (!kfgWebsiteDefaultsWrite(Folder.path() + QStringLiteral("/Website/"))) {
            Problem = QStringLiteral("site assets not written");
            return;
        }
        ProjectNode = benchWebTree(Tree, Project);
        makeEngine();
    }

    ~Site200() { kfgRegisterSystemWindows(nullptr, nullptr); }

    // One publication into a folder of its own, with the dialog's settings; VIMO_BENCH_SITE_FOLDER
    // names a folder to keep the sites in, to compare them with those of another build.
    bool publish()
    {
        kClassWebsite& engine = *Engine;
        const QString kept = qEnvironmentVariable("VIMO_BENCH_SITE_FOLDER");
        engine.FSetDir_Target((kept.isEmpty() ? Folder.path() : kept) + QStringLiteral("/site%1/").arg(++Runs));
        benchWebPublication(engine, Project, ProjectNode, Model.get(), Page.get(), Aux.get(), KeepAlive.get());
        // VIMO_BENCH_PICTURE_THREADS=1 draws on the interface thread alone, as before the workers.
        engine.PictureThreads = qEnvironmentVariableIntValue("VIMO_BENCH_PICTURE_THREADS");
        Boxes.Shown = 0;
        return engine.cPublish(false, QString(), QString()) && Boxes.Shown == 0;
    }
};

void site200Run(benchmark::State& state, const QString& pMariaDb)
{
    Site200 site(pMariaDb);
    if (!site.Problem.isEmpty()) {
        vimoBenchFail(state, site.Problem.toStdString());
        return;
    }
    for (auto _ : state)
        if (!site.publish())
            vimoBenchFail(state, ("the publication failed: " + site.Boxes.Last).toStdString());
    const QDir data(site.Engine->TargetDataDir);
    const qsizetype pictures = data.entryList({QStringLiteral("*.png")}, QDir::Files).size();
    state.counters["occurrences"] = site.Occurrences;
    state.counters["pictures"] = double(pictures);
    state.counters["peak_MB"] = benchPeakMegabytes();
    if (pictures != site200Models)
        vimoBenchFail(state, QStringLiteral("%1 pictures, not %2").arg(pictures).arg(site200Models).toStdString());
}

void BM_WebSite200(benchmark::State& state)
{
    site200Run(state, QString());
}
BENCHMARK(BM_WebSite200)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WebSite200MariaDb(benchmark::State& state)
{
    site200Run(state, QStringLiteral("vimo_bench_web_site200"));
}
BENCHMARK(BM_WebSite200MariaDb)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
