// Sub-level models created from the model window: the model row, its content (one occurrence of
// the object or a copy of the project's template) and the object's link, all or nothing.
#include "FactoryWorld.h"

#include "util/kfgControls.h"
#include "util/kfgConvert.h"

#include <QAction>
#include <QTreeWidget>
#include <QTreeWidgetItem>

using vimotest::DbBackend;

// One object definition is shown by two controls, Parent and Other, in the open model M1, which
// has a node of its own in a small explorer tree. The tests ask for a sub-level and then compare
// the returned ID with the database rows, the link in both controls, the explorer node and the
// status or message texts. Templates are added by the tests that need them, so without
// makeTemplate there is nothing to copy.
class SublevelCreate : public FactoryWorld
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the lines below already use Services, Query
        // and Window, which this class does not declare itself.
        FactoryWorld::SetUp();
        // The sub-level types of each object type come from the model-object rules.
        ASSERT_TRUE(Services->Methodology.cLoadModelObjectRules(&Services->qryMethod));
        Window->DatabaseID = QStringLiteral("D1");
        // The sub-level has to come out one deeper than the open model: with 1 here, the first
        // test expects ModelLevel 2 in the new row.
        Window->ModelLevel = 1;
        // The template group lives in the same project D1 that the window is given above. It must
        // exist before makeTemplate, which files its models, objects and connectors under GT.
        ASSERT_TRUE(kfgInsertGroup(Query, QStringLiteral("GT"), QStringLiteral("_Templates"), QStringLiteral("D1"),
                                   QString(), QStringLiteral("tester"), QStringLiteral("bench")));
        Tree.setColumnCount(1);
        ModelNode = kfgTreeAddNodeID(&Tree, nullptr, QStringLiteral("Model"), QStringLiteral("M1"));
        // New models are listed below the current explorer node, so the tests look for them among
        // the children of ModelNode.
        ExplorerServices->ProcessExplorer.CurrentNode = ModelNode;
        Window->OnStatusText = [this](const QString& pText) { Statuses << pText; };
        Parent = place(QStringLiteral("Order handling"), 300, 300);
        ASSERT_NE(Parent, nullptr);
        // A second occurrence of Parent's object, not a second object. It lets the tests see that
        // a link made through one control also reaches the other control that shows the same
        // definition.
        Other = Window->FOccurrenceCreate(Parent->cObjectID, 190, QPoint(700, 300), 0, 0, 0,
                                          TfrmModel::kFactoryTypeColour, 0);
        ASSERT_NE(Other, nullptr);
        // Placing the two occurrences may have written status texts. Emptying the list makes
        // Statuses.first() the first text of the call under test.
        Statuses.clear();
    }

    void TearDown() override
    {
        // The current node points into Tree, a member of this fixture, so the explorer has to let
        // go of it before the fixture is destroyed.
        ExplorerServices->ProcessExplorer.CurrentNode = nullptr;
        FactoryWorld::TearDown();
    }

    // A template model of the type in "_Templates": a task with two occurrences, a start event
    // joined to the first, a title and a text object.
    void makeTemplate(const QString& pModelID, int pModelType, const QString& pStamp)
    {
        const QString u = QStringLiteral("tester");
        const QString m = QStringLiteral("bench");
        const QString p = pModelID + QStringLiteral("-");
        ASSERT_TRUE(kfgInsertModel(Query, pModelID, QStringLiteral("GT"), QStringLiteral("0"), pModelID, pModelType,
                                   5, QString(), u, m));
        // The date is written after the insert so that a test decides which template counts as the
        // latest, independent of the clock.
        ASSERT_TRUE(exec(QStringLiteral("UPDATE dbModel SET LastChangeDate='%1' WHERE ModelID='%2'").arg(pStamp, pModelID)));
        // The descriptions are chosen to tell the copy rules apart: "about" on the task and "lost"
        // on the title must not reach the copy, while "Remember" on the text object must.
        ASSERT_TRUE(kfgInsertObject(Query, p + QStringLiteral("OA"), QStringLiteral("GT"), QStringLiteral("Template task"),
                                    190, QString(), QStringLiteral("about"), u, m, 0));
        ASSERT_TRUE(kfgInsertObject(Query, p + QStringLiteral("OB"), QStringLiteral("GT"), QStringLiteral("Begin"), 160,
                                    QString(), QString(), u, m, 0));
        ASSERT_TRUE(kfgInsertObject(Query, p + QStringLiteral("OT"), QStringLiteral("GT"), QStringLiteral("Heading"), 82,
                                    QString(), QStringLiteral("lost"), u, m, 0));
        ASSERT_TRUE(kfgInsertObject(Query, p + QStringLiteral("OX"), QStringLiteral("GT"), QStringLiteral("Note"), 80,
                                    QString(), QStringLiteral("Remember"), u, m, 0));
        ASSERT_TRUE(kfgInsertObjOcc(Query, p + QStringLiteral("SA1"), 190, p + QStringLiteral("OA"), pModelID, 400, 100,
                                    120, 70, 0, 0x00AA00, 0, 0x0000FF, u, m, 3005, 0));
        // The second occurrence of the same task object MT-OA, lower down at Y 300 against 100.
        // The copy must keep this sharing, and the different Y lets a query sorted by PositionY
        // return the first occurrence first.
        ASSERT_TRUE(kfgInsertObjOcc(Query, p + QStringLiteral("SA2"), 190, p + QStringLiteral("OA"), pModelID, 400, 300,
                                    120, 70, 0, 0x00AA00, 0, 0x0000FF, u, m, 3006, 1));
        ASSERT_TRUE(kfgInsertObjOcc(Query, p + QStringLiteral("SB"), 160, p + QStringLiteral("OB"), pModelID, 100, 110,
                                    40, 40, 0, 0xFFFFFF, 0, 0, u, m, 3001, 0));
        ASSERT_TRUE(kfgInsertObjOcc(Query, p + QStringLiteral("ST"), 82, p + QStringLiteral("OT"), pModelID, 36, 36, 300,
                                    30, 0, 0xEEEEEE, 0, 0, u, m, 1001, 0));
        // The one occurrence with a lane size (25) and a lane head colour (0x123456), so the test
        // can see that these two columns are copied as well.
        ASSERT_TRUE(kfgInsertObjOcc(Query, p + QStringLiteral("SX"), 80, p + QStringLiteral("OX"), pModelID, 600, 36, 200,
                                    60, 25, 0xDDDDDD, 0x123456, 0, u, m, 1002, 0));
        ASSERT_TRUE(kfgInsertConnector(Query, p + QStringLiteral("C1"), QStringLiteral("GT"), QStringLiteral("flow"), 202,
                                       p + QStringLiteral("OB"), p + QStringLiteral("OA"), u, m));
        // After the docks 13 and 10 come the break position (40, 62) and three points in use,
        // matching the count of 3. The remaining points are empty. The occurrence joins MT-SB to
        // MT-SA1, the upper of the two task occurrences.
        ASSERT_TRUE(kfgInsertCxnOccPoints(Query, p + QStringLiteral("D1"), p + QStringLiteral("C1"), pModelID,
                                          p + QStringLiteral("SB"), p + QStringLiteral("SA1"), 3, 13, 10, QPoint(40, 62),
                                          QPoint(140, 130), QPoint(270, 130), QPoint(400, 135), QPoint(), QPoint(),
                                          QPoint()));
    }

    // Without a condition it counts the whole table, which the tests use to show that a refused
    // call left no row behind.
    int rows(const QString& pTable, const QString& pCondition = QStringLiteral("1=1"))
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(pTable, pCondition));
    }

    QTreeWidget Tree;
    // Owned by Tree, so it is valid for as long as Tree is and must not be deleted here.
    QTreeWidgetItem* ModelNode = nullptr;
    QStringList Statuses;
    // Parent is the control handed to most of the calls; Other shows the same object and is there
    // to prove that the link spreads.
    comTObj* Parent = nullptr;
    comTObj* Other = nullptr;
};

