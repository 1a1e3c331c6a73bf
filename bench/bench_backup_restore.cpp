// Backup and restore of a project of 10,000 objects and 20,000 connectors (with an occurrence of
// each on ten models) on an SQLite repository.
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

#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>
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

    BigProject()
    {
        Connection.cSetDriver(AdoDriver::SQLite);
        Connection.cSetServer(QDir(Folder.path()).filePath(QStringLiteral("repository.db")));
        if (!kfgCreateRepository(Connection, &Problem, QStringLiteral("bench-admin")))
            return;
        Query = std::make_unique<AdoQuery>(&Connection);
        QueryAux = std::make_unique<AdoQuery>(&Connection);
        Methodology.cLoadObjectTypes(Query.get());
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
        sql.prepare(QStringLiteral("INSERT INTO dbObject (ObjectID, GroupID, ObjectType, Name, Description, FlagOpen, FreeValue01) VALUES (?, ?, 1, ?, ?, 0, 12.5)"));
        QSqlQuery occ(Connection.database());
        occ.prepare(QStringLiteral("INSERT INTO dbObjectOcc (ObjectOccID, ObjectID, ModelID, PositionX, PositionY, SizeX, SizeY, Color, FlagOpen) VALUES (?, ?, ?, ?, ?, 100, 60, 255, 0)"));
        for (int i = 0; i < 10000; ++i) {
            objects << QStringLiteral("O") + kfgNewGUID();
            occurrences << QStringLiteral("S") + kfgNewGUID();
            sql.addBindValue(objects.last());
            sql.addBindValue(group);
            sql.addBindValue(QStringLiteral("Object %1").arg(i));
            sql.addBindValue(QStringLiteral("A description with \"quotes\", tabs\tand\r\nlines %1").arg(i));
            sql.exec();
            occ.addBindValue(occurrences.last());
            occ.addBindValue(objects.last());
            occ.addBindValue(models[i % 10]);
            occ.addBindValue(i % 100 * 10);
            occ.addBindValue(i / 100 * 10);
            occ.exec();
        }
        sql.prepare(QStringLiteral("INSERT INTO dbConnector (ConnectorID, GroupID, ConnectorType, ObjectIDOrigin, ObjectIDDestiny, FlagOpen, Name) VALUES (?, ?, 1, ?, ?, 0, 'flows')"));
        occ.prepare(QStringLiteral("INSERT INTO dbConnectorOcc (ConnectorOccID, ConnectorID, ModelID, ObjectOccIDOrigin, ObjectOccIDDestiny, QuantPoints, DockOrigin, DockDestiny, BreakX, BreakY) VALUES (?, ?, ?, ?, ?, 0, 0, 0, 0, 0)"));
        for (int i = 0; i < 20000; ++i) {
            const QString connector = QStringLiteral("C") + kfgNewGUID();
            const int from = i % 10000;
            const int to = (i + 10) % 10000;
            sql.addBindValue(connector);
            sql.addBindValue(group);
            sql.addBindValue(objects[from]);
            sql.addBindValue(objects[to]);
            sql.exec();
            occ.addBindValue(QStringLiteral("D") + kfgNewGUID());
            occ.addBindValue(connector);
            occ.addBindValue(models[from % 10]);
            occ.addBindValue(occurrences[from]);
            occ.addBindValue(occurrences[to]);
            occ.exec();
        }
        transaction.cCommit();
    }
};

BigProject& bigProject()
{
    static BigProject project;
    return project;
}

void BM_BackupBigProject(benchmark::State& state)
{
    BigProject& big = bigProject();
    if (!big.Problem.isEmpty()) {
        state.SkipWithError(big.Problem.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        kClassFile file;
        if (!file.cExport_ProjectData(big.Query.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                      nullptr, big.Project, big.FileName)) {
            state.SkipWithError("backup failed");
            break;
        }
    }
}
BENCHMARK(BM_BackupBigProject)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RestoreBigProject(benchmark::State& state)
{
    BigProject& big = bigProject();
    kClassFile file;
    if (!big.Problem.isEmpty()
        || !file.cExport_ProjectData(big.Query.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, big.Project, big.FileName)) {
        state.SkipWithError("no backup to restore");
        return;
    }
    for (auto _ : state) {
        kClassFileImport import;
        import.cSetQueries(big.Query.get(), big.QueryAux.get(), &big.Methodology);
        if (!import.cFile_Open(big.FileName) || !import.cImport_ProjectData(1, QStringLiteral("0"))) {
            state.SkipWithError(import.LastErrorText.toStdString().c_str());
            break;
        }
    }
}
BENCHMARK(BM_RestoreBigProject)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
