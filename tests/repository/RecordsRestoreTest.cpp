// Restore clean-up and the access probes on a real repository.
#include "RecordsFixture.h"

#include "repository/kfgRecords.h"
#include "support/SqlitePlan.h"
#include "util/kLogRecorder.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Prepares a project D1 with group G1 and the models M1 and M2, on which the tests run the
// duplicate clean-up, the audit repair and the access probes. occurrence() and use() build the
// rows for the clean-up, dedupe() runs it and left() shows what remains. The tests then damage,
// refuse or drop something and check both the returned number and the rows.
class RecordRestore : public RecordsTest
{
protected:
    void SetUp() override
    {
        RecordsTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function. Without this check
        // the inserts below would run on a repository that was not set up.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(kfgInsertGroup(Query.get(), QStringLiteral("G1"), QStringLiteral("G"), QStringLiteral("D1"), QString(),
                                   QString(), QString()));
        ASSERT_TRUE(kfgInsertModel(Query.get(), QStringLiteral("M1"), QStringLiteral("G1"), QString(), QStringLiteral("M"), 1, 1,
                                   QString(), QString(), QString()));
        ASSERT_TRUE(kfgInsertModel(Query.get(), QStringLiteral("M2"), QStringLiteral("G1"), QString(), QStringLiteral("M"), 1, 1,
                                   QString(), QString(), QString()));
    }
    // All occurrences show object O1 at position 10, 10 with height 40. Two of them are duplicates
    // unless the model or the width differs, and those are the only things a caller can vary
    // besides the id.
    void occurrence(const QString& pId, const QString& pModel = QStringLiteral("M1"), int pWidth = 40)
    {
        ASSERT_TRUE(kfgInsertObjOcc(Query.get(), pId, 1, QStringLiteral("O1"), pModel, 10, 10, pWidth, 40, 0, 0, 0, 0, QString(),
                                    QString(), 0, 0));
    }
    // Makes the given occurrence one end of a connector drawn in M1; the other end is an id no
    // occurrence here has. The connector's own id is derived from the occurrence, so each
    // occurrence can be used once per test.
    void use(const QString& pOccurrence)
    {
        ASSERT_TRUE(kfgInsertCxnOcc(Query.get(), QStringLiteral("X-") + pOccurrence, QStringLiteral("C"), QStringLiteral("M1"),
                                    pOccurrence, QStringLiteral("elsewhere"), 50, 1, 1));
    }
    // Sorted by id, so the result can be compared with a fixed list whatever order the rows are
    // stored in.
    QStringList left()
    {
        QStringList ids;
        QSqlQuery query(connection().database());
        query.exec(QStringLiteral("SELECT ObjectOccID FROM dbObjectOcc ORDER BY ObjectOccID"));
        while (query.next())
            ids << query.value(0).toString();
        return ids;
    }
    // Gives the number of deleted occurrences, 0 when there was nothing to delete and -1 on
    // failure. The function needs two different query objects; the same one passed twice is
    // refused with -1.
    int dedupe() { return kfgDeleteDuplicateObjOcc(Query.get(), Query2.get(), QStringLiteral("D1")); }
};

