/*
 * Backs a sample project up to a file, restores it and compares the database rows before and
 * after. The fixture gives each test a fresh repository with the project Alpha in it; a test then
 * exports, sets the import's queries and flags, opens the file and imports it, in that order. Mode
 * 0 keeps the ids of the file, mode 1 gives new ones and mode 2 restores into a project the caller
 * names. Rows are compared column by column or without their ids, while a snapshot of the tables
 * shows that a refused restore changed nothing.
 */
#include "FilesFixture.h"

#include "files/kClassFile.h"
#include "files/kClassFileImport.h"
#include "repository/kfgRecords.h"
#include "support/TestEnv.h"
#include "util/kfgConvert.h"

#include <QDir>
#include <QFile>
#include <QLocale>

namespace {

// The restore tests loop over this list. A table added here needs an id column in idColumnOf and,
// unless it has a GroupID, its own branch in projectCondition. The row counters of the import
// follow the same order: index 1 is groups, 2 models, 3 objects, 5 relationships and 6 their
// occurrences.
const char* const kProjectTables[] = {"dbDatabase", "dbGroup", "dbModel", "dbObject",
                                      "dbObjectOcc", "dbConnector", "dbConnectorOcc", "dbProject"};

QString idColumnOf(const QString& pTable)
{
    static const std::map<QString, QString> ids{
        {"dbDatabase", "DatabaseID"},   {"dbGroup", "GroupID"},         {"dbModel", "ModelID"},
        {"dbObject", "ObjectID"},       {"dbObjectOcc", "ObjectOccID"}, {"dbConnector", "ConnectorID"},
        {"dbConnectorOcc", "ConnectorOccID"}, {"dbProject", "ProjectID"}};
    // at() throws std::out_of_range for a table that is not in the map, so a forgotten entry stops
    // the test instead of ordering by an empty column name.
    return ids.at(pTable);
}

// The rows of one project's table, selected through the project's groups.
QString projectCondition(const QString& pTable)
{
    // Whichever branch is taken, the condition holds exactly one placeholder, so callers bind the
    // project id once for any table.
    const QString groups = QStringLiteral("(SELECT GroupID FROM dbGroup WHERE DatabaseID = ?)");
    if (pTable == QLatin1String("dbDatabase") || pTable == QLatin1String("dbGroup") || pTable == QLatin1String("dbProject"))
        return QStringLiteral("DatabaseID = ?");
    // An occurrence belongs to the project of its object, not to that of the model it stands on.
    // Another project's object placed on one of this project's models is therefore not selected.
    if (pTable == QLatin1String("dbObjectOcc"))
        return QStringLiteral("ObjectID IN (SELECT ObjectID FROM dbObject WHERE GroupID IN %1)").arg(groups);
    if (pTable == QLatin1String("dbConnectorOcc"))
        return QStringLiteral("ConnectorID IN (SELECT ConnectorID FROM dbConnector WHERE GroupID IN %1)").arg(groups);
    // dbModel, dbObject and dbConnector carry a GroupID of their own and end up here.
    return QStringLiteral("GroupID IN %1").arg(groups);
}

// The project's rows without their ids, in an order that does not depend on ids.
QStringList contentWithoutIds(FilesRepository& pRepo, const QString& pTable, const QString& pProject,
                              const QStringList& pAlsoSkip = {})
{
    QStringList lines;
    // The order by id has no effect on the result, because the finished lines are sorted by
    // content below.
    for (const auto& row : pRepo.rows(pTable, projectCondition(pTable), idColumnOf(pTable), {pProject})) {
        QStringList cells;
        // The row is a std::map, so its columns come in name order and two equal rows give the
        // same line.
        for (const auto& [column, value] : row) {
            if (isIdColumn(column) || pAlsoSkip.contains(column))
                continue;
            // NULL gets a mark of its own; otherwise it would read like an empty text and a
            // restore that swapped the two would pass.
            cells << column + u'=' + (value.isNull() ? QStringLiteral("<null>") : value.toString());
        }
        lines << cells.join(u'|');
    }
    // New ids sort differently from the old ones, so the rows of a copy arrive in another order.
    // Sorting by content lines them up, and equal rows stay in the list as often as they occur.
    lines.sort();
    return lines;
}

// The parameter is the database backend. Messages is built with the fixture, before SetUp runs, so
// it also catches messages raised while the sample project is made.
class BackupRoundTrip : public ::testing::TestWithParam<DbBackend>
{
protected:
    // Also called by hand from a test that needs a fresh repository for each of its cases: a
    // further call replaces Source, Ids and the file name together, so the three keep belonging to
    // each other.
    void SetUp() override
    {
        Source = std::make_unique<FilesRepository>(GetParam());
        // Stops before makeSampleProject, which uses Query: a repository that failed to open may
        // have left that pointer null.
        ASSERT_TRUE(Source->problem().isEmpty()) << Source->problem().toStdString();
        Ids = makeSampleProject(*Source, QStringLiteral("Alpha"));
        Folder = vimotest::newTempDir();
        FileName = QDir(Folder).filePath(QStringLiteral("alpha.vbk"));
    }

