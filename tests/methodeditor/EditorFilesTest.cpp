// The three methodology files of the editor's "Metodología" page: written through the file
// dialog, read back by an independent reader, restored into a fresh repository.
#include "EditorWorld.h"

#include "repository/kfgRecords.h"
#include "support/RepositoryDump.h"
#include "support/TestEnv.h"
#include "util/kfgText.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QToolButton>

using namespace methodtest;

namespace {

// The file's framing as python3 reads it: BOM, line ends, the tag lines, the row count of each
// block and the end lines.
const char* const kReader = R"(
import json, sys
data = open(sys.argv[1], 'rb').read()
out = {'bom': data[:3] == b'\xef\xbb\xbf'}
body = data[3:] if out['bom'] else data
out['onlyCrLf'] = body.count(b'\n') == body.count(b'\r\n') and body.count(b'\r') == body.count(b'\r\n')
out['currency'] = b'\xc2\xa4' in body
lines = body.decode('utf-8').split('\r\n')
out['tags'] = [l for l in lines if l.startswith('<<')]
blocks, current = [], None
for l in lines:
    if l.startswith('<<'):
        continue
    if current is None:
        if l.endswith('\u00a4'):
            current = {'fields': l.split('\u00a4')[:-1], 'rows': 0}
        continue
    if l == ' ':
        blocks.append(current); current = None
    else:
        current['rows'] += 1
out['blocks'] = blocks
out['tail'] = lines[-3:]
print(json.dumps(out))
)";

