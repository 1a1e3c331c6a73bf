// The compaction of the local repository file that every 31st start runs, on a file of about
// 1 GB of which a third is free pages (a large repository after years of deletions). Each run
// is a fresh program process on a fresh copy of the file, so that its peak memory is its own:
// peak_MB is that process's peak, baseline_MB the same process's peak on a start that is not
// due (the main window alone). Time: the compaction step alone.
// Aims: the peak bounded (tens of MB above the baseline, whatever the file's size), the time
// no longer than today's. The world is kept in TMPDIR (about 2.5 GB while it runs).
#include "BenchMain.h"

#include "app/FormMDI.h"
#include "util/kfgSettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const char* const kChildFlag = "--compaction-child";
const QString kFileName = QStringLiteral("VIMO-Database-Zurizaru.mdb");

// 1.0 GB of rows in a table with an index, then every third row deleted.
bool bcMakeWorld(const QString& pFile)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(pFile).constData(), &db) != SQLITE_OK)
        return false;
    const auto run = [db](const char* pSql) { return sqlite3_exec(db, pSql, nullptr, nullptr, nullptr) == SQLITE_OK; };
    bool ok = run("PRAGMA journal_mode = DELETE") &&
              run("CREATE TABLE dbObjectOccBench (ObjectOccID VARCHAR(60), ModelID VARCHAR(60), Caption TEXT, "
                  "Notes TEXT, PosX INTEGER, PosY INTEGER)") &&
              run("CREATE INDEX ixBenchModel ON dbObjectOccBench (ModelID)") && run("BEGIN");
    sqlite3_stmt* insert = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO dbObjectOccBench VALUES (?1, ?2, ?3, ?4, ?5, ?6)", -1, &insert,
                                  nullptr) == SQLITE_OK;
    QRandomGenerator random(7);
    const QByteArray notes(1100, 'n');
    for (int i = 0; ok && i < 750000; ++i) {
        const QByteArray occ = QByteArray("OCC-") + QByteArray::number(i);
        const QByteArray model = QByteArray("M-") + QByteArray::number(random.bounded(5000));
        const QByteArray caption = QByteArray("Tarea de verificación número ") + QByteArray::number(i);
        sqlite3_bind_text(insert, 1, occ.constData(), int(occ.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, model.constData(), int(model.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, caption.constData(), int(caption.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, notes.constData(), int(notes.size()), SQLITE_STATIC);
        sqlite3_bind_int(insert, 5, i % 2000);
        sqlite3_bind_int(insert, 6, i % 1500);
        ok = sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
    }
    sqlite3_finalize(insert);
    ok = ok && run("COMMIT") && run("DELETE FROM dbObjectOccBench WHERE rowid % 3 = 0");
    sqlite3_close(db);
    return ok;
}

QString bcWorld()
{
    static QTemporaryDir folder;
    static const QString file = [] {
        const QString path = folder.filePath(kFileName);
        return bcMakeWorld(path) ? path : QString();
    }();
    return file;
}

struct bcRun
{
    bool Ok = false;
    double Ms = 0;
    double PeakMB = 0;
};

// One program process in pHome with the counter at pCounter.
bcRun bcSpawn(const QString& pHome, const char* pCounter)
{
    bcRun run;
    const QByteArray self = QFile::encodeName(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    const QByteArray home = QFile::encodeName(pHome);
    char* argv[] = {const_cast<char*>(self.constData()), const_cast<char*>(kChildFlag), const_cast<char*>(home.constData()),
                    const_cast<char*>(pCounter), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, self.constData(), nullptr, nullptr, argv, environ) != 0)
        return run;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return run;
    QFile result(QDir(pHome).filePath(QStringLiteral("compaction-ms.txt")));
    if (!result.open(QIODevice::ReadOnly))
        return run;
    run.Ms = result.readAll().toDouble(&run.Ok);
    run.PeakMB = double(usage.ru_maxrss) / 1024.0;
    return run;
}

void BM_StartCompaction(benchmark::State& state)
{
    const QString world = bcWorld();
    if (world.isEmpty()) {
        vimoBenchFail(state, "the world was not made");
        return;
    }
    state.counters["file_MB"] = double(QFileInfo(world).size()) / 1e6;
    double peak = 0;
    double baseline = 0;
    double after = 0;
    for (auto _ : state) {
        QTemporaryDir home(QDir(QFileInfo(world).path()).filePath(QStringLiteral("home-XXXXXX")));
        const QString file = QDir(home.path()).filePath(kFileName);
        if (!QFile::copy(world, file)) {
            vimoBenchFail(state, "copy failed");
            break;
        }
        const bcRun idle = bcSpawn(home.path(), "5");
        const bcRun due = bcSpawn(home.path(), "30");
        if (!idle.Ok || !due.Ok) {
            vimoBenchFail(state, "the compaction did not run");
            break;
        }
        state.SetIterationTime(due.Ms / 1000.0);
        peak = std::max(peak, due.PeakMB);
        baseline = std::max(baseline, idle.PeakMB);
        after = double(QFileInfo(file).size()) / 1e6;
    }
    state.counters["peak_MB"] = peak;
    state.counters["baseline_MB"] = baseline;
    state.counters["after_MB"] = after;
}
BENCHMARK(BM_StartCompaction)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The program process: the start counter's step alone, its time written beside the file.
int bcChild(int argc, char** argv)
{
    const QString home = QFile::decodeName(argv[2]);
    qputenv("VIMO_HOME", argv[2]);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(QDir(home).filePath(QStringLiteral("config"))));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    Q_UNUSED(argc);
    if (!kfgWriteRegistry(QStringLiteral("\\SOFTWARE\\WOW6432Node\\VIMO\\"), QStringLiteral("Counter Zurizaru"),
                          QString::fromLatin1(argv[3])))
        return 2;
    TfrmMDI window;
    QElapsedTimer clock;
    clock.start();
    const bool compacted = window.FStartCounterCompact();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (compacted != (std::strcmp(argv[3], "30") == 0))
        return 3;
    QFile result(QDir(home).filePath(QStringLiteral("compaction-ms.txt")));
    if (!result.open(QIODevice::WriteOnly))
        return 4;
    result.write(QByteArray::number(ms));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], kChildFlag) == 0)
        return bcChild(argc, argv);
    return vimoBenchMain(argc, argv);
}
