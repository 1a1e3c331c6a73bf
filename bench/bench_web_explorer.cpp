// The explorer tree's data script "Explorer.js" of a large project: 100 groups of 200 models
// each, forty level-one models per group with a chain of sub-levels down to level 6, read from
// the explorer nodes with the model types the preparation has read (the goal: under 0.5 s).
#include "BenchMain.h"
#include "util/kfgControls.h"
#include "web/kClassWebsite.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUuid>

namespace {

// Makes a fresh id for each call: the letter M followed by a braced UUID in upper case. The caller
// uses the same text as node id and as map key, so it has to be kept from one call.
QString benchModelId()
{
    return QStringLiteral("M") + QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

void BM_WebExplorerData(benchmark::State& state)
{
    QTemporaryDir folder;
    QTreeWidget tree;
    kClassWebsite engine;
    engine.Encoding = 1;
    engine.FSetDir_Target(folder.path() + QStringLiteral("/site/"));
    // Reads the directory back from the engine, so it must follow the setter above.
    QDir().mkpath(engine.TargetDir);
    QTreeWidgetItem* project = kfgTreeAddNodeID(&tree, nullptr, QStringLiteral("Proyecto grande"),
                                                QStringLiteral("D") + QUuid::createUuid().toString().toUpper());
    const int types[] = {10, 20, 150, 233, 21, 40};
    int models = 0;
    for (int g = 0; g < 100; ++g) {
        QTreeWidgetItem* group = kfgTreeAddNodeID(&tree, project, QStringLiteral("Grupo %1 de procesos").arg(g),
                                                  QStringLiteral("G") + QUuid::createUuid().toString().toUpper());
        for (int m = 0; m < 40; ++m) {
            QTreeWidgetItem* parent = group;
            // Each pass hangs its node under the one before, which gives a chain of five models;
            // 100 groups of 40 chains make 20,000. The quotes and angle brackets in the name are
            // characters that carry meaning in script and markup.
            for (int level = 2; level <= 6; ++level) {
                const QString id = benchModelId();
                parent = kfgTreeAddNodeID(&tree, parent, QStringLiteral("Modelo %1.%2 nivel %3 'de' <proceso>")
                                                             .arg(g).arg(m).arg(level), id);
                // Neighbouring levels get different types: group 0, chain 0 starts at level 2 with
                // index 2, type 150, then index 3, type 233.
                engine.ModelTypeMap[id] = types[(g + m + level) % 6];
                ++models;
            }
        }
    }
    // The scope takes the project both as id and as tree item, and the tree has to outlive the
    // engine's use of it.
    engine.cSetScope(1, kfgTreeNodeID(project), QString(), QString(), project, nullptr, nullptr);
    qint64 size = 0;
    for (auto _ : state) {
        if (!engine.FWrite_ExplorerData())
            vimoBenchFail(state, "the data script was not written");
        size = QFileInfo(engine.TargetDir + QStringLiteral("Explorer.js")).size();
    }
    state.counters["models"] = models;
    state.counters["bytes"] = double(size);
    if (models != 20000)
        vimoBenchFail(state, "not 20,000 models");
}

}  // namespace

BENCHMARK(BM_WebExplorerData)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
