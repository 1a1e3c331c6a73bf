/*
 * Checks the copying of a model's structure into another model, and the creation of a detailed
 * view for a pasted object, against a real repository database. SetUp seeds a source model M2
 * through the kfgInsert functions, then each test calls FModelStructureCopy or
 * FObjAllocModelCreate and reads the tables back with SQL. Success tests compare rows, ids and
 * links, while failure tests install a SQLite trigger that aborts one kind of write and then
 * compare row counts with those taken before the call. Copied ids are new on each run, so rows are
 * matched by position, name or break point instead.
 */
#include "UndoFixture.h"

#include "methodology/kClassMethodology.h"

namespace {

// A source model M2 in the project: task A shown twice, task B, a unique-name object U, a typed
// task Q, relationships A->B from both of A's occurrences and one from B to an object Z that the
// model does not show.
class AllocCopyTest : public UndoRepositoryTest
{
protected:
    // Builds the source in dependency order: group, model, object definitions, occurrences, then
    // relationships that refer to both. A test that adds rows or triggers does so after this has
    // run.
    void SetUp() override
    {
        // Must come first, because Services, Query and Window are used from the next line on.
        UndoRepositoryTest::SetUp();
        const kClassMethodology& m = Services->Methodology;
        // Takes the lowest type whose names must be unique in the project, leaving out pools and
        // lanes. The loop condition ends the search at the first hit, and 0 means that none was
        // found.
        for (int type = 1; type <= 250 && UniqueType == 0; ++type)
            if (m.cObjDataNameUniqueness(type) && !kClassMethodology::cIsPoolOrLane(type))
                UniqueType = type;
        ASSERT_NE(UniqueType, 0);
        // Types 190 and 191 must allow repeated names. Otherwise A, B and Q would be expected to
        // be shared like U, and the count of three new definitions below would not hold.
        ASSERT_FALSE(m.cObjDataNameUniqueness(190));
        ASSERT_FALSE(m.cObjDataNameUniqueness(191));
        // The open window supplies the context for the new model: level 1 here is why the detailed
        // view is expected at level 2.
        Window->DatabaseID = QStringLiteral("D1");
        Window->ModelLevel = 1;
        ExplorerServices->ProcessExplorer.RepositoryID = QStringLiteral("GREPO");
        // GREPO is the repository group that receives copied definitions. The source objects live
        // in G1, so a query on GroupID='GREPO' finds copies and not originals.
        ASSERT_TRUE(kfgInsertGroup(Query, QStringLiteral("GREPO"), QStringLiteral("VIMO_Objects_Repository"),
                                   QStringLiteral("D1"), QString(), QStringLiteral("tester"), QStringLiteral("bench")));
        ASSERT_TRUE(kfgInsertModel(Query, QStringLiteral("M2"), QStringLiteral("G1"), QStringLiteral("M0"),
                                   QStringLiteral("Detalle"), 21, 3, QString(), QStringLiteral("tester"),
                                   QStringLiteral("bench")));
        // Identifier and description are derived from the id, for example ID-A and Desc A, so a
        // copied text can be traced to its source object. The lambda returns nothing because
        // ASSERT_TRUE needs a void function.
        const auto object = [&](const char* pId, const char* pName, int pType) {
            ASSERT_TRUE(kfgInsertObject(Query, QString::fromUtf8(pId), QStringLiteral("G1"), QString::fromUtf8(pName),
                                        pType, QStringLiteral("ID-") + QString::fromUtf8(pId),
                                        QStringLiteral("Desc ") + QString::fromUtf8(pId), QStringLiteral("tester"),
                                        QStringLiteral("bench"), 0));
        };
        object("A", "Alpha", 190);
        object("B", "Beta", 190);
        // The only object whose type demands a unique name. A copy must therefore show this same
        // definition instead of making a second one.
        object("U", "Único", UniqueType);
        object("Q", "Quest", 191);
        object("Z", "Zeta", 190);
        // Occurrences with distinct x, so that the copies can be matched by position.
        const auto occurrence = [&](const char* pId, const char* pObject, int pType, int pX, int pZOrder, int pHide) {
            // The vertical position and width vary with x, so swapped or shared values would show
            // up in the comparison. For x 400 they are 100 + 40 = 140 and 120 + 4 = 124. The three
            // colours also differ from each other.
            ASSERT_TRUE(kfgInsertObjOcc(Query, QString::fromUtf8(pId), pType, QString::fromUtf8(pObject),
                                        QStringLiteral("M2"), pX, 100 + pX / 10, 120 + pX / 100, 80, 7, 0x112233,
                                        0x445566, 0x778899, QStringLiteral("tester"), QStringLiteral("bench"), pZOrder,
                                        pHide));
        };
        // The source deliberately holds z-orders other than 0 and a hide flag of 1 on SA2 and SQ,
        // so the reset of both values in the copy is visible.
        occurrence("SA1", "A", 190, 100, 3001, 0);
        occurrence("SA2", "A", 190, 400, 3002, 1);
        occurrence("SB", "B", 190, 700, 3003, 0);
        occurrence("SU", "U", UniqueType, 1000, 3004, 0);
        occurrence("SQ", "Q", 191, 1300, 3005, 1);
        const auto relationship = [&](const char* pId, const char* pOcc, const char* pOrigin, const char* pDestiny,
                                      const char* pOccOrigin, const char* pOccDestiny, int pBreak) {
            // A relationship takes two rows: the definition joining two objects, and its
            // occurrence in M2 joining two object occurrences and carrying the route.
            ASSERT_TRUE(kfgInsertConnector(Query, QString::fromUtf8(pId), QStringLiteral("G1"),
                                           QStringLiteral("Rel ") + QString::fromUtf8(pId), int(CxnType),
                                           QString::fromUtf8(pOrigin), QString::fromUtf8(pDestiny),
                                           QStringLiteral("tester"), QStringLiteral("bench")));
            ASSERT_TRUE(kfgInsertCxnOccPoints(Query, QString::fromUtf8(pOcc), QString::fromUtf8(pId),
                                              QStringLiteral("M2"), QString::fromUtf8(pOccOrigin),
                                              QString::fromUtf8(pOccDestiny), 3, 7, 4, QPoint(pBreak, 40),
                                              QPoint(1, 2), QPoint(3, 4), QPoint(5, 6), QPoint(7, 8), QPoint(9, 10),
                                              QPoint(11, 12)));
        };
        // The last argument becomes the break point's x and serves as the row's key later: 31
        // starts at SA1, 32 at SA2.
        relationship("CAB1", "DAB1", "A", "B", "SA1", "SB", 31);
        relationship("CAB2", "DAB2", "A", "B", "SA2", "SB", 32);
        // SZ is not among the occurrences inserted above, so this relationship has no shown
        // destination in M2 and must not be copied.
        relationship("CBZ", "DBZ", "B", "Z", "SB", "SZ", 33);
    }

