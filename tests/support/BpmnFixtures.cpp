/*
 * Supplies BPMN documents as byte strings for tests, writes them to disk, has a Python script read
 * a file a second time, and collects the texts sent to the plain message handler. Some documents
 * are fixed literals; others are templates whose namespace marks withPrefixes fills in, so one
 * process can appear under many prefixes. A text can go through writeFile, and the path that gives
 * can go to independentReading for a JSON view of the same file. The lists of files from other
 * tools also state the prefixes used in the bytes, so a text and its row must change together.
 */
#include "support/BpmnFixtures.h"

#include "support/TestEnv.h"
#include "util/kMessageWindows.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>

#include <stdexcept>

namespace bpmnfixtures {

// Dialect 1. Two participants with processes (the second process has no lanes), one without;
// every task kind with loop markers, a sub-process inside a sub-process, a task only inside a
// comment, every gateway kind, events with definitions, data, a group, annotations, all flow
// kinds; shapes with a label, edges of 2, 3, 8 and two equal waypoints, one lacking a y.
QByteArray bpmn2Orders()
{
    // The text starts right after the opening parenthesis because an XML declaration must be the
    // first thing in a document; a line break before it would make the text ill-formed. Odd spots
    // are deliberate input: ShapeNobody names an id no element has, FlowNoTarget has neither
    // target nor edge, Gw1 has no name but a child with one, and Serv1 has a tab and a line break
    // between its attributes. Task1's label bounds (1, 2, 3, 4) follow its real bounds, so a
    // reader that takes the last bounds gets the wrong box.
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
    // Both participants refer to ProcClaims. Group2 gets its name through CatVal1, "Review area",
    // which stands outside both collaboration and process. The source reference of DIA1 has spaces
    // around the id, so it matches DataRefA only once trimmed, and DOA1 gives no source at all: it
    // is the task that encloses it. The edges fit the shapes: StartA ends at x 300 + 36 = 336 with
    // its middle at y 172 + 18 = 190, where EdgeA1 begins. Moving a shape means moving its
    // waypoints too.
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
    // The waypoints have no prefix, so they fall into the diagram's default namespace and not into
    // the one other dialects use for them. Edge3b has a coordinate in exponent form: 1e2 is 100,
    // so the line runs from x 160 back to 100 and on to 200. Task3a starts at x -12.5 and is 90
    // wide, hence the first waypoint at 77.5. Lane3b and the participant have no shape, and
    // "Processo principal" has a small second p here, unlike the name in bpmnClaims.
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
    // The translations cover different ground: the participant has English only, the lane, the
    // task and the flow have English and German, and End4 has none, so its name can only come from
    // the attribute "Fin". Element translations are the text of a child, while those of the flow
    // are value attributes. End4 also holds two event definitions, a message and a signal. The
    // accented names are literal bytes under a UTF-8 declaration, so the source must stay in
    // UTF-8.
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

// Builds the smallest drawn process here, start, user task and end, with the three names put into
// the XML as given. Nothing is escaped, so a caller must pass text already fit for a double-quoted
// attribute: "A &amp; B" for A & B, and no bare double quote. Non-ASCII names must be UTF-8.
QByteArray plainProcess(const char* pStart, const char* pTask, const char* pEnd)
{
    // Wrapping pStart in QByteArray makes the chain work, since two C strings cannot be added;
    // pTask and pEnd then join an existing QByteArray. There is no participant or lane, and the
    // plane refers to the process itself. All three shapes share the middle line y 118 (100 + 18
    // for the events, 88 + 30 for the task), which both edges follow.
    return R"XML(<?xml version="1.0" encoding="UTF-8"?>
<bpmn2:definitions xmlns:bpmn2="http://www.omg.org/spec/BPMN/20100524/MODEL" xmlns:bpmndi="http://www.omg.org/spec/BPMN/20100524/DI" xmlns:dc="http://www.omg.org/spec/DD/20100524/DC" xmlns:di="http://www.omg.org/spec/DD/20100524/DI" id="D" targetNamespace="http://example.com/p">
  <bpmn2:process id="P">
    <bpmn2:startEvent id="S" name=")XML" + QByteArray(pStart) + R"XML("/>
    <bpmn2:userTask id="T" name=")XML" + pTask + R"XML("/>
    <bpmn2:endEvent id="E" name=")XML" + pEnd + R"XML("/>
    <bpmn2:sequenceFlow id="F1" sourceRef="S" targetRef="T"/>
    <bpmn2:sequenceFlow id="F2" sourceRef="T" targetRef="E"/>
  </bpmn2:process>
  <bpmndi:BPMNDiagram id="Di">
    <bpmndi:BPMNPlane id="Pl" bpmnElement="P">
      <bpmndi:BPMNShape id="SS" bpmnElement="S"><dc:Bounds x="80" y="100" width="36" height="36"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="ST" bpmnElement="T"><dc:Bounds x="200" y="88" width="100" height="60"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="SE" bpmnElement="E"><dc:Bounds x="400" y="100" width="36" height="36"/></bpmndi:BPMNShape>
      <bpmndi:BPMNEdge id="EF1" bpmnElement="F1"><di:waypoint x="116" y="118"/><di:waypoint x="200" y="118"/></bpmndi:BPMNEdge>
      <bpmndi:BPMNEdge id="EF2" bpmnElement="F2"><di:waypoint x="300" y="118"/><di:waypoint x="400" y="118"/></bpmndi:BPMNEdge>
    </bpmndi:BPMNPlane>
  </bpmndi:BPMNDiagram>
</bpmn2:definitions>
)XML";
}

// Pairs the four dialect texts with their file names, in dialect order 1 to 4. The list is built
// again on each call, so a caller may change its copy freely.
std::vector<Fixture> all()
{
    return {{"orders.bpmn", bpmn2Orders()}, {"claims.bpmn", bpmnClaims()}, {"expenses.bpmn", bizagiExpenses()},
            {"hiring.bpmn", arisHiring()}};
}

// Redirects plain messages into Texts for as long as the object lives, so that a test can look at
// them afterwards.
PlainMessages::PlainMessages()
{
    // The handler keeps the address of this object, not a copy of it. The object must therefore
    // stay where it was made until its destructor has taken the handler away. Messages are
    // appended, so Texts keeps them in the order they came.
    kfgSetPlainMessageHandler([this](const QString& pText) { Texts << pText; });
}

PlainMessages::~PlainMessages()
{
    // Without this the handler would go on writing to an object that no longer exists. An empty
    // handler is set, not the one that was there before, so a second PlainMessages that overlaps
    // with the first ends the collecting for both.
    kfgSetPlainMessageHandler({});
}

// Writes pBytes under pName in a folder from newTempDir and returns the full path. A failure
// throws instead of returning an empty path, so the caller needs no check of its own.
QString writeFile(const QString& pName, const QByteArray& pBytes)
{
    // QDir joins the name to the folder as text and creates nothing. An absolute pName would be
    // taken as it is and land outside the folder, so pass a plain file name.
    const QString path = QDir(vimotest::newTempDir()).filePath(pName);
    QFile file(path);
    // The write is tried only after a successful open. The number of bytes accepted is compared
    // with the size, so both an error (-1) and a short write throw. Empty pBytes pass, 0 against
    // 0, and give an empty file.
    if (!file.open(QIODevice::WriteOnly) || file.write(pBytes) != pBytes.size())
        throw std::runtime_error("bpmn file");
    // QFile closes when the function returns, which flushes its buffer, so the caller can open the
    // path at once.
    return path;
}

// Runs bpmn_reading.py on the file and returns the JSON object it prints, a reading that does not
// go through the program's own code. On failure the object is empty and pProblem is set. On
// success pProblem is left untouched, so hand in an empty string if you mean to test it
// afterwards.
QJsonObject independentReading(const QString& pPath, int pKind, QString& pProblem)
{
    // By default QProcess keeps standard output and standard error apart. That matters here: the
    // first is parsed as JSON, the second serves as the failure text.
    QProcess python;
    // The script is looked up from the source path, so the source tree must be present where the
    // test runs, and python3 must be on the PATH. The arguments go as a list without a shell, so a
    // path with spaces arrives as one argument.
    python.start(QStringLiteral("python3"), {vimotest::sourceFolder(__FILE__) + QStringLiteral("/bpmn_reading.py"), pPath,
                                             QString::number(pKind)});
    // The order of the tests matters: the exit status means something only once the process has
    // ended, and the exit code only after a normal exit. The wait is at most 60000 ms, one minute.
    // After a time-out the QProcess destructor kills the script, so it does not outlive this call.
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        pProblem = QString::fromUtf8(python.readAllStandardError());
        return QJsonObject();
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(python.readAllStandardOutput(), &error);
    // Covers broken JSON and also valid JSON of another shape. If the script prints an array,
    // parsing succeeds and document is not an object, so pProblem receives the parser's text for
    // "no error": odd to read, but not empty, and the caller still sees a failure.
    if (!document.isObject())
        pProblem = error.errorString();
    // For a document that holds no object this gives an empty one, so the failure paths all return
    // the same thing.
    return document.object();
}

}  // namespace bpmnfixtures

