#!/usr/bin/env python3
"""Writes the program's own stencils (one XML file per stencil name) that the Visio class opens
from the resources. Each master is one shape whose geometry is given relative to its width and
height ("Width*k", "Height*k"), so that a dropped shape of any size keeps its outline. Masters
that an object type names as its Visio master take that type's symbol outline when the program
opens the stencil (kClassMSVisio_Symbols.cpp); the outlines written here serve the others.
Run from this folder: python3 make_stencils.py"""
import math
from xml.sax.saxutils import quoteattr

RECT = [(0, 0), (1, 0), (1, 1), (0, 1), (0, 0)]
DIAMOND = [(0.5, 0), (1, 0.5), (0.5, 1), (0, 0.5), (0.5, 0)]
HEXAGON = [(0.2, 0), (0.8, 0), (1, 0.5), (0.8, 1), (0.2, 1), (0, 0.5), (0.2, 0)]
PARALLEL = [(0, 0), (0.8, 0), (1, 1), (0.2, 1), (0, 0)]
TRAPEZOID = [(0, 0), (1, 0), (0.8, 1), (0.2, 1), (0, 0)]
TRIANGLE = [(0, 0), (1, 0), (0.5, 1), (0, 0)]
PENTAGON = [(0.2, 0), (0.8, 0), (1, 0.6), (0.5, 1), (0, 0.6), (0.2, 0)]
ARROWBOX = [(0, 0), (0.8, 0), (1, 0.5), (0.8, 1), (0, 1), (0, 0)]
DOCUMENT = [(0, 0.1), (0.5, 0), (1, 0.1), (1, 1), (0, 1), (0, 0.1)]
OFFPAGE = [(0.5, 0), (1, 0.3), (1, 1), (0, 1), (0, 0.3), (0.5, 0)]
NOTE = [(0.15, 1), (0, 1), (0, 0), (0.15, 0)]


def polygon(sides):
    return [(0.5 + 0.5 * math.cos(2 * math.pi * i / sides + math.pi / sides),
             0.5 + 0.5 * math.sin(2 * math.pi * i / sides + math.pi / sides)) for i in range(sides + 1)]


def star(points):
    out = []
    for i in range(points * 2 + 1):
        r = 0.5 if i % 2 == 0 else 0.35
        a = math.pi * i / points
        out.append((0.5 + r * math.cos(a), 0.5 + r * math.sin(a)))
    return out


OCTAGON = polygon(8)
DECAGON = polygon(10)
STAR = star(24)

SHAPES = {
    'rect': [RECT], 'diamond': [DIAMOND], 'hexagon': [HEXAGON], 'parallel': [PARALLEL],
    'trapezoid': [TRAPEZOID], 'triangle': [TRIANGLE], 'pentagon': [PENTAGON], 'arrow': [ARROWBOX],
    'document': [DOCUMENT], 'offpage': [OFFPAGE], 'octagon': [OCTAGON], 'decagon': [DECAGON],
    'star': [STAR], 'note': [NOTE], 'ellipse': 'ellipse', 'donut': 'donut',
    'framed': [RECT, [(0.1, 0), (0.1, 1)], [(0.9, 0), (0.9, 1)]],
}

