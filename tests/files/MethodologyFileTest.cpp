/*
 * Runs methodology files through the importer against a real repository and compares the tables
 * before and after. The fixture fills the repository, builds files either with the program's own
 * writer or from literal text, and imports them as one of three kinds, keeping the error text and
 * the number of refused rows for the test to check. Tests usually spoil the stored data after the
 * file is written, so that a restore which did nothing, or only part of the work, shows up in a
 * whole-repository snapshot or in single values. The queries are shared between writing and
 * importing, so a file has to be finished before it is imported.
 */
#include "FilesFixture.h"

#include "files/kClassFile.h"
#include "files/kClassFileImport.h"
#include "repository/kfgRecords.h"
#include "support/TestEnv.h"
#include "util/kfgLineBreaks.h"

#include <QDir>
#include <QFile>

namespace {

// One block of the system file: the marker line that opens it and the pieces of the SELECT that
// supplies its rows. The strings are put into the SQL unquoted and unescaped, so they must be
// plain column and table names.
struct Block
{
    const char* marker;
    const char* table;
    const char* fields;
    const char* order;
};

// The order here is the order of the blocks in the written file.
// RefusedRowsArePassedOverAndCounted relies on it: dimensions come first and model connectors
// last, so checking these two shows that reading went on past a refused row in between.
const Block kSystemBlocks[] = {
    {"<<HEADER_TYPE_DIMENSION>>", "dbDimensionType", "DimensionType, Description, ListPosition", "DimensionType"},
    {"<<HEADER_TYPE_MODEL>>", "dbModelType", "ModelType, Description, AvailableSinceLevelOne, AutoHeader, ListPosition", "ModelType"},
    {"<<HEADER_TYPE_OBJECT>>", "dbObjectType",
     "ObjectType, Description, SizeX, SizeY, ColorR, ColorG, ColorB, Color, BorderColor, NameUniqueness, FreeText01Label, FreeText01Combo",
     "ObjectType"},
    {"<<HEADER_TYPE_CONNECTOR>>", "dbConnectorType", "ConnectorType, Description, LineStyle, ArrowOrigin, ArrowDestiny", "ConnectorType"},
    {"<<HEADER_TYPE_ALTERNATIVE>>", "dbObjectTypeAlternative", "ObjectType, ObjectTypeAlternative, ListPosition", "ObjectType"},
    {"<<HEADER_MODEL_OBJECT>>", "dbModelObject", "ModelType, ListPosition, ObjectType, ObjOccType, AvailableOnToolbar", "ModelType, ListPosition"},
    {"<<HEADER_MODEL_CONNECTOR>>", "dbModelConnector", "ModelType, ObjectTypeOrigin, ObjectTypeDestiny, ConnectorType, ComboPosition",
     "ModelType, ObjectTypeOrigin, ObjectTypeDestiny, ComboPosition"},
};

// Each test starts from the rows SetUp adds to those FilesRepository brings along. The parameter
// picks the database, and a test that needs backend-specific SQL asks GetParam() for it.
class MethodologyFile : public ::testing::TestWithParam<DbBackend>
{
protected:
    void SetUp() override
    {
        Repo = std::make_unique<FilesRepository>(GetParam());
        // A fatal failure in SetUp keeps the test body from running, so no test works on a
        // repository that did not open.
        ASSERT_TRUE(Repo->problem().isEmpty()) << Repo->problem().toStdString();
        Folder = vimotest::newTempDir();
        Repo->exec(QStringLiteral("INSERT INTO dbDimensionType (DimensionType, Description, ListPosition) VALUES (10, 'Process', 1)"));
        Repo->exec(QStringLiteral("INSERT INTO dbModelType (ModelType, Description, AvailableSinceLevelOne, AutoHeader, ListPosition) VALUES (1, 'Flow', 1, 0, 1)"));
        // The doubled quotes are SQL escaping: the stored text is O'Neil's link, which puts a
        // single quote inside a text that the file itself writes between single quotes.
        Repo->exec(QStringLiteral("INSERT INTO dbConnectorType (ConnectorType, Description, LineStyle, ArrowOrigin, ArrowDestiny) VALUES (1, 'O''Neil''s link', 0, 0, 1)"));
        // Color agrees with its three parts: 1 + 2 * 256 + 3 * 65536 = 197121. BorderColor starts
        // at 0 so that OldObjectFileFixesColours can see it change.
        Repo->exec(QStringLiteral("UPDATE dbObjectType SET ColorR = 1, ColorG = 2, ColorB = 3, Color = 197121, BorderColor = 0, "
                                  "FreeText01Label = 'Size', FreeText01Combo = 'S;M;L' WHERE ObjectType = 2"));
        Repo->exec(QStringLiteral("INSERT INTO dbObjectTypeAlternative (ObjectType, ObjectTypeAlternative, ListPosition) VALUES (1, 2, 1)"));
        Repo->exec(QStringLiteral("INSERT INTO dbModelConnector (ModelType, ObjectTypeOrigin, ObjectTypeDestiny, ConnectorType, ComboPosition) VALUES (1, 1, 2, 1, 1)"));
        // One text with double quotes and all three kinds of line break (CR LF, a lone CR, a lone
        // LF). The round trip has to give back each break as it was, although the file uses line
        // breaks to separate its rows.
        Repo->exec(QStringLiteral("UPDATE dbObjectType SET Description = ? WHERE ObjectType = 1"),
                   {QStringLiteral("Activity \"main\"\r\nsecond\rthird\nfourth")});
    }

