// Commands of a team's repository at the sizes teams reach (BenchRepositoryWorld.h: medium, 1,000
// models, and large, 5,000), each through the program's own command code, on SQLite and on the
// MariaDB server that VIMO_TEST_MYSQL_HOST names (scripts/mariadb-test-server). Each touches the
// same rows at both sizes: what grows from medium to large is what the command costs beyond what
// it touches. PeakMemoryMb is the process's peak resident memory after the command.
//
// Deletions run on a copy of the kept world: a model a round (each a different one of ~150
// objects), a group of 100 models or the 200-model project on a fresh copy each round. The start,
// the report window and Find run in the program itself, started on a copy of the world in a
// program folder of their own (main window offscreen); the report window and Find on a fresh
// program each round, since both keep what they read for the rest of a run.
#include "BenchMain.h"
#include "BenchRepositoryWorld.h"
#include "BenchScaleCopy.h"
#include "BenchModelWorld.h"
#include "BenchScaleHome.h"

#include "account/FormCertifyUser.h"
#include "analysisreport/FormAnalyseReport.h"
#include "analysisreport/FormWizardProcess.h"
#include "diagram/comTObj.h"
#include "editor/kfgNameUniqueness.h"
#include "app/FormMDI.h"
#include "core/kClassMainServices.h"
#include "editor/TfrmModel.h"
#include "explorer/FormFind.h"
#include "explorer/FormProjectTree.h"
#include "maintenance/FormDelete.h"
#include "maintenance/kClassDefrag.h"
#include "platform/AdoQuery.h"
#include "platform/AdoStatementWatch.h"
#include "support/TcpStallProxy.h"
#include "repairs/kClassObjConsolidate.h"
#include "repository/kfgRecords.h"
#include "util/kClassNameKeys.h"
#include "repository/kClassAdoNative.h"
#include "security/kSecurityNames.h"
#include "util/kfgFolders.h"
#include "util/kfgSettings.h"

#include <benchmark/benchmark.h>
#include <atomic>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProcess>
#include <QProgressBar>
#include <QRadioButton>
#include <QSqlError>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

// First-level models of the first project with no sub-level, of 130 to 170 objects.
QStringList scaleDeletableModels()
{
    QStringList ids;
    for (int m = 0; m < 600; ++m) {
        const BenchWorldModel shape = BenchWorldShape::model(0, m);
        const int inGroup = m % BenchWorldShape::kModelsPerGroup;
        if (inGroup >= 20 && inGroup < 80 && shape.Objects >= 130 && shape.Objects <= 170)
            ids << BenchWorldIds::model(0, m);
    }
    return ids;
}

void scaleCounters(benchmark::State& pState)
{
    pState.counters["PeakMemoryMb"] = benchmark::Counter(benchPeakMemoryMb());
}

// The explorer's "Borrar modelo" of a first-level model without sub-levels: the deletion
// dialog's run as the explorer sets it up.
void BM_DeleteModel(benchmark::State& pState, ScaleEngine pEngine)
{
    ScaleCopy* copy = scaleCopy(pState, pEngine);
    if (!copy)
        return;
    static QStringList models = scaleDeletableModels();
    kClassMainServices& services = *copy->Services;
    for (auto _ : pState) {
        if (models.isEmpty()) {
            vimoBenchFail(pState, "no model left to delete");
            return;
        }
        const QString model = models.takeFirst();
        TfrmDelete dialog;
        dialog.FSetQueries(&services.qryExclusive, &services.qryPrintAux);
        dialog.FSetModel(model, QStringLiteral("''"));
        dialog.FExecute();
        if (!dialog.FDeleteOK) {
            vimoBenchFail(pState, "the model was not deleted: " + model.toStdString());
            return;
        }
    }
    scaleCounters(pState);
}

// A group of 100 models, or the second project (200 models), on a fresh copy each round.
void scaleDeleteWhole(benchmark::State& pState, ScaleEngine pEngine, bool pProject)
{
    ScaleCopy* copy = scaleCopy(pState, pEngine);
    if (!copy)
        return;
    for (auto _ : pState) {
        pState.PauseTiming();
        if (!copy->fresh()) {
            vimoBenchFail(pState, copy->Problem.toStdString());
            return;
        }
        kClassMainServices& services = *copy->Services;
        TfrmDelete dialog;
        dialog.FSetQueries(&services.qryExclusive, &services.qryPrintAux);
        if (pProject)
            dialog.FSetProject(BenchWorldIds::project(1));
        else
            dialog.FSetGroup(BenchWorldIds::group(0, 1));
        pState.ResumeTiming();
        dialog.FExecute();
        if (!dialog.FDeleteOK) {
            vimoBenchFail(pState, "the deletion failed");
            return;
        }
    }
    scaleCounters(pState);
    copy->keep(pProject ? "delete-project" : "delete-group");
    // The next benchmark finds the world whole.
    copy->fresh();
}

void BM_DeleteGroup(benchmark::State& pState, ScaleEngine pEngine)
{
    scaleDeleteWhole(pState, pEngine, false);
}

void BM_DeleteProject(benchmark::State& pState, ScaleEngine pEngine)
{
    scaleDeleteWhole(pState, pEngine, true);
}