TEST_P(SublevelCreate, WithoutTemplateTheModelHoldsAtMostTheObject)
{
    // With templates switched off, the content depends on the model type alone.
    Window->OnUseTemplates = [] { return false; };
    // Type 150 under a task has no occurrence of it; the detailed view 21 has one at (512, 128).
    const struct { int type; const char* field; bool withOccurrence; } cases[] = {
        {150, "ModelIDChild", false},
        {21, "ModelIDAlloc", true},
    };
    // Both cases can run on the same Parent because each model type is linked through its own
    // field: 150 through ModelIDChild and 21 through ModelIDAlloc. The second pass therefore finds
    // its field still unused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const QString id = Window->FSublevelModelCreate(Parent, c.type);
        // A failed call returns "0", so the length also rules that out: the letter M and a
        // 38-character text in braces, as long as a GUID written with braces, make 39.
        ASSERT_EQ(id.size(), 39);
        EXPECT_TRUE(id.startsWith(QStringLiteral("M{")));
        EXPECT_EQ(value(QStringLiteral("SELECT %1 FROM dbObject WHERE ObjectID='%2'")
                            .arg(QLatin1String(c.field), Parent->cObjectID)),
                  id);
        // Picks the member that mirrors the column of this case. The call got Parent alone, yet
        // Other must carry the same ID.
        const bool detail = c.type == 21;
        for (comTObj* o : {Parent, Other})
            EXPECT_EQ(detail ? o->cAllocModelID : o->cChildModelID, id);
        const QString model = QStringLiteral("ModelID='%1'").arg(id);
        EXPECT_EQ(value(QStringLiteral("SELECT GroupID FROM dbModel WHERE ") + model), QStringLiteral("G1"));
        // The new model hangs below the open model M1 and takes the object's name, not the name of
        // M1.
        EXPECT_EQ(value(QStringLiteral("SELECT ModelIDParent FROM dbModel WHERE ") + model), QStringLiteral("M1"));
        EXPECT_EQ(value(QStringLiteral("SELECT Name FROM dbModel WHERE ") + model), QStringLiteral("Order handling"));
        EXPECT_EQ(value(QStringLiteral("SELECT ModelType FROM dbModel WHERE ") + model).toInt(), c.type);
        EXPECT_EQ(value(QStringLiteral("SELECT ModelLevel FROM dbModel WHERE ") + model).toInt(), 2);
        EXPECT_EQ(value(QStringLiteral("SELECT Width FROM dbModel WHERE ") + model).toInt(), 32000);
        // Type 150 starts empty, while 21 starts with one occurrence. That occurrence refers to
        // Parent's own ObjectID, so no second definition is made for it.
        EXPECT_EQ(rows(QStringLiteral("dbObjectOcc"), model), c.withOccurrence ? 1 : 0);
        if (c.withOccurrence) {
            EXPECT_EQ(value(QStringLiteral("SELECT ObjectID FROM dbObjectOcc WHERE ") + model), Parent->cObjectID);
            EXPECT_EQ(value(QStringLiteral("SELECT PositionX FROM dbObjectOcc WHERE ") + model).toInt(), 512);
            EXPECT_EQ(value(QStringLiteral("SELECT PositionY FROM dbObjectOcc WHERE ") + model).toInt(), 128);
        }
        // The explorer shows it under the node that was selected.
        bool listed = false;
        // ID and text have to match on the same node. The name alone would not do, because after
        // the second pass two children are called "Order handling".
        for (int i = 0; i < ModelNode->childCount(); ++i)
            listed = listed || (kfgTreeNodeID(ModelNode->child(i)) == id && ModelNode->child(i)->text(0) == QStringLiteral("Order handling"));
        EXPECT_TRUE(listed);
    }
    // The list is not cleared between the passes, so this is the opening text of the first call
    // and the next line reads the closing text of the second.
    EXPECT_EQ(Statuses.first(), QStringLiteral(" Favor aguardar - creando sub-nivel... "));
    EXPECT_EQ(Statuses.last(), QStringLiteral(" Sub-nivel creado con éxito "));
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_P(SublevelCreate, TemplateContentIsCopiedIntoTheNewModel)
{
    // The template has type 150, the same as the requested sub-level, which makes it the one to
    // copy.
    makeTemplate(QStringLiteral("MT"), 150, QStringLiteral("2024-01-01 10:00:00"));
    const int definitionsBefore = rows(QStringLiteral("dbObject"));
    const QString id = Window->FSublevelModelCreate(Parent, 150);
    ASSERT_NE(id, QStringLiteral("0"));
    const QString model = QStringLiteral("OCC.ModelID='%1'").arg(id);
    // Two places stay open: %1 for the column and %2 for the occurrence type, filled by two arg()
    // calls in a row. Sorting by PositionY puts the copy of MT-SA1 (Y 100) before that of MT-SA2
    // (Y 300), so a single value read for type 190 comes from the first.
    const QString join = QStringLiteral("SELECT %1 FROM dbObjectOcc OCC, dbObject OBJ WHERE OCC.ObjectID=OBJ.ObjectID AND ")
                         + model + QStringLiteral(" AND OCC.ObjectOccType=%2 ORDER BY OCC.PositionY");
    // Two task occurrences, the start event, the title and the text make 5.
    EXPECT_EQ(rows(QStringLiteral("dbObjectOcc OCC"), model), 5);
    // Four new definitions, in the objects repository; the two task occurrences share one.
    EXPECT_EQ(rows(QStringLiteral("dbObject")), definitionsBefore + 4);
    EXPECT_EQ(count(join.arg(QStringLiteral("COUNT(DISTINCT OBJ.ObjectID)")).arg(190)), 1);
    // The join gives one row per occurrence, so 5 means that the definitions behind the whole copy
    // are in GR and none stayed in the template group GT.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc OCC, dbObject OBJ WHERE OCC.ObjectID=OBJ.ObjectID AND ")
                    + model + QStringLiteral(" AND OBJ.GroupID='GR'")),
              5);
    // Process content takes the type's default name; titles and texts keep theirs.
    EXPECT_EQ(value(join.arg(QStringLiteral("OBJ.Name")).arg(190)), Services->Methodology.cObjDataDefaultName(190, false));
    EXPECT_EQ(value(join.arg(QStringLiteral("OBJ.Description")).arg(190)), QStringLiteral("<null>"));
    EXPECT_EQ(value(join.arg(QStringLiteral("OBJ.Name")).arg(82)), QStringLiteral("Heading"));
    // COALESCE turns NULL into empty text, so either form passes. What matters is that the title's
    // "lost" did not come along.
    EXPECT_TRUE(value(join.arg(QStringLiteral("COALESCE(OBJ.Description,'')")).arg(82)).isEmpty());
    EXPECT_EQ(value(join.arg(QStringLiteral("OBJ.Name")).arg(80)), QStringLiteral("Note"));
    EXPECT_EQ(value(join.arg(QStringLiteral("OBJ.Description")).arg(80)), QStringLiteral("Remember"));
    // Exactly the template's places and formats.
    EXPECT_EQ(value(join.arg(QStringLiteral("OCC.PositionX || ',' || OCC.PositionY || ',' || OCC.SizeX || ',' || OCC.SizeY"
                                            " || ',' || OCC.Color || ',' || OCC.BorderColor || ',' || OCC.ZOrder || ','"
                                            " || OCC.FlagHideName"))
                        .arg(190)),
              QStringLiteral("400,100,120,70,43520,255,3005,0"));
    // The lane size 25 and 0x123456, which is 1193046 in decimal, as stored for MT-SX.
    EXPECT_EQ(value(join.arg(QStringLiteral("OCC.SizeLane || ',' || OCC.ColorLaneHead")).arg(80)),
              QStringLiteral("25,1193046"));
    // The relationship joins the copies as in the template.
    const QString cxn = QStringLiteral("SELECT %1 FROM dbConnectorOcc WHERE ModelID='%2'").arg(QStringLiteral("%1"), id);
    EXPECT_EQ(count(cxn.arg(QStringLiteral("COUNT(*)"))), 1);
    // Three points, docks 13 and 10, break at (40, 62), then X of point 2 (270) and Y of point 3
    // (135), the same values makeTemplate stored.
    EXPECT_EQ(value(cxn.arg(QStringLiteral("QuantPoints || ',' || DockOrigin || ',' || DockDestiny || ',' || BreakX"
                                           " || ',' || BreakY || ',' || Point2X || ',' || Point3Y"))),
              QStringLiteral("3,13,10,40,62,270,135"));
    // The connector must end at the copied occurrence at Y 100, in the new model. Keeping the
    // template's own occurrence ID would tie the new model to MT.
    EXPECT_EQ(value(cxn.arg(QStringLiteral("ObjectOccIDDestiny"))),
              value(join.arg(QStringLiteral("OCC.ObjectOccID")).arg(190)));
    const QString connector = value(cxn.arg(QStringLiteral("ConnectorID")));
    EXPECT_EQ(value(QStringLiteral("SELECT GroupID || ',' || ConnectorType || ',' || Name FROM dbConnector WHERE ConnectorID='%1'")
                        .arg(connector)),
              QStringLiteral("GR,202,flow"));
    // The definition has to be re-pointed as well as the occurrence: its destination is the new
    // task object, not MT-OA.
    EXPECT_EQ(value(QStringLiteral("SELECT ObjectIDDestiny FROM dbConnector WHERE ConnectorID='%1'").arg(connector)),
              value(join.arg(QStringLiteral("OBJ.ObjectID")).arg(190)));
    // The template itself is untouched, and the parent is linked.
    EXPECT_EQ(rows(QStringLiteral("dbObjectOcc"), QStringLiteral("ModelID='MT'")), 5);
    EXPECT_EQ(Parent->cChildModelID, id);
}

