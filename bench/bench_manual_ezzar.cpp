// The Ezzar procedures manual of a process of 500 activities, 150 events and 80 gateways joined
// by 1,500 relationship occurrences, with 300 positions and systems feeding the activities:
// read and written. Aim: under 3 s on SQLite in a Release build. On MariaDB too when
// VIMO_TEST_MYSQL_HOST and its companions (as printed by scripts/mariadb-test-server) name a
// server with an empty database.
#include "BenchMain.h"

#include "core/kClassMainServices.h"
#include "manuals/FormExportManualEzzar.h"
#include "platform/AdoConnection.h"
#include "platform/AdoTransaction.h"
#include "repository/kRepositoryFactory.h"
#include "repository/kfgRecords.h"
#include "security/kSecurityNames.h"
#include "util/kMessageWindows.h"
#include "util/kfgConvert.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

struct EzzarBench
{
    QTemporaryDir Folder;
    kClassMainServices Services;
    QString Problem;
    QString ModelID;
    int Counter = 0;
    const QString User = QStringLiteral("u"), Machine = QStringLiteral("m");

    QString id(char pKind) { return QString(QChar::fromLatin1(pKind)) + QString::number(++Counter); }

    explicit EzzarBench(AdoDriver pDriver)
    {
        AdoConnection& connection = *Services.pConnection;
        connection.cSetDriver(pDriver);
        if (pDriver == AdoDriver::SQLite) {
            connection.cSetServer(QDir(Folder.path()).filePath(QStringLiteral("repository.db")));
        } else {
            const QString host = qEnvironmentVariable("VIMO_TEST_MYSQL_HOST");
            if (host.isEmpty()) {
                Problem = QStringLiteral("no MariaDB server given (VIMO_TEST_MYSQL_HOST)");
                return;
            }
            connection.cSetServer(host);
            connection.cSetPort(qEnvironmentVariableIntValue("VIMO_TEST_MYSQL_PORT"));
            connection.cSetUserName(qEnvironmentVariable("VIMO_TEST_MYSQL_USER"));
            connection.cSetPassword(qEnvironmentVariable("VIMO_TEST_MYSQL_PASSWORD"));
            connection.cSetDatabaseName(qEnvironmentVariable("VIMO_TEST_MYSQL_DATABASE"));
        }
        if (!kfgCreateRepository(connection, &Problem, QStringLiteral("bench-admin")))
            return;
        Services.CurrentUserID = kAdministratorID;
        Services.CertifyUser.UserID = kAdministratorID;
        Services.CertifyUser.IsLogged = true;
        kfgSetMainServices(&Services);
        AdoQuery* m = &Services.qryMethod;
        if (!(Services.Methodology.cLoadDimensionTypes(m) && Services.Methodology.cLoadModelTypes(m)
              && Services.Methodology.cLoadObjectTypes(m) && Services.Methodology.cLoadConnectorTypes(m))) {
            Problem = QStringLiteral("methodology");
            return;
        }
        AdoTransaction transaction(connection);
        if (!fill())
            Problem = QStringLiteral("fixture");
        else
            transaction.cCommit();
    }
    ~EzzarBench() { kfgSetMainServices(nullptr); }

    AdoQuery* q() { return &Services.qryMain; }
    bool addModel(const QString& pId, const QString& pParent, int pType, int pLevel)
    {
        return kfgInsertModel(q(), pId, QStringLiteral("G1"), pParent, QStringLiteral("Modelo ") + pId, pType, pLevel,
                              QString(), User, Machine);
    }
    bool addObject(const QString& pId, int pType, const QString& pName)
    {
        return kfgInsertObject(q(), pId, QStringLiteral("G1"), pName, pType, QString(), QStringLiteral("Descrição de ") + pName,
                               User, Machine, 0);
    }
    bool place(const QString& pOcc, const QString& pObject, int pType, const QString& pModel, int pIndex)
    {
        return kfgInsertObjOcc(q(), pOcc, pType, pObject, pModel, 32 + (pIndex % 20) * 200, 32 + (pIndex / 20) * 120, 160,
                               80, 0, -1, -1, -1, User, Machine, pIndex, 0);
    }
    bool set(const QString& pObject, const QString& pColumn, const QString& pValue)
    {
        return kfgQueryExec(q(), QStringLiteral("UPDATE dbObject SET %1 = :V WHERE ObjectID = :ID").arg(pColumn),
                            {{QStringLiteral("V"), pValue}, {QStringLiteral("ID"), pObject}})
               == 1;
    }
    bool relate(const QString& pFrom, const QString& pTo, int pType, const QString& pModel, const QString& pFromOcc,
                const QString& pToOcc)
    {
        const QString connector = id('C');
        return kfgInsertConnector(q(), connector, QStringLiteral("G1"), QString(), pType, pFrom, pTo, User, Machine)
               && kfgInsertCxnOcc(q(), id('X'), connector, pModel, pFromOcc, pToOcc, 50, 0, 0);
    }