namespace bpmnfixtures {

namespace {

// These four are built at run time before main, in an order that is not fixed against other source
// files. Functions that use them, otherTools among them, must not be called from another file's
// static initialisers. The fixed literals spell the same names out again, so a change here does
// not reach them.
const QByteArray modelNs = "http://www.omg.org/spec/BPMN/20100524/MODEL";
const QByteArray diagramNs = "http://www.omg.org/spec/BPMN/20100524/DI";
const QByteArray boundsNs = "http://www.omg.org/spec/DD/20100524/DC";
// Ends in DI like diagramNs but belongs to the DD family, as boundsNs does. Swapping the two
// leaves well-formed XML whose shapes or waypoints sit in the wrong namespace.
const QByteArray waypointNs = "http://www.omg.org/spec/DD/20100524/DI";

// Puts the prefixes into a text written with {m} (model), {d} (diagram), {c} (bounds) and
// {w} (waypoints).
QByteArray withPrefixes(QByteArray pText, const char* pModel, const char* pDiagram, const char* pBounds,
                        const char* pWaypoint)
{
    // The marks are replaced one after another throughout the text, so each pass also sees what
    // the earlier ones put in, and a prefix must not itself contain a mark. A prefix brings its
    // own colon: "bpmn2:" turns {m}task into bpmn2:task, and an empty one leaves task for the
    // default namespace. pText is a copy, so the caller's template keeps its marks. Pass "" for
    // marks the text does not use.
    return pText.replace("{m}", pModel).replace("{d}", pDiagram).replace("{c}", pBounds).replace("{w}", pWaypoint);
}

// One pool with two lanes: a start, a task, a gateway, a user task and an end joined by four
// sequence flows, every element, lane and flow drawn in one diagram.
QByteArray ordinaryProcess(const char* pModel, const char* pDiagram, const char* pBounds, const char* pWaypoint,
                           const QByteArray& pRoot)
{
    // pRoot is joined in before the marks are filled and must declare each non-empty prefix
    // passed, or the elements end up with unbound names. The drawing is consistent: the pool spans
    // y 80 to 480, split at 280 into two lanes. F3 is the flow that changes lane, from the lower
    // tip of Ok at (475 + 25, 155 + 50) = (500, 205) to the left side of Pay at (580, 340 + 40).
    // S_Start and E_F3 carry label bounds besides their own geometry.
    return withPrefixes(R"XML(<?xml version="1.0" encoding="UTF-8"?>
<{m}definitions )XML" + pRoot + R"XML( id="Defs" targetNamespace="http://example.com/compras">
  <{m}collaboration id="Collab">
    <{m}participant id="Pool" name="Compras" processRef="Proc"/>
  </{m}collaboration>
  <{m}process id="Proc" isExecutable="false">
    <{m}laneSet id="LaneSet">
      <{m}lane id="LaneA" name="Pedidos"><{m}flowNodeRef>Start</{m}flowNodeRef><{m}flowNodeRef>Check</{m}flowNodeRef><{m}flowNodeRef>Ok</{m}flowNodeRef></{m}lane>
      <{m}lane id="LaneB" name="Pagos"><{m}flowNodeRef>Pay</{m}flowNodeRef><{m}flowNodeRef>End</{m}flowNodeRef></{m}lane>
    </{m}laneSet>
    <{m}startEvent id="Start" name="Pedido recibido"><{m}outgoing>F1</{m}outgoing></{m}startEvent>
    <{m}task id="Check" name="Revisar pedido"><{m}incoming>F1</{m}incoming><{m}outgoing>F2</{m}outgoing></{m}task>
    <{m}exclusiveGateway id="Ok" name="¿Correcto?"/>
    <{m}userTask id="Pay" name="Pagar factura"/>
    <{m}endEvent id="End" name="Pedido pagado"/>
    <{m}sequenceFlow id="F1" sourceRef="Start" targetRef="Check"/>
    <{m}sequenceFlow id="F2" sourceRef="Check" targetRef="Ok"/>
    <{m}sequenceFlow id="F3" name="sí" sourceRef="Ok" targetRef="Pay"/>
    <{m}sequenceFlow id="F4" sourceRef="Pay" targetRef="End"/>
  </{m}process>
  <{d}BPMNDiagram id="Diagram">
    <{d}BPMNPlane id="Plane" bpmnElement="Collab">
      <{d}BPMNShape id="S_Pool" bpmnElement="Pool" isHorizontal="true"><{c}Bounds x="160" y="80" width="720" height="400"/></{d}BPMNShape>
      <{d}BPMNShape id="S_LaneA" bpmnElement="LaneA" isHorizontal="true"><{c}Bounds x="190" y="80" width="690" height="200"/></{d}BPMNShape>
      <{d}BPMNShape id="S_LaneB" bpmnElement="LaneB" isHorizontal="true"><{c}Bounds x="190" y="280" width="690" height="200"/></{d}BPMNShape>
      <{d}BPMNShape id="S_Start" bpmnElement="Start"><{c}Bounds x="232" y="162" width="36" height="36"/><{d}BPMNLabel><{c}Bounds x="210" y="205" width="80" height="27"/></{d}BPMNLabel></{d}BPMNShape>
      <{d}BPMNShape id="S_Check" bpmnElement="Check"><{c}Bounds x="320" y="140" width="100" height="80"/></{d}BPMNShape>
      <{d}BPMNShape id="S_Ok" bpmnElement="Ok" isMarkerVisible="true"><{c}Bounds x="475" y="155" width="50" height="50"/></{d}BPMNShape>
      <{d}BPMNShape id="S_Pay" bpmnElement="Pay"><{c}Bounds x="580" y="340" width="100" height="80"/></{d}BPMNShape>
      <{d}BPMNShape id="S_End" bpmnElement="End"><{c}Bounds x="742" y="362" width="36" height="36"/></{d}BPMNShape>
      <{d}BPMNEdge id="E_F1" bpmnElement="F1"><{w}waypoint x="268" y="180"/><{w}waypoint x="320" y="180"/></{d}BPMNEdge>
      <{d}BPMNEdge id="E_F2" bpmnElement="F2"><{w}waypoint x="420" y="180"/><{w}waypoint x="475" y="180"/></{d}BPMNEdge>
      <{d}BPMNEdge id="E_F3" bpmnElement="F3"><{w}waypoint x="500" y="205"/><{w}waypoint x="500" y="380"/><{w}waypoint x="580" y="380"/><{d}BPMNLabel><{c}Bounds x="505" y="280" width="12" height="14"/></{d}BPMNLabel></{d}BPMNEdge>
      <{d}BPMNEdge id="E_F4" bpmnElement="F4"><{w}waypoint x="680" y="380"/><{w}waypoint x="742" y="380"/></{d}BPMNEdge>
    </{d}BPMNPlane>
  </{d}BPMNDiagram>
</{m}definitions>
)XML",
                        pModel, pDiagram, pBounds, pWaypoint);
}

// The declarations of an ordinary process whose model prefix is pModel (empty: the default
// namespace) and whose diagrams use bpmndi:, dc: and di:.
QByteArray usualDeclarations(const char* pModel)
{
    // pModel comes without a colon here, unlike the prefixes for withPrefixes, and must not be
    // null because its first character is read. "sem" gives a declaration of xmlns:sem, and ""
    // gives plain xmlns, which makes the model the default namespace.
    const QByteArray model = *pModel ? QByteArray("xmlns:") + pModel + "=\"" + modelNs + "\"" : "xmlns=\"" + modelNs + "\"";
    // The leading space separates this from the model declaration. No space follows the last one,
    // so whatever the caller adds must begin with its own.
    return model + " xmlns:bpmndi=\"" + diagramNs + "\" xmlns:dc=\"" + boundsNs + "\" xmlns:di=\"" + waypointNs + "\"";
}

// Takes the bare prefix and uses it in both forms, with a colon for the tags and without for the
// declaration, so the two cannot drift apart. An empty prefix would yield tags starting with a
// colon; for the default namespace call ordinaryProcess directly.
QByteArray prefixedProcess(const char* pPrefix)
{
    // The pointer from constData belongs to a temporary that lives until the end of this
    // statement. That is long enough, as ordinaryProcess returns a QByteArray of its own.
    return ordinaryProcess((QByteArray(pPrefix) + ":").constData(), "bpmndi:", "dc:", "di:", usualDeclarations(pPrefix));
}

// A sub-process drawn in a diagram of its own, written before the main diagram.
QByteArray subProcessDiagramFirst()
{
    // The plane's element tells the diagrams apart: P_Main refers to the process, P_Sub to an
    // element inside it. Taking the first diagram would give the inside of Sub and miss Start, Sub
    // and End. Each diagram has its own coordinates, so SubStart at (100, 100) says nothing about
    // where Sub stands at (260, 278). SubStart and SubEnd have no name, and F2 has a middle
    // waypoint on a straight line, all at y 318.
    return R"XML(<?xml version="1.0" encoding="UTF-8"?>
<bpmn2:definitions xmlns:bpmn2="http://www.omg.org/spec/BPMN/20100524/MODEL" xmlns:bpmndi="http://www.omg.org/spec/BPMN/20100524/DI" xmlns:dc="http://www.omg.org/spec/DD/20100524/DC" xmlns:di="http://www.omg.org/spec/DD/20100524/DI" id="Defs" targetNamespace="http://example.com/alta">
  <bpmn2:process id="Proc">
    <bpmn2:startEvent id="Start" name="Solicitud"/>
    <bpmn2:subProcess id="Sub" name="Dar de alta">
      <bpmn2:startEvent id="SubStart"/>
      <bpmn2:task id="SubTask" name="Crear la cuenta"/>
      <bpmn2:endEvent id="SubEnd"/>
      <bpmn2:sequenceFlow id="SF1" sourceRef="SubStart" targetRef="SubTask"/>
      <bpmn2:sequenceFlow id="SF2" sourceRef="SubTask" targetRef="SubEnd"/>
    </bpmn2:subProcess>
    <bpmn2:endEvent id="End" name="Alta hecha"/>
    <bpmn2:sequenceFlow id="F1" sourceRef="Start" targetRef="Sub"/>
    <bpmn2:sequenceFlow id="F2" sourceRef="Sub" targetRef="End"/>
  </bpmn2:process>
  <bpmndi:BPMNDiagram id="D_Sub" name="Dar de alta">
    <bpmndi:BPMNPlane id="P_Sub" bpmnElement="Sub">
      <bpmndi:BPMNShape id="S_SubStart" bpmnElement="SubStart"><dc:Bounds x="100" y="100" width="36" height="36"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="S_SubTask" bpmnElement="SubTask"><dc:Bounds x="200" y="78" width="100" height="80"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="S_SubEnd" bpmnElement="SubEnd"><dc:Bounds x="360" y="100" width="36" height="36"/></bpmndi:BPMNShape>
      <bpmndi:BPMNEdge id="E_SF1" bpmnElement="SF1"><di:waypoint x="136" y="118"/><di:waypoint x="200" y="118"/></bpmndi:BPMNEdge>
      <bpmndi:BPMNEdge id="E_SF2" bpmnElement="SF2"><di:waypoint x="300" y="118"/><di:waypoint x="360" y="118"/></bpmndi:BPMNEdge>
    </bpmndi:BPMNPlane>
  </bpmndi:BPMNDiagram>
  <bpmndi:BPMNDiagram id="D_Main" name="Alta de clientes">
    <bpmndi:BPMNPlane id="P_Main" bpmnElement="Proc">
      <bpmndi:BPMNShape id="S_Start" bpmnElement="Start"><dc:Bounds x="150" y="300" width="36" height="36"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="S_Sub" bpmnElement="Sub" isExpanded="false"><dc:Bounds x="260" y="278" width="100" height="80"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="S_End" bpmnElement="End"><dc:Bounds x="440" y="300" width="36" height="36"/></bpmndi:BPMNShape>
      <bpmndi:BPMNEdge id="E_F1" bpmnElement="F1"><di:waypoint x="186" y="318"/><di:waypoint x="260" y="318"/></bpmndi:BPMNEdge>
      <bpmndi:BPMNEdge id="E_F2" bpmnElement="F2"><di:waypoint x="360" y="318"/><di:waypoint x="400" y="318"/><di:waypoint x="440" y="318"/></bpmndi:BPMNEdge>
    </bpmndi:BPMNPlane>
  </bpmndi:BPMNDiagram>
</bpmn2:definitions>
)XML";
}

