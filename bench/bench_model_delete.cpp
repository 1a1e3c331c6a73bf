// Deleting a selection through the main window as a person does: the main window offscreen at
// 1600 x 1000 with the model opened from its explorer node, the selection made, then the delete
// command (the Delete key's action) and the repaint that follows it. After each measured delete,
// the undo command puts the model back (not measured; its time is a counter), so every round
// deletes from the same model. FirstDeleteMs is the first round's delete alone, the one a person
// meets after the open: the rounds after an undo delete rows the undo wrote back, and on a file
// just written to disk the first round's reads and deletes often cost more than theirs.
//
// BM_SelectAllDelete: Select all then Delete on a model grown as eight pastes of occurrences grow it
// (2,000 objects of eight occurrences each, relationships chained along the rows with the same
// definitions in every copy). BM_DeleteSelected: a block of 10 to 15,000 objects from the middle
// of models of 2,000, 10,000 and 50,000 occurrences (a fifth of them second occurrences of an
// object). In both, a third of the objects keep their type's default name and every 97th has a
// sub-level below the model (kept by the delete, with its warning). SQLite and MariaDB (the
// server that VIMO_TEST_MYSQL_HOST names, scripts/mariadb-test-server). BM_RepaintSelected: the
// paint of the view over a pasted block of 1,000 or 15,000 selected objects. BM_SpaceSelected:
// the ribbon's vertical spacing of such a block (then its undo, not measured), SpaceMs whether the
// window spaced them or refused it with its message.
#include "BenchModelWorld.h"
#include "app/FormMDI.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "explorer/FormProjectTree.h"
#include "security/kSecurityNames.h"
#include "util/kMessageWindows.h"
#include "util/kfgControls.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QSqlError>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include "BenchMain.h"

namespace {

enum class DeleteBackend { SQLite, MariaDB };

// The model: pOccurrences occurrences of pDefinitions objects in M1 (occurrence i shows object
// i mod pDefinitions), in rows of 180; about 1.15 relationships an occurrence, along the rows and
// to the row below. With pSharedCxn the relationships of every copy of the objects are
// occurrences of one definition each, as pasted occurrences are.
struct DeleteShape
{
    int Occurrences = 0;
    int Definitions = 0;
    bool SharedCxn = false;
};

bool deleteFillModel(kClassMainServices& pServices, const DeleteShape& pShape, QString& pFailed)
{
    kClassMethodology& methodology = pServices.Methodology;
    int arrow = 0;
    for (int type = 1; type <= 250 && arrow == 0; ++type)
        if (methodology.cCxnDataArrowDestiny(type) && !methodology.cCxnDataArrowOrigin(type))
            arrow = type;
    const QString defaultName = methodology.cObjDataDefaultName(190, false);
    AdoQuery* q = &pServices.qryMain;
    const QString u = QStringLiteral("bench"), pc = QStringLiteral("pc");
    const int n = pShape.Occurrences, d = pShape.Definitions;
    return kfgRunInTransaction(q, [&] {
        if (!kfgInsertDatabase(q, QStringLiteral("D1"), QStringLiteral("Project"), QString(), u, pc)
            || !kfgInsertGroup(q, QStringLiteral("G1"), QStringLiteral("Group"), QStringLiteral("D1"), QString(), u, pc)
            || !kfgInsertModel(q, QStringLiteral("M1"), QStringLiteral("G1"), QStringLiteral("0"),
                               QStringLiteral("Generated"), 150, 1, QString(), u, pc)
            || !kfgInsertModel(q, QStringLiteral("MC"), QStringLiteral("G1"), QStringLiteral("M1"),
                               QStringLiteral("Detail"), 150, 2, QString(), u, pc)) {
            pFailed = QStringLiteral("project rows");
            return false;
        }
        for (int i = 0; i < d; ++i) {
            const QString name = i % 3 == 0 ? defaultName : QStringLiteral("Task %1").arg(i);
            if (!kfgInsertObject(q, QStringLiteral("O%1").arg(i), QStringLiteral("G1"), name, 190, QString(), QString(),
                                 u, pc, 2)) {
                pFailed = QStringLiteral("object %1").arg(i);
                return false;
            }
        }
        QSqlQuery marks(pServices.pConnection->database());
        if (!marks.exec(QStringLiteral("UPDATE dbObject SET ModelIDChild='MC' WHERE ObjectID IN (%1)").arg([&] {
                QStringList ids;
                for (int i = 96; i < d; i += 97)
                    ids << QStringLiteral("'O%1'").arg(i);
                return ids.isEmpty() ? QStringLiteral("''") : ids.join(u',');
            }()))) {
            pFailed = QStringLiteral("sub-level marks: ") + marks.lastError().text();
            return false;
        }
        // Places are small integers on a server: 50,000 occurrences fit in rows of 180.
        const int columns = 180;
        for (int i = 0; i < n; ++i) {
            if (!kfgInsertObjOcc(q, QStringLiteral("S%1").arg(i), 190, QStringLiteral("O%1").arg(i % d),
                                 QStringLiteral("M1"), 32 + (i % columns) * 176, 32 + (i / columns) * 96, 160, 80, 0,
                                 -1, -1, -1, u, pc, i, 0)) {
                pFailed = QStringLiteral("occurrence %1").arg(i);
                return false;
            }
        }
        const int connectors = n + n * 15 / 100;
        QSet<QString> defined;
        for (int c = 0; c < connectors; ++c) {
            const int pass = c / n;
            const int from = c % n;
            const int to = (from + 1 + pass * columns) % n;
            const QString id = pShape.SharedCxn ? QStringLiteral("C%1_%2").arg(pass).arg(from % d) : QStringLiteral("C%1").arg(c);
            if (!defined.contains(id)) {
                defined.insert(id);
                if (!kfgInsertConnector(q, id, QStringLiteral("G1"), QString(), arrow, QStringLiteral("O%1").arg(from % d),
                                        QStringLiteral("O%1").arg(to % d), u, pc)) {
                    pFailed = QStringLiteral("relationship ") + id;
                    return false;
                }
            }
            if (!kfgInsertCxnOcc(q, QStringLiteral("X%1").arg(c), id, QStringLiteral("M1"), QStringLiteral("S%1").arg(from),
                                 QStringLiteral("S%1").arg(to), 50, 13, 10)) {
                pFailed = QStringLiteral("relationship occurrence %1").arg(c);
                return false;
            }
        }
        return true;
    });
}

// The main window with the model opened from its explorer node, shown at 1600 x 1000, painted.
struct DeleteWorld
{
    QTemporaryDir Folder;
    std::unique_ptr<TfrmMDI> Window = std::make_unique<TfrmMDI>();
    TfrmModel* Model = nullptr;
    QWidget* Canvas = nullptr;
    QString Problem;
    // The messages the commands gave (the delete warns of the objects it keeps).
    QStringList Messages;

