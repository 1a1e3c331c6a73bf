// Clearing the previous web site before a publication: 20,000 files in the data folder and
// 2,000 files in 200 folders under "Link/", counted and deleted on the worker thread while the
// interface thread shows the progress (the goal: under 3 s).
#include "BenchMain.h"
#include "web/kClassWebsite.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>

namespace {

void benchWrite(const QString& pName)
{
    QFile file(pName);
    if (file.open(QIODevice::WriteOnly))
        file.write("<html><body>earlier page</body></html>\n");
}

// The site an earlier publication left.
void benchSite(const QString& pTarget)
{
    const QString data = pTarget + QStringLiteral("VIMO_Data/");
    QDir().mkpath(data);
    QDir().mkpath(pTarget + QStringLiteral("VIMO_Styles"));
    for (int i = 0; i < 20000; ++i)
        benchWrite(data + QStringLiteral("M%1.html").arg(i));
    for (int folder = 0; folder < 200; ++folder) {
        const QString link = data + QStringLiteral("Link/Folder%1/").arg(folder);
        QDir().mkpath(link);
        for (int i = 0; i < 10; ++i)
            benchWrite(link + QStringLiteral("document%1.pdf").arg(i));
    }
    for (const char* page : {"Index.html", "Explorer.html", "Welcome.html", "Explorer.js"})
        benchWrite(pTarget + QString::fromLatin1(page));
}

void BM_WebCleanup(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString target = folder.path() + QStringLiteral("/site/");
    QLabel status;
    QProgressBar bar;
    kClassWebsite engine;
    engine.cSetControls(nullptr, nullptr, &status, &bar);
    engine.FSetDir_Source(target);
    engine.FSetDir_Target(target);
    int deleted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        benchSite(target);
        state.ResumeTiming();
        if (!engine.FCleanup_Run())
            vimoBenchFail(state, "the clean-up failed");
        deleted = engine.CleanupDone.load();
    }
    state.counters["files"] = deleted;
    if (deleted != 22004)
        vimoBenchFail(state, "not every file was deleted");
}

}  // namespace

BENCHMARK(BM_WebCleanup)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
