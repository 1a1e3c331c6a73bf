/*
 * Builds the data that the export dialog's tests run on and reads the written Word documents back.
 * The QuorvelWorld constructor hooks the message handlers, creates a project and a group and, if
 * asked, lets buildChain fill the database and the ids map from name to ID. The map then leads
 * dialog() to the model it sets. For finished files, readDocuments turns each document into a JSON
 * object through a Python script, and documentTexts, documentTable and storyTexts pick their parts
 * out of that object.
 */
#include "QuorvelWorld.h"

#include "office/kClassMSWord.h"
#include "repository/kfgRecords.h"
#include "support/OfficeTools.h"
#include "support/WordTools.h"
#include "support/TestEnv.h"
#include "util/kMessageWindows.h"
#include "util/kfgConvert.h"
#include "util/kfgSettings.h"

#include <QDate>

#include <stdexcept>

namespace quorveltest {

// Points VIMO_HOME at a new temporary folder for as long as the object lives. The initialiser
// saves the old value before the body overwrites it. The variable belongs to the whole process, so
// nested objects have to end in reverse order, as scopes do.
HomeFolder::HomeFolder() : mPrevious(qgetenv("VIMO_HOME"))
{
    qputenv("VIMO_HOME", vimotest::newTempDir().toLocal8Bit());
}

HomeFolder::~HomeFolder()
{
    qputenv("VIMO_HOME", mPrevious);
}

// The handlers are set before the project is created, so messages from that step are already
// collected. When the base class reports a problem the constructor stops early, with no query,
// project or group set; tests therefore assert that problem() is empty before they use the world.
QuorvelWorld::QuorvelWorld(vimotest::DbBackend pBackend, bool pChain) : vimotest::ProjectWorld(pBackend)
{
    kfgRegisterSystemWindows(&messages, nullptr);
    // The handler keeps a pointer to this object, which is why the destructor has to remove it.
    kfgSetPlainMessageHandler([this](const QString& pText) { plainMessages << pText; });
    if (!problem().isEmpty())
        return;
    // Points into Services and owns nothing, so it is valid only as long as the world.
    Query = &Services.qryMain;
    projectId = project(QStringLiteral("Projeto Compras"));
    groupId = group(projectId, QStringLiteral("Suprimentos"));
    if (pChain)
        bulk([&] { buildChain(); });
}

QuorvelWorld::~QuorvelWorld()
{
    // The destructor's body runs before the members are destroyed, so messages and plainMessages
    // still exist while the handlers are unhooked.
    kfgSetPlainMessageHandler({});
    kfgRegisterSystemWindows(nullptr, nullptr);
}

// Four models are nested from "Cadeia de valor" down to "Compras", and each takes the ID of the
// one before as its last argument, so they must be created in this order. The objects placed in
// them are then refined into the next model down, which links the chain a second way.
void ChainWriter::buildChain()
{
    // The index operator adds an empty entry for an unknown key, so a misspelt name gives an empty
    // ID and no error.
    auto& m = ids;
    m["Cadeia de valor"] = addModel(QStringLiteral("Cadeia de valor"), 20, 1);
    m["Suprimentos"] = addModel(QStringLiteral("Suprimentos"), 20, 2, m["Cadeia de valor"]);
    m["Cenário Compras"] = addModel(QStringLiteral("Cenário Compras"), 20, 3, m["Suprimentos"]);
    m["Compras"] = addModel(QStringLiteral("Compras"), 150, 4, m["Cenário Compras"]);

    // The key has a leading "o" because the model of the same name already holds "Suprimentos" in
    // the map.
    m["oSuprimentos"] = addObject(QStringLiteral("Suprimentos"), 10);
    place(m["oSuprimentos"], m["Cadeia de valor"]);
    refine(m["oSuprimentos"], m["Suprimentos"]);
    // The description is stored with two blanks at either end; a test that compares it has to
    // reckon with them.
    m["Compras e contratos"] = addObject(QStringLiteral("Compras e contratos"), 10,
                                         QStringLiteral("  Cenário de compras de materiais  "));
    place(m["Compras e contratos"], m["Suprimentos"]);
    refine(m["Compras e contratos"], m["Cenário Compras"]);
    m["Processo de compras"] = addObject(QStringLiteral("Processo de compras"), 10,
                                         QStringLiteral("Compra de materiais e serviços"));
    // place returns an ID for this one placement, apart from the object's own. The relate calls
    // below need both, as an object may stand in several models.
    const QString process = place(m["Processo de compras"], m["Cenário Compras"], 300, 100);
    refine(m["Processo de compras"], m["Compras"]);
    m["Planejamento"] = addObject(QStringLiteral("Planejamento"), 10);
    m["Pagamento"] = addObject(QStringLiteral("Pagamento"), 14);
    m["Aviso"] = addObject(QStringLiteral("Aviso"), 180);
    const QString planning = place(m["Planejamento"], m["Cenário Compras"], 100, 100);
    const QString payment = place(m["Pagamento"], m["Cenário Compras"], 500, 100);
    const QString notice = place(m["Aviso"], m["Cenário Compras"], 300, 300);
    // The process is the target of two relations, from "Planejamento" and "Aviso", and the source
    // of one, to "Pagamento".
    relate(m["Planejamento"], m["Processo de compras"], 1, m["Cenário Compras"], planning, process);
    relate(m["Processo de compras"], m["Pagamento"], 1, m["Cenário Compras"], process, payment);
    relate(m["Aviso"], m["Processo de compras"], 1, m["Cenário Compras"], notice, process);

    // The process model's activities, left to right, and what is not an activity.
    m["Solicitar compra"] = addObject(QStringLiteral("Solicitar compra"), 190, QStringLiteral("Registrar a necessidade."));
    m["Aprovar pedido"] = addObject(QStringLiteral("Aprovar pedido"), 11, QStringLiteral("Aprovação\r\npelo gestor"));
    m["Emitir pedido"] = addObject(QStringLiteral("Emitir pedido"), 16);
    m["Cotar"] = addObject(QStringLiteral("Cotar"), 234);
    m["Faturamento"] = addObject(QStringLiteral("Faturamento"), 7);
    // The horizontal position rises by 200 from 100 to 900 at the same height. This sets the
    // left-to-right order, so moving one placement changes the order.
    place(m["Solicitar compra"], m["Compras"], 100, 100);
    place(m["Aprovar pedido"], m["Compras"], 300, 100);
    place(m["Emitir pedido"], m["Compras"], 500, 100);
    place(m["Cotar"], m["Compras"], 700, 100);
    place(m["Faturamento"], m["Compras"], 900, 100);

    // The process object's allocation model.
    m["FAD Processo de compras"] = addModel(QStringLiteral("FAD Processo de compras"), 21, 5, m["Compras"]);
    allocate(m["Processo de compras"], m["FAD Processo de compras"]);
    const QString processFad = m["FAD Processo de compras"];
    struct Related
    {
        const char* Name;
        int Type;
        const char* Column;
        const char* Value;
    };
    // Each row names one free-text column to fill. The name serves both as the object's name and
    // as its key in ids, so two rows must not share one.
    const Related related[] = {
        {"Tempo de ciclo", 111, "FreeText05", "Estratégico"},
        {"Custo por pedido", 111, "FreeText04", "Mensal"},
        {"Fornecedor", 55, "FreeText01", "Cadastro"},
        {"Treinar usuários", 12, "FreeText01", "Impacto Treinamento"},
        {"Novo fluxo", 12, "FreeText01", "Impacto Procedimento"},
        {"Parametrização", 70, "FreeText06", "Racional de configuração"},
    };
    for (const Related& r : related) {
        const QString name = QString::fromUtf8(r.Name);
        m[name] = addObject(name, r.Type);
        setColumn(m[name], QLatin1String(r.Column), QString::fromUtf8(r.Value));
        place(m[name], processFad);
    }
    // Needs the loop to have run, since the object is made there. "Tempo de ciclo" ends up with
    // "Estratégico" in FreeText05, "Semanal" in FreeText04 and a description.
    setColumn(m["Tempo de ciclo"], QStringLiteral("Description"), QStringLiteral("Dias do pedido à entrega"));
    setColumn(m["Tempo de ciclo"], QStringLiteral("FreeText04"), QStringLiteral("Semanal"));

    // The activities' allocation models.
    m["FAD Solicitar"] = addModel(QStringLiteral("FAD Solicitar"), 21, 5, m["Compras"]);
    allocate(m["Solicitar compra"], m["FAD Solicitar"]);
    const QString ask = place(m["Solicitar compra"], m["FAD Solicitar"]);
    m["SAP"] = addObject(QStringLiteral("SAP"), 30);
    // A second object with the same name, hence the separate key. Together with the double
    // placement of the first one below, "SAP" stands three times in this model but comes from two
    // objects.
    m["SAP 2"] = addObject(QStringLiteral("SAP"), 30);
    m["Ariba"] = addObject(QStringLiteral("Ariba"), 30);
    m["ME51N"] = addObject(QStringLiteral("ME51N"), 32);
    m["Comprador"] = addObject(QStringLiteral("Comprador"), 21);
    m["Analista"] = addObject(QStringLiteral("Analista"), 21);
    place(m["SAP"], m["FAD Solicitar"]);
    place(m["SAP"], m["FAD Solicitar"], 300, 300);
    place(m["SAP 2"], m["FAD Solicitar"]);
    place(m["Ariba"], m["FAD Solicitar"]);
    place(m["ME51N"], m["FAD Solicitar"]);
    const QString buyer = place(m["Comprador"], m["FAD Solicitar"]);
    const QString analyst = place(m["Analista"], m["FAD Solicitar"]);
    // "Comprador" is tied to the activity in both directions and "Analista" in one, so code that
    // lists people by relation meets the same person twice.
    relate(m["Comprador"], m["Solicitar compra"], 19, m["FAD Solicitar"], buyer, ask);
    relate(m["Solicitar compra"], m["Comprador"], 19, m["FAD Solicitar"], ask, buyer);
    relate(m["Analista"], m["Solicitar compra"], 19, m["FAD Solicitar"], analyst, ask);

    m["FAD Aprovar"] = addModel(QStringLiteral("FAD Aprovar"), 21, 5, m["Compras"]);
    allocate(m["Aprovar pedido"], m["FAD Aprovar"]);
    place(m["Aprovar pedido"], m["FAD Aprovar"]);
    // The object from the other allocation model is placed again, not a new one. With the object
    // placed below it gives the row "01", "Aprovação em dois níveis", "SAP" that a target test
    // expects.
    place(m["SAP"], m["FAD Aprovar"]);
    m["Aprovação em dois níveis"] = addObject(QStringLiteral("Aprovação em dois níveis"), 70);
    place(m["Aprovação em dois níveis"], m["FAD Aprovar"]);
}

// The layout is set first, then the model, then the chain check, which needs ModelID. Without the
// chain data the ID is left alone and the check is skipped. The dialog receives the address of
// Services, so it should be gone before the world is.
std::unique_ptr<TfrmExportManualQuorvel> QuorvelWorld::dialog()
{
    auto dialog = std::make_unique<TfrmExportManualQuorvel>(&Services);
    dialog->FSetLayout_PDD();
    if (ids.contains(QStringLiteral("Compras"))) {
        dialog->ModelID = ids.value(QStringLiteral("Compras"));
        dialog->FCheckModelChain();
    }
    return dialog;
}

// Each step needs the one before: Word running, then a document, then its page setup. The first
// failure skips the rest and throws, so a test does not go on without a page.
void startWord(TfrmExportManualQuorvel& pDialog)
{
    pDialog.MSWord = std::make_unique<kClassMSWord>();
    if (!pDialog.MSWord->cWord_Start(false) || !pDialog.MSWord->cDocument_New()
        || !pDialog.MSWord->cPageSetup_Quorvel(2.5f, 2.0f, 3.0f, 2.0f, 0.1f, 0.3f))
        throw std::runtime_error("Word");
}

QStringList bodyLines(const TfrmExportManualQuorvel& pDialog)
{
    return wordtest::bodyLines(pDialog.MSWord.get(), false);
}

QList<QJsonObject> readDocuments(const QStringList& pFiles, QString* pProblem)
{
    // The script prints one object per path, in argument order. Walking the body's children keeps
    // paragraphs and tables in document order and drops anything else. "bold" is true if one run
    // is bold, while "size" looks at the first run alone and is null if that run sets none.
    // Headers and footers come from the first section.
    return officetest::pythonEach(QStringLiteral(R"PY(
import json, sys, zipfile
import docx
from docx.table import Table
from docx.text.paragraph import Paragraph

def block(item, parent):
    if item.tag.endswith('}p'):
        p = Paragraph(item, parent)
        runs = p.runs
        return {'kind': 'p', 'text': p.text, 'style': p.style.name if p.style is not None else '',
                'bold': any(r.font.bold for r in runs), 'size': (runs[0].font.size.pt if runs and runs[0].font.size else None),
                'alignment': None if p.alignment is None else int(p.alignment)}
    if item.tag.endswith('}tbl'):
        t = Table(item, parent)
        return {'kind': 't', 'rows': [[c.text for c in r.cells] for r in t.rows]}
    return None

def story(s):
    return {'paragraphs': [p.text for p in s.paragraphs], 'tables': [[[c.text for c in r.cells] for r in t.rows] for t in s.tables]}

def read(path):
    d = docx.Document(path)
    body = [b for b in (block(i, d) for i in d.element.body.iterchildren()) if b is not None]
    s = d.sections[0]
    cp = d.core_properties
    z = zipfile.ZipFile(path)
    custom = []
    if 'docProps/custom.xml' in z.namelist():
        import xml.etree.ElementTree as ET
        for p in ET.fromstring(z.read('docProps/custom.xml')):
            custom.append({'name': p.get('name'), 'value': ''.join(p.itertext())})
    return {'body': body, 'header': story(s.header), 'firstHeader': story(s.first_page_header),
            'footer': story(s.footer), 'firstFooter': story(s.first_page_footer),
            'titlePage': s.different_first_page_header_footer,
            'core': {'title': cp.title, 'subject': cp.subject, 'author': cp.author, 'comments': cp.comments,
                     'keywords': cp.keywords, 'category': cp.category},
            'custom': custom, 'parts': z.namelist(),
            'inlines': len(d.inline_shapes)}

print(json.dumps([read(p) for p in sys.argv[1:]]))
)PY"),
                                  pFiles, QStringLiteral("python-docx"), pProblem);
}

QString today(const char* pFormat)
{
    return QDate::currentDate().toString(QLatin1String(pFormat));
}

// A null style takes every body paragraph; otherwise the style name must match exactly. Empty
// paragraphs stay in the list as empty strings, and text inside tables is not included.
QStringList documentTexts(const QJsonObject& pDocument, const char* pStyle)
{
    QStringList out;
    for (const QJsonValue block : pDocument[QStringLiteral("body")].toArray())
        if (block[QStringLiteral("kind")].toString() == QLatin1String("p")
            && (!pStyle || block[QStringLiteral("style")].toString() == QLatin1String(pStyle))) {
            // A page break at a paragraph's end reads as a line feed.
            QString text = block[QStringLiteral("text")].toString();
            // Only line feeds at the end go: "Título\n\n" becomes "Título", while a break inside
            // the text stays.
            while (text.endsWith(u'\n'))
                text.chop(1);
            out << text;
        }
    return out;
}

QList<QStringList> documentTable(const QJsonObject& pDocument, int pTable)
{
    QList<QStringList> rows;
    int table = 0;
    for (const QJsonValue block : pDocument[QStringLiteral("body")].toArray()) {
        // The counter moves only on tables, because a paragraph ends the condition before table++
        // is reached. For pTable 3, tables 0 to 2 are counted and passed over and the fourth gives
        // its rows. A number past the last table yields an empty list.
        if (block[QStringLiteral("kind")].toString() != QLatin1String("t") || table++ != pTable)
            continue;
        for (const QJsonValue row : block[QStringLiteral("rows")].toArray()) {
            QStringList cells;
            for (const QJsonValue cell : row.toArray())
                cells << cell.toString();
            rows << cells;
        }
    }
    return rows;
}

// Drops only strings of length zero; a text made of blanks stays.
QStringList nonEmpty(const QStringList& pTexts)
{
    QStringList out;
    for (const QString& text : pTexts)
        if (!text.isEmpty())
            out << text;
    return out;
}

// pStory is one of the script's keys: header, firstHeader, footer or firstFooter. Another key
// gives an empty list, not an error. Tables in the story are left out.
QStringList storyTexts(const QJsonObject& pDocument, const char* pStory)
{
    QStringList out;
    for (const QJsonValue line : pDocument[QLatin1String(pStory)][QStringLiteral("paragraphs")].toArray())
        out << line.toString();
    return out;
}

}  // namespace quorveltest