// Two pools, each drawn in its own diagram; the message flow between them has its edge in the
// second, whose coordinates are not those of its source.
QByteArray diagramPerPool()
{
    // Both planes refer to Collab, so the plane's element cannot tell which pool a diagram shows;
    // only its shapes can. The pools do not overlap, y 60 to 260 and 320 to 520. The message edge
    // ends at (330, 380), the middle of the upper side of Collect, 280 + 50. Its source Ship has
    // no shape in that second diagram, so a reader that handles diagrams one by one meets an edge
    // with one end undrawn.
    return R"XML(<?xml version="1.0" encoding="UTF-8"?>
<bpmn:definitions xmlns:bpmn="http://www.omg.org/spec/BPMN/20100524/MODEL" xmlns:bpmndi="http://www.omg.org/spec/BPMN/20100524/DI" xmlns:dc="http://www.omg.org/spec/DD/20100524/DC" xmlns:di="http://www.omg.org/spec/DD/20100524/DI" id="Defs" targetNamespace="http://example.com/envios">
  <bpmn:collaboration id="Collab">
    <bpmn:participant id="PoolShop" name="Tienda" processRef="ProcShop"/>
    <bpmn:participant id="PoolCarrier" name="Transportista" processRef="ProcCarrier"/>
    <bpmn:messageFlow id="M1" name="Encargo" sourceRef="Ship" targetRef="Collect"/>
  </bpmn:collaboration>
  <bpmn:process id="ProcShop">
    <bpmn:startEvent id="ShopStart" name="Venta"/>
    <bpmn:task id="Ship" name="Preparar envío"/>
    <bpmn:endEvent id="ShopEnd"/>
    <bpmn:sequenceFlow id="FS1" sourceRef="ShopStart" targetRef="Ship"/>
    <bpmn:sequenceFlow id="FS2" sourceRef="Ship" targetRef="ShopEnd"/>
  </bpmn:process>
  <bpmn:process id="ProcCarrier">
    <bpmn:startEvent id="CarrierStart"/>
    <bpmn:task id="Collect" name="Recoger paquete"/>
    <bpmn:task id="Deliver" name="Entregar"/>
    <bpmn:endEvent id="CarrierEnd"/>
    <bpmn:sequenceFlow id="FC1" sourceRef="CarrierStart" targetRef="Collect"/>
    <bpmn:sequenceFlow id="FC2" sourceRef="Collect" targetRef="Deliver"/>
    <bpmn:sequenceFlow id="FC3" sourceRef="Deliver" targetRef="CarrierEnd"/>
  </bpmn:process>
  <bpmndi:BPMNDiagram id="D_Shop" name="Tienda">
    <bpmndi:BPMNPlane id="P_Shop" bpmnElement="Collab">
      <bpmndi:BPMNShape id="S_PoolShop" bpmnElement="PoolShop" isHorizontal="true"><dc:Bounds x="100" y="60" width="600" height="200"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="S_ShopStart" bpmnElement="ShopStart"><dc:Bounds x="180" y="142" width="36" height="36"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="S_Ship" bpmnElement="Ship"><dc:Bounds x="280" y="120" width="100" height="80"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="S_ShopEnd" bpmnElement="ShopEnd"><dc:Bounds x="450" y="142" width="36" height="36"/></bpmndi:BPMNShape>
      <bpmndi:BPMNEdge id="E_FS1" bpmnElement="FS1"><di:waypoint x="216" y="160"/><di:waypoint x="280" y="160"/></bpmndi:BPMNEdge>
      <bpmndi:BPMNEdge id="E_FS2" bpmnElement="FS2"><di:waypoint x="380" y="160"/><di:waypoint x="450" y="160"/></bpmndi:BPMNEdge>
    </bpmndi:BPMNPlane>
  </bpmndi:BPMNDiagram>
  <bpmndi:BPMNDiagram id="D_Carrier" name="Transportista">
    <bpmndi:BPMNPlane id="P_Carrier" bpmnElement="Collab">
      <bpmndi:BPMNShape id="S_PoolCarrier" bpmnElement="PoolCarrier" isHorizontal="true"><dc:Bounds x="100" y="320" width="700" height="200"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="S_CarrierStart" bpmnElement="CarrierStart"><dc:Bounds x="180" y="402" width="36" height="36"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="S_Collect" bpmnElement="Collect"><dc:Bounds x="280" y="380" width="100" height="80"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="S_Deliver" bpmnElement="Deliver"><dc:Bounds x="450" y="380" width="100" height="80"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="S_CarrierEnd" bpmnElement="CarrierEnd"><dc:Bounds x="620" y="402" width="36" height="36"/></bpmndi:BPMNShape>
      <bpmndi:BPMNEdge id="E_FC1" bpmnElement="FC1"><di:waypoint x="216" y="420"/><di:waypoint x="280" y="420"/></bpmndi:BPMNEdge>
      <bpmndi:BPMNEdge id="E_FC2" bpmnElement="FC2"><di:waypoint x="380" y="420"/><di:waypoint x="450" y="420"/></bpmndi:BPMNEdge>
      <bpmndi:BPMNEdge id="E_FC3" bpmnElement="FC3"><di:waypoint x="550" y="420"/><di:waypoint x="620" y="420"/></bpmndi:BPMNEdge>
      <bpmndi:BPMNEdge id="E_M1" bpmnElement="M1"><di:waypoint x="330" y="200"/><di:waypoint x="330" y="380"/></bpmndi:BPMNEdge>
    </bpmndi:BPMNPlane>
  </bpmndi:BPMNDiagram>
</bpmn:definitions>
)XML";
}

