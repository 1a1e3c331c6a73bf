// The consolidated FAD workbook of a project with 10,000 activity occurrences in 100 process
// models, each activity allocated 3 objects by 3 connector types in 20 FAD models. Aim: under
// 5 s in a Release build.
#include "BenchMain.h"
#include "BenchModelWorld.h"

#include "core/kClassMainServices.h"
#include "fadraci/FormReportFADs.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kRepositoryFactory.h"
#include "repository/kfgRecords.h"
#include "security/kSecurityNames.h"

#include <QRadioButton>
#include <QTemporaryDir>

namespace {

constexpr int FModels = 100;
constexpr int FActivities = 100;
constexpr int FFadModels = 20;
// The number of role objects that the activities share, not the number allocated to one activity,
// which is three.
constexpr int FAllocated = 30;
// One type for each of an activity's three allocations, indexed by t below.
const int FConnectorTypes[3] = {14, 10, 17};

// Builds the data from the top down: project and group, FAD models and roles, then the process
// models with their activities. Rows come after those whose keys they name, and the first insert
// that fails ends the fill with false.
bool fadBenchFill(kClassMainServices& pServices, const QString& pFolder)
{
    if (!benchOpenRepository(pServices, pFolder))
        return false;
    AdoQuery* q = &pServices.qryMain;
    const QString u = QStringLiteral("bench"), pc = QStringLiteral("pc");
    // One transaction holds about 120,000 inserts: 12 for each of the 10,000 activities, plus 152
    // for the project, group, models and roles.
    return kfgRunInTransaction(q, [&] {
        if (!kfgInsertDatabase(q, QStringLiteral("D1"), QStringLiteral("Project"), QString(), u, pc)
            || !kfgInsertGroup(q, QStringLiteral("G1"), QStringLiteral("Group"), QStringLiteral("D1"), QString(), u, pc))
            return false;
        for (int f = 0; f < FFadModels; ++f)
            if (!kfgInsertModel(q, QStringLiteral("F%1").arg(f), QStringLiteral("G1"), QString(),
                                QStringLiteral("FAD %1").arg(f), 21, 1, QString(), u, pc))
                return false;
        for (int a = 0; a < FAllocated; ++a)
            if (!kfgInsertObject(q, QStringLiteral("R%1").arg(a), QStringLiteral("G1"), QStringLiteral("Role %1").arg(a), 23,
                                 QString(), QString(), u, pc, 0))
                return false;
        // Runs on across all models, from 0 to 29,999, so the connector keys and the occurrence
        // keys made from them stay unique.
        int connector = 0;
        for (int p = 0; p < FModels; ++p) {
            const QString model = QStringLiteral("P%1").arg(p);
            // Padded to three digits, as in Process 007, so the names sort in number order.
            if (!kfgInsertModel(q, model, QStringLiteral("G1"), QString(), QStringLiteral("Process %1").arg(p, 3, 10, QChar(u'0')),
                                150, 1, QString(), u, pc))
                return false;
            for (int i = 0; i < FActivities; ++i) {
                // The key carries model and activity, as in A3-7, because the name Activity 7
                // comes back in every process model.
                const QString object = QStringLiteral("A%1-%2").arg(p).arg(i);
                if (!kfgInsertObject(q, object, QStringLiteral("G1"), QStringLiteral("Activity %1").arg(i), 11, QString(),
                                     QStringLiteral("Does step %1").arg(i), u, pc, 0)
                    || !kfgInsertObjOcc(q, u'S' + object, 11, object, model, 10, 10, 100, 60, 0, -1, -1, -1, u, pc, 0, 0))
                    return false;
                // Activities go round the FAD models: p = 1 and i = 25 give 125 % 20 = 5, so F5.
                // Each FAD model ends up with 500 activities.
                const QString fad = QStringLiteral("F%1").arg((p * FActivities + i) % FFadModels);
                // The same activity object gets a second occurrence, in the FAD model. The
                // prefixes S and T keep the two occurrence keys apart.
                const QString inFad = u'T' + object;
                if (!kfgInsertObjOcc(q, inFad, 11, object, fad, 10, 10, 100, 60, 0, -1, -1, -1, u, pc, 0, 0))
                    return false;
                for (int t = 0; t < 3; ++t) {
                    // Steps of 7 give an activity three different roles, as the offsets 0, 7 and
                    // 14 stay below 30: i = 25 gets R25, R2 and R9.
                    const QString role = QStringLiteral("R%1").arg((i + t * 7) % FAllocated);
                    const QString id = QStringLiteral("C%1").arg(connector++);
                    // The connector joins the two objects, while its occurrence joins their
                    // occurrences in the FAD model, so the role's occurrence and the connector
                    // come first. Each allocation has a role occurrence of its own, even where the
                    // role already stands in that model.
                    if (!kfgInsertObjOcc(q, u'U' + id, 23, role, fad, 10, 10, 100, 60, 0, -1, -1, -1, u, pc, 0, 0)
                        || !kfgInsertConnector(q, id, QStringLiteral("G1"), QString(), FConnectorTypes[t], object, role, u, pc)
                        || !kfgInsertCxnOcc(q, u'X' + id, id, fad, inFad, u'U' + id, 50, 13, 10))
                        return false;
                }
            }
        }
        return true;
    });
}

void BM_FadWorkbook(benchmark::State& pState)
{
    // Declared before the services, so it is removed after they are destroyed.
    QTemporaryDir folder;
    auto services = std::make_unique<kClassMainServices>();
    if (!fadBenchFill(*services, folder.path())) {
        vimoBenchFail(pState, "the repository could not be filled");
        return;
    }
    TfrmReportFADs dialog(services.get());
    // D1 is the project key that fadBenchFill inserted.
    dialog.cSetSource(QStringLiteral("D1"), QString(), -2, QString());
    dialog.rdbDatabase->setChecked(true);
    dialog.ckbAutofitLimited->setChecked(true);
    int run = 0;
    for (auto _ : pState) {
        // A new file name for each pass, so no pass writes over an earlier workbook.
        dialog.SaveFileName = folder.filePath(QStringLiteral("fad%1.xlsx").arg(run++));
        if (!dialog.FCreateReport())
            vimoBenchFail(pState, "the workbook could not be written");
    }
    // Worked out from the constants, one row for each activity, and not read from the workbook.
    pState.counters["rows"] = FModels * FActivities;
    // The services end with this function, so the global pointer must not go on pointing to them.
    kfgSetMainServices(nullptr);
}
BENCHMARK(BM_FadWorkbook)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
