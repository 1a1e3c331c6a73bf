// The structure workbook read and checked as the import dialog has it read: verdicts, counts,
// the rows kept, the message boxes, for workbooks made by openpyxl and by LibreOffice.
#include "excelstructure/WorkbookBooks.h"

#include "support/QtPrintTo.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <iterator>

using wbtest::book;
using wbtest::Reader;

namespace {

// The two verdict texts a label can show. A third state, the empty label, means that the sheet was
// not judged, as for the Models sheet once the Project sheet is rejected.
const QString kAccepted = QStringLiteral("Aprobada");
const QString kRejected = QStringLiteral("Rechazada");

// One expected row of the model table. A model with no group above it has the group "0".
struct ModelRow
{
    const char* name;
    const char* group;
    int type;
};

// One expected row of the object table, in sheet order. The model is an empty string for objects
// that come before any model row.
struct ObjectRow
{
    const char* model;
    const char* name;
    // 1 to 5, from the column holding the name: C is level 1 and G is level 5.
    int level;
    // Derived together with occType from one code in the sheet: "005" is expected as 10 and 5,
    // "146" as 20 and 146, "147 Evento" as 20 and 148, "011" as 11 and 11. Both are 0 when the
    // cell holds no code.
    int type;
    int occType;
    // 0 when the cell is empty or holds no code from 1 to 255: "030 Sub" gives 30, while "999" and
    // the number 7 give 0.
    int sublevel;
    const char* identifier;
    const char* description;
};

// The expected texts hold accents, Greek and Chinese, which fromLatin1 would garble. Keep the
// parentheses in calls: u8 directly before a quote is a C++ literal prefix, not this function.
QString u8(const char* pText)
{
    return QString::fromUtf8(pText);
}

// Compares the whole table in order, so an extra, absent or moved row fails. The sizes are ASSERTs
// to keep the loop inside the table; they leave this helper but not the calling test. The number
// printed with a failure is the row's index from 0.
void expectModels(const kClassVimoImporter& pImporter, const std::vector<ModelRow>& pRows)
{
    ASSERT_EQ(pImporter.ModelCount, static_cast<int>(pRows.size()));
    ASSERT_EQ(pImporter.ModelTable.size(), pRows.size());
    for (size_t i = 0; i < pRows.size(); ++i) {
        const kExcelModelRow& row = pImporter.ModelTable[i];
        EXPECT_EQ(row.Name, u8(pRows[i].name)) << i;
        EXPECT_EQ(row.GroupName, u8(pRows[i].group)) << i;
        EXPECT_EQ(row.ModelType, pRows[i].type) << i;
        // The sheet lists level-one models, so each row must have level 1 and the parent "0".
        EXPECT_EQ(row.ModelLevel, 1) << i;
        EXPECT_EQ(row.ModelIDParent, QStringLiteral("0")) << i;
        EXPECT_TRUE(row.ModelID.isEmpty() && row.GroupID.isEmpty()) << "written by the import only";
    }
}

// Works like expectModels, with the size checks guarding the index. The order matters here because
// an object's place in the tree follows from the levels of the rows before it.
void expectObjects(const kClassVimoImporter& pImporter, const std::vector<ObjectRow>& pRows)
{
    ASSERT_EQ(pImporter.ObjectCount, static_cast<int>(pRows.size()));
    ASSERT_EQ(pImporter.ObjectTable.size(), pRows.size());
    for (size_t i = 0; i < pRows.size(); ++i) {
        const kExcelObjectRow& row = pImporter.ObjectTable[i];
        const ObjectRow& want = pRows[i];
        EXPECT_EQ(row.ModelName, u8(want.model)) << i;
        EXPECT_EQ(row.Name, u8(want.name)) << i;
        EXPECT_EQ(row.Level, want.level) << i;
        EXPECT_EQ(row.ObjectType, want.type) << i;
        EXPECT_EQ(row.ObjectOccType, want.occType) << i;
        EXPECT_EQ(row.SublevelModelType, want.sublevel) << i;
        EXPECT_EQ(row.Identifier, u8(want.identifier)) << i;
        EXPECT_EQ(row.Description, u8(want.description)) << i;
    }
}

// Returns the names in table order and checks along the way that each group carries the name of
// the project read. It uses EXPECT because ASSERT cannot be used in a function that returns a
// value.
QStringList groupNames(const kClassVimoImporter& pImporter)
{
    QStringList names;
    for (const kExcelGroupRow& row : pImporter.GroupTable) {
        names << row.Name;
        EXPECT_EQ(row.ProjectName, pImporter.ProjectRow.Name);
    }
    return names;
}

}  // namespace

