// The Word analysis document (every section), the PowerPoint presentation and the Visio drawing
// of a project of 100 models, each of 20 described occurrences and 25 relationships, written
// without a window as the export dialogs run them, pictures rendered by the model export. Aims
// in a Release build: 10 s, 8 s and 4 s. On MariaDB too when VIMO_TEST_MYSQL_HOST and its
// companions (as printed by scripts/mariadb-test-server) name a server. Each file must hold what
// its world gives (its cells, slides, pages and pictures), else the benchmark fails.
#include "BenchMain.h"
#include "BenchModelPicture.h"
#include "BenchModelWorld.h"
#include "BenchDocumentCounts.h"

#include "officeexport/kClassExportDocument.h"
#include "officeexport/kClassExportDrawing.h"
#include "officeexport/kClassExportPresentation.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The expected counts at the end of each run rest on these three figures. The slide, page and
// picture counts follow FModels, but the two totals for the Word document are plain numbers and
// must be worked out again when the generated project changes.
constexpr int FModels = 100;
constexpr int FOccurrences = 20;
constexpr int FRelationships = 25;

// A repository and the folder the exports are written to. Members are destroyed in reverse order,
// so the services go before the folder that holds their files. A failure while building only
// leaves Ready false, so whoever gets a world must test it before use.
struct FOfficeWorld
{
    QTemporaryDir Folder;
    kClassMainServices Services;
    QList<QImage> Icons, Statuses;
    bool Ready = false;

    // On MariaDB in a database of its own when pMariaDb.
    explicit FOfficeWorld(bool pMariaDb)
    {
        // The filling runs only on a repository that was opened, and Ready needs both to succeed.
        Ready =
            benchOpenRepository(Services, Folder.path(), pMariaDb ? QStringLiteral("bench_office_exports") : QString())
            && FFill();
    }

    bool FFill()
    {
        const kClassMethodology& methodology = Services.Methodology;
        // Takes the lowest relationship type from 1 to 250 for which the methodology gives an
        // arrow at the destination. The second loop condition stops at the first match; without a
        // match arrow stays 0.
        int arrow = 0;
        for (int type = 1; type <= 250 && arrow == 0; ++type)
            if (methodology.cCxnDataArrowDestiny(type))
                arrow = type;
        AdoQuery* q = &Services.qryMain;
        const QString u = QStringLiteral("bench"), pc = QStringLiteral("pc");
        // The rows go in from the outside inwards: project, groups, models, then objects with
        // their occurrences, then relationships. Each refers only to rows already written, and the
        // first failed insert ends the filling with false.
        return kfgRunInTransaction(q, [&] {
            if (!kfgInsertDatabase(q, QStringLiteral("D1"), QStringLiteral("Project"), QString(), u, pc))
                return false;
            for (int g = 0; g < 5; ++g)
                if (!kfgInsertGroup(q, QStringLiteral("G%1").arg(g), QStringLiteral("Group %1").arg(g), QStringLiteral("D1"),
                                    QString(), u, pc))
                    return false;
            for (int m = 0; m < FModels; ++m) {
                const QString model = QStringLiteral("M%1").arg(m);
                // Group and level come from m modulo 5 and modulo 3: model 7 goes to G2 at level
                // 2. As 5 and 3 share no factor, the first 15 models already give all 15 pairs of
                // group and level, which the expected number of section slides relies on.
                const QString group = QStringLiteral("G%1").arg(m % 5);
                if (!kfgInsertModel(q, model, group, QString(), QStringLiteral("Model %1").arg(m), 150, 1 + m % 3, QString(), u,
                                    pc))
                    return false;
                for (int o = 0; o < FOccurrences; ++o) {
                    const QString id = QStringLiteral("%1-%2").arg(m).arg(o);
                    // Step 0 is 160, the last step 180, steps 5, 10 and 15 are 150 and the others
                    // 190. Step 0 is tested first because 0 % 5 is also 0.
                    const int type = o == 0 ? 160 : o == FOccurrences - 1 ? 180 : o % 5 == 0 ? 150 : 190;
                    // The definition and its occurrence share a number, O7-3 and S7-3. Occurrences
                    // stand five to a row: step 7 is in column 2 of row 1, at 35 + 2 * 224 = 483
                    // and 35 + 144 = 179.
                    if (!kfgInsertObject(q, QStringLiteral("O") + id, group, QStringLiteral("Step %1 of model %2").arg(o).arg(m),
                                         type, QStringLiteral("ID-%1").arg(id),
                                         QStringLiteral("What step %1 does,\r\nin two lines").arg(o), u, pc, 0)
                        || !kfgInsertObjOcc(q, QStringLiteral("S") + id, type, QStringLiteral("O") + id, model,
                                            35 + (o % 5) * 224, 35 + (o / 5) * 144, 160, 80, 0, 0xC0FFC0, -1, -1, u, pc, o, 0))
                        return false;
                }
                for (int c = 0; c < FRelationships; ++c) {
                    // Relationships 0 to 18 chain the steps, 0 to 1 up to 18 to 19. The last six
                    // start again at step 0 and skip ahead by five: 19 joins 0 to 5 and 24 joins 5
                    // to 10. No pair is repeated and no step is joined to itself.
                    const int from = c % (FOccurrences - 1);
                    const int to = c < FOccurrences - 1 ? from + 1 : (from + 5) % FOccurrences;
                    const QString id = QStringLiteral("%1-%2").arg(m).arg(c);
                    // The definition joins the objects (O ids) and its occurrence joins their
                    // occurrences in the same model (S ids), so both must name the same two steps.
                    if (!kfgInsertConnector(q, QStringLiteral("C") + id, group, QStringLiteral("flow %1").arg(c), arrow,
                                            QStringLiteral("O%1-%2").arg(m).arg(from), QStringLiteral("O%1-%2").arg(m).arg(to),
                                            u, pc)
                        || !kfgInsertCxnOcc(q, QStringLiteral("X") + id, QStringLiteral("C") + id, model,
                                            QStringLiteral("S%1-%2").arg(m).arg(from), QStringLiteral("S%1-%2").arg(m).arg(to),
                                            50, 13, 10))
                        return false;
                }
            }
            return true;
        });
    }