// A collapsed sub-process's empty diagram, written without attributes after the main one.
QByteArray trailingEmptyDiagram()
{
    // The last diagram's start tag closes straight after its name, so a search that expects a
    // space or an attribute there misses it. Its plane is a single self-closing tag with no
    // shapes, and neither has an id. Inner, the task within Sub, is therefore drawn nowhere, while
    // the main diagram holds Sub as a collapsed box. Taking the last diagram would give an empty
    // model.
    return R"XML(<?xml version="1.0" encoding="UTF-8"?>
<bpmn:definitions xmlns:bpmn="http://www.omg.org/spec/BPMN/20100524/MODEL" xmlns:bpmndi="http://www.omg.org/spec/BPMN/20100524/DI" xmlns:dc="http://www.omg.org/spec/DD/20100524/DC" xmlns:di="http://www.omg.org/spec/DD/20100524/DI" id="Defs" targetNamespace="http://example.com/cobro">
  <bpmn:process id="Proc">
    <bpmn:startEvent id="Start"/>
    <bpmn:subProcess id="Sub" name="Cobrar">
      <bpmn:task id="Inner" name="Emitir recibo"/>
    </bpmn:subProcess>
    <bpmn:endEvent id="End"/>
    <bpmn:sequenceFlow id="F1" sourceRef="Start" targetRef="Sub"/>
    <bpmn:sequenceFlow id="F2" sourceRef="Sub" targetRef="End"/>
  </bpmn:process>
  <bpmndi:BPMNDiagram id="Main">
    <bpmndi:BPMNPlane id="P_Main" bpmnElement="Proc">
      <bpmndi:BPMNShape id="S_Start" bpmnElement="Start"><dc:Bounds x="100" y="100" width="36" height="36"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="S_Sub" bpmnElement="Sub" isExpanded="false"><dc:Bounds x="200" y="78" width="100" height="80"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="S_End" bpmnElement="End"><dc:Bounds x="360" y="100" width="36" height="36"/></bpmndi:BPMNShape>
      <bpmndi:BPMNEdge id="E_F1" bpmnElement="F1"><di:waypoint x="136" y="118"/><di:waypoint x="200" y="118"/></bpmndi:BPMNEdge>
      <bpmndi:BPMNEdge id="E_F2" bpmnElement="F2"><di:waypoint x="300" y="118"/><di:waypoint x="360" y="118"/></bpmndi:BPMNEdge>
    </bpmndi:BPMNPlane>
  </bpmndi:BPMNDiagram>
  <bpmndi:BPMNDiagram>
    <bpmndi:BPMNPlane bpmnElement="Sub"/>
  </bpmndi:BPMNDiagram>
</bpmn:definitions>
)XML";
}

