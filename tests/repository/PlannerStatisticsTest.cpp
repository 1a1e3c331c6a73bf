// A repository file that another tool or a user ANALYZEd: opened as the program opens a
// repository, its statements plan by the indexes they plan by on a file without statistics, and
// only the statistics of the repository's own tables go.
#include "files/kClassFile.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "repairs/kClassModelParents.h"
#include "repository/kClassVimoDatabase.h"
#include "repository/kRepositorySchema.h"
#include "repository/kfgRecords.h"
#include "support/PlanCensus.h"
#include "support/SeedRepository.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <iterator>
#include <vector>

namespace {

QString psProject(int p) { return QStringLiteral("D%1").arg(p); }
QString psGroup(int p, int g) { return QStringLiteral("G%1-%2").arg(p).arg(g); }
QString psModel(int p, int g) { return QStringLiteral("M%1-%2").arg(p).arg(g); }

// Three projects of two groups, each group with one model and 20 objects shown twice in it and
// chained by relationships; only the first object of a group details its model. Small, and yet
// ANALYZE's statistics of it mislead SQLite as those of a repository of thousands of models do:
// the id columns most objects leave empty count as one value shared by all of them.
QString psMakeRepository(const QString& pFolder)
{
    const QString file = QDir(pFolder).filePath(QStringLiteral("repository.db"));
    AdoConnection connection;
    connection.cSetDriver(AdoDriver::SQLite);
    connection.cSetServer(file);
    QString error;
    if (!vimotest::createRepository(connection, &error, QStringLiteral("admin-clave-1")))
        return QString();
    AdoQuery q(&connection);
    AdoTransaction fill(connection);
    const QString u = QStringLiteral("u"), m = QStringLiteral("m");
    bool done = true;
    for (int p = 0; p < 3; ++p) {
        done = done && kfgInsertDatabase(&q, psProject(p), QStringLiteral("Proyecto %1").arg(p), QString(), u, m);
        for (int g = 0; g < 2; ++g) {
            const QString group = psGroup(p, g), model = psModel(p, g);
            done = done && kfgInsertGroup(&q, group, QStringLiteral("Grupo"), psProject(p), QString(), u, m)
                   && kfgInsertModel(&q, model, group, QString(), QStringLiteral("Modelo"), 150, 1, QString(), u, m);
            QString previous;
            for (int o = 0; o < 20; ++o) {
                const QString object = QStringLiteral("O%1-%2-%3").arg(p).arg(g).arg(o);
                done = done && kfgInsertObject(&q, object, group, QStringLiteral("Tarea %1").arg(o), 1, QString(), QString(), u, m, 0);
                for (int k = 0; k < 2; ++k)
                    done = done && kfgInsertObjOcc(&q, QStringLiteral("S%1-%2-%3-%4").arg(p).arg(g).arg(o).arg(k), 1, object, model,
                                                   10 + 150 * o, 10 + 100 * k, 100, 60, 0, 0, 0, 0, u, m, 0, 0);
                if (!previous.isEmpty()) {
                    const QString connector = QStringLiteral("C%1-%2-%3").arg(p).arg(g).arg(o);
                    done = done && kfgInsertConnector(&q, connector, group, QString(), 1, previous, object, u, m)
                           && kfgInsertCxnOcc(&q, QStringLiteral("X%1-%2-%3").arg(p).arg(g).arg(o), connector, model,
                                              QStringLiteral("S%1-%2-%3-0").arg(p).arg(g).arg(o - 1),
                                              QStringLiteral("S%1-%2-%3-0").arg(p).arg(g).arg(o), 0, 0, 0);
                }
                previous = object;
            }
            done = done
                   && kfgQueryExec(&q, QStringLiteral("UPDATE dbObject SET ModelIDChild = :Model WHERE ObjectID = :Object"),
                                   {{QStringLiteral("Model"), model}, {QStringLiteral("Object"), QStringLiteral("O%1-%2-0").arg(p).arg(g)}})
                          == 1;
        }
    }
    if (!done)
        return QString();
    fill.cCommit();
    connection.cClose();
    return file;
}

// Another program's connection to the file (Qt's own driver, none of the program's layer).
class psOtherTool
{
public:
    explicit psOtherTool(const QString& pFile)
    {
        mDatabase = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), mName);
        mDatabase.setDatabaseName(pFile);
        mDatabase.open();
    }
    ~psOtherTool()
    {
        mDatabase.close();
        mDatabase = QSqlDatabase();
        QSqlDatabase::removeDatabase(mName);
    }
    bool exec(const QString& pSql)
    {
        QSqlQuery query(mDatabase);
        const bool done = query.exec(pSql);
        if (!done)
            ADD_FAILURE() << pSql.toStdString() << ": " << query.lastError().text().toStdString();
        return done;
    }
    // Every row of the statement, each row's columns joined by '|'.
    QStringList rows(const QString& pSql)
    {
        QSqlQuery query(mDatabase);
        QStringList rows;
        if (!query.exec(pSql))
            return {QStringLiteral("failed: ") + query.lastError().text()};
        while (query.next()) {
            QStringList columns;
            for (int i = 0; i < query.record().count(); ++i)
                columns << query.value(i).toString();
            rows << columns.join(u'|');
        }
        return rows;
    }
    QSqlDatabase& database() { return mDatabase; }

