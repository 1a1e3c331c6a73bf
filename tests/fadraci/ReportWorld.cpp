/*
 * Seeds the repository that the report tests run on and moves the explorer to a chosen node. The
 * constructor writes connector rules, groups, models, objects and relationships first and loads
 * the methodology afterwards, so that it reads the seeded rules. A model added here enters the
 * database, the name-to-id map and the tree together; select() depends on the tree nodes, and
 * source() on the explorer fields that select() fills. A failed insert or load throws, so no test
 * runs on a half-seeded world. Two free functions serve the comparison of written workbooks: one
 * dumps their cells through Python, the other writes a colour in the same notation.
 */
#include "fadraci/ReportWorld.h"

#include "repository/kfgRecords.h"
#include "support/OfficeTools.h"
#include "util/kfgControls.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"

#include <QJsonDocument>

#include <stdexcept>

namespace reporttest {

namespace {

// Throws because gtest's ASSERT macros cannot be used in constructors or in functions that return
// a value, and the seeding runs in both. pWhat becomes the text of the exception and names the
// step that failed.
void worldNeed(bool pDone, const char* pWhat)
{
    if (!pDone)
        throw std::runtime_error(pWhat);
}

}  // namespace

ReportWorld::ReportWorld(vimotest::DbBackend pBackend) : vimotest::ProjectWorld(pBackend)
{
    // Without a usable database nothing is seeded: projectId stays empty and nodes has no entries.
    // Tests therefore check problem() before they use the world.
    if (!problem().isEmpty())
        return;
    // From here on message boxes are recorded in the messages member, until the destructor
    // withdraws it.
    kfgRegisterSystemWindows(&messages, nullptr);
    projectId = project(QStringLiteral("Ventas"));
    repo = repository(projectId);
    groupNorth = group(projectId, QStringLiteral("Grupo Norte"));
    groupSouth = group(projectId, QStringLiteral("Grupo Sur"));
    // The project is the root and the groups hang directly below it. select() works out group and
    // level from this depth, so the shape of the tree must stay as it is.
    QTreeWidgetItem* projectNode = kfgTreeAddNodeID(&tree, nullptr, QStringLiteral("Ventas"), projectId);
    nodes.insert(projectId, projectNode);
    nodes.insert(groupNorth, kfgTreeAddNodeID(&tree, projectNode, QStringLiteral("Grupo Norte"), groupNorth));
    nodes.insert(groupSouth, kfgTreeAddNodeID(&tree, projectNode, QStringLiteral("Grupo Sur"), groupSouth));

    // The three connector types: fixed names and one allocation rule each.
    const struct { int type; const char* name; int model; int origin; int destiny; } types[] = {
        {Ejecuta, "Ejecuta", 21, 11, 23}, {Participa, "Participa", 238, 11, 16}, {Soporta, "Soporta", 237, 30, 11}};
    for (const auto& t : types) {
        exec(QStringLiteral("UPDATE dbConnectorType SET Description = ? WHERE ConnectorType = ?"),
             {QString::fromUtf8(t.name), t.type});
        // The old rules of this connector type go first, so that exactly one is left for the three
        // model types. For Ejecuta that is model type 21 with origin 11 and destiny 23.
        exec(QStringLiteral("DELETE FROM dbModelConnector WHERE ConnectorType = ? AND ModelType IN (21, 237, 238)"), {t.type});
        exec(QStringLiteral("INSERT INTO dbModelConnector (ModelType, ObjectTypeOrigin, ObjectTypeDestiny, ConnectorType)"
                            " VALUES (?, ?, ?, ?)"),
             {t.model, t.origin, t.destiny, t.type});
    }

    // The order inside matters: a parent model comes before its children, because addModel() looks
    // up the parent's node, and objects come before the occurrences and relationships that use
    // their ids.
    bulk([&] {
        const QString alta = addModel(groupNorth, QString(), 1, QStringLiteral("Alta"), 150);
        const QString detalle = addModel(groupNorth, alta, 2, QStringLiteral("Alta detalle"), 20);
        const QString fino = addModel(groupNorth, detalle, 3, QStringLiteral("Alta fino"), 150);
        const QString fadAlta = addModel(groupNorth, alta, 2, QStringLiteral("FAD alta"), 21);
        const QString sipoc = addModel(groupNorth, QString(), 1, QStringLiteral("SIPOC norte"), 238);
        const QString cobro = addModel(groupSouth, QString(), 1, QStringLiteral("Cobro"), 20);
        const QString fadCobro = addModel(groupSouth, QString(), 1, QStringLiteral("FAD cobro"), 237);

        const QString archivar = addObject(QStringLiteral("Archivar"), 11, QStringLiteral("Guarda el pedido"));
        const QString registrar = addObject(QStringLiteral("Registrar pedido"), 11,
                                            QStringLiteral("Registra \"el\" pedido\r\nen el sistema"));
        // A name that begins with an equals sign shows whether a report writes it as text or as a
        // formula; the dump gives the data type of each cell.
        const QString suma = addObject(QStringLiteral("=SUMA(1)"), 16);
        const QString aprobar = addObject(QStringLiteral("Aprobar"), 190);
        const QString sap = addObject(QStringLiteral("SAP"), 30);
        const QString vendedor = addObject(QStringLiteral("Vendedor"), 23);
        const QString analista = addObject(QStringLiteral("Analista"), 23);
        addOccurrence(archivar, alta);
        addOccurrence(registrar, alta);
        addOccurrence(sap, alta);
        addOccurrence(registrar, cobro);
        addOccurrence(suma, detalle);
        addOccurrence(aprobar, fino);
        // relate() also places both ends in the model, so Registrar pedido is passed for FAD alta
        // twice, once for each role.
        relate(registrar, vendedor, Ejecuta, fadAlta);
        relate(registrar, analista, Ejecuta, fadAlta);
        relate(sap, registrar, Soporta, fadCobro);
        relate(aprobar, vendedor, Participa, sipoc);
    });

    AdoQuery* query = &Services.qryMethod;
    kClassMethodology& methodology = Services.Methodology;
    // Must follow the updates of the connector types and rules above, or the methodology would
    // hold the former ones. The chain stops at the first load that fails.
    worldNeed(methodology.cLoadDimensionTypes(query) && methodology.cLoadModelTypes(query)
                  && methodology.cLoadObjectTypes(query) && methodology.cLoadObjectTypeAlternatives(query)
                  && methodology.cLoadConnectorTypes(query) && methodology.cLoadModelObjectRules(query)
                  && methodology.cLoadModelConnectorRules(query),
              "methodology");
    // The explorer only borrows the tree, which is a member of this object; the destructor clears
    // the pointer.
    ExplorerServices.ProcessExplorer.Tree = &tree;
}

// The body of a destructor runs before the members are destroyed, so messages and tree still exist
// while the pointers to them are withdrawn.
ReportWorld::~ReportWorld()
{
    kfgRegisterSystemWindows(nullptr, nullptr);
    ExplorerServices.ProcessExplorer.Tree = nullptr;
}

// pLevel goes into the row only, while the node's depth follows from the parent. The caller keeps
// both in step: 1 directly below a group, one more for each model above.
QString ReportWorld::addModel(const QString& pGroup, const QString& pParent, int pLevel, const QString& pName, int pType)
{
    // The number counts the names stored so far, models and objects together: Alta becomes M1-Alt,
    // and the first object after the seven models O8. Names must be unique across both kinds,
    // since a repeated one replaces its entry without raising the count.
    const QString id = QStringLiteral("M") + QString::number(ids.size() + 1) + u'-' + pName.left(3);
    worldNeed(kfgInsertModel(&Services.qryMain, id, pGroup, pParent, pName, pType, pLevel, QString(),
                             QStringLiteral("tester"), QStringLiteral("box")),
              "model");
    ids.insert(pName, id);
    nodes.insert(id, kfgTreeAddNodeID(&tree, nodes.value(pParent.isEmpty() ? pGroup : pParent), pName, id));
    return id;
}

QString ReportWorld::addObject(const QString& pName, int pType, const QString& pDescription)
{
    const QString id = QStringLiteral("O") + QString::number(ids.size() + 1);
    worldNeed(kfgInsertObject(&Services.qryMain, id, repo, pName, pType, QString(), pDescription,
                              QStringLiteral("tester"), QStringLiteral("box"), 0),
              "object");
    ids.insert(pName, id);
    return id;
}

QString ReportWorld::addOccurrence(const QString& pObject, const QString& pModel)
{
    return occurrence(pObject, pModel);
}

void ReportWorld::relate(const QString& pFrom, const QString& pTo, int pType, const QString& pModel)
{
    // A relationship has no name to be counted by, so its id is built from a new GUID.
    const QString id = QStringLiteral("C") + kfgNewGUID();
    worldNeed(kfgInsertConnector(&Services.qryMain, id, repo, QString(), pType, pFrom, pTo, QStringLiteral("tester"),
                                 QStringLiteral("box")),
              "connector");
    // The connector's occurrence needs the ids of both end occurrences, so these are made first.
    const QString fromOcc = addOccurrence(pFrom, pModel);
    const QString toOcc = addOccurrence(pTo, pModel);
    connectorOcc(id, pModel, fromOcc, toOcc);
}

bool ReportWorld::select(const QString& pId)
{
    QTreeWidgetItem* node = nodes.value(pId);
    // For an unknown id the explorer keeps its former position.
    if (!node)
        return false;
    kClassProcessExplorer& explorer = ExplorerServices.ProcessExplorer;
    explorer.CurrentNode = node;
    explorer.ProjectID = projectId;
    // Cleared first, so that selecting a group or the project does not keep the model chosen
    // before.
    explorer.ModelID.clear();
    int depth = 0;
    for (QTreeWidgetItem* up = node; up->parent(); up = up->parent())
        ++depth;
    QTreeWidgetItem* groupNode = node;
    // Climbs until the parent is the root, which is the group's place. A group stops at once; the
    // project node stays where it is, and its depth of 0 leaves GroupID empty below.
    while (groupNode && groupNode->parent() && groupNode->parent()->parent())
        groupNode = groupNode->parent();
    explorer.GroupID = depth >= 1 ? kfgTreeNodeID(groupNode) : QString();
    // The project gives -2, a group -1 and a model its depth less 2. Alta fino, at depth 4, gets
    // 2, and Alta gets 0.
    explorer.LevelCode = depth == 0 ? -2 : depth == 1 ? -1 : depth - 2;
    if (depth >= 2)
        explorer.ModelID = pId;
    return true;
}

bool ReportWorld::source(TfrmReportScope& pDialog, const QString& pId)
{
    select(pId);
    const kClassProcessExplorer& explorer = ExplorerServices.ProcessExplorer;
    return pDialog.cSetSource(explorer.ProjectID, explorer.GroupID, explorer.LevelCode, explorer.ModelID);
}

QJsonObject dumpWorkbooks(const QStringList& pFiles, int pRows, int pColumns)
{
    // Cells with no value, no solid fill and no bold font are left out of the dump. When rows
    // times columns is at most 16, the workbook is opened read-only and no widths are listed; the
    // default 60 by 30 takes the full path.
    static const QString script = QStringLiteral(R"(
import json, re, sys
import openpyxl
from openpyxl.utils import get_column_letter
rows, cols = int(sys.argv[1]), int(sys.argv[2])
def rgb(c):
    if c is None or c.type != 'rgb' or c.rgb is None:
        return None
    return str(c.rgb)[-6:].upper()
out = {}
for f in sys.argv[3:]:
    # A look at the corner of a large sheet reads it as a stream.
    small = rows * cols <= 16
    wb = openpyxl.load_workbook(f, read_only=small)
    sheets = []
    for ws in wb.worksheets:
        cells = {}
        for row in ws.iter_rows(min_row=1, max_row=min(ws.max_row, rows), max_col=min(ws.max_column, cols)):
            for c in row:
                if getattr(c, 'coordinate', None) is None:
                    continue
                fill = rgb(c.fill.fgColor) if c.fill is not None and c.fill.fill_type == 'solid' else None
                if c.value is None and fill is None and not c.font.b:
                    continue
                value = c.value
                if isinstance(value, str):
                    # The escaped characters of the file format (_x000D_ for a carriage return).
                    value = re.sub(r'_x([0-9A-Fa-f]{4})_', lambda m: chr(int(m.group(1), 16)), value)
                cells[c.coordinate] = {
                    'v': value, 't': c.data_type, 'fill': fill,
                    'font': [c.font.name, c.font.sz, bool(c.font.b), bool(c.font.i), rgb(c.font.color)],
                    'border': [c.border.left.style, rgb(c.border.left.color) if c.border.left.color else None],
                    'wrap': bool(c.alignment.wrap_text), 'h': c.alignment.horizontal, 'vert': c.alignment.vertical}
        widths = {}
        for i in range(1, 0 if small else min(ws.max_column, cols) + 1):
            d = ws.column_dimensions.get(get_column_letter(i))
            widths[get_column_letter(i)] = d.width if d is not None and d.customWidth else None
        sheets.append({'name': ws.title, 'cells': cells, 'widths': widths,
                       'rows': ws.max_row, 'columns': ws.max_column})
    out[f] = sheets
print(json.dumps(out))
)");
    QString problem;
    const QJsonDocument document = officetest::python(
        script, QStringList{QString::number(pRows), QString::number(pColumns)} + pFiles, &problem);
    // A null document means the script gave no JSON. An empty list of files still gives an empty
    // object, which is not null.
    if (document.isNull())
        throw std::runtime_error(problem.toStdString());
    return document.object();
}

QString rgbText(int pColor)
{
    // Red is the lowest byte, so 255 gives FF0000 and 65280 gives 00FF00. Each part is padded to
    // two digits.
    const int r = pColor & 0xFF, g = (pColor >> 8) & 0xFF, b = (pColor >> 16) & 0xFF;
    return QStringLiteral("%1%2%3").arg(r, 2, 16, QLatin1Char('0')).arg(g, 2, 16, QLatin1Char('0'))
        .arg(b, 2, 16, QLatin1Char('0')).toUpper();
}

}  // namespace reporttest
