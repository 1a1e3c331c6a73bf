#!/usr/bin/env python3
# What the XPDL import reads from a file, found independently with xml.etree by the XPDL
# namespace of the root element (whatever prefix the file writes it with), following the
# reader's rules: the first Pools and Artifacts sections only; pools shown (BoundaryVisible true,
# a Process, at least 3 x 3, not our own writer's); lanes placed in their pool, or laid out one
# below the other when no lane of the file gives coordinates; nodes that give a position and a
# size; every transition. Colours as the reader reads them. Prints one JSON object.
# Argument: the file.
import json
import sys
import xml.etree.ElementTree as ET

XPDL = {
    'http://www.wfmc.org/2002/XPDL1.0',
    'http://www.wfmc.org/2004/XPDL2.0alpha',
    'http://www.wfmc.org/2008/XPDL2.1',
    'http://www.wfmc.org/2009/XPDL2.2',
}
FILL, BORDER, MARGIN = -657665, -16553830, 20

root = ET.parse(sys.argv[1]).getroot()
ns = root.tag[1:].split('}')[0] if root.tag.startswith('{') else ''
assert ns in XPDL, ns
N = '{' + ns + '}'


def signed(value):
    return value - (1 << 32) if value >= (1 << 31) else value


def integer(text):
    # The integer part, cut at the first '.' and then at the first ','.
    text = text.split('.')[0].split(',')[0]
    try:
        value = int(text.strip())
    except ValueError:
        return None
    return value if -(1 << 31) <= value < (1 << 31) else None


def colour(text, default):
    if text is None:
        return default
    body = text.strip()
    hashed = body.startswith('#')
    if hashed:
        body = body[1:]
    if hashed and len(body) == 6:
        if all(c in '0123456789abcdefABCDEF' for c in body):
            return signed(0xFF000000 | int(body, 16))
        return default
    parts = [p.strip() for p in body.split(',')]
    if len(parts) == 3 and all(p.isdigit() and p.isascii() and int(p) <= 255 for p in parts):
        r, g, b = (int(p) for p in parts)
        return signed(0xFF000000 | r << 16 | g << 8 | b)
    if len(text) == 10 and text.startswith('FFFF') and all(c in '0123456789ABCDEF' for c in text[4:]):
        return signed(0xFF000000 | int(text[4:], 16))
    value = integer(text)
    return default if value is None else value


def graphics(element):
    # Each value from the first element of the first NodeGraphicsInfos block that carries it.
    blocks = element.findall(N + 'NodeGraphicsInfos')
    if not blocks:
        return None
    values = {}
    for e in blocks[0].iter():
        for name in ('XCoordinate', 'YCoordinate', 'Width', 'Height', 'FillColor', 'BorderColor', 'LaneId'):
            if name in e.attrib and name not in values:
                values[name] = e.attrib[name]
    return values


def place(element):
    g = graphics(element)
    if g is None or any(k not in g for k in ('XCoordinate', 'YCoordinate', 'Width', 'Height')):
        return None
    x, y, w, h = (integer(g[k]) or 0 for k in ('XCoordinate', 'YCoordinate', 'Width', 'Height'))
    return {'x': x, 'y': y, 'w': w, 'h': h, 'fill': colour(g.get('FillColor'), FILL),
            'border': colour(g.get('BorderColor'), BORDER), 'lane': g.get('LaneId', '')}


def true(text):
    return text == '1' or (text != '0' and (text or '').strip().upper() == 'TRUE')


pools = []
first_pools = root.find('.//' + N + 'Pools')
for p in (first_pools.findall(N + 'Pool') if first_pools is not None else []):
    at = place(p)
    if (at and p.get('Id') and p.get('Process') and true(p.get('BoundaryVisible')) and 'Mistery' not in p.attrib
            and at['w'] >= 3 and at['h'] >= 3):
        pools.append(dict(at, id=p.get('Id'), lanes=0))

lanes, waiting, placed_lanes = [], [], False
for section, group in enumerate(root.iter(N + 'Lanes')):
    for lane in group.findall(N + 'Lane'):
        g = graphics(lane)
        if g is not None and ('XCoordinate' in g or 'YCoordinate' in g):
            placed_lanes = True
        at = place(lane)
        if at is None:
            if (g is None or not ('XCoordinate' in g or 'YCoordinate' in g)) and lane.get('Id'):
                height = integer(g['Height']) if g and 'Height' in g else None
                waiting.append({'id': lane.get('Id'), 'section': section, 'height': height or 0,
                                'fill': colour(g.get('FillColor') if g else None, FILL)})
            continue
        if not lane.get('Id'):
            continue
        pool = next((p for p in pools if p['id'] == lane.get('ParentPool')), None)
        if pool:
            at['x'], at['y'], at['w'] = pool['x'], at['y'] + pool['y'], pool['w']
            pool['lanes'] += 1
        if at['w'] >= 3 and at['h'] >= 3:
            lanes.append(dict(at, id=lane.get('Id')))