// The floor of a defragmentation: the rows its four steps join, read plainly through the same
// indexes (the project's occurrences with their definitions, and its definitions with the models
// that show them), in ms. Beside the command at both sizes it tells what grows with the repository
// in any read of those rows from what the command adds.
double scaleDefragFloorMs(QSqlDatabase pDatabase, const QString& pProject, QString& pProblem)
{
    static const char* const reads[] = {
        "SELECT COUNT(d.GroupID) FROM dbGroup g INNER JOIN dbModel m ON m.GroupID=g.GroupID"
        " INNER JOIN dbObjectOcc o ON o.ModelID=m.ModelID INNER JOIN dbObject d ON d.ObjectID=o.ObjectID WHERE g.DatabaseID=?",
        "SELECT COUNT(d.GroupID) FROM dbGroup g INNER JOIN dbModel m ON m.GroupID=g.GroupID"
        " INNER JOIN dbConnectorOcc o ON o.ModelID=m.ModelID INNER JOIN dbConnector d ON d.ConnectorID=o.ConnectorID"
        " WHERE g.DatabaseID=?",
        "SELECT COUNT(m.GroupID) FROM dbGroup g INNER JOIN dbObject d ON d.GroupID=g.GroupID"
        " INNER JOIN dbObjectOcc o ON o.ObjectID=d.ObjectID INNER JOIN dbModel m ON m.ModelID=o.ModelID WHERE g.DatabaseID=?",
        "SELECT COUNT(m.GroupID) FROM dbGroup g INNER JOIN dbConnector d ON d.GroupID=g.GroupID"
        " INNER JOIN dbConnectorOcc o ON o.ConnectorID=d.ConnectorID INNER JOIN dbModel m ON m.ModelID=o.ModelID"
        " WHERE g.DatabaseID=?",
    };
    QElapsedTimer timer;
    timer.start();
    for (const char* read : reads) {
        QSqlQuery query(pDatabase);
        query.prepare(QLatin1String(read));
        query.bindValue(0, pProject);
        if (!query.exec() || !query.next() || query.value(0).toLongLong() == 0) {
            pProblem = query.lastError().text().isEmpty() ? QStringLiteral("no rows read") : query.lastError().text();
            return -1;
        }
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

// The defragmentation of the 600-model project; FloorMs is scaleDefragFloorMs's, Ratio the
// command over it.
void BM_Defragment(benchmark::State& pState, ScaleEngine pEngine)
{
    ScaleCopy* copy = scaleCopy(pState, pEngine);
    if (!copy)
        return;
    double commandMs = 0;
    for (auto _ : pState) {
        QElapsedTimer timer;
        timer.start();
        kClassDefrag defrag;
        defrag.cSetControls(&copy->Services->qryMain, nullptr);
        if (!defrag.cDefragment(BenchWorldIds::project(0))) {
            vimoBenchFail(pState, "the defragmentation failed");
            return;
        }
        commandMs += double(timer.nsecsElapsed()) / 1e6;
    }
    const qint64 rounds = std::max<qint64>(1, pState.iterations());
    double floorMs = 0;
    QString problem;
    for (qint64 round = 0; round < rounds; ++round) {
        const double ms = scaleDefragFloorMs(copy->Services->pConnection->database(), BenchWorldIds::project(0), problem);
        if (ms < 0) {
            vimoBenchFail(pState, "the floor's read failed: " + problem.toStdString());
            return;
        }
        floorMs += ms;
    }
    pState.counters["FloorMs"] = benchmark::Counter(floorMs / double(rounds));
    pState.counters["Ratio"] = benchmark::Counter(floorMs > 0 ? commandMs / floorMs : 0);
    scaleCounters(pState);
    copy->keep("defragment");
}

// The program's start, up to the explorer shown with every project.
void BM_StartToExplorer(benchmark::State& pState, ScaleEngine pEngine)
{
    ScaleHome* home = scaleHome(pState, pEngine);
    if (!home)
        return;
    for (auto _ : pState) {
        QString problem;
        std::unique_ptr<TfrmMDI> window = scaleStart(*home, problem);
        if (!window) {
            vimoBenchFail(pState, problem.toStdString());
            break;
        }
        pState.PauseTiming();
        window->close();
        window.reset();
        if (!home->clearPresence()) {
            vimoBenchFail(pState, home->Problem.toStdString());
            break;
        }
        pState.ResumeTiming();
    }
    // The one update of the home's copy before the first start (not measured above).
    pState.counters["FirstUpdateMs"] = benchmark::Counter(home->UpdateMs);
    scaleCounters(pState);
}

// Rounds of a command the program opens once per run, each on a fresh program with the first
// project selected: pArm sets up what answers the command's windows (pausing the timing once the
// command has shown what is measured), then the command's action runs from the clock's start;
// pSeen gives what the round missed, empty when it saw what it must.
void scaleFirstProjectRounds(benchmark::State& pState, ScaleEngine pEngine, const QString& pAction,
                             const std::function<void(const QElapsedTimer&)>& pArm,
                             const std::function<std::string()>& pSeen)
{
    ScaleHome* home = scaleHome(pState, pEngine);
    if (!home)
        return;
    for (auto _ : pState) {
        pState.PauseTiming();
        std::unique_ptr<TfrmMDI> window = scaleOnFirstProject(pState, *home);
        if (!window)
            return;
        QElapsedTimer clock;
        pArm(clock);
        pState.ResumeTiming();
        clock.start();
        window->cAction(pAction)->trigger();
        const std::string missed = pSeen();
        if (!missed.empty()) {
            vimoBenchFail(pState, missed);
            return;
        }
        scaleEndRound(pState, *home, window);
        pState.ResumeTiming();
    }
    scaleCounters(pState);
}

// "Procesos" over the first project (600 models), the first time in the run: from the command
// to the report window shown, before any report is run. WizardMs is the time to the report
// wizard shown over it, which the window opens after the half second its timer waits;
// RelationshipsMs the click on the wizard's relationship report then, which loads the
// relationship-type list and its hints.
void BM_ProcessReportWindow(benchmark::State& pState, ScaleEngine pEngine)
{
    double wizardMs = 0, relationshipsMs = 0;
    bool reportShown = false, wizardShown = false;
    scaleFirstProjectRounds(
        pState, pEngine, QStringLiteral("actReportProcess"),
        [&](const QElapsedTimer& pClock) {
            reportShown = wizardShown = false;
            const QElapsedTimer* clock = &pClock;  // the round's, alive while its command runs
            scaleWhenShown<TfrmAnalyseReport>([&, clock](TfrmAnalyseReport* pReport) {
                if (!pReport)
                    return;
                reportShown = true;
                pState.PauseTiming();
                scaleWhenShown<TfrmWizardProcess>([&, clock, pReport](TfrmWizardProcess* pWizard) {
                    wizardMs += double(clock->elapsed());
                    wizardShown = pWizard != nullptr;
                    if (pWizard) {
                        QElapsedTimer relationships;
                        relationships.start();
                        pWizard->rdbReportTypeCxn->click();
                        relationshipsMs += double(relationships.elapsed());
                        if (pWizard->clbCxnType->count() == 0)
                            wizardShown = false;
                        pWizard->actClose->trigger();
                    }
                    QTimer::singleShot(0, pReport, [pReport] { pReport->actSystemClose->trigger(); });
                }, 60000);
            });
        },
        [&] {
            return reportShown && wizardShown ? std::string()
                                              : std::string("the report window, its wizard or its relationship types were not shown");
        });
    const double rounds = double(std::max<benchmark::IterationCount>(1, pState.iterations()));
    pState.counters["WizardMs"] = benchmark::Counter(wizardMs / rounds);
    pState.counters["RelationshipsMs"] = benchmark::Counter(relationshipsMs / rounds);
}

// The run of the wizard's default report over the first project (600 models): the object report
// with the wizard's default columns, from "Construir reporte" clicked in the wizard the report
// window opened over the project, up to the report's rows in the window's grid. Rows is the
// record count the window shows.
void BM_ProcessReportRun(benchmark::State& pState, ScaleEngine pEngine)
{
    double rows = 0;
    bool ran = false;
    scaleFirstProjectRounds(
        pState, pEngine, QStringLiteral("actReportProcess"),
        [&](const QElapsedTimer&) {
            ran = false;
            scaleWhenShown<TfrmAnalyseReport>([&](TfrmAnalyseReport* pReport) {
                if (!pReport)
                    return;
                pState.PauseTiming();
                scaleWhenShown<TfrmWizardProcess>([&, pReport](TfrmWizardProcess* pWizard) {
                    if (!pWizard) {
                        QTimer::singleShot(0, pReport, [pReport] { pReport->actSystemClose->trigger(); });
                        return;
                    }
                    // The grid is read once the window is the modal one again, the wizard gone, and
                    // shows the report (a poll during the run finds it still hidden or the run's
                    // progress still shown).
                    auto deadline = std::make_shared<QDeadlineTimer>(300000);
                    auto waitGrid = std::make_shared<std::function<void()>>();
                    *waitGrid = [&, pReport, deadline, waitGrid] {
                        scaleWhenShown<TfrmAnalyseReport>([&, pReport, deadline, waitGrid](TfrmAnalyseReport* pShown) {
                            const bool running = !pReport->pnlGrid->isVisible() || pReport->barExecution->isVisible();
                            if (pShown == pReport && running && !deadline->hasExpired()) {
                                (*waitGrid)();
                                return;
                            }
                            pState.PauseTiming();
                            ran = pShown == pReport && pReport->pnlGrid->isVisible();
                            rows = pReport->pnlRecordCount->text().toDouble();
                            *waitGrid = nullptr;  // the cycle through its own captures ends here
                            QTimer::singleShot(0, pReport, [pReport] { pReport->actSystemClose->trigger(); });
                        }, 300000);
                    };
                    (*waitGrid)();
                    pState.ResumeTiming();
                    pWizard->btnOpen->click();
                }, 60000);
            });
        },
        [&] { return ran && rows > 0 ? std::string() : std::string("the report's rows were not shown"); });
    pState.counters["Rows"] = benchmark::Counter(rows);
}

// A left click of a person at pAt in pWidget: the press and the release, each handled before
// the call returns.
void scaleClickAt(QWidget* pWidget, const QPoint& pAt)
{
    const QPointF at(pAt);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, at, pWidget->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pWidget, &click);
    }
}