TEST_P(SublevelCreate, DetailedViewFromTemplateShowsTheObject)
{
    // The same content as before but with type 21, where the object itself has to appear in its
    // own detailed view.
    makeTemplate(QStringLiteral("MT"), 21, QStringLiteral("2024-01-01 10:00:00"));
    const QString id = Window->FSublevelModelCreate(Parent, 21);
    ASSERT_NE(id, QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("SELECT ModelIDAlloc FROM dbObject WHERE ObjectID='%1'").arg(Parent->cObjectID)), id);
    // Both task placeholders now stand for the parent object.
    EXPECT_EQ(rows(QStringLiteral("dbObjectOcc"),
                   QStringLiteral("ModelID='%1' AND ObjectID='%2'").arg(id, Parent->cObjectID)),
              2);
    EXPECT_EQ(rows(QStringLiteral("dbObjectOcc"), QStringLiteral("ModelID='%1'").arg(id)), 5);
}

TEST_P(SublevelCreate, TheLatestTemplateIsCopied)
{
    makeTemplate(QStringLiteral("MOLD"), 150, QStringLiteral("2023-05-01 10:00:00"));
    makeTemplate(QStringLiteral("MNEW"), 150, QStringLiteral("2024-05-01 10:00:00"));
    // The two templates have the same content apart from this title position, which marks the
    // newer one. One row at X 999 in the copy means MNEW was taken; with MOLD the count would be
    // 0.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObjectOcc SET PositionX=999 WHERE ObjectOccID='MNEW-ST'")));
    const QString id = Window->FSublevelModelCreate(Parent, 150);
    ASSERT_NE(id, QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("dbObjectOcc"), QStringLiteral("ModelID='%1' AND PositionX=999").arg(id)), 1);
}