# (master name, outline) per stencil; the first stencil that holds a name gives it.
STENCILS = {
    'EPC_M.VSS': [
        ('Event', 'hexagon'), ('Function', 'rect'), ('Organizational unit', 'ellipse'),
        ('Process path', 'pentagon'), ('AND', 'ellipse'), ('OR', 'ellipse'), ('XOR', 'ellipse'),
        ('Component', 'rect'), ('Main process', 'framed'), ('Process group', 'rect'),
        ('Enterprise area', 'rect'), ('Data store 3', 'rect'), ('External data', 'document'),
        ('Message from user', 'arrow'), ('Message to user', 'arrow'), ('Custom 1', 'rect'),
        ('Custom 2', 'hexagon'), ('Custom 3', 'parallel'), ('Primitive from call control', 'arrow'),
        ('Primitive to call control', 'arrow'), ('Variable start', 'pentagon'),
        ('Variable procedure', 'hexagon'), ('Create request', 'arrow'), ('Feedback', 'arrow'),
        ('Framed rectangle', 'framed'), ('Bordered rectangle', 'framed'), ('And gate', 'ellipse'),
        ('Or gate', 'ellipse'), ('Output', 'parallel'),
    ],
    'BASIC_M.VSS': [
        ('Rectangle', 'rect'), ('Square', 'rect'), ('Circle', 'ellipse'), ('Ellipse', 'ellipse'),
        ('Triangle', 'triangle'), ('Pentagon', 'pentagon'), ('Hexagon', 'hexagon'),
        ('Octagon', 'octagon'), ('Decagon', 'decagon'), ('Trapezoid', 'trapezoid'),
        ('Parallelogram', 'parallel'), ('Diamond', 'diamond'), ('Cube', 'rect'), ('Can', 'rect'),
        ('3-D box', 'rect'), ('Shadowed box', 'rect'), ('24-Point Star', 'star'),
        ('Rounded rectangle', 'rect'), ('Donut', 'donut'),
    ],
    'BASFLO_M.VSS': [
        ('Dynamic connector', 'connector'), ('Process', 'rect'), ('Decision', 'diamond'),
        ('Document', 'document'), ('Data', 'parallel'), ('Terminator', 'ellipse'),
        ('Subprocess', 'framed'), ('Predefined process', 'framed'), ('Manual input', 'trapezoid'),
        ('Manual operation', 'trapezoid'), ('Preparation', 'hexagon'), ('Off-page reference', 'offpage'),
        ('Paper tape', 'document'), ('Direct data', 'rect'), ('Internal storage', 'framed'),
        ('Card', 'pentagon'), ('Merge', 'triangle'), ('Database', 'rect'), ('Delay', 'arrow'),
        ('Rounded process', 'rect'),
    ],
    'FLOSHP_M.VSS': [
        ('Drum storage', 'rect'), ('Microform', 'rect'), ('Lined document', 'document'),
        ('Horizontal pool', 'rect'), ('Horizontal lane', 'rect'), ('Vertical pool', 'rect'),
        ('Vertical lane', 'rect'),
    ],
    'BPMN_M.VSS': [
        ('Task', 'task'), ('Gateway', 'gateway'), ('Start Event', 'event0'),
        ('Intermediate Event', 'event2'), ('End Event', 'event5'), ('Pool / Lane', 'lane'),
        ('Swimlane List', 'list'), ('Collapsed Sub-Process', 'rect'), ('Expanded Sub-Process', 'rect'),
        ('Data Object', 'document'), ('Data Store', 'rect'), ('Text Annotation', 'note'),
        ('Group', 'rect'), ('Message', 'rect'),
    ],
    'MASTERST.VSS': [
        ('Activity', 'rect'), ('Process Heading', 'heading'), ('Subprocess', 'framed'),
        ('Paper tape', 'document'), ('Terminator', 'ellipse'), ('Decision', 'diamond'),
        ('AND', 'ellipse'), ('OR', 'ellipse'), ('XOR', 'ellipse'), ('Off-page reference', 'offpage'),
    ],
}

TASK_TYPES = 'None;Service;Receive;Send;User;Script;Abstract;Manual;Instantiating Receive;Business Rule'
LOOP_TYPES = 'None;Standard;Parallel MultiInstance;Sequential MultiInstance'
GATEWAY_TYPES = 'Exclusive;Exclusive Event;Inclusive;Parallel;Parallel Event;Complex'
EXCLUSIVE_TYPES = 'Data;Event'
EVENT_TYPES = 'Start;Start (Non-Interrupting);Intermediate;Intermediate (Non-Interrupting);Intermediate (Throwing);End'
TRIGGERS = 'None;Message;Timer;Error;Cancel;Compensation;Conditional;Link;Signal;Terminate;Multiple;Escalation;Parallel Multiple'


def cell(name, value, formula=None, unit=None):
    text = '<Cell N=%s V=%s' % (quoteattr(name), quoteattr(str(value)))
    if unit:
        text += ' U=%s' % quoteattr(unit)
    if formula:
        text += ' F=%s' % quoteattr(formula)
    return text + '/>'


def num(x):
    return ('%.6f' % x).rstrip('0').rstrip('.') or '0'


def geometry(outline, width, height, ix=0):
    if outline in ('ellipse', 'donut'):
        parts = ['<Section N="Geometry" IX="%d">' % ix, '<Row T="Ellipse" IX="1">',
                 cell('X', num(width / 2), 'Width*0.5'), cell('Y', num(height / 2), 'Height*0.5'),
                 cell('A', num(width), 'Width*1'), cell('B', num(height / 2), 'Height*0.5'),
                 cell('C', num(width / 2), 'Width*0.5'), cell('D', num(height), 'Height*1'),
                 '</Row></Section>']
        out = ''.join(parts)
        if outline == 'donut':
            out += ''.join(['<Section N="Geometry" IX="%d">' % (ix + 1), '<Row T="Ellipse" IX="1">',
                            cell('X', num(width / 2), 'Width*0.5'), cell('Y', num(height / 2), 'Height*0.5'),
                            cell('A', num(width * 0.8), 'Width*0.8'), cell('B', num(height / 2), 'Height*0.5'),
                            cell('C', num(width / 2), 'Width*0.5'), cell('D', num(height * 0.8), 'Height*0.8'),
                            '</Row></Section>'])
        return out
    out = ''
    for n, points in enumerate(SHAPES[outline]):
        out += '<Section N="Geometry" IX="%d">' % (ix + n)
        for i, (fx, fy) in enumerate(points):
            out += '<Row T="%s" IX="%d">' % ('MoveTo' if i == 0 else 'LineTo', i + 1)
            out += cell('X', num(width * fx), 'Width*%s' % num(fx)) + cell('Y', num(height * fy), 'Height*%s' % num(fy))
            out += '</Row>'
        out += '</Section>'
    return out


