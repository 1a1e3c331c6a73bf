/*
 * Supplies the BPMN files that the import tests read, one XML text per dialect, and the helpers
 * that bring them to disk and catch messages. A test takes the bytes of a fixture, passes them to
 * writeFile and gives the returned path to the importer; all() offers the same four texts with
 * their file names to a test that loops over them. The expected tables in the tests follow these
 * texts in element order, coordinates and spelling, so an edit to a fixture has to be matched
 * there. PlainMessages stands apart: it takes over the message handler and records texts from its
 * construction to its destruction.
 */
#include "BpmnFixtures.h"

#include "support/TestEnv.h"
#include "util/kMessageWindows.h"

#include <QDir>
#include <QFile>

namespace bpmnfixtures {

// Dialect 1. Two participants with processes (the second process has no lanes), one without;
// every task kind with loop markers, a sub-process inside a sub-process, a task only inside a
// comment, every gateway kind, events with definitions, data, a group, annotations, all flow
// kinds; shapes with a label, edges of 2, 3, 8 and two equal waypoints, one lacking a y.
QByteArray bpmn2Orders()
{
    // Task2 and several others have no shape, and such elements count as 0, 0 when the shift is
    // worked out; giving shapes to them all would move the expected coordinates. The small Bounds
    // inside the labels are traps: Task1 must keep its own 250.75, 80, 100, 80 and not take 1, 2,
    // 3, 4. FlowNoTarget lacks a targetRef and must yield no flow, and ShapeNobody refers to an
    // element that does not exist. Gw1 has a named child but no name itself. Diagram2 holds the
    // only shape of Task3, so the import has to look past the first diagram.
    return R"XML(<?xml version="1.0" encoding="UTF-8"?>
<bpmn2:definitions xmlns:bpmn2="http://www.omg.org/spec/BPMN/20100524/MODEL" xmlns:bpmndi="http://www.omg.org/spec/BPMN/20100524/DI" xmlns:dc="http://www.omg.org/spec/DD/20100524/DC" xmlns:di="http://www.omg.org/spec/DD/20100524/DI" id="Defs1" targetNamespace="http://example.com/orders">
  <bpmn2:collaboration id="Collab1">
    <bpmn2:participant id="PartSales" name="Sales" processRef="ProcSales"/>
    <bpmn2:participant id="PartStore" name="Store &amp; Stock" processRef="ProcStore"/>
    <bpmn2:participant id="PartCustomer" name="Customer"/>
    <bpmn2:messageFlow id="Msg1" name="Order" sourceRef="PartCustomer" targetRef="Start1"/>
    <bpmn2:group id="Group1"><bpmn2:documentation>Sales area</bpmn2:documentation></bpmn2:group>
    <bpmn2:textAnnotation id="AnnCollab"><bpmn2:text>Not imported</bpmn2:text></bpmn2:textAnnotation>
  </bpmn2:collaboration>
  <bpmn2:process id="ProcSales" name="Sales process">
    <bpmn2:laneSet id="LaneSet1">
      <bpmn2:lane id="LaneDesk" name="Front   desk">
        <bpmn2:flowNodeRef>Start1</bpmn2:flowNodeRef>
      </bpmn2:lane>
      <bpmn2:lane id="LaneBack" name="Back &amp;amp; office"/>
    </bpmn2:laneSet>
    <bpmn2:startEvent id="Start1" name="Order received">
      <bpmn2:messageEventDefinition id="MED1"/>
    </bpmn2:startEvent>
    <bpmn2:task id="Task1" name="Check the customer's order"/>
    <bpmn2:userTask id="User1" name="Approve">
      <bpmn2:multiInstanceLoopCharacteristics isSequential="false"/>
    </bpmn2:userTask>
    <bpmn2:sendTask id="Send1" name="Send invoice">
      <bpmn2:standardLoopCharacteristics/>
    </bpmn2:sendTask>
    <bpmn2:receiveTask id="Recv1" name="Receive payment">
      <bpmn2:multiInstanceLoopCharacteristics/>
    </bpmn2:receiveTask>
    <bpmn2:manualTask id="Man1" name="Pack"/>
    <bpmn2:businessRuleTask id="Rule1" name="Price &lt;rule&gt;"/>
    <bpmn2:serviceTask	id="Serv1"
        name="Book"/>
    <bpmn2:scriptTask id="Script1" name='Log "all"'/>
    <bpmn2:callActivity id="Call1" name="Shipping"/>
    <bpmn2:subProcess id="Sub1" name="Outer">
      <bpmn2:subProcess id="Sub2" name="Inner">
        <bpmn2:task id="Task2" name="Inner work"/>
      </bpmn2:subProcess>
    </bpmn2:subProcess>
    <!-- <bpmn2:task id="TaskOld" name="Commented out"/> -->
    <bpmn2:exclusiveGateway id="Gw1">
      <bpmn2:extensionElements><property name="child"/></bpmn2:extensionElements>
    </bpmn2:exclusiveGateway>
    <bpmn2:parallelGateway id="Gw2" name="Split"/>
    <bpmn2:inclusiveGateway id="Gw3" name="Any"/>
    <bpmn2:eventBasedGateway id="Gw4" name="Wait"/>
    <bpmn2:complexGateway id="Gw5" name="Complex"/>
    <bpmn2:intermediateCatchEvent id="Catch1" name="Timer"><bpmn2:timerEventDefinition/></bpmn2:intermediateCatchEvent>
    <bpmn2:intermediateThrowEvent id="Throw1" name="Notify"><bpmn2:messageEventDefinition/></bpmn2:intermediateThrowEvent>
    <bpmn2:endEvent id="End1" name="Done"/>
    <bpmn2:endEvent id="End2" name="Failed"><bpmn2:errorEventDefinition/></bpmn2:endEvent>
    <bpmn2:dataObject id="Data1" name="Invoice"/>
    <bpmn2:dataStoreReference id="Store1" name="Orders DB"/>
    <bpmn2:textAnnotation id="Ann1"><bpmn2:text>Check &lt;twice&gt;&#10;then go</bpmn2:text></bpmn2:textAnnotation>
    <bpmn2:association id="Assoc1" sourceRef="Ann1" targetRef="Task1"/>
    <bpmn2:sequenceFlow id="Flow1" name="yes" sourceRef="Start1" targetRef="Task1"/>
    <bpmn2:sequenceFlow id="Flow2" name="a&#10;b" sourceRef="Task1" targetRef="Gw1"/>
    <bpmn2:sequenceFlow id="Flow3" sourceRef="Gw1" targetRef="End1"/>
    <bpmn2:sequenceFlow id="Flow4" sourceRef="Gw1" targetRef="User1"/>
    <bpmn2:sequenceFlow id="FlowNoTarget" sourceRef="Gw1"/>
  </bpmn2:process>
  <bpmn2:process id="ProcStore">
    <bpmn2:task id="Task3" name="Stock"/>
  </bpmn2:process>
  <bpmndi:BPMNDiagram id="Diagram1">
    <bpmndi:BPMNPlane id="Plane1" bpmnElement="Collab1">
      <bpmndi:BPMNShape id="ShapePartSales" bpmnElement="PartSales" isHorizontal="true"><dc:Bounds x="70" y="50" width="830" height="300"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="ShapeLaneDesk" bpmnElement="LaneDesk" isHorizontal="true"><dc:Bounds x="100" y="50" width="800" height="150"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="ShapeLaneBack" bpmnElement="LaneBack" isHorizontal="false"><dc:Bounds x="100" y="200" width="800" height="150"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="ShapePartStore" bpmnElement="PartStore"><dc:Bounds x="70" y="400" width="830" height="120"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="ShapeStart1" bpmnElement="Start1"><dc:Bounds x="150" y="102" width="36" height="36"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="ShapeTask1" bpmnElement="Task1"><dc:Bounds x="250.75" y="80" width="100" height="80"/><bpmndi:BPMNLabel><dc:Bounds x="1" y="2" width="3" height="4"/></bpmndi:BPMNLabel></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="ShapeGw1" bpmnElement="Gw1" isMarkerVisible="true"><dc:Bounds x="275" y="230" width="50" height="50"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="ShapeEnd1" bpmnElement="End1"><dc:Bounds x="450" y="237" width="36" height="36"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="ShapeUser1" bpmnElement="User1"><dc:Bounds x="450" y="80" width="100" height="80"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="ShapeAnn1" bpmnElement="Ann1"><dc:Bounds x="250" y="10" width="100" height="30"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="ShapeNobody" bpmnElement="Nobody"><dc:Bounds x="1" y="1" width="1" height="1"/></bpmndi:BPMNShape>
      <bpmndi:BPMNEdge id="EdgeFlow1" bpmnElement="Flow1"><di:waypoint x="186" y="120"/><di:waypoint x="250" y="120"/></bpmndi:BPMNEdge>
      <bpmndi:BPMNEdge id="EdgeFlow2" bpmnElement="Flow2"><di:waypoint x="300" y="120"/><di:waypoint x="300" y="200"/><di:waypoint x="300" y="230"/><bpmndi:BPMNLabel><dc:Bounds x="5" y="5" width="5" height="5"/></bpmndi:BPMNLabel></bpmndi:BPMNEdge>
      <bpmndi:BPMNEdge id="EdgeFlow3" bpmnElement="Flow3"><di:waypoint x="325" y="255"/><di:waypoint x="340" y="255"/><di:waypoint x="350" y="255"/><di:waypoint x="360" y="255"/><di:waypoint x="370" y="255"/><di:waypoint x="380" y="255"/><di:waypoint x="400" y="255"/><di:waypoint x="450" y="255"/></bpmndi:BPMNEdge>
      <bpmndi:BPMNEdge id="EdgeFlow4" bpmnElement="Flow4"><di:waypoint x="300" y="230"/><di:waypoint x="300" y="160"/><di:waypoint x="400"/><di:waypoint x="450" y="120"/></bpmndi:BPMNEdge>
      <bpmndi:BPMNEdge id="EdgeAssoc1" bpmnElement="Assoc1"><di:waypoint x="300" y="40"/><di:waypoint x="300" y="40"/></bpmndi:BPMNEdge>
      <bpmndi:BPMNEdge id="EdgeMsg1" bpmnElement="Msg1"><di:waypoint x="168" y="0"/><di:waypoint x="168" y="102"/></bpmndi:BPMNEdge>
    </bpmndi:BPMNPlane>
  </bpmndi:BPMNDiagram>
  <bpmndi:BPMNDiagram id="Diagram2">
    <bpmndi:BPMNPlane id="Plane2" bpmnElement="Collab1">
      <bpmndi:BPMNShape id="ShapeTask3" bpmnElement="Task3"><dc:Bounds x="900" y="900" width="10" height="10"/></bpmndi:BPMNShape>
    </bpmndi:BPMNPlane>
  </bpmndi:BPMNDiagram>
</bpmn2:definitions>
)XML";
}

