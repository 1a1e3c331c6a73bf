// The structure import of a read workbook of 70 groups, 400 level-one models and 2,000 objects
// over five levels (each of the first four levels asking for a sub-level model) into a new
// project, and of a smaller one of 17 groups, 100 models and 500 objects; on SQLite, and on
// MariaDB when VIMO_TEST_MYSQL_HOST and its companions (as printed by
// scripts/mariadb-test-server) name a server, in a database of the benchmark's own, made anew.
// The MariaDB cases count the statements the import sends. Goal: under 20 s.
#include "BenchBackend.h"
#include "BenchMain.h"
#include "BenchModelWorld.h"

#include "aimodel/kClassVimoImporter.h"

#include <QSqlError>

#include <algorithm>
#include <memory>
#include <set>

namespace {

// findChain builds this many steps and fill indexes them by level - 1, so both depend on the same
// number.
constexpr int kLevels = 5;
const QString kBenchDatabase = QStringLiteral("bench_excel_structure_import");

// One step of the chain: an object type allowed in the model type of its level, and the sub-level
// model type it may ask for. That sub-level type is the model type in which the next step is
// searched.
struct LevelTypes
{
    int ObjectType = 0;
    int SublevelType = 0;
};

// Object types that stand in each model type of a chain and ask for the next one as sub-level.
bool findChain(const kClassMethodology& pMethodology, int pModelType, int pDepth, std::vector<LevelTypes>& pChain,
               std::set<std::pair<int, int>>& pDeadEnds)
{
    // A failed search depends only on the model type and the depth, not on the path that led
    // there, so it need not be repeated. The depth belongs to the key because a type that cannot
    // carry four more levels may still carry one.
    if (pDeadEnds.count({pModelType, pDepth}))
        return false;
    for (int object = 1; object < 256; ++object) {
        if (object == 5 || (object >= 145 && object <= 148) || !pMethodology.cModObjAllowed(pModelType, object))
            continue;
        for (int sub = 1; sub < 256; ++sub) {
            // A model type may not follow itself directly, but it may come back further down the
            // chain.
            if (sub == pModelType || !pMethodology.cModObjSublevelAllowed(pModelType, object, sub))
                continue;
            // The step is pushed before the search goes deeper and popped if that fails. On
            // success pChain therefore holds kLevels steps in level order; on failure it is as the
            // caller passed it.
            pChain.push_back({object, sub});
            // The last step also needs a valid sub-level type to be accepted, although fill does
            // not use it.
            if (pDepth == kLevels || findChain(pMethodology, sub, pDepth + 1, pChain, pDeadEnds))
                return true;
            pChain.pop_back();
        }
    }
    // Reached only when no pair of object and sub-level type led to a full chain.
    pDeadEnds.insert({pModelType, pDepth});
    return false;
}

// Starts at level 1 with an empty set of dead ends, as these hold for one methodology only.
bool findChain(const kClassMethodology& pMethodology, int pModelType, std::vector<LevelTypes>& pChain)
{
    std::set<std::pair<int, int>> deadEnds;
    return findChain(pMethodology, pModelType, 1, pChain, deadEnds);
}

// A repository with its services and the chain of types for the rows. The constructor returns at
// the first step that fails and leaves the reason in problem; runImport takes an empty problem as
// ready for use.
struct StructureBenchWorld
{
    explicit StructureBenchWorld(AdoDriver pDriver) : driver(pDriver)
    {
        if (!folder.isValid()) {
            problem = QStringLiteral("no scratch folder");
            return;
        }
        AdoConnection& connection = *services.pConnection;
        if (driver == AdoDriver::MariaDB) {
            if (qEnvironmentVariable("VIMO_TEST_MYSQL_HOST").isEmpty()) {
                problem = QStringLiteral("no MariaDB server given (VIMO_TEST_MYSQL_HOST): start scripts/mariadb-test-server");
                return;
            }
            // The database must exist afresh before the connection is pointed at it and the
            // repository tables are created.
            if (!benchFreshMariaDb(kBenchDatabase, problem))
                return;
            benchOnMariaDb(connection, kBenchDatabase);
        } else {
            connection.cSetDriver(AdoDriver::SQLite);
            connection.cSetServer(folder.path() + QStringLiteral("/repository.mdb"));
        }
        if (!kfgCreateRepository(connection, &problem, QStringLiteral("bench-admin")))
            return;
        AdoQuery* m = &services.qryMethod;
        kClassMethodology& methodology = services.Methodology;
        // The && stops at the first load that fails. The model object rules have to be in memory
        // before findChain asks which objects and sub-levels are allowed.
        if (!(methodology.cLoadDimensionTypes(m) && methodology.cLoadModelTypes(m) && methodology.cLoadObjectTypes(m) &&
              methodology.cLoadConnectorTypes(m) && methodology.cLoadModelConnectorRules(m) &&
              methodology.cLoadObjectTypeAlternatives(m) && methodology.cLoadModelObjectRules(m))) {
            problem = QStringLiteral("the methodology could not be read");
            return;
        }
        services.UserName = QStringLiteral("bench");
        services.MachineName = QStringLiteral("bench-pc");
        // The import runs as a logged-in administrator.
        services.CertifyUser.UserID = kAdministratorID;
        services.CertifyUser.IsLogged = true;
        // The chain starts from model type 10, the type fill gives the level-one models; the two
        // must change together.
        if (!findChain(methodology, 10, chain))
            problem = QStringLiteral("no five-level chain in the methodology");
    }
    // The global pointer is cleared only if it still points to this world's services, so
    // destroying one back end's world leaves the other's registration alone.
    ~StructureBenchWorld()
    {
        if (kfgMainServices() == &services)
            kfgSetMainServices(nullptr);
    }

