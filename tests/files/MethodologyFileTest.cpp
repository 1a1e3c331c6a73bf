#include "FilesFixture.h"

#include "files/kClassFile.h"
#include "files/kClassFileImport.h"
#include "repository/kfgRecords.h"
#include "support/TestEnv.h"
#include "util/kfgLineBreaks.h"

#include <QDir>
#include <QFile>

namespace {

struct Block
{
    const char* marker;
    const char* table;
    const char* fields;
    const char* order;
};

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

class MethodologyFile : public ::testing::TestWithParam<DbBackend>
{
protected:
    void SetUp() override
    {
        Repo = std::make_unique<FilesRepository>(GetParam());
        ASSERT_TRUE(Repo->problem().isEmpty()) << Repo->problem().toStdString();
        Folder = vimotest::newTempDir();
        Repo->exec(QStringLiteral("INSERT INTO dbDimensionType (DimensionType, Description, ListPosition) VALUES (10, 'Process', 1)"));
        Repo->exec(QStringLiteral("INSERT INTO dbModelType (ModelType, Description, AvailableSinceLevelOne, AutoHeader, ListPosition) VALUES (1, 'Flow', 1, 0, 1)"));
        Repo->exec(QStringLiteral("INSERT INTO dbConnectorType (ConnectorType, Description, LineStyle, ArrowOrigin, ArrowDestiny) VALUES (1, 'O''Neil''s link', 0, 0, 1)"));
        Repo->exec(QStringLiteral("UPDATE dbObjectType SET ColorR = 1, ColorG = 2, ColorB = 3, Color = 197121, BorderColor = 0, "
                                  "FreeText01Label = 'Size', FreeText01Combo = 'S;M;L' WHERE ObjectType = 2"));
        Repo->exec(QStringLiteral("INSERT INTO dbObjectTypeAlternative (ObjectType, ObjectTypeAlternative, ListPosition) VALUES (1, 2, 1)"));
        Repo->exec(QStringLiteral("INSERT INTO dbModelConnector (ModelType, ObjectTypeOrigin, ObjectTypeDestiny, ConnectorType, ComboPosition) VALUES (1, 1, 2, 1, 1)"));
        Repo->exec(QStringLiteral("UPDATE dbObjectType SET Description = ? WHERE ObjectType = 1"),
                   {QStringLiteral("Activity \"main\"\r\nsecond\rthird\nfourth")});
    }

