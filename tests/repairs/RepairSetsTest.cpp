// The whole-repository repairs written by sets leave the rows a statement per row left: on
// seeded fixtures with every case of their rules (pools and lanes, types without a row, docks of
// every face, gateways and events in and out of BPMN models, ids the server finds equal in
// another case, definitions shared by several occurrences, occurrences without an id), on both
// engines, every column of the tables they write compared with what the row-by-row form left.

#include "repairs/kClassRepositoryRepair.h"

#include "platform/AdoConnection.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/AdoStatementWatch.h"
#include "repairs/kToolsStatements.h"
#include "repository/kfgRecords.h"
#include "support/DbBackend.h"
#include "support/RepositoryDump.h"
#include "support/SeedRepository.h"
#include "support/TestEnv.h"

#include "ToolsWorld.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <random>

namespace {

using vimotest::DbBackend;

// The repairs as they were written before, a statement per row: the reference the sets must
// match.
namespace rowbyrow {

int applyDefaultSizeColor(AdoQuery* pList, AdoQuery* pWork)
{
    ktools::open(pList, QStringLiteral("SELECT dbObjectOcc.ObjectOccID, dbObject.ObjectType FROM dbObjectOcc, dbObject"
                                       " WHERE dbObjectOcc.ObjectID = dbObject.ObjectID AND dbObject.ObjectType <> 145"
                                       " AND dbObject.ObjectType <> 146 AND dbObject.ObjectType <> 147"
                                       " AND dbObject.ObjectType <> 148"));
    int written = 0;
    for (int row = 1; row - 1 < pList->RecordCount(); ++row) {
        const QString occurrenceId = ktools::text(pList, 0);
        const int objectType = pList->Fields(1)->AsInteger();
        ktools::open(pWork, QStringLiteral("SELECT SizeX, SizeY, ColorR, ColorG, ColorB FROM dbObjectType WHERE ObjectType=:ObjectType"),
                     {{QStringLiteral("ObjectType"), objectType}});
        if (pWork->RecordCount() > 0) {
            const int color = kClassRepositoryRepair::cColorValue(pWork->Fields(2)->AsInteger(), pWork->Fields(3)->AsInteger(),
                                                                  pWork->Fields(4)->AsInteger());
            written += ktools::exec(pWork,
                                    QStringLiteral("UPDATE dbObjectOcc SET SizeX=:SizeX, SizeY=:SizeY, Color=:Color "
                                                   "WHERE ObjectOccID=:ObjectOccID"),
                                    {{QStringLiteral("SizeX"), pWork->Fields(0)->AsInteger()},
                                     {QStringLiteral("SizeY"), pWork->Fields(1)->AsInteger()},
                                     {QStringLiteral("Color"), color},
                                     {QStringLiteral("ObjectOccID"), occurrenceId}});
        }
        pList->Next();
    }
    return written;
}

int suggestNamePositions(AdoQuery* pList, AdoQuery* pWork)
{
    ktools::open(pList, QStringLiteral("SELECT dbObject.ObjectID, dbObjectOcc.ObjectOccID FROM dbObject, dbObjectOcc"
                                       " WHERE dbObject.ObjectID = dbObjectOcc.ObjectID AND dbObjectOcc.ModelID IN"
                                       " (SELECT ModelID FROM dbModel WHERE ModelType = 150)"
                                       " AND dbObject.ObjectType >= 150 AND dbObject.ObjectType <= 189"));
    int written = 0;
    for (int row = 0; row < pList->RecordCount(); ++row) {
        const QString objectId = ktools::text(pList, 0);
        const QString occurrenceId = ktools::text(pList, 1);
        ktools::open(pWork,
                     QStringLiteral("SELECT DockOrigin AS Dock FROM dbConnectorOcc WHERE ObjectOccIDOrigin=:Origin UNION "
                                    "SELECT DockDestiny AS Dock FROM dbConnectorOcc WHERE ObjectOccIDDestiny=:Destiny"),
                     {{QStringLiteral("Origin"), occurrenceId}, {QStringLiteral("Destiny"), occurrenceId}});
        bool used[4] = {false, false, false, false};
        for (pWork->First(); !pWork->Eof(); pWork->Next()) {
            const int face = kClassRepositoryRepair::cDockFace(pWork->Fields(0)->AsInteger());
            if (face >= 0)
                used[face] = true;
        }
        written += ktools::exec(pWork, QStringLiteral("UPDATE dbObject SET NamePosition=:NamePosition WHERE ObjectID=:ObjectID"),
                                {{QStringLiteral("NamePosition"), kClassRepositoryRepair::cNamePositionFor(used[0], used[1], used[2], used[3])},
                                 {QStringLiteral("ObjectID"), objectId}});
        pList->Next();
    }
    return written;
}

int suggestDockPoints(AdoQuery* pList, AdoQuery* pWork)
{
    ktools::open(pList, QStringLiteral("SELECT ConnectorOccID, DockOrigin, DockDestiny FROM dbConnectorOcc"));
    int written = 0;
    for (int row = 1; row - 1 < pList->RecordCount(); ++row) {
        written += ktools::exec(pWork,
                                QStringLiteral("UPDATE dbConnectorOcc SET DockOrigin=:DockOrigin, DockDestiny=:DockDestiny "
                                               "WHERE ConnectorOccID=:ConnectorOccID"),
                                {{QStringLiteral("DockOrigin"), kClassRepositoryRepair::cSuggestedDock(pList->Fields(1)->AsInteger())},
                                 {QStringLiteral("DockDestiny"), kClassRepositoryRepair::cSuggestedDock(pList->Fields(2)->AsInteger())},
                                 {QStringLiteral("ConnectorOccID"), ktools::text(pList, 0)}});
        pList->Next();
    }
    return written;
}

}  // namespace rowbyrow

enum class Repair { DefaultSizeColor, NamePositions, DockPoints };

const char* repairName(Repair pRepair)
{
    switch (pRepair) {
    case Repair::DefaultSizeColor: return "DefaultSizeColor";
    case Repair::NamePositions: return "NamePositions";
    case Repair::DockPoints: return "DockPoints";
    }
    return "";
}

// A new repository with the standard methodology on one engine.
class RepairRepository
{
public:
    explicit RepairRepository(DbBackend pBackend) : Backend(pBackend)
    {
        if (!vimotest::aimAtBackend(Connection, pBackend, nullptr, &mDatabaseName, &Problem))
            return;
        if (!vimotest::createRepository(Connection, &Problem, QStringLiteral("test-admin")))
            return;
        if (pBackend == DbBackend::SQLite)
            QSqlQuery(Connection.database()).exec(QStringLiteral("PRAGMA synchronous = OFF"));
    }
    ~RepairRepository()
    {
        List.Close();
        Work.Close();
        Connection.cClose();
        vimotest::dropMariaDbDatabase(mDatabaseName);
    }

