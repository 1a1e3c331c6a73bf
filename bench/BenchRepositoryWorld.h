#pragma once

// A team's repository after years of work, made outside the program's commands with batched
// inserts: projects of groups of 100 models, each model of 50 to 400 objects (tasks of its own
// and roles, systems and documents that a tenth of the project's models show), the tasks
// chained by relationships, a fifth of the models sub-levels linked from a task of another.
//
// The tasks' chain is of one relationship type; a shared definition's relationship with its task
// is of a type by what the definition is: a role executes the task, a system supports it, a
// document is input to it or (every other one) produced by it, so that a task stands at both ends
// of some types and at one end only of others, as in a team's models.
//
//   medium: 1,000 models in 3 projects (600, 200, 200): ~144,000 occurrences, ~63,000 definitions
//   large:  5,000 models in 23 projects (600, 200, 21 x 200): ~706,000 occurrences, ~311,000
//   huge:  10,000 models in 48 projects (600, 200, 46 x 200), for the benchmarks that ask for it
//
// The first two projects are the same rows in both sizes, so a command on them touches the same
// rows at either size. A world is made once and kept: an SQLite file in the cache folder
// (VIMO_BENCH_CACHE, else ~/.cache/vimo-bench), a database of the MariaDB server that
// VIMO_TEST_MYSQL_HOST names; both are named by size and world version, so a change of the
// shape below needs a new version. Benchmarks work on a copy (benchWorldCopy).
#include "platform/AdoConnection.h"
#include "repository/kRepositoryFactory.h"

#include "BenchBackend.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariantList>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

enum class BenchWorldSize { Medium, Large, Huge };

// Raised whenever the rows below change: a kept world of another version is never used.
constexpr int kBenchWorldVersion = 3;

inline const char* benchWorldName(BenchWorldSize pSize)
{
    return pSize == BenchWorldSize::Medium ? "medium" : pSize == BenchWorldSize::Large ? "large" : "huge";
}

// The peak resident memory of the process so far, in megabytes.
inline double benchPeakMemoryMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Ids of the rows the benchmarks name.
struct BenchWorldIds
{
    // An id of the program's form (a kind's letter and an upper-case GUID in braces), the same
    // for the same key in every world: the backup's file check and the restore read the letter.
    static QString of(QChar pKind, const QString& pKey)
    {
        static const QUuid space = QUuid::fromString(QStringLiteral("{6f1c2d4e-3a5b-4c7d-8e9f-0a1b2c3d4e5f}"));
        return pKind + QUuid::createUuidV5(space, pKey).toString(QUuid::WithBraces).toUpper();
    }
    static QString projectKey(int p) { return QStringLiteral("WP%1").arg(p, 2, 10, QLatin1Char('0')); }
    static QString modelKey(int p, int m) { return projectKey(p) + QStringLiteral("M%1").arg(m, 4, 10, QLatin1Char('0')); }
    static QString project(int p) { return of(u'D', projectKey(p)); }
    static QString group(int p, int g) { return of(u'G', projectKey(p) + QStringLiteral("G%1").arg(g, 2, 10, QLatin1Char('0'))); }
    static QString repositoryGroup(int p) { return of(u'G', projectKey(p) + QStringLiteral("GR")); }
    static QString model(int p, int m) { return of(u'M', modelKey(p, m)); }
    // The name two tasks of the first project carry, and nothing else.
    static QString findName() { return QStringLiteral("Conciliar extracto bancario"); }
};

// The shape of one model, the same for a project and model number at every size.
struct BenchWorldModel
{
    int Objects = 0;   // occurrences
    int Tasks = 0;     // of its own definitions
    int PoolStart = 0; // where its shared occurrences begin in the project's pool
    int Level = 1;
    int Parent = -1;   // the model whose first task it details
};

class BenchWorldShape
{
public:
    static constexpr int kModelsPerGroup = 100;
    static constexpr int kPool = 820; // shared definitions of a project

    explicit BenchWorldShape(BenchWorldSize pSize)
    {
        mProjects = {600, 200};
        const int more = pSize == BenchWorldSize::Medium ? 1 : pSize == BenchWorldSize::Large ? 21 : 46;
        for (int i = 0; i < more; ++i)
            mProjects.push_back(200);
    }
    const std::vector<int>& projects() const { return mProjects; }