TEST_P(RecordRestore, DuplicatesGoUnlessConnectorsUseThem)
{
    EXPECT_EQ(dedupe(), 0);
    occurrence(QStringLiteral("A"));
    occurrence(QStringLiteral("B"));
    occurrence(QStringLiteral("C"));
    use(QStringLiteral("C"));
    // Same place, other size or other model: not duplicates.
    occurrence(QStringLiteral("D"), QStringLiteral("M1"), 41);
    occurrence(QStringLiteral("E"), QStringLiteral("M2"));
    // A, B and C are equal, and only C is used by a connector. So A and B go, whichever came
    // first, and C stays.
    EXPECT_EQ(dedupe(), 2);
    EXPECT_EQ(left(), (QStringList{QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")}));

    occurrence(QStringLiteral("F"));
    use(QStringLiteral("F"));
    // F equals C, but both are used by connectors, so neither may go: deleting one would leave its
    // connector without an end. C, D, E and F remain.
    EXPECT_EQ(dedupe(), 0);
    EXPECT_EQ(left().size(), 4);
    EXPECT_EQ(kfgDeleteDuplicateObjOcc(Query.get(), Query.get(), QStringLiteral("D1")), -1);
}

// A and C are equal and B differs from them only in width, 50 against 40. If rows were compared
// just with their neighbour in an order that leaves out the size, B could stand between the two
// and hide the pair.
TEST_P(RecordRestore, SizeBetweenEqualRowsDoesNotHideThem)
{
    occurrence(QStringLiteral("A"), QStringLiteral("M1"), 40);
    occurrence(QStringLiteral("B"), QStringLiteral("M1"), 50);
    occurrence(QStringLiteral("C"), QStringLiteral("M1"), 40);
    EXPECT_EQ(dedupe(), 1);
    EXPECT_EQ(left().size(), 2);
}

// Once deletes on the table are refused, the clean-up has to report -1, not a count of 0, and both
// equal rows must still be there.
TEST_P(RecordRestore, RefusedDeleteUndoesTheCleanUp)
{
    occurrence(QStringLiteral("A"));
    occurrence(QStringLiteral("B"));
    ASSERT_TRUE(refuseDeletes(QStringLiteral("dbObjectOcc")));
    EXPECT_EQ(dedupe(), -1);
    EXPECT_EQ(left().size(), 2);
}

TEST_P(RecordRestore, AuditRepairFillsOnlyRowsWithoutAuditData)
{
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO dbObject (ObjectID, GroupID, ObjectType, FlagOpen) VALUES ('O1', 'G1', 1, 0)")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO dbObject (ObjectID, GroupID, ObjectType, FlagOpen) VALUES ('O9', 'G9', 1, 0)")));
    // An occurrence of the project's object in a model of no group: repaired through its object.
    ASSERT_TRUE(kfgInsertObjOcc(Query.get(), QStringLiteral("S1"), 1, QStringLiteral("O1"), QStringLiteral("M9"), 0, 0, 1, 1, 0, 0,
                                0, 0, QString(), QString(), 0, 0));
    // S1 is the only occurrence in this test, so the statement without a filter strips just that
    // row of its date and GUID.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObjectOcc SET CreationDate=NULL, CreationGUID=NULL")));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbModel SET CreationDate=NULL WHERE ModelID='M2'")));
    // The group loses its GUID but keeps its creation date. The missing date alone marks a row for
    // repair, so this one is left as it is, which the check for an empty GUID confirms below.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbGroup SET CreationGUID='' ")));
    kLogRecorder log;
    // The three rows are object O1, occurrence S1 and model M2. O9 has no date either, but its
    // group G9 is not in the project.
    EXPECT_EQ(kfgAdjustPostRestoreBackup(Query.get(), QStringLiteral("D1")), 3);
    EXPECT_EQ(count(QStringLiteral("dbObject"), QStringLiteral("ObjectID='O1' AND CreationGUID='O1' AND CreationUser='System' AND "
                                                               "LastChangeMachine='System' AND CreationDate=LastChangeDate")),
              1);
    EXPECT_EQ(count(QStringLiteral("dbObjectOcc"), QStringLiteral("CreationGUID='S1'")), 1);
    EXPECT_EQ(count(QStringLiteral("dbModel"), QStringLiteral("ModelID='M2' AND CreationGUID='M2'")), 1);
    EXPECT_EQ(count(QStringLiteral("dbObject"), QStringLiteral("ObjectID='O9' AND CreationDate IS NULL")), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT CreationGUID FROM dbGroup")).toString(), QString());
    // The first run filled the dates, so a second one finds nothing to do. An empty project id or
    // a null query also counts as nothing to repair and gives 0, not -1.
    EXPECT_EQ(kfgAdjustPostRestoreBackup(Query.get(), QStringLiteral("D1")), 0);
    EXPECT_EQ(kfgAdjustPostRestoreBackup(Query.get(), QString()), 0);
    EXPECT_EQ(kfgAdjustPostRestoreBackup(nullptr, QStringLiteral("D1")), 0);
    EXPECT_TRUE(log.cAllTexts().isEmpty());
}

// The tables are repaired in a fixed order, numbered from 0: project, group, model, object,
// connector, occurrence. Without dbConnector the run breaks off at operation 4, after the group's
// date has been filled at operation 1. That the date is NULL again afterwards shows the earlier
// steps were undone.
TEST_P(RecordRestore, AuditRepairFailingHalfWayChangesNothing)
{
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbGroup SET CreationDate=NULL")));
    ASSERT_TRUE(exec(QStringLiteral("DROP TABLE dbConnector")));
    kLogRecorder log;
    EXPECT_EQ(kfgAdjustPostRestoreBackup(Query.get(), QStringLiteral("D1")), -1);
    EXPECT_TRUE(log.cContains(eLogHook::Warning, QStringLiteral("Error on kfgAdjustPostRestoreBackup, operation 4: ")));
    EXPECT_EQ(count(QStringLiteral("dbGroup"), QStringLiteral("CreationDate IS NULL")), 1);
}

// A restored project among others, every row without audit data unless "dated": the project's
// own rows, rows of another project, and rows whose ids differ from the project's only in case
// or by a trailing blank (the same ids to the server's collation, other ids to SQLite).
struct AuditRow
{
    const char* Table;
    const char* Id;
    const char* Parent;  // its project, group or (occurrences) object
    // True gives the row a creation date, which must keep the repair away from it even when it
    // belongs to the project.
    bool Dated;
    // The two expectations differ where a row is tied to the project only by an id in another case
    // or with a trailing blank.
    bool RepairedOnSqlite;
    bool RepairedOnServer;
};

// A difference in spelling carries on down the chain. G3 names its project "d1", so on the server
// it belongs to D1 and takes its model MF and connector CC along, while on SQLite all three stay
// untouched. SD is repaired although its object OD is dated: the object only decides which project
// the occurrence belongs to. In all, 7 rows are to be repaired on SQLite and 15 on the server.
const AuditRow kAuditRows[] = {
    {"dbDatabase", "D1", nullptr, false, true, true},
    {"dbDatabase", "D2", nullptr, false, false, false},
    {"dbGroup", "GR1", "D1", false, true, true},
    {"dbGroup", "G2", "D2", false, false, false},
    {"dbGroup", "G3", "d1", false, false, true},
    {"dbModel", "MA", "G1", false, true, true},
    {"dbModel", "MB", "G1", true, false, false},
    {"dbModel", "MC", "G2", false, false, false},
    {"dbModel", "MD", "g1", false, false, true},
    {"dbModel", "ME", "G1 ", false, false, true},
    {"dbModel", "MF", "G3", false, false, true},
    {"dbObject", "OA", "GR1", false, true, true},
    {"dbObject", "OB", "G2", false, false, false},
    {"dbObject", "OC", "gr1", false, false, true},
    {"dbObject", "OD", "G1", true, false, false},
    {"dbConnector", "CA", "G1", false, true, true},
    {"dbConnector", "CB", "G2", false, false, false},
    {"dbConnector", "CC", "G3", false, false, true},
    // Occurrences belong to the project through their object, whatever model shows them.
    {"dbObjectOcc", "SA", "OA", false, true, true},
    {"dbObjectOcc", "SB", "OB", false, false, false},
    {"dbObjectOcc", "SC", "oa", false, false, true},
    {"dbObjectOcc", "SD", "OD", false, true, true},
    {"dbObjectOcc", "SE", "OA", true, false, false},
    {"dbObjectOcc", "SF", "OC", false, false, true},
};

// Builds the INSERT as text, with the ids put between quotes as they are, so they must not contain
// a quote. Audit columns other than CreationDate are not named. A table name that matches none of
// the comparisons is taken for dbObjectOcc, and a project row ignores its parent.
QString auditInsert(const AuditRow& pRow)
{
    const QString table = QString::fromLatin1(pRow.Table);
    const QString id = QString::fromLatin1(pRow.Id);
    const QString parent = QString::fromLatin1(pRow.Parent ? pRow.Parent : "");
    const QString date = pRow.Dated ? QStringLiteral("'2020-01-02 03:04:05'") : QStringLiteral("NULL");
    if (table == QLatin1String("dbDatabase"))
        return QStringLiteral("INSERT INTO dbDatabase (DatabaseID, Name, Option01, Option02, Option03, Option04, Option05, "
                              "CreationDate) VALUES ('%1', 'P', 0, 0, 0, 0, 0, %2)").arg(id, date);
    if (table == QLatin1String("dbGroup"))
        return QStringLiteral("INSERT INTO dbGroup (GroupID, DatabaseID, GroupLevel, Name, CreationDate) VALUES ('%1', '%2', 1, "
                              "'G', %3)").arg(id, parent, date);
    if (table == QLatin1String("dbModel"))
        return QStringLiteral("INSERT INTO dbModel (ModelID, GroupID, ModelType, ModelLevel, Width, Height, FlagOpen, Name, "
                              "CreationDate) VALUES ('%1', '%2', 1, 1, 1, 1, 0, 'M', %3)").arg(id, parent, date);
    if (table == QLatin1String("dbObject"))
        return QStringLiteral("INSERT INTO dbObject (ObjectID, GroupID, ObjectType, FlagOpen, CreationDate) VALUES ('%1', '%2', "
                              "1, 0, %3)").arg(id, parent, date);
    if (table == QLatin1String("dbConnector"))
        return QStringLiteral("INSERT INTO dbConnector (ConnectorID, GroupID, ConnectorType, ObjectIDOrigin, ObjectIDDestiny, "
                              "FlagOpen, CreationDate) VALUES ('%1', '%2', 1, 'OA', 'OB', 0, %3)").arg(id, parent, date);
    // Every occurrence stands in a model of the other project.
    return QStringLiteral("INSERT INTO dbObjectOcc (ObjectOccID, ObjectID, ModelID, PositionX, PositionY, SizeX, SizeY, Color, "
                          "FlagOpen, CreationDate) VALUES ('%1', '%2', 'MC', 0, 0, 1, 1, 0, 0, %3)").arg(id, parent, date);
}

// The statements of the repair as one per table with its IN (SELECT ...) filter, run directly.
const char* const kAuditReference[] = {
    "UPDATE dbDatabase  SET CreationGUID=DatabaseID,",
    "UPDATE dbGroup     SET CreationGUID=GroupID,",
    "UPDATE dbModel     SET CreationGUID=ModelID,",
    "UPDATE dbObject    SET CreationGUID=ObjectID,",
    "UPDATE dbConnector SET CreationGUID=ConnectorID,",
    "UPDATE dbObjectOcc SET CreationGUID=ObjectOccID,",
};
// Entry by entry these belong to the statements above, and the number at the end of each parameter
// is the entry's index, from which the test builds the name it binds. Groups are found by their
// project, models, objects and connectors through their group, and occurrences through their
// object and its group. The brackets around the last entry mark its two literals as one string.
const char* const kAuditReferenceFilters[] = {
    "DatabaseID=:DatabaseID0",
    "DatabaseID=:DatabaseID1",
    "GroupID IN (SELECT DISTINCT GroupID FROM dbGroup WHERE DatabaseID=:DatabaseID2)",
    "GroupID IN (SELECT DISTINCT GroupID FROM dbGroup WHERE DatabaseID=:DatabaseID3)",
    "GroupID IN (SELECT DISTINCT GroupID FROM dbGroup WHERE DatabaseID=:DatabaseID4)",
    ("ObjectID IN (SELECT DISTINCT ObjectID FROM dbObject WHERE GroupID IN (SELECT DISTINCT GroupID FROM dbGroup WHERE "
     "DatabaseID=:DatabaseID5))"),
};

// Runs the six reference statements inside a transaction, notes the state they leave, undoes them,
// and then lets the real repair work on the same rows. The number of rows and the state must be
// the same. Because the database itself decides in both runs which ids are equal, the comparison
// holds for each backend's own rules.
TEST_P(RecordRestore, AuditRepairTakesTheProjectsRowsAsTheDatabaseComparesIds)
{
    for (const AuditRow& row : kAuditRows)
        ASSERT_TRUE(exec(auditInsert(row))) << row.Id;
    // The fixture's own rows (G1, M1, M2) are dated; a second group row of G1 must not repair its
    // models twice.
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO dbGroup (GroupID, DatabaseID, GroupLevel, Name, CreationDate) VALUES ('G1', "
                                    "'D1', 1, 'G', '2020-01-02 03:04:05')")));
    // Describes each row by its id and audit values in one line. Dates are not printed, since the
    // reference uses a fixed moment and the repair another one; the line says only whether a date
    // is set and whether it equals the last change. The id is taken from the first column, so the
    // tables must start with it.
    const auto audit = [&] {
        QStringList lines;
        for (const char* table : {"dbDatabase", "dbGroup", "dbModel", "dbObject", "dbConnector", "dbObjectOcc"}) {
            QSqlQuery query(connection().database());
            EXPECT_TRUE(query.exec(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table))));
            while (query.next()) {
                const QSqlRecord record = query.record();
                const QVariant created = record.value(QStringLiteral("CreationDate"));
                lines << QStringLiteral("%1 %2 guid=%3 %4/%5 %6/%7 dated=%8 same=%9")
                             .arg(QLatin1String(table), record.value(0).toString(),
                                  record.value(QStringLiteral("CreationGUID")).toString(),
                                  record.value(QStringLiteral("CreationUser")).toString(),
                                  record.value(QStringLiteral("CreationMachine")).toString(),
                                  record.value(QStringLiteral("LastChangeUser")).toString(),
                                  record.value(QStringLiteral("LastChangeMachine")).toString())
                             .arg(!created.isNull())
                             .arg(created == record.value(QStringLiteral("LastChangeDate")));
            }
        }
        // The SELECTs name no order, so the two lists can be compared only after sorting.
        lines.sort();
        return lines;
    };
    // What the six statements as the repair names them leave, undone again.
    QSqlDatabase database = connection().database();
    ASSERT_TRUE(database.transaction());
    int referenceRows = 0;
    for (int operation = 0; operation < 6; ++operation) {
        QSqlQuery query(database);
        ASSERT_TRUE(query.prepare(QLatin1String(kAuditReference[operation])
                                  + QStringLiteral("CreationUser=:CreationUser,CreationMachine=:CreationMachine,"
                                                   "CreationDate=:CreationDate,LastChangeUser=:LastChangeUser,"
                                                   "LastChangeMachine=:LastChangeMachine,LastChangeDate=:LastChangeDate "
                                                   "WHERE CreationDate IS NULL AND ")
                                  + QLatin1String(kAuditReferenceFilters[operation])));
        const QDateTime when(QDate(2026, 1, 2), QTime(3, 4, 5));
        for (const char* name : {":CreationUser", ":CreationMachine", ":LastChangeUser", ":LastChangeMachine"})
            query.bindValue(QLatin1String(name), QStringLiteral("System"));
        query.bindValue(QStringLiteral(":CreationDate"), when);
        query.bindValue(QStringLiteral(":LastChangeDate"), when);
        query.bindValue(QStringLiteral(":DatabaseID%1").arg(operation), QStringLiteral("D1"));
        ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
        referenceRows += query.numRowsAffected();
    }
    // Has to be read before the rollback, while the effects of the reference statements are still
    // visible on this connection.
    const QStringList reference = audit();
    ASSERT_TRUE(database.rollback());

    kLogRecorder log;
    EXPECT_EQ(kfgAdjustPostRestoreBackup(Query.get(), QStringLiteral("D1")), referenceRows);
    EXPECT_EQ(audit(), reference);
    EXPECT_TRUE(log.cAllTexts().isEmpty());
    for (const AuditRow& row : kAuditRows) {
        // Derives the key column by dropping "db" and adding "ID", so dbGroup gives GroupID.
        // dbObjectOcc does not follow that rule, as its key is ObjectOccID.
        const QString key = QString::fromLatin1(row.Table) == QLatin1String("dbObjectOcc") ? QStringLiteral("ObjectOccID")
                            : QString::fromLatin1(row.Table).mid(2) + QStringLiteral("ID");
        const bool repaired = isSqlite() ? row.RepairedOnSqlite : row.RepairedOnServer;
        EXPECT_EQ(count(QString::fromLatin1(row.Table),
                        QStringLiteral("%1='%2' AND CreationUser='System' AND CreationGUID='%2'").arg(key, QLatin1String(row.Id))),
                  repaired ? 1 : 0)
            << row.Table << " " << row.Id;
    }
    // Ties the reference statements to the table of expectations as well. Without this, a
    // reference and a repair that went wrong in the same way would still agree with each other.
    int expected = 0;
    for (const AuditRow& row : kAuditRows)
        expected += (isSqlite() ? row.RepairedOnSqlite : row.RepairedOnServer) ? 1 : 0;
    EXPECT_EQ(referenceRows, expected);
}