    DbBackend Backend;
    AdoConnection Connection;
    AdoQuery List{&Connection};
    AdoQuery Work{&Connection};
    QString Problem;

private:
    QString mDatabaseName;
};

// The table's id column takes NULL, as in repositories made before it was declared NOT NULL; the
// table keeps its rows and indexes.
void allowNullIds(RepairRepository& pRepository, const QString& pTable, const QString& pColumn)
{
    QSqlQuery query(pRepository.Connection.database());
    const auto run = [&](const QString& pSql) {
        ASSERT_TRUE(query.exec(pSql)) << pSql.toStdString() << ": " << query.lastError().text().toStdString();
    };
    if (pRepository.Backend == DbBackend::MariaDB) {
        run(QStringLiteral("ALTER TABLE %1 MODIFY %2 VARCHAR(40) NULL").arg(pTable, pColumn));
        return;
    }
    // SQLite changes no column's constraint: the table is made again without them.
    QStringList indexes;
    run(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = '%1' AND sql IS NOT NULL").arg(pTable));
    while (query.next())
        indexes << query.value(0).toString();
    run(QStringLiteral("CREATE TABLE %1_open AS SELECT * FROM %1").arg(pTable));
    run(QStringLiteral("DROP TABLE %1").arg(pTable));
    run(QStringLiteral("ALTER TABLE %1_open RENAME TO %1").arg(pTable));
    for (const QString& index : indexes)
        run(index);
}

// Seeded rows of every case the repairs tell apart, written through the record functions. With
// pSharedIds, on SQLite too some occurrences share an id and some definitions share theirs.
// Without pOddConnectors, no relationship's occurrence lacks an id or holds a fraction for a dock.
void seedRepairRows(RepairRepository& pRepository, unsigned pSeed, int pSize, bool pSharedIds = false, bool pOddConnectors = true)
{
    std::mt19937 random(pSeed);
    const auto pick = [&](int pCount) { return int(random() % unsigned(pCount)); };
    AdoQuery* q = &pRepository.Work;
    const QString u = QStringLiteral("ana"), pc = QStringLiteral("pc");
    ASSERT_TRUE(kfgInsertDatabase(q, QStringLiteral("D1"), QStringLiteral("Proyecto"), QString(), u, pc));
    ASSERT_TRUE(kfgInsertGroup(q, QStringLiteral("GR"), QStringLiteral("VIMO_Objects_Repository"), QStringLiteral("D1"), QString(), u, pc));
    ASSERT_TRUE(kfgInsertGroup(q, QStringLiteral("G1"), QStringLiteral("Grupo"), QStringLiteral("D1"), QString(), u, pc));
    // BPMN models, and models of other types whose gateways keep their caption side.
    const int modelTypes[] = {150, 150, 20, 21, 150};
    QStringList models;
    for (int m = 0; m < 5; ++m) {
        models << QStringLiteral("M%1").arg(m);
        ASSERT_TRUE(kfgInsertModel(q, models.last(), QStringLiteral("G1"), QString(), QStringLiteral("Modelo %1").arg(m),
                                   modelTypes[m], 1, QString(), u, pc));
    }
    // Pools and lanes, types next to them, gateways, events and the codes between, tasks, and a
    // type the methodology lacks.
    const int objectTypes[] = {144, 145, 146, 147, 148, 149, 150, 153, 157, 159, 160, 175, 189, 190, 190, 190, 999};
    // On a server, ids in another case name the same rows for every statement.
    const bool caseBlind = pRepository.Backend == DbBackend::MariaDB;
    const auto twin = [&](const QString& pId) { return caseBlind && pick(6) == 0 ? pId.toLower() : pId; };
    QStringList objects, occurrences;
    for (int o = 0; o < pSize / 2; ++o) {
        const int type = objectTypes[pick(int(std::size(objectTypes)))];
        objects << QStringLiteral("OB%1").arg(o);
        ASSERT_TRUE(kfgInsertObject(q, objects.last(), QStringLiteral("GR"), QStringLiteral("Objeto %1").arg(o), type, QString(),
                                    QString(), u, pc, 1));
    }
    for (int s = 0; s < pSize; ++s) {
        // A definition shown by several occurrences, in several models.
        const QString object = objects[pick(int(objects.size()))];
        QString id = QStringLiteral("SO%1").arg(s);
        if (!occurrences.isEmpty() && caseBlind && pick(8) == 0)
            id = occurrences[pick(int(occurrences.size()))].toLower();
        else if (!occurrences.isEmpty() && pSharedIds && pick(8) == 0)
            id = occurrences[pick(int(occurrences.size()))];
        occurrences << id;
        ASSERT_TRUE(kfgInsertObjOcc(q, id, 190, object, models[pick(int(models.size()))], 10 * s, 20 * pick(9), 100 + pick(50),
                                    60 + pick(30), 0, -1, -1, -1, u, pc, 1, 0));
    }
    // Occurrences whose definition is gone, and a type with two rows of defaults.
    for (int s = 0; s < 3; ++s)
        ASSERT_TRUE(kfgInsertObjOcc(q, QStringLiteral("SL%1").arg(s), 190, QStringLiteral("gone%1").arg(s), models[pick(int(models.size()))],
                                    10 * s, 30, 101, 61, 0, -1, -1, -1, u, pc, 1, 0));
    ASSERT_EQ(kfgQueryExec(q, QStringLiteral("INSERT INTO dbObjectType (ObjectType, Description, SizeX, SizeY, ColorR, ColorG, ColorB)"
                                             " SELECT ObjectType, Description, SizeX + 7, SizeY, 300, ColorG, ColorB FROM dbObjectType"
                                             " WHERE ObjectType = 153")),
              1);
    if (pSharedIds) {
        // A definition twice under one id, the second of another type.
        ASSERT_EQ(kfgQueryExec(q, QStringLiteral("INSERT INTO dbObject (ObjectID, GroupID, ObjectType, Name, FlagOpen) SELECT ObjectID,"
                                                 " GroupID, CASE ObjectType WHEN 190 THEN 160 ELSE 190 END, Name, FlagOpen FROM dbObject"
                                                 " WHERE ObjectID IN ('OB1', 'OB2')")),
                  2);
    }
    // Occurrences without an id, as older repositories hold them, and with pSharedIds one whose id
    // is empty, which a statement for an occurrence without an id names.
    const bool sqlite = pRepository.Backend == DbBackend::SQLite;
    // A copy of the row whose id pChosen gives, under the id pNewId (on a server with the rows of
    // that id in another case).
    const auto copyRows = [&](const char* pTable, const char* pChosen, const QString& pNewId) {
        const QString table = QLatin1String(pTable);
        const QString key = table == QLatin1String("dbObjectOcc") ? QStringLiteral("ObjectOccID") : QStringLiteral("ConnectorOccID");
        if (pNewId == QLatin1String("NULL"))
            allowNullIds(pRepository, table, key);
        const QString chosen = key + QStringLiteral(" = (") + QLatin1String(pChosen) + u')';
        ASSERT_GE(kfgQueryExec(q, (sqlite ? QStringLiteral("CREATE TEMP TABLE copied AS SELECT * FROM %1 WHERE %2")
                                          : QStringLiteral("CREATE TEMPORARY TABLE copied SELECT * FROM %1 WHERE %2"))
                                      .arg(table, chosen)),
                  0);
        ASSERT_GE(kfgQueryExec(q, QStringLiteral("UPDATE copied SET %1 = %2").arg(key, pNewId)), 1);
        ASSERT_GE(kfgQueryExec(q, QStringLiteral("INSERT INTO %1 SELECT * FROM copied").arg(table)), 1);
        ASSERT_GE(kfgQueryExec(q, sqlite ? QStringLiteral("DROP TABLE copied") : QStringLiteral("DROP TEMPORARY TABLE copied")), 0);
    };
    // One of them, of a task: two would share their id, which SQLite's ranges leave to the
    // listed form.
    const char* lastTask = "SELECT MAX(s.ObjectOccID) FROM dbObjectOcc s, dbObject o WHERE s.ObjectID = o.ObjectID AND o.ObjectType = 190";
    const char* firstTask = "SELECT MIN(s.ObjectOccID) FROM dbObjectOcc s, dbObject o WHERE s.ObjectID = o.ObjectID AND o.ObjectType = 190";
    copyRows("dbObjectOcc", lastTask, QStringLiteral("NULL"));
    if (pSharedIds)
        copyRows("dbObjectOcc", firstTask, QStringLiteral("''"));
    ASSERT_GE(kfgQueryExec(q, QStringLiteral("UPDATE dbObjectOcc SET Color=12345, SizeLane=77, BorderColor=5")), 0);
    ASSERT_GE(kfgQueryExec(q, QStringLiteral("UPDATE dbObject SET NamePosition=9")), 0);
    QStringList connectorOccurrences;
    for (int c = 0; c < pSize; ++c) {
        const QString connector = QStringLiteral("C%1").arg(c);
        const QString from = occurrences[pick(int(occurrences.size()))];
        const QString to = occurrences[pick(int(occurrences.size()))];
        ASSERT_TRUE(kfgInsertConnector(q, connector, QStringLiteral("GR"), QString(), 1, objects[pick(int(objects.size()))],
                                       objects[pick(int(objects.size()))], u, pc));
        // Now and then the id of an earlier one in another case, or with a trailing blank.
        QString id = QStringLiteral("X%1").arg(c);
        if (caseBlind && !connectorOccurrences.isEmpty() && pick(5) == 0) {
            id = connectorOccurrences[pick(int(connectorOccurrences.size()))];
            id = pick(3) == 0 ? id + QLatin1Char(' ') : id.toLower();
        }
        connectorOccurrences << id;
        ASSERT_TRUE(kfgInsertCxnOcc(q, id, connector, models[pick(int(models.size()))], twin(from), twin(to), 50, pick(16), pick(16)));
    }
    if (!pOddConnectors)
        return;
    // A dock a file keeps as a fraction (a server rounds it).
    ASSERT_GE(kfgQueryExec(q, QStringLiteral("UPDATE dbConnectorOcc SET DockDestiny = 5.5 WHERE ConnectorOccID = 'X4'")), 1);
    copyRows("dbConnectorOcc", "SELECT MAX(ConnectorOccID) FROM dbConnectorOcc", QStringLiteral("NULL"));
    if (pSharedIds)
        copyRows("dbConnectorOcc", "SELECT MIN(ConnectorOccID) FROM dbConnectorOcc", QStringLiteral("''"));
}

int runRepair(Repair pRepair, bool pBySets, RepairRepository& pRepository)
{
    AdoQuery* list = &pRepository.List;
    AdoQuery* work = &pRepository.Work;
    if (!pBySets) {
        switch (pRepair) {
        case Repair::DefaultSizeColor: return rowbyrow::applyDefaultSizeColor(list, work);
        case Repair::NamePositions: return rowbyrow::suggestNamePositions(list, work);
        case Repair::DockPoints: return rowbyrow::suggestDockPoints(list, work);
        }
    }
    kClassRepositoryRepair repair(list, work);
    switch (pRepair) {
    case Repair::DefaultSizeColor: return repair.cApplyDefaultSizeColor();
    case Repair::NamePositions: return repair.cSuggestNamePositions();
    case Repair::DockPoints: return repair.cSuggestDockPoints();
    }
    return 0;
}

const QStringList kRepairTables = {QStringLiteral("dbObjectOcc"), QStringLiteral("dbConnectorOcc"), QStringLiteral("dbObject"),
                                   QStringLiteral("dbConnector"), QStringLiteral("dbModel")};

// What each form leaves on the same rows: the sets in a transaction rolled back, then the rows
// one by one, both reading the list in the same order.
void compareForms(Repair pRepair, RepairRepository& pRepository)
{
    const QString before = vimotest::dumpRepository(pRepository.Connection.database(), kRepairTables);
    pRepository.Connection.BeginTrans();
    runRepair(pRepair, true, pRepository);
    const QString bySets = vimotest::dumpRepository(pRepository.Connection.database(), kRepairTables);
    pRepository.Connection.RollbackTrans();
    ASSERT_EQ(vimotest::dumpRepository(pRepository.Connection.database(), kRepairTables), before);
    runRepair(pRepair, false, pRepository);
    const QString byRows = vimotest::dumpRepository(pRepository.Connection.database(), kRepairTables);
    EXPECT_NE(byRows, before) << "the fixture gave the repair nothing to change";
    EXPECT_EQ(bySets, byRows);
}

class RepairSets : public ::testing::TestWithParam<std::tuple<DbBackend, Repair>>
{
};

}  // namespace

namespace {

// Seeded repositories, a few here; VIMO_REPAIR_SEEDS runs as many more, and larger, before a
// change lands.
void compareSeeds(DbBackend pBackend, Repair pRepair, bool pSharedIds, bool pOddConnectors = true)
{
    const int seeds = std::max(2, qEnvironmentVariableIntValue("VIMO_REPAIR_SEEDS"));
    for (int seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE(seed);
        RepairRepository repository(pBackend);
        ASSERT_TRUE(repository.Problem.isEmpty()) << repository.Problem.toStdString();
        seedRepairRows(repository, unsigned(seed), seed <= 2 ? 120 : 400, pSharedIds, pOddConnectors);
        if (::testing::Test::HasFatalFailure())
            return;
        compareForms(pRepair, repository);
        if (::testing::Test::HasFailure())
            return;
    }
}

}  // namespace

TEST_P(RepairSets, LeaveTheRowsAStatementPerRowLeft)
{
    const auto [backend, repair] = GetParam();
    compareSeeds(backend, repair, false);
}

// Ids shared by several rows on SQLite too (on a server the fixture has them in every case).
TEST_P(RepairSets, LeaveTheRowsAStatementPerRowLeftWhereIdsAreShared)
{
    const auto [backend, repair] = GetParam();
    compareSeeds(backend, repair, true);
}

// Every relationship's occurrence of an id of its own and of whole docks: on SQLite the dock
// points go by ranges of the table, which must leave what the listed form leaves.
TEST_P(RepairSets, LeaveTheRowsAStatementPerRowLeftWhereEveryRelationshipHasAnIdOfItsOwn)
{
    const auto [backend, repair] = GetParam();
    compareSeeds(backend, repair, false, false);
}

INSTANTIATE_TEST_SUITE_P(Forms, RepairSets,
                         ::testing::Combine(::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                                            ::testing::Values(Repair::DefaultSizeColor, Repair::NamePositions, Repair::DockPoints)),
                         [](const ::testing::TestParamInfo<std::tuple<DbBackend, Repair>>& pInfo) {
                             return std::string(vimotest::dbBackendName(std::get<0>(pInfo.param))) + "_"
                                    + repairName(std::get<1>(pInfo.param));
                         });

namespace {

// Rows of more than one window of the repairs (20,000 on a file, 5,000 on a server): a task's
// occurrence and a relationship's on the top face, ids in the order of their numbers.
void seedWindows(RepairRepository& pRepository, int pRows)
{
    const bool sqlite = pRepository.Backend == DbBackend::SQLite;
    const QString numbers = sqlite ? QStringLiteral("WITH RECURSIVE n(seq) AS (SELECT 1 UNION ALL SELECT seq + 1 FROM n WHERE seq < %1) ")
                                         .arg(pRows)
                                   : QString();
    const QString from = sqlite ? QStringLiteral(" FROM n") : QStringLiteral(" FROM seq_1_to_%1").arg(pRows);
    const QString id = sqlite ? QStringLiteral("printf('%06d', seq)") : QStringLiteral("LPAD(seq, 6, '0')");
    const QString join = sqlite ? QStringLiteral("'%1' || %2") : QStringLiteral("CONCAT('%1', %2)");
    AdoQuery* q = &pRepository.Work;
    const QString u = QStringLiteral("ana"), pc = QStringLiteral("pc");
    ASSERT_TRUE(kfgInsertDatabase(q, QStringLiteral("D1"), QStringLiteral("Proyecto"), QString(), u, pc));
    ASSERT_TRUE(kfgInsertGroup(q, QStringLiteral("G1"), QStringLiteral("Grupo"), QStringLiteral("D1"), QString(), u, pc));
    ASSERT_TRUE(kfgInsertModel(q, QStringLiteral("M1"), QStringLiteral("G1"), QString(), QStringLiteral("Modelo"), 150, 1, QString(), u, pc));
    const QString statements[] = {
        QStringLiteral("INSERT INTO dbObject (ObjectID, GroupID, ObjectType, Name, FlagOpen) %1SELECT %2, 'G1', 190, %3, 0%4")
            .arg(numbers, join.arg(QStringLiteral("O"), id), join.arg(QStringLiteral("Tarea "), id), from),
        QStringLiteral("INSERT INTO dbObjectOcc (ObjectOccID, ObjectID, ModelID, ObjectOccType, PositionX, PositionY, SizeX, SizeY, "
                       "Color, FlagOpen) %1SELECT %2, %3, 'M1', 190, seq, 0, 10, 10, 0, 0%4")
            .arg(numbers, join.arg(QStringLiteral("S"), id), join.arg(QStringLiteral("O"), id), from),
        QStringLiteral("INSERT INTO dbConnectorOcc (ConnectorOccID, ConnectorID, ModelID, ObjectOccIDOrigin, ObjectOccIDDestiny, "
                       "QuantPoints, DockOrigin, DockDestiny, BreakX, BreakY, Point1X, Point1Y, Point2X, Point2Y, FlagOpen) "
                       "%1SELECT %2, 'C1', 'M1', 'S000001', 'S000002', 0, 3, 3, 50, 50, 0, 0, 0, 0, 0%3")
            .arg(numbers, join.arg(QStringLiteral("X"), id), from),
    };
    for (const QString& sql : statements)
        ASSERT_GE(kfgQueryExec(q, sql), 0) << sql.toStdString();
}

}  // namespace

// What a window writes is what the repository holds as it writes: each window reads its rows and
// its types' defaults in its own transaction. Another user changes the tasks' default size and
// docks the last relationship on another face once the first window has committed: the rows of
// the first window keep what they got, the later ones take the new size, and the relationship the
// suggestion of its new dock. Before, the repairs wrote what they had read before their first
// window (a theme applied meanwhile lost its colour to the old one).
TEST(RepairWindows, EachWindowReadsWhatItWritesInItsOwnTransaction)
{
    constexpr int rows = 25000;
    for (const DbBackend backend : {DbBackend::SQLite, DbBackend::MariaDB})
        for (const Repair kind : {Repair::DefaultSizeColor, Repair::DockPoints}) {
            SCOPED_TRACE(std::string(vimotest::dbBackendName(backend)) + " " + repairName(kind));
            RepairRepository repository(backend);
            ASSERT_TRUE(repository.Problem.isEmpty()) << repository.Problem.toStdString();
            seedWindows(repository, rows);
            if (HasFatalFailure())
                return;
            // The other user: a connection of his own to the same repository.
            AdoConnection other;
            other.cCopySettings(repository.Connection);
            ASSERT_TRUE(other.cOpen());
            const QString change = kind == Repair::DefaultSizeColor
                                       ? QStringLiteral("UPDATE dbObjectType SET SizeX = 321 WHERE ObjectType = 190")
                                       : QStringLiteral("UPDATE dbConnectorOcc SET DockOrigin = 14 WHERE ConnectorOccID = 'X%1'").arg(rows, 6, 10, QLatin1Char('0'));
            int begins = 0;
            QString changed;
            adoSetStatementObserver([&](const AdoStatementEvent& pEvent) {
                // A transaction's begin: on SQLite the writer's.
                if (pEvent.Returned || pEvent.Connection != &repository.Connection
                    || (pEvent.Text != QLatin1String("BEGIN") && pEvent.Text != QLatin1String("BEGIN IMMEDIATE")))
                    return;
                // The second window begins: the first has committed.
                if (++begins == 2) {
                    QSqlQuery query(other.database());
                    if (!query.exec(change))
                        changed = query.lastError().text();
                    else
                        changed = QStringLiteral("done");
                }
            });
            const int written = runRepair(kind, true, repository);
            adoSetStatementObserver(nullptr);
            EXPECT_EQ(changed, QStringLiteral("done")) << "the repair took one window";
            EXPECT_EQ(written, rows);
            const auto value = [&](const QString& pSql) {
                QSqlQuery query(repository.Connection.database());
                return query.exec(pSql) && query.next() ? query.value(0).toInt() : -1;
            };
            if (kind == Repair::DefaultSizeColor) {
                const int before = value(QStringLiteral("SELECT SizeX FROM dbObjectOcc WHERE ObjectOccID = 'S000001'"));
                EXPECT_NE(before, 321);
                EXPECT_GT(before, 10);
                EXPECT_EQ(value(QStringLiteral("SELECT SizeX FROM dbObjectOcc WHERE ObjectOccID = 'S%1'").arg(rows, 6, 10, QLatin1Char('0'))), 321);
            } else {
                EXPECT_EQ(value(QStringLiteral("SELECT DockOrigin FROM dbConnectorOcc WHERE ConnectorOccID = 'X000001'")), 4);
                EXPECT_EQ(value(QStringLiteral("SELECT DockOrigin FROM dbConnectorOcc WHERE ConnectorOccID = 'X%1'").arg(rows, 6, 10, QLatin1Char('0'))), 13);
            }
            other.cClose();
        }
}

// Thousands of connector occurrences: the status line is drawn while the repair runs, a window
// of rows after another, not only at its end.
TEST(RepairProgress, TheStatusLineIsDrawnWhileTheRowsAreWritten)
{
    toolstest::ToolsWorld world(toolstest::Backend::SQLite, [](toolstest::Writer& w) {
        w.model("M1", "G1", nullptr, "Alta", 150, 1);
        w.object("OA", "GR", 190, "A");
        w.occurrence("SA", "OA", "M1", 190, 100, 100);
        w.connector("C1", "OA", "OA");
        QSqlQuery insert(w.q->Connection()->database());
        ASSERT_TRUE(insert.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12000)"
            " INSERT INTO dbConnectorOcc (ConnectorOccID, ConnectorID, ModelID, ObjectOccIDOrigin, ObjectOccIDDestiny, QuantPoints,"
            " DockOrigin, DockDestiny, BreakX, BreakY, Point1X, Point1Y, Point2X, Point2Y, FlagOpen)"
            " SELECT 'X' || i, 'C1', 'M1', 'SA', 'SA', 0, 3, 14, 50, 50, 0, 0, 0, 0, 0 FROM n")))
            << insert.lastError().text().toStdString();
    });
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    world.mdi().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&world.mdi()));
    const QStringList painted = world.statusPaintedWhile("mnuHaldDatabaseSuggestDockpoints");
    EXPECT_TRUE(world.boxes().texts().isEmpty()) << world.boxes().texts().join(u'|').toStdString();
    // A line of the rows before the last was drawn before the command ended, and the last one.
    EXPECT_GE(toolstest::ToolsWorld::linesBeforeTheEnd(painted, QStringLiteral("conector"), 12000), 1)
        << painted.join(u'|').toStdString();
    QLabel* status = world.mdi().staPanels[4];
    EXPECT_EQ(status->text(), QStringLiteral("  Processando conector 12000 de 12000"));
    EXPECT_EQ(world.one(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE DockOrigin = 4 AND DockDestiny = 13")),
              QStringLiteral("12000"));
}
