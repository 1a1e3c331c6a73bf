/*
 * Builds the project that the Morvaine tests read and gives them dialogs wired to it. The
 * constructor registers the message receivers, loads the methodology types and, unless told
 * otherwise, stores a tree of models, objects and relationships whose ids are kept in a map by
 * fixture name. dialog() takes its source from that map, and the dialog calls back into render()
 * for model pictures, so a world must outlive its dialogs. The free functions start Word for a
 * dialog and read the result, either from the open document or from saved files through a Python
 * script.
 */
#include "MorvaineWorld.h"

#include "export/kClassModelExpoAgent.h"
#include "office/kClassMSWord.h"
#include "repository/kfgRecords.h"
#include "support/OfficeTools.h"
#include "support/WordTools.h"
#include "util/kMessageWindows.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"


#include <stdexcept>

namespace morvainetest {

namespace {

// Throws so that a failed setup step ends the construction at once, rather than leaving a world
// that lacks its types.
void worldCheck(bool pDone, const char* pWhat)
{
    if (!pDone)
        throw std::runtime_error(pWhat);
}

}  // namespace

// When the backend cannot be opened the constructor returns early without throwing. Callers
// therefore have to look at problem() before they ask for a dialog.
MorvaineWorld::MorvaineWorld(vimotest::DbBackend pBackend, bool pChain) : vimotest::ProjectWorld(pBackend)
{
    kfgRegisterSystemWindows(&messages, nullptr);
    // The handler captures this world, so it must be taken back before the world goes away; the
    // destructor does that.
    kfgSetPlainMessageHandler([this](const QString& pText) { plainMessages << pText; });
    if (!problem().isEmpty())
        return;
    Query = &Services.qryMain;
    AdoQuery* query = &Services.qryMethod;
    kClassMethodology& methodology = Services.Methodology;
    // The four loads share one query and run in this order; the first failure stops the rest.
    worldCheck(methodology.cLoadDimensionTypes(query) && methodology.cLoadModelTypes(query)
                   && methodology.cLoadObjectTypes(query) && methodology.cLoadConnectorTypes(query),
               "methodology");
    projectId = project(QStringLiteral("Projeto Vendas"));
    groupId = group(projectId, QStringLiteral("Comercial"));
    // Without the chain only the project and the group exist. ids stays empty, and dialog() then
    // passes an empty model id.
    if (!pChain)
        return;
    bulk([&] {
        // The keys are names for the tests, not always the stored names. Parents are added before
        // their children, since a child needs its parent's id.
        auto& m = ids;
        m["Cadeia"] = addModel(QStringLiteral("Cadeia"), 20, 1);
        m["Macroprocesso X"] = addModel(QStringLiteral("Macroprocesso X"), 231, 2, m["Cadeia"]);
        // The double blank and the trailing line break are there for the name reader to clean up.
        m["Cenário Vendas"] = addModel(QStringLiteral("Cenário  Vendas\r\n"), 231, 3, m["Macroprocesso X"]);
        m["Vendas"] = addModel(QStringLiteral("Vendas"), 150, 4, m["Cenário Vendas"]);

        m["Macro"] = addObject(QStringLiteral("Macro"), 10);
        place(m["Macro"], m["Cadeia"]);
        // ModelIDChild says which model an object opens. Each lower model of the chain has exactly
        // one such object, which is what lets FReadModelInfo name a process object.
        setObject(m["Macro"], QStringLiteral("ModelIDChild"), m["Macroprocesso X"]);
        m["Cenário obj"] = addObject(QStringLiteral("Cenário obj"), 10, QStringLiteral("Vendas ao cliente final"));
        place(m["Cenário obj"], m["Macroprocesso X"]);
        setObject(m["Cenário obj"], QStringLiteral("ModelIDChild"), m["Cenário Vendas"]);
        setObject(m["Cenário obj"], QStringLiteral("FreeText04"), QStringLiteral("Menos retrabalho"));
        m["Processo de vendas"] = addObject(QStringLiteral("Processo de vendas"), 10,
                                            QStringLiteral("Vender <bem> & \"rápido\"\r\nsegunda linha"));
        // The occurrence id is kept because a relationship needs the occurrences at both of its
        // ends, not just the objects.
        const QString processOcc = place(m["Processo de vendas"], m["Cenário Vendas"], 300, 100);
        setObject(m["Processo de vendas"], QStringLiteral("ModelIDChild"), m["Vendas"]);
        setObject(m["Processo de vendas"], QStringLiteral("FreeText05"), QStringLiteral("Configurar a ordem"));
        // Holds a double blank and a control character, both of which the normaliser has to
        // remove.
        setObject(m["Processo de vendas"], QStringLiteral("FreeText06"), QStringLiteral("Treinar  a equipe\x01"));
        // The ampersand must be escaped in a document's XML. The first link has a title, the third
        // has none and the second is not set, so a gap in the numbering is covered too.
        setObject(m["Processo de vendas"], QStringLiteral("Link1"), QStringLiteral("https://example.com/spec?a=1&b=2"));
        setObject(m["Processo de vendas"], QStringLiteral("Link1Title"), QStringLiteral("Especificação"));
        setObject(m["Processo de vendas"], QStringLiteral("Link3"), QStringLiteral("mailto:vendas@example.com"));
        m["Vizinho"] = addObject(QStringLiteral("Vizinho"), 10);
        relate(m["Vizinho"], m["Processo de vendas"], 1, m["Cenário Vendas"],
               place(m["Vizinho"], m["Cenário Vendas"], 100, 100), processOcc);

        m["FAD Cenário"] = addModel(QStringLiteral("FAD Cenário"), 21, 4, m["Macroprocesso X"]);
        // ModelIDAlloc is a second kind of link: the model that details an object, here its
        // indicators, as opposed to the one it opens.
        setObject(m["Cenário obj"], QStringLiteral("ModelIDAlloc"), m["FAD Cenário"]);
        m["Churn"] = addObject(QStringLiteral("Churn"), 111);
        m["Margem"] = addObject(QStringLiteral("Margem"), 111, QStringLiteral("Lucro sobre a receita"));
        setObject(m["Margem"], QStringLiteral("FreeText01"), QStringLiteral("L / R"));
        place(m["Churn"], m["FAD Cenário"], 100, 100);
        place(m["Margem"], m["FAD Cenário"], 100, 300);
        // A second occurrence of the same object, so the indicator table gets three rows from two
        // objects.
        place(m["Margem"], m["FAD Cenário"], 300, 500);

        m["FAD Processo"] = addModel(QStringLiteral("FAD Processo"), 21, 5, m["Cenário Vendas"]);
        setObject(m["Processo de vendas"], QStringLiteral("ModelIDAlloc"), m["FAD Processo"]);
        m["VA01"] = addObject(QStringLiteral("VA01"), 32, QStringLiteral("Criar ordem"));
        m["VA02"] = addObject(QStringLiteral("VA02"), 32);
        // VA02 is placed ahead of VA01, so a reader that merely kept the order of insertion would
        // return the rows the wrong way round.
        place(m["VA02"], m["FAD Processo"], 100, 200);
        place(m["VA01"], m["FAD Processo"], 300, 100);

        const QString bpmn = m["Vendas"];
        m["Registrar pedido"] = addObject(QStringLiteral("Registrar pedido"), 190, QStringLiteral("Pedido\r\ndo cliente"));
        // The break and the blanks in the name must come out as "Aprovar crédito". This step gets
        // no allocated model, which covers the placeholders for systems and screens.
        m["Aprovar crédito"] = addObject(QStringLiteral("Aprovar\r\n  crédito"), 11);
        m["Faturar"] = addObject(QStringLiteral("Faturar"), 16, QStringLiteral("Emitir nota"));
        const QString registerOcc = place(m["Registrar pedido"], bpmn, 300, 100);
        place(m["Aprovar crédito"], bpmn, 500, 100);
        const QString billOcc = place(m["Faturar"], bpmn, 700, 100);
        m["Aloc Registrar"] = addModel(QStringLiteral("Aloc Registrar"), 21, 5, m["Cenário Vendas"]);
        setObject(m["Registrar pedido"], QStringLiteral("ModelIDAlloc"), m["Aloc Registrar"]);
        m["SAP"] = addObject(QStringLiteral("SAP"), 30);
        m["CRM"] = addObject(QStringLiteral("CRM"), 30);
        m["Tela pedido"] = addObject(QStringLiteral("Tela pedido"), 33);
        place(m["SAP"], m["Aloc Registrar"]);
        place(m["CRM"], m["Aloc Registrar"], 300, 100);
        place(m["Tela pedido"], m["Aloc Registrar"], 500, 100);
        m["Aloc Faturar"] = addModel(QStringLiteral("Aloc Faturar"), 21, 5, m["Cenário Vendas"]);
        setObject(m["Faturar"], QStringLiteral("ModelIDAlloc"), m["Aloc Faturar"]);
        place(m["SAP"], m["Aloc Faturar"]);
        // The repeated placement is what makes the systems cell read "SAP, SAP".
        place(m["SAP"], m["Aloc Faturar"], 300, 300);

        // The three outer objects have three different types, 10, 5 and 14, and all must count as
        // interfaces.
        m["Origem A"] = addObject(QStringLiteral("Origem A"), 10);
        m["Origem B"] = addObject(QStringLiteral("Origem B"), 5);
        m["Destino"] = addObject(QStringLiteral("Destino"), 14);
        const QString a = place(m["Origem A"], bpmn, 100, 300);
        const QString b = place(m["Origem B"], bpmn, 100, 500);
        const QString d = place(m["Destino"], bpmn, 900, 300);
        relate(m["Origem A"], m["Registrar pedido"], 1, bpmn, a, registerOcc);
        relate(m["Origem B"], m["Registrar pedido"], 1, bpmn, b, registerOcc);
        relate(m["Faturar"], m["Destino"], 1, bpmn, billOcc, d);
        // Joins an input directly to an output with no step between. It adds one more "Origem A"
        // to the inputs and one more "Destino" to the outputs, hence three against two.
        relate(m["Origem A"], m["Destino"], 1, bpmn, a, d);

        m["FAD 1"] = addModel(QStringLiteral("FAD 1"), 21, 5, bpmn);
        m["FAD 2"] = addModel(QStringLiteral("FAD 2"), 21, 5, bpmn);
        m["Perfil Vendas"] = addObject(QStringLiteral("Perfil Vendas"), 19, QStringLiteral("Acesso\r\nde vendas"));
        m["Perfil Fiscal"] = addObject(QStringLiteral("Perfil Fiscal"), 19);
        const QString r1 = place(m["Registrar pedido"], m["FAD 1"]);
        const QString p1 = place(m["Perfil Vendas"], m["FAD 1"], 300, 100);
        const QString f1 = place(m["Faturar"], m["FAD 1"], 100, 300);
        const QString pf1 = place(m["Perfil Fiscal"], m["FAD 1"], 300, 300);
        // The id is kept because the same relationship is drawn again in "FAD 2" below.
        m["rel Vendas"] = relate(m["Registrar pedido"], m["Perfil Vendas"], 41, m["FAD 1"], r1, p1);
        relate(m["Faturar"], m["Perfil Fiscal"], 41, m["FAD 1"], f1, pf1);
        // Same objects, model and occurrences as the relationship before, only the type differs,
        // so a reader that ignored the type would return a row too many.
        relate(m["Faturar"], m["Perfil Fiscal"], 19, m["FAD 1"], f1, pf1);
        // Adds a second drawing, not a second relationship. It needs its own occurrences, as those
        // made for "FAD 1" belong to that model.
        placeRelation(m["rel Vendas"], m["FAD 2"], place(m["Registrar pedido"], m["FAD 2"]),
                      place(m["Perfil Vendas"], m["FAD 2"], 300, 100));
    });
}

// The body runs before the members are destroyed, so the registered handlers are gone while
// messages and plainMessages still exist.
MorvaineWorld::~MorvaineWorld()
{
    kfgSetPlainMessageHandler({});
    kfgRegisterSystemWindows(nullptr, nullptr);
}

void MorvaineWorld::setColumn(const QString& pTable, const QString& pId, const QString& pColumn, const QVariant& pValue)
{
    // Any table other than dbModel is taken to have ObjectID as its key.
    const QString key = pTable == QLatin1String("dbModel") ? QStringLiteral("ModelID") : QStringLiteral("ObjectID");
    // Names of tables and columns cannot be bound as parameters, so they are put into the text and
    // must come from the test code. The value and the id are bound.
    exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(pTable, pColumn, key), {pValue, pId});
}