def xform(width, height):
    return (cell('PinX', num(width / 2), 'Width*0.5', 'IN') + cell('PinY', num(height / 2), 'Height*0.5', 'IN')
            + cell('Width', num(width), None, 'IN') + cell('Height', num(height), None, 'IN')
            + cell('LocPinX', num(width / 2), 'Width*0.5', 'IN') + cell('LocPinY', num(height / 2), 'Height*0.5', 'IN')
            + cell('Angle', 0) + cell('FillForegnd', '#ffffff') + cell('FillBkgnd', '#ffffff')
            + cell('FillPattern', 1) + cell('LineWeight', '0.01041666666666667', None, 'PT')
            + cell('LineColor', '#000000') + cell('LinePattern', 1))


def prop_rows(rows):
    out = '<Section N="Property">'
    for name, fmt, value, formula in rows:
        out += '<Row N=%s>' % quoteattr(name)
        out += cell('Value', value, formula)
        if fmt:
            out += cell('Format', fmt) + cell('Type', 1)
        else:
            out += cell('Type', 0)
        out += '</Row>'
    return out + '</Section>'


def generic_rows(count):
    names = ['BpmnId', 'BpmnCategories', 'BpmnDocumentation', 'BpmnName', 'BpmnStatus']
    return [(names[i], None, '', None) for i in range(count)]


def bpmn_props(outline):
    if outline == 'task':
        rows = generic_rows(5) + [
            ('BpmnLoopType', LOOP_TYPES, 'None', 'INDEX(0,Prop.BpmnLoopType.Format)'),
            ('BpmnTaskType', TASK_TYPES, 'None', 'INDEX(0,Prop.BpmnTaskType.Format)'),
            ('BpmnInputSets', None, '', None), ('BpmnOutputSets', None, '', None),
            ('BpmnIORules', None, '', None), ('BpmnStartQuantity', None, '1', None),
            ('BpmnCompletionQuantity', None, '1', None),
            ('BpmnIsForCompensation', None, 'FALSE', 'FALSE'),
            ('BpmnAssignments', None, '', None), ('BpmnAdHoc', None, 'FALSE', 'FALSE')]
        return prop_rows(rows)
    if outline == 'gateway':
        rows = generic_rows(5) + [
            ('BpmnGatewayType', GATEWAY_TYPES, 'Exclusive', 'INDEX(0,Prop.BpmnGatewayType.Format)'),
            ('BpmnExclusiveType', EXCLUSIVE_TYPES, 'Data', 'INDEX(0,Prop.BpmnExclusiveType.Format)'),
            ('BpmnMarkerVisible', None, 'FALSE', 'FALSE')]
        return prop_rows(rows)
    if outline.startswith('event'):
        e = int(outline[5:])
        entry = EVENT_TYPES.split(';')[e]
        rows = generic_rows(4) + [
            ('BpmnEventType', EVENT_TYPES, entry, 'INDEX(%d,Prop.BpmnEventType.Format)' % e),
            ('BpmnTriggerOrResult', TRIGGERS, 'None',
             'IF(LOOKUP(INDEX(0,Prop.BpmnEventDetailType.Format),Prop.BpmnTriggerOrResult.Format)>-1,'
             'INDEX(0,Prop.BpmnEventDetailType.Format),INDEX(0,Prop.BpmnTriggerOrResult.Format))'),
            ('BpmnEventDetailType', TRIGGERS, 'None', None)]
        return prop_rows(rows)
    return ''