    // The main window's picture export, without its window.
    kExportMainHooks Hooks()
    {
        kExportMainHooks hooks;
        // The picture function is given the addresses of this world's members, so the hooks are
        // for use only while the world exists.
        hooks.ExportModelImage = benchModelPicture(&Services.Methodology, &Icons, &Statuses);
        return hooks;
    }

    // The name is the same on every pass, so the size and counts read after the loop belong to the
    // last file written.
    QString Target(const char* pName) const { return QDir(Folder.path()).filePath(QLatin1String(pName)); }
};

// The key is the backend, 0 or 1, so the three benchmarks of one backend ask for the same world.
// The exports must therefore leave the repository as they found it.
FOfficeWorld& officeWorld(bool pMariaDb)
{
    return vimoBenchKept<FOfficeWorld>(int(pMariaDb), [pMariaDb] { return std::make_unique<FOfficeWorld>(pMariaDb); });
}

// The world is fetched before the loop, so making and filling the repository is not part of the
// measured time, even for the first benchmark that needs it.
void runWordDocument(benchmark::State& pState, bool pMariaDb)
{
    FOfficeWorld& world = officeWorld(pMariaDb);
    if (!world.Ready) {
        vimoBenchFail(pState, "the repository could not be made");
        return;
    }
    for (auto _ : pState) {
        // A new exporter on each pass, so no state of an earlier export shortens the next.
        kClassExportDocument document(&world.Services.qryExclusive, &world.Services.qryAux1, &world.Services.qryMain,
                                      &world.Services.Methodology);
        document.MainHooks = world.Hooks();
        kExportDocumentOptions& options = document.Options;
        // The source is the whole project D1, so all 100 models are exported.
        options.Source = {QStringLiteral("D1"), QString(), QString(), eExportProject};
        options.Index = options.ModelHeader = options.Appendix = true;
        options.TargetFile = world.Target("analysis.docx");
        if (!document.FExportDocument())
            vimoBenchFail(pState, "the document was not written");
    }
    // A file that does not exist has size 0 here.
    pState.counters["bytes"] = double(QFileInfo(world.Target("analysis.docx")).size());
    // What the document of this world holds: a picture and a header table of eight cells per
    // model, the conclusions' tables, the object descriptions' paragraphs.
    benchExpectCounts(pState, world.Target("analysis.docx"), {866, 11538, 0, -1, -1, FModels});
}

