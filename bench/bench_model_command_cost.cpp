// What one command costs on a large model, through the main window as a person gives it: a paste
// of one task and of blocks of 100 with their relationships (10 x 10 and 20 x 5, Paste occurrence,
// each with the synchronous repaint that follows it), the Ctrl+Z of that paste, the Delete of one
// selected task, one click on the vertical scroll bar's arrow, at natural size and at 12.5 % (the
// whole model in view), with its repaint apart, the pattern of a gateway with three branches from
// the canvas menu, a new task from the sidebar placed by a click, and the object's property dialog
// (shown, then saved with a new name and what follows the save). Models of 2,000, 10,000 and 50,000 tasks with about 1.17
// relationships each (50,000 with about 58,000), and for the sidebar's task and the dialog one of
// 130,000, on SQLite, the window at 1600 x 1000 and natural
// size. Each iteration opens the model anew, so that the first command after the open is measured
// on its own (First...Ms) beside the median of the four that follow it (...Ms). A world that cannot
// be made fails the run.
#include "BenchModelWorld.h"
#include "app/FormMDI.h"
#include "diagram/comTObj.h"
#include "editor/FormEditObject.h"
#include "editor/TfrmModel.h"
#include "explorer/FormProjectTree.h"
#include "repository/kfgRecordRows.h"
#include "repository/kfgRecords.h"
#include "security/kSecurityNames.h"
#include "util/kfgControls.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QScrollBar>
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

constexpr int kCostStepX = 176;
constexpr int kCostStepY = 112;

// Rows of 60 tasks, or as many more as keep the model inside the drawing area's 32,000 units. A
// model of more than about 51,000 tasks does not fit: the columns past the area's right edge
// stand where the load keeps them, on its edge, one over the other, out of the view the
// commands work in, which shows as many tasks as at 50,000.
int costColumns(int pObjects)
{
    return std::max(60, (pObjects + 279) / 280);
}

// The task in the middle of the model, pRound tasks on along its row; in a model past the
// area's width, the one a model of 50,000 has there.
size_t costMiddleTask(int pObjects, int pRound)
{
    if (pObjects <= 50000)
        return size_t(pObjects / 2 + pRound * 7);
    const int columns = costColumns(pObjects), wide = costColumns(50000);
    const int middle = 50000 / 2;
    return size_t((middle / wide) * columns + middle % wide + pRound * 7);
}

[[noreturn]] void costBroken(const char* pWhy)
{
    std::fprintf(stderr, "bench_model_command_cost: %s\n", pWhy);
    std::exit(1);
}

// The relationships: chains of five along each row (four to five tasks) and, from the first three
// columns of every eight, one to the task below.
template <typename Add>
void costConnectors(int pObjects, Add&& pAdd)
{
    const int columns = costColumns(pObjects);
    for (int i = 0; i < pObjects; ++i) {
        const int column = i % columns;
        if (column < columns - 1 && column % 5 != 4 && i + 1 < pObjects)
            pAdd(i, i + 1);
        if (column % 8 < 3 && i + columns < pObjects)
            pAdd(i, i + columns);
    }
}

