/*
 * Exercises how stored data passes from one definition or occurrence to another: attribute
 * columns, occurrence formatting, and the allocated model with all it shows. Each test starts from
 * the two definitions SRC and TGT, shapes their rows with direct SQL, calls one of the window's
 * copy methods and then reads the tables back, so results are judged by what was stored as well as
 * by the returned value. The rule checked for columns is that a NULL in the source leaves the
 * target's own value alone. For the allocated model, the tests follow both the rows and the
 * control in memory, since the two have to agree after a success and after a failure.
 */
#include "UndoFixture.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

namespace {

// Copying a definition's and an occurrence's stored data onto a pasted copy, on a real repository.
class CopyObjectDataTest : public UndoRepositoryTest
{
protected:
    // Runs before each test. A failed ASSERT here makes GoogleTest skip the test body, so no test
    // runs with only one of the two definitions in place.
    void SetUp() override
    {
        // The base set-up has to come first, because the inserts below already go through the
        // fixture's Query.
        UndoRepositoryTest::SetUp();
        ASSERT_TRUE(kfgInsertObject(Query, QStringLiteral("SRC"), QStringLiteral("G1"), QStringLiteral("Source"), 10,
                                    QString(), QString(), QStringLiteral("tester"), QStringLiteral("bench"), 3));
        ASSERT_TRUE(kfgInsertObject(Query, QStringLiteral("TGT"), QStringLiteral("G1"), QStringLiteral("Target"), 10,
                                    QString(), QString(), QStringLiteral("tester"), QStringLiteral("bench"), 3));
    }

    // The columns' values of one row, "NULL" for a NULL, in the order asked.
    QStringList values(const QString& pTable, const QString& pKey, const QString& pId, const QStringList& pColumns)
    {
        QSqlQuery query(Services->Connection->database());
        // The table, columns and id are pasted into the text as they are. That lets a caller ask
        // for an expression such as hex(BlobImage), but pId must not contain a single quote.
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3='%4'").arg(pColumns.join(u','), pTable, pKey, pId);
        // A failed or empty select is reported without ending the test. The loop below then reads
        // invalid values, which count as null, so the caller still gets one "NULL" per column and
        // can index the list.
        EXPECT_TRUE(query.exec(sql) && query.next()) << sql.toStdString();
        QStringList cells;
        // An empty text is not null and stays "", which lets a test tell a stored '' from a stored
        // NULL.
        for (int i = 0; i < pColumns.size(); ++i)
            cells << (query.value(i).isNull() ? QStringLiteral("NULL") : query.value(i).toString());
        return cells;
    }
};

}  // namespace

// Covers the three outcomes a column can have: overwritten by a source value, kept because the
// source has none, and emptied. Status goes from 1 to 4, Keyword stays 'own', and Description goes
// from 'mine' to NULL.
TEST_F(CopyObjectDataTest, AttributesWithValuesAreCopiedAndNullsKeepTheTargetsOwn)
{
    // Source: one value of every kind and an empty text.
    ASSERT_TRUE(exec(QStringLiteral(
        "UPDATE dbObject SET Status=4, Identifier='ID-7', Description='', Release='R2', VolumePeriodValue=12.5, "
        "CostTotal=99.25, TimeUnit=3, FreeText13='t13', FreeText21='t21', FreeValue40=7.75 "
        "WHERE ObjectID='SRC'")));
    // Target: values the source leaves NULL must survive, the ones it sets are overwritten.
    ASSERT_TRUE(exec(QStringLiteral(
        "UPDATE dbObject SET Status=1, Description='mine', Keyword='own', CostMaterial=5, "
        "LastChangeUser='owner' WHERE ObjectID='TGT'")));

    // The third argument becomes the target's name. The source's own name, "Source", is not
    // carried over.
    EXPECT_TRUE(Window->FObjCopyDBData(QStringLiteral("SRC"), QStringLiteral("TGT"), QStringLiteral("Copy name")));

    const QStringList columns = {"Name", "Status", "Identifier", "Description", "Release", "VolumePeriodValue",
                                 "CostTotal", "TimeUnit", "FreeText13", "FreeText21", "FreeValue40", "Keyword",
                                 "CostMaterial", "LastChangeUser"};
    // Matches the columns above place by place, so an addition has to go into both lists at the
    // same position. The source's empty Description counts as a value: it replaces 'mine', but
    // arrives as NULL and not as ''.
    const QStringList want = {"Copy name", "4", "ID-7", "NULL", "R2", "12.5", "99.25", "3", "t13", "t21", "7.75",
                              "own", "5", "owner"};
    const QStringList got = values(QStringLiteral("dbObject"), QStringLiteral("ObjectID"), QStringLiteral("TGT"), columns);
    // Comparing cell by cell lets a failure name the column at fault.
    for (int i = 0; i < columns.size(); ++i)
        EXPECT_EQ(got[i], want[i]) << columns[i].toStdString();
    // The source is left as it was.
    EXPECT_EQ(values(QStringLiteral("dbObject"), QStringLiteral("ObjectID"), QStringLiteral("SRC"), {"Name", "Description"}),
              QStringList({"Source", ""}));
}