    // Writes the methodology system file as the methodology editor does.
    QString writeSystemFile(const QString& pName)
    {
        const QString name = QDir(Folder).filePath(pName);
        kClassFile file;
        EXPECT_TRUE(file.cOpenWrite(name, 1));
        for (const Block& block : kSystemBlocks) {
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

    QString writeText(const QString& pName, const QString& pText)
    {
        const QString name = QDir(Folder).filePath(pName);
        QFile file(name);
        file.open(QIODevice::WriteOnly);
        file.write("\xEF\xBB\xBF" + pText.toUtf8());
        return name;
    }

    bool import(const QString& pName, int pKind)
    {
        kClassFileImport importer;
        importer.cSetQueries(Repo->Query.get(), Repo->QueryAux.get(), &Repo->Methodology);
        const bool ok = pKind == 0 ? importer.cRestoreMethodSystem(pName)
                        : pKind == 1 ? importer.cRestoreMethodObject(pName)
                                     : importer.cRestoreMethodNames(pName);
        LastError = importer.LastErrorText;
        return ok;
    }

    std::unique_ptr<FilesRepository> Repo;
    QString Folder;
    QString LastError;
    PlainMessages Messages;
};

TEST_P(MethodologyFile, SystemFileRoundTrip)
{
    const QString name = writeSystemFile(QStringLiteral("Method_System"));
    const QString before = Repo->snapshot();
    Repo->exec(QStringLiteral("UPDATE dbObjectType SET Description = 'changed', FreeText01Combo = NULL"));
    Repo->exec(QStringLiteral("DELETE FROM dbModelConnector"));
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

TEST_P(MethodologyFile, BrokenBlockLeavesTheOldRules)
{
    const QString good = writeSystemFile(QStringLiteral("Method_System"));
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    const QString before = Repo->snapshot();
    const struct
    {
        const char* what;
        QByteArray from;
        QByteArray to;
    } cases[] = {
        {"unknown field", "ObjectTypeAlternative\xC2\xA4", "ObjectTypeAlternativeX\xC2\xA4"},
        {"not a number", "\r\n1\xC2\xA4" "2\xC2\xA4" "1\xC2\xA4\r\n", "\r\n1\xC2\xA4x\xC2\xA4" "1\xC2\xA4\r\n"},
        {"no separator", "DimensionType\xC2\xA4", "DimensionType,"},
    };
    for (const auto& c : cases) {
        QByteArray damaged = bytes;
        ASSERT_TRUE(damaged.contains(c.from)) << c.what;
        damaged.replace(c.from, c.to);
        const QString name = QDir(Folder).filePath(QStringLiteral("broken"));
        QFile out(name);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(damaged);
        out.close();
        Messages.Texts.clear();
        Repo->exec(QStringLiteral("UPDATE dbDimensionType SET Description = 'changed'"));
        const QString changed = Repo->snapshot();
        EXPECT_FALSE(import(name, 0)) << c.what;
        EXPECT_EQ(Repo->snapshot(), changed) << c.what;
        EXPECT_FALSE(Messages.Texts.isEmpty()) << c.what;
    }
    (void)before;
}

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

TEST_P(MethodologyFile, OldObjectFileFixesColours)
{
    // Written before the Color column existed, with the old position name.
    const QString text = QStringLiteral(
        "ObjectType;Description;ColorR;ColorG;ColorB;DimensionPosition;\r\n"
        "1;'Activity';16;32;64;7;\r\n"
        "5;'New type';1;0;0;3;\r\n"
        " \r\n");
    ASSERT_TRUE(import(writeText(QStringLiteral("Method_Object"), text), 1)) << LastError.toStdString();
    EXPECT_EQ(Repo->value(QStringLiteral("SELECT Color FROM dbObjectType WHERE ObjectType = 1")).toInt(), 16 + 32 * 256 + 64 * 65536);
    EXPECT_EQ(Repo->value(QStringLiteral("SELECT ListPosition FROM dbObjectType WHERE ObjectType = 1")).toInt(), 7);
    EXPECT_EQ(Repo->value(QStringLiteral("SELECT Color FROM dbObjectType WHERE ObjectType = 2")).toInt(), 1 + 2 * 256 + 3 * 65536);
    EXPECT_EQ(Repo->value(QStringLiteral("SELECT BorderColor FROM dbObjectType WHERE ObjectType = 2")).toInt(), 4210752);
    EXPECT_EQ(Repo->value(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = 5")).toString(), QStringLiteral("New type"));
}

TEST_P(MethodologyFile, WrongKindOfFileIsRefused)
{
    const QString system = writeSystemFile(QStringLiteral("Method_System"));
    const QString before = Repo->snapshot();
    EXPECT_FALSE(import(system, 1));
    EXPECT_EQ(Repo->snapshot(), before);
}

// A file without any block the kind reads (another program's text, an object file) restores
// nothing and says so, rather than reporting a restore that did not happen.
TEST_P(MethodologyFile, FileWithoutBlocksIsRefused)
{
    const QString other = writeText(QStringLiteral("notes.txt"), QStringLiteral("Shopping list\r\nmilk and bread\r\n"));
    const QString objects = writeText(QStringLiteral("Method_Object"),
                                      QStringLiteral("ObjectType\u00A4Description\u00A4\r\n2\u00A4'Role'\u00A4\r\n"));
    const QString before = Repo->snapshot();
    for (const QString& name : {other, objects}) {
        for (const int kind : {0, 2}) {
            SCOPED_TRACE(name.toStdString() + " as kind " + std::to_string(kind));
            Messages.Texts.clear();
            EXPECT_FALSE(import(name, kind));
            EXPECT_TRUE(LastError.contains(QStringLiteral("no methodology block"))) << LastError.toStdString();
            EXPECT_EQ(Messages.Texts.size(), 1);
            EXPECT_EQ(Repo->snapshot(), before);
        }
    }
}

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
    EXPECT_EQ(Repo->value(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = 2")).toString(), QStringLiteral("Role; person"));
    EXPECT_EQ(Repo->value(QStringLiteral("SELECT SizeX FROM dbObjectType WHERE ObjectType = 2")).toInt(), 100);
    EXPECT_EQ(Repo->value(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = 77")).toString(), QStringLiteral("Brand new"));
    // The five-character row "7¤''¤" is shorter than a data row and passed over; rule blocks are not read.
    EXPECT_EQ(Repo->count(QStringLiteral("dbObjectType"), QStringLiteral("ObjectType = 7")), 0);
    EXPECT_EQ(Repo->count(QStringLiteral("dbModelObject"), QStringLiteral("ModelType = 9")), 0);
}

FILES_INSTANTIATE(MethodologyFile);

}  // namespace
