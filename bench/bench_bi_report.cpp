// A wizard object report of 50,000 occurrences with the wizard's default columns, run into the
// analysis report's grid with its column fitting. Aim: under 2 s in a Release build.
#include "BenchMain.h"
#include "BenchModelWorld.h"

#include "analysisreport/FormAnalyseReport.h"
#include "core/kClassMainServices.h"
#include "repository/kfgRecords.h"

#include <QTableView>
#include <QTemporaryDir>

namespace {

// 50 models of 1,000 occurrences make the 50,000 rows that the grid is checked against.
constexpr int FModels = 50;
constexpr int FOccurrences = 1000;

// The repository must be open before qryMain is used. The first refused insert ends the filling
// with false, which is handed to kfgRunInTransaction.
bool biBenchFill(kClassMainServices& pServices, const QString& pFolder)
{
    if (!benchOpenRepository(pServices, pFolder))
        return false;
    AdoQuery* q = &pServices.qryMain;
    const QString u = QStringLiteral("bench"), pc = QStringLiteral("pc");
    return kfgRunInTransaction(q, [&] {
        if (!kfgInsertDatabase(q, QStringLiteral("D1"), QStringLiteral("Project"), QString(), u, pc)
            || !kfgInsertGroup(q, QStringLiteral("G1"), QStringLiteral("Group"), QStringLiteral("D1"), QString(), u, pc))
            return false;
        for (int m = 0; m < FModels; ++m) {
            const QString model = QStringLiteral("M%1").arg(m);
            if (!kfgInsertModel(q, model, QStringLiteral("G1"), QString(), QStringLiteral("Process %1").arg(m), 150, 1,
                                QString(), u, pc))
                return false;
            for (int i = 0; i < FOccurrences; ++i) {
                // The dash keeps the keys apart: without it, object 11 of model 1 and object 1 of
                // model 11 would both be O111. The occurrence puts an S in front, as in SO1-11.
                const QString object = QStringLiteral("O%1-%2").arg(m).arg(i);
                // The description holds a line break, so the report's last column gets text of two
                // lines. Each object is placed just once, on its own model.
                if (!kfgInsertObject(q, object, QStringLiteral("G1"), QStringLiteral("Activity %1 of %2").arg(i).arg(m), 11,
                                     QString(), QStringLiteral("Does step %1\r\nand checks it").arg(i), u, pc, 0)
                    || !kfgInsertObjOcc(q, u'S' + object, 11, object, model, 10, 10, 100, 60, 0, -1, -1, -1, u, pc, 0, 0))
                    return false;
            }
        }
        return true;
    });
}

void BM_ObjectReportIntoGrid(benchmark::State& pState)
{
    QTemporaryDir folder;
    // Declared after the folder and before the window, so the window is destroyed first, then the
    // services, and the folder with the database last.
    auto services = std::make_unique<kClassMainServices>();
    if (!biBenchFill(*services, folder.path())) {
        vimoBenchFail(pState, "the repository could not be filled");
        return;
    }
    TfrmAnalyseReport window;
    window.show();
    // The wizard's object report of a project with its default columns.
    const kReportWizardResult report{
        true, QStringLiteral("Reporte de objetos del proyecto: Project"),
        QStringLiteral("GRP.Name AS Nombre_del_grupo, MOL.Name AS Nombre_del_modelo, MOLTYPE.Description AS Tipo_del_modelo,"
                       " OBJ.Name AS Nombre_del_objeto, TYP.Description AS Tipo_del_objeto, OBJ.Identifier AS Identificador,"
                       " OBJ.Description AS Descripción"),
        QStringLiteral("dbGroup GRP, dbModel MOL, dbModelType MOLTYPE, dbObject OBJ, dbObjectType TYP, dbObjectOcc OCC"),
        QStringLiteral("GRP.DatabaseID = 'D1' AND MOL.GroupID = GRP.GroupID AND MOLTYPE.ModelType = MOL.ModelType"
                       " AND OCC.ModelID = MOL.ModelID AND OBJ.ObjectID = OCC.ObjectID AND TYP.ObjectType = OBJ.ObjectType"),
        QStringLiteral("GRP.Name, MOL.Name, OBJ.Name")};
    // The conditions join each occurrence to one model, group and object and to their two types,
    // so the report has one row per occurrence. A type without a row in its table would drop its
    // occurrences from the result.
    for (auto _ : pState) {
        window.FTakeWizardResult(report);
        // Guards the timing: a query that failed or lost rows would finish early and look fast.
        if (window.dbgBI->model()->rowCount() != FModels * FOccurrences)
            vimoBenchFail(pState, "the report did not fill the grid");
    }
    pState.counters["rows"] = FModels * FOccurrences;
    window.close();
    // The services object is destroyed when this function ends, so the global pointer is cleared
    // first and cannot be left dangling.
    kfgSetMainServices(nullptr);
}
BENCHMARK(BM_ObjectReportIntoGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
