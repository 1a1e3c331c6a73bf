#!/usr/bin/env python3
# What the BPMN import reads from a file, counted independently with xml.etree by namespace:
# pools, lanes, flow nodes and artifacts, flows, the bounds of every drawn lane and element and
# the waypoints of every drawn flow, following the import's rules (the first collaboration only,
# no boundary events, at most six waypoints, a shape from the first diagram that has one, an
# edge from the diagram that placed both ends). Prints one JSON object.
# Arguments: the file and the dialect number the import found.
import json
import sys
import xml.etree.ElementTree as ET

M = '{http://www.omg.org/spec/BPMN/20100524/MODEL}'
DI = '{http://www.omg.org/spec/BPMN/20100524/DI}'
DD = '{http://www.omg.org/spec/DD/20100524/DI}'

path, kind = sys.argv[1], int(sys.argv[2])
root = ET.parse(path).getroot()
target = root.get('targetNamespace')
target_prefixes = {p for _, (p, u) in ET.iterparse(path, events=['start-ns']) if p and u == target}


def local(ref):
    if ref and ':' in ref and ref.split(':', 1)[0] in target_prefixes:
        return ref.split(':', 1)[1]
    return ref


def inside(element, tag):
    return [e for e in element.iter(tag) if e is not element]


def number(text):
    return int(float(text))


processes = list(root.iter(M + 'process'))
collaborations = list(root.iter(M + 'collaboration'))

pools = []
if collaborations:
    for p in inside(collaborations[0], M + 'participant'):
        if p.get('id') is not None and p.get('processRef') is not None:
            pools.append((p.get('id'), local(p.get('processRef')), p.get('name') or ''))

lanes = []


def lane_from_participant(process_id):
    for pool_id, ref, name in pools:
        if ref == process_id and name.upper() != 'PROCESSO PRINCIPAL':
            lanes.append(pool_id)
            return


for process in processes:
    process_id = process.get('id') or ''
    lane_sets = inside(process, M + 'laneSet')
    if not lane_sets:
        lane_from_participant(process_id)
    for lane_set in lane_sets:
        found = inside(lane_set, M + 'lane')
        if not found:
            lane_from_participant(process_id)
        for lane in found:
            if lane.get('id') is not None and (lane.get('name') or '').upper() != 'PROCESSO PRINCIPAL':
                lanes.append(lane.get('id'))


def walk(containers, names):
    ids = []
    for container in containers:
        for name in names:
            ids += [e.get('id') for e in inside(container, M + name) if e.get('id') is not None]
    return ids


tasks = ['task', 'sendTask', 'receiveTask', 'userTask', 'manualTask', 'businessRuleTask', 'serviceTask',
         'scriptTask', 'callActivity', 'subProcess']
gateways = ['parallelGateway', 'exclusiveGateway', 'inclusiveGateway', 'eventBasedGateway', 'complexGateway']
elements = walk(processes, tasks) + walk(processes, gateways)
for event in ['startEvent', 'intermediateThrowEvent', 'intermediateCatchEvent', 'endEvent']:
    elements += walk(processes, [event])
if kind == 2:
    elements += walk(processes, ['dataObjectReference'])
else:
    # "dataObject" is matched by the beginning of the name there: references come too.
    for process in processes:
        elements += [e.get('id') for e in process.iter() if e is not process and e.get('id') is not None
                     and e.tag.startswith(M + 'dataObject')]
elements += walk(processes, ['dataStoreReference']) + walk(collaborations, ['group'])
elements += walk(processes, ['textAnnotation'])

flows = []


def flow_walk(containers, name, qnames):
    for container in containers:
        for e in inside(container, M + name):
            if e.get('id') is None or e.get('sourceRef') is None or e.get('targetRef') is None:
                continue
            source, target_ref = e.get('sourceRef'), e.get('targetRef')
            if qnames:
                source, target_ref = local(source), local(target_ref)
            flows.append([e.get('id'), source, target_ref])


flow_walk(processes, 'sequenceFlow', False)
flow_walk(collaborations[:1], 'messageFlow', True)
flow_walk(processes, 'association', True)
if kind == 2:
    for process in processes:
        for name in tasks:
            for task in inside(process, M + name):
                if task.get('id') is None:
                    continue
                for tag, ref_tag in (('dataInputAssociation', 'sourceRef'), ('dataOutputAssociation', 'targetRef')):
                    for association in inside(task, M + tag):
                        refs = list(association.iter(M + ref_tag))
                        if association.get('id') is None or not refs:
                            continue
                        ref = (refs[0].text or '').strip()
                        flows.append([association.get('id'), ref, task.get('id')] if tag.startswith('dataInput')
                                     else [association.get('id'), task.get('id'), ref])

diagrams = list(root.iter(DI + 'BPMNDiagram'))
lane_ids, element_ids = set(lanes), set(elements)
bounds = {}
for d, diagram in enumerate(diagrams):
    for shape in diagram.iter(DI + 'BPMNShape'):
        ref = local(shape.get('bpmnElement'))
        if ref is None or (ref not in lane_ids and ref not in element_ids):
            continue
        if ref in bounds and bounds[ref][0] != d:
            continue
        values = []
        for attribute in ('x', 'y', 'width', 'height'):
            first = next((e.get(attribute) for e in shape.iter() if e.get(attribute) is not None), '0')
            values.append(number(first))
        bounds[ref] = [d] + values

first_flow = {}
for flow in flows:
    first_flow.setdefault(flow[0], flow)
edges = {}
for d, diagram in enumerate(diagrams):
    for edge in diagram.iter(DI + 'BPMNEdge'):
        ref = local(edge.get('bpmnElement'))
        if ref is None:
            continue
        points = []
        # By its name in either diagram namespace, as the import reads a waypoint written
        # with the diagram's default namespace.
        for waypoint in (e for e in edge.iter() if e.tag in (DD + 'waypoint', DI + 'waypoint')):
            if len(points) == 6 or waypoint.get('x') is None or waypoint.get('y') is None:
                break
            points.append([number(waypoint.get('x')), number(waypoint.get('y'))])
        if len(points) < 2 or ref not in first_flow:
            continue
        source = bounds[first_flow[ref][1]][0] if first_flow[ref][1] in bounds else -1
        target_diagram = bounds[first_flow[ref][2]][0] if first_flow[ref][2] in bounds else -1
        if source >= 0 and target_diagram >= 0 and source != target_diagram:
            continue
        wanted = source if source >= 0 else target_diagram
        if wanted >= 0 and d != wanted:
            continue
        if wanted < 0 and ref in edges and edges[ref][0] != d:
            continue
        edges[ref] = [d, len(points)] + points[0]

print(json.dumps({'pools': [p[0] for p in pools], 'lanes': lanes, 'elements': elements, 'flows': flows,
                  'bounds': bounds, 'edges': edges}))