// Dialect 2. The first participant of the only process is named "Processo Principal", so the
// process's lane is made from the second; data object references, a group named by its
// category value, data input and output associations; every element has a shape (leftmost at
// x 300, topmost at y 150).
QByteArray bpmnClaims()
{
    // Both participants point to ProcClaims, so skipping the first still leaves one to make the
    // lane from. Each element that gets a record has a shape; one missing shape would bring 0, 0
    // into the minimum and change the shift. DIA1 has blanks around its sourceRef text, which must
    // be trimmed to match DataRefA. DOA1 has no sourceRef at all, so its source is the task that
    // encloses it, TaskA. DataObjA is the plain object behind DataRefA and must not become a
    // second record. FlowA2 has exactly six waypoints, the most a flow keeps, so none is dropped.
    return R"XML(<?xml version="1.0" encoding="UTF-8"?>
<bpmn:definitions xmlns:bpmn="http://www.omg.org/spec/BPMN/20100524/MODEL" xmlns:bpmndi="http://www.omg.org/spec/BPMN/20100524/DI" xmlns:dc="http://www.omg.org/spec/DD/20100524/DC" xmlns:di="http://www.omg.org/spec/DD/20100524/DI" id="Defs2" targetNamespace="http://example.com/claims">
  <bpmn:collaboration id="Collab2">
    <bpmn:participant id="PartMain" name="Processo Principal" processRef="ProcClaims"/>
    <bpmn:participant id="PartClaims" name="Claims" processRef="ProcClaims"/>
    <bpmn:group id="Group2" categoryValueRef="CatVal1"/>
  </bpmn:collaboration>
  <bpmn:category id="Cat1"><bpmn:categoryValue id="CatVal1" value="Review area"/></bpmn:category>
  <bpmn:process id="ProcClaims" isExecutable="false">
    <bpmn:startEvent id="StartA" name="Claim in"><bpmn:timerEventDefinition id="TED1"/></bpmn:startEvent>
    <bpmn:task id="TaskA" name="Assess claim">
      <bpmn:dataInputAssociation id="DIA1"><bpmn:sourceRef> DataRefA </bpmn:sourceRef><bpmn:targetRef>TaskA</bpmn:targetRef></bpmn:dataInputAssociation>
      <bpmn:dataOutputAssociation id="DOA1"><bpmn:targetRef>StoreRefA</bpmn:targetRef></bpmn:dataOutputAssociation>
    </bpmn:task>
    <bpmn:dataObjectReference id="DataRefA" name="Claim form" dataObjectRef="DataObjA"/>
    <bpmn:dataObject id="DataObjA"/>
    <bpmn:dataStoreReference id="StoreRefA" name="Claims store"/>
    <bpmn:endEvent id="EndA" name="Claim closed"><bpmn:terminateEventDefinition/></bpmn:endEvent>
    <bpmn:sequenceFlow id="FlowA1" sourceRef="StartA" targetRef="TaskA"/>
    <bpmn:sequenceFlow id="FlowA2" sourceRef="TaskA" targetRef="EndA"/>
  </bpmn:process>
  <bpmndi:BPMNDiagram id="DiagramA">
    <bpmndi:BPMNPlane id="PlaneA" bpmnElement="Collab2">
      <bpmndi:BPMNShape id="ShapePartClaims" bpmnElement="PartClaims"><dc:Bounds x="250" y="100" width="500" height="300"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="ShapeStartA" bpmnElement="StartA"><dc:Bounds x="300" y="172" width="36" height="36"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="ShapeTaskA" bpmnElement="TaskA"><dc:Bounds x="380" y="150" width="100" height="80"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="ShapeEndA" bpmnElement="EndA"><dc:Bounds x="540" y="172" width="36" height="36"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="ShapeDataRefA" bpmnElement="DataRefA"><dc:Bounds x="400" y="300" width="36" height="50"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="ShapeStoreRefA" bpmnElement="StoreRefA"><dc:Bounds x="520" y="300" width="50" height="50"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="ShapeGroup2" bpmnElement="Group2"><dc:Bounds x="360" y="160" width="240" height="120"/></bpmndi:BPMNShape>
      <bpmndi:BPMNEdge id="EdgeA1" bpmnElement="FlowA1"><di:waypoint x="336" y="190"/><di:waypoint x="380" y="190"/></bpmndi:BPMNEdge>
      <bpmndi:BPMNEdge id="EdgeA2" bpmnElement="FlowA2"><di:waypoint x="480" y="190"/><di:waypoint x="510" y="190"/><di:waypoint x="510" y="180"/><di:waypoint x="525" y="180"/><di:waypoint x="525" y="190"/><di:waypoint x="540" y="190"/></bpmndi:BPMNEdge>
      <bpmndi:BPMNEdge id="EdgeDIA1" bpmnElement="DIA1"><di:waypoint x="418" y="300"/><di:waypoint x="418" y="230"/></bpmndi:BPMNEdge>
      <bpmndi:BPMNEdge id="EdgeDOA1" bpmnElement="DOA1"><di:waypoint x="470" y="230"/><di:waypoint x="470" y="260"/><di:waypoint x="545" y="260"/><di:waypoint x="545" y="300"/></bpmndi:BPMNEdge>
    </bpmndi:BPMNPlane>
  </bpmndi:BPMNDiagram>
</bpmn:definitions>
)XML";
}