private:
    const QString mName = QStringLiteral("other-tool");
    QSqlDatabase mDatabase;
};

// The repository opened as the program's start opens it.
struct psProgram
{
    explicit psProgram(const QString& pFile, bool pReadOnly = false)
    {
        Connection.cSetDriver(AdoDriver::SQLite);
        Connection.cSetServer(pFile);
        Connection.cSetReadOnly(pReadOnly);
        Opened = Connection.cOpen(&Problem);
        Database.cSetConnection(&Connection, &Query);
    }
    AdoConnection Connection;
    AdoQuery Query{&Connection};
    AdoQuery Other{&Connection};
    kClassVimoDatabase Database;
    bool Opened = false;
    QString Problem;
};

QStringList psPlan(QSqlDatabase pDatabase, const QString& pSql)
{
    QSqlQuery plan(pDatabase);
    QStringList steps;
    if (!plan.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + pSql))
        return {QStringLiteral("not explained: ") + plan.lastError().text()};
    while (plan.next())
        steps << plan.value(3).toString();
    return steps;
}

// The rows of the statistics table that name a table of the repository, in any case.
int psRepositoryStatistics(psOtherTool& pTool, const QString& pStatTable)
{
    int rows = 0;
    for (const QString& table : pTool.rows(QStringLiteral("SELECT tbl FROM ") + pStatTable))
        for (const kTableDef& repositoryTable : kfgRepositoryTables())
            if (table.compare(repositoryTable.cName(), Qt::CaseInsensitive) == 0)
                ++rows;
    return rows;
}

}  // namespace