    static BenchWorldModel model(int pProject, int pModel)
    {
        std::uint64_t state = std::uint64_t(pProject) * 1000003u + std::uint64_t(pModel) * 7919u + 12345u;
        const auto next = [&state] {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            return double(state >> 11) / double(1ull << 53);
        };
        next();
        BenchWorldModel shape;
        shape.Objects = std::min(400, 50 + int(std::pow(next(), 3.0) * 376.0));
        shape.Tasks = std::max(2, int(shape.Objects * 0.42));
        shape.PoolStart = int(next() * kPool);
        // In each group of 100, the last 20 detail a task of the first 20.
        const int inGroup = pModel % kModelsPerGroup;
        if (inGroup >= 80) {
            shape.Level = 2;
            shape.Parent = pModel - 80;
        }
        return shape;
    }

    // Rows the world holds once it is whole (the check that a kept world is finished).
    qint64 occurrences() const
    {
        qint64 count = 0;
        for (int p = 0; p < int(mProjects.size()); ++p)
            for (int m = 0; m < mProjects[size_t(p)]; ++m)
                count += model(p, m).Objects;
        return count;
    }

private:
    std::vector<int> mProjects;
};

// Multi-row INSERTs of one table, sent a batch at a time with every value bound.
class BenchRowBatch
{
public:
    BenchRowBatch(QSqlDatabase& pDatabase, const QString& pTable, const QStringList& pColumns, int pRows)
        : mDatabase(pDatabase), mTable(pTable), mColumns(pColumns), mRows(pRows)
    {
    }
    bool add(const QVariantList& pRow, QString& pProblem)
    {
        mValues += pRow;
        if (++mCount >= mRows)
            return flush(pProblem);
        return true;
    }
    bool flush(QString& pProblem)
    {
        if (mCount == 0)
            return true;
        // A full batch reuses its prepared statement; only the last one of a table is shorter.
        QSqlQuery* query = &mFull;
        QSqlQuery last(mDatabase);
        if (mCount < mRows || !mPrepared) {
            query = mCount < mRows ? &last : &mFull;
            const QString one = QLatin1Char('(') + QStringList(qsizetype(mColumns.size()), QStringLiteral("?")).join(u',') + QLatin1Char(')');
            const QString sql = QStringLiteral("INSERT INTO ") + mTable + QStringLiteral(" (") + mColumns.join(u',')
                                + QStringLiteral(") VALUES ") + QStringList(qsizetype(mCount), one).join(u',');
            if (!query->prepare(sql)) {
                pProblem = mTable + QStringLiteral(": ") + query->lastError().text();
                return false;
            }
            mPrepared = mPrepared || query == &mFull;
        }
        for (qsizetype i = 0; i < mValues.size(); ++i)
            query->bindValue(int(i), mValues[i]);
        const bool done = query->exec();
        if (!done)
            pProblem = mTable + QStringLiteral(": ") + query->lastError().text();
        mValues.clear();
        mCount = 0;
        return done;
    }

private:
    QSqlDatabase& mDatabase;
    QString mTable;
    QStringList mColumns;
    int mRows;
    int mCount = 0;
    QVariantList mValues;
    QSqlQuery mFull{mDatabase};
    bool mPrepared = false;
};

