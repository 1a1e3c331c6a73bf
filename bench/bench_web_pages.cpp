// The content pages of a whole-project publication: 669 models of 40 occurrences and 30
// connectors each (100 of them with two swimlanes) over 10,000 objects. First the model pages
// with their pictures, image maps and process reports, then the object pages with properties,
// occurrences and relationships (the goal: both under 45 s together, in under 1 GB).
#include "BenchModelWorld.h"
#include "BenchMain.h"
#include "util/kfgConvert.h"
#include "web/kClassWebsite.h"
#include "web/kfgWebsiteFiles.h"

#include <QDir>

#include <sys/resource.h>

namespace {

constexpr int benchModels = 669;
constexpr int benchLaneModels = 100;
constexpr int benchObjects = 10000;
constexpr int benchOccurrences = 40;
constexpr int benchConnectors = 30;

// Peak resident memory of the process so far, in megabytes.
double benchPeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

struct BenchSite
{
    QTemporaryDir Folder;
    kClassMainServices Services;
    std::unique_ptr<AdoQuery> Model, Page, Aux, KeepAlive;
    QList<QImage> Icons, States;
    kClassWebsite* Engine = nullptr;
    QString Problem;
    QString DatabaseID;
    int Pages = 0;

    BenchSite()
    {
        qputenv("VIMO_HOME", QFile::encodeName(Folder.path()));
        if (!benchOpenRepository(Services, Folder.path()) || !fill()) {
            Problem = QStringLiteral("repository not filled");
            return;
        }
        if (!kfgWebsiteDefaultsWrite(Folder.path() + QStringLiteral("/Website/"))) {
            Problem = QStringLiteral("site assets not written");
            return;
        }
        AdoConnection* connection = Services.pConnection;
        Model = std::make_unique<AdoQuery>(connection);
        Page = std::make_unique<AdoQuery>(connection);
        Aux = std::make_unique<AdoQuery>(connection);
        KeepAlive = std::make_unique<AdoQuery>(connection);
        Engine = new kClassWebsite;
        Engine->cSetServices([connection] { return connection; }, &Services.Methodology, &Icons, &States);
        Engine->cSetDatasets(Model.get(), Page.get(), Aux.get(), KeepAlive.get());
        Engine->FSetDir_Source(Engine->ProgramWebsiteDir);
        Engine->FSetDir_Target(Folder.path() + QStringLiteral("/site/"));
        Engine->cSetScope(1, DatabaseID, QString(), QString(), nullptr, nullptr, nullptr);
        Engine->cSetObjectOptions(true, true, true);
        Engine->cSetEncoding(false);
        if (!Engine->FPublish_Prepare())
            Problem = QStringLiteral("publication not prepared");
    }

    ~BenchSite() { delete Engine; }