    // Writes the methodology system file as the methodology editor does.
    QString writeSystemFile(const QString& pName)
    {
        const QString name = QDir(Folder).filePath(pName);
        kClassFile file;
        // Only EXPECT works here, because gtest's ASSERT macros return without a value and this
        // function returns a QString.
        EXPECT_TRUE(file.cOpenWrite(name, 1));
        for (const Block& block : kSystemBlocks) {
            // The query has to be open on the block's table before cWrite_Query, which takes its
            // rows from it. The ORDER BY fixes the order of the rows, so tests can look for a
            // certain line, such as the second rule.
            EXPECT_TRUE(kfgQueryOpen(Repo->Query.get(), QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                                            .arg(QString::fromLatin1(block.fields), QString::fromLatin1(block.table),
                                                                 QString::fromLatin1(block.order))));
            file.cWriteLine(QString::fromLatin1(block.marker));
            file.cWrite_Query(Repo->Query.get(), nullptr, 0, QString::fromLatin1(block.table));
        }
        file.cWriteLine(QStringLiteral("<<END_OF_FILE>>"));
        file.cWriteLine(QStringLiteral("<<END_OF_FILE>>"));
        return name;
    }

    // Puts a UTF-8 byte order mark before the text, so pText must not bring one of its own. Tests
    // that alter the bytes of an existing file cut off its first three bytes before passing them
    // here.
    QString writeText(const QString& pName, const QString& pText)
    {
        const QString name = QDir(Folder).filePath(pName);
        QFile file(name);
        file.open(QIODevice::WriteOnly);
        file.write("\xEF\xBB\xBF" + pText.toUtf8());
        return name;
    }

    // Kind 0 restores a system file, 1 an object file and any other value a names file. A new
    // importer is made for each call, so LastError and Rejected describe the latest import alone,
    // even when a test imports in a loop.
    bool import(const QString& pName, int pKind)
    {
        kClassFileImport importer;
        importer.cSetQueries(Repo->Query.get(), Repo->QueryAux.get(), &Repo->Methodology);
        const bool ok = pKind == 0 ? importer.cRestoreMethodSystem(pName)
                        : pKind == 1 ? importer.cRestoreMethodObject(pName)
                                     : importer.cRestoreMethodNames(pName);
        LastError = importer.LastErrorText;
        Rejected = importer.MethodRowsRejected;
        return ok;
    }