// The script runs through "-c", so the path arrives as its first argument. A block starts at a
// line ending in the currency sign, the lines after it count as rows, and a line with a single
// blank ends it. After a timeout of 20 seconds or a failed script the test is marked as failed and
// an empty object is returned, whose members read as false or empty.
QJsonObject readFile(const QString& pPath)
{
    QProcess process;
    process.start(QStringLiteral("python3"), {QStringLiteral("-c"), QLatin1String(kReader), pPath});
    if (!process.waitForFinished(20000) || process.exitCode() != 0) {
        ADD_FAILURE() << "python3: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

// The order is that of the blocks in the file, and it matters: the system test compares the whole
// list, the names file is expected to carry the first four entries, and the row counts are
// gathered in the same table order.
const QString kSystemTags[] = {
    QStringLiteral("<<HEADER_TYPE_DIMENSION>>"), QStringLiteral("<<HEADER_TYPE_MODEL>>"),
    QStringLiteral("<<HEADER_TYPE_OBJECT>>"),    QStringLiteral("<<HEADER_TYPE_CONNECTOR>>"),
    QStringLiteral("<<HEADER_TYPE_ALTERNATIVE>>"), QStringLiteral("<<HEADER_MODEL_OBJECT>>"),
    QStringLiteral("<<HEADER_MODEL_CONNECTOR>>")};


// The carried columns of the rows the methodology file restores, for comparison.
QList<QStringList> methodRows(EditorWorld& pWorld)
{
    // Each query has a fixed order, so two repositories with the same content give equal lists
    // however their rows are stored. Columns the file leaves out, such as Draw3D of the object
    // types, must not be added here, or a correct restore would compare as different.
    QList<QStringList> rows;
    rows << pWorld.rows(QStringLiteral("SELECT DimensionType, Description, ListPosition FROM dbDimensionType ORDER BY 1"));
    rows << pWorld.rows(QStringLiteral("SELECT ObjectType, Description, SizeX, SizeY, Color, ColorLaneHead, BorderColor,"
                                       " FreeText21Label, FreeValue40Combo FROM dbObjectType ORDER BY 1"));
    rows << pWorld.rows(QStringLiteral("SELECT ModelType, ListPosition, ObjectType, ObjOccType, AvailableOnToolbar,"
                                       " CanCreateObjectDef FROM dbModelObject ORDER BY 1, 2"));
    // The combo position is part of the order because the three type columns before it may not be
    // enough to put the rows in a fixed order.
    rows << pWorld.rows(QStringLiteral("SELECT ModelType, ObjectTypeOrigin, ObjectTypeDestiny, ConnectorType, ComboPosition"
                                       " FROM dbModelConnector ORDER BY 1, 2, 3, 5"));
    return rows;
}

}  // namespace

// A changed methodology saved to a .vms file: the framing, its seven blocks with every row, the
// proposed names numbered; restored into a fresh repository it gives the same rows, while the
// columns the file does not carry keep the fresh repository's values.
TEST(EditorFiles, SystemFileWrittenReadBackAndRestored)
{
    const QString folder = vimotest::newTempDir();
    const QString path = folder + QStringLiteral("/metodo.vms");
    QList<QStringList> written;
    int draw3d = 0;
    {
        // The first world lives in a block of its own and is gone before the fresh one is created.
        // What must outlive it, the path, the rows and the Draw3D value, is declared outside.
        EditorWorld world(Backend::SQLite);
        ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
        // The new name contains the currency sign, which also ends each field in the file, so it
        // comes back whole only if a sign inside a value is told from a separator. Draw3D is
        // turned round, 0 to 1 or 1 to 0, to differ from the value in the fresh repository.
        world.exec(QStringLiteral("UPDATE dbObjectType SET Description = 'Cambiada ¤ x', FreeText21Label = 'Nueva',"
                                  " Draw3D = 1 - Draw3D WHERE ObjectType = 191"));
        world.exec(QStringLiteral("UPDATE dbDimensionType SET Description = 'Personas' WHERE DimensionType = 20"));
        // The fresh repository still has these rows, so the restore has to remove what the file
        // does not contain; adding and updating alone would not give equal rows.
        world.exec(QStringLiteral("DELETE FROM dbModelObject WHERE ObjectType = 190"));
        draw3d = world.count(QStringLiteral("SELECT Draw3D FROM dbObjectType WHERE ObjectType = 191"));
        QStringList counts;
        ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
            EditorWorld::click(pEditor.pnlMenu_01);
            // The answer is set before the click, because the file dialog is opened by the click
            // and takes its path from this list.
            world.fileAnswers = {path};
            world.messages.texts.clear();
            EditorWorld::click(pEditor.btnBackupSystem_Create);
            EXPECT_EQ(world.messages.texts, QStringList{QStringLiteral("Backup de metodología \r\n\r\n creado con éxito")});
            // The proposed name: time stamp, base name, and " (1)" once that name exists.
            ASSERT_EQ(world.proposedFiles.size(), 1);
            const QString proposed = world.proposedFiles[0];
            EXPECT_TRUE(proposed.endsWith(QStringLiteral("Method_System.vms"))) << proposed.toStdString();
            // An empty file under the proposed name is enough to occupy it. The next proposal must
            // then step aside to a number.
            QFile existing(proposed);
            ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
            existing.close();
            // No path is chosen this time, so nothing is written, but the dialog's proposal is
            // still recorded.
            world.fileAnswers = {QString()};
            EditorWorld::click(pEditor.btnBackupSystem_Create);
            ASSERT_EQ(world.proposedFiles.size(), 2);
            // Taking off the four characters of ".vms" lets the number go before the ending:
            // "a.vms" becomes "a (1).vms".
            EXPECT_EQ(world.proposedFiles[1], proposed.chopped(4) + QStringLiteral(" (1).vms"));
            // With the unnumbered and the first numbered name taken, the second number.
            QFile numbered(world.proposedFiles[1]);
            ASSERT_TRUE(numbered.open(QIODevice::WriteOnly));
            numbered.close();
            world.fileAnswers = {QString()};
            EditorWorld::click(pEditor.btnBackupSystem_Create);
            ASSERT_EQ(world.proposedFiles.size(), 3);
            EXPECT_EQ(world.proposedFiles[2], proposed.chopped(4) + QStringLiteral(" (2).vms"));
            // The two files that only occupied names are removed once the third proposal has been
            // checked.
            QFile::remove(proposed);
            QFile::remove(numbered.fileName());
        }));
        // The tables stand in the order of the file's blocks, so the counts can be compared with
        // the blocks as one list. They are taken after the editor has closed.
        for (const char* table : {"dbDimensionType", "dbModelType", "dbObjectType", "dbConnectorType",
                                  "dbObjectTypeAlternative", "dbModelObject", "dbModelConnector"})
            counts << QString::number(world.count(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)));
        written = methodRows(world);

        const QJsonObject file = readFile(path);
        EXPECT_TRUE(file[QStringLiteral("bom")].toBool());
        EXPECT_TRUE(file[QStringLiteral("onlyCrLf")].toBool());
        EXPECT_TRUE(file[QStringLiteral("currency")].toBool());
        QStringList tags;
        for (const QJsonValue& tag : file[QStringLiteral("tags")].toArray())
            tags << tag.toString();
        // The seven block tags must appear in order, followed by the end line twice.
        QStringList expectedTags(std::begin(kSystemTags), std::end(kSystemTags));
        expectedTags << QStringLiteral("<<END_OF_FILE>>") << QStringLiteral("<<END_OF_FILE>>");
        EXPECT_EQ(tags, expectedTags);
        const QJsonArray blocks = file[QStringLiteral("blocks")].toArray();
        ASSERT_EQ(blocks.size(), 7);
        QStringList rowCounts;
        for (const QJsonValue& block : blocks)
            rowCounts << QString::number(block.toObject()[QStringLiteral("rows")].toInt());
        EXPECT_EQ(rowCounts, counts);
        // The object types are the third block, hence index 2. The fields are checked by their
        // number, by the key in first place and by the absence of four columns that the file does
        // not carry.
        const QJsonArray objectFields = blocks[2].toObject()[QStringLiteral("fields")].toArray();
        EXPECT_EQ(objectFields.size(), 139);
        EXPECT_EQ(objectFields[0].toString(), QStringLiteral("ObjectType"));
        for (const QJsonValue& field : objectFields)
            for (const char* omitted : {"Draw3D", "ListPosition", "DimensionType", "FreeText11Label"})
                EXPECT_NE(field.toString(), QLatin1String(omitted));
    }

    EditorWorld fresh(Backend::SQLite);
    ASSERT_TRUE(fresh.problem.isEmpty()) << fresh.problem.toStdString();
    // Two conditions are checked before the restore: the fresh repository differs from the written
    // one in Draw3D and in the compared rows. If they were already equal, the checks after the
    // restore would prove nothing.
    const int freshDraw3d = fresh.count(QStringLiteral("SELECT Draw3D FROM dbObjectType WHERE ObjectType = 191"));
    ASSERT_NE(freshDraw3d, draw3d);
    ASSERT_NE(methodRows(fresh), written);
    ASSERT_TRUE(fresh.runEditor([&](TfrmMethodObject& pEditor) {
        EditorWorld::click(pEditor.pnlMenu_01);
        fresh.fileAnswers = {path};
        fresh.messages.texts.clear();
        EditorWorld::click(pEditor.btnBackupSystem_Restore);
        EXPECT_EQ(fresh.messages.texts, QStringList{QStringLiteral("Backup de metodología \r\n\r\n restaurado con éxito")});
        // The editor shows the restored methodology.
        EXPECT_EQ(pEditor.ObjType[size_t(EditorWorld::record(pEditor, 191))].Description, QStringLiteral("Cambiada ¤ x"));
        // The object type row of 190 is still in the table, as the compared rows include it. The
        // editor has no record of it because the restored methodology uses it in no model.
        EXPECT_LT(EditorWorld::record(pEditor, 190), 0);
    }));
    EXPECT_EQ(methodRows(fresh), written);
    // Draw3D is not in the file, so the value from before the restore has to survive. Deleting the
    // object types and inserting them anew from the file alone would lose it.
    EXPECT_EQ(fresh.count(QStringLiteral("SELECT Draw3D FROM dbObjectType WHERE ObjectType = 191")), freshDraw3d);
}