    // The target's occurrences by position: type|object name|x|y|w|h|lane|colours|z|hide.
    QStringList occurrencesOf(const QString& pModelID)
    {
        // Returns one text row per occurrence, ordered by x. The join with dbObject drops an
        // occurrence whose definition does not exist, so such a row would be missing from the
        // comparison.
        QStringList result;
        QSqlQuery q(Services->Connection->database());
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. After a
        // failed query the list is empty.
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT OCC.ObjectOccType, OBJ.Name, OCC.PositionX, OCC.PositionY, OCC.SizeX, "
                                          "OCC.SizeY, OCC.SizeLane, OCC.Color, OCC.ColorLaneHead, OCC.BorderColor, "
                                          "OCC.ZOrder, OCC.FlagHideName FROM dbObjectOcc OCC, dbObject OBJ WHERE "
                                          "OCC.ObjectID=OBJ.ObjectID AND OCC.ModelID='%1' ORDER BY OCC.PositionX")
                               .arg(pModelID)));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < 12; ++i)
                cells << q.value(i).toString();
            result << cells.join(u'|');
        }
        return result;
    }

    // Returns the first column of each row as text, in the order the query gives. A NULL arrives
    // as an empty string, and a failed query is reported with its SQL.
    QStringList column(const QString& pSql)
    {
        QStringList result;
        QSqlQuery q(Services->Connection->database());
        EXPECT_TRUE(q.exec(pSql)) << pSql.toStdString();
        while (q.next())
            result << q.value(0).toString();
        return result;
    }

    // A fresh id is the prefix letter followed by a GUID in braces: 1 + 38 = 39 characters. The
    // length is tested first, so front() and at(1) are not reached for an empty text.
    static bool freshId(const QString& pId, QChar pPrefix)
    {
        return pId.size() == 39 && pId.front() == pPrefix && pId.at(1) == u'{' && pId.back() == u'}';
    }

    // Found by SetUp; 0 means not found yet.
    int UniqueType = 0;
};