// A lane set written before its lanes, the second lane divided into lanes of a child lane set.
QByteArray laneSetBeforeLanes()
{
    // The tag name laneSet begins with lane, so a search by the start of the name finds the set
    // first, and this set even has a name of its own, "Áreas". Lanes also nest: the first closing
    // lane tag after Floor opens belongs to North. Floor covers y 200 to 500, and its children
    // halve it at 350, starting 30 further right. The flow node references stand in Office, North
    // and South, not in Floor.
    return R"XML(<?xml version="1.0" encoding="UTF-8"?>
<bpmn2:definitions xmlns:bpmn2="http://www.omg.org/spec/BPMN/20100524/MODEL" xmlns:bpmndi="http://www.omg.org/spec/BPMN/20100524/DI" xmlns:dc="http://www.omg.org/spec/DD/20100524/DC" xmlns:di="http://www.omg.org/spec/DD/20100524/DI" id="Defs" targetNamespace="http://example.com/almacen">
  <bpmn2:collaboration id="Collab">
    <bpmn2:participant id="Pool" name="Almacén" processRef="Proc"/>
  </bpmn2:collaboration>
  <bpmn2:process id="Proc">
    <bpmn2:laneSet id="LaneSet" name="Áreas">
      <bpmn2:lane id="Office" name="Oficina"><bpmn2:flowNodeRef>Order</bpmn2:flowNodeRef></bpmn2:lane>
      <bpmn2:lane id="Floor" name="Nave">
        <bpmn2:childLaneSet id="FloorLanes">
          <bpmn2:lane id="North" name="Norte"><bpmn2:flowNodeRef>Pick</bpmn2:flowNodeRef></bpmn2:lane>
          <bpmn2:lane id="South" name="Sur"><bpmn2:flowNodeRef>Pack</bpmn2:flowNodeRef></bpmn2:lane>
        </bpmn2:childLaneSet>
      </bpmn2:lane>
    </bpmn2:laneSet>
    <bpmn2:task id="Order" name="Recibir orden"/>
    <bpmn2:task id="Pick" name="Recoger"/>
    <bpmn2:task id="Pack" name="Embalar"/>
    <bpmn2:sequenceFlow id="F1" sourceRef="Order" targetRef="Pick"/>
    <bpmn2:sequenceFlow id="F2" sourceRef="Pick" targetRef="Pack"/>
  </bpmn2:process>
  <bpmndi:BPMNDiagram id="Diagram">
    <bpmndi:BPMNPlane id="Plane" bpmnElement="Collab">
      <bpmndi:BPMNShape id="S_Pool" bpmnElement="Pool" isHorizontal="true"><dc:Bounds x="100" y="50" width="700" height="450"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="S_Office" bpmnElement="Office" isHorizontal="true"><dc:Bounds x="130" y="50" width="670" height="150"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="S_Floor" bpmnElement="Floor" isHorizontal="true"><dc:Bounds x="130" y="200" width="670" height="300"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="S_North" bpmnElement="North" isHorizontal="true"><dc:Bounds x="160" y="200" width="640" height="150"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="S_South" bpmnElement="South" isHorizontal="true"><dc:Bounds x="160" y="350" width="640" height="150"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="S_Order" bpmnElement="Order"><dc:Bounds x="200" y="85" width="100" height="80"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="S_Pick" bpmnElement="Pick"><dc:Bounds x="380" y="235" width="100" height="80"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="S_Pack" bpmnElement="Pack"><dc:Bounds x="560" y="385" width="100" height="80"/></bpmndi:BPMNShape>
      <bpmndi:BPMNEdge id="E_F1" bpmnElement="F1"><di:waypoint x="300" y="125"/><di:waypoint x="430" y="125"/><di:waypoint x="430" y="235"/></bpmndi:BPMNEdge>
      <bpmndi:BPMNEdge id="E_F2" bpmnElement="F2"><di:waypoint x="480" y="275"/><di:waypoint x="610" y="275"/><di:waypoint x="610" y="385"/></bpmndi:BPMNEdge>
    </bpmndi:BPMNPlane>
  </bpmndi:BPMNDiagram>
</bpmn2:definitions>
)XML";
}

// References written as QNames. With a prefix bound to a target namespace of the tool's own,
// and with the model's prefix where the target namespace is the model namespace.
QByteArray qnameReferences(bool pModelPrefix)
{
    // The target namespace and the reference prefix below are one choice: the prefix must be bound
    // to the target namespace, or the references would point outside the document. Change both
    // lines together.
    const char* target = pModelPrefix ? "http://www.omg.org/spec/BPMN/20100524/MODEL" : "http://example.com/q";
    const char* ref = pModelPrefix ? "bpmn2:" : "tns:";
    // Here {m} marks the prefix of references, not of tags, which are written out as bpmn2:. With
    // false, processRef becomes tns:_JSBnProcA, with true bpmn2:_JSBnProcA, while the id is
    // _JSBnProcA in both. A reader has to resolve or drop the prefix to find the element. The ids
    // begin with an underscore, which is part of the id and stays. The first literal is wrapped in
    // QByteArray because target is a C string too.
    return withPrefixes(QByteArray(R"XML(<?xml version="1.0" encoding="UTF-8"?>
<bpmn2:definitions xmlns:bpmn2="http://www.omg.org/spec/BPMN/20100524/MODEL" xmlns:tns="http://example.com/q" xmlns:bpmndi="http://www.omg.org/spec/BPMN/20100524/DI" xmlns:dc="http://www.omg.org/spec/DD/20100524/DC" xmlns:di="http://www.omg.org/spec/DD/20100524/DI" id="_JSBnDefs" targetNamespace=")XML") + target + R"XML(">
  <bpmn2:collaboration id="_JSBnCollab">
    <bpmn2:participant id="_JSBnPoolA" name="Cliente" processRef="{m}_JSBnProcA"/>
    <bpmn2:participant id="_JSBnPoolB" name="Banco" processRef="{m}_JSBnProcB"/>
    <bpmn2:messageFlow id="_JSBnMsg" name="Pago" sourceRef="{m}_JSBnPay" targetRef="{m}_JSBnBook"/>
  </bpmn2:collaboration>
  <bpmn2:process id="_JSBnProcA">
    <bpmn2:task id="_JSBnPay" name="Pagar"/>
    <bpmn2:textAnnotation id="_JSBnNote"><bpmn2:text>Con tarjeta</bpmn2:text></bpmn2:textAnnotation>
    <bpmn2:association id="_JSBnAssoc" sourceRef="{m}_JSBnNote" targetRef="{m}_JSBnPay"/>
  </bpmn2:process>
  <bpmn2:process id="_JSBnProcB">
    <bpmn2:task id="_JSBnBook" name="Anotar el pago"/>
  </bpmn2:process>
  <bpmndi:BPMNDiagram id="_JSBnDiagram">
    <bpmndi:BPMNPlane id="_JSBnPlane" bpmnElement="{m}_JSBnCollab">
      <bpmndi:BPMNShape id="_JSBnS1" bpmnElement="{m}_JSBnPoolA" isHorizontal="true"><dc:Bounds x="100" y="50" width="500" height="150"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="_JSBnS2" bpmnElement="{m}_JSBnPoolB" isHorizontal="true"><dc:Bounds x="100" y="260" width="500" height="150"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="_JSBnS3" bpmnElement="{m}_JSBnPay"><dc:Bounds x="200" y="85" width="100" height="80"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="_JSBnS4" bpmnElement="{m}_JSBnNote"><dc:Bounds x="380" y="70" width="120" height="40"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="_JSBnS5" bpmnElement="{m}_JSBnBook"><dc:Bounds x="200" y="295" width="100" height="80"/></bpmndi:BPMNShape>
      <bpmndi:BPMNEdge id="_JSBnE1" bpmnElement="{m}_JSBnMsg"><di:waypoint x="250" y="165"/><di:waypoint x="250" y="295"/></bpmndi:BPMNEdge>
      <bpmndi:BPMNEdge id="_JSBnE2" bpmnElement="{m}_JSBnAssoc"><di:waypoint x="380" y="90"/><di:waypoint x="300" y="110"/></bpmndi:BPMNEdge>
    </bpmndi:BPMNPlane>
  </bpmndi:BPMNDiagram>
</bpmn2:definitions>
)XML",
                        ref, "", "", "");
}

