// Copy and paste of a block of a large model through the main window, as a person does it: the
// window offscreen at 1600 x 1000 and zoom 75, a block of tasks selected as the rubber band
// selects it, Copy, the pointer on the drawing area, Paste occurrence (the other modes at one
// size), then a synchronous repaint. Models of 2,000, 10,000 and 50,000 tasks in rows of 60
// (180 for 50,000) with 0.85 to 1 relationships each; blocks of 10 tasks with 8 relationships,
// 100 with 80 and 1,000 with 800 (the copy's limit of relationships). On SQLite, and on the
// MariaDB server that VIMO_TEST_MYSQL_* names (scripts/mariadb-test-server); a world that cannot
// be made fails the run. Each paste is undone (untimed, its time the UndoMs counter) before the
// next, so the model keeps its size; the counters are the medians of the rounds.
#include "BenchBackend.h"
#include "BenchModelWorld.h"
#include "app/FormMDI.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "explorer/FormProjectTree.h"
#include "platform/AdoConnection.h"
#include "repository/kfgRecordRows.h"
#include "repository/kfgRecords.h"
#include "security/kSecurityNames.h"
#include "util/kfgControls.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>
#include "BenchMain.h"

namespace {

// The tasks stand in rows 176 units apart, rows 112 units apart, 60 a row, or as many more as keep
// the model inside the 32,000 units of the drawing area (180 for 50,000): a block of 1,000 is 20
// rows of 50.
int pasteBenchColumns(int pObjects)
{
    return std::max(60, (pObjects + 279) / 280);
}
constexpr int kPasteStepX = 176;
constexpr int kPasteStepY = 112;

// A world that is not ready measures nothing: the run stops with the reason.
[[noreturn]] void pasteBenchBroken(const char* pWhy)
{
    std::fprintf(stderr, "bench_model_paste: %s\n", pWhy);
    std::exit(1);
}

// The relationships of the generated model: chains of five tasks along each row (four
// relationships to five tasks); from column 50 on (where no block is taken) also one to the task
// below from every third column.
template <typename Add>
void pasteBenchConnectors(int pObjects, Add&& pAdd)
{
    const int columns = pasteBenchColumns(pObjects);
    for (int i = 0; i < pObjects; ++i) {
        const int column = i % columns;
        if (column < columns - 1 && column % 5 != 4 && i + 1 < pObjects)
            pAdd(i, i + 1);
        if (column >= 50 && column % 3 == 0 && i + columns < pObjects)
            pAdd(i, i + columns);
    }
}

// A new repository (SQLite in the folder, or the MariaDB database made anew) with the project D1,
// its group G1, the BPMN model M1 of pObjects tasks and the EPC model M2 of 100 functions chained
// in tens, written a batch of rows a statement.
bool pasteBenchFill(kClassMainServices& pServices, const QString& pFolder, int pObjects, const QString& pMariaDb)
{
    if (!benchOpenRepository(pServices, pFolder, pMariaDb))
        return false;
    const kClassMethodology& methodology = pServices.Methodology;
    int arrow = 0;
    for (int type = 1; type <= 250 && arrow == 0; ++type)
        if (methodology.cCxnDataArrowDestiny(type) && !methodology.cCxnDataArrowOrigin(type))
            arrow = type;
    const int epcArrow = methodology.cModCxnDefaultType(233, 11, 11);
    AdoQuery* q = &pServices.qryMain;
    const QString u = QStringLiteral("bench"), pc = QStringLiteral("pc");
    if (!kfgRunInTransaction(q, [&] {
            return kfgInsertDatabase(q, QStringLiteral("D1"), QStringLiteral("Project"), QString(), u, pc)
                   && kfgInsertGroup(q, QStringLiteral("G1"), QStringLiteral("Group"), QStringLiteral("D1"), QString(), u, pc)
                   && kfgInsertModel(q, QStringLiteral("M1"), QStringLiteral("G1"), QStringLiteral("0"),
                                     QStringLiteral("Generated"), 150, 1, QString(), u, pc)
                   && kfgInsertModel(q, QStringLiteral("M2"), QStringLiteral("G1"), QStringLiteral("0"),
                                     QStringLiteral("EPC"), 233, 1, QString(), u, pc);
        }))
        return false;
    // The rows go a few thousand a transaction: the test server's small buffer pool refuses the
    // locks of one transaction of them all.
    kfgRecordRows objects, occurrences, connectors, connectorOccs;
    const auto flush = [&](bool pAll) {
        if (!pAll && objects.cCount() + occurrences.cCount() + connectors.cCount() + connectorOccs.cCount() < 8000)
            return true;
        const bool written = kfgRunInTransaction(q, [&] {
            for (const kfgRecordRows* rows : {&objects, &occurrences, &connectors, &connectorOccs}) {
                if (const int refused = rows->cWrite(q); refused >= 0) {
                    QSqlQuery errors(q->Connection()->database());
                    QString why;
                    if (errors.exec(QStringLiteral("SHOW ERRORS")))
                        while (errors.next())
                            why += errors.value(2).toString() + u' ';
                    std::fprintf(stderr, "bench_model_paste: row %d of %d refused: %s\n", refused, rows->cCount(),
                                 qPrintable(why));
                    return false;
                }
            }
            return true;
        });
        for (kfgRecordRows* rows : {&objects, &occurrences, &connectors, &connectorOccs})
            rows->cClear();
        return written;
    };
    const QPoint points[6] = {QPoint(1, 2), QPoint(10, 20), {}, {}, {}, {}};
    int made = 0;
    bool written = true;
    const auto model = [&](const QString& pModel, const QString& pPrefix, int pCount, int pType, int pCxnType,
                           int pColumns, auto&& pConnectors) {
        for (int i = 0; i < pCount && written; ++i) {
            const QString id = pPrefix + QString::number(i);
            objects.cAddObject(u'O' + id, QStringLiteral("G1"), QStringLiteral("Task %1").arg(i), pType, QString(),
                               QString(), u, pc, 2);
            occurrences.cAddObjOcc(u'S' + id, pType, u'O' + id, pModel, 32 + (i % pColumns) * kPasteStepX,
                                   32 + (i / pColumns) * kPasteStepY, 160, 80, 0, -1, -1, -1, u, pc, i + 1, 0);
            written = flush(false);
        }
        written = written && flush(true);
        pConnectors([&](int pFrom, int pTo) {
            if (!written)
                return;
            const QString id = pPrefix + QString::number(made++);
            connectors.cAddConnector(u'C' + id, QStringLiteral("G1"), QString(), pCxnType,
                                     u'O' + pPrefix + QString::number(pFrom), u'O' + pPrefix + QString::number(pTo),
                                     u, pc);
            connectorOccs.cAddCxnOccPoints(u'X' + id, u'C' + id, pModel, u'S' + pPrefix + QString::number(pFrom),
                                           u'S' + pPrefix + QString::number(pTo), 2, 13, 10, QPoint(50, 50), points);
            written = flush(false);
        });
        written = written && flush(true);
    };
    model(QStringLiteral("M1"), QString(), pObjects, 190, arrow, pasteBenchColumns(pObjects),
          [&](auto&& pAdd) { pasteBenchConnectors(pObjects, pAdd); });
    model(QStringLiteral("M2"), QStringLiteral("E"), 100, 11, epcArrow, 10, [&](auto&& pAdd) {
        for (int i = 0; i + 1 < 100; ++i)
            if (i % 10 != 9)
                pAdd(i, i + 1);
    });
    return written;
}

// The main window, shown at 1600 x 1000, with the project's nodes in its explorer.
struct PasteBenchWorld
{
    QTemporaryDir Folder;
    std::unique_ptr<TfrmMDI> Window = std::make_unique<TfrmMDI>();
    TfrmModel* Model = nullptr;
    QWidget* Canvas = nullptr;
    QTreeWidgetItem* Nodes[2] = {nullptr, nullptr};
    int Objects = 0;

