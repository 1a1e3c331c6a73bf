/*
 * Prepares input for Word tests and turns a document into values they can compare. A document can
 * be looked at in two ways: bodyLines walks the tree that kClassMSWord holds in memory, while
 * readDocx and readDocxs have a Python script read saved files, independently of the program's own
 * classes. startedWord supplies a writer with a new document open, and writePng a picture to place
 * in one.
 */
#include "support/WordTools.h"

#include "platform/office/kDocxDocument.h"
#include "support/OfficeTools.h"

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QPainter>

namespace wordtest {

// A negative pPageSetup leaves out the page setup step. Null means that one of the steps reported
// failure, so callers check the pointer before use.
std::unique_ptr<kClassMSWord> startedWord(int pPageSetup)
{
    auto word = std::make_unique<kClassMSWord>();
    if (!word->cWord_Start(false) || !word->cDocument_New())
        return nullptr;
    if (pPageSetup >= 0 && !word->cPageSetup(pPageSetup))
        return nullptr;
    return word;
}

bool writePng(const QString& pFile, int pWidth, int pHeight, int pDotsPerMeter)
{
    QImage image(pWidth, pHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter must be gone before the image is changed further and saved, hence the inner
        // scope.
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 4));
        // The pen is 4 wide and centred on the outline, so the rectangle is inset to keep the
        // frame inside the image: at a width of 100 the edges run at 2 and 2 + 95 = 97.
        painter.drawRect(2, 2, pWidth - 5, pHeight - 5);
        // The red block lies off centre towards the upper left, so a turned or mirrored picture
        // looks different. At a width of 80 it covers columns 10 to 29.
        painter.fillRect(pWidth / 8, pHeight / 8, pWidth / 4, pHeight / 4, QColor(200, 0, 0));
    }
    // Zero or less keeps the resolution QImage starts with. A value of 3780 is about 96 dots per
    // inch (3780 x 0.0254).
    if (pDotsPerMeter > 0) {
        image.setDotsPerMeterX(pDotsPerMeter);
        image.setDotsPerMeterY(pDotsPerMeter);
    }
    return image.save(pFile, "PNG");
}

QJsonObject readDocx(const QString& pFile, QString* pProblem)
{
    // An empty list becomes an empty object here, as first() needs at least one element.
    const QList<QJsonObject> read = readDocxs({pFile}, pProblem);
    return read.isEmpty() ? QJsonObject() : read.first();
}

// The script prints one array with an object per path, in the order of pFiles. It prints after
// reading them all, so one file that raises an exception leaves no output for the others either.
QList<QJsonObject> readDocxs(const QStringList& pFiles, QString* pProblem)
{
    // python-docx supplies the text, tables, first section and core properties; anchors, fields,
    // bookmarks, links and custom properties come from the XML parts in the zip. Lengths are in
    // points: an offset of 914400 divided by 12700 is 72. Rotation is in degrees: 5400000 / 60000
    // is 90. A null alignment, size or bold means the paragraph or run sets none itself. Fields
    // are gathered from each XML part below word/, so those in headers and footers count too.
    return officetest::pythonEach(QStringLiteral(R"PY(
import json, re, sys, zipfile
import xml.etree.ElementTree as ET
import docx

W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'
WP = '{http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing}'
A = '{http://schemas.openxmlformats.org/drawingml/2006/main}'
def read(path):
    d = docx.Document(path)

    def para(p):
        return {'text': p.text, 'style': p.style.name if p.style is not None else '',
                'alignment': None if p.alignment is None else int(p.alignment),
                'fonts': [r.font.name for r in p.runs], 'sizes': [r.font.size.pt if r.font.size else None for r in p.runs],
                'bold': [r.font.bold for r in p.runs], 'underline': [bool(r.font.underline) for r in p.runs]}

    out = {'paragraphs': [para(p) for p in d.paragraphs],
           'tables': [[[c.text for c in r.cells] for r in t.rows] for t in d.tables]}
    s = d.sections[0]
    out['section'] = {'width': s.page_width.pt, 'height': s.page_height.pt, 'left': s.left_margin.pt,
                      'right': s.right_margin.pt, 'top': s.top_margin.pt, 'bottom': s.bottom_margin.pt,
                      'titlePage': s.different_first_page_header_footer}
    def story(h):
        return {'paragraphs': [p.text for p in h.paragraphs], 'tables': [[[c.text for c in r.cells] for r in t.rows] for t in h.tables]}
    out['header'] = story(s.header); out['footer'] = story(s.footer)
    out['firstHeader'] = story(s.first_page_header); out['firstFooter'] = story(s.first_page_footer)
    cp = d.core_properties
    out['core'] = {'title': cp.title, 'subject': cp.subject, 'author': cp.author, 'keywords': cp.keywords,
                   'comments': cp.comments, 'category': cp.category}
    z = zipfile.ZipFile(path)
    names = z.namelist()
    out['parts'] = names
    app = ET.fromstring(z.read('docProps/app.xml'))
    EP = '{http://schemas.openxmlformats.org/officeDocument/2006/extended-properties}'
    out['app'] = {k: (app.find(EP + k).text if app.find(EP + k) is not None else None) for k in ('Manager', 'Company')}
    out['custom'] = []
    if 'docProps/custom.xml' in names:
        for p in ET.fromstring(z.read('docProps/custom.xml')):
            out['custom'].append({'name': p.get('name'), 'value': ''.join(p.itertext())})
    body = ET.fromstring(z.read('word/document.xml'))
    out['anchors'] = []
    for a in body.iter(WP + 'anchor'):
        ph = a.find(WP + 'positionH'); pv = a.find(WP + 'positionV'); ext = a.find(WP + 'extent')
        xfrm = a.find('.//' + A + 'xfrm')
        out['anchors'].append({'behindDoc': a.get('behindDoc'), 'relH': ph.get('relativeFrom'), 'relV': pv.get('relativeFrom'),
            'left': int(ph.find(WP + 'posOffset').text) / 12700.0, 'top': int(pv.find(WP + 'posOffset').text) / 12700.0,
            'width': int(ext.get('cx')) / 12700.0, 'height': int(ext.get('cy')) / 12700.0,
            'rotation': int(xfrm.get('rot', '0')) / 60000.0, 'clearWhite': a.find('.//' + A + 'clrChange') is not None})
    out['inlines'] = len(list(body.iter(WP + 'inline')))
    out['fields'] = []
    out['bookmarks'] = [b.get(W + 'name') for b in body.iter(W + 'bookmarkStart')]
    for n in names:
        if n.startswith('word/') and n.endswith('.xml'):
            x = ET.fromstring(z.read(n))
            for i in x.iter(W + 'instrText'):
                out['fields'].append({'part': n, 'code': i.text.strip()})
            for f in x.iter(W + 'fldSimple'):
                out['fields'].append({'part': n, 'code': f.get(W + 'instr').strip()})
    out['settings'] = z.read('word/settings.xml').decode('utf-8')
    R = '{http://schemas.openxmlformats.org/officeDocument/2006/relationships}'
    rels = {r.get('Id'): r for r in ET.fromstring(z.read('word/_rels/document.xml.rels'))}
    out['hyperlinks'] = [{'text': ''.join(t.text or '' for t in h.iter(W + 't')),
                          'target': rels[h.get(R + 'id')].get('Target'), 'mode': rels[h.get(R + 'id')].get('TargetMode')}
                         for h in body.iter(W + 'hyperlink')]
    return out

print(json.dumps([read(path) for path in sys.argv[1:]]))
)PY"),
                                  pFiles, QStringLiteral("python-docx"), pProblem);
}

