#include "FilesFixture.h"

#include "files/kClassFile.h"
#include "files/kClassFileImport.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QLocale>

namespace {

const char* const kProjectTables[] = {"dbDatabase", "dbGroup", "dbModel", "dbObject",
                                      "dbObjectOcc", "dbConnector", "dbConnectorOcc", "dbProject"};

QString idColumnOf(const QString& pTable)
{
    static const std::map<QString, QString> ids{
        {"dbDatabase", "DatabaseID"},   {"dbGroup", "GroupID"},         {"dbModel", "ModelID"},
        {"dbObject", "ObjectID"},       {"dbObjectOcc", "ObjectOccID"}, {"dbConnector", "ConnectorID"},
        {"dbConnectorOcc", "ConnectorOccID"}, {"dbProject", "ProjectID"}};
    return ids.at(pTable);
}

// The rows of one project's table, selected through the project's groups.
QString projectCondition(const QString& pTable)
{
    const QString groups = QStringLiteral("(SELECT GroupID FROM dbGroup WHERE DatabaseID = ?)");
    if (pTable == QLatin1String("dbDatabase") || pTable == QLatin1String("dbGroup") || pTable == QLatin1String("dbProject"))
        return QStringLiteral("DatabaseID = ?");
    if (pTable == QLatin1String("dbObjectOcc"))
        return QStringLiteral("ObjectID IN (SELECT ObjectID FROM dbObject WHERE GroupID IN %1)").arg(groups);
    if (pTable == QLatin1String("dbConnectorOcc"))
        return QStringLiteral("ConnectorID IN (SELECT ConnectorID FROM dbConnector WHERE GroupID IN %1)").arg(groups);
    return QStringLiteral("GroupID IN %1").arg(groups);
}

// The project's rows without their ids, in an order that does not depend on ids.
QStringList contentWithoutIds(FilesRepository& pRepo, const QString& pTable, const QString& pProject,
                              const QStringList& pAlsoSkip = {})
{
    QStringList lines;
    for (const auto& row : pRepo.rows(pTable, projectCondition(pTable), idColumnOf(pTable), {pProject})) {
        QStringList cells;
        for (const auto& [column, value] : row) {
            if (isIdColumn(column) || pAlsoSkip.contains(column))
                continue;
            cells << column + u'=' + (value.isNull() ? QStringLiteral("<null>") : value.toString());
        }
        lines << cells.join(u'|');
    }
    lines.sort();
    return lines;
}

class BackupRoundTrip : public ::testing::TestWithParam<DbBackend>
{
protected:
    void SetUp() override
    {
        Source = std::make_unique<FilesRepository>(GetParam());
        ASSERT_TRUE(Source->problem().isEmpty()) << Source->problem().toStdString();
        Ids = makeSampleProject(*Source, QStringLiteral("Alpha"));
        Folder = vimotest::newTempDir();
        FileName = QDir(Folder).filePath(QStringLiteral("alpha.vbk"));
    }

    bool writeBackup(FilesRepository& pRepo, const QString& pProject)
    {
        kClassFile file;
        return file.cExport_ProjectData(pRepo.Query.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, pProject, FileName);
    }

