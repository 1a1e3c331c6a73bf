/*
 * Feeds small hand-made inputs to kClassBPMNImport to pin down its limits: ties between two sides,
 * an edge with one point, a second collaboration, a negative artifact count and unlisted language
 * numbers. The first test writes its XML to a temporary file and looks at the resulting flows,
 * while the other two set fields or call a setter without reading a file.
 */
#include "support/BpmnFixtures.h"

#include "bpmn/kClassBPMNImport.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

using namespace bpmnfixtures;

// A spans 0 to 100 in both directions, B 300 to 400 across and 0 to 100 down. Both waypoints of E1
// are corners of these boxes.
const QByteArray edgeFile = R"XML(<bpmn:definitions xmlns:bpmn="m" xmlns:bpmndi="d" xmlns:dc="c" xmlns:di="i">
<bpmn:collaboration id="C1"><bpmn:participant id="PA" name="A" processRef="P"/></bpmn:collaboration>
<bpmn:collaboration id="C2"><bpmn:messageFlow id="M2" sourceRef="A" targetRef="B"/></bpmn:collaboration>
<bpmn:process id="P"><bpmn:task id="A"/><bpmn:task id="B"/>
<bpmn:sequenceFlow id="F1" name="Approved for payment&#10;now" sourceRef="A" targetRef="B"/>
<bpmn:sequenceFlow id="F2" sourceRef="B" targetRef="A"/>
</bpmn:process>
<bpmndi:BPMNDiagram id="D">
<bpmndi:BPMNShape id="SA" bpmnElement="A"><dc:Bounds x="0" y="0" width="100" height="100"/></bpmndi:BPMNShape>
<bpmndi:BPMNShape id="SB" bpmnElement="B"><dc:Bounds x="300" y="0" width="100" height="100"/></bpmndi:BPMNShape>
<bpmndi:BPMNEdge id="E1" bpmnElement="F1"><di:waypoint x="0" y="0"/><di:waypoint x="400" y="0"/></bpmndi:BPMNEdge>
<bpmndi:BPMNEdge id="E2" bpmnElement="F2"><di:waypoint x="300" y="50"/></bpmndi:BPMNEdge>
</bpmndi:BPMNDiagram>
</bpmn:definitions>)XML";

}  // namespace

TEST(BpmnEdgeCase, FlowsOfTheFirstCollaborationWithTiesAndShortEdges)
{
    kClassBPMNImport import;
    ASSERT_TRUE(import.cReadFile(nullptr, writeFile(QStringLiteral("edges.bpmn"), edgeFile)));
    EXPECT_EQ(import.MessageFlowCount, 0);  // the second collaboration is not read
    ASSERT_EQ(import.FlowCount, 2);
    // Equal distances to two sides: the earlier of left, right, top, bottom stays.
    EXPECT_EQ(import.Flows[0].OriginDock, 10);
    // The start 0, 0 touches the left and top sides of A and becomes left, 10; the end 400, 0
    // touches the right and top sides of B and becomes right, 13.
    EXPECT_EQ(import.Flows[0].DestinyDock, 13);
    // The name is wrapped with the reference counted as text, then decoded.
    EXPECT_EQ(import.Flows[0].Name, QStringLiteral("Approved for\r\npayment\r\nnow"));
    // A single waypoint is no edge: the flow keeps no points and has no docks.
    EXPECT_EQ(import.Flows[1].PointCount, 0);
    EXPECT_EQ(import.Flows[1].OriginDock, 1);
    EXPECT_EQ(import.Flows[1].DestinyDock, 1);
}

TEST(BpmnEdgeCase, ArtifactsAreNeverNegative)
{
    // 6 elements less 3 tasks, 2 gateways and 4 events would be -3; both the label and
    // ArtifactCount must give 0.
    kClassBPMNImport import;
    import.ElementCount = 6;
    import.TaskCount = 3;
    import.GatewayCount = 2;
    import.EventCount = 4;
    QLabel objects, artifacts;
    // Eight of the ten labels are null, which the call accepts.
    EXPECT_TRUE(import.cShowStatistics(&objects, nullptr, nullptr, nullptr, nullptr, &artifacts, nullptr, nullptr,
                                       nullptr, nullptr));
    EXPECT_EQ(artifacts.text(), QStringLiteral("0"));
    EXPECT_EQ(objects.text(), QStringLiteral("6"));
    EXPECT_EQ(import.ArtifactCount, 0);
}

TEST(BpmnEdgeCase, LanguageCodes)
{
    const struct { int Number; const char* Code; } cases[] = {{10, "en"}, {20, "pt"}, {30, "es"}, {40, "de"}, {50, "fr"}, {60, ""}, {0, ""}};
    kClassBPMNImport import;
    EXPECT_EQ(import.LanguageNumber, 30);
    EXPECT_EQ(import.LanguageCode, QStringLiteral("es"));
    for (const auto& c : cases) {
        import.cSetLanguage(c.Number);
        // An unlisted number such as 60 is still stored, and only its code is empty.
        EXPECT_EQ(import.LanguageNumber, c.Number);
        EXPECT_EQ(import.LanguageCode, QString::fromLatin1(c.Code));
    }
}