    PasteBenchWorld(int pObjects, bool pMariaDb) : Objects(pObjects)
    {
        kClassMainServices& services = Window->Services;
        if (!pasteBenchFill(services, Folder.path(), pObjects, pMariaDb ? QStringLiteral("bench_model_paste") : QString())
            || !Window->FQueriesAttach())
            pasteBenchBroken("repository not made");
        // The whole methodology, as the start-up reads it: the model's object rules decide what
        // a paste may create.
        Window->FMethodologyLoad(&services.qryMethod);
        services.CertifyUser.pQuery = &services.qryAux2;
        services.CurrentUserID = kAdministratorID;
        Window->resize(1600, 1000);
        Window->show();
        for (int wait = 0; wait < 100 && !(Window->windowHandle() && Window->windowHandle()->isExposed()); ++wait)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!Window->windowHandle() || !Window->windowHandle()->isExposed())
            pasteBenchBroken("window not shown");
        QTreeWidget* tree = Window->treProcessExplorer;
        QTreeWidgetItem* project = kfgExplorerNodeAdd(tree, nullptr, 0, QStringLiteral("D1"), QStringLiteral("Project"));
        QTreeWidgetItem* group = kfgExplorerNodeAdd(tree, project, 0, QStringLiteral("G1"), QStringLiteral("Group"));
        Nodes[0] = kfgExplorerNodeAdd(tree, group, 150, QStringLiteral("M1"), QStringLiteral("Generated"));
        Nodes[1] = kfgExplorerNodeAdd(tree, group, 233, QStringLiteral("M2"), QStringLiteral("EPC"));
        Window->LoadedProjects << QStringLiteral("D1");
        // The pointer rests in the middle of the drawing area.
        Window->ModelZoom.MousePos = [this](const TfrmModel* pModel) {
            return Canvas && pModel ? Canvas->mapTo(pModel, QPoint(Canvas->width() / 2, Canvas->height() / 2))
                                    : QPoint(-50, -50);
        };
        open(0);
    }

