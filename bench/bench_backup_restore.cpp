// Backup and restore of a project of 10,000 objects and 20,000 connectors (with an occurrence of
// each on ten models) on an SQLite repository, beside the same rows written by plain batched
// inserts: the restore's cost over that floor is what its checks and bookkeeping take. The
// restore also runs at a fifth of that size, and into a MariaDB repository when the
// VIMO_TEST_MYSQL_* variables name a server (scripts/mariadb-test-server), with the statements
// the server ran counted: a statement per row would grow with the size.
#include "BenchBackend.h"
#include "BenchMain.h"
#include "files/kClassFile.h"
#include "files/kClassFileImport.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "repository/kRepositoryFactory.h"
#include "repository/kfgRecords.h"
#include "util/kfgConvert.h"

#include <benchmark/benchmark.h>

#include <array>
#include <functional>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace {

struct BigProject
{
    QTemporaryDir Folder;
    AdoConnection Connection;
    std::unique_ptr<AdoQuery> Query;
    std::unique_ptr<AdoQuery> QueryAux;
    kClassMethodology Methodology;
    QString Project;
    QString FileName;
    QString Problem;

    explicit BigProject(int pObjects, int pObjectType = 1)
    {
        Connection.cSetDriver(AdoDriver::SQLite);
        Connection.cSetServer(QDir(Folder.path()).filePath(QStringLiteral("repository.db")));
        if (!kfgCreateRepository(Connection, &Problem, QStringLiteral("bench-admin")))
            return;
        Query = std::make_unique<AdoQuery>(&Connection);
        QueryAux = std::make_unique<AdoQuery>(&Connection);
        Methodology.cLoadObjectTypes(Query.get());
        ObjectCount = pObjects;
        FileName = QDir(Folder.path()).filePath(QStringLiteral("big.vbk"));
        Project = QStringLiteral("D") + kfgNewGUID();
        AdoTransaction transaction(Connection);
        kfgInsertDatabase(Query.get(), Project, QStringLiteral("Big"), QString(), QStringLiteral("u"), QStringLiteral("m"));
        QString group;
        kfgGetRepositoryID(Query.get(), Project, group);
        QSqlQuery sql(Connection.database());
        QStringList models;
        for (int m = 0; m < 10; ++m) {
            models << QStringLiteral("M") + kfgNewGUID();
            kfgInsertModel(Query.get(), models.last(), group, QString(), QStringLiteral("Model %1").arg(m), 1, 1, QString(),
                           QStringLiteral("u"), QStringLiteral("m"));
        }
        QStringList objects, occurrences;
        // A row the database refuses leaves the project smaller than it claims to be.
        bool filled = true;
        sql.prepare(QStringLiteral("INSERT INTO dbObject (ObjectID, GroupID, ObjectType, Name, Description, FlagOpen, FreeValue01) VALUES (?, ?, ?, ?, ?, 0, 12.5)"));
        QSqlQuery occ(Connection.database());
        occ.prepare(QStringLiteral("INSERT INTO dbObjectOcc (ObjectOccID, ObjectID, ModelID, PositionX, PositionY, SizeX, SizeY, Color, FlagOpen) VALUES (?, ?, ?, ?, ?, 100, 60, 255, 0)"));
        for (int i = 0; i < pObjects; ++i) {
            objects << QStringLiteral("O") + kfgNewGUID();
            occurrences << QStringLiteral("S") + kfgNewGUID();
            sql.addBindValue(objects.last());
            sql.addBindValue(group);
            sql.addBindValue(pObjectType);
            sql.addBindValue(QStringLiteral("Object %1").arg(i));
            sql.addBindValue(QStringLiteral("A description with \"quotes\", tabs\tand\r\nlines %1").arg(i));
            filled = sql.exec() && filled;
            occ.addBindValue(occurrences.last());
            occ.addBindValue(objects.last());
            occ.addBindValue(models[i % 10]);
            occ.addBindValue(i % 100 * 10);
            occ.addBindValue(i / 100 * 10);
            filled = occ.exec() && filled;
        }
        sql.prepare(QStringLiteral("INSERT INTO dbConnector (ConnectorID, GroupID, ConnectorType, ObjectIDOrigin, ObjectIDDestiny, FlagOpen, Name) VALUES (?, ?, 1, ?, ?, 0, 'flows')"));
        occ.prepare(QStringLiteral("INSERT INTO dbConnectorOcc (ConnectorOccID, ConnectorID, ModelID, ObjectOccIDOrigin, ObjectOccIDDestiny, QuantPoints, DockOrigin, DockDestiny, BreakX, BreakY, Point1X, Point1Y, Point2X, Point2Y, FlagOpen) VALUES (?, ?, ?, ?, ?, 2, 0, 0, 0, 0, 1, 2, 10, 20, 0)"));
        for (int i = 0; i < 2 * pObjects; ++i) {
            const QString connector = QStringLiteral("C") + kfgNewGUID();
            const int from = i % pObjects;
            const int to = (i + 10) % pObjects;
            sql.addBindValue(connector);
            sql.addBindValue(group);
            sql.addBindValue(objects[from]);
            sql.addBindValue(objects[to]);
            filled = sql.exec() && filled;
            occ.addBindValue(QStringLiteral("D") + kfgNewGUID());
            occ.addBindValue(connector);
            occ.addBindValue(models[from % 10]);
            occ.addBindValue(occurrences[from]);
            occ.addBindValue(occurrences[to]);
            filled = occ.exec() && filled;
        }
        if (!filled) {
            Problem = QStringLiteral("the big project cannot be filled: ") + sql.lastError().text() + u' ' + occ.lastError().text();
            return;
        }
        transaction.cCommit();
        Connection.cClose();
        Master = QDir(Folder.path()).filePath(QStringLiteral("master.db"));
        if (!QFile::copy(Connection.Server(), Master) || !Connection.cOpen(&Problem))
            Problem = QStringLiteral("the repository cannot be copied: ") + Problem;
    }