    // Exports with no progress bar or other optional object. The kClassFile ends with the call, so
    // a test that wants its counters or its problem text makes its own instead.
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
    // The default locale is shared by the whole process. German and French both write a decimal
    // comma, so a value such as 12.3456 would come back changed if writer or reader formatted
    // numbers by the locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_TRUE(writeBackup(*Source, Ids.Project));
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));

    FilesRepository target(GetParam());
    ASSERT_TRUE(target.problem().isEmpty());
    // The target has no such project yet, so inserting missing rows is enough; neither
    // UpdateExisting nor RestoreRight is set.
    kClassFileImport import;
    import.cSetQueries(target.Query.get(), target.QueryAux.get(), &target.Methodology);
    import.InsertMissing = true;
    ASSERT_TRUE(import.cFile_Open(FileName)) << import.LastErrorText.toStdString();
    // The project's id, name and row counts are known once the file is open, before anything is
    // imported.
    EXPECT_EQ(import.FileDatabaseID, Ids.Project);
    EXPECT_EQ(import.FileDatabaseName, QStringLiteral("Alpha"));
    EXPECT_EQ(import.FileRows[1], 1);  // two groups, the repository group left out
    // Three models (Main, Task and Clerk) and, on the next line, three objects (Task, Clerk and
    // Start).
    EXPECT_EQ(import.FileRows[2], 3);
    EXPECT_EQ(import.FileRows[3], 3);
    ASSERT_TRUE(import.cImport_ProjectData(0, QStringLiteral("0"))) << import.LastErrorText.toStdString();
    // Puts back a neutral locale, so later tests in this process do not run under the French one.
    QLocale::setDefault(QLocale::c());

    for (const char* table : kProjectTables) {
        // Both sides are ordered by the id column and mode 0 keeps the ids, so index i names the
        // same row in both lists.
        const auto before = Source->rows(table, projectCondition(table), idColumnOf(table), {Ids.Project});
        const auto after = target.rows(table, projectCondition(table), idColumnOf(table), {Ids.Project});
        // Must hold before the loop below, which reads after[i] for each index of before.
        ASSERT_EQ(before.size(), after.size()) << table;
        // Two empty lists would compare equal and prove nothing; the sample project puts at least
        // one row in each of these tables.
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
    // Qt treats a null and an empty QString as equal, so the check above would also pass on NULL.
    // This one tells them apart.
    EXPECT_FALSE(target.value(QStringLiteral("SELECT Identifier FROM dbObject WHERE ObjectID = ?"), {Ids.Task}).isNull());
    EXPECT_TRUE(Messages.Texts.isEmpty()) << Messages.Texts.join(u'\n').toStdString();
}