    ~PasteBenchWorld()
    {
        Window->ConfirmOnClose = false;
        if (TfrmModel* model = Window->FModelWindow())
            Window->FModelSaveClose(model, true);
        Window.reset();
        kfgSetMainServices(nullptr);
    }

    // Opens M1 (0) or M2 (1) from its node, at zoom 75, painted once; the other model is closed.
    void open(int pWhich)
    {
        if (TfrmModel* model = Window->FModelWindow())
            Window->FModelSaveClose(model, true);
        Window->treProcessExplorer->setCurrentItem(Nodes[pWhich]);
        const QString id = pWhich == 0 ? QStringLiteral("M1") : QStringLiteral("M2");
        if (!Window->ExplorerServices.ProcessExplorer.cNodeSelect(Nodes[pWhich]) || !Window->FModelOpen(id, true))
            pasteBenchBroken("model not opened");
        Model = Window->FModelWindow();
        if (!Model || !Model->LockHeld)
            pasteBenchBroken("model opened read-only");
        Canvas = Model->findChild<QWidget*>(QStringLiteral("pnlCanvas"));
        if (!Canvas)
            pasteBenchBroken("no canvas");
        Window->ModelZoom.FZoomComboSync(75);
        Window->FZoomToNearestLevel(75);
        if (Model->Zoom != 75)
            pasteBenchBroken("zoom 75 not taken");
        Window->activateWindow();
        QApplication::setActiveWindow(Window.get());
        QApplication::processEvents();
        Canvas->repaint();
    }

    // The block of pColumns x pRows tasks from the model's top left corner, selected as a rubber
    // band's release selects it, then copied by the command.
    void selectAndCopy(int pColumns, int pRows)
    {
        Model->FDeselectAll();
        Model->FSelectInRect(QRect(QPoint(16, 16), QPoint(32 + (pColumns - 1) * kPasteStepX + 168,
                                                         32 + (pRows - 1) * kPasteStepY + 88)),
                             true, false, false);
        Model->FCxnSelectByEnds();
        Model->cInvalidate();
        Window->FUpdateActions();
        trigger("actEditCopy");
        if (Window->EditorServices.ObjDataCount != pColumns * pRows) {
            std::fprintf(stderr, "copied %d of %d\n", Window->EditorServices.ObjDataCount, pColumns * pRows);
            pasteBenchBroken("the copy did not take the block");
        }
        // The selection is shown before the paste, as the release of the band shows it.
        Canvas->repaint();
    }

    void trigger(const char* pAction)
    {
        QAction* action = Window->cAction(QLatin1String(pAction));
        if (!action || !action->isEnabled()) {
            std::fprintf(stderr, "%s not available\n", pAction);
            pasteBenchBroken("command not available");
        }
        action->trigger();
    }

    int selectedObjects() const
    {
        int count = 0;
        for (const comTObj* object : Model->cObjects())
            count += object->cSelected() ? 1 : 0;
        return count;
    }
};

PasteBenchWorld& pasteBenchWorld(int pObjects, bool pMariaDb)
{
    PasteBenchWorld& world = vimoBenchKept<PasteBenchWorld>(std::pair{pObjects, pMariaDb}, [&] {
        return std::make_unique<PasteBenchWorld>(pObjects, pMariaDb);
    });
    // Each main window makes its services the program's when it is built: a world kept from
    // an earlier size takes them back, or its commands would reach the copy buffer of another.
    kfgSetMainServices(&world.Window->Services);
    kfgSetEditorServices(&world.Window->EditorServices);
    kfgSetExplorerServices(&world.Window->ExplorerServices);
    return world;
}

double pasteBenchMs(std::chrono::steady_clock::time_point pStart)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - pStart).count();
}

double pasteBenchMedian(std::vector<double> pValues)
{
    if (pValues.empty())
        return 0;
    std::sort(pValues.begin(), pValues.end());
    const size_t middle = pValues.size() / 2;
    return pValues.size() % 2 ? pValues[middle] : (pValues[middle - 1] + pValues[middle]) / 2;
}

const char* const kPasteActions[] = {"actEditPasteStructure", "actEditPasteDefinition", "actEditPasteOccurrence",
                                     "actEditPasteHald",      "actEditPasteWithFad",    "actEditPasteConvert"};

