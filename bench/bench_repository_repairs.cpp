// The internal menu's repairs of every model of a team's repository (BenchRepositoryWorld.h:
// 1,000 and 5,000 models, and 10,000 where asked), through the repair's own code, on SQLite and on the MariaDB server
// that VIMO_TEST_MYSQL_HOST names: the default size and colour of every object occurrence and
// the dock points of every relationship occurrence, each round on a fresh copy of the world.
// Rows counts what the repair wrote; StatusLines how often it said how far it was; FloorMs is one
// plain UPDATE of the same rows joined to their values, on another fresh copy, and Ratio the
// repair over it: what rewriting those rows costs the engine and its disk at all.
// SaveBeside runs the default size and colour while another program process (this one, run with
// --save-beside) opens models of the world through its main window, moves a task and saves, again
// and again: SlowestSaveMs is the slowest of the saves begun while the repair ran (each the first
// save after an open, which writes every occurrence of the model), Saves how many there were,
// FailedSaves how many were refused.
#include "BenchMain.h"
#include "BenchRepositoryWorld.h"
#include "BenchScaleCopy.h"

#include "app/FormMDI.h"
#include "core/kClassMainServices.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "explorer/FormProjectTree.h"
#include "repairs/kClassRepositoryRepair.h"
#include "security/kSecurityNames.h"
#include "util/kfgControls.h"
#include "util/kMessageWindows.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

enum class RepairKind { DefaultSizeColor, DockPoints };

