// The tables of the Welbo process manual for a subprocess of 300 objects, each with an allocated
// model of 50 objects and 60 relationships (15,000 objects and 18,000 relationship occurrences in
// the model set): the five row builders (seven tables), the inputs and the outputs, and the
// control texts (and the same for 150 objects, so that the statements counted on MariaDB show
// whether they grow with the rows). Aim: under 1 s on SQLite in a Release build. On MariaDB as
// well when VIMO_TEST_MYSQL_HOST and its companions (as printed by scripts/mariadb-test-server)
// name a server; the benchmark makes its own database there.
// The tables must hold their world's cells, else the benchmark fails.
#include "BenchMain.h"

#include "BenchManualWorld.h"

#include "core/kClassMainServices.h"
#include "manuals/FormExportManualWelbo.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kRepositoryFactory.h"
#include "repository/kfgRecords.h"
#include "security/kSecurityNames.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace {

// Builds a repository of known content and times the manual dialog's table readers on it.
// WelboBenchWorld opens a fresh repository, registers its services globally and inserts models,
// objects and connectors in one transaction. runTables then points a dialog at model S, calls the
// readers in each iteration and adds up the cells they return. That total must equal one fixed
// number for both world sizes, so the content made in fill() and the expected count have to change
// together.
constexpr int kAllocObjects = 50;
constexpr int kAllocRelations = 60;
constexpr int kTargets = 20;
constexpr int kWelboTableCells = 12920;

struct WelboBenchWorld
{
    QTemporaryDir Folder;
    kClassMainServices Services;
    QString Problem;
    const int SubObjects;

    WelboBenchWorld(AdoDriver pDriver, int pSubObjects)
        : SubObjects(pSubObjects)
    {
        AdoConnection& connection = *Services.pConnection;
        if (!benchFreshRepository(connection, pDriver, Folder.path(), QStringLiteral("bench_welbo_tables"), Problem))
            return;
        Services.CertifyUser.UserID = kAdministratorID;
        Services.CertifyUser.IsLogged = true;
        kfgSetMainServices(&Services);
        if (!Services.Methodology.cLoadObjectTypes(&Services.qryMethod)) {
            Problem = QStringLiteral("object types");
            return;
        }
        if (!fill())
            Problem = QStringLiteral("the repository could not be filled");
    }
    // Withdraws the global pointer to the Services member before that member is destroyed. It also
    // runs when the constructor returned early with a Problem.
    ~WelboBenchWorld() { kfgSetMainServices(nullptr); }

