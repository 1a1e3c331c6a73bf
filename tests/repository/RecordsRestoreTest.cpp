// Restore clean-up and the access probes on a real repository.
#include "RecordsFixture.h"

#include "repository/kfgRecords.h"
#include "util/kLogRecorder.h"

namespace {

class RecordRestore : public RecordsTest
{
protected:
    void SetUp() override
    {
        RecordsTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(kfgInsertGroup(Query.get(), QStringLiteral("G1"), QStringLiteral("G"), QStringLiteral("D1"), QString(),
                                   QString(), QString()));
        ASSERT_TRUE(kfgInsertModel(Query.get(), QStringLiteral("M1"), QStringLiteral("G1"), QString(), QStringLiteral("M"), 1, 1,
                                   QString(), QString(), QString()));
        ASSERT_TRUE(kfgInsertModel(Query.get(), QStringLiteral("M2"), QStringLiteral("G1"), QString(), QStringLiteral("M"), 1, 1,
                                   QString(), QString(), QString()));
    }
    void occurrence(const QString& pId, const QString& pModel = QStringLiteral("M1"), int pWidth = 40)
    {
        ASSERT_TRUE(kfgInsertObjOcc(Query.get(), pId, 1, QStringLiteral("O1"), pModel, 10, 10, pWidth, 40, 0, 0, 0, 0, QString(),
                                    QString(), 0, 0));
    }
    void use(const QString& pOccurrence)
    {
        ASSERT_TRUE(kfgInsertCxnOcc(Query.get(), QStringLiteral("X-") + pOccurrence, QStringLiteral("C"), QStringLiteral("M1"),
                                    pOccurrence, QStringLiteral("elsewhere"), 50, 1, 1));
    }
    QStringList left()
    {
        QStringList ids;
        QSqlQuery query(connection().database());
        query.exec(QStringLiteral("SELECT ObjectOccID FROM dbObjectOcc ORDER BY ObjectOccID"));
        while (query.next())
            ids << query.value(0).toString();
        return ids;
    }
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
    EXPECT_EQ(dedupe(), 2);
    EXPECT_EQ(left(), (QStringList{QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")}));

    occurrence(QStringLiteral("F"));
    use(QStringLiteral("F"));
    EXPECT_EQ(dedupe(), 0);
    EXPECT_EQ(left().size(), 4);
    EXPECT_EQ(kfgDeleteDuplicateObjOcc(Query.get(), Query.get(), QStringLiteral("D1")), -1);
}

TEST_P(RecordRestore, SizeBetweenEqualRowsDoesNotHideThem)
{
    occurrence(QStringLiteral("A"), QStringLiteral("M1"), 40);
    occurrence(QStringLiteral("B"), QStringLiteral("M1"), 50);
    occurrence(QStringLiteral("C"), QStringLiteral("M1"), 40);
    EXPECT_EQ(dedupe(), 1);
    EXPECT_EQ(left().size(), 2);
}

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
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObjectOcc SET CreationDate=NULL, CreationGUID=NULL")));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbModel SET CreationDate=NULL WHERE ModelID='M2'")));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbGroup SET CreationGUID='' ")));
    kLogRecorder log;
    EXPECT_EQ(kfgAdjustPostRestoreBackup(Query.get(), QStringLiteral("D1")), 3);
    EXPECT_EQ(count(QStringLiteral("dbObject"), QStringLiteral("ObjectID='O1' AND CreationGUID='O1' AND CreationUser='System' AND "
                                                               "LastChangeMachine='System' AND CreationDate=LastChangeDate")),
              1);
    EXPECT_EQ(count(QStringLiteral("dbObjectOcc"), QStringLiteral("CreationGUID='S1'")), 1);
    EXPECT_EQ(count(QStringLiteral("dbModel"), QStringLiteral("ModelID='M2' AND CreationGUID='M2'")), 1);
    EXPECT_EQ(count(QStringLiteral("dbObject"), QStringLiteral("ObjectID='O9' AND CreationDate IS NULL")), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT CreationGUID FROM dbGroup")).toString(), QString());
    EXPECT_EQ(kfgAdjustPostRestoreBackup(Query.get(), QStringLiteral("D1")), 0);
    EXPECT_EQ(kfgAdjustPostRestoreBackup(Query.get(), QString()), 0);
    EXPECT_EQ(kfgAdjustPostRestoreBackup(nullptr, QStringLiteral("D1")), 0);
    EXPECT_TRUE(log.cAllTexts().isEmpty());
}

TEST_P(RecordRestore, AuditRepairFailingHalfWayChangesNothing)
{
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbGroup SET CreationDate=NULL")));
    ASSERT_TRUE(exec(QStringLiteral("DROP TABLE dbConnector")));
    kLogRecorder log;
    EXPECT_EQ(kfgAdjustPostRestoreBackup(Query.get(), QStringLiteral("D1")), -1);
    EXPECT_TRUE(log.cContains(eLogHook::Warning, QStringLiteral("Error on kfgAdjustPostRestoreBackup, operation 4: ")));
    EXPECT_EQ(count(QStringLiteral("dbGroup"), QStringLiteral("CreationDate IS NULL")), 1);
}

TEST_P(RecordRestore, AccessProbesWriteBackWhatTheyRead)
{
    EXPECT_FALSE(kfgTestReadAccess(Query.get()));
    EXPECT_FALSE(kfgTestUpdateAccess(Query.get()));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO dbDimensionType (DimensionType, Description) VALUES (10, '')")));
    EXPECT_TRUE(kfgTestReadAccess(Query.get()));
    EXPECT_TRUE(kfgTestUpdateAccess(Query.get()));
    EXPECT_EQ(value(QStringLiteral("SELECT Description FROM dbDimensionType")).toString(), QString());
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbDimensionType SET Description='Macroprocesses'")));
    EXPECT_TRUE(kfgTestUpdateAccess(Query.get()));
    EXPECT_EQ(value(QStringLiteral("SELECT Description FROM dbDimensionType")).toString(), QStringLiteral("Macroprocesses"));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO dbDimensionType (DimensionType, Description) VALUES (10, 'Twice')")));
    EXPECT_FALSE(kfgTestUpdateAccess(Query.get()));
    EXPECT_FALSE(kfgTestReadAccess(nullptr));
    EXPECT_FALSE(kfgTestUpdateAccess(nullptr));
}

RECORDS_INSTANTIATE(RecordRestore);

}  // namespace
