/*
 * Reads a presentation by running an embedded Python script on it, so the result does not depend
 * on the program's own reading or writing of such files. The script opens the archive, notes
 * relationships and parts that do not resolve, then walks from the presentation part through its
 * slide list to each slide, its layout and that layout's master. It gathers everything in one
 * dictionary and prints it as JSON in its last statement. The C++ side passes the file name in and
 * returns the object parsed from that output.
 */
#include "support/PptxDump.h"

#include "support/OfficeTools.h"

namespace officetest {

// Relationship targets are resolved against the part that holds them: "../media/a.png" in
// ppt/slides/slide1.xml becomes ppt/media/a.png, while a leading slash is merely cut off.
// Positions and sizes are divided by 12700, so 914400 becomes 72 points; "size" alone stays
// undivided. A title box comes from the layout, or from the master when the layout's title has no
// offset and extent of its own.
QJsonObject dumpPresentation(const QString& pFile, QString* pProblem)
{
    // pFile must stay the first argument, as the script opens sys.argv[1]. The script keeps to
    // single quotes, since a closing parenthesis followed by a double quote would end the raw
    // string. A slide without a layout relationship raises an error before the final print, so no
    // half-filled result is printed.
    return python(QStringLiteral(R"(
import json, sys, zipfile, posixpath
import xml.etree.ElementTree as ET
P = 'http://schemas.openxmlformats.org/presentationml/2006/main'
A = 'http://schemas.openxmlformats.org/drawingml/2006/main'
R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
NS = {'p': P, 'a': A}
z = zipfile.ZipFile(sys.argv[1])
names = z.namelist()
def target(source, t):
    return t[1:] if t.startswith('/') else posixpath.normpath(posixpath.join(posixpath.dirname(source), t))
def rels(part):
    d, n = posixpath.split(part)
    name = posixpath.join(d, '_rels', n + '.rels')
    if name not in names: return {}
    return {r.get('Id'): (r.get('Type'), target(part, r.get('Target'))) for r in ET.fromstring(z.read(name)) if r.get('TargetMode') != 'External'}
ct = ET.fromstring(z.read('[Content_Types].xml'))
overrides = {o.get('PartName')[1:]: o.get('ContentType') for o in ct if o.tag.endswith('Override')}
defaults = {d.get('Extension').lower(): d.get('ContentType') for d in ct if d.tag.endswith('Default')}
out = {'missing': [], 'slides': []}
for name in names:
    if name.endswith('.rels'):
        owner = name.replace('_rels/', '')[:-5]
        for rid, (ty, t) in rels(owner).items():
            if t not in names: out['missing'].append(name + ' -> ' + t)
    elif name != '[Content_Types].xml' and name not in overrides and name.rsplit('.', 1)[-1].lower() not in defaults:
        out['missing'].append('no type for ' + name)
def titlebox(root):
    for sp in root.iter('{%s}sp' % P):
        ph = sp.find('p:nvSpPr/p:nvPr/p:ph', NS)
        if ph is not None and ph.get('type') in ('title', 'ctrTitle'):
            off = sp.find('p:spPr/a:xfrm/a:off', NS); ext = sp.find('p:spPr/a:xfrm/a:ext', NS)
            if off is not None and ext is not None:
                return [int(off.get('y')) / 12700, int(ext.get('cy')) / 12700]
    return None
pres = 'ppt/presentation.xml'
pr = rels(pres)
root = ET.fromstring(z.read(pres))
sz = root.find('p:sldSz', NS)
out['size'] = [int(sz.get('cx')), int(sz.get('cy'))]
lst = root.find('p:sldIdLst', NS)
for sid in (lst if lst is not None else []):
    part = pr[sid.get('{%s}id' % R)][1]
    sr = rels(part)
    layout = [t for (ty, t) in sr.values() if ty.endswith('/slideLayout')][0]
    lroot = ET.fromstring(z.read(layout))
    master = [t for (ty, t) in rels(layout).values() if ty.endswith('/slideMaster')][0]
    s = ET.fromstring(z.read(part))
    slide = {'layout': lroot.get('type'), 'texts': {}, 'pictures': [],
             'titleBox': titlebox(lroot) or titlebox(ET.fromstring(z.read(master)))}
    for sp in s.iter('{%s}sp' % P):
        ph = sp.find('p:nvSpPr/p:nvPr/p:ph', NS)
        if ph is None: continue
        slide['texts'][ph.get('type', 'obj')] = '\n'.join(''.join(t.text or '' for t in p.iter('{%s}t' % A)) for p in sp.iter('{%s}p' % A))
    for pic in s.iter('{%s}pic' % P):
        x = pic.find('p:spPr/a:xfrm', NS)
        off = x.find('a:off', NS); ext = x.find('a:ext', NS)
        blip = pic.find('p:blipFill/a:blip', NS)
        media = sr[blip.get('{%s}embed' % R)][1]
        slide['pictures'].append({'name': pic.find('p:nvPicPr/p:cNvPr', NS).get('name'),
            'box': [int(off.get('x')) / 12700, int(off.get('y')) / 12700, int(ext.get('cx')) / 12700, int(ext.get('cy')) / 12700],
            'rot': int(x.get('rot', '0')), 'type': overrides.get(media, defaults.get(media.rsplit('.', 1)[-1].lower())),
            'transparent': blip.find('a:clrChange', NS) is not None})
    out['slides'].append(slide)
out['layouts'] = sorted(ET.fromstring(z.read(n)).get('type') or 'cust' for n in names if n.startswith('ppt/slideLayouts/') and n.endswith('.xml'))
out['masters'] = len([n for n in names if n.startswith('ppt/slideMasters/') and n.endswith('.xml')])
out['media'] = len([n for n in names if n.startswith('ppt/media/')])
out['slideParts'] = len([n for n in names if n.startswith('ppt/slides/') and n.endswith('.xml')])
print(json.dumps(out))
)"),
                  {pFile}, pProblem)
        .object();
}

}  // namespace officetest