    bool fill()
    {
        AdoQuery* q = &Services.qryMain;
        const QString u = QStringLiteral("bench"), pc = QStringLiteral("pc"), g = QStringLiteral("G1");
        // Running numbers for the whole world, captured by reference below, so that occurrence and
        // connector ids stay unique across all models.
        int occ = 0, cxn = 0;
        auto object = [&](const QString& pId, const QString& pName, int pType, const QString& pDescription) {
            return kfgInsertObject(q, pId, g, pName, pType, QString(), pDescription, u, pc, 0);
        };
        // Hands the new occurrence id back in pOcc, because relate() needs it for each end. occ is
        // already raised when the position is computed: the first occurrence is S0 at x = 11, and
        // x stays within 10 to 59.
        auto place = [&](const QString& pObject, const QString& pModel, int pType, QString& pOcc) {
            pOcc = QStringLiteral("S%1").arg(occ++);
            return kfgInsertObjOcc(q, pOcc, pType, pObject, pModel, 10 + occ % 50, 10, 100, 60, 0, -1, -1, -1, u, pc, 0, 0);
        };
        // Stores a relationship as two rows, the connector between two objects and its occurrence
        // in a model. The first pair of ids is C0 and XC0.
        auto relate = [&](int pType, const QString& pFrom, const QString& pFromOcc, const QString& pTo,
                          const QString& pToOcc, const QString& pModel) {
            const QString id = QStringLiteral("C%1").arg(cxn++);
            return kfgInsertConnector(q, id, g, QString(), pType, pFrom, pTo, u, pc) &&
                   kfgInsertCxnOcc(q, u'X' + id, id, pModel, pFromOcc, pToOcc, 50, 13, 10);
        };
        return kfgRunInTransaction(q, [&] {
            if (!kfgInsertDatabase(q, QStringLiteral("D1"), QStringLiteral("Project"), QString(), u, pc) ||
                !kfgInsertGroup(q, g, QStringLiteral("Group"), QStringLiteral("D1"), QString(), u, pc) ||
                !kfgInsertModel(q, QStringLiteral("P"), g, QString(), QStringLiteral("Processo"), 150, 1, QString(), u, pc) ||
                !kfgInsertModel(q, QStringLiteral("S"), g, QStringLiteral("P"), QStringLiteral("SP.01 Subprocesso"), 150, 2,
                                QString(), u, pc))
                return false;
            QString processOcc, targetOcc, ignored;
            // PO stands in P and has S as its child model, which ties the subprocess to the object
            // that carries the targets.
            if (!object(QStringLiteral("PO"), QStringLiteral("SP.01"), 11, QString()) ||
                kfgQueryExec(q, QStringLiteral("UPDATE dbObject SET ModelIDChild = 'S', FreeText01 = 'Rev 1' WHERE ObjectID = 'PO'")) != 1 ||
                !place(QStringLiteral("PO"), QStringLiteral("P"), 11, processOcc))
                return false;
            // Even t gives type 111 and odd t type 12, so ten of each, all linked from PO.
            for (int t = 0; t < kTargets; ++t) {
                const QString id = QStringLiteral("T%1").arg(t);
                if (!object(id, QStringLiteral("Alvo %1").arg(t), t % 2 ? 12 : 111, QStringLiteral("Meta %1").arg(t)) ||
                    !place(id, QStringLiteral("P"), 12, targetOcc) ||
                    !relate(1, QStringLiteral("PO"), processOcc, id, targetOcc, QStringLiteral("P")))
                    return false;
            }
            // Fifty objects per allocated model: activities, carriers, roles and their
            // authorities, norms, systems, documents and concepts.
            const int types[kAllocObjects] = {131, 131, 131, 131, 131, 131, 131, 131, 131, 131, 50, 51, 52, 53, 54,
                                              40,  41,  50,  52,  54,  23,  23,  23,  23,  23,  20, 20, 20, 20, 20,
                                              50,  50,  50,  50,  50,  30,  30,  30,  30,  30,  52, 52, 52, 52, 52,
                                              56,  56,  56,  56,  56};
            for (int s = 0; s < SubObjects; ++s) {
                const QString alloc = QStringLiteral("A%1").arg(s);
                const QString owner = QStringLiteral("B%1").arg(s);
                // The allocated model has no parent; the ModelIDAlloc of its owner, placed in S,
                // is what joins it to the subprocess.
                if (!kfgInsertModel(q, alloc, g, QString(), QStringLiteral("Alocação %1").arg(s), 21, 1, QString(), u, pc) ||
                    !object(owner, QStringLiteral("Atividade %1").arg(s), 11, QString()) ||
                    kfgQueryExec(q, QStringLiteral("UPDATE dbObject SET ModelIDAlloc = :A WHERE ObjectID = :O"),
                                 {{QStringLiteral("A"), alloc}, {QStringLiteral("O"), owner}}) != 1 ||
                    !place(owner, QStringLiteral("S"), 11, ignored))
                    return false;
                QString ids[kAllocObjects], occs[kAllocObjects];
                // As 7 and 120 share no factor, each position runs through all 120 name numbers in
                // 120 models and then repeats: position 10 gives 10 in model 0, 17 in model 1 and
                // 10 again in model 120 (850 % 120). Worlds of 150 and 300 models therefore hold
                // the same names; with fewer than 120 models a position would miss some.
                for (int k = 0; k < kAllocObjects; ++k) {
                    ids[k] = QStringLiteral("O%1-%2").arg(s).arg(k);
                    // Names repeat across the models, as shared norms and systems do.
                    const QString name = QStringLiteral("Objeto %1-%2").arg(types[k]).arg((s * 7 + k) % 120);
                    if (!object(ids[k], name, types[k], QStringLiteral("Descrição %1").arg(k)) ||
                        !place(ids[k], alloc, types[k], occs[k]))
                        return false;
                }
                // The ends are positions in types, so reordering that list changes the
                // relationships. Positions 30 to 49 are placed but get no connector.
                for (int r = 0; r < kAllocRelations; ++r) {
                    int from, to, type = 1;
                    // Positions 10 to 19 point to the activities at 0 to 9, each pair twice: r = 0
                    // and r = 10 both join 10 to 0.
                    if (r < 20) {
                        from = 10 + r % 10;
                        to = r % 10;
                    } else if (r < 30) {
                        // The opposite direction, shifted by three: r = 20 joins 0 to 13, r = 27
                        // joins 7 to 10.
                        from = r % 10;
                        to = 10 + (r + 3) % 10;
                    } else if (r < 40) {
                        // Joins objects of type 20 to those of type 23 with the connector type
                        // that FRows_RolesAuthority is asked for: r = 30 joins 25 to 21, r = 34
                        // joins 29 to 20.
                        from = 25 + r % 5;
                        to = 20 + (r + 1) % 5;
                        type = 232;
                    } else {
                        // A ring through the ten activities, gone round twice: r = 40 joins 0 to
                        // 1, and r = 49 closes it from 9 to 0.
                        from = r % 10;
                        to = (r + 1) % 10;
                    }
                    if (!relate(type, ids[from], occs[from], ids[to], occs[to], alloc))
                        return false;
                }
            }
            return true;
        });
    }
};