// The first three characters decide and the rest is ignored, so "146x" gives 146. The default
// result counts for texts shorter than three characters and for nothing else: "11" returns
// whatever the caller passed, while "000" returns false even with a default of true.
TEST(WorkbookRead, TypeCodeTakesThreeDigitsFrom1To255)
{
    const struct
    {
        const char* text;
        bool defaultResult;
        bool result;
        int code;
    } cases[] = {
        {"011", false, true, 11},
        {"011 Proceso de negocio", false, true, 11},
        {"001", false, true, 1},
        {"255", false, true, 255},
        {"146x", false, true, 146},
        // Fewer than three characters: the caller's default, code 0.
        {"11", false, false, 0},
        {"11", true, true, 0},
        {"", true, true, 0},
        {"7", false, false, 0},
        // Three characters that are no code in range.
        {"000", true, false, 0},
        {"256", false, false, 0},
        {"300", true, false, 0},
        {"999", false, false, 0},
        {"abc", true, false, 0},
        {"+12", false, false, 0},
        {"-12", false, false, 0},
        {" 12", false, false, 0},
        {"1e2", false, false, 0},
        {"$0A", false, false, 0},
        {"12.5", false, false, 0},
        {"١٢٣", false, false, 0},  // digits of another script are no code
    };
    // The code check needs no environment, so a bare importer is enough.
    kClassVimoImporter importer;
    for (const auto& c : cases) {
        // Preset to a value no case expects, so a call that leaves the code unset fails instead of
        // passing as 0.
        int code = -1;
        EXPECT_EQ(importer.FTypeCode(u8(c.text), code, c.defaultResult), c.result) << c.text;
        EXPECT_EQ(code, c.code) << c.text;
    }
}