// With no attribute to hand over, the copy must still succeed and must not skip the image. Status
// 6 and NamePosition 2 are the target's own values and have to survive.
TEST_F(CopyObjectDataTest, SourceWithoutValuesSetsOnlyTheNameAndStillCopiesThePicture)
{
    // Cleared explicitly so that the target's 2 is kept by the NULL rule. Status is not cleared
    // here, so the 6 expected below also relies on the insert leaving the source's Status without
    // a value.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObject SET NamePosition=NULL WHERE ObjectID='SRC'")));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObject SET BlobImage=X'0102FF' WHERE ObjectID='SRC'")));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObject SET Status=6, NamePosition=2 WHERE ObjectID='TGT'")));
    EXPECT_TRUE(Window->FObjCopyDBData(QStringLiteral("SRC"), QStringLiteral("TGT"), QStringLiteral("N")));
    // The image is read through hex() because its bytes, FF among them, are not valid text and
    // would not survive being read as a string.
    EXPECT_EQ(values(QStringLiteral("dbObject"), QStringLiteral("ObjectID"), QStringLiteral("TGT"),
                     {"Name", "Status", "NamePosition", "hex(BlobImage)"}),
              QStringList({"N", "6", "2", "0102FF"}));
}

TEST_F(CopyObjectDataTest, MissingSourceOrTargetWritesNothing)
{
    // Gives the source something to copy, so an unchanged target means that nothing was written
    // and not that there was nothing to write.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObject SET Status=4, BlobImage=X'AA' WHERE ObjectID='SRC'")));
    const QStringList before = values(QStringLiteral("dbObject"), QStringLiteral("ObjectID"), QStringLiteral("TGT"),
                                      {"Name", "Status", "BlobImage"});
    EXPECT_FALSE(Window->FObjCopyDBData(QStringLiteral("NONE"), QStringLiteral("TGT"), QStringLiteral("X")));
    EXPECT_FALSE(Window->FObjCopyDBData(QStringLiteral("SRC"), QStringLiteral("NONE"), QStringLiteral("X")));
    EXPECT_EQ(values(QStringLiteral("dbObject"), QStringLiteral("ObjectID"), QStringLiteral("TGT"),
                     {"Name", "Status", "BlobImage"}),
              before);
    // No row is named X beforehand, so a single match would reveal a row that was renamed or
    // created on the way to the failure.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE Name='X'")), 0);
    // Ids reach the statements as values.
    EXPECT_FALSE(Window->FObjCopyDBData(QStringLiteral("SRC"), QStringLiteral("x' OR '1'='1"), QStringLiteral("X")));
    // Were the id read as part of the condition, '1'='1' would match every row and both SRC and
    // TGT would now be named X. As a plain value it matches no ObjectID, hence false and a count
    // of zero.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE Name='X'")), 0);
}