// Writes the world's rows into a new repository on pConnection.
inline bool benchWorldFill(AdoConnection& pConnection, BenchWorldSize pSize, QString& pProblem)
{
    QSqlDatabase& db = pConnection.database();
    const bool sqlite = pConnection.Driver() == AdoDriver::SQLite;
    const QString stamp = QStringLiteral("2023-05-04 10:11:12");
    const QString user = QStringLiteral("analista"), machine = QStringLiteral("pc-equipo");
    const QStringList audit = {QStringLiteral("CreationGUID"), QStringLiteral("CreationUser"), QStringLiteral("LastChangeUser"),
                               QStringLiteral("CreationMachine"), QStringLiteral("LastChangeMachine"),
                               QStringLiteral("CreationDate"), QStringLiteral("LastChangeDate")};
    const auto auditOf = [&](const QString& pId) { return QVariantList{pId, user, user, machine, machine, stamp, stamp}; };
    // SQLite looks each of a statement's values up by a list walk, and runs in the same process:
    // one row a statement there; a batch of rows a round trip to a server.
    const auto rowsFor = [&](const QStringList& pColumns) { return sqlite ? 1 : 8000 / int(pColumns.size()); };
    const QStringList projectColumns = QStringList{QStringLiteral("DatabaseID"), QStringLiteral("Name"), QStringLiteral("Option01"),
                                                   QStringLiteral("Option02"), QStringLiteral("Option03"), QStringLiteral("Option04"),
                                                   QStringLiteral("Option05")} + audit;
    const QStringList groupColumns = QStringList{QStringLiteral("GroupID"), QStringLiteral("DatabaseID"), QStringLiteral("Name"),
                                                 QStringLiteral("GroupLevel")} + audit;
    const QStringList modelColumns = QStringList{QStringLiteral("ModelID"), QStringLiteral("GroupID"), QStringLiteral("ModelIDParent"),
                                                 QStringLiteral("Name"), QStringLiteral("ModelType"), QStringLiteral("ModelLevel"),
                                                 QStringLiteral("Width"), QStringLiteral("Height"), QStringLiteral("FlagOpen")} + audit;
    const QStringList objectColumns = QStringList{QStringLiteral("ObjectID"), QStringLiteral("GroupID"), QStringLiteral("Name"),
                                                  QStringLiteral("ObjectType"), QStringLiteral("NamePosition"),
                                                  QStringLiteral("FlagOpen"), QStringLiteral("ModelIDChild")} + audit;
    const QStringList occColumns = QStringList{QStringLiteral("ObjectOccID"), QStringLiteral("ObjectID"), QStringLiteral("ModelID"),
                                               QStringLiteral("ObjectOccType"), QStringLiteral("PositionX"), QStringLiteral("PositionY"),
                                               QStringLiteral("SizeX"), QStringLiteral("SizeY"), QStringLiteral("SizeLane"),
                                               QStringLiteral("Color"), QStringLiteral("ColorLaneHead"), QStringLiteral("BorderColor"),
                                               QStringLiteral("ZOrder"), QStringLiteral("FlagHideName"), QStringLiteral("FlagOpen")} + audit;
    const QStringList cxnColumns = QStringList{QStringLiteral("ConnectorID"), QStringLiteral("GroupID"), QStringLiteral("ObjectIDOrigin"),
                                               QStringLiteral("ObjectIDDestiny"), QStringLiteral("ConnectorType"),
                                               QStringLiteral("FlagOpen")} + audit;
    const QStringList cxnOccColumns = {QStringLiteral("ConnectorOccID"), QStringLiteral("ConnectorID"), QStringLiteral("ModelID"),
                                       QStringLiteral("ObjectOccIDOrigin"), QStringLiteral("ObjectOccIDDestiny"),
                                       QStringLiteral("QuantPoints"), QStringLiteral("DockOrigin"), QStringLiteral("DockDestiny"),
                                       QStringLiteral("BreakX"), QStringLiteral("BreakY"), QStringLiteral("Point1X"), QStringLiteral("Point1Y"),
                                       QStringLiteral("Point2X"), QStringLiteral("Point2Y"), QStringLiteral("FlagOpen")};
    BenchRowBatch projects(db, QStringLiteral("dbDatabase"), projectColumns, rowsFor(projectColumns));
    BenchRowBatch groups(db, QStringLiteral("dbGroup"), groupColumns, rowsFor(groupColumns));
    BenchRowBatch models(db, QStringLiteral("dbModel"), modelColumns, rowsFor(modelColumns));
    BenchRowBatch objects(db, QStringLiteral("dbObject"), objectColumns, rowsFor(objectColumns));
    BenchRowBatch occs(db, QStringLiteral("dbObjectOcc"), occColumns, rowsFor(occColumns));
    BenchRowBatch cxns(db, QStringLiteral("dbConnector"), cxnColumns, rowsFor(cxnColumns));
    BenchRowBatch cxnOccs(db, QStringLiteral("dbConnectorOcc"), cxnOccColumns, rowsFor(cxnOccColumns));
    const BenchWorldShape shape(pSize);
    if (!db.transaction()) {
        pProblem = QStringLiteral("no transaction");
        return false;
    }
    bool done = true;
    // A transaction a project: a server's undo log stays small.
    const auto commitProject = [&] {
        for (BenchRowBatch* batch : {&projects, &groups, &models, &objects, &occs, &cxns, &cxnOccs})
            done = done && batch->flush(pProblem);
        if (done && !db.commit()) {
            pProblem = QStringLiteral("commit: ") + db.lastError().text();
            done = false;
        }
        if (done && !db.transaction()) {
            pProblem = QStringLiteral("no transaction");
            done = false;
        }
    };
    const int poolTypes[] = {23, 23, 23, 23, 30, 30, 30, 52, 52, 52};
    const QString poolNames[] = {QStringLiteral("Papel"), QStringLiteral("Sistema"), QStringLiteral("Documento")};
    for (int p = 0; done && p < int(shape.projects().size()); ++p) {
        const int modelCount = shape.projects()[size_t(p)];
        const QString project = BenchWorldIds::project(p);
        done = projects.add(QVariantList{project, QStringLiteral("Proyecto %1").arg(p), 1, 1, 1, 1, 1} + auditOf(project), pProblem);
        const QString repository = BenchWorldIds::repositoryGroup(p);
        done = done && groups.add(QVariantList{repository, project, QStringLiteral("VIMO_Objects_Repository"), 1} + auditOf(repository), pProblem);
        for (int g = 0; done && g < modelCount / BenchWorldShape::kModelsPerGroup; ++g) {
            const QString group = BenchWorldIds::group(p, g);
            done = groups.add(QVariantList{group, project, QStringLiteral("Area %1").arg(g), 1} + auditOf(group), pProblem);
        }
        for (int i = 0; done && i < BenchWorldShape::kPool; ++i) {
            const QString id = BenchWorldIds::of(u'O', BenchWorldIds::projectKey(p) + QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0')));
            const int type = poolTypes[i % 10];
            const QString name = poolNames[type == 23 ? 0 : type == 30 ? 1 : 2] + QStringLiteral(" %1-%2").arg(p).arg(i);
            done = objects.add(QVariantList{id, repository, name, type, 2, 0, QVariant(QMetaType(QMetaType::QString))} + auditOf(id), pProblem);
        }
        for (int m = 0; done && m < modelCount; ++m) {
            const BenchWorldModel shapeOf = BenchWorldShape::model(p, m);
            const QString model = BenchWorldIds::model(p, m);
            const QString modelKey = BenchWorldIds::modelKey(p, m);
            const QString group = BenchWorldIds::group(p, m / BenchWorldShape::kModelsPerGroup);
            const QVariant parent = shapeOf.Parent >= 0 ? QVariant(BenchWorldIds::model(p, shapeOf.Parent))
                                                        : QVariant(QMetaType(QMetaType::QString));
            done = models.add(QVariantList{model, group, parent, QStringLiteral("Proceso %1-%2").arg(p).arg(m), 150,
                                           shapeOf.Level, 32000, 32000, 0} + auditOf(model), pProblem);
            // The first task of the first 20 models of a group is detailed by a sub-level.
            const int inGroup = m % BenchWorldShape::kModelsPerGroup;
            const QVariant child = inGroup < 20 ? QVariant(BenchWorldIds::model(p, m + 80)) : QVariant(QMetaType(QMetaType::QString));
            const auto occId = [&](int k) { return BenchWorldIds::of(u'S', modelKey + QStringLiteral("S%1").arg(k, 3, 10, QLatin1Char('0'))); };
            const auto objectOf = [&](int k) {
                if (k < shapeOf.Tasks)
                    return BenchWorldIds::of(u'O', modelKey + QStringLiteral("T%1").arg(k, 3, 10, QLatin1Char('0')));
                const int pool = (shapeOf.PoolStart + (k - shapeOf.Tasks) * 7) % BenchWorldShape::kPool;
                return BenchWorldIds::of(u'O', BenchWorldIds::projectKey(p) + QStringLiteral("R%1").arg(pool, 4, 10, QLatin1Char('0')));
            };
            for (int k = 0; done && k < shapeOf.Objects; ++k) {
                const QString object = objectOf(k);
                const bool task = k < shapeOf.Tasks;
                if (task) {
                    const bool found = p == 0 && (m == 100 || m == 400) && k == 7;
                    const QString name = found ? BenchWorldIds::findName() : QStringLiteral("Tarea %1-%2-%3").arg(p).arg(m).arg(k);
                    done = objects.add(QVariantList{object, group, name, 190, 2, 0,
                                                    k == 0 ? child : QVariant(QMetaType(QMetaType::QString))} + auditOf(object), pProblem);
                }
                const QString occ = occId(k);
                done = done && occs.add(QVariantList{occ, object, model, task ? 190 : 0, 32 + (k % 20) * 224, 32 + (k / 20) * 144,
                                                     160, 80, 0, -1, -1, -1, k, 0, 0} + auditOf(occ), pProblem);
            }
            // Tasks in a chain; every shared occurrence joined to a task.
            for (int k = 1; done && k < shapeOf.Objects; ++k) {
                int from = k < shapeOf.Tasks ? k - 1 : k;
                int to = k < shapeOf.Tasks ? k : k % shapeOf.Tasks;
                int type = 1;
                if (k >= shapeOf.Tasks) {
                    const int pool = (shapeOf.PoolStart + (k - shapeOf.Tasks) * 7) % BenchWorldShape::kPool;
                    const int poolType = poolTypes[pool % 10];
                    type = poolType == 23 ? 19 : poolType == 30 ? 8 : 31;
                    if (poolType == 52 && k % 2 == 1) {
                        type = 59;
                        std::swap(from, to);
                    }
                }
                const QString cxn = BenchWorldIds::of(u'C', modelKey + QStringLiteral("C%1").arg(k, 3, 10, QLatin1Char('0')));
                const QString cxnOcc = BenchWorldIds::of(u'D', modelKey + QStringLiteral("X%1").arg(k, 3, 10, QLatin1Char('0')));
                done = cxns.add(QVariantList{cxn, group, objectOf(from), objectOf(to), type, 0} + auditOf(cxn), pProblem)
                       && cxnOccs.add(QVariantList{cxnOcc, cxn, model, occId(from), occId(to), 2, 0, 0, 0, 0, 1, 2, 10, 20, 0}, pProblem);
            }
        }
        commitProject();
    }
    for (BenchRowBatch* batch : {&projects, &groups, &models, &objects, &occs, &cxns, &cxnOccs})
        done = done && batch->flush(pProblem);
    if (!done) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        pProblem = QStringLiteral("commit: ") + db.lastError().text();
        return false;
    }
    return true;
}