    std::unique_ptr<FilesRepository> Source;
    SampleIds Ids;
    QString Folder;
    QString FileName;
    PlainMessages Messages;
};

TEST_P(BackupRoundTrip, IntoNewRepositoryKeepsEveryRowUnderAnotherLocale)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_TRUE(writeBackup(*Source, Ids.Project));
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));

    FilesRepository target(GetParam());
    ASSERT_TRUE(target.problem().isEmpty());
    kClassFileImport import;
    import.cSetQueries(target.Query.get(), target.QueryAux.get(), &target.Methodology);
    import.InsertMissing = true;
    ASSERT_TRUE(import.cFile_Open(FileName)) << import.LastErrorText.toStdString();
    EXPECT_EQ(import.FileDatabaseID, Ids.Project);
    EXPECT_EQ(import.FileDatabaseName, QStringLiteral("Alpha"));
    EXPECT_EQ(import.FileRows[1], 1);  // two groups, the repository group left out
    EXPECT_EQ(import.FileRows[2], 3);
    EXPECT_EQ(import.FileRows[3], 3);
    ASSERT_TRUE(import.cImport_ProjectData(0, QStringLiteral("0"))) << import.LastErrorText.toStdString();
    QLocale::setDefault(QLocale::c());

    for (const char* table : kProjectTables) {
        const auto before = Source->rows(table, projectCondition(table), idColumnOf(table), {Ids.Project});
        const auto after = target.rows(table, projectCondition(table), idColumnOf(table), {Ids.Project});
        ASSERT_EQ(before.size(), after.size()) << table;
        ASSERT_FALSE(before.empty()) << table;
        for (std::size_t i = 0; i < before.size(); ++i)
            for (const auto& [column, value] : before[i])
                EXPECT_EQ(after[i].at(column), value) << table << "." << column.toStdString() << " = "
                                                       << value.toString().toStdString();
    }
    // The texts came back exactly, read through the other driver connection too.
    EXPECT_EQ(target.value(QStringLiteral("SELECT FreeText01 FROM dbObject WHERE ObjectID = ?"), {Ids.Role}).toString(),
              hardTexts()[6]);
    EXPECT_EQ(target.value(QStringLiteral("SELECT Identifier FROM dbObject WHERE ObjectID = ?"), {Ids.Task}).toString(),
              QString(""));
    EXPECT_FALSE(target.value(QStringLiteral("SELECT Identifier FROM dbObject WHERE ObjectID = ?"), {Ids.Task}).isNull());
    EXPECT_TRUE(Messages.Texts.isEmpty()) << Messages.Texts.join(u'\n').toStdString();
}

TEST_P(BackupRoundTrip, NewIdsGiveEqualRowsBesideTheOriginal)
{
    ASSERT_TRUE(writeBackup(*Source, Ids.Project));
    kClassFileImport import;
    import.cSetQueries(Source->Query.get(), Source->QueryAux.get(), &Source->Methodology);
    ASSERT_TRUE(import.cFile_Open(FileName));
    ASSERT_TRUE(import.cImport_ProjectData(1, QStringLiteral("0"))) << import.LastErrorText.toStdString();
    const QString copy = import.TargetDatabaseID;
    ASSERT_NE(copy, Ids.Project);
    EXPECT_TRUE(copy.startsWith(u'D') && copy.size() == 39) << copy.toStdString();
    EXPECT_EQ(import.TargetDatabaseName, QStringLiteral("Alpha #01"));
    EXPECT_EQ(Source->value(QStringLiteral("SELECT Name FROM dbDatabase WHERE DatabaseID = ?"), {copy}).toString(),
              QStringLiteral("Alpha #01"));
    EXPECT_EQ(import.RestoredRows[1], 1);
    EXPECT_EQ(import.RestoredRows[2], 3);

    for (const char* table : kProjectTables) {
        const QStringList skip = QString::fromLatin1(table) == QLatin1String("dbDatabase") ? QStringList{"Name"} : QStringList{};
        EXPECT_EQ(contentWithoutIds(*Source, table, copy, skip), contentWithoutIds(*Source, table, Ids.Project, skip)) << table;
    }
    // References follow their rows: the child model hangs under the copied main model, the
    // occurrences stand on copied models, the IT project row has its connector's new id.
    const QString newMain = Source->value(QStringLiteral("SELECT ModelID FROM dbModel WHERE Name = 'Main' AND ModelID <> ?"), {Ids.Main}).toString();
    EXPECT_EQ(Source->count(QStringLiteral("dbModel"), QStringLiteral("ModelIDParent = ?"), {newMain}), 2);
    EXPECT_EQ(Source->count(QStringLiteral("dbObjectOcc"), QStringLiteral("ModelID = ?"), {newMain}), 2);
    EXPECT_EQ(Source->count(QStringLiteral("dbProject"), QStringLiteral("DatabaseID = ? AND ProjectID IN (SELECT ConnectorID FROM dbConnector)"), {copy}), 1);
    const QString newRole = Source->value(QStringLiteral("SELECT ObjectID FROM dbObject WHERE Name = 'Clerk' AND ObjectID <> ?"), {Ids.Role}).toString();
    EXPECT_EQ(Source->value(QStringLiteral("SELECT BlobImage FROM dbObject WHERE ObjectID = ?"), {newRole}).toByteArray(),
              QByteArray("\x00\x1F\xFF\x89PNG", 7));
}