    // Puts the repository back as it was built, so every run writes into the same one whatever
    // ran before it.
    bool reset()
    {
        Connection.cClose();
        QFile::remove(Connection.Server());
        return QFile::copy(Master, Connection.Server()) && Connection.cOpen(&Problem);
    }

    QString Master;
    int ObjectCount = 0;
};

constexpr int kBigObjects = 10000;

// Objects of this type are shared by name within a project, so a merge looks each one up.
constexpr int kNameUniqueType = 10;

// One project per size and object type, made when first asked for.
BigProject& bigProject(int pObjects = kBigObjects, int pObjectType = 1)
{
    return vimoBenchKept<BigProject>(std::pair{pObjects, pObjectType},
                                     [&] { return std::make_unique<BigProject>(pObjects, pObjectType); });
}

// Deletes the rows of a project, children first.
bool removeProject(QSqlDatabase pDatabase, const QString& pProject, QString& pProblem)
{
    const QString groups = QStringLiteral("(SELECT GroupID FROM dbGroup WHERE DatabaseID = ?)");
    const QString deletes[] = {
        QStringLiteral("DELETE FROM dbConnectorOcc WHERE ConnectorID IN (SELECT ConnectorID FROM dbConnector WHERE GroupID IN %1)").arg(groups),
        QStringLiteral("DELETE FROM dbObjectOcc WHERE ObjectID IN (SELECT ObjectID FROM dbObject WHERE GroupID IN %1)").arg(groups),
        QStringLiteral("DELETE FROM dbConnector WHERE GroupID IN ") + groups,
        QStringLiteral("DELETE FROM dbObject WHERE GroupID IN ") + groups,
        QStringLiteral("DELETE FROM dbModel WHERE GroupID IN ") + groups,
        QStringLiteral("DELETE FROM dbProject WHERE DatabaseID = ?"),
        QStringLiteral("DELETE FROM dbGroup WHERE DatabaseID = ?"),
        QStringLiteral("DELETE FROM dbDatabase WHERE DatabaseID = ?"),
    };
    for (const QString& sql : deletes) {
        QSqlQuery query(pDatabase);
        query.prepare(sql);
        query.addBindValue(pProject);
        if (!query.exec()) {
            pProblem = sql + QStringLiteral(": ") + query.lastError().text();
            return false;
        }
    }
    return true;
}

