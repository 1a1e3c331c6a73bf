/*
 * Checks how an AI answer becomes objects, occurrences and relationships in the database, once on
 * SQLite and once on MariaDB. The importer is used in a fixed order: environment, model window,
 * cAiReadAnswer to fill AiRows, then cAiBuildModel to place the rows and write them. The tests
 * compare the positions and IDs left in AiRows with what SQL reads back, so memory and database
 * must agree. Refused answers and failed statements are covered too, and there the tables must
 * stay as they were.
 */
#include "AiModelWorld.h"

#include "aimodel/kClassVimoImporter.h"

#include <QDir>
#include <QScrollBar>

#include <gtest/gtest.h>

using aimodeltest::AiWorld;
using aimodeltest::Backend;

namespace {

// Gives each test its own world and database for the backend named by the parameter. The importer
// stays null until open() has succeeded in opening the model, so a test must assert open() before
// it touches the importer.
class AiBuild : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        world = std::make_unique<AiWorld>(GetParam());
        const QString problem = world->start();
        // A start problem is reported as text, and a fatal failure here keeps the test body from
        // running on a world that never came up.
        ASSERT_EQ(problem, QString());
    }
    // The importer bound to the open model, as the command binds it.
    bool open(const QString& pModelID)
    {
        world->first().activate();
        // As the user opens it: the project's row, then the model's.
        if (!world->first().openByClicks(pModelID) || !world->first().model() ||
            world->first().model()->ModelID != pModelID) {
            ADD_FAILURE() << "the model did not open: " << world->Messages.join(QStringLiteral(" | ")).toStdString();
            return false;
        }
        // A new importer for each call, so rows and counters of an earlier one cannot leak in. The
        // environment is set first; if that fails, the model window is not bound and open()
        // returns false.
        importer = std::make_unique<kClassVimoImporter>();
        return importer->cAiSetEnvironment(&world->services().qryAux2, QStringLiteral("pc-7"), QStringLiteral("ana")) &&
               importer->cAiSetModelWindow(world->first().model());
    }
    // The ID replaces %1 in the statement. A result row comes back as one string with its columns
    // joined by a bar, which is the form the expected values are written in.
    QStringList row(const QString& pSql, const QString& pID) { return world->table(pSql.arg(pID)); }
    const kClassMethodology& methodology() { return world->services().Methodology; }

    // Declared before the importer so that it is destroyed after it: the importer was given a
    // query and a model window that belong to the world.
    std::unique_ptr<AiWorld> world;
    std::unique_ptr<kClassVimoImporter> importer;
};

}  // namespace