// Texts in CDATA sections: a group's documentation and an annotation's text, which hold markup,
// quotes and a reference that stays as it is.
QByteArray cdataTexts()
{
    // Inside CDATA nothing is decoded, so the group's text keeps its angle brackets, its quotes
    // and the five characters &amp; as they stand. The annotation mixes both kinds: the &amp;
    // within the section stays, the one after it is ordinary text and becomes a single &. Decoding
    // the joined text as a whole, or not at all, gets one of the two wrong.
    return R"XML(<?xml version="1.0" encoding="UTF-8"?>
<definitions xmlns="http://www.omg.org/spec/BPMN/20100524/MODEL" xmlns:bpmndi="http://www.omg.org/spec/BPMN/20100524/DI" xmlns:dc="http://www.omg.org/spec/DD/20100524/DC" xmlns:di="http://www.omg.org/spec/DD/20100524/DI" id="Defs" targetNamespace="http://example.com/notas">
  <collaboration id="Collab">
    <participant id="Pool" name="Secretaría" processRef="Proc"/>
    <group id="Group"><documentation><![CDATA[Zona <A> & "B" &amp; C]]></documentation></group>
  </collaboration>
  <process id="Proc">
    <task id="Sign" name="Firmar"/>
    <textAnnotation id="Note"><text><![CDATA[Ver <anexo> &amp; firmar]]> y &amp; más</text></textAnnotation>
    <association id="Assoc" sourceRef="Note" targetRef="Sign"/>
  </process>
  <bpmndi:BPMNDiagram id="Diagram">
    <bpmndi:BPMNPlane id="Plane" bpmnElement="Collab">
      <bpmndi:BPMNShape id="S_Pool" bpmnElement="Pool" isHorizontal="true"><dc:Bounds x="100" y="50" width="600" height="250"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="S_Sign" bpmnElement="Sign"><dc:Bounds x="200" y="130" width="100" height="80"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="S_Note" bpmnElement="Note"><dc:Bounds x="400" y="80" width="160" height="50"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="S_Group" bpmnElement="Group"><dc:Bounds x="170" y="100" width="420" height="160"/></bpmndi:BPMNShape>
      <bpmndi:BPMNEdge id="E_Assoc" bpmnElement="Assoc"><di:waypoint x="400" y="105"/><di:waypoint x="300" y="150"/></bpmndi:BPMNEdge>
    </bpmndi:BPMNPlane>
  </bpmndi:BPMNDiagram>
</definitions>
)XML";
}

// The semantic part of the files without shape ids, written with {m}.
QByteArray shippingModel()
{
    // The marks are still open in the returned text, so a caller must run withPrefixes over it.
    // The three functions that use it each draw these ids in a diagram of their own, so an id
    // changed here must change in all of them. Ok and Stock are listed in neither lane, ProcB has
    // no lanes, and the message flow has no name.
    return R"XML(  <{m}collaboration id="Collab">
    <{m}participant id="PoolA" name="Ventas" processRef="ProcA"/>
    <{m}participant id="PoolB" name="Almacén" processRef="ProcB"/>
    <{m}messageFlow id="Msg" sourceRef="Send" targetRef="Pick"/>
  </{m}collaboration>
  <{m}process id="ProcA" isExecutable="false">
    <{m}laneSet id="LaneSet">
      <{m}lane id="LaneA1" name="Pedidos"><{m}flowNodeRef>Start</{m}flowNodeRef><{m}flowNodeRef>Check</{m}flowNodeRef></{m}lane>
      <{m}lane id="LaneA2" name="Cobros"><{m}flowNodeRef>Send</{m}flowNodeRef><{m}flowNodeRef>End</{m}flowNodeRef></{m}lane>
    </{m}laneSet>
    <{m}startEvent id="Start" name="Pedido recibido"/>
    <{m}task id="Check" name="Revisar pedido"/>
    <{m}exclusiveGateway id="Ok" name="¿Correcto?"/>
    <{m}sendTask id="Send" name="Avisar al almacén"/>
    <{m}endEvent id="End" name="Pedido cobrado"/>
    <{m}dataStoreReference id="Stock" name="Existencias"/>
    <{m}textAnnotation id="Note"><{m}text>Urgente</{m}text></{m}textAnnotation>
    <{m}association id="Assoc" sourceRef="Check" targetRef="Note"/>
    <{m}sequenceFlow id="F1" sourceRef="Start" targetRef="Check"/>
    <{m}sequenceFlow id="F2" sourceRef="Check" targetRef="Ok"/>
    <{m}sequenceFlow id="F3" name="sí" sourceRef="Ok" targetRef="Send"/>
    <{m}sequenceFlow id="F4" sourceRef="Send" targetRef="End"/>
  </{m}process>
  <{m}process id="ProcB" isExecutable="false">
    <{m}task id="Pick" name="Preparar envío"/>
  </{m}process>
)XML";
}

// No id on any diagram element; bounds written height, width, x, y with decimals.
QByteArray shapesWithoutIdsReversedBounds()
{
    // Binds the bounds and waypoint namespaces to omgdc and omgdi, the prefixes written out in the
    // diagram below, with the model as the default namespace.
    const QByteArray root = "xmlns=\"" + modelNs + "\" xmlns:bpmndi=\"" + diagramNs + "\" xmlns:omgdc=\"" + boundsNs +
                            "\" xmlns:omgdi=\"" + waypointNs + "\"";
    // With no ids, bpmnElement is the only link from a shape or edge to its element. Attributes
    // must be read by name: taken by position, the first number of PoolA would give 400, its
    // height, for x, which is 160. Start has a second bounds in its label, also height first.
    // Decimals carry through to the edges: 232.5 + 36 = 268.5 and 162.25 + 18 = 180.25 is where F1
    // begins.
    return withPrefixes(R"XML(<?xml version="1.0" encoding="UTF-8"?>
<definitions )XML" + root + R"XML( id="Defs" targetNamespace="http://example.com/envios">
)XML" + shippingModel() + R"XML(  <bpmndi:BPMNDiagram name="Envíos">
    <bpmndi:BPMNPlane bpmnElement="Collab">
      <bpmndi:BPMNShape bpmnElement="PoolA" isHorizontal="true"><omgdc:Bounds height="400.0" width="720.0" x="160.0" y="80.0"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape bpmnElement="LaneA1" isHorizontal="true"><omgdc:Bounds height="200.0" width="690.0" x="190.0" y="80.0"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape bpmnElement="LaneA2" isHorizontal="true"><omgdc:Bounds height="200.0" width="690.0" x="190.0" y="280.0"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape bpmnElement="Start"><omgdc:Bounds height="36.0" width="36.0" x="232.5" y="162.25"/><bpmndi:BPMNLabel><omgdc:Bounds height="27.0" width="80.0" x="210.0" y="205.0"/></bpmndi:BPMNLabel></bpmndi:BPMNShape>
      <bpmndi:BPMNShape bpmnElement="Check"><omgdc:Bounds height="80.0" width="100.0" x="320.75" y="140.5"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape bpmnElement="Ok" isMarkerVisible="true"><omgdc:Bounds height="50.0" width="50.0" x="475.4" y="155.6"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape bpmnElement="Send"><omgdc:Bounds height="80.0" width="100.0" x="580.0" y="340.0"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape bpmnElement="End"><omgdc:Bounds height="36.0" width="36.0" x="742.9" y="362.1"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape bpmnElement="Stock"><omgdc:Bounds height="50.0" width="50.0" x="620.2" y="180.8"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape bpmnElement="Note"><omgdc:Bounds height="30.25" width="120.5" x="400.0" y="20.0"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape bpmnElement="PoolB" isHorizontal="true"><omgdc:Bounds height="160.0" width="720.0" x="160.0" y="520.0"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape bpmnElement="Pick"><omgdc:Bounds height="80.0" width="100.0" x="580.0" y="560.0"/></bpmndi:BPMNShape>
      <bpmndi:BPMNEdge bpmnElement="F1"><omgdi:waypoint x="268.5" y="180.25"/><omgdi:waypoint x="320.75" y="180.5"/></bpmndi:BPMNEdge>
      <bpmndi:BPMNEdge bpmnElement="F2"><omgdi:waypoint x="420.75" y="180.5"/><omgdi:waypoint x="475.4" y="180.6"/></bpmndi:BPMNEdge>
      <bpmndi:BPMNEdge bpmnElement="F3"><omgdi:waypoint x="500.4" y="205.6"/><omgdi:waypoint x="500.4" y="380.0"/><omgdi:waypoint x="580.0" y="380.0"/></bpmndi:BPMNEdge>
      <bpmndi:BPMNEdge bpmnElement="F4"><omgdi:waypoint x="680.0" y="380.0"/><omgdi:waypoint x="742.9" y="380.1"/></bpmndi:BPMNEdge>
      <bpmndi:BPMNEdge bpmnElement="Assoc"><omgdi:waypoint x="370.75" y="140.5"/><omgdi:waypoint x="430.0" y="50.25"/></bpmndi:BPMNEdge>
      <bpmndi:BPMNEdge bpmnElement="Msg"><omgdi:waypoint x="630.0" y="420.0"/><omgdi:waypoint x="630.0" y="560.0"/></bpmndi:BPMNEdge>
    </bpmndi:BPMNPlane>
  </bpmndi:BPMNDiagram>
</definitions>
)XML",
                        "", "", "", "");
}

