/*
 * Reads a written .docx by running an embedded Python script through officetest::python and
 * handing back the JSON object it prints. The script goes through the file twice: python-docx
 * gives the paragraphs, styles and core properties, while zipfile and ElementTree read the raw
 * parts for tables, hyperlinks, company and custom properties. Callers look values up by the
 * script's key names, so a key renamed on one side only gives empty values there, not an error.
 */
#include "manuals/WelboDocument.h"

#include "support/OfficeTools.h"

namespace welbotest {

QJsonObject readManual(const QString& pFile, QString* pProblem)
{
    // The path travels as the script's argument and is not pasted into its text, so a quote or
    // blank in it cannot break the Python. Breaks inside a cell's paragraph and the joints between
    // its paragraphs both come out as a newline.
    const QJsonDocument json = officetest::python(QStringLiteral(R"PY(
import json, sys, zipfile
import xml.etree.ElementTree as ET
import docx

W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'
R = '{http://schemas.openxmlformats.org/officeDocument/2006/relationships}'
path = sys.argv[1]
d = docx.Document(path)
out = {'paragraphs': [{'text': p.text, 'style': p.style.name if p.style is not None else ''} for p in d.paragraphs]}
z = zipfile.ZipFile(path)
names = z.namelist()
out['parts'] = names
body = ET.fromstring(z.read('word/document.xml')).find(W + 'body')
tables = []
def para_text(p):
    return ''.join((x.text or '') if x.tag == W + 't' else '\n' for x in p.iter() if x.tag in (W + 't', W + 'br'))
for t in body.findall(W + 'tbl'):
    rows = [['\n'.join(para_text(p) for p in tc.findall(W + 'p')) for tc in tr.findall(W + 'tc')]
            for tr in t.findall(W + 'tr')]
    fill = None
    shd = t.find('.//' + W + 'tc/' + W + 'tcPr/' + W + 'shd')
    if shd is not None:
        fill = shd.get(W + 'fill')
    tables.append({'rows': rows, 'fill': fill})
out['tables'] = tables
cp = d.core_properties
out['core'] = {'title': cp.title, 'comments': cp.comments, 'author': cp.author}
app = ET.fromstring(z.read('docProps/app.xml'))
EP = '{http://schemas.openxmlformats.org/officeDocument/2006/extended-properties}'
company = app.find(EP + 'Company')
out['company'] = company.text if company is not None else None
out['custom'] = []
if 'docProps/custom.xml' in names:
    for p in ET.fromstring(z.read('docProps/custom.xml')):
        out['custom'].append({'name': p.get('name'), 'value': ''.join(p.itertext())})
rels = {r.get('Id'): r for r in ET.fromstring(z.read('word/_rels/document.xml.rels'))}
out['hyperlinks'] = [{'text': ''.join(t.text or '' for t in h.iter(W + 't')),
                      'target': rels[h.get(R + 'id')].get('Target') if h.get(R + 'id') in rels else None}
                     for h in body.iter(W + 'hyperlink')]
out['marker'] = any(b'Parag-' in z.read(n) for n in names if n.endswith('.xml'))
print(json.dumps(out))
)PY"),
                                                 {pFile}, pProblem);
    // For a null document object() gives an empty QJsonObject, so callers test isEmpty().
    return json.object();
}

}  // namespace welbotest