// One workbook holds the row rules side by side, among them some that are easy to miss. "Po" in
// the model column is too short to start a new model, so "Cerrar pedido" stays under "Captación".
// The name "  Nivel tres  " is trimmed. "Último", typed "abc", is kept with the codes 0 and 0,
// whereas a model with a bad type is dropped. The extra sheet "Notas" is ignored.
TEST(WorkbookRead, MixedCaseAndLanguageWorkbookKeepsEveryRowRule)
{
    Reader r;
    // An ASSERT, because the tables and labels checked below have no meaning after a refused read.
    ASSERT_TRUE(r.read(book(QStringLiteral("mixed.xlsx"))));
    EXPECT_EQ(r.Shown.texts, QStringList());
    EXPECT_EQ(r.Plain.Texts, QStringList());
    EXPECT_EQ(r.Log.cAllTexts(), QStringList());
    kClassVimoImporter& im = r.Importer;
    EXPECT_TRUE(im.ReadyToImport);
    EXPECT_FALSE(im.ExcelStarted) << "Excel is quit before the read returns";
    EXPECT_EQ(im.ProjectCount, 1);
    EXPECT_EQ(im.ProjectRow.Name, u8("Proyecto Ω 采购"));
    // A group named twice is kept once; "0" makes no group.
    EXPECT_EQ(groupNames(im), (QStringList{u8("Ventas Πωλήσεις"), u8("Compras 采购部")}));
    // Checked apart from the names because the importer keeps the count in a field of its own next
    // to the table.
    EXPECT_EQ(im.GroupCount, 2);
    // The model above the first group and the one below the "0" cell stand under "0"; the model on
    // its group's row, and those typed 11 (a number), 300, 000, a word or nothing, are left out.
    expectModels(im, {
                         {"Modelo huérfano", "0", 10},
                         {"Captación", "Ventas Πωλήσεις", 11},
                         {"订单处理", "Compras 采购部", 20},
                         {"Numérico", "Compras 采购部", 101},
                         {"Posventa", "Ventas Πωλήσεις", 10},
                         {"Bajo cero", "0", 50},
                     });
    // Levels 1, 2, 3, 2, 3, 1; a two-character name in C leaves the level to D; two Chinese
    // characters make no name; after a new model row level 2 follows a level-1 object.
    expectObjects(im, {
                          {"Captación", "Recibir pedido", 1, 20, 146, 20, "ID-1", "Descripción Ω"},
                          {"Captación", "Revisar 审查", 2, 10, 5, 0, "", "desc 中文"},
                          {"Captación", "Aprobar", 3, 20, 148, 0, "", ""},
                          {"Captación", "Registrar", 2, 11, 11, 0, "", ""},
                          {"Captación", "Archivar", 3, 0, 0, 30, "", ""},
                          {"Captación", "Entregar", 1, 20, 148, 0, "", ""},
                          {"Captación", "Segundo nivel", 2, 0, 0, 0, "", ""},
                          {"Captación", "Cerrar pedido", 1, 0, 0, 0, "", ""},
                          {"Posventa", "Directo nivel dos", 2, 20, 146, 0, "", ""},
                          {"Posventa", "Nivel tres", 3, 0, 0, 0, "", ""},
                          {"Posventa", "Nivel cuatro", 4, 0, 0, 0, "", ""},
                          {"Posventa", "Nivel cinco Ω", 5, 0, 0, 0, "", ""},
                          {"Posventa", "Último", 1, 0, 0, 0, "", ""},
                      });
    EXPECT_EQ(r.ProjectResult.text(), kAccepted);
    EXPECT_EQ(r.ModelsResult.text(), kAccepted);
    // The three labels show the counts of rows kept, not of rows seen: 6 models remain although
    // the sheet names more.
    EXPECT_EQ(r.Groups.text(), QStringLiteral("2"));
    EXPECT_EQ(r.Models.text(), QStringLiteral("6"));
    EXPECT_EQ(r.Objects.text(), QStringLiteral("13"));
    // The reading's progress stays on the message panel.
    EXPECT_EQ(r.Panel.text(), QStringLiteral("   Leyendo datos del objeto 13"));
}

// The group pass and the model pass each count their own misses over the same Project sheet, so a
// row that is a miss for one can be data for the other. Each row with data starts the count again.
TEST(WorkbookRead, SixteenRowsWithoutDataEndAPass)
{
    Reader r;
    ASSERT_TRUE(r.read(book(QStringLiteral("misses.xlsx"))));
    kClassVimoImporter& im = r.Importer;
    // Model rows are misses of the group pass: G2 after fifteen of them is kept, G3 after
    // sixteen is not, although the model pass still reads its models under its name.
    EXPECT_EQ(groupNames(im), (QStringList{QStringLiteral("G1"), QStringLiteral("G2")}));
    // 15 models under G1, 16 under G2, "Bajo G3" and "Tras quince" make 33. "Tras dieciseis" in
    // row 70 is not among them, because rows 54 to 69 are sixteen empty ones. The ASSERT also
    // guards the fixed indexes used below.
    ASSERT_EQ(im.ModelCount, 33);
    EXPECT_EQ(im.ModelTable[0].GroupName, QStringLiteral("G1"));
    EXPECT_EQ(im.ModelTable[14].Name, QStringLiteral("M15"));
    // Index 15 is the sixteenth model, N01, the first one below the G2 row.
    EXPECT_EQ(im.ModelTable[15].GroupName, QStringLiteral("G2"));
    EXPECT_EQ(im.ModelTable[30].Name, QStringLiteral("N16"));
    EXPECT_EQ(im.ModelTable[31].Name, QStringLiteral("Bajo G3"));
    EXPECT_EQ(im.ModelTable[31].GroupName, QStringLiteral("G3"));
    // Fifteen empty rows, then a model: read; sixteen: the pass has ended.
    EXPECT_EQ(im.ModelTable[32].Name, QStringLiteral("Tras quince"));
    // On the Models sheet a level-one model row is no miss: seven and eight empty rows around it
    // keep the pass going; the object before any model row has no model name.
    expectObjects(im, {
                          {"", "Sin modelo", 1, 0, 0, 0, "", ""},
                          {"", "Tras quince", 1, 0, 0, 0, "", ""},
                          {"Modelo B", "Tras modelo", 1, 0, 0, 0, "", ""},
                      });
    EXPECT_EQ(r.Models.text(), QStringLiteral("33"));
}

// The sheets are judged in order. A rejected Project sheet leaves the Models verdict and the
// counts empty. A rejected Models sheet keeps the accepted Project verdict and its group count but
// shows no object count. Each rejection gives one box, whose text is compared in full.
TEST(WorkbookRead, VerdictsAndMessagesOfRejectedAndBorderWorkbooks)
{
    const QString project = QStringLiteral("Project");
    // An empty message stands for no box at all. In groups70.xlsx the 70 groups fill the table and
    // G001 comes again in row 73, which is accepted because a repeated name takes no new place. In
    // groups71.xlsx the groups start in row 3, so the 71st stands in row 73, the row named in the
    // message.
    const struct
    {
        const char* file;
        bool result;
        QString projectVerdict;
        QString modelsVerdict;
        QString groups;
        QString objects;
        QString message;
    } cases[] = {
        {"titlesonly.xlsx", true, kAccepted, kAccepted, QStringLiteral("1"), QStringLiteral("0"), QString()},
        {"groups70.xlsx", true, kAccepted, kAccepted, QStringLiteral("70"), QStringLiteral("1"), QString()},
        {"nosheetproject.xlsx", false, kRejected, QString(), QString(), QString(),
         u8("ESTRUCTURA DE ARCHIVO MS-EXCEL INVÁLIDA\r\nEl archivo debe tener una hoja llamada\r\nProject")},
        {"nosheetmodels.xlsx", false, kAccepted, kRejected, QStringLiteral("1"), QString(),
         u8("ESTRUCTURA DE ARCHIVO MS-EXCEL INVÁLIDA\r\nEl archivo debe tener una hoja llamada\r\nModels")},
        {"badprojecttitle.xlsx", false, kRejected, QString(), QString(), QString(),
         u8("COLUMNA OBLIGATORIA NO ENCONTRADA\r\nDebe existir una columna en la hoja Proyecto llamada\r\nMODEL TYPE")},
        {"badmodelstitle.xlsx", false, kAccepted, kRejected, QStringLiteral("1"), QString(),
         u8("COLUMNA OBLIGATORIA NO ENCONTRADA\r\nDebe existir una columna en la hoja Modelos llamada\r\nOBJECT SUBLEVEL")},
        {"noproject.xlsx", false, kRejected, QString(), QString(), QString(),
         u8("CÉLULA OBLIGATORIA NO LLENADA\r\nHoja Proyecto\r\nCélula NOMBRE DEL PROYECTO no llenada.")},
        {"nogroup.xlsx", false, kRejected, QString(), QString(), QString(),
         u8("CÉLULA OBLIGATORIA NO LLENADA\r\nHoja Proyecto\r\nCélula NOMBRE DEL GRUPO no llenada.")},
        // The level sequence names the sheet as it is written and the row.
        {"levels13.xlsx", false, kAccepted, kRejected, QStringLiteral("1"), QString(),
         u8("CONSISTENCIA EN EL LLENADO DE DATOS\r\nHoja MODELS\r\nSecuencia de niveles inconsistente.\r\n"
            "Favor verificar datos de la línea 5.")},
        {"firstlevel2.xlsx", false, kAccepted, kRejected, QStringLiteral("1"), QString(),
         u8("CONSISTENCIA EN EL LLENADO DE DATOS\r\nHoja models\r\nSecuencia de niveles inconsistente.\r\n"
            "Favor verificar datos de la línea 3.")},
        // More groups than the table holds: refused whole, naming the limit and the row.
        {"groups71.xlsx", false, kRejected, QString(), QString(), QString(),
         u8("ESTRUCTURA DE ARCHIVO MS-EXCEL INVÁLIDA\r\nHoja Project\r\nSe admiten como máximo 70 grupos.\r\n"
            "Favor verificar datos de la línea 73.")},
    };
    // Shared by all the cases, so a rejected file coming after an accepted one also proves that
    // the old verdicts and counts are wiped.
    Reader r;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(r.read(book(u8(c.file))), c.result);
        EXPECT_EQ(r.Importer.ReadyToImport, c.result);
        EXPECT_FALSE(r.Importer.ExcelStarted);
        EXPECT_EQ(r.ProjectResult.text(), c.projectVerdict);
        EXPECT_EQ(r.ModelsResult.text(), c.modelsVerdict);
        EXPECT_EQ(r.Groups.text(), c.groups);
        EXPECT_EQ(r.Objects.text(), c.objects);
        // Compares the whole list, so a second box fails even when the first has the right text.
        EXPECT_EQ(r.Shown.texts, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(r.Plain.Texts, QStringList());
        EXPECT_EQ(r.Log.cAllTexts(), QStringList());
        EXPECT_LE(r.Importer.GroupCount, kClassVimoImporter::kGroupCapacity);
        EXPECT_EQ(r.Importer.GroupTable.size(), static_cast<size_t>(r.Importer.GroupCount));
    }
}

// Goes through three changes of state on one importer: accepted to accepted, accepted to rejected,
// and accepted to reset.
TEST(WorkbookRead, ASecondReadReplacesTheFirstAndResetClearsTheVerdict)
{
    Reader r;
    ASSERT_TRUE(r.read(book(QStringLiteral("mixed.xlsx"))));
    // This workbook has one group, one model and no object rows, so anything left of the 13
    // objects of the first read would show at once.
    ASSERT_TRUE(r.read(book(QStringLiteral("titlesonly.xlsx"))));
    EXPECT_EQ(r.Importer.ProjectRow.Name, QStringLiteral("Proyecto"));
    EXPECT_EQ(r.Importer.GroupCount, 1);
    EXPECT_EQ(r.Importer.ModelCount, 1);
    EXPECT_EQ(r.Importer.ObjectCount, 0);
    EXPECT_TRUE(r.Importer.ObjectTable.empty());
    EXPECT_EQ(r.Models.text(), QStringLiteral("1"));
    // No object row: the last progress text is the model pass's.
    EXPECT_EQ(r.Panel.text(), QStringLiteral("   Leyendo datos del modelo 1"));

    // A rejected read after an accepted one: not ready, and the import counts start again.
    r.Importer.ImportedGroups = 5;
    EXPECT_FALSE(r.read(book(QStringLiteral("levels13.xlsx"))));
    EXPECT_FALSE(r.Importer.ReadyToImport);
    EXPECT_EQ(r.Importer.ImportedGroups, 0);

    // Makes the importer ready again, so that the reset has a verdict and counts to clear.
    ASSERT_TRUE(r.read(book(QStringLiteral("titlesonly.xlsx"))));
    r.Importer.cReset();
    EXPECT_FALSE(r.Importer.ReadyToImport);
    EXPECT_EQ(r.ProjectResult.text(), QString());
    EXPECT_EQ(r.Objects.text(), QString());
}

// Checks the reading of a workbook that openpyxl did not write. The path is a hand-made .ods, its
// conversion, then the usual read. Titles in both languages and Greek and Chinese names have to
// come through the conversion unchanged.
TEST(WorkbookRead, WorkbookSavedByLibreOfficeFromAnOdsFile)
{
    // An OpenDocument spreadsheet written by hand, turned into .xlsx by LibreOffice headless.
    const QString folder = vimotest::newTempDir();
    QString problem;
    // The script writes the mimetype entry first and uncompressed, as the OpenDocument package
    // format expects. Each row gets an empty first cell, which puts the values in column B and
    // onwards, and the empty first row puts the titles in row 2.
    ASSERT_FALSE(officetest::python(QStringLiteral(R"PY(
import json, os, sys, zipfile
from xml.sax.saxutils import escape
def cell(v):
    if v is None: return '<table:table-cell/>'
    if isinstance(v, int):
        return '<table:table-cell office:value-type="float" office:value="%d"><text:p>%d</text:p></table:table-cell>' % (v, v)
    return '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % escape(v)
def table(name, rows):
    return ('<table:table table:name="%s">' % name + ''.join(
        '<table:table-row>' + ''.join(cell(v) for v in [None] + r) + '</table:table-row>' for r in rows) + '</table:table>')
project = [[], ['NOMBRE DEL PROYECTO', 'GROUP NAME', 'NOMBRE DEL MODELO (NIVEL 1)', 'MODEL TYPE'],
           ['Έργο Calc', 'Grupo Calc'], [None, None, 'Modelo Calc', '011'], [None, None, 'Número', 11]]
models = [[], ['MODEL NAME (LEVEL 1)', 'NOMBRE Y NIVEL DEL OBJETO', None, None, None, None, 'TIPO DE OBJETO',
               'DESCRIPTION', 'IDENTIFICADOR', 'OBJECT SUBLEVEL'],
          ['Modelo Calc'], [None, 'Inicio 开始', None, None, None, None, '005', 'Primera', 'A-1', '020'],
          [None, None, 'Paso dos', None, None, None, 146]]
content = ('<?xml version="1.0" encoding="UTF-8"?><office:document-content '
  'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
  'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
  'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2">'
  '<office:body><office:spreadsheet>' + table('Proyecto', project) + table('Modelos', models) +
  '</office:spreadsheet></office:body></office:document-content>')
manifest = ('<?xml version="1.0" encoding="UTF-8"?><manifest:manifest '
  'xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">'
  '<manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>'
  '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/></manifest:manifest>')
with zipfile.ZipFile(os.path.join(sys.argv[1], 'calc.ods'), 'w') as z:
    z.writestr('mimetype', 'application/vnd.oasis.opendocument.spreadsheet', zipfile.ZIP_STORED)
    z.writestr('META-INF/manifest.xml', manifest, zipfile.ZIP_DEFLATED)
    z.writestr('content.xml', content.encode('utf-8'), zipfile.ZIP_DEFLATED)
print(json.dumps({}))
)PY"),
                                    {folder}, &problem)
                     .isNull())
        << problem.toStdString();
    const QString ods = QDir(folder).filePath(QStringLiteral("calc.ods"));
    // The converted workbook goes to a folder of its own and keeps the base name, so calc.ods
    // becomes out/calc.xlsx.
    const QString out = QDir(folder).filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    // An empty string means that the conversion worked; otherwise the text appears in the failure.
    ASSERT_EQ(officetest::soffice(QStringLiteral("xlsx"), {ods}, out), QString());

    Reader r;
    ASSERT_TRUE(r.read(QDir(out).filePath(QStringLiteral("calc.xlsx"))));
    EXPECT_EQ(r.Shown.texts, QStringList());
    EXPECT_EQ(r.Importer.ProjectRow.Name, u8("Έργο Calc"));
    EXPECT_EQ(groupNames(r.Importer), QStringList{QStringLiteral("Grupo Calc")});
    // The text "011" stays text; the number 11 is two characters and drops its model.
    expectModels(r.Importer, {{"Modelo Calc", "Grupo Calc", 11}});
    // The type of "Paso dos" is the number 146, not a text. Its three digits make a valid code,
    // unlike the 11 above, so numeric cells are accepted when they are long enough.
    expectObjects(r.Importer, {
                                  {"Modelo Calc", "Inicio 开始", 1, 10, 5, 20, "A-1", "Primera"},
                                  {"Modelo Calc", "Paso dos", 2, 20, 146, 0, "", ""},
                              });
}

// The sequences are turned into one workbook each, and all of them are read with the same Reader.
// The Project sheet holds a project and a group without models, which is enough for it to pass, so
// each verdict depends on the Models sheet alone.
TEST(WorkbookRead, LevelRuleOverTheWholeModelsSheet)
{
    // Each sequence is one Models sheet from row 3: a digit is an object at that level, "M" a
    // level-one model row. The rule holds across model rows: they do not reset it.
    const struct
    {
        // Items are separated by single spaces, and the first stands in row 3.
        const char* rows;
        // The row of the first object that breaks the rule, counted as 3 plus the item's index: in
        // "M 1 3" the 3 has index 2 and stands in row 5.
        int rejectedRow;  // 0 when accepted
    } cases[] = {
        {"M 1 2 3 2 3 1", 0},
        {"M 1 2 3 4 5 5 4 1", 0},
        {"M 1 1 2 2 3 1", 0},
        {"M 1 M 2", 0},
        {"M 1 2 M 3", 0},
        {"1 2", 0},
        {"M 1 3", 5},
        {"M 2", 4},
        {"2", 3},
        {"M 1 2 4", 6},
        {"M 1 2 3 1 3", 8},
        {"M 1 M 1 M 3", 8},
        {"M 1 2 3 4 5 M 1 3", 11},
    };
    // Sends the table to the script as JSON, so that the sequences are written down once and the
    // workbooks cannot drift from the expected rows.
    QJsonArray sequences;
    for (const auto& c : cases)
        sequences.append(QString::fromLatin1(c.rows));
    const QString folder = vimotest::newTempDir();
    QString problem;
    ASSERT_FALSE(officetest::python(QStringLiteral(R"PY(
import json, os, sys, openpyxl
for i, rows in enumerate(json.loads(sys.argv[2])):
    wb = openpyxl.Workbook()
    ws = wb.active; ws.title = 'Project'
    for c, t in zip('BCDE', ['PROJECT NAME', 'GROUP NAME', 'MODEL NAME (LEVEL 1)', 'MODEL TYPE']): ws[c + '2'] = t
    ws['B3'] = 'Proyecto'; ws['C3'] = 'Grupo'
    ws = wb.create_sheet('Models')
    for c, t in zip('BCHIJK', ['MODEL NAME (LEVEL 1)', 'OBJECT NAME AND LEVEL', 'OBJECT TYPE', 'DESCRIPTION', 'IDENTIFIER', 'OBJECT SUBLEVEL']): ws[c + '2'] = t
    for r, item in enumerate(rows.split(), start=3):
        if item == 'M': ws.cell(row=r, column=2, value='Modelo %d' % r)
        else: ws.cell(row=r, column=2 + int(item), value='Objeto %d' % r)
    wb.save(os.path.join(sys.argv[1], 'seq%02d.xlsx' % i))
print(json.dumps({}))
)PY"),
                                    {folder, QString::fromUtf8(QJsonDocument(sequences).toJson(QJsonDocument::Compact))},
                                    &problem)
                     .isNull())
        << problem.toStdString();
    Reader r;
    // The index ties a case to its workbook: the script numbers the files in the order of the
    // array, so the case at index 7 reads seq07.xlsx.
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].rows);
        const bool accepted = cases[i].rejectedRow == 0;
        EXPECT_EQ(r.read(QDir(folder).filePath(QStringLiteral("seq%1.xlsx").arg(i, 2, 10, QLatin1Char('0')))), accepted);
        EXPECT_EQ(r.ModelsResult.text(), accepted ? kAccepted : kRejected);
        // Built for every case but compared for rejected ones alone; an accepted sequence has to
        // show no box.
        const QStringList box{u8("CONSISTENCIA EN EL LLENADO DE DATOS\r\nHoja Models\r\nSecuencia de niveles inconsistente.\r\n"
                                 "Favor verificar datos de la línea %1.")
                                  .arg(cases[i].rejectedRow)};
        EXPECT_EQ(r.Shown.texts, accepted ? QStringList() : box);
        if (accepted) {
            const QStringList items = QString::fromLatin1(cases[i].rows).split(QLatin1Char(' '));
            // Every item that is not "M" is one object: "M 1 2 M 3" has five items, two of them
            // model rows, which leaves 3 objects.
            EXPECT_EQ(r.Importer.ObjectCount, items.size() - items.count(QStringLiteral("M")));
        }
    }
}