// The object-types and names files: one untagged block, or four tagged key and name blocks with
// the end lines; a names file restores the names only. A write that fails keeps the earlier file
// and leaves nothing beside it; a damaged file changes nothing and shows no success.
TEST(EditorFiles, ObjectsAndNamesFilesAndFailures)
{
    const QString folder = vimotest::newTempDir();
    const QString objects = folder + QStringLiteral("/objetos.vmo");
    const QString names = folder + QStringLiteral("/nombres.vmn");
    EditorWorld world(Backend::SQLite);
    ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
    // The name is read before the files are written, so it is the one the names file contains and
    // must bring back.
    const QString original = world.value(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = 190")).toString();
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        EditorWorld::click(pEditor.pnlMenu_01);
        world.fileAnswers = {objects};
        EditorWorld::click(pEditor.btnBackupObjects_Create);
        world.fileAnswers = {names};
        EditorWorld::click(pEditor.btnBackupNames_Create);
        // value() gives an empty text when a proposal is missing, so a wrong count shows up as
        // failed checks and not as an access beyond the list.
        EXPECT_EQ(world.proposedFiles.size(), 2);
        EXPECT_TRUE(world.proposedFiles.value(0).endsWith(QStringLiteral("Method_Object.vmo")));
        EXPECT_TRUE(world.proposedFiles.value(1).endsWith(QStringLiteral("Method_Names.vmn")));

        // A names file restores a changed name.
        world.exec(QStringLiteral("UPDATE dbObjectType SET Description = 'Otra' WHERE ObjectType = 190"));
        world.messages.texts.clear();
        world.fileAnswers = {names};
        EditorWorld::click(pEditor.btnBackupNames_Restore);
        EXPECT_EQ(world.messages.texts, QStringList{QStringLiteral("Backup de nombrees \r\n\r\n restaurado con éxito")});
        EXPECT_EQ(pEditor.ObjType[size_t(EditorWorld::record(pEditor, 190))].Description, original);

        // A wrong file for the object types: the reason in Spanish, nothing changed, no success box.
        QFile damaged(folder + QStringLiteral("/roto.vmo"));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        // The byte order mark is right and only the first line is wrong, so the message must be
        // the one about the missing ObjectType field.
        damaged.write("\xef\xbb\xbfnada que ver\r\n");
        damaged.close();
        // The names file has just brought back the old name, so it is changed again. "Otra" then
        // serves as the mark for both failures that follow: it must still be there after the
        // damaged file and after the missing one.
        world.exec(QStringLiteral("UPDATE dbObjectType SET Description = 'Otra' WHERE ObjectType = 190"));
        world.messages.texts.clear();
        world.messages.kinds.clear();
        world.plainMessages.clear();
        world.fileAnswers = {damaged.fileName()};
        EditorWorld::click(pEditor.btnBackupObjects_Restore);
        EXPECT_TRUE(world.plainMessages.isEmpty());
        // The size is asserted first because the checks below read the entry at index 0. Only the
        // start of the text is compared.
        ASSERT_EQ(world.messages.texts.size(), 1);
        EXPECT_EQ(world.messages.kinds, QList<int>{2});
        EXPECT_TRUE(world.messages.texts[0].startsWith(
            QStringLiteral("El archivo de metodología no pudo ser leído; la metodología no fue cambiada.\r\n\r\n"
                           "Su primera línea no nombra el campo ObjectType")))
            << world.messages.texts[0].toStdString();
        // A file that is not there.
        world.messages.texts.clear();
        world.fileAnswers = {folder + QStringLiteral("/no-existe.vmn")};
        EditorWorld::click(pEditor.btnBackupNames_Restore);
        ASSERT_EQ(world.messages.texts.size(), 1);
        EXPECT_TRUE(world.messages.texts[0].contains(QStringLiteral("El archivo no existe o no pudo ser abierto")))
            << world.messages.texts[0].toStdString();
        EXPECT_EQ(world.value(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = 190")).toString(),
                  QStringLiteral("Otra"));

        // A write that fails half-way keeps the earlier file.
        QFile before(objects);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        const QByteArray earlier = before.readAll();
        before.close();
        // Renaming the column makes the reading of the object types fail while the target file
        // already exists. The writer must not have replaced or shortened that file by then.
        world.exec(QStringLiteral("ALTER TABLE dbObjectType RENAME COLUMN FreeValue40Combo TO Gone"));
        world.messages.texts.clear();
        world.fileAnswers = {objects};
        EditorWorld::click(pEditor.btnBackupObjects_Create);
        // Exactly one message must appear, and it must not be the one about success.
        EXPECT_EQ(world.messages.texts.size(), 1);
        EXPECT_FALSE(world.messages.texts.contains(QStringLiteral("Backup de objetos \r\n\r\n creado con éxito")));
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        EXPECT_EQ(before.readAll(), earlier);
        // The column gets its old name back so that the table is complete again for what still
        // uses it, such as the row count after the editor has closed.
        world.exec(QStringLiteral("ALTER TABLE dbObjectType RENAME COLUMN Gone TO FreeValue40Combo"));
    }));
    // The three files are the object types, the names and the damaged one. Hidden files are
    // counted too, so a temporary file left behind by the failed write would make it four. The
    // name that did not exist must not have been created either.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 3);

    const QJsonObject vmo = readFile(objects);
    EXPECT_TRUE(vmo[QStringLiteral("bom")].toBool());
    EXPECT_TRUE(vmo[QStringLiteral("onlyCrLf")].toBool());
    EXPECT_TRUE(vmo[QStringLiteral("tags")].toArray().isEmpty());
    ASSERT_EQ(vmo[QStringLiteral("blocks")].toArray().size(), 1);
    // The first good file is read only here, after the failed second write, so this also confirms
    // that a complete file is still in place.
    EXPECT_EQ(vmo[QStringLiteral("blocks")].toArray()[0].toObject()[QStringLiteral("rows")].toInt(),
              world.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectType")));
    const QJsonObject vmn = readFile(names);
    QStringList tags;
    for (const QJsonValue& tag : vmn[QStringLiteral("tags")].toArray())
        tags << tag.toString();
    EXPECT_EQ(tags, (QStringList{kSystemTags[0], kSystemTags[1], kSystemTags[2], kSystemTags[3],
                                 QStringLiteral("<<END_OF_FILE>>"), QStringLiteral("<<END_OF_FILE>>")}));
    // A block of the names file has just two fields, the key and the name, so restoring it cannot
    // touch sizes or colours.
    for (const QJsonValue& block : vmn[QStringLiteral("blocks")].toArray())
        EXPECT_EQ(block.toObject()[QStringLiteral("fields")].toArray().size(), 2);
}

