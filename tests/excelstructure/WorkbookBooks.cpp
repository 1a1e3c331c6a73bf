/*
 * Makes the structure workbooks the reading tests need and sets up an importer to read them. The
 * first request for the folder runs one Python script, and later requests in the same process get
 * the same folder back. A test joins a workbook's name to that folder and hands the path to a
 * Reader, which clears its recorders and calls the importer. The verdict then shows in the return
 * value, the labels, the recorded boxes and the importer's tables. The expected texts for a file
 * that cannot be opened are also built here, apart from the importer's own.
 */
#include "excelstructure/WorkbookBooks.h"

#include "support/TestEnv.h"
#include "util/kMessageWindows.h"

#include <gtest/gtest.h>

#include <QDir>

namespace wbtest {

namespace {

// Every structure workbook of the reading tests, written into the folder in argv[1].
const QString FMakeBooks = QStringLiteral(R"PY(
import json, os, sys, openpyxl
d = sys.argv[1]
PT_ES = ['NOMBRE DEL PROYECTO', 'NOMBRE DEL GRUPO', 'NOMBRE DEL MODELO (NIVEL 1)', 'TIPO DE MODELO']
PT_EN = ['PROJECT NAME', 'GROUP NAME', 'MODEL NAME (LEVEL 1)', 'MODEL TYPE']
MT_ES = ['NOMBRE DEL MODELO (NIVEL 1)', 'NOMBRE Y NIVEL DEL OBJETO', None, None, None, None,
         'TIPO DE OBJETO', 'DESCRIPCIÓN', 'IDENTIFICADOR', 'SUBNIVEL DEL OBJETO']
MT_EN = ['MODEL NAME (LEVEL 1)', 'OBJECT NAME AND LEVEL', None, None, None, None,
         'OBJECT TYPE', 'DESCRIPTION', 'IDENTIFIER', 'OBJECT SUBLEVEL']

def put(ws, row, values):
    for i, v in enumerate(values):
        if v is not None:
            ws.cell(row=row, column=2 + i, value=v)

def seq(first, rows):
    return [(first + i, v) for i, v in enumerate(rows)]

def book(name, sheets):
    wb = openpyxl.Workbook()
    wb.remove(wb.active)
    for title, titles, rows in sheets:
        ws = wb.create_sheet(title)
        ws['A1'] = 'Fila libre'
        if titles:
            put(ws, 2, titles)
        for r, values in rows:
            put(ws, r, values)
    wb.save(os.path.join(d, name))

P = seq(3, [['Proyecto', 'Grupo Uno'], [None, None, 'Modelo Uno', '010']])
M = seq(3, [['Modelo Uno'], [None, 'Objeto uno']])

# Mixed case and language in sheet names and titles, every cell rule of the two passes, Greek
# and Chinese names.
book('mixed.xlsx', [
    ('Notas', None, []),
    ('proyecto', ['nombre del proyecto', 'GROUP NAME', '  Model Name (Level 1)  ', 'Tipo de Modelo'], seq(3, [
        ['Proyecto Ω 采购', None, 'Modelo huérfano', '010'],
        [None, 'Ventas Πωλήσεις', 'En la fila del grupo', '010'],
        [None, None, 'Captación', '011 Proceso'],
        [None, None, 'Tipo corto', 11],
        [None, None, 'Tipo alto', '300'],
        [None, None, 'Tipo cero', '000'],
        [None, None, 'Tipo texto', 'Proceso'],
        [None, None, 'Sin tipo'],
        [None, 'Compras 采购部'],
        [None, None, '订单处理', '020'],
        [None, None, 'Numérico', 101],
        [None, 'Ventas Πωλήσεις'],
        [None, None, 'Posventa', '010'],
        [None, '0'],
        [None, None, 'Bajo cero', '050'],
    ])),
    ('Modelos', ['  model name (level 1) ', 'Nombre y nivel del objeto', 'x', None, None, None,
                 'Object Type', 'descripción', 'IDENTIFIER', 'Subnivel del Objeto'], seq(3, [
        ['Captación'],
        [None, 'Recibir pedido', None, None, None, None, '146', 'Descripción Ω', 'ID-1', '020'],
        [None, None, 'Revisar 审查', None, None, None, '005', 'desc 中文'],
        [None, None, None, 'Aprobar', None, None, '147 Evento', None, None, '999'],
        [None, None, 'Registrar', None, None, None, '011', None, None, 7],
        [None, None, None, 'Archivar', None, None, None, None, None, '030 Sub'],
        [None, 'Entregar', None, None, None, None, '148'],
        [None, 'ab', 'Segundo nivel'],
        [None, '采购'],
        ['Po'],
        [None, 'Cerrar pedido'],
        ['Posventa'],
        [None, None, 'Directo nivel dos', None, None, None, '145'],
        [None, None, None, '  Nivel tres  '],
        [None, None, None, None, 'Nivel cuatro'],
        [None, None, None, None, None, 'Nivel cinco Ω'],
        [None, 'Último', None, None, None, None, 'abc'],
    ])),
])

# The 16-row miss: fifteen rows without what a pass reads keep it going, the 16th ends it.
project = [(3, ['Proyecto', 'G1'])]
project += [(4 + i, [None, None, 'M%02d' % (i + 1), '010']) for i in range(15)]
project += [(19, [None, 'G2'])]
project += [(20 + i, [None, None, 'N%02d' % (i + 1), '010']) for i in range(16)]
project += [(36, [None, 'G3']), (37, [None, None, 'Bajo G3', '010']),
            (53, [None, None, 'Tras quince', '010']), (70, [None, None, 'Tras dieciseis', '010'])]
models = [(3, [None, 'Sin modelo']), (19, [None, 'Tras quince']), (28, ['Modelo B']),
          (36, [None, 'Tras modelo']), (53, [None, 'Perdido'])]
book('misses.xlsx', [('Project', PT_EN, project), ('Models', MT_EN, models)])

book('titlesonly.xlsx', [('PROYECTO', PT_ES, P), ('Modelos', MT_ES, [])])
book('levels13.xlsx', [('Project', PT_EN, P), ('MODELS', MT_EN, seq(3, [
    ['Modelo Uno'], [None, 'Uno'], [None, None, None, 'Tres']]))])
book('firstlevel2.xlsx', [('Proyecto', PT_ES, P), ('models', MT_EN, seq(3, [[None, None, 'Dos']]))])
book('groups70.xlsx', [('Project', PT_EN, [(3, ['Proyecto'])]
                        + [(3 + i, [None, 'G%03d' % (i + 1)]) for i in range(70)]
                        + [(73, [None, 'G001']), (74, [None, None, 'Modelo', '010'])]), ('Models', MT_EN, M)])
book('groups71.xlsx', [('Project', PT_EN, [(3, ['Proyecto'])]
                        + [(3 + i, [None, 'G%03d' % (i + 1)]) for i in range(71)]), ('Models', MT_EN, M)])
book('nosheetproject.xlsx', [('Proyectos', PT_ES, P), ('Models', MT_EN, M)])
book('nosheetmodels.xlsx', [('Project', PT_EN, P), ('Modelo', MT_EN, M)])
book('badprojecttitle.xlsx', [('Project', PT_EN[:3] + ['TYPE'], P), ('Models', MT_EN, M)])
book('badmodelstitle.xlsx', [('Project', PT_EN, P), ('Models', MT_EN[:9], M)])
book('noproject.xlsx', [('Project', PT_EN, [(4, ['Proyecto', 'Grupo Uno'])]), ('Models', MT_EN, M)])
book('nogroup.xlsx', [('Project', PT_EN, seq(3, [['Proyecto', '0'], [None, None, 'Modelo', '010']])),
                      ('Models', MT_EN, M)])
print(json.dumps(sorted(os.listdir(d))))
)PY");

// A failed script is reported with ADD_FAILURE because the ASSERT macros need a function returning
// void. The folder is returned even then, so the tests go on and their own reads of the absent
// workbooks fail as well.
QString makeBooks()
{
    const QString folder = vimotest::newTempDir();
    QString problem;
    if (officetest::python(FMakeBooks, {folder}, &problem).isNull())
        ADD_FAILURE() << problem.toStdString();
    return folder;
}

}  // namespace

// The local static runs makeBooks once, at the first call. Tests share the workbooks, so none may
// change or delete them. If the script fails, the failure is reported in the test that called
// first, and it is not run again.
const QString& books()
{
    static const QString folder = makeBooks();
    return folder;
}

// Builds the path without checking that the workbook exists: a misspelt name shows up as a refused
// read.
QString book(const QString& pName)
{
    return QDir(books()).filePath(pName);
}

// The labels are widgets, so a QApplication must exist before a Reader is made. No query is bound
// at this point; a test that wants a repository behind the importer calls bind afterwards.
Reader::Reader()
{
    kfgRegisterSystemWindows(&Shown, nullptr);
    Importer.cSetEnvironment(nullptr, nullptr, &Panel);
    // The importer receives addresses of members declared before it, so they are built earlier and
    // destroyed later than the importer itself.
    Importer.cSetSourceDisplay(&ProjectResult, &ModelsResult, &Groups, &Models, &Objects);
    Importer.cSetUser(QStringLiteral("Administrador"), QStringLiteral("PC-TEST"));
    // Comes after the labels are bound, so that the reset reaches them: it leaves the importer not
    // ready and the verdicts empty.
    Importer.cReset();
}

Reader::~Reader()
{
    // Runs while Shown still exists, since members are destroyed after the destructor's body.
    // Without it the registered pointer would outlast the recorder.
    kfgRegisterSystemWindows(nullptr, nullptr);
}

// Keeps the panel by passing it again. The five result labels are not bound anew and go on showing
// verdicts. The query has to outlive the reads, so tests declare its owner before the Reader.
void Reader::bind(AdoQuery* pQuery)
{
    Importer.cSetEnvironment(pQuery, nullptr, &Panel);
    Importer.cSetUser(QStringLiteral("Administrador"), QStringLiteral("PC-TEST"));
}

// Clears the three recorders so that what they hold afterwards belongs to this file alone. Labels,
// counts and tables are left to the importer, and the tests that reuse one Reader check that it
// renews them.
bool Reader::read(const QString& pFile)
{
    Shown.texts.clear();
    Plain.Texts.clear();
    Log.cClear();
    return Importer.cReadWorkbook(pFile);
}

// Defined before the two texts built from it, because initialisation within one source file
// follows the order of definition.
const QString kOpenHeading = QStringLiteral("ERROR AL INTENTAR ABRIR ARCHIVO MS-EXCEL\r\n");
const QString kMissing = kOpenHeading + QStringLiteral("Archivo MS-Excel no encontrado");
const QString kUnreadable = kOpenHeading + QStringLiteral("Error al intentar abrir archivo MS-Excel");

// For "a.xlsx" the second line ends in "no encontrado:" and the third is "a.xlsx". An empty name
// leaves the text ending after the line break.
QString missingFile(const QString& pFile)
{
    return kMissing + QStringLiteral(":\r\n") + pFile;
}

// Expected when the path exists as a file but cannot be opened as a workbook.
QString unreadableFile(const QString& pFile)
{
    return kUnreadable + QStringLiteral(":\r\n") + pFile;
}

}  // namespace wbtest