    // The rows as the reading leaves them: pModels level-one models over groups in proportion.
    void fill(kClassVimoImporter& pImporter, int pModels) const
    {
        const int kModels = pModels;
        // Keeps the ratio of 70 groups to 400 models in whole numbers: 100 models give 7000 / 400
        // = 17 groups. Below 6 models the division gives 0, and max keeps one group, which the
        // modulo below needs.
        const int kGroups = std::max(1, pModels * 70 / 400);
        pImporter.ProjectRow = kExcelProjectRow();
        pImporter.ProjectRow.Name = QStringLiteral("Bench project");
        pImporter.ProjectCount = 1;
        pImporter.GroupTable.clear();
        pImporter.ModelTable.clear();
        pImporter.ObjectTable.clear();
        for (int g = 0; g < kGroups; ++g) {
            kExcelGroupRow group;
            group.Name = QStringLiteral("Group %1").arg(g);
            group.ProjectName = pImporter.ProjectRow.Name;
            pImporter.GroupTable.push_back(group);
        }
        for (int i = 0; i < kModels; ++i) {
            kExcelModelRow model;
            model.Name = QStringLiteral("Value chain %1").arg(i);
            // Models are dealt out in turn: with 100 models and 17 groups, model 17 is back in
            // Group 0, groups 0 to 14 get 6 models and the last two get 5.
            model.GroupName = QStringLiteral("Group %1").arg(i % kGroups);
            model.ModelType = 10;
            model.ModelLevel = 1;
            model.ModelIDParent = QStringLiteral("0");
            pImporter.ModelTable.push_back(model);
            for (int level = 1; level <= kLevels; ++level) {
                kExcelObjectRow object;
                // Only the level-one row names its model. The deeper rows leave the name empty and
                // follow directly after it, so the order of the rows matters.
                object.ModelName = level == 1 ? model.Name : QString();
                object.Name = QStringLiteral("Activity %1 at level %2").arg(i).arg(level);
                object.Level = level;
                object.ObjectType = object.ObjectOccType = chain[size_t(level - 1)].ObjectType;
                // The last level asks for nothing, so a model with five objects leads to four
                // sub-level models.
                object.SublevelModelType = level < kLevels ? chain[size_t(level - 1)].SublevelType : 0;
                object.Identifier = QStringLiteral("%1.%2").arg(i).arg(level);
                object.Description = QStringLiteral("What activity %1 does at level %2, in a sentence.").arg(i).arg(level);
                pImporter.ObjectTable.push_back(object);
            }
        }
        // The counts are kept beside the tables and must match their sizes, as no reading sets
        // them here.
        pImporter.GroupCount = int(pImporter.GroupTable.size());
        pImporter.ModelCount = int(pImporter.ModelTable.size());
        pImporter.ObjectCount = int(pImporter.ObjectTable.size());
        pImporter.ReadyToImport = true;
    }