// Restores into the repository the backup came from, so the original rows and the copy stand side
// by side and can be compared in one database.
TEST_P(BackupRoundTrip, NewIdsGiveEqualRowsBesideTheOriginal)
{
    ASSERT_TRUE(writeBackup(*Source, Ids.Project));
    kClassFileImport import;
    import.cSetQueries(Source->Query.get(), Source->QueryAux.get(), &Source->Methodology);
    ASSERT_TRUE(import.cFile_Open(FileName));
    ASSERT_TRUE(import.cImport_ProjectData(1, QStringLiteral("0"))) << import.LastErrorText.toStdString();
    const QString copy = import.TargetDatabaseID;
    ASSERT_NE(copy, Ids.Project);
    // The letter D and a GUID of 38 characters, its braces included, make 39.
    EXPECT_TRUE(copy.startsWith(u'D') && copy.size() == 39) << copy.toStdString();
    // The name Alpha is taken by the original, so the copy gets a number after it.
    EXPECT_EQ(import.TargetDatabaseName, QStringLiteral("Alpha #01"));
    EXPECT_EQ(Source->value(QStringLiteral("SELECT Name FROM dbDatabase WHERE DatabaseID = ?"), {copy}).toString(),
              QStringLiteral("Alpha #01"));
    EXPECT_EQ(import.RestoredRows[1], 1);
    EXPECT_EQ(import.RestoredRows[2], 3);

    for (const char* table : kProjectTables) {
        // The copy's project row has another name by design. Name is skipped for that table alone;
        // for the others a lost or changed name must still show up as a difference.
        const QStringList skip = QString::fromLatin1(table) == QLatin1String("dbDatabase") ? QStringList{"Name"} : QStringList{};
        EXPECT_EQ(contentWithoutIds(*Source, table, copy, skip), contentWithoutIds(*Source, table, Ids.Project, skip)) << table;
    }
    // References follow their rows: the child model hangs under the copied main model, the
    // occurrences stand on copied models, the IT project row has its connector's new id.
    const QString newMain = Source->value(QStringLiteral("SELECT ModelID FROM dbModel WHERE Name = 'Main' AND ModelID <> ?"), {Ids.Main}).toString();
    // Detail and Alloc both have Main as their parent.
    EXPECT_EQ(Source->count(QStringLiteral("dbModel"), QStringLiteral("ModelIDParent = ?"), {newMain}), 2);
    // The occurrences of Task and Clerk stand on Main; that of Start is on the detail model and is
    // not counted.
    EXPECT_EQ(Source->count(QStringLiteral("dbObjectOcc"), QStringLiteral("ModelID = ?"), {newMain}), 2);
    // A dbProject row uses a relationship's id as its ProjectID: the sample inserts it with the id
    // of Flow.
    EXPECT_EQ(Source->count(QStringLiteral("dbProject"), QStringLiteral("DatabaseID = ? AND ProjectID IN (SELECT ConnectorID FROM dbConnector)"), {copy}), 1);
    const QString newRole = Source->value(QStringLiteral("SELECT ObjectID FROM dbObject WHERE Name = 'Clerk' AND ObjectID <> ?"), {Ids.Role}).toString();
    // The picture starts with a zero byte, so its length of 7 is given outright; taken as a C
    // string it would be empty.
    EXPECT_EQ(Source->value(QStringLiteral("SELECT BlobImage FROM dbObject WHERE ObjectID = ?"), {newRole}).toByteArray(),
              QByteArray("\x00\x1F\xFF\x89PNG", 7));
}

TEST_P(BackupRoundTrip, OverItselfPutsBackChangedAndDeletedRows)
{
    ASSERT_TRUE(writeBackup(*Source, Ids.Project));
    // Taken after the export and before the damage, so it is the state the file describes.
    const QString original = Source->snapshot();
    // Three kinds of damage: changed values, a deleted row and a reference set to NULL.
    // InsertMissing brings back the deleted row, UpdateExisting the other two.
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
    // The snapshot reads every column, so the restored rows must also carry the change stamps of
    // the file and not those of the restore.
    EXPECT_EQ(Source->snapshot(), original);
}