    std::unique_ptr<FilesRepository> Repo;
    QString Folder;
    QString LastError;
    int Rejected = 0;
    // Collects the messages shown during a test. Tests of refused files and rows expect Texts to
    // stay empty, since the reason belongs in LastError.
    PlainMessages Messages;
};

// Writes the repository out, spoils it in four ways and expects the import to bring back the first
// snapshot. The changes cover an altered type, a lost rule, a rule the file does not have and a
// type the file does not have.
TEST_P(MethodologyFile, SystemFileRoundTrip)
{
    const QString name = writeSystemFile(QStringLiteral("Method_System"));
    const QString before = Repo->snapshot();
    Repo->exec(QStringLiteral("UPDATE dbObjectType SET Description = 'changed', FreeText01Combo = NULL"));
    Repo->exec(QStringLiteral("DELETE FROM dbModelConnector"));
    // This rule is missing from the file and must be gone after the import, while dimension type
    // 11 below must not stand in the way of it. Rule tables are replaced as a whole, type tables
    // are only updated and added to.
    Repo->exec(QStringLiteral("INSERT INTO dbModelObject (ModelType, ListPosition, ObjectType, ObjOccType) VALUES (9, 9, 9, 9)"));
    Repo->exec(QStringLiteral("INSERT INTO dbDimensionType (DimensionType, Description, ListPosition) VALUES (11, 'Kept', 2)"));
    ASSERT_TRUE(import(name, 0)) << LastError.toStdString();
    // Types the file does not name stay; the rule tables are rebuilt from the file.
    Repo->exec(QStringLiteral("DELETE FROM dbDimensionType WHERE DimensionType = 11"));
    EXPECT_EQ(Repo->snapshot(), before);
    EXPECT_EQ(Repo->value(QStringLiteral("SELECT FreeText01Combo FROM dbObjectType WHERE ObjectType = 2")).toString(), QStringLiteral("S;M;L"));
    EXPECT_EQ(Repo->value(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = 1")).toString(),
              QStringLiteral("Activity \"main\"\r\nsecond\rthird\nfourth"));
}

// A file whose separator cannot be found is refused before any row: the repository is as it
// was, the reason is a Spanish text for the editor to show, and the import itself shows nothing.
TEST_P(MethodologyFile, FileWithoutSeparatorIsRefused)
{
    const QString good = writeSystemFile(QStringLiteral("Method_System"));
    QByteArray damaged = readBytes(good);
    ASSERT_TRUE(damaged.contains("DimensionType\xC2\xA4"));
    // C2 A4 is the separator ¤ in UTF-8. After the change the first field line begins
    // "DimensionType,Description¤", so the first field name is no longer followed by a separator
    // the reader accepts.
    damaged.replace("DimensionType\xC2\xA4", "DimensionType,");
    const QString name = writeText(QStringLiteral("broken"), QString::fromUtf8(damaged.mid(3)));
    // Makes the stored rows differ from the file. Without this, a wrongly accepted file would
    // write back equal values and the snapshot would not show it.
    Repo->exec(QStringLiteral("UPDATE dbDimensionType SET Description = 'changed'"));
    const QString changed = Repo->snapshot();
    EXPECT_FALSE(import(name, 0));
    EXPECT_EQ(Repo->snapshot(), changed);
    EXPECT_TRUE(LastError.startsWith(QStringLiteral("El archivo de metodología no pudo ser leído"))) << LastError.toStdString();
    EXPECT_TRUE(Messages.Texts.isEmpty());
    EXPECT_EQ(Rejected, 0);
}

// A value line the table or the database refuses is passed over and counted, and the rest of
// the file is still read: a block naming a field its table lacks fails with every row (its
// table emptied as the block begins), a value that is no number, a line with a value too few
// and a rule the table already holds each fail alone.
TEST_P(MethodologyFile, RefusedRowsArePassedOverAndCounted)
{
    const QString good = writeSystemFile(QStringLiteral("Method_System"));
    const QByteArray bytes = readBytes(good);
    // The separator is kept apart from the text around it, because a hexadecimal escape takes in
    // every hex digit that follows: "\xA41" would be read as one escape instead of the sign and a
    // 1.
    const QByteArray c = "\xC2\xA4";
    // The second rule's line (1, 2, 2, 2, ...), and the same line without its last value.
    const qsizetype ruleAt = bytes.indexOf("\r\n1" + c + "2" + c + "2" + c + "2" + c, bytes.indexOf("<<HEADER_MODEL_OBJECT>>"));
    ASSERT_GT(ruleAt, 0);
    // ruleRow includes the line break before the row as well as the one after it, so a replacement
    // matches the whole line and not the tail of a longer one.
    const QByteArray ruleRow = bytes.mid(ruleAt, bytes.indexOf("\r\n", ruleAt + 2) + 2 - ruleAt);
    // Cutting at the single byte A4 leaves the C2 at the end of each value, so "1¤2¤" gives
    // "1\xC2", "2\xC2" and an empty last piece. Joining with A4 again, and adding one at the end,
    // restores complete separators.
    QList<QByteArray> ruleValues = ruleRow.mid(2, ruleRow.size() - 4).split('\xA4');
    ruleValues.removeLast();  // after the last terminator
    ruleValues.removeLast();
    const QByteArray shortRow = "\r\n" + ruleValues.join('\xA4') + "\xA4\r\n";
    // From is replaced by To in a sound file, and the three numbers are what the import must then
    // leave. The alternatives table has a single row in the file, so a refusal there leaves 0; the
    // rules have two, so one lost line leaves 1. In the last case ruleRow.mid(2) drops the leading
    // line break, which makes the copy follow directly as a line of its own, and the first of the
    // two is kept.
    const struct
    {
        const char* What;
        QByteArray From;
        QByteArray To;
        int Rejected;
        int Alternatives;  // rows of dbObjectTypeAlternative afterwards
        int Rules;         // rows of dbModelObject afterwards
    } cases[] = {
        {"unknown field", "ObjectTypeAlternative" + c, "ObjectTypeAlternativeX" + c, 1, 0, 2},
        {"not a number", "\r\n1" + c + "2" + c + "1" + c + "\r\n", "\r\n1" + c + "x" + c + "1" + c + "\r\n", 1, 0, 2},
        {"a value too few", ruleRow, shortRow, 1, 1, 1},
        {"a rule twice", ruleRow, ruleRow + ruleRow.mid(2), 1, 1, 2},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.What);
        QByteArray damaged = bytes;
        // Guards the case itself: if From did not occur, the replacement would change nothing and
        // a sound file would be imported.
        ASSERT_TRUE(damaged.contains(k.From));
        damaged.replace(k.From, k.To);
        const QString name = writeText(QStringLiteral("damaged"), QString::fromUtf8(damaged.mid(3)));
        // Spoils one value in the first block and one in the last. Both must be back afterwards,
        // which shows that the refusal stopped neither the import nor undid what was read before
        // it. Each case can use the same repository because the import rebuilds the rule tables.
        Repo->exec(QStringLiteral("UPDATE dbDimensionType SET Description = 'changed'"));
        Repo->exec(QStringLiteral("UPDATE dbModelConnector SET ComboPosition = 7"));
        EXPECT_TRUE(import(name, 0)) << LastError.toStdString();
        EXPECT_EQ(Rejected, k.Rejected);
        EXPECT_TRUE(Messages.Texts.isEmpty());
        // The blocks before and after the refused line are read.
        EXPECT_EQ(Repo->value(QStringLiteral("SELECT Description FROM dbDimensionType WHERE DimensionType = 10")).toString(),
                  QStringLiteral("Process"));
        EXPECT_EQ(Repo->value(QStringLiteral("SELECT ComboPosition FROM dbModelConnector")).toInt(), 1);
        EXPECT_EQ(Repo->count(QStringLiteral("dbObjectTypeAlternative")), k.Alternatives);
        EXPECT_EQ(Repo->count(QStringLiteral("dbModelObject")), k.Rules);
    }
}

// An object type's row goes in two statements (100 fields, then the rest): when the database
// refuses the second, the row leaves nothing of the first behind and no second row of that type
// is added, while the next row is written.
TEST_P(MethodologyFile, RowRefusedHalfWayLeavesNothing)
{
    // Builds 3 + 2 families * 30 slots * 2 parts = 123 fields; slots 11 to 20 are left out. With
    // 100 fields in the first statement, 23 remain for the second, and FreeValue40Combo, the very
    // last, is sure to be among them.
    QStringList fields = {QStringLiteral("ObjectType"), QStringLiteral("Description"), QStringLiteral("SizeX")};
    for (const char* family : {"FreeText", "FreeValue"})
        for (int slot = 1; slot <= 40; ++slot)
            if (slot <= 10 || slot > 20)
                for (const char* part : {"Label", "Combo"})
                    fields << QStringLiteral("%1%2%3").arg(QLatin1String(family)).arg(slot, 2, 10, QLatin1Char('0')).arg(QLatin1String(part));
    ASSERT_EQ(fields.size(), 123);
    // Makes a line with exactly one value for each field. Empty texts fill the places between
    // SizeX and the last field, so pLast lands in FreeValue40Combo.
    const auto row = [&](int pType, const QString& pName, const QString& pLast) {
        QStringList values = {QString::number(pType), u'\'' + pName + u'\'', QStringLiteral("150")};
        while (values.size() < fields.size() - 1)
            values << QStringLiteral("''");
        values << u'\'' + pLast + u'\'';
        return values.join(u'\u00A4') + u'\u00A4';
    };
    const QString text = fields.join(u'\u00A4') + QStringLiteral("\u00A4\r\n") + row(1, QStringLiteral("Nueva"), QStringLiteral("rechazar"))
                         + QStringLiteral("\r\n") + row(2, QStringLiteral("Rol nuevo"), QStringLiteral("1;2")) + QStringLiteral("\r\n \r\n");
    // The trigger looks only at FreeValue40Combo. The first statement does not set that field, so
    // it passes, and the second is refused once the new description has already been written.
    // RAISE(ABORT) and SIGNAL are the ways the two databases make a trigger fail a statement.
    if (GetParam() == DbBackend::SQLite)
        ASSERT_TRUE(Repo->exec(QStringLiteral("CREATE TRIGGER refuseRow BEFORE UPDATE ON dbObjectType WHEN NEW.FreeValue40Combo = 'rechazar'"
                                              " BEGIN SELECT RAISE(ABORT, 'row refused'); END")));
    else
        ASSERT_TRUE(Repo->exec(QStringLiteral("CREATE TRIGGER refuseRow BEFORE UPDATE ON dbObjectType FOR EACH ROW"
                                              " IF NEW.FreeValue40Combo = 'rechazar' THEN"
                                              " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'row refused'; END IF")));
    const QString before = Repo->value(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = 1")).toString();
    ASSERT_TRUE(import(writeText(QStringLiteral("Method_Object"), text), 1)) << LastError.toStdString();
    // Both statements belong to one row, so the refusal counts once. The old description must be
    // back, and the failed update must not be taken for a missing type and followed by an insert.
    EXPECT_EQ(Rejected, 1);
    EXPECT_EQ(Repo->count(QStringLiteral("dbObjectType"), QStringLiteral("ObjectType = 1")), 1);
    EXPECT_EQ(Repo->value(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = 1")).toString(), before);
    EXPECT_EQ(Repo->value(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = 2")).toString(), QStringLiteral("Rol nuevo"));
    EXPECT_EQ(Repo->value(QStringLiteral("SELECT FreeValue40Combo FROM dbObjectType WHERE ObjectType = 2")).toString(), QStringLiteral("1;2"));
    // A trigger belongs to the schema and not to the session, so it is removed explicitly.
    Repo->exec(QStringLiteral("DROP TRIGGER refuseRow"));
}

// A block with a field line but no rows still counts as read. For the three rule tables that means
// they end up empty, while dbDimensionType keeps its one row, since types are never deleted for
// being absent from the file.
TEST_P(MethodologyFile, EmptyRuleBlocksEmptyTheRuleTables)
{
    const QString text = QStringLiteral(
        "<<HEADER_TYPE_DIMENSION>>\r\nDimensionType\u00A4Description\u00A4ListPosition\u00A4\r\n \r\n"
        "<<HEADER_TYPE_ALTERNATIVE>>\r\nObjectType\u00A4ObjectTypeAlternative\u00A4ListPosition\u00A4\r\n \r\n"
        "<<HEADER_MODEL_OBJECT>>\r\nModelType\u00A4ListPosition\u00A4ObjectType\u00A4\r\n \r\n"
        "<<HEADER_MODEL_CONNECTOR>>\r\nModelType\u00A4ObjectTypeOrigin\u00A4ObjectTypeDestiny\u00A4ConnectorType\u00A4\r\n \r\n"
        "<<END_OF_FILE>>\r\n");
    ASSERT_TRUE(import(writeText(QStringLiteral("empty"), text), 0)) << LastError.toStdString();
    EXPECT_EQ(Repo->count(QStringLiteral("dbObjectTypeAlternative")), 0);
    EXPECT_EQ(Repo->count(QStringLiteral("dbModelObject")), 0);
    EXPECT_EQ(Repo->count(QStringLiteral("dbModelConnector")), 0);
    EXPECT_EQ(Repo->count(QStringLiteral("dbDimensionType")), 1);
}

// This file separates with semicolons, opens directly with its field line and has no marker. The
// import works out Color from the three parts and stores DimensionPosition as ListPosition.
TEST_P(MethodologyFile, OldObjectFileFixesColours)
{
    // Written before the Color column existed, with the old position name.
    const QString text = QStringLiteral(
        "ObjectType;Description;ColorR;ColorG;ColorB;DimensionPosition;\r\n"
        "1;'Activity';16;32;64;7;\r\n"
        "5;'New type';1;0;0;3;\r\n"
        " \r\n");
    ASSERT_TRUE(import(writeText(QStringLiteral("Method_Object"), text), 1)) << LastError.toStdString();
    // 16 + 32 * 256 + 64 * 65536 = 4202512; red is the lowest byte.
    EXPECT_EQ(Repo->value(QStringLiteral("SELECT Color FROM dbObjectType WHERE ObjectType = 1")).toInt(), 16 + 32 * 256 + 64 * 65536);
    EXPECT_EQ(Repo->value(QStringLiteral("SELECT ListPosition FROM dbObjectType WHERE ObjectType = 1")).toInt(), 7);
    // Type 2 is not in the file. Its Color must still match its parts, yet its BorderColor goes
    // from 0 to 4210752, so the colour step reaches rows beyond those the file names.
    EXPECT_EQ(Repo->value(QStringLiteral("SELECT Color FROM dbObjectType WHERE ObjectType = 2")).toInt(), 1 + 2 * 256 + 3 * 65536);
    EXPECT_EQ(Repo->value(QStringLiteral("SELECT BorderColor FROM dbObjectType WHERE ObjectType = 2")).toInt(), 4210752);
    EXPECT_EQ(Repo->value(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = 5")).toString(), QStringLiteral("New type"));
}

// A system file opens with a marker line where an object file has its field line, so reading it as
// kind 1 must fail before anything is written.
TEST_P(MethodologyFile, WrongKindOfFileIsRefused)
{
    const QString system = writeSystemFile(QStringLiteral("Method_System"));
    const QString before = Repo->snapshot();
    EXPECT_FALSE(import(system, 1));
    EXPECT_EQ(Repo->snapshot(), before);
}

// A file without any block the kind reads (another program's text, an object file) restores
// nothing and gives the reason, rather than reporting a restore that did not happen.
TEST_P(MethodologyFile, FileWithoutBlocksIsRefused)
{
    const QString other = writeText(QStringLiteral("notes.txt"), QStringLiteral("Shopping list\r\nmilk and bread\r\n"));
    const QString objects = writeText(QStringLiteral("Method_Object"),
                                      QStringLiteral("ObjectType\u00A4Description\u00A4\r\n2\u00A4'Role'\u00A4\r\n"));
    const QString before = Repo->snapshot();
    for (const QString& name : {other, objects}) {
        // Kind 1 is left out, because an object file has no blocks and is read from its field
        // line.
        for (const int kind : {0, 2}) {
            SCOPED_TRACE(name.toStdString() + " as kind " + std::to_string(kind));
            Messages.Texts.clear();
            EXPECT_FALSE(import(name, kind));
            EXPECT_TRUE(LastError.contains(QStringLiteral("ningún bloque de metodología"))) << LastError.toStdString();
            EXPECT_TRUE(Messages.Texts.isEmpty());
            EXPECT_EQ(Repo->snapshot(), before);
        }
    }
}

// Names files touch the type tables only. A known type gets a new description and keeps its other
// values, as the unchanged SizeX of 100 shows, and an unknown type such as 77 is added. The 9, 9,
// 9 rule in the text must not reach dbModelObject.
TEST_P(MethodologyFile, NamesFileChangesOnlyDescriptions)
{
    const QString text = QStringLiteral(
        "<<HEADER_TYPE_DIMENSION>>\r\nDimensionType\u00A4Description\u00A4\r\n10\u00A4'Processes'\u00A4\r\n \r\n"
        "<<HEADER_TYPE_OBJECT>>\r\nObjectType\u00A4Description\u00A4\r\n2\u00A4'Role; person'\u00A4\r\n7\u00A4''\u00A4\r\n"
        "77\u00A4'Brand new'\u00A4\r\n \r\n"
        "<<HEADER_MODEL_OBJECT>>\r\nModelType\u00A4ListPosition\u00A4ObjectType\u00A4\r\n9\u00A49\u00A49\u00A4\r\n \r\n"
        "<<END_OF_FILE>>\r\n");
    ASSERT_TRUE(import(writeText(QStringLiteral("Method_Names"), text), 2)) << LastError.toStdString();
    EXPECT_EQ(Repo->value(QStringLiteral("SELECT Description FROM dbDimensionType WHERE DimensionType = 10")).toString(), QStringLiteral("Processes"));
    // The semicolon stays part of the text: the field line uses ¤, so a semicolon does not split
    // values here, though it does in older files.
    EXPECT_EQ(Repo->value(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = 2")).toString(), QStringLiteral("Role; person"));
    EXPECT_EQ(Repo->value(QStringLiteral("SELECT SizeX FROM dbObjectType WHERE ObjectType = 2")).toInt(), 100);
    EXPECT_EQ(Repo->value(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = 77")).toString(), QStringLiteral("Brand new"));
    // The five-character row "7¤''¤" is shorter than a data row and passed over; rule blocks are not read.
    EXPECT_EQ(Repo->count(QStringLiteral("dbObjectType"), QStringLiteral("ObjectType = 7")), 0);
    EXPECT_EQ(Repo->count(QStringLiteral("dbModelObject"), QStringLiteral("ModelType = 9")), 0);
}

FILES_INSTANTIATE(MethodologyFile);

}  // namespace