// The rows the server's handlers read in this session so far (scans and index reads).
qint64 restoreRowsRead(QSqlDatabase pDatabase)
{
    QSqlQuery query(pDatabase);
    // These counters grow over the whole session, so one reading means little by itself; the
    // caller takes the difference of two. Single lookups by key are counted by the server under
    // another name and are not included.
    query.exec(QStringLiteral("SHOW SESSION STATUS WHERE Variable_name IN ('Handler_read_rnd_next', 'Handler_read_next')"));
    qint64 rows = 0;
    while (query.next())
        rows += query.value(1).toLongLong();
    return rows;
}

// A project restored into a repository of many other rows: the repair reaches the project's rows
// through their indexes, with statistics or without (SQLite: after ANALYZE too), and never reads
// the other projects' rows.
TEST_P(RecordRestore, AuditRepairReadsOnlyTheProjectsRows)
{
    // The project's rows to repair: D1, GR1, MA, OA, CA, SA (SD's object is not there).
    for (const AuditRow& row : kAuditRows) {
        if (row.RepairedOnSqlite) {
            ASSERT_TRUE(exec(auditInsert({row.Table, row.Id, row.Parent, false, true, true}))) << row.Id;
        }
    }
    // A hundred other projects, each of a group of 10 models, objects, relationships and occurrences.
    QSqlDatabase database = connection().database();
    // One transaction around the roughly 4,200 inserts spares a commit for each of them.
    ASSERT_TRUE(database.transaction());
    for (int g = 0; g < 100; ++g) {
        const QString group = QStringLiteral("X%1").arg(g);
        // AuditRow holds bare pointers, so the bytes need an owner that outlives the call. The
        // temporary behind qPrintable lasts until the end of the full expression, which is enough
        // because the INSERT is built and run within it.
        const QByteArray project = QStringLiteral("D9-%1").arg(g).toLatin1();
        ASSERT_TRUE(exec(auditInsert({"dbDatabase", project.constData(), nullptr, false, false, false})));
        ASSERT_TRUE(exec(auditInsert({"dbGroup", qPrintable(group), project.constData(), false, false, false})));
        for (int i = 0; i < 10; ++i) {
            const QByteArray id = QStringLiteral("%1-%2").arg(group).arg(i).toLatin1();
            for (const char* table : {"dbModel", "dbObject", "dbConnector"})
                ASSERT_TRUE(exec(auditInsert({table, id.constData(), qPrintable(group), false, false, false})));
            ASSERT_TRUE(exec(auditInsert({"dbObjectOcc", QByteArray("S" + id).constData(), id.constData(), false, false, false})));
        }
    }
    ASSERT_TRUE(database.commit());
    if (isSqlite()) {
        ASSERT_EQ(kfgAdjustPostRestoreBackup(Query.get(), QStringLiteral("D1")), 6);
        // The last statement, the occurrences', as the engine plans it without statistics and with.
        for (const bool analysed : {false, true}) {
            if (analysed) {
                ASSERT_TRUE(exec(QStringLiteral("ANALYZE")));
            }
            // After the repair Query still holds the last statement it ran, the one for the
            // occurrences, hence the parameter DatabaseID5.
            const QStringList steps =
                vimotest::sqlitePlan(database, Query->SQL(), {{QStringLiteral("DatabaseID5"), QStringLiteral("'D1'")}});
            // With no steps the loop below would check nothing and the test would pass without
            // having seen a plan.
            ASSERT_FALSE(steps.isEmpty()) << Query->SQL().toStdString();
            // SQLite's plan starts a step with SCAN when it walks a whole table or index, and with
            // SEARCH when it goes straight to the matching rows.
            for (const QString& step : steps)
                EXPECT_FALSE(step.startsWith(QStringLiteral("SCAN")))
                    << (analysed ? "analysed: " : "no statistics: ") << steps.join(QStringLiteral(" | ")).toStdString();
        }
        return;
    }
    const qint64 before = restoreRowsRead(database);
    ASSERT_EQ(kfgAdjustPostRestoreBackup(Query.get(), QStringLiteral("D1")), 6);
    const qint64 read = restoreRowsRead(database) - before;
    // Each of the four large tables holds 1,000 rows of other projects, so a full scan of even one
    // of them goes past 200, while reaching six rows through indexes stays well below.
    EXPECT_LT(read, 200) << read << " rows read to repair 6 of a project beside 4,000 of others";
}