inline qint64 benchWorldCount(QSqlDatabase& pDatabase, const QString& pTable)
{
    QSqlQuery query(pDatabase);
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + pTable) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

inline QString benchWorldCacheFolder()
{
    QString folder = qEnvironmentVariable("VIMO_BENCH_CACHE");
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.cache/vimo-bench");
    QDir().mkpath(folder);
    return folder;
}

// The kept world of that size: an SQLite file (its path in pWhere) or a MariaDB database (its
// name), made when it is missing or not whole. False with the reason.
inline bool benchWorldKept(BenchWorldSize pSize, AdoDriver pDriver, QString& pWhere, QString& pProblem)
{
    const QString name = QStringLiteral("vimo_bench_world_%1_v%2").arg(QLatin1String(benchWorldName(pSize))).arg(kBenchWorldVersion);
    const qint64 expected = BenchWorldShape(pSize).occurrences();
    AdoConnection connection;
    if (pDriver == AdoDriver::SQLite) {
        pWhere = benchWorldCacheFolder() + QLatin1Char('/') + name + QStringLiteral(".db");
        if (QFile::exists(pWhere)) {
            connection.cSetDriver(AdoDriver::SQLite);
            connection.cSetServer(pWhere);
            if (connection.cOpen(&pProblem) && benchWorldCount(connection.database(), QStringLiteral("dbObjectOcc")) == expected)
                return true;
            connection.cClose();
            QFile::remove(pWhere);
        }
        // Made under another name and renamed when whole, so that a stopped run leaves no world.
        const QString building = pWhere + QStringLiteral(".building");
        QFile::remove(building);
        connection.cSetDriver(AdoDriver::SQLite);
        connection.cSetServer(building);
        std::fprintf(stderr, "making the %s world (SQLite) in %s\n", benchWorldName(pSize), qPrintable(pWhere));
        if (!kfgCreateRepository(connection, &pProblem, QStringLiteral("bench-admin")) || !benchWorldFill(connection, pSize, pProblem))
            return false;
        connection.cClose();
        return QFile::rename(building, pWhere);
    }
    pWhere = name;
    if (qEnvironmentVariable("VIMO_TEST_MYSQL_HOST").isEmpty()) {
        pProblem = QStringLiteral("no MariaDB server given (VIMO_TEST_MYSQL_HOST)");
        return false;
    }
    benchOnMariaDb(connection, name);
    {
        QString ignored;
        if (connection.cOpen(&ignored)) {
            if (benchWorldCount(connection.database(), QStringLiteral("dbObjectOcc")) == expected
                && benchWorldCount(connection.database(), QStringLiteral("dbConnectorOcc")) > 0)
                return true;
            connection.cClose();
        }
    }
    std::fprintf(stderr, "making the %s world (MariaDB) in %s\n", benchWorldName(pSize), qPrintable(name));
    // Relationship occurrences go last: a world with them and every occurrence is whole.
    if (!benchFreshMariaDbRepository(connection, name, pProblem) || !benchWorldFill(connection, pSize, pProblem))
        return false;
    return true;
}

