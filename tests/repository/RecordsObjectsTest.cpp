// Objects, occurrences, connectors and their re-pointing on a real repository.
#include "RecordsFixture.h"

#include "platform/AdoError.h"
#include "repository/kfgRecords.h"

namespace {

// Checks inserting, finding, counting, re-pointing, merging and deleting objects, occurrences and
// connectors by comparing return values with the rows left in the tables. An object or connector
// is a definition row; its occurrences are separate rows that place it in a model and name the
// definition by ID. Re-pointing therefore has to keep three things in step: the occurrence, the
// ends of the connectors drawn at it, and the old definition once nothing uses it. The helpers
// insert through the shared Query, and origin and destiny read a connector's two ends back.
class RecordObjects : public RecordsTest
{
protected:
    // Unless told otherwise, objects share type, name and group, so tests must tell them apart by
    // ID.
    void object(const QString& pId, int pType = 1, const QString& pName = QStringLiteral("Obj"),
                const QString& pGroup = QStringLiteral("G1"))
    {
        ASSERT_TRUE(kfgInsertObject(Query.get(), pId, pGroup, pName, pType, QString(), QString(), QStringLiteral("ana"),
                                    QStringLiteral("pc"), 0));
    }
    // The order differs from kfgInsertObjOcc, which takes the type before object and model; here
    // the position precedes the type.
    void occurrence(const QString& pId, const QString& pObject, const QString& pModel, int pX = 100, int pY = 100,
                    int pType = 1, int pWidth = 40, int pHeight = 40)
    {
        ASSERT_TRUE(kfgInsertObjOcc(Query.get(), pId, pType, pObject, pModel, pX, pY, pWidth, pHeight, 0, 255, 0, 0,
                                    QStringLiteral("ana"), QStringLiteral("pc"), 1, 0));
    }
    // A connector definition between two objects, drawn once between two occurrences.
    void connector(const QString& pId, const QString& pFrom, const QString& pTo, const QString& pModel,
                   const QString& pFromOcc, const QString& pToOcc)
    {
        ASSERT_TRUE(kfgInsertConnector(Query.get(), pId, QStringLiteral("G1"), QString(), 1, pFrom, pTo, QString(), QString()));
        // The occurrence ID is derived from the connector's: C1 is drawn as C1-occ, so this helper
        // suits one drawing per definition. The ends given here are occurrences, while those of
        // the definition are objects.
        ASSERT_TRUE(kfgInsertCxnOcc(Query.get(), pId + QStringLiteral("-occ"), pId, pModel, pFromOcc, pToOcc, 50, 2, 2));
    }
    QString origin(const QString& pConnector)
    {
        return value(QStringLiteral("SELECT ObjectIDOrigin FROM dbConnector WHERE ConnectorID='%1'").arg(pConnector)).toString();
    }
    QString destiny(const QString& pConnector)
    {
        return value(QStringLiteral("SELECT ObjectIDDestiny FROM dbConnector WHERE ConnectorID='%1'").arg(pConnector)).toString();
    }
};

TEST_P(RecordObjects, ObjectRowsKeepBlanksAndStoreEmptyAsNull)
{
    // Blanks survive in the name, but an identifier made of blanks alone is stored as NULL, like
    // the empty description.
    ASSERT_TRUE(kfgInsertObject(Query.get(), QStringLiteral("O1"), QStringLiteral("G1"), QStringLiteral("  Padded  "), 7,
                                QStringLiteral("   "), QString(), QStringLiteral("ana"), QStringLiteral("pc"), 3));
    // The first number is the status: -1 stands for no status and becomes NULL, while 0 in the
    // next call is a real value and is stored. Type 7 and subtype 2 follow.
    ASSERT_TRUE(kfgInsertObjectWithStatus(Query.get(), QStringLiteral("O2"), QStringLiteral("G1"), QStringLiteral("B"),
                                          QString(), QString(), -1, 7, 2, 3, QString(), QString()));
    ASSERT_TRUE(kfgInsertObjectWithStatus(Query.get(), QStringLiteral("O3"), QStringLiteral("G1"), QStringLiteral("C"),
                                          QString(), QString(), 0, 7, 2, 3, QString(), QString()));
    EXPECT_EQ(value(QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID='O1'")).toString(), QStringLiteral("  Padded  "));
    EXPECT_TRUE(value(QStringLiteral("SELECT Identifier FROM dbObject WHERE ObjectID='O1'")).isNull());
    EXPECT_TRUE(value(QStringLiteral("SELECT Description FROM dbObject WHERE ObjectID='O1'")).isNull());
    EXPECT_EQ(value(QStringLiteral("SELECT CreationGUID FROM dbObject WHERE ObjectID='O1'")).toString(), QStringLiteral("O1"));
    // Both dates of a row must be equal, which holds if one time value fills them; two separate
    // clock readings could fall on different seconds.
    EXPECT_EQ(count(QStringLiteral("dbObject"), QStringLiteral("CreationDate = LastChangeDate AND FlagOpen = 0")), 3);
    EXPECT_TRUE(value(QStringLiteral("SELECT Status FROM dbObject WHERE ObjectID='O2'")).isNull());
    EXPECT_EQ(value(QStringLiteral("SELECT Status FROM dbObject WHERE ObjectID='O3'")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT Subtype FROM dbObject WHERE ObjectID='O3'")).toInt(), 2);
    EXPECT_FALSE(kfgInsertObject(nullptr, QStringLiteral("O4"), QStringLiteral("G1"), QStringLiteral("N"), 7, QString(),
                                 QString(), QString(), QString(), 0));

    EXPECT_EQ(kfgGetObjectType(Query.get(), QStringLiteral("O1")), 7);
    EXPECT_EQ(kfgGetObjectType(Query.get(), QStringLiteral("none")), 0);
    EXPECT_EQ(kfgGetObjectModelIDAlloc(Query.get(), QStringLiteral("O1")), QString());
    // The result is the number of deleted rows, so an unknown ID gives 0. O1 and O2 remain in the
    // end; the insert without a query added nothing.
    EXPECT_EQ(kfgDeleteObject(Query.get(), QStringLiteral("none")), 0);
    EXPECT_EQ(kfgDeleteObject(Query.get(), QStringLiteral("O3")), 1);
    EXPECT_EQ(count(QStringLiteral("dbObject")), 2);
}

TEST_P(RecordObjects, OccurrenceLookupsAndTypes)
{
    object(QStringLiteral("O1"), 7);
    occurrence(QStringLiteral("S1"), QStringLiteral("O1"), QStringLiteral("M1"), 0, 0, 231);
    // S1 and S2 would otherwise carry nearly the same change time. Setting S1 back makes S2 the
    // latest, which is why type 232 and not 231 is expected below.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObjectOcc SET LastChangeDate='2020-01-01 00:00:00' WHERE ObjectOccID='S1'")));
    occurrence(QStringLiteral("S2"), QStringLiteral("O1"), QStringLiteral("M1"), 0, 0, 232);
    occurrence(QStringLiteral("S3"), QStringLiteral("O1"), QStringLiteral("M2"), 0, 0, 5);
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObjectOcc SET ObjectOccType=NULL WHERE ObjectOccID='S3'")));

    EXPECT_TRUE(kfgObjInModel(Query.get(), QStringLiteral("M1"), QStringLiteral("O1")));
    EXPECT_FALSE(kfgObjInModel(Query.get(), QStringLiteral("M3"), QStringLiteral("O1")));
    EXPECT_EQ(kfgGetObjOccTypeInModel(Query.get(), QStringLiteral("M1"), QStringLiteral("O1")), 232);
    // Occurrences without a type, or none at all: the object's own type.
    EXPECT_EQ(kfgGetObjOccTypeInModel(Query.get(), QStringLiteral("M2"), QStringLiteral("O1")), 7);
    EXPECT_EQ(kfgGetObjOccTypeInModel(Query.get(), QStringLiteral("M3"), QStringLiteral("O1")), 7);
    EXPECT_EQ(kfgGetObjOccTypeInModel(Query.get(), QStringLiteral("M1"), QStringLiteral("none")), 0);
    // The count spans models: S1 and S2 in M1 plus S3 in M2. Without a query the result is -1,
    // which keeps that failure apart from a true 0.
    EXPECT_EQ(kfgCountObjOcc(Query.get(), QStringLiteral("O1")), 3);
    EXPECT_EQ(kfgCountObjOcc(Query.get(), QStringLiteral("none")), 0);
    EXPECT_EQ(kfgCountObjOcc(nullptr, QStringLiteral("O1")), -1);

    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO dbObjectType (ObjectType, Description) VALUES (7, 'Activity')")));
    EXPECT_EQ(kfgGetObjectTypeDescription(Query.get(), 7), QStringLiteral("Activity"));
    EXPECT_EQ(kfgGetObjectTypeDescription(Query.get(), 8), QString());
    // The description belongs to the object's type 7, not to the occurrence's own 231, so the path
    // runs from occurrence to object to type.
    EXPECT_EQ(kfgGetObjOccTypeDescription(Query.get(), QStringLiteral("S1")), QStringLiteral("Activity"));
    // Deleting the object does not depend on its occurrences being gone. Afterwards S1 no longer
    // leads to a type, and the description is empty.
    EXPECT_EQ(kfgDeleteObject(Query.get(), QStringLiteral("O1")), 1);
    EXPECT_EQ(kfgGetObjOccTypeDescription(Query.get(), QStringLiteral("S1")), QString());
}

TEST_P(RecordObjects, RepositoryObjectsAreFoundByNameKey)
{
    // O1 is the wanted row; O2 differs in type, O3 in group and O4 in name, so a lookup that
    // ignored one of these could return a wrong ID.
    object(QStringLiteral("O1"), 20, QStringLiteral("Order Entry"), QStringLiteral("R1"));
    object(QStringLiteral("O2"), 11, QStringLiteral("Order Entry"), QStringLiteral("R1"));
    object(QStringLiteral("O3"), 20, QStringLiteral("Order Entry"), QStringLiteral("Other"));
    object(QStringLiteral("O4"), 20, QStringLiteral("It's \\ odd"), QStringLiteral("R1"));
    // Case, repeated blanks and the full stop are ignored in the comparison. The name is an in-out
    // parameter: on a hit it is replaced by the stored spelling, so the caller goes on with Order
    // Entry.
    QString name = QStringLiteral("order  entry.");
    EXPECT_EQ(kfgFindRepositoryObject(Query.get(), QStringLiteral("R1"), 20, name), QStringLiteral("O1"));
    EXPECT_EQ(name, QStringLiteral("Order Entry"));
    name = QStringLiteral("Order Entry");
    // For type 11 kfgFindRepositoryObject answers "0" although O2 exists, while
    // kfgLookupRepositoryObject makes no such exception and finds it. Swapping the two functions
    // would change which objects get reused.
    EXPECT_EQ(kfgFindRepositoryObject(Query.get(), QStringLiteral("R1"), 11, name), QStringLiteral("0"));
    EXPECT_EQ(kfgLookupRepositoryObject(Query.get(), QStringLiteral("R1"), 11, name), QStringLiteral("O2"));
    name = QStringLiteral("its odd");
    EXPECT_EQ(kfgFindRepositoryObject(Query.get(), QStringLiteral("R1"), 20, name), QStringLiteral("O4"));
    EXPECT_EQ(name, QStringLiteral("It's \\ odd"));
    name = QStringLiteral("Missing");
    EXPECT_EQ(kfgFindRepositoryObject(Query.get(), QStringLiteral("R1"), 20, name), QStringLiteral("0"));
    EXPECT_EQ(kfgFindRepositoryObject(nullptr, QStringLiteral("R1"), 20, name), QStringLiteral("0"));

    // This links group Other to D1. R1 gets no such row in this test, so O3 is the match for the
    // project and not O1.
    ASSERT_TRUE(kfgInsertGroup(Query.get(), QStringLiteral("Other"), QStringLiteral("Other"), QStringLiteral("D1"), QString(),
                               QString(), QString()));
    name = QStringLiteral("order entry");
    EXPECT_EQ(kfgFindNamedDatabaseObject(Query.get(), QStringLiteral("D1"), 20, QStringLiteral("New"), name), QStringLiteral("O3"));
    name = QStringLiteral("order entry");
    // When the fourth argument is the stored name itself, the hit is not reported. This function
    // signals no result by a fixed text instead of "0", so callers must compare with exactly that
    // spelling.
    EXPECT_EQ(kfgFindNamedDatabaseObject(Query.get(), QStringLiteral("D1"), 20, QStringLiteral("Order Entry"), name),
              QStringLiteral("VIMO EMPTY STRRING"));
    EXPECT_EQ(kfgFindNamedDatabaseObject(Query.get(), QStringLiteral("D2"), 20, QStringLiteral("New"), name),
              QStringLiteral("VIMO EMPTY STRRING"));
}

// A look-up whose statement fails is not "not found": the importer would create a second object
// of the name. Both functions raise; the six shared-nothing types still answer "0" unasked.
TEST_P(RecordObjects, AFailedRepositoryLookupRaisesInsteadOfAnsweringNotFound)
{
    object(QStringLiteral("O1"), 20, QStringLiteral("Order Entry"), QStringLiteral("R1"));
    // Renaming makes the statement fail but keeps the rows, so the last check can show that the
    // same lookup works again once the table is back.
    ASSERT_TRUE(exec(QStringLiteral("ALTER TABLE dbObject RENAME TO dbObjectAway")));
    QString name = QStringLiteral("Order Entry");
    EXPECT_THROW(kfgFindRepositoryObject(Query.get(), QStringLiteral("R1"), 20, name), AdoError);
    EXPECT_THROW(kfgLookupRepositoryObject(Query.get(), QStringLiteral("R1"), 20, name), AdoError);
    EXPECT_EQ(name, QStringLiteral("Order Entry"));
    // EXPECT_THROW does not look into the exception, so the call is repeated to read its message,
    // which carries the name that was sought.
    try {
        kfgFindRepositoryObject(Query.get(), QStringLiteral("R1"), 20, name);
    } catch (const AdoError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("no se pudo buscar el objeto Order Entry en el grupo de objetos del proyecto"));
    }
    // The table is still missing here, so the answer "0" shows that type 13 is decided without
    // reading it.
    EXPECT_EQ(kfgFindRepositoryObject(Query.get(), QStringLiteral("R1"), 13, name), QStringLiteral("0"));
    ASSERT_TRUE(exec(QStringLiteral("ALTER TABLE dbObjectAway RENAME TO dbObject")));
    EXPECT_EQ(kfgFindRepositoryObject(Query.get(), QStringLiteral("R1"), 20, name), QStringLiteral("O1"));
}

TEST_P(RecordObjects, FreePlaceSearch)
{
    const QSize size(100, 60);
    // An empty model gives a fixed place, and so does a missing query. The grid searched once
    // there is something to avoid starts at 35, not 36.
    EXPECT_EQ(kfgGetFreeObjOccPosition(Query.get(), QStringLiteral("M1"), size), QPoint(36, 36));
    EXPECT_EQ(kfgGetFreeObjOccPosition(nullptr, QStringLiteral("M1"), size), QPoint(36, 36));
    object(QStringLiteral("O1"));
    // The right edge lies at 35 + 100 = 135. Candidates advance by 50, so 35, 85 and 135 are
    // blocked and 185 is the first free one.
    occurrence(QStringLiteral("S1"), QStringLiteral("O1"), QStringLiteral("M1"), 35, 35, 1, 100, 60);
    // Touching edges count as overlap: the candidate at left 135 is still blocked.
    EXPECT_EQ(kfgGetFreeObjOccPosition(Query.get(), QStringLiteral("M1"), size), QPoint(185, 35));
    // One unit away is free.
    occurrence(QStringLiteral("S3"), QStringLiteral("O1"), QStringLiteral("M3"), 35, 35, 1, 99, 60);
    // Here the right edge is 35 + 99 = 134, so 135 is accepted and the step to 185 is not needed.
    EXPECT_EQ(kfgGetFreeObjOccPosition(Query.get(), QStringLiteral("M3"), size), QPoint(135, 35));
    // A grid that is full everywhere: below every occurrence, never on top of one.
    occurrence(QStringLiteral("S2"), QStringLiteral("O1"), QStringLiteral("M1"), 0, 0, 1, 30000, 3000);
    // S2 reaches down to 0 + 3000, and a margin of 35 is added: 3035. The bottom of S1 at 95 does
    // not matter, since the lowest edge decides.
    EXPECT_EQ(kfgGetFreeObjOccPosition(Query.get(), QStringLiteral("M1"), size), QPoint(35, 3035));
    // Another model is not looked at.
    EXPECT_EQ(kfgGetFreeObjOccPosition(Query.get(), QStringLiteral("M2"), size), QPoint(36, 36));
}

TEST_P(RecordObjects, CreatedOccurrenceGetsItsOwnIdAndPlace)
{
    object(QStringLiteral("O1"));
    // The flag near the end chooses the placing: false puts the occurrence at 512, 128, while true
    // in the next call runs the search for a free place, which gives 36, 36 in the empty M2.
    ASSERT_TRUE(kfgCreateObjOcc(Query.get(), QStringLiteral("O1"), 1, 5, QSize(100, 60), 255, 0, QStringLiteral("M1"),
                                QStringLiteral("ana"), QStringLiteral("pc"), false, 3));
    ASSERT_TRUE(kfgCreateObjOcc(Query.get(), QStringLiteral("O1"), 1, 5, QSize(100, 60), 255, 0, QStringLiteral("M2"),
                                QStringLiteral("ana"), QStringLiteral("pc"), true, 3));
    QSqlQuery row(connection().database());
    // Ordering by model makes the first row the one in M1; the IDs are generated and would give no
    // fixed order.
    ASSERT_TRUE(row.exec(QStringLiteral("SELECT ObjectOccID, CreationGUID, PositionX, PositionY, SizeLane, ModelID FROM dbObjectOcc "
                                        "ORDER BY ModelID")));
    ASSERT_TRUE(row.next());
    const QString id = row.value(0).toString();
    EXPECT_TRUE(id.startsWith(QStringLiteral("S{")));
    // S plus a 38-character GUID in braces makes 39. The same value goes into CreationGUID, and a
    // second call must not reuse it.
    EXPECT_EQ(id.size(), 39);
    EXPECT_EQ(row.value(1).toString(), id);
    EXPECT_EQ(row.value(2).toInt(), 512);
    EXPECT_EQ(row.value(3).toInt(), 128);
    EXPECT_EQ(row.value(4).toInt(), 0);
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(2).toInt(), 36);
    EXPECT_NE(row.value(0).toString(), id);
    EXPECT_FALSE(kfgCreateObjOcc(nullptr, QStringLiteral("O1"), 1, 5, QSize(1, 1), 0, 0, QStringLiteral("M1"), QString(),
                                 QString(), false, 0));
}

TEST_P(RecordObjects, UnconnectedOccurrencesAreDeletedInTheirModelOnly)
{
    object(QStringLiteral("O1"));
    object(QStringLiteral("O2"));
    // A1 starts C1, A2 ends C2, A3 has no connector, and A4 has none either but lies in another
    // model.
    occurrence(QStringLiteral("A1"), QStringLiteral("O1"), QStringLiteral("M1"));
    occurrence(QStringLiteral("A2"), QStringLiteral("O1"), QStringLiteral("M1"));
    occurrence(QStringLiteral("A3"), QStringLiteral("O1"), QStringLiteral("M1"));
    occurrence(QStringLiteral("A4"), QStringLiteral("O1"), QStringLiteral("M2"));
    occurrence(QStringLiteral("B1"), QStringLiteral("O2"), QStringLiteral("M1"));
    connector(QStringLiteral("C1"), QStringLiteral("O1"), QStringLiteral("O2"), QStringLiteral("M1"), QStringLiteral("A1"),
              QStringLiteral("B1"));
    connector(QStringLiteral("C2"), QStringLiteral("O2"), QStringLiteral("O1"), QStringLiteral("M1"), QStringLiteral("B1"),
              QStringLiteral("A2"));
    // Either end counts as connected, so A3 is the one row to go. A1, A2, A4 and B1 make the 4
    // that remain.
    EXPECT_EQ(kfgDeleteUnconnectedObjOcc(Query.get(), QStringLiteral("O1"), QStringLiteral("M1")), 1);
    EXPECT_EQ(count(QStringLiteral("dbObjectOcc"), QStringLiteral("ObjectOccID='A3'")), 0);
    EXPECT_EQ(count(QStringLiteral("dbObjectOcc")), 4);
}

TEST_P(RecordObjects, ConnectorRowsAndCounts)
{
    ASSERT_TRUE(kfgInsertConnector(Query.get(), QStringLiteral("C1"), QStringLiteral("G1"), QStringLiteral(" "), 4,
                                   QStringLiteral("O1"), QStringLiteral("O2"), QStringLiteral("ana"), QStringLiteral("pc")));
    EXPECT_TRUE(value(QStringLiteral("SELECT Name FROM dbConnector")).isNull());
    EXPECT_EQ(count(QStringLiteral("dbConnector"), QStringLiteral("CreationGUID='C1' AND CreationDate=LastChangeDate AND FlagOpen=0")), 1);
    // The caller gives just one coordinate of the break, 37, and the two docks, 3 and 14; the
    // function fills in the rest of the line.
    ASSERT_TRUE(kfgInsertCxnOcc(Query.get(), QStringLiteral("X1"), QStringLiteral("C1"), QStringLiteral("M1"), QStringLiteral("S1"),
                                QStringLiteral("S2"), 37, 3, 14));
    // The first point is the break position and the other six are the points of the line, so 51
    // lands in BreakY and 66 in Point6Y.
    ASSERT_TRUE(kfgInsertCxnOccPoints(Query.get(), QStringLiteral("X2"), QStringLiteral("C1"), QStringLiteral("M2"),
                                      QStringLiteral("S3"), QStringLiteral("S4"), 2, 5, 6, QPoint(70, 51), QPoint(1, 1),
                                      QPoint(2, 2), QPoint(3, 3), QPoint(4, 4), QPoint(5, 5), QPoint(6, 66)));
    ASSERT_TRUE(kfgInsertCxnOcc(Query.get(), QStringLiteral("X3"), QStringLiteral("C1"), QStringLiteral("M2"), QStringLiteral("S3"),
                                QStringLiteral("S4"), 50, 1, 1));
    QSqlQuery row(connection().database());
    ASSERT_TRUE(row.exec(QStringLiteral("SELECT QuantPoints, BreakX, BreakY, Point1X, Point1Y, Point2X, Point2Y, DockOrigin, "
                                        "DockDestiny, FlagOpen, Point3X FROM dbConnectorOcc WHERE ConnectorOccID='X1'")));
    ASSERT_TRUE(row.next());
    // In column order: 2 points, break at 37, 50, points at 1, 2 and 10, 20, docks 3 and 14,
    // FlagOpen 0. Point3X in column 10 stays out of the list because toInt would turn its NULL
    // into 0; it is checked with isNull.
    const QList<int> expected{2, 37, 50, 1, 2, 10, 20, 3, 14, 0};
    for (int column = 0; column < expected.size(); ++column)
        EXPECT_EQ(row.value(column).toInt(), expected[column]) << column;
    EXPECT_TRUE(row.value(10).isNull());
    EXPECT_EQ(value(QStringLiteral("SELECT Point6Y FROM dbConnectorOcc WHERE ConnectorOccID='X2'")).toInt(), 66);
    EXPECT_EQ(value(QStringLiteral("SELECT BreakY FROM dbConnectorOcc WHERE ConnectorOccID='X2'")).toInt(), 51);

    EXPECT_EQ(kfgCountCxnOcc(Query.get(), QStringLiteral("C1")), 3);
    EXPECT_EQ(kfgCountCxnOcc(Query.get(), QStringLiteral("none")), 0);
    EXPECT_EQ(kfgCountCxnOcc(nullptr, QStringLiteral("C1")), -1);
    EXPECT_EQ(kfgDeleteCxnOcc(Query.get(), QStringLiteral("X1")), 1);
    EXPECT_EQ(kfgDeleteCxnOcc(Query.get(), QStringLiteral("none")), 0);
    ASSERT_TRUE(kfgInsertProject(Query.get(), QStringLiteral("C1"), QStringLiteral("D1")));
    EXPECT_EQ(kfgDeleteConnector(Query.get(), QStringLiteral("C1")), 1);
    // The occurrences and the IT row stay.
    EXPECT_EQ(count(QStringLiteral("dbConnectorOcc")), 2);
    EXPECT_EQ(count(QStringLiteral("dbProject")), 1);
    EXPECT_FALSE(kfgInsertConnector(nullptr, QStringLiteral("C2"), QString(), QString(), 1, QString(), QString(), QString(), QString()));
}

TEST_P(RecordObjects, ItProjectRow)
{
    ASSERT_TRUE(kfgInsertProject(Query.get(), QStringLiteral("C1"), QStringLiteral("D1")));
    EXPECT_EQ(count(QStringLiteral("dbProject"),
                    QStringLiteral("ProjectID='C1' AND DatabaseID='D1' AND Status=10 AND Project='IT Project' AND Priority=0 "
                                   "AND Investments5=0 AND Savings1=0 AND FlagOpen=0 AND Description IS NULL")),
              1);
    // A row without an ID is refused and not stored, so the count stays at 1.
    EXPECT_FALSE(kfgInsertProject(Query.get(), QString(), QStringLiteral("D1")));
    EXPECT_FALSE(kfgInsertProject(nullptr, QStringLiteral("C2"), QStringLiteral("D1")));
    EXPECT_EQ(count(QStringLiteral("dbProject")), 1);
}

TEST_P(RecordObjects, RepointingLeavesOtherModelsConnectorsAlone)
{
    // O1 appears in M1 (S1) and M2 (S2); each model draws its own connector from it.
    object(QStringLiteral("O1"));
    object(QStringLiteral("O2"));
    object(QStringLiteral("ONew"));
    occurrence(QStringLiteral("S1"), QStringLiteral("O1"), QStringLiteral("M1"));
    occurrence(QStringLiteral("S2"), QStringLiteral("O1"), QStringLiteral("M2"));
    occurrence(QStringLiteral("T1"), QStringLiteral("O2"), QStringLiteral("M1"));
    occurrence(QStringLiteral("T2"), QStringLiteral("O2"), QStringLiteral("M2"));
    connector(QStringLiteral("C1"), QStringLiteral("O1"), QStringLiteral("O2"), QStringLiteral("M1"), QStringLiteral("S1"),
              QStringLiteral("T1"));
    connector(QStringLiteral("C2"), QStringLiteral("O1"), QStringLiteral("O2"), QStringLiteral("M2"), QStringLiteral("S2"),
              QStringLiteral("T2"));
    // C3 runs the other way, ending at S1, so both end columns of dbConnector are put to the test.
    connector(QStringLiteral("C3"), QStringLiteral("O2"), QStringLiteral("O1"), QStringLiteral("M1"), QStringLiteral("T1"),
              QStringLiteral("S1"));

    // An unknown occurrence must end the operation without a connector being changed.
    EXPECT_FALSE(kfgObjOccChangeObject(Query.get(), QStringLiteral("ONew"), QStringLiteral("none"), QStringLiteral("O1")));
    EXPECT_EQ(origin(QStringLiteral("C1")), QStringLiteral("O1"));

    // Moving S1 changes C1 at its origin and C3 at its destiny, since both are drawn at S1. C2
    // joins the same two objects but is drawn at S2, so it keeps O1, and O1 stays because S2 still
    // uses it.
    ASSERT_TRUE(kfgObjOccChangeObject(Query.get(), QStringLiteral("ONew"), QStringLiteral("S1"), QStringLiteral("O1")));
    EXPECT_EQ(origin(QStringLiteral("C1")), QStringLiteral("ONew"));
    EXPECT_EQ(destiny(QStringLiteral("C3")), QStringLiteral("ONew"));
    EXPECT_EQ(origin(QStringLiteral("C2")), QStringLiteral("O1"));
    EXPECT_EQ(count(QStringLiteral("dbObject"), QStringLiteral("ObjectID='O1'")), 1);

    // The last occurrence moves: the old definition goes and its remaining connectors follow.
    ASSERT_TRUE(kfgObjOccChangeObject(Query.get(), QStringLiteral("ONew"), QStringLiteral("S2"), QStringLiteral("O1")));
    EXPECT_EQ(origin(QStringLiteral("C2")), QStringLiteral("ONew"));
    EXPECT_EQ(count(QStringLiteral("dbObject"), QStringLiteral("ObjectID='O1'")), 0);
    EXPECT_FALSE(kfgObjOccChangeObject(nullptr, QStringLiteral("ONew"), QStringLiteral("S2"), QStringLiteral("O1")));
}

TEST_P(RecordObjects, FailureHalfWayLeavesNothingChanged)
{
    object(QStringLiteral("O1"));
    object(QStringLiteral("ONew"));
    object(QStringLiteral("O2"));
    occurrence(QStringLiteral("S1"), QStringLiteral("O1"), QStringLiteral("M1"));
    occurrence(QStringLiteral("T1"), QStringLiteral("O2"), QStringLiteral("M1"));
    connector(QStringLiteral("C1"), QStringLiteral("O1"), QStringLiteral("O2"), QStringLiteral("M1"), QStringLiteral("S1"),
              QStringLiteral("T1"));
    ASSERT_TRUE(refuseDeletes(QStringLiteral("dbObject")));
    // Both would end by deleting O1, which the database now refuses.
    EXPECT_FALSE(kfgObjOccChangeObject(Query.get(), QStringLiteral("ONew"), QStringLiteral("S1"), QStringLiteral("O1")));
    EXPECT_FALSE(kfgMergeObject(Query.get(), QStringLiteral("ONew"), QStringLiteral("O1")));
    // The moves come before the refused delete, so unchanged rows here mean that they were rolled
    // back. The transaction must be closed as well, or later statements on this connection would
    // still run inside it.
    EXPECT_EQ(value(QStringLiteral("SELECT ObjectID FROM dbObjectOcc WHERE ObjectOccID='S1'")).toString(), QStringLiteral("O1"));
    EXPECT_EQ(origin(QStringLiteral("C1")), QStringLiteral("O1"));
    EXPECT_FALSE(connection().InTransaction());
}

TEST_P(RecordObjects, MergeMovesEverythingUnlessTheOldObjectHasModels)
{
    object(QStringLiteral("O1"));
    object(QStringLiteral("O2"));
    object(QStringLiteral("ONew"));
    occurrence(QStringLiteral("S1"), QStringLiteral("O1"), QStringLiteral("M1"));
    occurrence(QStringLiteral("S2"), QStringLiteral("O1"), QStringLiteral("M2"));
    occurrence(QStringLiteral("T1"), QStringLiteral("O2"), QStringLiteral("M1"));
    connector(QStringLiteral("C1"), QStringLiteral("O1"), QStringLiteral("O2"), QStringLiteral("M1"), QStringLiteral("S1"),
              QStringLiteral("T1"));
    // A model attached to the old object blocks the merge, since deleting O1 would lose that link.
    // Both occurrences stay where they are.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObject SET ModelIDChild='MX' WHERE ObjectID='O1'")));
    EXPECT_FALSE(kfgMergeObject(Query.get(), QStringLiteral("ONew"), QStringLiteral("O1")));
    EXPECT_EQ(kfgCountObjOcc(Query.get(), QStringLiteral("O1")), 2);
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObject SET ModelIDChild=NULL WHERE ObjectID='O1'")));
    // Merging ends by deleting the old object, so naming the same one twice has to be refused.
    EXPECT_FALSE(kfgMergeObject(Query.get(), QStringLiteral("O1"), QStringLiteral("O1")));
    // Unlike re-pointing, which takes one occurrence, the merge moves S1 and S2 together, although
    // they lie in different models, and then removes O1.
    ASSERT_TRUE(kfgMergeObject(Query.get(), QStringLiteral("ONew"), QStringLiteral("O1")));
    EXPECT_EQ(kfgCountObjOcc(Query.get(), QStringLiteral("ONew")), 2);
    EXPECT_EQ(origin(QStringLiteral("C1")), QStringLiteral("ONew"));
    EXPECT_EQ(count(QStringLiteral("dbObject"), QStringLiteral("ObjectID='O1'")), 0);
}

TEST_P(RecordObjects, FirstOccurrenceOfATemplateIsRepointed)
{
    object(QStringLiteral("Parent"), 3);
    object(QStringLiteral("P1"), 3);
    object(QStringLiteral("P2"), 3);
    object(QStringLiteral("Shape"), 3);
    // SH is the topmost shape but has type 94 and is passed over in the search.
    occurrence(QStringLiteral("SH"), QStringLiteral("Shape"), QStringLiteral("M1"), 0, 0, 94);
    occurrence(QStringLiteral("S100"), QStringLiteral("P1"), QStringLiteral("M1"), 10, 100, 5);
    // S50 is inserted after S100 but lies higher, 50 against 100, so the position decides and not
    // the order of insertion.
    occurrence(QStringLiteral("S50"), QStringLiteral("P2"), QStringLiteral("M1"), 10, 50, 5);
    // Given type 11, found type 5: no change.
    EXPECT_FALSE(kfgModelFirstObjOccChangeObject(Query.get(), QStringLiteral("M1"), 3, 11, QStringLiteral("Parent")));
    EXPECT_EQ(kfgCountObjOcc(Query.get(), QStringLiteral("Parent")), 0);
    // Given 10, found 5 at top 50: the occurrence takes the object and type 10.
    ASSERT_TRUE(kfgModelFirstObjOccChangeObject(Query.get(), QStringLiteral("M1"), 3, 10, QStringLiteral("Parent")));
    EXPECT_EQ(value(QStringLiteral("SELECT ObjectID FROM dbObjectOcc WHERE ObjectOccID='S50'")).toString(), QStringLiteral("Parent"));
    EXPECT_EQ(value(QStringLiteral("SELECT ObjectOccType FROM dbObjectOcc WHERE ObjectOccID='S50'")).toInt(), 10);
    EXPECT_EQ(value(QStringLiteral("SELECT ObjectID FROM dbObjectOcc WHERE ObjectOccID='S100'")).toString(), QStringLiteral("P1"));
    EXPECT_EQ(value(QStringLiteral("SELECT ObjectID FROM dbObjectOcc WHERE ObjectOccID='SH'")).toString(), QStringLiteral("Shape"));
    // P2 lost its only occurrence.
    EXPECT_EQ(count(QStringLiteral("dbObject"), QStringLiteral("ObjectID='P2'")), 0);
    EXPECT_FALSE(kfgModelFirstObjOccChangeObject(Query.get(), QStringLiteral("M9"), 3, 5, QStringLiteral("Parent")));
}

TEST_P(RecordObjects, SharedDefinitions)
{
    object(QStringLiteral("O1"));
    EXPECT_FALSE(kfgObjInSeveralModels(Query.get(), QStringLiteral("O1")));
    occurrence(QStringLiteral("S1"), QStringLiteral("O1"), QStringLiteral("M1"));
    EXPECT_FALSE(kfgObjInSeveralModels(Query.get(), QStringLiteral("O1")));
    occurrence(QStringLiteral("S2"), QStringLiteral("O1"), QStringLiteral("M2"));
    EXPECT_TRUE(kfgObjInSeveralModels(Query.get(), QStringLiteral("O1")));
    // With a model attached to the object, one occurrence is discounted: 2 - 1 leaves 1, which is
    // not several.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObject SET ModelIDChild='M2' WHERE ObjectID='O1'")));
    EXPECT_FALSE(kfgObjInSeveralModels(Query.get(), QStringLiteral("O1")));
    // Now 3 - 1 leaves 2. The distinct models are still M1 and M2, so the answer follows the
    // number of occurrences.
    occurrence(QStringLiteral("S3"), QStringLiteral("O1"), QStringLiteral("M2"));
    EXPECT_TRUE(kfgObjInSeveralModels(Query.get(), QStringLiteral("O1")));
    EXPECT_FALSE(kfgObjInSeveralModels(nullptr, QStringLiteral("O1")));
}

// GoogleTest runs TEST_P bodies for an instantiated suite, so the tests above depend on this line.
RECORDS_INSTANTIATE(RecordObjects);

}  // namespace