TEST_P(RecordRestore, AccessProbesWriteBackWhatTheyRead)
{
    // With no row in the table there is nothing to read or write back, and both probes answer
    // false.
    EXPECT_FALSE(kfgTestReadAccess(Query.get()));
    EXPECT_FALSE(kfgTestUpdateAccess(Query.get()));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO dbDimensionType (DimensionType, Description) VALUES (10, '')")));
    EXPECT_TRUE(kfgTestReadAccess(Query.get()));
    EXPECT_TRUE(kfgTestUpdateAccess(Query.get()));
    // The update probe writes, so the stored text must be the same afterwards. It is checked with
    // an empty and with a filled description, since an empty one must not count as a failure.
    EXPECT_EQ(value(QStringLiteral("SELECT Description FROM dbDimensionType")).toString(), QString());
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbDimensionType SET Description='Macroprocesses'")));
    EXPECT_TRUE(kfgTestUpdateAccess(Query.get()));
    EXPECT_EQ(value(QStringLiteral("SELECT Description FROM dbDimensionType")).toString(), QStringLiteral("Macroprocesses"));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO dbDimensionType (DimensionType, Description) VALUES (10, 'Twice')")));
    // Two rows now share type 10 with different texts. The probe answers false here, so it needs
    // the type to be unique.
    EXPECT_FALSE(kfgTestUpdateAccess(Query.get()));
    EXPECT_FALSE(kfgTestReadAccess(nullptr));
    EXPECT_FALSE(kfgTestUpdateAccess(nullptr));
}

RECORDS_INSTANTIATE(RecordRestore);

}  // namespace