bool runOn(QSqlDatabase& pDatabase, const QString& pSql, QString& pProblem)
{
    QSqlQuery query(pDatabase);
    if (query.exec(pSql))
        return true;
    pProblem = pSql + QStringLiteral(": ") + query.lastError().text();
    return false;
}

// A repository of its own on the MariaDB server, made anew when first asked for; after each
// restore the restored project is deleted again (not timed), so every run restores into the same.
struct MariaDbTarget
{
    AdoConnection Connection;
    std::unique_ptr<AdoQuery> Query;
    std::unique_ptr<AdoQuery> QueryAux;
    kClassMethodology Methodology;
    QString Problem;
    const QString Database = QStringLiteral("bench_backup_restore");

    MariaDbTarget()
    {
        if (qEnvironmentVariable("VIMO_TEST_MYSQL_HOST").isEmpty()) {
            Problem = QStringLiteral("no MariaDB server given (VIMO_TEST_MYSQL_HOST): start scripts/mariadb-test-server");
            return;
        }
        {
            AdoConnection admin;
            benchOnMariaDb(admin, qEnvironmentVariable("VIMO_TEST_MYSQL_DATABASE"));
            if (!admin.cOpen(&Problem)
                || !runOn(admin.database(), QStringLiteral("DROP DATABASE IF EXISTS ") + Database, Problem)
                || !runOn(admin.database(), QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4").arg(Database), Problem))
                return;
        }
        benchOnMariaDb(Connection, Database);
        if (!kfgCreateRepository(Connection, &Problem, QStringLiteral("bench-admin")))
            return;
        Query = std::make_unique<AdoQuery>(&Connection);
        QueryAux = std::make_unique<AdoQuery>(&Connection);
        Methodology.cLoadObjectTypes(Query.get());
    }

    bool removeProject(const QString& pProject) { return ::removeProject(Connection.database(), pProject, Problem); }
};

MariaDbTarget& mariaDbTarget()
{
    return vimoBenchKept<MariaDbTarget>();
}

void BM_BackupBigProject(benchmark::State& state)
{
    BigProject& big = bigProject();
    if (!big.Problem.isEmpty()) {
        vimoBenchFail(state, big.Problem.toStdString());
        return;
    }
    for (auto _ : state) {
        kClassFile file;
        if (!file.cExport_ProjectData(big.Query.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                      nullptr, big.Project, big.FileName)) {
            vimoBenchFail(state, "backup failed");
            break;
        }
    }
}
BENCHMARK(BM_BackupBigProject)->Unit(benchmark::kMillisecond)->Iterations(3);

// Writes the big project's backup to its file; false when there is none.
bool writeBackup(BigProject& pBig)
{
    kClassFile file;
    // From the project as built: a merge before it left its models twice in the working copy.
    return pBig.Problem.isEmpty() && pBig.reset()
           && file.cExport_ProjectData(pBig.Query.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, pBig.Project, pBig.FileName);
}

// Restores the big project's backup once per iteration, each time into the repository as it was
// built; pSetUp gives each import what the caller's variant adds.
void restoreEachIteration(benchmark::State& state, const std::function<void(kClassFileImport&)>& pSetUp)
{
    BigProject& big = bigProject(int(state.range(0)));
    if (!writeBackup(big)) {
        vimoBenchFail(state, "no backup to restore");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (!big.reset()) {
            vimoBenchFail(state, big.Problem.toStdString());
            break;
        }
        state.ResumeTiming();
        kClassFileImport import;
        import.cSetQueries(big.Query.get(), big.QueryAux.get(), &big.Methodology);
        pSetUp(import);
        if (!import.cFile_Open(big.FileName) || !import.cImport_ProjectData(1, QStringLiteral("0"))) {
            vimoBenchFail(state, import.LastErrorText.toStdString());
            break;
        }
    }
}

void BM_RestoreBigProject(benchmark::State& state)
{
    restoreEachIteration(state, [](kClassFileImport&) {});
}
BENCHMARK(BM_RestoreBigProject)->Arg(kBigObjects)->Arg(kBigObjects / 5)->Unit(benchmark::kMillisecond)->Iterations(3);

// The backup written, the server's target and the statement counter ready; false when a
// benchmark cannot run (it has failed then).
bool mariaDbRestoreReady(benchmark::State& state, BigProject& pBig, MariaDbTarget& pTarget,
                         const BenchStatementCounter& pCounter)
{
    if (!writeBackup(pBig)) {
        vimoBenchFail(state, "no backup to restore: " + pBig.Problem.toStdString());
        return false;
    }
    if (!pTarget.Problem.isEmpty()) {
        vimoBenchFail(state, pTarget.Problem.toStdString());
        return false;
    }
    if (!pCounter.ready()) {
        vimoBenchFail(state, "the statement counter cannot reach the server");
        return false;
    }
    return true;
}

// The same backup restored with new ids into a MariaDB repository.
void BM_RestoreBigProjectMariaDb(benchmark::State& state)
{
    BigProject& big = bigProject(int(state.range(0)));
    MariaDbTarget& target = mariaDbTarget();
    BenchStatementCounter counter;
    if (!mariaDbRestoreReady(state, big, target, counter))
        return;
    double statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        counter.start();
        state.ResumeTiming();
        kClassFileImport import;
        import.cSetQueries(target.Query.get(), target.QueryAux.get(), &target.Methodology);
        const bool ok = import.cFile_Open(big.FileName) && import.cImport_ProjectData(1, QStringLiteral("0"));
        state.PauseTiming();
        statements = counter.count();
        if (!ok) {
            vimoBenchFail(state, import.LastErrorText.toStdString());
            break;
        }
        if (import.RestoredRows[3] != big.ObjectCount || import.RestoredRows[6] != 2 * big.ObjectCount) {
            vimoBenchFail(state, "the restore wrote another number of objects or relationship occurrences");
            break;
        }
        if (!target.removeProject(import.TargetDatabaseID)) {
            vimoBenchFail(state, target.Problem.toStdString());
            break;
        }
        state.ResumeTiming();
    }
    state.counters["statements"] = statements;
}
BENCHMARK(BM_RestoreBigProjectMariaDb)->Arg(kBigObjects)->Arg(kBigObjects / 5)->Unit(benchmark::kMillisecond)->Iterations(3);

// The other modes: keeping the file's ids (into a repository without the project, every row
// new), keeping them over the project itself (every row of the file updates its own: a project
// put back as its backup has it) and merging into a project that holds every object already
// (each object of a type shared by name is looked up, found and taken; the models, occurrences
// and relationships come in anew).
enum class OtherMode { KeepIds, KeepIdsOver, Merge };

// Checks what the restore reports; empty when it is what the mode writes.
std::string otherModeProblem(OtherMode pMode, const BigProject& pBig, const kClassFileImport& pImport)
{
    const int objects = pMode == OtherMode::Merge ? 0 : pBig.ObjectCount;
    if (pImport.RestoredRows[3] != objects || pImport.RestoredRows[6] != 2 * pBig.ObjectCount)
        return "the restore wrote another number of objects or relationship occurrences: "
               + std::to_string(pImport.RestoredRows[3]) + " and " + std::to_string(pImport.RestoredRows[6]);
    return {};
}

void setUpOtherMode(OtherMode pMode, kClassFileImport& pImport)
{
    pImport.InsertMissing = pMode != OtherMode::Merge;
    pImport.UpdateExisting = pMode == OtherMode::KeepIdsOver;
    pImport.RestoreRight = pMode == OtherMode::KeepIdsOver;
    pImport.CreateNewObjects = false;
}

// The restore's mode and target for a variant: the file's ids into the repository, or a merge
// into pInto.
int restoreModeOf(OtherMode pMode)
{
    return pMode == OtherMode::Merge ? 2 : 0;
}

void restoreOtherModeSqlite(benchmark::State& state, OtherMode pMode)
{
    BigProject& big = bigProject(int(state.range(0)), kNameUniqueType);
    if (!writeBackup(big)) {
        vimoBenchFail(state, "no backup to restore: " + big.Problem.toStdString());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (!big.reset() || (pMode == OtherMode::KeepIds && !removeProject(big.Connection.database(), big.Project, big.Problem))) {
            vimoBenchFail(state, big.Problem.toStdString());
            break;
        }
        state.ResumeTiming();
        kClassFileImport import;
        import.cSetQueries(big.Query.get(), big.QueryAux.get(), &big.Methodology);
        setUpOtherMode(pMode, import);
        const bool ok = import.cFile_Open(big.FileName)
                        && import.cImport_ProjectData(restoreModeOf(pMode),
                                                      pMode == OtherMode::Merge ? big.Project : QStringLiteral("0"));
        state.PauseTiming();
        const std::string problem = ok ? otherModeProblem(pMode, big, import) : import.LastErrorText.toStdString();
        if (!problem.empty()) {
            vimoBenchFail(state, problem);
            break;
        }
        state.ResumeTiming();
    }
}

// The prepared statements the server ran (its global Com_stmt_execute), counted among its
// `Questions` too: the restore binds every value, so its statements are mostly these.
class PreparedExecutions
{
public:
    PreparedExecutions()
        : mName(QStringLiteral("vimo_bench_executions_") + QString::number(quintptr(this)))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), mName);
        db.setHostName(qEnvironmentVariable("VIMO_TEST_MYSQL_HOST"));
        db.setPort(qEnvironmentVariableIntValue("VIMO_TEST_MYSQL_PORT"));
        db.setUserName(qEnvironmentVariable("VIMO_TEST_MYSQL_USER"));
        db.setPassword(qEnvironmentVariable("VIMO_TEST_MYSQL_PASSWORD"));
        db.open();
    }
    ~PreparedExecutions()
    {
        QSqlDatabase::database(mName, false).close();
        QSqlDatabase::removeDatabase(mName);
    }
    void start() { mStart = read(); }
    double count() const { return double(read() - mStart); }