// The project's backup reads each block by the project's groups and the definitions' ids, and the
// search for a model's parent object by the two ids' indexes, on the file someone ANALYZEd as on
// one that never was.
TEST(PlannerStatistics, AnAnalysedFileIsReadByTheIndexesItIsReadByWithoutStatistics)
{
    const QString folder = vimotest::newTempDir();
    const QString file = psMakeRepository(folder);
    ASSERT_FALSE(file.isEmpty());
    const struct
    {
        const char* head;       // of the statement the program sends
        QStringList steps;      // in its plan
    } cases[] = {
        {"SELECT * FROM dbObject WHERE GroupID IN", {QStringLiteral("SEARCH dbObject USING INDEX IX_dbObject_GroupID (GroupID=?)")}},
        {"SELECT dbObjectOcc.* FROM dbObjectOcc INNER JOIN dbObject",
         {QStringLiteral("SEARCH dbObject USING INDEX IX_dbObject_GroupID (GroupID=?)"),
          QStringLiteral("SEARCH dbObjectOcc USING INDEX IX_dbObjectOcc_ObjectID (ObjectID=?)")}},
        {"SELECT * FROM dbConnector WHERE GroupID IN", {QStringLiteral("SEARCH dbConnector USING INDEX IX_dbConnector_GroupID (GroupID=?)")}},
        {"SELECT dbConnectorOcc.* FROM dbConnectorOcc INNER JOIN dbConnector",
         {QStringLiteral("SEARCH dbConnector USING INDEX IX_dbConnector_GroupID (GroupID=?)"),
          QStringLiteral("SEARCH dbConnectorOcc USING INDEX IX_dbConnectorOcc_ConnectorID (ConnectorID=?)")}},
        {"SELECT ObjectID FROM dbObject WHERE ModelIDChild=",
         {QStringLiteral("SEARCH dbObject USING INDEX IX_dbObject_ModelIDChild (ModelIDChild=?)"),
          QStringLiteral("SEARCH dbObject USING INDEX IX_dbObject_ModelIDAlloc (ModelIDAlloc=?)")}},
    };
    // The statements as the program sends them, on the file before anyone analysed it.
    vimotest::PlanCensus census;
    {
        psProgram program(file);
        ASSERT_TRUE(program.Opened) << program.Problem.toStdString();
        ASSERT_TRUE(program.Database.cDatabase_Update());
        census.gather(
            [&] {
                kClassFile backup;
                EXPECT_TRUE(backup.cExport_ProjectData(&program.Other, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                       nullptr, nullptr, psProject(1), QDir(folder).filePath(QStringLiteral("p1.vbk"))));
                QString created;
                EXPECT_EQ(kClassModelParents(&program.Other)
                              .cCreateParentObject(psModel(1, 0), psGroup(1, 0), QStringLiteral("u"), QStringLiteral("m"), created),
                          kClassModelParents::eCreated::HasParent);
            },
            [](const QString& pSql) { return pSql.startsWith(QStringLiteral("SELECT")); });
    }
    const auto statement = [&](const char* pHead) {
        for (const QString& sql : census.statements())
            if (sql.startsWith(QLatin1String(pHead)))
                return sql;
        return QString();
    };
    std::vector<QStringList> unanalysed;
    {
        psProgram program(file);
        ASSERT_TRUE(program.Opened);
        for (const auto& c : cases) {
            ASSERT_FALSE(statement(c.head).isEmpty()) << c.head << " not sent";
            unanalysed.push_back(psPlan(program.Connection.database(), statement(c.head)));
        }
    }

    psOtherTool tool(file);
    ASSERT_TRUE(tool.exec(QStringLiteral("ANALYZE")));
    // The fixture shows the fault: planned by its statistics, the occurrences' block walks the
    // whole table in id order, and the parent's search reads every object.
    for (const char* head : {"SELECT dbObjectOcc.* FROM dbObjectOcc INNER JOIN dbObject", "SELECT ObjectID FROM dbObject WHERE ModelIDChild="}) {
        const QStringList steps = psPlan(tool.database(), statement(head));
        ASSERT_FALSE(steps.isEmpty()) << head;
        ASSERT_TRUE(steps.first().startsWith(QStringLiteral("SCAN"))) << head << ": " << steps.join(QStringLiteral(" | ")).toStdString();
    }

    psProgram program(file);
    ASSERT_TRUE(program.Opened) << program.Problem.toStdString();
    ASSERT_TRUE(program.Database.cDatabase_Update());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const QStringList steps = psPlan(program.Connection.database(), statement(c.head));
        EXPECT_EQ(steps.join(QStringLiteral(" | ")).toStdString(), unanalysed[i].join(QStringLiteral(" | ")).toStdString()) << c.head;
        for (const QString& step : c.steps)
            EXPECT_TRUE(steps.contains(step)) << c.head << ": " << steps.join(QStringLiteral(" | ")).toStdString();
        for (const QString& step : steps)
            EXPECT_FALSE(step.startsWith(QStringLiteral("SCAN"))) << c.head << ": " << steps.join(QStringLiteral(" | ")).toStdString();
    }
    // A connection opened afterwards, as an export's snapshot opens one, plans the same.
    psProgram snapshot(file);
    ASSERT_TRUE(snapshot.Opened);
    EXPECT_EQ(psPlan(snapshot.Connection.database(), statement(cases[1].head)).join(QStringLiteral(" | ")).toStdString(),
              unanalysed[1].join(QStringLiteral(" | ")).toStdString());
}