// range(0): tasks in the model; range(1): block (0: 10 tasks, 1: 100, 2: 1,000); range(2): paste
// mode (0 to 5; 5 pastes the EPC model's 100 functions); range(3): 1 on MariaDB.
void BM_PasteBlock(benchmark::State& pState)
{
    const int objects = int(pState.range(0));
    const int block = int(pState.range(1));
    const int mode = int(pState.range(2));
    const bool mariaDb = pState.range(3) == 1;
    if (mariaDb && qEnvironmentVariable("VIMO_TEST_MYSQL_HOST").isEmpty()) {
        vimoBenchFail(pState, "no MariaDB server given (VIMO_TEST_MYSQL_HOST)");
        return;
    }
    PasteBenchWorld& world = pasteBenchWorld(objects, mariaDb);
    // On the server, the statements a paste sends.
    std::unique_ptr<BenchStatementCounter> counter;
    if (mariaDb) {
        counter = std::make_unique<BenchStatementCounter>();
        if (!counter->ready()) {
            vimoBenchFail(pState, "the MariaDB server could not be reached");
            return;
        }
    }
    double statements = 0;
    const int columns[] = {10, 10, 50};
    const int rows[] = {1, 10, 20};
    std::vector<double> copyMs, pasteMs, repaintMs, undoMs;
    int pasted = 0, relationships = 0;
    for (auto _ : pState) {
        pState.PauseTiming();
        if (mode == 5) {
            // The EPC model's functions, converted into the BPMN model.
            world.open(1);
            world.selectAndCopy(10, 10);
            world.open(0);
        } else {
            const auto start = std::chrono::steady_clock::now();
            world.selectAndCopy(columns[block], rows[block]);
            copyMs.push_back(pasteBenchMs(start));
        }
        const int expected = world.Window->EditorServices.ObjDataCount;
        const int expectedCxns = world.Window->EditorServices.CopyBuffer.CopyCxnCount;
        const size_t controlsBefore = world.Model->cObjects().size();
        world.Window->FUpdateActions();
        pState.ResumeTiming();

        if (counter)
            counter->start();
        auto start = std::chrono::steady_clock::now();
        if (mode == 4)
            // Without allocated models the command is disabled; its handler runs as the others'.
            world.Window->actEditPasteWithFadExecute(world.Window->cAction(QLatin1String(kPasteActions[mode])));
        else
            world.trigger(kPasteActions[mode]);
        pasteMs.push_back(pasteBenchMs(start));
        if (counter)
            statements = counter->count();
        start = std::chrono::steady_clock::now();
        world.Canvas->repaint();
        repaintMs.push_back(pasteBenchMs(start));

        pState.PauseTiming();
        pasted = world.selectedObjects();
        relationships = expectedCxns;
        if (pasted != expected || world.Model->cObjects().size() != controlsBefore + size_t(expected)) {
            std::fprintf(stderr, "pasted %d of %d\n", pasted, expected);
            pasteBenchBroken("the paste did not make every object");
        }
        // Back to the model as it was; the undo's time is a counter.
        if (mode == 4) {
            world.trigger("actEditClear");
        } else {
            world.Window->FUpdateActions();
            start = std::chrono::steady_clock::now();
            world.trigger("actEditUndo");
            undoMs.push_back(pasteBenchMs(start));
        }
        if (world.Model->cObjects().size() != controlsBefore)
            pasteBenchBroken("the paste was not taken back");
        world.Canvas->repaint();
        pState.ResumeTiming();
    }
    pState.counters["Pasted"] = pasted;
    pState.counters["Relationships"] = relationships;
    pState.counters["CopyMs"] = pasteBenchMedian(copyMs);
    pState.counters["PasteMs"] = pasteBenchMedian(pasteMs);
    pState.counters["RepaintMs"] = pasteBenchMedian(repaintMs);
    pState.counters["TotalMs"] = pasteBenchMedian(pasteMs) + pasteBenchMedian(repaintMs);
    if (!undoMs.empty())
        pState.counters["UndoMs"] = pasteBenchMedian(undoMs);
    if (counter)
        pState.counters["Statements"] = statements;
}

void pasteBenchSizes(benchmark::internal::Benchmark* pBenchmark)
{
    pBenchmark->ArgNames({"objects", "block", "mode", "mariadb"});
    for (int mariaDb : {0, 1}) {
        for (int objects : {2000, 10000, 50000})
            for (int block : {0, 1, 2})
                pBenchmark->Args({objects, block, 2, mariaDb});
        for (int mode : {0, 1, 3, 4, 5})
            pBenchmark->Args({10000, 1, mode, mariaDb});
    }
    pBenchmark->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_PasteBlock)->Apply(pasteBenchSizes);

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