// Ids on some shapes only, after bpmnElement; single quotes; negative decimals.
QByteArray shapesWithSomeIds()
{
    // Ids stand on four of the twelve shapes and on one of the six edges, so a reader cannot
    // settle on one way for the whole diagram. The order of the bounds attributes varies as well:
    // Check has y, x, height, width. The drawing goes left of and above zero, down to x -40.5 for
    // the pools and y -80.5 for Note. Sums still hold across the sign: Start at -12.5 plus 36
    // gives 23.5, the start of F1. The prefix is given twice, "bpmn2" for the declaration and
    // "bpmn2:" for the tags; they must agree.
    return withPrefixes(R"XML(<?xml version="1.0" encoding="UTF-8"?>
<{m}definitions )XML" + usualDeclarations("bpmn2") + R"XML( id="Defs" targetNamespace="http://example.com/envios">
)XML" + shippingModel() + R"XML(  <bpmndi:BPMNDiagram>
    <bpmndi:BPMNPlane bpmnElement='Collab'>
      <bpmndi:BPMNShape bpmnElement='PoolA' id='_PoolA_di'><dc:Bounds x='-40.5' y='-20.75' width='760' height='400'/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape bpmnElement='LaneA1'><dc:Bounds width='730' height='200' x='-10.5' y='-20.75'/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape bpmnElement='LaneA2'><dc:Bounds width='730' height='200' x='-10.5' y='179.25'/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape bpmnElement='Start' id='_Start_di'><dc:Bounds x='-12.5' y='60.9' width='36' height='36'/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape bpmnElement='Check'><dc:Bounds y='40.1' x='80.99' height='80' width='100'/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape bpmnElement='Ok'><dc:Bounds x='240.5' y='55.5' width='50' height='50'/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape bpmnElement='Send' id='_Send_di'><dc:Bounds x='340' y='240' width='100' height='80'/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape bpmnElement='End'><dc:Bounds x='500.5' y='262.5' width='36' height='36'/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape bpmnElement='Stock'><dc:Bounds x='380.5' y='80.5' width='50' height='50'/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape bpmnElement='Note'><dc:Bounds x='160' y='-80.5' width='120' height='30'/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape bpmnElement='PoolB'><dc:Bounds x='-40.5' y='420' width='760' height='160'/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape bpmnElement='Pick' id='_Pick_di'><dc:Bounds x='340' y='460' width='100' height='80'/></bpmndi:BPMNShape>
      <bpmndi:BPMNEdge bpmnElement='F1'><di:waypoint x='23.5' y='78.9'/><di:waypoint x='80.99' y='80.1'/></bpmndi:BPMNEdge>
      <bpmndi:BPMNEdge bpmnElement='F2' id='_F2_di'><di:waypoint x='180.99' y='80.1'/><di:waypoint x='240.5' y='80.5'/></bpmndi:BPMNEdge>
      <bpmndi:BPMNEdge bpmnElement='F3'><di:waypoint x='265.5' y='105.5'/><di:waypoint x='265.5' y='280'/><di:waypoint x='340' y='280'/></bpmndi:BPMNEdge>
      <bpmndi:BPMNEdge bpmnElement='F4'><di:waypoint x='440' y='280'/><di:waypoint x='500.5' y='280.5'/></bpmndi:BPMNEdge>
      <bpmndi:BPMNEdge bpmnElement='Assoc'><di:waypoint x='130.99' y='40.1'/><di:waypoint x='190' y='-50.5'/></bpmndi:BPMNEdge>
      <bpmndi:BPMNEdge bpmnElement='Msg'><di:waypoint x='390' y='320'/><di:waypoint x='390' y='460'/></bpmndi:BPMNEdge>
    </bpmndi:BPMNPlane>
  </bpmndi:BPMNDiagram>
</{m}definitions>
)XML",
                        "bpmn2:", "", "", "");
}

// The diagram namespace the default one of the diagram element; exponent forms and labels.
QByteArray shapesInDefaultDiagramNamespace()
{
    // Only the model prefix is declared at the root. The other namespaces are bound on the diagram
    // element, so a reader that looks at the root alone does not find them.
    const QByteArray root = "xmlns:model=\"" + modelNs + "\"";
    // The default namespace holds only inside the diagram element, where BPMNShape and its like
    // need no prefix, while bounds and waypoints keep theirs. Exponent forms must be read as whole
    // numbers: 1.0E2 is 100, and 1.2e2 makes Check 120 wide, so its right side is 250 + 120 = 370,
    // where F2 starts. Stopping at the letter would give 1 and 1.2. PoolA has an empty label, and
    // LaneA1 a label whose bounds (1, 2, 3, 4) are not the lane's.
    return withPrefixes(R"XML(<?xml version="1.0" encoding="UTF-8"?>
<{m}definitions )XML" + root + R"XML( id="Defs" targetNamespace="http://example.com/envios">
)XML" + shippingModel() + R"XML(  <BPMNDiagram xmlns=")XML" + diagramNs + R"XML(" xmlns:dc=")XML" + boundsNs + R"XML(" xmlns:di=")XML" + waypointNs + R"XML(" name="Envíos">
    <BPMNPlane bpmnElement="Collab">
      <BPMNShape bpmnElement="PoolA" isHorizontal="true"><dc:Bounds x="1.0E2" y="50" width="700" height="360"/><BPMNLabel/></BPMNShape>
      <BPMNShape bpmnElement="LaneA1" isHorizontal="true"><dc:Bounds x="130" y="50" width="670" height="180"/><BPMNLabel><dc:Bounds x="1" y="2" width="3" height="4"/></BPMNLabel></BPMNShape>
      <BPMNShape bpmnElement="LaneA2" isHorizontal="true"><dc:Bounds x="130" y="230" width="670" height="180"/></BPMNShape>
      <BPMNShape bpmnElement="Start"><dc:Bounds x="170.49" y="122.51" width="36" height="36"/><BPMNLabel><dc:Bounds x="150" y="165" width="80" height="27"/></BPMNLabel></BPMNShape>
      <BPMNShape bpmnElement="Check"><dc:Bounds x="250" y="100.999" width="1.2e2" height="80"/></BPMNShape>
      <BPMNShape bpmnElement="Ok" isMarkerVisible="true"><dc:Bounds x="420.5" y="115.5" width="50" height="50"/></BPMNShape>
      <BPMNShape bpmnElement="Send"><dc:Bounds x="520" y="290" width="100" height="80"/></BPMNShape>
      <BPMNShape bpmnElement="End"><dc:Bounds x="680.25" y="312.75" width="36" height="36"/></BPMNShape>
      <BPMNShape bpmnElement="Stock"><dc:Bounds x="540.5" y="140.5" width="50" height="50"/></BPMNShape>
      <BPMNShape bpmnElement="Note"><dc:Bounds x="330" y="10" width="110" height="30"/></BPMNShape>
      <BPMNShape bpmnElement="PoolB" isHorizontal="true"><dc:Bounds x="100" y="450" width="700" height="150"/></BPMNShape>
      <BPMNShape bpmnElement="Pick"><dc:Bounds x="520" y="485.5" width="100" height="80"/></BPMNShape>
      <BPMNEdge bpmnElement="F1"><di:waypoint x="206.49" y="140.51"/><di:waypoint x="250" y="141"/></BPMNEdge>
      <BPMNEdge bpmnElement="F2"><di:waypoint x="370" y="141"/><di:waypoint x="420.5" y="140.5"/></BPMNEdge>
      <BPMNEdge bpmnElement="F3"><di:waypoint x="445.5" y="165.5"/><di:waypoint x="445.5" y="330"/><di:waypoint x="520" y="330"/></BPMNEdge>
      <BPMNEdge bpmnElement="F4"><di:waypoint x="620" y="330"/><di:waypoint x="680.25" y="330.75"/></BPMNEdge>
      <BPMNEdge bpmnElement="Assoc"><di:waypoint x="310" y="100.999"/><di:waypoint x="385" y="40"/></BPMNEdge>
      <BPMNEdge bpmnElement="Msg"><di:waypoint x="570" y="370"/><di:waypoint x="570" y="485.5"/></BPMNEdge>
    </BPMNPlane>
  </BPMNDiagram>
</{m}definitions>
)XML",
                        "model:", "", "", "");
}

}  // namespace