    bool fill()
    {
        if (!kfgInsertDatabase(q(), QStringLiteral("D1"), QStringLiteral("Projeto"), QString(), User, Machine)
            || !kfgInsertGroup(q(), QStringLiteral("G1"), QStringLiteral("Grupo"), QStringLiteral("D1"), QString(), User,
                               Machine))
            return false;
        ModelID = QStringLiteral("MP");
        if (!addModel(QStringLiteral("MV1"), QString(), 20, 1) || !addModel(QStringLiteral("MV2"), QStringLiteral("MV1"), 231, 2)
            || !addModel(QStringLiteral("MV3"), QStringLiteral("MV2"), 231, 3)
            || !addModel(ModelID, QStringLiteral("MV3"), 150, 4) || !addModel(QStringLiteral("MA"), ModelID, 21, 5))
            return false;
        for (const auto& [object, opens] : {std::pair{"OV3", "MV3"}, std::pair{"OP", "MP"}}) {
            if (!addObject(QLatin1String(object), 10, QLatin1String(object))
                || !place(id('S'), QLatin1String(object), 10, QStringLiteral("MV2"), 0)
                || !set(QLatin1String(object), QStringLiteral("ModelIDChild"), QLatin1String(opens)))
                return false;
        }
        if (!set(QStringLiteral("OP"), QStringLiteral("ModelIDAlloc"), QStringLiteral("MA"))
            || !set(QStringLiteral("OP"), QStringLiteral("FreeText05"), QStringLiteral("N-1")))
            return false;
        QStringList objects, occs;
        const auto add = [&](int pType, const QString& pName, const QString& pIdentifier) {
            const QString object = id('O'), occ = id('S');
            if (!addObject(object, pType, pName) || !place(occ, object, pType, ModelID, int(objects.size())))
                return false;
            if (!pIdentifier.isEmpty() && !set(object, QStringLiteral("Identifier"), pIdentifier))
                return false;
            objects << object;
            occs << occ;
            return true;
        };
        for (int i = 0; i < 500; ++i)
            if (!add(190, QStringLiteral("Atividade %1").arg(i), i % 2 ? QString::number(i) : QString()))
                return false;
        for (int i = 0; i < 150; ++i)
            if (!add(160 + i % 8, QStringLiteral("Evento %1").arg(i), QString()))
                return false;
        for (int i = 0; i < 80; ++i)
            if (!add(150 + i % 7, QStringLiteral("Gateway %1").arg(i), QString()))
                return false;
        // 1,500 relationships along the flow: activity to event or gateway and on to an activity.
        for (int r = 0; r < 1500; ++r) {
            const int activity = r % 500;
            const int other = 500 + r % 230;
            const bool into = r % 2 == 0;
            const int from = into ? activity : other, to = into ? other : (activity + 1) % 500;
            if (!relate(objects[from], objects[to], 1, ModelID, occs[from], occs[to]))
                return false;
        }
        for (int i = 0; i < 300; ++i) {
            const QString object = id('O'), occ = id('S');
            const int type = i % 2 ? 21 : 30;
            const int activity = i % 500;
            if (!addObject(object, type, QStringLiteral("Recurso %1").arg(i)) || !place(occ, object, type, ModelID, 800 + i)
                || !relate(object, objects[activity], 1, ModelID, occ, occs[activity]))
                return false;
            if (!place(id('S'), object, type, QStringLiteral("MA"), i))
                return false;
        }
        return true;
    }
};

void runEzzar(benchmark::State& pState, AdoDriver pDriver)
{
    EzzarBench bench(pDriver);
    if (!bench.Problem.isEmpty()) {
        pState.SkipWithError(bench.Problem.toStdString().c_str());
        return;
    }
    TfrmExportManualEzzar dialog(&bench.Services);
    dialog.cSetSource(QStringLiteral("D1"), QStringLiteral("G1"), bench.ModelID, 3);
    const QString file = QDir(bench.Folder.path()).filePath(QStringLiteral("manual.docx"));
    for (auto _ : pState) {
        QFile::remove(file);
        dialog.FSaveFileName = file;
        if (!dialog.FCreateManual())
            pState.SkipWithError("the manual was not written");
    }
    pState.counters["steps"] = double(dialog.FStepName.size());
    pState.counters["bytes"] = double(QFileInfo(file).size());
}

void BM_EzzarSQLite(benchmark::State& pState)
{
    runEzzar(pState, AdoDriver::SQLite);
}
BENCHMARK(BM_EzzarSQLite)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EzzarMariaDB(benchmark::State& pState)
{
    runEzzar(pState, AdoDriver::MariaDB);
}
BENCHMARK(BM_EzzarMariaDB)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
