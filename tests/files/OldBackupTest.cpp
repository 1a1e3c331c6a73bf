/*
 * Restores a backup in the earlier format and checks how its values arrive in the current tables.
 * One literal backup text is written to disk for every test, which then opens it with cFile_Open
 * before calling cImport_ProjectData with a mode. The tests cover three outcomes: a new project
 * with new ids, a restore that keeps the ids of the file, and a merge that falls back to a new
 * project because its target does not exist.
 */
#include "FilesFixture.h"

#include "files/kClassFileImport.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

namespace {

// A backup as the earlier writer made it: locale decimal commas, day/month/year dates, the old
// release column name, "True"/"Yes" options, folded texts, a child model before its parent,
// rows after the end marker.
QString oldBackup()
{
    const QString s = QStringLiteral("\u00A4");
    // Several rows are there for one special case. The five options spell their values as True,
    // False, 1, Yes and 'True'. The model Child names a parent that only follows on the next line,
    // and Parent's has an undoubled quote inside a quoted text. Task B holds the empty forms: ''
    // for a text and a date, nothing at all for a number and 0 for an image.
    QStringList lines{
        "<<BACKUP FILE FOR VIMO VERSION 4.50>>",
        "",
        "<<HEADER_DATABASE>>",
        "DatabaseID¤Name¤Description¤Option01¤Option02¤Option03¤Option04¤Option05¤",
        "'D{11111111-1111-1111-1111-111111111111}'¤'Old Plant'¤'First<<CL>>Second'¤True¤False¤1¤Yes¤'True'¤",
        " ",
        "<<HEADER_GROUP>>",
        "GroupID¤DatabaseID¤GroupLevel¤Name¤",
        "'G{22222222-2222-2222-2222-222222222221}'¤'D{11111111-1111-1111-1111-111111111111}'¤1¤'VIMO_Objects_Repository'¤",
        "'G{22222222-2222-2222-2222-222222222222}'¤'D{11111111-1111-1111-1111-111111111111}'¤1¤'Line 2'¤",
        "'G{22222222-2222-2222-2222-222222222223}'¤'D{11111111-1111-1111-1111-111111111111}'¤1¤'Line 3'¤",
        " ",
        "<<HEADER_MODEL>>",
        "ModelID¤GroupID¤ModelType¤ModelLevel¤Width¤Height¤Name¤ReleaseData¤FlagOpen¤ModelIDParent¤Bench1Value¤CreationDate¤",
        "'M{33333333-3333-3333-3333-333333333332}'¤'G{22222222-2222-2222-2222-222222222222}'¤1¤2¤800¤600¤'Child'¤'v1'¤1¤'M{33333333-3333-3333-3333-333333333331}'¤2,5¤'31/12/2005 23:59:58'¤",
        "'M{33333333-3333-3333-3333-333333333331}'¤'G{22222222-2222-2222-2222-222222222222}'¤1¤1¤800¤600¤'Parent's'¤''¤0¤''¤¤'01/02/2003 04:05:06'¤",
        " ",
        "<<HEADER_OBJECT>>",
        "ObjectID¤GroupID¤ObjectType¤Name¤Description¤FreeValue01¤BlobImage¤FlagOpen¤CreationDate¤",
        "'O{44444444-4444-4444-4444-444444444441}'¤'G{22222222-2222-2222-2222-222222222221}'¤1¤'Task A'¤'say hi<<LF>>bye, 3,5 times'¤1234,5678¤0A0BFF¤1¤'15/06/2010 10:00:00'¤",
        "'O{44444444-4444-4444-4444-444444444442}'¤'G{22222222-2222-2222-2222-222222222222}'¤1¤'Task B'¤''¤¤0¤0¤''¤",
        " ",
        "\n",
        "<<HEADER_OBJECTOCC>>",
        "ObjectOccID¤ObjectID¤ModelID¤PositionX¤PositionY¤SizeX¤SizeY¤Color¤FlagOpen¤",
        "'S{55555555-5555-5555-5555-555555555551}'¤'O{44444444-4444-4444-4444-444444444441}'¤'M{33333333-3333-3333-3333-333333333332}'¤10¤20¤100¤60¤255¤1¤",
        " ",
        "<<HEADER_CONNECTOR>>",
        "ConnectorID¤GroupID¤ConnectorType¤ObjectIDOrigin¤ObjectIDDestiny¤FlagOpen¤",
        " ",
        "<<HEADER_CONNECTOROCC>>",
        "ConnectorOccID¤ConnectorID¤ModelID¤ObjectOccIDOrigin¤ObjectOccIDDestiny¤QuantPoints¤DockOrigin¤DockDestiny¤BreakX¤BreakY¤",
        " ",
        "\n",
        "<<END_OF_FILE>>\n<<END_OF_FILE>>\n<<END_OF_FILE>>\n",
        "'G{22222222-2222-2222-2222-222222222229}'¤'D{11111111-1111-1111-1111-111111111111}'¤1¤'After the end'¤",
    };
    // The join puts CR LF between entries, so an entry that is only "\n" gives a lone line feed
    // before the regular break, and the three end markers are separated by line feeds alone. The
    // reader has to cope with both kinds of line ending in one file.
    return lines.join(QStringLiteral("\r\n")).replace(QStringLiteral("¤"), s);
}

// The file is written anew for each test, and the tests create their own importer because they
// need different settings and modes.
class OldBackup : public ::testing::TestWithParam<DbBackend>
{
protected:
    void SetUp() override
    {
        Repo = std::make_unique<FilesRepository>(GetParam());
        ASSERT_TRUE(Repo->problem().isEmpty()) << Repo->problem().toStdString();
        FileName = QDir(vimotest::newTempDir()).filePath(QStringLiteral("old.vbk"));
        QFile file(FileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The byte order mark comes first, followed by the text as UTF-8, in which each separator
        // takes two bytes.
        file.write("\xEF\xBB\xBF" + oldBackup().toUtf8());
    }

    std::unique_ptr<FilesRepository> Repo;
    QString FileName;
    PlainMessages Messages;
};

// Mode 1 makes a new project: rows get new ids, and references between them have to follow. The
// test therefore finds rows by name and compares their links with the ids now stored.
TEST_P(OldBackup, RestoresAsNewProject)
{
    kClassFileImport import;
    import.cSetQueries(Repo->Query.get(), Repo->QueryAux.get(), &Repo->Methodology);
    ASSERT_TRUE(import.cFile_Open(FileName)) << import.LastErrorText.toStdString();
    EXPECT_EQ(import.FileVersion, QStringLiteral("4.50"));
    EXPECT_EQ(import.FileDatabaseName, QStringLiteral("Old Plant"));
    EXPECT_EQ(import.FileRows[1], 2);  // three groups, shown as two
    EXPECT_EQ(import.FileRows[2], 2);
    ASSERT_TRUE(import.cImport_ProjectData(1, QStringLiteral("0"))) << import.LastErrorText.toStdString();
    // Uses the same way of counting as FileRows: 2 is reported, although three groups are in the
    // table, as checked further down.
    EXPECT_EQ(import.RestoredRows[1], 2);
    const QString project = import.TargetDatabaseID;

    const auto database = Repo->rows(QStringLiteral("dbDatabase"), QStringLiteral("DatabaseID = ?"), QStringLiteral("DatabaseID"), {project});
    ASSERT_EQ(database.size(), 1u);
    EXPECT_EQ(database[0].at("Description").toString(), QStringLiteral("First\r\nSecond"));
    // Expected results for True, False, 1, Yes and 'True', in the order of the columns.
    const int options[5] = {1, 0, 1, 1, 1};
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(database[0].at(QStringLiteral("Option0%1").arg(n)).toInt(), options[n - 1]) << n;

    // Rows after the end marker are not restored.
    EXPECT_EQ(Repo->count(QStringLiteral("dbGroup"), QStringLiteral("DatabaseID = ?"), {project}), 3);
    const QString parent = Repo->value(QStringLiteral("SELECT ModelID FROM dbModel WHERE Name = ?"), {QStringLiteral("Parent's")}).toString();
    ASSERT_FALSE(parent.isEmpty());
    // The parent has a new id, so the child's link below can only be right if it was translated
    // too, even though the child's row was read first.
    EXPECT_NE(parent, QStringLiteral("M{33333333-3333-3333-3333-333333333331}"));
    const auto child = Repo->rows(QStringLiteral("dbModel"), QStringLiteral("Name = 'Child'"), QStringLiteral("ModelID"));
    ASSERT_EQ(child.size(), 1u);
    EXPECT_EQ(child[0].at("ModelIDParent").toString(), parent);
    // The column has a different name on each database, while the file always says ReleaseData;
    // the value has to reach whichever column exists.
    EXPECT_EQ(child[0].at(GetParam() == DbBackend::MariaDB ? "ReleaseData" : "Release").toString(), QStringLiteral("v1"));
    // The file has 1 here. A restored model does not keep the open mark it had when the backup was
    // made.
    EXPECT_EQ(child[0].at("FlagOpen").toInt(), 0);
    EXPECT_DOUBLE_EQ(child[0].at("Bench1Value").toDouble(), 2.5);
    // 31/12/2005 can only be read with the day first, since there is no month 31.
    EXPECT_EQ(child[0].at("CreationDate").toDateTime(), QDateTime(QDate(2005, 12, 31), QTime(23, 59, 58)));

    const auto task = Repo->rows(QStringLiteral("dbObject"), QStringLiteral("Name = 'Task A'"), QStringLiteral("ObjectID"));
    ASSERT_EQ(task.size(), 1u);
    // The decimal comma of a number becomes a point; the commas of a text stay.
    EXPECT_EQ(task[0].at("Description").toString(), QStringLiteral("say hi\nbye, 3,5 times"));
    EXPECT_DOUBLE_EQ(task[0].at("FreeValue01").toDouble(), 1234.5678);
    // The file holds the image as hexadecimal digits, two for each byte: 0A0BFF becomes three
    // bytes.
    EXPECT_EQ(task[0].at("BlobImage").toByteArray(), QByteArray("\x0A\x0B\xFF"));
    EXPECT_EQ(task[0].at("CreationDate").toDateTime(), QDateTime(QDate(2010, 6, 15), QTime(10, 0)));
    // The object's group has a new id as well, so it is looked up by name within the new project.
    EXPECT_EQ(task[0].at("GroupID").toString(),
              Repo->value(QStringLiteral("SELECT GroupID FROM dbGroup WHERE DatabaseID = ? AND Name = 'VIMO_Objects_Repository'"), {project}).toString());
    const auto taskB = Repo->rows(QStringLiteral("dbObject"), QStringLiteral("Name = 'Task B'"), QStringLiteral("ObjectID"));
    ASSERT_EQ(taskB.size(), 1u);
    // An image of 0, an empty quoted text and a missing number are all stored as null, not as zero
    // or an empty string.
    EXPECT_TRUE(taskB[0].at("BlobImage").isNull());
    EXPECT_TRUE(taskB[0].at("Description").isNull());
    EXPECT_TRUE(taskB[0].at("FreeValue01").isNull());
    EXPECT_EQ(Repo->count(QStringLiteral("dbObjectOcc"), QStringLiteral("ModelID = ?"), {child[0].at("ModelID")}), 1);
}

// In mode 0 the ids of the file are used unchanged, so the parent link can be compared with the
// literal id. InsertMissing lets rows the repository does not have yet be added; with it turned
// off, the second import leaves everything as it is.
TEST_P(OldBackup, KeepsTheFileIdsInModeZero)
{
    kClassFileImport import;
    import.cSetQueries(Repo->Query.get(), Repo->QueryAux.get(), &Repo->Methodology);
    import.InsertMissing = true;
    ASSERT_TRUE(import.cFile_Open(FileName));
    ASSERT_TRUE(import.cImport_ProjectData(0, QStringLiteral("0"))) << import.LastErrorText.toStdString();
    EXPECT_EQ(Repo->value(QStringLiteral("SELECT ModelIDParent FROM dbModel WHERE ModelID = 'M{33333333-3333-3333-3333-333333333332}'")).toString(),
              QStringLiteral("M{33333333-3333-3333-3333-333333333331}"));

    // With neither rule nothing is written again, and nothing fails.
    const QString before = Repo->snapshot();
    import.InsertMissing = false;
    // The same importer is used again, and the file is opened anew before the second import.
    ASSERT_TRUE(import.cFile_Open(FileName));
    ASSERT_TRUE(import.cImport_ProjectData(0, QStringLiteral("0")));
    EXPECT_EQ(import.RestoredRows[2], 0);
    EXPECT_EQ(Repo->snapshot(), before);
}

// Mode 2 asks for a merge into a given project. When no project has that id, the importer changes
// RestoreMode to 1, and the result is one project with a new id, neither the requested one's merge
// nor the file's own id.
TEST_P(OldBackup, MergeWithoutTargetBecomesNewProject)
{
    kClassFileImport import;
    import.cSetQueries(Repo->Query.get(), Repo->QueryAux.get(), &Repo->Methodology);
    ASSERT_TRUE(import.cFile_Open(FileName));
    ASSERT_TRUE(import.cImport_ProjectData(2, QStringLiteral("D{99999999-9999-9999-9999-999999999999}")));
    EXPECT_EQ(import.RestoreMode, 1);
    EXPECT_EQ(Repo->count(QStringLiteral("dbDatabase")), 1);
    EXPECT_NE(import.TargetDatabaseID, QStringLiteral("D{11111111-1111-1111-1111-111111111111}"));
}

FILES_INSTANTIATE(OldBackup);

}  // namespace