TEST_P(BackupRoundTrip, OverItselfNeedsTheRightAndNoForeignLock)
{
    ASSERT_TRUE(writeBackup(*Source, Ids.Project));
    Source->exec(QStringLiteral("UPDATE dbObject SET Description = 'changed' WHERE ObjectID = ?"), {Ids.Task});
    // Taken after the change to the task, so a refused restore must leave the text 'changed' where
    // it is.
    const QString before = Source->snapshot();
    kClassFileImport import;
    import.cSetQueries(Source->Query.get(), Source->QueryAux.get(), &Source->Methodology);
    import.InsertMissing = true;
    import.UpdateExisting = true;

    ASSERT_TRUE(import.cFile_Open(FileName));
    // RestoreRight is not set yet. The flags for inserting and updating do not replace it.
    EXPECT_FALSE(import.cImport_ProjectData(0, QStringLiteral("0")));
    EXPECT_TRUE(import.LastErrorText.contains(QStringLiteral("No tiene derecho"))) << import.LastErrorText.toStdString();
    EXPECT_EQ(Source->snapshot(), before);

    import.RestoreRight = true;
    import.CurrentUser = QStringLiteral("me");
    import.CurrentMachine = QStringLiteral("here");
    // An open model whose last change carries another user and machine counts as locked by them,
    // and one such model is enough to stop the restore.
    Source->exec(QStringLiteral("UPDATE dbModel SET FlagOpen = 1, LastChangeUser = 'someone', LastChangeMachine = 'there' WHERE ModelID = ?"), {Ids.Detail});
    // The update just made is itself a change, so the earlier snapshot no longer serves for
    // comparison.
    const QString locked = Source->snapshot();
    ASSERT_TRUE(import.cFile_Open(FileName));
    EXPECT_FALSE(import.cImport_ProjectData(0, QStringLiteral("0")));
    // The refusal names the user who holds the lock.
    EXPECT_TRUE(import.LastErrorText.contains(QStringLiteral("someone"))) << import.LastErrorText.toStdString();
    EXPECT_EQ(Source->snapshot(), locked);

    // The user's own lock on this machine does not stand in the way.
    Source->exec(QStringLiteral("UPDATE dbModel SET LastChangeUser = 'me', LastChangeMachine = 'here' WHERE ModelID = ?"), {Ids.Detail});
    ASSERT_TRUE(import.cFile_Open(FileName));
    // FlagOpen is still 1 here; it is the matching user and machine that let the restore through.
    EXPECT_TRUE(import.cImport_ProjectData(0, QStringLiteral("0"))) << import.LastErrorText.toStdString();
}