TEST_P(AiBuild, LevelOneItemsRunLeftToRightAndWrapAt1281)
{
    // The test rests on object type 5 being permitted in model type 10; if the methodology data
    // changed, it would stop here and not at a puzzling layout difference.
    ASSERT_TRUE(methodology().cModObjAllowed(10, 5));
    ASSERT_TRUE(open(aimodeltest::kValueChain));
    importer->SpacingLevel = 2;
    // This gap belongs to the SpacingLevel of 2 set above. The sub-level test leaves SpacingLevel
    // alone and expects 48.
    const int gap = 32;
    QStringList names;
    QStringList descriptions;
    for (int i = 1; i <= 10; ++i) {
        // The apostrophe and the line break put characters into the statements that need cleaning.
        // The break must come back as a single space in the stored description.
        names << QStringLiteral("Macroprocess %1 O'Brien").arg(i);
        descriptions << QStringLiteral("Line one\r\nline two %1").arg(i);
    }
    ASSERT_TRUE(importer->cAiReadAnswer(10, 5, names, descriptions, QStringLiteral("ignored on level one"), 10, 5));
    // Ten rows for ten items: the parent text passed in must not add a row on level one.
    EXPECT_EQ(importer->AiRowCount, 10);
    ASSERT_TRUE(importer->cAiBuildModel());
    const QPoint size = methodology().cObjDataDefaultSize(5);
    // The expected position is worked out again here, beginning at the top left corner (96, 96),
    // and moves on before each item but the first.
    int x = 96;
    int y = 96;
    for (int i = 0; i < 10; ++i) {
        const kAiAnswerRow& r = importer->AiRows[size_t(i)];
        if (i > 0) {
            // The limit applies to the left edge of the next item, not to its right edge. With a
            // width of 160, for example, the step is 192: the left edges run 96, 288 and so on to
            // 1248, and the eighth item, due at 1440, goes to x 96 on the next line.
            if (x + gap + size.x() < 1281) {
                x += gap + size.x();
            } else {
                x = 96;
                y += gap + size.y();
            }
        }
        EXPECT_EQ(QPoint(r.PositionX, r.PositionY), QPoint(x, y)) << i;
        // The bare 5 in the expected text is the object type, while %5 takes the index: ZOrder
        // counts from 0 in the order of the answer.
        EXPECT_EQ(row(QStringLiteral("SELECT PositionX, PositionY, SizeX, SizeY, ObjectOccType, ZOrder, ModelID, "
                                     "CreationUser, CreationMachine FROM dbObjectOcc WHERE ObjectOccID = '%1'"),
                      r.ObjectOccID),
                  QStringList{QStringLiteral("%1|%2|%3|%4|5|%5|MVC|ana|pc-7").arg(x).arg(y).arg(size.x()).arg(size.y()).arg(i)})
            << i;
        EXPECT_EQ(row(QStringLiteral("SELECT GroupID, ObjectType, Description FROM dbObject WHERE ObjectID = '%1'"), r.ObjectID),
                  QStringList{QStringLiteral("GREPO|10|Line one line two %1").arg(i + 1)});
    }
    // New lines began, and no item's left edge reached 1281.
    int lines = 1;
    // Counting starts at the second item because the first line is already counted; each later
    // item back at x 96 opens another line.
    for (int i = 1; i < 10; ++i) {
        lines += importer->AiRows[size_t(i)].PositionX == 96 ? 1 : 0;
        EXPECT_LT(importer->AiRows[size_t(i)].PositionX, 1281) << i;
    }
    EXPECT_GE(lines, 2);
    EXPECT_EQ(importer->ImportedObjects, 10);
    // Level one items have no parent to be joined to, so the build must write no relationship
    // occurrence for this model.
    EXPECT_EQ(world->table(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ModelID = 'MVC'")), QStringList{"0"});
    EXPECT_EQ(world->first().model()->HorzScrollBar->value(), 0);
}

TEST_P(AiBuild, SubLevelItemsStandInOneColumnJoinedToTheParent)
{
    // The type numbers come from the world, so the test depends on the rules between them: Item
    // can be joined from the parent, ReverseItem only towards it, and Refused is not placed at
    // all.
    const aimodeltest::DetailTypes t = world->Types;
    ASSERT_TRUE(open(aimodeltest::kDetail));
    const QString inOtherGroup = QStringLiteral("Take orders");
    const QStringList names{inOtherGroup, QStringLiteral("Check credit"), QStringLiteral("Ship orders"), QStringLiteral("Invoice")};
    const QStringList descriptions{QStringLiteral("d1"), QStringLiteral("d2"), QStringLiteral("d3"), QStringLiteral("d4")};
    // Items of two types: the refused one and the one joined only towards the parent are set by row.
    ASSERT_TRUE(importer->cAiReadAnswer(t.Item, t.Item, names, descriptions, QStringLiteral("sell  PRODUCTS"), t.Parent,
                                        t.Parent));
    // Row 0 is the parent and the four items follow in rows 1 to 4, so names[k - 1] belongs to row
    // k.
    ASSERT_EQ(importer->AiRowCount, 5);
    // The rows are changed between reading and building, as cAiReadAnswer takes one item type for
    // the whole answer and this test needs three.
    importer->FAiRowSet(2, names[1], descriptions[1], QString(), t.Refused, t.Refused, 0);
    importer->FAiRowSet(3, names[2], descriptions[2], QString(), t.ReverseItem, t.ReverseItem, 0);
    ASSERT_TRUE(importer->cAiBuildModel());

    const kAiAnswerRow* rows = importer->AiRows.data();
    // The parent object is reused by its name key; its old occurrence and the relationship
    // occurrence that ended at it are gone, the new one stands at (96, 96).
    EXPECT_EQ(rows[0].ObjectID, aimodeltest::kParent);
    EXPECT_EQ(QPoint(rows[0].PositionX, rows[0].PositionY), QPoint(96, 96));
    EXPECT_EQ(world->table(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectOccID = 'SOLD'")), QStringList{"0"});
    EXPECT_EQ(world->table(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ConnectorOccID = 'DOLD'")), QStringList{"0"});
    // Looks through the whole table for relationship occurrences with a missing end, so removing
    // the old parent occurrence must not leave a dangling one in any model.
    EXPECT_EQ(world->table(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc c WHERE NOT EXISTS (SELECT 1 FROM dbObjectOcc o "
                                          "WHERE o.ObjectOccID = c.ObjectOccIDOrigin) OR NOT EXISTS (SELECT 1 FROM dbObjectOcc o "
                                          "WHERE o.ObjectOccID = c.ObjectOccIDDestiny)")),
              QStringList{"0"});
    // Only the old occurrence goes; the parent object itself must survive, since the new
    // occurrence refers to it.
    EXPECT_EQ(world->table(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectID = 'OSELL'")), QStringList{"1"});

    // One column right of the parent; the refused row leaves no gap.
    const int gap = 48;
    const QPoint item = methodology().cObjDataDefaultSize(t.Item);
    const QPoint reverse = methodology().cObjDataDefaultSize(t.ReverseItem);
    // The column depends on the item's width, not the parent's. Downwards, each item is moved by
    // the gap plus its own height. With an item height of 60 and a reverse height of 80, for
    // example, the tops are at 204, 332 and 440, because the refused row adds nothing.
    const int column = 96 + gap + item.x();
    EXPECT_EQ(QPoint(rows[1].PositionX, rows[1].PositionY), QPoint(column, 96 + gap + item.y()));
    EXPECT_TRUE(rows[2].ObjectOccID.isEmpty());
    EXPECT_EQ(QPoint(rows[3].PositionX, rows[3].PositionY), QPoint(column, rows[1].PositionY + gap + reverse.y()));
    EXPECT_EQ(QPoint(rows[4].PositionX, rows[4].PositionY), QPoint(column, rows[3].PositionY + gap + item.y()));
    // An empty occurrence ID alone would not show that the object was left out too, so the name is
    // looked up as well.
    EXPECT_EQ(world->table(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE Name LIKE 'Check%'")), QStringList{"0"});

    // Parent bottom centre to item left middle, reversed where only the reverse rule exists.
    const QStringList joins = world->table(QStringLiteral(
        "SELECT o.ObjectOccIDOrigin, o.ObjectOccIDDestiny, o.DockOrigin, o.DockDestiny, c.ObjectIDOrigin, c.GroupID, "
        "o.BreakX, o.BreakY, o.QuantPoints, c.ConnectorType FROM dbConnectorOcc o, dbConnector c WHERE o.ConnectorID = "
        "c.ConnectorID AND o.ModelID = 'MEPC' ORDER BY o.DockOrigin, o.ObjectOccIDDestiny"));
    // Four items but three relationships: rows 1 and 4 run from the parent, row 3 runs towards it,
    // and the refused row 2 has none.
    ASSERT_EQ(joins.size(), 3);
    QStringList expected;
    for (int k : {1, 4})
        expected << QStringLiteral("%1|%2|7|10|OSELL|GREPO|50|50|2|%3")
                        .arg(rows[0].ObjectOccID, rows[k].ObjectOccID)
                        .arg(methodology().cModCxnDefaultType(20, t.Parent, t.Item));
    // The query sorts by DockOrigin and then by the destiny ID. Both forward lines start with the
    // same parent ID, so sorting them as text gives the destiny order; the reversed line with dock
    // 10 is added afterwards because 7 comes first.
    std::sort(expected.begin(), expected.end());
    expected.append(QStringLiteral("%1|%2|10|7|%3|GREPO|50|50|2|%4")
                         .arg(rows[3].ObjectOccID, rows[0].ObjectOccID, rows[3].ObjectID)
                         .arg(methodology().cModCxnDefaultType(20, t.ReverseItem, t.Parent)));
    EXPECT_EQ(joins, expected);
    // COLD was there before the build and has a short ID of its own, so it is left out of the
    // check on generated IDs. The first letter tells the tables apart: C for relationships, D for
    // their occurrences.
    for (const QString& id : world->table(QStringLiteral("SELECT ConnectorID FROM dbConnector WHERE ConnectorID <> 'COLD'")))
        EXPECT_TRUE(id.size() == 39 && id.startsWith(QStringLiteral("C{"))) << id.toStdString();
    for (const QString& id : world->table(QStringLiteral("SELECT ConnectorOccID FROM dbConnectorOcc")))
        EXPECT_TRUE(id.size() == 39 && id.startsWith(QStringLiteral("D{"))) << id.toStdString();

    // The model reloaded in the window shows the parent and the column.
    ASSERT_TRUE(world->first().openByClicks(aimodeltest::kValueChain));
    ASSERT_TRUE(world->first().openByClicks(aimodeltest::kDetail));
    TfrmModel* window = world->first().model();
    ASSERT_NE(window, nullptr);
    // Row 2 is skipped because it was refused and has no occurrence to look for.
    for (int k : {0, 1, 3, 4}) {
        const comTObj* control = world->first().object(rows[k].ObjectOccID);
        ASSERT_NE(control, nullptr) << k;
    }
    EXPECT_EQ(world->first().connector(QStringLiteral("DOLD")), nullptr);
    // The backend's name is part of the picture's file name, so the second run does not overwrite
    // the first one's picture.
    const QImage picture = window->grab().toImage();
    picture.save(QDir::current().filePath(
        QStringLiteral("aimodel_sublevel_%1.png").arg(QLatin1String(modelopentest::backendName(GetParam())))));
    // Four symbols and three relationships are drawn: a good share of the picture is not the
    // background.
    QHash<QRgb, int> colours;
    // Samples every second pixel both ways and takes the most frequent colour as the background. A
    // picture of 800 by 600, for example, gives 120000 samples, of which more than 1000 must have
    // another colour.
    for (int py = 0; py < picture.height(); py += 2)
        for (int px = 0; px < picture.width(); px += 2)
            ++colours[picture.pixel(px, py)];
    int background = 0;
    for (int n : colours)
        background = std::max(background, n);
    EXPECT_GT((picture.width() / 2) * (picture.height() / 2) - background, 1000);
}

TEST_P(AiBuild, AnswersBeyondTheTableAreRefusedAndAFailedStatementUndoesTheBuild)
{
    const aimodeltest::DetailTypes t = world->Types;
    ASSERT_TRUE(open(aimodeltest::kDetail));
    // Names count from 0, so three items end with Item 2, the one the trigger below refuses.
    const auto items = [](int pCount) {
        QStringList names;
        for (int i = 0; i < pCount; ++i)
            names << QStringLiteral("Item %1").arg(i);
        return names;
    };
    const QString parent = QStringLiteral("Sell products");
    // The table holds 100 rows and the parent takes one of them: 99 items just fit, and the 100th
    // is one too many.
    EXPECT_TRUE(importer->cAiReadAnswer(t.Item, t.Item, items(99), items(99), parent, t.Parent, t.Parent));
    EXPECT_EQ(importer->AiRowCount, 100);
    EXPECT_FALSE(importer->cAiReadAnswer(t.Item, t.Item, items(100), items(100), parent, t.Parent, t.Parent));
    // The previous answer had filled 100 rows. A refused answer must clear them, or a later build
    // would write the old content.
    EXPECT_EQ(importer->AiRowCount, 0);
    // Three names with two descriptions: lists of unequal length are refused as a whole, not
    // filled up or shortened.
    EXPECT_FALSE(importer->cAiReadAnswer(t.Item, t.Item, items(3), items(2), parent, t.Parent, t.Parent));
    EXPECT_EQ(importer->AiRowCount, 0);
    // Without a parent row a hundred items fit, a hundred and one do not.
    EXPECT_TRUE(importer->cAiReadAnswer(t.Item, t.Item, items(100), items(100), QString(), t.Parent, t.Parent));
    EXPECT_FALSE(importer->cAiReadAnswer(t.Item, t.Item, items(101), items(101), QString(), t.Parent, t.Parent));
    // After a refusal there is nothing to build. The call still succeeds, and the count below
    // shows that it wrote no items.
    EXPECT_TRUE(importer->cAiBuildModel());
    EXPECT_EQ(world->table(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE Name LIKE 'Item%'")), QStringList{"0"});

    // The last relationship fails: nothing of the build stays.
    const QStringList before = world->contentRows();
    // The trigger finds Item 2 through its object and occurrence, so these must already be written
    // when it fires. ABORT in SQLite undoes only the failing statement, which leaves it to the
    // build to take back the earlier ones. MariaDB needs SIGNAL for the same effect.
    if (GetParam() == Backend::SQLite)
        world->exec(QStringLiteral("CREATE TRIGGER refuse_cxn BEFORE INSERT ON dbConnectorOcc WHEN NEW.ObjectOccIDDestiny "
                                   "IN (SELECT ObjectOccID FROM dbObjectOcc o, dbObject b WHERE o.ObjectID = b.ObjectID AND "
                                   "b.Name = 'Item 2') BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    else
        world->exec(QStringLiteral("CREATE TRIGGER refuse_cxn BEFORE INSERT ON dbConnectorOcc FOR EACH ROW BEGIN IF "
                                   "NEW.ObjectOccIDDestiny IN (SELECT ObjectOccID FROM dbObjectOcc o, dbObject b WHERE o.ObjectID "
                                   "= b.ObjectID AND b.Name = 'Item 2') THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = "
                                   "'refused'; END IF; END"));
    ASSERT_TRUE(importer->cAiReadAnswer(t.Item, t.Item, items(3), items(3), parent, t.Parent, t.Parent));
    EXPECT_FALSE(importer->cAiBuildModel());
    EXPECT_EQ(world->contentRows(), before);
    // The counter must go back as well, or it would report objects that are no longer in the
    // database.
    EXPECT_EQ(importer->ImportedObjects, 0);
}

TEST_P(AiBuild, ModelWindowWithoutARepositoryGroupGetsOneAndNoWindowIsRefused)
{
    kClassVimoImporter alone;
    QStringList plain;
    // The handler refers to a local list, so it must be replaced before this test ends; the last
    // line directs messages to the world again.
    kfgSetPlainMessageHandler([&](const QString& pText) { plain << pText; });
    ASSERT_TRUE(alone.cAiSetEnvironment(&world->services().qryAux2, QStringLiteral("pc-7"), QStringLiteral("ana")));
    EXPECT_FALSE(alone.cAiSetModelWindow(nullptr));
    EXPECT_EQ(plain, QStringList{QStringLiteral("Cannot find the repository for the project")});
    // With the group renamed, the binding no longer finds it and must create one. The new ID has
    // the 39 characters of a generated ID, unlike the one in kRepository.
    world->exec(QStringLiteral("UPDATE dbGroup SET Name = 'Old repository' WHERE GroupID = 'GREPO'"));
    ASSERT_TRUE(open(aimodeltest::kValueChain));
    EXPECT_NE(importer->AiTarget.RepositoryGroupID, aimodeltest::kRepository);
    EXPECT_EQ(importer->AiTarget.RepositoryGroupID.size(), 39);
    EXPECT_EQ(importer->AiTarget.ModelID, aimodeltest::kValueChain);
    EXPECT_EQ(importer->AiTarget.ModelType, 10);
    EXPECT_EQ(importer->AiTarget.ModelLevel, 1);
    kfgSetPlainMessageHandler([this](const QString& pText) { world->Messages << pText; });
}

TEST_P(AiBuild, AnswerTextsAreStoredAsDataCleanedAndCut)
{
    ASSERT_TRUE(open(aimodeltest::kValueChain));
    // Each name tries one rule: an apostrophe that could end an SQL string, double quotes with a
    // tab, excess length, a control character, and text beyond ASCII.
    const QStringList names{QStringLiteral("Robert'); DROP TABLE dbObject;--"), QStringLiteral("Say \"hi\"\tnow"),
                            QString(300, QLatin1Char('n')), QStringLiteral("Line\x01one"), QStringLiteral("Emoji 😀 ação")};
    const QStringList descriptions{QStringLiteral("It's 'quoted'\r\nand more"), QStringLiteral("x"), QString(8000, QLatin1Char('d')),
                                   QString(), QStringLiteral("ç")};
    ASSERT_TRUE(importer->cAiReadAnswer(10, 5, names, descriptions, QString(), 0, 0));
    ASSERT_TRUE(importer->cAiBuildModel());
    // Sorting by ZOrder returns the names in answer order. The tab is dropped, \x01 stays, 300
    // characters are cut to 250, and a line break may stand where the apostrophe or a space was.
    EXPECT_EQ(world->table(QStringLiteral("SELECT b.Name FROM dbObject b, dbObjectOcc o WHERE b.ObjectID = o.ObjectID AND "
                                          "o.ModelID = 'MVC' ORDER BY o.ZOrder")),
              (QStringList{QStringLiteral("Robert\r\n); DROP TABLE dbObject;--"), QStringLiteral("Say \"hi\"now"),
                           QString(250, QLatin1Char('n')), QStringLiteral("Line\x01one"), QStringLiteral("Emoji\r\n😀 ação")}));
    // Descriptions get spaces and no line breaks, and neighbouring ones merge: the closing quote
    // and the line break after it become one space. The limit here is 7900 characters.
    EXPECT_EQ(world->table(QStringLiteral("SELECT b.Description FROM dbObject b, dbObjectOcc o WHERE b.ObjectID = o.ObjectID AND "
                                          "o.ModelID = 'MVC' AND o.ZOrder IN (0, 2) ORDER BY o.ZOrder")),
              (QStringList{QStringLiteral("It s quoted and more"), QString(7900, QLatin1Char('d'))}));
}

// Runs every test of the fixture on both backends and puts the backend's name in the test name, so
// a failure shows which database it came from.
INSTANTIATE_TEST_SUITE_P(Databases, AiBuild, ::testing::Values(Backend::SQLite, Backend::MariaDB),
                         [](const auto& info) { return std::string(modelopentest::backendName(info.param)); });