def master_xml(master_id, name, outline):
    width, height = 1.0, 0.75
    if outline.startswith('event'):
        width, height = 0.5, 0.5
    if outline == 'lane':
        width, height = 8.0, 1.5
    if outline == 'gateway':
        width = height = 0.6
    out = '<Master ID="%d" NameU=%s><Shapes>' % (master_id, quoteattr(name))
    if outline == 'connector':
        out += '<Shape ID="5" Type="Shape" NameU="Dynamic connector">'
        out += (cell('PinX', 0.5, None, 'IN') + cell('PinY', 0) + cell('Width', 1, None, 'IN') + cell('Height', 0)
                + cell('LocPinX', 0.5, 'Width*0.5') + cell('LocPinY', 0, 'Height*0.5') + cell('Angle', 0)
                + cell('BeginX', 0, None, 'IN') + cell('BeginY', 0, None, 'IN')
                + cell('EndX', 1, None, 'IN') + cell('EndY', 0, None, 'IN')
                + cell('LineWeight', '0.01041666666666667', None, 'PT') + cell('LineColor', '#000000')
                + cell('LinePattern', 1) + cell('FillPattern', 0) + cell('EndArrow', 0) + cell('BeginArrow', 0)
                + cell('EndArrowSize', 2) + cell('ObjType', 2))
        out += ('<Section N="Geometry" IX="0"><Row T="MoveTo" IX="1">' + cell('X', 0) + cell('Y', 0)
                + '</Row><Row T="LineTo" IX="2">' + cell('X', 1, 'Width*1') + cell('Y', 0) + '</Row></Section>')
        return out + '</Shape></Shapes></Master>'
    if outline == 'heading':
        # A group: the heading band and the body, each coloured with the group.
        out += '<Shape ID="5" Type="Group" NameU="Process Heading">' + xform(width, height) + geometry('rect', width, height)
        out += '<Shapes>'
        for sub_id, (y0, h) in ((6, (0.75 * height, 0.25 * height)), (7, (0, 0.75 * height))):
            out += '<Shape ID="%d" Type="Shape">' % sub_id
            out += (cell('PinX', num(width / 2)) + cell('PinY', num(y0 + h / 2)) + cell('Width', num(width))
                    + cell('Height', num(h)) + cell('LocPinX', num(width / 2), 'Width*0.5')
                    + cell('LocPinY', num(h / 2), 'Height*0.5') + cell('FillForegnd', '#ffffff') + cell('FillPattern', 1))
            out += geometry('rect', width, h) + '</Shape>'
        out += '</Shapes></Shape></Shapes></Master>'
        return out
    kind = {'task': 'rect', 'gateway': 'diamond', 'lane': 'rect', 'list': 'rect'}.get(outline, outline)
    if kind.startswith('event'):
        kind = 'ellipse'
    out += '<Shape ID="5" Type="Shape" NameU=%s>' % quoteattr(name)
    out += xform(width, height)
    out += geometry(kind, width, height)
    out += bpmn_props(outline)
    if outline == 'lane':
        users = ['msvShapeCategories', 'msvStructureType', 'msvSDContainerMargin', 'msvSDContainerResize',
                 'msvSDHeadingStyle', 'msvSDContainerStyle', 'msvSDListItemMaster', 'msvSDListDirectionLink']
        out += '<Section N="User">'
        for i, user in enumerate(users):
            value, formula = ('', None)
            if i == 1:
                value = 'Container'
            if i == 7:
                value, formula = ('0', 'IF(Sheet.0!User.msvSDListDirection=1,0,IF(Sheet.0!User.msvSDListDirection=0,1,0)))')
            out += '<Row N="%s">' % user + cell('Value', value, formula) + '</Row>'
        out += '</Section>'
    if outline == 'list':
        # The list only holds its lanes: no fill of its own, so the lanes show through.
        out = out.replace(cell('FillPattern', 1), cell('FillPattern', 0))
        out += '<Section N="User"><Row N="msvStructureType">' + cell('Value', 'List') + '</Row>'
        out += '<Row N="msvSDListDirection">' + cell('Value', 0) + '</Row></Section>'
    return out + '</Shape></Shapes></Master>'


for stencil, masters in STENCILS.items():
    body = ['<?xml version="1.0" encoding="UTF-8"?>', '<Stencil Name=%s>' % quoteattr(stencil)]
    for i, (name, outline) in enumerate(masters):
        body.append(master_xml(i + 2, name, outline))
    body.append('</Stencil>')
    with open(stencil.replace('.VSS', '.xml'), 'w', encoding='utf-8') as out:
        out.write('\n'.join(body) + '\n')

with open('stencils.qrc', 'w', encoding='utf-8') as out:
    out.write('<RCC version="1.0">\n<qresource prefix="/stencils">\n')
    for stencil in STENCILS:
        out.write('    <file>%s</file>\n' % stencil.replace('.VSS', '.xml'))
    out.write('</qresource>\n</RCC>\n')