// A copy of the kept world to work on: pConnection (closed) is pointed at it. On MariaDB the
// copy is the database pCopy.
inline bool benchWorldCopy(BenchWorldSize pSize, AdoDriver pDriver, const QString& pCopy, AdoConnection& pConnection,
                           QString& pProblem)
{
    QString kept;
    if (!benchWorldKept(pSize, pDriver, kept, pProblem))
        return false;
    pConnection.cClose();
    if (pDriver == AdoDriver::SQLite) {
        QFile::remove(pCopy);
        if (!QFile::copy(kept, pCopy)) {
            pProblem = QStringLiteral("copy of ") + kept;
            return false;
        }
        // On the disk before a command runs on it: otherwise the first commit's sync writes out
        // the whole copy (a second or more at the large size), which a user's file never asks.
        QFile written(pCopy);
        if (!written.open(QIODevice::ReadWrite) || ::fsync(written.handle()) != 0) {
            pProblem = QStringLiteral("sync of the copy ") + pCopy;
            return false;
        }
        pConnection.cSetDriver(AdoDriver::SQLite);
        pConnection.cSetServer(pCopy);
        return true;
    }
    if (!benchFreshMariaDb(pCopy, pProblem))
        return false;
    AdoConnection work;
    benchOnMariaDb(work, pCopy);
    // Each table is copied by one statement, minutes long for the large world on a busy machine:
    // past the answer time the client would give the session up in the middle of it.
    work.cSetAnswerTimeout(0);
    if (!work.cOpen(&pProblem))
        return false;
    QSqlQuery tables(work.database());
    if (!tables.exec(QStringLiteral("SHOW TABLES FROM ") + kept)) {
        pProblem = tables.lastError().text();
        return false;
    }
    QStringList names;
    while (tables.next())
        names << tables.value(0).toString();
    QSqlQuery copy(work.database());
    // The rule tables' rows are wider than the strict mode lets a new table be declared.
    if (!copy.exec(QStringLiteral("SET SESSION innodb_strict_mode = OFF"))) {
        pProblem = copy.lastError().text();
        return false;
    }
    for (const QString& table : names)
        if (!copy.exec(QStringLiteral("CREATE TABLE %1 LIKE %2.%1").arg(table, kept))
            || !copy.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2.%1").arg(table, kept))) {
            pProblem = table + QStringLiteral(": ") + copy.lastError().text();
            return false;
        }
    work.cClose();
    benchOnMariaDb(pConnection, pCopy);
    return true;
}