// The same NULL rule for an occurrence's look, with one difference to watch: an empty FontName
// still replaces the target's 'Arial', and does so as NULL.
TEST_F(CopyObjectDataTest, OccurrenceFormatCopiesColumnsWithValues)
{
    // Both occurrences start with identical values, so the differences seen later come from the
    // two updates below and from the copy.
    for (const char* id : {"OS", "OT"})
        ASSERT_TRUE(kfgInsertObjOcc(Query, QLatin1String(id), 10, QStringLiteral("SRC"), QStringLiteral("M1"), 10, 10,
                                    100, 60, 0, 111, 222, 333, QStringLiteral("tester"), QStringLiteral("bench"), 5, 0));
    // PositionX is no format column. It is read along to show that the target stays at 10 although
    // the source is moved to 70.
    const QStringList columns = {"Color", "ColorLaneHead", "BorderLine", "BorderSize", "BorderColor",
                                 "BorderStyle", "FontName", "FontSize", "FontColor", "FontStyle", "PositionX"};
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObjectOcc SET Color=1, ColorLaneHead=NULL, BorderLine=2, BorderSize=3, "
                                    "BorderColor=4, BorderStyle=NULL, FontName='', FontSize=9, FontColor=5, "
                                    "FontStyle=1, PositionX=70 WHERE ObjectOccID='OS'")));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObjectOcc SET ColorLaneHead=77, BorderStyle=8, FontName='Arial' "
                                    "WHERE ObjectOccID='OT'")));
    EXPECT_TRUE(Window->FObjOccCopyDBFormat(QStringLiteral("OS"), QStringLiteral("OT")));
    EXPECT_EQ(values(QStringLiteral("dbObjectOcc"), QStringLiteral("ObjectOccID"), QStringLiteral("OT"), columns),
              QStringList({"1", "77", "2", "3", "4", "8", "NULL", "9", "5", "1", "10"}))
        << "an empty font name becomes NULL; NULL sources and the position stay the target's";
}

// Checks the refusals and a source with almost nothing to give. The missing ids come first, so the
// final read also shows that neither failed call altered OT.
TEST_F(CopyObjectDataTest, OccurrenceFormatEdgeCases)
{
    for (const char* id : {"OS", "OT"})
        ASSERT_TRUE(kfgInsertObjOcc(Query, QLatin1String(id), 10, QStringLiteral("SRC"), QStringLiteral("M1"), 10, 10,
                                    100, 60, 0, 111, 222, 333, QStringLiteral("tester"), QStringLiteral("bench"), 5, 0));
    // Color is left out, so the source keeps the 111 both rows were inserted with. The 222 and 333
    // expected at the end are the target's own, kept because the source's are NULL here.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObjectOcc SET ColorLaneHead=NULL, BorderLine=NULL, BorderSize=NULL, "
                                    "BorderColor=NULL, BorderStyle=NULL, FontName=NULL, FontSize=NULL, FontColor=NULL, "
                                    "FontStyle=NULL WHERE ObjectOccID='OS'")));
    // A missing source or target changes nothing; NULL source columns keep the target's values.
    EXPECT_FALSE(Window->FObjOccCopyDBFormat(QStringLiteral("NONE"), QStringLiteral("OT")));
    EXPECT_FALSE(Window->FObjOccCopyDBFormat(QStringLiteral("OS"), QStringLiteral("NONE")));
    // Having few values to copy is no failure: the result is false for a missing row, not for NULL
    // columns.
    EXPECT_TRUE(Window->FObjOccCopyDBFormat(QStringLiteral("OS"), QStringLiteral("OT")));
    EXPECT_EQ(values(QStringLiteral("dbObjectOcc"), QStringLiteral("ObjectOccID"), QStringLiteral("OT"),
                     {"Color", "ColorLaneHead", "BorderColor"}),
              QStringList({"111", "222", "333"}));
}

// An object can lack an allocated model in two ways, and both must be refused: the link as the
// insert left it, and the id '0'.
TEST_F(CopyObjectDataTest, NoAllocatedModelMeansNothingIsCreated)
{
    comTObj* target = control(QStringLiteral("OT"), QStringLiteral("TGT"), QStringLiteral("Target"), 10, 10);
    const int models = count(QStringLiteral("SELECT COUNT(*) FROM dbModel"));
    EXPECT_FALSE(Window->FObjCopyAllocModel(Query, QStringLiteral("SRC"), target));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObject SET ModelIDAlloc='0' WHERE ObjectID='SRC'")));
    EXPECT_FALSE(Window->FObjCopyAllocModel(Query, QStringLiteral("SRC"), target));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbModel")), models);
    // The control must still carry the null marker, or it would point to a model that was not
    // created.
    EXPECT_EQ(target->cAllocModelID, QString(kNullIdMarker));
}