private:
    qint64 read() const
    {
        QSqlQuery query(QSqlDatabase::database(mName, false));
        if (!query.exec(QStringLiteral("SHOW GLOBAL STATUS LIKE 'Com_stmt_execute'")) || !query.next())
            return -1;
        return query.value(1).toLongLong();
    }
    QString mName;
    qint64 mStart = 0;
};

void restoreOtherModeMariaDb(benchmark::State& state, OtherMode pMode)
{
    BigProject& big = bigProject(int(state.range(0)), kNameUniqueType);
    MariaDbTarget& target = mariaDbTarget();
    BenchStatementCounter counter;
    if (!mariaDbRestoreReady(state, big, target, counter))
        return;
    PreparedExecutions executions;
    double statements = 0;
    double prepared = 0;
    if (pMode == OtherMode::KeepIdsOver) {
        // The project the restore goes over, put there once, not timed.
        kClassFileImport first;
        first.cSetQueries(target.Query.get(), target.QueryAux.get(), &target.Methodology);
        setUpOtherMode(OtherMode::KeepIds, first);
        if (!first.cFile_Open(big.FileName) || !first.cImport_ProjectData(0, QStringLiteral("0"))) {
            vimoBenchFail(state, first.LastErrorText.toStdString());
            return;
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        // A merge goes into a copy of the project made with new ids, not timed.
        QString into = QStringLiteral("0");
        if (pMode == OtherMode::Merge) {
            kClassFileImport copy;
            copy.cSetQueries(target.Query.get(), target.QueryAux.get(), &target.Methodology);
            if (!copy.cFile_Open(big.FileName) || !copy.cImport_ProjectData(1, QStringLiteral("0"))) {
                vimoBenchFail(state, copy.LastErrorText.toStdString());
                break;
            }
            into = copy.TargetDatabaseID;
        }
        counter.start();
        executions.start();
        state.ResumeTiming();
        kClassFileImport import;
        import.cSetQueries(target.Query.get(), target.QueryAux.get(), &target.Methodology);
        setUpOtherMode(pMode, import);
        const bool ok = import.cFile_Open(big.FileName) && import.cImport_ProjectData(restoreModeOf(pMode), into);
        state.PauseTiming();
        statements = counter.count();
        prepared = executions.count();
        const std::string problem = ok ? otherModeProblem(pMode, big, import) : import.LastErrorText.toStdString();
        if (!problem.empty()) {
            vimoBenchFail(state, problem);
            break;
        }
        if (pMode != OtherMode::KeepIdsOver && !target.removeProject(pMode == OtherMode::KeepIds ? big.Project : into)) {
            vimoBenchFail(state, target.Problem.toStdString());
            break;
        }
        state.ResumeTiming();
    }
    if (pMode == OtherMode::KeepIdsOver && !target.removeProject(big.Project))
        vimoBenchFail(state, target.Problem.toStdString());
    state.counters["statements"] = statements;
    state.counters["prepared"] = prepared;
}

void BM_RestoreKeepIds(benchmark::State& state)
{
    restoreOtherModeSqlite(state, OtherMode::KeepIds);
}
BENCHMARK(BM_RestoreKeepIds)->Arg(kBigObjects)->Arg(kBigObjects / 5)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RestoreKeepIdsMariaDb(benchmark::State& state)
{
    restoreOtherModeMariaDb(state, OtherMode::KeepIds);
}
BENCHMARK(BM_RestoreKeepIdsMariaDb)->Arg(kBigObjects)->Arg(kBigObjects / 5)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RestoreKeepIdsOver(benchmark::State& state)
{
    restoreOtherModeSqlite(state, OtherMode::KeepIdsOver);
}
BENCHMARK(BM_RestoreKeepIdsOver)->Arg(kBigObjects)->Arg(kBigObjects / 5)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RestoreKeepIdsOverMariaDb(benchmark::State& state)
{
    restoreOtherModeMariaDb(state, OtherMode::KeepIdsOver);
}
BENCHMARK(BM_RestoreKeepIdsOverMariaDb)->Arg(kBigObjects)->Arg(kBigObjects / 5)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RestoreMerge(benchmark::State& state)
{
    restoreOtherModeSqlite(state, OtherMode::Merge);
}
BENCHMARK(BM_RestoreMerge)->Arg(kBigObjects)->Arg(kBigObjects / 5)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RestoreMergeMariaDb(benchmark::State& state)
{
    restoreOtherModeMariaDb(state, OtherMode::Merge);
}
BENCHMARK(BM_RestoreMergeMariaDb)->Arg(kBigObjects)->Arg(kBigObjects / 5)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same restore as the restore dialog runs it: progress bar and count labels on screen.
void BM_RestoreBigProjectShown(benchmark::State& state)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new QProgressBar;
    layout->addWidget(bar);
    std::array<QLabel*, 7> labels{};
    for (QLabel*& label : labels) {
        label = new QLabel;
        layout->addWidget(label);
    }
    window.show();
    restoreEachIteration(state, [&](kClassFileImport& pImport) {
        pImport.cSetRestoreControls(bar, labels[0], labels[1], labels[2], labels[3], labels[4], labels[5], labels[6]);
    });
}
BENCHMARK(BM_RestoreBigProjectShown)->Arg(kBigObjects)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor the restore is measured against: the same rows, read beforehand, written with new
// ids by one prepared, batched INSERT per table in one transaction.
struct RawTable
{
    QString Name;
    QStringList Columns;
    std::vector<QVariantList> Values;  // by column
};