// The click on a radio button's circle, in ms up to its handler's end.
double scaleClickRadio(QRadioButton* pRadio)
{
    QElapsedTimer clock;
    clock.start();
    scaleClickAt(pRadio, QPoint(8, pRadio->height() / 2));
    return double(clock.nsecsElapsed()) / 1e6;
}

// The click on the check box of a list's row, in ms up to its handler's end.
double scaleClickCheck(QListWidget* pList, int pRow)
{
    QListWidgetItem* item = pList->item(pRow);
    pList->scrollToItem(item);
    QStyleOptionViewItem option;
    option.initFrom(pList);
    option.rect = pList->visualItemRect(item);
    option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = item->text();
    const QRect box = pList->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, pList);
    QElapsedTimer clock;
    clock.start();
    scaleClickAt(pList->viewport(), box.center());
    return double(clock.nsecsElapsed()) / 1e6;
}

double scaleClickButton(QToolButton* pButton)
{
    QElapsedTimer clock;
    clock.start();
    scaleClickAt(pButton, pButton->rect().center());
    return double(clock.nsecsElapsed()) / 1e6;
}

// With VIMO_BENCH_WIZARD_STATEMENTS=1, every statement each click of the wizard sends, with its
// time, goes to the standard error after the click (the diagnostic of a slow click).
class ScaleClickStatements
{
public:
    ScaleClickStatements() : mOn(qEnvironmentVariableIntValue("VIMO_BENCH_WIZARD_STATEMENTS") == 1)
    {
        if (mOn)
            adoSetStatementObserver([this](const AdoStatementEvent& pEvent) {
                if (pEvent.Returned)
                    mSeen.emplace_back(double(pEvent.Nanoseconds) / 1e6, pEvent.Text);
            });
    }
    ~ScaleClickStatements()
    {
        if (mOn)
            adoSetStatementObserver(nullptr);
    }
    // The click's name and time, then its twelve slowest statements; forgets them.
    void cPrint(const char* pClick, double pMs)
    {
        if (!mOn)
            return;
        std::sort(mSeen.begin(), mSeen.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        double total = 0;
        for (const auto& seen : mSeen)
            total += seen.first;
        std::fprintf(stderr, "== %s: %.1f ms, %zu statements, %.1f ms in them\n", pClick, pMs, mSeen.size(), total);
        for (size_t i = 0; i < mSeen.size() && i < 12; ++i)
            std::fprintf(stderr, "  %8.2f  %s\n", mSeen[i].first, qPrintable(mSeen[i].second.left(400)));
        mSeen.clear();
    }
    void cForget() { mSeen.clear(); }

private:
    bool mOn = false;
    std::vector<std::pair<double, QString>> mSeen;
};

// Whether every relationship type of the wizard's list has its hint, the event loop running
// until then (at most pWithin ms); the longest any one turn of the loop took goes to pLongestMs.
bool scaleWaitHints(TfrmWizardProcess* pWizard, int pWithin, double& pLongestMs)
{
    QDeadlineTimer deadline(pWithin);
    const auto ready = [pWizard] {
        if (pWizard->CxnTypeHint.size() != pWizard->clbCxnType->count())
            return false;
        for (const QString& hint : std::as_const(pWizard->CxnTypeHint))
            if (!hint.contains(QStringLiteral("   - ")))
                return false;
        return true;
    };
    while (!ready() && !deadline.hasExpired()) {
        QElapsedTimer turn;
        turn.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        pLongestMs = std::max(pLongestMs, double(turn.nsecsElapsed()) / 1e6);
    }
    return ready();
}

// The explorer's row of the model named pName of the project selected, clicked as a person
// selects it (the rows above it opened), which opens the model; false when the explorer did not
// select it.
bool scaleSelectModel(TfrmMDI& pWindow, const QString& pName, const QString& pModelId)
{
    // The explorer takes no second click within half a second of the one before.
    QDeadlineTimer pause(600);
    while (!pause.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const QList<QTreeWidgetItem*> found =
        pWindow.treProcessExplorer->findItems(pName, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.size() != 1) {
        return false;
    }
    for (QTreeWidgetItem* above = found.front()->parent(); above; above = above->parent())
        above->setExpanded(true);
    pWindow.treProcessExplorer->scrollToItem(found.front());
    QCoreApplication::processEvents();
    // On the icon: a model's row answers only on its icon and text.
    const QRect row = pWindow.treProcessExplorer->visualItemRect(found.front());
    scaleClickAt(pWindow.treProcessExplorer->viewport(), QPoint(row.left() + 8, row.center().y()));
    QCoreApplication::processEvents();
    return pWindow.ExplorerServices.ProcessExplorer.ModelID == pModelId;
}

// Every choice and scope click of the report wizard, by a person's clicks, opened by "Procesos"
// over the first model of the first project's second group (it has a sub-level), the first time
// in the run; each counter is one click in ms, from the press to its handler's end:
//   Obj/Cxn + Project, Group, ModelList, Model: the four scopes under the object report and under
//   the relationship report (ObjProject first, from the single model the wizard opens on);
//   CxnChoice: "Relaciones" chosen over the whole project, which loads the relationship types;
//   HintsMs: from that click until every relationship type has its hint, the window answering
//   meanwhile (LongestStepMs: the longest turn of its event loop then);
//   ModelType, AllModelTypes: a model type's check and "select all" under the relationship
//   report; ObjChoice: "Objetos" again; ObjectType: one object type checked over the whole
//   project, which loads the single objects of that type.
// With pAhead ("...Ahead"), "Relaciones" is chosen once the window has read the project's
// relationship types behind the object report, as after a person's look at the window: AheadMs
// from the project's click until then (AheadLongestStepMs: the longest turn of its event loop).
// With pMidwayMs ("...Midway"), "Relaciones" is chosen after the window was left alone for that
// long after the project's click, as a person's next click comes, mostly before the reading ahead
// has ended. The time is the whole sequence.
void BM_ProcessReportWizard(benchmark::State& pState, ScaleEngine pEngine, bool pAhead, int pMidwayMs = 0)
{
    ScaleHome* home = scaleHome(pState, pEngine);
    if (!home)
        return;
    std::map<std::string, double> sums;
    std::string missed;
    const QString modelName = QStringLiteral("Proceso 0-100");
    const QString modelId = BenchWorldIds::model(0, 100);
    for (auto _ : pState) {
        pState.PauseTiming();
        std::unique_ptr<TfrmMDI> window = scaleOnFirstProject(pState, *home);
        if (!window)
            return;
        if (!scaleSelectModel(*window, modelName, modelId)) {
            vimoBenchFail(pState, "the explorer did not select the model");
            scaleEndRound(pState, *home, window);
            return;
        }
        missed.clear();
        scaleWhenShown<TfrmAnalyseReport>([&](TfrmAnalyseReport* pReport) {
            if (!pReport) {
                missed = "the report window was not shown";
                return;
            }
            scaleWhenShown<TfrmWizardProcess>([&, pReport](TfrmWizardProcess* pWizard) {
                if (!pWizard || !pWizard->rdbModelSingle->isChecked()) {
                    missed = "the wizard was not shown on the model";
                    QTimer::singleShot(0, pReport, [pReport] { pReport->actSystemClose->trigger(); });
                    return;
                }
                pState.ResumeTiming();
                std::map<std::string, double> round;
                double longest = 0;
                ScaleClickStatements statements;
                statements.cForget();
                round["ObjProject"] = scaleClickRadio(pWizard->rdbDatabase);
                statements.cPrint("ObjProject", round["ObjProject"]);
                if (pAhead) {
                    QElapsedTimer ahead;
                    ahead.start();
                    double aheadLongest = 0;
                    while (pWizard->FCxnTypesAheadPending() && ahead.elapsed() < 300000) {
                        QElapsedTimer turn;
                        turn.start();
                        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                        aheadLongest = std::max(aheadLongest, double(turn.nsecsElapsed()) / 1e6);
                    }
                    if (pWizard->FCxnTypesAheadPending())
                        missed = "the project's relationship types were not read ahead";
                    round["AheadMs"] = double(ahead.nsecsElapsed()) / 1e6;
                    round["AheadLongestStepMs"] = aheadLongest;
                    statements.cPrint("Ahead", round["AheadMs"]);
                } else if (pMidwayMs > 0) {
                    QDeadlineTimer alone(pMidwayMs);
                    while (!alone.hasExpired())
                        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                    round["MidwayPending"] = pWizard->FCxnTypesAheadPending() ? 1 : 0;
                    statements.cForget();
                }
                QElapsedTimer hints;
                hints.start();
                round["CxnChoice"] = scaleClickRadio(pWizard->rdbReportTypeCxn);
                statements.cPrint("CxnChoice", round["CxnChoice"]);
                if (!scaleWaitHints(pWizard, 300000, longest))
                    missed = "the relationship types' hints were not shown";
                round["HintsMs"] = double(hints.nsecsElapsed()) / 1e6;
                round["LongestStepMs"] = longest;
                statements.cPrint("Hints", round["HintsMs"]);
                round["CxnGroup"] = scaleClickRadio(pWizard->rdbGroup);
                statements.cPrint("CxnGroup", round["CxnGroup"]);
                round["CxnModelList"] = scaleClickRadio(pWizard->rdbModelList);
                statements.cPrint("CxnModelList", round["CxnModelList"]);
                round["CxnModel"] = scaleClickRadio(pWizard->rdbModelSingle);
                statements.cPrint("CxnModel", round["CxnModel"]);
                round["CxnProject"] = scaleClickRadio(pWizard->rdbDatabase);
                statements.cPrint("CxnProject", round["CxnProject"]);
                round["ModelType"] = scaleClickCheck(pWizard->clbModType, 0);
                statements.cPrint("ModelType", round["ModelType"]);
                round["AllModelTypes"] = scaleClickButton(pWizard->btnSelectAllModel);
                statements.cPrint("AllModelTypes", round["AllModelTypes"]);
                if (pWizard->clbCxnType->count() < 2)
                    missed = "the project's relationship types were not listed";
                round["ObjChoice"] = scaleClickRadio(pWizard->rdbReportTypeObj);
                statements.cPrint("ObjChoice", round["ObjChoice"]);
                round["ObjGroup"] = scaleClickRadio(pWizard->rdbGroup);
                statements.cPrint("ObjGroup", round["ObjGroup"]);
                round["ObjModelList"] = scaleClickRadio(pWizard->rdbModelList);
                statements.cPrint("ObjModelList", round["ObjModelList"]);
                round["ObjModel"] = scaleClickRadio(pWizard->rdbModelSingle);
                statements.cPrint("ObjModel", round["ObjModel"]);
                statements.cPrint("ObjProject again", scaleClickRadio(pWizard->rdbDatabase));
                const int tasks = int(pWizard->ObjTypeCode.indexOf(190));
                if (tasks < 0)
                    missed = "the project's object types were not listed";
                else {
                    round["ObjectType"] = scaleClickCheck(pWizard->clbObjType, tasks);
                    statements.cPrint("ObjectType", round["ObjectType"]);
                }
                if (tasks >= 0 && pWizard->cboSingleObject->count() < 2)
                    missed = "the single objects were not listed";
                pState.PauseTiming();
                for (const auto& [name, ms] : round)
                    sums[name] += ms;
                statements.cForget();
                pWizard->actClose->trigger();
                QTimer::singleShot(0, pReport, [pReport] { pReport->actSystemClose->trigger(); });
            }, 60000);
        });
        window->cAction(QStringLiteral("actReportProcess"))->trigger();
        if (!missed.empty()) {
            vimoBenchFail(pState, missed);
            scaleEndRound(pState, *home, window);
            return;
        }
        scaleEndRound(pState, *home, window);
        pState.ResumeTiming();
    }
    const double rounds = double(std::max<benchmark::IterationCount>(1, pState.iterations()));
    for (const auto& [name, sum] : sums)
        pState.counters[name] = benchmark::Counter(sum / rounds);
}

// Find over the first project, the first time in the run: the dialog opened by its command, the
// name typed and "Buscar objetos" clicked, up to its two results shown. OpenMs is the part up to
// the dialog shown.
void BM_FindByName(benchmark::State& pState, ScaleEngine pEngine)
{
    double openMs = 0;
    int results = -1;
    scaleFirstProjectRounds(
        pState, pEngine, QStringLiteral("actEditFind"),
        [&](const QElapsedTimer& pClock) {
            results = -1;
            const QElapsedTimer* clock = &pClock;  // the round's, alive while its command runs
            scaleWhenShown<TfrmEditFind>([&, clock](TfrmEditFind* pFind) {
                if (!pFind)
                    return;
                openMs += double(clock->elapsed());
                pFind->edtFilterText->setText(BenchWorldIds::findName());
                pFind->btnFind->click();
                results = pFind->QuantResults;
                pState.PauseTiming();
                pFind->actClose->trigger();
            });
        },
        [&] { return results == 2 ? std::string() : "the find did not show its two results: " + std::to_string(results); });
    pState.counters["OpenMs"] = benchmark::Counter(openMs / double(std::max<benchmark::IterationCount>(1, pState.iterations())));
}

// The milliseconds of the machine's monotonic clock, which every process reads alike.
qint64 scaleSteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The occurrences of a copy as the program writes them: each of its definition's type, with the
// colours its type has in the methodology, as a placed object takes them, and the border style
// the model's save writes from the type's effects. The kept world gives its shared definitions'
// occurrences no type and every occurrence no colour (-1) and no border style, so that a theme
// there skips a third of the rows and rewrites every other whatever it changes.
bool scaleTypeOccurrences(ScaleCopy& pCopy, QString& pProblem)
{
    const QString style = QStringLiteral("CASE WHEN t.DrawShadow <> 0 AND t.Draw3D <> 0 THEN 1 WHEN t.DrawShadow <> 0 THEN 2 "
                                         "WHEN t.Draw3D <> 0 THEN 3 ELSE 4 END");
    const QString sql =
        pCopy.Engine == ScaleEngine::SQLite
            ? QStringLiteral("UPDATE dbObjectOcc SET ObjectOccType = d.ObjectType, Color = t.Color, ColorLaneHead = t.ColorLaneHead, "
                             "BorderColor = t.BorderColor, BorderStyle = %1 FROM dbObject d, dbObjectType t "
                             "WHERE d.ObjectID = dbObjectOcc.ObjectID AND t.ObjectType = d.ObjectType")
                  .arg(style)
            : QStringLiteral("UPDATE dbObjectOcc o STRAIGHT_JOIN dbObject d ON d.ObjectID = o.ObjectID STRAIGHT_JOIN dbObjectType t "
                             "ON t.ObjectType = d.ObjectType SET o.ObjectOccType = d.ObjectType, o.Color = t.Color, "
                             "o.ColorLaneHead = t.ColorLaneHead, o.BorderColor = t.BorderColor, o.BorderStyle = %1")
                  .arg(style);
    QSqlQuery query(pCopy.Services->pConnection->database());
    if (!query.exec(sql)) {
        pProblem = QStringLiteral("the occurrences could not be typed: ") + query.lastError().text();
        return false;
    }
    query.exec(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectOccType IS NULL OR ObjectOccType = 0"));
    if (!query.next() || query.value(0).toLongLong() != 0) {
        pProblem = QStringLiteral("occurrences of no type are left");
        return false;
    }
    return true;
}

// The theme's own copy of the kept world, its occurrences typed (scaleTypeOccurrences): the
// other commands' copy keeps the world's rows as they are.
ScaleCopy* scaleThemeCopy(benchmark::State& pState, ScaleEngine pEngine)
{
    static std::unique_ptr<ScaleCopy> copy;
    static const bool released = [] {
        vimoBenchReleases().push_back([] { copy.reset(); });
        return true;
    }();
    (void)released;
    const BenchWorldSize size = scaleSize(pState);
    if (!copy || copy->Engine != pEngine || copy->Size != size) {
        copy.reset();
        copy = std::make_unique<ScaleCopy>(pEngine, size, QStringLiteral("vimo_bench_scale_theme"));
        if (copy->Problem.isEmpty())
            scaleTypeOccurrences(*copy, copy->Problem);
    }
    if (!copy->Problem.isEmpty()) {
        vimoBenchFail(pState, copy->Problem.toStdString());
        return nullptr;
    }
    kfgSetMainServices(copy->Services.get());
    return copy.get();
}

// A colour theme applied to the repository as the methodology editor's theme commands run it,
// on a world whose every occurrence has its type (scaleThemeCopy): "VIMO Legacy" and "VIMO Neo"
// in turn, so that every round restyles the occurrences of every model. FirstMs is the first
// theme, "VIMO Neo", over occurrences that already hold its colours (the methodology's), untimed.
void BM_ColorTheme(benchmark::State& pState, ScaleEngine pEngine)
{
    ScaleCopy* copy = scaleThemeCopy(pState, pEngine);
    if (!copy)
        return;
    kClassVimoDatabase& database = copy->Services->VimoDatabase;
    QElapsedTimer first;
    first.start();
    if (!database.cColorThemeApply(nullptr, true, true)) {
        vimoBenchFail(pState, "the theme was not applied: " + database.ColorTheme.LastError.toStdString());
        return;
    }
    pState.counters["FirstMs"] = benchmark::Counter(double(first.nsecsElapsed()) / 1e6);
    int round = 0;
    for (auto _ : pState) {
        const bool applied = round++ % 2 == 0 ? database.cColorThemeApplyLegacy(nullptr, true, true)
                                              : database.cColorThemeApply(nullptr, true, true);
        if (!applied) {
            vimoBenchFail(pState, "the theme was not applied: " + database.ColorTheme.LastError.toStdString());
            return;
        }
    }
    scaleCounters(pState);
}

// The same theme across a far network: the program's connection reaches the server through the
// tests' relay, which holds every chunk VIMO_BENCH_FAR_DELAY_MS (100 by default) each way, so that
// a round trip takes twice that, as a team's server across a country does. One round of "VIMO
// Legacy" over the copy's occurrences, given "VIMO Neo" first (and given it back after), untimed,
// with the relay's delay off. Statements counts what the run sent, OccurrencesWritten
// the rows it wrote, Windows the windows of occurrences it committed.
void BM_ColorThemeFar(benchmark::State& pState)
{
    ScaleCopy* copy = scaleThemeCopy(pState, ScaleEngine::MariaDB);
    if (!copy)
        return;
    kClassMainServices& services = *copy->Services;
    kClassVimoDatabase& database = services.VimoDatabase;
    AdoConnection& connection = *services.pConnection;
    const QString host = connection.Server();
    const int port = connection.Port();
    vimotest::TcpStallProxy relay(host, port);
    if (!relay.problem().isEmpty()) {
        vimoBenchFail(pState, relay.problem().toStdString());
        return;
    }
    const auto through = [&](const QString& pHost, int pPort) {
        connection.cSetServer(pHost);
        connection.cSetPort(pPort);
        QString problem;
        if (!connection.cOpen(&problem))
            return problem.isEmpty() ? QStringLiteral("the connection did not open") : problem;
        return QString();
    };
    if (const QString problem = through(relay.host(), relay.port()); !problem.isEmpty()) {
        vimoBenchFail(pState, problem.toStdString());
        return;
    }
    // The occurrences hold "VIMO Neo" whatever ran on the copy before (BM_ColorTheme alternates).
    if (!database.cColorThemeApply(nullptr, true, true)) {
        vimoBenchFail(pState, "the copy's colours were not set: " + database.ColorTheme.LastError.toStdString());
        return;
    }
    relay.delay(qEnvironmentVariableIsSet("VIMO_BENCH_FAR_DELAY_MS") ? qEnvironmentVariableIntValue("VIMO_BENCH_FAR_DELAY_MS") : 100);
    std::atomic<qint64> statements{0};
    adoSetStatementObserver([&](const AdoStatementEvent& pEvent) {
        if (!pEvent.Returned && pEvent.Connection == &connection)
            ++statements;
    });
    bool applied = true;
    for (auto _ : pState)
        applied = database.cColorThemeApplyLegacy(nullptr, true, true);
    adoSetStatementObserver({});
    pState.counters["Statements"] = benchmark::Counter(double(statements.load()));
    pState.counters["OccurrencesWritten"] = benchmark::Counter(double(database.ColorTheme.WrittenRows));
    pState.counters["Windows"] = benchmark::Counter(double(database.ColorTheme.WrittenWindows));
    relay.delay(0);
    const QString lastError = database.ColorTheme.LastError;
    const bool restored = database.cColorThemeApply(nullptr, true, true);
    through(host, port);
    if (!applied) {
        vimoBenchFail(pState, "the theme was not applied: " + lastError.toStdString());
        return;
    }
    if (!restored)
        vimoBenchFail(pState, "the copy's colours were not given back");
    scaleCounters(pState);
}

// A first-level model of the first project without a sub-level, of 130 to 170 objects: its
// number in the project.
int scaleSavedModel()
{
    for (int m = 0; m < 600; ++m) {
        const BenchWorldModel shape = BenchWorldShape::model(0, m);
        const int inGroup = m % BenchWorldShape::kModelsPerGroup;
        if (inGroup >= 20 && inGroup < 80 && shape.Objects >= 130 && shape.Objects <= 170)
            return m;
    }
    return 0;
}

// One save another user's program made: when it began and ended, and whether it was written.
struct ScaleOtherSave
{
    qint64 Start = 0, End = 0;
    bool Saved = false;
};

// The lines the other program wrote so far: its saves taken, "ready" and a failure noted.
void scaleReadSaver(QProcess& pSaver, QByteArray& pPending, std::vector<ScaleOtherSave>& pSaves, bool& pReady,
                    QString& pFailure)
{
    pPending += pSaver.readAllStandardOutput();
    for (qsizetype end = pPending.indexOf('\n'); end >= 0; end = pPending.indexOf('\n')) {
        const QString line = QString::fromUtf8(pPending.left(end)).trimmed();
        pPending.remove(0, end + 1);
        const QStringList words = line.split(u' ');
        if (line == QLatin1String("ready"))
            pReady = true;
        else if (words.value(0) == QLatin1String("save") && words.size() >= 4)
            pSaves.push_back({words[1].toLongLong(), words[2].toLongLong(), words[3] == QLatin1String("1")});
        else if (words.value(0) == QLatin1String("failed"))
            pFailure = line;
    }
}

// A colour theme while another user's program saves a model again and again: the other program is
// a process of its own (this benchmark run as "--theme-saver", scaleThemeSaver) on the same copy,
// with a model of 130 to 170 objects of the first project open for editing, moving an object
// and saving it, a save a few tens of milliseconds after the last. The themes alternate as in
// BM_ColorTheme. SlowestSaveMs is the slowest save that ran while a theme ran, SavesBeside how many
// did, SlowestAloneMs the slowest save between the themes, FailedSaves the saves not written.
void BM_ColorThemeBesideSave(benchmark::State& pState, ScaleEngine pEngine)
{
    ScaleCopy* copy = scaleThemeCopy(pState, pEngine);
    if (!copy)
        return;
    kClassVimoDatabase& database = copy->Services->VimoDatabase;
    const int number = scaleSavedModel();
    const QString stop = copy->Folder.filePath(QStringLiteral("saver-stop"));
    QFile::remove(stop);
    QProcess saver;
    saver.setProcessChannelMode(QProcess::SeparateChannels);
    saver.setStandardErrorFile(copy->Folder.filePath(QStringLiteral("saver-err.txt")));
    saver.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--theme-saver"), pEngine == ScaleEngine::SQLite ? QStringLiteral("SQLite") : QStringLiteral("MariaDB"),
                 pEngine == ScaleEngine::SQLite ? copy->Folder.filePath(QStringLiteral("work.db")) : copy->MariaDbName,
                 BenchWorldIds::project(0), BenchWorldIds::group(0, number / BenchWorldShape::kModelsPerGroup),
                 BenchWorldIds::model(0, number), stop});
    std::vector<ScaleOtherSave> saves;
    QByteArray pending;
    bool ready = false;
    QString failure;
    QDeadlineTimer opening(300000);
    while (!ready && failure.isEmpty() && saver.state() != QProcess::NotRunning && !opening.hasExpired()) {
        saver.waitForReadyRead(100);
        scaleReadSaver(saver, pending, saves, ready, failure);
    }
    if (!ready) {
        saver.kill();
        saver.waitForFinished(10000);
        // Its own words when it said none: the end of what it wrote to stderr.
        if (failure.isEmpty()) {
            QFile errors(copy->Folder.filePath(QStringLiteral("saver-err.txt")));
            if (errors.open(QIODevice::ReadOnly))
                failure = QString::fromUtf8(errors.readAll().right(600));
            failure += QStringLiteral(" (exit %1, %2; %3)")
                           .arg(saver.exitCode())
                           .arg(saver.exitStatus() == QProcess::CrashExit ? QStringLiteral("crashed") : QStringLiteral("ended"))
                           .arg(saver.arguments().join(u' '));
        }
        vimoBenchFail(pState, "the other program did not open its model: " + failure.toStdString());
        return;
    }
    // Its first saves alone.
    QThread::msleep(1000);
    std::vector<std::pair<qint64, qint64>> themes;
    int round = 0;
    bool applied = true;
    for (auto _ : pState) {
        const qint64 start = scaleSteadyMs();
        applied = round++ % 2 == 0 ? database.cColorThemeApplyLegacy(nullptr, true, true)
                                   : database.cColorThemeApply(nullptr, true, true);
        themes.emplace_back(start, scaleSteadyMs());
        pState.PauseTiming();
        scaleReadSaver(saver, pending, saves, ready, failure);
        if (!applied)
            break;
        // Saves alone between the themes.
        QThread::msleep(1000);
        scaleReadSaver(saver, pending, saves, ready, failure);
        pState.ResumeTiming();
    }
    QFile(stop).open(QIODevice::WriteOnly);
    saver.waitForFinished(120000);
    scaleReadSaver(saver, pending, saves, ready, failure);
    if (!applied) {
        vimoBenchFail(pState, "the theme was not applied: " + database.ColorTheme.LastError.toStdString());
        return;
    }
    qint64 slowestBeside = 0, slowestAlone = 0;
    int beside = 0, failed = 0;
    for (const ScaleOtherSave& save : saves) {
        failed += save.Saved ? 0 : 1;
        const bool during = std::any_of(themes.begin(), themes.end(), [&](const auto& pTheme) {
            return save.Start < pTheme.second && save.End > pTheme.first;
        });
        if (during) {
            ++beside;
            slowestBeside = std::max(slowestBeside, save.End - save.Start);
        } else {
            slowestAlone = std::max(slowestAlone, save.End - save.Start);
        }
    }
    pState.counters["SlowestSaveMs"] = benchmark::Counter(double(slowestBeside));
    pState.counters["SavesBeside"] = benchmark::Counter(beside);
    pState.counters["SlowestAloneMs"] = benchmark::Counter(double(slowestAlone));
    pState.counters["FailedSaves"] = benchmark::Counter(failed);
    if (beside == 0)
        vimoBenchFail(pState, "no save of the other program ran beside a theme");
}

// Where pAnalysed, SQLite's statistics are made on the copy first (ANALYZE), as a program that
// kept them would have them; false when they could not be.
bool scaleStatistics(benchmark::State& pState, ScaleCopy& pCopy, bool pAnalysed)
{
    if (!pAnalysed)
        return true;
    QSqlQuery analyse(pCopy.Services->pConnection->database());
    if (!analyse.exec(pCopy.Engine == ScaleEngine::SQLite ? QStringLiteral("ANALYZE")
                                                          : QStringLiteral("ANALYZE TABLE dbDatabase, dbGroup, dbModel, dbObject, "
                                                                           "dbObjectOcc, dbConnector, dbConnectorOcc"))) {
        vimoBenchFail(pState, "no statistics: " + analyse.lastError().text().toStdString());
        return false;
    }
    return true;
}

// The last step of a restore, the repair of the audit columns of the restored project's rows,
// over the second project (200 models), all of whose rows have theirs: the cost of finding that
// nothing is to be done. The analysed runs come last, so that no other runs on the statistics.
void scaleAuditRepair(benchmark::State& pState, ScaleEngine pEngine, bool pAnalysed)
{
    ScaleCopy* copy = scaleCopy(pState, pEngine);
    if (!copy || !scaleStatistics(pState, *copy, pAnalysed))
        return;
    for (auto _ : pState)
        if (kfgAdjustPostRestoreBackup(&copy->Services->qryMain, BenchWorldIds::project(1)) != 0) {
            vimoBenchFail(pState, "the repair changed rows or failed");
            return;
        }
    scaleCounters(pState);
}

void BM_RestoreAuditRepair(benchmark::State& pState, ScaleEngine pEngine)
{
    scaleAuditRepair(pState, pEngine, false);
}

void BM_RestoreAuditRepairAnalysed(benchmark::State& pState, ScaleEngine pEngine)
{
    scaleAuditRepair(pState, pEngine, true);
}

// The name consolidation's read of its candidates: every role (type 23) of the first project's
// objects-repository group, as "consolidate the object type" plans them.
void scaleCandidates(benchmark::State& pState, bool pAnalysed)
{
    ScaleCopy* copy = scaleCopy(pState, ScaleEngine::SQLite);
    if (!copy || !scaleStatistics(pState, *copy, pAnalysed))
        return;
    kClassMainServices& services = *copy->Services;
    for (auto _ : pState) {
        kClassObjConsolidate consolidate(&services.qryAux1, &services.qryAux2, BenchWorldIds::repositoryGroup(0));
        consolidate.cPlanObjectType(23);
        if (services.qryAux1.RecordCount() < 100) {
            vimoBenchFail(pState, "the candidates were not read");
            return;
        }
    }
    scaleCounters(pState);
}

void BM_ConsolidationCandidates(benchmark::State& pState)
{
    scaleCandidates(pState, false);
}

void BM_ConsolidationCandidatesAnalysed(benchmark::State& pState)
{
    scaleCandidates(pState, true);
}

// The names a rename of an activity (type 190) of the first project compares with: the
// project's other activities.
void scaleNameRows(benchmark::State& pState, bool pAnalysed)
{
    ScaleCopy* copy = scaleCopy(pState, ScaleEngine::SQLite);
    if (!copy || !scaleStatistics(pState, *copy, pAnalysed))
        return;
    comTObj object;
    object.cObjectID = QStringLiteral("O{RENAMED}");
    object.SetcObjectType(190);
    for (auto _ : pState) {
        kClassNameKeys rows;
        if (!kfgNameUniqueRowsRead(&copy->Services->qryAux1, &object, false, BenchWorldIds::project(0), rows)
            || copy->Services->qryAux1.RecordCount() < 1000) {
            vimoBenchFail(pState, "the project's names were not read");
            return;
        }
    }
    scaleCounters(pState);
}

void BM_NameUniqueRows(benchmark::State& pState)
{
    scaleNameRows(pState, false);
}

void BM_NameUniqueRowsAnalysed(benchmark::State& pState)
{
    scaleNameRows(pState, true);
}

// Rounds of a short statement: twenty at each size.
void scaleStatementSizes(benchmark::internal::Benchmark* pBench)
{
    pBench->ArgName("large")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
}

void scaleStatementMariaDb(benchmark::internal::Benchmark* pBench)
{
    pBench->ArgName("large")->Arg(0);
    if (scaleMariaDbLarge())
        pBench->Arg(1);
    pBench->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
}

void scaleSizes(benchmark::internal::Benchmark* pBench)
{
    scaleRounds(pBench, true, false);
}

void scaleMariaDb(benchmark::internal::Benchmark* pBench)
{
    scaleRounds(pBench, scaleMariaDbLarge(), false);
}

BENCHMARK_CAPTURE(BM_DeleteModel, SQLite, ScaleEngine::SQLite)->Apply(scaleSizes);
BENCHMARK_CAPTURE(BM_DeleteGroup, SQLite, ScaleEngine::SQLite)->Apply(scaleSizes);
BENCHMARK_CAPTURE(BM_DeleteProject, SQLite, ScaleEngine::SQLite)->Apply(scaleSizes);
BENCHMARK_CAPTURE(BM_Defragment, SQLite, ScaleEngine::SQLite)->Apply(scaleSizes);
BENCHMARK_CAPTURE(BM_StartToExplorer, SQLite, ScaleEngine::SQLite)->Apply(scaleSizes);
BENCHMARK_CAPTURE(BM_ProcessReportWindow, SQLite, ScaleEngine::SQLite)->Apply(scaleSizes);
BENCHMARK_CAPTURE(BM_ProcessReportRun, SQLite, ScaleEngine::SQLite)->Apply(scaleSizes);
BENCHMARK_CAPTURE(BM_ProcessReportWizard, SQLite, ScaleEngine::SQLite, false)->Apply(scaleSizes);
BENCHMARK_CAPTURE(BM_ProcessReportWizard, SQLiteAhead, ScaleEngine::SQLite, true)->Apply(scaleSizes);
BENCHMARK_CAPTURE(BM_ProcessReportWizard, SQLiteMidway, ScaleEngine::SQLite, false, 150)->Apply(scaleSizes);
BENCHMARK_CAPTURE(BM_FindByName, SQLite, ScaleEngine::SQLite)->Apply(scaleSizes);
BENCHMARK_CAPTURE(BM_ColorTheme, SQLite, ScaleEngine::SQLite)->Apply(scaleSizes);
BENCHMARK_CAPTURE(BM_ColorThemeBesideSave, SQLite, ScaleEngine::SQLite)->Apply(scaleSizes);
BENCHMARK_CAPTURE(BM_RestoreAuditRepair, SQLite, ScaleEngine::SQLite)->Apply(scaleStatementSizes);
BENCHMARK(BM_ConsolidationCandidates)->Apply(scaleStatementSizes);
BENCHMARK(BM_NameUniqueRows)->Apply(scaleStatementSizes);
BENCHMARK_CAPTURE(BM_RestoreAuditRepairAnalysed, SQLite, ScaleEngine::SQLite)->Apply(scaleStatementSizes);
BENCHMARK(BM_ConsolidationCandidatesAnalysed)->Apply(scaleStatementSizes);
BENCHMARK(BM_NameUniqueRowsAnalysed)->Apply(scaleStatementSizes);
BENCHMARK_CAPTURE(BM_DeleteModel, MariaDB, ScaleEngine::MariaDB)->Apply(scaleMariaDb);
BENCHMARK_CAPTURE(BM_DeleteGroup, MariaDB, ScaleEngine::MariaDB)->Apply(scaleMariaDb);
BENCHMARK_CAPTURE(BM_DeleteProject, MariaDB, ScaleEngine::MariaDB)->Apply(scaleMariaDb);
BENCHMARK_CAPTURE(BM_Defragment, MariaDB, ScaleEngine::MariaDB)->Apply(scaleMariaDb);
BENCHMARK_CAPTURE(BM_StartToExplorer, MariaDB, ScaleEngine::MariaDB)->Apply(scaleMariaDb);
BENCHMARK_CAPTURE(BM_ProcessReportWindow, MariaDB, ScaleEngine::MariaDB)->Apply(scaleMariaDb);
BENCHMARK_CAPTURE(BM_ProcessReportRun, MariaDB, ScaleEngine::MariaDB)->Apply(scaleMariaDb);
BENCHMARK_CAPTURE(BM_ProcessReportWizard, MariaDB, ScaleEngine::MariaDB, false)->Apply(scaleMariaDb);
BENCHMARK_CAPTURE(BM_ProcessReportWizard, MariaDBAhead, ScaleEngine::MariaDB, true)->Apply(scaleMariaDb);
BENCHMARK_CAPTURE(BM_ProcessReportWizard, MariaDBMidway, ScaleEngine::MariaDB, false, 300)->Apply(scaleMariaDb);
BENCHMARK_CAPTURE(BM_FindByName, MariaDB, ScaleEngine::MariaDB)->Apply(scaleMariaDb);
BENCHMARK_CAPTURE(BM_ColorTheme, MariaDB, ScaleEngine::MariaDB)->Apply(scaleMariaDb);
BENCHMARK_CAPTURE(BM_ColorThemeBesideSave, MariaDB, ScaleEngine::MariaDB)->Apply(scaleMariaDb);
BENCHMARK(BM_ColorThemeFar)->ArgName("large")->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_RestoreAuditRepair, MariaDB, ScaleEngine::MariaDB)->Apply(scaleStatementMariaDb);
BENCHMARK_CAPTURE(BM_RestoreAuditRepairAnalysed, MariaDB, ScaleEngine::MariaDB)->Apply(scaleStatementMariaDb);


