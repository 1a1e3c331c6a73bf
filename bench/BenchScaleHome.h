#pragma once

// The program itself started on a copy of the kept repository world (BenchRepositoryWorld.h), in
// a program folder of its own with its main window offscreen: the benchmarks of a team's
// repository drive the commands a person starts from the window through it.
#include "BenchMain.h"
#include "BenchRepositoryWorld.h"
#include "BenchScaleCopy.h"

#include "account/FormCertifyUser.h"
#include "app/FormMDI.h"
#include "core/kClassMainServices.h"
#include "platform/AdoQuery.h"
#include "repository/kClassAdoNative.h"
#include "util/kfgFolders.h"
#include "util/kfgSettings.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <string>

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

inline ScaleHome* scaleHome(benchmark::State& pState, ScaleEngine pEngine)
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
inline void scaleWhenShown(std::function<void(T*)> pWork, int pWithin = 300000)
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
inline std::unique_ptr<TfrmMDI> scaleStart(ScaleHome& pHome, QString& pProblem)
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

inline void scaleEndRound(benchmark::State& pState, ScaleHome& pHome, std::unique_ptr<TfrmMDI>& pWindow)
{
    pWindow->close();
    pWindow.reset();
    if (!pHome.clearPresence())
        vimoBenchFail(pState, pHome.Problem.toStdString());
}

// A fresh program on the home with the explorer's first project selected (as a click selects
// it), for one round of a command that the program opens once per run.
inline std::unique_ptr<TfrmMDI> scaleOnFirstProject(benchmark::State& pState, ScaleHome& pHome)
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