void runPresentation(benchmark::State& pState, bool pMariaDb)
{
    FOfficeWorld& world = officeWorld(pMariaDb);
    if (!world.Ready) {
        vimoBenchFail(pState, "the repository could not be made");
        return;
    }
    for (auto _ : pState) {
        kClassExportPresentation presentation(&world.Services.qryExclusive, &world.Services.qryAux2, &world.Services.qryMain);
        presentation.MainHooks = world.Hooks();
        presentation.Options.Source = {QStringLiteral("D1"), QString(), QString(), eExportProject};
        presentation.Options.DatabaseName = QStringLiteral("Project");
        presentation.Options.TargetFile = world.Target("slides.pptx");
        if (!presentation.FExportPresentation())
            vimoBenchFail(pState, "the presentation was not written");
    }
    // The slides add up to 1 + 15 + 100 = 116, with 100 pictures.
    pState.counters["bytes"] = double(QFileInfo(world.Target("slides.pptx")).size());
    // The title slide, a section slide per group and level (five groups of three levels), a slide
    // with its picture per model.
    benchExpectCounts(pState, world.Target("slides.pptx"), {-1, -1, -1, 1 + 5 * 3 + FModels, -1, FModels});
}

void runDrawing(benchmark::State& pState, bool pMariaDb)
{
    FOfficeWorld& world = officeWorld(pMariaDb);
    if (!world.Ready) {
        vimoBenchFail(pState, "the repository could not be made");
        return;
    }
    // The same picture hook is set as for the other two exports, yet the count below expects 0
    // pictures, against one per model for them.
    for (auto _ : pState) {
        kClassExportDrawing drawing(&world.Services.qryExclusive, &world.Services.qryAux2, &world.Services.Methodology);
        drawing.MainHooks = world.Hooks();
        drawing.Options.Source = {QStringLiteral("D1"), QString(), QString(), eExportProject};
        drawing.Options.TargetFile = world.Target("drawing.vsdx");
        if (!drawing.FExportDrawing())
            vimoBenchFail(pState, "the drawing was not written");
    }
    // The pages come to 1 + 100 = 101.
    pState.counters["bytes"] = double(QFileInfo(world.Target("drawing.vsdx")).size());
    // A page per model after the new drawing's blank one.
    benchExpectCounts(pState, world.Target("drawing.vsdx"), {-1, -1, -1, -1, 1 + FModels, 0});
}

void BM_WordDocument(benchmark::State& pState)
{
    runWordDocument(pState, false);
}
// One pass is enough for a run that takes seconds, and it keeps the library from repeating the
// export.
BENCHMARK(BM_WordDocument)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Presentation(benchmark::State& pState)
{
    runPresentation(pState, false);
}
BENCHMARK(BM_Presentation)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Drawing(benchmark::State& pState)
{
    runDrawing(pState, false);
}
BENCHMARK(BM_Drawing)->Unit(benchmark::kMillisecond)->Iterations(1);

// Only the repository differs from BM_WordDocument: it lies in the database bench_office_exports,
// while the document still goes to that world's temporary folder.
void BM_WordDocumentMariaDB(benchmark::State& pState)
{
    runWordDocument(pState, true);
}
BENCHMARK(BM_WordDocumentMariaDB)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PresentationMariaDB(benchmark::State& pState)
{
    runPresentation(pState, true);
}
BENCHMARK(BM_PresentationMariaDB)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DrawingMariaDB(benchmark::State& pState)
{
    runDrawing(pState, true);
}
BENCHMARK(BM_DrawingMariaDB)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