// Dialect 3. Unprefixed names with a Bizagi mark; the diagram in its own default namespace.
// Names "bgColor" (cleared for elements and flows, kept for lanes), a gateway whose only name
// is a child's "bgColor", a group named by its documentation, a data object and a data object
// reference (both found by "dataObject"), an annotation text written with an attribute.
QByteArray bizagiExpenses()
{
    // Fractions are cut toward zero: -12.5 counts as -12 and 120.75 as 120. The waypoint x written
    // 1e2 is a number too and reads as 100. Lane3a starts at -40, left of the elements, yet must
    // not take part in the shift; otherwise the offset would be 136 instead of 108. Gw3a has no
    // name attribute, and the name of its nested property must not be picked up for it. Here the
    // data object and its reference both become records, unlike in the claims file. The second
    // default namespace, on BPMNDiagram, covers the unprefixed shape and waypoint names inside it.
    return R"XML(<?xml version="1.0" encoding="utf-8"?>
<definitions xmlns="http://www.omg.org/spec/BPMN/20100524/MODEL" xmlns:bizagi="http://www.bizagi.com/bpmn20" id="Defs3" exporter="Bizagi Modeler" targetNamespace="http://example.com/expenses">
  <collaboration id="Collab3">
    <participant id="PartFinance" name="Finance" processRef="ProcExp"/>
    <group id="Group3"><documentation>Approval &amp; payment</documentation></group>
  </collaboration>
  <process id="ProcExp">
    <laneSet id="LS3">
      <lane id="Lane3a" name="bgColor"/>
      <lane id="Lane3b" name="Processo principal"/>
    </laneSet>
    <task id="Task3a" name="bgColor"/>
    <task id="Task3b" name="Pay   bill"/>
    <exclusiveGateway id="Gw3a"><extensionElements><bizagi:property name="bgColor"/></extensionElements></exclusiveGateway>
    <dataObject id="DO3" name="Receipt"/>
    <dataObjectReference id="DOR3" name="Receipt copy" dataObjectRef="DO3"/>
    <textAnnotation id="Ann3"><text bizagi:format="plain">Note here</text></textAnnotation>
    <sequenceFlow id="Flow3a" name="bgColor" sourceRef="Task3a" targetRef="Gw3a"/>
    <sequenceFlow id="Flow3b" name="paid" sourceRef="Gw3a" targetRef="Task3b"/>
  </process>
  <BPMNDiagram xmlns="http://www.omg.org/spec/BPMN/20100524/DI" xmlns:dc="http://www.omg.org/spec/DD/20100524/DC" id="Diagram3">
    <BPMNPlane id="Plane3" bpmnElement="Collab3">
      <BPMNShape id="ShapeTask3a" bpmnElement="Task3a"><dc:Bounds x="-12.5" y="40" width="90" height="60"/></BPMNShape>
      <BPMNShape id="ShapeTask3b" bpmnElement="Task3b"><dc:Bounds x="200" y="40" width="90" height="60"/></BPMNShape>
      <BPMNShape id="ShapeGw3a" bpmnElement="Gw3a"><dc:Bounds x="120.75" y="45" width="40" height="40"/></BPMNShape>
      <BPMNShape id="ShapeDO3" bpmnElement="DO3"><dc:Bounds x="10" y="150" width="30" height="40"/></BPMNShape>
      <BPMNShape id="ShapeDOR3" bpmnElement="DOR3"><dc:Bounds x="60" y="150" width="30" height="40"/></BPMNShape>
      <BPMNShape id="ShapeAnn3" bpmnElement="Ann3"><dc:Bounds x="200" y="150" width="80" height="30"/></BPMNShape>
      <BPMNShape id="ShapeGroup3" bpmnElement="Group3"><dc:Bounds x="0" y="20" width="320" height="200"/></BPMNShape>
      <BPMNShape id="ShapeLane3a" bpmnElement="Lane3a"><dc:Bounds x="-40" y="0" width="400" height="250"/></BPMNShape>
      <BPMNEdge id="Edge3a" bpmnElement="Flow3a"><waypoint x="77.5" y="70"/><waypoint x="120" y="65"/></BPMNEdge>
      <BPMNEdge id="Edge3b" bpmnElement="Flow3b"><waypoint x="160" y="65"/><waypoint x="1e2" y="65"/><waypoint x="200" y="70"/></BPMNEdge>
    </BPMNPlane>
  </BPMNDiagram>
</definitions>
)XML";
}