nodes = []
counts = {'tasks': 0, 'gateways': 0, 'events': 0}
first_artifacts = root.find('.//' + N + 'Artifacts')
for a in (first_artifacts.findall(N + 'Artifact') if first_artifacts is not None else []):
    at = place(a)
    if at and a.get('Id') and a.get('ArtifactType'):
        kind = {'GROUP': 8, 'ANNOTATION': 9}.get(a.get('ArtifactType').upper(), 1)
        nodes.append(dict(at, id=a.get('Id'), kind=kind))
cut, with_graphics = 0, 0
for section in root.iter(N + 'Activities'):
    for a in section.findall(N + 'Activity'):
        cut += 1
        with_graphics += a.find(N + 'NodeGraphicsInfos') is not None
        at = place(a)
        if not at or not a.get('Id'):
            continue
        implementation = a.find(N + 'Implementation')
        if implementation is not None and len(implementation):
            kind = 3
            counts['tasks'] += 1
        elif a.find(N + 'Route') is not None:
            kind = 4
            counts['gateways'] += 1
        elif a.find(N + 'Event') is not None:
            kind = 5
            counts['events'] += 1
        else:
            kind = 3
        nodes.append(dict(at, id=a.get('Id'), kind=kind))
for section in root.iter(N + 'DataObjects'):
    for d in section.findall(N + 'DataObject'):
        at = place(d)
        if at and d.get('Id'):
            nodes.append(dict(at, id=d.get('Id'), kind=6))
stores = {s.get('Id'): s.get('Name') for s in root.iter(N + 'DataStore')}
for section in root.iter(N + 'DataStoreReferences'):
    for r in section.findall(N + 'DataStoreReference'):
        at = place(r)
        if at and r.get('Id') and r.get('DataStoreRef'):
            nodes.append(dict(at, id=r.get('Id'), kind=7, name=stores.get(r.get('DataStoreRef'), r.get('Name'))))

# Lanes that give no position: one below the other, pool (Lanes section) after pool, from 0, 0.
if waiting and not placed_lanes:
    reach = {}
    for n in nodes:
        if n['lane']:
            right, bottom = reach.get(n['lane'], (0, 0))
            reach[n['lane']] = (max(right, n['x'] + n['w']), max(bottom, n['y'] + n['h']))
    top, corner = 0, {}
    for section in sorted({w['section'] for w in waiting}):
        group = [w for w in waiting if w['section'] == section]
        width = max(reach.get(w['id'], (0, 0))[0] + MARGIN for w in group)
        for w in group:
            height = w['height'] if w['height'] > 0 else reach.get(w['id'], (0, 0))[1] + MARGIN
            corner.setdefault(w['id'], (0, top))
            if width >= 3 and height >= 3:
                lanes.append({'id': w['id'], 'x': 0, 'y': top, 'w': width, 'h': height, 'fill': w['fill']})
            top += height
    for n in nodes:
        if n['lane'] in corner:
            n['x'] += corner[n['lane']][0]
            n['y'] += corner[n['lane']][1]

transitions = [{'id': t.get('Id') or '', 'from': t.get('From') or '', 'to': t.get('To') or ''}
               for s in root.iter(N + 'Transitions') for t in s.findall(N + 'Transition')]
first_associations = root.find('.//' + N + 'Associations')
first_messages = root.find('.//' + N + 'MessageFlows')

print(json.dumps({
    'pools': [{k: p[k] for k in ('id', 'x', 'y', 'w', 'h', 'fill')} | {'lanelike': p['lanes'] == 0} for p in pools],
    'lanes': [{k: l[k] for k in ('id', 'x', 'y', 'w', 'h', 'fill')} for l in lanes],
    'nodes': [{k: n[k] for k in ('id', 'kind', 'x', 'y', 'w', 'h', 'fill', 'border')} | ({'name': n['name']} if 'name' in n else {})
              for n in nodes],
    'transitions': transitions,
    'associations': len(first_associations.findall(N + 'Association')) if first_associations is not None else 0,
    'messages': len(first_messages.findall(N + 'MessageFlow')) if first_messages is not None else 0,
    'tasks': counts['tasks'], 'gateways': counts['gateways'], 'events': counts['events'],
    'noPositions': cut > 0 and with_graphics == 0,
}, ensure_ascii=False))