TEST_P(BackupRoundTrip, OverItselfPutsBackChangedAndDeletedRows)
{
    ASSERT_TRUE(writeBackup(*Source, Ids.Project));
    const QString original = Source->snapshot();
    Source->exec(QStringLiteral("UPDATE dbObject SET Description = 'changed', FreeValue01 = 1 WHERE ObjectID = ?"), {Ids.Task});
    Source->exec(QStringLiteral("DELETE FROM dbConnectorOcc WHERE ConnectorOccID = ?"), {Ids.LinkOcc});
    Source->exec(QStringLiteral("UPDATE dbModel SET ModelIDParent = NULL WHERE ModelID = ?"), {Ids.Detail});

    kClassFileImport import;
    import.cSetQueries(Source->Query.get(), Source->QueryAux.get(), &Source->Methodology);
    import.InsertMissing = true;
    import.UpdateExisting = true;
    import.RestoreRight = true;
    ASSERT_TRUE(import.cFile_Open(FileName));
    ASSERT_TRUE(import.cImport_ProjectData(0, QStringLiteral("0"))) << import.LastErrorText.toStdString();
    EXPECT_EQ(Source->snapshot(), original);
}

TEST_P(BackupRoundTrip, OverItselfNeedsTheRightAndNoForeignLock)
{
    ASSERT_TRUE(writeBackup(*Source, Ids.Project));
    Source->exec(QStringLiteral("UPDATE dbObject SET Description = 'changed' WHERE ObjectID = ?"), {Ids.Task});
    const QString before = Source->snapshot();
    kClassFileImport import;
    import.cSetQueries(Source->Query.get(), Source->QueryAux.get(), &Source->Methodology);
    import.InsertMissing = true;
    import.UpdateExisting = true;

    ASSERT_TRUE(import.cFile_Open(FileName));
    EXPECT_FALSE(import.cImport_ProjectData(0, QStringLiteral("0")));
    EXPECT_TRUE(import.LastErrorText.contains(QStringLiteral("No tiene derecho"))) << import.LastErrorText.toStdString();
    EXPECT_EQ(Source->snapshot(), before);

    import.RestoreRight = true;
    import.CurrentUser = QStringLiteral("me");
    import.CurrentMachine = QStringLiteral("here");
    Source->exec(QStringLiteral("UPDATE dbModel SET FlagOpen = 1, LastChangeUser = 'someone', LastChangeMachine = 'there' WHERE ModelID = ?"), {Ids.Detail});
    const QString locked = Source->snapshot();
    ASSERT_TRUE(import.cFile_Open(FileName));
    EXPECT_FALSE(import.cImport_ProjectData(0, QStringLiteral("0")));
    EXPECT_TRUE(import.LastErrorText.contains(QStringLiteral("someone"))) << import.LastErrorText.toStdString();
    EXPECT_EQ(Source->snapshot(), locked);

    // The user's own lock on this machine does not stand in the way.
    Source->exec(QStringLiteral("UPDATE dbModel SET LastChangeUser = 'me', LastChangeMachine = 'here' WHERE ModelID = ?"), {Ids.Detail});
    ASSERT_TRUE(import.cFile_Open(FileName));
    EXPECT_TRUE(import.cImport_ProjectData(0, QStringLiteral("0"))) << import.LastErrorText.toStdString();
}

TEST_P(BackupRoundTrip, KeepingIdsNeverTouchesAnotherProject)
{
    // A backup whose group row claims a group of another project is refused as a whole.
    const SampleIds other = makeSampleProject(*Source, QStringLiteral("Beta"));
    ASSERT_TRUE(writeBackup(*Source, Ids.Project));
    QFile file(FileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    bytes.replace(Ids.Group.toUtf8(), other.Group.toUtf8());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();

    const QString before = Source->snapshot();
    kClassFileImport import;
    import.cSetQueries(Source->Query.get(), Source->QueryAux.get(), &Source->Methodology);
    import.InsertMissing = true;
    import.UpdateExisting = true;
    import.RestoreRight = true;
    ASSERT_TRUE(import.cFile_Open(FileName));
    EXPECT_FALSE(import.cImport_ProjectData(0, QStringLiteral("0")));
    EXPECT_TRUE(import.LastErrorText.contains(QStringLiteral("otro proyecto"))) << import.LastErrorText.toStdString();
    EXPECT_EQ(Source->snapshot(), before);
}

FILES_INSTANTIATE(BackupRoundTrip);

}  // namespace