TEST_P(SublevelCreate, TemplatesAreLeftAsideWhenTheyMayNotBeUsed)
{
    // A fitting template does exist, so a count of 5 occurrences would reveal that it was used.
    // The expected count is 1, the object's own occurrence.
    makeTemplate(QStringLiteral("MT"), 21, QStringLiteral("2024-01-01 10:00:00"));
    const struct { const char* why; bool option; QString group; } cases[] = {
        {"option off", false, QStringLiteral("G1")},
        {"the open model is a template", true, QStringLiteral("GT")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The lambda refers to an element of cases, which lives until the test body ends and so
        // outlasts the call below.
        Window->OnUseTemplates = [&c] { return c.option; };
        // Where the open model stands, not the window's copy of its group, says what it is.
        ASSERT_TRUE(exec(QStringLiteral("UPDATE dbModel SET GroupID='%1' WHERE ModelID='M1'").arg(c.group)));
        // The first pass leaves the ID of its new model in both controls. Writing the same text
        // into them before each call lets both passes start alike on the window's side.
        for (comTObj* o : {Parent, Other})
            o->cAllocModelID = QStringLiteral("xxVIMOxx");
        const QString id = Window->FSublevelModelCreate(Parent, 21);
        ASSERT_NE(id, QStringLiteral("0"));
        EXPECT_EQ(rows(QStringLiteral("dbObjectOcc"), QStringLiteral("ModelID='%1'").arg(id)), 1);
        EXPECT_EQ(value(QStringLiteral("SELECT ObjectID FROM dbObjectOcc WHERE ModelID='%1'").arg(id)), Parent->cObjectID);
    }
}

// Another user moved the open model to another group after the window read it: the sub-level
// lives in the group of the open model as it stands, and the window learns it; the sub-level
// of a model gone meanwhile writes nothing.
TEST_P(SublevelCreate, TheSublevelGoesIntoTheGroupTheOpenModelStandsIn)
{
    Window->OnUseTemplates = [] { return false; };
    ASSERT_TRUE(kfgInsertGroup(Query, QStringLiteral("G2"), QStringLiteral("Otro"), QStringLiteral("D1"), QString(),
                               QStringLiteral("tester"), QStringLiteral("bench")));
    // Changes the row behind the window's back: Window->GroupID is not touched here, so a
    // sub-level in G2 can come only from reading the row again.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbModel SET GroupID='G2' WHERE ModelID='M1'")));
    const QString id = Window->FSublevelModelCreate(Parent, 150);
    ASSERT_NE(id, QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("SELECT GroupID FROM dbModel WHERE ModelID='%1'").arg(id)), QStringLiteral("G2"));
    EXPECT_EQ(Window->GroupID, QStringLiteral("G2"));

    const int models = rows(QStringLiteral("dbModel"), QStringLiteral("1=1"));
    // Renaming the key makes M1 impossible to find while the number of models stays the same, so
    // the count taken above can be compared directly.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbModel SET ModelID='M1-gone' WHERE ModelID='M1'")));
    // Type 21 is asked for because the call above already linked this object to a sub-level of
    // type 150.
    EXPECT_EQ(Window->FSublevelModelCreate(Other, 21), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("dbModel"), QStringLiteral("1=1")), models);
}

