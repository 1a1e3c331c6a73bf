// A whole project published again over its previous site, as the export dialog's "Publish
// website" runs it: 669 models and 10,000 objects, the previous site cleared on the worker
// thread, the navigation site with the explorer tree of every model, the model pages with their
// pictures and the object pages with their links judged (the goal: under 60 s, in under 1 GB).
// Once with the dialog's settings handed to the publisher directly, once through the dialog's
// own run (its queries prepared, its options handed over, the timers held, offscreen).
#include "BenchMain.h"
#include "BenchWebProject.h"
#include "util/kMessageWindows.h"
#include "util/kfgControls.h"
#include "explorer/kClassExplorerServices.h"
#include "web/FormExportWebsite.h"
#include "web/kClassWebTheme.h"
#include "web/kClassWebsite.h"
#include "web/kfgWebsiteFiles.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QTreeWidget>

#include <array>

namespace {

// Counts the boxes a publication shows: a sound one shows none.
struct BenchBoxes : kMessageWindow
{
    void FSetMessage(const QString& pText, int) override { Last = pText; }
    void FSetTitledMessage(const QString&, const QString& pText, bool, int) override { Last = pText; }
    void cShowModal() override { ++Shown; }
    int Shown = 0;
    QString Last;
};

int benchFiles(const QString& pFolder)
{
    int files = 0;
    QDirIterator entries(pFolder, QDir::Files, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        entries.next();
        ++files;
    }
    return files;
}

struct BenchRepublish : BenchWebSite
{
    BenchBoxes Boxes;

    BenchRepublish()
    {
        qputenv("VIMO_HOME", QFile::encodeName(Folder.path()));
        kfgRegisterSystemWindows(&Boxes, nullptr);
        if (!benchOpenRepository(Services, Folder.path()) || !benchWebFill(Services, Project)) {
            Problem = QStringLiteral("repository not filled");
            return;
        }
        if (!kfgWebsiteDefaultsWrite(Folder.path() + QStringLiteral("/Website/"))) {
            Problem = QStringLiteral("site assets not written");
            return;
        }
        // The main window's explorer tree, every model read.
        ProjectNode = benchWebTree(Tree, Project);

        makeEngine();
        Engine->FSetDir_Target(Folder.path() + QStringLiteral("/site/"));
        if (!publish())
            Problem = QStringLiteral("the first publication failed: ") + Boxes.Last;
    }

    ~BenchRepublish() { kfgRegisterSystemWindows(nullptr, nullptr); }

    // The dialog's hand-over and run.
    bool publish()
    {
        kClassWebsite& engine = *Engine;
        benchWebPublication(engine, Project, ProjectNode, Model.get(), Page.get(), Aux.get(), KeepAlive.get());
        Boxes.Shown = 0;
        return engine.cPublish(false, QString(), QString()) && Boxes.Shown == 0;
    }
};

// The site's files and pages with the peak memory; an error when the site is not as before.
void benchSiteCounters(benchmark::State& state, const kClassWebsite& pEngine, int pFilesBefore)
{
    const int files = benchFiles(pEngine.TargetDir);
    const int pages = int(QDir(pEngine.TargetDataDir).entryList({QStringLiteral("*.HTML")}, QDir::Files | QDir::CaseSensitive).size());
    state.counters["files"] = files;
    state.counters["pages"] = pages;
    state.counters["peak_MB"] = benchPeakMegabytes();
    // The model pages and the object pages (the lanes' objects have pages too).
    if (files != pFilesBefore || pages != benchWebModels + benchWebObjects + 2 * benchWebLaneModels)
        vimoBenchFail(state, QStringLiteral("the site is not the same as before: %1 files before, %2 after, %3 pages")
                                .arg(pFilesBefore)
                                .arg(files)
                                .arg(pages)
                                .toStdString()
                                .c_str());
}

void BM_WebRepublish(benchmark::State& state)
{
    BenchRepublish site;
    if (!site.Problem.isEmpty()) {
        vimoBenchFail(state, site.Problem.toStdString());
        return;
    }
    const int before = benchFiles(site.Engine->TargetDir);
    for (auto _ : state)
        if (!site.publish())
            vimoBenchFail(state, ("the publication failed: " + site.Boxes.Last).toStdString());
    state.counters["cleared"] = site.Engine->CleanupDone.load();
    benchSiteCounters(state, *site.Engine, before);
}
BENCHMARK(BM_WebRepublish)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same publication started with the dialog's "Publicar Website".
void BM_WebRepublishDialog(benchmark::State& state)
{
    BenchRepublish site;
    if (!site.Problem.isEmpty()) {
        vimoBenchFail(state, site.Problem.toStdString());
        return;
    }
    // What the main window lends the dialog: its explorer and its image lists.
    kClassExplorerServices explorer;
    explorer.ProcessExplorer.Tree = &site.Tree;
    kfgSetExplorerServices(&explorer);
    site.Services.pImgObjectIcon = &site.Icons;
    site.Services.pImgObjectStatus = &site.States;
    TfrmExportWebsite dialog(&site.Services);
    if (!dialog.cSetSource(site.Project.DatabaseID, QString(), QString(), -2)) {
        vimoBenchFail(state, "the dialog refused the project");
        return;
    }
    dialog.show();
    dialog.Website.FSetDir_Target(site.Engine->TargetDir);
    const int before = benchFiles(site.Engine->TargetDir);
    for (auto _ : state) {
        site.Boxes.Shown = 0;
        dialog.actSaveExecute();
        if (site.Boxes.Shown != 0 || !dialog.actOpen->isEnabled())
            vimoBenchFail(state, ("the publication failed: " + site.Boxes.Last).toStdString());
    }
    dialog.hide();
    kfgSetExplorerServices(nullptr);
    benchSiteCounters(state, dialog.Website, before);
}
BENCHMARK(BM_WebRepublishDialog)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