void runTables(benchmark::State& pState, AdoDriver pDriver)
{
    WelboBenchWorld world(pDriver, int(pState.range(0)));
    if (!world.Problem.isEmpty()) {
        vimoBenchFail(pState, world.Problem.toStdString());
        return;
    }
    // May stay empty even on success, hence the tests of counter below.
    std::unique_ptr<BenchStatementCounter> counter;
    if (!benchCounterFor(pDriver, counter)) {
        vimoBenchFail(pState, "the statement counter could not reach the server");
        return;
    }
    TfrmExportManualWelbo dialog(&world.Services);
    dialog.ModelID = QStringLiteral("S");
    int cells = 0;
    double statements = 0;
    for (auto _ : pState) {
        QStringList list, names, descriptions, types;
        // Reset in each iteration, so the total checked after the loop is that of the last one,
        // not the sum of all three.
        cells = 0;
        // As the manual's run reads them: the readers of one document share their reads.
        TfrmExportManualWelbo::FSharedReads shared(dialog);
        if (counter) {
            // The counter's own work is kept out of the measured time.
            pState.PauseTiming();
            counter->start();
            pState.ResumeTiming();
        }
        // The types passed to the row builders must occur in fill(): 12, 111, 50, 30, 56 and 52
        // for objects, 232 for connectors.
        dialog.FRows_Objectives(3, 12, true, list);
        cells += list.size();
        dialog.FRows_Indicators(4, 111, list);
        cells += list.size();
        dialog.FRows_RolesAuthority(7, 232, true, list);
        cells += list.size();
        for (int type : {50, 30, 56}) {
            dialog.FRows_ObjectsOfType(8, type, false, true, list);
            cells += list.size();
        }
        dialog.FRows_Documents(11, 52, list);
        cells += list.size();
        dialog.FRead_ConnectedObjects(dialog.ModelID, names, descriptions, types, 0);
        cells += names.size();
        dialog.FRead_ConnectedObjects(dialog.ModelID, names, descriptions, types, 1);
        cells += names.size();
        // Timed like the tables, but adds nothing to cells.
        dialog.FRead_ControlData(dialog.ModelID);
        if (counter) {
            pState.PauseTiming();
            statements = counter->count();
            pState.ResumeTiming();
        }
    }
    pState.counters["cells"] = cells;
    // The tables of both worlds hold the same cells: the names of their objects repeat.
    if (cells != kWelboTableCells)
        vimoBenchFail(pState, "the tables hold " + std::to_string(cells) + " cells instead of "
                                  + std::to_string(kWelboTableCells));
    if (counter)
        pState.counters["statements"] = statements;
}

void BM_WelboTablesSQLite(benchmark::State& pState)
{
    runTables(pState, AdoDriver::SQLite);
}
// Each Arg builds a world of its own before the loop, so filling is not timed, and the three
// iterations read that same world.
BENCHMARK(BM_WelboTablesSQLite)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(150)->Arg(300);

void BM_WelboTablesMariaDB(benchmark::State& pState)
{
    runTables(pState, AdoDriver::MariaDB);
}
BENCHMARK(BM_WelboTablesMariaDB)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(150)->Arg(300);

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