// Stands in for the host program's picture export. Each call uses a new agent, so no state passes
// from one picture to the next.
bool MorvaineWorld::render(AdoQuery* pQuery, const QString& pModelID, const QString& pFolder, const QString& pName,
                           const QString& pExtension, int pZoom)
{
    kClassModelExpoAgent agent;
    // Refuses an empty id and the "0" that marks a missing model, both at most one character long.
    if (pModelID.size() <= 1) {
        kfgMessageError(QStringLiteral("Invalid model guid to export"));
        return false;
    }
    // The order matters: the agent needs its query and methodology first, then the folder, then
    // the export. The first step that fails leaves its reason in ResultText, which is reported
    // before false is returned.
    if (!agent.cPrepareClass(pQuery, &Services.Methodology, &icons, &states) || !agent.cPrepareDirectory(pFolder, false)
        || !agent.cExportModelToFile(pModelID, pName + pExtension, pZoom)) {
        kfgMessageError(agent.ResultText);
        return false;
    }
    return true;
}

std::unique_ptr<TfrmExportManualMorvaine> MorvaineWorld::dialog()
{
    auto dialog = std::make_unique<TfrmExportManualMorvaine>(&Services);
    // Captures this world by pointer; the callback is valid only as long as the world lives.
    dialog->OnExportModelImage = [this](AdoQuery* pQuery, const QString& pModelID, const QString& pFolder,
                                        const QString& pName, const QString& pExtension, int pZoom) {
        return render(pQuery, pModelID, pFolder, pName, pExtension, pZoom);
    };
    dialog->cSetSource(projectId, groupId, ids.value(QStringLiteral("Vendas")), 3);
    // Called by hand because the dialog is not shown here, and after cSetSource so that activation
    // finds the source in place.
    dialog->FormActivate();
    return dialog;
}