// A new SQLite repository with the project D1, its group G1 and the BPMN model M1 of the tasks,
// written a batch of rows a statement.
bool costFill(kClassMainServices& pServices, const QString& pFolder, int pObjects, int& pConnectors)
{
    if (!benchOpenRepository(pServices, pFolder))
        return false;
    const kClassMethodology& methodology = pServices.Methodology;
    int arrow = 0;
    for (int type = 1; type <= 250 && arrow == 0; ++type)
        if (methodology.cCxnDataArrowDestiny(type) && !methodology.cCxnDataArrowOrigin(type))
            arrow = type;
    AdoQuery* q = &pServices.qryMain;
    const QString u = QStringLiteral("bench"), pc = QStringLiteral("pc");
    if (!kfgRunInTransaction(q, [&] {
            return kfgInsertDatabase(q, QStringLiteral("D1"), QStringLiteral("Project"), QString(), u, pc)
                   && kfgInsertGroup(q, QStringLiteral("G1"), QStringLiteral("Group"), QStringLiteral("D1"), QString(), u, pc)
                   && kfgInsertModel(q, QStringLiteral("M1"), QStringLiteral("G1"), QStringLiteral("0"),
                                     QStringLiteral("Generated"), 150, 1, QString(), u, pc);
        }))
        return false;
    kfgRecordRows objects, occurrences, connectors, connectorOccs;
    const auto flush = [&] {
        const bool written = kfgRunInTransaction(q, [&] {
            for (const kfgRecordRows* rows : {&objects, &occurrences, &connectors, &connectorOccs})
                if (rows->cWrite(q) >= 0)
                    return false;
            return true;
        });
        for (kfgRecordRows* rows : {&objects, &occurrences, &connectors, &connectorOccs})
            rows->cClear();
        return written;
    };
    const int columns = costColumns(pObjects);
    for (int i = 0; i < pObjects; ++i) {
        const QString id = QString::number(i);
        objects.cAddObject(u'O' + id, QStringLiteral("G1"), QStringLiteral("Task %1").arg(i), 190, QString(), QString(),
                           u, pc, 2);
        occurrences.cAddObjOcc(u'S' + id, 190, u'O' + id, QStringLiteral("M1"), 48 + (i % columns) * kCostStepX,
                               48 + (i / columns) * kCostStepY, 160, 80, 0, -1, -1, -1, u, pc, i + 1, 0);
    }
    const QPoint points[6] = {QPoint(1, 2), QPoint(10, 20), {}, {}, {}, {}};
    pConnectors = 0;
    costConnectors(pObjects, [&](int pFrom, int pTo) {
        const QString id = QString::number(pConnectors++);
        connectors.cAddConnector(u'C' + id, QStringLiteral("G1"), QString(), arrow, u'O' + QString::number(pFrom),
                                 u'O' + QString::number(pTo), u, pc);
        connectorOccs.cAddCxnOccPoints(u'X' + id, u'C' + id, QStringLiteral("M1"), u'S' + QString::number(pFrom),
                                       u'S' + QString::number(pTo), 2, 13, 10, QPoint(50, 50), points);
    });
    return flush();
}

struct CostWorld
{
    QTemporaryDir Folder;
    std::unique_ptr<TfrmMDI> Window = std::make_unique<TfrmMDI>();
    TfrmModel* Model = nullptr;
    QWidget* Canvas = nullptr;
    QTreeWidgetItem* Node = nullptr;
    int Connectors = 0;