// The floor: the rows the repair writes, in one statement, in ms; -1 with pProblem when refused.
double repairFloorMs(QSqlDatabase pDatabase, bool pSqlite, RepairKind pKind, QString& pProblem)
{
    QString sql;
    if (pKind == RepairKind::DockPoints) {
        sql = QStringLiteral("UPDATE dbConnectorOcc SET DockOrigin = CASE WHEN DockOrigin BETWEEN 3 AND 5 THEN 4 WHEN DockOrigin BETWEEN 6 AND 8"
                             " THEN 7 WHEN DockOrigin BETWEEN 9 AND 11 THEN 10 WHEN DockOrigin BETWEEN 12 AND 14 THEN 13 ELSE DockOrigin END,"
                             " DockDestiny = CASE WHEN DockDestiny BETWEEN 3 AND 5 THEN 4 WHEN DockDestiny BETWEEN 6 AND 8 THEN 7"
                             " WHEN DockDestiny BETWEEN 9 AND 11 THEN 10 WHEN DockDestiny BETWEEN 12 AND 14 THEN 13 ELSE DockDestiny END");
    } else if (pSqlite) {
        sql = QStringLiteral("UPDATE dbObjectOcc SET SizeX = t.SizeX, SizeY = t.SizeY, Color = (t.ColorR & 255) + 256 * (t.ColorG & 255)"
                             " + 65536 * (t.ColorB & 255) FROM dbObject o INNER JOIN dbObjectType t ON t.ObjectType = o.ObjectType"
                             " WHERE dbObjectOcc.ObjectID = o.ObjectID AND o.ObjectType NOT IN (145, 146, 147, 148)");
    } else {
        sql = QStringLiteral("UPDATE dbObjectOcc s INNER JOIN dbObject o ON s.ObjectID = o.ObjectID INNER JOIN dbObjectType t"
                             " ON t.ObjectType = o.ObjectType SET s.SizeX = t.SizeX, s.SizeY = t.SizeY, s.Color = (t.ColorR & 255)"
                             " + 256 * (t.ColorG & 255) + 65536 * (t.ColorB & 255) WHERE o.ObjectType NOT IN (145, 146, 147, 148)");
    }
    QElapsedTimer timer;
    timer.start();
    QSqlQuery query(pDatabase);
    if (!query.exec(sql)) {
        pProblem = query.lastError().text();
        return -1;
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

void BM_Repair(benchmark::State& pState, ScaleEngine pEngine, RepairKind pKind)
{
    ScaleCopy* copy = scaleCopy(pState, pEngine);
    if (!copy)
        return;
    int rows = 0, lines = 0;
    double commandMs = 0;
    for (auto _ : pState) {
        pState.PauseTiming();
        if (!copy->fresh()) {
            vimoBenchFail(pState, copy->Problem.toStdString());
            return;
        }
        kClassMainServices& services = *copy->Services;
        kClassRepositoryRepair repair(&services.qryMain, &services.qryExclusive);
        lines = 0;
        repair.OnStatus = [&lines](const QString&) { ++lines; };
        pState.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        try {
            rows = pKind == RepairKind::DefaultSizeColor ? repair.cApplyDefaultSizeColor() : repair.cSuggestDockPoints();
            commandMs = double(timer.nsecsElapsed()) / 1e6;
        } catch (const std::exception& error) {
            vimoBenchFail(pState, std::string("the repair failed: ") + error.what());
            return;
        }
        if (rows <= 0) {
            vimoBenchFail(pState, "the repair wrote no row");
            return;
        }
    }
    // What the repair left, for a comparison of two builds' rows (VIMO_BENCH_SCALE_KEEP).
    copy->keep(pKind == RepairKind::DefaultSizeColor ? "repair-size-colour" : "repair-docks");
    if (!copy->fresh()) {
        vimoBenchFail(pState, copy->Problem.toStdString());
        return;
    }
    QString problem;
    const double floorMs = repairFloorMs(copy->Services->pConnection->database(), pEngine == ScaleEngine::SQLite, pKind, problem);
    if (floorMs < 0) {
        vimoBenchFail(pState, "the floor's update failed: " + problem.toStdString());
        return;
    }
    pState.counters["FloorMs"] = benchmark::Counter(floorMs);
    pState.counters["Ratio"] = benchmark::Counter(floorMs > 0 ? commandMs / floorMs : 0);
    pState.counters["Rows"] = benchmark::Counter(rows);
    pState.counters["StatusLines"] = benchmark::Counter(lines);
    pState.counters["PeakMemoryMb"] = benchmark::Counter(benchPeakMemoryMb());
    copy->fresh();
}

// One round at each size: a round writes every occurrence of the repository. With
// VIMO_BENCH_HUGE=1 the SQLite rounds take the 10,000 models too (a world of 2.9 GB, made once and kept).
void repairSizes(benchmark::internal::Benchmark* pBench)
{
    scaleRounds(pBench, true, false, 1);
    if (qEnvironmentVariableIntValue("VIMO_BENCH_HUGE") == 1)
        pBench->Arg(2);
}

void repairMariaDbSizes(benchmark::internal::Benchmark* pBench)
{
    scaleRounds(pBench, scaleMariaDbLarge(), false, 1);
}

// ---- a save of another program beside the repair ----

// The other program: its main window on the copy (pEngine, the SQLite file or the MariaDB
// database pWhere), models of the world opened one after another, a task of each moved and the
// model saved and closed, until the file pStop exists. Each save is written to the output as
// "save <start ms since the epoch> <ms> <0 or 1 for saved>"; "ready" once the first save is done.
int saveBesideChild(const QString& pEngine, const QString& pWhere, const QString& pStop)
{
    int argc = 1;
    char name[] = "bench_repository_repairs";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    auto window = std::make_unique<TfrmMDI>();
    kClassMainServices& services = window->Services;
    AdoConnection& connection = *services.pConnection;
    if (pEngine == QLatin1String("sqlite")) {
        connection.cSetDriver(AdoDriver::SQLite);
        connection.cSetServer(pWhere);
    } else {
        benchOnMariaDb(connection, pWhere);
    }
    QString problem;
    if (!connection.cOpen(&problem) || !window->FQueriesAttach() || !window->FMethodologyLoad(&services.qryMethod)) {
        std::printf("problem %s\n", qPrintable(problem));
        return 1;
    }
    // Every message answered in the log: a refused save says why there.
    kfgSetPlainMessageHandler([](const QString& pText) { std::printf("message %s\n", qPrintable(pText.simplified())); });
    services.UserName = QStringLiteral("bench-other");
    services.MachineName = QStringLiteral("bench-other-pc");
    services.CertifyUser.pQuery = &services.qryAux2;
    services.CertifyUser.UserID = kAdministratorID;
    services.CertifyUser.IsLogged = true;
    services.CurrentUserID = kAdministratorID;
    kfgSetMainServices(&services);
    window->resize(1400, 900);
    window->show();
    for (int wait = 0; wait < 100 && !(window->windowHandle() && window->windowHandle()->isExposed()); ++wait)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    // Models of every size, the same ones each run, each in the explorer under its project and group.
    QSqlQuery models(connection.database());
    if (!models.exec(QStringLiteral("SELECT m.ModelID, m.GroupID, g.DatabaseID FROM dbModel m INNER JOIN dbGroup g ON g.GroupID = "
                                    "m.GroupID WHERE m.ModelType = 150 ORDER BY m.ModelID"))) {
        std::printf("problem %s\n", qPrintable(models.lastError().text()));
        return 1;
    }
    QStringList chosen;
    QTreeWidget* tree = window->treProcessExplorer;
    QHash<QString, QTreeWidgetItem*> nodes;
    for (int row = 0; models.next(); ++row) {
        if (row % 97 != 0)
            continue;
        const QString model = models.value(0).toString(), group = models.value(1).toString(), project = models.value(2).toString();
        QTreeWidgetItem*& projectNode = nodes[project];
        if (!projectNode) {
            projectNode = kfgExplorerNodeAdd(tree, nullptr, 0, project, project);
            window->LoadedProjects << project;
        }
        QTreeWidgetItem*& groupNode = nodes[group];
        if (!groupNode)
            groupNode = kfgExplorerNodeAdd(tree, projectNode, 0, group, group);
        kfgExplorerNodeAdd(tree, groupNode, 150, model, model);
        chosen << model;
    }
    bool ready = false;
    for (int next = 0; !chosen.isEmpty() && !QFile::exists(pStop); ++next) {
        const QString model = chosen[next % chosen.size()];
        if (!window->FModelOpen(model, true) || !window->FModelWindow()) {
            std::printf("problem model %s not opened\n", qPrintable(model));
            return 1;
        }
        TfrmModel* open = window->FModelWindow();
        comTObj* task = nullptr;
        for (comTObj* object : open->cObjects())
            if (object->cObjOccType == 190 && !task)
                task = object;
        if (task) {
            task->Left += 16 * (next % 2 == 0 ? 1 : -1);
            task->cPositionChanged = true;
            open->Changed = true;
        }
        const qint64 started = QDateTime::currentMSecsSinceEpoch();
        QElapsedTimer clock;
        clock.start();
        const bool saved = open->cDBModelSave();
        std::printf("save %lld %.1f %d\n", static_cast<long long>(started), double(clock.nsecsElapsed()) / 1e6, saved ? 1 : 0);
        if (!ready)
            std::printf("ready\n");
        ready = true;
        std::fflush(stdout);
        window->FModelSaveClose(open, true);
    }
    window->ConfirmOnClose = false;
    window.reset();
    kfgSetMainServices(nullptr);
    return 0;
}

void BM_SaveBeside(benchmark::State& pState, ScaleEngine pEngine)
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
        const bool sqlite = pEngine == ScaleEngine::SQLite;
        const QString where = sqlite ? copy->Services->pConnection->Server() : QStringLiteral("vimo_bench_scale_work");
        QTemporaryDir home;
        const QString stop = home.filePath(QStringLiteral("stop"));
        QProcess other;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VIMO_HOME"), home.path());
        other.setProcessEnvironment(environment);
        other.setProcessChannelMode(QProcess::MergedChannels);
        other.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--save-beside"), sqlite ? QStringLiteral("sqlite") : QStringLiteral("mariadb"), where, stop});
        QByteArray output;
        QElapsedTimer waited;
        waited.start();
        while (!output.contains("ready\n") && other.state() != QProcess::NotRunning && waited.elapsed() < 300000) {
            other.waitForReadyRead(100);
            output += other.readAll();
        }
        if (!output.contains("ready\n")) {
            other.kill();
            other.waitForFinished();
            vimoBenchFail(pState, "the other program did not save: " + output.right(2000).toStdString());
            return;
        }
        kClassMainServices& services = *copy->Services;
        kClassRepositoryRepair repair(&services.qryMain, &services.qryExclusive);
        pState.ResumeTiming();
        const qint64 repairStart = QDateTime::currentMSecsSinceEpoch();
        try {
            repair.cApplyDefaultSizeColor();
        } catch (const std::exception& error) {
            QFile(stop).open(QIODevice::WriteOnly);
            other.waitForFinished(120000);
            vimoBenchFail(pState, std::string("the repair failed: ") + error.what());
            return;
        }
        const qint64 repairEnd = QDateTime::currentMSecsSinceEpoch();
        pState.PauseTiming();
        QFile(stop).open(QIODevice::WriteOnly);
        other.waitForFinished(300000);
        output += other.readAll();
        double slowest = 0;
        int saves = 0, failed = 0;
        QStringList messages;
        for (const QByteArray& line : output.split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.value(0) == "message")
                messages << QString::fromUtf8(line.mid(8));
            if (parts.size() != 4 || parts[0] != "save" || parts[1].toLongLong() < repairStart || parts[1].toLongLong() > repairEnd)
                continue;
            ++saves;
            slowest = std::max(slowest, parts[2].toDouble());
            failed += parts[3] == "1" ? 0 : 1;
        }
        std::printf("repair %lld ms; %d saves beside it, slowest %.0f ms, %d refused%s\n",
                    static_cast<long long>(repairEnd - repairStart), saves, slowest, failed,
                    messages.isEmpty() ? "" : qPrintable(QStringLiteral(": ") + messages.join(QStringLiteral(" | "))));
        pState.counters["RepairMs"] = benchmark::Counter(double(repairEnd - repairStart));
        pState.counters["Saves"] = benchmark::Counter(saves);
        pState.counters["SlowestSaveMs"] = benchmark::Counter(slowest);
        pState.counters["FailedSaves"] = benchmark::Counter(failed);
        if (saves == 0) {
            vimoBenchFail(pState, "no save ran beside the repair");
            return;
        }
        pState.ResumeTiming();
    }
    copy->fresh();
}

BENCHMARK_CAPTURE(BM_Repair, SizeColour_SQLite, ScaleEngine::SQLite, RepairKind::DefaultSizeColor)->Apply(repairSizes);
BENCHMARK_CAPTURE(BM_Repair, Docks_SQLite, ScaleEngine::SQLite, RepairKind::DockPoints)->Apply(repairSizes);
BENCHMARK_CAPTURE(BM_Repair, SizeColour_MariaDB, ScaleEngine::MariaDB, RepairKind::DefaultSizeColor)->Apply(repairMariaDbSizes);
BENCHMARK_CAPTURE(BM_Repair, Docks_MariaDB, ScaleEngine::MariaDB, RepairKind::DockPoints)->Apply(repairMariaDbSizes);
BENCHMARK_CAPTURE(BM_SaveBeside, SizeColour_SQLite, ScaleEngine::SQLite)->Apply(repairSizes);
BENCHMARK_CAPTURE(BM_SaveBeside, SizeColour_MariaDB, ScaleEngine::MariaDB)->Apply(repairMariaDbSizes);

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--save-beside") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return saveBesideChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
    }
    return vimoBenchMain(argc, argv);
}
