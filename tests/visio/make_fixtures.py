#!/usr/bin/env python3
"""Writes the Visio import fixtures into the folder given as the only argument. The drawings are
built here from the published description of the .vsdx format (Open Packaging Conventions with
the Visio 2012 main namespace), independently of the program's own writer."""
import os
import sys
import zipfile
import zlib

NS = 'http://schemas.microsoft.com/office/visio/2012/main'
RNS = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
REL = 'http://schemas.microsoft.com/visio/2010/relationships/'
CT = 'application/vnd.ms-visio.'


def cell(n, v, f=None):
    return '<Cell N="%s" V="%s"%s/>' % (n, v, ' F="%s"' % f.replace('"', '&quot;') if f is not None else '')


def xform(pin_x, pin_y, width, height, angle=0.0):
    return (cell('PinX', pin_x) + cell('PinY', pin_y) + cell('Width', width) + cell('Height', height)
            + cell('LocPinX', width / 2.0, 'Width*0.5') + cell('LocPinY', height / 2.0, 'Height*0.5')
            + cell('Angle', angle))


def props(rows):
    out = '<Section N="Property">'
    for name, value_formula, fmt in rows:
        out += '<Row N="%s">' % name
        out += cell('Value', '', value_formula) if value_formula is not None else cell('Value', '')
        if fmt:
            out += cell('Format', fmt)
        out += '</Row>'
    return out + '</Section>'


TASKS = 'None;Service;Receive;Send;User;Script;Abstract;Manual;Instantiating Receive;Business Rule'
GATES = 'Exclusive;Exclusive Event;Inclusive;Parallel;Parallel Event;Complex'
EVENTS = 'Start;Start (Non-Interrupting);Intermediate;Intermediate (Non-Interrupting);Intermediate (Throwing);End'
TRIGGERS = 'None;Message;Timer;Error;Cancel;Compensation;Conditional;Link;Signal;Terminate;Multiple;Escalation;Parallel Multiple'

# Masters: id -> (NameU, shape body). BPMN masters keep their choices at fixed Property rows.
MASTERS = {
    2: ('Task', xform(0.5, 0.375, 1, 0.75) + props(
        [('R0', None, None), ('R1', None, None), ('R2', None, None), ('R3', None, None), ('R4', None, None),
         ('BpmnLoopType', 'INDEX(0,Prop.BpmnLoopType.Format)', 'None;Standard'),
         ('BpmnTaskType', 'INDEX(0,Prop.BpmnTaskType.Format)', TASKS)])),
    3: ('Gateway', xform(0.3, 0.3, 0.6, 0.6) + props(
        [('R0', None, None), ('R1', None, None), ('R2', None, None), ('R3', None, None), ('R4', None, None),
         ('BpmnGatewayType', 'INDEX(0,Prop.BpmnGatewayType.Format)', GATES),
         ('BpmnExclusiveType', 'INDEX(0,Prop.BpmnExclusiveType.Format)', 'Data;Event'),
         ('BpmnMarkerVisible', 'FALSE', None)])),
    4: ('Start Event', xform(0.25, 0.25, 0.5, 0.5) + props(
        [('R0', None, None), ('R1', None, None), ('R2', None, None), ('R3', None, None),
         ('BpmnEventType', 'INDEX(0,Prop.BpmnEventType.Format)', EVENTS),
         ('BpmnTriggerOrResult', 'INDEX(0,Prop.BpmnTriggerOrResult.Format)', TRIGGERS)])),
    5: ('Swimlane List', xform(4, 1, 8, 2)),
    6: ('Functional band', xform(2, 0.25, 4, 0.5)),
    7: ('Dynamic connector', cell('BeginX', 0) + cell('BeginY', 0) + cell('EndX', 1) + cell('EndY', 0)),
    8: ('Process.23', xform(0.5, 0.25, 1, 0.5)),
}

# The "Process" page, 11 x 8.5 inches: at 96 pixels per inch the page is 816 pixels high.
PROCESS = [
    # Task Service at pin (2, 6), 1 x 0.5: rectangle 144, 216, 240, 264; red fill as a value.
    '<Shape ID="1" NameU="Task.1" Type="Shape" Master="2">' + xform(2, 6, 1, 0.5)
    + cell('FillForegnd', '#FF0000') + cell('FillPattern', 1)
    + '<Section N="Property"><Row N="BpmnTaskType">' + cell('Value', 'Service', 'INDEX(1,Prop.BpmnTaskType.Format)')
    + '</Row></Section><Text>Check order</Text></Shape>',
    # Gateway Exclusive Event at pin (4, 6), 0.5 x 0.5: rectangle 360, 216, 408, 264; fill by
    # colour index 4 (the drawing's table gives #123456).
    '<Shape ID="2" NameU="Gateway.2" Type="Shape" Master="3">' + xform(4, 6, 0.5, 0.5)
    + cell('FillForegnd', '#123456', '4') + cell('FillPattern', 1)
    + '<Section N="Property"><Row N="BpmnGatewayType">' + cell('Value', '', 'INDEX(1,Prop.BpmnGatewayType.Format)')
    + '</Row></Section></Shape>',
    # Start Event Timer at pin (1, 4), 0.5 x 0.5: rectangle 72, 408, 120, 456; theme fill.
    '<Shape ID="3" NameU="Start Event.3" Type="Shape" Master="4">' + xform(1, 4, 0.5, 0.5)
    + cell('FillForegnd', '#FFFFFF', 'THEMEVAL("FillColor")') + cell('FillPattern', 1)
    + '<Section N="Property"><Row N="BpmnTriggerOrResult">'
    + cell('Value', '', 'IF(LOOKUP(INDEX(2,Prop.BpmnEventDetailType.Format),Prop.BpmnTriggerOrResult.Format)>-1,'
                        'INDEX(2,Prop.BpmnEventDetailType.Format),INDEX(0,Prop.BpmnTriggerOrResult.Format))')
    + '</Row></Section></Shape>',
    # A shape without master at pin (6, 4), 2 x 1 turned by a quarter: rectangle 528, 336, 624, 528;
    # its fill comes from its fill style (green).
    '<Shape ID="4" NameU="Sheet.4" Type="Shape" FillStyle="3">' + xform(6, 4, 2, 1, 1.5707963267948966)
    + '<Text>Free box</Text></Shape>',
    # A swimlane list: a container, left out.
    '<Shape ID="5" NameU="Swimlane List" Type="Shape" Master="5">' + xform(4, 1, 8, 2) + '</Shape>',
    # A functional band: a group at pin (2, 2), 4 x 0.5 (rectangle 0, 600, 384, 648) moved down by
    # its height; its wider member makes the row 480 wide.
    '<Shape ID="6" NameU="Functional band" Type="Group" Master="6">' + xform(2, 2, 4, 0.5)
    + '<Shapes><Shape ID="9" Type="Shape">' + xform(2.5, 0.25, 5, 0.5) + '</Shape>'
    + '<Shape ID="10" Type="Shape">' + xform(1, 0.25, 1, 0.5) + '</Shape></Shapes></Shape>',
    # A dynamic connector from the task's right edge (240, 240) to the gateway's left edge (360, 240).
    '<Shape ID="7" NameU="Dynamic connector" Type="Shape" Master="7">'
    + cell('BeginX', 2.5, 'PAR(PNT(Sheet.1!Connections.X1,Sheet.1!Connections.Y1))') + cell('BeginY', 6)
    + cell('EndX', 3.75) + cell('EndY', 6) + '<Text>yes</Text></Shape>',
    # A line without master that touches nothing.
    '<Shape ID="8" NameU="Sheet.8" Type="Shape">' + cell('BeginX', 9) + cell('BeginY', 1) + cell('EndX', 10)
    + cell('EndY', 1) + '</Shape>',
    # A shape of a master named Process.23, pin (8, 6), 1 x 0.5: rectangle 720, 216, 816, 264;
    # foreground black, background blue.
    '<Shape ID="11" NameU="Process.11" Type="Shape" Master="8">' + xform(8, 6, 1, 0.5)
    + cell('FillForegnd', '#000000', 'RGB(0,0,0)') + cell('FillBkgnd', '#0000FF', 'RGB(0,0,255)')
    + cell('FillPattern', 1) + '</Shape>',
    # A foreign object: not read.
    '<Shape ID="12" Type="Foreign">' + xform(9, 7, 1, 1) + '</Shape>',
]
PROCESS_CONNECTS = ('<Connects><Connect FromSheet="7" FromCell="BeginX" ToSheet="1" ToCell="PinX"/>'
                    '<Connect FromSheet="7" FromCell="EndX" ToSheet="2" ToCell="PinX"/></Connects>')
COVER = ['<Shape ID="1" NameU="Sheet.1" Type="Shape">' + xform(5, 5, 2, 1) + '<Text>Cover</Text></Shape>']


def page_xml(shapes, connects=''):
    return ('<?xml version="1.0" encoding="UTF-8"?><PageContents xmlns="%s" xmlns:r="%s"><Shapes>%s</Shapes>%s'
            '</PageContents>' % (NS, RNS, ''.join(shapes), connects))


def document_xml(prolog=''):
    colors = ''.join('<ColorEntry IX="%d" RGB="%s"/>' % (i, c) for i, c in enumerate(
        ['#000000', '#FFFFFF', '#FF0000', '#00FF00', '#123456']))
    styles = ('<StyleSheets><StyleSheet ID="0" NameU="No Style">' + cell('FillForegnd', '#FFFFFF')
              + cell('FillPattern', 1) + cell('LineColor', '#000000') + '</StyleSheet>'
              '<StyleSheet ID="3" NameU="Green" LineStyle="0" FillStyle="0" TextStyle="0">'
              + cell('FillForegnd', '#00FF00') + '</StyleSheet></StyleSheets>')
    return ('<?xml version="1.0" encoding="UTF-8"?>%s<VisioDocument xmlns="%s"><Colors>%s</Colors>'
            '<FaceNames><FaceName NameU="Arial"/></FaceNames>%s</VisioDocument>' % (prolog, NS, colors, styles))


def write_vsdx(path, pages, masters, active_page=None, document=None, master_parts=None):
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        overrides = ['<Override PartName="/visio/document.xml" ContentType="%sdrawing.main+xml"/>' % CT,
                     '<Override PartName="/visio/pages/pages.xml" ContentType="%spages+xml"/>' % CT,
                     '<Override PartName="/visio/masters/masters.xml" ContentType="%smasters+xml"/>' % CT,
                     '<Override PartName="/visio/windows.xml" ContentType="%swindows+xml"/>' % CT]
        for i in range(len(pages)):
            overrides.append('<Override PartName="/visio/pages/page%d.xml" ContentType="%spage+xml"/>' % (i + 1, CT))
        for i in range(len(masters)):
            overrides.append('<Override PartName="/visio/masters/master%d.xml" ContentType="%smaster+xml"/>' % (i + 1, CT))
        z.writestr('[Content_Types].xml',
                   '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/>%s</Types>' % ''.join(overrides))

        def rels(items):
            return ('<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                    + ''.join('<Relationship Id="%s" Type="%s" Target="%s"/>' % item for item in items) + '</Relationships>')

        z.writestr('_rels/.rels', rels([('rId1', REL + 'document', 'visio/document.xml')]))
        z.writestr('visio/document.xml', document or document_xml())
        z.writestr('visio/_rels/document.xml.rels', rels([('rId1', REL + 'pages', 'pages/pages.xml'),
                                                          ('rId2', REL + 'masters', 'masters/masters.xml'),
                                                          ('rId3', REL + 'windows', 'windows.xml')]))
        page_list = ''
        for i, (page_id, name, content) in enumerate(pages):
            page_list += ('<Page ID="%d" NameU="%s" Name="%s"><PageSheet>%s%s</PageSheet><Rel r:id="rId%d"/></Page>'
                          % (page_id, name, name, cell('PageWidth', 11), cell('PageHeight', 8.5), i + 1))
            z.writestr('visio/pages/page%d.xml' % (i + 1), content)
        z.writestr('visio/pages/pages.xml', '<?xml version="1.0" encoding="UTF-8"?><Pages xmlns="%s" xmlns:r="%s">%s</Pages>'
                   % (NS, RNS, page_list))
        z.writestr('visio/pages/_rels/pages.xml.rels',
                   rels([('rId%d' % (i + 1), REL + 'page', 'page%d.xml' % (i + 1)) for i in range(len(pages))]))
        master_list = ''
        for i, (master_id, (name, body)) in enumerate(sorted(masters.items())):
            master_list += '<Master ID="%d" NameU="%s" Name="%s"><Rel r:id="rId%d"/></Master>' % (master_id, name, name, i + 1)
            content = (master_parts or {}).get(master_id) or (
                '<?xml version="1.0" encoding="UTF-8"?><MasterContents xmlns="%s"><Shapes><Shape ID="5" Type="Shape">%s'
                '</Shape></Shapes></MasterContents>' % (NS, body))
            z.writestr('visio/masters/master%d.xml' % (i + 1), content)
        z.writestr('visio/masters/masters.xml', '<?xml version="1.0" encoding="UTF-8"?><Masters xmlns="%s" xmlns:r="%s">%s</Masters>'
                   % (NS, RNS, master_list))
        z.writestr('visio/masters/_rels/masters.xml.rels',
                   rels([('rId%d' % (i + 1), REL + 'master', 'master%d.xml' % (i + 1)) for i in range(len(masters))]))
        windows = ''
        if active_page is not None:
            windows = '<Window ID="0" WindowType="Drawing" Page="%d"/>' % active_page
        z.writestr('visio/windows.xml', '<?xml version="1.0" encoding="UTF-8"?><Windows xmlns="%s">%s</Windows>' % (NS, windows))


def main(folder):
    os.makedirs(folder, exist_ok=True)
    pages = [(0, 'Cover', page_xml(COVER)), (4, 'Process', page_xml(PROCESS, PROCESS_CONNECTS))]
    write_vsdx(os.path.join(folder, 'import.vsdx'), pages, MASTERS, active_page=4)
    write_vsdx(os.path.join(folder, 'nowindow.vsdx'), pages, MASTERS)
    # Bad inputs.
    with open(os.path.join(folder, 'import.vsdx'), 'rb') as whole:
        data = whole.read()
    with open(os.path.join(folder, 'damaged.vsdx'), 'wb') as out:
        out.write(data[:len(data) // 2])
    with open(os.path.join(folder, 'notzip.vsdx'), 'wb') as out:
        out.write(b'This is a drawing, honestly.\n' * 20)
    write_vsdx(os.path.join(folder, 'dtd.vsdx'), pages, MASTERS,
               document=document_xml('<!DOCTYPE VisioDocument [<!ENTITY big "xxxxxxxxxx">]>'))
    cyclic = {
        2: '<?xml version="1.0" encoding="UTF-8"?><MasterContents xmlns="%s"><Shapes><Shape ID="5" Type="Shape" Master="3">'
           '</Shape></Shapes></MasterContents>' % NS,
        3: '<?xml version="1.0" encoding="UTF-8"?><MasterContents xmlns="%s"><Shapes><Shape ID="5" Type="Shape" Master="2">'
           '</Shape></Shapes></MasterContents>' % NS,
    }
    write_vsdx(os.path.join(folder, 'cyclic.vsdx'), pages, {2: MASTERS[2], 3: MASTERS[3]}, master_parts=cyclic)
    # A zip bomb: a page part that inflates to 300 MB, over the 256 MB bound of one part.
    write_vsdx(os.path.join(folder, 'bomb.vsdx'), pages, MASTERS)
    with zipfile.ZipFile(os.path.join(folder, 'bomb.vsdx'), 'a', zipfile.ZIP_DEFLATED) as z:
        with z.open('visio/pages/bomb.xml', 'w', force_zip64=True) as out:
            chunk = b' ' * (1 << 20)
            for _ in range(300):
                out.write(chunk)


if __name__ == '__main__':
    main(sys.argv[1])