// An object-types file restores the sizes and colours changed after it was written, and the editor
// shows them; a methodology file cut in the middle of a row is read up to its last line, the cut
// row passed over and counted in the done message.
TEST(EditorFiles, ObjectsFileRestoredAndCutSystemFileReadUpToTheCut)
{
    const QString folder = vimotest::newTempDir();
    const QString objects = folder + QStringLiteral("/objetos.vmo");
    const QString system = folder + QStringLiteral("/sistema.vms");
    EditorWorld world(Backend::SQLite);
    ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
    // value(0) gives an empty list when there is no row. The size is asserted before the entries
    // are used by index.
    const QStringList saved = world.rows(QStringLiteral("SELECT SizeX, Color, BorderColor FROM dbObjectType WHERE ObjectType = 190")).value(0);
    // The type of the row the file is cut in.
    const int lastType = world.count(QStringLiteral("SELECT MAX(ObjectType) FROM dbObjectType"));
    ASSERT_EQ(saved.size(), 3);
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        EditorWorld::click(pEditor.pnlMenu_01);
        world.fileAnswers = {objects};
        EditorWorld::click(pEditor.btnBackupObjects_Create);
        world.fileAnswers = {system};
        EditorWorld::click(pEditor.btnBackupSystem_Create);

        // The three columns get new values behind the editor's back, so that the restore has
        // something to undo.
        world.exec(QStringLiteral("UPDATE dbObjectType SET SizeX = 400, Color = 255, BorderColor = 65280 WHERE ObjectType = 190"));
        world.messages.texts.clear();
        world.fileAnswers = {objects};
        EditorWorld::click(pEditor.btnBackupObjects_Restore);
        EXPECT_EQ(world.messages.texts, QStringList{QStringLiteral("Backup de objetos \r\n\r\n restaurado con éxito")});
        EXPECT_EQ(world.rows(QStringLiteral("SELECT SizeX, Color, BorderColor FROM dbObjectType WHERE ObjectType = 190")).value(0),
                  saved);
        // The reference is taken after the restore, when the editor holds the restored records.
        // One taken earlier could refer to a record that has since been replaced.
        const ObjTypeRecord& r = pEditor.ObjType[size_t(EditorWorld::record(pEditor, 190))];
        EXPECT_EQ(QString::number(r.SizeX), saved[0]);
        EXPECT_EQ(QString::number(r.Color), saved[1]);

        // The methodology file cut in the middle of the last row of its object types.
        QFile file(system);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        // The cut is found from the tag of the following block. Searching back from it, the line
        // end, single blank and line end mark the end of the last object type row; the line end
        // before that, plus its two bytes, is where the row starts.
        const qsizetype cut = bytes.indexOf("<<HEADER_TYPE_CONNECTOR>>");
        const qsizetype rowEnd = bytes.lastIndexOf("\r\n \r\n", cut);
        const qsizetype rowStart = bytes.lastIndexOf("\r\n", rowEnd - 1) + 2;
        // A failed search gives -1, and adding 2 would make the start 1. The bound catches that
        // before the file is cut at a meaningless place.
        ASSERT_GT(rowStart, 100);
        // Half of the row stays: a row from byte 1000 to 1400 would leave a file of 1200 bytes.
        // The object block then has no closing line, and the blocks after it and the end lines are
        // gone.
        bytes.truncate(rowStart + (rowEnd - rowStart) / 2);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        // Both types get the width 400, and the restore must treat them differently: 190 stands in
        // a whole row and gets its old width back, the type of the cut row keeps 400. This relies
        // on the rows being written in the order of ObjectType, so that the highest type is the
        // last row.
        world.exec(QStringLiteral("UPDATE dbObjectType SET SizeX = 400 WHERE ObjectType IN (190, %1)").arg(lastType));
        world.messages.texts.clear();
        world.fileAnswers = {system};
        EditorWorld::click(pEditor.btnBackupSystem_Restore);
        EXPECT_EQ(world.messages.texts,
                  QStringList{QStringLiteral("Backup de metodología \r\n\r\n restaurado con éxito\r\n\r\n"
                                             "1 fila del archivo no pudo ser importada.")});
        EXPECT_EQ(world.value(QStringLiteral("SELECT SizeX FROM dbObjectType WHERE ObjectType = 190")).toString(), saved[0]);
        EXPECT_EQ(world.count(QStringLiteral("SELECT SizeX FROM dbObjectType WHERE ObjectType = %1").arg(lastType)), 400);
        // The row that was passed over must stay in the table as it was, neither deleted as
        // missing from the file nor inserted a second time.
        EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectType WHERE ObjectType = %1").arg(lastType)), 1);
    }));
}

