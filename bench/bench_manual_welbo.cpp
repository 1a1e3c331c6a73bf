// The Welbo process manual of a subprocess of 500 activities, each with a sub-level model of 10
// tasks, and 50 allocated models holding 2,000 objects of the section types and 1,000
// carrier-activity connectors: the manual written and saved. Aim: under 3 s on SQLite in a
// Release build. The flow picture is left out (it is the main window's model export). On MariaDB
// too when VIMO_TEST_MYSQL_HOST and its companions (as printed by scripts/mariadb-test-server)
// name a server; the benchmark makes its own database there.
// The manual must hold its world's table cells, paragraphs and "Não se aplica" rows (counted from
// the file), else the benchmark fails.
#include "BenchMain.h"
#include "BenchDocumentCounts.h"
#include "BenchManualWorld.h"

#include "core/kClassMainServices.h"
#include "manuals/FormExportManualWelbo.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "security/kSecurityNames.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <vector>

namespace {

constexpr int kActivities = 500;
constexpr int kTasks = 10;
constexpr int kAllocModels = 50;
constexpr int kAllocObjects = 2000;
constexpr int kCarrierLinks = 1000;
// What the manual of this world holds.
const BenchDocumentCounts kWelboManual{7586, 16627, 14, -1, -1, 0};

bool manualBenchFill(kClassMainServices& pServices)
{
    AdoQuery* q = &pServices.qryMain;
    const QString u = QStringLiteral("bench"), pc = QStringLiteral("pc"), g = QStringLiteral("G1");
    int occ = 0, cxn = 0;
    auto object = [&](const QString& pId, const QString& pName, int pType) {
        return kfgInsertObject(q, pId, g, pName, pType, QString(), QStringLiteral("Descrição de ") + pName, u, pc, 0);
    };
    auto place = [&](const QString& pObject, const QString& pModel, int pType, int pX, int pY, QString* pOcc = nullptr) {
        const QString id = QStringLiteral("S%1").arg(occ++);
        if (pOcc)
            *pOcc = id;
        return kfgInsertObjOcc(q, id, pType, pObject, pModel, pX, pY, 100, 60, 0, -1, -1, -1, u, pc, 0, 0);
    };
    auto set = [&](const QString& pColumn, const QString& pValue, const QString& pObject) {
        return kfgQueryExec(q, QStringLiteral("UPDATE dbObject SET %1 = :V WHERE ObjectID = :O").arg(pColumn),
                            {{QStringLiteral("V"), pValue}, {QStringLiteral("O"), pObject}}) == 1;
    };
    return kfgRunInTransaction(q, [&] {
        if (!kfgInsertDatabase(q, QStringLiteral("D1"), QStringLiteral("Project"), QString(), u, pc) ||
            !kfgInsertGroup(q, g, QStringLiteral("Group"), QStringLiteral("D1"), QString(), u, pc) ||
            !kfgInsertModel(q, QStringLiteral("P"), g, QString(), QStringLiteral("Processo"), 150, 1, QString(), u, pc) ||
            !kfgInsertModel(q, QStringLiteral("S"), g, QStringLiteral("P"), QStringLiteral("SP.01 Subprocesso"), 150, 2,
                            QString(), u, pc) ||
            !object(QStringLiteral("PO"), QStringLiteral("SP.01"), 11) || !set(QStringLiteral("ModelIDChild"), QStringLiteral("S"), QStringLiteral("PO")) ||
            !set(QStringLiteral("FreeText01"), QStringLiteral("4"), QStringLiteral("PO")) ||
            !place(QStringLiteral("PO"), QStringLiteral("P"), 11, 10, 10))
            return false;
        for (int m = 0; m < kAllocModels; ++m)
            if (!kfgInsertModel(q, QStringLiteral("A%1").arg(m), g, QString(), QStringLiteral("Alocação %1").arg(m), 21, 1,
                                QString(), u, pc))
                return false;
        // The activities of the subprocess: each its sub-level model of tasks; one in ten names an
        // allocated model.
        for (int a = 0; a < kActivities; ++a) {
            const QString id = QStringLiteral("B%1").arg(a), child = QStringLiteral("T%1").arg(a);
            if (!object(id, QStringLiteral("Atividade %1").arg(a, 3, 10, QLatin1Char('0')), 131) ||
                !place(id, QStringLiteral("S"), 131, 10 + (a % 25) * 200, 10 + (a / 25) * 100) ||
                !kfgInsertModel(q, child, g, QString(), QStringLiteral("Tarefas %1").arg(a), 150, 3, QString(), u, pc) ||
                !set(QStringLiteral("ModelIDChild"), child, id) ||
                (a % 10 == 0 && !set(QStringLiteral("ModelIDAlloc"), QStringLiteral("A%1").arg(a / 10), id)))
                return false;
            for (int t = 0; t < kTasks; ++t) {
                const QString task = QStringLiteral("K%1-%2").arg(a).arg(t);
                if (!object(task, QStringLiteral("Tarefa %1.%2").arg(a).arg(t), 190) ||
                    !place(task, child, 190, 10 + t * 150, 10))
                    return false;
            }
        }
        // 2,000 objects of the section types, ten to a group, each group in one allocated model;
        // in each group carriers (6, 7, 9) are joined to and from its activity (8), and one
        // authority joins its unit (5) to its role (4).
        const int types[] = {50, 30, 52, 56, 23, 20, 51, 53, 131, 40};
        std::vector<QString> ids(kAllocObjects), occs(kAllocObjects);
        const auto modelOf = [](int pIndex) { return QStringLiteral("A%1").arg((pIndex / 10) % kAllocModels); };
        for (int k = 0; k < kAllocObjects; ++k) {
            ids[k] = QStringLiteral("O%1").arg(k);
            const int type = types[k % 10];
            if (!object(ids[k], QStringLiteral("Objeto %1-%2").arg(type).arg(k / 10), type) ||
                !place(ids[k], modelOf(k), type, 10, 10, &occs[size_t(k)]))
                return false;
            if (type == 52 && !set(QStringLiteral("Link1"), QStringLiteral("https://docs.example/%1").arg(k), ids[k]))
                return false;
        }
        const int ends[5][2] = {{6, 8}, {7, 8}, {8, 9}, {8, 6}, {9, 8}};
        auto relate = [&](int pType, int pFrom, int pTo) {
            const QString id = QStringLiteral("C%1").arg(cxn++);
            return kfgInsertConnector(q, id, g, QString(), pType, ids[pFrom], ids[pTo], u, pc) &&
                   kfgInsertCxnOcc(q, u'X' + id, id, modelOf(pFrom), occs[pFrom], occs[pTo], 50, 13, 10);
        };
        for (int c = 0; c < kCarrierLinks; ++c) {
            const int base = (c % (kAllocObjects / 10)) * 10;
            const int kind = c / (kAllocObjects / 10);
            if (!relate(1, base + ends[kind][0], base + ends[kind][1]))
                return false;
        }
        for (int group = 0; group < kAllocObjects / 10; ++group)
            if (!relate(232, group * 10 + 5, group * 10 + 4))
                return false;
        return true;
    });
}

void runManualWelbo(benchmark::State& pState, AdoDriver pDriver)
{
    QTemporaryDir folder;
    auto services = std::make_unique<kClassMainServices>();
    QString problem;
    if (!benchFreshRepository(*services->pConnection, pDriver, folder.path(), QStringLiteral("bench_manual_welbo"),
                              problem)
        || !services->Methodology.cLoadObjectTypes(&services->qryMethod)) {
        vimoBenchFail(pState, "no repository");
        return;
    }
    services->CertifyUser.UserID = kAdministratorID;
    services->CertifyUser.IsLogged = true;
    kfgSetMainServices(services.get());
    if (!manualBenchFill(*services)) {
        vimoBenchFail(pState, "the repository could not be filled");
        return;
    }
    TfrmExportManualWelbo dialog(services.get());
    dialog.ModelID = QStringLiteral("S");
    int run = 0;
    qint64 bytes = 0;
    for (auto _ : pState) {
        dialog.SaveFileName = folder.filePath(QStringLiteral("manual%1.docx").arg(run++));
        if (!dialog.FCreateManual())
            vimoBenchFail(pState, "the manual was not saved");
        bytes = QFileInfo(dialog.SaveFileName).size();
    }
    pState.counters["bytes"] = double(bytes);
    benchExpectCounts(pState, dialog.SaveFileName, kWelboManual);
    kfgSetMainServices(nullptr);
}

void BM_ManualWelbo(benchmark::State& pState)
{
    runManualWelbo(pState, AdoDriver::SQLite);
}
BENCHMARK(BM_ManualWelbo)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ManualWelboMariaDB(benchmark::State& pState)
{
    runManualWelbo(pState, AdoDriver::MariaDB);
}
BENCHMARK(BM_ManualWelboMariaDB)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
