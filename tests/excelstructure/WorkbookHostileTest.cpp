// Files that are no structure workbook, and workbooks mutated at random from a valid one: the
// reading refuses them with its one message, leaves Excel quit and writes nothing.
#include "excelstructure/WorkbookBooks.h"

#include "support/ProjectWorld.h"
#include "support/RepositoryDump.h"
#include "support/QtPrintTo.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

using wbtest::Reader;

namespace {

// Writes valid.xlsx first and derives most of the ZIP cases from it. Cutting it to two thirds
// loses the ZIP central directory, which stands at the end. For the oversized case only the
// uncompressed size in the central directory entries of the worksheets is overwritten, so the
// compressed data stays as it was. The valid workbook has titles, a project and a group but no
// model or object rows, and still has to be accepted.
const QString FMakeHostile = QStringLiteral(R"PY(
import json, os, struct, sys, zipfile, openpyxl
d = sys.argv[1]
def p(name): return os.path.join(d, name)
wb = openpyxl.Workbook()
wb.active.title = 'Project'
for c, t in zip('BCDE', ['PROJECT NAME', 'GROUP NAME', 'MODEL NAME (LEVEL 1)', 'MODEL TYPE']): wb.active[c + '2'] = t
wb.active['B3'] = 'Proyecto'; wb.active['C3'] = 'Grupo'
ws = wb.create_sheet('Models')
for c, t in zip('BCHIJK', ['MODEL NAME (LEVEL 1)', 'OBJECT NAME AND LEVEL', 'OBJECT TYPE', 'DESCRIPTION', 'IDENTIFIER', 'OBJECT SUBLEVEL']): ws[c + '2'] = t
wb.save(p('valid.xlsx'))
raw = open(p('valid.xlsx'), 'rb').read()
open(p('plain.xlsx'), 'w').write('PROJECT NAME;GROUP NAME\nProyecto;Grupo\n')
open(p('old.xls'), 'wb').write(bytes.fromhex('D0CF11E0A1B11AE1') + bytes(4096))
open(p('empty.xlsx'), 'wb').close()
open(p('truncated.xlsx'), 'wb').write(raw[:len(raw) * 2 // 3])
with zipfile.ZipFile(p('document.xlsx'), 'w') as z:
    z.writestr('[Content_Types].xml', '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>')
    z.writestr('word/document.xml', '<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"/>')
# A worksheet that says it inflates to 2 GiB: refused before anything is inflated.
data = bytearray(raw)
i = data.find(b'PK\x01\x02')
while i >= 0:
    name_len = struct.unpack_from('<H', data, i + 28)[0]
    if data[i + 46:i + 46 + name_len].startswith(b'xl/worksheets/'):
        struct.pack_into('<I', data, i + 24, 0x7FFFFFFF)
    i = data.find(b'PK\x01\x02', i + 4)
open(p('oversized.xlsx'), 'wb').write(bytes(data))
os.mkdir(p('folder.xlsx'))
parts = {}
with zipfile.ZipFile(p('valid.xlsx')) as z:
    for n in z.namelist(): parts[n] = z.read(n)
# Both worksheet entries name the first worksheet's part; an entry named outside the package.
rels = parts['xl/_rels/workbook.xml.rels'].decode().replace('worksheets/sheet2.xml', 'worksheets/sheet1.xml')
with zipfile.ZipFile(p('twice.xlsx'), 'w', zipfile.ZIP_DEFLATED) as z:
    for n, b in parts.items(): z.writestr(n, rels.encode() if n == 'xl/_rels/workbook.xml.rels' else b)
with zipfile.ZipFile(p('outside.xlsx'), 'w', zipfile.ZIP_DEFLATED) as z:
    for n, b in parts.items(): z.writestr(n, b)
    z.writestr(zipfile.ZipInfo('xl\\..\\..\\evil.xml'), b'<evil/>')
print(json.dumps(sorted(os.listdir(d))))
)PY");

// The same valid workbook mutated in three ways, with a fixed seed: cells, sheet names and rows
// changed through openpyxl; bytes of one XML part changed and the package rebuilt; bytes of the
// file itself changed or cut.
const QString FMakeMutants = QStringLiteral(R"PY(
import json, os, random, sys, zipfile, openpyxl
d = sys.argv[1]; count = int(sys.argv[2])
rng = random.Random(20261218)
wb = openpyxl.Workbook()
ws = wb.active; ws.title = 'Proyecto'
for c, t in zip('BCDE', ['NOMBRE DEL PROYECTO', 'GROUP NAME', 'MODEL NAME (LEVEL 1)', 'TIPO DE MODELO']): ws[c + '2'] = t
ws['B3'] = 'Proyecto Ω'
row = 3
for g in range(4):
    ws.cell(row=row, column=3, value='Grupo %d 采购' % g); row += 1
    for m in range(3):
        ws.cell(row=row, column=4, value='Modelo %d.%d' % (g, m)); ws.cell(row=row, column=5, value='0%d0' % (m + 1)); row += 1
ws = wb.create_sheet('Models')
for c, t in zip('BCHIJK', ['MODEL NAME (LEVEL 1)', 'NOMBRE Y NIVEL DEL OBJETO', 'OBJECT TYPE', 'DESCRIPCIÓN', 'IDENTIFIER', 'OBJECT SUBLEVEL']): ws[c + '2'] = t
row = 3
for g in range(4):
    for m in range(3):
        ws.cell(row=row, column=2, value='Modelo %d.%d' % (g, m)); row += 1
        for level in [1, 2, 3, 2, 3, 4, 5, 1]:
            ws.cell(row=row, column=2 + level, value='Objeto %d' % row)
            ws.cell(row=row, column=8, value=rng.choice(['005', '146', '147', '011', '']))
            ws.cell(row=row, column=11, value=rng.choice(['020', '', '999']))
            row += 1
base = os.path.join(d, 'base.xlsx'); wb.save(base)
raw = open(base, 'rb').read()
with zipfile.ZipFile(base) as z:
    parts = {n: z.read(n) for n in z.namelist()}
POOL = ['', '0', '011', '11', '300', '000', '255', 'ab', 'abc', '采购部', 'ΩΩΩ', ' \t abc \n', 'A' * 5000, 5, 146, 3.5,
        True, '=1+1', 'NOMBRE DEL GRUPO', 'PROJECT NAME', 'Modelo 1.1', 'Objeto', '147 x']
for i in range(count):
    name = os.path.join(d, 'mutant%03d.xlsx' % i)
    kind = i % 3
    if kind == 0:
        wb = openpyxl.load_workbook(base)
        for _ in range(rng.randint(1, 6)):
            op = rng.random()
            sheets = wb.worksheets
            if op < 0.75:
                rng.choice(sheets).cell(row=rng.randint(1, 60), column=rng.randint(1, 12), value=rng.choice(POOL))
            elif op < 0.85:
                rng.choice(sheets).title = rng.choice(['Project', 'Proyecto', 'Models', 'MODELOS', 'Hoja', 'models '])
            elif op < 0.93:
                rng.choice(sheets).insert_rows(rng.randint(2, 40), rng.randint(1, 20))
            elif len(sheets) > 1:
                wb.remove(rng.choice(sheets))
        wb.save(name)
    elif kind == 1:
        part = rng.choice(sorted(n for n in parts if n.endswith('.xml') or n.endswith('.rels')))
        data = bytearray(parts[part])
        for _ in range(rng.randint(1, 4)):
            pos = rng.randrange(len(data))
            m = rng.random()
            if m < 0.4:
                data[pos] = rng.randrange(256)
            elif m < 0.7:
                del data[pos:pos + rng.randint(1, 50)]
            else:
                start = rng.randrange(len(data))
                data[pos:pos] = data[start:start + rng.randint(1, 200)]
        with zipfile.ZipFile(name, 'w', zipfile.ZIP_DEFLATED) as z:
            for n, b in parts.items():
                z.writestr(n, bytes(data) if n == part else b)
    else:
        data = bytearray(raw)
        for _ in range(rng.randint(1, 8)):
            data[rng.randrange(len(data))] = rng.randrange(256)
        if rng.random() < 0.3:
            data = data[:rng.randrange(len(data))]
        open(name, 'wb').write(bytes(data))
print(json.dumps({}))
)PY");

}  // namespace

// Each case must give false, exactly one box with the expected text, empty labels and zero counts.
// The repository and the folder are compared once, after all cases, so a difference there does not
// tell which file caused it.
TEST(WorkbookHostile, FilesThatAreNoWorkbookGetTheOpenMessageAndWriteNothing)
{
    // Declared before the Reader, and so destroyed after it, because the importer is bound to a
    // query owned by this object.
    vimotest::ProjectWorld world;
    ASSERT_EQ(world.problem(), QString());
    // Puts a project in the repository before the dump is taken, so the comparison also covers
    // existing data.
    world.project(QStringLiteral("Existente"));
    const QString folder = vimotest::newTempDir();
    QString problem;
    // Stops the test here on failure: without the files every case would get the "not found" text
    // and hide the real cause.
    ASSERT_FALSE(officetest::python(FMakeHostile, {folder}, &problem).isNull()) << problem.toStdString();
    const auto file = [&](const char* pName) { return QDir(folder).filePath(QString::fromLatin1(pName)); };
    // The first three cases have no file to open: an absent name, a directory with a workbook's
    // extension and an empty path. They expect the "not found" text. The others exist as files and
    // expect the "cannot open" text, whatever their defect.
    const struct
    {
        QString file;
        QString message;
    } cases[] = {
        {file("absent.xlsx"), wbtest::missingFile(file("absent.xlsx"))},
        {file("folder.xlsx"), wbtest::missingFile(file("folder.xlsx"))},
        {QString(), wbtest::missingFile(QString())},
        {file("plain.xlsx"), wbtest::unreadableFile(file("plain.xlsx"))},
        {file("old.xls"), wbtest::unreadableFile(file("old.xls"))},
        {file("empty.xlsx"), wbtest::unreadableFile(file("empty.xlsx"))},
        {file("truncated.xlsx"), wbtest::unreadableFile(file("truncated.xlsx"))},
        {file("document.xlsx"), wbtest::unreadableFile(file("document.xlsx"))},
        {file("oversized.xlsx"), wbtest::unreadableFile(file("oversized.xlsx"))},
        {file("twice.xlsx"), wbtest::unreadableFile(file("twice.xlsx"))},
        {file("outside.xlsx"), wbtest::unreadableFile(file("outside.xlsx"))},
    };
    // Taken after the project and the files are made, so that only changes caused by the reads can
    // show.
    const QString before = vimotest::dumpRepository(world.connection().database());
    const QStringList files = officetest::filesIn(folder);
    // One Reader serves all the cases, so something left behind by one refusal would show in the
    // next.
    Reader r;
    r.bind(&world.Services.qryAux2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        EXPECT_FALSE(r.read(c.file));
        // One box, the importer's own: none from the workbook object.
        EXPECT_EQ(r.Shown.texts, QStringList{c.message});
        EXPECT_EQ(r.Plain.Texts, QStringList());
        EXPECT_EQ(r.Log.cAllTexts(), QStringList());
        // A refusal at opening has to end Excel too, just as a completed read does.
        EXPECT_FALSE(r.Importer.ExcelStarted);
        EXPECT_FALSE(r.Importer.ReadyToImport);
        // A refused file gets no verdict at all, not even the rejected one: neither sheet was
        // judged.
        for (QLabel* label : {&r.ProjectResult, &r.ModelsResult, &r.Groups, &r.Models, &r.Objects})
            EXPECT_EQ(label->text(), QString());
        // Adding the four counts makes one check of them, so a failure shows the sum and not which
        // count was wrong.
        EXPECT_EQ(r.Importer.ProjectCount + r.Importer.GroupCount + r.Importer.ModelCount + r.Importer.ObjectCount, 0);
    }
    EXPECT_EQ(vimotest::dumpRepository(world.connection().database()), before);
    // Shows a file created, or one removed, next to the workbooks during the reads.
    EXPECT_EQ(officetest::filesIn(folder), files);
    // The base the files were made from is sound.
    EXPECT_TRUE(r.read(file("valid.xlsx")));
}

// No mutant has a fixed expected verdict. The test checks what must hold for any outcome, then
// checks the kept rows of the accepted ones, and at the end makes sure that the mutants were
// varied enough to mean something.
TEST(WorkbookHostile, MutatedWorkbooksReadWithoutCrashOrWrite)
{
    vimotest::ProjectWorld world;
    ASSERT_EQ(world.problem(), QString());
    world.project(QStringLiteral("Existente"));
    const QString folder = vimotest::newTempDir();
    // Goes to the script as its second argument and also drives the loop below. The script picks
    // the kind of mutation by the index modulo 3, so 300 gives 100 mutants of each kind.
    constexpr int kMutants = 300;
    QString problem;
    ASSERT_FALSE(officetest::python(FMakeMutants, {folder, QString::number(kMutants)}, &problem).isNull())
        << problem.toStdString();
    const QString before = vimotest::dumpRepository(world.connection().database());
    const QStringList files = officetest::filesIn(folder);

    Reader r;
    r.bind(&world.Services.qryAux2);
    // The unchanged base must be accepted first; otherwise refusals of the mutants would say
    // nothing about the mutations.
    ASSERT_TRUE(r.read(QDir(folder).filePath(QStringLiteral("base.xlsx"))));
    // 4 groups with 3 models each and 8 objects per model make 96. The levels 1, 2, 3, 2, 3, 4, 5,
    // 1 repeat for each model and never go down by more than one step at a time.
    ASSERT_EQ(r.Importer.ObjectCount, 96);
    int accepted = 0;
    int refusedAtOpen = 0;
    for (int i = 0; i < kMutants; ++i) {
        // Index 7 gives mutant007.xlsx, matching the script's %03d.
        const QString file = QDir(folder).filePath(QStringLiteral("mutant%1.xlsx").arg(i, 3, 10, QLatin1Char('0')));
        SCOPED_TRACE(file.toStdString());
        const bool ready = r.read(file);
        const kClassVimoImporter& im = r.Importer;
        // These checks are ASSERTs, so the test stops at the first mutant that breaks one, and the
        // trace names its file.
        ASSERT_EQ(ready, im.ReadyToImport);
        ASSERT_FALSE(im.ExcelStarted);
        ASSERT_LE(r.Shown.texts.size(), 1) << "at most one box per read";
        ASSERT_EQ(r.Plain.Texts, QStringList());
        ASSERT_EQ(r.Log.cAllTexts(), QStringList());
        // The group limit and the match between counts and table sizes are checked before the
        // verdict is looked at, so they must hold after a refused read as well.
        ASSERT_LE(im.GroupCount, kClassVimoImporter::kGroupCapacity);
        ASSERT_EQ(im.GroupTable.size(), static_cast<size_t>(im.GroupCount));
        ASSERT_EQ(im.ModelTable.size(), static_cast<size_t>(im.ModelCount));
        ASSERT_EQ(im.ObjectTable.size(), static_cast<size_t>(im.ObjectCount));
        // The heading tells a refusal at opening from one over the contents, whose boxes begin
        // with other headings. The test for an empty list comes first because texts[0] needs an
        // element.
        if (!r.Shown.texts.isEmpty() && r.Shown.texts[0].startsWith(wbtest::kOpenHeading))
            ++refusedAtOpen;
        // From here on the rows are those an import would use, so the stricter checks apply to
        // accepted mutants alone.
        if (!ready)
            continue;
        ++accepted;
        EXPECT_EQ(r.ProjectResult.text(), QStringLiteral("Aprobada"));
        EXPECT_EQ(r.ModelsResult.text(), QStringLiteral("Aprobada"));
        EXPECT_TRUE(r.Shown.texts.isEmpty());
        // Starting at 0 forces the first object to level 1, since the check below allows at most
        // the preceding level plus one.
        int preceding = 0;
        for (const kExcelObjectRow& row : im.ObjectTable) {
            ASSERT_GE(row.Level, 1);
            // A level may fall by any amount but rise by one at most: 3 then 1 passes, 1 then 3
            // fails because 3 is above 2. The value carries over from one model's objects to the
            // next model's.
            ASSERT_LE(row.Level, preceding + 1);
            // QString counts UTF-16 units, so a name of three Chinese characters such as 采购部 from
            // the mutation pool is long enough.
            ASSERT_GE(row.Name.size(), 3);
            // 0 is allowed for an object, whose row is kept when its type cell holds no code.
            // Models below start at 1, because a model without a valid code is left out of the
            // table.
            ASSERT_TRUE(row.ObjectType >= 0 && row.ObjectType <= 255);
            ASSERT_TRUE(row.SublevelModelType >= 0 && row.SublevelModelType <= 255);
            preceding = row.Level;
        }
        for (const kExcelModelRow& row : im.ModelTable)
            ASSERT_TRUE(row.ModelType >= 1 && row.ModelType <= 255);
    }
    // The mutants reach both the reading of the sheets and the refusal of the file.
    EXPECT_GT(accepted, 20);
    // Both counters need more than 20, so that a generator whose files were nearly all accepted,
    // or nearly all unopenable, fails the test.
    EXPECT_GT(refusedAtOpen, 20);
    // An accepted mutant shows no box, so no file is counted twice. A sum below 300 therefore
    // means that at least one mutant opened and was then rejected for its contents.
    EXPECT_LT(accepted + refusedAtOpen, kMutants);
    // Covers the base and all the mutants together, accepted ones included: reading alone must not
    // import anything.
    EXPECT_EQ(vimotest::dumpRepository(world.connection().database()), before);
    EXPECT_EQ(officetest::filesIn(folder), files);
}