TEST_P(SublevelCreate, LargeTemplatesAreCopiedWhole)
{
    const QString u = QStringLiteral("tester");
    const QString m = QStringLiteral("bench");
    ASSERT_TRUE(kfgInsertModel(Query, QStringLiteral("MBIG"), QStringLiteral("GT"), QStringLiteral("0"),
                               QStringLiteral("Big"), 150, 1, QString(), u, m));
    // More occurrences and relationships than the old fixed tables held (400 and 600).
    ASSERT_TRUE(kfgRunInTransaction(Query, [&] {
        // One object and one occurrence per number, at X from 50 to 469. Returning false at the
        // first failed insert makes the assertion around the transaction fail.
        for (int i = 0; i < 420; ++i) {
            const QString n = QString::number(i);
            if (!kfgInsertObject(Query, QStringLiteral("OBIG") + n, QStringLiteral("GT"), n, 190, QString(), QString(),
                                 u, m, 0)
                || !kfgInsertObjOcc(Query, QStringLiteral("SBIG") + n, 190, QStringLiteral("OBIG") + n,
                                    QStringLiteral("MBIG"), 50 + i, 50, 100, 60, 0, 0, 0, 0, u, m, 0, 0))
                return false;
        }
        // Joins each object to the next one and wraps at the end: i = 419 joins 419 to 0, and i =
        // 420 starts over with 0 to 1. The last 190 relationships repeat earlier pairs under IDs
        // of their own, so the copy must not merge them.
        for (int i = 0; i < 610; ++i) {
            const QString a = QString::number(i % 420);
            const QString b = QString::number((i + 1) % 420);
            const QString n = QString::number(i);
            if (!kfgInsertConnector(Query, QStringLiteral("CBIG") + n, QStringLiteral("GT"), QString(), 202,
                                    QStringLiteral("OBIG") + a, QStringLiteral("OBIG") + b, u, m)
                || !kfgInsertCxnOccPoints(Query, QStringLiteral("DBIG") + n, QStringLiteral("CBIG") + n,
                                          QStringLiteral("MBIG"), QStringLiteral("SBIG") + a, QStringLiteral("SBIG") + b,
                                          2, 13, 10, QPoint(50, 50), QPoint(), QPoint(), QPoint(), QPoint(), QPoint(),
                                          QPoint()))
                return false;
        }
        return true;
    }));
    // Called directly, without a window step. No model row exists for MCOPY, and the counts below
    // look at the occurrence tables alone.
    EXPECT_TRUE(TfrmModel::FTemplateContentCopy(Query, QStringLiteral("MBIG"), QStringLiteral("MCOPY"),
                                                QStringLiteral("GR"), u, m));
    EXPECT_EQ(rows(QStringLiteral("dbObjectOcc"), QStringLiteral("ModelID='MCOPY'")), 420);
    EXPECT_EQ(rows(QStringLiteral("dbConnectorOcc"), QStringLiteral("ModelID='MCOPY'")), 610);

    // An empty template gives an empty model.
    EXPECT_TRUE(TfrmModel::FTemplateContentCopy(Query, QStringLiteral("M-none"), QStringLiteral("MEMPTY"),
                                                QStringLiteral("GR"), u, m));
    EXPECT_EQ(rows(QStringLiteral("dbObjectOcc"), QStringLiteral("ModelID='MEMPTY'")), 0);
}