// Dialect 4. ARIS names with i18n translations in English and German only, and flow names
// translated through value attributes marked with xml:lang.
QByteArray arisHiring()
{
    // The plain name attributes are Spanish and serve when the chosen language has no translation.
    // The participant carries English only, so reading in German must leave it as Recursos Humanos
    // while the lane turns into Einstellung. The flow uses value attributes instead of translation
    // elements, a second form the import has to find. The English task name is long enough to be
    // wrapped. End4 holds two event definitions and must get the code for that combination, 188.
    // The accented letters have to reach the file as UTF-8, as the XML declaration states, and
    // that declaration must stay the very first text of the file.
    return R"XML(<?xml version="1.0" encoding="UTF-8"?>
<semantic:definitions xmlns:semantic="http://www.omg.org/spec/BPMN/20100524/MODEL" xmlns:bpmndi="http://www.omg.org/spec/BPMN/20100524/DI" xmlns:dc="http://www.omg.org/spec/DD/20100524/DC" xmlns:di="http://www.omg.org/spec/DD/20100524/DI" xmlns:aris="http://www.aris.com/bpmn/extensions" xmlns:i18n="http://www.omg.org/spec/BPMN/non-normative/extensions/i18n/1.0" id="Defs4" targetNamespace="http://example.com/hiring">
  <semantic:collaboration id="Collab4">
    <semantic:participant id="PartHR" name="Recursos Humanos" processRef="ProcHR">
      <semantic:extensionElements><i18n:translation target="@name" xml:lang="en">Human Resources</i18n:translation></semantic:extensionElements>
    </semantic:participant>
  </semantic:collaboration>
  <semantic:process id="ProcHR">
    <semantic:laneSet id="LS4">
      <semantic:lane id="Lane4" name="Contratación">
        <semantic:extensionElements><i18n:translation target="@name" xml:lang="en">Hiring</i18n:translation><i18n:translation target="@name" xml:lang="de">Einstellung</i18n:translation></semantic:extensionElements>
      </semantic:lane>
    </semantic:laneSet>
    <semantic:userTask id="Task4" name="Entrevistar">
      <semantic:extensionElements><i18n:translation target="@name" xml:lang="en">Interview the candidate in person</i18n:translation><i18n:translation target="@name" xml:lang="de">Befragen</i18n:translation></semantic:extensionElements>
    </semantic:userTask>
    <semantic:endEvent id="End4" name="Fin"><semantic:messageEventDefinition/><semantic:signalEventDefinition/></semantic:endEvent>
    <semantic:sequenceFlow id="Flow4" name="sí" sourceRef="Task4" targetRef="End4">
      <semantic:extensionElements><aris:names><aris:name value="yes" xml:lang="en"/><aris:name value="ja" xml:lang="de"/></aris:names></semantic:extensionElements>
    </semantic:sequenceFlow>
  </semantic:process>
  <bpmndi:BPMNDiagram id="Diagram4">
    <bpmndi:BPMNPlane id="Plane4" bpmnElement="Collab4">
      <bpmndi:BPMNShape id="ShapeLane4" bpmnElement="Lane4"><dc:Bounds x="0" y="0" width="600" height="200"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="ShapeTask4" bpmnElement="Task4"><dc:Bounds x="100" y="60" width="100" height="80"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="ShapeEnd4" bpmnElement="End4"><dc:Bounds x="300" y="82" width="36" height="36"/></bpmndi:BPMNShape>
      <bpmndi:BPMNEdge id="Edge4" bpmnElement="Flow4"><di:waypoint x="200" y="100"/><di:waypoint x="300" y="100"/></bpmndi:BPMNEdge>
    </bpmndi:BPMNPlane>
  </bpmndi:BPMNDiagram>
</semantic:definitions>
)XML";
}