// An id as the repository writes them: a letter, then a GUID in braces.
bool isId(const QString& pText)
{
    return pText.size() == 39 && pText[1] == u'{' && pText.back() == u'}';
}

std::vector<RawTable> readProjectRows(BigProject& pBig)
{
    const QString groups = QStringLiteral("(SELECT GroupID FROM dbGroup WHERE DatabaseID = :Id)");
    const std::pair<const char*, QString> selections[] = {
        {"dbDatabase", QStringLiteral("DatabaseID = :Id")},
        {"dbGroup", QStringLiteral("DatabaseID = :Id")},
        {"dbModel", QStringLiteral("GroupID IN ") + groups},
        {"dbObject", QStringLiteral("GroupID IN ") + groups},
        {"dbObjectOcc", QStringLiteral("ObjectID IN (SELECT ObjectID FROM dbObject WHERE GroupID IN %1)").arg(groups)},
        {"dbConnector", QStringLiteral("GroupID IN ") + groups},
        {"dbConnectorOcc", QStringLiteral("ConnectorID IN (SELECT ConnectorID FROM dbConnector WHERE GroupID IN %1)").arg(groups)},
        {"dbProject", QStringLiteral("DatabaseID = :Id")},
    };
    std::vector<RawTable> tables;
    for (const auto& [name, condition] : selections) {
        QSqlQuery query(pBig.Connection.database());
        query.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(QString::fromLatin1(name), condition));
        query.bindValue(QStringLiteral(":Id"), pBig.Project);
        query.exec();
        RawTable table;
        table.Name = QString::fromLatin1(name);
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            table.Columns << record.fieldName(i);
        table.Values.resize(size_t(record.count()));
        while (query.next())
            for (int i = 0; i < record.count(); ++i)
                table.Values[size_t(i)] << query.value(i);
        tables.push_back(table);
    }
    return tables;
}