TEST_P(SublevelCreate, AFailureKeepsNothingAndSaysSo)
{
    makeTemplate(QStringLiteral("MT"), 150, QStringLiteral("2024-01-01 10:00:00"));
    QStringList logged;
    // The sink writes into the local list, so it has to be removed before this test ends.
    kfgSetLogSink([&logged](eLogHook, const QString& pText) { logged << pText; });
    // The model row, the last row of the copy, and the link of the definition.
    const struct { const char* table; const char* event; bool linkMessage; } cases[] = {
        {"dbModel", "INSERT", false},
        {"dbConnectorOcc", "INSERT", false},
        {"dbObject", "UPDATE", true},
    };
    const QStringList tables = {QStringLiteral("dbModel"), QStringLiteral("dbObject"), QStringLiteral("dbObjectOcc"),
                                QStringLiteral("dbConnector"), QStringLiteral("dbConnectorOcc")};
    for (const auto& c : cases) {
        // The counts are taken anew in each pass and compared after the refusal, so rows written
        // before the failing step must be gone again. For dbConnectorOcc that means the model row,
        // the copied objects and their occurrences.
        SCOPED_TRACE(c.table);
        QList<int> before;
        for (const QString& table : tables)
            before << rows(table);
        Messages.clear();
        logged.clear();
        const int nodes = ModelNode->childCount();
        refuseInserts(QLatin1String(c.table), QLatin1String(c.event));
        EXPECT_EQ(Window->FSublevelModelCreate(Parent, 150), QStringLiteral("0"));
        // Lifted before the next pass; otherwise the next case would stop at this table instead of
        // its own.
        allowInserts(QLatin1String(c.table));
        for (int i = 0; i < tables.size(); ++i)
            EXPECT_EQ(rows(tables[i]), before[i]) << tables[i].toStdString();
        EXPECT_TRUE(kfgIsNullID(Parent->cChildModelID));
        EXPECT_TRUE(kfgIsNullID(Other->cChildModelID));
        // The column may hold NULL, which is read here as "<null>". It is turned into empty text
        // before the null-ID check.
        EXPECT_TRUE(kfgIsNullID(value(QStringLiteral("SELECT ModelIDChild FROM dbObject WHERE ObjectID='%1'")
                                          .arg(Parent->cObjectID))
                                    .replace(QStringLiteral("<null>"), QString())));
        EXPECT_EQ(ModelNode->childCount(), nodes);
        // Exactly one message per failure, naming the object, whichever step was refused.
        ASSERT_EQ(Messages.size(), 1);
        EXPECT_TRUE(Messages[0].contains(QStringLiteral("Sistema no pudo crear el sub-nivel")));
        EXPECT_TRUE(Messages[0].contains(QStringLiteral("Order handling")));
        // contains() on the list needs a whole line to match. The linking text must appear when
        // the UPDATE of dbObject is refused and must be absent in the other two cases.
        EXPECT_EQ(logged.contains(QStringLiteral("Could not link the new sublevel to dbObject")), c.linkMessage);
    }
    kfgSetLogSink({});

    // Afterwards it works again.
    EXPECT_NE(Window->FSublevelModelCreate(Parent, 150), QStringLiteral("0"));
}