TEST_F(AllocCopyTest, StructureIsCopiedExactlyWithFreshIds)
{
    // The target is an empty model created beforehand, since the structure copy is given an
    // existing id and not asked to make the model.
    ASSERT_TRUE(kfgInsertModel(Query, QStringLiteral("MT"), QStringLiteral("G1"), QStringLiteral("M1"),
                               QStringLiteral("Target"), 21, 2, QString(), QStringLiteral("tester"),
                               QStringLiteral("bench")));
    // Taken after the seeding, so the later difference counts definitions made by the copy alone.
    const int objectsBefore = count(QStringLiteral("SELECT COUNT(*) FROM dbObject"));
    ASSERT_TRUE(TfrmModel::FModelStructureCopy(Query, QStringLiteral("D1"), QStringLiteral("GREPO"),
                                               QStringLiteral("MT"), QStringLiteral("M2"), QStringLiteral("copier"),
                                               QStringLiteral("box")));
    // Copies keep place, size and colours; the lane head takes the fill colour, z-order and the
    // hidden-name flag are 0, whatever the source held.
    QStringList expected;
    // The expected rows are derived from the source rows. Cell 7 is the fill colour, 8 the lane
    // head, 10 the z-order and 11 the hide flag; the other cells must match unchanged.
    for (const QString& row : occurrencesOf(QStringLiteral("M2"))) {
        QStringList cells = row.split(u'|');
        cells[8] = cells[7];
        cells[10] = QStringLiteral("0");
        cells[11] = QStringLiteral("0");
        expected << cells.join(u'|');
    }
    EXPECT_EQ(occurrencesOf(QStringLiteral("MT")), expected);
    for (const QString& id : column(QStringLiteral("SELECT ObjectOccID FROM dbObjectOcc WHERE ModelID='MT'")))
        EXPECT_TRUE(freshId(id, u'S')) << id.toStdString();

    // One new definition per source object (A's two occurrences stay one object), in the
    // repository group, with the source's texts; the unique-name object is the project's own.
    const QStringList defs = column(QStringLiteral(
        "SELECT DISTINCT ObjectID FROM dbObjectOcc WHERE ModelID='MT' AND ObjectOccType<>%1 ORDER BY ObjectID")
                                        .arg(UniqueType));
    // A, B and Q give three new definitions. U is left out by its type, and A counts once although
    // it is shown twice.
    ASSERT_EQ(defs.size(), 3);
    for (const QString& id : defs)
        EXPECT_TRUE(freshId(id, u'O')) << id.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObject") ), objectsBefore + 3);
    // x 100 and x 400 are the two copies of A, which must share one new object id.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT ObjectID) FROM dbObjectOcc WHERE ModelID='MT' AND "
                                   "PositionX IN (100, 400)")),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE GroupID='GREPO' AND Name='Alpha' AND "
                                   "Identifier='ID-A' AND Description='Desc A' AND ObjectType=190 AND "
                                   "CreationUser='copier'")),
              1);
    // The occurrence is new but its ObjectID is still the source's U.
    EXPECT_EQ(column(QStringLiteral("SELECT ObjectID FROM dbObjectOcc WHERE ModelID='MT' AND ObjectOccType=%1")
                         .arg(UniqueType)),
              QStringList{QStringLiteral("U")});

    // The two relationships between shown objects, with their route; the one to Z stays behind.
    QSqlQuery q(Services->Connection->database());
    // The joins follow each copied relationship to its definition and both end occurrences. A
    // relationship with an unresolved end would drop out and lower the count checked after the
    // loop.
    ASSERT_TRUE(q.exec(QStringLiteral(
        "SELECT C.ConnectorID, O.ConnectorOccID, C.Name, C.GroupID, C.ObjectIDOrigin, C.ObjectIDDestiny, "
        "OA.ObjectID, OB.ObjectID, O.QuantPoints, O.DockOrigin, O.DockDestiny, O.BreakX, O.BreakY, O.Point6Y, "
        "OA.PositionX FROM dbConnectorOcc O, dbConnector C, dbObjectOcc OA, dbObjectOcc OB WHERE O.ModelID='MT' AND "
        "C.ConnectorID=O.ConnectorID AND OA.ObjectOccID=O.ObjectOccIDOrigin AND OB.ObjectOccID=O.ObjectOccIDDestiny "
        "ORDER BY O.BreakX")));
    int relationships = 0;
    while (q.next()) {
        ++relationships;
        EXPECT_TRUE(freshId(q.value(0).toString(), u'C'));
        EXPECT_TRUE(freshId(q.value(1).toString(), u'D'));
        EXPECT_EQ(q.value(3).toString(), QStringLiteral("GREPO"));
        // The definition joins the objects its occurrence shows.
        EXPECT_EQ(q.value(4).toString(), q.value(6).toString());
        EXPECT_EQ(q.value(5).toString(), q.value(7).toString());
        EXPECT_EQ(q.value(8).toInt(), 3);
        EXPECT_EQ(q.value(9).toInt(), 7);
        EXPECT_EQ(q.value(10).toInt(), 4);
        // Ordered by break x, the rows are 31 and then 32, so the counter also gives the expected
        // value. The first must start at the copy at x 100 and the second at x 400, which shows
        // that two relationships between the same objects keep their own ends.
        EXPECT_EQ(q.value(11).toInt(), 30 + relationships);
        EXPECT_EQ(q.value(12).toInt(), 40);
        // The y of the last route point, QPoint(11, 12), so the whole list of points has arrived.
        EXPECT_EQ(q.value(13).toInt(), 12);
        EXPECT_EQ(q.value(14).toInt(), relationships == 1 ? 100 : 400);
    }
    EXPECT_EQ(relationships, 2);
    // The one row is the source's own definition; a second would mean that the relationship to Z
    // had been copied.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbConnector WHERE Name='Rel CBZ'")), 1);
    // The source is untouched.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID='M2'")), 5);
}

// A failed row leaves nothing of the copy.
TEST_F(AllocCopyTest, FailedRowLeavesNothing)
{
    const int objects = count(QStringLiteral("SELECT COUNT(*) FROM dbObject"));
    const int connectors = count(QStringLiteral("SELECT COUNT(*) FROM dbConnector"));
    // Installed only after SetUp, which needs to insert relationship occurrences itself. The abort
    // makes the copy fail while it writes the relationships.
    ASSERT_TRUE(exec(QStringLiteral("CREATE TRIGGER refuse_cxnocc BEFORE INSERT ON dbConnectorOcc BEGIN SELECT "
                                    "RAISE(ABORT, 'refused'); END")));
    EXPECT_FALSE(TfrmModel::FModelStructureCopy(Query, QStringLiteral("D1"), QStringLiteral("GREPO"),
                                                QStringLiteral("MT"), QStringLiteral("M2"), QStringLiteral("copier"),
                                                QStringLiteral("box")));
    // All three tables are checked, because definitions and occurrences written before the refused
    // row must be undone with it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID='MT'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObject")), objects);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbConnector")), connectors);
}

// The pasted object gets its own detailed view: a model one level below the open one, in its
// group, holding the copy, whose placeholder of the object's type now shows the object.
TEST_F(AllocCopyTest, PastedObjectGetsItsOwnDetailedView)
{
    comTObj* pasted = addObject(QStringLiteral("SP"), QStringLiteral("P"), QStringLiteral("  Pegado   nuevo "), 100, 100);
    // Control and stored row both get type 191, the type of Q, so that Q's occurrence in M2 can
    // act as the placeholder for this object.
    pasted->SetcObjectType(191);
    pasted->cName = QStringLiteral("  Pegado   nuevo ");
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObject SET ObjectType=191 WHERE ObjectID='P'")));
    // The model type 21 is passed in, while group, parent and level are expected to follow from
    // the open window.
    ASSERT_TRUE(TfrmModel::FObjAllocModelCreate(Window.get(), Query, 21, pasted, QStringLiteral("M2")));
    const QString model = pasted->cAllocModelID;
    EXPECT_TRUE(freshId(model, u'M')) << model.toStdString();
    // The name is the object's, trimmed and with inner runs of spaces reduced to one: "  Pegado
    // nuevo " becomes "Pegado nuevo".
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE ModelID='%1' AND GroupID='G1' AND "
                                   "ModelIDParent='M1' AND ModelLevel=2 AND ModelType=21 AND Name='Pegado nuevo'")
                      .arg(model)),
              1);
    // The link must be stored in the object's row with the same id that the control received.
    EXPECT_EQ(column(QStringLiteral("SELECT ModelIDAlloc FROM dbObject WHERE ObjectID='P'")), QStringList{model});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID='%1'").arg(model)), 5);
    // x 1300 is where M2 shows Q. The copy there must point to P itself, not to a new definition
    // of Q.
    EXPECT_EQ(column(QStringLiteral("SELECT ObjectID FROM dbObjectOcc WHERE ModelID='%1' AND PositionX=1300")
                         .arg(model)),
              QStringList{QStringLiteral("P")});
}