// Each call builds the four texts again, so the caller owns its copies. A fixture left out of this
// list is not seen by the test that runs the files through an XML reader.
std::vector<Fixture> all()
{
    // The names are string literals, so the bare pointer in Fixture stays valid for the whole run.
    // They also serve as file names on disk and must not contain a folder separator.
    return {{"orders.bpmn", bpmn2Orders()}, {"claims.bpmn", bpmnClaims()}, {"expenses.bpmn", bizagiExpenses()},
            {"hiring.bpmn", arisHiring()}};
}

// One recorder should live at a time: the destructor clears the handler and does not put back one
// set earlier, so when an inner recorder ends, an outer one would record nothing more.
PlainMessages::PlainMessages()
{
    // The lambda holds the address of this object, so the object must stay where it was built.
    // Texts grows in the order the messages arrive, and a test can compare the whole list.
    kfgSetPlainMessageHandler([this](const QString& pText) { Texts << pText; });
}

// Runs at the end of the scope, so a test that a failed ASSERT leaves early clears the handler
// too.
PlainMessages::~PlainMessages()
{
    // Without this the handler would keep a pointer to a destroyed object, and the next message
    // would be appended to a list that is gone.
    kfgSetPlainMessageHandler({});
}

// A new folder for each call means that files of the same name, such as kind.bpmn written once per
// case by the dialect test, do not overwrite each other.
QString writeFile(const QString& pName, const QByteArray& pBytes)
{
    // The name is joined to the folder as given, so it should be a bare file name; no subfolder is
    // made here.
    const QString path = QDir(vimotest::newTempDir()).filePath(pName);
    // The file object is local, and its destruction on return closes it and flushes the bytes.
    // Callers may therefore open the path at once, whether with the importer or with an outside
    // program.
    QFile file(path);
    // The bytes go out unchanged: without the Text flag Qt converts no line endings, so tabs, line
    // breaks and UTF-8 letters reach the importer as they stand in the fixture.
    if (file.open(QIODevice::WriteOnly))
        file.write(pBytes);
    // The path comes back even when the file could not be opened, so such a failure first shows as
    // a failed read in the calling test.
    return path;
}

}  // namespace bpmnfixtures