// Lists documents that differ from the four dialects in prefixes, in the number or order of
// diagrams, in nested lanes, in qualified references or in CDATA. Names must stay unique, since
// otherTool returns the first match.
std::vector<OtherToolFile> otherTools()
{
    const QByteArray omg = "xmlns:bpmn=\"" + modelNs + "\" xmlns:bpmndi=\"" + diagramNs + "\" xmlns:omgdc=\"" + boundsNs +
                           "\" xmlns:omgdi=\"" + waypointNs + "\"";
    // The same four namespaces under numbered prefixes, which give no hint of their role. A reader
    // that goes by familiar prefixes and not by the declarations finds nothing in such a file.
    const QByteArray ns0 = "xmlns:ns0=\"" + modelNs + "\" xmlns:ns1=\"" + diagramNs + "\" xmlns:ns2=\"" + boundsNs +
                           "\" xmlns:ns3=\"" + waypointNs + "\"";
    // Adds a foreign namespace and an attribute from it to the root, after the usual declarations.
    // The attribute needs the declaration beside it, as an unbound prefix is an error under XML
    // namespaces.
    const QByteArray triso = usualDeclarations("") +
                             " xmlns:trisobpmn=\"http://www.trisotech.com/2014/triso/bpmn\" trisobpmn:logoChoice=\"Default\"";
    // The three strings in each row repeat the prefixes of model, diagram and waypoint elements as
    // they stand in the bytes, colon included; the bounds prefix is not recorded. The number after
    // the bytes goes with the model prefix: 3 where it is empty, 2 for bpmn:, 1 for the others.
    // The last number is 1 in the row with the trailing empty diagram and 0 elsewhere. For the
    // qname rows the prefix is that of the tags, bpmn2:, and not that of the references.
    return {
        {"default-namespace.bpmn", ordinaryProcess("", "bpmndi:", "dc:", "di:", usualDeclarations("")), 3, "", "bpmndi:",
         "di:", 0},
        {"semantic.bpmn", prefixedProcess("semantic"), 1, "semantic:", "bpmndi:", "di:", 0},
        {"sem.bpmn", prefixedProcess("sem"), 1, "sem:", "bpmndi:", "di:", 0},
        {"model.bpmn", prefixedProcess("model"), 1, "model:", "bpmndi:", "di:", 0},
        {"bpmn20.bpmn", prefixedProcess("bpmn20"), 1, "bpmn20:", "bpmndi:", "di:", 0},
        {"ns0.bpmn", ordinaryProcess("ns0:", "ns1:", "ns2:", "ns3:", ns0), 1, "ns0:", "ns1:", "ns3:", 0},
        {"omgdi.bpmn", ordinaryProcess("bpmn:", "bpmndi:", "omgdc:", "omgdi:", omg), 2, "bpmn:", "bpmndi:", "omgdi:", 0},
        {"trisobpmn.bpmn", ordinaryProcess("", "bpmndi:", "dc:", "di:", triso), 3, "", "bpmndi:", "di:", 0},
        {"subprocess-first.bpmn", subProcessDiagramFirst(), 1, "bpmn2:", "bpmndi:", "di:", 0},
        {"diagram-per-pool.bpmn", diagramPerPool(), 2, "bpmn:", "bpmndi:", "di:", 0},
        {"trailing-empty-diagram.bpmn", trailingEmptyDiagram(), 2, "bpmn:", "bpmndi:", "di:", 1},
        {"laneset-first.bpmn", laneSetBeforeLanes(), 1, "bpmn2:", "bpmndi:", "di:", 0},
        {"qname-tns.bpmn", qnameReferences(false), 1, "bpmn2:", "bpmndi:", "di:", 0},
        {"qname-model.bpmn", qnameReferences(true), 1, "bpmn2:", "bpmndi:", "di:", 0},
        {"cdata.bpmn", cdataTexts(), 3, "", "bpmndi:", "di:", 0},
    };
}

// One process model drawn three times, with ids missing from some or all shapes. The list is
// separate from otherTools, so otherTool does not find these names.
std::vector<OtherToolFile> shapesWithoutIds()
{
    // The last row has an empty diagram prefix but keeps di: for waypoints, as only the diagram
    // namespace is the default there. The model prefix is then model:, so an empty diagram prefix
    // does not imply an empty model prefix.
    return {
        {"no-shape-ids.bpmn", shapesWithoutIdsReversedBounds(), 3, "", "bpmndi:", "omgdi:", 0},
        {"some-shape-ids.bpmn", shapesWithSomeIds(), 1, "bpmn2:", "bpmndi:", "di:", 0},
        {"default-diagram-namespace.bpmn", shapesInDefaultDiagramNamespace(), 1, "model:", "", "di:", 0},
    };
}

// Returns the bytes of one file of otherTools by its exact name, capitals included. The whole list
// is built for each call, so keep the result if it is needed repeatedly.
QByteArray otherTool(const char* pName)
{
    // The list is a temporary that the loop keeps alive until it ends; the bytes are returned by
    // value, so they outlast it. qstrcmp accepts a null pointer, so a null pName matches nothing
    // and falls through.
    for (const OtherToolFile& file : otherTools())
        if (qstrcmp(file.Name, pName) == 0)
            return file.Bytes;
    // An unknown name is not reported: a misspelt one yields an empty array, and writeFile would
    // turn that into an empty file without complaint.
    return QByteArray();
}

// Gives well-formed XML that is no BPMN, for the case where a file parses but has nothing to
// import.
QByteArray notBpmn()
{
    // The root is a catalog in an unrelated namespace, with no definitions, process or diagram.
    // The items do have id and name attributes, so finding those alone does not prove that a file
    // is BPMN.
    return R"XML(<?xml version="1.0" encoding="UTF-8"?>
<catalog xmlns="urn:example:catalog"><item id="1" name="Lápiz"/><item id="2" name="Goma"/></catalog>
)XML";
}

}  // namespace bpmnfixtures