    bool fill()
    {
        AdoQuery* q = &Services.qryMain;
        const QString u = QStringLiteral("bench"), pc = QStringLiteral("pc");
        const auto id = [](char pKind) { return QString(QLatin1Char(pKind)) + kfgNewGUID(); };
        int flow = 0;
        for (int type = 1; type <= 250 && flow == 0; ++type)
            if (Services.Methodology.cCxnDataArrowDestiny(type) && !Services.Methodology.cCxnDataArrowOrigin(type))
                flow = type;
        DatabaseID = id('D');
        const QString group = id('G');
        return kfgRunInTransaction(q, [&] {
            if (!kfgInsertDatabase(q, DatabaseID, QStringLiteral("Project"), QString(), u, pc)
                || !kfgInsertGroup(q, group, QStringLiteral("Group"), DatabaseID, QString(), u, pc))
                return false;
            QStringList objects;
            for (int i = 0; i < benchObjects; ++i) {
                objects << id('O');
                if (!kfgInsertObject(q, objects.last(), group, QStringLiteral("Tarea %1").arg(i), 190, QString(),
                                     QStringLiteral("Descripción de la tarea %1\r\ncon dos líneas").arg(i), u, pc, 2))
                    return false;
            }
            QStringList models;
            for (int m = 0; m < benchModels; ++m) {
                models << id('M');
                const QString parent = m == 0 ? QString() : models[(m - 1) / 8];
                if (!kfgInsertModel(q, models.last(), group, parent, QStringLiteral("Modelo %1").arg(m), 20,
                                    m == 0 ? 1 : 2, QString(), u, pc))
                    return false;
                const QString model = models.last();
                if (m < benchLaneModels) {
                    for (int lane = 0; lane < 2; ++lane) {
                        const QString laneObject = id('O');
                        if (!kfgInsertObject(q, laneObject, group, QStringLiteral("Carril %1").arg(lane), 146, QString(),
                                             QString(), u, pc, 2)
                            || !kfgInsertObjOcc(q, id('S'), 146, laneObject, model, 0, lane * 400, 2000, 400, 40, -1, -1,
                                                -1, u, pc, 0, 0))
                            return false;
                    }
                }
                QStringList occurrences;
                for (int k = 0; k < benchOccurrences; ++k) {
                    occurrences << id('S');
                    const QString& object = objects[(m * benchOccurrences + k * 7) % benchObjects];
                    if (!kfgInsertObjOcc(q, occurrences.last(), 190, object, model, 80 + (k % 8) * 230,
                                         60 + (k / 8) * 150, 160, 80, 0, -1, -1, -1, u, pc, k + 1, 0))
                        return false;
                }
                for (int c = 0; c < benchConnectors; ++c) {
                    const QString connector = id('C');
                    const int from = c, to = c + 1;
                    if (!kfgInsertConnector(q, connector, group, QString(), flow,
                                            objects[(m * benchOccurrences + from * 7) % benchObjects],
                                            objects[(m * benchOccurrences + to * 7) % benchObjects], u, pc)
                        || !kfgInsertCxnOcc(q, id('X'), connector, model, occurrences[from], occurrences[to], 50, 13, 10))
                        return false;
                }
            }
            return true;
        });
    }
};

BenchSite& benchSite()
{
    static BenchSite site;
    return site;
}

void BM_WebModelPages(benchmark::State& state)
{
    BenchSite& site = benchSite();
    if (!site.Problem.isEmpty()) {
        state.SkipWithError(site.Problem.toStdString().c_str());
        return;
    }
    for (auto _ : state)
        if (!site.Engine->FWrite_ModelPages(75))
            state.SkipWithError("the model pages were not written");
    const int pages = int(QDir(site.Engine->TargetDataDir).entryList({QStringLiteral("M*.HTML")}, QDir::Files | QDir::CaseSensitive).size());
    const int pictures = int(QDir(site.Engine->TargetDataDir).entryList({QStringLiteral("*.png")}, QDir::Files).size());
    const int reports = int(QDir(site.Engine->TargetDataDir).entryList({QStringLiteral("*_REPT.html")}, QDir::Files).size());
    state.counters["pages"] = pages;
    state.counters["pictures"] = pictures;
    state.counters["reports"] = reports;
    state.counters["peak_MB"] = benchPeakMegabytes();
    if (pages != benchModels || pictures != benchModels || reports != benchLaneModels)
        state.SkipWithError("pages, pictures or reports are missing");
}
BENCHMARK(BM_WebModelPages)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WebObjectPages(benchmark::State& state)
{
    BenchSite& site = benchSite();
    if (!site.Problem.isEmpty()) {
        state.SkipWithError(site.Problem.toStdString().c_str());
        return;
    }
    for (auto _ : state)
        if (!site.Engine->FWrite_ObjectPages())
            state.SkipWithError("the object pages were not written");
    const int pages = int(site.Engine->ObjectList.size());
    state.counters["pages"] = pages;
    state.counters["peak_MB"] = benchPeakMegabytes();
    if (pages != benchObjects + 2 * benchLaneModels || !site.Engine->FailedFiles.isEmpty())
        state.SkipWithError("object pages are missing");
}
BENCHMARK(BM_WebObjectPages)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
