// Loading a stored model into drawing records: records, formats, pictures, header and bounds.
#include "ExportModel.h"

#include "diagram/kClassPrintCxn.h"
#include "diagram/kClassPrintObj.h"
#include "export/kClassModelExport.h"
#include "repository/kfgRecords.h"

// Checks what FLoadModel builds from stored rows: object and connector records, the automatic
// header and the model bounds. A test stores its model through the base helpers, bends single
// columns with SQL, then prepares an exporter and loads, because the rows are read at load time.
// The results are compared with the rows and with colours and names asked from the same
// Methodology. The last test needs no repository and checks how error texts are classed as out of
// memory.
class ModelLoad : public ExportModelTest
{
protected:
    bool prepare(kClassModelExport& pExport)
    {
        // Passes the status and icon lists as well. Tests that do not look at those pictures call
        // cClassPrepare with null lists instead, which is accepted.
        return pExport.cClassPrepare(Query.get(), Methodology.get(), &StatusList, &IconList);
    }
    const kClassPrintObj* find(const kClassModelExport& pExport, const QString& pOcc)
    {
        // The pointer refers to a record of the exporter, so use it before the exporter loads
        // again or is destroyed.
        return pExport.FFindObjectOcc(pOcc);
    }
};


TEST_F(ModelLoad, PreparationAndLoadingFailures)
{
    kClassModelExport exporter;
    // Fails for the missing preparation before the id is looked at: M1 is not stored in this test,
    // yet the text does not say so.
    EXPECT_FALSE(exporter.FLoadModel(QStringLiteral("M1")));
    EXPECT_EQ(exporter.LastError, QStringLiteral("The class was not prepared. Call cClassPrepare first"));
    // With everything null the query is reported, so it is checked before the methodology.
    EXPECT_FALSE(exporter.cClassPrepare(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(exporter.LastError, QStringLiteral("Query was not assigned"));
    EXPECT_FALSE(exporter.cClassPrepare(Query.get(), nullptr, nullptr, nullptr));
    EXPECT_EQ(exporter.LastError, QStringLiteral("Methodology was not assigned"));
    EXPECT_FALSE(exporter.FlagPrepared);
    ASSERT_TRUE(exporter.cClassPrepare(Query.get(), Methodology.get(), nullptr, nullptr));
    EXPECT_FALSE(exporter.FLoadModel(QStringLiteral("   ")));
    EXPECT_EQ(exporter.LastError, QStringLiteral("ModelID is empty"));
    // The message shows the id without its spaces, so it is trimmed before the lookup.
    EXPECT_FALSE(exporter.FLoadModel(QStringLiteral(" M9 ")));
    EXPECT_EQ(exporter.LastError, QStringLiteral("Model not found: M9"));
    EXPECT_FALSE(exporter.FlagLoaded);
    // A failed load does not undo the preparation; the same exporter can be used for another id.
    EXPECT_TRUE(exporter.FlagPrepared);
}

TEST_F(ModelLoad, ShowcaseRecordsAndBounds)
{
    buildShowcase();
    // The start event's occurrence has no type of its own and no name position.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObjectOcc SET ObjectOccType=NULL, NamePosition=NULL WHERE ObjectOccID='SSTART'")));
    // The object's own position 3 is what the occurrence has to fall back on once its column is
    // NULL.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObject SET NamePosition=3 WHERE ObjectID='OSTART'")));
    // A status on the object gives its occurrence STASK1 a status picture, checked below.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObject SET Status=2 WHERE ObjectID='OTASK1'")));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObjectOcc SET FlagHideName=1 WHERE ObjectOccID='SGATE'")));
    kClassModelExport exporter;
    ASSERT_TRUE(prepare(exporter));
    ASSERT_TRUE(exporter.FLoadModel(QStringLiteral("M1"))) << exporter.LastError.toStdString();
    EXPECT_TRUE(exporter.FlagLoaded);
    EXPECT_EQ(exporter.ModelName, QStringLiteral("Order handling"));
    EXPECT_EQ(exporter.ModelType, 150);
    EXPECT_FALSE(exporter.FlagAutoHeader);
    EXPECT_EQ(exporter.QuantObjects, 9);
    EXPECT_EQ(exporter.QuantConnectors, 5);
    // Load order: z-order first (pool 100, lanes 400 and 401, the rest 0 by position).
    EXPECT_EQ(exporter.Objects.front()->cObjectOccID, QStringLiteral("SSTART"));
    // SLANE2 has the highest z-order, 401, and therefore comes last.
    EXPECT_EQ(exporter.Objects.back()->cObjectOccID, QStringLiteral("SLANE2"));

    const kClassPrintObj* start = find(exporter, QStringLiteral("SSTART"));
    ASSERT_TRUE(start);
    // With no type on the occurrence, the type 160 has to come from elsewhere in the stored data,
    // and the default name below is looked up by it.
    EXPECT_EQ(start->cObjOccType, 160);
    EXPECT_EQ(start->cNamePosition, 3);
    EXPECT_EQ(start->cDefaultName, Methodology->cObjDataDefaultName(160, false));
    EXPECT_EQ(find(exporter, QStringLiteral("STASK3"))->cHasImageBack(), true);
    EXPECT_EQ(find(exporter, QStringLiteral("STASK1"))->cHasImageBack(), false);
    EXPECT_TRUE(find(exporter, QStringLiteral("STASK2"))->cHasImageIcon());   // typed task 191
    EXPECT_FALSE(find(exporter, QStringLiteral("STASK1"))->cHasImageIcon());
    EXPECT_TRUE(find(exporter, QStringLiteral("STASK1"))->cHasImageStatus());
    EXPECT_FALSE(find(exporter, QStringLiteral("SGATE"))->cShowName);
    EXPECT_TRUE(find(exporter, QStringLiteral("STASK1"))->cShowName);

    const kClassPrintCxn& c2 = *exporter.Connectors[1];
    EXPECT_EQ(c2.cName, QStringLiteral("checked"));
    // The rectangle is left, top, right, bottom, so the origin is 160 wide and 80 high.
    EXPECT_EQ(c2.cOriginRect, (TRect{256, 96, 416, 176}));
    EXPECT_EQ(c2.cDestinyType, 191);
    EXPECT_EQ(c2.cQuantPoints, 2);
    // The first point lies on the origin's right edge, x 416, halfway down: 96 + 80 / 2 = 136.
    EXPECT_EQ(c2.cStoredPoints[0], QPoint(416, 136));
    // The colour depends on the pair of types at the two ends, origin first.
    EXPECT_EQ(c2.cLineColor, Methodology->cCxnDataLineColor(190, 191));

    // The pool spans the model; bounds get 16 units on every side.
    EXPECT_EQ(exporter.ModelBounds, (TRect{32 - 16, 32 - 16, 32 + 1120 + 16, 32 + 448 + 16}));
    // Until a picture has been rendered and cropped, the drawn bounds equal the model bounds.
    EXPECT_EQ(exporter.DrawnBounds, exporter.ModelBounds);
}

TEST_F(ModelLoad, ConnectorPointsEndsAndValues)
{
    model(QStringLiteral("M2"), 150, QStringLiteral("Values"));
    object(QStringLiteral("OA"), 190, QStringLiteral("A"));
    object(QStringLiteral("OB"), 190, QStringLiteral("B"));
    occurrence(QStringLiteral("SA"), QStringLiteral("OA"), QStringLiteral("M2"), 100, 100, 160, 80);
    occurrence(QStringLiteral("SB"), QStringLiteral("OB"), QStringLiteral("M2"), 400, 100, 160, 80);
    connector(QStringLiteral("C1"), QStringLiteral("M2"), QStringLiteral("SA"), QStringLiteral("SB"), QStringLiteral("one"));
    connector(QStringLiteral("C2"), QStringLiteral("M2"), QStringLiteral("SA"), QStringLiteral("SB"), QStringLiteral("two"));
    connector(QStringLiteral("C3"), QStringLiteral("M2"), QStringLiteral("SA"), QStringLiteral("SB"), QStringLiteral("three"));
    // C1: nine points stored, values 0 and 2.5; C2: -1 points, only the percentage;
    // C3: no points, origin elsewhere and far away.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbConnectorOcc SET QuantPoints=9, Point3X=5000, Point3Y=5000 WHERE ConnectorOccID='C1-occ'")));
    // The 0 counts as no value, so the caption becomes "2.5" and replaces the name "one".
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbConnector SET FreeValue01=0, FreeValue02=2.5 WHERE ConnectorID='C1'")));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbConnectorOcc SET QuantPoints=-1 WHERE ConnectorOccID='C2-occ'")));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbConnector SET FreeValue03=40 WHERE ConnectorID='C2'")));
    // No object occurrence SX exists, so this connector loads with its destination alone.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbConnectorOcc SET QuantPoints=0, ObjectOccIDOrigin='SX' WHERE ConnectorOccID='C3-occ'")));

    kClassModelExport exporter;
    ASSERT_TRUE(exporter.cClassPrepare(Query.get(), Methodology.get(), nullptr, nullptr));
    // With the option on, a connector's values take the place of its name; C3 has no values and
    // keeps "three".
    exporter.cSetDrawOption(true);
    ASSERT_TRUE(exporter.FLoadModel(QStringLiteral("M2")));
    ASSERT_EQ(exporter.QuantConnectors, 3);
    // Indexed by the digit in the id, so "C1-occ" goes to slot 0, and the checks do not depend on
    // load order.
    const kClassPrintCxn* byName[3] = {};
    for (const auto& c : exporter.Connectors)
        byName[c->cConnectorOccID.mid(1, 1).toInt() - 1] = c.get();
    // Stored counts are brought into range: 9 is cut to 6, and -1 becomes 0.
    EXPECT_EQ(byName[0]->cQuantPoints, 6);
    EXPECT_EQ(byName[0]->cName, QStringLiteral("2.5"));
    EXPECT_EQ(byName[1]->cQuantPoints, 0);
    EXPECT_EQ(byName[1]->cName, QStringLiteral("40%"));
    EXPECT_EQ(byName[2]->cQuantPoints, 0);
    EXPECT_EQ(byName[2]->cName, QStringLiteral("three"));
    // Without a loaded origin the rectangle stays at its default, and the type and line colour are
    // 0; the connector itself is kept.
    EXPECT_EQ(byName[2]->cOriginRect, TRect());
    EXPECT_EQ(byName[2]->cOriginType, 0);
    EXPECT_EQ(byName[2]->cLineColor, 0);
    // The third stored point of C1 widens the bounds.
    EXPECT_EQ(exporter.ModelBounds.Right, 5000 + 16);

    // The option takes effect with the next load, after which C2 no longer reads "40%".
    exporter.cSetDrawOption(false);
    ASSERT_TRUE(exporter.FLoadModel(QStringLiteral("M2")));
    EXPECT_EQ(exporter.Connectors[0]->cName.isEmpty(), false);
    for (const auto& c : exporter.Connectors)
        EXPECT_FALSE(c->cName.endsWith(u'%'));
}

