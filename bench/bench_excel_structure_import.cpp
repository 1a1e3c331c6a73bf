// The structure import of a read workbook of 70 groups, 400 level-one models and 2,000 objects
// over five levels (each of the first four levels asking for a sub-level model) into a new
// project on SQLite. Goal: under 20 s.
#include "BenchMain.h"
#include "BenchModelWorld.h"

#include "aimodel/kClassVimoImporter.h"

#include <set>

namespace {

constexpr int kGroups = 70;
constexpr int kModels = 400;
constexpr int kLevels = 5;

struct LevelTypes
{
    int ObjectType = 0;
    int SublevelType = 0;
};

// Object types that stand in each model type of a chain and ask for the next one as sub-level.
bool findChain(const kClassMethodology& pMethodology, int pModelType, int pDepth, std::vector<LevelTypes>& pChain,
               std::set<std::pair<int, int>>& pDeadEnds)
{
    if (pDeadEnds.count({pModelType, pDepth}))
        return false;
    for (int object = 1; object < 256; ++object) {
        if (object == 5 || (object >= 145 && object <= 148) || !pMethodology.cModObjAllowed(pModelType, object))
            continue;
        for (int sub = 1; sub < 256; ++sub) {
            if (sub == pModelType || !pMethodology.cModObjSublevelAllowed(pModelType, object, sub))
                continue;
            pChain.push_back({object, sub});
            if (pDepth == kLevels || findChain(pMethodology, sub, pDepth + 1, pChain, pDeadEnds))
                return true;
            pChain.pop_back();
        }
    }
    pDeadEnds.insert({pModelType, pDepth});
    return false;
}

bool findChain(const kClassMethodology& pMethodology, int pModelType, std::vector<LevelTypes>& pChain)
{
    std::set<std::pair<int, int>> deadEnds;
    return findChain(pMethodology, pModelType, 1, pChain, deadEnds);
}

struct StructureBenchWorld
{
    StructureBenchWorld()
    {
        ok = folder.isValid() && benchOpenRepository(services, folder.path());
        AdoQuery* m = &services.qryMethod;
        ok = ok && services.Methodology.cLoadObjectTypeAlternatives(m) && services.Methodology.cLoadModelObjectRules(m) &&
             findChain(services.Methodology, 10, chain);
    }

    // The rows as the reading leaves them.
    void fill(kClassVimoImporter& pImporter) const
    {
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
            model.GroupName = QStringLiteral("Group %1").arg(i % kGroups);
            model.ModelType = 10;
            model.ModelLevel = 1;
            model.ModelIDParent = QStringLiteral("0");
            pImporter.ModelTable.push_back(model);
            for (int level = 1; level <= kLevels; ++level) {
                kExcelObjectRow object;
                object.ModelName = level == 1 ? model.Name : QString();
                object.Name = QStringLiteral("Activity %1 at level %2").arg(i).arg(level);
                object.Level = level;
                object.ObjectType = object.ObjectOccType = chain[size_t(level - 1)].ObjectType;
                object.SublevelModelType = level < kLevels ? chain[size_t(level - 1)].SublevelType : 0;
                object.Identifier = QStringLiteral("%1.%2").arg(i).arg(level);
                object.Description = QStringLiteral("What activity %1 does at level %2, in a sentence.").arg(i).arg(level);
                pImporter.ObjectTable.push_back(object);
            }
        }
        pImporter.GroupCount = int(pImporter.GroupTable.size());
        pImporter.ModelCount = int(pImporter.ModelTable.size());
        pImporter.ObjectCount = int(pImporter.ObjectTable.size());
        pImporter.ReadyToImport = true;
    }

    QTemporaryDir folder;
    kClassMainServices services;
    std::vector<LevelTypes> chain;
    bool ok = false;
};

void BM_ExcelStructureImport(benchmark::State& pState)
{
    static StructureBenchWorld world;
    if (!world.ok) {
        vimoBenchFail(pState, "no repository or no five-level chain in the methodology");
        return;
    }
    for (auto _ : pState) {
        pState.PauseTiming();
        auto importer = std::make_unique<kClassVimoImporter>();
        importer->cSetEnvironment(&world.services.qryAux2, nullptr, nullptr);
        importer->cSetUser(world.services.UserName, world.services.MachineName);
        world.fill(*importer);
        pState.ResumeTiming();
        if (!importer->cImportStructure(false, false) || importer->ImportedObjects != kModels * kLevels ||
            importer->ImportedSublevels != kModels * (kLevels - 1)) {
            vimoBenchFail(pState, "import failed");
            return;
        }
    }
}

}  // namespace

BENCHMARK(BM_ExcelStructureImport)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