    explicit CostWorld(int pObjects)
    {
        kClassMainServices& services = Window->Services;
        if (!costFill(services, Folder.path(), pObjects, Connectors) || !Window->FQueriesAttach())
            costBroken("repository not made");
        Window->FMethodologyLoad(&services.qryMethod);
        services.CertifyUser.pQuery = &services.qryAux2;
        services.CurrentUserID = kAdministratorID;
        Window->resize(1600, 1000);
        Window->show();
        for (int wait = 0; wait < 100 && !(Window->windowHandle() && Window->windowHandle()->isExposed()); ++wait)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!Window->windowHandle() || !Window->windowHandle()->isExposed())
            costBroken("window not shown");
        QTreeWidget* tree = Window->treProcessExplorer;
        QTreeWidgetItem* project = kfgExplorerNodeAdd(tree, nullptr, 0, QStringLiteral("D1"), QStringLiteral("Project"));
        QTreeWidgetItem* group = kfgExplorerNodeAdd(tree, project, 0, QStringLiteral("G1"), QStringLiteral("Group"));
        Node = kfgExplorerNodeAdd(tree, group, 150, QStringLiteral("M1"), QStringLiteral("Generated"));
        Window->LoadedProjects << QStringLiteral("D1");
        // The pointer rests in the middle of the drawing area: a paste goes there.
        Window->ModelZoom.MousePos = [this](const TfrmModel* pModel) {
            return Canvas && pModel ? Canvas->mapTo(pModel, QPoint(Canvas->width() / 2, Canvas->height() / 2))
                                    : QPoint(-50, -50);
        };
    }

    ~CostWorld()
    {
        Window->ConfirmOnClose = false;
        if (TfrmModel* model = Window->FModelWindow())
            Window->FModelSaveClose(model, true);
        Window.reset();
        kfgSetMainServices(nullptr);
    }

    // Closes the model (without writing: nothing the benchmark did is kept) and opens it again from
    // its node, painted once.
    void open()
    {
        if (TfrmModel* model = Window->FModelWindow()) {
            model->Changed = false;
            Window->FModelSaveClose(model, true);
        }
        Window->treProcessExplorer->setCurrentItem(Node);
        if (!Window->ExplorerServices.ProcessExplorer.cNodeSelect(Node) || !Window->FModelOpen(QStringLiteral("M1"), true))
            costBroken("model not opened");
        Model = Window->FModelWindow();
        if (!Model || !Model->LockHeld)
            costBroken("model opened read-only");
        Canvas = Model->findChild<QWidget*>(QStringLiteral("pnlCanvas"));
        if (!Canvas)
            costBroken("no canvas");
        Window->activateWindow();
        QApplication::setActiveWindow(Window.get());
        QApplication::processEvents();
        Canvas->repaint();
        // What the window does once the model shows (the history's first picture) is done before
        // the first command, as a person's first click comes after it.
        QApplication::processEvents();
    }

    // The tasks of the block of pColumns x pRows from the second column and row on, selected as a
    // rubber band selects them, copied by the command; the selection shown, as the band leaves it.
    void selectAndCopy(int pColumns, int pRows)
    {
        Model->FDeselectAll();
        const QPoint from(48 + kCostStepX - 16, 48 + kCostStepY - 16);
        Model->FSelectInRect(QRect(from, QPoint(from.x() + (pColumns - 1) * kCostStepX + 184,
                                                from.y() + (pRows - 1) * kCostStepY + 104)),
                             true, false, false);
        Model->FCxnSelectByEnds();
        Model->cInvalidate();
        Window->FUpdateActions();
        trigger("actEditCopy");
        if (Window->EditorServices.ObjDataCount != pColumns * pRows)
            costBroken("the copy did not take the block");
        Canvas->repaint();
    }

    // The canvas's middle, where the pointer rests, in client pixels.
    QPoint middle() const { return QPoint(Canvas->width() / 2, Canvas->height() / 2); }
    void pointerAtMiddle()
    {
        const QPoint at = Canvas->mapToGlobal(middle());
        Model->CursorScreenPos = [at] { return at; };
    }

    // The sidebar's button of the task, pressed and released as a person clicks it: the window
    // waits for the click that places the task.
    void armTask()
    {
        QToolButton* task = nullptr;
        for (QToolButton* button : Window->SidebarButtons)
            if (button && button->isVisible() && button->property("Tag").toInt() == 190)
                task = button;
        if (!task)
            costBroken("no task on the sidebar");
        Window->btnModeObjectMouseDown(task, Qt::LeftButton);
        if (Window->Services.EditMode != 3)
            costBroken("the sidebar's task was not armed");
    }

    void trigger(const char* pAction)
    {
        QAction* action = Window->cAction(QLatin1String(pAction));
        if (!action || !action->isEnabled()) {
            std::fprintf(stderr, "%s not available\n", pAction);
            costBroken("command not available");
        }
        action->trigger();
    }
};

CostWorld& costWorld(int pObjects)
{
    CostWorld& world = vimoBenchKept<CostWorld>(pObjects, [&] { return std::make_unique<CostWorld>(pObjects); });
    kfgSetMainServices(&world.Window->Services);
    kfgSetEditorServices(&world.Window->EditorServices);
    kfgSetExplorerServices(&world.Window->ExplorerServices);
    return world;
}

