// Reading a generated Bizagi-style XPDL file of one pool with 20 lanes, 2,000 activities (tasks,
// gateways and events with descriptions) and 2,500 transitions of three points (about 3 MB):
// the well-formed check, the node and connection passes and the docks; and the same file written
// as another tool writes it, prefixed and on one line. Goal: under 1 s.
#include "BenchMain.h"

#include "imports/kClassXPDLImport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray graphicsBlock(int pX, int pY, int pWidth, int pHeight)
{
    return "          <NodeGraphicsInfos>\r\n            <NodeGraphicsInfo ToolId=\"BizAgi_Process_Modeler\" Height=\""
           + QByteArray::number(pHeight) + "\" Width=\"" + QByteArray::number(pWidth)
           + "\" BorderColor=\"-16553830\" FillColor=\"-1249281\">\r\n              <Coordinates XCoordinate=\""
           + QByteArray::number(pX) + "\" YCoordinate=\"" + QByteArray::number(pY)
           + "\" />\r\n            </NodeGraphicsInfo>\r\n          </NodeGraphicsInfos>\r\n";
}

QByteArray generatedFile(int pLanes, int pActivities, int pTransitions)
{
    static const char* const kinds[] = {
        "          <Implementation>\r\n            <Task>\r\n              <TaskUser />\r\n            </Task>\r\n          </Implementation>\r\n",
        "          <Route GatewayType=\"Exclusive\" MarkerVisible=\"true\" />\r\n",
        "          <Implementation>\r\n            <Task>\r\n              <TaskService />\r\n            </Task>\r\n          </Implementation>\r\n",
        ("          <Event>\r\n            <IntermediateEvent Trigger=\"Timer\">\r\n              <TriggerTimer TimeDate=\"\" />\r\n"
         "            </IntermediateEvent>\r\n          </Event>\r\n"),
        "          <Route GatewayType=\"Parallel\" />\r\n",
    };
    const int laneHeight = 300;
    const int perLane = (pActivities + pLanes - 1) / pLanes;
    QByteArray lanes, activities, transitions;
    for (int l = 0; l < pLanes; ++l)
        lanes += "        <Lane Id=\"lane-" + QByteArray::number(l) + "\" Name=\"Lane " + QByteArray::number(l)
                 + "\" ParentPool=\"pool-1\">\r\n" + graphicsBlock(30, l * laneHeight, 100 * perLane, laneHeight)
                 + "          <Performers />\r\n        </Lane>\r\n";
    const auto centre = [&](int i) {
        return std::pair<int, int>(100 + (i % perLane) * 100 + 45, (i / perLane) * laneHeight + 150);
    };
    for (int i = 0; i < pActivities; ++i) {
        const auto [x, y] = centre(i);
        activities += "        <Activity Id=\"a" + QByteArray::number(i) + "\" Name=\"Paso " + QByteArray::number(i)
                      + " del proceso generado\">\r\n          <Description>&lt;p&gt;Lo que hace el paso "
                      + QByteArray::number(i) + ", escrito para el lector del modelo.&lt;/p&gt;</Description>\r\n"
                      + kinds[i % 5] + graphicsBlock(x - 45, y - 30, 90, 60)
                      + "          <ExtendedAttributes />\r\n        </Activity>\r\n";
    }
    for (int t = 0; t < pTransitions; ++t) {
        const int from = t % pActivities;
        const int to = (from + 1 + t / pActivities) % pActivities;
        const auto [x1, y1] = centre(from);
        const auto [x2, y2] = centre(to);
        transitions += "        <Transition Id=\"tr" + QByteArray::number(t) + "\" From=\"a" + QByteArray::number(from)
                       + "\" To=\"a" + QByteArray::number(to) + "\" Name=\"\">\r\n          <Condition />\r\n"
                       "          <ConnectorGraphicsInfos>\r\n            <ConnectorGraphicsInfo ToolId=\"BizAgi_Process_Modeler\" "
                       "BorderColor=\"-16777216\">\r\n              <Coordinates XCoordinate=\"" + QByteArray::number(x1 + 45)
                       + "\" YCoordinate=\"" + QByteArray::number(y1) + "\" />\r\n              <Coordinates XCoordinate=\""
                       + QByteArray::number(x1 + 50) + "\" YCoordinate=\"" + QByteArray::number(y2)
                       + "\" />\r\n              <Coordinates XCoordinate=\"" + QByteArray::number(x2 - 45) + "\" YCoordinate=\""
                       + QByteArray::number(y2) + "\" />\r\n            </ConnectorGraphicsInfo>\r\n"
                       "          </ConnectorGraphicsInfos>\r\n          <ExtendedAttributes />\r\n        </Transition>\r\n";
    }
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Package Id=\"pkg\" Name=\"Generado\" "
           "xmlns=\"http://www.wfmc.org/2009/XPDL2.2\">\r\n  <PackageHeader>\r\n    <XPDLVersion>2.2</XPDLVersion>\r\n"
           "  </PackageHeader>\r\n  <Pools>\r\n    <Pool Id=\"pool-1\" Name=\"Generado\" Process=\"proc-1\" BoundaryVisible=\"true\">\r\n"
           "      <Lanes>\r\n" + lanes + "      </Lanes>\r\n"
           + graphicsBlock(0, 0, 100 * perLane + 30, pLanes * laneHeight)
           + "    </Pool>\r\n  </Pools>\r\n  <WorkflowProcesses>\r\n    <WorkflowProcess Id=\"proc-1\" Name=\"Generado\">\r\n"
             "      <Activities>\r\n" + activities + "      </Activities>\r\n      <Transitions>\r\n" + transitions
           + "      </Transitions>\r\n    </WorkflowProcess>\r\n  </WorkflowProcesses>\r\n</Package>\r\n";
}

// The same file as another tool writes it: every tag prefixed "xpdl2:" (XPDL 2.1) and not one
// line break.
QByteArray prefixedOneLine(QByteArray pBytes)
{
    pBytes.replace("\r\n", "").replace("<", "<xpdl2:").replace("<xpdl2:/", "</xpdl2:").replace("<xpdl2:?", "<?");
    return pBytes.replace("xmlns=\"http://www.wfmc.org/2009/XPDL2.2\"", "xmlns:xpdl2=\"http://www.wfmc.org/2008/XPDL2.1\"");
}

void benchRead(benchmark::State& pState, const QByteArray& pBytes)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("generated.xpdl"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pBytes) != pBytes.size()) {
        vimoBenchFail(pState, "cannot write the file");
        return;
    }
    file.close();
    // The dialog keeps one reader on the heap for its whole life.
    const auto reader = std::make_unique<kClassXPDLImport>();
    for (auto _ : pState) {
        if (!reader->cFile_Open(path) || !reader->cFile_Read(nullptr) || reader->QuantNodes != 2000
            || reader->QuantLanes != 20 || reader->QuantConnections != 2500) {
            vimoBenchFail(pState, "the file was not read whole");
            return;
        }
        reader->cFile_Close();
    }
    pState.counters["MB"] = double(pBytes.size()) / (1024 * 1024);
}

void BM_XpdlRead(benchmark::State& pState)
{
    benchRead(pState, generatedFile(20, 2000, 2500));
}

void BM_XpdlReadPrefixedOneLine(benchmark::State& pState)
{
    benchRead(pState, prefixedOneLine(generatedFile(20, 2000, 2500)));
}

}  // namespace

BENCHMARK(BM_XpdlRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_XpdlReadPrefixedOneLine)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