QStringList bodyLines(const kClassMSWord* pWord, bool pPictures)
{
    QStringList lines;
    // A missing writer or tree gives a line of its own, which tells it from a document with an
    // empty body, whose list is empty.
    const kDocxDocument* document = pWord ? pWord->cDocumentTree() : nullptr;
    if (!document)
        return {QStringLiteral("no document")};
    for (const kDocxBlock& block : document->Body) {
        // Cells of all rows go into one line without a mark between rows: a table of two rows, a b
        // and c d, gives "T:a|b|c|d".
        if (block.Table) {
            QStringList cells;
            for (const kDocxRow& row : block.Table->Rows)
                for (const kDocxCell& cell : row.Cells) {
                    // Paragraphs of one cell are joined by a line feed, so a single entry of the
                    // list can span several text lines.
                    QStringList texts;
                    for (const auto& paragraph : cell.Paragraphs)
                        texts << paragraph->cText();
                    cells << texts.join(u'\n');
                }
            lines << QStringLiteral("T:") + cells.join(u'|');
            continue;
        }
        // A block without a table is taken as a paragraph, so Paragraph must be set whenever Table
        // is not.
        const kDocxParagraph& paragraph = *block.Paragraph;
        bool pageBreak = false, picture = false;
        // The flags cover the whole paragraph: two pictures in it still give one PIC, and two page
        // breaks one BREAK.
        for (const kDocxRun& run : paragraph.Runs) {
            pageBreak = pageBreak || run.Kind == kDocxRun::eKind::PageBreak;
            picture = picture || run.Kind == kDocxRun::eKind::Picture;
        }
        // Only these two style names get a mark of their own; a paragraph in Heading3 comes out as
        // "P:" like body text.
        const QString style = paragraph.Format.Style;
        const QString kind = style == QLatin1String("Heading1")   ? QStringLiteral("H1:")
                             : style == QLatin1String("Heading2") ? QStringLiteral("H2:")
                                                                  : QStringLiteral("P:");
        // The order is fixed as text, PIC, BREAK, wherever the runs stand in the paragraph. A
        // Heading1 paragraph "Intro" with a page break before its text gives "H1:Intro" and then
        // "BREAK".
        lines << kind + paragraph.cText();
        if (pPictures && picture)
            lines << QStringLiteral("PIC");
        if (pageBreak)
            lines << QStringLiteral("BREAK");
    }
    return lines;
}

}  // namespace wordtest
