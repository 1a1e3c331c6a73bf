// The content pages of a whole-project publication: 669 models of 40 occurrences and 30
// connectors each (100 of them with two swimlanes) over 10,000 objects. First the model pages
// with their pictures, image maps and process reports, then the object pages with properties,
// occurrences and relationships (the goal: both under 45 s together, in under 1 GB).
#include "BenchMain.h"
#include "BenchWebProject.h"
#include "web/kClassWebsite.h"
#include "web/kfgWebsiteFiles.h"

#include <QDir>

namespace {

// Times two steps of a website publication on one prepared site: writing the model pages and
// writing the object pages. BenchSite fills a repository in a temporary folder, hands connection,
// queries and settings to the engine and runs its preparation, all before a timing loop starts.
// Both benchmarks take the site from benchSite(), stop if its Problem is set, and compare the
// output with the project's known counts, so a quick but incomplete run is reported as a failure.
constexpr int benchModels = benchWebModels;
constexpr int benchLaneModels = benchWebLaneModels;
constexpr int benchObjects = benchWebObjects;

// Members are destroyed in reverse order, so the queries go before Services, whose connection they
// use, and the folder goes last. After an early return Problem is set and Engine is still null, so
// test Problem before using Engine.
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
        // Preparation comes last, once services, queries, folders, scope and options are set.
        if (!Engine->FPublish_Prepare())
            Problem = QStringLiteral("publication not prepared");
    }

    // This body runs before the members are destroyed, so the engine goes while the queries and
    // image lists it was given still exist.
    ~BenchSite() { delete Engine; }

    bool fill()
    {
        BenchWebProject project;
        if (!benchWebFill(Services, project))
            return false;
        DatabaseID = project.DatabaseID;
        return true;
    }
};

BenchSite& benchSite()
{
    return vimoBenchKept<BenchSite>();
}

void BM_WebModelPages(benchmark::State& state)
{
    BenchSite& site = benchSite();
    if (!site.Problem.isEmpty()) {
        vimoBenchFail(state, site.Problem.toStdString());
        return;
    }
    for (auto _ : state)
        if (!site.Engine->FWrite_ModelPages(75))
            vimoBenchFail(state, "the model pages were not written");
    // The case-sensitive match keeps out names ending in lower-case .html, such as a report's,
    // which would otherwise count as pages if they start with M.
    const int pages = int(QDir(site.Engine->TargetDataDir).entryList({QStringLiteral("M*.HTML")}, QDir::Files | QDir::CaseSensitive).size());
    const int pictures = int(QDir(site.Engine->TargetDataDir).entryList({QStringLiteral("*.png")}, QDir::Files).size());
    const int reports = int(QDir(site.Engine->TargetDataDir).entryList({QStringLiteral("*_REPT.html")}, QDir::Files).size());
    state.counters["pages"] = pages;
    state.counters["pictures"] = pictures;
    state.counters["reports"] = reports;
    state.counters["peak_MB"] = benchPeakMegabytes();
    // The counts must match exactly, so surplus files fail as well as gaps: 669 pages, 669
    // pictures and 100 reports.
    if (pages != benchModels || pictures != benchModels || reports != benchLaneModels)
        vimoBenchFail(state, "pages, pictures or reports are missing");
}
BENCHMARK(BM_WebModelPages)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WebObjectPages(benchmark::State& state)
{
    BenchSite& site = benchSite();
    if (!site.Problem.isEmpty()) {
        vimoBenchFail(state, site.Problem.toStdString());
        return;
    }
    for (auto _ : state)
        if (!site.Engine->FWrite_ObjectPages())
            vimoBenchFail(state, "the object pages were not written");
    // Taken from the engine's list and not from the folder, hence the extra look at FailedFiles
    // below.
    const int pages = int(site.Engine->ObjectList.size());
    state.counters["pages"] = pages;
    state.counters["peak_MB"] = benchPeakMegabytes();
    // The two swimlanes of a lane model are objects with pages of their own: 10,000 + 2 * 100 =
    // 10,200.
    if (pages != benchObjects + 2 * benchLaneModels || !site.Engine->FailedFiles.isEmpty())
        vimoBenchFail(state, "object pages are missing");
}
BENCHMARK(BM_WebObjectPages)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