// Follows a whole copy: the new model's row, its link in both the table and the control, the
// occurrences, the definitions behind them and the relationship. The source object's place in the
// copied model has to be taken by the target.
TEST_F(CopyObjectDataTest, AllocatedModelIsCopiedForTheNewObject)
{
    // The source's allocated model shows the source itself (type 10), an org unit (type 40) and a
    // relationship between them.
    ASSERT_TRUE(kfgInsertModel(Query, QStringLiteral("FAD"), QStringLiteral("G1"), QStringLiteral("M1"),
                               QStringLiteral("Source FAD"), 70, 2, QString(), QStringLiteral("tester"),
                               QStringLiteral("bench")));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObject SET ModelIDAlloc='FAD' WHERE ObjectID='SRC'")));
    ASSERT_TRUE(kfgInsertObject(Query, QStringLiteral("ORG"), QStringLiteral("G1"), QStringLiteral("Unit"), 40,
                                QString(), QString(), QStringLiteral("tester"), QStringLiteral("bench"), 3));
    ASSERT_TRUE(kfgInsertObjOcc(Query, QStringLiteral("F1"), 10, QStringLiteral("SRC"), QStringLiteral("FAD"), 100, 100,
                                120, 60, 0, 1, 2, 3, QStringLiteral("tester"), QStringLiteral("bench"), 5, 0));
    // The two occurrences stand at x 100 and x 300 on purpose. Their copies get new ids, so the
    // position is what the checks below use to find each one again.
    ASSERT_TRUE(kfgInsertObjOcc(Query, QStringLiteral("F2"), 40, QStringLiteral("ORG"), QStringLiteral("FAD"), 300, 100,
                                120, 60, 0, 1, 2, 3, QStringLiteral("tester"), QStringLiteral("bench"), 5, 0));
    ASSERT_TRUE(kfgInsertConnector(Query, QStringLiteral("FC"), QStringLiteral("G1"), QStringLiteral("r"), int(CxnType),
                                   QStringLiteral("ORG"), QStringLiteral("SRC"), QStringLiteral("tester"),
                                   QStringLiteral("bench")));
    // Runs from F2 to F1, the same direction as the definition FC from ORG to SRC. The copy must
    // keep that direction, with TGT in the place of SRC.
    ASSERT_TRUE(kfgInsertCxnOcc(Query, QStringLiteral("FR"), QStringLiteral("FC"), QStringLiteral("FAD"),
                                QStringLiteral("F2"), QStringLiteral("F1"), 50, eDockRightMiddle, eDockLeftMiddle));
    comTObj* target = control(QStringLiteral("OT"), QStringLiteral("TGT"), QStringLiteral("Target"), 10, 10);
    // The new model is expected one level below this, at 2.
    Window->ModelLevel = 1;
    Window->DatabaseID = QStringLiteral("D1");
    // Taken after the set-up rows are in and before the copy, so the later difference counts only
    // what the copy added.
    const int objects = count(QStringLiteral("SELECT COUNT(*) FROM dbObject"));
    // The org unit stays the project's own object only where its type has unique names.
    const bool unitShared = Services->Methodology.cObjDataNameUniqueness(40);

    // An ASSERT, since everything below reads the rows of the new model.
    ASSERT_TRUE(Window->FObjCopyAllocModel(Query, QStringLiteral("SRC"), target));

    QSqlQuery model(Services->Connection->database());
    // Leaving out the two models known beforehand finds the copy without knowing its generated id,
    // and the second next() below proves there is just one.
    ASSERT_TRUE(model.exec(QStringLiteral("SELECT ModelID, ModelIDParent, ModelLevel, ModelType, Name, GroupID FROM dbModel "
                                          "WHERE ModelID NOT IN ('M1','FAD')")));
    ASSERT_TRUE(model.next());
    const QString newModel = model.value(0).toString();
    EXPECT_EQ(model.value(1).toString(), QStringLiteral("M1"));
    EXPECT_EQ(model.value(2).toInt(), 2);
    EXPECT_EQ(model.value(3).toInt(), 70);
    EXPECT_EQ(model.value(4).toString(), QStringLiteral("Target"));
    EXPECT_FALSE(model.next()) << "exactly one new model";
    // The control and the row checked next must name the same model; updating only one would leave
    // the window and the repository in disagreement.
    EXPECT_EQ(target->cAllocModelID, newModel);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectID='TGT' AND ModelIDAlloc='%1'").arg(newModel)), 1);
    // New occurrences: the task's now shows the new object; the org unit's shows the project's
    // unit or a new definition of it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID='%1' AND ObjectID='TGT' AND PositionX=100").arg(newModel)), 1);
    QSqlQuery unitRow(Services->Connection->database());
    ASSERT_TRUE(unitRow.exec(QStringLiteral("SELECT ObjectID FROM dbObjectOcc WHERE ModelID='%1' AND PositionX=300").arg(newModel)));
    ASSERT_TRUE(unitRow.next());
    const QString unit = unitRow.value(0).toString();
    // A shared unit keeps its id ORG and adds no definition. Otherwise the copy has a definition
    // under another id with the same name and type, which is the one extra row allowed for in the
    // object count below.
    if (unitShared)
        EXPECT_EQ(unit, QStringLiteral("ORG"));
    else
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectID='%1' AND ObjectID<>'ORG' AND "
                                       "Name='Unit' AND ObjectType=40").arg(unit)), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID='%1' AND ObjectOccID IN ('F1','F2')").arg(newModel)), 0);
    // The copied placeholder's definition went with its last occurrence.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObject")), objects + (unitShared ? 0 : 1));
    // The relationship is a new definition between the objects its new occurrence joins.
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM dbConnectorOcc R JOIN dbConnector C ON C.ConnectorID=R.ConnectorID "
                  "JOIN dbObjectOcc O ON O.ObjectOccID=R.ObjectOccIDOrigin JOIN dbObjectOcc D ON D.ObjectOccID=R.ObjectOccIDDestiny "
                  "WHERE R.ModelID='%1' AND C.ConnectorID<>'FC' AND C.ObjectIDOrigin='%2' AND C.ObjectIDDestiny='TGT' "
                  "AND O.ObjectID='%2' AND D.ObjectID='TGT' AND O.ModelID='%1' AND D.ModelID='%1'").arg(newModel, unit)), 1);
    // The source model is untouched.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID='FAD'")), 2);
    // The swap to the new object must touch only the copied occurrence; F1 in the source model
    // still shows SRC.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectOccID='F1' AND ObjectID='SRC'")), 1);
}

