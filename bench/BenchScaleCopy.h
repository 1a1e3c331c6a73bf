#pragma once

// A working copy of the kept repository world (BenchRepositoryWorld.h) with the main window's
// services on it, as the program's start leaves them: the benchmarks of a team's repository run
// their commands on it, and on a fresh copy where a command takes rows away.
#include "BenchMain.h"
#include "BenchRepositoryWorld.h"

#include "core/kClassMainServices.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <functional>
#include <memory>

enum class ScaleEngine { SQLite, MariaDB };

inline AdoDriver scaleDriver(ScaleEngine pEngine)
{
    return pEngine == ScaleEngine::SQLite ? AdoDriver::SQLite : AdoDriver::MariaDB;
}

inline BenchWorldSize scaleSize(const benchmark::State& pState)
{
    return pState.range(0) == 0 ? BenchWorldSize::Medium : pState.range(0) == 1 ? BenchWorldSize::Large : BenchWorldSize::Huge;
}

// A copy of the kept world with the main window's services on it, logged in as the
// administrator.
struct ScaleCopy
{
    QTemporaryDir Folder{benchWorldCacheFolder() + QStringLiteral("/work-XXXXXX")};
    std::unique_ptr<kClassMainServices> Services;
    QString Problem;
    ScaleEngine Engine;
    BenchWorldSize Size;
    // Run by fresh on a connection of its own to the new copy before the services open it (null:
    // nothing), as another program that had the file before this one would.
    std::function<bool(AdoConnection& pTool, QString& pProblem)> BeforeOpen;
    // The copy's database on the server (a benchmark that keeps a copy of its own names another).
    QString MariaDbName;

    ScaleCopy(ScaleEngine pEngine, BenchWorldSize pSize, const QString& pMariaDbName = QStringLiteral("vimo_bench_scale_work"))
        : Engine(pEngine), Size(pSize), MariaDbName(pMariaDbName)
    {
        fresh();
    }
    ~ScaleCopy() { close(); }

    void close()
    {
        if (!Services)
            return;
        kfgSetMainServices(nullptr);
        Services->pConnection->cClose();
        Services.reset();
    }
    // Where VIMO_BENCH_SCALE_KEEP names a folder, the SQLite copy as the command left it goes there
    // under pName, and on MariaDB each table's row count and checksum, for a comparison of the
    // rows two builds leave; then a fresh copy is made.
    void keep(const char* pName)
    {
        const QString folder = qEnvironmentVariable("VIMO_BENCH_SCALE_KEEP");
        if (folder.isEmpty())
            return;
        if (Engine == ScaleEngine::MariaDB) {
            QFile sums(folder + QLatin1Char('/') + QLatin1String(pName) + QStringLiteral("-mariadb.txt"));
            QSqlQuery query(Services->pConnection->database());
            if (!sums.open(QIODevice::WriteOnly | QIODevice::Truncate) || !query.exec(QStringLiteral("SHOW TABLES")))
                return;
            QStringList tables;
            while (query.next())
                tables << query.value(0).toString();
            tables.sort();
            for (const QString& table : std::as_const(tables)) {
                QString line = table;
                for (const QString& sql : {QStringLiteral("SELECT COUNT(*) FROM ") + table, QStringLiteral("CHECKSUM TABLE ") + table})
                    if (query.exec(sql) && query.next())
                        line += QLatin1Char(' ') + query.value(sql.startsWith(QLatin1String("CHECKSUM")) ? 1 : 0).toString();
                sums.write((line + QLatin1Char('\n')).toUtf8());
            }
            sums.close();
            fresh();
            return;
        }
        close();
        const QString kept = folder + QLatin1Char('/') + QLatin1String(pName) + QStringLiteral(".db");
        QFile::remove(kept);
        QFile::copy(Folder.filePath(QStringLiteral("work.db")), kept);
        fresh();
    }
    bool fresh()
    {
        close();
        Services = std::make_unique<kClassMainServices>();
        AdoConnection& connection = *Services->pConnection;
        const QString copy = Engine == ScaleEngine::SQLite ? Folder.filePath(QStringLiteral("work.db"))
                                                           : MariaDbName;
        if (!benchWorldCopy(Size, scaleDriver(Engine), copy, connection, Problem))
            return false;
        if (BeforeOpen) {
            AdoConnection tool;
            tool.cCopySettings(connection);
            if (!tool.cOpen(&Problem) || !BeforeOpen(tool, Problem))
                return false;
            tool.cClose();
        }
        if (!connection.cOpen(&Problem))
            return false;
        // Opened as the program's start opens a repository, which brings its schema up to date.
        Services->VimoDatabase.cSetConnection(Services->pConnection, &Services->qryMethod);
        if (!Services->VimoDatabase.cDatabase_Update()) {
            Problem = QStringLiteral("the repository could not be brought up to date");
            return false;
        }
        Services->UserName = QStringLiteral("bench");
        Services->MachineName = QStringLiteral("bench-pc");
        kfgSetMainServices(Services.get());
        return true;
    }
};

inline ScaleCopy* scaleCopy(benchmark::State& pState, ScaleEngine pEngine)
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
        copy = std::make_unique<ScaleCopy>(pEngine, size);
    }
    if (!copy->Problem.isEmpty()) {
        vimoBenchFail(pState, copy->Problem.toStdString());
        return nullptr;
    }
    return copy.get();
}

// Whether the MariaDB benchmarks take the large size too (VIMO_BENCH_MARIADB_LARGE=1): the large
// world is several GB, more than a test server kept in memory holds, so it is asked for only
// where the server keeps its data on disk (scripts/mariadb-test-server start DIR on a disk).
inline bool scaleMariaDbLarge()
{
    return qEnvironmentVariableIntValue("VIMO_BENCH_MARIADB_LARGE") == 1;
}

// pRounds rounds at the medium size, and at the large one too where pLarge; timed by the clock or,
// where pManual, by the benchmark's own measure of the command.
inline void scaleRounds(benchmark::internal::Benchmark* pBench, bool pLarge, bool pManual, int pRounds = 3)
{
    pBench->ArgName("large")->Arg(0);
    if (pLarge)
        pBench->Arg(1);
    pBench->Unit(benchmark::kMillisecond)->Iterations(pRounds);
    if (pManual)
        pBench->UseManualTime();
    else
        pBench->UseRealTime();
}