    DeleteWorld(DeleteBackend pBackend, const DeleteShape& pShape)
    {
        kClassMainServices& services = Window->Services;
        const QString database = pBackend == DeleteBackend::MariaDB ? QStringLiteral("vimo_bench_delete") : QString();
        if (!benchOpenRepository(services, Folder.path(), database)) {
            Problem = QStringLiteral("repository not made (for MariaDB: VIMO_TEST_MYSQL_HOST and a running server)");
            return;
        }
        QString failed;
        if (!deleteFillModel(services, pShape, failed) || !Window->FQueriesAttach()) {
            Problem = QStringLiteral("model not written: ") + failed;
            return;
        }
        kfgSetPlainMessageHandler([this](const QString& pText) { Messages << pText; });
        services.CertifyUser.pQuery = &services.qryAux2;
        services.CurrentUserID = kAdministratorID;
        Window->resize(1600, 1000);
        Window->show();
        QTreeWidget* tree = Window->treProcessExplorer;
        QTreeWidgetItem* project = kfgExplorerNodeAdd(tree, nullptr, 0, QStringLiteral("D1"), QStringLiteral("Project"));
        QTreeWidgetItem* group = kfgExplorerNodeAdd(tree, project, 0, QStringLiteral("G1"), QStringLiteral("Group"));
        QTreeWidgetItem* model = kfgExplorerNodeAdd(tree, group, 150, QStringLiteral("M1"), QStringLiteral("Generated"));
        Window->LoadedProjects << QStringLiteral("D1");
        tree->setCurrentItem(model);
        if (!Window->ExplorerServices.ProcessExplorer.cNodeSelect(model) || !Window->FModelOpen(QStringLiteral("M1"), true)) {
            Problem = QStringLiteral("model not opened");
            return;
        }
        Model = Window->FModelWindow();
        if (!Model || !Model->LockHeld || int(Model->cObjects().size()) != pShape.Occurrences) {
            Problem = QStringLiteral("model opened read-only or not whole");
            return;
        }
        Canvas = Model->findChild<QWidget*>(QStringLiteral("pnlCanvas"));
        if (!Canvas) {
            Problem = QStringLiteral("no canvas");
            return;
        }
        Window->activateWindow();
        QApplication::setActiveWindow(Window.get());
        QApplication::processEvents();
    }

    ~DeleteWorld()
    {
        Window->ConfirmOnClose = false;
        if (TfrmModel* model = Window->FModelWindow())
            Window->FModelSaveClose(model, true);
        Window.reset();
        kfgSetPlainMessageHandler({});
        kfgSetMainServices(nullptr);
    }

    // The main window's command as its key or button gives it, and the repaint that follows;
    // milliseconds, or -1 when the command is not available.
    double command(const char* pAction)
    {
        QAction* action = Window->cAction(QLatin1String(pAction));
        if (!action || !action->isEnabled())
            return -1;
        QElapsedTimer timer;
        timer.start();
        action->trigger();
        QApplication::processEvents();
        return double(timer.nsecsElapsed()) / 1e6;
    }
};

// One world at a time (each is a main window with its own repository): the benchmarks of one
// world follow each other.
DeleteWorld* deleteWorld(benchmark::State& pState, DeleteBackend pBackend, const DeleteShape& pShape)
{
    static std::unique_ptr<DeleteWorld> world;
    static std::string made;
    static const bool released = [] {
        vimoBenchReleases().push_back([] { world.reset(); });
        return true;
    }();
    (void)released;
    const std::string key = std::to_string(int(pBackend)) + '/' + std::to_string(pShape.Occurrences) + '/'
                            + std::to_string(pShape.Definitions);
    if (!world || made != key) {
        world.reset();
        world = std::make_unique<DeleteWorld>(pBackend, pShape);
        made = key;
    }
    if (!world->Problem.isEmpty()) {
        vimoBenchFail(pState, world->Problem.toStdString());
        return nullptr;
    }
    return world.get();
}

// Selects pCount objects from the middle of the control order (all of them for 0), as a
// rubber band over a block leaves them, with the main window's commands brought up to date.
void deleteSelectBlock(DeleteWorld& pWorld, int pCount)
{
    TfrmModel& model = *pWorld.Model;
    model.FDeselectAll();
    const std::vector<comTObj*> objects = model.cObjects();
    const int first = (int(objects.size()) - pCount) / 2;
    for (int i = first; i < first + pCount; ++i)
        objects[size_t(i)]->SetcSelected(true);
    model.FFirstSelectedEnsure();
    pWorld.Window->FUpdateActions();
}

// Deletes the selection, then takes it back by the undo command; false with the reason.
bool deleteRound(benchmark::State& pState, DeleteWorld& pWorld, int pSelected, double& pDeleteMs, double& pUndoMs)
{
    const size_t before = pWorld.Model->cObjects().size();
    pDeleteMs = pWorld.command("actEditClear");
    const size_t after = pWorld.Model->cObjects().size();
    // The objects with a sub-level below the model stay.
    if (pDeleteMs < 0 || after >= before || before - after > size_t(pSelected)) {
        vimoBenchFail(pState, "the delete took nothing or too much");
        return false;
    }
    pState.PauseTiming();
    pUndoMs = pWorld.command("actEditUndo");

    pState.ResumeTiming();
    if (pUndoMs < 0 || pWorld.Model->cObjects().size() != before) {
        vimoBenchFail(pState, "the undo did not put the objects back: " + std::to_string(before) + " before, "
                                  + std::to_string(after) + " after the delete, "
                                  + std::to_string(pWorld.Model->cObjects().size()) + " after the undo: "
                                  + pWorld.Messages.join(u' ').simplified().toStdString());
        return false;
    }
    return true;
}

void deleteCounters(benchmark::State& pState, double pDelete, double pFirst, double pUndo, int pRounds, int pSelected)
{
    pState.counters["DeleteMs"] = benchmark::Counter(pRounds ? pDelete / pRounds : 0);
    pState.counters["FirstDeleteMs"] = benchmark::Counter(pFirst);
    pState.counters["UndoMs"] = benchmark::Counter(pRounds ? pUndo / pRounds : 0);
    pState.counters["Selected"] = benchmark::Counter(pSelected);
}

DeleteShape generalShape(int pOccurrences)
{
    return {pOccurrences, pOccurrences * 4 / 5, false};
}

void BM_DeleteSelected(benchmark::State& pState, DeleteBackend pBackend)
{
    const int occurrences = int(pState.range(0));
    const int selected = int(pState.range(1));
    DeleteWorld* world = deleteWorld(pState, pBackend, generalShape(occurrences));
    if (!world)
        return;
    double deleteMs = 0, firstMs = 0, undoMs = 0;
    int rounds = 0;
    for (auto _ : pState) {
        pState.PauseTiming();
        deleteSelectBlock(*world, selected);
        pState.ResumeTiming();
        double d = 0, u = 0;
        if (!deleteRound(pState, *world, selected, d, u))
            return;
        if (rounds == 0)
            firstMs = d;
        deleteMs += d;
        undoMs += u;
        ++rounds;
    }
    deleteCounters(pState, deleteMs, firstMs, undoMs, rounds, selected);
}

void BM_SelectAllDelete(benchmark::State& pState, DeleteBackend pBackend)
{
    const int definitions = int(pState.range(0));
    DeleteWorld* world = deleteWorld(pState, pBackend, {definitions * 8, definitions, true});
    if (!world)
        return;
    double selectMs = 0, deleteMs = 0, firstMs = 0, undoMs = 0;
    int rounds = 0;
    for (auto _ : pState) {
        pState.PauseTiming();
        world->Model->FDeselectAll();
        world->Window->FUpdateActions();
        selectMs += world->command("actEditSelectAll");
        const int selected = int(world->Model->cObjects().size());
        pState.ResumeTiming();
        double d = 0, u = 0;
        if (!deleteRound(pState, *world, selected, d, u))
            return;
        if (rounds == 0)
            firstMs = d;
        deleteMs += d;
        undoMs += u;
        ++rounds;
    }
    deleteCounters(pState, deleteMs, firstMs, undoMs, rounds, definitions * 8);
    pState.counters["SelectAllMs"] = benchmark::Counter(rounds ? selectMs / rounds : 0);
}

void BM_SpaceSelected(benchmark::State& pState)
{
    const int occurrences = int(pState.range(0));
    const int selected = int(pState.range(1));
    DeleteWorld* world = deleteWorld(pState, DeleteBackend::SQLite, generalShape(occurrences));
    if (!world)
        return;
    double spaceMs = 0;
    int rounds = 0, refused = 0;
    for (auto _ : pState) {
        pState.PauseTiming();
        deleteSelectBlock(*world, selected);
        const qsizetype messages = world->Messages.size();
        pState.ResumeTiming();
        const double ms = world->command("actToolsDistributeVertically");
        if (ms < 0) {
            vimoBenchFail(pState, "the spacing command is not enabled");
            return;
        }
        pState.PauseTiming();
        if (world->Messages.size() > messages)
            ++refused;
        else
            world->command("actEditUndo");
        pState.ResumeTiming();
        spaceMs += ms;
        ++rounds;
    }
    world->Model->FDeselectAll();
    pState.counters["SpaceMs"] = benchmark::Counter(rounds ? spaceMs / rounds : 0);
    pState.counters["Refused"] = benchmark::Counter(refused);
    pState.counters["Selected"] = benchmark::Counter(selected);
}

// The paint of the drawing area with a pasted block selected: pSelected objects, with the
// relationships among them, brought to the top of the control order as a paste puts them, the
// view on them.
void BM_RepaintSelected(benchmark::State& pState)
{
    const int occurrences = int(pState.range(0));
    const int selected = int(pState.range(1));
    DeleteWorld* world = deleteWorld(pState, DeleteBackend::SQLite, generalShape(occurrences));
    if (!world)
        return;
    TfrmModel& model = *world->Model;
    std::vector<comTObj*> objects = model.cObjects();
    const std::vector<comTObj*> block(objects.end() - selected, objects.end());
    model.FSelectAndCenter(block[block.size() / 2]->cObjectOccID);
    for (comTObj* object : block)
        object->SetcSelected(true);
    model.FCxnSelectByEnds();
    std::vector<const void*> pasted(block.begin(), block.end());
    int selectedConnectors = 0;
    for (comTCxn* connector : model.cConnectors())
        if (connector->cSelected()) {
            pasted.push_back(connector);
            ++selectedConnectors;
        }
    model.cBringToFrontInOrder(pasted);
    world->Window->FUpdateActions();
    QApplication::processEvents();
    for (auto _ : pState)
        world->Canvas->repaint();
    pState.counters["SelectedRelationships"] = benchmark::Counter(selectedConnectors);
    model.FDeselectAll();
}

void deleteSizes(benchmark::internal::Benchmark* pBench)
{
    for (const int model : {2000, 10000, 50000})
        for (const int selected : {10, 100, 1000, 15000})
            if (selected <= model)
                pBench->Args({model, selected});
}

BENCHMARK_CAPTURE(BM_SelectAllDelete, SQLite, DeleteBackend::SQLite)
    ->Arg(2000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SelectAllDelete, MariaDB, DeleteBackend::MariaDB)
    ->Arg(2000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_DeleteSelected, SQLite, DeleteBackend::SQLite)
    ->Apply(deleteSizes)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_DeleteSelected, MariaDB, DeleteBackend::MariaDB)
    ->Apply(deleteSizes)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SpaceSelected)
    ->Args({50000, 1000})
    ->Args({50000, 15000})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Last: it changes the control order of its world.
BENCHMARK(BM_RepaintSelected)
    ->Args({10000, 1000})
    ->Args({50000, 1000})
    ->Args({50000, 15000})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