// Makes the copy fail at the step that links the new model to TGT, and checks that neither the
// tables nor the control keep a trace of it.
TEST_F(CopyObjectDataTest, AllocatedModelCopyFailingLeavesNoRows)
{
    ASSERT_TRUE(kfgInsertModel(Query, QStringLiteral("FAD"), QStringLiteral("G1"), QStringLiteral("M1"),
                               QStringLiteral("Source FAD"), 70, 2, QString(), QStringLiteral("tester"),
                               QStringLiteral("bench")));
    // Has to precede the trigger's test only in sense, not in effect: the trigger fires for TGT
    // alone, so linking SRC is not refused.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObject SET ModelIDAlloc='FAD' WHERE ObjectID='SRC'")));
    ASSERT_TRUE(kfgInsertObjOcc(Query, QStringLiteral("F1"), 10, QStringLiteral("SRC"), QStringLiteral("FAD"), 100, 100,
                                120, 60, 0, 1, 2, 3, QStringLiteral("tester"), QStringLiteral("bench"), 5, 0));
    // The new object's row refuses the link: the whole copy must go.
    ASSERT_TRUE(exec(QStringLiteral("CREATE TRIGGER refuseAlloc BEFORE UPDATE OF ModelIDAlloc ON dbObject "
                                    "WHEN NEW.ObjectID='TGT' BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    comTObj* target = control(QStringLiteral("OT"), QStringLiteral("TGT"), QStringLiteral("Target"), 10, 10);
    // Both counts are taken after the control is made, so they differ at the end only if the copy
    // left something behind.
    const int models = count(QStringLiteral("SELECT COUNT(*) FROM dbModel"));
    const int occurrences = count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc"));
    // SQLite's ABORT undoes just the refused statement and leaves earlier ones of the same
    // transaction standing, so removing rows already written is up to the copy itself. The
    // returned value is not checked here, only the state left behind.
    Window->FObjCopyAllocModel(Query, QStringLiteral("SRC"), target);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbModel")), models);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc")), occurrences);
    EXPECT_EQ(target->cAllocModelID, QString(kNullIdMarker));
}
