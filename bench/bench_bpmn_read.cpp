// Reading a generated BPMN file of 5,000 elements and 5,000 flows with their shapes and edges
// (about 4 MB): the whole import, from the file to the tables with docks. Goal: under 1 s.
#include "BenchMain.h"

#include "bpmn/kClassBPMNImport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// One process in two lanes: tasks, gateways and events in a row, each joined to the next by a
// sequence flow whose edge has three waypoints.
QByteArray generatedFile(int pElements)
{
    // The kinds take turns by i % 5, so 5,000 elements hold 1,000 of each.
    static const char* const kinds[] = {"task", "userTask", "exclusiveGateway", "serviceTask", "intermediateCatchEvent"};
    // One pass fills three buffers, because the file wants the elements and flows inside the
    // process and the shapes and edges later, in the diagram's plane.
    QByteArray semantic, shapes, edges;
    for (int i = 0; i < pElements; ++i) {
        // Prefixes keep the ids unique across the file: element 7 is E7 with shape SE7, and its
        // flow is F7 with edge DF7.
        const QByteArray id = "E" + QByteArray::number(i), kind = kinds[i % 5];
        semantic += "    <bpmn:" + kind + " id=\"" + id + "\" name=\"Step number " + QByteArray::number(i) +
                    " of the generated process\">\n      <bpmn:documentation>What step " + QByteArray::number(i) +
                    " does, written out for the reader of the model.</bpmn:documentation>\n      <bpmn:incoming>F" + QByteArray::number(i - 1) +
                    "</bpmn:incoming>\n      <bpmn:outgoing>F" + QByteArray::number(i) + "</bpmn:outgoing>\n    </bpmn:" +
                    kind + ">\n";
        // Fifty shapes fill a row. Element 123 is column 23 of row 2: x = 100 + 23 * 150 = 3550, y
        // = 100 + 2 * 120 = 340.
        const int x = 100 + (i % 50) * 150, y = 100 + (i / 50) * 120;
        shapes += "      <bpmndi:BPMNShape id=\"S" + id + "\" bpmnElement=\"" + id + "\">\n        <dc:Bounds x=\"" +
                  QByteArray::number(x) + "\" y=\"" + QByteArray::number(y) +
                  "\" width=\"100\" height=\"80\" />\n        <bpmndi:BPMNLabel>\n          <dc:Bounds x=\"" +
                  QByteArray::number(x + 10) + "\" y=\"" + QByteArray::number(y + 85) +
                  "\" width=\"80\" height=\"14\" />\n        </bpmndi:BPMNLabel>\n      </bpmndi:BPMNShape>\n";
        // The remainder closes the ring: the last element's flow leads back to E0. That gives
        // exactly as many flows as elements, which the benchmark relies on when it compares both
        // counts with one number.
        const QByteArray flow = "F" + QByteArray::number(i), target = "E" + QByteArray::number((i + 1) % pElements);
        semantic += "    <bpmn:sequenceFlow id=\"" + flow + "\" name=\"go\" sourceRef=\"" + id + "\" targetRef=\"" + target + "\" />\n";
        // The line leaves at the middle of the shape's right side and runs 50 to the right, the
        // gap between two shapes in a row.
        edges += "      <bpmndi:BPMNEdge id=\"D" + flow + "\" bpmnElement=\"" + flow + "\">\n        <di:waypoint x=\"" +
                 QByteArray::number(x + 100) + "\" y=\"" + QByteArray::number(y + 40) + "\" />\n        <di:waypoint x=\"" +
                 QByteArray::number(x + 125) + "\" y=\"" + QByteArray::number(y + 40) + "\" />\n        <di:waypoint x=\"" +
                 QByteArray::number(x + 150) + "\" y=\"" + QByteArray::number(y + 40) + "\" />\n      </bpmndi:BPMNEdge>\n";
    }
    // The prefixes declared here must match those written into the buffers above, or the file is
    // no longer well-formed for a parser that knows namespaces.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<bpmn:definitions xmlns:bpmn=\"http://www.omg.org/spec/BPMN/20100524/MODEL\" "
           "xmlns:bpmndi=\"http://www.omg.org/spec/BPMN/20100524/DI\" xmlns:dc=\"http://www.omg.org/spec/DD/20100524/DC\" "
           "xmlns:di=\"http://www.omg.org/spec/DD/20100524/DI\" id=\"Defs\">\n"
           "  <bpmn:collaboration id=\"C\">\n    <bpmn:participant id=\"P\" name=\"Generated\" processRef=\"Proc\" />\n"
           "  </bpmn:collaboration>\n  <bpmn:process id=\"Proc\">\n" +
           semantic + "  </bpmn:process>\n  <bpmndi:BPMNDiagram id=\"D\">\n    <bpmndi:BPMNPlane id=\"Plane\" bpmnElement=\"C\">\n" +
           shapes + edges + "    </bpmndi:BPMNPlane>\n  </bpmndi:BPMNDiagram>\n</bpmn:definitions>\n";
}

// The file is generated and written before the loop, so only the import is timed.
void BM_BpmnRead(benchmark::State& pState)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("generated.bpmn"));
    const QByteArray bytes = generatedFile(int(pState.range(0)));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        vimoBenchFail(pState, "cannot write the file");
        return;
    }
    // Closing flushes what QFile still buffers; without it the import could find a file cut short.
    file.close();
    kClassBPMNImport import;
    for (auto _ : pState) {
        // One import object serves all rounds, so the counts must start afresh with each read:
        // counts that added up would fail here in the second round.
        if (!import.cReadFile(nullptr, path) || import.ElementCount != pState.range(0) || import.FlowCount != pState.range(0)) {
            vimoBenchFail(pState, "the file was not read whole");
            return;
        }
    }
    pState.counters["MB"] = double(bytes.size()) / (1024 * 1024);
}

}  // namespace

// Times by the wall clock, so waiting for the disk counts too. No iteration count is set, so the
// library chooses it and may call the function several times, each time with a new file.
BENCHMARK(BM_BpmnRead)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