void BM_RawInsertBigProject(benchmark::State& state)
{
    BigProject& big = bigProject();
    if (!big.Problem.isEmpty()) {
        vimoBenchFail(state, big.Problem.toStdString());
        return;
    }
    const std::vector<RawTable> source = readProjectRows(big);
    for (auto _ : state) {
        state.PauseTiming();
        if (!big.reset()) {
            vimoBenchFail(state, big.Problem.toStdString());
            break;
        }
        // Every id gets a new one, consistently across the tables, as a restore with new ids does.
        QHash<QString, QString> newIds;
        std::vector<RawTable> tables = source;
        for (RawTable& table : tables)
            for (QVariantList& column : table.Values)
                for (QVariant& value : column) {
                    const QString old = value.toString();
                    if (!isId(old))
                        continue;
                    auto found = newIds.find(old);
                    if (found == newIds.end())
                        found = newIds.insert(old, old.left(1) + kfgNewGUID());
                    value = found.value();
                }
        state.ResumeTiming();
        AdoTransaction transaction(big.Connection);
        for (const RawTable& table : tables) {
            QStringList markers;
            for (int c = 0; c < table.Columns.size(); ++c)
                markers << QStringLiteral("?");
            QSqlQuery insert(big.Connection.database());
            insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(table.Name, table.Columns.join(QStringLiteral(", ")), markers.join(QStringLiteral(", "))));
            for (const QVariantList& column : table.Values)
                insert.addBindValue(column);
            if (!insert.execBatch()) {
                vimoBenchFail(state, insert.lastError().text().toStdString());
                return;
            }
        }
        transaction.cCommit();
    }
}
BENCHMARK(BM_RawInsertBigProject)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    // The shown restore paints its window off screen unless a display is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    kApplication app(argc, argv);
    return vimoBenchRun(argc, argv);
}
