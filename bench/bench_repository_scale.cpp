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

#include "account/FormCertifyUser.h"
#include "analysisreport/FormAnalyseReport.h"
#include "analysisreport/FormWizardProcess.h"
#include "diagram/comTObj.h"
#include "editor/kfgNameUniqueness.h"
#include "app/FormMDI.h"
#include "core/kClassMainServices.h"
#include "explorer/FormFind.h"
#include "maintenance/FormDelete.h"
#include "maintenance/kClassDefrag.h"
#include "platform/AdoQuery.h"
#include "repairs/kClassObjConsolidate.h"
#include "repository/kfgRecords.h"
#include "util/kClassNameKeys.h"
#include "repository/kClassAdoNative.h"
#include "util/kfgFolders.h"
#include "util/kfgSettings.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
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

// A program folder whose settings start the program on a copy of the kept world: the local
// file in the folder on SQLite, a database of the test server named in its settings on MariaDB.
// Made once per engine and size; the commands measured on it only read.
struct ScaleHome
{
    QTemporaryDir Home{benchWorldCacheFolder() + QStringLiteral("/home-XXXXXX")};
    AdoConnection Direct;
    QString Problem;
    ScaleEngine Engine;
    BenchWorldSize Size;

    ScaleHome(ScaleEngine pEngine, BenchWorldSize pSize) : Engine(pEngine), Size(pSize)
    {
        qputenv("VIMO_HOME", Home.path().toUtf8());
        if (Engine == ScaleEngine::SQLite) {
            const QString file = kfgPathInExeFolder(QStringLiteral("VIMO-Database-Zurizaru.mdb"));
            if (!benchWorldCopy(Size, AdoDriver::SQLite, file, Direct, Problem))
                return;
        } else {
            const QString database = QStringLiteral("vimo_bench_scale_start");
            if (!benchWorldCopy(Size, AdoDriver::MariaDB, database, Direct, Problem))
                return;
            kfgIniWriteString(QStringLiteral("Application"), QStringLiteral("DatabaseKind"), QStringLiteral("51"));
            AdoConnection probe;
            kClassAdoNative settings;
            if (!settings.cConnectWithSettings(&probe, 51, QStringLiteral("MSDASQL"),
                                               qEnvironmentVariable("VIMO_TEST_MYSQL_USER"),
                                               qEnvironmentVariable("VIMO_TEST_MYSQL_PASSWORD"),
                                               qEnvironmentVariable("VIMO_TEST_MYSQL_HOST"), database,
                                               qEnvironmentVariableIntValue("VIMO_TEST_MYSQL_PORT"))) {
                Problem = QStringLiteral("the server's settings: ") + settings.LastError;
                return;
            }
            probe.cClose();
        }
        // Brought up to date once, as the first start of a new program version does (indexes
        // added to a repository made before), so that every start measured is an ordinary one.
        kClassMainServices services;
        services.pConnection->cCopySettings(Direct);
        if (!services.pConnection->cOpen(&Problem))
            return;
        services.VimoDatabase.cSetConnection(services.pConnection, &services.qryMethod);
        QElapsedTimer clock;
        clock.start();
        if (!services.VimoDatabase.cDatabase_Update())
            Problem = QStringLiteral("the repository could not be brought up to date");
        UpdateMs = double(clock.elapsed());
        services.pConnection->cClose();
    }
    double UpdateMs = 0;
    // The next start is a new run of the same user: its presence row goes.
    bool clearPresence()
    {
        if (!Direct.cOpen(&Problem))
            return false;
        AdoQuery query(&Direct);
        kfgQueryExec(&query, QStringLiteral("DELETE FROM dbUserWorking"));
        Direct.cClose();
        return true;
    }
};

ScaleHome* scaleHome(benchmark::State& pState, ScaleEngine pEngine)
{
    static std::unique_ptr<ScaleHome> home;
    static const bool released = [] {
        vimoBenchReleases().push_back([] { home.reset(); });
        return true;
    }();
    (void)released;
    const BenchWorldSize size = scaleSize(pState);
    if (!home || home->Engine != pEngine || home->Size != size) {
        home.reset();
        home = std::make_unique<ScaleHome>(pEngine, size);
    }
    qputenv("VIMO_HOME", home->Home.path().toUtf8());
    if (!home->Problem.isEmpty()) {
        vimoBenchFail(pState, home->Problem.toStdString());
        return nullptr;
    }
    return home.get();
}

// Runs pWork from the event loop as soon as a visible modal window of type T is open (it runs
// inside that window's exec), polling every millisecond until pWithin ms have passed.
template <typename T>
void scaleWhenShown(std::function<void(T*)> pWork, int pWithin = 300000)
{
    auto* poll = new QTimer;
    auto* deadline = new QDeadlineTimer(pWithin);
    QObject::connect(poll, &QTimer::timeout, [poll, deadline, pWork] {
        auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
        const bool shown = window && window->isVisible();
        if (!shown && !deadline->hasExpired())
            return;
        poll->stop();
        poll->deleteLater();
        delete deadline;
        pWork(shown ? window : nullptr);
    });
    poll->start(1);
}