TEST_P(BackupRoundTrip, KeepingIdsNeverTouchesAnotherProject)
{
    // A backup whose group row claims a group of another project is refused as a whole.
    const SampleIds other = makeSampleProject(*Source, QStringLiteral("Beta"));
    // Written while both projects exist; the file holds Alpha, and Beta's group id enters it
    // through the replacement below.
    ASSERT_TRUE(writeBackup(*Source, Ids.Project));
    QFile file(FileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    // A QFile that is still open cannot be opened again, so it is closed between reading and
    // writing.
    file.close();
    // Replaces the id wherever it occurs, so the models and objects that refer to the group follow
    // its row to the foreign id.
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
    // The altered file still opens; the refusal comes from the import, which meets the group's
    // owner in the repository.
    ASSERT_TRUE(import.cFile_Open(FileName));
    // Inserting, updating and the restore right are all granted, so the refusal cannot come from a
    // missing permission.
    EXPECT_FALSE(import.cImport_ProjectData(0, QStringLiteral("0")));
    EXPECT_TRUE(import.LastErrorText.contains(QStringLiteral("otro proyecto"))) << import.LastErrorText.toStdString();
    EXPECT_EQ(Source->snapshot(), before);
}

// Project Beta's object, with an occurrence on Alpha's main model: outside Alpha, and so not in
// its file. Its id and its occurrence's.
std::pair<QString, QString> lendToMain(FilesRepository& pRepo, const SampleIds& pIds)
{
    AdoQuery* query = pRepo.Query.get();
    const QString beta = QStringLiteral("D") + kfgNewGUID();
    const QString group = QStringLiteral("G") + kfgNewGUID();
    const QString lent = QStringLiteral("O") + kfgNewGUID();
    const QString lentOcc = QStringLiteral("S") + kfgNewGUID();
    // EXPECT and not ASSERT in this helper: a fatal assertion returns without a value, which a
    // function with a result does not allow.
    EXPECT_TRUE(kfgInsertDatabase(query, beta, QStringLiteral("Beta"), QString(), QStringLiteral("u"), QStringLiteral("m")));
    EXPECT_TRUE(kfgInsertGroup(query, group, QStringLiteral("Compras"), beta, QString(), QStringLiteral("u"), QStringLiteral("m")));
    EXPECT_TRUE(kfgInsertObject(query, lent, group, QStringLiteral("Prestada"), 1, QString(), QString(), QStringLiteral("u"),
                                QStringLiteral("m"), 0));
    EXPECT_TRUE(kfgInsertObjOcc(query, lentOcc, 1, lent, pIds.Main, 400, 20, 100, 60, 0, 0, 0, 0, QStringLiteral("u"),
                                QStringLiteral("m"), 3, 0));
    return {lent, lentOcc};
}

// Takes the NOT NULL off a column, as a repository of an older program may have it.
void allowNull(FilesRepository& pRepo, const QString& pTable, const QString& pColumn)
{
    // SQLite has no statement used here to loosen one column, so the table is rebuilt. CREATE
    // TABLE AS SELECT copies columns and rows without constraints, keys or indexes, which frees
    // the other columns of the table as well.
    if (pRepo.connection().Driver() == AdoDriver::SQLite) {
        ASSERT_TRUE(pRepo.exec(QStringLiteral("CREATE TABLE %1_loose AS SELECT * FROM %1").arg(pTable)));
        ASSERT_TRUE(pRepo.exec(QStringLiteral("DROP TABLE %1").arg(pTable)));
        // The old table must be dropped first, because its name is taken until then.
        ASSERT_TRUE(pRepo.exec(QStringLiteral("ALTER TABLE %1_loose RENAME TO %1").arg(pTable)));
        return;
    }
    // MODIFY states the whole column anew. Type and collation are read first and repeated, so that
    // nothing but the NULL rule changes.
    const QString where = QStringLiteral(" FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? "
                                         "AND COLUMN_NAME = ?");
    const QString type = pRepo.value(QStringLiteral("SELECT COLUMN_TYPE") + where, {pTable, pColumn}).toString();
    const QString collation = pRepo.value(QStringLiteral("SELECT COLLATION_NAME") + where, {pTable, pColumn}).toString();
    // An empty type means the column was not found, and the ALTER below would be malformed.
    ASSERT_FALSE(type.isEmpty());
    ASSERT_TRUE(pRepo.exec(QStringLiteral("ALTER TABLE %1 MODIFY %2 %3 COLLATE %4 NULL").arg(pTable, pColumn, type, collation)));
}

// The occurrences on the project's models of definitions outside it are not in the file, and
// are counted whatever the group ids hold: a group of the project without id, or a definition
// without a group, hid every one of them from the count.
TEST_P(BackupRoundTrip, OccurrencesOfDefinitionsOutsideTheProjectAreCountedWhateverTheGroupIdsHold)
{
    struct Case
    {
        const char* Name;
        bool ProjectGroupWithoutId;
        bool LentWithoutGroup;
    };
    const Case cases[] = {
        {"every group with its id", false, false},
        {"a group of the project without id", true, false},
        {"the lent object without a group", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The cases loosen tables and add rows, so each starts on a new repository; the first call
        // replaces the one made by the framework.
        SetUp();
        if (c.ProjectGroupWithoutId) {
            // In SQL, x NOT IN a list that holds a NULL gives NULL, not true, and a WHERE drops
            // the row. This case puts such a NULL among the project's group ids.
            allowNull(*Source, QStringLiteral("dbGroup"), QStringLiteral("GroupID"));
            ASSERT_TRUE(Source->exec(QStringLiteral("INSERT INTO dbGroup (GroupID, DatabaseID, GroupLevel, Name) VALUES (NULL, ?, "
                                                    "1, 'Sin id')"),
                                     {Ids.Project}));
        }
        if (c.LentWithoutGroup)
            allowNull(*Source, QStringLiteral("dbObject"), QStringLiteral("GroupID"));
        const auto [lent, lentOcc] = lendToMain(*Source, Ids);
        // The object is first inserted with its group and loses it afterwards; the column was
        // loosened above, or the update would be refused.
        if (c.LentWithoutGroup) {
            ASSERT_TRUE(Source->exec(QStringLiteral("UPDATE dbObject SET GroupID = NULL WHERE ObjectID = ?"), {lent}));
        }
        // A relationship of Beta's group drawn to it from Alpha's task: outside too.
        const QString betaGroup = Source->value(QStringLiteral("SELECT GroupID FROM dbGroup WHERE Name = 'Compras'")).toString();
        const QString link = QStringLiteral("C") + kfgNewGUID();
        ASSERT_TRUE(kfgInsertConnector(Source->Query.get(), link, betaGroup, QString(), 1, Ids.Task, lent, QStringLiteral("u"),
                                       QStringLiteral("m")));
        ASSERT_TRUE(kfgInsertCxnOcc(Source->Query.get(), QStringLiteral("D") + kfgNewGUID(), link, Ids.Main, Ids.TaskOcc,
                                    lentOcc, 0, 0, 0));
        kClassFile file;
        ASSERT_TRUE(file.cExport_ProjectData(Source->Query.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr, Ids.Project, FileName))
            << file.LastProblem.toStdString();
        // The occurrence of the lent object and that of the relationship drawn to it, both on
        // Alpha's main model.
        EXPECT_EQ(file.OutsideOccurrences, 2);
        // The relationship belongs to Beta's group and is not written, so no row of the file
        // points at something the file lacks.
        EXPECT_TRUE(file.DanglingConnectorRows.isEmpty());
    }
}

// A relationship of the project drawn to another project's object, and a relationship occurrence
// joining an occurrence that is nowhere, are written to the file as they stand and named; every
// kind of restore leaves them out (the relationship with its occurrence), counts them, and writes
// the rest.
TEST_P(BackupRoundTrip, ARelationshipJoiningWhatTheFileLacksIsLeftOutByEveryRestore)
{
    AdoQuery* query = Source->Query.get();
    const auto [lent, lentOcc] = lendToMain(*Source, Ids);
    const QString link = QStringLiteral("C") + kfgNewGUID();
    const QString linkOcc = QStringLiteral("D") + kfgNewGUID();
    const QString goneOcc = QStringLiteral("D") + kfgNewGUID();
    const QString nowhere = QStringLiteral("S") + kfgNewGUID();
    // Unlike in the test above, the relationship is in Alpha's own group. It therefore goes into
    // the file while the object it ends at does not.
    ASSERT_TRUE(kfgInsertConnector(query, link, Ids.Group, QString(), 1, Ids.Task, lent, QStringLiteral("u"), QStringLiteral("m")));
    ASSERT_TRUE(kfgInsertCxnOcc(query, linkOcc, link, Ids.Main, Ids.TaskOcc, lentOcc, 0, 0, 0));
    // Flow is a relationship of the project with both its objects; here it is the occurrence alone
    // that has an end without a row.
    ASSERT_TRUE(kfgInsertCxnOcc(query, goneOcc, Ids.Flow, Ids.Main, nowhere, Ids.TaskOcc, 0, 0, 0));
    kClassFile file;
    ASSERT_TRUE(file.cExport_ProjectData(query, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         Ids.Project, FileName))
        << file.LastProblem.toStdString();
    // The lent object's occurrence. The two relationship occurrences belong to relationships of
    // the project, so they are in the file and not counted as outside.
    EXPECT_EQ(file.OutsideOccurrences, 1);
    QStringList named = file.DanglingConnectorRows;
    // Both lists are sorted, so the order in which the export finds the rows does not matter.
    named.sort();
    QStringList expected{QStringLiteral("relación %1 (objeto %2)").arg(link, lent),
                         QStringLiteral("ocurrencia de relación %1 (ocurrencia de objeto %2)").arg(linkOcc, lentOcc),
                         QStringLiteral("ocurrencia de relación %1 (ocurrencia de objeto %2)").arg(goneOcc, nowhere)};
    expected.sort();
    EXPECT_EQ(named.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    const QByteArray bytes = readBytes(FileName);
    for (const QString& id : {linkOcc, goneOcc})
        EXPECT_TRUE(bytes.contains(id.toUtf8())) << id.toStdString();
    // The lent occurrence's id may stand in the file as an end of linkOcc. The search therefore
    // asks for that id directly followed by its object's id, as in a row of the occurrence itself.
    EXPECT_FALSE(bytes.contains(lentOcc.toUtf8() + "'\xC2\xA4'" + lent.toUtf8()));

    const struct
    {
        const char* Name;
        int Mode;
        bool IntoProject;
    } modes[] = {
        {"new ids", 1, false},
        {"the file's ids", 0, false},
        {"into another project", 2, true},
    };
    // Counts relationship occurrences with a filled end that no object occurrence matches; an
    // empty end is not counted as dangling.
    const QString dangling = QStringLiteral(
        "SELECT COUNT(*) FROM dbConnectorOcc WHERE (ObjectOccIDOrigin <> '' AND ObjectOccIDOrigin NOT IN (SELECT ObjectOccID "
        "FROM dbObjectOcc)) OR (ObjectOccIDDestiny <> '' AND ObjectOccIDDestiny NOT IN (SELECT ObjectOccID FROM dbObjectOcc))");
    for (const auto& m : modes) {
        SCOPED_TRACE(m.Name);
        FilesRepository target(GetParam());
        ASSERT_TRUE(target.problem().isEmpty()) << target.problem().toStdString();
        const QString into = m.IntoProject ? makeSampleProject(target, QStringLiteral("Gamma")).Project : QStringLiteral("0");
        // Read after the sample project Gamma is made, as that brings relationship occurrences of
        // its own into the target.
        const int before = target.count(QStringLiteral("dbConnectorOcc"));
        kClassFileImport import;
        import.cSetQueries(target.Query.get(), target.QueryAux.get(), &target.Methodology);
        import.InsertMissing = true;
        ASSERT_TRUE(import.cFile_Open(FileName)) << import.LastErrorText.toStdString();
        ASSERT_TRUE(import.cImport_ProjectData(m.Mode, into)) << import.LastErrorText.toStdString();
        EXPECT_EQ(import.LeftOutConnectors, 1);
        // linkOcc goes with its relationship, goneOcc because of its missing end, although its
        // relationship Flow is restored.
        EXPECT_EQ(import.LeftOutConnectorOccs, 2);
        // Flow, Link and the dangling relationship are in the file, and two of the three are
        // restored. The occurrences go from four to two in the same way.
        EXPECT_EQ(import.FileRows[5], 3);
        EXPECT_EQ(import.RestoredRows[5], 2);
        EXPECT_EQ(import.FileRows[6], 4);
        EXPECT_EQ(import.RestoredRows[6], 2);
        EXPECT_EQ(target.count(QStringLiteral("dbConnectorOcc")) - before, 2);
        EXPECT_EQ(target.value(dangling).toInt(), 0);
        // With the ids kept, the rows can be looked up by them: the two sound occurrences must be
        // there, the two dangling ones and the relationship must not.
        if (m.Mode == 0) {
            for (const QString& id : {Ids.FlowOcc, Ids.LinkOcc})
                EXPECT_EQ(target.count(QStringLiteral("dbConnectorOcc"), QStringLiteral("ConnectorOccID = ?"), {id}), 1)
                    << id.toStdString();
            for (const QString& id : {linkOcc, goneOcc})
                EXPECT_EQ(target.count(QStringLiteral("dbConnectorOcc"), QStringLiteral("ConnectorOccID = ?"), {id}), 0)
                    << id.toStdString();
            EXPECT_EQ(target.count(QStringLiteral("dbConnector"), QStringLiteral("ConnectorID = ?"), {link}), 0);
        }
    }
}

// A parameterised suite runs nothing until it is instantiated with its parameter values.
FILES_INSTANTIATE(BackupRoundTrip);

}  // namespace