// The other user's program of BM_ColorThemeBesideSave, run as "--theme-saver <engine> <database or
// file> <project> <group> <model> <stop file>": its main window on the copy, logged in as a user
// of its own, with the model open for editing from its explorer node; then an object moved and
// the model saved, again and again, until the stop file is there. Each save is written to stdout
// as "save <start> <end> <1 when written>", in milliseconds of the monotonic clock; "ready" once
// the model is open, "failed <why>" when it could not be.
int scaleThemeSaver(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const auto say = [](const QString& pLine) {
        std::fprintf(stdout, "%s\n", qPrintable(pLine));
        std::fflush(stdout);
    };
    if (args.size() < 8) {
        say(QStringLiteral("failed arguments"));
        return 2;
    }
    QTemporaryDir home;
    qputenv("VIMO_HOME", home.path().toUtf8());
    const QString project = args[4], group = args[5], modelID = args[6], stop = args[7];
    auto window = std::make_unique<TfrmMDI>();
    kClassMainServices& services = window->Services;
    AdoConnection& connection = *services.pConnection;
    if (args[2] == QLatin1String("MariaDB")) {
        benchOnMariaDb(connection, args[3]);
    } else {
        connection.cSetDriver(AdoDriver::SQLite);
        connection.cSetServer(args[3]);
    }
    QString problem;
    if (!connection.cOpen(&problem)) {
        say(QStringLiteral("failed open ") + problem);
        return 1;
    }
    services.VimoDatabase.cSetConnection(services.pConnection, &services.qryMethod);
    if (!benchLoadServices(services) || !window->FQueriesAttach()) {
        say(QStringLiteral("failed services"));
        return 1;
    }
    services.UserName = QStringLiteral("otro");
    services.MachineName = QStringLiteral("otro-pc");
    window->FMethodologyLoad(&services.qryMethod);
    services.CertifyUser.pQuery = &services.qryAux2;
    services.CurrentUserID = kAdministratorID;
    window->resize(1400, 900);
    window->show();
    for (int wait = 0; wait < 100 && !(window->windowHandle() && window->windowHandle()->isExposed()); ++wait)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    QTreeWidget* tree = window->treProcessExplorer;
    QTreeWidgetItem* projectNode = kfgExplorerNodeAdd(tree, nullptr, 0, project, QStringLiteral("Proyecto"));
    QTreeWidgetItem* groupNode = kfgExplorerNodeAdd(tree, projectNode, 0, group, QStringLiteral("Area"));
    QTreeWidgetItem* modelNode = kfgExplorerNodeAdd(tree, groupNode, 150, modelID, QStringLiteral("Proceso"));
    window->LoadedProjects << project;
    if (!window->ExplorerServices.ProcessExplorer.cNodeSelect(modelNode) || !window->FModelOpen(modelID, true)) {
        say(QStringLiteral("failed model open"));
        return 1;
    }
    TfrmModel* model = window->FModelWindow();
    if (!model || !model->LockHeld || model->cObjects().empty()) {
        say(QStringLiteral("failed model not held"));
        return 1;
    }
    say(QStringLiteral("ready"));
    for (int step = 0; !QFile::exists(stop); ++step) {
        comTObj* object = model->cObjects().front();
        object->Left += step % 2 == 0 ? 16 : -16;
        object->cPositionChanged = true;
        model->Changed = true;
        const qint64 start = scaleSteadyMs();
        const bool saved = model->cDBModelSave();
        say(QStringLiteral("save %1 %2 %3").arg(start).arg(scaleSteadyMs()).arg(saved ? 1 : 0));
        QThread::msleep(30);
        QApplication::processEvents();
    }
    window->ConfirmOnClose = false;
    window->FModelSaveClose(model, true);
    window.reset();
    kfgSetMainServices(nullptr);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--theme-saver") == 0)
        return scaleThemeSaver(argc, argv);
    return vimoBenchMain(argc, argv);
}