TEST_F(ModelLoad, EmptyModelAndConnectorsAloneKeepDefaultBounds)
{
    model(QStringLiteral("M3"), 150, QStringLiteral("Empty"));
    kClassModelExport exporter;
    ASSERT_TRUE(exporter.cClassPrepare(Query.get(), Methodology.get(), nullptr, nullptr));
    ASSERT_TRUE(exporter.FLoadModel(QStringLiteral("M3")));
    EXPECT_TRUE(exporter.FlagLoaded);
    // A fixed area of 290 by 110 units; the 16 units added around real content are not added here.
    EXPECT_EQ(exporter.ModelBounds, (TRect{40, 40, 330, 150}));
}

TEST_F(ModelLoad, ModelHeaderTextsComeFromParentObjectGroupOrModel)
{
    struct Case { int type; const char* parentColumn; const char* name; const char* description; };
    // Allocation models (21) take the allocating object, other types the object whose child
    // model this is; without one the group; without a group the model itself.
    const Case cases[] = {
        {21, "ModelIDAlloc", "Parent A", "Desc A"},
        {30, "ModelIDChild", "Parent C", "Desc C"},
        {30, nullptr, "Sales group", "Group description"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets its own model, MH1 to MH3, with T, S and P appended for its task,
        // occurrence and parent. The cases share one repository, so the ids must differ.
        const QString id = QStringLiteral("MH%1").arg(++n);
        model(id, c.type, QStringLiteral("Header model"));
        object(id + QStringLiteral("T"), 190, QStringLiteral("Task"));
        occurrence(id + QStringLiteral("S"), id + QStringLiteral("T"), id, 200, 300, 160, 80);
        // The third case creates no parent, which leaves the texts to the group G1, the default of
        // the model helper.
        if (c.parentColumn) {
            object(id + QStringLiteral("P"), 190, QString::fromLatin1(c.name));
            // The link runs from parent to model: the parent's column holds the model's id. The
            // place marker %2 is used twice, for that value and for the parent's own id.
            ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObject SET %1='%2', Description='%3' WHERE ObjectID='%2P'")
                                 .arg(QString::fromLatin1(c.parentColumn), id, QString::fromLatin1(c.description))));
        }
        kClassModelExport exporter;
        ASSERT_TRUE(exporter.cClassPrepare(Query.get(), Methodology.get(), nullptr, nullptr));
        ASSERT_TRUE(exporter.FLoadModel(id)) << exporter.LastError.toStdString();
        EXPECT_TRUE(exporter.FlagAutoHeader);
        // One stored task plus the header, which is added behind the stored objects and so is
        // found at the back.
        ASSERT_EQ(exporter.Objects.size(), 2u);
        const kClassPrintObj& header = *exporter.Objects.back();
        EXPECT_EQ(header.cObjOccType, 81);
        EXPECT_EQ(header.cName, QString::fromLatin1(c.name)) << id.toStdString();
        EXPECT_EQ(header.cDescription, QString::fromLatin1(c.description)) << id.toStdString();
        // The width comes from the task: its left edge 200, its width 160 and 35 more, 395 in all.
        EXPECT_EQ(header.cHeaderWidth, 200 + 160 + 35);
        EXPECT_EQ(header.cColor, 0xECECEC);
        // The header at (0, 0) lies inside: the bounds start at most at (1, 1).
        EXPECT_EQ(exporter.ModelBounds, (TRect{1, 1, 360 + 16, 380 + 16}));
    }
    // A model whose group row is missing falls back to its own name.
    model(QStringLiteral("MH9"), 30, QStringLiteral("Lonely"), QStringLiteral("GX"));
    object(QStringLiteral("MH9T"), 190, QStringLiteral("Task"), QStringLiteral("GX"));
    occurrence(QStringLiteral("MH9S"), QStringLiteral("MH9T"), QStringLiteral("MH9"), 50, 50, 160, 80);
    kClassModelExport exporter;
    ASSERT_TRUE(exporter.cClassPrepare(Query.get(), Methodology.get(), nullptr, nullptr));
    ASSERT_TRUE(exporter.FLoadModel(QStringLiteral("MH9")));
    EXPECT_EQ(exporter.Objects.back()->cName, QStringLiteral("Lonely"));
    // The name falls back to the model's, while the description stays empty.
    EXPECT_EQ(exporter.Objects.back()->cDescription, QString());
}

TEST(ModelExportMemory, OutOfMemoryPhrases)
{
    // Plain letters match in either case. The two rows with an accent differ in case and get
    // different answers, so accented letters are compared as they are.
    const struct { const char* text; bool oom; } cases[] = {
        {"Out of memory", true},
        {"the system has not enough memory left", true},
        {"OUT OF SYSTEM RESOURCES", true},
        {"Sin memoria disponible", true},
        {"Sem MEMÓRIA", true},
        {"sem memória", false},
        {"Disk full", false},
    };
    // The table holds UTF-8, so fromUtf8 is needed to keep the accented letter whole.
    for (const auto& c : cases)
        EXPECT_EQ(kClassModelExport::FIsOutOfMemoryText(QString::fromUtf8(c.text)), c.oom) << c.text;
    // The exception's message decides, not its type: a plain EExportError counts when its text
    // speaks of memory.
    EXPECT_TRUE(kClassModelExport::FIsOutOfMemoryError(EExportError(QStringLiteral("not enough memory"))));
    EXPECT_FALSE(kClassModelExport::FIsOutOfMemoryError(std::runtime_error("file locked")));
}