    AdoDriver driver;
    // Declared before services, so the services with their connection are destroyed before the
    // folder holding the SQLite file is removed.
    QTemporaryDir folder;
    kClassMainServices services;
    std::vector<LevelTypes> chain;
    QString problem;
};

// One world per back end, made at its first case: the cases of a back end import into the same
// repository, each into a new project.
StructureBenchWorld& worldOf(AdoDriver pDriver)
{
    return vimoBenchKept<StructureBenchWorld>(pDriver, [&] { return std::make_unique<StructureBenchWorld>(pDriver); });
}

void runImport(benchmark::State& pState, AdoDriver pDriver)
{
    StructureBenchWorld& world = worldOf(pDriver);
    if (!world.problem.isEmpty()) {
        vimoBenchFail(pState, world.problem.toStdString());
        return;
    }
    // Set for every case, because the two back ends have separate worlds and the global pointer
    // may still name the other one.
    kfgSetMainServices(&world.services);
    const int models = int(pState.range(0));
    // Stays null on SQLite, where statements are not counted; the uses below test for that.
    std::unique_ptr<BenchStatementCounter> counter;
    if (pDriver == AdoDriver::MariaDB) {
        counter = std::make_unique<BenchStatementCounter>();
        if (!counter->ready()) {
            vimoBenchFail(pState, "the statement counter could not reach the server");
            return;
        }
    }
    double statements = 0;
    for (auto _ : pState) {
        pState.PauseTiming();
        // A new importer for each pass, built while the clock is stopped.
        auto importer = std::make_unique<kClassVimoImporter>();
        importer->cSetEnvironment(&world.services.qryAux2, nullptr, nullptr);
        importer->cSetUser(world.services.UserName, world.services.MachineName);
        world.fill(*importer, models);
        // Started after the rows are filled and read straight after the import, so the count
        // covers the import alone.
        if (counter)
            counter->start();
        pState.ResumeTiming();
        const bool imported = importer->cImportStructure(false, false);
        pState.PauseTiming();
        if (counter)
            statements = counter->count();
        pState.ResumeTiming();
        // With 400 models this expects 2,000 objects and 1,600 sub-level models, with 100 models
        // 500 and 400.
        if (!imported || importer->ImportedObjects != models * kLevels ||
            importer->ImportedSublevels != models * (kLevels - 1)) {
            vimoBenchFail(pState, "import failed");
            return;
        }
    }
    // The figure is that of the last pass, not a sum over the passes.
    if (counter)
        pState.counters["statements"] = statements;
    pState.counters["objects"] = models * kLevels;
}

void BM_ExcelStructureImportSQLite(benchmark::State& pState)
{
    runImport(pState, AdoDriver::SQLite);
}
// The number of passes is fixed because each one adds a project to the kept repository, so later
// passes work on a fuller one.
BENCHMARK(BM_ExcelStructureImportSQLite)->Arg(400)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ExcelStructureImportMariaDB(benchmark::State& pState)
{
    runImport(pState, AdoDriver::MariaDB);
}
BENCHMARK(BM_ExcelStructureImportMariaDB)->Arg(400)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