// A source without occurrences is a success, not an error: the model is created and linked, it
// stays empty, and no message is shown.
TEST_F(AllocCopyTest, EmptySourceStillGivesAnAllocatedModel)
{
    ASSERT_TRUE(kfgInsertModel(Query, QStringLiteral("MEMPTY"), QStringLiteral("G1"), QStringLiteral("M0"),
                               QStringLiteral("Vacío"), 21, 3, QString(), QStringLiteral("tester"),
                               QStringLiteral("bench")));
    comTObj* pasted = addObject(QStringLiteral("SP"), QStringLiteral("P"), QStringLiteral("Pegado"), 100, 100);
    ASSERT_TRUE(TfrmModel::FObjAllocModelCreate(Window.get(), Query, 21, pasted, QStringLiteral("MEMPTY")));
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_FALSE(pasted->cAllocModelID.isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE ModelID='%1'").arg(pasted->cAllocModelID)), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID='%1'").arg(pasted->cAllocModelID)),
              0);
}

// When the object cannot take the new model, the model and its content are not kept either.
TEST_F(AllocCopyTest, RefusedLinkKeepsNoModel)
{
    comTObj* pasted = addObject(QStringLiteral("SP"), QStringLiteral("P"), QStringLiteral("Pegado"), 100, 100);
    // Row counts and the control's own link are both recorded, because the failure must leave
    // memory and database as they were.
    const QString before = pasted->cAllocModelID;
    const int models = count(QStringLiteral("SELECT COUNT(*) FROM dbModel"));
    const int occurrences = count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc"));
    const int objects = count(QStringLiteral("SELECT COUNT(*) FROM dbObject"));
    // Refuses only updates of ModelIDAlloc. Inserts into dbObject still pass, so the failure comes
    // from linking the object and not from copying the content.
    ASSERT_TRUE(exec(QStringLiteral("CREATE TRIGGER refuse_link BEFORE UPDATE OF ModelIDAlloc ON dbObject BEGIN "
                                    "SELECT RAISE(ABORT, 'refused'); END")));
    EXPECT_FALSE(TfrmModel::FObjAllocModelCreate(Window.get(), Query, 21, pasted, QStringLiteral("M2")));
    EXPECT_EQ(pasted->cAllocModelID, before);
    // ASSERT stops the test here when there is no message, so front() is not called on an empty
    // list.
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages.front().contains(QStringLiteral("Nada fue grabado"))) << Messages.front().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbModel")), models);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc")), occurrences);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObject")), objects);
}

}  // namespace