// The program started on the home, up to the explorer shown with every project; a server's
// login is answered as soon as it is shown. Null when the start did not get there.
std::unique_ptr<TfrmMDI> scaleStart(ScaleHome& pHome, QString& pProblem)
{
    if (pHome.Engine == ScaleEngine::MariaDB)
        scaleWhenShown<TfrmCertifyUser>([](TfrmCertifyUser* pLogin) {
            if (!pLogin)
                return;
            pLogin->edtUsername->setText(QStringLiteral("mvimo"));
            pLogin->TypedPassword = QStringLiteral("bench-admin");
            pLogin->edtPassword->setText(QStringLiteral("***********"));
            pLogin->actRun->trigger();
        }, 60000);
    auto window = std::make_unique<TfrmMDI>();
    window->StartupOnShow = true;
    window->show();
    QDeadlineTimer deadline(300000);
    while (!window->StartupDone && !window->StartupFailed && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const int projects = int(BenchWorldShape(pHome.Size).projects().size());
    if (!window->StartupDone || window->treProcessExplorer->topLevelItemCount() != projects) {
        pProblem = QStringLiteral("the start did not reach the explorer with every project");
        window->close();
        window.reset();
        pHome.clearPresence();
        return nullptr;
    }
    return window;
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

void scaleEndRound(benchmark::State& pState, ScaleHome& pHome, std::unique_ptr<TfrmMDI>& pWindow)
{
    pWindow->close();
    pWindow.reset();
    if (!pHome.clearPresence())
        vimoBenchFail(pState, pHome.Problem.toStdString());
}

// A fresh program on the home with the explorer's first project selected (as a click selects
// it), for one round of a command that the program opens once per run.
std::unique_ptr<TfrmMDI> scaleOnFirstProject(benchmark::State& pState, ScaleHome& pHome)
{
    QString problem;
    std::unique_ptr<TfrmMDI> window = scaleStart(pHome, problem);
    if (!window) {
        vimoBenchFail(pState, problem.toStdString());
        return nullptr;
    }
    const QList<QTreeWidgetItem*> found = window->treProcessExplorer->findItems(QStringLiteral("Proyecto 0"), Qt::MatchExactly);
    if (found.size() != 1) {
        vimoBenchFail(pState, "the first project is not in the explorer");
        return nullptr;
    }
    // A left click on the project's row, as a person selects it.
    QWidget* viewport = window->treProcessExplorer->viewport();
    const QPointF at = QRectF(window->treProcessExplorer->visualItemRect(found.front())).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &click);
    }
    QCoreApplication::processEvents();
    if (window->ExplorerServices.ProcessExplorer.ProjectID != BenchWorldIds::project(0)) {
        vimoBenchFail(pState, "the explorer did not select the first project");
        scaleEndRound(pState, pHome, window);
        return nullptr;
    }
    return window;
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
                    // shows the report (a poll during the run finds it still hidden).
                    auto deadline = std::make_shared<QDeadlineTimer>(300000);
                    auto waitGrid = std::make_shared<std::function<void()>>();
                    *waitGrid = [&, pReport, deadline, waitGrid] {
                        scaleWhenShown<TfrmAnalyseReport>([&, pReport, deadline, waitGrid](TfrmAnalyseReport* pShown) {
                            if (pShown == pReport && !pReport->pnlGrid->isVisible() && !deadline->hasExpired()) {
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

// A colour theme applied to the repository as the methodology editor's theme commands run it:
// "VIMO Legacy" and "VIMO Neo" in turn, so that every round rewrites the types' occurrences in
// every model (the tasks'; the world's shared definitions are shown by occurrences of no type).
// The world's occurrences were written without a border style, which the model's save writes
// into every occurrence: the first theme gives them one (each row grows), untimed, its time in
// FirstMs; the rounds then rewrite rows as a repository the program saved holds them.
void BM_ColorTheme(benchmark::State& pState, ScaleEngine pEngine)
{
    ScaleCopy* copy = scaleCopy(pState, pEngine);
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
BENCHMARK_CAPTURE(BM_FindByName, SQLite, ScaleEngine::SQLite)->Apply(scaleSizes);
BENCHMARK_CAPTURE(BM_ColorTheme, SQLite, ScaleEngine::SQLite)->Apply(scaleSizes);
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
BENCHMARK_CAPTURE(BM_FindByName, MariaDB, ScaleEngine::MariaDB)->Apply(scaleMariaDb);
BENCHMARK_CAPTURE(BM_ColorTheme, MariaDB, ScaleEngine::MariaDB)->Apply(scaleMariaDb);
BENCHMARK_CAPTURE(BM_RestoreAuditRepair, MariaDB, ScaleEngine::MariaDB)->Apply(scaleStatementMariaDb);
BENCHMARK_CAPTURE(BM_RestoreAuditRepairAnalysed, MariaDB, ScaleEngine::MariaDB)->Apply(scaleStatementMariaDb);

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