// Gives the dialog a new Word object with an empty A4 document, replacing any it had. Call it
// before code that writes to or reads from pDialog.MSWord.
void startWord(TfrmExportManualMorvaine& pDialog)
{
    pDialog.MSWord = std::make_unique<kClassMSWord>();
    if (!pDialog.MSWord->cWord_Start(false) || !pDialog.MSWord->cDocument_New() || !pDialog.MSWord->cPageSetup_A4())
        throw std::runtime_error("Word");
}

// Reads the document still open in the dialog; the dialog keeps ownership of the Word object. For
// saved files use readDocuments.
QStringList bodyLines(const TfrmExportManualMorvaine& pDialog)
{
    return wordtest::bodyLines(pDialog.MSWord.get(), true);
}

// One Python run handles all the files and prints a JSON list with one object per file, in the
// order given. The script needs python-docx, whose name is passed along with the files.
QList<QJsonObject> readDocuments(const QStringList& pFiles, QString* pProblem)
{
    // The PY delimiter lets the script contain a quote next to a bracket. Lengths are in points:
    // grid widths are stored in twentieths, so 2000 becomes 100. A paragraph's size is that of its
    // first run, while bold is true if any run is bold. Only external links are listed, and body
    // elements other than paragraphs and tables are dropped. The custom and app properties stay
    // empty when their parts are absent from the package.
    return officetest::pythonEach(QStringLiteral(R"PY(
import json, sys, zipfile
import xml.etree.ElementTree as ET
import docx
from docx.table import Table
from docx.text.paragraph import Paragraph

W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'
R = '{http://schemas.openxmlformats.org/officeDocument/2006/relationships}'

def text_of(el):
    parts = []
    for n in el.iter():
        if n.tag == W + 't':
            parts.append(n.text or '')
        elif n.tag == W + 'tab':
            parts.append('\t')
    return ''.join(parts)

def block(item, parent, rels):
    if item.tag == W + 'p':
        p = Paragraph(item, parent)
        runs = p.runs
        links = [rels[h.get(R + 'id')] for h in item.iter(W + 'hyperlink') if h.get(R + 'id') in rels]
        return {'kind': 'p', 'text': text_of(item), 'style': p.style.name if p.style is not None else '',
                'bold': any(r.font.bold for r in runs),
                'size': (runs[0].font.size.pt if runs and runs[0].font.size else None),
                'indent': (p.paragraph_format.left_indent.pt if p.paragraph_format.left_indent is not None else None),
                'pageBreak': any(b.get(W + 'type') == 'page' for b in item.iter(W + 'br')),
                'pictures': len(list(item.iter('{http://schemas.openxmlformats.org/drawingml/2006/main}blip'))),
                'links': links}
    if item.tag == W + 'tbl':
        t = Table(item, parent)
        grid = [int(g.get(W + 'w')) / 20.0 for g in item.iter(W + 'gridCol')]
        ind = item.find(W + 'tr/' + W + 'trPr/' + W + 'tblInd')
        return {'kind': 't', 'rows': [[c.text for c in r.cells] for r in t.rows], 'grid': grid}
    return None

def story(s):
    return {'paragraphs': [text_of(p._p) for p in s.paragraphs],
            'tables': [[[text_of(c._tc) for c in r.cells] for r in t.rows] for t in s.tables],
            'pictures': len(list(s._element.iter('{http://schemas.openxmlformats.org/drawingml/2006/main}blip')))}

def read(path):
    d = docx.Document(path)
    rels = {r.rId: r.target_ref for r in d.part.rels.values() if r.is_external}
    body = [b for b in (block(i, d, rels) for i in d.element.body.iterchildren()) if b is not None]
    s = d.sections[0]
    cp = d.core_properties
    z = zipfile.ZipFile(path)
    custom = []
    if 'docProps/custom.xml' in z.namelist():
        for p in ET.fromstring(z.read('docProps/custom.xml')):
            custom.append({'name': p.get('name'), 'value': ''.join(p.itertext())})
    app = {}
    if 'docProps/app.xml' in z.namelist():
        for n in ET.fromstring(z.read('docProps/app.xml')):
            app[n.tag.split('}')[-1]] = n.text
    return {'body': body, 'header': story(s.header), 'firstHeader': story(s.first_page_header),
            'footer': story(s.footer), 'firstFooter': story(s.first_page_footer),
            'titlePage': s.different_first_page_header_footer,
            'pageWidth': s.page_width.pt, 'leftMargin': s.left_margin.pt, 'rightMargin': s.right_margin.pt,
            'core': {'title': cp.title, 'subject': cp.subject, 'author': cp.author, 'comments': cp.comments,
                     'keywords': cp.keywords, 'category': cp.category},
            'app': app, 'custom': custom, 'parts': z.namelist()}

print(json.dumps([read(p) for p in sys.argv[1:]]))
)PY"),
                                  pFiles, QStringLiteral("python-docx"), pProblem);
}

}  // namespace morvainetest
