// A project's backup file, and the rows its restores write, are those the code before the
// writer and the restore's row path were rewritten for speed gave: the sample project with its
// hard values and forty more definitions with texts, empty texts and nulls in turn, recorded once
// and kept beside this test (backup-reference/). VIMO_BACKUP_REFERENCE_RECORD=<folder> writes them there instead, from
// whatever code is built. Ids are random in the fixture: each is written as the name of what it
// identifies, and the lines of each block are sorted, so runs compare line by line.
#include "FilesFixture.h"

#include "files/kClassFile.h"
#include "files/kClassFileImport.h"
#include "repository/kfgRecords.h"
#include "support/RepositoryDump.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <map>

namespace {

const QStringList& referenceProjectTables()
{
    static const QStringList tables = {QStringLiteral("dbDatabase"),  QStringLiteral("dbGroup"),     QStringLiteral("dbModel"),
                                       QStringLiteral("dbObject"),    QStringLiteral("dbObjectOcc"), QStringLiteral("dbConnector"),
                                       QStringLiteral("dbConnectorOcc"), QStringLiteral("dbProject")};
    return tables;
}

constexpr int kExtraObjects = 40;

struct ReferenceWorld
{
    SampleIds Ids;
    std::map<QString, QString> Names;  // id -> the name it is written as
};

// The sample project, forty more activities with an occurrence each in the main model (texts,
// empty texts and nulls in turn), every stamp fixed.
ReferenceWorld referenceWorld(FilesRepository& pRepo)
{
    ReferenceWorld world;
    world.Ids = makeSampleProject(pRepo, QStringLiteral("Alpha"));
    const SampleIds& ids = world.Ids;
    world.Names = {{ids.Project, "<Project>"}, {ids.Repository, "<Repository>"}, {ids.Group, "<Group>"},
                   {ids.Main, "<Main>"},       {ids.Detail, "<Detail>"},         {ids.Alloc, "<Alloc>"},
                   {ids.Task, "<Task>"},       {ids.Role, "<Role>"},             {ids.Event, "<Event>"},
                   {ids.TaskOcc, "<TaskOcc>"}, {ids.RoleOcc, "<RoleOcc>"},       {ids.EventOcc, "<EventOcc>"},
                   {ids.Flow, "<Flow>"},       {ids.Link, "<Link>"},             {ids.FlowOcc, "<FlowOcc>"},
                   {ids.LinkOcc, "<LinkOcc>"}};
    AdoQuery* query = pRepo.Query.get();
    const QStringList texts = hardTexts();
    for (int i = 0; i < kExtraObjects; ++i) {
        const QString object = QStringLiteral("O") + kfgNewGUID();
        const QString occurrence = QStringLiteral("S") + kfgNewGUID();
        world.Names[object] = QStringLiteral("<O%1>").arg(i);
        world.Names[occurrence] = QStringLiteral("<S%1>").arg(i);
        EXPECT_TRUE(kfgInsertObject(query, object, ids.Group, QStringLiteral("Extra %1").arg(i), 1,
                                    QStringLiteral("X%1").arg(i), texts.value(i % texts.size()), QStringLiteral("tester"),
                                    QStringLiteral("bench"), i % 3));
        EXPECT_TRUE(kfgInsertObjOcc(query, occurrence, 1, object, ids.Main, 10 * i, 5 * i, 100, 60, 0, i, 0, 0,
                                    QStringLiteral("tester"), QStringLiteral("bench"), i % 4, 0));
        if (i % 3 == 1) {
            EXPECT_TRUE(pRepo.exec(QStringLiteral("UPDATE dbObject SET FreeText01 = ?, FreeValue01 = NULL WHERE ObjectID = ?"),
                                   {QString(""), object}));
        } else if (i % 3 == 2) {
            EXPECT_TRUE(pRepo.exec(QStringLiteral("UPDATE dbObject SET FreeText01 = NULL, FreeValue01 = ? WHERE ObjectID = ?"),
                                   {QStringLiteral("%1.25").arg(i), object}));
        }
    }
    // Every stamp but the sample's one date before 2001.
    for (const QString& table : referenceProjectTables()) {
        QSqlQuery probe(pRepo.connection().database());
        EXPECT_TRUE(probe.exec(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 1=0")));
        const QSqlRecord record = probe.record();
        for (int field = 0; field < record.count(); ++field) {
            if (record.fieldName(field).endsWith(QStringLiteral("Date"))) {
                EXPECT_TRUE(pRepo.exec(QStringLiteral("UPDATE %1 SET %2 = '2021-02-03 04:05:06' WHERE %2 > '2001-01-01 00:00:00'")
                                           .arg(table, record.fieldName(field))));
            }
        }
    }
    return world;
}

// Each known id written as its name; any other id of the program's form as one mark, so that a
// new id shows as a difference wherever it stands.
QString referenceNamed(const ReferenceWorld& pWorld, QString pText)
{
    for (const auto& [id, name] : pWorld.Names)
        pText.replace(id, name);
    static const QRegularExpression other(QStringLiteral("[A-Z]\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}"));
    pText.replace(other, QStringLiteral("<new id>"));
    return pText;
}

// The lines of each block (each run of lines after a "<<" marker and its field names) sorted.
QString referenceSortedBlocks(const QString& pText)
{
    const QStringList lines = pText.split(QStringLiteral("\r\n"));
    QStringList result;
    QStringList block;
    const auto flush = [&] {
        block.sort();
        result += block;
        block.clear();
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(QStringLiteral("<<"))) {
            flush();
            result << lines[i];
            if (i + 1 < lines.size() && !lines[i + 1].startsWith(QStringLiteral("<<")))
                result << lines[++i];
            continue;
        }
        block << lines[i];
    }
    flush();
    return result.join(QLatin1Char('\n'));
}

QString referenceSortedLines(const QString& pText)
{
    QStringList lines = pText.split(QLatin1Char('\n'));
    lines.sort();
    return lines.join(QLatin1Char('\n'));
}

void referenceCompare(const QString& pName, const QString& pText)
{
    const vimotest::ReferenceText reference =
        vimotest::referenceText(__FILE__, QStringLiteral("backup-reference"), "VIMO_BACKUP_REFERENCE_RECORD", pName, pText);
    ASSERT_TRUE(reference.Problem.isEmpty()) << reference.Problem.toStdString();
    if (!reference.Recorded) {
        EXPECT_EQ(pText, reference.Text) << pName.toStdString();
    }
}

class BackupReference : public ::testing::TestWithParam<DbBackend>
{
};

TEST_P(BackupReference, TheFileAndTheRowsOfBothRestoresAreThoseOfTheEarlierCode)
{
    const QString engine = GetParam() == DbBackend::SQLite ? QStringLiteral("sqlite") : QStringLiteral("mariadb");
    PlainMessages messages;
    FilesRepository source(GetParam());
    ASSERT_TRUE(source.problem().isEmpty()) << source.problem().toStdString();
    const ReferenceWorld world = referenceWorld(source);
    const QString fileName = QDir(vimotest::newTempDir()).filePath(QStringLiteral("alpha.vbk"));
    kClassFile file;
    ASSERT_TRUE(file.cExport_ProjectData(source.Query.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, world.Ids.Project, fileName));
    QString written = QString::fromUtf8(readBytes(fileName));
    // The version line names the build, not the writer.
    ASSERT_TRUE(written.startsWith(QStringLiteral("\xFEFF<<BACKUP FILE FOR VIMO VERSION ")) || written.startsWith(QStringLiteral("<<BACKUP FILE FOR VIMO VERSION ")));
    written = written.mid(written.indexOf(QStringLiteral(">>\r\n")) + 4);
    referenceCompare(engine + QStringLiteral("-file.txt"), referenceSortedBlocks(referenceNamed(world, written)));

    // Kept ids, into an empty repository: every row as the file has it.
    {
        FilesRepository target(GetParam());
        ASSERT_TRUE(target.problem().isEmpty()) << target.problem().toStdString();
        kClassFileImport import;
        import.cSetQueries(target.Query.get(), target.QueryAux.get(), &target.Methodology);
        import.InsertMissing = true;
        ASSERT_TRUE(import.cFile_Open(fileName));
        ASSERT_TRUE(import.cImport_ProjectData(0, QStringLiteral("0"))) << import.LastErrorText.toStdString();
        const QString rows = vimotest::dumpRepository(target.connection().database(), referenceProjectTables());
        referenceCompare(engine + QStringLiteral("-kept-ids.txt"), referenceSortedLines(referenceNamed(world, rows)));

        // Over itself, some rows changed and some gone: each row updated or put back.
        ASSERT_TRUE(target.exec(QStringLiteral("UPDATE dbObject SET Description = 'changed', FreeText01 = NULL WHERE Name LIKE 'Extra 1%'")));
        ASSERT_TRUE(target.exec(QStringLiteral("DELETE FROM dbObjectOcc WHERE ObjectID IN (SELECT ObjectID FROM dbObject WHERE Name LIKE 'Extra 2%')")));
        kClassFileImport over;
        over.cSetQueries(target.Query.get(), target.QueryAux.get(), &target.Methodology);
        over.InsertMissing = true;
        over.UpdateExisting = true;
        over.RestoreRight = true;
        ASSERT_TRUE(over.cFile_Open(fileName));
        ASSERT_TRUE(over.cImport_ProjectData(0, QStringLiteral("0"))) << over.LastErrorText.toStdString();
        const QString again = vimotest::dumpRepository(target.connection().database(), referenceProjectTables());
        referenceCompare(engine + QStringLiteral("-over-itself.txt"), referenceSortedLines(referenceNamed(world, again)));
    }
    // New ids, beside the original: the new project's rows without their ids.
    kClassFileImport import;
    import.cSetQueries(source.Query.get(), source.QueryAux.get(), &source.Methodology);
    ASSERT_TRUE(import.cFile_Open(fileName));
    ASSERT_TRUE(import.cImport_ProjectData(1, QStringLiteral("0"))) << import.LastErrorText.toStdString();
    const QString copy = source.value(QStringLiteral("SELECT DatabaseID FROM dbDatabase WHERE DatabaseID <> ? AND Name LIKE 'Alpha%'"),
                                      {world.Ids.Project})
                             .toString();
    ASSERT_FALSE(copy.isEmpty());
    QStringList lines;
    for (const QString& table : referenceProjectTables()) {
        const QString groups = QStringLiteral("(SELECT GroupID FROM dbGroup WHERE DatabaseID = ?)");
        QString condition = QStringLiteral("GroupID IN ") + groups;
        if (table == QLatin1String("dbDatabase") || table == QLatin1String("dbGroup") || table == QLatin1String("dbProject"))
            condition = QStringLiteral("DatabaseID = ?");
        else if (table == QLatin1String("dbObjectOcc"))
            condition = QStringLiteral("ObjectID IN (SELECT ObjectID FROM dbObject WHERE GroupID IN %1)").arg(groups);
        else if (table == QLatin1String("dbConnectorOcc"))
            condition = QStringLiteral("ConnectorID IN (SELECT ConnectorID FROM dbConnector WHERE GroupID IN %1)").arg(groups);
        for (const auto& row : source.rows(table, condition, QStringLiteral("1"), {copy})) {
            QStringList cells;
            for (const auto& [column, value] : row)
                if (!isIdColumn(column))
                    cells << column + u'=' + (value.isNull() ? QStringLiteral("<null>") : value.toString());
            lines << table + u':' + cells.join(u'|');
        }
    }
    lines.sort();
    referenceCompare(engine + QStringLiteral("-new-ids.txt"), lines.join(QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(Databases, BackupReference, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const ::testing::TestParamInfo<DbBackend>& pInfo) {
                             return std::string(pInfo.param == DbBackend::SQLite ? "SQLite" : "MariaDB");
                         });

}  // namespace