// Only the planner's figures of the repository's own tables go, whatever case the other tool
// wrote their names in; a table of the user's own in the file keeps its rows and its statistics,
// and a second start finds nothing more to remove. A file without statistics gets none.
TEST(PlannerStatistics, OnlyTheRepositorysOwnStatisticsGo)
{
    const QString folder = vimotest::newTempDir();
    const QString file = psMakeRepository(folder);
    ASSERT_FALSE(file.isEmpty());
    {
        psProgram program(file);
        ASSERT_TRUE(program.Opened);
        EXPECT_EQ(program.Database.cPlannerStatistics_Remove(), 0);
    }
    psOtherTool tool(file);
    ASSERT_TRUE(tool.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE name LIKE 'sqlite_stat%'")).isEmpty())
        << "a file without statistics gets none";
    ASSERT_TRUE(tool.exec(QStringLiteral("CREATE TABLE Notas (Id INTEGER, Texto TEXT)")));
    ASSERT_TRUE(tool.exec(QStringLiteral("CREATE INDEX IX_Notas_Id ON Notas (Id)")));
    ASSERT_TRUE(tool.exec(QStringLiteral("INSERT INTO Notas VALUES (1, 'una'), (1, 'otra'), (2, 'tercera')")));
    ASSERT_TRUE(tool.exec(QStringLiteral("ANALYZE")));
    ASSERT_TRUE(tool.exec(QStringLiteral("INSERT INTO sqlite_stat1 VALUES ('DBOBJECT', 'IX_dbObject_ModelIDChild', '120 120')")));
    // A build of SQLite with the fourth statistics table made one beside it.
    ASSERT_TRUE(tool.exec(QStringLiteral("PRAGMA writable_schema = ON")));
    ASSERT_TRUE(tool.exec(QStringLiteral("CREATE TABLE sqlite_stat4(tbl,idx,neq,nlt,ndlt,sample)")));
    ASSERT_TRUE(tool.exec(QStringLiteral("PRAGMA writable_schema = OFF")));
    ASSERT_TRUE(tool.exec(QStringLiteral("INSERT INTO sqlite_stat4 VALUES ('dbObject', 'IX_dbObject_GroupID', '40 1', '0 0', '0 0', x'00'),"
                                         " ('dbObjectOcc', 'IX_dbObjectOcc_ObjectID', '2 1', '0 0', '0 0', x'01'),"
                                         " ('Notas', 'IX_Notas_Id', '2 1', '0 0', '0 0', x'02')")));
    const QString userStat1 = QStringLiteral("SELECT tbl, idx, stat FROM sqlite_stat1 WHERE tbl = 'Notas' ORDER BY idx");
    const QString userStat4 = QStringLiteral("SELECT tbl, idx, neq, nlt, ndlt, hex(sample) FROM sqlite_stat4 WHERE tbl = 'Notas'");
    const QStringList notes = tool.rows(QStringLiteral("SELECT * FROM Notas ORDER BY Texto"));
    const QStringList stat1 = tool.rows(userStat1), stat4 = tool.rows(userStat4);
    ASSERT_FALSE(stat1.isEmpty());
    ASSERT_GT(psRepositoryStatistics(tool, QStringLiteral("sqlite_stat1")), 10);

    {
        psProgram program(file);
        ASSERT_TRUE(program.Opened);
        ASSERT_TRUE(program.Database.cDatabase_Update());
    }
    EXPECT_EQ(psRepositoryStatistics(tool, QStringLiteral("sqlite_stat1")), 0)
        << tool.rows(QStringLiteral("SELECT tbl, idx FROM sqlite_stat1")).join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(psRepositoryStatistics(tool, QStringLiteral("sqlite_stat4")), 0);
    EXPECT_EQ(tool.rows(userStat1), stat1);
    EXPECT_EQ(tool.rows(userStat4), stat4);
    EXPECT_EQ(tool.rows(QStringLiteral("SELECT * FROM Notas ORDER BY Texto")), notes);

    psProgram again(file);
    ASSERT_TRUE(again.Opened);
    EXPECT_EQ(again.Database.cPlannerStatistics_Remove(), 0);
}

// A file the program may only read keeps its statistics: the refusal is no failure of the open.
TEST(PlannerStatistics, AFileThatCannotBeWrittenKeepsItsStatisticsAndStillReads)
{
    const QString folder = vimotest::newTempDir();
    const QString file = psMakeRepository(folder);
    ASSERT_FALSE(file.isEmpty());
    QStringList before;
    {
        psOtherTool tool(file);
        ASSERT_TRUE(tool.exec(QStringLiteral("ANALYZE")));
        before = tool.rows(QStringLiteral("SELECT tbl, idx, stat FROM sqlite_stat1 ORDER BY tbl, idx"));
    }
    ASSERT_FALSE(before.isEmpty());
    psProgram program(file, true);
    ASSERT_TRUE(program.Opened) << program.Problem.toStdString();
    EXPECT_EQ(program.Database.cPlannerStatistics_Remove(), -1);
    EXPECT_EQ(kfgGetDatabaseName(&program.Query, psProject(2)), QStringLiteral("Proyecto 2"));
    psOtherTool tool(file);
    EXPECT_EQ(tool.rows(QStringLiteral("SELECT tbl, idx, stat FROM sqlite_stat1 ORDER BY tbl, idx")), before);
}