template <typename Command>
double costMs(Command&& pCommand)
{
    const auto start = std::chrono::steady_clock::now();
    pCommand();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double costMedian(std::vector<double> pValues)
{
    if (pValues.empty())
        return 0;
    std::sort(pValues.begin(), pValues.end());
    const size_t middle = pValues.size() / 2;
    return pValues.size() % 2 ? pValues[middle] : (pValues[middle - 1] + pValues[middle]) / 2;
}

// The first of the figures of each opening and the median of the others.
struct CostFigures
{
    std::vector<double> First, Next;
    void add(int pRound, double pMs) { (pRound == 0 ? First : Next).push_back(pMs); }
    void report(benchmark::State& pState, const char* pName) const
    {
        if (First.empty())
            return;
        pState.counters[std::string("First") + pName] = costMedian(First);
        pState.counters[pName] = costMedian(Next);
    }
};

// Five commands an opening; VIMO_BENCH_COST_ROUNDS asks for more, for a profile of the commands.
int costRounds()
{
    const int asked = qEnvironmentVariableIntValue("VIMO_BENCH_COST_ROUNDS");
    return asked > 0 ? asked : 5;
}

// range(0): tasks; range(1): 0 paste of one task and its Ctrl+Z, 1 the same for a block of 10 x 10
// tasks with their relationships, 5 for one of 20 x 5, 2 the Delete of one task, 3 one step of the
// scroll bar's arrow and its repaint, 4 the same at 12.5 %, 6 the pattern of a gateway with three
// branches with its repaint and its Ctrl+Z, 7 the same for a task from the sidebar, 8 the
// property dialog of a task shown, and saved with a new name.
void BM_CommandCost(benchmark::State& pState)
{
    const int objects = int(pState.range(0));
    const int command = int(pState.range(1));
    CostWorld& world = costWorld(objects);
    CostFigures paste, undo, undoPaint, remove, removePaint, scroll, scrollPaint, made, dialogShown, dialogSaved;
    std::vector<double> openings, zooms, zoomPaints;
    int startX = -1, startY = -1;
    for (auto _ : pState) {
        pState.PauseTiming();
        openings.push_back(costMs([&] { world.open(); }));
        if (startX < 0) {
            startX = world.Model->HorzScrollBar->value();
            startY = world.Model->VertScrollBar->value();
        }
        if (command == 4) {
            // The whole model in view: the zoom with its paint, and the paint after it (the one
            // that files the relationships routed by the first).
            zooms.push_back(costMs([&] {
                world.Window->ModelZoom.FZoomComboSync(12.5);
                world.Window->FZoomToNearestLevel(12.5);
                world.Canvas->repaint();
            }));
            if (world.Model->Zoom != 12.5)
                costBroken("zoom 12.5 not taken");
            zoomPaints.push_back(costMs([&] { world.Canvas->repaint(); }));
        }
        const bool pastes = command <= 1 || command == 5;
        if (pastes) {
            world.selectAndCopy(command == 0 ? 1 : command == 1 ? 10 : 20, command == 0 ? 1 : command == 1 ? 10 : 5);
            world.Window->FUpdateActions();
        }
        pState.ResumeTiming();
        for (int round = 0; round < costRounds(); ++round) {
            if (pastes) {
                const size_t before = world.Model->cObjects().size();
                paste.add(round, costMs([&] {
                    world.trigger("actEditPasteOccurrence");
                    world.Canvas->repaint();
                }));
                const size_t expected = before + size_t(command == 0 ? 1 : 100);
                if (command != 0 && world.Window->EditorServices.CopyBuffer.CopyCxnCount == 0)
                    costBroken("the block was copied without its relationships");
                if (world.Model->cObjects().size() != expected)
                    costBroken("the paste did not make every task");
                world.Window->FUpdateActions();
                undo.add(round, costMs([&] { world.trigger("actEditUndo"); }));
                undoPaint.add(round, costMs([&] { world.Canvas->repaint(); }));
                if (world.Model->cObjects().size() != before)
                    costBroken("the undo did not take the paste back");
                world.Window->FUpdateActions();
            } else if (command == 2) {
                std::vector<comTObj*> tasks = world.Model->cObjects();
                world.Model->FDeselectAll();
                world.Model->FSelectObject(tasks[tasks.size() / 2 + size_t(round) * 7], false);
                world.Window->FUpdateActions();
                world.Canvas->repaint();
                remove.add(round, costMs([&] { world.trigger("actEditClear"); }));
                removePaint.add(round, costMs([&] { world.Canvas->repaint(); }));
                if (world.Model->cObjects().size() != tasks.size() - 1)
                    costBroken("the delete took nothing");
            } else if (command == 6 || command == 7) {
                // The pattern from the canvas menu, or the task from the sidebar, where the
                // pointer rests; its Ctrl+Z apart.
                const size_t before = world.Model->cObjects().size();
                world.pointerAtMiddle();
                if (command == 6) {
                    world.Model->FormContextPopup();
                    QAction* pattern = world.Model->findChild<QAction*>(QStringLiteral("N318"));
                    if (!pattern)
                        costBroken("no pattern of three branches");
                    made.add(round, costMs([&] {
                        pattern->trigger();
                        world.Canvas->repaint();
                    }));
                } else {
                    world.armTask();
                    const QPoint at = world.middle();
                    made.add(round, costMs([&] {
                        world.Model->FormMouseDown(Qt::LeftButton, Qt::NoModifier, at.x(), at.y());
                        world.Model->FormMouseUp(Qt::LeftButton, Qt::NoModifier, at.x(), at.y());
                        world.Canvas->repaint();
                    }));
                }
                if (world.Model->cObjects().size() != before + (command == 6 ? 4 : 1))
                    costBroken("the command did not make its objects");
                world.Window->FUpdateActions();
                undo.add(round, costMs([&] { world.trigger("actEditUndo"); }));
                undoPaint.add(round, costMs([&] { world.Canvas->repaint(); }));
                if (world.Model->cObjects().size() != before)
                    costBroken("the undo did not take the objects back");
                world.Window->FUpdateActions();
            } else if (command == 8) {
                // The dialog of a task in the middle: from the command to the dialog shown, then
                // from its save with a new name to the window repainted.
                std::vector<comTObj*> tasks = world.Model->cObjects();
                comTObj* task = tasks[costMiddleTask(int(tasks.size()), round)];
                world.Model->FDeselectAll();
                world.Model->FSelectObject(task, false);
                world.Model->CurrentObject = task;
                world.Window->FUpdateActions();
                world.Canvas->repaint();
                // Each opening renames the same tasks again: the suffix comes and goes, so that
                // the names keep their length however many openings are asked for.
                const QString name = task->cName.endsWith(QStringLiteral(" b")) ? task->cName.chopped(2)
                                                                                : task->cName + QStringLiteral(" b");
                std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
                bool shown = false;
                QTimer::singleShot(0, [&] {
                    dialogShown.add(round, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now()
                                                                                      - start)
                                               .count());
                    auto* dialog = qobject_cast<TfrmEditObject*>(QApplication::activeModalWidget());
                    if (!dialog)
                        return;
                    shown = true;
                    dialog->edtName->setPlainText(name);
                    start = std::chrono::steady_clock::now();
                    dialog->actSave->trigger();
                });
                world.Model->actObjEditProperties->trigger();
                world.Canvas->repaint();
                dialogSaved.add(round,
                                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
                if (!shown || task->cName != name)
                    costBroken("the dialog did not save the name");
                world.Window->FUpdateActions();
            } else {
                QScrollBar* bar = world.Model->VertScrollBar;
                const int before = bar->value();
                scroll.add(round, costMs([&] { bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); }));
                scrollPaint.add(round, costMs([&] { world.Canvas->repaint(); }));
                if (bar->value() == before)
                    costBroken("the arrow scrolled nothing");
            }
        }
    }
    if (command == 3 || command == 4) {
        // The model keeps the zoom and the scroll position it was closed at: the commands
        // measured after these start where they start when run alone.
        world.Window->ModelZoom.FZoomComboSync(100);
        world.Window->FZoomToNearestLevel(100);
        world.Model->HorzScrollBar->setValue(startX);
        world.Model->VertScrollBar->setValue(startY);
        if (world.Model->Zoom != 100 || world.Model->VertScrollBar->value() != startY)
            costBroken("the view not taken back to where the benchmark began");
    }
    pState.counters["Connectors"] = world.Connectors;
    // The opening with its first paint and what follows it at once (the history's picture).
    pState.counters["OpenMs"] = costMedian(openings);
    if (!zooms.empty()) {
        pState.counters["ZoomMs"] = costMedian(zooms);
        pState.counters["ZoomRepaintMs"] = costMedian(zoomPaints);
    }
    paste.report(pState, "PasteMs");
    undo.report(pState, "UndoMs");
    undoPaint.report(pState, "UndoRepaintMs");
    remove.report(pState, "DeleteMs");
    removePaint.report(pState, "DeleteRepaintMs");
    scroll.report(pState, "ScrollMs");
    scrollPaint.report(pState, "ScrollRepaintMs");
    made.report(pState, command == 6 ? "PatternMs" : "SidebarObjectMs");
    dialogShown.report(pState, "DialogShownMs");
    dialogSaved.report(pState, "DialogSaveMs");
}

void costSizes(benchmark::internal::Benchmark* pBenchmark)
{
    pBenchmark->ArgNames({"objects", "command"});
    for (int objects : {2000, 10000, 50000})
        for (int command : {0, 1, 2, 3, 4, 5, 6, 7, 8})
            pBenchmark->Args({objects, command});
    // The commands that should not grow with the model, on one of 130,000.
    for (int command : {7, 8})
        pBenchmark->Args({130000, command});
    // VIMO_BENCH_COST_OPENINGS asks for more openings, for a profile of the first commands.
    const int openings = qEnvironmentVariableIntValue("VIMO_BENCH_COST_OPENINGS");
    pBenchmark->Iterations(openings > 0 ? openings : 3)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_CommandCost)->Apply(costSizes);

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