namespace {

// The parameter is the backend, so each test written with TEST_P for this class runs once on every
// backend named at the end of the file.
class EditorRestore : public ::testing::TestWithParam<Backend>
{
};

// A names file written as another program might write it: type 190 renamed, and a line with a
// value more than its fields.
QString renamingNamesFile(const QString& pFolder)
{
    // The path is returned, or an empty text when the file cannot be opened, which the callers
    // check before using it.
    const QString name = pFolder + QStringLiteral("/nombres.vmn");
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("\xEF\xBB\xBF");
    file.write(QStringLiteral("<<HEADER_TYPE_DIMENSION>>\r\nDimensionType\u00A4Description\u00A4\r\n \r\n"
                              "<<HEADER_TYPE_OBJECT>>\r\nObjectType\u00A4Description\u00A4\r\n"
                              "190\u00A4'Renombrada'\u00A4\r\n191\u00A4'Otra cosa'\u00A4de m\u00E1s\u00A4\r\n \r\n"
                              "<<END_OF_FILE>>\r\n")
                   .toUtf8());
    return name;
}

}  // namespace

// The row that could not be imported is passed over and counted after the done text; the rest
// is restored, and the objects named after the renamed type follow it.
TEST_P(EditorRestore, RowsNotImportedAreCountedAfterTheDoneText)
{
    EditorWorld world(GetParam());
    ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
    const QString task = world.value(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = 190")).toString();
    const QString other = world.value(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = 191")).toString();
    // The object gets the description of type 190 as its name, since the objects expected to
    // follow a renamed type are those named after it.
    ASSERT_TRUE(kfgInsertObject(&world.window->Services.qryMain, QStringLiteral("T2"), QStringLiteral("G1"), task, 190,
                                QString(), QString(), QStringLiteral("ana"), QStringLiteral("pc"), 2));
    const QString file = renamingNamesFile(vimotest::newTempDir());
    ASSERT_FALSE(file.isEmpty());
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        EditorWorld::click(pEditor.pnlMenu_01);
        world.messages.texts.clear();
        world.fileAnswers = {file};
        EditorWorld::click(pEditor.btnBackupNames_Restore);
        EXPECT_EQ(world.messages.texts, QStringList{QStringLiteral("Backup de nombrees \r\n\r\n restaurado con éxito\r\n\r\n"
                                                                   "1 fila del archivo no pudo ser importada.")});
        EXPECT_EQ(pEditor.ObjType[size_t(EditorWorld::record(pEditor, 190))].Description, QStringLiteral("Renombrada"));
        // The flag tells that names of objects were changed along with the methodology. In the
        // refused case below it must stay false.
        EXPECT_TRUE(pEditor.ObjNamesChanged);
    }));
    // The name of 191 must be the old one and not "Otra cosa": the row with a value too many is
    // passed over whole, without taking its first two values.
    EXPECT_EQ(world.value(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = 191")).toString(), other);
    EXPECT_EQ(world.value(QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID = 'T2'")).toString(), QStringLiteral("Renombrada"));
}

// The import and the renaming that follows are one unit: a renaming the database refuses leaves
// the methodology as it was before the file, the editor shows what it showed, and the error box
// says why; no success is shown.
TEST_P(EditorRestore, RefusedRenamingLeavesTheMethodologyAsItWas)
{
    EditorWorld world(GetParam());
    ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
    const QString task = world.value(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = 190")).toString();
    // Without an object named after the type there would be nothing to rename, and the refusal
    // could not occur.
    ASSERT_TRUE(kfgInsertObject(&world.window->Services.qryMain, QStringLiteral("T2"), QStringLiteral("G1"), task, 190,
                                QString(), QString(), QStringLiteral("ana"), QStringLiteral("pc"), 2));
    // The refusal is set up after the object is inserted and before the dump, so that the dump
    // describes the repository exactly as the restore finds it.
    world.refuseObjectRenaming();
    const QString file = renamingNamesFile(vimotest::newTempDir());
    ASSERT_FALSE(file.isEmpty());
    // The whole repository is dumped and not just the names, so a part of the import that stayed
    // behind in another table would show in the comparison at the end.
    const QString before = vimotest::dumpRepository(world.window->Services.pConnection->database());
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        EditorWorld::click(pEditor.pnlMenu_01);
        world.messages.texts.clear();
        world.messages.kinds.clear();
        world.fileAnswers = {file};
        EditorWorld::click(pEditor.btnBackupNames_Restore);
        // The single box has three parts, which are checked one by one: the start says what
        // failed, the middle carries the database's own reason, and the end says that the
        // methodology was not changed.
        ASSERT_EQ(world.messages.texts.size(), 1);
        EXPECT_EQ(world.messages.kinds, QList<int>{2});
        EXPECT_TRUE(world.messages.texts[0].startsWith(
            QStringLiteral("Los nombres de objetos y modelos no pudieron ser actualizados.")))
            << world.messages.texts[0].toStdString();
        EXPECT_TRUE(world.messages.texts[0].contains(QStringLiteral("renaming refused")));
        EXPECT_TRUE(world.messages.texts[0].endsWith(
            QStringLiteral("El archivo no fue restaurado; la metodología no fue cambiada.")));
        const int record = EditorWorld::record(pEditor, 190);
        // A missing record gives a negative index, which must not be used on ObjType, so it is
        // asserted first.
        ASSERT_GE(record, 0);
        EXPECT_EQ(pEditor.ObjType[size_t(record)].Description, task);
        // The tree shows the normalized form of the name, so the expected text goes through the
        // same function. The record keeps the name as the database has it.
        EXPECT_EQ(EditorWorld::typeNode(pEditor, 190)->text(0), kfgNormalizeText(task));
        EXPECT_FALSE(pEditor.ObjNamesChanged);
    }));
    EXPECT_EQ(vimotest::dumpRepository(world.window->Services.pConnection->database()), before);
}

// The backend's name becomes the suffix of the test name, so a failure tells which database it
// belongs to. Googletest accepts only letters, digits and underscores there, which a name given to
// a new backend has to respect.
INSTANTIATE_TEST_SUITE_P(Backends, EditorRestore, ::testing::Values(Backend::SQLite, Backend::MariaDB),
                         [](const auto& pInfo) { return std::string(backendName(pInfo.param)); });