TEST_P(SublevelCreate, PopupEntryCreatesTheOfferedModel)
{
    Window->OnUseTemplates = [] { return false; };
    // The menu action carries no object, so the object is set as current and selected beforehand.
    // Changed starts as false so that the later check proves the action set it.
    Window->CurrentObject = Parent;
    Parent->SetcSelected(true);
    Window->Changed = false;
    // Fills SublevelTypes and the matching actions for this object, so it has to run before an
    // entry is read or triggered. Position 0 stands for type 150 and position 1 for type 21.
    Window->FSublevelMenuPrepare(Parent);
    ASSERT_EQ(Window->SublevelTypes[1], 21);
    Window->actCreateSublevelType[1]->trigger();
    EXPECT_FALSE(kfgIsNullID(Parent->cAllocModelID));
    EXPECT_TRUE(Window->Changed);
    EXPECT_FALSE(Parent->cSelected());
    EXPECT_TRUE(ModelNode->isExpanded());

    // Now only the sub-level is offered.
    Window->FSublevelMenuPrepare(Parent);
    // The detailed view now exists, so entry 1 is hidden while entry 0 still offers 150.
    EXPECT_EQ(Window->SublevelTypes[0], 150);
    EXPECT_FALSE(Window->actCreateSublevelType[1]->isVisible());

    // An object without a stored occurrence gets nothing.
    auto loose = std::make_unique<comTObj>(Window.get());
    // The control gets a type and an object ID but no cObjectOccID, and no rows are written for
    // it.
    loose->cSetMethodology(&Services->Methodology);
    loose->SetcObjectType(190);
    loose->cObjectID = QStringLiteral("O-none");
    // The window takes ownership; the returned pointer is what the test goes on using, since loose
    // is empty after the move.
    comTObj* added = Window->cAddObject(std::move(loose));
    const int models = rows(QStringLiteral("dbModel"));
    EXPECT_FALSE(Window->FSublevelCreate(added, 150));
    EXPECT_EQ(rows(QStringLiteral("dbModel")), models);
}

// Parameterised tests run only once they are instantiated. The name function puts the backend's
// name into the test name in place of a bare index.
INSTANTIATE_TEST_SUITE_P(Backends, SublevelCreate, ::testing::Values(DbBackend::SQLite),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });
