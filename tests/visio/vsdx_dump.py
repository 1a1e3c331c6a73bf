#!/usr/bin/env python3
"""Prints a .vsdx drawing as JSON, read with zipfile and xml.etree only: pages with their sheet
cells, shapes (master name, Data1, text, cells, Property, Character and Connection rows) and
connects; the header and footer."""
import json
import posixpath
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = '{http://schemas.microsoft.com/office/visio/2012/main}'
RNS = '{http://schemas.openxmlformats.org/officeDocument/2006/relationships}'
PNS = '{http://schemas.openxmlformats.org/package/2006/relationships}'


def rels(z, part):
    folder, name = posixpath.split(part)
    path = posixpath.join(folder, '_rels', name + '.rels')
    if path not in z.namelist():
        return {}
    out = {}
    for r in ET.fromstring(z.read(path)).iter(PNS + 'Relationship'):
        out[r.get('Id')] = (r.get('Type').split('/')[-1], posixpath.normpath(posixpath.join(folder, r.get('Target'))))
    return out


def cells(el):
    return {c.get('N'): [c.get('V'), c.get('F')] for c in el.findall(NS + 'Cell')}


def shape(el, masters):
    out = {'id': int(el.get('ID')), 'type': el.get('Type'), 'master': masters.get(el.get('Master'), ''),
           'nameU': el.get('NameU'), 'cells': cells(el), 'sections': {}}
    for s in el.findall(NS + 'Section'):
        rows = {}
        for i, r in enumerate(s.findall(NS + 'Row')):
            rows[r.get('N') or r.get('IX') or str(i)] = cells(r)
        out['sections'].setdefault(s.get('N'), {}).update(rows)
    t = el.find(NS + 'Text')
    out['text'] = ''.join(t.itertext()) if t is not None else None
    d = el.find(NS + 'Data1')
    out['data1'] = d.text if d is not None else ''
    sub = el.find(NS + 'Shapes')
    out['shapes'] = [shape(s, masters) for s in sub.findall(NS + 'Shape')] if sub is not None else []
    return out


def main(path):
    z = zipfile.ZipFile(path)
    root = rels(z, '')
    document = [t for k, (kind, t) in root.items() if kind == 'document'][0]
    doc = ET.fromstring(z.read(document))
    hf = doc.find(NS + 'HeaderFooter')
    out = {'header': hf.findtext(NS + 'HeaderRight') if hf is not None else None,
           'footer': hf.findtext(NS + 'FooterRight') if hf is not None else None, 'pages': [], 'masters': {}}
    drels = rels(z, document)
    masters = {}
    for kind, target in drels.values():
        if kind == 'masters':
            for m in ET.fromstring(z.read(target)).iter(NS + 'Master'):
                masters[m.get('ID')] = m.get('NameU')
    out['masters'] = masters
    for kind, target in drels.values():
        if kind != 'pages':
            continue
        prels = rels(z, target)
        for p in ET.fromstring(z.read(target)).iter(NS + 'Page'):
            rel = p.find(NS + 'Rel').get(RNS + 'id')
            content = ET.fromstring(z.read(prels[rel][1]))
            shapes_el = content.find(NS + 'Shapes')
            connects = [dict(c.attrib) for c in content.iter(NS + 'Connect')]
            out['pages'].append({'name': p.get('NameU'), 'sheet': cells(p.find(NS + 'PageSheet')),
                                 'shapes': [shape(s, masters) for s in shapes_el.findall(NS + 'Shape')] if shapes_el is not None else [],
                                 'connects': connects})
    print(json.dumps(out))


main(sys.argv[1])
